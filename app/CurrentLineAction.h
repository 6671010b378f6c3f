#pragma once
// The view switch of the caret line's background: on and off for the editor it works on.
// An editor whose lexer brings its own caret-line style always shows that one, so the
// switch offers itself only where it changes what the user sees.

#include "editing/actions/ecActionsBase.h"
#include "platform/Color.h"

class TecToggleCurrentLine : public TecBaseMemoAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecToggleCurrentLine(QObject* Owner = nullptr);

    // The pale background the line takes when the editor's style has no colour of its own.
    static constexpr TColor DefaultColor = RGBColor(0xFF, 0xF8, 0xE6);

protected:
    QObject* GetTarget(TCustomSyntaxMemo* Memo) override;
    // Checked while the editor's own caret-line style is on.
    void UpdateState(TCustomSyntaxMemo* Memo) override;
    void DoExecute() override;
};
