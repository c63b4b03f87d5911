/*
 * Lists the recoverable texts and returns the path of the one the user picks. The constructor
 * stores each entry's path in its row, and chosenPath() reads it back from the current row.
 * choose() runs the whole exchange modally; the copies themselves are not opened here.
 */
#include "recovery/recovery_list_dialog.h"
#include "recovery/recovery_list_texts.h"
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

RecoveryListDialog::RecoveryListDialog(const QList<RecoveryStore::Entry> &entries, QWidget *owner)
    : QDialog(owner), m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("RecoveryListDialog"));
    setWindowTitle(QStringLiteral("Восстановить несохранённое"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Выбранный текст откроется как новый несохранённый документ."), this));

    m_list->setObjectName(QStringLiteral("RecoveryList"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels(RecoveryListTexts::columnTitles());
    for (const RecoveryStore::Entry &entry : entries) {
        auto *item = new QTreeWidgetItem(m_list, RecoveryListTexts::row(entry));
        // Kept under UserRole, the path is not displayed; chosenPath() must read the same column
        // and role.
        item->setData(0, Qt::UserRole, entry.path);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_list->header()->setStretchLastSection(true);
    // Widths are measured from the contents, so this has to follow the filling of the rows.
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    // Preselects the first row, so the default button has something to open at once. With no
    // entries the item is null, no row is current, and chosenPath() returns nothing.
    m_list->setCurrentItem(m_list->topLevelItem(0));
    layout->addWidget(m_list);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Открыть"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a row, such as with Enter, accepts the dialog just as its default button does.
    connect(m_list, &QTreeWidget::itemActivated, this, &QDialog::accept);
    resize(640, 360);
}

std::optional<QString> RecoveryListDialog::chosenPath() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    if (!item)
        return std::nullopt;
    return item->data(0, Qt::UserRole).toString();
}

// An empty result means either that the user cancelled or that no row was current on accepting.
std::optional<QString> RecoveryListDialog::choose(QWidget *owner, const QList<RecoveryStore::Entry> &entries)
{
    RecoveryListDialog dialog(entries, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenPath();
}
