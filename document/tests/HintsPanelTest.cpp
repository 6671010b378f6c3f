// The hints panel: pictures, colours and the style-block preview over a recording web view,
// and the document window's refresh timer feeding it from the caret. Timers are driven.

#include "document/Okno.h"
#include "document/TfPodpowiedzi.h"
#include "document/hints/HintsCss.h"
#include "document/tests/DocumentFileRig.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/testing/AnalysisDoc.h"
#include "platform/testing/FakeWebView.h"

#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Drives the hints panel in two ways: directly through ShowImage, ShowColor, ShowCSS and ShowInfo,
// and through a document window whose refresh ticks read the tag or style block at the caret and
// choose what to show. The fixture builds one panel and hands the same object to the host, so both
// ways change the same pages and the same lastImage, lastColor and lastCSS. Those fields hold the
// last request, even a failed one, and let a repeated request be skipped while its page is
// showing. The style preview goes through a file in the temporary folder, which the tests read
// back, while the web view only records its calls.
class HintsRig : public DocumentFileRig {
protected:
    void SetUp() override
    {
        // The base comes first because it prepares the folders and the host used below. The
        // program folder and the web view maker are then set before the panel is built, so that no
        // part of it sees the earlier values.
        DocumentFileRig::SetUp();
        // The shipped lexers, vocabularies and sample picture are read from the source tree.
        AppFolders folders = Folders();
        folders.programFolder = QStringLiteral(TALDRIX_SOURCE_DIR "/");
        SetFolders(folders);
        FakeWebView::Register();
        panel = new TfPodpowiedzi(host.get(), &host->Window);
        host->Hints = panel;
    }
    void TearDown() override
    {
        // The maker is registered for the whole process, so it is cleared here to keep the
        // recording view from reaching later tests.
        RegisterWebViewMaker({});
        DocumentFileRig::TearDown();
    }

    // Writes a plain picture under the test's folder, making subfolders as needed, with the format
    // taken from the extension. A second call with the same name replaces the file, which is how a
    // test changes a picture on disk.
    QString picture(const QString& name, int w, int h)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    static QStringList lines(const QByteArray& bytes)
    {
        // Splitting "a\r\nb\r\n" gives "a", "b" and an empty piece. That last piece is checked and
        // taken off, so the list holds just the real lines; text after the final line end would
        // fail the check.
        QStringList all = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        EXPECT_EQ(all.takeLast(), QString()) << "every line ends with CR LF";
        return all;
    }
    QStringList preview() const
    {
        QFile f(TfPodpowiedzi::PreviewFile());
        // A file that cannot be opened gives one marker line, so a comparison fails with readable
        // text and does not pass for an empty preview.
        return f.open(QIODevice::ReadOnly) ? lines(f.readAll()) : QStringList{QStringLiteral("<none>")};
    }
    QWidget* page() const { return panel->PC->currentWidget(); }

    TfPodpowiedzi* panel = nullptr;
};

// ---- the panel on its own ----

class HintsPanel : public HintsRig {};

TEST_F(HintsPanel, StartsOnTheGeneralPageWithItsTabsHidden)
{
    // The object name matters beyond this test: the panel passes it on when it asks the host for
    // the palette.
    EXPECT_EQ(panel->objectName(), QStringLiteral("fPodpowiedzi"));
    EXPECT_EQ(page(), panel->pgOgolne);
    EXPECT_TRUE(panel->PC->tabBar()->isHidden());
    QStringList captions;
    for (int i = 0; i < panel->PC->count(); ++i)
        captions << panel->PC->tabText(i);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Ogólne"), QStringLiteral("IMG"), QStringLiteral("Kolor"),
                                     QStringLiteral("CSS")}));
    EXPECT_EQ(panel->sLabel1->text(), QStringLiteral("Brak podpowiedzi kontekstowych."));
    // The web engine waits for the first style block.
    EXPECT_EQ(panel->IECSS, nullptr);
}

