// The preview window over the web engine on local pages: the address field, the caption and
// the history buttons follow what the engine really did. The engine runs its own processes;
// these tests wait for its answers.

#include "platform/WebEngineView.h"
#include "platform/testing/WebEngineForTests.h"
#include "workspace/TfPodglad.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const bool kPrepared = PrepareWebEngineForTests();
constexpr int kEngineMs = kWebEngineAnswerMs;

QUrl Fixture(const char* name)
{
    return QUrl::fromLocalFile(QStringLiteral(TALDRIX_PREVIEW_DATA "/") + QString::fromLatin1(name));
}

struct PreviewWindowsEngine : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(kPrepared);
        RegisterWebEngineView();
        window = new TfPodglad(&owner);
        ASSERT_TRUE(window->Podglad);
    }
    void TearDown() override { RegisterWebViewMaker(nullptr); }

    // Runs step and waits until the page it started has finished; answers whether it loaded.
    template <typename Step>
    bool Loaded(Step step)
    {
        QSignalSpy finished(window->Podglad, &WebView::LoadFinished);
        step();
        return finished.wait(kEngineMs) && finished.last().at(0).toBool();
    }
    bool Titled(const QString& title)
    {
        if (window->windowTitle() == title)
            return true;
        QSignalSpy titles(window->Podglad, &WebView::TitleChanged);
        while (titles.wait(kEngineMs))
            if (window->windowTitle() == title)
                return true;
        return false;
    }

    QWidget owner;
    TfPodglad* window = nullptr;
};

TEST_F(PreviewWindowsEngine, LocalPagesFillTheAddressAndCaptionAndTheButtonsFollowTheHistory)
{
    ASSERT_TRUE(Loaded([&] { window->ShowPage(Fixture("a.html"), {}, {}); }));
    EXPECT_EQ(window->IEAddress->text(), Fixture("a.html").toString());
    EXPECT_TRUE(Titled(QStringLiteral("Spis treści — zażółć")));
    EXPECT_FALSE(window->btnWstecz->isEnabled());

    ASSERT_TRUE(Loaded([&] {
        window->IEAddress->setText(QStringLiteral(" ") + Fixture("b.html").toLocalFile());
        QTest::keyClick(window->IEAddress, Qt::Key_Return);
    }));
    EXPECT_EQ(window->IEAddress->text(), Fixture("b.html").toString());
    EXPECT_TRUE(Titled(QStringLiteral("Rozdział drugi")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->btnWstecz->isEnabled());
    EXPECT_FALSE(window->btnDalej->isEnabled());

    ASSERT_TRUE(Loaded([&] { window->btnWstecz->click(); }));
    EXPECT_EQ(window->IEAddress->text(), Fixture("a.html").toString());
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->btnWstecz->isEnabled());
    EXPECT_TRUE(window->btnDalej->isEnabled());

    ASSERT_TRUE(Loaded([&] { window->btnDalej->click(); }));
    EXPECT_EQ(window->IEAddress->text(), Fixture("b.html").toString());
}

TEST_F(PreviewWindowsEngine, CompiledHelpAddressHidesTheAddressFieldAndMissingPagesDoNotHang)
{
    const QUrl chm(QStringLiteral("mk:@MSITStore:") + Fixture("kurs.chm").toLocalFile() + QStringLiteral("::index.htm"));
    // The engine cannot show it yet; whatever it reports, the field goes.
    QSignalSpy finished(window->Podglad, &WebView::LoadFinished);
    window->ShowPage(chm, chm.toString(), chm.toString());
    ASSERT_TRUE(finished.wait(kEngineMs));
    EXPECT_FALSE(window->panelIE->isVisible());

    EXPECT_TRUE(Loaded([&] { window->ShowPage(Fixture("a.html"), {}, {}); }));
    EXPECT_FALSE(window->panelIE->isVisible());
    // A missing page ends in the engine's error page, not in a wait.
    EXPECT_FALSE(Loaded([&] { window->ShowPage(Fixture("brak.html"), {}, {}); }));
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
