#include "app/GlownyDocumentHost.h"

#include "app/BookmarkImages.h"
#include "app/GenFilter.h"
#include "app/Glowny.h"
#include "engine/ecSyntAnal_library.h"
#include "remote/mFTP.h"
#include "document/Okno.h"
#include "editing/search/ecMultiReplace.h"
#include "editing/actions/ecActionsSearch.h"
#include "editing/search/ecFindDialog.h"
#include "storage/LumFMUtilsOpen.h"
#include "editor/ecSyntMemo.h"
#include "platform/Action.h"
#include "platform/DialogFilter.h"
#include "platform/ImageList.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

GlownyDocumentHost::GlownyDocumentHost(TfGlowny& Glowny)
    : GlownyFeedback(Glowny), GlownyDocuments(Glowny), GlownyProject(Glowny), GlownyXmlFiles(Glowny), FGlowny(Glowny)
{
}

GlownyDocumentHost::~GlownyDocumentHost()
{
    // Only the windows on the tab sets and in the MDI area: an embedded editor goes with its window.
    QList<QPointer<TfOkno>> windows;
    for (TfOkno* okno : Windows())
        windows << okno;
    for (const QPointer<TfOkno>& okno : windows)
        delete okno.data();
    delete FTabSet.data();
    delete FTabSet2.data();
    delete FMdiArea.data();
    delete FSplitter.data();
}

namespace {

// The document windows under Parent, in the order findChildren gives them. Only widgets can
// hold one (a widget's parent is always a widget), so the actions, timers and layouts of a
// hundred open windows are passed over without a look at their class: the outside-change
// check asks for the windows every two seconds, also while the program is idle.
void CollectWindows(const QObject* Parent, QList<TfOkno*>& Windows)
{
    for (QObject* child : Parent->children()) {
        if (!child->isWidgetType())
            continue;
        if (auto* okno = qobject_cast<TfOkno*>(child))
            Windows.append(okno);
        CollectWindows(child, Windows);
    }
}

}  // namespace

QList<TfOkno*> GlownyDocumentHost::Windows() const
{
    QList<TfOkno*> windows;
    for (QWidget* area : {static_cast<QWidget*>(FTabSet.data()), static_cast<QWidget*>(FTabSet2.data()),
                          static_cast<QWidget*>(FMdiArea.data())})
        if (area)
            CollectWindows(area, windows);
    return windows;
}

