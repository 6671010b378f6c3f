// The search highlights and the multi-selection of a document window: marking every
// occurrence of the selection, typing into all highlights at once, inserting a snippet at
// every range, and the selection aids around the caret.

#include "document/MultiSelection.h"
#include "document/DocumentHost.h"
#include "document/FlagScope.h"
#include "document/HighlightMarkers.h"
#include "document/select/SelectAround.h"
#include "editing/search/ecTextFinder.h"
#include "editor/ecStyleList.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTextAttributes.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/AppServices.h"
#include "platform/ShortCut.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

// Holds the editor's update open for a scope, so EndUpdate is reached on early returns and
// exceptions too. Locals are destroyed in reverse order: what is declared after the guard is
// undone while the update is still open.
class UpdateGuard {
public:
    explicit UpdateGuard(TSyntMemoCore* Core) : FCore(Core) { FCore->BeginUpdate(); }
    ~UpdateGuard() { FCore->EndUpdate(true); }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

private:
    TSyntMemoCore* FCore;
};

bool IsWordCharacter(QChar C) { return C.isLetterOrNumber() || C == u'_'; }

// The formatting sources that mark text apart from the lexer: formatting ranges, links,
// spelling and synchronized editing (they always take part), user ranges and search marks.
constexpr int kAddOnStyles = slUserRanges | slSearchMarks;

}  // namespace

TMultiSelection::TMultiSelection(TSyntMemoCore& Editor, Window Owner) : FEditor(Editor), FWindow(std::move(Owner)) {}

const TSyntMemoStrings& TMultiSelection::Lines() const { return *FEditor.Lines(); }

void TMultiSelection::Bind()
{
    // The hooks and the marker callbacks capture this, so the object must stay at its address for
    // as long as the editor or the scroll bar can call them.
    TSyntMemoCore* core = &FEditor;
    core->OnBeforeInsert = [this](TSyntMemoCore*, int& pos, QString& text, bool& accept) {
        EdytorBeforeInsert(pos, text, accept);
    };
    core->OnBeforeDelete = [this](TSyntMemoCore*, int& pos, int& count, bool& accept) {
        EdytorBeforeDelete(pos, count, accept);
    };
    core->OnPasteFromClipboard = [this](TSyntMemoCore*, QString& text) { PasteToEditorEvent(text); };
    core->OnIncSearchChange = [this](TSyntMemoCore*, TIncSearchState state) { EdytorIncSearchChange(state); };
    // The markers of the highlights go on the page's vertical scroll bar.
    new HighlightMarkers(
        FWindow.MarkerBar,
        [this] {
            // Offsets become line numbers at each paint, so the markers follow a change of fStart
            // without being told.
            std::vector<MarkerLines> lines;
            lines.reserve(MemSearchSel.size());
            const TSyntMemoStrings& text = Lines();
            for (const TMemSearchSelItem& r : MemSearchSel)
                lines.push_back({text.StrToCaret(r.fStart).Y, text.StrToCaret(r.fStart + r.fLength).Y});
            return lines;
        },
        [this] { return std::max(Lines().Count(), 1); });
    // A stale range would clear formatting that is no longer its own once undo has moved
    // the text under it.
    core->OnBeforeUndo = [this](TSyntMemoCore*) {
        ClearMemSearchSel();
        ClearMultiSelectSel();
    };
}

// ---- the ranges ----

void TMultiSelection::FormatRange(int Start, int Length, bool MultiSelect)
{
    // Formats through the editor's selection, which is left on the range. Callers therefore hold
    // SelectionLock and afterwards restore the selection or place the caret.
    TSyntMemoCore* core = &FEditor;
    core->SetSelection(Start, Length, true);
    TecTextAttributes* attributes = core->SelAttributes();
    // The search colour is also the sign by which TouchesHighlight and SelectionIsHighlight
    // recognise a highlight, so the three must use the same constant.
    attributes->SetBgColor(MultiSelect ? kMultiSelectColor : kSearchSelColor);
    if (MultiSelect)
        attributes->SetColor(TColor(0xFFFFFF));
    attributes->SetBold(true);
}

