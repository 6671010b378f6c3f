// Drawing the buttons of a single-line edit: the desktop style's push buttons, spin and
// drop-down arrows, radio and check indicators and tool-button panels; a plain frame for
// buttons that do not use the style; and the glyphs drawn by hand (arrows, ellipsis).
#include "editor/ecEdits.h"

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/ImageList.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

namespace {

// Disabled arrows and ellipses use this grey with a white edge beside it, which makes them look
// engraved.
const QColor kGlyphDisabled(0x80, 0x80, 0x80);

// The state offset of a cell, before falling back to the cells that exist.
enum { cellNormal, cellDisabled, cellPressed, cellChecked, cellHot, cellCheckedHot };

// Draws a triangle with base s and height s / 2, centred in R less the inset. For a 16 by 16
// rectangle at the origin with inset 2, w and h are 12, s is 7 cut to 6, k is 3, x is 5 and y is
// 9. The down arrow then has the corners (5,6), (8,9) and (11,6).
void DrawArrow(QPainter& Painter, const QRect& R, bool Down, int Inset, bool Pressed, bool Enabled)
{
    const int w = R.width() - 2 * Inset;
    const int h = R.height() - 2 * Inset;
    int s = std::min(w, h) * 3 / 5;
    // An even base puts the tip exactly halfway. With fewer than 4 pixels left inside the inset, s
    // drops to zero or below and nothing is drawn.
    s -= s % 2;
    if (s <= 0)
        return;
    const int k = s / 2;
    int x = R.left() + (w - s) / 2 + Inset;
    int y = R.top() + (h + k) / 2 + Inset;
    // The glyph moves one pixel right and down together with the pressed button.
    if (Pressed) {
        ++x;
        ++y;
    }
    Painter.save();
    // Smoothing would blur the edges of so small a triangle.
    Painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor colour = Enabled ? QColor(Qt::black) : kGlyphDisabled;
    Painter.setPen(colour);
    Painter.setBrush(colour);
    const QPolygon triangle = Down ? QPolygon({QPoint(x, y - k), QPoint(x + k, y), QPoint(x + s, y - k)})
                                   : QPolygon({QPoint(x, y), QPoint(x + k, y - k), QPoint(x + s, y)});
    Painter.drawPolygon(triangle);
    // The white line runs one pixel outside the edge: along the right slope of a down arrow, under
    // the base of an up arrow.
    if (!Enabled) {
        Painter.setPen(Qt::white);
        if (Down)
            Painter.drawLine(QPoint(x + 1 + k, y), QPoint(x + 1 + s, y - k));
        else
            Painter.drawLine(QPoint(x, y + 1), QPoint(x + s, y + 1));
    }
    Painter.restore();
}

// Draws three dots of 2 by 2 pixels with g pixels between them, 6 + 2g wide in all. In a width of
// 16 starting at 0, g is 3 and the dots start at 3, 8 and 13; in a width of 10, g is 2 and they
// start at 1, 5 and 9.
void DrawEllipsis(QPainter& Painter, const QRect& R, bool Pressed, bool Enabled)
{
    // Even with the smallest gap the dots take 8 pixels, so a narrower or equal width gets none.
    if (R.width() <= 8)
        return;
    const int right = R.left() + R.width();
    const int bottom = R.top() + R.height();
    const int g = std::clamp((R.width() - 6) / 2, 1, 3);
    int x = (R.left() + right - 2 * g - 6) / 2 + 1;
    int y = (R.top() + bottom - 2) / 2 + 1;
    if (Pressed) {
        ++x;
        ++y;
    }
    const QColor colour = Enabled ? QColor(Qt::black) : kGlyphDisabled;
    for (int dot = 0; dot < 3; ++dot) {
        const int left = x + dot * (g + 2);
        Painter.fillRect(QRect(left, y, 2, 2), colour);
        if (!Enabled)
            Painter.fillRect(QRect(left, y + 3, 2, 1), Qt::white);
    }
}

}  // namespace

