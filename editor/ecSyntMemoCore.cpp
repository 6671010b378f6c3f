/*
 * Holds the editor's state and settings and ties its companions to the text and its analysis. Text
 * and analysis come from an attached text source if there is one, otherwise from the core's own;
 * Lines() and SyntObj() make that choice for the other methods. Text changes lead to
 * DoTextChanged, and the end of an analysis to Finished(), which renews layouts and folds before
 * it tells the clients. Setters store a value and then repaint, drop the line heights or signal
 * the window, depending on what the value affects. The destructor relies on its order: callbacks
 * and references are cut before the parts they could reach are freed.
 */
#include "editor/ecSyntMemoCore.h"

#include "editing/commands/KeyMapping.h"
#include "editing/commands/KeyQueue.h"
#include "editor/EditorHost.h"
#include "editor/ecBookmarks.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecEditModel.h"
#include "editor/ecEditView.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecGutterObjects.h"
#include "editor/ecBackGround.h"
#include "editor/ecCaret.h"
#include "editor/ecHintProps.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecSyntAnimation.h"
#include "editor/ecSyntHintWindow.h"
#include "editor/ecTextMargins.h"
#include "editor/ecLineLayout.h"
#include "editor/ecLineInfo.h"
#include "editor/ecMarginView.h"
#include "editor/ecMarker.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyncEdit.h"
#include "editor/ecTabList.h"
#include "editor/ecUserRanges.h"
#include "editor/ecVisualLineIndex.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/Font.h"
#include "platform/Pen.h"
#include "platform/TextStyle.h"

#include <QScopedValueRollback>
#include <QTimer>

// The companions reach the editor through this: a separate object, so the editor's own
// names (UserStyles is the style set, not its collection) stay as they are.
class TSyntMemoCore::TOwnerLink : public IEditorOwner {
public:
    // The plain pointer cannot outlive its target, since the core owns this link.
    explicit TOwnerLink(TSyntMemoCore* Core) : FCore(Core) {}

    QObject* OwnerObject() const override { return FCore; }
    TCaretPos StrPosToCaretPos(TextPos Pos) const override { return FCore->StrPosToCaretPos(Pos); }
    TextPos CaretPosToStrPos(TCaretPos Pos) const override { return FCore->CaretPosToStrPos(Pos); }
    int LineCount() const override { return FCore->LineCount(); }
    TStylesCollection* UserStyles() const override
    {
        // Without a style set the answer is null, not an empty collection, so callers must allow
        // for it.
        TSyntStyles* styles = FCore->UserStyles();
        return styles ? styles->Styles() : nullptr;
    }
    TStylesCollection* LexerFormats() const override { return FCore->LexerFormats(); }
    void ApplyStyle(TTextStyle& Style, const TSyntaxFormat* Format) override { FCore->ApplyStyle(Style, Format); }
    void Invalidate() override { FCore->Invalidate(); }
    void ResetLineHeights(bool Clear, TextLine From, TextLine To) override { FCore->ResetLineHeights(Clear, From, To); }
    void UpdateEditor() override { FCore->UpdateEditor(); }
    void FormatChanged() override { FCore->FormatChanged(); }
    // The destructor sets this flag before it frees the companions, so they can tell a teardown
    // from normal work.
    bool IsDestroying() const override { return FCore->IsDestroying(); }

private:
    TSyntMemoCore* FCore;
};

namespace {

constexpr TSyntaxMemoOptions DefaultOptions(0x8027C5);
constexpr TSyntaxMemoOptionsEx DefaultOptionsEx(0x10221);
constexpr int DefaultUndoLimit = 1000;

// The timer is returned stopped, as a child of Parent. Once started, an interval of 0 fires
// whenever the event loop has handled its pending events.
QTimer* MakeTimer(QObject* Parent, int Interval)
{
    auto* timer = new QTimer(Parent);
    timer->setInterval(Interval);
    return timer;
}

}  // namespace

