/*
 * Keeps each bookmark's gutter line in step with its text position, which SetPosition converts
 * through the editor of the owning collection.
 */
#include "editor/ecBookmarks.h"

#include "editor/EditorOwner.h"

TBookmarks* TBookmark::Bookmarks() const
{
    return qobject_cast<TBookmarks*>(Collection());
}

void TBookmark::SetPosition(TextPos Value)
{
    if (Value != FPosition) {
        FPosition = Value;
        FModified = true;
    }
    // Done even for an unchanged position, since the line it falls on may differ by now.
    if (const TBookmarks* bookmarks = Bookmarks())
        if (IEditorOwner* editor = bookmarks->Editor())
            SetLine(TextLine(editor->StrPosToCaretPos(FPosition).Y));
}

void TBookmark::Assign(const TPersistent* Source)
{
    TCustomGutterObject::Assign(Source);
    auto* from = qobject_cast<const TBookmark*>(Source);
    if (!from || from == this)
        return;
    FBmIndex = from->FBmIndex;
    SetPosition(from->FPosition);
    // Copied after SetPosition, which sets FModified when the position differs.
    FModified = from->FModified;
    FAllowDelete = from->FAllowDelete;
}

TBookmarks::TBookmarks(IEditorOwner* Owner)
    : TCollection(TCollectionItemClass::Of<TBookmark>(), Owner ? Owner->OwnerObject() : nullptr), FOwner(Owner)
{
}

void TBookmarks::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    if (Action != cnAdded)
        LeavePaintedLine(Item, this);
}
