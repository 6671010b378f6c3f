// The print preview control and its window on the offscreen platform, over a printer
// whose pages are black blocks inside the margins.

#include "editing/actions/EditorDialogs.h"
#include "editing/print/ecPreview.h"
#include "editing/print/ecSyntPreviewForm.h"
#include "editing/print/ecSyntPrinter.h"
#include "editor/ecEditorServices.h"
#include "editor/ecSyntMemo.h"
#include "editing/tests/PreviewTestSupport.h"
#include "platform/ExceptionReport.h"
#include "platform/testing/FakeAppServices.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace PreviewGeometry;

namespace {

// The printer is declared before the preview, so the preview is destroyed first, while the printer
// still exists. The printer has three pages unless a test changes `pages`.
struct Preview : ::testing::Test {
    BlockPrinter printer;
    TecSyntPreview preview;

    Preview()
    {
        // Without a frame, only the scroll bars make the viewport smaller than the control.
        preview.SetBorderStyle(bsNone);
        preview.resize(900, 700);
        preview.show();
        preview.SetSyntPrinter(&printer);
    }
    // Resizes the control so that its viewport (the client area) has the given size,
    // whatever the scroll bars take.
    void SetClient(QSize client)
    {
        // A resize can show or hide scroll bars and so change the viewport again. Each pass adds
        // what is still missing: if a bar takes 15 pixels of a wanted 600, the next pass adds
        // those 15.
        for (int i = 0; i < 3; ++i)
            preview.resize(preview.size() + client - preview.viewport()->size());
    }
    QSize PageAt100() const
    {
        const TecPrinterInfo& info = printer.PrinterInfo();
        // The qualified name is needed, since this method hides the function of the same name.
        return PreviewGeometry::PageAt100(info.PageSize, info.Inch, info.ScreenInch);
    }
    // Passes the same delta as pixels and as angle. `sendEvent` delivers it before returning, so
    // the result can be checked on the next line.
    void Wheel(int delta)
    {
        QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(0, delta), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(preview.viewport(), &e);
    }
};

}  // namespace

// Checks the size arithmetic alone, without a control or a printer.
TEST(PreviewGeometry, SizesAndZoomOfAnA4SheetAt600Dpi)
{
    // The sizes come from 4960 * 96 / 600 and 7015 * 96 / 600.
    const QSize page = PageAt100({4960, 7015}, {600, 600}, {96, 96});
    EXPECT_EQ(page, QSize(794, 1122));  // 793.6 and 1122.4, each rounded
    EXPECT_EQ(FitZoom(zmPageWidth, {760, 500}, page, 100), 88);  // (760 - 60) * 100 / 794
    // 46000 / 1122 is 40.99 and is cut to 40, not rounded, so the fitted page cannot come out
    // larger than the window. The width alone would allow 88.
    EXPECT_EQ(FitZoom(zmWholePage, {760, 500}, page, 100), 40);  // (500 - 40) * 100 / 1122 is smaller
    EXPECT_EQ(FitZoom(zmCustom, {760, 500}, page, 130), 130);
    // 20 - 60 is negative, and the zoom is held at 1 instead of becoming zero or less.
    EXPECT_EQ(FitZoom(zmWholePage, {20, 20}, page, 100), 1);  // a window narrower than its margins
    // Pages side by side are 15 pixels apart, so the width is 1603. Four pages add the same gap
    // between the rows: 2 * 1122 + 15 = 2259.
    EXPECT_EQ(ViewExtent(page, pm2Pages), QSize(2 * 794 + 15, 1122));
    EXPECT_EQ(ViewExtent(page, pm4Pages), QSize(2 * 794 + 15, 2 * 1122 + 15));
    EXPECT_EQ(MulDivRound(-5, 1, 2), -3);  // halves away from zero
    // A zero divisor gives 0 instead of a division by zero.
    EXPECT_EQ(MulDivRound(7, 3, 0), 0);
}

TEST(PreviewGeometry, OffsetsStopAtTheEdgesAndCentreASmallView)
{
    const QSize view(800, 1000);
    const QSize client(400, 300);
    // Largest offsets: 30 + 800 + 30 - 400 and 20 + 1000 + 20 - 300.
    EXPECT_EQ(ClampOffset({-5, -5}, view, client), QPoint(0, 0));
    EXPECT_EQ(ClampOffset({100000, 100000}, view, client), QPoint(460, 740));
    // With margins the view needs 160 by 140 pixels of 400 by 300. Half of the rest is 120 and 80,
    // and the offset is negative because the view starts inside the window. The offset asked for
    // is ignored.
    EXPECT_EQ(ClampOffset({10, 10}, {100, 100}, client), QPoint(-120, -80));
}

