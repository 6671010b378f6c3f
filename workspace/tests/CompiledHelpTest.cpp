// Compiled help pages in the preview window over the web engine, read from a help file that
// chmcmd makes from the pages below when the tests start.

#include "platform/WebEngineView.h"
#include "platform/testing/WebEngineForTests.h"
#include "workspace/CompiledHelpAddress.h"
#include "workspace/CompiledHelpScheme.h"
#include "workspace/TfPodglad.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// The scheme is declared to the engine before the shared main makes the application.
const bool kPrepared = [] {
    // Initialising a namespace constant runs before main, which is early enough for the engine.
    // SetUp asserts the value, so every test of the fixture depends on this having happened.
    PrepareWebEngineForTests();
    RegisterCompiledHelpScheme();
    return true;
}();

// Missing parent folders are made first, so a page in a subfolder needs no extra step.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The help file is built once for the whole suite and kept in static members, while each test gets
// its own window.
struct CompiledHelp : ::testing::Test {
    static inline QTemporaryDir* dir = nullptr;
    static inline QString chm;

    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        const QString src = dir->filePath(QStringLiteral("src"));
        WriteFile(src + QStringLiteral("/pomoc.hhp"),
                  "[OPTIONS]\nCompiled file=pomoc.chm\nDefault topic=index.htm\nTitle=Pomoc\n\n"
                  "[FILES]\nindex.htm\nrozdzial/strona.htm\nstyl.css\n");
        WriteFile(src + QStringLiteral("/index.htm"),
                  "<html><head><meta charset=\"utf-8\"><title>Spis treści</title>"
                  "<link rel=\"stylesheet\" href=\"styl.css\"></head>"
                  "<body><h1>Kurs</h1><a id=\"dalej\" href=\"rozdzial/strona.htm\">Dalej</a></body></html>");
        WriteFile(src + QStringLiteral("/rozdzial/strona.htm"),
                  "<html><head><meta charset=\"utf-8\"><title>Rozdział drugi</title></head>"
                  "<body><p>Zażółć gęślą jaźń</p></body></html>");
        WriteFile(src + QStringLiteral("/styl.css"), "h1 { color: #1a5fb4; }\n");
        // The outcome of the tool is not examined here. SetUp checks it instead: QFileInfo gives
        // size 0 for a file that does not exist, so a tool that is absent or fails shows up as a
        // failed size check in each test.
        QProcess make;
        make.setWorkingDirectory(src);
        make.start(QStringLiteral(TALDRIX_CHMCMD), {QStringLiteral("pomoc.hhp")});
        make.waitForFinished(60000);
        chm = src + QStringLiteral("/pomoc.chm");
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }

    // The scheme handler and the view maker must be in place before the window is created, since
    // its Podglad comes from the registered maker. The window is a child of owner and is destroyed
    // with it.
    void SetUp() override
    {
        ASSERT_TRUE(kPrepared);
        ASSERT_TRUE(QFileInfo(chm).size() > 0) << "chmcmd made no help file";
        InstallCompiledHelpScheme();
        RegisterWebEngineView();
        window = new TfPodglad(&owner);
        ASSERT_TRUE(window->Podglad);
    }
    // Without a maker, tests run later in the same process do not get the web engine by accident.
    void TearDown() override { RegisterWebViewMaker(nullptr); }

    // The spy is attached before the step runs so that the signal cannot be missed. The result is
    // the success flag of the latest load; false stands both for a failed load and for no answer
    // in time.
    template <typename Step>
    bool Loaded(Step step)
    {
        QSignalSpy finished(window->Podglad, &WebView::LoadFinished);
        step();
        return finished.wait(kWebEngineAnswerMs) && finished.last().at(0).toBool();
    }
    bool Show(const QString& address)
    {
        return Loaded([&] { window->ShowPage(QUrl(address), address, address); });
    }
    // The source arrives through a callback, so the event loop is kept running until it has been
    // called. A separate flag marks the answer, because an empty page would be a valid one.
    QString Source()
    {
        QString html;
        bool done = false;
        window->Podglad->PageSource([&](const QString& h) {
            html = h;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWebEngineAnswerMs));
        return html;
    }

    QWidget owner;
    TfPodglad* window = nullptr;
};

TEST_F(CompiledHelp, PageAndALinkInsideItOpenAndTheAddressFieldGoes)
{
    ASSERT_TRUE(Show(CompiledHelpAddress(chm, QStringLiteral("index.htm"))));
    EXPECT_TRUE(Source().contains(QStringLiteral("<h1>Kurs</h1>")));
    EXPECT_FALSE(window->panelIE->isVisible());

    auto* view = qobject_cast<QWebEngineView*>(window->Podglad->Widget());
    ASSERT_TRUE(view);
    // The page's style sheet comes from the same file.
    QString colour;
    view->page()->runJavaScript(QStringLiteral("getComputedStyle(document.querySelector('h1')).color"),
                                [&](const QVariant& v) { colour = v.toString(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !colour.isEmpty(); }, kWebEngineAnswerMs));
    // The colour #1a5fb4 from the style sheet is 26, 95, 180 in decimal. Seeing it on the heading
    // proves that a second file was fetched from the help file.
    EXPECT_EQ(colour, QStringLiteral("rgb(26, 95, 180)"));
    // The click goes through Loaded because following the link starts a new load, which has to
    // finish before the address is compared.
    ASSERT_TRUE(Loaded([&] { view->page()->runJavaScript(QStringLiteral("document.getElementById('dalej').click()")); }));
    EXPECT_EQ(window->Podglad->Url(), CompiledHelpUrl(chm, QStringLiteral("/rozdzial/strona.htm")));
    EXPECT_TRUE(Source().contains(QStringLiteral("Zażółć gęślą jaźń")));
    EXPECT_FALSE(window->panelIE->isVisible());
}

