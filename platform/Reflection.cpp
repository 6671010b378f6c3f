/*
 * Reads, writes, checks and prints the properties of a QObject through Qt's meta-object.
 * TClassProps::Of builds one table of TPropInfo per class at its first use and keeps it. Values
 * travel in a plain form (int, qint64, double, bool, QString, QObject pointer and the like): Plain
 * makes it from what a getter returns, and Typed checks it and turns it into the property's own
 * type for the setter. The text functions convert between plain values and strings, so GetPropText
 * and SetPropText pass through both steps. A value that does not fit is thrown as EPropertyError,
 * while Find, GetPropInfo and FindPropPath answer an unknown name with nothing.
 */
#include "platform/Reflection.h"

#include "platform/Collection.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/FixedFormats.h"
#include "platform/FontCharset.h"

#include <QLocale>
#include <QMutex>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>

namespace {

[[noreturn]] void PropError(const QString& message) { throw EPropertyError(message); }

[[noreturn]] void ValueError(const TPropInfo& prop, const QString& shown)
{
    PropError(QStringLiteral("Invalid value %1 for property %2").arg(shown, prop.Name()));
}

// Text for an error message: the value in quotes if it converts to a string, else the name of its
// type. An empty variant has no type name, so the null pointer is caught here.
QString Shown(const QVariant& v)
{
    if (v.canConvert<QString>())
        return QStringLiteral("'%1'").arg(v.toString());
    return QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "(none)");
}

// A Q_ENUM declared in a namespace or another class is not known to moc as an enumeration
// of the property's class; its meta type still leads to it.
QMetaEnum ResolveEnum(const QMetaProperty& p)
{
    if (p.isEnumType())
        return p.enumerator();
    const QMetaType t = p.metaType();
    if (!(t.flags() & QMetaType::IsEnumeration))
        return {};
    const QMetaObject* mo = t.metaObject();
    if (!mo)
        return {};
    // Names are compared with their scope, so enumerations of the same name in two classes stay
    // apart: for TPenStyle of TPen, `full` is "TPen::TPenStyle". A flag type is matched with
    // QFlags around that name.
    const QByteArray typeName = t.name();
    for (int i = 0; i < mo->enumeratorCount(); ++i) {
        const QMetaEnum e = mo->enumerator(i);
        QByteArray full = e.scope();
        full += "::";
        full += e.enumName();
        if (e.isFlag() ? typeName == "QFlags<" + full + ">" : typeName == full)
            return e;
    }
    return {};
}

// Sorts a property's type into the kind that decides its plain form, its checks and its text.
// `enumerator` is filled for enumerations and sets, `objectClass` for pointers to objects; Typed
// relies on both later.
TPropKind KindOf(const QMetaProperty& p, QMetaEnum& enumerator, const QMetaObject*& objectClass)
{
    const QMetaType t = p.metaType();
    if (t == QMetaType::fromType<TColor>())
        return TPropKind::Color;
    if (t == QMetaType::fromType<TFontCharset>())
        return TPropKind::Charset;
    enumerator = ResolveEnum(p);
    if (enumerator.isValid())
        return enumerator.isFlag() ? TPropKind::Set : TPropKind::Enumeration;
    switch (t.id()) {
    case QMetaType::Bool: return TPropKind::Boolean;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return TPropKind::Integer;
    // An unsigned int goes with the 64-bit types because its upper half, such as 4294967295, does
    // not fit the int that stands for Integer.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return TPropKind::Int64;
    case QMetaType::Double:
    case QMetaType::Float: return TPropKind::Float;
    case QMetaType::QString: return TPropKind::String;
    case QMetaType::QStringList: return TPropKind::Lines;
    case QMetaType::QByteArray: return TPropKind::Binary;
    default: break;
    }
    if ((t.flags() & QMetaType::PointerToQObject) && t.metaObject()) {
        // The order counts: a collection is a TPersistent too, so it must be asked for first. What
        // is left after both tests, components and QObject classes outside TPersistent, becomes
        // Component.
        objectClass = t.metaObject();
        if (objectClass->inherits(&TCollection::staticMetaObject))
            return TPropKind::Collection;
        if (objectClass->inherits(&TPersistent::staticMetaObject) &&
            !objectClass->inherits(&TComponent::staticMetaObject))
            return TPropKind::Object;
        return TPropKind::Component;
    }
    return TPropKind::Other;
}

