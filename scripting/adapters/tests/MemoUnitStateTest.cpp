// Line layouts and saved editor states through scripts: indexed values inside their lists
// only, records copied both ways, and a state's lists copied into its own so that freeing
// either side frees nothing twice.

#include "scripting/adapters/tests/MemoScript.h"

#include <gtest/gtest.h>

namespace {

// Checks TLineInfo and TecMemoStateStorage through what scripts print or raise. The table-driven
// tests put each body into a frame that first creates the object, and use a new MemoScript per
// case so that nothing a failed body leaves behind reaches the next. Their results are compared by
// prefix, so an expected text may stop after the exception's class or go on into its message. Text
// positions count each line break as one place, which makes the lines of this text start at 0, 11
// and 23.
const QString kStateText = QStringLiteral("alpha beta\ngamma delta\nepsilon zeta\n");

TEST(MemoUnitState, LineLayoutsKeepTheirListsInBounds)
{
    const struct {
        const char* body;
        const char* result;
    } cases[] = {
        // No breaks: -1 at every index; sizes read 0 past what is stored.
        {"WriteLn(i.WordBreaks[0], ' ', i.WordBreaks[5], ' ', i.LineCount, ' ', i.Heights[9], ' ', i.Widths[-1])",
         "-1 -1 1 0 0\n"},
        // Writing at the count appends a break; past the last one reads the largest integer.
        {"i.WordBreaks[0] := 5; i.WordBreaks[1] := 9; WriteLn(i.LineCount, ' ', i.WordBreaks[1], ' ', i.WordBreaks[2], ' ', "
         "i.SubLineForPos(6), ' ', i.SubLineForPos(9))",
         "3 9 2147483647 1 2\n"},
        {"i.AddWordBreak(4); i.Heights[0] := 10; i.Heights[1] := 12; i.Widths[1] := 30; "
         "WriteLn(i.Height, ' ', i.Width, ' ', i.Heights[1]); i.Clear; WriteLn(i.LineCount, ' ', i.Height)",
         "22 30 12\n1 0\n"},
        {"i.WordBreaks[3] := 1", "!EListError: Invalid wordbreak setting"},
        // Sizes exist only for the line's sub-lines: nothing grows to a script's index.
        {"i.Heights[1] := 1", "!EListError"},
        {"i.Heights[1000000000] := 1", "!EListError"},
        {"i.Widths[-1] := 1", "!EListError"},
        {"i.Hidden := True; WriteLn(i.Hidden)", "True\n"},
        {"j := i; i.Free; WriteLn(j.LineCount)", "!EInvalidPointer"},
    };
    for (const auto& c : cases) {
        MemoScript s(kStateText);
        // The frame does not free i, because the last body does so itself and then reads the same
        // object through j, which must notice that it is gone.
        const QString out = s.Run(QStringLiteral("var i, j: TLineInfo; begin i := TLineInfo.Create; %1 end").arg(QString::fromUtf8(c.body)));
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.result))) << c.body << ": " << out.toStdString();
    }
}

TEST(MemoUnitState, RecordsAreCopiedBothWays)
{
    MemoScript s(kStateText);
    // Changing p.X to 9 leaves the stored caret at 5, so reading the property hands out a copy and
    // not a view of the state. To change one coordinate, a script has to write the whole record
    // back.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var st: TecMemoStateStorage; p: TPoint; r: TRect; begin st := TecMemoStateStorage.Create(nil); "
                  "st.CaretPos := Point(5, 2); p := st.CaretPos; p.X := 9; WriteLn(st.CaretPos.X, ' ', st.CaretPos.Y, ' ', p.X); "
                  "st.ScrollPos := Point(3, 4); st.SelRange := Point(6, 7); st.SelBlock := Rect(1, 2, 3, 4); r := st.SelBlock; "
                  "WriteLn(st.ScrollPos.Y, ' ', st.SelRange.X, ' ', r.Left, r.Top, r.Right, r.Bottom); "
                  "st.SelMode := 2; st.WordWrap := True; st.ReplaceMode := True; st.DisableFolding := True; st.Modified := True; "
                  "WriteLn(st.SelMode, ' ', st.WordWrap, st.ReplaceMode, st.DisableFolding, st.Modified); st.Free end")),
              QStringLiteral("5 2 9\n4 6 1234\n2 TrueTrueTrueTrue\n"));
    // 258 is 256 + 2 and reads back as 2, so only the low byte counts; 9 fits a byte but is no
    // selection mode and raises. A bare exclamation mark accepts whichever exception comes.
    const struct {
        const char* body;
        const char* result;
    } cases[] = {
        {"st.SelMode := 9", "!EConvertError"},
        {"st.SelMode := 258; WriteLn(st.SelMode)", "2\n"},
        {"st.CaretPos := 5", "!"},
        {"st.SelBlock := Point(1, 2)", "!"},
    };
    for (const auto& c : cases) {
        MemoScript t(kStateText);
        const QString out = t.Run(QStringLiteral("var st: TecMemoStateStorage; begin st := TecMemoStateStorage.Create(nil); %1; "
                                                 "st.Free end")
                                      .arg(QString::fromUtf8(c.body)));
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.result))) << c.body << ": " << out.toStdString();
    }
}

