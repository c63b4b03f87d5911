#include "editor/memo.h"
#include "editor/document_loader.h"
#include "editor/html_styles.h"
#include "text/raw_pieces.h"
#include "text/stored_text_pieces.h"
#include "text/text_list_file.h"
#include "platform/failure.h"
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFocusEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace {
const char *kCapacityMessage = "Text exceeds memo capacity";

int keyDefinition(int key, int modifiers)
{
    return key + (modifiers << 16);
}
} // namespace

Memo::Memo(QWidget *parent) : QsciScintilla(parent)
{
    setObjectName(QStringLiteral("Memo1"));
    setUtf8(true);
    setEolMode(QsciScintilla::EolWindows);
    setWrapMode(QsciScintilla::WrapNone);
    // Text from other programs comes with their line ends (LF on Linux): the
    // document's line break is CR LF. Insert file alone keeps lone CR and LF.
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1UL);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    // A jump far into a long highlighted page shows at once; the text before
    // it is styled in the background, a piece at a time.
    SendScintilla(SCI_SETIDLESTYLING, static_cast<unsigned long>(SC_IDLESTYLING_TOVISIBLE));
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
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
    for (const auto &key : cleared)
        SendScintilla(SCI_CLEARCMDKEY, static_cast<unsigned long>(keyDefinition(key[0], key[1])));

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length, int linesAdded, int, int, int, int, int) {
                onModified(position, type, text, length, linesAdded);
            });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (m_highlighting && (updated & (SC_UPDATE_CONTENT | SC_UPDATE_V_SCROLL)))
            m_css.colourShownPart(m_textVersion);
    });

    m_font = QFont(QStringLiteral("MS Sans Serif"), 8);
    m_fontColour = palette().color(QPalette::WindowText);
    m_background = palette().color(QPalette::Base);
    setEditorFont(m_font);
}

Memo::~Memo()
{
    clearUndo();
}

namespace {
// UTF-16 code units of a piece of UTF-8 text.
qint64 utf16Units(const char *text, qint64 length)
{
    qint64 units = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    for (qint64 i = 0; i < length; ++i) {
        const unsigned char c = p[i];
        units += (c & 0xC0) != 0x80;
        units += c >= 0xF0;
    }
    return units;
}
} // namespace

void Memo::onModified(int position, int type, const char *text, int length, int linesAdded)
{
    // A change of its own replaces the document kept as the undo.
    if (m_recording && m_other.document && (type & (SC_MOD_BEFOREDELETE | SC_MOD_INSERTTEXT)))
        clearUndo();
    if (linesAdded != 0)
        m_lineNumbers.lineCountChanged();
    if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
        ++m_textVersion;
    if (type & SC_MOD_BEFOREDELETE) {
        const char *range = reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(position), static_cast<long>(length)));
        m_units -= utf16Units(range, length);
        if (m_recording)
            m_undo.recordDelete(position, QByteArrayView(range, length));
    } else if (type & SC_MOD_INSERTTEXT) {
        m_units += utf16Units(text, length);
        if (m_recording)
            m_undo.recordInsert(position, QByteArrayView(text, length));
    }
    if (m_recording && (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        setModifiedMark(true);
}

QByteArrayView Memo::utf8View() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    const char *data = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(data, length);
}

QString Memo::documentText() const
{
    return QString::fromUtf8(utf8View());
}

qint64 Memo::indexOfPosition(qint64 bytePosition) const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    if (bytePosition >= length) return m_units;
    if (bytePosition <= 0) return 0;
    // Count from the nearer end.
    if (bytePosition > length / 2)
        return m_units - SendScintilla(SCI_COUNTCODEUNITS, static_cast<unsigned long>(bytePosition), length);
    return SendScintilla(SCI_COUNTCODEUNITS, 0UL, static_cast<long>(bytePosition));
}

qint64 Memo::positionOfIndex(qint64 index) const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    if (index <= 0) return 0;
    if (index >= m_units) return length;
    if (index > m_units / 2)
        return SendScintilla(SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(length), static_cast<long>(index - m_units));
    return SendScintilla(SCI_POSITIONRELATIVECODEUNITS, 0UL, static_cast<long>(index));
}

qint64 Memo::characterCount() const
{
    return m_units;
}

int Memo::lineCountForBox() const
{
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    const long lastStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(lines - 1));
    const bool lastEmpty = lastStart == SendScintilla(SCI_GETLENGTH);
    return static_cast<int>(lastEmpty ? lines - 1 : lines);
}

QStringList Memo::documentLines() const
{
    return TextListFile::splitLines(documentText());
}

