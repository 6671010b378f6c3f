// Opening and closing connection slots, the login prompt, the keep-alive and the command
// dispatcher of the FTP window.

#include "remote/mFTP.h"

#include "platform/AppServices.h"
#include "platform/ElidedLabel.h"
#include "remote/FtpFileList.h"
#include "remote/ProfileList.h"
#include "remote/ImageListFTP.h"
#include "remote/mHaslo.h"
#include "remote/ftp/FtpSession.h"
#include "storage/FtpUrl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

// Opens, runs and closes the connections of the FTP window, each kept in one numbered entry of the
// FTP array. A new connection travels as a shared Attempt from NowePolaczenie through Connect and
// Connected, perhaps round again by way of AskLogin, to Finish, which hands its caller a slot
// number or -1. A slot is taken while its FTP pointer is set, and its Generation tells the signals
// of the present session from those of an earlier one. FreeSlot undoes both TakeSlot and
// BuildPage. Toolbar and menu actions meet in RunCommand, and a timer pings the connected slots
// one after another.
struct TfFTP::Attempt {
    // When false, a failed login ends the attempt without a message or a prompt; an empty address
    // or port and a lack of free slots are reported either way.
    bool ShowKom = false;
    // The slot to prefer if it is free, so a reconnection can return to its old place; -1 means no
    // preference.
    int oldK = -1;
    // The slot of the current try. Connect chooses it afresh each time, so it may change after a
    // refused login.
    int K = -1;
    // Login and password are kept apart from the form, so an answer to the prompt changes this
    // attempt and leaves the fields as they were.
    QString login;
    QString password;
    std::function<void(int)> done;
};

// The result arrives through done, which may run before this method returns, as it does when a
// field is empty.
void TfFTP::NowePolaczenie(bool ShowKom, int oldK, std::function<void(int)> done)
{
    auto attempt = std::make_shared<Attempt>();
    attempt->ShowKom = ShowKom;
    attempt->oldK = oldK;
    attempt->done = std::move(done);
    if (lAdres->text().trimmed().isEmpty()) {
        App().ShowMessageError(QStringLiteral("Pole Adres nie może być puste!"));
        Finish(attempt, -1);
        return;
    }
    if (lPort->text().trimmed().isEmpty()) {
        App().ShowMessageError(QStringLiteral("Pole Port nie może być puste!"));
        Finish(attempt, -1);
        return;
    }
    // The form stays locked until Finish because later steps read it again: SettingsOptions takes
    // the host and port on every try, BuildPage may take the address and Connected takes the
    // folder.
    SetSettingsEnabled(false);
    attempt->login = lUzytkownik->text().trimmed();
    attempt->password = lHaslo->text().trimmed();
    Connect(attempt);
}

FtpOptions TfFTP::SettingsOptions(const QString& login, const QString& password) const
{
    FtpOptions options;
    options.host = lAdres->text().trimmed();
    // Anything that is not a port number (letters, 0, beyond 65535) means the usual port.
    bool number = false;
    const int port = lPort->text().trimmed().toInt(&number);
    // "2121" gives 2121; "70000" parses but fails the range check, and "ftp" does not parse, so
    // both give 21.
    options.port = number && port >= 1 && port <= 65535 ? port : 21;
    options.user = login;
    options.password = password;
    options.passive = lPassive->isChecked();
    const auto tls = FtpTlsMode(lTls->currentData().toInt());
    // IfOffered sets both flags, Off sets neither, and any other mode sets tls alone.
    options.tls = tls != FtpTlsMode::Off;
    options.tlsOptional = tls == FtpTlsMode::IfOffered;
    return options;
}

void TfFTP::Connect(std::shared_ptr<Attempt> attempt)
{
    int K = -1;
    if (attempt->oldK >= 0 && attempt->oldK < SlotCount && !FTP[attempt->oldK].FTP)
        K = attempt->oldK;
    // Without a usable oldK the lowest free slot wins: with 0 and 1 taken, K becomes 2. The K < 0
    // test ends the search at the first hit.
    for (int i = 0; K < 0 && i < SlotCount; ++i)
        if (!FTP[i].FTP)
            K = i;
    if (K < 0) {
        App().ShowMessageError(QStringLiteral("Przekroczono limit otwartych połączeń FTP."));
        Finish(attempt, -1);
        return;
    }
    attempt->K = K;
    const FtpOptions options = SettingsOptions(attempt->login, attempt->password);
    // The slot counts as taken from here on, before the login is answered, so another attempt
    // cannot choose it meanwhile.
    TakeSlot(K, SessionFactory ? SessionFactory(options, this) : new FtpSession(options, this));
    FTPPanel& slot = FTP[K];
    // The login is no command of the retry rule: a refused one asks the user instead.
    const quint64 id = slot.FTP->Start(FtpCommand::Login());
    slot.Pending.insert(id, {FtpCommand::Login(), -1, [this, attempt](const FtpResult& r) { Connected(attempt, r); }});
}

