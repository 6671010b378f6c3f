#include "app/GlownyDocumentHost.h"

#include "app/Glowny.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

GlownyDocumentHost::GlownyDocumentHost(TfGlowny& Glowny) : FGlowny(Glowny) {}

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
}

QList<TfOkno*> GlownyDocumentHost::Windows() const
{
    QList<TfOkno*> windows;
    for (QWidget* area : {static_cast<QWidget*>(FTabSet.data()), static_cast<QWidget*>(FTabSet2.data()),
                          static_cast<QWidget*>(FMdiArea.data())})
        if (area)
            windows += area->findChildren<TfOkno*>();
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
    auto tabSet = [&](const char* name) {
        auto* tabs = new QTabWidget(area);
        tabs->setObjectName(QString::fromLatin1(name));
        tabs->setDocumentMode(true);
        tabs->setMovable(true);
        layout->addWidget(tabs, 1);
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this, tabs] {
            if (!LockAll())
                MDITabSetChange(tabs);
        });
        return tabs;
    };
    FTabSet = tabSet("MDITabSet");
    FTabSet2 = tabSet("MDITabSet2");
    // The second tab set shows once a document is moved there.
    FTabSet2->hide();
    FMdiArea = new QMdiArea(area);
    FMdiArea->setObjectName(QStringLiteral("MDIArea"));
    FMdiArea->hide();
    layout->addWidget(FMdiArea, 1);
    QObject::connect(FMdiArea, &QMdiArea::subWindowActivated, FMdiArea, [this](QMdiSubWindow* sub) {
        if (auto* okno = sub ? qobject_cast<TfOkno*>(sub->widget()) : nullptr)
            okno->FormActivate(okno);
    });
}

TfOkno* GlownyDocumentHost::CurrentOkno() const
{
    if (FTabSet && FTabSet->currentWidget())
        return FTabSet->currentWidget()->findChild<TfOkno*>(QString(), Qt::FindDirectChildrenOnly);
    if (FMdiArea && FMdiArea->activeSubWindow())
        return qobject_cast<TfOkno*>(FMdiArea->activeSubWindow()->widget());
    return nullptr;
}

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
    FTabSet->hide();
    FMdiArea->show();
    FMdiArea->addSubWindow(Okno)->show();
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

void GlownyDocumentHost::OknoDokumentuClick(QAction* Item)
{
    for (TfOkno* okno : Windows())
        if (okno->fLP == Item->data().toInt()) {
            okno->FormActivate(nullptr);
            return;
        }
}

QMenu* GlownyDocumentHost::popupEditor()
{
    if (!FEditor) {
        FEditor = new QMenu(&FGlowny);
        FEditor->setObjectName(QStringLiteral("popupEditor"));
    }
    return FEditor;
}

void GlownyDocumentHost::MDITabSetChange(QTabWidget* TabSet)
{
    QWidget* sheet = TabSet ? TabSet->currentWidget() : nullptr;
    if (auto* okno = sheet ? sheet->findChild<TfOkno*>(QString(), Qt::FindDirectChildrenOnly) : nullptr)
        okno->FormActivate(okno);
}

QObject* GlownyDocumentHost::lastOkno() const { return FGlowny.lastOkno; }

void GlownyDocumentHost::SetLastOkno(QObject* Okno) { FGlowny.lastOkno = Okno; }

TCustomSyntaxMemo* GlownyDocumentHost::lastEdytor() const { return FLastEdytor; }

void GlownyDocumentHost::SetLastEdytor(TCustomSyntaxMemo* Edytor) { FLastEdytor = Edytor; }

