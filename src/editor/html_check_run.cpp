/*
 * Runs a separate checker program over one page and turns its output into a report. start()
 * launches the process and hands it the page, the output gathers in m_output, and ended() has
 * read() parse the whole once the process is gone; failed() covers the cases with nothing to
 * parse. Both let go of the process before they emit finished(), so a receiver can start the next
 * check from its slot. A call of stop() from outside emits nothing.
 */
#include "editor/html_check_run.h"
#include "editor/html_check_protocol.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>

namespace {
namespace Protocol = HtmlCheckProtocol;

// Far above what the checker writes for its most messages.
constexpr qsizetype kLongestOutput = 64 << 20;

HtmlCheckMessage::Level levelOf(char letter)
{
    switch (letter) {
    case 'E': return HtmlCheckMessage::Error;
    case 'A': return HtmlCheckMessage::Access;
    case 'I': return HtmlCheckMessage::Information;
    // An unknown letter counts as a warning, so the message is not lost.
    default: return HtmlCheckMessage::Warning;
    }
}

// Either source is enough: with no reason given, exit code 4 alone still yields the text about
// depth.
QString failureText(QByteArrayView reason, int exitCode)
{
    if (reason == "time" || exitCode == Protocol::TooLong)
        return QStringLiteral("Проверка шла слишком долго и прервана");
    if (reason == "depth" || exitCode == Protocol::TooDeep)
        return QStringLiteral("Страница вложена слишком глубоко для проверки");
    if (reason == "memory" || exitCode == Protocol::NoMemory)
        return QStringLiteral("Проверке не хватило памяти");
    return QStringLiteral("Программа проверки завершилась с ошибкой");
}
} // namespace

HtmlCheckReport HtmlCheckReport::read(QByteArrayView output, int exitCode, bool crashed)
{
    HtmlCheckReport report;
    bool complete = false;
    for (QByteArrayView line : QByteArray::fromRawData(output.data(), output.size()).split('\n')) {
        if (line.startsWith("!\t")) {
            report.failure = failureText(line.sliced(2), exitCode);
            return report;
        }
        if (line.startsWith("=\t")) {
            report.found = line.sliced(2).toLongLong();
            // Only this line shows that the output is whole; without it even exit code 0 is
            // reported as a failure below.
            complete = true;
            continue;
        }
        const QList<QByteArray> fields = line.toByteArray().split('\t');
        if (fields.size() < 4 || fields[2].size() != 1)
            continue;
        HtmlCheckMessage message;
        message.line = fields[0].toInt();
        message.column = fields[1].toInt();
        message.level = levelOf(fields[2][0]);
        message.text = QString::fromUtf8(fields.mid(3).join('\t'));
        // toInt() gives 0 for anything that is not a number, so such lines drop out here.
        if (message.line > 0 && message.column > 0)
            report.messages.append(message);
    }
    if (crashed || exitCode != Protocol::Checked || !complete) {
        report.messages.clear();
        report.failure = failureText({}, crashed ? -1 : exitCode); // a crash's code says nothing
        return report;
    }
    // A stable sort, so messages at the same place keep the checker's order.
    std::stable_sort(report.messages.begin(), report.messages.end(),
                     [](const HtmlCheckMessage &a, const HtmlCheckMessage &b) {
                         return std::pair(a.line, a.column) < std::pair(b.line, b.column);
                     });
    report.found = std::max<qint64>(report.found, report.messages.size());
    return report;
}

HtmlCheckRun::HtmlCheckRun(QObject *parent) : QObject(parent) {}

HtmlCheckRun::~HtmlCheckRun() { stop(); }

QString HtmlCheckRun::checkerProgram()
{
    const QByteArray chosen = qgetenv("TAGLOOM_HTML_CHECK");
    if (!chosen.isEmpty())
        return QFile::decodeName(chosen);
    // Beside the running program (the build tree), else in the libexec folder of its installation.
    const QDir ownDir(QCoreApplication::applicationDirPath());
    const QString beside = ownDir.filePath(QLatin1String(Protocol::programName));
    if (QFileInfo(beside).isExecutable())
        return beside;
    // Returned whether or not it exists: start() tests it and names the path in its failure.
    return QDir::cleanPath(ownDir.filePath(QStringLiteral(TAGLOOM_LIBEXEC_FOLDER "/") + QLatin1String(Protocol::programName)));
}

void HtmlCheckRun::start(QByteArrayView utf8Page)
{
    stop();
    const QString program = checkerProgram();
    if (!QFileInfo(program).isExecutable()) {
        // Emits finished() before start() returns, so a receiver has to be connected by then.
        failed(QStringLiteral("Не найдена программа проверки %1").arg(QDir::toNativeSeparators(program)));
        return;
    }
    m_output.clear();
    m_process = new QProcess(this);
    m_process->setProgram(program);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this] {
        m_output += m_process->readAllStandardOutput();
        if (m_output.size() > kLongestOutput) {
            m_output.clear();
            failed(QStringLiteral("Программа проверки завершилась с ошибкой"));
        }
    });
    connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        ended(exitCode, status == QProcess::CrashExit);
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Other errors are left alone, as a crash also brings finished(); a process that never
        // started does not. The text is built before failed() clears m_process.
        if (error == QProcess::FailedToStart)
            failed(QStringLiteral("Программа проверки не запустилась: %1").arg(m_process->errorString()));
    });
    m_process->start(QIODevice::ReadWrite);
    m_process->write(utf8Page.data(), utf8Page.size());
    // Takes effect once the buffered page is written; the checker then sees the end of its input.
    m_process->closeWriteChannel();
}

void HtmlCheckRun::stop()
{
    if (!m_process)
        return;
    QProcess *process = std::exchange(m_process, nullptr);
    // Cut off before the kill, or the kill itself would arrive in ended() as a crash.
    process->disconnect(this);
    process->kill();
    process->waitForFinished();
    // stop() can run inside a signal of this very process, so the object must outlive the call.
    process->deleteLater();
}

void HtmlCheckRun::ended(int exitCode, bool crashed)
{
    // Output may still be waiting unread when the process ends.
    m_output += m_process->readAllStandardOutput();
    const HtmlCheckReport report = HtmlCheckReport::read(m_output, exitCode, crashed);
    m_output.clear();
    stop();
    emit finished(report);
}

void HtmlCheckRun::failed(const QString &reason)
{
    stop();
    HtmlCheckReport report;
    report.failure = reason;
    emit finished(report);
}
