#include "platform/BackgroundWork.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <thread>
#include <vector>

namespace {

// Between two looks at the cancel flag: a few milliseconds of reading.
constexpr qint64 kPieceBytes = qint64(4) << 20;

// The cancel flags of the calls running, innermost last, and the requests waiting for the
// outermost to end. The user-interface thread's own.
std::vector<std::atomic<bool>*> running;
std::vector<std::function<void()>> deferred;

// Holds the user's input off every object while work runs; a window's close becomes a
// request made again afterwards.
class InputHold : public QObject {
protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::InputMethod:
            return true;
        case QEvent::Close: {
            // Tool tips and pop-ups close themselves all the time: only the user's windows
            // and dialogs stand for a close he asked for.
            auto* widget = Watched->isWidgetType() ? static_cast<QWidget*>(Watched) : nullptr;
            if (!widget || !widget->isWindow())
                return false;
            const Qt::WindowType type = widget->windowType();
            if (type != Qt::Window && type != Qt::Dialog)
                return false;
            Event->ignore();
            AfterBackgroundWork([window = QPointer<QWidget>(widget)] {
                if (window)
                    window->close();
            });
            return true;
        }
        default:
            return false;
        }
    }
};

}  // namespace

void RunInBackground(const std::function<void()>& Work, std::atomic<bool>& Cancel)
{
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    InputHold hold;
    QCoreApplication::instance()->installEventFilter(&hold);
    running.push_back(&Cancel);
    std::thread worker([&] {
        try {
            Work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // A loop ended from outside (the program's end) gives the work up; the thread is
    // waited for either way, as it uses what the caller holds.
    if (!done)
        Cancel = true;
    worker.join();
    running.pop_back();
    QCoreApplication::instance()->removeEventFilter(&hold);
    if (running.empty()) {
        // Posted: the caller unwinds first, then the close or the end finds it done.
        for (std::function<void()>& request : std::exchange(deferred, {}))
            QTimer::singleShot(0, QCoreApplication::instance(), std::move(request));
    }
    if (failure)
        std::rethrow_exception(failure);
}

void AfterBackgroundWork(std::function<void()> Request)
{
    if (running.empty()) {
        Request();
        return;
    }
    for (std::atomic<bool>* cancel : running)
        *cancel = true;
    deferred.push_back(std::move(Request));
}

qint64 TCancellableStream::Read(char* Buffer, qint64 Count)
{
    qint64 done = 0;
    while (done < Count) {
        if (FCancel)
            throw ECancelledError(QStringLiteral("The read was cancelled"));
        const qint64 got = FBelow.Read(Buffer + done, std::min(Count - done, kPieceBytes));
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

void TCancellableStream::Write(const char*, qint64)
{
    throw EWriteError(QStringLiteral("The stream is open for reading only"));
}
