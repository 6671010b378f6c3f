// The plain commands (clipboard, deleting, typing, modes, bookmarks, folds, view toggles)
// and the editing steps only they use: back delete, typed characters, tabs and word runs.

#include "editor/EditorHost.h"
#include "editor/ecEditorServices.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTabList.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"

#include <algorithm>

namespace {

// Blanks and tabs; a line of nothing else is blank.
bool IsBlank(QChar C) { return C == QLatin1Char(' ') || C == QLatin1Char('\t'); }

// Upper, lower, toggled and title case, in the order the case commands come.
TChangeCase CaseOfCommand(int Offset)
{
    // The callers subtract the first number of their command group, so Offset stays within 0 to 3:
    // command 362 gives 2, which is ccToggle. Reordering the array changes what the commands do.
    static constexpr TChangeCase cases[] = {ccUpper, ccLower, ccToggle, ccTitle};
    return cases[Offset];
}

// The classes word runs are made of.
enum class TRunClass { Word, LineBreak, Blank, Other };

}  // namespace

// Returns true for each number it knows, even when the command had nothing to do or was refused,
// and false only for a number it does not handle. The caret, selection and text work is left to
// the editor's own methods, so protection and undo are dealt with there.
bool TSyntMemoCore::ExecPlainCommand(int Command, void* Data)
{
    // The caret may stand below the last line, so this can be LineCount() or more; the cases that
    // read or delete the line's text compare it first.
    const int line = FCaretPos.Y;
    switch (Command) {
    case 301: CopyToClipboard(); return true;
    case 302: CutToClipboard(); return true;
    case 303: PasteFromClipboard(); return true;
    case 304: Undo(); return true;
    case 305: Redo(); return true;
    case 306: SelectAll(); return true;
    case 307: ClearSelection(); return true;
    case 308: {
        // A one-off RTF copy: the user's option comes back whatever the copy does.
        const TSyntaxMemoOptions saved = FOptions;
        // The destructor puts the options back on the way out of the block, also when the copy
        // throws. It compares first, so SetOptions is not called again when nothing was changed.
        struct Restore {
            TSyntMemoCore* core;
            TSyntaxMemoOptions options;
            ~Restore()
            {
                if (core->FOptions != options)
                    core->SetOptions(options);
            }
        } restore{this, saved};
        if (!FOptions.testFlag(soCopyAsRTF))
            SetOptions(FOptions | soCopyAsRTF);
        CopyToClipboard();
        return true;
    }
    case 311:
    case 312:
    case 313:
    case 314:
    case 315:
    case 316:
    case 317:
    case 318:
    case 319:
    case 320:
    case 321:
    case 322: ExecScrollCommand(Command); return true;
    case 331: BackDelete(); return true;
    case 332: {
        if (HaveSelection() && FOptions.testFlag(soOverwriteBlocks)) {
            ClearSelection();
        } else if (line < LineCount() && FCaretPos.X < LineLength(line)) {
            DeleteText(1);
        } else {
            // Past the line end the next line joins at the caret's column.
            BeginUpdate();
            // Inserting an empty string makes InsertText write only its virtual space fill. With a
            // line of 5 characters and the caret at column 8, three blanks are added, and the
            // deletion that follows takes the line break, so the next line continues at column 8.
            // The surrounding update makes both steps one undo group.
            if (line < LineCount() && FCaretPos.X > LineLength(line))
                InsertText(QString());
            DeleteText(1);
            EndUpdate(true);
        }
        return true;
    }
    // Both word runs are counts measured from the caret. A run of 0 is harmless, because
    // DeleteText returns without a change for it.
    case 333: DeleteText(NextWordRun()); return true;
    case 334: DeleteText(-PrevWordRun()); return true;
    // Columns past the line end hold no characters, so they are left out of the count: at column 8
    // of a 5-character line, 5 is passed on and not 8.
    case 335: DeleteText(-std::min(FCaretPos.X, LineLength(line))); return true;
    case 336:
        // Without this test a caret in virtual space would give a negative count, and DeleteText
        // would then delete backwards from the caret.
        if (FCaretPos.X < LineLength(line))
            DeleteText(LineLength(line) - FCaretPos.X);
        return true;
    case 337:
        if (line < LineCount()) {
            BeginUpdate();
            // DeleteText counts from the caret, so the caret has to be at the line's start before
            // the deletion.
            SetCaretPos(TCaretPos{0, line});
            DeleteText(Lines()->LineSpace(line));
            EndUpdate(true);
        }
        return true;
    case 338:
        BeginUpdate();
        SetCaretPos(TCaretPos{0, 0});
        DeleteText(TextLength());
        EndUpdate(true);
        return true;
    case 341:
        // Data points to a single QChar here. Without it the command does nothing but still counts
        // as handled.
        if (Data)
            TypeChar(*static_cast<const QChar*>(Data));
        return true;
    case 342:
        // Data has to be UTF-16 text ending in a zero unit, since no length is passed and
        // fromUtf16 reads up to that terminator.
        if (Data)
            InsertText(QString::fromUtf16(static_cast<const char16_t*>(Data)));
        return true;
    // This one follows the tab mode, while 353 inserts a tab character in any mode.
    case 352: InsertTab(); return true;
    case 353: InsertText(QStringLiteral("\t")); return true;
    case 371: SetReplaceMode(false); return true;
    case 372: SetReplaceMode(true); return true;
    case 373: SetReplaceMode(!FReplaceMode); return true;
    case 374: SetSelectMode(msNormal); return true;
    case 375: SetSelectMode(msColumn); return true;
    case 376: SetSelectMode(msLine); return true;
    case 377: FMarkedSelStart = CaretStrPos(); return true;
    case 378:
        // -1 means that no start was marked. The mark may lie on either side of the caret: marked
        // at 20 with the caret at 5, the selection starts at 5 with length 15 and the caret goes
        // to 20. The mark is kept, so a later command can select from it again.
        if (FMarkedSelStart != -1) {
            const int caret = CaretStrPos();
            const int from = std::min(FMarkedSelStart, caret);
            const int to = std::max(FMarkedSelStart, caret);
            SetCaretStrPos(to);
            SetSelection(from, to - from, true);
            FDragPos = from;
        }
        return true;
    case 379: ResetSelection(); return true;
    // Data may carry a caret position for the marker; without it the caret's own position is used.
    case 430: DropMarker(Data ? *static_cast<const TCaretPos*>(Data) : FCaretPos); return true;
    case 431: CollectMarker(); return true;
    case 432: SwapMarker(); return true;
    case 433: JumpToMatchDelim(); return true;
    case 520: ToggleCollapse(line); return true;
    case 521: CollapseNearest(line); return true;
    case 522:
        // Only a result of 1 toggles here. Command 526 toggles for any result from 0 up and turns
        // to CollapseNearest when the result is negative.
        if (IsLineCollapsed(line) == 1)
            ToggleCollapse(line);
        return true;
    case 523: FullCollapse(0, -1); return true;
    case 524: FullExpand(0, -1); return true;
    case 525: CollapseLines(FSelStart, FSelStart + FSelLength); return true;
    case 526:
        if (IsLineCollapsed(line) >= 0)
            ToggleCollapse(line);
        else
            CollapseNearest(line);
        return true;
    case 527: FullCollapse(FSelStart, FSelStart + FSelLength); return true;
    case 528: FullExpand(FSelStart, FSelStart + FSelLength); return true;
    case 530: NonPrinted()->SetVisible(!NonPrinted()->Visible()); return true;
    case 531: SetWordWrap(!FWordWrap); return true;
    case 532: SetDisableFolding(!FDisableFolding); return true;
    case 533: LineNumbers()->SetVisible(!LineNumbers()->Visible()); return true;
    case 550: IncSearchStart(-1); return true;
    case 564: {
        // The dialog counts lines and columns from 1, the caret from 0, so 1 is added here and
        // taken off again below. The scroll to the left edge and the return of the focus happen
        // even when the dialog is cancelled.
        int gotoLine = FCaretPos.Y + 1;
        int gotoColumn = FCaretPos.X + 1;
        if (EditorDialogs().ExecuteGotoLineDlg(gotoLine, gotoColumn, LineCount()))
            SetCaretPos(TCaretPos{gotoColumn - 1, gotoLine - 1});
        SetScrollPosX(0);
        if (FHost && !FHost->Focused())
            FHost->SetFocus();
        return true;
    }
    case 339:
    // The two commands differ only in the last argument given to InsertNewLine. Without
    // soAutoIndentMode the indent stays 0.
    case 343: {
        int indent = 0;
        if (FOptions.testFlag(soAutoIndentMode)) {
            // The new line lines up with the nearest line above that the caret is not left of.
            const int visual = LinesPosToLog(FCaretPos).X;
            // The search begins with the caret's own line, or with the last line when the caret is
            // below the text. Lines with a negative indent are passed over. With the caret at
            // column 6 and indents of 8, -1 and 4 going upwards, 4 is taken.
            for (int above = std::min(line, LineCount() - 1); above >= 0; --above) {
                const int other = StringIndent(Lines()->Get(above));
                if (other >= 0 && other <= visual) {
                    indent = other;
                    break;
                }
            }
        }
        InsertNewLine(indent, false, Command == 343);
        return true;
    }
    case 340: InsertNewLine(0, true, false); return true;
    case 350: ShiftSelection(FBlockIndent, !FOptions.testFlag(soUnindentKeepAlign)); return true;
    case 351: ShiftSelection(-FBlockIndent, !FOptions.testFlag(soUnindentKeepAlign)); return true;
    case 360:
    case 361:
    case 362:
    case 363: {
        const TChangeCase oper = CaseOfCommand(Command - 360);
        if (HaveSelection()) {
            SelChangeCase(oper);
        } else {
            // With nothing selected the word at the caret is changed instead; an empty range
            // leaves the text alone.
            int start = 0;
            int end = 0;
            WordRangeAtPos(FCaretPos, start, end);
            if (end > start)
                ChangeCase(start, end - start, oper);
        }
        return true;
    }
    case 365:
    case 366:
    case 367:
    // The same four cases as 360 to 363, but without falling back to the word at the caret.
    case 368: SelChangeCase(CaseOfCommand(Command - 365)); return true;
    case 560: LineComments(true, -1, -1); return true;
    case 561: LineComments(false, -1, -1); return true;
    case 562: SortSelection(true, false); return true;
    case 563: SortSelection(false, false); return true;
    case 565: AlignTokensSel(); return true;
    case 566: MoveSelLines(true); return true;
    case 567: MoveSelLines(false); return true;
    case 568: DuplicateLine(line); return true;
    default: break;
    }
    // Ten commands map to bookmarks 0 to 9, so 401 goes to bookmark 0 and 410 to bookmark 9. The
    // next range toggles them in the same order.
    if (Command >= 401 && Command <= 410) {
        GotoBookmark(Command - 401);
        return true;
    }
    if (Command >= 411 && Command <= 420) {
        ToggleBookmark(Command - 411);
        return true;
    }
    return false;
}

