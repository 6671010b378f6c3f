// The formatted list popup: sorting, the shown texts, filtering into the renderer's index
// map, automatic size and accepting, over an editor on the offscreen platform.

#include "editing/popups/ecFormattedPopupList.h"
#include "editing/tests/PopupTestSupport.h"

#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// Shows the items whose text starts with Prefix (all for an empty one).
class FilteredList : public TFormattedSyntMemoPopupList {
public:
    QString prefix;
    int filterRuns = 0;

protected:
    // Returns whether anything is left to show. Matches enter the index map in item order, so row
    // n of the popup stands for the n-th match; an empty prefix leaves the work to the base class.
    bool ApplyFilter() override
    {
        ++filterRuns;
        if (prefix.isEmpty())
            return TFormattedSyntMemoPopupList::ApplyFilter();
        ComplRender()->ClearIndex();
        for (int i = 0; i < Items().size(); ++i)
            if (Items().at(i).startsWith(prefix))
                ComplRender()->AddIndex(i);
        return ComplRender()->VisibleCount() > 0;
    }
};

// The editor is declared before the list, so the list is destroyed first, while the memo it was
// given still exists.
struct FormattedList : ::testing::Test {
    ShownEditor editor;
    FilteredList list;

    FormattedList() { list.SetSyntMemo(editor.memo); }
    void Open() { list.ShowPopup(TCaretPos{0, 0}); }
};

TEST_F(FormattedList, SortTypesOrderBothLists)
{
    struct Case {
        TAutoCompleteSort sort;
        QStringList items, display;
        QStringList expectedItems, expectedDisplay;
    };
    // A missing display text is filled in from its item and sorts as such: in the third case the
    // texts b, a, 3 sort to 3, a, b and the items follow as 3, 2, 1. The fourth case sorts by the
    // text behind the marks: a, b, c, where the raw strings would put \s1\c first.
    const Case cases[] = {
        {asItems_Desc, {"b", "a", "c"}, {}, {"c", "b", "a"}, {"c", "b", "a"}},
        {asItems, {"b", "A", "c"}, {"x", "y"}, {"A", "b", "c"}, {"y", "x", "c"}},
        {asDisplayItems, {"1", "2", "3"}, {"b", "a"}, {"3", "2", "1"}, {"3", "a", "b"}},
        {asDisplayText, {"1", "2", "3"}, {"\\s2\\b", "\\s1\\c", "a"}, {"3", "1", "2"}, {"a", "\\s2\\b", "\\s1\\c"}},
        {asDisplayText_Desc, {"1", "2"}, {"\\s9\\a", "b"}, {"2", "1"}, {"b", "\\s9\\a"}},
    };
    for (const Case& c : cases) {
        list.SetItems(c.items);
        list.SetDisplayItems(c.display);
        // One list serves all cases and still carries the last one's sort type; passing through
        // asNone makes each case start from the same type.
        list.SetSortType(asNone);
        list.SetSortType(c.sort);
        ASSERT_TRUE(list.UpdateList());
        EXPECT_EQ(list.Items(), c.expectedItems) << c.sort;
        EXPECT_EQ(list.DisplayItems(), c.expectedDisplay) << c.sort;
    }
}

TEST_F(FormattedList, AnItemWithoutDisplayTextShowsItself)
{
    list.SetItems({"first", "second"});
    list.SetDisplayItems({"\\s1\\Pierwszy"});
    ASSERT_TRUE(list.UpdateList());
    EXPECT_EQ(list.ComplRender()->Items(), (QStringList{"\\s1\\Pierwszy", "second"}));
    EXPECT_EQ(list.ListBox()->Count(), 2);
    EXPECT_EQ(list.GetListItem(1), QStringLiteral("second"));
}

TEST_F(FormattedList, AutoSizeShowsEightRowsAndRoomForTheScrollBar)
{
    QStringList items;
    for (int i = 0; i < 20; ++i)
        items << QStringLiteral("\\s1\\item%1\\tr\\x").arg(i);
    list.SetItems(items);
    list.SetAutoSize(true);
    // The argument caps the width: 10000 leaves these items room, while 60 further down cuts it.
    const QSize size = list.CalcPopupSize(10000);
    int height = 0;
    for (int i = 0; i < 8; ++i)
        height += list.ComplRender()->ItemHeight(i) + 2;
    EXPECT_EQ(size.height(), height + 2);
    const int bar = list.ListBox()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list.ListBox());
    EXPECT_EQ(size.width(), list.ComplRender()->Width() + 4 + bar);
    EXPECT_EQ(list.CalcPopupSize(60).width(), 60);
    // One row height for all.
    list.SetFixedItemHeight(true);
    list.SetItemHeight(18);
    // A fixed height is taken as it stands, without the 2 pixels added per row above: 8 * 18 + 2 =
    // 146.
    EXPECT_EQ(list.CalcPopupSize(10000).height(), 8 * 18 + 2);
    // Thirty rows hold all twenty items, so the width no longer includes a scroll bar; it does not
    // fall below 50.
    list.SetDropDownCount(30);
    EXPECT_EQ(list.CalcPopupSize(10000).width(), std::max(50, list.ComplRender()->Width() + 4));
}

