// Unit Registry: scripts read and write the user's registry store through TRegistry and its
// INI views. A list or stream argument is checked before the store is touched, so a wrong
// argument never leaves half a change behind.

#include "engine/ecStringList.h"
#include "platform/AppFolders.h"
#include "platform/Stream.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/ScriptObject.h"
#include "scripting/adapters/ProgramUnits.h"
#include "scripting/adapters/RegistryClasses.h"
#include "scripting/pascal/PascalErrors.h"

#include <cstring>

namespace {

namespace T = ScriptType;

// The Create members of TRegistry, TRegIniFile and TRegistryIniFile all call this, so their
// objects share the file on disk but no Registry instance. Folder and file name are joined without
// a separator, so configFolder has to end with one.
std::shared_ptr<Registry> UserStore()
{
    // Each object reads the file anew when another writer changed it, so a store of its own
    // sees what the program and other processes wrote.
    return std::make_shared<Registry>(Folders().configFolder + QStringLiteral("registry.ini"));
}

// Works for TRegIniFile objects as well: they are wrapped as TRegistry pointers, so the inherited
// members reach them through here.
TRegistry& Reg(TScriptArgs& a) { return *a.PlainSelf<TRegistry>(); }

// Script objects of this class are held under the C++ type TRegistry, so the derived type has to
// be found again at run time. A plain TRegistry that reaches a TRegIniFile member gives null in
// the cast and becomes a Pascal exception instead of a bad reference.
TRegIniFile& Ini(TScriptArgs& a)
{
    auto* ini = dynamic_cast<TRegIniFile*>(a.PlainSelf<TRegistry>());
    if (!ini)
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: TRegIniFile is needed"));
    return *ini;
}

TRegistryIniFile& RegIni(TScriptArgs& a) { return *a.PlainSelf<TRegistryIniFile>(); }

TStringList& ListArg(TScriptArgs& a, int i)
{
    TStringList* list = a.ObjectArg<TStringList>(i);
    if (!list)
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: nil given where TStringList is needed"));
    return *list;
}

TStream& StreamArg(TScriptArgs& a, int i)
{
    TStream* stream = a.PlainArg<TStream>(i);
    if (!stream)
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: nil given where TStream is needed"));
    return *stream;
}

// Replaces the contents: a list of five lines filled with two names ends with those two. `items`
// is complete before the call, so when a store read throws while building it, the script's list
// keeps its old lines.
void Fill(TStringList& list, const QStringList& items)
{
    list.Clear();
    for (const QString& s : items)
        list.Add(s);
}

// Guards the script integers that go to the store as 32-bit values, defaults included. The value
// is taken as 64 bits first, so 2147483647 passes and 2147483648 raises ERangeError; a bare cast
// would turn the latter into -2147483648.
qint32 Int32(TScriptArgs& a, int i)
{
    const qint64 v = a.Values[static_cast<size_t>(i)].ToInt64();
    if (v < INT32_MIN || v > INT32_MAX)
        PascalRaise(u"ERangeError", QStringLiteral("Value %1 out of range for integer").arg(v));
    return static_cast<qint32>(v);
}

// The buffer of the binary members is the script's variable: a number variable lends its
// 8 bytes and stays a number of its kind; anything else exchanges a byte string, one
// character per byte.
bool IsNumberBuffer(const PascalValue& v)
{
    // A kind added here needs matching cases in NumberBytes and NumberOfKind, whose fallbacks
    // treat it as an integer.
    return v.Kind() == PascalKind::Integer || v.Kind() == PascalKind::Double || v.Kind() == PascalKind::DateTime ||
           v.Kind() == PascalKind::Currency;
}

// Copies the raw 8 bytes in the machine's byte order, with no numeric conversion. On a
// little-endian machine the integer 258 gives 02 01 followed by six zero bytes.
QByteArray NumberBytes(const PascalValue& v)
{
    QByteArray bytes(8, '\0');
    if (v.Kind() == PascalKind::Double || v.Kind() == PascalKind::DateTime) {
        const double d = v.RawDouble();
        std::memcpy(bytes.data(), &d, 8);
    } else {
        const qint64 n = v.RawInt();
        std::memcpy(bytes.data(), &n, 8);
    }
    return bytes;
}

// The reverse of NumberBytes. `kind` supplies only the kind, its number is ignored; `bytes` must
// hold at least 8 bytes, because both copies below read 8 whatever its size.
PascalValue NumberOfKind(const PascalValue& kind, const QByteArray& bytes)
{
    double d;
    qint64 n;
    // Both variables are filled from the same bits and the switch uses one of them. The bits of
    // the double 1.0 taken as an integer would be 4607182418800017408, which is why the kind has
    // to come from the original variable.
    std::memcpy(&d, bytes.constData(), 8);
    std::memcpy(&n, bytes.constData(), 8);
    switch (kind.Kind()) {
    case PascalKind::Double: return PascalValue::Double(d);
    case PascalKind::DateTime: return PascalValue::DateTime(d);
    case PascalKind::Currency: return PascalValue::CurrencyScaled(n);
    // Callers pass only kinds accepted by IsNumberBuffer, so what lands here is Integer. Int64
    // holds all 8 bytes, whatever integer type the variable had.
    default: return PascalValue::Integer(n, PascalIntType::Int64);
    }
}

// Fills the script's variable with up to `count` stored bytes and returns how many arrived. A
// number variable is patched, any other receives a new string; when the store returns nothing, the
// variable stays as it was and the result is 0.
void ReadBinaryData(PascalValue& r, TScriptArgs& a)
{
    const QString name = a.Str(0);
    // The parameter is declared as a String variable, so the handler asks for the value as the
    // script gave it; its kind decides which of the two branches runs.
    const PascalValue given = a.Given(1);
    a.Values[1] = given;  // unchanged unless bytes arrive
    // A negative count reads as 0 here, whereas WriteBinaryData raises an error for it.
    const qint64 count = std::max<qint64>(0, a.Int(2));
    if (IsNumberBuffer(given)) {
        // The request is cut to 8 because the result is copied into an 8-byte array: a count of 20
        // asks for 8.
        const std::optional<QByteArray> data = Reg(a).ReadBinaryData(name, std::min<qint64>(count, 8));
        if (data) {
            // Starting from the present bytes keeps those beyond the stored data. On a
            // little-endian machine the integer 511 begins with FF 01; one stored byte 05 makes
            // that 05 01, which is 261.
            QByteArray bytes = NumberBytes(given);
            std::memcpy(bytes.data(), data->constData(), static_cast<size_t>(data->size()));
            a.Values[1] = NumberOfKind(given, bytes);
        }
        r = PascalValue::Integer(data ? data->size() : 0);
        return;
    }
    const std::optional<QByteArray> data = Reg(a).ReadBinaryData(name, count);
    // Latin-1 maps byte E9 to character U+00E9, and so on for the other values. The string is
    // replaced as a whole, not patched as a number is.
    if (data)
        a.Values[1] = PascalValue::String(QString::fromLatin1(*data));
    r = PascalValue::Integer(data ? data->size() : 0);
}

// Collects and checks the bytes first and touches the store in the last line, so each refusal on
// the way leaves the stored value as it was.
void WriteBinaryData(PascalValue&, TScriptArgs& a)
{
    const QString name = a.Str(0);
    const PascalValue given = a.Given(1);
    a.Values[1] = given;  // the variable keeps its kind
    const qint64 count = a.Int(2);
    if (count < 0)
        throw ERegistryException(QStringLiteral("Failed to set data for '%1' (negative count %2)").arg(name).arg(count));
    QByteArray bytes;
    if (IsNumberBuffer(given)) {
        if (count > 8)
            throw ERegistryException(
                QStringLiteral("Failed to set data for '%1' (%2 bytes asked of an 8-byte number)").arg(name).arg(count));
        // Takes the bytes from the start of the number's memory. On a little-endian machine 258
        // with a count of 2 writes 02 01; a Double cut the same way keeps only the lowest bits of
        // its fraction, so it needs all 8 bytes.
        bytes = NumberBytes(given).left(count);
    } else {
        const QString text = given.ToString();
        // A shorter count is fine and cuts the text: 3 of "abcdef" writes "abc". A longer one is
        // refused, which also keeps text[i] below within the string.
        if (count > text.size())
            throw ERegistryException(QStringLiteral("Failed to set data for '%1' (%2 bytes asked of a text of %3)")
                                         .arg(name)
                                         .arg(count)
                                         .arg(text.size()));
        bytes.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            // Only the first `count` characters are tested. U+00E9 goes out as byte E9, while the
            // euro sign, U+20AC, raises the error. The position in the message counts from 1, as
            // Pascal strings do.
            if (text[i].unicode() > 0xFF)
                throw ERegistryException(
                    QStringLiteral("Failed to set data for '%1' (character %2 is no byte)").arg(name).arg(i + 1));
            bytes += static_cast<char>(text[i].unicode());
        }
    }
    Reg(a).WriteBinaryData(name, bytes);
}

