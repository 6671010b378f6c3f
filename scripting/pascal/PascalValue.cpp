/*
 * Builds, copies, frees and converts the tagged union behind script values. Inline members in the
 * header handle plain numbers themselves and call DestroySlow, CopyFrom and MoveFrom for strings
 * and shared pointers, so FKind must match the union member that is alive. Copies of a record or
 * array share one data block until MutableRecord or MutableArray splits it. DestroySlow passes
 * objects, records and arrays to Release, which queues nested ones per thread instead of
 * recursing. The conversions switch on FKind and raise a Pascal exception when the kind or its
 * content has no such form.
 */
#include "scripting/pascal/PascalValue.h"

#include "platform/FixedFormats.h"
#include "scripting/pascal/PascalErrors.h"

#include <cmath>

PascalObject::~PascalObject() = default;
PascalClass::~PascalClass() = default;

// Folds ASCII letters only, by adding 32 ('A' is 65, 'a' is 97); a letter such as 'Ä' stays as it
// is, so two names differing in its case remain different.
QString PascalFold(QStringView name)
{
    // The buffer starts uninitialized, so the loop has to write all of its characters, including
    // those that do not change.
    QString r(name.size(), Qt::Uninitialized);
    QChar* out = r.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
    return r;
}

QString PascalFold(const QString& name)
{
    // Looks for a first upper-case letter before allocating anything. The explicit QStringView
    // picks the other overload; passing the QString itself would call this function again without
    // end.
    for (QChar c : name)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            return PascalFold(QStringView(name));
    return name;
}

// Linear search that expects a name already folded with PascalFold: "Name" would not match a
// stored "name". The first match wins, and -1 means there is no such field.
int PascalRecordType::FieldIndex(QStringView folded) const
{
    for (size_t i = 0; i < FoldedNames.size(); ++i)
        if (FoldedNames[i] == folded)
            return static_cast<int>(i);
    return -1;
}

PascalValue PascalValue::Object(std::shared_ptr<PascalObject> object)
{
    PascalValue r;
    r.FKind = PascalKind::Object;
    // The default-constructed value has no live shared_ptr in its union, so the pointer is built
    // in place with placement new; assigning would treat the raw bytes as an existing pointer. A
    // null object is allowed and is how Nil is made.
    new (&r.FObject) std::shared_ptr<PascalObject>(std::move(object));
    return r;
}

PascalValue PascalValue::Class(std::shared_ptr<const PascalClass> cls)
{
    PascalValue r;
    r.FKind = PascalKind::Class;
    new (&r.FClass) std::shared_ptr<const PascalClass>(std::move(cls));
    return r;
}

PascalValue PascalValue::Record(std::shared_ptr<PascalRecordData> data)
{
    PascalValue r;
    r.FKind = PascalKind::Record;
    new (&r.FRecord) std::shared_ptr<PascalRecordData>(std::move(data));
    return r;
}

PascalValue PascalValue::Array(std::shared_ptr<PascalArrayData> data)
{
    PascalValue r;
    r.FKind = PascalKind::Array;
    new (&r.FArray) std::shared_ptr<PascalArrayData>(std::move(data));
    return r;
}

PascalValue PascalValue::Reference(std::shared_ptr<PascalRef> ref)
{
    PascalValue r;
    r.FKind = PascalKind::Reference;
    new (&r.FRef) std::shared_ptr<PascalRef>(std::move(ref));
    return r;
}

// Gives a record that can be written without changing other values. With two holders the count is
// 2, so this value gets its own copy and the other keeps the old block. The copy is one level
// deep: nested records and arrays stay shared until they are made mutable in turn. The value must
// be a record with data, as the pointer is dereferenced on both paths.
PascalRecordData& PascalValue::MutableRecord()
{
    if (FRecord.use_count() != 1)
        FRecord = std::make_shared<PascalRecordData>(*FRecord);
    return *FRecord;
}

PascalArrayData& PascalValue::MutableArray()
{
    if (FArray.use_count() != 1)
        FArray = std::make_shared<PascalArrayData>(*FArray);
    return *FArray;
}

namespace {

// Records, arrays and objects let go of while another one is being freed. A script can nest
// them as deep as it likes (an array holding an array, 200 000 times; a list holding the
// list made before it); freeing the outer one would free the next from inside its
// destructor, and so on until the native stack runs out. The outermost release frees them
// one after the other instead, each with its own nested ones moved out first.
struct Graveyard {
    // A shared_ptr<void> still remembers how to destroy the original type, so one list can take
    // objects, records and arrays alike.
    std::vector<std::shared_ptr<void>> Pending;
    // True while an outermost Release on this thread is at work; nested calls see it and queue
    // instead of freeing.
    bool Draining = false;
};
thread_local Graveyard tGraveyard;

// Ends the life of a union member, so the caller must not touch `held` again before building a new
// one there. Take array A holding B holding C: freeing A destroys its items, which calls Release
// for B and queues it; the loop frees B, which queues C, then frees C. The stack depth stays the
// same however long the chain is.
template <class T>
void Release(std::shared_ptr<T>& held) noexcept
{
    Graveyard& g = tGraveyard;
    if (held.use_count() != 1 || !held) {
        // Another value still holds it: only the count goes down.
        held.~shared_ptr();
        return;
    }
    if (g.Draining) {
        try {
            g.Pending.emplace_back(std::move(held));
        } catch (...) {
            // Without memory for the list this one is freed here, nested as before.
        }
        // After a successful move this pointer is null and its destructor frees nothing; after a
        // failed one it still owns the data and frees it now.
        held.~shared_ptr();
        return;
    }
    g.Draining = true;
    held.~shared_ptr();
    while (!g.Pending.empty()) {
        // Taken out of the list before it is freed, because freeing it can append to Pending and
        // reallocate the storage.
        std::shared_ptr<void> next = std::move(g.Pending.back());
        g.Pending.pop_back();
        next.reset();
    }
    // Gives back the memory of an unusually long list, which the thread would otherwise keep until
    // it ends.
    if (g.Pending.capacity() > 4096)
        std::vector<std::shared_ptr<void>>().swap(g.Pending);
    g.Draining = false;
}

}  // namespace

