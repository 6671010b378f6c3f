#pragma once
// The command items of a key map: a command number with its key strokes, menu caption,
// category and description. The collection finds items by number through an index that
// is rebuilt after every change of its items.

#include "editing/commands/KeyStrokes.h"
#include "engine/ecLists.h"

#include <memory>

class TecCommandItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(int Command READ Command WRITE SetCommand)
    Q_PROPERTY(TKeyStrokes* KeyStrokes READ KeyStrokes WRITE SetKeyStrokes)
    Q_PROPERTY(bool Customizable READ Customizable WRITE SetCustomizable)
    Q_CLASSINFO("default:Customizable", "True")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Category READ Category WRITE SetCategory)
    Q_PROPERTY(QString DisplayName READ GetDisplayName WRITE SetDisplayName)

public:
    TecCommandItem();
    ~TecCommandItem() override;

    int Command() const { return FCommand; }
    // A different number announces a change, which drops the collection's number index.
    void SetCommand(int Value);
    TKeyStrokes* KeyStrokes() const { return FKeyStrokes.get(); }
    // Copies the strokes.
    void SetKeyStrokes(const TKeyStrokes* Value);
    // False hides the item from the key-map editor.
    bool Customizable() const { return FCustomizable; }
    void SetCustomizable(bool Value) { FCustomizable = Value; }
    // Menu caption; "&" marks the accelerator letter.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    QString Category() const { return FCategory; }
    void SetCategory(const QString& Value);
    // The description: what the key-map editor calls the command. Stored only.
    QString GetDisplayName() const override { return FDisplayName; }
    void SetDisplayName(const QString& Value) override { FDisplayName = Value; }

    // The first key of the first stroke, 0 when there is none.
    TShortCut GetMenuShortCut() const;
    // The key count of the longest stroke the queue's newest keys complete; 0 for none.
    int IsHandled(const TKeyQueue& Queue, bool IgnoreCtrl) const;

    // Copies strokes, description, number, caption, category and Customizable.
    void Assign(const TPersistent* Source) override;

private:
    int FCommand = 0;
    std::unique_ptr<TKeyStrokes> FKeyStrokes;
    bool FCustomizable = true;
    QString FCaption;
    QString FCategory;
    QString FDisplayName;
};

// An entry of the number index: one command item, keyed by its current number.
class TCmdKey : public TSortedItem {
public:
    explicit TCmdKey(TecCommandItem* Item) : FItem(Item) {}
    int GetKey() const override { return FItem->Command(); }
    TecCommandItem* Item() const { return FItem; }

private:
    TecCommandItem* FItem;
};

class TecCommandItems : public TCollection {
    Q_OBJECT

public:
    // `Owner` is the key map.
    explicit TecCommandItems(QObject* Owner = nullptr);
    ~TecCommandItems() override;

    TecCommandItem* Items(int Index) const { return static_cast<TecCommandItem*>(TCollection::Items(Index)); }
    TecCommandItem* Add() { return static_cast<TecCommandItem*>(TCollection::Add()); }
    // The item with that number, null when none (a binary search).
    TecCommandItem* ItemByID(int ID) const;

protected:
    void Update(TCollectionItem* Item) override;
    // Also inside BeginUpdate/EndUpdate, where Update stays silent: an item that joins or
    // leaves the collection must never be found (or missed) through a stale index.
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    friend class TecCommandItem;
    void DropIndex() { FIDIndex.reset(); }

    mutable std::unique_ptr<TSortedList> FIDIndex;
};
