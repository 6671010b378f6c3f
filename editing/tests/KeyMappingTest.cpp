// Key maps: which command the newest keys call for, duplicate strokes, the number index,
// the command hook and the key-map editor.

#include "editing/tests/KeyMappingFixtures.h"
#include "editing/testing/FakeKeyMappingServices.h"

#include <cstdlib>
#include <new>

// Counts every allocation of this test program, so a test can show that a call makes none.
namespace {
// Has a constant initializer, so it is ready before any static object's constructor can call the
// operator below.
long g_allocations = 0;
}
// Replaces the global operator for the whole program. The standard library's default array form
// calls this one, so `new T[n]` is counted too.
void* operator new(std::size_t size)
{
    ++g_allocations;
    // malloc(0) may return null, which would look like running out of memory, so a zero size asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The sized form has to be replaced along with the plain one, so that memory from malloc goes back
// through free whichever of the two is called.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The low byte is the key code and the high byte holds the modifiers: 0x2000 is Shift, 0x4000 Ctrl
// and 0x8000 Alt. 0x404B is therefore Ctrl plus 0x4B, the letter K.
constexpr TShortCut CtrlK = 0x404B;
constexpr TShortCut CtrlN = 0x404E;
constexpr TShortCut B = 0x0042;
constexpr TShortCut K = 0x004B;
constexpr TShortCut N = 0x004E;

// Registration value of a two-key sequence.
constexpr qint32 Seq(TShortCut first, TShortCut second) { return qint32(first | (quint32(second) << 16)); }

}  // namespace

TEST(KeyMapping, SequencesWithTheDefaultTable)
{
    TSyntKeyMapping* map = DefaultKeyMapping();
    struct Case {
        const char* what;
        std::vector<std::pair<TShortCut, quint32>> presses;  // key, ms after the previous one
        int command;
    };
    // The pauses of 999 and 1001 ms sit on either side of the longest gap allowed within a
    // sequence. The expected number is the command called for by the newest keys, and 0 means that
    // none matches.
    const Case cases[] = {
        {"Ctrl+K then B in time", {{CtrlK, 0}, {B, 999}}, 377},
        {"Ctrl+K then B too late: B alone", {{CtrlK, 0}, {B, 1001}}, 0},
        {"Ctrl+K alone", {{CtrlK, 0}}, 0},
        {"after Ctrl+K B, another K is a letter", {{CtrlK, 0}, {B, 100}, {K, 100}}, 0},
        {"Ctrl+K then K", {{CtrlK, 0}, {K, 100}}, 378},
        {"Ctrl+K then N", {{CtrlK, 0}, {N, 100}}, 365},
        {"Ctrl+K then Ctrl+N is Ctrl+N", {{CtrlK, 0}, {CtrlN, 100}}, 340},
        {"older keys do not matter", {{0x0041, 0}, {0x0041, 10}, {0x4043, 10}}, 301},
        {"Ctrl+O then K", {{0x404F, 0}, {K, 10}}, 374},
        {"Ctrl+= (187)", {{0x40BB, 0}}, 526},
    };
    for (const Case& c : cases) {
        // A new queue for each case, so keys from the case before cannot complete a sequence.
        TimedQueue q;
        for (const auto& [key, after] : c.presses)
            q.Press(key, after);
        EXPECT_EQ(map->IsHandledCmd(q.queue), c.command) << c.what;
    }
}

TEST(KeyMapping, UseFirstControlKeysIgnoresModifiersAfterTheFirstKey)
{
    TSyntKeyMapping map;
    map.AddDefaultCommands();
    TimedQueue q;
    // One queue answers under both settings below, which works because looking up a command does
    // not use up the keys.
    q.Press(CtrlK).Press(CtrlN);
    map.SetUseFirstControlKeys(true);
    EXPECT_EQ(map.IsHandledCmd(q.queue), 365);  // the two-key stroke beats Ctrl+N alone
    map.SetUseFirstControlKeys(false);
    EXPECT_EQ(map.IsHandledCmd(q.queue), 340);
    // The first key still needs its modifiers.
    TimedQueue plain;
    // K and N without Ctrl. The flag relaxes the modifiers only after the first key, so this does
    // not count as Ctrl+K N.
    plain.Press(K).Press(N);
    map.SetUseFirstControlKeys(true);
    EXPECT_EQ(map.IsHandledCmd(plain.queue), 0);
}

