// The settings window's pages, groups and buttons; loading and saving are in
// TfUstawienia_store.cpp.

#include "workspace/TfUstawienia.h"

#include "platform/AppServices.h"
#include "platform/ButtonRow.h"
#include "platform/WindowHeader.h"
#include "workspace/AssociationsPage.h"
#include "workspace/PathEdit.h"
#include "workspace/WorkspaceHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Builds the settings dialog by hand, from named controls up to tab pages. The helpers make each
// control under a temporary parent, and group(), labelled() and put() then move it to its final
// place, so the widget tree ends up owning it while the dialog's members only point at it. The
// constructor runs BuildPages first, then makes the buttons, connects the signals and calls
// FormCreate last, because the later steps use the controls made by the earlier ones. After that
// the dialog only reacts to clicks, toggles and keys.
QCheckBox* check(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The range is enforced by the spin box itself: a value set from code outside low to high is
// pulled to the nearer end. With 3 to 100, setting 1 gives 3 and setting 500 gives 100.
QSpinBox* spin(QWidget* parent, const char* name, int low, int high)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setMinimumWidth(90);
    return box;
}

// Not editable, so the user can only choose one of the items and the current index always points
// at an item, or is -1 while the list is empty. An empty items list is allowed, for a list filled
// later.
QComboBox* pickList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    box->setEditable(false);
    return box;
}

// Stacks the rows in the order given. Each row is taken from its earlier parent, so a control may
// be listed in one group only; listing it again would move it out of the first.
QGroupBox* group(QWidget* page, const char* caption, const QList<QWidget*>& rows)
{
    auto* box = new QGroupBox(QString::fromUtf8(caption), page);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(4);
    for (QWidget* row : rows) {
        // Makes the frame the row's owner and, for rows that labelled() returns, gives them their
        // first parent.
        row->setParent(box);
        layout->addWidget(row);
    }
    return box;
}

// A label with its box beside it, as one row of a group.
QWidget* labelled(const char* caption, QWidget* box, bool stretch = true)
{
    // Made without a parent: the caller must hand the row to group() or put(), otherwise nothing
    // owns it or shows it inside the window.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QString::fromUtf8(caption), row);
    // Ties the caption to its control, so that a mnemonic in the caption would move the focus
    // there and accessibility tools can name the control by it.
    label->setBuddy(box);
    layout->addWidget(label);
    box->setParent(row);
    // With stretch the box takes all the width left beside the caption, which suits the pick
    // lists. Without it the box keeps its own width and the empty stretch added below fills the
    // rest, so a spin box or button stays next to its caption.
    layout->addWidget(box, stretch ? 1 : 0);
    if (!stretch)
        layout->addStretch(1);
    return row;
}

// Pages appear as tabs in the order of these calls. An "&" in the caption marks the letter that
// selects the tab with Alt.
QWidget* newPage(QTabWidget* pages, const char* name, const char* caption)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    // The layout installs itself on the page, which owns it from then on. put() and the
    // integration page cast page->layout() to QVBoxLayout without a check, so another kind of
    // layout here would break both.
    new QVBoxLayout(page);
    pages->addTab(page, QString::fromUtf8(caption));
    return page;
}

// Meant to be called once for a page, with all of its parts: the stretch added at the end would
// separate the parts of a second call from the first ones.
void put(QWidget* page, const QList<QWidget*>& parts)
{
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    for (QWidget* part : parts) {
        part->setParent(page);
        layout->addWidget(part);
    }
    // Takes up the spare height, so the groups stay together at the top instead of being spread
    // over the page.
    layout->addStretch(1);
}

}  // namespace

