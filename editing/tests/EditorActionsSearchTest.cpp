// The search and replace actions: which dialog class each takes, the dialog operation each
// runs, the editor's own dialog taking the command, the shared dialogs following the focused
// editor, and the search for the word at the caret.

#include "ActionsFixture.h"
#include "SearchWindowFixture.h"

#include "editing/actions/ecActionsSearch.h"
#include "editing/actions/ecEditorClients.h"
#include "editor/ecSyntMemo.h"
#include "platform/Exception.h"
#include "platform/testing/FakeAppServices.h"

#include <functional>
#include <memory>

namespace {

using EditorActionsSearch = ActionsFixture;

using ActionFactory = std::function<TecBaseSearchAction*(QObject*)>;

template <class T>
ActionFactory MakeSearchAction()
{
    return [](QObject* Owner) { return new T(Owner); };
}

// The 0-based starts of the matches a dialog reports.
struct FoundRecorder {
    QList<int> starts;
    void Watch(TSyntFindDialog& Dialog)
    {
        Dialog.OnFind = [this](TBaseFindDialog*, int StartPos, int, bool&) { starts << StartPos - 1; };
    }
};

}  // namespace

TEST_F(EditorActionsSearch, TakesOnlyADialogOfItsOwnClass)
{
    struct Case {
        const char* name;
        ActionFactory make;
        bool replaceDialog;
        const char* error;  // null: accepted
    };
    const Case cases[] = {
        {"find takes find", MakeSearchAction<TecSearchNext>(), false, nullptr},
        {"find refuses replace", MakeSearchAction<TecSearch>(), true, "You have to assign TSyntFindDialog"},
        {"word refuses replace", MakeSearchAction<TecFindCurrentWordNextAction>(), true, "You have to assign TSyntFindDialog"},
        {"replace takes replace", MakeSearchAction<TecReplaceAll>(), true, nullptr},
        {"replace refuses find", MakeSearchAction<TecReplace>(), false, "You have to assign TSyntReplaceDialog"},
        {"replace again refuses find", MakeSearchAction<TecReplaceAgain>(), false, "You have to assign TSyntReplaceDialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TecBaseSearchAction* action = c.make(list);
        std::unique_ptr<TSyntFindDialog> dialog(c.replaceDialog ? new TSyntReplaceDialog : new TSyntFindDialog);
        if (!c.error) {
            action->SetDialog(dialog.get());
            EXPECT_EQ(action->Dialog(), dialog.get());
            action->SetDialog(nullptr);
            EXPECT_EQ(action->LinkComponent(), nullptr);
            continue;
        }
        try {
            action->SetDialog(dialog.get());
            ADD_FAILURE() << "accepted";
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.error));
        }
        EXPECT_EQ(action->LinkComponent(), nullptr);
    }
}

