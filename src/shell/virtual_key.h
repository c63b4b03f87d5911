#pragma once

class QKeyEvent;

// The Windows virtual-key code of a key ("65" for A, "16" for Shift, "13" for
// Enter), so the key-code button shows the numbers users look them up by.
// Letters typed in another layout give the code of the physical key.
// Returns 0 for a key that has no such code.
int virtualKeyCode(int qtKey, int modifiers, unsigned nativeScanCode);
int virtualKeyCode(const QKeyEvent &event);
