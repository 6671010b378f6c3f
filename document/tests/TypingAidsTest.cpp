// Typing in a document window as the user does it, key by key: pairs closed and the pending
// region typed into or over, end tags completed, the block-opening Enter and "}", the keys
// of the pending region, the entity shortcuts, and the pending mark kept to its document.
//
// In the tables a text shows the caret as "|", the pending region as «…» and any other
// selection as ‹…›; named keys are written between backticks with C-, S- and A- for Ctrl,
// Shift and Alt ("`C-Enter`").

#include "document/Okno.h"
#include "document/tests/DocumentFileRig.h"
#include "editing/popups/ecAutoCompletePopup.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/testing/AnalysisDoc.h"
#include "platform/Color.h"
#include "platform/ExceptionReport.h"
#include "platform/ShortCut.h"

#include <QAction>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// Turns a marked text into a live editor and back again. document() strips the marks and restores
// the caret and regions they describe, type() sends real key events to the editor widget, and
// shown() writes the resulting state in the same notation, so a test can compare two strings.
// document() has to come first, because it also analyses the text and gives the editor the focus.
class TypingRig : public DocumentFileRig {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the folders are then read back, changed in one field
        // and stored again; the other folders keep the values found there.
        DocumentFileRig::SetUp();
        AppFolders folders = Folders();
        folders.programFolder = QStringLiteral(TALDRIX_SOURCE_DIR "/");
        SetFolders(folders);
    }

    // A shown document window holding Text under the lexer of Name's extension, analysed,
    // the caret and the regions where the marks put them, the language at the caret known.
    TfOkno* document(const QString& Name, QString Text, const QByteArray& Bytes = {})
    {
        // The value -1 means that a mark was absent. The marks are left out of plain, so each
        // recorded position is an offset into the real text: "f(|«)»" gives the plain text "f()",
        // caret 2, selStart 2 and selEnd 3.
        int caret = -1, selStart = -1, selEnd = -1;
        bool pending = false;
        QString plain;
        for (QChar c : Text) {
            if (c == u'|')
                caret = int(plain.size());
            else if (c == u'«' || c == u'‹') {
                selStart = int(plain.size());
                pending = c == u'«';
            } else if (c == u'»' || c == u'›')
                selEnd = int(plain.size());
            else
                plain += c;
        }
        TfOkno* okno = newWindow();
        // Bytes replaces the file's content only when the caller passes it, as the default
        // argument is a null array. The caret and region offsets still come from Text, so both
        // must decode to the same characters.
        okno->OpenFile(file(Name, Bytes.isNull() ? plain.toUtf8() : Bytes));
        host->Window.show();
        host->Window.activateWindow();
        okno->FormActivate(nullptr);
        (void)QTest::qWaitForWindowExposed(&host->Window);
        okno->Edytor->setFocus();
        // A file without a lexer, such as a.txt, may have no analyzer, so this step is optional.
        // Where there is one, the analysis is finished here so that the keys meet a fully analysed
        // text and not a half-done one.
        if (TClientSyntAnalyzer* analysis = okno->TextSource->SyntObj()) {
            analysis->CompleteAnalysis();
            EXPECT_TRUE(WaitFinishing(*analysis));
        }
        TSyntMemoCore* core = okno->Edytor->Core();
        // With a pending region the caret goes to the region's start, whatever the caret mark
        // says, as typing goes in front of the pending text.
        if (pending) {
            core->SetCaretStrPos(selStart);
            okno->Assist().StartPending(selStart, selEnd - selStart);
        } else if (selStart >= 0) {
            // A plain selection gets the caret at its end, so the tables write "‹ab›|". As with a
            // pending region, the caret mark itself is not consulted here.
            core->SetCaretStrPos(selEnd);
            core->SetSelection(selStart, selEnd - selStart, true);
        } else {
            // A text without any mark starts with the caret at offset 0.
            core->SetCaretStrPos(std::max(caret, 0));
        }
        // Set by hand once the caret is in its final place; taken any earlier it would describe
        // the language at another position.
        okno->fSyntaxLocal = okno->LanguageKeyAt(okno->CaretStrPos());
        return okno;
    }

    // The text with the caret and the selection marked as the tables write them.
    static QString shown(TfOkno* okno)
    {
        TSyntMemoCore* core = okno->Edytor->Core();
        const QString text = core->Text();
        const int caret = okno->CaretStrPos();
        const int start = core->SelStart();
        const int length = core->SelLength();
        const bool pending = okno->Assist().PendingState();
        QString out;
        // The loop runs one step past the last character so that marks standing at the very end of
        // the text are written too. At one offset the order is closing mark, caret, opening mark.
        // That is why a caret at the region's start reads "|«)»" and one at its end reads "‹ab›|";
        // the expected texts depend on this order.
        for (int i = 0; i <= text.size(); ++i) {
            // An empty selection gets no marks, even while the pending state is on.
            if (length > 0 && i == start + length)
                out += pending ? u'»' : u'›';
            if (i == caret)
                out += u'|';
            if (length > 0 && i == start)
                out += pending ? u'«' : u'‹';
            if (i < text.size())
                out += text.at(i);
        }
        return out;
    }

    // Types Keys into the window's editor (see the note at the top).
    static void type(TfOkno* okno, const QString& Keys)
    {
        QWidget* editor = okno->Edytor;
        for (int i = 0; i < Keys.size(); ++i) {
            if (Keys.at(i) == u'`') {
                // A key name needs both of its backticks, and i then moves to the closing one so
                // that the loop goes on behind it. A backtick can therefore not be typed as a
                // character.
                const int end = int(Keys.indexOf(u'`', i + 1));
                press(editor, Keys.mid(i + 1, end - i - 1));
                i = end;
                continue;
            }
            // The characters of a US keyboard's upper row come with Shift held.
            static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
            const QChar c = Keys.at(i);
            const Qt::KeyboardModifiers mods =
                shifted.contains(c) || c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            // Qt numbers its letter keys by the capital letter and the ASCII signs by their own
            // code. An "x" is thus sent as Key_X with the text "x" and no Shift, while "X" is the
            // same key with the text "X" and Shift.
            const Qt::Key key = c.isLetter() ? Qt::Key(c.toUpper().unicode()) : Qt::Key(c.unicode());
            QTest::sendKeyEvent(QTest::Click, editor, key, QString(c), mods);
        }
    }

    // Presses one named key or a single sign with its modifiers. Prefixes are peeled off from the
    // left in any order, so "C-A-," becomes Ctrl and Alt with ",".
    static void press(QWidget* editor, QString Name)
    {
        Qt::KeyboardModifiers mods;
        for (;;) {
            // The length check strips a prefix only when something follows it, so the name cannot
            // become empty and its first character can be read below.
            if (Name.startsWith(QStringLiteral("C-")) && Name.size() > 2)
                mods |= Qt::ControlModifier;
            else if (Name.startsWith(QStringLiteral("S-")) && Name.size() > 2)
                mods |= Qt::ShiftModifier;
            else if (Name.startsWith(QStringLiteral("A-")) && Name.size() > 2)
                mods |= Qt::AltModifier;
            else
                break;
            Name = Name.mid(2);
        }
        static const std::pair<const char*, Qt::Key> named[] = {
            {"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab},   {"Esc", Qt::Key_Escape},
            {"BkSp", Qt::Key_Backspace}, {"Left", Qt::Key_Left}, {"Space", Qt::Key_Space},
        };
        // Names are compared whole. Anything not in the list falls through and is sent as a sign,
        // identified by its first character.
        for (const auto& [name, key] : named)
            if (Name == QLatin1StringView(name)) {
                QTest::keyClick(editor, key, mods);
                return;
            }
        // A sign with Ctrl and Alt held types nothing: a system that gives its character
        // here means AltGr, which is text.
        const bool altGr = mods.testFlag(Qt::ControlModifier) && mods.testFlag(Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key(Name.at(0).unicode()), altGr ? QString() : Name, mods);
    }
};

