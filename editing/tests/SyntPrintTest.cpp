// The editor text printer: pagination of an editor's lines, ranges, folded lines, forced
// breaks, line numbers, and the pages printed to a PDF file.

#include "PrintFixture.h"

#include "editing/actions/EditorDialogs.h"
#include "editing/print/ecSyntPrinter.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecSyntMemo.h"
#include "platform/testing/FixedCellCanvas.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Checks how a printer paginates and prints the text of an editor. The fixture joins one memo to
// one printer, and most tests set the memo's text and options, then let the printer compute its
// pages. Results are read either from PageBreaks, where each entry is the zero-based line and
// sub-line a page starts at, or from the text of the PDF pages that a PdfPrinterOutput collects.
// That output has to exist before printing starts. The subclass only makes GetHeaderFooterSize
// callable from a test.
class TestSyntPrinter : public TecSyntPrinter {
public:
    using TecSyntPrinter::GetHeaderFooterSize;
};

QString NumberedLines(int Count, const QString& Prefix = QStringLiteral("line"))
{
    QStringList lines;
    for (int i = 1; i <= Count; ++i)
        lines << QStringLiteral("%1 %2").arg(Prefix).arg(i);
    return lines.join(u'\n');
}

// A line that wraps into far more sub-lines than a page holds.
QString VeryLongLine() { return QStringLiteral("słowo ").repeated(3000); }

// A line number printed at the start of a line of the page's text.
bool HasNumberedLine(const QString& PageText, int Number)
{
    return QRegularExpression(QStringLiteral("(^|\\n)\\s*%1(?!\\d)").arg(Number)).match(PageText).hasMatch();
}

class SyntPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Page capacity follows the font's metrics, so name and height are fixed here before the
        // printer gets the memo.
        memo.Font()->SetName(QStringLiteral("Courier New"));
        memo.Font()->SetHeight(-13);
        printer.SetSyntMemo(&memo);
    }

    // Lines per page of a text of short lines, in the current metrics.
    int LinesPerPage()
    {
        // This replaces the memo's text, so a test has to call the helper before it sets its own.
        memo.SetText(NumberedLines(400));
        printer.UpdatePages();
        EXPECT_GE(printer.PageBreaks().size(), 2u);
        // Lines count from zero, so the line that starts page 2 equals the number of lines on page
        // 1. EXPECT_GE does not stop the test, hence the fallback to 1 instead of indexing a
        // missing second break.
        return printer.PageBreaks().size() >= 2 ? printer.PageBreaks()[1].Line : 1;
    }

    // The memo is declared before the printer, so the printer is destroyed first, while the memo
    // it refers to still exists.
    TSyntaxMemo memo;
    TestSyntPrinter printer;
};

}  // namespace

TEST_F(SyntPrint, PagesHoldWholeLinesUntilTheBodyIsFull)
{
    memo.SetText(NumberedLines(300));
    const int pages = printer.PageCount();
    const auto& breaks = printer.PageBreaks();
    // Kept as a plain number because the breaks are computed again once the header is set, and the
    // old capacity is needed for the comparison.
    const int perPage = breaks.at(1).Line;
    ASSERT_GT(perPage, 10);
    // Division rounded up: with 70 lines per page, (300 + 69) / 70 gives 5 pages, the last one
    // holding 20 lines.
    EXPECT_EQ(pages, (300 + perPage - 1) / perPage);
    for (int p = 0; p < pages; ++p)
        EXPECT_EQ(breaks[size_t(p)], (TPageBreak{p * perPage, 0})) << p;

    // Fewer lines fit below a header.
    printer.SetHeader(QStringLiteral("a\nb\nc\nd\ne\nf"));
    printer.UpdatePages();
    EXPECT_LT(printer.PageBreaks().at(1).Line, perPage);
}

TEST_F(SyntPrint, AnEditOfTheTextRepaginates)
{
    memo.SetText(NumberedLines(50));
    const int before = printer.PageCount();
    memo.Core()->SetCaretPos({0, 0});
    memo.Core()->InsertText(NumberedLines(400, QStringLiteral("nowa")) + QStringLiteral("\n"));
    // Has to be checked before the next PageCount, which brings the pages up to date.
    EXPECT_TRUE(printer.PagesInvalid());
    EXPECT_GT(printer.PageCount(), before);

    // Printed without asking for a refresh, the pages show the text as it is now.
    PdfPrinterOutput pdf;
    // The PageCount above has already caught up with the first edit, so this second one leaves the
    // pages stale again for PrintPages to deal with.
    memo.Core()->SetCaretPos({0, 0});
    memo.Core()->InsertText(QStringLiteral("pierwsza po zmianie\n"));
    printer.PrintPages(1, 1, false);
    const QString page = pdf.PageText(1);
    EXPECT_TRUE(page.trimmed().startsWith(QStringLiteral("pierwsza po zmianie"))) << page.left(200).toStdString();
}

