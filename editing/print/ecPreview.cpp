/*
 * Shows the sheets of a printer object in a scrollable window and turns keys, wheel and scroll bar
 * actions into page turns or view moves. Input ends in SetPage or SetScrollOffset, and the two are
 * linked: a vertical move blocked at an edge calls SetPage. Page, zoom, modes and offset are the
 * shared state, and PreviewGeometry computes sizes and limits from them. UpdateZoom brings zoom,
 * offset and bars back in line, in that order, and painting reads the result. The bars are only a
 * display of that state and are rewritten from it.
 */
#include "editing/print/ecPreview.h"

#include "editing/print/ecCustomPrinter.h"
#include "platform/Color.h"
#include "platform/PainterCanvas.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

using namespace PreviewGeometry;

namespace {

// Far beyond any page: the clamp brings it to the bottom.
constexpr int kBottom = 100000;

void SetupBar(QScrollBar* Bar, const TScrollBarSetup& Setup)
{
    // The bar lists Min..Max with Page of them in view; its thumb stops at the last
    // position that still fills the view.
    const int last = std::max(Setup.Min, Setup.Max - Setup.Page + 1);
    // The range goes in before the value because QScrollBar clamps a value to its current range.
    // Ten pages shown two at a time come in as Min 1, Max 10, Page 2 and give the range 1..9: at
    // position 9 the view holds pages 9 and 10.
    Bar->setRange(Setup.Min, last);
    Bar->setPageStep(std::max(Setup.Page, 1));
    // A centred view has a negative offset; the bar clamps it to Min.
    Bar->setValue(Setup.Position);
    // Ten positions with two in view give 10 > 2, enabled; a single page gives 1 > 1, greyed.
    Bar->setEnabled(Setup.Max - Setup.Min + 1 > Setup.Page);
}

}  // namespace

TecCustomPreview::TecCustomPreview(QWidget* Parent)
    : QAbstractScrollArea(Parent), FColor(ColorToQColor(clAppWorkSpace))
{
    setObjectName(QStringLiteral("ecSyntPreview"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    // Painting fills every pixel, so the system need not clear the window first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    // Qt emits actionTriggered after moving the slider position but before taking it over as the
    // value, so the handlers can still replace the bar's own move with theirs.
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, &TecCustomPreview::HorzAction);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &TecCustomPreview::VertAction);
}

// The printer is not deleted here: the preview only watches it through a QPointer.
TecCustomPreview::~TecCustomPreview() = default;

// ---- sizes ------------------------------------------------------------------------------------

QSize TecCustomPreview::PageAt100() const
{
    // This is QSize's default of -1 by -1, not 0 by 0; UpdateZoom tests FPrinter before it fits a
    // zoom to the size.
    if (!FPrinter)
        return {};
    const TecPrinterInfo& info = FPrinter->PrinterInfo();
    return PreviewGeometry::PageAt100(info.PageSize, info.Inch, info.ScreenInch);
}

QSize TecCustomPreview::ScaledPage() const { return Scaled(PageAt100(), FZoom); }

// Extent of all sheets in the view, used for scroll limits; ScaledPage is a single sheet, used to
// place the rectangles.
QSize TecCustomPreview::ScaledView() const { return Scaled(ViewExtent(PageAt100(), FPreviewMode), FZoom); }

QSize TecCustomPreview::Client() const { return viewport()->size(); }

int TecCustomPreview::PageCount() const { return FPrinter ? FPrinter->PageCount() : 0; }

// ---- properties -------------------------------------------------------------------------------

void TecCustomPreview::UpdatePreview()
{
    if (FPrinter) {
        // Pages first: the fit below reads the sheet size, and the bars read the page count.
        FPrinter->UpdatePages();
        UpdateZoom();
    }
}