qint64 Memo::selStart() const
{
    return indexOfPosition(SendScintilla(SCI_GETSELECTIONSTART));
}

qint64 Memo::selLength() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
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
    const qint64 end = positionOfIndex(indexOfPosition(anchor) + std::max<qint64>(0, length));
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), static_cast<long>(end));
}

QString Memo::selectedDocumentText() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    return QString::fromUtf8(utf8View().sliced(start, end - start));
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
    QRect area = y1 == y2 ? QRect(QPoint(std::min(x1, x2), y1), QPoint(std::max(x1, x2) + 1, y2 + height - 1))
                          : QRect(QPoint(0, y1), QPoint(viewport()->width() - 1, y2 + height - 1));
    area = area.intersected(viewport()->rect());
    return QRect(viewport()->mapToGlobal(area.topLeft()), area.size());
}

void Memo::replaceSelection(const QString &text)
{
    replaceSelectionUtf8(text.toUtf8());
}

void Memo::replaceSelectionUtf8(QByteArrayView utf8)
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    const long length = SendScintilla(SCI_GETLENGTH);
    if (length - (end - start) + utf8.size() > Capacity)
        throw Failure(QString::fromLatin1(kCapacityMessage));
    // The insertion is a change of its own, undone in one step like a paste.
    clearUndo();
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), static_cast<long>(end));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.isEmpty() ? "" : utf8.data());
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(start + utf8.size()));
    m_undo.close();
    setModifiedMark(true);
}

namespace {
bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Where a cut at byte i would split a character or a CR LF, a shorter cut.
qint64 prefixAtBoundary(QByteArrayView text, qint64 i)
{
    while (i > 0 && i < text.size() && (continuesCharacter(text[i]) || (text[i] == '\n' && text[i - 1] == '\r')))
        --i;
    return i;
}
} // namespace

void Memo::replaceTextAsOneChange(QByteArrayView utf8)
{
    const QByteArrayView old = utf8View();
    const qint64 common = std::min(old.size(), utf8.size());
    qint64 prefix = 0;
    while (prefix < common && old[prefix] == utf8[prefix])
        ++prefix;
    prefix = std::min(prefixAtBoundary(old, prefix), prefixAtBoundary(utf8, prefix));
    qint64 suffix = 0;
    while (suffix < common - prefix && old[old.size() - 1 - suffix] == utf8[utf8.size() - 1 - suffix])
        ++suffix;
    // The kept tail must start on a character of both texts.
    while (suffix > 0 && (prefixAtBoundary(old, old.size() - suffix) != old.size() - suffix
                          || prefixAtBoundary(utf8, utf8.size() - suffix) != utf8.size() - suffix))
        --suffix;
    const QByteArrayView removed = old.sliced(prefix, old.size() - prefix - suffix);
    const QByteArrayView inserted = utf8.sliced(prefix, utf8.size() - prefix - suffix);
    const qint64 changed = removed.size() + inserted.size();
    if (changed < RebuildThreshold || changed * 64 < utf8.size()) {
        SendScintilla(SCI_SETSEL, static_cast<unsigned long>(prefix), static_cast<long>(old.size() - suffix));
        replaceSelectionUtf8(inserted);
        return;
    }
    // A large change builds the new text as a document of its own, faster than
    // the editor removes and inserts that much; the document before it stays
    // as the undo.
    if (utf8.size() > Capacity)
        throw Failure(QString::fromLatin1(kCapacityMessage));
    DocumentLoader loader(*this, utf8.size(), m_highlighting);
    loader.add(utf8);
    clearUndo();
    void *shown = reinterpret_cast<void *>(SendScintilla(SCI_GETDOCPOINTER));
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, reinterpret_cast<long>(shown));
    m_other = {shown, m_units, prefix + removed.size(), prefix + inserted.size()};
    installDocument(loader.finish(), utf16Units(utf8.data(), utf8.size()));
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(m_other.currentCaret));
    setModifiedMark(true);
}

void Memo::editAlongTyping(qint64 from, qint64 to, QByteArrayView utf8, qint64 caret)
{
    if (SendScintilla(SCI_GETLENGTH) - (to - from) + utf8.size() > Capacity)
        throw Failure(QString::fromLatin1(kCapacityMessage));
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(from), static_cast<long>(to));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.isEmpty() ? "" : utf8.data());
    if (caret >= 0)
        SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(caret));
    m_undo.continueAt(SendScintilla(SCI_GETCURRENTPOS));
}

