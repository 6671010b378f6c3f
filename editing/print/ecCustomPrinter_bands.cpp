// Header and footer: their sizes, their painting and the fields of their lines.
#include "editing/print/ecCustomPrinter.h"

#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/FixedFormats.h"
#include "engine/ecStrUtils_text.h"

#include <QDateTime>

#include <cstdlib>

namespace {

// Measures the font selected on Canvas at that moment, so SelectFont has to run first.
int LineHeight(const TCanvas& Canvas) { return Canvas.TextExtent(u"W").height(); }

}  // namespace

void TecCustomPrinter::SelectFont(TCanvas& Canvas, const TFont& Font)
{
    // Stored heights are pixels of a 96-dpi screen: the same size on paper is that many
    // pixels of the device's resolution.
    QFont font = Font.ToQFont();
    const int height = Font.Height() != 0 ? std::abs(Font.Height()) : 13;
    // Adding 48, half of 96, rounds to the nearest pixel: height 13 at 600 dpi gives 7848 / 96 =
    // 81. The 64-bit product cannot overflow at high resolutions, and the lower bound of 1 is
    // there because Qt rejects a pixel size of zero.
    font.setPixelSize(std::max(1, int((qint64(height) * Canvas.PixelsPerInch() + 48) / 96)));
    Canvas.SetFont(font);
    QPen pen = Canvas.Pen();
    pen.setStyle(Qt::SolidLine);
    pen.setColor(ColorToQColor(Font.Color()));
    Canvas.SetPen(pen);
}

TPrintRect TecCustomPrinter::GetHeaderFooterSize(TCanvas& Canvas, int PageNo)
{
    Q_UNUSED(PageNo)
    TPrintRect r;
    if (!FFooter.isEmpty()) {
        SelectFont(Canvas, *FFontFooter);
        // Two lines of height 20 reserve 2 * 21 + 10 = 52 pixels. DrawHeaderFooter steps by the
        // bare line height and uses 50 of them, so a change of the gap or the step has to be made
        // in both methods.
        r.Bottom = int(SplitLines(FFooter).size()) * (LineHeight(Canvas) + 1) + 10;
    }
    if (!FHeader.isEmpty()) {
        SelectFont(Canvas, *FFontHeader);
        r.Top = int(SplitLines(FHeader).size()) * (LineHeight(Canvas) + 1) + 10;
    }
    return r;
}

// Paints the header and footer kinds; the line-number kinds only get the clip and brush set here.
// The clip is still narrowed to Rect on return, so a caller that goes on to paint elsewhere must
// restore it.
void TecCustomPrinter::DrawHeaderFooter(TCanvas& Canvas, const TPrintRect& Rect, THeaderFooterKind Kind, int PageNo)
{
    Canvas.IntersectClip(Rect.ToQRect());
    Canvas.SetBrush(QBrush(Qt::NoBrush));
    if (Kind == hfkHeader) {
        SelectFont(Canvas, *FFontHeader);
        const QStringList lines = SplitLines(FHeader);
        const int h = LineHeight(Canvas);
        // The header is stacked upwards from the body side, last line first. With Bottom 100 and
        // line height 20, two lines land at y 70 and then 50.
        int y = Rect.Bottom - 10;
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            y -= h;
            DrawBandLine(Canvas, Rect, lines.at(i), y, PageNo);
        }
    } else if (Kind == hfkFooter) {
        SelectFont(Canvas, *FFontFooter);
        const QStringList lines = SplitLines(FFooter);
        const int h = LineHeight(Canvas);
        int y = Rect.Top + 10;
        for (const QString& line : lines) {
            DrawBandLine(Canvas, Rect, line, y, PageNo);
            y += h;
        }
    }
}

void TecCustomPrinter::DrawBandLine(TCanvas& Canvas, const TPrintRect& Rect, const QString& Line, int Y, int PageNo)
{
    QString text = Line;
    // Fields are expanded before the split, so a tab inside a field's value also separates parts.
    ReplaceFields(text, PageNo);
    // Left, centre and right part; further tabs stay in the right part.
    QString parts[3];
    const qsizetype first = text.indexOf(u'\t');
    if (first < 0) {
        parts[0] = text;
    } else {
        parts[0] = text.left(first);
        const qsizetype second = text.indexOf(u'\t', first + 1);
        if (second < 0) {
            parts[1] = text.mid(first + 1);
        } else {
            parts[1] = text.mid(first + 1, second - first - 1);
            parts[2] = text.mid(second + 1);
        }
    }
    if (!parts[0].isEmpty())
        Canvas.TextOut(Rect.Left, Y, parts[0]);
    // Centred on the whole band, whatever the side parts take up: a text 80 wide in 100..500
    // starts at (600 - 80) / 2 = 260.
    if (!parts[1].isEmpty())
        Canvas.TextOut((Rect.Left + Rect.Right - Canvas.TextExtent(parts[1]).width()) / 2, Y, parts[1]);
    if (!parts[2].isEmpty())
        Canvas.TextOut(Rect.Right - Canvas.TextExtent(parts[2]).width(), Y, parts[2]);
}

void TecCustomPrinter::ReplaceFields(QString& Text, int PageNo)
{
    // Pairs are formed from the right; what is put in is never scanned again, so a value
    // holding "#" stays as it is.
    qsizetype pendingEnd = -1;
    // Walking leftwards keeps i valid, since a replacement changes only text at or to the right of
    // it. A leftmost "#" without a partner stays as typed.
    for (qsizetype i = Text.size() - 1; i >= 0; --i) {
        if (Text.at(i) != u'#')
            continue;
        if (pendingEnd < 0) {
            pendingEnd = i;
            continue;
        }
        const QString name = Text.mid(i + 1, pendingEnd - i - 1);
        // An empty name is the escape for the sign itself: "##" prints as "#".
        if (name.isEmpty()) {
            Text.replace(i, 2, QStringLiteral("#"));
        } else {
            QString value;
            bool found = false;
            for (const QString& field : std::as_const(FFields)) {
                const qsizetype eq = field.indexOf(u'=');
                const QStringView fieldName = eq < 0 ? QStringView(field) : QStringView(field).left(eq);
                if (fieldName.compare(name, Qt::CaseInsensitive) == 0) {
                    value = eq < 0 ? QString() : field.mid(eq + 1);
                    found = true;
                    break;
                }
            }
            // The printer's own Fields win over the built-in names, so an entry "Title=x" replaces
            // the document title.
            if (!found) {
                if (name.compare(u"Page", Qt::CaseInsensitive) == 0)
                    value = QString::number(PageNo);
                else if (name.compare(u"PageCount", Qt::CaseInsensitive) == 0)
                    value = QString::number(PageCount());
                else if (name.compare(u"Title", Qt::CaseInsensitive) == 0)
                    value = FTitle;
                else if (name.compare(u"Time", Qt::CaseInsensitive) == 0)
                    value = TimeToStr(QTime::currentTime());
                else if (name.compare(u"Date", Qt::CaseInsensitive) == 0)
                    value = DateToStr(QDate::currentDate());
                else if (name.compare(u"DateTime", Qt::CaseInsensitive) == 0)
                    value = DateTimeToStr(QDateTime::currentDateTime());
            }
            // Called for found and unknown names alike, with the value worked out so far, which
            // the handler may keep or overwrite. A name nobody resolves is replaced by an empty
            // text.
            if (OnGetField)
                OnGetField(this, name, value);
            Text.replace(i, pendingEnd - i + 1, value);
        }
        pendingEnd = -1;
    }
}