// One row of a table. The strings are UTF-16 literals because the region marks lie outside ASCII.
struct Keystrokes {
    // Becomes part of the test's name, so GoogleTest needs it unique within its table and made of
    // letters, digits and underscores only.
    const char* name;
    // The extension picks the lexer and with it the rules that apply; the same key can give
    // different results in a.c, a.pas and a.txt.
    const char* file;
    const char16_t* before;
    const char16_t* keys;
    const char16_t* after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Keystrokes. Without it a failing row would be printed as raw bytes.
void PrintTo(const Keystrokes& k, std::ostream* os) { *os << k.name; }

// Each row runs as a test of its own with a fresh rig, so no window or pending region carries over
// to the next row.
class TypingAids : public TypingRig, public ::testing::WithParamInterface<Keystrokes> {};

TEST_P(TypingAids, KeystrokesGiveTheText)
{
    const Keystrokes& k = GetParam();
    TfOkno* okno = document(QString::fromLatin1(k.file), QString::fromUtf16(k.before));
    type(okno, QString::fromUtf16(k.keys));
    EXPECT_EQ(shown(okno), QString::fromUtf16(k.after));
    // Whatever a key does, the lock must be off again once it has been handled; checking it here
    // covers every row of the table.
    EXPECT_FALSE(okno->LockAutoDeselelect);
}

// Rows often come in twos, one on each side of a rule. One "(" already open in "f(a, " makes the
// count odd, so a typed "(" gets no partner, while "x = f" has none and gets one. Inside a string
// ">" ends the count, in code it does not. The length limit is shown by two tags: the letters a to
// r and ">" make 19 pending characters, which typing "a" steps into, while a to s and ">" make 20,
// which the same key replaces.
const Keystrokes kKeystrokes[] = {
    // Pairs and the pending region.
    {"BracketBeforeBlankIsClosed", "a.pas", u"x := f| ;", u"(", u"x := f(|«)» ;"},
    {"TypingGoesBeforeThePendingBracket", "a.pas", u"x := f| ;", u"(x", u"x := f(x|«)» ;"},
    {"ClosingBracketStepsOverIt", "a.pas", u"x := f| ;", u"(x)", u"x := f(x)| ;"},
    {"NestedPairsShareOneRegion", "a.pas", u"x := f| ;", u"([", u"x := f([|«])» ;"},
    {"BracketBeforeLetterStaysAlone", "a.c", u"f|x;", u"(", u"f(|x;"},
    {"OddCountStaysAlone", "a.c", u"f(a, |", u"(", u"f(a, (|"},
    {"CaretAtStart", "a.c", u"| x", u"(", u"(|«)» x"},
    {"CaretAtStartBeforeLetter", "a.c", u"|x", u"(", u"(|x"},
    {"CaretAtEnd", "a.c", u"x = f|", u"(", u"x = f(|«)»"},
    {"QuotePairsOnAnEvenLine", "a.c", u"s = |", u"\"", u"s = \"|«\"»"},
    {"QuoteOnALineWithOneQuoteStaysAlone", "a.c", u"s = \"ab |\r\nt", u"\"", u"s = \"ab \"|\r\nt"},
    {"QuoteCountsItsOwnLineInLfFiles", "a.c", u"s = \"a;\nt = |\n", u"\"", u"s = \"a;\nt = \"|«\"»\n"},
    {"QuoteCountsItsOwnLineInCrFiles", "a.c", u"s = \"a;\rt = |\r", u"\"", u"s = \"a;\rt = \"|«\"»\r"},
    {"BraceClosesInCLikeCode", "a.c", u"if (a) |", u"{", u"if (a) {|«}»"},
    {"BraceStaysAloneInPascal", "a.pas", u"x |", u"{", u"x {|"},
    {"LessThanOutsideStringsIsPlain", "a.c", u"x = a | b;", u"<", u"x = a <| b;"},
    {"LessThanInsideStringsPairs", "a.c", u"s = \"a | b\";", u"<", u"s = \"a <|«>» b\";"},
    {"StringCountStopsAtTagEnd", "a.c", u"s = \"(> | x\";", u"(", u"s = \"(> (|«)» x\";"},
    {"CodeCountStopsAtSemicolonOnly", "a.c", u"s = (> | x;", u"(", u"s = (> (| x;"},
    {"CountRunsPastLinesWithoutSemicolon", "a.c", u"f(a,\r\n  b, |", u"(", u"f(a,\r\n  b, (|"},
    {"NoLexerTypesPlainly", "a.txt", u"x |", u"(", u"x (|"},
    {"NoLexerStillWraps", "a.txt", u"‹ab›|", u"(", u"‹(ab)›|"},
    {"SelectionIsWrappedInQuotes", "a.c", u"‹ab›|", u"'", u"‹'ab'›|"},
    {"SelectionOfOneCharacterIsWrapped", "a.c", u"‹(›|", u"[", u"‹[(]›|"},
    {"SelectionStartingWithTheKeyIsReplaced", "a.c", u"‹(ab›|", u"(", u"(|"},
    {"SelectionOfTheKeyItselfIsReplaced", "a.c", u"‹(›|", u"(", u"(|"},
    {"BackspaceKeepsTheClosingPending", "a.c", u"f| ", u"(`BkSp`", u"f|«)» "},
    {"EscapeDropsThePendingRegion", "a.c", u"f| ", u"(x`Esc`", u"f(x| "},
    {"EscapeWithNothingPending", "a.html", u"<p>|", u"`Esc`", u"<p>|"},
    {"TabLeavesThePendingRegion", "a.c", u"f| ", u"(x`Tab`", u"f(x)| "},
    {"ArrowEndsThePendingState", "a.c", u"f| ", u"(`Left`", u"f|() "},
    // Tags.
    {"TagOpensWithPendingEnd", "a.html", u"<p>|", u"<b", u"<p><b|«>»"},
    {"AttributeQuotesNestInTheTag", "a.html", u"|", u"<a href=\"x", u"<a href=\"x|«\">»"},
    {"TagIsTypedOverToItsEnd", "a.html", u"|", u"<a href=\"x\">", u"<a href=\"x\">|"},
    {"LessThanLeavesAPendingTagEnd", "a.html", u"|", u"<a href=\"x<", u"<a href=\"x\"><|«>»"},
    {"EndTagOfTheOpenElement", "a.html", u"<div class=\"a\"><p>x</p>|", u"</", u"<div class=\"a\"><p>x</p></|«div>»"},
    {"EndTagWithoutPendingEnd", "a.html", u"<div><br/>|", u"`A-,`/", u"<div><br/></|«div>»"},
    {"EndTagIsTypedOver", "a.html", u"<ul>|", u"</ul>", u"<ul></ul>|"},
    {"SlashWithoutOpenElementIsPlain", "a.html", u"<p>a</p>|", u"</", u"<p>a</p></|«>»"},
    {"SlashAfterLessThanAtOffsetOne", "a.html", u"<|", u"/", u"</|"},
    {"PendingOfNineteenIsTypedOver", "a.html", u"<abcdefghijklmnopqr>|", u"</a",
     u"<abcdefghijklmnopqr></a|«bcdefghijklmnopqr>»"},
    {"PendingOfTwentyIsReplaced", "a.html", u"<abcdefghijklmnopqrs>|", u"</a", u"<abcdefghijklmnopqrs></a|"},
    {"EnterClosesAPhpBlock", "a.html", u"|", u"<?php`Enter`", u"<?php\n|?>"},
    {"CtrlEnterMakesTheTagSelfClosing", "a.html", u"|", u"<br`C-Enter`", u"<br/>|"},
    {"TagLanguageKeepsBracesPlain", "a.html", u"<p>|", u"{", u"<p>{|"},
};

// The last argument names each test after its row; without it the tests would be numbered, and
// adding a row in the middle would shift the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Table, TypingAids, ::testing::ValuesIn(kKeystrokes),
                         [](const ::testing::TestParamInfo<Keystrokes>& info) { return std::string(info.param.name); });