TEST_F(Preview, PageWidthFollowsTheClientWidth)
{
    SetClient({760, 500});
    preview.SetZoomMode(zmPageWidth);
    // The 60 pixels are the left and right view margins of 30 each.
    EXPECT_EQ(preview.Zoom(), (760 - 60) * 100 / PageAt100().width());
    int changes = 0;
    preview.OnZoomChanged = [&](QObject*) { ++changes; };
    SetClient({1060, 500});
    EXPECT_EQ(preview.Zoom(), 1000 * 100 / PageAt100().width());
    // `SetClient` resizes up to three times, yet only the change of zoom is reported.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(preview.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);  // nothing to scroll sideways
}

TEST_F(Preview, WritingTheZoomFixesItAndReportsOnlyChanges)
{
    // Starts from a fitted mode, so that the switch to `zmCustom` by `SetZoom` can be seen.
    preview.SetZoomMode(zmWholePage);
    int changes = 0;
    preview.OnZoomChanged = [&](QObject*) { ++changes; };
    preview.SetZoom(200);
    EXPECT_EQ(preview.ZoomMode(), zmCustom);
    EXPECT_EQ(preview.Zoom(), 200);
    preview.SetZoom(200);
    EXPECT_EQ(changes, 1);
}

TEST_F(Preview, PagesAreClampedToTheDocument)
{
    EXPECT_EQ(preview.Page(), 1);
    int changes = 0;
    preview.OnPageChanged = [&](QObject*) { ++changes; };
    preview.SetPage(99);
    EXPECT_EQ(preview.Page(), 3);
    preview.SetPage(0);
    EXPECT_EQ(preview.Page(), 1);
    preview.SetPage(-4);
    // 99 moved page 1 to 3 and 0 moved it back to 1. -4 is clamped to the page already shown, so
    // it reports nothing.
    EXPECT_EQ(changes, 2);
}

TEST_F(Preview, PaintsThePageAtThePrintersResolutionInsideItsMargins)
{
    SetClient({900, 1200});
    // At 100% an inch of margin is 96 screen pixels, so the sample points at 90 and 102 lie on
    // either side of the block's edge.
    preview.SetZoom(100);
    printer.SetMarginLeft(1.0);
    printer.SetMarginTop(1.0);
    preview.UpdatePreview();
    const QImage shot = preview.viewport()->grab().toImage();
    // The list was not cleared before, so this also shows that resizing, zooming and changing
    // margins painted no page by themselves.
    EXPECT_EQ(printer.painted, std::vector<int>{1});
    // The body is drawn at the printer's resolution and not the screen's.
    EXPECT_EQ(printer.paintedPixelsPerInch, printer.PrinterInfo().Inch.x());

    // The sheet's top-left corner on screen; an inch of paper is 96 screen pixels.
    const QPoint sheet = QPoint(ViewMargin.left(), ViewMargin.top()) - preview.ScrollOffset();
    auto at = [&](int x, int y) { return QColor(shot.pixel(sheet + QPoint(x, y))); };
    EXPECT_EQ(at(90, 90), QColor(Qt::white));
    EXPECT_EQ(at(102, 102), QColor(Qt::black));
    EXPECT_EQ(at(400, 102), QColor(Qt::black));
    EXPECT_EQ(at(400, 90), QColor(Qt::white));
    // The right margin is the unprintable border: the block ends 154 printer pixels (about
    // 25 screen pixels) before the sheet's edge, the outline on the edge is black.
    const int w = PageAt100().width();
    // 154 * 96 / 600 is 24.6, so the block's edge falls between the samples at 30 and 20 pixels
    // from the sheet's edge.
    EXPECT_EQ(at(w - 30, 300), QColor(Qt::black));
    EXPECT_EQ(at(w - 20, 300), QColor(Qt::white));
    EXPECT_EQ(at(w - 1, 300), QColor(Qt::black));
}

