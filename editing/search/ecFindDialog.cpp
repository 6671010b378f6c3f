// The search components over an editor: scope, direction, selecting or marking what is
// found, continuing from the start, and the editor's find commands.

#include "editing/search/ecFindDialog.h"

#include "editing/search/ecFindTextDlg.h"
#include "editing/search/ecSearchBox.h"
#include "editing/search/ecSearchGuards.h"

#include "editor/EditorHost.h"
#include "editor/ecEditorServices.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_clients.h"
#include "platform/AppServices.h"
#include "platform/CodePages.h"

#include <QCheckBox>
#include <QDialog>
#include <algorithm>

using namespace ecSyntMemoTypes;

// What the editor's client list holds for a dialog: the editor's find and replace
// commands reach the dialog's operations through it.
class TFindDialogClient : public QObject, public IecFindDialog, public IecCommandHook {
public:
    // The client is a QObject child of its dialog, so the dialog deletes it and FDialog stays
    // valid for the client's whole life.
    explicit TFindDialogClient(TSyntFindDialog* Dialog) : QObject(Dialog), FDialog(Dialog) {}

    // The one hook with work to do: BeforeEditorCommand may set Handled to swallow the command.
    void BeforeExecute(int Command, void*, bool& Handled) override { FDialog->BeforeEditorCommand(Command, Handled); }
    void AfterExecute(int, void*, bool&) override {}
    void QueryEnabled(int, void*, bool&) override {}

    bool IsReplaceDialog() const override { return FDialog->IsReplaceDialog(); }
    QString FindText() const override { return FDialog->FindText(); }
    void SetFindText(const QString& Value) override { FDialog->SetFindText(Value); }
    // Calls the overload without arguments, which opens the window first; Execute(bool) would
    // search straight away.
    void Execute() override { FDialog->Execute(); }
    void FindNext() override { FDialog->FindNext(); }
    void FindPrev() override { FDialog->FindPrev(); }
    void FindAll() override { FDialog->FindAll(); }
    void FindFirst() override { FDialog->FindFirst(); }
    void FindLast() override { FDialog->FindLast(); }
    void SearchAgain() override { FDialog->SearchAgain(); }

private:
    TSyntFindDialog* FDialog;
};

// ---- TBaseFindDialog ---------------------------------------------------------------------

TBaseFindDialog::TBaseFindDialog(QObject* Parent)
    : TTextFinder(Parent), FNoSearchMsg(QStringLiteral("Szukana fraza '%s' nie została znaleziona."))
{
}

TBaseFindDialog::~TBaseFindDialog() = default;

QString TBaseFindDialog::NotFoundText() const
{
    return FormatWithText(FNoSearchMsg, FFindText);
}

// An OnShowDialog handler replaces the built-in window completely, and the form's options are then
// neither filled nor read. Since result starts as mrCancel, a handler that leaves it alone counts
// as a cancel.
int TBaseFindDialog::ShowDialog()
{
    int result = mrCancel;
    if (OnShowDialog) {
        OnShowDialog(this, result);
        return result;
    }
    std::unique_ptr<QDialog> form = CreateDialogForm();
    if (!form)
        return result;
    OptionsToForm(form.get());
    result = form->exec();
    // Closing the window or pressing Escape gives Rejected; turning it into mrCancel lets callers
    // test a single value.
    if (result == QDialog::Rejected)
        result = mrCancel;
    if (result != mrCancel)
        FormToOptions(form.get());
    return result;
}

// Stands in where no editor is attached to the class: it finds nothing. TSyntFindDialog supplies
// the search itself.
bool TBaseFindDialog::RunSearch(bool All, bool Backward, bool FromCaret)
{
    Q_UNUSED(All);
    Q_UNUSED(Backward);
    Q_UNUSED(FromCaret);
    return false;
}