// ULongLong is missing because its upper half does not fit the qint64 callers read; IntegerOf
// handles it with a check of its own. Bool is missing too, so True is not taken for 1.
bool IsIntegerType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong: return true;
    default: return false;
    }
}

// The integer in a plain value, or nothing when it is no integer or does not fit 64 bits.
std::optional<qint64> IntegerOf(const QVariant& v)
{
    if (IsIntegerType(v))
        return v.toLongLong();
    if (v.typeId() == QMetaType::ULongLong) {
        const quint64 u = v.toULongLong();
        if (u <= quint64(std::numeric_limits<qint64>::max()))
            return qint64(u);
    }
    return std::nullopt;
}

// The values a property of type `t` accepts, both ends included. The bounds are qint64, so the
// unsigned 64-bit types stop at 9223372036854775807, in line with IntegerOf and ParseInteger,
// which yield nothing larger.
std::pair<qint64, qint64> RangeOf(const QMetaType& t)
{
    switch (t.id()) {
    case QMetaType::Short: return {std::numeric_limits<short>::min(), std::numeric_limits<short>::max()};
    case QMetaType::UShort: return {0, std::numeric_limits<unsigned short>::max()};
    case QMetaType::Char:
    case QMetaType::SChar: return {std::numeric_limits<signed char>::min(), std::numeric_limits<signed char>::max()};
    case QMetaType::UChar: return {0, std::numeric_limits<unsigned char>::max()};
    case QMetaType::UInt: return {0, std::numeric_limits<unsigned int>::max()};
    case QMetaType::ULong:
    case QMetaType::ULongLong: return {0, std::numeric_limits<qint64>::max()};
    case QMetaType::Int: return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    default: return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    }
}

// Every bit of `mask` belongs to some element of the set. Sets travel in plain form as
// int: a set with its element for bit 31 comes as a negative number, read as its bits.
bool IsKnownSet(const QMetaEnum& e, qint64 mask)
{
    // Left negative, the mask would carry its sign into the bits above 31. -2147483648 becomes
    // 2147483648, which is bit 31 alone. Anything below the int range stays negative and is
    // refused at the end.
    if (mask < 0 && mask >= std::numeric_limits<qint32>::min())
        mask = qint64(quint32(qint32(mask)));
    qint64 known = 0;
    // The cast to quint32 keeps an element for bit 31 from spreading its sign over the upper half
    // of `known`.
    for (int i = 0; i < e.keyCount(); ++i)
        known |= quint32(e.value(i));
    return (mask & ~known) == 0 && mask >= 0 && mask <= std::numeric_limits<quint32>::max();
}

// Turns what the getter returned into the plain form shared by callers, defaults and the text
// functions. Types of one kind come out alike, a short as int and an unsigned int as qint64, so a
// value can be compared with a default made by TextToValue.
QVariant Plain(const TPropInfo& prop, const QVariant& raw)
{
    switch (prop.Kind()) {
    case TPropKind::Integer: return raw.toInt();
    case TPropKind::Int64: return raw.toLongLong();
    case TPropKind::Float: return raw.toDouble();
    case TPropKind::Boolean: return raw.toBool();
    case TPropKind::Enumeration:
    case TPropKind::Set: {
        // The variant holds the enumeration or QFlags itself; both are int-sized.
        int v = 0;
        // Without a conversion to int the bytes are copied instead. `v` starts at 0 and the count
        // is capped at the smaller size, so a narrower type is not read past its end.
        if (!QMetaType::convert(raw.metaType(), raw.constData(), QMetaType::fromType<int>(), &v))
            std::memcpy(&v, raw.constData(), qMin<qsizetype>(sizeof v, raw.metaType().sizeOf()));
        return v;
    }
    case TPropKind::Color: return raw.value<TColor>().Value();
    case TPropKind::Charset: return int(raw.value<TFontCharset>().Value());
    case TPropKind::String: return raw.toString();
    case TPropKind::Lines: return raw.toStringList();
    case TPropKind::Binary: return raw.toByteArray();
    case TPropKind::Object:
    case TPropKind::Collection:
    // The declared class is lost here; Typed checks the object's real class when the pointer is
    // set again.
    case TPropKind::Component: return QVariant::fromValue(raw.value<QObject*>());
    case TPropKind::Other: return raw;
    }
    return raw;
}

