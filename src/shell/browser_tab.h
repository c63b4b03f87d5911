// The tab strip's "Показать в браузере": the document shown by the system's browser.
#pragma once
#include <QObject>

class Memo;
class QTabBar;
class QWidget;

// Choosing the second tab writes the document to Htmltest.html in the working
// folder, has the system open it minimised and selects the first tab again. A
// failed write ends the handler with the second tab still selected.
class BrowserTab : public QObject {
public:
    BrowserTab(QWidget *owner, QTabBar &tabs, Memo &memo);

    // Runs for every selection by the user, never for the program's own.
    void tabChosen(); // throws Failure

private:
    QWidget *m_owner;
    QTabBar &m_tabs;
    Memo &m_memo;
    bool m_selectingTab = false; // the program sets the tab strip's tab
};
