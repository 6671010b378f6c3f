#include "workspace/BrowserCommands.h"

#include "platform/WebView.h"

#include <QUrl>

namespace {

void NavigateTo(WebView* View, const QString& Address)
{
    const QUrl url = WebAddress(Address);
    if (url.isValid())
        View->Navigate(url);
}

}  // namespace

void RunBrowserCommand(WebView* View, int Tag, const QString& URL, const QString& URLONLINE)
{
    if (!View)
        return;
    switch (Tag) {
    case 0:
        NavigateTo(View, URL);
        break;
    case 1:
        View->Back();
        break;
    case 2:
        View->Forward();
        break;
    case 3:
        View->Reload();
        break;
    case 4:
        View->Stop();
        break;
    case 5:
        NavigateTo(View, URLONLINE);
        break;
    default:
        break;
    }
}
