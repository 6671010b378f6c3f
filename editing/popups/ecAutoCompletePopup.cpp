/*
 * Completes the word at the caret from a popup list. Execute opens the list at once; TextChanged
 * instead arms a timer when the typed text ends in the start expression or start string, and
 * TimerExpired opens the list if the caret is still in the word. Both paths first set FStart, the
 * start of the word, which the filter and AcceptItem then measure from. ApplyFilter narrows the
 * list through the render's index map without touching the items, and AcceptItem puts the chosen
 * entry in place of the word.
 */
#include "editing/popups/ecAutoCompletePopup.h"

#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"
#include "engine/ecZRegExpr.h"

#include <QKeyEvent>

TCustomAutoCompletePopup::TCustomAutoCompletePopup(QObject* Owner) : TFormattedSyntMemoPopupList(Owner)
{
    FCommandID = 700;
    FTimer.setSingleShot(false);
    FTimer.setInterval(DefaultDelay);
    connect(&FTimer, &QTimer::timeout, this, &TCustomAutoCompletePopup::TimerExpired);
    // FOptions already holds these values; the call is needed to pass the formatting flags on to
    // the render.
    SetOptions(DefaultOptions);
}

TCustomAutoCompletePopup::~TCustomAutoCompletePopup()
{
    FTimer.stop();
}

QString TCustomAutoCompletePopup::StartExpr() const
{
    return FStartExpr ? FStartExpr->Expression() : QString();
}

void TCustomAutoCompletePopup::SetStartExpr(const QString& Value)
{
    // An empty expression is removed altogether, because TextChanged looks at the start string
    // only when there is no expression.
    if (Value.isEmpty()) {
        FStartExpr.reset();
        return;
    }
    if (!FStartExpr)
        FStartExpr = std::make_unique<TecRegExpr>();
    FStartExpr->SetExpression(Value);
}

void TCustomAutoCompletePopup::SetOptions(TAutoCompleteOptions Value)
{
    FOptions = Value;
    // Formatting goes first: switching columns on parses the items at once, and that does nothing
    // while the render is unformatted.
    ComplRender()->SetFormatted(Value.testFlag(aoFormatted));
    ComplRender()->SetWithColumns(Value.testFlag(aoWithColumns));
}

void TCustomAutoCompletePopup::SetFilterType(TAutoCompleteFilter Value)
{
    if (FFilterType == Value)
        return;
    FFilterType = Value;
    UpdatePopup();
}

bool TCustomAutoCompletePopup::CheckChar(char16_t C)
{
    bool isWord = IsWordChar(C);
    // The handler has the last word. The word start, the filter and the replaced length all use
    // this test, so they agree on where a word ends.
    if (OnCheckChar)
        OnCheckChar(this, C, isWord);
    return isWord;
}

TCaretPos TCustomAutoCompletePopup::DefineStartPos(TCaretPos cPos)
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo || memo->Core()->TextLength() == 0)
        return TCaretPos{0, 0};
    TSyntMemoCore* core = memo->Core();
    TCaretPos start = cPos;
    if (start.Y >= 0 && start.Y < core->LineCount()) {
        const QString line = core->Lines()->Strings(start.Y);
        // A caret in the virtual space right of the line has no word before it.
        if (start.X <= line.size())
            while (start.X > 0 && CheckChar(line.at(start.X - 1).unicode()))
                --start.X;
    }
    if (OnDefineStartPos)
        OnDefineStartPos(this, start);
    return start;
}

bool TCustomAutoCompletePopup::Execute()
{
    FTimer.stop();
    TCustomSyntaxMemo* memo = SyntMemo();
    // A column block is no word to complete: the editor handles the command itself.
    if (!memo || memo->Core()->SelectMode() == msColumn)
        return false;
    TSyntMemoCore* core = memo->Core();
    FStart = DefineStartPos(core->CaretPos());
    // A selection that begins left of the word covers more than the word, so no list opens. One
    // that begins inside the word does not prevent it.
    if (core->HaveSelection() && core->SelStart() < core->CaretPosToStrPos(FStart).Value())
        return false;
    return OpenList();
}

void TCustomAutoCompletePopup::GetAutoCompleteList()
{
    if (!OnGetAutoCompleteList)
        return;
    QStringList items = Items();
    QStringList display = DisplayItems();
    OnGetAutoCompleteList(this, FStart, items, display);
    SetItems(items);
    SetDisplayItems(display);
}

