/*
 * Decides whether the program may end, through two entry points that share one prompt and one save
 * dialog. closeRequested() writes the settings, asks, lets the changes go and quits, in that
 * order; false from it means the close is refused. exitRequested() asks first and, when the
 * document is unmodified, hands over to the window's own close(). Both depend on the document's
 * modified mark, which a successful write clears.
 */
#include "app/close_sequence.h"
#include "editor/memo.h"
#include "base/failure.h"
#include "platform/file_dialog.h"
#include "platform/message_boxes.h"
#include "shell/main_window.h"
#include "shell/replaced_bytes_guard.h"
#include <QCoreApplication>

namespace {
const char *kUnsavedPrompt = "Файл не сохранён!\n\r Неужели Вы действительно хотите выйти?";
} // namespace

CloseSequence::CloseSequence(QWidget *window, Document &document, FileDialog &saveDialog,
                             std::function<void()> writeSettings)
    : m_window(window), m_document(document), m_saveDialog(saveDialog), m_writeSettings(std::move(writeSettings))
{
}

std::unique_ptr<CloseSequence> CloseSequence::installIn(TForm1 &window)
{
    // The sequence keeps references into the window, and the lambda captures it by reference, so
    // the window must outlive every use of the sequence. The caller owns the result; the window
    // gets a plain pointer.
    auto sequence = std::make_unique<CloseSequence>(&window, window.Memo1->document(), window.SaveDialog1,
                                                    [&window] { window.writeSettings(); });
    window.setCloseRequests(sequence.get());
    return sequence;
}

bool CloseSequence::closeRequested()
{
    try {
        m_writeSettings();
    } catch (const Failure &failure) {
        // Reported; the close goes on so the window can always be closed.
        showDefaultError(failure.message());
    }
    if (!maybeSave())
        return false;
    m_document.letGoUnsaved();
    m_closeAccepted = true;
    QCoreApplication::quit();
    return true;
}

void CloseSequence::exitRequested()
{
    if (!m_document.modifiedMark()) {
        m_window->close();
        return;
    }
    if (userLetsChangesGo()) {
        m_document.letGoUnsaved();
        m_endedByExit = true;
        QCoreApplication::exit(0);
        return;
    }
    // Saved or not, Exit ends here and the window stays open.
    static_cast<void>(saveThroughDialog());
}

bool CloseSequence::maybeSave()
{
    // The order carries the logic: an unmodified document asks nothing, Yes skips the dialog, and
    // another answer opens it. No followed by a cancelled dialog still gives true, so the close
    // goes on.
    return !m_document.modifiedMark() || userLetsChangesGo() || saveThroughDialog();
}

bool CloseSequence::userLetsChangesGo()
{
    return typedBox(BoxKind::Warning, QString::fromUtf8(kUnsavedPrompt), BoxYes | BoxNo, m_window) == BoxYes;
}

bool CloseSequence::saveThroughDialog()
{
    if (!m_saveDialog.execute(m_window))
        return true;
    if (!ReplacedBytesGuard::mayWrite(m_document, m_window))
        return false;
    try {
        m_document.write(m_saveDialog.fileName());
    } catch (const Failure &failure) {
        showDefaultError(failure.message());
        return false;
    }
    // Reached only when write() threw no Failure, so a failed write leaves the modified mark set.
    ReplacedBytesGuard::written(m_document);
    m_document.setModifiedMark(false);
    return true;
}