// Fills only a TFindTextDlg; a form of another class is left untouched. In each radio group index
// 1 means the flag is set, and FormToOptions reads the groups back by the same convention.
void TBaseFindDialog::OptionsToForm(QDialog* Form)
{
    auto* form = qobject_cast<TFindTextDlg*>(Form);
    if (!form)
        return;
    SetSearchBoxItems(form->ComboBox1, FHistory);
    SetSearchBoxText(form->ComboBox1, FFindText);
    form->CheckBox1->setChecked(FFlags.testFlag(ftCaseSensitive));
    form->CheckBox2->setChecked(FFlags.testFlag(ftWholeWordOnly));
    form->CheckBox3->setChecked(FFlags.testFlag(ftRegularExpr));
    form->RadioGroup1->SetItemIndex(FFlags.testFlag(ftBackward) ? 1 : 0);
    form->RadioGroup2->SetItemIndex(FFlags.testFlag(ftSelectedText) ? 1 : 0);
    form->RadioGroup3->SetItemIndex(FFlags.testFlag(ftEntireScope) ? 1 : 0);
}

void TBaseFindDialog::FormToOptions(QDialog* Form)
{
    auto* form = qobject_cast<TFindTextDlg*>(Form);
    if (!form)
        return;
    // Not through SetFindText: what the user confirmed is no caller's preset.
    FFindText = SearchBoxText(form->ComboBox1);
    AddHistory(FFindText);
    // Starts from an empty set, so a flag without a control here, such as ftPromtOnReplace, ends
    // up off. A form that offers more flags has to set them after this has run.
    TSearchOptions flags;
    flags.setFlag(ftCaseSensitive, form->CheckBox1->isChecked());
    flags.setFlag(ftWholeWordOnly, form->CheckBox2->isChecked());
    flags.setFlag(ftRegularExpr, form->CheckBox3->isChecked());
    flags.setFlag(ftBackward, form->RadioGroup1->ItemIndex() == 1);
    flags.setFlag(ftSelectedText, form->RadioGroup2->ItemIndex() == 1);
    flags.setFlag(ftEntireScope, form->RadioGroup3->ItemIndex() == 1);
    FFlags = flags;
}

std::unique_ptr<QDialog> TBaseFindDialog::CreateDialogForm()
{
    return std::make_unique<TFindTextDlg>();
}

// Tells the handler about a match before it is selected or marked. Bounds are 1-based and EndPos
// is one past the last character; without a handler the answer is true.
bool TBaseFindDialog::DoFind(int StartPos, int EndPos)
{
    bool accept = true;
    if (OnFind)
        OnFind(this, StartPos, EndPos, accept);
    return accept;
}

// A handler takes the place of the message, and an empty FNoSearchMsg makes a failed search
// silent.
void TBaseFindDialog::DoNotFound()
{
    if (OnNotFound) {
        OnNotFound(this);
        return;
    }
    if (FNoSearchMsg.isEmpty())
        return;
    RepaintTarget();
    // The search text is the user's: shown as it is, never read as mark-up.
    App().MyMessageBox(NotFoundText(), QStringLiteral("Uwaga!"), MB_OK | MB_ICONINFORMATION, QString(), false);
    // The modal box has taken the keyboard focus, so the editor gets it back afterwards.
    FocusTarget();
}

// Shows nothing when there is no failure message, so Execute(bool) can call it after a plain miss
// too.
void TBaseFindDialog::ReportFindFailure()
{
    const QString message = LastFailureMessage();
    if (!message.isEmpty())
        App().ShowMessageError(message);
}

// ---- TSyntFindDialog ---------------------------------------------------------------------

TSyntFindDialog::TSyntFindDialog(QObject* Parent) : TBaseFindDialog(Parent), FClient(new TFindDialogClient(this)) {}

TSyntFindDialog::~TSyntFindDialog()
{
    // The client must leave the editor's list here, because the QObject base destroys it as a
    // child straight after and the editor would keep a dangling pointer.
    if (TSyntMemoCore* memo = Control())
        memo->RemoveClient(FClient);
}

