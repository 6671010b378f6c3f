// The FTP window's form: the page "Połączenie", the progress row and status bar below the
// pages, the file lists' menu, the keep-alive timer, view styles, status and progress.

#include "remote/mFTP.h"

#include "workspace/WorkspaceHost.h"

#include "platform/AppServices.h"
#include "remote/FtpFileList.h"
#include "remote/ProfileList.h"
#include "remote/mHaslo.h"
#include "remote/ftp/FtpSession.h"
#include "platform/SettingsStore.h"
#include "storage/FtpUrl.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds the FTP form and handles what the user does in it: connection page, list menu, keys, view
// style, cancelling and progress. A list command comes either from the menu through FTPRun or from
// a key through eventFilter and ListKey to RunCommand, and both rely on the actions in mnCommands.
// Cancelling is a shared flag: HoldCancel clears it and shows the button, btnAnulujClick raises
// it, and the running work has to look at it. The view style lives in FViewStyle and in the
// settings, and the menu ticks follow it.
const QString kSection = QStringLiteral("FTP");
const QString kIcons = QStringLiteral("Icons");

}  // namespace

// The order matters: the controls come before the code that connects to them, and TickViewStyle
// comes last because it needs the actions made by CreateListMenu and the style read from the
// settings.
TfFTP::TfFTP(WorkspaceHost& Host, QWidget* owner) : QWidget(owner), FHost(Host)
{
    setObjectName(QStringLiteral("fFTP"));
    setAcceptDrops(true);

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    CreateSettingsPage();

    pasek = new QProgressBar(this);
    pasek->setObjectName(QStringLiteral("pasek"));
    // A scale for the idle bar; ShowProgress replaces the maximum with the size of the transfer.
    pasek->setRange(0, 100);
    pasek->setValue(0);
    pasek->setTextVisible(false);
    pasek->setMaximumHeight(16);
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    btnAnuluj->hide();
    connect(btnAnuluj, &QPushButton::clicked, this, &TfFTP::btnAnulujClick);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    auto* progress = new QHBoxLayout;
    progress->setContentsMargins(2, 2, 2, 0);
    // "Anuluj" takes its width and 4 pixels from the bar while it shows.
    progress->setSpacing(4);
    progress->addWidget(pasek, 1);
    progress->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PC, 1);
    layout->addLayout(progress);
    layout->addWidget(StatusBar);

    CreateListMenu();
    CreateProfiles();
    CreateDocuments();
    InitTransfers();

    TimerPing = new QTimer(this);
    TimerPing->setObjectName(QStringLiteral("TimerPing"));
    TimerPing->setInterval(1000);
    connect(TimerPing, &QTimer::timeout, this, &TfFTP::TimerPingTimer);
    TimerPing->start();

    App().RegisterCreateWindow(this);
    PC->setCurrentIndex(0);
    // Without a settings store FViewStyle keeps its initial value.
    if (SettingsStore* config = App().Config())
        FViewStyle = config->GetValueInt(kSection, kIcons, 0);
    TickViewStyle();
}

TfFTP::~TfFTP()
{
    // The prompt belongs to the main window; without this window it has nobody to answer.
    delete FPrompt.data();
    // A slot may hold a page without a session or a session without a page, so either one is
    // enough to have it freed.
    for (int K = 0; K < SlotCount; ++K)
        if (FTP[K].FTP || FTP[K].Page)
            FreeSlot(K);
}

