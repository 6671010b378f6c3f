// Unit ecSyntMemo: how text is shown and edited beyond the gutter — tab stops, the marks of
// blanks and breaks, hints, the caret-finding animation, the built-in styles, synchronised
// editing and the rich formatting of the selection.
//
// A companion a script makes for an editor either refers to it weakly (it goes on without
// it once the editor closes) or, where it cannot work without one, goes with the editor;
// the script then gets an error instead of a dangling editor. Those refuse nil.

#include "editor/ecDefaultStyles.h"
#include "editor/ecHintProps.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyncEdit.h"
#include "editor/ecSyntAnimation.h"
#include "editor/ecSyntHintWindow.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTabList.h"
#include "editor/ecTextAttributes.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Exception.h"
#include "platform/Font.h"
#include "platform/ImageList.h"
#include "scripting/adapters/ecSyntMemo_companions.h"
#include "scripting/adapters/ecSyntMemo_rows.h"

namespace SyntMemoScript {

namespace {

namespace T = ScriptType;

// Class names as scripts write them. AddClass adds a class under this string and the member
// registrations below name the same string, so both must use the one constant.
const QString kTabList = QStringLiteral("TTabList");
const QString kNonPrinted = QStringLiteral("TNonPrinted");
const QString kHintProps = QStringLiteral("THintProps");
const QString kHintWindow = QStringLiteral("TSyntHintWindow");
const QString kAnimation = QStringLiteral("TSyntAnimation");
const QString kStyles = QStringLiteral("TDefaultStyles");
const QString kSyncEdit = QStringLiteral("TSyntSyncEdit");
const QString kAttributes = QStringLiteral("TecTextAttributes");

// The editor an IEditorOwner stands for, as scripts know it; nil when there is none left.
PascalValue OwnerOf(TScriptArgs& a, const IEditorOwner* owner)
{
    // The owner hands out the editor core, and the control scripts know is that core's QObject
    // parent. A missing owner, a missing core or a parent of another class all end as a null
    // pointer here.
    QObject* core = owner ? owner->OwnerObject() : nullptr;
    return ProgramValue(a, core ? qobject_cast<TCustomSyntaxMemo*>(core->parent()) : nullptr);
}

// A glyph is one UTF-16 unit: an empty text has no first character, and a character beyond
// the first plane would leave half of its pair behind.
QChar Glyph(const PascalValue& v)
{
    const QString text = v.ToString();
    if (text.isEmpty())
        throw EConvertError(QStringLiteral("A glyph cannot be taken from an empty text"));
    // U+1F600 is stored as the units D83D DE00, so the first unit is a surrogate and the text is
    // refused. Of a longer text without one only the first character is kept: "ab" gives "a".
    if (text.front().isSurrogate())
        throw EConvertError(QStringLiteral("A glyph holds one UTF-16 unit; U+%1 needs two")
                                .arg(text.toUcs4().value(0), 4, 16, QLatin1Char('0'))
                                .toUpper());
    return text.front();
}

PascalValue GlyphValue(QChar c) { return PascalValue::String(QString(c)); }

// Style writes copy into the owner's own style; nil has nothing to copy.
TSyntaxFormat* StyleValue(const PascalValue& v) { return ValueAs<TSyntaxFormat>(v, "TSyntaxFormat", false); }

// Registers the tab stop list. A member is filed with its name, the code to run, the number of
// parameters, their types and the result type; count and type list have to agree. The lambdas
// capture nothing, because they run when a script calls, after this function has returned. Inside
// them a is the arguments of that call and hides the adapter parameter of the same name.
void RegisterTabList(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TTabList::staticMetaObject, kTabList);
    a.AddGet(kTabList, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 // MemoArg lets nil through, which gives a list with no editor. Owner::Script
                 // makes the new object the script's own, while the editor is reached through the
                 // watcher that NewWatchedFor parents to the list, so the two can end in either
                 // order.
                 r = a.Adapter.WrapObject(NewWatchedFor<TTabList>(MemoArg(a, 0)), PascalObject::Owner::Script);
             },
             1, {T::Any}, T::Object);
    a.AddGet(kTabList, QStringLiteral("Clear"), [](PascalValue&, TScriptArgs& a) { SelfOf<TTabList>(a).Clear(); }, 0, {}, T::Any);
    SM_ASSIGN(kTabList, TTabList);
    // Scripts know columns as plain integers. DisplayCol marks the number as a display column for
    // the C++ side, and Value() takes the plain number out again on the way back.
    a.AddGet(kTabList, QStringLiteral("Add"), [](PascalValue&, TScriptArgs& a) { SelfOf<TTabList>(a).Add(DisplayCol(Int(a, 0))); }, 1,
             {T::Integer}, T::Any);
    a.AddGet(kTabList, QStringLiteral("Delete"), [](PascalValue&, TScriptArgs& a) { SelfOf<TTabList>(a).Delete(Int(a, 0)); }, 1,
             {T::Integer}, T::Any);
    a.AddGet(kTabList, QStringLiteral("NextTab"),
             [](PascalValue& r, TScriptArgs& a) {
                 r = PascalValue::Integer(SelfOf<TTabList>(a).NextTab(DisplayCol(Int(a, 0)), a.Bool(1)).Value());
             },
             2, {T::Integer, T::Boolean}, T::Integer);
    SM_READ_INT(kTabList, TTabList, Count, o.Count());
    // One lambda serves two registrations below, the property by its name and the class's default
    // index, so Items[2] and a bare [2] on the list read alike.
    const TScriptGetter get = [](PascalValue& r, TScriptArgs& a) {
        r = PascalValue::Integer(SelfOf<TTabList>(a).Items(IntValue(a.Values[0])).Value());
    };
    // The list's writer: the stop at the index goes and the column joins in order.
    const TScriptSetter set = [](const PascalValue& v, TScriptArgs& a) {
        TTabList& list = SelfOf<TTabList>(a);
        // In an indexed write the index comes in the argument values and the assigned number comes
        // separately as v: Items[1] := 8 arrives as Values[0] = 1 and v = 8. The index is
        // converted before v.
        const int i = IntValue(a.Values[0]);
        list.SetItems(i, DisplayCol(IntValue(v)));
    };
    a.AddIGet(kTabList, QStringLiteral("Items"), get, 1, {T::Any}, T::Integer);
    a.AddIDGet(kTabList, get, 1, {T::Any}, T::Integer);
    a.AddISet(kTabList, QStringLiteral("Items"), set, 1, {T::Any}, T::Any);
    a.AddIDSet(kTabList, set, 1, {T::Any}, T::Any);
    // In these macros o is the C++ object behind the call, a the call's arguments and, in the
    // writing ones, v the assigned value.
    SM_GET(kTabList, TTabList, "Owner", T::Object, OwnerOf(a, o.Owner()));
    SM_STR(kTabList, TTabList, AsString);
}

