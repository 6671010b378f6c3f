// Automatic letter case: spans whose style asks for a case are re-cased once the analysis
// has finished, one span a pass.

#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"

#include <algorithm>
#include <vector>

bool TSyntMemoCore::ApplyAutoCase()
{
    TClientSyntAnalyzer* analysis = SyntObj();
    if (!FOptionsEx.testFlag(soAutoFormat) || !analysis)
        return false;
    struct TCaseSpan {
        int Start;
        int End;
        TChangeCase Case;
    };
    std::vector<TCaseSpan> spans;
    // A toggled case is no fixed case: toggling after every pass would flip the text back
    // and forth, and the analysis would never be done.
    auto caseOf = [](const TSyntaxFormat* Style) {
        const TChangeCase c = Style ? Style->ChangeCase() : ccNone;
        return c == ccToggle ? ccNone : c;
    };
    const int tokens = analysis->TagCount();
    for (int i = 0; i < tokens; ++i) {
        const TSyntToken& token = analysis->Tags(i);
        if (const TChangeCase c = caseOf(token.Style()); c != ccNone)
            spans.push_back({token.StartPos(), token.EndPos(), c});
    }
    for (int i = 0; i < analysis->RangeCount(); ++i) {
        const TTextRange* range = analysis->Ranges(i);
        if (!range->IsClosed() || !range->Rule() || range->StartIdx() < 0 || range->EndIdx() >= tokens)
            continue;
        if (const TChangeCase c = caseOf(range->Rule()->Style()); c != ccNone)
            spans.push_back({analysis->Tags(range->StartIdx()).StartPos(), analysis->Tags(range->EndIdx()).EndPos(), c});
    }
    for (int i = 0; i < analysis->SubLexerRangeCount(); ++i) {
        const TSubLexerRange* region = analysis->SubLexerRanges(i);
        if (!region->Rule())
            continue;
        const int end = region->IsOpen() ? TextLength() : region->EndPos();
        if (const TChangeCase c = caseOf(region->Rule()->Style()); c != ccNone)
            spans.push_back({region->StartPos(), end, c});
    }
    std::stable_sort(spans.begin(), spans.end(), [](const TCaseSpan& A, const TCaseSpan& B) { return A.Start < B.Start; });
    // From the end, so an earlier span keeps its offsets; the edit restarts the analysis,
    // whose next completion takes the next span.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
        if (it->End > it->Start && ChangeCase(it->Start, it->End - it->Start, it->Case))
            return true;
    return false;
}
