#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QProcess;

// One message of a page check: where it points (line and column from 1, the
// column in characters) and what it says.
struct HtmlCheckMessage {
    enum Level { Error, Warning, Access, Information };
    int line = 0;
    int column = 0;
    Level level = Warning;
    QString text;
    bool operator==(const HtmlCheckMessage &) const = default;
};

// What a check found, or why it could not finish.
struct HtmlCheckReport {
    QList<HtmlCheckMessage> messages; // by line and column
    qint64 found = 0;                 // more than messages holds when the checker wrote only the first of them
    QString failure;                  // empty when the page was checked

    // Reads the checker's output and how it ended.
    static HtmlCheckReport read(QByteArrayView output, int exitCode, bool crashed);
};

// One check of a page by tagloom-html-check (found beside the running
// program, or at $TAGLOOM_HTML_CHECK), run in the background: the editor
// stays free while it runs, and a checker that fails or is stopped takes
// nothing else with it. The page goes to it as a copy of its text.
class HtmlCheckRun : public QObject {
    Q_OBJECT
public:
    explicit HtmlCheckRun(QObject *parent = nullptr);
    ~HtmlCheckRun() override;

    // Starts checking the page, stopping a check still running.
    void start(QByteArrayView utf8Page);
    void stop();
    bool running() const { return m_process != nullptr; }

    static QString checkerProgram();

signals:
    void finished(const HtmlCheckReport &report);

private:
    void ended(int exitCode, bool crashed);
    void failed(const QString &reason);

    QProcess *m_process = nullptr;
    QByteArray m_output;
};
