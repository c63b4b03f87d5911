#pragma once
// Scripted stand-ins for every seam: tests queue the answers of dialogs and
// boxes, and read back what was shown or launched.
#include "platform/clock.h"
#include "platform/dialog_runner.h"
#include "platform/file_chooser.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/seams.h"
#include "platform/system_facts.h"
#include "platform/table_choice_prompt.h"
#include "platform/tray.h"
#include "platform/web_view.h"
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
    ShowMode show;
};

class RecordingLauncher : public Launcher {
public:
    QList<LaunchRecord> launches;
    void open(QWidget *owner, const QString &target, ShowMode show) override { launches.append({owner, target, show}); }
};

class ScriptedTableChoice : public TableChoicePrompt {
public:
    QList<QStringList> asked;
    std::deque<std::optional<QString>> answers; // when empty the choice is cancelled
    std::optional<QString> choose(QWidget *, const QStringList &tableNames) override;
};

class ScriptedSystemFacts : public SystemFacts {
public:
    std::optional<quint64> memory = quint64(2) << 30;
    std::optional<QString> owner = QStringLiteral("Иван Петров");
    std::optional<QString> product = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    std::optional<quint64> totalMemoryBytes() const override { return memory; }
    std::optional<QString> ownerName() const override { return owner; }
    std::optional<QString> productName() const override { return product; }
};

class ScriptedTrayIcon : public TrayIcon {
public:
    using TrayIcon::TrayIcon;
    QString toolTip;
    bool visible = false;
    void setIcon(const QIcon &) override {}
    void setToolTip(const QString &tip) override { toolTip = tip; }
    void show() override { visible = true; }
    void hide() override { visible = false; }
    bool isVisible() const override { return visible; }
};

class ScriptedTray : public Tray {
public:
    bool available = true;
    QList<ScriptedTrayIcon *> icons;
    bool isAvailable() const override { return available; }
    TrayIcon *createIcon(QObject *parent) override;
};

struct RenderedPage {
    QString html; // the page file's text, without its byte-order mark, as it was when shown
    QUrl baseUrl;
    QUrl file;
    DocumentShowing showing = DocumentShowing::Edited;
};

// Views that only remember where they were sent and what they were given.
class ScriptedWebViews : public WebViewFactory {
public:
    QList<QUrl> navigated;
    QList<RenderedPage> rendered;
    int prepared = 0;
    int created = 0;
    int reloads = 0;
    std::optional<QString> failure;         // when set, prepareWindow() and create() fail with this message
    std::optional<QString> creationFailure; // when set, create() alone fails with this message
    // Ends the renderer of the view made last, as a crash or kill would.
    std::function<void(RendererEnd how, int exitCode)> endRenderer;
    // The page answers when asked whether it is alive; when not, the answers wait here.
    bool pageAnswers = true;
    bool pageLoading = false;
    QList<std::function<void()>> unanswered;
    int questions = 0;
    int unresponsiveEnded = 0; // renderers ended for not answering
    std::optional<ViewDrawing> drawing;
    void setDrawing(ViewDrawing chosen) override { drawing = chosen; }
    void prepareWindow(QWidget *window) override;
    std::unique_ptr<WebView> create(QWidget *parent) override;
};

// Installs a full set of scripted seams for the lifetime of the object. The
// settings folder, recovery folder and time locale in force are kept until set here.
class ScriptedSeams {
public:
    ScriptedSeams();
    ~ScriptedSeams();
    ScriptedClock clock;
    ScriptedMessageBoxes boxes;
    ScriptedFileChooser files;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    ScriptedTableChoice tableChoice;
    ScriptedTray tray;
    ScriptedWebViews webViews;
    ScriptedSystemFacts systemFacts;

    void setSettingsFolder(const QString &folder);
    void setRecoveryFolder(const QString &folder);
    void setTimeLocale(const std::optional<QLocale> &locale);

private:
    Seams m_previous;
};
