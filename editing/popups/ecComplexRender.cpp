/*
 * Measures and draws list items, either as plain text or with backslash tags for images, styles,
 * column stops and custom elements. ParseLine turns an item into measured elements, which are
 * cached by item index until a setter calls DropCache. An optional index map chooses which items
 * are visible and in what order; public calls take visible rows and go through MapIndex to reach
 * an item. FColumns is derived from the visible lines, so ParseItems has to run again after the
 * map changes. Measuring and drawing share one canvas, the owner's if there is one.
 */
#include "editing/popups/ecComplexRender.h"

#include "engine/ecSyntAnal_styles.h"
#include "platform/Canvas.h"
#include "platform/ImageList.h"
#include "platform/MetricsCanvas.h"

#include <algorithm>

namespace {

// Height of an item that has no element with a height of its own, and of the rows an
// owner asks about beyond the visible items.
constexpr int OutOfRangeItemHeight = 15;

bool ReadTagNumber(QStringView Argument, int& Value)
{
    bool ok = false;
    // The whole argument has to be a decimal number: "3" and "-1" are read, an empty argument or
    // "3a" is refused.
    Value = Argument.toInt(&ok, 10);
    return ok;
}

TColumnStart ColumnStopKind(QStringView Body)
{
    // Only a body of exactly two characters can ask for another alignment: "tc" centres, "tr"
    // aligns right, and "t" or anything longer stays left.
    if (Body.size() != 2)
        return TColumnStart::scLeft;
    switch (Body.at(1).toLower().unicode()) {
    case 'c':
        return TColumnStart::scCenter;
    case 'r':
        return TColumnStart::scRight;
    default:
        return TColumnStart::scLeft;
    }
}

}  // namespace

TComplexRender::TComplexRender() = default;
TComplexRender::~TComplexRender() = default;

void TComplexRender::SetItems(const QStringList& Value)
{
    // The index map is left alone and may now name items that no longer exist; ParsedLine,
    // ItemWidth and DrawItem check for that.
    FItems = Value;
    DropCache();
}

void TComplexRender::SetImages(TImageList* Value)
{
    if (FImages == Value)
        return;
    FImages = Value;
    DropCache();
}

void TComplexRender::SetStyles(TStylesCollection* Value)
{
    FStyles = Value;
    DropCache();
}

void TComplexRender::SetFont(const QFont& Value)
{
    FFont = Value;
    // Only the render's own canvas is updated here. An owner's canvas is given FFont each time it
    // is used.
    if (FOwnCanvas)
        FOwnCanvas->SetFont(Value);
    DropCache();
}

void TComplexRender::SetColumnSpace(int Value)
{
    FColumnSpace = Value;
    DropCache();
}

void TComplexRender::SetFormatted(bool Value)
{
    if (FFormatted == Value)
        return;
    FFormatted = Value;
    DropCache();
}

void TComplexRender::SetWithColumns(bool Value)
{
    if (FWithColumns == Value)
        return;
    FWithColumns = Value;
    // The parsed lines stay valid either way, because element widths do not depend on columns;
    // only the column widths are made or dropped.
    if (Value)
        ParseItems();
    else
        FColumns.clear();
}

void TComplexRender::DropCache()
{
    // Both go together: the column widths are sums of the widths stored in the parsed elements.
    FParsedItems.reset();
    FColumns.clear();
}

TCanvas& TComplexRender::MeasureCanvas()
{
    if (FCanvas)
        return *FCanvas;
    if (!FOwnCanvas)
        FOwnCanvas = std::make_unique<MetricsCanvas>(FFont);
    return *FOwnCanvas;
}

void TComplexRender::SetCanvasFont(TCanvas& Canvas)
{
    Canvas.SetFont(FFont);
    QPen pen = Canvas.Pen();
    // The text colour travels in the pen, so a pen that draws nothing is made solid before it
    // takes the colour.
    if (pen.style() == Qt::NoPen)
        pen.setStyle(Qt::SolidLine);
    pen.setColor(FFontColor);
    Canvas.SetPen(pen);
}

// ---- index map -------------------------------------------------------------------------

