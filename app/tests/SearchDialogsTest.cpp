// The main window's find and replace dialogs: they follow the active document, continue
// from the other end as the stored choice says, and offer a search from the beginning
// when nothing was found, with the user's text shown as it is.

#include "app/tests/MainWindowRig.h"
#include "document/DocumentHost.h"
#include "editing/search/ecReplaceDialog.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "storage/database/LumConfig.h"
#include "workspace/TfMessageBox.h"

#include <QTabWidget>

namespace {

struct SearchDialogs : MainWindowRig {
    QStringList asked;  // the plain text of each box shown
    std::deque<int> answers;
    TfGlowny::DialogRunner previous;
    TSyntMemoCore editor;

    void SetUp() override
    {
        MainWindowRig::SetUp();
        previous = TfGlowny::SetDialogRunner([this](QDialog& dialog) {
            auto* box = qobject_cast<TfMessageBox*>(&dialog);
            asked << (box ? box->PlainText() : dialog.windowTitle());
            if (answers.empty())
                return int(mrNo);
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
        services.config = window->Config();
    }
    void TearDown() override
    {
        TfGlowny::SetDialogRunner(previous);
        MainWindowRig::TearDown();
    }
    TSyntFindDialog* find() const { return qobject_cast<TSyntFindDialog*>(window->SyntFindDialog.data()); }
};

TEST_F(SearchDialogs, BothDialogsFollowTheActiveDocument)
{
    auto* replace = qobject_cast<TSyntReplaceDialog*>(window->SyntReplaceDialog.data());
    ASSERT_NE(find(), nullptr);
    ASSERT_NE(replace, nullptr);
    window->TrybZakladkowy = true;
    TfOkno* a = open();
    TfOkno* b = open();
    QTabWidget* tabs = window->Documents().MDITabSet();
    tabs->setCurrentIndex(1);
    EXPECT_EQ(find()->Control(), b->Edytor->Core());
    EXPECT_EQ(replace->Control(), b->Edytor->Core());
    tabs->setCurrentIndex(0);
    EXPECT_EQ(find()->Control(), a->Edytor->Core());
    // The editor's search commands reach the dialogs through its client list, which the
    // dialogs leave when another document becomes active.
    EXPECT_NE(a->Edytor->Core()->FindDialog(false), nullptr);
    EXPECT_NE(a->Edytor->Core()->FindDialog(true), nullptr);
    EXPECT_EQ(b->Edytor->Core()->FindDialog(false), nullptr);
}

TEST_F(SearchDialogs, ContinuingFromTheOtherEndFollowsTheStoredChoice)
{
    editor.SetText(QStringLiteral("word and more"));
    find()->SetControl(&editor);
    find()->SetFindText(QStringLiteral("word"));
    editor.SetCaretStrPos(6);
    // Unset means on: found from the start without any question.
    EXPECT_TRUE(find()->FindNext());
    EXPECT_TRUE(asked.isEmpty());

    window->Config()->SetValueBool(QStringLiteral("Search"), QStringLiteral("Cycle"), false);
    editor.SetCaretStrPos(6);
    EXPECT_FALSE(find()->FindNext());
    ASSERT_EQ(asked.size(), 1);  // the not-found question instead
    EXPECT_EQ(editor.CaretStrPos(), 6);
}

TEST_F(SearchDialogs, NotFoundOffersTheBeginningAndShowsTheTextAsItIs)
{
    window->Config()->SetValueBool(QStringLiteral("Search"), QStringLiteral("Cycle"), false);
    editor.SetText(QStringLiteral("<b>x</b> & y ... tail"));
    find()->SetControl(&editor);
    find()->SetFindText(QStringLiteral("<b>x</b> & y"));
    editor.SetCaretStrPos(15);
    answers = {mrYes};
    EXPECT_FALSE(find()->FindNext());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("Nie znaleziono tekstu <b>x</b> & y. Czy rozpocząć poszukiwania od początku "
                                       "dokumentu?"));
    // Yes searched again from the beginning and selected the match.
    EXPECT_EQ(editor.SelStart(), 0);
    EXPECT_EQ(editor.SelLength(), 12);

    // Text that is not there at all: after Yes, the search from the beginning only says so.
    find()->SetFindText(QStringLiteral("absent"));
    asked.clear();
    answers = {mrYes, mrOk};
    EXPECT_FALSE(find()->FindNext());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], QStringLiteral("Nie znaleziono tekstu 'absent'."));
}

}  // namespace
