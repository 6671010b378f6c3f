// Folded ranges, user ranges, bookmarks and markers through scripts: who owns what once a
// script hands an object to a list, values held after the editor freed what they show, and
// collections kept after their editor closed.

#include "scripting/adapters/tests/MemoScript.h"

#include "editor/ecCollapsedRanges.h"
#include "editor/ecUserRanges.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test runs short Pascal scripts on a MemoScript, which holds one control, and compares the
// text they print; an exception the script does not handle ends that text as '!', the class name
// and a message. Tables of cases put each body behind the same set-up, on a fresh control, and
// compare only how the output begins, so the message stays open. What a script cannot do itself is
// done in C++, through Core() or a statement hook. Every line of the text takes 7 characters with
// its newline, so line n starts at position 7 * n.
const QString kFoldingText = QStringLiteral("line 0\nline 1\nline 2\nline 3\nline 4\nline 5\nline 6\n");

// Adds the name Folds: the editor's own folded ranges, as the program hands them out.
void ExposeFolds(MemoScript& s)
{
    // The handler sits on the interpreter stored in s, so Folds is known to the scripts the test
    // runs after this call.
    s.Interp = s.NewInterpreter();
    auto base = s.Interp->OnGetValue;
    // base is captured by value because the local ends with this function while the handler lives
    // on; s is captured by reference and must outlive its interpreter. Other names go on to base,
    // or those the earlier handler answers would be lost.
    s.Interp->OnGetValue = [&s, base](const QString& name, PascalArgs& args, PascalValue& value, bool& done) {
        if (name.compare(u"Folds", Qt::CaseInsensitive) == 0) {
            value = InitProgramScriptAdapter().WrapObject(s.Core().Collapsed(), PascalObject::Owner::Program);
            done = true;
            return;
        }
        base(name, args, value, done);
    };
}

TEST(MemoUnitFolding, FoldListsAnswerByLineAndIndex)
{
    MemoScript s(kFoldingText);
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var l: TCollapsedRanges; r: TCollapsedRange; begin l := TCollapsedRanges.Create; "
                  "r := TCollapsedRange.Create(2, 14, 34, 3); l.Add(r); "
                  "WriteLn(l.Count, ' ', l.Ranges[0] = l[0], ' ', l[0] = r, ' ', r.Line, ' ', r.StartPos, ' ', r.EndPos, ' ', "
                  "r.LineCount, ' ', r.IsUser, ' [', r.ColText, ']'); "
                  "WriteLn(l.GetCollapsedIndex(2), ' ', l.GetCollapsedIndex(3), ' ', l.GetCollapsed(3) = nil, ' ', "
                  "l.GetCollapsed(2) = r, ' ', l.IsLineVisible(2), l.IsLineVisible(3), l.IsLineVisible(4), l.IsLineVisible(5)); "
                  "l.Free end")),
              QStringLiteral("1 True True 2 14 34 3 False []\n0 -1 True True TrueFalseFalseTrue\n"));
}

TEST(MemoUnitFolding, AFoldAddedBelongsToItsList)
{
    // Both l and r are made before the body runs, with r in no list yet. q is a second name for
    // the same fold, so freeing it through r must be noticed through q too. Add refuses nil, an
    // object of another class and a plain number alike.
    const struct {
        const char* body;
        const char* result;
    } cases[] = {
        // The list frees it: the script's Free is refused, its later use raises once the
        // list let it go.
        {"l.Add(r); r.Free", "!EInvalidOperation"},
        {"l.Add(r); l.Delete(0); WriteLn(r.Line)", "!EInvalidPointer"},
        {"l.Add(r); l.Clear; WriteLn(r.Line)", "!EInvalidPointer"},
        {"l.Add(r); l.Free; WriteLn(r.Line)", "!EInvalidPointer"},
        // One list at a time, and a freed fold joins none.
        {"l.Add(r); l.Add(r)", "!EInvalidOperation"},
        {"q := r; r.Free; l.Add(q)", "!EInvalidPointer"},
        {"l.Add(nil)", "!EInvalidCast"},
        {"l.Add(l)", "!EInvalidCast"},
        {"l.Add(5)", "!EInvalidCast"},
        {"WriteLn(l.Ranges[-1])", "!EListError"},
        {"l.Add(r); WriteLn(l[1])", "!EListError"},
        {"l.Delete(0)", "!EListError"},
        // Never added: the script's to free, once; forgotten, it goes with the script.
        {"q := r; r.Free; q.Free; WriteLn('ok')", "ok\n"},
        {"WriteLn(r.LineCount)", "3\n"},
    };
    for (const auto& c : cases) {
        MemoScript s(kFoldingText);
        const QString out = s.Run(QStringLiteral("var l: TCollapsedRanges; r, q: TCollapsedRange; begin "
                                                 "l := TCollapsedRanges.Create; r := TCollapsedRange.Create(2, 14, 34, 3); %1 end")
                                      .arg(QString::fromUtf8(c.body)));
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.result))) << c.body << ": " << out.toStdString();
    }
}

