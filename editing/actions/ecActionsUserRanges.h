#pragma once
// User-range actions: delete the user range at the caret (or covering the selection), or
// switch one of its properties; the property switches can first make a user range of the
// selection when there is none.

#include "editing/actions/ecActionsBase.h"

class TUserRange;

// Enabled while the editor has a current user range.
class TecUserRangeBaseAction : public TecBaseMemoAction {
    Q_OBJECT

public:
    explicit TecUserRangeBaseAction(QObject* Owner = nullptr);

protected:
    void UpdateState(TCustomSyntaxMemo* Memo) override;
};

class TecUserRangeDelete : public TecUserRangeBaseAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecUserRangeDelete(QObject* Owner = nullptr);

protected:
    void DoExecute() override;
};

// Switches one property of the current user range; checked while the range has it.
class TecUserRangeBaseProp : public TecUserRangeBaseAction {
    Q_OBJECT
    Q_PROPERTY(bool AllowCreate READ AllowCreate WRITE SetAllowCreate)
    Q_CLASSINFO("default:AllowCreate", "True")

public:
    explicit TecUserRangeBaseProp(QObject* Owner = nullptr);

    // Without a current range, a selection becomes one.
    bool AllowCreate() const { return FAllowCreate; }
    void SetAllowCreate(bool Value) { FAllowCreate = Value; }

protected:
    void UpdateState(TCustomSyntaxMemo* Memo) override;
    void DoExecute() override;
    virtual void ToggleRangeProperty(TUserRange* Range) = 0;
    virtual bool RangeHasProperty(const TUserRange* Range) const = 0;

private:
    bool FAllowCreate = true;
};

class TecUserRangeCollapsable : public TecUserRangeBaseProp {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecUserRangeCollapsable(QObject* Owner = nullptr);

protected:
    void ToggleRangeProperty(TUserRange* Range) override;
    bool RangeHasProperty(const TUserRange* Range) const override;
};

// A separator line above the range.
class TecUserRangeTopLine : public TecUserRangeBaseProp {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecUserRangeTopLine(QObject* Owner = nullptr);

protected:
    void ToggleRangeProperty(TUserRange* Range) override;
    bool RangeHasProperty(const TUserRange* Range) const override;
};

// A separator line below the range.
class TecUserRangeBottomLine : public TecUserRangeBaseProp {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecUserRangeBottomLine(QObject* Owner = nullptr);

protected:
    void ToggleRangeProperty(TUserRange* Range) override;
    bool RangeHasProperty(const TUserRange* Range) const override;
};

// The range's whole lines highlighted.
class TecUserRangeLineHighlight : public TecUserRangeBaseProp {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecUserRangeLineHighlight(QObject* Owner = nullptr);

protected:
    void ToggleRangeProperty(TUserRange* Range) override;
    bool RangeHasProperty(const TUserRange* Range) const override;
};
