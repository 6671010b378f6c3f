#include "app/MainWindowServices.h"
#include "platform/FeedbackRole.h"
#include "app/tests/StatusWindowFixture.h"
#include "app/TabImages.h"
#include "document/encoding/CharacterSets.h"
#include "document/encoding/EncodingDetection.h"
#include "engine/ecMemoStrings.h"
#include "platform/Action.h"
#include "platform/CodePages.h"
#include "platform/Stream.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>

namespace {

using StatusBar = StatusWindowFixture;

QStringList Checked(QMenu* menu)
{
    QStringList checked;
    for (QAction* item : menu->actions())
        if (item->isChecked())
            checked << item->text();
    return checked;
}

}  // namespace

TEST_F(StatusBar, WithoutDocumentPanelsAndMessageReadDashes)
{
    QObject notADocument;
    for (QObject* active : {static_cast<QObject*>(nullptr), &notADocument}) {
        window->active = active;
        for (int i = 0; i < 10; ++i)
            window->StatusPanels[i]->setText(QStringLiteral("x"));
        window->AktualizujPasekStatusu(nullptr, true);
        for (int i : {0, 1, 2, 3, 4, 5, 9})
            EXPECT_EQ(window->Panel(i), QStringLiteral("---")) << i;
        window->StatusPanels[9]->setText(QStringLiteral("x"));
        window->ShowStatusMessage({});
        EXPECT_EQ(window->Panel(9), QStringLiteral("---"));
    }
    // A document shown by name is taken even when another one is active.
    window->AktualizujPasekStatusu(&doc, false);
    EXPECT_EQ(window->Panel(1), QStringLiteral("Insert"));
}

TEST_F(StatusBar, CaretPanelsDescribeTheCharacterBeforeTheCaret)
{
    struct Case {
        const char* text;
        int offset;
        const char* before;
    };
    const Case cases[] = {
        {"", 0, "---"},
        {"abc", 0, "---"},
        {"a\r\nb", 3, "[ ] 10 $a"},
        {"a\r\nb", 2, "[ ] 13 $d"},
        {"zą", 2, "[ą] 261 $105"},
        {"x\tb", 2, "[\t] 9 $9"},
        {"%1", 2, "[1] 49 $31"},
        {"%", 1, "[%] 37 $25"},
        // A character outside the basic plane is shown whole, wherever in it the caret is.
        {"x😀", 3, "[😀] 128512 $1f600"},
        {"😀", 1, "[😀] 128512 $1f600"},
        // A caret past the text has nothing before it that the text holds.
        {"ab", 10, "---"},
        {"ab", -3, "---"},
    };
    window->active = &doc;
    for (const Case& c : cases) {
        doc.Text.SetTextStr(QString::fromUtf8(c.text));
        doc.Offset = c.offset;
        window->AktualizujPasekStatusu(nullptr, false);
        EXPECT_EQ(window->Panel(4), QString::fromUtf8(c.before)) << c.text << " @" << c.offset;
    }

    doc.Caret = {4, 1};
    doc.Offset = 300;
    doc.Overwrite = true;
    window->AktualizujPasekStatusu(nullptr, false);
    EXPECT_EQ(window->Panel(0), QStringLiteral("  5:2 [300d 12ch]"));
    EXPECT_EQ(window->Panel(1), QStringLiteral("Overwrite"));
}

TEST_F(StatusBar, CaretThatCannotBeReadLeavesEverythingAsItWas)
{
    window->active = &doc;
    doc.SetText(QStringLiteral("abc"));
    window->AktualizujPasekStatusu(nullptr, true);
    QStringList before;
    for (int i = 0; i < 10; ++i)
        before << window->Panel(i);
    doc.CaretRaises = true;
    doc.Overwrite = true;
    doc.Lexer = QStringLiteral("PHP");
    doc.SelectionLength = 2;
    window->AktualizujPasekStatusu(nullptr, true);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(window->Panel(i), before[i]) << i;
}

