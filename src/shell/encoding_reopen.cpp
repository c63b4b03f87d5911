/*
 * Rereads the remembered file in a chosen encoding and swaps it into the document once every step
 * has passed: a path, consent over unsaved changes, the read itself, and consent over unreadable
 * bytes. Nothing touches the document before show(), so a refusal or a failed read leaves it
 * intact.
 */
#include "shell/encoding_reopen.h"
#include "editor/document.h"
#include "platform/message_boxes.h"
#include "shell/document_format_texts.h"
#include "shell/file_commands.h"
#include "recovery/recovery_folder.h"
#include "shell/status_bar.h"
#include "shell/status_texts.h"
#include <QFileInfo>

EncodingReopen::EncodingReopen(QWidget *owner, Document &document, const FileCommands &files, StatusBar &editorBar)
    : QObject(owner), m_owner(owner), m_document(document), m_files(files), m_editorBar(editorBar)
{
}

void EncodingReopen::reopen(TextEncoding encoding)
{
    const QString path = m_files.rememberedSavePath();
    if (path.isEmpty()) {
        typedBox(BoxKind::Information, DocumentFormatTexts::noFileText(encoding), BoxOk, m_owner);
        return;
    }
    if (!userAgrees(path, encoding))
        return;
    // Reads into a separate value, so the number of lost bytes is known while the old text is
    // still in place.
    const Document::LoadedText loaded = Document::read(path, encoding);
    if (loaded.undecodableBytes > 0 && !userAcceptsLosses(path, encoding, loaded.undecodableBytes))
        return;
    m_document.show(loaded);
    // The document now is the file as read in this encoding.
    m_document.setModifiedMark(false);
    // This route does not pass through FileCommands::openPath(), so the count panel is updated
    // here. The same bytes can give another count: two bytes of one UTF-8 letter are two
    // characters in windows-1251.
    m_editorBar.setPanelText(2, StatusTexts::characterCountText(m_document.characterCount()));
}

bool EncodingReopen::userAgrees(const QString &path, TextEncoding encoding) const
{
    if (!m_document.modifiedMark())
        return true;
    const QString text =
        DocumentFormatTexts::reopenModifiedText(QFileInfo(path).fileName(), encoding, RecoveryFolder::path());
    // Enter keeps the text in the editor.
    return typedBox(BoxKind::Confirmation, text, BoxYes | BoxNo, m_owner, BoxNo) == BoxYes;
}

// Bytes the encoding cannot read: shown as U+FFFD, gone from the file at the next save.
bool EncodingReopen::userAcceptsLosses(const QString &path, TextEncoding encoding, qint64 bytes) const
{
    const QString text = DocumentFormatTexts::reopenUndecodableText(QFileInfo(path).fileName(), encoding, bytes);
    return typedBox(BoxKind::Warning, text, BoxYes | BoxNo, m_owner) == BoxYes;
}
