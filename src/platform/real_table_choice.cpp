/*
 * Asks the user to pick one table name from a list.
 */
#include "platform/real_seams.h"
#include <QInputDialog>

std::optional<QString> RealTableChoicePrompt::choose(QWidget *parent, const QStringList &tableNames)
{
    bool ok = false;
    // The first name is preselected and typing is off, so an accepted answer comes from
    // tableNames.
    const QString name = QInputDialog::getItem(parent, QStringLiteral("Выбор таблицы"),
                                               QStringLiteral("В файле несколько таблиц. Выберите таблицу:"),
                                               tableNames, 0, false, &ok);
    if (!ok || name.isEmpty())
        return std::nullopt;
    return name;
}
