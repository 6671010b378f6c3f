#pragma once
// Small scope helpers shared by the search components.

#include "editor/ecSyntMemoCore.h"

// Switches soPersistentBlocks on for a scope when KeepSelection asks for it, so moving
// the caret to a match leaves the user's selection where it was; off again on any exit.
class PersistentBlocksGuard {
public:
    PersistentBlocksGuard(TSyntMemoCore* Memo, bool Wanted) : FMemo(Memo)
    {
        if (Wanted && !Memo->Options().testFlag(ecSyntMemoTypes::soPersistentBlocks)) {
            Memo->SetOptions(Memo->Options() | ecSyntMemoTypes::soPersistentBlocks);
            FSwitched = true;
        }
    }
    ~PersistentBlocksGuard()
    {
        if (FSwitched)
            FMemo->SetOptions(FMemo->Options() & ~ecSyntMemoTypes::TSyntaxMemoOptions(ecSyntMemoTypes::soPersistentBlocks));
    }
    PersistentBlocksGuard(const PersistentBlocksGuard&) = delete;
    PersistentBlocksGuard& operator=(const PersistentBlocksGuard&) = delete;

private:
    TSyntMemoCore* FMemo;
    bool FSwitched = false;
};


// NoSearchMsg and its kind hold one "%s" for the searched text.
inline QString FormatWithText(const QString& Format, const QString& Text)
{
    QString out = Format;
    const qsizetype at = out.indexOf(QLatin1String("%s"));
    if (at >= 0)
        out.replace(at, 2, Text);
    return out;
}