int TComplexRender::VisibleCount() const
{
    // No map means every item is visible, an empty map means none is.
    return FIndexMap ? int(FIndexMap->size()) : int(FItems.size());
}

int TComplexRender::MapIndex(int Index) const
{
    if (FIndexMap && Index >= 0 && Index < int(FIndexMap->size()))
        return (*FIndexMap)[size_t(Index)];
    // Without a map, or for a row outside it, the index comes back unchanged, so callers check the
    // range themselves.
    return Index;
}

void TComplexRender::AddIndex(int Idx)
{
    // The first index added without a ClearIndex before it also starts a map, which hides all
    // other items.
    if (!FIndexMap)
        FIndexMap.emplace();
    FIndexMap->push_back(Idx);
}

void TComplexRender::ClearIndex()
{
    FIndexMap.emplace();
}

void TComplexRender::ReleaseIndex()
{
    FIndexMap.reset();
}

std::optional<std::vector<int>> TComplexRender::TakeIndexMap()
{
    std::optional<std::vector<int>> map = std::move(FIndexMap);
    // A moved-from optional still counts as holding a value, so it has to be reset for all items
    // to be visible again.
    FIndexMap.reset();
    return map;
}

// ---- parsing ---------------------------------------------------------------------------

void TComplexRender::ParseItems()
{
    // Plain items have no tags, and so neither parsed lines nor columns.
    if (!FFormatted)
        return;
    if (!FParsedItems)
        FParsedItems.emplace(size_t(FItems.size()));
    for (int i = 0; i < int(FItems.size()); ++i)
        if (!(*FParsedItems)[size_t(i)])
            ParseLine(i, FItems.at(i), (*FParsedItems)[size_t(i)].emplace());
    // Done even when no line was newly parsed, since the set of visible items may have changed.
    if (FWithColumns)
        UpdateColumns();
}

TLineRec& TComplexRender::GetParsedItem(int ItemIndex)
{
    if (!FParsedItems) {
        FParsedItems.emplace(size_t(FItems.size()));
        // One line is not enough with columns on: their widths need all visible lines, so
        // everything is parsed at the first request.
        if (FWithColumns)
            ParseItems();
    }
    // ItemIndex is an item, not a visible row, and has to be in range. The returned reference
    // lasts only until the cache is dropped.
    std::optional<TLineRec>& slot = (*FParsedItems)[size_t(ItemIndex)];
    if (!slot)
        ParseLine(ItemIndex, FItems.at(ItemIndex), slot.emplace());
    return *slot;
}

const TLineRec* TComplexRender::ParsedLine(int Index)
{
    if (!FFormatted || Index < 0 || Index >= VisibleCount())
        return nullptr;
    const int item = MapIndex(Index);
    // A map may name items that are gone since (the owner changed the list under it).
    if (item < 0 || item >= int(FItems.size()))
        return nullptr;
    return &GetParsedItem(item);
}

void TComplexRender::ApplyStyle(TCanvas& Canvas, int StyleIdx)
{
    // Back to the base font first, so styles replace each other instead of adding up. Style
    // numbers start at 1: number 1 is Items(0), and 0 just returns to the base font. Callers check
    // FStyles and the upper bound.
    SetCanvasFont(Canvas);
    if (StyleIdx >= 1)
        FStyles->Items(StyleIdx - 1)->ApplyTo(Canvas);
}

void TComplexRender::MeasureElem(TCanvas& Canvas, TElemRec& Elem, TLineRec& Line)
{
    Elem.FWidth = 0;
    if (Elem.FImageIdx >= 0 && FImages) {
        // The extra 2 in width and 1 in height make room for the offset of 1 at which DrawItem
        // places the image. A 16 by 16 image with text 30 wide gives 18 + 31 = 49.
        Elem.FWidth = FImages->Width() + 2;
        Line.FHeight = std::max(Line.FHeight, FImages->Height() + 1);
    }
    // The style stays on the canvas after this element, so the text elements that follow are
    // measured in it as well.
    if (Elem.FStyleIdx >= 0 && FStyles && Elem.FStyleIdx <= FStyles->Count())
        ApplyStyle(Canvas, Elem.FStyleIdx);
    if (!Elem.FText.isEmpty()) {
        const QSize extent = Canvas.TextExtent(Elem.FText);
        Elem.FWidth += extent.width() + 1;
        Line.FHeight = std::max(Line.FHeight, extent.height());
    }
}