// FProgramPath is settled in the initialiser list, before the body runs, because BuildPages passes
// it on to the associations page. An empty ProgramPath becomes the path of the running executable.
TfUstawienia::TfUstawienia(QWidget* owner, const QString& ProgramPath)
    : QDialog(owner), FProgramPath(ProgramPath.isEmpty() ? QCoreApplication::applicationFilePath() : ProgramPath)
{
    setObjectName(QStringLiteral("fUstawienia"));
    setWindowTitle(QStringLiteral("Ustawienia"));
    setModal(true);

    const WindowHeader header = MakeWindowHeader(this, QStringLiteral("Ustawienia programu"),
                                                 QStringLiteral("Konfiguruj różne ustawienia Taldrix-a."));
    // Must exist before BuildPages, which adds every page to it.
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    BuildPages();

    // The row receives the addresses of btnAnuluj and btnOK and sets them, so it has to be made
    // before the two buttons are connected below.
    QHBoxLayout* buttons = MakeButtonRow(this, TRowEnter::None,
                                         {{&btnAnuluj, QStringLiteral("&Anuluj"), QStringLiteral("btnAnuluj")},
                                          {&btnOK, QStringLiteral("&OK"), QStringLiteral("btnOK")}});

    auto* body = new QVBoxLayout;
    body->addWidget(PageControl, 1);
    body->addLayout(buttons);
    LayOutBelowHeader(this, header, body);
    resize(640, 560);

    // Goes to ZapiszUstawienia and not straight to accept(), so that a failed save can leave the
    // window open.
    connect(btnOK, &QPushButton::clicked, this, &TfUstawienia::ZapiszUstawienia);
    connect(btnAnuluj, &QPushButton::clicked, this, &TfUstawienia::btnAnulujClick);
    // toggled also reports changes made by setChecked from code, unlike clicked, so loading a
    // different state updates the four document kinds as well as a click does.
    connect(cbPHPDynamicSyntax, &QCheckBox::toggled, this, &TfUstawienia::cbPHPDynamicSyntaxClick);
    connect(btnKonfiguracjaPlikow, &QPushButton::clicked, this, &TfUstawienia::btnKonfiguracjaPlikowClick);
    connect(btnKonfiguracjaNarzedzi, &QPushButton::clicked, this, &TfUstawienia::btnKonfiguracjaNarzedziClick);

    // Comes last: loading writes into the controls of all pages and relies on the connections
    // above.
    FormCreate();
}

// Needs the label made by BuildPages, so it can be called at any time once the constructor is
// done. Each call replaces the earlier text, and an empty text hides the label again.
void TfUstawienia::SetUpdateNote(const QString& Text)
{
    lAktualizacje->setText(Text);
    lAktualizacje->setVisible(!Text.isEmpty());
}

