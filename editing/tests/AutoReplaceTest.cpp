// Auto-replace on a headless editor core: typing, the two commands, the list's key index,
// the options, and the list file in each coding.

#include "editing/search/ecAutoReplace.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecTextForm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Command numbers passed to ExecCommand. Two of them also need data: kTypeChar takes a pointer to
// the typed character, kInsertText a pointer to UTF-16 text.
constexpr int kEnter = 339;
constexpr int kTypeChar = 341;
constexpr int kInsertText = 342;
constexpr int kInsertTab = 353;
constexpr int kUndo = 304;
constexpr int kBackspace = 331;

// An editor with the add-on attached. Members are destroyed in reverse order, so the add-on goes
// first and can detach from an editor that still exists; swapping the two declarations would
// reverse that.
struct Rig {
    TSyntMemoCore editor;
    TSyntAutoReplace autoReplace;

    explicit Rig(const QStringList& Items, QChar Separator = u'\t')
    {
        // The separator comes before the items because changing it rewrites the lines already
        // there. Set the other way round, the line "x\ta=b" would have its '=' turned into a tab
        // as well.
        autoReplace.SetSeparator(Separator);
        autoReplace.SetItems(Items);
        autoReplace.SetSyntMemo(&editor);
    }
    void Type(const QString& Keys)
    {
        // Each character is sent as its own command, as single keystrokes would be, so the add-on
        // gets a chance to correct after every one. Enter and Tab have commands of their own. The
        // pointer to c refers to the loop's copy, which lives until the command returns.
        for (QChar c : Keys) {
            if (c == u'\n')
                editor.ExecCommand(kEnter);
            else if (c == u'\t')
                editor.ExecCommand(kInsertTab);
            else
                editor.ExecCommand(kTypeChar, &c);
        }
    }
    void Paste(const QString& Text)
    {
        // ExecCommand takes its data as a non-const pointer, hence the cast. utf16() gives
        // zero-terminated text owned by the string, so Text has to live until the command returns.
        editor.ExecCommand(kInsertText, const_cast<char16_t*>(reinterpret_cast<const char16_t*>(Text.utf16())));
    }
    QString Text() const { return editor.Lines()->GetTextStr(); }
    int Caret() const { return editor.CaretStrPos(); }
};

}  // namespace

// ---- correction while typing ----------------------------------------------------------------

struct TypingCase {
    const char* name;
    QStringList items;
    std::function<void(TSyntAutoReplace&)> options;
    QString before;  // text already there, the caret at its end (or at "|")
    QString typed;   // "\n" is Enter
    QString expected;
    // A position in the whole text, where a line break counts as two characters: after "thsi" and
    // Enter the text is "this\r\n" and the caret stands at 6.
    int caret;
};

