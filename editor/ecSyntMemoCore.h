#pragma once
// The editor control without its window: what it holds, its settings with their initial
// values, the companions it creates and frees, and how it binds to the text it shows (its
// own store or a shared text source) and to the analysis of that text (its own, made by
// the lexer it is given, or the source's). The scroll-area widget (editor/ecSyntMemo.h)
// is a thin host around it; tests drive the core alone.
//
// References to objects owned elsewhere (text source, lexer, key map, user styles) are
// TComponentRefs: whichever of them is destroyed first, and in whatever order the editor
// goes with them, no reference is left dangling.

#include "editing/commands/ExecuteCommandEvent.h"
#include "editor/EditorOwner.h"
#include "editor/ecLineInfoList.h"
#include "editor/ecSyntMemoEvents.h"
#include "editor/ecSyntMemoTypes.h"
#include "editor/ecUserRanges.h"
#include "engine/CaretPos.h"
#include "engine/ecClientList.h"
#include "engine/ecSyntAnal_clients.h"
#include "engine/ecSyntAnal_styletypes.h"
#include "engine/ecStrUtils_chars.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/ControlTypes.h"
#include "platform/Cursors.h"
#include "platform/TextStyle.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class QTimer;
class TBlockStaple;
class TBookmark;
class TBookmarks;
class TCanvas;
class TClientSyntAnalyzer;
class TCollapsedRanges;
class TDefaultStyles;
class TecBackGround;
class TecCaret;
class TEditModel;
class TEditView;
class TecHorzRuler;
class TecTextAttributes;
class TecTextMargins;
class TecTextMargin;
class TMenuItem;
class TLineLayout;
struct TLayoutView;
class TCustomGutterObject;
class TFont;
class TGutter;
class THintProps;
class TSyntAnimation;
class TSyntHintWindow;
class TLineNumbers;
class TLineStateDisplay;
class TKeyQueue;
class TLineInfo;
class TMarginView;
class TMarker;
class TNonPrinted;
class TPen;
class TRangeList;
class TStylesCollection;
class TStyleEntries;
class TSyntAnalyzer;
class TSyntSyncEdit;
class TSyntMemoCore;
class TSyntMemoStrings;
class TStream;
class TSyntStyles;
class TSyntKeyMapping;
class TSyntTextSource;
class TSyntaxFormat;
struct TTextStyle;
class TTabList;
class TTextRange;
class TUserRange;
class TUserRanges;
class IecFindDialog;
class IecPrinterClient;
class IEditorHost;
class TVisualLineIndex;
struct TUndoRec;
enum TTextOperation : quint8;

class TSyntMemoCore : public QObject, public IecTextClient, public IecSyntClient {
    Q_OBJECT

public:
    explicit TSyntMemoCore(QObject* Parent = nullptr);
    ~TSyntMemoCore() override;

    // The window, when the core has one; none leaves the core headless.
    IEditorHost* Host() const { return FHost; }
    void SetHost(IEditorHost* Value) { FHost = Value; }

    // ---- text and analysis -----------------------------------------------------------

    // The text store in use: the text source's when one is attached, else the own one.
    TSyntMemoStrings* Lines() const;
    TSyntMemoStrings* OwnLines() const { return FLines.get(); }
    TSyntTextSource* TextSource() const { return FTextSource.Get(); }
    // Attaches the editor to a shared text, or (none) back to its own store.
    void SetTextSource(TSyntTextSource* Value);
    // The lexer of the own analysis; none when the editor owns no analysis.
    TSyntAnalyzer* SyntaxAnalyzer() const;
    void SetSyntaxAnalyzer(TSyntAnalyzer* Value);
    // The analysis in use: the text source's whenever one is attached (even when it has
    // none), else the own one.
    TClientSyntAnalyzer* SyntObj() const;
    TSyntStyles* UserStyles() const { return FUserStyles.Get(); }
    void SetUserStyles(TSyntStyles* Value);
    TSyntKeyMapping* KeyMapping() const { return FKeyMapping.Get(); }
    void SetKeyMapping(TSyntKeyMapping* Value);

    QString Text() const;
    virtual void SetText(const QString& Value);
    int TextLength() const;
    bool Modified() const;
    void SetModified(bool Value);
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    int UndoLimit() const;
    void SetUndoLimit(int Value);
    int Charset() const;

    // Clears the analysis results (unless the text source is being replaced) and the line
    // layouts, then lays out the whole text again.
    void RefreshSyntax();

    // ---- commands (ecSyntMemoCore_commands.cpp) ----------------------------------------
    // Runs the command Command (a number of the key-mapping table) with its data, when it
    // is enabled now; a disabled command does nothing and reports nothing. Data points to
    // a TCaretPos for 17, 117, 217 and 430, to one QChar for 341 and to a zero-terminated
    // UTF-16 string (char16_t) for 342; other commands ignore it.
    virtual void ExecCommand(int Command, void* Data = nullptr);
    // Whether the command can run now.
    virtual bool IsCommandEnabled(int Command, void* Data = nullptr);
    // A typed character went in (command 341); APos is the caret's offset minus 1.
    virtual void DoInsertChar(QChar C, int APos);
    // The first find dialog listed among the clients (Replace false; a replace dialog
    // serves when there is no plain one) or the first replace dialog; none when none is.
    IecFindDialog* FindDialog(bool Replace) const;
    IecPrinterClient* PrinterClient() const;
    // A standard edit action runs its command; false for an action without one.
    bool ExecuteAction(TStandardEditAction Action);
    // While the control is focused an action with a command takes the command's enabled
    // state and the answer is true; otherwise false and Enabled is left alone.
    bool UpdateAction(TStandardEditAction Action, bool Focused, bool& Enabled);

    // ---- clients -----------------------------------------------------------------------

    // Lists an object once (none is ignored); its interfaces are looked up now. A client
    // destroyed while listed leaves the list.
    void AddClient(QObject* Client);
    void RemoveClient(QObject* Client);
    int ClientCount() const { return FSyntClients.Count(); }
    QObject* Clients(int Index) const { return FSyntClients.Items(Index); }
    const TSyntClientList& SyntClients() const { return FSyntClients; }