// Runs once, from the constructor. A second call would add the six tabs again and point the
// members at the new controls, leaving the old ones on screen but out of reach.
void TfUstawienia::BuildPages()
{
    // ---- "&Podstawowe" ----
    QWidget* page = newPage(PageControl, "tsPodstawowe", "&Podstawowe");
    cbOpcAutoStart = check(page, "cbOpcAutoStart", "Uruchamiaj program wraz z systemem");
    mnOpcOnlyOneInstance = check(page, "mnOpcOnlyOneInstance", "Zezwalaj na tylko jedną instancję programu");
    mnOpcMinimalizujPrzyZamykaniu = check(page, "mnOpcMinimalizujPrzyZamykaniu", "Minimalizuj przy zamykaniu");
    mnOpcOpenNotClosedFiles = check(page, "mnOpcOpenNotClosedFiles", "Otwieraj niezamknięte pliki");
    mnOpcMDI = check(page, "mnOpcMDI", "Tryb okien MDI");
    mnOpcMagnet = check(page, "mnOpcMagnet", "Przyciągaj do krawędzi ekranu");
    mnOpcPobierajWWW = check(page, "mnOpcPobierajWWW", "Sprawdzaj czy są dostępne aktualizacje");
    mnOpcPobierajWWWBeta = check(page, "mnOpcPobierajWWWBeta", "Pobieraj wersje BETA");
    lAktualizacje = new QLabel(page);
    lAktualizacje->setObjectName(QStringLiteral("lAktualizacje"));
    lAktualizacje->setWordWrap(true);
    // Hidden until SetUpdateNote gives it a text. A hidden widget takes no room in its layout, so
    // the group shows no gap under the update boxes.
    lAktualizacje->hide();
    opcMaxMRU = spin(page, "opcMaxMRU", 3, 100);
    cbKodowanie = pickList(page, "cbKodowanie",
                           {QStringLiteral("ANSI"), QStringLiteral("Unicode"), QStringLiteral("Unicode Big Endian"),
                            QStringLiteral("UTF-8"), QStringLiteral("UTF-8 (BOM)")});
    cbFormatPliku = pickList(page, "cbFormatPliku",
                             {QStringLiteral("Domyślny"), QStringLiteral("Windows (CR/NL)"), QStringLiteral("Unix (NL)"),
                              QStringLiteral("Macintosh (CR)")});
    // Left empty here, with the current index at -1. No code page can be selected until the list
    // has been filled.
    cbStronaKodowa = pickList(page, "cbStronaKodowa", {});
    // No form magnet here: the window manager places windows.
    mnOpcMagnet->setEnabled(false);
    // The order inside the braces is the order on the page, both for the groups and for the rows
    // in them; the order in which the controls were created above does not matter for it.
    put(page, {group(page, " Uruchamianie i zamykanie ",
                     {cbOpcAutoStart, mnOpcOnlyOneInstance, mnOpcMinimalizujPrzyZamykaniu, mnOpcOpenNotClosedFiles,
                      mnOpcMDI}),
               group(page, " Inne ",
                     {mnOpcMagnet, mnOpcPobierajWWW, mnOpcPobierajWWWBeta, lAktualizacje,
                      labelled("Liczba dokumentów w Ostatnio Otwartych:", opcMaxMRU, false)}),
               group(page, " Nowy dokument ",
                     {labelled("Domyślne kodowanie znaków:", cbKodowanie),
                      labelled("Domyślne format pliku:", cbFormatPliku),
                      labelled("Domyślna strona kodowa:", cbStronaKodowa)})});

    // ---- "&Wygląd" ----
    page = newPage(PageControl, "tsWyglad", "&Wygląd");
    cbOpcSkorki = check(page, "cbOpcSkorki", "Włącz obsługę skórek");
    listSkins = new QListWidget(page);
    listSkins->setObjectName(QStringLiteral("listSkins"));
    // Keeps the list a few rows high; a list would otherwise grow with the page and push the other
    // groups down.
    listSkins->setMaximumHeight(70);
    cbOpcExtBorders = check(page, "cbOpcExtBorders", "Dodatkowe efekty obramowania");
    cbOpcDrawNonClientArea = check(page, "cbOpcDrawNonClientArea", "Stosuj skórkę dla menu górnego");
    // The look follows the desktop's style: there are no skins to choose.
    for (QWidget* w : std::initializer_list<QWidget*>{cbOpcSkorki, listSkins, cbOpcExtBorders, cbOpcDrawNonClientArea})
        w->setEnabled(false);
    cbOpcAnimation = check(page, "cbOpcAnimation", "Stosuj animacje");
    mnOpcAlwaysCenter = check(page, "mnOpcAlwaysCenter", "Wyświetlaj zawsze na środku");
    mnOpcAlwaysOnTop = check(page, "mnOpcAlwaysOnTop", "Wyświetlaj zawsze na wierzchu");
    mnOpcMinimizeToTray = check(page, "mnOpcMinimizeToTray", "Minimalizuj do paska powiadomień");
    // Asked once, while the window is being built. A notification area that appears or goes away
    // later is noticed only by the next settings window.
    mnOpcMinimizeToTray->setEnabled(QSystemTrayIcon::isSystemTrayAvailable());
    mnOpcShowStatus = check(page, "mnOpcShowStatus", "Pokazuj pasek statusu");
    mnOpcShowMainMenu = check(page, "mnOpcShowMainMenu", "Pokazuj pasek menu");
    mnShowStartForm = check(page, "mnShowStartForm", "Pokazuj okno powitalne");
    cbShowOneTab = check(page, "cbShowOneTab", "Pokazuj zakładki jak jest otwarty jeden dokument");
    cbShowCloseTab = check(page, "cbShowCloseTab", "Pokazuj przycisk zamykania na zakładkach");
    {
        // Holds two groups side by side, which put() could not do because it only stacks. The
        // outer margins are removed so that the pair lines up with the full-width groups below.
        auto* columns = new QWidget(page);
        auto* layout = new QHBoxLayout(columns);
        layout->setContentsMargins(0, 0, 0, 0);
        QGroupBox* skins = group(columns, "&Skórka ", {cbOpcSkorki, listSkins, cbOpcExtBorders, cbOpcDrawNonClientArea});
        QGroupBox* behaviour =
            group(columns, " Zachowanie ", {cbOpcAnimation, mnOpcAlwaysCenter, mnOpcAlwaysOnTop, mnOpcMinimizeToTray});
        // Equal stretch factors share out the width between both groups.
        layout->addWidget(skins, 1);
        layout->addWidget(behaviour, 1);
        put(page, {columns, group(page, " Pokazuj ", {mnOpcShowStatus, mnOpcShowMainMenu, mnShowStartForm}),
                   group(page, " Zakładki ", {cbShowOneTab, cbShowCloseTab})});
    }

    // ---- "&Edytor" ----
    page = newPage(PageControl, "tsEdytor", "&Edytor");
    opcWordWrap = check(page, "opcWordWrap", "Zawijanie linii");
    opcCaret = check(page, "opcCaret", "Luźny kursor");
    opcFold = check(page, "opcFold", "Mechanizm foldów");
    opcNumerowanie = check(page, "opcNumerowanie", "Numerowanie linii");
    opcAutoSelect = check(page, "opcAutoSelect",
                          "Automatycznie podświetlaj w dokumencie wszystkie wystąpienia oznaczonego ciągu");
    opcAutoSelectN = check(page, "opcAutoSelectN", "Zmiana pozycji kursora odznacza podświetlone ciągi");
    opcNoTrimWhite = check(page, "opcNoTrimWhite", "Pozostaw białe znaki na końcu linii przy zapisywaniu dokumentu");
    cbShowToolPanel = check(page, "cbShowToolPanel", "Pokazuj Panel Narzędziowy we wszystkich dokumentach");
    opcVariableHorBar = check(page, "opcVariableHorBar", "Zmienna długość poziomego paska przewijania");
    opcVariableHorBar10 = check(page, "opcVariableHorBar10", "Zapewniaj widoczność ostatnich znaków w wierszu");
    opcScrollLastLine = check(page, "opcScrollLastLine", "Przewijaj ostatnią linię w dokumencie");
    opcPodswietlanie = check(page, "opcPodswietlanie", "Podświetlanie aktywnej linii");
    opcUndoAfterSave = check(page, "opcUndoAfterSave", "Wyczyść bufor po zapisaniu dokumentu");
    opcGroupUndo = check(page, "opcGroupUndo", "Grupuj bufor cofania");
    put(page, {group(page, " Opcje podstawowe ",
                     {opcWordWrap, opcCaret, opcFold, opcNumerowanie, opcAutoSelect, opcAutoSelectN, opcNoTrimWhite,
                      cbShowToolPanel, opcVariableHorBar, opcVariableHorBar10, opcScrollLastLine, opcPodswietlanie}),
               group(page, " Cofnij/Powtórz ", {opcUndoAfterSave, opcGroupUndo})});

    // ---- "A&utomatyzacje" ----
    page = newPage(PageControl, "tsAutomatyzacje", "A&utomatyzacje");
    cbShowAutoComplete = check(page, "cbShowAutoComplete", "Automatycznie pokazuj okno uzupełniania kodu");
    // In milliseconds, as the caption beside it says: 100 to 10000 is a delay between a tenth of a
    // second and ten seconds. The hints' delay below has the same limits.
    cbShowAutoCompleteValue = spin(page, "cbShowAutoCompleteValue", 100, 10000);
    cbShowAutoHints = check(page, "cbShowAutoHints", "Automatycznie pokazuj dymki z podpowiedziami");
    cbShowAutoHintsValue = spin(page, "cbShowAutoHintsValue", 100, 10000);
    cbAutoCloseBrackets = check(page, "cbAutoCloseBrackets", "Automatycznie zamykaj nawiasy i cudzysłowa");
    cbPHPDynamicSyntax = check(page, "cbPHPDynamicSyntax", "Automatyczna analiza składni");
    cbDynHTML = check(page, "cbDynHTML", "HTML/XHTML (Tidy)");
    cbDynXML = check(page, "cbDynXML", "XML (internal)");
    // The interpreter is found on the path, not as a Windows program file.
    cbDynPHP = check(page, "cbDynPHP", "PHP (php)");
    cbDynPAS = check(page, "cbDynPAS", "Pascal (Internal)");
    cbAutoCloseTags = check(page, "cbAutoCloseTags", "Automatycznie zamykaj znaczniki HTML/XHTML/XML");
    cbFormatCSSLine = check(page, "cbFormatCSSLine", "Przy formatowaniu definicje CSS umieszczaj w pojedynczej linii");
    cbPHPShowStandardFunctions =
        check(page, "cbPHPShowStandardFunctions", "Pokazuj standardowe funkcje PHP w oknie uzupełniania kodu");
    {
        // Makes one row of a switch and its delay. It differs from labelled() in that the check
        // box takes the stretch, which pushes the caption and the spin box to the right edge, so
        // the two delay rows line up. The row has no parent until put() adopts it.
        auto reaction = [&](QCheckBox* box, QSpinBox* time) {
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            box->setParent(row);
            layout->addWidget(box, 1);
            auto* label = new QLabel(QStringLiteral("Czas reakcji (ms):"), row);
            label->setBuddy(time);
            layout->addWidget(label);
            time->setParent(row);
            layout->addWidget(time);
            return row;
        };
        auto* kinds = new QWidget;
        auto* kindsLayout = new QGridLayout(kinds);
        // The left margin of 20 indents the document kinds under the check box that switches them
        // on.
        kindsLayout->setContentsMargins(20, 0, 0, 0);
        kindsLayout->addWidget(new QLabel(QStringLiteral("Analizuj dokumenty:"), kinds), 0, 0, 1, 2);
        // Fills a grid of two columns below the heading in row 0. With i from 0 to 3, 1 + i / 2
        // gives rows 1, 1, 2, 2 and i % 2 gives columns 0, 1, 0, 1: HTML and XML come first, PHP
        // and Pascal under them. A fifth box would start row 3.
        for (int i = 0; QCheckBox * box : {cbDynHTML, cbDynXML, cbDynPHP, cbDynPAS}) {
            box->setParent(kinds);
            kindsLayout->addWidget(box, 1 + i / 2, i % 2);
            ++i;
        }
        put(page, {reaction(cbShowAutoComplete, cbShowAutoCompleteValue), reaction(cbShowAutoHints, cbShowAutoHintsValue),
                   cbAutoCloseBrackets, group(page, "Analiza składni...", {cbPHPDynamicSyntax, kinds}),
                   group(page, " HTML/XHTML/XML ", {cbAutoCloseTags}), group(page, " CSS ", {cbFormatCSSLine}),
                   group(page, " PHP ", {cbPHPShowStandardFunctions})});
    }

    // ---- "&Integracja z systemem" ----
    page = newPage(PageControl, "tsIntegracja", "&Integracja z systemem");
    Skojarzenia = new AssociationsPage(FProgramPath, page);
    btnKonfiguracjaPlikow = new QPushButton(QStringLiteral("Konfiguruj obsługiwane pliki"), page);
    btnKonfiguracjaPlikow->setObjectName(QStringLiteral("btnKonfiguracjaPlikow"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // this one and open another window. The same holds for the tools button below.
    btnKonfiguracjaPlikow->setAutoDefault(false);
    btnKonfiguracjaNarzedzi = new QPushButton(QStringLiteral("Konfiguruj dodatkowe narzędzia"), page);
    btnKonfiguracjaNarzedzi->setObjectName(QStringLiteral("btnKonfiguracjaNarzedzi"));
    btnKonfiguracjaNarzedzi->setAutoDefault(false);
    {
        auto* files = labelled("Pełna konfiguracja obsługiwanych plików:", btnKonfiguracjaPlikow, false);
        auto* tools = labelled("Pełna konfiguracja dodatkowych narzędzi:", btnKonfiguracjaNarzedzi, false);
        // Filled directly and not through put(), whose closing stretch would compete for the
        // height. Here the associations page has the only stretch factor and gets the spare room,
        // with the two groups below it.
        auto* layout = static_cast<QVBoxLayout*>(page->layout());
        layout->addWidget(Skojarzenia, 1);
        layout->addWidget(group(page, " Konfiguracja obsługiwanych plików", {files}));
        layout->addWidget(group(page, " Konfiguracja dodatkowych narzędzi", {tools}));
    }

    // ---- "&Backup" ----
    page = newPage(PageControl, "tsBackup", "&Backup");
    opcFileSaveAdd = check(page, "opcFileSaveAdd", "Zapisuj informacje dodatkowe o pliku");
    opcFileSaveBackup = check(page, "opcFileSaveBackup", "Twórz kopie bezpieczeństwa pliku po każdym zapisaniu");
    opcFileSaveBackupAuto = check(page, "opcFileSaveBackupAuto", "Zapisuj automatycznie dokument co 10 minut");
    // From 3 to 500 copies for one document; a stored number outside these limits is shown as the
    // nearer limit.
    opcFileSaveBackupCount = spin(page, "opcFileSaveBackupCount", 3, 500);
    opcFileSaveBackupFolder = new TPathEdit(TPathEdit::Folder, page);
    opcFileSaveBackupFolder->setObjectName(QStringLiteral("opcFileSaveBackupFolder"));
    opcFileSaveBackupFolder->Title = QStringLiteral("Folder przechowywania bazy danych o plikach");
    {
        // The caption stands above the field, not beside it as in labelled(), so a long path has
        // the whole width of the group.
        auto* folder = new QWidget;
        auto* layout = new QVBoxLayout(folder);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(QStringLiteral("Folder przechowywania bazy danych o plikach:"), folder);
        label->setBuddy(opcFileSaveBackupFolder);
        layout->addWidget(label);
        opcFileSaveBackupFolder->setParent(folder);
        layout->addWidget(opcFileSaveBackupFolder);
        put(page, {group(page, " Podstawowe ",
                         {opcFileSaveAdd, opcFileSaveBackup, opcFileSaveBackupAuto,
                          labelled("Liczba kopii bezpieczeństa dla jednego dokumentu:", opcFileSaveBackupCount, false)}),
                   group(page, " Miejsce przechowywania bazy danych", {folder})});
    }
}

// Ends the dialog with the rejected result and without calling ZapiszUstawienia.
void TfUstawienia::btnAnulujClick() { reject(); }

// Reads the box itself instead of the signal's argument, so it can also be called directly to
// bring the four boxes in line. They are listed here and in the grid loop of BuildPages; a new
// document kind has to be added to both.
void TfUstawienia::cbPHPDynamicSyntaxClick()
{
    for (QCheckBox* box : {cbDynHTML, cbDynXML, cbDynPHP, cbDynPAS})
        box->setEnabled(cbPHPDynamicSyntax->isChecked());
}

// The window is chosen by a string, which the compiler cannot check: it has to match the name
// OpenWindow knows. The settings window is not closed here, nor are its changes saved first.
void TfUstawienia::btnKonfiguracjaPlikowClick() { Workspace().OpenWindow(QStringLiteral("TfUstawieniaWarianty")); }

void TfUstawienia::btnKonfiguracjaNarzedziClick() { Workspace().OpenWindow(QStringLiteral("TfUstawieniaNarzedzi")); }

// The shared key handling comes first and may close the dialog. Only a dialog still on screen
// passes the key on to QDialog, whose own Escape handling would otherwise reject a window that is
// already closed.
void TfUstawienia::keyPressEvent(QKeyEvent* Event)
{
    App().DefaultFormKeyDown(this, Event);
    if (isVisible())
        QDialog::keyPressEvent(Event);
}