TEST(AutoReplaceTyping, CorrectsTheWordTheTypedBlankEnds)
{
    // Leaves every option at its default: enabled, ignoring case, maintaining case, case
    // consistency on, smart replace off.
    const auto none = [](TSyntAutoReplace&) {};
    // "Thsi" is found under the key "thsi" because case is ignored; the replacement is lowered
    // and, as the typed word starts with a capital, its first letter is raised: "This". "THSI"
    // also gives "This", not "THIS". With smart replace, "Coyp" is no key itself but its tail "yp"
    // is, so the tail becomes "ype" and the word "Coype", with the caret after the blank at 6.
    // Without smart replace the same word stays as typed.
    const TypingCase cases[] = {
        {"lower", {QStringLiteral("thsi\tthis")}, none, {}, QStringLiteral("thsi "), QStringLiteral("this "), 5},
        {"first upper", {QStringLiteral("thsi\tthis")}, none, {}, QStringLiteral("Thsi "), QStringLiteral("This "), 5},
        {"all upper", {QStringLiteral("thsi\tthis")}, none, {}, QStringLiteral("THSI "), QStringLiteral("This "), 5},
        {"longer, then more typing", {QStringLiteral("wogóle\tw ogóle")}, none, {}, QStringLiteral("wogóle x"),
         QStringLiteral("w ogóle x"), 9},
        {"splits a word", {QStringLiteral("thsi\tthis")}, none, QStringLiteral("thsi|ab"), QStringLiteral(" "),
         QStringLiteral("this ab"), 5},
        {"case consistency", {QStringLiteral("Warszawa")}, none, {}, QStringLiteral("warszawa "),
         QStringLiteral("Warszawa "), 9},
        {"bare line without case consistency", {QStringLiteral("Warszawa")},
         [](TSyntAutoReplace& a) { a.SetCaseConsistancy(false); }, {}, QStringLiteral("warszawa "),
         QStringLiteral("warszawa "), 9},
        {"smart tail", {QStringLiteral("yp\type")}, [](TSyntAutoReplace& a) { a.SetSmartReplace(true); }, {},
         QStringLiteral("Coyp "), QStringLiteral("Coype "), 6},
        {"no tails without smart", {QStringLiteral("yp\type")}, none, {}, QStringLiteral("Coyp "),
         QStringLiteral("Coyp "), 5},
        {"enter", {QStringLiteral("thsi\tthis")}, none, {}, QStringLiteral("thsi\n"), QStringLiteral("this\r\n"), 6},
        {"tab", {QStringLiteral("thsi\tthis")}, none, {}, QStringLiteral("thsi\t"), QStringLiteral("this\t"), 5},
        {"a punctuation mark is no blank", {QStringLiteral("thsi\tthis")}, none, {}, QStringLiteral("thsi."),
         QStringLiteral("thsi."), 5},
        {"disabled", {QStringLiteral("thsi\tthis")}, [](TSyntAutoReplace& a) { a.SetEnabled(false); }, {},
         QStringLiteral("thsi "), QStringLiteral("thsi "), 5},
        {"case-sensitive keys", {QStringLiteral("thsi\tthis")}, [](TSyntAutoReplace& a) { a.SetIgnoreCase(false); },
         {}, QStringLiteral("Thsi thsi "), QStringLiteral("Thsi this "), 10},
        {"keep the listed case", {QStringLiteral("ms\tMicrosoft")}, [](TSyntAutoReplace& a) { a.SetMaintainCase(false); },
         {}, QStringLiteral("ms "), QStringLiteral("Microsoft "), 10},
        {"expression activates", {QStringLiteral("thsi\tthis")},
         [](TSyntAutoReplace& a) { a.SetActivateExpression(QStringLiteral("[\\s\\(\\;]")); }, {},
         QStringLiteral("thsi;"), QStringLiteral("this;"), 5},
        {"expression does not activate", {QStringLiteral("thsi\tthis")},
         [](TSyntAutoReplace& a) { a.SetActivateExpression(QStringLiteral(";")); }, {}, QStringLiteral("thsi "),
         QStringLiteral("thsi "), 5},
        {"expression that does not compile", {QStringLiteral("thsi\tthis")},
         [](TSyntAutoReplace& a) { a.SetActivateExpression(QStringLiteral("[ (")); }, {}, QStringLiteral("thsi "),
         QStringLiteral("thsi "), 5},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new editor and add-on, so neither text nor options carry over from the
        // one before.
        Rig rig(c.items);
        // The options are changed after the list was set, so a setter that affects the key index,
        // such as SetIgnoreCase, has to bring the existing index up to date.
        c.options(rig.autoReplace);
        QString before = c.before;
        // The bar's index is read before the bar is removed. Nothing in front of it moves, so the
        // index is also the caret position: "thsi|ab" gives 4 in the text "thsiab". Without a bar
        // indexOf gives -1 and the caret goes to the end.
        const qsizetype bar = before.indexOf(u'|');
        before.remove(u'|');
        rig.editor.SetText(before);
        rig.editor.SetCaretStrPos(bar >= 0 ? int(bar) : int(before.size()));
        rig.Type(c.typed);
        EXPECT_EQ(rig.Text(), c.expected);
        EXPECT_EQ(rig.Caret(), c.caret);
    }
}

