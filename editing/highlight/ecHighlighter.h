#pragma once
// The base of add-on highlighters: components attached to one editor that scan its text on
// their own, apart from the lexer, and have the editor draw what they found on top of the
// lexer's colours. The base schedules the work: it scans the text in small steps from a
// timer while the user types, scans again only what an edit touched, keeps the results in
// position order for painting and shows a hand cursor over them while Ctrl is held.
// A descendant supplies the scan of one stretch (CheckRange).

#include "engine/CaretPos.h"
#include "engine/ecLists.h"
#include "engine/ecSyntAnal_clients.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Component.h"

#include <QString>
#include <memory>

class QTimer;
class TSyntMemoCore;

// A found range: 0-based offsets, end exclusive, with the index of its style in the shared
// style collection, or -1 for the highlighter's own style.
class THltRange : public TRange {
public:
    THltRange(int AStartPos, int AEndPos, int AStyleIdx) : TRange(AStartPos, AEndPos), FStyleIdx(AStyleIdx) {}
    int StyleIdx() const { return FStyleIdx; }
    std::unique_ptr<TRange> CreateLike(int AStartPos, int AEndPos) const override
    {
        return std::make_unique<THltRange>(AStartPos, AEndPos, FStyleIdx);
    }

    int FStyleIdx;
};

class TCustomHighlighter : public TComponent,
                           public IecExternalFormatter,
                           public IecSyntMemoPlugIn,
                           public IecTextClient {
    Q_OBJECT

public:
    explicit TCustomHighlighter(QObject* AOwner = nullptr);
    ~TCustomHighlighter() override;

    TSyntaxFormat* Style() const { return FStyle.get(); }
    // Copies the attributes of Value.
    void SetStyle(const TSyntaxFormat* Value);
    TSyntMemoCore* Editor() const { return FEditor.Get(); }
    // Clears the results, leaves the old editor's clients, joins the new one's and, with
    // AutoRun, schedules a pass.
    void SetEditor(TSyntMemoCore* Value);
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    bool Highlighting() const { return FHighlighting; }
    void SetHighlighting(bool Value);
    bool AutoRun() const { return FAutoRun; }
    void SetAutoRun(bool Value) { FAutoRun = Value; }
    TSyntStyles* Styles() const { return FStyles.Get(); }
    void SetStyles(TSyntStyles* Value) { FStyles = Value; }

    const TRangeList& Ranges() const { return *FRanges; }
    const TRangeList& ToCheck() const { return *FToCheck; }
    int CheckPos() const { return FCheckPos; }
    bool Checking() const { return FChecking; }
    // The scheduling timer (200 ms, single pass); tests drive it through TimerTick.
    QTimer* Timer() const { return FTimer; }
    // What the timer does when it fires: stops itself and runs a background pass.
    void TimerTick();

    // --- the editor's calls
    void TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange) override;
    // Adds the styled span at or after CurPos; the next position to ask about, or -1.
    int GetStyleEntries(int Pos, TStyleEntries& Entries) override { return GetStyleList(Pos, Entries); }
    void AnalyzeTo(int Pos) override { PrepareFormat(Pos); }
    bool KeyDownHook(quint16 ShortCut) override { return HandleKey(ShortCut); }
    bool MouseDownHook(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override
    {
        return HandleMouseDown(Button, Shift, X, Y);
    }
    // The hand cursor while Ctrl is held over a range.
    void CursorHook(int X, int Y, Qt::KeyboardModifiers Shift, Qt::CursorShape& Cursor) override;

    virtual void PrepareFormat(int Pos) { Q_UNUSED(Pos) }
    virtual bool HandleKey(quint16 Key)
    {
        Q_UNUSED(Key)
        return false;
    }
    virtual bool HandleMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // The hand cursor for a caret point: only with Ctrl, Active and an editor, and only
    // over a range on an existing line before that line's end.
    void CursorAtCaret(TCaretPos Pos, Qt::KeyboardModifiers Shift, Qt::CursorShape& Cursor) const;

    // Forgets all results and schedules nothing.
    virtual void Clear();
    virtual int GetStyleList(int CurPos, TStyleEntries& List);
    // One scan pass; BackGround scans in steps and lets the application work in between.
    virtual void Analyze(bool BackGround);
    // (Re)starts the timer: the pass begins 200 ms after the last request.
    virtual void RunAnalysis();

    // The range holding a 0-based offset, or none.
    THltRange* HltRangeObjAt(int Pos) const;
    // The text of that range; empty when none or when it reaches beyond the text.
    QString HltRangeAt(int Pos) const;
    // Its bounds, or (0, 0).
    std::pair<int, int> HltRangeBndAt(int Pos) const;
    void AddHltRange(int AStart, int AEnd, int AStyleIdx);

    int ProcessDelta() const { return FProcessDelta; }
    // How long a background pass scans before it lets the application work: steps are
    // small, and a pause after each one cost more than the scan on a large text (a 50 MiB
    // file took a quarter of a million pauses). 0: a pause after every step.
    int PumpInterval() const { return FPumpInterval; }
    void SetPumpInterval(int Milliseconds) { FPumpInterval = Milliseconds; }

protected:
    // Scans the 1-based positions StartPos up to EndPos (exclusive) of Text; returns the
    // 0-based offset where scanning goes on, at least EndPos - 1.
    virtual int CheckRange(const QString& Text, int StartPos, int EndPos)
    {
        Q_UNUSED(Text) Q_UNUSED(StartPos)
        return EndPos;
    }
    // The caret point under a window point; false where the editor cannot tell.
    virtual bool MouseToCaret(int X, int Y, TCaretPos& Pos) const;
    void Repaint() const;

    std::unique_ptr<TSyntaxFormat> FStyle;
    TComponentRef<TSyntMemoCore> FEditor;
    bool FActive = true;
    bool FHighlighting = true;
    QTimer* FTimer = nullptr;  // owned (child)
    bool FChecking = false;
    int FProcessDelta = 200;
    int FPumpInterval = 10;  // milliseconds
    bool FAutoRun = true;
    TComponentRef<TSyntStyles> FStyles;
    std::unique_ptr<TRangeList> FRanges;
    std::unique_ptr<TRangeList> FToCheck;
    int FCheckPos = 0;
};
