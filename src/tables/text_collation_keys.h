#pragma once
#include <QByteArrayView>
#include <QLocale>
#include <QStringView>
#include <vector>

struct UCollator;

// Byte strings that order texts as TableOrder::textCollator(locale) compares
// them (the locale's collation, letter case ignored): keys compare by their
// bytes, a key that begins another first (compare). Each text's key is
// worked out once, so that an order compares bytes instead of collating the
// same texts again and again.
class TextCollationKeys {
public:
    explicit TextCollationKeys(const QLocale &locale);
    ~TextCollationKeys();
    TextCollationKeys(const TextCollationKeys &) = delete;
    TextCollationKeys &operator=(const TextCollationKeys &) = delete;

    // The key of a text; valid until the next call.
    QByteArrayView keyOf(QStringView text);
    static int compare(QByteArrayView left, QByteArrayView right);

private:
    // ICU's collator, set up as QCollator sets it up; none for the C locale,
    // where QCollator compares UTF-16 units folded to one case.
    UCollator *m_collator = nullptr;
    std::vector<char> m_key;
};

// The keys of TextCollationKeys, remembered for the texts met lately, so that
// a text repeated down a column is collated once: a table of slots chosen by
// the text's hash, each holding the last text that fell in it with its key.
// Everything is forgotten when the texts or keys would pass their room.
class RememberedCollationKeys {
public:
    explicit RememberedCollationKeys(const QLocale &locale, int slotBits = 15, qsizetype roomBytes = 512 * 1024);

    // The key of a text; valid until the next call.
    QByteArrayView keyOf(QStringView text);
    // Lets go of the memory of what is remembered, until the next key;
    // nothing to do when none is held.
    void release();

private:
    struct Slot {
        quint32 textAt = 0, textLength = 0, keyAt = 0, keyLength = 0;
        bool used = false;
    };
    void forget();

    TextCollationKeys m_keys;
    std::vector<Slot> m_slots;     // made at the first key
    std::vector<char16_t> m_texts; // kept within their room, so that they never move
    std::vector<char> m_keyBytes;
    size_t m_slotCount;
    qsizetype m_roomBytes;
};
