// The editing layer's dialog services once registered: the lexer's, its properties', the
// library's and the user styles' Customize open the real dialogs through them, and the
// menus are told every dialog is there.

#include "WhenShown.h"
#include "editing/dialogs/EditingDialogs.h"
#include "editing/dialogs/ecCustomSyntDlg.h"
#include "editing/dialogs/ecLexerLibraryDlg.h"
#include "editing/dialogs/ecStylesColEdit.h"
#include "editing/dialogs/ecSyntLexerDlg.h"
#include "editing/dialogs/ecSyntColFrame.h"
#include "engine/ecSyntAnal_library.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

// Registers the editing dialogs and opens each one through the Customize call of the object it
// edits. A WhenShown callback is set up before every call, because the call returns only after the
// dialog has closed. The callback notes what the dialog shows and may press a button, and the test
// then checks the answer and what became of the object.
TEST(EditingDialogs, CustomizeOpensTheBuiltDialogsAndTheOthersAnswerCancelled)
{
    RegisterEditingDialogs();
    EXPECT_EQ(&Editing(), &EditingDialogs());
    TSyntAnalyzer lexer;
    lexer.SetLexerName(u"Próba"_qs);
    lexer.Formats()->Add()->SetDisplayName(u"Styl"_qs);
    const int styles = lexer.Formats()->Count();

    QString seen;
    WhenShown<TCustomSyntDlg>([&](TCustomSyntDlg& dlg) {
        // The last entry is the style added above, since new formats go to the end.
        seen = dlg.lbElements->item(dlg.lbElements->count() - 1)->text();
        dlg.btnOK->click();
    });
    EXPECT_TRUE(lexer.Customize());
    EXPECT_EQ(seen, u"Styl"_qs);

    TSyntStyles user;
    user.Styles()->Add();
    for (bool allowListOper : {true, false}) {
        // Starts as the opposite of the expected value, so the check fails if the callback never
        // runs.
        bool listEdit = !allowListOper;
        WhenShown<TStylesColEdit>([&](TStylesColEdit& dlg) { listEdit = dlg.SyntColFrame1->AllowListEdit(); });
        // The callback presses nothing that accepts, so the answer is false.
        EXPECT_FALSE(user.Customize(allowListOper));
        EXPECT_EQ(listEdit, allowListOper);
    }
    EXPECT_EQ(user.Styles()->Count(), 1);

    // The properties dialog, cancelled, changes nothing.
    bool propertiesShown = false;
    WhenShown<TSyntLexerDlg>([&](TSyntLexerDlg& dlg) {
        propertiesShown = true;
        dlg.btnCancel->click();
    });
    EXPECT_FALSE(lexer.CustomizeLexer());
    EXPECT_TRUE(propertiesShown);
    EXPECT_EQ(lexer.LexerName(), u"Próba"_qs);
    EXPECT_EQ(lexer.Formats()->Count(), styles);

    // The library dialog shows the library's lexers; closing it raises the change notice.
    TComponent owner;
    // Has owner as its parent, so the test does not delete it.
    auto* library = new TSyntaxManager(&owner);
    library->AddAnalyzer()->SetLexerName(u"Próba"_qs);
    int notices = 0;
    library->OnChange = [&](QObject*) { ++notices; };
    QString libraryRow;
    WhenShown<TLexerLibraryDlg>([&](TLexerLibraryDlg& dlg) {
        libraryRow = dlg.lvLexers->topLevelItem(0)->text(0);
        dlg.acClose->trigger();
    });
    // Unlike a cancelled style or properties dialog, a closed library dialog answers true, with
    // one change notice.
    EXPECT_TRUE(library->Customize());
    EXPECT_EQ(libraryRow, u"Próba"_qs);
    EXPECT_EQ(notices, 1);
    const struct {
        EditingDialog dialog;
        bool offered;
    } offers[] = {{EditingDialog::CustomSynt, true},
                  {EditingDialog::StylesColEdit, true},
                  {EditingDialog::SyntLexer, true},
                  {EditingDialog::LexerLibrary, true},
                  {EditingDialog::CustSyntMemo, true}};
    for (const auto& o : offers)
        EXPECT_EQ(Editing().Offers(o.dialog), o.offered) << int(o.dialog);
    // The registration is shared through Editing(), so it is withdrawn before the test ends.
    RegisterEditingServices(nullptr);
}
