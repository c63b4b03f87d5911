/*
 * Turns the generator's command line into a CliRequest, or throws a Failure that says what is
 * wrong with it. The command word selects a table of options, in which each name leads to a
 * function that stores the value in the request. One loop then sorts the remaining arguments into
 * options and positional ones. The checks for the table file, leftover arguments and the output
 * come after the loop, since they need the whole line. The list must not include the program's
 * name: its first entry is read as the command.
 */
#include "cli/cli_arguments.h"
#include "platform/failure.h"
#include <QHash>
#include <functional>

namespace {

using Setter = std::function<void(CliRequest &, const QString &)>;

// Keys are the full names with their dashes, as the parser looks them up. An option that is not
// given runs no setter, so its field keeps the value it had when the request was made.
QHash<QString, Setter> skeletonOptions()
{
    return {
        {"--author", [](CliRequest &r, const QString &v) { r.skeleton.author = v; }},
        {"--bgcolor", [](CliRequest &r, const QString &v) { r.skeleton.bgcolor = v; }},
        {"--text", [](CliRequest &r, const QString &v) { r.skeleton.text = v; }},
        {"--link", [](CliRequest &r, const QString &v) { r.skeleton.link = v; }},
        {"--background", [](CliRequest &r, const QString &v) { r.skeleton.background = v; }},
        {"--title", [](CliRequest &r, const QString &v) { r.skeleton.title = v; }},
    };
}

// "--title" is in both tables but fills a different part of the request in each, so the two cannot
// simply be merged. "--table" and "--order" are stored in the request itself, not in its table
// part.
QHash<QString, Setter> tableOptions()
{
    return {
        {"--table", [](CliRequest &r, const QString &v) { r.innerTable = v; }},
        {"--order", [](CliRequest &r, const QString &v) { r.order = v; }},
        {"--keywords", [](CliRequest &r, const QString &v) { r.table.keywords = v; }},
        {"--title", [](CliRequest &r, const QString &v) { r.table.title = v; }},
        {"--heading", [](CliRequest &r, const QString &v) { r.table.heading = v; }},
        {"--table-background", [](CliRequest &r, const QString &v) { r.table.tableBackground = v; }},
        {"--body-bgcolor", [](CliRequest &r, const QString &v) { r.table.bodyBgcolor = v; }},
        {"--body-text", [](CliRequest &r, const QString &v) { r.table.bodyText = v; }},
        {"--border", [](CliRequest &r, const QString &v) { r.table.border = v; }},
        {"--border-color", [](CliRequest &r, const QString &v) { r.table.borderColor = v; }},
        {"--width", [](CliRequest &r, const QString &v) { r.table.width = v; }},
        {"--cellpadding", [](CliRequest &r, const QString &v) { r.table.cellpadding = v; }},
        {"--cellspacing", [](CliRequest &r, const QString &v) { r.table.cellspacing = v; }},
        {"--align", [](CliRequest &r, const QString &v) { r.table.align = v; }},
    };
}

bool isHelp(const QString &argument)
{
    return argument == u"--help" || argument == u"-h";
}

} // namespace