void TMultiSelection::ClearRanges(std::vector<TMemSearchSelItem>& List)
{
    // An empty list returns before the replace mode is switched off: clearing an empty
    // multi-selection does not unlink the search highlights.
    if (List.empty())
        return;
    FSystemAutoReplace = false;
    TSyntMemoCore* core = &FEditor;
    FlagScope lock(FWindow.SelectionLock);
    const int selStart = core->SelStart();
    const int selLength = core->SelLength();
    {
        UpdateGuard update(core);
        const int length = core->TextLength();
        for (const TMemSearchSelItem& item : List) {
            // The text may have become shorter since the range was stored. With a length of 10, a
            // range of 5 at 8 is cut to 2 characters, and one starting at 12 becomes an empty
            // range at 10.
            const int start = std::clamp(item.fStart, 0, length);
            core->SetSelection(start, std::clamp(item.fLength, 0, length - start), true);
            core->SelAttributes()->ClearSelFormat();
        }
        List.clear();
        core->SetSelection(selStart, selLength, true);
    }
    MemSearchRysowanie();
}

void TMultiSelection::ClearMemSearchSel() { ClearRanges(MemSearchSel); }

void TMultiSelection::ClearMultiSelectSel() { ClearRanges(MultiSelectSel); }

void TMultiSelection::ForgetRanges()
{
    // Unlike ClearRanges this drops the lists alone: the formatting in the text, the selection and
    // the marker bar are not touched.
    MemSearchSel.clear();
    MultiSelectSel.clear();
    FSystemAutoReplace = false;
}

void TMultiSelection::SortMemSearchSel()
{
    // ReplayInEveryRange adds up the shift from range to range and so needs ascending starts.
    std::sort(MemSearchSel.begin(), MemSearchSel.end(), [](const auto& a, const auto& b) { return a.fStart < b.fStart; });
}

void TMultiSelection::SortMultiSelectSel()
{
    // ApplyMultiSelectSel walks this order from the back, which keeps the starts still to come
    // valid.
    std::sort(MultiSelectSel.begin(), MultiSelectSel.end(), [](const auto& a, const auto& b) { return a.fStart < b.fStart; });
}

void TMultiSelection::MemSearchRysowanie()
{
    // This only schedules a paint; the ranges are read when the paint comes, so it may be called
    // before or after a list changes within the same event.
    FWindow.MarkerBar->update();
}

void TMultiSelection::AddMultiSelectSel(int Start, int Length)
{
    if (Length <= 0)
        return;
    TSyntMemoCore* core = &FEditor;
    TStyleEntries styles;
    // A start that already carries such formatting is refused, which also turns away a range added
    // twice.
    core->GetStyleList(Start, styles, kAddOnStyles, false);
    if (styles.Count() > 0)
        return;
    FlagScope lock(FWindow.SelectionLock);
    const int selStart = core->SelStart();
    const int selLength = core->SelLength();
    UpdateGuard update(core);
    FormatRange(Start, Length, true);
    MultiSelectSel.push_back({Start, Length});
    core->SetSelection(selStart, selLength, true);
}

// ---- the search highlights ----

