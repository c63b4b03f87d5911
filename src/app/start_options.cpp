#include "app/start_options.h"

StartOptions StartOptions::fromArguments(const QStringList &arguments)
{
    StartOptions options;
    options.hideToTray = arguments.size() > 1;
    return options;
}
