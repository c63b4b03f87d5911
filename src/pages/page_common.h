#pragma once
#include <QString>
#include <QStringView>
#include <initializer_list>

// The fixed head lines both generated pages share.
namespace PageCommon {
inline QString doctype() { return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"); }
inline QString htmlHead() { return QStringLiteral("<HTML><HEAD>"); }
inline QString contentType()
{
    return QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html;charset=windows-1251\">");
}
inline QString generator() { return QStringLiteral("<meta name=\"generator\" content=\"Tagloom 2.0\">"); }
// The pieces joined with nothing between them.
inline QString joined(std::initializer_list<QStringView> pieces)
{
    qsizetype size = 0;
    for (QStringView piece : pieces)
        size += piece.size();
    QString line;
    line.reserve(size);
    for (QStringView piece : pieces)
        line += piece;
    return line;
}
} // namespace PageCommon
