#pragma once
// Search components over the text finder. TBaseFindDialog gives the six search
// operations, the options window, the history and the found / not-found events;
// TSyntFindDialog binds them to one editor: it works out the scope (whole text,
// selection, column block, from the caret), selects or marks what it finds, offers to
// continue from the start of the text, and counts the matches. The options windows
// themselves are in the windows' own files (ecFindTextDlg.h, ecReplaceTextDlg.h).

#include "editing/search/ecTextFinder.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QDialog;
class TSyntMemoCore;
class TFindDialogClient;

class TBaseFindDialog : public TTextFinder {
    Q_OBJECT
    Q_PROPERTY(QString NoSearchMsg READ NoSearchMsg WRITE SetNoSearchMsg)
    Q_PROPERTY(QStringList History READ History WRITE SetHistory)
    Q_PROPERTY(QString EncHistory READ EncHistory WRITE SetEncHistory STORED false)

public:
    // Told of each match (as Find returns it); Accept comes in true and is not read back.
    using TOnFindEvent = std::function<void(TBaseFindDialog* Sender, int StartPos, int EndPos, bool& Accept)>;
    using TNotifyEvent = std::function<void(TBaseFindDialog* Sender)>;
    using TOnShowFindDialog = std::function<void(TBaseFindDialog* Sender, int& ModalResult)>;

    explicit TBaseFindDialog(QObject* Parent = nullptr);
    ~TBaseFindDialog() override;

    QString NoSearchMsg() const { return FNoSearchMsg; }
    void SetNoSearchMsg(const QString& Value) { FNoSearchMsg = Value; }
    QStringList History() const { return FHistory; }
    void SetHistory(const QStringList& Value) { FHistory = Value; }
    QString EncHistory() const { return EncodeSearchHistory(FHistory); }
    void SetEncHistory(const QString& Value) { FHistory = DecodeSearchHistory(Value); }
    void AddHistory(const QString& Text) { AddToSearchHistory(FHistory, Text); }

    // The searched control; a weak link, empty once the control is gone.
    QObject* Target() const { return FTarget.data(); }
    // The text of the last not-found report: NoSearchMsg with the searched text.
    QString NotFoundText() const;

    TOnFindEvent OnFind;
    TNotifyEvent OnNotFound;
    TOnShowFindDialog OnShowDialog;

    // Each returns whether something was found.
    bool FindFirst() { return RunSearch(false, false, false); }
    bool FindNext() { return RunSearch(false, false, true); }
    bool FindPrev() { return RunSearch(false, true, true); }
    bool FindLast() { return RunSearch(false, true, false); }
    bool FindAll() { return RunSearch(true, false, false); }
    bool SearchAgain() { return RunSearch(false, FFlags.testFlag(ftBackward), true); }

    // Shows the options window modally and returns its modal result (mrCancel when there
    // is no window).
    virtual int ShowDialog();

protected:
    virtual bool RunSearch(bool All, bool Backward, bool FromCaret);
    virtual void OptionsToForm(QDialog* Form);
    virtual void FormToOptions(QDialog* Form);
    // The options window, made anew for each showing: the find window here.
    virtual std::unique_ptr<QDialog> CreateDialogForm();
    virtual bool DoFind(int StartPos, int EndPos);
    virtual void DoNotFound();
    // The target control is repainted before a report and takes the focus after it.
    virtual void RepaintTarget() {}
    virtual void FocusTarget() {}
    // A bad expression or a runaway one is told to the user instead of "not found": that
    // report would claim the text was searched.
    void ReportFindFailure();

    QPointer<QObject> FTarget;
    QString FNoSearchMsg;
    QStringList FHistory;
};

class TSyntFindDialog : public TBaseFindDialog {
    Q_OBJECT
    Q_PROPERTY(bool AutoFill READ AutoFill WRITE SetAutoFill)
    Q_PROPERTY(bool SelectResult READ SelectResult WRITE SetSelectResult)
    Q_PROPERTY(bool KeepSelection READ KeepSelection WRITE SetKeepSelection)
    Q_PROPERTY(bool CenterFinding READ CenterFinding WRITE SetCenterFinding)
    Q_PROPERTY(bool CycleSearch READ CycleSearch WRITE SetCycleSearch)
    Q_PROPERTY(QString CycleSearchMsg READ CycleSearchMsg WRITE SetCycleSearchMsg)
    Q_PROPERTY(bool FocusOnFound READ FocusOnFound WRITE SetFocusOnFound)
    Q_PROPERTY(bool NoJumpToFirst READ NoJumpToFirst WRITE SetNoJumpToFirst)

public:
    using TOnNeedCycleSearch = std::function<void(TSyntFindDialog* Sender, bool& ContinueSearch)>;