TEST_F(HintsPanel, ShowsAPictureWithItsSizeAndLoadsTheSamePathOnceWhileShown)
{
    const QString path = picture(QStringLiteral("img/zółw.png"), 64, 32);
    EXPECT_TRUE(panel->ShowImage(nullptr, path));
    EXPECT_EQ(page(), panel->pgIMG);
    EXPECT_EQ(panel->imgLabel1->text(), QStringLiteral("64x32"));
    EXPECT_EQ(panel->imgLabel2->text(), path);
    EXPECT_EQ(panel->lastImage, path);

    // Changed on disk: not read again while the picture page stays...
    picture(QStringLiteral("img/zółw.png"), 10, 12);
    EXPECT_TRUE(panel->ShowImage(nullptr, path));
    EXPECT_EQ(panel->imgLabel1->text(), QStringLiteral("64x32"));
    // ...but after another page the new content shows.
    EXPECT_TRUE(panel->ShowInfo(nullptr));
    EXPECT_EQ(page(), panel->pgOgolne);
    // The path still equals lastImage here, so the repeat is skipped only when the picture page is
    // also the current one.
    EXPECT_TRUE(panel->ShowImage(nullptr, path));
    EXPECT_EQ(panel->imgLabel1->text(), QStringLiteral("10x12"));
}

TEST_F(HintsPanel, PicturesThatCannotBeShownLeaveThePageAsItWas)
{
    // A bitmap header that claims 30000 x 30000 pixels: far more than a picture may take.
    QByteArray huge("BM");
    // Copies the number in the machine's own byte order, which is the order a bitmap needs on a
    // little-endian machine.
    auto le32 = [&](qint32 v) { huge.append(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [&](qint16 v) { huge.append(reinterpret_cast<const char*>(&v), 2); };
    // The pixels start at 54, after a file header of 14 bytes and an information header of 40. At
    // 24 bits a pixel the claimed size needs 2.7 billion bytes, while only 16 follow, so the
    // refusal has to come without making room for the whole picture.
    le32(54 + 16); le32(0); le32(54);
    le32(40); le32(30000); le32(30000); le16(1); le16(24); le32(0); le32(0); le32(2835); le32(2835); le32(0); le32(0);
    huge.append(16, '\0');
    // A copy of a valid PNG under a .txt name: readable content is not enough for a file to be
    // shown.
    const QString jpegAsText = QFileInfo(picture(QStringLiteral("p.png"), 4, 4)).absolutePath() + QStringLiteral("/p.txt");
    QFile::copy(dir.filePath(QStringLiteral("p.png")), jpegAsText);

    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"vanished", dir.filePath(QStringLiteral("nie-ma.png"))},
        {"no picture format", jpegAsText},
        {"damaged", file(QStringLiteral("zepsuty.png"), "\x89PNG\r\n\x1a\n garbage")},
        {"too large", file(QStringLiteral("wielki.bmp"), huge)},
        {"metafile", file(QStringLiteral("rys.wmf"), QByteArray("\xd7\xcd\xc6\x9a", 4) + QByteArray(40, '\0'))},
    };
    // Starting from the colour page tells a page left alone from a fall back to the general one.
    ASSERT_TRUE(panel->ShowColor(nullptr, QStringLiteral("red")));
    for (const auto& c : cases) {
        EXPECT_FALSE(panel->ShowImage(nullptr, c.path)) << c.what;
        EXPECT_EQ(page(), panel->pgCOLOR) << c.what;
        // The path is remembered although nothing was shown.
        EXPECT_EQ(panel->lastImage, c.path) << c.what;
    }
}

TEST_F(HintsPanel, DoubleClicksOpenThePictureAndThePaletteOnTheColour)
{
    host->Window.show();
    const QString path = picture(QStringLiteral("a b.png"), 8, 8);
    ASSERT_TRUE(panel->ShowImage(nullptr, path));
    QTest::mouseDClick(panel->Image, Qt::LeftButton);
    // The space in the file name has to arrive encoded, so the expected address is built with full
    // encoding from the same path.
    EXPECT_EQ(host->Calls(QStringLiteral("OpenUrl")),
              QStringList{QStringLiteral("OpenUrl(%1)").arg(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded))});

    ASSERT_TRUE(panel->ShowColor(nullptr, QStringLiteral(" #f80 ")));
    QTest::mouseDClick(panel->Shape, Qt::LeftButton);
    // The short form is trimmed and widened before it is passed on: " #f80 " becomes #ff8800.
    EXPECT_EQ(host->Calls(QStringLiteral("Paleta")),
              QStringList{QStringLiteral("PaletaKolorowWybierzKolor(fPodpowiedzi,#ff8800)")});

    // Nothing was shown yet: nothing to open.
    TfPodpowiedzi fresh(host.get());
    fresh.ImageDblClick();
    EXPECT_EQ(host->Calls(QStringLiteral("OpenUrl")).size(), 1);
}