bool TCustomAutoCompletePopup::OpenList()
{
    GetAutoCompleteList();
    ShowPopup(FStart);
    // ShowPopup may end without a visible list, so the result is read back rather than assumed.
    return Visible();
}

QString TCustomAutoCompletePopup::GetFilterString(bool& Accept)
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo) {
        Accept = false;
        return QString();
    }
    TSyntMemoCore* core = memo->Core();
    const TCaretPos caret = core->CaretPos();
    Accept = caret.Y == FStart.Y && caret.X >= FStart.X;
    QString filter;
    if (!Accept || core->TextLength() == 0)
        return filter;
    const QString line = FStart.Y < core->LineCount() ? core->Lines()->Strings(FStart.Y) : QString();
    const int distance = caret.X - FStart.X;
    if (FStart.X < line.size())
        filter = line.mid(FStart.X, distance);
    // With FStart.X 4 and the caret at 7, "foo.bar" gives "bar", 3 characters for a distance of 3.
    // On the shorter line "foo.b" only 1 is found: the caret is in the virtual space and the
    // filter is refused.
    Accept = filter.size() == distance;
    for (qsizetype i = 0; Accept && i < filter.size(); ++i)
        Accept = CheckChar(filter.at(i).unicode());
    if (OnGetFilterString)
        OnGetFilterString(this, filter, Accept);
    return filter;
}

bool TCustomAutoCompletePopup::FilterItem(int Index, const QString& Filter)
{
    QString item = Items().value(Index);
    QString filter = Filter;
    if (!FOptions.testFlag(aoCaseSensitive)) {
        item = UpperCaseCopy(item);
        filter = UpperCaseCopy(filter);
    }
    bool accept = true;
    if (!filter.isEmpty()) {
        switch (FFilterType) {
        case afCmpStart:
            accept = item.startsWith(filter);
            break;
        case afCmpSubStr:
            accept = item.contains(filter);
            break;
        case afCharSeq: {
            // The filter's characters must occur in order, with gaps allowed, and each character
            // of the item serves once. "gtx" fits "GetText" at 0, 2 and 5; "gtg" fails, as no G
            // follows the T.
            qsizetype from = 0;
            for (const QChar c : filter) {
                const qsizetype at = item.indexOf(c, from);
                if (at < 0) {
                    accept = false;
                    break;
                }
                from = at + 1;
            }
            break;
        }
        case afNone:
            break;
        }
    }
    // Unless aoCaseSensitive is set, the handler sees the item and the filter in upper case, while
    // the display text stays as it is. It is asked even when the filter is empty.
    if (OnFilter)
        OnFilter(this, item, DisplayItems().value(Index), filter, accept);
    return accept;
}

bool TCustomAutoCompletePopup::ApplyFilter()
{
    // Dropped first, so a refused filter leaves no map behind and all items count as visible
    // again.
    ComplRender()->ReleaseIndex();
    bool accept = false;
    const QString filter = GetFilterString(accept);
    if (!accept)
        return false;
    // An empty map, not a missing one: if nothing matched and there were no map, every item would
    // show.
    ComplRender()->ClearIndex();
    for (int i = 0; i < Items().size(); ++i)
        if (FilterItem(i, filter))
            ComplRender()->AddIndex(i);
    const int visible = ComplRender()->VisibleCount();
    if (visible == 0 && !FOptions.testFlag(aoShowEmpty))
        return false;
    // The list has nothing to add once its single entry is what was typed. Case is ignored here
    // even with aoCaseSensitive.
    if (FOptions.testFlag(aoExactClose) && visible == 1 &&
        Items().value(ComplRender()->MapIndex(0)).compare(filter, Qt::CaseInsensitive) == 0)
        return false;
    // Column widths depend on the visible items, so they are worked out again for the new map.
    if (FOptions.testFlag(aoWithColumns))
        ComplRender()->ParseItems();
    return true;
}