CliRequest parseCliArguments(const QStringList &arguments)
{
    CliRequest request;
    if (arguments.isEmpty())
        throw Failure(QStringLiteral("no command given; try --help"));
    const QString &command = arguments.first();
    // Returns the request as constructed, so this relies on the initial command of a CliRequest
    // being the one for help.
    if (isHelp(command))
        return request;
    if (command == u"--version") {
        request.command = CliRequest::Version;
        return request;
    }
    QHash<QString, Setter> options;
    if (command == u"skeleton") {
        request.command = CliRequest::Skeleton;
        options = skeletonOptions();
    } else if (command == u"table") {
        request.command = CliRequest::Table;
        options = tableOptions();
    } else {
        throw Failure(QStringLiteral("unknown command '%1'; try --help").arg(command));
    }
    // Added after the command's own table is chosen, so both commands accept them. The two
    // spellings write the same field, and the last one given wins.
    options.insert(QStringLiteral("-o"), [](CliRequest &r, const QString &v) { r.output = v; });
    options.insert(QStringLiteral("--output"), [](CliRequest &r, const QString &v) { r.output = v; });

    QStringList positional;
    bool optionsEnded = false;
    bool outputGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // A lone "-" counts as positional, not as an option. After "--" everything does, so "table
        // -- -x.csv" can name a file that begins with a dash.
        if (optionsEnded || argument == u"-" || !argument.startsWith(u'-')) {
            positional << argument;
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        // Help overrides whatever follows it, but an error earlier in the line has already thrown.
        // In "-o --help" the word is taken as the value of "-o" and does not get here.
        if (isHelp(argument)) {
            request.command = CliRequest::Help;
            return request;
        }
        QString name = argument;
        QString value;
        bool hasValue = false;
        // Only names with two dashes split, and at the first "=": "--title=a=b" gives the name
        // "--title" and the value "a=b". "--title=" gives an empty value with hasValue set, so the
        // next argument is not used up. "-o=x" stays whole and ends as an unknown option.
        if (const qsizetype equals = argument.indexOf(u'='); argument.startsWith(u"--") && equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
            hasValue = true;
        }
        // Looked up before a value is fetched, so an unknown option at the end of the line is
        // reported as unknown and not as lacking a value.
        const auto setter = options.constFind(name);
        if (setter == options.constEnd())
            throw Failure(QStringLiteral("unknown option '%1' for '%2'; try --help").arg(name, command));
        if (!hasValue) {
            if (i + 1 >= arguments.size())
                throw Failure(QStringLiteral("option '%1' needs a value").arg(name));
            // The next argument is taken whatever it looks like: "--bgcolor --text" sets the
            // colour to "--text", and "-o -" stores "-". Advancing i here keeps the loop from
            // reading the value again as an argument.
            value = arguments[++i];
        }
        (*setter)(request, value);
        if (name == u"-o" || name == u"--output")
            outputGiven = true;
    }

    // Only this command takes a positional argument. Removing the first one leaves just the
    // surplus for the next check: "table a.dbf b.dbf" fails over "b.dbf", as "skeleton a.dbf"
    // fails over "a.dbf".
    if (request.command == CliRequest::Table) {
        if (positional.isEmpty())
            throw Failure(QStringLiteral("no table file given"));
        request.tableFile = positional.takeFirst();
    }
    if (!positional.isEmpty())
        throw Failure(QStringLiteral("unexpected argument '%1'").arg(positional.first()));
    // An empty name is refused as well as a missing option. Since the last value wins, "-o a.html
    // --output=" fails here too.
    if (!outputGiven || request.output.isEmpty())
        throw Failure(QStringLiteral("no output file given; use -o FILE, or -o - for standard output"));
    return request;
}

QString cliHelpText()
{
    // Written by hand and tied to nothing in the code: a new option, or a changed default among
    // those in brackets, has to be entered here as well as in the option tables or the request's
    // initial values.
    return QStringLiteral(
        "Usage:\n"
        "  tagloom-gen skeleton [OPTIONS] -o FILE\n"
        "  tagloom-gen table TABLEFILE [OPTIONS] -o FILE\n"
        "  tagloom-gen --help\n"
        "\n"
        "Writes the same HTML pages as the generator windows of Tagloom, in windows-1251\n"
        "(characters it cannot hold become numeric character references), every line\n"
        "ended by CR LF. Texts go into the page exactly as given (arguments are UTF-8).\n"
        "An option left out takes the text the window starts with (shown in brackets).\n"
        "\n"
        "Common options:\n"
        "  -o, --output FILE      the page file to write; '-' writes to standard output\n"
        "  -h, --help             show this help\n"
        "  --version              show the version\n"
        "  --NAME=TEXT            the same as --NAME TEXT\n"
        "\n"
        "skeleton: a blank page\n"
        "  --author TEXT          content of the author meta line []\n"
        "  --bgcolor TEXT         BGCOLOR of the body [#FFFFFF]\n"
        "  --text TEXT            TEXT colour of the body [#000000]\n"
        "  --link TEXT            LINK colour of the body []\n"
        "  --background TEXT      Background image of the body []\n"
        "  --title TEXT           the page title []\n"
        "\n"
        "table: a page holding one database table\n"
        "  TABLEFILE              a dBASE/FoxPro, Paradox, Access, SQLite or CSV table file;\n"
        "                         the page may not be written over it or its memo, index\n"
        "                         or journal files\n"
        "  --table NAME           the table to read from a file holding several tables\n"
        "  --order FIELDS         order the records by these fields, separated by ';'\n"
        "                         [the table's own order]\n"
        "  --keywords TEXT        content of the keywords meta line\n"
        "                         [база данных, таблица, данные]\n"
        "  --title TEXT           the page title [База данных]\n"
        "  --heading TEXT         the heading above the table [База данных]\n"
        "  --table-background TEXT  background image of the table []\n"
        "  --body-bgcolor TEXT    BGCOLOR of the body [#FFFFEE]\n"
        "  --body-text TEXT       text colour of the body []\n"
        "  --border TEXT          border of the table [1]\n"
        "  --border-color TEXT    bordercolor of the table [#000000]\n"
        "  --width TEXT           width of the table []\n"
        "  --cellpadding TEXT     cellpadding of the table [10]\n"
        "  --cellspacing TEXT     cellspacing of the table [1]\n"
        "  --align TEXT           align of the table [center]\n"
        "\n"
        "On an error the program writes its message to standard error, writes no page\n"
        "and ends with exit status 1.\n");
}

QString cliVersionText()
{
    return QStringLiteral("tagloom-gen 3.0\n");
}