// The link is made in the initialiser list because companions built in the body receive it through
// EditorOwner().
TSyntMemoCore::TSyntMemoCore(QObject* Parent) : QObject(Parent), FOwnerLink(std::make_unique<TOwnerLink>(this))
{
    FModel = std::make_unique<TEditModel>(*this);
    FMarginView = std::make_unique<TMarginView>(*this);
    FEditView = std::make_unique<TEditView>(*this, *FMarginView);
    FDefaultLineDesc = std::make_unique<TLineInfo>();
    FVisualLines = std::make_unique<TVisualLineIndex>();
    FLines = std::make_unique<TSyntMemoStrings>();
    // The handler captures this editor, so the destructor takes it off before it frees the parts
    // DoTextChanged may need.
    FLines->OnChange = [this](TSyntMemoStrings* Sender, int Pos, int Count, int LineChange) {
        DoTextChanged(Sender, Pos, Count, LineChange);
    };
    FLines->SetUndoLimit(DefaultUndoLimit);

    FNonPrinted = std::make_unique<TNonPrinted>(EditorOwner());
    FTabList = std::make_unique<TTabList>(EditorOwner());
    FStaplePen = std::make_unique<TPen>();
    FStaplePen->SetColor(clGray);
    FTabList->Add(DisplayCol(4));
    FFont = std::make_unique<TFont>();
    FFont->SetName(QStringLiteral("Courier New"));
    FFont->SetSize(10);
    // Connected only after the first name and size are set, so those do not call FontChanged while
    // the layout and the gutter are still to be made.
    connect(FFont.get(), &TFont::Changed, this, [this] { FontChanged(); });

    // The handlers of these timers (auto-scroll, drag scroll, hints) belong to the mouse
    // handling; the timers run only while it needs them.
    FTimerScroll = MakeTimer(this, 100);
    FScrollTimer = MakeTimer(this, 100);
    connect(FScrollTimer, &QTimer::timeout, this, &TSyntMemoCore::ScrollTimerTick);

    FSearchMarks = std::make_unique<TRangeList>(true);
    FBookmarks = std::make_unique<TBookmarks>(EditorOwner());
    FCollapsed = std::make_unique<TCollapsedRanges>();
    FUserRanges = std::make_unique<TUserRanges>(EditorOwner());
    FKeyQueue = std::make_unique<TKeyQueue>();
    FDefaultStyles = std::make_unique<TDefaultStyles>(EditorOwner());
    MakeLayout();
    MakeSyncEditing();

    FHintTimer = MakeTimer(this, 0);
    MakeHints();
    CreateGutter();

    // Stored directly, since SetOptions compares with the old value and may move the caret or
    // repaint, which has no use during construction.
    FOptions = DefaultOptions;
    FOptionsEx = DefaultOptionsEx;

    MakeOverlays();

    // These two handlers cover targets that are destroyed while the editor still refers to them; a
    // planned change goes through SetTextSource or SetSyntaxAnalyzer.
    FTextSource.SetOnRemove([this] { TextSourceRemoved(); });
    FLexer.SetOnRemove([this] { LexerRemoved(); });
}

TSyntMemoCore::~TSyntMemoCore()
{
    // Set before anything is freed: FormatChanged, Finished and Invalidate return at once when
    // they see it, so calls caused by the teardown do no work on missing parts.
    FDestroying = true;
    FreeOverlays();
    // Nothing of another object may call back into a half-destroyed editor: the text
    // source forgets it (and the modified handler it lent), the lexer's analysis goes
    // (stopping its finishing pass), and the references stop following their targets.
    if (TSyntTextSource* source = FTextSource.Get())
        LeaveTextSource(source);
    FTextSource = nullptr;
    FSourceFormatter = nullptr;
    FLexer = nullptr;
    FSyntRanges.reset();
    FKeyMapping = nullptr;
    FUserStyles = nullptr;
    // The store is freed last, so a late report from it would otherwise run through an editor
    // whose parts are gone.
    FLines->OnChange = nullptr;
    FreeGutter();

    // The member becomes null before the timer is deleted, so nothing can find a dangling pointer.
    // Deleting a child also removes it from its QObject parent, which therefore does not delete it
    // again.
    delete std::exchange(FScrollTimer, nullptr);
    delete std::exchange(FTimerScroll, nullptr);
    FCollapsed.reset();
    FMarginView->DropLineObjects();
    FTabList.reset();
    FNonPrinted.reset();
    delete std::exchange(FHintTimer, nullptr);
    FSearchMarks.reset();
    FBookmarks.reset();
    FMarkers.clear();
    FUserRanges.reset();
    FStaplePen.reset();
    FDefaultStyles.reset();
    FLinesDesc.DropAll();
    FDefaultLineDesc.reset();
    FSyncEditing.reset();
    FKeyQueue.reset();
    FFont.reset();
    FSyntClients.Clear();
    FLines.reset();
}

// ---- text and analysis -------------------------------------------------------------------

