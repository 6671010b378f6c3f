// The control's settings through scripts: attached objects stay the control's own and take
// copies, out-of-range values are cut or refused as their kind says, clients are held only
// while they live, and the published class offers what no entry does but no event.

#include "editor/ecCaret.h"
#include "scripting/adapters/tests/MemoScript.h"

#include "editor/ecGutter.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTabList.h"
#include "editor/ecTextMargins.h"
#include "engine/ecStringList.h"
#include "engine/ecSyntAnal_clients.h"
#include "platform/Font.h"

#include <gtest/gtest.h>

namespace {

// Runs short Pascal scripts against a memo control and checks both what they print and what the
// C++ objects hold afterwards. A MemoScript holds the control and the interpreter; Run gives back
// the printed lines, with a raised exception as a line that starts with an exclamation mark and
// the exception's class. RunMemoCases takes a script frame, whose %1 stands for the body of a
// case, and the results expected in that same form. A test that needs a hook or a time limit sets
// it on the MemoScript before calling Run.
const QString kSettingsText = QStringLiteral("alpha beta\ngamma delta\nepsilon zeta\n");

TEST(MemoUnitSettings, AttachedObjectsAreTheControlsOwnAndTakeCopies)
{
    MemoScript s(kSettingsText);
    // Fetched before the script runs, so that the comparison afterwards can tell values copied
    // into this gutter from a gutter put in its place.
    TGutter* own = s.Core().Gutter();
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var e: TCustomSyntaxMemo; begin e := TCustomSyntaxMemo.Create(nil); e.Gutter.Width := 57; "
                  "WriteLn(ActiveEditor.Gutter = ActiveEditor.Gutter); ActiveEditor.Gutter := e.Gutter; "
                  "WriteLn(ActiveEditor.Gutter.Width, ' ', ActiveEditor.Gutter <> e.Gutter); e.Free; "
                  "WriteLn(ActiveEditor.Gutter.Width) end")),
              QStringLiteral("True\n57 True\n57\n"));
    EXPECT_EQ(s.Core().Gutter(), own);
    EXPECT_EQ(own->Width(), 57);

    // Each attached object read twice is one object, and written with itself keeps what it holds.
    for (const char* name : {"TabList", "NonPrinted", "LineNumbers", "Gutter", "HintProps", "Animation", "StaplePen",
                             "LineStateDisplay", "SyncEditing", "BackGround", "HorzRuler", "TextMargins", "Caret"}) {
        MemoScript t(kSettingsText);
        // arg fills in the name at every %1 at once, so one property is read, written back and
        // read again.
        const QString out = t.Run(QStringLiteral("var o: TObject; begin o := ActiveEditor.%1; ActiveEditor.%1 := o; "
                                                 "WriteLn(ActiveEditor.%1 = o) end")
                                      .arg(QLatin1String(name)));
        EXPECT_EQ(out, QStringLiteral("True\n")) << name;
    }
    MemoScript m(kSettingsText);
    // Index 0 is a margin the control already has, so the added one is at 1. Source and target are
    // the same list here: a copy that emptied its target first would find nothing left to read.
    EXPECT_EQ(m.Run(QStringLiteral("begin ActiveEditor.TextMargins.Add.Position := 40; "
                                   "ActiveEditor.TextMargins := ActiveEditor.TextMargins; "
                                   "WriteLn(ActiveEditor.TextMargins[1].Position) end")),
              QStringLiteral("40\n"));

    // Another class: the copy decides — the gutter's takes nothing from it, the caret's
    // refuses it — and the control's object keeps what it held.
    RunMemoCases(kSettingsText, QStringLiteral("begin ActiveEditor.Gutter.Width := 33; ActiveEditor.Caret.Visible := False; %1 end"),
                 {
                     {"ActiveEditor.Gutter := ActiveEditor.LineNumbers; WriteLn(ActiveEditor.Gutter.Width)", "33\n"},
                     {"ActiveEditor.Gutter := nil; WriteLn(ActiveEditor.Gutter.Width)", "33\n"},
                     {"ActiveEditor.Caret := ActiveEditor.TabList", "!EConvertError: Cannot assign a TTabList to a TecCaret"},
                     {"try ActiveEditor.Caret := ActiveEditor.TabList except end; WriteLn(ActiveEditor.Caret.Visible)", "False\n"},
                     {"ActiveEditor.Caret := TStringList.Create", "!EConvertError"},
                     {"ActiveEditor.Caret := nil", "!EConvertError"},
                     {"ActiveEditor.StaplePen := 5", "!E"},
                 });
}

