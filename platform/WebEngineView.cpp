#include "platform/WebEngineView.h"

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

#include <QList>
#include <utility>

namespace {

QList<std::pair<QByteArray, QPointer<QWebEngineUrlSchemeHandler>>>& SchemeHandlers()
{
    static QList<std::pair<QByteArray, QPointer<QWebEngineUrlSchemeHandler>>> handlers;
    return handlers;
}

}  // namespace

WebEngineView::WebEngineView(QWidget* Parent) : WebView(nullptr)
{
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

void PrepareWebEngine() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

void RegisterWebEngineView()
{
    RegisterWebViewMaker([](QWidget* parent) -> WebView* { return new WebEngineView(parent); });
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
