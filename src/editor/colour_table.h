#pragma once
#include <QString>
#include <span>

// One entry of the colour box: its name and its red, green and blue components.
struct ColourRow {
    const char *name;
    int red;
    int green;
    int blue;
};

// The 20 entries of the colour box, in list order; the first is selected at start.
std::span<const ColourRow> colourTable();

// The inserted colour text: a double quote, "#", red, green and blue as two
// upper-case hexadecimal digits each, and a double quote.
QString colourText(int red, int green, int blue);
