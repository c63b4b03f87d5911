/*
 * A Scintilla editor widget that holds the text for its Document, which keeps the undo steps and
 * the encoding. Scintilla announces a change before making it; onModified keeps it as the one
 * pending change, and settleChange reports it once it is made, so editing code here settles before
 * it closes an undo step. Whole texts are built apart from the view, swapped in by showStored and
 * handed back as objects holding a reference. Positions are UTF-8 byte offsets, except in
 * selStart, selLength and their setters, which count UTF-16 units.
 */
#include "editor/memo.h"
#include "editor/document_loader.h"
#include "editor/html_styles.h"
#include "editor/line_jumps.h"
#include "editor/memo_accessible.h"
#include "base/failure.h"
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFocusEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <cstring>

namespace {
int keyDefinition(int key, int modifiers)
{
    // Scintilla's key definition has the key in the low 16 bits and the modifiers above them:
    // Ctrl+Z is 90 + (2 << 16) = 131162.
    return key + (modifiers << 16);
}
} // namespace

Memo::Memo(QWidget *parent) : QsciScintilla(parent)
{
    MemoAccessible::install();
    setObjectName(QStringLiteral("Memo1"));
    setUtf8(true);
    setEolMode(QsciScintilla::EolWindows);
    setWrapMode(QsciScintilla::WrapNone);
    // Text from other programs comes with their line ends (LF on Linux): the
    // document's line break is CR LF. Insert file alone keeps lone CR and LF.
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1UL);
    // Scintilla records no undo of its own, since the Document keeps the steps. The setting
    // belongs to the Scintilla document, so applyDocumentSettings repeats it for each one
    // installed.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    // A jump far into a long highlighted page shows at once; the text before
    // it is styled in the background, a piece at a time.
    SendScintilla(SCI_SETIDLESTYLING, static_cast<unsigned long>(SC_IDLESTYLING_TOVISIBLE));
    // Width tracking only widens the scrolling range, so it starts from 1 pixel; from Scintilla's
    // larger default, short lines would scroll into empty space.
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    // All margins start closed. Line numbers (0), bookmarks (1) and folds (2) open theirs when
    // wanted.
    for (int margin = 0; margin < 5; ++margin)
        setMarginWidth(margin, 0);
    setMarginLineNumbers(0, false);

    // The editor's own shortcuts for changing the text are replaced by the
    // commands below, which keep the single level of undo.
    const int ctrl = SCMOD_CTRL, shift = SCMOD_SHIFT, alt = SCMOD_ALT;
    const int cleared[][2] = {
        {'Z', ctrl}, {'Y', ctrl}, {'X', ctrl}, {'C', ctrl}, {'V', ctrl}, {'L', ctrl}, {'T', ctrl},
        {'D', ctrl}, {'U', ctrl}, {'L', ctrl | shift}, {'T', ctrl | shift}, {'U', ctrl | shift},
        {'Z', ctrl | shift}, {SCK_DELETE, 0}, {SCK_DELETE, shift}, {SCK_DELETE, ctrl | shift},
        {SCK_INSERT, shift}, {SCK_INSERT, ctrl}, {SCK_BACK, alt}, {SCK_BACK, alt | shift},
        {SCK_BACK, ctrl | shift}, {SCK_INSERT, 0},
    };
    // A cleared key no longer runs a Scintilla command; keyPressEvent catches the wanted ones
    // before Scintilla sees them.
    for (const auto &key : cleared)
        SendScintilla(SCI_CLEARCMDKEY, static_cast<unsigned long>(keyDefinition(key[0], key[1])));

    // Changes are taken as the component announces them, before it makes
    // them: with its reports of changes made, the component's own
    // accessibility code counts the characters before every change.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE));
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                onModified(position, type, length);
            });
    // Without highlighting no lexer styles the text, and the component asks
    // its owner to: the text counts as styled as far as asked, or the
    // component asks again at every idle moment, for ever.
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, [this](int position) {
        if (!m_highlighting)
            SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(position), 0L);
    });
    // By this notice the announced change has been made. It is settled first, so that the
    // colouring below is asked for with the new version number.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        settleChange();
        if (m_highlighting && (updated & (SC_UPDATE_CONTENT | SC_UPDATE_V_SCROLL)))
            m_css.colourShownPart(m_shownVersion);
        // The index is worked out only when an assistive program is listening.
        if ((updated & SC_UPDATE_SELECTION) && QAccessible::isActive()) {
            QAccessibleTextCursorEvent moved(this, static_cast<int>(indexOfPosition(SendScintilla(SCI_GETCURRENTPOS))));
            QAccessible::updateAccessibility(&moved);
        }
    });

    // Scintilla keeps this index only on request, and indexOfPosition and positionOfIndex depend
    // on it.
    SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, static_cast<unsigned long>(SC_LINECHARACTERINDEX_UTF16));
    // Zooming with the keys or the wheel widens the line numbers with the digits.
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] { m_lineNumbers.lookChanged(); });
    LineJumps::prepareBookmarks(*this);

    m_document = new Document(*this, this);

    m_font = QFont(QStringLiteral("MS Sans Serif"), 8);
    m_fontColour = palette().color(QPalette::WindowText);
    m_background = palette().color(QPalette::Base);
    // This ends in applyLook, so the two colours set above take effect here too and must be set
    // before it.
    setEditorFont(m_font);
}

