// Shortcut values: their texts, the key presses they come from and the key sequences
// actions show them with.

#include "platform/ShortCut.h"

#include <QKeyEvent>

// The low byte of a shortcut is the key code and the bits above it are modifiers: 0x2000 is Shift,
// 0x4000 Ctrl and 0x8000 Alt. Code 0x25 with 0x6000 is therefore 0x6025, written
// "Shift+Ctrl+Left".
TEST(ShortCut, TextRoundTripsForEveryNamedKeyAndModifiers)
{
    int named = 0;
    // The counter is an int because a quint8 would wrap from 255 to 0 and the loop would not end.
    // Code 0 is left out: it means no shortcut and has an empty text.
    for (int vk = 1; vk < 256; ++vk) {
        if (VirtualKeyName(quint8(vk)).isEmpty())
            continue;
        ++named;
        for (TShortCut mods : {0, 0x2000, 0x4000, 0x8000, 0x6000, 0xA000, 0xC000, 0xE000}) {
            const TShortCut sc = MakeShortCut(quint8(vk), mods);
            const QString text = ShortCutToText(sc);
            // Ends the whole test at the first key without a text. An empty text reads back as 0,
            // so the comparisons below could only repeat the failure.
            ASSERT_FALSE(text.isEmpty()) << vk;
            EXPECT_EQ(TextToShortCut(text), sc) << text.toStdString();
            // Reading ignores letter case, so "shift+ctrl+left" gives 0x6025 just as the written
            // form does.
            EXPECT_EQ(TextToShortCut(text.toLower()), sc) << text.toStdString();
        }
    }
    // Every key of the editor's default key map has a name.
    for (quint8 vk : {0x08, 0x09, 0x0D, 0x1B, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2D, 0x2E, 0x72,
                      187, 190, 219})
        EXPECT_FALSE(VirtualKeyName(vk).isEmpty()) << int(vk);
    // Strictly greater, so 61 named codes are the least that pass. Without this check the loop
    // would succeed with nothing compared if the names came back empty.
    EXPECT_GT(named, 36 + 24);
}

TEST(ShortCut, TextsOfKnownKeys)
{
    struct Case {
        TShortCut sc;
        const char* text;
    };
    // The texts name the unshifted key: 0x6031 is "Shift+Ctrl+1", not the sign that Shift types.
    // Modifiers are written in the order Shift, Ctrl, Alt. The "Num " prefix keeps keypad plus,
    // 0x6B, apart from the main key 0xBB, which is written "=".
    const Case cases[] = {
        {0x0025, "Left"},
        {0x6025, "Shift+Ctrl+Left"},
        {0xE024, "Shift+Ctrl+Alt+Home"},
        {0x8008, "Alt+BkSp"},
        {0x404B, "Ctrl+K"},
        {0x0042, "B"},
        {0x6031, "Shift+Ctrl+1"},
        {0x40BB, "Ctrl+="},
        {0x40BE, "Ctrl+."},
        {0x40DB, "Ctrl+["},
        {0x4020, "Ctrl+Space"},
        {0x0072, "F3"},
        {0x0087, "F24"},
        {0x0065, "Num 5"},
        {0x406B, "Ctrl+Num +"},
        {0x0022, "PgDn"},
        {0x202D, "Shift+Ins"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortCutToText(c.sc), QString::fromUtf8(c.text));
        EXPECT_EQ(TextToShortCut(QString::fromUtf8(c.text)), c.sc) << c.text;
    }
    // Modifier prefixes may come in any order when read.
    EXPECT_EQ(TextToShortCut(u"Alt+Ctrl+Shift+Home"), 0xE024);
    EXPECT_EQ(ShortCutToText(0), QString());
    // The modifier bit must not leave a lone "Ctrl+" behind when the low byte, here 7, has no
    // name.
    EXPECT_EQ(ShortCutToText(0x4007), QString());  // a code without a name
}

TEST(ShortCut, TextsThatNameNoKeyGiveZero)
{
    // Reading is all or nothing: a stray space, a "-" for "+", letters left over or a prefix
    // without a key give 0, not a partial shortcut. "Ctrl++" fails too, because that key is named
    // "=" and the keypad one "Num +". F24 is a name, F0 and F99 are not.
    for (const char* text : {"", "Ctrl+", "Shift+Ctrl+Alt+", "Shift+Ctrl+Alt+\xC4\x84", "F99", "F0", "Ctrl+KK",
                             "Ctrl-K", " Ctrl+K", "Ctrl+ K", "Num", "+", "Ctrl++", "Meta+A", "\xC4\x85"})
        EXPECT_EQ(TextToShortCut(QString::fromUtf8(text)), 0) << text;
}

namespace {

// A key press as a platform delivers it: the Qt key, the text it types, and on X11 and
// Wayland the key code of the physical key.
QKeyEvent Press(int key, Qt::KeyboardModifiers mods, const QString& text = {}, quint32 scanCode = 0)
{
    // The two zeros are the native virtual key and native modifiers, so the conversion has only
    // the Qt key, modifiers, text and scan code to go by. A scan code of 0 stands for a platform
    // that gives none.
    return QKeyEvent(QEvent::KeyPress, key, mods, scanCode, 0, 0, text);
}

}  // namespace

