// The colour palette: palette files read as the window lists them, the text it inserts, and
// the window itself on a temporary program folder with a settings store and a document.

#include "document/Okno.h"
#include "document/testing/FakeDocumentHost.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FakeClipboard.h"
#include "storage/database/LumConfig.h"
#include "workspace/ColorPalettes.h"
#include "workspace/PaletteInsertion.h"
#include "workspace/PaletteSwatches.h"
#include "workspace/ScreenColor.h"
#include "workspace/TfPaletaKolorow.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QBuffer>
#include <QComboBox>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The reader compares this first line exactly: MagicAndNameLines expects both a lower-case
// spelling and a leading space to be refused.
const QByteArray kMagic = "#Quindo:Palette:Type 1";

// QBuffer needs a pointer to a QByteArray it may write to, so the const argument is copied into a
// local that outlives the read. The result is empty when ReadPalette refuses the bytes.
std::optional<TPaletteFile> Read(const QByteArray& Bytes)
{
    QByteArray data = Bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return ReadPalette(buffer);
}

// A refused file and a palette without colours both come out as an empty vector here, so tests
// that must tell them apart call Read instead.
std::vector<TColor> ColorsOf(const QByteArray& Bytes)
{
    const std::optional<TPaletteFile> palette = Read(Bytes);
    return palette ? PaletteColors(palette->Slot) : std::vector<TColor>{};
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves this helper while the
// calling test goes on. The file is closed by the destructor, so the bytes are on disk when the
// call returns.
void Write(const QString& Path, const QByteArray& Bytes)
{
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

// The "#" put before the name stands for the one character the reader drops. The default lines
// give red and blue, enough for tests that look at names and order.
QByteArray Palette(const QByteArray& Name, const QByteArray& Lines = "255 0 0\n0 0 255\n")
{
    return kMagic + "\n#" + Name + "\n" + Lines;
}

// Rows pin down how lenient the reader is with numbers. A missing number or a word counts as 0, so
// "255 0" is red and "a b c" is black. Values are clamped to 0..255, so "-5 300 7" becomes 0, 255,
// 7. In "1 2 -1", however, the -1 as the last number closes the list, and "4 5 6" after it is not
// taken.
TEST(ColourPaletteReader, ColourLinesAsTheWindowTakesThem)
{
    const TColor red = clRed, blue = clBlue;
    const struct {
        const char* lines;  // after the magic and the name line
        std::vector<TColor> colors;
    } cases[] = {
        {"255 0 0\n0 0 255\n\n", {red, blue}},  // the empty last line closes the list
        {"255 0 0\n0 0 255\n", {red, blue}},    // ending on the break after the last colour
        {"255 0 0\n0 0 255", {red, blue}},      // no break at all
        {"255 0 0\r\n0 0 255\r\n\r\n", {red, blue}},
        {"255 0\n", {RGBColor(255, 0, 0)}},
        {"a b c\n", {clBlack}},
        {"-5 300 7\n", {RGBColor(0, 255, 7)}},  // clamped, no spill into the next channel
        {"1 2 3\n1 2 -1\n4 5 6\n", {RGBColor(1, 2, 3)}},
        {"\n", {}},
        {"", {}},
        {"\n255 0 0\n", {clBlack, red}},  // only the last line may be a blank closing one
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorsOf(Palette("P", c.lines)), c.colors) << c.lines;

    // Three hundred lines go in and 256 colours must come out. The red value is the line's index
    // modulo 256, so each of the first 256 lines has its own colour.
    QByteArray many;
    for (int i = 0; i < 300; ++i)
        many += QByteArray::number(i % 256) + " 0 0\n";
    const std::vector<TColor> first = ColorsOf(Palette("P", many));
    ASSERT_EQ(first.size(), 256u);
    // Line index 255 carries red 255. Had the reader kept the last 256 lines instead, the final
    // colour would come from index 299 and have red 43.
    EXPECT_EQ(first.back(), RGBColor(255, 0, 0));
}

// Being refused and being empty are different results: the first four inputs give no palette at
// all, while a file with just the two header lines is a valid palette with no colours.
TEST(ColourPaletteReader, MagicAndNameLines)
{
    EXPECT_FALSE(Read("#quindo:palette:type 1\n#P\n1 2 3\n"));
    EXPECT_FALSE(Read(" " + kMagic + "\n#P\n1 2 3\n"));
    EXPECT_FALSE(Read(kMagic + "\n"));  // no name line
    EXPECT_FALSE(Read(""));

    // The name comes in the ANSI code page, its first character dropped.
    const std::optional<TPaletteFile> named = Read(kMagic + "\r\n#\xBF\xF3\xB3ty\r\n");
    // This file uses CR LF breaks, so the name check below also shows that no carriage return
    // stays at the end of the name. The escaped bytes are one-byte letters; a character following
    // such an escape must not be a hex digit, or C++ would read it as part of the escape.
    ASSERT_TRUE(named);
    EXPECT_EQ(named->Name, QStringLiteral("żółty"));
    EXPECT_TRUE(PaletteColors(named->Slot).empty());
    // The end mark stands in the very first slot when there are no colours, so code that walks the
    // slots until IsEnd stops at once.
    EXPECT_TRUE(named->Slot[0].IsEnd());
}

// The files are written out of order and with gaps on purpose. Numbers 0 and 51 lie outside the
// range taken, pal2 has a foreign first line and is passed over, and the gap from 3 to 9 does not
// stop the search before pal10.
TEST(ColourPaletteReader, FilesListedInNumberOrderUpToTwentyOne)
{
    QTemporaryDir dir;
    Write(dir.filePath("pal0.pal"), Palette("zero"));
    Write(dir.filePath("pal51.pal"), Palette("pięćdziesiąt jeden"));
    Write(dir.filePath("pal2.pal"), "#Inna:Paleta\n#obca\n1 2 3\n");
    Write(dir.filePath("pal10.pal"), Palette("dziesi\xEA\xE6"));
    Write(dir.filePath("pal1.pal"), Palette("jeden"));
    std::vector<TPaletteFile> palettes = LoadPalettes(dir.path());
    QStringList names;
    for (const TPaletteFile& p : palettes)
        names << p.Name;
    EXPECT_EQ(names, (QStringList{"jeden", "dziesięć", "Windows 16"}))
        << "names are read in the ANSI code page";
    // The last entry comes from no file in this folder: the built-in sixteen colours follow the
    // palettes that were read. Index 7 fixes the order of those colours as well as their number.
    EXPECT_EQ(PaletteColors(palettes.back().Slot).size(), 16u);
    EXPECT_EQ(PaletteColors(palettes.back().Slot)[7], clSilver);

    QTemporaryDir full;
    // Each palette is named by its own number, so the name of the last entry tells which file
    // filled the last place.
    for (int n = 1; n <= 22; ++n)
        Write(full.filePath(QStringLiteral("pal%1.pal").arg(n)), Palette(QByteArray::number(n)));
    palettes = LoadPalettes(full.path());
    // With 22 files the limit of 21 is used up by files, leaving no room for the built-in palette.
    // Ending on "21" also proves numeric order, because sorting the file names as text would put
    // pal9 last.
    ASSERT_EQ(palettes.size(), 21u);
    EXPECT_EQ(palettes.back().Name, QStringLiteral("21"));
    QFile::remove(full.filePath("pal22.pal"));
    QFile::remove(full.filePath("pal21.pal"));
    // Twenty files remain, so the built-in palette fits again as the twenty-first entry.
    palettes = LoadPalettes(full.path());
    ASSERT_EQ(palettes.size(), 21u);
    EXPECT_EQ(palettes.back().Name, QStringLiteral("Windows 16"));
}

// Names, order and sizes of the palettes in the source tree are fixed here, so a change to those
// data files needs the same change in this test.
TEST(ColourPaletteReader, ShippedPalettes)
{
    const std::vector<TPaletteFile> palettes = LoadPalettes(QStringLiteral(TALDRIX_SOURCE_DIR "/data/pallets"));
    QStringList names;
    std::vector<size_t> counts;
    for (const TPaletteFile& p : palettes) {
        names << p.Name;
        counts.push_back(PaletteColors(p.Slot).size());
    }
    EXPECT_EQ(names, (QStringList{"Kolory bezpieczne WWW", "Odcienie szarości", "Nazwane kolory CSS", "Mocne akcenty",
                                  "Windows 16"}));
    EXPECT_EQ(counts, (std::vector<size_t>{216, 64, 139, 72, 16}));
    const std::vector<TColor> web = PaletteColors(palettes[0].Slot);
    // The 216 web colours are six levels for each channel, 6 * 6 * 6, in steps of 51. Blue changes
    // fastest, which makes the second entry 0, 0, 51 and the last one white.
    EXPECT_EQ(web[1], RGBColor(0, 0, 51));
    EXPECT_EQ(web.back(), clWhite);
    const std::vector<TColor> css = PaletteColors(palettes[2].Slot);
    EXPECT_NE(std::find(css.begin(), css.end(), RGBColor(0x66, 0x33, 0x99)), css.end());
}

// The new text follows the form of what it replaces. An empty selection or one starting with "#"
// gets the "#", another selection gets bare digits, even when it was no colour, as with "zzzzzz".
// LaTeX, matched in either case, wraps the selection in a command whose channels are value / 255
// to two places: 128 gives 0.50 and 64 gives 0.25. CaretBack is set when those braces are left
// empty.
TEST(ColourPaletteInsertion, ReplacementOfTheSelection)
{
    const struct {
        const char* selection;
        TColor color;
        const char* lexer;
        const char* text;
        bool caretBack;
    } cases[] = {
        {"1a2b3c", clLime, "HTML", "00ff00", false},
        {"", clLime, "HTML", "#00ff00", false},
        {"#1a2B3", clLime, "CSS", "#00ff00", false},
        {"zzzzzz", clLime, "", "00ff00", false},
        {"x", clLime, "latex", "\\textcolor[rgb]{0.00,1.00,0.00}{x}", false},
        {"", RGBColor(128, 64, 255), "LaTeX", "\\textcolor[rgb]{0.50,0.25,1.00}{}", true},
        {"#1a2b3c", RGBColor(0xAB, 0xCD, 0xEF), "HTML", "#abcdef", false},
    };
    for (const auto& c : cases) {
        const TPaletteReplacement r = PaletteReplacement(QString::fromUtf8(c.selection), c.color, c.lexer);
        EXPECT_EQ(r.Text, QString::fromUtf8(c.text)) << c.selection << " " << c.lexer;
        EXPECT_EQ(r.CaretBack, c.caretBack) << c.selection << " " << c.lexer;
    }
    // A megabyte of selected text checks both paths at size: the plain replacement drops it and
    // the LaTeX one keeps it whole.
    const QString big(1 << 20, u'a');
    EXPECT_EQ(PaletteReplacement(big, clRed, "HTML").Text, QStringLiteral("ff0000"));
    // The command adds 33 characters around the selection: 15 for "\textcolor[rgb]", 16 for the
    // braced numbers and 2 for the braces that enclose the text.
    EXPECT_EQ(PaletteReplacement(big, clRed, "latex").Text.size(), big.size() + 33);
}

// Six hex digits are needed, with one character allowed before them that is not examined, so
// "x1a2b3c" passes. "#1a2B3" has six characters but the "#" is no digit. The rows with a plus sign
// and a space are there because Qt's own number parsing accepts both, and the field must not.
TEST(ColourPaletteInsertion, HexFieldText)
{
    const struct {
        const char* text;
        std::optional<TColor> color;
    } cases[] = {
        {"#1a2B3c", RGBColor(26, 43, 60)}, {"1A2B3C", RGBColor(26, 43, 60)}, {"x1a2b3c", RGBColor(26, 43, 60)},
        {"#1a2B3", std::nullopt},          {"1a2b3", std::nullopt},          {"#1a2b3g", std::nullopt},
        {"#+1a2b3", std::nullopt},         {"# 1a2b3", std::nullopt},        {"", std::nullopt},
        {"#1a2b3c4", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaletteHexColor(QString::fromLatin1(c.text)), c.color) << c.text;
}

// The window on a program folder with one palette file (red, blue and green), a settings
// store of its own and a document as the active one.
class ColourPaletteWindow : public ::testing::Test {
protected:
    // The folders are switched and the palette file written before a test can open the window,
    // which reads its palettes from the program folder. The document is made last and handed to
    // the workspace as the active one.
    void SetUp() override
    {
        AppFolders folders = saved;
        folders.programFolder = program.path() + u'/';
        SetFolders(folders);
        // Opening a QFile for writing does not create missing folders, so the path has to exist
        // before Write.
        QDir(program.path()).mkpath(QStringLiteral("data/pallets"));
        Write(program.filePath("data/pallets/pal1.pal"), Palette("Trzy", "255 0 0\n0 0 255\n0 255 0\n"));
        app.config = &config;
        okno = new TfOkno(documents, &documents.Window, false, TfOkno::TypOsadzony);
        workspace.active = okno;
    }
    // A palette window closed by a test still waits for its deferred deletion, which processEvents
    // does not carry out. The queue is therefore flushed by hand while the document exists, and
    // the real folders come back last. Deleting a null Global() does nothing.
    void TearDown() override
    {
        delete TfPaletaKolorow::Global();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete okno;
        SetFolders(saved);
    }

    // The text is set before the selection because the positions count in the new text. A length
    // of 0 places just the caret, which stands for an insertion without a selection. Call this
    // before shown() when the window is to start from the selected colour.
    void document(const QString& text, const QString& syntax, int selStart, int selLength)
    {
        okno->fSyntax = syntax;
        TSyntMemoCore* core = okno->Edytor->Core();
        core->SetText(text);
        if (selLength > 0)
            core->SetSelection(selStart, selLength, false);
        else
            core->SetCaretStrPos(selStart);
    }
    QString text() const { return okno->Edytor->Core()->Lines()->Text(); }
    // ShowShared gives back the window already open, if there is one. Handling the pending events
    // lets the show and layout finish before a test clicks or grabs pixels.
    TfPaletaKolorow* shown()
    {
        TfPaletaKolorow* palette = TfPaletaKolorow::ShowShared(nullptr);
        QCoreApplication::processEvents();
        return palette;
    }

    // Taken when the fixture is constructed, thus before SetUp changes the folders, and used again
    // by TearDown.
    AppFolders saved = Folders();
    QTemporaryDir program;
    QTemporaryDir settings;
    // The store lives in the settings folder, so it must be declared after it: members are
    // destroyed in reverse order, and the store has to go before its folder is deleted.
    TLumConfig config{settings.filePath(QStringLiteral("config.db")), false};
    FakeAppServices app;
    FakeWorkspaceHost workspace;
    FakeDocumentHost documents;
    TfOkno* okno = nullptr;
};

TEST_F(ColourPaletteWindow, SwatchesShowThePaletteAndTheSelectedOnesBorder)
{
    TfPaletaKolorow* palette = shown();
    EXPECT_EQ(palette->windowTitle(), QStringLiteral("Paleta kolorów"));
    EXPECT_TRUE(palette->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // One palette file plus the built-in palette make two entries.
    ASSERT_EQ(palette->listaPalet->count(), 2);
    EXPECT_EQ(palette->listaPalet->itemText(1), QStringLiteral("Windows 16"));
    EXPECT_EQ(palette->IlP, 1);
    EXPECT_EQ(palette->Shapes->Colors(), (std::vector<TColor>{clRed, clBlue, clLime}));

    palette->WybierzKolor(QStringLiteral("#0000ff"));
    EXPECT_EQ(palette->Wybrany(), clBlue);
    // The widget is drawn into an image, and single pixels one and two steps inside a corner tell
    // the border width: one pixel around red, two around the selected blue.
    const QImage image = palette->Shapes->grab().toImage();
    const QRect red = TPaletteSwatches::SwatchRect(0), blue = TPaletteSwatches::SwatchRect(1);
    EXPECT_EQ(image.pixelColor(red.topLeft()), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(red.topLeft() + QPoint(1, 1)), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(blue.topLeft() + QPoint(1, 1)), QColor(Qt::black)) << "a 2-pixel border";
    EXPECT_EQ(image.pixelColor(blue.topLeft() + QPoint(2, 2)), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(blue.bottomRight() - QPoint(1, 1)), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(TPaletteSwatches::SwatchRect(3).center()), image.pixelColor(0, 0))
        << "no swatch past the last colour";

    // Moving over a swatch highlights it only; a click selects it.
    QTest::mouseMove(palette->Shapes, TPaletteSwatches::SwatchRect(2).center());
    // The pointer rests on the green swatch, yet the selected colour is still blue; the
    // highlighted one has moved.
    EXPECT_EQ(palette->Wybrany(), clBlue);
    EXPECT_EQ(palette->Podswietlony(), clLime);
    QTest::mouseClick(palette->Shapes, Qt::LeftButton, {}, TPaletteSwatches::SwatchRect(0).center());
    EXPECT_EQ(palette->Wybrany(), clRed);
    // The colour as text is in lower case while the hex field shows it in capitals.
    EXPECT_EQ(palette->KolorS(), QStringLiteral("#ff0000"));
    EXPECT_EQ(palette->mbH->text(), QStringLiteral("#FF0000"));
    // QRect's bottomRight is still inside the swatch, so one step further lands in the gap, where
    // no index may be reported.
    EXPECT_EQ(palette->Shapes->IndexAt(TPaletteSwatches::SwatchRect(0).bottomRight() + QPoint(1, 1)), -1);

    palette->listaPalet->setCurrentIndex(1);
    EXPECT_EQ(palette->Shapes->Colors().size(), 16u);
    EXPECT_GE(palette->height(), palette->Shapes->FilledHeight());
}

TEST_F(ColourPaletteWindow, SettingsReadOnShowWrittenOnClose)
{
    const QString section = QStringLiteral("Program");
    config.SetValueInt(section, QStringLiteral("ColorPallets"), 1);
    config.SetValueBool(section, QStringLiteral("ColorPalletsMini"), true);
    config.SetValueInt(section, QStringLiteral("ColorPalletsTab"), 9);
    // QPointer turns null when the window is destroyed, which the check after the flush depends
    // on.
    QPointer<TfPaletaKolorow> palette = shown();
    EXPECT_EQ(palette->listaPalet->currentIndex(), 1);
    EXPECT_EQ(palette->Shapes->Colors().size(), 16u);
    EXPECT_TRUE(palette->cbMinimalizuj->isChecked());
    EXPECT_EQ(palette->pc->currentIndex(), 0) << "a stored page that does not exist";
    EXPECT_TRUE(palette->listaPalet->isEnabled());

    // The palette list is of use on the first page but disabled on this one. Its index can still
    // be changed from code, which gives a value to look for in the store.
    palette->pc->setCurrentIndex(3);
    EXPECT_FALSE(palette->listaPalet->isEnabled());
    palette->listaPalet->setCurrentIndex(0);
    palette->cbMinimalizuj->setChecked(false);
    EXPECT_EQ(TfPaletaKolorow::ShowShared(nullptr), palette.data()) << "shown again, not made anew";
    QTest::keyClick(palette, Qt::Key_Escape);
    // Closing drops the shared pointer at once, although the object itself lives until the
    // deferred deletion is delivered.
    EXPECT_EQ(TfPaletaKolorow::Global(), nullptr);
    // The fallbacks passed to these reads differ from the expected values, so a key that was not
    // written fails the check.
    EXPECT_EQ(config.GetValueInt(section, QStringLiteral("ColorPallets"), -1), 0);
    EXPECT_FALSE(config.GetValueBool(section, QStringLiteral("ColorPalletsMini"), true));
    EXPECT_EQ(config.GetValueInt(section, QStringLiteral("ColorPalletsTab"), -1), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(palette.isNull()) << "the window frees itself";

    config.SetValueInt(section, QStringLiteral("ColorPallets"), 7);
    EXPECT_EQ(shown()->listaPalet->currentIndex(), 0) << "a stored palette beyond the list";
}

TEST_F(ColourPaletteWindow, TheDocumentsSelectionIsTheStartingColour)
{
    const struct {
        const char* selection;
        TColor color;
    } cases[] = {{"#1a2B3c", RGBColor(26, 43, 60)}, {"#1a2B3", clBlack}, {"zzzzzz", clBlack}, {"red", clRed}};
    for (const auto& c : cases) {
        document(QString::fromLatin1(c.selection), QStringLiteral("HTML"), 0, int(strlen(c.selection)));
        TfPaletaKolorow* palette = shown();
        EXPECT_EQ(palette->Wybrany(), c.color) << c.selection;
        EXPECT_EQ(palette->Podswietlony(), c.color) << c.selection;
        // Closing lets the next round open a new window, which reads the new selection.
        palette->close();
    }
}

TEST_F(ColourPaletteWindow, TypedNumbersAndHexCodeSelect)
{
    TfPaletaKolorow* palette = shown();
    // The field already holds the starting colour, so it is emptied before typing, or the digits
    // would be added to it.
    palette->mbH->clear();
    QTest::keyClicks(palette->mbH, QStringLiteral("#1a2B3c"));
    EXPECT_EQ(palette->Wybrany(), RGBColor(26, 43, 60));
    EXPECT_EQ(palette->mbH->text(), QStringLiteral("#1A2B3C"));
    EXPECT_EQ(palette->seR->value(), 26);
    EXPECT_EQ(palette->seG->value(), 43);
    EXPECT_EQ(palette->seB->value(), 60);

    palette->mbH->clear();
    QTest::keyClicks(palette->mbH, QStringLiteral("#ffee0"));
    EXPECT_EQ(palette->Wybrany(), RGBColor(26, 43, 60)) << "five digits select nothing";

    palette->seB->setValue(255);
    EXPECT_EQ(palette->Wybrany(), RGBColor(26, 43, 255));
    EXPECT_EQ(palette->KolorS(), QStringLiteral("#1a2bff"));
}

TEST_F(ColourPaletteWindow, InsertsIntoTheActiveDocumentAndCopies)
{
    // The prefix "p { color: " is 11 characters long, so the selection covers the six digits
    // without a "#", and the inserted text has none either.
    document(QStringLiteral("p { color: 1a2b3c }"), QStringLiteral("CSS"), 11, 6);
    TfPaletaKolorow* palette = shown();
    palette->WybierzKolor(QStringLiteral("#00ff00"));
    palette->WybranoKolorClick();
    EXPECT_EQ(text(), QStringLiteral("p { color: 00ff00 }"));
    EXPECT_TRUE(palette->isVisible()) << "the window stays";

    document(QStringLiteral("ab"), QStringLiteral("LaTeX"), 1, 0);
    palette->WybranoKolorClick();
    EXPECT_EQ(text(), QStringLiteral("a\\textcolor[rgb]{0.00,1.00,0.00}{}b"));
    // The caret was at 1, 33 characters went in, and CaretBack moves it one step left: 1 + 33 - 1
    // = 33.
    EXPECT_EQ(okno->Edytor->Core()->CaretStrPos(), 1 + 32) << "between the last two braces";

    FakeClipboard clipboard;
    palette->mnKopiujDoSchowkaClick();
    ASSERT_TRUE(clipboard.HeldData());
    EXPECT_EQ(clipboard.HeldData()->text(), QStringLiteral("#00ff00"));

    workspace.active = nullptr;
    palette->WybranoKolorClick();  // no document: nothing to do, nothing breaks
}

// Under a real X server (QT_QPA_PLATFORM=xcb xvfb-run -a ctest ...): a window painted with a
// known colour is read back from the screen.
TEST_F(ColourPaletteWindow, ScreenPickReadsThePaintedWindow)
{
    if (!ScreenColorAvailable())
        GTEST_SKIP() << "no screen to read on " << QGuiApplication::platformName().toStdString();
    QWidget target;
    target.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    target.setAutoFillBackground(true);
    QPalette colours = target.palette();
    colours.setColor(QPalette::Window, QColor(12, 200, 99));
    target.setPalette(colours);
    target.setGeometry(40, 40, 80, 80);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    QCoreApplication::processEvents();
    // The window is 80 by 80 and has no frame, so 40, 40 is its middle, mapped to screen
    // coordinates for the pick.
    const QPoint centre = target.mapToGlobal(QPoint(40, 40));
    EXPECT_EQ(ScreenColorAt(centre), RGBColor(12, 200, 99));

    TfPaletaKolorow* palette = shown();
    // The palette also stays on top, so it is moved clear of the target, which ends at 119, and
    // cannot cover the pixel being read.
    palette->move(300, 300);
    palette->DeskPickerPressed();
    EXPECT_FALSE(palette->cbMinimalizuj->isEnabled());
    palette->DeskPickerReleased(centre);
    EXPECT_TRUE(palette->cbMinimalizuj->isEnabled());
    EXPECT_EQ(palette->Wybrany(), RGBColor(12, 200, 99));
}

}  // namespace
