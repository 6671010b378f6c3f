/*
 * Answers accessibility tools by turning their questions into calls on the editor core, and keeps
 * no text, caret or selection of its own, so answers follow the core's present state. Line
 * questions go through RowText, which finds the displayed row of an offset and has RowSpan measure
 * it, while other boundaries fall to Qt's defaults. Changes of text end in the core's ReplaceText;
 * deleteText and insertText are replaceText with an empty text or an empty range. Qt can build
 * these objects for an editor only after RegisterSyntaxMemoAccessible has installed the factory.
 */
#include "editor/ecSyntMemoAccessible.h"

#include "editor/ecSyntMemo.h"
#include "engine/ecMemoStrings.h"

#include <algorithm>

namespace {

// Null tells Qt that this factory does not serve the object, so it can go on looking. The cast
// accepts classes derived from the control too. Qt's accessibility cache takes ownership of the
// new interface.
QAccessibleInterface* SyntaxMemoFactory(const QString&, QObject* Object)
{
    if (auto* memo = qobject_cast<TCustomSyntaxMemo*>(Object))
        return new TSyntaxMemoAccessible(memo);
    return nullptr;
}

// Counts CR LF as one break of 2 characters, a lone CR or LF as 1, anything else as 0. In "a\r\nb"
// position 1 gives 2, and position 2, inside the pair, gives 1.
int LineBreakLength(const QString& Text, int At)
{
    // The last row ends at the text's length, where there is no character to read.
    if (At >= Text.size())
        return 0;
    if (Text.at(At) == QLatin1Char('\r'))
        return At + 1 < Text.size() && Text.at(At + 1) == QLatin1Char('\n') ? 2 : 1;
    return Text.at(At) == QLatin1Char('\n') ? 1 : 0;
}

}  // namespace

void RegisterSyntaxMemoAccessible()
{
    // The initialiser of a local static runs on the first call only, so later calls install
    // nothing.
    static const bool installed = [] {
        QAccessible::installFactory(&SyntaxMemoFactory);
        return true;
    }();
    (void)installed;
}

TSyntaxMemoAccessible::TSyntaxMemoAccessible(TCustomSyntaxMemo* Memo)
    : QAccessibleWidget(Memo, QAccessible::EditableText)
{
}

// The cast holds because the constructor takes nothing but a TCustomSyntaxMemo and hands it to the
// base.
TCustomSyntaxMemo* TSyntaxMemoAccessible::Memo() const { return static_cast<TCustomSyntaxMemo*>(widget()); }
TSyntMemoCore* TSyntaxMemoAccessible::Core() const { return Memo()->Core(); }

