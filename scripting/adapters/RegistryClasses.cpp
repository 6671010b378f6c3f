/*
 * Turns the key names a script gives into full store paths and carries out the registry operations
 * on a shared Registry store. FullPath joins the root's name, the open key's path and the given
 * name; Open remembers the result, and the value methods of TRegistry work on that remembered key,
 * so a key must be open first. TRegIniFile opens its key at construction and resolves sections
 * below it. TRegistryIniFile wraps such an object and gives defaults for stored types that
 * TRegIniFile would refuse.
 */
#include "scripting/adapters/RegistryClasses.h"

#include <atomic>
#include <cstring>

namespace {

// What a registry allows: deeper or longer paths are refused before the store builds
// thousands of parent keys for them.
constexpr int kMaxDepth = 512;
constexpr int kMaxPartLength = 255;

// Starts above 0 because a current key of 0 means that none is open. It is atomic so that objects
// opening keys on different threads still draw different numbers.
std::atomic<quint64> g_nextHandle{0x1000};

// An unknown handle gives null, which makes FullPath null and so stops the key operations.
std::optional<QString> RootName(quint64 root)
{
    switch (root) {
    case RegistryRoots::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegistryRoots::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryRoots::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegistryRoots::Users: return QStringLiteral("HKEY_USERS");
    case RegistryRoots::CurrentConfig: return QStringLiteral("HKEY_CURRENT_CONFIG");
    default: return std::nullopt;
    }
}

// Skipping empty parts drops leading, trailing and doubled backslashes: "\A\\B\" gives A and B,
// and "" gives an empty list, which stands for the starting key itself.
QStringList Parts(const QString& key) { return key.split(u'\\', Qt::SkipEmptyParts); }

// The limits are inclusive: 512 parts of 255 characters pass. The root's name is not counted, as
// FullPath adds it after this check.
bool Acceptable(const QStringList& parts)
{
    if (parts.size() > kMaxDepth)
        return false;
    for (const QString& p : parts)
        if (p.size() > kMaxPartLength)
            return false;
    return true;
}

// Being noreturn, it lets callers use an optional right after the check that calls it. The reason
// is appended after the name is filled in, so a percent sign in the reason is not taken for a
// placeholder.
[[noreturn]] void Fail(const QString& format, const QString& name, const QString& why = {})
{
    throw ERegistryException(format.arg(name) + (why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)));
}

// Copies the bytes in the machine's own order, so `data` must point to at least 8 readable bytes.
// The copy is deep, which lets callers pass the address of a parameter.
QByteArray Bytes8(const void* data)
{
    return QByteArray(static_cast<const char*>(data), 8);
}

RegValue Binary(const QByteArray& bytes)
{
    RegValue v;
    v.type = RegDataType::Binary;
    v.binary = bytes;
    return v;
}

RegValue Text(const QString& text, RegDataType type = RegDataType::String)
{
    RegValue v;
    v.type = type;
    v.text = text;
    return v;
}

RegValue Dword(qint32 value)
{
    RegValue v;
    v.type = RegDataType::Integer;
    v.integer = value;
    return v;
}

// Only a binary value of exactly 8 bytes can hold a double; memcpy avoids reading through a
// pointer that may be misaligned for one.
std::optional<double> DoubleOf(const RegValue& v)
{
    if (v.type != RegDataType::Binary || v.binary.size() != 8)
        return std::nullopt;
    double d;
    std::memcpy(&d, v.binary.constData(), 8);
    return d;
}

const QString kGetFailed = QStringLiteral("Failed to get data for '%1'");
const QString kBadType = QStringLiteral("Invalid data type for '%1'");
const QString kSetFailed = QStringLiteral("Failed to set data for '%1'");
const QString kCreateFailed = QStringLiteral("Failed to create key %1");

}  // namespace

// ---------------------------------------------------------------- TRegistry

TRegistry::TRegistry(std::shared_ptr<Registry> store) : FStore(std::move(store)) {}

TRegistry::~TRegistry() = default;

// The open key's path is relative to its root, so a change of root must close it; otherwise
// relative names would join the old path to the new root. Setting the same root again keeps the
// key open.
void TRegistry::SetRootKey(quint64 root)
{
    if (root == FRootKey)
        return;
    FRootKey = root;
    CloseKey();
}

