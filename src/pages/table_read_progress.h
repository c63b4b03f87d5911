#pragma once
#include <QtGlobal>
#include <memory>

class QWidget;

// What the table window shows while it reads a table and writes its page.
class TableReadProgress {
public:
    enum class Stage { Reading, Writing };

    virtual ~TableReadProgress() = default;
    virtual void start(Stage stage) = 0;
    // Work done so far of how much (-1 when unknown, as for a view whose end
    // nobody knows or while records are sorted); false when the user asked
    // to stop. Asked several times a second while the work goes on.
    virtual bool advance(qint64 done, qint64 expected) = 0;
    virtual void finish() = 0;
};

// A small window over the parent with a bar and "Отмена" that appears once the
// work has lasted half a second, whatever the reader and whether its total is
// known or not (the bar then shows that work goes on). While it shows, each
// advance lets the program's events through, so that "Отмена" answers at once
// although the work runs on the window's own thread.
std::unique_ptr<TableReadProgress> makeTableReadProgressDialog(QWidget *parent);
