// The database window's form: its pages and controls, the two states (disconnected and
// connected), the keys, and the table list of the open connection.

#include "remote/mBazaDanych.h"

#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "platform/SettingsStore.h"
#include "platform/ShortCut.h"
#include "remote/ProfileList.h"
#include "remote/ResultsHost.h"
#include "remote/database/DatabaseRowsModel.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumDump.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

bool isSqlite(const QString& protocol) { return protocol.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0; }

bool isMySql(const QString& protocol)
{
    return protocol.compare(QLatin1String("MySQL"), Qt::CaseInsensitive) == 0 ||
           protocol.compare(QLatin1String("MariaDB"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TfBazaDanych::TfBazaDanych(DocumentHost& Documents, ResultsHost& Results, QWidget* owner)
    : QWidget(owner), FDocuments(Documents), FResults(Results)
{
    setObjectName(QStringLiteral("fBazaDanych"));
    setWindowTitle(QStringLiteral("Baza danych"));
    CreateControls();
    CreateProfiles();
    ConnectRunner();

    // FormCreate
    App().RegisterCreateWindow(this);
    PC->setCurrentIndex(0);
    PC->setTabVisible(PC->indexOf(pgDane), false);
    lProtokolChange();

    fEdit = new TfOkno(FDocuments, this, false, TfOkno::TypOsadzony);
    fEdit->setObjectName(QStringLiteral("fEdit"));
    fEdit->fParent = nullptr;
    fEdit->hide();
    panelEdit->layout()->addWidget(fEdit);
    TSyntMemoCore* core = fEdit->Edytor->Core();
    core->HorzRuler()->SetVisible(false);
    core->LineNumbers()->SetVisible(false);
    core->Gutter()->SetVisible(false);
    fEdit->show();
    fEdit->SetSyntax(QStringLiteral("MySQL SQL"));
    fEdit->onKeyDown = [this](QObject*, quint16& Key, Qt::KeyboardModifiers) {
        if (Key == VirtualKey::F1 + 8) {
            Key = 0;
            btnWykonajClick();
        } else if (Key == VirtualKey::Escape && Running()) {
            Key = 0;
            Zatrzymaj();
        }
    };
    // F9 (and Escape while a statement runs) belong to the SQL editor here: without this
    // the main window's own shortcuts would take them first ("Kompiluj" has F9).
    fEdit->Edytor->installEventFilter(this);
    OdswiezListeProfili();
}

TfBazaDanych::~TfBazaDanych()
{
    // A statement still running is stopped; its worker ends the connection when it is done.
    // Nothing is reported any more: the main window may be half gone.
    FRunner->disconnect(this);
    FRunner->Stop();
    DropRows();
    FLumDB.reset();
}

bool TfBazaDanych::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && watched == fEdit->Edytor) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (mods == Qt::NoModifier && (key->key() == Qt::Key_F9 || (key->key() == Qt::Key_Escape && Running()))) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfBazaDanych::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The pages scroll rather than make the panel they sit on wider than the window can give:
    // the connection page's row of buttons alone asks for some 600 pixels, which would squeeze
    // the panels beside it out of the widths the user left them at.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    PC = named(new QTabWidget(scroll), "PC");
    scroll->setWidget(PC);
    layout->addWidget(scroll);

    // ---- "Połączenie"
    pgPolaczenie = named(new QWidget(PC), "pgPolaczenie");
    PC->addTab(pgPolaczenie, QStringLiteral("&Połączenie"));
    auto* conn = new QHBoxLayout(pgPolaczenie);
    auto* listGroup = named(new QGroupBox(QStringLiteral("&Lista profili "), pgPolaczenie), "GroupBox1");
    auto* listLayout = new QVBoxLayout(listGroup);
    sProfile = named(new QListWidget(listGroup), "sProfile");
    // Room for a name such as "Sklep (produkcja)": the settings beside it take what is left.
    sProfile->setMinimumWidth(sProfile->fontMetrics().horizontalAdvance(QStringLiteral("Sklep (produkcja)")) +
                              2 * sProfile->frameWidth() + 8);
    listLayout->addWidget(sProfile);
    popupListaProfili = named(new QMenu(sProfile), "popupListaProfili");
    mnUsunProfil = named(popupListaProfili->addAction(QStringLiteral("Usuń profil")), "mnUsunProfil");
    sProfile->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sProfile, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupListaProfili->popup(sProfile->viewport()->mapToGlobal(at)); });
    conn->addWidget(listGroup, 1);

    auto* settings = named(new QGroupBox(QStringLiteral("Ustawienia "), pgPolaczenie), "GroupBox2");
    auto* form = new QFormLayout(settings);
    lProtokol = named(new QComboBox(settings), "lProtokol");
    lProtokol->addItems({QStringLiteral("SQLite"), QStringLiteral("MySQL"), QStringLiteral("PostgreSQL"),
                         QStringLiteral("MSSQL"), QStringLiteral("Firebird")});
    lProtokol->setCurrentIndex(1);
    auto label = [settings](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, settings);
        l->setBuddy(buddy);
        return l;
    };
    form->addRow(label(QStringLiteral("Pr&otokół:"), lProtokol), lProtokol);
    lAdres = named(new QLineEdit(settings), "lAdres");
    lPort = named(new QLineEdit(settings), "lPort");
    lPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), lPort));
    lPort->setMaximumWidth(80);
    auto* addressRow = new QHBoxLayout;
    addressRow->setSpacing(20);
    addressRow->addWidget(lAdres, 1);
    auto* portBox = new QHBoxLayout;
    portBox->addWidget(label(QStringLiteral("Por&t:"), lPort));
    portBox->addWidget(lPort);
    addressRow->addLayout(portBox);
    form->addRow(label(QStringLiteral("&Adres serwera:"), lAdres), addressRow);
    lUzytkownik = named(new QLineEdit(settings), "lUzytkownik");
    form->addRow(label(QStringLiteral("Nazwa &użytkownika:"), lUzytkownik), lUzytkownik);
    lHaslo = named(new QLineEdit(settings), "lHaslo");
    lHaslo->setEchoMode(QLineEdit::Password);
    form->addRow(label(QStringLiteral("&Hasło:"), lHaslo), lHaslo);
    lBaza = named(new QLineEdit(settings), "lBaza");
    lBaza->setMaxLength(255);
    btnBaza = named(new QPushButton(QStringLiteral("..."), settings), "btnBaza");
    btnBaza->setFixedWidth(30);
    connect(btnBaza, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), lBaza->text());
        if (!file.isEmpty())
            lBaza->setText(file);
    });
    auto* baseRow = new QHBoxLayout;
    baseRow->addWidget(lBaza, 1);
    baseRow->addWidget(btnBaza);
    form->addRow(label(QStringLiteral("Nazwa &bazy danych:"), lBaza), baseRow);
    auto* buttons = new QHBoxLayout;
    btnPolacz = named(new QPushButton(QStringLiteral("&Połącz"), settings), "btnPolacz");
    btnRozlacz = named(new QPushButton(QStringLiteral("&Rozłącz"), settings), "btnRozlacz");
    btnRozlacz->setEnabled(false);
    btnZapiszProfil = named(new QPushButton(QStringLiteral("&Zapisz profil"), settings), "btnZapiszProfil");
    btnZapiszProfilJako = named(new QPushButton(QStringLiteral("Zapisz profil &jako"), settings), "btnZapiszProfilJako");
    btnNowy = named(new QPushButton(QStringLiteral("&Nowy"), settings), "btnNowy");
    // Connecting on one row and the profile's own buttons on the next, so the page fits the
    // panel's usual width without scrolling sideways.
    for (QPushButton* b : {btnPolacz, btnRozlacz})
        buttons->addWidget(b);
    buttons->addStretch(1);
    form->addRow(buttons);
    auto* profileButtons = new QHBoxLayout;
    for (QPushButton* b : {btnZapiszProfil, btnZapiszProfilJako, btnNowy})
        profileButtons->addWidget(b);
    profileButtons->addStretch(1);
    form->addRow(profileButtons);
    conn->addWidget(settings, 2);

    // ---- "Dane"
    pgDane = named(new QWidget(PC), "pgDane");
    PC->addTab(pgDane, QStringLiteral("&Dane"));
    auto* data = new QHBoxLayout(pgDane);
    auto* tables = named(new QGroupBox(QStringLiteral("Tabele"), pgDane), "GroupBox3");
    auto* tablesLayout = new QVBoxLayout(tables);
    sTabele = named(new QListWidget(tables), "sTabele");
    tablesLayout->addWidget(sTabele);
    popupTabele = named(new QMenu(sTabele), "popupTabele");
    mnOdswiezTabele = named(popupTabele->addAction(QStringLiteral("Odśwież listę tabel")), "mnOdswiezTabele");
    mnOdswiezTabele->setData(0);
    popupTabele->addSeparator();
    sTabele->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sTabele, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupTabele->popup(sTabele->viewport()->mapToGlobal(at)); });
    connect(mnOdswiezTabele, &QAction::triggered, this, [this] { OpcjeNaTabelach(0); });
    connect(sTabele, &QListWidget::itemDoubleClicked, this, [this] { sTabeleDblClick(); });
    data->addWidget(tables, 1);
    auto* queryBox = new QVBoxLayout;
    queryBox->addWidget(new QLabel(QStringLiteral("Zapytanie:"), pgDane));
    panelEdit = named(new QWidget(pgDane), "panelEdit");
    auto* editLayout = new QVBoxLayout(panelEdit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    queryBox->addWidget(panelEdit, 1);
    auto* runRow = new QHBoxLayout;
    btnWykonaj = named(new QPushButton(QStringLiteral("&Wykonaj [F9]"), pgDane), "btnWykonaj");
    // While a statement runs the button stops it.
    connect(btnWykonaj, &QPushButton::clicked, this, [this] {
        if (Running())
            Zatrzymaj();
        else
            btnWykonajClick();
    });
    mnBezposrednio = named(new QCheckBox(QStringLiteral("&Zapytania bezpośrednie"), pgDane), "mnBezposrednio");
    runRow->addWidget(btnWykonaj);
    runRow->addWidget(mnBezposrednio);
    runRow->addStretch(1);
    queryBox->addLayout(runRow);
    data->addLayout(queryBox, 3);

    // ---- "Narzędzia": the backup writes the connection's dump; nothing restores one here.
    pgNarzedzia = named(new QWidget(PC), "pgNarzedzia");
    PC->addTab(pgNarzedzia, QStringLiteral("&Narzędzia"));
    auto* tools = new QVBoxLayout(pgNarzedzia);
    btnKopia = named(new QPushButton(QStringLiteral("&Utwórz kopię zapasową"), pgNarzedzia), "btnKopia");
    btnKopia->setProperty("tag", 1);
    btnOdtworz = named(new QPushButton(QStringLiteral("&Odtwórz z kopii zapasowej"), pgNarzedzia), "btnOdtworz");
    btnOdtworz->setProperty("tag", 0);
    for (QPushButton* b : {btnKopia, btnOdtworz}) {
        b->setEnabled(false);
        tools->addWidget(b, 0, Qt::AlignLeft);
    }
    tools->addStretch(1);
    connect(btnKopia, &QPushButton::clicked, this, [this] { OpcjeNaTabelach(1); });

    connect(lProtokol, &QComboBox::currentTextChanged, this, [this] {
        lProtokolChange();
        UpdatePasswordField();
    });
    connect(btnPolacz, &QPushButton::clicked, this, &TfBazaDanych::btnPolaczClick);
    connect(btnRozlacz, &QPushButton::clicked, this, &TfBazaDanych::btnRozlaczClick);
}