Memo::~Memo()
{
    // The document's stored texts are released through this editor.
    delete m_document;
}

namespace {
// A document of the editing component, holding one reference.
class ScintillaText final : public TextBuffer::Stored {
public:
    // Takes over a reference the caller already holds; it does not add one.
    ScintillaText(const QsciScintillaBase &editor, void *document) : m_editor(editor), m_document(document) {}
    ~ScintillaText() override
    {
        // The release is a message to the editor, which therefore has to outlive this object.
        if (m_document)
            m_editor.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, reinterpret_cast<long>(m_document));
    }
    // Hands the reference to the caller, who must release it. The destructor then finds null and
    // does nothing.
    void *take() { return std::exchange(m_document, nullptr); }

private:
    const QsciScintillaBase &m_editor;
    void *m_document;
};

class ScintillaTextBuilder final : public TextBuffer::Builder {
public:
    ScintillaTextBuilder(const QsciScintillaBase &editor, qint64 size, bool styles)
        : m_editor(editor), m_loader(editor, size, styles) {}
    void add(QByteArrayView bytes) override { m_loader.add(bytes); }
    std::unique_ptr<TextBuffer::Stored> finish() override
    {
        // The loader's finished document comes with one reference, which passes to the stored
        // text.
        return std::make_unique<ScintillaText>(m_editor, m_loader.finish());
    }

private:
    const QsciScintillaBase &m_editor;
    DocumentLoader m_loader;
};
} // namespace

// Notes a change that Scintilla is about to make. Text to be deleted can be read only now, so it
// is handed on at once and copied if accessibility needs it later; inserted text can be read only
// afterwards, in settleChange.
void Memo::onModified(int position, int type, int length)
{
    settleChange(); // the change announced before is made by now
    if (type & SC_MOD_BEFOREDELETE) {
        const char *range = reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(position), static_cast<long>(length)));
        // The view points into the editor's buffer and holds only until the deletion is made.
        if (m_changes)
            m_changes->aboutToRemove(position, QByteArrayView(range, length));
        m_pending = {SC_MOD_DELETETEXT, position, length, {}};
        if (QAccessible::isActive())
            m_pending.removedText = QString::fromUtf8(range, length);
    } else if (type & SC_MOD_BEFOREINSERT) {
        m_pending = {SC_MOD_INSERTTEXT, position, length, {}};
    } else {
        return;
    }
    // For a change that no caller settles, a queued call does so once control is back in the event
    // loop. The flag keeps a burst of changes to one queued call.
    if (!m_settleQueued) {
        m_settleQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            m_settleQueued = false;
            settleChange();
        }, Qt::QueuedConnection);
    }
}

