#include "platform/WebView.h"

namespace {

WebViewMaker& Maker()
{
    static WebViewMaker maker;
    return maker;
}

}  // namespace

WebView::WebView(QObject* Parent) : QObject(Parent) {}

WebView::~WebView() = default;

void RegisterWebViewMaker(WebViewMaker Maker_) { Maker() = std::move(Maker_); }

WebView* CreateWebView(QWidget* Parent) { return Maker() ? Maker()(Parent) : nullptr; }
