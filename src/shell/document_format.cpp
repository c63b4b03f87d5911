/*
 * Builds the encoding and line-end submenus and the menu bar label, and keeps them in step with
 * the document. A choice goes into the document, and refresh() sets ticks and label from the
 * document's own values whenever it signals formatChanged, so the menus hold no state of their own
 * to go stale. No file is written here; a new encoding or line end takes effect at the next save.
 */
#include "shell/document_format.h"
#include "editor/memo.h"
#include "platform/message_boxes.h"
#include "shell/document_format_texts.h"
#include "shell/encoding_reopen.h"
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {
QString itemName(const char *prefix, TextEncoding encoding)
{
    // Drops the hyphens for the object name: "SaveIn" with UTF-8 gives "SaveInUTF8".
    QString name = DocumentFormatTexts::encodingName(encoding);
    name.remove(u'-');
    return QString::fromLatin1(prefix) + name;
}
} // namespace

DocumentFormat::DocumentFormat(QWidget *owner, Memo &memo, QMenu &menu, QMenuBar &menuBar, EncodingReopen &reopen)
    : QObject(owner), m_memo(memo), m_reopen(reopen)
{
    menu.addSeparator();
    buildEncodingMenu(menu);
    buildLineEndsMenu(menu);
    m_label = new QLabel(&menuBar);
    m_label->setObjectName(QStringLiteral("DocumentFormatLabel"));
    m_label->setToolTip(QStringLiteral("Кодировка и концы строк документа"));
    m_label->setFrameShape(QFrame::Panel);
    m_label->setFrameShadow(QFrame::Sunken);
    // Plain text keeps QLabel from guessing at markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setContentsMargins(4, 0, 4, 0);
    menuBar.setCornerWidget(m_label, Qt::TopRightCorner);
    connect(&m_memo.document(), &Document::formatChanged, this, &DocumentFormat::refresh);
    // The signal reports later changes only, so the first state is read by hand. Both submenus
    // must exist by now, as refresh() uses the line-end actions without a null check.
    refresh();
}

void DocumentFormat::buildEncodingMenu(QMenu &menu)
{
    QMenu *encodings = menu.addMenu(QStringLiteral("Кодировка"));
    encodings->setObjectName(QStringLiteral("EncodingMenu"));
    // The group is exclusive, so ticking one encoding unticks the previous one. The reopen items
    // stay outside it, being one-off commands without a tick.
    auto *group = new QActionGroup(this);
    for (TextEncoding encoding : DocumentFormatTexts::choosableEncodings()) {
        QAction *item = encodings->addAction(DocumentFormatTexts::saveInCaption(encoding));
        item->setObjectName(itemName("SaveIn", encoding));
        item->setCheckable(true);
        group->addAction(item);
        // The encoding is captured by value because the loop variable is gone when the item is
        // clicked.
        connectGuarded(item, &QAction::triggered, this, [this, encoding] { saveIn(encoding); });
        m_saveIn.insert(encoding, item);
    }
    encodings->addSeparator();
    for (TextEncoding encoding : DocumentFormatTexts::choosableEncodings()) {
        QAction *item = encodings->addAction(DocumentFormatTexts::reopenInCaption(encoding));
        item->setObjectName(itemName("ReopenIn", encoding));
        connectGuarded(item, &QAction::triggered, this, [this, encoding] { m_reopen.reopen(encoding); });
        m_reopenIn.insert(encoding, item);
    }
}

void DocumentFormat::buildLineEndsMenu(QMenu &menu)
{
    QMenu *lineEnds = menu.addMenu(QStringLiteral("Концы строк"));
    lineEnds->setObjectName(QStringLiteral("LineEndsMenu"));
    auto *group = new QActionGroup(this);
    for (LineEnds ends : {LineEnds::CrLf, LineEnds::Lf}) {
        QAction *item = lineEnds->addAction(DocumentFormatTexts::lineEndsName(ends));
        item->setObjectName(ends == LineEnds::Lf ? QStringLiteral("LineEndsLf") : QStringLiteral("LineEndsCrLf"));
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, ends] { useLineEnds(ends); });
        (ends == LineEnds::Lf ? m_lf : m_crLf) = item;
    }
}

// The file on disk no longer is what Save would write: the document counts as modified.
void DocumentFormat::saveIn(TextEncoding encoding)
{
    // Choosing the current encoding again must not mark the document modified. A document in UTF-8
    // with a mark counts as UTF-8 here, so choosing UTF-8 leaves its mark in place.
    if (DocumentFormatTexts::choiceOf(m_memo.document().encoding()) == encoding)
        return;
    m_memo.document().setEncoding(encoding);
    m_memo.document().setModifiedMark(true);
}

void DocumentFormat::useLineEnds(LineEnds ends)
{
    if (m_memo.document().lineEnds() == ends)
        return;
    m_memo.document().setLineEnds(ends);
    m_memo.document().setModifiedMark(true);
}

void DocumentFormat::refresh()
{
    // setChecked() does not emit triggered, so this cannot loop back into saveIn(). An encoding
    // without an item leaves the ticks as they were.
    if (QAction *item = m_saveIn.value(DocumentFormatTexts::choiceOf(m_memo.document().encoding())))
        item->setChecked(true);
    lineEndsItem(m_memo.document().lineEnds())->setChecked(true);
    m_label->setText(DocumentFormatTexts::statusText(m_memo.document().encoding(), m_memo.document().lineEnds()));
}