// Gives the visual column of the first character that is not a blank or tab, so that lines
// indented differently can be compared. IfBlank lets the caller choose how a blank line counts.
int TSyntMemoCore::CaretLineIndent(int Line, int IfBlank) const
{
    const QString s = Lines()->Get(Line);
    for (int i = 0; i < s.size(); ++i)
        if (!IsBlank(s[i]))
            return LinesPosToLogX(s, i);
    return IfBlank;
}

// The order of the tests matters: selection first, then the line start, then virtual space, and
// only then the unindent, which needs a caret inside existing text.
void TSyntMemoCore::BackDelete()
{
    if (HaveSelection() && FOptions.testFlag(soOverwriteBlocks)) {
        ClearSelection();
        return;
    }
    const int line = FCaretPos.Y;
    if (FCaretPos.X == 0) {
        // At the line start the character to the left belongs to the line break above, and
        // DeleteText takes a CR LF pair as one.
        DeleteText(-1);
        return;
    }
    if (line >= LineCount() || FCaretPos.X > LineLength(line)) {
        // Virtual space holds nothing to delete.
        SetCaretPos(TCaretPos{FCaretPos.X - 1, line});
        return;
    }
    const int visual = LinesPosToLog(FCaretPos).X;
    // Passing the caret's own column for a blank line makes the comparison below hold there, so
    // unindenting works at any column of a line of blanks.
    const int indent = CaretLineIndent(line, visual);
    if (FOptions.testFlag(soBackUnindent) && visual == indent) {
        int target = 0;
        // Looks for the nearest line above with a smaller indent; blank lines give -1 and are
        // skipped. From indent 8 with 8, blank and 4 above, the target is 4. If there is none, the
        // target stays 0.
        for (int above = line - 1; above >= 0; --above) {
            const int other = CaretLineIndent(above, -1);
            if (other >= 0 && other < indent) {
                target = other;
                break;
            }
        }
        // The target is a visual column, while DeleteText counts characters, so it is converted
        // back on this line. The check that follows keeps the count negative; a positive one would
        // delete to the right of the caret.
        const int column = LogToLinesPos(TCaretPos{target, line}).X;
        if (column < FCaretPos.X)
            DeleteText(column - FCaretPos.X);
        return;
    }
    DeleteText(-1);
}