TEST(MemoUnitSettings, ValuesAreCutOrRefusedAsTheirKindSays)
{
    // Two outcomes have to be kept apart. TabMode 9 raises, and the read after it gives 1, not the
    // 3 of the first case, so cases do not share an editor. Zoom 0 and 1000000 raise nothing and
    // read 100: the value is not pulled to the nearest bound, which would give 11 or 999.
    // RightMargin is another way to the first text margin, so 60 written there is read from
    // TextMargins[0].
    RunMemoCases(kSettingsText, QStringLiteral("begin %1 end"),
                 {
                     {"ActiveEditor.TabMode := 3; WriteLn(ActiveEditor.TabMode)", "3\n"},
                     {"ActiveEditor.TabMode := 9", "!E"},
                     {"try ActiveEditor.TabMode := 9 except end; WriteLn(ActiveEditor.TabMode)", "1\n"},
                     // The published cursor and character set take only what fits them.
                     {"ActiveEditor.Cursor := 70000", "!EPropertyError"},
                     {"try ActiveEditor.Cursor := 70000 except end; WriteLn(ActiveEditor.Cursor)", "-4\n"},
                     {"ActiveEditor.Cursor := -2; WriteLn(ActiveEditor.Cursor)", "-2\n"},
                     {"ActiveEditor.Charset := 300", "!EPropertyError"},
                     {"ActiveEditor.Charset := 238; WriteLn(ActiveEditor.Charset)", "238\n"},
                     // The control keeps its zoom between 11 and 999.
                     {"ActiveEditor.Zoom := 0; WriteLn(ActiveEditor.Zoom)", "100\n"},
                     {"ActiveEditor.Zoom := 1000000; WriteLn(ActiveEditor.Zoom)", "100\n"},
                     {"ActiveEditor.Zoom := 150; WriteLn(ActiveEditor.Zoom)", "150\n"},
                     {"ActiveEditor.BlockIndent := 7; ActiveEditor.DefaultPopup := False; "
                      "WriteLn(ActiveEditor.BlockIndent, ActiveEditor.DefaultPopup)",
                      "7False\n"},
                     {"ActiveEditor.RightMargin := 60; ActiveEditor.RightMarginColor := 255; "
                      "WriteLn(ActiveEditor.TextMargins[0].Position, ' ', ActiveEditor.RightMarginColor)",
                      "60 255\n"},
                     {"ActiveEditor.Alignment := 3", "!E"},
                     {"ActiveEditor.ScrollBars := 4", "!E"},
                 });
}

// Spacing that eats the whole row leaves rows of no height: painting, moving the caret and
// scrolling still come to an end.
TEST(MemoUnitSettings, NegativeLineSpacingLeavesAWorkingControl)
{
    MemoScript s(QString(kSettingsText).repeated(50));
    EXPECT_EQ(s.Run(QStringLiteral("begin ActiveEditor.LineSpacing := -100; ActiveEditor.CaretPos := Point(0, 120); "
                                   "ActiveEditor.TopLine := 40; ActiveEditor.ScrollCaret; WriteLn(ActiveEditor.LineSpacing) end")),
                    QStringLiteral("-100\n"));
    s.Memo->show();
    // grab renders the widget at once instead of waiting for the event loop, so a paint loop that
    // could not get past rows of height 0 would hang here.
    EXPECT_FALSE(s.Memo->grab().isNull());
    s.Core().ExecCommand(10, nullptr);  // page down
    s.Core().ExecCommand(9, nullptr);  // page up
    // Getting this far is the main result; the caret must also not have ended above the first
    // line.
    EXPECT_GE(s.Core().CaretPos().Y, 0);
}

// A client as the program makes one: it listens to the text.
class TextListener : public QObject, public IecTextClient {
public:
    // Counts calls and ignores what changed, since the test asks only whether the listener was
    // told.
    void TextChanged(TSyntMemoStrings*, int, int, int) override { ++Changes; }
    int Changes = 0;
};

TEST(MemoUnitSettings, ClientsAreHeldOnlyWhileTheyLive)
{
    MemoScript s(kSettingsText);
    // Has no parent and stays the test's to delete, which happens below while the control still
    // lists it.
    auto* listener = new TextListener;
    // Made here and not left to Run, so that there is an interpreter to put the hook on.
    s.Interp = s.NewInterpreter();
    // A copy, not a reference: a reference would name the hook assigned next, which would then
    // call itself without end.
    auto base = s.Interp->OnGetValue;
    // Answers for Listener, in any letter case, and passes other names on to base. It captures by
    // reference, so base and listener must still exist when a script asks for a name.
    s.Interp->OnGetValue = [&](const QString& name, PascalArgs& args, PascalValue& value, bool& done) {
        if (name.compare(u"Listener", Qt::CaseInsensitive) == 0) {
            value = InitProgramScriptAdapter().WrapObject(listener, PascalObject::Owner::Program);
            done = true;
            return;
        }
        base(name, args, value, done);
    };
    // The control may already have clients, so the checks compare with this count and do not
    // expect fixed totals.
    const int before = s.Core().ClientCount();
    // The difference from n goes 1, still 1 after a second add and a nil, then 0 after two
    // removals, the second of which finds nothing. The last AddClient leaves the listener listed
    // for the deletion below.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var n: Integer; begin n := ActiveEditor.ClientCount; ActiveEditor.AddClient(Listener); "
                  "WriteLn(ActiveEditor.ClientCount - n, ' ', ActiveEditor.Clients[ActiveEditor.ClientCount - 1] = Listener); "
                  "ActiveEditor.AddClient(Listener); ActiveEditor.AddClient(nil); WriteLn(ActiveEditor.ClientCount - n); "
                  "ActiveEditor.Text := 'x'; ActiveEditor.RemoveClient(Listener); ActiveEditor.RemoveClient(Listener); "
                  "WriteLn(ActiveEditor.ClientCount - n); ActiveEditor.AddClient(Listener) end")),
              QStringLiteral("1 True\n1\n0\n"));
    EXPECT_GT(listener->Changes, 0);
    EXPECT_EQ(s.Core().ClientCount(), before + 1);
    // Freed while listed: it leaves the list, and an edit calls nothing freed.
    delete listener;
    // No script removed the listener this time, so a count equal to before shows that its deletion
    // took it off the list.
    EXPECT_EQ(s.Run(QStringLiteral("begin ActiveEditor.Text := 'y'; WriteLn(ActiveEditor.ClientCount) end")),
              QStringLiteral("%1\n").arg(before));

    // Adding checks the class and refuses what is no text client, while removing an object that
    // was never listed passes quietly.
    RunMemoCases(kSettingsText, QStringLiteral("var l: TStringList; begin l := TStringList.Create; %1; l.Free end"),
                 {
                     {"ActiveEditor.AddClient(ActiveEditor.Gutter)", "!EInvalidCast"},
                     {"ActiveEditor.AddClient(l)", "!EInvalidCast"},
                     {"ActiveEditor.AddClient(5)", "!E"},
                     {"ActiveEditor.RemoveClient(ActiveEditor.Gutter); WriteLn('ok')", "ok\n"},
                     {"WriteLn(ActiveEditor.Clients[99])", "!EListError"},
                     {"WriteLn(ActiveEditor.Clients[-1])", "!EListError"},
                 });
}

