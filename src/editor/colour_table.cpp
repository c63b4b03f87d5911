/*
 * Holds the fixed list of named colours and formats red, green and blue components as quoted
 * hexadecimal text.
 */
#include "editor/colour_table.h"
#include <array>

namespace {
// Static storage keeps the span from colourTable() valid for the whole run.
constexpr std::array<ColourRow, 20> kColours{{
    {"clBlack", 0, 0, 0},
    {"clMaroon", 128, 0, 0},
    {"clGreen", 0, 128, 0},
    {"clOlive", 128, 128, 0},
    {"clNavy", 0, 0, 128},
    {"clPurple", 128, 0, 128},
    {"clTeal", 0, 128, 128},
    {"clGray", 128, 128, 128},
    {"clSilver", 192, 192, 192},
    {"clRed", 255, 0, 0},
    {"clLime", 0, 255, 0},
    {"clYellow", 255, 255, 0},
    {"clBlue", 0, 0, 255},
    {"clFuchsia", 255, 0, 255},
    {"clAqua", 0, 255, 255},
    {"clWhite", 255, 255, 255},
    {"clMoneyGreen", 192, 220, 192},
    {"clSkyBlue", 166, 202, 240},
    {"clCream", 255, 251, 240},
    {"clMedGray", 160, 160, 164},
}};

QString twoHexDigits(int component)
{
    // Only the low eight bits count, so 256 gives "00"; 5 is padded to "05".
    return QStringLiteral("%1").arg(component & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

std::span<const ColourRow> colourTable()
{
    return kColours;
}

QString colourText(int red, int green, int blue)
{
    // For 166, 202, 240 the text is "#A6CAF0" with its quotes.
    return QStringLiteral("\"#") + twoHexDigits(red) + twoHexDigits(green) + twoHexDigits(blue)
        + QLatin1Char('"');
}
