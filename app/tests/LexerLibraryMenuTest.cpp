// "Opcje → Biblioteka Lexer..." in the real main window started on temporary folders that
// hold the shipped lexer library: the dialog works on the window's library, what it changes
// reaches the "Kolorowanie składni" menu and the user's library file at exit, and a library
// opened from the program folder is saved into the user's copy, never back there.

#include "app/MainWindowServices.h"
#include "app/tests/MainMenusRig.h"
#include "editing/dialogs/EditingDialogs.h"
#include "editing/dialogs/ecLexerLibraryDlg.h"
#include "editing/tests/WhenShown.h"
#include "engine/ecSyntAnal_lexer.h"
#include "platform/Component.h"

#include <QFileInfo>

namespace {

struct LexerLibraryMenu : MainMenusRig {
    // The window's own answers to the dialog (the library file name in use above all).
    std::unique_ptr<MainWindowServices> mainServices;

    void SetUp() override
    {
        // The program folder ships the library; the window copies it into the user's folder
        // when it starts, as on a first run.
        QDir().mkpath(dir.filePath(QStringLiteral("prog/data")));
        QFile::copy(QStringLiteral(TALDRIX_SOURCE_DATA "/LexLib.lxl"), programLibrary());
        MainMenusRig::SetUp();
        RegisterEditingDialogs();
        mainServices = std::make_unique<MainWindowServices>();
        mainServices->SetWindow(window.get());
    }
    void TearDown() override
    {
        mainServices.reset();
        RegisterEditingServices(nullptr);
        MainMenusRig::TearDown();
    }

    QString userLibrary() const { return dir.filePath(QStringLiteral("user/data/lexers/LexLib.lxl")); }
    QString programLibrary() const { return dir.filePath(QStringLiteral("prog/data/LexLib.lxl")); }

    // Every entry of the lexers menu, through its groups.
    static QStringList Entries(const QMenu* menu)
    {
        QStringList texts;
        for (QAction* a : menu->actions()) {
            if (a->menu())
                texts << Entries(a->menu());
            else if (!a->isSeparator())
                texts << QString(a->text()).remove(u'&');
        }
        return texts;
    }

    void CloseForReal()
    {
        window->SetExitMode(TfGlowny::ExitForReal);
        ASSERT_TRUE(window->FormCloseQuery());
        mainServices->SetWindow(nullptr);
        window.reset();
    }

    static std::unique_ptr<TComponent> Read(const QString& file, TSyntaxManager*& library)
    {
        auto owner = std::make_unique<TComponent>();
        library = new TSyntaxManager(owner.get());
        library->LoadFromFile(file);
        return owner;
    }
};

}  // namespace

TEST_F(LexerLibraryMenu, AnUntickedLexerLeavesTheLexersMenuAndIsSavedInTheUsersLibrary)
{
    ASSERT_TRUE(QFileInfo::exists(userLibrary()));
    ASSERT_EQ(window->SyntaxManagerFileName, userLibrary());
    window->SyntaxManager->LoadFromFile(userLibrary());
    update();
    QCoreApplication::processEvents();
    QAction* menuItem = item(QStringLiteral("Opcje/Biblioteka Lexer..."));
    ASSERT_TRUE(menuItem);
    ASSERT_TRUE(menuItem->isEnabled());
    ASSERT_TRUE(Entries(window->mnKolorowanieSkladni).contains(QStringLiteral("Pascal")))
        << qPrintable(Entries(window->mnKolorowanieSkladni).join(u'|'));

    TSyntaxManager* shownLibrary = nullptr;
    QString caption;
    WhenShown<TLexerLibraryDlg>([&](TLexerLibraryDlg& dlg) {
        shownLibrary = dlg.LexLib();
        caption = dlg.windowTitle();
        const auto rows = dlg.lvLexers->findItems(QStringLiteral("Pascal"), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        rows.first()->setCheckState(0, Qt::Unchecked);
        dlg.acClose->trigger();
    });
    menuItem->trigger();
    EXPECT_EQ(shownLibrary, window->SyntaxManager);
    EXPECT_EQ(caption, QStringLiteral("Biblioteka Lexer - ") + userLibrary());
    EXPECT_TRUE(window->SyntaxManager->FindAnalyzer(QStringLiteral("Pascal"))->Internal());
    QCoreApplication::processEvents();
    const QStringList entries = Entries(window->mnKolorowanieSkladni);
    EXPECT_FALSE(entries.contains(QStringLiteral("Pascal"))) << qPrintable(entries.join(u'|'));
    EXPECT_TRUE(entries.contains(QStringLiteral("PHP"))) << qPrintable(entries.join(u'|'));

    CloseForReal();
    TSyntaxManager* saved = nullptr;
    const auto owner = Read(userLibrary(), saved);
    ASSERT_TRUE(saved->FindAnalyzer(QStringLiteral("Pascal")));
    EXPECT_TRUE(saved->FindAnalyzer(QStringLiteral("Pascal"))->Internal());
}

TEST_F(LexerLibraryMenu, ALibraryOpenedFromTheProgramFolderIsSavedIntoTheUsersCopyOnly)
{
    // The user's copy differs from the shipped one: one lexer fewer.
    {
        TSyntaxManager* user = nullptr;
        const auto owner = Read(userLibrary(), user);
        delete user->FindAnalyzer(QStringLiteral("Pascal"));
        user->SaveToFile(userLibrary());
    }
    window->SyntaxManager->LoadFromFile(userLibrary());
    window->SyntaxManagerFileName = userLibrary();
    const QByteArray shippedBefore = [&] {
        QFile f(programLibrary());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    update();
    QString caption;
    WhenShown<TLexerLibraryDlg>([&](TLexerLibraryDlg& dlg) {
        ASSERT_TRUE(dlg.OpenLibrary(programLibrary()));
        dlg.UpdateCaption();
        caption = dlg.windowTitle();
        dlg.acClose->trigger();
    });
    item(QStringLiteral("Opcje/Biblioteka Lexer..."))->trigger();
    EXPECT_EQ(caption, QStringLiteral("Biblioteka Lexer - ") + userLibrary());
    EXPECT_EQ(window->SyntaxManagerFileName, userLibrary());
    EXPECT_TRUE(window->SyntaxManager->FindAnalyzer(QStringLiteral("Pascal")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Entries(window->mnKolorowanieSkladni).contains(QStringLiteral("Pascal")));

    CloseForReal();
    TSyntaxManager* saved = nullptr;
    const auto owner = Read(userLibrary(), saved);
    EXPECT_TRUE(saved->FindAnalyzer(QStringLiteral("Pascal"))) << "the opened library reached the user's copy";
    QFile shipped(programLibrary());
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(shipped.readAll(), shippedBefore);
    EXPECT_FALSE(QFileInfo::exists(programLibrary() + QStringLiteral(".bak")));
}
