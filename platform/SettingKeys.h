#pragma once
// The program settings that more than one place reads or the settings window shows: each
// one with its section, its name and the value that stands for it while nothing is
// stored. Every reader goes through its entry here, so a key is spelled once and has one
// default; a key that a single place reads stays with that place.
//
// The typed reads take the store as App().Config() hands it out: without a store (none
// opened yet, a tool without one) they answer the default.

#include "platform/SettingsStore.h"

#include <QString>

template <typename T>
struct SettingKey {
    const char* Section;
    const char* Name;
    T Default;
};

using BoolSetting = SettingKey<bool>;
using IntSetting = SettingKey<int>;
using TextSetting = SettingKey<const char*>;  // UTF-8

namespace ProgramSettings {

// ---- the main window ----
inline constexpr BoolSetting OpcMDI{"Windows", "OpcMDI", true};  // windows, not tabs
inline constexpr BoolSetting MinimizeOnClose{"Windows", "MinimizeOnClose", false};
inline constexpr BoolSetting DownloadByWeb{"Windows", "DownloadByWeb", true};
inline constexpr BoolSetting DownloadByWebBeta{"Windows", "DownloadByWebBeta", false};
inline constexpr TextSetting UpdateUrl{"Windows", "UpdateUrl", ""};
inline constexpr BoolSetting AlwaysCenter{"Windows", "AlwaysCenter", false};
inline constexpr BoolSetting AlwaysOnTop{"Windows", "AlwaysOnTop", false};
// Readers keep what the window does now while nothing is stored (ReadSettingOr).
inline constexpr BoolSetting MinimizeToTray{"Windows", "MinimizeToTray", false};
inline constexpr BoolSetting ShowStatus{"Windows", "ShowStatus", true};
inline constexpr BoolSetting ShowMainMenu{"Windows", "ShowMainMenu", true};
inline constexpr BoolSetting ShowStartForm{"Windows", "ShowStartForm", true};

// ---- the program ----
inline constexpr BoolSetting OpenNotClosedFiles{"Program", "OpenNotClosedFiles", true};
inline constexpr BoolSetting StartForm{"Program", "StartForm", true};
inline constexpr BoolSetting Tips{"Program", "Tips", true};
inline constexpr BoolSetting ShowOneTab{"Program", "ShowOneTab", true};
inline constexpr BoolSetting ShowCloseTab{"Program", "ShowCloseTab", true};
inline constexpr BoolSetting ShowAnimations{"Program", "ShowAnimations", true};
inline constexpr BoolSetting ShowToolPanel{"Program", "ShowToolPanel", false};
inline constexpr IntSetting MaxMRU{"Program", "MaxMRU", 15};
// What a new document starts with: a coding's position in the list, a break format, a
// code page's caption (none: the program's ANSI page).
inline constexpr IntSetting DefaultEncoding{"Program", "DefaultEncoding", 3};
inline constexpr IntSetting DefaultFormat{"Program", "DefaultFormat", 0};
inline constexpr TextSetting DefaultCodePage{"Program", "DefaultCodePage", ""};
inline constexpr BoolSetting FileSaveAdd{"Program", "FileSaveAdd", true};
inline constexpr BoolSetting FileSaveBackup{"Program", "FileSaveBackup", true};
inline constexpr BoolSetting FileSaveBackupAuto{"Program", "FileSaveBackupAuto", true};
inline constexpr IntSetting FileSaveBackupCount{"Program", "FileSaveBackupCount", 30};
inline constexpr TextSetting FileSaveBackupFolder{"Program", "FileSaveBackupFolder", ""};

// ---- the editor of a document window ----
inline constexpr BoolSetting LineNumbers{"Editor", "LineNumbers", true};
inline constexpr BoolSetting LightCurrentLine{"Editor", "LightCurrentLine", false};
inline constexpr BoolSetting NoTrimWhite{"Editor", "NoTrimWhite", false};
inline constexpr BoolSetting WordWrap{"Editor", "WordWrap", false};
inline constexpr BoolSetting Fold{"Editor", "Fold", true};
inline constexpr BoolSetting Caret{"Editor", "Caret", false};  // a free caret
inline constexpr BoolSetting VariableHorzScrollBar{"Editor", "VariableHorzScrollBar", true};
inline constexpr BoolSetting VariableHorBar10{"Editor", "VariableHorBar10", true};
inline constexpr BoolSetting ScrollLastLine{"Editor", "ScrollLastLine", false};
inline constexpr BoolSetting AutoSelect{"Editor", "AutoSelect", true};
inline constexpr BoolSetting AutoSelectN{"Editor", "AutoSelectN", false};
inline constexpr BoolSetting UndoAfterSave{"Editor", "UndoAfterSave", false};
inline constexpr BoolSetting GroupUndo{"Editor", "GroupUndo", true};

// ---- formatting, completion and the dynamic syntax ----
inline constexpr BoolSetting FormatCSSLine{"Functions", "FormatCSSLine", false};
inline constexpr BoolSetting AutoCloseBrackets{"Automat", "AutoCloseBrackets", true};
inline constexpr BoolSetting AutoCloseTags{"Automat", "AutoCloseTags", true};
inline constexpr BoolSetting ShowAutoComplete{"Automat", "ShowAutoComplete", true};
inline constexpr BoolSetting ShowAutoHints{"Automat", "ShowAutoHints", true};
inline constexpr IntSetting ShowAutoCompleteValue{"Automat", "ShowAutoCompleteValue", 1000};
inline constexpr IntSetting ShowAutoHintsValue{"Automat", "ShowAutoHintsValue", 1000};
inline constexpr BoolSetting PHPShowStandardFunctions{"Automat", "PHPShowStandardFunctions", true};
inline constexpr BoolSetting PHPDynamicSyntax{"Automat", "PHPDynamicSyntax", true};
inline constexpr BoolSetting DynSyntaxHTML{"Automat", "DynSyntaxHTML", true};
inline constexpr BoolSetting DynSyntaxXML{"Automat", "DynSyntaxXML", true};
inline constexpr BoolSetting DynSyntaxPHP{"Automat", "DynSyntaxPHP", true};
inline constexpr BoolSetting DynSyntaxPAS{"Automat", "DynSyntaxPAS", true};

}  // namespace ProgramSettings

