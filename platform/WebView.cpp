/*
 * Keeps the one maker that new views come from and turns typed text into addresses.
 */
#include "platform/WebView.h"

namespace {

WebViewMaker& Maker()
{
    // Built on first use, so a maker can be registered even during static initialisation.
    static WebViewMaker maker;
    return maker;
}

}  // namespace

WebView::WebView(QObject* Parent) : QObject(Parent) {}

WebView::~WebView() = default;

QUrl WebAddress(const QString& Text)
{
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return {};
    if (text.startsWith(u'/'))
        return QUrl::fromLocalFile(text);
    // A bare "notes.html" parses as valid but has no scheme, so it goes on to fromUserInput.
    const QUrl url(text, QUrl::StrictMode);
    // A one-letter "scheme" would be a drive letter of a path from elsewhere.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromUserInput(text);
}

void RegisterWebViewMaker(WebViewMaker Maker_) { Maker() = std::move(Maker_); }

WebView* CreateWebView(QWidget* Parent) { return Maker() ? Maker()(Parent) : nullptr; }

bool WebViewAvailable() { return bool(Maker()); }