void TfFTP::CreateSettingsPage()
{
    pgPolaczenie = new QWidget;
    pgPolaczenie->setObjectName(QStringLiteral("pgPolaczenie"));
    PC->addTab(pgPolaczenie, QStringLiteral("Połączenie"));

    gbProfile = new QGroupBox(QStringLiteral("&Lista profili "), pgPolaczenie);
    gbProfile->setObjectName(QStringLiteral("gbProfile"));
    sProfile = new QListWidget(gbProfile);
    sProfile->setObjectName(QStringLiteral("sProfile"));
    sProfile->setContextMenuPolicy(Qt::CustomContextMenu);
    popupListaProfili = new QMenu(this);
    popupListaProfili->setObjectName(QStringLiteral("popupListaProfili"));
    mnUsunProfil = popupListaProfili->addAction(QStringLiteral("Usuń profil"));
    mnUsunProfil->setObjectName(QStringLiteral("mnUsunProfil"));
    connect(sProfile, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupListaProfili->popup(sProfile->viewport()->mapToGlobal(at)); });
    auto* profiles = new QVBoxLayout(gbProfile);
    profiles->setContentsMargins(10, 6, 10, 10);
    profiles->addWidget(sProfile);

    gbUstawienia = new QGroupBox(QStringLiteral("Ustawienia "), pgPolaczenie);
    gbUstawienia->setObjectName(QStringLiteral("gbUstawienia"));
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(gbUstawienia);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    lAdres = edit("lAdres");
    lPort = edit("lPort");
    lPort->setText(QStringLiteral("21"));
    lPort->setAlignment(Qt::AlignCenter);
    lPort->setMaximumWidth(70);
    // Filters characters, not the range: an empty field and "99999" both pass.
    lPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), lPort));
    lUzytkownik = edit("lUzytkownik");
    lHaslo = edit("lHaslo");
    lHaslo->setEchoMode(QLineEdit::Password);
    lKatalog = edit("lKatalog");
    lPassive = new QCheckBox(QStringLiteral("Stosuj tryb pasywny"), gbUstawienia);
    // Most servers are reached through a router that lets no connection in: passive it is.
    lPassive->setChecked(true);
    lPassive->setObjectName(QStringLiteral("lPassive"));
    lTls = new QComboBox(gbUstawienia);
    lTls->setObjectName(QStringLiteral("lTls"));
    // The mode travels as the item's data, so the entries can be reordered or reworded without
    // changing what a choice means; the default below is looked up by data for the same reason.
    lTls->addItem(QStringLiteral("FTP przez TLS (wymagane)"), int(FtpTlsMode::Required));
    lTls->addItem(QStringLiteral("FTP przez TLS, jeśli serwer pozwala"), int(FtpTlsMode::IfOffered));
    lTls->addItem(QStringLiteral("Zwykłe FTP"), int(FtpTlsMode::Off));
    // A new site protects its password wherever the server can.
    lTls->setCurrentIndex(lTls->findData(int(FtpTlsMode::IfOffered)));
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, gbUstawienia);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnPolacz = button("btnPolacz", QStringLiteral("&Połącz"));
    btnNowy = button("btnNowy", QStringLiteral("&Nowy"));
    btnZapiszProfil = button("btnZapiszProfil", QStringLiteral("&Zapisz profil"));
    btnZapiszProfilJako = button("btnZapiszProfilJako", QStringLiteral("Zapisz profil &jako"));
    connect(btnPolacz, &QPushButton::clicked, this, &TfFTP::btnPolaczClick);
    connect(lAdres, &QLineEdit::returnPressed, this, &TfFTP::btnPolaczClick);

    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"&Adres serwera:", lAdres}, {"Por&t:", lPort}, {"Nazwa &użytkownika:", lUzytkownik},
        {"&Hasło:", lHaslo},         {"&Katalog:", lKatalog},
    };
    for (const auto& [caption, field] : rows) {
        // The captions are narrow literals with Polish letters, so they must be read as UTF-8. The
        // buddy makes the letter after "&" move the focus to the field.
        auto* label = new QLabel(QString::fromUtf8(caption), gbUstawienia);
        label->setBuddy(field);
        form->addRow(label, field);
    }
    auto* tlsLabel = new QLabel(QStringLiteral("Szy&frowanie:"), gbUstawienia);
    tlsLabel->setBuddy(lTls);
    form->addRow(tlsLabel, lTls);
    form->addRow(lPassive);
    auto* buttons = new QGridLayout;
    buttons->addWidget(btnPolacz, 0, 0);
    buttons->addWidget(btnNowy, 0, 1);
    buttons->addWidget(btnZapiszProfil, 1, 0);
    buttons->addWidget(btnZapiszProfilJako, 1, 1);
    auto* settings = new QVBoxLayout(gbUstawienia);
    settings->addLayout(form);
    settings->addLayout(buttons);

    // The profile list takes whatever height the settings leave.
    auto* page = new QVBoxLayout(pgPolaczenie);
    page->addWidget(gbProfile, 1);
    page->addWidget(gbUstawienia);
    SetSettingsEnabled(true);
}