// A linked dialog without an editor: the action points it at the focused editor and runs
// its own operation there. Text "ab ab ab ab", caret after the second "ab" (offset 5),
// inside it for the word actions (offset 4).
TEST_F(EditorActionsSearch, FindActionsRunTheirOperationOnTheFocusedEditor)
{
    struct Case {
        const char* name;
        ActionFactory make;
        int caret;
        QList<int> found;
        bool shown;
    };
    const Case cases[] = {
        {"search shows the window", MakeSearchAction<TecSearch>(), 5, {}, true},
        {"again", MakeSearchAction<TecSearchAgain>(), 5, {6}, false},
        {"next", MakeSearchAction<TecSearchNext>(), 5, {6}, false},
        {"prior", MakeSearchAction<TecSearchPrior>(), 5, {3}, false},
        {"all", MakeSearchAction<TecSearchAll>(), 5, {0, 3, 6, 9}, false},
        {"first", MakeSearchAction<TecSearchFirst>(), 5, {0}, false},
        {"last", MakeSearchAction<TecSearchLast>(), 5, {9}, false},
        {"word next", MakeSearchAction<TecFindCurrentWordNextAction>(), 4, {6}, false},
        {"word prior", MakeSearchAction<TecFindCurrentWordPriorAction>(), 4, {0}, false},
    };
    FakeAppServices app;
    second->SetText(QStringLiteral("ab ab ab ab"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        second->Core()->SetCaretStrPos(c.caret);
        TSyntFindDialog dialog;
        dialog.SetFindText(QStringLiteral("ab"));
        FoundRecorder found;
        found.Watch(dialog);
        bool shown = false;
        dialog.OnShowDialog = [&](TBaseFindDialog*, int& Result) {
            shown = true;
            Result = mrCancel;
        };
        TecBaseSearchAction* action = c.make(list);
        action->SetDialog(&dialog);
        int ok = 0;
        action->OnExecuteOK = [&](TAction*) { ++ok; };
        EXPECT_TRUE(action->HasNoFixedTarget());
        Focus(second);
        EXPECT_TRUE(action->Enabled());
        EXPECT_TRUE(action->Execute());
        EXPECT_EQ(dialog.Control(), second->Core());
        EXPECT_EQ(found.starts, c.found);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(ok, 1);
        // The run's editor is not kept; the dialog stays linked.
        EXPECT_EQ(action->SyntMemo(), nullptr);
        EXPECT_EQ(action->Dialog(), &dialog);
        EXPECT_FALSE(action->HasNoFixedTarget());
        delete action;
    }
}

TEST_F(EditorActionsSearch, ReplaceActionsRunTheSameOperationsOnAReplaceDialog)
{
    struct Case {
        const char* name;
        ActionFactory make;
        QString text;
        bool shown;
    };
    const Case cases[] = {
        {"replace shows the window", MakeSearchAction<TecReplace>(), QStringLiteral("ab ab ab ab"), true},
        {"again", MakeSearchAction<TecReplaceAgain>(), QStringLiteral("ab ab X ab"), false},
        {"next", MakeSearchAction<TecReplaceNext>(), QStringLiteral("ab ab X ab"), false},
        {"prior", MakeSearchAction<TecReplacePrior>(), QStringLiteral("ab X ab ab"), false},
        {"all", MakeSearchAction<TecReplaceAll>(), QStringLiteral("X X X X"), false},
        {"first", MakeSearchAction<TecReplaceFirst>(), QStringLiteral("X ab ab ab"), false},
        {"last", MakeSearchAction<TecReplaceLast>(), QStringLiteral("ab ab ab X"), false},
    };
    FakeAppServices app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first->SetText(QStringLiteral("ab ab ab ab"));
        first->Core()->SetCaretStrPos(5);
        TSyntReplaceDialog dialog;
        dialog.SetFindText(QStringLiteral("ab"));
        dialog.SetReplaceText(QStringLiteral("X"));
        bool shown = false;
        dialog.OnShowDialog = [&](TBaseFindDialog*, int& Result) {
            shown = true;
            Result = mrCancel;
        };
        TecBaseSearchAction* action = c.make(list);
        action->SetDialog(&dialog);
        action->SetSyntMemo(first);  // fixed editor: the dialog is pointed at it
        int ok = 0;
        action->OnExecuteOK = [&](TAction*) { ++ok; };
        EXPECT_TRUE(action->Execute());
        EXPECT_EQ(dialog.Control(), first->Core());
        EXPECT_EQ(first->Core()->Text(), c.text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(ok, 1);
        delete action;
    }
}

// The editor already has a find dialog: the action runs the editor's command, which goes
// to that dialog, and the shared dialog is not involved.
TEST_F(EditorActionsSearch, AnEditorWithItsOwnDialogGetsTheCommand)
{
    FakeAppServices app;
    first->SetText(QStringLiteral("ab ab ab ab"));
    first->Core()->SetCaretStrPos(5);
    TSyntFindDialog own;
    own.SetControl(first->Core());
    own.SetFindText(QStringLiteral("ab"));
    FoundRecorder found;
    found.Watch(own);
    auto* next = Add<TecSearchNext>();
    int ok = 0;
    next->OnExecuteOK = [&](TAction*) { ++ok; };
    Focus(first);
    EXPECT_TRUE(next->Enabled());
    EXPECT_TRUE(next->Execute());
    EXPECT_EQ(found.starts, QList<int>{6});
    EXPECT_EQ(ok, 1);
    EXPECT_NE(TecBaseSearchAction::SharedFindDialog()->Control(), first->Core());
    EXPECT_EQ(next->LinkComponent(), nullptr);
}

// Editors that only have replace dialogs: the find action uses the one shared find dialog
// and points it at whichever editor has the focus.
TEST_F(EditorActionsSearch, SharedDialogFollowsTheFocusedEditor)
{
    FakeAppServices app;
    TSyntReplaceDialog replaceFirst;
    TSyntReplaceDialog replaceSecond;
    for (auto [memo, dialog] : {std::pair{first, &replaceFirst}, std::pair{second, &replaceSecond}}) {
        memo->SetText(QStringLiteral("ab ab ab ab"));
        dialog->SetControl(memo->Core());
        dialog->SetFindText(QStringLiteral("ab"));  // what enables the editor's find commands
    }
    TSyntFindDialog* shared = TecBaseSearchAction::SharedFindDialog();
    shared->SetFindText(QStringLiteral("ab"));
    FoundRecorder found;
    found.Watch(*shared);
    auto* last = Add<TecSearchLast>();
    int ok = 0;
    last->OnExecuteOK = [&](TAction*) { ++ok; };

    Focus(first);
    EXPECT_TRUE(last->Execute());
    EXPECT_EQ(shared->Control(), first->Core());
    EXPECT_EQ(first->Core()->CaretStrPos(), 9);  // a backward search rests at the match start

    Focus(second);
    EXPECT_TRUE(last->Execute());
    EXPECT_EQ(shared->Control(), second->Core());
    EXPECT_EQ(second->Core()->CaretStrPos(), 9);
    EXPECT_EQ(ClientOfType(first->Core(), TSyntFindDialog::staticMetaObject, TClientMatch::ExactClass), nullptr);
    EXPECT_EQ(found.starts, (QList<int>{9, 9}));
    EXPECT_EQ(ok, 2);
    EXPECT_EQ(last->LinkComponent(), nullptr);
    // The replace dialogs were left alone.
    EXPECT_EQ(first->Core()->Text(), QStringLiteral("ab ab ab ab"));
    shared->OnFind = nullptr;
}

TEST_F(EditorActionsSearch, WordSearchOnAnEmptyLineFindsNothingAndShowsNothing)
{
    FakeAppServices app;
    first->SetText(QStringLiteral("ab\r\n\r\nab"));
    first->Core()->SetCaretPos(TCaretPos{0, 1});
    TSyntFindDialog dialog;
    dialog.SetControl(first->Core());
    dialog.SetFindText(QStringLiteral("earlier"));
    bool shown = false;
    dialog.OnShowDialog = [&](TBaseFindDialog*, int&) { shown = true; };
    FoundRecorder found;
    found.Watch(dialog);
    for (const ActionFactory& make : {MakeSearchAction<TecFindCurrentWordNextAction>(), MakeSearchAction<TecFindCurrentWordPriorAction>()}) {
        TecBaseSearchAction* action = make(list);
        action->SetDialog(&dialog);
        int ok = 0;
        action->OnExecuteOK = [&](TAction*) { ++ok; };
        action->Execute();
        EXPECT_EQ(ok, 0);
        delete action;
    }
    EXPECT_FALSE(shown);
    EXPECT_TRUE(found.starts.isEmpty());
    EXPECT_EQ(dialog.FindText(), QStringLiteral("earlier"));
    EXPECT_EQ(first->Core()->CaretPos(), (TCaretPos{0, 1}));
    EXPECT_TRUE(app.messages.empty());
}

// A caller that sets the text to find just before running the search action (the element
// search of a document does) sees that text in the window, not the word at the caret.
TEST_F(EditorActionsSearch, SearchKeepsAFindTextSetJustBefore)
{
    FakeAppServices app;
    first->SetText(QStringLiteral("alfa beta"));
    first->Core()->SetCaretStrPos(1);
    TSyntFindDialog dialog;
    auto* search = Add<TecSearch>();
    search->SetDialog(&dialog);
    search->SetSyntMemo(first);

    QString shown;
    dialog.SetFindText(QStringLiteral("beta"));
    WhenShown<TFindTextDlg>([&](TFindTextDlg& w) { shown = SearchBoxText(w.ComboBox1); });
    search->Execute();
    EXPECT_EQ(shown, QStringLiteral("beta"));

    // Without a preset the window takes the word at the caret.
    WhenShown<TFindTextDlg>([&](TFindTextDlg& w) { shown = SearchBoxText(w.ComboBox1); });
    search->Execute();
    EXPECT_EQ(shown, QStringLiteral("alfa"));
}

// The linked dialog went after the update enabled the action: the action is back to the
// focused editor's own state, which has no dialog to search with, and does nothing.
TEST_F(EditorActionsSearch, LinkedDialogGoneBeforeTheRun)
{
    FakeAppServices app;
    first->SetText(QStringLiteral("ab ab"));
    auto* dialog = new TSyntFindDialog;
    dialog->SetFindText(QStringLiteral("ab"));
    auto* next = Add<TecSearchNext>();
    next->SetDialog(dialog);
    int ok = 0;
    next->OnExecuteOK = [&](TAction*) { ++ok; };
    Focus(first);
    EXPECT_TRUE(next->Enabled());
    delete dialog;
    EXPECT_EQ(next->Dialog(), nullptr);
    EXPECT_FALSE(next->Execute());
    EXPECT_FALSE(next->Enabled());
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(first->Core()->ClientCount(), 0);
}
