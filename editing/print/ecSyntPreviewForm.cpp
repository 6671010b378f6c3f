/*
 * Builds the print preview window and runs it as a modal dialog over a printer supplied by the
 * caller. Page commands, the page number box and the zoom and page-count choices act on the one
 * preview widget, which holds the current page, the page count and the printer. The preview
 * reports a page change through its callback, and UpdateControls then copies its state back into
 * the tool bar, so the form keeps no page number of its own. The printer is attached after
 * construction, so the controls are brought up to date again when the window is shown.
 */
#include "editing/print/ecSyntPreviewForm.h"
#include "editing/actions/DialogParts.h"

#include "editing/print/ecCustomPrinter.h"
#include "editing/print/ecPreview.h"
#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "platform/ExceptionReport.h"
#include "platform/FixedFormats.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stored as the data of the four page actions and read back in PageAction. Values start at 1
// because an action without data yields 0, which then matches no target.
enum PageTarget { FirstPage = 1, PrevPage = 2, NextPage = 3, LastPage = 4 };

// A hint "short|long": the short part as the tool tip, the long one for the status line.
QAction* MakeAction(QObject* Owner, const QString& Name, const QString& Hint, const QKeySequence& Shortcut)
{
    // A hint without a bar, such as the one for PageSetup, gives a tool tip and an empty status
    // tip.
    const QString shortHint = Hint.section(u'|', 0, 0);
    auto* action = new QAction(shortHint, Owner);
    action->setObjectName(Name);
    action->setToolTip(shortHint);
    action->setStatusTip(Hint.section(u'|', 1));
    action->setShortcut(Shortcut);
    return action;
}

}  // namespace

