#include "shell/recent_files.h"
#include "base/failure.h"
#include "settings/ini_file.h"

namespace {
const QString kSection = QStringLiteral("RECENT");

QString keyOf(int index) { return QStringLiteral("File%1").arg(index + 1); }

// A path the settings file gives back unchanged: a value is one line, and
// longer values are cut when read.
bool storable(const QString &path)
{
    return !path.isEmpty() && path.size() <= IniFile::MaxValueLength && !path.contains(u'\r')
        && !path.contains(u'\n');
}
} // namespace

RecentFiles::RecentFiles(QString settingsPath) : m_settingsPath(std::move(settingsPath))
{
    reload();
}

void RecentFiles::reload()
{
    m_paths.clear();
    try {
        const IniFile ini(m_settingsPath);
        for (int i = 0; i < Limit; ++i) {
            const QString path = ini.readString(kSection, keyOf(i), QString());
            if (!path.isEmpty() && !m_paths.contains(path))
                m_paths.append(path);
        }
    } catch (const Failure &) {
        // An unreadable settings file is reported when the settings are read.
    }
}

QStringList RecentFiles::withOnTop(const QStringList &paths, const QString &path)
{
    QStringList result{path};
    for (const QString &older : paths)
        if (older != path && result.size() < Limit)
            result.append(older);
    return result;
}

void RecentFiles::add(const QString &path)
{
    reload();
    if (!storable(path))
        return;
    m_paths = withOnTop(m_paths, path);
    write();
}

void RecentFiles::clear()
{
    m_paths.clear();
    write();
}

void RecentFiles::write() const
{
    QList<std::pair<QString, QString>> keys;
    for (int i = 0; i < Limit; ++i)
        keys.append({keyOf(i), m_paths.value(i)});
    IniFile(m_settingsPath).writeStrings(kSection, keys);
}