// The cast is unchecked: it relies on FTarget holding nothing but a TSyntMemoCore, which is what
// SetControl stores.
TSyntMemoCore* TSyntFindDialog::Control() const
{
    return static_cast<TSyntMemoCore*>(FTarget.data());
}

void TSyntFindDialog::SetControl(TSyntMemoCore* Value)
{
    TSyntMemoCore* old = Control();
    // Setting the same editor again must not add the client a second time. A null Value simply
    // detaches.
    if (old == Value)
        return;
    if (old)
        old->RemoveClient(FClient);
    FTarget = Value;
    if (Value)
        Value->AddClient(FClient);
}

void TSyntFindDialog::SetFindText(const QString& Value)
{
    TBaseFindDialog::SetFindText(Value);
    // Keeps OptionsToForm from replacing the caller's text with the word or selection in the
    // editor.
    FTextPreset = true;
}

// Dereferences Control() without a test, as EditorCodePage does; SearchInRange checks the editor
// before calling either.
const QString& TSyntFindDialog::EditorText() const
{
    return Control()->Lines()->GetTextStr();
}

int TSyntFindDialog::EditorCodePage() const
{
    return CharsetToCodePage(Control()->Charset());
}

void TSyntFindDialog::RepaintTarget()
{
    if (TSyntMemoCore* memo = Control())
        memo->Invalidate();
}

void TSyntFindDialog::FocusTarget()
{
    TSyntMemoCore* memo = Control();
    if (memo && memo->Host() && !memo->Host()->Focused())
        memo->Host()->SetFocus();
}

// Searches the whole text or the part on one side of the caret, ignoring the selection and scope
// flags that Execute(bool) honours. A miss from the caret may be retried over the whole text. True
// means something was found.
bool TSyntFindDialog::RunSearch(bool All, bool Backward, bool FromCaret)
{
    TSyntMemoCore* memo = Control();
    if (!memo)
        return false;
    const int length = memo->TextLength();
    int start = 1;
    int end = length;
    bool prompt = FFlags.testFlag(ftPromtOnReplace);
    bool toAll = All;
    // The caret is a 0-based offset while the bounds are 1-based and inclusive. With the caret at
    // 10, a backward search covers 1 to 10 and a forward one starts at 11.
    if (FromCaret) {
        const int caret = memo->CaretStrPos();
        if (Backward)
            end = caret;
        else
            start = caret + 1;
    }
    // State left by an earlier run would mislead this one: FDoCancel and FLastFailure suppress the
    // retry, and FRunCount decides which match counts as the first.
    FDoCancel = false;
    FLastFailure = TFindFailure::None;
    FRunCount = 0;
    StartRun();
    bool found = SearchInRange(start, end, Backward, toAll, prompt);
    // The question is asked only when its answer can lead somewhere: a search of the
    // whole text has nothing left to continue with.
    if (!found && !FDoCancel && LastFailure() == TFindFailure::None && !All && FromCaret && DoNeedCycleSearch())
        found = SearchInRange(1, length, Backward, toAll, prompt);
    // A cancelled run ends silently. A failure shows its own message, because "not found" would be
    // untrue for a search that could not be carried out.
    if (!found && !FDoCancel) {
        if (LastFailure() != TFindFailure::None)
            ReportFindFailure();
        else
            DoNotFound();
    }
    return found;
}

