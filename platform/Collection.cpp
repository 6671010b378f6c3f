/*
 * Implements an ordered collection that owns its items, each item pointing back to its collection.
 * Items enter through InsertItem and leave through RemoveItem or Delete, which first send Notify
 * for that item and then a change notice. Changed holds the notice back while FUpdateCount is
 * above zero, so a BeginUpdate/EndUpdate bracket turns bulk work into one notice.
 */
#include "platform/Collection.h"

#include "platform/Exception.h"

namespace {

[[noreturn]] void IndexError(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

}  // namespace

// ---- TCollectionItem ----

TCollectionItem::TCollectionItem() = default;

TCollectionItem::~TCollectionItem()
{
    // Covers an item deleted directly; Delete and the collection's destructor clear FCollection
    // first, so this is skipped there.
    if (FCollection)
        FCollection->RemoveItem(this, cnExtracting);
}

void TCollectionItem::SetCollection(TCollection* value)
{
    if (value == FCollection)
        return;
    if (FCollection)
        FCollection->RemoveItem(this, cnExtracting);
    // The item goes to the end and gets a new FId from the new collection.
    if (value)
        value->InsertItem(this, value->Count());
}

int TCollectionItem::Index() const { return FCollection ? FCollection->IndexOf(this) : -1; }

void TCollectionItem::SetIndex(int value)
{
    if (!FCollection)
        return;
    const int current = Index();
    // Out of range means the last place: with 4 items, both -1 and 9 become 3.
    if (value < 0 || value >= FCollection->Count())
        value = FCollection->Count() - 1;
    if (value == current)
        return;
    FCollection->FItems.move(current, value);
    Changed(true);
}

QObject* TCollectionItem::GetOwner() const { return FCollection; }

QString TCollectionItem::GetDisplayName() const { return ClassName(); }

void TCollectionItem::SetDisplayName(const QString&) { Changed(false); }

void TCollectionItem::Changed(bool allItems)
{
    // A null item tells the receiver that the whole collection may have changed.
    if (FCollection && FCollection->FUpdateCount == 0)
        FCollection->ItemChanged(allItems ? nullptr : this);
}

// ---- TCollection ----

TCollection::TCollection(TCollectionItemClass itemClass, QObject* owner)
    : FItemClass(std::move(itemClass)), FOwner(owner)
{
    Q_ASSERT(FItemClass.metaObject && FItemClass.create);
}

TCollection::~TCollection()
{
    // No notices from a collection on its way out: the owner is usually going too.
    FUpdateCount = 1;
    while (!FItems.isEmpty()) {
        TCollectionItem* item = FItems.takeLast();
        item->FCollection = nullptr;
        delete item;
    }
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        IndexError(index);
    return FItems[index];
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    for (TCollectionItem* item : FItems)
        if (item->FId == id)
            return item;
    return nullptr;
}

TCollectionItem* TCollection::Add() { return Insert(Count()); }

TCollectionItem* TCollection::Insert(int index)
{
    if (index < 0 || index > Count())
        IndexError(index);
    TCollectionItem* item = FItemClass.create();
    InsertItem(item, index);
    return item;
}

void TCollection::InsertItem(TCollectionItem* item, int index)
{
    FItems.insert(index, item);
    item->FCollection = this;
    // Ids only count up here, so a removed item's id is not handed out again, while indexes shift.
    item->FId = FNextId++;
    item->AddedToCollection();
    Notify(item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item, TCollectionNotification action)
{
    // Sent before the removal, so the receiver still finds the item in its collection.
    Notify(item, action);
    FItems.removeOne(item);
    item->FCollection = nullptr;
    Changed();
}

void TCollection::Delete(int index)
{
    TCollectionItem* item = Items(index);
    Notify(item, cnDeleting);
    // Out of the list before it is freed, so the change notice never sees a dying item.
    FItems.removeOne(item);
    item->FCollection = nullptr;
    delete item;
    Changed();
}

void TCollection::Clear()
{
    if (FItems.isEmpty())
        return;
    BeginUpdate();
    try {
        // Three items go as Delete(2), Delete(1), Delete(0), so none has to shift.
        while (!FItems.isEmpty())
            Delete(Count() - 1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate()
{
    // An unbalanced EndUpdate must not leave the count negative and silence later notices.
    if (FUpdateCount == 0)
        return;
    // In nested brackets, 2 to 1 stays silent and 1 to 0 sends the notice.
    --FUpdateCount;
    Changed();
}

void TCollection::Changed()
{
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TCollection::ItemChanged(TCollectionItem* item) { Update(item); }

void TCollection::Update(TCollectionItem* item) { Q_EMIT Updated(item); }

void TCollection::Assign(const TPersistent* source)
{
    auto* from = qobject_cast<const TCollection*>(source);
    if (!from) {
        TPersistent::Assign(source);
        return;
    }
    // Copying onto itself would clear the source first.
    if (from == this)
        return;
    BeginUpdate();
    try {
        // Clear's own bracket only returns the count to 1 here, so no notice shows the emptied
        // list.
        Clear();
        for (const TCollectionItem* item : from->FItems)
            Add()->Assign(item);
    } catch (...) {
        // The old items are gone by now, and those already added stay.
        EndUpdate();
        throw;
    }
    EndUpdate();
}
