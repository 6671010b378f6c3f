/*
 * Measures, places and paints a small text window next to an open popup. Setters store a value and
 * most go through UpdateHint, which asks CalcPopupBounds for a place, with CalcHintSize supplying
 * the size, and then shows or hides the window. Measuring and painting share one renderer for
 * formatted text, and LoadRender sets it up anew each time because each brings its own canvas.
 */
#include "editing/popups/ecToolHint.h"

#include "editing/popups/ecComplexRender.h"
#include "editing/popups/ecPopupControl.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Exception.h"
#include "platform/ImageList.h"
#include "platform/MetricsCanvas.h"
#include "platform/PainterCanvas.h"

#include <QPainter>
#include <QToolTip>

namespace {

// Room around a plain text: the frame and a little air, as every hint window of the
// program has.
constexpr int PlainMarginX = 3;
constexpr int PlainMarginY = 1;

}  // namespace

TecToolHint::TecToolHint(QObject* Owner)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FOwner(qobject_cast<TPopupControl*>(Owner)),
      FComplRender(std::make_unique<TComplexRender>())
{
    // UpdateHint uses the owner without a null check, so a hint without a popup must not come into
    // being.
    if (!FOwner)
        throw EInvalidOperation(QStringLiteral("Owner of TecToolHint must be of type TPopupControl"));
    setObjectName(QStringLiteral("Hint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    FComplRender->SetWithColumns(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, QToolTip::palette().color(QPalette::ToolTipText));
    setPalette(pal);
    setFont(QToolTip::font());
}

// Defined here because destroying the unique_ptr needs the full TComplexRender, which the header
// only declares.
TecToolHint::~TecToolHint() = default;

// Switching on doesn't show anything by itself; the window appears at the next UpdateHint, for
// example through SetText.
void TecToolHint::SetActive(bool Value)
{
    if (FActive == Value)
        return;
    FActive = Value;
    if (!Value)
        hide();
}

// An unchanged text isn't skipped, so setting it again also places the hint anew.
void TecToolHint::SetText(const QString& Value)
{
    FText = Value;
    UpdateHint();
}

void TecToolHint::SetFormatted(bool Value)
{
    if (FFormatted == Value)
        return;
    FFormatted = Value;
    UpdateHint();
}

void TecToolHint::SetImages(TImageList* Value)
{
    if (FImages == Value)
        return;
    FImages = Value;
    UpdateHint();
}

void TecToolHint::SetStyles(TSyntStyles* Value)
{
    if (FStyles == Value)
        return;
    FStyles = Value;
    UpdateHint();
}

void TecToolHint::SetLayoutSide(TLayoutSide Value)
{
    if (FLayoutSide == Value)
        return;
    FLayoutSide = Value;
    UpdateHint();
}

QColor TecToolHint::Color() const
{
    return palette().color(QPalette::Window);
}

void TecToolHint::SetColor(const QColor& Value)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Value);
    setPalette(pal);
    update();
}

// A hidden hint needs no work here, since UpdateHint measures with the current font before showing
// it.
void TecToolHint::SetFont(const QFont& Value)
{
    setFont(Value);
    if (isVisible())
        UpdateHint();
}

// The renderer keeps a pointer to the canvas, so callers must reset it to null before their local
// canvas goes away. The items are replaced only if the lines differ.
void TecToolHint::LoadRender(TCanvas& Canvas)
{
    FComplRender->SetStyles(FStyles ? FStyles->Styles() : nullptr);
    FComplRender->SetFont(font());
    FComplRender->SetFontColor(palette().color(QPalette::WindowText));
    FComplRender->SetImages(FImages);
    FComplRender->SetCanvas(&Canvas);
    const QStringList lines = FText.split(u'\n');
    if (FComplRender->Items() != lines)
        FComplRender->SetItems(lines);
}

QSize TecToolHint::CalcHintSize(int WidthLimit)
{
    QSize size;
    if (FFormatted) {
        MetricsCanvas canvas(font());
        LoadRender(canvas);
        size = QSize(FComplRender->Width() + 4, FComplRender->Height());
        FComplRender->SetCanvas(nullptr);
    } else {
        const QFontMetrics metrics(font());
        // At least one pixel is left for the text, however small the limit. A limit of 150 gives
        // 144; a text measuring 60 by 15 then yields 66 by 17, and 66 by 21 with the 4 added
        // below.
        const int textLimit = std::max(1, WidthLimit - 2 * PlainMarginX);
        const QRect text = metrics.boundingRect(QRect(0, 0, textLimit, 100000), Qt::TextWordWrap, FText);
        size = QSize(text.width() + 2 * PlainMarginX, text.height() + 2 * PlainMarginY);
    }
    size.rheight() += 4;
    return size;
}

void TecToolHint::UpdateHint()
{
    // All three conditions and a found place are needed to show the hint; failing one of them ends
    // in hide().
    if (FActive && FOwner->Visible() && !FText.isEmpty()) {
        QRect bounds;
        const auto request = [this](int limit) { return CalcHintSize(limit); };
        if (CalcPopupBounds(FConstraints, FLayoutSide, FMinMaxWidth, request, FOwner->Container()->geometry(),
                            bounds)) {
            setGeometry(bounds);
            show();
            update();
            return;
        }
    }
    hide();
}

void TecToolHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = Color();
    painter.fillRect(rect(), background);
    if (FFormatted) {
        PainterCanvas canvas(painter);
        canvas.SetBrush(background);
        LoadRender(canvas);
        // Items are stacked from one pixel inside the frame: two items 15 high start at 1 and 16.
        int top = 1;
        for (int i = 0; i < FComplRender->VisibleCount(); ++i) {
            const int height = FComplRender->ItemHeight(i);
            FComplRender->DrawItem(i, QRect(1, top, width() - 1, height), false);
            top += height;
        }
        FComplRender->SetCanvas(nullptr);
    } else {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(PlainMarginX, PlainMarginY + 2, -PlainMarginX, -PlainMarginY),
                         Qt::TextWordWrap, FText);
    }
    painter.setPen(palette().color(QPalette::Shadow));
    // The outline is drawn last so that the text can't cover it, and is one pixel smaller each way
    // because drawRect paints its right and bottom lines just outside the given size.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
