/*
 * Runs a separate browser window over one web view, which may be null. Openers enter through
 * ShowPage, which stores the two start pages and loads the address; the tool buttons go through
 * OpcjeIE to RunBrowserCommand with those same pages. Signals from the view flow back into the
 * address field, the window title and the Back and Forward buttons. Escape only hides the window,
 * so the page and its history stay for the next ShowPage.
 */
#include "workspace/TfPodglad.h"

#include "platform/AppServices.h"
#include "platform/BrowserToolBar.h"
#include "platform/WebView.h"
#include "workspace/BrowserCommands.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Podgląd");

}  // namespace

// Qt::Window gives the widget its own frame although it has a parent; the parent still frees it.
TfPodglad::TfPodglad(QWidget* Owner) : QWidget(Owner, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fPodglad"));
    setWindowTitle(kCaption);
    resize(800, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    PC->setDocumentMode(true);
    // With the tab bar hidden, pages change only through code, as ShowPage does with pgCHM.
    PC->tabBar()->hide();
    layout->addWidget(PC);
    const auto page = [this](const char* name, const QString& caption) {
        auto* widget = new QWidget(PC);
        widget->setObjectName(QString::fromLatin1(name));
        PC->addTab(widget, caption);
        return widget;
    };
    pgCHM = page("pgCHM", QStringLiteral("CHM/IE"));
    pgIMG = page("pgIMG", QStringLiteral("IMG"));
    pgRTF = page("pgRTF", QStringLiteral("RTF"));
    PC->setCurrentWidget(pgCHM);

    auto* chm = new QVBoxLayout(pgCHM);
    chm->setContentsMargins(0, 0, 0, 0);
    chm->setSpacing(0);
    ToolBar = new BrowserToolBar(pgCHM, 200);
    const BrowserButtons buttons = AddBrowserButtons(ToolBar);
    btnPoczatek = buttons.Poczatek;
    btnWstecz = buttons.Wstecz;
    btnDalej = buttons.Dalej;
    btnOdswiez = buttons.Odswiez;
    btnStop = buttons.Stop;
    btnStronaGlowna = buttons.StronaGlowna;
    // There is no history yet; HistoryChanged enables the two buttons when the view reports some.
    btnWstecz->setEnabled(false);
    btnDalej->setEnabled(false);
    panelIE = new QWidget;
    panelIE->setObjectName(QStringLiteral("panelIE"));
    auto* row = new QHBoxLayout(panelIE);
    row->setContentsMargins(0, 2, 2, 2);
    IEAddress = new QLineEdit(panelIE);
    IEAddress->setObjectName(QStringLiteral("IEAddress"));
    row->addWidget(IEAddress);
    ToolBar->SetPanel(panelIE);
    chm->addWidget(ToolBar);
    connect(ToolBar, &BrowserToolBar::ButtonClicked, this, &TfPodglad::OpcjeIE);
    connect(IEAddress, &QLineEdit::returnPressed, this, &TfPodglad::IEAddressEnter);

    Podglad = CreateWebView(pgCHM);
    if (Podglad) {
        chm->addWidget(Podglad->Widget(), 1);
        // These handlers use Podglad without a null check, which holds because they are connected
        // only in this branch.
        connect(Podglad, &WebView::UrlChanged, this, [this] { PodgladNavigateComplete(); });
        connect(Podglad, &WebView::LoadFinished, this, [this] { PodgladNavigateComplete(); });
        connect(Podglad, &WebView::TitleChanged, this, &TfPodglad::PodgladTitleChange);
        connect(Podglad, &WebView::HistoryChanged, this, [this] { HistoryChanged(); });
    } else {
        // The stretch takes the view's place and keeps the tool bar at the top.
        chm->addStretch(1);
    }
    App().RegisterCreateWindow(this);
}

void TfPodglad::OpcjeIE(QObject* Sender)
{
    if (qobject_cast<QToolButton*>(Sender))
        RunBrowserCommand(Podglad, BrowserToolBar::Tag(Sender), URL, URLONLINE);
}

void TfPodglad::ShowPage(const QUrl& Address, const QString& StartPage, const QString& OnlinePage)
{
    PC->setCurrentWidget(pgCHM);
    // The start pages are replaced even when Address is not valid; in that case the view keeps the
    // page it had.
    URL = StartPage;
    URLONLINE = OnlinePage;
    if (Podglad && Address.isValid())
        Podglad->Navigate(Address);
    show();
    raise();
    activateWindow();
}

void TfPodglad::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    HideAddressForCompiledHelp();
}

void TfPodglad::keyPressEvent(QKeyEvent* Event)
{
    // Hidden, not closed: the next opening finds the window as it was left.
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(Event);
}

// Text that gives no valid address is ignored and stays in the field.
void TfPodglad::IEAddressEnter()
{
    const QUrl url = WebAddress(IEAddress->text());
    if (Podglad && url.isValid())
        Podglad->Navigate(url);
}

// Runs on a new address and again at the end of loading, so the field ends up with the address the
// view really reached, replacing whatever was typed.
void TfPodglad::PodgladNavigateComplete()
{
    IEAddress->setText(Podglad->Url().toString());
    HideAddressForCompiledHelp();
}

void TfPodglad::PodgladTitleChange(const QString& Title)
{
    // A page without a title brings back the window's own caption instead of leaving the last
    // page's title.
    setWindowTitle(Title.isEmpty() ? kCaption : Title);
}

void TfPodglad::HistoryChanged()
{
    btnWstecz->setEnabled(Podglad->CanGoBack());
    btnDalej->setEnabled(Podglad->CanGoForward());
}

void TfPodglad::HideAddressForCompiledHelp()
{
    // The address is lowered before the search, so "mk:@MSITStore:" matches too. Once set, the
    // flag is never cleared, and later calls skip the test.
    if (!FAddressHidden && Podglad && Podglad->Url().toString().toLower().contains(QStringLiteral("mk:@msitstore:")))
        FAddressHidden = true;
    if (FAddressHidden)
        panelIE->hide();
}
