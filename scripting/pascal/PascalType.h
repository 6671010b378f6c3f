#pragma once
// Declared types of variables, parameters, fields and results. A type gives a variable its
// first value and converts what is assigned to it; a Variant keeps whatever it gets.

#include "scripting/pascal/PascalValue.h"

#include <memory>

class PascalType {
public:
    enum class Kind : quint8 {
        Variant,
        Integer,
        Boolean,
        Double,
        Currency,
        DateTime,
        String,
        Object,     // a class type: nil at first, takes objects and nil only
        Pointer,
        Record,
        StaticArray,
        DynamicArray,
    };

    PascalType(Kind kind, QString name) : K(kind), Name(std::move(name)) {}

    Kind K;
    QString Name;
    std::shared_ptr<const PascalClass> ClassRef;          // Object: the class, when known
    std::shared_ptr<const PascalRecordType> RecordType;   // Record
    std::shared_ptr<const PascalType> Element;            // arrays; null: any value
    qint64 Low = 0;                                       // StaticArray
    qint64 High = -1;
    qint64 Cells = 1;  // values a variable of this type starts with (records and static arrays hold many)

    PascalValue Default() const;
    // The value as a variable of this type holds it; raises EConvertError / EInvalidCast.
    PascalValue Convert(PascalValue value) const;
    // Whether Convert would return the value unchanged, checked cheaply first.
    bool Accepts(const PascalValue& v) const
    {
        switch (K) {
        case Kind::Variant: return v.Kind() != PascalKind::Reference;
        case Kind::Integer: return v.Kind() == PascalKind::Integer;
        case Kind::String: return v.Kind() == PascalKind::String;
        case Kind::Boolean: return v.Kind() == PascalKind::Boolean;
        case Kind::Double: return v.Kind() == PascalKind::Double;
        default: return false;
        }
    }

    // The built-in scalar types by folded name (integer, string, tdatetime, …), or null.
    static std::shared_ptr<const PascalType> Builtin(QStringView folded);
    static const std::shared_ptr<const PascalType>& VariantType();
};

using PascalTypeRef = std::shared_ptr<const PascalType>;