void TSyntMemoCore::TypeChar(QChar C)
{
    // Control characters, among them tab and line breaks, are not typed as text; they have
    // commands of their own.
    if (C.unicode() < 32)
        return;
    const int line = FCaretPos.Y;
    // Replacing is limited to characters inside the line. At the line end the character is
    // inserted, so the line break is never overwritten, and a selection is left to InsertText.
    if (line < LineCount() && FCaretPos.X < LineLength(line) && FReplaceMode && FSelLength == 0) {
        const int pos = CaretStrPos();
        BeginUpdate();
        // ReplaceText returns false for protected text, and then the caret stays where it is.
        if (ReplaceText(pos, 1, QString(C)))
            SetCaretStrPos(pos + 1);
        EndUpdate(true);
    } else {
        InsertText(QString(C));
    }
    DoInsertChar(C, CaretStrPos() - 1);
}

void TSyntMemoCore::InsertTab()
{
    const int visual = LinesPosToLog(FCaretPos).X;
    int target = visual;
    switch (FTabMode) {
    case tmTabChar: InsertText(QStringLiteral("\t")); return;
    case tmSpaces: target = FTabList->NextTab(DisplayCol(visual), false).Value(); break;
    case tmSmartTab: target = SmartTabColumn(visual); break;
    default: return;  // tmDialog: the window moves the focus instead
    }
    // In the modes that reach this point the gap is filled with blanks: from column 5 to a target
    // of 8, three are inserted. A target that is not to the right inserts nothing.
    if (target > visual)
        InsertText(QString(target - visual, QLatin1Char(' ')));
}

