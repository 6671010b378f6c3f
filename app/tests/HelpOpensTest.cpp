// Help as a user asks for it: F1 with no document, on an empty line, in a text of another
// language and on a word of a PHP, HTML, CSS or JavaScript document, Pomoc › Pomoc, and the
// Help menu's online manual with no browser to take it. The shipped lexers, variants and help
// pages are used; the help panel's view records its pages; the desktop's opener is a script on
// PATH that writes down the arguments it was given.

#include "app/tests/DocumentAreaRig.h"
#include "document/run/WariantyConfigFile.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/testing/FakeWebView.h"
#include "platform/testing/FileBytes.h"
#include "storage/database/LumConfig.h"
#include "workspace/TfPomoc.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

namespace {

// The root of the source tree, set at build time. The shipped data is read from there, whatever
// folder the test runs in.
const QString kSource = QStringLiteral(TALDRIX_SOURCE_DIR);

// Adds a recording web view and a stand-alone opener script to the document area's fixture. A test
// puts a document in place, presses F1 or triggers a menu item, and then looks at three places:
// the navigations of the help panel, the file the script wrote, and the messages in `asked`.
struct HelpOpens : DocumentAreaRig {
    QString bin;
    QString record;
    // PATH as it was before the script's folder was put in front of it; TearDown puts it back,
    // because the environment belongs to the whole test process.
    QByteArray savedPath;