void GlownyDocumentHost::CreateDocumentArea()
{
    if (FTabSet)
        return;
    QWidget* area = FGlowny.centralWidget();
    auto* layout = qobject_cast<QVBoxLayout*>(area->layout());
    if (!layout) {
        layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // The second tab set sits on the right, behind its own splitter; the first tab set and
    // the MDI area share the left part.
    FSplitter = new QSplitter(Qt::Horizontal, area);
    FSplitter->setObjectName(QStringLiteral("spRight2"));
    FSplitter->setChildrenCollapsible(false);
    layout->addWidget(FSplitter, 1);
    auto* left = new QWidget(FSplitter);
    left->setObjectName(QStringLiteral("panelMDI"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    auto tabSet = [&](const char* name, QWidget* parent) {
        auto* tabs = new QTabWidget(parent);
        tabs->setObjectName(QString::fromLatin1(name));
        tabs->setDocumentMode(true);
        // Qt's own tab dragging: it starts after the drag threshold and drops at the tab under the pointer.
        tabs->setMovable(true);
        tabs->setTabsClosable(FGlowny.ShowCloseTab);
        tabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this, tabs] {
            if (!LockAll())
                FGlowny.MDITabSetChange(tabs);
        });
        QObject::connect(tabs, &QTabWidget::tabCloseRequested, tabs,
                         [this, tabs](int index) { FGlowny.MDITabSetCloseBtnClick(tabs, index); });
        QObject::connect(tabs->tabBar(), &QWidget::customContextMenuRequested, tabs, [this, tabs](const QPoint& at) {
            FGlowny.popupZakladkaLeftPopup(tabs);
            if (FGlowny.popupZakladkaLeft && !FGlowny.popupZakladkaLeft->isEmpty())
                FGlowny.popupZakladkaLeft->popup(tabs->tabBar()->mapToGlobal(at));
        });
        return tabs;
    };
    FTabSet = tabSet("MDITabSet", left);
    leftLayout->addWidget(FTabSet, 1);
    FMdiArea = new QMdiArea(left);
    FMdiArea->setObjectName(QStringLiteral("MDIArea"));
    leftLayout->addWidget(FMdiArea, 1);
    FTabSet2 = tabSet("MDITabSet2", FSplitter);
    FSplitter->addWidget(left);
    FSplitter->addWidget(FTabSet2);
    FSplitter->setStretchFactor(0, 1);
    FSplitter->setStretchFactor(1, 0);
    // Both show by their rules once documents come.
    FTabSet->hide();
    FTabSet2->hide();
    // Made while the main window may be shown already: children made then need showing.
    left->show();
    FSplitter->show();
    ApplyMode();
    QObject::connect(FMdiArea, &QMdiArea::subWindowActivated, FMdiArea, [](QMdiSubWindow* sub) {
        if (auto* okno = sub ? qobject_cast<TfOkno*>(sub->widget()) : nullptr)
            okno->FormActivate(okno);
    });
}

void GlownyDocumentHost::ApplyMode()
{
    if (!FTabSet)
        return;
    // In MDI mode the first tab set only switches between the MDI children: its bar alone.
    const bool tabMode = FGlowny.TrybZakladkowy;
    FMdiArea->setVisible(!tabMode);
    FTabSet->setSizePolicy(QSizePolicy::Preferred, tabMode ? QSizePolicy::Expanding : QSizePolicy::Maximum);
    if (auto* left = FTabSet->parentWidget())
        static_cast<QVBoxLayout*>(left->layout())->setStretchFactor(FTabSet, tabMode ? 1 : 0);
}

QMdiArea* GlownyDocumentHost::MdiArea()
{
    CreateDocumentArea();
    return FMdiArea;
}

QSplitter* GlownyDocumentHost::spRight2()
{
    CreateDocumentArea();
    return FSplitter;
}

TfOkno* GlownyDocumentHost::CurrentOkno() const { return qobject_cast<TfOkno*>(FGlowny.ActiveOkno()); }

QWidget* GlownyDocumentHost::HostWidget() { return &FGlowny; }

QTabWidget* GlownyDocumentHost::MDITabSet()
{
    CreateDocumentArea();
    return FTabSet;
}

QTabWidget* GlownyDocumentHost::MDITabSet2()
{
    CreateDocumentArea();
    return FTabSet2;
}

bool GlownyDocumentHost::TrybZakladkowy() const { return FGlowny.TrybZakladkowy; }

void GlownyDocumentHost::AddMdiChild(QWidget* Okno)
{
    CreateDocumentArea();
    FMdiArea->show();
    AddSubWindow(Okno)->show();
}

bool GlownyDocumentHost::OpensMaximized()
{
    CreateDocumentArea();
    const QList<QMdiSubWindow*> children = FMdiArea->subWindowList();
    if (children.isEmpty())
        return true;
    // The area keeps only its current child maximized and shows the others normal behind
    // it: the first child in the list says nothing once another is current.
    if (QMdiSubWindow* current = FMdiArea->currentSubWindow())
        return current->isMaximized();
    return std::any_of(children.cbegin(), children.cend(), [](const QMdiSubWindow* w) { return w->isMaximized(); });
}

QMdiSubWindow* GlownyDocumentHost::AddSubWindow(QWidget* Okno)
{
    CreateDocumentArea();
    QMdiSubWindow* sub = FMdiArea->addSubWindow(Okno);
    // The child's system menu closes with the desktop's close keys, Ctrl+W among them. Two
    // commands on one key are ambiguous and neither runs: "Zamknij" keeps Ctrl+W, which
    // closes the same document and asks about its changes, and the menu keeps Ctrl+F4.
    if (QMenu* menu = sub->systemMenu()) {
        for (QAction* item : menu->actions()) {
            QList<QKeySequence> keys = item->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0)
                item->setShortcuts(keys);
        }
        ShareSystemMenuIcons(*sub, *menu);
    }
    return sub;
}

// The frame makes its system menu's pictures anew for every document (a list of files for
// several sizes, kept per icon): with a hundred documents that is more memory than the text of
// a small file. Every frame of one style gets the same pictures, so the items take the first
// frame's, one copy for all. An item is known by its text; a frame of another style (the
// desktop's style changed) starts the set again.
void GlownyDocumentHost::ShareSystemMenuIcons(const QMdiSubWindow& Sub, QMenu& Menu)
{
    if (FMenuIconStyle != Sub.style()) {
        FMenuIconStyle = Sub.style();
        FMenuIcons.clear();
    }
    for (QAction* item : Menu.actions()) {
        if (item->icon().isNull())
            continue;
        const auto known = FMenuIcons.constFind(item->text());
        if (known == FMenuIcons.cend())
            FMenuIcons.insert(item->text(), item->icon());
        else
            item->setIcon(*known);
    }
}

