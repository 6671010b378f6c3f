// Loading the settings window from the store, the registry and the autostart entry, and
// "&OK": storing, writing and applying them.

#include "workspace/TfUstawienia.h"

#include "document/Okno.h"
#include "document/encoding/CodePageList.h"
#include "engine/ecSupport.h"
#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"
#include "platform/MessageForms.h"
#include "platform/ExceptionReport.h"
#include "platform/Registry.h"
#include "platform/SettingsStore.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumTransaction.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumTransaction.h"
#include "workspace/DesktopIntegration.h"
#include "workspace/PathEdit.h"
#include "workspace/WorkspaceHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace {

enum class Kind {
    Bool,      // a check box: "1" or "0"
    Position,  // a pick list: the chosen position, -1 for none
    CodePage,  // a pick list: the chosen caption
    Text,      // a spin box: its number as text, read back as text
    Number,    // a spin box: its number
    Folder,    // a folder box: its text as it is
    Tray,      // a check box whose absent value is the tray icon's current option
};

struct Row {
    const char* control;
    const char* section;
    const char* key;
    Kind kind;
    const char* absent;  // the value used when the key is absent
};

// Every stored control, in the order "&OK" writes them.
const Row kRows[] = {
    {"mnOpcMDI", "Windows", "OpcMDI", Kind::Bool, "1"},
    {"mnOpcMinimalizujPrzyZamykaniu", "Windows", "MinimizeOnClose", Kind::Bool, "0"},
    {"mnOpcPobierajWWW", "Windows", "DownloadByWeb", Kind::Bool, "1"},
    {"mnOpcPobierajWWWBeta", "Windows", "DownloadByWebBeta", Kind::Bool, "0"},
    {"mnOpcAlwaysCenter", "Windows", "AlwaysCenter", Kind::Bool, "0"},
    {"mnOpcAlwaysOnTop", "Windows", "AlwaysOnTop", Kind::Bool, "0"},
    {"mnOpcMinimizeToTray", "Windows", "MinimizeToTray", Kind::Tray, ""},
    {"mnShowStartForm", "Windows", "ShowStartForm", Kind::Bool, "1"},
    {"mnOpcOpenNotClosedFiles", "Program", "OpenNotClosedFiles", Kind::Bool, "1"},
    {"cbKodowanie", "Program", "DefaultEncoding", Kind::Position, "-1"},
    {"cbFormatPliku", "Program", "DefaultFormat", Kind::Position, "-1"},
    {"cbStronaKodowa", "Program", "DefaultCodePage", Kind::CodePage, "Domyślnie"},
    {"cbShowOneTab", "Program", "ShowOneTab", Kind::Bool, "1"},
    {"cbShowCloseTab", "Program", "ShowCloseTab", Kind::Bool, "1"},
    {"cbOpcAnimation", "Program", "ShowAnimations", Kind::Bool, "1"},
    {"cbShowToolPanel", "Program", "ShowToolPanel", Kind::Bool, "0"},
    {"opcMaxMRU", "Program", "MaxMRU", Kind::Text, "15"},
    {"opcFileSaveAdd", "Program", "FileSaveAdd", Kind::Bool, "1"},
    {"opcFileSaveBackup", "Program", "FileSaveBackup", Kind::Bool, "1"},
    {"opcFileSaveBackupAuto", "Program", "FileSaveBackupAuto", Kind::Bool, "1"},
    {"opcFileSaveBackupCount", "Program", "FileSaveBackupCount", Kind::Text, "30"},
    {"opcFileSaveBackupFolder", "Program", "FileSaveBackupFolder", Kind::Folder, ""},
    {"opcNumerowanie", "Editor", "LineNumbers", Kind::Bool, "1"},
    {"opcPodswietlanie", "Editor", "LightCurrentLine", Kind::Bool, "0"},
    {"opcNoTrimWhite", "Editor", "NoTrimWhite", Kind::Bool, "0"},
    {"opcWordWrap", "Editor", "WordWrap", Kind::Bool, "0"},
    {"opcFold", "Editor", "Fold", Kind::Bool, "1"},
    {"opcCaret", "Editor", "Caret", Kind::Bool, "0"},
    {"opcVariableHorBar", "Editor", "VariableHorzScrollBar", Kind::Bool, "1"},
    {"opcVariableHorBar10", "Editor", "VariableHorBar10", Kind::Bool, "1"},
    {"opcScrollLastLine", "Editor", "ScrollLastLine", Kind::Bool, "0"},
    {"opcAutoSelect", "Editor", "AutoSelect", Kind::Bool, "1"},
    {"opcAutoSelectN", "Editor", "AutoSelectN", Kind::Bool, "0"},
    {"opcUndoAfterSave", "Editor", "UndoAfterSave", Kind::Bool, "0"},
    {"opcGroupUndo", "Editor", "GroupUndo", Kind::Bool, "1"},
    {"cbFormatCSSLine", "Functions", "FormatCSSLine", Kind::Bool, "0"},
    {"cbAutoCloseBrackets", "Automat", "AutoCloseBrackets", Kind::Bool, "1"},
    {"cbAutoCloseTags", "Automat", "AutoCloseTags", Kind::Bool, "1"},
    {"cbShowAutoComplete", "Automat", "ShowAutoComplete", Kind::Bool, "1"},
    {"cbShowAutoHints", "Automat", "ShowAutoHints", Kind::Bool, "1"},
    {"cbShowAutoCompleteValue", "Automat", "ShowAutoCompleteValue", Kind::Number, "1000"},
    {"cbShowAutoHintsValue", "Automat", "ShowAutoHintsValue", Kind::Number, "1000"},
    {"cbPHPShowStandardFunctions", "Automat", "PHPShowStandardFunctions", Kind::Bool, "1"},
    {"cbPHPDynamicSyntax", "Automat", "PHPDynamicSyntax", Kind::Bool, "1"},
    {"cbDynHTML", "Automat", "DynSyntaxHTML", Kind::Bool, "1"},
    {"cbDynXML", "Automat", "DynSyntaxXML", Kind::Bool, "1"},
    {"cbDynPHP", "Automat", "DynSyntaxPHP", Kind::Bool, "1"},
    {"cbDynPAS", "Automat", "DynSyntaxPAS", Kind::Bool, "1"},
};

