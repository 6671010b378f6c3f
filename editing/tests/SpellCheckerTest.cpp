// Word lists, the dictionary and the spell checker: the word-list format and the import,
// look-ups whatever order a file came in, the INI section, and the checker's scan on a
// headless editor core.

#include "editing/highlight/ecDictionary.h"
#include "editing/highlight/ecSpellChecker.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/testing/ScriptedPrompt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Builds a word-list file in memory: the UTF-8 byte order mark, the header line, then the words
// joined by CR LF with no break after the last one. The mark is added after the conversion to
// bytes, since it is given as raw bytes.
QByteArray Utf8List(const QStringList& words, const QString& header = u"ESWL;\"T\";\"pl\""_qs)
{
    return (header + u"\r\n"_qs + words.join(u"\r\n"_qs)).toUtf8().prepend("\xEF\xBB\xBF");
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failure ends only
// this helper; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Loads bytes into a fresh list of `dict`.
TecDictionaryWords* LoadBytes(TecDictionary& dict, const QByteArray& bytes)
{
    // Created with no file name, so the words can only come from the bytes loaded below.
    TecDictionaryWords* list = dict.Add(u"List"_qs, QString());
    QBuffer buffer;
    // QBuffer ignores setData while it is open, so the data goes in before open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The buffer dies when this function returns, so the load has to read everything before it
    // comes back.
    list->LoadFromDevice(buffer, u"list.dic"_qs);
    return list;
}

// The checker's scanning step, reachable from tests.
class Checker : public TecSpellChecker {
public:
    using TecSpellChecker::CheckRange;
};

// The members' order matters: the checker is destroyed first, while the editor and dictionary it
// points to still exist.
struct Spell {
    TSyntMemoCore editor;
    TecDictionary dict;
    Checker checker;

    explicit Spell(const QString& text)
    {
        editor.SetText(text);
        checker.SetEditor(&editor);
        checker.SetDictionary(&dict);
    }
    // Cuts the marked pieces out of the editor's text, in the order the ranges are held. StartPos
    // is a 0-based offset.
    QStringList Marked() const
    {
        QStringList out;
        const QString& text = editor.Lines()->GetTextStr();
        for (int i = 0; i < checker.Ranges().Count(); ++i)
            out << text.mid(checker.Ranges()[i]->StartPos(), checker.Ranges()[i]->Size());
        return out;
    }
};

}  // namespace

