// The plug-in manager's window: its header, its place on the screen, its registration with
// the main window and Escape through the main window's rule.

#include "platform/testing/FakeAppServices.h"
#include "workspace/TfPlugin.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records the windows made and closes on Escape, as the main window does.
struct RecordingServices : FakeAppServices {
    QList<QWidget*> created;
    void RegisterCreateWindow(QWidget* form) override { created << form; }
    void DefaultFormKeyDown(QWidget* form, QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            form->close();
    }
};

}  // namespace

TEST(PluginManager, ASizeableCentredWindowWithItsHeaderRegisteredWithTheMainWindow)
{
    RecordingServices services;
    TfPlugin window;
    EXPECT_EQ(services.created, QList<QWidget*>{&window});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("System pluginów"));
    auto* title = window.findChild<QLabel*>(QStringLiteral("lNaglowek"));
    auto* subtitle = window.findChild<QLabel*>(QStringLiteral("lPodtytul"));
    ASSERT_TRUE(title && subtitle);
    EXPECT_EQ(title->text(), QStringLiteral("Zarządzanie pluginami"));
    EXPECT_EQ(subtitle->text(), QStringLiteral("Zarządzaj pluginami programu Taldrix."));

    EXPECT_TRUE(window.isSizeGripEnabled());
    EXPECT_NE(window.minimumSize(), window.maximumSize());
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((window.geometry().center() - centre).manhattanLength(), 2);
}

TEST(PluginManager, EscapeClosesItThroughTheMainWindowsRule)
{
    RecordingServices services;
    TfPlugin window;
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}