// With HKEY_CURRENT_USER as root and Software\App open, "Cfg" gives
// HKEY_CURRENT_USER\Software\App\Cfg, "\Cfg" gives HKEY_CURRENT_USER\Cfg and "" gives the open key
// itself. A result without a backslash is the root alone, which is how other methods recognise it.
std::optional<QString> TRegistry::FullPath(const QString& key) const
{
    const std::optional<QString> root = RootName(FRootKey);
    if (!root)
        return std::nullopt;
    const bool relative = !key.startsWith(u'\\');
    QStringList parts = relative && FCurrentKey ? Parts(FCurrentPath) : QStringList();
    parts += Parts(key);
    if (!Acceptable(parts))
        return std::nullopt;
    parts.prepend(*root);
    return parts.join(u'\\');
}

// The members change only after the key is found or made, so a failed open leaves the previously
// open key in place.
bool TRegistry::Open(const QString& key, bool canCreate, bool readOnly)
{
    const std::optional<QString> full = FullPath(key);
    if (!full)
        return false;
    const bool isRoot = !full->contains(u'\\');
    // A root counts as existing without asking the store. Read-only opening refuses to create even
    // when canCreate is set.
    if (!isRoot && !Store().KeyExists(*full)) {
        if (!canCreate || readOnly || !Store().CreateKey(*full))
            return false;
    }
    FCurrentFull = *full;
    // Cuts off the root's name and its backslash: HKEY_CURRENT_USER\Software\App leaves
    // Software\App, the form FullPath extends for relative names.
    FCurrentPath = isRoot ? QString() : full->mid(full->indexOf(u'\\') + 1);
    FCurrentKey = g_nextHandle.fetch_add(1);
    FReadOnly = readOnly;
    return true;
}

// The access is judged at the moment of opening: Read (0x20019) has neither the 0x0002 nor the
// 0x0004 bit, so the key opens read-only, while AllAccess has both. A later SetAccess does not
// alter the key already open.
bool TRegistry::OpenKey(const QString& key, bool canCreate) { return Open(key, canCreate, ReadOnlyAccess()); }

bool TRegistry::OpenKeyReadOnly(const QString& key) { return Open(key, false, true); }

void TRegistry::CloseKey()
{
    FCurrentKey = 0;
    FCurrentPath.clear();
    FCurrentFull.clear();
    FReadOnly = false;
}

// Only creates the key; the open key stays as it was. Failure raises instead of returning false.
bool TRegistry::CreateKey(const QString& key)
{
    const std::optional<QString> full = FullPath(key);
    if (!full || ReadOnlyAccess() || !Store().CreateKey(*full))
        Fail(kCreateFailed, key, full ? Store().ErrorString() : QString());
    return true;
}

bool TRegistry::DeleteKey(const QString& key)
{
    const std::optional<QString> full = FullPath(key);
    // The root itself is no key a script may delete: it would take every key with it.
    if (!full || ReadOnlyAccess() || !full->contains(u'\\'))
        return false;
    return Store().DeleteKey(*full);
}

bool TRegistry::KeyExists(const QString& key) const
{
    const std::optional<QString> full = FullPath(key);
    return full && (!full->contains(u'\\') || Store().KeyExists(*full));
}

// Both names are resolved against the open key. A missing source returns before the target and the
// access are looked at, so it raises nothing even with read-only access.
void TRegistry::MoveKey(const QString& oldName, const QString& newName, bool deleteOld)
{
    const std::optional<QString> from = FullPath(oldName);
    const std::optional<QString> to = FullPath(newName);
    if (!from || !from->contains(u'\\') || !Store().KeyExists(*from))
        return;  // nothing to move
    if (!to || ReadOnlyAccess() || !Store().MoveKey(*from, *to, deleteOld))
        Fail(QStringLiteral("Failed to move key %1"), oldName, to ? Store().ErrorString() : QString());
}

bool TRegistry::HasSubKeys() const { return !GetKeyNames().isEmpty(); }

QStringList TRegistry::GetKeyNames() const
{
    return FCurrentKey ? Store().GetKeyNames(FCurrentFull) : QStringList();
}

QStringList TRegistry::GetValueNames() const
{
    return FCurrentKey ? Store().GetValueNames(FCurrentFull) : QStringList();
}

bool TRegistry::ValueExists(const QString& name) const
{
    return FCurrentKey && Store().ValueExists(FCurrentFull, name);
}