void TMultiSelection::FindMemSearchSel()
{
    // Old highlights go first, even when the new selection turns out unfit for a search; left in
    // place, their formatting would make the style test below skip those matches. The lock is
    // taken only afterwards, because ClearRanges sets and clears the same flag.
    ClearMemSearchSel();
    TSyntMemoCore* core = &FEditor;
    const int selStart = core->SelStart();
    const int selLength = core->SelLength();
    FlagScope lock(FWindow.SelectionLock);
    UpdateGuard update(core);
    // Puts the user's selection back on each return below. Declared after the update guard, it
    // runs before the update closes.
    struct Restore {
        TSyntMemoCore* core;
        int start, length;
        ~Restore() { core->SetSelection(start, length, true); }
    } restore{core, selStart, selLength};

    const QString& text = Lines().GetTextStr();
    // Selections of 2 to 49 characters are searched; blank ones and those that span a line break
    // are turned away next.
    if (selLength < 2 || selLength > 49)
        return;
    const QString selected = text.mid(selStart, selLength);
    if (selected.trimmed().isEmpty() || selected.contains(u'\r') || selected.contains(u'\n'))
        return;
    // With a word character on either side the selection is a part of a word and is searched for
    // anywhere: "cat" taken from "concat" also finds "cats". With none, only whole words match.
    const bool before = selStart > 0 && IsWordCharacter(text[selStart - 1]);
    const bool after = selStart + selLength < text.size() && IsWordCharacter(text[selStart + selLength]);
    TTextFinder finder;
    finder.SetFindText(selected);
    finder.SetFlags(before || after ? TTextFinder::TSearchOptions() : TTextFinder::ftWholeWordOnly);
    core->SetSelection(selStart, 0, true);

    // 1-based bounds of the finder: the marked area, else the whole text.
    int from = 1;
    int to = int(text.size());
    // The area is 0-based with its end excluded, the finder counts from 1 with the end included:
    // an area from 10 to 20 becomes 11 to 20. An unset area holds -1 and fails this test.
    if (ObszarStartValue >= 0 && ObszarEndValue > ObszarStartValue) {
        from = ObszarStartValue + 1;
        to = std::min(ObszarEndValue, to);
    }
    while (from <= to) {
        int start = from;
        int end = to;
        if (!finder.Find(text, start, end, false))
            break;
        const int match = start - 1;
        // Find has replaced the bounds with the match. The search position moves on before the
        // style test, so a skipped match is not found again for ever.
        from = end;
        TStyleEntries styles;
        core->GetStyleList(match, styles, kAddOnStyles, false);
        if (styles.Count() > 0)
            continue;
        FormatRange(match, selLength, false);
        // Matches come in text order, so the list is sorted without a call to SortMemSearchSel.
        MemSearchSel.push_back({match, selLength});
    }
    // One repaint of the markers for the whole search.
    MemSearchRysowanie();
}

// ---- inserting at every range ----

