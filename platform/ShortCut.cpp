#include "platform/ShortCut.h"

#include <QKeyEvent>
#include <array>

namespace {

struct QtKeyToVirtual {
    int qtKey;
    quint8 vk;
};

// Keys that type nothing. Where two Qt keys give one code (Tab and Backtab, Return and
// the keypad's Enter) the first is the one ToKeySequence answers with.
constexpr QtKeyToVirtual kSpecialKeys[] = {
    {Qt::Key_Backspace, VirtualKey::Back},    {Qt::Key_Tab, VirtualKey::Tab},
    {Qt::Key_Backtab, VirtualKey::Tab},       {Qt::Key_Clear, VirtualKey::Clear},
    {Qt::Key_Return, VirtualKey::Return},     {Qt::Key_Enter, VirtualKey::Return},
    {Qt::Key_Pause, 0x13},                    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, VirtualKey::Escape},     {Qt::Key_Space, VirtualKey::Space},
    {Qt::Key_PageUp, VirtualKey::Prior},      {Qt::Key_PageDown, VirtualKey::Next},
    {Qt::Key_End, VirtualKey::End},           {Qt::Key_Home, VirtualKey::Home},
    {Qt::Key_Left, VirtualKey::Left},         {Qt::Key_Up, VirtualKey::Up},
    {Qt::Key_Right, VirtualKey::Right},       {Qt::Key_Down, VirtualKey::Down},
    {Qt::Key_Print, 0x2C},                    {Qt::Key_Insert, VirtualKey::Insert},
    {Qt::Key_Delete, VirtualKey::Delete},     {Qt::Key_Menu, 0x5D},
    {Qt::Key_NumLock, 0x90},                  {Qt::Key_ScrollLock, 0x91},
};

// The keypad's own codes while Num Lock is on; with it off the keypad sends the
// navigation keys, which keep their usual codes.
constexpr QtKeyToVirtual kKeypadKeys[] = {
    {Qt::Key_Asterisk, VirtualKey::Multiply}, {Qt::Key_Plus, VirtualKey::Add},
    {Qt::Key_Minus, VirtualKey::Subtract},    {Qt::Key_Period, VirtualKey::Decimal},
    {Qt::Key_Comma, VirtualKey::Decimal},     {Qt::Key_Slash, VirtualKey::Divide},
};

// Punctuation keys have no fixed code: a key's code follows the character it types. The
// characters of a US keyboard (which the Polish programmers' layout shares) come first;
// then those of European layouts that put other characters on these keys (German: ü ö ä
// ß # ´ ^ <). A character that stands on different keys of the two kinds is told apart
// by Shift: "#" typed without Shift is a key of its own, with Shift it is Shift+3.
struct CharToVirtual {
    char32_t ch;
    quint8 withoutShift;
    quint8 withShift;
};

constexpr CharToVirtual kCharKeys[] = {
    {U';', 186, 186}, {U':', 186, 186}, {U'=', 187, 187}, {U'+', 187, 187}, {U',', 188, 188},
    {U'<', 226, 188}, {U'-', 189, 189}, {U'_', 189, 189}, {U'.', 190, 190}, {U'>', 190, 190},
    {U'/', 191, 191}, {U'?', 191, 191}, {U'`', 192, 192}, {U'~', 192, 192}, {U'[', 219, 219},
    {U'{', 219, 219}, {U'\\', 220, 220}, {U'|', 220, 220}, {U']', 221, 221}, {U'}', 221, 221},
    {U'\'', 222, 222}, {U'"', 222, 222},
    // the signs above the digits
    {U'!', '1', '1'}, {U'@', '2', '2'}, {U'#', 191, '3'}, {U'$', '4', '4'}, {U'%', '5', '5'},
    {U'^', 220, '6'}, {U'&', '7', '7'}, {U'*', '8', '8'}, {U'(', '9', '9'}, {U')', '0', '0'},
    // German keys (Qt names letters by their capital)
    {U'\u00DC', 186, 186}, {U'\u00D6', 192, 192}, {U'\u00C4', 222, 222}, {U'\u00DF', 219, 219},
    {U'\u00B4', 221, 221}, {U'\u00B0', 220, 220}, {U'\u00A7', '3', '3'},
    {char32_t(Qt::Key_Dead_Circumflex), 220, '6'}, {char32_t(Qt::Key_Dead_Acute), 221, 221},
    {char32_t(Qt::Key_Dead_Grave), 192, 221},
};