// Without a writable open key this returns false, whereas RenameValue and the writes raise.
bool TRegistry::DeleteValue(const QString& name)
{
    if (!FCurrentKey || FReadOnly)
        return false;
    return Store().DeleteValue(FCurrentFull, name);
}

void TRegistry::RenameValue(const QString& oldName, const QString& newName)
{
    // Comes first so that a closed or read-only key raises even when there is nothing to rename.
    const QString& key = WritableKey(oldName);
    // An existing value under the new name is left alone rather than overwritten.
    if (!Store().ValueExists(key, oldName) || Store().ValueExists(key, newName))
        return;
    if (!Store().RenameValue(key, oldName, newName))
        Fail(kSetFailed, newName, Store().ErrorString());
}

int TRegistry::GetDataSize(const QString& name) const
{
    return FCurrentKey ? Store().GetDataSize(FCurrentFull, name) : -1;
}

RegDataType TRegistry::GetDataType(const QString& name) const
{
    return FCurrentKey ? Store().GetDataType(FCurrentFull, name) : RegDataType::Unknown;
}

// Accepts two types so that plain and expandable text can share one read; callers wanting a single
// type pass it twice. An empty key means that none is open and fails like a missing value.
RegValue TRegistry::Get(const QString& key, const QString& name, RegDataType a, RegDataType b) const
{
    const std::optional<RegValue> v = key.isEmpty() ? std::nullopt : Store().Read(key, name);
    if (!v)
        Fail(kGetFailed, name);
    if (v->type != a && v->type != b)
        Fail(kBadType, name);
    return *v;
}

QString TRegistry::ReadString(const QString& name) const
{
    // Checked first because Get would raise for a missing value, while text reads give "" for it,
    // as they do when no key is open.
    if (!ValueExists(name))
        return {};
    return Get(FCurrentFull, name, RegDataType::String, RegDataType::ExpandString).text;
}

qint32 TRegistry::ReadInteger(const QString& name) const
{
    return Get(FCurrentFull, name, RegDataType::Integer, RegDataType::Integer).integer;
}

bool TRegistry::ReadBool(const QString& name) const { return ReadInteger(name) != 0; }

double TRegistry::ReadFloat(const QString& name) const
{
    // Get has already ensured the binary type, so a null here means the size is not 8 bytes.
    const std::optional<double> d = DoubleOf(Get(FCurrentFull, name, RegDataType::Binary, RegDataType::Binary));
    if (!d)
        Fail(kBadType, name);
    return *d;
}

// Returns the scaled number, not the amount: 12.5 is stored and returned as 125000.
qint64 TRegistry::ReadCurrency(const QString& name) const
{
    const RegValue v = Get(FCurrentFull, name, RegDataType::Binary, RegDataType::Binary);
    if (v.binary.size() != 8)
        Fail(kBadType, name);
    qint64 scaled;
    std::memcpy(&scaled, v.binary.constData(), 8);
    return scaled;
}

// A size equal to maxCount passes; a larger value raises rather than being cut short. Data of
// unknown type is accepted alongside binary.
std::optional<QByteArray> TRegistry::ReadBinaryData(const QString& name, qint64 maxCount) const
{
    if (!ValueExists(name))
        return std::nullopt;
    const RegValue v = Get(FCurrentFull, name, RegDataType::Binary, RegDataType::Unknown);
    if (v.binary.size() > maxCount)
        Fail(kBadType, name);
    return v.binary;
}

// The reference is to the member itself, so its text changes with the next open or close. Writes
// call this before Put, which does no such check.
const QString& TRegistry::WritableKey(const QString& valueName) const
{
    if (!FCurrentKey || FReadOnly)
        Fail(kSetFailed, valueName,
             FCurrentKey ? QStringLiteral("the key is open for reading only") : QStringLiteral("no key is open"));
    return FCurrentFull;
}

void TRegistry::Put(const QString& key, const QString& name, const RegValue& value)
{
    if (!Store().Write(key, name, value))
        Fail(kSetFailed, name, Store().ErrorString());
}

void TRegistry::WriteString(const QString& name, const QString& value) { Put(WritableKey(name), name, Text(value)); }

void TRegistry::WriteExpandString(const QString& name, const QString& value)
{
    Put(WritableKey(name), name, Text(value, RegDataType::ExpandString));
}

void TRegistry::WriteInteger(const QString& name, qint32 value) { Put(WritableKey(name), name, Dword(value)); }

