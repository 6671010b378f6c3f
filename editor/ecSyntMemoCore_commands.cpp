// Running editor commands: the entry points every key stroke, menu item and script goes
// through, who may take a command over, and when a command counts as enabled.

#include "editing/commands/KeyMapping.h"
#include "editor/ecBookmarks.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecEditorServices.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecUserRanges.h"
#include "engine/ecLists.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"

namespace {

// Takes a command through stages: the enabled check, the OnExecuteCommand handler, the key
// mapping, the hooks among the attached clients, then the built-in action chosen by number. A
// stage that handles the command ends it there, without the closing AfterExecute round. The
// enabled state starts as a built-in answer, which the hooks and then OnEnableCommand may
// overrule. Hooks, find dialogs and printer clients are found by casting the entries of
// FSyntClients, and a visitor that returns false ends the walk.
template <class Visit>
void ForEachHook(const TSyntClientList& Clients, Visit&& visit)
{
    Clients.ForEach([&](const TSyntClientList::TEntry& entry) {
        auto* hook = dynamic_cast<IecCommandHook*>(entry.Object);
        return !hook || visit(hook);
    });
}

}  // namespace

void TSyntMemoCore::ExecCommand(int Command, void* Data)
{
    if (!IsCommandEnabled(Command, Data))
        return;
    if (OnExecuteCommand) {
        bool handled = false;
        OnExecuteCommand(this, Command, Data, handled);
        if (handled)
            return;
    }
    if (TSyntKeyMapping* map = KeyMapping(); map && map->ExecuteCommand(this, Command, Data))
        return;

    bool handled = false;
    ForEachHook(FSyntClients, [&](IecCommandHook* hook) {
        hook->BeforeExecute(Command, Data, handled);
        return !handled;
    });
    if (handled)
        return;

    // ExecNavigation gets the full number, hundreds included. ExecServiceCommand is reached only
    // when ExecPlainCommand returns false, and the check before it asks the hooks and
    // OnEnableCommand a second time, now with null Data.
    if (Command >= 1 && Command <= 299)
        ExecNavigation(Command, Data);
    else if (!ExecPlainCommand(Command, Data) && IsCommandEnabled(Command, nullptr))
        // The find, print and search-mark rows read their state afresh: the hooks above may
        // have changed it.
        ExecServiceCommand(Command);

    // The flag is cleared so that it can serve again: here a hook that sets it keeps the later
    // hooks from being told.
    handled = false;
    ForEachHook(FSyntClients, [&](IecCommandHook* hook) {
        hook->AfterExecute(Command, Data, handled);
        return !handled;
    });
}

bool TSyntMemoCore::IsCommandEnabled(int Command, void* Data)
{
    // 17, 117 and 217 share one answer, and the hooks and OnEnableCommand see 17 for each of them,
    // while BeforeExecute and AfterExecute get the unfolded number.
    if (Command >= 1 && Command <= 299)
        Command %= 100;
    bool enabled = BuiltInEnabled(Command, Data);
    // No hook can end this round: each one sees the answer its predecessors left and may change
    // it, so the last change wins.
    ForEachHook(FSyntClients, [&](IecCommandHook* hook) {
        hook->QueryEnabled(Command, Data, enabled);
        return true;
    });
    if (OnEnableCommand)
        OnEnableCommand(this, Command, Data, enabled);
    return enabled;
}