using TypingAidsBehaviour = TypingRig;

// The three windows are open together, each with one switch turned off on its own Assist(). The
// last one still closes its "<" although the first two have fopcACB off.
TEST_F(TypingAidsBehaviour, SettingsTurnClosingOffButNotEndTagsNorWrapping)
{
    TfOkno* html = document(QStringLiteral("a.html"), QStringLiteral("<div>|"));
    html->Assist().fopcACB = false;
    type(html, QStringLiteral("</"));
    EXPECT_EQ(shown(html), QStringLiteral("<div></|«div>»"));

    TfOkno* c = document(QStringLiteral("a.c"), QStringLiteral("f| "));
    c->Assist().fopcACB = false;
    type(c, QStringLiteral("(\""));
    EXPECT_EQ(shown(c), QStringLiteral("f(\"| "));
    // The selection covers just "f", so "[" wraps it into "[f]" even with fopcACB off. Only the
    // first five characters are compared: the two selection marks and the three characters between
    // them.
    c->Edytor->Core()->SetSelection(0, 1, true);
    type(c, QStringLiteral("["));
    EXPECT_EQ(shown(c).left(5), QStringLiteral("‹[f]›"));

    TfOkno* noTags = document(QStringLiteral("b.html"), QStringLiteral("<div>|"));
    // Without fopcACT the "/" no longer brings the name of the open element, but the ">" that "<"
    // left pending stays, as that belongs to the other switch.
    noTags->Assist().fopcACT = false;
    type(noTags, QStringLiteral("</"));
    EXPECT_EQ(shown(noTags), QStringLiteral("<div></|«>»"));
}

