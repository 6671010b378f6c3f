#include "scripting/ScriptConvert.h"

#include "platform/Exception.h"
#include "platform/Persistent.h"
#include "platform/Reflection.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/pascal/PascalErrors.h"

#include <limits>

namespace {

[[noreturn]] void WrongKind(const PascalValue& value, const char* expected)
{
    PascalRaise(u"EInvalidCast",
                QStringLiteral("Invalid typecast: %1 expected, found %2").arg(QLatin1String(expected), value.KindName()));
}

}  // namespace

quint32 ScriptSetMask(const PascalValue& value)
{
    if (value.Kind() == PascalKind::Set)
        return value.RawSet();
    if (value.Kind() != PascalKind::Array)
        WrongKind(value, "Set");
    quint32 mask = 0;
    for (const PascalValue& item : value.RawArrayPtr()->Items) {
        const qint64 ordinal = item.IsString() && item.RawString().size() == 1 ? item.RawString()[0].unicode() : item.ToInt64();
        // A set holds 32 elements; a larger ordinal would silently stand for another element.
        if (ordinal < 0 || ordinal > 31)
            PascalRaise(u"ERangeError", QStringLiteral("Set element %1 out of range (0 to 31)").arg(ordinal));
        mask |= quint32(1) << ordinal;
    }
    return mask;
}

void ConvertScriptArg(int word, PascalValue& value)
{
    switch (word & ~ScriptType::VarFlag) {
    case ScriptType::Any:
    case ScriptType::Variant: return;
    case ScriptType::Smallint: {
        const qint64 v = value.ToInt64();
        if (v < 0 || v > 65535)
            PascalRaise(u"ERangeError", QStringLiteral("Value %1 out of range for smallint (0 to 65535)").arg(v));
        value = PascalValue::Integer(v, PascalIntType::Int16);
        return;
    }
    case ScriptType::Integer: {
        const qint64 v = value.ToInt64();
        if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            PascalRaise(u"ERangeError", QStringLiteral("Value %1 out of range for integer").arg(v));
        value = PascalValue::Integer(v);
        return;
    }
    case ScriptType::Double: value = PascalValue::Double(value.ToDouble()); return;
    case ScriptType::Currency: value = PascalValue::CurrencyScaled(value.ToCurrencyScaled()); return;
    case ScriptType::Date: value = PascalValue::DateTime(value.ToDouble()); return;
    case ScriptType::Boolean: value = PascalValue::Boolean(value.ToBool()); return;
    case ScriptType::String:
    case ScriptType::String2:
        if (!value.IsString())
            value = PascalValue::String(value.ToString());
        return;
    case ScriptType::Object:
        if (value.Kind() != PascalKind::Object)
            WrongKind(value, "Object");
        return;
    case ScriptType::Class:
        if (value.Kind() != PascalKind::Class)
            WrongKind(value, "Class");
        return;
    case ScriptType::Pointer:
        // Only handles the program gave out: no number becomes an address.
        if (value.Kind() != PascalKind::Pointer && !value.IsNil())
            WrongKind(value, "Pointer");
        return;
    case ScriptType::Set: value = PascalValue::Set(ScriptSetMask(value)); return;
    case ScriptType::Record:
        if (value.Kind() != PascalKind::Record)
            PascalRaise(u"EScriptError", QStringLiteral("Record expected, found %1").arg(value.KindName()));
        return;
    case ScriptType::Array:
        if (value.Kind() != PascalKind::Array)
            WrongKind(value, "Array");
        return;
    default: PascalRaise(u"EScriptError", QStringLiteral("Unknown type word %1").arg(word));
    }
}

namespace {

bool IsCharProperty(const TPropInfo& prop)
{
    return prop.MetaProperty().metaType().id() == QMetaType::QChar;
}

// A character kept as its UTF-16 number so that stored forms hold it as a number; the
// class marks it with Q_CLASSINFO("char:<name>", ""), and scripts see a one-character text.
bool IsCodeCharProperty(const TPropInfo& prop)
{
    if (prop.Kind() != TPropKind::Integer || prop.MetaProperty().metaType().id() != QMetaType::UShort)
        return false;
    const QMetaObject* meta = prop.MetaProperty().enclosingMetaObject();
    return meta->indexOfClassInfo(QByteArray("char:") + prop.MetaProperty().name()) >= 0;
}

// The one UTF-16 unit a character property takes from a text: its first character. None
// for an empty text, and none for a character beyond the first plane, whose first unit
// alone is half of a pair and no character at all.
QChar OneCharacter(const PascalValue& value)
{
    const QString text = value.ToString();
    if (text.isEmpty())
        PascalRaise(u"EConvertError", QStringLiteral("A character property cannot take an empty text"));
    if (text.front().isSurrogate())
        PascalRaise(u"EConvertError", QStringLiteral("A character property holds one UTF-16 unit; U+%1 needs two")
                                          .arg(text.toUcs4().value(0), 4, 16, QLatin1Char('0')).toUpper());
    return text.front();
}

// An object whose "objectWrites" is "copy" copies any object written to one of its owned
// objects through that object's own Assign, which decides what it takes: the owned object
// never changes for a value of the wrong class, and the error is the copy's own.
bool CopyAnyObject(QObject* object, const TPropInfo& prop, QObject* given)
{
    if (prop.Kind() != TPropKind::Object || object->property("objectWrites").toString() != u"copy")
        return false;
    auto* own = qobject_cast<TPersistent*>(GetObjectProp(object, prop));
    if (!own)
        return false;
    auto* source = qobject_cast<TPersistent*>(given);
    if (!source)
        throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2")
                                .arg(QLatin1String(given->metaObject()->className()), own->ClassName()));
    own->Assign(source);
    return true;
}

}  // namespace

