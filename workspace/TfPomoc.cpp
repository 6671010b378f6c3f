/*
 * Shows help pages in a panel with browser buttons and can pass the current page on to the preview
 * window. Button clicks arrive in OpcjeIE, which keeps tag 6 for itself and leaves the other tags
 * to RunBrowserCommand. HistoryChanged keeps Back and Forward in step with the view.
 */
#include "workspace/TfPomoc.h"

#include "platform/AppServices.h"
#include "platform/BrowserToolBar.h"
#include "platform/WebView.h"
#include "workspace/BrowserCommands.h"
#include "workspace/TfPodglad.h"
#include "workspace/WorkspaceHost.h"

#include <QToolButton>
#include <QVBoxLayout>

TfPomoc::TfPomoc(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("fPomoc"));
    setWindowTitle(QStringLiteral("Pomoc"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // No address field: the whole bar is buttons.
    ToolBar = new BrowserToolBar(this, 0);
    const BrowserButtons buttons = AddBrowserButtons(ToolBar);
    btnPoczatek = buttons.Poczatek;
    btnWstecz = buttons.Wstecz;
    btnDalej = buttons.Dalej;
    btnOdswiez = buttons.Odswiez;
    btnStop = buttons.Stop;
    btnStronaGlowna = buttons.StronaGlowna;
    // The 6 is the tag OpcjeIE tests for; changing it here means changing it there.
    btnZewnetrzneOkno = ToolBar->AddButton("btnZewnetrzneOkno", QStringLiteral("Zewnętrzne okno"),
                                           QStyle::SP_TitleBarNormalButton, 6,
                                           QStringLiteral("Pokaż pomoc w zewnętrznym oknie"));
    btnWstecz->setEnabled(false);
    btnDalej->setEnabled(false);
    layout->addWidget(ToolBar);
    connect(ToolBar, &BrowserToolBar::ButtonClicked, this, &TfPomoc::OpcjeIE);

    Podglad = CreateWebView(this);
    if (Podglad) {
        layout->addWidget(Podglad->Widget(), 1);
        // Connected only when the view exists, so HistoryChanged can use Podglad unchecked.
        connect(Podglad, &WebView::HistoryChanged, this, [this] { HistoryChanged(); });
    } else {
        layout->addStretch(1);
    }
    App().RegisterCreateWindow(this);
}

void TfPomoc::OpcjeIE(QObject* Sender)
{
    if (!qobject_cast<QToolButton*>(Sender))
        return;
    const int tag = BrowserToolBar::Tag(Sender);
    if (tag != 6) {
        RunBrowserCommand(Podglad, tag, URL, URLONLINE);
        return;
    }
    // Before any page there is nothing to carry over, and an empty window would only hide
    // the main window's.
    const QUrl current = Podglad ? Podglad->Url() : QUrl();
    // A null view gives an empty address above, so it ends here too.
    if (current.isEmpty() || current == QUrl(QStringLiteral("about:blank")))
        return;
    // The start pages go along with the page, so the preview's buttons work with the same pair as
    // this panel's. Without a preview window the click does nothing.
    if (TfPodglad* preview = Workspace().Podglad())
        preview->ShowPage(current, URL, URLONLINE);
}

void TfPomoc::HistoryChanged()
{
    btnWstecz->setEnabled(Podglad->CanGoBack());
    btnDalej->setEnabled(Podglad->CanGoForward());
}
