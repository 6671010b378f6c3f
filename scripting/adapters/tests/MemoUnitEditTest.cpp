// The editor control's editing operations through scripts: command data checked against the
// command, bookmarks both ways, markers, letter case, actions, files, and the bad input a
// script may hand the editor.

#include "scripting/adapters/tests/MemoScript.h"

#include "engine/ecMemoStrings.h"
#include "engine/ecStringList.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kEditText = QStringLiteral("abc Def\nsecond line\nthird");

TEST(MemoUnitEdit, CommandDataFollowsTheCommand)
{
    const struct {
        const char* call;
        const char* error;  // "" when the call runs
        const char* firstLine;
        int caret;
    } cases[] = {
        {"ExecCommand(342, 'xy')", "", "xyabc Def", 2},
        {"ExecCommand(341, 'z')", "", "zabc Def", 1},
        {"ExecCommand(341, 81)", "", "Qabc Def", 1},
        {"ExecCommand(17, Point(2, 1))", "", "abc Def", 10},
        {"ExecCommand(999999, 0)", "", "abc Def", 0},
        {"ExecCommand(342, nil)", "", "abc Def", 0},
        {"ExecCommand(342, 5)", "!EInvalidCast", "abc Def", 0},
        {"ExecCommand(341, 'zz')", "!EInvalidCast", "abc Def", 0},
        {"ExecCommand(17, 12345678)", "!EInvalidCast", "abc Def", 0},
        {"ExecCommand(306, 'a')", "!EInvalidCast", "abc Def", 0},
        {"WriteLn(ActiveEditor.IsCommandEnabled(342, 'q'))", "", "abc Def", 0},
        {"WriteLn(ActiveEditor.IsCommandEnabled(306, Point(0, 0)))", "!EInvalidCast", "abc Def", 0},
    };
    for (const auto& c : cases) {
        MemoScript s(kEditText);
        const QString call = QString::fromUtf8(c.call);
        // Entries that start with WriteLn already name the editor themselves; the others are bare
        // method calls and get the prefix here.
        const QString out = s.Run(call.startsWith(u"WriteLn") ? call : QStringLiteral("ActiveEditor.") + call);
        // Success is judged by the absence of '!', the mark Run puts before an error, so the value
        // printed by IsCommandEnabled is left open.
        if (*c.error)
            EXPECT_TRUE(out.startsWith(QLatin1String(c.error))) << c.call << ": " << out.toStdString();
        else
            EXPECT_FALSE(out.contains(u'!')) << c.call << ": " << out.toStdString();
        // Checked after failures as well: data that does not fit must be refused before the
        // command touches the text or the caret.
        EXPECT_EQ(s.Core().Lines()->Get(0), QString::fromUtf8(c.firstLine)) << c.call;
        EXPECT_EQ(s.Core().CaretStrPos(), c.caret) << c.call;
    }
}

TEST(MemoUnitEdit, BookmarksMarkersAndSearchMarks)
{
    MemoScript s(kEditText);
    // Indexed both ways, -1 removing; an index far past the usual ten is only another number.
    EXPECT_EQ(s.Run(QStringLiteral("ActiveEditor.Bookmarks[3] := 10; WriteLn(ActiveEditor.Bookmarks[3], ' ', "
                                   "ActiveEditor.BookmarkForLine(1)); ActiveEditor.Bookmarks[3] := -1; "
                                   "WriteLn(ActiveEditor.Bookmarks[3], ' ', ActiveEditor.Bookmarks[7]); "
                                   "ActiveEditor.Bookmarks[99] := 3; WriteLn(ActiveEditor.Bookmarks[99]); "
                                   "ActiveEditor.Bookmarks['2'] := 1000; WriteLn(ActiveEditor.Bookmarks[2]);")),
              QStringLiteral("10 3\n-1 -1\n3\n25\n"));
    EXPECT_EQ(s.Core().GetBookmark(2), 25);
    EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.Bookmarks[10000000000] := 1;")).startsWith(u"!EConvertError"));
    // A marker goes into Markers; collecting takes the last one back, then there is none.
    EXPECT_EQ(s.Run(QStringLiteral("var m: TObject; begin m := ActiveEditor.CreateMarker(Point(2, 1)); "
                                   "WriteLn(m.ClassName, ' ', ActiveEditor.Markers.Count); "
                                   "ActiveEditor.CaretPos := Point(0, 0); "
                                   "WriteLn(ActiveEditor.CollectMarker, ' ', ActiveEditor.CaretStrPos, ' ', ActiveEditor.Markers.Count); "
                                   "WriteLn(ActiveEditor.CollectMarker, ' ', ActiveEditor.CaretStrPos) end")),
              QStringLiteral("TMarker 1\nTrue 10 0\nFalse 10\n"));
    // Runs on the same editor as the scripts above; only the class of the returned list and an
    // error-free reset are checked.
    EXPECT_EQ(s.Run(QStringLiteral("ActiveEditor.SetSearchMark(4, 3, False); WriteLn(ActiveEditor.SearchMarks.ClassName); "
                                   "ActiveEditor.ResetSearchMarks;")),
              QStringLiteral("TRangeList\n"));
}