void TecCustomPreview::SetSyntPrinter(TecCustomPrinter* Value)
{
    if (FPrinter == Value)
        return;
    // Without this, the end of a printer that is no longer shown would still reset the bars of the
    // new one.
    if (FPrinter)
        disconnect(FPrinter, nullptr, this, nullptr);
    FPrinter = Value;
    if (FPrinter) {
        // A printer freed under the preview leaves the empty sheet behind.
        connect(FPrinter, &QObject::destroyed, this, [this] {
            // Qt clears QPointers before it emits destroyed, so FPrinter is already null here and
            // the bars are computed as for no printer.
            UpdateScrollBars();
            viewport()->update();
        });
        FPrinter->Refresh();
    }
    // SetPage raises 0 to 1. If page 1 was already current it returns early without a repaint or a
    // notification, so the new printer's first repaint comes from UpdateZoom.
    SetPage(0);
    UpdateZoom();
}

void TecCustomPreview::SetPage(int Value)
{
    // The upper limit is applied before the lower one, so a page count of 0 still ends at 1.
    // Callers rely on this clamping and pass values such as FPage - 1 unchecked.
    Value = std::min(Value, PageCount());
    if (Value <= 0)
        Value = 1;
    if (Value == FPage)
        return;
    FPage = Value;
    viewport()->update();
    if (OnPageChanged)
        OnPageChanged(this);
    // Only in whole-page zoom does the vertical bar stand for the page number; in the other modes
    // it counts pixels, which a page turn alone leaves unchanged.
    if (FZoomMode == zmWholePage)
        UpdateScrollBars();
}

void TecCustomPreview::SetZoom(int Value)
{
    if (FZoom <= 0)
        FZoom = 100;
    // An equal value is ignored only when the zoom is already fixed. Setting 80 while page-width
    // zoom happens to give 80 must still switch to zmCustom, or the next resize would change it.
    if (Value == FZoom && FZoomMode == zmCustom)
        return;
    FZoom = Value;
    FZoomMode = zmCustom;
    // The limits depend on the zoom just stored, so the old offset may now lie outside them.
    FScrollOffset = ClampOffset(FScrollOffset, ScaledView(), Client());
    UpdateScrollBars();
    viewport()->update();
    if (OnZoomChanged)
        OnZoomChanged(this);
}

void TecCustomPreview::SetZoomMode(TPreviewZoomMode Value)
{
    if (FZoomMode == Value)
        return;
    // Changing to zmCustom keeps the zoom the previous mode had reached, since FitZoom then
    // returns the current value.
    FZoomMode = Value;
    UpdateZoom();
}

void TecCustomPreview::SetPreviewMode(TPreviewMode Value)
{
    if (FPreviewMode == Value)
        return;
    // The first page stays the same; the extent of the view changes, so zoom and offset are worked
    // out again.
    FPreviewMode = Value;
    UpdateZoom();
}