TEST(MemoUnitSettings, ThePublishedClassOffersSetsAndObjectsButNoEvent)
{
    MemoScript s(kSettingsText);
    // Kept from before the script, which empties the set and writes it back from a Variant; the
    // two must match at the end.
    const auto options = s.Core().Options();
    const QString out = s.Run(QStringLiteral(
        "var o, x: Variant; begin o := ActiveEditor.Options; ActiveEditor.Options := []; ActiveEditor.Options := o; "
        "x := ActiveEditor.OptionsEx; ActiveEditor.OptionsEx := [0]; ActiveEditor.SaveState := [0, 1]; "
        "WriteLn(ActiveEditor.KeyQueue <> nil, ' ', Length(ActiveEditor.About) > 0, ' ', ActiveEditor.Visible); "
        "ActiveEditor.Color := 255; ActiveEditor.Font.Size := 14; WriteLn(ActiveEditor.Color, ' ', ActiveEditor.Font.Size) end"));
    EXPECT_EQ(out, QStringLiteral("True True False\n255 14\n"));
    EXPECT_EQ(s.Core().Options(), options);
    // Sets arrive as bits, element n as 1 shifted left by n: [0] gives 1, and [0, 1] below gives 1
    // + 2 = 3.
    EXPECT_EQ(s.Core().OptionsEx().toInt(), 1);
    EXPECT_EQ(s.Core().SaveState().toInt(), 3);
    EXPECT_EQ(s.Core().Font()->Size(), 14);
    // Events raise even when given nil, whereas the analyzer accepts it. Writing About raises
    // nothing and changes nothing.
    RunMemoCases(kSettingsText, QStringLiteral("begin %1 end"),
                 {
                     {"ActiveEditor.OnChange := nil", "!E"},
                     {"ActiveEditor.OnKeyDown := nil", "!E"},
                     {"ActiveEditor.SyntaxAnalyzer := nil; WriteLn(ActiveEditor.SyntaxAnalyzer = nil)", "True\n"},
                     {"ActiveEditor.About := 'x'; WriteLn(ActiveEditor.About <> 'x')", "True\n"},
                 });
}

// A script flipping word wrap on a long text for ever ends at its deadline, on a clock the
// test drives, and leaves a layout that answers for every line.
TEST(MemoUnitSettings, EndlessWordWrapTogglingEndsAtTheDeadline)
{
    QString text;
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("wiersz %1 z tekstem do zawijania\n").arg(i);
    MemoScript s(text);
    s.LimitRunTime(1000);
    // The loop has no exit of its own, so Run can return only because the limit stopped it, which
    // shows as an exception.
    EXPECT_TRUE(s.Run(QStringLiteral("while True do ActiveEditor.WordWrap := not ActiveEditor.WordWrap;")).startsWith(u'!'));
    ASSERT_FALSE(s.Memo.isNull());
    // The check runs on a new interpreter, not on the one that was stopped.
    s.Interp = s.NewInterpreter();
    // The stop may come with wrapping on or off, so the check asks only for what holds in both:
    // the line at index 99999 has a height, and the top line can be set near the end.
    EXPECT_EQ(s.Run(QStringLiteral("begin ActiveEditor.TopLine := 99990; WriteLn(ActiveEditor.LineInfos[99999].Height > 0, ' ', "
                                   "ActiveEditor.TopLine) end")),
              QStringLiteral("True 99990\n"));
}

}  // namespace