TEST(MemoUnitEdit, LetterCaseByOrdinal)
{
    // Operations 1 to 4 change the text, 0 does nothing and returns False. Only the low 8 bits of
    // a number count, so 257 = 256 + 1 acts as 1, and a text holding a number is converted.
    const struct {
        const char* oper;
        const char* result;
        const char* text;
    } cases[] = {
        {"1", "True", "ABC DEF"}, {"2", "True", "abc def"}, {"3", "True", "ABC dEF"},
        {"4", "True", "Abc Def"}, {"0", "False", "abc Def"}, {"257", "True", "ABC DEF"},  // cut to 8 bits
        {"'2'", "True", "abc def"},
    };
    for (const auto& c : cases) {
        MemoScript s(kEditText);
        // The range of 7 characters from 0 covers exactly the first line, the one compared below.
        EXPECT_EQ(s.Run(QStringLiteral("WriteLn(ActiveEditor.ChangeCase(0, 7, %1));").arg(QLatin1String(c.oper))),
                  QString::fromUtf8(c.result) + u'\n')
            << c.oper;
        EXPECT_EQ(s.Core().Lines()->Get(0), QString::fromUtf8(c.text)) << c.oper;
    }
    // Past the last value nothing changes.
    MemoScript s(kEditText);
    // After the cut to 8 bits, 5 and 7 are still beyond the last operation, 4, and 'x' is no
    // number. One editor serves all three calls because none of them may alter it.
    for (const char* call : {"ChangeCase(0, 10, 7)", "SelChangeCase(5)", "ChangeCase(0, 10, 'x')"}) {
        EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.%1;").arg(QLatin1String(call))).startsWith(u"!EConvertError")) << call;
        EXPECT_EQ(s.Core().Text(), s.Core().Lines()->Text());
        EXPECT_EQ(s.Core().Lines()->Get(0), QStringLiteral("abc Def")) << call;
    }
    // Selects "Def", so the script shows that SelChangeCase leaves the rest of the line alone.
    s.Core().SetSelection(4, 3, false);
    EXPECT_EQ(s.Run(QStringLiteral("ActiveEditor.SelChangeCase(1); WriteLn(ActiveEditor.Lines[0]);")),
              QStringLiteral("abc DEF\n"));
}

TEST(MemoUnitEdit, ActionsAndDragSourcesAreChecked)
{
    MemoScript s(kEditText);
    // An object of another class, nil and the editor itself are all refused, because both methods
    // need a real action.
    for (const char* value : {"TStringList.Create", "nil", "ActiveEditor"}) {
        EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.UpdateAction(%1);").arg(QLatin1String(value))).startsWith(u"!EInvalidCast"))
            << value;
        EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.ExecuteAction(%1);").arg(QLatin1String(value))).startsWith(u"!EInvalidCast"))
            << value;
    }
    EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.DragDrop(TStringList.Create, 0, 0);")).startsWith(u"!EInvalidCast"));
    // A nil source is allowed and drops nothing, whereas an object that cannot be a drag source is
    // an error.
    EXPECT_EQ(s.Run(QStringLiteral("ActiveEditor.DragDrop(nil, 0, 0); WriteLn(ActiveEditor.Text = '')")),
              QStringLiteral("False\n"));
    EXPECT_EQ(s.Core().Lines()->Get(0), QStringLiteral("abc Def"));
    // Another editor's selection dropped on this one arrives as a copy.
    EXPECT_EQ(s.Run(QStringLiteral("var m: TCustomSyntaxMemo; begin m := TCustomSyntaxMemo.Create(nil); m.Text := 'XY'; "
                                   "m.SelectAll; ActiveEditor.DragDrop(m, 0, 0); WriteLn(m.Text); m.Free end")),
              QStringLiteral("XY\n"));
    // The script has already shown that m still holds XY after the drop; this shows that the text
    // arrived here too.
    EXPECT_TRUE(s.Core().Text().contains(u"XY")) << s.Core().Text().toStdString();
}

