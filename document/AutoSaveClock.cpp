#include "document/AutoSaveClock.h"

#include "document/Okno.h"
#include "platform/Action.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kMinuteMs = 60000;

struct Clock {
    // A child of the application: it goes with the event loop that runs it.
    QPointer<QTimer> timer;
    QList<QPointer<TfOkno>> documents;
};

Clock& State()
{
    static Clock clock;
    return clock;
}

}  // namespace

namespace AutoSaveClock {

void Join(TfOkno* Okno)
{
    Clock& c = State();
    if (!Okno || Joined(Okno))
        return;
    c.documents.append(Okno);
    if (!c.timer) {
        c.timer = new QTimer(QCoreApplication::instance());
        c.timer->setObjectName(QStringLiteral("AutoSaveClock"));
        c.timer->setInterval(kMinuteMs);
        QObject::connect(c.timer, &QTimer::timeout, c.timer, [] { Tick(); });
        // Nine minutes in ten only count; the minute that saves says so itself.
        TActionList::IgnoreTicksOf(c.timer);
    }
    if (!c.timer->isActive())
        c.timer->start();
}

void Leave(TfOkno* Okno)
{
    Clock& c = State();
    c.documents.removeIf([Okno](const QPointer<TfOkno>& d) { return !d || d == Okno; });
    if (c.documents.isEmpty() && c.timer)
        c.timer->stop();
}

bool Joined(const TfOkno* Okno)
{
    const Clock& c = State();
    return Okno && std::any_of(c.documents.cbegin(), c.documents.cend(),
                               [Okno](const QPointer<TfOkno>& d) { return d == Okno; });
}

void Tick()
{
    // A save may close a window or open another: the minute goes to those on the clock now.
    const QList<QPointer<TfOkno>> documents = State().documents;
    for (const QPointer<TfOkno>& d : documents)
        if (d)
            d->TimerAutoSaveTimer();
}

QTimer* Timer() { return State().timer; }

}  // namespace AutoSaveClock
