// The completion list over an editor on the offscreen platform: filtering while the word
// is typed, closing rules, replacing the whole word, and the delay timer (driven here,
// never waited for).

#include "editing/popups/ecAutoCompletePopup.h"
#include "editing/tests/PopupTestSupport.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"

#include <gtest/gtest.h>

namespace {

// Drives a completion popup over a real shown editor and compares the list, the text and the timer
// with what each step should leave. Tests put text and caret in place, insert characters through
// the editor core or send key clicks, and then read the popup's visibility and rows. The popup
// asks for its entries through a callback that copies the fixture's list, so a test can swap the
// entries before opening. Automatic opening is checked by looking at whether the delay timer is
// active and by calling its expiry handler directly. The popup is declared after the editor and so
// is destroyed before it; the lifetime test at the end covers the opposite order.
struct AutoComplete : ::testing::Test {
    ShownEditor editor;
    TAutoCompletePopup popup;
    QStringList entries{"Array", "array_map", "count", "getByClass", "getClass"};

    AutoComplete()
    {
        popup.SetSyntMemo(editor.memo);
        // Reads entries at the moment of the call, not at construction, so a test may refill them
        // up to the call of Execute. The last list is left untouched.
        popup.OnGetAutoCompleteList = [this](QObject*, TCaretPos, QStringList& list, QStringList&) {
            list = entries;
        };
    }
    TSyntMemoCore* Core() const { return editor.memo->Core(); }
    // The caret is a 0-based character offset into the new text, so the text has to be set first.
    // In "$x = ;" offset 5 is just before the semicolon.
    void SetText(const QString& text, int caret)
    {
        editor.memo->SetText(text);
        Core()->SetCaretStrPos(caret);
    }
    // Inserts the whole string as one input and sends no Qt key event. Tests about key handling
    // use QTest::keyClick instead.
    void Type(const QString& s) { Core()->InsertText(s); }
    // Row numbers count the filtered rows, not the entries: once the list has narrowed to
    // "array_map", that entry is row 0.
    QStringList Shown() const
    {
        QStringList shown;
        for (int i = 0; i < popup.ListBox()->Count(); ++i)
            shown << popup.GetListItem(i);
        return shown;
    }
};

TEST(AutoCompleteFilter, EachFilterTypeAndTheCase)
{
    struct Case {
        TAutoCompleteFilter type;
        bool caseSensitive;
        const char* filter;
        const char* item;
        bool passes;
    };
    // For the character sequence, "gbc" finds g, B and C at offsets 0, 3 and 5 of "getByClass",
    // while "getClass" has no b at all. The last row needs case folding beyond ASCII, which is why
    // the strings go through fromUtf8.
    const Case cases[] = {
        {afCmpStart, false, "arr", "Array", true},
        {afCmpStart, true, "arr", "Array", false},
        {afCmpStart, false, "ray", "Array", false},
        {afCmpSubStr, false, "ray", "Array", true},
        {afCharSeq, false, "gbc", "getByClass", true},
        {afCharSeq, false, "gbc", "getClass", false},
        // Each character is searched after the one found before it.
        {afCharSeq, false, "ss", "getClass", true},
        {afCharSeq, false, "sss", "getClass", false},
        {afNone, false, "zzz", "Array", true},
        {afCmpStart, false, "", "anything", true},
        {afCmpStart, false, "ŻÓŁ", "żółw", true},
    };
    TAutoCompletePopup popup;
    for (const Case& c : cases) {
        popup.SetItems({QString::fromUtf8(c.item)});
        popup.SetFilterType(c.type);
        popup.SetOptions(c.caseSensitive ? TAutoCompletePopup::DefaultOptions | aoCaseSensitive
                                         : TAutoCompletePopup::DefaultOptions);
        EXPECT_EQ(popup.FilterItem(0, QString::fromUtf8(c.filter)), c.passes) << c.filter << " " << c.item;
    }
}

TEST(AutoCompleteFilter, TheFilterEventSeesTheComparedForms)
{
    TAutoCompletePopup popup;
    popup.SetItems({"getClass"});
    popup.SetDisplayItems({});
    QString seenItem, seenDisplay, seenFilter;
    popup.OnFilter = [&](TCustomAutoCompletePopup*, const QString& item, const QString& display,
                         const QString& filter, bool& accept) {
        seenItem = item;
        seenDisplay = display;
        seenFilter = filter;
        // The handler receives the built-in verdict and may overturn it. "xyz" does not match
        // "getClass", so accept comes in false, and the true result below shows that the inverted
        // value is the one used.
        accept = !accept;
    };
    EXPECT_TRUE(popup.FilterItem(0, QStringLiteral("xyz")));
    // Case is ignored under the default options, so the handler is given upper-case forms rather
    // than the strings as entered.
    EXPECT_EQ(seenItem, QStringLiteral("GETCLASS"));
    EXPECT_EQ(seenFilter, QStringLiteral("XYZ"));
    EXPECT_TRUE(seenDisplay.isEmpty());
}

TEST_F(AutoComplete, TheListNarrowsWhileTypingAndANonWordCharacterClosesIt)
{
    SetText(QStringLiteral("$x = ;"), 5);
    Type(QStringLiteral("ar"));
    ASSERT_TRUE(popup.Execute());
    ASSERT_TRUE(popup.Visible());
    // The start is the column and line where the word begins, not the caret, which has already
    // moved on to column 7.
    EXPECT_EQ(popup.StartPos(), (TCaretPos{5, 0}));
    EXPECT_EQ(Shown(), (QStringList{"Array", "array_map"}));
    // The word is now "array_". "Array" has no underscore and drops out.
    Type(QStringLiteral("ray_"));
    EXPECT_EQ(Shown(), (QStringList{"array_map"}));
    Type(QStringLiteral(" "));
    EXPECT_FALSE(popup.Visible());
    EXPECT_EQ(Core()->Text(), QStringLiteral("$x = array_ ;"));
    EXPECT_TRUE(editor.EditorHasFocus());
}

TEST_F(AutoComplete, ClosingRulesForExactAndEmptyLists)
{
    struct Case {
        TAutoCompleteOptions options;
        const char* typed;
        bool open;
        int shown;
    };
    // The shown count matters only for rows that expect an open list; the 0 in the closed rows is
    // not compared.
    const Case cases[] = {
        // The only entry left equals the typed word, case ignored.
        {TAutoCompletePopup::DefaultOptions, "COUNT", false, 0},
        {TAutoCompletePopup::DefaultOptions & ~TAutoCompleteOptions(aoExactClose), "COUNT", true, 1},
        {TAutoCompletePopup::DefaultOptions, "coun", true, 1},
        {TAutoCompletePopup::DefaultOptions, "zz", true, 0},
        {TAutoCompletePopup::DefaultOptions & ~TAutoCompleteOptions(aoShowEmpty), "zz", false, 0},
    };
    for (const Case& c : cases) {
        // The cases share one popup, so a list left open by the previous row must be closed before
        // the options and text change.
        popup.CloseUp(false);
        popup.SetOptions(c.options);
        SetText(QString(), 0);
        Type(QString::fromUtf8(c.typed).left(1));
        // Opened after the first letter, so the rest of the word narrows an already open list. The
        // result is not checked here, because for "z" nothing matches even at this point.
        popup.Execute();
        Type(QString::fromUtf8(c.typed).mid(1));
        EXPECT_EQ(popup.Visible(), c.open) << c.typed << " " << c.options.toInt();
        if (c.open)
            EXPECT_EQ(popup.ListBox()->Count(), c.shown) << c.typed;
    }
}

TEST_F(AutoComplete, CompletionReplacesTheWholeWordAroundTheCaret)
{
    std::vector<QString> before, after;
    // The item is passed by reference, so the added brackets end up in the editor, and the handler
    // that runs afterwards sees the changed text.
    popup.OnBeforeComplete = [&](QObject*, QString& item) {
        before.push_back(item);
        item += QStringLiteral("()");
    };
    popup.OnAfterComplete = [&](QObject*, const QString& item) { after.push_back(item); };
    // The caret stands after "ar" inside "arXY".
    SetText(QStringLiteral("$v = arXY;\nnext"), 7);
    ASSERT_TRUE(popup.Execute());
    ASSERT_TRUE(popup.Visible());
    // Only "ar", the part before the caret, filters the list; "XY" plays no part until the word is
    // replaced.
    EXPECT_EQ(Shown(), (QStringList{"Array", "array_map"}));
    QTest::keyClick(editor.memo, Qt::Key_Down);
    QTest::keyClick(editor.memo, Qt::Key_Return);
    EXPECT_FALSE(popup.Visible());
    EXPECT_EQ(Core()->Text(), QStringLiteral("$v = array_map();\nnext"));
    // The word starts at 5 and "array_map()" has 11 characters, so the caret ends at 16, just
    // after the inserted text.
    EXPECT_EQ(Core()->CaretStrPos(), 16);
    EXPECT_EQ(before, (std::vector<QString>{"array_map"}));
    EXPECT_EQ(after, (std::vector<QString>{"array_map()"}));
}

TEST_F(AutoComplete, ColumnSelectionOrSelectionBeforeTheWordFallsThroughToTheEditor)
{
    SetText(QStringLiteral("abc ar\nabc ar"), 6);
    Core()->SetSelRect(QRect(QPoint(0, 0), QPoint(1, 1)));
    ASSERT_EQ(Core()->SelectMode(), msColumn);
    // Starts as true so that the false below proves the call itself cleared it.
    bool handled = true;
    popup.BeforeExecute(700, nullptr, handled);
    EXPECT_FALSE(handled);
    EXPECT_FALSE(popup.Visible());

    Core()->SetSelectMode(msNormal);
    Core()->SetCaretStrPos(6);
    // Covers offsets 0 to 6 and so begins before the word "ar", which starts at 4. The later
    // selection at offset 5 stays within that word.
    Core()->SetSelection(0, 6, true);
    EXPECT_FALSE(popup.Execute());
    // A selection inside the word does not stop it.
    Core()->SetSelection(5, 1, true);
    EXPECT_TRUE(popup.Execute());
}

TEST_F(AutoComplete, TheStartStringArmsOnlyWhenItsLastCharacterIsTyped)
{
    struct Case {
        QStringList inputs;
        bool armed;
    };
    // Each string is one insertion. The end of the text alone is not enough: "$a->" in one piece
    // does not arm the timer, yet an insertion that is exactly the start string does.
    const Case cases[] = {
        {{"$a", "-", ">"}, true},
        {{"$a->"}, false},  // a paste that ends with it
        {{"$a-", ">x"}, false},
        {{"->"}, true},
        {{"=>"}, false},
    };
    for (const Case& c : cases) {
        // A new popup per case keeps a timer armed by one row from being counted in the next.
        TAutoCompletePopup fresh;
        fresh.SetSyntMemo(editor.memo);
        fresh.SetStartString(QStringLiteral("->"));
        SetText(QString(), 0);
        for (const QString& input : c.inputs)
            Type(input);
        EXPECT_EQ(fresh.DelayTimer().isActive(), c.armed) << c.inputs.join('|').toStdString();
    }
    popup.SetStartString(QStringLiteral("->"));
    // The timer opens the list at the word after the start string.
    SetText(QString(), 0);
    Type(QStringLiteral("$a->"));
    // The text now ends in ">>", which no longer matches the start string even though the typed
    // character is its last one.
    Type(QStringLiteral(">"));
    EXPECT_FALSE(popup.DelayTimer().isActive());
    SetText(QString(), 0);
    Type(QStringLiteral("$a-"));
    Type(QStringLiteral(">"));
    ASSERT_TRUE(popup.DelayTimer().isActive());
    EXPECT_EQ(popup.StartPos(), (TCaretPos{4, 0}));
    popup.TimerExpired();
    EXPECT_FALSE(popup.DelayTimer().isActive());
    EXPECT_TRUE(popup.Visible());
    // No word has been started after "->", so the filter is empty and all five entries are listed.
    EXPECT_EQ(popup.ListBox()->Count(), 5);
}

TEST_F(AutoComplete, CaretMovesAndFurtherInputCancelTheAutomaticOpening)
{
    popup.SetStartString(QStringLiteral("."));
    SetText(QStringLiteral("obj"), 3);
    Type(QStringLiteral("."));
    ASSERT_TRUE(popup.DelayTimer().isActive());
    Core()->SetCaretStrPos(2);
    EXPECT_FALSE(popup.DelayTimer().isActive());

    // Typing on keeps it running unless aoResetOnInput is set.
    SetText(QStringLiteral("obj"), 3);
    Type(QStringLiteral("."));
    Type(QStringLiteral("a"));
    EXPECT_TRUE(popup.DelayTimer().isActive());
    // The option takes effect while the timer is already running: the next insertion stops it.
    popup.SetOptions(popup.Options() | aoResetOnInput);
    Type(QStringLiteral("b"));
    EXPECT_FALSE(popup.DelayTimer().isActive());

    // Disabled: no automatic opening, the command still works.
    popup.SetEnabled(false);
    Type(QStringLiteral("."));
    EXPECT_FALSE(popup.DelayTimer().isActive());
    EXPECT_TRUE(popup.Execute());
}

TEST_F(AutoComplete, TheStartExpressionMatchesBackwardsWithinItsBudget)
{
    // Read leftwards from the end of the input: blanks, then "new" written backwards.
    popup.SetStartExpr(QStringLiteral("\\s+wen"));
    EXPECT_EQ(popup.StartExpr(), QStringLiteral("\\s+wen"));
    SetText(QStringLiteral("$o = new"), 8);
    Type(QStringLiteral(" "));
    EXPECT_TRUE(popup.DelayTimer().isActive());
    SetText(QStringLiteral("$o = old"), 8);
    Type(QStringLiteral(" "));
    EXPECT_FALSE(popup.DelayTimer().isActive());

    // A pattern that backtracks without end gives up at the step budget and arms nothing.
    popup.SetStartExpr(QStringLiteral("(a|a)*b"));
    SetText(QString(40, QLatin1Char('a')), 40);
    Type(QStringLiteral("a"));
    EXPECT_FALSE(popup.DelayTimer().isActive());
    popup.SetStartExpr(QString());
    EXPECT_TRUE(popup.StartExpr().isEmpty());
}

TEST_F(AutoComplete, AKeyHandlerCanSwallowTypedCharacters)
{
    // Setting the key to a null character swallows it, so the editor's recorder sees the x but not
    // the bracket.
    popup.OnKeyPress = [](QObject*, QChar& key) {
        if (key == QLatin1Char('('))
            key = QChar();
    };
    SetText(QStringLiteral("a"), 1);
    ASSERT_TRUE(popup.Execute());
    ASSERT_TRUE(popup.Visible());
    // Drops keys recorded earlier, so the comparison below covers just the two clicks.
    editor.recorder.keys.clear();
    QTest::keyClick(editor.memo, '(');
    QTest::keyClick(editor.memo, 'x');
    EXPECT_EQ(editor.recorder.keys, (std::vector<int>{Qt::Key_X}));
}

TEST_F(AutoComplete, FiftyThousandEntriesNarrowAsTheWordGrows)
{
    entries.clear();
    entries.reserve(50000);
    // The numbers are padded to five digits, which makes the counts exact: "name4" leaves 40000 to
    // 49999, and "name4999" leaves 49990 to 49999.
    for (int i = 0; i < 50000; ++i)
        entries << QStringLiteral("name%1").arg(i, 5, 10, QLatin1Char('0'));
    popup.SetFixedItemHeight(true);
    popup.SetAutoSize(true);
    SetText(QStringLiteral("n"), 1);
    ASSERT_TRUE(popup.Execute());
    EXPECT_EQ(popup.ListBox()->Count(), 50000);
    Type(QStringLiteral("ame4"));
    EXPECT_EQ(popup.ListBox()->Count(), 10000);
    Type(QStringLiteral("999"));
    EXPECT_EQ(popup.ListBox()->Count(), 10);
    EXPECT_EQ(popup.GetListItem(0), QStringLiteral("name49990"));
    // The one entry equal to the word closes the list.
    Type(QStringLiteral("9"));
    EXPECT_FALSE(popup.Visible());
}

TEST(AutoCompleteLifetime, AnEditorDestroyedWhileTheTimerRuns)
{
    TAutoCompletePopup popup;
    popup.SetStartString(QStringLiteral("."));
    // Supplies an entry so that the popup staying closed at the end cannot be put down to an empty
    // list.
    popup.OnGetAutoCompleteList = [](QObject*, TCaretPos, QStringList& list, QStringList&) { list << "a"; };
    {
        // Lives in an inner scope so that it is destroyed while the popup still exists and its
        // timer is active. The popup must then drop its pointer, and a late expiry or an explicit
        // Execute must open nothing.
        ShownEditor editor;
        popup.SetSyntMemo(editor.memo);
        editor.memo->SetText(QStringLiteral("x"));
        editor.memo->Core()->SetCaretStrPos(1);
        editor.memo->Core()->InsertText(QStringLiteral("."));
        ASSERT_TRUE(popup.DelayTimer().isActive());
    }
    EXPECT_EQ(popup.SyntMemo(), nullptr);
    popup.TimerExpired();
    EXPECT_FALSE(popup.Visible());
    EXPECT_FALSE(popup.Execute());
}

}  // namespace
