// The printing base: metrics without a printer, margins, bands and their fields, colour
// mode, and the page loop printed to a PDF file.

#include "PrintFixture.h"

#include "editing/print/ecColorModeCanvas.h"
#include "editing/print/ecCustomPrinter.h"
#include "platform/testing/FixedCellCanvas.h"

#include <QPrinterInfo>

#include <gtest/gtest.h>

namespace {

// A printer of a fixed number of pages whose bodies say which page they are.
class PagePrinter : public TecCustomPrinter {
public:
    // The value PageCount reports. Tests set it before printing, since CalcPages here never
    // changes it.
    int pages = 5;
    // Counts how often the base class paginates, so a test can tell one calculation from a
    // repeated one.
    int calcs = 0;
    // One entry per PrintPageBody call, in call order: the page number and the rectangle left
    // after margins, header and footer.
    std::vector<std::pair<int, TPrintRect>> bodies;

    // Brings pagination up to date before answering, so a caller such as the #PAGECOUNT# field
    // never reads a count older than the last change of settings.
    int PageCount() override
    {
        UpdatePages();
        return pages;
    }
    using TecCustomPrinter::DrawHeaderFooter;
    using TecCustomPrinter::GetHeaderFooterSize;

protected:
    void CalcPages() override { ++calcs; }
    // Records the rectangle first, then draws BODY plus the page number at its top left corner.
    // The PDF tests search the page text for that word to learn which page landed where.
    void PrintPageBody(TCanvas& Canvas, int PageNo, const TPrintRect& BodyRect, const TPrintRect&) override
    {
        bodies.push_back({PageNo, BodyRect});
        Canvas.TextOut(BodyRect.Left, BodyRect.Top, QStringLiteral("BODY%1").arg(PageNo));
    }
};

bool NoInstalledPrinter() { return QPrinterInfo::availablePrinterNames().isEmpty(); }

}  // namespace

// The expected numbers tie together on each axis: offset, printable size and far margin add up to
// the sheet. Portrait width is 130 + 4676 + 154 = 4960 and height 150 + 6744 + 121 = 7015;
// landscape width is 151 + 6714 + 150 = 7015. Changing one value means changing its partners.
TEST(PrinterInfo, DefaultSheetInBothOrientations)
{
    struct Case {
        TPrinterOrientation orientation;
        QPoint offset, pageSize, printSize;
        TPrintRect minMargin;
    };
    const Case cases[] = {
        {poPortrait, {130, 150}, {4960, 7015}, {4676, 6744}, {130, 150, 154, 121}},
        {poLandscape, {151, 110}, {7015, 4960}, {6714, 4702}, {151, 110, 150, 148}},
    };
    for (const Case& c : cases) {
        TecPrinterInfo info;
        info.Update(c.orientation, true);
        EXPECT_EQ(info.Inch, QPoint(600, 600));
        EXPECT_EQ(info.Offset, c.offset);
        EXPECT_EQ(info.PageSize, c.pageSize);
        EXPECT_EQ(info.PrintSize, c.printSize);
        EXPECT_EQ(info.MinMargin, c.minMargin) << c.orientation;
        // The screen's resolution depends on the machine, so only its sign can be checked.
        EXPECT_GT(info.ScreenInch.x(), 0);
    }
}

