// Unit ecSyntMemo: creating the control, its text and lines, the caret and positions, the
// selection, words and indentation. Each entry converts its arguments, calls the control
// and hands the answer back.

#include "editor/ecSyntMemo.h"
#include "editor/ecTextAttributes.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"
#include "engine/ecStringList.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/Component.h"
#include "scripting/ScriptObject.h"
#include "scripting/adapters/ecSyntMemo_support.h"
#include "scripting/pascal/PascalErrors.h"

#include <QPointer>
#include <algorithm>
#include <climits>

namespace SyntMemoScript {

namespace {

namespace T = ScriptType;

// Readable properties and methods are both registered this way. The types describe the arguments
// in order, with T::Var for those the entry writes back; a result of T::Any goes with entries that
// leave r untouched. An argument declared T::Any, such as a point record, is converted and checked
// by the entry itself.
void Get(TScriptAdapter& a, const char* name, TScriptGetter fn, int count, std::initializer_list<int> types, int result)
{
    a.AddGet(kMemo, QLatin1String(name), fn, count, types, result);
}

// Declares no index arguments and no value type, so each setter converts the value itself before
// the control sees it.
void Set(TScriptAdapter& a, const char* name, TScriptSetter fn)
{
    a.AddSet(kMemo, QLatin1String(name), fn, 0, {}, T::Any);
}

// Each test guards the next: the kind before nil, nil before the object is read. The class test
// takes the name in lower case and refuses wrapped QObjects. PlainPtr is asked for the very type
// its result is cast to, and the two must stay the same.
TSyntMemoStrings* LinesArg(const PascalValue& value)
{
    if (!value.IsObject())
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid typecast: Object expected, found %1").arg(value.KindName()));
    if (value.IsNil())
        NilArgument("TSyntMemoStrings");
    auto* o = dynamic_cast<TScriptObject*>(value.RawObject().get());
    if (!o || o->IsQObject() || !o->Class()->InheritsFrom(u"tsyntmemostrings"))
        PascalRaise(u"EInvalidCast",
                    QStringLiteral("Invalid class typecast: %1 where TSyntMemoStrings is needed").arg(value.RawObject()->ClassName()));
    return static_cast<TSyntMemoStrings*>(o->PlainPtr(typeid(TSyntMemoStrings)));
}

// Positions past what an int holds are past every text: the control keeps them inside it.
int Clamped(const PascalValue& v) { return int(std::clamp<qint64>(v.ToInt64(), INT_MIN, INT_MAX)); }

PascalValue Caret(TScriptArgs& a, TCaretPos p) { return MakePoint(a, p.X, p.Y); }

// 0-based index of the first character of S that is no white space; 0 when none is.
int FirstLetter(const QString& S)
{
    // In "  ab " this stops at index 2. A blank text gives 0 as well, so 0 alone does not tell
    // that a letter was found.
    for (int i = 0; i < S.size(); ++i)
        if (!IsSpaceChar(S[i]))
            return i;
    return 0;
}

// 1-based index of the last character of S that is no white space; 0 when none is.
int LastLetter(const QString& S)
{
    // In "  ab " the test passes at i = 4, where S[3] is b. Subtracting FirstLetter's 2 leaves 2,
    // the length of the trimmed text; for a blank text the difference is 0.
    for (int i = int(S.size()); i > 0; --i)
        if (!IsSpaceChar(S[i - 1]))
            return i;
    return 0;
}

}  // namespace

// Adds the entries for making the control, copying its settings and changing its text. Inside the
// lambdas a is the call's arguments and hides the adapter of the same name, which they reach as
// a.Adapter. Create has no control to work on yet; the other entries go through Memo or Core and
// so raise on a nil control.
void RegisterCreateAndText(TScriptAdapter& a)
{
    // The owner takes the control with it when it goes; the script may free it sooner, and
    // one it forgets goes with its last reference, so no window outlives the script unseen.
    Get(a, "Create",
        [](PascalValue& r, TScriptArgs& a) {
            // Converted before the control is built, so an argument of the wrong class raises
            // without leaving a control behind. Nil is allowed and ties the control to no owner.
            TComponent* owner = a.ObjectArg<TComponent>(0);
            auto* memo = new TCustomSyntaxMemo;
            // The link is a signal, not a Qt parent. With the control as context object, Qt drops
            // the connection if the script frees the control first, and the owner's end then
            // deletes nothing.
            if (owner)
                QObject::connect(owner, &QObject::destroyed, memo, [m = QPointer<TCustomSyntaxMemo>(memo)] { delete m.data(); });
            r = a.Adapter.WrapObject(memo, PascalObject::Owner::Script);
        },
        1, {T::Object}, T::Object);
    // Another control's settings; a persistent object of another kind is the control's
    // conversion error.
    Get(a, "Assign",
        [](PascalValue&, TScriptArgs& a) {
            TCustomSyntaxMemo& memo = Memo(a);
            QObject* source = a.QObjectArg(0);
            if (!source)
                NilArgument("TPersistent");
            // Either class goes on to the control's Assign. Any other goes through ObjectArg just
            // for its class check; the pointer it returns is not used.
            if (!qobject_cast<TPersistent*>(source) && !qobject_cast<TCustomSyntaxMemo*>(source))
                a.ObjectArg<TPersistent>(0);
            memo.Assign(source);
        },
        1, {T::Object}, T::Any);

    Get(a, "Text", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(Core(a).Text()); }, 0, {}, T::String);
    Set(a, "Text", [](const PascalValue& v, TScriptArgs& a) { Core(a).SetText(v.ToString()); });
    Get(a, "Lines",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            // The choice decides when the script's list goes dead: lines that come from a text
            // source are watched through that source, not through this control. The cast gives
            // both branches one type.
            QObject* owner = core.TextSource() ? static_cast<QObject*>(core.TextSource()) : &Memo(a);
            r = WrapLines(a, core.Lines(), owner);
        },
        0, {}, T::Object);
    Set(a, "Lines", [](const PascalValue& v, TScriptArgs& a) {
        TSyntMemoStrings* source = LinesArg(v);
        TSyntMemoStrings* own = Core(a).Lines();
        // Memo.Lines := Memo.Lines hands in the control's own list, and assigning it to itself is
        // skipped. In other cases the existing list is filled rather than replaced, so list values
        // a script already holds still point at the right object.
        if (source != own)
            own->Assign(*source);
    });
    Get(a, "TextLength", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).TextLength()); }, 0, {},
        T::Integer);
    Get(a, "Modified", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).Modified()); }, 0, {},
        T::Boolean);
    Set(a, "Modified", [](const PascalValue& v, TScriptArgs& a) { Core(a).SetModified(v.ToBool()); });
    Get(a, "Clear", [](PascalValue&, TScriptArgs& a) { Core(a).Clear(); }, 0, {}, T::Any);
    Get(a, "InsertText", [](PascalValue&, TScriptArgs& a) { Core(a).InsertText(a.Str(0)); }, 1, {T::Any}, T::Any);
    Get(a, "DeleteText", [](PascalValue&, TScriptArgs& a) { Core(a).DeleteText(Int(a, 0)); }, 1, {T::Integer}, T::Any);
    Get(a, "ReplaceText",
        [](PascalValue& r, TScriptArgs& a) {
            r = PascalValue::Boolean(Core(a).ReplaceText(Int(a, 0), Int(a, 1), a.Str(2)));
        },
        3, {T::Integer, T::Integer, T::Any}, T::Boolean);
    Get(a, "MoveText", [](PascalValue&, TScriptArgs& a) { Core(a).MoveText(PointArg(a, 0), a.Bool(1)); }, 2,
        {T::Any, T::Boolean}, T::Any);
    Get(a, "InsertTextBlock",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            auto* block = a.ObjectArg<TStringList>(0);
            // Nil gets past ObjectArg, so it is refused here, before Strings() is read from it.
            if (!block)
                NilArgument("TStrings");
            r = PascalValue::Integer(core.InsertTextBlock(block->Strings(), PointArg(a, 1)));
        },
        2, {T::Any, T::Any}, T::Integer);
    Get(a, "InsertNewLine", [](PascalValue&, TScriptArgs& a) { Core(a).InsertNewLine(Int(a, 0), a.Bool(1), a.Bool(2)); },
        3, {T::Integer, T::Boolean, T::Boolean}, T::Any);
    Get(a, "BeginUpdate", [](PascalValue&, TScriptArgs& a) { Core(a).BeginUpdate(); }, 0, {}, T::Any);
    // An end without a begin would leave the update count below zero for good.
    Get(a, "EndUpdate",
        [](PascalValue&, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            // With the count at 0 the call does nothing, raises nothing and leaves its Boolean
            // unread.
            if (core.UpdateCount() > 0)
                core.EndUpdate(a.Bool(0));
        },
        1, {T::Boolean}, T::Any);
    Get(a, "UpdateEditor", [](PascalValue&, TScriptArgs& a) { Core(a).UpdateEditor(); }, 0, {}, T::Any);
}