// AddGet takes the handler, the number of arguments, their types and the result type, and serves
// methods and readable properties alike; handlers of procedures leave `r` alone and declare T::Any
// as the result. Inside a handler `a` is the arguments of the call, which hides the adapter of the
// same name.
void RegisterRegistryClass(TScriptAdapter& a, const QString& u)
{
    const QString c = QStringLiteral("TRegistry");
    a.AddPlainClass<TRegistry>(u, c, QStringLiteral("TObject"));
    // One handler serves both forms, and an argument given to Create has no effect on the object.
    // Owner::Script marks the object as the script's own, in contrast to the one handed out by the
    // RegIniFile property.
    const auto create = [](PascalValue& r, TScriptArgs& a) {
        r = a.Adapter.WrapPlain(std::make_shared<TRegistry>(UserStore()), QStringLiteral("TRegistry"),
                                PascalObject::Owner::Script);
    };
    a.AddGet(c, QStringLiteral("Create"), create, 0, {}, T::Object);
    a.AddGet(c, QStringLiteral("Create"), create, 1, {T::Any}, T::Object);
    a.AddGet(c, QStringLiteral("CloseKey"), [](PascalValue&, TScriptArgs& a) { Reg(a).CloseKey(); }, 0, {}, T::Any);
    a.AddGet(c, QStringLiteral("CreateKey"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Reg(a).CreateKey(a.Str(0))); }, 1, {T::String},
             T::Boolean);
    a.AddGet(c, QStringLiteral("DeleteKey"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Reg(a).DeleteKey(a.Str(0))); }, 1, {T::String},
             T::Boolean);
    a.AddGet(c, QStringLiteral("DeleteValue"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Reg(a).DeleteValue(a.Str(0))); }, 1,
             {T::String}, T::Boolean);
    a.AddGet(c, QStringLiteral("GetDataSize"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Reg(a).GetDataSize(a.Str(0))); }, 1,
             {T::String}, T::Integer);
    a.AddGet(c, QStringLiteral("GetDataType"),
             [](PascalValue& r, TScriptArgs& a) {
                 // The enumerator reaches the script as its number, typed as a Byte, so the values
                 // of the C++ enumeration are part of what scripts rely on.
                 r = PascalValue::Integer(static_cast<int>(Reg(a).GetDataType(a.Str(0))), PascalIntType::Byte);
             },
             1, {T::String}, T::Integer);
    a.AddGet(c, QStringLiteral("GetKeyNames"),
             [](PascalValue&, TScriptArgs& a) {
                 TStringList& list = ListArg(a, 0);
                 Fill(list, Reg(a).GetKeyNames());
             },
             1, {T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("GetValueNames"),
             [](PascalValue&, TScriptArgs& a) {
                 TStringList& list = ListArg(a, 0);
                 Fill(list, Reg(a).GetValueNames());
             },
             1, {T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("HasSubKeys"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Reg(a).HasSubKeys()); }, 0, {}, T::Boolean);
    a.AddGet(c, QStringLiteral("KeyExists"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Reg(a).KeyExists(a.Str(0))); }, 1, {T::String},
             T::Boolean);
    // One handler for LoadKey, RegistryConnect, ReplaceKey, RestoreKey, SaveKey and UnLoadKey. It
    // reads none of their arguments, and the answer comes from a static function, so the object's
    // open key plays no part in it.
    const auto unavailable = [](PascalValue& r, TScriptArgs& a) {
        Reg(a);  // still an error on a freed object
        r = PascalValue::Boolean(TRegistry::Unavailable());
    };
    a.AddGet(c, QStringLiteral("LoadKey"), unavailable, 2, {T::String, T::String}, T::Boolean);
    a.AddGet(c, QStringLiteral("MoveKey"),
             [](PascalValue&, TScriptArgs& a) { Reg(a).MoveKey(a.Str(0), a.Str(1), a.Bool(2)); }, 3,
             {T::String, T::String, T::Boolean}, T::Any);
    a.AddGet(c, QStringLiteral("OpenKey"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Reg(a).OpenKey(a.Str(0), a.Bool(1))); }, 2,
             {T::String, T::Boolean}, T::Boolean);
    a.AddGet(c, QStringLiteral("OpenKeyReadOnly"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Reg(a).OpenKeyReadOnly(a.Str(0))); }, 1,
             {T::String}, T::Boolean);
    // The number read is already scaled and goes straight into a currency value; a detour through
    // a double could lose digits of large amounts.
    a.AddGet(c, QStringLiteral("ReadCurrency"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::CurrencyScaled(Reg(a).ReadCurrency(a.Str(0))); }, 1,
             {T::String}, T::Currency);
    a.AddGet(c, QStringLiteral("ReadBinaryData"), ReadBinaryData, 3, {T::String, T::Var(T::String), T::Integer},
             T::Integer);
    a.AddGet(c, QStringLiteral("ReadBool"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Reg(a).ReadBool(a.Str(0))); }, 1, {T::String},
             T::Boolean);
    // Dates are read as plain floating-point numbers, so ReadFloat gives the same value as a
    // Double. ReadDate, ReadDateTime and ReadTime share this handler and cut nothing off: a stored
    // 1.25 comes back as 1.25 from all three.
    const auto readDate = [](PascalValue& r, TScriptArgs& a) { r = PascalValue::DateTime(Reg(a).ReadFloat(a.Str(0))); };
    a.AddGet(c, QStringLiteral("ReadDate"), readDate, 1, {T::String}, T::Date);
    a.AddGet(c, QStringLiteral("ReadDateTime"), readDate, 1, {T::String}, T::Date);
    a.AddGet(c, QStringLiteral("ReadFloat"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Double(Reg(a).ReadFloat(a.Str(0))); }, 1, {T::String},
             T::Double);
    a.AddGet(c, QStringLiteral("ReadInteger"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Reg(a).ReadInteger(a.Str(0))); }, 1,
             {T::String}, T::Integer);
    a.AddGet(c, QStringLiteral("ReadString"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(Reg(a).ReadString(a.Str(0))); }, 1, {T::String},
             T::String);
    a.AddGet(c, QStringLiteral("ReadTime"), readDate, 1, {T::String}, T::Date);
    a.AddGet(c, QStringLiteral("RegistryConnect"), unavailable, 1, {T::String}, T::Boolean);
    a.AddGet(c, QStringLiteral("RenameValue"),
             [](PascalValue&, TScriptArgs& a) { Reg(a).RenameValue(a.Str(0), a.Str(1)); }, 2, {T::String, T::String},
             T::Any);
    a.AddGet(c, QStringLiteral("ReplaceKey"), unavailable, 3, {T::String, T::String, T::String}, T::Boolean);
    a.AddGet(c, QStringLiteral("RestoreKey"), unavailable, 2, {T::String, T::String}, T::Boolean);
    a.AddGet(c, QStringLiteral("SaveKey"), unavailable, 2, {T::String, T::String}, T::Boolean);
    a.AddGet(c, QStringLiteral("UnLoadKey"), unavailable, 1, {T::String}, T::Boolean);
    a.AddGet(c, QStringLiteral("ValueExists"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Reg(a).ValueExists(a.Str(0))); }, 1,
             {T::String}, T::Boolean);
    a.AddGet(c, QStringLiteral("WriteCurrency"),
             [](PascalValue&, TScriptArgs& a) { Reg(a).WriteCurrency(a.Str(0), a.Values[1].ToCurrencyScaled()); }, 2,
             {T::String, T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("WriteBinaryData"), WriteBinaryData, 3, {T::String, T::Var(T::String), T::Integer}, T::Any);
    a.AddGet(c, QStringLiteral("WriteBool"), [](PascalValue&, TScriptArgs& a) { Reg(a).WriteBool(a.Str(0), a.Bool(1)); },
             2, {T::String, T::Boolean}, T::Any);
    // The counterpart of readDate: WriteDate, WriteDateTime and WriteTime each store the whole
    // number, day and time together. The argument is declared Any and converted to a double here.
    const auto writeDate = [](PascalValue&, TScriptArgs& a) { Reg(a).WriteFloat(a.Str(0), a.Values[1].ToDouble()); };
    a.AddGet(c, QStringLiteral("WriteDate"), writeDate, 2, {T::String, T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("WriteDateTime"), writeDate, 2, {T::String, T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("WriteFloat"), [](PascalValue&, TScriptArgs& a) { Reg(a).WriteFloat(a.Str(0), a.Dbl(1)); },
             2, {T::String, T::Double}, T::Any);
    a.AddGet(c, QStringLiteral("WriteInteger"),
             [](PascalValue&, TScriptArgs& a) { Reg(a).WriteInteger(a.Str(0), Int32(a, 1)); }, 2, {T::String, T::Integer},
             T::Any);
    a.AddGet(c, QStringLiteral("WriteString"),
             [](PascalValue&, TScriptArgs& a) { Reg(a).WriteString(a.Str(0), a.Str(1)); }, 2, {T::String, T::String},
             T::Any);
    a.AddGet(c, QStringLiteral("WriteExpandString"),
             [](PascalValue&, TScriptArgs& a) { Reg(a).WriteExpandString(a.Str(0), a.Str(1)); }, 2,
             {T::String, T::String}, T::Any);
    a.AddGet(c, QStringLiteral("WriteTime"), writeDate, 2, {T::String, T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("CurrentKey"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Reg(a).CurrentKey(), PascalIntType::UInt64); }, 0,
             {}, T::Integer);
    a.AddGet(c, QStringLiteral("CurrentPath"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(Reg(a).CurrentPath()); }, 0, {}, T::String);
    a.AddGet(c, QStringLiteral("LazyWrite"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Reg(a).LazyWrite()); }, 0, {}, T::Boolean);
    a.AddSet(c, QStringLiteral("LazyWrite"), [](const PascalValue& v, TScriptArgs& a) { Reg(a).SetLazyWrite(v.ToBool()); },
             0, {}, T::Boolean);
    // Handles and masks are unsigned: the value written is taken whole, never cut to a signed
    // 32-bit integer.
    a.AddGet(c, QStringLiteral("RootKey"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Reg(a).RootKey(), PascalIntType::UInt64); }, 0,
             {}, T::Integer);
    // ToInt64 gives a signed number and the cast keeps its 64 bits, so 2147483649 stays as it is
    // and -1 turns into the largest UInt64.
    a.AddSet(c, QStringLiteral("RootKey"),
             [](const PascalValue& v, TScriptArgs& a) { Reg(a).SetRootKey(static_cast<quint64>(v.ToInt64())); }, 0, {},
             T::Any);
    a.AddGet(c, QStringLiteral("Access"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Reg(a).Access(), PascalIntType::UInt32); }, 0,
             {}, T::Integer);
    a.AddSet(c, QStringLiteral("Access"),
             [](const PascalValue& v, TScriptArgs& a) { Reg(a).SetAccess(static_cast<quint32>(v.ToInt64())); }, 0, {},
             T::Any);
}

