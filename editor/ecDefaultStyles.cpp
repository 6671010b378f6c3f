/*
 * Builds four fallback text formats for an editor and repaints it when one of them changes. The
 * constructor gives each format its defaults, then hooks its change event to Repaint, which asks
 * the owner to invalidate. The setters go through Store, which copies into the owned format
 * instead of replacing it, so pointers handed out by the getters stay good for the life of the
 * object.
 */
#include "editor/ecDefaultStyles.h"

#include "editor/EditorOwner.h"
#include "engine/ecSyntAnal_styles.h"

TDefaultStyles::TDefaultStyles(IEditorOwner* Owner, QObject* parent)
    : TPersistent(parent),
      FOwner(Owner),
      FSearchMark(std::make_unique<TSyntaxFormat>()),
      FSelectioMark(std::make_unique<TSyntaxFormat>()),
      FCurrentLine(std::make_unique<TSyntaxFormat>()),
      FCollapseMark(std::make_unique<TSyntaxFormat>())
{
    FSearchMark->SetFormatType(ftColor);
    FSearchMark->Font()->SetColor(clWhite);
    FSearchMark->SetBgColor(clBlack);

    FSelectioMark->SetFormatType(ftColor);
    FSelectioMark->Font()->SetColor(clHighlightText);
    FSelectioMark->SetBgColor(clHighlight);

    FCurrentLine->SetFormatType(ftBackGround);
    FCurrentLine->SetBgColor(clNone);
    FCurrentLine->SetEnabled(false);

    FCollapseMark->SetFormatType(ftColor);
    FCollapseMark->Font()->SetColor(clSilver);
    for (int side = 0; side < 4; ++side) {
        FCollapseMark->SetBorderType(side, blSolid);
        FCollapseMark->SetBorderColor(side, clSilver);
    }

    // Set after the defaults, so building them repaints nothing.
    for (TSyntaxFormat* style : {FSearchMark.get(), FSelectioMark.get(), FCurrentLine.get(), FCollapseMark.get()})
        style->OnChange = [this](QObject*) { Repaint(); };
}

TDefaultStyles::~TDefaultStyles() = default;

void TDefaultStyles::Repaint()
{
    // The owner may be null, as it is by default, and one already being destroyed is not asked to
    // paint.
    if (FOwner && !FOwner->IsDestroying())
        FOwner->Invalidate();
}

void TDefaultStyles::Store(TSyntaxFormat& Own, const TSyntaxFormat* Value)
{
    // Null or the owned format itself copies nothing, but the repaint below still follows.
    if (Value && Value != &Own)
        Own.Assign(Value);
    Repaint();
}

void TDefaultStyles::SetSearchMark(TSyntaxFormat* Value) { Store(*FSearchMark, Value); }
void TDefaultStyles::SetSelectioMark(TSyntaxFormat* Value) { Store(*FSelectioMark, Value); }
void TDefaultStyles::SetCurrentLine(TSyntaxFormat* Value) { Store(*FCurrentLine, Value); }
void TDefaultStyles::SetCollapseMark(TSyntaxFormat* Value) { Store(*FCollapseMark, Value); }

void TDefaultStyles::Assign(const TPersistent* Source)
{
    const auto* other = qobject_cast<const TDefaultStyles*>(Source);
    // The cast also gives null for a null Source, so that too leaves the four styles as they are.
    if (!other)
        return;
    FSearchMark->Assign(other->FSearchMark.get());
    FSelectioMark->Assign(other->FSelectioMark.get());
    FCurrentLine->Assign(other->FCurrentLine.get());
    FCollapseMark->Assign(other->FCollapseMark.get());
}