    // ---- IecTextClient / IecSyntClient -----------------------------------------------
    void TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange) override;
    void FormatChanged() override;
    void Finished() override;

    // ---- what the companions ask (IEditorOwner, through EditorOwner()) -----------------
    // The companions' view of this editor.
    IEditorOwner* EditorOwner() const;
    TCaretPos StrPosToCaretPos(TextPos Pos) const;
    TextPos CaretPosToStrPos(TCaretPos Pos) const;
    int LineCount() const;
    // The formats of the lexer of the analysis in use; none without one.
    TStylesCollection* LexerFormats() const;
    virtual void ApplyStyle(TTextStyle& Style, const TSyntaxFormat* Format);
    void Invalidate();
    // Drops the layout of lines From..To (To < 0: to the last line); with Clear the
    // layouts are freed rather than marked stale.
    void ResetLineHeights(bool Clear, TextLine From, TextLine To);
    virtual void UpdateEditor();
    bool IsDestroying() const { return FDestroying; }

    // Copies the settings of another editor; sub-objects are copied, never shared.
    virtual void Assign(const TSyntMemoCore* Source);

    // ---- updates -----------------------------------------------------------------------
    // The outermost update opens an undo group of the text store: every record added
    // until it closes undoes together.
    void BeginUpdate();
    // Closes an update; the outermost closes the undo group and, with doRefresh, brings
    // the scroll bars, the caret and the window up to date.
    void EndUpdate(bool doRefresh = false);
    int UpdateCount() const { return FUpdateCount; }

    // ---- caret and selection (the parts this layer needs) ------------------------------
    TCaretPos CaretPos() const { return FCaretPos; }
    // Keeps the caret on an existing line, and with soKeepCaretInText inside its text.
    void SetCaretPos(TCaretPos Value);
    TSyntSelectionMode SelectMode() const { return FSelectMode; }
    void SetSelectMode(TSyntSelectionMode Value);
    int CurrentLine() const { return FCaretPos.Y; }
    // The caret moves only to an existing line.
    void SetCurrentLine(int Value);
    bool CaretInText(TCaretPos Pos) const;
    int SelStart() const { return FSelStart; }
    int SelLength() const { return FSelLength; }
    // The column block: left() to right() (exclusive) logical columns, top() to bottom() lines.
    QRect SelRect() const { return FBlock; }

    // ---- logical columns (ecSyntMemoCore_positions.cpp) ---------------------------------
    // The logical column of character index X of the line text S, tabs expanded; an index
    // past the end counts one column per missing character (virtual space).
    int LinesPosToLogX(const QString& S, int X) const;
    // For a point on an existing line, X becomes the index of the character covering the
    // logical column X (past the end: the length plus the columns beyond); any other point
    // is returned unchanged.
    TCaretPos LogToLinesPos(TCaretPos P) const;

    // ---- export (ecSyntMemoCore_export.cpp), through the exporters registered above ----
    // The selection to the clipboard as text and block type, with soCopyAsRTF also as RTF;
    // nothing without a selection.
    void CopyToClipboard();
    // The whole text into a new file; a file that cannot be written raises and the
    // target stays as it was.
    void ExportToHTML(const QString& FileName);
    void ExportToRtf(const QString& FileName);

    // ---- settings ----------------------------------------------------------------------
    TSyntaxMemoOptions Options() const { return FOptions; }
    void SetOptions(TSyntaxMemoOptions Value);
    TSyntaxMemoOptionsEx OptionsEx() const { return FOptionsEx; }
    void SetOptionsEx(TSyntaxMemoOptionsEx Value);
    bool ReplaceMode() const { return FReplaceMode; }
    // The caret takes the mode's shape; OnChange fires.
    void SetReplaceMode(bool Value);
    TTabMode TabMode() const { return FTabMode; }
    void SetTabMode(TTabMode Value) { FTabMode = Value; }
    int BlockIndent() const { return FBlockIndent; }
    void SetBlockIndent(int Value) { FBlockIndent = Value; }
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    TSaveStateOptions SaveState() const { return FSaveState; }
    void SetSaveState(TSaveStateOptions Value) { FSaveState = Value; }
    bool DragTypeOLE() const { return FDragTypeOLE; }
    void SetDragTypeOLE(bool Value) { FDragTypeOLE = Value; }
    bool DefaultPopup() const { return FDefaultPopup; }
    void SetDefaultPopup(bool Value) { FDefaultPopup = Value; }
    bool IncSearchBack() const { return FIncSearchBack; }
    // A different direction or case mode stops a running incremental search.
    void SetIncSearchBack(bool Value);
    bool IncSearchIgnoreCase() const { return FIncSearchIgnoreCase; }
    void SetIncSearchIgnoreCase(bool Value);
    QString IncSearchStr() const { return FIncSearchStr; }

    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    int TextMargin() const { return FTextMargin; }
    void SetTextMargin(int Value);
    int LineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(int Value);
    int LineSpacingBefore() const { return FLineSpacingBefore; }
    void SetLineSpacingBefore(int Value);
    int LineSpacingAfter() const { return FLineSpacingAfter; }
    void SetLineSpacingAfter(int Value);
    TMonoFontMode MonoFontMode() const { return FMonoFontMode; }
    void SetMonoFontMode(TMonoFontMode Value);
    int Zoom() const { return FZoom; }
    void SetZoom(int Value);
    int StapleOffset() const { return FStapleOffset; }
    void SetStapleOffset(int Value);
    int CollapseLevel() const { return FCollpseLevel; }
    void SetCollapseLevel(int Value) { FCollpseLevel = Value; }
    TCollapseStyle CollapseStyle() const { return FCollapseStyle; }
    void SetCollapseStyle(TCollapseStyle Value);
    TColor CollapseBreakColor() const { return FCollapseBreakColor; }
    void SetCollapseBreakColor(TColor Value);
    bool DisableFolding() const { return FDisableFolding; }
    void SetDisableFolding(bool Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool FlatScrollBars() const { return FFlatScrollBars; }
    void SetFlatScrollBars(bool Value) { FFlatScrollBars = Value; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TSyntMemoPrintOptions PrintOptions() const { return FPrintOptions; }
    void SetPrintOptions(TSyntMemoPrintOptions Value) { FPrintOptions = Value; }
    int TopLine() const { return FLeftTopPos.Y; }
    int ScrollPosX() const { return FLeftTopPos.X; }
    // The text font ("Courier New" 10 at creation) and the background colour.
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // The character set of the store in use; writing it also sets the font's.
    void SetCharset(int Value);
    // Read as a version text; writing has no effect.
    static QString About() { return QStringLiteral("Version 3.10"); }

    // Companions.
    TTabList* TabList() const { return FTabList.get(); }
    void SetTabList(const TTabList* Value);
    TNonPrinted* NonPrinted() const { return FNonPrinted.get(); }
    void SetNonPrinted(const TNonPrinted* Value);
    TUserRanges* UserRanges() const { return FUserRanges.get(); }
    void SetUserRanges(const TUserRanges* Value);
    TPen* StaplePen() const { return FStaplePen.get(); }
    void SetStaplePen(const TPen* Value);
    TKeyQueue* KeyQueue() const { return FKeyQueue.get(); }
    void SetKeyQueue(const TKeyQueue* Value);
    TCollapsedRanges* Collapsed() const { return FCollapsed.get(); }
    TBookmarks* BookmarkObj() const { return FBookmarks.get(); }
    const std::vector<std::unique_ptr<TMarker>>& Markers() const { return FMarkers; }
    TRangeList* SearchMarks() const { return FSearchMarks.get(); }
    QTimer* ScrollTimer() const { return FScrollTimer; }
    QTimer* TimerScroll() const { return FTimerScroll; }
    QTimer* HintTimer() const { return FHintTimer; }

    // Text-area margins: Left = text margin (plus the gutter once it exists), Top = ruler.
    virtual QRect CalcTextAreaMargins() const;
    void UpdateMargins();
    QRect Margin() const { return FMargin; }

    // ---- drawing on a canvas ---------------------------------------------------------------
    // The canvas the editor paints and measures its own window with (not owned); none
    // for a core without a window. Another canvas (a printer's) scales what is drawn.
    TCanvas* Canvas() const { return FCanvas; }
    void SetCanvas(TCanvas* Value);
    // One block staple: a vertical line at X - StapleOffset from Y1 to Y2, with a tick to
    // the right at the top and at the bottom when asked.
    virtual void DrawStaple(TCanvas* Canvas, int X, int Y1, int Y2, bool DrawTop, bool DrawBottom, int Level,
                            TBlockStaple* Staple);
    // The default marker glyph: a small red triangle pointing up from (X, Y).
    virtual void DrawDefaultMark(TCanvas* Canvas, int X, int Y);
    // Called before the background of a line part (Line -1: an area without text) is
    // filled; true keeps the default fill out.
    virtual bool CustomDrawBackground(TCanvas* Canvas, const QRect& Rect, int Line);
    // Lets OnGetGutterImage fill the scratch list of the line's gutter objects.
    virtual void DoGetGutterImage(int Line);
    QList<TCustomGutterObject*>& LineInfos();
    // The style of the token rule of the token at a text position; none when there is no
    // analysis, no token there, or the token was not made by a token rule.
    TSyntaxFormat* FormatAtPos(int aPos) const;

    // ---- painting (ecEditView.cpp, entered from ecSyntMemoCore_paint.cpp) ----------------
    // Paints the part Clip of the client area on the own canvas. Whatever goes wrong while
    // the lines are painted is logged and goes no further: the canvas is handed back as
    // it came.
    virtual void Paint(const QRect& Clip);
    // A separator across the text area at Y, in Pen or else in Colour, one pixel wide.
    void DrawHorzLine(int Y, TColor Colour, const TPen* Pen);
    // The vertical text margins from Top to Bottom beside Line (-1: below the text).
    void DrawTextMargins(int Line, int Top, int Bottom);
    // The right margins drawn once for the whole height of a paint give the pixels the
    // pieces of every line would.
    bool TextMarginsAsOneLine() const;
    // 1 a fold starts on the line and is folded, 0 a foldable span starts there, -1 one
    // ends there, -2 the line lies inside one, -3 none (also outside the text and with
    // folding disabled).
    int IsLineCollapsed(int Line) const;
    // Fill and empty the list of the gutter objects shown beside the line being painted
    // (LineInfos); emptying frees the objects a handler made for the line.
    void CollectGutterObjects(int Line);
    void ClearGutterObjects();

    // ---- gutter painting (ecMarginView.cpp, entered from ecSyntMemoCore_paint.cpp) -------
    // The gutter beside a line from Top to Bottom: bands, number, images, fold line and
    // button (Fold: the line's fold state, the last line of the text ending an open fold).
    void PaintGutterLine(int Top, int Bottom, int Line, int Fold);
    // The bands between two y values; Line -1 (below the text) takes no line-state colour.
    void PaintGutterBands(int Line, int Top, int Bottom, TCanvas& Canvas);
    // The number of Line; Under: something else stands beside it, so only UnderColor shows it.
    void PaintLineNumber(bool Under, int Line, int Top, int Bottom);

    // ---- style list and line layout ----------------------------------------------------
    // The styles used where the lexer names none.
    TDefaultStyles* DefaultStyles() const { return FDefaultStyles.get(); }
    void SetDefaultStyles(const TDefaultStyles* Value);
    // A style drawn over the selection of this editor alone, in place of the lexer's or the
    // default one, while it is set (none: the usual one). A window marks text it holds for
    // the user this way; the lexer's style is shared by every editor of that language.
    TSyntaxFormat* SelectionStyleOverride() const;
    void SetSelectionStyleOverride(TSyntaxFormat* Value);
    // The style entries covering CurPos from the sources Flags names, and the next offset
    // where they may change (see TLineLayout).
    virtual int GetStyleList(int CurPos, TStyleEntries& List, int Flags, bool IncludeLine);
    // True when the list GetStyleList(Flags, without the line's styles) gives is the
    // analysis's alone: its styled ranges, then its token's style. No user range, handler,
    // external formatter or synchronized editing adds an entry, so a walk that changes
    // nothing may ask the analysis directly. An editor whose GetStyleList adds entries of
    // its own answers false.
    virtual bool StyleListFromAnalysisOnly(int Flags) const;
    // Runs Walk, which asks the style list of many runs and must change nothing in the
    // editor, with the view brought up to date once instead of on every GetStyleList.
    void RunStyleWalk(const std::function<void()>& Walk);
    int PrepareCanvasAt(TCanvas& Canvas, int Pos);
    // The one walk over a line: paints it, measures it, converts points and columns.
    QPoint ProcessLine(TCanvas& Canvas, TLineInfo& LineInfo, int Line, TProcessLineOper ProcType, const QRect& R,
                       QPoint Param, int FromPos = 0, int ToPos = 0);
    QSize DefTextExt() const;
    int CurrentFontHeight(const TCanvas& Canvas) const;
    QString CollapsedTextOfLine(int Line, int& Pos) const;
    QList<TBlockStaple*> GetLineStaples(int Line) const;
    std::vector<TMarker*> GetLineMarkers(int Line, int FromPos, int ToPos) const;
    // A letter, digit or "_" unless OnCheckChar says otherwise.
    virtual bool IsWordChar(QChar C) const;

    // ---- line metrics and coordinates (ecSyntMemoCore_metrics.cpp) -----------------------
    // Visits the shown lines from StartLine on (backwards unless Forward), passing over
    // folded lines and lines whose layout says hidden; with Exact a missing or stale layout
    // is computed first. Visit answers true to stop there. The answer is the line where
    // the walk stopped, else the line count (forwards) or -1; a start outside the text
    // gives 0 at once.
    using TVisibleLineVisitor = std::function<bool(int Line, TLineInfo* Info)>;
    int WalkVisibleLines(int StartLine, bool Forward, const TVisibleLineVisitor& Visit, bool Exact);
    // The valid layout of a line, laid out now when it has none or a stale one. Lines
    // outside the text share one default layout of a single default-height row.
    virtual TLineInfo* GetLineInfo(int Line);
    // The layout a line has now, none when it has none; nothing is computed.
    TLineInfo* LineDesc(int Line) const;
    // Visual lines: shown lines times their sub-lines (a line without layout counts one).
    int CalcLineCount(bool Exact);
    int VisualLineCount() const { return FLineCount; }
    int LineToLog(int Line, int SubLine);
    void LogToLine(int LogLine, int& Line, int& SubLine);
    // The nearest shown line from Line in the direction Grow (forwards when true).
    int SkipInvisible(int Line, bool Grow);
    // The nearest position a caret may stand on: a shown line, not inside a folded
    // range's label nor inside hidden text.
    TCaretPos SkipHidden(int X, int Line, bool Grow);
    // Client pixels of a caret position and back.
    QPoint CaretToMouse(int cX, int cY);
    TCaretPos MouseToCaret(int X, int Y);
    // The line under client Y; Y becomes the offset inside that line.
    int LineAtPos(int& Y);
    int LineHeight(int Line);
    int LineHeight(TCaretPos cp);
    int SingleLineHeight(int Line);
    int DefLineHeight() const;
    // Client y of the top of a line (lines above the top line give negative values).
    int LineTop(int Line, bool Exact = false);
    int VisibleLines();
    int VisibleCols() const;
    QRect TextArea() const;
    // The widest shown line on screen, in pixels (the horizontal scroll range).
    int WidestVisibleLine();
    // Unfold whatever hides the lines; true when something was unfolded.
    bool ShowLine(int aLine) { return ShowLines(aLine, aLine); }
    bool ShowLines(int FirstLine, int LastLine);
    bool IsOverCollapsedTextIcon(int X, int Y);
    int TokenAtPos(QPoint Pos);
    void InvalidateLines(int sLine, int eLine, bool UpdateHeights);
    void InvalidateTextRange(int StartPos, int EndPos, bool UpdateHeights);
    // Keeps the layout list in step after an edit at P that added (N > 0) or removed lines.
    void AdjustLineList(TCaretPos P, int N);
    // Decides whether the text can be laid out with one fixed character cell.
    void CheckMonoFont();
    // Without the cell layout, whether the runs' fonts measure every printable ASCII
    // character as one cell all the same (TLayoutView::MeasuredCell).
    void CheckMeasuredCell();
    bool MonoFont() const { return FMonoFont; }
    int TopSubLine() const { return FTopSubLine; }
    // Painting brackets: a caret move that laying out finds necessary while painting is
    // made once the paint is over.
    void BeginPaint() { ++FPaintDepth; }
    void EndPaint();
    // Brings the analysis up to Pos before a line is laid out; never processes events.
    virtual void ContinueAnalysis(int Pos);
    // The scroll bars follow the visual line count and the view (ecSyntMemoCore_scroll.cpp).
    virtual void UpdateScrollBars();


    // ---- the caret (ecSyntMemoCore_caret.cpp) ------------------------------------------
    int CaretStrPos() const;
    void SetCaretStrPos(int Value);
    // Marks the caret as placed, so the edit under way leaves it where it is.
    void SupressCaretChange() { FExternCaretChange = true; }
    bool ExternCaretChange() const { return FExternCaretChange; }
    // Shows the window's caret where the caret point is on screen, hides it elsewhere.
    void UpdateCaret();
    void InvalidateGutter();
    // Repaints the full width of the lines From..To.
    void InvalidateLineSpan(int From, int To);
    bool ShiftDown() const { return FShiftDown; }
    void SetShiftDown(bool Value) { FShiftDown = Value; }
    bool Dragging() const { return FDragging; }
    void SetDragging(bool Value) { FDragging = Value; }
    bool DragText() const { return FDragText; }
    void SetDragText(bool Value) { FDragText = Value; }
    bool KeyNavigate() const { return FKeyNavigate; }
    void SetKeyNavigate(bool Value) { FKeyNavigate = Value; }
    int KeepedXPos() const { return FKeepedXPos; }
    void SetKeepedXPos(int Value) { FKeepedXPos = Value; }
    int MarkedSelStart() const { return FMarkedSelStart; }
    void SetMarkedSelStart(int Value) { FMarkedSelStart = Value; }
    int DragPos() const { return FDragPos; }
    TCaretPos DragPosCaret() const { return FDragPosCaret; }

    // ---- positions (ecSyntMemoCore_positions.cpp) -------------------------------------
    int LineLength(int Line) const;
    TCaretPos LinesPosToLog(TCaretPos P) const;
    static bool ZeroTabAllowedAfter(QChar C);
    // The tab stop after Column for the tab at 1-based text position TabPos.
    int TabStopAfter(int Column, int TabPos) const;
    // Replaces the tabs of a piece of text (starting at TextPos, in logical column Column).
    void ExpandTabs(QString& S, int TextPos, int Column) const;
    TCaretPos CaretToVisual(TCaretPos P);
    TCaretPos VisualToCaret(TCaretPos V);
    int VisualLineIndex(int V);
    void VisualLineBounds(int V, int& Start, int& End);
    int VisualLineLength(int Pos);
    int VisualLineFromChar(int Pos);

    // ---- the selection (ecSyntMemoCore_selection.cpp) ----------------------------------
    void SetSelectionRange(int Start, int Length, bool Repaint);
    void SetSelection(int sStart, int sLength, bool DoNotMoveCaret);
    void SetSelStart(int Value) { SetSelection(Value, FSelLength, false); }
    void SetSelLength(int Value) { SetSelection(FSelStart, Value, false); }
    QString SelText() const;
    bool HaveSelection() const;
    void ResetSelection();
    bool PosInSelection(int Pos) const;
    bool PosInSelection(TCaretPos P) const;
    void SelectLine(int Line) { SelectLines(Line, Line); }
    void SelectLines(int First, int Last);
    void SelectAll();
    void WordRangeAtPos(TCaretPos P, int& Start, int& End) const;
    QString WordAtPos(TCaretPos P) const;
    void SelectWord();
    TCaretPos PrevWord(TCaretPos P) const;
    TCaretPos NextWord(TCaretPos P) const;
    // The column block, normalised; switches to column mode (refused without
    // soEnableBlockSel).
    void SetSelRect(QRect Value);

    // ---- scrolling (ecSyntMemoCore_scroll.cpp) -----------------------------------------
    // The one place the view moves; true when anything moved.
    bool ScrollText(int XScrollPos, int YScrollPos, int YSubLine);
    void SetScrollPosX(int Value);
    int ScrollPosY();
    void SetScrollPosY(int Value);
    void SetTopLine(int Value);
    bool ScrollCaret() { return ScrollCaret(FCaretPos, saNearestEdge, saNearestEdge); }
    bool ScrollCaret(TCaretPos Cp, TScrollAlignment VertAlign, TScrollAlignment HorzAlign);
    // The scrolling commands (311..322) the scroll bars and keys run.
    void ExecScrollCommand(int Command);
    // A scroll bar's action: Code as the window messages number them (0 line up .. 8 end
    // scroll), Pos the thumb position of a drag.
    void VScroll(int Code, int Pos);
    void HScroll(int Code, int Pos);
    TScrollStyle CurScroll() const { return FCurScroll; }
    QPoint ScrollDelit() const { return FScrollDelit; }
    // The window's size changed.
    virtual void Resize();
    virtual void DoScroll();
    // Middle-button automatic scrolling around a client point; a tick follows the mouse
    // at MouseY.
    void StartAutoScroll(QPoint Origin);
    void StopAutoScroll();
    bool AutoScrolling() const { return FDoScroll; }
    QPoint AutoScrollOrigin() const { return FDoScrollOrg; }
    void AutoScrollTick(int MouseY);
    void DrawScrollOrigin(TCanvas* Canvas) const;
    // Wheel turns in eighths of a degree (120 = one notch of 3 lines) and pixel moves;
    // whole lines scroll, the rest waits for the next turn.
    void WheelScroll(int AngleDelta, int PixelDelta);
    virtual void CollapsedChanged();

    // ---- caret shapes, text margins, ruler and background (ecSyntMemoCore_overlays.cpp) ----
    // Writing any of them copies the settings (Assign); the owned object stays.
    TecCaret* Caret() const { return FCaret.get(); }
    void SetCaret(const TecCaret* Value);
    TecTextMargins* TextMargins() const { return FTextMargins.get(); }
    void SetTextMargins(const TecTextMargins* Value);
    TecHorzRuler* HorzRuler() const { return FHorzRuler.get(); }
    void SetHorzRuler(const TecHorzRuler* Value);
    TecBackGround* BackGround() const { return FBackGround.get(); }
    void SetBackGround(const TecBackGround* Value);
    // The first text margin seen as the editor's right margin. Without text margins they
    // read 0, 0 and false, and writes are ignored.
    int RightMargin() const;
    void SetRightMargin(int Value);
    TColor RightMarginColor() const;
    void SetRightMarginColor(TColor Value);
    bool ShowRightMargin() const;
    void SetShowRightMargin(bool Value);
    // Kept for the settings; the window paints through its own back buffer either way.
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    // Whether text may be typed at offset Pos: not in a read-only editor; inside
    // read-only styled text only right after a writable character.
    virtual bool CanInsertText(int Pos);
    // ---- gutter (ecSyntMemoCore_gutter.cpp) ------------------------------------------------
    // The gutter, the line numbers and the line-state colours: owned, never replaced;
    // writing one copies the given settings into it.
    TGutter* Gutter() const { return FGutter.get(); }
    void SetGutter(const TGutter* Value);
    TLineNumbers* LineNumbers() const { return FLineNumbers.get(); }
    void SetLineNumbers(const TLineNumbers* Value);
    TLineStateDisplay* LineStateDisplay() const { return FLineStateDisplay.get(); }
    void SetLineStateDisplay(const TLineStateDisplay* Value);
    // The number text the gutter shows on a line; OnGetLineNumberStr may change it.
    virtual QString GetLineNumberStr(int Line);
    // What the gutter takes from the left of the text area: its width and the separator's
    // two pixels; nothing while it is hidden or has no width.
    int GutterSpace() const;

    // ---- folding and bookmarks (ecSyntMemoCore_fold.cpp, ecSyntMemoCore_bookmarks.cpp) ----
    // Folds the lines of an analysis range (not the line its end token starts when that
    // token starts the line); with Update the view follows.
    void CollapseRange(TTextRange* Range, bool Update);
    void CollapseUserRange(TUserRange* Range, bool Update);
    // Folds the lines between two offsets as the user's own fold, never checked again.
    void CollapseLines(int StartPos, int EndPos);
    // Folds the innermost foldable range around the end of Line.
    void CollapseNearest(int Line);
    // Unfolds a folded line, else folds what starts on it; false when there was nothing.
    bool ToggleCollapse(int Line);
    // Unfolds a fold with everything folded in it, or folds everything inside the span
    // that starts on Line (the span itself stays open).
    bool ToggleCollapseChildren(int Line);
    // The whole text (0, -1) or the folds starting in AStartPos..AEndPos - 1.
    void FullExpand(int AStartPos = 0, int AEndPos = -1);
    // Every foldable span of the whole text (0, -1) or of those inside the span.
    void FullCollapse(int AStartPos = 0, int AEndPos = -1);
    // Binds the folds a text change left unchecked to the new analysis again. KeepLayouts:
    // the lines' layouts still hold when no fold changed.
    void ValidateCollapsed(bool KeepLayouts = false);
    // Drops the layout of a line, which counts as one row until it is laid out again.
    void ResetLineInfo(int Line);
    void ClearBookmarks();
    TBookmark* FindBookmark(int Index) const;
    // The bookmark's offset, -1 when it is not set.
    int GetBookmark(int Index) const;
    // Sets or moves a bookmark (an offset outside the text is brought to its nearest end);
    // -1 removes it.
    void SetBookmark(int Index, int Value);
    void GotoBookmark(int Index);
    // Sets a bookmark at the caret, moves it there, or removes it from the caret line.
    void ToggleBookmark(int Index);
    // The number of the first bookmark on Line, -1 when none.
    int BookmarkForLine(int Line) const;

    // ---- markers, search marks, incremental search and jumps (ecSyntMemoCore_marks.cpp,
    // ecSyntMemoCore_incsearch.cpp) ----
    // Remembers cp and the view as the newest marker.
    TMarker* CreateMarker(TCaretPos cp);
    void DropMarker(TCaretPos Pos);
    // Back to the newest marker, which is forgotten; false when there is none.
    bool CollectMarker();
    // Exchanges the caret with the newest marker; false when there is none.
    bool SwapMarker();
    // Plays an animation at the bottom-left corner of the caret cell.
    void AnimateCaret(TAnimationType AnimType);
    void ResetSearchMarks();
    // A mark over sLength characters from sStart (kept inside the text); without DoAdd it
    // replaces the others and the view is repainted, with it the caller repaints.
    void SetSearchMark(int sStart, int sLength, bool DoAdd);
    // The caret to the start of the next (prior) mark, wrapping round; false without marks.
    bool GotoNextSearchMark();
    bool GotoPriorSearchMark();
    // FromPos -1: from the caret.
    void IncSearchStart(int FromPos);
    void IncSearchStop();
    bool IncSearching() const { return FIncSearch; }
    int IncSearchPos() const { return FIncSearchPos; }
    // Searches for Value while a search runs; a value not found changes nothing.
    void SetIncSearchStr(const QString& Value);
    // Between the opening and the closing token of the range whose token holds the caret.
    bool JumpToMatchDelim();
    // A user range over the selection; none without a selection.
    TUserRange* CreateUserRange(bool ACollapsable, const QString& AStyle, TLineBreakBound ALineBreaks);
    TUserRange* CurrentUserRange() const;
    // ---- synchronized editing (ecSyncEdit.h) ------------------------------------------------
    // Owned, never replaced; writing copies the given settings into it. It follows the text
    // changes and the caret and adds its styles to the style list; OnCanSyncEdit may veto
    // word groups as they are made.
    TSyntSyncEdit* SyncEditing() const { return FSyncEditing.get(); }
    void SetSyncEditing(const TSyntSyncEdit* Value);

    // ---- editing primitives, undo and the clipboard (ecSyntMemoCore_edit*.cpp,
    // ecSyntMemoCore_undo.cpp, ecSyntMemoCore_clipboard.cpp) ----------------------------------
    // Every change the editor makes to its text goes through these: protection is checked,
    // the host may veto or adjust, synchronized ranges follow, the undo record is kept.
    virtual bool CanDeleteText(int Pos, int Count);
    // The read-only answer of a style list: the lexer's default style, then every style
    // with the read-only flag in order, the last one winning.
    bool StylesReadOnly(const TStyleEntries& List) const;
    bool CanClearSelection();
    // Text changes that record nothing (undo and redo apply records through these).
    virtual void DoInsertText(int Pos, const QString& S);
    virtual void DoDeleteText(int Pos, int Count);
    // The host's last word on a change; it may move the span or change the text.
    virtual bool DoBeforeInsert(int& Pos, QString& S);
    virtual bool DoBeforeDelete(int& Pos, int& Count);
    // Mirrors a change (Count < 0 deletes -Count characters, S inserts) into the
    // synchronized-editing ranges; true when it made the change there itself.
    bool SyncEditChange(int& Pos, int Count, const QString& S);
    void AddUndo(TTextOperation Operation, const QString& InsText, const QString& DelText, int Position,
                 bool CaretChanged);
    // The blanks (and line breaks) that fill virtual space up to a caret point.
    QString VirtualSpaceFill(TCaretPos P) const;
    // Inserts at the caret (a caret in virtual space first fills it with blanks).
    void InsertText(const QString& S);
    // Deletes Count characters after (Count > 0) or before (Count < 0) the caret; a CR LF
    // pair is never split.
    void DeleteText(int Count);
    // Replaces Count characters at Pos; false (and nothing done) when they may not be
    // deleted. The caret stays.
    bool ReplaceText(int Pos, int Count, const QString& RepStr);
    // Deletes the selection, leaving read-only parts in place (unless soNoReadOnly).
    void ClearSelection();
    // Deletes the writable parts of the spans (start, end offsets), from the last to the first.
    void DeleteWritableParts(const std::vector<std::pair<int, int>>& Spans);
    // Empties the text; the caret goes to the start.
    void Clear();
    // Writing the selection inserts the value at the caret and selects it.
    void SetSelText(const QString& Value);

    // Moves (or with Copying copies) the selection to a caret point.
    void MoveText(TCaretPos toCaretPos, bool Copying);
    // Inserts the lines as a column block with its top left at CarPos; the answer is the
    // offset after the last inserted row (0 for no lines).
    int InsertTextBlock(const QStringList& Block, TCaretPos CarPos);

    // ---- text dragged over the editor and dropped (ecSyntMemoCore_drop.cpp) -------------
    TecOleBeginDragText OnOleBeginDrag;
    TecOleDragEvent OnOleDragEnter;
    TecOleDragEvent OnOleDragOver;
    TecOleDragEvent OnOleDrop;
    // A drag over the control, Pt in client pixels; each step answers the effect. Entering
    // answers false when the data holds no text: the window then hands the drag on.
    bool OleDragEnter(const QMimeData* Data, Qt::KeyboardModifiers KeyState, QPoint Pt, Qt::DropAction& Effect);
    Qt::DropAction OleDragOver(const QMimeData* Data, Qt::KeyboardModifiers KeyState, QPoint Pt);
    void OleDragLeave();
    Qt::DropAction OleDrop(const QMimeData* Data, Qt::KeyboardModifiers KeyState, QPoint Pt);
    // The window lost the focus or Escape was pressed: every drag of the mouse ends.
    void CancelMode();

private:
    // The selection a drag of this control took, to tell whether the text under it
    // changed before the drop.
    struct TDraggedSelection {
        int SelStart = 0;
        int SelLength = 0;
        QRect Block;
        QString Text;
    };
    TDraggedSelection FDraggedSelection;
    bool DraggedSelectionIntact() const;

public:
    // Replaces the tabs between the 1-based positions AStart and AEnd (-1: the text end)
    // by blanks up to their tab stops.
    void ConvertTabs(int AStart, int AEnd);

    // The clipboard (ecSyntMemoCore_clipboard.cpp). Clipboard and conversion errors end a
    // paste quietly (logged once); running out of memory does not.
    void CutToClipboard();
    void PasteFromClipboard();
    bool CanPaste();
    // The command a standard edit action runs (0: none).
    static int ActionCommand(TStandardEditAction Action);

    // Undo and redo (ecSyntMemoCore_undo.cpp).
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    // One record undone or redone; the answer is where the caret goes.
    int UndoStep();
    int RedoStep();
    // Whether two consecutive records (A the earlier) undo as one with soGroupUndo.
    static bool CanMergeUndo(const TUndoRec& A, const TUndoRec& B);
    void ClearUndo();
    void ClearRedo();
    // The modified-state handler lives in the own store; with a text source attached it is
    // also given to the source's store.
    void SetOnModifiedChanged(std::function<void(TSyntMemoStrings* Sender)> Value);

    // ---- notices -------------------------------------------------------------------------
    virtual void Change();

    // ---- events ----------------------------------------------------------------------------
    TSyntMemoNotifyEvent OnCaretPosChanged;
    TGetGutterImageEvent OnGetGutterImage;
    TGetLineHighlightEvent OnLineHighLight;
    TGutterClickEvent OnGutterClick;
    TGetTokenHintEvent OnGetTokenHint;
    TAfterInsertChar OnInsertChar;
    TSyntMemoNotifyEvent OnChange;
    TGetLineNumberStringEvent OnGetLineNumberStr;
    TDrawTokenEvent OnDrawToken;
    TLineDrawEvent OnBeforeLineDraw;
    TLineDrawEvent OnAfterLineDraw;
    TSetBookmarkEvent OnSetBookmark;
    TAnimateEvent OnAnimate;
    TIncSearchChangeEvent OnIncSearchChange;
    TSyntTextChangedEvent OnTextChanged;
    TGetStyleEntryEvent OnGetStyleEntry;
    TSyntMemoNotifyEvent OnMouseEnter;
    TSyntMemoNotifyEvent OnMouseLeave;
    TSyntMemoNotifyEvent OnFinishAnalysis;
    TGetMouseSelMode OnGetMouseSelMode;
    TCanSyncEditEvent OnCanSyncEdit;
    TExecuteCommandEvent OnExecuteCommand;
    TSyntMemoNotifyEvent OnSelectionChanged;
    // Before an undo or a redo changes the text.
    TSyntMemoNotifyEvent OnBeforeUndo;
    TBookmarkDeleteEvent OnDeleteBookmark;
    TSyntMemoNotifyEvent OnScroll;
    TCheckCharEvent OnCheckChar;
    TPasteFromClipboard OnPasteFromClipboard;
    TGetLineStyleEvent OnGetLineStyle;
    TGetRightMarginEvent OnGetRightMargin;
    TSyntMemoNotifyEvent OnZoom;
    TBeforeInsertEvent OnBeforeInsert;
    TBeforeDeleteEvent OnBeforeDelete;
    TExecuteCommandEvent OnEnableCommand;
    TBeforeDrawStaple OnBeforeDrawStaple;
    TCanInsertEvent OnCanInsert;
    TCanDeleteEvent OnCanDelete;
    TAfterCalcLineInfo OnAfterCalcLineInfo;
    TSyntMemoNotifyEvent OnCollapsedChanged;

    // ---- files (ecSyntMemoCore_files.cpp) -------------------------------------------------
    // Reads the file into the store in use (coding by its mark or the store's coding check,
    // line breaks as found). Only a read that succeeded resets the document: folds, markers,
    // bookmarks, user ranges and undo go, the text is no longer modified and the caret is at
    // the start. A read that fails raises and leaves text, codings and all of that as they were.
    void LoadFromFile(const QString& FileName);
    // The same over an open stream, from its current position.
    void LoadFromStream(TStream& Stream);
    // The same with a text a store of its own has read already (TSyntMemoStrings::
    // TakeLoadedText): the document is reset as after a read here.
    void TakeLoadedText(TSyntMemoStrings& Loaded);
    // Drops what belongs to the text that was loaded before: folds, markers, bookmarks,
    // user ranges and the undo list.
    void ClearCustObject();

    // ---- saving (ecSyntMemoCore_save.cpp) ------------------------------------------------
    // Writes the text in the store's coding, mark and line breaks into a temporary file
    // beside FileName, which takes the file's place only once it is complete. Only a write
    // that succeeded clears the modified mark and fires OnChange; a failure raises (a coding
    // that cannot hold a character: ELostCharsError before anything is written) and leaves
    // the file, the text, the undo list and the modified mark as they were. Trailing blanks
    // (spaces and tabs) go first when the text is modified, unless the options keep them or
    // KeepBlanks asks to (a file that is no text, whose bytes must go back as they were).
    void SaveToFile(const QString& FileName, bool KeepBlanks = false);
    // The same into an open stream, from its current position.
    void SaveToStream(TStream& Stream);

    // ---- the editor state file (ecSyntMemoCore_state.cpp) --------------------------------
    // The view of the document (caret, selection, word wrap, non-printing characters,
    // scroll position, folding switch, markers, bookmarks, user ranges), as far as
    // SaveState asks, in an INI file of any name. Neither raises: an error goes to the
    // standard exception report. Reading a missing file does nothing; positions that no
    // longer fit the text are brought inside it or dropped.
    void LoadStateFromFile(const QString& FileName);
    void SaveStateToFile(const QString& FileName);
    // Takes and restores snapshots of the same view (ecMemoStateStorage.cpp).
    friend class TecMemoStateStorage;

    // ---- indentation, letter case, trailing blanks (ecSyntMemoCore_indent.cpp) -----------
    // Indents lines sl .. el by Count logical columns (negative unindents) from column XPos;
    // without BreakAlign an unindent keeps the lines' positions relative to each other.
    void IndentLines(int sl, int el, int Count, int XPos, bool BreakAlign);
    void ShiftSelection(int Count, bool BreakAlign);
    // Blanks and tabs that reach logical column Len.
    QString GetIndentString(int Len, bool OnlySpaces);
    // Logical column of the first character that is neither blank nor tab; -1 when none.
    int StringIndent(const QString& S);
    // Re-cases Count characters from Pos; true when the text changed.
    bool ChangeCase(int Pos, int Count, TChangeCase Oper);
    void SelChangeCase(TChangeCase Oper);
    void RemoveTrailingBlanks(bool WithUndo);

    // ---- line tools and new lines (ecSyntMemoCore_linetools.cpp, ecSyntMemoCore_newline.cpp,
    // ecSyntMemoCore_autocase.cpp) ----------------------------------------------------------
    // The selected lines (the caret line without a selection); the answer is their number.
    int GetSelectedLines(int& FirstLine, int& LastLine);
    // Puts the lexer's line comment in front of lines FirstLine..LastLine, or takes one away
    // where it is the first thing after the indent; -1 takes the selected lines.
    void LineComments(bool CommentLines, int FirstLine, int LastLine);
    // Sorts three lines or more by the user locale's collation, from logical column LogXPos
    // (0: the whole line); ToLine -1 is the last line.
    void SortLines(bool Ascending, bool CaseSensitive, int FromLine, int ToLine, int LogXPos);
    void SortSelection(bool Ascending, bool CaseSensitive);
    bool CanSortSelection();
    // Swaps the selected lines with the line above (below).
    void MoveSelLines(bool MoveUp);
    bool CanMoveSelLines(bool MoveUp);
    // A copy of the line on a line of its own above it.
    void DuplicateLine(int Line);
    // Lines the tokens of FromLine..ToLine up in columns.
    void AlignTokens(int FromLine, int ToLine);
    void AlignTokensSel();
    // Moves the first occurrence of the given tokens on each line to one column.
    void AlignLines(const QStringList& Tokens, bool ByFirst, int FromLine, int ToLine);
    // Tokens: one token a line.
    void AlignSelectedLines(const QString& Tokens, bool ByFirst);
    // Replaces the tabs between the 1-based positions by blanks to their tab stops; the
    // answer is the number of tabs replaced.
    int UnTabText(int FromPos, int ToPos);
    // Breaks the line at the caret, indents the new line and closes the open blocks.
    void InsertNewLine(int Indent, bool DoNotMoveCaret, bool SoftBreak);
    // Re-cases the last span whose style asks for a letter case and differs from it; true
    // when the text changed (the analysis then runs again).
    bool ApplyAutoCase();
    // The line break every new line gets: the store's own (TSyntMemoStrings::NewLineBreak).
    QString StoreLineBreak() const;

    // ---- hints (ecSyntMemoCore_hint.cpp) ------------------------------------------------
    // Hides the hint and arms the hint timer again.
    void ResetHint();
    // Shows the hint for a client point (the hint timer's step).
    virtual void ShowMouseHint(QPoint P);

    // ---- hint window, hint settings and the caret animation (ecSyntMemoCore_hint*.cpp) --
    // Owned, made with the editor; writing the settings copies them.
    TSyntHintWindow* HintWindow() const { return FHint.get(); }
    THintProps* HintProps() const { return FHintProps.get(); }
    void SetHintProps(const THintProps* Value);
    TSyntAnimation* Animation() const { return FAnimation.get(); }
    void SetAnimation(const TSyntAnimation* Value);
    // The hint timer's step: a shown hint goes, else the hint for the resting mouse comes.
    void HintTimerTick();
    // While the mouse stays inside this client rectangle the hint stays.
    QRect HintSense() const { return FHintSense; }
    // A shown hint is 1, a waiting timer 0.
    int HintTimerTag() const { return FHintTimerTag; }
    // The hint kinds. Rectangles are client pixels except ShowHintAt's (screen pixels);
    // Time is how long the hint stays, in milliseconds.
    void ShowHintAt(const QString& Text, const QRect& R, int Time);
    void ShowHintNear(const QString& Text, QPoint P, int Time, bool FullWidth);
    void ShowGutterHint(const QString& Text, const QRect& R);
    void ShowCollapsedHint(int Line, const QRect& R);
    bool ShowCollapsedIconHint(int X, int Y);
    bool ShowEmbeddedObjectHint(int X, int Y);
    // The line number beside the vertical scroll box while it is dragged.
    void ShowScrollHint();
    // The line walk with print options of its own for a canvas other than the editor's
    // (the hint's preview of lines); the editor's PrintOptions stay as they are.
    QPoint ProcessLineWithOptions(TSyntMemoPrintOptions Options, TCanvas& Canvas, TLineInfo& LineInfo, int Line,
                                  TProcessLineOper ProcType, const QRect& R, QPoint Param = QPoint());

protected:
    // The hint of a token; OnGetTokenHint may give or change it.
    virtual void DoGetTokenHint(int TokenIndex, QString& HintText);

private:
    void MakeHints();
    std::unique_ptr<THintProps> FHintProps;
    std::unique_ptr<TSyntHintWindow> FHint;
    std::unique_ptr<TSyntAnimation> FAnimation;
    int FHintTimerTag = 0;
    // Set while the preview's walk runs, in place of FPrintOptions.
    std::optional<TSyntMemoPrintOptions> FPreviewPrintOptions;

public:
    // ---- dragging text out (ecSyntMemoCore_drag.cpp) -----------------------------------
    // Starts a drag of the selection; true when it was dropped somewhere.
    bool BeginOLEDrag();

    // ---- the mouse (ecSyntMemoCore_mouse*.cpp) ---------------------------------------------
    // Button is the button that changed, Shift the keys held; DoubleClick marks the second
    // press of a double click (the window counts the clicks). X and Y are client pixels.
    virtual void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool DoubleClick = false);
    virtual void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // A mouse selection from P: without Shift it starts there, with Shift the old anchor stays.
    void StartMouseSelection(TCaretPos P, Qt::KeyboardModifiers Shift);
    virtual TSyntSelectionMode GetMouseSelMode(Qt::KeyboardModifiers Shift);
    virtual void GutterClick(int Line, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint XY);
    // The bookmark or gutter object drawn under a gutter point; none elsewhere.
    TCustomGutterObject* GutterObjectAt(QPoint XY);
    // The block staple drawn under a point, within a pixel; none elsewhere.
    TBlockStaple* StapleAt(int X, int Y);
    // The text margin line less than 3 pixels from X (the last one listed wins).
    TecTextMargin* TextMarginAt(int X, bool OnlyVisible);
    virtual void DoDragTextMargin(TecTextMargin* Margin, int Pos);
    // The cursor over the text at a point; the plug-ins may change it.
    virtual TCursor GetCursorAt(int X, int Y, Qt::KeyboardModifiers Shift);
    // Shows a cursor over the control; the text cursor (Cursor) stays what it is.
    void SetMouseCursor(TCursor C);
    TCursor MouseCursor() const { return FMouseCursor; }
    // The drag-scroll step: moves the caret toward a mouse outside the text.
    void ScrollTimerTick();
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    bool DraggingStaple() const { return FDragStaple.Active; }
    int DraggedTextMargin() const { return FDraggedTextMargin; }
    // Milliseconds of a monotonic clock; the click counting reads it (tests replace it).
    std::function<quint32()> MouseClock;
    // Milliseconds within which a second click is a double click; none: the desktop's.
    std::function<int()> DoubleClickTime;
    using TSyntMouseEvent = std::function<void(TSyntMemoCore* Sender, Qt::MouseButton Button,
                                               Qt::KeyboardModifiers Shift, int X, int Y)>;
    using TDragTextMarginEvent = std::function<void(TSyntMemoCore* Sender, TecTextMargin* Margin, int& Pos)>;
    // A handler that sets Handled has done all a press should do: the editor then neither
    // moves the caret nor starts a selection or a drag.
    using TSyntMouseDownEvent = std::function<void(TSyntMemoCore* Sender, Qt::MouseButton Button,
                                                   Qt::KeyboardModifiers Shift, int X, int Y, bool& Handled)>;
    TSyntMouseDownEvent OnMouseDown;
    TSyntMouseEvent OnMouseMove;  // Button is Qt::NoButton
    TSyntMouseEvent OnMouseUp;
    TDragTextMarginEvent OnDragTextMargin;
    // Shows a popup menu (a gutter's or a gutter object's) at a screen point: the widget's
    // job; without it no menu shows.
    std::function<void(TMenuItem* Menu, QPoint ScreenPos)> ShowPopupMenu;

Q_SIGNALS:
    // The frame or the scroll bars must be set up again (BorderStyle, ScrollBars,
    // Transparent changed); the widget answers it.
    void WindowStyleChanged();

protected:
    // The whole-text refresh and the text-change notice of the store in use.
    virtual void DoTextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange);
    virtual void DoSelectionChanged();
    // The caret moved: synchronized editing, the ruler, the clients and the event; true
    // asks for a repaint of everything.
    virtual bool DoCaretPosChanged();
    // Where the caret animation starts; the animation itself draws.
    virtual void DoAnimate(QPoint Pt, TAnimationType AnimType);
    // ---- fields, in the order the editor's model lists them -----------------------------
    std::unique_ptr<TSyntMemoStrings> FLines;
    TCaretPos FLeftTopPos;  // X first visible column, Y first visible line
    int FSelStart = 0;
    int FSelLength = 0;
    TCaretPos FCaretPos;
    bool FDragging = false;
    bool FDragText = false;
    int FDragPos = 0;
    QTimer* FScrollTimer = nullptr;  // owned (child)
    std::unique_ptr<TClientSyntAnalyzer> FSyntRanges;
    bool FReplaceMode = false;
    TTabMode FTabMode = tmSpaces;
    TCursor FCursor = crIBeam;
    TVertAlignment FVertAlignment = vaCenter;  // reset for every run, set by styles
    bool FShiftDown = false;
    std::unique_ptr<TBookmarks> FBookmarks;
    QRect FBlock;  // column block: Left/Right logical columns, Top/Bottom lines
    TCaretPos FDragPosCaret;
    std::unique_ptr<TCollapsedRanges> FCollapsed;
    TScrollStyle FScrollBars = ssBoth;
    TSyntClientList FSyntClients;
    TComponentRef<TSyntTextSource> FTextSource;
    // The text source as a formatter of the lines it holds, or none; set with the source.
    IecExternalFormatter* FSourceFormatter = nullptr;
    std::unique_ptr<TTabList> FTabList;
    std::unique_ptr<TNonPrinted> FNonPrinted;
    int FTextMargin = 2;
    TComponentRef<TSyntKeyMapping> FKeyMapping;
    int FBlockIndent = 2;
    quint16 FFirstKey = 0;
    TSyntaxMemoOptions FOptions;
    bool FReadOnly = false;
    TEditCharCase FCharCase = ecNormal;
    int FCollpseLevel = -1;
    std::unique_ptr<TRangeList> FSearchMarks;
    std::vector<std::unique_ptr<TMarker>> FMarkers;
    bool FHiddenStyle = false;
    std::unique_ptr<TUserRanges> FUserRanges;
    TComponentRef<TSyntStyles> FUserStyles;
    std::unique_ptr<TPen> FStaplePen;
    int FStapleOffset = 2;
    bool FWordWrap = false;
    TSyntMemoPrintOptions FPrintOptions;
    TSyntSelectionMode FSelectMode = msNone;
    bool FExternCaretChange = false;
    bool FIncSearch = false;
    int FIncSearchPos = 0;
    bool FIncSearchBack = false;
    QString FIncSearchStr;
    bool FIncSearchIgnoreCase = true;
    int FLineSpacing = 1;
    bool FFlatScrollBars = false;
    TCollapseStyle FCollapseStyle = csRegionName;
    TColor FCollapseBreakColor = clSilver;
    TLineInfoList FLinesDesc;  // the lines laid out, made on demand
    std::unique_ptr<TLineInfo> FDefaultLineDesc;
    int FTopSubLine = 0;
    int FLineCount = 0;
    bool FDefaultPopup = true;
    bool FDisableFolding = false;
    bool FMonoFont = false;
    QSize FDefExt;
    QSize FMeasuredCell;
    // What the measured cell was last found for: the canvas and the editor's font on it.
    // Measuring takes a few milliseconds, and the check runs on every new text.
    struct MeasuredCellKey {
        TCanvas* canvas = nullptr;
        QFont font;
        QSize cell;
    };
    std::optional<MeasuredCellKey> FMeasuredCellOf;
    // Whether every style a run may be drawn in keeps the editor's face and size.
    bool StylesKeepFont();
    TMonoFontMode FMonoFontMode = mfVariable;
    quint32 FLastDblClick = 0;
    bool FSkipHltClear = false;
    bool FKeyNavigate = false;
    int FLineSpacingBefore = 0;
    int FLineSpacingAfter = 0;
    TSaveStateOptions FSaveState;
    bool FDragTypeOLE = false;
    TCaretPos FColPos;
    bool FMultiLine = true;
    int FKeepedXPos = -1;
    int FMarkedSelStart = -1;
    int FSelectedEmbObj = -1;
    std::unique_ptr<TKeyQueue> FKeyQueue;
    TSyntaxMemoOptionsEx FOptionsEx;
    TBorderStyle FBorderStyle = bsSingle;
    QRect FMargin;
    QPoint FScrollDelit{1, 1};
    TScrollStyle FCurScroll = ssNone;
    int FZoom = 100;
    QRect FHintSense;
    bool FTransparent = false;
    TAlignment FAlignment = taLeftJustify;
    bool FImeComp = false;
    QPoint FDoScrollOrg;
    bool FDoScroll = false;
    QTimer* FTimerScroll = nullptr;  // owned (child)
    QTimer* FHintTimer = nullptr;    // owned (child)
    int FUpdateCount = 0;
    std::unique_ptr<TFont> FFont;
    TColor FColor = clWindow;

