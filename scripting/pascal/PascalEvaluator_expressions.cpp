// Expressions, paths into variables, and calls that leave the script.

#include "scripting/pascal/PascalEvaluator.h"

#include "scripting/pascal/PascalOperators.h"

namespace {

// The result's size comes from the value, not from the operands: 2147483647 is tagged Int32,
// 2147483648 Int64. Arithmetic on two Int64 values can thus give an Int32 again.
PascalValue IntValue(qint64 v)
{
    return PascalValue::Integer(v, v > INT32_MAX || v < INT32_MIN ? PascalIntType::Int64 : PascalIntType::Int32);
}

[[noreturn]] void RangeError()
{
    PascalRaise(u"ERangeError", QStringLiteral("Range check error"));
}

[[noreturn]] void NotAContainer(const PascalValue& v)
{
    PascalRaise(u"EVariantError", QStringLiteral("%1 value has no elements or fields").arg(v.KindName()));
}

}  // namespace

// Callers pass the length a string is about to have, before building it, so an oversized text
// costs no memory. A length equal to the cap passes. It ends in Abort with SizeLimit rather than
// in PascalRaise, which marks it as a stopped run and not as an error of the script's own.
void PascalEvaluator::CheckString(qsizetype size)
{
    if (size > FCaps.MaxString)
        Abort(PascalRunError::Reason::SizeLimit, QStringLiteral("String too long (more than %1 characters)").arg(FCaps.MaxString));
}

// Evaluates one node by recursion and returns the result by value. Slots in the tree are offsets
// into f, so f must be the frame of the routine the node belongs to. Node kinds that have no value
// end in EScriptError.
PascalValue PascalEvaluator::Eval(const PNode* n, PascalValue* f)
{
    switch (n->Kind) {
    case PNodeKind::Const: return static_cast<const PConst*>(n)->Value;
    case PNodeKind::Local: return f[static_cast<const PLocal*>(n)->Slot];
    case PNodeKind::Global: return *static_cast<const PGlobal*>(n)->Cell;
    case PNodeKind::RefParam: {
        // The slot of a by-reference parameter holds a PascalRef instead of a value. Without steps
        // it stands for a whole variable, which is read directly; otherwise the path is walked
        // again at this read, so the element's present value is seen.
        PascalRef& ref = f[static_cast<const PRefParam*>(n)->Slot].RawRef();
        if (ref.Steps.empty())
            return ref.RootValue();
        return ReadRef(ref);
    }
    case PNodeKind::Binary: return EvalBinary(*static_cast<const PBinary*>(n), f);
    case PNodeKind::Unary: {
        const auto& u = *static_cast<const PUnary*>(n);
        PascalValue v = Eval(u.Operand.get(), f);
        // Only a Boolean operand is settled here. Other operands of "not", and the other unary
        // operators, are left to PascalUnary.
        if (u.Op == PascalTok::Not && v.Kind() == PascalKind::Boolean)
            return PascalValue::Boolean(!v.RawBool());
        return PascalUnary(u.Op, v);
    }
    case PNodeKind::CallRoutine: {
        const auto& c = *static_cast<const PCallRoutine*>(n);
        return CallRoutine(*c.Routine, c.Args, f);
    }
    case PNodeKind::Intrinsic: return EvalIntrinsic(*static_cast<const PIntrinsicCall*>(n), f);
    case PNodeKind::Open: return EvalOpen(*static_cast<const POpen*>(n), f);
    case PNodeKind::Member: return EvalMember(*static_cast<const PMember*>(n), f);
    case PNodeKind::Index: return EvalIndex(*static_cast<const PIndex*>(n), f);
    case PNodeKind::SetCtor: return EvalSetCtor(*static_cast<const PSetCtor*>(n), f);
    case PNodeKind::Is:
    case PNodeKind::As:
        return EvalClassTest(*static_cast<const PClassTest*>(n), f);
    case PNodeKind::Cast: {
        const auto& c = *static_cast<const PCast*>(n);
        return PascalCastValue(*c.Type, c.CharCast, Eval(c.Operand.get(), f));
    }
    default:
        break;
    }
    PascalRaise(u"EScriptError", QStringLiteral("Statement used as a value"));
}

