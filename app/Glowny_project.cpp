// The open project in the main window: the menu "Projekt", the folders panel's page
// "Projekt" with the project's tree and toolbar, opening and closing a project file, its
// home file and its own set of open documents.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "app/NewProjectWizard.h"
#include "app/ProjectFtp.h"
#include "app/ProjectTree.h"

#include "document/Okno.h"
#include "document/run/WariantyConfigFile.h"
#include "engine/ecSupport.h"
#include "platform/Action.h"
#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "platform/ExceptionReport.h"
#include "platform/SecretStore.h"
#include "storage/FtpUrl.h"
#include "storage/database/LumConfig.h"
#include "storage/database/SavedSet.h"
#include "workspace/ProjectFile.h"
#include "workspace/TfCzekac.h"
#include "workspace/WorkspaceHost.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// These names are the keys for opening the two windows. The commands and NarrowProjectActions
// share them, so the window that is checked for is the one that gets opened.
const QString kNewProjectWindow = QStringLiteral("TfProjekt");
const QString kPropertiesWindow = QStringLiteral("TfWlasciwosciProjektu");

// Only the ASCII letters are folded, as for the documents: "FTP://" names a server too.
bool isRemote(const QString& name)
{
    return name.left(6).compare(QLatin1String("ftp://"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Meant to run once, after ActionList, acZapiszProjekt, the recent projects menu, the tools menu
// and the page pgProjekt exist, since it uses them all unchecked. A second run would add another
// menu and toolbar.
void TfGlowny::CreateProjectParts()
{
    auto action = [this](const char* name, const QString& caption) {
        // An action already in the list under this name is taken over with the caption it has; a
        // new one is made only when there is none.
        auto* a = ActionList->findChild<TAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!a) {
            a = new TAction(ActionList);
            a->setObjectName(QString::fromLatin1(name));
            a->SetCaption(caption);
        }
        // Enabled by the window's table of command states.
        a->OnUpdate = nullptr;
        return a;
    };
    acNowyProjekt = action("acNowyProjekt", QStringLiteral("Nowy projekt"));
    acNowyProjekt->OnExecute = [this](TAction*) { acNowyProjektExecute(); };
    RegisterNewProjectWizard(WorkspaceServices());
    acZamknijProjekt = action("acZamknijProjekt", QStringLiteral("Zamknij projekt"));
    // The action passes itself as the sender. A sender that is not null makes the closing ask
    // about the open documents too, while CloseProjectForExit passes null and skips that question.
    acZamknijProjekt->OnExecute = [this](TAction* a) { acZamknijProjektExecute(a); };
    acWlasciwosciProjektu = action("acWlasciwosciProjektu", QStringLiteral("Właściwości projektu"));
    acWlasciwosciProjektu->OnExecute = [this](TAction*) { acWlasciwosciProjektuExecute(); };
    acZapiszProjekt->OnExecute = [this](TAction*) { acZapiszProjektExecute(); };

    mnProjekt = new QMenu(QStringLiteral("Projekt"), this);
    mnProjekt->setObjectName(QStringLiteral("mnProjekt"));
    mnProjekt->addAction(acNowyProjekt->Action());
    mnProjekt->addMenu(mnOstatnioProjekty);
    mnProjekt->addSeparator();
    mnProjekt->addAction(acZapiszProjekt->Action());
    mnProjekt->addAction(acZamknijProjekt->Action());
    mnProjekt->addSeparator();
    mnProjekt->addAction(acWlasciwosciProjektu->Action());
    menuBar()->insertMenu(mnNarzedziaGlowne->menuAction(), mnProjekt);

    auto* layout = new QVBoxLayout(pgProjekt);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(pgProjekt);
    bar->setObjectName(QStringLiteral("tbProjekt"));
    bar->setIconSize(QSize(16, 16));
    auto button = [&](const char* name, const QString& caption, QStyle::StandardPixmap icon, int tag) {
        QAction* a = bar->addAction(style()->standardIcon(icon), caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, a] { projektyOptionsClick(a); });
        return a;
    };
    mnPDodajMiejsce = button("mnPDodajMiejsce", QStringLiteral("Dodaj miejsce"), QStyle::SP_DirLinkIcon, 1);
    mnPOdswiez = button("mnPOdswiez", QStringLiteral("Odśwież"), QStyle::SP_BrowserReload, 2);
    mnPUtworzFolder = button("mnPUtworzFolder", QStringLiteral("Utwórz folder"), QStyle::SP_FileDialogNewFolder, 3);
    mnPFTP = button("mnPFTP", QStringLiteral("Połącz z FTP"), QStyle::SP_DriveNetIcon, 4);
    mnPSynchronizacja = button("mnPSynchronizacja", QStringLiteral("Synchronizuj"), QStyle::SP_ArrowUp, 5);
    acWlasciwosciProjektu->Action()->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    bar->addAction(acWlasciwosciProjektu->Action());
    layout->addWidget(bar);
    // Keeps the toolbar at the top of the page while no tree stands below it.
    layout->setAlignment(bar, Qt::AlignTop);
    // Called once the FTP buttons exist, because it returns at once without them. With no project
    // open it hides both.
    OdswiezOpcjeProjektu();

    // Replaces whatever factory was set before, so SetProjectTreeFactory has to be called after
    // this method to have an effect.
    FProjectTreeFactory = MakePlacesProjectTree;
    CreateProjectPropertiesOpener();
}

// The pointer belongs to FProjekt and is dead after ReleaseProject, so it should be asked for
// again, not kept. Null means that no project is open.
TLumConfig* TfGlowny::Projekt() const { return FProjekt ? &FProjekt->Config() : nullptr; }

// The factory is used by the next OtworzProjekt; a tree already on the page stays as it is. An
// empty factory opens projects without a tree, which the other methods allow for.
void TfGlowny::SetProjectTreeFactory(std::function<std::unique_ptr<ProjectTree>(QWidget* Page)> Factory)
{
    FProjectTreeFactory = std::move(Factory);
}

void TfGlowny::SetProjectFtp(std::unique_ptr<ProjectFtp> Ftp) { FProjectFtp = std::move(Ftp); }

// Makes the window's own service on first use unless SetProjectFtp has supplied one. Setting a
// null service therefore brings the default back at the next call.
ProjectFtp& TfGlowny::ProjectFtpService()
{
    if (!FProjectFtp)
        FProjectFtp = MakeWindowProjectFtp(*this);
    return *FProjectFtp;
}

// Check1 is cleared when a project opens and set by OpenProjectHome after the home file is found
// to exist, so this stays false while a server is still being asked.
bool TfGlowny::ProjectCompilesHome() const { return FProjekt && FProjektWariant && FProjekt->Config().Check1(); }

void TfGlowny::OtworzProjekt(const QString& lFileName, QString NewName)
{
    if (!QFileInfo(lFileName).isFile())
        return;
    if (NewName.isEmpty())
        NewName = lFileName;
    if (FProjekt) {
        // Both names are compared because a project fetched again may sit in another temporary
        // copy: the paths then differ, but the address held in Value2 is the same.
        const bool same = FProjekt->FileName() == lFileName || FProjekt->Config().Value2() == NewName;
        ShowMessageError(same ? QStringLiteral("Pracujesz aktualnie nad tym projektem!")
                              : QStringLiteral("W tej chwili otwarty jest inny projekt. Nie można pracować na kilku "
                                               "projektach jednocześnie!"));
        return;
    }
    if (DocumentPageCount() > 0) {
        const int answer = MyMessageBox(
            QStringLiteral("Czy zamknąć wszystkie otwarte dokumenty przed otwarciem projektu?"), QStringLiteral("Uwaga!"),
            MB_YESNOCANCEL, QStringLiteral("Otwieranie projektu"), true, false);
        // "No" goes on with the documents left open beside the project's own. An answer other than
        // yes or no gives up the opening before anything has changed.
        if (answer != mrYes && answer != mrNo)
            return;
        if (answer == mrYes)
            acZamknijWszystkieExecute();
    }
    // A file that is no project (damaged, locked, not a database) is refused before it is
    // recorded anywhere, and is left as it was.
    QString error;
    std::unique_ptr<TProjectFile> project = TProjectFile::Open(lFileName, error);
    if (!project) {
        ShowMessageError(error);
        return;
    }
    // Both lists get NewName, so a project from a server is remembered by its address and not by
    // the path of its temporary copy.
    MRU1Add(NewName);
    MRU2Add(NewName);

    FProjekt = std::move(project);
    TLumConfig& store = FProjekt->Config();
    // Must be stored before the steps below: OpenProjectHome derives the home file from it, and
    // closing reads it to decide whether the file has to be sent to a server.
    store.setValue2(NewName);
    FProjektWariant = std::make_unique<TWariantyConfigFile>();
    if (FProjectTreeFactory)
        FProjektTree = FProjectTreeFactory(pgProjekt);
    // A project fetched from a server lives in a private copy: its folder is no place.
    if (FProjektTree && !isRemote(NewName))
        FProjektTree->AddPlace(FProjekt->Value(ProjectKey::Name), QFileInfo(lFileName).absolutePath(), true);
    OdswiezOpcjeProjektu();
    PCKatalogi->setTabVisible(PCKatalogi->indexOf(pgProjekt), true);
    PCKatalogi->setCurrentWidget(pgProjekt);

    LockAll = true;
    BeginWaitCursor();
    MLockWindowUpdate(true);
    genMax = !FDocumentHost || FDocumentHost->OpensMaximized();
    // Undoes the locks at the end of the method, after a failed load as well. LockAll is cleared
    // before the waiting events are processed, and the tab sets are put right before the window
    // may repaint.
    struct Finally {
        TfGlowny& w;
        ~Finally()
        {
            w.ShowStatusMessage(QString());
            EndWaitCursor();
            w.LockAll = false;
            QApplication::processEvents();
            w.UpdateTabSetsVisibility();
            w.MLockWindowUpdate(false);
            w.ActivateLastWindow();
            if (w.fCzekac)
                w.OknoCzekaj(false);
        }
    } finally{*this};
    // An error in one step skips the ones after it, but the project stays open with what was
    // loaded so far.
    try {
        OpenProjectHome();
        if (FProjektTree)
            FProjektTree->LoadData(&store);
        OpenFilesFromTXLast(store);
    } catch (...) {
        ShowCurrentException();
    }
}

// Works out the home file, then opens it only if it exists and the project asks for it to be
// compiled. The test answers through a callback, because a server may take its time.
void TfGlowny::OpenProjectHome()
{
    TLumConfig& store = FProjekt->Config();
    store.setValue1(FProjekt->HomeFile(store.Value2()));
    // Cleared before the question is asked, so a missing file, or an answer that never comes,
    // leaves ProjectCompilesHome false.
    store.setCheck1(false);
    const QString home = store.Value1();
    if (home.isEmpty())
        return;
    const QPointer<TfGlowny> self(this);
    // Kept as a bare address to tell whether the same project is still open. The callback uses it
    // only after that comparison with FProjekt.
    const TProjectFile* project = FProjekt.get();
    auto found = [self, project, home](bool exists) {
        // The project may have been closed (or another opened) while the server answered.
        if (!self || !exists || self->FProjekt.get() != project)
            return;
        const bool compile = project->BoolValue(ProjectKey::CompileHome);
        project->Config().setCheck1(compile);
        if (compile)
            self->lastOkno = self->OtworzPlik(home, -1, 0);
    };
    // A local file is answered for within this call, so the home document opens before the tree
    // and the saved documents are loaded. A server's answer may come after them.
    if (isRemote(home))
        ProjectFtpService().Exists(home, found);
    else
        found(QFileInfo(home).isFile());
}

// Writes the list of open documents alone; the tree's places are saved when the project closes. A
// failure is reported and the project stays open.
void TfGlowny::acZapiszProjektExecute()
{
    if (!FProjekt)
        return;
    try {
        SaveFilesToTXLast(FProjekt->Config());
    } catch (const Exception& e) {
        ShowMessageError(QStringLiteral("Nie udało się zapisać listy otwartych dokumentów projektu.\r\nPlik: ") +
                         FProjekt->FileName() + QStringLiteral("\r\n") + e.Message());
    }
}

// Done hears true once no project is left open and false when it stays. For a project on disk it
// is called before this method returns; for one from a server it may come later, and not at all if
// the window is gone by then.
void TfGlowny::acZamknijProjektExecute(QObject* Sender, std::function<void(bool)> Done)
{
    auto answer = [Done](bool closed) {
        if (Done)
            Done(closed);
    };
    // Having nothing to close counts as success, so a caller waiting to go on is not held up.
    if (!FProjekt) {
        answer(true);
        return;
    }
    // Its file is on the way to the server: the answer to that closes it.
    if (FProjectClosing) {
        answer(false);
        return;
    }
    // A file deleted while open takes nothing more: writes would go into the deleted file
    // and look as if they were kept.
    if (!QFileInfo::exists(FProjekt->FileName())) {
        ShowMessageError(QStringLiteral("Plik projektu nie istnieje: ") + FProjekt->Config().Value2() +
                         QStringLiteral("\r\nLista dokumentów i miejsc projektu nie została zapisana."));
        // Nothing is saved or uploaded here, and the answer is still true, because the project
        // really is no longer open.
        AbandonProject(Sender != nullptr);
        answer(true);
        return;
    }
    TLumConfig& store = FProjekt->Config();
    try {
        // The documents and the tree's places are both written before the upload below, so that
        // the copy sent to the server holds them.
        SaveFilesToTXLast(store);
        if (FProjektTree)
            FProjektTree->SaveData(&store);
    } catch (const Exception& e) {
        // The project stays open: closing it now would lose what could not be written.
        ShowMessageError(QStringLiteral("Nie udało się zapisać projektu. Projekt pozostaje otwarty.\r\nPlik: ") +
                         FProjekt->FileName() + QStringLiteral("\r\n") + e.Message());
        answer(false);
        return;
    }
    // The sender is reduced to a yes or no because the object itself may be gone by the time the
    // server answers.
    const bool withSender = Sender != nullptr;
    // Copied out of the store, which AbandonProject destroys together with the project.
    const QString openedAs = store.Value2();
    if (!isRemote(openedAs)) {
        AbandonProject(withSender);
        answer(true);
        return;
    }
    // The private copy is the only copy of the changes: it goes only once the server has it.
    FProjectClosing = true;
    const QPointer<TfGlowny> self(this);
    const QString copy = FProjekt->FileName();
    // FProjectClosing is set before this call, since the callback clears it and may run at once;
    // set afterwards, it would stay on and block every later closing. The callback holds its own
    // copies of what it needs.
    ProjectFtpService().Upload(openedAs, copy, [self, copy, withSender, answer](bool ok) {
        if (!self)
            return;
        // Cleared on failure as well, so the user can try to close the project again.
        self->FProjectClosing = false;
        if (!ok) {
            self->ShowMessageError(
                QStringLiteral("Nie udało się wysłać pliku projektu na serwer FTP. Projekt pozostaje otwarty."));
            answer(false);
            return;
        }
        // The project is let go before its copy is deleted: on Windows a file that is still open
        // usually cannot be removed.
        self->AbandonProject(withSender);
        QFile::remove(copy);
        answer(true);
    });
}

// Drops the project without saving anything, so callers must have saved it already or decided to
// lose the changes. AskDocuments adds the question about closing the documents.
void TfGlowny::AbandonProject(bool AskDocuments)
{
    PCKatalogi->setTabVisible(PCKatalogi->indexOf(pgProjekt), false);
    PCKatalogi->setCurrentIndex(0);
    // Comes before the refresh of the buttons, which looks at FProjekt and hides the FTP ones once
    // it is null.
    ReleaseProject();
    OdswiezOpcjeProjektu();
    // The project is already gone when this is asked, so "No" and "Cancel" mean the same: the
    // documents stay open.
    if (AskDocuments && DocumentPageCount() > 0 &&
        MyMessageBox(QStringLiteral("Czy zamknąć wszystkie dokumenty?"), QStringLiteral("Uwaga!"), MB_YESNOCANCEL,
                     QStringLiteral("Zamykanie projektu"), true, false) == mrYes)
        acZamknijWszystkieExecute();
    // The documents that stay are no longer the project's: their variants are their own.
    if (auto* okno = qobject_cast<TfOkno*>(lastOkno.data())) {
        // The variants box is enabled only if this document has variants of its own, and
        // UstawWariant then applies the document's own choice.
        Warianty->setEnabled(!okno->fWarianty->Warianty().isEmpty());
        okno->fWarianty->UstawWariant();
    }
}

// The tree goes first because it was loaded from the project's store and must not outlive it.
// Clearing the flag lets the next project be closed.
void TfGlowny::ReleaseProject()
{
    FProjektTree.reset();
    FProjektWariant.reset();
    FProjekt.reset();
    FProjectClosing = false;
}

// Returns true when the program may go on closing now, and false when the user refused or a server
// has yet to answer. A project must be open, as FProjekt is used unchecked.
bool TfGlowny::CloseProjectForExit()
{
    // The next start opens the project again, which reopens its own documents.
    if (TLumConfig* config = Config(); config && config->LumDB()) {
        try {
            // The saved set is replaced by a single entry, the project's name, read while the
            // project is still open. A failed write is reported but does not stop the exit.
            SavedSet::Write(*config->LumDB(), {{FProjekt->Config().Value2(), 0}});
        } catch (const Exception& e) {
            ShowMessageError(QStringLiteral("Nie udało się zapisać listy otwartych dokumentów.\r\nPlik: ") +
                             config->FileName() + QStringLiteral("\r\n") + e.Message());
        }
    }
    // Shared with the callback, which may run after this method has returned. A project on disk
    // answers inside the call, so answered and closed are read below. With a server inCall is
    // already false by then, and the callback finishes the exit itself.
    struct State {
        bool inCall = true;
        bool answered = false;
        bool closed = false;
    };
    auto state = std::make_shared<State>();
    const QPointer<TfGlowny> self(this);
    // Remembered now and put back before close(), as the exit mode may have changed while the
    // server was answering.
    const int mode = ExitMode();
    acZamknijProjektExecute(nullptr, [self, state, mode](bool closed) {
        state->answered = true;
        state->closed = closed;
        // Within the call the answer is only noted; the code after the call acts on it. Acting
        // here too would ask the user twice.
        if (state->inCall || !self)
            return;
        // The server answered after the close was put off: it is asked for again.
        if (!closed && !self->AskCloseAnyway())
            return;
        // After a failed upload the project is dropped unsent, by the user's choice. It has to be
        // gone before close() starts the exit again.
        if (!closed)
            self->AbandonProject(false);
        self->FExitProjectRecorded = true;
        self->SetExitMode(mode);
        self->close();
    });
    // From here on a late answer has to act for itself. Leaving this set would make the callback
    // return early, and the program would stay open.
    state->inCall = false;
    if (!state->answered)
        return false;
    if (state->closed)
        return true;
    // Reached when the closing was refused at once, for example because saving failed or an upload
    // was already under way.
    if (!AskCloseAnyway())
        return false;
    AbandonProject(false);
    return true;
}

bool TfGlowny::AskCloseAnyway()
{
    return MyMessageBox(QStringLiteral("Projekt nie został zamknięty. Zamknąć mimo to?"), QStringLiteral("Uwaga!"),
                        MB_YESNO, QStringLiteral("Zamykanie programu"), true, false) == mrYes;
}

void TfGlowny::OdswiezOpcjeProjektu()
{
    if (!mnPFTP)
        return;
    bool visible = false;
    // The service is asked for only with a project open, so none is made before that. Both fields
    // must hold more than spaces: user "web" with host "  " trims to an empty host and keeps the
    // buttons hidden.
    if (FProjekt && ProjectFtpService().Enabled())
        visible = !FProjekt->Value(ProjectKey::FtpUsername).trimmed().isEmpty() &&
                  !FProjekt->Value(ProjectKey::FtpHost).trimmed().isEmpty();
    mnPFTP->setVisible(visible);
    mnPSynchronizacja->setVisible(visible);
}

void TfGlowny::acNowyProjektExecute()
{
    if (!WorkspaceServices().OpenWindow(kNewProjectWindow))
        return;
    raise();
    activateWindow();
}

void TfGlowny::acWlasciwosciProjektuExecute()
{
    if (!FProjekt)
        return;
    // The project's FTP data may have been edited in that window, so the buttons that depend on it
    // are worked out again.
    if (WorkspaceServices().OpenWindow(kPropertiesWindow))
        OdswiezOpcjeProjektu();
}

// Only ever disables a command, so it has to run after the table of command states has set them;
// run earlier, its result would be overwritten.
void TfGlowny::NarrowProjectActions()
{
    // Their windows join the program later: until then the commands stay disabled.
    if (!acNowyProjekt)
        return;
    const std::pair<TAction*, const QString*> windows[] = {{acNowyProjekt, &kNewProjectWindow},
                                                           {acWlasciwosciProjektu, &kPropertiesWindow}};
    for (const auto& [action, name] : windows)
        if (action->Enabled() && !WorkspaceServices().CanOpenWindow(*name))
            action->SetEnabled(false);
}

void TfGlowny::projektyOptionsClick(QObject* Sender)
{
    auto* button = qobject_cast<QAction*>(Sender);
    const QList<QAction*> buttons = {mnPDodajMiejsce, mnPOdswiez, mnPUtworzFolder, mnPFTP, mnPSynchronizacja};
    // Looked up by identity, since the places toolbar uses the numbers 1 to 3 as well. Past this
    // point the tree and the project both exist, which the cases below rely on.
    if (!FProjektTree || !FProjekt || !button || !buttons.contains(button))
        return;
    // The FTP window gets the address without a password: it takes the account's password
    // from the secret store itself.
    auto address = [this] { return FProjekt->RemoteFolder(SecretText()); };
    Step([&] {
        switch (button->data().toInt()) {
        case 1:
            FProjektTree->AddPlaceDialog();
            break;
        case 2:
            FProjektTree->RefreshAll();
            break;
        case 3:
            FProjektTree->CreateFolder();
            break;
        case 4:
            // With no address to be had from the project's data, the click does nothing.
            if (const std::optional<QString> a = address())
                ProjectFtpService().Connect(*a);
            break;
        case 5:
            // A project fetched from a server lives in the private temporary folder, which
            // is nothing to send to the server.
            if (isRemote(FProjekt->Config().Value2())) {
                ShowMessageError(QStringLiteral("Synchronizacja folderów działa tylko dla projektów zapisanych na dysku."));
                break;
            }
            // The local side is the folder of the project file: /www/shop/site.db gives /www/shop.
            // The remote directory goes along as the project holds it.
            if (const std::optional<QString> a = address())
                ProjectFtpService().Synchronize(*a, QFileInfo(FProjekt->FileName()).absolutePath(),
                                                FProjekt->Value(ProjectKey::FtpDir));
            break;
        default:
            break;
        }
    });
}
