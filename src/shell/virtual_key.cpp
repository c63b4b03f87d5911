/*
 * Turns a Qt key into a Windows virtual-key code by trying sources in a fixed order, where the
 * first match wins. Letters, digits and function keys are computed by offset, then come the keypad
 * operators, the two tables, and last the position of the physical key. The QKeyEvent overload
 * only unpacks the event for the other one.
 */
#include "shell/virtual_key.h"
#include <QHash>
#include <QKeyEvent>

namespace {
// Letters by X11 key code on the standard keyboard, for keys typed in a non-Latin layout.
int letterFromScanCode(unsigned code)
{
    static const char *rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const unsigned firstCode[] = {24, 38, 52};
    for (int r = 0; r < 3; ++r) {
        const unsigned length = static_cast<unsigned>(strlen(rows[r]));
        // Codes run without a gap within a row, so the offset is the letter's index. Code 44 gives
        // 44 - 38 = 6, the 'J' of the second row; 34 is just past the ten letters that start at 24
        // and matches no row.
        if (code >= firstCode[r] && code < firstCode[r] + length)
            return rows[r][code - firstCode[r]];
    }
    return 0;
}
} // namespace

int virtualKeyCode(int key, int modifiers, unsigned nativeScanCode)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    // Qt's values for A to Z are already the virtual-key codes, so a Latin letter returns here
    // whatever its physical position.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    // Keypad 7 gives 96 + 7 = 103, the main row's 7 gives 55.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? 96 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    static const QHash<int, int> codes = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9}, {Qt::Key_Clear, 12},
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16}, {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18}, {Qt::Key_AltGr, 18}, {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20},
        {Qt::Key_Escape, 27}, {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35}, {Qt::Key_Home, 36}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Right, 39},
        {Qt::Key_Down, 40}, {Qt::Key_Print, 44}, {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
        {Qt::Key_Meta, 91}, {Qt::Key_Super_L, 91}, {Qt::Key_Super_R, 92}, {Qt::Key_Menu, 93},
        {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
        {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
        {Qt::Key_Comma, 188}, {Qt::Key_Less, 188}, {Qt::Key_Minus, 189}, {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190}, {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191}, {Qt::Key_Question, 191},
        {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
        {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},
        {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
        {Qt::Key_QuoteDbl, 222},
    };
    // Must precede the table lookups: they would give keypad plus the main row's 187, and take the
    // asterisk for Shift+8. Keypad keys not listed here go on to the tables, so its Enter gives
    // 13.
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    // Shifted digits on the standard keyboard.
    static const QHash<int, int> shiftedDigits = {
        {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
    };
    if (const auto it = codes.constFind(key); it != codes.constEnd()) return *it;
    if (const auto it = shiftedDigits.constFind(key); it != shiftedDigits.constEnd()) return *it;
    if (const int letter = letterFromScanCode(nativeScanCode)) return letter;
    return 0;
}

int virtualKeyCode(const QKeyEvent &event)
{
    return virtualKeyCode(event.key(), event.modifiers(), event.nativeScanCode());
}
