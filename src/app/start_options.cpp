/*
 * Turns the command line into one StartOptions value and supplies the texts to print for it. The
 * overload for main's arguments decodes them and leaves the decision to the list overload, which
 * touches nothing but the value it returns.
 */
#include "app/start_options.h"

StartOptions StartOptions::fromArguments(const QStringList &arguments)
{
    StartOptions options;
    // Entry 0 is the program, so size 2 means a single argument. With "--help x" the size is 3,
    // and the last branch takes it as a start hidden in the tray.
    if (arguments.size() == 2 && (arguments[1] == u"--help" || arguments[1] == u"-h")) {
        options.action = PrintHelp;
    } else if (arguments.size() == 2 && arguments[1] == u"--version") {
        options.action = PrintVersion;
    } else if (arguments.size() > 1 && arguments[1] == u"--open") {
        // Size 4 or more is the usage error, size 3 carries one file, and size 2 is "--open"
        // alone, which leaves openPath empty and the action at StartWindow.
        if (arguments.size() > 3) {
            options.action = UsageError;
            options.usageProblem = QStringLiteral("--open takes one file");
        } else if (arguments.size() == 3) {
            options.openPath = arguments[2];
        }
    } else {
        // A start without arguments also comes here; its size of 1 leaves hideToTray false.
        options.hideToTray = arguments.size() > 1;
    }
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
        "       tagloom --open FILE\n"
        "       tagloom ARGUMENT...\n"
        "\n"
        "Tagloom edits HTML pages as plain text: tags, colour codes, dates and file\n"
        "contents go in with one click or key; it finds and replaces, prints, previews\n"
        "pages in a browser and generates pages from database tables.\n"
        "\n"
        "Started without arguments, it shows its main window. With --open FILE it\n"
        "shows its main window with FILE opened, as \"Открыть\" opens it. Started with\n"
        "any other argument, it starts hidden in the desktop's notification area.\n"
        "\n"
        "  --help       show this text and exit\n"
        "  --version    show the version and exit\n"
        "  --open FILE  open FILE in the main window (without FILE: only show the window)\n"
        "\n"
        "The page generators also run without a window: see tagloom-gen --help.\n");
}

QString StartOptions::versionText()
{
    return QStringLiteral("tagloom 3.0\n");
}

QString StartOptions::usageErrorText() const
{
    // Meant for UsageError alone: after any other result usageProblem is empty and the first line
    // would name no problem.
    return QStringLiteral("tagloom: %1\nTry 'tagloom --help' for more information.\n").arg(usageProblem);
}
