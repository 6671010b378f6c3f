/*
 * Keeps the marks of a gutter and decides on which line each one shows. Setters built on Store
 * ignore a value already held and otherwise call Changed. LeavePaintedLine is the shared way out:
 * the destructor and the collection's Notify both call it, so the editor's LineInfos drops an
 * object whether it is freed or only taken out of its collection.
 */
#include "editor/ecGutterObjects.h"

#include "editor/ecGutter.h"
#include "editor/ecSyntMemoCore.h"

TCustomGutterObject::TCustomGutterObject()
{
    // The references clear themselves when the list or menu goes; a change of the list
    // is a change of the object.
    FImageList.SetOnRemove([this] { Changed(false); });
}

// Collection() still answers here, since the base destructor has not run yet. For an object kept
// outside a collection it is null, and the call then finds no editor.
TCustomGutterObject::~TCustomGutterObject() { LeavePaintedLine(this, Collection()); }

void LeavePaintedLine(const TCollectionItem* Object, const TCollection* Collection)
{
    // A handler run while a line paints may free an object the painter has listed for it.
    // The collection tells of it from the item's own destructor, when the object is no
    // longer a gutter object: it is matched by address only.
    QObject* owner = Collection ? Collection->GetOwner() : nullptr;
    // The owner is either the editor itself or a gutter that leads to its editor. With no owner,
    // or one of another type, both casts give null and nothing is done.
    TSyntMemoCore* editor = qobject_cast<TSyntMemoCore*>(owner);
    if (auto* gutter = qobject_cast<TGutter*>(owner))
        editor = gutter->Owner();
    if (editor && !editor->IsDestroying())
        editor->LineInfos().removeIf([Object](const TCustomGutterObject* Listed) {
            return static_cast<const TCollectionItem*>(Listed) == Object;
        });
}

std::unique_ptr<TCustomGutterObject> TCustomGutterObject::CreateObj(TextLine ALine, int AImageIndex)
{
    auto obj = std::make_unique<TCustomGutterObject>();
    obj->FLine = ALine;
    obj->FImageIndex = AImageIndex;
    return obj;
}

template <typename T>
void TCustomGutterObject::Store(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Changed(false);
}

void TCustomGutterObject::SetMargin(int Value) { Store(FMargin, Value); }
void TCustomGutterObject::SetLine(TextLine Value) { Store(FLine, Value); }
void TCustomGutterObject::SetImageIndex(int Value) { Store(FImageIndex, Value); }
void TCustomGutterObject::SetHint(const QString& Value) { Store(FHint, Value); }
void TCustomGutterObject::SetSelInvertColors(bool Value) { Store(FSelInvertColors, Value); }
void TCustomGutterObject::SetBgColor(TColor Value) { Store(FBgColor, Value); }
void TCustomGutterObject::SetForeColor(TColor Value) { Store(FForeColor, Value); }
void TCustomGutterObject::SetBand(int Value) { Store(FBand, Value); }
void TCustomGutterObject::SetCursor(TCursor Value) { Store(FCursor, Value); }
void TCustomGutterObject::SetSubLine(int Value) { Store(FSubLine, Value); }

void TCustomGutterObject::SetImageList(TImageList* Value)
{
    if (Value == FImageList.Get())
        return;
    FImageList.Set(Value);
    Changed(false);
}

void TCustomGutterObject::SetPopupMenu(TMenuItem* Value)
{
    if (!Collection())
        return;
    FPopupMenu.Set(Value);
}

bool TCustomGutterObject::CheckLine(TextLine Line)
{
    bool show = Line == FLine;
    if (OnCheckLine)
        OnCheckLine(this, Line, show);
    return show;
}

// Goes through the setters, so a line, image or colour that differs raises its own Changed. Band,
// SubLine, Tag, the menu and both handlers keep the target's values.
void TCustomGutterObject::Assign(const TPersistent* Source)
{
    auto* from = qobject_cast<const TCustomGutterObject*>(Source);
    if (!from || from == this)
        return;
    SetLine(from->FLine);
    SetImageIndex(from->FImageIndex);
    SetMargin(from->FMargin);
    SetImageList(from->FImageList.Get());
    SetHint(from->FHint);
    SetForeColor(from->FForeColor);
    SetBgColor(from->FBgColor);
    SetSelInvertColors(from->FSelInvertColors);
    SetName(from->FName);
    SetCursor(from->FCursor);
}

TGutterObjects::TGutterObjects(QObject* Gutter) : TCollection(TCollectionItemClass::Of<TGutterObject>(), Gutter) {}

void TGutterObjects::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    // An item on its way out is dropped at once; if it is destroyed as well, the destructor's call
    // finds nothing left to remove.
    if (Action != cnAdded)
        LeavePaintedLine(Item, this);
}
