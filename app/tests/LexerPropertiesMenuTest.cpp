// "Opcje → Właściwości Lexer..." in the real main window started on temporary folders that
// hold the shipped lexer library: it opens the lexer dialog on the lexer of the document,
// what Apply copies reaches the library lexer, the document's highlighting and the user's
// library file at exit, and a later Cancel takes none of it back; a block rule changed on
// the Rules page reaches the library lexer on OK.

#include "app/tests/MainMenusRig.h"
#include "editing/dialogs/EditingDialogs.h"
#include "editing/dialogs/ecColorBox.h"
#include "editing/dialogs/ecSyntColFrame.h"
#include "editing/dialogs/ecSyntLexerDlg.h"
#include "editing/dialogs/ecSyntStyleFrame.h"
#include "editing/tests/WhenShown.h"
#include "document/DocumentCheck.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Component.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QCheckBox>
#include <QListWidget>
#include <QTabWidget>
#include <QPushButton>

namespace {

struct LexerPropertiesMenu : MainMenusRig {
    void SetUp() override
    {
        // The program folder ships the library; the window copies it into the user's folder
        // when it starts, as on a first run.
        QDir().mkpath(dir.filePath(QStringLiteral("prog/data")));
        QFile::copy(QStringLiteral(TALDRIX_SOURCE_DATA "/LexLib.lxl"), dir.filePath(QStringLiteral("prog/data/LexLib.lxl")));
        MainMenusRig::SetUp();
        RegisterEditingDialogs();
    }
    void TearDown() override
    {
        RegisterEditingServices(nullptr);
        MainMenusRig::TearDown();
    }

    QString userLibrary() const { return dir.filePath(QStringLiteral("user/data/lexers/LexLib.lxl")); }

    // The style the document's analysis gives the character at Offset.
    static TSyntaxFormat* StyleAt(TfOkno* okno, int Offset)
    {
        TClientSyntAnalyzer* analysis = okno->Edytor->Core()->SyntObj();
        analysis->CompleteAnalysis();
        const int token = analysis->TokenAtPos(Offset);
        return token >= 0 ? analysis->Tags(token).Style() : nullptr;
    }
};

}  // namespace

TEST_F(LexerPropertiesMenu, AppliedStyleReachesTheLibraryTheDocumentAndTheUsersFileAndCancelKeepsIt)
{
    ASSERT_TRUE(QFileInfo::exists(userLibrary()));
    TfOkno* okno = openPhp();
    ASSERT_TRUE(okno);
    TSyntAnalyzer* lexer = okno->Edytor->Core()->SyntObj()->Owner();
    ASSERT_EQ(lexer, window->SyntaxManager->FindAnalyzer(QStringLiteral("Web::PHP")));
    TSyntaxFormat* before = StyleAt(okno, 0);
    ASSERT_TRUE(before);
    const QString styleName = before->DisplayName();
    ASSERT_NE(before->BgColor(), clAqua);
    update();
    QAction* menuItem = item(QStringLiteral("Opcje/Właściwości Lexer..."));
    ASSERT_TRUE(menuItem);
    ASSERT_TRUE(menuItem->isEnabled());

    QString shownLexer;
    WhenShown<TSyntLexerDlg>([&](TSyntLexerDlg& dlg) {
        shownLexer = dlg.EditedLexer()->LexerName();
        dlg.PageControl1->setCurrentIndex(TSyntLexerDlg::pgStyles);
        const auto rows = dlg.SyntColFrameStyles->ListBox->findItems(styleName, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        dlg.SyntColFrameStyles->ListBox->setCurrentItem(rows.first());
        TColorBox* box = dlg.SyntStyleFrame1->cbBgColor;
        box->setCurrentIndex(box->IndexOfColor(clAqua));
        Q_EMIT box->activated(box->currentIndex());
        dlg.btnApply->click();
        dlg.edExtentions->setText(QStringLiteral("odrzucone"));
        dlg.btnCancel->click();
    });
    window->SyntaxManager->SetModified(false);
    menuItem->trigger();
    EXPECT_EQ(shownLexer, QStringLiteral("Web::PHP"));
    EXPECT_EQ(lexer->Formats()->ItemByName(styleName)->BgColor(), clAqua);
    EXPECT_NE(lexer->Extentions(), QStringLiteral("odrzucone"));
    EXPECT_TRUE(window->SyntaxManager->Modified());
    TSyntaxFormat* after = StyleAt(okno, 0);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->BgColor(), clAqua) << "the open document is analysed again";

    // The background check the new lexer started may still run: the window's close would
    // then wait for it and report the exit as not done yet. It is stopped first.
    if (okno->XParser && okno->XParser->Active()) {
        bool stopped = false;
        okno->XParser->RequestStop([&] { stopped = true; });
        QDeadlineTimer deadline(30'000);
        while (!stopped && okno->XParser->Active() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(okno->XParser->Active());
    }
    window->SetExitMode(TfGlowny::ExitForReal);
    ASSERT_TRUE(window->FormCloseQuery());
    window.reset();
    TComponent owner;
    auto* saved = new TSyntaxManager(&owner);
    saved->LoadFromFile(userLibrary());
    TSyntAnalyzer* php = saved->FindAnalyzer(QStringLiteral("Web::PHP"));
    ASSERT_TRUE(php);
    EXPECT_EQ(php->Formats()->ItemByName(styleName)->BgColor(), clAqua);
}

TEST_F(LexerPropertiesMenu, RulesPageChangesABlockRuleOfTheDocumentsLexerOnOk)
{
    TfOkno* okno = openPhp(QStringLiteral("alfa.c"));
    ASSERT_TRUE(okno);
    TSyntAnalyzer* lexer = okno->Edytor->Core()->SyntObj()->Owner();
    ASSERT_GT(lexer->BlockRules()->Count(), 0);
    int startIndex = -1;
    for (int i = 0; i < lexer->BlockRules()->Count() && startIndex < 0; ++i)
        if (lexer->BlockRules()->Items(i)->BlockType() == btRangeStart)
            startIndex = i;
    ASSERT_GE(startIndex, 0);
    const bool staple = lexer->BlockRules()->Items(startIndex)->DrawStaple();
    update();
    QAction* menuItem = item(QStringLiteral("Opcje/Właściwości Lexer..."));
    ASSERT_TRUE(menuItem);

    WhenShown<TSyntLexerDlg>([&](TSyntLexerDlg& dlg) {
        dlg.PageControl1->setCurrentIndex(TSyntLexerDlg::pgRules);
        dlg.SyntColFrameBlocks->ListBox->setCurrentRow(startIndex);
        dlg.pcBlockRule->setCurrentIndex(TSyntLexerDlg::rpTextRange);
        ASSERT_TRUE(dlg.chDrawStaple->isEnabled());
        dlg.chDrawStaple->setChecked(!staple);
        EXPECT_EQ(lexer->BlockRules()->Items(startIndex)->DrawStaple(), staple) << "not before OK";
        dlg.btnOK->click();
    });
    menuItem->trigger();
    EXPECT_EQ(lexer->BlockRules()->Items(startIndex)->DrawStaple(), !staple);
}
