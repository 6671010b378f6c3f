/*
 * Exercises a lexer library through its public calls: picking a lexer for a file name, filling a
 * menu, tracking changes, loading and saving the text form, and loading just the lexers one file
 * needs. The tests build a small library under an owning window and compare its state, its dumped
 * menu or its saved bytes with expected values. Fakes for dialogs, messages and prompts are local
 * objects, created before the call they observe and read after it. File tests take their input
 * from the fixture folder, from inline text or from a temporary directory, and failure cases check
 * that the earlier lexers, flags and files survive.
 */
#include "LexerTestSupport.h"

#include "engine/testing/FakeEditingServices.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/ScriptedPrompt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// LEXER_DATA_DIR has to be a string literal macro, because the slash is joined to it by literal
// concatenation at compile time.
QString Fixture(const char* name) { return QStringLiteral(LEXER_DATA_DIR "/") + QString::fromLatin1(name); }

// A file that cannot be opened gives an empty array, the same as an empty file. A test that
// compares against a fixture should therefore check that the content is not empty first.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Opening write-only truncates, so one path can be rewritten for case after case. The function
// returns void because ASSERT_TRUE needs that, and a failed assertion leaves this helper but not
// the test that called it.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Saves into memory, so that a component's text form can be compared byte for byte without
// touching the disk.
QByteArray Saved(TLoadableComponent& c)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    c.SaveToStream(buffer);
    return buffer.data();
}

// A library under a main-window-like owner with lexers of the given names and extensions.
struct Library {
    TComponent window;
    // The window is passed as owner, so nothing here deletes the library. The window must stay
    // declared above this member, because the initializer takes its address.
    TSyntaxManager* lib = new TSyntaxManager(&window);

    // The name becomes part of the saved header, "object SyntaxManager: TSyntaxManager", which the
    // round-trip and empty-library tests compare literally.
    Library() { lib->SetName(QStringLiteral("SyntaxManager")); }
    // The extensions are one string separated by blanks. A lexer added as internal stays out of
    // the file filter and the menu, and is not chosen by extension.
    TSyntAnalyzer* Add(const QString& name, const QString& exts = {}, bool internal = false)
    {
        TSyntAnalyzer* l = lib->AddAnalyzer();
        l->SetLexerName(name);
        l->SetExtentions(exts);
        l->SetInternal(internal);
        return l;
    }
};

// The captions of a menu tree, one line per entry, indented by depth; checked entries
// end with "*".
void Dump(const TMenuItem* item, QStringList& out, int depth = 0)
{
    for (int i = 0; i < item->Count(); ++i) {
        const TMenuItem* e = item->Items(i);
        // Two blanks stand for each level, so an entry with an empty caption one level down shows
        // up as a line of just two blanks.
        out << QString(depth * 2, u' ') + e->Caption() + (e->Checked() ? QStringLiteral("*") : QString());
        Dump(e, out, depth + 1);
    }
}

// Starts below the given root, whose own caption is not part of the result.
QStringList Dump(const TMenuItem* item)
{
    QStringList out;
    Dump(item, out);
    return out;
}

}  // namespace

// ---- choosing lexers ----

