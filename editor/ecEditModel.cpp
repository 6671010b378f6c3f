// The model hands out the editor's own state; the editor lets it see the paint brackets
// and the layout's kept cell, which have no public face.
#include "editor/ecEditModel.h"

#include "editor/ecCollapsedRanges.h"
#include "editor/ecLineLayout.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecUserRanges.h"
#include "engine/ecSyntAnal.h"

#include <algorithm>

TSyntMemoStrings* TEditModel::Lines() const { return FOwner.Lines(); }

int TEditModel::LineCount() const { return FOwner.LineCount(); }

TClientSyntAnalyzer* TEditModel::SyntObj() const { return FOwner.SyntObj(); }

// Const although the analysis moves on: the model's only member is a reference, and constness does
// not reach through it to the editor.
void TEditModel::ContinueAnalysis(int Pos) const { FOwner.ContinueAnalysis(Pos); }

bool TEditModel::Updating() const { return FOwner.UpdateCount() != 0; }

TLineInfo* TEditModel::LineInfo(int Line) const { return FOwner.GetLineInfo(Line); }

int TEditModel::NextShownLine(int Line) const { return FOwner.SkipInvisible(Line, true); }

int TEditModel::LineTop(int Line) const { return FOwner.LineTop(Line); }

TCaretPos TEditModel::LeftTop() const { return FOwner.FLeftTopPos; }

int TEditModel::TopSubLine() const { return FOwner.TopSubLine(); }

QSize TEditModel::Cell() const { return FOwner.DefTextExt(); }

QString TEditModel::LineNumberText(int Line) const { return FOwner.GetLineNumberStr(Line); }

int TEditModel::FoldState(int Line) const
{
    // Checked first, so the lookups below get only lines inside the text.
    if (FOwner.DisableFolding() || Line < 0 || Line >= LineCount())
        return -3;
    // A folded fold answers at once: 1 is the highest state, so nothing below could outrank it.
    if (Collapsed()->GetCollapsed(TextLine(Line)))
        return 1;
    int state = -3;
    if (TClientSyntAnalyzer* analysis = SyntObj())
        state = analysis->GetLineState(Line);
    // The higher state wins: a line inside a lexer's range (-2) where a user range opens (0) gives
    // 0. With neither source the state stays -3.
    if (TUserRanges* ranges = UserRanges())
        state = std::max(state, ranges->GetLineState(TextLine(Line)));
    return state;
}

QString TEditModel::CollapsedText(int Line, int& Pos) const { return FOwner.CollapsedTextOfLine(Line, Pos); }

TCollapsedRanges* TEditModel::Collapsed() const { return FOwner.Collapsed(); }

TUserRanges* TEditModel::UserRanges() const { return FOwner.UserRanges(); }

TBookmarks* TEditModel::Bookmarks() const { return FOwner.BookmarkObj(); }

// Passed by position, so the order must match what TSelection expects.
TSelection TEditModel::Selection() const { return {FOwner.FSelStart, FOwner.FSelLength, FOwner.FBlock, FOwner.FSelectMode}; }

TCaretPos TEditModel::CaretPos() const { return FOwner.CaretPos(); }

TDefaultStyles* TEditModel::DefaultStyles() const { return FOwner.DefaultStyles(); }

TSyntStyles* TEditModel::UserStyles() const { return FOwner.UserStyles(); }

TSyntaxFormat* TEditModel::SelectionStyleOverride() const { return FOwner.SelectionStyleOverride(); }

// Tests a depth, not a flag, so the state holds until the depth is back to zero.
bool TEditModel::Painting() const { return FOwner.FPaintDepth > 0; }

// Needs a matching EndPaint: TEditView::Paint catches what its line walk throws, so that it still
// gets there.
void TEditModel::BeginPaint() const { FOwner.BeginPaint(); }

void TEditModel::EndPaint() const { FOwner.EndPaint(); }

// Must be let go after each paint, or a cell measured with an old font would serve the next one;
// the view's TPaintCell does so from its destructor, after EndPaint.
void TEditModel::KeepCell(bool Keep) const { FOwner.FLayout->KeepDefTextExt(Keep); }
