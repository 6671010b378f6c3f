/*
 * Holds the state and geometry of the strip left of the text: bands laid out from left to right,
 * fold buttons, gutter objects and colours. Setters that alter the room taken from the text go
 * through TextAreaChanged, which makes the owner update its margins, while those that alter only
 * the look repaint. Band changes arrive through TGutterBands::Update, which refits an automatic
 * width or repaints. The geometry functions map between x positions and bands and tell where a
 * fold button goes and which background a line has.
 */
#include "editor/ecGutter.h"

#include "editor/EditorHost.h"
#include "editor/ecGutterButtons.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/MetricsCanvas.h"
#include "platform/TextStyle.h"

#include <algorithm>

// ---- TGutterBand -------------------------------------------------------------------------

template <typename T>
void TGutterBand::Store(T& Field, const T& Value)
{
    // Writing the value already held raises no notice, so it costs neither a layout nor a repaint.
    if (Field == Value)
        return;
    Field = Value;
    Changed(false);
}

void TGutterBand::SetWidth(int Value) { Store(FWidth, std::max(0, Value)); }
void TGutterBand::SetRightBound(TColor Value) { Store(FRightBound, Value); }
void TGutterBand::SetColor(TColor Value) { Store(FColor, Value); }
void TGutterBand::SetLeftBound(TColor Value) { Store(FLeftBound, Value); }
void TGutterBand::SetGradient(bool Value) { Store(FGradient, Value); }
void TGutterBand::SetGradientRight(TColor Value) { Store(FGradientRight, Value); }
void TGutterBand::SetCursor(TCursor Value) { Store(FCursor, Value); }
void TGutterBand::SetMouseMoveCaret(bool Value) { Store(FMouseMoveCaret, Value); }

void TGutterBand::Assign(const TPersistent* Source)
{
    auto* from = qobject_cast<const TGutterBand*>(Source);
    // A source of another type, or the band itself, is ignored.
    if (!from || from == this)
        return;
    SetWidth(from->FWidth);
    SetRightBound(from->FRightBound);
    SetColor(from->FColor);
    SetLeftBound(from->FLeftBound);
    SetGradient(from->FGradient);
    SetGradientRight(from->FGradientRight);
    SetCursor(from->FCursor);
    SetMouseMoveCaret(from->FMouseMoveCaret);
}

// ---- TGutterBands ------------------------------------------------------------------------

TGutterBands::TGutterBands(TGutter* Gutter) : TCollection(TCollectionItemClass::Of<TGutterBand>(), Gutter), FGutter(Gutter)
{
}

void TGutterBands::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    // When UpdateAutoWidth returns true it has already had the text area laid out; in the other
    // cases the width stands and the strip only needs repainting.
    if (FGutter && !FGutter->UpdateAutoWidth())
        FGutter->Invalidate();
}

// ---- TGutter -----------------------------------------------------------------------------

TGutter::TGutter(TSyntMemoCore* AOwner) : FOwner(AOwner)
{
    FBands = std::make_unique<TGutterBands>(this);
    FExpandButtons = StockExpandButtons();
    FObjects = std::make_unique<TGutterObjects>(this);
    FCollapsePen = std::make_unique<TPen>();
    FCollapsePen->SetColor(clGray);
    // The pen can be edited in place without SetCollapsePen, so its own signal triggers the
    // repaint.
    connect(FCollapsePen.get(), &TPen::Changed, this, [this] { Invalidate(); });
    FImages.SetOnRemove([this] { Invalidate(); });
}

TGutter::~TGutter()
{
    // The collections' change handlers reach back here; they must not run on a half-gone
    // gutter.
    FCollapsePen->disconnect(this);
    FObjects.reset();
    FBands.reset();
}

TSyntMemoCore* TGutter::Owner() const { return FOwner.data(); }

QObject* TGutter::GetOwner() const { return FOwner.data(); }

void TGutter::Invalidate() const
{
    if (!FOwner || !FVisible || FOwner->IsDestroying())
        return;
    IEditorHost* host = FOwner->Host();
    if (!EditorHasWindow(host))
        return;
    // The strip is as wide as the owner's left margin rather than FWidth, so anything else that
    // margin holds is repainted too.
    const int right = FOwner->Margin().left();
    if (right > 0)
        host->InvalidateRect(QRect(0, 0, right, host->ClientSize().height()));
}

void TGutter::TextAreaChanged() const
{
    if (FOwner && !FOwner->IsDestroying())
        FOwner->UpdateMargins();
}

void TGutter::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    TextAreaChanged();
}

