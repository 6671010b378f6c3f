// The main window's editor actions as the document windows use them: turning a copy into
// an untitled document drops that document's formatting (and no other's), and the search
// action looks for the text put into the find dialog from the caret on.

#include "app/tests/MainWindowRig.h"
#include "document/DocumentHost.h"
#include "editing/actions/ecActionsFormatting.h"
#include "editing/actions/ecActionsSearch.h"
#include "editing/search/ecFindDialog.h"
#include "editor/ecEmbObj.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_styles.h"

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTimer>

namespace {

using MainWindowEditorActions = MainWindowRig;

TecEmbeddedObjects* Formatted(TfOkno* Okno) { return qobject_cast<TecEmbeddedObjects*>(Okno->TextSource); }

void MakeBold(TfOkno* Okno)
{
    Okno->Edytor->SetText(QStringLiteral("alfa beta"));
    TSyntaxFormat bold;
    bold.SetFormatFlags(ffBold);
    bold.Font()->SetStyle(TFont::fsBold);
    Formatted(Okno)->FormatRange(0, 4, &bold);
    ASSERT_TRUE(Formatted(Okno)->HasFormatting());
}

}  // namespace

TEST_F(MainWindowEditorActions, UntitledCopyLosesItsOwnFormattingOnly)
{
    window->TrybZakladkowy = true;
    TfOkno* copy = open();
    TfOkno* other = open();
    ASSERT_NE(Formatted(copy), nullptr);
    MakeBold(copy);
    MakeBold(other);
    ASSERT_NE(window->ecFormattingClearAll, nullptr);
    EXPECT_EQ(window->ecFormattingClearAll->ActionList(), window->ActionList);
    int runs = 0;
    window->ecFormattingClearAll->BeforeExecute = [&](TAction*) { ++runs; };

    // The other document is the active one: the copy's own editor is still the one cleared.
    window->Documents().MDITabSet()->setCurrentIndex(1);
    copy->ClearNameFile();
    EXPECT_EQ(runs, 1) << "through the window's action";
    EXPECT_FALSE(Formatted(copy)->HasFormatting());
    EXPECT_TRUE(Formatted(other)->HasFormatting());
    EXPECT_EQ(copy->Edytor->Text(), QStringLiteral("alfa beta"));
    EXPECT_EQ(window->ecFormattingClearAll->SyntMemo(), nullptr) << "the editor is borrowed for the run only";
}

TEST_F(MainWindowEditorActions, SearchLooksForTheFindDialogsTextFromTheCaret)
{
    window->TrybZakladkowy = true;
    open();
    TfOkno* okno = open();
    window->Documents().MDITabSet()->setCurrentIndex(1);  // the search works in the active document
    auto* find = qobject_cast<TSyntFindDialog*>(window->SyntFindDialog.data());
    ASSERT_NE(find, nullptr);
    ASSERT_NE(window->ecSearch, nullptr);
    EXPECT_EQ(window->ecSearch->Dialog(), find);
    ASSERT_EQ(find->Control(), okno->Edytor->Core());

    TSyntMemoCore* editor = okno->Edytor->Core();
    editor->SetText(QStringLiteral("alfa beta alfa beta"));
    // The caret stands in "beta": a dialog that filled itself from the editor would look
    // for that word instead of the text given to it.
    editor->SetCaretStrPos(6);
    find->SetFindText(QStringLiteral("alfa"));
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(shown);
        if (!dialog) {
            ADD_FAILURE() << "no find window";
            if (shown)
                shown->close();
            return;
        }
        dialog->accept();
    });
    window->ecSearch->Execute();
    EXPECT_EQ(find->FindText(), QStringLiteral("alfa"));
    EXPECT_EQ(editor->SelStart(), 10) << "the next match after the caret";
    EXPECT_EQ(editor->SelLength(), 4);
}
