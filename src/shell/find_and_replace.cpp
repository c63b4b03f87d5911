/*
 * Opens the find and replace dialogs and passes their requests to SearchRequests, which works on
 * the editor's text. The first call of showFind or showReplace makes the dialog and connects its
 * signals; later calls only present the same dialog again. A request reads the dialog's fields
 * when its signal arrives, runs inside runGuarded, and is followed by a call that moves the dialog
 * aside from the selection on the screen.
 */
#include "shell/find_and_replace.h"
#include "editor/memo.h"
#include "editor/search_dialogs.h"
#include "editor/search_requests.h"
#include "platform/message_boxes.h"
#include "platform/screen_fit.h"

FindAndReplace::FindAndReplace(QWidget *owner, Memo &memo) : QObject(owner), m_owner(owner), m_memo(memo) {}

void FindAndReplace::showFind()
{
    // The connection belongs in this branch: made on every call, it would run one request as many
    // times as the dialog had been shown.
    if (!m_findDialog) {
        m_findDialog = new FindDialog(m_owner);
        FindDialog *dialog = m_findDialog;
        connect(dialog, &FindDialog::findRequested, this, [this, dialog] {
            runGuarded([this, dialog] { SearchRequests::find(m_memo, dialog->findText(), dialog->options(), dialog); });
            ScreenFit::moveAside(*dialog, m_memo.selectionOnScreen());
        });
    }
    m_findDialog->present();
}

void FindAndReplace::showReplace()
{
    if (!m_replaceDialog) {
        m_replaceDialog = new ReplaceDialog(m_owner);
        ReplaceDialog *dialog = m_replaceDialog;
        // Each request runs guarded, then the dialog moves off what it selected.
        auto request = [this, dialog](auto run) {
            // The handler copies run and the dialog pointer, because it is called long after
            // showReplace has returned and its locals are gone.
            return [this, dialog, run] {
                runGuarded([dialog, run] { run(dialog->findText(), dialog->replaceText(), dialog->options()); });
                ScreenFit::moveAside(*dialog, m_memo.selectionOnScreen());
            };
        };
        connect(dialog, &ReplaceDialog::findNextRequested, this,
                request([this, dialog](const QString &text, const QString &, const SearchOptions &options) {
                    SearchRequests::find(m_memo, text, options, dialog);
                }));
        connect(dialog, &ReplaceDialog::replaceRequested, this,
                request([this, dialog](const QString &text, const QString &replacement, const SearchOptions &options) {
                    SearchRequests::replaceOne(m_memo, text, replacement, options, dialog);
                }));
        connect(dialog, &ReplaceDialog::replaceAllRequested, this,
                request([this](const QString &text, const QString &replacement, const SearchOptions &options) {
                    SearchRequests::replaceAll(m_memo, text, replacement, options);
                }));
    }
    m_replaceDialog->present();
}