// Turns a plain value into one of the property's own type, checking kind and range.
QVariant Typed(const TPropInfo& prop, const QVariant& value)
{
    const QMetaType t = prop.MetaProperty().metaType();
    switch (prop.Kind()) {
    case TPropKind::Integer:
    case TPropKind::Int64: {
        // The range is checked before the conversion, which would cut off high bits without
        // failing. For an unsigned char property the range is 0 to 255, so 255 passes and 300 is
        // refused.
        const auto v = IntegerOf(value);
        const auto [lo, hi] = RangeOf(t);
        if (!v || *v < lo || *v > hi)
            ValueError(prop, Shown(value));
        QVariant r(*v);
        r.convert(t);
        return r;
    }
    case TPropKind::Float: {
        // Whole numbers are taken for a Float property as well. A string is refused even when it
        // holds digits, although QVariant could convert it.
        if (!(IsIntegerType(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float))
            ValueError(prop, Shown(value));
        QVariant r(value.toDouble());
        r.convert(t);
        return r;
    }
    case TPropKind::Boolean:
        if (value.typeId() != QMetaType::Bool)
            ValueError(prop, Shown(value));
        return value;
    case TPropKind::Enumeration:
    case TPropKind::Set: {
        const auto v = IntegerOf(value);
        // valueToKey sees the low 32 bits alone, so the range tests beside it are needed:
        // 4294967297 would be cut to 1 and pass for the element with value 1.
        const bool ok = v && (prop.Kind() == TPropKind::Set ? IsKnownSet(prop.Enumerator(), *v)
                                                            : prop.Enumerator().valueToKey(int(*v)) != nullptr &&
                                                                  *v >= std::numeric_limits<int>::min() &&
                                                                  *v <= std::numeric_limits<int>::max());
        if (!ok)
            ValueError(prop, Shown(value));
        // Both spellings of a set with bit 31 end as the same int here: -2147483648 and 2147483648
        // share their low 32 bits. An enumeration's -1 comes through unchanged.
        const int iv = int(quint32(*v));
        QVariant r(t);
        // Enumerations and QFlags of int size: the value is stored as it is.
        if (t.sizeOf() != sizeof(int))
            ValueError(prop, Shown(value));
        std::memcpy(r.data(), &iv, sizeof iv);
        return r;
    }
    case TPropKind::Color: {
        if (value.metaType() == QMetaType::fromType<TColor>())
            return value;
        const auto v = IntegerOf(value);
        // Signed and unsigned spellings of the same 32 bits are both accepted: -1 and 4294967295
        // give the same TColor.
        if (!v || *v < std::numeric_limits<qint32>::min() || *v > std::numeric_limits<quint32>::max())
            ValueError(prop, Shown(value));
        return QVariant::fromValue(TColor(qint32(quint32(*v))));
    }
    case TPropKind::Charset: {
        if (value.metaType() == QMetaType::fromType<TFontCharset>())
            return value;
        const auto v = IntegerOf(value);
        if (!v || *v < 0 || *v > 255)
            ValueError(prop, Shown(value));
        return QVariant::fromValue(TFontCharset(quint8(*v)));
    }
    case TPropKind::String:
        if (value.typeId() != QMetaType::QString)
            ValueError(prop, Shown(value));
        return value;
    case TPropKind::Lines:
        if (value.typeId() != QMetaType::QStringList)
            ValueError(prop, Shown(value));
        return value;
    case TPropKind::Binary:
        if (value.typeId() != QMetaType::QByteArray)
            ValueError(prop, Shown(value));
        return value;
    case TPropKind::Object:
    case TPropKind::Collection:
    case TPropKind::Component: {
        // A null value clears the reference. Any other must be an object whose real class inherits
        // the declared one; this has to be settled here, since the bare pointer is stored below
        // without a cast that could fail.
        if (!value.isNull() && !(value.metaType().flags() & QMetaType::PointerToQObject))
            ValueError(prop, Shown(value));
        QObject* obj = value.isNull() ? nullptr : value.value<QObject*>();
        if (obj && !obj->metaObject()->inherits(prop.ObjectClass()))
            ValueError(prop, QString::fromLatin1(obj->metaObject()->className()));
        // Objects of moc'd classes start with their QObject part, so the pointer stands as it is.
        QVariant r(t);
        *static_cast<QObject**>(r.data()) = obj;
        return r;
    }
    case TPropKind::Other: {
        QVariant r = value;
        if (r.metaType() != t && !r.convert(t))
            ValueError(prop, Shown(value));
        return r;
    }
    }
    return value;
}

// Plain digits where they read back as this very value; else the shortest exponent form
// that does. Digits alone fail from 2^63 on (the reader takes them for a whole number,
// which does not fit) and below what eighteen decimals hold.
QString FloatText(double v)
{
    // For example, 0.5 loses its trailing zeros and stays "0.5", and 3 shrinks to "3." and then to
    // "3". 1e-20 shrinks to "0", which does not read back as 1e-20, so the exponent form is
    // returned.
    QString s = QString::number(v, 'f', 18);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // Negative zero and negative values too small for the decimals come out as "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    bool ok = false;
    if (s.contains(u'.')) {
        const double back = QLocale::c().toDouble(s, &ok);
        ok = ok && back == v;
    } else {
        const qint64 whole = s.toLongLong(&ok);
        // Zero stands for negative zero too: they compare equal.
        ok = ok && double(whole) == v;
    }
    return ok ? s : QString::number(v, 'e', QLocale::FloatingPointShortest);
}

// Accepts ASCII digits with an optional sign in front and blanks around them. The loop refuses
// digits of other scripts, which isDigit alone would let through; a lone sign or a number beyond
// 64 bits gets past it and is refused by toLongLong. `value` counts only when the result is true.
bool ParseInteger(QStringView text, qint64& value)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i].isDigit() && text[i].unicode() < 128) && !(i == 0 && (text[i] == u'-' || text[i] == u'+')))
            return false;
    bool ok = false;
    value = text.toLongLong(&ok, 10);
    return ok;
}

