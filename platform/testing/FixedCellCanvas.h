#pragma once
// A canvas for tests: every character (code point) is one cell of CellWidth x CellHeight
// pixels whatever the font, and every drawing call is recorded with the state it was made
// in, so tests check positions, colours and clipping exactly and without a display.
// Right-to-left runs are ordered by the Unicode bidirectional algorithm, in a line that
// reads left to right, as the other canvases order them.

#include "platform/Canvas.h"

#include <QColor>
#include <QImage>
#include <unicode/ubidi.h>
#include <vector>

class FixedCellCanvas : public DevicelessCanvas {
public:
    struct Call {
        enum Kind { Text, Fill, Line, Polygon, Ellipse, RoundRect, Image };
        Kind kind;
        QRect rect;             // Text: the text's box; Fill, Ellipse, RoundRect: the rectangle; Image: the target
        QPoint from, to;        // Line
        QList<QPoint> points;   // Polygon
        QSize corner;           // RoundRect: the corner ellipse
        QRect source;           // Image: the part of the image drawn
        QImage image;           // Image
        QString text;           // Text
        QPen pen;               // Text, Line, shapes
        QBrush brush;           // Fill: the brush filled with; shapes: the canvas brush
        QFont font;             // Text
        TComposition composition;
        std::optional<QRect> clip;
    };

    const int cellWidth;
    const int cellHeight;
    int pixelsPerInch = 96;
    std::vector<Call> calls;

    explicit FixedCellCanvas(int CellWidth = 8, int CellHeight = 16)
        : DevicelessCanvas(QFont()), cellWidth(CellWidth), cellHeight(CellHeight)
    {
    }

    // The calls of one kind, in order.
    std::vector<Call> Calls(Call::Kind kind) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind)
                out.push_back(c);
        return out;
    }

    int PixelsPerInch() const override { return pixelsPerInch; }
    // A quarter of the cell below the baseline; no leading.
    TTextMetric TextMetrics() const override
    {
        TTextMetric m;
        m.Height = cellHeight;
        m.Descent = cellHeight / 4;
        m.Ascent = cellHeight - m.Descent;
        m.AveCharWidth = cellWidth;
        m.MaxCharWidth = cellWidth;
        return m;
    }
    QSize TextExtent(QStringView Text) const override
    {
        return QSize(int(Text.toUcs4().size()) * cellWidth, cellHeight);
    }
    std::vector<int> CaretPlacement(QStringView Text) const override
    {
        const int n = int(Text.size());
        std::vector<int> result(size_t(n) + 1, 0);
        if (n == 0)
            return result;
        UErrorCode error = U_ZERO_ERROR;
        UBiDi* bidi = ubidi_openSized(n, 0, &error);
        ubidi_setPara(bidi, reinterpret_cast<const UChar*>(Text.utf16()), n, UBIDI_LTR, nullptr, &error);
        std::vector<int32_t> visualToLogical(size_t(n), 0);
        ubidi_getVisualMap(bidi, visualToLogical.data(), &error);
        std::vector<int> level(size_t(n), 0);
        for (int i = 0; i < n; ++i)
            level[size_t(i)] = U_SUCCESS(error) ? ubidi_getLevelAt(bidi, i) : 0;
        auto rtl = [&](int i) { return (level[size_t(i)] & 1) != 0; };
        ubidi_close(bidi);
        if (U_FAILURE(error))
            visualToLogical.clear();

        // The second half of a surrogate pair shares its first half's cell.
        auto trailOfPair = [&](int i) { return i > 0 && Text[i].isLowSurrogate() && Text[i - 1].isHighSurrogate(); };
        std::vector<int> cellOf(size_t(n), 0);
        int cell = 0;
        for (int v = 0; v < n; ++v) {
            const int l = visualToLogical.empty() ? v : visualToLogical[size_t(v)];
            if (!trailOfPair(l))
                cellOf[size_t(l)] = cell++;
        }
        for (int l = 0; l < n; ++l)
            if (trailOfPair(l))
                cellOf[size_t(l)] = cellOf[size_t(l - 1)];

        for (int l = 0; l < n; ++l) {
            const int c = cellOf[size_t(l)];
            // Where an embedded run starts after text of the line's own direction, the
            // caret stays at the end of that text, as the painting canvas places it.
            if (l > 0 && level[size_t(l - 1)] == 0 && level[size_t(l)] != 0 && !trailOfPair(l))
                result[size_t(l)] = (cellOf[size_t(l - 1)] + 1) * cellWidth;
            else
                result[size_t(l)] = (rtl(l) ? c + 1 : c) * cellWidth;
        }
        const int last = trailOfPair(n - 1) ? n - 2 : n - 1;
        const int c = cellOf[size_t(last)];
        result[size_t(n)] = (rtl(last) ? c : c + 1) * cellWidth;
        return result;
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
    void Polygon(const QList<QPoint>& Points) override
    {
        Call c = Make(Call::Polygon);
        c.points = Points;
        calls.push_back(std::move(c));
    }
    void Ellipse(const QRect& Rect) override
    {
        Call c = Make(Call::Ellipse);
        c.rect = Rect;
        calls.push_back(std::move(c));
    }
    void RoundRect(const QRect& Rect, int CornerWidth, int CornerHeight) override
    {
        Call c = Make(Call::RoundRect);
        c.rect = Rect;
        c.corner = QSize(CornerWidth, CornerHeight);
        calls.push_back(std::move(c));
    }
    using TCanvas::DrawImage;
    void DrawImage(const QRect& Target, const QImage& Image, const QRect& Source = QRect()) override
    {
        Call c = Make(Call::Image);
        c.rect = Target;
        c.image = Image;
        c.source = Source.isNull() ? Image.rect() : Source;
        calls.push_back(std::move(c));
    }

private:
    Call Make(Call::Kind kind) const
    {
        Call c{};
        c.kind = kind;
        c.pen = Pen();
        c.brush = Brush();
        c.font = Font();
        c.composition = Composition();
        c.clip = ClipBounds();
        return c;
    }
};
