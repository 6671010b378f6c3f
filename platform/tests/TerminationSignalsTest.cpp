/*
 * Checks that TerminationSignals delivers SIGTERM and SIGINT through the event loop in the order
 * raised, and that its destruction puts the earlier handlers back. A counting handler is installed
 * first, the signals are raised while the watcher lives and again after it is gone, and the count
 * shows who received them.
 */
#include "platform/Exception.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace {

int g_previousHandlerCalls = 0;
void previousHandler(int) { ++g_previousHandlerCalls; }

}  // namespace

TEST(TerminationSignals, ArriveOnTheLoopInOrderAndGiveBackTheOldHandlers)
{
    struct sigaction previous = {};
    previous.sa_handler = previousHandler;
    sigemptyset(&previous.sa_mask);
    struct sigaction savedTerm = {}, savedInt = {};
    ASSERT_EQ(sigaction(SIGTERM, &previous, &savedTerm), 0);
    ASSERT_EQ(sigaction(SIGINT, &previous, &savedInt), 0);

    {
        TerminationSignals watcher;
        EXPECT_THROW(TerminationSignals second, Exception);
        std::vector<int> received;
        QObject::connect(&watcher, &TerminationSignals::Received, [&](int s) { received.push_back(s); });

        // Raised before the loop runs: they wait in the pipe, nothing is lost.
        raise(SIGTERM);
        raise(SIGINT);
        raise(SIGTERM);
        EXPECT_TRUE(received.empty()) << "the handler itself reports nothing";
        QDeadlineTimer deadline(10000);
        while (received.size() < 3 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT, SIGTERM}));
        EXPECT_EQ(g_previousHandlerCalls, 0);
    }

    raise(SIGTERM);
    raise(SIGINT);
    EXPECT_EQ(g_previousHandlerCalls, 2) << "the handlers from before are back";
    // Only now may the original actions return: with the default ones in place, the raises above
    // would end the process.
    sigaction(SIGTERM, &savedTerm, nullptr);
    sigaction(SIGINT, &savedInt, nullptr);
}