TEST_F(Preview, PagesAfterTheLastAreEmptySheets)
{
    preview.SetPreviewMode(pm2Pages);
    preview.SetPage(3);
    // Cleared after the page is set, so only the painting done by the grab is counted.
    printer.painted.clear();
    (void)preview.viewport()->grab();
    // The second place would hold page 4 of 3, so the printer is not asked for it.
    EXPECT_EQ(printer.painted, std::vector<int>{3});

    preview.SetPreviewMode(pm4Pages);
    // Fits the sheets into the window, so that all four places are in view when painted.
    preview.SetZoomMode(zmWholePage);
    preview.SetPage(1);
    printer.painted.clear();
    (void)preview.viewport()->grab();
    EXPECT_EQ(printer.painted, (std::vector<int>{1, 2, 3}));
}

TEST_F(Preview, ScrollingPastAnEdgeTurnsThePage)
{
    SetClient({600, 400});
    preview.SetZoom(100);
    // Far beyond any page, so the clamped result is the largest offset, which `lastY` then keeps.
    const int bottom = preview.ScrollOffset().y() + 100000;
    preview.SetScrollOffset({0, bottom});
    const int lastY = preview.ScrollOffset().y();
    // The rest needs a page taller than the window. With nothing to scroll, the bottom and the top
    // would be the same place.
    ASSERT_GT(lastY, 0);

    // Down from the bottom of page 1: the top of page 2.
    preview.SetScrollOffset({0, lastY + 1});
    EXPECT_EQ(preview.Page(), 2);
    EXPECT_EQ(preview.ScrollOffset().y(), 0);
    // Up from the top of page 2: the bottom of page 1.
    preview.SetScrollOffset({0, -1});
    EXPECT_EQ(preview.Page(), 1);
    // Turning back lands at the bottom of the previous page, so scrolling up reads on without a
    // jump.
    EXPECT_EQ(preview.ScrollOffset().y(), lastY);
    // Inside a page the view only moves.
    preview.SetScrollOffset({0, 10});
    EXPECT_EQ(preview.Page(), 1);
    EXPECT_EQ(preview.ScrollOffset().y(), 10);
    // At the top of the first and the bottom of the last page nothing happens.
    preview.SetScrollOffset({0, 0});
    preview.SetScrollOffset({0, -1});
    EXPECT_EQ(preview.Page(), 1);
    EXPECT_EQ(preview.ScrollOffset().y(), 0);
    preview.SetPage(3);
    preview.SetScrollOffset({0, lastY});
    preview.SetScrollOffset({0, lastY + 1});
    EXPECT_EQ(preview.Page(), 3);
    EXPECT_EQ(preview.ScrollOffset().y(), lastY);

    // Page Up, Home and End turn pages; the arrows scroll, 50 pixels with Ctrl.
    QTest::keyClick(&preview, Qt::Key_PageUp);
    EXPECT_EQ(preview.Page(), 2);
    QTest::keyClick(&preview, Qt::Key_Up, Qt::ControlModifier);
    // Counting from `lastY` also shows that Page Up turned the page without moving the view.
    EXPECT_EQ(preview.ScrollOffset().y(), lastY - 50);
    QTest::keyClick(&preview, Qt::Key_Home);
    EXPECT_EQ(preview.Page(), 1);
    QTest::keyClick(&preview, Qt::Key_End);
    EXPECT_EQ(preview.Page(), 3);
}

TEST_F(Preview, TheWheelTurnsWholePagesOrScrolls)
{
    printer.pages = 5;
    // With whole pages fitted there is nothing to scroll, so each notch of 120 turns a page. -240
    // goes from 1 to 3, 120 goes back to 2, and the ten notches of -1200 stop at the last page, 5.
    preview.SetZoomMode(zmWholePage);
    preview.SetPage(1);
    Wheel(-240);
    EXPECT_EQ(preview.Page(), 3);
    Wheel(120);
    EXPECT_EQ(preview.Page(), 2);
    Wheel(-1200);
    EXPECT_EQ(preview.Page(), 5);

    SetClient({600, 400});
    preview.SetZoom(100);
    preview.SetPage(1);
    preview.SetScrollOffset({0, 200});
    Wheel(-120);
    // At a zoom that needs scrolling the same delta moves pixels: 200 + 120.
    EXPECT_EQ(preview.ScrollOffset().y(), 320);
    EXPECT_EQ(preview.Page(), 1);
}