void TecCustomPreview::SetBorderStyle(TBorderStyle Value)
{
    if (FBorderStyle == Value)
        return;
    FBorderStyle = Value;
    setFrameStyle(Value == bsSingle ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
}

void TecCustomPreview::SetColor(const QColor& Value)
{
    FColor = Value;
    viewport()->update();
}

void TecCustomPreview::UpdateZoom()
{
    // Kept so that listeners hear only of a real change; this method also runs on each resize.
    const int old = FZoom;
    if (FPrinter)
        FZoom = FitZoom(FZoomMode, Client(), ViewExtent(PageAt100(), FPreviewMode), FZoom);
    // Must follow the zoom, because ScaledView is computed from FZoom.
    FScrollOffset = ClampOffset(FScrollOffset, ScaledView(), Client());
    UpdateScrollBars();
    viewport()->update();
    // Notified last, when offset and bars already match the new zoom.
    if (FZoom != old && OnZoomChanged)
        OnZoomChanged(this);
}

void TecCustomPreview::UpdateScrollBars()
{
    const TScrollSetup s =
        ScrollBars(!FPrinter.isNull(), FZoomMode, FPreviewMode, FPage, PageCount(), FScrollOffset, ScaledView(), Client());
    // The bars stay in place, greyed, when there is nothing to scroll, so the pages do not
    // jump sideways as the zoom changes.
    setHorizontalScrollBarPolicy(s.Horz.Visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(s.Vert.Visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    SetupBar(horizontalScrollBar(), s.Horz);
    SetupBar(verticalScrollBar(), s.Vert);
}

// ---- scrolling --------------------------------------------------------------------------------

void TecCustomPreview::SetScrollOffset(QPoint Value)
{
    // An unchanged result means that the edges stopped the move completely. A diagonal move that
    // can still go sideways therefore scrolls and does not turn the page.
    const QPoint clamped = ClampOffset(Value, ScaledView(), Client());
    if (clamped == FScrollOffset) {
        // Pushed against the bottom or the top of the pages: turn to the next or the
        // previous page, at its top or its bottom.
        if (Value.y() > FScrollOffset.y() && FPage < PageCount()) {
            // The offset is set before SetPage so that its listeners already see the new position.
            // Clamping 0 keeps a view smaller than the window centred.
            FScrollOffset = ClampOffset(QPoint(FScrollOffset.x(), 0), ScaledView(), Client());
            SetPage(FPage + 1);
        } else if (Value.y() < FScrollOffset.y() && FPage >= 2) {
            FScrollOffset = ClampOffset(QPoint(FScrollOffset.x(), kBottom), ScaledView(), Client());
            SetPage(FPage - 1);
        } else {
            // Stopped at the first or last page, or a purely horizontal push: nothing changed, so
            // nothing is repainted.
            return;
        }
    } else {
        FScrollOffset = clamped;
        // Needed only in this branch; in the others SetPage asks for the repaint.
        viewport()->update();
    }
    // SetPage refreshes the bars only in whole-page zoom, so a page turn in the pixel modes
    // depends on this call to move the thumb to the new top or bottom.
    UpdateScrollBars();
}

void TecCustomPreview::HorzAction(int Action)
{
    // Copied because SetScrollOffset changes the member; the vertical part is passed on unchanged,
    // so a horizontal action cannot turn the page.
    const QPoint o = FScrollOffset;
    switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd:
        SetScrollOffset(o + QPoint(1, 0));
        break;
    case QAbstractSlider::SliderSingleStepSub:
        SetScrollOffset(o - QPoint(1, 0));
        break;
    case QAbstractSlider::SliderPageStepAdd:
        SetScrollOffset(o + QPoint(Client().width(), 0));
        break;
    case QAbstractSlider::SliderPageStepSub:
        SetScrollOffset(o - QPoint(Client().width(), 0));
        break;
    case QAbstractSlider::SliderToMinimum:
        SetScrollOffset(QPoint(0, o.y()));
        break;
    case QAbstractSlider::SliderToMaximum:
        SetScrollOffset(QPoint(kBottom, o.y()));
        break;
    case QAbstractSlider::SliderMove:
        // During the signal sliderPosition() is where the user dragged the thumb, while value() is
        // still the old position.
        SetScrollOffset(QPoint(horizontalScrollBar()->sliderPosition(), o.y()));
        break;
    default:
        return;
    }
    // The bar finishes its action by moving to its slider position: make that ours.
    horizontalScrollBar()->setSliderPosition(horizontalScrollBar()->value());
}

void TecCustomPreview::VertAction(int Action)
{
    QScrollBar* bar = verticalScrollBar();
    // Here the bar's positions are page numbers, so the actions go to SetPage; in the other modes
    // they are pixel offsets.
    if (FZoomMode == zmWholePage) {
        // Steps move by a whole view: with four sheets shown from page 1, one step leads to page
        // 5.
        const int shown = PagesShown(FPreviewMode);
        switch (Action) {
        case QAbstractSlider::SliderSingleStepSub:
        case QAbstractSlider::SliderPageStepSub:
            SetPage(FPage - shown);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
        case QAbstractSlider::SliderPageStepAdd:
            SetPage(FPage + shown);
            break;
        case QAbstractSlider::SliderMove:
            SetPage(bar->sliderPosition());
            break;
        case QAbstractSlider::SliderToMinimum:
            SetPage(1);
            break;
        case QAbstractSlider::SliderToMaximum:
            SetPage(PageCount());
            break;
        default:
            return;
        }
    } else {
        const QPoint o = FScrollOffset;
        switch (Action) {
        case QAbstractSlider::SliderSingleStepAdd:
            SetScrollOffset(o + QPoint(0, 1));
            break;
        case QAbstractSlider::SliderSingleStepSub:
            SetScrollOffset(o - QPoint(0, 1));
            break;
        case QAbstractSlider::SliderPageStepAdd:
            // One window height, so the next strip of the page follows directly on the one just
            // seen. At the bottom edge the same action turns the page.
            SetScrollOffset(o + QPoint(0, Client().height()));
            break;
        case QAbstractSlider::SliderPageStepSub:
            SetScrollOffset(o - QPoint(0, Client().height()));
            break;
        case QAbstractSlider::SliderToMinimum:
            SetScrollOffset(QPoint(o.x(), 0));
            break;
        case QAbstractSlider::SliderToMaximum:
            SetScrollOffset(QPoint(o.x(), kBottom));
            break;
        case QAbstractSlider::SliderMove:
            SetScrollOffset(QPoint(o.x(), bar->sliderPosition()));
            break;
        default:
            return;
        }
    }
    // SetPage and SetScrollOffset may return early without touching the bars. Rewriting them here,
    // and then setting the slider to the resulting value, keeps Qt from finishing the action at
    // its own position.
    UpdateScrollBars();
    bar->setSliderPosition(bar->value());
}

void TecCustomPreview::wheelEvent(QWheelEvent* Event)
{
    // A usual wheel notch is 120 and positive away from the user. It goes back one page in
    // whole-page zoom, where smaller deltas divide to 0 and do nothing; in the other modes it
    // moves the view up 120 pixels.
    const int delta = Event->angleDelta().y();
    if (FZoomMode == zmWholePage)
        SetPage(FPage - delta / 120);
    else
        SetScrollOffset(FScrollOffset - QPoint(0, delta));
    Event->accept();
}

void TecCustomPreview::keyPressEvent(QKeyEvent* Event)
{
    const int step = Event->modifiers() & Qt::ControlModifier ? 50 : 10;
    switch (Event->key()) {
    case Qt::Key_PageUp:
        // The keys move by one page even when two or four are shown, unlike the scroll bar, which
        // moves by a whole view.
        SetPage(FPage - 1);
        break;
    case Qt::Key_PageDown:
        SetPage(FPage + 1);
        break;
    case Qt::Key_Home:
        SetPage(1);
        break;
    case Qt::Key_End:
        SetPage(PageCount());
        break;
    case Qt::Key_Left:
        SetScrollOffset(FScrollOffset - QPoint(step, 0));
        break;
    case Qt::Key_Right:
        SetScrollOffset(FScrollOffset + QPoint(step, 0));
        break;
    case Qt::Key_Up:
        // When the whole view fits the window its offset cannot change, so Up and Down become page
        // turns through SetScrollOffset.
        SetScrollOffset(FScrollOffset - QPoint(0, step));
        break;
    case Qt::Key_Down:
        SetScrollOffset(FScrollOffset + QPoint(0, step));
        break;
    default:
        QWidget::keyPressEvent(Event);  // passed on to the window (Escape closes it)
        return;
    }
    Event->accept();
}

void TecCustomPreview::mousePressEvent(QMouseEvent* Event)
{
    setFocus(Qt::MouseFocusReason);
    QAbstractScrollArea::mousePressEvent(Event);
}

void TecCustomPreview::resizeEvent(QResizeEvent* Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    // Refits the zoom in the modes that follow the window; a custom zoom stays and only its offset
    // and bars are adjusted.
    UpdateZoom();
}

// ---- painting ---------------------------------------------------------------------------------

void TecCustomPreview::DrawPageFrame(QPainter& Painter, const QRect& R)
{
    Painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    Painter.setBrush(Qt::white);
    Painter.drawRect(R.adjusted(0, 0, -1, -1));  // the outline inside R, as the sheet ends
    const QColor shadow = ColorToQColor(cl3DDkShadow);
    const int right = R.left() + R.width();
    const int bottom = R.top() + R.height();
    // QRect built from two points includes both corners, hence the -1 terms. For a 50 by 70 sheet
    // at 0,0 this strip covers x 10..59, y 70..79 and the next one x 50..59, y 10..69: they meet
    // without overlapping.
    Painter.fillRect(QRect(QPoint(R.left() + ShadowSize, bottom), QPoint(right + ShadowSize - 1, bottom + ShadowSize - 1)),
                     shadow);
    Painter.fillRect(QRect(QPoint(right, R.top() + ShadowSize), QPoint(right + ShadowSize - 1, bottom - 1)), shadow);
}

void TecCustomPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), FColor);
    if (!FPrinter) {
        const QSize c = Client();
        DrawPageFrame(painter, QRect(QPoint((c.width() - EmptySheet.width()) / 2,
                                            (c.height() - EmptySheet.height()) / 2),
                                     EmptySheet));
        return;
    }
    // The rectangles come in page order, so the index is also the distance from the first page
    // shown.
    const QList<QRect> rects = PageRects(FScrollOffset, ScaledPage(), FPreviewMode);
    for (int i = 0; i < rects.size(); ++i)
        PaintPage(painter, rects[i], FPage + i);
}

