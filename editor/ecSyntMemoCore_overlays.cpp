// The editor's caret shapes, text margins, ruler and background: creating and freeing
// them, copying settings into them, the right-margin views of the first text margin, and
// whether text may be typed at a place (which the caret's shape depends on).

#include "editor/ecBackGround.h"
#include "editor/ecCaret.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTextMargins.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Pen.h"

void TSyntMemoCore::MakeOverlays()
{
    FCaret = std::make_unique<TecCaret>(this);
    FBackGround = std::make_unique<TecBackGround>([this](TecBackGround*) { OverlaySettingsChanged(); });
    FHorzRuler = std::make_unique<TecHorzRuler>(this);
    FHorzRuler->OnChange = [this](TecHorzRuler*) { OverlaySettingsChanged(); };
    FTextMargins = std::make_unique<TecTextMargins>(this);
    FTextMargins->Add()->Pen()->SetColor(clSilver);
}

void TSyntMemoCore::FreeOverlays()
{
    FBackGround.reset();
    FHorzRuler.reset();
    FTextMargins.reset();
    FCaret.reset();
}

void TSyntMemoCore::OverlaySettingsChanged()
{
    if (FBackGround->FillStyle() != fstNone)
        FDoubleBuffered = true;
    Invalidate();
}

void TSyntMemoCore::SetCaret(const TecCaret* Value) { FCaret->Assign(Value); }

void TSyntMemoCore::SetTextMargins(const TecTextMargins* Value) { FTextMargins->Assign(Value); }

void TSyntMemoCore::SetHorzRuler(const TecHorzRuler* Value) { FHorzRuler->Assign(Value); }

void TSyntMemoCore::SetBackGround(const TecBackGround* Value)
{
    FBackGround->Assign(Value);
    Invalidate();
}

int TSyntMemoCore::RightMargin() const
{
    return FTextMargins->Count() > 0 ? FTextMargins->Items(0)->Position() : 0;
}

void TSyntMemoCore::SetRightMargin(int Value)
{
    if (FTextMargins->Count() > 0)
        FTextMargins->Items(0)->SetPosition(Value);
}

TColor TSyntMemoCore::RightMarginColor() const
{
    return FTextMargins->Count() > 0 ? FTextMargins->Items(0)->Pen()->Color() : TColor(0);
}

void TSyntMemoCore::SetRightMarginColor(TColor Value)
{
    if (FTextMargins->Count() > 0)
        FTextMargins->Items(0)->Pen()->SetColor(Value);
}

bool TSyntMemoCore::ShowRightMargin() const
{
    return FTextMargins->Count() > 0 && FTextMargins->Items(0)->Visible();
}

void TSyntMemoCore::SetShowRightMargin(bool Value)
{
    if (FTextMargins->Count() > 0)
        FTextMargins->Items(0)->SetVisible(Value);
}

bool TSyntMemoCore::ReadOnlyStylesAt(int Pos)
{
    TStyleEntries list;
    GetStyleList(Pos, list, 255, false);
    // Later styles win, as when the styles are laid over each other.
    bool readOnly = false;
    for (int i = 0; i < list.Count(); ++i)
        if (const TSyntaxFormat* style = list.Items(i)->Style(); style && style->FormatFlags().testFlag(ffReadOnly))
            readOnly = style->ReadOnly();
    return readOnly;
}

bool TSyntMemoCore::CanInsertText(int Pos)
{
    if (ReadOnly())
        return false;
    bool allow = true;
    // Typing right after a writable character stays possible at the start of a protected
    // region, so text can still be added in front of it.
    if (!FOptionsEx.testFlag(soNoReadOnly) && Pos != 0)
        allow = !ReadOnlyStylesAt(Pos) || !ReadOnlyStylesAt(Pos - 1);
    if (OnCanInsert)
        OnCanInsert(this, Pos, allow);
    return allow;
}