// Registers the marks for blanks and breaks. The glyph properties go through GlyphValue and Glyph,
// so scripts deal in texts while the object deals in single QChars.
void RegisterNonPrinted(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TNonPrinted::staticMetaObject, kNonPrinted);
    a.AddGet(kNonPrinted, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 r = a.Adapter.WrapObject(NewWatchedFor<TNonPrinted>(MemoArg(a, 0)), PascalObject::Owner::Script);
             },
             1, {T::Any}, T::Object);
    SM_ASSIGN(kNonPrinted, TNonPrinted);
    SM_GET(kNonPrinted, TNonPrinted, "Owner", T::Object, OwnerOf(a, o.Owner()));
    SM_BOOL(kNonPrinted, TNonPrinted, Visible);
    SM_COLOR(kNonPrinted, TNonPrinted, Color);
    SM_BOOL(kNonPrinted, TNonPrinted, UseFont);
    SM_GET(kNonPrinted, TNonPrinted, "Font", T::Object, ProgramValue(a, o.Font()));
    SM_SET(kNonPrinted, TNonPrinted, "Font", o.SetFont(ValueAs<TFont>(v, "TFont", false)));
    SM_GET(kNonPrinted, TNonPrinted, "TabChar", T::String, GlyphValue(o.TabChar()));
    // Glyph raises before the setter is called, so a refused text leaves the current mark as it
    // was.
    SM_SET(kNonPrinted, TNonPrinted, "TabChar", o.SetTabChar(Glyph(v)));
    SM_GET(kNonPrinted, TNonPrinted, "SpaceChar", T::String, GlyphValue(o.SpaceChar()));
    SM_SET(kNonPrinted, TNonPrinted, "SpaceChar", o.SetSpaceChar(Glyph(v)));
    SM_GET(kNonPrinted, TNonPrinted, "LineBreakChar", T::String, GlyphValue(o.LineBreakChar()));
    SM_SET(kNonPrinted, TNonPrinted, "LineBreakChar", o.SetLineBreakChar(Glyph(v)));
    SM_GET(kNonPrinted, TNonPrinted, "SoftLineBreakChar", T::String, GlyphValue(o.SoftLineBreakChar()));
    SM_SET(kNonPrinted, TNonPrinted, "SoftLineBreakChar", o.SetSoftLineBreakChar(Glyph(v)));
}