    void SetUp() override
    {
        // Registered before the base class sets up, so that the fake view is what the window finds
        // from its beginning.
        FakeWebView::Register();
        DocumentAreaRig::SetUp();
        services.config = window->Config();
        window->SyntaxManager->LoadFromFile(kSource + QStringLiteral("/data/LexLib.lxl"));
        // What a user gets: the shipped variants and help pages.
        const QString variants = TWariantyConfigFile::FilePath();
        QDir().mkpath(QFileInfo(variants).path());
        // QFile::copy does not overwrite, so a variants file that is already there has to go first
        // or the copy fails.
        QFile::remove(variants);
        ASSERT_TRUE(QFile::copy(kSource + QStringLiteral("/data/sfiles/sfiles.xml"), variants));
        // The program folder's path ends with a slash, so the parts are simply joined. The
        // fixture's Index() relies on the same place.
        const QString help = Folders().programFolder + QStringLiteral("data/help/");
        QDir().mkpath(help);
        for (const QFileInfo& page : QDir(kSource + QStringLiteral("/data/help")).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(page.filePath(), help + page.fileName()));

        // The desktop's opener: it writes its argument count and arguments, and ends with the
        // code the test chose (3: no program for the address, as with no browser installed).
        bin = dir.filePath(QStringLiteral("bin"));
        record = dir.filePath(QStringLiteral("opened.txt"));
        QDir().mkpath(bin);
        // The script reads its exit code from this file at each run, so the file has to exist
        // before the first one. A test can change the code later without writing the script again.
        OpenerExitsWith(0);
        // The count comes first and each argument follows on a line of its own. One address gives
        // two lines, "1" and the address; an address broken apart by a shell would show a higher
        // count.
        writeBytes(bin + QStringLiteral("/xdg-open"),
                   QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1'\nread code < '%2'\nexit \"$code\"\n")
                       .arg(record, dir.filePath(QStringLiteral("code")))
                       .toUtf8());
        // Without the execute right the script could not be started and the search along PATH
        // would pass it over.
        QFile(bin + QStringLiteral("/xdg-open")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        savedPath = qgetenv("PATH");
        // The script's folder stands first, so it is found before an xdg-open installed on the
        // machine, and no real browser opens during the tests.
        qputenv("PATH", bin.toUtf8() + ':' + savedPath);

        window->TrybZakladkowy = true;
        window->resize(1000, 700);
        window->show();
        window->activateWindow();
        // Key presses are sent to the widget with the focus, and a window that is not active gives
        // its widgets none.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        // The environment goes back first. The web view's maker is withdrawn last, after the base
        // class has taken its things down.
        qputenv("PATH", savedPath);
        DocumentAreaRig::TearDown();
        RegisterWebViewMaker(nullptr);
    }

    void OpenerExitsWith(int code) { writeBytes(dir.filePath(QStringLiteral("code")), QByteArray::number(code) + '\n'); }

    // A document holding the text, the caret where "|" stands (or the text between two "|"
    // selected), its editor focused.
    TfOkno* Document(const QString& name, QString text)
    {
        // The text must hold at least one bar. "str_replace|" gives first = 11 and no second bar,
        // so the caret goes behind the word. With two, the second is looked up after the first was
        // removed, so both positions already fit the clean text and their difference is the length
        // of the selection.
        const qsizetype first = text.indexOf(u'|');
        text.remove(first, 1);
        const qsizetype second = text.indexOf(u'|');
        if (second >= 0)
            text.remove(second, 1);
        const QString path = dir.filePath(name);
        // The file is written as UTF-8, but the positions count QString characters. For "zażółć"
        // these differ, so the positions must come from the string and not from the bytes.
        writeBytes(path, text.toUtf8());
        window->OtworzPliki({path});
        // The active window may be missing or of another kind; the cast then gives null and the
        // calling test stops at its assertion.
        auto* okno = qobject_cast<TfOkno*>(window->ActiveOkno());
        if (!okno)
            return nullptr;
        TSyntMemoCore* core = okno->Edytor->Core();
        if (second >= 0)
            core->SetSelection(int(first), int(second - first), false);
        else
            core->SetCaretStrPos(int(first));
        okno->Edytor->setFocus();
        // F1 goes to the widget that has the focus, so a document whose editor does not get it
        // within five seconds is reported as null.
        return QTest::qWaitFor([okno] { return okno->Edytor->hasFocus(); }, 5000) ? okno : nullptr;
    }
    void PressF1()
    {
        // Sent where a real key press would arrive: to the focused widget, or to the window itself
        // when there is none, as with no document open.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_F1);
    }
    QAction* HelpItem(const QString& caption)
    {
        // Captions carry an "&" before their access key, which is removed for the comparison. A
        // hidden item counts as absent, since a user could not choose it.
        for (QAction* a : window->mnPomoc->actions())
            if (a->text().remove(u'&') == caption && a->isVisible())
                return a;
        return nullptr;
    }

    // What the opener was given: its arguments; empty until it ran.
    QStringList Opened()
    {
        QFile f(record);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        // The last line ends with a line break, so the split leaves an empty string behind it:
        // "1\naddress\n" gives three parts, of which two are kept. An empty file ends up as an
        // empty list, just like a missing one.
        lines.removeLast();
        return lines;
    }
    QStringList WaitForOpened()
    {
        // The script writes its lines at once, after starting; until then there is nothing.
        const bool written = QTest::qWaitFor(
            [&] { return !Opened().isEmpty() && Opened().size() == Opened().value(0).toInt() + 1; }, 10000);
        // The record is complete when it has one line more than its first line says: "1" and one
        // address make two. This keeps a half-written file from being taken for the result. After
        // ten seconds the list is empty, which fails the caller's comparison.
        return written ? Opened() : QStringList();
    }
    QStringList Navigations() const
    {
        // The panel is made when it is first needed, so before that there are no navigations to
        // list. The cast holds because the registered maker makes FakeWebView objects. "Navigate "
        // is nine characters long, so mid(9) leaves the address.
        QStringList out;
        if (window->fPomoc && window->fPomoc->Podglad)
            for (const QString& call : static_cast<FakeWebView*>(window->fPomoc->Podglad)->Calls)
                if (call.startsWith(QStringLiteral("Navigate ")))
                    out << call.mid(9);
        return out;
    }
    bool PomocShown() const { return window->PCWyniki->currentWidget()->objectName() == QStringLiteral("pgPomoc"); }
    QString Index() const { return Folders().programFolder + QStringLiteral("data/help/index.html"); }
    QString StatusMessage() const { return window->StatusPanels[TfGlowny::PanelMessage]->text(); }
};

// Where F1 finds no word with a manual behind it, the program's own help has to appear. The menu
// item must do so even with the caret on a PHP word, where F1 itself would go to the online
// manual.
TEST_F(HelpOpens, F1AwayFromAWordAndPomocFromTheMenuShowTheProgramsHelpOnThePomocPage)
{
    struct Case {
        const char* what;
        const char* file;  // null: no document
        const char* text;
        bool menu;  // Pomoc › Pomoc instead of F1
    };
    const Case cases[] = {
        {"F1 with no document", nullptr, nullptr, false},
        {"F1 on an empty line of PHP", "pusta.php", "<?php\n$a = 1;\n|\n", false},
        {"F1 on a word of a plain text", "notatka.txt", "str_replace|", false},
        {"F1 after a blank in CSS", "styl.css", "p { color: |}", false},
        {"Pomoc › Pomoc on a PHP word", "menu.php", "<?php str_replace|($a);", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file) {
            ASSERT_TRUE(Document(QString::fromLatin1(c.file), QString::fromUtf8(c.text)));
        }
        // Puts another page in front, so that a Pomoc page left over from the case before cannot
        // pass for the result of this one.
        window->PCWyniki->setCurrentWidget(window->PCWyniki->findChild<QWidget*>(QStringLiteral("pgWyniki")));
        // The view's record grows over all the cases. Remembering its length lets the check below
        // compare just what this case added, which must be exactly one navigation.
        const qsizetype before = Navigations().size();
        if (c.menu) {
            QAction* item = HelpItem(QStringLiteral("Pomoc"));
            ASSERT_TRUE(item);
            EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F1));
            item->trigger();
        } else {
            PressF1();
        }
        EXPECT_TRUE(PomocShown());
        ASSERT_TRUE(window->fPomoc);
        EXPECT_TRUE(window->fPomoc->isVisible());
        EXPECT_EQ(Navigations().mid(before), QStringList{QUrl::fromLocalFile(Index()).toString()});
        EXPECT_EQ(window->fPomoc->URL, Index()) << "Początek goes back to the index";
    }
    EXPECT_TRUE(Opened().isEmpty()) << "no browser for the program's own help";
    EXPECT_TRUE(asked.empty());
}

