// The standard units as scripts use them: SysUtils routines, lists and streams, constants,
// dialogs over the user prompt, and the script template run against an editor.

#include "ScriptTestSupport.h"

#include "platform/testing/ScriptedPrompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// What a script's ActiveEditor is for the template: an object with a published Text.
class TFakeEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    QString Text() const { return FText; }
    void SetText(const QString& v) { FText = v; }

private:
    QString FText;
};

// A file that cannot be opened gives the marker "<missing>", so a comparison can tell a missing
// file from an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

TEST(ScriptUnits, SysUtilsRoutinesGiveFixedForms)
{
    ScriptRun run;
    struct Case {
        const char* expr;
        const char* expected;
    };
    // Each row is a Pascal expression and the text WriteLn prints for it. In the second row ' 12'
    // gives 12 despite its leading space and '$1F' is hexadecimal for 31, so the sum is 43. The
    // first row needs more than 32 bits for 12345678901. In the Format row %.0f rounds 2.75 to 3
    // and %% prints a single percent sign.
    const Case cases[] = {
        {"IntToStr(-42) + IntToStr(12345678901)", "-4212345678901"},
        {"StrToInt(' 12') + StrToInt('$1F')", "43"},
        {"StrToIntDef('x', 7)", "7"},
        {"IntToHex(255, 4)", "00FF"},
        {"FloatToStr(0.1) + ' ' + FloatToStr(2.5E20)", "0.1 2.5E+20"},
        {"StrToFloat('1.25') * 2", "2.5"},
        {"Format('%s|%d|%f|%.3f|%.0f|%x|100%%', ['a', -5, 1.5, 2.25, 2.75, 255])", "a|-5|1.50|2.250|3|FF|100%"},
        {"UpperCase('zażółć') + LowerCase('ĄB')", "ZAŻÓŁĆąb"},
        {"'[' + Trim('  a b  ') + '][' + TrimLeft('  a ') + '][' + TrimRight(' a  ') + ']'", "[a b][a ][ a]"},
        {"SameText('Abc', 'aBC')", "True"},
        {"CompareText('a', 'B') < 0", "True"},
        {"QuotedStr('it''s')", "'it''s'"},
        {"StringReplace('a-b-A', 'a', 'x', [rfReplaceAll, rfIgnoreCase])", "x-b-x"},
        {"StringReplace('a-b-a', 'a', 'x', [])", "x-b-a"},
        {"DateToStr(EncodeDate(2024, 2, 29))", "2024-02-29"},
        {"DateTimeToStr(EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 0))", "2024-02-29 13:05:09"},
        {"FormatDateTime('dd.mm.yyyy \"o\" hh:nn', EncodeDate(2023, 1, 2) + EncodeTime(3, 4, 0, 0))", "02.01.2023 o 03:04"},
        {"DateToStr(StrToDate('1999-12-31') + 1)", "2000-01-01"},
        {"ExtractFileName('C:\\dir\\a.txt') + '|' + ExtractFileName('/home/u/b.pas')", "a.txt|b.pas"},
        {"ExtractFilePath('/home/u/b.pas') + '|' + ExtractFileDir('/home/u/b.pas')", "/home/u/|/home/u"},
        {"ExtractFileExt('/x.y/archive.tar.gz') + '|' + ExtractFileExt('/x.y/README')", ".gz|"},
        {"ChangeFileExt('/d/a.txt', '.bak') + '|' + ChangeFileExt('/d.x/a', '.bak')", "/d/a.bak|/d.x/a.bak"},
        {"IncludeTrailingPathDelimiter('/d') + '|' + ExcludeTrailingPathDelimiter('/d/')", "/d/|/d"},
        {"IntToStr(Point(3, 4).Y) + IntToStr(Rect(1, 2, 3, 4).Right)", "43"},
    };
    // The expression is put into WriteLn by one arg() call, which does not scan the inserted text
    // again, so the %s and %d of the Format row survive. WriteLn ends the line, hence the newline
    // added to the expected text. On a mismatch the expression itself names the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(run.Body(QStringLiteral("WriteLn(%1)").arg(QString::fromUtf8(c.expr))), QString::fromUtf8(c.expected) + u'\n')
            << c.expr;

    // Bad input raises what a script can catch by class.
    EXPECT_EQ(run.Body("try WriteLn(Format('%d', ['x'])) except on E: EConvertError do WriteLn('format') end; "
                       "try StrToInt('12x') except on E: EConvertError do WriteLn('int') end; "
                       "try EncodeDate(2023, 2, 29) except on E: EConvertError do WriteLn('date') end; "
                       "try Format('%s %s', ['one']) except on E: EConvertError do WriteLn('count') end"),
              "format\nint\ndate\ncount\n");
    EXPECT_TRUE(run.Body("DecodeDate(0, 1, 2, 3)").isEmpty());  // literals take no output
    // With variables the three parts come back through the arguments. They are plain integers, so
    // July the 9th prints as 7-9 without the leading zeros that DateToStr gives.
    EXPECT_EQ(run.Body("var Y, M, D: Integer; begin DecodeDate(EncodeDate(2021, 7, 9), Y, M, D); WriteLn(Y, '-', M, '-', D) end"),
              "2021-7-9\n");
}

