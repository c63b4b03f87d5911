/*
 * Derives a set of legible highlight colours from one background colour. The background's
 * luminance decides between the light-page and dark-page hue of each role, and that hue is blended
 * towards black or white until its contrast with the background suffices. The line numbers go
 * through the same steps against their own strip, so that strip has to be computed first.
 */
#include "editor/highlight_palette.h"
#include <cmath>

namespace {
constexpr double kReadable = 4.5;
// Below this luminance white text stands out more than black.
constexpr double kDarkBelow = 0.179;

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

QColor mixed(const QColor &from, const QColor &to, double share)
{
    // Blends the stored channel values, not linear light: share 0 gives from, 1 gives to, and 0x00
    // towards 0xFF at 0.06 gives 15. Alpha is not carried over.
    auto mix = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// The hue as given, or moved towards black or white until it reads on the background.
QColor readable(const QColor &hue, const QColor &background, bool darkBackground)
{
    const QColor pole = darkBackground ? QColor(Qt::white) : QColor(Qt::black);
    // Step 0 tries the hue unchanged, so a hue that already reads keeps its exact value; each
    // later step moves it 5% further.
    for (int step = 0; step <= 20; ++step) {
        const QColor colour = mixed(hue, pole, step / 20.0);
        if (ColourContrast::ratio(colour, background) >= kReadable)
            return colour;
    }
    return pole;
}
} // namespace

double ColourContrast::luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

double ColourContrast::ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter; white and
    // black give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

HighlightPalette HighlightPalette::forBackground(const QColor &background)
{
    HighlightPalette p;
    // At the limit white gives 1.05 / 0.229 and black 0.229 / 0.05, both about 4.58, so the pole
    // chosen here clears kReadable on this background.
    p.darkBackground = ColourContrast::luminance(background) < kDarkBelow;
    const bool dark = p.darkBackground;
    auto pick = [&](QRgb onLight, QRgb onDark) { return readable(QColor(dark ? onDark : onLight), background, dark); };
    p.tag = pick(0x0000B0, 0x6CB6FF);
    p.attribute = pick(0xA31515, 0xF28B82);
    p.string = pick(0x8B008B, 0xE0A0F0);
    p.number = pick(0x098658, 0x8FD9A8);
    p.comment = pick(0x707070, 0xA0A6AC);
    p.entity = pick(0xA05000, 0xFFC66D);
    p.keyword = pick(0x0451A5, 0x82AAFF);
    p.lineNumbersBackground = mixed(background, dark ? QColor(Qt::white) : QColor(Qt::black), 0.06);
    p.lineNumbers = readable(QColor(dark ? 0xA0A6AC : 0x707070), p.lineNumbersBackground, dark);
    p.pairMark = QColor(dark ? 0xFFC640 : 0x1F6FE0);
    return p;
}

QColor HighlightPalette::colourOf(HighlightRole role, const QColor &text) const
{
    switch (role) {
    case HighlightRole::Tag: return tag;
    case HighlightRole::Attribute: return attribute;
    case HighlightRole::String: return string;
    case HighlightRole::Number: return number;
    case HighlightRole::Comment: return comment;
    case HighlightRole::Entity: return entity;
    case HighlightRole::Keyword: return keyword;
    case HighlightRole::Text: break;
    }
    return text;
}
