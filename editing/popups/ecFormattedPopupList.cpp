/*
 * Runs a popup list whose rows are drawn and measured by a mark-up renderer, through two callbacks
 * set on the list box. Items and their shown texts are parallel lists; new contents only raise
 * FItemsChanged, and the work waits until CalcPopupSize calls UpdateList. That step sorts both
 * lists, hands the shown texts to the renderer, applies the filter and refreshes the list box. The
 * renderer's index map then ties a list row to its item, so rows and item indices must not be
 * mixed.
 */
#include "editing/popups/ecFormattedPopupList.h"

#include "engine/ecSyntAnal_styles.h"
#include "platform/ImageList.h"
#include "platform/MetricsCanvas.h"
#include "platform/PainterCanvas.h"

#include <QCollator>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// The rows a list with a drop-down count of 0 shows.
constexpr int DefaultDropDownRows = 8;

}  // namespace

TFormattedSyntMemoPopupList::TFormattedSyntMemoPopupList(QObject* Owner)
    : TSyntMemoPopupList(Owner), FComplRender(std::make_unique<TComplexRender>())
{
    FComplRender->SetFont(ListBox()->font());
    FComplRender->SetFontColor(ListBox()->palette().color(QPalette::Text));
    FComplRender->SetWithColumns(true);
    FComplRender->SetFormatted(true);
    Container()->resize(200, 200);
    Container()->SetSizable(true);
    ListBox()->OnDrawItem = [this](QPainter& p, const QRect& r, int row, bool selected) {
        DrawEntry(p, r, row, selected);
    };
    ListBox()->OnMeasureItem = [this](int row) { return MeasureEntry(row); };
}

TFormattedSyntMemoPopupList::~TFormattedSyntMemoPopupList()
{
    // The list box draws through the renderer until it goes with the container.
    ListBox()->OnDrawItem = nullptr;
    ListBox()->OnMeasureItem = nullptr;
}

void TFormattedSyntMemoPopupList::SetItems(const QStringList& Value)
{
    // The renderer keeps the old texts until the next UpdateList, so a list left open would show
    // rows that no longer match FItems.
    CloseUp(false);
    FItems = Value;
    FItemsChanged = true;
}

void TFormattedSyntMemoPopupList::SetDisplayItems(const QStringList& Value)
{
    CloseUp(false);
    FDisplayItems = Value;
    FItemsChanged = true;
}

void TFormattedSyntMemoPopupList::SetImages(TImageList* Value)
{
    // Without this, the end of a replaced image list would still clear the new one from the
    // renderer and close the popup.
    if (Images())
        disconnect(Images(), nullptr, this, nullptr);
    FComplRender->SetImages(Value);
    if (Value)
        connect(Value, &QObject::destroyed, this, [this]() {
            FComplRender->SetImages(nullptr);
            CloseUp(false);
        });
}

void TFormattedSyntMemoPopupList::SetStyles(TSyntStyles* Value)
{
    if (FStyles)
        disconnect(FStyles, nullptr, this, nullptr);
    // The renderer gets only the collection inside Value; the object itself is remembered so that
    // the next call can disconnect from it.
    FStyles = Value;
    FComplRender->SetStyles(Value ? Value->Styles() : nullptr);
    if (Value)
        connect(Value, &QObject::destroyed, this, [this]() {
            FComplRender->SetStyles(nullptr);
            CloseUp(false);
        });
}

void TFormattedSyntMemoPopupList::SetFixedItemHeight(bool Value)
{
    CloseUp(false);
    ListBox()->SetFixedItemHeight(Value);
}

void TFormattedSyntMemoPopupList::SetSortType(TAutoCompleteSort Value)
{
    if (FSortType == Value)
        return;
    // The sort itself waits for UpdateList. It rewrites FItems, so going back to asNone keeps the
    // last sorted order until new items are set.
    FSortType = Value;
    FItemsChanged = true;
}

