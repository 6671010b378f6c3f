#pragma once
// Row helpers for the companion classes of unit ecSyntMemo: most rows read a property and
// write it back converted, and only the conversion differs. The object called on is checked
// first (nil raises EAccessViolation, another class EInvalidCast, a freed one
// EInvalidPointer), so no row reaches a member through a wrong or dead object.

#include "platform/Color.h"
#include "scripting/ScriptObject.h"
#include "scripting/adapters/ecSyntMemo_support.h"
#include "scripting/pascal/PascalErrors.h"

#include <QObject>

class TCanvas;
#include <type_traits>

namespace SyntMemoScript {

template <class C>
C& SelfOf(TScriptArgs& a)
{
    if constexpr (std::is_base_of_v<QObject, C>) {
        C* c = a.Self<C>();
        if (!c)
            PascalRaise(u"EAccessViolation", QStringLiteral("The %1 object is nil").arg(QLatin1String(C::staticMetaObject.className())));
        return *c;
    } else {
        return *a.PlainSelf<C>();
    }
}

// An object value given to a write or an argument: nil passes only where `nilAllowed`,
// any other class than C raises EInvalidCast.
QObject* QObjectValue(const PascalValue& v);
[[noreturn]] void WrongClass(const QString& given, const char* needed);
template <class C>
C* ValueAs(const PascalValue& v, const char* needed, bool nilAllowed)
{
    QObject* o = QObjectValue(v);
    if (!o) {
        if (!nilAllowed)
            NilArgument(needed);
        return nullptr;
    }
    C* c = qobject_cast<C*>(o);
    if (!c)
        WrongClass(QString::fromLatin1(o->metaObject()->className()), needed);
    return c;
}
// The script object behind an object value of a registered plain class; nil raises.
TScriptObject& PlainValue(const PascalValue& v, const char* needed, QStringView folded);

// The canvas something is drawn on: a script's bitmap canvas that is painting. Any other (a
// canvas of an empty bitmap, one the program uses for measuring only) has no surface to
// draw on, and drawing on it is refused (EInvalidOperation) before anything happens; nil or
// another class raises EInvalidCast.
TCanvas& PaintingCanvas(const PascalValue& v);

inline TColor ColorValue(const PascalValue& v) { return TColor(qint32(v.ToInt64())); }

}  // namespace SyntMemoScript

// One row each: a read of NAME and its write through SetNAME, for an object of class C
// registered as CLS.
#define SM_GET(CLS, C, NAME, RESULT, EXPR)                                                                              \
    a.AddGet(CLS, QStringLiteral(NAME), [](PascalValue& r, TScriptArgs& a) { C& o = SelfOf<C>(a); r = EXPR; }, 0, {}, \
             RESULT)
#define SM_SET(CLS, C, NAME, STMT)                                                                                     \
    a.AddSet(CLS, QStringLiteral(NAME), [](const PascalValue& v, TScriptArgs& a) { C& o = SelfOf<C>(a); STMT; }, 0, {}, \
             ScriptType::Any)
#define SM_INT(CLS, C, NAME)                                                                      \
    SM_GET(CLS, C, #NAME, ScriptType::Integer, PascalValue::Integer(o.NAME()));                   \
    SM_SET(CLS, C, #NAME, o.Set##NAME(IntValue(v)))
#define SM_BOOL(CLS, C, NAME)                                                                     \
    SM_GET(CLS, C, #NAME, ScriptType::Boolean, PascalValue::Boolean(o.NAME()));                   \
    SM_SET(CLS, C, #NAME, o.Set##NAME(v.ToBool()))
#define SM_STR(CLS, C, NAME)                                                                      \
    SM_GET(CLS, C, #NAME, ScriptType::String, PascalValue::String(o.NAME()));                     \
    SM_SET(CLS, C, #NAME, o.Set##NAME(v.ToString()))
#define SM_COLOR(CLS, C, NAME)                                                                    \
    SM_GET(CLS, C, #NAME, ScriptType::Integer, PascalValue::Integer(o.NAME().Value()));           \
    SM_SET(CLS, C, #NAME, o.Set##NAME(ColorValue(v)))
#define SM_CURSOR(CLS, C, NAME)                                                                   \
    SM_GET(CLS, C, #NAME, ScriptType::Integer, PascalValue::Integer(o.NAME()));                   \
    SM_SET(CLS, C, #NAME, o.Set##NAME(CursorValue(v)))
#define SM_READ_INT(CLS, C, NAME, EXPR) SM_GET(CLS, C, #NAME, ScriptType::Integer, PascalValue::Integer(EXPR))
// Assign: the object's own copying, from a persistent object (nil raises EInvalidCast).
#define SM_ASSIGN(CLS, C)                                                                                 \
    a.AddGet(CLS, QStringLiteral("Assign"),                                                               \
             [](PascalValue&, TScriptArgs& a) {                                                           \
                 C& o = SelfOf<C>(a);                                                                     \
                 o.Assign(ValueAs<TPersistent>(a.Values[0], "TPersistent", false));                       \
             },                                                                                           \
             1, {ScriptType::Object}, ScriptType::Any)
