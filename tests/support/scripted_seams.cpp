/*
 * Plays the user's and the system's part for tests: each dialog call takes the next answer from
 * the front of a queue, and an empty queue gives a fixed default, so no test waits for a real
 * person. Requests, pages and counts are recorded on the way for the test to read back. The web
 * views keep no records of their own but write into the factory that made them, which must
 * therefore outlive them. Constructing ScriptedSeams puts the whole set in force, and destroying
 * it brings back the set before.
 */
#include "support/scripted_seams.h"
#include "platform/failure.h"
#include <QFile>
#include <QPointer>
#include <QStringDecoder>
#include <QWidget>

int ScriptedMessageBoxes::show(const BoxRequest &request)
{
    shown.append(request);
    // Runs after the request is recorded and before an answer is taken, so the callback can read
    // this box from shown and still queue its answer.
    if (whileOpen)
        whileOpen();
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // With nothing queued, Yes wins over OK; a box offering neither gets BoxNo, whether or not it
    // has that button.
    if (request.buttons & BoxYes) return BoxYes;
    if (request.buttons & BoxOk) return BoxOk;
    return BoxNo;
}

std::optional<FileChoice> ScriptedFileChooser::choose(const FileChoiceRequest &request)
{
    requests.append(request);
    if (answers.empty())
        return std::nullopt;
    // Both parts are copied out first, because pop_front destroys the element they come from. A
    // queued nullopt uses up its turn and cancels this one dialog.
    const bool given = answers.front().has_value();
    const QString path = answers.front().value_or(QString());
    answers.pop_front();
    if (!given)
        return std::nullopt;
    return FileChoice{path, request.filterIndex};
}

std::optional<QColor> ScriptedDialogs::askColour(QWidget *, const QColor &)
{
    if (colours.empty()) return std::nullopt;
    auto answer = colours.front();
    colours.pop_front();
    return answer;
}

std::optional<FontChoice> ScriptedDialogs::askFont(QWidget *, const FontChoice &)
{
    if (fonts.empty()) return std::nullopt;
    auto answer = fonts.front();
    fonts.pop_front();
    return answer;
}

bool ScriptedDialogs::askPrint(QWidget *, QPrinter &printer)
{
    ++printAsked;
    if (printAnswers.empty()) return false;
    const bool answer = printAnswers.front();
    printAnswers.pop_front();
    // The printer is redirected only on an accepted dialog; a refusal leaves it as the caller set
    // it.
    if (answer && !printFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
    }
    return answer;
}

bool ScriptedDialogs::askPageSetup(QWidget *, QPrinter &)
{
    ++pageSetupAsked;
    if (pageSetupAnswers.empty()) return false;
    const bool answer = pageSetupAnswers.front();
    pageSetupAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedTableChoice::choose(QWidget *, const QStringList &tableNames)
{
    asked << tableNames;
    if (answers.empty())
        return std::nullopt;
    const bool given = answers.front().has_value();
    const QString name = answers.front().value_or(QString());
    answers.pop_front();
    if (!given)
        return std::nullopt;
    return name;
}

TrayIcon *ScriptedTray::createIcon(QObject *parent)
{
    auto *icon = new ScriptedTrayIcon(parent);
    icons.append(icon);
    // By the time destroyed is emitted the icon is only a bare QObject, so the pointer is compared
    // and not used. The connection has no context object to end it, so this tray must outlive its
    // icons.
    QObject::connect(icon, &QObject::destroyed, [this, icon] { icons.removeAll(icon); });
    return icon;
}

namespace {
class ScriptedWebView : public WebView {
public:
    ScriptedWebView(QWidget *parent, ScriptedWebViews &views) : m_widget(new QWidget(parent)), m_views(views) {}
    ~ScriptedWebView() override
    {
        m_views.endRenderer = nullptr;
        // A parent deletes its child widgets itself, and the QPointer is then null here; only a
        // widget without a parent is left for the view to delete.
        if (m_widget && !m_widget->parent()) delete m_widget;
    }
    QWidget *widget() override { return m_widget; }
    void navigate(const QUrl &url) override
    {
        m_url = url;
        m_views.navigated.append(url);
    }
    QUrl url() const override { return m_url; }
    void showDocument(const QUrl &file, const QUrl &baseUrl, DocumentShowing showing) override
    {
        m_url = file;
        QFile page(file.toLocalFile());
        // Read at once, so the record keeps the text even if the file is later rewritten or
        // removed. A file that can't be opened is recorded with empty text.
        const QByteArray bytes = page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
        QStringDecoder utf8(QStringDecoder::Utf8); // leaves out the byte-order mark
        m_views.rendered.append({utf8.decode(bytes), baseUrl, file, showing});
    }
    void reload() override { ++m_views.reloads; }
    QString title() const override { return {}; }
    bool isLoading() const override { return m_views.pageLoading; }
    void askAlive(std::function<void()> answered) override
    {
        ++m_views.questions;
        // The answer arrives before askAlive returns; otherwise the callback is kept for the test
        // to call later.
        if (m_views.pageAnswers)
            answered();
        else
            m_views.unanswered.append(std::move(answered));
    }
    void endUnresponsiveRenderer() override
    {
        ++m_views.unresponsiveEnded;
        if (m_views.endRenderer)
            m_views.endRenderer(RendererEnd::Unresponsive, 9);
    }
    void onRendererEnded(std::function<void(RendererEnd, int)> handler) override
    {
        m_views.endRenderer = std::move(handler);
    }

private:
    QPointer<QWidget> m_widget;
    ScriptedWebViews &m_views;
    QUrl m_url;
};
} // namespace

void ScriptedWebViews::prepareWindow(QWidget *)
{
    // Counted before the throw, so failed attempts count too.
    ++prepared;
    if (failure)
        throw Failure(*failure);
}

std::unique_ptr<WebView> ScriptedWebViews::create(QWidget *parent)
{
    ++created;
    if (failure || creationFailure)
        throw Failure(failure ? *failure : *creationFailure);
    return std::make_unique<ScriptedWebView>(parent, *this);
}

ScriptedSeams::ScriptedSeams()
{
    Seams s;
    s.clock = &clock;
    s.messageBoxes = &boxes;
    s.fileChooser = &files;
    s.dialogs = &dialogs;
    s.launcher = &launcher;
    s.tableChoice = &tableChoice;
    s.tray = &tray;
    s.webViews = &webViews;
    s.systemFacts = &systemFacts;
    // installSeams takes a whole set, so the values in force are carried over; otherwise they
    // would fall back to those of a fresh Seams.
    s.settingsFolder = seams().settingsFolder;
    s.recoveryFolder = seams().recoveryFolder;
    s.timeLocale = seams().timeLocale;
    m_previous = installSeams(s);
}

void ScriptedSeams::setSettingsFolder(const QString &folder)
{
    // Changes the installed set, not a copy held here, so the destructor undoes it along with the
    // rest.
    seams().settingsFolder = folder;
}

void ScriptedSeams::setRecoveryFolder(const QString &folder)
{
    seams().recoveryFolder = folder;
}

void ScriptedSeams::setTimeLocale(const std::optional<QLocale> &locale)
{
    seams().timeLocale = locale;
}

ScriptedSeams::~ScriptedSeams()
{
    // Runs before the members are destroyed, so the installed pointers never outlast the objects
    // behind them. Nested sets must end in reverse order of their making.
    installSeams(m_previous);
}
