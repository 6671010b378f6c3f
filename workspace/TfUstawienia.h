#pragma once
// "Ustawienia": the program's settings on six pages. Made, it reads them from the settings
// store (App().Config()), the program's registry key and the desktop's autostart entry;
// "&OK" writes them back in one transaction of the store, writes the registry values and
// autostart, and applies at once what the running main window and the open documents can
// take. It also holds the file associations and opens the variants editor and the tool
// paths window.

#include <QDialog>
#include <QString>

class AssociationsPage;
class QCheckBox;
class QLabel;
class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TPathEdit;

class TfUstawienia : public QDialog {
    Q_OBJECT

public:
    // ProgramPath: the program that autostart and the associations start; empty for the
    // running one.
    explicit TfUstawienia(QWidget* owner = nullptr, const QString& ProgramPath = {});

    // Loading, done by the constructor: the store's rows, the registry values, autostart.
    void FormCreate();
    // "&OK". A store that refuses a row keeps every row as it was, says why and leaves the
    // window open; a registry or autostart write that fails is told once the rest is done.
    void ZapiszUstawienia();
    void btnAnulujClick();
    // The four document kinds are offered only while the syntax is checked at all; their
    // states are kept either way.
    void cbPHPDynamicSyntaxClick();
    void btnKonfiguracjaPlikowClick();
    void btnKonfiguracjaNarzedziClick();

    QTabWidget* PageControl = nullptr;

    // "&Podstawowe"
    QCheckBox* cbOpcAutoStart = nullptr;
    QCheckBox* mnOpcOnlyOneInstance = nullptr;
    QCheckBox* mnOpcMinimalizujPrzyZamykaniu = nullptr;
    QCheckBox* mnOpcOpenNotClosedFiles = nullptr;
    QCheckBox* mnOpcMDI = nullptr;
    QCheckBox* mnOpcMagnet = nullptr;
    QCheckBox* mnOpcPobierajWWW = nullptr;
    QCheckBox* mnOpcPobierajWWWBeta = nullptr;
    // Under the update boxes: why ticking them checks nothing (hidden while there is no reason).
    QLabel* lAktualizacje = nullptr;
    void SetUpdateNote(const QString& Text);
    QSpinBox* opcMaxMRU = nullptr;
    QComboBox* cbKodowanie = nullptr;
    QComboBox* cbFormatPliku = nullptr;
    QComboBox* cbStronaKodowa = nullptr;

    // "&Wygląd"
    QCheckBox* cbOpcSkorki = nullptr;
    QListWidget* listSkins = nullptr;
    QCheckBox* cbOpcExtBorders = nullptr;
    QCheckBox* cbOpcDrawNonClientArea = nullptr;
    QCheckBox* cbOpcAnimation = nullptr;
    QCheckBox* mnOpcAlwaysCenter = nullptr;
    QCheckBox* mnOpcAlwaysOnTop = nullptr;
    QCheckBox* mnOpcMinimizeToTray = nullptr;
    QCheckBox* mnOpcShowStatus = nullptr;
    QCheckBox* mnOpcShowMainMenu = nullptr;
    QCheckBox* mnShowStartForm = nullptr;
    QCheckBox* cbShowOneTab = nullptr;
    QCheckBox* cbShowCloseTab = nullptr;

    // "&Edytor"
    QCheckBox* opcWordWrap = nullptr;
    QCheckBox* opcCaret = nullptr;
    QCheckBox* opcFold = nullptr;
    QCheckBox* opcNumerowanie = nullptr;
    QCheckBox* opcAutoSelect = nullptr;
    QCheckBox* opcAutoSelectN = nullptr;
    QCheckBox* opcNoTrimWhite = nullptr;
    QCheckBox* cbShowToolPanel = nullptr;
    QCheckBox* opcVariableHorBar = nullptr;
    QCheckBox* opcVariableHorBar10 = nullptr;
    QCheckBox* opcScrollLastLine = nullptr;
    QCheckBox* opcPodswietlanie = nullptr;
    QCheckBox* opcUndoAfterSave = nullptr;
    QCheckBox* opcGroupUndo = nullptr;

    // "A&utomatyzacje"
    QCheckBox* cbShowAutoComplete = nullptr;
    QSpinBox* cbShowAutoCompleteValue = nullptr;
    QCheckBox* cbShowAutoHints = nullptr;
    QSpinBox* cbShowAutoHintsValue = nullptr;
    QCheckBox* cbAutoCloseBrackets = nullptr;
    QCheckBox* cbPHPDynamicSyntax = nullptr;
    QCheckBox* cbDynHTML = nullptr;
    QCheckBox* cbDynXML = nullptr;
    QCheckBox* cbDynPHP = nullptr;
    QCheckBox* cbDynPAS = nullptr;
    QCheckBox* cbAutoCloseTags = nullptr;
    QCheckBox* cbFormatCSSLine = nullptr;
    QCheckBox* cbPHPShowStandardFunctions = nullptr;

    // "&Integracja z systemem"
    AssociationsPage* Skojarzenia = nullptr;
    QPushButton* btnKonfiguracjaPlikow = nullptr;
    QPushButton* btnKonfiguracjaNarzedzi = nullptr;

    // "&Backup"
    QCheckBox* opcFileSaveAdd = nullptr;
    QCheckBox* opcFileSaveBackup = nullptr;
    QCheckBox* opcFileSaveBackupAuto = nullptr;
    QSpinBox* opcFileSaveBackupCount = nullptr;
    TPathEdit* opcFileSaveBackupFolder = nullptr;

    QPushButton* btnAnuluj = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void BuildPages();
    void LoadRows();
    void FillCodePages();
    void LoadRegistry();
    // Every row in one transaction; the message to show when the store refused one.
    QString StoreRows();
    QStringList WriteRegistryAndAutostart();
    // ToolPanelSwitched: "Pokazuj Panel Narzędziowy" differs from what the store held before.
    void ApplyToDocuments(bool ToolPanelSwitched);

    QString FProgramPath;
};