void TecCustomPreview::PaintPage(QPainter& Painter, const QRect& R, int PageNo)
{
    // DrawPageFrame is virtual and changes pen and brush; the saved state keeps that from reaching
    // the next sheet.
    Painter.save();
    DrawPageFrame(Painter, R);
    Painter.restore();
    const TecPrinterInfo& info = FPrinter->PrinterInfo();
    // Only this part gets an image, so memory use is bounded by the window and not by the zoomed
    // sheet.
    const QRect visible = R.intersected(viewport()->rect());
    if (visible.isEmpty() || info.PageSize.x() <= 0 || info.PageSize.y() <= 0)
        return;

    // The page is painted into a picture of the visible part of the sheet whose
    // resolution is the printer's, so every font the page selects by its point size takes
    // the size it has on paper; the scale then brings the sheet to R.
    QImage sheet(visible.size(), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    // QImage wants dots per metre: 600 per inch / 0.0254 gives 23622.
    const int dotsPerMeter = qRound(info.Inch.x() / 0.0254);
    sheet.setDotsPerMeterX(dotsPerMeter);
    sheet.setDotsPerMeterY(dotsPerMeter);
    {
        QPainter page(&sheet);
        page.setRenderHint(QPainter::TextAntialiasing);
        // The page's own origin is the corner of the printable area, not of the sheet. With a left
        // border of 130 on a sheet 4960 wide, drawn 794 wide, it lies 21 pixels inside R.
        const QPoint origin(R.left() + MulDivRound(info.MinMargin.Left, R.width(), info.PageSize.x()),
                            R.top() + MulDivRound(info.MinMargin.Top, R.height(), info.PageSize.y()));
        // Translating before scaling keeps this shift in screen pixels; the other way round it
        // would shrink with the page. Subtracting visible's corner accounts for an image that
        // starts at the visible part.
        page.translate(origin - visible.topLeft());
        page.scale(double(R.width()) / info.PageSize.x(), double(R.height()) / info.PageSize.y());
        // Set after the scale, so it is in printer pixels and cuts off what lies outside the
        // printable area.
        page.setClipRect(QRect(0, 0, info.PrintSize.x(), info.PrintSize.y()));
        PainterCanvas canvas(page);
        try {
            FPrinter->PrintPage(canvas, PageNo);
        } catch (const std::exception& e) {
            // A page that fails to paint stays as far as it got; the window must go on.
            qWarning("print preview: page %d: %s", PageNo, e.what());
        }
    }
    // The inner block has ended the painter on the image by now. Its transparent ground lets the
    // white sheet and outline drawn earlier show through.
    Painter.drawImage(visible.topLeft(), sheet);
}