// Common operand pairs are worked out here; whatever is not returned on the way reaches
// PascalBinary at the end. Except where "and" or "or" stops early, both operands are evaluated,
// left before right, which matters when they call functions with side effects.
PascalValue PascalEvaluator::EvalBinary(const PBinary& n, PascalValue* f)
{
    // "and" and "or" on Booleans decide on the left operand when they can.
    if (n.Op == PascalTok::And || n.Op == PascalTok::Or) {
        PascalValue l = Eval(n.Left.get(), f);
        // In "(i <= n) and (a[i] = 0)" a false left side is returned at once, so a[i] is not read
        // beyond the end. The kind is tested at run time: when the left value is no Boolean, the
        // right side is evaluated as well.
        if (l.Kind() == PascalKind::Boolean) {
            if (n.Op == PascalTok::And && !l.RawBool())
                return l;
            if (n.Op == PascalTok::Or && l.RawBool())
                return l;
        }
        const PascalValue r = Eval(n.Right.get(), f);
        return PascalBinary(n.Op, l, r);
    }
    const PascalValue l = Eval(n.Left.get(), f);
    const PascalValue r = Eval(n.Right.get(), f);
    if (l.IsInteger() && r.IsInteger()) {
        const qint64 a = l.RawInt();
        const qint64 b = r.RawInt();
        qint64 x;
        // A break here does not end the work: it leads to PascalBinary below. That covers
        // operators without a case and results beyond 64 bits, such as 9223372036854775807 + 1.
        // The overflow builtins are needed because signed overflow is undefined in C++.
        switch (n.Op) {
        case PascalTok::Plus:
            if (__builtin_add_overflow(a, b, &x))
                break;
            return IntValue(x);
        case PascalTok::Minus:
            if (__builtin_sub_overflow(a, b, &x))
                break;
            return IntValue(x);
        case PascalTok::Star:
            if (__builtin_mul_overflow(a, b, &x))
                break;
            return IntValue(x);
        case PascalTok::Less: return PascalValue::Boolean(a < b);
        case PascalTok::LessEqual: return PascalValue::Boolean(a <= b);
        case PascalTok::Greater: return PascalValue::Boolean(a > b);
        case PascalTok::GreaterEqual: return PascalValue::Boolean(a >= b);
        case PascalTok::Equal: return PascalValue::Boolean(a == b);
        case PascalTok::NotEqual: return PascalValue::Boolean(a != b);
        case PascalTok::Div: return IntValue(PascalDiv(a, b));
        case PascalTok::Mod: return IntValue(PascalMod(a, b));
        default: break;
        }
    } else if (n.Op == PascalTok::Plus && l.IsString() && r.IsString()) {
        CheckString(l.RawString().size() + r.RawString().size());
        return PascalValue::String(l.RawString() + r.RawString());
    } else if (n.Op == PascalTok::Plus && (l.IsString() || r.IsString()) && (l.IsEmpty() || r.IsEmpty())) {
        // PascalBinary does this join, so just the length is checked here. The value that is no
        // string counts with the length of its text form.
        CheckString(l.ToString().size() + r.ToString().size());
    }
    return PascalBinary(n.Op, l, r);
}

// Array indexes count from the array's own lower bound: with Low = 5, index 7 reads Items[2] and
// index 4 becomes -1, a range error. Strings count from 1 and yield a string of one character. The
// kind is examined here, so callers may pass any value; one without elements raises EVariantError.
PascalValue PascalEvaluator::Element(const PascalValue& container, const PascalValue& index)
{
    switch (container.Kind()) {
    case PascalKind::Array: {
        const PascalArrayData& a = *container.RawArrayPtr();
        const qint64 i = index.ToInt64() - a.Low;
        if (i < 0 || i >= static_cast<qint64>(a.Items.size()))
            RangeError();
        return a.Items[static_cast<size_t>(i)];
    }
    case PascalKind::String: {
        const QString& s = container.RawString();
        const qint64 i = index.ToInt64();
        if (i < 1 || i > s.size())
            RangeError();
        return PascalValue::String(QString(s[static_cast<qsizetype>(i - 1)]));
    }
    default:
        NotAContainer(container);
    }
}

PascalValue PascalEvaluator::EvalIndex(const PIndex& n, PascalValue* f)
{
    // Read in place when the base is a variable: no copy of the array or text.
    if (n.Indexes.size() == 1 && (n.Base->Kind == PNodeKind::Local || n.Base->Kind == PNodeKind::Global)) {
        const PascalValue& base = n.Base->Kind == PNodeKind::Local ? f[static_cast<const PLocal&>(*n.Base).Slot]
                                                                   : *static_cast<const PGlobal&>(*n.Base).Cell;
        if (base.Kind() == PascalKind::Array || base.Kind() == PascalKind::String) {
            // Evaluating the index may run a script function that assigns to the base variable.
            // Element reads the cell after that and checks kind and bounds itself, so it works on
            // what the variable holds by then.
            const PascalValue index = Eval(n.Indexes[0].get(), f);
            return Element(n.Base->Kind == PNodeKind::Local ? f[static_cast<const PLocal&>(*n.Base).Slot]
                                                            : *static_cast<const PGlobal&>(*n.Base).Cell,
                           index);
        }
    }
    // The general route serves several indexes, bases that are no plain variable, and objects with
    // a default property. The base is evaluated first, then the indexes from left to right, and
    // all indexes travel in one step.
    PascalValue base = Eval(n.Base.get(), f);
    PascalPathStep step;
    step.K = PascalPathStep::Kind::Index;
    for (const auto& i : n.Indexes)
        step.Args.push_back(Eval(i.get(), f));
    return ReadStep(base, step);
}

