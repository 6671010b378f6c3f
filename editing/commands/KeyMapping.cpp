/*
 * Finds the command that the newest keys call for, and fills, checks, edits and copies the items
 * it searches. Add and Assign fill the collection; IsHandled scans it in order and IsHandledCmd
 * reduces the result to a number. ExecuteCommand runs nothing itself but asks the hook whether the
 * program has dealt with the command.
 */
#include "editing/commands/KeyMapping.h"

#include "editing/commands/KeyMappingServices.h"

// ---- EDuplicateKeyStroke ----

EDuplicateKeyStroke EDuplicateKeyStroke::CreateCmd(TecCommandItem* Command, int KeyStrokeIdx)
{
    // A null command or an index outside its strokes leaves the stroke text empty instead of
    // reading out of range.
    const QString stroke = Command && KeyStrokeIdx >= 0 && KeyStrokeIdx < Command->KeyStrokes()->Count()
                               ? Command->KeyStrokes()->Items(KeyStrokeIdx)->AsString()
                               : QString();
    const QString name = Command ? Command->GetDisplayName() : QString();
    return EDuplicateKeyStroke(QStringLiteral("Command \"%1\" has duplicated keystroke \"%2\"").arg(name, stroke),
                               Command, KeyStrokeIdx);
}

// ---- TSyntKeyMapping ----

TSyntKeyMapping::TSyntKeyMapping(QObject* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TecCommandItems>(this))
{
}

TSyntKeyMapping::~TSyntKeyMapping() = default;

void TSyntKeyMapping::SetItems(const TecCommandItems* Value) { FItems->Assign(Value); }

TecCommandItem* TSyntKeyMapping::Add(int Command, const QString& Category, const QString& Caption,
                                     const QString& Description, qint32 Key1, qint32 Key2)
{
    TecCommandItem* item = FItems->Add();
    item->SetCommand(Command);
    item->SetCategory(Category);
    item->SetCaption(Caption);
    item->SetDisplayName(Description);
    if (Key1 == -1) {
        item->SetCustomizable(false);
    } else {
        item->KeyStrokes()->AddDbl(Key1);
        item->KeyStrokes()->AddDbl(Key2);
    }
    return item;
}

TecCommandItem* TSyntKeyMapping::IsHandled(const TKeyQueue& KeyQueue) const
{
    // Only a strictly longer match replaces the best one. With FUseFirstControlKeys set, Ctrl+K
    // then Ctrl+B completes default command 335 (Ctrl+B, length 1) and later 377 (Ctrl+K then B,
    // length 2), so 377 wins.
    TecCommandItem* best = nullptr;
    int bestLength = 0;
    for (TCollectionItem* entry : FItems->ItemList()) {
        auto* item = static_cast<TecCommandItem*>(entry);
        // An equally long match later in the list does not replace the first one.
        const int length = item->IsHandled(KeyQueue, FUseFirstControlKeys);
        if (length > bestLength) {
            best = item;
            bestLength = length;
        }
    }
    return best;
}

int TSyntKeyMapping::IsHandledCmd(const TKeyQueue& KeyQueue) const
{
    const TecCommandItem* item = IsHandled(KeyQueue);
    return item ? item->Command() : 0;
}

bool TSyntKeyMapping::ExecuteCommand(QObject* Sender, int Command, void* Data)
{
    bool handled = false;
    if (OnExecuteCommand)
        OnExecuteCommand(Sender, Command, Data, handled);
    return handled;
}

void TSyntKeyMapping::Validate() const
{
    const int count = FItems->Count();
    // Each stroke is compared with the later ones of its own item and all those of earlier items,
    // so no pair is missed. If items 0 and 3 share a stroke, the exception names item 3.
    for (int i = count - 1; i >= 0; --i) {
        TecCommandItem* item = FItems->Items(i);
        const TKeyStrokes* strokes = item->KeyStrokes();
        for (int s = 0; s < strokes->Count(); ++s) {
            const TKeyStroke* stroke = strokes->Items(s);
            bool duplicated = false;
            for (int t = s + 1; t < strokes->Count() && !duplicated; ++t)
                duplicated = stroke->IsEqual(strokes->Items(t));
            for (int j = i - 1; j >= 0 && !duplicated; --j) {
                const TKeyStrokes* earlier = FItems->Items(j)->KeyStrokes();
                for (int t = 0; t < earlier->Count() && !duplicated; ++t)
                    duplicated = stroke->IsEqual(earlier->Items(t));
            }
            if (duplicated)
                throw EDuplicateKeyStroke::CreateCmd(item, s);
        }
    }
}

bool TSyntKeyMapping::Customize()
{
    // Editing a copy leaves this map untouched on Cancel. Assign does not carry the hook, so
    // OnExecuteCommand survives the way back.
    TSyntKeyMapping copy;
    copy.Assign(this);
    if (!KeyMappingService().EditKeyMapping(&copy))
        return false;
    Assign(&copy);
    return true;
}

void TSyntKeyMapping::Assign(const TPersistent* Source)
{
    if (auto* from = qobject_cast<const TSyntKeyMapping*>(Source)) {
        if (from == this)
            return;
        FItems->Assign(from->FItems.get());
        FUseFirstControlKeys = from->FUseFirstControlKeys;
        return;
    }
    TComponent::Assign(Source);
}

TSyntKeyMapping* DefaultKeyMapping()
{
    // The initialiser runs once, even when threads race for the first call, so the default table
    // is not appended again.
    static TSyntKeyMapping* const mapping = [] {
        static TSyntKeyMapping instance;
        instance.AddDefaultCommands();
        return &instance;
    }();
    return mapping;
}