TEST_F(CompiledHelp, AnEmptyPageShowsTheFilesStartPage)
{
    // The project file names index.htm as its default topic, and that is what an empty page must
    // lead to.
    ASSERT_TRUE(Show(CompiledHelpAddress(chm, QString())));
    EXPECT_TRUE(Source().contains(QStringLiteral("<h1>Kurs</h1>")));
    EXPECT_EQ(window->Podglad->Url(), CompiledHelpUrl(chm, QStringLiteral("/index.htm")));
}

TEST_F(CompiledHelp, BadFilesAndPagesEndOnTheErrorPage)
{
    // Three unsuitable files are prepared: one with no bytes, one with plain text under a help
    // file's extension, and a real HTML page. Because they exist, their rows fail over content,
    // not over a missing file.
    const QString empty = dir->filePath(QStringLiteral("pusty.chm"));
    WriteFile(empty, {});
    const QString text = dir->filePath(QStringLiteral("tekst.chm"));
    WriteFile(text, "To nie jest plik pomocy.\n");
    const QString plain = dir->filePath(QStringLiteral("strona.htm"));
    WriteFile(plain, "<html><body>zwykła strona</body></html>");
    const QString rows[] = {
        CompiledHelpAddress(dir->filePath(QStringLiteral("brak.chm")), QStringLiteral("index.htm")),
        CompiledHelpAddress(empty, QStringLiteral("index.htm")),
        CompiledHelpAddress(text, QStringLiteral("index.htm")),
        CompiledHelpAddress(chm, QStringLiteral("nie-ma.htm")),
        // A file named relative to nobody knows where.
        QStringLiteral("mk:@MSITStore:x.CHM::/a.htm"),
        // Steps out of the file, NUL and drive names, and a file that is no help file.
        CompiledHelpAddress(chm, QStringLiteral("/%2e%2e/%2e%2e/src/index.htm")),
        CompiledHelpAddress(chm, QStringLiteral("index.htm%00.png")),
        CompiledHelpAddress(chm, QStringLiteral("C:/index.htm")),
        QStringLiteral("mk:@MSITStore:") + plain + QStringLiteral("::/index.htm"),
    };
    for (const QString& address : rows) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_FALSE(Show(address));
    }
}

TEST(CompiledHelpAddresses, OpenersAddressChmFilesByTheirPagesAndOtherFilesAsThemselves)
{
    struct Row {
        const char* file;
        const char* page;
        QString address;  // empty: no address
    };
    // The page is joined on as given, without adding a slash, and the extension counts in either
    // case. For an ordinary HTML file the page is dropped and the blanks around the name are
    // trimmed.
    const Row rows[] = {
        {"/pomoc/kurs.chm", "index.htm", QStringLiteral("mk:@MSITStore:/pomoc/kurs.chm::index.htm")},
        // No "^" in the link: the page is empty, the file's start page is shown.
        {"/pomoc/kurs.chm", "", QStringLiteral("mk:@MSITStore:/pomoc/kurs.chm::")},
        {"/pomoc/x.CHM", "/a.htm", QStringLiteral("mk:@MSITStore:/pomoc/x.CHM::/a.htm")},
        {" /pomoc/kurs.html ", "rozdzial2.html", QUrl::fromLocalFile(QStringLiteral("/pomoc/kurs.html")).toString()},
        {"  ", "index.htm", QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const QUrl url = HelpPageAddress(QString::fromUtf8(row.file), QString::fromUtf8(row.page));
        // An invalid address is turned into an empty string, which matches the row where the file
        // name is blank.
        EXPECT_EQ(url.isValid() ? url.toString() : QString(), row.address);
    }

    // A "::" inside a folder name must not cut the path short: the split comes after the .chm
    // file. The scheme name is accepted in lower case, the backslash becomes a slash, and the page
    // gains a leading one.
    const auto parsed = ParseCompiledHelpAddress(QUrl(QStringLiteral("mk:@msitstore:/a::b/k.chm::sub\\p.htm")));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->file, QStringLiteral("/a::b/k.chm"));
    EXPECT_EQ(parsed->page, QStringLiteral("/sub/p.htm"));
    // An address can hold another one inside it, as here within the folder /d/ of the first file.
    // The inner file and its page are what count.
    const auto again = ParseCompiledHelpAddress(
        QUrl(QStringLiteral("mk:@MSITStore:/a/k.chm::/d/@MSITStore:/b/m.chm::/d/styl.css")));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->file, QStringLiteral("/b/m.chm"));
    EXPECT_EQ(again->page, QStringLiteral("/d/styl.css"));
}

}  // namespace
