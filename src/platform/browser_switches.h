// The command-line switches the browser engine of the web-view plugin starts with.
#pragma once
#include <QByteArray>

namespace BrowserSwitches {

// The switches for the engine, from those the user gave in
// QTWEBENGINE_CHROMIUM_FLAGS. Running as root needs the sandbox off. With the
// sandbox off, the zygote (processes started ahead to fork sandboxed page
// renderers from) only delays the first page, so it is left out unless the
// user asked for it.
QByteArray forEngine(const QByteArray &given, bool root, bool sandboxDisabledByEnvironment);

} // namespace BrowserSwitches