void TComplexRender::ParseLine(int ItemIndex, const QString& Text, TLineRec& Line)
{
    TCanvas& canvas = MeasureCanvas();
    // Styles met while measuring must not stay on the owner's canvas.
    canvas.Save();
    SetCanvasFont(canvas);
    Line = TLineRec();
    int customTags = 0;
    QString plain;

    // Elements are measured in the order they are added, because a style changes the size of the
    // text after it. The stored element is the one measured, as elem has been moved from.
    auto append = [&](TElemRec elem) {
        Line.FElems.push_back(std::move(elem));
        MeasureElem(canvas, Line.FElems.back(), Line);
    };
    auto flushPlain = [&]() {
        if (plain.isEmpty())
            return;
        TElemRec elem;
        elem.FText = plain;
        plain.clear();
        append(std::move(elem));
    };

    const qsizetype n = Text.size();
    qsizetype i = 0;
    bool cut = false;
    while (i < n) {
        const QChar c = Text.at(i);
        if (c != u'\\') {
            plain += c;
            ++i;
            continue;
        }
        // A doubled backslash stands for one in the text. Handling it before tags also ensures
        // that a tag body is never empty, which body.at(0) below relies on.
        if (i + 1 < n && Text.at(i + 1) == u'\\') {
            plain += u'\\';
            i += 2;
            continue;
        }
        flushPlain();
        const qsizetype close = Text.indexOf(u'\\', i + 1);
        // A tag that is never closed ends the line: the text before it has been added, the rest is
        // left out.
        if (close < 0) {
            cut = true;
            break;
        }
        // In "a\i3\b" the tag opens at 1 and closes at 4, so body is "i3", argument is "3" and
        // reading goes on at 5.
        const QStringView body = QStringView(Text).mid(i + 1, close - i - 1);
        const QStringView argument = body.mid(1);
        i = close + 1;
        TElemRec elem;
        int number = 0;
        switch (body.at(0).toLower().unicode()) {
        case 'i':
            // Without an image list or a valid number the tag is consumed but leaves no element;
            // style tags work the same way.
            if (FImages && ReadTagNumber(argument, number)) {
                elem.FImageIdx = number;
                append(std::move(elem));
            }
            break;
        case 's':
            if (FStyles && ReadTagNumber(argument, number)) {
                elem.FStyleIdx = number;
                append(std::move(elem));
            }
            break;
        case 't':
            elem.FColumn = ColumnStopKind(body);
            append(std::move(elem));
            break;
        case 'x':
            if (OnGetCustomElem) {
                elem.FIsCustom = true;
                OnGetCustomElem(ItemIndex, customTags, elem.FImageIdx, elem.FStyleIdx, elem.FText);
                append(std::move(elem));
            }
            // Counted with or without a handler, so the number passed on is the 0-based place of
            // the tag among the item's custom tags.
            ++customTags;
            break;
        default:
            break;
        }
    }
    if (!cut)
        flushPlain();
    // No text and no image set a height, as in an empty item or one with only a column stop, so a
    // line of text is assumed.
    if (Line.FHeight == 0)
        Line.FHeight = canvas.TextExtent(u"W").height();
    canvas.Restore();
}