TEST(AutoReplaceTyping, PastesAndDeletionsTriggerNothing)
{
    // The pasted text ends with a blank right after a listed word, the same text that would be
    // corrected if it were typed.
    Rig rig({QStringLiteral("thsi\tthis")});
    rig.Paste(QStringLiteral("thsi thsi "));
    EXPECT_EQ(rig.Text(), QStringLiteral("thsi thsi "));

    // Backspace leaves a blank after a listed word: still no correction.
    rig.editor.SetText(QStringLiteral("thsi x"));
    // Position 6 is the end of "thsi x", so Backspace takes the x and leaves the caret behind the
    // blank.
    rig.editor.SetCaretStrPos(6);
    rig.editor.ExecCommand(kBackspace);
    EXPECT_EQ(rig.Text(), QStringLiteral("thsi "));
}

TEST(AutoReplaceTyping, HandlerMayChangeOrRefuseAndTheCaretFollowsTheText)
{
    Rig rig({QStringLiteral("thsi\tthis"), QStringLiteral("gte\tget")});
    QStringList seen;
    // The handler runs before the text is changed and gets Replace and Accept by reference, so it
    // can alter the replacement or refuse it. Pos refers to the text as it stands at that moment:
    // "thsi " has already become "this one ", nine characters, so "gte" is reported at 9 and not
    // at 5.
    rig.autoReplace.OnAutoReplace = [&](TSyntAutoReplace*, int Pos, const QString& Word, QString& Replace, bool& Accept) {
        seen << QStringLiteral("%1:%2>%3").arg(Pos).arg(Word, Replace);
        // Refusing one word and rewriting the other covers both uses in one run. The refused "gte"
        // is still recorded, since the handler is asked before anything is decided.
        if (Word == QStringLiteral("gte"))
            Accept = false;
        else
            Replace = QStringLiteral("this one");
    };
    rig.Type(QStringLiteral("thsi gte x"));
    EXPECT_EQ(rig.Text(), QStringLiteral("this one gte x"));
    // "this one " is 9 characters and "gte x" adds 5. The caret moved along with the longer
    // replacement and with the typing after it.
    EXPECT_EQ(rig.Caret(), 14);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("0:thsi>this"), QStringLiteral("9:gte>get")}));
}

TEST(AutoReplaceTyping, CheckCharWidensWords)
{
    Rig rig({QStringLiteral("f(x)\tf(y)")});
    // IsWord arrives holding the add-on's own verdict. The handler only adds the two brackets to
    // it, so letters stay word characters. Without it the closing bracket would end the word and
    // the key "f(x)" would not be reached.
    rig.autoReplace.OnCheckChar = [](TSyntAutoReplace*, char16_t C, bool& IsWord) {
        if (!IsWord)
            IsWord = C == u'(' || C == u')';
    };
    rig.Type(QStringLiteral("f(x) "));
    EXPECT_EQ(rig.Text(), QStringLiteral("f(y) "));
}

// ---- look-up ---------------------------------------------------------------------------------

TEST(AutoReplaceLookup, MaintainCaseLowersEveryLetterBeforeRaisingTheFirst)
{
    // The listed replacements are all capitals, so a look-up has to lower Ł, Ó and Ź too, not just
    // ASCII letters. "Lodz" and "LODZ" give the same result because a capital at the start raises
    // the first letter alone.
    TSyntAutoReplace a;
    a.SetSeparator(u'\t');
    a.SetItems({QStringLiteral("lodz\tŁÓDŹ"), QStringLiteral("zolw\tŻÓŁW")});
    EXPECT_EQ(a.Lookup(QStringLiteral("lodz")), QStringLiteral("łódź"));
    EXPECT_EQ(a.Lookup(QStringLiteral("Lodz")), QStringLiteral("Łódź"));
    EXPECT_EQ(a.Lookup(QStringLiteral("LODZ")), QStringLiteral("Łódź"));
    EXPECT_EQ(a.Lookup(QStringLiteral("Zolw")), QStringLiteral("Żółw"));
    // With the option off the replacement comes back exactly as listed, whatever the case of the
    // word asked for.
    a.SetMaintainCase(false);
    EXPECT_EQ(a.Lookup(QStringLiteral("lodz")), QStringLiteral("ŁÓDŹ"));
}

