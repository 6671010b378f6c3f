// The editor control's text, caret, selection and words as scripts reach them through
// ActiveEditor (a TSyntaxMemo served by the entries of TCustomSyntaxMemo): the way a call
// finds its entry, records and by-reference outputs, controls a script creates, and values
// a script holds after the control is gone.

#include "scripting/adapters/tests/MemoScript.h"

#include "engine/ecMemoStrings.h"
#include "engine/ecStringList.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

const QString kPlainText = QStringLiteral("alpha beta\ngamma delta\n\tepsilon");

TEST(MemoUnitText, CallsOnADocumentEditorReachTheAncestorsEntries)
{
    MemoScript s(kPlainText);
    // The descendant's call reaches the ancestor's entry, in any letter case.
    EXPECT_EQ(s.Run(QStringLiteral("WriteLn(ActiveEditor is TCustomSyntaxMemo, ' ', ActiveEditor.TEXTLENGTH, ' ', "
                                   "ActiveEditor.lines.count);")),
              QStringLiteral("True 31 3\n"));
    // One argument too many: the member does not run.
    s.Core().SetSelection(0, 0, false);
    EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.SelectLine(1, 2);")).startsWith(u'!'));
    EXPECT_FALSE(s.Core().HaveSelection());
    // A published property no entry names is read and written by name.
    EXPECT_EQ(s.Run(QStringLiteral("ActiveEditor.ReadOnly := True; WriteLn(ActiveEditor.ReadOnly);")),
              QStringLiteral("True\n"));
    EXPECT_TRUE(s.Core().ReadOnly());
    s.Core().SetReadOnly(false);
    // By-reference outputs reach variables; literals in their place run and lose them.
    EXPECT_EQ(s.Run(QStringLiteral("var a, b: Integer; begin a := -1; b := -1; ActiveEditor.LogToLine(1, a, b); "
                                   "WriteLn(a, ' ', b); ActiveEditor.LogToLine(2, 7, 7); WriteLn('ok') end")),
              QStringLiteral("1 0\nok\n"));
    // A number where a record belongs fails with the interpreter's record error; the caret stays.
    s.Core().SetCaretPos({2, 1});
    for (const char* call : {"ActiveEditor.CaretPos := 5;", "WriteLn(ActiveEditor.WordAtPos(5));",
                             "ActiveEditor.CaretPos := Rect(0, 0, 1, 1);"}) {
        EXPECT_TRUE(s.Run(QString::fromUtf8(call)).startsWith(u"!EScriptError: Record")) << call;
        EXPECT_EQ(s.Core().CaretPos(), (TCaretPos{2, 1})) << call;
    }
    // And the integer-only entries refuse a record with the conversion error.
    EXPECT_TRUE(s.Run(QStringLiteral("WriteLn(ActiveEditor.PosInSelection(Point(1, 1)));")).startsWith(u"!EConvertError"));
}

