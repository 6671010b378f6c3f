// The pending region of a document window: the closing characters the typing aids put
// after the caret for the user, kept selected and drawn on red until the user types over
// them, jumps out of them or moves elsewhere. The mark belongs to this document alone: the
// lexer's own marked-block style, which every document of that language shares and the
// analysis reads while it runs, is never changed for it.

#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/ecSyntAnal_textsource.h"

bool TfOkno::HasMarkedBlockStyle() const
{
    const TSyntAnalyzer* lexer = TextSource->SyntaxAnalyzer();
    return lexer && lexer->MarkedBlock();
}

void TfOkno::StartPending(int Start, int Length)
{
    TSyntMemoCore* core = Edytor->Core();
    const TSyntAnalyzer* lexer = TextSource->SyntaxAnalyzer();
    if (!lexer || !lexer->MarkedBlock() || Length <= 0) {
        EndPending();
        core->SetSelection(Start, 0, true);
        return;
    }
    if (!FPendingStyle) {
        FPendingStyle = new TSyntaxFormat;
        FPendingStyle->setParent(this);
        FPendingStyle->setObjectName(QStringLiteral("PendingStyle"));
    }
    // The selection's own look, taken afresh (the user may have changed the style), on red.
    FPendingStyle->Assign(lexer->MarkedBlock());
    FPendingStyle->SetBgColorNoChange(kPendingColor);
    FPending = true;
    core->SetSelection(Start, Length, true);
    core->SetSelectionStyleOverride(FPendingStyle);
    core->Invalidate();
}

void TfOkno::EndPending()
{
    if (!FPending)
        return;
    FPending = false;
    Edytor->Core()->SetSelectionStyleOverride(nullptr);
    Edytor->Core()->Invalidate();
}

void TfOkno::EdytorSelectionChanged(QObject*)
{
    // A click, an arrow key or a command moved the selection: what was pending is plain
    // text now. The aids themselves move the selection with the lock set.
    if (FPending && !LockAutoDeselelect)
        EndPending();
}
