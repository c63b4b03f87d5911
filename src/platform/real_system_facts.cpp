/*
 * Reads memory size, user name and system name from the operating system, giving nullopt where a
 * source fails.
 */
#include "platform/real_seams.h"
#include <QFile>
#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>

std::optional<quint64> RealSystemFacts::totalMemoryBytes() const
{
    struct sysinfo info {};
    if (::sysinfo(&info) != 0)
        return std::nullopt;
    // totalram counts units of mem_unit bytes: 2097152 units of 4096 make 8589934592, which needs
    // the 64-bit product.
    return quint64(info.totalram) * quint64(info.mem_unit);
}

std::optional<QString> RealSystemFacts::ownerName() const
{
    const passwd *entry = ::getpwuid(::getuid());
    if (!entry)
        return std::nullopt;
    // An empty full name falls back to the login name.
    const QString name = entry->pw_gecos ? SystemFactsText::fullName(entry->pw_gecos) : QString();
    if (!name.isEmpty())
        return name;
    if (!entry->pw_name || !*entry->pw_name)
        return std::nullopt;
    return QString::fromLocal8Bit(entry->pw_name);
}

std::optional<QString> RealSystemFacts::productName() const
{
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        // The first file that opens decides; the second is not consulted afterwards.
        if (file.open(QIODevice::ReadOnly))
            return SystemFactsText::prettyName(file.read(64 * 1024));
    }
    return std::nullopt;
}
