/*
 * Evaluates the script language's operators on values whose kinds are known only at run time.
 * PascalBinary and PascalUnary choose a path by the operator and then by the operand kinds, trying
 * the exact integer and currency paths before falling back to doubles. Comparisons and membership
 * go to PascalEqual, PascalCompare and PascalIn, which are also usable on their own. Nothing here
 * keeps state: a result is a new value, and a bad operand or an overflow leaves through
 * PascalRaise with the name of a Pascal exception class.
 */
#include "scripting/pascal/PascalOperators.h"

#include "scripting/pascal/PascalErrors.h"

#include <cmath>

namespace {

[[noreturn]] void InvalidOperation()
{
    PascalRaise(u"EVariantError", QStringLiteral("Invalid variant operation"));
}

[[noreturn]] void Overflow()
{
    PascalRaise(u"EIntOverflow", QStringLiteral("Integer overflow"));
}

bool IsIntegral(const PascalValue& v)
{
    // Booleans and empty values count as integers here, so that True + 1 or an unset variable in a
    // sum takes the integer path instead of the double one.
    return v.Kind() == PascalKind::Integer || v.Kind() == PascalKind::Boolean || v.Kind() == PascalKind::Empty;
}

bool IsFloat(const PascalValue& v)
{
    return v.Kind() == PascalKind::Double || v.Kind() == PascalKind::DateTime;
}

// Kinds that take part in arithmetic; a text takes part as the number it spells.
bool IsArithmetic(const PascalValue& v)
{
    return v.IsNumber() || v.IsEmpty() || v.IsString();
}

// A text that spells an integer counts as one, any other text as a double.
bool ActsIntegral(const PascalValue& v)
{
    if (IsIntegral(v))
        return true;
    if (v.IsString()) {
        const QString& s = v.RawString();
        qsizetype i = 0;
        while (i < s.size() && s[i].isSpace())
            ++i;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
            ++i;
        // At least one digit is required, so an empty text or a lone sign is not integral. " -12 "
        // passes, while "1.5" and "1e3" stop at the point and the e and are handled as doubles.
        bool digit = false;
        for (; i < s.size(); ++i) {
            if (s[i] >= u'0' && s[i] <= u'9')
                digit = true;
            else if (!s[i].isSpace())
                return false;
        }
        return digit;
    }
    return false;
}

double CheckedDouble(double d)
{
    // Double results of binary arithmetic pass through here, so a NaN or an infinity turns into a
    // script exception at the operation that made it instead of spreading through later sums.
    if (std::isnan(d))
        PascalRaise(u"EInvalidOp", QStringLiteral("Invalid floating point operation"));
    if (std::isinf(d))
        PascalRaise(u"EOverflow", QStringLiteral("Floating point overflow"));
    return d;
}

PascalValue FloatResult(const PascalValue& a, const PascalValue& b, PascalTok op, double r)
{
    // A date moved by a number stays a date; the distance between two dates is a number.
    const bool aDate = a.Kind() == PascalKind::DateTime;
    const bool bDate = b.Kind() == PascalKind::DateTime;
    if ((op == PascalTok::Plus && (aDate != bDate)) || (op == PascalTok::Minus && aDate && !bDate))
        return PascalValue::DateTime(CheckedDouble(r));
    return PascalValue::Double(CheckedDouble(r));
}

}  // namespace

qint64 PascalAdd(qint64 a, qint64 b)
{
    // The builtin reports a result that doesn't fit instead of running into signed overflow, which
    // is undefined in C++; the same holds for the subtraction and multiplication below.
    qint64 r;
    if (__builtin_add_overflow(a, b, &r))
        Overflow();
    return r;
}

qint64 PascalSub(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_sub_overflow(a, b, &r))
        Overflow();
    return r;
}

qint64 PascalMul(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_mul_overflow(a, b, &r))
        Overflow();
    return r;
}

