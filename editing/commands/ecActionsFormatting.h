#pragma once
// Formatting actions on the selection's rich formatting (editor/ecTextAttributes.h):
// switch formatting on or off for the editor, switch one font style or flag of the
// selection, or clear the formatting of the selection or of the whole text. They are
// enabled while the editor's text can carry formatting.

#include "editing/commands/ecActionsBase.h"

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
    void UpdateState(TCustomSyntaxMemo* Memo) override;
    // Sets the style to the opposite of what the selection has.
    void DoExecute() override;
    // Whether the action switches a style (the clear actions do not).
    virtual bool SwitchesStyle() const { return true; }
    virtual bool HasStyle(const TecTextAttributes& Attributes) const { return false; }
    virtual void SetStyle(TecTextAttributes& Attributes, bool Value) {}
};

class TecFormattingBold : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingBold(QObject* Owner = nullptr);

protected:
    bool HasStyle(const TecTextAttributes& Attributes) const override;
    void SetStyle(TecTextAttributes& Attributes, bool Value) override;
};

class TecFormattingItalic : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingItalic(QObject* Owner = nullptr);

protected:
    bool HasStyle(const TecTextAttributes& Attributes) const override;
    void SetStyle(TecTextAttributes& Attributes, bool Value) override;
};

class TecFormattingUnderline : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingUnderline(QObject* Owner = nullptr);

protected:
    bool HasStyle(const TecTextAttributes& Attributes) const override;
    void SetStyle(TecTextAttributes& Attributes, bool Value) override;
};

class TecFormattingStrikeout : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingStrikeout(QObject* Owner = nullptr);

protected:
    bool HasStyle(const TecTextAttributes& Attributes) const override;
    void SetStyle(TecTextAttributes& Attributes, bool Value) override;
};

class TecFormattingHidden : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingHidden(QObject* Owner = nullptr);

protected:
    bool HasStyle(const TecTextAttributes& Attributes) const override;
    void SetStyle(TecTextAttributes& Attributes, bool Value) override;
};

class TecFormattingReadOnly : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingReadOnly(QObject* Owner = nullptr);

protected:
    bool HasStyle(const TecTextAttributes& Attributes) const override;
    void SetStyle(TecTextAttributes& Attributes, bool Value) override;
};

// Drops the formatting of the selection.
class TecFormattingClearSel : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingClearSel(QObject* Owner = nullptr);

protected:
    bool SwitchesStyle() const override { return false; }
    void DoExecute() override;
};

// Drops the formatting of the whole text.
class TecFormattingClearAll : public TecBaseFormattingAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFormattingClearAll(QObject* Owner = nullptr);

protected:
    bool SwitchesStyle() const override { return false; }
    void DoExecute() override;
};