TSyntMemoStrings* TSyntMemoCore::Lines() const
{
    // The own store is left alone while a source is attached. SetTextSource copies no text between
    // them, so taking the source away brings the earlier text back.
    if (TSyntTextSource* source = FTextSource.Get())
        return source->Lines();
    return FLines.get();
}

// This is the lexer set on the editor itself, even while a text source supplies the analysis in
// use. LexerFormats asks SyntObj() instead and so follows the source.
TSyntAnalyzer* TSyntMemoCore::SyntaxAnalyzer() const { return FSyntRanges ? FSyntRanges->Owner() : nullptr; }

TClientSyntAnalyzer* TSyntMemoCore::SyntObj() const
{
    if (TSyntTextSource* source = FTextSource.Get())
        return source->SyntObj();
    return FSyntRanges.get();
}

void TSyntMemoCore::SetTextSource(TSyntTextSource* Value)
{
    // Attaching the same source again would add this editor to its clients a second time.
    if (Value == FTextSource.Get())
        return;
    // Read before the switch, because Modified() asks the store in use and that store is about to
    // change.
    const bool wasModified = Modified();
    if (TSyntTextSource* old = FTextSource.Get())
        LeaveTextSource(old);
    if (Value) {
        TSyntMemoStrings* store = Value->Lines();
        // The handler is lent only if the source's store has none. With two editors on one source,
        // the first lends its handler and the second finds one in place. The store is remembered
        // so that LeaveTextSource takes back only what this editor lent.
        if (!store->OnModifiedChanged && FLines->OnModifiedChanged) {
            store->OnModifiedChanged = FLines->OnModifiedChanged;
            FModifiedHandlerCopiedTo = store;
        }
    }
    FTextSource = Value;
    // The cast gives null for a source that is no formatter, and for no source at all.
    FSourceFormatter = dynamic_cast<IecExternalFormatter*>(Value);
    if (Value)
        Value->AddClient(this);
    {
        // The new source's analysis is current: the refresh must not restart it.
        const QScopedValueRollback skip(FSkipHltClear, true);
        // There is no single edit to report, as the whole text is another one, hence no sender and
        // no position.
        DoTextChanged(nullptr, -1, 0, 0);
    }
    // The old caret belonged to the other text and may lie beyond the end of this one.
    SetCaretPos(TCaretPos{0, 0});
    Invalidate();
    // Neither store changed its own state, so neither reports anything. If the old text was
    // modified and the new one is not, the listener learns of it only here.
    if (Modified() != wasModified && FLines->OnModifiedChanged)
        FLines->OnModifiedChanged(Lines());
}

// Needs a living source, since it calls the source and asks for its store. A source that is being
// destroyed is handled by TextSourceRemoved instead.
void TSyntMemoCore::LeaveTextSource(TSyntTextSource* Source)
{
    Source->RemoveClient(this);
    // A handler lent to the source would call into this editor after it left, or after
    // it is gone.
    if (FModifiedHandlerCopiedTo && FModifiedHandlerCopiedTo == Source->Lines())
        FModifiedHandlerCopiedTo->OnModifiedChanged = nullptr;
    FModifiedHandlerCopiedTo = nullptr;
}

void TSyntMemoCore::TextSourceRemoved()
{
    FSourceFormatter = nullptr;
    // The source is half destroyed: it is not asked anything, its store (and the handler
    // lent to it) went with it.
    FModifiedHandlerCopiedTo = nullptr;
    // The destructor needs no refresh, and the steps below would work on parts it is about to
    // free.
    if (FDestroying)
        return;
    {
        const QScopedValueRollback skip(FSkipHltClear, true);
        DoTextChanged(nullptr, -1, 0, 0);
    }
    SetCaretPos(TCaretPos{0, 0});
    Invalidate();
}

void TSyntMemoCore::SetSyntaxAnalyzer(TSyntAnalyzer* Value)
{
    // The same lexer again keeps its analysis and the folds; going on would throw both away.
    if (Value == SyntaxAnalyzer())
        return;
    FLexer = nullptr;
    FSyntRanges.reset();
    if (Value) {
        // The analysis gets a function, not a pointer to a store, so it finds the right text even
        // after the text source has changed.
        FSyntRanges = std::make_unique<TClientSyntAnalyzer>(Value, [this] { return Lines(); }, this);
        FLexer = Value;
        FSyntRanges->IdleAppend();
    }
    // Folds made under the old lexer are dropped together with the line heights, inside one update
    // so that both count as a single change.
    BeginUpdate();
    ResetLineHeights(true, TextLine(0), TextLine(-1));
    FCollapsed->Clear();
    EndUpdate();
    // With no analysis there is no pass whose end could be reported, so the end is announced by
    // hand. A text source with an analysis of its own skips this.
    if (!SyntObj())
        Finished();
}

