#pragma once
// The editor core of a single-line edit (editor/ecEdits.h): every text it is given loses
// its CR LF pairs, the row above the text is painted in the control's colour, and the
// margins, the mouse and the hints go to the edit, which adds its buttons to them.

#include "editor/ecSyntMemoCore.h"

class TCustomSyntaxEdit;

class TSyntaxEditCore : public TSyntMemoCore {
    Q_OBJECT

public:
    explicit TSyntaxEditCore(QObject* Parent = nullptr);

    // The edit the core hands to; none until the edit is complete and after it goes.
    void SetEdit(TCustomSyntaxEdit* Edit) { FEdit = Edit; }
    TCustomSyntaxEdit* Edit() const { return FEdit; }

    void SetText(const QString& Value) override;
    QRect CalcTextAreaMargins() const override;
    void Paint(const QRect& Clip) override;
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool DoubleClick) override;
    void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void DoMouseLeave() override;
    void ShowMouseHint(QPoint P) override;

    // The editor's own handling, for the edit.
    QRect EditorMargins() const { return TSyntMemoCore::CalcTextAreaMargins(); }
    void EditorMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool DoubleClick)
    {
        TSyntMemoCore::MouseDown(Button, Shift, X, Y, DoubleClick);
    }
    void EditorMouseMove(Qt::KeyboardModifiers Shift, int X, int Y) { TSyntMemoCore::MouseMove(Shift, X, Y); }
    void EditorMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
    {
        TSyntMemoCore::MouseUp(Button, Shift, X, Y);
    }
    void EditorMouseLeave() { TSyntMemoCore::DoMouseLeave(); }
    void EditorShowMouseHint(QPoint P) { TSyntMemoCore::ShowMouseHint(P); }
    // A hint over a client rectangle that stays while the mouse is inside it.
    void ShowRectHint(const QString& Text, const QRect& R);

private:
    TCustomSyntaxEdit* FEdit = nullptr;
};