TEST(Library, AnalyzerForFileByExtensionAndFilterIndex)
{
    Library l;
    // Filter indexes count the offered lexers from 1: HTML is 1, PHP is 2 and "PHP 2" is 3. The
    // internal lexer and the one without extensions get no number, so the index asked for a lexer
    // that is not offered is 4, one past the last.
    TSyntAnalyzer* hidden = l.Add(QStringLiteral("Hidden"), QStringLiteral("php htm"), true);
    TSyntAnalyzer* html = l.Add(QStringLiteral("Web::HTML"), QStringLiteral("htm html"));
    TSyntAnalyzer* php1 = l.Add(QStringLiteral("PHP"), QStringLiteral("php php3"));
    TSyntAnalyzer* php2 = l.Add(QStringLiteral("PHP 2"), QStringLiteral("php"));
    l.Add(QStringLiteral("No files"));
    // The extension is compared without letter case. The internal lexer also takes htm and comes
    // first in the library, yet it is passed over.
    EXPECT_EQ(l.lib->AnalyzerForFile(QStringLiteral("/tmp/page.HTM")), html);
    EXPECT_EQ(l.lib->AnalyzerForFile(QStringLiteral("Makefile")), nullptr);
    // Two lexers take php. Index 0 gives the first of them, while the indexes below steer the
    // choice between the two.
    EXPECT_EQ(l.lib->AnalyzerForFile(QStringLiteral("a.php"), 0), php1);
    EXPECT_EQ(l.lib->AnalyzerForFile(QStringLiteral("a.php"), 4), php2);  // beyond the offered ones
    EXPECT_EQ(l.lib->AnalyzerForFile(QStringLiteral("a.php"), 3), php2);
    EXPECT_EQ(l.lib->AnalyzerForFile(QStringLiteral("a.txt"), 1), html);  // whatever the extension
    EXPECT_EQ(l.lib->AnalyzerForFile(QStringLiteral("a.php"), 2), php1);
    EXPECT_NE(l.lib->AnalyzerForFile(QStringLiteral("x.htm")), hidden);
    EXPECT_EQ(l.lib->GetFilterIndex(php2), 3);
    EXPECT_EQ(l.lib->GetFilterIndex(hidden), 4);
    EXPECT_EQ(l.lib->GetFilterIndex(nullptr), 4);
    // The search takes the full name with its group prefix and ignores letter case.
    EXPECT_EQ(l.lib->FindAnalyzer(QStringLiteral("web::html")), html);
}

TEST(Library, FilesFilterListsOfferedLexersByTheirLastName)
{
    Library empty;
    EXPECT_EQ(empty.lib->GetFilesFilter(), QStringLiteral("All files (*.*)|*.*"));
    Library l;
    l.Add(QStringLiteral("Web::HTML"), QStringLiteral("htm html"));
    l.Add(QStringLiteral("Hidden"), QStringLiteral("hid"), true);
    l.Add(QStringLiteral("A::B::C"), QStringLiteral(" c  "));
    l.Add(QStringLiteral("Blank"), QStringLiteral("   "));
    // The caption is the part after the last "::", so "A::B::C" with the extensions " c  " becomes
    // "C (*.c)|*.c". "Blank" is left out because its extension text holds nothing but blanks.
    EXPECT_EQ(l.lib->GetFilesFilter(),
              QStringLiteral("All files (*.*)|*.*|HTML (*.htm;*.html)|*.htm;*.html|C (*.c)|*.c"));
}

// ---- the lexers menu ----

TEST(LibraryMenu, GroupsNestByNameAndRebuildsKeepTheProgramsEntries)
{
    Library l;
    TMenuItem menu;
    // Added before the library gets the menu, so it must stay first, with a separator between it
    // and the library's entries.
    menu.AddNew(QStringLiteral("Own entry"));
    l.Add(QStringLiteral("A::B::C"));
    // Group names are matched without letter case: this lexer lands in the existing group "A",
    // which keeps its first spelling.
    l.Add(QStringLiteral("a::D"));
    l.Add(QStringLiteral("Hidden"), QStringLiteral("h"), true);
    // Stray separators must not break the nesting. The leading "::" stays in the group's caption,
    // and the trailing one yields a child with an empty caption.
    l.Add(QStringLiteral("::Odd::"));
    l.lib->SetLexersMenu(&menu);
    const QStringList expected = {QStringLiteral("Own entry"), QStringLiteral("-"), QStringLiteral("Plain Text*"),
                                  QStringLiteral("-"),         QStringLiteral("A"), QStringLiteral("  B"),
                                  QStringLiteral("    C"),     QStringLiteral("  D"), QStringLiteral("::Odd"),
                                  QStringLiteral("  ")};
    EXPECT_EQ(Dump(&menu), expected);
    // Rebuilding twice shows that the library's old entries are replaced and not added again, and
    // that the program's entry is left alone.
    l.lib->RebuildMenu();
    l.lib->RebuildMenu();
    EXPECT_EQ(Dump(&menu), expected);

    // An empty caption removes the plain text entry together with the separator that followed it,
    // so the group "A" moves up to the third place.
    l.lib->SetMenuPlainText(QString());
    EXPECT_EQ(Dump(&menu).mid(0, 3), (QStringList{QStringLiteral("Own entry"), QStringLiteral("-"), QStringLiteral("A")}));
}

