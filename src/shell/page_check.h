#pragma once
#include <QObject>

class HtmlCheckRun;
class HtmlCheckWindow;
class Memo;
class QWidget;

// "Проверить HTML": checks the document's text with tidy in the background,
// never changing it, and lists the messages in a window of ours; choosing a
// message puts the caret at its line and column.
class PageCheck : public QObject {
    Q_OBJECT
public:
    PageCheck(QWidget *owner, Memo &memo);

    // Shows the window and checks the text as it is now.
    void check();
    HtmlCheckWindow &window() const { return *m_window; }

private:
    void goTo(int line, int column);

    QWidget *m_owner;
    Memo &m_memo;
    HtmlCheckRun *m_run;
    HtmlCheckWindow *m_window;
};