TEST(KeyMapping, OptionalControlKeysMatchAnyModifiers)
{
    TSyntKeyMapping map;
    map.Add(1, {}, {}, {}, 0x0070)->KeyStrokes()->Items(0)->KeyDefs()->Items(0)->SetOptionalControlKeys(true);
    // The same key code 0x70 bare, with Shift, with Ctrl, and with Shift, Ctrl and Alt together
    // (0xE000).
    for (TShortCut pressed : {0x0070, 0x2070, 0x4070, 0xE070}) {
        TimedQueue q;
        q.Press(pressed);
        EXPECT_EQ(map.IsHandledCmd(q.queue), 1) << pressed;
    }
    TimedQueue other;
    // The modifiers are free but the key code is not: 0x71 is another key and must not match.
    other.Press(0x4071);
    EXPECT_EQ(map.IsHandledCmd(other.queue), 0);
}

TEST(KeyMapping, LongerSequenceWinsWhateverTheOrderAndTiesGoToTheFirstItem)
{
    // Runs with the two-key item first and then last, so the result cannot come from the item
    // order alone.
    for (bool sequenceFirst : {false, true}) {
        TSyntKeyMapping map;
        if (sequenceFirst)
            map.Add(20, {}, {}, {}, Seq(CtrlK, B));
        map.Add(10, {}, {}, {}, B);
        if (!sequenceFirst)
            map.Add(20, {}, {}, {}, Seq(CtrlK, B));
        map.Add(30, {}, {}, {}, B);  // same length as 10, later: never chosen
        TimedQueue seq;
        seq.Press(CtrlK).Press(B);
        EXPECT_EQ(map.IsHandledCmd(seq.queue), 20) << sequenceFirst;
        // With B alone in the queue the sequence is incomplete, and of the two items that match,
        // 10 comes before 30.
        TimedQueue alone;
        alone.Press(B);
        EXPECT_EQ(map.IsHandledCmd(alone.queue), 10) << sequenceFirst;
    }
}

TEST(KeyMapping, MatchingAllocatesNothingAndStaysWithinTheQueue)
{
    TSyntKeyMapping* map = DefaultKeyMapping();
    TSyntKeyMapping longStrokes;
    // A stroke longer than any queue can hold never matches and reads nothing beyond it.
    TKeyStroke* stroke = longStrokes.Add(1, {}, {}, {}, 0)->KeyStrokes()->Add();
    for (int i = 0; i < 10; ++i)
        stroke->KeyDefs()->Add()->SetShortCut(B);
    // The maps, the long stroke and the queue are all built before the counter is read, so their
    // allocations are not blamed on the matching.
    TimedQueue q;
    q.Press(CtrlK).Press(B).Press(B);
    const long before = g_allocations;
    int found = 0;
    for (int i = 0; i < 100; ++i)
        found += map->IsHandledCmd(q.queue) + longStrokes.IsHandledCmd(q.queue);
    EXPECT_EQ(g_allocations, before);
    // The newest keys are B, B, which is no stroke in the default table, and the ten-key stroke is
    // longer than the three keys pressed. Each call therefore adds 0.
    EXPECT_EQ(found, 0);
}

TEST(KeyMapping, ValidateReportsTheLastItemThatSharesAStroke)
{
    TSyntKeyMapping map;
    // The items get codes 0x71 to 0x7A, which are F2 to F11, so no stroke is shared yet. Item 5
    // holds 0x75, the "F6" in the message below.
    for (int i = 1; i <= 10; ++i)
        map.Add(i, {}, {}, QStringLiteral("Command %1").arg(i), 0x0070 + i);
    EXPECT_NO_THROW(map.Validate());
    map.CommandByID(9)->KeyStrokes()->AddDbl(0x0070 + 5);  // item 9's second stroke is item 5's
    try {
        map.Validate();
        FAIL();
    } catch (const EDuplicateKeyStroke& e) {
        EXPECT_EQ(e.Command(), map.CommandByID(9));
        // The index counts from 0 within the reported item: its own F10 is stroke 0 and the added
        // F6 is stroke 1.
        EXPECT_EQ(e.KeyStrokeIdx(), 1);
        EXPECT_EQ(e.Message(), QStringLiteral("Command \"Command 9\" has duplicated keystroke \"F6\""));
    }
    // A stroke repeated within one item; and a sequence is not its first key alone.
    TSyntKeyMapping self;
    self.Add(1, {}, {}, QStringLiteral("Move cursor left one char"), 0x25, 0x25);
    self.Add(2, {}, {}, {}, Seq(0x25, B));
    try {
        self.Validate();
        FAIL();
    } catch (const EDuplicateKeyStroke& e) {
        EXPECT_EQ(e.Command(), self.CommandByID(1));
        // Both strokes of item 1 are Left, and the first of them is the one reported. Item 2's
        // Left then B shares only its first key, so it is no duplicate.
        EXPECT_EQ(e.KeyStrokeIdx(), 0);
        EXPECT_EQ(e.Message(), QStringLiteral("Command \"Move cursor left one char\" has duplicated keystroke \"Left\""));
    }
    // The modifier-free flag makes two otherwise equal strokes different.
    TSyntKeyMapping optional;
    optional.Add(1, {}, {}, {}, B);
    optional.Add(2, {}, {}, {}, B)->KeyStrokes()->Items(0)->KeyDefs()->Items(0)->SetOptionalControlKeys(true);
    EXPECT_NO_THROW(optional.Validate());
}

