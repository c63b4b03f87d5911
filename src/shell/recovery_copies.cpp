/*
 * Guards modified text against loss with two kinds of copy. While the document is modified, a
 * timer has the session's running copy rewritten on a writer thread; when modified text is about
 * to be discarded, it is written at once as a kept copy and the running one is dropped. m_textKept
 * records that the present text already has a kept copy, which holds back further refreshes until
 * the text changes. At start-up takeOverLeftBehind collects what earlier sessions left and offers
 * one text; the menu item lists the kept ones, and both ways end in restore.
 */
#include "shell/recovery_copies.h"
#include "editor/document.h"
#include "base/clock.h"
#include "base/failure.h"
#include "platform/message_boxes.h"
#include "platform/seams.h"
#include "shell/file_commands.h"
#include "recovery/recovery_folder.h"
#include "recovery/recovery_list_dialog.h"
#include "recovery/recovery_list_texts.h"
#include "shell/status_bar.h"
#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QMenu>
#include <QTimer>
#include <algorithm>

namespace {
constexpr int kDefaultDelay = 30000;
constexpr int kFailurePanel = 3;

QString lineEndsName(LineEnds ends)
{
    return ends == LineEnds::Lf ? QStringLiteral("LF") : QStringLiteral("CRLF");
}

std::optional<LineEnds> lineEndsFromName(const QString &name)
{
    for (LineEnds ends : {LineEnds::CrLf, LineEnds::Lf})
        if (lineEndsName(ends) == name)
            return ends;
    return std::nullopt;
}

// Counts from the first call with an elapsed timer instead of the wall clock, so that setting the
// system time does not move a refresh already due.
qint64 steadyMilliseconds()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}
} // namespace

// The session name joins the process id with the start time, since the system may give the same id
// to a later process.
RecoveryCopies::RecoveryCopies(QWidget *owner, Document &document, FileCommands &files, StatusBar &editorBar, QMenu &fileMenu)
    : QObject(owner), m_owner(owner), m_document(document), m_files(files), m_editorBar(editorBar),
      m_store(RecoveryFolder::path()), m_chooser(&RecoveryListDialog::choose), m_refresh(new QTimer(this)),
      m_delay(refreshDelay()), m_steady(&steadyMilliseconds),
      m_session(QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch())),
      m_modified(document.modifiedMark())
{
    m_refresh->setObjectName(QStringLiteral("RecoveryRefreshTimer"));
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(m_delay);
    connect(m_refresh, &QTimer::timeout, this, &RecoveryCopies::refreshNow);
    connect(&document, &Document::changed, this, &RecoveryCopies::onTextChanged);
    connect(&document, &Document::modifiedMarkChanged, this, &RecoveryCopies::onMarkChanged);
    connect(&document, &Document::aboutToDiscardModifiedText, this, [this] { keepBeforeDiscard(); });
    connect(&m_writer, &RunningCopyWriter::jobDone, this, &RecoveryCopies::onRunningCopyDone);

    QAction *item = fileMenu.addAction(QStringLiteral("Восстановить несохранённое…"));
    item->setObjectName(QStringLiteral("RestoreUnsavedItem"));
    connectGuarded(item, &QAction::triggered, this, &RecoveryCopies::showRestoreList);
}

RecoveryCopies::~RecoveryCopies()
{
    // The controls may be gone already: nothing is reported from here on.
    m_writer.disconnect(this);
    m_writer.finish();
    // A modified text that nobody kept stays behind for the next start to offer.
    if (!m_modified || m_textKept)
        QFile::remove(runningCopyPath());
    // The lock is released last, so it covers the running copy until that file has been removed or
    // deliberately left.
    m_lock.reset();
}

int RecoveryCopies::refreshDelay()
{
    bool ok = false;
    // Zero is accepted and refreshes as soon as the event loop runs; an unset, negative or
    // non-numeric value gives the default.
    const int delay = qEnvironmentVariableIntValue("TAGLOOM_RECOVERY_DELAY_MS", &ok);
    return ok && delay >= 0 ? delay : kDefaultDelay;
}

QString RecoveryCopies::runningCopyPath() const
{
    return m_store.runningCopyPath(m_session);
}

RecoveryCopyHeader RecoveryCopies::currentHeader() const
{
    RecoveryCopyHeader header;
    header.saved = seams().clock->now();
    header.savePath = m_files.rememberedSavePath();
    header.encoding = RecoveryCopyFile::encodingName(m_document.encoding());
    header.lineEnds = lineEndsName(m_document.lineEnds());
    header.characters = m_document.characterCount();
    header.caret = m_document.caret();
    return header;
}