TSyntPreviewForm::TSyntPreviewForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("SyntPreviewForm"));
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(900, 700);

    QStyle* st = style();
    FirstCmd = MakeAction(this, QStringLiteral("FirstCmd"), QStringLiteral("Pierwsza|Skocz do pierwszej strony"),
                          QKeySequence(Qt::ALT | Qt::Key_F));
    FirstCmd->setIcon(st->standardIcon(QStyle::SP_MediaSkipBackward));
    FirstCmd->setData(int(FirstPage));
    PrevCmd = MakeAction(this, QStringLiteral("PrevCmd"), QStringLiteral("Poprzednia|Skocz do poprzedniej strony"),
                         QKeySequence(Qt::ALT | Qt::Key_P));
    PrevCmd->setIcon(st->standardIcon(QStyle::SP_ArrowLeft));
    PrevCmd->setData(int(PrevPage));
    NextCmd = MakeAction(this, QStringLiteral("NextCmd"), QStringLiteral("Następna|Skocz do następnej strony"),
                         QKeySequence(Qt::ALT | Qt::Key_N));
    NextCmd->setIcon(st->standardIcon(QStyle::SP_ArrowRight));
    NextCmd->setData(int(NextPage));
    LastCmd = MakeAction(this, QStringLiteral("LastCmd"), QStringLiteral("Ostatnia|Skocz do ostatniej strony"),
                         QKeySequence(Qt::ALT | Qt::Key_L));
    LastCmd->setIcon(st->standardIcon(QStyle::SP_MediaSkipForward));
    LastCmd->setData(int(LastPage));
    ZoomCmd = MakeAction(this, QStringLiteral("ZoomCmd"), QStringLiteral("Zoom|Powiększ lub pomniejsz"),
                         QKeySequence(Qt::ALT | Qt::Key_Z));
    PrintCmd = MakeAction(this, QStringLiteral("PrintCmd"), QStringLiteral("Drukuj|Drukuj dokument"),
                          QKeySequence(Qt::CTRL | Qt::Key_P));
    CloseCmd = MakeAction(this, QStringLiteral("CloseCmd"), QStringLiteral("Zamknij|Zamknij okno podglądu"),
                          QKeySequence(Qt::ALT | Qt::Key_C));
    CloseCmd->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
    PageSetupCmd = MakeAction(this, QStringLiteral("PageSetup"), QStringLiteral("Ustawienia strony"), QKeySequence());

    SyntPreview = new TecSyntPreview(this);
    SyntPreview->SetZoomMode(zmWholePage);
    SyntPreview->SetPreviewMode(pm1Page);
    // Assigned after the two setters above and before the tool bar is filled: UpdateControls uses
    // the page box, the label and the actions, so nothing may trigger a page change until those
    // exist.
    SyntPreview->OnPageChanged = [this](QObject*) { UpdateControls(); };

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar->addAction(FirstCmd);
    ToolBar->addAction(PrevCmd);
    EditPage = new QLineEdit(ToolBar);
    EditPage->setObjectName(QStringLiteral("EditPage"));
    EditPage->setFixedWidth(48);
    EditPage->setAlignment(Qt::AlignRight);
    ToolBar->addWidget(EditPage);
    LabelPageCount = new QLabel(ToolBar);
    LabelPageCount->setObjectName(QStringLiteral("LabelPageCount"));
    QFont bold = LabelPageCount->font();
    bold.setBold(true);
    LabelPageCount->setFont(bold);
    LabelPageCount->setContentsMargins(4, 0, 4, 0);
    ToolBar->addWidget(LabelPageCount);
    ToolBar->addAction(NextCmd);
    ToolBar->addAction(LastCmd);
    ToolBar->addSeparator();

    ZoomMenu = new QMenu(this);
    ZoomMenu->setObjectName(QStringLiteral("ZoomMenu"));
    ZoomMenu->addAction(QStringLiteral("Cała strona"), this, [this] { SyntPreview->SetZoomMode(zmWholePage); });
    ZoomMenu->addAction(QStringLiteral("Dopasuj szerokość"), this, [this] { SyntPreview->SetZoomMode(zmPageWidth); });
    ZoomMenu->addSeparator();
    // Each item carries its percentage as data and the handler reads it from there, so a new zoom
    // step needs only another number in this list.
    for (int zoom : {25, 50, 75, 100, 200, 400}) {
        QAction* item = ZoomMenu->addAction(QStringLiteral("%1%").arg(zoom));
        item->setData(zoom);
        connect(item, &QAction::triggered, this, [this, item] { SyntPreview->SetZoom(item->data().toInt()); });
    }
    ZoomButton = new QToolButton(ToolBar);
    ZoomButton->setObjectName(QStringLiteral("ZoomButton"));
    // The button's main part triggers ZoomCmd, which returns to the whole page; only its arrow
    // opens the menu.
    ZoomButton->setDefaultAction(ZoomCmd);
    ZoomButton->setMenu(ZoomMenu);
    ZoomButton->setPopupMode(QToolButton::MenuButtonPopup);
    ZoomButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar->addWidget(ZoomButton);

    ComboPages = new QComboBox(ToolBar);
    ComboPages->setObjectName(QStringLiteral("ComboPages"));
    // The index of the chosen entry is cast directly to TPreviewMode below, so the entries must
    // stay in the order of that enum.
    ComboPages->addItems({QStringLiteral("1 strona"), QStringLiteral("2 strony"), QStringLiteral("4 strony")});
    ComboPages->setToolTip(QStringLiteral("Liczba stron w podglądzie"));
    ComboPages->setCurrentIndex(0);
    ToolBar->addWidget(ComboPages);
    ToolBar->addSeparator();
    ToolBar->addAction(PageSetupCmd);
    ToolBar->addAction(PrintCmd);
    ToolBar->addAction(CloseCmd);

    connect(FirstCmd, &QAction::triggered, this, &TSyntPreviewForm::PageAction);
    connect(PrevCmd, &QAction::triggered, this, &TSyntPreviewForm::PageAction);
    connect(NextCmd, &QAction::triggered, this, &TSyntPreviewForm::PageAction);
    connect(LastCmd, &QAction::triggered, this, &TSyntPreviewForm::PageAction);
    connect(ZoomCmd, &QAction::triggered, this, [this] { SyntPreview->SetZoomMode(zmWholePage); });
    // The printer is asked for at each click, since none is attached yet when this connection is
    // made.
    connect(PrintCmd, &QAction::triggered, this, [this] {
        if (TecCustomPrinter* printer = SyntPreview->SyntPrinter())
            printer->Print();
    });
    connect(CloseCmd, &QAction::triggered, this, &QDialog::close);
    connect(PageSetupCmd, &QAction::triggered, this, &TSyntPreviewForm::DoPageSetup);
    // The activated signal comes only from a user's choice, so setting the index in code does not
    // change the preview mode.
    connect(ComboPages, &QComboBox::activated, this,
            [this](int index) { SyntPreview->SetPreviewMode(TPreviewMode(index)); });
    // Fires on Enter and also when the box loses focus, so leaving the box applies the number too.
    connect(EditPage, &QLineEdit::editingFinished, this, &TSyntPreviewForm::PageEntered);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(SyntPreview, 1);

    // Must come after the tool bar and preview are in place: only widgets that exist now get the
    // filter. A widget with a focus proxy is skipped because its keys go to the proxy.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
            w->installEventFilter(this);
    App().RegisterCreateWindow(this);
    UpdateControls();
}

