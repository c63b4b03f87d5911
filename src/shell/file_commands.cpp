/*
 * Carries out the file and print commands on the memo's document and keeps the path Save writes
 * to. Opening, saving and New all end in setSavePath(), which updates the file panel and emits
 * savePathSet, so listeners learn of the file after it has been read or written. Failures from
 * loading and writing pass to the caller before that point.
 */
#include "shell/file_commands.h"
#include "editor/document_printer.h"
#include "editor/memo.h"
#include "platform/dialog_runner.h"
#include "base/failure.h"
#include "platform/file_dialog.h"
#include "platform/seams.h"
#include "shell/replaced_bytes_guard.h"
#include "shell/status_bar.h"
#include "text/encoding_detection.h"
#include "text/text_list_file.h"
#include <QFileInfo>
#include <QPrinter>

FileCommands::FileCommands(QWidget *owner, Memo &memo, StatusBar &editorBar, FileDialog &openDialog,
                           FileDialog &saveDialog)
    : QObject(owner), m_owner(owner), m_memo(memo), m_editorBar(editorBar), m_openDialog(openDialog),
      m_saveDialog(saveDialog)
{
}

QPrinter &FileCommands::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

// Defined here, where QPrinter is a complete type, as the unique_ptr needs to delete it.
FileCommands::~FileCommands() = default;

void FileCommands::refreshEditorPanels()
{
    m_editorBar.setPanelText(0, QStringLiteral("Шрифт: ") + m_memo.editorFont().family());
    m_editorBar.setPanelText(1, QStringLiteral("Размер: ") + QString::number(m_memo.editorFont().pointSize()));
    m_editorBar.setPanelText(2, QStringLiteral("Количество знаков: ") + QString::number(m_memo.characterCount()));
}

void FileCommands::open()
{
    if (m_openDialog.execute(m_owner))
        openPath(m_openDialog.fileName());
    else
        refreshEditorPanels();
}

void FileCommands::openPath(const QString &path)
{
    // Loading comes first: if it throws, the old save path stays. The path is then made absolute,
    // so a later change of working directory cannot redirect Save.
    m_memo.document().load(path);
    setSavePath(QFileInfo(path).absoluteFilePath());
    refreshEditorPanels();
    emit fileOpened(m_savePath);
}

// Panel 3 names the file the next Save writes: none after New.
void FileCommands::setSavePath(const QString &path)
{
    m_savePath = path;
    m_editorBar.setPanelText(3, path.isEmpty() ? QString() : QStringLiteral("Открыт файл ") + QFileInfo(path).fileName());
    emit savePathSet(m_savePath);
}

void FileCommands::newDocument()
{
    m_memo.document().clear();
    setSavePath(QString());
}

void FileCommands::save()
{
    if (m_savePath.isEmpty()) {
        saveAs();
        return;
    }
    if (!ReplacedBytesGuard::mayWrite(m_memo.document(), m_owner))
        return;
    // If the write throws, the modified mark stays set and no signal goes out.
    m_memo.document().write(m_savePath);
    ReplacedBytesGuard::written(m_memo.document());
    m_memo.document().setModifiedMark(false);
    // The path is unchanged, but the signal makes DiskChangeWatch stamp the file afresh; without
    // it this save would look like another program's change.
    setSavePath(m_savePath);
    emit fileSaved(m_savePath);
}

void FileCommands::saveAs()
{
    // The question about replaced bytes comes only once a file has been chosen.
    if (!m_saveDialog.execute(m_owner) || !ReplacedBytesGuard::mayWrite(m_memo.document(), m_owner))
        return;
    m_memo.document().write(m_saveDialog.fileName());
    ReplacedBytesGuard::written(m_memo.document());
    m_memo.document().setModifiedMark(false);
    setSavePath(QFileInfo(m_saveDialog.fileName()).absoluteFilePath());
    emit fileSaved(m_savePath);
}

void FileCommands::print()
{
    // Page setup works on the same printer object, so its settings carry over to printing.
    if (!seams().dialogs->askPrint(m_owner, printer()))
        return;
    try {
        printDocumentLines(printer(), m_memo.document().lines(), m_memo.editorFont(), m_memo.fontColour());
    } catch (const Failure &) {
        // A job the printer refuses ends quietly; anything else (memory) is reported.
    }
}

void FileCommands::pageSetup()
{
    seams().dialogs->askPageSetup(m_owner, printer());
}

void FileCommands::insertFile()
{
    if (!m_openDialog.execute(m_owner))
        return;
    const QByteArray bytes = TextListFile::readBytes(m_openDialog.fileName());
    // A view into bytes, which must outlive it. Text from the first NUL on is left out, and a
    // byte-order mark is dropped below so it does not land in mid-document.
    const QByteArrayView stored = TextListFile::untilNul(bytes);
    const TextEncoding encoding = EncodingDetection::detect(stored);
    m_memo.replaceSelectionUtf8(storedToUtf8(withoutBom(stored, encoding), encoding));
}