TEST_F(TypingAidsBehaviour, CountOfAFarOpeningBracketReachesTheTextsEnds)
{
    // Without ";" nothing stops the count: one "(" at the start makes the count odd.
    QString text = QStringLiteral("f(");
    // Each turn adds three characters, so the caret ends up 60002 characters into the text, far
    // from the only "(" that matters. A count limited to a stretch near the caret would see no
    // bracket and wrongly add a ")".
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("a, ");
    TfOkno* okno = document(QStringLiteral("a.c"), text + QStringLiteral("| x\n"));
    type(okno, QStringLiteral("("));
    EXPECT_FALSE(okno->Assist().PendingState());
    // The typed "(" is directly followed by the old text " x", which shows that no closing bracket
    // was inserted.
    EXPECT_EQ(okno->Edytor->Core()->Text().right(4), QStringLiteral("( x\n"));
}

TEST_F(TypingAidsBehaviour, TriggerCharactersStartTheTimersAndAnyKeyStopsThem)
{
    // The two flags tell which timer must be running after the keys: complete for RunAutoComplete,
    // hint for RunAutoHint. The rows with both false matter as much as the others: in PHP a ">"
    // counts only after "-", and a "(" in a C file starts neither timer.
    struct Case {
        const char* file;
        const char16_t* text;
        const char16_t* keys;
        bool complete;
        bool hint;
    } cases[] = {
        {"a.php", u"<?php\n| ?>", u"$", true, false},
        {"a.php", u"<?php\n$a| ?>", u"->", true, false},
        {"a.php", u"<?php\nf| ?>", u"(", false, true},
        {"a.php", u"<?php\n$a | ?>", u">", false, false},
        {"a.js", u"a|", u".", true, false},
        {"a.js", u"f|", u"(", false, true},
        {"a.css", u"p |", u"{", true, false},
        {"a.html", u"<p>|", u"<", true, false},
        {"a.xml", u"<a>|", u"<", true, false},
        {"a.tex", u"|", u"\\", true, false},
        {"a.c", u"f|", u"(", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString() + " + " + QString::fromUtf16(c.keys).toStdString());
        TfOkno* okno = document(QString::fromLatin1(c.file), QString::fromUtf16(c.text));
        type(okno, QString::fromUtf16(c.keys));
        EXPECT_EQ(okno->RunAutoComplete->isActive(), c.complete);
        EXPECT_EQ(okno->RunAutoHint->isActive(), c.hint);
        // An arrow key types nothing, so it can stop the timers but not start one again. It also
        // has to show up as the last key pressed.
        QTest::keyClick(okno->Edytor, Qt::Key_Right);
        EXPECT_FALSE(okno->RunAutoComplete->isActive());
        EXPECT_FALSE(okno->RunAutoHint->isActive());
        EXPECT_EQ(okno->LastKeyDown, VirtualKey::Right);
        delete okno;
    }
}