void Memo::setWholeTextUtf8(QByteArrayView utf8)
{
    m_recording = false;
    const long length = SendScintilla(SCI_GETLENGTH);
    SendScintilla(SCI_SETTARGETRANGE, 0UL, length);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.isEmpty() ? "" : utf8.data());
    SendScintilla(SCI_GOTOPOS, 0UL);
    m_recording = true;
    clearUndo();
}

// What belongs to the document rather than to the view, for a new document.
void Memo::applyDocumentSettings()
{
    setUtf8(true);
    setEolMode(QsciScintilla::EolWindows);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    ++m_textVersion;
    if (m_highlighting)
        HtmlStyles::attachLexer(*this);
    m_lineNumbers.lineCountChanged();
}

void Memo::installDocument(void *document, qint64 units)
{
    // The first document stays referenced: the editor's own document object releases it.
    if (!m_firstDocumentKept) {
        SendScintilla(SCI_ADDREFDOCUMENT, 0UL, SendScintilla(SCI_GETDOCPOINTER));
        m_firstDocumentKept = true;
    }
    SendScintilla(SCI_SETDOCPOINTER, 0UL, reinterpret_cast<long>(document));
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, reinterpret_cast<long>(document));
    m_units = units;
    applyDocumentSettings();
}

void Memo::installText(QByteArrayView utf8)
{
    DocumentLoader loader(*this, utf8.size(), m_highlighting);
    loader.add(utf8);
    installDocument(loader.finish(), utf16Units(utf8.data(), utf8.size()));
    clearUndo();
    SendScintilla(SCI_GOTOPOS, 0UL);
}

// A document built without highlighting has no room for styles: the same
// text moves into one that has, with the selection and the view kept.
void Memo::giveDocumentStyles()
{
    if (!(SendScintilla(SCI_GETDOCUMENTOPTIONS) & SC_DOCUMENTOPTION_STYLES_NONE))
        return;
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long firstLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long xOffset = SendScintilla(SCI_GETXOFFSET);
    try {
        const QByteArrayView text = utf8View();
        DocumentLoader loader(*this, text.size(), true);
        loader.add(text);
        installDocument(loader.finish(), m_units);
    } catch (const Failure &) {
        return; // the text stays as it is, unstyled
    }
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(firstLine));
    SendScintilla(SCI_SETXOFFSET, static_cast<unsigned long>(xOffset));
}

Memo::LoadedDocument Memo::readDocumentFile(const QString &path, std::optional<TextEncoding> encoding)
{
    if (QFileInfo(path).size() > Capacity)
        throw Failure(QString::fromLatin1(kCapacityMessage));
    const QByteArray raw = TextListFile::readBytes(path);
    const QByteArrayView text = TextListFile::untilNul(raw);
    LoadedDocument loaded;
    if (!encoding) {
        loaded.encoding = detectEncoding(text);
        loaded.utf8 = storedToUtf8WithCrLf(withoutBom(text, loaded.encoding), loaded.encoding);
    } else if (isSingleByte(*encoding)) {
        loaded.encoding = *encoding;
        loaded.utf8 = storedToUtf8WithCrLf(text, loaded.encoding);
    } else {
        // Asked for UTF-8: with or without its mark, as the file has it; bytes
        // that are not UTF-8 read as replacement characters.
        loaded.encoding = detectEncoding(text) == TextEncoding::Utf8WithBom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
        const QByteArrayView body = withoutBom(text, loaded.encoding);
        loaded.utf8 = isValidUtf8(body) ? storedToUtf8WithCrLf(body, loaded.encoding)
                                        : storedToUtf8WithCrLf(QString::fromUtf8(body).toUtf8(), loaded.encoding);
    }
    if (loaded.utf8.size() > Capacity)
        throw Failure(QString::fromLatin1(kCapacityMessage));
    return loaded;
}

void Memo::showLoadedDocument(const LoadedDocument &document)
{
    if (document.utf8.size() > Capacity)
        throw Failure(QString::fromLatin1(kCapacityMessage));
    // The file's encoding and mark become the document's even when its text
    // is the one already shown (which then keeps selection and undo).
    if (utf8View() != QByteArrayView(document.utf8)) {
        installText(document.utf8);
        setModifiedMark(false);
    }
    setEncoding(document.encoding);
}