TEST(KeyMapping, NumberIndexFollowsEveryChangeOfTheItems)
{
    TSyntKeyMapping map;
    map.AddDefaultCommands();
    TecCommandItem* find = map.CommandByID(600);
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->Caption(), QStringLiteral("Find Dialog"));

    // The old number must stop finding the item at once, or a lookup of 600 would return a command
    // that now calls itself 6000.
    find->SetCommand(6000);  // renumbered while indexed
    EXPECT_EQ(map.CommandByID(600), nullptr);
    EXPECT_EQ(map.CommandByID(6000), find);

    // Inside an update bracket the collection holds its change notices back; lookups must
    // still see the items as they are.
    map.Items()->BeginUpdate();
    find->SetCommand(600);
    EXPECT_EQ(map.CommandByID(600), find);
    TecCommandItem* added = map.Add(9000, {}, {}, {}, 0);
    EXPECT_EQ(map.CommandByID(9000), added);
    // Removed while the update bracket is still open, so the lookup after it must not return the
    // freed item from a stale index.
    map.Items()->Delete(added->Index());
    EXPECT_EQ(map.CommandByID(9000), nullptr);
    map.Items()->EndUpdate();

    delete map.CommandByID(1);  // an item freed directly leaves the index too
    EXPECT_EQ(map.CommandByID(1), nullptr);
    EXPECT_NE(map.CommandByID(2), nullptr);
    // No item has these numbers. Zero, a negative number and one beyond the table all give null.
    EXPECT_EQ(map.CommandByID(0), nullptr);
    EXPECT_EQ(map.CommandByID(-5), nullptr);
    EXPECT_EQ(map.CommandByID(100000), nullptr);
}

TEST(KeyMapping, AddReadsRegistrationValues)
{
    TSyntKeyMapping map;
    // The leading -1 marks the command as not customizable and ends the reading of strokes: the
    // 0x25 after it is ignored, so the count stays 0.
    TecCommandItem* fixed = map.Add(17, QStringLiteral("Cat"), QStringLiteral("Cap"), QStringLiteral("Desc"), -1, 0x25);
    EXPECT_FALSE(fixed->Customizable());
    EXPECT_EQ(fixed->KeyStrokes()->Count(), 0);
    EXPECT_EQ(fixed->Category(), QStringLiteral("Cat"));
    EXPECT_EQ(fixed->Caption(), QStringLiteral("Cap"));
    EXPECT_EQ(fixed->GetDisplayName(), QStringLiteral("Desc"));

    // 0x004B404F is Ctrl+O (0x404F) followed by K (0x004B), and 0x6025 is Left (0x25) with Shift
    // and Ctrl.
    TecCommandItem* two = map.Add(1, {}, {}, {}, 0x004B404F, 0x6025);
    EXPECT_TRUE(two->Customizable());
    EXPECT_EQ(StrokeTexts(two), (QStringList{QStringLiteral("Ctrl+O \u00B7 K"), QStringLiteral("Shift+Ctrl+Left")}));
    // A menu shortcut is a single key, so it is the first key of the first stroke: Ctrl+O, without
    // the K.
    EXPECT_EQ(two->GetMenuShortCut(), 0x404F);

    // A second key with Alt sits in the sign bit of the value.
    TecCommandItem* alt = map.Add(2, {}, {}, {}, qint32(0x8042404Bu));
    EXPECT_EQ(StrokeTexts(alt), QStringList{QStringLiteral("Ctrl+K \u00B7 Alt+B")});
    EXPECT_EQ(map.Add(3, {}, {}, {}, 0, 0)->KeyStrokes()->Count(), 0);
    EXPECT_EQ(map.Add(4, {}, {}, {}, 0)->GetMenuShortCut(), 0);
    TKeyStrokes strokes;
    EXPECT_EQ(strokes.AddDbl(0), nullptr);
    // The low half is 0 and the high half is B, which gives a stroke of one key rather than an
    // empty key followed by B.
    EXPECT_EQ(strokes.AddDbl(0x00420000)->KeyDefs()->Count(), 1);  // no first key: the second alone
}

