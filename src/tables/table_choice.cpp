/*
 * Asks the user which of a file's tables to open, through a prompt that can be swapped: callers
 * fetch the current one, a modal list dialog until another is installed.
 */
#include "tables/table_choice.h"
#include <QInputDialog>

namespace {

class ListDialogPrompt : public TableChoicePrompt {
public:
    std::optional<QString> choose(QWidget *parent, const QStringList &tableNames) override
    {
        bool ok = false;
        const QString name = QInputDialog::getItem(parent, QStringLiteral("Выбор таблицы"),
                                                   QStringLiteral("В файле несколько таблиц. Выберите таблицу:"),
                                                   tableNames, 0, false, &ok);
        if (!ok || name.isEmpty())
            return std::nullopt;
        return name;
    }
};

ListDialogPrompt listDialog;
TableChoicePrompt *current = nullptr;

} // namespace

TableChoicePrompt &tableChoicePrompt()
{
    return current ? *current : listDialog;
}

TableChoicePrompt *installTableChoicePrompt(TableChoicePrompt *prompt)
{
    // The pointer is not owned, so a prompt must outlive its installation. Passing null brings the
    // dialog back.
    TableChoicePrompt *previous = current;
    current = prompt;
    return previous;
}