// Adds the entries for the caret and for converting between kinds of position. Setters convert the
// value before they look up the control, so a bad value raises with the caret unmoved, and is the
// error reported even when the control is nil. Methods that take a point record look up the
// control first.
void RegisterCaret(TScriptAdapter& a)
{
    Get(a, "CaretPos", [](PascalValue& r, TScriptArgs& a) { r = Caret(a, Core(a).CaretPos()); }, 0, {}, T::Record);
    Set(a, "CaretPos", [](const PascalValue& v, TScriptArgs& a) {
        const TCaretPos p = PointValue(v);
        Core(a).SetCaretPos(p);
    });
    Get(a, "CaretStrPos", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).CaretStrPos()); }, 0, {},
        T::Integer);
    Set(a, "CaretStrPos", [](const PascalValue& v, TScriptArgs& a) {
        // Cuts to the nearest end instead of raising: 5000000000 becomes 2147483647. A plain cast
        // could wrap a far position into the text, as 4294967301 would turn into 5.
        const int pos = Clamped(v);
        Core(a).SetCaretStrPos(pos);
    });
    Get(a, "CurrentLine", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).CurrentLine()); }, 0, {},
        T::Integer);
    Set(a, "CurrentLine", [](const PascalValue& v, TScriptArgs& a) {
        const int line = Clamped(v);
        Core(a).SetCurrentLine(line);
    });
    Get(a, "CaretPosToStrPos",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            r = PascalValue::Integer(core.CaretPosToStrPos(PointArg(a, 0)).Value());
        },
        1, {T::Any}, T::Integer);
    Get(a, "StrPosToCaretPos",
        [](PascalValue& r, TScriptArgs& a) { r = Caret(a, Core(a).StrPosToCaretPos(TextPos(Int(a, 0)))); }, 1,
        {T::Integer}, T::Record);
    Get(a, "LinesPosToLog",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            r = Caret(a, core.LinesPosToLog(PointArg(a, 0)));
        },
        1, {T::Any}, T::Record);
    Get(a, "LinesPosToLogX",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).LinesPosToLogX(a.Str(0), Int(a, 1))); }, 2,
        {T::Any, T::Integer}, T::Integer);
    Get(a, "LogToLinesPos",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            r = Caret(a, core.LogToLinesPos(PointArg(a, 0)));
        },
        1, {T::Any}, T::Record);
    Get(a, "LineToLog", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).LineToLog(Int(a, 0), Int(a, 1))); },
        2, {T::Integer, T::Integer}, T::Integer);
    Get(a, "LogToLine",
        [](PascalValue&, TScriptArgs& a) {
            // A var argument is returned by writing a.Values at its own index, here 1 and 2, which
            // must match the places marked T::Var in the type list. The locals start at 0, so the
            // script gets defined numbers even if the core sets neither.
            int line = 0;
            int subLine = 0;
            Core(a).LogToLine(Int(a, 0), line, subLine);
            a.Values[1] = PascalValue::Integer(line);
            a.Values[2] = PascalValue::Integer(subLine);
        },
        3, {T::Integer, T::Var(T::Integer), T::Var(T::Integer)}, T::Any);
    Get(a, "CalcLineCount", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).CalcLineCount(a.Bool(0))); },
        1, {T::Boolean}, T::Integer);
    Get(a, "CaretInText",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            r = PascalValue::Boolean(core.CaretInText(PointArg(a, 0)));
        },
        1, {T::Any}, T::Boolean);
    Get(a, "SkipHidden",
        [](PascalValue& r, TScriptArgs& a) { r = Caret(a, Core(a).SkipHidden(Int(a, 0), Int(a, 1), a.Bool(2))); }, 3,
        {T::Integer, T::Integer, T::Boolean}, T::Record);
    Get(a, "SkipInvisible",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).SkipInvisible(Int(a, 0), a.Bool(1))); }, 2,
        {T::Integer, T::Boolean}, T::Integer);
    Get(a, "MouseToCaret", [](PascalValue& r, TScriptArgs& a) { r = Caret(a, Core(a).MouseToCaret(Int(a, 0), Int(a, 1))); },
        2, {T::Integer, T::Integer}, T::Record);
    Get(a, "CaretToMouse",
        [](PascalValue& r, TScriptArgs& a) {
            const QPoint p = Core(a).CaretToMouse(Int(a, 0), Int(a, 1));
            r = MakePoint(a, p.x(), p.y());
        },
        2, {T::Integer, T::Integer}, T::Record);
    Get(a, "LineAtPos",
        [](PascalValue& r, TScriptArgs& a) {
            // The argument works both ways: the script's number goes in, LineAtPos may change it,
            // and what y holds afterwards is written back to slot 0. The call needs a local int it
            // can write to.
            int y = Int(a, 0);
            r = PascalValue::Integer(Core(a).LineAtPos(y));
            a.Values[0] = PascalValue::Integer(y);
        },
        1, {T::Var(T::Integer)}, T::Integer);
    Get(a, "SupressCaretChange", [](PascalValue&, TScriptArgs& a) { Core(a).SupressCaretChange(); }, 0, {}, T::Any);
}