TEST(Dictionary, ImportTakesWordRunsOnceWithoutLeadingDigits)
{
    struct Case {
        QString text;
        QStringList words;
    };
    // An apostrophe, an underscore and a digit after the first character belong to a word. A run
    // that starts with a digit is dropped whole, so "2nd" does not leave "nd". Repeats are found
    // ignoring case and the first spelling stays, and the result is sorted: "łódź" comes before
    // "Żółw" though it stands last in the text.
    const Case cases[] = {
        {u"Don't stop 2nd 42 don't"_qs, {u"Don't"_qs, u"stop"_qs}},
        {u"alpha\r\nbeta"_qs, {u"alpha"_qs, u"beta"_qs}},  // the last word at the very end
        {u"under_score, x9"_qs, {u"under_score"_qs, u"x9"_qs}},
        {u"Żółw żółw ŻÓŁW łódź"_qs, {u"łódź"_qs, u"Żółw"_qs}},
        {u" ,.;"_qs, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportWordsFromText(c.text), c.words) << c.text.toStdString();
}

TEST(Dictionary, ReadsTheFormatWithAnyLineBreaksAndOddHeaders)
{
    struct Case {
        QString text;
        bool inFormat;
        QString title;
        QString language;
        QStringList words;
    };
    // CR LF, LF and CR may be mixed, and an empty line between words is kept as an empty word. A
    // doubled quote inside a quoted item stands for one. In the unbalanced header the quote never
    // closes, so the semicolon and "pl" become part of the title and the language stays empty. The
    // signature must be in capitals and followed by more than its four letters.
    const Case cases[] = {
        {u"ESWL;\"Polski\";\"pl\"\r\na\nb\rc\r\n\r\nd"_qs, true, u"Polski"_qs, u"pl"_qs,
         {u"a"_qs, u"b"_qs, u"c"_qs, u""_qs, u"d"_qs}},
        {u"ESWL;\"Say \"\"hi\"\"\";\"en\"\n"_qs, true, u"Say \"hi\""_qs, u"en"_qs, {}},
        {u"ESWL;\"Only header\";\"pl\""_qs, true, u"Only header"_qs, u"pl"_qs, {}},
        {u"ESWL;\"unbalanced;pl\r\nword"_qs, true, u"unbalanced;pl"_qs, QString(), {u"word"_qs}},
        {u"ESWL"_qs, false, {}, {}, {}},
        {u"eswl;\"x\";\"y\"\r\nword"_qs, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const TWordListText t = ParseWordListText(c.text);
        EXPECT_EQ(t.InFormat, c.inFormat) << c.text.toStdString();
        EXPECT_EQ(t.Title, c.title) << c.text.toStdString();
        EXPECT_EQ(t.Language, c.language) << c.text.toStdString();
        EXPECT_EQ(t.Words, c.words) << c.text.toStdString();
    }
}

TEST(Dictionary, SavedListsReadBackInEveryCoding)
{
    TecDictionary dict;
    // The words, title and language hold Polish letters, quotes and a semicolon, so a coding that
    // loses letters or a header that doesn't quote its items fails the comparison.
    for (TTextCoding coding : {tcUTF8, tcUnicode, tcSwapUnicode, tcAnsi}) {
        TecDictionaryWords* list = LoadBytes(dict, Utf8List({u"ćma"_qs, u"Źdźbło"_qs, u"żaba"_qs}));
        list->SetTitle(u"Mój \"słownik\""_qs);
        list->SetLanguage(u"pl;PL"_qs);
        list->SetCoding(coding);
        // No coding is passed on loading: it has to be recognised from the saved bytes alone.
        TecDictionaryWords* back = LoadBytes(dict, list->SaveToBytes());
        EXPECT_EQ(back->Words(), list->Words()) << int(coding);
        EXPECT_EQ(back->Title(), list->Title());
        EXPECT_EQ(back->Language(), list->Language());
        EXPECT_EQ(back->Coding(), coding);
        // The words were saved in sorted order, so the reloaded list must find its source already
        // sorted.
        EXPECT_TRUE(back->SortedSource());
        EXPECT_TRUE(back->Active());
    }
}

TEST(Dictionary, UnsortedFilesAreSortedSoNoWordIsMissed)
{
    // In code-unit order, as another tool may have written it; halving over it under the
    // collation would miss words.
    const QStringList unsorted{u"Zebra"_qs, u"apple"_qs, u"lody"_qs, u"Łódź"_qs, u"ąb"_qs, u"żuk"_qs, u"ćma"_qs};
    TecDictionary dict;
    TecDictionaryWords* list = LoadBytes(dict, Utf8List(unsorted));
    // Each word is looked up as written and in capitals, since look-ups ignore case. The index
    // from Find must lead back to the original spelling, so sorting may move words but not alter
    // them.
    for (const QString& w : unsorted) {
        EXPECT_TRUE(dict.CheckWord(w)) << w.toStdString();
        EXPECT_TRUE(dict.CheckWord(w.toUpper())) << w.toStdString();
        int index = -1;
        EXPECT_TRUE(list->Find(w, index)) << w.toStdString();
        EXPECT_EQ(list->Words().at(index), w);
    }
    // Strictly smaller, not just ordered: this also shows that no two neighbours compare as equal,
    // which a search by halving depends on.
    for (int i = 1; i < list->Count(); ++i)
        EXPECT_LT(CompareDictionaryWords(list->Words().at(i - 1), list->Words().at(i)), 0);
    // Letter case is ignored but accents are not: "Łódź" in the list does not make "lodz" right.
    EXPECT_FALSE(dict.CheckWord(u"lodz"_qs));

    // Added words go to their sorted place once.
    EXPECT_TRUE(list->AddWord(u"Kot"_qs));
    // Refused because "Kot" is already there and differs only in case.
    EXPECT_FALSE(list->AddWord(u"KOT"_qs));
    EXPECT_TRUE(list->Modified());
    for (int i = 1; i < list->Count(); ++i)
        EXPECT_LT(CompareDictionaryWords(list->Words().at(i - 1), list->Words().at(i)), 0);
    list->SetActive(false);
    EXPECT_FALSE(list->AddWord(u"pies"_qs));  // only active lists take words
}

TEST(Dictionary, BadFilesLeaveTheListEmpty)
{
    TecDictionary dict;
    // Takes the place of the message windows: it records each question and answers from the
    // prepared list, so no load waits for a user.
    ScriptedPrompt prompt;
    // Unreadable: empty, inactive, nothing asked.
    TecDictionaryWords* missing = dict.Add(u"x"_qs, u"/no/such/list.dic"_qs);
    EXPECT_FALSE(missing->Active());
    EXPECT_EQ(missing->Count(), 0);
    EXPECT_TRUE(prompt.questions.empty());

    // Not the format: the import is offered; declined, nothing changes.
    prompt.answers = {mrNo};
    TecDictionaryWords* declined = LoadBytes(dict, "plain words here");
    EXPECT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0].type, mtConfirmation);
    EXPECT_EQ(declined->Count(), 0);
    EXPECT_FALSE(declined->Active());
    prompt.answers = {mrYes};
    TecDictionaryWords* imported = LoadBytes(dict, "plain words here words");
    // The repeated "words" is taken once and the result is sorted, so the list no longer follows
    // the order of the text; SortedSource is false for that reason.
    EXPECT_EQ(imported->Words(), (QStringList{u"here"_qs, u"plain"_qs, u"words"_qs}));
    EXPECT_FALSE(imported->SortedSource());
    EXPECT_TRUE(imported->Active());

    // A 1 MB line is one word.
    TecDictionaryWords* longLine = LoadBytes(dict, Utf8List({QString(1 << 20, u'x')}));
    EXPECT_EQ(longLine->Count(), 1);
    EXPECT_EQ(longLine->Words().at(0).size(), 1 << 20);
}

