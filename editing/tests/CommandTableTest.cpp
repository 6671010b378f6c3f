// The default command table and the shared default key map.

#include "editing/tests/KeyMappingFixtures.h"

#include <QSet>

namespace {

// Checks the default commands through the key mapping that holds them: their number, order, texts
// and keys. DefaultKeyMapping hands out one shared mapping, which the tests read without changing
// it, so none depends on another having run. The helper here flattens the strokes of a mapping
// into one list for the two tests that look at keys regardless of command. Its pointers lead into
// the mapping, so they must not be used after the mapping is gone.
std::vector<const TKeyStroke*> AllStrokes(const TSyntKeyMapping& map)
{
    std::vector<const TKeyStroke*> strokes;
    for (int i = 0; i < map.Items()->Count(); ++i)
        for (int s = 0; s < map.Items()->Items(i)->KeyStrokes()->Count(); ++s)
            strokes.push_back(map.Items()->Items(i)->KeyStrokes()->Items(s));
    return strokes;
}

}  // namespace

TEST(CommandTable, DefaultMappingIsMadeOnceWithTheWholeTable)
{
    TSyntKeyMapping* first = DefaultKeyMapping();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Items()->Count(), 200);
    // The same pointer and, below, the same count show that a second call neither builds a new
    // mapping nor adds the table again.
    EXPECT_EQ(DefaultKeyMapping(), first);
    EXPECT_EQ(first->Items()->Count(), 200);
    EXPECT_FALSE(first->UseFirstControlKeys());
    EXPECT_FALSE(first->OnExecuteCommand);
    EXPECT_EQ(first->Owner(), nullptr);

    // Adding the table appends; it does not clear.
    TSyntKeyMapping twice;
    // Works on a local mapping, so the doubled table does not touch the shared one.
    twice.AddDefaultCommands();
    twice.AddDefaultCommands();
    EXPECT_EQ(twice.Items()->Count(), 400);
}

TEST(CommandTable, CategoriesStandInTheirOrderWithTheirCounts)
{
    // The counts add up to the 200 commands of the whole table, so a new command changes both this
    // list and that total.
    const std::vector<std::pair<QString, int>> expected = {
        {"Navigation, no select", 20}, {"Navigation, normal select", 20}, {"Navigation, columnar select", 20},
        {"Scrolling", 12},             {"Standard actions", 8},           {"Deleting text", 8},
        {"Inserting text", 5},         {"Indents and Tabs", 4},           {"Selection modes", 9},
        {"Change case", 8},            {"Text folding", 10},              {"Bookmarks", 20},
        {"Markers", 4},                {"Macros", 4},                     {"Miscellaneous", 16},
        {"Search & Replace", 20},      {"Block operations", 6},           {"Tools", 6},
    };
    std::vector<std::pair<QString, int>> found;
    QSet<int> numbers;
    const TSyntKeyMapping* map = DefaultKeyMapping();
    for (int i = 0; i < map->Items()->Count(); ++i) {
        const TecCommandItem* item = map->Items()->Items(i);
        // Counts runs of neighbours, not totals: a category standing in two separate places would
        // appear twice in found and fail the comparison.
        if (found.empty() || found.back().first != item->Category())
            found.emplace_back(item->Category(), 0);
        ++found.back().second;
        EXPECT_FALSE(numbers.contains(item->Command())) << item->Command();
        numbers.insert(item->Command());
        EXPECT_FALSE(item->GetDisplayName().isEmpty()) << item->Command();
    }
    EXPECT_EQ(found, expected);

    // The order within categories is the table's, not the numbers'.
    const auto indexOf = [map](int command) { return map->CommandByID(command)->Index(); };
    // Number 17 stands right behind 20, as 117 does behind 120 and 217 behind 220. Sorting the
    // table by number would break these pairs.
    EXPECT_EQ(indexOf(17), indexOf(20) + 1);
    EXPECT_EQ(indexOf(117), indexOf(120) + 1);
    EXPECT_EQ(indexOf(217), indexOf(220) + 1);
    EXPECT_EQ(indexOf(343), indexOf(340) + 1);
    EXPECT_EQ(indexOf(341), indexOf(343) + 1);
    EXPECT_EQ(indexOf(570), indexOf(573) + 1);
    EXPECT_EQ(indexOf(550), indexOf(608) + 1);
}

