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
    if (m_collection)
        m_collection->RemoveItem(this, cnExtracting);
}

void TCollectionItem::SetCollection(TCollection* value)
{
    if (value == m_collection)
        return;
    if (m_collection)
        m_collection->RemoveItem(this, cnExtracting);
    if (value)
        value->InsertItem(this, value->Count());
}

int TCollectionItem::Index() const { return m_collection ? m_collection->IndexOf(this) : -1; }

void TCollectionItem::SetIndex(int value)
{
    if (!m_collection)
        return;
    const int current = Index();
    if (value < 0 || value >= m_collection->Count())
        value = m_collection->Count() - 1;
    if (value == current)
        return;
    m_collection->m_items.move(current, value);
    Changed(true);
}

QObject* TCollectionItem::GetOwner() const { return m_collection; }

QString TCollectionItem::GetDisplayName() const { return ClassName(); }

void TCollectionItem::SetDisplayName(const QString&) { Changed(false); }

void TCollectionItem::Changed(bool allItems)
{
    if (m_collection && m_collection->m_updateCount == 0)
        m_collection->ItemChanged(allItems ? nullptr : this);
}

// ---- TCollection ----

TCollection::TCollection(TCollectionItemClass itemClass, QObject* owner)
    : m_itemClass(std::move(itemClass)), m_owner(owner)
{
    Q_ASSERT(m_itemClass.metaObject && m_itemClass.create);
}

TCollection::~TCollection()
{
    // No notices from a collection on its way out: the owner is usually going too.
    m_updateCount = 1;
    while (!m_items.isEmpty()) {
        TCollectionItem* item = m_items.takeLast();
        item->m_collection = nullptr;
        delete item;
    }
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        IndexError(index);
    return m_items[index];
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    for (TCollectionItem* item : m_items)
        if (item->m_id == id)
            return item;
    return nullptr;
}

TCollectionItem* TCollection::Add() { return Insert(Count()); }

TCollectionItem* TCollection::Insert(int index)
{
    if (index < 0 || index > Count())
        IndexError(index);
    TCollectionItem* item = m_itemClass.create();
    InsertItem(item, index);
    return item;
}

void TCollection::InsertItem(TCollectionItem* item, int index)
{
    m_items.insert(index, item);
    item->m_collection = this;
    item->m_id = m_nextId++;
    item->AddedToCollection();
    Notify(item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item, TCollectionNotification action)
{
    Notify(item, action);
    m_items.removeOne(item);
    item->m_collection = nullptr;
    Changed();
}

void TCollection::Delete(int index)
{
    TCollectionItem* item = Items(index);
    Notify(item, cnDeleting);
    // Out of the list before it is freed, so the change notice never sees a dying item.
    m_items.removeOne(item);
    item->m_collection = nullptr;
    delete item;
    Changed();
}

void TCollection::Clear()
{
    if (m_items.isEmpty())
        return;
    BeginUpdate();
    try {
        while (!m_items.isEmpty())
            Delete(Count() - 1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::BeginUpdate() { ++m_updateCount; }

void TCollection::EndUpdate()
{
    // An unbalanced EndUpdate must not leave the count negative and silence later notices.
    if (m_updateCount == 0)
        return;
    --m_updateCount;
    Changed();
}

void TCollection::Changed()
{
    if (m_updateCount == 0)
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
    if (from == this)
        return;
    BeginUpdate();
    try {
        Clear();
        for (const TCollectionItem* item : from->m_items)
            Add()->Assign(item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}