TEST(LibraryMenu, ClicksChooseTheLexerAndCheckMarksFollow)
{
    Library l;
    TMenuItem menu;
    TSyntAnalyzer* a = l.Add(QStringLiteral("G::A"));
    TSyntAnalyzer* b = l.Add(QStringLiteral("B"));
    l.lib->SetLexersMenu(&menu);
    int fired = 0;
    l.lib->OnLexerChanged = [&](QObject*) { ++fired; };

    // This menu had no entries of its own, so there is no leading separator: 0 is plain text, 1
    // the separator, 2 the group G and 3 the lexer B.
    menu.Items(2)->Items(0)->Click();  // G > A
    EXPECT_EQ(l.lib->CurrentLexer(), a);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Dump(&menu), (QStringList{QStringLiteral("Plain Text"), QStringLiteral("-"), QStringLiteral("G"),
                                        QStringLiteral("  A*"), QStringLiteral("B")}));
    l.lib->SetCurrentLexer(a);  // the same again: nothing
    l.lib->SetCurrentLexer(b);
    EXPECT_EQ(fired, 1);  // the program's choice fires nothing
    EXPECT_TRUE(menu.Items(3)->Checked());

    TSyntAnalyzer stranger;
    // A lexer that does not belong to the library is refused, and the previous choice stays
    // current.
    l.lib->SetCurrentLexer(&stranger);
    EXPECT_EQ(l.lib->CurrentLexer(), b);

    // Plain text means no current lexer. As a click it fires the event, which brings the count to
    // 2.
    menu.Items(0)->Click();  // plain text
    EXPECT_EQ(l.lib->CurrentLexer(), nullptr);
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(menu.Items(0)->Checked());

    l.lib->SetCurrentLexer(b);
    delete b;  // a current lexer that leaves the library is no longer current
    EXPECT_EQ(l.lib->CurrentLexer(), nullptr);
}

// ---- changes and Modified ----

TEST(Library, AnyChangeOfALexerMarksTheLibraryModified)
{
    Library l;
    TSyntAnalyzer* lexer = l.Add(QStringLiteral("X"));
    // The edits run in this order on one lexer, and order matters: "rule expression" changes the
    // token rule that "new token rule" added just before it.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"lexer name", [&] { lexer->SetLexerName(QStringLiteral("Y")); }},
        {"style colour", [&] { lexer->Formats()->Items(0)->SetBgColor(clRed); }},
        {"new token rule", [&] { lexer->TokenRules()->Add(); }},
        {"rule expression", [&] { lexer->TokenRules()->Items(0)->SetExpression(QStringLiteral("x")); }},
        {"block condition", [&] { lexer->BlockRules()->Add()->ConditionList()->Add(); }},
        {"template", [&] { lexer->CodeTemplates()->Add()->SetName(QStringLiteral("t")); }},
        {"sample text", [&] { lexer->SampleText()->SetStrings({QStringLiteral("x")}); }},
        {"grammar", [&] { lexer->Gramma()->SetGramma(QStringLiteral("A = B;")); }},
        {"search style", [&] { lexer->SetSearchMatchStyle(QStringLiteral("Marked block")); }},
    };
    for (const auto& [what, edit] : edits) {
        // Cleared before each edit, so that an edit cannot pass on the flag left by the one
        // before.
        l.lib->SetModified(false);
        edit();
        EXPECT_TRUE(l.lib->Modified()) << what;
    }
    l.lib->SetModified(false);
    // Even a move of a lexer onto its own place counts as a change.
    l.lib->Move(0, 0);
    EXPECT_TRUE(l.lib->Modified());
    l.lib->SetModified(false);
    delete lexer;  // a lexer deleted on its own
    EXPECT_TRUE(l.lib->Modified());
    EXPECT_EQ(l.lib->AnalyzerCount(), 0);
}