TEST_F(HelpOpens, F1OnAWordOpensTheVariantsOnlineManualWithTheWordPercentEncoded)
{
    struct Case {
        const char* file;
        const char* text;
        const char* address;
    };
    // The word is encoded as UTF-8 bytes: a blank becomes %20, a quotation mark %22 and "ż" the
    // two bytes %C5%BC. "&" has to become %26, since it would otherwise end the pattern and begin
    // a new parameter. The slash stays as it is.
    const Case cases[] = {
        {"a.php", "<?php\necho str_replace|('a', 'b', $s);\n",
         "https://www.php.net/manual-lookup.php?pattern=str_replace&scope=quickref"},
        {"b.php", "<?php\necho |\"&/zażółć|;\n",
         "https://www.php.net/manual-lookup.php?pattern=%22%26/za%C5%BC%C3%B3%C5%82%C4%87&scope=quickref"},
        // A command in the word stays text of the address: the opener gets one argument.
        {"c.php", "<?php\n|$(touch zlapany); `touch zlapany`|\n",
         "https://www.php.net/manual-lookup.php?pattern=%24%28touch%20zlapany%29%3B%20%60touch%20zlapany%60&scope=quickref"},
        {"styl.css", "p { color|: red; }", "https://developer.mozilla.org/pl/docs/Web/CSS/color"},
        {"strona.html", "<html><body><table|></table></body></html>", "https://developer.mozilla.org/pl/search?q=table"},
        // JavaScript inside an HTML page: the page's variant knows where to look.
        {"skrypt.html", "<script>document.getElementById|('x');</script>",
         "https://developer.mozilla.org/pl/search?q=getElementById"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The record of the case before would satisfy WaitForOpened at once, so it is removed
        // before the key is pressed.
        QFile::remove(record);
        ASSERT_TRUE(Document(QString::fromLatin1(c.file), QString::fromUtf8(c.text)));
        window->PCWyniki->setCurrentWidget(window->PCWyniki->findChild<QWidget*>(QStringLiteral("pgWyniki")));
        PressF1();
        // The leading "1" is the argument count, so this checks both the address and that it
        // arrived in one piece.
        EXPECT_EQ(WaitForOpened(), (QStringList{QStringLiteral("1"), QString::fromLatin1(c.address)}));
        EXPECT_FALSE(PomocShown()) << "no empty help page beside the browser";
    }
    // Had a shell run the selected text, touch would have left this file behind. Both the test's
    // folder and the current one are searched, since either could have been the shell's working
    // folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("zlapany"))));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("zlapany"))));
    // Other questions to the user are allowed here; just a message about the browser would mean
    // that an address was refused.
    for (const Asked& a : asked)
        EXPECT_FALSE(a.text.contains(QStringLiteral("przeglądarce"))) << "the opener took every address: " << a.text.toStdString();
}

// Unlike a plain text, this document has a language the program can name, so F1 does not fall back
// to the general help. It tells the user in the status bar where to set an address.
TEST_F(HelpOpens, F1InAJavaScriptFileSaysPlainlyThatNoDocumentationIsSet)
{
    ASSERT_TRUE(Document(QStringLiteral("skrypt.js"), QStringLiteral("document.getElementById|('x');\n")));
    window->PCWyniki->setCurrentWidget(window->PCWyniki->findChild<QWidget*>(QStringLiteral("pgWyniki")));
    PressF1();
    EXPECT_EQ(StatusMessage(),
              QStringLiteral("Brak dokumentacji dla „javascript”: ustaw ją w wariancie dokumentu (Opcje › Ustawienia plików)."));
    EXPECT_FALSE(PomocShown());
}

TEST_F(HelpOpens, ABrowserThatCannotBeStartedIsReportedWithTheAddress)
{
    // Has to be set before F1 is pressed, since the script reads the code when it runs.
    OpenerExitsWith(3);
    const QString php = QStringLiteral("https://www.php.net/manual-lookup.php?pattern=strlen&scope=quickref");

    // F1 on a PHP function.
    ASSERT_TRUE(Document(QStringLiteral("a.php"), QStringLiteral("<?php echo strlen|($s);")));
    PressF1();
    // The script is a process of its own and its exit code is known after it has ended, so the
    // message comes some time after the key press.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.empty(); }, 10000));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("Nie udało się otworzyć w przeglądarce adresu:"))) << asked[0].text.toStdString();
    EXPECT_TRUE(asked[0].text.contains(php));
    // The code the script ended with must be in the message, next to the address the user can
    // copy.
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("kod 3")));

    // Pomoc › Dokumentacja PHP, the online manual.
    QAction* manual = HelpItem(QStringLiteral("Dokumentacja PHP"));
    ASSERT_TRUE(manual);
    manual->trigger();
    // The menu item adds a second message to the first; the list is not cleared between the steps,
    // so the sizes 1, 2 and 3 mark the three attempts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() == 2; }, 10000));
    EXPECT_TRUE(asked[1].text.contains(QStringLiteral("https://www.php.net/manual/pl/")));

    // No opener on the system at all, and no browser the toolkit knows of.
    const QByteArray browser = qgetenv("BROWSER");
    const QByteArray defaultBrowser = qgetenv("DEFAULT_BROWSER");
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    // No folder of this name is made, so the search for the opener finds nothing. PATH is changed
    // just for the length of the trigger, and then points to the script's folder again.
    qputenv("PATH", dir.filePath(QStringLiteral("leer")).toUtf8());
    manual->trigger();
    qputenv("PATH", bin.toUtf8() + ':' + savedPath);
    if (!browser.isNull())
        qputenv("BROWSER", browser);
    if (!defaultBrowser.isNull())
        qputenv("DEFAULT_BROWSER", defaultBrowser);
    // Waited for after the environment is restored, so a failure here does not leave the changed
    // variables behind for other tests.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() == 3; }, 10000));
    EXPECT_TRUE(asked[2].text.contains(QStringLiteral("nie znaleziono programu xdg-open")));
}

