#pragma once
#include <QString>
#include <QStringList>

// The files last opened or saved, newest first, each path once and at most
// ten, kept in the settings file's section RECENT (keys File1 ... File10).
class RecentFiles {
public:
    static constexpr int Limit = 10;

    explicit RecentFiles(QString settingsPath);

    const QStringList &paths() const { return m_paths; }

    // The list as the settings file holds it now; a file that cannot be read
    // gives an empty list.
    void reload();
    // Puts the path on top of the list the settings file holds now (another
    // run of the program may have changed it) and writes the list back.
    // Throws Failure when the settings file cannot be written; the list in
    // memory is changed all the same.
    void add(const QString &path);
    // Empties the list; throws Failure as add does.
    void clear();

    // The list with the path on top, its older place dropped, cut to the limit.
    static QStringList withOnTop(const QStringList &paths, const QString &path);

private:
    void write() const;

    QString m_settingsPath;
    QStringList m_paths;
};
