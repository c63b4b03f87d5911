#pragma once
#include <QList>
#include <QStringList>
#include <functional>

// Lays document lines out on printed pages: each line begins a new printed
// line, a line wider than the page continues on the next printed line (broken
// after the last character that fits), a new page begins when one is full.
// An empty list gives one empty page.
namespace PrintLayout {

using WidthOf = std::function<double(QStringView)>;

QList<QStringList> paginate(const QStringList &lines, double pageWidth, int linesPerPage, const WidthOf &widthOf);

} // namespace PrintLayout