void TfFTP::Connected(std::shared_ptr<Attempt> attempt, const FtpResult& result)
{
    const int K = attempt->K;
    if (!result.ok()) {
        // Freed before the user is asked anything, so a waiting prompt holds no slot. There is no
        // page yet, hence no SlotClosed for a connection that never had its SlotOpened.
        FreeSlot(K);
        if (!attempt->ShowKom) {
            Finish(attempt, -1);
        } else if (result.error.kind == FtpErrorKind::LoginDenied) {
            AskLogin(attempt, result.error.text);
        } else {
            App().ShowMessageError(result.error.text);
            Finish(attempt, -1);
        }
        return;
    }
    FTP[K].RootDir = result.folder;
    BuildPage(K);
    // Which protection the connection has stays in view on its tab.
    PC->setTabToolTip(PC->indexOf(FTP[K].Page), FTP[K].FTP->IsSecure() ? QStringLiteral("Połączenie szyfrowane TLS")
                                                                         : QStringLiteral("Połączenie nieszyfrowane"));
    IkonyChangeClick(nullptr);
    PC->setCurrentWidget(FTP[K].Page);
    Q_EMIT SlotOpened(K);
    const QString folder = lKatalog->text().trimmed();
    // A folder that cannot be entered gives the caller -1, though nothing here frees the slot: its
    // page stays. With no folder named, the outcome of the listing does not matter and K is
    // returned.
    if (!folder.isEmpty())
        ZmianaKatalogu(K, folder, attempt->ShowKom, [this, attempt, K](bool changed) { Finish(attempt, changed ? K : -1); });
    else
        OdswiezKatalog(K, true, [this, attempt, K](bool) { Finish(attempt, K); });
}

void TfFTP::AskLogin(std::shared_ptr<Attempt> attempt, const QString& reply)
{
    // Asked without a nested event loop: the answer continues the connection.
    auto* prompt = new TfHaslo(window());
    FPrompt = prompt;
    prompt->SetComment(reply);
    // The refused values are filled in again, so the user corrects only what was wrong. Another
    // refusal opens a new prompt, with no limit on tries.
    prompt->eNazwa->setText(attempt->login);
    prompt->eHaslo->setText(attempt->password);
    connect(prompt, &QDialog::finished, this, [this, attempt, prompt] {
        const bool again = prompt->Tag() == 1;
        if (again) {
            attempt->login = prompt->eNazwa->text().trimmed();
            attempt->password = prompt->eHaslo->text().trimmed();
        }
        // Deleted later because this runs inside the prompt's own finished signal; the fields have
        // been read by now.
        prompt->deleteLater();
        if (again)
            Connect(attempt);
        else
            Finish(attempt, -1);
    });
    prompt->setWindowModality(Qt::ApplicationModal);
    prompt->open();
}

void TfFTP::Finish(std::shared_ptr<Attempt> attempt, int result)
{
    // Unlocked before done is called, so that the caller may use the form or begin another attempt
    // from there.
    SetSettingsEnabled(true);
    // The password of this attempt lives no longer than the attempt itself.
    attempt->password.clear();
    if (attempt->done)
        attempt->done(result);
}

void TfFTP::TakeSlot(int K, FtpSession* session)
{
    FTPPanel& slot = FTP[K];
    slot.FTP = session;
    // The handlers below carry this number. If it is 7 here, FreeSlot makes it 8 and the next
    // session gets 9, so a late signal marked 7 matches nothing.
    const quint64 generation = ++slot.Generation;
    connect(session, &FtpSession::Finished, this,
            [this, K, generation](quint64 id, const FtpResult& result) { Answered(K, generation, id, result); });
    connect(session, &FtpSession::StatusChanged, this, [this, K, generation](const QString& text) {
        if (FTP[K].Generation == generation)
            ShowStatus(K, text);
    });
    connect(session, &FtpSession::Progress, this, [this, K, generation](quint64, qint64 done, qint64 total) {
        if (FTP[K].Generation == generation)
            ShowProgress(done, total);
    });
}

