// What a document window does on its editor's changes of the text and the caret, and what the
// text itself shows: the token under the mouse while Alt is held, and the background check's
// findings as token hints and a red zigzag under their lines.

#include "document/CompletionLook.h"
#include "document/DocumentCheck.h"
#include "document/DocumentCompletion.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Canvas.h"

#include <QPen>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

// ---- the editor's events ----

bool TfOkno::HaveFindings() const { return XParser && !XParser->Active() && !XParser->Messages().isEmpty(); }

void TfOkno::EdytorTextChanged(QObject*, int Pos, int Count, int LineChange)
{
    FCompletion->TellTextChange(Pos, Count, LineChange);
    const int lines = Lines().Count();
    if (lines != LastLinesCount && HaveFindings()) {
        // The line numbers of the findings no longer name the lines they were found on.
        XParser->ClearFindings();
        Edytor->viewport()->update();
    }
    LastLinesCount = lines;
    // Every change restarts the countdown to the next background check, unless automatic
    // checks are off.
    if (TimerAutoAnalizeTag >= 0) {
        TimerAutoAnalizeTag = 0;
        TimerAutoAnalize->start();
    }
    FMultiSelection->RemoveArea();
}

void TfOkno::EdytorCaretPosChanged(QObject*)
{
    TimerRefreshTag = 20;
    // The refresh timer rests while it has nothing to count down.
    if (!fClosing && !TimerRefresh->isActive())
        TimerRefresh->start();
    TSyntMemoCore* core = Edytor->Core();
    if (fopcVar10 && !core->WordWrap() && !isMouseDown) {
        // Ten columns stay in sight right of the caret, so that what is typed next shows.
        const TCaretPos caret = core->CaretPos();
        const int room = core->VisibleCols() - 10;
        if (caret.X > room && core->ScrollPosX() < caret.X - room) {
            {
                // Placed at the first step too, the bottom bar would repaint for a place that
                // is never shown.
                const QScopedValueRollback hold(FHoldBars, true);
                core->SetScrollPosX(caret.X - room);
                // Text drawn in its fonts drifts from whole columns, on a line of millions of
                // characters by more than the window is wide: where the column would put the
                // caret out of sight, the view goes by where the caret is drawn.
                const int cell = std::max(1, core->DefTextExt().width());
                const QRect area = core->TextArea();
                const int x = core->CaretToMouse(caret.X, caret.Y).x() - area.left();
                if (x < 0 || x >= area.width()) {
                    const int shift = x - room * cell;
                    const int columns = shift >= 0 ? (shift + cell - 1) / cell : -((-shift) / cell);
                    core->SetScrollPosX(std::max(0, core->ScrollPosX() + columns));
                }
            }
            EdytorScroll(Edytor);
        }
    }
    // A caret move would clear the search highlights here once the window keeps any.
}

void TfOkno::SetHltToken(int Value)
{
    TSyntMemoCore* core = Edytor->Core();
    TClientSyntAnalyzer* analysis = core->SyntObj();
    if (!analysis)
        return;
    const int count = analysis->TagCount();
    auto valid = [count](int index) { return index >= 0 && index < count; };
    if (Value != -1 && (!valid(Value) || analysis->Tags(Value).TokenType() != 2))
        Value = -1;
    if (Value == FHltToken)
        return;
    int start = -1;
    int end = -1;
    auto cover = [&](int index) {
        if (!valid(index))
            return;
        const TSyntToken& token = analysis->Tags(index);
        start = start < 0 ? token.StartPos() : std::min(start, token.StartPos());
        end = std::max(end, token.EndPos());
    };
    cover(FHltToken);
    FHltToken = Value;
    cover(FHltToken);
    if (start >= 0)
        core->InvalidateTextRange(start, end, false);
}

void TfOkno::EdytorGetStyleEntry(QObject*, int CurPos, TStyleEntries& StyleList, int& NextPos)
{
    TClientSyntAnalyzer* analysis = Edytor->Core()->SyntObj();
    if (!analysis)
        return;
    NextPos = -1;
    // Drawn in the parameter hint's style 6.
    const TSyntStyles& styles = *SharedCompletionLook().ParameterStyles;
    if (FHltToken < 0 || FHltToken >= analysis->TagCount() || styles.Styles()->Count() <= 6)
        return;
    const TSyntToken& token = analysis->Tags(FHltToken);
    if (CurPos >= token.StartPos() && CurPos < token.EndPos()) {
        StyleList.Add(styles.Styles()->Items(6), token.StartPos(), token.EndPos());
        NextPos = token.EndPos();
    } else if (CurPos < token.StartPos()) {
        NextPos = token.StartPos();
    }
}

void TfOkno::EdytorGetTokenHint(QObject*, int TokenIndex, QString& HintText)
{
    TSyntMemoCore* core = Edytor->Core();
    TClientSyntAnalyzer* analysis = core->SyntObj();
    if (!analysis || !HaveFindings() || TokenIndex < 0 || TokenIndex >= analysis->TagCount())
        return;
    const int line = core->StrPosToCaretPos(TextPos(analysis->Tags(TokenIndex).StartPos())).Y;
    const int index = int(XParser->LineNumbers().indexOf(QString::number(line + 1)));
    if (index >= 0 && index < XParser->Messages().size())
        HintText = XParser->Messages().at(index);
}

void TfOkno::EdytorAfterLineDraw(QObject*, const QRect& Rect, int Line)
{
    if (!HaveFindings() || !XParser->LineNumbers().contains(QString::number(Line + 1)))
        return;
    TSyntMemoCore* core = Edytor->Core();
    TCanvas* canvas = core->Canvas();
    if (!canvas)
        return;
    // A finding on an empty line is usually about what follows: the zigzag is as long as
    // the next line with text.
    const TSyntMemoStrings& lines = Lines();
    const int last = lines.Count() - 1;
    int shown = std::min(Line, std::max(last, 0));
    while (shown < last && lines.Strings(shown).isEmpty())
        ++shown;
    int endX = core->CaretToMouse(int(lines.Strings(shown).size()), shown).x();
    if (endX < Rect.left() + 15)
        endX = Rect.left() + 50;

    // Three pixels above the line's lower edge, clear of the next line's text.
    const int base = Rect.y() + Rect.height() - 3;
    canvas->Save();
    canvas->SetPen(QPen(Qt::red, 1));
    QPoint from(Rect.left(), base);
    bool below = true;
    for (int x = Rect.left() + 2; from.x() < endX; x += 2) {
        const QPoint to(x, below ? base + 1 : base - 1);
        canvas->DrawLine(from, to);
        from = to;
        below = !below;
    }
    canvas->Restore();
}
