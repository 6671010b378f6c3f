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
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"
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
    QString absent;  // the value used when the key is absent
};

Row row(const char* control, const BoolSetting& key, Kind kind = Kind::Bool)
{
    return {control, key.Section, key.Name, kind, key.Default ? QStringLiteral("1") : QStringLiteral("0")};
}
Row row(const char* control, const IntSetting& key, Kind kind)
{
    return {control, key.Section, key.Name, kind, QString::number(key.Default)};
}
Row row(const char* control, const TextSetting& key, Kind kind)
{
    return {control, key.Section, key.Name, kind, TextSettingDefault(key)};
}

// Every stored control, in the order "&OK" writes them.
const Row kRows[] = {
    row("mnOpcMDI", ProgramSettings::OpcMDI),
    row("mnOpcMinimalizujPrzyZamykaniu", ProgramSettings::MinimizeOnClose),
    row("mnOpcPobierajWWW", ProgramSettings::DownloadByWeb),
    row("mnOpcPobierajWWWBeta", ProgramSettings::DownloadByWebBeta),
    row("mnOpcAlwaysCenter", ProgramSettings::AlwaysCenter),
    row("mnOpcAlwaysOnTop", ProgramSettings::AlwaysOnTop),
    row("mnOpcMinimizeToTray", ProgramSettings::MinimizeToTray, Kind::Tray),
    row("mnShowStartForm", ProgramSettings::ShowStartForm),
    row("mnOpcOpenNotClosedFiles", ProgramSettings::OpenNotClosedFiles),
    row("cbKodowanie", ProgramSettings::DefaultEncoding, Kind::Position),
    row("cbFormatPliku", ProgramSettings::DefaultFormat, Kind::Position),
    row("cbStronaKodowa", ProgramSettings::DefaultCodePage, Kind::CodePage),
    row("cbShowOneTab", ProgramSettings::ShowOneTab),
    row("cbShowCloseTab", ProgramSettings::ShowCloseTab),
    row("cbOpcAnimation", ProgramSettings::ShowAnimations),
    row("cbShowToolPanel", ProgramSettings::ShowToolPanel),
    row("opcMaxMRU", ProgramSettings::MaxMRU, Kind::Text),
    row("opcFileSaveAdd", ProgramSettings::FileSaveAdd),
    row("opcFileSaveBackup", ProgramSettings::FileSaveBackup),
    row("opcFileSaveBackupAuto", ProgramSettings::FileSaveBackupAuto),
    row("opcFileSaveBackupCount", ProgramSettings::FileSaveBackupCount, Kind::Text),
    row("opcFileSaveBackupFolder", ProgramSettings::FileSaveBackupFolder, Kind::Folder),
    row("opcNumerowanie", ProgramSettings::LineNumbers),
    row("opcPodswietlanie", ProgramSettings::LightCurrentLine),
    row("opcNoTrimWhite", ProgramSettings::NoTrimWhite),
    row("opcWordWrap", ProgramSettings::WordWrap),
    row("opcFold", ProgramSettings::Fold),
    row("opcCaret", ProgramSettings::Caret),
    row("opcVariableHorBar", ProgramSettings::VariableHorzScrollBar),
    row("opcVariableHorBar10", ProgramSettings::VariableHorBar10),
    row("opcScrollLastLine", ProgramSettings::ScrollLastLine),
    row("opcAutoSelect", ProgramSettings::AutoSelect),
    row("opcAutoSelectN", ProgramSettings::AutoSelectN),
    row("opcUndoAfterSave", ProgramSettings::UndoAfterSave),
    row("opcGroupUndo", ProgramSettings::GroupUndo),
    row("cbFormatCSSLine", ProgramSettings::FormatCSSLine),
    row("cbAutoCloseBrackets", ProgramSettings::AutoCloseBrackets),
    row("cbAutoCloseTags", ProgramSettings::AutoCloseTags),
    row("cbShowAutoComplete", ProgramSettings::ShowAutoComplete),
    row("cbShowAutoHints", ProgramSettings::ShowAutoHints),
    row("cbShowAutoCompleteValue", ProgramSettings::ShowAutoCompleteValue, Kind::Number),
    row("cbShowAutoHintsValue", ProgramSettings::ShowAutoHintsValue, Kind::Number),
    row("cbPHPShowStandardFunctions", ProgramSettings::PHPShowStandardFunctions),
    row("cbPHPDynamicSyntax", ProgramSettings::PHPDynamicSyntax),
    row("cbDynHTML", ProgramSettings::DynSyntaxHTML),
    row("cbDynXML", ProgramSettings::DynSyntaxXML),
    row("cbDynPHP", ProgramSettings::DynSyntaxPHP),
    row("cbDynPAS", ProgramSettings::DynSyntaxPAS),
};

QString latin(const char* text) { return QString::fromLatin1(text); }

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
        const QString& absent = row.absent;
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
            // The list shows no choice until one is stored, whatever a new document
            // starts with meanwhile.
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
    mnOpcShowStatus->setChecked(ReadSettingOr(config, ProgramSettings::ShowStatus, host.StatusBarShown()));
    mnOpcShowMainMenu->setChecked(ReadSettingOr(config, ProgramSettings::ShowMainMenu, host.MainMenuAttached()));
}

void TfUstawienia::FillCodePages()
{
    cbStronaKodowa->clear();
    cbStronaKodowa->addItem(QStringLiteral("Domyślnie"));
    for (const CodePageMenuEntry& entry : CodePageMenuEntries())
        if (!entry.IsSeparator())
            cbStronaKodowa->addItem(QString(entry.Caption).remove(u'&'));
    SettingsStore* config = App().Config();
    const QString stored = ReadSetting(config, ProgramSettings::DefaultCodePage);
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
    const bool toolPanelBefore = ReadSetting(config, ProgramSettings::ShowToolPanel);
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
    // All rows or none.
    try {
        SettingsStore::Batch batch(*config);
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
        WriteSetting(*config, ProgramSettings::ShowStatus, mnOpcShowStatus->isChecked());
        WriteSetting(*config, ProgramSettings::ShowMainMenu, mnOpcShowMainMenu->isChecked());
        batch.Commit();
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
