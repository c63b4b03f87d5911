/*
 * Follows each key through the editor and adds to what it typed. eventFilter sees the press before
 * the editor does and links the names of a tag pair; textChanged moves that link along with the
 * key's edits; keyHandled then copies the rename, closes a tag and offers completions, in that
 * order. Marking the pair at the caret runs apart from keys, on the editor's update signal. The
 * scanner works on a piece of the text, so its positions need the piece's offset added before they
 * reach the editor.
 */
#include "editor/tag_help.h"
#include "editor/auto_close.h"
#include "editor/highlight_palette.h"
#include "editor/html_elements.h"
#include "editor/memo.h"
#include "editor/tag_scanner.h"
#include "base/failure.h"
#include <QKeyEvent>
#include <utility>

namespace {
using B = QsciScintillaBase;

constexpr int kListRows = 12;
constexpr int kMarkFillAlpha = 70;
constexpr int kMarkOutlineAlpha = 200;

// Whether a key can change the text: a character, Backspace or Delete.
bool mayEdit(const QKeyEvent &key)
{
    // These two are told by key code, since the text they carry is a control character or empty
    // and would fail the printable test below.
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete)
        return true;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint() && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Whether a tag's name holds or touches the position: name characters back
// to a '<' or "</". Looks at a few bytes only.
bool nearTagName(QByteArrayView text, qsizetype position)
{
    // A cheap test made before any scanning. In "</di|v>" it steps back over "di", then over '/',
    // and finds '<'. It gives up after 64 name bytes.
    qsizetype i = position;
    while (i > 0 && position - i < 64 && HtmlElements::isNameByte(text[i - 1]))
        --i;
    if (i > 0 && text[i - 1] == '/')
        --i;
    return i > 0 && text[i - 1] == '<';
}
} // namespace

// A piece of the document's text around a position: bytes [offset, offset + bytes.size()).
struct TagHelp::Piece {
    // Added to a position in bytes it gives the document position; taken from a document position
    // it gives the place in bytes. The view points into the editor's own buffer, so it must not be
    // used after the text changes.
    qint64 offset = 0;
    QByteArrayView bytes;
};

TagHelp::TagHelp(Memo &memo) : QObject(&memo), m_memo(memo)
{
    // An event filter runs before the editor handles the key, which lets the link be made from the
    // names as they were before the edit.
    m_memo.installEventFilter(this);
    connect(&m_memo, &Memo::keyHandled, this, &TagHelp::keyHandled);
    connect(&m_memo, &B::SCN_CHARADDED, this, [this](int typed) { m_typed = typed; });
    connect(&m_memo, &Memo::shownTextChanged, this, &TagHelp::textChanged);
    connect(&m_memo, &B::SCN_UPDATEUI, this, [this](int updated) {
        // Scrolling also sends this signal, but it moves neither the caret nor the text, so it is
        // passed over.
        if (updated & (B::SC_UPDATE_CONTENT | B::SC_UPDATE_SELECTION))
            markPair();
    });
    connect(&m_memo, qOverload<const char *, int, int, int>(&B::SCN_AUTOCSELECTION), this,
            [this](const char *entry, int, int, int) { completionChosen(entry); });
    // A list that closes without a choice leaves no context behind for a later one.
    connect(&m_memo, &B::SCN_AUTOCCANCELLED, this, [this] { m_offered.reset(); });

    m_memo.SendScintilla(B::SCI_AUTOCSETIGNORECASE, 1UL);
    m_memo.SendScintilla(B::SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR,
                         static_cast<unsigned long>(B::SC_CASEINSENSITIVEBEHAVIOUR_RESPECTCASE));
    // With this off, deleting back to where the list opened keeps it open.
    m_memo.SendScintilla(B::SCI_AUTOCSETCANCELATSTART, 0UL);
    m_memo.SendScintilla(B::SCI_AUTOCSETAUTOHIDE, 1UL);
    // A single match is still shown as a list rather than put into the text unasked.
    m_memo.SendScintilla(B::SCI_AUTOCSETCHOOSESINGLE, 0UL);
    // The component doesn't sort the entries itself, so they must arrive in sorted order for its
    // search to find the typed part.
    m_memo.SendScintilla(B::SCI_AUTOCSETORDER, static_cast<unsigned long>(B::SC_ORDER_PRESORTED));
    m_memo.SendScintilla(B::SCI_AUTOCSETMAXHEIGHT, static_cast<unsigned long>(kListRows));
}

void TagHelp::setClosingTags(bool on)
{
    // Dropping the link here keeps a rename begun before the switch from being copied after it.
    m_closing = on;
    m_link.clear();
}