bool TSyntFindDialog::SearchInRange(int StartPos, int EndPos, bool Backward, bool& ToAll, bool& Prompt)
{
    Q_UNUSED(Prompt);
    // Reset before the early return, since Execute(bool) adds this count to its total after every
    // range.
    FSearchCount = 0;
    TSyntMemoCore* memo = Control();
    if (FFindText.isEmpty() || !memo)
        return false;
    const QString& text = EditorText();
    const int codePage = EditorCodePage();
    int count = 0;
    int start = StartPos;
    int end = EndPos;
    // An empty range never reaches Find, which would widen it to the whole text.
    while (start <= end) {
        // Find takes s and e as an inclusive range and returns the match in them, with e one past
        // its end. For "ab" at positions 5 and 6 it gives s = 5 and e = 7, so e - s is the length.
        int s = start;
        int e = end;
        if (!Find(text, s, e, Backward, codePage))
            break;
        DoFind(s, e);
        // The first match of the whole run, not of each line of a column block: selecting
        // it replaces the marks, which would drop those of the lines searched before.
        if (FRunCount == 0 && !(ToAll && FNoJumpToFirst))
            SelectFound(s, e - s, Backward);
        else
            memo->SetSearchMark(s - 1, e - s, true);
        ++count;
        ++FRunCount;
        if (!ToAll)
            break;
        // The next range leaves out the match just handled: after s = 5, e = 7 a backward run ends
        // at 4 and a forward one starts at 7. An empty match (e == s) moves start on by one more,
        // otherwise the same spot would be found forever.
        if (Backward)
            end = s - 1;
        else
            start = e + (e == s ? 1 : 0);
    }
    // At most one match of a run goes through SelectFound, so a count above one means that search
    // marks were set; a single repaint serves them all.
    if (count > 1)
        memo->Invalidate();
    FSearchCount = count;
    return count > 0;
}

// Turns the 1-based StartPos into 0-based offsets. For StartPos 5 and Length 2 a forward search
// moves the caret to 4 and then 6, a backward one to 6 and then 4. RunSearch continues from that
// caret, at 7 going forward or up to 4 going backward, so the same match is not found again.
void TSyntFindDialog::SelectFound(int StartPos, int Length, bool Backward)
{
    TSyntMemoCore* memo = Control();
    PersistentBlocksGuard keep(memo, FKeepSelection);
    const int first = StartPos - 1;
    const int after = first + Length;
    // The far end first, then the near one: the caret rests where the search goes on
    // and the whole match is scrolled into view.
    const int far = Backward ? after : first;
    const int near = Backward ? first : after;
    memo->SetCaretPos(memo->StrPosToCaretPos(TextPos(far)));
    memo->SetCaretPos(memo->StrPosToCaretPos(TextPos(near)));
    if (FCenterFinding)
        memo->ScrollCaret(memo->CaretPos(), saCenter, saCenter);
    if (FSelectResult) {
        // The selected range is remembered so that BeforeEditorCommand can tell whether it is
        // still the current selection.
        memo->SetSelection(first, Length, true);
        FFoundStart = first;
        FFoundLength = Length;
    } else {
        memo->SetSearchMark(first, Length, false);
    }
    if (FFocusOnFound)
        FocusTarget();
}

void TSyntFindDialog::BeforeEditorCommand(int Command, bool& Handled)
{
    // Escape is what the user presses to leave the find window, also when the window has
    // already closed: the match the search just selected stays for typing over it.
    constexpr int kResetSelection = 379;
    const TSyntMemoCore* memo = Control();
    // The selection must still be exactly the one SelectFound made; a moved or resized selection
    // is the user's own and Escape may drop it.
    const bool pending = FFoundLength > 0 && memo && memo->SelStart() == FFoundStart &&
                         memo->SelLength() == FFoundLength;
    // Cleared on every call, and only after pending has read it, so the protection lasts for one
    // command. The first Escape after a find is swallowed and a second one goes through.
    FFoundLength = 0;
    if (pending && Command == kResetSelection)
        Handled = true;
}

// A handler has the last word and starts from FCycleSearch. Without one, the question appears only
// if cycling is on and there is a message; with an empty message FCycleSearch decides silently.
bool TSyntFindDialog::DoNeedCycleSearch()
{
    bool answer = FCycleSearch;
    if (OnNeedCycleSearch)
        OnNeedCycleSearch(this, answer);
    else if (FCycleSearch && !FCycleSearchMsg.isEmpty())
        answer = App().MyMessageBox(FCycleSearchMsg, QString(), MB_YESNO | MB_ICONQUESTION, QString(), false) == mrYes;
    return answer;
}

