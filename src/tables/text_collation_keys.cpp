/*
 * Turns texts into byte strings that a plain byte comparison puts in collation order. One class
 * makes a key, through ICU or, without a collator, by folding UTF-16 units itself. The other
 * stands before it: a hit is answered from two flat buffers that its slots point into, a miss is
 * passed on and the result appended there.
 */
#include "tables/text_collation_keys.h"
#include <QHash>
#include <algorithm>
#include <climits>
#include <cstring>
#include <unicode/ucol.h>

TextCollationKeys::TextCollationKeys(const QLocale &locale)
{
    // A null m_collator is what sends keyOf to its own folding, so a locale ICU fails to open ends
    // up there too.
    if (locale.language() == QLocale::C) return;
    UErrorCode status = U_ZERO_ERROR;
    // ICU's locale names join their parts with underscores: en-GB becomes en_GB.
    const QByteArray name = locale.bcp47Name().replace(u'-', u'_').toLatin1();
    UCollator *collator = ucol_open(name.constData(), &status);
    if (U_FAILURE(status)) {
        if (collator) ucol_close(collator);
        return;
    }
    // Secondary strength still tells accents apart. With numeric collation off, digits compare one
    // by one, so "10" comes before "9"; non-ignorable keeps spaces and punctuation significant.
    const std::pair<UColAttribute, UColAttributeValue> attributes[] = {
        {UCOL_NORMALIZATION_MODE, UCOL_ON},
        {UCOL_STRENGTH, UCOL_SECONDARY}, // letter case ignored
        {UCOL_NUMERIC_COLLATION, UCOL_OFF},
        {UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE},
    };
    for (const auto &[attribute, value] : attributes) {
        // ICU calls do nothing when handed a failed status, so without this reset one refused
        // attribute would block those after it.
        status = U_ZERO_ERROR;
        ucol_setAttribute(collator, attribute, value, &status);
    }
    m_collator = collator;
}

TextCollationKeys::~TextCollationKeys()
{
    if (m_collator) ucol_close(m_collator);
}

QByteArrayView TextCollationKeys::keyOf(QStringView text)
{
    // The cap keeps three bytes a unit, and two plus 16, within an int. Units past it do not reach
    // the key.
    const int length = int(std::min<qsizetype>(text.size(), INT_MAX / 4));
    if (!m_collator) {
        // Each unit folded as QString's comparison without case folds it (a
        // low surrogate after a high one with the character they make), in
        // one byte below 0x80, two bytes from 0x80 up to 0x3FFF, three bytes
        // above: the first byte tells the length, so keys compare as the
        // units do.
        m_key.resize(size_t(length) * 3);
        char *out = m_key.data();
        char16_t last = 0;
        for (int i = 0; i < length; ++i) {
            const char16_t unit = text[i].unicode();
            char32_t folded;
            if (unit < 0x80)
                folded = unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
            else if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
                folded = QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(last, unit)));
            else
                folded = QChar::toCaseFolded(char32_t(unit));
            // The unit is kept unfolded, as the surrogate test needs the original pair.
            last = unit;
            // U+0416 folds to U+0436 and gives 84 36; U+4E2D gives C0 4E 2D. Two-byte keys lead
            // with at most BF, so they stay below C0.
            if (folded < 0x80) {
                *out++ = char(folded);
            } else if (folded < 0x4000) {
                *out++ = char(0x80 | folded >> 8);
                *out++ = char(folded & 0xFF);
            } else {
                *out++ = char(0xC0);
                *out++ = char(folded >> 8);
                *out++ = char(folded & 0xFF);
            }
        }
        return {m_key.data(), out - m_key.data()};
    }
    // The collator puts an empty text before any other, even one it ignores all of.
    if (text.isEmpty()) return {};
    const auto *units = reinterpret_cast<const UChar *>(text.utf16());
    // Two bytes a unit is only a first guess: ICU returns the size it needs even when the buffer
    // is too short, and the second call then fits. A failure returns 0, which ends as an empty
    // key.
    if (m_key.size() < size_t(length) * 2 + 16) m_key.resize(size_t(length) * 2 + 16);
    auto *key = reinterpret_cast<uint8_t *>(m_key.data());
    int size = ucol_getSortKey(m_collator, units, length, key, int(m_key.size()));
    if (size > int(m_key.size())) {
        m_key.resize(size_t(size));
        key = reinterpret_cast<uint8_t *>(m_key.data());
        size = ucol_getSortKey(m_collator, units, length, key, size);
    }
    // The key ends with a zero byte, and holds none before it.
    return {m_key.data(), std::max(size - 1, 0)};
}