void TGutter::SetWidth(int Value)
{
    // With automatic sizing the requested width is dropped and the sum of the bands applies.
    if (FAutoSize) {
        UpdateAutoWidth();
        return;
    }
    // A negative width would put the text left of the window's edge.
    Value = std::max(0, Value);
    if (Value == FWidth)
        return;
    FWidth = Value;
    TextAreaChanged();
}

void TGutter::SetExpandButtons(const QImage& Value)
{
    FExpandButtons = Value;
    // The cut-out button cells are cached and made on demand; without this reset ExpBtnImage would
    // go on returning the old picture.
    FButtonCells[0] = QImage();
    FButtonCells[1] = QImage();
    Invalidate();
}

void TGutter::SetColor(TColor Value)
{
    FColor = Value;
    Invalidate();
}

void TGutter::SetImages(TImageList* Value)
{
    if (Value == FImages.Get())
        return;
    FImages = Value;
    Invalidate();
}

void TGutter::SetBands(const TGutterBands* Value)
{
    FBands->Assign(Value);
    Invalidate();
}

void TGutter::SetObjects(const TGutterObjects* Value)
{
    FObjects->Assign(Value);
    if (FOwner)
        FOwner->Invalidate();
}

void TGutter::SetExpBtnBand(int Value)
{
    FExpBtnBand = Value;
    Invalidate();
}

void TGutter::SetShowSeparator(bool Value)
{
    if (Value == FShowSeparator)
        return;
    FShowSeparator = Value;
    TextAreaChanged();
}

void TGutter::SetShowCollapseLine(bool Value)
{
    FShowCollapseLine = Value;
    Invalidate();
}

void TGutter::SetCollapsePen(const TPen* Value)
{
    FCollapsePen->Assign(Value);
    Invalidate();
}

void TGutter::SetSeparatorColor(TColor Value)
{
    if (Value == FSeparatorColor)
        return;
    FSeparatorColor = Value;
    if (FShowSeparator && FOwner)
        FOwner->Invalidate();
}

void TGutter::SetAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    // Switching on adopts the bands' total at once. Switching off returns early there and keeps
    // the last width.
    UpdateAutoWidth();
}

void TGutter::SetLineBreakObj(int Value)
{
    if (Value == FLineBreakObj)
        return;
    FLineBreakObj = Value;
    Invalidate();
}

TGutterObject* TGutter::LineBreakObject() const
{
    // The setter stores any number, so the range is checked at each use; an index that names no
    // object means none.
    if (FLineBreakObj < 0 || FLineBreakObj >= FObjects->Count())
        return nullptr;
    return FObjects->Items(FLineBreakObj);
}

void TGutter::Assign(const TPersistent* Source)
{
    auto* from = qobject_cast<const TGutter*>(Source);
    if (!from || from == this)
        return;
    // Stored directly: the writers would each lay out the text area, and AutoSize would
    // refuse the width before the bands are there.
    FWidth = from->FWidth;
    FColor = from->FColor;
    FVisible = from->FVisible;
    FExpandButtons = from->FExpandButtons;
    FButtonCells[0] = QImage();
    FButtonCells[1] = QImage();
    FImages = from->FImages.Get();
    FBands->Assign(from->FBands.get());
    FObjects->Assign(from->FObjects.get());
    FExpBtnBand = from->FExpBtnBand;
    FShowSeparator = from->FShowSeparator;
    FCollapsePen->Assign(from->FCollapsePen.get());
    FShowCollapseLine = from->FShowCollapseLine;
    FAutoSize = from->FAutoSize;
    FDoubleBufered = from->FDoubleBufered;
    FSeparatorColor = from->FSeparatorColor;
    FCursor = from->FCursor;
    FMouseMoveCaret = from->FMouseMoveCaret;
    // One layout at the end covers all the fields stored above.
    TextAreaChanged();
}

// ---- geometry ------------------------------------------------------------------------------

std::pair<int, int> TGutter::GetBandBound(int BandIndex) const
{
    // An index that names no band stands for the whole gutter.
    if (BandIndex < 0 || BandIndex >= FBands->Count())
        return {0, FWidth};
    // The right bound is exclusive: with widths 10, 20 and 30, band 1 gives {10, 30}.
    int left = 0;
    for (int i = 0; i < BandIndex; ++i)
        left += FBands->Items(i)->Width();
    return {left, left + FBands->Items(BandIndex)->Width()};
}