QString latin(const char* text) { return QString::fromLatin1(text); }

const QString kWindows = QStringLiteral("Windows");
const QString kOnlyOneInstance = QStringLiteral("OnlyOneInstance");
const QString kShowStartForm = QStringLiteral("ShowStartForm");

// A spin box shows a stored number within its range; a text that is no number leaves the
// value used when the key is absent.
void setSpin(QSpinBox* box, const QString& stored, const QString& absent)
{
    bool ok = false;
    const int value = stored.trimmed().toInt(&ok);
    box->setValue(ok ? value : absent.toInt());
}

}  // namespace

void TfUstawienia::FormCreate()
{
    PageControl->setCurrentIndex(0);
    // No skin manager or form magnet: their boxes stay off and disabled.
    LoadRows();
    cbPHPDynamicSyntaxClick();
    FillCodePages();
    // Kept in the registry alone; one instance unless the key says otherwise.
    mnOpcOnlyOneInstance->setChecked(true);
    LoadRegistry();
    cbOpcAutoStart->setChecked(DesktopIntegration(FProgramPath).AutostartEnabled());
}

void TfUstawienia::LoadRows()
{
    SettingsStore* config = App().Config();
    WorkspaceHost& host = Workspace();
    auto get = [config](const QString& section, const QString& key, const QString& absent) {
        return config ? config->GetValue(section, key, absent) : absent;
    };
    auto getBool = [config](const QString& section, const QString& key, bool absent) {
        return config ? config->GetValueBool(section, key, absent) : absent;
    };
    for (const Row& row : kRows) {
        const QString section = latin(row.section);
        const QString key = QString::fromLatin1(row.key);
        const QString absent = QString::fromUtf8(row.absent);
        QWidget* control = findChild<QWidget*>(latin(row.control));
        switch (row.kind) {
        case Kind::Bool:
            static_cast<QCheckBox*>(control)->setChecked(getBool(section, key, absent == QLatin1String("1")));
            break;
        case Kind::Tray:
            static_cast<QCheckBox*>(control)->setChecked(getBool(section, key, host.TrayAutoHide()));
            break;
        case Kind::Position: {
            auto* box = static_cast<QComboBox*>(control);
            const int position = config ? config->GetValueInt(section, key, -1) : -1;
            box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
            break;
        }
        case Kind::CodePage:
            // Chosen once the list is filled.
            break;
        case Kind::Text:
        case Kind::Number:
            setSpin(static_cast<QSpinBox*>(control), get(section, key, absent), absent);
            break;
        case Kind::Folder:
            static_cast<TPathEdit*>(control)->setText(get(section, key, absent));
            break;
        }
    }
    // Stored by the main window when it closes; until then what it shows now.
    mnOpcShowStatus->setChecked(getBool(kWindows, QStringLiteral("ShowStatus"), host.StatusBarShown()));
    mnOpcShowMainMenu->setChecked(getBool(kWindows, QStringLiteral("ShowMainMenu"), host.MainMenuAttached()));
}