// Registers the hint settings and, after them, the hint window class.
void RegisterHintProps(TScriptAdapter& a)
{
    a.AddClass(kUnit, &THintProps::staticMetaObject, kHintProps);
    // The colour and font are the editor's hint window's: without an editor there is none.
    a.AddGet(kHintProps, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 TSyntMemoCore* core = RequiredCore(a, 0);
                 // GoesWithEditor deletes the object on the core's destroyed signal. The object is
                 // also that connection's context, so when it is deleted first, Qt drops the
                 // connection and it is not deleted twice.
                 r = a.Adapter.WrapObject(GoesWithEditor(new THintProps(core), core), PascalObject::Owner::Script);
             },
             1, {T::Any}, T::Object);
    SM_ASSIGN(kHintProps, THintProps);
    a.AddGet(kHintProps, QStringLiteral("SetHintLines"),
             [](PascalValue&, TScriptArgs& a) { SelfOf<THintProps>(a).SetHintLines(Int(a, 0), Int(a, 1)); }, 2,
             {T::Integer, T::Integer}, T::Any);
    SM_GET(kHintProps, THintProps, "Font", T::Object, ProgramValue(a, o.Font()));
    SM_SET(kHintProps, THintProps, "Font", o.SetFont(ValueAs<TFont>(v, "TFont", false)));
    SM_COLOR(kHintProps, THintProps, Color);
    SM_INT(kHintProps, THintProps, DelayBefore);
    SM_INT(kHintProps, THintProps, TimeCollapsed);
    SM_INT(kHintProps, THintProps, TimeGutter);
    SM_INT(kHintProps, THintProps, TimeTokens);
    SM_INT(kHintProps, THintProps, CollapsedLines);
    SM_GET(kHintProps, THintProps, "Styles", T::Object, ProgramValue(a, o.Styles()));
    // Linked: the hint settings follow the list and drop it when it is freed.
    SM_GET(kHintProps, THintProps, "Images", T::Object, ProgramValue(a, o.Images()));
    // Nil is allowed here (the true), since the list is linked and can be unlinked; StyleValue
    // passes false because a copy needs a source.
    SM_SET(kHintProps, THintProps, "Images", o.SetImages(ValueAs<TImageList>(v, "TCustomImageList", true)));
    SM_BOOL(kHintProps, THintProps, Formated);
    SM_BOOL(kHintProps, THintProps, ShowFirstLine);

    // This function files no Create for the hint window, so the members here work on a window the
    // script got elsewhere.
    a.AddClass(kUnit, &TSyntHintWindow::staticMetaObject, kHintWindow);
    a.AddGet(kHintWindow, QStringLiteral("SetLines"),
             [](PascalValue&, TScriptArgs& a) { SelfOf<TSyntHintWindow>(a).SetLines(Int(a, 0), Int(a, 1)); }, 2,
             {T::Integer, T::Integer}, T::Any);
    a.AddGet(kHintWindow, QStringLiteral("ResetLines"), [](PascalValue&, TScriptArgs& a) { SelfOf<TSyntHintWindow>(a).ResetLines(); },
             0, {}, T::Any);
}