bool TSyntMemoCore::BuiltInEnabled(int Command, void* Data)
{
    const bool editable = !ReadOnly();
    const bool hasLines = LineCount() > 0;
    const int line = FCaretPos.Y;
    auto lineState = [&] { return IsLineCollapsed(line); };
    // Empty search text disables the command even when a dialog is attached.
    auto findText = [&](bool replace) {
        IecFindDialog* dialog = FindDialog(replace);
        return dialog && !dialog->FindText().isEmpty();
    };
    switch (Command) {
    case 1:
        // With the caret kept in the text, column 0 still counts as enabled on any line but the
        // first; otherwise column 0 always disables the command.
        if (FOptions.testFlag(soKeepCaretInText))
            return FCaretPos.X > 0 || FCaretPos.Y > 0;
        return FCaretPos.X > 0;
    case 17: return Data != nullptr;
    case 301:
    case 308: return HaveSelection();
    case 302:
    case 307: return HaveSelection() && editable && CanClearSelection();
    case 303: return CanPaste();
    case 304: return CanUndo();
    case 305: return CanRedo();
    case 306: return hasLines;
    case 311:
    case 315:
    case 319: return ScrollPosY() > 0;
    // With 10 visual lines this holds up to scroll position 7 and fails from 8 on.
    case 312:
    case 316:
    case 320: return ScrollPosY() < VisualLineCount() - 2;
    case 313:
    case 317:
    case 321: return ScrollPosX() > 0;
    case 331: return editable && !(FCaretPos.X == 0 && FCaretPos.Y == 0 && !HaveSelection());
    case 332:
    case 333:
    case 334:
    case 335:
    case 336:
    case 337:
    case 338:
    case 350:
    case 351: return editable && hasLines;
    case 339:
    case 340:
    case 352:
    case 353: return editable && CanInsertText(CaretStrPos());
    case 341:
    case 342: return Data != nullptr && editable && CanInsertText(CaretStrPos());
    case 360:
    case 361:
    case 362:
    case 363: {
        int start = 0;
        int end = 0;
        WordRangeAtPos(FCaretPos, start, end);
        return end > start && editable;
    }
    case 365:
    case 366:
    case 367:
    case 368: return editable;
    case 371: return editable && FReplaceMode;
    case 372: return editable && !FReplaceMode;
    case 373: return editable;
    case 375: return FOptions.testFlag(soEnableBlockSel);
    case 379: return HaveSelection();
    case 431:
    case 432: return !FMarkers.empty();
    // IsLineCollapsed answers with a code, not a yes or no. State 1 enables 520 and 522, state 0
    // enables 520 and 521, -1 and -2 enable 521 alone, and -3 none of these, nor 526.
    case 520: return lineState() >= 0;
    case 521: {
        const int state = lineState();
        return state == 0 || state == -1 || state == -2;
    }
    case 522: return lineState() == 1;
    case 523: {
        if (SyntObj())
            return true;
        for (int i = 0; i < FUserRanges->Count(); ++i)
            if (FUserRanges->Items(i)->Collapsable())
                return true;
        return false;
    }
    case 524: return FCollapsed->Count() > 0;
    case 525:
        return FSelectMode != msColumn && FSelLength > 0 &&
               StrPosToCaretPos(TextPos(FSelStart + FSelLength)).Y > StrPosToCaretPos(TextPos(FSelStart)).Y;
    case 526: return lineState() != -3;
    case 527: return FSelLength > 0 && FSelectMode != msColumn;
    case 528: return FSelLength > 0 && FSelectMode != msColumn && FCollapsed->Count() > 0;
    case 560:
    case 561: {
        const TClientSyntAnalyzer* analysis = SyntObj();
        return analysis && analysis->Owner() && !analysis->Owner()->LineComment().isEmpty() && editable;
    }
    case 562:
    case 563: return CanSortSelection();
    case 564: return LineCount() > 1;
    case 565: return HaveSelection() && editable;
    case 566: return CanMoveSelLines(true);
    case 567: return CanMoveSelLines(false);
    case 568: return line >= 0 && line < LineCount();
    // Off unless a hook or OnEnableCommand turns them on, since there is no built-in action behind
    // them.
    case 570:
    case 571:
    case 572:
    case 573: return false;
    case 600: return FindDialog(false) != nullptr;
    case 610: return FindDialog(true) != nullptr;
    case 601:
    case 602:
    case 603:
    case 604:
    case 605:
    case 606: return findText(false);
    // No search text is asked for here, because ExecServiceCommand fills it in from the selection
    // or the word at the caret. A column selection does not count, so the word is used then.
    case 607:
    case 608:
        return FindDialog(false) &&
               ((FSelectMode != msColumn && HaveSelection()) || !WordAtPos(FCaretPos).isEmpty());
    case 611:
    case 612:
    case 613:
    case 614:
    case 615:
    case 616: return findText(true) && editable;
    case 620:
    case 621:
    case 622:
    case 623:
    case 624:
    case 625: return HaveSelection() && editable;
    case 630: return PrinterClient() && TextLength() > 0;
    case 631: return PrinterClient() && HaveSelection();
    case 632:
    case 633: return PrinterClient() != nullptr;
    case 640:
    case 641:
    case 642: return FSearchMarks->Count() > 0;
    default: break;
    }
    // 401 stands for bookmark 0 and 410 for bookmark 9.
    if (Command >= 401 && Command <= 410)
        return GetBookmark(Command - 401) != -1;
    // Numbers without a row count as enabled; otherwise ExecCommand would stop a command that only
    // a hook knows before the hook sees it.
    return true;
}

// Returns null when nothing fits, so callers must test for it. A plain find dialog is never handed
// out for a replace request.
IecFindDialog* TSyntMemoCore::FindDialog(bool Replace) const
{
    IecFindDialog* any = nullptr;
    IecFindDialog* found = nullptr;
    FSyntClients.ForEach([&](const TSyntClientList::TEntry& entry) {
        auto* dialog = dynamic_cast<IecFindDialog*>(entry.Object);
        if (!dialog)
            return true;
        if (dialog->IsReplaceDialog() == Replace) {
            found = dialog;
            return false;
        }
        // A replace dialog finds as well: the last one listed stands in for a find dialog.
        if (!Replace)
            any = dialog;
        return true;
    });
    return found ? found : any;
}

IecPrinterClient* TSyntMemoCore::PrinterClient() const
{
    IecPrinterClient* found = nullptr;
    FSyntClients.ForEach([&](const TSyntClientList::TEntry& entry) {
        // Each step overwrites the result, with null when the cast fails, so the walk has to stop
        // at the first match.
        found = dynamic_cast<IecPrinterClient*>(entry.Object);
        return found == nullptr;
    });
    return found;
}