void TComplexRender::UpdateColumns()
{
    FColumns.clear();
    if (!FParsedItems)
        return;
    // Hidden items do not widen a column. ParsedLine cannot start a full parse again from here,
    // because the cache already exists.
    for (int v = 0; v < VisibleCount(); ++v) {
        const TLineRec* line = ParsedLine(v);
        if (!line)
            continue;
        int w = 0;
        size_t k = 0;
        auto closeColumn = [&]() {
            // Columns are met in order, so this grows the list by one at a time. Elements 20 and
            // 30 wide around a stop, with a space of 10, give columns of 30 and 40.
            if (FColumns.size() < k + 1) {
                FColumns.resize(k + 1);
                FColumns[k] = w + FColumnSpace;
            } else if (FColumns[k] < w) {
                FColumns[k] = w + FColumnSpace;
            }
            ++k;
            w = 0;
        };
        for (size_t e = 0; e < line->FElems.size(); ++e) {
            const TElemRec& elem = line->FElems[e];
            if (elem.FColumn != TColumnStart::scNone && e > 0)
                closeColumn();
            else
                w += elem.FWidth;
        }
        // What follows the last stop has no stop of its own to close it; with no width it makes no
        // column.
        if (w > 0)
            closeColumn();
    }
}

// ---- sizes -----------------------------------------------------------------------------

int TComplexRender::ItemHeight(int Index)
{
    if (Index < 0 || Index >= VisibleCount())
        return OutOfRangeItemHeight;
    if (FFormatted) {
        const TLineRec* line = ParsedLine(Index);
        return line ? line->FHeight : OutOfRangeItemHeight;
    }
    TCanvas& canvas = MeasureCanvas();
    canvas.SetFont(FFont);
    return canvas.TextExtent(u"W").height();
}

int TComplexRender::ItemWidth(int Index)
{
    if (Index < 0 || Index >= VisibleCount())
        return 0;
    if (FFormatted) {
        const TLineRec* line = ParsedLine(Index);
        if (!line)
            return 0;
        int width = 0;
        // The line is taken on its own here: a column stop counts as one space and is not aligned
        // with the other lines.
        for (const TElemRec& elem : line->FElems)
            width += elem.FColumn != TColumnStart::scNone ? FColumnSpace : elem.FWidth;
        return width;
    }
    const int item = MapIndex(Index);
    if (item < 0 || item >= int(FItems.size()))
        return 0;
    TCanvas& canvas = MeasureCanvas();
    canvas.SetFont(FFont);
    return canvas.TextExtent(FItems.at(item)).width();
}

int TComplexRender::Width()
{
    if (VisibleCount() == 0)
        return 0;
    // Plain items have no columns to sum: they are as wide as the widest one.
    if (FWithColumns && FFormatted) {
        // Brings FColumns up to date with the present index map before it is summed.
        ParseItems();
        int sum = 0;
        for (int w : FColumns)
            sum += w;
        return sum;
    }
    int widest = 0;
    for (int i = 0; i < VisibleCount(); ++i)
        widest = std::max(widest, ItemWidth(i));
    return widest;
}

int TComplexRender::Height()
{
    int sum = 0;
    for (int i = 0; i < VisibleCount(); ++i)
        sum += ItemHeight(i);
    return sum;
}

int TComplexRender::MaxItemHeight()
{
    int most = 0;
    for (int i = 0; i < VisibleCount(); ++i)
        most = std::max(most, ItemHeight(i));
    return most;
}

int TComplexRender::CustomTagCount(int Index)
{
    const TLineRec* line = ParsedLine(Index);
    if (!line)
        return 0;
    // Counts elements the handler supplied, so the result is 0 for items parsed without
    // OnGetCustomElem.
    return int(std::count_if(line->FElems.begin(), line->FElems.end(),
                             [](const TElemRec& e) { return e.FIsCustom; }));
}

// ---- drawing ---------------------------------------------------------------------------

