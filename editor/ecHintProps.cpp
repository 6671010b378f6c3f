/*
 * Holds the timing and content settings of the editor's hints. Times, counts and flags are stored
 * here, while colour, font and preview lines go straight to the owner's hint window, so FOwner has
 * to be a live core whenever those members, or Assign, are used.
 */
#include "editor/ecHintProps.h"

#include "editor/ecSyntHintWindow.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Exception.h"
#include "platform/Font.h"
#include "platform/ImageList.h"

THintProps::THintProps(TSyntMemoCore* AOwner) : FOwner(AOwner) {}

THintProps::~THintProps() = default;

// Runs ahead of the store in each setter that uses it. The lowest value let through is 1, and the
// line count shares the test and its message with the times.
void THintProps::CheckTime(int Value)
{
    if (Value <= 0)
        throw Exception(QStringLiteral("Time must be greater 0"));
}

void THintProps::SetTimeGutter(int Value)
{
    CheckTime(Value);
    FTimeGutter = Value;
}

void THintProps::SetTimeTokens(int Value)
{
    CheckTime(Value);
    FTimeTokens = Value;
}

void THintProps::SetDelayBefore(int Value)
{
    CheckTime(Value);
    FDelayBefore = Value;
}

void THintProps::SetTimeCollapsed(int Value)
{
    CheckTime(Value);
    FTimeCollapsed = Value;
}

void THintProps::SetCollapsedLines(int Value)
{
    CheckTime(Value);
    FCollapsedLines = Value;
}

void THintProps::SetImages(TImageList* Value) { FImages = Value; }

void THintProps::SetStyles(TSyntStyles* Value) { FStyles = Value; }

TColor THintProps::Color() const { return FOwner->HintWindow()->Color(); }

void THintProps::SetColor(TColor Value) { FOwner->HintWindow()->SetColor(Value); }

TFont* THintProps::Font() const { return FOwner->HintWindow()->Font(); }

void THintProps::SetFont(const TFont* Value) { FOwner->HintWindow()->Font()->Assign(Value); }

// Font and colour travel from one editor's hint window to the other's. CollapsedLines, Formated,
// ShowFirstLine, the images and the styles are not copied.
void THintProps::Assign(const TPersistent* Source)
{
    const auto* from = qobject_cast<const THintProps*>(Source);
    if (!from)
        return;
    SetFont(from->Font());
    SetColor(from->Color());
    SetShowHints(from->ShowHints());
    SetDelayBefore(from->DelayBefore());
    SetTimeCollapsed(from->TimeCollapsed());
    SetTimeGutter(from->TimeGutter());
    SetTimeTokens(from->TimeTokens());
}

QObject* THintProps::GetOwner() const { return FOwner; }

void THintProps::SetHintLines(int StartLine, int EndLine) { FOwner->HintWindow()->SetLines(StartLine, EndLine); }
