// tagloom-gen: the page generators for scripts and batch use.
#include "cli/cli_arguments.h"
#include "text/system_reason.h"
#include "text/text_codec.h"
#include "text/text_list_file.h"
#include "tables/table_files.h"
#include "tables/table_source.h"
#include "pages/table_page_stream.h"
#include "text/windows1251_buffer.h"
#include "platform/failure.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// The number in the message matches the argument's place after the program name, since the loop
// starts at 1. The check has to come before decoding: fromUtf8() silently puts replacement
// characters for bad bytes, and a file name changed that way would name another file.
QStringList utf8Arguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView bytes(argv[i]);
        if (!isValidUtf8(bytes))
            throw Failure(QStringLiteral("argument %1 is not valid UTF-8").arg(i));
        arguments << QString::fromUtf8(bytes);
    }
    return arguments;
}

// The name, the inner table and the chooser are set before open(), the order after it. The chooser
// holds the request by reference, so the request must outlive the table's use of it.
void openTable(TableSource &table, const CliRequest &request)
{
    table.setTableName(QFileInfo(request.tableFile).absoluteFilePath());
    table.setInnerTableName(request.innerTable);
    table.setTableChooser([&request](const QStringList &names) -> std::optional<QString> {
        // A batch run has nobody to ask, so an open choice ends the run with the names to pick
        // from.
        if (request.innerTable.isEmpty())
            throw Failure(QStringLiteral("the file holds several tables (%1); name one with --table")
                              .arg(names.join(QStringLiteral(", "))));
        return request.innerTable;
    });
    table.open();
    table.setIndexFieldNames(request.order);
}

void writeStandardOutput(QByteArrayView bytes)
{
    // One write() may take only part of the bytes, so done moves on by what was taken: of 10000
    // bytes with 4096 taken, the next call starts at 4096 with 5904 left. Empty input makes no
    // call.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + done, size_t(bytes.size() - done));
        // A signal interrupted the call before it wrote a byte; the same part is tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0)
            throw Failure(QStringLiteral("cannot write to standard output: %1").arg(systemReason(errno)));
        done += written;
    }
}

// A page written over the table, or over one of its files, would destroy it
// (or, appended to it, never end).
void refuseOutputOverTable(const CliRequest &request)
{
    const bool toStandardOutput = request.output == u"-";
    const QString output = toStandardOutput ? QStringLiteral("standard output") : u'"' + request.output + u'"';
    // Standard output is checked through its device path, because the shell may have redirected it
    // onto one of the table's files.
    const std::optional<QString> hit
        = tableFileAt(request.tableFile, toStandardOutput ? QStringLiteral("/dev/stdout") : request.output);
    if (!hit) return;
    if (*hit == request.tableFile)
        throw Failure(QStringLiteral("the output %1 is the table file \"%2\" itself; choose another output file")
                          .arg(output, request.tableFile));
    throw Failure(QStringLiteral("the output %1 is \"%2\", a file of the table \"%3\"; choose another output file")
                      .arg(output, *hit, request.tableFile));
}

// The table page goes out in chunks as it is made; a file appears only when complete.
void writeTable(const CliRequest &request)
{
    refuseOutputOverTable(request);
    TableSource table;
    openTable(table, request);
    if (request.output == u"-") {
        Windows1251Buffer out([](QByteArrayView chunk) { writeStandardOutput(chunk); });
        writeTablePage(request.table, table, out);
        out.flush();
        return;
    }
    TextListFile::StreamedWrite file(request.output);
    // Declared after file, whose reference the lambda holds, so the buffer is destroyed first.
    Windows1251Buffer out([&file](QByteArrayView chunk) { file.append(chunk); });
    writeTablePage(request.table, table, out);
    // The buffer feeds file.append(), so its rest has to be handed on before commit() completes
    // the file.
    out.flush();
    file.commit();
}

// Each command that succeeds returns 0; a failure leaves as an exception, which main() turns into
// exit status 1.
int run(int argc, char **argv)
{
    const CliRequest request = parseCliArguments(utf8Arguments(argc, argv));
    if (request.command == CliRequest::Help || request.command == CliRequest::Version) {
        writeStandardOutput((request.command == CliRequest::Help ? cliHelpText() : cliVersionText()).toUtf8());
        return 0;
    }
    if (request.command == CliRequest::Table) {
        writeTable(request);
        return 0;
    }
    const QStringList lines = skeletonPageLines(request.skeleton);
    if (request.output == u"-")
        writeStandardOutput(TextListFile::toBytes(lines, TextEncoding::Windows1251));
    else
        TextListFile::write(request.output, lines, TextEncoding::Windows1251);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Past a file size limit a write then fails with its reason, which is
    // reported, and the temporary file is removed; the signal would end the
    // program on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication application(argc, argv);
    try {
        return run(argc, argv);
    } catch (const Failure &failure) {
        // Messages go to standard error, so a page sent to standard output is not mixed with them.
        std::fprintf(stderr, "tagloom-gen: %s\n", failure.message().toUtf8().constData());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tagloom-gen: %s\n", error.what());
    }
    return 1;
}