QMutex g_cacheMutex;
// As a local static the map exists from the first call on, even one made while other globals are
// still being set up. It owns the tables and no entry is removed, so a reference to a table stays
// valid when the map grows.
std::unordered_map<const QMetaObject*, std::unique_ptr<TClassProps>>& Cache()
{
    static std::unordered_map<const QMetaObject*, std::unique_ptr<TClassProps>> cache;
    return cache;
}

}  // namespace

// ---- TPropInfo / TClassProps ----

bool TPropInfo::IsSimple() const
{
    // These are the kinds ValueToText and TextToValue can handle. The constructor allows a default
    // for them alone, because it parses the default from text, so a new kind with a text form must
    // be added in all three places.
    switch (FKind) {
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Float:
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::String:
    case TPropKind::Color:
    case TPropKind::Charset: return true;
    default: return false;
    }
}

const TClassProps& TClassProps::Of(const QMetaObject* cls)
{
    // Held while a table is built, so two threads cannot build the same one. QMutex is not
    // recursive: nothing the constructor calls may come back to Of, or the thread would wait for
    // itself. If the constructor throws, no entry is made and the next call tries again.
    QMutexLocker lock(&g_cacheMutex);
    auto& cache = Cache();
    auto it = cache.find(cls);
    if (it == cache.end())
        it = cache.emplace(cls, std::unique_ptr<TClassProps>(new TClassProps(cls))).first;
    return *it->second;
}