// Fills mnCommands, which popupListaPopup and ListKey index by command number, so it has to run
// before either of them. A new command needs a row in the table below and a number that fits the
// array.
void TfFTP::CreateListMenu()
{
    popupLista = new QMenu(this);
    popupLista->setObjectName(QStringLiteral("popupLista"));
    struct Item {
        const char* name;
        const char* caption;
        int command;
        const char* shortCut;
        bool separatorAfter;
    };
    static const Item items[] = {
        {"mnOtworzPlik", "Otwórz plik", cmOtworzPlik, "Ctrl+O", true},
        {"mnRozlacz", "Rozłącz z serwerem", cmRozlacz, "Ctrl+T", true},
        {"mnOdswiez", "Odśwież katalog", cmOdswiez, "Ctrl+R", false},
        {"mnDoGory", "Do góry", cmDoGory, "Backspace", true},
        {"mnPobierz", "Pobierz pliki", cmPobierz, "Ctrl+D", false},
        {"mnWyslij", "Wyślij pliki", cmWyslij, "Ctrl+U", true},
        {"mnUtworzKatalog", "Utwórz katalog", cmUtworzKatalog, "Shift+Ins", false},
        {"mnUtworzPlik", "Utwórz plik", cmUtworzPlik, "Ctrl+Ins", false},
        {"mnUsun", "Usuń", cmUsun, "Del", true},
    };
    for (const Item& item : items) {
        QAction* a = popupLista->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QString::fromLatin1(item.name));
        a->setData(item.command);
        // Shown in the menu; the lists take the keys themselves (ListKey), so that the
        // main window's commands on the same keys stay where they are.
        a->setShortcut(QKeySequence(QString::fromLatin1(item.shortCut)));
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [this, a] { FTPRun(a); });
        // Indexed by the command number, not by the position in the menu, so the table's rows may
        // be reordered freely.
        mnCommands[size_t(item.command)] = a;
        if (item.separatorAfter)
            popupLista->addSeparator();
    }
    mnWyswietlanie = popupLista->addMenu(QStringLiteral("Wyświetlanie"));
    mnWyswietlanie->setObjectName(QStringLiteral("mnWyswietlanie"));
    // The position in this table becomes the style number, 0 for "Duże ikony" up to 3 for "Lista".
    // That number is saved in the settings, so reordering the rows would change the meaning of
    // values already stored.
    const std::tuple<const char*, const char*, QAction**> styles[] = {
        {"mnDuzeIkony", "Duże ikony", &mnDuzeIkony},
        {"mnMaleIkony", "Małe ikony", &mnMaleIkony},
        {"mnRaport", "Raport", &mnRaport},
        {"mnLista", "Lista", &mnLista},
    };
    // One style at a time, and the menu shows which: the lists look alike in several.
    auto* group = new QActionGroup(mnWyswietlanie);
    group->setExclusive(true);
    int tag = 0;
    for (const auto& [name, caption, field] : styles) {
        QAction* a = mnWyswietlanie->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setData(tag++);
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { IkonyChangeClick(a); });
        *field = a;
    }
    UpdateCommandStates();
}

// The connection fields follow the argument alone; the profile controls also need
// ProfilesAvailable, so they stay disabled without it even when the rest is enabled.
void TfFTP::SetSettingsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lAdres, lUzytkownik, lHaslo, lKatalog, lPort, lPassive, lTls, btnPolacz})
        w->setEnabled(enabled);
    for (QWidget* w : std::initializer_list<QWidget*>{btnZapiszProfil, btnZapiszProfilJako, sProfile, btnNowy})
        w->setEnabled(enabled && ProfilesAvailable);
}

// Enter in the address field arrives here without passing through the button, so the button's
// state has to be checked.
void TfFTP::btnPolaczClick()
{
    if (btnPolacz->isEnabled())
        NowePolaczenie(true, -1);
}

// Cancelling is a request: this sets the flag and returns, and the work ends when it next looks at
// the flag. The button stays disabled until HoldCancel starts again from zero, which shows that
// the click was taken.
void TfFTP::btnAnulujClick()
{
    btnAnuluj->setEnabled(false);
    AnulujOperacje = true;
}

// Shows "Anuluj" for the length of one operation and returns the function that ends it; the caller
// must call that function on every way out, or the button stays. Operations may overlap: with two
// running the count goes 1, 2, 1, 0, and the button hides at 0.
std::function<void()> TfFTP::HoldCancel()
{
    // Only the first of several overlapping operations clears the flag. If a later one did so too,
    // it would undo a cancel the user had already asked for.
    if (FCancellable++ == 0) {
        AnulujOperacje = false;
        btnAnuluj->setEnabled(true);
        btnAnuluj->show();
    }
    QPointer<TfFTP> guard(this);
    // Shared by all copies of the returned function, so calling it twice, or from two copies,
    // lowers the count once. The guard covers a call made after the window is gone.
    auto ended = std::make_shared<bool>(false);
    return [guard, ended] {
        if (*ended || !guard)
            return;
        *ended = true;
        if (--guard->FCancellable == 0)
            guard->btnAnuluj->hide();
    };
}

int TfFTP::MaxWalkEntries() const
{
    SettingsStore* config = App().Config();
    const int limit = config ? config->GetValueInt(kSection, QStringLiteral("MaxWalkEntries"), DefaultMaxWalkEntries) : DefaultMaxWalkEntries;
    // Zero or a negative setting means the default, so the limit cannot be switched off through
    // the settings.
    return limit > 0 ? limit : DefaultMaxWalkEntries;
}

// Opening a file is offered for a list with a slot number of 0 or more and at least one selected
// row; a null list hides it.
void TfFTP::popupListaPopup(TFtpFileList* list)
{
    mnCommands[cmOtworzPlik]->setVisible(list && list->Slot() >= 0 && !list->SelectedRows().isEmpty());
    UpdateCommandStates();
}