void TfFTP::FreeSlot(int K)
{
    FTPPanel& slot = FTP[K];
    // Raised first, so anything the old session still reports while it is being taken down already
    // counts as outdated.
    ++slot.Generation;
    // Moved out of the slot and finished only at the end: a chain's callback may come back into
    // this window, and must then find the slot empty instead of half dismantled.
    const QList<FtpChainPtr> chains = std::exchange(slot.Chains, {});
    slot.Pending.clear();
    slot.Locks = 0;
    slot.Busy = false;
    slot.RootDir.clear();
    if (slot.FTP) {
        // Going, the session ends what runs and says QUIT on a usable connection; it
        // reports nothing more to this window.
        slot.FTP->disconnect(this);
        slot.FTP->Cancel();
        slot.FTP->deleteLater();
        slot.FTP = nullptr;
    }
    const bool hadPage = slot.Page;
    if (slot.Page) {
        // Later, not now: the key or click that closes the slot may come from a control
        // on this page.
        PC->removeTab(PC->indexOf(slot.Page));
        slot.Page->hide();
        slot.Page->deleteLater();
    }
    // The list, panel and toolbar are children of the page and go with it, so their pointers are
    // only cleared.
    slot.Page = nullptr;
    slot.Lista = nullptr;
    slot.Panel = nullptr;
    slot.Tools = nullptr;
    // Clearing Pending has dropped the ping's answer, which would have carried the pass on.
    // Without this release FPingRunning would stay set and TimerPingTimer would start no further
    // pass.
    if (FPingRunning && FPingSlot == K) {
        FPingRunning = false;
        FPingSlot = -1;
    }
    for (const FtpChainPtr& chain : chains)
        chain->Finish(false);
    if (hadPage)
        Q_EMIT SlotClosed(K);
}

// Called once the login has succeeded. The page owns the controls made here, and the slot only
// points to them.
void TfFTP::BuildPage(int K)
{
    FTPPanel& slot = FTP[K];
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page%1").arg(K));
    page->setProperty("tag", K);
    // A connection made from unsaved settings is named by its server, never by its login.
    const QString caption = fName.isEmpty() ? lAdres->text().trimmed() : fName;
    PC->addTab(page, caption);
    slot.Page = page;

    auto* tools = new QToolBar(page);
    tools->setObjectName(QStringLiteral("ToolBar%1").arg(K));
    tools->setIconSize(QSize(16, 16));
    tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tools->setFloatable(false);
    tools->setMovable(false);
    struct Button {
        const char* caption;
        int image;
        int command;
        const char* hint;
    };
    static const Button buttons[] = {
        {"Usuń", 4, cmUsun, "Usuń wybrane elementy"},
        {"Utwórz katalog", 7, cmUtworzKatalog, "Utwórz nowy folder"},
        {nullptr, 0, -1, nullptr},
        {"Wyślij", 3, cmWyslij, "Wyślij pliki na serwer"},
        {"Pobierz", 2, cmPobierz, "Pobierz pliki z serwera"},
        {nullptr, 0, -1, nullptr},
        {"Do góry", 5, cmDoGory, "Przejdź do katalogu nadrzędnego"},
        {"Odśwież", 8, cmOdswiez, "Odśwież zawartość folderu"},
        {nullptr, 0, -1, nullptr},
        {"Rozłącz", 1, cmRozlacz, "Rozłącz połączenie z serwerem"},
    };
    for (const Button& b : buttons) {
        // An entry without a caption stands for a separator.
        if (!b.caption) {
            tools->addSeparator();
            continue;
        }
        QAction* a = tools->addAction(ImageListFTP(b.image), QString::fromUtf8(b.caption));
        a->setToolTip(QString::fromUtf8(b.hint));
        // FTPRun reads these two properties, so a button acts on its own slot whichever tab is
        // current; UpdateCommandStates finds the button by the second.
        a->setProperty("ftpSlot", K);
        a->setProperty("ftpCommand", b.command);
        a->setEnabled(CommandAvailable(b.command));
        connect(a, &QAction::triggered, this, [this, a] { FTPRun(a); });
    }
    slot.Tools = tools;

    slot.Lista = new TFtpFileList(K, page);
    TFtpFileList* list = slot.Lista;
    connect(list, &TFtpFileList::MenuRequested, this, [this, list](const QPoint& at) {
        popupListaPopup(list);
        popupLista->popup(at);
    });
    connect(list->Model(), &FtpListModel::NameEdited, this,
            [this, list](int row, const QString& name) { ListaEdited(list, row, name); });
    // Both views hand over the list they belong to, so a double click works alike in either.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(list->IconView()), static_cast<QAbstractItemView*>(list->ReportView())}) {
        view->installEventFilter(this);
        connect(view, &QAbstractItemView::doubleClicked, this, [this, list] { ListaDblClick(list); });
    }

    // The folder and the server's last answer can be longer than the page is wide.
    slot.Panel = new ElidedLabel(QString(), page);
    slot.Panel->setObjectName(QStringLiteral("Panel%1").arg(K));
    slot.Panel->setProperty("tag", K);
    slot.Panel->setFixedHeight(25);
    slot.Panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // SlotDropped later adds its reconnect button to this layout, below the panel.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(list, 1);
    layout->addWidget(slot.Panel);
}

