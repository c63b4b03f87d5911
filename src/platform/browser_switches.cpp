/*
 * Splits the user's switches, adds what a root run or a disabled sandbox calls for, and joins them
 * again.
 */
#include "platform/browser_switches.h"
#include <QList>

namespace BrowserSwitches {

QByteArray forEngine(const QByteArray &given, bool root, bool sandboxDisabledByEnvironment)
{
    QList<QByteArray> switches = given.simplified().split(' ');
    switches.removeAll(QByteArray());
    const auto has = [&switches](const char *name) {
        // With the equals sign, a switch matches with a value but not as the start of a longer
        // name.
        const QByteArray prefix = QByteArray(name) + '=';
        for (const QByteArray &item : switches)
            if (item == name || item.startsWith(prefix))
                return true;
        return false;
    };
    if (root && !has("--no-sandbox"))
        switches.append("--no-sandbox");
    const bool sandboxOff = has("--no-sandbox") || sandboxDisabledByEnvironment;
    if (sandboxOff && !has("--no-zygote") && !has("--zygote-cmd-prefix"))
        switches.append("--no-zygote");
    return switches.join(' ');
}

} // namespace BrowserSwitches
