// The shared resources of the editing dialogs: the search boxes' key map and the two
// lexers that colour what is typed into them.

#include "editor/ecEditsRes.h"
#include "editing/tests/KeyMappingFixtures.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "platform/ImageList.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>
#include <QSet>
#include <QThread>

namespace {

// The default strokes of the search boxes' commands, written as shortcut texts; commands
// without strokes map to an empty list.
QMap<int, QStringList> ExpectedSearchBoxStrokes()
{
    QMap<int, QStringList> keys;
    // The plain movements, from which both selecting families derive.
    const QMap<int, std::pair<QString, QString>> moves = {
        {1, {"", "Left"}},      {2, {"", "Right"}},     {3, {"", "Up"}},          {4, {"", "Down"}},
        {5, {"Ctrl+", "Left"}}, {6, {"Ctrl+", "Right"}}, {9, {"", "PgUp"}},       {10, {"", "PgDn"}},
        {13, {"Ctrl+", "PgUp"}}, {14, {"Ctrl+", "PgDn"}}, {15, {"Ctrl+", "Home"}}, {16, {"Ctrl+", "End"}},
        {18, {"", "Home"}},     {19, {"", "End"}},
    };
    // Each movement yields up to three commands, its number plus 0, 100 and 200. Movement 5 gives
    // 5 with Ctrl+Left, 105 with Shift+Ctrl+Left and 205 with Shift+Ctrl+Alt+Left. The modifiers
    // must be joined in this order because the texts are compared exactly.
    for (auto it = moves.begin(); it != moves.end(); ++it) {
        const auto& [ctrl, key] = it.value();
        keys[it.key()] = {ctrl + key};
        keys[100 + it.key()] = {"Shift+" + ctrl + key};
        if (it.key() != 18)  // column selection has no key to the first character
            keys[200 + it.key()] = {"Shift+" + ctrl + "Alt+" + key};
    }
    // Several texts in one list are alternative strokes, and their order counts in the comparison.
    // A middle dot joins the steps of one stroke sequence: Ctrl+K, then B.
    const std::pair<int, QStringList> others[] = {
        {311, {"Ctrl+Up"}},        {312, {"Ctrl+Down"}},       {301, {"Ctrl+C", "Ctrl+Ins"}},
        {302, {"Ctrl+X", "Shift+Del"}}, {303, {"Ctrl+V", "Shift+Ins"}}, {304, {"Ctrl+Z", "Alt+BkSp"}},
        {305, {"Shift+Ctrl+Z"}},   {306, {"Ctrl+A"}},          {307, {"Ctrl+Del"}},
        {331, {"BkSp"}},           {332, {"Del"}},             {333, {"Ctrl+T"}},
        {334, {"Ctrl+BkSp"}},      {335, {"Ctrl+B"}},          {337, {"Ctrl+Y"}},
        {339, {"Enter"}},          {340, {"Ctrl+N"}},          {350, {"Ctrl+Tab"}},
        {351, {"Shift+Tab"}},      {352, {"Tab"}},             {353, {"Ctrl+I"}},
        {373, {"Ins"}},            {374, {"Ctrl+O \u00B7 K"}}, {375, {"Ctrl+O \u00B7 C"}},
        {376, {"Ctrl+O \u00B7 L"}}, {377, {"Ctrl+K \u00B7 B"}}, {378, {"Ctrl+K \u00B7 K"}},
        {379, {"Esc"}},            {365, {"Ctrl+K \u00B7 N"}}, {366, {"Ctrl+K \u00B7 O"}},
    };
    for (const auto& [command, strokes] : others)
        keys[command] = strokes;
    // Commands without keys are still entered, with an empty list, so that a command absent from
    // the map is told apart from one that merely has no stroke. 218 is here because the loop above
    // skips it.
    const int withoutKeys[] = {7,   8,   11,  12,  17,  20,  107, 108, 111, 112, 117, 120, 207,
                               208, 211, 212, 217, 218, 220, 308, 336, 338, 341, 342, 343, 360,
                               361, 362, 363, 367, 368, 371, 372, 530, 531, 533, 560, 561, 562,
                               563, 565, 566, 567, 568, 620, 621, 622, 623, 624, 625};
    for (int command : withoutKeys)
        keys[command] = {};
    for (int command = 313; command <= 322; ++command)
        keys[command] = {};
    // The parts add up to 131: 41 from the movements (14 + 14 + 13), 30 with other strokes, 50
    // without keys and the ten from 313 to 322. A number entered twice would overwrite its first
    // entry and make the total fall short.
    return keys;
}

}  // namespace