void TagHelp::setPairMarking(bool on)
{
    m_marking = on;
    // The reset value has caret -1, which no real caret equals, so the next markPair does its work
    // instead of taking the state as already marked.
    m_marked = {};
    if (on)
        markPair();
    else
        clearPairMarks();
}

void TagHelp::setCompletion(bool on)
{
    m_completing = on;
    if (!on && m_memo.isListActive())
        m_memo.SendScintilla(B::SCI_AUTOCCANCEL);
}

// Reads up to Reach bytes each way, cut at the ends of the document. For position 300000 in a text
// of 1000000 bytes the piece is 37856 to 562144. Should the editor give no pointer, the view is
// empty.
TagHelp::Piece TagHelp::pieceAround(qint64 position) const
{
    const qint64 length = m_memo.SendScintilla(B::SCI_GETLENGTH);
    const qint64 from = std::max<qint64>(0, position - Reach);
    const qint64 to = std::min(length, position + Reach);
    const char *bytes = reinterpret_cast<const char *>(
        m_memo.SendScintilla(B::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(to - from)));
    return {from, bytes ? QByteArrayView(bytes, to - from) : QByteArrayView()};
}

bool TagHelp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_memo) {
        // While the list is open any key counts as editing, because Enter or Tab may choose an
        // entry that replaces a tag's name.
        if (event->type() == QEvent::KeyPress)
            keyPressed(mayEdit(*static_cast<QKeyEvent *>(event)) || m_memo.isListActive());
        else if (event->type() == QEvent::KeyRelease)
            m_inKey = false;
    }
    return QObject::eventFilter(watched, event);
}

// Before the key: when it may edit the name of a tag that has a partner, the
// two names are linked.
void TagHelp::keyPressed(bool editing)
{
    // The three fields describe one key and are reset even when tag closing is off, since
    // completion reads m_keyEdited and m_typed too.
    m_inKey = true;
    m_keyEdited = false;
    m_typed = 0;
    if (!m_closing || !editing)
        return;
    const qint64 from = m_memo.SendScintilla(B::SCI_GETSELECTIONSTART);
    const qint64 to = m_memo.SendScintilla(B::SCI_GETSELECTIONEND);
    // A link made by an earlier key still holds while the selection stays inside one of its names,
    // so typing a long name scans the text once. An editing key elsewhere ends it.
    if (m_link.covers(from, to))
        return;
    m_link.clear();
    const Piece piece = pieceAround(from);
    if (!nearTagName(piece.bytes, from - piece.offset))
        return;
    const TagScanner scanner(piece.bytes);
    const std::optional<Tag> tag = scanner.tagAround(from - piece.offset);
    // Both ends of the selection must lie in the name. An edit reaching into the attributes or
    // past the tag is no rename.
    if (!tag || from - piece.offset < tag->nameStart || to - piece.offset > tag->nameEnd)
        return;
    const std::optional<Tag> partner = scanner.partnerOf(*tag);
    if (!partner)
        return;
    m_link.link({piece.offset + tag->nameStart, piece.offset + tag->nameEnd},
                {piece.offset + partner->nameStart, piece.offset + partner->nameEnd});
}

void TagHelp::textChanged(int position, int type, const char *text, int length)
{
    if (!(type & (B::SC_MOD_INSERTTEXT | B::SC_MOD_DELETETEXT)))
        return;
    // Counted for the help's own edits too, so that markPair sees the text as changed after them.
    ++m_textVersion;
    // The link must not follow an edit made by the help: mirrorRename reports the new partner
    // length through mirrored(), and following it here as well would shift the ranges twice.
    if (m_ownEdit)
        return;
    m_keyEdited = m_keyEdited || m_inKey;
    // A change from outside a key press, such as Undo from a menu, may move the names anywhere, so
    // the link ends.
    if (!m_inKey) {
        m_link.clear();
        return;
    }
    if (type & B::SC_MOD_INSERTTEXT)
        m_link.inserted(position, QByteArrayView(text, length));
    else
        m_link.removed(position, length);
}

void TagHelp::keyHandled()
{
    m_inKey = false;
    // Taken and zeroed together, so a character acts once and a key that types nothing passes 0
    // on.
    const int typed = std::exchange(m_typed, 0);
    if (m_closing) {
        // The rename goes first, so closeTag scans a text in which both names already agree.
        mirrorRename();
        closeTag(typed);
    }
    if (m_completing)
        offerCompletion(typed);
}