TEST_F(SyntPrint, LineNumberBandSideByPage)
{
    FixedCellCanvas canvas(10, 20);
    const int band = 6 * 10;  // "000000"
    struct Case {
        TLineNumbersPos pos;
        bool leftOnOdd, leftOnEven;
    };
    // The first two positions ignore the page's parity, the other two swap sides with it. For
    // lnpOddLeft, page 1 expects Left 60 and Right 0, page 2 the reverse.
    const Case cases[] = {
        {lnpLeft, true, true},
        {lnpRight, false, false},
        {lnpOddLeft, true, false},
        {lnpOddRight, false, true},
    };
    for (const Case& c : cases) {
        printer.SetLineNumbersPos(c.pos);
        for (int page : {1, 2, 3, 4}) {
            const bool left = page % 2 ? c.leftOnOdd : c.leftOnEven;
            // Left and Right are read here as widths reserved at each side, not as coordinates.
            const TPrintRect size = printer.GetHeaderFooterSize(canvas, page);
            EXPECT_EQ(size.Left, left ? band : 0) << c.pos << " page " << page;
            EXPECT_EQ(size.Right, left ? 0 : band) << c.pos << " page " << page;
        }
    }
    printer.SetLineNumbersPos(lnpNone);
    const TPrintRect none = printer.GetHeaderFooterSize(canvas, 1);
    EXPECT_EQ(none.Left + none.Right, 0);
}

TEST_F(SyntPrint, AWrappedLineGoesOnWithItsNumberOnBothPages)
{
    PdfPrinterOutput pdf;
    const int perPage = LinesPerPage();
    // The short lines leave two rows free on page 1, so the wrapped line starts there and has to
    // continue on page 2. If 60 lines fit, it has index 58 and is printed with number 59.
    memo.SetText(NumberedLines(perPage - 2) + QStringLiteral("\n") + QStringLiteral("słowo ").repeated(300) +
                 QStringLiteral("\nkoniec"));
    printer.SetLineNumbersPos(lnpLeft);
    printer.Print();
    const auto& breaks = printer.PageBreaks();
    ASSERT_GE(breaks.size(), 2u);
    EXPECT_EQ(breaks[1].Line, perPage - 2);
    EXPECT_GT(breaks[1].SubLine, 0);
    ASSERT_EQ(pdf.Pages(), int(breaks.size()));
    const int number = perPage - 1;  // the wrapped line's, 1-based
    EXPECT_TRUE(HasNumberedLine(pdf.PageText(1), number));
    EXPECT_TRUE(HasNumberedLine(pdf.PageText(2), number)) << pdf.PageText(2).left(300).toStdString();
}

TEST_F(SyntPrint, FoldedLinesLeftOutOnlyWhenAsked)
{
    memo.SetText(QStringLiteral("widoczna\nzwinięta\nukryta jeden\nukryta dwa\nna końcu"));
    const int foldStart = QStringLiteral("widoczna\n").size();
    // The range ends three characters into "ukryta dwa", so the fold is given by offsets that need
    // not fall on line ends.
    memo.Core()->CollapseLines(foldStart, foldStart + QStringLiteral("zwinięta\nukryta jeden\nukr").size());
    ASSERT_FALSE(memo.Core()->Collapsed()->IsLineVisible(TextLine(2)));

    for (bool hide : {true, false}) {
        PdfPrinterOutput pdf;
        // The default options alone print folded lines; the second pass relies on that.
        printer.SetOptions(hide ? TecSyntPrinter::DefaultOptions | mpHideCollapsed : TecSyntPrinter::DefaultOptions);
        printer.Print();
        const QString text = pdf.PageText(1);
        EXPECT_EQ(text.contains(QStringLiteral("ukryta jeden")), !hide) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("na końcu"))) << text.toStdString();
    }
}