// Walks the properties from the base classes down to `cls`. Rules come from class infos named
// "stored:" or "default:" plus the property's name; Qt looks these up from `cls` towards its
// bases, so a derived class can give an inherited property another rule. A rule that cannot be
// used throws, and the class then gets no table.
TClassProps::TClassProps(const QMetaObject* cls) : FClass(cls)
{
    const QString className = QString::fromLatin1(cls->className());
    // QObject's own objectName is the component name, which streams keep in the header.
    for (int i = QObject::staticMetaObject.propertyCount(); i < cls->propertyCount(); ++i) {
        const QMetaProperty meta = cls->property(i);
        if (!meta.isReadable())
            continue;
        TPropInfo info;
        info.FName = QString::fromLatin1(meta.name());
        info.FMeta = meta;
        info.FKind = KindOf(meta, info.FEnum, info.FObjectClass);

        const QByteArray storedKey = "stored:" + QByteArray(meta.name());
        const int storedIndex = cls->indexOfClassInfo(storedKey.constData());
        if (storedIndex >= 0) {
            const QByteArray rule = cls->classInfo(storedIndex).value();
            if (rule == "false") {
                info.FStored = TPropInfo::StoredRule::Never;
            } else if (rule != "true") {
                // Any rule besides "true" and "false" names a method without arguments:
                // "IsColorStored" is looked up as "IsColorStored()". It must be known to the
                // meta-object and return bool.
                const int m = cls->indexOfMethod(QMetaObject::normalizedSignature(rule + "()").constData());
                if (m < 0 || cls->method(m).returnMetaType() != QMetaType::fromType<bool>())
                    PropError(QStringLiteral("%1.%2: stored rule %3 is not a Q_INVOKABLE bool method")
                                  .arg(className, info.FName, QString::fromLatin1(rule)));
                info.FStored = TPropInfo::StoredRule::Method;
                info.FStoredMethod = cls->method(m);
            }
        }

        const QByteArray defaultKey = "default:" + QByteArray(meta.name());
        const int defaultIndex = cls->indexOfClassInfo(defaultKey.constData());
        if (defaultIndex >= 0) {
            const QString text = QString::fromUtf8(cls->classInfo(defaultIndex).value());
            if (!info.IsSimple())
                PropError(QStringLiteral("%1.%2: a property of this kind has no default").arg(className, info.FName));
            try {
                // TextToValue reads the kind, the enumerator and the meta property from `info`, so
                // those must be filled in before this point. The result is in plain form, ready to
                // be compared with what GetPropValue returns.
                info.FDefault = TextToValue(info, text);
            } catch (const EPropertyError&) {
                PropError(QStringLiteral("%1.%2: default %3 does not fit the property").arg(className, info.FName, text));
            }
        }

        // A property declared again by a derived class keeps its place in the order. Names
        // are compared without case, as Find reads them: a published "Cursor" of a control
        // takes the place of the widget's own "cursor", which scripts and files never mean.
        auto same = std::find_if(FProps.begin(), FProps.end(), [&](const TPropInfo& p) {
            return p.FName.compare(info.FName, Qt::CaseInsensitive) == 0;
        });
        if (same != FProps.end())
            *same = std::move(info);
        else
            FProps.push_back(std::move(info));
    }
}