TEST(AutoReplaceLookup, IndexKeepsTheFirstLineOfAKeyAndFollowsTheOptions)
{
    // The first three lines share one key while case is ignored, and the first of them wins.
    // Blanks around key and value are trimmed. The last three lines have an empty key and must not
    // add an entry, which the look-up of an empty string checks.
    TSyntAutoReplace a;
    a.SetItems({QStringLiteral("  ad = add  "), QStringLiteral("AD=second"), QStringLiteral("ad=third"),
                QStringLiteral("no separator here"), QStringLiteral("="), QStringLiteral(""), QStringLiteral("\r")});
    // Keeps the replacements as listed; otherwise "AD" would give "Add" and hide which line was
    // found.
    a.SetMaintainCase(false);
    EXPECT_EQ(a.Lookup(QStringLiteral("ad")), QStringLiteral("add"));
    EXPECT_EQ(a.Lookup(QStringLiteral("AD")), QStringLiteral("add"));
    // A line without the separator is a bare key whose replacement is the line itself.
    EXPECT_EQ(a.Lookup(QStringLiteral("no separator here")), QStringLiteral("no separator here"));
    EXPECT_EQ(a.Lookup(QString()), std::nullopt);

    // Case now separates "ad" from "AD", so "AD" finds its own line, "second", and "Ad" finds
    // none. Switching back joins them again, with the first line winning as before.
    a.SetIgnoreCase(false);
    EXPECT_EQ(a.Lookup(QStringLiteral("AD")), QStringLiteral("second"));
    EXPECT_EQ(a.Lookup(QStringLiteral("Ad")), std::nullopt);
    a.SetIgnoreCase(true);
    EXPECT_EQ(a.Lookup(QStringLiteral("Ad")), QStringLiteral("add"));

    // Entries with a separator that occurs in no line are all bare keys.
    a.SetCaseConsistancy(false);
    a.SetItems({QStringLiteral("ad\tadd")});
    EXPECT_EQ(a.Lookup(QStringLiteral("ad")), std::nullopt);
}

TEST(AutoReplaceLookup, ChangingTheSeparatorRewritesTheFirstOneOfEachLineButNotWhileLoading)
{
    // The rewrite touches one separator per line: "c=d=e" becomes "c\td=e", so its value keeps the
    // second '='. "plain" has none and stays a bare key.
    TSyntAutoReplace a;
    a.SetItems({QStringLiteral("a=b"), QStringLiteral("c=d=e"), QStringLiteral("plain")});
    a.SetSeparator(u'\t');
    EXPECT_EQ(a.Items(), (QStringList{QStringLiteral("a\tb"), QStringLiteral("c\td=e"), QStringLiteral("plain")}));
    EXPECT_EQ(a.Lookup(QStringLiteral("c")), QStringLiteral("d=e"));

    // A stored form names the separator its lines already use.
    TSyntAutoReplace stored;
    // The form lists Items before Separator, so the lines arrive while '=' is still in force. The
    // look-up below works only if the index is built again once the tab has been read.
    ReadTextForm(&stored,
                 ParseTextForm("object SyntAutoReplace: TSyntAutoReplace\r\n"
                               "  Items = (\r\n    'x'#9'y')\r\n"
                               "  Separator = #9\r\n"
                               "  CorrCurKey = 16507\r\n  CorrAllKey = 49275\r\nend\r\n"),
                 {});
    EXPECT_EQ(stored.Items(), QStringList{QStringLiteral("x\ty")});
    EXPECT_EQ(stored.Lookup(QStringLiteral("x")), QStringLiteral("y"));
    // The two key entries are accepted when reading but do not appear in what is written, so a
    // form that is loaded and stored again loses them.
    const QByteArray written = WriteTextForm(&stored, &stored);
    EXPECT_FALSE(written.contains("CorrCurKey")) << written.constData();
    EXPECT_FALSE(written.contains("CorrAllKey"));
}

TEST(AutoReplaceLookup, LargeListBuildsAndAnswers)
{
    QStringList items;
    // The counter runs over 50000 keys twice and both lines of a key carry the same value, so the
    // duplicates load the index without making the answers depend on which line wins.
    for (int i = 0; i < 100000; ++i)
        items << QStringLiteral("k%1\tv%1").arg(i % 50000);  // every key twice
    TSyntAutoReplace a;
    a.SetSeparator(u'\t');
    // Otherwise "K0" would come back as "V0", since the word asked for starts with a capital.
    a.SetMaintainCase(false);
    a.SetItems(items);
    EXPECT_EQ(a.Lookup(QStringLiteral("k49999")), QStringLiteral("v49999"));
    EXPECT_EQ(a.Lookup(QStringLiteral("K0")), QStringLiteral("v0"));
    // The remainder of a division by 50000 is at most 49999, so this key is one past the last and
    // must give no value.
    EXPECT_EQ(a.Lookup(QStringLiteral("k50000")), std::nullopt);
}