void RegisterAnimation(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TSyntAnimation::staticMetaObject, kAnimation);
    // Its timer and frames are the editor window's.
    a.AddGet(kAnimation, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 TSyntMemoCore* core = RequiredCore(a, 0);
                 r = a.Adapter.WrapObject(GoesWithEditor(new TSyntAnimation(core), core), PascalObject::Owner::Script);
             },
             1, {T::Any}, T::Object);
    SM_ASSIGN(kAnimation, TSyntAnimation);
    a.AddGet(kAnimation, QStringLiteral("Reset"), [](PascalValue&, TScriptArgs& a) { SelfOf<TSyntAnimation>(a).Reset(); }, 0, {},
             T::Any);
    SM_BOOL(kAnimation, TSyntAnimation, Enabled);
    SM_INT(kAnimation, TSyntAnimation, Interval);
    SM_INT(kAnimation, TSyntAnimation, Radius);
    SM_INT(kAnimation, TSyntAnimation, Step);
    SM_GET(kAnimation, TSyntAnimation, "MarkerAnim", T::Integer, PascalValue::Integer(int(o.MarkerAnim())));
    // Ordinal gets the number as 64 bits, with the limit 5 and the type's name, before any
    // narrowing. The cast to the enum checks nothing itself: 4294967297 cut to 32 bits first would
    // pass as 1.
    SM_SET(kAnimation, TSyntAnimation, "MarkerAnim", o.SetMarkerAnim(TAnimationType(Ordinal(v.ToInt64(), 5, "TAnimationType"))));
    SM_GET(kAnimation, TSyntAnimation, "BookmarkAnim", T::Integer, PascalValue::Integer(int(o.BookmarkAnim())));
    SM_SET(kAnimation, TSyntAnimation, "BookmarkAnim",
           o.SetBookmarkAnim(TAnimationType(Ordinal(v.ToInt64(), 5, "TAnimationType"))));
}

// Registers the four built-in styles. A read hands out the style object the owner keeps; a write
// passes through StyleValue's class check and then copies, so the owner does not take over the
// script's object.
void RegisterDefaultStyles(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TDefaultStyles::staticMetaObject, kStyles);
    a.AddGet(kStyles, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 r = a.Adapter.WrapObject(NewWatchedFor<TDefaultStyles>(MemoArg(a, 0)), PascalObject::Owner::Script);
             },
             1, {T::Any}, T::Object);
    SM_ASSIGN(kStyles, TDefaultStyles);
    SM_GET(kStyles, TDefaultStyles, "SelectioMark", T::Object, ProgramValue(a, o.SelectioMark()));
    SM_SET(kStyles, TDefaultStyles, "SelectioMark", o.SetSelectioMark(StyleValue(v)));
    SM_GET(kStyles, TDefaultStyles, "SearchMark", T::Object, ProgramValue(a, o.SearchMark()));
    SM_SET(kStyles, TDefaultStyles, "SearchMark", o.SetSearchMark(StyleValue(v)));
    SM_GET(kStyles, TDefaultStyles, "CurrentLine", T::Object, ProgramValue(a, o.CurrentLine()));
    SM_SET(kStyles, TDefaultStyles, "CurrentLine", o.SetCurrentLine(StyleValue(v)));
    SM_GET(kStyles, TDefaultStyles, "CollapseMark", T::Object, ProgramValue(a, o.CollapseMark()));
    SM_SET(kStyles, TDefaultStyles, "CollapseMark", o.SetCollapseMark(StyleValue(v)));
}

// A sync range as scripts hold it: watched through its token, so one the sync edit dropped
// (an edit, Clear, Validate) raises instead of reaching freed memory.
PascalValue SyncRangeValue(TScriptArgs& a, TSyncRecord* record)
{
    // The aliasing constructor shares the life token's count but points at the record, so this
    // pointer does not delete the record itself. The record must not be null, since its token is
    // read at once.
    std::shared_ptr<TRange> alias(record->Life().Get(), static_cast<TRange*>(record));
    // Scripts see the record as its base class TRange: the pointer is cast to that type above so
    // that it matches the class name given here. Owner::Program leaves the record with the sync
    // edit.
    return a.Adapter.WrapPlain(std::move(alias), kRange, PascalObject::Owner::Program);
}

