#include "settings/colour_value.h"
#include <QGuiApplication>
#include <QPalette>

namespace ColourValue {
namespace {

struct PaletteSlot {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The palette colour standing for each system colour index.
PaletteSlot slotFor(int index)
{
    using P = QPalette;
    switch (index) {
    case 0: return {P::Active, P::Midlight};           // scroll bar
    case 1: return {P::Active, P::Dark};               // desktop
    case 2: return {P::Active, P::Highlight};          // active caption
    case 3: return {P::Inactive, P::Highlight};        // inactive caption
    case 4: return {P::Active, P::Window};             // menu
    case 5: return {P::Active, P::Base};               // window
    case 6: return {P::Active, P::Shadow};             // window frame
    case 7: return {P::Active, P::WindowText};         // menu text
    case 8: return {P::Active, P::Text};               // window text
    case 9: return {P::Active, P::HighlightedText};    // caption text
    case 10: return {P::Active, P::Mid};               // active border
    case 11: return {P::Inactive, P::Mid};             // inactive border
    case 12: return {P::Active, P::Mid};               // application workspace
    case 13: return {P::Active, P::Highlight};         // highlight
    case 14: return {P::Active, P::HighlightedText};   // highlighted text
    case 15: return {P::Active, P::Button};            // button face
    case 16: return {P::Active, P::Dark};              // button shadow
    case 17: return {P::Disabled, P::Text};            // grey text
    case 18: return {P::Active, P::ButtonText};        // button text
    case 19: return {P::Inactive, P::HighlightedText}; // inactive caption text
    case 20: return {P::Active, P::Light};             // button highlight
    case 21: return {P::Active, P::Shadow};            // 3D dark shadow
    case 22: return {P::Active, P::Midlight};          // 3D light
    case 23: return {P::Active, P::ToolTipText};       // tooltip text
    case 24: return {P::Active, P::ToolTipBase};       // tooltip background
    case 26: return {P::Active, P::Link};              // hot-tracked item
    case 27: return {P::Active, P::Highlight};         // active caption gradient
    case 28: return {P::Inactive, P::Highlight};       // inactive caption gradient
    case 29: return {P::Active, P::Highlight};         // menu highlight
    case 30: return {P::Active, P::Window};            // menu bar
    default: return {P::Active, P::NColorRoles};
    }
}

} // namespace

QColor toColour(qint32 value)
{
    if (isSystem(value)) {
        const PaletteSlot slot = slotFor(value & 0xFF);
        if (slot.role == QPalette::NColorRoles)
            return QColor(Qt::black); // an index the system does not have
        return QGuiApplication::palette().color(slot.group, slot.role);
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

qint32 fromColour(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return rgb.red() + 256 * rgb.green() + 65536 * rgb.blue();
}

qint32 valueToStore(const QColor &current, qint32 remembered)
{
    if (current.rgb() == toColour(remembered).rgb())
        return remembered;
    return fromColour(current);
}

} // namespace ColourValue
