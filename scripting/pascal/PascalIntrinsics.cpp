/*
 * Computes the built-in Pascal routines and the type casts on script values. PascalIntrinsicValue
 * picks a case by id and PascalCastValue by target type, and the two fold functions feed them
 * operands taken from constant nodes. Bad input leaves by one of two ways: PascalRaise for script
 * errors, or PascalSizeLimit, which throws an abort, for text beyond the caps. No state is kept
 * between calls.
 */
#include "scripting/pascal/PascalIntrinsics.h"

#include "scripting/pascal/PascalErrors.h"
#include "scripting/pascal/PascalOperators.h"

#include <cmath>

void PascalSizeLimit(const QString& what)
{
    // The reason travels as an int in PascalAbort, and PascalInterpreter::Execute casts it back to
    // the enum.
    throw PascalAbort{static_cast<int>(PascalRunError::Reason::SizeLimit), what};
}

namespace {

// Being noreturn, it can end a switch case without a break or a return.
[[noreturn]] void BadArgument(const char* routine)
{
    PascalRaise(u"EVariantError", QStringLiteral("Invalid argument to %1").arg(QLatin1String(routine)));
}

// Gives the narrowest of the two types that holds the value: 2147483647 stays Int32, 2147483648
// becomes Int64.
PascalValue IntResult(qint64 v)
{
    return PascalValue::Integer(v, v > INT32_MAX || v < INT32_MIN ? PascalIntType::Int64 : PascalIntType::Int32);
}

qint64 CheckedTruncate(double d)
{
    // NaN compares false with both bounds below, so it needs its own test.
    if (std::isnan(d))
        PascalRaise(u"EInvalidOp", QStringLiteral("Invalid floating point operation"));
    // The bounds are 2^63 and -2^63, both exact as doubles. The lower one still fits a qint64 and
    // the upper one does not, hence >= against <. Infinities are caught here too, before a cast
    // that would be undefined.
    if (d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        PascalRaise(u"EOverflow", QStringLiteral("Floating point overflow"));
    return static_cast<qint64>(d);
}

// A single character as an ordinal; anything else is not one.
bool CharCode(const PascalValue& v, qint64& code)
{
    if (v.IsString() && v.RawString().size() == 1) {
        code = v.RawString()[0].unicode();
        return true;
    }
    return false;
}

}  // namespace

// The cases index args without checking its size, so the caller must supply the required
// arguments. Only Copy and Pos test for an optional third one.
PascalValue PascalIntrinsicValue(PascalIntrinsic id, std::vector<PascalValue>& args, const PascalSizeCaps& caps)
{
    switch (id) {
    case PascalIntrinsic::Length: {
        const PascalValue& v = args[0];
        if (v.IsString())
            return PascalValue::Integer(v.RawString().size());
        if (v.Kind() == PascalKind::Array)
            return PascalValue::Integer(static_cast<qint64>(v.RawArrayPtr()->Items.size()));
        if (v.IsEmpty())
            return PascalValue::Integer(0);
        BadArgument("Length");
    }
    case PascalIntrinsic::Copy: {
        const PascalValue& v = args[0];
        const qint64 index = args[1].ToInt64();
        const qint64 count = args.size() > 2 ? args[2].ToInt64() : INT64_MAX;
        if (v.Kind() == PascalKind::Array) {
            // Arrays count from their first element.
            const auto& items = v.RawArrayPtr()->Items;
            const qint64 size = static_cast<qint64>(items.size());
            const qint64 from = std::clamp<qint64>(index, 0, size);
            // Limiting the count to what remains avoids computing index + count, which could
            // overflow with the INT64_MAX default. With 5 items, index 3 and count 10, from is 3
            // and n is 2.
            const qint64 n = std::clamp<qint64>(count, 0, size - from);
            auto data = std::make_shared<PascalArrayData>();
            data->ElementType = v.RawArrayPtr()->ElementType;
            data->Items.assign(items.begin() + from, items.begin() + from + n);
            return PascalValue::Array(std::move(data));
        }
        const QString s = v.ToString();
        const qint64 size = s.size();
        // Strings count from 1. For 'hello', index 4 and count 10, from is 4, n is 2 and the
        // result is 'lo'. An index below 1 moves to 1 without shortening the count, so index 0 and
        // count 2 give 'he'.
        const qint64 from = std::clamp<qint64>(index, 1, size + 1);
        const qint64 n = std::clamp<qint64>(count, 0, size + 1 - from);
        return PascalValue::String(s.mid(from - 1, n));
    }
    case PascalIntrinsic::Pos: {
        const QString sub = args[0].ToString();
        const QString s = args[1].ToString();
        const qint64 offset = args.size() > 2 ? args[2].ToInt64() : 1;
        // An offset of 0 must stop here, as indexOf would take the resulting -1 as the last
        // character.
        if (sub.isEmpty() || offset < 1 || offset > s.size())
            return PascalValue::Integer(0);
        // The + 1 turns a zero-based hit into a Pascal position and a miss, -1, into 0. Searching
        // 'hello' for 'l' from offset 4 starts at index 3 and gives 4.
        return PascalValue::Integer(s.indexOf(sub, offset - 1, Qt::CaseSensitive) + 1);
    }
    case PascalIntrinsic::Concat: {
        QString r;
        qsizetype total = 0;
        for (const PascalValue& a : args) {
            const QString part = a.ToString();
            total += part.size();
            // Tested before appending, so the result never grows past the cap.
            if (total > caps.MaxString)
                PascalSizeLimit(QStringLiteral("String too long"));
            r += part;
        }
        return PascalValue::String(r);
    }
    case PascalIntrinsic::StringOfChar: {
        const QString c = args[0].ToString();
        if (c.size() != 1)
            BadArgument("StringOfChar");
        const qint64 n = args[1].ToInt64();
        if (n <= 0)
            return PascalValue::String(QString());
        // Compared as a 64-bit number before the string is allocated, so a huge count costs no
        // memory.
        if (n > caps.MaxString)
            PascalSizeLimit(QStringLiteral("String too long"));
        return PascalValue::String(QString(static_cast<qsizetype>(n), c[0]));
    }
    case PascalIntrinsic::Ord: {
        qint64 code = 0;
        if (CharCode(args[0], code))
            return PascalValue::Integer(code);
        if (args[0].IsInteger())
            return args[0];
        if (args[0].Kind() == PascalKind::Boolean)
            return PascalValue::Integer(args[0].RawInt());
        BadArgument("Ord");
    }
    case PascalIntrinsic::Chr: {
        const qint64 n = args[0].ToInt64();
        // The result is one UTF-16 unit, so code points above 0xFFFF are refused and not split
        // into a pair.
        if (n < 0 || n > 0xFFFF)
            PascalRaise(u"ERangeError", QStringLiteral("Range check error"));
        return PascalValue::String(QString(QChar(char16_t(n))));
    }
    case PascalIntrinsic::Succ:
    case PascalIntrinsic::Pred: {
        const qint64 step = id == PascalIntrinsic::Succ ? 1 : -1;
        qint64 code = 0;
        // One-character text steps by its code, even a digit: Succ of '9' is ':'. Longer text
        // falls through to ToInt64 and steps as a number.
        if (CharCode(args[0], code)) {
            code += step;
            if (code < 0 || code > 0xFFFF)
                PascalRaise(u"ERangeError", QStringLiteral("Range check error"));
            return PascalValue::String(QString(QChar(char16_t(code))));
        }
        if (args[0].Kind() == PascalKind::Boolean) {
            const qint64 b = args[0].RawInt() + step;
            if (b < 0 || b > 1)
                PascalRaise(u"ERangeError", QStringLiteral("Range check error"));
            return PascalValue::Boolean(b != 0);
        }
        return IntResult(PascalAdd(args[0].ToInt64(), step));
    }
    case PascalIntrinsic::Odd:
        return PascalValue::Boolean((args[0].ToInt64() & 1) != 0);
    case PascalIntrinsic::High:
    case PascalIntrinsic::Low: {
        const PascalValue& v = args[0];
        const bool high = id == PascalIntrinsic::High;
        if (v.IsString())
            return PascalValue::Integer(high ? v.RawString().size() : 1);
        if (v.Kind() == PascalKind::Array) {
            const auto& a = *v.RawArrayPtr();
            // An empty array gives High = Low - 1, so a loop from Low to High does not run. An
            // empty value keeps the same relation below with 0 and -1.
            return IntResult(high ? a.Low + static_cast<qint64>(a.Items.size()) - 1 : a.Low);
        }
        if (v.IsEmpty())
            return PascalValue::Integer(high ? -1 : 0);
        BadArgument(high ? "High" : "Low");
    }
    case PascalIntrinsic::Assigned: {
        const PascalValue& v = args[0];
        switch (v.Kind()) {
        case PascalKind::Empty: return PascalValue::Boolean(false);
        case PascalKind::Object: return PascalValue::Boolean(!v.IsNil());
        case PascalKind::Pointer: return PascalValue::Boolean(v.RawPointer() != 0);
        case PascalKind::Array: return PascalValue::Boolean(!v.RawArrayPtr()->Items.empty());
        // Numbers and strings count as assigned whatever they hold, including 0 and empty text.
        default: return PascalValue::Boolean(true);
        }
    }
    case PascalIntrinsic::Abs: {
        const PascalValue& v = args[0];
        // A non-negative integer comes back unchanged with its type. A negated one may widen:
        // -2147483648 gives 2147483648 as Int64.
        if (v.IsInteger())
            return v.RawInt() < 0 ? IntResult(PascalSub(0, v.RawInt())) : v;
        // The raw number is already scaled, so only its sign changes.
        if (v.Kind() == PascalKind::Currency)
            return PascalValue::CurrencyScaled(v.RawInt() < 0 ? PascalSub(0, v.RawInt()) : v.RawInt());
        // Text without a point or exponent is handled as an integer, which keeps digits a double
        // would lose above 2^53.
        if (v.IsString() && !v.RawString().contains(u'.') && !v.RawString().contains(u'e')
            && !v.RawString().contains(u'E')) {
            const qint64 n = v.ToInt64();
            return IntResult(n < 0 ? PascalSub(0, n) : n);
        }
        return PascalValue::Double(std::fabs(v.ToDouble()));
    }
    case PascalIntrinsic::Sqr: {
        const PascalValue& v = args[0];
        if (v.IsInteger())
            return IntResult(PascalMul(v.RawInt(), v.RawInt()));
        const double d = v.ToDouble();
        const double r = d * d;
        if (std::isinf(r))
            PascalRaise(u"EOverflow", QStringLiteral("Floating point overflow"));
        return PascalValue::Double(r);
    }
    case PascalIntrinsic::Trunc:
        // Integers skip the double, which cannot hold every value above 2^53. Others are cut
        // toward zero: -2.7 gives -2.
        if (args[0].IsInteger())
            return args[0];
        return IntResult(CheckedTruncate(args[0].ToDouble()));
    case PascalIntrinsic::Round:
        if (args[0].IsInteger())
            return args[0];
        // Halves go to the even neighbour.
        return IntResult(CheckedTruncate(std::nearbyint(args[0].ToDouble())));
    default:
        break;
    }
    BadArgument("intrinsic");
}

PascalValue PascalCastValue(const PascalType& type, bool charCast, PascalValue value)
{
    if (charCast) {
        qint64 code = 0;
        if (CharCode(value, code))
            return value;
        code = value.ToInt64();
        if (code < 0 || code > 0xFFFF)
            PascalRaise(u"ERangeError", QStringLiteral("Range check error"));
        return PascalValue::String(QString(QChar(char16_t(code))));
    }
    switch (type.K) {
    case PascalType::Kind::Integer: {
        qint64 code = 0;
        // A single character other than a digit casts to its code, so 'A' gives 65. A digit such
        // as '7' goes to Convert as text and does not become 55.
        if (CharCode(value, code) && !(code >= u'0' && code <= u'9'))
            return PascalValue::Integer(code);
        if (value.Kind() == PascalKind::Boolean)
            return PascalValue::Integer(value.RawInt());
        return type.Convert(std::move(value));
    }
    case PascalType::Kind::Object:
        // A cast to a class checks, like "as"; nil passes.
        if (value.IsEmpty() || value.IsNil())
            return PascalValue::Nil();
        if (value.Kind() != PascalKind::Object)
            PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast"));
        return type.Convert(std::move(value));
    default:
        return type.Convert(std::move(value));
    }
}

// Each argument must already be a PConst node, since the static_cast checks nothing. Default size
// caps apply, not those of a run, and errors pass to the caller as they would from a direct call.
PascalValue PascalFoldIntrinsic(const PIntrinsicCall& call)
{
    std::vector<PascalValue> args;
    for (const auto& a : call.Args)
        args.push_back(static_cast<const PConst&>(*a).Value);
    return PascalIntrinsicValue(call.Id, args, PascalSizeCaps());
}

// The operand must be a PConst here as well.
PascalValue PascalFoldCast(const PCast& cast)
{
    return PascalCastValue(*cast.Type, cast.CharCast, static_cast<const PConst&>(*cast.Operand).Value);
}
