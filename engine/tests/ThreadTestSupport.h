#pragma once
// Waiting for another thread without hanging the suite, and stamping what threads do in
// one order, so a test asserts the order it claims instead of only that both ended.

#include <QDeadlineTimer>
#include <atomic>
#include <thread>

// Spins until Condition holds (true) or the deadline, which only a hung thread reaches,
// passes (false).
template <class Condition>
bool WaitFor(Condition condition, int milliseconds = 60000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Hands out increasing stamps to any thread: a smaller stamp happened first.
class EventOrder {
public:
    int Stamp() { return ++FNext; }

private:
    std::atomic<int> FNext{0};
};

// Gives a thread that holds a lock room for another thread to break in, without a clock:
// a correct lock keeps the other out however long this takes.
inline void Linger()
{
    for (int i = 0; i < 2000; ++i)
        std::this_thread::yield();
}
