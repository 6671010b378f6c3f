/*
 * Decides which caret the editor shows, works out its size in pixels and hands it to the host
 * window. Show is the centre: ChooseShape picks one of four shapes from the editor's state, the
 * size is computed, and MakeHostShape builds what the host draws. FIsShown, FShownOn, FCurShape
 * and FSize remember the caret last created, so a plain move only sets a new position. Hide clears
 * that record. PaintCaretShape is the drawing side, which lays a finished shape over the text by
 * XOR.
 */
#include "editor/ecCaret.h"

#include "editor/EditorHost.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"

#include <QPainter>
#include <climits>

// ---- TecCaretShape -------------------------------------------------------------------------

TecCaretShape::TecCaretShape(QObject* parent) : TPersistent(parent) {}

void TecCaretShape::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TecCaretShape::SetIsGray(bool Value)
{
    if (Value == FIsGray)
        return;
    FIsGray = Value;
    Changed();
}

void TecCaretShape::SetHeight(int Value)
{
    if (Value == FHeight)
        return;
    // Positive values are percentages of the line height and negative ones are pixels, so only the
    // upper end is limited. The throw comes before the store, so the old height stays.
    if (Value > 100)
        throw Exception(QStringLiteral("Caret height should be less 100%"));
    FHeight = Value;
    Changed();
}

void TecCaretShape::SetWidth(int Value)
{
    if (Value == FWidth)
        return;
    if (Value > 100)
        throw Exception(QStringLiteral("Caret width should be less 100%"));
    FWidth = Value;
    Changed();
}

void TecCaretShape::SetBitmap(const QImage& Value)
{
    FBitmap = Value;
    Changed();
}

void TecCaretShape::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Changed();
}

void TecCaretShape::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    Changed();
}

void TecCaretShape::SetBlinkTime(uint Value)
{
    if (Value == FBlinkTime)
        return;
    FBlinkTime = Value;
    Changed();
}

void TecCaretShape::SetStretch(bool Value)
{
    if (Value == FStretch)
        return;
    FStretch = Value;
    // Without an image the caret looks the same either way.
    if (!FBitmap.isNull())
        Changed();
}

void TecCaretShape::Assign(const TPersistent* Source)
{
    const auto* other = qobject_cast<const TecCaretShape*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // Written directly, so the listener gets one notice after the last field instead of one for
    // each.
    FWidth = other->FWidth;
    FHeight = other->FHeight;
    FBitmap = other->FBitmap;
    FColor = other->FColor;
    FIsGray = other->FIsGray;
    FVisible = other->FVisible;
    FStretch = other->FStretch;
    Changed();
}

// ---- TecCaret ------------------------------------------------------------------------------

TecCaret::TecCaret(TSyntMemoCore* Owner) : FOwner(Owner)
{
    // Negative widths are pixels and positive ones percentages of the character: a 1-pixel line
    // for read-only text, 2 pixels for inserting and custom, the whole character for overwriting.
    FReadOnly = MakeShape(-1);
    FInsert = MakeShape(-2);
    FOverwrite = MakeShape(100);
    FCustom = MakeShape(-2);
}

TecCaret::~TecCaret() = default;

std::unique_ptr<TecCaretShape> TecCaret::MakeShape(int Width)
{
    auto shape = std::make_unique<TecCaretShape>();
    shape->SetWidth(Width);
    // Attached after SetWidth, so setting the first width does not call back into a caret still
    // being built.
    shape->OnChange = [this](TecCaretShape* Sender) { ShapeChanged(Sender); };
    return shape;
}

void TecCaret::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    Update();
}

void TecCaret::SetUseCustom(bool Value)
{
    if (Value == FUseCustom)
        return;
    FUseCustom = Value;
    Update();
}

void TecCaret::ShapeChanged(TecCaretShape* Shape)
{
    if (Shape != FCurShape)
        return;
    // Show compares shapes by pointer, so a new colour in the same object would go unnoticed.
    // Clearing the pointer makes the next Show create the caret again.
    FCurShape = nullptr;
    Update();
}

void TecCaret::Assign(const TPersistent* Source)
{
    const auto* other = qobject_cast<const TecCaret*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    SetInsert(other->Insert());
    SetOverwrite(other->Overwrite());
    SetReadOnly(other->ReadOnly());
    SetCustom(other->Custom());
    SetVisible(other->Visible());
    SetUseCustom(other->UseCustom());
}