// Clearing the text leaves the fold to the editor's next check, so it still reads; unfolding
// frees it, and the script's value then raises.
TEST(MemoUnitFolding, FoldsOfTheEditorHeldAfterTheyWentRaise)
{
    MemoScript s(kFoldingText);
    ExposeFolds(s);
    s.Core().Collapsed()->Add(new TCollapsedRange(TextLine(1), TextPos(7), TextPos(27), 3));
    EXPECT_EQ(s.Run(QStringLiteral("var f: TCollapsedRanges; r: TCollapsedRange; begin f := Folds; r := f[0]; WriteLn(r.Line, ' ', f.Count); "
                                   "ActiveEditor.CaretPos := Point(0, 1); ActiveEditor.ExecCommand(520, nil); WriteLn(f.Count); "
                                   "WriteLn(r.Line) end")),
              QStringLiteral("1 1\n0\n!EInvalidPointer: The TCollapsedRange object was already freed"));
    // The list is empty now, so f[0] raises before Free is reached.
    EXPECT_TRUE(s.Run(QStringLiteral("var f: TCollapsedRanges; begin f := Folds; f[0].Free end")).startsWith(u"!EListError"));
    s.Core().Collapsed()->Add(new TCollapsedRange(TextLine(1), TextPos(7), TextPos(27), 3));
    EXPECT_EQ(s.Run(QStringLiteral("var f: TCollapsedRanges; r: TCollapsedRange; begin f := Folds; r := f[0]; ActiveEditor.Clear; "
                                   "WriteLn(r.Line, ' ', r.LineCount) end")),
              QStringLiteral("1 3\n"));
}

TEST(MemoUnitFolding, UserRangesAndTheirItems)
{
    // x spans 7 to 20, which gives StartLine 1 and EndLine 2. y joins u through its constructor,
    // without Add, and becomes u[1]. Assign copies the Style but not the Tag: y.Tag prints 0
    // although x.Tag is 7. Position 25 lies between x and y, so RangeAtPos gives nil. AsString
    // carries the bounds too, which moves y.StartPos from 30 to 7.
    MemoScript s(kFoldingText);
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var u: TUserRanges; x, y: TUserRange; begin u := TUserRanges.Create(ActiveEditor); x := u.Add; "
                  "x.SetBounds(7, 20); x.Collapsable := True; x.Style := 'Zażółć'; x.Tag := 7; "
                  "y := TUserRange.Create(u); y.Assign(x); y.StartPos := 30; y.EndPos := 40; "
                  "WriteLn(u.Items[0] = x, ' ', u[1] = y, ' ', u.RangeAtPos(10) = x, ' ', u.RangeAtPos(35) = y, ' ', "
                  "u.RangeAtPos(25) = nil, ' ', y.Style, ' ', y.Tag, ' ', x.StartLine, ' ', x.EndLine, ' ', "
                  "u.GetCollapsible(1) = x, ' ', u.Active); "
                  "x.Flags := 3; WriteLn(x.Flags, ' ', x.HighlightLines); y.AsString := x.AsString; WriteLn(y.StartPos); "
                  "u.Free end")),
              QStringLiteral("True True True True True Zażółć 0 1 2 True True\n3 False\n7\n"));

    // A range made by Add or by Create(u) belongs to u, and the script may not free it; one made
    // with nil stays the script's own. A collection of another kind is refused as owner.
    const struct {
        const char* body;
        const char* result;
    } cases[] = {
        {"u.Add.Free", "!EInvalidOperation"},
        {"x := TUserRange.Create(u); x.Free", "!EInvalidOperation"},
        {"x := TUserRange.Create(nil); x.Tag := 4; WriteLn(x.Tag); x.Free", "4\n"},
        {"x := TUserRange.Create(TBookmarks.Create(nil))", "!EInvalidCast"},
        {"WriteLn(u.Items[0])", "!EListError"},
        {"u.Add; WriteLn(u[1])", "!EListError"},
    };
    for (const auto& c : cases) {
        MemoScript t(kFoldingText);
        const QString out = t.Run(QStringLiteral("var u: TUserRanges; x: TUserRange; begin u := TUserRanges.Create(nil); %1 end")
                                      .arg(QString::fromUtf8(c.body)));
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.result))) << c.body << ": " << out.toStdString();
    }
}