void TSyntMemoCore::LexerRemoved()
{
    // The lexer already let go of its analyses; the analysis is freed without asking it.
    FSyntRanges.reset();
    // During the destructor only the analysis is dropped.
    if (!FDestroying)
        Invalidate();
}

IEditorOwner* TSyntMemoCore::EditorOwner() const { return FOwnerLink.get(); }

void TSyntMemoCore::SetKeyMapping(TSyntKeyMapping* Value) { FKeyMapping = Value; }

void TSyntMemoCore::SetUserStyles(TSyntStyles* Value)
{
    if (Value == FUserStyles.Get())
        return;
    FUserStyles = Value;
    Invalidate();
}

QString TSyntMemoCore::Text() const { return Lines()->GetTextStr(); }

void TSyntMemoCore::SetText(const QString& Value) { Lines()->SetTextStr(Value); }

int TSyntMemoCore::TextLength() const { return Lines()->TextLength(); }

bool TSyntMemoCore::Modified() const { return Lines()->Modified(); }


// The source's flag hides the editor's own, which keeps its value and counts again once the source
// is gone.
bool TSyntMemoCore::ReadOnly() const
{
    if (TSyntTextSource* source = FTextSource.Get())
        return source->ReadOnly();
    return FReadOnly;
}

void TSyntMemoCore::SetReadOnly(bool Value)
{
    if (Value == ReadOnly())
        return;
    // The flag is set on the source, so other editors attached to it become read-only or writable
    // as well.
    if (TSyntTextSource* source = FTextSource.Get())
        source->SetReadOnly(Value);
    else
        FReadOnly = Value;
    FCaret->Update();
}

int TSyntMemoCore::UndoLimit() const { return Lines()->UndoLimit(); }

void TSyntMemoCore::SetUndoLimit(int Value) { Lines()->SetUndoLimit(Value); }

int TSyntMemoCore::Charset() const { return Lines()->CharSet; }

// The flag is raised while a text source is being exchanged, so the refresh then keeps the
// analysis, which already fits the new text.
void TSyntMemoCore::RefreshSyntax() { RefreshSyntaxAll(!FSkipHltClear); }

void TSyntMemoCore::RefreshSyntaxAll(bool ClearAnalysis)
{
    BeginUpdate();
    // SyntObj() can be null, for a plain text without a lexer; the lines are still reset below.
    if (ClearAnalysis)
        if (TClientSyntAnalyzer* analysis = SyntObj())
            analysis->Clear();
    ResizeLinesDesc(0);
    ResetLineHeights(true, TextLine(0), TextLine(-1));
    EndUpdate();
}

// ---- clients -----------------------------------------------------------------------------

void TSyntMemoCore::AddClient(QObject* Client) { FSyntClients.Add(Client); }

void TSyntMemoCore::RemoveClient(QObject* Client) { FSyntClients.Remove(Client); }

// A null sender passes the check and counts as a change of the text in use.
void TSyntMemoCore::TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange)
{
    // Only the store in use speaks to the editor; a source it left may still be heard
    // from while it lets go.
    if (Sender && Sender != Lines())
        return;
    DoTextChanged(Sender, Pos, Count, LineChange);
}

// Clients are told last, when the editor has already dropped the measures taken with the old
// styles.
void TSyntMemoCore::FormatChanged()
{
    if (FDestroying)
        return;
    // A style may have taken another face or size.
    CheckMeasuredCell();
    ResetLineHeights(true, TextLine(0), TextLine(-1));
    Invalidate();
    FSyntClients.FormatChanged();
}

void TSyntMemoCore::Finished()
{
    if (FDestroying)
        return;
    // Each line was parsed to its end before it was laid out, so its tokens stand; when
    // the pass laid no other styles on the text than the one before, the layouts stand
    // too. A very long line is not laid out again after every edit's pass that way.
    const TClientSyntAnalyzer* analysis = SyntObj();
    // Without an analysis nothing vouches for the old layouts, so this is false and the line
    // heights are reset.
    const bool keepLayouts = analysis && analysis->MeasuredStylesKept();
    if (!keepLayouts)
        ResetLineHeights(false, TextLine(0), TextLine(-1));
    // Folds a change left unchecked are bound to the new pass's ranges.
    ValidateCollapsed(keepLayouts);
    Invalidate();
    // A pass that re-cased text is not the last: the edit starts the next pass, and the
    // clients hear of the one that finds nothing more to change.
    if (ApplyAutoCase())
        return;
    FSyntClients.Finished();
    if (OnFinishAnalysis)
        OnFinishAnalysis(this);
}