TEST(Library, CustomizeOpensTheLibraryDialogAndAnnouncesAChange)
{
    // Must be alive before Customize is called, since it stands in for the real dialogs and
    // records which of them are asked for.
    FakeEditingServices dialogs;
    Library l;
    int changes = 0;
    l.lib->OnChange = [&](QObject*) { ++changes; };
    EXPECT_TRUE(l.lib->Customize());
    EXPECT_EQ(dialogs.calls, QStringList{QStringLiteral("ExecuteLexerLibraryDlg")});
    EXPECT_EQ(changes, 1);
}

// ---- files ----

TEST(LibraryFile, SingleLexerFileReadsBackToTheSameText)
{
    Library l;
    TSyntAnalyzer* lexer = l.Add(QStringLiteral("Old"));
    const QByteArray original = ReadFile(Fixture("Pascalish.lxl"));
    ASSERT_FALSE(original.isEmpty());
    QBuffer in;
    in.setData(original);
    FakeAppServices app;
    lexer->LoadFromStream(in);
    // A failed load from a stream arrives as a message, not as an exception, so an empty message
    // list is the sign of success.
    ASSERT_TRUE(app.messages.empty()) << app.messages.front().body.toStdString();
    EXPECT_EQ(lexer->LexerName(), QStringLiteral("Languages::Pascalish"));
    EXPECT_EQ(lexer->Name(), QStringLiteral("SyntAnal1"));  // the lexer keeps its own name
    // The file refers to styles and blocks by name. These checks compare pointers, to show that
    // the names were resolved to this lexer's own objects.
    EXPECT_EQ(lexer->CollapseStyle(), lexer->Formats()->ItemByName(QStringLiteral("Folded")));
    TTagBlockCondition* begin = lexer->BlockRules()->ItemByName(QStringLiteral("begin"));
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(begin->BlockEndCond(), lexer->BlockRules()->ItemByName(QStringLiteral("end")));
    EXPECT_EQ(begin->TreeItemStyleObj(), lexer->Formats()->ItemByName(QStringLiteral("Keyword")));
    EXPECT_EQ(lexer->BlockRules()->Items(3)->Block(), begin);
    // Type 33 lies beyond the first 32-bit word of a type set, so this fails if just the first
    // word is read back.
    EXPECT_TRUE(lexer->BlockRules()->Items(3)->ConditionList()->Items(2)->HasTokenType(33));
    EXPECT_EQ(lexer->TokenRules()->Items(0)->RegExpr()->CodePage(), 1250u);
    EXPECT_TRUE(l.lib->Modified());

    QByteArray out = Saved(*lexer);
    // The lexer kept its own component name while the file carries another, so the header is
    // renamed before comparing. The colon and blank in the pattern keep the replacement to the
    // object header.
    out.replace("SyntAnal1: ", "SyntAnal7: ");
    // Latin-1 maps each byte to one character, so the comparison stays exact while a failure
    // prints as readable text.
    EXPECT_EQ(QString::fromLatin1(out), QString::fromLatin1(original));
}