TEST(EditsRes, OneModuleServesTheWholeProgram)
{
    TSyntaxEditsRes* res = GetSyntaxEditsRes();
    ASSERT_NE(res, nullptr);
    // A second call must hand out the same object, and a null owner means no component will delete
    // it along with itself.
    EXPECT_EQ(GetSyntaxEditsRes(), res);
    EXPECT_EQ(res->Owner(), nullptr);
    EXPECT_EQ(res->CtrlKeyMapping()->Items()->Count(), 131);

    // Three glyphs for the radix selector, each drawn on a clear ground and unlike the others.
    const TImageList* glyphs = res->IntTypesImages();
    ASSERT_EQ(glyphs->Count(), 3);
    QSet<QByteArray> seen;
    for (int i = 0; i < 3; ++i) {
        // In this format a pixel takes four bytes and a 16-pixel row needs no padding, so
        // comparing the raw bytes compares exactly the pixels.
        const QImage img = glyphs->Image(i).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(img.size(), QSize(16, 16));
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << i;
        // The byte array copies the data, which it must, because the image is gone at the end of
        // each round. Equal glyphs would collapse into one element of the set.
        seen.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), 3);
}

TEST(EditsRes, SearchBoxKeyMapIsTheDefaultTableWithoutTheDialogCommands)
{
    const TSyntKeyMapping* map = GetSyntaxEditsRes()->CtrlKeyMapping();
    const QMap<int, QStringList> expected = ExpectedSearchBoxStrokes();
    ASSERT_EQ(expected.size(), 131);

    QMap<int, QStringList> found;
    for (int i = 0; i < map->Items()->Count(); ++i) {
        const TecCommandItem* item = map->Items()->Items(i);
        // Duplicates are looked for before the assignment, since the assignment would silently
        // replace the earlier entry.
        EXPECT_FALSE(found.contains(item->Command())) << item->Command();
        found[item->Command()] = StrokeTexts(item);
    }
    EXPECT_EQ(found, expected);

    // Every entry is the default table's own, in the table's order.
    const TSyntKeyMapping* full = DefaultKeyMapping();
    // The index walks the search boxes' map in step with the full table, advancing only on
    // expected commands. That proves the order as well as the content, and ending at 131 shows
    // that no entry is left over.
    int next = 0;
    for (int i = 0; i < full->Items()->Count(); ++i) {
        const TecCommandItem* d = full->Items()->Items(i);
        if (!expected.contains(d->Command()))
            continue;
        // This stops the test before a missing entry would make the next line read past the end of
        // the map.
        ASSERT_LT(next, map->Items()->Count());
        const TecCommandItem* c = map->Items()->Items(next++);
        EXPECT_EQ(c->Command(), d->Command());
        EXPECT_EQ(c->Category(), d->Category()) << d->Command();
        EXPECT_EQ(c->Caption(), d->Caption()) << d->Command();
        EXPECT_EQ(c->GetDisplayName(), d->GetDisplayName()) << d->Command();
        EXPECT_EQ(c->Customizable(), d->Customizable()) << d->Command();
        EXPECT_EQ(StrokeTexts(c), StrokeTexts(d)) << d->Command();
    }
    EXPECT_EQ(next, 131);

    // A category is added only when it differs from the one before it. A group split in two would
    // therefore appear twice in the list, so the comparison also checks that each category's
    // commands stand together.
    QStringList categories;
    for (int i = 0; i < map->Items()->Count(); ++i)
        if (categories.isEmpty() || categories.back() != map->Items()->Items(i)->Category())
            categories << map->Items()->Items(i)->Category();
    EXPECT_EQ(categories, QStringList({"Navigation, no select", "Navigation, normal select",
                                       "Navigation, columnar select", "Scrolling", "Standard actions",
                                       "Deleting text", "Inserting text", "Indents and Tabs", "Selection modes",
                                       "Change case", "Miscellaneous", "Block operations"}));

    // A search box leaves the dialog's own keys alone.
    for (int command : {600, 564, 630, 633, 401, 520, 700})
        EXPECT_EQ(map->CommandByID(command), nullptr) << command;
    EXPECT_EQ(map->CommandByID(11)->Caption(), "Page Right");
    EXPECT_NO_THROW(map->Validate());
    // The key map must give 0, meaning no command, for this stroke, so that it remains free for
    // the dialog around the search box.
    TimedQueue ctrlF;
    ctrlF.Press(0x4046);
    EXPECT_EQ(map->IsHandledCmd(ctrlF.queue), 0);
}

