#pragma once
#include "editor/tag_scanner.h"
#include <QByteArray>
#include <optional>

// Text typing adds to close a tag: after the '>' of a start tag its end tag
// (<div class="x">|</div>), after "</" the name of the element open there. Tag
// names keep the letter case they were typed in.
namespace AutoClose {

// Text to insert at a position of the scanned piece; the caret goes to caret.
struct Insertion {
    qsizetype at = 0;
    QByteArray text;
    qsizetype caret = 0;
    bool operator==(const Insertion &) const = default;
};

// After a '>' typed just before caret. Nothing for void elements, tags closed
// with "/>", end tags, tags in comments or in the text of a <script> or the
// like, and a start tag whose end tag follows right after the caret.
std::optional<Insertion> afterGreaterThan(const TagScanner &scanner, qsizetype caret);

// After a '/' typed just before caret, following a '<': the name of the
// innermost open element and '>'. Nothing in comments, or where a name
// already follows the caret.
std::optional<Insertion> afterSlash(const TagScanner &scanner, qsizetype caret);

} // namespace AutoClose
