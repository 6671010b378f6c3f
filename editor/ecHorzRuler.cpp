/*
 * Draws the column ruler at the top of the editor and keeps its caret mark up to date. Setters
 * that alter only the look report through Changed to OnChange; height and visibility alter the
 * layout, so they call the editor's UpdateMargins instead. UpdateCurPos records the caret's column
 * in FCurPos and invalidates the strip, and PaintTo later draws from that field without asking for
 * the caret. Ticks, labels and the caret mark share one scale: column ScrollPosX lies at the left
 * margin, and each column is one default character wide.
 */
#include "editor/ecHorzRuler.h"

#include "editor/EditorHost.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTextMargins.h"
#include "engine/ecMemoStrings.h"
#include "platform/Canvas.h"

#include <QFont>

TecHorzRuler::TecHorzRuler(TSyntMemoCore* Owner)
    : FBackGround(std::make_unique<TecBackGround>([this](TecBackGround*) { Changed(); })),
      FFont(std::make_unique<TFont>()), FOwner(Owner)
{
    connect(FFont.get(), &TFont::Changed, this, [this] { Changed(); });
}

TecHorzRuler::~TecHorzRuler() = default;

void TecHorzRuler::Changed()
{
    if (OnChange)
        OnChange(this);
}

template <typename T>
void TecHorzRuler::Store(T& Field, T Value)
{
    if (Value == Field)
        return;
    Field = Value;
    Changed();
}

void TecHorzRuler::SetLabelInterval(int Value) { Store(FLabelInterval, Value); }
void TecHorzRuler::SetMinorTicksInterval(int Value) { Store(FMinorTicksInterval, Value); }
void TecHorzRuler::SetMajorTicksInterval(int Value) { Store(FMajorTicksInterval, Value); }
void TecHorzRuler::SetMajorTicksLength(int Value) { Store(FMajorTicksLength, Value); }
void TecHorzRuler::SetMinorTicksLength(int Value) { Store(FMinorTicksLength, Value); }
void TecHorzRuler::SetColor(TColor Value) { Store(FColor, Value); }
void TecHorzRuler::SetSeparatorColor(TColor Value) { Store(FSeparatorColor, Value); }
void TecHorzRuler::SetMajorTicksColor(TColor Value) { Store(FMajorTicksColor, Value); }
void TecHorzRuler::SetMinorTicksColor(TColor Value) { Store(FMinorTicksColor, Value); }

void TecHorzRuler::SetHeight(int Value)
{
    if (Value == FHeight)
        return;
    FHeight = Value;
    // Margins come first, because UpdateCurPos takes the strip to repaint from them.
    if (FOwner)
        FOwner->UpdateMargins();
    UpdateCurPos();
}

void TecHorzRuler::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    if (FOwner)
        FOwner->UpdateMargins();
    UpdateCurPos();
}

void TecHorzRuler::SetShowCurrentPos(bool Value)
{
    if (Value == FShowCurrentPos)
        return;
    // The flag is set first, as UpdateCurPos returns at once while it is off. Switching off puts
    // FCurPos at -1, below any column from 0 up, so the next switch on stores the caret's column
    // afresh.
    FShowCurrentPos = Value;
    if (Value)
        UpdateCurPos();
    else
        FCurPos = -1;
    Changed();
}

void TecHorzRuler::Assign(const TPersistent* Source)
{
    const auto* other = qobject_cast<const TecHorzRuler*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    SetFont(other->Font());
    SetColor(other->Color());
    SetBackGround(other->BackGround());
    SetMinorTicksLength(other->MinorTicksLength());
    SetMajorTicksLength(other->MajorTicksLength());
    SetMinorTicksInterval(other->MinorTicksInterval());
    SetMajorTicksInterval(other->MajorTicksInterval());
    SetMinorTicksColor(other->MinorTicksColor());
    SetMajorTicksColor(other->MajorTicksColor());
    SetLabelInterval(other->LabelInterval());
    SetHeight(other->Height());
    SetSeparatorColor(other->SeparatorColor());
    SetShowCurrentPos(other->ShowCurrentPos());
}

void TecHorzRuler::UpdateCurPos()
{
    if (!FOwner || !FShowCurrentPos || FHeight <= 0 || !FVisible)
        return;
    const TCaretPos caret = FOwner->CaretPos();
    int column = caret.X;
    // On a line that exists, the position in the string is turned into a column; elsewhere caret.X
    // is taken as it is.
    if (caret.Y >= 0 && caret.Y < FOwner->LineCount())
        column = FOwner->LinesPosToLogX(FOwner->Lines()->Strings(caret.Y), caret.X);
    if (column == FCurPos)
        return;
    FCurPos = column;
    if (IEditorHost* host = FOwner->Host(); EditorHasWindow(host)) {
        // A QRect built from two points includes both corners, hence the -1s: a client width of
        // 500, right margin of 10 and top margin of 20 end it at x 489, y 19.
        const QRect margin = FOwner->Margin();
        host->InvalidateRect(QRect(QPoint(margin.left(), 0),
                                   QPoint(host->ClientSize().width() - margin.right() - 1, margin.top() - 1)));
    }
}

void TecHorzRuler::Paint(TCanvas& Canvas)
{
    if (!FOwner || FHeight <= 0 || !FVisible)
        return;
    IEditorHost* host = FOwner->Host();
    if (!EditorHasWindow(host) || host->ClientSize().width() <= 0)
        return;
    // The window paints through its own back buffer: no bitmap of our own is needed.
    PaintTo(Canvas);
}