void Memo::settleChange()
{
    // The pending change is taken out before anyone is told of it. A listener that leads back here
    // then finds nothing pending, and the change is not reported twice.
    const PendingChange change = std::exchange(m_pending, {});
    if (!change.type)
        return;
    ++m_shownVersion;
    m_lineNumbers.lineCountChanged();
    const char *inserted = nullptr;
    if (change.type == SC_MOD_INSERTTEXT) {
        inserted = reinterpret_cast<const char *>(SendScintilla(
            SCI_GETRANGEPOINTER, static_cast<unsigned long>(change.position), static_cast<long>(change.length)));
        if (m_changes)
            m_changes->inserted(change.position, QByteArrayView(inserted, change.length));
    } else if (m_changes) {
        m_changes->removed();
    }
    if (QAccessible::isActive()) {
        // The index is taken after the change, but neither an insertion nor a deletion alters the
        // text before its position, so it is the same as before.
        const int at = static_cast<int>(indexOfPosition(change.position));
        if (inserted) {
            QAccessibleTextInsertEvent event(this, at, QString::fromUtf8(inserted, change.length));
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextRemoveEvent event(this, at, change.removedText);
            QAccessible::updateAccessibility(&event);
        }
    }
    // For a removal the text pointer is null. For an insertion it points into the editor's buffer,
    // so a receiver that wants the text later has to copy it.
    emit shownTextChanged(static_cast<int>(change.position), change.type, inserted, static_cast<int>(change.length));
}

QByteArrayView Memo::bytes() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    // This message makes the text contiguous by moving the buffer's gap, which may shift much of a
    // long text. The view is good only until the next change; copyInto reads the text without that
    // move.
    const char *data = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(data, length);
}

qint64 Memo::byteCount() const
{
    return SendScintilla(SCI_GETLENGTH);
}

// Gathers the text across the editor's gap only where the range spans it.
QByteArrayView Memo::utf8Range(qint64 from, qint64 to) const
{
    if (to <= from)
        return {};
    const char *data = reinterpret_cast<const char *>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(to - from)));
    return QByteArrayView(data, to - from);
}

void Memo::copyInto(QByteArray &out) const
{
    // The two parts either side of the buffer's gap, each read where it lies.
    const long length = SendScintilla(SCI_GETLENGTH);
    const long gap = SendScintilla(SCI_GETGAPPOSITION);
    const auto part = [this](long start, long size) {
        return reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), size));
    };
    out.resize(length);
    // With 10 bytes and the gap at 4, 4 bytes go to offset 0 and 6 to offset 4. A gap at either
    // end leaves one part empty, and that part is skipped.
    if (gap > 0)
        std::memcpy(out.data(), part(0, gap), size_t(gap));
    if (length > gap)
        std::memcpy(out.data() + gap, part(gap, length - gap), size_t(length - gap));
}

void Memo::replace(qint64 start, qint64 end, QByteArrayView bytes)
{
    if (bytes.isEmpty()) {
        // Nothing to remove and nothing to insert makes no change at all.
        if (end > start)
            SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(start), static_cast<long>(end - start));
        settleChange();
        return;
    }
    // The target range leaves the selection out of it. Replacing a range that is not empty arrives
    // as a deletion and then an insertion: onModified settles the first when the second is
    // announced, and the call at the end settles the second.
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), static_cast<long>(end));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.data());
    settleChange();
}

qint64 Memo::selectionStart() const
{
    return SendScintilla(SCI_GETSELECTIONSTART);
}

qint64 Memo::selectionEnd() const
{
    return SendScintilla(SCI_GETSELECTIONEND);
}

void Memo::select(qint64 anchor, qint64 caret)
{
    if (anchor == caret)
        SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(caret));
    else
        SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), static_cast<long>(caret));
}

qint64 Memo::caret() const
{
    return SendScintilla(SCI_GETCURRENTPOS);
}

std::unique_ptr<TextBuffer::Builder> Memo::build(qint64 size)
{
    // The document gets room for styles only if highlighting is on now; showStored deals with a
    // switch made in between.
    return std::make_unique<ScintillaTextBuilder>(*this, size, m_highlighting);
}

