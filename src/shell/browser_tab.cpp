/*
 * Turns the choice of the second tab into a momentary command, with m_selectingTab marking the
 * handler's own tab change.
 */
#include "shell/browser_tab.h"
#include "editor/memo.h"
#include "platform/launcher.h"
#include <QScopedValueRollback>
#include <QTabBar>

BrowserTab::BrowserTab(QWidget *owner, QTabBar &tabs, Memo &memo)
    : QObject(owner), m_owner(owner), m_tabs(tabs), m_memo(memo)
{
}

void BrowserTab::tabChosen()
{
    if (m_selectingTab)
        return;
    if (m_tabs.currentIndex() != 1) {
        m_memo.setVisible(true);
        return;
    }
    m_memo.document().write(QStringLiteral("Htmltest.html"));
    ShellOpen(m_owner, QStringLiteral("Htmltest.html"), ShowMode::Minimised);
    // Set before the change below, which could otherwise re-enter tabChosen; leaving the scope
    // clears it.
    const QScopedValueRollback selecting(m_selectingTab, true);
    m_tabs.setCurrentIndex(0);
}