TEST(LibraryFile, BrokenSingleLexerFileLeavesTheLexerAsItWas)
{
    Library l;
    TSyntAnalyzer* lexer = l.Add(QStringLiteral("Kept"));
    lexer->TokenRules()->Add()->SetExpression(QStringLiteral("kept"));
    l.lib->SetModified(false);
    QBuffer in;
    // The unknown property comes after a complete TokenRules list, so the error strikes when new
    // rules have already been read and the old ones have to be kept or put back.
    in.setData("object X: TLibSyntAnalyzer\r\n  TokenRules = <\r\n    item\r\n      Expression = 'new'\r\n"
               "    end>\r\n  NoSuchThing = 1\r\nend\r\n");
    FakeAppServices app;
    ScriptedPrompt prompt;
    // No gives up the load at the first error. Yes, used in a later test, skips the faulty
    // property and reads on.
    prompt.answers = {mrNo};
    lexer->LoadFromStream(in);
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].title, QStringLiteral("Lexer loading error"));
    EXPECT_TRUE(app.messages[0].body.startsWith(QStringLiteral("Error occurs during loading lexer \"Kept\". Error:\r\n")));
    EXPECT_EQ(lexer->TokenRules()->Count(), 1);
    EXPECT_EQ(lexer->TokenRules()->Items(0)->Expression(), QStringLiteral("kept"));
    // A load that failed changed nothing, so it must not leave the library marked as modified
    // either.
    EXPECT_FALSE(l.lib->Modified());
}

TEST(LibraryFile, LibraryRoundTripKeepsSubLexersNamedLaterInTheFile)
{
    Library l;
    // Setting the file name also loads the file, as the lexer count on the next line shows.
    l.lib->SetFileName(Fixture("Library.lxl"));
    ASSERT_EQ(l.lib->AnalyzerCount(), 2);
    TSyntAnalyzer* html = l.lib->Items(0);
    TSyntAnalyzer* script = l.lib->Items(1);
    // In a library load the lexers take their component names from the file, unlike a load into a
    // single existing lexer.
    EXPECT_EQ(html->Name(), QStringLiteral("SyntAnal3"));
    // The first lexer embeds the second, which stands later in the file, so the reference can be
    // resolved only once that one has been read.
    EXPECT_EQ(html->SubAnalyzers()->Items(0)->SyntAnalyzer(), script);
    EXPECT_EQ(script->Masters(), QList<TSyntAnalyzer*>{html});
    // The lexers are owned by the window, not by the library. Their component names therefore
    // share one name space with the window's other components.
    EXPECT_EQ(html->Owner(), &l.window);
    EXPECT_FALSE(l.lib->Modified());
    EXPECT_EQ(l.lib->FileName(), Fixture("Library.lxl"));
    EXPECT_EQ(QString::fromLatin1(Saved(*l.lib)), QString::fromLatin1(ReadFile(Fixture("Library.lxl"))));
}

TEST(LibraryFile, FailedLoadKeepsTheLexersAndTheyAreNotSavedOver)
{
    Library l;
    l.lib->LoadFromFile(Fixture("Library.lxl"));
    TSyntAnalyzer* first = l.lib->Items(0);
    int changes = 0;
    // Connected after the good load, so the count covers just the failed loads and must stay 0.
    l.lib->OnChange = [&](QObject*) { ++changes; };

    struct Case {
        const char* what;
        QByteArray text;
        int answer;  // to the error prompt
    };
    const std::vector<Case> cases = {
        {"unknown property answered No", ReadFile(Fixture("Broken.lxl")), mrNo},
        {"not the text form", "object SyntaxManager: TSyntaxManager\r\n  object\r\n", mrNo},
        {"class not allowed", "object SyntaxManager: TSyntaxManager\r\n  object F: TSyntaxManager\r\n  end\r\nend\r\n",
         mrNo},
        {"a library of another kind", "object S: TSyntStyles\r\nend\r\n", mrNo},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("bad.lxl"));
        WriteFile(path, c.text);
        ScriptedPrompt prompt;
        prompt.answers = {c.answer};
        // The base class is expected because the cases fail with different exception types, such
        // as a parser error for bad syntax and a read error for an unknown property.
        EXPECT_THROW(l.lib->LoadFromFile(path), Exception) << c.what;
        ASSERT_EQ(l.lib->AnalyzerCount(), 2) << c.what;
        // The same pointer shows that the old lexers were kept, not deleted and read again.
        EXPECT_EQ(l.lib->Items(0), first) << c.what;
        EXPECT_FALSE(l.lib->Modified()) << c.what;
        // The name still points at the library that was loaded, not at the file that failed.
        EXPECT_EQ(l.lib->FileName(), Fixture("Library.lxl")) << c.what;
    }
    EXPECT_EQ(changes, 0);
    EXPECT_THROW(l.lib->LoadFromFile(dir.filePath(QStringLiteral("missing.lxl"))), EFOpenError);
    EXPECT_EQ(l.lib->AnalyzerCount(), 2);

    // The error prompt names the lexer being read.
    ScriptedPrompt prompt;
    prompt.answers = {mrNo};
    // Declared after the library fixture, so it is destroyed first, while the window that owns it
    // still exists.
    TSyntaxManager fresh(&l.window);
    EXPECT_THROW(fresh.LoadFromFile(Fixture("Broken.lxl")), EReadError);
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_TRUE(prompt.questions[0].message.startsWith(QStringLiteral("Error in lexer: SyntAnal2. ")))
        << prompt.questions[0].message.toStdString();
    EXPECT_EQ(fresh.AnalyzerCount(), 0);
}