TEST(Dictionary, SpecialListsOnlyCountWhenTheyHoldWords)
{
    TecDictionary dict;
    // A new dictionary already holds its two special lists, so ordinary lists start at index 2.
    ASSERT_EQ(dict.Count(), 2);
    EXPECT_EQ(dict.SkippedDictionary()->Title(), u"Skipped words"_qs);
    EXPECT_EQ(dict.UserDictionary()->Title(), u"User's dictionary"_qs);
    // Both special lists are empty, so there is nothing to check against and every word counts as
    // right.
    EXPECT_TRUE(dict.CheckWord(u"anything"_qs));
    // From here on the user's list holds a word and therefore counts: "Kot" is right and "pies"
    // turns wrong until the skipped list takes it.
    EXPECT_TRUE(dict.UserDictionary()->AddWord(u"kot"_qs));
    EXPECT_TRUE(dict.CheckWord(u"Kot"_qs));
    EXPECT_FALSE(dict.CheckWord(u"pies"_qs));
    EXPECT_TRUE(dict.SkippedDictionary()->AddWord(u"pies"_qs));
    EXPECT_TRUE(dict.CheckWord(u"pies"_qs));

    // The special lists can't be deleted, and a null list is answered with false.
    EXPECT_FALSE(dict.CanDelete(dict.UserDictionary()));
    EXPECT_FALSE(dict.CanDelete(nullptr));
    TecDictionaryWords* other = LoadBytes(dict, Utf8List({u"zebra"_qs}));
    EXPECT_TRUE(dict.CanDelete(other));
    // An active ordinary list, even an empty one, makes absent words wrong.
    delete other;
    // Deleting the list object directly must also take it out of its dictionary, or the dictionary
    // would keep a dangling pointer.
    EXPECT_EQ(dict.Count(), 2);
}

