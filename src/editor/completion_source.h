#pragma once
#include "editor/tag_scanner.h"
#include <QByteArray>
#include <QList>
#include <optional>

// What the completion list offers while a page is typed: element names after
// '<', the attributes of the element inside its start tag, and the named
// character references after '&', each shown with its character.
namespace CompletionSource {

enum class Kind { Element, Attribute, Entity };

struct Context {
    Kind kind = Kind::Element;
    qsizetype wordStart = 0;   // where the part typed so far starts
    QByteArray prefix;         // the part typed so far
    QByteArray element;        // for attributes: the tag's element
    QList<QByteArray> present; // for attributes: those the tag already has
};

// What is being typed just before caret, where a list can help; nothing in
// comments, in the text of a <script> and the like, inside attribute values
// (but for references) and inside a word.
std::optional<Context> contextAt(const TagScanner &scanner, qsizetype caret);

// The entries for the context whose start matches the prefix in any letter
// case, as UTF-8, in the order of their upper-case forms (the order the
// editing component's list searches in). Element and attribute names come in
// upper case when the prefix was typed so; attributes the tag has are left
// out; a reference shows its character after a blank.
QList<QByteArray> entries(const Context &context);

// The text an accepted entry puts in place of the typed part, and where the
// caret goes, counted from the part's start. An attribute that takes a value
// comes with ="" and the caret between the quotes; a reference ends in ';'.
// `after` is the text following the caret: a '=' or ';' there is not doubled.
struct Accepted {
    QByteArray text;
    qsizetype caret = 0;
    bool operator==(const Accepted &) const = default;
};
Accepted accept(const Context &context, QByteArrayView entry, QByteArrayView after);

// Orders entries as the editing component's list compares them.
bool listsBefore(QByteArrayView a, QByteArrayView b);

} // namespace CompletionSource