qint64 PascalDiv(qint64 a, qint64 b)
{
    if (b == 0)
        PascalRaise(u"EDivByZero", QStringLiteral("Division by zero"));
    // The one quotient that doesn't fit: negating the smallest 64-bit number gives one more than
    // INT64_MAX. Other quotients are cut towards zero, so -7 div 2 is -3.
    if (a == INT64_MIN && b == -1)
        Overflow();
    return a / b;
}

qint64 PascalMod(qint64 a, qint64 b)
{
    if (b == 0)
        PascalRaise(u"EDivByZero", QStringLiteral("Division by zero"));
    // Any number divides evenly by -1, and answering here also avoids INT64_MIN % -1, which is
    // undefined in C++. Otherwise the remainder takes the sign of a: -7 mod 2 is -1.
    if (b == -1)
        return 0;
    return a % b;
}

PascalValue PascalBinary(PascalTok op, const PascalValue& a, const PascalValue& b)
{
    switch (op) {
    case PascalTok::Plus:
    case PascalTok::Minus:
    case PascalTok::Star: {
        // Plus joins only when both sides are text or empty and at least one is text. "12" + "3"
        // is therefore "123", while "12" + 3 goes on to the integer path and gives 15.
        if (op == PascalTok::Plus && (a.IsString() || a.IsEmpty()) && (b.IsString() || b.IsEmpty())
            && (a.IsString() || b.IsString()))
            return PascalValue::String(a.ToString() + b.ToString());
        if (!IsArithmetic(a) || !IsArithmetic(b))
            InvalidOperation();
        if (ActsIntegral(a) && ActsIntegral(b)) {
            const qint64 x = a.ToInt64();
            const qint64 y = b.ToInt64();
            const qint64 r = op == PascalTok::Plus ? PascalAdd(x, y) : op == PascalTok::Minus ? PascalSub(x, y) : PascalMul(x, y);
            // The result stays 32 bits wide unless an operand is already Int64 or the value needs
            // more room: 2147483647 + 1 becomes the Int64 2147483648 instead of wrapping round.
            const bool wide = a.IntType() == PascalIntType::Int64 || b.IntType() == PascalIntType::Int64
                              || r > INT32_MAX || r < INT32_MIN;
            return PascalValue::Integer(r, wide ? PascalIntType::Int64 : PascalIntType::Int32);
        }
        const bool aCur = a.Kind() == PascalKind::Currency;
        const bool bCur = b.Kind() == PascalKind::Currency;
        // Sums of currency are done on the scaled integers and so stay exact. A Double or DateTime
        // operand rules this out and sends the sum to the double path.
        if ((aCur || bCur) && !IsFloat(a) && !IsFloat(b) && op != PascalTok::Star)
            return PascalValue::CurrencyScaled(op == PascalTok::Plus ? PascalAdd(a.ToCurrencyScaled(), b.ToCurrencyScaled())
                                                                     : PascalSub(a.ToCurrencyScaled(), b.ToCurrencyScaled()));
        // Only multiplication gets this far with a currency and an integer. Scaling one factor
        // leaves the product at the same scale; with two currencies the scale would count twice,
        // so that case continues as doubles.
        if ((aCur && IsIntegral(b)) || (bCur && IsIntegral(a)))
            return PascalValue::CurrencyScaled(aCur ? PascalMul(a.RawInt(), b.ToInt64()) : PascalMul(a.ToInt64(), b.RawInt()));
        const double x = a.ToDouble();
        const double y = b.ToDouble();
        const double r = op == PascalTok::Plus ? x + y : op == PascalTok::Minus ? x - y : x * y;
        return FloatResult(a, b, op, r);
    }
    case PascalTok::Slash: {
        if (!IsArithmetic(a) || !IsArithmetic(b))
            InvalidOperation();
        const double x = a.ToDouble();
        const double y = b.ToDouble();
        // Tested before dividing, because 5 / 0 would give an infinity that CheckedDouble reports
        // as EOverflow instead of EZeroDivide. Zero by zero has no value at all and gets
        // EInvalidOp.
        if (y == 0) {
            if (x == 0 || std::isnan(x))
                PascalRaise(u"EInvalidOp", QStringLiteral("Invalid floating point operation"));
            PascalRaise(u"EZeroDivide", QStringLiteral("Floating point division by zero"));
        }
        return PascalValue::Double(CheckedDouble(x / y));
    }
    case PascalTok::Div:
    case PascalTok::Mod: {
        if (!IsArithmetic(a) || !IsArithmetic(b))
            InvalidOperation();
        const qint64 x = a.ToInt64();
        const qint64 y = b.ToInt64();
        const qint64 r = op == PascalTok::Div ? PascalDiv(x, y) : PascalMod(x, y);
        // Here the width follows the result alone, not the operands as it does for + and -: an
        // Int64 10 div 2 yields an Int32 5.
        return PascalValue::Integer(r, r > INT32_MAX || r < INT32_MIN ? PascalIntType::Int64 : PascalIntType::Int32);
    }
    case PascalTok::Shl:
    case PascalTok::Shr: {
        const quint64 x = static_cast<quint64>(a.ToInt64());
        const qint64 n = b.ToInt64();
        quint64 r = 0;
        // Counts outside 0..63 give 0, since C++ leaves such shifts undefined. The shift is done
        // unsigned, so shr fills with zeros from the left: -1 shr 1 is 9223372036854775807, not
        // -1.
        if (n >= 0 && n < 64)
            r = op == PascalTok::Shl ? x << n : x >> n;
        const qint64 s = static_cast<qint64>(r);
        return PascalValue::Integer(s, s > INT32_MAX || s < INT32_MIN ? PascalIntType::Int64 : PascalIntType::Int32);
    }
    case PascalTok::And:
    case PascalTok::Or:
    case PascalTok::Xor: {
        // Two Booleans give a Boolean; other accepted pairs are combined bit by bit, so 12 and 10
        // is 8. Both operands are already values at this point, so skipping the evaluation of the
        // right side is possible only in the caller.
        if (a.Kind() == PascalKind::Boolean && b.Kind() == PascalKind::Boolean) {
            const bool x = a.RawBool();
            const bool y = b.RawBool();
            return PascalValue::Boolean(op == PascalTok::And ? (x && y) : op == PascalTok::Or ? (x || y) : (x != y));
        }
        if (a.Kind() == PascalKind::Set && b.Kind() == PascalKind::Set)
            InvalidOperation();
        const qint64 x = a.ToInt64();
        const qint64 y = b.ToInt64();
        const qint64 r = op == PascalTok::And ? (x & y) : op == PascalTok::Or ? (x | y) : (x ^ y);
        return PascalValue::Integer(r, r > INT32_MAX || r < INT32_MIN ? PascalIntType::Int64 : PascalIntType::Int32);
    }
    case PascalTok::Equal: return PascalValue::Boolean(PascalEqual(a, b));
    case PascalTok::NotEqual: return PascalValue::Boolean(!PascalEqual(a, b));
    case PascalTok::Less: return PascalValue::Boolean(PascalCompare(a, b) < 0);
    case PascalTok::Greater: return PascalValue::Boolean(PascalCompare(a, b) > 0);
    case PascalTok::LessEqual: return PascalValue::Boolean(PascalCompare(a, b) <= 0);
    case PascalTok::GreaterEqual: return PascalValue::Boolean(PascalCompare(a, b) >= 0);
    case PascalTok::In: return PascalValue::Boolean(PascalIn(a, b));
    default: InvalidOperation();
    }
}