bool TagHelp::edit(qint64 from, qint64 to, QByteArrayView text, qint64 caret)
{
    // The former value is put back at the end rather than false, so an edit made within another
    // leaves the flag set for the outer one.
    const bool own = std::exchange(m_ownEdit, true);
    bool done = true;
    try {
        m_memo.editAlongTyping(from, to, text, caret);
    } catch (const Failure &) {
        done = false; // a text at the editor's capacity takes the key alone
    }
    m_ownEdit = own;
    return done;
}

void TagHelp::closeTag(int typed)
{
    if (typed != '>' && typed != '/')
        return;
    const qint64 caret = m_memo.SendScintilla(B::SCI_GETCURRENTPOS);
    // The insertion is worked out from a single caret position, so nothing is closed while a
    // selection stands.
    if (!m_memo.SendScintilla(B::SCI_GETSELECTIONEMPTY))
        return;
    const Piece piece = pieceAround(caret);
    const TagScanner scanner(piece.bytes);
    const std::optional<AutoClose::Insertion> insertion = typed == '>'
        ? AutoClose::afterGreaterThan(scanner, caret - piece.offset)
        : AutoClose::afterSlash(scanner, caret - piece.offset);
    // Start and end are the same position, which makes this a pure insertion. The caret, too,
    // comes relative to the piece and is shifted.
    if (insertion)
        edit(piece.offset + insertion->at, piece.offset + insertion->at, insertion->text, piece.offset + insertion->caret);
}

void TagHelp::mirrorRename()
{
    const std::optional<PairLink::Mirror> mirror = m_link.pendingMirror();
    if (!mirror)
        return;
    // The name is copied into an array of its own, because the editor's pointer stops being valid
    // once edit() changes the text.
    const auto range = [this](const PairLink::Range &r) {
        const char *bytes = reinterpret_cast<const char *>(m_memo.SendScintilla(
            B::SCI_GETRANGEPOINTER, static_cast<unsigned long>(r.start), static_cast<long>(r.end - r.start)));
        return QByteArray(bytes, r.end - r.start);
    };
    const QByteArray name = range(mirror->edited);
    // Equal names need no edit but still go on to mirrored(), which marks the change as done. When
    // the edit fails the names differ for good, so the link is dropped.
    if (name != range(mirror->partner) && !edit(mirror->partner.start, mirror->partner.end, name, -1)) {
        m_link.clear();
        return;
    }
    m_link.mirrored(name.size());
}

void TagHelp::offerCompletion(int typed)
{
    // The list opens after '<', '&' and a blank; once open it follows what is typed and deleted.
    const bool listShown = m_memo.SendScintilla(B::SCI_AUTOCACTIVE);
    const bool opens = typed == '<' || typed == '&' || typed == ' ';
    // An open list is renewed when the key changed the text; arrow keys leave it as it is, so that
    // they can move through the entries.
    if (!opens && !(listShown && std::exchange(m_keyEdited, false)))
        return;
    const qint64 caret = m_memo.SendScintilla(B::SCI_GETCURRENTPOS);
    std::optional<CompletionSource::Context> context;
    QList<QByteArray> entries;
    if (m_memo.SendScintilla(B::SCI_GETSELECTIONEMPTY)) {
        const Piece piece = pieceAround(caret);
        context = CompletionSource::contextAt(TagScanner(piece.bytes), caret - piece.offset);
        if (context) {
            // contextAt counts from the start of the piece. The word start is turned into a
            // document position here because completionChosen uses it later, when this piece is
            // gone.
            context->wordStart += piece.offset;
            entries = CompletionSource::entries(*context);
        }
    }
    // No entries covers three cases: a selection, a place that takes no completion, and a typed
    // part that nothing matches. Each closes an open list.
    if (entries.isEmpty()) {
        if (listShown)
            m_memo.SendScintilla(B::SCI_AUTOCCANCEL);
        return;
    }
    m_memo.SendScintilla(B::SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>('\n'));
    // The prefix length tells the component how many bytes before the caret are already typed and
    // belong to the entry.
    m_memo.SendScintilla(B::SCI_AUTOCSHOW, static_cast<unsigned long>(context->prefix.size()),
                         entries.join('\n').constData());
    // Stored after the list is shown, since a cancel signal sent during that call would empty it.
    m_offered = context;
}

