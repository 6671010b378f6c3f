// What the resting mouse is told about: the preview of a folded range, the hints of gutter
// objects, embedded objects and margin lines, and the hints of tokens.

#include "editor/EditorHost.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecEmbObj.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterObjects.h"
#include "editor/ecHintProps.h"
#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTextMargins.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"

// Works out what the resting mouse points at and shows the first hint that fits. ShowMouseHint is
// the entry and takes a client point: the gutter is tried first, then fold marks, embedded
// objects, margin lines and tokens. A branch that finds something stores the rectangle it belongs
// to in FHintSense and hands the text to ShowHintNear, which places the window and starts its
// timer. Fold previews pass no text; they name a range of lines through the hint settings instead.
void TSyntMemoCore::DoGetTokenHint(int TokenIndex, QString& HintText)
{
    if (OnGetTokenHint)
        OnGetTokenHint(this, TokenIndex, HintText);
}

void TSyntMemoCore::ShowCollapsedHint(int Line, const QRect& R)
{
    const TCollapsedRange* range = FCollapsed->GetCollapsed(TextLine(Line));
    if (!range)
        return;
    const int first = FHintProps->ShowFirstLine() ? Line : Line + 1;
    const int last = Line + std::min(range->LineCount() - 1, FHintProps->CollapsedLines());
    // A fold of a single line hides nothing that could be previewed.
    if (last < first)
        return;
    // Has to come before ShowHintNear, which gets an empty text and sizes and shows the window at
    // once.
    FHintProps->SetHintLines(first, last);
    FHintSense = R;
    const int bottom = LineTop(Line) + LineHeight(Line) - 1;
    ShowHintNear(QString(), QPoint(FMargin.left(), bottom), FHintProps->TimeCollapsed(), false);
}

// True means the mouse is on the fold mark, even if ShowCollapsedHint then finds nothing to
// preview; the caller stops looking either way.
bool TSyntMemoCore::ShowCollapsedIconHint(int X, int Y)
{
    if (FCollapseStyle == csLineSeparator || !FCanvas)
        return false;
    int offset = Y;
    // LineAtPos takes offset by reference and leaves the height within the line there. The walk
    // below needs that, since its rectangle starts at y 0.
    const int line = LineAtPos(offset);
    if (line < 0 || line >= LineCount() || !FCollapsed->GetCollapsed(TextLine(line)))
        return false;
    int pos = 0;
    if (CollapsedTextOfLine(line, pos).isEmpty())
        return false;
    TLineInfo* li = GetLineInfo(line);
    // Scrolling moves the layout's origin left: a margin of 40 scrolled by 10 columns of 8 pixels
    // gives -40. The width grows by the same amount, so the right edge stays at LayoutWidth.
    const int left = FMargin.left() - FLeftTopPos.X * DefTextExt().width();
    // This walk only tests the point. It answers with the size of the mark, not its place, so the
    // corner is taken from the text position pos below.
    const QPoint mark = ProcessLine(*FCanvas, *li, line, ptTestOverCollapsed, QRect(left, 0, LayoutWidth(FHost) - left, 0),
                                    QPoint(X, offset));
    if (mark.x() <= 0)
        return false;
    const TCaretPos at = StrPosToCaretPos(TextPos(pos));
    const QPoint topLeft = CaretToMouse(at.X, at.Y);
    const QRect r(topLeft.x(), topLeft.y(), mark.x(), mark.y() > 0 ? mark.y() : LineHeight(at));
    if (X < r.x() || X > r.x() + r.width())
        return false;
    ShowCollapsedHint(line, r);
    return true;
}

bool TSyntMemoCore::ShowEmbeddedObjectHint(int X, int Y)
{
    auto* objects = qobject_cast<TecEmbeddedObjects*>(FTextSource.Get());
    if (!objects || !FCanvas)
        return false;
    int offset = Y;
    const int line = LineAtPos(offset);
    if (line < 0 || line >= LineCount())
        return false;
    TLineInfo* li = GetLineInfo(line);
    const int left = FMargin.left() - FLeftTopPos.X * DefTextExt().width();
    // Here x of the answer is an object index, not a coordinate; a value outside the list means no
    // object was hit.
    const int index = ProcessLine(*FCanvas, *li, line, ptTestOverImage, QRect(left, 0, LayoutWidth(FHost) - left, 0),
                                  QPoint(X, offset))
                          .x();
    if (index < 0 || index >= objects->Count())
        return false;
    TecCustomEmbeddedObject* object = objects->Items(index);
    const QString hint = object->GetHint();
    if (hint.isEmpty())
        return false;
    const TCaretPos at = StrPosToCaretPos(TextPos(object->GetPosition()));
    // The object takes the cell of its own position: its left edge is that position's.
    const QPoint cell = CaretToMouse(at.X, at.Y);
    const QSize size = object->GetSize(this, FCanvas);
    ShowGutterHint(hint, QRect(cell.x(), cell.y(), size.width(), LineHeight(at)));
    return true;
}

