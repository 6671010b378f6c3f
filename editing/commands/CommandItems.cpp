/*
 * Keeps commands with their number, texts and key strokes, and finds them by number or by the keys
 * pressed. The collection builds a sorted index at the first ItemByID call and drops it on each
 * change notice, so the next lookup builds it anew from the current items.
 */
#include "editing/commands/CommandItems.h"

// ---- TecCommandItem ----

TecCommandItem::TecCommandItem() : FKeyStrokes(std::make_unique<TKeyStrokes>(this)) {}

TecCommandItem::~TecCommandItem() = default;

void TecCommandItem::SetCommand(int Value)
{
    if (Value == FCommand)
        return;
    FCommand = Value;
    // A renumbered item must not be looked up under its old number, not even inside an
    // update bracket of the collection (which holds back the change notice).
    if (auto* items = qobject_cast<TecCommandItems*>(Collection()))
        items->DropIndex();
    Changed(false);
}

void TecCommandItem::SetKeyStrokes(const TKeyStrokes* Value) { FKeyStrokes->Assign(Value); }

void TecCommandItem::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    Changed(false);
}

void TecCommandItem::SetCategory(const QString& Value)
{
    if (Value == FCategory)
        return;
    FCategory = Value;
    Changed(false);
}

// Shows just the first key of the first stroke, even when that stroke has several keys; 0 when
// there is none.
TShortCut TecCommandItem::GetMenuShortCut() const
{
    if (FKeyStrokes->Count() == 0)
        return 0;
    const TKeyDefs* keys = FKeyStrokes->Items(0)->KeyDefs();
    return keys->Count() ? keys->Items(0)->ShortCut() : TShortCut(0);
}

// Returns the length of the longest matching stroke, 0 for no match. If strokes of one and two
// keys both match, the answer is 2. Strokes no longer than the best so far are not tested.
int TecCommandItem::IsHandled(const TKeyQueue& Queue, bool IgnoreCtrl) const
{
    int best = 0;
    for (int i = 0; i < FKeyStrokes->Count(); ++i) {
        const TKeyStroke* stroke = FKeyStrokes->Items(i);
        const int n = stroke->KeyDefs()->Count();
        if (n > best && stroke->IsHandled(Queue, IgnoreCtrl))
            best = n;
    }
    return best;
}

void TecCommandItem::Assign(const TPersistent* Source)
{
    if (auto* from = qobject_cast<const TecCommandItem*>(Source)) {
        // Copying through the setters keeps their side effects, such as dropping the index when
        // the number changes.
        SetKeyStrokes(from->KeyStrokes());
        SetDisplayName(from->FDisplayName);
        SetCommand(from->FCommand);
        SetCaption(from->FCaption);
        SetCategory(from->FCategory);
        SetCustomizable(from->FCustomizable);
        return;
    }
    TCollectionItem::Assign(Source);
}

// ---- TecCommandItems ----

TecCommandItems::TecCommandItems(QObject* Owner) : TCollection(TCollectionItemClass::Of<TecCommandItem>(), Owner) {}

TecCommandItems::~TecCommandItems() = default;

TecCommandItem* TecCommandItems::ItemByID(int ID) const
{
    if (!FIDIndex) {
        auto index = std::make_unique<TSortedList>(true);
        for (TCollectionItem* item : ItemList())
            index->Add(new TCmdKey(static_cast<TecCommandItem*>(item)));
        FIDIndex = std::move(index);
    }
    const int at = FIDIndex->PriorAt(ID);
    if (at < 0)
        return nullptr;
    TecCommandItem* item = static_cast<TCmdKey*>(FIDIndex->Items(at))->Item();
    // The position found may belong to a different number when ID is absent, so the command is
    // compared before it is returned.
    return item->Command() == ID ? item : nullptr;
}

void TecCommandItems::Update(TCollectionItem* Item)
{
    DropIndex();
    TCollection::Update(Item);
}

void TecCommandItems::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    DropIndex();
    TCollection::Notify(Item, Action);
}
