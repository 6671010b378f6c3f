#pragma once
// The list popup whose entries are drawn from inline mark-up: Items are the texts to
// insert, DisplayItems their shown forms (which may carry the mark-up of TComplexRender).
// It sorts the entries, lets a subclass filter them into the renderer's index map, keeps
// the list in step with the visible entries and sizes itself to them.

#include "editing/popups/ecComplexRender.h"
#include "editing/popups/ecPopupControl.h"

#include <QStringList>

class TImageList;
class TSyntStyles;

enum TAutoCompleteSort { asNone, asItems, asDisplayItems, asDisplayText, asItems_Desc, asDisplayItems_Desc,
                         asDisplayText_Desc };

// Index: one key per item, its item's index as the key's object; the handler orders it.
struct TSortKey {
    QString Key;
    int Item = 0;
};
using TSortItemsEvent = std::function<void(QObject* Sender, std::vector<TSortKey>& Index)>;
using TAcceptListItemEvent = std::function<void(QObject* Sender, int Item)>;

class TFormattedSyntMemoPopupList : public TSyntMemoPopupList {
    Q_OBJECT

public:
    explicit TFormattedSyntMemoPopupList(QObject* Owner = nullptr);
    ~TFormattedSyntMemoPopupList() override;

    // Assigning either list closes the popup first.
    const QStringList& Items() const { return FItems; }
    void SetItems(const QStringList& Value);
    const QStringList& DisplayItems() const { return FDisplayItems; }
    void SetDisplayItems(const QStringList& Value);
    TImageList* Images() const { return FComplRender->Images(); }
    void SetImages(TImageList* Value);
    TSyntStyles* Styles() const { return FStyles; }
    void SetStyles(TSyntStyles* Value);
    int ColumnSpace() const { return FComplRender->ColumnSpace(); }
    void SetColumnSpace(int Value) { FComplRender->SetColumnSpace(Value); }
    bool FixedItemHeight() const { return ListBox()->FixedItemHeight(); }
    void SetFixedItemHeight(bool Value);
    TAutoCompleteSort SortType() const { return FSortType; }
    void SetSortType(TAutoCompleteSort Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    bool HorzScroll() const { return FHorzScroll; }
    void SetHorzScroll(bool Value) { FHorzScroll = Value; }
    TComplexRender* ComplRender() const { return FComplRender.get(); }

    // The item shown at list position Index, and its index in Items.
    QString GetListItem(int Index) const;
    int ListItemIndex(int ListIndex) const;
    int SelectedItemIndex() const;

    // Brings the list in step with the items and the filter; false when nothing is left
    // to show.
    virtual bool UpdateList();
    QSize CalcPopupSize(int MaxWidth) override;

    TAcceptListItemEvent OnAcceptListItem;
    TSortItemsEvent OnSortItems;

protected:
    // Fills the renderer's index map with the entries to show; false hides the list. Here
    // every entry is shown.
    virtual bool ApplyFilter();
    void AcceptItem() override;
    void ItemsChanged() { FItemsChanged = true; }

private:
    void SortItems();
    void DrawEntry(QPainter& Painter, const QRect& Rect, int Row, bool Selected);
    int MeasureEntry(int Row);

    QStringList FDisplayItems;
    QStringList FItems;
    std::unique_ptr<TComplexRender> FComplRender;
    bool FItemsChanged = true;
    QPointer<TSyntStyles> FStyles;
    bool FAutoSize = false;
    TAutoCompleteSort FSortType = asNone;
    bool FHorzScroll = false;
};