TEST(LibraryFile, AnsweringYesLoadsTheRestAndRenamesClashingLexers)
{
    Library l;
    // Takes the name SyntAnal3 in the window before the load, so that a lexer of that name in the
    // file meets a clash.
    new TComponent(&l.window);  // a component of the window already named like a lexer
    l.window.Components().last()->SetName(QStringLiteral("SyntAnal3"));
    l.Add(QStringLiteral("Old"));
    ScriptedPrompt prompt;
    prompt.answers = {mrYes};
    l.lib->LoadFromFile(Fixture("Broken.lxl"));
    // The load replaces the library's content: "Old" is gone and the two lexers of the file
    // remain.
    ASSERT_EQ(l.lib->AnalyzerCount(), 2);
    EXPECT_EQ(l.lib->Items(0)->LexerName(), QStringLiteral("Web::HTML"));
    // The clashing lexer gets a new name made of its class name without the leading T and a
    // number. Its link to the sub-lexer must survive the renaming.
    EXPECT_EQ(l.lib->Items(0)->Name(), QStringLiteral("LibSyntAnalyzer1"));
    EXPECT_EQ(l.lib->Items(0)->SubAnalyzers()->Items(0)->SyntAnalyzer(), l.lib->Items(1));
    EXPECT_FALSE(l.lib->Modified());
}

TEST(LibraryFile, SaveKeepsABackupAndAFailedSaveLeavesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LexLib.lxl"));
    const QByteArray previous = ReadFile(Fixture("Library.lxl"));
    WriteFile(path, previous);

    Library l;
    l.lib->LoadFromFile(path);
    l.Add(QStringLiteral("Added"), QStringLiteral("add"));
    ASSERT_TRUE(l.lib->Modified());
    l.lib->SaveToFile(path);
    EXPECT_FALSE(l.lib->Modified());
    // The backup holds the bytes from before this save, not the new text.
    EXPECT_EQ(ReadFile(path + QStringLiteral(".bak")), previous);
    const QByteArray saved = ReadFile(path);
    EXPECT_TRUE(saved.contains("LexerName = 'Added'"));

    // A full disk: the new text cannot be written. Nothing of the old file is lost.
    l.Add(QStringLiteral("Another"), QStringLiteral("more"));
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. When it
    // is ignored, the write fails with an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again afterwards. At 64 bytes the
    // library's text cannot be written in full.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    // An expectation and not an assertion: an assertion would leave the test on failure and skip
    // the two lines that restore the limit and the handler for the rest of the process.
    EXPECT_THROW(l.lib->SaveToFile(path), EStreamError);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadFile(path), saved);
    // The failed save must not have replaced the backup either.
    EXPECT_EQ(ReadFile(path + QStringLiteral(".bak")), previous);
    EXPECT_TRUE(l.lib->Modified());
    // The two files are the library and its backup.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary file left

    EXPECT_THROW(l.lib->SaveToFile(dir.filePath(QStringLiteral("no/such/dir/x.lxl"))), EFCreateError);
    EXPECT_TRUE(l.lib->Modified());
}