TEST(PrintMargins, UnitsAndTheMinimumRule)
{
    // No unit has been set yet, and the first reads come back in inches: 130 pixels at 600 dpi is
    // about 0.217.
    PagePrinter p;
    // Created with the default sheet's unprintable border.
    EXPECT_DOUBLE_EQ(p.MarginLeft(), 130.0 / 600);
    EXPECT_DOUBLE_EQ(p.MarginBottom(), 121.0 / 600);

    // The margin is set once and read in four units, so SetUnits must convert on reading and leave
    // the margin itself alone: 0.5 inch is 12.7 mm or 500 thousandths.
    p.SetMarginLeft(0.5);
    const std::pair<TPrintUnits, double> reads[] = {
        {puMM, 12.7}, {puCM, 1.27}, {puInch, 0.5}, {puThousandthsOfInches, 500}};
    for (const auto& [units, value] : reads) {
        p.SetUnits(units);
        EXPECT_DOUBLE_EQ(p.MarginLeft(), value) << units;
    }
    p.SetUnits(puMM);
    // Setting also goes through the current unit: 25.4 given in millimetres reads back as 1 inch.
    p.SetMarginTop(25.4);
    p.SetUnits(puInch);
    EXPECT_DOUBLE_EQ(p.MarginTop(), 1.0);

    // Below the border the printer cannot print on (130 of 600 dpi on the left): kept
    // as it was, but the pages are still to be rebuilt.
    p.UpdatePages();
    // 0.1 inch is 60 pixels, under the 130 the left side needs. UpdatePages ran just before, so
    // the invalid flag checked below can only come from this refused call.
    p.SetMarginLeft(0.1);
    EXPECT_DOUBLE_EQ(p.MarginLeft(), 0.5);
    EXPECT_TRUE(p.PagesInvalid());
    // NaN compares false with everything, so a check written only as "smaller than the minimum"
    // would let it in. All three values must leave the right margin at its initial 154 pixels.
    for (double bad : {0.0, -1.0, std::nan("")}) {
        p.SetMarginRight(bad);
        EXPECT_DOUBLE_EQ(p.MarginRight(), 154.0 / 600) << bad;
    }
    // Huge margins are taken: nothing is left for the body, which pagination copes with.
    p.SetMarginBottom(100);
    EXPECT_DOUBLE_EQ(p.MarginBottom(), 100);
}

// The rectangle is measured from the corner of the printable area, not of the sheet. Half an inch
// is 300 pixels, so the left edge is 300 - 130 = 170 and the right edge 4676 + 154 - 300 = 4530.
TEST(PrintMargins, MarginRectInPrintableAreaPixels)
{
    PagePrinter p;
    for (auto set : {&TecCustomPrinter::SetMarginLeft, &TecCustomPrinter::SetMarginTop,
                     &TecCustomPrinter::SetMarginRight, &TecCustomPrinter::SetMarginBottom})
        (p.*set)(0.5);
    EXPECT_EQ(p.GetMarginRect(), (TPrintRect{300 - 130, 300 - 150, 4676 + 154 - 300, 6744 + 121 - 300}));
}

TEST(PrintFields, ExpansionTable)
{
    PagePrinter p;
    p.pages = 5;
    p.SetTitle(QStringLiteral("doc.php"));
    p.SetFields({QStringLiteral("b=VB"), QStringLiteral("hash=a#b#c")});
    struct Case {
        const char* text;
        const char* expected;
    };
    // Names match in any letter case, a doubled # gives one #, a lone # stays, and an unknown name
    // becomes empty text. In "#a#b#" the last # pairs with the one before b, which yields VB; the
    // first # then has no partner and stays, giving "#aVB".
    const Case cases[] = {
        {"#PAGE# #PAGECOUNT#", "2 5"},
        {"#page# #pagecount#", "2 5"},
        {"##", "#"},
        {"a#b", "a#b"},
        {"#a#b#", "#aVB"},          // pairs formed from the right
        {"#hash#", "a#b#c"},        // a value is not expanded again
        {"[#unknown#]", "[]"},
        {"#Title#: ##1", "doc.php: #1"},
        {"####", "##"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.text);
        p.ReplaceFields(text, 2);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.text;
    }

    // A user field named like a built-in one wins; the handler sees every name.
    p.SetFields({QStringLiteral("PAGE=seven")});
    QStringList asked;
    // The handler sets a value for x alone. For page it leaves Value as it was and the user
    // field's text is used; y has no source and ends up empty.
    p.OnGetField = [&](TecCustomPrinter*, const QString& Name, QString& Value) {
        asked << Name;
        if (Name == u"x")
            Value = QStringLiteral("X#");
    };
    QString text = QStringLiteral("#page#/#x#/#y#");
    p.ReplaceFields(text, 2);
    // The # inside the handler's "X#" does not pair with the marks around it, because inserted
    // values are not scanned again.
    EXPECT_EQ(text, QStringLiteral("seven/X#/"));
    // Names are asked for from the right end of the text to the left, which is why y comes first.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("y"), QStringLiteral("x"), QStringLiteral("page")}));
}