// Without arguments this is a plain field or property read. With arguments the base decides: on a
// record they are indexes into the field, otherwise they are arguments of a member call that goes
// through CallOutside, so variables among them can be written back.
PascalValue PascalEvaluator::EvalMember(const PMember& n, PascalValue* f)
{
    PascalValue base = Eval(n.Base.get(), f);
    if (!n.HasArgs) {
        PascalPathStep step;
        step.K = PascalPathStep::Kind::Field;
        step.Name = n.Name;
        step.Folded = n.Folded;
        return ReadStep(base, step);
    }
    if (base.Kind() == PascalKind::Record) {
        PascalPathStep field;
        field.K = PascalPathStep::Kind::Field;
        field.Name = n.Name;
        field.Folded = n.Folded;
        PascalValue value = ReadStep(base, field);
        // A new step has the kind Index by default, so filling Args is enough. For r.Arr[2] the
        // field Arr was read above, and this step then takes element 2 of it.
        PascalPathStep index;
        for (const auto& a : n.Call.Args)
            index.Args.push_back(Eval(a.get(), f));
        return ReadStep(value, index);
    }
    PascalValue result;
    CallOutside(n.Call, f, [&](PascalArgs& args) { result = GetObjectMember(base, n.Name, n.Folded, args); });
    return result;
}

// Takes one step from a container to the value behind it and leaves the container's own contents
// alone. ReadRef chains these calls to follow a whole path, and WriteAt uses one to get past an
// object in the middle of a path.
PascalValue PascalEvaluator::ReadStep(const PascalValue& container, const PascalPathStep& step)
{
    switch (step.K) {
    case PascalPathStep::Kind::Index: {
        if (container.Kind() == PascalKind::Object || container.Kind() == PascalKind::Class) {
            PascalArgs args;
            args.Indexed = true;
            for (const PascalValue& a : step.Args)
                args.Add(a);
            bool done = false;
            PascalValue result;
            if (FHooks.Adapter) {
                try {
                    done = FHooks.Adapter->GetDefault(container, args, result);
                } catch (const PascalAbort&) {
                    // A PascalAbort must pass unchanged: turned into a script exception, it could
                    // be caught by the script's own except block and the run would go on. Anything
                    // else the adapter throws becomes a script exception. The other calls to the
                    // adapter follow the same pattern.
                    throw;
                } catch (...) {
                    throw PascalExceptionFromCurrent();
                }
            }
            if (!done)
                PascalRaise(u"EScriptError", QStringLiteral("Class has no default property"));
            return result;
        }
        // a[i, j] is a[i][j].
        PascalValue cur = Element(container, step.Args[0]);
        // Each further index applies to the result of the one before, and the last may land in a
        // string: in an array of texts counted from 1, a[2, 3] is the third character of the
        // second text. An object, by contrast, gets all its indexes in one call above.
        for (size_t i = 1; i < step.Args.size(); ++i)
            cur = Element(cur, step.Args[i]);
        return cur;
    }
    case PascalPathStep::Kind::Field:
    case PascalPathStep::Kind::Member: {
        if (container.Kind() == PascalKind::Record) {
            const PascalRecordData& r = *container.RawRecordPtr();
            const int i = r.Type->FieldIndex(step.Folded);
            if (i < 0)
                PascalRaise(u"EScriptError", QStringLiteral("Record %1 has no field '%2'").arg(r.Type->Name, step.Name));
            // A member step on a record carries indexes, not call arguments. They are handed on as
            // an index step applied to the field's value.
            if (step.K == PascalPathStep::Kind::Member) {
                PascalPathStep index;
                index.Args = step.Args;
                return ReadStep(r.Fields[static_cast<size_t>(i)], index);
            }
            return r.Fields[static_cast<size_t>(i)];
        }
        if (container.Kind() == PascalKind::Object || container.Kind() == PascalKind::Class) {
            PascalArgs args;
            args.Indexed = step.Indexed;
            for (const PascalValue& a : step.Args)
                args.Add(a);
            return GetObjectMember(container, step.Name, step.Folded, args);
        }
        if (container.IsEmpty())
            PascalRaise(u"EScriptError", QStringLiteral("Object or record expected before '.%1', found an empty value").arg(step.Name));
        PascalRaise(u"EScriptError", QStringLiteral("Object or record expected before '.%1', found %2").arg(step.Name, container.KindName()));
    }
    }
    NotAContainer(container);
}