// Stored as the integer 1 or 0; ReadBool takes a nonzero integer as true.
void TRegistry::WriteBool(const QString& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TRegistry::WriteFloat(const QString& name, double value) { Put(WritableKey(name), name, Binary(Bytes8(&value))); }

void TRegistry::WriteCurrency(const QString& name, qint64 scaled) { Put(WritableKey(name), name, Binary(Bytes8(&scaled))); }

void TRegistry::WriteBinaryData(const QString& name, const QByteArray& bytes)
{
    Put(WritableKey(name), name, Binary(bytes));
}

// ---------------------------------------------------------------- TRegIniFile

TRegIniFile::TRegIniFile(std::shared_ptr<Registry> store, const QString& fileName)
    : TRegistry(std::move(store)), FFileName(fileName)
{
    // Runs with the default root and full access, so a missing key is created under
    // HKEY_CURRENT_USER.
    OpenKey(fileName, true);
}

// An empty section means the file's own key, and a name starting with "\" is taken from the root
// instead of that key.
std::optional<QString> TRegIniFile::SectionPath(const QString& section) const { return FullPath(section); }

std::optional<RegValue> TRegIniFile::Value(const QString& section, const QString& name) const
{
    const std::optional<QString> key = SectionPath(section);
    return key ? Store().Read(*key, name) : std::nullopt;
}

// Sections are addressed by path rather than by being opened, so this checks the access itself
// instead of going through WritableKey.
void TRegIniFile::PutValue(const QString& section, const QString& name, const RegValue& value)
{
    const std::optional<QString> key = SectionPath(section);
    if (!key || ReadOnlyAccess())
        Fail(kSetFailed, name, key ? QStringLiteral("the access is read-only") : QStringLiteral("no such key"));
    Put(*key, name, value);
}

// The default covers only a missing value or an unusable path; a number or binary value raises.
QString TRegIniFile::ReadString(const QString& section, const QString& name, const QString& def) const
{
    const std::optional<RegValue> v = Value(section, name);
    if (!v)
        return def;
    if (v->type != RegDataType::String && v->type != RegDataType::ExpandString)
        Fail(kBadType, name);
    return v->text;
}

qint32 TRegIniFile::ReadInteger(const QString& section, const QString& name, qint32 def) const
{
    const std::optional<RegValue> v = Value(section, name);
    if (!v)
        return def;
    if (v->type == RegDataType::Integer)
        return v->integer;
    if (v->type != RegDataType::String && v->type != RegDataType::ExpandString)
        Fail(kBadType, name);
    // Numbers are written as text here, so text is parsed: " 42 " gives 42, while "abc" or
    // "3000000000", too large for 32 bits, gives the default.
    bool ok = false;
    const qint32 n = v->text.trimmed().toInt(&ok);
    return ok ? n : def;
}

// The default travels as 1 or 0 through ReadInteger, so text such as "true", which is no number,
// also gives the default.
bool TRegIniFile::ReadBool(const QString& section, const QString& name, bool def) const
{
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

void TRegIniFile::WriteString(const QString& section, const QString& name, const QString& value)
{
    PutValue(section, name, Text(value));
}

void TRegIniFile::WriteInteger(const QString& section, const QString& name, qint32 value)
{
    PutValue(section, name, Text(QString::number(value)));
}

void TRegIniFile::WriteBool(const QString& section, const QString& name, bool value)
{
    WriteInteger(section, name, value ? 1 : 0);
}

QStringList TRegIniFile::ReadSection(const QString& section) const
{
    const std::optional<QString> key = SectionPath(section);
    return key ? Store().GetValueNames(*key) : QStringList();
}

QStringList TRegIniFile::ReadSections() const
{
    // The empty section resolves to the file's own key, whose subkeys are the sections.
    const std::optional<QString> key = SectionPath(QString());
    return key ? Store().GetKeyNames(*key) : QStringList();
}

// Builds name=value lines whatever the type: the integer 5 becomes "n=5", the bytes 0A FF become
// "n=0aff", and a value of unknown type leaves nothing after the equals sign.
QStringList TRegIniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    const std::optional<QString> key = SectionPath(section);
    if (!key)
        return lines;
    for (const QString& name : Store().GetValueNames(*key)) {
        const std::optional<RegValue> v = Store().Read(*key, name);
        if (!v)
            continue;  // another process deleted it meanwhile
        QString text;
        switch (v->type) {
        case RegDataType::String:
        case RegDataType::ExpandString: text = v->text; break;
        case RegDataType::Integer: text = QString::number(v->integer); break;
        case RegDataType::Binary: text = QString::fromLatin1(v->binary.toHex()); break;
        case RegDataType::Unknown: break;
        }
        lines << name + u'=' + text;
    }
    return lines;
}

void TRegIniFile::EraseSection(const QString& section)
{
    const std::optional<QString> key = SectionPath(section);
    // The backslash test keeps an empty section from removing a whole root when the path resolves
    // to one. Refusals are silent.
    if (key && !ReadOnlyAccess() && key->contains(u'\\'))
        Store().DeleteKey(*key);
}

// Removes one value, not a key. It hides TRegistry::DeleteKey, so removing a key through this
// class needs EraseSection or a qualified call.
void TRegIniFile::DeleteKey(const QString& section, const QString& name)
{
    const std::optional<QString> key = SectionPath(section);
    if (key && !ReadOnlyAccess())
        Store().DeleteValue(*key, name);
}

// ---------------------------------------------------------------- TRegistryIniFile

TRegistryIniFile::TRegistryIniFile(std::shared_ptr<Registry> store, const QString& fileName)
    : FIni(std::make_shared<TRegIniFile>(std::move(store), fileName))
{
}

// Tries the 8-byte binary form that WriteFloat stores, then plain text such as "1.5". The parse
// uses a decimal point whatever the locale, so "1,5" gives the default.
double TRegistryIniFile::ReadFloat(const QString& section, const QString& name, double def) const
{
    const std::optional<RegValue> v = FIni->Value(section, name);
    if (!v)
        return def;
    if (const std::optional<double> d = DoubleOf(*v))
        return *d;
    if (v->type == RegDataType::String) {
        bool ok = false;
        const double d = v->text.trimmed().toDouble(&ok);
        return ok ? d : def;
    }
    return def;
}

// Unlike the TRegIniFile read, a binary value gives the default here instead of raising.
qint32 TRegistryIniFile::ReadInteger(const QString& section, const QString& name, qint32 def) const
{
    const std::optional<RegValue> v = FIni->Value(section, name);
    if (!v)
        return def;
    if (v->type == RegDataType::Integer)
        return v->integer;
    if (v->type == RegDataType::String) {
        bool ok = false;
        const qint32 n = v->text.trimmed().toInt(&ok);
        return ok ? n : def;
    }
    return def;
}

// An integer is converted to its decimal text, where TRegIniFile would raise; binary data gives
// the default.
QString TRegistryIniFile::ReadString(const QString& section, const QString& name, const QString& def) const
{
    const std::optional<RegValue> v = FIni->Value(section, name);
    if (!v)
        return def;
    switch (v->type) {
    case RegDataType::String:
    case RegDataType::ExpandString: return v->text;
    case RegDataType::Integer: return QString::number(v->integer);
    default: return def;
    }
}

std::optional<QByteArray> TRegistryIniFile::ReadBinary(const QString& section, const QString& name) const
{
    const std::optional<RegValue> v = FIni->Value(section, name);
    if (!v || v->type != RegDataType::Binary)
        return std::nullopt;
    return v->binary;
}

void TRegistryIniFile::WriteFloat(const QString& section, const QString& name, double value)
{
    FIni->PutValue(section, name, Binary(Bytes8(&value)));
}

void TRegistryIniFile::WriteInteger(const QString& section, const QString& name, qint32 value)
{
    // A number kept as text stays text, so a value another tool reads as text keeps working.
    const std::optional<RegValue> v = FIni->Value(section, name);
    // Passing the stored type on keeps expandable text expandable. Writing 8 over the text "7"
    // stores the text "8"; over a missing or binary value it stores an integer.
    if (v && (v->type == RegDataType::String || v->type == RegDataType::ExpandString))
        FIni->PutValue(section, name, Text(QString::number(value), v->type));
    else
        FIni->PutValue(section, name, Dword(value));
}

// Stores plain text whatever type the value had before, unlike WriteInteger, which looks at the
// old type first.
void TRegistryIniFile::WriteString(const QString& section, const QString& name, const QString& value)
{
    FIni->PutValue(section, name, Text(value));
}

void TRegistryIniFile::WriteBinary(const QString& section, const QString& name, const QByteArray& bytes)
{
    FIni->PutValue(section, name, Binary(bytes));
}
