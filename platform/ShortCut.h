#pragma once
// Keys as key maps, hot-key boxes and window actions store them: a 16-bit value, the low
// byte a Windows virtual-key code, plus 0x2000 for Shift, 0x4000 for Ctrl and 0x8000 for
// Alt. Stored key maps and scripts carry these numbers, so they stay as they are; this is
// the one place where Qt's key events and key sequences are turned into them and back.
//
// Shortcut texts name the modifiers "Shift+", "Ctrl+", "Alt+" in that order, then the key:
// "BkSp", "Tab", "Enter", "Esc", "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up",
// "Right", "Down", "Ins", "Del", letters and digits as themselves, "F1" to "F24", the
// keypad as "Num 0" ... "Num /", and the punctuation keys by the character they type on
// a US keyboard (";", "=", ",", "-", ".", "/", "`", "[", "\", "]", "'").

#include <QKeySequence>
#include <QString>
#include <QStringView>
#include <QtGlobal>

class QKeyEvent;

using TShortCut = quint16;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

// Virtual-key codes the program names in code. Letters and digits are their ASCII codes.
namespace VirtualKey {
inline constexpr quint8 Back = 0x08;
inline constexpr quint8 Tab = 0x09;
inline constexpr quint8 Clear = 0x0C;
inline constexpr quint8 Return = 0x0D;
inline constexpr quint8 Escape = 0x1B;
inline constexpr quint8 Space = 0x20;
inline constexpr quint8 Prior = 0x21;  // PgUp
inline constexpr quint8 Next = 0x22;   // PgDn
inline constexpr quint8 End = 0x23;
inline constexpr quint8 Home = 0x24;
inline constexpr quint8 Left = 0x25;
inline constexpr quint8 Up = 0x26;
inline constexpr quint8 Right = 0x27;
inline constexpr quint8 Down = 0x28;
inline constexpr quint8 Insert = 0x2D;
inline constexpr quint8 Delete = 0x2E;
inline constexpr quint8 Numpad0 = 0x60;  // up to Numpad9 = 0x69
inline constexpr quint8 Multiply = 0x6A;
inline constexpr quint8 Add = 0x6B;
inline constexpr quint8 Subtract = 0x6D;
inline constexpr quint8 Decimal = 0x6E;
inline constexpr quint8 Divide = 0x6F;
inline constexpr quint8 F1 = 0x70;  // up to F24 = 0x87
inline constexpr quint8 OemSemicolon = 186;
inline constexpr quint8 OemPlus = 187;  // the key of "=" and "+"
inline constexpr quint8 OemComma = 188;
inline constexpr quint8 OemMinus = 189;
inline constexpr quint8 OemPeriod = 190;
inline constexpr quint8 OemSlash = 191;
inline constexpr quint8 OemTilde = 192;
inline constexpr quint8 OemOpenBracket = 219;
inline constexpr quint8 OemBackslash = 220;
inline constexpr quint8 OemCloseBracket = 221;
inline constexpr quint8 OemQuote = 222;
inline constexpr quint8 Oem102 = 226;  // the extra key beside left Shift on European keyboards
}  // namespace VirtualKey

constexpr TShortCut MakeShortCut(quint8 virtualKey, TShortCut modifiers = 0)
{
    return TShortCut(virtualKey | (modifiers & (scShift | scCtrl | scAlt)));
}
constexpr quint8 ShortCutKey(TShortCut shortCut) { return quint8(shortCut & 0xFF); }

// "Shift+Ctrl+Left"; empty for a key without a name (0 included).
QString ShortCutToText(TShortCut shortCut);
// Reads what ShortCutToText writes: modifier prefixes in any order and letter case, then
// exactly one key name (letter case ignored). 0 for anything else: an empty text, a
// modifier without a key, an unknown name.
TShortCut TextToShortCut(QStringView text);
// The name of a virtual key alone ("PgUp", "A", "Num 5"); empty when it has none.
QString VirtualKeyName(quint8 virtualKey);

// The shortcut of a key press: 0 for a lone modifier (Shift, Ctrl, Alt, the logo key,
// AltGr), for a key without a virtual-key code, and for a key that types a character with
// AltGr ("ą" is text, never Ctrl+Alt+A). Punctuation keys take their code from the
// character they type, so Ctrl+"=" is 187 on every layout that has "="; the digit row
// keeps its digits with Shift held whatever signs the layout puts there.
TShortCut ShortCutFromKeyEvent(const QKeyEvent& event);

// The same key for a QAction (Ctrl+= as Qt::CTRL | Qt::Key_Equal); empty for 0 and for
// keys Qt has no name for.
QKeySequence ToKeySequence(TShortCut shortCut);