// Disabled wins over pressed, pressed over hot, and hot over merely checked. With four cells, a
// hot button wants cell 4, which does not exist, and gets the normal cell 0; a hot and checked one
// wants cell 5 and gets the checked cell 3.
int TCustomBtnSyntaxEdit::GlyphCellIndex(int ImageCount, bool Disabled, bool Pressed, bool Checked, bool Hot)
{
    int cell = cellNormal;
    if (Disabled)
        cell = cellDisabled;
    else if (Pressed)
        cell = cellPressed;
    else if (Hot)
        cell = Checked ? cellCheckedHot : cellHot;
    else if (Checked)
        cell = cellChecked;
    // Valid cells run from 0 to ImageCount - 1, so a strip of one cell shows the same picture in
    // every state.
    if (ImageCount > cell)
        return cell;
    // Checked and hot without a cell of its own looks checked.
    if (cell == cellCheckedHot && ImageCount > cellChecked)
        return cellChecked;
    return cellNormal;
}

bool TCustomBtnSyntaxEdit::ButtonThemed(const TButtonProps* Button)
{
    // The desktop style is always there to draw with; only an explicit "no" refuses it.
    return Button->ThemeUsing() != tuDoNotUse;
}

void TCustomBtnSyntaxEdit::DrawButton(int Index, bool Pressed, bool Hot)
{
    // Callers may hold an index from before buttons were removed; such an index is ignored here.
    if (!FButtons || Index < 0 || Index >= FButtons->Count())
        return;
    const TButtonProps* button = FButtons->Buttons(Index);
    if (!button->Visible())
        return;
    // FPainter is set only while paintEvent runs. At other times Pressed and Hot are not used, so
    // callers must update FTrackBtn and FHotBtn for the new state to show.
    if (FPainter) {
        PaintButton(*FPainter, Index, Pressed, Hot);
        return;
    }
    // Outside a paint the window is asked to paint the button again; its state is read
    // then from the pressed and hot indexes.
    viewport()->update(button->Bounds().adjusted(0, -1, 0, 1));
}

void TCustomBtnSyntaxEdit::paintEvent(QPaintEvent* Event)
{
    // The text goes first and the buttons are painted over it.
    TCustomSyntaxEdit::paintEvent(Event);
    if (!FButtons)
        return;
    QPainter painter(viewport());
    FPainter = &painter;
    // Holds a reference to the member itself and resets it on every way out, so FPainter does not
    // outlive the local painter it points to.
    struct Done {
        QPainter*& p;
        ~Done() { p = nullptr; }
    } done{FPainter};
    // The count is read again on each pass, because an OnPaint handler called from here may change
    // the collection.
    for (int i = 0; i < FButtons->Count(); ++i) {
        if (!FButtons->Buttons(i)->Visible() || !Event->rect().intersects(FButtons->Buttons(i)->Bounds()))
            continue;
        // A button looks pressed only while the mouse is over it; dragged off, it is drawn raised
        // although the press is still tracked.
        DrawButton(i, i == FTrackBtn && FHotBtn == FTrackBtn, i == FHotBtn);
    }
}