// Adds the selection as properties and as methods. The start and length properties are cut to the
// int range, the rectangle is checked as a record and the mode as an ordinal, each before the
// control is looked up. Method arguments go through Int, a plain cast without that cut.
void RegisterSelection(TScriptAdapter& a)
{
    Get(a, "SelStart", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).SelStart()); }, 0, {},
        T::Integer);
    Set(a, "SelStart", [](const PascalValue& v, TScriptArgs& a) {
        const int start = Clamped(v);
        Core(a).SetSelStart(start);
    });
    Get(a, "SelLength", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).SelLength()); }, 0, {},
        T::Integer);
    Set(a, "SelLength", [](const PascalValue& v, TScriptArgs& a) {
        // Only what lies outside int is cut; a negative length goes on to the core as it is.
        const int length = Clamped(v);
        Core(a).SetSelLength(length);
    });
    Get(a, "SelText", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(Core(a).SelText()); }, 0, {}, T::String);
    Set(a, "SelText", [](const PascalValue& v, TScriptArgs& a) {
        const QString text = v.ToString();
        Core(a).SetSelText(text);
    });
    Get(a, "SelRect", [](PascalValue& r, TScriptArgs& a) { r = MakeRect(a, Core(a).SelRect()); }, 0, {}, T::Record);
    Set(a, "SelRect", [](const PascalValue& v, TScriptArgs& a) {
        const QRect rect = RectValue(v);
        Core(a).SetSelRect(rect);
    });
    Get(a, "SelectMode", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(int(Core(a).SelectMode())); }, 0,
        {}, T::Integer);
    Set(a, "SelectMode", [](const PascalValue& v, TScriptArgs& a) {
        // The limit is msLine, so a mode added after it would be refused until the limit moves.
        // The ordinal is cut to 8 bits first, so 256 passes as mode 0.
        const int mode = Ordinal(v.ToInt64(), msLine, "TSyntSelectionMode");
        Core(a).SetSelectMode(TSyntSelectionMode(mode));
    });
    Get(a, "SetSelection", [](PascalValue&, TScriptArgs& a) { Core(a).SetSelection(Int(a, 0), Int(a, 1), a.Bool(2)); }, 3,
        {T::Integer, T::Integer, T::Boolean}, T::Any);
    Get(a, "SelectLine", [](PascalValue&, TScriptArgs& a) { Core(a).SelectLine(Int(a, 0)); }, 1, {T::Integer}, T::Any);
    Get(a, "SelectLines", [](PascalValue&, TScriptArgs& a) { Core(a).SelectLines(Int(a, 0), Int(a, 1)); }, 2,
        {T::Integer, T::Integer}, T::Any);
    Get(a, "SelectAll", [](PascalValue&, TScriptArgs& a) { Core(a).SelectAll(); }, 0, {}, T::Any);
    Get(a, "SelectWord", [](PascalValue&, TScriptArgs& a) { Core(a).SelectWord(); }, 0, {}, T::Any);
    Get(a, "HaveSelection", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).HaveSelection()); }, 0,
        {}, T::Boolean);
    Get(a, "ClearSelection", [](PascalValue&, TScriptArgs& a) { Core(a).ClearSelection(); }, 0, {}, T::Any);
    Get(a, "ResetSelection", [](PascalValue&, TScriptArgs& a) { Core(a).ResetSelection(); }, 0, {}, T::Any);
    Get(a, "CanClearSelection",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).CanClearSelection()); }, 0, {}, T::Boolean);
    Get(a, "PosInSelection",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).PosInSelection(Int(a, 0))); }, 1,
        {T::Integer}, T::Boolean);
    Get(a, "GetSelectedLines",
        [](PascalValue& r, TScriptArgs& a) {
            // The slots are written after the call, as first and last get their numbers from it;
            // if the core leaves them alone the script receives 0 and 0.
            int first = 0;
            int last = 0;
            r = PascalValue::Integer(Core(a).GetSelectedLines(first, last));
            a.Values[0] = PascalValue::Integer(first);
            a.Values[1] = PascalValue::Integer(last);
        },
        2, {T::Var(T::Integer), T::Var(T::Integer)}, T::Integer);
    Get(a, "SelAttributes",
        [](PascalValue& r, TScriptArgs& a) {
            // Marked as the program's, since the control keeps this object and it must not go with
            // the script's last reference.
            r = a.Adapter.WrapObject(Core(a).SelAttributes(), PascalObject::Owner::Program);
        },
        0, {}, T::Object);
    // The control keeps its own attributes object: a write is checked and changes nothing.
    Set(a, "SelAttributes", [](const PascalValue& v, TScriptArgs& a) {
        // Called for its check alone: nothing later in this setter would raise on a nil control.
        Memo(a);
        std::vector<PascalValue> one{v};
        // ObjectArg reads from an argument list, so the lone value is put into a list of one and
        // read at index 0. The setter thus gets the same class check as a method argument.
        TScriptArgs value(one, a.Adapter);
        if (!value.ObjectArg<TecTextAttributes>(0))
            NilArgument("TecTextAttributes");
    });
}