std::unique_ptr<TextBuffer::Stored> Memo::showStored(std::unique_ptr<Stored> text)
{
    settleChange(); // a change of the text shown until now belongs to it
    void *shown = reinterpret_cast<void *>(SendScintilla(SCI_GETDOCPOINTER));
    // Installing another document drops the view's reference to this one. The added reference
    // keeps it alive and belongs to the object returned.
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, reinterpret_cast<long>(shown));
    auto previous = std::make_unique<ScintillaText>(*this, shown);
    // The cast is unchecked: the text must come from build or from an earlier showStored. Its
    // reference is used up by installDocument, which leaves the object empty.
    installDocument(static_cast<ScintillaText &>(*text).take());
    // A text stored earlier may have been built before highlighting was switched.
    const bool hasStyles = !(SendScintilla(SCI_GETDOCUMENTOPTIONS) & SC_DOCUMENTOPTION_STYLES_NONE);
    if (m_highlighting) {
        giveDocumentStyles();
    } else if (hasStyles) {
        // A lexer stays with its document, so a text last shown with highlighting on still carries
        // one.
        HtmlStyles::detachLexer(*this);
        m_css.clearAll();
    }
    return previous;
}

// Through the document's index of the UTF-16 index of each line start: a
// count from the start of the text would cost a pass over it at every call.
qint64 Memo::indexOfPosition(qint64 bytePosition) const
{
    // Positions outside the text are brought to its nearest end.
    const long position = static_cast<long>(std::clamp<qint64>(bytePosition, 0, SendScintilla(SCI_GETLENGTH)));
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), static_cast<long>(SC_LINECHARACTERINDEX_UTF16))
        + SendScintilla(SCI_COUNTCODEUNITS, static_cast<unsigned long>(lineStart), position);
}

qint64 Memo::positionOfIndex(qint64 index) const
{
    // Index 0 is answered here, so a 0 from Scintilla further down can only mean a place past the
    // end.
    if (index <= 0)
        return 0;
    const long line = SendScintilla(SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(index),
                                    static_cast<long>(SC_LINECHARACTERINDEX_UTF16));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineIndex = SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                                         static_cast<long>(SC_LINECHARACTERINDEX_UTF16));
    const long position = SendScintilla(SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(lineStart),
                                        static_cast<long>(index - lineIndex));
    // Past the end the component answers 0.
    return position > 0 ? position : SendScintilla(SCI_GETLENGTH);
}

int Memo::lineCountForBox() const
{
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    // An empty last line is not counted. "a", CR LF, "b", CR LF has three lines for Scintilla and
    // 2 here; an empty text has 0.
    const long lastStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(lines - 1));
    const bool lastEmpty = lastStart == SendScintilla(SCI_GETLENGTH);
    return static_cast<int>(lastEmpty ? lines - 1 : lines);
}

qint64 Memo::selStart() const
{
    return indexOfPosition(SendScintilla(SCI_GETSELECTIONSTART));
}

qint64 Memo::selLength() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    // The two ends are converted and then subtracted, as the bytes between them may outnumber the
    // UTF-16 units.
    return indexOfPosition(end) - indexOfPosition(start);
}

void Memo::setSelStart(qint64 start)
{
    const qint64 position = positionOfIndex(start);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(position), static_cast<long>(position));
}

void Memo::setSelLength(qint64 length)
{
    const long anchor = SendScintilla(SCI_GETSELECTIONSTART);
    // A negative length counts as 0, and a length past the end of the text stops there. The start
    // of the selection stays where it is.
    const qint64 end = positionOfIndex(indexOfPosition(anchor) + std::max<qint64>(0, length));
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), static_cast<long>(end));
}

QString Memo::selectedDocumentText() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    return QString::fromUtf8(utf8Range(start, end));
}

QRect Memo::selectionOnScreen() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    const int x1 = static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, start));
    const int y1 = static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, start));
    const int x2 = static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, end));
    const int y2 = static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, end));
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    const int height = static_cast<int>(SendScintilla(SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    // On one line the area runs between the two ends. Over several lines it takes the full width,
    // since lines between may reach further than both ends. Both corners belong to a QRect, hence
    // the - 1: a last line at y 40 and 16 high ends at row 55.
    QRect area = y1 == y2 ? QRect(QPoint(std::min(x1, x2), y1), QPoint(std::max(x1, x2) + 1, y2 + height - 1))
                          : QRect(QPoint(0, y1), QPoint(viewport()->width() - 1, y2 + height - 1));
    // Parts scrolled out of view are cut off; a selection wholly out of view gives an empty
    // rectangle.
    area = area.intersected(viewport()->rect());
    return QRect(viewport()->mapToGlobal(area.topLeft()), area.size());
}

// What belongs to the document rather than to the view, for a new document.
void Memo::applyDocumentSettings()
{
    setUtf8(true);
    setEolMode(QsciScintilla::EolWindows);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, static_cast<unsigned long>(SC_LINECHARACTERINDEX_UTF16));
    // Another document counts as a new version of the shown text, just as an edit does in
    // settleChange.
    ++m_shownVersion;
    if (m_highlighting) {
        HtmlStyles::attachLexer(*this);
        applyFoldProperties();
    }
    m_lineNumbers.lineCountChanged();
    LineJumps::showBookmarkMargin(*this);
}