TEST_F(HelpOpens, WithoutAWebViewTheHelpOpensInTheBrowserAndWithoutItsFilesPomocSaysSo)
{
    // Withdrawn after the window was made but before the help panel was asked for, so the request
    // for help has to cope without a view.
    RegisterWebViewMaker(nullptr);
    PressF1();
    EXPECT_EQ(WaitForOpened(), (QStringList{QStringLiteral("1"), QUrl::fromLocalFile(Index()).toString(QUrl::FullyEncoded)}));
    EXPECT_FALSE(PomocShown()) << "a page that could only stay blank";

    // The view is available again, so the missing pages are the one reason left for the message
    // below.
    FakeWebView::Register();
    QDir(Folders().programFolder + QStringLiteral("data/help")).removeRecursively();
    HelpItem(QStringLiteral("Pomoc"))->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("Pomoc nie jest dostępna"))) << asked[0].text.toStdString();
    EXPECT_FALSE(PomocShown());
    // An empty list covers both a panel that was not made and one that was sent nowhere.
    EXPECT_TRUE(Navigations().isEmpty());
}

// The shipped pages: each is Polish UTF-8 with the shared style, is reached from the index,
// and every link between them leads to a page that is there.
TEST(HelpOpensPages, EveryPageIsReachedFromTheIndexAndEveryLinkLeadsToAShippedFile)
{
    // Reads the pages in the source tree directly and needs neither a window nor the fixture's
    // copies.
    const QDir help(kSource + QStringLiteral("/data/help"));
    const QStringList pages = help.entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
    ASSERT_GE(pages.size(), 6);
    // The first group is the target without its fragment: "a.html#x" gives "a.html", and "#x"
    // gives an empty string, which is skipped below as a link within the page.
    const QRegularExpression link(QStringLiteral(R"re((?:href|src)="([^"#]*)(#[^"]*)?")re"));
    // The walk goes from page to page through a queue. A name enters `reached` at the moment it is
    // queued, so pages that link to each other are read once and the walk ends.
    QSet<QString> reached{QStringLiteral("index.html")};
    QStringList queue{QStringLiteral("index.html")};
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        QFile f(help.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
        const QByteArray bytes = f.readAll();
        const QString text = QString::fromUtf8(bytes);
        SCOPED_TRACE(page.toStdString());
        // Decoding replaces invalid bytes with a substitute character, so bytes that are not UTF-8
        // do not come back the same.
        EXPECT_EQ(text.toUtf8(), bytes) << "UTF-8";
        EXPECT_TRUE(text.contains(QStringLiteral("<html lang=\"pl\">")));
        EXPECT_TRUE(text.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        EXPECT_TRUE(text.contains(QStringLiteral("href=\"styl.css\"")));
        EXPECT_FALSE(text.contains(QStringLiteral("TODO")));
        for (auto m = link.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            if (target.isEmpty() || target.contains(QStringLiteral("://")))
                continue;
            EXPECT_TRUE(QFileInfo(help.filePath(target)).isFile()) << target.toStdString();
            // Just pages are followed further. A style sheet or an image has to exist, but is not
            // searched for links.
            if (target.endsWith(QStringLiteral(".html")) && !reached.contains(target)) {
                reached.insert(target);
                queue << target;
            }
        }
    }
    // The opposite direction: a page in the folder that no link led to is named here, since a
    // reader could not find it.
    for (const QString& page : pages)
        EXPECT_TRUE(reached.contains(page)) << page.toStdString() << " is not reached from the index";
}

}  // namespace