QString TFormattedSyntMemoPopupList::GetListItem(int Index) const
{
    const int item = ListItemIndex(Index);
    return item >= 0 && item < FItems.size() ? FItems.at(item) : QString();
}

int TFormattedSyntMemoPopupList::ListItemIndex(int ListIndex) const
{
    return FComplRender->MapIndex(ListIndex);
}

// Gives an index into FItems, or -1 without a selection: with the map {2, 5}, row 1 is item 5.
int TFormattedSyntMemoPopupList::SelectedItemIndex() const
{
    const int row = ListBox()->ItemIndex();
    return row < 0 ? -1 : ListItemIndex(row);
}

// Sorts keys that carry their item's index, then rebuilds both lists from them, so an item and its
// shown text stay together.
void TFormattedSyntMemoPopupList::SortItems()
{
    const bool byItems = FSortType == asItems || FSortType == asItems_Desc;
    const bool byText = FSortType == asDisplayText || FSortType == asDisplayText_Desc;
    std::vector<TSortKey> keys;
    keys.reserve(size_t(FItems.size()));
    for (int i = 0; i < FItems.size(); ++i) {
        QString key;
        // An item without a shown text sorts by the item itself, whatever the sort type.
        if (byItems || i >= FDisplayItems.size())
            key = FItems.at(i);
        else if (byText)
            key = ItemMarkupPlainText(FDisplayItems.at(i));
        else
            key = FDisplayItems.at(i);
        keys.push_back({key, i});
    }
    if (OnSortItems) {
        OnSortItems(this, keys);
    } else {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(keys.begin(), keys.end(),
                         [&](const TSortKey& a, const TSortKey& b) { return collator.compare(a.Key, b.Key) < 0; });
    }
    const bool descending = FSortType == asItems_Desc || FSortType == asDisplayItems_Desc ||
                            FSortType == asDisplayText_Desc;
    // Reversing also turns round equal keys: "b", "a", "b" sort to items 1, 0, 2 and descending to
    // 2, 0, 1. An order made by OnSortItems is reversed too.
    if (descending)
        std::reverse(keys.begin(), keys.end());
    // The new order is built aside because key.Item counts in the lists as they were before the
    // sort.
    QStringList items;
    QStringList display;
    items.reserve(qsizetype(keys.size()));
    display.reserve(qsizetype(keys.size()));
    for (const TSortKey& key : keys) {
        // A handler may hand back keys of its own; those that name no item are left out.
        if (key.Item < 0 || key.Item >= FItems.size())
            continue;
        items.append(FItems.at(key.Item));
        display.append(key.Item < FDisplayItems.size() ? FDisplayItems.at(key.Item) : FItems.at(key.Item));
    }
    FItems = items;
    FDisplayItems = display;
}

bool TFormattedSyntMemoPopupList::UpdateList()
{
    if (FItems.isEmpty())
        return false;
    // Kept because the flag is cleared below, before the test that decides whether the list box
    // needs a refresh.
    const bool itemsChanged = FItemsChanged;
    if (FItemsChanged) {
        if (FSortType != asNone)
            SortItems();
        // A sort handler may have left no usable key.
        if (FItems.isEmpty())
            return false;
        QStringList shown = FDisplayItems.isEmpty() ? FItems : FDisplayItems;
        // With five items and three shown texts, items 3 and 4 are shown as themselves.
        for (qsizetype i = shown.size(); i < FItems.size(); ++i)
            shown.append(FItems.at(i));
        FComplRender->SetItems(shown);
        // The old map's indices belong to the previous contents.
        FComplRender->ReleaseIndex();
        FItemsChanged = false;
    }
    FComplRender->SetCanvas(nullptr);
    // A new font is a new parse of every entry: only when it really changed.
    if (FComplRender->Font() != ListBox()->font())
        FComplRender->SetFont(ListBox()->font());

    // Taken out before ApplyFilter sets the next map, so that the two can be compared.
    std::optional<std::vector<int>> oldMap = FComplRender->TakeIndexMap();
    if (!ApplyFilter())
        return false;
    bool changed = itemsChanged;
    if (!changed) {
        const auto& newMap = FComplRender->IndexMap();
        // An equal map, say {0, 2} both times, leaves selection and scrolling alone. The last test
        // may read newMap because both maps are known to exist by then.
        changed = oldMap.has_value() != newMap.has_value() || (oldMap && *oldMap != *newMap);
    }
    if (changed) {
        const int count = FComplRender->VisibleCount();
        ListBox()->SetCount(count);
        if (!FixedItemHeight())
            ListBox()->Remeasure();
        ListBox()->SetItemIndex(count > 0 ? 0 : -1);
        ListBox()->viewport()->update();
        // Comes last, so that whatever reacts sees the new count and selection.
        DoChange();
    }
    return true;
}

