/*
 * Keeps one table of the built-in scalar types and implements the two services a declared type
 * gives: the first value of a variable and the conversion of a value assigned to it. Lookups go
 * through a table that is built once and then only read, so types found there are shared objects.
 * Default and Convert both branch on the type's kind. For records and arrays Default calls itself
 * on the field or element types, and Convert does so on the elements of a dynamic array.
 */
#include "scripting/pascal/PascalType.h"

#include "scripting/pascal/PascalErrors.h"
#include "scripting/pascal/PascalOperators.h"

#include <QHash>

namespace {

struct BuiltinTypes {
    QHash<QString, PascalTypeRef> byName;
    PascalTypeRef variant;

    // Makes one type object and enters it under each given name, so aliases such as Integer and
    // LongInt are the same type; the first name becomes its Name. Kinds without bounds keep 0..-1,
    // an empty range.
    void add(std::initializer_list<const char*> names, PascalType::Kind kind, qint64 low = 0, qint64 high = -1)
    {
        auto t = std::make_shared<PascalType>(kind, QLatin1String(*names.begin()));
        t->Low = low;
        t->High = high;
        for (const char* n : names)
            byName.insert(QLatin1String(n), t);
    }

    BuiltinTypes()
    {
        using K = PascalType::Kind;
        add({"Integer", "LongInt", "NativeInt"}, K::Integer, INT32_MIN, INT32_MAX);
        add({"Cardinal", "LongWord", "DWord", "NativeUInt"}, K::Integer, 0, UINT32_MAX);
        add({"ShortInt"}, K::Integer, -128, 127);
        add({"SmallInt"}, K::Integer, -32768, 32767);
        add({"Byte"}, K::Integer, 0, 255);
        add({"Word"}, K::Integer, 0, 65535);
        add({"Int64"}, K::Integer, INT64_MIN, INT64_MAX);
        // The bounds are qint64, so INT64_MAX is the largest High that can be stored.
        add({"UInt64"}, K::Integer, 0, INT64_MAX);
        add({"Boolean", "ByteBool", "WordBool", "LongBool"}, K::Boolean, 0, 1);
        add({"Double", "Real", "Single", "Extended", "Comp"}, K::Double);
        add({"Currency"}, K::Currency);
        add({"TDateTime", "TDate", "TTime"}, K::DateTime);
        add({"string", "AnsiString", "WideString", "UnicodeString", "ShortString", "Char", "WideChar",
             "AnsiChar", "PChar"},
            K::String, 0, 65535);
        add({"Variant", "OleVariant"}, K::Variant);
        add({"Pointer"}, K::Pointer);
        add({"TObject"}, K::Object);
        // The names above are entered as spelled, but lookups come with folded names, so the table
        // is keyed anew. This must precede the lookup of "variant", which is itself a folded key.
        QHash<QString, PascalTypeRef> folded;
        for (auto it = byName.begin(); it != byName.end(); ++it)
            folded.insert(PascalFold(it.key()), it.value());
        byName = std::move(folded);
        variant = byName.value(QStringLiteral("variant"));
    }
};

const BuiltinTypes& Types()
{
    static const BuiltinTypes types;
    return types;
}

}  // namespace

PascalTypeRef PascalType::Builtin(QStringView folded)
{
    // An unknown name yields a null reference, which the caller must check for.
    return Types().byName.value(folded.toString());
}

const PascalTypeRef& PascalType::VariantType()
{
    return Types().variant;
}

PascalValue PascalType::Default() const
{
    switch (K) {
    case Kind::Variant: return {};
    // The bounds choose the width of the zero: Cardinal reaches 4294967295, above INT32_MAX, and
    // gets Int64, while Byte with 0..255 gets Int32.
    case Kind::Integer: return PascalValue::Integer(0, High > INT32_MAX || Low < INT32_MIN ? PascalIntType::Int64 : PascalIntType::Int32);
    case Kind::Boolean: return PascalValue::Boolean(false);
    case Kind::Double: return PascalValue::Double(0);
    case Kind::Currency: return PascalValue::CurrencyScaled(0);
    case Kind::DateTime: return PascalValue::DateTime(0);
    case Kind::String: return PascalValue::String(QString());
    case Kind::Object: return PascalValue::Nil();
    case Kind::Pointer: return PascalValue::Pointer(0);
    case Kind::Record: {
        auto data = std::make_shared<PascalRecordData>();
        data->Type = RecordType;
        data->Fields.reserve(RecordType->FieldNames.size());
        for (size_t i = 0; i < RecordType->FieldNames.size(); ++i) {
            // A field whose type is null, or for which FieldTypes has no entry, starts as an empty
            // value.
            const auto& ft = i < RecordType->FieldTypes.size() ? RecordType->FieldTypes[i] : nullptr;
            data->Fields.push_back(ft ? ft->Default() : PascalValue());
        }
        return PascalValue::Record(std::move(data));
    }
    case Kind::StaticArray: {
        auto data = std::make_shared<PascalArrayData>();
        data->Low = Low;
        data->Fixed = true;
        data->ElementType = Element;
        const PascalValue item = Element ? Element->Default() : PascalValue();
        // Bounds 1..10 give 10 - 1 + 1 = 10 items. High must be at least Low - 1, as a negative
        // count would become a huge size_t.
        data->Items.assign(static_cast<size_t>(High - Low + 1), item);
        return PascalValue::Array(std::move(data));
    }
    case Kind::DynamicArray: {
        auto data = std::make_shared<PascalArrayData>();
        data->ElementType = Element;
        return PascalValue::Array(std::move(data));
    }
    }
    return {};
}

