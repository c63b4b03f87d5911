#pragma once
#include "text/text_codec.h"
#include <QList>
#include <QStringList>

// A list of typed addresses kept in a text list file. Entries may repeat and may
// be empty. A sorted list keeps every entry in alphabetical place, ignoring
// case; equal entries keep the order in which they came.
class HistoryList {
public:
    explicit HistoryList(bool sorted = false) : m_sorted(sorted) {}

    const QStringList &entries() const { return m_entries; }
    bool isSorted() const { return m_sorted; }

    // Adds one entry at the end, or in its sorted place; returns its index.
    int add(const QString &entry);

    // Sorts the list from now on. Returns, for each new position, the entry's
    // old index, so callers can carry a selection across.
    QList<int> sortFromNowOn();

    // Adds the lines of the file when it exists; a missing file adds nothing.
    // Throws Failure when the file exists but cannot be read.
    void loadIfExists(const QString &path);
    // Replaces the file with every entry, one a line; throws Failure.
    void save(const QString &path) const;

    // The order of the sorted list: case ignored, then nothing else.
    static bool comesBefore(const QString &a, const QString &b);

private:
    QStringList m_entries;
    bool m_sorted;
    TextEncoding m_encoding = TextEncoding::Windows1251;
};
