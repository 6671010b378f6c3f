#include "platform/WebEngineView.h"

#include "platform/AppServices.h"
#include "platform/FeedbackRole.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <QLabel>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <QMetaObject>

#include <QList>
#include <unistd.h>
#include <utility>

namespace {

QList<std::pair<QByteArray, QPointer<QWebEngineUrlSchemeHandler>>>& SchemeHandlers()
{
    static QList<std::pair<QByteArray, QPointer<QWebEngineUrlSchemeHandler>>> handlers;
    return handlers;
}

bool runningAsRoot() { return geteuid() == 0 || getuid() == 0; }

// Whether the engine will start its page processes without their sandbox.
bool sandboxOff()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    return qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ').contains("--no-sandbox");
}

// The program turned the sandbox off because it runs as root; the user hears it once.
bool g_sandboxOffForRoot = false;
bool g_sandboxOffTold = false;

// In place of the pages when the engine would end the program at its first page: as root
// with the sandbox still on, which happens only when the engine was not prepared before the
// application object. The pages stay empty and say why; nothing else is lost.
class RefusedWebView final : public WebView {
public:
    explicit RefusedWebView(QWidget* Parent) : WebView(nullptr)
    {
        FLabel = new QLabel(WebViewRefusedText(), Parent);
        FLabel->setObjectName(QStringLiteral("WebViewRefused"));
        FLabel->setWordWrap(true);
        FLabel->setAlignment(Qt::AlignCenter);
        setParent(FLabel);
    }
    QWidget* Widget() override { return FLabel; }
    void Navigate(const QUrl&) override { Fail(); }
    void Reload() override { Fail(); }
    void Back() override {}
    void Forward() override {}
    bool CanGoBack() const override { return false; }
    bool CanGoForward() const override { return false; }
    void Stop() override {}
    QUrl Url() const override { return {}; }
    QString Title() const override { return {}; }
    void PageSource(SourceCallback Done) override
    {
        QMetaObject::invokeMethod(
            this, [done = std::move(Done)] { if (done) done(QString()); }, Qt::QueuedConnection);
    }
    void SetHtml(const QString&) override { Fail(); }
    void SetJavaScriptEnabled(bool) override {}
    void SetLocalFileAccess(bool) override {}

private:
    // A caller waiting for the page hears that none came.
    void Fail()
    {
        QMetaObject::invokeMethod(this, [this] { Q_EMIT LoadFinished(false); }, Qt::QueuedConnection);
    }
    QLabel* FLabel = nullptr;
};

// The first view in a window already on the screen makes the toolkit make that window's
// native window anew (its drawing surface changes kind). The new one comes up without the
// keyboard, which then goes nowhere until a click: the user typing in a document while the
// hints follow his caret would lose his keys. A window that had the keyboard gets it back,
// with the widget that had the focus in it.
class KeyboardKeeper final : public QObject {
public:
    explicit KeyboardKeeper(QWidget* Window) : QObject(Window), FWindow(Window) { setObjectName(QStringLiteral("KeyboardKeeper")); Follow(); }
    static void Watch(QWidget* Window)
    {
        // One per window; the class has no meta-object of its own, so it goes by its name.
        if (Window && !Window->findChild<QObject*>(QStringLiteral("KeyboardKeeper"), Qt::FindDirectChildrenOnly))
            new KeyboardKeeper(Window);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::WinIdChange && Watched == FWindow) {
            // The window is made anew as a whole, or only its native surface.
            Follow();
            if (FWindow->windowHandle() && FWindow->windowHandle()->handle())
                GiveBack();
        } else if (Event->type() == QEvent::PlatformSurface && Watched == FHandle) {
            const auto type = static_cast<QPlatformSurfaceEvent*>(Event)->surfaceEventType();
            if (type == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
                FHadKeyboard = FHandle->isActive();
                FFocus = FWindow ? FWindow->focusWidget() : nullptr;
            } else if (type == QPlatformSurfaceEvent::SurfaceCreated) {
                GiveBack();
            }
        }
        return false;
    }

private:
    void GiveBack()
    {
        if (!std::exchange(FHadKeyboard, false))
            return;
        QMetaObject::invokeMethod(
            this,
            [window = FWindow, focus = FFocus] {
                if (!window || !window->isVisible())
                    return;
                window->activateWindow();
                if (focus)
                    focus->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    }
    void Follow()
    {
        if (!FWindow)
            return;
        FWindow->installEventFilter(this);
        if (QWindow* handle = FWindow->windowHandle(); handle && handle != FHandle) {
            FHandle = handle;
            handle->installEventFilter(this);
        }
    }
    QPointer<QWidget> FWindow;
    QPointer<QWindow> FHandle;
    QPointer<QWidget> FFocus;
    bool FHadKeyboard = false;
};

}  // namespace