TEST(MemoUnitFolding, UserRangesOutliveTheirEditor)
{
    MemoScript s(kFoldingText);
    // The control is deleted once the output is exactly 'made', so the rest of the script works
    // without an editor. The condition can hold for several statements; after the first delete
    // Memo is null, and deleting null does nothing.
    s.OnStatement = [&](PascalStatementEvent&) {
        if (s.Output == u"made\n")
            delete s.Memo.data();
    };
    // The second range is added after the control went, and position 12 is still found in it (10
    // to 19). GetLineState(0) only has to return, as its result is not printed.
    EXPECT_EQ(s.Run(QStringLiteral("var u: TUserRanges; b: TBookmarks; i: Integer; begin u := TUserRanges.Create(ActiveEditor); "
                                   "b := TBookmarks.Create(ActiveEditor); u.Add.SetBounds(0, 9); WriteLn('made'); "
                                   "u.Add.SetBounds(10, 19); b.Add.BmIndex := 2; "
                                   "i := u.GetLineState(0); WriteLn(u.RangeAtPos(12) = u[1], ' ', b[0].BmIndex); u.Free; b.Free end")),
              QStringLiteral("made\nTrue 2\n"));
    EXPECT_TRUE(s.Memo.isNull());
}

TEST(MemoUnitFolding, UserRangeFilesLoseNothingOnBadInput)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("ranges.ini"));
    const QString binary = dir.filePath(QStringLiteral("binary.ini"));
    QFile bin(binary);
    ASSERT_TRUE(bin.open(QIODevice::WriteOnly));
    static const char kBinary[] = "[Ranges]\n\0\x01\x02\xff\xfe garbage";
    // The length comes from sizeof because the data has a zero byte inside, where a string
    // function would stop; the 1 taken off leaves out the terminating zero.
    bin.write(kBinary, sizeof kBinary - 1);
    // Closing writes out what is still buffered before the script opens the file by name.
    bin.close();
    MemoScript s(kFoldingText);
    // v holds a blank range before the first load and then prints 3 and 20, so loading replaces
    // the contents; had it appended, v[1] would end at 9. Both failing loads raise, and the last
    // line prints 3 and 20 again: a failed load leaves the collection as it was.
    const QString body = QStringLiteral(
        "var u, v: TUserRanges; begin u := TUserRanges.Create(nil); u.Add.SetBounds(3, 9); u.Add.SetBounds(12, 20); "
        "u[1].Style := 'ąę'; u.SaveToFile('%1'); v := TUserRanges.Create(nil); v.Add; v.LoadFromFile('%1'); "
        "WriteLn(v[0].StartPos, ' ', v[1].EndPos, ' ', v[1].Style); "
        "try v.LoadFromFile('%2') except on E: Exception do WriteLn(E.ClassName) end; "
        "try v.LoadFromFile('%3') except on E: Exception do WriteLn(E.ClassName) end; "
        "WriteLn(v[0].StartPos, ' ', v[1].EndPos); u.Free; v.Free end");
    // One arg call fills all three places in a single pass, so a percent sign in a path is not
    // taken for another place.
    EXPECT_EQ(s.Run(body.arg(good, binary, dir.filePath(QStringLiteral("none.ini")))),
              QStringLiteral("3 20 ąę\nEReadError\nEFOpenError\n3 20\n"));
}

