#pragma once

class ProgramWindows;
struct StartOptions;

// Shows the main window as the command line asks: to be hidden in the
// notification area at its first activation, or with a file opened.
void showMainWindow(ProgramWindows &windows, const StartOptions &options);