    explicit TSyntFindDialog(QObject* Parent = nullptr);
    ~TSyntFindDialog() override;

    TSyntMemoCore* Control() const;
    // Leaves the previous editor's client list before joining the new one's.
    void SetControl(TSyntMemoCore* Value);

    bool AutoFill() const { return FAutoFill; }
    void SetAutoFill(bool Value) { FAutoFill = Value; }
    bool SelectResult() const { return FSelectResult; }
    void SetSelectResult(bool Value) { FSelectResult = Value; }
    bool KeepSelection() const { return FKeepSelection; }
    void SetKeepSelection(bool Value) { FKeepSelection = Value; }
    bool CenterFinding() const { return FCenterFinding; }
    void SetCenterFinding(bool Value) { FCenterFinding = Value; }
    bool CycleSearch() const { return FCycleSearch; }
    void SetCycleSearch(bool Value) { FCycleSearch = Value; }
    QString CycleSearchMsg() const { return FCycleSearchMsg; }
    void SetCycleSearchMsg(const QString& Value) { FCycleSearchMsg = Value; }
    bool FocusOnFound() const { return FFocusOnFound; }
    void SetFocusOnFound(bool Value) { FFocusOnFound = Value; }
    bool NoJumpToFirst() const { return FNoJumpToFirst; }
    void SetNoJumpToFirst(bool Value) { FNoJumpToFirst = Value; }

    TOnNeedCycleSearch OnNeedCycleSearch;

    // Callers that set the text just before showing the window keep it: the window
    // fills itself from the editor only when nothing was preset since the last showing.
    void SetFindText(const QString& Value) override;
    // The matches of the last run.
    int SearchCount() const { return FSearchCount; }

    // The options window; a caller's preset text is no longer kept after it.
    int ShowDialog() override;
    // The interactive search of the options window.
    void Execute();
    // One run over the scope the flags give; ToAll finds every match.
    bool Execute(bool ToAll);
    // Stops a running Execute(ToAll) after the current range.
    void Cancel() { FDoCancel = true; }
    bool Cancelled() const { return FDoCancel; }

    // A replace dialog answers the editor's replace commands.
    virtual bool IsReplaceDialog() const { return false; }

    // With AutoFill: the word at the caret, or a one-line selection, becomes the text to
    // find over the whole document; a selection with a line break empties the text and
    // searches the selection. Called while the window is filled, unless a caller preset
    // the text since the last showing. True when it changed anything.
    bool ApplyAutoFill();

    // The ranges Execute(ToAll) would search now, in text order.
    std::vector<TSearchRange> ScopeRanges() const;

    // Every command of the editor passes here first. The first Escape (reset selection)
    // after a search that selected its match ends the search and keeps the match selected,
    // to be typed over; any other command first, or another selection, ends that.
    void BeforeEditorCommand(int Command, bool& Handled);

protected:
    bool RunSearch(bool All, bool Backward, bool FromCaret) override;
    void RepaintTarget() override;
    void FocusTarget() override;
    void OptionsToForm(QDialog* Form) override;
    virtual bool SearchInRange(int StartPos, int EndPos, bool Backward, bool& ToAll, bool& Prompt);
    virtual bool DoNeedCycleSearch();
    // A run (a search operation or Execute(ToAll)) starts.
    virtual void StartRun() {}
    // Moves the caret over the match, scrolls it into view and selects or marks it.
    void SelectFound(int StartPos, int Length, bool Backward);
    // Keeps the ranges still to be searched on the same text after a replacement changed
    // its length (Position is 0-based).
    void ShiftSearchRanges(int Position, int OldLength, int NewLength);
    // The editor's whole text, never copied.
    const QString& EditorText() const;
    int EditorCodePage() const;

    bool FAutoFill = true;
    bool FSelectResult = false;
    bool FKeepSelection = false;
    bool FCenterFinding = false;
    bool FCycleSearch = false;
    QString FCycleSearchMsg;
    bool FFocusOnFound = true;
    bool FNoJumpToFirst = false;
    int FSearchCount = 0;
    // Matches found so far by the run in progress, over all its ranges.
    int FRunCount = 0;
    bool FDoCancel = false;
    bool FTextPreset = false;
    // The ranges of the run in progress and the one being searched; empty between runs.
    std::vector<TSearchRange> FSearchRanges;
    int FCurrentRange = -1;
    // What the editor's client list holds for this dialog.
    TFindDialogClient* FClient = nullptr;
    // The match the last search selected (0-based start, length 0 when none is pending).
    int FFoundStart = 0;
    int FFoundLength = 0;
};