void TMultiSelection::ApplyMultiSelectSel(const QString& Code)
{
    // Serves typing, pasting, deleting and snippets alike. Code replaces each range, or the
    // selection when there are no ranges; #sel# and #_# stand for the replaced text, while #|# and
    // #_# also say where the caret goes. Ranges that receive text become linked search highlights,
    // so the next keystroke is handled by the edit hooks and no longer here.
    TSyntMemoCore* core = &FEditor;
    const auto caretMark = [](const QString& Text, int& Skip, int RangeLength) {
        // Gives the marker's 1-based position, 0 for none, with #|# taking precedence over #_#.
        // Skip is what the caret formulas subtract: the length of the replaced text for #|#, which
        // puts the caret at the marker, and 0 for #_#, which puts it behind the text filled in
        // there.
        int m = int(Text.indexOf(QStringLiteral("#|#"), 0, Qt::CaseInsensitive)) + 1;
        Skip = RangeLength;
        if (m == 0) {
            m = int(Text.indexOf(QStringLiteral("#_#"), 0, Qt::CaseInsensitive)) + 1;
            Skip = 0;
        }
        return m;
    };
    const auto expand = [](QString Text, const QString& W) {
        Text.replace(QStringLiteral("#_#"), W, Qt::CaseInsensitive);
        Text.remove(QStringLiteral("#|#"), Qt::CaseInsensitive);
        return Text;
    };

    bool haveLive = false;
    TMemSearchSelItem live;
    // A plain selection made beside the ranges joins them for this edit. It is remembered because
    // the caret ends up in it.
    if (core->SelLength() > 0 && !MultiSelectSel.empty()) {
        live = {core->SelStart(), core->SelLength()};
        MultiSelectSel.push_back(live);
        haveLive = true;
    }
    if (MultiSelectSel.empty()) {
        // The question is asked only when there are no ranges. Cancel leaves the document as it
        // was, Yes moves the caret behind the next ">" or to the end of the text, and another
        // answer inserts at the caret.
        if (FWindow.CaretInTag && FWindow.CaretInTag()) {
            const int answer = App().MyMessageBox(
                QStringLiteral("Kursor znajduje się w obrębie znacznika. Czy przesunąć go na koniec znacznika?"),
                QStringLiteral("Uwaga!"), 3, QStringLiteral("Kursor w obrębie znacznika"), true, false);
            if (answer == mrCancel)
                return;
            if (answer == mrYes) {
                const QString& text = Lines().GetTextStr();
                const qsizetype close = text.indexOf(u'>', core->CaretStrPos());
                core->SetCaretStrPos(close < 0 ? int(text.size()) : int(close) + 1);
            }
        }
        const QString w = core->SelText();
        const int k = int(w.size());
        // Counted from the end of the replaced text, wherever in the selection the caret
        // stands: a selection made backwards has it at its start, and the markers would then
        // put the caret a selection's length too early.
        const int q = k > 0 ? core->SelStart() + k : core->CaretStrPos();
        QString text = Code;
        text.replace(QStringLiteral("#sel#"), w, Qt::CaseInsensitive);
        int skip = 0;
        const int m = caretMark(text, skip, k);
        const QString result = expand(text, w);
        UpdateGuard update(core);
        core->SetSelText(result);
        core->SetSelLength(0);
        // With "abc" selected at 10, k is 3 and q is 13. For "<b>#_#</b>" m is 4 and skip 0, so
        // the caret goes to 16, behind "abc"; for "<b>#|#</b>" skip is 3 and it goes to 13,
        // between the tags.
        core->SetCaretStrPos(m == 0 ? q + int(result.size()) - k : q + m - skip - 1);
        return;
    }

    int target = -1;
    SortMultiSelectSel();
    {
        FlagScope lockSelection(FWindow.SelectionLock);
        // Makes the insert and delete hooks return at once; otherwise the replacements below would
        // clear or replay the highlights while they are being built.
        FlagScope lockInsert(LockEdytorBeforeInsert2);
        UpdateGuard update(core);
        // Back to front, so a change of length does not move the ranges still to be handled.
        for (auto it = MultiSelectSel.rbegin(); it != MultiSelectSel.rend(); ++it) {
            const int s = it->fStart;
            const int l = it->fLength;
            core->SetSelection(s, l, true);
            const QString w = core->SelText();
            core->SelAttributes()->ClearSelFormat();
            QString text = Code;
            text.replace(QStringLiteral("#sel#"), w, Qt::CaseInsensitive);
            int skip = 0;
            const int m = caretMark(text, skip, l);
            const QString r = expand(text, w);
            core->ReplaceText(s, l, r);
            const int delta = int(r.size()) - l;
            // Ranges handled after the live one lie before it, so their change of length moves the
            // caret. With 3 characters at 0 and a live 3 at 10, typing "x" gives 11 first and
            // then, with a delta of -2, 9.
            if (haveLive && s == live.fStart && l == live.fLength)
                target = m == 0 ? s + int(r.size()) : s + m + l - skip - 1;
            else if (target >= 0)
                target += delta;
            for (TMemSearchSelItem& item : MemSearchSel)
                item.fStart += delta;
            // An empty replacement leaves nothing to highlight, so deleting the ranges creates no
            // links.
            if (!r.isEmpty()) {
                FormatRange(s, int(r.size()), false);
                MemSearchSel.push_back({s, int(r.size())});
            }
        }
        MultiSelectSel.clear();
        core->SetSelLength(0);
        if (target > 0)
            core->SetCaretStrPos(target);
    }
    MemSearchRysowanie();
    if (!Code.isEmpty()) {
        // The new highlights were appended from the back and must be in ascending order before
        // linked editing uses them. The selection is collapsed by now, so mnMultiReplaceClick
        // removes an area instead of setting one, and turns the replace mode on.
        SortMemSearchSel();
        mnMultiReplaceClick();
    }
}

