// Unit ecSyntMemo: the control's settings — the objects attached to it, its simple settings
// and its clients. An attached object is the control's own for its whole life: a read hands
// it out watched, a write copies the given object's settings into it and the script keeps
// what it passed.

#include "editor/ecCaret.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecHintProps.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyncEdit.h"
#include "editor/ecSyntAnimation.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTabList.h"
#include "editor/ecTextMargins.h"
#include "engine/ecSyntAnal_clients.h"
#include "platform/Exception.h"
#include "scripting/adapters/ecSyntMemo_companions.h"
#include "scripting/adapters/ecSyntMemo_rows.h"

namespace SyntMemoScript {

namespace {

namespace T = ScriptType;

template <class C, C* (TSyntMemoCore::*Own)() const>
void ReadAttached(PascalValue& r, TScriptArgs& a)
{
    TSyntMemoCore& core = Core(a);
    r = ProgramValue(a, (core.*Own)());
}

// Another class is refused before the copy starts, so the control's object stays as it
// was; nil reaches the copy, which decides (most raise EConvertError).
template <class C, void (TSyntMemoCore::*Copy)(const C*)>
void WriteAttached(const PascalValue& v, TScriptArgs& a)
{
    TSyntMemoCore& core = Core(a);
    (core.*Copy)(ValueAs<C>(v, C::staticMetaObject.className(), true));
}

template <class C, C* (TSyntMemoCore::*Own)() const, void (TSyntMemoCore::*Copy)(const C*)>
void Attached(TScriptAdapter& a, const char* name)
{
    a.AddGet(kMemo, QLatin1String(name), &ReadAttached<C, Own>, 0, {}, T::Object);
    a.AddSet(kMemo, QLatin1String(name), &WriteAttached<C, Copy>, 0, {}, T::Any);
}

using M = TCustomSyntaxMemo;

// A client is an object the control calls back: one without any of the client interfaces
// would never be called, and is refused rather than kept.
bool IsClient(QObject* o)
{
    return dynamic_cast<IecTextClient*>(o) || dynamic_cast<IecSyntClient*>(o) || dynamic_cast<IecSyntMemoClient*>(o) ||
           dynamic_cast<IecSyntMemoPlugIn*>(o);
}

}  // namespace

void RegisterAttachedObjects(TScriptAdapter& a)
{
    using C = TSyntMemoCore;
    Attached<TTabList, &C::TabList, &C::SetTabList>(a, "TabList");
    Attached<TNonPrinted, &C::NonPrinted, &C::SetNonPrinted>(a, "NonPrinted");
    Attached<TLineNumbers, &C::LineNumbers, &C::SetLineNumbers>(a, "LineNumbers");
    Attached<TGutter, &C::Gutter, &C::SetGutter>(a, "Gutter");
    Attached<THintProps, &C::HintProps, &C::SetHintProps>(a, "HintProps");
    Attached<TSyntAnimation, &C::Animation, &C::SetAnimation>(a, "Animation");
    Attached<TPen, &C::StaplePen, &C::SetStaplePen>(a, "StaplePen");
    Attached<TLineStateDisplay, &C::LineStateDisplay, &C::SetLineStateDisplay>(a, "LineStateDisplay");
    Attached<TSyntSyncEdit, &C::SyncEditing, &C::SetSyncEditing>(a, "SyncEditing");
    Attached<TecBackGround, &C::BackGround, &C::SetBackGround>(a, "BackGround");
    Attached<TecHorzRuler, &C::HorzRuler, &C::SetHorzRuler>(a, "HorzRuler");
    Attached<TecTextMargins, &C::TextMargins, &C::SetTextMargins>(a, "TextMargins");
    Attached<TecCaret, &C::Caret, &C::SetCaret>(a, "Caret");
}

void RegisterSettings(TScriptAdapter& a)
{
    SM_BOOL(kMemo, M, ShowRightMargin);
    SM_COLOR(kMemo, M, RightMarginColor);
    SM_INT(kMemo, M, RightMargin);
    SM_BOOL(kMemo, M, ReplaceMode);
    SM_READ_INT(kMemo, M, TabMode, o.TabMode());
    SM_SET(kMemo, M, "TabMode", o.SetTabMode(TTabMode(Ordinal(v.ToInt64(), tmSmartTab, "TTabMode"))));
    SM_CURSOR(kMemo, M, Cursor);
    SM_READ_INT(kMemo, M, ScrollBars, o.ScrollBars());
    SM_SET(kMemo, M, "ScrollBars", o.SetScrollBars(TScrollStyle(Ordinal(v.ToInt64(), ssBoth, "TScrollStyle"))));
    SM_INT(kMemo, M, TextMargin);
    SM_INT(kMemo, M, BlockIndent);
    SM_INT(kMemo, M, StapleOffset);
    SM_BOOL(kMemo, M, WordWrap);
    SM_BOOL(kMemo, M, FlatScrollBars);
    SM_BOOL(kMemo, M, DefaultPopup);
    SM_READ_INT(kMemo, M, MonoFontMode, o.MonoFontMode());
    SM_SET(kMemo, M, "MonoFontMode", o.SetMonoFontMode(TMonoFontMode(Ordinal(v.ToInt64(), mfVariable, "TMonoFontMode"))));
    SM_INT(kMemo, M, LineSpacing);
    SM_INT(kMemo, M, LineSpacingBefore);
    SM_INT(kMemo, M, LineSpacingAfter);
    SM_READ_INT(kMemo, M, BorderStyle, o.BorderStyle());
    SM_SET(kMemo, M, "BorderStyle", o.SetBorderStyle(TBorderStyle(Ordinal(v.ToInt64(), bsSingle, "TBorderStyle"))));
    SM_READ_INT(kMemo, M, CharCase, o.CharCase());
    SM_SET(kMemo, M, "CharCase", o.SetCharCase(TEditCharCase(Ordinal(v.ToInt64(), ecLowerCase, "TEditCharCase"))));
    SM_BOOL(kMemo, M, ReadOnly);
    SM_BOOL(kMemo, M, MultiLine);
    // A character-set number is a byte: the low 8 bits are kept.
    SM_READ_INT(kMemo, M, Charset, o.Core()->Charset());
    SM_SET(kMemo, M, "Charset", o.Core()->SetCharset(int(v.ToInt64() & 0xFF)));
    SM_INT(kMemo, M, Zoom);
    SM_BOOL(kMemo, M, Transparent);
    SM_READ_INT(kMemo, M, Alignment, o.Alignment());
    SM_SET(kMemo, M, "Alignment", o.SetAlignment(TAlignment(Ordinal(v.ToInt64(), taCenter, "TAlignment"))));
}

void RegisterClients(TScriptAdapter& a)
{
    // The control lists a client weakly: one the script frees leaves the list by itself.
    a.AddGet(kMemo, QStringLiteral("AddClient"),
             [](PascalValue&, TScriptArgs& a) {
                 TSyntMemoCore& core = Core(a);
                 QObject* client = QObjectValue(a.Values[0]);
                 if (!client && !a.Values[0].IsNil())
                     WrongClass(a.Values[0].RawObject()->ClassName(), "client");
                 if (client && !IsClient(client))
                     WrongClass(QString::fromLatin1(client->metaObject()->className()), "client");
                 core.AddClient(client);
             },
             1, {T::Object}, T::Any);
    a.AddGet(kMemo, QStringLiteral("RemoveClient"),
             [](PascalValue&, TScriptArgs& a) {
                 TSyntMemoCore& core = Core(a);
                 core.RemoveClient(QObjectValue(a.Values[0]));
             },
             1, {T::Object}, T::Any);
    a.AddGet(kMemo, QStringLiteral("ClientCount"), [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).ClientCount()); },
             0, {}, T::Integer);
    a.AddIGet(kMemo, QStringLiteral("Clients"),
              [](PascalValue& r, TScriptArgs& a) {
                  TSyntMemoCore& core = Core(a);
                  const qint64 i = a.Values[0].ToInt64();
                  if (i < 0 || i >= core.ClientCount())
                      throw EListError(QStringLiteral("List index out of bounds (%1)").arg(i));
                  r = ProgramValue(a, core.Clients(int(i)));
              },
              1, {T::Any}, T::Object);
}

}  // namespace SyntMemoScript