// The result travels as a void pointer, so each base must be cast to by name first: with several
// bases, each has its own address within the object.
void* TSyntaxMemoAccessible::interface_cast(QAccessible::InterfaceType Type)
{
    if (Type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (Type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
}

QAccessible::State TSyntaxMemoAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !Core()->ReadOnly();
    s.readOnly = Core()->ReadOnly();
    s.multiLine = Core()->MultiLine();
    s.selectableText = true;
    s.focusable = true;
    return s;
}

QString TSyntaxMemoAccessible::text(QAccessible::Text Kind) const
{
    if (Kind == QAccessible::Value)
        return Core()->Text();
    return QAccessibleWidget::text(Kind);
}

void TSyntaxMemoAccessible::setText(QAccessible::Text Kind, const QString& Text)
{
    if (Kind != QAccessible::Value) {
        QAccessibleWidget::setText(Kind, Text);
        return;
    }
    // Unlike a plain field, the old text stays reachable by undo: a tool that replaced
    // the text by mistake must not cost the user the document.
    if (Core()->ReplaceText(0, Core()->TextLength(), Text))
        Core()->SetCaretPos(TCaretPos{0, 0});
}

// Both offsets are zeroed first, so a wrong index or no selection reports 0 and 0. The end is
// exclusive: a start of 5 with length 3 reports 5 and 8.
void TSyntaxMemoAccessible::selection(int SelectionIndex, int* StartOffset, int* EndOffset) const
{
    *StartOffset = *EndOffset = 0;
    if (SelectionIndex != 0 || selectionCount() == 0)
        return;
    *StartOffset = Core()->SelStart();
    *EndOffset = Core()->SelStart() + Core()->SelLength();
}

int TSyntaxMemoAccessible::selectionCount() const
{
    // A column block takes a piece of several lines, which one start and one end cannot describe.
    return Core()->SelectMode() != msColumn && Core()->SelLength() > 0 ? 1 : 0;
}

// The core has a single selection, so adding one replaces what was selected.
void TSyntaxMemoAccessible::addSelection(int StartOffset, int EndOffset) { setSelection(0, StartOffset, EndOffset); }

void TSyntaxMemoAccessible::removeSelection(int SelectionIndex)
{
    // The caret stays where it is; only the selection goes.
    if (SelectionIndex == 0)
        Core()->SetSelLength(0);
}

void TSyntaxMemoAccessible::setSelection(int SelectionIndex, int StartOffset, int EndOffset)
{
    if (SelectionIndex != 0)
        return;
    const int length = Core()->TextLength();
    // A start of 0 with a negative end, or with an end at or past the text's length, means the
    // whole text.
    if (StartOffset == 0 && (EndOffset < 0 || EndOffset >= length)) {
        // Everything, without moving the caret.
        Core()->SelectAll();
        return;
    }
    // The ends may come in either order: 9 and 4 select 5 characters from 4.
    Core()->SetSelection(std::min(StartOffset, EndOffset), std::abs(EndOffset - StartOffset), false);
}

int TSyntaxMemoAccessible::cursorPosition() const { return Core()->CaretStrPos(); }

void TSyntaxMemoAccessible::setCursorPosition(int Position)
{
    // The text's length is itself a valid position, the one behind the last character.
    Core()->SetCaretStrPos(std::clamp(Position, 0, Core()->TextLength()));
}

QString TSyntaxMemoAccessible::text(int StartOffset, int EndOffset) const
{
    const int length = Core()->TextLength();
    StartOffset = std::clamp(StartOffset, 0, length);
    // The end is held at or above the start because mid() reads a length of -1 as "to the end". In
    // a text of 10, the range 8 to 3 gives nothing and 8 to 20 gives the last two characters.
    EndOffset = std::clamp(EndOffset, StartOffset, length);
    return Core()->Text().mid(StartOffset, EndOffset - StartOffset);
}

int TSyntaxMemoAccessible::characterCount() const { return Core()->TextLength(); }

int TSyntaxMemoAccessible::RowCount() const { return Core()->VisualLineFromChar(Core()->TextLength()) + 1; }

bool TSyntaxMemoAccessible::RowSpan(int V, int& Start, int& End) const
{
    // RowText may ask for the row before the first or after the last; both are refused here.
    if (V < 0 || V >= RowCount())
        return false;
    Core()->VisualLineBounds(V, Start, End);
    // A row cut by wrapping is followed by an ordinary character, so nothing is added there and
    // the parts of a line join without a gap.
    End += LineBreakLength(Core()->Text(), End);
    return true;
}

QString TSyntaxMemoAccessible::RowText(int Offset, int Delta, int* StartOffset, int* EndOffset) const
{
    *StartOffset = *EndOffset = -1;
    // Resolved before the range check, which would refuse -2.
    if (Offset == -2)
        Offset = cursorPosition();
    // An offset equal to the length is accepted: it lies in the last row.
    if (Offset < 0 || Offset > characterCount())
        return QString();
    int start = 0;
    int end = 0;
    if (!RowSpan(Core()->VisualLineFromChar(Offset) + Delta, start, end))
        return QString();
    *StartOffset = start;
    *EndOffset = end;
    return text(start, end);
}

QString TSyntaxMemoAccessible::textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* StartOffset,
                                            int* EndOffset) const
{
    // Qt's default works on the plain text and knows nothing of wrapping or folding, so displayed
    // rows are found here.
    if (Boundary != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(Offset, Boundary, StartOffset, EndOffset);
    return RowText(Offset, 0, StartOffset, EndOffset);
}

QString TSyntaxMemoAccessible::textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* StartOffset,
                                                int* EndOffset) const
{
    if (Boundary != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textBeforeOffset(Offset, Boundary, StartOffset, EndOffset);
    return RowText(Offset, -1, StartOffset, EndOffset);
}

QString TSyntaxMemoAccessible::textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* StartOffset,
                                               int* EndOffset) const
{
    if (Boundary != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAfterOffset(Offset, Boundary, StartOffset, EndOffset);
    return RowText(Offset, 1, StartOffset, EndOffset);
}

QRect TSyntaxMemoAccessible::characterRect(int Offset) const
{
    if (Offset < 0 || Offset > characterCount())
        return QRect();
    TSyntMemoCore* core = Core();
    const TCaretPos at = core->StrPosToCaretPos(TextPos(Offset));
    const QPoint left = core->CaretToMouse(at.X, at.Y);
    int width = core->DefTextExt().width();
    // The distance to the next column gives the real width, say 48 - 40 = 8. If the next column
    // lies on another row or not further right, the default cell width stays.
    if (at.X < core->LineLength(at.Y)) {
        const QPoint right = core->CaretToMouse(at.X + 1, at.Y);
        if (right.y() == left.y() && right.x() > left.x())
            width = right.x() - left.x();
    }
    const QRect rect(left, QSize(std::max(1, width), std::max(1, core->LineHeight(at))));
    QWidget* viewport = Memo()->viewport();
    return QRect(viewport->mapToGlobal(rect.topLeft()), rect.size());
}

int TSyntaxMemoAccessible::offsetAtPoint(const QPoint& Point) const
{
    QWidget* viewport = Memo()->viewport();
    const QPoint at = viewport->mapFromGlobal(Point);
    if (!viewport->rect().contains(at))
        return -1;
    const TCaretPos caret = Core()->MouseToCaret(at.x(), at.y());
    return std::clamp(Core()->CaretPosToStrPos(caret).Value(), 0, characterCount());
}

void TSyntaxMemoAccessible::scrollToSubstring(int StartIndex, int EndIndex)
{
    TSyntMemoCore* core = Core();
    const int length = characterCount();
    // The end is brought into view first and the start last, so the start wins when both do not
    // fit.
    const TCaretPos end = core->StrPosToCaretPos(TextPos(std::clamp(EndIndex, 0, length)));
    const TCaretPos start = core->StrPosToCaretPos(TextPos(std::clamp(StartIndex, 0, length)));
    core->ScrollCaret(end, saNearestEdge, saNearestEdge);
    core->ScrollCaret(start, saNearestEdge, saNearestEdge);
}

QString TSyntaxMemoAccessible::attributes(int Offset, int* StartOffset, int* EndOffset) const
{
    // No text attributes are reported: the whole text is one plain run.
    (void)Offset;
    *StartOffset = 0;
    *EndOffset = characterCount();
    return QString();
}

void TSyntaxMemoAccessible::deleteText(int StartOffset, int EndOffset) { replaceText(StartOffset, EndOffset, QString()); }

void TSyntaxMemoAccessible::insertText(int Offset, const QString& Text) { replaceText(Offset, Offset, Text); }

void TSyntaxMemoAccessible::replaceText(int StartOffset, int EndOffset, const QString& Text)
{
    TSyntMemoCore* core = Core();
    const int length = core->TextLength();
    // Ends in the wrong order are swapped and then clamped: 7 and 3 in a text of 5 become 3 and 5.
    const int start = std::clamp(std::min(StartOffset, EndOffset), 0, length);
    const int end = std::clamp(std::max(StartOffset, EndOffset), start, length);
    // What is inserted must be allowed where it lands, what is removed where it lies.
    if (!Text.isEmpty() && start == end && !core->CanInsertText(start))
        return;
    core->ReplaceText(start, end - start, Text);
}