TEST(MemoUnitFolding, ManyUserRangesInALoop)
{
    // Range i spans 2 * i to 2 * i + 1, so the last one starts at 199998 and position 50000 falls
    // in range 25000. These positions lie far beyond the 49 characters of the text: bounds are
    // kept as given, not cut to its length.
    MemoScript s(kFoldingText);
    EXPECT_EQ(s.Run(QStringLiteral("var u: TUserRanges; i: Integer; begin u := TUserRanges.Create(ActiveEditor); "
                                   "for i := 0 to 99999 do u.Add.SetBounds(i * 2, i * 2 + 1); "
                                   "WriteLn(u[99999].StartPos, ' ', u.RangeAtPos(50000) = u[25000]); u.Free end")),
              QStringLiteral("199998 True\n"));
}

TEST(MemoUnitFolding, BookmarksAreGutterObjects)
{
    // 4 is the bookmark's number and 14 its position, while the object list counts from 0, so the
    // bookmark is Items[0] with BmIndex 4. Moving that object to 21 shows up in Bookmarks[4].
    MemoScript s(kFoldingText);
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var b: TBookmark; begin ActiveEditor.Bookmarks[4] := 14; b := ActiveEditor.BookmarkObj.Items[0]; "
                  "WriteLn(b.ClassName, ' ', b = ActiveEditor.BookmarkObj[0], ' ', b.BmIndex, ' ', b.Position); "
                  "b.Hint := 'Zakładka'; b.Band := 0; b.Modified := True; b.AllowDelete := True; "
                  "WriteLn(b.Hint, ' ', b.Band, ' ', b.ImageIndex, ' ', b.Modified, ' ', b.AllowDelete); "
                  "b.Position := 21; WriteLn(ActiveEditor.Bookmarks[4]) end")),
              QStringLiteral("TBookmark True 4 14\nZakładka 0 -1 True True\n21\n"));
    // Both scripts use the same control, where bookmark 4 still exists: index 1 is past the end,
    // and object 0 is there but is not the script's to free.
    EXPECT_TRUE(s.Run(QStringLiteral("WriteLn(ActiveEditor.BookmarkObj[1]);")).startsWith(u"!EListError"));
    EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.BookmarkObj[0].Free;")).startsWith(u"!EInvalidOperation"));
}

TEST(MemoUnitFolding, MarkersAreReadAndCopiedWhole)
{
    MemoScript s(kFoldingText);
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var m, n: TMarker; p: TPoint; begin m := ActiveEditor.CreateMarker(Point(2, 1)); "
                  "p := m.CaretPos; WriteLn(p.X, ',', p.Y, ' ', m.Position, ' ', m.AsString); "
                  "n := ActiveEditor.CreateMarker(Point(0, 3)); n.CopyFrom(m); WriteLn(n.Position); "
                  "n.AsString := '5;1;2;0;0'; WriteLn(n.Position, ' ', n.CaretPos.Y) end")),
              QStringLiteral("2,1 9 9;2;1;0;0\n9\n5 2\n"));
    // The bare '!' asks only that writing Position raises, not with which class. '1;2' has two of
    // the five fields that AsString writes.
    const struct {
        const char* body;
        const char* result;
    } cases[] = {
        {"m.CopyFrom(nil)", "!EInvalidCast"},
        {"m.CopyFrom(ActiveEditor)", "!EInvalidCast"},
        {"m.Position := 3", "!"},
        {"m.AsString := '1;2'", "!EListError"},
        // Collected: the control frees it, the script's value raises.
        {"ActiveEditor.CollectMarker; WriteLn(m.Position)", "!EInvalidPointer"},
        {"m.Free", "!EInvalidOperation"},
    };
    for (const auto& c : cases) {
        MemoScript t(kFoldingText);
        const QString out = t.Run(QStringLiteral("var m: TMarker; begin m := ActiveEditor.CreateMarker(Point(2, 1)); %1 end")
                                      .arg(QString::fromUtf8(c.body)));
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.result))) << c.body << ": " << out.toStdString();
    }
}

}  // namespace