TSyntPreviewForm::~TSyntPreviewForm() = default;

// Derives every control from the preview's present state, so it can be called at any time once the
// controls exist. On page 1 of 3 the first two commands are off and the last two on; on page 3 of
// 3 it is the reverse; with a single page all four are off. Setting the box's text does not emit
// editingFinished, so this never leads back into PageEntered.
void TSyntPreviewForm::UpdateControls()
{
    const int page = SyntPreview->Page();
    const int count = SyntPreview->PageCount();
    EditPage->setText(QString::number(page));
    LabelPageCount->setText(QStringLiteral("z ") + QString::number(count));
    FirstCmd->setEnabled(page > 1);
    PrevCmd->setEnabled(page > 1);
    NextCmd->setEnabled(count > 1 && page < count);
    LastCmd->setEnabled(count > 1 && page < count);
    const bool hasPrinter = SyntPreview->SyntPrinter();
    PrintCmd->setEnabled(hasPrinter);
    PageSetupCmd->setEnabled(hasPrinter);
}

// One slot serves four actions and tells them apart by the sender's data, so a direct call, having
// no sender, does nothing.
void TSyntPreviewForm::PageAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    switch (action->data().toInt()) {
    case FirstPage:
        SyntPreview->SetPage(1);
        break;
    case PrevPage:
        SyntPreview->SetPage(SyntPreview->Page() - 1);
        break;
    case NextPage:
        SyntPreview->SetPage(SyntPreview->Page() + 1);
        break;
    case LastPage:
        SyntPreview->SetPage(SyntPreview->PageCount());
        break;
    default:
        break;
    }
}

void TSyntPreviewForm::PageEntered()
{
    try {
        SyntPreview->SetPage(StrToInt(EditPage->text()));
    } catch (const EConvertError& e) {
        ShowException(e);
    }
    // Runs after a failed conversion as well, replacing the rejected text with the page actually
    // shown.
    UpdateControls();
}

void TSyntPreviewForm::DoPageSetup()
{
    // The preview is rebuilt only when PageSetup returns true; the controls are refreshed either
    // way.
    TecCustomPrinter* printer = SyntPreview->SyntPrinter();
    if (printer && printer->PageSetup())
        SyntPreview->UpdatePreview();
    UpdateControls();
}

void TSyntPreviewForm::showEvent(QShowEvent* Event)
{
    // The constructor's own update ran before a printer was attached, so this one is what enables
    // printing and page setup.
    UpdateControls();
    // Centering applies only to a normal window; ExecuteSyntPreviewForm opens it maximized.
    if (!(windowState() & Qt::WindowMaximized))
        CenterOnScreen(this);
    QDialog::showEvent(Event);
}

bool TSyntPreviewForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        // Visibility is noted before the form's key handling so that a key which hid the window
        // can be told from one that did not. Only the former is swallowed; otherwise the focused
        // widget still receives the key.
        const bool wasVisible = isVisible();
        App().DefaultFormKeyDown(this, static_cast<QKeyEvent*>(Event));
        if (wasVisible && !isVisible())
            return true;  // the key closed the window
    }
    return QDialog::eventFilter(Watched, Event);
}

// Printer must not be null, as it is used without a check, and must outlive the call, which
// returns only when the window closes. A title "a.txt" is appended to the caption as "  (a.txt)".
void ExecuteSyntPreviewForm(TecCustomPrinter* Printer)
{
    TSyntPreviewForm form;
    Printer->UpdatePages();
    form.SyntPreview->SetSyntPrinter(Printer);
    if (!Printer->Title().isEmpty())
        form.setWindowTitle(form.windowTitle() + QStringLiteral("  (") + Printer->Title() + u')');
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}