TEST_F(SyntPrint, RangesOfTheText)
{
    // one=0..3, two=4..7, three=8..13, four=14..18
    memo.SetText(QStringLiteral("one\ntwo\nthree\nfour"));
    struct Case {
        const char* name;
        bool selection;
        int selStart, selLength, start, end;
        QStringList present, absent;
    };
    // The end offset is exclusive: 5 to 11 covers "wo", the newline and "thr". The selection of 4
    // characters from 5 covers "wo", the newline and the "t" of "three", so the whole word must be
    // absent.
    const Case cases[] = {
        {"end before start: to the text's end", false, 0, 0, 8, 2, {"three", "four"}, {"one", "two"}},
        {"start and end inside lines", false, 0, 0, 5, 11, {"wo", "thr"}, {"one", "three", "four"}},
        {"the selection", true, 5, 4, 0, 0, {"wo"}, {"one", "three", "four"}},
    };
    for (const Case& c : cases) {
        PdfPrinterOutput pdf;
        // Set on every pass, so the cases without a selection run with an empty one.
        memo.Core()->SetSelection(c.selStart, c.selLength, false);
        printer.SetPrintSelection(c.selection);
        printer.SetPrintStartPos(c.start);
        printer.SetPrintEndPos(c.end);
        printer.PrintPages(1, printer.PageCount(), false);
        const QString text = pdf.PageText(1);
        for (const QString& word : c.present)
            EXPECT_TRUE(text.contains(word)) << c.name << ": " << word.toStdString() << " in " << text.toStdString();
        for (const QString& word : c.absent)
            EXPECT_FALSE(text.contains(word)) << c.name << ": " << word.toStdString() << " in " << text.toStdString();
    }
}

TEST_F(SyntPrint, AColumnBlockPrintsItsColumnsOnly)
{
    memo.SetText(QStringLiteral("0abcdefg\n1abcdefg\n2abcdefg\n3abcdefg"));
    memo.Core()->SetSelectMode(msColumn);
    memo.Core()->SetSelRect(QRect(QPoint(2, 1), QPoint(5, 2)));
    PdfPrinterOutput pdf;
    printer.SetPrintSelection(true);
    printer.Print();
    const QString text = pdf.PageText(1).trimmed();
    // The pattern swallows the blanks around line ends, so the position of the block on the page
    // does not matter.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("bcd"), QStringLiteral("bcd")})) << text.toStdString();
}

TEST_F(SyntPrint, ForcedBreaksAndLinesTallerThanAPage)
{
    memo.SetText(QStringLiteral("a\n") + VeryLongLine() + QStringLiteral("\nb\nc"));
    // Unforced, the tall line is split wherever a page is full.
    printer.UpdatePages();
    // Taken as a copy, since the pages are computed again below.
    const auto split = printer.PageBreaks();
    ASSERT_GE(split.size(), 3u);
    EXPECT_EQ(split[1].Line, 1);
    EXPECT_GT(split[1].SubLine, 0);

    // Forced, it goes whole onto a page of its own; the lines after it start the next.
    std::vector<int> asked;
    printer.OnForceNewPage = [&](TecSyntPrinter*, const TPrintRect&, int Line, int LineHeight, int, bool& Force) {
        asked.push_back(Line);
        EXPECT_GT(LineHeight, 0);
        Force = Line == 1;
    };
    // Assigning the handler leaves the text unchanged, so the pages are discarded explicitly
    // before they are computed again.
    printer.Refresh();
    printer.UpdatePages();
    EXPECT_EQ(printer.PageBreaks(), (std::vector<TPageBreak>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3}));

    // The bands are left off page 1 only, also on a page a forced break started.
    PdfPrinterOutput pdf;
    printer.SetFirstPageHeadline(false);
    printer.SetHeader(QStringLiteral("#title#"));
    printer.SetTitle(QStringLiteral("Nagłówek"));
    printer.Print();
    ASSERT_EQ(pdf.Pages(), 3);
    EXPECT_FALSE(pdf.PageText(1).contains(QStringLiteral("Nagłówek")));
    EXPECT_TRUE(pdf.PageText(2).contains(QStringLiteral("Nagłówek")));
    EXPECT_TRUE(pdf.PageText(3).contains(QStringLiteral("Nagłówek")));
}