namespace {

// The analyser reports to a client, but these tests poll its state instead, so every notification
// is ignored.
struct NoClient : IecSyntClient {
    void FormatChanged() override {}
    void Finished() override {}
    void AnalysisFailed(const QString&) override {}
};

// A text analysed by one of the shared lexers, its finishing pass installed.
struct Analysed {
    // The order of the members matters: the analyser refers to the text and the client, and being
    // declared last it is destroyed first. Its callback also captures this object's address, so an
    // Analysed must stay where it was built.
    TSyntMemoStrings text;
    NoClient client;
    std::unique_ptr<TClientSyntAnalyzer> an;

    Analysed(TSyntAnalyzer* lexer, const QString& s)
    {
        text.SetTextStr(s);
        an = std::make_unique<TClientSyntAnalyzer>(lexer, [this] { return &text; }, &client);
        an->Analyze();
        QDeadlineTimer deadline(60000);  // reached only by a hung pass
        // Analyze returns before the finishing pass is done. Processing events lets its outcome be
        // delivered to this thread, and yielding gives other threads time to run.
        while (an->IsFinishing() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::yieldCurrentThread();
        }
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. After a timeout the test goes on, already marked as failed.
        EXPECT_FALSE(an->IsFinishing());
    }
    // "text:style" per token; the style the painter takes for it.
    QStringList Tokens() const
    {
        QStringList out;
        for (int i = 0; i < an->TagCount(); ++i) {
            // The style is looked up at the token's first character. If several entries apply, the
            // first one counts; a token without any is written with "-".
            TStyleEntries styles;
            an->GetTokenStyle(an->Tags(i).StartPos(), styles);
            out << an->GetTokenStr(i) + ":" +
                       (styles.Count() > 0 ? styles.Items(0)->Style()->DisplayName() : QStringLiteral("-"));
        }
        return out;
    }
    // Each entry is written as name@start-end with the end exclusive, so "Brackets highlight@0-1"
    // covers just the character at 0.
    QStringList RangeStylesAt(int pos)
    {
        TStyleEntries entries;
        an->GetRangeStyles(pos, entries, true);
        QStringList out;
        for (int i = 0; i < entries.Count(); ++i)
            out << QStringLiteral("%1@%2-%3")
                       .arg(entries.Items(i)->Style()->DisplayName())
                       .arg(entries.Items(i)->StartPos())
                       .arg(entries.Items(i)->EndPos());
        return out;
    }
};

}  // namespace