// The custom shape wins over every other rule. A null result means no caret: the text cannot be
// edited at this place and soAlwaysShowCaret is off.
TecCaretShape* TecCaret::ChooseShape() const
{
    if (FUseCustom)
        return FCustom.get();
    const bool alwaysShow = FOwner->Options().testFlag(soAlwaysShowCaret);
    if (FOwner->ReadOnly())
        return alwaysShow ? FReadOnly.get() : nullptr;
    const TCaretPos caret = FOwner->CaretPos();
    if (FOwner->CanInsertText(FOwner->CaretPosToStrPos(caret).Value())) {
        // On a line of 5 characters, X = 4 is on a character and may get the overwrite shape. X =
        // 5 is past the end, where nothing can be overwritten, so it gets the insert shape even in
        // replace mode.
        const bool onChar = caret.Y < FOwner->LineCount() && caret.X < FOwner->Lines()->LineLength(caret.Y);
        return FOwner->ReplaceMode() && onChar ? FOverwrite.get() : FInsert.get();
    }
    return alwaysShow ? FReadOnly.get() : nullptr;
}

// Gives the base for percentage widths. Without a canvas, or with the caret beyond the text, there
// is no character to measure and the default text width is used. Save and Restore keep the font
// set for measuring from leaking into later drawing.
int TecCaret::CharWidthAtCaret() const
{
    const TCaretPos caret = FOwner->CaretPos();
    TCanvas* canvas = FOwner->Canvas();
    if (canvas && caret.Y >= 0 && caret.Y < FOwner->LineCount() && caret.X >= 0
        && caret.X < FOwner->Lines()->LineLength(caret.Y)) {
        const QString line = FOwner->Lines()->Strings(caret.Y);
        // The character is measured in the font its styles give it.
        canvas->Save();
        FOwner->PrepareCanvasAt(*canvas, FOwner->CaretPosToStrPos(caret).Value());
        const int width = canvas->TextExtent(QStringView(line).mid(caret.X, 1)).width();
        canvas->Restore();
        return width;
    }
    return FOwner->DefTextExt().width();
}

TCaretShape TecCaret::MakeHostShape(const TecCaretShape& Shape, QSize Size) const
{
    TCaretShape out;
    out.size = Size;
    if (!Shape.Bitmap().isNull()) {
        out.kind = TCaretShape::Image;
        out.image = QImage(Size, QImage::Format_RGB32);
        // Black changes nothing under XOR, so the parts the bitmap does not cover stay invisible.
        out.image.fill(Qt::black);
        QPainter painter(&out.image);
        if (Shape.Stretch())
            painter.drawImage(QRect(QPoint(0, 0), Size), Shape.Bitmap());
        else
            painter.drawImage(QPoint(0, 0), Shape.Bitmap());
    } else if (Shape.Color() == clDefault) {
        out.kind = Shape.IsGray() ? TCaretShape::Gray : TCaretShape::Solid;
    } else {
        // Laid over the editor's background with XOR, this shows the shape's colour there.
        const quint32 color = quint32(ResolveSystemColor(Shape.Color()).Value()) & 0xFFFFFF;
        const quint32 back = quint32(ResolveSystemColor(FOwner->Color()).Value()) & 0xFFFFFF;
        // Red 0x0000FF on white 0xFFFFFF gives 0xFFFF00, and XOR with the white background turns
        // that back into 0x0000FF. Over other colours the caret looks different.
        const quint32 x = color ^ back;
        out.kind = TCaretShape::Image;
        out.image = QImage(Size, QImage::Format_RGB32);
        out.image.fill(QColor(int(x & 0xFF), int((x >> 8) & 0xFF), int((x >> 16) & 0xFF)));
    }
    return out;
}

// FOwnBlinkTime is the rate last given to the host, or -1 while the host uses its usual one. The
// host is called only when the rate changes, so Show can run this on every move.
void TecCaret::ApplyBlinkTime(const TecCaretShape& Shape)
{
    IEditorHost* host = FOwner->Host();
    if (Shape.BlinkTime() == 0) {
        if (FOwnBlinkTime != -1) {
            host->SetCaretBlinkTime(0);
            FOwnBlinkTime = -1;
        }
        return;
    }
    // The host takes an int, so 3000000000 is cut to 2147483647 instead of turning negative.
    const int wanted = int(std::min<uint>(Shape.BlinkTime(), uint(INT_MAX)));
    if (FOwnBlinkTime != wanted) {
        host->SetCaretBlinkTime(wanted);
        FOwnBlinkTime = wanted;
    }
}

