#pragma once
// A canvas for tests: every character (code point) is one cell of CellWidth x CellHeight
// pixels whatever the font, and every drawing call is recorded with the state it was made
// in, so tests check positions, colours and clipping exactly and without a display.

#include "platform/Canvas.h"

#include <QColor>
#include <vector>

class FixedCellCanvas : public DevicelessCanvas {
public:
    struct Call {
        enum Kind { Text, Fill, Line };
        Kind kind;
        QRect rect;        // Text: the text's box; Fill: the rectangle
        QPoint from, to;   // Line
        QString text;      // Text
        QPen pen;          // Text, Line
        QBrush brush;      // Fill: the brush filled with
        QFont font;        // Text
        std::optional<QRect> clip;
    };

    const int cellWidth;
    const int cellHeight;
    std::vector<Call> calls;

    explicit FixedCellCanvas(int CellWidth = 8, int CellHeight = 16)
        : DevicelessCanvas(QFont()), cellWidth(CellWidth), cellHeight(CellHeight)
    {
    }

    QSize TextExtent(QStringView Text) const override
    {
        return QSize(int(Text.toUcs4().size()) * cellWidth, cellHeight);
    }
    void TextOut(int X, int Y, const QString& Text) override
    {
        Call c = Make(Call::Text);
        c.rect = QRect(QPoint(X, Y), TextExtent(Text));
        c.text = Text;
        calls.push_back(std::move(c));
    }
    using TCanvas::FillRect;
    void FillRect(const QRect& Rect, const QBrush& Brush) override
    {
        Call c = Make(Call::Fill);
        c.rect = Rect;
        c.brush = Brush;
        calls.push_back(std::move(c));
    }
    void DrawLine(QPoint From, QPoint To) override
    {
        Call c = Make(Call::Line);
        c.from = From;
        c.to = To;
        calls.push_back(std::move(c));
    }

private:
    Call Make(Call::Kind kind) const
    {
        Call c{};
        c.kind = kind;
        c.pen = Pen();
        c.font = Font();
        c.clip = ClipBounds();
        return c;
    }
};
