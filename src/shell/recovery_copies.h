#pragma once
#include "recovery/recovery_store.h"
#include "recovery/running_copy_writer.h"
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class FileCommands;
class Document;
class QLockFile;
class QMenu;
class QTimer;
class QWidget;
class StatusBar;

// Nothing typed is lost: a modified document's text is kept in the recovery
// folder before it is discarded, and refreshed there as a running copy at most
// a while after the first change it does not hold yet, however often the text
// changes meanwhile, so that a crash loses at most that while. "Восстановить
// несохранённое…" lists the kept texts and opens the chosen one as a new
// modified document; a start after a crash offers the copy left behind.
class RecoveryCopies : public QObject {
    Q_OBJECT
public:
    // Picks one of the kept texts (newest first); its path, nothing when cancelled.
    using Chooser = std::function<std::optional<QString>(QWidget *owner, const QList<RecoveryStore::Entry> &entries)>;

    // Adds its item to fileMenu.
    RecoveryCopies(QWidget *owner, Document &document, FileCommands &files, StatusBar &editorBar, QMenu &fileMenu);
    ~RecoveryCopies() override;

    // Runs when the document is about to discard a modified text (New, Open,
    // reopen, the end without saving): keeps the text as it stands. A document without
    // the modified mark, or whose text is kept already, needs nothing. A copy
    // that cannot be written is reported to the user.
    void keepBeforeDiscard();

    // Keeps the file as it stands on disk, read as Open reads it, as a kept
    // text under its own path: a version of another program that a save of
    // the document would replace. The reason when it could not be kept.
    Outcome keepFileVersion(const QString &path);

    // Start-up: running copies of programs that ended without removing them
    // become kept texts, and the newest is offered once the window shows.
    void takeOverLeftBehind();
    void offerLeftBehind();

    // "Восстановить несохранённое…".
    void showRestoreList();
    // Opens a kept text as a new modified document, as New would (keeping a
    // modified document first). Throws Failure when the copy cannot be read.
    void restore(const QString &keptPath);

    // The running copy: refreshed when the timer runs out, which the first
    // change the copy lacks sets to the refresh delay; later changes leave the
    // moment as it is (the timer then runs for the time left until it).
    QTimer &refreshTimer() const { return *m_refresh; }
    // Milliseconds on a clock that never goes back; tests give their own.
    using SteadyClock = std::function<qint64()>;
    void setSteadyClock(SteadyClock clock) { m_steady = std::move(clock); }
    void refreshNow();
    // Waits until the running copy on disk is what was last asked for.
    void finishWrites();
    QString runningCopyPath() const;
    RecoveryStore &store() { return m_store; }
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

    // TAGLOOM_RECOVERY_DELAY_MS when set, otherwise 30 s.
    static int refreshDelay();

private:
    RecoveryCopyHeader currentHeader() const;
    void scheduleRefresh();
    void cancelRefresh();
    void onTextChanged();
    void onMarkChanged(bool modified);
    void removeRunningCopy();
    Outcome holdSessionLock();
    void onRunningCopyDone(bool removed, const QString &failure);

    QWidget *m_owner;
    Document &m_document;
    FileCommands &m_files;
    StatusBar &m_editorBar;
    RecoveryStore m_store;
    Chooser m_chooser;
    QTimer *m_refresh;
    int m_delay;
    SteadyClock m_steady;
    std::optional<qint64> m_refreshDue; // on the steady clock
    QByteArray m_snapshot; // the last text handed to the writer; its room is reused
    QString m_session;
    std::unique_ptr<QLockFile> m_lock;
    RunningCopyWriter m_writer;
    QStringList m_leftBehind;
    bool m_modified = false;        // the document's modified mark, as last told
    bool m_textKept = false;        // the text as it stands is a kept text
    bool m_runningCopyAsked = false; // a running copy was asked for and not removed since
    bool m_failureShown = false;    // the last running copy failed and the user was told
    QString m_panelBeforeFailure;
};
