/*
 * Walks a page's UTF-8 bytes once, left to right, and gathers the byte spans of its words. At each
 * position outsideMarkup either jumps over markup with endOfMarkup, and over a script's or style's
 * content with endOfRawText, or steps past a character reference, or reads a run of word
 * characters through characterAt. The walk starts at byte 0 even when later words are asked for,
 * since being inside a tag can't be told from the middle of the text. Nothing is kept between
 * calls.
 */
#include "editor/spelling_words.h"
#include <QChar>

namespace {
// The character at i and its length in bytes; a broken sequence reads as one byte of U+FFFD.
char32_t characterAt(QByteArrayView text, qint64 i, int &length)
{
    const auto byte = static_cast<unsigned char>(text[i]);
    length = 1;
    if (byte < 0x80)
        return byte;
    // The lead byte tells how many bytes follow it. A continuation byte found here on its own,
    // 0x80 to 0xBF, gives 0 and reads as a broken sequence.
    const int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= text.size())
        return 0xFFFD;
    // The mask drops the length bits of the lead byte. For C3 A9, extra is 1 and 0xC3 & 0x1F is 3;
    // the loop then makes (3 << 6) | 0x29 = 0xE9, é.
    char32_t code = byte & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | (next & 0x3F);
    }
    length = extra + 1;
    return code;
}

// Combining marks count as letters, so an accent written as a character of its own doesn't split
// its word.
bool isLetter(char32_t c) { return QChar::isLetter(c) || QChar::category(c) == QChar::Mark_NonSpacing; }
bool joinsWord(char32_t c) { return c == u'-' || c == u'\'' || c == 0x2019; }
bool isNamePart(char32_t c) { return QChar::isDigit(c) || c == u'_'; }

bool startsWithNoCase(QByteArrayView text, qint64 i, QByteArrayView word)
{
    // The size is tested first because sliced() must not reach past the end of the text.
    return text.size() - i >= word.size() && text.sliced(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where the markup starting at the '<' at i ends (just past it), and the
// element whose raw text follows it ("script", "style"), if any.
qint64 endOfMarkup(QByteArrayView text, qint64 i, QByteArrayView &rawElement)
{
    rawElement = {};
    if (startsWithNoCase(text, i, "<!--")) {
        const qint64 end = text.indexOf("-->", i + 4);
        return end < 0 ? text.size() : end + 3;
    }
    for (QByteArrayView name : {QByteArrayView("script"), QByteArrayView("style")})
        if (startsWithNoCase(text, i + 1, name)) {
            // The byte after the name decides: "<style-x>" holds no raw text, and neither does a
            // name cut off by the end of the text.
            const qint64 after = i + 1 + name.size();
            if (after < text.size() && !isAsciiLetter(text[after]) && text[after] != '-')
                rawElement = name;
        }
    // A '>' inside a quoted attribute value doesn't end the tag. A quote left open takes the rest
    // of the text with it.
    char quote = 0;
    for (qint64 j = i + 1; j < text.size(); ++j) {
        const char c = text[j];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return j + 1;
        }
    }
    return text.size();
}

// Past the end tag of a raw-text element, or the end of the text.
qint64 endOfRawText(QByteArrayView text, qint64 i, QByteArrayView element)
{
    for (qint64 j = text.indexOf("</", i); j >= 0; j = text.indexOf("</", j + 2))
        if (startsWithNoCase(text, j + 2, element)) {
            const qint64 close = text.indexOf('>', j);
            return close < 0 ? text.size() : close + 1;
        }
    return text.size();
}

bool startsMarkup(QByteArrayView text, qint64 i)
{
    // A '<' before a blank or a digit, as in "a < b", is plain text.
    if (i + 1 >= text.size())
        return false;
    const char next = text[i + 1];
    return isAsciiLetter(next) || next == '/' || next == '!' || next == '?';
}
} // namespace

std::vector<SpellingWords::Span> SpellingWords::outsideMarkup(QByteArrayView text, qint64 from)
{
    std::vector<Span> words;
    qint64 i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '<' && startsMarkup(text, i)) {
            QByteArrayView raw;
            i = endOfMarkup(text, i, raw);
            if (!raw.isEmpty())
                i = endOfRawText(text, i, raw);
            continue;
        }
        if (c == '&') {
            qint64 j = i + 1;
            // A reference needs its ';' within 40 bytes. Without it just the '&' is skipped, so
            // "R&D" gives the words "R" and "D".
            while (j < text.size() && j - i < 40 && (isAsciiLetter(text[j]) || (text[j] >= '0' && text[j] <= '9') || text[j] == '#'))
                ++j;
            i = (j < text.size() && text[j] == ';') ? j + 1 : i + 1;
            continue;
        }
        int length = 0;
        const char32_t first = characterAt(text, i, length);
        if (!isLetter(first) && !isNamePart(first)) {
            i += length;
            continue;
        }
        // A run of letters, digits, underscores and joiners; a word only
        // when it holds letters alone (joiners inside).
        const qint64 start = i;
        qint64 end = i;
        bool name = false;
        while (i < text.size()) {
            const char32_t ch = characterAt(text, i, length);
            if (isLetter(ch)) {
                i += length;
                end = i;
            } else if (isNamePart(ch)) {
                name = true;
                i += length;
                end = i;
            } else if (joinsWord(ch) && i + length < text.size()) {
                // A joiner stays in the word when a letter follows it. "don't" is one span of 5
                // bytes, while "dogs' " ends after 4.
                int nextLength = 0;
                if (!isLetter(characterAt(text, i + length, nextLength)))
                    break;
                i += length;
            } else {
                break;
            }
        }
        i = std::max(i, end);
        // A word that begins before from is dropped even if it reaches past it, so a span never
        // starts in the middle of a word.
        if (!name && start >= from)
            words.push_back({start, end - start});
    }
    return words;
}
