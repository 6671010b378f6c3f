/*
 * Ties the integer tags of the tool buttons to actions on a web view, and makes the buttons that
 * carry those tags. The two halves share only the numbers: a tag changed in AddBrowserButtons must
 * change in RunBrowserCommand as well, or a button runs another command. No state is kept; the
 * view and both addresses come in with each call.
 */
#include "workspace/BrowserCommands.h"

#include "platform/BrowserToolBar.h"
#include "platform/WebView.h"

#include <QUrl>

namespace {

void NavigateTo(WebView* View, const QString& Address)
{
    const QUrl url = WebAddress(Address);
    // An address that gives no valid URL is dropped here, so the view keeps its present page.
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

BrowserButtons AddBrowserButtons(BrowserToolBar* Bar)
{
    BrowserButtons b{};
    b.Poczatek = Bar->AddButton("btnPoczatek", QStringLiteral("Początek"), QStyle::SP_DirHomeIcon, 0);
    b.Wstecz = Bar->AddButton("btnWstecz", QStringLiteral("Wstecz"), QStyle::SP_ArrowBack, 1);
    b.Dalej = Bar->AddButton("btnDalej", QStringLiteral("Dalej"), QStyle::SP_ArrowForward, 2);
    b.Odswiez = Bar->AddButton("btnOdswiez", QStringLiteral("Odśwież"), QStyle::SP_BrowserReload, 3);
    b.Stop = Bar->AddButton("btnStop", QStringLiteral("Stop"), QStyle::SP_BrowserStop, 4);
    b.StronaGlowna = Bar->AddButton("btnStronaGlowna", QStringLiteral("Wersja online"), QStyle::SP_DriveNetIcon, 5,
                                    QStringLiteral("Wersja Online"));
    return b;
}
