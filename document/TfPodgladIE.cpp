/*
 * Builds a small browser around one web view and keeps its controls in step with it. Commands go
 * from the toolbar, the address field and ShowFile to the view; the view's signals come back to
 * refresh the address and the back and forward buttons. ShowFile, the address field and the
 * handler of a dead page share fLastFile, which decides between a reload and a fresh navigation.
 * Without a view the constructor stops early and the other controls stay null.
 */
#include "document/TfPodgladIE.h"

#include "platform/BrowserToolBar.h"
#include "platform/WebView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

TfPodgladIE::TfPodgladIE(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("fPodgladIE"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Preview = CreateWebView(this);
    if (!Preview)
        return;

    ToolBar = new BrowserToolBar(this, 100);
    btnWstecz = ToolBar->AddButton("btnWstecz", QStringLiteral("Wstecz"), QStyle::SP_ArrowBack, 0);
    btnDalej = ToolBar->AddButton("btnDalej", QStringLiteral("Dalej"), QStyle::SP_ArrowForward, 1);
    btnZatrzymaj = ToolBar->AddButton("btnZatrzymaj", QStringLiteral("Zatrzymaj"), QStyle::SP_BrowserStop, 2);
    btnOdswiez = ToolBar->AddButton("btnOdswiez", QStringLiteral("Odśwież"), QStyle::SP_BrowserReload, 3);
    // A new view has no history yet; HistoryChanged enables the two once there is somewhere to go.
    btnWstecz->setEnabled(false);
    btnDalej->setEnabled(false);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("panelAdres"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 2, 2, 2);
    auto* label = new QLabel(QStringLiteral("&Adres:"), panel);
    IEAddress = new QLineEdit(panel);
    IEAddress->setObjectName(QStringLiteral("IEAddress"));
    label->setBuddy(IEAddress);
    row->addWidget(label);
    row->addWidget(IEAddress, 1);
    ToolBar->SetPanel(panel);
    layout->addWidget(ToolBar);
    layout->addWidget(Preview->Widget(), 1);

    connect(ToolBar, &BrowserToolBar::ButtonClicked, this, &TfPodgladIE::btnOdswiezClick);
    connect(IEAddress, &QLineEdit::returnPressed, this, &TfPodgladIE::IEAddressEnter);
    connect(Preview, &WebView::UrlChanged, this, [this] { PreviewNavigateComplete(); });
    connect(Preview, &WebView::LoadFinished, this, [this] { PreviewNavigateComplete(); });
    connect(Preview, &WebView::HistoryChanged, this, [this] { HistoryChanged(); });
    connect(Preview, &WebView::RenderProcessEnded, this, [this] { RenderProcessEnded(); });
}

void TfPodgladIE::ShowFile(const QString& Path)
{
    if (!Preview)
        return;
    if (Path != fLastFile)
        Preview->Navigate(QUrl::fromLocalFile(Path));
    else
        Preview->Reload();
    fLastFile = Path;
}

void TfPodgladIE::btnOdswiezClick(QObject* Sender)
{
    if (!Preview)
        return;
    switch (BrowserToolBar::Tag(Sender)) {
    case 0:
        Preview->Back();
        break;
    case 1:
        Preview->Forward();
        break;
    case 2:
        Preview->Stop();
        break;
    case 3:
        Preview->Reload();
        break;
    default:
        break;
    }
}

void TfPodgladIE::IEAddressEnter()
{
    const QString address = IEAddress->text().trimmed();
    const QUrl url = WebAddress(address);
    if (!url.isValid())
        return;
    // The typed address takes the place of the file's path, so the next ShowFile of the document
    // navigates back to it instead of reloading the typed page.
    fLastFile = address;
    Preview->Navigate(url);
}

// Runs when the address changes and again when a load ends, so a followed link shows in the field
// too. The signals are connected only once the view and the field exist, hence no null test.
void TfPodgladIE::PreviewNavigateComplete()
{
    IEAddress->setText(Preview->Url().toString());
}

void TfPodgladIE::HistoryChanged()
{
    btnWstecz->setEnabled(Preview->CanGoBack());
    btnDalej->setEnabled(Preview->CanGoForward());
}

void TfPodgladIE::RenderProcessEnded()
{
    Preview->SetHtml(QStringLiteral("<html><body><p>Podgląd przestał działać. Pokaż go ponownie, aby wczytać "
                                    "dokument od nowa.</p></body></html>"));
    // A reload would reload the message.
    fLastFile.clear();
}