TEST(LibraryFile, EmptyLibraryIsItsHeaderAndEnd)
{
    Library l;
    EXPECT_EQ(Saved(*l.lib), QByteArray("object SyntaxManager: TSyntaxManager\r\nend\r\n"));
    TMenuItem menu;
    // An attached menu is working state and must not show up in the saved text.
    l.lib->SetLexersMenu(&menu);
    EXPECT_EQ(Saved(*l.lib), QByteArray("object SyntaxManager: TSyntaxManager\r\nend\r\n"));
}

// ---- reading the part one file needs ----

namespace {

// Four lexers: the first two both take *.h (the first wins), the markup lexer embeds the
// script lexer, which embeds the internal template lexer; the last is offered for *.txt.
const char* const kPartLibrary =
    "object SyntaxManager: TSyntaxManager\r\n"
    "  object LexC: TLibSyntAnalyzer\r\n"
    "    Extentions = 'c h'\r\n"
    "    LexerName = 'C'\r\n"
    "  end\r\n"
    "  object LexCpp: TLibSyntAnalyzer\r\n"
    "    Extentions = 'cpp H'\r\n"
    "    LexerName = 'C++'\r\n"
    "  end\r\n"
    "  object LexMarkup: TLibSyntAnalyzer\r\n"
    "    SubAnalyzers = <\r\n"
    "      item\r\n"
    "        StartExpression = '<s>'\r\n"
    "        EndExpression = '</s>'\r\n"
    "        SyntAnalyzer = LexScript\r\n"
    "      end>\r\n"
    "    Extentions = 'htm'\r\n"
    "    LexerName = 'Markup'\r\n"
    "  end\r\n"
    "  object LexTemplate: TLibSyntAnalyzer\r\n"
    "    Extentions = 'htm tpl'\r\n"
    "    LexerName = 'Template'\r\n"
    "    Internal = True\r\n"
    "  end\r\n"
    "  object LexScript: TLibSyntAnalyzer\r\n"
    "    SubAnalyzers = <\r\n"
    "      item\r\n"
    "        StartExpression = '{{'\r\n"
    "        EndExpression = '}}'\r\n"
    "        SyntAnalyzer = LexTemplate\r\n"
    "      end>\r\n"
    "    Extentions = 'js'\r\n"
    "    LexerName = 'Script'\r\n"
    "  end\r\n"
    "  object LexText: TLibSyntAnalyzer\r\n"
    "    Extentions = 'txt'\r\n"
    "    LexerName = 'Text'\r\n"
    "  end\r\n"
    "end\r\n";

// Lists the names in the library's own order, so comparing two lists also checks that order.
QStringList LexerNames(const TSyntaxManager& lib)
{
    QStringList names;
    for (int i = 0; i < lib.AnalyzerCount(); ++i)
        names << lib.Items(i)->LexerName();
    return names;
}

}  // namespace

