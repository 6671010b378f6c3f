// "Opcje → Ustawienia plików" in the real main window on temporary folders, a PHP document
// open: the variants editor works on the window's own lexer library, and a variant added
// there is in the user's variants file and in the compiler toolbar's box for PHP documents.

#include "app/MainWindowServices.h"
#include "app/tests/MainMenusRig.h"
#include "document/run/WariantyConfigFile.h"
#include "platform/testing/ScriptedPrompt.h"
#include "workspace/PathEdit.h"
#include "workspace/TfUstawieniaWarianty.h"
#include "workspace/WorkspaceHost.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace {

struct VariantsMenu : MainMenusRig {
    std::unique_ptr<MainWindowServices> mainServices;
    ScriptedPrompt prompt;

    void SetUp() override
    {
        MainMenusRig::SetUp();
        mainServices = std::make_unique<MainWindowServices>();
        mainServices->SetWindow(window.get());
        // QFile::copy does not overwrite, so a file already there would make it fail.
        QFile::remove(TWariantyConfigFile::FilePath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TALDRIX_SOURCE_DATA "/sfiles/sfiles.xml"), TWariantyConfigFile::FilePath()));
        // The copy takes over the source's permissions; from a read-only source tree it could not
        // be written when the editor saves the new variant.
        QFile::setPermissions(TWariantyConfigFile::FilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The services hold a plain pointer to the window, so they go before the base class takes it
    // down.
    void TearDown() override
    {
        mainServices.reset();
        MainMenusRig::TearDown();
    }

    QStringList BoxItems() const
    {
        QStringList names;
        for (int i = 0; i < window->Warianty->count(); ++i)
            names << window->Warianty->itemText(i);
        return names;
    }
};

}  // namespace

// The dialog is worked from inside the runner, while trigger() is still waiting for it. What it
// saw is kept in locals and checked after it has closed.
TEST_F(VariantsMenu, AVariantAddedForPhpReachesTheFileAndTheVariantBox)
{
    ASSERT_TRUE(openPhp());
    ASSERT_EQ(BoxItems(), QStringList{QStringLiteral("PHP")});
    update();
    QAction* menuItem = item(QStringLiteral("Opcje/Ustawienia plików"));
    ASSERT_TRUE(menuItem);
    ASSERT_TRUE(menuItem->isEnabled());

    // Internal lexers are left out of the count because the editor's list does not offer them.
    int visibleLexers = 0;
    for (int i = 0; i < window->SyntaxManager->AnalyzerCount(); ++i)
        visibleLexers += window->SyntaxManager->Items(i)->Internal() ? 0 : 1;

    bool shown = false;
    int listed = -1;
    TSyntAnalyzer* chosen = nullptr;
    // Setting an empty runner is the way to get hold of the rig's own, which the new one needs for
    // dialogs other than the variants editor.
    const TfGlowny::DialogRunner rigRunner = TfGlowny::SetDialogRunner({});
    TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        auto* w = qobject_cast<TfUstawieniaWarianty*>(&dialog);
        if (!w)
            return rigRunner(dialog);
        shown = true;
        listed = w->Lista->count();
        const QList<QListWidgetItem*> rows = w->Lista->findItems(QStringLiteral("PHP"), Qt::MatchExactly);
        // An assertion cannot return from a lambda that yields a value. Leaving early keeps chosen
        // null, and the check after the dialog then fails.
        if (rows.size() != 1)
            return int(QDialog::Rejected);
        // Making the row current also sets Wybrany, the lexer that the new variant is saved for.
        w->Lista->setCurrentItem(rows.first());
        chosen = w->Wybrany;
        w->ecompiler->setText(QStringLiteral("php8.4"));
        // Queued before the click, because saving as new asks for the name at once.
        prompt.textAnswers.push_back(QStringLiteral("PHP 8.4"));
        w->btnZapiszNowy->click();
        // Cancelling afterwards does not take back the variant, which was written by the click
        // before.
        w->btnAnuluj->click();
        return w->result();
    });
    menuItem->trigger();
    // The runner refers to this test's locals, so it is taken out before an assertion can end the
    // test.
    TfGlowny::SetDialogRunner(rigRunner);

    ASSERT_TRUE(shown);
    EXPECT_EQ(listed, visibleLexers);
    EXPECT_EQ(chosen, window->SyntaxManager->FindAnalyzer(QStringLiteral("Web::PHP")));

    // A new object with an empty cache, so the names come from the file and not from what the
    // editor held.
    TWariantyConfigFile variants;
    TXMLBuffers cache;
    variants.LoadWarianty(QStringLiteral("Web::PHP"), cache);
    EXPECT_EQ(variants.Warianty(), (QStringList{QStringLiteral("PHP"), QStringLiteral("PHP 8.4")}));

    // A PHP document opened now offers it in the compiler toolbar's box.
    ASSERT_TRUE(openPhp(QStringLiteral("koszyk.php")));
    EXPECT_EQ(BoxItems(), (QStringList{QStringLiteral("PHP"), QStringLiteral("PHP 8.4")}));
}

// The runner notes the title and rejects the dialog, so the window is built by its opener but
// never waits for a user.
TEST_F(VariantsMenu, TheToolPathsWindowHasItsOpener)
{
    // Its button lives in the settings window; until then the opener is its only way in.
    EXPECT_TRUE(window->WorkspaceServices().CanOpenWindow(QStringLiteral("TfUstawieniaNarzedzi")));
    QString title;
    const TfGlowny::DialogRunner rigRunner = TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        title = dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(window->WorkspaceServices().OpenWindow(QStringLiteral("TfUstawieniaNarzedzi")));
    TfGlowny::SetDialogRunner(rigRunner);
    EXPECT_EQ(title, QStringLiteral("Ustawienia dodatkowych narzędzi"));
}
