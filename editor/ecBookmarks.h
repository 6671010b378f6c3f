#pragma once
// Numbered bookmarks: text positions shown in the gutter. A bookmark is a gutter object
// whose line always follows its position.

#include "editor/ecGutterObjects.h"

class IEditorOwner;
class TBookmarks;

class TBookmark : public TCustomGutterObject {
    Q_OBJECT

public:
    TBookmark() = default;

    TBookmarks* Bookmarks() const;

    // The number the editor finds the bookmark by.
    int BmIndex() const { return FBmIndex; }
    void SetBmIndex(int Value) { FBmIndex = Value; }
    // A new position sets Modified; with an editor, Line becomes the position's line.
    TextPos Position() const { return FPosition; }
    void SetPosition(TextPos Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    // May be deleted with the text that holds it.
    bool AllowDelete() const { return FAllowDelete; }
    void SetAllowDelete(bool Value) { FAllowDelete = Value; }

    // The gutter object's properties, then from another bookmark BmIndex, Position,
    // Modified and AllowDelete.
    void Assign(const TPersistent* Source) override;

private:
    int FBmIndex = 0;
    TextPos FPosition;
    bool FModified = false;
    bool FAllowDelete = false;
};

class TBookmarks : public TCollection {
    Q_OBJECT

public:
    explicit TBookmarks(IEditorOwner* Owner = nullptr);

    IEditorOwner* Editor() const { return FOwner; }
    TBookmark* Items(int Index) const { return static_cast<TBookmark*>(TCollection::Items(Index)); }
    TBookmark* Add() { return static_cast<TBookmark*>(TCollection::Add()); }

protected:
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    IEditorOwner* FOwner;
};
