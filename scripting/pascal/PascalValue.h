#pragma once
// The one value a Pascal script holds: every variable, argument, result and constant is a
// PascalValue. Numbers compute in 64 bits; strings are UTF-16 text; objects and classes are
// references to things the program or the interpreter made; records and arrays are copied
// on write, so assigning one never lets two variables change each other.

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

enum class PascalKind : quint8 {
    Empty,
    Integer,
    Boolean,
    Double,
    DateTime,  // days since 1899-12-30, the fraction being the time of day
    Currency,  // fixed point, four decimals (stored as the amount times 10000)
    String,
    Object,    // a reference to an object, possibly nil
    Class,     // a reference to a class
    Pointer,   // an opaque handle the program gave out; never an address
    Set,       // a 32-bit mask, bit n standing for the element of ordinal n
    Record,    // a named copy of a record
    Array,
    Reference, // interpreter-internal: the slot of a by-reference parameter
};

// How an integer crossed from the program, so it goes back the same way; arithmetic
// ignores it and always works on 64 bits.
enum class PascalIntType : quint8 { Int32, Int16, Int64, Byte, UInt32, UInt64 };

// Objects the script holds. The program's object model (script adapters) and the
// interpreter's own exception objects derive from this.
class PascalObject {
public:
    enum class Owner : quint8 {
        Script,   // created by the script (a constructor call): the script frees it
        Program,  // handed out by the program: the script must not free it
    };
    explicit PascalObject(Owner owner) : FOwner(owner) {}
    virtual ~PascalObject();
    Owner Ownership() const { return FOwner; }
    virtual QString ClassName() const = 0;
    // `folded` is an ASCII lower-case class name.
    virtual bool InheritsFrom(QStringView folded) const = 0;
    // What `=` compares: two wrappers of one program object are the same object.
    virtual const void* Identity() const { return this; }

protected:
    // A script object handed to the program (taken into a program list) changes hands once.
    void SetOwnership(Owner owner) { FOwner = owner; }

private:
    Owner FOwner;
};

class PascalClass {
public:
    virtual ~PascalClass();
    virtual QString Name() const = 0;
    virtual bool InheritsFrom(QStringView folded) const = 0;
};

class PascalValue;
// Where a by-reference parameter points (a variable of the caller, with a path into it);
// defined by the evaluator.
struct PascalRef;

// The field layout of a record type: script-declared or registered by the program.
struct PascalRecordType {
    QString Name;
    std::vector<QString> FieldNames;   // as declared
    std::vector<QString> FoldedNames;  // lower case, for lookups
    // Field types: what a field converts to and starts as; empty when the program gives none.
    std::vector<std::shared_ptr<const class PascalType>> FieldTypes;
    int FieldIndex(QStringView folded) const;
};

struct PascalRecordData {
    std::shared_ptr<const PascalRecordType> Type;
    std::vector<PascalValue> Fields;
};

struct PascalArrayData {
    qint64 Low = 0;
    bool Fixed = false;  // a static array: its length never changes
    std::shared_ptr<const class PascalType> ElementType;  // null: values kept as given
    std::vector<PascalValue> Items;
};

class PascalValue {
public:
    PascalValue() noexcept : FKind(PascalKind::Empty), FIntType(PascalIntType::Int32), FInt(0) {}
    PascalValue(const PascalValue& other)
    {
        if (other.IsTrivial()) {
            FKind = other.FKind;
            FIntType = other.FIntType;
            FInt = other.FInt;
        } else {
            CopyFrom(other);
        }
    }
    PascalValue(PascalValue&& other) noexcept
    {
        if (other.IsTrivial()) {
            FKind = other.FKind;
            FIntType = other.FIntType;
            FInt = other.FInt;
        } else {
            MoveFrom(std::move(other));
        }
    }
    PascalValue& operator=(const PascalValue& other)
    {
        if (this != &other) {
            if (IsTrivial() && other.IsTrivial()) {
                FKind = other.FKind;
                FIntType = other.FIntType;
                FInt = other.FInt;
            } else {
                PascalValue copy(other);
                Destroy();
                MoveFrom(std::move(copy));
            }
        }
        return *this;
    }
    PascalValue& operator=(PascalValue&& other) noexcept
    {
        if (this != &other) {
            Destroy();
            if (other.IsTrivial()) {
                FKind = other.FKind;
                FIntType = other.FIntType;
                FInt = other.FInt;
            } else {
                MoveFrom(std::move(other));
            }
        }
        return *this;
    }
    // Back to Empty, releasing what the value held.
    void Clear() noexcept
    {
        if (!IsTrivial())
            DestroySlow();
        FKind = PascalKind::Empty;
    }
    ~PascalValue() { Destroy(); }

