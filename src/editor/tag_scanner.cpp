/*
 * Finds tags in a piece of text and pairs them without building a tree. tagAt reads one tag;
 * nextTag and previousTag walk forwards and backwards, stepping over comments. endingOf replays
 * the elements after a start tag on a stack to learn what ends it. partnerOf and innermostOpenAt
 * walk back to likely start tags and let endingOf confirm each, within a budget of bytes.
 * Positions count from the start of the piece, and what lies beyond its ends isn't known.
 */
#include "editor/tag_scanner.h"
#include "editor/html_elements.h"
#include <cstring>
#include <vector>

namespace {
using namespace HtmlElements;

// Past tags, a partner is looked for in at most this many times the piece's
// bytes: an end tag is matched by trying the start tags of its name before it.
constexpr qsizetype kSearchesPerPiece = 4;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Looks at the bytes before the given position, not at that position itself, so passing the last
// result back in moves on to an earlier match.
qsizetype lastOf(QByteArrayView text, char c, qsizetype before)
{
    if (before <= 0)
        return -1;
    const void *found = memrchr(text.data(), c, size_t(before));
    return found ? static_cast<const char *>(found) - text.data() : -1;
}

qsizetype firstOf(QByteArrayView text, char c, qsizetype from, qsizetype limit)
{
    if (from >= limit)
        return -1;
    const void *found = std::memchr(text.data() + from, c, size_t(limit - from));
    return found ? static_cast<const char *>(found) - text.data() : -1;
}

// The names of the elements whose text is not markup, by length, for a quick
// look at every '<' of a long stretch.
bool isRawTextName(QByteArrayView name)
{
    // The length turns away most names before the slower lookup.
    switch (name.size()) {
    case 3: case 5: case 6: case 7: case 8: case 9: break;
    default: return false;
    }
    return isRawText(name);
}

// The name after a '<' or "</" at lt, without reading it as a whole tag.
QByteArrayView nameAfter(QByteArrayView text, qsizetype lt, bool &closing)
{
    qsizetype i = lt + 1;
    closing = i < text.size() && text[i] == '/';
    if (closing)
        ++i;
    const qsizetype start = i;
    // Stops after 11 bytes. That is longer than any length isRawTextName lets through, so a
    // cut-off name can't pass for a shorter one.
    while (i < text.size() && i - start <= 10 && isNameByte(text[i]))
        ++i;
    if (i == start || !isLetter(text[start]))
        return {};
    return text.sliced(start, i - start);
}

// Whether a name followed by what may end a tag name starts at i.
bool nameAt(QByteArrayView text, qsizetype i, QByteArrayView name)
{
    // The byte after the name must be able to end it, so "<scripts>" is not taken for "<script>".
    // The end of the text counts as an end.
    if (i + name.size() > text.size() || !equalNoCase(text.sliced(i, name.size()), name))
        return false;
    const qsizetype after = i + name.size();
    return after == text.size() || isSpace(text[after]) || text[after] == '>' || text[after] == '/';
}

// Open elements while reading forwards: the tags and their element numbers.
struct OpenStack {
    std::vector<Tag> tags;
    // Kept beside the tags because firstEndedByStartTag takes a plain list of element numbers.
    // Index i in both vectors means the same element, so both must change together.
    std::vector<int> elements;
    void push(const Tag &tag)
    {
        tags.push_back(tag);
        elements.push_back(tag.element);
    }
    void truncate(size_t size)
    {
        tags.resize(size);
        elements.resize(size);
    }
};

// End tags met while reading backwards that still wait for their start tags.
class PendingEnds {
public:
    // Gives a counter starting at 0 for a name not met before. The reference holds until the next
    // call, since adding an entry may move the others.
    int &countOf(QByteArrayView name)
    {
        for (auto &entry : m_entries)
            if (equalNoCase(entry.first, name))
                return entry.second;
        m_entries.push_back({name, 0});
        return m_entries.back().second;
    }
    int total = 0;

private:
    std::vector<std::pair<QByteArrayView, int>> m_entries;
};
} // namespace