bool IsScriptProperty(const TPropInfo& prop)
{
    switch (prop.Kind()) {
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Float:
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::String:
    case TPropKind::Color:
    case TPropKind::Charset:
    case TPropKind::Object:
    case TPropKind::Collection:
    case TPropKind::Component: return true;
    case TPropKind::Other: return IsCharProperty(prop);
    default: return false;
    }
}

PascalValue ReadScriptProperty(const TScriptAdapter& adapter, QObject* object, const TPropInfo& prop)
{
    // The plain kinds straight from the property: the object is the property's own class
    // (the property was found through its class), so the general checked read adds nothing.
    if (IsCodeCharProperty(prop))
        return PascalValue::String(QString(QChar(char16_t(prop.MetaProperty().read(object).toUInt()))));
    switch (prop.Kind()) {
    case TPropKind::Integer:
    case TPropKind::Int64: return PascalValue::Integer(prop.MetaProperty().read(object).toLongLong(), PascalIntType::Int64);
    case TPropKind::Boolean: return PascalValue::Boolean(prop.MetaProperty().read(object).toBool());
    case TPropKind::Float: return PascalValue::Double(prop.MetaProperty().read(object).toDouble());
    case TPropKind::String: return PascalValue::String(prop.MetaProperty().read(object).toString());
    default: break;
    }
    switch (prop.Kind()) {
    case TPropKind::Enumeration:
    case TPropKind::Color:
    case TPropKind::Charset: return PascalValue::Integer(GetPropValue(object, prop).toLongLong(), PascalIntType::Int64);
    case TPropKind::Set: return PascalValue::Set(static_cast<quint32>(GetPropValue(object, prop).toInt()));
    case TPropKind::Object:
    case TPropKind::Collection:
    case TPropKind::Component: {
        QObject* held = GetObjectProp(object, prop);
        return held ? adapter.WrapObject(held, PascalObject::Owner::Program) : PascalValue::Nil();
    }
    default: {
        const QChar c = prop.MetaProperty().read(object).value<QChar>();
        return PascalValue::String(QString(c));
    }
    }
}

void WriteScriptProperty(QObject* object, const TPropInfo& prop, const PascalValue& value)
{
    if (IsCodeCharProperty(prop)) {
        SetPropValue(object, prop, QVariant(int(OneCharacter(value).unicode())));
        return;
    }
    // An unsigned 32-bit property takes the 32 bits of a negative integer, as an
    // assignment of an integer to a cardinal does: -1 is 4294967295.
    if (prop.MetaProperty().metaType().id() == QMetaType::UInt) {
        const qint64 v = value.ToInt64();
        if (v < 0 && v >= std::numeric_limits<qint32>::min()) {
            SetPropValue(object, prop, QVariant(qint64(quint32(qint32(v)))));
            return;
        }
    }
    switch (prop.Kind()) {
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Enumeration:
    case TPropKind::Color:
    case TPropKind::Charset: SetPropValue(object, prop, QVariant(value.ToInt64())); return;
    case TPropKind::Boolean: SetPropValue(object, prop, QVariant(value.ToBool())); return;
    case TPropKind::Float: SetPropValue(object, prop, QVariant(value.ToDouble())); return;
    case TPropKind::String: SetPropValue(object, prop, QVariant(value.ToString())); return;
    case TPropKind::Set: SetPropValue(object, prop, QVariant(static_cast<int>(ScriptSetMask(value)))); return;
    case TPropKind::Object:
    case TPropKind::Collection:
    case TPropKind::Component: {
        if (value.Kind() != PascalKind::Object)
            WrongKind(value, "Object");
        QObject* held = nullptr;
        if (!value.IsNil()) {
            auto* wrapper = dynamic_cast<TScriptObject*>(value.RawObject().get());
            if (!wrapper || !wrapper->IsQObject())
                PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: %1").arg(value.RawObject()->ClassName()));
            held = wrapper->QObj();
            if (prop.ObjectClass() && !held->metaObject()->inherits(prop.ObjectClass())) {
                if (CopyAnyObject(object, prop, held))
                    return;
                PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: %1 is no %2")
                                                 .arg(QLatin1String(held->metaObject()->className()),
                                                      QLatin1String(prop.ObjectClass()->className())));
            }
        }
        SetPropValue(object, prop, QVariant::fromValue(held));
        return;
    }
    default: {
        const QChar c = OneCharacter(value);
        if (!prop.IsWritable())
            throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(prop.Name()));
        prop.MetaProperty().write(object, QVariant::fromValue(c));
        return;
    }
    }
}