TEST(MemoUnitText, TextCaretSelectionAndWords)
{
    const struct {
        const char* script;
        const char* output;
    } cases[] = {
        {"ActiveEditor.Text := 12; WriteLn(ActiveEditor.Text);", "12"},
        {"WriteLn(ActiveEditor.Lines[1], '|', ActiveEditor.Lines.Strings[2]);", "gamma delta|\tepsilon"},
        {"ActiveEditor.CaretStrPos := 13; WriteLn(ActiveEditor.CaretPos.X, ',', ActiveEditor.CaretPos.Y, ',', "
         "ActiveEditor.CurrentLine);",
         "2,1,1"},
        {"ActiveEditor.CaretPos := Point(3, 1); WriteLn(ActiveEditor.CaretStrPos);", "14"},
        {"WriteLn(ActiveEditor.CaretPosToStrPos(Point(0, 2)), ' ', ActiveEditor.StrPosToCaretPos(25).X);", "23 2"},
        {"ActiveEditor.CurrentLine := 2; ActiveEditor.CurrentLine := 99; WriteLn(ActiveEditor.CurrentLine);", "2"},
        {"var a, b: Integer; begin ActiveEditor.SelectLines(0, 1); WriteLn(ActiveEditor.GetSelectedLines(a, b), a, b) end",
         "201"},
        {"ActiveEditor.SetSelection(6, 4, False); WriteLn(ActiveEditor.SelText, ActiveEditor.SelStart, ActiveEditor.SelLength, "
         "ActiveEditor.HaveSelection, ActiveEditor.PosInSelection(7), ActiveEditor.PosInSelection(2));",
         "beta64TrueTrueFalse"},
        {"ActiveEditor.SetSelection(-5, 1000000000, False); WriteLn(ActiveEditor.SelStart, ' ', ActiveEditor.SelLength);",
         "0 31"},
        {"ActiveEditor.SetSelection(0, 5, False); ActiveEditor.SelText := 'omega'; WriteLn(ActiveEditor.Lines[0]);",
         "omega beta"},
        {"ActiveEditor.SetSelection(0, 6, False); ActiveEditor.ClearSelection; WriteLn(ActiveEditor.Lines[0]);", "beta"},
        {"var s, e: Integer; begin ActiveEditor.WordRangeAtPos(Point(7, 0), s, e); "
         "WriteLn(s, ' ', e, ' ', ActiveEditor.WordAtPos(Point(1, 1))) end",
         "6 10 gamma"},
        {"ActiveEditor.CaretPos := Point(7, 1); ActiveEditor.SelectWord; WriteLn(ActiveEditor.SelText);", "delta"},
        {"WriteLn(ActiveEditor.NextWord(Point(0, 0)).X, ' ', ActiveEditor.PrevWord(Point(8, 0)).X);", "6 6"},
        {"WriteLn(ActiveEditor.StringIndent('  x'), ActiveEditor.FirstLetter('  x '), ActiveEditor.LastLetter('  x '), "
         "ActiveEditor.FirstLetter('   '), ActiveEditor.LastLetter(''));",
         "22300"},
        {"WriteLn('[', ActiveEditor.GetIndentString(3, True), ']');", "[   ]"},
        {"ActiveEditor.SelectMode := 2; WriteLn(ActiveEditor.SelectMode);", "2"},
        {"ActiveEditor.SelRect := Rect(1, 0, 3, 1); WriteLn(ActiveEditor.SelectMode, ' ', ActiveEditor.SelRect.Right, ' ', "
         "ActiveEditor.SelText);",
         "2 3 lp\r\nam\r\n"},
        {"ActiveEditor.CaretPos := Point(0, 1); ActiveEditor.InsertText(42); ActiveEditor.DeleteText(1); "
         "WriteLn(ActiveEditor.Lines[1]);",
         "42amma delta"},
        // Past the end the span is cut to the text: the new text comes last.
        {"WriteLn(ActiveEditor.ReplaceText(6, 4, 'BETA'), ActiveEditor.ReplaceText(1000, 5, 'x'), ActiveEditor.Lines[0], "
         "ActiveEditor.Lines[2]);",
         "TrueTruealpha BETA\tepsilonx"},
        {"ActiveEditor.Clear; WriteLn(ActiveEditor.TextLength, ActiveEditor.Lines.Count);", "00"},
        {"ActiveEditor.BeginUpdate; ActiveEditor.InsertText('a'); ActiveEditor.InsertText('b'); ActiveEditor.EndUpdate(True); "
         "ActiveEditor.EndUpdate(True); ActiveEditor.Undo; WriteLn(ActiveEditor.Text = 'alpha beta' + #10 + "
         "'gamma delta' + #10 + #9'epsilon');",
         "True"},
    };
    for (const auto& c : cases) {
        MemoScript s(kPlainText);
        EXPECT_EQ(s.Run(QString::fromUtf8(c.script)), QString::fromUtf8(c.output) + u'\n') << c.script;
    }
}

