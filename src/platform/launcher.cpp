/*
 * Passes each call on unchanged to the launcher in the seams.
 */
#include "platform/launcher.h"
#include "platform/seams.h"

void ShellOpen(QWidget *owner, const QString &target, ShowMode show)
{
    seams().launcher->open(owner, target, show);
}
