#include "editor/auto_close.h"
#include "editor/html_elements.h"

using HtmlElements::isNameByte;

namespace {
// Whether the start tag just finished is already closed by the end tag right
// after it: that end tag closes no element begun before it (<div>|</div>
// with the '>' typed again), or closed one the new tag ends (<li>a<li>|</li>);
// in <div><div>|</div> it stays the outer one's.
bool endTagFollowsFor(const TagScanner &scanner, const Tag &tag)
{
    const QByteArrayView text = scanner.text();
    const QByteArrayView name = scanner.nameOf(tag);
    const QByteArrayView after = text.sliced(tag.end);
    const qsizetype closed = name.size() + 2;
    if (!(after.size() >= closed && after.startsWith("</") && HtmlElements::equalNoCase(after.sliced(2, name.size()), name)
          && (after.size() == closed || !isNameByte(after[closed]))))
        return false;
    QByteArray without = text.toByteArray();
    without.replace(tag.start, tag.end - tag.start, QByteArray(tag.end - tag.start, ' '));
    const TagScanner before(without);
    const std::optional<Tag> endTag = before.tagAt(tag.end);
    const std::optional<Tag> owner = endTag ? before.partnerOf(*endTag) : std::nullopt;
    // The end tag was an earlier element's; it stays that element's unless
    // the new tag ends it (a <li> typed after an open <li>).
    return !owner || !scanner.openAt(*owner, tag.end);
}
} // namespace

std::optional<AutoClose::Insertion> AutoClose::afterGreaterThan(const TagScanner &scanner, qsizetype caret)
{
    const QByteArrayView text = scanner.text();
    if (caret <= 0 || caret > text.size() || text[caret - 1] != '>')
        return std::nullopt;
    const qsizetype lt = text.first(caret - 1).lastIndexOf('<');
    const std::optional<Tag> tag = scanner.tagAt(lt);
    if (!tag || !tag->finished || tag->end != caret || tag->closing || tag->selfClosing
        || HtmlElements::isVoid(tag->element))
        return std::nullopt;
    if (scanner.contextAt(tag->start).place != TagScanner::Place::Markup)
        return std::nullopt;
    const QByteArrayView name = scanner.nameOf(*tag);
    if (endTagFollowsFor(scanner, *tag))
        return std::nullopt;
    return Insertion{caret, "</" + name.toByteArray() + '>', caret};
}

std::optional<AutoClose::Insertion> AutoClose::afterSlash(const TagScanner &scanner, qsizetype caret)
{
    const QByteArrayView text = scanner.text();
    if (caret < 2 || caret > text.size() || text[caret - 1] != '/' || text[caret - 2] != '<')
        return std::nullopt;
    if (caret < text.size() && isNameByte(text[caret]))
        return std::nullopt;
    const std::optional<Tag> open = scanner.innermostOpenAt(caret - 2);
    if (!open)
        return std::nullopt;
    const QByteArray completion = scanner.nameOf(*open).toByteArray() + '>';
    return Insertion{caret, completion, caret + completion.size()};
}
