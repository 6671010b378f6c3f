#pragma once
// Formatting actions on the selection's rich formatting (editor/ecTextAttributes.h):
// switch formatting on or off for the editor, switch one font style or flag of the
// selection, or clear the formatting of the selection or of the whole text. They are
// enabled while the editor's text can carry formatting.

#include "editing/actions/ecActionsBase.h"

class TecTextAttributes;

// Enabled while an editor is present; checked while its formatting is on.
class TecEnableFormattingAction : public TecBaseMemoAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecEnableFormattingAction(QObject* Owner = nullptr);

protected:
    void UpdateState(TCustomSyntaxMemo* Memo) override;
    void DoExecute() override;
};

// Enabled while the editor's selection can be formatted; the style switches are checked
// while the selection has their style.
class TecBaseFormattingAction : public TecBaseMemoAction {
    Q_OBJECT

public:
    explicit TecBaseFormattingAction(QObject* Owner = nullptr);

protected:
    using TStyleGetter = bool (TecTextAttributes::*)() const;
    using TStyleSetter = void (TecTextAttributes::*)(bool);
    // A switch of one style of the selection; the clear actions switch none.
    TecBaseFormattingAction(QObject* Owner, TStyleGetter Has, TStyleSetter Set);

    void UpdateState(TCustomSyntaxMemo* Memo) override;
    // Sets the style to the opposite of what the selection has.
    void DoExecute() override;

private:
    TStyleGetter FHas = nullptr;
    TStyleSetter FSet = nullptr;
};

class TecFormattingBold : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingBold(QObject* Owner = nullptr);
};

class TecFormattingItalic : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingItalic(QObject* Owner = nullptr);
};

class TecFormattingUnderline : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingUnderline(QObject* Owner = nullptr);
};

class TecFormattingStrikeout : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingStrikeout(QObject* Owner = nullptr);
};

class TecFormattingHidden : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingHidden(QObject* Owner = nullptr);
};

class TecFormattingReadOnly : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingReadOnly(QObject* Owner = nullptr);
};

// Drops the formatting of the selection.
class TecFormattingClearSel : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingClearSel(QObject* Owner = nullptr);

protected:
    void DoExecute() override;
};

// Drops the formatting of the whole text.
class TecFormattingClearAll : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingClearAll(QObject* Owner = nullptr);

protected:
    void DoExecute() override;
};
