// The list of kept texts that "Восстановить несохранённое…" shows.
#pragma once
#include "recovery/recovery_store.h"
#include <QDialog>
#include <optional>

class QTreeWidget;

class RecoveryListDialog : public QDialog {
    Q_OBJECT
public:
    RecoveryListDialog(const QList<RecoveryStore::Entry> &entries, QWidget *owner);
    // The chosen entry's path; nothing when cancelled.
    std::optional<QString> chosenPath() const;

    // Shows the list modally.
    static std::optional<QString> choose(QWidget *owner, const QList<RecoveryStore::Entry> &entries);

private:
    QTreeWidget *m_list;
};