PascalValue PascalUnary(PascalTok op, const PascalValue& a)
{
    switch (op) {
    case PascalTok::Minus:
        switch (a.Kind()) {
        case PascalKind::Integer:
        case PascalKind::Empty: {
            // Subtracting from zero catches INT64_MIN, which has no positive counterpart. The
            // result widens when it must: negating the Int32 -2147483648 gives an Int64.
            const qint64 r = PascalSub(0, a.RawInt());
            return PascalValue::Integer(r, r > INT32_MAX || r < INT32_MIN ? PascalIntType::Int64 : a.IntType());
        }
        case PascalKind::Double: return PascalValue::Double(-a.RawDouble());
        case PascalKind::DateTime: return PascalValue::DateTime(-a.RawDouble());
        case PascalKind::Currency: return PascalValue::CurrencyScaled(PascalSub(0, a.RawInt()));
        case PascalKind::String:
            if (ActsIntegral(a))
                return PascalValue::Integer(PascalSub(0, a.ToInt64()), PascalIntType::Int64);
            return PascalValue::Double(-a.ToDouble());
        default: InvalidOperation();
        }
    case PascalTok::Plus:
        if (!IsArithmetic(a))
            InvalidOperation();
        if (a.IsString())
            return ActsIntegral(a) ? PascalValue::Integer(a.ToInt64(), PascalIntType::Int64) : PascalValue::Double(a.ToDouble());
        return a;
    case PascalTok::Not:
        if (a.Kind() == PascalKind::Boolean)
            return PascalValue::Boolean(!a.RawBool());
        // On integers this flips every bit, so not 5 is -6. The result always fits the width of
        // the operand, which is why the integer type is carried over unchanged.
        if (a.Kind() == PascalKind::Integer || a.Kind() == PascalKind::Empty)
            return PascalValue::Integer(~a.RawInt(), a.IntType());
        if (a.IsString())
            return PascalValue::Boolean(!a.ToBool());
        InvalidOperation();
    default: InvalidOperation();
    }
}

