// The input method of the editor control: what it is told about the caret (where, in which
// font, with which text around), the composition drawn where it will land, and the
// composed text going in as one typed string.
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoAccessible.h"
#include "editor/ecWindowCanvas.h"
#include "engine/ecMemoStrings.h"
#include "platform/ExceptionReport.h"

#include <QInputMethodEvent>
#include <QPainter>
#include <QScopeGuard>

void TCustomSyntaxMemo::SetUpInput()
{
    setAttribute(Qt::WA_InputMethodEnabled);
    RegisterSyntaxMemoAccessible();
}

QRect TCustomSyntaxMemo::CaretRectInWidget() const
{
    const TCaretPos caret = FCore->CaretPos();
    const QPoint at = FCore->CaretToMouse(caret.X, caret.Y);
    const int height = std::max(1, FCore->LineHeight(caret));
    const int width = std::max(1, FCore->DefTextExt().width());
    return QRect(at, QSize(width, height)).translated(viewport()->geometry().topLeft());
}

QFont TCustomSyntaxMemo::FontBeforeCaret() const
{
    // What is typed takes the styles of the text before it, so the composition is shown
    // in their font.
    FWindowCanvas->Save();
    const auto restore = qScopeGuard([this] { FWindowCanvas->Restore(); });
    FCore->PrepareCanvasAt(*FWindowCanvas, std::max(0, FCore->CaretStrPos() - 1));
    return FWindowCanvas->Font();
}

QVariant TCustomSyntaxMemo::inputMethodQuery(Qt::InputMethodQuery Query) const
{
    switch (Query) {
    case Qt::ImEnabled:
        return !FCore->ReadOnly();
    case Qt::ImCursorRectangle:
        return CaretRectInWidget();
    case Qt::ImFont:
        return FontBeforeCaret();
    case Qt::ImHints:
        return int(FCore->MultiLine() ? Qt::ImhMultiLine : Qt::ImhNone);
    case Qt::ImSurroundingText: {
        const int line = FCore->CaretPos().Y;
        return line < FCore->LineCount() ? FCore->Lines()->Strings(line) : QString();
    }
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: {
        // Positions within the caret's line; an anchor on another line is the caret's.
        const TCaretPos caret = FCore->CaretPos();
        const int length = caret.Y < FCore->LineCount() ? FCore->LineLength(caret.Y) : 0;
        int x = std::min(caret.X, length);
        if (Query == Qt::ImAnchorPosition && FCore->SelLength() > 0 && FCore->SelectMode() != msColumn) {
            const int selStart = FCore->SelStart();
            const int anchor = selStart == FCore->CaretStrPos() ? selStart + FCore->SelLength() : selStart;
            const TCaretPos at = FCore->StrPosToCaretPos(TextPos(anchor));
            if (at.Y == caret.Y)
                x = at.X;
        }
        return x;
    }
    case Qt::ImCurrentSelection:
        return FCore->SelText();
    default:
        return QAbstractScrollArea::inputMethodQuery(Query);
    }
}

void TCustomSyntaxMemo::inputMethodEvent(QInputMethodEvent* Event)
{
    Event->accept();
    // Command 342 reads a zero-terminated string: a zero inside would end it early.
    QString commit = Event->commitString();
    commit.remove(QChar(0));
    const bool composing = !Event->preeditString().isEmpty();
    try {
        if (!commit.isEmpty() || Event->replacementLength() > 0) {
            // The replaced text and the composed text undo as one.
            FCore->BeginUpdate();
            const auto done = qScopeGuard([this] { FCore->EndUpdate(true); });
            if (Event->replacementLength() > 0) {
                const int from = FCore->CaretStrPos() + Event->replacementStart();
                FCore->ReplaceText(from, Event->replacementLength(), QString());
                FCore->SetCaretStrPos(from);
            }
            if (!commit.isEmpty())
                FCore->ExecCommand(342, commit.data());
        }
    } catch (...) {
        ShowCurrentException();
    }
    FPreedit = Event->preeditString();
    FPreeditCursor = int(FPreedit.size());
    for (const QInputMethodEvent::Attribute& a : Event->attributes())
        if (a.type == QInputMethodEvent::Cursor)
            FPreeditCursor = std::clamp(a.start, 0, int(FPreedit.size()));
    FImeComposing = composing;
    viewport()->update();
}

void TCustomSyntaxMemo::PaintPreedit(QPainter& Painter)
{
    if (FPreedit.isEmpty())
        return;
    // Drawn over the text and the caret, in the text's font, underlined as not yet typed;
    // the caret stands where the input method says, inside the composition.
    const QRect caret = CaretRectInWidget().translated(-viewport()->geometry().topLeft());
    const QFont font = FontBeforeCaret();
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(FPreedit);
    const QRect box(caret.topLeft(), QSize(width + 1, caret.height()));
    Painter.save();
    Painter.setClipRect(FCore->TextArea());
    Painter.fillRect(box, ColorToQColor(FCore->Color(), palette()));
    Painter.setFont(font);
    Painter.setPen(palette().color(QPalette::Text));
    const int baseline = box.top() + (box.height() + metrics.ascent() - metrics.descent()) / 2;
    Painter.drawText(QPoint(box.left(), baseline), FPreedit);
    const int underline = std::min(box.bottom(), baseline + std::max(1, metrics.descent() / 2));
    Painter.drawLine(box.left(), underline, box.left() + width, underline);
    const int cursorX = box.left() + metrics.horizontalAdvance(FPreedit.left(FPreeditCursor));
    Painter.drawLine(cursorX, box.top(), cursorX, box.bottom());
    Painter.restore();
}