void TfUstawienia::FillCodePages()
{
    cbStronaKodowa->clear();
    cbStronaKodowa->addItem(QStringLiteral("Domyślnie"));
    for (const CodePageMenuEntry& entry : CodePageMenuEntries())
        if (!entry.IsSeparator())
            cbStronaKodowa->addItem(QString(entry.Caption).remove(u'&'));
    SettingsStore* config = App().Config();
    const QString stored = config ? config->GetValue(QStringLiteral("Program"), QStringLiteral("DefaultCodePage"),
                                                     QStringLiteral("Domyślnie"))
                                  : QStringLiteral("Domyślnie");
    // MatchFixedString compares without case; a page no longer listed falls back to the default.
    const int found = stored.isEmpty() ? -1 : cbStronaKodowa->findText(stored, Qt::MatchFixedString);
    cbStronaKodowa->setCurrentIndex(found >= 0 ? found : 0);
}

void TfUstawienia::LoadRegistry()
{
    const Registry& registry = Registry::User();
    if (!registry.KeyExists(kTaldrixRegistryKey))
        return;
    mnOpcOnlyOneInstance->setChecked(
        registry.ReadBool(kTaldrixRegistryKey, kOnlyOneInstance, mnOpcOnlyOneInstance->isChecked()));
    mnShowStartForm->setChecked(registry.ReadBool(kTaldrixRegistryKey, kShowStartForm, mnShowStartForm->isChecked()));
}

void TfUstawienia::ZapiszUstawienia()
{
    BeginWaitCursor();
    WorkspaceHost& host = Workspace();
    host.SetStatusBarShown(mnOpcShowStatus->isChecked());
    host.SetMainMenuAttached(mnOpcShowMainMenu->isChecked());
    host.SetTrayAutoHide(mnOpcMinimizeToTray->isChecked());
    SettingsStore* config = App().Config();
    const bool toolPanelBefore =
        config && config->GetValueBool(QStringLiteral("Program"), QStringLiteral("ShowToolPanel"), false);
    const QString failure = StoreRows();
    if (!failure.isEmpty()) {
        EndWaitCursor();
        ShowMarkupError(failure);
        return;
    }
    QStringList failures = WriteRegistryAndAutostart();
    try {
        host.LoadConfig(false);
    } catch (const std::exception& e) {
        failures << QStringLiteral("Nie udało się zastosować ustawień w oknie programu.<br>") +
                        EscapeMarkup(ExceptionMessage(e));
    }
    ApplyToDocuments(cbShowToolPanel->isChecked() != toolPanelBefore);
    EndWaitCursor();
    accept();
    // Told, not passed over: the stored settings hold, but the next start would not follow
    // what the user chose.
    for (const QString& failure : failures)
        ShowMarkupError(failure);
}