// Gives the parts of the text to search as 1-based inclusive bounds, in document order. A column
// selection may yield several ranges or none; otherwise there is exactly one, possibly empty.
std::vector<TSearchRange> TSyntFindDialog::ScopeRanges() const
{
    std::vector<TSearchRange> ranges;
    TSyntMemoCore* memo = Control();
    if (!memo)
        return ranges;
    if (FFlags.testFlag(ftSelectedText) && memo->SelectMode() == msColumn) {
        // One range per line of the block, between its left and right columns (tabs
        // expanded); the caret plays no part.
        const QRect block = memo->SelRect();
        for (int line = block.top(); line <= block.bottom() && line < memo->LineCount(); ++line) {
            const int length = memo->LineLength(line);
            // Both columns are clamped to the line's length. For a block from column 3 to 10 on a
            // line of 5 characters starting at offset 20, left is 3 and right is 5, giving the
            // range 24 to 25. A line that ends before the block has right <= left and is skipped.
            const int left = std::min(memo->LogToLinesPos(TCaretPos{block.left(), line}).X, length);
            const int right = std::min(memo->LogToLinesPos(TCaretPos{block.right(), line}).X, length);
            if (right <= left)
                continue;
            const int lineStart = memo->CaretPosToStrPos(TCaretPos{0, line}).Value();
            ranges.push_back({lineStart + left + 1, lineStart + right});
        }
        return ranges;
    }
    TSearchRange range{1, memo->TextLength()};
    if (FFlags.testFlag(ftSelectedText))
        range = {memo->SelStart() + 1, memo->SelStart() + memo->SelLength()};
    // Cuts the scope at the caret. A selection of 5 characters at offset 10 is 11 to 15; with the
    // caret at 12 a forward search keeps 13 to 15 and a backward one 11 to 12. With the caret at
    // the selection's end the start passes the end, which SearchInRange treats as nothing to
    // search.
    if (!FFlags.testFlag(ftEntireScope)) {
        const int caret = memo->CaretStrPos();
        if (FFlags.testFlag(ftBackward))
            range.RangeEnd = std::min(range.RangeEnd, caret);
        else
            range.RangeStart = std::max(range.RangeStart, caret + 1);
    }
    ranges.push_back(range);
    return ranges;
}

// Runs the search over the ranges fixed at the start. The result is true if any range had a match,
// and FSearchCount ends as the sum over all ranges. A plain miss is not announced here but left to
// the caller.
bool TSyntFindDialog::Execute(bool ToAll)
{
    TSyntMemoCore* memo = Control();
    if (!memo)
        return false;
    FSearchRanges = ScopeRanges();
    bool prompt = FFlags.testFlag(ftPromtOnReplace);
    bool toAll = ToAll;
    TSyntMemoStrings* lines = memo->Lines();
    // Every replacement of the run undoes in one step, also after a cancel or a failure.
    struct RunGuard {
        TSyntFindDialog* Dialog;
        TSyntMemoStrings* Lines;
        ~RunGuard()
        {
            Lines->EndUndoGroup();
            Dialog->FSearchRanges.clear();
            Dialog->FCurrentRange = -1;
        }
    };
    lines->BeginUndoGroup();
    // Declared straight after the group is opened, with no return in between, so every
    // BeginUndoGroup gets its EndUndoGroup.
    RunGuard guard{this, lines};
    FDoCancel = false;
    FLastFailure = TFindFailure::None;
    FRunCount = 0;
    StartRun();
    const bool backward = FFlags.testFlag(ftBackward);
    const int count = int(FSearchRanges.size());
    bool result = false;
    int total = 0;
    for (int k = 0; k < count; ++k) {
        // A backward run takes the ranges from last to first: three ranges are visited as 2, 1, 0.
        // FCurrentRange also tells ShiftSearchRanges which one to leave alone.
        FCurrentRange = backward ? count - 1 - k : k;
        // Read only when its turn comes, because ShiftSearchRanges may have moved its bounds in
        // the meantime.
        const TSearchRange range = FSearchRanges[FCurrentRange];
        if (SearchInRange(range.RangeStart, range.RangeEnd, backward, toAll, prompt))
            result = true;
        total += FSearchCount;
        if (FDoCancel || LastFailure() != TFindFailure::None)
            break;
        // One match is what a run without "all" looks for, whichever range holds it.
        if (result && !toAll)
            break;
    }
    FSearchCount = total;
    if (!result && !FDoCancel)
        ReportFindFailure();
    return result;
}

