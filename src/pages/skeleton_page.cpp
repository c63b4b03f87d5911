/*
 * Builds the lines of a blank HTML page in memory, from doctype to closing tag, setting the field
 * texts between fixed pieces of markup; writing them to a file is left to the caller.
 */
#include "pages/skeleton_page.h"
#include "pages/page_common.h"

QStringList skeletonPageLines(const SkeletonFields &f)
{
    using PageCommon::joined;
    QStringList lines;
    // An empty field still gives its line, so the count never changes.
    lines.reserve(11);
    lines << PageCommon::doctype() << PageCommon::htmlHead() << PageCommon::contentType()
          << QStringLiteral("<meta name=\"keywords\" content=\"\">")
          << joined({u"<meta name=\"author\" content=\"", f.author, u"\">"})
          << PageCommon::generator()
          << joined({u"<title>", f.title, u"</title>"})
          << QStringLiteral("</HEAD>")
          << joined({u"<BODY BGCOLOR=\"", f.bgcolor, u"\", TEXT=\"", f.text, u"\", LINK=\"", f.link,
                     u"\", Background=\"", f.background, u"\">"})
          << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    return lines;
}