// The clock can't be predicted, so only the shape of the texts is checked. The combined form is
// compared by its first four characters, the year, so a second passing between the expansions does
// no harm.
TEST(PrintFields, DateAndTimeInTheFixedForms)
{
    PagePrinter p;
    QString text = QStringLiteral("#date#|#time#|#datetime#");
    p.ReplaceFields(text, 1);
    const QStringList parts = text.split(u'|');
    // Stops the test here if the split went wrong, as the lines below index the parts.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d$")).match(parts[0]).hasMatch()) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(parts[1]).hasMatch()) << text.toStdString();
    EXPECT_TRUE(parts[2].startsWith(parts[0].left(4))) << text.toStdString();
}

TEST(PrintBands, SizesAndPlacesOfLinesAndParts)
{
    PagePrinter p;
    FixedCellCanvas canvas(10, 20);
    // A final line break adds no line; CR, LF and CR LF all break.
    p.SetHeader(QStringLiteral("L\tC\tR\tX\r\nsecond\r\n"));
    p.SetFooter(QStringLiteral("f1\nf2\rf3"));
    const TPrintRect size = p.GetHeaderFooterSize(canvas, 1);
    EXPECT_EQ(size.Top, 2 * 21 + 10);
    EXPECT_EQ(size.Bottom, 3 * 21 + 10);
    EXPECT_EQ(size.Left, 0);
    EXPECT_EQ(size.Right, 0);

    // The band is exactly the 52 pixels high that the size call returned. Lines are drawn 20
    // apart, so "second" stands at 22 and the line above it at 2. The centre piece starts at (100
    // + 500 - 10) / 2 = 295, and the three cells of "R\tX" start at 500 - 30 = 470.
    const TPrintRect header{100, 0, 500, 52};
    p.DrawHeaderFooter(canvas, header, hfkHeader, 1);
    std::vector<std::pair<QString, QPoint>> drawn;
    for (const auto& c : canvas.Calls(FixedCellCanvas::Call::Text))
        drawn.push_back({c.text, c.rect.topLeft()});
    // Lines from the bottom up, 10 pixels above the band's bottom; the fourth piece
    // stays in the right part with its tab.
    const std::vector<std::pair<QString, QPoint>> expected = {
        {QStringLiteral("second"), {100, 52 - 10 - 20}},
        {QStringLiteral("L"), {100, 52 - 10 - 40}},
        {QStringLiteral("C"), {(100 + 500 - 10) / 2, 52 - 10 - 40}},
        {QStringLiteral("R\tX"), {500 - 30, 52 - 10 - 40}},
    };
    EXPECT_EQ(drawn, expected);
    // Text is clipped to the band, so a long header can't run into the body.
    EXPECT_EQ(canvas.Calls(FixedCellCanvas::Call::Text).front().clip, header.ToQRect());

    // Drops the header's calls so that the footer's start at index 0.
    canvas.calls.clear();
    // The footer fills downwards, starting 10 pixels below the band's top: 1010 for the first line
    // and 1010 + 2 * 20 = 1050 for the third.
    p.DrawHeaderFooter(canvas, {0, 1000, 400, 1073}, hfkFooter, 1);
    const auto footer = canvas.Calls(FixedCellCanvas::Call::Text);
    ASSERT_EQ(footer.size(), 3u);
    EXPECT_EQ(footer[0].rect.top(), 1010);
    EXPECT_EQ(footer[2].rect.top(), 1050);
}

