// Command strings: read into their parts, their inserted texts' markers, the include files
// they may name, and carried out by the real main window on real documents.

#include "app/menus/CommandString.h"
#include "app/tests/CommandsRig.h"
#include "platform/Action.h"
#include "platform/CodePages.h"
#include "workspace/WorkspaceHost.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>

#include <sys/stat.h>

namespace {

// Each text goes through ParseCommandString, and what it leaves after the bracketed prefix goes to
// ClassifyCommand, so one row fixes both steps. A word that needs an argument and has none, such
// as "open:", "insert:" or "showform", falls through to Script with its whole text kept.
TEST(CommandString, PartsAndKinds)
{
    struct Case {
        const char* text;
        const char* definition;
        const char* script;
        CommandKind kind;
        const char* argument;
    };
    // The second bracket counts only when it follows the first at once and is closed. "[a.xml]
    // [b]x" therefore gives the definition a.xml and the script text " [b]x", space included,
    // while "[a.xml][b.pas" loses the unclosed bracket and leaves "b.pas". Open and Function keep
    // later colons in their argument, but "insert:a:b" stops at the second colon and yields "a".
    const Case cases[] = {
        {"", "", "", CommandKind::Nothing, ""},
        {"  [/p/plugin.xml][]  ", "/p/plugin.xml", "", CommandKind::Nothing, ""},
        {"[unclosed", "", "", CommandKind::Script, "unclosed"},
        {"[a.xml][b.pas", "a.xml", "", CommandKind::Script, "b.pas"},
        {"[a.xml]]x", "a.xml", "", CommandKind::Script, "]x"},
        {"[a.xml] [b]x", "a.xml", "", CommandKind::Script, " [b]x"},
        {"@http://example.org/a:b", "", "", CommandKind::Open, "http://example.org/a:b"},
        {"open:/tmp/a:b", "", "", CommandKind::Open, "/tmp/a:b"},
        {"OPEN:x", "", "", CommandKind::Open, "x"},
        {"open:", "", "", CommandKind::Script, "open:"},
        {"INSERT:", "", "", CommandKind::Script, "INSERT:"},
        {"insert:", "", "", CommandKind::Script, "insert:"},
        {"Insert:  x y  ", "", "", CommandKind::Insert, "x y"},
        {"insert::x", "", "", CommandKind::Insert, ""},
        {"insert:a:b", "", "", CommandKind::Insert, "a"},
        {"showcolors", "", "", CommandKind::ShowColors, ""},
        {"ShowColors:x", "", "", CommandKind::ShowColors, ""},
        {"showform", "", "", CommandKind::Script, "showform"},
        {"[d.xml][s.pas]showform:Okno", "d.xml", "s.pas", CommandKind::ShowForm, "Okno"},
        {"analisexml", "", "", CommandKind::AnaliseXml, "true"},
        {"AnaliseXML:FALSE", "", "", CommandKind::AnaliseXml, "false"},
        {"%Polacz:a:b", "", "", CommandKind::Function, "Polacz:a:b"},
        {"!acKoniec", "", "", CommandKind::Component, "acKoniec"},
        {"x := 1", "", "", CommandKind::Script, "x := 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CommandString parsed = ParseCommandString(QString::fromUtf8(c.text));
        EXPECT_EQ(parsed.definitionFile, QString::fromUtf8(c.definition));
        EXPECT_EQ(parsed.scriptFile, QString::fromUtf8(c.script));
        const CommandAction action = ClassifyCommand(parsed.command);
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.argument, QString::fromUtf8(c.argument));
    }
    // Empty parts in the middle are kept so that positions hold, but a colon at the end adds no
    // part: "f::b:" has three parts, not four.
    EXPECT_EQ(SplitCommand(QStringLiteral("f::b:")), (QStringList{"f", "", "b"}));
}

// The order of replacement shows in "'#cc#'". Plain apostrophes must become double quotes before
// #cc# becomes an apostrophe; the other way round the new apostrophe would turn into a quote as
// well.
TEST(CommandString, MarkersInTheirOrder)
{
    // The first literal is split in two because the hex escape would otherwise take the following
    // b as another digit. Its character, U+02D9, stands for a colon, which an insert command
    // cannot hold directly since its text ends there. Case matters for some markers: #X# closes a
    // tag but #x# stays as it is. The selection and caret marks pass through untouched, as they
    // are resolved only when the text goes into a document.
    const std::pair<const char*, const char*> cases[] = {
        {"a\xcb\x99" "b", "a:b"},
        {"a#l#b", "a\nb"},
        {"a#L#b", "a\nb"},
        {"<br#sxhtml#>", "<br />"},
        {"#m#b#p#", "<b>"},
        {"#M#b#P#", "<b>"},
        {"'x'", "\"x\""},
        {"#c#x#C#", "\"x\""},
        {"#cc#x#CC#", "'x'"},
        {"'#cc#'", "\"'\""},
        {"<br#X#>", "<br />"},
        {"#x#", "#x#"},
        {"#XS#d#XK#", "\r\n<![CDATA[d]]>\r\n"},
        {"#xs#", "#xs#"},
        {"#sel#|#|#|#_#", "#sel#|#|#|#_#"},
    };
    // The line break given here serves #l# and #L# only; the CDATA markers bring their own CR LF
    // whatever is passed.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ReplaceInsertMarkers(QString::fromUtf8(in), QStringLiteral("\n")), QString::fromUtf8(out)) << in;
    // Many markers cost no more than their length.
    const QString many = QStringLiteral("#m#").repeated(10000);
    EXPECT_EQ(ReplaceInsertMarkers(many, QStringLiteral("\r\n")), QStringLiteral("<").repeated(10000));
}

TEST(CommandString, ScriptsAreLookedForBesideTheDefinitionThenInTheProgram)
{
    // With no script named, plugin.pas takes its place. Beside the definition the named script
    // comes before the one called after the definition file; in the program folder that order is
    // reversed.
    EXPECT_EQ(ScriptCandidates(QStringLiteral("/p/menu.xml"), QString(), QStringLiteral("/prog")),
              (QStringList{"/p/plugin.pas", "/p/menu.pas", "/prog/menu.pas", "/prog/plugin.pas"}));
    // The program folder may end in a slash or not; the candidates come out with a single one
    // either way.
    EXPECT_EQ(ScriptCandidates(QStringLiteral("/p/menu.xml"), QStringLiteral("x.pas"), QStringLiteral("/prog/")),
              (QStringList{"/p/x.pas", "/p/menu.pas", "/prog/menu.pas", "/prog/x.pas"}));
    // A drive path and a name too short to be one are taken as they are.
    EXPECT_EQ(ScriptCandidates(QStringLiteral("/p/m.xml"), QStringLiteral("C:\\a.pas"), QStringLiteral("/prog")),
              QStringList{"C:\\a.pas"});
    // Without a definition file the current folder is never searched.
    EXPECT_EQ(ScriptCandidates(QString(), QString(), QStringLiteral("/prog")), QStringList{"/prog/plugin.pas"});

    // A bare snippet becomes the body of main in a unit of its own.
    EXPECT_EQ(WrapSnippet(QStringLiteral("x;")),
              QStringLiteral("unit automodule;\r\nfunction main:string;\r\nbegin\r\nx;\r\nend;\r\nend."));
    // Text that is already a unit is returned unchanged, so it never ends up nested inside another
    // one.
    EXPECT_EQ(WrapSnippet(QStringLiteral("unit a; end.")), QStringLiteral("unit a; end."));
}

// The program folder is a subfolder of the temporary one, which leaves room for a real file just
// outside it. Names that climb out and links that lead out thus have an existing target, and their
// refusal cannot be put down to a missing file.
struct IncludeFiles : ::testing::Test {
    QTemporaryDir dir;
    QString prog;
    void SetUp() override
    {
        prog = dir.filePath(QStringLiteral("prog/"));
        QDir().mkpath(prog + QStringLiteral("data/folder"));
        write(prog + QStringLiteral("data/snip.txt"), "a\nb");
        write(dir.filePath(QStringLiteral("outside.txt")), "secret");
        // This link lies inside the program folder but its target does not, so a check of the name
        // alone would let it through. The next link stays inside and must be accepted.
        QFile::link(dir.filePath(QStringLiteral("outside.txt")), prog + QStringLiteral("data/out.txt"));
        QFile::link(prog + QStringLiteral("data/snip.txt"), prog + QStringLiteral("data/in.txt"));
        ::mkfifo(QFile::encodeName(prog + QStringLiteral("data/fifo")).constData(), 0600);
    }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
    // SetUp. The file is closed on return, so the bytes are there for the next step.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(IncludeFiles, OnlyRegularFilesInsideTheProgramFolder)
{
    // The expected path is canonical because the result has its links resolved: data/in.txt must
    // come back as the path of snip.txt, and the temporary folder may itself be reached through a
    // link.
    const QString snip = QFileInfo(prog + QStringLiteral("data/snip.txt")).canonicalFilePath();
    const std::pair<const char*, bool> cases[] = {
        {"data/snip.txt", true}, {"data\\snip.txt", true}, {"data/in.txt", true},
        {"../outside.txt", false}, {"data/../../outside.txt", false}, {"data/out.txt", false},
        {"/etc/passwd", false}, {"data/folder", false}, {"data/fifo", false}, {"", false}, {"data/none", false},
    };
    // An empty result is the refusal. The pipe has to be turned down by its type, since opening
    // one for reading can block until a writer appears.
    for (const auto& [name, found] : cases) {
        const QString path = ResolveIncludeFile(prog, QString::fromUtf8(name));
        EXPECT_EQ(path.isEmpty(), !found) << name;
        if (found)
            EXPECT_EQ(path, snip) << name;
    }
}

TEST(IncludeText, Utf8ElseTheAnsiCodePageEachLineEndedByCrLf)
{
    // The last line gets its CR LF even when the file does not end with a line break.
    EXPECT_EQ(DecodeIncludeText("a\nb"), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(DecodeIncludeText("a\r\nb\r\n"), QStringLiteral("a\r\nb\r\n"));
    // The byte order mark is dropped rather than kept as a first character.
    EXPECT_EQ(DecodeIncludeText("\xEF\xBB\xBFz\xC5\xBC"), QStringLiteral("zż\r\n"));
    // The length is given because the text contains a zero byte, at which a plain literal would be
    // cut. FF FE marks UTF-16 with the low byte first.
    EXPECT_EQ(DecodeIncludeText(QByteArray("\xFF\xFEz\0", 4)), QStringLiteral("z\r\n"));
    // Not UTF-8: the ANSI code page (1250: "ą" is B9).
    EXPECT_EQ(DecodeIncludeText("\xB9"), AnsiToUnicodeCP("\xB9", CP_ACP) + QStringLiteral("\r\n"));
    // Empty input has no lines, so not even a line break is added.
    EXPECT_EQ(DecodeIncludeText(""), QString());
}

// ---- on the main window ----

struct CommandStrings : CommandsRig {};

TEST_F(CommandStrings, InsertAtTheCaretWithMarkersAndTheCaretMark)
{
    struct Case {
        const char* command;
        const char* before;
        int caret;
        const char* after;
        int caretAfter;
    };
    // In the first row the markers give "<i>#|#</i>". It goes in at position 1 of "ab", the caret
    // mark is taken out, and the caret stays where it stood: 1 + 3 = 4. Without a mark the caret
    // ends after the inserted text, as with "<br />" at 6.
    const Case cases[] = {
        {"insert:#m#i#p##|##m#/i#p#", "ab", 1, "a<i></i>b", 4},
        {"INSERT:#m#br#X##p#", "", 0, "<br />", 6},
        {"insert:a=#cc#x#cc# b='y'", "", 0, "a='x' b=\"y\"", 11},
        {"insert:http\xcb\x99//x", "", 0, "http://x", 8},
        {"[/p/plugin.xml][]insert:#|#z", "q", 1, "qz", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        TfOkno* okno = document(QString::fromUtf8(c.before), c.caret);
        run(QString::fromUtf8(c.command));
        EXPECT_EQ(textOf(okno), QString::fromUtf8(c.after));
        EXPECT_EQ(caretOf(okno), c.caretAfter);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(CommandStrings, InsertWrapsTheSelectionAndUsesTheDocumentsLineBreak)
{
    TfOkno* okno = document(QStringLiteral("x sel y"));
    // Start 2 and length 3 select "sel", which #sel# then puts between the tags, replacing the
    // selection instead of standing beside it.
    okno->Edytor->Core()->SetSelection(2, 3, false);
    run(QStringLiteral("insert:#m#b#p##sel##m#/b#p#"));
    EXPECT_EQ(textOf(okno), QStringLiteral("x <b>sel</b> y"));

    TfOkno* lf = document(QString());
    // The format is set before the command runs, since #l# takes the line break of the current
    // document at that moment.
    lf->SetFormat(tfNL);
    run(QStringLiteral("insert:a#l#b"));
    ASSERT_EQ(lf->Edytor->Core()->Lines()->Count(), 2);
    EXPECT_EQ(lf->Edytor->Core()->Lines()->Strings(0), QStringLiteral("a"));
    EXPECT_EQ(lf->Edytor->Core()->Lines()->Strings(1), QStringLiteral("b"));
}

TEST_F(CommandStrings, IncludeInsertsAProgramFileAndRefusesEverythingElse)
{
    const QString prog = Folders().programFolder;
    QDir().mkpath(prog + QStringLiteral("data/folder"));
    {
        // The braces close the file before the command reads it, so the bytes are no longer
        // waiting in a buffer.
        QFile f(prog + QStringLiteral("data/snip.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<p>\xB9</p>");  // not UTF-8: the ANSI code page
    }
    ::mkfifo(QFile::encodeName(prog + QStringLiteral("data/fifo")).constData(), 0600);
    TfOkno* okno = document(QString());
    run(QStringLiteral("insert:@INCLUDE@data/snip.txt"));
    // Only the beginning is compared, because decoding adds a line break after the last line.
    EXPECT_TRUE(textOf(okno).startsWith(QStringLiteral("<p>") + AnsiToUnicodeCP("\xB9", CP_ACP) + QStringLiteral("</p>")))
        << qPrintable(textOf(okno));

    // Each name gets a fresh document, so an insertion made for one cannot pass unnoticed under
    // another.
    for (const char* name : {"../user/data/Data.ini", "/etc/passwd", "data/folder", "data/fifo", "data/none"}) {
        SCOPED_TRACE(name);
        TfOkno* other = document(QStringLiteral("keep"));
        run(QStringLiteral("insert:@include@") + QString::fromUtf8(name));
        EXPECT_EQ(textOf(other), QStringLiteral("keep"));
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(CommandStrings, NothingIsInsertedWithoutADocumentOrText)
{
    // No document is open here, and the page count below shows that an insert does not create one
    // for itself.
    for (const char* command : {"insert:x", "insert: ", "[a][b]", "   "})
        run(QString::fromUtf8(command));
    EXPECT_EQ(first()->count(), 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(CommandStrings, OpenHandsOnlyAddressesAndViewableFilesToTheDesktop)
{
    const QString text = file(QStringLiteral("notatka.txt"));
    run(QStringLiteral("open:") + text);
    run(QStringLiteral("@https://example.org/a?b=c"));
    run(QStringLiteral("@/bin/sh"));
    run(QStringLiteral("open:") + dir.filePath(QStringLiteral("brak.txt")));
    run(QStringLiteral("@javascript:alert(1)"));
    // Five commands lead to two addresses. The program /bin/sh, the file that was never created
    // and the javascript address are dropped without a message. The size must be asserted before
    // the entries are read by index.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(text));
    EXPECT_EQ(opened[1], QUrl(QStringLiteral("https://example.org/a?b=c")));
    EXPECT_TRUE(shown.empty());
}

TEST_F(CommandStrings, ComponentsByNameAndNoScriptAfterThem)
{
    // The label can be found by name but is not an action, so it brings the message about an
    // unrecognised function, while an unknown or empty name brings the one about a function not
    // found. The window owns the label and deletes it.
    auto* label = new QLabel(window.get());
    label->setObjectName(QStringLiteral("lEtykieta"));
    run(QStringLiteral("!nieMaTakiego"));
    run(QStringLiteral("!lEtykieta"));
    run(QStringLiteral("!"));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Uwaga!"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Nie odnaleziono wywoływanej funkcji."));
    EXPECT_EQ(shown[1].text, QStringLiteral("Nie rozpoznano wywoływanej funkcji."));
    EXPECT_EQ(shown[2].text, QStringLiteral("Nie odnaleziono wywoływanej funkcji."));

    // An action runs; nothing looks for a script afterwards.
    QDir().mkpath(Folders().programFolder);
    // Without a definition file, plugin.pas in the program folder is the one candidate. It has to
    // exist, or the empty SelfPasFile below would prove nothing.
    QFile::copy(QStringLiteral(TALDRIX_SOURCE_DIR "/app/tests/data/commands/plugin/plugin.pas"),
                Folders().programFolder + QStringLiteral("plugin.pas"));
    run(QStringLiteral("!acNowyDokument"));
    EXPECT_EQ(first()->count(), 1);
    EXPECT_TRUE(window->SelfPasFile.isEmpty());
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(CommandStrings, ColoursAndFormsGoThroughTheirRegisteredWindows)
{
    int palettes = 0;
    window->WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfPaletaKolorow"), [&](QWidget*) { ++palettes; });
    run(QStringLiteral("ShowColors"));
    EXPECT_EQ(palettes, 1);

    run(QStringLiteral("[/p/plugin.xml][s.pas]showform:Okno"));  // no form maker yet: nothing
    QStringList forms;
    // The opener receives the window as owner and both bracketed names as written. The single
    // entry expected in the list also shows that the call made before registration was not kept
    // and replayed.
    window->RegisterFormXmlOpener([&](QWidget* owner, const QString& xml, const QString& src, const QString& name) {
        EXPECT_EQ(owner, window.get());
        forms << xml + u'|' + src + u'|' + name;
    });
    run(QStringLiteral("[/p/plugin.xml][s.pas]showform:Okno"));
    EXPECT_EQ(forms, QStringList{"/p/plugin.xml|s.pas|Okno"});
    EXPECT_TRUE(shown.empty());
}

TEST_F(CommandStrings, XmlCheckInABoxOrOnTheStatusBar)
{
    QLabel* status = window->StatusPanels[TfGlowny::PanelMessage];
    TfOkno* good = document(QStringLiteral("<a><b/></a>"));
    run(QStringLiteral("analisexml"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Analiza XML"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Analiza XML przebiegła poprawnie."));
    // With "false" the result goes to the status bar. That no box came with it is proved by the
    // later count of two, which has room only for the failed check.
    run(QStringLiteral("analisexml:false"));
    EXPECT_EQ(status->text(), QStringLiteral("Analiza XML przebiegła poprawnie."));
    EXPECT_EQ(beeps, 0);
    (void)good;

    document(QStringLiteral("<a><b></a>"));
    run(QStringLiteral("AnaliseXml:TRUE"));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, QStringLiteral("Analiza XML"));
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("Problem z dokumentem XML."))) << qPrintable(shown[1].text);
    // The document's own line is quoted as text, tags and all.
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("<a><b></a>"))) << qPrintable(shown[1].text);
    run(QStringLiteral("analisexml:nie"));
    EXPECT_FALSE(status->text().isEmpty());
    EXPECT_NE(status->text(), QStringLiteral("Analiza XML przebiegła poprawnie."));
    // Two checks have failed by now, one in a box and one on the status bar, yet there is just one
    // beep.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(shown.size(), 2u);

    // An external entity is never fetched.
    document(QStringLiteral("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>"));
    run(QStringLiteral("analisexml"));
    ASSERT_EQ(shown.size(), 3u);
    // The entity points at a local file, and "root:" in the message would mean that its content
    // had been read.
    EXPECT_FALSE(shown[2].text.contains(QStringLiteral("root:")));
}

TEST_F(CommandStrings, AButtonOfADefinitionFileRunsItsCommand)
{
    // A toolbar button keeps its command before "^^" and its caption after it.
    TfOkno* okno = document(QStringLiteral("ab"));
    okno->Edytor->Core()->SetSelection(0, 2, false);
    QAction button(QStringLiteral("Cytat"));
    // The selected "ab" takes the place of #_#, and the caret lands right after it: seven
    // characters of "&bdquo;" and two of text make 9. The part from "^^" on must not reach the
    // document.
    button.setToolTip(QStringLiteral("[/p/plugin.xml][]insert:&bdquo;#_#&rdquo;^^Cytat"));
    window->DynamicMenuClick(&button);
    EXPECT_EQ(textOf(okno), QStringLiteral("&bdquo;ab&rdquo;"));
    EXPECT_EQ(caretOf(okno), 9) << "after the wrapped text, where the mark stood";
}

}  // namespace