// ---- typed reads and writes ----

template <typename T>
QString SettingSection(const SettingKey<T>& Key)
{
    return QString::fromLatin1(Key.Section);
}
template <typename T>
QString SettingName(const SettingKey<T>& Key)
{
    return QString::fromLatin1(Key.Name);
}

inline bool ReadSetting(SettingsStore* Store, const BoolSetting& Key)
{
    return Store ? Store->GetValueBool(SettingSection(Key), SettingName(Key), Key.Default) : Key.Default;
}
inline int ReadSetting(SettingsStore* Store, const IntSetting& Key)
{
    return Store ? Store->GetValueInt(SettingSection(Key), SettingName(Key), Key.Default) : Key.Default;
}
// No default is a null string, which the readers tell from a stored one by isEmpty.
inline QString TextSettingDefault(const TextSetting& Key)
{
    return *Key.Default ? QString::fromUtf8(Key.Default) : QString();
}
inline QString ReadSetting(SettingsStore* Store, const TextSetting& Key)
{
    const QString absent = TextSettingDefault(Key);
    return Store ? Store->GetValue(SettingSection(Key), SettingName(Key), absent) : absent;
}

// The stored value, or `Shown` while none is stored: for a window that keeps what it
// shows now until the user has chosen.
inline bool ReadSettingOr(SettingsStore* Store, const BoolSetting& Key, bool Shown)
{
    return Store ? Store->GetValueBool(SettingSection(Key), SettingName(Key), Shown) : Shown;
}

inline void WriteSetting(SettingsStore& Store, const BoolSetting& Key, bool Value)
{
    Store.SetValueBool(SettingSection(Key), SettingName(Key), Value);
}
inline void WriteSetting(SettingsStore& Store, const IntSetting& Key, int Value)
{
    Store.SetValueInt(SettingSection(Key), SettingName(Key), Value);
}
inline void WriteSetting(SettingsStore& Store, const TextSetting& Key, const QString& Value)
{
    Store.SetValue(SettingSection(Key), SettingName(Key), Value);
}
