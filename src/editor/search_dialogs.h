#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// The modeless find dialog: a search field and a find-next button. It keeps
// its text while the program runs; closing it only hides it.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxTextLength = 255;

    explicit FindDialog(QWidget *parent = nullptr);
    QString findText() const;
    QLineEdit *findEdit() const { return m_find; }
    QPushButton *findNextButton() const { return m_findNext; }
    // Shows the dialog, or brings it to the front when it is already open.
    void present();

signals:
    void findRequested(const QString &text);

private:
    QLineEdit *m_find;
    QPushButton *m_findNext;
};

// The modeless replace dialog: search and replacement fields and one
// replace-all button.
class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxTextLength = 255;

    explicit ReplaceDialog(QWidget *parent = nullptr);
    QString findText() const;
    QString replaceText() const;
    QLineEdit *findEdit() const { return m_find; }
    QLineEdit *replaceEdit() const { return m_replace; }
    QPushButton *replaceAllButton() const { return m_replaceAll; }
    void present();

signals:
    void replaceRequested(const QString &text, const QString &replacement);

private:
    QLineEdit *m_find;
    QLineEdit *m_replace;
    QPushButton *m_replaceAll;
};
