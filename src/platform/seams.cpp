#include "platform/seams.h"
#include "platform/real_seams.h"

namespace {
Seams &current()
{
    static Seams instance;
    return instance;
}

void fillGaps(Seams &s)
{
    static RealClock clock;
    static RealMessageBoxes boxes;
    static RealFileChooser chooser;
    static RealDialogRunner dialogs;
    static SilentLauncher launcher;
    if (!s.clock) s.clock = &clock;
    if (!s.messageBoxes) s.messageBoxes = &boxes;
    if (!s.fileChooser) s.fileChooser = &chooser;
    if (!s.dialogs) s.dialogs = &dialogs;
    if (!s.launcher) s.launcher = &launcher;
}
} // namespace

Seams &seams()
{
    Seams &s = current();
    fillGaps(s);
    return s;
}

Seams installSeams(const Seams &replacement)
{
    Seams previous = seams();
    current() = replacement;
    fillGaps(current());
    return previous;
}

void installLauncher(Launcher *launcher)
{
    seams().launcher = launcher;
    fillGaps(current());
}