void TfBazaDanych::keyPressEvent(QKeyEvent* event) { FormKeyDown(event); }

void TfBazaDanych::FormKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F9) {
        event->accept();
        btnWykonajClick();
        return;
    }
    // The window lives on a page of the main window: Escape has nothing here to close; it
    // stops a running statement.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Zatrzymaj();
        return;
    }
    App().DefaultFormKeyDown(this, event);
    QWidget::keyPressEvent(event);
}

void TfBazaDanych::lProtokolChange()
{
    if (lProtokol->currentText().toLower() != QLatin1String("mysql"))
        return;
    lPort->setText(QStringLiteral("3306"));
    lUzytkownik->setText(QStringLiteral("root"));
    lAdres->setText(QStringLiteral("localhost"));
}

void TfBazaDanych::UpdatePasswordField()
{
    // Every engine takes a password; for an SQLite file it is the key its pages are
    // encrypted with.
    lHaslo->setEnabled(!FLumDB);
}

void TfBazaDanych::SetConnected(bool Connected)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lProtokol, lAdres, lUzytkownik, lBaza, btnBaza, lPort, btnPolacz,
                                                      btnNowy, btnZapiszProfil, btnZapiszProfilJako, sProfile})
        w->setEnabled(!Connected);
    btnRozlacz->setEnabled(Connected);
    // The engines whose dump this program writes.
    const LumSql::TEngine engine = Connected && FLumDB ? FLumDB->Engine() : LumSql::TEngine::Other;
    btnKopia->setEnabled(engine == LumSql::TEngine::SQLite || engine == LumSql::TEngine::MySQL ||
                         engine == LumSql::TEngine::PostgreSQL || engine == LumSql::TEngine::Firebird ||
                         engine == LumSql::TEngine::MSSQL);
    UpdatePasswordField();
    PC->setTabVisible(PC->indexOf(pgDane), Connected);
    PC->setCurrentWidget(Connected ? pgDane : pgPolaczenie);
}

