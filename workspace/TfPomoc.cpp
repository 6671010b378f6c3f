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
    btnPoczatek = ToolBar->AddButton("btnPoczatek", QStringLiteral("Początek"), QStyle::SP_DirHomeIcon, 0);
    btnWstecz = ToolBar->AddButton("btnWstecz", QStringLiteral("Wstecz"), QStyle::SP_ArrowBack, 1);
    btnDalej = ToolBar->AddButton("btnDalej", QStringLiteral("Dalej"), QStyle::SP_ArrowForward, 2);
    btnOdswiez = ToolBar->AddButton("btnOdswiez", QStringLiteral("Odśwież"), QStyle::SP_BrowserReload, 3);
    btnStop = ToolBar->AddButton("btnStop", QStringLiteral("Stop"), QStyle::SP_BrowserStop, 4);
    btnStronaGlowna = ToolBar->AddButton("btnStronaGlowna", QStringLiteral("Wersja online"), QStyle::SP_DriveNetIcon, 5,
                                         QStringLiteral("Wersja Online"));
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
    if (current.isEmpty() || current == QUrl(QStringLiteral("about:blank")))
        return;
    if (TfPodglad* preview = Workspace().Podglad())
        preview->ShowPage(current, URL, URLONLINE);
}

void TfPomoc::HistoryChanged()
{
    btnWstecz->setEnabled(Podglad->CanGoBack());
    btnDalej->setEnabled(Podglad->CanGoForward());
}
