#include "engine/ecSupport.h"

#include "platform/Collection.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

int g_waitNesting = 0;
bool g_waitCursorShown = false;

bool g_terminating = false;

// One entry per running pump, on that pump's stack; a removal marks every entry of the
// item, so nested pumps for the same object all learn of it.
struct PumpEntry {
    const void* item;
    bool removed = false;
};
std::vector<PumpEntry*> g_pumps;

// Sees the application's quit event, which reaches the application object itself while a
// pump runs inside the main loop.
class QuitWatcher final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
            g_terminating = true;
        return false;
    }
};

QPointer<QuitWatcher> g_watcher;

void EnsureQuitWatcher()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_watcher)
        return;
    g_watcher = new QuitWatcher(app);
    app->installEventFilter(g_watcher);
    QObject::connect(app, &QCoreApplication::aboutToQuit, g_watcher, [] { g_terminating = true; });
}

bool IsGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

void BeginWaitCursor()
{
    if (g_waitNesting == 0 && IsGuiApplication()) {
        // The override stack keeps the cursor shown before, for EndWaitCursor to bring back.
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        g_waitCursorShown = true;
    }
    ++g_waitNesting;
}

void EndWaitCursor()
{
    if (g_waitNesting <= 0)
        return;
    if (--g_waitNesting == 0 && g_waitCursorShown) {
        g_waitCursorShown = false;
        if (IsGuiApplication())
            QGuiApplication::restoreOverrideCursor();
    }
}

int WaitCursorNesting() { return g_waitNesting; }

quint8 SafeProcessMessages(const void* item)
{
    PumpEntry entry{item};
    g_pumps.push_back(&entry);
    // Leaves the list on every way out, an exception from an event handler included.
    struct Leave {
        PumpEntry* entry;
        ~Leave() { g_pumps.erase(std::remove(g_pumps.begin(), g_pumps.end(), entry), g_pumps.end()); }
    } leave{&entry};

    if (QCoreApplication::instance()) {
        EnsureQuitWatcher();
        // Only what is queued now: waiting for one more event would stall the task until
        // the user moves the mouse.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (entry.removed)
        return 2;
    return IsApplicationTerminating() ? 1 : 0;
}

void SafeProcessMessagesRemove(const void* item)
{
    for (PumpEntry* e : g_pumps)
        if (e->item == item)
            e->removed = true;
}

bool IsApplicationTerminating() { return g_terminating || QCoreApplication::closingDown(); }

void SetApplicationTerminating(bool terminating) { g_terminating = terminating; }

QObject* GetCollectionOwner(const TCollection* collection) { return collection ? collection->GetOwner() : nullptr; }
