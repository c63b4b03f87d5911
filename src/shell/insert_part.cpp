// Tag, colour, date, time and file-name insertion; find and replace.
#include "editor/colour_table.h"
#include "editor/memo.h"
#include "editor/search_dialogs.h"
#include "editor/search_requests.h"
#include "editor/tag_table.h"
#include "platform/clock.h"
#include "platform/date_time_texts.h"
#include "platform/message_boxes.h"
#include "platform/seams.h"
#include "shell/main_window.h"
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

// Keeps the dialogs' pointers between clicks. The dialogs are made with the window as their
// parent, so deleting this struct does not delete them.
struct InsertPart {
    FindDialog *findDialog = nullptr;       // made at the first Find, kept for the run
    ReplaceDialog *replaceDialog = nullptr; // made at the first Replace, kept for the run
};

namespace {
// The black frame keeps a pale colour visible on a pale list. A one-pixel pen draws a rectangle
// one pixel wider and higher than the size given, so 15 frames the whole 16-pixel square.
QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}
} // namespace

// Needs PopupMenu1, ColorBox1 and Memo1 to exist, and must run before the find and replace
// commands, which use m_insertPart without testing it.
void TForm1::setUpInsertPart()
{
    m_insertPart = new InsertPart;

    for (const TagRow &row : tagTable()) {
        QAction *item = PopupMenu1->addAction(QString::fromLatin1(row.caption));
        item->setObjectName(QString::fromLatin1(row.item));
        // Copied into the handler, so each menu item keeps its own row's text after the loop has
        // ended.
        const QString text = QString::fromLatin1(row.text);
        connect(item, &QAction::triggered, this, [this, text] { runGuarded([this, text] { Memo1->replaceSelection(text); }); });
    }

    ColorBox1->clear();
    ColorBox1->setIconSize(QSize(16, 16));
    for (const ColourRow &row : colourTable()) {
        const QColor colour(row.red, row.green, row.blue);
        // The colour itself is stored as the entry's data; ColorBox1Select reads it from there,
        // not from the name.
        ColorBox1->addItem(swatch(colour), QString::fromLatin1(row.name), colour);
    }
    ColorBox1->setCurrentIndex(0);
    // Emitted for every choice the user makes: a click in the list (also on
    // the entry already selected), each arrow-key step, the mouse wheel.
    connect(ColorBox1, &QComboBox::activated, this, [this] { runGuarded([this] { ColorBox1Select(); }); });
}

void TForm1::tearDownInsertPart()
{
    delete m_insertPart;
    // With the pointer cleared, a second call deletes null, which does nothing.
    m_insertPart = nullptr;
}

void TForm1::ColorBox1Select()
{
    const QColor colour = ColorBox1->currentData().value<QColor>();
    // With no current entry the data is empty and converts to an invalid colour, so the selection
    // is left alone.
    if (!colour.isValid())
        return;
    Memo1->replaceSelection(colourText(colour.red(), colour.green(), colour.blue()));
}

void TForm1::SpeedButton18Click()
{
    // Made and connected once; later clicks only present the dialog, so one request runs one
    // search.
    if (!m_insertPart->findDialog) {
        m_insertPart->findDialog = new FindDialog(this);
        FindDialog *dialog = m_insertPart->findDialog;
        connect(dialog, &FindDialog::findRequested, this, [this, dialog](const QString &text) {
            runGuarded([this, dialog, text] { SearchRequests::find(*Memo1, text, dialog); });
        });
    }
    m_insertPart->findDialog->present();
}

void TForm1::SpeedButton19Click()
{
    if (!m_insertPart->replaceDialog) {
        m_insertPart->replaceDialog = new ReplaceDialog(this);
        // The replace request goes to replaceAll, and the texts come with the signal.
        connect(m_insertPart->replaceDialog, &ReplaceDialog::replaceRequested, this,
                [this](const QString &text, const QString &replacement) {
                    runGuarded([this, text, replacement] { SearchRequests::replaceAll(*Memo1, text, replacement); });
                });
    }
    m_insertPart->replaceDialog->present();
}

void TForm1::SpeedButton20Click()
{
    // The date is asked of the clock held by seams(), so whichever clock is set there decides the
    // text.
    Memo1->replaceSelection(DateTimeTexts::shortDate(seams().clock->now().date()));
}

void TForm1::SpeedButton21Click()
{
    Memo1->replaceSelection(DateTimeTexts::longTime(seams().clock->now().time()));
}

void TForm1::SpeedButton26Click()
{
    if (!OpenDialog1.execute(this))
        return;
    // Inserts the name without its folders: "C:/pages/index.html" gives "index.html". The file is
    // not read.
    Memo1->replaceSelection(QFileInfo(OpenDialog1.fileName()).fileName());
}