// ---- the commands ----------------------------------------------------------------------------

TEST(AutoReplaceCommands, CorrectAllReplacesFromTheEndInOneUndoStep)
{
    // "ad" grows by seven characters when replaced. Working from the end keeps the positions still
    // to do valid: the words start at 0, 6, 10 and 16, and front to back the third would have
    // moved from 10 to 17.
    Rig rig({QStringLiteral("thsi\tthis"), QStringLiteral("ad\tadd a lot")});
    rig.editor.SetText(QStringLiteral("thsi (ad) thsi\r\nad"));
    EXPECT_EQ(rig.autoReplace.CorrectAll(), 4);
    EXPECT_EQ(rig.Text(), QStringLiteral("this (add a lot) this\r\nadd a lot"));
    // An update left open would show as a count above zero, so this checks that CorrectAll closes
    // whatever it opened on the editor.
    EXPECT_EQ(rig.editor.UpdateCount(), 0);
    // One Undo brings back all four words, so the replacements have to be grouped as a single
    // step.
    rig.editor.ExecCommand(kUndo);
    EXPECT_EQ(rig.Text(), QStringLiteral("thsi (ad) thsi\r\nad"));

    // Refuses the word at position 0 and accepts the other three. As the work runs from the end,
    // the refused word is the last one asked about.
    rig.autoReplace.OnAutoReplace = [](TSyntAutoReplace*, int Pos, const QString&, QString&, bool& Accept) {
        Accept = Pos != 0;
    };
    EXPECT_EQ(rig.autoReplace.CorrectAll(), 3) << "a refused replacement does not count";
    EXPECT_TRUE(rig.Text().startsWith(QStringLiteral("thsi (add")));
}

TEST(AutoReplaceCommands, EditorCommandsRunThroughTheHook)
{
    Rig rig({QStringLiteral("thsi\tthis")});
    // The two commands are defined by the add-on and not by the editor; an editor with the add-on
    // attached has to report them as enabled.
    EXPECT_TRUE(rig.editor.IsCommandEnabled(TSyntAutoReplace::DefaultCorrCurCmd));
    EXPECT_TRUE(rig.editor.IsCommandEnabled(TSyntAutoReplace::DefaultCorrAllCmd));
    rig.editor.SetText(QStringLiteral("thsi thsi"));
    // The caret stands inside the first word, so the command has to find both ends of the word
    // around it. The second "thsi" stays until the command for the whole text runs.
    rig.editor.SetCaretStrPos(2);
    rig.editor.ExecCommand(TSyntAutoReplace::DefaultCorrCurCmd);
    EXPECT_EQ(rig.Text(), QStringLiteral("this thsi"));
    rig.editor.ExecCommand(TSyntAutoReplace::DefaultCorrAllCmd);
    EXPECT_EQ(rig.Text(), QStringLiteral("this this"));

    // The end of the first "this", which is a replacement and not a key.
    rig.editor.SetCaretStrPos(4);
    EXPECT_FALSE(rig.autoReplace.CorrectCur()) << "nothing listed at the caret";

    // A read-only editor refuses the edit: nothing is reported as done.
    rig.editor.SetText(QStringLiteral("thsi"));
    // Read-only is set after the text is in place. Both commands find a listed word here, so the 0
    // and the false report the refused edit and not an empty search.
    rig.editor.SetReadOnly(true);
    EXPECT_EQ(rig.autoReplace.CorrectAll(), 0);
    EXPECT_FALSE(rig.autoReplace.CorrectCur());
    EXPECT_EQ(rig.Text(), QStringLiteral("thsi"));
}

