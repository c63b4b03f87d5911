/*
 * Picks the help text by testing at each call whether the user's file exists.
 */
#include "info/help_source.h"
#include <QFileInfo>

namespace HelpSource {

QString userFile()
{
    return QStringLiteral("Helper.txt");
}

QString shippedFile()
{
    return QStringLiteral(":/help/help.rtf");
}

QString chosenFile()
{
    return QFileInfo::exists(userFile()) ? userFile() : shippedFile();
}

} // namespace HelpSource
