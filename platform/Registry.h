#pragma once
// The per-user registry of the program: keys holding typed values, kept in one INI file
// ($XDG_CONFIG_HOME/Taldrix/registry.ini). Keys are paths with "\" between the parts,
// compared without case; a path without a root name lies under HKEY_CURRENT_USER.
// Several processes share the file: every write re-reads it under a lock and replaces
// it atomically, every read picks up what another process wrote.
// Lines the store does not understand (a type of a newer version, a hand edit) are kept
// and written back unchanged; before it first rewrites such a file it keeps a copy of it
// beside it ("registry.ini.bak", then ".bak.1", ...). A file that cannot be read is never
// written over.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

enum class RegDataType { Unknown = 0, String = 1, ExpandString = 2, Integer = 3, Binary = 4 };

struct RegValue {
    RegDataType type = RegDataType::Unknown;
    QString text;        // String, ExpandString
    qint32 integer = 0;  // Integer
    QByteArray binary;   // Binary
};

class Registry {
public:
    explicit Registry(QString filePath);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The store of the current user, in Folders().configFolder.
    static Registry& User();

    const QString& FilePath() const { return FPath; }
    // Empty after a successful operation; the reason of the last failed write otherwise.
    const QString& ErrorString() const { return FError; }

    bool KeyExists(const QString& key) const;
    bool CreateKey(const QString& key);
    bool DeleteKey(const QString& key);  // the key with all its subkeys
    // Copies `from` with its values and subkeys under `to` (merging into what is there) and,
    // with `deleteSource`, removes `from`: one rewrite of the file, so a failed write leaves
    // everything as it was. False when `from` is missing or `to` lies inside it.
    bool MoveKey(const QString& from, const QString& to, bool deleteSource);
    QStringList GetKeyNames(const QString& key) const;
    QStringList GetValueNames(const QString& key) const;

    bool ValueExists(const QString& key, const QString& name) const;
    RegDataType GetDataType(const QString& key, const QString& name) const;
    int GetDataSize(const QString& key, const QString& name) const;
    std::optional<RegValue> Read(const QString& key, const QString& name) const;

    // Typed reads give `def` when the key or value is missing or holds another type.
    qint32 ReadInteger(const QString& key, const QString& name, qint32 def) const;
    bool ReadBool(const QString& key, const QString& name, bool def) const;
    QString ReadString(const QString& key, const QString& name, const QString& def) const;
    QByteArray ReadBinary(const QString& key, const QString& name, const QByteArray& def = {}) const;
    double ReadFloat(const QString& key, const QString& name, double def) const;  // 8-byte binary

    // Writes create the key when missing; false (with ErrorString) when the file cannot be written.
    bool Write(const QString& key, const QString& name, const RegValue& value);
    bool WriteInteger(const QString& key, const QString& name, qint32 value);
    bool WriteBool(const QString& key, const QString& name, bool value);
    bool WriteString(const QString& key, const QString& name, const QString& value);
    bool WriteExpandString(const QString& key, const QString& name, const QString& value);
    bool WriteBinary(const QString& key, const QString& name, const QByteArray& value);
    bool WriteFloat(const QString& key, const QString& name, double value);
    bool DeleteValue(const QString& key, const QString& name);
    bool RenameValue(const QString& key, const QString& oldName, const QString& newName);

    // The canonical form of a key path: root name first, single "\" between parts.
    static QString NormalizeKey(const QString& key);

    struct Stamp {
        bool exists = false;
        quint64 inode = 0;
        qint64 mtimeNs = 0;
        qint64 size = 0;
        bool operator==(const Stamp&) const = default;
    };

private:
    struct Data;
    void refresh() const;
    template <typename Change>
    bool modify(Change change);

    QString FPath;
    mutable std::unique_ptr<Data> FData;
    mutable Stamp FStamp;
    QString FError;
};

// The program's own key and the values the start-up reads.
inline const QString kTaldrixRegistryKey = QStringLiteral("Software\\Orlumen\\Taldrix3");