TEST(AutoReplaceCommands, LargePasteAndLongWordsStayCheap)
{
    Rig rig({QStringLiteral("thsi\tthis")});
    rig.autoReplace.SetSmartReplace(true);
    QString block;
    // Each round adds nine characters with one listed word, so the loop stops at 1000008
    // characters and CorrectAll must count 1000008 / 9 = 111112 replacements.
    while (block.size() < 1000000)
        block += QStringLiteral("thsi abc ");
    rig.Paste(block);
    EXPECT_EQ(rig.Text(), block) << "a paste is no typed blank";
    EXPECT_EQ(rig.autoReplace.CorrectAll(), int(block.size() / 9));

    // One word of a million letters, then a blank: only tails as long as a key are tried.
    rig.editor.SetText(QString(1000000, u'x') + QStringLiteral("thsi"));
    // The caret goes to the very end, behind 1000004 letters without a blank. The key has four
    // letters, so the tail that matches is the last four of them.
    rig.editor.SetCaretStrPos(rig.editor.TextLength());
    rig.Type(QStringLiteral(" "));
    EXPECT_TRUE(rig.Text().endsWith(QStringLiteral("xthis ")));
}

TEST(AutoReplaceCommands, LetsGoOfADestroyedEditor)
{
    // Held by pointer so that the editor can be destroyed while the add-on lives on, the reverse
    // of the order in Rig.
    auto editor = std::make_unique<TSyntMemoCore>();
    TSyntAutoReplace a;
    a.SetItems({QStringLiteral("thsi=this")});
    a.SetSyntMemo(editor.get());
    editor->SetText(QStringLiteral("thsi"));
    // The add-on has to learn of this by itself: afterwards SyntMemo() must be null and not a
    // stale pointer, and both commands must return without touching an editor.
    editor.reset();
    EXPECT_EQ(a.SyntMemo(), nullptr);
    EXPECT_FALSE(a.CorrectCur());
    EXPECT_EQ(a.CorrectAll(), 0);

    // The add-on going first leaves the editor typing on its own.
    TSyntMemoCore other;
    {
        // The inner scope ends the add-on's life while the editor remains. The client count of 0
        // shows that it signed off; if it had stayed listed, typing the blank below would call
        // into a destroyed object.
        TSyntAutoReplace gone;
        gone.SetSyntMemo(&other);
    }
    EXPECT_EQ(other.ClientCount(), 0);
    QChar c(u' ');
    other.ExecCommand(kTypeChar, &c);
    EXPECT_EQ(other.Lines()->GetTextStr(), QStringLiteral(" "));
}

// ---- the list file ---------------------------------------------------------------------------

namespace {

QByteArray ReadBytes(const QString& Name)
{
    QFile f(Name);
    // The substitute text equals none of the expected contents, so a file that cannot be opened
    // shows up as a plain mismatch at the caller.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString& Name, const QByteArray& Bytes)
{
    QFile f(Name);
    // The assertion returns from this helper alone and the calling test goes on. The file is
    // closed when f goes out of scope, so the bytes are on disk before the caller loads them.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

QByteArray Utf16(const QString& S, bool BigEndian)
{
    QByteArray out;
    for (QChar c : S) {
        // The bytes are put together by hand, so the expected file depends neither on the code
        // being tested nor on the machine's byte order. 'ó' is U+00F3: F3 00 in little-endian
        // order, 00 F3 in big-endian.
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out.append(BigEndian ? hi : lo);
        out.append(BigEndian ? lo : hi);
    }
    return out;
}

}  // namespace

TEST(AutoReplaceFile, EachCodingRoundTripsByteForByte)
{
    QTemporaryDir dir;
    // The text ends with a line break because saving writes one after every item; without it the
    // bytes could not match on the way back.
    const QString text = QStringLiteral("wogóle\tw ogóle\r\nżółw\tŻółw\r\n");
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"utf-8", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf-16le", QByteArray("\xFF\xFE") + Utf16(text, false)},
        {"utf-16be", QByteArray("\xFE\xFF") + Utf16(text, true)},
        // Windows-1250: ó F3, ż BF, ł B3, Ż AF.
        {"ansi", QByteArray("wog\xF3le\tw og\xF3le\r\n\xBF\xF3\xB3w\t\xAF\xF3\xB3w\r\n")},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString name = dir.filePath(QString::fromLatin1(f.name));
        WriteBytes(name, f.bytes);
        TSyntAutoReplace a;
        a.SetSeparator(u'\t');
        a.LoadFromFile(name);
        EXPECT_FALSE(a.LoadedLossy());
        EXPECT_EQ(a.Items(), (QStringList{QStringLiteral("wogóle\tw ogóle"), QStringLiteral("żółw\tŻółw")}));
        // The file is removed before saving, so the coding has to come from what the add-on
        // remembered while loading and the bytes compared below can only be newly written ones.
        QFile::remove(name);
        a.SaveToFile(name);
        EXPECT_EQ(ReadBytes(name), f.bytes);
    }
}

TEST(AutoReplaceFile, LineBreaksOfAnyKindAndCharactersTheCodePageLacks)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Data.ari"));
    // CR alone, LF alone and CR LF each end one line. The empty line between "e=f" and "g" stays
    // as an empty item, giving five items in all.
    WriteBytes(name, "a=b\rc=d\ne=f\r\n\r\ng");
    TSyntAutoReplace a;
    a.LoadFromFile(name);
    EXPECT_EQ(a.Items(), (QStringList{QStringLiteral("a=b"), QStringLiteral("c=d"), QStringLiteral("e=f"), QString(),
                                      QStringLiteral("g")}));
    // Saving turns every break into CR LF and adds one after the last item, which had none in the
    // file.
    a.SaveToFile(name);
    EXPECT_EQ(ReadBytes(name), QByteArray("a=b\r\nc=d\r\ne=f\r\n\r\ng\r\n")) << "still the code page";

