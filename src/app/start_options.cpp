#include "app/start_options.h"

StartOptions StartOptions::fromArguments(const QStringList &arguments)
{
    StartOptions options;
    if (arguments.size() == 2 && (arguments[1] == u"--help" || arguments[1] == u"-h"))
        options.action = PrintHelp;
    else if (arguments.size() == 2 && arguments[1] == u"--version")
        options.action = PrintVersion;
    else
        options.hideToTray = arguments.size() > 1;
    return options;
}

StartOptions StartOptions::fromArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return fromArguments(arguments);
}

QString StartOptions::helpText()
{
    return QStringLiteral(
        "Usage: tagloom [--help | --version]\n"
        "       tagloom ARGUMENT...\n"
        "\n"
        "Tagloom edits HTML pages as plain text: tags, colour codes, dates and file\n"
        "contents go in with one click or key; it finds and replaces, prints, previews\n"
        "pages in a browser and generates pages from database tables.\n"
        "\n"
        "Started without arguments, it shows its main window. Started with any other\n"
        "argument, it starts hidden in the desktop's notification area.\n"
        "\n"
        "  --help      show this text and exit\n"
        "  --version   show the version and exit\n"
        "\n"
        "The page generators also run without a window: see tagloom-gen --help.\n");
}

QString StartOptions::versionText()
{
    return QStringLiteral("tagloom 3.0\n");
}
