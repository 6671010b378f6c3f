/*
 * Sets up the state of one export walk and does the lookups that have to go to the analysis
 * itself. Start clears what the last walk kept; AskRanges then fetches an answer and stores it,
 * and the inline methods repeat it until a position leaves its stretch.
 */
#include "editing/print/ExportRunStyles.h"

#include "engine/ecSyntAnal_analysis.h"

#include <algorithm>
#include <limits>

void TAnalysisRunStyles::Start(TClientSyntAnalyzer* Analysis, int TextLength)
{
    FAnalysis = Analysis;
    FTextLength = TextLength;
    // Without this, nothing is kept and FTokenOnlyTo stays 0, so TokenOnlyAt refuses every run.
    FKeep = Analysis && Analysis->Changes().Count() == 0;
    FKept = false;
    FEntries.clear();
    FTokens = Analysis && Analysis->SavedTags().IsEmpty() ? Analysis->DirectTokens() : nullptr;
    FToken = -1;
    FLast = nullptr;
    FFrom = 0;
    FTokenOnlyTo = 0;
}

int TAnalysisRunStyles::AskRanges(int Pos, TStyleEntries& List)
{
    const int first = List.Count();
    const int next = FAnalysis->GetRangeStyles(Pos, List, false);
    if (FKeep) {
        // An answer that names no offset ahead holds for Pos alone.
        FKept = next == -1 || next > Pos;
        FFrom = Pos;
        FNext = next;
        FEntries.clear();
        // Entries before first were in the caller's list already and are not part of this answer.
        for (int i = first; i < List.Count(); ++i) {
            const TStyleEntry* e = List.Items(i);
            FEntries.push_back({e->Style(), e->StartPos(), e->EndPos(), e->IsDynoStyle()});
        }
        const bool tokenOnly = FKept && FEntries.empty() && FTokens;
        // Asked at 10 with next 25 and no entries, TokenOnlyAt serves 10 to 24; otherwise the
        // stretch is empty.
        FTokenOnlyTo = !tokenOnly ? FFrom : next == -1 ? std::numeric_limits<int>::max() : next;
        FTokenOnlyNext = next == -1 ? FTextLength : std::min(next, FTextLength);
    }
    return next;
}

int TAnalysisRunStyles::AskToken(int Pos, TStyleEntries& List) { return FAnalysis->GetTokenStyle(Pos, List); }
