// "Opcje → Opcje edytora..." and "Opcje → Ustawienia Auto-Replace..." in the real main window
// with documents open: the editor options dialog shows the focused document's editor and
// what is changed there reaches the other documents too, and the auto-replace window shows
// the list the program keeps.

#include "app/tests/MainMenusRig.h"
#include "editing/dialogs/EditingDialogs.h"
#include "editing/dialogs/ecCustSyntMemoDlg.h"
#include "editing/search/ecAutoReplace.h"
#include "editing/search/ecAutoReplaceDlg.h"
#include "editing/tests/WhenShown.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

namespace {

struct EditorOptionsMenu : MainMenusRig {
    void SetUp() override
    {
        MainMenusRig::SetUp();
        RegisterEditingDialogs();
    }
    void TearDown() override
    {
        RegisterEditingServices(nullptr);
        MainMenusRig::TearDown();
    }
};

}  // namespace

TEST_F(EditorOptionsMenu, TheDialogShowsTheFocusedDocumentsEditor)
{
    QAction* menuItem = item(QStringLiteral("Opcje/Opcje edytora..."));
    ASSERT_TRUE(menuItem);
    update();
    EXPECT_FALSE(menuItem->isEnabled()) << "without a document there is no editor to set up";
    // The document opened first is brought back to the front: not merely the newest one.
    TfOkno* focused = openPhp(QStringLiteral("sklep.php"));
    TfOkno* other = openPhp(QStringLiteral("inny.php"));
    ASSERT_TRUE(other && focused);
    ASSERT_NE(other->Edytor, focused->Edytor);
    window->lastOkno = focused;
    window->ActivateLastWindow();
    focused->Edytor->setFocus();
    settle();
    ASSERT_TRUE(focused->Edytor->hasFocus());
    focused->Edytor->SetBlockIndent(7);
    ASSERT_NE(other->Edytor->BlockIndent(), 7);
    update();
    ASSERT_TRUE(menuItem->isEnabled());
    ASSERT_FALSE(focused->Edytor->WordWrap());
    ASSERT_FALSE(other->Edytor->WordWrap());

    int shownIndent = -1;
    WhenShown<TCustSyntMemoDlg>([&](TCustSyntMemoDlg& dlg) {
        shownIndent = dlg.seBlockIndent->value();
        dlg.cbWordWrap->setChecked(true);
        dlg.btnOK->click();
    });
    menuItem->trigger();
    EXPECT_EQ(shownIndent, 7) << "the dialog shows the focused editor";
    EXPECT_TRUE(focused->Edytor->WordWrap());
    EXPECT_TRUE(other->Edytor->WordWrap()) << "a change made there reaches every open document";
    EXPECT_NE(other->Edytor->BlockIndent(), 7) << "a value only shown is no change";
}

TEST_F(EditorOptionsMenu, AutoReplaceSettingsShowTheProgramsList)
{
    auto* autoReplace = qobject_cast<TSyntAutoReplace*>(window->SyntAutoReplace.data());
    ASSERT_TRUE(autoReplace);
    autoReplace->SetItems({QStringLiteral("zolw\tżółw"), QStringLiteral("thsi\tthis")});
    update();
    QAction* menuItem = item(QStringLiteral("Opcje/Ustawienia Auto-Replace..."));
    ASSERT_TRUE(menuItem);
    ASSERT_TRUE(menuItem->isEnabled());
    QStringList shown;
    WhenShown<TAutoReplDlg>([&](TAutoReplDlg& dlg) {
        shown = dlg.SyntaxMemo1->LinesStrings();
        dlg.CheckBox2->setChecked(!autoReplace->IgnoreCase());
        dlg.sButton2->click();
    });
    const bool ignoreCase = autoReplace->IgnoreCase();
    menuItem->trigger();
    EXPECT_TRUE(shown.join(u'\n').contains(u"żółw"_qs)) << shown.join(u'\n').toStdString();
    EXPECT_NE(autoReplace->IgnoreCase(), ignoreCase) << "OK reaches the program's add-on";
}