void GlownyDocumentHost::RetargetTools(TCustomSyntaxMemo* Edytor)
{
    // Each shared tool that has joined the program works on the current document's editor.
    for (QObject* tool : {FGlowny.ecSyntPrinter.data(), FGlowny.SyntAutoReplace.data(), FGlowny.TemplatePopup.data(),
                          FGlowny.SyntFindDialog.data(), FGlowny.SyntReplaceDialog.data(),
                          FGlowny.ecMultiReplace.data()})
        if (tool && tool->metaObject()->indexOfProperty("SyntMemo") >= 0)
            tool->setProperty("SyntMemo", QVariant::fromValue<QObject*>(Edytor));
}

bool GlownyDocumentHost::LockAll() const { return FGlowny.LockAll; }

bool GlownyDocumentHost::LockChangeCodePage() const { return FGlowny.LockChangeCodePage; }

TCheckTextCodingEvent GlownyDocumentHost::DetectEncodingHandler() { return FGlowny.DetectEncodingHandler(); }

TSyntaxManager* GlownyDocumentHost::SyntaxManager() { return FGlowny.SyntaxManager; }

QMenu* GlownyDocumentHost::mnStronaKodowa() { return FGlowny.mnStronaKodowa; }

void GlownyDocumentHost::SetLockChangeCodePage(bool Value) { FGlowny.LockChangeCodePage = Value; }

void GlownyDocumentHost::SetMCaption(const QString& S) { FGlowny.SetMCaption(S); }

void GlownyDocumentHost::AktualizujPasekStatusu(QObject* Sender, bool All)
{
    FGlowny.AktualizujPasekStatusu(Sender, All);
}

void GlownyDocumentHost::OdswiezStatusyGlowne() { FGlowny.OdswiezStatusyGlowne(); }

void GlownyDocumentHost::ShowStatusMessage(const QString& Msg) { FGlowny.ShowStatusMessage(Msg); }

void GlownyDocumentHost::MRU1Add(const QString&)
{
    // The recent-files list joins the main window with its own menu.
}

QString GlownyDocumentHost::GenFilter() { return QStringLiteral("Wszystkie pliki (*)"); }

QFileDialog* GlownyDocumentHost::OpenDialog()
{
    if (!FOpenDialog) {
        FOpenDialog = new QFileDialog(&FGlowny);
        FOpenDialog->setObjectName(QStringLiteral("OpenDialog"));
        FOpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
        FOpenDialog->setNameFilter(GenFilter());
    }
    return FOpenDialog;
}

QFileDialog* GlownyDocumentHost::SaveDialog()
{
    if (!FSaveDialog) {
        FSaveDialog = new QFileDialog(&FGlowny);
        FSaveDialog->setObjectName(QStringLiteral("SaveDialog"));
        FSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
        FSaveDialog->setNameFilter(GenFilter());
    }
    return FSaveDialog;
}

void GlownyDocumentHost::OknoCzekaj(bool Pokaz, const QString& Kom) { FGlowny.OknoCzekaj(Pokaz, Kom); }

void GlownyDocumentHost::KonsolaUstawFolder(const QString& Folder)
{
    if (!Folder.isEmpty())
        FGlowny.KonsolaFolder = Folder;
}

void GlownyDocumentHost::PorownajPliki(const QString&, const QString&)
{
    // The file comparison window joins the program later.
}

void GlownyDocumentHost::SetVariantsEnabled(bool Enabled)
{
    if (auto* variants = FGlowny.findChild<QComboBox*>(QStringLiteral("Warianty")))
        variants->setEnabled(Enabled);
}

// ---- the main window's side ----

DocumentHost& TfGlowny::Documents()
{
    if (!FDocumentHost)
        FDocumentHost = std::make_unique<GlownyDocumentHost>(*this);
    return *FDocumentHost;
}

QObject* TfGlowny::ActiveOkno() const { return FDocumentHost ? FDocumentHost->CurrentOkno() : nullptr; }

int TfGlowny::DocumentPageCount() const
{
    if (!FDocumentHost)
        return 0;
    return FDocumentHost->MDITabSet()->count() + FDocumentHost->MDITabSet2()->count();
}