TEST(KeyMapping, StrokeTextsAndTheirReader)
{
    TKeyStrokes strokes;
    TKeyStroke* s = strokes.Add();
    // The reader splits at "=>", trims the spaces, drops the empty part between the two separators
    // and accepts a lowercase letter, which leaves Ctrl+K and B.
    s->SetAsString(QStringLiteral(" Ctrl+K =>  => b "));
    EXPECT_EQ(s->AsString(), QStringLiteral("Ctrl+K \u00B7 B"));
    EXPECT_EQ(s->GetDisplayName(), s->AsString());
    // The display form is not read back: it is one unknown key.
    s->SetAsString(QStringLiteral("Ctrl+K \u00B7 B"));
    ASSERT_EQ(s->KeyDefs()->Count(), 1);
    // The dot is no separator to the reader, so the whole text counts as one key, and an unknown
    // key gets the shortcut 0.
    EXPECT_EQ(s->KeyDefs()->Items(0)->ShortCut(), 0);
    s->SetAsString(QString());
    EXPECT_EQ(s->KeyDefs()->Count(), 0);
    EXPECT_EQ(s->AsString(), QString());
    // Setting the text replaces the keys inside the same stroke, and even an empty text leaves the
    // stroke in the collection.
    EXPECT_EQ(strokes.Last(), s);
}

TEST(KeyMapping, ExecuteCommandAnswersThroughTheHook)
{
    TSyntKeyMapping map;
    int data = 7;
    // With no hook set, a command counts as not handled.
    EXPECT_FALSE(map.ExecuteCommand(nullptr, 301, &data));
    QObject sender;
    std::vector<int> seen;
    // `handled` comes in as false, and what the hook leaves in it is the result of
    // ExecuteCommand(). The data pointer passes through untouched, so the 7 is still there: 352 is
    // answered with true and 303 with false, though both reach the hook.
    map.OnExecuteCommand = [&](QObject* s, int command, void* d, bool& handled) {
        EXPECT_EQ(s, &sender);
        EXPECT_FALSE(handled);
        seen.push_back(command);
        handled = *static_cast<int*>(d) == 7 && command == 352;
    };
    EXPECT_TRUE(map.ExecuteCommand(&sender, 352, &data));
    EXPECT_FALSE(map.ExecuteCommand(&sender, 303, &data));
    EXPECT_EQ(seen, (std::vector<int>{352, 303}));
}

TEST(KeyMapping, AssignCopiesItemsAndFlagNotTheHook)
{
    TSyntKeyMapping from;
    from.AddDefaultCommands();
    from.SetUseFirstControlKeys(true);
    from.OnExecuteCommand = [](QObject*, int, void*, bool& handled) { handled = true; };
    TSyntKeyMapping to;
    // Gives the target an item of its own, which Assign must replace and not keep: the count below
    // is 200, not 201.
    to.Add(1, {}, {}, {}, B);
    to.Assign(&from);
    EXPECT_EQ(to.Items()->Count(), 200);
    EXPECT_TRUE(to.UseFirstControlKeys());
    EXPECT_FALSE(to.OnExecuteCommand);
    EXPECT_EQ(to.AsString(), from.AsString());
    EXPECT_EQ(to.CommandByID(11)->Caption(), QStringLiteral("Page Right"));
    EXPECT_FALSE(to.CommandByID(17)->Customizable());
    // Assigning a map to itself must not empty it, as would happen if the target were cleared
    // before the source was read.
    to.Assign(&to);
    EXPECT_EQ(to.Items()->Count(), 200);
}

TEST(KeyMapping, CustomizeEditsACopyAndKeepsItOnlyOnOk)
{
    TSyntKeyMapping map;
    map.AddDefaultCommands();
    const QString original = map.AsString();
    // Without a registered editor nothing opens and nothing changes.
    EXPECT_FALSE(map.Customize());

    FakeKeyMappingServices editor;
    editor.edit = [&](TSyntKeyMapping& copy) {
        EXPECT_NE(&copy, &map);
        // The edit is the same in both rounds below, so only the editor's answer decides whether
        // command 304 loses its strokes in `map`.
        copy.CommandByID(304)->KeyStrokes()->Clear();
    };
    editor.answer = false;
    EXPECT_FALSE(map.Customize());
    EXPECT_EQ(map.AsString(), original);
    editor.answer = true;
    EXPECT_TRUE(map.Customize());
    EXPECT_EQ(map.CommandByID(304)->KeyStrokes()->Count(), 0);
    // A command the editor did not touch comes back from the copy with both of its strokes.
    EXPECT_EQ(map.CommandByID(301)->KeyStrokes()->Count(), 2);
    // The editor also ran in the round that was refused, so the unchanged map there comes from
    // dropping the copy, not from skipping the edit.
    EXPECT_EQ(editor.calls, 2);
}