// Without a map every item is visible, so this filter hides nothing.
bool TFormattedSyntMemoPopupList::ApplyFilter()
{
    FComplRender->ReleaseIndex();
    return true;
}

// Also brings the list up to date, even when the size is not automatic. Three rows of 16 pixels
// give 3 * 18 + 2 = 56 in height. MaxWidth is applied last and wins over the minimum of 50.
QSize TFormattedSyntMemoPopupList::CalcPopupSize(int MaxWidth)
{
    if (!UpdateList())
        return QSize(0, 0);
    if (!FAutoSize)
        return ListBox()->size();
    const int rows = FDropDownCount == 0 ? DefaultDropDownRows : FDropDownCount;
    const int n = std::min(FComplRender->VisibleCount(), rows);
    int height = 0;
    if (FixedItemHeight()) {
        height = n * ItemHeight();
    } else {
        // The same 2 pixels as in MeasureEntry; the two must agree or the rows will not fit the
        // popup.
        for (int i = 0; i < n; ++i)
            height += FComplRender->ItemHeight(i) + 2;
    }
    // With nothing visible, the popup still has room for one row.
    if (height == 0)
        height = ItemHeight();
    const int rendererWidth = FComplRender->Width();
    int width = rendererWidth + 4;
    if (FComplRender->VisibleCount() > rows)
        width += ListBox()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListBox());
    width = std::max(width, 50);
    if (FHorzScroll)
        ListBox()->SetScrollWidth(rendererWidth);
    return QSize(std::min(MaxWidth, width), height + 2);
}

void TFormattedSyntMemoPopupList::AcceptItem()
{
    // The handler receives the list row, not the item index; ListItemIndex converts it.
    if (OnAcceptListItem)
        OnAcceptListItem(this, ListBox()->ItemIndex());
}

void TFormattedSyntMemoPopupList::DrawEntry(QPainter& Painter, const QRect& Rect, int Row, bool Selected)
{
    const QPalette& pal = ListBox()->palette();
    // Naming the Active group keeps the selection in its active colours even while the popup's
    // window is inactive.
    const QColor background = Selected ? pal.color(QPalette::Active, QPalette::Highlight) : ListBox()->Color();
    const QColor text = Selected ? pal.color(QPalette::Active, QPalette::HighlightedText) : pal.color(QPalette::Text);
    Painter.fillRect(Rect, background);
    PainterCanvas canvas(Painter);
    // Set before DrawItem, which for a selected row keeps these colours over every style.
    canvas.SetBrush(background);
    canvas.SetPen(QPen(text));
    FComplRender->SetCanvas(&canvas);
    FComplRender->DrawItem(Row, Rect.adjusted(1, 1, -1, -1), Selected);
    // The canvas is local, so the renderer must let go of it before returning.
    FComplRender->SetCanvas(nullptr);
}

// The 2 pixels are the one above and the one below the text that DrawEntry leaves free.
int TFormattedSyntMemoPopupList::MeasureEntry(int Row)
{
    return FComplRender->ItemHeight(Row) + 2;
}