TEST(MemoUnitText, OrdinalsAndObjectsOfTheWrongKindChangeNothing)
{
    MemoScript s(kPlainText);
    s.Core().SetSelectMode(msNormal);
    EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.SelectMode := 9;")).startsWith(u"!EConvertError"));
    EXPECT_EQ(s.Core().SelectMode(), msNormal);
    // The control keeps its own attributes: the right class is taken and ignored, another
    // class and nil are refused.
    EXPECT_EQ(s.Run(QStringLiteral("ActiveEditor.SelAttributes := ActiveEditor.SelAttributes; WriteLn('ok');")),
              QStringLiteral("ok\n"));
    for (const char* value : {"TStringList.Create", "nil", "5"})
        EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.SelAttributes := %1;").arg(QLatin1String(value))).startsWith(u"!EInvalidCast"))
            << value;
    // Lines takes another editor's line list only.
    for (const char* value : {"TStringList.Create", "nil", "ActiveEditor"})
        EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.Lines := %1;").arg(QLatin1String(value))).startsWith(u"!EInvalidCast"))
            << value;
    EXPECT_EQ(s.Core().Text(), s.Core().Lines()->Text());
    EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.InsertTextBlock(nil, Point(0, 0));")).startsWith(u"!EInvalidCast"));
    EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.Assign(TStringList.Create);")).startsWith(u"!EConvertError"));
    EXPECT_TRUE(s.Run(QStringLiteral("ActiveEditor.Assign(Config);")).startsWith(u'!'));
    EXPECT_EQ(s.Run(QStringLiteral("var l: TStringList; begin l := TStringList.Create; l.Add('ab'); l.Add('cd'); "
                                   "WriteLn(ActiveEditor.InsertTextBlock(l, Point(1, 0))); WriteLn(ActiveEditor.Lines[0], "
                                   "ActiveEditor.Lines[1]); l.Free end")),
              QStringLiteral("16\naablpha betagcdamma delta\n"));
}

TEST(MemoUnitText, ScriptMadeControlsGoWithTheScript)
{
    const int windows = QApplication::topLevelWidgets().size();
    {
        MemoScript s(kPlainText);
        EXPECT_EQ(s.Run(QStringLiteral("var m, n: TCustomSyntaxMemo; c: TComponent; begin "
                                       "m := TCustomSyntaxMemo.Create(nil); m.Text := 'x'; m.Lines := ActiveEditor.Lines; "
                                       "WriteLn(m.Lines.Count, m.Lines[2]); m.Free; "
                                       "c := TComponent.Create(nil); n := TCustomSyntaxMemo.Create(c); c.Free; "
                                       "WriteLn(n.Text) end")),
                  QStringLiteral("3\tepsilon\n!EInvalidPointer: The TCustomSyntaxMemo object was already freed"));
        // Only the exact class makes one; an owner must be a component.
        EXPECT_TRUE(s.Run(QStringLiteral("TSyntaxMemo.Create(nil);")).startsWith(u'!'));
        EXPECT_TRUE(s.Run(QStringLiteral("TCustomSyntaxMemo.Create(ActiveEditor);")).startsWith(u"!EInvalidCast"));
        // Forgotten without Free: it goes with the interpreter's values.
        EXPECT_EQ(s.Run(QStringLiteral("var m: TCustomSyntaxMemo; begin m := TCustomSyntaxMemo.Create(nil); "
                                       "m.Text := 'y' end")),
                  QString());
    }
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

TEST(MemoUnitText, ValuesHeldAfterTheEditorIsGoneRaise)
{
    MemoScript s(kPlainText);
    s.OnStatement = [&](PascalStatementEvent&) {
        if (!s.Output.isEmpty())
            delete s.Memo.data();
    };
    EXPECT_EQ(s.Run(QStringLiteral("var l: TSyntMemoStrings; e: TCustomSyntaxMemo; i: Integer; begin l := ActiveEditor.Lines; "
                                   "e := ActiveEditor; for i := 1 to 5 do WriteLn(l.Count) end")),
              QStringLiteral("3\n!EInvalidPointer: The TSyntMemoStrings object was already freed"));
    EXPECT_TRUE(s.Memo.isNull());
}

}  // namespace
