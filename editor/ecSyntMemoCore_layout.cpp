// The editor's style list and line walk: the core keeps the walk's view of itself up to
// date and forwards to it.
#include "editor/EditorHost.h"
#include "editor/ecBackGround.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecEmbObj.h"
#include "editor/ecLineLayout.h"
#include "editor/ecMarginView.h"
#include "editor/ecMarker.h"
#include "editor/ecStyleList.h"
#include "editor/ecSyncEdit.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTextMargins.h"
#include "engine/ecStrUtils_chars.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/TextMeasure.h"

void TSyntMemoCore::MakeLayout()
{
    FLayoutView = std::make_unique<TLayoutView>();
    FLayout = std::make_unique<TLineLayout>(*FLayoutView);
    TLayoutView& v = *FLayoutView;
    // Hooks call back into the editor, so overrides and handlers set later still apply.
    v.StyleList = [this](int CurPos, TStyleEntries& List, int Flags, bool IncludeLine) {
        return GetStyleList(CurPos, List, Flags, IncludeLine);
    };
    v.IsWordChar = [this](QChar C) { return IsWordChar(C); };
    v.CustomDrawBackground = [this](TCanvas& Canvas, const QRect& Rect, int Line) {
        return CustomDrawBackground(&Canvas, Rect, Line);
    };
    v.OnGetStyleEntry = [this](int CurPos, TStyleEntries& List, int& NextPos) {
        if (OnGetStyleEntry)
            OnGetStyleEntry(this, CurPos, List, NextPos);
    };
    v.OnGetLineStyle = [this](int Line, TSyntaxFormat*& Style) {
        if (OnGetLineStyle)
            OnGetLineStyle(this, Line, Style);
    };
    v.OnLineHighLight = [this](int Line, bool& InvSel, TColor& bg, TColor& fr) {
        if (OnLineHighLight)
            OnLineHighLight(this, Line, InvSel, bg, fr);
    };
    v.OnDrawToken = [this](const QRect& Rect, TCaretPos TextPos, int CharCount) {
        if (OnDrawToken)
            OnDrawToken(this, Rect, TextPos, CharCount);
    };
    v.OnGetRightMargin = [this](int Line, int& RightMargin) {
        if (OnGetRightMargin)
            OnGetRightMargin(this, Line, RightMargin, nullptr);
    };
    v.DrawStaple = [this](TCanvas& Canvas, int X, int Y1, int Y2, bool DrawTop, bool DrawBottom, int Level,
                          TBlockStaple* Staple) { DrawStaple(&Canvas, X, Y1, Y2, DrawTop, DrawBottom, Level, Staple); };
    v.DrawDefaultMark = [this](TCanvas& Canvas, int X, int Y) { DrawDefaultMark(&Canvas, X, Y); };
    v.PosToClient = [this](int Pos) {
        const TCaretPos cp = StrPosToCaretPos(TextPos(Pos));
        const QPoint at = CaretToMouse(cp.X, cp.Y);
        return QRect(at.x(), at.y(), 0, LineHeight(cp));
    };
}

TLineLayout& TSyntMemoCore::Layout() const
{
    TLayoutView& v = *FLayoutView;
    v.Lines = Lines();
    v.SyntObj = SyntObj();
    v.OwnCanvas = FCanvas;
    v.TabList = FTabList.get();
    v.NonPrinted = FNonPrinted.get();
    v.DefaultStyles = FDefaultStyles.get();
    v.SelectionOverride = FSelectionStyleOverride;
    v.UserRanges = FUserRanges.get();
    v.Collapsed = FCollapsed.get();
    v.SearchMarks = FSearchMarks.get();
    v.Markers.clear();
    for (const auto& marker : FMarkers)
        v.Markers.push_back(marker.get());
    // Asked for every line painted and every style list: the formatters were looked up
    // when each client was listed and when the text source was set.
    v.Formatters.clear();
    for (const TSyntClientList::TEntry& entry : FSyntClients.Entries())
        if (entry.Formatter)
            v.Formatters.push_back(entry.Formatter);
    if (FSourceFormatter && FTextSource.Get())
        v.Formatters.push_back(FSourceFormatter);
    // Embedded objects take cells of their own in the lines of their text source.
    v.EmbeddedObjects = qobject_cast<TecEmbeddedObjects*>(FTextSource.Get());
    v.ObjectTarget = const_cast<TSyntMemoCore*>(this);

    v.Font = FFont.get();
    v.Color = FColor;
    v.Options = FOptions;
    v.OptionsEx = FOptionsEx;
    v.PrintOptions = FPreviewPrintOptions.value_or(FPrintOptions);
    v.WordWrap = FWordWrap;
    v.Zoom = FZoom;
    v.ScreenPixelsPerInch = TTextMeasure::PixelsPerInch(nullptr);
    v.MonoFont = FMonoFont;
    v.DefExt = FDefExt;
    v.MeasuredCell = FMeasuredCell;
    v.CharCase = FCharCase;
    v.Charset = Charset();
    v.LineSpacing = FLineSpacing;
    v.LineSpacingBefore = FLineSpacingBefore;
    v.LineSpacingAfter = FLineSpacingAfter;
    v.TextMargin = FTextMargin;
    v.Alignment = FAlignment;
    v.CollapseStyle = FCollapseStyle;
    v.DisableFolding = FDisableFolding;
    v.Transparent = FTransparent;
    v.StapleOffset = FStapleOffset;
    v.GutterObjects = &FMarginView->LineObjects();
    v.RightMargin = RightMargin();
    v.RightMarginAbsolute = FTextMargins->AbsolutePos();
    v.BackgroundPicture = !FBackGround->IsDefault() || FDoubleBuffered;
    v.ClientSize = FHost ? FHost->ClientSize() : QSize();
    v.Margin = QMargins(FMargin.left(), FMargin.top(), FMargin.right(), FMargin.bottom());

    v.Focused = FLayout->FocusedWhileKept([this] { return FHost && FHost->Focused(); });
    v.CaretPos = FCaretPos;
    v.SelStart = FSelStart;
    v.SelLength = FSelLength;
    v.SelectMode = FSelectMode;
    v.Block = FBlock;
    return *FLayout;
}