// Pages 0 and 3 lie outside 1..2 and must draw nothing at all. With the first-page headline off,
// page 1 keeps the whole margin rectangle, while page 2 loses 21 + 10 = 31 pixels at both top and
// bottom.
TEST(PrintPage, FirstPageHeadlineAndPagesOutOfRange)
{
    PagePrinter p;
    p.pages = 2;
    p.SetHeader(QStringLiteral("H"));
    p.SetFooter(QStringLiteral("F"));
    p.SetFirstPageHeadline(false);
    FixedCellCanvas canvas(10, 20);
    const TPrintRect margins = p.GetMarginRect();
    for (int page : {0, 1, 2, 3})
        p.PrintPage(canvas, page);
    ASSERT_EQ(p.bodies.size(), 2u);
    EXPECT_EQ(p.bodies[0].second, margins);
    EXPECT_EQ(p.bodies[1].second, (TPrintRect{margins.Left, margins.Top + 31, margins.Right, margins.Bottom - 31}));
    QStringList texts;
    for (const auto& c : canvas.Calls(FixedCellCanvas::Call::Text))
        texts << c.text;
    // The texts also fix the drawing order: header, footer, then body. H and F appear once, from
    // page 2.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("BODY1"), QStringLiteral("H"), QStringLiteral("F"),
                                  QStringLiteral("BODY2")}));
}

