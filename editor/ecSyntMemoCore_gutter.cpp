// The editor's gutter companions: creating and freeing them, copying their settings, the
// line-number text and the room the gutter takes from the text area.

#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecMarginView.h"
#include "editor/ecSyntMemoCore.h"

void TSyntMemoCore::CreateGutter()
{
    FGutter = std::make_unique<TGutter>(this);
    FLineNumbers = std::make_unique<TLineNumbers>(this);
    FLineStateDisplay = std::make_unique<TLineStateDisplay>(this);
}

void TSyntMemoCore::FreeGutter()
{
    // Gutter objects are going: none may stay in the list of the line being painted.
    FMarginView->DropLineObjects();
    FLineNumbers.reset();
    FGutter.reset();
    FLineStateDisplay.reset();
}

void TSyntMemoCore::SetGutter(const TGutter* Value)
{
    FGutter->Assign(Value);
    Invalidate();
}

void TSyntMemoCore::SetLineNumbers(const TLineNumbers* Value)
{
    FLineNumbers->Assign(Value);
    Invalidate();
}

void TSyntMemoCore::SetLineStateDisplay(const TLineStateDisplay* Value) { FLineStateDisplay->Assign(Value); }

void TSyntMemoCore::AssignGutter(const TSyntMemoCore* Source)
{
    SetLineNumbers(Source->LineNumbers());
    SetGutter(Source->Gutter());
}

void TSyntMemoCore::UpdateLineNumbersWidth()
{
    if (FLineNumbers)
        FLineNumbers->UpdateAutoSize();
}

QString TSyntMemoCore::GetLineNumberStr(int Line)
{
    QString number = FLineNumbers->GetNumberString(Line);
    if (OnGetLineNumberStr)
        OnGetLineNumberStr(this, Line, number);
    return number;
}

int TSyntMemoCore::GutterSpace() const
{
    if (!FGutter || !FGutter->Visible() || FGutter->Width() <= 0)
        return 0;
    return FGutter->Width() + (FGutter->ShowSeparator() ? 2 : 0);
}