// With a null Sender the saved style is applied again, or the current one when there is no
// settings store. With a menu action the style is the number in its data. Either way the result is
// written back and applied to the open lists.
void TfFTP::IkonyChangeClick(QObject* Sender)
{
    int style = 0;
    SettingsStore* config = App().Config();
    if (!Sender)
        style = config ? config->GetValueInt(kSection, kIcons, 0) : FViewStyle;
    else if (auto* a = qobject_cast<QAction*>(Sender); a && a->parent() == mnWyswietlanie)
        style = a->data().toInt();
    if (config)
        config->SetValueInt(kSection, kIcons, style);
    ApplyViewStyle(style);
}

// Compares each action's number with FViewStyle; a stored value outside 0 to 3 leaves all four
// unticked.
void TfFTP::TickViewStyle()
{
    for (QAction* a : {mnDuzeIkony, mnMaleIkony, mnRaport, mnLista})
        a->setChecked(a->data().toInt() == FViewStyle);
}

// Remembers the style before touching the lists, so it is kept even when no slot is open. Slots
// lacking a session or a list are skipped.
void TfFTP::ApplyViewStyle(int style)
{
    FViewStyle = style;
    TickViewStyle();
    for (FTPPanel& slot : FTP)
        if (slot.FTP && slot.Lista)
            slot.Lista->SetViewStyle(style);
}

// The text is filled in last, so a "%1" inside it, say from a file name, is shown as it is. Slot 2
// with "OK" gives "(#2) OK".
void TfFTP::ShowStatus(int K, const QString& text)
{
    StatusBar->showMessage(QStringLiteral("(#%1) %2").arg(K).arg(text));
}

// An unknown or empty size leaves the bar as it was, and so does any report within 10 bytes of the
// end. A file of 10 bytes or less therefore never moves it.
void TfFTP::ShowProgress(qint64 done, qint64 total)
{
    // The last report of a transfer comes just before its answer, which empties the bar:
    // a new scale then would only cost a repaint per file, many a second in a run of
    // small files.
    if (total <= 0 || done >= total - 10)
        return;
    // The bar counts in int: a file beyond 2 GiB is shown in larger steps.
    int shift = 0;
    // Halves the total until it fits: 5 GiB (5368709120) needs a shift of 2 and becomes
    // 1342177280. The same shift is applied to the bytes done, so 1 GiB becomes 268435456 and the
    // proportion holds.
    while ((total >> shift) > std::numeric_limits<int>::max())
        ++shift;
    // The maximum goes first, since QProgressBar ignores a value outside its current range.
    pasek->setMaximum(int(total >> shift));
    pasek->setValue(int(done >> shift));
}

// Qt sends the later move and drop events only to a widget that accepted the enter event, so a
// drag without URLs ends here.
void TfFTP::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfFTP::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfFTP::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    activateWindow();
}

void TfFTP::keyPressEvent(QKeyEvent* event)
{
    // The window lives on a page of the main window: Escape has nothing here to close.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Tells whether the list takes the key, and acts on it when run is true. The caller asks twice for
// one key press, first with run false to claim the key and then with run true, so both passes must
// give the same answer.
bool TfFTP::ListKey(TFtpFileList* list, QKeyEvent* event, bool run)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (run)
            ListaDblClick(list);
        return true;
    }
    const QKeySequence pressed(event->keyCombination());
    for (int c = 0; c < CommandCount; ++c) {
        QAction* a = mnCommands[size_t(c)];
        // A command that is not available does not claim its key, which is then left to the view
        // or the main window.
        if (a && CommandAvailable(c) && a->shortcut() == pressed) {
            if (run)
                RunCommand(list->Slot(), c);
            return true;
        }
    }
    return false;
}

// Qt sends ShortcutOverride before it looks for a shortcut. Accepting it here makes the key arrive
// as a KeyPress for the list instead of starting a main window command on the same key; the
// command then runs on that KeyPress.
bool TfFTP::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        for (const FTPPanel& slot : FTP) {
            // A list has two views, icons and report, and the key may come from either; events of
            // other watched objects fall through to the base class.
            if (!slot.Lista || (watched != slot.Lista->IconView() && watched != slot.Lista->ReportView()))
                continue;
            // Keys the name's editor passes on (Enter that ends the edit among them) belong to
            // the edit, not to opening or deleting the entry.
            if (auto* view = static_cast<QAbstractItemView*>(watched); view->indexWidget(view->currentIndex()))
                break;
            // The cast holds because both event types let in above are key events.
            auto* key = static_cast<QKeyEvent*>(event);
            const bool run = event->type() == QEvent::KeyPress;
            if (ListKey(slot.Lista, key, run)) {
                key->accept();
                return true;
            }
            // The view belongs to this slot's list, so the remaining slots need no look.
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