    static PascalValue Integer(qint64 v, PascalIntType type = PascalIntType::Int32)
    {
        PascalValue r;
        r.FKind = PascalKind::Integer;
        r.FIntType = type;
        r.FInt = v;
        return r;
    }
    static PascalValue Boolean(bool v)
    {
        PascalValue r;
        r.FKind = PascalKind::Boolean;
        r.FInt = v ? 1 : 0;
        return r;
    }
    static PascalValue Double(double v)
    {
        PascalValue r;
        r.FKind = PascalKind::Double;
        r.FDouble = v;
        return r;
    }
    static PascalValue DateTime(double v)
    {
        PascalValue r;
        r.FKind = PascalKind::DateTime;
        r.FDouble = v;
        return r;
    }
    // `scaled` is the amount times 10000.
    static PascalValue CurrencyScaled(qint64 scaled)
    {
        PascalValue r;
        r.FKind = PascalKind::Currency;
        r.FInt = scaled;
        return r;
    }
    static PascalValue String(QString text)
    {
        PascalValue r;
        r.FKind = PascalKind::String;
        new (&r.FString) QString(std::move(text));
        return r;
    }
    static PascalValue Object(std::shared_ptr<PascalObject> object);
    static PascalValue Nil() { return Object(nullptr); }
    static PascalValue Class(std::shared_ptr<const PascalClass> cls);
    static PascalValue Pointer(quint64 handle)
    {
        PascalValue r;
        r.FKind = PascalKind::Pointer;
        r.FInt = static_cast<qint64>(handle);
        return r;
    }
    static PascalValue Set(quint32 mask)
    {
        PascalValue r;
        r.FKind = PascalKind::Set;
        r.FInt = mask;
        return r;
    }
    static PascalValue Record(std::shared_ptr<PascalRecordData> data);
    static PascalValue Array(std::shared_ptr<PascalArrayData> data);
    static PascalValue Reference(std::shared_ptr<PascalRef> ref);

    PascalKind Kind() const { return FKind; }
    PascalIntType IntType() const { return FIntType; }
    bool IsEmpty() const { return FKind == PascalKind::Empty; }
    bool IsInteger() const { return FKind == PascalKind::Integer; }
    bool IsString() const { return FKind == PascalKind::String; }
    bool IsObject() const { return FKind == PascalKind::Object; }
    bool IsNil() const { return FKind == PascalKind::Object && !FObject; }
    // Integer, Boolean, Double, DateTime, Currency.
    bool IsNumber() const { return FKind >= PascalKind::Integer && FKind <= PascalKind::Currency; }

    // Raw access: only for the kind the value has.
    qint64 RawInt() const { return FInt; }
    double RawDouble() const { return FDouble; }
    bool RawBool() const { return FInt != 0; }
    const QString& RawString() const { return FString; }
    QString& RawStringRef() { return FString; }
    quint32 RawSet() const { return static_cast<quint32>(FInt); }
    quint64 RawPointer() const { return static_cast<quint64>(FInt); }
    const std::shared_ptr<PascalObject>& RawObject() const { return FObject; }
    const std::shared_ptr<const PascalClass>& RawClass() const { return FClass; }
    const std::shared_ptr<PascalRecordData>& RawRecordPtr() const { return FRecord; }
    const std::shared_ptr<PascalArrayData>& RawArrayPtr() const { return FArray; }
    PascalRef& RawRef() const { return *FRef; }
    // Record and array data this value alone holds, copied first when shared.
    PascalRecordData& MutableRecord();
    PascalArrayData& MutableArray();

    // Conversions in the variant manner. Each raises EConvertError (as a PascalException)
    // when the value has no such form: a text that is no number, an object as a number.
    qint64 ToInt64() const;
    double ToDouble() const;
    bool ToBool() const;
    QString ToString() const;
    qint64 ToCurrencyScaled() const;

    // The name of the kind for messages ("String", "Integer", …).
    QString KindName() const;

private:
    bool IsTrivial() const { return FKind < PascalKind::String || (FKind >= PascalKind::Pointer && FKind <= PascalKind::Set); }
    void Destroy() noexcept
    {
        if (IsTrivial())
            return;
        DestroySlow();
    }
    void DestroySlow() noexcept;
    void CopyFrom(const PascalValue& other);
    void MoveFrom(PascalValue&& other) noexcept;

    PascalKind FKind;
    PascalIntType FIntType;
    union {
        qint64 FInt;
        double FDouble;
        QString FString;
        std::shared_ptr<PascalObject> FObject;
        std::shared_ptr<const PascalClass> FClass;
        std::shared_ptr<PascalRecordData> FRecord;
        std::shared_ptr<PascalArrayData> FArray;
        std::shared_ptr<PascalRef> FRef;
    };
};

// Case-insensitive names: identifiers are ASCII, folded once when read.
QString PascalFold(QStringView name);
// The same text shared when it has no upper-case letter.
QString PascalFold(const QString& name);