TEST(Dictionary, NearestWordsByEditDistance)
{
    TecDictionary dict;
    LoadBytes(dict, Utf8List({u"kot"_qs, u"kat"_qs, u"kota"_qs, u"Kot"_qs, u"pies"_qs, u"ko"_qs}));
    dict.UserDictionary()->AddWord(u"kit"_qs);
    // The list starts with an entry to show that results are appended; the returned 6 counts only
    // the words added by the call.
    QStringList near{u"keep"_qs};
    EXPECT_EQ(dict.GetNearestWords(u"kot"_qs, near, 1), 6);
    // Lists in order (the user's dictionary first); case counts as an edit.
    EXPECT_EQ(near, (QStringList{u"keep"_qs, u"kit"_qs, u"kat"_qs, u"ko"_qs, u"kot"_qs, u"Kot"_qs, u"kota"_qs}));
    near.clear();
    // With limit 0 only the exact spelling is near enough. "Kot" is already one edit away.
    EXPECT_EQ(dict.GetNearestWords(u"kot"_qs, near, 0), 1);
    struct Case {
        QString a, b;
        int limit, distance;
    };
    // "kitten" to "sitting" takes three edits: k to s, e to i, and an added g. With limit 2 the
    // result is again 3, which tells a caller only that the limit was exceeded. From an empty word
    // the distance is the other word's length.
    for (const Case& c : {Case{u"kitten"_qs, u"sitting"_qs, 5, 3}, Case{u"kitten"_qs, u"sitting"_qs, 2, 3},
                          Case{u""_qs, u"abc"_qs, 9, 3}, Case{u"Kot"_qs, u"kot"_qs, 3, 1}})
        EXPECT_EQ(WordEditDistance(c.a, c.b, c.limit), c.distance) << c.a.toStdString() << c.limit;
}

TEST(Dictionary, ConfigurationRoundTripsAndSkipsMalformedValues)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(u"a.dic"_qs);
    const QString b = dir.filePath(u"b.dic"_qs);
    WriteFile(a, Utf8List({u"alfa"_qs}, u"ESWL;\"A\";\"pl\""_qs));
    WriteFile(b, Utf8List({u"beta"_qs}, u"ESWL;\"B\";\"en\""_qs));
    // Remembered to show at the end that loading by path did not change the process's current
    // folder.
    const QString cwd = QDir::currentPath();

    TMemIniFile ini;
    {
        // Lives only in this block, so the dictionary loaded later has nothing but the INI section
        // and the files to work from.
        TecDictionary dict;
        dict.Add(u"A"_qs, a);
        TecDictionaryWords* second = dict.Add(u"B"_qs, b);
        second->SetActive(false);
        // The title is changed in memory and b.dic is not saved. After loading, "Bee" can
        // therefore only come from the configuration, which has to win over the title in the
        // file's header.
        second->SetTitle(u"Bee \"quoted\""_qs);
        dict.SaveCfg(ini);
    }
    // Only the two ordinary lists are counted; the special ones are not written.
    EXPECT_EQ(ini.ReadInteger(u"Dectionaries"_qs, u"Count"_qs, -1), 2);
    // Keys are numbered from 1. A value has four items: the active flag, then file name, title and
    // language in quotes.
    EXPECT_EQ(ini.ReadString(u"Dectionaries"_qs, u"Dectionary1"_qs, {}), u"1;\""_qs + a + u"\";\"A\";\"pl\""_qs);
    // Malformed values (3 and 5 items) and keys beyond Count are skipped.
    ini.WriteInteger(u"Dectionaries"_qs, u"Count"_qs, 4);
    ini.WriteString(u"Dectionaries"_qs, u"Dectionary3"_qs, u"1;\"x\";\"y\""_qs);
    ini.WriteString(u"Dectionaries"_qs, u"Dectionary4"_qs, u"1;\"x\";\"y\";\"z\";\"w\""_qs);
    ini.WriteString(u"Dectionaries"_qs, u"Dectionary9"_qs, u"0;\"x\";\"y\";\"z\""_qs);

    TecDictionary dict;
    dict.LoadCfg(ini);
    // The two special lists plus the two well-formed entries. An assertion, as the lines below
    // index up to 3.
    ASSERT_EQ(dict.Count(), 4);
    EXPECT_EQ(dict.GetItems(2)->Title(), u"A"_qs);
    EXPECT_EQ(dict.GetItems(2)->FileName(), a);
    EXPECT_TRUE(dict.GetItems(2)->Active());
    EXPECT_EQ(dict.GetItems(2)->Words(), QStringList{u"alfa"_qs});
    EXPECT_EQ(dict.GetItems(3)->Title(), u"Bee \"quoted\""_qs);
    EXPECT_EQ(dict.GetItems(3)->Language(), u"en"_qs);
    EXPECT_FALSE(dict.GetItems(3)->Active());
    EXPECT_EQ(dict.GetItems(3)->FileName(), b);
    EXPECT_TRUE(dict.SkippedDictionary()->Active());
    // Loading never moves the process's current folder.
    EXPECT_EQ(QDir::currentPath(), cwd);
}

