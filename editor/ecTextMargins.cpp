/*
 * Turns changes to margin lines into repaints of the editor: a setter that sees a new value
 * reports it with Changed, and the collection's Update answers with Invalidate. A margin reaches
 * its editor only through its collection, so one without a collection, or in a collection without
 * an editor, just stores its values.
 */
#include "editor/ecTextMargins.h"

#include "editor/ecSyntMemoCore.h"

#include <QSignalBlocker>

TecTextMargin::TecTextMargin() : FPen(std::make_unique<TPen>())
{
    // Pen() hands out the pen itself, so it can be edited without going through the margin's
    // setters; this connection reports such edits too.
    connect(FPen.get(), &TPen::Changed, this, [this] { Changed(false); });
}

TecTextMargin::~TecTextMargin() = default;

TSyntMemoCore* TecTextMargin::Editor() const
{
    const auto* margins = qobject_cast<const TecTextMargins*>(Collection());
    return margins ? margins->Editor() : nullptr;
}

void TecTextMargin::SetAllowDrag(bool Value)
{
    if (Value == FAllowDrag)
        return;
    FAllowDrag = Value;
    Changed(false);
}

void TecTextMargin::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    Changed(false);
}

void TecTextMargin::SetPosition(int Value)
{
    // Clamping comes before the comparison: -5 on a margin at 0 becomes 0 and returns without
    // resetting any layout.
    Value = std::max(0, Value);
    if (Value == FPosition)
        return;
    FPosition = Value;
    // Word wrap may break lines at the right margin: their layouts are out of date.
    if (Index() == 0)
        if (TSyntMemoCore* editor = Editor())
            editor->ResetLineHeights(true, TextLine(0), TextLine(-1));
    Changed(false);
}

void TecTextMargin::SetHint(const QString& Value)
{
    if (Value == FHint)
        return;
    FHint = Value;
    Changed(false);
}

void TecTextMargin::SetRulerMark(bool Value)
{
    if (Value == FRulerMark)
        return;
    FRulerMark = Value;
    Changed(false);
}

void TecTextMargin::Assign(const TPersistent* Source)
{
    const auto* other = qobject_cast<const TecTextMargin*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    FAllowDrag = other->FAllowDrag;
    FVisible = other->FVisible;
    FHint = other->FHint;
    {
        // Without the blocker, copying the pen would already call Changed through the
        // constructor's connection, before the position is taken over.
        const QSignalBlocker quiet(FPen.get());
        FPen->Assign(other->FPen.get());
    }
    // The setter is needed here because a first margin must also reset line heights. It stays
    // silent when the position is equal, so the Changed below still reports the fields copied
    // directly.
    SetPosition(other->FPosition);
    Changed(false);
}

TecTextMargins::TecTextMargins(TSyntMemoCore* Owner)
    : TCollection(TCollectionItemClass::Of<TecTextMargin>(), Owner)
{
}

TSyntMemoCore* TecTextMargins::Editor() const { return qobject_cast<TSyntMemoCore*>(GetOwner()); }

void TecTextMargins::SetAbsolutePos(bool Value)
{
    if (Value == FAbsolutePos)
        return;
    FAbsolutePos = Value;
    if (TSyntMemoCore* editor = Editor())
        editor->Invalidate();
}

void TecTextMargins::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    if (TSyntMemoCore* editor = Editor())
        editor->Invalidate();
}