void Memo::loadDocument(const QString &path)
{
    if (QFileInfo(path).size() > Capacity)
        throw Failure(QString::fromLatin1(kCapacityMessage));
    FilePieces file(path);
    StoredTextPieces pieces(file);
    if (pieces.utf8Size() > Capacity)
        throw Failure(QString::fromLatin1(kCapacityMessage));
    QByteArrayView shown;
    qint64 same = 0; // leading bytes of the new text known to equal the shown text
    QByteArrayView piece = pieces.next();
    bool sameText = false;
    if (pieces.utf8Size() == SendScintilla(SCI_GETLENGTH)) {
        shown = utf8View();
        while (!piece.isEmpty() && shown.sliced(same).startsWith(piece)) {
            same += piece.size();
            piece = pieces.next();
        }
        sameText = piece.isEmpty() && pieces.producedAsMeasured();
    }
    // The opened file's encoding and mark become the document's even when its
    // text is the one already shown (which then keeps selection and undo).
    if (!sameText) {
        DocumentLoader loader(*this, pieces.utf8Size(), m_highlighting);
        loader.add(shown.first(same));
        for (; !piece.isEmpty(); piece = pieces.next())
            loader.add(piece);
        if (!pieces.producedAsMeasured() || file.changedSinceOpened())
            throw Failure(QStringLiteral("Cannot read file \"%1\". It changed while it was being read")
                              .arg(QFileInfo(path).absoluteFilePath()));
        installDocument(loader.finish(), pieces.utf16Units());
        clearUndo();
        SendScintilla(SCI_GOTOPOS, 0UL);
        setModifiedMark(false);
    }
    setEncoding(pieces.encoding());
    setLineEnds(LineEnds::CrLf);
}

void Memo::writeDocument(const QString &path) const
{
    TextListFile::writeBytes(path, withLineEnds(utf8ToStored(utf8View(), m_encoding), m_lineEnds));
}

void Memo::replaceAllText(const QString &text)
{
    replaceAllTextUtf8(text.toUtf8());
}

void Memo::replaceAllTextUtf8(QByteArrayView utf8)
{
    if (utf8.size() > Capacity)
        throw Failure(QString::fromLatin1(kCapacityMessage));
    installText(utf8);
    setModifiedMark(true);
}

void Memo::newDocument()
{
    setWholeTextUtf8(QByteArrayView());
    setEncoding(TextEncoding::Windows1251);
    setLineEnds(LineEnds::CrLf);
    setModifiedMark(false);
}

void Memo::setEncoding(TextEncoding encoding)
{
    if (m_encoding == encoding)
        return;
    m_encoding = encoding;
    emit formatChanged();
}

void Memo::setLineEnds(LineEnds ends)
{
    if (m_lineEnds == ends)
        return;
    m_lineEnds = ends;
    emit formatChanged();
}

void Memo::setHtmlHighlighting(bool on)
{
    if (m_highlighting == on)
        return;
    m_highlighting = on;
    if (on) {
        giveDocumentStyles();
        HtmlStyles::attachLexer(*this);
    } else {
        HtmlStyles::detachLexer(*this);
        m_css.clearAll();
    }
    applyLook();
    if (on)
        m_css.colourShownPart(++m_textVersion);
}

void Memo::setLineNumbers(bool shown)
{
    m_lineNumbers.setShown(shown);
}

void Memo::setModifiedMark(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedMarkChanged(modified);
}

void Memo::applyEdits(const std::vector<SingleUndo::Edit> &edits)
{
    m_recording = false;
    qint64 caret = SendScintilla(SCI_GETCURRENTPOS);
    for (const auto &edit : edits) {
        if (edit.insert) {
            SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(edit.position), static_cast<long>(edit.position));
            SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(edit.bytes.size()), edit.bytes.constData());
            caret = edit.position + edit.bytes.size();
        } else {
            SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(edit.position), static_cast<long>(edit.bytes.size()));
            caret = edit.position;
        }
    }
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(caret));
    m_recording = true;
}

void Memo::clearUndo()
{
    m_undo.clear();
    if (m_other.document)
        SendScintilla(SCI_RELEASEDOCUMENT, 0UL, reinterpret_cast<long>(m_other.document));
    m_other = {};
}

void Memo::swapWithOtherDocument()
{
    void *shown = reinterpret_cast<void *>(SendScintilla(SCI_GETDOCPOINTER));
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, reinterpret_cast<long>(shown));
    const OtherDocument next{shown, m_units, m_other.currentCaret, m_other.caret};
    installDocument(m_other.document, m_other.units);
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(m_other.caret));
    m_other = next;
    // Highlighting may have been switched since the document was last shown.
    if (m_highlighting) {
        giveDocumentStyles();
    } else {
        HtmlStyles::detachLexer(*this);
        m_css.clearAll();
    }
}

