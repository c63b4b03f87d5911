#pragma once
// Pieces the benchmarks share.
#include <QByteArray>
#include <algorithm>
#include <vector>

// The middle of the values; the mean of the two middle ones for an even count.
inline double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A windows-1251 HTML page of table rows with Cyrillic text, CR LF line ends,
// at least size bytes long.
inline QByteArray makeWindows1251Page(qsizetype size)
{
    const QByteArray line = QByteArray("<TR><TD>\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0! Hello, world &amp; friends</TD>"
                                       "<TD BGCOLOR=\"#FFFFEE\">\xd2\xe0\xe1\xeb\xe8\xf6\xe0 12345</TD></TR>\r\n");
    QByteArray text;
    text.reserve(size + line.size());
    while (text.size() < size) text += line;
    return text;
}
