// tagloom-gen: the page generators for scripts and batch use.
#include "cli/cli_arguments.h"
#include "text/text_codec.h"
#include "text/text_list_file.h"
#include "tables/table_source.h"
#include "pages/table_page_stream.h"
#include "text/windows1251_buffer.h"
#include "platform/failure.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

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

void openTable(TableSource &table, const CliRequest &request)
{
    table.setTableName(QFileInfo(request.tableFile).absoluteFilePath());
    table.setInnerTableName(request.innerTable);
    table.setTableChooser([&request](const QStringList &names) -> std::optional<QString> {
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
    if (std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())
        || std::fflush(stdout) != 0)
        throw Failure(QStringLiteral("cannot write to standard output"));
}

// The table page goes out in chunks as it is made; a file appears only when complete.
void writeTable(const CliRequest &request)
{
    TableSource table;
    openTable(table, request);
    if (request.output == u"-") {
        Windows1251Buffer out([](QByteArrayView chunk) { writeStandardOutput(chunk); });
        writeTablePage(request.table, table, out);
        out.flush();
        return;
    }
    TextListFile::StreamedWrite file(request.output);
    Windows1251Buffer out([&file](QByteArrayView chunk) { file.append(chunk); });
    writeTablePage(request.table, table, out);
    out.flush();
    file.commit();
}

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
    QCoreApplication application(argc, argv);
    try {
        return run(argc, argv);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "tagloom-gen: %s\n", failure.message().toUtf8().constData());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tagloom-gen: %s\n", error.what());
    }
    return 1;
}
