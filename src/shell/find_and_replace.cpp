#include "shell/find_and_replace.h"
#include "editor/memo.h"
#include "editor/search_dialogs.h"
#include "editor/search_requests.h"
#include "platform/message_boxes.h"
#include "platform/screen_fit.h"

FindAndReplace::FindAndReplace(QWidget *owner, Memo &memo) : QObject(owner), m_owner(owner), m_memo(memo) {}

void FindAndReplace::showFind()
{
    if (!m_findDialog) {
        m_findDialog = new FindDialog(m_owner);
        FindDialog *dialog = m_findDialog;
        connect(dialog, &FindDialog::findRequested, this, [this, dialog](const QString &text) {
            runGuarded([this, dialog, text] { SearchRequests::find(m_memo, text, dialog); });
            ScreenFit::moveAside(*dialog, m_memo.selectionOnScreen());
        });
    }
    m_findDialog->present();
}

void FindAndReplace::showReplace()
{
    if (!m_replaceDialog) {
        m_replaceDialog = new ReplaceDialog(m_owner);
        connect(m_replaceDialog, &ReplaceDialog::replaceRequested, this,
                [this](const QString &text, const QString &replacement) {
                    runGuarded([this, text, replacement] { SearchRequests::replaceAll(m_memo, text, replacement); });
                    ScreenFit::moveAside(*m_replaceDialog, m_memo.selectionOnScreen());
                });
    }
    m_replaceDialog->present();
}