// ---- what the companions ask ------------------------------------------------------------

// The text source maps: one with embedded objects gives each object a column of its own.
TCaretPos TSyntMemoCore::StrPosToCaretPos(TextPos Pos) const
{
    if (const TSyntTextSource* source = FTextSource.Get())
        return source->StrPosToCaretPos(Pos.Value());
    return Lines()->StrToCaret(Pos.Value());
}

// Must choose between source and store just as StrPosToCaretPos does. If they differed, a position
// next to an embedded object would not survive the way there and back.
TextPos TSyntMemoCore::CaretPosToStrPos(TCaretPos Pos) const
{
    if (const TSyntTextSource* source = FTextSource.Get())
        return TextPos(source->CaretPosToStrPos(Pos));
    return TextPos(Lines()->CaretToStr(Pos));
}

int TSyntMemoCore::LineCount() const { return Lines()->Count(); }

TStylesCollection* TSyntMemoCore::LexerFormats() const
{
    TClientSyntAnalyzer* analysis = SyntObj();
    TSyntAnalyzer* lexer = analysis ? analysis->Owner() : nullptr;
    return lexer ? lexer->Formats() : nullptr;
}

void TSyntMemoCore::ApplyStyle(TTextStyle& Style, const TSyntaxFormat* Format)
{
    Layout().ApplyStyle(Style, Format);
}

void TSyntMemoCore::Invalidate()
{
    // Settings can change before the host has a window; there is nothing to repaint then.
    if (FDestroying || !EditorHasWindow(FHost))
        return;
    FHost->Invalidate();
}

// For changes that alter the size of text, such as tab stops. A change of colour alone needs only
// Invalidate.
void TSyntMemoCore::UpdateEditor()
{
    ResetLineHeights(true, TextLine(0), TextLine(-1));
    Invalidate();
}

// ---- caret and selection ---------------------------------------------------------------

void TSyntMemoCore::SetCurrentLine(int Value)
{
    // A line outside the text is ignored, not clamped: with 10 lines, 0 to 9 are accepted. The
    // column is kept.
    if (Value >= 0 && Value < LineCount())
        SetCaretPos(TCaretPos{FCaretPos.X, Value});
}

bool TSyntMemoCore::CaretInText(TCaretPos Pos) const
{
    // The line is checked first, so the length is asked only of a line that exists. A column equal
    // to the length is inside, behind the last character: "abc" takes columns 0 to 3.
    return Pos.Y >= 0 && Pos.Y < LineCount() && Pos.X >= 0 && Pos.X <= Lines()->LineLength(Pos.Y);
}

void TSyntMemoCore::DoSelectionChanged()
{
    if (OnSelectionChanged)
        OnSelectionChanged(this);
}

void TSyntMemoCore::Change()
{
    if (OnChange)
        OnChange(this);
}

// ---- settings ------------------------------------------------------------------------------

void TSyntMemoCore::SetOptions(TSyntaxMemoOptions Value)
{
    const TSyntaxMemoOptions old = FOptions;
    FOptions = Value;
    // A column selection may not outlive the option that allows it, so it is dropped and the
    // listeners are told.
    if (!Value.testFlag(soEnableBlockSel) && FSelectMode == msColumn) {
        FSelectMode = msNone;
        DoSelectionChanged();
    }
    // Exclusive or leaves just the options that differ: 0110 and 0011 give 0101. The tests below
    // thus react to switching on and off alike.
    const TSyntaxMemoOptions changed = old ^ Value;
    // The right margin decides where rows break only under word wrap; without it this option
    // changes no layout.
    if (changed.testFlag(soBreakOnRightMargin) && FWordWrap) {
        ResetLineHeights(true, TextLine(0), TextLine(-1));
        UpdateEditor();
    } else if ((changed.testFlag(soHideSelection) || changed.testFlag(soHideDynamic)) && FHost && FHost->Focused()) {
        Invalidate();
    }
    // Setting the caret to its present place runs it through SetCaretPos again, now under the new
    // option, which is already stored.
    if (changed.testFlag(soKeepCaretInText))
        SetCaretPos(FCaretPos);
}