void Memo::installDocument(void *document)
{
    // The first document stays referenced: the editor's own document object releases it.
    if (!m_firstDocumentKept) {
        SendScintilla(SCI_ADDREFDOCUMENT, 0UL, SendScintilla(SCI_GETDOCPOINTER));
        m_firstDocumentKept = true;
    }
    // Uses up the caller's reference: the view adds its own first, and then the one handed in is
    // released. The other order could free the document before it is shown. The document shown
    // until now loses the view's reference, so a caller who wants to keep it must add one
    // beforehand.
    SendScintilla(SCI_SETDOCPOINTER, 0UL, reinterpret_cast<long>(document));
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, reinterpret_cast<long>(document));
    applyDocumentSettings();
}

// A document built without highlighting has no room for styles: the same
// text moves into one that has, with the selection and the view kept.
void Memo::giveDocumentStyles()
{
    if (!(SendScintilla(SCI_GETDOCUMENTOPTIONS) & SC_DOCUMENTOPTION_STYLES_NONE))
        return;
    // Read before the swap, because a newly installed document starts with the caret and the view
    // at its beginning.
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long firstLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long xOffset = SendScintilla(SCI_GETXOFFSET);
    try {
        const QByteArrayView text = bytes();
        DocumentLoader loader(*this, text.size(), true);
        // The text is a view into the old document, which installing the new one may free, so it
        // has to be in the loader first.
        loader.add(text);
        installDocument(loader.finish());
    } catch (const Failure &) {
        return; // the text stays as it is, unstyled
    }
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(firstLine));
    SendScintilla(SCI_SETXOFFSET, static_cast<unsigned long>(xOffset));
}

void Memo::setHtmlHighlighting(bool on)
{
    if (m_highlighting == on)
        return;
    // Set before the calls below, since applyDocumentSettings and applyLook read it.
    m_highlighting = on;
    if (on) {
        giveDocumentStyles();
        // giveDocumentStyles attaches the lexer only when it moves the text. A document that had
        // room for styles already gets it here.
        HtmlStyles::attachLexer(*this);
        applyFoldProperties();
    } else {
        HtmlStyles::detachLexer(*this);
        m_css.clearAll();
    }
    applyLook();
    // The version goes up although the text is the same, because its styles have just been set
    // anew.
    if (on)
        m_css.colourShownPart(++m_shownVersion);
}

void Memo::setLineNumbers(bool shown)
{
    m_lineNumbers.setShown(shown);
}

void Memo::setFoldingShown(bool on)
{
    if (m_folding == on)
        return;
    m_folding = on;
    // Closed folds are opened before their margin goes; otherwise their lines would stay hidden
    // with no mark to click.
    if (!on)
        SendScintilla(SCI_FOLDALL, static_cast<unsigned long>(SC_FOLDACTION_EXPAND));
    // Margin 2 is used, as 0 holds the line numbers and 1 the bookmarks.
    setFolding(on ? BoxedTreeFoldStyle : NoFoldStyle, 2);
    if (m_highlighting)
        applyFoldProperties();
}

// The lexer works out the folds only while they are shown: they cost a little
// at every styling.
void Memo::applyFoldProperties()
{
    SendScintilla(SCI_SETPROPERTY, "fold", m_folding ? "1" : "0");
    SendScintilla(SCI_SETPROPERTY, "fold.html", m_folding ? "1" : "0");
    // Blank lines after a fold stay out of it and remain visible when it is closed.
    SendScintilla(SCI_SETPROPERTY, "fold.compact", "0");
}