TEST(ScriptUnits, StringListsAndListsKeepTheirItems)
{
    ScriptRun run;
    // After the two Adds and the Insert the items are c, b, a, so IndexOf('B') finds b at 1,
    // ignoring case. CommaText quotes 'x y' because of its space. Text breaks at CR LF and at a
    // lone LF alike, giving three lines, and Values['N'] matches n=m without regard to case while
    // an absent name gives an empty string. Reading CommaText, a doubled quote stands for one
    // quote, and the comma at the end adds an empty third item.
    EXPECT_EQ(run.Body("var L: TStringList; begin L := TStringList.Create; L.Add('b'); L.Add('a'); L.Insert(0, 'c'); "
                       "WriteLn(L.Count, ' ', L[0], L.Strings[2], ' ', L.IndexOf('B')); "
                       "L.Sort; WriteLn(L.CommaText); L.Delete(0); L[0] := 'x y'; WriteLn(L.CommaText); "
                       "L.Text := 'k=v' + #13#10 + 'n=m' + #10 + 'last'; WriteLn(L.Count, L.Values['N'], L.Values['none']); "
                       "L.Values['k'] := 'w'; WriteLn(L[0]); L.CommaText := 'one,\"t,w\"\"o\",'; WriteLn(L.Count, L[1]); "
                       "try L[9] := 'x' except on E: EListError do WriteLn(E.Message) end; L.Free end"),
              "3 ca 1\na,b,c\n\"x y\",c\n3m\nk=w\n3t,w\"o\nList index out of bounds (9)\n");
    // The first line, 215, is three numbers run together: two items in L, one in S, and the 5
    // stored at index 1. Deleting item 0 drops only the list's hold on S, which the script still
    // frees itself at the end. Assigning to L[3] raises an error and does not grow the list.
    EXPECT_EQ(run.Body("var L: TList; S: TStringList; begin L := TList.Create; S := TStringList.Create; L.Add(S); "
                       "L.Add(5); S.Add('in'); WriteLn(L.Count, S.Count, L.Items[1]); L.Delete(0); "
                       "WriteLn(L.Count); try L[3] := 1 except on E: EListError do WriteLn('bounds') end; "
                       "L.Free; S.Free end"),
              "215\n1\nbounds\n");
}