std::optional<Tag> TagScanner::tagAt(qsizetype lt) const
{
    const qsizetype n = m_text.size();
    if (lt < 0 || lt >= n || m_text[lt] != '<')
        return std::nullopt;
    Tag tag;
    tag.start = lt;
    qsizetype i = lt + 1;
    tag.closing = i < n && m_text[i] == '/';
    if (tag.closing)
        ++i;
    // A name begins with a letter, so "< b" and "</>" are no tags.
    if (i >= n || !isLetter(m_text[i]))
        return std::nullopt;
    tag.nameStart = i;
    while (i < n && isNameByte(m_text[i]))
        ++i;
    tag.nameEnd = i;
    tag.element = idOf(nameOf(tag));
    // Stands unless a '>' or a '<' is found, so a tag cut off by the end of the piece reaches to
    // that end and stays unfinished.
    tag.end = n;
    while (i < n) {
        const char c = m_text[i];
        if (c == '>') {
            tag.end = i + 1;
            tag.finished = true;
            // In "<br/>" the name ends at 3 and '>' is at 4 with '/' before it, so the tag closes
            // itself. An end tag never counts as self-closing.
            tag.selfClosing = !tag.closing && i > tag.nameEnd && m_text[i - 1] == '/';
            break;
        }
        if (c == '<') {
            tag.end = i; // a tag left unfinished before the next one
            break;
        }
        ++i;
        // A quote opens a value just after '=' and optional blanks. A stray apostrophe elsewhere
        // in the tag doesn't hide its '>'.
        if (c == '=') {
            while (i < n && isSpace(m_text[i]))
                ++i;
            if (i < n && (m_text[i] == '"' || m_text[i] == '\'')) {
                const qsizetype close = firstOf(m_text, m_text[i], i + 1, n);
                if (close < 0)
                    break; // the value runs to the end: unfinished
                i = close + 1;
            }
        }
    }
    return tag;
}

std::optional<Tag> TagScanner::tagAround(qsizetype position) const
{
    std::optional<Tag> found;
    const qsizetype lt = lastOf(m_text, '<', position);
    if (lt >= 0) {
        const std::optional<Tag> before = tagAt(lt);
        // A position right behind the '>' still belongs to the tag. In "<b></b>" position 3
        // touches both tags and the one before it wins.
        if (before && before->finished && before->end >= position)
            found = before;
    }
    if (!found && position < m_text.size() && m_text[position] == '<') {
        const std::optional<Tag> after = tagAt(position);
        if (after && after->finished)
            found = after;
    }
    if (!found)
        return std::nullopt;
    // The tag was read by its bytes alone. Its surroundings are looked at afterwards, as it may be
    // text in a comment or a script.
    const Context context = contextAt(found->start);
    if (context.place == Place::Comment)
        return std::nullopt;
    // In the text of a <script>, only its own end tag is a tag.
    if (context.place == Place::RawText
        && !(found->closing && context.rawTextStart && sameName(*found, *context.rawTextStart)))
        return std::nullopt;
    return found;
}

TagScanner::Context TagScanner::contextAt(qsizetype position) const
{
    position = std::min(position, m_text.size());
    // The last start or end tag of a <script> or the like before the position.
    qsizetype p = position;
    // Goes back from '<' to '<' until a raw-text tag settles the matter. The short name test keeps
    // this cheap, for most tags fail it.
    for (qsizetype lt; (lt = lastOf(m_text, '<', p)) >= 0;) {
        p = lt;
        bool closing = false;
        const QByteArrayView name = nameAfter(m_text, lt, closing);
        if (!isRawTextName(name) || !nameAt(m_text, lt + (closing ? 2 : 1), name))
            continue;
        // The nearest such tag ends its element, so the position isn't in raw text. What remains
        // is whether a comment is open.
        if (closing)
            break;
        const std::optional<Tag> start = tagAt(lt);
        // A position inside the start tag itself is not yet in its text.
        if (!start || !start->finished || start->end > position || start->selfClosing)
            break;
        // A <script> written inside a comment starts nothing.
        const qsizetype open = m_text.first(lt).lastIndexOf("<!--");
        // The search begins at the dashes of "<!--", so that "<!-->" counts as a comment already
        // closed.
        if (open >= 0 && m_text.sliced(open, lt - open).indexOf("-->", 2) < 0) {
            p = open;
            continue;
        }
        return {Place::RawText, start};
    }
    const qsizetype open = m_text.first(position).lastIndexOf("<!--");
    if (open < 0)
        return {};
    const qsizetype close = m_text.first(position).lastIndexOf("-->");
    // The last "-->" must come after the last "<!--", but may share its dashes: "<!-->" has open 0
    // and close 2 and is closed.
    return {close >= open + 2 ? Place::Markup : Place::Comment, std::nullopt};
}

