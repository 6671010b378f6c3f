#include "editing/actions/ecActionsSearch.h"

#include "editing/actions/ecEditorClients.h"
#include "editor/ecSyntMemo.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>

namespace {

QPointer<TSyntFindDialog> sharedFind;
QPointer<TSyntReplaceDialog> sharedReplace;

void FreeSharedDialogs()
{
    delete sharedFind.data();
    delete sharedReplace.data();
}

// The shared dialogs have no owner; they go with the application object, while the
// editors they may still point at are alive enough to be left.
void FreeSharedDialogsAtExit()
{
    static const bool registered = [] {
        qAddPostRoutine(FreeSharedDialogs);
        return true;
    }();
    Q_UNUSED(registered);
}

}  // namespace

// ---- TecBaseSearchAction ----

TecBaseSearchAction::TecBaseSearchAction(QObject* Owner) : TecCustomCommandAction(Owner) {}

TSyntFindDialog* TecBaseSearchAction::Dialog() const { return qobject_cast<TSyntFindDialog*>(LinkComponent()); }

void TecBaseSearchAction::SetDialog(TSyntFindDialog* Value)
{
    if (Value && Value->metaObject() != &DialogClass())
        throw EComponentError(QStringLiteral("You have to assign %1").arg(QLatin1String(DialogClass().className())));
    SetLinkComponent(Value);
}

bool TecBaseSearchAction::HasNoFixedTarget() const
{
    if (TecCustomCommandAction::HasNoFixedTarget())
        return true;
    // A fixed editor is the target whatever the dialog points at.
    const TSyntFindDialog* dialog = Dialog();
    return !SyntMemo() && dialog && !dialog->Control();
}

const QMetaObject& TecBaseSearchAction::DialogClass() const { return TSyntFindDialog::staticMetaObject; }

TSyntFindDialog* TecBaseSearchAction::SharedFindDialog()
{
    if (!sharedFind) {
        FreeSharedDialogsAtExit();
        sharedFind = new TSyntFindDialog;
    }
    return sharedFind;
}

TSyntReplaceDialog* TecBaseSearchAction::SharedReplaceDialog()
{
    if (!sharedReplace) {
        FreeSharedDialogsAtExit();
        sharedReplace = new TSyntReplaceDialog;
    }
    return sharedReplace;
}

bool TecBaseSearchAction::SearchWith(TSyntFindDialog* Dialog)
{
    if (TCustomSyntaxMemo* memo = SyntMemo())
        Dialog->SetControl(memo->Core());
    return DoSearch(Dialog);
}

void TecBaseSearchAction::DoExecute()
{
    const QMetaObject& dialogClass = DialogClass();
    QObject* link = LinkComponent();
    const QPointer<TecBaseSearchAction> self(this);
    if (link && link->metaObject() == &dialogClass) {
        if (SearchWith(static_cast<TSyntFindDialog*>(link)) && self)
            ExecuteOK();
        return;
    }
    TCustomSyntaxMemo* memo = SyntMemo();
    if (memo && ClientOfType(memo->Core(), dialogClass, TClientMatch::ExactClass)) {
        // The editor's command goes to the dialog of this kind it already has. A dialog of
        // the other kind does not count: the user asked for this one.
        TecCustomCommandAction::DoExecute();
        return;
    }
    if (link)
        return;
    TSyntFindDialog* shared = &dialogClass == &TSyntReplaceDialog::staticMetaObject
                                  ? static_cast<TSyntFindDialog*>(SharedReplaceDialog())
                                  : SharedFindDialog();
    SetLinkComponent(shared);
    const auto unlink = qScopeGuard([self] {
        if (self)
            self->SetLinkComponent(nullptr);
    });
    if (SearchWith(shared) && self)
        ExecuteOK();
}

// ---- the find actions ----

TecSearch::TecSearch(QObject* Owner) : TecBaseSearchAction(Owner) { SetCommand(600); }

bool TecSearch::DoSearch(TSyntFindDialog* Dialog)
{
    Dialog->Execute();
    return true;
}

TecSearchAgain::TecSearchAgain(QObject* Owner) : TecBaseSearchAction(Owner) { SetCommand(606); }
TecSearchNext::TecSearchNext(QObject* Owner) : TecBaseSearchAction(Owner) { SetCommand(601); }
TecSearchPrior::TecSearchPrior(QObject* Owner) : TecBaseSearchAction(Owner) { SetCommand(602); }
TecSearchAll::TecSearchAll(QObject* Owner) : TecBaseSearchAction(Owner) { SetCommand(603); }
TecSearchFirst::TecSearchFirst(QObject* Owner) : TecBaseSearchAction(Owner) { SetCommand(604); }
TecSearchLast::TecSearchLast(QObject* Owner) : TecBaseSearchAction(Owner) { SetCommand(605); }

namespace {

// Takes the word at the caret as the text to find and puts the caret at the word's end
// (forward) or start (backward), so the search skips the word itself. False when the
// caret touches no word.
bool TakeWordAtCaret(TSyntFindDialog* Dialog, bool Backward)
{
    TSyntMemoCore* memo = Dialog->Control();
    if (!memo)
        return false;
    int start = 0;
    int end = 0;
    memo->WordRangeAtPos(memo->CaretPos(), start, end);
    if (end <= start)
        return false;
    Dialog->SetFindText(memo->WordAtPos(memo->CaretPos()));
    memo->SetCaretStrPos(Backward ? start : end);
    return true;
}

}  // namespace

TecFindCurrentWordNextAction::TecFindCurrentWordNextAction(QObject* Owner) : TecBaseSearchAction(Owner)
{
    SetCommand(607);
}

bool TecFindCurrentWordNextAction::DoSearch(TSyntFindDialog* Dialog)
{
    return TakeWordAtCaret(Dialog, false) && Dialog->FindNext();
}

TecFindCurrentWordPriorAction::TecFindCurrentWordPriorAction(QObject* Owner) : TecBaseSearchAction(Owner)
{
    SetCommand(608);
}

bool TecFindCurrentWordPriorAction::DoSearch(TSyntFindDialog* Dialog)
{
    return TakeWordAtCaret(Dialog, true) && Dialog->FindPrev();
}

// ---- the replace actions ----

TecReplace::TecReplace(QObject* Owner) : TecSearch(Owner) { SetCommand(610); }
TecReplaceAgain::TecReplaceAgain(QObject* Owner) : TecSearchAgain(Owner) { SetCommand(616); }
TecReplaceNext::TecReplaceNext(QObject* Owner) : TecSearchNext(Owner) { SetCommand(611); }
TecReplacePrior::TecReplacePrior(QObject* Owner) : TecSearchPrior(Owner) { SetCommand(612); }
TecReplaceAll::TecReplaceAll(QObject* Owner) : TecSearchAll(Owner) { SetCommand(613); }
TecReplaceFirst::TecReplaceFirst(QObject* Owner) : TecSearchFirst(Owner) { SetCommand(614); }
TecReplaceLast::TecReplaceLast(QObject* Owner) : TecSearchLast(Owner) { SetCommand(615); }