// A chain of lists, each holding the one made before it, let go of in the ways a script can:
// freed, forgotten, or left to the end of the run. Freeing one list must not free the next
// from inside it, or a long chain runs the native stack out; the run is on a thread with a
// small stack so that the fault shows whatever stack the test process was given.
TEST(DeepObjects, ChainedListsAreFreedWithoutRunningTheStackOut)
{
    // Each row pairs the way the chain is let go of with the output expected. The leading 1 is
    // L.Count: every list in the chain holds just the one before it, and the first holds nil.
    const struct {
        const char* release;
        const char* output;
    } cases[] = {
        {"L.Free; WriteLn('freed')", "1\nfreed\n"},
        {"L := nil; P := nil; WriteLn('forgotten')", "1\nforgotten\n"},
        {"WriteLn('left')", "1\nleft\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        QString output;
        // ScriptRun is created inside the thread's function so that its destructor runs there too.
        // The 'left' row depends on this, as its chain is still alive when the script ends.
        QThread* thread = QThread::create([&] {
            ScriptRun run;
            output = run.Body(QStringLiteral("var L, P: TList; i: Integer; begin\n"
                                             "  P := nil;\n"
                                             "  for i := 1 to 300000 do begin L := TList.Create; L.Add(P); P := L; end;\n"
                                             "  WriteLn(L.Count);\n  %1;\nend")
                                  .arg(QLatin1String(c.release)));
        });
        // The size has to be set before start() to have an effect. One MiB shared among 300000
        // lists is about 3.5 bytes for each, so a release that nests even one call per list cannot
        // fit.
        thread->setStackSize(1024 * 1024);
        thread->start();
        // The thread writes to output by reference, so the text may be read and the thread deleted
        // only after it has finished.
        ASSERT_TRUE(thread->wait(QDeadlineTimer(120000)));
        delete thread;
        EXPECT_EQ(output, QLatin1String(c.output));
    }
}

TEST(ScriptUnits, StreamsAndFilesReplaceTargetsOnlyWhenComplete)
{
    QTemporaryDir dir;
    ScriptRun run;
    const QString name = dir.filePath(QStringLiteral("out.txt"));
    // The key is in lower case although the scripts below write Target. The path is captured by
    // value and handed out as a string each time the name is used.
    run.Names.insert(QStringLiteral("target"), [name](PascalArgs&) { return PascalValue::String(name); });
    // Both 22s can be counted by hand: 'Zażółć' takes 10 bytes in UTF-8 and 'gęślą' 8, plus two
    // bytes of line break each. Saving leaves the position at the end, so the script rewinds M
    // before loading from it. CopyFrom with a count of 0 rewinds the source by itself. G is a
    // second reference to the same stream, so its Free must do nothing.
    EXPECT_EQ(run.Body("var L: TStringList; M: TMemoryStream; F, G: TFileStream; begin "
                       "L := TStringList.Create; L.Add('Zażółć'); L.Add('gęślą'); "
                       "M := TMemoryStream.Create; L.SaveToStream(M); WriteLn(M.Size, ' ', M.Position); "
                       "M.Position := 0; L.Clear; L.LoadFromStream(M); WriteLn(L[1]); "
                       "F := TFileStream.Create(Target, fmCreate); G := F; F.CopyFrom(M, 0); F.Free; G.Free; "
                       "L.LoadFromFile(Target); WriteLn(L.Count, L[0]); L.Free; M.Free end"),
              "22 22\ngęślą\n2Zażółć\n");
    // On disk the text is UTF-8 without a byte order mark, with CR LF after every line including
    // the last.
    EXPECT_EQ(ReadAll(name), QByteArray("Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\ng\xC4\x99\xC5\x9Bl\xC4\x85\r\n"));
    // A write stream the script abandons leaves the file as it was.
    EXPECT_TRUE(run.Body("var F: TFileStream; M: TMemoryStream; begin M := TMemoryStream.Create; "
                         "F := TFileStream.Create(Target, fmCreate); F.CopyFrom(M, 0); raise Exception.Create('stop') end")
                    .startsWith("!Exception"));
    // The abandoned stream had been given the contents of an empty memory stream, so a replaced
    // target would have 0 bytes here. The 22 bytes are those of the earlier write.
    EXPECT_EQ(ReadAll(name).size(), 22);
    // An exception the script does not catch comes back as text that begins with "!" and the
    // exception's class.
    EXPECT_TRUE(run.Body("var F: TFileStream; begin F := TFileStream.Create(Target + '.none', fmOpenRead) end")
                    .startsWith("!EFOpenError"));
    // The file exists this time; it is the mode 2 that is refused, being neither fmCreate nor
    // fmOpenRead.
    EXPECT_TRUE(run.Body("var F: TFileStream; begin F := TFileStream.Create(Target, 2) end").startsWith("!EFOpenError"));
    // The folder holds the target alone: the abandoned write left no working file behind, and the
    // failed open did not create the '.none' file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"});
}

TEST(ScriptUnits, ConstantsKeepTheirValuesAndWidths)
{
    ScriptRun run;
    // The registry roots print as positive numbers above the signed 32-bit range, while
    // clWindowText, which also has its top bit set, prints as a negative one. The 36 is MB_YESNO
    // (4) combined with MB_ICONQUESTION (32).
    EXPECT_EQ(run.Body("WriteLn(HKEY_CURRENT_USER, ' ', HKEY_LOCAL_MACHINE, ' ', SW_SHOWNORMAL, ' ', MB_YESNO or MB_ICONQUESTION, "
                       "' ', clRed, ' ', clWindowText, ' ', mrYes, ' ', PathDelim)"),
              "2147483649 2147483650 1 36 255 -16777208 6 /\n");
    PascalArgs none;
    PascalValue root;
    ASSERT_TRUE(FakeAdapter().GetGlobal(u"HKEY_CLASSES_ROOT", u"hkey_classes_root", none, root));
    // The printed value would look the same for a signed 64-bit integer, so the type is checked on
    // its own.
    EXPECT_EQ(root.IntType(), PascalIntType::UInt64);
}

TEST(ScriptUnits, GraphicsObjectsAreReachedThroughTheirProperties)
{
    ScriptRun run;
    // The font style is a set, printed as its bits: 1 for fsBold and 2 for fsItalic make 3. The
    // next line is the width 3 followed by psDot's value 2, and the last is the width 16 followed
    // by the height 0 of a bitmap whose height was not set.
    EXPECT_EQ(run.Body("var F: TFont; P: TPen; B: TBitmap; begin F := TFont.Create; F.Name := 'Courier New'; F.Size := 12; "
                       "F.Color := clRed; F.Style := [fsBold, fsItalic]; WriteLn(F.Name, F.Size, ' ', F.Color, ' ', TakeInt(F.Style)); "
                       "P := TPen.Create; P.Width := 3; P.Style := psDot; WriteLn(P.Width, P.Style); "
                       "B := TBitmap.Create; B.Width := 16; WriteLn(B.Width, B.Height); F.Free; P.Free; B.Free end"),
              "Courier New12 255 3\n32\n160\n");
}

TEST(ScriptUnits, DialogsAskThroughTheUserPrompt)
{
    ScriptedPrompt prompt;
    // The answers are used in the order the dialogs appear: mrOk closes ShowMessage and mrYes
    // answers MessageDlg.
    prompt.answers = {mrOk, mrYes};
    // The nullopt is a cancelled input, after which InputQuery returns False and S keeps 'Ala'.
    // There are three answers for four text questions; the last InputBox gets none and returns its
    // default.
    prompt.textAnswers = {QStringLiteral("Ala"), std::nullopt, QStringLiteral("Ola")};
    ScriptRun run;
    EXPECT_EQ(run.Body("var S: string; begin ShowMessage('Cześć'); WriteLn(MessageDlg('Dalej?', mtConfirmation, "
                       "[mbYes, mbNo], 0) = mrYes); S := 'x'; WriteLn(InputQuery('Imię', 'Podaj:', S), S); "
                       "WriteLn(InputQuery('Imię', 'Podaj:', S), S); WriteLn(InputBox('T', 'P', 'domyślnie')); "
                       "WriteLn(InputBox('T', 'P', 'domyślnie')) end"),
              "True\nTrueAla\nFalseAla\nOla\ndomyślnie\n");
    ASSERT_EQ(prompt.questions.size(), 2u);
    EXPECT_EQ(prompt.questions[0].message, QStringLiteral("Cześć"));
    EXPECT_EQ(prompt.questions[0].buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(prompt.questions[1].type, mtConfirmation);
    EXPECT_EQ(prompt.questions[1].buttons, mbYes | mbNo);
    ASSERT_EQ(prompt.textQuestions.size(), 4u);
    // InputQuery proposes the variable's current value: 'x' at first, then the 'Ala' that the
    // first answer put there.
    EXPECT_EQ(prompt.textQuestions[0].proposal, QStringLiteral("x"));
    EXPECT_EQ(prompt.textQuestions[1].proposal, QStringLiteral("Ala"));
    // A button the prompt does not offer fails the call before anything is asked, so the number of
    // questions below is still 2.
    EXPECT_TRUE(run.Body("MessageDlg('?', mtWarning, [mbAbort], 0)").startsWith("!EScriptError"));
    EXPECT_EQ(prompt.questions.size(), 2u);
}

TEST(ScriptUnits, TheScriptTemplateShowsTheActiveEditorsText)
{
    ScriptedPrompt prompt;
    TFakeEditor editor;
    editor.SetText(QStringLiteral("Zażółć gęślą jaźń\r\ndruga linia"));
    ScriptRun run;
    // The editor lives on this test's stack, so it is wrapped as owned by the program and not by
    // the script.
    run.Names.insert(QStringLiteral("activeeditor"),
                     [&editor](PascalArgs&) { return FakeAdapter().WrapObject(&editor, PascalObject::Owner::Program); });
    // The script has no statements of its own after Main, so the single question expected below
    // shows that running a unit calls its Main.
    const QString script = QStringLiteral("unit test;\r\n\r\nprocedure Main;") + QStringLiteral("\r\n") +
                           QStringLiteral("var S : String;\r\nbegin\r\n  S:=ActiveEditor.Text;") + QStringLiteral("\r\n") +
                           QStringLiteral("  ShowMessage(S);") + QStringLiteral("\r\n") +
                           QStringLiteral("end;\r\n\r\nend.");
    EXPECT_FALSE(run.Run(script));
    ASSERT_EQ(prompt.questions.size(), 1u);
    // The text arrives unchanged, with its Polish letters and its CR LF.
    EXPECT_EQ(prompt.questions[0].message, editor.Text());
}

#include "ScriptUnitsTest.moc"
