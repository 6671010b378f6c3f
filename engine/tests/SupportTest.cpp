#include "engine/ecSupport.h"

#include "platform/Collection.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// An object of a long task: its destructor tells running pumps that it is gone.
struct Task {
    ~Task() { SafeProcessMessagesRemove(this); }
};

Qt::CursorShape ShownCursor()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::BlankCursor;  // blank stands for "no override"
}

class TestItem : public TCollectionItem {
    Q_OBJECT
};

}  // namespace

TEST(SupportWaitCursor, NestedPairsShowOneWaitCursorAndRestoreThePrevious)
{
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    BeginWaitCursor();
    BeginWaitCursor();
    EXPECT_EQ(ShownCursor(), Qt::WaitCursor);
    EndWaitCursor();
    EXPECT_EQ(ShownCursor(), Qt::WaitCursor);
    EXPECT_EQ(WaitCursorNesting(), 1);
    EndWaitCursor();
    EXPECT_EQ(ShownCursor(), Qt::CrossCursor);
    EndWaitCursor();  // unbalanced: ignored, the cursor before stays
    EXPECT_EQ(WaitCursorNesting(), 0);
    EXPECT_EQ(ShownCursor(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(ShownCursor(), Qt::BlankCursor);
}

TEST(SupportPump, ReportsAnObjectFreedWhileEventsRan)
{
    auto* task = new Task;
    QTimer::singleShot(0, [task] { delete task; });
    EXPECT_EQ(SafeProcessMessages(task), 2);

    // Nested pumps for one object all learn of it, the outer one after the inner returned.
    auto* nested = new Task;
    quint8 inner = 255;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [nested] { delete nested; });
        inner = SafeProcessMessages(nested);
    });
    EXPECT_EQ(SafeProcessMessages(nested), 2);
    EXPECT_EQ(inner, 2);
}

TEST(SupportPump, AnswersZeroAndLeavesNoTraceOfTheItem)
{
    Task task;
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    EXPECT_EQ(SafeProcessMessages(&task), 0);
    EXPECT_TRUE(ran);
    SafeProcessMessagesRemove(&task);  // after the pump: no effect on the next one
    EXPECT_EQ(SafeProcessMessages(&task), 0);
}

TEST(SupportPump, NeverWaitsForAnEvent)
{
    // Long tasks pump after every step; with nothing queued the pump must come straight back
    // every time (a wait on some call would hang this test).
    Task task;
    for (int i = 0; i < 20001; ++i)
        ASSERT_EQ(SafeProcessMessages(&task), 0) << i;
}

TEST(SupportPump, ReportsTermination)
{
    Task task;
    SetApplicationTerminating(true);
    EXPECT_EQ(SafeProcessMessages(&task), 1);
    SetApplicationTerminating(false);
    EXPECT_EQ(SafeProcessMessages(&task), 0);
}

TEST(SupportPumpDeathTest, TheApplicationsQuitEventMeansTerminating)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a child process: quitting leaves the process unable to run further event loops.
    EXPECT_EXIT(
        {
            Task task;
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
            const int result = SafeProcessMessages(&task);
            std::exit(result == 1 && IsApplicationTerminating() ? 0 : 10 + result);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SupportCollection, OwnerOfACollection)
{
    QObject owner;
    TCollection c(TCollectionItemClass::Of<TestItem>(), &owner);
    EXPECT_EQ(GetCollectionOwner(&c), &owner);
    EXPECT_EQ(GetCollectionOwner(nullptr), nullptr);
}

#include "SupportTest.moc"