// True means that the action has a command number, not that the command ran: ExecCommand may still
// find it disabled.
bool TSyntMemoCore::ExecuteAction(TStandardEditAction Action)
{
    const int command = ActionCommand(Action);
    if (command == 0)
        return false;
    ExecCommand(command, nullptr);
    return true;
}

// Enabled is written only when the result is true; otherwise the caller's value stays as it was.
bool TSyntMemoCore::UpdateAction(TStandardEditAction Action, bool Focused, bool& Enabled)
{
    const int command = ActionCommand(Action);
    if (!Focused || command == 0)
        return false;
    Enabled = IsCommandEnabled(command, nullptr);
    return true;
}

void TSyntMemoCore::ExecServiceCommand(int Command)
{
    if ((Command >= 600 && Command <= 608) || (Command >= 610 && Command <= 616)) {
        IecFindDialog* dialog = FindDialog(Command >= 610);
        // Tested again although the command passed as enabled, because a hook or handler can
        // enable it with no dialog attached.
        if (!dialog)
            return;
        if (Command == 607 || Command == 608) {
            int start = 0;
            int end = 0;
            if (FSelectMode != msColumn && FSelLength > 0) {
                start = FSelStart;
                end = FSelStart + FSelLength;
            } else {
                WordRangeAtPos(FCaretPos, start, end);
            }
            dialog->SetFindText(Lines()->GetTextStr().mid(start, end - start));
            // The caret goes to the edge that lies in the search direction: for a word at offsets
            // 10 to 15, 607 searches on from 15 and 608 back from 10. The offsets were read before
            // this move, which may drop the selection.
            SetCaretStrPos(Command == 607 ? end : start);
            if (Command == 607)
                dialog->FindNext();
            else
                dialog->FindPrev();
            return;
        }
        // The last digit picks the action for both families: 602 and 612 both run FindPrev, and
        // only the dialog chosen above differs.
        switch (Command % 10) {
        case 0: dialog->Execute(); break;
        case 1: dialog->FindNext(); break;
        case 2: dialog->FindPrev(); break;
        case 3: dialog->FindAll(); break;
        case 4: dialog->FindFirst(); break;
        case 5: dialog->FindLast(); break;
        case 6: dialog->SearchAgain(); break;
        default: break;
        }
        return;
    }
    if (Command >= 620 && Command <= 625) {
        // The selection is noted down first, because the cut and the reset below change the fields
        // it is read from.
        const bool column = FSelectMode == msColumn;
        const QRect block = FBlock;
        const int selStart = FSelStart;
        const int selEnd = FSelStart + FSelLength;
        BeginUpdate();
        // Ends the update however the block is left, by return or by exception, so the count
        // opened by BeginUpdate stays balanced.
        struct EndGuard {
            TSyntMemoCore* core;
            ~EndGuard() { core->EndUpdate(true); }
        } guard{this};
        if (Command == 622 || Command == 623)
            CutToClipboard();
        else
            CopyToClipboard();
        // A copied source left selected could be cleared by the paste when soOverwriteBlocks is
        // on.
        ResetSelection();
        switch (Command) {
        case 620:
        // The length is read after the cut: with 20 of 100 characters cut, the caret goes to 80.
        case 622: SetCaretStrPos(TextLength()); break;
        case 621:
        case 623: SetCaretPos(TCaretPos{0, 0}); break;
        case 624:
            if (column)
                SetCaretPos(LogToLinesPos(TCaretPos{block.left(), block.top()}));
            else
                SetCaretStrPos(selStart);
            break;
        case 625:
            // A column block covering rows 4 to 6 is pasted again from row 7, at its own left
            // column. The block holds logical columns, hence the conversion before the caret is
            // set.
            if (column)
                SetCaretPos(LogToLinesPos(TCaretPos{block.left(), block.bottom() + 1}));
            else
                SetCaretStrPos(selEnd);
            break;
        default: break;
        }
        PasteFromClipboard();
        return;
    }
    if (Command >= 630 && Command <= 633) {
        IecPrinterClient* printer = PrinterClient();
        if (!printer)
            return;
        switch (Command) {
        case 630:
        case 631:
            // Set on every print, so that 630 does not inherit the selection-only mode of an
            // earlier 631.
            printer->SetPrintSelection(Command == 631);
            printer->Print();
            break;
        case 632: EditorDialogs().ExecuteSyntPreviewForm(printer); break;
        case 633: printer->PageSetup(); break;
        default: break;
        }
        return;
    }
    switch (Command) {
    case 640: ResetSearchMarks(); break;
    case 641: GotoNextSearchMark(); break;
    case 642: GotoPriorSearchMark(); break;
    default: break;  // 570..573, 700..705 and unnamed numbers: the hooks run them
    }
}

// Only notifies the handler; it inserts nothing itself.
void TSyntMemoCore::DoInsertChar(QChar C, int APos)
{
    if (OnInsertChar)
        OnInsertChar(this, C, APos);
}