TEST_F(StatusBar, FullRefreshChecksTheCodingMenusAndNamesTheCoding)
{
    window->active = &doc;
    struct Coding {
        TTextCoding coding;
        bool skipSignature;
        const char* checked;
    };
    const Coding codings[] = {
        {tcAnsi, false, "ANSI"},           {tcUnicode, false, "Unicode"},  {tcSwapUnicode, true, "Unicode Big Endian"},
        {tcUTF8, false, "UTF-8 (BOM)"},    {tcUTF8, true, "UTF-8"},
    };
    for (const Coding& c : codings) {
        doc.Text.TextCoding = c.coding;
        doc.Text.SkipSignature = c.skipSignature;
        window->AktualizujPasekStatusu(nullptr, true);
        EXPECT_EQ(Checked(window->mnKodowaniePliku), QStringList{QString::fromLatin1(c.checked)});
        EXPECT_EQ(window->Panel(3), QString::fromLatin1(c.checked));
    }

    const std::pair<TTextFormat, const char*> formats[] = {
        {tfDefault, "Domyślny|Domyślny"},
        {tfCR_NL, "Windows (CR/NL)|CR NL (Win)"},
        {tfCR, "Macintosh (CR)|CR (Mac)"},
        {tfNL, "Unix (NL)|NL (Unix)"},
    };
    for (const auto& [format, expected] : formats) {
        const QStringList parts = QString::fromUtf8(expected).split(u'|');
        doc.Text.TextFormat = format;
        window->AktualizujPasekStatusu(nullptr, true);
        EXPECT_EQ(Checked(window->mnFormatPliku), QStringList{parts[0]});
        EXPECT_EQ(window->Panel(5), parts[1]);
    }

    const std::pair<int, const char*> charsets[] = {{1, "Default"}, {238, "Central Europe"}, {2, "Symbol"}, {77, "MAC"}};
    for (const auto& [charset, caption] : charsets) {
        doc.Text.CharSet = charset;
        window->AktualizujPasekStatusu(nullptr, true);
        EXPECT_EQ(Checked(window->mnZbiorZnakow), QStringList{QString::fromLatin1(caption)});
    }
    EXPECT_EQ(window->mnZbiorZnakow->actions().size(), 22);
    int separators = 0;
    for (QAction* item : window->mnZbiorZnakow->actions())
        separators += item->isSeparator();
    EXPECT_EQ(separators, 3);

    // A code page is named after the coding by its own menu item's caption.
    doc.Text.TextCoding = tcAnsi;
    doc.Text.CodePage = 1250;
    window->AktualizujPasekStatusu(nullptr, true);
    EXPECT_EQ(Checked(window->mnStronaKodowa), QStringList{QStringLiteral("Europa Środkowa (Windows)")});
    EXPECT_EQ(window->Panel(3), QStringLiteral("ANSI (Europa Środkowa (Windows))"));
    doc.Text.CodePage = 20866;
    window->AktualizujPasekStatusu(nullptr, true);
    EXPECT_EQ(window->Panel(3), QStringLiteral("ANSI (Cyrylica (KOI8-R))"));
    doc.Text.CodePage = 0;
    window->AktualizujPasekStatusu(nullptr, true);
    EXPECT_EQ(Checked(window->mnStronaKodowa), QStringList{QStringLiteral("Domyślnie")});
    EXPECT_EQ(window->Panel(3), QStringLiteral("ANSI"));

    // Without the full refresh, the coding, lexer and line-break panels and the marks stay.
    doc.Text.TextCoding = tcUnicode;
    doc.Text.TextFormat = tfCR;
    doc.Lexer = QStringLiteral("Pascal");
    window->AktualizujPasekStatusu(nullptr, false);
    EXPECT_EQ(window->Panel(3), QStringLiteral("ANSI"));
    EXPECT_EQ(window->Panel(2), QStringLiteral("---"));
    EXPECT_EQ(window->Panel(5), QStringLiteral("NL (Unix)"));
    EXPECT_EQ(Checked(window->mnKodowaniePliku), QStringList{QStringLiteral("ANSI")});
}

TEST_F(StatusBar, LexerPanelShowsTheNameAfterItsGroup)
{
    window->active = &doc;
    const std::pair<const char*, const char*> cases[] = {
        {"", "---"},
        {"Pascal", "Pascal"},
        {"Skrypty::PHP", "PHP"},
        {"a::b::c", "b::c"},
        {"&C++", "C++"},
        {"::", ""},
    };
    for (const auto& [lexer, shown] : cases) {
        doc.Lexer = QString::fromUtf8(lexer);
        window->AktualizujPasekStatusu(nullptr, true);
        EXPECT_EQ(window->Panel(2), QString::fromUtf8(shown)) << lexer;
    }
}