// Members are looked up in a fixed order: the interpreter's own exception objects and classes,
// then the adapter, then a built-in ClassName. Comparisons use the folded name; the name as
// written serves for messages and is passed to the adapter alongside.
PascalValue PascalEvaluator::GetObjectMember(const PascalValue& target, const QString& name, const QString& folded,
                                              PascalArgs& args)
{
    if (target.IsNil())
        PascalRaise(u"EScriptError", QStringLiteral("Access to '%1' of a nil object").arg(name));
    // The interpreter's own exception objects and classes.
    if (target.Kind() == PascalKind::Object) {
        // Exception objects are answered completely here. A member they lack raises at once and
        // the adapter is not asked, so a host cannot add members to them.
        if (auto* e = dynamic_cast<PascalExceptionObject*>(target.RawObject().get())) {
            if (folded == u"message" && args.Count() == 0)
                return PascalValue::String(e->Message);
            if (folded == u"classname" && args.Count() == 0)
                return PascalValue::String(e->ClassName());
            // Free does nothing and returns an empty value. The object is held by shared pointers,
            // so it stays usable until the last value that refers to it is gone.
            if (folded == u"free" && args.Count() == 0)
                return {};
            PascalRaise(u"EScriptError", QStringLiteral("Undeclared identifier '%1'").arg(name));
        }
    } else if (const auto* cls = dynamic_cast<const PascalExceptionClass*>(target.RawClass().get())) {
        // Create takes exactly one argument, the message, which is converted to text. The argument
        // count has errors of its own here; for the other names a wrong count ends as an
        // undeclared identifier.
        if (folded == u"create") {
            if (args.Count() > 1)
                PascalRaise(u"EScriptError", QStringLiteral("Too many actual parameters"));
            if (args.Count() < 1)
                PascalRaise(u"EScriptError", QStringLiteral("Not enough parameters"));
            return PascalValue::Object(std::make_shared<PascalExceptionObject>(cls->Chain(), args.Values[0].ToString()));
        }
        if (folded == u"classname" && args.Count() == 0)
            return PascalValue::String(cls->Name());
        PascalRaise(u"EScriptError", QStringLiteral("Undeclared identifier '%1'").arg(name));
    }
    PascalValue result;
    bool done = false;
    if (FHooks.Adapter) {
        try {
            done = FHooks.Adapter->GetMember(target, name, folded, args, result);
        } catch (const PascalAbort&) {
            throw;
        } catch (...) {
            throw PascalExceptionFromCurrent();
        }
    }
    if (done)
        return result;
    // This comes after the adapter so that an adapter can supply its own ClassName; the built-in
    // answer is used when it declines or when there is none.
    if (folded == u"classname" && args.Count() == 0)
        return PascalValue::String(target.Kind() == PascalKind::Object ? target.RawObject()->ClassName() : target.RawClass()->Name());
    PascalRaise(u"EScriptError", QStringLiteral("Undeclared identifier '%1'").arg(name));
}

// The counterpart of GetObjectMember for assignments. Of an exception object, Message alone can be
// set. The change is made in the shared object, so other variables that refer to the same
// exception see the new text.
void PascalEvaluator::SetObjectMember(const PascalValue& target, const QString& name, const QString& folded,
                                      PascalArgs& args, const PascalValue& value)
{
    if (target.IsNil())
        PascalRaise(u"EScriptError", QStringLiteral("Access to '%1' of a nil object").arg(name));
    if (target.Kind() == PascalKind::Object) {
        if (auto* e = dynamic_cast<PascalExceptionObject*>(target.RawObject().get())) {
            if (folded == u"message" && args.Count() == 0) {
                e->Message = value.ToString();
                return;
            }
            PascalRaise(u"EScriptError", QStringLiteral("Undeclared identifier '%1'").arg(name));
        }
    }
    bool done = false;
    if (FHooks.Adapter) {
        try {
            done = FHooks.Adapter->SetMember(target, name, folded, args, value);
        } catch (const PascalAbort&) {
            throw;
        } catch (...) {
            throw PascalExceptionFromCurrent();
        }
    }
    if (!done)
        PascalRaise(u"EScriptError", QStringLiteral("Undeclared identifier '%1'").arg(name));
}

// ---------------------------------------------------------------- paths

void PascalEvaluator::BuildRef(const PNode* n, PascalValue* f, PascalRef& ref)
{
    // Index and argument expressions are evaluated here, once, and their values kept in the steps.
    // Reading and later writing through the same ref therefore hit the same element even if the
    // index is a function with side effects. Steps are appended, so the caller must pass a fresh
    // ref.
    switch (n->Kind) {
    case PNodeKind::Local:
        ref.Root = &f[static_cast<const PLocal*>(n)->Slot];
        return;
    case PNodeKind::Global:
        ref.Root = static_cast<const PGlobal*>(n)->Cell;
        return;
    case PNodeKind::RefParam: {
        // Passing a by-reference parameter on copies the root and steps it already has, so the new
        // ref leads to the original variable and not to the parameter's slot. If x stands for
        // a[3], then x.Name becomes the steps 3 and Name from the root a.
        PascalRef& outer = f[static_cast<const PRefParam*>(n)->Slot].RawRef();
        if (outer.RootIsTemp) {
            ref.Temp = outer.Temp;
            ref.RootIsTemp = true;
        } else {
            ref.Root = outer.Root;
        }
        ref.Steps = outer.Steps;
        return;
    }
    case PNodeKind::Index: {
        const auto& x = *static_cast<const PIndex*>(n);
        // The base goes first so that the steps lie in order from the root outwards: a[2].Name
        // yields index 2, then field Name. ReadRef and WriteAt rely on this order.
        BuildRef(x.Base.get(), f, ref);
        PascalPathStep step;
        step.K = PascalPathStep::Kind::Index;
        for (const auto& i : x.Indexes)
            step.Args.push_back(Eval(i.get(), f));
        ref.Steps.push_back(std::move(step));
        return;
    }
    case PNodeKind::Member: {
        const auto& m = *static_cast<const PMember*>(n);
        BuildRef(m.Base.get(), f, ref);
        PascalPathStep step;
        step.K = m.HasArgs ? PascalPathStep::Kind::Member : PascalPathStep::Kind::Field;
        step.Name = m.Name;
        step.Folded = m.Folded;
        step.Indexed = m.Call.Indexed;
        for (const auto& a : m.Call.Args)
            step.Args.push_back(Eval(a.get(), f));
        ref.Steps.push_back(std::move(step));
        return;
    }
    default:
        // Not a variable: the value itself, so a path after it can still reach an object.
        ref.Temp = Eval(n, f);
        // With this flag RootValue yields Temp instead of Root, which stays null here. A write
        // with no steps replaces Temp alone and is gone together with the ref.
        ref.RootIsTemp = true;
        return;
    }
}