void TMultiSelection::PasteToEditorEvent(QString& S)
{
    // The paste closes its own update: the hook leaves it alone.
    if (MultiSelectSel.empty())
        return;
    // The text has gone into the ranges; emptying S leaves the paste itself nothing more to
    // insert.
    ApplyMultiSelectSel(S);
    S.clear();
}

void TMultiSelection::mnMultiReplaceClick()
{
    TSyntMemoCore* core = &FEditor;
    // A selection becomes the area that FindMemSearchSel searches, its end excluded: 5 characters
    // at 20 give 20 and 25. Without one the area is dropped. The replace mode goes on in both
    // cases.
    if (core->SelLength() > 0) {
        ObszarStartValue = core->SelStart();
        ObszarEndValue = core->SelStart() + core->SelLength();
        core->SetSelLength(0);
        FWindow.Host.ShowStatusMessage(QStringLiteral("Określono obszar zaznaczania."));
    } else {
        RemoveArea();
    }
    FSystemAutoReplace = true;
    QApplication::beep();
    FWindow.Host.AktualizujPasekStatusu(FWindow.Sender, false);
}

void TMultiSelection::RemoveArea()
{
    // An unset end is -1, so the message appears only when there was an area. Zero could not mark
    // an unset start, being a valid offset.
    if (ObszarEndValue > 0)
        FWindow.Host.ShowStatusMessage(QStringLiteral("Usunięto obszar zaznaczania."));
    ObszarStartValue = -1;
    ObszarEndValue = -1;
}

// ---- linked editing ----

bool TMultiSelection::TouchesHighlight(int Pos)
{
    TSyntMemoCore* core = &FEditor;
    TStyleEntries styles;
    // The character before Pos is asked first, so a caret just behind a highlight still touches
    // it. The one at Pos is asked when the first has no such formatting or Pos is 0.
    if (Pos > 0)
        core->GetStyleList(Pos - 1, styles, kAddOnStyles, false);
    if (styles.Count() == 0)
        core->GetStyleList(Pos, styles, kAddOnStyles, false);
    for (int i = 0; i < styles.Count(); ++i)
        if (const TSyntaxFormat* style = styles.Items(i)->Style(); style && style->BgColor() == kSearchSelColor)
            return true;
    return false;
}

int TMultiSelection::LinkedRangeAt(int Pos, int Count, bool Insert) const
{
    // Returns the first range that takes the edit, or -1. For a range of 3 at 10, one character
    // inserted at 13 extends it, while a longer text at 13 does not belong to it. A deletion with
    // 46 as the last key need only start inside the range, since EdytorBeforeDelete cuts its
    // count; another deletion must fit whole.
    for (size_t i = 0; i < MemSearchSel.size(); ++i) {
        const int start = MemSearchSel[i].fStart;
        const int end = start + MemSearchSel[i].fLength;
        bool fits = false;
        if (Insert)
            fits = start <= Pos && (Pos < end || (Count == 1 && Pos == end));
        else if (FWindow.LastKeyDown == 46)
            fits = start <= Pos && Pos < end;
        else
            fits = start <= Pos && Pos <= end && Pos + Count <= end;
        if (fits)
            return int(i);
    }
    return -1;
}