QMenu* GlownyDocumentHost::popupZakladki()
{
    if (!FZakladki) {
        FZakladki = new QMenu(&FGlowny);
        FZakladki->setObjectName(QStringLiteral("popupZakladki"));
    }
    return FZakladki;
}

QMenu* GlownyDocumentHost::mnOkno() { return FGlowny.mnOkno; }

void GlownyDocumentHost::OknoDokumentuClick(QAction* Item) { FGlowny.OknoDokumentuClick(Item); }

QMenu* GlownyDocumentHost::popupEditor()
{
    if (!FEditor) {
        FEditor = new QMenu(&FGlowny);
        FEditor->setObjectName(QStringLiteral("popupEditor"));
    }
    return FEditor;
}

void GlownyDocumentHost::MDITabSetChange(QTabWidget* TabSet) { FGlowny.MDITabSetChange(TabSet); }

TCustomSyntaxMemo* GlownyDocumentHost::StoredLastEdytor() const { return FLastEdytor; }

void GlownyDocumentHost::SetLastEdytor(TCustomSyntaxMemo* Edytor) { FLastEdytor = Edytor; }

void GlownyDocumentHost::RetargetTools(TCustomSyntaxMemo* Edytor)
{
    // Each shared tool that has joined the program works on the current document's editor.
    for (QObject* tool : {FGlowny.ecSyntPrinter.data(), FGlowny.SyntAutoReplace.data(), FGlowny.TemplatePopup.data(),
                          FGlowny.SyntFindDialog.data(), FGlowny.SyntReplaceDialog.data(),
                          FGlowny.ecMultiReplace.data()})
        if (tool && tool->metaObject()->indexOfProperty("SyntMemo") >= 0)
            tool->setProperty("SyntMemo", QVariant::fromValue<QObject*>(Edytor));
    // The find and replace dialogs join the editor's client list, which its search
    // commands go through.
    for (QObject* tool : {FGlowny.SyntFindDialog.data(), FGlowny.SyntReplaceDialog.data()})
        if (auto* dialog = qobject_cast<TSyntFindDialog*>(tool))
            dialog->SetControl(Edytor ? Edytor->Core() : nullptr);
}

bool GlownyDocumentHost::LockAll() const { return FGlowny.LockAll; }

bool GlownyDocumentHost::LockChangeCodePage() const { return FGlowny.LockChangeCodePage; }



void GlownyDocumentHost::SetLockChangeCodePage(bool Value) { FGlowny.LockChangeCodePage = Value; }

void GlownyDocumentHost::SetMCaption(const QString& S) { FGlowny.SetMCaption(S); }

void GlownyDocumentHost::AktualizujPasekStatusu(QObject* Sender, bool All)
{
    FGlowny.AktualizujPasekStatusu(Sender, All);
}

void GlownyDocumentHost::OdswiezStatusyGlowne() { FGlowny.OdswiezStatusyGlowne(); }

void GlownyDocumentHost::FormattingClearAll(TCustomSyntaxMemo* Edytor) { FGlowny.FormattingClearAll(Edytor); }

QAction* GlownyDocumentHost::EditorAction(const QString& Name)
{
    TAction* action = FGlowny.EditorAction(Name);
    // The document's menu also carries window commands (closing the document).
    if (!action && FGlowny.ActionList)
        action = FGlowny.ActionList->findChild<TAction*>(Name);
    return action ? action->Action() : nullptr;
}

QString GlownyDocumentHost::SchowekText(int Index)
{
    return Index >= 0 && Index < ClipboardSlots::Count ? FGlowny.Schowki.Text(Index) : QString();
}

void GlownyDocumentHost::SetSchowekText(int Index, const QString& Text)
{
    if (Index >= 0 && Index < ClipboardSlots::Count)
        FGlowny.Schowki.SetText(Index, Text);
}

void GlownyDocumentHost::OdswiezSchowki() { FGlowny.OdswiezSchowki(); }

TfOkno* GlownyDocumentHost::UtworzDokument(const QString& FileName) { return FGlowny.UtworzDokument(FileName); }

void GlownyDocumentHost::SearchText(const QString& Text)
{
    if (auto* dialog = qobject_cast<TSyntFindDialog*>(FGlowny.SyntFindDialog.data()))
        dialog->SetFindText(Text);
    if (FGlowny.ecSearch)
        FGlowny.ecSearch->Execute();
}

bool GlownyDocumentHost::FindDialogOptions(bool& Backward, bool& CaseSensitive)
{
    auto* dialog = qobject_cast<TSyntFindDialog*>(FGlowny.SyntFindDialog.data());
    if (!dialog)
        return false;
    Backward = dialog->Flags().testFlag(TTextFinder::ftBackward);
    CaseSensitive = dialog->Flags().testFlag(TTextFinder::ftCaseSensitive);
    return true;
}