// Starts from the root at every call and keeps no result. If the script has since shortened the
// array or replaced a record on the way, the read follows the new state or raises the matching
// error.
PascalValue PascalEvaluator::ReadRef(PascalRef& ref)
{
    if (ref.Steps.empty())
        return ref.RootValue();
    PascalValue cur = ReadStep(ref.RootValue(), ref.Steps[0]);
    for (size_t i = 1; i < ref.Steps.size(); ++i)
        cur = ReadStep(cur, ref.Steps[i]);
    return cur;
}

void PascalEvaluator::WriteRef(PascalRef& ref, PascalValue value)
{
    WriteAt(ref.RootValue(), ref, 0, std::move(value));
}

// Writes by descending: slot is the place that the steps before stepIndex lead to, and the steps
// from stepIndex on are still to be taken. Arrays and records are changed in place by reference,
// while objects are reached through their members. The value is moved along and stored once, at
// the end of the path.
void PascalEvaluator::WriteAt(PascalValue& slot, PascalRef& ref, size_t stepIndex, PascalValue&& value)
{
    // No type conversion happens at this point, as the slot alone does not tell its declared type.
    // Elements and fields that end a path are converted further down, where the array or record
    // type is at hand.
    if (stepIndex == ref.Steps.size()) {
        slot = std::move(value);
        return;
    }
    const PascalPathStep& step = ref.Steps[stepIndex];
    const bool last = stepIndex + 1 == ref.Steps.size();
    if (slot.Kind() == PascalKind::Object || slot.Kind() == PascalKind::Class) {
        // Objects are references: a write below one reaches the object itself.
        if (!last) {
            PascalValue inner = ReadStep(slot, step);
            WriteAt(inner, ref, stepIndex + 1, std::move(value));
            return;
        }
        PascalArgs args;
        // An index step is bracketed by nature, while a member step remembers how it was written.
        // The flag lets the adapter tell obj.Items[1] from obj.Items(1).
        args.Indexed = step.K == PascalPathStep::Kind::Index || step.Indexed;
        for (const PascalValue& a : step.Args)
            args.Add(a);
        if (step.K == PascalPathStep::Kind::Index) {
            bool done = false;
            if (FHooks.Adapter) {
                try {
                    done = FHooks.Adapter->SetDefault(slot, args, value);
                } catch (const PascalAbort&) {
                    throw;
                } catch (...) {
                    throw PascalExceptionFromCurrent();
                }
            }
            if (!done)
                PascalRaise(u"EScriptError", QStringLiteral("Class has no default property"));
            return;
        }
        SetObjectMember(slot, step.Name, step.Folded, args, value);
        return;
    }
    switch (step.K) {
    case PascalPathStep::Kind::Index: {
        // cur goes one dimension deeper with each index. For a[1, 2] := v the second index stores
        // the value and returns. For a[1, 2].Name := v the step is not the last, so both indexes
        // merely descend and the call after the loop takes care of Name.
        PascalValue* cur = &slot;
        for (size_t k = 0; k < step.Args.size(); ++k) {
            const bool lastIndex = last && k + 1 == step.Args.size();
            if (cur->Kind() == PascalKind::Array) {
                PascalArrayData& a = cur->MutableArray();
                const qint64 i = step.Args[k].ToInt64() - a.Low;
                if (i < 0 || i >= static_cast<qint64>(a.Items.size()))
                    RangeError();
                PascalValue& item = a.Items[static_cast<size_t>(i)];
                if (lastIndex) {
                    // Accepts looks at the value before anything is moved, and Convert runs only
                    // if the value does not fit the element type. An array without an element type
                    // takes the value as it is.
                    item = a.ElementType && !a.ElementType->Accepts(value) ? a.ElementType->Convert(std::move(value))
                                                                            : std::move(value);
                    return;
                }
                cur = &item;
            } else if (cur->IsString() && lastIndex) {
                // Assigning to a character edits the string in place, counted from 1: s[2] := 'u'
                // turns 'cat' into 'cut'. This is possible only as the final index of a path. The
                // position is checked before the value, so a bad index is reported first.
                const qint64 i = step.Args[k].ToInt64();
                QString& s = cur->RawStringRef();
                if (i < 1 || i > s.size())
                    RangeError();
                const QString c = value.ToString();
                if (c.size() != 1)
                    PascalRaise(u"EConvertError", QStringLiteral("A single character is required"));
                s[static_cast<qsizetype>(i - 1)] = c[0];
                return;
            } else if (cur->Kind() == PascalKind::Object || cur->Kind() == PascalKind::Class) {
                // Reached when an earlier index of the same step led to an object, as in a[1, 2]
                // with an object in a[1]. An object at the start of a step was already handled
                // above.
                PascalRaise(u"EScriptError", QStringLiteral("Cannot index an object inside a path"));
            } else {
                NotAContainer(*cur);
            }
        }
        // After the loop cur is the element all indexes lead to, and the rest of the path
        // continues from there.
        WriteAt(*cur, ref, stepIndex + 1, std::move(value));
        return;
    }
    case PascalPathStep::Kind::Field:
    case PascalPathStep::Kind::Member: {
        if (slot.Kind() != PascalKind::Record) {
            if (slot.IsEmpty())
                PascalRaise(u"EScriptError", QStringLiteral("Object or record expected before '.%1', found an empty value").arg(step.Name));
            PascalRaise(u"EScriptError", QStringLiteral("Object or record expected before '.%1', found %2").arg(step.Name, slot.KindName()));
        }
        PascalRecordData& r = slot.MutableRecord();
        const int i = r.Type->FieldIndex(step.Folded);
        if (i < 0)
            PascalRaise(u"EScriptError", QStringLiteral("Record %1 has no field '%2'").arg(r.Type->Name, step.Name));
        PascalValue& field = r.Fields[static_cast<size_t>(i)];
        if (step.K == PascalPathStep::Kind::Member) {
            // r.Arr[i] written through a member step with its indexes.
            PascalRef sub;
            // The path is rebuilt to start at the field: the member's arguments become an index
            // step, followed by the steps that were left. For r.Arr[2].Name the new path is index
            // 2, then Name, and WriteAt begins again at its step 0.
            sub.Root = &field;
            PascalPathStep index;
            index.Args = step.Args;
            sub.Steps.push_back(std::move(index));
            for (size_t k = stepIndex + 1; k < ref.Steps.size(); ++k)
                sub.Steps.push_back(ref.Steps[k]);
            WriteAt(field, sub, 0, std::move(value));
            return;
        }
        if (last) {
            const auto& types = r.Type->FieldTypes;
            const size_t fi = static_cast<size_t>(i);
            // The list of field types may be shorter than the fields or hold no type for one. Such
            // a field stores the value unconverted.
            field = fi < types.size() && types[fi] && !types[fi]->Accepts(value) ? types[fi]->Convert(std::move(value))
                                                                                  : std::move(value);
            return;
        }
        WriteAt(field, ref, stepIndex + 1, std::move(value));
        return;
    }
    }
}