TEST(MemoUnitEdit, UndoLinesAndFiles)
{
    // Declared before the editor and so destroyed after it; its destructor removes the folder with
    // the files written below.
    QTemporaryDir dir;
    MemoScript s(kEditText);
    const QString file = dir.filePath(QStringLiteral("zapis.txt"));
    const QString state = dir.filePath(QStringLiteral("stan.ini"));
    // ClearUndo comes first so that CanUndo can only be true because of the duplicated line: 3 + 1
    // = 4 lines, then 3 again after Undo. Each Undo restores the original order before the save,
    // which is why the loaded text has "third" at index 2 again. Loading also leaves Modified
    // False.
    EXPECT_EQ(s.Run(QStringLiteral("ActiveEditor.ClearUndo; ActiveEditor.DuplicateLine(1); WriteLn(ActiveEditor.Lines.Count, "
                                   "ActiveEditor.CanUndo); ActiveEditor.Undo; WriteLn(ActiveEditor.Lines.Count, "
                                   "ActiveEditor.CanRedo); ActiveEditor.Redo; ActiveEditor.Undo; "
                                   "ActiveEditor.SortLines(False, True, 0, -1, 0); WriteLn(ActiveEditor.Lines[0]); "
                                   "ActiveEditor.Undo; ActiveEditor.Bookmarks[1] := 9; ActiveEditor.SaveToFile('%1'); "
                                   "ActiveEditor.SaveStateToFile('%2'); ActiveEditor.Clear; ActiveEditor.ClearBookmarks; "
                                   "ActiveEditor.LoadFromFile('%1'); ActiveEditor.LoadStateFromFile('%2'); "
                                   "WriteLn(ActiveEditor.Lines[2], ' ', ActiveEditor.Modified);")
                        .arg(file, state)),
              QStringLiteral("4True\n3True\nthird\nthird False\n"));
    EXPECT_EQ(s.Core().Lines()->Get(0), QStringLiteral("abc Def"));
    // A folder is no file: the read fails and the text stays.
    EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.LoadFromFile('%1');").arg(dir.path())).startsWith(u"!E"));
    EXPECT_EQ(s.Core().Lines()->Get(0), QStringLiteral("abc Def"));
    // The folder "brak" was never created, so there is nowhere to write and the save must raise an
    // error.
    EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.SaveToFile('%1');").arg(dir.filePath(QStringLiteral("brak/a.txt"))))
                    .startsWith(u"!E"));
}

// Doubling 'x' 24 times gives 2^24 = 16777216 characters, cut to 10000000; with the 25 already
// there the length is 10000025.
TEST(MemoUnitEdit, LargeAndEndlessInputStaysBounded)
{
    MemoScript s(kEditText);
    // Ten megabytes in one insert.
    EXPECT_EQ(s.Run(QStringLiteral("var t: string; i: Integer; begin t := 'x'; for i := 1 to 24 do t := t + t; "
                                   "t := Copy(t, 1, 10000000); ActiveEditor.CaretStrPos := 0; ActiveEditor.InsertText(t); "
                                   "WriteLn(ActiveEditor.TextLength) end")),
              QStringLiteral("10000025\n"));
    // An endless undo loop ends at the run's deadline, on a clock the test drives.
    s.LimitRunTime(1000);
    const QString out = s.Run(QStringLiteral("while True do ActiveEditor.Undo;"));
    // The loop writes nothing, so the output begins directly with the error that ended the run.
    EXPECT_TRUE(out.startsWith(u'!')) << out.toStdString();
    // Stopping the script must not take the editor with it.
    EXPECT_FALSE(s.Memo.isNull());
}

}  // namespace