// Finds the next word start to the right of the given column in the nearest line above that has
// one, and falls back to the tab list when no line does.
int TSyntMemoCore::SmartTabColumn(int VisualColumn)
{
    for (int line = std::min(FCaretPos.Y, LineCount()) - 1; line >= 0; --line) {
        const QString s = Lines()->Get(line);
        const int from = LogToLinesPos(TCaretPos{VisualColumn, line}).X;
        // The scan compares pairs of neighbouring characters, so at least two are needed from this
        // column on.
        if (s.size() < from + 2)
            continue;
        // A word starts where a blank or control character is followed by something higher. In
        // "int  x" from column 2, the pair at 4 and 5 matches and column 5 is the result.
        for (int i = from; i + 1 < s.size(); ++i)
            if (s[i].unicode() <= 32 && s[i + 1].unicode() > 32)
                return LinesPosToLogX(s, i + 1);
    }
    return FTabList->NextTab(DisplayCol(VisualColumn), false).Value();
}

// Counts the characters from the caret to the start of the next run, for deleting forwards. At the
// end of the text it is 0.
int TSyntMemoCore::NextWordRun() const
{
    const QString& text = Lines()->GetTextStr();
    const int start = CaretPosToStrPos(FCaretPos).Value();
    const int length = int(text.size());
    if (start >= length)
        return 0;
    auto classOf = [this](QChar c) {
        if (IsWordChar(c))
            return TRunClass::Word;
        // Line breaks are tested ahead of blanks, so that they never fall under Blank and the
        // skipping of trailing blanks below stops at them.
        if (IsLineBreakChar(c))
            return TRunClass::LineBreak;
        if (IsSpaceChar(c))
            return TRunClass::Blank;
        return TRunClass::Other;
    };
    int p = start;
    const TRunClass first = classOf(text[p]);
    // Starting on blanks or line breaks, the run takes both and may cross several lines. Starting
    // on anything else, it takes that class and the blanks behind it: "foo  bar" gives 5 from its
    // start, while "foo" before a line break gives 3.
    if (first == TRunClass::Blank || first == TRunClass::LineBreak) {
        while (p < length && (classOf(text[p]) == TRunClass::Blank || classOf(text[p]) == TRunClass::LineBreak))
            ++p;
    } else {
        while (p < length && classOf(text[p]) == first)
            ++p;
        while (p < length && classOf(text[p]) == TRunClass::Blank)
            ++p;
    }
    return p - start;
}

int TSyntMemoCore::PrevWordRun() const
{
    const QString& text = Lines()->GetTextStr();
    const int start = std::min(CaretPosToStrPos(FCaretPos).Value(), int(text.size()));
    int p = start;
    // Blanks and punctuation left of the caret go together with the word before them, so "foo, "
    // gives 5 from its end. A line break stops this loop, which keeps the run from reaching into
    // the line above.
    while (p > 0 && !IsWordChar(text[p - 1]) && !IsLineBreakChar(text[p - 1]))
        --p;
    while (p > 0 && IsWordChar(text[p - 1]))
        --p;
    return start - p;
}
