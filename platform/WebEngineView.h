#pragma once
// The web view over Qt WebEngine. Pages are shown in a profile that keeps nothing on disk,
// never download a file and never open windows of their own: a previewed document is the
// user's, but what it links to is not.

#include "platform/WebView.h"

class QWebEngineProfile;
class QWebEngineUrlSchemeHandler;
class QWebEngineView;

class WebEngineView final : public WebView {
    Q_OBJECT

public:
    explicit WebEngineView(QWidget* Parent);

    QWidget* Widget() override;
    void Navigate(const QUrl& Url) override;
    void Reload() override;
    void Back() override;
    void Forward() override;
    bool CanGoBack() const override;
    bool CanGoForward() const override;
    void Stop() override;
    QUrl Url() const override;
    QString Title() const override;
    void PageSource(SourceCallback Done) override;
    void SetHtml(const QString& Html) override;
    void SetJavaScriptEnabled(bool Enabled) override;
    void SetLocalFileAccess(bool Enabled) override;

private:
    QWebEngineView* FView = nullptr;
    QWebEngineProfile* FProfile = nullptr;
};

// What must happen before the application object exists: the engine shares its OpenGL
// contexts with the widgets; as root its sandbox is turned off (the first view made then
// says so once in the status bar).
void PrepareWebEngine();
// Every view made from now on is a WebEngineView; as root with the sandbox still on (the
// engine was not prepared), a view that only shows WebViewRefusedText().
void RegisterWebEngineView();
// What the pages show when the engine cannot be started safely as root.
QString WebViewRefusedText();
// What the status bar says once when the sandbox was turned off for root.
QString WebViewSandboxOffText();
// Every view made from now on answers addresses of Scheme through Handler, which must outlive
// the views (the scheme itself is declared before the application object exists).
void AddWebEngineSchemeHandler(const QByteArray& Scheme, QWebEngineUrlSchemeHandler* Handler);
