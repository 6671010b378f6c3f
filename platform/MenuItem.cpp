/*
 * Holds a tree of menu entries and reports changes up it. Setters that alter what is shown do
 * nothing for an equal value; otherwise they store it and call NotifyChanged, which emits on the
 * entry and then on each ancestor, so listening at the root is enough. FItems and FParent describe
 * the same link from both ends and have to change together, which Insert, Detach, Clear and the
 * destructor see to.
 */
#include "platform/MenuItem.h"

#include "platform/Exception.h"

TMenuItem::TMenuItem(QObject* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem()
{
    // Children go first and quietly: each would otherwise report to a dying parent.
    const QList<TMenuItem*> items = std::exchange(FItems, {});
    for (TMenuItem* item : items) {
        // Without a parent the child's destructor skips Detach, so it neither searches the list
        // nor notifies.
        item->FParent = nullptr;
        delete item;
    }
    if (FParent)
        FParent->Detach(this);
}

void TMenuItem::SetCaption(const QString& Value)
{
    if (FCaption == Value)
        return;
    FCaption = Value;
    NotifyChanged();
}

void TMenuItem::SetChecked(bool Value)
{
    if (FChecked == Value)
        return;
    FChecked = Value;
    NotifyChanged();
}

void TMenuItem::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    NotifyChanged();
}

void TMenuItem::SetOnClick(const void* HandlerId, TClickHandler Handler)
{
    FHandlerId = HandlerId;
    FOnClick = std::move(Handler);
}

void TMenuItem::Click()
{
    if (FOnClick) {
        // The handler may rebuild the menu and free this entry: it runs on a copy.
        const TClickHandler handler = FOnClick;
        handler(this);
    }
}

TMenuItem* TMenuItem::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("Menu index out of bounds (%1)").arg(Index));
    return FItems[Index];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item)
{
    if (!Item || Item == this)
        return;
    if (Index < 0 || Index > Count())
        throw EListError(QStringLiteral("Menu index out of bounds (%1)").arg(Index));
    // Walks up to the root: taking in an ancestor would close a loop, and NotifyChanged would then
    // never end.
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == Item)
            throw EListError(QStringLiteral("A menu entry cannot hold its own parent"));
    if (Item->FParent)
        Item->FParent->Detach(Item);
    Item->setParent(this);
    Item->FParent = this;
    FItems.insert(Index, Item);
    NotifyChanged();
}

// Items checks the index; the entry's destructor then calls Detach, which takes it off the list
// and notifies.
void TMenuItem::Delete(int Index) { delete Items(Index); }

void TMenuItem::Clear()
{
    if (FItems.isEmpty())
        return;
    // The list is emptied before anything is freed, so clearing ten entries sends one notification
    // from here, not ten.
    const QList<TMenuItem*> items = std::exchange(FItems, {});
    for (TMenuItem* item : items) {
        item->FParent = nullptr;
        delete item;
    }
    NotifyChanged();
}

TMenuItem* TMenuItem::AddNew(const QString& Caption, qint64 Tag)
{
    auto* item = new TMenuItem();
    // Set directly and before Add, so listeners hear of the finished entry once.
    item->FCaption = Caption;
    item->SetTag(Tag);
    Add(item);
    return item;
}

void TMenuItem::Detach(TMenuItem* Item)
{
    if (FItems.removeOne(Item)) {
        Item->FParent = nullptr;
        NotifyChanged();
    }
}

void TMenuItem::NotifyChanged()
{
    for (TMenuItem* item = this; item; item = item->FParent)
        Q_EMIT item->Changed();
}
