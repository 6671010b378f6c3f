#pragma once
// The search and replace actions. Each runs one operation of a find or replace dialog
// (show it, find next, previous, first, last, all, again) on the editor it works on:
//  - the dialog linked to it (Dialog), pointed at that editor first;
//  - otherwise, when the editor already has a dialog of the kind attached, the editor's own
//    command, which reaches that dialog;
//  - otherwise one find dialog and one replace dialog shared by the whole program, made on
//    first need and pointed at whichever editor the action runs on.
// The find actions take a TSyntFindDialog and nothing else, the replace actions a
// TSyntReplaceDialog: a replace dialog would replace where the user asked only to find.

#include "editing/actions/ecActionsBase.h"
#include "editing/search/ecFindDialog.h"
#include "editing/search/ecReplaceDialog.h"

class TecBaseSearchAction : public TecCustomCommandAction {
    Q_OBJECT
    Q_PROPERTY(TSyntFindDialog* Dialog READ Dialog WRITE SetDialog)

public:
    explicit TecBaseSearchAction(QObject* Owner = nullptr);

    // The linked dialog; none when the link is something else.
    TSyntFindDialog* Dialog() const;
    // Raises EComponentError "You have to assign <class>" for a dialog that is not exactly
    // of DialogClass; none unlinks.
    void SetDialog(TSyntFindDialog* Value);

    // Also when the linked dialog has no editor yet (and the action no fixed one): the
    // action then points it at the focused editor.
    bool HasNoFixedTarget() const override;

    // The dialogs shared by the actions that have none of their own; freed when the
    // application object goes.
    static TSyntFindDialog* SharedFindDialog();
    static TSyntReplaceDialog* SharedReplaceDialog();

protected:
    // The one class of dialog this action works with.
    virtual const QMetaObject& DialogClass() const;
    void DoExecute() override;
    // The dialog's operation; true when it succeeded (OnExecuteOK follows).
    virtual bool DoSearch(TSyntFindDialog* Dialog) = 0;

private:
    bool SearchWith(TSyntFindDialog* Dialog);
};

// ---- the find actions ----

class TecSearch : public TecBaseSearchAction {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecSearch(QObject* Owner = nullptr);

protected:
    // Shows the dialog, which searches as the user confirms.
    bool DoSearch(TSyntFindDialog* Dialog) override;
};

class TecSearchAgain : public TecBaseSearchAction {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecSearchAgain(QObject* Owner = nullptr);

protected:
    bool DoSearch(TSyntFindDialog* Dialog) override { return Dialog->SearchAgain(); }
};

class TecSearchNext : public TecBaseSearchAction {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecSearchNext(QObject* Owner = nullptr);

protected:
    bool DoSearch(TSyntFindDialog* Dialog) override { return Dialog->FindNext(); }
};

class TecSearchPrior : public TecBaseSearchAction {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecSearchPrior(QObject* Owner = nullptr);

protected:
    bool DoSearch(TSyntFindDialog* Dialog) override { return Dialog->FindPrev(); }
};

class TecSearchAll : public TecBaseSearchAction {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecSearchAll(QObject* Owner = nullptr);

protected:
    bool DoSearch(TSyntFindDialog* Dialog) override { return Dialog->FindAll(); }
};

class TecSearchFirst : public TecBaseSearchAction {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecSearchFirst(QObject* Owner = nullptr);

protected:
    bool DoSearch(TSyntFindDialog* Dialog) override { return Dialog->FindFirst(); }
};

class TecSearchLast : public TecBaseSearchAction {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecSearchLast(QObject* Owner = nullptr);

protected:
    bool DoSearch(TSyntFindDialog* Dialog) override { return Dialog->FindLast(); }
};

// Searches for the word at the caret: forward from its end, or backward from its start.
class TecFindCurrentWordNextAction : public TecBaseSearchAction {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecFindCurrentWordNextAction(QObject* Owner = nullptr);

protected:
    bool DoSearch(TSyntFindDialog* Dialog) override;
};

class TecFindCurrentWordPriorAction : public TecBaseSearchAction {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecFindCurrentWordPriorAction(QObject* Owner = nullptr);

protected:
    bool DoSearch(TSyntFindDialog* Dialog) override;
};

// ---- the replace actions: the same operations on a replace dialog ----

class TecReplace : public TecSearch {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecReplace(QObject* Owner = nullptr);

protected:
    const QMetaObject& DialogClass() const override { return TSyntReplaceDialog::staticMetaObject; }
};

class TecReplaceAgain : public TecSearchAgain {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecReplaceAgain(QObject* Owner = nullptr);

protected:
    const QMetaObject& DialogClass() const override { return TSyntReplaceDialog::staticMetaObject; }
};

class TecReplaceNext : public TecSearchNext {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecReplaceNext(QObject* Owner = nullptr);

protected:
    const QMetaObject& DialogClass() const override { return TSyntReplaceDialog::staticMetaObject; }
};

class TecReplacePrior : public TecSearchPrior {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecReplacePrior(QObject* Owner = nullptr);

protected:
    const QMetaObject& DialogClass() const override { return TSyntReplaceDialog::staticMetaObject; }
};

class TecReplaceAll : public TecSearchAll {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecReplaceAll(QObject* Owner = nullptr);

protected:
    const QMetaObject& DialogClass() const override { return TSyntReplaceDialog::staticMetaObject; }
};

class TecReplaceFirst : public TecSearchFirst {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecReplaceFirst(QObject* Owner = nullptr);

protected:
    const QMetaObject& DialogClass() const override { return TSyntReplaceDialog::staticMetaObject; }
};

class TecReplaceLast : public TecSearchLast {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecReplaceLast(QObject* Owner = nullptr);

protected:
    const QMetaObject& DialogClass() const override { return TSyntReplaceDialog::staticMetaObject; }
};