void RegisterSyncEdit(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TSyntSyncEdit::staticMetaObject, kSyncEdit);
    a.AddGet(kSyncEdit, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 // Nil is accepted and gives a sync edit without a core; otherwise it is handed
                 // the core and not the control.
                 TCustomSyntaxMemo* memo = MemoArg(a, 0);
                 r = a.Adapter.WrapObject(new TSyntSyncEdit(memo ? memo->Core() : nullptr), PascalObject::Owner::Script);
             },
             1, {T::Any}, T::Object);
    SM_ASSIGN(kSyncEdit, TSyntSyncEdit);
    a.AddGet(kSyncEdit, QStringLiteral("Clear"), [](PascalValue&, TScriptArgs& a) { SelfOf<TSyntSyncEdit>(a).Clear(); }, 0, {},
             T::Any);
    a.AddGet(kSyncEdit, QStringLiteral("AddRange"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(SelfOf<TSyntSyncEdit>(a).AddRange(Int(a, 0), Int(a, 1))); },
             2, {T::Integer, T::Integer}, T::Boolean);
    a.AddGet(kSyncEdit, QStringLiteral("AddCurSelection"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(SelfOf<TSyntSyncEdit>(a).AddCurSelection()); }, 0, {},
             T::Boolean);
    a.AddGet(kSyncEdit, QStringLiteral("Validate"), [](PascalValue&, TScriptArgs& a) { SelfOf<TSyntSyncEdit>(a).Validate(); }, 0,
             {}, T::Any);
    a.AddGet(kSyncEdit, QStringLiteral("RangeEndAtLine"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(SelfOf<TSyntSyncEdit>(a).RangeEndAtLine(Int(a, 0))); }, 1,
             {T::Integer}, T::Integer);
    a.AddGet(kSyncEdit, QStringLiteral("Delete"), [](PascalValue&, TScriptArgs& a) { SelfOf<TSyntSyncEdit>(a).Delete(Int(a, 0)); },
             1, {T::Integer}, T::Any);
    a.AddGet(kSyncEdit, QStringLiteral("SyncRangeAt"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(SelfOf<TSyntSyncEdit>(a).SyncRangeAt(Int(a, 0))); }, 1,
             {T::Integer}, T::Integer);
    // Every read calls SyncRangeValue again, so the token is taken from the record as it is now.
    // The same lambda serves SyncRanges[i] and the default index.
    const TScriptGetter get = [](PascalValue& r, TScriptArgs& a) {
        r = SyncRangeValue(a, SelfOf<TSyntSyncEdit>(a).SyncRanges(IntValue(a.Values[0])));
    };
    a.AddIGet(kSyncEdit, QStringLiteral("SyncRanges"), get, 1, {T::Any}, T::Object);
    a.AddIDGet(kSyncEdit, get, 1, {T::Any}, T::Object);
    SM_READ_INT(kSyncEdit, TSyntSyncEdit, Count, o.Count());
    SM_BOOL(kSyncEdit, TSyntSyncEdit, Enabled);
    SM_GET(kSyncEdit, TSyntSyncEdit, "SyncRangeStyle", T::Object, ProgramValue(a, o.SyncRangeStyle()));
    SM_SET(kSyncEdit, TSyntSyncEdit, "SyncRangeStyle", o.SetSyncRangeStyle(StyleValue(v)));
    SM_GET(kSyncEdit, TSyntSyncEdit, "ActiveWordsStyle", T::Object, ProgramValue(a, o.ActiveWordsStyle()));
    SM_SET(kSyncEdit, TSyntSyncEdit, "ActiveWordsStyle", o.SetActiveWordsStyle(StyleValue(v)));
    SM_GET(kSyncEdit, TSyntSyncEdit, "InactiveWordsStyle", T::Object, ProgramValue(a, o.InactiveWordsStyle()));
    SM_SET(kSyncEdit, TSyntSyncEdit, "InactiveWordsStyle", o.SetInactiveWordsStyle(StyleValue(v)));
}

// A charset is a byte: a number outside it names no charset.
int CharsetValue(const PascalValue& v)
{
    // Read as 64 bits so that the range test sees the whole number: 4294967296 would turn into 0,
    // a valid charset, if it were cut to int first. Past the test the value is 0 to 255 and the
    // cast to int loses nothing.
    const qint64 n = v.ToInt64();
    if (n < 0 || n > 255)
        throw EConvertError(QStringLiteral("%1 is no charset (0 to 255)").arg(n));
    return int(n);
}

