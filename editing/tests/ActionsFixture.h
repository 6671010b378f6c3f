#pragma once
// A shown, active window with two editors and a line edit (a focused control that is no
// editor), and an action list whose idle updates run on the test's own clock.

#include "editor/ecSyntMemo.h"
#include "platform/Action.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>
#include <memory>

class ActionsFixture : public ::testing::Test {
protected:
    qint64 now = 1'000'000;
    std::unique_ptr<QWidget> window;
    TSyntaxMemo* first = nullptr;
    TSyntaxMemo* second = nullptr;
    QLineEdit* other = nullptr;
    TActionList* list = nullptr;

    void SetUp() override
    {
        TActionList::SetIdleClock([this] { return now; });
        window = std::make_unique<QWidget>();
        window->resize(600, 400);
        auto* layout = new QVBoxLayout(window.get());
        first = new TSyntaxMemo(window.get());
        first->setObjectName(QStringLiteral("first"));
        second = new TSyntaxMemo(window.get());
        second->setObjectName(QStringLiteral("second"));
        other = new QLineEdit(window.get());
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(other);
        list = new TActionList(window.get());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        TActionList::SetIdleClock({});
    }

    // An idle pass now, whatever happened before.
    void Pass()
    {
        // The state the tests change directly (a selection set from code) comes with no
        // event the list would see as news.
        TActionList::StateMayHaveChanged();
        now += TActionList::IdleInterval;
        TActionList::Idle();
    }

    // Moves the focus (which updates the actions at once) and runs an idle pass.
    void Focus(QWidget* Widget)
    {
        Widget->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), Widget);
        Pass();
    }

    // A new action of class T in the window's list.
    template <class T>
    T* Add()
    {
        return new T(list);
    }
};

// Counts QAction::changed, which every menu item and tool button showing the action hears.
struct ActionChangeCounter {
    int changes = 0;
    explicit ActionChangeCounter(TAction& Action)
    {
        QObject::connect(Action.Action(), &QAction::changed, [this] { ++changes; });
    }
};