TEST(LibraryPart, ReadsTheChosenLexerAndTheLexersItReachesInTheLibrarysOrder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("part.lxl"));
    WriteFile(file, kPartLibrary);
    struct Case {
        const char* file;
        QStringList lexers;  // read, in order; the first offered one is the file's lexer
    };
    // For a.htm, Markup leads to Script and Script to Template, yet the result is Markup,
    // Template, Script, because the order of the file counts and not the order of discovery. The
    // two spellings of a.h both go to C, though C++ lists H as well.
    const std::vector<Case> cases = {
        {"a.h", {QStringLiteral("C")}},
        {"a.H", {QStringLiteral("C")}},
        {"a.cpp", {QStringLiteral("C++")}},
        {"a.htm", {QStringLiteral("Markup"), QStringLiteral("Template"), QStringLiteral("Script")}},
        {"a.js", {QStringLiteral("Template"), QStringLiteral("Script")}},
        {"a.tpl", {}},  // only an internal lexer takes it
        {"a.txt", {QStringLiteral("Text")}},
        {"a.none", {}},
        {"noextension", {}},
    };
    // The full load is the yardstick: a partial load must choose the same lexer for each file
    // name.
    Library whole;
    whole.lib->LoadFromFile(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Library part;
        part.lib->LoadForFile(file, QString::fromLatin1(c.file));
        EXPECT_EQ(LexerNames(*part.lib), c.lexers);
        const TSyntAnalyzer* chosen = part.lib->AnalyzerForFile(QString::fromLatin1(c.file));
        const TSyntAnalyzer* wholeChosen = whole.lib->AnalyzerForFile(QString::fromLatin1(c.file));
        // Both must be null or both set, which makes it safe to read the two names below.
        ASSERT_EQ(chosen == nullptr, wholeChosen == nullptr);
        if (chosen)
            EXPECT_EQ(chosen->LexerName(), wholeChosen->LexerName());
        EXPECT_TRUE(part.lib->FileName().isEmpty());  // never saved over the whole library
    }
    Library part;
    part.lib->LoadForFile(file, QStringLiteral("a.htm"));
    const TSyntAnalyzer* markup = part.lib->Items(0);
    const TSyntAnalyzer* script = part.lib->Items(2);
    // Index 1 is Template and index 2 is Script, so these links reach one forward and one back in
    // the file's order.
    EXPECT_EQ(markup->SubAnalyzers()->Items(0)->SyntAnalyzer(), script);
    EXPECT_EQ(script->SubAnalyzers()->Items(0)->SyntAnalyzer(), part.lib->Items(1));
}

TEST(LibraryPart, AnEntryItCannotJudgeReadsTheWholeLibraryAndFaultsStayFaults)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("part.lxl"));
    // Letter case the reader may take otherwise, and a value of another kind: the whole
    // library is read rather than a guess made.
    for (const char* odd : {"    internal = True\r\n", "    Internal = 1\r\n", "    Extentions = x\r\n"}) {
        SCOPED_TRACE(odd);
        QByteArray text = kPartLibrary;
        // The odd line goes into the Text lexer, which a.c does not need. Even there it makes the
        // partial load fall back to the whole library.
        text.replace("    LexerName = 'Text'\r\n", QByteArray("    LexerName = 'Text'\r\n") + odd);
        WriteFile(file, text);
        // Skips every error the reader asks about.
        const auto read = [](TSyntaxManager& lib, const std::function<void()>& load) {
            // Created inside the lambda, so each of the two reads starts with its own full set of
            // answers.
            ScriptedPrompt prompt;
            prompt.answers = {mrYes, mrYes, mrYes};
            // An odd line may end either load with a read error. That is accepted here, because
            // what counts is that both ways leave the same lexers.
            try {
                load();
            } catch (const EReadError&) {
            }
            return LexerNames(lib);
        };
        Library part;
        Library whole;
        const QStringList partNames = read(*part.lib, [&] { part.lib->LoadForFile(file, QStringLiteral("a.c")); });
        const QStringList wholeNames = read(*whole.lib, [&] { whole.lib->LoadFromFile(file); });
        EXPECT_EQ(partNames, wholeNames);
        // Reading just the part for a.c would give C alone, so more than one name shows that the
        // whole library was read.
        EXPECT_GT(wholeNames.size(), 1);
    }
    // A file that is not a library, or none at all, fails as a whole read fails.
    WriteFile(file, "object SyntaxManager: TSyntaxManager\r\n  object\r\n");
    Library broken;
    // The exception types are those of a full load: a parser error for broken syntax, and an open
    // error for a missing file.
    EXPECT_THROW(broken.lib->LoadForFile(file, QStringLiteral("a.c")), EParserError);
    EXPECT_THROW(broken.lib->LoadForFile(dir.filePath(QStringLiteral("missing.lxl")), QStringLiteral("a.c")),
                 EFOpenError);
}
