/*
 * Binds each command action to its number and gives the view switches their check marks. A
 * constructor hands its number to SetCommand, and the inherited update, execution and shortcut
 * code all work from that stored value. The toggles extend UpdateState so that the editor's own
 * setting decides Checked. Nothing here changes such a setting directly; that is left to the
 * command.
 */
#include "editing/actions/ecActionsCommands.h"

#include "editor/ecGutterLineNumbers.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyntMemo.h"

// SetCommand is virtual, but during construction the call reaches the version known to the class
// being built, so an override in a class derived from this one would not see 301.
TecCopy::TecCopy(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(301); }
TecCopyAsRTF::TecCopyAsRTF(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(308); }
TecCut::TecCut(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(302); }
TecPaste::TecPaste(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(303); }
TecClear::TecClear(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(307); }
TecSelectAll::TecSelectAll(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(306); }
TecUndo::TecUndo(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(304); }
// Undo and redo have separate numbers, 304 and 305, so the editor is asked about each on its own.
TecRedo::TecRedo(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(305); }
TecIndent::TecIndent(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(350); }
TecUnindent::TecUnindent(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(351); }
TecLowerCase::TecLowerCase(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(366); }
TecUpperCase::TecUpperCase(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(365); }
TecToggleCase::TecToggleCase(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(367); }
TecToggleCollapse::TecToggleCollapse(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(520); }
TecToggleCollapseNearest::TecToggleCollapseNearest(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(526); }
TecFullCollapse::TecFullCollapse(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(523); }
TecFullExpand::TecFullExpand(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(524); }
TecIncrementalSearch::TecIncrementalSearch(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(550); }
TecCommentLines::TecCommentLines(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(560); }
TecUnCommentLines::TecUnCommentLines(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(561); }
TecInSelCollapse::TecInSelCollapse(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(527); }
TecInSelExpand::TecInSelExpand(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(528); }
TecMacroRecord::TecMacroRecord(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(570); }
TecMacroStop::TecMacroStop(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(571); }
TecMacroCancel::TecMacroCancel(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(572); }
TecMacroPlay::TecMacroPlay(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(573); }
TecSortAscending::TecSortAscending(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(562); }
TecSortDescending::TecSortDescending(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(563); }
// Only the number 564 reaches ExecCommand; the action has no line number to pass along.
TecGotoLine::TecGotoLine(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(564); }

TecToggleNonPrinted::TecToggleNonPrinted(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(530); }

void TecToggleNonPrinted::UpdateState(TCustomSyntaxMemo* Memo)
{
    // Sets Enabled and the shortcut; without this call both would stop following the editor.
    TecCustomCommandAction::UpdateState(Memo);
    // UpdateTarget passes null for a target that is not an editor, hence the test before the
    // access; the action is then unchecked.
    SetCheckedIfChanged(Memo && Memo->NonPrinted()->Visible());
}

TecToggleWordWrap::TecToggleWordWrap(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(531); }

void TecToggleWordWrap::UpdateState(TCustomSyntaxMemo* Memo)
{
    TecCustomCommandAction::UpdateState(Memo);
    // Enabled plays no part in the mark, so wrapping still shows as checked while command 531 is
    // disabled.
    SetCheckedIfChanged(Memo && Memo->WordWrap());
}

TecToggleFolding::TecToggleFolding(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(532); }

void TecToggleFolding::UpdateState(TCustomSyntaxMemo* Memo)
{
    TecCustomCommandAction::UpdateState(Memo);
    // The editor's property is negative, so it is inverted: DisableFolding false gives a checked
    // action. The null test stays outside the inversion, so no editor means unchecked.
    SetCheckedIfChanged(Memo && !Memo->DisableFolding());
}

TecToggleLineNumbersVisible::TecToggleLineNumbersVisible(QObject* Owner) : TecCustomCommandAction(Owner) { SetCommand(533); }

void TecToggleLineNumbersVisible::UpdateState(TCustomSyntaxMemo* Memo)
{
    TecCustomCommandAction::UpdateState(Memo);
    // Read from the editor at each update, so a change not made through this action shows as well.
    SetCheckedIfChanged(Memo && Memo->LineNumbers()->Visible());
}