void TMultiSelection::EdytorBeforeInsert(int& Pos, QString& S, bool& Accept)
{
    // Tested before the mode, because the edits of ApplyMultiSelectSel must not clear highlights
    // even while the mode is off.
    if (LockEdytorBeforeInsert2)
        return;
    // Outside the replace mode the highlights are not kept in step with the text, so an edit drops
    // them.
    if (!FSystemAutoReplace) {
        ClearMemSearchSel();
        return;
    }
    // The replay's own replacements come back through this hook and pass here as ordinary edits.
    if (LockEdytorBeforeInsert || MemSearchSel.empty() || !Accept)
        return;
    const int index = TouchesHighlight(Pos) ? LinkedRangeAt(Pos, int(S.size()), true) : -1;
    TSyntMemoCore* core = &FEditor;
    // A range the editor would refuse to change (read-only text) cannot follow the others:
    // the edit is then the user's alone, and the ranges are no longer linked.
    const bool writable = std::all_of(MemSearchSel.begin(), MemSearchSel.end(), [&](const TMemSearchSelItem& r) {
        return core->CanDeleteText(r.fStart, r.fLength) && core->CanInsertText(r.fStart);
    });
    if (index < 0 || !writable) {
        ClearMemSearchSel();
        return;
    }
    const TMemSearchSelItem edited = MemSearchSel[size_t(index)];
    // The edit is worked out once on the text of the range it falls in, and the result is written
    // to every range. Typing "s" at 13 behind "cat" at 10 gives "cats", a change of 1 and a caret
    // offset of 4.
    QString content = Lines().GetTextStr().mid(edited.fStart, edited.fLength);
    content.insert(Pos - edited.fStart, S);
    const int added = int(S.size());
    ReplayInEveryRange(size_t(index), content, added, Pos - edited.fStart + added);
    // The replay has already put the text in; accepting would insert it a second time.
    Accept = false;
}

void TMultiSelection::EdytorBeforeDelete(int& Pos, int& Count, bool& Accept)
{
    if (LockEdytorBeforeInsert2)
        return;
    if (!FSystemAutoReplace) {
        ClearMemSearchSel();
        return;
    }
    if (LockEdytorBeforeInsert || MemSearchSel.empty() || !Accept)
        return;
    const int index = TouchesHighlight(Pos) ? LinkedRangeAt(Pos, Count, false) : -1;
    TSyntMemoCore* core = &FEditor;
    const bool writable = std::all_of(MemSearchSel.begin(), MemSearchSel.end(), [&](const TMemSearchSelItem& r) {
        return core->CanDeleteText(r.fStart, r.fLength);
    });
    if (index < 0 || !writable) {
        ClearMemSearchSel();
        return;
    }
    const TMemSearchSelItem edited = MemSearchSel[size_t(index)];
    // Cut at the range's end, so the linked edit stays inside it: for a range of 3 at 10, deleting
    // 2 characters at 12 removes 1.
    const int removed = std::min(Count, edited.fStart + edited.fLength - Pos);
    QString content = Lines().GetTextStr().mid(edited.fStart, edited.fLength);
    content.remove(Pos - edited.fStart, removed);
    // The change is negative here, and the caret offset is the place of the deletion itself.
    ReplayInEveryRange(size_t(index), content, -removed, Pos - edited.fStart);
    Accept = false;
}

void TMultiSelection::ReplayInEveryRange(size_t Index, const QString& Content, int Delta, int Offset)
{
    TSyntMemoCore* core = &FEditor;
    // Lets the replacements below through the edit hooks; without it each of them would start a
    // replay of its own.
    FlagScope lockReplay(LockEdytorBeforeInsert);
    FlagScope lockSelection(FWindow.SelectionLock);
    UpdateGuard update(core);
    int shift = 0;
    int caret = 0;
    for (size_t i = 0; i < MemSearchSel.size(); ++i) {
        TMemSearchSelItem& r = MemSearchSel[i];
        // Moves the start by what the earlier ranges have gained or lost. With ranges of 3 at 0
        // and 10 and a change of 1, the second starts at 11 with length 4, and an edit at offset 4
        // in it puts the caret at 15.
        r.fStart += shift;
        core->ReplaceText(r.fStart, r.fLength, Content);
        r.fLength += Delta;
        if (r.fLength > 0)
            FormatRange(r.fStart, r.fLength, false);
        if (i == Index)
            caret = r.fStart + Offset;
        shift += Delta;
    }
    // Emptied ranges hold no text to link; clearing them also ends the replace mode.
    if (Content.isEmpty())
        ClearMemSearchSel();
    core->SetSelLength(0);
    core->SetCaretStrPos(caret);
    core->SupressCaretChange();
}

// ---- the editor's incremental search ----

