#pragma once
#include <QColor>

// A 32-bit colour value: an explicit colour holds red + 256 * green +
// 65536 * blue; a value with the top bit set names a system colour by the
// index in its low byte, shown as the matching colour of the Qt palette.
namespace ColourValue {

constexpr qint32 SystemBit = qint32(0x80000000u);

constexpr bool isSystem(qint32 value) { return value < 0; }

// The colour shown for a value (system colours from the application palette).
QColor toColour(qint32 value);
// The explicit value of a colour.
qint32 fromColour(const QColor &colour);
// The value to store for a control's colour: the remembered value while the
// control still shows it (so system colours keep their negative number),
// otherwise the explicit value of the colour.
qint32 valueToStore(const QColor &current, qint32 remembered);

} // namespace ColourValue