// The limit bounds where a tag may start, not where it ends. A caller passing a tag's end
// therefore still gets that tag.
std::optional<Tag> TagScanner::nextTag(qsizetype from, qsizetype limit) const
{
    limit = std::min(limit, m_text.size());
    qsizetype i = from;
    while (i < limit) {
        const qsizetype lt = firstOf(m_text, '<', i, limit);
        if (lt < 0)
            return std::nullopt;
        const char next = lt + 1 < m_text.size() ? m_text[lt + 1] : '\0';
        if (next == '!' || next == '?') {
            qsizetype after;
            if (m_text.sliced(lt).startsWith("<!--")) {
                const qsizetype close = m_text.indexOf("-->", lt + 2);
                after = close < 0 ? -1 : close + 3;
            } else {
                const qsizetype close = firstOf(m_text, '>', lt, m_text.size());
                after = close < 0 ? -1 : close + 1;
            }
            // A comment without an end takes in the rest of the piece, so no tag follows.
            if (after < 0)
                return std::nullopt;
            i = after;
            continue;
        }
        const std::optional<Tag> tag = tagAt(lt);
        if (tag && tag->finished)
            return tag;
        // An unfinished tag stops at the next '<', and reading goes on there.
        i = tag ? std::max(tag->end, lt + 1) : lt + 1;
    }
    return std::nullopt;
}

// Each call returns the finished tag before at.before and moves at.before to that tag's start, so
// repeated calls walk back through the piece.
std::optional<Tag> TagScanner::previousTag(Backwards &at) const
{
    constexpr qsizetype unknown = -2;
    for (qsizetype p = at.before; p >= 0;) {
        const qsizetype lt = lastOf(m_text, '<', p);
        if (lt < 0)
            break;
        // The last comment end stays right while the walk moves back without passing it, so it is
        // looked up once and not for every tag. -1 means there is none, -2 that it must be looked
        // up.
        if (at.commentEnd == unknown)
            at.commentEnd = m_text.first(p).lastIndexOf("-->");
        // Without a "<!--" before it, p becomes -1 and the walk ends.
        if (at.commentEnd > lt) {
            // A comment lies between: go on before its start.
            p = m_text.first(at.commentEnd).lastIndexOf("<!--");
            at.commentEnd = unknown;
            continue;
        }
        const std::optional<Tag> tag = tagAt(lt);
        // A tag reaching beyond p surrounds the place the walk began from and doesn't lie before
        // it.
        if (!tag || !tag->finished || tag->end > p) {
            p = lt;
            continue;
        }
        at.before = tag->start;
        // Jumps from the end tag to the start of its element, so a '<' in a script's text isn't
        // taken for a tag. The start tag itself is passed over too, and callers don't meet it.
        if (tag->closing && isRawText(tag->element)) {
            const std::optional<Tag> rawStart = rawTextStartBefore(tag->start, nameOf(*tag));
            at.before = rawStart ? rawStart->start : -1; // its text begins beyond the piece: stop there
            at.commentEnd = unknown;
        }
        return tag;
    }
    at.before = -1;
    return std::nullopt;
}

qsizetype TagScanner::rawTextEnd(qsizetype from, QByteArrayView name) const
{
    // Gives the '<' of the end tag and not the place behind it, because endingOf must still read
    // that tag to match it.
    for (qsizetype i = from, lt; (lt = firstOf(m_text, '<', i, m_text.size())) >= 0; i = lt + 1)
        if (lt + 1 < m_text.size() && m_text[lt + 1] == '/' && nameAt(m_text, lt + 2, name))
            return lt;
    return m_text.size();
}

std::optional<Tag> TagScanner::rawTextStartBefore(qsizetype before, QByteArrayView name) const
{
    for (qsizetype p = before, lt; (lt = lastOf(m_text, '<', p)) >= 0; p = lt) {
        if (!nameAt(m_text, lt + 1, name))
            continue;
        // The start tag has to be complete before the given position. Self-closing ones are
        // skipped, as they hold no text.
        const std::optional<Tag> start = tagAt(lt);
        if (start && start->finished && !start->selfClosing && start->end <= before)
            return start;
    }
    return std::nullopt;
}

bool TagScanner::sameName(const Tag &a, const Tag &b) const
{
    // Unknown elements have negative numbers and are compared by their names, ignoring case. A
    // known and an unknown element never match.
    if (a.element >= 0 || b.element >= 0)
        return a.element == b.element;
    return equalNoCase(nameOf(a), nameOf(b));
}

bool TagScanner::opens(const Tag &tag) const
{
    return tag.finished && !tag.closing && !tag.selfClosing && !isVoid(tag.element);
}