QString WebViewRefusedText()
{
    return QStringLiteral("Strony nie mogą być pokazane: program działa z uprawnieniami administratora (root), "
                          "a przeglądarka stron nie została uruchomiona bez izolacji (sandbox).");
}

QString WebViewSandboxOffText()
{
    return QStringLiteral("Program działa z uprawnieniami administratora (root): izolacja (sandbox) przeglądarki "
                          "stron jest wyłączona.");
}

WebEngineView::WebEngineView(QWidget* Parent) : WebView(nullptr)
{
    if (g_sandboxOffForRoot && !std::exchange(g_sandboxOffTold, true))
        App().Feedback().ShowStatusMessage(WebViewSandboxOffText());
    if (Parent)
        KeyboardKeeper::Watch(Parent->window());
    FView = new QWebEngineView(Parent);
    // A profile without a storage name keeps nothing on disk. It must outlive its page, which
    // children of one parent would not guarantee: both go, page first, with the view.
    FProfile = new QWebEngineProfile();
    FProfile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    FProfile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    for (const auto& [scheme, handler] : SchemeHandlers())
        if (handler)
            FProfile->installUrlSchemeHandler(scheme, handler);
    auto* page = new QWebEnginePage(FProfile);
    // A page loads while the user types elsewhere (the hints follow the caret): loading it
    // must leave the keyboard where it is.
    page->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    FView->setPage(page);
    setParent(FView);
    connect(FView, &QObject::destroyed, FProfile, [page, profile = FProfile] {
        delete page;
        delete profile;
    });

    connect(FProfile, &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest* request) {
        const QUrl url = request->url();
        request->cancel();
        Q_EMIT DownloadRefused(url);
    });
    // QWebEnginePage answers a page's request for a new window with none: links meant for
    // another window simply do not open.
    connect(page, &QWebEnginePage::urlChanged, this, &WebView::UrlChanged);
    connect(page, &QWebEnginePage::titleChanged, this, &WebView::TitleChanged);
    connect(page, &QWebEnginePage::loadFinished, this, &WebView::LoadFinished);
    // The page keeps its back and forward actions enabled exactly while its history allows.
    for (const auto action : {QWebEnginePage::Back, QWebEnginePage::Forward})
        connect(page->action(action), &QAction::changed, this, &WebView::HistoryChanged);
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    Q_EMIT RenderProcessEnded();
            });
}

QWidget* WebEngineView::Widget() { return FView; }

void WebEngineView::Navigate(const QUrl& Url) { FView->setUrl(Url); }

void WebEngineView::Reload() { FView->reload(); }

void WebEngineView::Back() { FView->back(); }

void WebEngineView::Forward() { FView->forward(); }

bool WebEngineView::CanGoBack() const { return FView->history()->canGoBack(); }

bool WebEngineView::CanGoForward() const { return FView->history()->canGoForward(); }

void WebEngineView::Stop() { FView->stop(); }

QUrl WebEngineView::Url() const { return FView->url(); }

QString WebEngineView::Title() const { return FView->title(); }

void WebEngineView::PageSource(SourceCallback Done)
{
    // The answer may come after this view is gone.
    const QPointer<WebEngineView> self(this);
    FView->page()->toHtml([self, done = std::move(Done)](const QString& html) {
        if (self && done)
            done(html);
    });
}

void WebEngineView::SetHtml(const QString& Html) { FView->setHtml(Html); }

void WebEngineView::SetJavaScriptEnabled(bool Enabled)
{
    FView->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, Enabled);
}

void WebEngineView::SetLocalFileAccess(bool Enabled)
{
    FView->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, Enabled);
}

void PrepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // As root the engine's sandbox cannot start, and the engine then ends the whole program
    // at its first page, documents and session with it. The engine reads this switch when it
    // starts, after the application object exists.
    if (runningAsRoot() && !sandboxOff()) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        g_sandboxOffForRoot = true;
    }
}

void RegisterWebEngineView()
{
    RegisterWebViewMaker([](QWidget* parent) -> WebView* {
        if (runningAsRoot() && !sandboxOff())
            return new RefusedWebView(parent);
        return new WebEngineView(parent);
    });
}

void AddWebEngineSchemeHandler(const QByteArray& Scheme, QWebEngineUrlSchemeHandler* Handler)
{
    // A scheme has one handler: a later one takes the place of the earlier.
    auto& handlers = SchemeHandlers();
    for (auto& entry : handlers)
        if (entry.first == Scheme) {
            entry.second = Handler;
            return;
        }
    handlers.append({Scheme, Handler});
}