void TecCaret::Show(QPoint Pos)
{
    FPosition = Pos;
    const TecCaretShape* shape = ChooseShape();
    IEditorHost* host = FOwner->Host();
    // The order matters: Focused is asked only once EditorHasWindow has accepted the host.
    if (!shape || !shape->Visible() || !FVisible || !EditorHasWindow(host) || !host->Focused()) {
        Hide();
        return;
    }

    // Sizes in pixels are kept within the text area, so a mistyped -100000 cannot ask the
    // window for a caret bigger than itself.
    const QRect area = FOwner->TextArea();
    // A width of -3 means 3 pixels, while 50 on a character 9 pixels wide gives 450 / 100 = 4.
    // Negation is done in 64 bits because the lowest int has no positive counterpart.
    int w;
    if (shape->Width() < 0)
        w = int(std::min<qint64>(-qint64(shape->Width()), std::max(1, area.width())));
    else
        w = CharWidthAtCaret() * shape->Width() / 100;

    FYOffset = 0;
    int h;
    if (shape->Height() < 0) {
        h = int(std::min<qint64>(-qint64(shape->Height()), std::max(1, area.height())));
    } else {
        int line = FOwner->LineHeight(FOwner->CaretPos());
        if (line == 0)
            line = FOwner->DefTextExt().height();
        h = line * shape->Height() / 100;
        // Moves a partial caret down to the foot of the line: with a line of 16 and a height of 25
        // percent, h is 4 and the offset 12. Pixel heights keep offset 0 and start at the top.
        FYOffset = line - h;
    }
    // A small percentage can round down to nothing, as 5 percent of 9 pixels does, so at least one
    // pixel is kept.
    if (w == 0)
        w = 1;
    if (h == 0)
        h = 1;
    const QSize size(w, h);

    // Creating the caret is skipped when window, shape and size are all unchanged.
    if (!FIsShown || host != FShownOn || shape != FCurShape || size != FSize) {
        if (host != FShownOn)
            FOwnBlinkTime = -1;  // a new window blinks at its usual rate until told
        FSize = size;
        FCurShape = shape;
        FShownOn = host;
        // A new caret replaces the old one; the window repaints where the old one was.
        host->CreateCaret(MakeHostShape(*shape, size));
        host->ShowCaret();
        FIsShown = true;
    }
    ApplyBlinkTime(*shape);
    host->SetCaretPos(QPoint(Pos.x(), Pos.y() + FYOffset));
}

void TecCaret::Hide()
{
    if (!FIsShown)
        return;
    FIsShown = false;
    FCurShape = nullptr;
    // Only the window that has the caret is told; one the editor left is not reached.
    IEditorHost* host = FOwner->Host();
    // FShownOn is only compared here, not followed, so it may point to a window that is already
    // gone.
    if (EditorHasWindow(host) && host == FShownOn) {
        host->DestroyCaret();
        // Gives the window back its usual blink rate if this caret had changed it.
        if (FOwnBlinkTime != -1)
            host->SetCaretBlinkTime(0);
    }
    FShownOn = nullptr;
    FOwnBlinkTime = -1;
}

// ---- drawing -------------------------------------------------------------------------------

void PaintCaretShape(TCanvas& Canvas, QPoint Pos, const TCaretShape& Shape)
{
    if (Shape.size.isEmpty())
        return;
    const QRect rect(Pos, Shape.size);
    Canvas.Save();
    // With XOR, painting the same shape twice at the same place restores what was there. Solid
    // white inverts each channel, turning 0x20 into 0xDF, while the grey flips only the top bit,
    // giving 0xA0.
    Canvas.SetComposition(TComposition::Xor);
    switch (Shape.kind) {
    case TCaretShape::Solid: Canvas.FillRect(rect, QColor(Qt::white)); break;
    case TCaretShape::Gray: Canvas.FillRect(rect, QColor(0x80, 0x80, 0x80)); break;
    case TCaretShape::Image: Canvas.DrawImage(rect, Shape.image); break;
    }
    Canvas.Restore();
}