namespace {

const void* ObjectIdentity(const PascalValue& v)
{
    if (v.IsEmpty())
        return nullptr;
    if (v.Kind() == PascalKind::Pointer)
        return reinterpret_cast<const void*>(static_cast<quintptr>(v.RawPointer()));
    // Compares by what the object reports as its identity rather than by the address of the
    // holder, so two holders of one object are equal. An object value without an object gives
    // null, just like an empty value, which makes nil equal to empty.
    return v.RawObject() ? v.RawObject()->Identity() : nullptr;
}

bool IsReferenceLike(const PascalValue& v)
{
    return v.Kind() == PascalKind::Object || v.Kind() == PascalKind::Pointer;
}

}  // namespace

bool PascalEqual(const PascalValue& a, const PascalValue& b)
{
    // References are settled first, and a reference against a number or a text is simply unequal;
    // further down the same pair would end in an exception.
    if (IsReferenceLike(a) || IsReferenceLike(b)) {
        if ((IsReferenceLike(a) || a.IsEmpty()) && (IsReferenceLike(b) || b.IsEmpty())) {
            if (a.Kind() == PascalKind::Pointer && b.Kind() == PascalKind::Pointer)
                return a.RawPointer() == b.RawPointer();
            if (a.Kind() == PascalKind::Pointer || b.Kind() == PascalKind::Pointer) {
                // A pointer equals only nil or another pointer.
                const PascalValue& other = a.Kind() == PascalKind::Pointer ? b : a;
                const PascalValue& ptr = a.Kind() == PascalKind::Pointer ? a : b;
                return (other.IsEmpty() || other.IsNil()) && ptr.RawPointer() == 0;
            }
            return ObjectIdentity(a) == ObjectIdentity(b);
        }
        return false;
    }
    if (a.Kind() == PascalKind::Class || b.Kind() == PascalKind::Class) {
        if (a.Kind() != b.Kind())
            return false;
        // Classes are matched by name without regard to case, not by the address of the class
        // object.
        return PascalFold(a.RawClass()->Name()) == PascalFold(b.RawClass()->Name());
    }
    // Must stay ahead of the array test below, so that a set can be compared with an array of its
    // elements: [1, 3] turns into mask 2 + 8 = 10 and equals a set with that mask.
    if (a.Kind() == PascalKind::Set || b.Kind() == PascalKind::Set)
        return PascalSetMask(a) == PascalSetMask(b);
    if (a.Kind() == PascalKind::Record || a.Kind() == PascalKind::Array || b.Kind() == PascalKind::Record
        || b.Kind() == PascalKind::Array)
        InvalidOperation();
    return PascalCompare(a, b) == 0;
}

