#pragma once
// Scripted stand-ins for every seam: tests queue the answers of dialogs and
// boxes, and read back what was shown or launched.
#include "platform/clock.h"
#include "platform/dialog_runner.h"
#include "platform/file_chooser.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/seams.h"
#include <QList>
#include <QPrinter>
#include <deque>
#include <functional>

class ScriptedClock : public Clock {
public:
    QDateTime moment = QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3));
    QDateTime now() const override { return moment; }
};

class ScriptedMessageBoxes : public MessageBoxes {
public:
    QList<BoxRequest> shown;
    std::deque<int> answers;        // taken in order; when empty the first offered button
    std::function<void()> whileOpen; // run while a box is shown (for example to tick a timer)
    int show(const BoxRequest &request) override;
};

class ScriptedFileChooser : public FileChooser {
public:
    QList<FileChoiceRequest> requests;
    std::deque<std::optional<QString>> answers; // nullopt cancels; when empty every dialog is cancelled
    std::optional<FileChoice> choose(const FileChoiceRequest &request) override;
};

class ScriptedDialogs : public DialogRunner {
public:
    std::deque<std::optional<QColor>> colours;
    std::deque<std::optional<FontChoice>> fonts;
    // Print: true accepts the dialog; the printer is set to write a PDF to printFile when given.
    std::deque<bool> printAnswers;
    QString printFile;
    std::deque<bool> pageSetupAnswers;
    int printAsked = 0;
    int pageSetupAsked = 0;
    std::optional<QColor> askColour(QWidget *, const QColor &) override;
    std::optional<FontChoice> askFont(QWidget *, const FontChoice &) override;
    bool askPrint(QWidget *, QPrinter &printer) override;
    bool askPageSetup(QWidget *, QPrinter &printer) override;
};

struct LaunchRecord {
    QWidget *owner;
    QString target;
    int show;
};

class RecordingLauncher : public Launcher {
public:
    QList<LaunchRecord> launches;
    void open(QWidget *owner, const QString &target, int show) override { launches.append({owner, target, show}); }
};

// Installs a full set of scripted seams for the lifetime of the object.
class ScriptedSeams {
public:
    ScriptedSeams();
    ~ScriptedSeams();
    ScriptedClock clock;
    ScriptedMessageBoxes boxes;
    ScriptedFileChooser files;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;

private:
    Seams m_previous;
};