TEST(EditsRes, RegularExpressionLexerShowsTheBracketPairAroundTheCaret)
{
    TSyntAnalyzer* lexer = GetSyntaxEditsRes()->Lex_RegExpressions();
    EXPECT_EQ(lexer->LexerName(), "Regular expressions");
    EXPECT_EQ(lexer->FullRefreshSize(), 1000);
    for (int i = 0; i < lexer->TokenRules()->Count(); ++i)
        EXPECT_FALSE(lexer->TokenRules()->Items(i)->GetIsInvalid()) << lexer->TokenRules()->Items(i)->DisplayName().toStdString();

    Analysed a(lexer, QStringLiteral("(a|b)+?"));
    EXPECT_EQ(a.Tokens(), QStringList({"(:Brackets", "a:Chars", "|:Key chars", "b:Chars", "):Brackets",
                                       "+?:Repeaters"}));
    ASSERT_EQ(a.an->RangeCount(), 1);
    const TTextRange* pair = a.an->Ranges(0);
    // The bound holds the start and the exclusive end of the range: the brackets stand at 0 and 4,
    // which gives 0 and 5.
    EXPECT_EQ(a.an->GetRangeBound(pair), QPoint(0, 5));
    EXPECT_EQ(static_cast<const TTagBlockCondition*>(pair->Rule())->DynHighlight(), dhBound);

    // Inside the brackets both bounds are boxed; beyond them nothing is.
    a.an->SetCurPos(2, false);
    // The caret at 2 lies within the pair. Each bracket gets a one-character entry of its own, and
    // position 2 between them gets none, as dhBound marks the bounds and not the content.
    EXPECT_EQ(a.RangeStylesAt(0), QStringList{"Brackets highlight@0-1"});
    EXPECT_EQ(a.RangeStylesAt(4), QStringList{"Brackets highlight@4-5"});
    EXPECT_TRUE(a.RangeStylesAt(2).isEmpty());
    // Position 6 is past the range's end at 5, between the two characters of "+?", so the
    // highlight must vanish from both brackets.
    a.an->SetCurPos(6, false);
    EXPECT_TRUE(a.RangeStylesAt(0).isEmpty());
    EXPECT_TRUE(a.RangeStylesAt(4).isEmpty());
}

TEST(EditsRes, RegularExpressionLexerTellsItsTokensApart)
{
    Analysed a(GetSyntaxEditsRes()->Lex_RegExpressions(), QStringLiteral("(?i)x{2,3}\\d(?#n)[^a]*.$ # end"));
    // "(?i)", "{2,3}" and "(?#n)" must each come out as one token and not be split at their
    // brackets. The blank before "# end" belongs to no token.
    EXPECT_EQ(a.Tokens(), QStringList({"(?i):Modifiers", "x:Chars", "{2,3}:block {}", "\\d:Char class",
                                       "(?#n):Comment", "[:Brackets", "^:Key chars", "a:Chars", "]:Brackets",
                                       "*:Repeaters", ".:Key chars", "$:Key chars", "# end:Comment"}));
}

TEST(EditsRes, TemplateLexerMarksGroupReferencesAndEscapes)
{
    TSyntAnalyzer* lexer = GetSyntaxEditsRes()->Lex_SubstituteTempl();
    // After C++ unescaping the text is x\1 and \n, where the last two characters are a backslash
    // and the letter n, not a line break.
    Analysed a(lexer, QStringLiteral("x\\1 and \\n"));
    QStringList tokens;
    // Tokens are described here by the rule that matched and by their type number, not by style,
    // so two rules that share a style would still be told apart.
    for (int i = 0; i < a.an->TagCount(); ++i)
        tokens << QStringLiteral("%1:%2:%3")
                      .arg(a.an->GetTokenStr(i))
                      .arg(a.an->Tags(i).Rule()->DisplayName())
                      .arg(a.an->Tags(i).TokenType());
    // Blanks before a token are skipped, as in every lexer that does not keep them.
    EXPECT_EQ(tokens, QStringList({"x:Any Text:0", "\\1:Sub-expression:0", "and :Any Text:0", "\\n:Excape char:2"}));
    // A type number is an index into these names, so the 2 printed for the escape selects the
    // third. The strings are compared letter by letter.
    EXPECT_EQ(lexer->TokenTypeNames()->Strings(), QStringList({"Unknown", "Sub-Expression", "Excape char"}));
}