TEST_F(Preview, ScrollBarsCountPagesOrPixels)
{
    printer.pages = 5;
    preview.SetPreviewMode(pm2Pages);
    // With whole pages in view the vertical bar counts pages, from 1, and its page step is the
    // number of pages shown.
    preview.SetZoomMode(zmWholePage);
    preview.SetPage(2);
    QScrollBar* vert = preview.verticalScrollBar();
    EXPECT_EQ(preview.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(preview.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(vert->minimum(), 1);
    EXPECT_EQ(vert->pageStep(), 2);
    EXPECT_EQ(vert->value(), 2);
    // A step down turns as many pages as are shown.
    vert->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // From page 2 by the two pages shown.
    EXPECT_EQ(preview.Page(), 4);
    vert->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(preview.Page(), 1);

    preview.SetZoom(100);
    SetClient({600, 400});
    EXPECT_EQ(preview.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QSize view = Scaled(ViewExtent(PageAt100(), pm2Pages), 100);
    // The bar now counts pixels. Its range is the view with its margins of 20 above and below,
    // less the window's height, which is also the page step.
    EXPECT_EQ(vert->maximum(), 20 + view.height() + 20 - 400);
    EXPECT_EQ(vert->pageStep(), 400);
    vert->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(preview.ScrollOffset().y(), 400);
    EXPECT_EQ(vert->value(), 400);
    preview.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(preview.ScrollOffset().x(), 30 + view.width() + 30 - 600);
}

TEST(PreviewControl, WithoutPrinterShowsAnEmptySheetAndNoBars)
{
    TecSyntPreview preview;
    preview.resize(300, 300);
    preview.show();
    // Page 0 means that there is no document. With a printer the pages start at 1.
    EXPECT_EQ(preview.Page(), 0);
    EXPECT_EQ(preview.PageCount(), 0);
    const QImage shot = preview.viewport()->grab().toImage();
    const QPoint centre(preview.viewport()->width() / 2, preview.viewport()->height() / 2);
    EXPECT_EQ(QColor(shot.pixel(centre)), QColor(Qt::white));
    EXPECT_EQ(preview.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // A printer freed under the preview is forgotten.
    auto printer = std::make_unique<BlockPrinter>();
    preview.SetSyntPrinter(printer.get());
    EXPECT_EQ(preview.PageCount(), 3);
    // Freed while still attached. The preview must drop its pointer, or the grab below would paint
    // through a dead printer.
    printer.reset();
    EXPECT_EQ(preview.SyntPrinter(), nullptr);
    EXPECT_EQ(preview.PageCount(), 0);
    (void)preview.viewport()->grab();
}

// ---- the window -----------------------------------------------------------------------------

namespace {

// Counts the keys that reach the application's form handler and closes the form on Escape, which
// lets the modal window below end.
struct KeyCountingEscapeApp : FakeAppServices {
    int keys = 0;
    void DefaultFormKeyDown(QWidget* form, QKeyEvent* event) override
    {
        ++keys;
        if (event->key() == Qt::Key_Escape)
            form->close();
    }
};

}  // namespace

TEST(PreviewForm, PageBoxAndActionsFollowThePage)
{
    BlockPrinter printer;
    TSyntPreviewForm form;
    form.show();
    // Nothing can be printed or set up until a printer is attached.
    EXPECT_FALSE(form.PrintCmd->isEnabled());
    EXPECT_FALSE(form.PageSetupCmd->isEnabled());
    form.SyntPreview->SetSyntPrinter(&printer);
    EXPECT_EQ(form.windowTitle(), "Podgląd wydruku");
    EXPECT_EQ(form.SyntPreview->ZoomMode(), zmWholePage);
    EXPECT_EQ(form.EditPage->text(), "1");
    EXPECT_EQ(form.LabelPageCount->text(), "z 3");
    EXPECT_FALSE(form.FirstCmd->isEnabled());
    EXPECT_TRUE(form.NextCmd->isEnabled());
    EXPECT_TRUE(form.PrintCmd->isEnabled());
    EXPECT_EQ(form.FirstCmd->toolTip(), "Pierwsza");
    EXPECT_EQ(form.FirstCmd->statusTip(), "Skocz do pierwszej strony");
    EXPECT_EQ(form.FirstCmd->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F));

    form.LastCmd->trigger();
    EXPECT_EQ(form.EditPage->text(), "3");
    EXPECT_FALSE(form.NextCmd->isEnabled());
    EXPECT_FALSE(form.LastCmd->isEnabled());
    EXPECT_TRUE(form.PrevCmd->isEnabled());
    form.PrevCmd->trigger();
    EXPECT_EQ(form.SyntPreview->Page(), 2);
    form.FirstCmd->trigger();
    EXPECT_EQ(form.SyntPreview->Page(), 1);

    // The page box: Enter takes the number typed, clamped; a word is refused with the
    // conversion error and the box shows the page again.
    QStringList errors;
    // Collects the reported messages. The handler refers to the local list, so it must be taken
    // out again before the test ends.
    SetExceptionReportHandler([&](const QString& message) { errors << message; });
    struct Case {
        const char* typed;
        int page;
    };
    // The cases build on each other: "abc" expects 2 because the case before it moved to page 2.
    for (const Case& c : {Case{"0", 1}, Case{"99", 3}, Case{"2", 2}, Case{"abc", 2}}) {
        form.EditPage->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(form.EditPage, Qt::Key_Return);
        EXPECT_EQ(form.SyntPreview->Page(), c.page) << c.typed;
        EXPECT_EQ(form.EditPage->text(), QString::number(c.page)) << c.typed;
    }
    SetExceptionReportHandler({});
    // Only the word raised an error; the numbers out of range were clamped silently. The assert
    // also guards the access to `errors[0]`.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("abc"));
}

TEST(PreviewForm, ZoomMenuAndPageCountChooseTheView)
{
    BlockPrinter printer;
    TSyntPreviewForm form;
    form.SyntPreview->SetSyntPrinter(&printer);
    QStringList items;
    for (QAction* a : form.ZoomMenu->actions())
        items << a->text();
    // The empty text at index 2 is the entry between the fitted modes and the percentages, so 200%
    // is at index 7.
    EXPECT_EQ(items, (QStringList{"Cała strona", "Dopasuj szerokość", "", "25%", "50%", "75%", "100%", "200%",
                                  "400%"}));
    form.ZoomMenu->actions().at(7)->trigger();
    EXPECT_EQ(form.SyntPreview->ZoomMode(), zmCustom);
    EXPECT_EQ(form.SyntPreview->Zoom(), 200);
    form.ZoomMenu->actions().at(1)->trigger();
    EXPECT_EQ(form.SyntPreview->ZoomMode(), zmPageWidth);
    form.ZoomCmd->trigger();
    EXPECT_EQ(form.SyntPreview->ZoomMode(), zmWholePage);

    EXPECT_EQ(form.ComboPages->itemText(1), QStringLiteral("2 strony"));
    // `setCurrentIndex` does not emit `activated`, which Qt sends only for a user's choice. The
    // test emits it by hand.
    form.ComboPages->setCurrentIndex(2);
    Q_EMIT form.ComboPages->activated(2);
    EXPECT_EQ(form.SyntPreview->PreviewMode(), pm4Pages);
}

TEST(PreviewForm, TheEditorsPreviewCommandShowsTheWindowWithTheTitle)
{
    KeyCountingEscapeApp app;
    RegisterEditorDialogWindows();
    TecSyntPrinter printer;
    printer.SetTitle(QStringLiteral("raport.php"));
    QString caption;
    int page = 0;
    // Queued before the window opens and run by the modal loop inside `ExecuteSyntPreviewForm`.
    // Set up after that call, it would come too late.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TSyntPreviewForm*>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "no window";
            return;
        }
        // Title and page are copied while the window is open, since it may no longer exist once
        // the call returns.
        caption = form->windowTitle();
        page = form->SyntPreview->Page();
        QTest::keyClick(form->SyntPreview, Qt::Key_Escape);
        // Ends the modal loop even if Escape did not, so that a failure cannot hang the test.
        if (form->isVisible())
            form->reject();
    });
    // What the editor's command "Print preview" calls with its printer.
    EditorDialogs().ExecuteSyntPreviewForm(&printer);
    // Takes the dialogs registered above out again, so later tests do not inherit them.
    RegisterEditorDialogs(nullptr);
    EXPECT_EQ(caption, "Podgląd wydruku  (raport.php)");
    EXPECT_EQ(page, 1);
    EXPECT_GE(app.keys, 1);
}
