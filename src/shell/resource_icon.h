#pragma once
#include <QFile>
#include <QIcon>
#include <QString>

// The program's picture :/icons/<name>.svg; an empty icon where there is none.
inline QIcon resourceIcon(const QString &name)
{
    const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}