int TextCollationKeys::compare(QByteArrayView left, QByteArrayView right)
{
    const qsizetype shorter = std::min(left.size(), right.size());
    // memcmp takes bytes as unsigned, so 84 sorts after 7A whatever the sign of char.
    const int common = shorter > 0 ? std::memcmp(left.data(), right.data(), size_t(shorter)) : 0;
    if (common != 0) return common < 0 ? -1 : 1;
    return left.size() < right.size() ? -1 : (right.size() < left.size() ? 1 : 0);
}

RememberedCollationKeys::RememberedCollationKeys(const QLocale &locale, int slotBits, qsizetype roomBytes)
    : m_keys(locale), m_slotCount(size_t(1) << slotBits), m_roomBytes(roomBytes)
{
}

QByteArrayView RememberedCollationKeys::keyOf(QStringView text)
{
    if (m_slots.empty()) {
        // Both buffers get their full room at once, here and again after release().
        m_slots.resize(m_slotCount);
        m_texts.reserve(size_t(m_roomBytes) / sizeof(char16_t));
        m_keyBytes.reserve(size_t(m_roomBytes));
    }
    // The slot count is a power of two, so the mask keeps the hash's low bits: 15 bits give 32768
    // slots.
    Slot &slot = m_slots[qHash(text) & (m_slots.size() - 1)];
    // The hash only picks the slot; comparing the whole text makes a collision a miss, not a wrong
    // key. The used flag tells an untouched slot from one holding an empty text.
    if (slot.used && QStringView(m_texts.data() + slot.textAt, slot.textLength) == text)
        return {m_keyBytes.data() + slot.keyAt, qsizetype(slot.keyLength)};
    // This key lies in m_keys' own buffer, so forget() below cannot spoil it.
    const QByteArrayView key = m_keys.keyOf(text);
    const qsizetype textRoom = m_roomBytes / qsizetype(sizeof(char16_t));
    if (text.size() > textRoom || key.size() > m_roomBytes) return key;
    // forget() resets the slots in place, so the slot reference stays good. It must come before
    // the offsets are taken. An overwritten slot's old bytes stay in the buffers until then.
    if (qsizetype(m_texts.size()) + text.size() > textRoom || qsizetype(m_keyBytes.size()) + key.size() > m_roomBytes)
        forget();
    slot = {quint32(m_texts.size()), quint32(text.size()), quint32(m_keyBytes.size()), quint32(key.size()), true};
    m_texts.insert(m_texts.end(), text.utf16(), text.utf16() + text.size());
    m_keyBytes.insert(m_keyBytes.end(), key.begin(), key.end());
    return key;
}

void RememberedCollationKeys::release()
{
    if (m_slots.empty()) return;
    // Assigning new vectors frees the memory, which clear() would keep.
    m_slots = std::vector<Slot>();
    m_texts = std::vector<char16_t>();
    m_keyBytes = std::vector<char>();
}

void RememberedCollationKeys::forget()
{
    // Slots hold offsets into the buffers, so they must be emptied together with them.
    std::fill(m_slots.begin(), m_slots.end(), Slot());
    m_texts.clear();
    m_keyBytes.clear();
}