// Key codes of the digit row on X11 and Wayland (keyboard scan codes plus 8): "1" is 10,
// "0" is 19. Shift turns these keys into signs that differ between layouts, but a
// shortcut such as Shift+Ctrl+1 names the key.
constexpr quint32 kDigitRowFirst = 10;
constexpr quint32 kDigitRowLast = 19;

bool IsLoneModifier(int key)
{
    switch (key) {
    case 0:
    case Qt::Key_unknown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch: return true;
    default: return false;
    }
}

// AltGr reaches programs as Ctrl+Alt on some systems and as a group switch on others; in
// both cases a printable character means the user is typing, not giving a command.
bool TypesWithAltGr(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool altGr = (mods & Qt::ControlModifier && mods & Qt::AltModifier) || mods & Qt::GroupSwitchModifier;
    if (!altGr)
        return false;
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const char32_t ch = text.toUcs4().value(0);
    return QChar::isPrint(ch) && !QChar::isSpace(ch);
}

quint8 VirtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return quint8(VirtualKey::Numpad0 + (key - Qt::Key_0));
        for (const QtKeyToVirtual& k : kKeypadKeys)
            if (k.qtKey == key)
                return k.vk;
    }
    for (const QtKeyToVirtual& k : kSpecialKeys)
        if (k.qtKey == key)
            return k.vk;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return quint8(VirtualKey::F1 + (key - Qt::Key_F1));
    if (!(event.modifiers() & Qt::KeypadModifier)) {
        const quint32 scan = event.nativeScanCode();
        if (scan >= kDigitRowFirst && scan <= kDigitRowLast)
            return scan == kDigitRowLast ? quint8('0') : quint8('1' + (scan - kDigitRowFirst));
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return quint8(key);
    for (const CharToVirtual& c : kCharKeys)
        if (c.ch == char32_t(key))
            return shift ? c.withShift : c.withoutShift;
    return 0;
}

// The names of all 256 codes, empty where a code has none.
const std::array<QString, 256>& KeyNames()
{
    static const std::array<QString, 256> names = [] {
        std::array<QString, 256> n;
        const std::pair<quint8, const char*> fixed[] = {
            {VirtualKey::Back, "BkSp"},   {VirtualKey::Tab, "Tab"},     {VirtualKey::Clear, "Clear"},
            {VirtualKey::Return, "Enter"}, {0x13, "Pause"},            {0x14, "Caps Lock"},
            {VirtualKey::Escape, "Esc"},  {VirtualKey::Space, "Space"}, {VirtualKey::Prior, "PgUp"},
            {VirtualKey::Next, "PgDn"},   {VirtualKey::End, "End"},     {VirtualKey::Home, "Home"},
            {VirtualKey::Left, "Left"},   {VirtualKey::Up, "Up"},       {VirtualKey::Right, "Right"},
            {VirtualKey::Down, "Down"},   {0x2C, "Print Screen"},       {VirtualKey::Insert, "Ins"},
            {VirtualKey::Delete, "Del"},  {0x5D, "Menu"},               {VirtualKey::Multiply, "Num *"},
            {VirtualKey::Add, "Num +"},   {VirtualKey::Subtract, "Num -"}, {VirtualKey::Decimal, "Num ."},
            {VirtualKey::Divide, "Num /"}, {0x90, "Num Lock"},          {0x91, "Scroll Lock"},
            {186, ";"}, {187, "="}, {188, ","}, {189, "-"}, {190, "."}, {191, "/"}, {192, "`"},
            {219, "["}, {220, "\\"}, {221, "]"}, {222, "'"}, {226, "<"},
        };
        for (const auto& [vk, name] : fixed)
            n[vk] = QString::fromLatin1(name);
        for (int c = '0'; c <= '9'; ++c)
            n[c] = QChar(c);
        for (int c = 'A'; c <= 'Z'; ++c)
            n[c] = QChar(c);
        for (int i = 0; i < 10; ++i)
            n[VirtualKey::Numpad0 + i] = QStringLiteral("Num %1").arg(i);
        for (int i = 0; i < 24; ++i)
            n[VirtualKey::F1 + i] = QStringLiteral("F%1").arg(i + 1);
        return n;
    }();
    return names;
}