void TfBazaDanych::btnPolaczClick()
{
    const QString protocol = lProtokol->currentText();
    bool number = false;
    int port = lPort->text().toInt(&number);
    if (!number)
        port = 0;
    const QString database = lBaza->text();
    try {
        if (isSqlite(protocol)) {
            // The engine would make an empty file of a mistyped name; a missing file is an
            // error. With a password the user asks for a new encrypted file, which is made.
            const QString password = lHaslo->text();
            if (password.isEmpty() && !QFileInfo(database).isFile())
                throw EDatabaseError(QStringLiteral("Nie znaleziono pliku bazy danych: ") + database);
            FLumDB = TLumDatabase::CreateSQLite(database, password);
        } else {
            TLumDatabasesConnection params(protocol, lAdres->text(), port, lUzytkownik->text(), lHaslo->text(),
                                           database);
            // A long report is not cut short by a read time-out unless the user set one.
            SettingsStore* config = App().Config();
            params.setCommandTimeout(
                config ? config->GetValueInt(QLatin1String(kLimitSection), QLatin1String(kLimitName), 0) : 0);
            FLumDB = std::make_shared<TLumDatabase>(params);
        }
    } catch (const Exception& e) {
        FLumDB.reset();
        // The library's own text, often English, follows a sentence saying what failed.
        App().ShowMessageError(QStringLiteral("Nie udało się połączyć z bazą danych. Komunikat:\n") + e.Message());
        return;
    }
    // The grid and the status belong to the connection before: they go with it.
    DropRows();
    FResults.ShowDatabaseRows(nullptr);
    FDocuments.ShowStatusMessage(QString());
    fEdit->SetSyntax(isMySql(protocol) ? QStringLiteral("MySQL SQL") : QStringLiteral("SQL"));
    SetConnected(true);
    OpcjeNaTabelach(0);
}

