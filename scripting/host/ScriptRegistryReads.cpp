/*
 * Reads registry values and sub-key names for scripts. Both readers return early on an empty path
 * and then let ScriptKey turn the script's path into one that starts with a full hive name.
 * Missing data gives the default or an empty text, while a value of the wrong type raises.
 */
#include "scripting/host/ScriptRegistryReads.h"

#include "platform/Registry.h"
#include "scripting/pascal/PascalErrors.h"

#include <QStringList>

namespace {

// The key the script means, with its hive spelt out so that the store reads no root of
// its own into the rest.
QString ScriptKey(const QString& keyPath)
{
    // The split is at the first backslash: HKLM\Software\X becomes HKEY_LOCAL_MACHINE\Software\X.
    // An unknown first part is dropped, not kept, so foo\bar becomes HKEY_CURRENT_USER\bar.
    const qsizetype slash = keyPath.indexOf(u'\\');
    if (slash < 0)
        return QStringLiteral("HKEY_CURRENT_USER\\") + keyPath;
    const QString root = keyPath.left(slash);
    const QString key = keyPath.mid(slash + 1);
    QString hive = QStringLiteral("HKEY_CURRENT_USER");
    if (root == QLatin1String("HKEY_CLASSES_ROOT") || root == QLatin1String("HKCR"))
        hive = QStringLiteral("HKEY_CLASSES_ROOT");
    else if (root == QLatin1String("HKEY_LOCAL_MACHINE") || root == QLatin1String("HKLM"))
        hive = QStringLiteral("HKEY_LOCAL_MACHINE");
    return hive + u'\\' + key;
}

}  // namespace

QString ScriptReadRegistryValue(const Registry& store, const QString& keyPath, const QString& valueName,
                                const QString& defaultValue)
{
    if (keyPath.isEmpty() || valueName.isEmpty())
        return defaultValue;
    const QString key = ScriptKey(keyPath);
    const std::optional<RegValue> value = store.Read(key, valueName);
    if (!value)
        return defaultValue;
    // Numbers and binary data raise instead of giving the default.
    if (value->type != RegDataType::String && value->type != RegDataType::ExpandString)
        PascalRaise(u"ERegistryException", QStringLiteral("Invalid data type for '%1'").arg(valueName));
    return value->text;
}

QString ScriptReadRegistryKeys(const Registry& store, const QString& keyPath)
{
    if (keyPath.isEmpty())
        return {};
    const QString key = ScriptKey(keyPath);
    if (!store.KeyExists(key))
        return {};
    QString text;
    for (const QString& name : store.GetKeyNames(key))
        text += name + QStringLiteral("\r\n");
    return text;
}
