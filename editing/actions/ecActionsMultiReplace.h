#pragma once
// Actions over a multi-replace set (editing/search/ecMultiReplace.h) and the focused or
// fixed editor: run one group of the set, edit the set, or pick a group in the selection
// window and run it. The set is a weak reference: once it is freed the actions are
// disabled and do nothing.

#include "editing/actions/ecActionsBase.h"

class TecMultiReplace;
class TecReplaceGroup;
Q_MOC_INCLUDE("editing/search/ecMultiReplace.h")

// Enabled while there is an editor and a set.
class TecBaseMultiReplaceAction : public TecBaseMemoAction {
    Q_OBJECT
    Q_PROPERTY(TecMultiReplace* MultiReplace READ MultiReplace WRITE SetMultiReplace)

public:
    explicit TecBaseMultiReplaceAction(QObject* Owner = nullptr);
    ~TecBaseMultiReplaceAction() override;

    TecMultiReplace* MultiReplace() const;
    virtual void SetMultiReplace(TecMultiReplace* Value);

protected:
    void UpdateState(TCustomSyntaxMemo* Memo) override;

private:
    QPointer<TecMultiReplace> FMultiReplace;
};

// Runs the group at ItemIndex and shows it: its name as caption, its notes as hint and its
// shortcut. With no set, or an index outside the groups, the caption and hint are empty,
// there is no shortcut and the action is disabled.
class TecMultiReplaceItemAction : public TecBaseMultiReplaceAction {
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_CLASSINFO("default:ItemIndex", "-1")

public:
    Q_INVOKABLE explicit TecMultiReplaceItemAction(QObject* Owner = nullptr);

    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    void SetMultiReplace(TecMultiReplace* Value) override;

    // The group at ItemIndex; none without a set or outside its groups.
    TecReplaceGroup* Group() const;

protected:
    void UpdateState(TCustomSyntaxMemo* Memo) override;
    void DoExecute() override;

private:
    void Refresh();

    int FItemIndex = -1;
};

// The set editor window.
class TecMultiReplaceCustomizeAction : public TecBaseMultiReplaceAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecMultiReplaceCustomizeAction(QObject* Owner = nullptr);

protected:
    void DoExecute() override;
};

// The selection window, which runs the chosen group on the editor.
class TecMultiReplaceSelectExecuteAction : public TecBaseMultiReplaceAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecMultiReplaceSelectExecuteAction(QObject* Owner = nullptr);

protected:
    void DoExecute() override;
};