// ---------------------------------------------------------------- calls leaving the script

template <class Invoke>
void PascalEvaluator::CallOutside(const POutsideArgs& call, PascalValue* f, Invoke&& invoke)
{
    // Works in three phases: evaluate the arguments from left to right, call invoke, write changed
    // variables back. An exception from invoke skips the last phase, leaving the caller's
    // variables as they were. Assignable must have an entry for each argument.
    PascalArgs args;
    args.Indexed = call.Indexed;
    const size_t count = call.Args.size();
    args.Values.reserve(count);
    // An entry stays null for an argument that is a plain expression; the write-back loop tests
    // for this.
    std::vector<std::unique_ptr<PascalRef>> refs(count);
    for (size_t i = 0; i < count; ++i) {
        if (call.Assignable[i]) {
            refs[i] = std::make_unique<PascalRef>();
            BuildRef(call.Args[i].get(), f, *refs[i]);
            args.Add(ReadRef(*refs[i]), true);
        } else {
            args.Add(Eval(call.Args[i].get(), f), false);
        }
    }
    invoke(args);
    // Values go back from left to right, so if one variable was passed twice, the later argument
    // wins. They are moved out of args, which is why invoke has to take its result out before it
    // returns.
    for (size_t i = 0; i < count; ++i)
        if (args.WriteBack[i] && refs[i])
            WriteRef(*refs[i], std::move(args.Values[i]));
}

// Resolves a name the script does not declare. The adapter is asked first, and the host's GetValue
// only if the adapter did not set done.
PascalValue PascalEvaluator::EvalOpen(const POpen& n, PascalValue* f)
{
    PascalValue result;
    CallOutside(n.Call, f, [&](PascalArgs& args) {
        bool done = false;
        try {
            if (FHooks.Adapter)
                done = FHooks.Adapter->GetGlobal(n.Name, n.Folded, args, result);
            // Both the pointer and the function behind it are tested, since calling an empty
            // std::function throws.
            if (!done && FHooks.GetValue && *FHooks.GetValue)
                (*FHooks.GetValue)(n.Name, args, result, done);
        } catch (const PascalAbort&) {
            throw;
        } catch (...) {
            throw PascalExceptionFromCurrent();
        }
        // Raised inside the invoke call, so for an unknown name no argument is written back.
        if (!done)
            PascalRaise(u"EScriptError", QStringLiteral("Undeclared identifier '%1'").arg(n.Name));
    });
    return result;
}

