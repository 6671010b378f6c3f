#pragma once
// What scripts read from the registry: a value, or the names of a key's sub-keys. A script
// names the key as "ROOT\path"; the root words are exact ("HKCU", "HKEY_CURRENT_USER",
// "HKCR", "HKEY_CLASSES_ROOT", "HKLM", "HKEY_LOCAL_MACHINE"). Any other first part, or a
// path without "\", reads the current user's hive: "hklm\x" is "x" there. Reads never
// create a key.

#include <QString>

class Registry;

// The value's text; the default when the key path or the value name is empty, or the
// value is missing. A value that holds no text raises ERegistryException, which reaches
// the script.
QString ScriptReadRegistryValue(const Registry& store, const QString& keyPath, const QString& valueName,
                                const QString& defaultValue);
// The names of the key's sub-keys, each followed by CR LF; empty for an empty path or a
// missing key.
QString ScriptReadRegistryKeys(const Registry& store, const QString& keyPath);
