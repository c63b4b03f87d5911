/*
 * Keeps entries in order of arrival or by their sort key, and moves them to and from a text list
 * file. Loading passes each line through add, so a sorted list stays sorted, and the encoding
 * found then is the one save starts from.
 */
#include "web/history_list.h"
#include "text/text_list_file.h"
#include <QFileInfo>
#include <algorithm>
#include <numeric>

namespace {

// Case-folded, with ё placed as е so Russian words sort as in a dictionary.
QString sortKey(const QString &text)
{
    // Folding first turns Ё into ё, so one replacement covers both: "Ёлка" and "елка" get the same
    // key.
    QString key = text.toCaseFolded();
    key.replace(u'ё', u'е');
    return key;
}

bool holdsOnlyWindows1251(const QStringList &lines)
{
    // UCS-4 joins surrogate pairs, so each character is tested whole.
    for (const QString &line : lines)
        for (const char32_t c : line.toUcs4())
            if (!windows1251Holds(c))
                return false;
    return true;
}

} // namespace

bool HistoryList::comesBefore(const QString &a, const QString &b)
{
    return sortKey(a) < sortKey(b);
}

int HistoryList::add(const QString &entry)
{
    if (!m_sorted) {
        m_entries.append(entry);
        return int(m_entries.size() - 1);
    }
    // The search needs entries already in order, which holds because m_sorted is set on an empty
    // list or by sortFromNowOn. It lands after equal entries: adding "b" to "a", "B" returns 2.
    const auto place = std::upper_bound(m_entries.begin(), m_entries.end(), entry, comesBefore);
    const int index = int(place - m_entries.begin());
    m_entries.insert(index, entry);
    return index;
}

QList<int> HistoryList::sortFromNowOn()
{
    m_sorted = true;
    QList<int> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted rather than texts, so the old places survive: "b", "a", "B" gives 1, 0,
    // 2, with the stable sort keeping "b" before "B".
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return comesBefore(m_entries[a], m_entries[b]); });
    QStringList sorted;
    sorted.reserve(m_entries.size());
    for (const int old : order)
        sorted.append(m_entries[old]);
    m_entries = sorted;
    return order;
}

void HistoryList::loadIfExists(const QString &path)
{
    if (!QFileInfo::exists(path))
        return;
    TextEncoding encoding = TextEncoding::Windows1251;
    const QStringList lines = TextListFile::read(path, &encoding);
    // Stored only after the read succeeded; a read that throws leaves the list and its encoding as
    // they were.
    m_encoding = encoding;
    for (const QString &line : lines)
        add(line);
}

void HistoryList::save(const QString &path) const
{
    // An address that windows-1251 cannot hold would come back as character
    // references; such a list is written as UTF-8, which reads back as typed.
    TextEncoding encoding = m_encoding;
    // The change goes one way: a list read as UTF-8 stays UTF-8 even when windows-1251 could hold
    // every entry.
    if (encoding == TextEncoding::Windows1251 && !holdsOnlyWindows1251(m_entries))
        encoding = TextEncoding::Utf8;
    TextListFile::write(path, m_entries, encoding);
}