TEST_F(FormattedList, RefilteringToTheSameEntriesKeepsTheSelection)
{
    list.SetItems({"alpha", "beta", "bravo", "charlie", "brick"});
    list.prefix = QStringLiteral("b");
    Open();
    ASSERT_TRUE(list.Visible());
    EXPECT_EQ(list.ListBox()->Count(), 3);
    list.ListBox()->SetItemIndex(2);
    // The prefix b leaves beta, bravo and brick, items 1, 2 and 4, so row 2 maps to item 4.
    EXPECT_EQ(list.SelectedItemIndex(), 4);
    list.UpdatePopup();
    EXPECT_EQ(list.ListBox()->ItemIndex(), 2);
    list.prefix = QStringLiteral("br");
    list.UpdatePopup();
    EXPECT_EQ(list.ListBox()->Count(), 2);
    // The entries changed, so the old row is not carried over and the selection starts again at
    // the top.
    EXPECT_EQ(list.ListBox()->ItemIndex(), 0);
    EXPECT_EQ(list.GetListItem(1), QStringLiteral("brick"));
    // A filter that leaves nothing closes the list.
    list.prefix = QStringLiteral("z");
    list.UpdatePopup();
    EXPECT_FALSE(list.Visible());
    EXPECT_TRUE(editor.EditorHasFocus());
}

TEST_F(FormattedList, AnEmptyListNeverOpens)
{
    Open();
    EXPECT_FALSE(list.Visible());
    EXPECT_EQ(list.CalcPopupSize(500), QSize(0, 0));
}

TEST_F(FormattedList, EnterAcceptsTheSelectedListPosition)
{
    std::vector<int> accepted;
    list.OnAcceptListItem = [&](QObject*, int item) { accepted.push_back(item); };
    list.SetItems({"a", "b", "c"});
    list.SetDisplayItems({"\\i0\\a", "\\i1\\b", "\\i2\\c"});
    Open();
    ASSERT_TRUE(list.Visible());
    // The keys go to the memo, not to the popup: the open list is steered from the editor. Down
    // moves from row 0 to row 1.
    QTest::keyClick(editor.memo, Qt::Key_Down);
    QTest::keyClick(editor.memo, Qt::Key_Enter);
    EXPECT_EQ(accepted, (std::vector<int>{1}));
    EXPECT_FALSE(list.Visible());
    // New items close an open list.
    Open();
    ASSERT_TRUE(list.Visible());
    list.SetItems({"x"});
    EXPECT_FALSE(list.Visible());
}

TEST_F(FormattedList, FiftyThousandEntriesFilterWithoutRebuildingTheView)
{
    QStringList items;
    items.reserve(50000);
    // Padding to five digits makes the counts exact: name4 matches name40000 to name49999, 10000
    // entries, and name4999 the last ten.
    for (int i = 0; i < 50000; ++i)
        items << QStringLiteral("name%1").arg(i, 5, 10, QLatin1Char('0'));
    list.SetFixedItemHeight(true);
    list.SetAutoSize(true);
    list.SetItems(items);
    Open();
    ASSERT_TRUE(list.Visible());
    EXPECT_EQ(list.ListBox()->Count(), 50000);
    // Uniform sizes let the Qt view measure one row instead of all 50000.
    EXPECT_TRUE(list.ListBox()->uniformItemSizes());
    list.prefix = QStringLiteral("name4");
    list.UpdatePopup();
    EXPECT_EQ(list.ListBox()->Count(), 10000);
    EXPECT_EQ(list.GetListItem(0), QStringLiteral("name40000"));
    list.prefix = QStringLiteral("name4999");
    list.UpdatePopup();
    EXPECT_EQ(list.ListBox()->Count(), 10);
    EXPECT_TRUE(editor.EditorHasFocus());
}

}  // namespace