QString TfUstawienia::StoreRows()
{
    SettingsStore* config = App().Config();
    if (!config)
        return {};
    // All rows or none: a store failing half-way would otherwise mix new and old settings.
    auto* lum = dynamic_cast<TLumConfig*>(config);
    TLumDatabase* db = lum ? lum->LumDB() : nullptr;
    try {
        RunInTransaction(db, [&] {
            for (const Row& row : kRows) {
                const QString section = latin(row.section);
                const QString key = latin(row.key);
                QWidget* control = findChild<QWidget*>(latin(row.control));
                switch (row.kind) {
                case Kind::Bool:
                case Kind::Tray:
                    config->SetValueBool(section, key, static_cast<QCheckBox*>(control)->isChecked());
                    break;
                case Kind::Position:
                    config->SetValueInt(section, key, static_cast<QComboBox*>(control)->currentIndex());
                    break;
                case Kind::CodePage:
                    config->SetValue(section, key, static_cast<QComboBox*>(control)->currentText());
                    break;
                case Kind::Text:
                    config->SetValue(section, key, QString::number(static_cast<QSpinBox*>(control)->value()));
                    break;
                case Kind::Number:
                    config->SetValueInt(section, key, static_cast<QSpinBox*>(control)->value());
                    break;
                case Kind::Folder:
                    config->SetValue(section, key, static_cast<TPathEdit*>(control)->text());
                    break;
                }
            }
            // The main window stores its bars only when it closes; a menu switched off here
            // would come back as soon as the settings are applied again below.
            config->SetValueBool(kWindows, QStringLiteral("ShowStatus"), mnOpcShowStatus->isChecked());
            config->SetValueBool(kWindows, QStringLiteral("ShowMainMenu"), mnOpcShowMainMenu->isChecked());
        });
    } catch (const std::exception& e) {
        return QStringLiteral("Nie udało się zapisać ustawień programu.<br>") + EscapeMarkup(ExceptionMessage(e));
    }
    return {};
}

QStringList TfUstawienia::WriteRegistryAndAutostart()
{
    QStringList failures;
    Registry& registry = Registry::User();
    const bool written = registry.WriteBool(kTaldrixRegistryKey, kOnlyOneInstance, mnOpcOnlyOneInstance->isChecked()) &&
                         registry.WriteBool(kTaldrixRegistryKey, kShowStartForm, mnShowStartForm->isChecked());
    if (!written)
        failures << QStringLiteral("Nie można zapisać ustawień uruchamiania programu (%1): %2")
                        .arg(EscapeMarkup(registry.FilePath()), EscapeMarkup(registry.ErrorString()));
    DesktopIntegration desktop(FProgramPath);
    if (!desktop.SetAutostart(cbOpcAutoStart->isChecked()))
        failures << QStringLiteral("Nie udało się zmienić uruchamiania wraz z systemem.<br>") +
                        EscapeMarkup(desktop.LastError());
    return failures;
}

void TfUstawienia::ApplyToDocuments(bool ToolPanelSwitched)
{
    for (int tabSet : {0, 1})
        for (TfOkno* okno : Workspace().DocumentWindows(tabSet))
            if (okno) {
                okno->WprowadzUstawieniaEdytora();
                okno->ClearMemSearchSel();
                // Only a switch: pressing OK again must not bring back a panel the user
                // closed in one document since.
                if (ToolPanelSwitched)
                    okno->FollowToolPanelSetting();
            }
}