TEST(ShortCut, KeyEventsOnPolishAndGermanLayouts)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // With Shift held Qt reports the shifted character, so Shift+Ctrl+1 arrives as Key_Exclam and
    // has to be led back to 0x31.
    const Qt::KeyboardModifiers shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    // AltGr may be reported as these same two modifiers, so the text decides. A with the control
    // character "\x01" is a real chord, 0xC041; A with "ą" is typing and gives 0.
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // Qt has one Key_5 for the main row and the keypad, and this flag alone makes it 0x65. With
    // Num Lock off the key arrives as Key_Home and the like, and gives the navigation code
    // although the flag is set.
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    struct Case {
        const char* what;
        QKeyEvent event;
        TShortCut expected;
    };
    // For shifted digits the scan code settles which key it was: 10 to 18 are the digits 1 to 9
    // and 19 is 0. Scan code 16 is thus 7, and the German "/" becomes 0x6037. Without a scan code
    // the sign is read as on a US keyboard, so "#" with Shift gives 3, 0x6033. Without Shift the
    // same "#" is a German key of its own, 0x40BF.
    const Case cases[] = {
        // lone modifiers queue nothing
        {"Shift alone", Press(Qt::Key_Shift, Qt::ShiftModifier), 0},
        {"Ctrl alone", Press(Qt::Key_Control, ctrl), 0},
        {"Alt alone", Press(Qt::Key_Alt, Qt::AltModifier), 0},
        {"AltGr alone", Press(Qt::Key_AltGr, none), 0},
        {"logo key alone", Press(Qt::Key_Meta, Qt::MetaModifier), 0},
        // letters, named keys
        {"B", Press(Qt::Key_B, none, "b"), 0x0042},
        {"Ctrl+K", Press(Qt::Key_K, ctrl, "\x0B"), 0x404B},
        {"Ctrl+Alt+A without text", Press(Qt::Key_A, ctrlAlt, "\x01"), 0xC041},
        {"Shift+Tab comes as Backtab", Press(Qt::Key_Backtab, Qt::ShiftModifier), 0x2009},
        {"Alt+Backspace", Press(Qt::Key_Backspace, Qt::AltModifier), 0x8008},
        {"Shift+Ctrl+Alt+PgDn", Press(Qt::Key_PageDown, shiftCtrl | Qt::AltModifier), 0xE022},
        {"F3", Press(Qt::Key_F3, none), 0x0072},
        {"Delete", Press(Qt::Key_Delete, none), 0x002E},
        // Polish programmers' layout: punctuation as on a US keyboard
        {"PL Ctrl+=", Press(Qt::Key_Equal, ctrl, "="), 0x40BB},
        {"PL Shift+Ctrl+= types +", Press(Qt::Key_Plus, shiftCtrl, "+"), 0x60BB},
        {"PL Ctrl+.", Press(Qt::Key_Period, ctrl, "."), 0x40BE},
        {"PL Ctrl+[", Press(Qt::Key_BracketLeft, ctrl, "\x1B"), 0x40DB},
        {"PL Ctrl+;", Press(Qt::Key_Semicolon, ctrl), 0x40BA},
        {"PL Ctrl+'", Press(Qt::Key_Apostrophe, ctrl), 0x40DE},
        {"PL Shift+Ctrl+1 types !", Press(Qt::Key_Exclam, shiftCtrl, "!", 10), 0x6031},
        {"PL Shift+Ctrl+3 without key code", Press(Qt::Key_NumberSign, shiftCtrl, "#"), 0x6033},
        // AltGr letters are text, however the system reports AltGr
        {"PL AltGr+A as group", Press(0x104, none, QStringLiteral("ą")), 0},
        {"PL AltGr+A as Ctrl+Alt", Press(Qt::Key_A, ctrlAlt, QStringLiteral("ą")), 0},
        {"PL AltGr+Shift+Z", Press(0x17B, Qt::ShiftModifier | ctrlAlt, QStringLiteral("Ż")), 0},
        {"PL AltGr+S with group switch", Press(0x15A, Qt::GroupSwitchModifier, QStringLiteral("ś")), 0},
        // German layout: other characters on the punctuation keys, signs over the digits
        {"DE Ctrl+ü", Press(Qt::Key_Udiaeresis, ctrl, QStringLiteral("ü")), 0x40BA},
        {"DE Ctrl+ö", Press(Qt::Key_Odiaeresis, ctrl, QStringLiteral("ö")), 0x40C0},
        {"DE Ctrl+ä", Press(Qt::Key_Adiaeresis, ctrl, QStringLiteral("ä")), 0x40DE},
        {"DE Ctrl+ß", Press(Qt::Key_ssharp, ctrl, QStringLiteral("ß")), 0x40DB},
        {"DE Ctrl++", Press(Qt::Key_Plus, ctrl, "+"), 0x40BB},
        {"DE Ctrl+#", Press(Qt::Key_NumberSign, ctrl, "#"), 0x40BF},
        {"DE Ctrl+<", Press(Qt::Key_Less, ctrl, "<"), 0x40E2},
        {"DE Ctrl+dead circumflex", Press(Qt::Key_Dead_Circumflex, ctrl), 0x40DC},
        {"DE Ctrl+dead acute", Press(Qt::Key_Dead_Acute, ctrl), 0x40DD},
        {"DE Shift+Ctrl+2 types \"", Press(Qt::Key_QuoteDbl, shiftCtrl, "\"", 11), 0x6032},
        {"DE Shift+Ctrl+0 types =", Press(Qt::Key_Equal, shiftCtrl, "=", 19), 0x6030},
        {"DE Shift+Ctrl+7 types /", Press(Qt::Key_Slash, shiftCtrl, "/", 16), 0x6037},
        {"DE AltGr+Q types @", Press(Qt::Key_At, ctrlAlt, "@"), 0},
        // keypad: own codes with Num Lock on, navigation codes with it off
        {"Num 5", Press(Qt::Key_5, keypad, "5"), 0x0065},
        {"Ctrl+Num 0", Press(Qt::Key_0, keypad | ctrl), 0x4060},
        {"Num *", Press(Qt::Key_Asterisk, keypad, "*"), 0x006A},
        {"Num +", Press(Qt::Key_Plus, keypad, "+"), 0x006B},
        {"Num -", Press(Qt::Key_Minus, keypad, "-"), 0x006D},
        {"Num / ", Press(Qt::Key_Slash, keypad, "/"), 0x006F},
        {"Num . on a German keypad types ,", Press(Qt::Key_Comma, keypad, ","), 0x006E},
        {"Num Enter", Press(Qt::Key_Enter, keypad, "\r"), 0x000D},
        {"Num 7 without Num Lock", Press(Qt::Key_Home, keypad), 0x0024},
        {"Num 5 without Num Lock", Press(Qt::Key_Clear, keypad), 0x000C},
        {"Shift+Num 0 without Num Lock", Press(Qt::Key_Insert, keypad | Qt::ShiftModifier), 0x202D},
        // keys without a code
        {"a letter outside the table", Press(0x104, none, QStringLiteral("ą")), 0},
        {"volume key", Press(Qt::Key_VolumeUp, none), 0},
    };
    // The check is not fatal, so one run reports all failing rows by their `what`.
    for (const Case& c : cases)
        EXPECT_EQ(ShortCutFromKeyEvent(c.event), c.expected) << c.what;
}