    // The ANSI file gains a character code page 1250 has no byte for: UTF-8 keeps it.
    a.SetItems(QStringList(a.Items()) << QStringLiteral("smile=😀"));
    a.SaveToFile(name);
    // The literal is split after the mark because a hex escape takes every hex digit that follows:
    // "\xBF" directly before "a=b" would swallow the a.
    EXPECT_EQ(ReadBytes(name), QByteArray("\xEF\xBB\xBF" "a=b\r\nc=d\r\ne=f\r\n\r\ng\r\nsmile=\xF0\x9F\x98\x80\r\n"));

    // Never read from a file: UTF-8 with its mark.
    TSyntAutoReplace fresh;
    fresh.SetItems({QStringLiteral("ad=add")});
    const QString other = dir.filePath(QStringLiteral("new.ari"));
    fresh.SaveToFile(other);
    EXPECT_EQ(ReadBytes(other), QByteArray("\xEF\xBB\xBF" "ad=add\r\n"));
}

TEST(AutoReplaceFile, FailuresLeaveTheListAndTheFile)
{
    QTemporaryDir dir;
    TSyntAutoReplace a;
    a.SetItems({QStringLiteral("ad=add")});
    // Loading has to fail before the list is touched, so the old item is still there after both
    // attempts.
    EXPECT_THROW(a.LoadFromFile(dir.filePath(QStringLiteral("missing.ari"))), Exception);
    EXPECT_THROW(a.LoadFromFile(dir.path()), Exception) << "a folder";
    EXPECT_EQ(a.Items(), QStringList{QStringLiteral("ad=add")});

    // A file that cannot be written is reported; what was there stays.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    // A folder with something in it stands where the file should go, so the save can neither open
    // it for writing nor simply put a file in its place.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/x")));
    EXPECT_THROW(a.SaveToFile(blocked), Exception);
    EXPECT_TRUE(QFileInfo(blocked).isDir());

    // Bytes that are no UTF-8 are read, and the caller is told not to write over them.
    const QString bad = dir.filePath(QStringLiteral("bad.ari"));
    // The mark promises UTF-8, but FF and FE cannot occur in it. The load goes through without an
    // exception, replaces the list and sets the lossy flag; the intact line is usable.
    WriteBytes(bad, "\xEF\xBB\xBF" "ok=fine\r\nbad=\xFF\xFE\r\n");
    a.LoadFromFile(bad);
    EXPECT_TRUE(a.LoadedLossy());
    EXPECT_EQ(a.Lookup(QStringLiteral("ok")), QStringLiteral("fine"));
}