TEST(MemoUnitState, StoredListsAreCopiesOfTheScriptsObjects)
{
    // Comparing st.Bookmarks with b gives False because the state fills a list of its own, which
    // is why 6 and 2 can still be read once b and u are freed. Assigning the list to itself must
    // keep its entry. In the second script the marker at Point(3, 2) has position 23 + 3 = 26, and
    // m refers to the state's copy, so it becomes invalid when st is freed.
    MemoScript s(kStateText);
    // Written, then both sides freed: each frees its own once.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var st: TecMemoStateStorage; b: TBookmarks; u: TUserRanges; c: TCollapsedRanges; begin "
                  "st := TecMemoStateStorage.Create(nil); b := TBookmarks.Create(nil); b.Add.BmIndex := 6; "
                  "u := TUserRanges.Create(nil); u.Add.SetBounds(2, 8); c := TCollapsedRanges.Create; "
                  "c.Add(TCollapsedRange.Create(1, 11, 30, 2)); "
                  "st.Bookmarks := b; st.UserRanges := u; st.ColRanges := c; "
                  "WriteLn(st.Bookmarks = b, ' ', st.Bookmarks[0].BmIndex, ' ', st.UserRanges[0].EndPos, ' ', "
                  "st.ColRanges.Count, ' ', st.ColRanges[0].Line); "
                  "b.Free; u.Free; c.Free; WriteLn(st.Bookmarks[0].BmIndex, ' ', st.UserRanges[0].StartPos); "
                  "st.Bookmarks := st.Bookmarks; WriteLn(st.Bookmarks[0].BmIndex); st.Free end")),
              QStringLiteral("False 6 8 1 1\n6 2\n6\n"));
    // Markers: a list of the editor's markers is copied; the copies stay when the editor
    // collects its own.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var st: TecMemoStateStorage; m: TMarker; begin st := TecMemoStateStorage.Create(nil); "
                  "ActiveEditor.CreateMarker(Point(1, 1)); ActiveEditor.CreateMarker(Point(3, 2)); "
                  "st.Markers := ActiveEditor.Markers; ActiveEditor.CollectMarker; ActiveEditor.CollectMarker; "
                  "m := st.Markers[1]; WriteLn(st.Markers.Count, ' ', m.Position); st.Free; WriteLn(m.Position) end")),
              QStringLiteral("2 26\n!EInvalidPointer: The TMarker object was already freed"));
    // Assignment needs a source list of the matching class, so nil is refused and does not empty
    // the stored list. Freeing st.Bookmarks from a script is refused too: the list belongs to the
    // state, which frees it itself.
    const struct {
        const char* body;
        const char* result;
    } cases[] = {
        {"st.Bookmarks := nil", "!EInvalidCast"},
        {"st.UserRanges := TBookmarks.Create(nil)", "!EInvalidCast"},
        {"st.ColRanges := 3", "!EInvalidCast"},
        {"st.Markers := nil", "!EInvalidCast"},
        {"st.Assign(nil)", "!EConvertError"},
        {"st.Bookmarks.Free", "!EInvalidOperation"},
    };
    for (const auto& c : cases) {
        MemoScript t(kStateText);
        const QString out = t.Run(QStringLiteral("var st: TecMemoStateStorage; begin st := TecMemoStateStorage.Create(nil); %1; "
                                                 "st.Free end")
                                      .arg(QString::fromUtf8(c.body)));
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.result))) << c.body << ": " << out.toStdString();
    }
}

}  // namespace