PascalValue PascalType::Convert(PascalValue v) const
{
    switch (K) {
    case Kind::Variant:
        return v;
    case Kind::Integer:
        // An integer passes through with its own width; the bounds only pick the width when
        // another kind is converted.
        if (v.Kind() == PascalKind::Integer)
            return v;
        return PascalValue::Integer(v.ToInt64(), High > INT32_MAX || Low < INT32_MIN ? PascalIntType::Int64 : PascalIntType::Int32);
    case Kind::Boolean:
        return PascalValue::Boolean(v.ToBool());
    case Kind::Double:
        return PascalValue::Double(v.ToDouble());
    case Kind::Currency:
        return PascalValue::CurrencyScaled(v.ToCurrencyScaled());
    case Kind::DateTime:
        return PascalValue::DateTime(v.ToDouble());
    case Kind::String:
        if (v.IsString())
            return v;
        return PascalValue::String(v.ToString());
    case Kind::Object:
        if (v.IsEmpty())
            return PascalValue::Nil();
        if (v.Kind() == PascalKind::Object) {
            // The class is checked only when it is known and the object reference is not null.
            if (ClassRef && v.RawObject() && !v.RawObject()->InheritsFrom(PascalFold(ClassRef->Name())))
                PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast"));
            return v;
        }
        if (v.Kind() == PascalKind::Pointer && v.RawPointer() == 0)
            return PascalValue::Nil();
        // PascalRaise must not return: control would otherwise run on into the next case.
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast"));
    case Kind::Pointer:
        if (v.Kind() == PascalKind::Pointer)
            return v;
        if (v.IsEmpty() || v.IsNil())
            return PascalValue::Pointer(0);
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid typecast"));
    case Kind::Record:
        // Records match by folded type name, not by type object.
        if (v.Kind() == PascalKind::Record
            && PascalFold(v.RawRecordPtr()->Type->Name) == PascalFold(RecordType->Name))
            return v;
        PascalRaise(u"EInvalidCast", QStringLiteral("Incompatible types: '%1' and '%2'").arg(RecordType->Name, v.KindName()));
    case Kind::StaticArray:
        // Only the number of items has to agree: an array indexed 0..2 fits a type with bounds
        // 1..3, as both hold three, and its Low is then moved to 1.
        if (v.Kind() == PascalKind::Array && v.RawArrayPtr()->Items.size() == static_cast<size_t>(High - Low + 1)) {
            if (v.RawArrayPtr()->Low == Low && v.RawArrayPtr()->Fixed)
                return v;
            PascalArrayData& data = v.MutableArray();
            data.Low = Low;
            data.Fixed = true;
            data.ElementType = Element;
            return v;
        }
        PascalRaise(u"EInvalidCast", QStringLiteral("Incompatible types: '%1' and '%2'").arg(Name, v.KindName()));
    case Kind::DynamicArray:
        if (v.IsEmpty() || v.IsNil())
            return Default();
        if (v.Kind() == PascalKind::Array) {
            // The same element type object means the items need no conversion, so the array is
            // returned untouched.
            if (!v.RawArrayPtr()->Fixed && v.RawArrayPtr()->Low == 0 && v.RawArrayPtr()->ElementType == Element)
                return v;
            PascalArrayData& data = v.MutableArray();
            data.Low = 0;
            data.Fixed = false;
            data.ElementType = Element;
            // Items are converted one at a time, and one that cannot be converted ends the whole
            // conversion with its error. Without an element type they stay as they are.
            if (Element)
                for (PascalValue& item : data.Items)
                    item = Element->Convert(std::move(item));
            return v;
        }
        PascalRaise(u"EInvalidCast", QStringLiteral("Incompatible types: '%1' and '%2'").arg(Name, v.KindName()));
    }
    return v;
}