void TSyntMemoCore::SetCharCase(TEditCharCase Value)
{
    FCharCase = Value;
    Invalidate();
}

void TSyntMemoCore::SetTextMargin(int Value)
{
    if (Value == FTextMargin)
        return;
    FTextMargin = Value;
    UpdateMargins();
}

void TSyntMemoCore::SetStapleOffset(int Value)
{
    FStapleOffset = Value;
    Invalidate();
}

void TSyntMemoCore::SetCollapseStyle(TCollapseStyle Value)
{
    if (Value == FCollapseStyle)
        return;
    FCollapseStyle = Value;
    Invalidate();
}

void TSyntMemoCore::SetCollapseBreakColor(TColor Value)
{
    if (Value == FCollapseBreakColor)
        return;
    FCollapseBreakColor = Value;
    Invalidate();
}

void TSyntMemoCore::SetScrollBars(TScrollStyle Value)
{
    if (Value == FScrollBars)
        return;
    FScrollBars = Value;
    // Scroll bars, border and transparency belong to the host's window, which the core does not
    // own, so it signals the change for others to apply.
    Q_EMIT WindowStyleChanged();
}

void TSyntMemoCore::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    Q_EMIT WindowStyleChanged();
}

void TSyntMemoCore::SetCursor(TCursor Value)
{
    FCursor = Value;
    FMouseCursor = Value;
    // Without a window the cursor is only stored.
    if (EditorHasWindow(FHost))
        FHost->SetCursor(Value);
}

void TSyntMemoCore::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    Q_EMIT WindowStyleChanged();
}

void TSyntMemoCore::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    Invalidate();
}

// No refresh is asked for here: the font's Changed signal, connected in the constructor, leads to
// FontChanged.
void TSyntMemoCore::SetFont(const TFont* Value) { FFont->Assign(Value); }

void TSyntMemoCore::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Invalidate();
}

void TSyntMemoCore::SetTabList(const TTabList* Value)
{
    FTabList->Assign(Value);
    // Tab stops change the width of text, so the line heights are dropped as well; a repaint alone
    // would keep old layouts.
    UpdateEditor();
}

void TSyntMemoCore::SetNonPrinted(const TNonPrinted* Value)
{
    FNonPrinted->Assign(Value);
    Invalidate();
}

void TSyntMemoCore::SetUserRanges(const TUserRanges* Value) { FUserRanges->Assign(Value); }

void TSyntMemoCore::SetStaplePen(const TPen* Value)
{
    FStaplePen->Assign(Value);
    Invalidate();
}

void TSyntMemoCore::SetKeyQueue(const TKeyQueue* Value) { FKeyQueue->Assign(Value); }

// The rectangle serves as four separate margins, not as an area: its top left holds the left and
// top margins, its bottom right the other two, which are 0. A text margin of 2, a gutter of 40 and
// a ruler of 20 give left 42 and top 20.
QRect TSyntMemoCore::CalcTextAreaMargins() const
{
    // The gutter takes room on the left, the ruler on top.
    return QRect(QPoint(FTextMargin + GutterSpace(), RulerRoom(FHorzRuler.get())), QPoint(0, 0));
}

void TSyntMemoCore::UpdateMargins()
{
    FMargin = EditorHasWindow(FHost) ? CalcTextAreaMargins() : QRect(QPoint(0, 0), QPoint(0, 0));
    Invalidate();
}

// Copies settings, not content: the text, the text source and the caret stay as they are. Going
// through the setters gives each value its usual comparison and refresh.
void TSyntMemoCore::Assign(const TSyntMemoCore* Source)
{
    if (!Source || Source == this)
        return;
    SetReplaceMode(Source->ReplaceMode());
    SetUndoLimit(Source->UndoLimit());
    // The lexer is shared, but SetSyntaxAnalyzer builds a separate analysis for this editor over
    // the text it shows.
    SetSyntaxAnalyzer(Source->SyntaxAnalyzer());
    SetTabList(Source->TabList());
    SetTabMode(Source->TabMode());
    SetShowRightMargin(Source->ShowRightMargin());
    SetRightMargin(Source->RightMargin());
    SetRightMarginColor(Source->RightMarginColor());
    AssignGutter(Source);
    SetNonPrinted(Source->NonPrinted());
    SetScrollBars(Source->ScrollBars());
    SetOptions(Source->Options());
    SetCursor(Source->Cursor());
    SetColor(Source->Color());
    SetFont(Source->Font());
}