TEST(CommandTable, EntriesCarryTheirCaptionsDescriptionsAndStrokes)
{
    const TSyntKeyMapping* map = DefaultKeyMapping();
    // The strokes are separate ways to run one command, so Copy has two. A middle dot joins the
    // keys of a single sequence: 374 takes Ctrl+O and then K. An empty caption is valid, and the
    // display name is then still the description.
    struct Row {
        int command;
        const char* caption;
        const char* description;
        QStringList strokes;
    };
    const Row rows[] = {
        {1, "&Left", "Move cursor left one char", {"Left"}},
        {11, "Page Right", "Move cursor right one page", {}},
        {12, "Page Left", "Move cursor left one page", {}},
        {105, "", "Move cursor and select left one word", {"Shift+Ctrl+Left"}},
        {215, "", "Move cursor and column select to absolute beginning", {"Shift+Ctrl+Alt+Home"}},
        {301, "&Copy", "Copy selection to clipboard", {"Ctrl+C", "Ctrl+Ins"}},
        {302, "Cu&t", "Cut selection to clipboard", {"Ctrl+X", "Shift+Del"}},
        {304, "&Undo", "Perform undo if available", {"Ctrl+Z", "Alt+BkSp"}},
        {306, "Select &All", "Select entire contents of editor, cursor to end", {"Ctrl+A"}},
        {331, "Back Delete Char", "Delete last char (i.e. backspace key)", {"BkSp"}},
        {340, "", "Break line at current position, leave caret", {"Ctrl+N"}},
        {341, "", "Insert a character at current position (Data = PChar)", {}},
        {350, "&Indent", "Indent selection", {"Ctrl+Tab"}},
        {374, "Normal Selection", "Normal selection mode", {"Ctrl+O \u00B7 K"}},
        {377, "Mark Selection Start", "Marks the beginning of a block", {"Ctrl+K \u00B7 B"}},
        {366, "Selection Lower Case", "Lower case to current selection or current char", {"Ctrl+K \u00B7 O"}},
        {526, "Toggle Collapse Nearest", "Collapse/expand nearest block", {"Ctrl+="}},
        {420, "Toggle Bookmark 9", "Toggle Bookmark 9", {"Shift+Ctrl+9"}},
        {433, "Jump to matching bracket", "Jump to matching bracket (change range side)", {"Ctrl+["}},
        {564, "Go to line number", "Go to line number", {"Alt+G"}},
        {633, "Page Setup...", "Page Setup dialog", {}},
        {606, "Search Again", "Search Again", {"F3"}},
        {620, "", "Block Copy & Paste end of file", {}},
        {703, "Select character", "Select character popup", {"Ctrl+."}},
        {702, "Code parameters", "Code parameters tool tip", {"Shift+Ctrl+Space"}},
    };
    for (const Row& r : rows) {
        const TecCommandItem* item = map->CommandByID(r.command);
        // Ends the test at the first missing number, because the checks below dereference the
        // item.
        ASSERT_NE(item, nullptr) << r.command;
        EXPECT_EQ(item->Caption(), QString::fromUtf8(r.caption)) << r.command;
        EXPECT_EQ(item->GetDisplayName(), QString::fromUtf8(r.description)) << r.command;
        EXPECT_EQ(StrokeTexts(item), r.strokes) << r.command;
    }
    // The high byte 0x40 stands for Ctrl and the low byte for the key, so 0x40BB is the shortcut
    // of the Ctrl+= row above.
    EXPECT_EQ(map->CommandByID(526)->GetMenuShortCut(), 0x40BB);
    EXPECT_EQ(map->CommandByID(433)->GetMenuShortCut(), 0x40DB);
    EXPECT_EQ(map->CommandByID(703)->GetMenuShortCut(), 0x40BE);
}

TEST(CommandTable, CodeOnlyCommandsHaveNoStrokesAndStayHidden)
{
    const TSyntKeyMapping* map = DefaultKeyMapping();
    for (int command : {17, 117, 217, 341, 342}) {
        EXPECT_FALSE(map->CommandByID(command)->Customizable()) << command;
        EXPECT_EQ(map->CommandByID(command)->KeyStrokes()->Count(), 0) << command;
    }
    // Lacking a stroke does not hide a command: these three have none and are still customizable.
    for (int command : {7, 8, 20}) {
        EXPECT_TRUE(map->CommandByID(command)->Customizable()) << command;
        EXPECT_EQ(map->CommandByID(command)->KeyStrokes()->Count(), 0) << command;
    }
    int hidden = 0;
    for (int i = 0; i < map->Items()->Count(); ++i)
        hidden += !map->Items()->Items(i)->Customizable();
    // Counted over the whole table, this shows that the five numbers above are the complete set of
    // hidden commands.
    EXPECT_EQ(hidden, 5);
}

TEST(CommandTable, NoStrokeTwiceAndNoKeyThatStartsASequence)
{
    const TSyntKeyMapping* map = DefaultKeyMapping();
    EXPECT_NO_THROW(map->Validate());
    // A stroke of one key goes into singles; of a stroke with two keys the first goes into
    // sequenceStarts. Being sets, they keep one entry for the many sequences that begin alike.
    QSet<TShortCut> singles;
    QSet<TShortCut> sequenceStarts;
    for (const TKeyStroke* stroke : AllStrokes(*map)) {
        ASSERT_GE(stroke->KeyDefs()->Count(), 1);
        ASSERT_LE(stroke->KeyDefs()->Count(), 2);
        (stroke->KeyDefs()->Count() == 1 ? singles : sequenceStarts).insert(stroke->KeyDefs()->Items(0)->ShortCut());
    }
    // These are Ctrl+K and Ctrl+O: 0x4000 for Ctrl plus the character codes 0x4B and 0x4F. Neither
    // may also be a stroke by itself, or one press could mean both a finished command and the
    // start of a sequence.
    EXPECT_TRUE(sequenceStarts == (QSet<TShortCut>{0x404B, 0x404F}));
    EXPECT_FALSE(singles.intersects(sequenceStarts));
}

TEST(CommandTable, EveryDefaultKeyReadsBackFromItsText)
{
    for (const TKeyStroke* stroke : AllStrokes(*DefaultKeyMapping())) {
        QStringList parts;
        for (int k = 0; k < stroke->KeyDefs()->Count(); ++k) {
            const TKeyDef* key = stroke->KeyDefs()->Items(k);
            // Stops here on a key without text, since there would be nothing to read back.
            ASSERT_FALSE(key->AsString().isEmpty()) << key->ShortCut();
            EXPECT_EQ(TextToShortCut(key->AsString()), key->ShortCut()) << key->AsString().toStdString();
            parts << key->AsString();
        }
        TKeyStrokes copy;
        // Sequences are read with an arrow between their keys, so a stroke of two keys is joined
        // that way before parsing. The copy then has to equal the whole stroke, not just its
        // single keys.
        copy.Add()->SetAsString(parts.join(QStringLiteral(" => ")));
        EXPECT_TRUE(copy.Items(0)->IsEqual(stroke)) << stroke->AsString().toStdString();
    }
}