// Several names of TRegistry, such as ReadString and DeleteKey, are registered again here with
// more arguments, because these forms take a section and a name within it.
void RegisterRegIniFileClass(TScriptAdapter& a, const QString& u)
{
    const QString c = QStringLiteral("TRegIniFile");
    // The C++ type given is the base TRegistry, matching what Create below and the RegIniFile
    // property of TRegistryIniFile wrap. Reg and Ini both count on that, so the type has to change
    // in all of these places together.
    a.AddPlainClass<TRegistry>(u, c, QStringLiteral("TRegistry"));
    const auto create = [](PascalValue& r, TScriptArgs& a) {
        // The explicit template argument turns the pointer into one to the base before it is
        // wrapped; deduction would pick TRegIniFile instead.
        r = a.Adapter.WrapPlain<TRegistry>(std::make_shared<TRegIniFile>(UserStore(), a.Str(0)),
                                           QStringLiteral("TRegIniFile"), PascalObject::Owner::Script);
    };
    a.AddGet(c, QStringLiteral("Create"), create, 1, {T::String}, T::Object);
    a.AddGet(c, QStringLiteral("Create"), create, 2, {T::String, T::Any}, T::Object);
    a.AddGet(c, QStringLiteral("ReadString"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(Ini(a).ReadString(a.Str(0), a.Str(1), a.Str(2))); },
             3, {T::String, T::String, T::String}, T::String);
    a.AddGet(c, QStringLiteral("ReadInteger"),
             [](PascalValue& r, TScriptArgs& a) {
                 // The default is range-checked before the store is read, so 3000000000 as a
                 // default raises ERangeError even when the value exists.
                 r = PascalValue::Integer(Ini(a).ReadInteger(a.Str(0), a.Str(1), Int32(a, 2)));
             },
             3, {T::String, T::String, T::Any}, T::Integer);
    a.AddGet(c, QStringLiteral("WriteInteger"),
             [](PascalValue&, TScriptArgs& a) { Ini(a).WriteInteger(a.Str(0), a.Str(1), Int32(a, 2)); }, 3,
             {T::String, T::String, T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("WriteString"),
             [](PascalValue&, TScriptArgs& a) { Ini(a).WriteString(a.Str(0), a.Str(1), a.Str(2)); }, 3,
             {T::String, T::String, T::String}, T::Any);
    a.AddGet(c, QStringLiteral("ReadBool"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Ini(a).ReadBool(a.Str(0), a.Str(1), a.Bool(2))); },
             3, {T::String, T::String, T::Boolean}, T::Boolean);
    a.AddGet(c, QStringLiteral("WriteBool"),
             [](PascalValue&, TScriptArgs& a) { Ini(a).WriteBool(a.Str(0), a.Str(1), a.Bool(2)); }, 3,
             {T::String, T::String, T::Boolean}, T::Any);
    a.AddGet(c, QStringLiteral("ReadSection"),
             [](PascalValue&, TScriptArgs& a) {
                 TStringList& list = ListArg(a, 1);
                 Fill(list, Ini(a).ReadSection(a.Str(0)));
             },
             2, {T::String, T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("ReadSections"),
             [](PascalValue&, TScriptArgs& a) {
                 TStringList& list = ListArg(a, 0);
                 Fill(list, Ini(a).ReadSections());
             },
             1, {T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("ReadSectionValues"),
             [](PascalValue&, TScriptArgs& a) {
                 TStringList& list = ListArg(a, 1);
                 Fill(list, Ini(a).ReadSectionValues(a.Str(0)));
             },
             2, {T::String, T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("EraseSection"), [](PascalValue&, TScriptArgs& a) { Ini(a).EraseSection(a.Str(0)); }, 1,
             {T::String}, T::Any);
    a.AddGet(c, QStringLiteral("DeleteKey"), [](PascalValue&, TScriptArgs& a) { Ini(a).DeleteKey(a.Str(0), a.Str(1)); }, 2,
             {T::String, T::String}, T::Any);
    a.AddGet(c, QStringLiteral("FileName"), [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(Ini(a).FileName()); },
             0, {}, T::String);
}

// In scripts this class stands beside TRegistry, not under it, so its handlers go through RegIni
// rather than Reg or Ini. Single values are read and written by TRegistryIniFile itself, while
// section lists, EraseSection and DeleteKey are passed on to the TRegIniFile it gives access to.
void RegisterRegistryIniFileClass(TScriptAdapter& a, const QString& u)
{
    const QString c = QStringLiteral("TRegistryIniFile");
    a.AddPlainClass<TRegistryIniFile>(u, c, QStringLiteral("TObject"));
    const auto create = [](PascalValue& r, TScriptArgs& a) {
        r = a.Adapter.WrapPlain(std::make_shared<TRegistryIniFile>(UserStore(), a.Str(0)), QStringLiteral("TRegistryIniFile"),
                                PascalObject::Owner::Script);
    };
    a.AddGet(c, QStringLiteral("Create"), create, 1, {T::String}, T::Object);
    a.AddGet(c, QStringLiteral("Create"), create, 2, {T::String, T::Any}, T::Object);
    // The default is handed over as a double, the form in which dates are stored, so the result
    // becomes a DateTime in the same way whether it was stored or is the default.
    const auto readDate = [](PascalValue& r, TScriptArgs& a) {
        r = PascalValue::DateTime(RegIni(a).ReadFloat(a.Str(0), a.Str(1), a.Values[2].ToDouble()));
    };
    a.AddGet(c, QStringLiteral("ReadDate"), readDate, 3, {T::String, T::String, T::Any}, T::Date);
    a.AddGet(c, QStringLiteral("ReadDateTime"), readDate, 3, {T::String, T::String, T::Any}, T::Date);
    a.AddGet(c, QStringLiteral("ReadInteger"),
             [](PascalValue& r, TScriptArgs& a) {
                 r = PascalValue::Integer(RegIni(a).ReadInteger(a.Str(0), a.Str(1), Int32(a, 2)));
             },
             3, {T::String, T::String, T::Any}, T::Integer);
    a.AddGet(c, QStringLiteral("ReadFloat"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Double(RegIni(a).ReadFloat(a.Str(0), a.Str(1), a.Dbl(2))); },
             3, {T::String, T::String, T::Double}, T::Double);
    a.AddGet(c, QStringLiteral("ReadString"),
             [](PascalValue& r, TScriptArgs& a) {
                 r = PascalValue::String(RegIni(a).ReadString(a.Str(0), a.Str(1), a.Str(2)));
             },
             3, {T::String, T::String, T::String}, T::String);
    a.AddGet(c, QStringLiteral("ReadTime"), readDate, 3, {T::String, T::String, T::Any}, T::Date);
    a.AddGet(c, QStringLiteral("ReadBinaryStream"),
             [](PascalValue& r, TScriptArgs& a) {
                 TStream& stream = StreamArg(a, 2);
                 // The stream is not rewound here, unlike in WriteBinaryStream: the bytes go in
                 // where it stands, so a script can gather several values one after another.
                 const std::optional<QByteArray> bytes = RegIni(a).ReadBinary(a.Str(0), a.Str(1));
                 if (bytes)
                     stream.Write(*bytes);
                 // Zero stands both for no stored data, when the stream is left untouched, and for
                 // an empty value.
                 r = PascalValue::Integer(bytes ? bytes->size() : 0);
             },
             3, {T::String, T::String, T::Object}, T::Integer);
    const auto writeDate = [](PascalValue&, TScriptArgs& a) {
        RegIni(a).WriteFloat(a.Str(0), a.Str(1), a.Values[2].ToDouble());
    };
    a.AddGet(c, QStringLiteral("WriteDate"), writeDate, 3, {T::String, T::String, T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("WriteDateTime"), writeDate, 3, {T::String, T::String, T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("WriteFloat"),
             [](PascalValue&, TScriptArgs& a) { RegIni(a).WriteFloat(a.Str(0), a.Str(1), a.Dbl(2)); }, 3,
             {T::String, T::String, T::Double}, T::Any);
    a.AddGet(c, QStringLiteral("WriteInteger"),
             [](PascalValue&, TScriptArgs& a) { RegIni(a).WriteInteger(a.Str(0), a.Str(1), Int32(a, 2)); }, 3,
             {T::String, T::String, T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("WriteString"),
             [](PascalValue&, TScriptArgs& a) { RegIni(a).WriteString(a.Str(0), a.Str(1), a.Str(2)); }, 3,
             {T::String, T::String, T::String}, T::Any);
    a.AddGet(c, QStringLiteral("WriteTime"), writeDate, 3, {T::String, T::String, T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("WriteBinaryStream"),
             [](PascalValue&, TScriptArgs& a) {
                 TStream& stream = StreamArg(a, 2);
                 // The whole stream, wherever its position stands after it was filled.
                 stream.Seek(0);
                 // This moves the script's own stream, and its earlier position is not restored
                 // afterwards.
                 const QByteArray bytes = stream.ReadToEnd();
                 RegIni(a).WriteBinary(a.Str(0), a.Str(1), bytes);
             },
             3, {T::String, T::String, T::Object}, T::Any);
    a.AddGet(c, QStringLiteral("ReadSection"),
             [](PascalValue&, TScriptArgs& a) {
                 TStringList& list = ListArg(a, 1);
                 Fill(list, RegIni(a).RegIniFile()->ReadSection(a.Str(0)));
             },
             2, {T::String, T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("ReadSections"),
             [](PascalValue&, TScriptArgs& a) {
                 TStringList& list = ListArg(a, 0);
                 Fill(list, RegIni(a).RegIniFile()->ReadSections());
             },
             1, {T::Any}, T::Any);
    // The two-argument form reads the same list into its second argument; the text given
    // first is never taken for a list.
    a.AddGet(c, QStringLiteral("ReadSections"),
             [](PascalValue&, TScriptArgs& a) {
                 TStringList& list = ListArg(a, 1);
                 Fill(list, RegIni(a).RegIniFile()->ReadSections());
             },
             2, {T::String, T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("ReadSectionValues"),
             [](PascalValue&, TScriptArgs& a) {
                 TStringList& list = ListArg(a, 1);
                 Fill(list, RegIni(a).RegIniFile()->ReadSectionValues(a.Str(0)));
             },
             2, {T::String, T::Any}, T::Any);
    a.AddGet(c, QStringLiteral("EraseSection"),
             [](PascalValue&, TScriptArgs& a) { RegIni(a).RegIniFile()->EraseSection(a.Str(0)); }, 1, {T::String}, T::Any);
    a.AddGet(c, QStringLiteral("DeleteKey"),
             [](PascalValue&, TScriptArgs& a) { RegIni(a).RegIniFile()->DeleteKey(a.Str(0), a.Str(1)); }, 2,
             {T::String, T::String}, T::Any);
    // Writes reach the file at once: nothing is pending.
    a.AddGet(c, QStringLiteral("UpdateFile"), [](PascalValue&, TScriptArgs& a) { RegIni(a); }, 0, {}, T::Any);
    a.AddGet(c, QStringLiteral("RegIniFile"),
             [](PascalValue& r, TScriptArgs& a) {
                 TRegIniFile* ini = RegIni(a).RegIniFile().get();
                 // The keeper shares ownership of the wrapped TRegistryIniFile. The aliasing
                 // constructor below gives `part` the address of the inner object but the owner's
                 // reference count, so the weak pointer expires together with the owner. A new
                 // shared_ptr made from `ini` would have a count of its own and delete the object
                 // a second time.
                 std::shared_ptr<void> keeper = a.Obj->PlainKeeper();
                 // Handed out as a part of its owner: it dies with it and a script cannot free it.
                 std::shared_ptr<void> part(keeper, static_cast<TRegistry*>(ini));
                 // The address and the typeid both name TRegistry, as in the class registration,
                 // so Ini can cast the object down again. Each read of the property builds a new
                 // wrapper around the inner TRegIniFile.
                 r = PascalValue::Object(std::make_shared<TScriptObject>(
                     a.Adapter.Class(u"treginifile"), &typeid(TRegistry), static_cast<TRegistry*>(ini), nullptr,
                     std::weak_ptr<void>(part), PascalObject::Owner::Program));
             },
             0, {}, T::Object);
}

}  // namespace

void RegisterRegistryUnit(TScriptAdapter& a)
{
    const QString u = QStringLiteral("Registry");
    a.AddUnit(u);
    // Known for exception handlers only; the error itself is raised by the members.
    a.AddPlainClass<ERegistryException>(u, QStringLiteral("ERegistryException"), QStringLiteral("TObject"));
    // TRegistry goes first because TRegIniFile names it as its parent. The RegIniFile property
    // looks up TRegIniFile by name when a script reads it, so that class must be registered by
    // then.
    RegisterRegistryClass(a, u);
    RegisterRegIniFileClass(a, u);
    RegisterRegistryIniFileClass(a, u);
}