TagScanner::Ending TagScanner::endingOf(const Tag &start, qsizetype limit) const
{
    // The start tag sits at index 0 of the stack, and the checks below for 0 mean that this very
    // element has ended.
    OpenStack open;
    open.push(start);
    // Reading begins behind the text of a script or the like, whose '<' must not open elements.
    qsizetype i = isRawText(start.element) ? rawTextEnd(start.end, nameOf(start)) : start.end;
    while (const std::optional<Tag> tag = nextTag(i, limit)) {
        i = tag->end;
        if (!tag->closing) {
            if (!opens(*tag))
                continue;
            // A start tag can end open elements without their end tags. At index 0 the start tag
            // asked about is ended that way; a higher index drops that element and those inside it
            // before the new one is pushed.
            const qsizetype ended = firstEndedByStartTag(tag->element, open.elements);
            if (ended == 0)
                return {Ending::Implied, {}};
            if (ended > 0)
                open.truncate(size_t(ended));
            open.push(*tag);
            if (isRawText(tag->element))
                i = rawTextEnd(i, nameOf(*tag));
            continue;
        }
        // An end tag belongs to the innermost open element of its name. For "<div><b></div>" the
        // stack is div, b; the search passes b, stops at 0 and reports the end tag, although b was
        // never closed.
        qsizetype match = qsizetype(open.tags.size()) - 1;
        while (match >= 0 && !sameName(open.tags[size_t(match)], *tag))
            --match;
        if (match == 0)
            return {Ending::EndTag, *tag};
        // A match above 0 closes that element and those within it. Without a match the end tag is
        // ignored, unless it belongs to an element around the start tag and ends that one by
        // implication.
        if (match > 0)
            open.truncate(size_t(match));
        else if (hasOptionalEnd(start.element) && endTagEnds(tag->element, start.element))
            return {Ending::Implied, {}};
    }
    return {};
}

std::optional<Tag> TagScanner::partnerOf(const Tag &tag) const
{
    if (!tag.finished)
        return std::nullopt;
    if (!tag.closing) {
        if (!opens(tag))
            return std::nullopt;
        const Ending ending = endingOf(tag, m_text.size());
        // An element ended by implication has no end tag, and so no partner.
        return ending.kind == Ending::EndTag ? std::optional(ending.endTag) : std::nullopt;
    }
    if (isRawText(tag.element))
        return rawTextStartBefore(tag.start, nameOf(tag));
    // The start tags of its name before it, nearest first: the one whose
    // element this end tag ends.
    qsizetype budget = kSearchesPerPiece * m_text.size();
    Backwards at{tag.start};
    while (const std::optional<Tag> earlier = previousTag(at)) {
        if (earlier->closing || !opens(*earlier) || !sameName(*earlier, tag))
            continue;
        // Reading up to the end of the tag is enough: either it ends this start tag or the start
        // tag is the wrong one.
        const Ending ending = endingOf(*earlier, tag.end);
        // In "<b><b></b></b>" take the end tag at 10. The start tag at 3 is ended at 6, so it is
        // refused; the one at 0 is ended at 10 and is the partner.
        if (ending.kind == Ending::EndTag && ending.endTag.start == tag.start)
            return earlier;
        // Each failed try costs the distance it had to read. A piece of 1000 bytes allows about
        // 4000 bytes of tries, which keeps deeply nested equal tags from taking quadratic time.
        budget -= tag.start - earlier->start;
        if (budget < 0)
            break;
    }
    return std::nullopt;
}

std::optional<Tag> TagScanner::innermostOpenAt(qsizetype position) const
{
    const Context context = contextAt(position);
    if (context.place == Place::RawText)
        return context.rawTextStart;
    if (context.place == Place::Comment)
        return std::nullopt;
    // Going backwards, end tags come before their start tags, so each is counted until a start tag
    // of its name uses it up. In "<i><b>x</b>" the </b> makes b 1, <b> takes it back to 0, and <i>
    // is found with nothing pending.
    PendingEnds pending;
    qsizetype budget = kSearchesPerPiece * m_text.size();
    Backwards at{position};
    while (const std::optional<Tag> earlier = previousTag(at)) {
        if (earlier->closing) {
            // previousTag has already jumped to before the start of this element, so counting its
            // end tag would leave a count that nothing takes back.
            if (isRawText(earlier->element))
                continue; // the element ended before the position
            ++pending.countOf(nameOf(*earlier));
            ++pending.total;
            continue;
        }
        if (!opens(*earlier))
            continue;
        // The start tag is paired with an end tag already met, so its element closed before the
        // position.
        if (int &count = pending.countOf(nameOf(*earlier)); count > 0) {
            --count;
            --pending.total;
            continue;
        }
        // An end tag after it of an element around it ended it too.
        if (pending.total > 0)
            continue;
        // The counts know only written end tags. Reading forwards to the position also rules out
        // an element that a later tag ended by implication.
        if (endingOf(*earlier, position).kind == Ending::Open)
            return earlier;
        budget -= position - earlier->start;
        if (budget < 0)
            break;
    }
    return std::nullopt;
}
