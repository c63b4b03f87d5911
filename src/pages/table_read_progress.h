#pragma once
#include <QtGlobal>
#include <memory>

class QWidget;

// What the table window shows while it reads a long table.
class TableReadProgress {
public:
    virtual ~TableReadProgress() = default;
    virtual void start() = 0;
    // Records read so far of how many (-1 when unknown); false when the user
    // asked to stop.
    virtual bool advance(qint64 done, qint64 expected) = 0;
    virtual void finish() = 0;
};

// A progress dialog with "Отмена" that appears when the read lasts more than
// half a second.
std::unique_ptr<TableReadProgress> makeTableReadProgressDialog(QWidget *parent);
