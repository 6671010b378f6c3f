// "Opcje → Kolorowanie składni..." and "Opcje → Style użytkownika..." in the real main window
// started on temporary folders that hold the shipped lexer library and user styles: each opens
// its dialog, a confirmed change reaches the object the window keeps and is in the user's file
// after the window closes, and each item is offered exactly when its action can act.

#include "app/tests/MainMenusRig.h"
#include "editing/dialogs/EditingDialogs.h"
#include "editing/dialogs/ecColorBox.h"
#include "editing/dialogs/ecCustomSyntDlg.h"
#include "editing/dialogs/ecStylesColEdit.h"
#include "editing/dialogs/ecSyntColFrame.h"
#include "editing/dialogs/ecSyntStyleFrame.h"
#include "editing/tests/WhenShown.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_styles.h"

#include "platform/Component.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

namespace {

struct SyntaxColoursMenu : MainMenusRig {
    void SetUp() override
    {
        // The program folder ships the library and the user styles; the window copies them
        // into the user's folder when it starts, as on a first run.
        QDir().mkpath(dir.filePath(QStringLiteral("prog/data")));
        for (const char* name : {"LexLib.lxl", "Data.ecs"})
            QFile::copy(QStringLiteral(TALDRIX_SOURCE_DATA "/") + QString::fromLatin1(name),
                        dir.filePath(QStringLiteral("prog/data/")) + QString::fromLatin1(name));
        MainMenusRig::SetUp();
        RegisterEditingDialogs();
    }
    void TearDown() override
    {
        RegisterEditingServices(nullptr);
        MainMenusRig::TearDown();
    }

    QString userFile(const char* name) const { return dir.filePath(QStringLiteral("user/data/")) + QString::fromLatin1(name); }

    // Closes the window as the user's exit does, so it writes its files.
    void exitProgram()
    {
        window->SetExitMode(TfGlowny::ExitForReal);
        ASSERT_TRUE(window->FormCloseQuery());
        window.reset();
        deleteLater();
    }

    static void choose(TColorBox* box, TColor color)
    {
        box->setCurrentIndex(box->IndexOfColor(color));
        Q_EMIT box->activated(box->currentIndex());
    }
};

}  // namespace

TEST_F(SyntaxColoursMenu, HighlightingOfTheDocumentsLexerIsSavedInTheUsersLibrary)
{
    ASSERT_TRUE(QFileInfo::exists(userFile("lexers/LexLib.lxl")));
    TfOkno* okno = openPhp();
    ASSERT_TRUE(okno);
    TSyntAnalyzer* lexer = okno->Edytor->Core()->SyntObj()->Owner();
    ASSERT_EQ(lexer->LexerName(), QStringLiteral("Web::PHP"));
    ASSERT_EQ(lexer, window->SyntaxManager->FindAnalyzer(QStringLiteral("Web::PHP")));
    update();
    QAction* menuItem = item(QStringLiteral("Opcje/Kolorowanie składni..."));
    ASSERT_TRUE(menuItem);
    ASSERT_TRUE(menuItem->isEnabled());

    QString shownLexer;
    WhenShown<TCustomSyntDlg>([&](TCustomSyntDlg& dlg) {
        shownLexer = dlg.Synt()->LexerName();
        const auto rows = dlg.lbElements->findItems(QStringLiteral("PHP delimiter"), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        dlg.lbElements->setCurrentItem(rows.first());
        choose(dlg.SyntStyleFrame1->cbBgColor, clAqua);
        dlg.btnOK->click();
    });
    EXPECT_FALSE(window->SyntaxManager->Modified());
    menuItem->trigger();
    EXPECT_EQ(shownLexer, QStringLiteral("Web::PHP"));
    EXPECT_EQ(lexer->Formats()->ItemByName(QStringLiteral("PHP delimiter"))->BgColor(), clAqua);
    EXPECT_TRUE(window->SyntaxManager->Modified());

    exitProgram();
    TComponent owner;
    auto* saved = new TSyntaxManager(&owner);
    saved->LoadFromFile(userFile("lexers/LexLib.lxl"));
    TSyntAnalyzer* php = saved->FindAnalyzer(QStringLiteral("Web::PHP"));
    ASSERT_TRUE(php);
    EXPECT_EQ(php->Formats()->ItemByName(QStringLiteral("PHP delimiter"))->BgColor(), clAqua);
}

TEST_F(SyntaxColoursMenu, UserStylesAreSavedInTheUsersStylesFile)
{
    ASSERT_TRUE(QFileInfo::exists(userFile("Data.ecs")));
    TStylesCollection* styles = window->SyntStyles->Styles();
    ASSERT_GT(styles->Count(), 1);
    const int count = styles->Count();
    update();
    QAction* menuItem = item(QStringLiteral("Opcje/Style użytkownika..."));
    ASSERT_TRUE(menuItem);
    EXPECT_TRUE(menuItem->isEnabled()) << "the window's own styles need no document";

    bool listEdit = false;
    WhenShown<TStylesColEdit>([&](TStylesColEdit& dlg) {
        listEdit = dlg.SyntColFrame1->AllowListEdit();
        dlg.SyntColFrame1->ListBox->setCurrentRow(1);
        choose(dlg.SyntStyleFrame1->cbBgColor, clAqua);
        dlg.SyntColFrame1->NewItem();
        dlg.btnOK->click();
    });
    menuItem->trigger();
    EXPECT_TRUE(listEdit) << "the user's own styles may be added and deleted";
    ASSERT_EQ(styles->Count(), count + 1);
    EXPECT_EQ(styles->Items(1)->BgColor(), clAqua);

    exitProgram();
    TSyntStyles saved;
    saved.LoadFromFile(userFile("Data.ecs"));
    ASSERT_EQ(saved.Styles()->Count(), count + 1);
    EXPECT_EQ(saved.Styles()->Items(1)->BgColor(), clAqua);
}

TEST_F(SyntaxColoursMenu, ItemsAreOfferedAsTheirActionsSay)
{
    QAction* highlighting = item(QStringLiteral("Opcje/Kolorowanie składni..."));
    QAction* userStyles = item(QStringLiteral("Opcje/Style użytkownika..."));
    ASSERT_TRUE(highlighting && userStyles);
    struct State {
        const char* with;
        bool highlighting;
        bool userStyles;
    };
    auto expect = [&](const State& s) {
        update();
        EXPECT_EQ(highlighting->isEnabled(), s.highlighting) << s.with;
        EXPECT_EQ(userStyles->isEnabled(), s.userStyles) << s.with;
    };
    expect({"no document", false, true});
    // A plain text has no lexer whose styles could be edited.
    TfOkno* text = window->OtworzPlik(file(QStringLiteral("notatka.txt")));
    ASSERT_TRUE(text);
    window->lastOkno = text;
    window->ActivateLastWindow();
    settle();
    ASSERT_EQ(text->Edytor->Core()->SyntObj(), nullptr);
    expect({"a plain text", false, true});
    ASSERT_TRUE(openPhp());
    expect({"a PHP document", true, true});
    // The library dialog needs no document.
    EXPECT_TRUE(action("ecCustomizeLexerLib")->Enabled());
}
