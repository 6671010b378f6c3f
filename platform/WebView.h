#pragma once
// A view that shows web pages: the document's preview page, the help panel and the preview
// window. Code below the program reaches it only through this class; the program registers
// the engine-backed one at start-up (WebEngineView.h), tests register a recording one
// (testing/FakeWebView.h). Without a registered maker there is no view, and callers say so.

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

class WebView : public QObject {
    Q_OBJECT

public:
    using SourceCallback = std::function<void(const QString& Html)>;

    explicit WebView(QObject* Parent = nullptr);
    ~WebView() override;

    // The widget that shows the pages; it owns this object.
    virtual QWidget* Widget() = 0;
    virtual void Navigate(const QUrl& Url) = 0;
    virtual void Reload() = 0;
    // Back and Forward move through the pages this view showed; without a page that way they
    // do nothing.
    virtual void Back() = 0;
    virtual void Forward() = 0;
    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;
    // Stops the page loading now; a loaded page stays.
    virtual void Stop() = 0;
    virtual QUrl Url() const = 0;
    virtual QString Title() const = 0;
    // The page's current source arrives later, on the user-interface thread.
    virtual void PageSource(SourceCallback Done) = 0;
    // Shows a page of the program's own (a message in place of the page).
    virtual void SetHtml(const QString& Html) = 0;
    virtual void SetJavaScriptEnabled(bool Enabled) = 0;
    // Whether a local page may read other local files (its styles and pictures beside it).
    virtual void SetLocalFileAccess(bool Enabled) = 0;

Q_SIGNALS:
    void UrlChanged(const QUrl& Url);
    void TitleChanged(const QString& Title);
    void LoadFinished(bool Ok);
    // Whether going back or forward is possible may have changed.
    void HistoryChanged();
    // The process drawing the page ended abnormally: the view shows nothing until the next
    // navigation.
    void RenderProcessEnded();
    // A page asked to save a file; nothing was saved.
    void DownloadRefused(const QUrl& Url);
};

// What an address typed or given as text means: an absolute path is that local file, a text
// with a scheme is taken as it stands, anything else as the user would type it into a
// browser. Blanks around it do not count; an empty text gives an invalid address.
QUrl WebAddress(const QString& Text);

using WebViewMaker = std::function<WebView*(QWidget* Parent)>;
// The maker every new view comes from; an empty one removes it.
void RegisterWebViewMaker(WebViewMaker Maker);
// A new view whose widget is a child of Parent, or null when no maker is registered.
WebView* CreateWebView(QWidget* Parent);
// Whether a maker is registered, so that views can be made.
bool WebViewAvailable();