std::pair<int, int> TGutter::ShownBandBound(int BandIndex) const
{
    auto [left, right] = GetBandBound(BandIndex);
    // Clips the band to the gutter's real width. With the bands 10, 20 and 30 in a gutter of 25,
    // band 1 becomes {10, 25} and band 2 the empty {25, 25}. Left must be clamped first, since it
    // is the lower limit for right and may not exceed FWidth.
    left = std::clamp(left, 0, FWidth);
    right = std::clamp(right, left, FWidth);
    return {left, right};
}

int TGutter::BandAt(int X) const
{
    // Takes each width off X until it turns negative. For widths 10 and 20, X = 12 leaves 2 and
    // then -18, so it lies in band 1. A negative X counts as band 0, and an X past the last band
    // gives -1.
    for (int i = 0; i < FBands->Count(); ++i) {
        X -= FBands->Items(i)->Width();
        if (X < 0)
            return i;
    }
    return -1;
}

// Two buttons share the image side by side, so it needs at least one column for each.
bool TGutter::HasExpandButtonImages() const { return FExpandButtons.width() >= 2 && FExpandButtons.height() >= 1; }

QRect TGutter::ExpBtnSource(bool Folded) const
{
    if (!HasExpandButtonImages())
        return QRect();
    // The left half is the unfolded button and the right half the folded one. An odd width leaves
    // the last column unused: 19 gives two halves of 9.
    const int half = FExpandButtons.width() / 2;
    return QRect(Folded ? half : 0, 0, half, FExpandButtons.height());
}

QImage TGutter::ExpBtnImage(bool Folded) const
{
    QImage& cell = FButtonCells[Folded ? 1 : 0];
    if (cell.isNull())
        cell = KeyedExpandButtonCell(FExpandButtons, ExpBtnSource(Folded));
    return cell;
}

QRect TGutter::ExpBtnRect(int Y1, int Y2) const
{
    QSize size;
    if (HasExpandButtonImages()) {
        size = QSize(FExpandButtons.width() / 2, FExpandButtons.height());
    } else if (FOwner) {
        // Without images the button is a "+" in the editor's font as the text shows it.
        MetricsCanvas screen;
        TCanvas& canvas = FOwner->Canvas() ? *FOwner->Canvas() : screen;
        TTextStyle style;
        style.PixelsPerInch = canvas.PixelsPerInch();
        style.Zoom = FOwner->Zoom();
        style.SetFont(*FOwner->Font());
        // The canvas may be the owner's own, so its font is put back after measuring.
        canvas.Save();
        canvas.SetFont(style.Font);
        size = canvas.TextExtent(u"+");
        canvas.Restore();
    }
    // A band reaching past the gutter must not put the button over the text.
    const int right = std::min(GetBandBound(FExpBtnBand).second, FWidth);
    // Keeps one pixel free at the band's right edge: with right = 30 and a button 9 wide, left is
    // 20 and the button covers 20 to 28.
    const int left = right - size.width() - 1;
    // The sum is taken in 64 bits so that large coordinates cannot overflow. A line from 100 to
    // 116 with a button 9 high gives a top of 103.
    const int top = int((qint64(Y1) + Y2 - size.height()) / 2);
    return QRect(left, top, size.width(), size.height());
}

bool TGutter::MouseMoveCaretAt(int X) const
{
    // Both the gutter's switch and that of the band under X must be on; beyond the last band the
    // answer is false.
    if (!FMouseMoveCaret)
        return false;
    const int band = BandAt(X);
    return band >= 0 && FBands->Items(band)->MouseMoveCaret();
}

TColor TGutter::BandBackground(int BandIndex, int Line) const
{
    if (BandIndex < 0 || BandIndex >= FBands->Count())
        return FColor;
    // The later choice wins: the gutter's colour serves where the band has clNone, and a line
    // state colour covers both, but only in the band chosen to show line states.
    TColor color = FBands->Items(BandIndex)->Color();
    if (color == clNone)
        color = FColor;
    if (FOwner && FOwner->LineStateDisplay()->Band() == BandIndex) {
        const TColor state = FOwner->LineStateDisplay()->LineColor(Line);
        if (state != clNone)
            color = state;
    }
    return color;
}

// Returns true only when the width changed and the text area was laid out again;
// TGutterBands::Update relies on this to decide whether to repaint.
bool TGutter::UpdateAutoWidth()
{
    if (!FAutoSize)
        return false;
    int sum = 0;
    for (int i = 0; i < FBands->Count(); ++i)
        sum += FBands->Items(i)->Width();
    if (sum == FWidth)
        return false;
    FWidth = sum;
    TextAreaChanged();
    return true;
}