// Qt's key for a code, and whether it is the keypad's; 0 when Qt has none.
int QtKeyOf(quint8 vk, bool& keypad)
{
    keypad = false;
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk;
    if (vk >= VirtualKey::F1 && vk < VirtualKey::F1 + 24)
        return Qt::Key_F1 + (vk - VirtualKey::F1);
    if (vk >= VirtualKey::Numpad0 && vk <= VirtualKey::Numpad0 + 9) {
        keypad = true;
        return Qt::Key_0 + (vk - VirtualKey::Numpad0);
    }
    for (const QtKeyToVirtual& k : kKeypadKeys)
        if (k.vk == vk) {
            keypad = true;
            return k.qtKey;
        }
    for (const QtKeyToVirtual& k : kSpecialKeys)
        if (k.vk == vk)
            return k.qtKey;
    switch (vk) {
    case 186: return Qt::Key_Semicolon;
    case 187: return Qt::Key_Equal;
    case 188: return Qt::Key_Comma;
    case 189: return Qt::Key_Minus;
    case 190: return Qt::Key_Period;
    case 191: return Qt::Key_Slash;
    case 192: return Qt::Key_QuoteLeft;
    case 219: return Qt::Key_BracketLeft;
    case 220: return Qt::Key_Backslash;
    case 221: return Qt::Key_BracketRight;
    case 222: return Qt::Key_Apostrophe;
    case 226: return Qt::Key_Less;
    default: return 0;
    }
}

}  // namespace

QString VirtualKeyName(quint8 virtualKey) { return KeyNames()[virtualKey]; }

QString ShortCutToText(TShortCut shortCut)
{
    const QString name = VirtualKeyName(ShortCutKey(shortCut));
    if (name.isEmpty())
        return {};
    QString text;
    if (shortCut & scShift)
        text += QLatin1StringView("Shift+");
    if (shortCut & scCtrl)
        text += QLatin1StringView("Ctrl+");
    if (shortCut & scAlt)
        text += QLatin1StringView("Alt+");
    return text + name;
}

TShortCut TextToShortCut(QStringView text)
{
    static const std::pair<QLatin1StringView, TShortCut> prefixes[] = {
        {QLatin1StringView("Shift+"), scShift},
        {QLatin1StringView("Ctrl+"), scCtrl},
        {QLatin1StringView("Alt+"), scAlt},
    };
    TShortCut modifiers = 0;
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bit] : prefixes)
            // "+" alone is not a key name here, so a prefix is never the key itself.
            if (text.size() > prefix.size() && text.startsWith(prefix, Qt::CaseInsensitive)) {
                modifiers |= bit;
                text = text.mid(prefix.size());
                found = true;
            }
    }
    if (text.isEmpty())
        return 0;
    const std::array<QString, 256>& names = KeyNames();
    for (int vk = 1; vk < 256; ++vk)
        if (!names[vk].isEmpty() && text.compare(names[vk], Qt::CaseInsensitive) == 0)
            return MakeShortCut(quint8(vk), modifiers);
    return 0;
}

TShortCut ShortCutFromKeyEvent(const QKeyEvent& event)
{
    if (IsLoneModifier(event.key()) || TypesWithAltGr(event))
        return 0;
    const quint8 vk = VirtualKeyOf(event);
    if (!vk)
        return 0;
    const Qt::KeyboardModifiers mods = event.modifiers();
    TShortCut modifiers = 0;
    if (mods & Qt::ShiftModifier)
        modifiers |= scShift;
    if (mods & Qt::ControlModifier)
        modifiers |= scCtrl;
    if (mods & Qt::AltModifier)
        modifiers |= scAlt;
    return MakeShortCut(vk, modifiers);
}

QKeySequence ToKeySequence(TShortCut shortCut)
{
    bool keypad = false;
    const int key = QtKeyOf(ShortCutKey(shortCut), keypad);
    if (!key)
        return {};
    Qt::KeyboardModifiers mods;
    if (shortCut & scShift)
        mods |= Qt::ShiftModifier;
    if (shortCut & scCtrl)
        mods |= Qt::ControlModifier;
    if (shortCut & scAlt)
        mods |= Qt::AltModifier;
    if (keypad)
        mods |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}
