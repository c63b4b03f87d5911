/*
 * Holds one process-wide set of seams and hands it out by reference, filling null pointers with
 * static real objects on each request. The set doesn't own what it points to: whoever installs a
 * replacement must keep its objects alive while it is in force.
 */
#include "platform/seams.h"
#include "platform/real_seams.h"
#include "platform/system_launcher.h"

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
    static SystemLauncher launcher;
    static RealTableChoicePrompt tableChoice;
    static RealTray tray;
    static PluginWebViewFactory webViews;
    static RealSystemFacts systemFacts;
    if (!s.clock) s.clock = &clock;
    if (!s.messageBoxes) s.messageBoxes = &boxes;
    if (!s.fileChooser) s.fileChooser = &chooser;
    if (!s.dialogs) s.dialogs = &dialogs;
    if (!s.launcher) s.launcher = &launcher;
    if (!s.tableChoice) s.tableChoice = &tableChoice;
    if (!s.tray) s.tray = &tray;
    if (!s.webViews) s.webViews = &webViews;
    if (!s.systemFacts) s.systemFacts = &systemFacts;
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
    // Taken through seams(), so the set returned has its gaps filled and can be installed again
    // later to restore it.
    Seams previous = seams();
    current() = replacement;
    fillGaps(current());
    return previous;
}