void TCustomAutoCompletePopup::AcceptItem()
{
    TFormattedSyntMemoPopupList::AcceptItem();
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return;
    TSyntMemoCore* core = memo->Core();
    core->SetSelectMode(msNormal);
    QString item = GetListItem(ListBox()->ItemIndex());
    const int start = core->CaretPosToStrPos(FStart).Value();
    int length = 0;
    if (core->TextLength() > 0 && FStart.Y < core->LineCount()) {
        // The typed part and the rest of the word right of the caret both go.
        const QString line = core->Lines()->Strings(FStart.Y);
        // Up to the caret every character goes, and after it only word characters. In "foo.barbaz
        // qux" with FStart.X 4 and the caret at 7, x runs from 4 to 9 and length is 6. With the
        // caret on another line, only word characters count.
        const int caretX = core->CaretPos().Y == FStart.Y ? core->CaretPos().X : 0;
        for (int x = FStart.X; x < line.size() && (x < caretX || CheckChar(line.at(x).unicode())); ++x)
            ++length;
        core->SetSelection(start, length, false);
    }
    if (OnBeforeComplete)
        OnBeforeComplete(this, item);
    ReplaceWord(start, length, item);
    if (OnAfterComplete)
        OnAfterComplete(this, item);
}

void TCustomAutoCompletePopup::ReplaceWord(int, int, const QString& Text)
{
    // The word is selected: the entry replaces it whatever the editor does with typing
    // over a selection.
    TSyntMemoCore* core = SyntMemo()->Core();
    // Relies on AcceptItem having selected the word and checked the memo. At an empty word there
    // is no selection and the text is just inserted.
    if (core->HaveSelection())
        core->ClearSelection();
    core->InsertText(Text);
}

bool TCustomAutoCompletePopup::StartExprMatches(int EndPos)
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return false;
    const QString& text = memo->Core()->Lines()->GetTextStr();
    int pos = EndPos + 1;
    const bool matched = FStartExpr->Match(text, pos, true);
    // A pattern that ran out of its budget proved nothing: it does not arm the timer.
    return matched && !FStartExpr->BudgetExceeded();
}

void TCustomAutoCompletePopup::TextChanged(TSyntMemoStrings*, int Pos, int Count, int)
{
    if (FTimer.isActive() && FOptions.testFlag(aoResetOnInput))
        FTimer.stop();
    // Kept for changes that arm nothing too, as CaretPosChanged compares the caret with it to tell
    // typing from moving away.
    FInputPos = Pos + Count;
    if (!FEnabled || Count <= 0 || Pos < 0)
        return;
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return;
    const int end = Pos + Count;
    bool arm = false;
    if (FStartExpr) {
        arm = StartExprMatches(end);
    } else if (!FStartString.isEmpty()) {
        // Only typing the start string's end arms: a longer paste that happens to end with
        // it does not.
        const int n = int(FStartString.size());
        // Typing "." at Pos 3 gives end 4 and n 1, so the 1-based SubString reads character 4. The
        // test end >= n keeps that start from falling below 1.
        if (end >= n && Count <= n)
            arm = memo->Core()->Lines()->SubString(end - n + 1, n) == FStartString;
    }
    if (!arm)
        return;
    // Taken from the end of the input, not from the caret. Starting a timer that already runs
    // begins the delay anew.
    FStart = DefineStartPos(memo->Core()->StrPosToCaretPos(TextPos(end)));
    FTimer.start();
}

void TCustomAutoCompletePopup::TimerExpired()
{
    FTimer.stop();
    bool accept = false;
    if (!Visible()) {
        // Called for Accept alone: more word characters typed during the delay still let the list
        // open, a space does not.
        GetFilterString(accept);
        if (accept)
            OpenList();
    }
}

bool TCustomAutoCompletePopup::CaretPosChanged()
{
    if (Visible() && !Closing()) {
        UpdatePopup();
    } else if (FTimer.isActive()) {
        TCustomSyntaxMemo* memo = SyntMemo();
        if (!memo || memo->Core()->CaretStrPos() != FInputPos)
            FTimer.stop();
    }
    return false;
}

bool TCustomAutoCompletePopup::ParentKeyDown(QKeyEvent* Event)
{
    const QString text = Event->text();
    if (OnKeyPress && text.size() == 1 && text.at(0).isPrint()) {
        QChar key = text.at(0);
        OnKeyPress(this, key);
        // A handler swallows the key by setting it to null; otherwise the event itself goes on to
        // the base class.
        if (key.isNull())
            return true;
    }
    return TFormattedSyntMemoPopupList::ParentKeyDown(Event);
}
