#include "shell/page_check.h"
#include "editor/html_check_run.h"
#include "editor/memo.h"
#include "shell/html_check_window.h"
#include <algorithm>

PageCheck::PageCheck(QWidget *owner, Memo &memo)
    : QObject(owner), m_owner(owner), m_memo(memo), m_run(new HtmlCheckRun(this)), m_window(new HtmlCheckWindow(owner))
{
    connect(m_run, &HtmlCheckRun::finished, m_window, &HtmlCheckWindow::showReport);
    connect(m_window, &HtmlCheckWindow::placeChosen, this, &PageCheck::goTo);
    // Closing the window stops a check still running.
    connect(m_window, &QDialog::finished, m_run, &HtmlCheckRun::stop);
}

void PageCheck::check()
{
    m_window->showChecking();
    if (m_window->isHidden())
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_run->start(m_memo.utf8View());
}

// A line and a column of characters, as the checker counts them, to a place in the editor.
void PageCheck::goTo(int line, int column)
{
    using B = QsciScintillaBase;
    const long lines = m_memo.SendScintilla(B::SCI_GETLINECOUNT);
    const auto lineIndex = static_cast<unsigned long>(std::clamp<long>(line - 1, 0, lines - 1));
    const long start = m_memo.SendScintilla(B::SCI_POSITIONFROMLINE, lineIndex);
    const long end = m_memo.SendScintilla(B::SCI_GETLINEENDPOSITION, lineIndex);
    long position = m_memo.SendScintilla(B::SCI_POSITIONRELATIVE, static_cast<unsigned long>(start), static_cast<long>(std::max(0, column - 1)));
    if (position < start || position > end || (position == 0 && column > 1))
        position = end; // a column past the line's end

    m_memo.SendScintilla(B::SCI_GOTOPOS, static_cast<unsigned long>(position));
    m_owner->activateWindow();
    m_memo.setFocus();
}
