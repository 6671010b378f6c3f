#pragma once
// Measures and draws one-line list items whose text carries inline mark-up: style changes,
// images of an image list, column stops (left, centred, right) and elements the owner fills
// in. It has no window: the owner hands it a canvas, a font, an image list and a style
// collection and asks for sizes and for one item drawn at a point. An optional index map
// hides items (a filtered list): visible index i is then the item map[i].
//
// The mark-up: a tag runs from a backslash to the next one; the first letter of its body
// picks it: "\i3\" image 3, "\s2\" style 2 ("\s0\" back to the default font), "\t\" or
// "\tl\" a left column stop, "\tc\" centred, "\tr\" right, "\x\" an owner element. "\\" is
// one backslash. Unknown tags and tags whose number does not read vanish; a backslash with
// no partner ends the item there.

#include "engine/ecSyntAnal_styles.h"
#include "platform/ImageList.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TCanvas;

// Scoped: the short-cut value "no key" already has the name scNone.
enum class TColumnStart { scNone, scLeft, scCenter, scRight };

// One element of a parsed item, in order of appearance.
struct TElemRec {
    QString FText;          // empty for an element that only carries a tag
    int FStyleIdx = -1;     // -1 no change; 0 back to Font; n >= 1 style n (collection item n-1)
    int FImageIdx = -1;     // -1 none
    int FWidth = 0;         // measured, pixels
    bool FIsCustom = false;
    TColumnStart FColumn = TColumnStart::scNone;
};

// One parsed item.
struct TLineRec {
    std::vector<TElemRec> FElems;
    int FHeight = 0;
};

// ItemIndex: the item's index in Items; TagIndex: how many owner tags came before this
// one in the item. The handler may set the element's image, style and text.
using TGetCustomElemEvent =
    std::function<void(int ItemIndex, int TagIndex, int& ImageIndex, int& StyleIndex, QString& Text)>;

class TComplexRender {
public:
    TComplexRender();
    virtual ~TComplexRender();
    TComplexRender(const TComplexRender&) = delete;
    TComplexRender& operator=(const TComplexRender&) = delete;

    // Items, one per line. Any change drops the parse cache.
    const QStringList& Items() const { return FItems; }
    void SetItems(const QStringList& Value);

    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value);
    TStylesCollection* Styles() const { return FStyles; }
    void SetStyles(TStylesCollection* Value);
    // Not owned; changing it keeps the cache (the owner switches between list and editor
    // canvases of the same font). Without one, sizes come from a metrics-only canvas.
    TCanvas* Canvas() const { return FCanvas; }
    void SetCanvas(TCanvas* Value) { FCanvas = Value; }
    // The default font of item text and its colour.
    QFont Font() const { return FFont; }
    void SetFont(const QFont& Value);
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& Value) { FFontColor = Value; }
    // The gap added to every column.
    int ColumnSpace() const { return FColumnSpace; }
    void SetColumnSpace(int Value);
    // False shows items as plain text.
    bool Formatted() const { return FFormatted; }
    void SetFormatted(bool Value);
    // Column stops align across the visible items.
    bool WithColumns() const { return FWithColumns; }
    void SetWithColumns(bool Value);

    // ---- index map
    int VisibleCount() const;
    int MapIndex(int Index) const;
    void AddIndex(int Idx);
    // An empty map: nothing is visible.
    void ClearIndex();
    // No map: everything is visible.
    void ReleaseIndex();
    const std::optional<std::vector<int>>& IndexMap() const { return FIndexMap; }
    // Detaches the map (the caller compares it with the next one); none is left.
    std::optional<std::vector<int>> TakeIndexMap();
    void SetIndexMap(std::optional<std::vector<int>> Value) { FIndexMap = std::move(Value); }

    // ---- parsing, sizes, drawing
    virtual void ParseItems();
    void UpdateColumns();
    const std::vector<int>& Columns() const { return FColumns; }
    // The parsed form of visible item Index; none when out of range or not Formatted.
    const TLineRec* ParsedLine(int Index);
    // Draws visible item Index with its top-left corner at Rect's. FixedColors keeps the
    // text and background colours the canvas has on entry (selection colours) over every
    // style. Text is not clipped to Rect.
    void DrawItem(int Index, const QRect& Rect, bool FixedColors);
    int ItemHeight(int Index);
    int ItemWidth(int Index);
    int Width();
    int Height();
    int MaxItemHeight();
    int CustomTagCount(int Index);

    TGetCustomElemEvent OnGetCustomElem;

private:
    TCanvas& MeasureCanvas();
    void DropCache();
    TLineRec& GetParsedItem(int ItemIndex);
    void ParseLine(int ItemIndex, const QString& Text, TLineRec& Line);
    void MeasureElem(TCanvas& Canvas, TElemRec& Elem, TLineRec& Line);
    void ApplyStyle(TCanvas& Canvas, int StyleIdx);
    void SetCanvasFont(TCanvas& Canvas);

    QStringList FItems;
    QPointer<TImageList> FImages;
    QPointer<TStylesCollection> FStyles;
    TCanvas* FCanvas = nullptr;
    std::unique_ptr<TCanvas> FOwnCanvas;
    QFont FFont;
    QColor FFontColor = Qt::black;
    int FColumnSpace = 8;
    bool FFormatted = true;
    bool FWithColumns = true;
    std::optional<std::vector<int>> FIndexMap;
    std::vector<int> FColumns;
    std::optional<std::vector<std::optional<TLineRec>>> FParsedItems;
};

// The text an item shows, without its mark-up: every tag goes with both backslashes, "\\"
// becomes one, and from a backslash without a partner on the text stays as it is. Sorting
// by shown text compares these.
QString ItemMarkupPlainText(const QString& Item);