TEST_F(StatusBar, DocumentMessageTellsSelectionOrSizeAndName)
{
    window->active = &doc;
    struct Case {
        int selStart, selLength, searchSel;
        bool multiReplace;
        int areaStart, areaEnd;
        const char* message;
    };
    doc.SetText(QString(1500, u'x'));
    doc.Name = QStringLiteral("/home/jan/a.txt");
    const Case cases[] = {
        {10, 5, 0, false, 0, 0, "Start:11, Stop: 16, Len: 5"},
        {10, 5, 3, false, 0, 0, "Start:11, Stop: 16, Len: 5, Zaznaczono: 3"},
        {0, 0, 0, false, 0, 0, "(1,46 KB) /home/jan/a.txt"},
        {0, 0, 2, true, 4, 9, "Zaznaczono: 2 MultiReplace[obszar]"},
        {0, 0, 0, true, 0, 9, " MultiReplace"},
        {7, 0, 0, false, 0, 0, "(1,46 KB) /home/jan/a.txt"},
    };
    for (const Case& c : cases) {
        doc.SelectionStart = c.selStart;
        doc.SelectionLength = c.selLength;
        doc.SearchSelections = c.searchSel;
        doc.MultiReplace = c.multiReplace;
        doc.AreaStart = c.areaStart;
        doc.AreaEnd = c.areaEnd;
        window->AktualizujPasekStatusu(nullptr, false);
        EXPECT_EQ(window->Panel(9), QString::fromUtf8(c.message));
    }

    FakeDocumentView empty;
    window->active = &empty;
    window->AktualizujPasekStatusu(nullptr, false);
    EXPECT_EQ(window->Panel(9), QStringLiteral("(0 B) Bez nazwy 1"));
    // The password of a remote document never reaches the screen, not even a part of it.
    empty.Name = QStringLiteral("ftp://jan:ta@jne@example.com/a.txt");
    window->AktualizujPasekStatusu(nullptr, false);
    EXPECT_EQ(window->Panel(9), QStringLiteral("(0 B) ftp://jan:****@example.com/a.txt"));
}

TEST_F(StatusBar, LongNameIsShownWithoutWideningTheWindow)
{
    window->resize(800, 600);
    window->show();
    const int width = window->width();
    window->active = &doc;
    doc.Name = QString(10000, u'n');
    window->AktualizujPasekStatusu(nullptr, true);
    EXPECT_EQ(window->Panel(9).size(), 10000 + QStringLiteral("(0 B) ").size());
    // What the edge cuts off is still there to read, over the panel.
    EXPECT_EQ(window->StatusPanels[9]->toolTip(), window->Panel(9));
    EXPECT_LT(window->statusBar()->minimumSizeHint().width(), 2000);
    EXPECT_LT(window->minimumSizeHint().width(), 2000);
    EXPECT_EQ(window->width(), width);
}

TEST_F(StatusBar, MessageIsPaintedBeforeTheCallReturns)
{
    window->resize(800, 600);
    window->show();
    QCoreApplication::processEvents();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    window->StatusPanels[9]->installEventFilter(&counter);
    window->ShowStatusMessage(QStringLiteral("Wczytywanie dokumentów..."), 1);
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(window->Panel(9), QStringLiteral("Wczytywanie dokumentów..."));
}

TEST_F(StatusBar, WhileLockedOnlyAnExplicitMessageChangesAnything)
{
    window->active = &doc;
    doc.SetText(QStringLiteral("abc"));
    window->AktualizujPasekStatusu(nullptr, true);
    QStringList before;
    for (int i = 0; i < 10; ++i)
        before << window->Panel(i);

    window->LockAll = true;
    doc.SetText(QStringLiteral("zą"));
    doc.Lexer = QStringLiteral("PHP");
    doc.Text.TextCoding = tcUnicode;
    window->AktualizujPasekStatusu(nullptr, true);
    window->ShowStatusMessage({});
    window->SetLockKeyReader([] { return LockKeyStates{true, true, true}; });
    window->ActionList->UpdateActions();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(window->Panel(i), before[i]) << i;
    EXPECT_EQ(Checked(window->mnKodowaniePliku), QStringList{QStringLiteral("ANSI")});

    window->ShowStatusMessage(QStringLiteral("Wczytywanie dokumentów..."));
    EXPECT_EQ(window->Panel(9), QStringLiteral("Wczytywanie dokumentów..."));

    window->LockAll = false;
    window->ShowStatusMessage({});
    EXPECT_EQ(window->Panel(4), QStringLiteral("[ą] 261 $105"));
    EXPECT_EQ(window->Panel(9), QStringLiteral("(2 B) Bez nazwy 1"));
}

