#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;

// A single-line text field with its caption label above it.
class TLabeledEdit : public QWidget {
    Q_OBJECT
public:
    TLabeledEdit(const QString &name, const QString &caption, const QString &text, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QLabel *editLabel() const { return m_label; }
    QLineEdit *edit() const { return m_edit; }

private:
    QLabel *m_label;
    QLineEdit *m_edit;
};