void PascalValue::DestroySlow() noexcept
{
    switch (FKind) {
    case PascalKind::String: FString.~QString(); break;
    // An object may hold script values itself (a list its items): released the same way.
    case PascalKind::Object: Release(FObject); break;
    case PascalKind::Class: FClass.~shared_ptr(); break;
    case PascalKind::Record: Release(FRecord); break;
    case PascalKind::Array: Release(FArray); break;
    case PascalKind::Reference: FRef.~shared_ptr(); break;
    default: break;
    }
    // The union member is gone by now; marking the value Empty keeps a later Destroy from
    // destroying it a second time.
    FKind = PascalKind::Empty;
    FInt = 0;
}

// Builds over raw storage and releases nothing, so this value must not own anything when it is
// called. Records and arrays are shared here by raising their count, not duplicated.
void PascalValue::CopyFrom(const PascalValue& other)
{
    FKind = other.FKind;
    FIntType = other.FIntType;
    switch (other.FKind) {
    case PascalKind::String: new (&FString) QString(other.FString); break;
    case PascalKind::Object: new (&FObject) std::shared_ptr<PascalObject>(other.FObject); break;
    case PascalKind::Class: new (&FClass) std::shared_ptr<const PascalClass>(other.FClass); break;
    case PascalKind::Record: new (&FRecord) std::shared_ptr<PascalRecordData>(other.FRecord); break;
    case PascalKind::Array: new (&FArray) std::shared_ptr<PascalArrayData>(other.FArray); break;
    case PascalKind::Reference: new (&FRef) std::shared_ptr<PascalRef>(other.FRef); break;
    default: FInt = other.FInt; break;
    }
}

void PascalValue::MoveFrom(PascalValue&& other) noexcept
{
    FKind = other.FKind;
    FIntType = other.FIntType;
    switch (other.FKind) {
    case PascalKind::String: new (&FString) QString(std::move(other.FString)); break;
    case PascalKind::Object: new (&FObject) std::shared_ptr<PascalObject>(std::move(other.FObject)); break;
    case PascalKind::Class: new (&FClass) std::shared_ptr<const PascalClass>(std::move(other.FClass)); break;
    case PascalKind::Record: new (&FRecord) std::shared_ptr<PascalRecordData>(std::move(other.FRecord)); break;
    case PascalKind::Array: new (&FArray) std::shared_ptr<PascalArrayData>(std::move(other.FArray)); break;
    case PascalKind::Reference: new (&FRef) std::shared_ptr<PascalRef>(std::move(other.FRef)); break;
    // Reached when a plain value replaces an owning one: copy assignment goes through a temporary
    // and moves it in here. FInt carries the bits of a double as well, since both share the union.
    default: FInt = other.FInt; return;
    }
    // Destroys the moved-from member and leaves the source Empty.
    other.DestroySlow();
}

QString PascalValue::KindName() const
{
    switch (FKind) {
    case PascalKind::Empty: return QStringLiteral("Empty");
    case PascalKind::Integer: return QStringLiteral("Integer");
    case PascalKind::Boolean: return QStringLiteral("Boolean");
    case PascalKind::Double: return QStringLiteral("Double");
    case PascalKind::DateTime: return QStringLiteral("Date");
    case PascalKind::Currency: return QStringLiteral("Currency");
    case PascalKind::String: return QStringLiteral("String");
    case PascalKind::Object: return QStringLiteral("Object");
    case PascalKind::Class: return QStringLiteral("Class");
    case PascalKind::Pointer: return QStringLiteral("Pointer");
    case PascalKind::Set: return QStringLiteral("Set");
    case PascalKind::Record: return QStringLiteral("Record");
    case PascalKind::Array: return QStringLiteral("Array");
    case PascalKind::Reference: return QStringLiteral("Reference");
    }
    // Satisfies the compiler for a value outside the enumerators; with no default case, it can
    // warn when a new kind lacks a name.
    return {};
}