// A set is built as an array of its elements, with ranges written out: [1, 3..5] gives 1, 3, 4, 5.
// Duplicates are kept, and a range whose end lies below its start adds nothing.
PascalValue PascalEvaluator::EvalSetCtor(const PSetCtor& n, PascalValue* f)
{
    auto data = std::make_shared<PascalArrayData>();
    for (const auto& [low, high] : n.Items) {
        PascalValue a = Eval(low.get(), f);
        if (!high) {
            data->Items.push_back(std::move(a));
            continue;
        }
        const PascalValue b = Eval(high.get(), f);
        // The low bound decides whether a range runs over characters. 'a'..'c' counts from code 97
        // to 99 and each code is turned back into a one-character string.
        const bool chars = a.IsString() && a.RawString().size() == 1;
        const qint64 from = chars ? a.RawString()[0].unicode() : a.ToInt64();
        const qint64 to = chars ? (b.IsString() && b.RawString().size() == 1 ? b.RawString()[0].unicode() : b.ToInt64())
                                : b.ToInt64();
        // to - from is one less than the number of elements, hence >= and not >. With a cap of 10,
        // 1..10 gives 9 and passes, while 1..11 gives 10 and stops. The second test adds the
        // elements already collected. Both come before the loop, so an oversized range is never
        // written out.
        if (to >= from && (to - from >= FCaps.MaxArray || static_cast<qint64>(data->Items.size()) + (to - from) >= FCaps.MaxArray))
            Abort(PascalRunError::Reason::SizeLimit, QStringLiteral("Array too large (more than %1 elements)").arg(FCaps.MaxArray));
        for (qint64 i = from; i <= to; ++i)
            data->Items.push_back(chars ? PascalValue::String(QString(QChar(char16_t(i)))) : IntValue(i));
    }
    return PascalValue::Array(std::move(data));
}

// Serves both "is" and "as". A nil reference has no object to ask for its ancestry, so it leaves
// inherits false, as do values that are neither object nor class.
PascalValue PascalEvaluator::EvalClassTest(const PClassTest& n, PascalValue* f)
{
    PascalValue v = Eval(n.Operand.get(), f);
    bool inherits = false;
    if (v.Kind() == PascalKind::Object && !v.IsNil())
        inherits = v.RawObject()->InheritsFrom(n.ClassFolded);
    else if (v.Kind() == PascalKind::Class)
        inherits = v.RawClass()->InheritsFrom(n.ClassFolded);
    if (n.Kind == PNodeKind::Is)
        return PascalValue::Boolean(inherits);
    // This must precede the inherits test: nil and empty values have inherits false, and "as"
    // would otherwise raise EInvalidCast for them instead of yielding nil.
    if (v.IsEmpty() || v.IsNil())
        return PascalValue::Nil();
    if (!inherits)
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast"));
    return v;
}

