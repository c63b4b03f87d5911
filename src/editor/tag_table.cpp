/*
 * Keeps the rows in a constant table built at compile time and hands them out as a read-only view,
 * so callers share one copy.
 */
#include "editor/tag_table.h"
#include <array>

namespace {
// The size is written by hand: an extra row does not compile, while a missing one leaves a last
// row of null pointers. A new row therefore needs the count raised too.
constexpr std::array<TagRow, 36> kTags{{
    {"Body1", "<BODY>", "<BODY></BODY>"},
    {"FONT1", "<FONT>", "<FONT></FONT>"},
    {"ABLE1", "<TABLE>", "<TABLE></TABLE>"},
    {"R1", "<TR>", "<TR></TR>"},
    {"H1", "<TH>", "<TH></TH>"},
    {"D1", "<TD>", "<TD></TD>"},
    {"H11", "<H1>", "<H1></H1>"},
    {"H21", "<H2>", "<H2></H2>"},
    {"H31", "<H3>", "<H3></H3>"},
    {"ITLE1", "<TITLE>", "<TITLE></TITLE>"},
    {"H41", "<H4>", "<H4></H4>"},
    {"H51", "<H5>", "<H5></H5>"},
    {"H61", "<H6>", "<H6></H6>"},
    {"CENTER1", "<CENTER>", "<CENTER></CENTER>"},
    {"LEFT1", "<LEFT>", "<LEFT></LEFT>"},
    {"RIGHT1", "<RIGHT>", "<RIGHT></RIGHT>"},
    {"P1", "<P>", "<P></P>"},
    {"UL1", "<UL>", "<UL></UL>"},
    {"OL1", "<OL>", "<OL></OL>"},
    {"LI1", "<LI>", "<LI></LI>"},
    {"BR1", "<BR>", "<BR></BR>"},
    {"SCRIPT1", "<SCRIPT>", "<SCRIPT></SCRIPT>"},
    {"BODY2", "<TBODY>", "<TBODY></TBODY>"},
    {"B1", "<B>", "<B></B>"},
    {"I1", "<I>", "<I></I>"},
    {"U1", "<U>", "<U></U>"},
    {"ELETYPE1", "<TELETYPE>", "<TELETYPE></TELETYPE>"},
    {"STRIKE1", "<STRIKE>", "<STRIKE></STRIKE>"},
    {"SUP1", "<SUP>", "<SUP></SUP>"},
    {"SUB1", "<SUB>", "<SUB></SUB>"},
    {"CAPTION1", "<CAPTION>", "<CAPTION></CAPTION>"},
    {"AHREF1", "<A HREF>", "<A HREF=\"\"></A>"},
    {"ANAME1", "<A NAME>", "<A NAME=\"\"></A>"},
    {"IMG1", "<IMG>", "<IMG>"},
    {"EMBED1", "<EMBED>", "<EMBED>"},
    {"HR1", "<HR>", "<HR COLOR=\"\">"},
}};
} // namespace

std::span<const TagRow> tagTable()
{
    // The array has static storage, so the view and the strings it leads to stay valid for the
    // whole run.
    return kTags;
}