// Checks only for an owner: the tests for height, visibility and a window sit in Paint, so a
// direct call draws a hidden ruler too.
void TecHorzRuler::PaintTo(TCanvas& Canvas)
{
    if (!FOwner)
        return;
    IEditorHost* host = FOwner->Host();
    const int clientWidth = EditorHasWindow(host) ? host->ClientSize().width() : 0;
    const QRect margin = FOwner->Margin();
    const int x0 = margin.left();
    const int xr = clientWidth - margin.right();
    const int col0 = FOwner->ScrollPosX();
    const int top = 0;

    Canvas.Save();
    FBackGround->FillRect(Canvas, QRect(0, top, clientWidth, FHeight), FColor == clNone ? FOwner->Color() : FColor);

    // A flat-ended line stops short of its end point: drawn from Y1 to Y2 + 1 it covers the
    // pixels Y1..Y2 exactly.
    const auto vline = [&Canvas](TColor Color, int X, int Y1, int Y2) {
        QPen pen(ColorToQColor(Color));
        pen.setWidth(1);
        pen.setCapStyle(Qt::FlatCap);
        Canvas.SetPen(pen);
        Canvas.DrawLine(QPoint(X, std::min(Y1, Y2)), QPoint(X, std::max(Y1, Y2) + 1));
    };

    // The bottom row of the ticks. With a height of 20 it is 19; a separator takes that row and
    // moves the ticks up to 18.
    int y = FHeight - 1;
    if (FSeparatorColor != clNone) {
        QPen pen(ColorToQColor(FSeparatorColor));
        pen.setWidth(1);
        pen.setCapStyle(Qt::FlatCap);
        Canvas.SetPen(pen);
        Canvas.DrawLine(QPoint(0, y), QPoint(clientWidth, y));
        --y;
    }
    const int cw = FOwner->DefTextExt().width();
    // With a width of 0 the loops below would never advance. Restore pairs with the Save above, so
    // this way out needs it too.
    if (cw <= 0) {
        Canvas.Restore();
        return;
    }

    // Ticks. The colour carries over from one column to the next, as a pen does.
    TColor tickColor = clBlack;
    for (int x = x0, col = col0; x <= xr; x += cw, ++col) {
        int length = 0;
        if (FMajorTicksInterval >= 1 && col % FMajorTicksInterval == 0) {
            length = FMajorTicksLength < 1 ? 0 : FMajorTicksLength;
            if (length > 0)
                tickColor = FMajorTicksColor;
        }
        // A minor tick replaces a major one only when longer. With majors every 10 columns, 7
        // long, and minors every 5, 3 long, column 20 gets 7 and column 5 gets 3, covering rows y
        // - 2 to y.
        if (FMinorTicksInterval > 0 && col % FMinorTicksInterval == 0 && FMinorTicksLength > length) {
            tickColor = FMinorTicksColor;
            length = FMinorTicksLength;
        }
        if (length > 0)
            vline(tickColor, x, y - length + 1, y);
    }

    // Margin marks: two lines either side of the margin's place.
    if (TecTextMargins* margins = FOwner->TextMargins()) {
        for (int i = 0; i < margins->Count(); ++i) {
            const TecTextMargin* m = margins->Items(i);
            if (!m->RulerMark())
                continue;
            // An absolute position counts pixels, the other kind columns. For position 80, x0 30,
            // col0 5 and cw 8, the first gives 30 + 80 - 40 = 70, the second (80 - 5) * 8 + 30 =
            // 630. The 64-bit arithmetic keeps a large position from overflowing before the test
            // against xr.
            const qint64 x = margins->AbsolutePos() ? qint64(x0) + m->Position() - qint64(col0) * cw
                                                    : (qint64(m->Position()) - col0) * cw + x0;
            if (x >= xr + 1)
                continue;
            QPen pen = m->Pen()->ToQPen();
            pen.setWidth(1);
            Canvas.SetPen(pen);
            Canvas.DrawLine(QPoint(int(x) - 1, top), QPoint(int(x) - 1, y + 1));
            Canvas.DrawLine(QPoint(int(x) + 1, top), QPoint(int(x) + 1, y + 1));
        }
    }

    // Column numbers, centred over their column's left edge, bottoms two pixels above the ticks.
    if (FLabelInterval > 0) {
        Canvas.SetFont(FFont->ToQFont());
        Canvas.SetPen(QPen(ColorToQColor(FFont->Color())));
        const int bottom = y - 2;
        // Rounds the first visible column up to a multiple of the interval: col0 23 with interval
        // 10 gives (2 + 1) * 10 = 30, drawn 7 columns in from x0.
        int c = col0 % FLabelInterval == 0 ? col0 : (col0 / FLabelInterval + 1) * FLabelInterval;
        for (qint64 x = x0 + qint64(c - col0) * cw; x <= xr; x += qint64(FLabelInterval) * cw, c += FLabelInterval) {
            const QString text = QString::number(c);
            const QSize extent = Canvas.TextExtent(text);
            Canvas.TextOut(int(x) - extent.width() / 2, bottom - extent.height(), text);
        }
    }

    // The caret's column: a short bar at the top with a stem below it.
    if (FShowCurrentPos && FCurPos >= col0) {
        const qint64 x = qint64(FCurPos - col0) * cw + x0;
        if (x < xr) {
            // Seven pixels centred on x, from x - 3 to x + 3; the stem takes the four rows
            // beneath.
            Canvas.FillRect(QRect(int(x) - 3, top, 7, 1), QBrush(Qt::black));
            vline(clBlack, int(x), top + 1, top + 4);
        }
    }
    Canvas.Restore();
}

// The height the ruler takes up: a null or hidden ruler counts as 0, and so does a negative
// height.
int RulerRoom(const TecHorzRuler* Ruler)
{
    return Ruler && Ruler->Visible() ? std::max(0, Ruler->Height()) : 0;
}
