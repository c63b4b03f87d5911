#include "shell/encoding_reopen.h"
#include "editor/memo.h"
#include "platform/message_boxes.h"
#include "shell/document_format_texts.h"
#include "shell/file_commands.h"
#include "shell/status_bar.h"
#include "shell/status_texts.h"
#include <QFileInfo>

EncodingReopen::EncodingReopen(QWidget *owner, Memo &memo, const FileCommands &files, StatusBar &editorBar)
    : QObject(owner), m_owner(owner), m_memo(memo), m_files(files), m_editorBar(editorBar)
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
    const Memo::LoadedDocument loaded = Memo::readDocumentFile(path, encoding);
    if (loaded.undecodableBytes > 0 && !userAcceptsLosses(path, encoding, loaded.undecodableBytes))
        return;
    if (m_memo.modifiedMark())
        aboutToDiscardModifiedText();
    m_memo.showLoadedDocument(loaded);
    // The document now is the file as read in this encoding.
    m_memo.setModifiedMark(false);
    m_editorBar.setPanelText(2, StatusTexts::characterCountText(m_memo.characterCount()));
}

bool EncodingReopen::userAgrees(const QString &path, TextEncoding encoding) const
{
    if (!m_memo.modifiedMark())
        return true;
    const QString text = DocumentFormatTexts::reopenModifiedText(QFileInfo(path).fileName(), encoding);
    return typedBox(BoxKind::Confirmation, text, BoxYes | BoxNo, m_owner) == BoxYes;
}

// Bytes the encoding cannot read: shown as U+FFFD, gone from the file at the next save.
bool EncodingReopen::userAcceptsLosses(const QString &path, TextEncoding encoding, qint64 bytes) const
{
    const QString text = DocumentFormatTexts::reopenUndecodableText(QFileInfo(path).fileName(), encoding, bytes);
    return typedBox(BoxKind::Warning, text, BoxYes | BoxNo, m_owner) == BoxYes;
}

void EncodingReopen::aboutToDiscardModifiedText()
{
    emit modifiedTextAboutToBeDiscarded();
}