// The editing component would put the entry in place of the typed part; the
// help puts in what the entry stands for.
void TagHelp::completionChosen(const char *entry)
{
    // Taken out before the cancel below, whose signal resets m_offered. The cancel itself keeps
    // the component from inserting the entry.
    const std::optional<CompletionSource::Context> context = std::exchange(m_offered, std::nullopt);
    m_memo.SendScintilla(B::SCI_AUTOCCANCEL);
    const qint64 caret = m_memo.SendScintilla(B::SCI_GETCURRENTPOS);
    // A caret before the word start would make a range that runs backwards.
    if (!context || caret < context->wordStart)
        return;
    const Piece after = pieceAround(caret);
    const CompletionSource::Accepted accepted =
        CompletionSource::accept(*context, QByteArrayView(entry), after.bytes.sliced(caret - after.offset));
    // Typed like the part it replaces: a tag name chosen in place of its old one renames the partner too.
    const bool inKey = std::exchange(m_inKey, true);
    try {
        // Called directly and not through edit(): that would set m_ownEdit, textChanged would
        // return early, and the link would miss the new name that mirrorRename has to copy.
        m_memo.editAlongTyping(context->wordStart, caret, accepted.text, context->wordStart + accepted.caret);
    } catch (const Failure &) {
    }
    m_inKey = inKey;
    if (m_closing)
        mirrorRename();
}

bool TagHelp::jumpToPartner()
{
    const qint64 caret = m_memo.SendScintilla(B::SCI_GETCURRENTPOS);
    const Piece piece = pieceAround(caret);
    const TagScanner scanner(piece.bytes);
    const std::optional<Tag> tag = scanner.tagAround(caret - piece.offset);
    const std::optional<Tag> partner = tag ? scanner.partnerOf(*tag) : std::nullopt;
    if (!partner)
        return false;
    // The caret lands on the partner's name, so a second jump leads back. In "<b>x</b>" it goes
    // from 1 to 6 and then from 6 to 1.
    m_memo.SendScintilla(B::SCI_GOTOPOS, static_cast<unsigned long>(piece.offset + partner->nameStart));
    return true;
}

void TagHelp::markPairNow()
{
    // Forgetting the last state forces new marks even when caret and text are unchanged, as after
    // a change of colours.
    m_marked = {};
    markPair();
}

void TagHelp::clearPairMarks()
{
    m_memo.SendScintilla(B::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(PairIndicator));
    m_memo.SendScintilla(B::SCI_INDICATORCLEARRANGE, 0UL, m_memo.SendScintilla(B::SCI_GETLENGTH));
}

void TagHelp::markPair()
{
    if (!m_marking)
        return;
    const qint64 caret = m_memo.SendScintilla(B::SCI_GETCURRENTPOS);
    // The document pointer is part of the state because another document may be shown with the
    // same caret and text version.
    const Marked now{caret, m_textVersion, m_memo.SendScintilla(B::SCI_GETDOCPOINTER)};
    if (now == m_marked)
        return;
    m_marked = now;
    // The old marks go before the search, so a caret that has left the tag leaves none behind.
    clearPairMarks();
    const Piece piece = pieceAround(caret);
    const TagScanner scanner(piece.bytes);
    const std::optional<Tag> tag = scanner.tagAround(caret - piece.offset);
    const std::optional<Tag> partner = tag ? scanner.partnerOf(*tag) : std::nullopt;
    if (!partner)
        return;
    const auto indicator = static_cast<unsigned long>(PairIndicator);
    // The look is set again with each new mark, as the colour depends on the editor's present
    // background.
    m_memo.SendScintilla(B::SCI_INDICSETSTYLE, indicator, static_cast<long>(B::INDIC_ROUNDBOX));
    m_memo.SendScintilla(B::SCI_INDICSETFORE, indicator, HighlightPalette::forBackground(m_memo.backgroundColour()).pairMark);
    m_memo.SendScintilla(B::SCI_INDICSETALPHA, indicator, static_cast<long>(kMarkFillAlpha));
    m_memo.SendScintilla(B::SCI_INDICSETOUTLINEALPHA, indicator, static_cast<long>(kMarkOutlineAlpha));
    m_memo.SendScintilla(B::SCI_INDICSETUNDER, indicator, 1L);
    // The start tag and the end tag apart, for they may touch.
    for (const Tag &marked : {*tag, *partner}) {
        // Ranges of equal value that touch would be drawn as one box. In "<p></p>" bytes 0 to 3
        // get 1 and bytes 3 to 7 get 2. The fill goes to the current indicator, which
        // clearPairMarks has set to PairIndicator.
        m_memo.SendScintilla(B::SCI_SETINDICATORVALUE, marked.closing ? 2UL : 1UL);
        m_memo.SendScintilla(B::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(piece.offset + marked.start),
                             static_cast<long>(marked.end - marked.start));
    }
}
