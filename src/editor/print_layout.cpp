/*
 * Splits document lines into pages of printed lines. paginate cuts pieces off the front of each
 * line, sized by fittingLength, and puts them on the last page. A further page is opened only when
 * there is something to print on it, so no empty page trails.
 */
#include "editor/print_layout.h"
#include <algorithm>

namespace PrintLayout {
namespace {
// The longest prefix of text that fits, at least one character.
qsizetype fittingLength(QStringView text, double pageWidth, const WidthOf &widthOf)
{
    if (widthOf(text) <= pageWidth) return text.size();
    qsizetype low = 1, high = text.size();
    while (low < high) {
        // Rounded up so that low = middle makes progress: with low 3 and high 4 it tries 4, where
        // rounding down would try 3 forever.
        const qsizetype middle = (low + high + 1) / 2;
        if (widthOf(text.first(middle)) <= pageWidth) low = middle;
        else high = middle - 1;
    }
    return std::max<qsizetype>(1, low);
}
} // namespace

QList<QStringList> paginate(const QStringList &lines, double pageWidth, int linesPerPage, const WidthOf &widthOf)
{
    linesPerPage = std::max(1, linesPerPage);
    QList<QStringList> pages{QStringList{}};
    auto put = [&](const QString &printed) {
        if (pages.back().size() >= linesPerPage) pages.append(QStringList{});
        pages.back().append(printed);
    };
    for (const QString &line : lines) {
        QStringView rest(line);
        if (rest.isEmpty()) {
            put(QString());
            continue;
        }
        while (!rest.isEmpty()) {
            const qsizetype n = fittingLength(rest, pageWidth, widthOf);
            put(rest.first(n).toString());
            rest = rest.sliced(n);
        }
    }
    return pages;
}

} // namespace PrintLayout