void RegisterTextAttributes(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TecTextAttributes::staticMetaObject, kAttributes);
    // It reads and formats the editor's own text: it goes with the editor.
    a.AddGet(kAttributes, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 TSyntMemoCore* core = RequiredCore(a, 0);
                 auto* made = new TecTextAttributes(core);
                 // Takes the object out of any QObject parent, so that the script's reference and
                 // the core's destroyed signal are what decide its life.
                 made->setParent(nullptr);
                 r = a.Adapter.WrapObject(GoesWithEditor(made, core), PascalObject::Owner::Script);
             },
             1, {T::Any}, T::Object);
    a.AddGet(kAttributes, QStringLiteral("CanFormat"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(SelfOf<TecTextAttributes>(a).CanFormat()); }, 0, {},
             T::Boolean);
    a.AddGet(kAttributes, QStringLiteral("ClearSelFormat"),
             [](PascalValue&, TScriptArgs& a) { SelfOf<TecTextAttributes>(a).ClearSelFormat(); }, 0, {}, T::Any);
    a.AddGet(kAttributes, QStringLiteral("ClearFormat"), [](PascalValue&, TScriptArgs& a) { SelfOf<TecTextAttributes>(a).ClearFormat(); },
             0, {}, T::Any);
    // A new style the script owns: one it forgets goes with its last reference.
    a.AddGet(kAttributes, QStringLiteral("GetSelStyle"),
             [](PascalValue& r, TScriptArgs& a) {
                 // The unique_ptr holds the style until release() passes it to the wrapper, which
                 // takes it as the script's own. When there is no style the script gets nil and
                 // nothing is wrapped.
                 std::unique_ptr<TSyntaxFormat> style = SelfOf<TecTextAttributes>(a).GetSelStyle();
                 r = style ? a.Adapter.WrapObject(style.release(), PascalObject::Owner::Script) : PascalValue::Nil();
             },
             0, {}, T::Object);
    SM_BOOL(kAttributes, TecTextAttributes, Bold);
    SM_BOOL(kAttributes, TecTextAttributes, Italic);
    SM_BOOL(kAttributes, TecTextAttributes, Underline);
    SM_BOOL(kAttributes, TecTextAttributes, StrikeOut);
    SM_STR(kAttributes, TecTextAttributes, Name);
    SM_INT(kAttributes, TecTextAttributes, Size);
    // The mask keeps the number in the 0 to 255 that CharsetValue accepts, so a script can write
    // back what it read: a stored -1 reads as 255.
    SM_GET(kAttributes, TecTextAttributes, "Charset", T::Integer, PascalValue::Integer(o.Charset() & 0xFF));
    SM_SET(kAttributes, TecTextAttributes, "Charset", o.SetCharset(CharsetValue(v)));
    SM_COLOR(kAttributes, TecTextAttributes, Color);
    SM_COLOR(kAttributes, TecTextAttributes, BgColor);
    SM_BOOL(kAttributes, TecTextAttributes, ReadOnly);
    SM_BOOL(kAttributes, TecTextAttributes, Hidden);
    SM_BOOL(kAttributes, TecTextAttributes, Enabled);
}

}  // namespace

// The functions from here on are what the unit's registration calls; the ones above stay local to
// this file. They are kept apart, and not one single call, because that caller places other
// companions between them.
void RegisterTabsAndMarks(TScriptAdapter& a)
{
    RegisterTabList(a);
    RegisterNonPrinted(a);
}

// One call covers both hint classes, since RegisterHintProps also files TSyntHintWindow.
void RegisterHints(TScriptAdapter& a) { RegisterHintProps(a); }

void RegisterAnimationAndStyles(TScriptAdapter& a)
{
    RegisterAnimation(a);
    RegisterDefaultStyles(a);
}

void RegisterSyncEditing(TScriptAdapter& a) { RegisterSyncEdit(a); }

// A separate call, as the unit's order puts another companion between this one and the sync edit.
void RegisterSelAttributes(TScriptAdapter& a) { RegisterTextAttributes(a); }

}  // namespace SyntMemoScript
