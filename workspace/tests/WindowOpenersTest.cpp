// The window openers of a workspace host: actions that follow their opener, an opener that
// changes the registry while it runs, and actions that outlive the registry. Driven
// through the recording stand-in the tool windows' tests use.

#include "platform/Action.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QAction>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(WindowOpeners, BoundActionsFollowTheirOwnNameOnly)
{
    FakeWorkspaceHost host;
    TActionList list;
    auto* settings = new TAction(&list);
    auto* plugins = new TAction(&list);
    host.BindWindowAction(settings, QStringLiteral("TfUstawienia"));
    host.BindWindowAction(plugins, QStringLiteral("TfPlugin"));
    EXPECT_FALSE(settings->Enabled());
    EXPECT_FALSE(plugins->Enabled());
    EXPECT_FALSE(settings->Execute());

    int opened = 0;
    Workspace().RegisterWindowOpener(QStringLiteral("TfUstawienia"), [&](QWidget* owner) {
        EXPECT_EQ(owner, nullptr);
        ++opened;
    });
    EXPECT_TRUE(settings->Enabled());
    EXPECT_FALSE(plugins->Enabled());
    list.UpdateActions();
    EXPECT_TRUE(settings->Action()->isEnabled());
    EXPECT_FALSE(plugins->Action()->isEnabled());

    settings->Action()->trigger();
    EXPECT_EQ(opened, 1);
    // Bound actions open through the host, so the stand-in hears them.
    EXPECT_EQ(host.openedWindows, QStringList{QStringLiteral("TfUstawienia")});
    EXPECT_FALSE(host.OpenWindow(QStringLiteral("TfPlugin")));

    // Bound again to another name, the action follows that name alone.
    host.BindWindowAction(settings, QStringLiteral("TfPlugin"));
    EXPECT_FALSE(settings->Enabled());
    host.RegisterWindowOpener(QStringLiteral("TfUstawienia"), nullptr);
    host.RegisterWindowOpener(QStringLiteral("TfPlugin"), [&](QWidget*) { opened += 10; });
    EXPECT_TRUE(settings->Enabled());
    EXPECT_TRUE(plugins->Enabled());
    EXPECT_TRUE(settings->Execute());
    EXPECT_EQ(opened, 11);
}

TEST(WindowOpeners, AnOpenerMayRemoveItselfWhileItRuns)
{
    FakeWorkspaceHost host;
    TAction action;
    host.BindWindowAction(&action, QStringLiteral("TfWstawSymbol"));
    int runs = 0;
    host.RegisterWindowOpener(QStringLiteral("TfWstawSymbol"), [&](QWidget*) {
        ++runs;
        host.RegisterWindowOpener(QStringLiteral("TfWstawSymbol"), nullptr);
    });
    EXPECT_TRUE(action.Execute());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(action.Enabled());
    EXPECT_FALSE(action.Execute());
    EXPECT_EQ(runs, 1);
}

TEST(WindowOpeners, ActionsThatOutliveTheRegistryAreDisabledAndOpenNothing)
{
    TAction action;
    int runs = 0;
    {
        FakeWorkspaceHost host;
        host.BindWindowAction(&action, QStringLiteral("TfAbout"));
        host.RegisterWindowOpener(QStringLiteral("TfAbout"), [&](QWidget*) { ++runs; });
        EXPECT_TRUE(action.Enabled());
    }
    EXPECT_FALSE(action.Enabled());
    EXPECT_FALSE(action.Execute());
    action.Action()->trigger();
    EXPECT_EQ(runs, 0);

    // An action that went first is simply forgotten.
    FakeWorkspaceHost host;
    auto gone = std::make_unique<TAction>();
    host.BindWindowAction(gone.get(), QStringLiteral("TfAbout"));
    gone.reset();
    host.RegisterWindowOpener(QStringLiteral("TfAbout"), [&](QWidget*) { ++runs; });
    EXPECT_TRUE(host.OpenWindow(QStringLiteral("TfAbout")));
    EXPECT_EQ(runs, 1);
}

}  // namespace