TEST(ShortCut, KeySequencesMatchWhatKeyEventsGive)
{
    EXPECT_EQ(ToKeySequence(0x4053), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(ToKeySequence(0x6025), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Left));
    EXPECT_EQ(ToKeySequence(0x40BB), QKeySequence(Qt::CTRL | Qt::Key_Equal));
    EXPECT_EQ(ToKeySequence(0x40DB), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    EXPECT_EQ(ToKeySequence(0x8008), QKeySequence(Qt::ALT | Qt::Key_Backspace));
    EXPECT_EQ(ToKeySequence(0x000D), QKeySequence(Qt::Key_Return));
    // The keypad flag has to be part of the sequence; without it this would be the 5 of the main
    // row, and the round trip below would not return 0x65.
    EXPECT_EQ(ToKeySequence(0x0065), QKeySequence(Qt::KeypadModifier | Qt::Key_5));
    EXPECT_EQ(ToKeySequence(0x0087), QKeySequence(Qt::Key_F24));
    EXPECT_TRUE(ToKeySequence(0).isEmpty());
    // A code without a name gives an empty sequence, not one holding Ctrl alone.
    EXPECT_TRUE(ToKeySequence(0x4007).isEmpty());

    // Every code with a name goes to a key sequence whose key press comes back as the
    // same shortcut (Qt's own key event for that sequence, as its shortcut map sees it).
    for (int vk = 1; vk < 256; ++vk) {
        if (VirtualKeyName(quint8(vk)).isEmpty())
            continue;
        // Shift is not covered by this loop: a real press with Shift may bring another Qt key, as
        // Key_Exclam for 1, which a sequence made from the plain key does not show. 0xC000 is
        // Ctrl+Alt, and as the event has no text it must be read as a chord, not as AltGr.
        for (TShortCut mods : {0x0000, 0x4000, 0xC000}) {
            const TShortCut sc = MakeShortCut(quint8(vk), mods);
            const QKeySequence seq = ToKeySequence(sc);
            // Fatal, because seq[0] below holds a key only if the sequence is not empty.
            ASSERT_EQ(seq.count(), 1) << vk;
            const QKeyCombination combo = seq[0];
            const QKeyEvent e(QEvent::KeyPress, combo.key(), combo.keyboardModifiers());
            // One press gives one code, so this also fails if two named codes are given the same
            // sequence.
            EXPECT_EQ(ShortCutFromKeyEvent(e), sc) << ShortCutToText(sc).toStdString();
        }
    }
}