void Memo::undoLast()
{
    if (m_other.document) {
        swapWithOtherDocument();
        setModifiedMark(true);
        return;
    }
    if (!m_undo.canUndo())
        return;
    applyEdits(m_undo.takeReversal());
    setModifiedMark(true);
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
    m_undo.close();
    SendScintilla(SCI_CUT);
    m_undo.close();
}

namespace {
QString withCrLfLineEnds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}
} // namespace

void Memo::pasteClipboard()
{
    const QString clip = QApplication::clipboard()->text();
    if (clip.isEmpty())
        return;
    m_undo.close();
    const QByteArray utf8 = withCrLfLineEnds(clip).toUtf8();
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (SendScintilla(SCI_GETLENGTH) - (end - start) + utf8.size() > Capacity)
        throw Failure(QString::fromLatin1(kCapacityMessage));
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), static_cast<long>(end));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.constData());
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(start + utf8.size()));
    m_undo.close();
}

void Memo::deleteSelection()
{
    if (SendScintilla(SCI_GETSELECTIONEMPTY))
        return;
    m_undo.close();
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(start), static_cast<long>(end - start));
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(start));
    m_undo.close();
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
    m_lineNumbers.lookChanged();
}

QString Memo::convertTyped(const QString &text) const
{
    if (!isSingleByte(m_encoding))
        return text;
    QString converted = text;
    for (qsizetype i = 0; i < converted.size(); ++i) {
        const QChar c = converted[i];
        if (c.isSurrogate()) {
            const bool pair = c.isHighSurrogate() && i + 1 < converted.size() && converted[i + 1].isLowSurrogate();
            converted.replace(i, pair ? 2 : 1, u'?');
        } else if (!encodingHolds(m_encoding, c.unicode())) {
            converted[i] = u'?';
        }
    }
    return converted;
}

bool Memo::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // Tab accepts the entry chosen in an open completion list.
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !isListActive()) {
            // The editing component's own focusNextPrevChild keeps the focus
            // to type tabs; the window's focus chain is QWidget's.
            QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QsciScintilla::event(event);
}

void Memo::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int key = event->key();
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C: case Qt::Key_Insert: copySelection(); return;
        case Qt::Key_X: cutSelection(); return;
        case Qt::Key_V: pasteClipboard(); return;
        case Qt::Key_Z: undoLast(); return;
        case Qt::Key_A: selectWholeText(); return;
        default: break;
        }
    }
    if (mods == Qt::ShiftModifier && key == Qt::Key_Delete) { cutSelection(); return; }
    if (mods == Qt::ShiftModifier && key == Qt::Key_Insert) { pasteClipboard(); return; }
    if (mods == Qt::NoModifier && key == Qt::Key_Delete) { deleteSelection(); return; }

    const QString text = event->text();
    const bool typing = !text.isEmpty() && text.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    const bool backspace = key == Qt::Key_Backspace && mods == Qt::NoModifier;
    // Keys that move in, accept or close an open completion list: what they
    // accept belongs to the typing around it.
    const bool listKey = isListActive() && mods == Qt::NoModifier
        && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown
            || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Return || key == Qt::Key_Enter
            || key == Qt::Key_Tab || key == Qt::Key_Escape);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const bool continuesRun = m_undo.isOpen() && SendScintilla(SCI_GETSELECTIONEMPTY)
        && caret == m_undo.endOfLastInsert() && (typing || backspace || listKey);
    if (!continuesRun)
        m_undo.close();

    if (typing) {
        const QString converted = convertTyped(text);
        if (converted != text) {
            QKeyEvent replacement(event->type(), key, event->modifiers(), converted, event->isAutoRepeat(), event->count());
            QsciScintilla::keyPressEvent(&replacement);
            emit keyHandled();
            return;
        }
    }
    QsciScintilla::keyPressEvent(event);
    if (!typing && !backspace && !listKey)
        m_undo.close();
    emit keyHandled();
}

void Memo::inputMethodEvent(QInputMethodEvent *event)
{
    m_undo.close();
    if (!event->commitString().isEmpty()) {
        const QString converted = convertTyped(event->commitString());
        if (converted != event->commitString()) {
            QInputMethodEvent replacement(event->preeditString(), event->attributes());
            replacement.setCommitString(converted, event->replacementStart(), event->replacementLength());
            QsciScintilla::inputMethodEvent(&replacement);
            m_undo.close();
            return;
        }
    }
    QsciScintilla::inputMethodEvent(event);
    m_undo.close();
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
    m_undo.close();
    QsciScintilla::mousePressEvent(event);
}

void Memo::contextMenuEvent(QContextMenuEvent *event)
{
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
    m_undo.close();
    QsciScintilla::dropEvent(event);
    m_undo.close();
}
