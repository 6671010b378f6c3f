// The plain single-line edit and its core.
#include "editor/ecEdits.h"
#include "editor/ecSyntaxEditCore.h"

TSyntaxEditCore::TSyntaxEditCore(QObject* Parent) : TSyntMemoCore(Parent) {}

void TSyntaxEditCore::SetText(const QString& Value)
{
    TSyntMemoCore::SetText(Value);
}

QRect TSyntaxEditCore::CalcTextAreaMargins() const
{
    return TSyntMemoCore::CalcTextAreaMargins();
}

void TSyntaxEditCore::Paint(const QRect& Clip)
{
    TSyntMemoCore::Paint(Clip);
}

void TSyntaxEditCore::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool DoubleClick)
{
    TSyntMemoCore::MouseDown(Button, Shift, X, Y, DoubleClick);
}

void TSyntaxEditCore::MouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    TSyntMemoCore::MouseMove(Shift, X, Y);
}

void TSyntaxEditCore::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    TSyntMemoCore::MouseUp(Button, Shift, X, Y);
}

void TSyntaxEditCore::DoMouseLeave()
{
    TSyntMemoCore::DoMouseLeave();
}

void TSyntaxEditCore::ShowMouseHint(QPoint P)
{
    TSyntMemoCore::ShowMouseHint(P);
}

void TSyntaxEditCore::ShowRectHint(const QString& Text, const QRect& R) {}

TCustomSyntaxEdit::TCustomSyntaxEdit(QWidget* Parent) : TCustomSyntaxMemo(Parent, new TSyntaxEditCore) {}

TCustomSyntaxEdit::~TCustomSyntaxEdit() = default;

TSyntaxEditCore* TCustomSyntaxEdit::EditCore() const
{
    return static_cast<TSyntaxEditCore*>(Core());
}

void TCustomSyntaxEdit::SetAutoSize(bool Value)
{
    FAutoSize = Value;
}

void TCustomSyntaxEdit::SetBorderStyle(TBorderStyle Value)
{
    TCustomSyntaxMemo::SetBorderStyle(Value);
}

int TCustomSyntaxEdit::AutoHeight() const
{
    return 25;
}

QSize TCustomSyntaxEdit::sizeHint() const
{
    return QSize(121, 25);
}

QSize TCustomSyntaxEdit::minimumSizeHint() const
{
    return QSize(0, 0);
}

QRect TCustomSyntaxEdit::CalcTextAreaMargins(const QRect& Margins)
{
    return Margins;
}

void TCustomSyntaxEdit::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool DoubleClick)
{
    EditorMouseDown(Button, Shift, X, Y, DoubleClick);
}

void TCustomSyntaxEdit::MouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    EditorMouseMove(Shift, X, Y);
}

void TCustomSyntaxEdit::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    EditorMouseUp(Button, Shift, X, Y);
}

void TCustomSyntaxEdit::MouseLeave()
{
    EditCore()->EditorMouseLeave();
}

void TCustomSyntaxEdit::ShowMouseHint(QPoint P)
{
    EditorShowMouseHint(P);
}

void TCustomSyntaxEdit::EditorMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                                        bool DoubleClick)
{
    EditCore()->EditorMouseDown(Button, Shift, X, Y, DoubleClick);
}

void TCustomSyntaxEdit::EditorMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    EditCore()->EditorMouseMove(Shift, X, Y);
}

void TCustomSyntaxEdit::EditorMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    EditCore()->EditorMouseUp(Button, Shift, X, Y);
}

void TCustomSyntaxEdit::EditorShowMouseHint(QPoint P)
{
    EditCore()->EditorShowMouseHint(P);
}

void TCustomSyntaxEdit::changeEvent(QEvent* Event)
{
    TCustomSyntaxMemo::changeEvent(Event);
}

void TCustomSyntaxEdit::focusInEvent(QFocusEvent* Event)
{
    TCustomSyntaxMemo::focusInEvent(Event);
}

void TCustomSyntaxEdit::showEvent(QShowEvent* Event)
{
    TCustomSyntaxMemo::showEvent(Event);
}

void TCustomSyntaxEdit::UpdateHeight() {}
