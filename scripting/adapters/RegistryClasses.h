#pragma once
// The registry classes scripts use (TRegistry, TRegIniFile, TRegistryIniFile) over the
// program's per-user store. A script names keys under the roots it knows by their handle
// values; every root lives in the one per-user file, so writes under the machine-wide roots
// never leave the user's own store. Keys are opened by path and remembered by path: a
// handle is only a number the script can compare.

#include "platform/Exception.h"
#include "platform/Registry.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

TALDRIX_DECLARE_EXCEPTION(ERegistryException, Exception)

namespace RegistryRoots {
constexpr quint64 ClassesRoot = 0x80000000;
constexpr quint64 CurrentUser = 0x80000001;
constexpr quint64 LocalMachine = 0x80000002;
constexpr quint64 Users = 0x80000003;
constexpr quint64 CurrentConfig = 0x80000005;
}  // namespace RegistryRoots

namespace RegistryAccess {
constexpr quint32 SetValue = 0x0002;
constexpr quint32 CreateSubKey = 0x0004;
constexpr quint32 Read = 0x20019;
constexpr quint32 AllAccess = 0xF003F;
}  // namespace RegistryAccess

class TRegistry {
public:
    explicit TRegistry(std::shared_ptr<Registry> store);
    virtual ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    quint64 RootKey() const { return FRootKey; }
    // Any value is kept; one that names no root makes every key operation fail.
    void SetRootKey(quint64 root);
    quint32 Access() const { return FAccess; }
    void SetAccess(quint32 access) { FAccess = access; }
    // Writes always reach the file at once; the flag is only kept.
    bool LazyWrite() const { return FLazyWrite; }
    void SetLazyWrite(bool lazy) { FLazyWrite = lazy; }
    quint64 CurrentKey() const { return FCurrentKey; }
    // The open key's path below its root, "" for none.
    const QString& CurrentPath() const { return FCurrentPath; }

    // A path is taken below the open key, or below the root when it starts with "\" or no
    // key is open.
    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    bool CreateKey(const QString& key);  // raises when the key cannot be made
    bool DeleteKey(const QString& key);
    bool KeyExists(const QString& key) const;
    void MoveKey(const QString& oldName, const QString& newName, bool deleteOld);
    bool HasSubKeys() const;
    QStringList GetKeyNames() const;
    QStringList GetValueNames() const;

    bool ValueExists(const QString& name) const;
    bool DeleteValue(const QString& name);
    void RenameValue(const QString& oldName, const QString& newName);
    int GetDataSize(const QString& name) const;  // -1 when missing
    RegDataType GetDataType(const QString& name) const;

    // Text of a missing value is ""; every other read of a missing value or of a value of
    // another type raises ERegistryException naming the value.
    QString ReadString(const QString& name) const;
    qint32 ReadInteger(const QString& name) const;
    bool ReadBool(const QString& name) const;
    double ReadFloat(const QString& name) const;    // also dates and times: 8-byte binary
    qint64 ReadCurrency(const QString& name) const; // amount times 10000, 8-byte binary
    // The binary value when it is at most `maxCount` bytes; null when missing.
    std::optional<QByteArray> ReadBinaryData(const QString& name, qint64 maxCount) const;

    void WriteString(const QString& name, const QString& value);
    void WriteExpandString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, qint32 value);
    void WriteBool(const QString& name, bool value);
    void WriteFloat(const QString& name, double value);
    void WriteCurrency(const QString& name, qint64 scaled);
    void WriteBinaryData(const QString& name, const QByteArray& bytes);

    // Hives and other computers' registries do not exist here.
    static bool Unavailable() { return false; }

protected:
    // The full store path of a key named as a script names it; null when the root is
    // unknown or the path is deeper or longer than a registry allows.
    std::optional<QString> FullPath(const QString& key) const;
    // The open key's full path; raises for writes when none is open or it is read-only.
    const QString& WritableKey(const QString& valueName) const;
    bool ReadOnlyAccess() const { return (FAccess & (RegistryAccess::SetValue | RegistryAccess::CreateSubKey)) == 0; }
    Registry& Store() const { return *FStore; }
    void Put(const QString& key, const QString& name, const RegValue& value);
    RegValue Get(const QString& key, const QString& name, RegDataType a, RegDataType b) const;
    const QString& OpenFull() const { return FCurrentFull; }

private:
    bool Open(const QString& key, bool canCreate, bool readOnly);

    std::shared_ptr<Registry> FStore;
    quint64 FRootKey = RegistryRoots::CurrentUser;
    quint32 FAccess = RegistryAccess::AllAccess;
    bool FLazyWrite = true;
    quint64 FCurrentKey = 0;
    QString FCurrentPath;
    QString FCurrentFull;
    bool FReadOnly = false;
};

// The registry seen as an INI file: the key given at creation holds the sections as
// subkeys. Numbers and Booleans are written as text, as INI files hold them.
class TRegIniFile : public TRegistry {
public:
    TRegIniFile(std::shared_ptr<Registry> store, const QString& fileName);

    const QString& FileName() const { return FFileName; }
    QString ReadString(const QString& section, const QString& name, const QString& def) const;
    qint32 ReadInteger(const QString& section, const QString& name, qint32 def) const;
    bool ReadBool(const QString& section, const QString& name, bool def) const;
    void WriteString(const QString& section, const QString& name, const QString& value);
    void WriteInteger(const QString& section, const QString& name, qint32 value);
    void WriteBool(const QString& section, const QString& name, bool value);
    QStringList ReadSection(const QString& section) const;
    QStringList ReadSections() const;
    QStringList ReadSectionValues(const QString& section) const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& name);

    // The value of a section as stored, null when missing.
    std::optional<RegValue> Value(const QString& section, const QString& name) const;
    // Writes a value into a section, making the section when missing.
    void PutValue(const QString& section, const QString& name, const RegValue& value);

private:
    std::optional<QString> SectionPath(const QString& section) const;
    QString FFileName;
};

// The common INI-file operations over a TRegIniFile it owns: typed values keep their
// registry types (numbers of a date or a float as 8-byte binary), reads of anything else
// give the default.
class TRegistryIniFile {
public:
    TRegistryIniFile(std::shared_ptr<Registry> store, const QString& fileName);

    const std::shared_ptr<TRegIniFile>& RegIniFile() const { return FIni; }
    double ReadFloat(const QString& section, const QString& name, double def) const;
    qint32 ReadInteger(const QString& section, const QString& name, qint32 def) const;
    QString ReadString(const QString& section, const QString& name, const QString& def) const;
    // Null when the value is missing or no binary value.
    std::optional<QByteArray> ReadBinary(const QString& section, const QString& name) const;
    void WriteFloat(const QString& section, const QString& name, double value);
    void WriteInteger(const QString& section, const QString& name, qint32 value);
    void WriteString(const QString& section, const QString& name, const QString& value);
    void WriteBinary(const QString& section, const QString& name, const QByteArray& bytes);

private:
    std::shared_ptr<TRegIniFile> FIni;
};