TEST(Dictionary, RelativeNamesPreferTheUsersCopy)
{
    // The folders are shared by the whole process, so they are kept here and put back at the end
    // of the test; an early return in between would leave later tests with deleted temporary
    // folders.
    const AppFolders saved = Folders();
    QTemporaryDir program, user;
    AppFolders f = saved;
    // QTemporaryDir gives its path without a closing slash, so one is added.
    f.programFolder = program.path() + u'/';
    f.dataFolder = user.path() + u'/';
    SetFolders(f);
    QDir(program.path()).mkpath(u"data"_qs);
    QDir(user.path()).mkpath(u"data"_qs);
    WriteFile(program.filePath(u"data/pl.dic"_qs), Utf8List({u"shipped"_qs}));
    WriteFile(program.filePath(u"data/en.dic"_qs), Utf8List({u"english"_qs}));
    WriteFile(user.filePath(u"data/pl.dic"_qs), Utf8List({u"mine"_qs}));

    TecDictionary dict;
    // Both folders hold data/pl.dic, and the user's copy is the one loaded.
    EXPECT_EQ(dict.Add(u"pl"_qs, u"data/pl.dic"_qs)->Words(), QStringList{u"mine"_qs});
    // Only the program folder holds this one, so the search falls back to it. The file name stays
    // relative as given, so the entry doesn't depend on where the program is installed.
    TecDictionaryWords* en = dict.Add(u"en"_qs, u"data/en.dic"_qs);
    EXPECT_EQ(en->Words(), QStringList{u"english"_qs});
    EXPECT_EQ(en->FileName(), u"data/en.dic"_qs);
    // Saved by the user: kept relative to the user data folder.
    en->Save(user.filePath(u"data/en2.dic"_qs));
    EXPECT_EQ(en->FileName(), u"data/en2.dic"_qs);
    SetFolders(saved);
}

TEST(SpellChecker, MarksWrongWordsAndNeverDigitWords)
{
    Spell s(u"kot pies 2nd 42 kot_pies xyz"_qs);
    s.dict.UserDictionary()->AddWord(u"kot"_qs);
    s.dict.UserDictionary()->AddWord(u"pies"_qs);
    // Runs the scan directly, so the test needs no event loop and no waiting.
    s.checker.TimerTick();
    // "_" separates the checker's words; words starting with a digit are never marked.
    EXPECT_EQ(s.Marked(), QStringList{u"xyz"_qs});
    TStyleEntries entries;
    // 25 is the offset of "xyz", the one marked word. The style is a red wavy line at the bottom
    // border.
    s.checker.GetStyleList(25, entries);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries.Items(0)->Style()->BorderTypeBottom(), blWavyLine);
    EXPECT_EQ(entries.Items(0)->Style()->BorderColorBottom(), clRed);
    EXPECT_EQ(entries.Items(0)->Style()->FormatType(), ftBackGround);
}

TEST(SpellChecker, StepsSkipAPartWordAndFinishAWordTheyStart)
{
    Spell s(u"abc defgh ij"_qs);
    // An unrelated word, needed because an empty dictionary would accept everything and nothing
    // could be marked.
    s.dict.UserDictionary()->AddWord(u"zzz"_qs);
    // Automatic runs are off and earlier marks cleared, so that only the CheckRange calls below
    // can mark a word.
    s.checker.SetAutoRun(false);
    s.checker.Clear();
    // 1-based 6..8 starts inside "defgh": that word belongs to the step that saw its start.
    EXPECT_EQ(s.checker.CheckRange(s.editor.Text(), 6, 8), 10);
    EXPECT_TRUE(s.Marked().isEmpty());
    // 1-based 4..6 reaches the start of "defgh": examined whole, scanning goes on behind it.
    EXPECT_EQ(s.checker.CheckRange(s.editor.Text(), 4, 6), 10);
    EXPECT_EQ(s.Marked(), QStringList{u"defgh"_qs});
    // The text has 12 characters. A range wholly behind it marks nothing and gives back its own
    // end.
    EXPECT_EQ(s.checker.CheckRange(s.editor.Text(), 20, 30), 30);  // beyond the text
}

