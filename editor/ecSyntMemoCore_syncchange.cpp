// Changes made inside synchronized-editing ranges are made at every linked place.
#include "editor/ecSyncEdit.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_analysis.h"

bool TSyntMemoCore::SyncEditChange(int& Pos, int Count, const QString& S)
{
    const int inserted = int(S.size());
    const int net = inserted + std::min(Count, 0);
    const std::optional<QList<int>> positions = FSyncEditing->SyncPositions(Pos, Count < 0 ? Count : inserted);
    if (!positions)
        return false;
    if (TClientSyntAnalyzer* analysis = SyntObj(); analysis && !positions->isEmpty())
        analysis->ChangedAtPos(positions->first());
    // From the last place to the first, so the places still to do keep their offsets; the
    // caller's own position moves by every change made before it.
    for (qsizetype k = positions->size() - 1; k >= 0; --k) {
        const int p = positions->at(k);
        if (p < Pos)
            Pos += net;
        if (Count < 0) {
            int at = p;
            int n = -Count;
            if (DoBeforeDelete(at, n)) {
                AddUndo(toDelete, QString(), Lines()->GetTextStr().mid(at, n), at, false);
                DoDeleteText(at, n);
            }
        }
        if (inserted > 0) {
            int at = p;
            QString s = S;
            if (DoBeforeInsert(at, s)) {
                AddUndo(toInsert, s, QString(), at, true);
                DoInsertText(at, s);
            }
        }
    }
    return true;
}