namespace {

[[noreturn]] void CannotConvert(const PascalValue& v, const char* target)
{
    PascalRaise(u"EConvertError",
                QStringLiteral("Could not convert variant of type (%1) into type (%2)").arg(v.KindName(), QLatin1String(target)));
}

// Rounds half to even, the rounding of every float-to-integer conversion of a variant.
qint64 RoundToInt64(double d)
{
    // The upper limit is 2^63, which a double holds exactly and qint64 cannot, hence >=. The lower
    // limit -2^63 is itself valid. Checking first matters because casting an out-of-range double
    // is undefined.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        PascalRaise(u"EOverflow", QStringLiteral("Floating point overflow"));
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<qint64>(std::nearbyint(d));
}

}  // namespace

qint64 PascalValue::ToInt64() const
{
    switch (FKind) {
    case PascalKind::Empty: return 0;
    case PascalKind::Integer:
    case PascalKind::Boolean:
    case PascalKind::Set:
        return FInt;
    case PascalKind::Double:
    case PascalKind::DateTime:
        return RoundToInt64(FDouble);
    case PascalKind::Currency:
        return RoundToInt64(static_cast<double>(FInt) / 10000.0);
    case PascalKind::String: {
        qint64 v = 0;
        // Whole numbers are tried first because a double has 53 bits of precision:
        // 9007199254740993 would come back as 9007199254740992. Other numeric text is read as a
        // float and rounded.
        if (TryStrToInt64(FString, v))
            return v;
        double d = 0;
        if (TryStrToFloat(FString, d))
            return RoundToInt64(d);
        PascalRaise(u"EConvertError", QStringLiteral("'%1' is not a valid integer value").arg(FString));
    }
    default:
        CannotConvert(*this, "Integer");
    }
}

double PascalValue::ToDouble() const
{
    switch (FKind) {
    case PascalKind::Empty: return 0;
    case PascalKind::Integer:
    case PascalKind::Boolean:
        return static_cast<double>(FInt);
    case PascalKind::Double:
    case PascalKind::DateTime:
        return FDouble;
    case PascalKind::Currency:
        return static_cast<double>(FInt) / 10000.0;
    case PascalKind::String: {
        double d = 0;
        if (TryStrToFloat(FString, d))
            return d;
        PascalRaise(u"EConvertError", QStringLiteral("'%1' is not a valid floating point value").arg(FString));
    }
    default:
        CannotConvert(*this, "Double");
    }
}

// Text counts as a boolean when it is true or false in any case, or a number, where nonzero means
// true. The error quotes the text untrimmed.
bool PascalValue::ToBool() const
{
    switch (FKind) {
    case PascalKind::Empty: return false;
    case PascalKind::Integer:
    case PascalKind::Boolean:
    case PascalKind::Currency:
        return FInt != 0;
    case PascalKind::Double:
    case PascalKind::DateTime:
        return FDouble != 0;
    case PascalKind::String: {
        const QString t = FString.trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        double d = 0;
        if (TryStrToFloat(t, d))
            return d != 0;
        PascalRaise(u"EConvertError", QStringLiteral("'%1' is not a valid boolean value").arg(FString));
    }
    default:
        CannotConvert(*this, "Boolean");
    }
}

namespace {

QString CurrencyText(qint64 scaled)
{
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic also works for the smallest qint64, whose positive
    // counterpart does not fit a signed value.
    const quint64 magnitude = negative ? quint64(0) - quint64(scaled) : quint64(scaled);
    QString text = QString::number(magnitude / 10000);
    quint64 frac = magnitude % 10000;
    if (frac) {
        // Padding restores the leading zeros of the fraction: 50 is 0 and "0050", trimmed to
        // "005", giving "0.005"; -12500 gives "-1.25".
        QString digits = QString::number(frac).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return negative ? u'-' + text : text;
}

}  // namespace

QString PascalValue::ToString() const
{
    switch (FKind) {
    case PascalKind::Empty: return {};
    case PascalKind::Integer:
        // The 64 bits are stored signed, so a UInt64 with the top bit set must be read back as
        // unsigned: -1 prints as 18446744073709551615.
        if (FIntType == PascalIntType::UInt64)
            return QString::number(static_cast<quint64>(FInt));
        return QString::number(FInt);
    case PascalKind::Boolean: return FInt ? QStringLiteral("True") : QStringLiteral("False");
    case PascalKind::Double: return FloatToStr(FDouble);
    case PascalKind::DateTime: return DateTimeToStr(FromTDateTime(FDouble));
    case PascalKind::Currency: return CurrencyText(FInt);
    case PascalKind::String: return FString;
    default:
        CannotConvert(*this, "String");
    }
}

qint64 PascalValue::ToCurrencyScaled() const
{
    if (FKind == PascalKind::Currency)
        return FInt;
    if (FKind == PascalKind::Integer || FKind == PascalKind::Boolean || FKind == PascalKind::Empty) {
        qint64 r = 0;
        // Integers are scaled without passing through a double, which keeps them exact; above
        // 922337203685477 the product no longer fits and raises EOverflow.
        if (__builtin_mul_overflow(FInt, qint64(10000), &r))
            PascalRaise(u"EOverflow", QStringLiteral("Floating point overflow"));
        return r;
    }
    return RoundToInt64(ToDouble() * 10000.0);
}