// ---- colours ----

class ShowColor : public HintsRig {};

TEST_F(ShowColor, NamesAndHexTextsGiveTheirColourOthersFail)
{
    // Taken from the running palette because the button colour depends on the desktop's style.
    const QColor button = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    const struct {
        QString text;
        QString label;  // empty: not a colour
    } cases[] = {
        {QStringLiteral("#abc"), QStringLiteral("#aabbcc")},
        {QStringLiteral("#ABCDEF"), QStringLiteral("#abcdef")},
        {QStringLiteral("  red  "), QStringLiteral("#ff0000")},
        {QStringLiteral("RED"), QStringLiteral("#ff0000")},
        {QStringLiteral("Navy"), QStringLiteral("#000080")},
        {QStringLiteral("orange"), QStringLiteral("#ff8000")},
        {QStringLiteral("moneygreen"), QStringLiteral("#c0dcc0")},
        {QStringLiteral("cream"), QStringLiteral("#fffbf0")},
        {QStringLiteral("BtnFace"), button.name()},
        {QStringLiteral("none"), QStringLiteral("none")},
        {QStringLiteral("Default"), QStringLiteral("default")},
        {QStringLiteral("#12"), {}},
        {QStringLiteral("#1234"), {}},
        {QStringLiteral("#12345g"), {}},
        {QStringLiteral("#"), {}},
        {QStringLiteral("rgb(1,2,3)"), {}},
        {QStringLiteral("grey"), {}},
        {QStringLiteral("pink"), {}},
        {QStringLiteral("Orange"), {}},
        {QStringLiteral("clred"), {}},
        {QStringLiteral("   "), {}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        // Back to the general page before each text, so a success has to switch the page and a
        // failure has to leave it, whatever the previous case showed.
        panel->ShowInfo(nullptr);
        const bool shown = panel->ShowColor(nullptr, c.text);
        EXPECT_EQ(shown, !c.label.isEmpty()) << c.text.toStdString();
        // The trimmed text is kept for failures too, so a later call compares with the last text
        // asked for and not with the last colour shown.
        EXPECT_EQ(panel->lastColor, c.text.trimmed()) << c.text.toStdString();
        if (!shown) {
            EXPECT_EQ(page(), panel->pgOgolne) << c.text.toStdString();
            continue;
        }
        EXPECT_EQ(page(), panel->pgCOLOR) << c.text.toStdString();
        EXPECT_EQ(panel->colorLabel1->text(), c.label) << c.text.toStdString();
    }
    ASSERT_TRUE(panel->ShowColor(nullptr, QStringLiteral("#abc")));
    // Each digit of the short form is doubled: aa, bb and cc are 170, 187 and 204.
    EXPECT_EQ(panel->ShapeColor, QColor(170, 187, 204));
    ASSERT_TRUE(panel->ShowColor(nullptr, QStringLiteral("none")));
    // "none" is accepted as a colour but painted fully transparent.
    EXPECT_EQ(panel->ShapeColor.alpha(), 0);
}

TEST_F(ShowColor, TheSameTextWhileShownIsNotWorkedOutAgain)
{
    ASSERT_TRUE(panel->ShowColor(nullptr, QStringLiteral("red")));
    // A mark that working the colour out again would overwrite with #ff0000. It survives the next
    // call because " red" trims to the text already shown.
    panel->colorLabel1->setText(QStringLiteral("x"));
    EXPECT_TRUE(panel->ShowColor(nullptr, QStringLiteral(" red")));
    EXPECT_EQ(panel->colorLabel1->text(), QStringLiteral("x"));
    // A failure in between sends the caller to the general page; the same text then works.
    EXPECT_FALSE(panel->ShowColor(nullptr, QStringLiteral("grey")));
    panel->ShowInfo(nullptr);
    EXPECT_TRUE(panel->ShowColor(nullptr, QStringLiteral("red")));
    EXPECT_EQ(panel->colorLabel1->text(), QStringLiteral("#ff0000"));
}

// ---- the style-block preview ----

TEST(ShowCssUrls, RelativeReferencesAreRewrittenOthersStay)
{
    const QSet<QString> files = {QStringLiteral("/www/img/tlo.png"), QStringLiteral("/www/b.png")};
    // Stands in for the disk, so the rewriting is tested on made-up paths. Only the two files in
    // the set exist.
    const HintsFileExists exists = [&](const QString& p) { return files.contains(p); };
    const QString www = QStringLiteral("/www/");
    // The document's folder wins when the file is there. Otherwise an open project's folder is
    // used without asking whether the file exists, and with no project the document's folder is
    // used after all: img/nowy.png becomes /proj/img/nowy.png or /www/img/nowy.png.
    const QString proj = QStringLiteral("/proj/");
    const struct {
        QString block;
        QString project;
        QString expected;
    } cases[] = {
        {QStringLiteral("background: url(img/tlo.png)"), {}, QStringLiteral("background: url(/www/img/tlo.png)")},
        {QStringLiteral("a: url(C:/a.png); b: url(a); c: url(/abs/x.png)"), proj,
         QStringLiteral("a: url(C:/a.png); b: url(a); c: url(/abs/x.png)")},
        {QStringLiteral("url(http://x.pl/y.png) url(data:image/png;base64,AAAA)"), {},
         QStringLiteral("url(http://x.pl/y.png) url(data:image/png;base64,AAAA)")},
        {QStringLiteral("url(img/tlo.png), url(b.png)"), {}, QStringLiteral("url(/www/img/tlo.png), url(/www/b.png)")},
        {QStringLiteral("url(\"a b.png\") url( 'b.png' )"), {}, QStringLiteral("url(\"/www/a b.png\") url( '/www/b.png' )")},
        // Not beside the document: the project's folder instead, when a project is open.
        {QStringLiteral("url(img/nowy.png) url(b.png)"), proj, QStringLiteral("url(/proj/img/nowy.png) url(/www/b.png)")},
        {QStringLiteral("url(img/nowy.png)"), {}, QStringLiteral("url(/www/img/nowy.png)")},
        // A url( without its ")" ends the search; what came before is done.
        {QStringLiteral("url(b.png) url(img/tlo.png"), {}, QStringLiteral("url(/www/b.png) url(img/tlo.png")},
        {QStringLiteral("url()url(\"\")"), {}, QStringLiteral("url()url(\"\")")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HintsRewriteUrls(c.block, www, c.project, exists), c.expected) << c.block.toStdString();

    // Every replacement lengthens the text by the five characters of "/www/", so ten in a row show
    // that the search keeps its place behind what it inserted.
    QString ten, tenDone;
    for (int i = 0; i < 10; ++i) {
        ten += QStringLiteral("url(b.png) ");
        tenDone += QStringLiteral("url(/www/b.png) ");
    }
    EXPECT_EQ(HintsRewriteUrls(ten, www, {}, exists), tenDone);

    // A folder whose name would end the reference early keeps it whole.
    const auto none = [](const QString&) { return false; };
    // Without quotes, a space, a bracket or an apostrophe needs a backslash to stay part of the
    // address. Inside double quotes the same characters are harmless, so the folder goes in
    // unchanged.
    EXPECT_EQ(HintsRewriteUrls(QStringLiteral("url(x.png) url(\"x.png\")"), QStringLiteral("/a (1)/it's/"), {}, none),
              QStringLiteral("url(/a\\ \\(1\\)/it\\'s/x.png) url(\"/a (1)/it's/x.png\")"));
    // An untitled document has no folder: only the project's is tried.
    EXPECT_EQ(HintsRewriteUrls(QStringLiteral("url(x.png)"), {}, {}, none), QStringLiteral("url(x.png)"));
    EXPECT_EQ(HintsRewriteUrls(QStringLiteral("url(x.png)"), {}, proj, none), QStringLiteral("url(/proj/x.png)"));
}

class ShowCss : public HintsRig {};

TEST_F(ShowCss, WritesTheFiveLinesAndLoadsThePageOnceThenReloads)
{
    // The outer spaces and braces are taken off before the block is kept and written. The selector
    // loses its pseudo-class and is lowercased, so "A:Hover" styles a plain "a".
    EXPECT_TRUE(panel->ShowCSS(nullptr, QStringLiteral("  { color: red; }  "), QStringLiteral("A:Hover")));
    QPointer<FakeWebView> view = FakeWebView::Last();
    ASSERT_TRUE(view);
    EXPECT_EQ(panel->IECSS, view);
    EXPECT_EQ(view->Widget()->parentWidget(), panel->pgCSS);
    EXPECT_EQ(page(), panel->pgCSS);
    EXPECT_EQ(preview(), (QStringList{QStringLiteral("<html><head><meta charset=\"utf-8\"><style type=\"text/css\">"),
                                      QStringLiteral("a {color: red;}"), QStringLiteral("</style></head><body>"),
                                      QStringLiteral("<a>Przykładowy element</a>"), QStringLiteral("</body></html>")}));
    EXPECT_EQ(panel->lastCSS, QStringLiteral("color: red;"));
    EXPECT_EQ(panel->IECSSTag, 1);
    const QString address = QUrl::fromLocalFile(TfPodpowiedzi::PreviewFile()).toString();
    // The order counts: scripts and local files are switched off before the first page is loaded,
    // so the preview never runs without those limits.
    EXPECT_EQ(view->Calls, (QStringList{QStringLiteral("JavaScript 0"), QStringLiteral("LocalFiles 0"),
                                        QStringLiteral("Navigate ") + address}));
    // Drops the two settings, so the counts below are about loading alone.
    view->Calls.removeFirst();
    view->Calls.removeFirst();

    // The same declarations under another selector: the first preview stays.
    EXPECT_TRUE(panel->ShowCSS(nullptr, QStringLiteral("color: red;"), QStringLiteral("p")));
    EXPECT_EQ(preview().value(1), QStringLiteral("a {color: red;}"));
    EXPECT_EQ(view->Calls.size(), 1);

    // Characters beyond any code page survive; the page is reloaded, not navigated again.
    EXPECT_TRUE(panel->ShowCSS(nullptr, QStringLiteral("content: \"→ Zażółć\";"), QStringLiteral("p.uwaga")));
    EXPECT_EQ(preview().value(1), QStringLiteral("p {content: \"→ Zażółć\";}"));
    EXPECT_EQ(view->Calls, (QStringList{QStringLiteral("Navigate ") + address, QStringLiteral("Reload")}));

    // An empty block changes nothing.
    EXPECT_TRUE(panel->ShowCSS(nullptr, QStringLiteral("{ }"), QStringLiteral("div")));
    EXPECT_EQ(preview().value(1), QStringLiteral("p {content: \"→ Zażółć\";}"));
    EXPECT_EQ(view->Calls.size(), 2);

    // A block the size of a large style sheet goes through whole.
    const QString big(1 << 20, u'x');
    EXPECT_TRUE(panel->ShowCSS(nullptr, QStringLiteral("--a: ") + big, QStringLiteral("b")));
    EXPECT_EQ(preview().value(1), QStringLiteral("b {--a: ") + big + u'}');
}

TEST_F(ShowCss, TheSampleElementFollowsTheSelectorOnlyWhenItIsATagName)
{
    // The sample picture's address is worked out the same way for any source folder, with
    // characters such as spaces encoded.
    const QString tx = QUrl::fromLocalFile(QStringLiteral(TALDRIX_SOURCE_DIR "/data/img/tx.jpg")).toString(QUrl::FullyEncoded);
    const QString div = QStringLiteral("<div id=\"element\">Przykładowy element</div>");
    const struct {
        QString selector;
        QString line2Start;
        // Cells are wrapped in a table because an HTML parser drops a td or th that stands outside
        // one, which would leave nothing to style.
        QString line4;
    } cases[] = {
        {QStringLiteral("td.cena"), QStringLiteral("td {"), QStringLiteral("<table><tr><td>Przykładowy element</td></tr></table>")},
        {QStringLiteral("th"), QStringLiteral("th {"), QStringLiteral("<table><tr><th>Przykładowy element</th></tr></table>")},
        {QStringLiteral("TABLE"), QStringLiteral("table {"), QStringLiteral("<table><tr><td>Przykładowy element</td></tr></table>")},
        {QStringLiteral("img"), QStringLiteral("img {"), QStringLiteral("<img src=\"%1\" />").arg(tx)},
        {QStringLiteral("hr"), QStringLiteral("hr {"), QStringLiteral("<hr />")},
        {QStringLiteral("div#menu"), QStringLiteral("div {"), QStringLiteral("<div>Przykładowy element</div>")},
        {QStringLiteral("h1-x"), QStringLiteral("h1-x {"), QStringLiteral("<h1-x>Przykładowy element</h1-x>")},
        {QStringLiteral(".uwaga"), QStringLiteral("#element {"), div},
        {QStringLiteral("#menu"), QStringLiteral("#element {"), div},
        {QStringLiteral("ul li"), QStringLiteral("#element {"), div},
        {QStringLiteral("h1, h2"), QStringLiteral("#element {"), div},
        {QStringLiteral("div > p"), QStringLiteral("#element {"), div},
        {QStringLiteral("a onload=alert(1)"), QStringLiteral("#element {"), div},
        {QStringLiteral("1a"), QStringLiteral("#element {"), div},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A block of its own each time, so that every call writes the page.
        ASSERT_TRUE(panel->ShowCSS(nullptr, QStringLiteral("z-index: %1").arg(++n), c.selector));
        const QStringList lines = preview();
        ASSERT_EQ(lines.size(), 5) << c.selector.toStdString();
        EXPECT_TRUE(lines[1].startsWith(c.line2Start)) << c.selector.toStdString() << " " << lines[1].toStdString();
        EXPECT_EQ(lines[3], c.line4) << c.selector.toStdString();
    }
}

TEST_F(ShowCss, MarkupInTheBlockNeverLeavesTheStyleElement)
{
    // An HTML parser ends a style element at the first "</style", even inside a CSS string, so
    // escaping has to happen in the text itself.
    ASSERT_TRUE(panel->ShowCSS(nullptr, QStringLiteral("color: red}</style><script>alert(1)</script><style>{"),
                               QStringLiteral("p")));
    QFile f(TfPodpowiedzi::PreviewFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    // The one closing tag left is the page's own.
    EXPECT_EQ(page.count(QStringLiteral("</style")), 1);
    EXPECT_FALSE(page.contains(QStringLiteral("<script")));
    // Each "<" becomes "\3c ", the CSS escape for that character, where the space ends the escape.
    // The final "}" is the one the page adds after the block.
    EXPECT_EQ(preview().value(1),
              QStringLiteral("p {color: red}\\3c /style>\\3c script>alert(1)\\3c /script>\\3c style>{}"));
}

TEST_F(ShowCss, WithoutAWebViewOrAWritableFolderItFails)
{
    ASSERT_TRUE(panel->ShowColor(nullptr, QStringLiteral("red")));
    // The temporary folder went away.
    AppFolders folders = Folders();
    folders.tempFolder = dir.filePath(QStringLiteral("nie-ma/"));
    SetFolders(folders);
    EXPECT_FALSE(panel->ShowCSS(nullptr, QStringLiteral("color: red"), QStringLiteral("p")));
    EXPECT_EQ(page(), panel->pgCOLOR);
    // The block is remembered even though it could not be written, but IECSSTag stays 0 because no
    // page was loaded.
    EXPECT_EQ(panel->lastCSS, QStringLiteral("color: red"));
    EXPECT_EQ(panel->IECSSTag, 0);

    RegisterWebViewMaker({});
    TfPodpowiedzi bare(host.get());
    EXPECT_EQ(bare.IECSS, nullptr);
    EXPECT_FALSE(bare.ShowCSS(nullptr, QStringLiteral("color: red"), QStringLiteral("p")));
    EXPECT_EQ(bare.PC->currentWidget(), bare.pgOgolne);
}

// ---- the document window's refresh timer ----

class HintsRefresh : public HintsRig {
protected:
    // A shown document window holding Text (the caret where its "|" was), analysed.
    TfOkno* document(const QString& Name, QString Text)
    {
        // The mark is taken out before the file is written, so its index is the caret's offset in
        // the saved text. Without a mark the index is -1: nothing is removed, and the caret later
        // goes to 0.
        const int caret = int(Text.indexOf(u'|'));
        Text.remove(caret, caret >= 0 ? 1 : 0);
        TfOkno* okno = newWindow();
        okno->OpenFile(file(Name, Text.toUtf8()));
        host->Window.show();
        okno->FormActivate(nullptr);
        // The refresh reads tags from the analysis, so it has to be finished before any tick. A
        // document without an analyser skips this.
        if (TClientSyntAnalyzer* analysis = okno->TextSource->SyntObj()) {
            analysis->CompleteAnalysis();
            EXPECT_TRUE(WaitFinishing(*analysis));
        }
        okno->Edytor->Core()->SetCaretStrPos(std::max(caret, 0));
        // Called by hand so that the count of ticks starts from this caret position.
        okno->EdytorCaretPosChanged(nullptr);
        return okno;
    }
    static void tick(TfOkno* okno, int Times)
    {
        // Calls the timer's handler directly, so the tests count ticks and do not wait for real
        // time.
        for (int i = 0; i < Times; ++i)
            okno->TimerRefreshTimer();
    }
};

TEST_F(HintsRefresh, APictureOfTheTagShows20TicksAfterTheCaretStopped)
{
    const QString tlo = picture(QStringLiteral("www/img/tlo.png"), 20, 10);
    TfOkno* okno = document(QStringLiteral("www/index.html"),
                            QStringLiteral("<html><body>\n<img alt=\"x\" src=\"img/tlo.png\"| width=\"5\">\n</body></html>\n"));
    ASSERT_EQ(host->lastOkno(), okno);
    tick(okno, 19);
    EXPECT_TRUE(panel->lastImage.isEmpty());
    tick(okno, 1);
    EXPECT_EQ(page(), panel->pgIMG);
    EXPECT_EQ(panel->lastImage, tlo);
    EXPECT_EQ(panel->imgLabel1->text(), QStringLiteral("20x10"));
    EXPECT_EQ(okno->TimerRefreshTag, 0);

    // Nothing more happens until the caret moves; out of the tag the general page returns.
    panel->lastImage.clear();
    tick(okno, 40);
    EXPECT_TRUE(panel->lastImage.isEmpty());
    okno->Edytor->Core()->SetCaretStrPos(2);
    okno->EdytorCaretPosChanged(nullptr);
    tick(okno, 20);
    EXPECT_EQ(page(), panel->pgOgolne);
}

TEST_F(HintsRefresh, APictureMissingBesideTheDocumentIsLookedForInTheProjectsFolder)
{
    const QString logo = picture(QStringLiteral("proj/grafika/logo.png"), 3, 4);
    TLumConfig project(dir.filePath(QStringLiteral("projekt.db")), false);
    // The project's folder comes from this path: grafika/logo.png is looked for beside
    // proj/index.php after www has no such file.
    project.setValue1(dir.filePath(QStringLiteral("proj/index.php")));
    host->project = &project;
    TfOkno* okno = document(QStringLiteral("www/a.html"), QStringLiteral("<body background=\"grafika/logo.png\"|>\n</body>\n"));
    tick(okno, 20);
    EXPECT_EQ(panel->lastImage, logo);
    EXPECT_EQ(page(), panel->pgIMG);
    // The project is a local object, so the host has to let go of it before it is destroyed at the
    // end of the test.
    host->project = nullptr;
}

TEST_F(HintsRefresh, ColoursOfTheTagShowWhenThereIsNoPicture)
{
    const struct {
        QString text;
        QString label;
    } cases[] = {
        {QStringLiteral("<font color=\"#f80\"|>x</font>"), QStringLiteral("#ff8800")},
        {QStringLiteral("<td bgcolor=\" Navy \"|>x</td>"), QStringLiteral("#000080")},
        // A picture that is not there gives way to the tag's colour.
        {QStringLiteral("<body background=\"nie-ma.png\" bgcolor=\"red\"|>"), QStringLiteral("#ff0000")},
    };
    int n = 0;
    for (const auto& c : cases) {
        TfOkno* okno = document(QStringLiteral("kolory%1.html").arg(++n), c.text);
        tick(okno, 20);
        EXPECT_EQ(page(), panel->pgCOLOR) << c.text.toStdString();
        EXPECT_EQ(panel->colorLabel1->text(), c.label) << c.text.toStdString();
    }
    // A colour no one knows: the general page.
    TfOkno* okno = document(QStringLiteral("zly.html"), QStringLiteral("<font color=\"grey\"|>x</font>"));
    tick(okno, 20);
    EXPECT_EQ(page(), panel->pgOgolne);
}

TEST_F(HintsRefresh, AStyleSheetBlockIsPreviewedWithItsPicturesBesideTheDocument)
{
    TfOkno* okno = document(QStringLiteral("www/style.css"),
                            QStringLiteral("body { margin: 0 }\ntd.cena { background: url(img/tlo.png); col|or: red }\n"));
    ASSERT_EQ(okno->fSyntax, QStringLiteral("css"));
    tick(okno, 20);
    EXPECT_EQ(page(), panel->pgCSS);
    const QStringList lines = preview();
    ASSERT_EQ(lines.size(), 5);
    // Only the block around the caret is shown, not the body rule before it. The picture does not
    // exist and no project is open, so its address falls back to the document's folder.
    EXPECT_EQ(lines[1], QStringLiteral("td {background: url(%1/www/img/tlo.png); color: red}").arg(dir.path()));
    EXPECT_EQ(lines[3], QStringLiteral("<table><tr><td>Przykładowy element</td></tr></table>"));
}

TEST_F(HintsRefresh, AStyleRegionStillTakenForHtmlStartsTheAnalysisOver)
{
    TfOkno* okno = document(QStringLiteral("strona.html"),
                            QStringLiteral("<html><head><style>\np { col|or: red }\n</style></head></html>\n"));
    TClientSyntAnalyzer* analysis = okno->TextSource->SyntObj();
    ASSERT_TRUE(analysis);
    // There have to be tags beforehand, or the zero after the last tick would prove nothing.
    ASSERT_GT(analysis->TagCount(), 0);
    tick(okno, 19);
    // The language at the caret as the regions read before an edit that made the style block.
    okno->fSyntaxLocal = QStringLiteral("html");
    tick(okno, 1);
    EXPECT_EQ(analysis->TagCount(), 0);
    EXPECT_EQ(page(), panel->pgOgolne);
}

TEST_F(HintsRefresh, NothingIsWorkedOutWhileTheHintsPageIsHidden)
{
    host->HintsShown = false;
    TfOkno* okno = document(QStringLiteral("a.html"), QStringLiteral("<font color=\"red\"|>x</font>"));
    tick(okno, 25);
    EXPECT_EQ(page(), panel->pgOgolne);
    // ShowColor records its text even when it fails, so an empty lastColor shows that it was not
    // called at all.
    EXPECT_TRUE(panel->lastColor.isEmpty());

    // Without a panel at all the tick goes by quietly.
    host->Hints = nullptr;
    // Shown again, so the missing panel is the only thing left to stop the refresh. The panel
    // object itself still exists and can be checked below.
    host->HintsShown = true;
    okno->EdytorCaretPosChanged(nullptr);
    tick(okno, 25);
    EXPECT_TRUE(panel->lastColor.isEmpty());
}

}  // namespace