// Counted from the first change the copy lacks: steady typing never puts the copy off.
void RecoveryCopies::scheduleRefresh()
{
    const qint64 now = m_steady();
    if (!m_refreshDue)
        m_refreshDue = now + m_delay;
    // With a delay of 30000, a first change at 1000 sets the due time to 31000, and a change at
    // 25000 restarts the timer with only 6000 left. A due time already past gives 0.
    m_refresh->start(int(std::clamp<qint64>(*m_refreshDue - now, 0, m_delay)));
}

void RecoveryCopies::cancelRefresh()
{
    m_refresh->stop();
    m_refreshDue.reset();
}

void RecoveryCopies::onTextChanged()
{
    // Cleared even while the mark is off: if the mark is set only afterwards, onMarkChanged sees
    // the text as not kept and schedules the copy.
    m_textKept = false;
    if (m_document.modifiedMark())
        scheduleRefresh();
}

void RecoveryCopies::onMarkChanged(bool modified)
{
    // The destructor decides by this member, as the document may be gone by then.
    m_modified = modified;
    if (modified) {
        if (!m_textKept)
            scheduleRefresh();
        return;
    }
    cancelRefresh();
    removeRunningCopy();
}

void RecoveryCopies::keepBeforeDiscard()
{
    // The second condition avoids another kept copy of the same text.
    if (!m_document.modifiedMark() || m_textKept)
        return;
    // Written here and now, straight from the editor's text: it is about to go.
    if (const Outcome kept = m_store.keep(currentHeader(), m_document.utf8View()); kept.failed()) {
        typedBox(BoxKind::Warning,
                 QStringLiteral("Копия текста для восстановления не записана в папку %1:\n%2")
                     .arg(QDir::toNativeSeparators(m_store.folder()), kept.reason()),
                 BoxOk, m_owner);
        // Leaving here keeps the running copy and any pending refresh, and m_textKept stays false.
        return;
    }
    m_textKept = true;
    cancelRefresh();
    removeRunningCopy();
}

// Keeps the text a file holds on disk, not the editor's; a file that cannot be read comes back as
// a failed Outcome instead of an exception.
Outcome RecoveryCopies::keepFileVersion(const QString &path)
{
    Document::LoadedText file;
    try {
        file = Document::read(path);
    } catch (const Failure &failure) {
        return Outcome::failure(failure.message());
    }
    RecoveryCopyHeader header;
    header.saved = seams().clock->now();
    header.savePath = path;
    header.encoding = RecoveryCopyFile::encodingName(file.encoding);
    header.lineEnds = lineEndsName(LineEnds::CrLf);
    // UTF-16 units, as the editor counts them: one a character, two beyond U+FFFF.
    for (const char byte : std::as_const(file.utf8)) {
        // Continuation bytes add nothing and a lead byte from F0 up adds two: C3 A9 counts 1, F0
        // 9F 98 80 counts 2. Without the cast, a signed char would never reach 0xF0.
        const auto c = static_cast<unsigned char>(byte);
        header.characters += int((c & 0xC0) != 0x80) + int(c >= 0xF0);
    }
    return m_store.keep(header, file.utf8);
}

void RecoveryCopies::refreshNow()
{
    cancelRefresh();
    if (!m_document.modifiedMark() || m_textKept) {
        removeRunningCopy();
        return;
    }
    // The lock comes before the first copy and also creates the folder. Its failure is reported
    // the same way as a failed write, and the next refresh tries again.
    if (const Outcome locked = holdSessionLock(); locked.failed()) {
        onRunningCopyDone(false, locked.reason());
        return;
    }
    // Only the copy of the editor's buffer happens here, into the room of the
    // last copy once the writer is done with it; the writing, with its sync to
    // disk, happens on the writer's thread, the newest text last.
    if (!m_snapshot.isDetached())
        m_snapshot = QByteArray();
    m_document.copyUtf8Into(m_snapshot);
    // The job shares the snapshot's bytes instead of copying them; this sharing is what isDetached
    // detects at the next refresh.
    m_writer.put({runningCopyPath(), false, currentHeader(), m_snapshot});
    m_runningCopyAsked = true;
}

void RecoveryCopies::removeRunningCopy()
{
    m_snapshot = QByteArray();
    if (!m_runningCopyAsked)
        return;
    // Resetting the flag queues one removal per series of copies. The removal goes through the
    // writer as the copies do, so this thread does not delete a file the writer may be busy with.
    m_runningCopyAsked = false;
    m_writer.put({runningCopyPath(), true, {}, {}});
}