void TCustomBtnSyntaxEdit::PaintButton(QPainter& Painter, int Index, bool Pressed, bool Hot)
{
    TButtonProps* button = FButtons->Buttons(Index);
    const QRect r = button->Bounds();
    // A button that has not been laid out has empty bounds; neither it nor its OnPaint handler is
    // served.
    if (r.isEmpty())
        return;
    // Disabling the edit disables the look of its buttons too. Pressed and Hot are dropped here,
    // so everything below, including OnPaint, sees a button at rest.
    const bool enabled = button->Enabled() && isEnabled();
    if (!enabled) {
        Pressed = false;
        Hot = false;
    }
    const TButtonGlyphKind kind = button->GlyphKind();
    const QColor controlColour = ColorToQColor(Core()->Color(), palette());
    const QColor face = palette().color(QPalette::Button);
    QStyle* style = this->style();

    // The picture of the state and the caption, centred together inside R.
    auto drawImageAndCaption = [&](const QRect& R) {
        const QString caption = button->Caption();
        const QFont font = Core()->Font()->ToQFont();
        const int textWidth = caption.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(caption);
        const TImageList* list = nullptr;
        int base = 0;
        // The shared list is used only with an index other than -1; otherwise the button's own
        // strip serves. ImageIndex names the first cell of a run: with index 8 and an image count
        // of 4, a pressed button shows image 10.
        if (button->ImageIndex() != -1 && button->GlyphImages()) {
            list = button->GlyphImages();
            base = button->ImageIndex();
        } else if (button->IntGlyphs()->Count() > 0) {
            list = button->IntGlyphs();
        }
        const int n = button->ImageCount();
        const int cell = GlyphCellIndex(n, !enabled, Pressed, button->Checked(), Hot);
        QImage image = list ? list->Image(base + cell) : QImage();
        const int imageWidth = image.isNull() ? 0 : image.width();
        // Space is needed only between a picture and a caption, not beside one that stands alone.
        const int gap = textWidth > 0 && imageWidth > 0 ? 4 : 0;
        // The edge is computed as one past the last pixel, because QRect::right() gives the last
        // pixel itself.
        const int right = R.left() + R.width();
        const int bottom = R.top() + R.height();
        // In a width of 60 starting at 0, a caption of 24 and a picture of 16 with the gap of 4
        // take 44, so the picture starts at 8 and the caption at 28.
        const int x = (R.left() + right - textWidth - imageWidth - gap) / 2;
        if (!image.isNull()) {
            const int y = (R.top() + bottom - image.height()) / 2;
            QPixmap pixmap = QPixmap::fromImage(image);
            // A strip without a disabled cell is greyed by the style.
            if (!enabled && n <= 1) {
                QStyleOption option;
                option.initFrom(this);
                pixmap = style->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
            }
            Painter.drawPixmap(x, y, pixmap);
        }
        if (!caption.isEmpty()) {
            Painter.save();
            Painter.setFont(font);
            Painter.setPen(enabled ? palette().color(QPalette::ButtonText)
                                   : palette().color(QPalette::Disabled, QPalette::ButtonText));
            const int textLeft = x + imageWidth + gap;
            Painter.drawText(QRect(textLeft, R.top(), right - textLeft, R.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
            Painter.restore();
        }
    };

    Painter.save();
    // Keeps a caption or picture larger than the button from spilling over the text and the
    // neighbouring buttons.
    Painter.setClipRect(r);
    // This kind and the custom-image kind are tested before the style, so ThemeUsing and Flat have
    // no effect on them. Their state shows only in the picture cell and the caption's colour.
    if (kind == bgStaticImage) {
        Painter.fillRect(r, face);
        Painter.setPen(QPen(palette().color(QPalette::Dark), 1));
        // A one-pixel outline is drawn on the right and bottom edges of the rectangle as well, so
        // it is shrunk by one to stay inside the clip.
        Painter.drawRect(r.adjusted(0, 0, -1, -1));
        drawImageAndCaption(r);
    } else if (kind == bgCustomImages) {
        Painter.fillRect(r, controlColour);
        drawImageAndCaption(r);
    } else if (!ButtonThemed(button)) {
        // Indicators come from the style even here; what a button without the style loses is the
        // themed panel, not the check mark.
        if (kind == bgRadioButton || kind == bgCheckBox) {
            Painter.fillRect(r, controlColour);
            QStyleOptionButton option;
            option.initFrom(this);
            const int side = style->pixelMetric(
                kind == bgRadioButton ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &option, this);
            // The indicator keeps the size the style asks for and is centred, whatever the size of
            // the button.
            option.rect = QRect(0, 0, side, side);
            option.rect.moveCenter(r.center());
            option.state = (enabled ? QStyle::State_Enabled : QStyle::State_None) |
                           (button->Checked() ? QStyle::State_On : QStyle::State_Off);
            if (Pressed)
                option.state |= QStyle::State_Sunken;
            if (Hot)
                option.state |= QStyle::State_MouseOver;
            style->drawPrimitive(kind == bgRadioButton ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
                                 &option, &Painter, this);
        } else if (!button->Flat()) {
            // A plain raised frame, flat only while a scroll arrow is held.
            const bool scroll = kind == bgScrollDown || kind == bgScrollUp;
            QBrush fill(face);
            if (scroll && Pressed)
                qDrawPlainRect(&Painter, r, palette().color(QPalette::Dark), 1, &fill);
            else
                qDrawWinButton(&Painter, r, palette(), false, &fill);
        } else if (!Hot && !Pressed && !button->Checked()) {
            Painter.fillRect(r, face);
        } else {
            QBrush fill(face);
            // A flat button gets a frame only when hot, pressed or checked, and the frame is
            // sunken for the last two.
            qDrawShadePanel(&Painter, r, palette(), Pressed || button->Checked(), 1, &fill);
        }
        // Radio buttons and check boxes match none of these kinds, so they show their indicator
        // alone, without a caption. Arrows keep 1 pixel from the edge on a flat button and 2 on a
        // framed one.
        if (kind == bgDefault)
            drawImageAndCaption(r);
        else if (kind == bgScrollDown || kind == bgScrollUp)
            DrawArrow(Painter, r, kind == bgScrollDown, button->Flat() ? 1 : 2, Pressed, enabled);
        else if (kind == bgEllipsis)
            DrawEllipsis(Painter, r, Pressed, enabled);
    } else {
        // The background is painted first because a flat button at rest draws no panel, and a
        // style's panel may leave its corners uncovered.
        Painter.fillRect(r, controlColour);
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = r;
        // initFrom copies the state of the whole edit. Without this, buttons would look focused or
        // hot whenever the edit is; the hot flag is set again below for this button alone.
        option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        option.state = enabled ? (option.state | QStyle::State_Enabled) : (option.state & ~QStyle::State_Enabled);
        // The style greys what it draws by the palette's group, not by the state alone.
        option.palette.setCurrentColorGroup(enabled ? QPalette::Active : QPalette::Disabled);
        const bool toggle = kind == bgRadioButton || kind == bgCheckBox;
        // An ordinary checked button looks held down. Radio buttons and check boxes show their
        // checked state with the On and Off flags instead.
        const bool down = Pressed || (button->Checked() && !toggle);
        if (down)
            option.state |= QStyle::State_Sunken;
        else
            option.state |= QStyle::State_Raised;
        if (Hot)
            option.state |= QStyle::State_MouseOver;
        if (toggle) {
            option.state |= button->Checked() ? QStyle::State_On : QStyle::State_Off;
            const int side = style->pixelMetric(
                kind == bgRadioButton ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &option, this);
            option.rect = QRect(0, 0, side, side);
            option.rect.moveCenter(r.center());
            style->drawPrimitive(kind == bgRadioButton ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
                                 &option, &Painter, this);
        } else {
            if (button->Flat()) {
                option.state |= QStyle::State_AutoRaise;
                // At rest only the background painted above is seen, which makes the button look
                // flat.
                if (down || Hot)
                    style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &Painter, this);
            } else {
                style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &Painter, this);
            }
            // The style may report no room for contents on a small button; the branches below then
            // use the full bounds.
            const QRect content = style->subElementRect(QStyle::SE_PushButtonContents, &option, this);
            if (kind == bgScrollDown || kind == bgScrollUp) {
                // The lower half of an up-down column is a spin arrow; a lone down
                // arrow is a drop-down button.
                const bool spinDown = kind == bgScrollDown && Index > 0 && FButtons->Buttons(Index - 1)->UpDown();
                QStyle::PrimitiveElement arrow = kind == bgScrollUp ? QStyle::PE_IndicatorSpinUp
                                                 : spinDown          ? QStyle::PE_IndicatorSpinDown
                                                                     : QStyle::PE_IndicatorArrowDown;
                QStyleOption arrowOption;
                arrowOption.initFrom(this);
                // The arrow takes over the panel's state and palette, so both look pressed or
                // disabled together.
                arrowOption.state = option.state;
                arrowOption.palette = option.palette;
                // The arrow is kept off the frame: a button of 16 by 12 leaves it 12 by 10.
                arrowOption.rect = r.adjusted(2, 1, -2, -1);
                if (Pressed)
                    arrowOption.rect.translate(1, 1);
                style->drawPrimitive(arrow, &arrowOption, &Painter, this);
            } else if (kind == bgEllipsis) {
                DrawEllipsis(Painter, content.isEmpty() ? r : content, Pressed, enabled);
            } else {
                drawImageAndCaption(content.isEmpty() ? r : content);
            }
        }
    }
    Painter.restore();
    // Called after the painter is restored, so the handler draws over the finished button without
    // the clip set above and with the painter's earlier settings.
    if (button->OnPaint)
        button->OnPaint(button, r, Pressed, Hot);
}