void TfFTP::RozlaczPolaczenie(int K)
{
    if (K < 0 || K >= SlotCount)
        return;
    FTPPanel& slot = FTP[K];
    // Either a session or a panel is enough to go on, so a slot left with just one of them is
    // still cleared.
    if (!slot.FTP && !slot.Panel)
        return;
    // Chosen before the tab goes; otherwise the tab widget would itself move to a neighbouring tab
    // when the current one is removed.
    PC->setCurrentWidget(pgPolaczenie);
    FreeSlot(K);
}

void TfFTP::PolaczPonownie(int K, std::function<void(int)> done)
{
    // A refusal is answered from the event loop, after the call has returned, and not at all if
    // the window is gone by then.
    auto refuse = [this, done] {
        QTimer::singleShot(0, this, [done] {
            if (done)
                done(-1);
        });
    };
    // A connection being made from the form right now keeps the form.
    if (K < 0 || K >= SlotCount || !FTP[K].FTP || !btnPolacz->isEnabled()) {
        refuse();
        return;
    }
    // Copied out now, because RozlaczPolaczenie drops the session and the page they come from.
    const FtpOptions site = FTP[K].FTP->Options();
    const QString folder = FTP[K].FTP->Folder();
    const QString caption = FTP[K].Page ? PC->tabText(PC->indexOf(FTP[K].Page)) : QString();
    RozlaczPolaczenie(K);
    FProfiles->DropPendingPassword();
    lAdres->setText(site.host);
    lPort->setText(QString::number(site.port));
    lUzytkownik->setText(site.user);
    lHaslo->setText(site.password);
    // Connected reads this field after the login, which brings the new connection back to the
    // folder the old one was in.
    lKatalog->setText(folder);
    lPassive->setChecked(site.passive);
    // BuildPage names the tab after fName, so the new tab keeps the old caption.
    fName = caption;
    // The slot was freed just above, so passing K as oldK lets the connection take the same number
    // again.
    NowePolaczenie(true, K, std::move(done));
}

// Unlike FreeSlot, this keeps the session object and the page: PolaczPonownie still needs the
// session's options and folder.
void TfFTP::SlotDropped(int K)
{
    FTPPanel& slot = FTP[K];
    if (!slot.Page || !slot.FTP)
        return;
    if (FPingRunning && FPingSlot == K) {
        FPingRunning = false;
        FPingSlot = -1;
    }
    ShowStatus(K, QStringLiteral("Połączenie z serwerem zostało przerwane."));
    if (slot.Lista)
        slot.Lista->setEnabled(false);
    // Looked up by name, so a second drop of the same page shows the existing button instead of
    // adding another.
    auto* again = slot.Page->findChild<QPushButton*>(QStringLiteral("btnPolaczPonownie"));
    if (!again) {
        again = new QPushButton(QStringLiteral("Połącz ponownie"), slot.Page);
        again->setObjectName(QStringLiteral("btnPolaczPonownie"));
        slot.Page->layout()->addWidget(again);
        connect(again, &QPushButton::clicked, this, [this, K] { PolaczPonownie(K); });
    }
    again->show();
}

