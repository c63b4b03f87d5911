#include "shell/disk_change_watch.h"
#include "editor/document.h"
#include "base/failure.h"
#include "platform/message_boxes.h"
#include "shell/file_commands.h"
#include "shell/recovery_copies.h"
#include "text/encoding_detection.h"
#include "text/text_list_file.h"
#include <QApplication>
#include <QFileInfo>
#include <QWidget>

namespace {
// The document as the guard sees it: the editor, and Open for reloading.
class EditorDocument : public DiskChangeGuard::Document {
public:
    EditorDocument(::Document &document, FileCommands &files, RecoveryCopies &recovery)
        : m_document(document), m_files(files), m_recovery(recovery)
    {
    }

    bool modified() const override { return m_document.modifiedMark(); }

    // Decoded as Load document decodes it.
    bool holdsTextOf(const QString &path) const override
    {
        if (QFileInfo(path).size() > ::Document::Capacity)
            return false;
        try {
            const QByteArray raw = TextListFile::readBytes(path);
            const QByteArrayView text = TextListFile::untilNul(raw);
            const TextEncoding encoding = EncodingDetection::detect(text);
            return storedToUtf8WithCrLf(withoutBom(text, encoding), encoding) == m_document.utf8View();
        } catch (const Failure &) {
            return false; // the reload, if wanted, reports why the file cannot be read
        }
    }

    void reload(const QString &path) override { m_files.openPath(path); }
    void markModified() override { m_document.setModifiedMark(true); }
    Outcome keepFileVersion(const QString &path) override { return m_recovery.keepFileVersion(path); }

private:
    ::Document &m_document;
    FileCommands &m_files;
    RecoveryCopies &m_recovery;
};
} // namespace

DiskChangeWatch::DiskChangeWatch(QWidget *owner, Document &document, FileCommands &files, RecoveryCopies &recovery)
    : QObject(owner), m_document(std::make_unique<EditorDocument>(document, files, recovery)), m_guard(*m_document, owner)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &DiskChangeWatch::checkWhenIdle);
    // Counted from the first event: a folder that never rests still gets looked at.
    const auto changed = [this] {
        if (!m_settle.isActive())
            m_settle.start();
    };
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(&files, &FileCommands::savePathSet, this, &DiskChangeWatch::follow);
}

DiskChangeWatch::~DiskChangeWatch() = default;

void DiskChangeWatch::follow(const QString &path)
{
    m_guard.follow(path);
    const QStringList watched = watchedPaths();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    rewatch();
}

// A file replaced or removed drops out of the watch; its folder stays watched
// and brings it back when it reappears.
void DiskChangeWatch::rewatch()
{
    const QString path = m_guard.path();
    if (path.isEmpty())
        return;
    const QString folder = QFileInfo(path).absolutePath();
    if (!m_watcher.directories().contains(folder) && QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
    if (!m_watcher.files().contains(path) && QFileInfo::exists(path))
        m_watcher.addPath(path);
}

void DiskChangeWatch::checkWhenIdle()
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || m_guard.asking()) {
        m_settle.start();
        return;
    }
    runGuarded([this] { m_guard.check(); });
    rewatch();
}
