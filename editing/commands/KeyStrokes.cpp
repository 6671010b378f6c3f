/*
 * Builds a three-level structure: a list of strokes, each owning a list of keys, each key a 16-bit
 * shortcut plus a flag. Assigning and comparing descend level by level to TKeyDef, which holds the
 * actual values. Matching runs from a stroke over the key queue, whose order is the reverse of the
 * stroke's.
 */
#include "editing/commands/KeyStrokes.h"

#include "editing/commands/KeyQueue.h"

// ---- TKeyDef ----

void TKeyDef::SetShortCut(TShortCut Value)
{
    if (Value == FShortCut)
        return;
    FShortCut = Value;
    Changed(false);
}

void TKeyDef::SetOptionalControlKeys(bool Value)
{
    if (Value == FOptionalControlKeys)
        return;
    FOptionalControlKeys = Value;
    Changed(false);
}

void TKeyDef::Assign(const TPersistent* Source)
{
    // Writes both fields directly and announces once, where the two setters could announce twice.
    // It announces even when nothing differs.
    if (auto* from = qobject_cast<const TKeyDef*>(Source)) {
        FShortCut = from->FShortCut;
        FOptionalControlKeys = from->FOptionalControlKeys;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(Source);
}

bool TKeyDef::IsEqual(const TKeyDef* Other) const
{
    // The flag counts too: the same shortcut with and without optional modifiers is unequal.
    return Other && FShortCut == Other->FShortCut && FOptionalControlKeys == Other->FOptionalControlKeys;
}

// The item class given here is what makes the static casts in Items and Add valid.
TKeyDefs::TKeyDefs(QObject* Owner) : TCollection(TCollectionItemClass::Of<TKeyDef>(), Owner) {}

// ---- TKeyStroke ----

TKeyStroke::TKeyStroke() : FKeyDefs(std::make_unique<TKeyDefs>(this)) {}

TKeyStroke::~TKeyStroke() = default;

// The keys are copied into the existing collection, so pointers handed out by KeyDefs() stay
// valid.
void TKeyStroke::SetKeyDefs(const TKeyDefs* Value) { FKeyDefs->Assign(Value); }

QString TKeyStroke::AsString() const
{
    QString text;
    for (int i = 0; i < FKeyDefs->Count(); ++i) {
        if (i > 0)
            text += QStringLiteral(" \u00B7 ");
        text += FKeyDefs->Items(i)->AsString();
    }
    return text;
}

void TKeyStroke::SetAsString(const QString& Value)
{
    FKeyDefs->BeginUpdate();
    // EndUpdate must match BeginUpdate on the failing path as well; keys read before the exception
    // stay in the stroke.
    try {
        FKeyDefs->Clear();
        for (const QString& part : Value.split(QStringLiteral("=>"))) {
            const QString key = part.trimmed();
            if (!key.isEmpty())
                FKeyDefs->Add()->SetAsString(key);
        }
    } catch (...) {
        FKeyDefs->EndUpdate();
        throw;
    }
    FKeyDefs->EndUpdate();
}

void TKeyStroke::Assign(const TPersistent* Source)
{
    if (auto* from = qobject_cast<const TKeyStroke*>(Source)) {
        FKeyDefs->Assign(from->FKeyDefs.get());
        return;
    }
    TCollectionItem::Assign(Source);
}

bool TKeyStroke::IsEqual(const TKeyStroke* Other) const
{
    if (!Other || Other->FKeyDefs->Count() != FKeyDefs->Count())
        return false;
    // Position matters: Ctrl+K, B is not equal to B, Ctrl+K.
    for (int i = 0; i < FKeyDefs->Count(); ++i)
        if (!FKeyDefs->Items(i)->IsEqual(Other->FKeyDefs->Items(i)))
            return false;
    return true;
}

bool TKeyStroke::IsHandled(const TKeyQueue& Queue, bool IgnoreCtrl) const
{
    const int n = FKeyDefs->Count();
    // A stroke without keys would otherwise pass the loop and match any queue.
    if (n < 1 || Queue.Count() < n)
        return false;
    for (int i = 0; i < n; ++i)
        if (!FKeyDefs->Items(i)->IsHandled(Queue.Keys(n - 1 - i), IgnoreCtrl && i > 0))
            return false;
    return true;
}

// ---- TKeyStrokes ----

TKeyStrokes::TKeyStrokes(QObject* Owner) : TCollection(TCollectionItemClass::Of<TKeyStroke>(), Owner) {}

bool TKeyStrokes::IsEqual(const TKeyStrokes* Other) const
{
    if (!Other || Other->Count() != Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (!Items(i)->IsEqual(Other->Items(i)))
            return false;
    return true;
}

TKeyStroke* TKeyStrokes::AddDbl(qint32 Key)
{
    if (Key == 0)
        return nullptr;
    // The second key sits in the high half; read unsigned, so a second key with Alt (the
    // sign bit) is kept.
    const quint32 value = quint32(Key);
    // 0x0042404B gives a stroke with the keys 0x404B and 0x0042. If the low half is 0, the stroke
    // gets the high half as its single key.
    TKeyStroke* stroke = Add();
    if (value & 0xFFFF)
        stroke->KeyDefs()->Add()->SetShortCut(TShortCut(value & 0xFFFF));
    if (value > 0xFFFF)
        stroke->KeyDefs()->Add()->SetShortCut(TShortCut(value >> 16));
    return stroke;
}