TEST(SpellChecker, EventsDecideWithoutADictionary)
{
    Spell s(u"ala ma kota"_qs);
    s.checker.SetDictionary(nullptr);
    s.checker.TimerTick();
    EXPECT_TRUE(s.Marked().isEmpty());  // no dictionary, no event: all correct
    EXPECT_FALSE(s.checker.CanCheck());
    QStringList asked;
    // Without a dictionary the handler receives each word as wrong and has to set valid for the
    // right ones. Here it leaves only "ma" wrong.
    s.checker.OnCheckWord = [&](TecSpellChecker*, const QString& w, int pos, bool& valid) {
        EXPECT_FALSE(valid);
        asked << w + u'@' + QString::number(pos);
        valid = w != u"ma";
    };
    EXPECT_TRUE(s.checker.CanCheck());
    // The earlier tick has already gone over the text; clearing makes the next scan start again
    // from the first word.
    s.checker.Clear();
    s.checker.Analyze(false);
    // Each word is asked about once, in text order. These positions count from 0, unlike those of
    // CheckRange.
    EXPECT_EQ(asked, (QStringList{u"ala@0"_qs, u"ma@4"_qs, u"kota@7"_qs}));
    EXPECT_EQ(s.Marked(), QStringList{u"ma"_qs});
}

TEST(SpellChecker, AddingAWordRemovesExactlyItsMarks)
{
    Spell s(u"Kot kot psy kot"_qs);
    // A list that holds only "psy" makes all three spellings of the other word wrong.
    LoadBytes(s.dict, Utf8List({u"psy"_qs}));
    s.checker.Clear();
    s.checker.Analyze(false);
    EXPECT_EQ(s.Marked(), (QStringList{u"Kot"_qs, u"kot"_qs, u"kot"_qs}));
    EXPECT_TRUE(s.checker.AddToDictionary(u"kot"_qs));
    // Marks are removed by comparing the exact text, while look-ups ignore case. "Kot" therefore
    // stays marked although the dictionary would now accept it.
    EXPECT_EQ(s.Marked(), QStringList{u"Kot"_qs});  // exact text only
    EXPECT_TRUE(s.dict.UserDictionary()->Contains(u"kot"_qs));
    EXPECT_FALSE(s.checker.AddToDictionary(u"kot"_qs));  // already there
    // Accepted although the user's list already holds "kot": a repeat is refused within one list,
    // not across lists.
    EXPECT_TRUE(s.checker.AddToDictionary(u"Kot"_qs, TecSpellChecker::slSkippedWords));
    EXPECT_TRUE(s.dict.SkippedDictionary()->Contains(u"Kot"_qs));
    EXPECT_TRUE(s.Marked().isEmpty());
    s.checker.SetDictionary(nullptr);
    // With no dictionary there is no list to add to, so the answer is false.
    EXPECT_FALSE(s.checker.AddToDictionary(u"inny"_qs));
}

TEST(SpellChecker, ListChangesClearMarksAndScanAgain)
{
    Spell s(u"alfa beta"_qs);
    TecDictionaryWords* list = LoadBytes(s.dict, Utf8List({u"alfa"_qs}));
    s.checker.TimerTick();
    EXPECT_EQ(s.Marked(), QStringList{u"beta"_qs});
    EXPECT_TRUE(s.checker.CanCheck());
    // Stopped by hand, so that the running timer found below can only have been started by the
    // change of the list.
    s.checker.Timer()->stop();
    // Switching a list off must reach the checker: old marks go at once and a new scan is
    // scheduled.
    list->SetActive(false);
    EXPECT_TRUE(s.Marked().isEmpty());
    EXPECT_TRUE(s.checker.Timer()->isActive());
    s.checker.TimerTick();
    EXPECT_TRUE(s.Marked().isEmpty());  // only the empty special lists are left
}

TEST(SpellChecker, OutlivesItsDictionaryAndTheOtherWayRound)
{
    // Both objects are on the heap so that the test can choose which one dies first.
    auto* dict = new TecDictionary;
    auto* checker = new TecSpellChecker;
    checker->SetDictionary(dict);
    delete dict;
    // The dictionary must clear the checker's pointer as it goes, or the checker would use freed
    // memory.
    EXPECT_EQ(checker->Dictionary(), nullptr);
    dict = new TecDictionary;
    checker->SetDictionary(dict);
    delete checker;
    // The checker has to sign off when it is destroyed; otherwise this call would reach a deleted
    // object.
    dict->NotifyCheckers();  // no checker left to tell
    delete dict;
}
