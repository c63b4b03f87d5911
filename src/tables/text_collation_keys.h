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