void TSyntMemoCore::SetDefaultStyles(const TDefaultStyles* Value)
{
    FDefaultStyles->Assign(Value);
    Invalidate();
}

TSyntaxFormat* TSyntMemoCore::SelectionStyleOverride() const
{
    return FSelectionStyleOverride;
}

void TSyntMemoCore::SetSelectionStyleOverride(TSyntaxFormat* Value)
{
    if (Value == FSelectionStyleOverride)
        return;
    FSelectionStyleOverride = Value;
    CheckMeasuredCell();
    if (HaveSelection())
        Invalidate();
}

void TSyntMemoCore::SetCanvas(TCanvas* Value)
{
    if (Value == FCanvas)
        return;
    FCanvas = Value;
    // Another canvas may stand where a gone one stood: what was measured there is not kept.
    FMeasuredCellOf.reset();
    ResetLineHeights(false, TextLine(0), TextLine(-1));
    // The cell of the monospaced layout is measured on the canvas the editor draws on.
    CheckMonoFont();
}

int TSyntMemoCore::GetStyleList(int CurPos, TStyleEntries& List, int Flags, bool IncludeLine)
{
    // Asked once per run of a line being measured: its view was brought up to date at the start.
    TLineLayout& layout = FLayout->MeasuringWalk() ? *FLayout : Layout();
    return layout.GetStyleList(CurPos, List, Flags, IncludeLine);
}

bool TSyntMemoCore::StyleListFromAnalysisOnly(int Flags) const
{
    // Dynamic ranges and search marks change with the caret and the search: only the
    // general list answers them.
    if (Flags & (slDynamicRanges | slSearchMarks))
        return false;
    if ((Flags & slUserRanges) && FUserRanges && FUserRanges->Active() && !FUserRanges->Formatted().isEmpty())
        return false;
    if ((Flags & slStyleEntryEvent) && OnGetStyleEntry)
        return false;
    // Formatters and synchronized editing are asked whatever Flags says.
    for (const TSyntClientList::TEntry& entry : FSyntClients.Entries())
        if (entry.Formatter)
            return false;
    if (FSourceFormatter && FTextSource.Get())
        return false;
    return !FSyncEditing || FSyncEditing->Count() == 0;
}

void TSyntMemoCore::RunStyleWalk(const std::function<void()>& Walk)
{
    Layout().RunMeasuringWalk(Walk);
}

int TSyntMemoCore::PrepareCanvasAt(TCanvas& Canvas, int Pos)
{
    return Layout().PrepareCanvasAt(Canvas, Pos);
}

QPoint TSyntMemoCore::ProcessLine(TCanvas& Canvas, TLineInfo& LineInfo, int Line, TProcessLineOper ProcType,
                                  const QRect& R, QPoint Param, int FromPos, int ToPos)
{
    return Layout().ProcessLine(Canvas, LineInfo, Line, ProcType, R, Param, FromPos, ToPos);
}

QSize TSyntMemoCore::DefTextExt() const
{
    // Inside a paint the cell kept for it spares bringing the layout's view up to date.
    if (const std::optional<QSize>& kept = FLayout->KeptDefTextExt())
        return *kept;
    return Layout().DefTextExt();
}

int TSyntMemoCore::CurrentFontHeight(const TCanvas& Canvas) const { return Layout().CurrentFontHeight(Canvas); }

QString TSyntMemoCore::CollapsedTextOfLine(int Line, int& Pos) const { return Layout().CollapsedTextOfLine(Line, Pos); }

QList<TBlockStaple*> TSyntMemoCore::GetLineStaples(int Line) const { return Layout().GetLineStaples(Line); }

std::vector<TMarker*> TSyntMemoCore::GetLineMarkers(int Line, int FromPos, int ToPos) const
{
    return Layout().GetLineMarkers(Line, FromPos, ToPos);
}

bool TSyntMemoCore::IsWordChar(QChar C) const
{
    bool isWord = ::IsWordChar(C);
    if (OnCheckChar)
        OnCheckChar(const_cast<TSyntMemoCore*>(this), C.unicode(), isWord);
    return isWord;
}