void RecoveryCopies::finishWrites()
{
    m_writer.finish();
}

Outcome RecoveryCopies::holdSessionLock()
{
    if (m_lock)
        return Outcome::success();
    if (Outcome made = m_store.makeFolder(); made.failed())
        return made;
    auto lock = std::make_unique<QLockFile>(m_store.lockPath(m_session));
    // Zero turns off expiry by age, so a long session does not lose its lock for being old.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return Outcome::failure(
            lock->error() == QLockFile::PermissionError
                ? QStringLiteral("Нет права писать в папку %1").arg(QDir::toNativeSeparators(m_store.folder()))
                : QStringLiteral("Файл блокировки %1 не создан").arg(QDir::toNativeSeparators(m_store.lockPath(m_session))));
    }
    m_lock = std::move(lock);
    return Outcome::success();
}

// A failure is told once, in the editor's status bar, without stopping the
// typing; the next copy that succeeds takes the text away again.
void RecoveryCopies::onRunningCopyDone(bool removed, const QString &failure)
{
    const QString notice = QStringLiteral("Копия для восстановления не записана!");
    if (failure.isEmpty()) {
        // A successful removal does not clear the notice, because it does not show that copies can
        // be written again. The old panel text returns only if nothing else has replaced the
        // notice.
        if (!removed && m_failureShown) {
            m_failureShown = false;
            if (m_editorBar.panelText(kFailurePanel) == notice)
                m_editorBar.setPanelText(kFailurePanel, m_panelBeforeFailure);
            m_editorBar.setToolTip(QString());
        }
        return;
    }
    // Returning here also keeps a second failure from saving the notice itself as the text to put
    // back.
    if (m_failureShown)
        return;
    m_failureShown = true;
    m_panelBeforeFailure = m_editorBar.panelText(kFailurePanel);
    m_editorBar.setPanelText(kFailurePanel, notice);
    m_editorBar.setToolTip(QStringLiteral("Копия текста для восстановления не записана в папку %1:\n%2")
                               .arg(QDir::toNativeSeparators(m_store.folder()), failure));
}

void RecoveryCopies::takeOverLeftBehind()
{
    m_leftBehind = m_store.takeOverLeftBehind();
    if (!m_leftBehind.isEmpty())
        QTimer::singleShot(0, this, &RecoveryCopies::offerLeftBehind);
}

void RecoveryCopies::offerLeftBehind()
{
    if (m_leftBehind.isEmpty())
        return;
    const QString newest = m_leftBehind.constFirst();
    // Emptied before the box opens, so a call arriving while the question is up finds nothing to
    // offer.
    m_leftBehind.clear();
    const std::optional<RecoveryCopyFile::Peek> peek = RecoveryCopyFile::peek(newest);
    if (!peek)
        return;
    const RecoveryStore::Entry entry{newest, peek->header, peek->start};
    if (typedBox(BoxKind::Confirmation, RecoveryListTexts::offerText(entry), BoxYes | BoxNo, m_owner) == BoxYes)
        runGuarded([this, newest] { restore(newest); });
}

void RecoveryCopies::showRestoreList()
{
    const QList<RecoveryStore::Entry> entries = m_store.keptEntries();
    if (entries.isEmpty()) {
        typedBox(BoxKind::Information, QStringLiteral("Несохранённых текстов нет."), BoxOk, m_owner);
        return;
    }
    if (const std::optional<QString> chosen = m_chooser(m_owner, entries))
        restore(*chosen);
}

// Loading and the size check come before newDocument, so a copy that cannot be used throws while
// the current document is still untouched. An encoding or line-end name that is not recognised
// leaves the new document's own setting.
void RecoveryCopies::restore(const QString &keptPath)
{
    const RecoveryCopyFile::Contents contents = m_store.load(keptPath);
    if (contents.utf8.size() > Document::Capacity)
        throw Failure(QStringLiteral("Text exceeds memo capacity"));
    m_files.newDocument();
    m_document.replaceAll(contents.utf8);
    if (const std::optional<TextEncoding> encoding = RecoveryCopyFile::encodingFromName(contents.header.encoding))
        m_document.setEncoding(*encoding);
    if (const std::optional<LineEnds> ends = lineEndsFromName(contents.header.lineEnds))
        m_document.setLineEnds(*ends);
    if (contents.header.caret >= 0)
        m_document.placeCaret(contents.header.caret);
    // The text shown is the kept one: nothing to refresh until it changes.
    m_textKept = true;
    // Replacing the text may have armed the timer through the change signals, so it is stopped
    // after all the edits.
    cancelRefresh();
}
