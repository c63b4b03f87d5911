#pragma once
#include <QByteArrayView>
#include <optional>

// One tag of a page: <name ...>, </name> or <name .../>. Positions are byte
// offsets in the scanned text.
struct Tag {
    qsizetype start = 0;     // its '<'
    qsizetype end = 0;       // just after its '>', or where an unfinished tag stops
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    bool closing = false;     // </name>
    bool selfClosing = false; // <name/>
    bool finished = false;    // has its '>'
    int element = -1;         // HtmlElements number; -1 for a name HTML does not define

    bool operator==(const Tag &) const = default;
};

// Reads the tags of a piece of a page, around a position of interest: the tag
// there, whether the position is in a comment or in a <script>, the tag's
// partner, the element open there. The piece is taken to begin outside any
// comment or <script>; nothing beyond its ends is looked at, so a partner
// farther away is not found.
class TagScanner {
public:
    explicit TagScanner(QByteArrayView text) : m_text(text) {}

    QByteArrayView text() const { return m_text; }
    QByteArrayView nameOf(const Tag &tag) const { return m_text.sliced(tag.nameStart, tag.nameEnd - tag.nameStart); }

    // The tag whose '<' is at lt; none when no tag starts there.
    std::optional<Tag> tagAt(qsizetype lt) const;
    // The finished tag the position is inside (after its '<', before its '>'),
    // else the one ending there, else the one starting there; tags in comments
    // and in the text of <script> and the like are not tags.
    std::optional<Tag> tagAround(qsizetype position) const;

    // What holds a position: markup, a comment, or the text of an element
    // whose text is not markup (<script>, <style>, <textarea>, <title>).
    enum class Place { Markup, Comment, RawText };
    struct Context {
        Place place = Place::Markup;
        std::optional<Tag> rawTextStart; // the start tag of that element
    };
    Context contextAt(qsizetype position) const;

    // The other tag of an element: the end tag of a start tag, the start tag
    // of an end tag. None for void and self-closed tags, for a start tag
    // whose end tag is left out (a <li> followed by the next <li>) and for a
    // tag whose partner is beyond the piece.
    std::optional<Tag> partnerOf(const Tag &tag) const;

    // The start tag of the innermost element open at the position.
    std::optional<Tag> innermostOpenAt(qsizetype position) const;
    // Whether the element a start tag begins is still open at the position:
    // no end tag, written or implied by a later tag, before it.
    bool openAt(const Tag &start, qsizetype position) const
    {
        return endingOf(start, position).kind == Ending::Open;
    }

private:
    // How an element started by a start tag ends, read forwards up to limit.
    struct Ending {
        enum Kind { Open, EndTag, Implied } kind = Open;
        Tag endTag; // for EndTag
    };
    Ending endingOf(const Tag &start, qsizetype limit) const;
    // The next tag starting at or after from, comments and declarations skipped.
    std::optional<Tag> nextTag(qsizetype from, qsizetype limit) const;
    // Reading backwards: the tag before the place, comments skipped, and after
    // the end tag of a <script> or the like, its text.
    struct Backwards {
        qsizetype before = 0;
        qsizetype commentEnd = -2; // the last "-->" before `before`; -2 not looked for yet
    };
    std::optional<Tag> previousTag(Backwards &at) const;
    // Where the end tag of a raw text element starting at from is ('<'), or the end.
    qsizetype rawTextEnd(qsizetype from, QByteArrayView name) const;
    // The start tag of the raw text element whose end tag starts at before.
    std::optional<Tag> rawTextStartBefore(qsizetype before, QByteArrayView name) const;
    bool sameName(const Tag &a, const Tag &b) const;
    bool opens(const Tag &tag) const; // a start tag that leaves an element open

    QByteArrayView m_text;
};