void Memo::copySelection()
{
    if (SendScintilla(SCI_GETSELECTIONEMPTY))
        return;
    SendScintilla(SCI_COPY);
}

void Memo::cutSelection()
{
    if (SendScintilla(SCI_GETSELECTIONEMPTY))
        return;
    // Closing the undo step before and after makes the cut a step of its own. The change is
    // settled in between, so that it is reported before the second closing.
    m_document->closeUndoStep();
    SendScintilla(SCI_CUT);
    settleChange();
    m_document->closeUndoStep();
}

namespace {
QString withCrLfLineEnds(QString text)
{
    // The order matters. CR LF goes to LF first, or its CR would become a second line break; and
    // all breaks are LF before the last replacement, or an existing CR LF would end up as CR CR
    // LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}
} // namespace

void Memo::pasteClipboard()
{
    const QString clip = QApplication::clipboard()->text();
    // An empty clipboard, or one without text, leaves the selection in place instead of deleting
    // it.
    if (!clip.isEmpty())
        m_document->replaceSelection(withCrLfLineEnds(clip).toUtf8());
}

void Memo::deleteSelection()
{
    m_document->deleteSelection();
}

void Memo::selectWholeText()
{
    SendScintilla(SCI_SETSEL, 0UL, SendScintilla(SCI_GETLENGTH));
}

void Memo::setHideSelection(bool hide)
{
    m_hideSelection = hide;
    applySelectionColours();
}

void Memo::applySelectionColours()
{
    // The selection is hidden only while that is asked for and the focus is elsewhere, so both
    // focus handlers come here as well as the setter.
    SendScintilla(SCI_HIDESELECTION, (m_hideSelection && !hasFocus()) ? 1UL : 0UL);
}

void Memo::setEditorFont(const QFont &font)
{
    m_font = font;
    QWidget::setFont(font);
    applyLook();
}

void Memo::setFontColour(const QColor &colour)
{
    m_fontColour = colour;
    applyLook();
}

void Memo::setBackgroundColour(const QColor &colour)
{
    m_background = colour;
    applyLook();
}

// The font and the colours go to every style, the highlighting's colours over them.
void Memo::applyLook()
{
    HtmlStyles::apply(*this, {m_font, m_fontColour, m_background, m_highlighting});
    m_css.setPalette(HighlightPalette::forBackground(m_background));
    // Comes after the styles are set, since the margin is measured in the line number style.
    m_lineNumbers.lookChanged();
}

QString Memo::convertTyped(const QString &text) const
{
    // Only single-byte encodings are checked; for the others the typed text passes unchanged.
    if (!isSingleByte(m_document->encoding()))
        return text;
    QString converted = text;
    for (qsizetype i = 0; i < converted.size(); ++i) {
        const QChar c = converted[i];
        if (c.isSurrogate()) {
            // A surrogate pair is one character and becomes one '?', as does a lone surrogate. The
            // text may shrink by this, which is why the loop reads its size afresh each time.
            const bool pair = c.isHighSurrogate() && i + 1 < converted.size() && converted[i + 1].isLowSurrogate();
            converted.replace(i, pair ? 2 : 1, u'?');
        } else if (!encodingHolds(m_document->encoding(), c.unicode())) {
            converted[i] = u'?';
        }
    }
    return converted;
}

bool Memo::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Shift is left out of this test, so Shift+Tab also arrives here and moves the focus back.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // Tab accepts the entry chosen in an open completion list.
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !isListActive()) {
            // The editing component's own focusNextPrevChild keeps the focus
            // to type tabs; the window's focus chain is QWidget's.
            QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            // The key counts as handled even if the focus found nowhere to go, so no tab is typed.
            return true;
        }
    }
    return QsciScintilla::event(event);
}