void TSyntFindDialog::Execute()
{
    TSyntMemoCore* memo = Control();
    if (!memo)
        return;
    const int answer = ShowDialog();
    // The order of the tests matters: Execute(bool) resets FDoCancel and the failure and sets them
    // anew, so they describe this run only once it has returned.
    if (answer != mrCancel && !Execute(answer == mrAll) && !FDoCancel && LastFailure() == TFindFailure::None)
        DoNotFound();
    if (FFocusOnFound)
        FocusTarget();
}

int TSyntFindDialog::ShowDialog()
{
    const int result = TBaseFindDialog::ShowDialog();
    // Cleared whatever the answer was, so a preset text lasts for one showing of the window.
    FTextPreset = false;
    return result;
}

void TSyntFindDialog::OptionsToForm(QDialog* Form)
{
    // Must come before the base call, which copies FFindText and FFlags into the form.
    if (FAutoFill && !FTextPreset)
        ApplyAutoFill();
    TBaseFindDialog::OptionsToForm(Form);
    // A search text of several lines is typed with the document's line breaks.
    auto* form = qobject_cast<TFindTextDlg*>(Form);
    if (form && Control())
        SetSearchBoxTextFormat(form->ComboBox1, Control()->Lines()->NewLineFormat());
}

// Picks the search text from the editor: the word at the caret without a selection, or the
// selected text if it lies on one line. False means there is no editor.
bool TSyntFindDialog::ApplyAutoFill()
{
    TSyntMemoCore* memo = Control();
    if (!memo)
        return false;
    if (memo->SelLength() == 0) {
        FFindText = memo->WordAtPos(memo->CaretPos());
        FFlags &= ~TSearchOptions(ftSelectedText);
        return true;
    }
    const QString selected = memo->SelText();
    // A selection over several lines (whatever their breaks) is a scope, not a text.
    if (!selected.contains(QLatin1Char('\r')) && !selected.contains(QLatin1Char('\n'))) {
        FFindText = selected;
        FFlags &= ~TSearchOptions(ftSelectedText);
    } else {
        FFindText.clear();
        // ftEntireScope keeps ScopeRanges from cutting the selection at the caret, which often
        // sits at one end of it. With 50 characters selected from offset 10 and the caret at 60, a
        // forward range would otherwise be 61 to 60, which is empty.
        FFlags |= ftSelectedText | ftEntireScope;
    }
    return true;
}

// Keeps the ranges still to be searched on the same text after a replacement changes its length.
// Replacing 3 characters at offset 10 with 5 moves a range of 21 to 30 to 23 to 32, while one of 1
// to 8 stays.
void TSyntFindDialog::ShiftSearchRanges(int Position, int OldLength, int NewLength)
{
    const int delta = NewLength - OldLength;
    if (delta == 0)
        return;
    // Ranges hold 1-based bounds: "after the 0-based Position" is a bound above it.
    auto shift = [&](int& bound) {
        if (bound > Position) {
            bound += delta;
            // A bound inside the removed text stops at the replacement's position: deleting 5
            // characters at offset 10 would take a bound of 12 to 7, so it is held at 10.
            if (bound < Position)
                bound = Position;
        }
    };
    for (int i = 0; i < int(FSearchRanges.size()); ++i) {
        // The range in progress is skipped because SearchInRange works on its own copies of the
        // bounds.
        if (i == FCurrentRange)
            continue;
        shift(FSearchRanges[i].RangeStart);
        shift(FSearchRanges[i].RangeEnd);
    }
}
