/*
 * Replaces the editor's selection with ready-made texts. The constructor fills the tag menu and
 * the colour box from their tables; a tag item then inserts its text by itself, while a choice of
 * colour only emits colourChosen, and the receiver has to call insertChosenColour. The memo, menu,
 * box and dialog are held by reference and must exist for as long as this object uses them.
 */
#include "shell/insertion.h"
#include "editor/colour_table.h"
#include "editor/memo.h"
#include "editor/tag_table.h"
#include "base/clock.h"
#include "base/date_time_texts.h"
#include "platform/file_dialog.h"
#include "platform/message_boxes.h"
#include "platform/seams.h"
#include "shell/wheel_needs_focus.h"
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {
// Draws the frame with 15, not 16, because the one-pixel pen adds a pixel to the width and height.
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

Insertion::Insertion(QWidget *owner, Memo &memo, QMenu &tagMenu, QComboBox &colourBox, FileDialog &openDialog)
    : QObject(owner), m_owner(owner), m_memo(memo), m_tagMenu(tagMenu), m_colourBox(colourBox),
      m_openDialog(openDialog)
{
    fillTagMenu();
    fillColourBox();
}

void Insertion::fillTagMenu()
{
    for (const TagRow &row : tagTable()) {
        QAction *item = m_tagMenu.addAction(QString::fromLatin1(row.caption));
        item->setObjectName(QString::fromLatin1(row.item));
        const QString text = QString::fromLatin1(row.text);
        connectGuarded(item, &QAction::triggered, this, [this, text] { m_memo.replaceSelection(text); });
    }
}

void Insertion::fillColourBox()
{
    m_colourBox.clear();
    m_colourBox.setIconSize(QSize(16, 16));
    for (const ColourRow &row : colourTable()) {
        const QColor colour(row.red, row.green, row.blue);
        // The colour goes in as the entry's data, which insertChosenColour reads back.
        m_colourBox.addItem(swatch(colour), QString::fromLatin1(row.name), colour);
    }
    m_colourBox.setCurrentIndex(0);
    // Emitted for every choice the user makes: a click in the list (also on
    // the entry already selected), each arrow-key step, the mouse wheel while
    // the box has the focus.
    connect(&m_colourBox, &QComboBox::activated, this, &Insertion::colourChosen);
    new WheelNeedsFocus(m_colourBox);
}

void Insertion::insertChosenColour()
{
    const QColor colour = m_colourBox.currentData().value<QColor>();
    // An empty box gives an invalid colour, and nothing is inserted.
    if (!colour.isValid())
        return;
    m_memo.replaceSelection(colourText(colour.red(), colour.green(), colour.blue()));
}

void Insertion::insertDate()
{
    m_memo.replaceSelection(DateTimeTexts::shortDate(seams().clock->now().date()));
}

void Insertion::insertTime()
{
    m_memo.replaceSelection(DateTimeTexts::longTime(seams().clock->now().time()));
}

void Insertion::insertFileName()
{
    // When the dialog gives false, the command ends with the selection untouched.
    if (!m_openDialog.execute(m_owner))
        return;
    m_memo.replaceSelection(QFileInfo(m_openDialog.fileName()).fileName());
}