TEST_F(SyntPrint, NoRoomForTheBodyStillEnds)
{
    memo.SetText(QStringLiteral("abc\ndef\nghi"));
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"margins of 100 inches",
         [&] {
             // The four setters share one signature, which lets a single list of member pointers
             // hold them.
             for (auto set : {&TecCustomPrinter::SetMarginLeft, &TecCustomPrinter::SetMarginTop,
                              &TecCustomPrinter::SetMarginRight, &TecCustomPrinter::SetMarginBottom})
                 (printer.*set)(100);
         }},
        {"a header of 500 lines", [&] { printer.SetHeader(QStringLiteral("nagłówek\r\n").repeated(500)); }},
    };
    for (const Case& c : cases) {
        c.setUp();
        const int pages = printer.PageCount();
        EXPECT_GE(pages, 1) << c.name;
        // The upper limit catches pagination that ends but yields pages out of all proportion to
        // three short lines.
        EXPECT_LT(pages, 1000) << c.name;
        PdfPrinterOutput pdf;
        printer.PrintPages(1, 1, false);
        EXPECT_EQ(pdf.Pages(), 1) << c.name;
    }
}

TEST_F(SyntPrint, AHundredThousandLines)
{
    memo.SetText(NumberedLines(100000));
    printer.SetLineNumbersPos(lnpLeft);
    const int pages = printer.PageCount();
    const int perPage = printer.PageBreaks().at(1).Line;
    EXPECT_EQ(pages, (100000 + perPage - 1) / perPage);
    EXPECT_EQ(printer.PageBreaks().back(), (TPageBreak{(pages - 1) * perPage, 0}));

    PdfPrinterOutput pdf;
    printer.PrintPages(pages, pages, false);
    // Only the last page was printed, so it is page 1 of the PDF.
    const QString text = pdf.PageText(1);
    EXPECT_TRUE(HasNumberedLine(text, 100000)) << text.right(200).toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("line\\s+100000"))));
}

TEST_F(SyntPrint, TheEditorsPrintCommandsReachIt)
{
    // Static, so that the lambda can write to it without a capture.
    static TecCustomPrinter* previewed = nullptr;
    RegisterEditorDialogWindows();
    RegisterSyntPreviewForm([](TecCustomPrinter* Printer) { previewed = Printer; });
    memo.SetText(QStringLiteral("alfa\nbeta"));
    TSyntMemoCore* core = memo.Core();
    // Command 631 prints the selection and is left out here, as nothing is selected yet.
    for (int command : {630, 632, 633})
        EXPECT_TRUE(core->IsCommandEnabled(command)) << command;
    core->ExecCommand(632);
    EXPECT_EQ(previewed, &printer);
    RegisterSyntPreviewForm(nullptr);
    // Without a page-setup dialog the command opens nothing (the windows registered above
    // would bring the modal one).
    TecSyntPrinter::RegisterSetupDialogClass(nullptr);
    core->ExecCommand(633);

    {
        PdfPrinterOutput pdf;
        // Offset 5 is just past "alfa" and its newline, so the selection is exactly "beta".
        core->SetSelection(5, 4, false);
        core->ExecCommand(631);
        EXPECT_TRUE(printer.PrintSelection());
        const QString text = pdf.PageText(1);
        EXPECT_TRUE(text.contains(QStringLiteral("beta")));
        EXPECT_FALSE(text.contains(QStringLiteral("alfa")));
    }
    {
        PdfPrinterOutput pdf;
        // "beta" is still selected, so finding "alfa" shows that 630 switches selection printing
        // off again.
        core->ExecCommand(630);
        EXPECT_FALSE(printer.PrintSelection());
        EXPECT_TRUE(pdf.PageText(1).contains(QStringLiteral("alfa")));
    }

    // The main window hands documents over by property; a printer without an editor has
    // no pages.
    TSyntaxMemo other;
    printer.setProperty("SyntMemo", QVariant::fromValue<QObject*>(&other));
    EXPECT_EQ(printer.SyntMemo(), &other);
    // Moving the printer to another editor also has to clear the link held by the first one.
    EXPECT_EQ(core->PrinterClient(), nullptr);
    printer.setProperty("SyntMemo", QVariant::fromValue<QObject*>(nullptr));
    EXPECT_EQ(printer.PageCount(), 0);
}

TEST_F(SyntPrint, ForgetsAnEditorThatIsDestroyed)
{
    // Held by pointer so that the editor can be destroyed while the printer lives on.
    auto editor = std::make_unique<TSyntaxMemo>();
    editor->SetText(QStringLiteral("x"));
    printer.SetSyntMemo(editor.get());
    EXPECT_EQ(printer.PageCount(), 1);
    editor.reset();
    EXPECT_EQ(printer.SyntMemo(), nullptr);
    // With its editor gone the printer counts no pages, just as when the editor is set to null.
    EXPECT_EQ(printer.PageCount(), 0);
}
