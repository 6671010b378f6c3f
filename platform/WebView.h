#pragma once
// A view that shows web pages: the document's preview page, and later the help and preview
// windows. Code below the program reaches it only through this class; the program registers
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
    // The process drawing the page ended abnormally: the view shows nothing until the next
    // navigation.
    void RenderProcessEnded();
    // A page asked to save a file; nothing was saved.
    void DownloadRefused(const QUrl& Url);
};

using WebViewMaker = std::function<WebView*(QWidget* Parent)>;
// The maker every new view comes from; an empty one removes it.
void RegisterWebViewMaker(WebViewMaker Maker);
// A new view whose widget is a child of Parent, or null when no maker is registered.
WebView* CreateWebView(QWidget* Parent);
