/*
 * Finds out what is being typed at the caret, lists the names that fit and turns a chosen one into
 * text to insert. contextAt() looks back from the caret and fills a Context; entries() filters the
 * element, attribute or reference names by its prefix, and accept() needs the same Context to know
 * what kind of entry was chosen. No state is kept between the calls, so a Context fits only the
 * text it was taken from.
 */
#include "editor/completion_source.h"
#include "editor/html_elements.h"
#include "editor/html_entities.h"
#include <QChar>
#include <QString>
#include <algorithm>

namespace CompletionSource {
namespace {
using HtmlElements::isLetter;
using HtmlElements::isNameByte;

// Bounds the walk back from the caret, so a long run of name bytes is not scanned to its start on
// each call.
constexpr qsizetype kLongestWord = 64;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Changes ASCII letters only; the bytes of a multi-byte UTF-8 character pass through unchanged.
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool startsNoCase(QByteArrayView text, QByteArrayView prefix)
{
    // The size test has to come first: first() must not be asked for more bytes than the text has.
    return text.size() >= prefix.size() && HtmlElements::equalNoCase(text.first(prefix.size()), prefix);
}

// One lower-case letter decides against upper case, and at least one capital is needed: "H1"
// counts, while "Hr", "1" and an empty prefix do not.
bool typedInUpperCase(QByteArrayView prefix)
{
    bool letters = false;
    for (char c : prefix) {
        if (c >= 'a' && c <= 'z')
            return false;
        letters = letters || (c >= 'A' && c <= 'Z');
    }
    return letters;
}

QByteArray cased(QByteArrayView name, bool upperCase)
{
    QByteArray text = name.toByteArray();
    if (upperCase)
        std::transform(text.begin(), text.end(), text.begin(), upper);
    return text;
}

// A reference's characters as the list shows them: marks on a dotted circle,
// spaces and invisible characters by their code.
QByteArray shownCharacters(const HtmlEntities::Entity &entity)
{
    QString shown;
    for (const char32_t c : {entity.first, entity.second}) {
        // Zero in a character's place means the reference has none there.
        if (c == 0)
            continue;
        const QChar::Category category = QChar::category(c);
        const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing
            || category == QChar::Mark_SpacingCombining;
        const bool invisible = !QChar::isPrint(c) || QChar::isSpace(c) || category == QChar::Other_Format;
        if (!shown.isEmpty())
            shown += u' ';
        // A no-break space is shown as "U+00A0"; the raw character would look like an empty entry.
        if (invisible)
            shown += QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        else if (mark)
            shown += QChar(0x25CC) + QString::fromUcs4(&c, 1);
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown.toUtf8();
}

// Reads the attributes of a start tag from after its name up to the caret:
// those it has, and whether the caret stands where an attribute name goes.
bool atAttributeName(QByteArrayView text, qsizetype from, qsizetype wordStart, QList<QByteArray> &present)
{
    qsizetype i = from;
    // Stops at wordStart, not at the caret, so the word being typed is not counted among the
    // attributes present and can still be offered.
    while (i < wordStart) {
        if (isSpace(text[i])) {
            ++i;
            continue;
        }
        const char c = text[i];
        if (c == '>' || c == '<')
            return false;
        if (c == '=') {
            ++i;
            while (i < wordStart && isSpace(text[i]))
                ++i;
            if (i < wordStart && (text[i] == '"' || text[i] == '\'')) {
                const qsizetype close = text.sliced(i + 1, wordStart - i - 1).indexOf(text[i]);
                if (close < 0)
                    return false; // inside a quoted value
                // close counts from the byte after the opening quote, so 2 more steps past both
                // quotes: with "ab" at 0, close is 2 and i becomes 4.
                i += close + 2;
            } else {
                while (i < wordStart && !isSpace(text[i]) && text[i] != '>')
                    ++i;
                if (i == wordStart)
                    return false; // inside an unquoted value
            }
            continue;
        }
        const qsizetype nameStart = i;
        while (i < wordStart && !isSpace(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '<')
            ++i;
        // Lower case, because entries() looks names up here byte for byte.
        present.append(text.sliced(nameStart, i - nameStart).toByteArray().toLower());
    }
    // A blank must stand right before the word; directly after a closing quote no attribute name
    // is offered yet.
    return wordStart > from && isSpace(text[wordStart - 1]);
}
} // namespace

std::optional<Context> contextAt(const TagScanner &scanner, qsizetype caret)
{
    const QByteArrayView text = scanner.text();
    if (caret <= 0 || caret > text.size())
        return std::nullopt;
    if (caret < text.size() && isNameByte(text[caret]))
        return std::nullopt;
    qsizetype start = caret;
    while (start > 0 && caret - start < kLongestWord && isNameByte(text[start - 1]))
        --start;
    if (start > 0 && caret - start < kLongestWord && text[start - 1] == '&') {
        const QByteArrayView word = text.sliced(start, caret - start);
        // An empty word passes, so a bare '&' already gives a list; a name byte that is neither
        // letter nor digit rules a reference out.
        if (!std::all_of(word.begin(), word.end(), [](char c) { return isLetter(c) || isDigit(c); }))
            return std::nullopt;
        if (scanner.contextAt(start - 1).place != TagScanner::Place::Markup)
            return std::nullopt;
        return Context{Kind::Entity, start, word.toByteArray(), {}, {}};
    }
    if (start > 0 && text[start - 1] == '<') {
        // A bare '<' is accepted with an empty prefix, but "<1" cannot begin an element name.
        if (start < caret && !isLetter(text[start]))
            return std::nullopt;
        if (scanner.contextAt(start - 1).place != TagScanner::Place::Markup)
            return std::nullopt;
        return Context{Kind::Element, start, text.sliced(start, caret - start).toByteArray(), {}, {}};
    }
    // Inside a start tag, after its name.
    const qsizetype lt = text.first(start).lastIndexOf('<');
    const std::optional<Tag> tag = scanner.tagAt(lt);
    // nameEnd at or past start means the caret is still at the tag's name; a finished tag ending
    // at or before the caret has been left already.
    if (!tag || tag->closing || tag->nameEnd >= start || (tag->finished && tag->end <= caret))
        return std::nullopt;
    if (tag->end < caret) // an unfinished tag stopped by a '<' before the caret
        return std::nullopt;
    Context context{Kind::Attribute, start, text.sliced(start, caret - start).toByteArray(),
                    scanner.nameOf(*tag).toByteArray(), {}};
    if (!atAttributeName(text, tag->nameEnd, start, context.present))
        return std::nullopt;
    if (scanner.contextAt(lt).place != TagScanner::Place::Markup)
        return std::nullopt;
    return context;
}

QList<QByteArray> entries(const Context &context)
{
    QList<QByteArray> found;
    const bool upperCase = typedInUpperCase(context.prefix);
    switch (context.kind) {
    case Kind::Element:
        for (QByteArrayView name : HtmlElements::currentNames())
            if (startsNoCase(name, context.prefix))
                found.append(cased(name, upperCase));
        break;
    case Kind::Attribute:
        for (QByteArrayView name : HtmlElements::attributesOf(context.element))
            if (startsNoCase(name, context.prefix) && !context.present.contains(name.toByteArray()))
                found.append(cased(name, upperCase));
        break;
    case Kind::Entity:
        // References keep their own letter case whatever the prefix looks like, since case tells
        // them apart, as in Eacute and eacute.
        for (const HtmlEntities::Entity &entity : HtmlEntities::all())
            if (startsNoCase(QByteArrayView(entity.name), context.prefix))
                found.append(QByteArray(entity.name) + ' ' + shownCharacters(entity));
        break;
    }
    // Names that differ only in letter case compare equal, so the stable sort keeps them in table
    // order.
    std::stable_sort(found.begin(), found.end(), listsBefore);
    return found;
}

Accepted accept(const Context &context, QByteArrayView entry, QByteArrayView after)
{
    // Cuts off the characters shown after a reference's name; an entry without a blank is taken
    // whole.
    const qsizetype blank = entry.indexOf(' ');
    const QByteArray name = (blank < 0 ? entry : entry.first(blank)).toByteArray();
    switch (context.kind) {
    case Kind::Element:
        return {name, name.size()};
    case Kind::Attribute:
        if (after.startsWith('=') || HtmlElements::isBooleanAttribute(name))
            return {name, name.size()};
        // For href the text is href="" and the caret goes to 4 + 2 = 6, between the quotes.
        return {name + "=\"\"", name.size() + 2};
    case Kind::Entity:
        if (after.startsWith(';'))
            return {name, name.size() + 1};
        return {name + ';', name.size() + 1};
    }
    return {};
}

// A blank sorts below letters, so the entry for "lt" comes before that for "lte"; where one text
// begins the other, the shorter comes first.
bool listsBefore(QByteArrayView a, QByteArrayView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char x = upper(a[i]), y = upper(b[i]);
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

} // namespace CompletionSource