void GlownyDocumentHost::SetFindDialogText(const QString& Text)
{
    if (auto* dialog = qobject_cast<TSyntFindDialog*>(FGlowny.SyntFindDialog.data()))
        dialog->SetFindText(Text);
}

void GlownyDocumentHost::OpenUrl(const QUrl& Url)
{
    // Only web and mail addresses and harmless local files reach the desktop.
    const QUrl openable = OpenableUrl(Url.toString(QUrl::FullyEncoded));
    if (openable.isValid())
        QDesktopServices::openUrl(openable);
}

TImageList* GlownyDocumentHost::ilRysunki()
{
    if (!FRysunki)
        FRysunki = NewMainImageList();
    return FRysunki.get();
}

TecMultiReplace* GlownyDocumentHost::MultiReplace() { return qobject_cast<TecMultiReplace*>(FGlowny.ecMultiReplace.data()); }

void TfGlowny::UpdateToolsMenu()
{
    if (!FDocumentHost)
        return;
    for (TfOkno* okno : FDocumentHost->Windows())
        okno->UpdateToolsMenu();
}

void GlownyDocumentHost::MRU1Add(const QString& FileName)
{
    FGlowny.MRU1Add(FileName);
    // A document saves under a new name through here too.
    FGlowny.OpenDocumentsChanged();
}

QString GlownyDocumentHost::FilterOnce()
{
    if (FFilter.isEmpty())
        FFilter = ::GenFilter(FGlowny.SyntaxManager);
    return FFilter;
}

namespace {

// The file windows are kept for the next use: a list of names the file-name box offered
// while typing would stay on screen over the documents after the window closed.
void HideOffersOnClose(QFileDialog* Dialog)
{
    QObject::connect(Dialog, &QDialog::finished, Dialog, [Dialog] {
        for (QCompleter* completer : Dialog->findChildren<QCompleter*>())
            if (QAbstractItemView* list = completer->popup(); list && list->isVisible())
                list->hide();
    });
}

}  // namespace

QFileDialog* GlownyDocumentHost::OpenDialog()
{
    if (!FOpenDialog) {
        FOpenDialog = new QFileDialog(&FGlowny);
        HideOffersOnClose(FOpenDialog);
        FOpenDialog->setObjectName(QStringLiteral("OpenDialog"));
        FOpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
        FOpenDialog->setFileMode(QFileDialog::ExistingFiles);
        FOpenDialog->setNameFilters(DialogNameFilters(GenFilter()));
    }
    return FOpenDialog;
}

QFileDialog* GlownyDocumentHost::SaveDialog()
{
    if (!FSaveDialog) {
        FSaveDialog = new QFileDialog(&FGlowny);
        HideOffersOnClose(FSaveDialog);
        FSaveDialog->setObjectName(QStringLiteral("SaveDialog"));
        FSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
        FSaveDialog->setNameFilters(DialogNameFilters(GenFilter()));
    }
    return FSaveDialog;
}

void GlownyDocumentHost::KonsolaUstawFolder(const QString&)
{
    // The document keeps its own folder; the prompt shows the current document's.
    FGlowny.KonsolaUstawFolder();
}

void GlownyDocumentHost::PorownajPliki(const QString& File1, const QString& File2)
{
    FGlowny.PorownajPliki(File1, File2);
}

void GlownyDocumentHost::SetVariantsEnabled(bool Enabled)
{
    FGlowny.Warianty->setEnabled(Enabled);
}


// ---- the main window's side ----

DocumentHost& TfGlowny::Documents()
{
    if (!FDocumentHost)
        FDocumentHost = std::make_unique<GlownyDocumentHost>(*this);
    return *FDocumentHost;
}

TCustomSyntaxMemo* TfGlowny::LastDocumentEditor() const
{
    // No document was ever made while the window has no document host yet.
    return FDocumentHost ? FDocumentHost->StoredLastEdytor() : nullptr;
}

int TfGlowny::DocumentPageCount() const
{
    if (!FDocumentHost)
        return 0;
    return FDocumentHost->MDITabSet()->count() + FDocumentHost->MDITabSet2()->count();
}

QObject* GlownyDocumentHost::fFTP() const { return FGlowny.FtpUploads(); }

bool GlownyDocumentHost::RunScript(const QString& Source) { return FGlowny.RunScript(Source); }

void GlownyDocumentHost::CancelScript() { FGlowny.CancelScript(); }

int GlownyDocumentHost::lastFontSize() const { return FGlowny.lastFontSize; }

void GlownyDocumentHost::SetLastFontSize(int Size) { FGlowny.lastFontSize = Size; }
