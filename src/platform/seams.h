#pragma once
#include <QLocale>
#include <QString>
#include <optional>

class Clock;
class DialogRunner;
class FileChooser;
class Launcher;
class MessageBoxes;
class SystemFacts;
class TableChoicePrompt;
class Tray;
class WebViewFactory;

// Everything that would block the program, leave it, or depend on the machine
// it runs on. The real ones are in force unless others are installed; tests
// install scripted ones.
struct Seams {
    Clock *clock = nullptr;
    MessageBoxes *messageBoxes = nullptr;
    FileChooser *fileChooser = nullptr;
    DialogRunner *dialogs = nullptr;
    Launcher *launcher = nullptr;
    TableChoicePrompt *tableChoice = nullptr;
    Tray *tray = nullptr;
    WebViewFactory *webViews = nullptr;
    SystemFacts *systemFacts = nullptr;
    // The folder of the settings file; empty for the normal choice.
    QString settingsFolder;
    // The folder of the texts kept for recovery; empty for the normal choice.
    QString recoveryFolder;
};

// The seams in force; pointer members never null (the real ones fill any gap).
Seams &seams();
// Installs the given seams (null members take the real ones); returns the previous set.
Seams installSeams(const Seams &replacement);
