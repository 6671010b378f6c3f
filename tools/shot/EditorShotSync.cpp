// "--sync FROM-TO" of the editor picture: one sync range over the characters FROM..TO, with
// the caret in the second occurrence of its first word group, so the active group's boxes
// show beside the other groups' underlines.
#include "editor/ecSyncEdit.h"
#include "editor/ecSyntMemoCore.h"
#include "tools/shot/Shots.h"

#include <QTextStream>

void ApplySyncRange(TSyntMemoCore* core)
{
    const QString option = ShotOption(QStringLiteral("sync"));
    if (option.isEmpty())
        return;
    const QStringList parts = option.split(u'-');
    bool okFrom = false;
    bool okTo = false;
    const int from = parts.value(0).toInt(&okFrom);
    const int to = parts.value(1).toInt(&okTo);
    if (parts.size() != 2 || !okFrom || !okTo || from < 0 || to <= from) {
        QTextStream(stderr) << "taldrix-shot: --sync wants FROM-TO\n";
        return;
    }
    TSyntSyncEdit* sync = core->SyncEditing();
    if (!sync->AddRange(from, to)) {
        QTextStream(stderr) << "taldrix-shot: no word repeats in " << option << '\n';
        return;
    }
    const TRangeList* group = sync->SyncRanges(0)->GetItem(0);
    core->SetCaretStrPos(group->Items(1)->StartPos());
    // The caret move scrolled to it; the picture starts at the top as the others do.
    core->SetTopLine(0);
}