private:
    class TOwnerLink;
    // What painting reads of the editor, and the views that paint the text area and the
    // gutter from it (ecSyntMemoCore_paint.cpp forwards to them). The margin view holds the
    // scratch list of the gutter objects of a line.
    friend class TEditModel;
    std::unique_ptr<TEditModel> FModel;
    std::unique_ptr<TMarginView> FMarginView;
    std::unique_ptr<TEditView> FEditView;

    // The gutter and what it shows (ecSyntMemoCore_gutter.cpp).
    void CreateGutter();
    void FreeGutter();
    // Copies the line numbers and the gutter of another editor (in that order).
    void AssignGutter(const TSyntMemoCore* Source);
    // After the whole text or its line count changed: the numbers may need more room.
    void UpdateLineNumbersWidth();
    std::unique_ptr<TGutter> FGutter;
    std::unique_ptr<TLineNumbers> FLineNumbers;
    std::unique_ptr<TLineStateDisplay> FLineStateDisplay;

    // The walk over lines, with its view of this editor brought up to date.
    TLineLayout& Layout() const;
    void MakeLayout();
    std::unique_ptr<TDefaultStyles> FDefaultStyles;
    QPointer<TSyntaxFormat> FSelectionStyleOverride;
    std::unique_ptr<TLayoutView> FLayoutView;
    std::unique_ptr<TLineLayout> FLayout;

    void LeaveTextSource(TSyntTextSource* Source);
    void TextSourceRemoved();
    void LexerRemoved();
    void RefreshSyntaxAll(bool ClearAnalysis);

    // The visual-line sums of FLinesDesc and the folds (ecSyntMemoCore_metrics.cpp).
    void SyncVisualLines();
    void SyncLineValue(int Line);
    void ResizeLinesDesc(int Count);
    bool FoldHidden(int Line) const;
    void MoveCaretOutOfHidden();
    void FontChanged();
    std::unique_ptr<TVisualLineIndex> FVisualLines;
    std::vector<std::pair<int, int>> FFoldSnapshot;  // hidden intervals the index reflects
    int FFoldRevision = -1;
    int FPaintDepth = 0;
    bool FCaretMovePending = false;

    // Scrolling: the wheel turns not yet scrolled.
    int FWheelRest = 0;
    bool FScrollBarsPending = false;  // asked for while painting, set once the paint is over
    int FWheelPixelRest = 0;
    void AutoScrollTimerTick();
    bool CurrentLineHighlighted() const;
    void LineModeWiden(int& Start, int& Length) const;

    // Caret shapes, text margins, ruler and background.
    void MakeOverlays();
    void FreeOverlays();
    void OverlaySettingsChanged();
    bool ReadOnlyStylesAt(int Pos);
    std::unique_ptr<TecCaret> FCaret;
    std::unique_ptr<TecBackGround> FBackGround;
    std::unique_ptr<TecHorzRuler> FHorzRuler;
    std::unique_ptr<TecTextMargins> FTextMargins;
    bool FDoubleBuffered = false;

    IEditorHost* FHost = nullptr;
    TCanvas* FCanvas = nullptr;
    // The lexer of the own analysis, followed so its destruction frees that analysis.
    TComponentRef<TSyntAnalyzer> FLexer;
    // The store of a text source into which the own store's modified handler was copied;
    // the copy goes when the editor leaves that source.
    TSyntMemoStrings* FModifiedHandlerCopiedTo = nullptr;
    bool FDestroying = false;
    std::unique_ptr<TOwnerLink> FOwnerLink;

    // Synchronized editing.
    void MakeSyncEditing();
    std::unique_ptr<TSyntSyncEdit> FSyncEditing;

    // Running commands (ecSyntMemoCore_commands*.cpp, ecSyntMemoCore_navigation.cpp).
    bool BuiltInEnabled(int Command, void* Data);
    // False when no row of the plain commands up to 568 names the number.
    bool ExecPlainCommand(int Command, void* Data);
    void ExecServiceCommand(int Command);
    void ExecNavigation(int Command, void* Data);
    void RunNavigationBase(int Base, void* Data, int& KeptColumn);
    bool SmartCaretMove(int Base);
    // The point vertical moves start from; KeptColumn the visual column to keep, or -1.
    TCaretPos VerticalStartPoint(int& KeptColumn);
    void MoveCaretTo(int X, int Line, bool Grow);
    void BackDelete();
    void TypeChar(QChar C);
    void InsertTab();
    int SmartTabColumn(int VisualColumn);
    int NextWordRun() const;
    int PrevWordRun() const;
    int CaretLineIndent(int Line, int IfBlank) const;

    // ---- the selection's rich formatting (ecTextAttributes.cpp) ------------------------
public:
    // Reads and changes the formatting of the selected text through an embedded-objects
    // text source; made with the editor's first use of it, freed with the editor.
    TecTextAttributes* SelAttributes() const;

private:
    mutable TecTextAttributes* FSelAttributes = nullptr;
    // ---- the mouse (ecSyntMemoCore_mouse*.cpp) ----------------------------------------
    // The staple being dragged, kept by its lines and place: the analysis may replace
    // its staples while the mouse is down.
    struct TStapleDrag {
        bool Active = false;
        int FirstLine = 0;
        int LastLine = 0;
        int XPos = 0;
    };
    TStapleDrag FDragStaple;
    int FDraggedTextMargin = -1;  // index in TextMargins, -1 none
    TCursor FMouseCursor = crIBeam;
    QPoint FLastMousePos;  // the last point the mouse was reported at
    quint32 MouseTicks() const;
    int DoubleClickInterval() const;
    void StopMiddleScroll();
    bool MouseDownInGutter(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TCaretPos P);
    void FireTokenClick(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, TCaretPos P);
    bool OfferPlugIns(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    TCursor GutterCursorAt(int X, int Y);
    TCursor ChooseMouseCursor(Qt::KeyboardModifiers Shift, int X, int Y);
};