// Routines that change their argument are handled here because they need a path to the variable,
// not just its value. The rest fall through to the end, where all arguments are evaluated and
// given to PascalIntrinsicValue.
PascalValue PascalEvaluator::EvalIntrinsic(const PIntrinsicCall& n, PascalValue* f)
{
    switch (n.Id) {
    case PascalIntrinsic::Inc:
    case PascalIntrinsic::Dec: {
        // The amount is evaluated before the target is read, so if that expression changes the
        // variable, the step starts from the changed value. Without a second argument it is 1.
        const qint64 by = n.Args.size() > 1 ? Eval(n.Args[1].get(), f).ToInt64() : 1;
        const PNode* target = n.Args[0].get();
        PascalValue* cell = target->Kind == PNodeKind::Local ? &f[static_cast<const PLocal*>(target)->Slot]
                            : target->Kind == PNodeKind::Global ? static_cast<const PGlobal*>(target)->Cell
                                                                 : nullptr;
        // Computes the new value without storing it, so both ways of storing below can share it. A
        // one-character string moves by character code: Inc by 2 makes 'a' into 'c'. Codes outside
        // 0 to 0xFFFF raise a range error.
        auto step = [&](const PascalValue& v) -> PascalValue {
            if (v.IsString() && v.RawString().size() == 1) {
                const qint64 code = n.Id == PascalIntrinsic::Inc ? v.RawString()[0].unicode() + by : v.RawString()[0].unicode() - by;
                if (code < 0 || code > 0xFFFF)
                    RangeError();
                return PascalValue::String(QString(QChar(char16_t(code))));
            }
            const qint64 x = v.ToInt64();
            const qint64 r = n.Id == PascalIntrinsic::Inc ? PascalAdd(x, by) : PascalSub(x, by);
            // The variable keeps its integer type unless the result leaves the 32-bit range: an
            // Int32 of 2147483647 becomes an Int64 after Inc. An Int64 remains one even when its
            // value gets small.
            return PascalValue::Integer(r, v.IntType() == PascalIntType::Int64 || r > INT32_MAX || r < INT32_MIN ? PascalIntType::Int64
                                                                                                                  : v.IntType());
        };
        // A plain variable is updated in its cell. Other targets go through a ref, whose indexes
        // are evaluated once for both the read and the write.
        if (cell) {
            *cell = step(*cell);
            return {};
        }
        PascalRef ref;
        BuildRef(target, f, ref);
        WriteRef(ref, step(ReadRef(ref)));
        return {};
    }
    case PascalIntrinsic::SetLength: {
        PascalRef ref;
        BuildRef(n.Args[0].get(), f, ref);
        const qint64 size = Eval(n.Args[1].get(), f).ToInt64();
        if (size < 0)
            RangeError();
        // Read after the size was evaluated, so changes made by that expression are included.
        PascalValue v = ReadRef(ref);
        if (v.IsString()) {
            CheckString(size);
            QString s = v.RawString();
            const qsizetype old = s.size();
            s.resize(static_cast<qsizetype>(size));
            // QString::resize leaves added characters uninitialized, so they are set to zero here.
            // When the string shrinks, the loop does not run.
            for (qsizetype i = old; i < s.size(); ++i)
                s[i] = QChar(0);
            WriteRef(ref, PascalValue::String(std::move(s)));
            return {};
        }
        // An empty value is treated as an array without elements, so SetLength works on a variable
        // that has not been given an array yet.
        if (v.IsEmpty()) {
            auto data = std::make_shared<PascalArrayData>();
            v = PascalValue::Array(std::move(data));
        }
        if (v.Kind() != PascalKind::Array)
            PascalRaise(u"EVariantError", QStringLiteral("Invalid argument to SetLength"));
        if (size > FCaps.MaxArray)
            Abort(PascalRunError::Reason::SizeLimit, QStringLiteral("Array too large (more than %1 elements)").arg(FCaps.MaxArray));
        {
            PascalArrayData& a = v.MutableArray();
            if (a.Fixed)
                PascalRaise(u"EVariantError", QStringLiteral("Invalid argument to SetLength"));
            // Existing elements stay and a shorter size drops the tail. New ones get the element
            // type's default, or an empty value where the array has no element type.
            a.Items.resize(static_cast<size_t>(size), a.ElementType ? a.ElementType->Default() : PascalValue());
        }
        WriteRef(ref, std::move(v));
        return {};
    }
    case PascalIntrinsic::Insert: {
        const QString source = Eval(n.Args[0].get(), f).ToString();
        PascalRef ref;
        BuildRef(n.Args[1].get(), f, ref);
        const qint64 index = Eval(n.Args[2].get(), f).ToInt64();
        QString s = ReadRef(ref).ToString();
        CheckString(s.size() + source.size());
        // A position outside the text is moved to the nearest end instead of raising an error. For
        // 'abc', index 0 becomes 1 and inserts in front, and index 9 becomes 4 and appends.
        const qint64 at = std::clamp<qint64>(index, 1, s.size() + 1);
        s.insert(static_cast<qsizetype>(at - 1), source);
        WriteRef(ref, PascalValue::String(std::move(s)));
        return {};
    }
    case PascalIntrinsic::Delete: {
        PascalRef ref;
        BuildRef(n.Args[0].get(), f, ref);
        const qint64 index = Eval(n.Args[1].get(), f).ToInt64();
        const qint64 count = Eval(n.Args[2].get(), f).ToInt64();
        QString s = ReadRef(ref).ToString();
        // The count is cut to what is left of the text: deleting 10 characters from position 5 of
        // 'abcdef' removes min(10, 6 - 5 + 1) = 2. A position outside the text or a count below 1
        // removes nothing.
        if (index >= 1 && index <= s.size() && count > 0)
            s.remove(static_cast<qsizetype>(index - 1), static_cast<qsizetype>(std::min<qint64>(count, s.size() - index + 1)));
        WriteRef(ref, PascalValue::String(std::move(s)));
        return {};
    }
    case PascalIntrinsic::Length:
        // The length of a variable without copying it.
        if (n.Args[0]->Kind == PNodeKind::Local || n.Args[0]->Kind == PNodeKind::Global) {
            const PascalValue& v = n.Args[0]->Kind == PNodeKind::Local ? f[static_cast<const PLocal&>(*n.Args[0]).Slot]
                                                                       : *static_cast<const PGlobal&>(*n.Args[0]).Cell;
            if (v.IsString())
                return PascalValue::Integer(v.RawString().size());
            if (v.Kind() == PascalKind::Array)
                return PascalValue::Integer(static_cast<qint64>(v.RawArrayPtr()->Items.size()));
        }
        // Variables of other kinds, and arguments that are no plain variable, take the general
        // route below.
        break;
    default:
        break;
    }
    std::vector<PascalValue> args;
    args.reserve(n.Args.size());
    for (const auto& a : n.Args)
        args.push_back(Eval(a.get(), f));
    try {
        return PascalIntrinsicValue(n.Id, args, FCaps);
    } catch (const PascalAbort& a) {
        // The intrinsics know the size caps but not the evaluator, so they report a broken limit
        // by throwing PascalAbort. It is passed to the evaluator's own Abort, with reason and
        // message kept, so that such a stop takes the same route as one found here. Script
        // exceptions are not caught and go on to the caller.
        Abort(static_cast<PascalRunError::Reason>(a.Reason), a.Message);
    }
}