void TSyntMemoCore::ShowMouseHint(QPoint P)
{
    if (!FHintProps)
        return;
    const THintProps::TSyntShowHints shown = FHintProps->ShowHints();
    const TCaretPos c = MouseToCaret(P.x(), P.y());
    const int lineTop = LineTop(c.Y);
    const int lineBottom = lineTop + LineHeight(c.Y);

    // A point in the gutter is settled inside this block and never falls through to the text
    // hints.
    if (FGutter->Visible() && P.x() >= 0 && P.x() < FGutter->Width()) {
        if (c.Y < 0 || c.Y >= LineCount())
            return;
        if (shown.testFlag(shCollapsed) && IsLineCollapsed(c.Y) == 1) {
            const QRect button = FGutter->ExpBtnRect(lineTop, lineBottom);
            if (button.contains(P)) {
                ShowCollapsedHint(c.Y, button);
                return;
            }
        }
        if (!shown.testFlag(shGutter))
            return;
        CollectGutterObjects(c.Y);
        // The collected objects are needed only for this test; the destructor clears them on every
        // return below.
        struct Clear {
            TSyntMemoCore* core;
            ~Clear() { core->ClearGutterObjects(); }
        } clear{this};
        TLineInfo* li = GetLineInfo(c.Y);
        for (TCustomGutterObject* object : std::as_const(LineInfos())) {
            if (!object || object->Bounds().isEmpty() || object->Hint().isEmpty())
                continue;
            std::vector<QRect> tested;
            if (object->SubLine() == -2) {
                // Drawn on every continuation row: tested on each of them.
                int y = lineTop;
                // The first row is not tested, but its height still counts. With lineTop 100, rows
                // of 20 and an object 10 high, the second row starts at 120 and the object is
                // tested at 125.
                for (int k = 0; k < li->LineCount(); ++k) {
                    const int h = li->GetHeights(k);
                    if (k > 0) {
                        QRect r = object->Bounds();
                        r.moveTop(y + (h - r.height()) / 2);
                        tested.push_back(r);
                    }
                    y += h;
                }
            } else {
                tested.push_back(object->Bounds());
            }
            for (const QRect& r : tested) {
                if (r.contains(P)) {
                    FHintSense = r;
                    ShowHintNear(object->Hint(), P + QPoint(0, 16), FHintProps->TimeGutter(), true);
                    return;
                }
            }
        }
        return;
    }

    if (ShowCollapsedIconHint(P.x(), P.y()) || ShowEmbeddedObjectHint(P.x(), P.y()))
        return;

    // A margin line at the mouse.
    const int cell = DefTextExt().width();
    // Runs backwards, so of two lines close together the later one in the list wins.
    for (int i = FTextMargins->Count() - 1; i >= 0; --i) {
        const TecTextMargin* margin = FTextMargins->Items(i);
        if (!margin->Visible())
            continue;
        // An absolute position is in pixels, otherwise in columns. With a left margin of 40, cells
        // of 8, position 80 and 10 columns scrolled, x is 40 in the first case and 600 in the
        // second.
        const int x = FTextMargins->AbsolutePos() ? FMargin.left() + margin->Position() - FLeftTopPos.X * cell
                                                  : FMargin.left() + (margin->Position() - FLeftTopPos.X) * cell;
        if (std::abs(x - P.x()) >= 3)
            continue;
        // Leaves the loop, not the method: a line without a hint does not hide the token under it.
        if (margin->Hint().isEmpty())
            break;
        FHintSense = QRect(P.x() - 5, P.y() - 5, 10, 10);
        ShowHintNear(margin->Hint(), QPoint(P.x() + 5, P.y() + 5), FHintProps->TimeGutter(), false);
        return;
    }

    TClientSyntAnalyzer* analysis = SyntObj();
    // The column check keeps the empty space behind a line's end from counting as its last token.
    if (!analysis || !shown.testFlag(shTokens) || c.Y < 0 || c.Y >= LineCount() || c.X < 0 ||
        c.X >= LineLength(c.Y))
        return;
    const int token = analysis->TokenAtPos(CaretPosToStrPos(c).Value());
    if (token < 0)
        return;
    QString hint;
    // Without an OnGetTokenHint handler the text stays empty and no token hint appears.
    DoGetTokenHint(token, hint);
    if (hint.isEmpty())
        return;
    const TSyntToken& tag = analysis->Tags(token);
    const TCaretPos start = StrPosToCaretPos(TextPos(tag.StartPos()));
    const TCaretPos end = StrPosToCaretPos(TextPos(tag.EndPos()));
    const QPoint from = CaretToMouse(start.X, start.Y);
    const QPoint to = CaretToMouse(end.X, end.Y);
    // QRect's corners are inclusive, hence the -1: a token from x 100 to 140 ends at 139 and is 40
    // wide.
    QRect r(QPoint(from.x(), from.y()), QPoint(to.x() - 1, to.y() + LineHeight(end) - 1));
    // Also true for a token wrapped onto another row. Its two ends no longer bound it sideways, so
    // the full text width is taken and the hint goes below the mouse.
    const bool multiLine = to.y() != from.y();
    if (multiLine) {
        const QRect area = TextArea();
        r.setLeft(area.left());
        r.setRight(area.right());
    }
    FHintSense = r;
    const QPoint at = multiLine ? P + QPoint(0, 16) : QPoint(r.left(), r.y() + r.height());
    ShowHintNear(hint, at, FHintProps->TimeTokens(), true);
}