int PascalCompare(const PascalValue& a, const PascalValue& b)
{
    if (a.IsString() && b.IsString()) {
        // Texts are ordered by character code, not by the rules of a language, so "Z" comes before
        // "a". Two texts are never read as numbers: "10" is less than "9", although "10" is
        // greater than the integer 9.
        const int c = QStringView(a.RawString()).compare(QStringView(b.RawString()), Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // An empty value ranks as the empty text: equal to "" and less than any other text.
    if ((a.IsString() && b.IsEmpty()) || (a.IsEmpty() && b.IsString()))
        return a.IsEmpty() ? (b.RawString().isEmpty() ? 0 : -1) : (a.RawString().isEmpty() ? 0 : 1);
    if (!IsArithmetic(a) || !IsArithmetic(b))
        InvalidOperation();
    // Integers are compared as such because a double can't tell neighbouring values beyond 2^53
    // apart.
    if (ActsIntegral(a) && ActsIntegral(b)) {
        const qint64 x = a.ToInt64();
        const qint64 y = b.ToInt64();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.Kind() == PascalKind::Currency && b.Kind() == PascalKind::Currency)
        return a.RawInt() < b.RawInt() ? -1 : a.RawInt() > b.RawInt() ? 1 : 0;
    const double x = a.ToDouble();
    const double y = b.ToDouble();
    if (std::isnan(x) || std::isnan(y))
        PascalRaise(u"EInvalidOp", QStringLiteral("Invalid floating point operation"));
    return x < y ? -1 : x > y ? 1 : 0;
}

bool PascalIn(const PascalValue& element, const PascalValue& container)
{
    if (container.Kind() == PascalKind::Array) {
        for (const PascalValue& item : container.RawArrayPtr()->Items)
            if (PascalEqual(element, item))
                return true;
        return false;
    }
    if (container.Kind() == PascalKind::Set) {
        const qint64 n = element.ToInt64();
        // The range test comes first because shifting a 32-bit mask by 32 or more is undefined; a
        // number outside 0..31 is just not a member. With mask 10, 3 is in the set and 2 is not.
        return n >= 0 && n < 32 && (container.RawSet() >> n) & 1u;
    }
    if (container.IsEmpty())
        return false;
    InvalidOperation();
}

quint32 PascalSetMask(const PascalValue& v)
{
    if (v.Kind() == PascalKind::Set)
        return v.RawSet();
    if (v.IsEmpty())
        return 0;
    if (v.Kind() == PascalKind::Array) {
        quint32 mask = 0;
        for (const PascalValue& item : v.RawArrayPtr()->Items) {
            // A one-character text counts by its character code, so #9 sets bit 9, while "5" has
            // code 53 and raises the range error. Elements listed twice do no harm, as they set
            // the same bit again.
            const qint64 n = item.IsString() && item.RawString().size() == 1 ? item.RawString()[0].unicode() : item.ToInt64();
            if (n < 0 || n > 31)
                PascalRaise(u"ERangeError", QStringLiteral("Set element %1 out of range 0..31").arg(n));
            mask |= 1u << n;
        }
        return mask;
    }
    // An integer is taken as the mask itself, cut to its low 32 bits: 5 stands for the elements 0
    // and 2.
    if (v.Kind() == PascalKind::Integer)
        return static_cast<quint32>(v.RawInt());
    InvalidOperation();
}