// Only fSyntaxLocal changes between the cases; the document stays a C file and the caret does not
// move. The editor therefore has to ask for the current language at each call: "#" belongs to a
// word in HTML alone, "$" in PHP alone.
TEST_F(TypingAidsBehaviour, WordCharactersFollowTheLanguageAtTheCaret)
{
    TfOkno* okno = document(QStringLiteral("a.c"), QStringLiteral("|x"));
    TSyntMemoCore* core = okno->Edytor->Core();
    const std::tuple<const char*, char16_t, bool> cases[] = {
        {"html", u'#', true}, {"php", u'$', true}, {"html", u'$', false},
        {"php", u'#', false}, {"css", u'#', false}, {"css", u'a', true},
    };
    for (const auto& [language, c, word] : cases) {
        okno->fSyntaxLocal = QString::fromLatin1(language);
        EXPECT_EQ(core->IsWordChar(QChar(c)), word) << language << " " << char(c);
    }
}

TEST_F(TypingAidsBehaviour, ShiftEnterReleasedOpensTheList)
{
    TfOkno* okno = document(QStringLiteral("a.html"), QStringLiteral("<p |>"));
    // Only the release is sent, without a press before it, so the list has to open on the release
    // itself and no line break gets into the text.
    QTest::keyRelease(okno->Edytor, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(okno->AutoCompletePopup()->Visible());
    // The list must be closed before the second half, otherwise the check after the plain Enter
    // would still see the one opened by Shift+Enter.
    okno->AutoCompletePopup()->CloseUp(false);
    QTest::keyRelease(okno->Edytor, Qt::Key_Return);
    EXPECT_FALSE(okno->AutoCompletePopup()->Visible());
}

TEST_F(TypingAidsBehaviour, OwnersKeyHandlerSeesKeysFirst)
{
    TfOkno* okno = document(QStringLiteral("a.c"), QStringLiteral("void f() {|"));
    QList<quint16> seen;
    // The key is passed by reference and setting it to 0 takes it away. It is noted before that,
    // so seen holds the codes as they arrived.
    okno->onKeyDown = [&](QObject*, quint16& key, Qt::KeyboardModifiers) {
        seen << key;
        if (key == VirtualKey::Return || key == 'A')
            key = 0;
    };
    type(okno, QStringLiteral("`Enter`a"));
    // The Enter it took reaches neither the aids nor the editor; the character of a key it
    // took is still typed.
    EXPECT_EQ(shown(okno), QStringLiteral("void f() {a|"));
    EXPECT_EQ(seen, (QList<quint16>{VirtualKey::Return, 'A'}));
    // LastKeyDown holds what the handler left of the key, hence 0 and not the code of "A".
    EXPECT_EQ(okno->LastKeyDown, 0);
}

TEST_F(TypingAidsBehaviour, LockIsClearedWhenTheEditorFails)
{
    TfOkno* okno = document(QStringLiteral("a.c"), QStringLiteral("f| "));
    QStringList reported;
    const ExceptionReportHandler saved = SetExceptionReportHandler([&](const QString& m) { reported << m; });
    // Makes the insertion fail in the middle of handling the key, at a point where the lock could
    // be left on.
    okno->Edytor->Core()->OnBeforeInsert = [](TSyntMemoCore*, int&, QString&, bool&) {
        throw std::runtime_error("refused");
    };
    type(okno, QStringLiteral("("));
    // The handler holds a reference to the local list, so the previous one must be back before
    // this function ends, and it is put back ahead of the checks.
    SetExceptionReportHandler(saved);
    EXPECT_EQ(reported.size(), 1);
    EXPECT_FALSE(okno->LockAutoDeselelect);
}

// ---- Enter and "}" in C-like code ----

class SmartEnter : public TypingRig, public ::testing::WithParamInterface<Keystrokes> {};

// Takes the same steps as the table above but in a class of its own, since every TEST_P of a class
// runs with all rows instantiated for it.
TEST_P(SmartEnter, KeystrokesGiveTheText)
{
    const Keystrokes& k = GetParam();
    TfOkno* okno = document(QString::fromLatin1(k.file), QString::fromUtf16(k.before));
    type(okno, QString::fromUtf16(k.keys));
    EXPECT_EQ(shown(okno), QString::fromUtf16(k.after));
}

// The new line gets the indentation of the line with the brace plus four spaces: two become six in
// the first row. A tab counts as one character, so "\tif (a) {" leads to five spaces. A "}" right
// after the caret, or after blanks, moves to a line below. A "}" typed on a blank line replaces
// that line's blanks with the indentation of the line holding the matching "{", here eight spaces
// by two; inner pairs are passed over on the way back.
const Keystrokes kSmartKeys[] = {
    {"OpensAnIndentedLine", "a.c", u"  void f() {|", u"`Enter`", u"  void f() {\n      |"},
    {"LooksBackOverBlanks", "a.c", u"void f() {  |", u"`Enter`", u"void f() {  \n    |"},
    {"TabsOfTheIndentationBecomeSpaces", "a.c", u"\tif (a) {|", u"`Enter`", u"\tif (a) {\n     |"},
    {"MovesTheClosingBraceDown", "a.c", u"  if (a) |", u"{`Enter`", u"  if (a) {\n      |\n  }"},
    {"ClosingBraceAfterSpaces", "a.js", u"f(function () {|   }", u"`Enter`",
     u"f(function () {\n    |\n   }"},
    {"NoBraceGivesAPlainBreak", "a.c", u"x = 1;|", u"`Enter`", u"x = 1;\n|"},
    {"ShiftEnterIsNotSmart", "a.c", u"void f() {|", u"`S-Enter`", u"void f() {|"},
    {"InsideACommentIsPlain", "a.c", u"/* a {| */", u"`Enter`", u"/* a {\n| */"},
    {"InsideAStringIsPlain", "a.c", u"s = \"{| \";", u"`Enter`", u"s = \"{\n| \";"},
    {"PascalIsNotCLike", "a.pas", u"begin {|", u"`Enter`", u"begin {\n|"},
    {"BraceOnABlankLineTakesTheOpeningsIndent", "a.c", u"  if (a) {\r\n    x;\r\n        |", u"}",
     u"  if (a) {\r\n    x;\r\n  }|"},
    {"BraceSkipsInnerBlocks", "a.c", u"f() {\r\n  if (a) { b; }\r\n      |", u"}", u"f() {\r\n  if (a) { b; }\r\n}|"},
    {"BraceOfTheFirstCharacterIsFound", "a.c", u"{\r\n    |", u"}", u"{\r\n}|"},
    {"BraceOnALineWithTextIsPlain", "a.c", u"  if (a) {\r\n    x; |", u"}", u"  if (a) {\r\n    x; }|"},
};

INSTANTIATE_TEST_SUITE_P(Table, SmartEnter, ::testing::ValuesIn(kSmartKeys),
                         [](const ::testing::TestParamInfo<Keystrokes>& info) { return std::string(info.param.name); });

using SmartEnterFile = TypingRig;

// The brace is followed by a line end, so the "}" already on the next line is left where it is and
// just one indented line is added.
TEST_F(SmartEnterFile, LfDocumentSavesWithLfOnly)
{
    TfOkno* okno = document(QStringLiteral("a.c"), QStringLiteral("void f() {|\n}\n"));
    type(okno, QStringLiteral("`Enter`x;"));
    ASSERT_TRUE(okno->SaveFile());
    QFile saved(okno->fFileName);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file is read back in binary mode, so a carriage return brought in by Enter or by saving
    // would show up in the comparison.
    EXPECT_EQ(saved.readAll(), QByteArray("void f() {\n    x;\n}\n"));
}

// ---- the shortcuts that insert text ----

using EntityKeys = TypingRig;

TEST_F(EntityKeys, RowsFollowTheDocumentsLanguage)
{
    // The file decides which shortcuts exist: "`C-,`" writes an entity in HTML and XML and nothing
    // in C. In the C rows a sign typed with Ctrl or Alt arrives alone, without its partner, and
    // replaces a selection instead of wrapping it, as "`A-[`" over "ab" shows.
    struct Case {
        const char* file;
        const char16_t* text;
        const char16_t* key;
        const char16_t* after;
    } cases[] = {
        {"a.html", u"|", u"`C-,`", u"&lt;|"},
        {"a.html", u"|", u"`C-.`", u"&gt;|"},
        {"a.html", u"|", u"`C-Space`", u"&nbsp;|"},
        {"a.html", u"|", u"`C-Enter`", u"<br />|"},
        {"a.html", u"|", u"`C-A-,`", u"&laquo;|"},
        {"a.html", u"|", u"`C-A-.`", u"&raquo;|"},
        {"a.xml", u"|", u"`C-,`", u"&lt;|"},
        {"a.c", u"|", u"`C-/`", u"/|"},
        {"a.c", u"|", u"`C-'`", u"'|"},
        {"a.c", u"|", u"`C-S-\"`", u"\"|"},
        {"a.c", u"|", u"`A-,`", u"<|"},
        {"a.c", u"|", u"`A-[`", u"[|"},
        {"a.c", u"|", u"`A-S-{`", u"{|"},
        {"a.c", u"‹ab›|", u"`A-[`", u"[|"},
        {"a.c", u"|", u"`C-,`", u"|"},
        {"a.c", u"|", u"`C-A-,`", u"|"},
        // The entities follow the document's language, not the language at the caret.
        {"a.php", u"<?php |", u"`C-Space`", u"<?php |"},
        {"a.php", u"<?php |", u"`C-,`", u"<?php |"},
        // A text without a lexer takes none of them.
        {"a.txt", u"|", u"`C-/`", u"|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + QString::fromUtf16(c.key).toStdString());
        TfOkno* okno = document(QString::fromLatin1(c.file), QString::fromUtf16(c.text));
        type(okno, QString::fromUtf16(c.key));
        EXPECT_EQ(shown(okno), QString::fromUtf16(c.after));
        // The window is removed before the next row opens its own, as the same file names come up
        // again and again.
        delete okno;
    }
}

// This shortcut hands its work to a command and the test looks only at the recorded commands, not
// at the text. The list keeps growing through the test, so a count still at 1 after the C document
// means that the key did nothing there.
TEST_F(EntityKeys, QuotationMarksRunTheInsertCommand)
{
    TfOkno* html = document(QStringLiteral("a.html"), QStringLiteral("‹ab›|"));
    type(html, QStringLiteral("`C-A-'`"));
    EXPECT_EQ(app.commands, QStringList{QStringLiteral("insert:&bdquo;#_#&rdquo;")});
    TfOkno* c = document(QStringLiteral("a.c"), QStringLiteral("|"));
    type(c, QStringLiteral("`C-A-'`"));
    EXPECT_EQ(app.commands.size(), 1);
}

TEST_F(EntityKeys, AWindowShortcutTakesTheKeyFirst)
{
    TfOkno* okno = document(QStringLiteral("a.html"), QStringLiteral("|"));
    int triggered = 0;
    // The action is owned by the host window and added to it, which gives its shortcut the scope
    // of that window.
    auto* action = new QAction(&host->Window);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
    host->Window.addAction(action);
    // Qt matches a window's shortcuts only while that window is active, so the key must not be
    // sent earlier.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host->Window));
    type(okno, QStringLiteral("`C-,`"));
    EXPECT_EQ(triggered, 1);
    // In this language the same key would have written "&lt;"; an unchanged text shows that the
    // editor did not get it as well.
    EXPECT_EQ(shown(okno), QStringLiteral("|"));
}

// ---- the pending mark ----

using PendingRegion = TypingRig;

TEST_F(PendingRegion, MarkShowsOnlyInTheDocumentTypedIn)
{
    TfOkno* typed = document(QStringLiteral("a.c"), QStringLiteral("f| \n"));
    TfOkno* other = document(QStringLiteral("b.c"), QStringLiteral("f() \n"));
    TSyntAnalyzer* lexer = typed->TextSource->SyntaxAnalyzer();
    // Both files must share one lexer object, or the test would prove nothing: a mark stored in
    // the lexer's own style would then colour the selections of every document using it.
    ASSERT_TRUE(lexer && lexer == other->TextSource->SyntaxAnalyzer());
    const TColor shared = lexer->MarkedBlock()->BgColor();
    type(typed, QStringLiteral("("));
    ASSERT_TRUE(typed->Assist().PendingState());
    EXPECT_EQ(lexer->MarkedBlock()->BgColor(), shared);
    EXPECT_FALSE(other->Assist().PendingState());
    // Selects the ")" of "f()" at offset 2, the place and length of the pending region in the
    // first document, so the two pictures differ only by the pending state.
    other->Edytor->Core()->SetSelection(2, 1, true);

    // The pending ")" is drawn on red; the same selection in the other document is not.
    auto redAt = [](TfOkno* okno, int offset) {
        TSyntMemoCore* core = okno->Edytor->Core();
        okno->FormActivate(nullptr);
        okno->Edytor->setFocus();
        okno->Edytor->viewport()->repaint();
        const QImage picture = okno->Edytor->viewport()->grab().toImage();
        const TCaretPos p = core->StrPosToCaretPos(TextPos(offset));
        // Starts one pixel inside the character's left edge at half the height of the line.
        const QPoint at = core->CaretToMouse(p.X, p.Y) + QPoint(1, core->LineHeight(p) / 2);
        int red = 0;
        // Six neighbouring pixels are tried and one red one is enough, since the strokes of the
        // bracket may cover some of the background.
        for (int dx = 0; dx < 6; ++dx) {
            const QColor c = picture.pixelColor(at + QPoint(dx, 0));
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
        return red > 0;
    };
    EXPECT_TRUE(redAt(typed, 2));
    EXPECT_FALSE(redAt(other, 2));

    // Typing the closing bracket steps over the pending one and ends the region; the editor's own
    // style override must go with it, or later selections would keep the red.
    type(typed, QStringLiteral(")"));
    EXPECT_FALSE(typed->Assist().PendingState());
    EXPECT_EQ(typed->Edytor->Core()->SelectionStyleOverride(), nullptr);
}

TEST_F(PendingRegion, SelectionChangedElsewhereEndsIt)
{
    TfOkno* okno = document(QStringLiteral("a.c"), QStringLiteral("f| \n"));
    type(okno, QStringLiteral("("));
    ASSERT_TRUE(okno->Assist().PendingState());
    // The selection changes through the editor core, without a key event, so the pending state has
    // to follow the selection itself and not just the keyboard.
    okno->Edytor->Core()->SelectAll();
    EXPECT_FALSE(okno->Assist().PendingState());
    EXPECT_EQ(okno->Edytor->Core()->SelectionStyleOverride(), nullptr);
}

}  // namespace