void TfBazaDanych::btnRozlaczClick()
{
    // The grid keeps the rows it shows; the ones not read yet are not read.
    Zatrzymaj();
    FLumDB.reset();
    SetConnected(false);
}

void TfBazaDanych::OpcjeNaTabelach(int Tag)
{
    if (Tag == 1) {
        WriteBackup();
        return;
    }
    if (!FLumDB || Tag != 0)
        return;
    // The connection is the worker's until its statement has ended.
    if (FRunner->WorkersAlive()) {
        FDocuments.ShowStatusMessage(QStringLiteral("Lista tabel: poczekaj na koniec zapytania."));
        return;
    }
    sTabele->clear();
    QStringList names;
    try {
        FLumDB->Tables(names);
    } catch (const Exception& e) {
        App().ShowMessageError(QStringLiteral("Nie udało się odczytać listy tabel. Komunikat:\n") + e.Message());
        return;
    }
    // By name, whatever order the engine keeps them in.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    sTabele->addItems(names);
}

void TfBazaDanych::WriteBackup()
{
    if (!FLumDB || !FLumDB->Dump())
        return;
    if (!oSaveDialog) {
        oSaveDialog = new QFileDialog(this);
        oSaveDialog->setObjectName(QStringLiteral("oSaveDialog"));
        oSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
        oSaveDialog->setFileMode(QFileDialog::AnyFile);
        oSaveDialog->setDefaultSuffix(QStringLiteral("sql"));
        oSaveDialog->setNameFilters({QStringLiteral("Pliki SQL (*.sql)"), QStringLiteral("Wszystkie pliki (*)")});
        connect(oSaveDialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
            std::shared_ptr<TLumDatabase> db = FLumDB;
            if (!db || !db->Dump() || file.isEmpty())
                return;
            // The connection is the worker's until its statement has ended.
            if (FRunner->WorkersAlive()) {
                FDocuments.ShowStatusMessage(QStringLiteral("Kopia zapasowa: poczekaj na koniec zapytania."));
                return;
            }
            try {
                db->Dump()->BackupToFile(file);
            } catch (const Exception& e) {
                App().ShowMessageError(QStringLiteral("Nie udało się utworzyć kopii zapasowej. Komunikat:\n") +
                                       e.Message());
                return;
            }
            FDocuments.ShowStatusMessage(QStringLiteral("Zapisano kopię zapasową: ") + file);
        });
    }
    // A file database's backup starts out beside it.
    if (FLumDB->Engine() == LumSql::TEngine::SQLite)
        oSaveDialog->setDirectory(QFileInfo(FLumDB->CDB().Database()).absolutePath());
    oSaveDialog->open();
}
