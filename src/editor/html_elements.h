#pragma once
#include <QByteArrayView>
#include <QList>
#include <span>

// The elements of HTML and their attributes, as the HTML standard lists them,
// with what the tag help needs to know of each: whether it has an end tag,
// whether its text holds no tags, when its end tag may be left out.
namespace HtmlElements {

enum Flag : unsigned {
    Void = 1,        // no content and no end tag (<br>, <img>)
    RawText = 2,     // its text is not markup (<script>, <style>, <textarea>, <title>)
    OptionalEnd = 4, // its end tag may be left out (<li>, <p>, <td>)
    Obsolete = 8,    // still met in pages, no longer offered
};

struct Element {
    const char *name;
    unsigned flags;
    const char *attributes; // its own attributes, blank-separated
};

// The number of the element of that name, any letter case (-1 for a name
// HTML does not define), and the element of a number or a name.
int idOf(QByteArrayView name);
const Element *find(QByteArrayView name);

bool isVoid(int id);
bool isRawText(int id);
bool hasOptionalEnd(int id);
bool isVoid(QByteArrayView name);
bool isRawText(QByteArrayView name);
bool hasOptionalEnd(QByteArrayView name);

// Names of the current elements, sorted.
const QList<QByteArrayView> &currentNames();
// The attributes every element takes (event handlers included), sorted.
const QList<QByteArrayView> &globalAttributes();
// The attributes an element takes: its own and the global ones, sorted. An
// unknown element takes the global ones.
QList<QByteArrayView> attributesOf(QByteArrayView element);
// An attribute whose presence alone says yes (<input disabled>).
bool isBooleanAttribute(QByteArrayView attribute);

// Where a start tag of the element `start` ends open elements whose end tags
// were left out: `open` holds the open elements by number, outermost first;
// the answer is the outermost of them it ends (it and all inside it end), or
// -1. A <li> ends the <li> before it, but not one outside the <ul> it sits in;
// a <tr> ends the open cells and row. Unknown elements (-1) take no part.
qsizetype firstEndedByStartTag(int start, std::span<const int> open);
// Whether the end tag of `end`, met while `open` (an element with an optional
// end tag) is still open, ends it: the end of the element that holds it.
bool endTagEnds(int end, int open);

// Name characters of a tag: letters, digits, '-', '_', ':' and '.'.
inline bool isNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
        || c == ':' || c == '.';
}
inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool equalNoCase(QByteArrayView a, QByteArrayView b);

} // namespace HtmlElements
