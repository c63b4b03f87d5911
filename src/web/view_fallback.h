// Stands where the browser view would be when none could be made.
#pragma once
#include <QWidget>

class QLabel;
class QPushButton;

class ViewFallback : public QWidget {
    Q_OBJECT
public:
    ViewFallback(const QString &reason, QWidget *parent);

    QLabel *message() const { return m_message; }
    QPushButton *openButton() const { return m_open; }
    // The button is offered once there is a page to open.
    void setPageKnown(bool known);

signals:
    void openInBrowser();

private:
    QLabel *m_message = nullptr;
    QPushButton *m_open = nullptr;
};