void TfFTP::TimerPingTimer()
{
    // Ticks count even during a pass. A pass still running at a multiple of PingEvery makes that
    // turn lapse, and the next multiple decides again.
    ++TimerPingTag;
    // A pass still waiting for a server goes on; the next starts a minute later.
    if (TimerPingTag % PingEvery != 0 || FPingRunning)
        return;
    // Set before the call, since PingFrom clears it at once when no slot is connected; in the
    // other order it would stay set with no pass under way.
    FPingRunning = true;
    PingFrom(0);
}

// Pings one slot and continues from its answer. With only 0 and 2 connected, it pings 0, goes on
// from 1, skips to 2, then finds none left and ends the pass.
void TfFTP::PingFrom(int K)
{
    while (K < SlotCount && !(FTP[K].FTP && FTP[K].Page && FTP[K].FTP->IsConnected()))
        ++K;
    if (K >= SlotCount) {
        FPingRunning = false;
        FPingSlot = -1;
        return;
    }
    // Lets FreeSlot and SlotDropped see that the pass is waiting on this very slot.
    FPingSlot = K;
    RetryNoop(K, [this, K](const FtpResult& r) {
        // A slot at work ("busy") is alive; any other failure means the connection is gone:
        // the slot keeps its page to be connected again, and the rest wait for the next pass.
        if (!r.ok() && r.error.kind != FtpErrorKind::Busy) {
            FPingRunning = false;
            FPingSlot = -1;
            SlotDropped(K);
            return;
        }
        PingFrom(K + 1);
    });
}

int TfFTP::SlotOfPage(const QWidget* page) const
{
    // The page is tested for null because free slots hold a null Page too, and the first of them
    // would otherwise match.
    for (int K = 0; K < SlotCount; ++K)
        if (page && FTP[K].Page == page)
            return K;
    return -1;
}

int TfFTP::ActiveSlot() const { return SlotOfPage(PC->currentWidget()); }

void TfFTP::FTPRun(QObject* Sender)
{
    auto* action = qobject_cast<QAction*>(Sender);
    if (!action)
        return;
    int K = -1;
    int command = -1;
    // Toolbar buttons carry their slot with them; entries of mnCommands act on the tab in view.
    // Any other action leaves both numbers at -1, which RunCommand ignores.
    if (action->property("ftpSlot").isValid()) {
        K = action->property("ftpSlot").toInt();
        command = action->property("ftpCommand").toInt();
    } else if (std::find(mnCommands.begin(), mnCommands.end(), action) != mnCommands.end()) {
        K = ActiveSlot();
        command = action->data().toInt();
    }
    RunCommand(K, command);
}

void TfFTP::RunCommand(int K, int command)
{
    if (K < 0 || K >= SlotCount || command < 0 || command >= CommandCount || !FTP[K].FTP)
        return;
    switch (command) {
    case cmRozlacz:
        RozlaczPolaczenie(K);
        break;
    case cmOdswiez:
        OdswiezKatalog(K, true);
        break;
    case cmDoGory:
        ZmianaKatalogu(K, QStringLiteral(".."), true);
        break;
    case cmOtworzPlik:
        if (FTP[K].Lista)
            ListaDblClick(nullptr);
        break;
    // The remaining commands run what SetCommand stored for them, and do nothing while that is
    // empty.
    default:
        if (FCommands[size_t(command)])
            FCommands[size_t(command)](K);
        break;
    }
}

// An empty function withdraws a command: its menu entry and buttons are disabled by the update
// that follows.
void TfFTP::SetCommand(int number, std::function<void(int K)> work)
{
    if (number < cmPobierz || number >= CommandCount)
        return;
    FCommands[size_t(number)] = std::move(work);
    UpdateCommandStates();
}

bool TfFTP::CommandAvailable(int number) const
{
    // These are always on, as RunCommand carries them out itself. The test relies on their numbers
    // being consecutive.
    if (number >= cmRozlacz && number <= cmDoGory)
        return true;
    return number >= 0 && number < CommandCount && bool(FCommands[size_t(number)]);
}

void TfFTP::UpdateCommandStates()
{
    for (int c = 0; c < CommandCount; ++c)
        if (mnCommands[size_t(c)])
            mnCommands[size_t(c)]->setEnabled(CommandAvailable(c));
    // Toolbars exist only for slots with a page. Separators are actions too, but have no
    // ftpCommand property and are passed over.
    for (const FTPPanel& slot : FTP)
        if (slot.Tools)
            for (QAction* a : slot.Tools->actions())
                if (a->property("ftpCommand").isValid())
                    a->setEnabled(CommandAvailable(a->property("ftpCommand").toInt()));
}