void TComplexRender::DrawItem(int Index, const QRect& Rect, bool FixedColors)
{
    if (Index < 0 || Index >= VisibleCount())
        return;
    const int item = MapIndex(Index);
    if (item < 0 || item >= int(FItems.size()))
        return;
    TCanvas& canvas = MeasureCanvas();
    // The caller's colours have to be read before SetCanvasFont changes the pen. With FixedColors
    // they are put back after each style, so only the font of a style takes effect.
    const QColor fontColor = canvas.Pen().color();
    const QBrush background = canvas.Brush();
    SetCanvasFont(canvas);
    auto restoreFixed = [&]() {
        QPen pen = canvas.Pen();
        pen.setColor(fontColor);
        canvas.SetPen(pen);
        canvas.SetBrush(background);
    };
    if (FixedColors)
        restoreFixed();

    // Text fills its own box with the background in force, so a style's background shows.
    auto textOut = [&](int x, int y, const QString& text) {
        if (canvas.Brush().style() != Qt::NoBrush) {
            const QSize extent = canvas.TextExtent(text);
            canvas.FillRect(QRect(QPoint(x, y), extent));
        }
        canvas.TextOut(x, y, text);
    };

    if (!FFormatted) {
        textOut(Rect.left(), Rect.top(), FItems.at(item));
    } else {
        const TLineRec& line = GetParsedItem(item);
        int x = Rect.left();
        std::optional<int> nextColumn;
        // FColumns[0] is the part before the first stop, so the first stop opens column 1.
        size_t c = 1;
        for (size_t e = 0; e < line.FElems.size(); ++e) {
            const TElemRec& elem = line.FElems[e];
            if (elem.FColumn != TColumnStart::scNone) {
                int s = 0;
                // The width of everything up to the next stop, needed before drawing to place
                // centred and right-aligned content.
                for (size_t f = e + 1; f < line.FElems.size() && line.FElems[f].FColumn == TColumnStart::scNone; ++f)
                    s += line.FElems[f].FWidth;
                const int w = c < FColumns.size() ? FColumns[c] : s + FColumnSpace;
                // The first stop fixes where column 1 begins: after the common first column, or
                // one space right of the current position when no columns were worked out. Later
                // stops add up from there.
                if (!nextColumn)
                    nextColumn = FColumns.empty() ? x + FColumnSpace : Rect.left() + FColumns[0];
                const int p = *nextColumn;
                nextColumn = p + w;
                ++c;
                switch (elem.FColumn) {
                case TColumnStart::scCenter:
                    // With w 40, a space of 10 and content 10 wide, centring starts at p + 10 and
                    // right alignment at p + 20, which leaves the space of 10 free at the right.
                    x = p + (w - s - FColumnSpace) / 2;
                    break;
                case TColumnStart::scRight:
                    x = p + w - s - FColumnSpace;
                    break;
                default:
                    x = p;
                    break;
                }
                continue;
            }
            // An image takes its room whether or not the list has it, as it was measured;
            // a negative index was measured as nothing and takes none.
            if (elem.FImageIdx >= 0 && FImages) {
                FImages->Draw(canvas, x + 1, Rect.top() + 1, elem.FImageIdx);
                x += FImages->Width() + 2;
            }
            // The same condition as in MeasureElem, so text is drawn in the style it was measured
            // in.
            if (elem.FStyleIdx >= 0 && FStyles && elem.FStyleIdx <= FStyles->Count()) {
                ApplyStyle(canvas, elem.FStyleIdx);
                if (FixedColors)
                    restoreFixed();
            }
            if (!elem.FText.isEmpty()) {
                textOut(x, Rect.top(), elem.FText);
                // FWidth includes the image, which x has already passed: of 49 with a 16 wide
                // image, 49 - 18 = 31 remain for the text.
                x += elem.FWidth - (elem.FImageIdx >= 0 && FImages ? FImages->Width() + 2 : 0);
            }
        }
    }
    // Styles may have left their own font and background on the shared canvas.
    canvas.SetFont(FFont);
    canvas.SetBrush(background);
}

// ---- plain text ------------------------------------------------------------------------

QString ItemMarkupPlainText(const QString& Item)
{
    // Works on the markup alone, without a render: "\s1\Name" gives "Name", and a custom tag
    // disappears together with whatever a handler would supply for it.
    QString out;
    out.reserve(Item.size());
    const qsizetype n = Item.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = Item.at(i);
        if (c != u'\\') {
            out += c;
            ++i;
        } else if (i + 1 < n && Item.at(i + 1) == u'\\') {
            out += u'\\';
            i += 2;
        } else {
            const qsizetype close = Item.indexOf(u'\\', i + 1);
            if (close < 0) {
                // The rest is kept here, including the backslash, whereas ParseLine drops it.
                out += QStringView(Item).mid(i);
                break;
            }
            i = close + 1;
        }
    }
    return out;
}
