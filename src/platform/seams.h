#pragma once

class Clock;
class DialogRunner;
class FileChooser;
class Launcher;
class MessageBoxes;

// Everything that would block the program or leave it. The real ones are
// installed at start; tests install scripted ones.
struct Seams {
    Clock *clock = nullptr;
    MessageBoxes *messageBoxes = nullptr;
    FileChooser *fileChooser = nullptr;
    DialogRunner *dialogs = nullptr;
    Launcher *launcher = nullptr;
};

// The seams in force; members never null (the real ones fill any gap).
Seams &seams();
// Installs the given seams (null members keep the real ones); returns the previous set.
Seams installSeams(const Seams &replacement);
// Replaces the launcher only (the web subsystem installs the system launcher at start).
void installLauncher(Launcher *launcher);
