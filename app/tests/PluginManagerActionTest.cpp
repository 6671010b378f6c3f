// "Zarządzanie pluginami" of the real main window's Opcje menu: found by its caption beside
// the program's settings, it shows the plug-in manager modally through fPlugin, which is
// clear again once the window is gone.

#include "app/tests/MainWindowRig.h"
#include "platform/Action.h"
#include "workspace/TfPlugin.h"

#include <QMenu>
#include <QPointer>
#include <QTest>

TEST_F(MainWindowRig, PluginManagerActionOpensTheWindowModallyAndFreesIt)
{
    QAction* item = nullptr;
    const QList<QAction*> items = window->mnOpcje->actions();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->text().remove(QLatin1Char('&')) == QStringLiteral("Zarządzanie pluginami")) {
            item = items[i];
            ASSERT_GT(i, 0);
            EXPECT_EQ(items[i - 1]->text().remove(QLatin1Char('&')), QStringLiteral("Ustawienia programu..."));
        }
    ASSERT_TRUE(item);
    window->ActionList->UpdateActions();
    ASSERT_TRUE(item->isEnabled());

    QPointer<QDialog> shown;
    bool wasGlobal = false;
    bool wasModal = false;
    bool closedByEscape = false;
    const TfGlowny::DialogRunner previous = TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        shown = &dialog;
        // The real modal loop runs; Escape is pressed once it is showing.
        QMetaObject::invokeMethod(
            &dialog,
            [&] {
                wasGlobal = fPlugin == &dialog;
                wasModal = dialog.isModal() && dialog.isVisible();
                QTest::keyClick(&dialog, Qt::Key_Escape);
                closedByEscape = !dialog.isVisible();
                if (!closedByEscape)
                    dialog.reject();
            },
            Qt::QueuedConnection);
        return dialog.exec();
    });
    item->trigger();
    TfGlowny::SetDialogRunner(previous);

    EXPECT_TRUE(wasGlobal);
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(closedByEscape);
    EXPECT_EQ(fPlugin, nullptr);
    EXPECT_TRUE(shown.isNull()) << "the window is freed";
}
