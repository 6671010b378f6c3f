// Tab stops: where a tab ends, the text form, and a text form that fails changing nothing.

#include "editor/ecTabList.h"
#include "editor/testing/FakeEditorOwner.h"

#include <limits>

namespace {

// Checks a list of tab stops by its results: the next stop from a given column, the stops read
// from and written to text, and what remains after an input that is refused. Stops gives the text
// form of a list for the failure messages. Where a fake owner is attached, its recorded calls show
// whether a change was passed on to the editor, so the failing cases can prove that neither the
// list nor the editor was touched.
QString Stops(const TTabList& tabs)
{
    return tabs.AsString();
}

}  // namespace

// Behind the last stop the distance between the last two goes on: 4 and 6 give 8 from 6 and 10
// from 9. A single stop counts its distance from 0, and an empty list or a lone 0 steps by 1. With
// allowZero a column already on a stop is its own answer. In the last case the next multiple of 4
// is 2147483648, so the result is held at the largest int.
TEST(TabList, NextTabFindsTheNextStopThenRepeatsTheLastInterval)
{
    struct Case {
        std::vector<int> stops;
        int pos;
        bool allowZero;
        int next;
    };
    const Case cases[] = {
        {{4}, 0, false, 4},   {{4}, 3, false, 4},   {{4}, 4, false, 8},    {{4}, 7, false, 8},
        {{4}, 8, false, 12},  {{4}, 4, true, 4},    {{4}, 5, true, 8},     {{4}, 12, true, 12},
        {{4, 6}, 6, false, 8}, {{4, 6}, 9, false, 10}, {{4, 6}, 8, true, 8}, {{4, 6}, 2, false, 4},
        {{}, 7, false, 8},    {{0}, 0, false, 1},   {{0}, 5, true, 5},     {{3, 3 + 1}, 10, false, 11},
        {{4}, std::numeric_limits<int>::max() - 1, false, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        TTabList tabs;
        for (int s : c.stops)
            tabs.Add(DisplayCol(s));
        EXPECT_EQ(tabs.NextTab(DisplayCol(c.pos), c.allowZero), DisplayCol(c.next))
            << Stops(tabs).toStdString() << " at " << c.pos << (c.allowZero ? " zero" : "");
    }
}

TEST(TabList, TextFormTakesEveryDigitRunAndReadsBackSorted)
{
    FakeEditorOwner editor;
    TTabList tabs(&editor);
    tabs.SetAsString(QStringLiteral("8, 4;12"));
    EXPECT_EQ(tabs.AsString(), QStringLiteral("4 8 12"));
    // Three stops, one notification: the text is applied as a whole.
    EXPECT_EQ(editor.Count(QStringLiteral("UpdateEditor")), 1);
    tabs.SetAsString(QStringLiteral("-4"));  // the minus only separates
    EXPECT_EQ(tabs.AsString(), QStringLiteral("4"));
    tabs.SetAsString(QString());
    EXPECT_EQ(tabs.Count(), 0);
    EXPECT_EQ(tabs.AsString(), QString());

    tabs.Add(DisplayCol(10));
    tabs.Add(DisplayCol(2));
    // The list is 2 and 10 here, so index 0 replaces the 2 and the new 30 moves behind the 10.
    tabs.SetItems(0, DisplayCol(30));  // re-sorted
    EXPECT_EQ(tabs.AsString(), QStringLiteral("10 30"));
    TTabList copy;
    copy.Assign(&tabs);
    EXPECT_EQ(copy.AsString(), QStringLiteral("10 30"));
}

// A text that fails part-way must not leave half a list behind and a layout that no
// longer matches it: the text is read whole before anything changes.
TEST(TabList, AFailingTextFormChangesNothing)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // 18446744073709551617 is 2 to the 64th plus 1 and would wrap to 1 in 64 bits, a duplicate of
    // the stop before it. The expected message shows that the overflow is caught first.
    const Case cases[] = {
        {"4 4", "Duplicate tab position"},
        {"2 6 12 6", "Duplicate tab position"},
        {"99999999999", "'99999999999' is not a valid integer value"},
        {"4 8 2147483648", "'2147483648' is not a valid integer value"},
        {"1 18446744073709551617", "'18446744073709551617' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        FakeEditorOwner editor;
        TTabList tabs(&editor);
        tabs.SetAsString(QStringLiteral("3 9"));
        // Forgets the call made by the valid text above, so that anything recorded later comes
        // from the failing one.
        editor.calls.clear();
        try {
            tabs.SetAsString(QString::fromLatin1(c.text));
            ADD_FAILURE() << c.text;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.error)) << c.text;
            // The messages that begin with a quote are the number errors and must be
            // EConvertError; a duplicate must not be.
            EXPECT_EQ(bool(dynamic_cast<const EConvertError*>(&e)), QByteArray(c.error).startsWith('\'')) << c.text;
        }
        EXPECT_EQ(tabs.AsString(), QStringLiteral("3 9")) << c.text;
        EXPECT_TRUE(editor.calls.isEmpty()) << c.text;
    }
    FakeEditorOwner editor;
    TTabList tabs(&editor);
    // The long run of zeros ends in 5 and is accepted, so a number is judged by its value and not
    // by its count of digits.
    tabs.SetAsString(QStringLiteral("2147483647 0 00000000000000000000000000005"));  // the edges are fine
    EXPECT_EQ(tabs.AsString(), QStringLiteral("0 5 2147483647"));

    tabs.SetAsString(QStringLiteral("4 8"));
    EXPECT_THROW(tabs.SetItems(0, DisplayCol(8)), Exception);
    EXPECT_THROW(tabs.Add(DisplayCol(4)), Exception);
    EXPECT_THROW(tabs.Items(2), EListError);
    EXPECT_EQ(tabs.AsString(), QStringLiteral("4 8"));
}