TEST_F(StatusBar, TabShowsWhetherTheDocumentHasChanges)
{
    QTabWidget tabs;
    auto* other = new QWidget;
    auto* sheet = new QWidget;
    tabs.addTab(other, QStringLiteral("a.txt"));
    tabs.addTab(sheet, QStringLiteral("Bez nazwy 1"));
    doc.Sheet = sheet;
    window->active = &doc;
    for (bool modified : {true, false, true}) {
        doc.IsModified = modified;
        window->AktualizujPasekStatusu(nullptr, false);
        const int image = modified ? TabImageModified : TabImageSaved;
        EXPECT_EQ(sheet->property("ImageIndex").toInt(), image);
        EXPECT_EQ(tabs.tabIcon(1).cacheKey(), MainImage(image).cacheKey());
        EXPECT_TRUE(tabs.tabIcon(0).isNull());
    }
    EXPECT_NE(MainImage(TabImageModified).cacheKey(), MainImage(TabImageSaved).cacheKey());
    EXPECT_TRUE(MainImage(0).isNull());
}

TEST_F(StatusBar, MessagesOfLowerLayersReachTheMessagePanel)
{
    MainWindowServices services;
    services.SetWindow(window.get());
    App().Feedback().ShowStatusMessage(QStringLiteral("Pobieranie dokumentu z serwera FTP..."));
    EXPECT_EQ(window->Panel(9), QStringLiteral("Pobieranie dokumentu z serwera FTP..."));
    App().Feedback().ShowStatusMessage({});
    EXPECT_EQ(window->Panel(9), QStringLiteral("---"));
}

// "Domyślnie", then every code page the converters read, families between separators; the
// tags are the numbers a document's code page is checked against.
TEST_F(StatusBar, CodePageMenuListsTheCodePagesAfterDefault)
{
    const QList<QAction*> items = window->mnStronaKodowa->actions();
    ASSERT_GT(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Domyślnie"));
    EXPECT_EQ(items[0]->data().toInt(), 0);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[1]->data().toInt(), -1);
    EXPECT_EQ(items[2]->text(), QStringLiteral("Europa Środkowa (Windows)"));
    EXPECT_EQ(items[2]->data().toInt(), 1250);
    int pages = 0;
    for (QAction* item : items)
        pages += !item->isSeparator();
    EXPECT_EQ(pages, 1 + int(KnownCodePages().size()));
}

// The window's character sets drive the detection its documents install; the user's choice
// of a code page (the lock) survives a reload, and a store outliving the window loads on.
TEST_F(StatusBar, DocumentsDetectCodingWithTheWindowsCharacterSets)
{
    EXPECT_TRUE(window->fListaKodowanie().IsEmpty());  // no data/charset folder at creation
    const QString folder = Folders().programFolder + QStringLiteral("data/charset/");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile kod(folder + QStringLiteral("koi8.kod"));
    ASSERT_TRUE(kod.open(QIODevice::WriteOnly));
    kod.write("[global]\ncodepage=20866\n[detect]\n201\n");
    kod.close();
    window->WczytajKodowaniaZnakow();
    ASSERT_EQ(window->fListaKodowanie().Count(), 1);

    const QByteArray koi8("\xD0\xD2\xC9\xD7\xC5\xD4");  // "привет"
    auto load = [&](TSyntMemoStrings& store) {
        TMemoryStream in(koi8);
        store.LoadFromStream(in);
    };
    TSyntMemoStrings store;
    InstallDetectEncoding(store, window->DetectEncodingHandler());
    store.CodePage = 1252;
    load(store);
    EXPECT_EQ(store.CodePage, 20866);
    EXPECT_EQ(store.GetTextStr(), QStringLiteral("привет"));

    store.CodePage = 1251;
    window->LockChangeCodePage = true;
    load(store);
    EXPECT_EQ(store.CodePage, 1251);
    window->LockChangeCodePage = false;

    window.reset();
    store.CodePage = 1252;
    load(store);
    EXPECT_EQ(store.CodePage, 1252);
}