// The after event must fire even when the body throws, so that whatever a handler set up in the
// before event can be undone; the exception still reaches the caller.
TEST(PrintPage, EventsFrameThePageEvenWhenPaintingFails)
{
    class Failing : public PagePrinter {
    protected:
        void PrintPageBody(TCanvas&, int, const TPrintRect&, const TPrintRect&) override
        {
            throw std::runtime_error("paint");
        }
    } p;
    QStringList events;
    p.OnBeforePrintPage = [&](TecCustomPrinter*, TCanvas&) { events << QStringLiteral("before"); };
    p.OnAfterPrintPage = [&](TecCustomPrinter*, TCanvas&) { events << QStringLiteral("after"); };
    FixedCellCanvas canvas;
    EXPECT_THROW(p.PrintPage(canvas, 1), std::runtime_error);
    EXPECT_EQ(events, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
}

TEST(PrintColorMode, GrayAndBlackWhite)
{
    // Red becomes 20 and, further down, blue becomes 60: the channels carry different weights,
    // while white stays white.
    EXPECT_EQ(TColorModeCanvas::Gray(QColor(255, 0, 0)), QColor(20, 20, 20));
    EXPECT_EQ(TColorModeCanvas::Gray(QColor(255, 255, 255)), QColor(255, 255, 255));

    FixedCellCanvas target;
    {
        // The wrapper converts colours on their way to the target, so the checks read the target's
        // pen and brush and not the wrapper's.
        TColorModeCanvas gray(target, cmGrayScale);
        gray.SetPen(QPen(QColor(255, 0, 0)));
        gray.SetBrush(QBrush(QColor(0, 0, 255)));
        EXPECT_EQ(target.Pen().color(), QColor(20, 20, 20));
        EXPECT_EQ(target.Brush().color(), QColor(60, 60, 60));
    }
    {
        // Black-and-white mode turns a coloured pen black, drops the brush and swallows fills, so
        // light backgrounds do not come out as solid black. The target still holds the gray pen
        // and brush of the block above, so both must really be replaced.
        TColorModeCanvas bw(target, cmBlackWhite);
        bw.SetPen(QPen(QColor(0, 200, 0)));
        bw.SetBrush(QBrush(QColor(255, 255, 0)));
        bw.FillRect(QRect(0, 0, 10, 10), QBrush(Qt::yellow));
        EXPECT_EQ(target.Pen().color(), QColor(Qt::black));
        EXPECT_EQ(target.Brush().style(), Qt::NoBrush);
        EXPECT_TRUE(target.Calls(FixedCellCanvas::Call::Fill).empty());
    }

    // The header's red font prints gray on a gray-scale page.
    PagePrinter p;
    p.SetHeader(QStringLiteral("H"));
    p.FontHeader()->SetColor(RGBColor(255, 0, 0));
    p.SetColorMode(cmGrayScale);
    FixedCellCanvas canvas;
    // The page is given the plain canvas; PrintPage itself has to apply the colour mode.
    p.PrintPage(canvas, 1);
    const auto texts = canvas.Calls(FixedCellCanvas::Call::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().text, QStringLiteral("H"));
    EXPECT_EQ(texts.front().pen.color(), QColor(20, 20, 20));
}

TEST(PrintPages, UncollatedCopiesInOneJob)
{
    // Must be created before printing starts: it points the process-wide printer at a file, and
    // its destructor clears that file name again.
    PdfPrinterOutput pdf;
    PagePrinter p;
    p.pages = 4;
    p.SetCopies(2);
    p.SetTitle(QStringLiteral("Kopie"));
    // Two copies of pages 1 to 3 make six sheets, with the whole range run through twice: 1 2 3 1
    // 2 3. Page 4 stays out.
    p.PrintPages(1, 3, false);
    // After the run the current page is back at -1, the value for "not printing".
    EXPECT_EQ(p.Page(), -1);
    ASSERT_EQ(pdf.Pages(), 6);
    const int expected[] = {1, 2, 3, 1, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(pdf.PageText(i + 1).contains(QStringLiteral("BODY%1").arg(expected[i]))) << i;
}

TEST(PrintPages, HeaderAndFooterFieldsOnPaper)
{
    PdfPrinterOutput pdf;
    PagePrinter p;
    p.pages = 5;
    // The two tabs leave the centre part empty and put the title on the right. #PAGECOUNT# gives
    // the 5 pages of the document although only page 2 is printed.
    p.SetFooter(QStringLiteral("#PAGE# #PAGECOUNT#\t\t#title#"));
    p.SetTitle(QStringLiteral("zażółć.txt"));
    p.PrintPages(2, 2, true);
    ASSERT_EQ(pdf.Pages(), 1);
    const QString text = pdf.PageText(1);
    EXPECT_TRUE(text.contains(QStringLiteral("2 5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("zażółć.txt"))) << text.toStdString();
    // Printing and the field both need the page count, yet pagination may run only once while no
    // setting changes.
    EXPECT_EQ(p.calcs, 1);
}

TEST(PrintPages, NothingWithoutAPrinter)
{
    // With a printer installed, Print would send real pages to it, so the test is skipped there.
    if (!NoInstalledPrinter())
        GTEST_SKIP() << "this machine has a printer";
    PagePrinter p;
    p.SetOrientation(poLandscape);
    p.Print();
    EXPECT_TRUE(p.bodies.empty());
    // Pagination still works, on the default sheet.
    p.UpdatePages();
    EXPECT_EQ(p.PrinterInfo().PageSize, QPoint(7015, 4960));
}

// At 600 dpi an A4 sheet is 7015 pixels high, about 14 for each of the 500 lines, so the header
// alone outgrows the page. The body is still called once, with a bottom above its top; overrides
// of PrintPageBody have to accept a negative height.
TEST(PrintPages, AHeaderOfFiveHundredLinesLeavesNoBodyButPrints)
{
    PdfPrinterOutput pdf;
    PagePrinter p;
    p.pages = 1;
    QString header;
    for (int i = 0; i < 500; ++i)
        header += QStringLiteral("line %1\r\n").arg(i);
    p.SetHeader(header);
    p.Print();
    ASSERT_EQ(p.bodies.size(), 1u);
    EXPECT_LT(p.bodies[0].second.Height(), 0);
    EXPECT_EQ(pdf.Pages(), 1);
}
