// The document area keeps the mode the user chose through opening, closing and the file
// window: maximized MDI children stay maximized with their tab bar, normal ones stay normal,
// and documents in tabs stay in tabs; the file window leaves nothing of itself on screen.

#include "app/tests/DocumentAreaRig.h"

#include "platform/Action.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QMdiSubWindow>

#include <functional>

namespace {

struct DocumentAreaMode : DocumentAreaRig {
    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        window->resize(900, 600);
        window->show();
    }
    QMdiSubWindow* current() { return mdi()->currentSubWindow(); }
    // Every name opened through "Otwórz", its file window answered with that name.
    void openThroughTheFileWindow(const QString& name)
    {
        TfGlowny::SetDialogRunner([name](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            files.selectFile(name);
            // A list of names the name box offered while typing.
            if (auto* completer = files.findChild<QCompleter*>())
                completer->popup()->show();
            dialog.done(QDialog::Accepted);
            return int(QDialog::Accepted);
        });
        window->acOtworzPlikExecute();
    }
    bool anyOfferShown()
    {
        for (QCompleter* completer : host().OpenDialog()->findChildren<QCompleter*>())
            if (completer->popup() && completer->popup()->isVisible())
                return true;
        return false;
    }
    void settle()
    {
        deleteLater();
        window->UpdateTabSetsVisibility();
    }
};

TEST_F(DocumentAreaMode, MaximizedDocumentsStayMaximizedThroughOpeningClosingAndTheFileWindow)
{
    window->TrybZakladkowy = false;
    window->OtworzPliki({file(QStringLiteral("a.txt")), file(QStringLiteral("b.txt")), file(QStringLiteral("c.txt"))});
    settle();
    ASSERT_EQ(mdi()->subWindowList().size(), 3);
    ASSERT_TRUE(current()->isMaximized());

    // Each step the user takes; after each the current child is maximized and the tab bar
    // is there.
    const struct {
        const char* step;
        std::function<void()> act;
        int documents;
    } steps[] = {
        {"another document made current, then a file opened through the file window",
         [&] {
             window->SetActiveDocument(qobject_cast<TfOkno*>(mdi()->subWindowList().at(1)->widget()));
             openThroughTheFileWindow(file(QStringLiteral("d.txt")));
         },
         4},
        {"the current document closed",
         [&] {
             window->ActionList->UpdateActions();
             window->acZamknij->Execute();
         },
         3},
        {"a document that is not the current one closed by its tab",
         [&] { window->MDITabSetCloseBtnClick(first(), first()->currentIndex() == 0 ? 1 : 0); }, 2},
        {"a file opened through the recent files' way", [&] { window->OtworzPliki({file(QStringLiteral("e.txt"))}); }, 3},
        {"the current document closed by its child window's own close", [&] { current()->close(); }, 2},
    };
    for (const auto& s : steps) {
        s.act();
        settle();
        ASSERT_EQ(mdi()->subWindowList().size(), s.documents) << s.step;
        ASSERT_NE(current(), nullptr) << s.step;
        EXPECT_TRUE(current()->isMaximized()) << s.step;
        EXPECT_TRUE(first()->isVisible()) << s.step;
        EXPECT_FALSE(anyOfferShown()) << s.step;
    }
}

TEST_F(DocumentAreaMode, NormalWindowsStayNormal)
{
    window->TrybZakladkowy = false;
    window->OtworzPliki({file(QStringLiteral("a.txt"))});
    current()->showNormal();
    openThroughTheFileWindow(file(QStringLiteral("b.txt")));
    settle();
    ASSERT_EQ(mdi()->subWindowList().size(), 2);
    for (QMdiSubWindow* child : mdi()->subWindowList())
        EXPECT_FALSE(child->isMaximized());
}

TEST_F(DocumentAreaMode, DocumentsInTabsStayInTabs)
{
    window->TrybZakladkowy = true;
    window->OtworzPliki({file(QStringLiteral("a.txt")), file(QStringLiteral("b.txt"))});
    openThroughTheFileWindow(file(QStringLiteral("c.txt")));
    window->ActionList->UpdateActions();
    window->acZamknij->Execute();
    settle();
    EXPECT_EQ(first()->count(), 2);
    EXPECT_TRUE(mdi()->subWindowList().isEmpty());
    EXPECT_FALSE(mdi()->isVisible());
    EXPECT_TRUE(first()->isVisible());
    EXPECT_FALSE(anyOfferShown());
}

}  // namespace