// Names differ by more than case within a table, because the constructor replaces an earlier entry
// of the same name, so the first match is the only one. The pointer leads into the table and is
// not the caller's to delete.
const TPropInfo* TClassProps::Find(QStringView name) const
{
    for (const TPropInfo& p : FProps)
        if (QStringView(p.Name()).compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const TPropInfo* GetPropInfo(const QObject* object, QStringView name)
{
    return object ? TClassProps::Of(object).Find(name) : nullptr;
}

// ---- values ----

namespace {

// A property read or written on an object of another class would touch foreign memory.
void CheckOwner(const QObject* object, const TPropInfo& prop)
{
    // The test is against the class that declares the property, so objects of derived classes
    // pass. A null object is refused here too.
    if (!object || !object->metaObject()->inherits(prop.MetaProperty().enclosingMetaObject()))
        PropError(QStringLiteral("Property %1 does not belong to %2")
                      .arg(prop.Name(), object ? QString::fromLatin1(object->metaObject()->className())
                                               : QStringLiteral("nil")));
}

}  // namespace

QVariant GetPropValue(const QObject* object, const TPropInfo& prop)
{
    CheckOwner(object, prop);
    return Plain(prop, prop.MetaProperty().read(object));
}

void SetPropValue(QObject* object, const TPropInfo& prop, const QVariant& value)
{
    CheckOwner(object, prop);
    if (!prop.IsWritable())
        PropError(QStringLiteral("Property %1 is read-only").arg(prop.Name()));
    // Conversion and checks come before the setter runs, so a value refused by Typed leaves the
    // object untouched.
    const QVariant typed = Typed(prop, value);
    if (!prop.MetaProperty().write(object, typed))
        ValueError(prop, Shown(value));
}

namespace {

// The throwing counterpart of GetPropInfo for the overloads that take a name. A null object ends
// here as well, reported as a property that does not exist.
const TPropInfo& NamedProp(const QObject* object, QStringView name)
{
    const TPropInfo* prop = GetPropInfo(object, name);
    if (!prop)
        PropError(QStringLiteral("Property %1 does not exist").arg(name));
    return *prop;
}

}  // namespace

QVariant GetPropValue(const QObject* object, QStringView name) { return GetPropValue(object, NamedProp(object, name)); }

void SetPropValue(QObject* object, QStringView name, const QVariant& value)
{
    SetPropValue(object, NamedProp(object, name), value);
}

// A kind that holds no object gives null before the owner is checked, so FindPropPath can ask this
// of whatever property a step names. Null may also mean that the reference is empty.
QObject* GetObjectProp(const QObject* object, const TPropInfo& prop)
{
    if (prop.Kind() != TPropKind::Object && prop.Kind() != TPropKind::Collection &&
        prop.Kind() != TPropKind::Component)
        return nullptr;
    CheckOwner(object, prop);
    return prop.MetaProperty().read(object).value<QObject*>();
}

// Both sides are in plain form and compare directly. Without a declared default the answer is
// false, whatever the value.
bool IsDefaultPropValue(const QObject* object, const TPropInfo& prop)
{
    return prop.HasDefault() && GetPropValue(object, prop) == prop.DefaultValue();
}

// Decides whether a property is worth writing out. Refusals come first, from Q_PROPERTY's STORED
// and then from the class's "stored:" rule; only a property that passes both is judged by its
// kind, its setter and its value.
bool IsStoredProp(const QObject* object, const TPropInfo& prop)
{
    CheckOwner(object, prop);
    if (!prop.MetaProperty().isStored() || prop.FStored == TPropInfo::StoredRule::Never)
        return false;
    if (prop.FStored == TPropInfo::StoredRule::Method) {
        bool stored = true;
        // The call is direct because its result is needed at once, and the cast is there because
        // invoke takes a non-const object. Should the call fail, `stored` keeps its true and the
        // property goes on to the tests below.
        prop.FStoredMethod.invoke(const_cast<QObject*>(object), Qt::DirectConnection, Q_RETURN_ARG(bool, stored));
        if (!stored)
            return false;
    }
    // Objects and collections are settled before the test for a setter, since they count even
    // without one. A component reference needs both a setter and an object to point to.
    switch (prop.Kind()) {
    case TPropKind::Object:
    case TPropKind::Collection: return true;
    case TPropKind::Component: return prop.IsWritable() && GetObjectProp(object, prop) != nullptr;
    default: break;
    }
    // A value that cannot be set again is not worth writing.
    if (!prop.IsWritable())
        return false;
    const QVariant value = GetPropValue(object, prop);
    if (prop.HasDefault())
        return value != prop.DefaultValue();
    // With no default declared, empty strings, lists and byte arrays are left out. Other kinds
    // count as stored whatever they hold, 0 and False included.
    switch (prop.Kind()) {
    case TPropKind::String: return !value.toString().isEmpty();
    case TPropKind::Lines: return !value.toStringList().isEmpty();
    case TPropKind::Binary: return !value.toByteArray().isEmpty();
    default: return true;
    }
}

// ---- texts ----

QString GetEnumName(const QMetaEnum& enumerator, int value)
{
    // Where several names share a value, the first declared is given. A value without a name
    // yields an empty string, which ValueToText turns into an error.
    const char* key = enumerator.valueToKey(value);
    return key ? QString::fromLatin1(key) : QString();
}

std::optional<int> GetEnumValue(const QMetaEnum& enumerator, QStringView name)
{
    name = name.trimmed();
    // The bare key is compared, without its scope and without regard to case: "PSSOLID" finds
    // psSolid. A number in place of a name is not understood.
    for (int i = 0; i < enumerator.keyCount(); ++i)
        if (name.compare(QLatin1StringView(enumerator.key(i)), Qt::CaseInsensitive) == 0)
            return enumerator.value(i);
    return std::nullopt;
}

// Lists each element whose bits are all in the mask, so combined elements appear beside their
// parts: with a=1, b=2 and ab=3, mask 3 gives "[a, b, ab]", which StringToSet reads back as 3.
// Elements of value 0 are skipped, and an empty mask gives "[]". Bits that no listed element
// covers throw, as the text would lose them.
QString SetToString(const QMetaEnum& enumerator, int mask)
{
    QStringList names;
    quint32 covered = 0;
    for (int i = 0; i < enumerator.keyCount(); ++i) {
        const quint32 bit = quint32(enumerator.value(i));
        if (bit != 0 && (quint32(mask) & bit) == bit) {
            names << QString::fromLatin1(enumerator.key(i));
            covered |= bit;
        }
    }
    if (covered != quint32(mask))
        PropError(QStringLiteral("Set value %1 has elements without a name in %2")
                      .arg(mask)
                      .arg(QString::fromLatin1(enumerator.name())));
    return u'[' + names.join(QStringLiteral(", ")) + u']';
}

std::optional<int> StringToSet(const QMetaEnum& enumerator, QStringView text)
{
    text = text.trimmed();
    // The length is tested first because front and back need a character to look at.
    if (text.size() < 2 || text.front() != u'[' || text.back() != u']')
        return std::nullopt;
    const QStringView inner = text.mid(1, text.size() - 2).trimmed();
    if (inner.isEmpty())
        return 0;
    int mask = 0;
    // Empty parts are kept by the split and match no name, so "[a,]" is refused as a whole. A name
    // given twice does no harm, as its bits are merged with or.
    for (QStringView part : inner.split(u',')) {
        const auto v = GetEnumValue(enumerator, part.trimmed());
        if (!v)
            return std::nullopt;
        mask |= *v;
    }
    return mask;
}

// Expects `value` in plain form, as GetPropValue and TextToValue give it. ValueError and PropError
// do not return, so a branch that ends in one needs no result.
QString ValueToText(const TPropInfo& prop, const QVariant& value)
{
    switch (prop.Kind()) {
    case TPropKind::Integer:
    case TPropKind::Int64: return QString::number(value.toLongLong());
    case TPropKind::Float: {
        // No text the reader takes stands for these: a file holding one could not be read again.
        const double d = value.toDouble();
        if (!std::isfinite(d))
            ValueError(prop, QString::number(d));
        return FloatText(d);
    }
    case TPropKind::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TPropKind::Enumeration: {
        const QString name = GetEnumName(prop.Enumerator(), value.toInt());
        if (name.isEmpty())
            ValueError(prop, QString::number(value.toInt()));
        return name;
    }
    case TPropKind::Set: return SetToString(prop.Enumerator(), value.toInt());
    case TPropKind::String: return value.toString();
    // The low 32 bits alone are used, so -1 and 4294967295 print as the same colour.
    case TPropKind::Color: return ColorToString(TColor(qint32(value.toLongLong())));
    case TPropKind::Charset: return CharsetToString(TFontCharset(quint8(value.toInt())));
    default: PropError(QStringLiteral("Property %1 has no text form").arg(prop.Name()));
    }
}

// Parses a text into plain form without needing an object, which lets the class table use it for
// defaults. Blanks around integers, Booleans, enumeration names and sets are ignored; a String
// property keeps its text exactly as given.
QVariant TextToValue(const TPropInfo& prop, QStringView text)
{
    // This never returns normally; the QVariant in its signature lets it stand beside a real value
    // in the conditionals below.
    const auto bad = [&]() -> QVariant { ValueError(prop, QStringLiteral("'%1'").arg(text)); };
    switch (prop.Kind()) {
    case TPropKind::Integer:
    case TPropKind::Int64: {
        qint64 v = 0;
        const auto [lo, hi] = RangeOf(prop.MetaProperty().metaType());
        if (!ParseInteger(text, v) || v < lo || v > hi)
            return bad();
        // The same types as Plain gives: int for Integer, qint64 for Int64.
        return prop.Kind() == TPropKind::Integer ? QVariant(int(v)) : QVariant(v);
    }
    case TPropKind::Float: {
        double v = 0;
        if (!TryStrToFloat(text.toString(), v))
            return bad();
        return v;
    }
    case TPropKind::Boolean:
        if (text.trimmed().compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (text.trimmed().compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        return bad();
    case TPropKind::Enumeration: {
        const auto v = GetEnumValue(prop.Enumerator(), text);
        return v ? QVariant(*v) : bad();
    }
    case TPropKind::Set: {
        const auto v = StringToSet(prop.Enumerator(), text);
        return v ? QVariant(*v) : bad();
    }
    case TPropKind::String: return text.toString();
    case TPropKind::Color: {
        const auto c = StringToColor(text);
        return c ? QVariant(c->Value()) : bad();
    }
    case TPropKind::Charset: {
        const auto c = StringToCharset(text);
        return c ? QVariant(int(c->Value())) : bad();
    }
    default: PropError(QStringLiteral("Property %1 has no text form").arg(prop.Name()));
    }
}

QString GetPropText(const QObject* object, const TPropInfo& prop)
{
    return ValueToText(prop, GetPropValue(object, prop));
}

void SetPropText(QObject* object, const TPropInfo& prop, QStringView text)
{
    // The text is parsed in full before the object is touched, so a bad text changes nothing.
    // Typed then checks the plain value once more on its way to the setter.
    SetPropValue(object, prop, TextToValue(prop, text));
}

// Follows a dotted path and returns the last object with its property. For "Font.Color" the first
// step finds Font and moves on to the object it holds; the second is the last, so that object and
// its Color are returned. An unknown name, a null object on the way or a step through a property
// that holds no object gives an empty target instead of an error.
TPropTarget FindPropPath(QObject* object, QStringView path)
{
    const QList<QStringView> steps = path.split(u'.');
    for (qsizetype i = 0; object && i < steps.size(); ++i) {
        const TPropInfo* prop = GetPropInfo(object, steps[i]);
        if (!prop)
            return {};
        if (i + 1 == steps.size())
            return {object, prop};
        object = GetObjectProp(object, *prop);
    }
    return {};
}
