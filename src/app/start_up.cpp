#include "app/start_up.h"
#include "app/program_windows.h"
#include "app/start_options.h"
#include "shell/tray_feature.h"

void showMainWindow(ProgramWindows &windows, const StartOptions &options)
{
    TForm1 &main = windows.main();
    if (options.hideToTray)
        main.tray().hideAtFirstActivation();
    main.show();
    // After the window shows, so that a file that cannot be read is reported over it.
    if (!options.openPath.isEmpty())
        main.openAtStart(options.openPath);
}