void Memo::keyPressEvent(QKeyEvent *event)
{
    // The keypad modifier is dropped, so Insert and Delete on the keypad match the shortcuts too.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int key = event->key();
    // The commands below return at once, without closing the step here and without emitting
    // keyHandled. Other Ctrl keys go on to Scintilla.
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C: case Qt::Key_Insert: copySelection(); return;
        case Qt::Key_X: cutSelection(); return;
        case Qt::Key_V: pasteClipboard(); return;
        case Qt::Key_Z: undoLast(); return;
        case Qt::Key_Y: m_document->redo(); return;
        case Qt::Key_A: selectWholeText(); return;
        default: break;
        }
    }
    if (mods == Qt::ShiftModifier && key == Qt::Key_Delete) { cutSelection(); return; }
    if (mods == Qt::ShiftModifier && key == Qt::Key_Insert) { pasteClipboard(); return; }
    if (mods == Qt::NoModifier && key == Qt::Key_Delete) { deleteSelection(); return; }

    const QString text = event->text();
    // Enter and Tab carry control characters as their text, which are not printable, so they do
    // not count as typing.
    const bool typing = !text.isEmpty() && text.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    const bool backspace = key == Qt::Key_Backspace && mods == Qt::NoModifier;
    // Keys that move in, accept or close an open completion list: what they
    // accept belongs to the typing around it.
    const bool listKey = isListActive() && mods == Qt::NoModifier
        && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown
            || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Return || key == Qt::Key_Enter
            || key == Qt::Key_Tab || key == Qt::Key_Escape);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    // A run of typing goes on only if the document accepts the caret's place, nothing is selected
    // and the key is of the right kind. Otherwise the step is closed before the key can change the
    // text.
    const bool continuesRun = m_document->typingContinuesAt(caret) && SendScintilla(SCI_GETSELECTIONEMPTY)
        && (typing || backspace || listKey);
    if (!continuesRun)
        m_document->closeUndoStep();

    if (typing) {
        const QString converted = convertTyped(text);
        if (converted != text) {
            // The text of an event cannot be altered, so a copy with the converted text takes its
            // place. Typing leaves the undo step open, so this path has none to close.
            QKeyEvent replacement(event->type(), key, event->modifiers(), converted, event->isAutoRepeat(), event->count());
            QsciScintilla::keyPressEvent(&replacement);
            settleChange();
            emit keyHandled();
            return;
        }
    }
    QsciScintilla::keyPressEvent(event);
    settleChange();
    // Typing, Backspace and list keys leave the step open for the next key. Others, such as Enter
    // and the arrows, close it after their change has been settled.
    if (!typing && !backspace && !listKey)
        m_document->closeUndoStep();
    emit keyHandled();
}

void Memo::inputMethodEvent(QInputMethodEvent *event)
{
    // Ends the run of typed keys, so that text from an input method becomes a step of its own.
    m_document->closeUndoStep();
    if (!event->commitString().isEmpty()) {
        const QString converted = convertTyped(event->commitString());
        if (converted != event->commitString()) {
            // The copy keeps the composition text and the range to be replaced, and only the
            // committed text differs.
            QInputMethodEvent replacement(event->preeditString(), event->attributes());
            replacement.setCommitString(converted, event->replacementStart(), event->replacementLength());
            QsciScintilla::inputMethodEvent(&replacement);
            settleChange();
            m_document->closeUndoStep();
            return;
        }
    }
    QsciScintilla::inputMethodEvent(event);
    settleChange();
    m_document->closeUndoStep();
}

void Memo::focusInEvent(QFocusEvent *event)
{
    QsciScintilla::focusInEvent(event);
    applySelectionColours();
}

void Memo::focusOutEvent(QFocusEvent *event)
{
    QsciScintilla::focusOutEvent(event);
    applySelectionColours();
}

void Memo::mousePressEvent(QMouseEvent *event)
{
    // A click may move the caret, so what is typed after it belongs to a new undo step.
    m_document->closeUndoStep();
    QsciScintilla::mousePressEvent(event);
    settleChange();
}

void Memo::contextMenuEvent(QContextMenuEvent *event)
{
    // A menu set for the editor takes the place of the component's own. popup returns at once,
    // without waiting for a choice.
    if (m_contextMenu) {
        m_contextMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    QsciScintilla::contextMenuEvent(event);
}

void Memo::dropEvent(QDropEvent *event)
{
    // Dropped text is one change of its own, undone in one step like a paste;
    // a move inside the editor (its delete and its insert) too.
    m_document->closeUndoStep();
    QsciScintilla::dropEvent(event);
    // A move makes two changes: the first is settled when the second is announced, and the second
    // here, before the step is closed.
    settleChange();
    m_document->closeUndoStep();
}