void TMultiSelection::EdytorIncSearchChange(int State)
{
    TSyntMemoCore* core = &FEditor;
    if (State == isStart) {
        // The typed search goes the way and with the case the find dialog was last set to.
        bool backward = false;
        bool caseSensitive = false;
        // One flag says "ignore case" and the other "case sensitive", so equal values mean that
        // they disagree. After the restart both settings match the dialog's, and a start reported
        // again does not restart the search once more.
        if (FWindow.Host.FindDialogOptions(backward, caseSensitive) &&
            (core->IncSearchBack() != backward || core->IncSearchIgnoreCase() == caseSensitive)) {
            // The editor ends a running search when either changes: it starts again from
            // the same place, now searching the dialog's way.
            const int from = core->IncSearchPos();
            core->SetIncSearchBack(backward);
            core->SetIncSearchIgnoreCase(!caseSensitive);
            core->IncSearchStart(from);
            return;
        }
    }
    if (State == isStop)
        FWindow.Host.ShowStatusMessage(QString());
    else
        FWindow.Host.ShowStatusMessage(QStringLiteral("Szukanie: ") + core->IncSearchStr());
    // Finding the next occurrence goes on with what was typed; a search just started (or
    // left without typing) keeps the dialog's own text.
    if (!core->IncSearchStr().isEmpty())
        FWindow.Host.SetFindDialogText(core->IncSearchStr());
}

// ---- selecting around the caret ----

void TMultiSelection::Select(int N)
{
    TSyntMemoCore* core = &FEditor;
    if (N == 0) {
        core->SelectLine(core->CaretPos().Y);
        return;
    }
    if (N == 1) {
        core->SelectWord();
        return;
    }
    // Keeps the cast to SelectAroundKind within 2 to 5; other numbers do nothing. When
    // SelectAround finds no range the selection stays as it is.
    if (N < 2 || N > 5)
        return;
    const auto range = SelectAround(Lines().GetTextStr(), core->CaretStrPos(), SelectAroundKind(N));
    if (range)
        core->SetSelection(range->start, range->length, false);
}

bool TMultiSelection::SelectionIsHighlight() const
{
    return FEditor.SelAttributes()->BgColor() == kSearchSelColor;
}

// ---- the keys ----

bool TMultiSelection::KeyPress(QChar& Key)
{
    // A typed character goes into every range of the multi-selection.
    if (MultiSelectSel.empty() || Key < QChar(u' '))
        return false;
    ApplyMultiSelectSel(QString(Key));
    // The character is in the ranges already; clearing the key keeps the editor from typing it
    // again. Control characters did not get this far.
    Key = QChar();
    return true;
}

bool TMultiSelection::KeyDown(quint16& Key)
{
    if (MultiSelectSel.empty() || (Key != VirtualKey::Delete && Key != VirtualKey::Back))
        return false;
    // Both keys remove the ranges whole, since empty code replaces each of them with nothing.
    ApplyMultiSelectSel(QString());
    Key = 0;
    return true;
}

void TMultiSelection::HighlightKeyDown(quint16& Key, Qt::KeyboardModifiers Shift, bool Pending)
{
    constexpr quint16 kCtrlKey = 0x11;
    constexpr quint16 kAltKey = 0x12;
    // Alt alone toggles the highlights; Ctrl with Alt held is how the mouse asks for them.
    const bool altAlone = Shift == Qt::AltModifier && (Key == kAltKey || Key == kCtrlKey);
    // Clearing with Alt sets Key to 0, so the search below is skipped and the next press marks
    // again: that is the toggle. Ctrl pressed with Alt held keeps its key here, so the old
    // highlights go and a new search follows at once. Escape clears and stays available to others.
    if ((altAlone || Key == VirtualKey::Escape) && !Pending && !MemSearchSel.empty()) {
        ClearMemSearchSel();
        if (Key == kAltKey)
            Key = 0;
    }
    if (Shift == Qt::AltModifier && (Key == kAltKey || Key == kCtrlKey) && MultiSelectSel.empty() && !Pending) {
        FindMemSearchSel();
        // The press is the highlights' own: a style's menu-bar navigation must not take it.
        Key = 0;
    }
}
