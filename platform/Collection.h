#pragma once
// Collections: an ordered list of items that the collection owns and creates itself, all of
// one item class. Items publish their properties like components do, so streams, scripts
// and forms read and write them the same way.
//
// Change notices. Every change (an item added, moved, deleted; an item's own change)
// reaches Update(item) — item null for a change of the collection as a whole — and the
// Updated signal. Between BeginUpdate and the matching EndUpdate nothing is reported;
// the outermost EndUpdate reports one change of the whole collection.

#include "platform/Persistent.h"

#include <QList>
#include <QPointer>
#include <functional>

class TCollection;

class TCollectionItem : public TPersistent {
    Q_OBJECT

public:
    TCollectionItem();
    // An item deleted directly leaves its collection (which reports the change).
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    // Moves the item to the end of another collection (null: takes it out of any; the
    // caller then owns it).
    void SetCollection(TCollection* value);

    int Index() const;
    // Moves the item within its collection; an index outside the list moves it to the end.
    void SetIndex(int value);
    // A number unique within the collection for the item's lifetime.
    int ID() const { return FId; }

    QObject* GetOwner() const override;

    // The name shown in lists; the class name unless a derived item keeps its own.
    virtual QString GetDisplayName() const;
    virtual void SetDisplayName(const QString& value);
    QString DisplayName() const { return GetDisplayName(); }

protected:
    // Reports this item as changed to its collection, or the whole collection with
    // `allItems`; nothing inside an update.
    void Changed(bool allItems);
    // Called when the item, fully constructed, has joined a collection (on Add, Insert and
    // SetCollection); items that take their initial name from the collection do it here.
    virtual void AddedToCollection() {}

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FId = 0;
};

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// What a collection holds: the item class and how to make one.
struct TCollectionItemClass {
    const QMetaObject* metaObject = nullptr;
    std::function<TCollectionItem*()> create;

    template <class T>
    static TCollectionItemClass Of()
    {
        return {&T::staticMetaObject, [] { return static_cast<TCollectionItem*>(new T()); }};
    }
};

class TCollection : public TPersistent {
    Q_OBJECT

public:
    // `owner` (not owned) is what GetOwner answers: the component or object the
    // collection is a property of.
    explicit TCollection(TCollectionItemClass itemClass, QObject* owner = nullptr);
    ~TCollection() override;

    const QMetaObject* ItemClass() const { return FItemClass.metaObject; }
    QObject* GetOwner() const override { return FOwner; }

    int Count() const { return int(FItems.size()); }
    // Raises EListError for an index outside the list.
    TCollectionItem* Items(int index) const;
    TCollectionItem* operator[](int index) const { return Items(index); }
    const QList<TCollectionItem*>& ItemList() const { return FItems; }
    TCollectionItem* FindItemID(int id) const;
    int IndexOf(const TCollectionItem* item) const { return int(FItems.indexOf(item)); }

    TCollectionItem* Add();
    // Raises EListError unless 0 <= index <= Count.
    TCollectionItem* Insert(int index);
    // Frees the item; raises EListError for an index outside the list.
    void Delete(int index);
    void Clear();

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Copies another collection item by item (each new item takes its source with Assign).
    void Assign(const TPersistent* source) override;

Q_SIGNALS:
    void Updated(TCollectionItem* item);

protected:
    // The change handling; the default emits Updated.
    virtual void Update(TCollectionItem* item);
    // An item arrived, is about to leave (extracting) or is about to be freed (deleting).
    virtual void Notify(TCollectionItem* item, TCollectionNotification action) {}
    // Reports a change of the whole collection unless an update is open.
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item, int index);
    void RemoveItem(TCollectionItem* item, TCollectionNotification action);
    void ItemChanged(TCollectionItem* item);

    TCollectionItemClass FItemClass;
    QPointer<QObject> FOwner;
    QList<TCollectionItem*> FItems;
    int FUpdateCount = 0;
    int FNextId = 0;
};