// Adds the lookups for words, tokens, styles and indentation. Positions come in three forms: the
// word entries take a caret record, TokenAtPos a record of pixels, and FormatAtPos a single
// integer. FirstLetter and LastLetter work only on the string they are given.
void RegisterWords(TScriptAdapter& a)
{
    Get(a, "WordAtPos",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            r = PascalValue::String(core.WordAtPos(PointArg(a, 0)));
        },
        1, {T::Any}, T::String);
    Get(a, "WordRangeAtPos",
        [](PascalValue&, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            // The point is read from slot 0 and the two ends go back in slots 1 and 2; the entry
            // has no result of its own.
            int start = 0;
            int end = 0;
            core.WordRangeAtPos(PointArg(a, 0), start, end);
            a.Values[1] = PascalValue::Integer(start);
            a.Values[2] = PascalValue::Integer(end);
        },
        3, {T::Any, T::Var(T::Integer), T::Var(T::Integer)}, T::Any);
    Get(a, "NextWord",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            r = Caret(a, core.NextWord(PointArg(a, 0)));
        },
        1, {T::Any}, T::Record);
    Get(a, "PrevWord",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            r = Caret(a, core.PrevWord(PointArg(a, 0)));
        },
        1, {T::Any}, T::Record);
    Get(a, "TokenAtPos",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            // Takes the same TPoint record as a caret position, but as a QPoint, since its numbers
            // are pixels here and not column and line.
            r = PascalValue::Integer(core.TokenAtPos(PixelPointValue(a.Values[0])));
        },
        1, {T::Any}, T::Integer);
    // The lexer's style object, which lives as long as the lexer does.
    Get(a, "FormatAtPos",
        [](PascalValue& r, TScriptArgs& a) {
            r = a.Adapter.WrapObject(Core(a).FormatAtPos(Int(a, 0)), PascalObject::Owner::Program);
        },
        1, {T::Integer}, T::Object);
    Get(a, "GetIndentString",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(Core(a).GetIndentString(Int(a, 0), a.Bool(1))); }, 2,
        {T::Integer, T::Boolean}, T::String);
    Get(a, "StringIndent", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).StringIndent(a.Str(0))); },
        1, {T::Any}, T::Integer);
    Get(a, "FirstLetter",
        [](PascalValue& r, TScriptArgs& a) {
            // The search itself needs no control; Memo is called so that a nil or closed control
            // raises as it does for the other entries.
            Memo(a);
            // The answer is 0-based, so in a 1-based Pascal string the letter sits one further on:
            // "  ab " gives 2, and the a is character 3.
            r = PascalValue::Integer(FirstLetter(a.Str(0)));
        },
        1, {T::Any}, T::Integer);
    Get(a, "LastLetter",
        [](PascalValue& r, TScriptArgs& a) {
            Memo(a);
            // This answer is 1-based and can index a Pascal string directly: "  ab " gives 4, the
            // place of b. Here 0 does mean that no letter was found.
            r = PascalValue::Integer(LastLetter(a.Str(0)));
        },
        1, {T::Any}, T::Integer);
}

}  // namespace SyntMemoScript
