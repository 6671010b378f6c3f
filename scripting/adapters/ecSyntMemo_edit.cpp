// Unit ecSyntMemo: the editing operations — numbered commands and actions, undo and the
// clipboard, line and block tools, files, bookmarks and markers, search marks, incremental
// search and dragging.

#include "editor/ecBookmarks.h"
#include "editor/ecMarker.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecLists.h"
#include "engine/ecStringList.h"
#include "platform/Action.h"
#include "platform/Exception.h"
#include "scripting/ScriptObject.h"
#include "scripting/adapters/ecSyntMemo_support.h"
#include "scripting/units/ClassesList.h"
#include "scripting/pascal/PascalErrors.h"

#include <QMimeData>
#include <climits>
#include <string>

namespace SyntMemoScript {

namespace {

namespace T = ScriptType;

// Files one readable member or method of the editor control under kMemo. The name is taken as
// Latin-1, and count has to agree with the length of types.
void Get(TScriptAdapter& a, const char* name, TScriptGetter fn, int count, std::initializer_list<int> types, int result)
{
    a.AddGet(kMemo, QLatin1String(name), fn, count, types, result);
}

// Files a plain property write with no index. Unlike the parameters filed through Get, the
// assigned value has no declared type, so each setter converts v itself.
void Set(TScriptAdapter& a, const char* name, TScriptSetter fn)
{
    a.AddSet(kMemo, QLatin1String(name), fn, 0, {}, T::Any);
}

// Names the command and the kind of value it got. As it never returns, From needs no return after
// calling it, and a value of the wrong kind does not reach the lines below the check.
[[noreturn]] void WrongData(int command, const PascalValue& v)
{
    PascalRaise(u"EInvalidCast",
                QStringLiteral("Invalid typecast: command %1 takes no %2 as its data").arg(command).arg(v.KindName()));
}

// What a command's data points to while the call runs: a caret point for the commands that
// move to or mark a point, one character for typing, a text for inserting. The script's
// value is checked against the command, so a number never becomes an address.
struct TCommandData {
    // One command fills at most one of these fields, and the pointer From returns leads into this
    // object. The object therefore has to stay in place until the command has returned.
    TCaretPos Point;
    QChar Char;
    std::u16string Text;

    void* From(int command, const PascalValue& v)
    {
        // Empty, nil and the number 0 mean no data for every command, even the ones that take
        // some. So command 341 with the number 0 gets null and not a zero character.
        if (v.IsEmpty() || v.IsNil() || (v.IsInteger() && v.RawInt() == 0))
            return nullptr;
        switch (command) {
        case 17:
        case 117:
        case 217:
        case 430:
            // The kind is tested before PointValue converts, so the error names the command. The
            // four numbers share this one rule.
            if (v.Kind() != PascalKind::Record)
                WrongData(command, v);
            Point = PointValue(v);
            return &Point;
        case 341:
            // A text of exactly one UTF-16 unit or its number will do: "A" and 65 both give the
            // same character, "AB" raises, and so does 65536, which does not fit in a char16_t.
            if (v.IsString() && v.RawString().size() == 1)
                Char = v.RawString()[0];
            else if (v.IsInteger() && v.RawInt() > 0 && v.RawInt() <= 0xFFFF)
                Char = QChar(char16_t(v.RawInt()));
            else
                WrongData(command, v);
            return &Char;
        case 342:
            if (!v.IsString())
                WrongData(command, v);
            // The text is copied, so the pointer does not depend on the script's value, and
            // u16string keeps a zero unit after the last character.
            Text = v.RawString().toStdU16String();
            return Text.data();
        // A command not listed takes no data, so a value given with it raises and is not silently
        // dropped.
        default: WrongData(command, v);
        }
    }
};

TAction& ActionArg(TScriptArgs& a)
{
    // Both action members call this for its check alone: the argument has to be an action object,
    // and nil raises. The returned reference goes unused there.
    auto* action = a.ObjectArg<TAction>(0);
    if (!action)
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: nil where TBasicAction is needed"));
    return *action;
}

// Reads argument i as a case operation. Ordinal is given ccTitle as the limit, and its check comes
// before the cast because the cast itself would take a number that names no operation.
TChangeCase CaseArg(TScriptArgs& a, int i) { return TChangeCase(Ordinal(a.Values[size_t(i)].ToInt64(), ccTitle, "TChangeCase")); }

}  // namespace

// Registers numbered commands, actions, undo and the clipboard. The members are thin: a lambda
// resolves the editor from the call, converts the arguments and forwards to the core.
void RegisterCommands(TScriptAdapter& a)
{
    Get(a, "ExecCommand",
        [](PascalValue&, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            // Declared in the lambda, so it outlives the call below that follows p into it. The
            // same argument 0 picks the data's form and the command, so the two cannot disagree.
            TCommandData data;
            void* p = data.From(Int(a, 0), a.Values[1]);
            core.ExecCommand(Int(a, 0), p);
        },
        2, {T::Integer, T::Any}, T::Any);
    Get(a, "IsCommandEnabled",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            // Takes the same data check as ExecCommand, so asking about a command with the wrong
            // kind of value raises and does not answer False.
            TCommandData data;
            void* p = data.From(Int(a, 0), a.Values[1]);
            r = PascalValue::Boolean(core.IsCommandEnabled(Int(a, 0), p));
        },
        2, {T::Integer, T::Any}, T::Boolean);
    // No action class here stands for one of the control's own edit actions, so the control
    // takes none of them over.
    Get(a, "UpdateAction",
        [](PascalValue& r, TScriptArgs& a) {
            // The control is fetched, and not just the core, because hasFocus() belongs to the
            // widget.
            TCustomSyntaxMemo& memo = Memo(a);
            ActionArg(a);
            bool enabled = false;
            r = PascalValue::Boolean(memo.Core()->UpdateAction(TStandardEditAction::Other, memo.hasFocus(), enabled));
        },
        1, {T::Any}, T::Boolean);
    Get(a, "ExecuteAction",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            ActionArg(a);
            r = PascalValue::Boolean(core.ExecuteAction(TStandardEditAction::Other));
        },
        1, {T::Any}, T::Boolean);

    // Procedures leave r as it is, functions and property reads fill it; the last argument states
    // the result type, T::Any where there is no result.
    Get(a, "Undo", [](PascalValue&, TScriptArgs& a) { Core(a).Undo(); }, 0, {}, T::Any);
    Get(a, "Redo", [](PascalValue&, TScriptArgs& a) { Core(a).Redo(); }, 0, {}, T::Any);
    Get(a, "ClearUndo", [](PascalValue&, TScriptArgs& a) { Core(a).ClearUndo(); }, 0, {}, T::Any);
    Get(a, "ClearRedo", [](PascalValue&, TScriptArgs& a) { Core(a).ClearRedo(); }, 0, {}, T::Any);
    Get(a, "CanUndo", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).CanUndo()); }, 0, {},
        T::Boolean);
    Get(a, "CanRedo", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).CanRedo()); }, 0, {},
        T::Boolean);
    Get(a, "UndoLimit", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).UndoLimit()); }, 0, {},
        T::Integer);
    Set(a, "UndoLimit", [](const PascalValue& v, TScriptArgs& a) {
        const int limit = IntValue(v);
        Core(a).SetUndoLimit(limit);
    });
    Get(a, "CopyToClipboard", [](PascalValue&, TScriptArgs& a) { Core(a).CopyToClipboard(); }, 0, {}, T::Any);
    Get(a, "CutToClipboard", [](PascalValue&, TScriptArgs& a) { Core(a).CutToClipboard(); }, 0, {}, T::Any);
    Get(a, "PasteFromClipboard", [](PascalValue&, TScriptArgs& a) { Core(a).PasteFromClipboard(); }, 0, {}, T::Any);
    Get(a, "CanPaste", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).CanPaste()); }, 0, {},
        T::Boolean);
    Get(a, "CanInsertText",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).CanInsertText(Int(a, 0))); }, 1,
        {T::Integer}, T::Boolean);
    Get(a, "CanDeleteText",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).CanDeleteText(Int(a, 0), Int(a, 1))); }, 2,
        {T::Integer, T::Integer}, T::Boolean);
}

// Registers the line and block tools. Parameters are forwarded by position, and many are integers
// side by side, so a swapped pair would compile unnoticed: keep the order and the type list in
// step with the core's method.
void RegisterLineTools(TScriptAdapter& a)
{
    Get(a, "ConvertTabs", [](PascalValue&, TScriptArgs& a) { Core(a).ConvertTabs(Int(a, 0), Int(a, 1)); }, 2,
        {T::Integer, T::Integer}, T::Any);
    Get(a, "UnTabText", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).UnTabText(Int(a, 0), Int(a, 1))); },
        2, {T::Integer, T::Integer}, T::Integer);
    Get(a, "IndentLines",
        [](PascalValue&, TScriptArgs& a) { Core(a).IndentLines(Int(a, 0), Int(a, 1), Int(a, 2), Int(a, 3), a.Bool(4)); }, 5,
        {T::Integer, T::Integer, T::Integer, T::Integer, T::Boolean}, T::Any);
    Get(a, "ShiftSelection", [](PascalValue&, TScriptArgs& a) { Core(a).ShiftSelection(Int(a, 0), a.Bool(1)); }, 2,
        {T::Integer, T::Boolean}, T::Any);
    Get(a, "RemoveTrailingBlanks", [](PascalValue&, TScriptArgs& a) { Core(a).RemoveTrailingBlanks(a.Bool(0)); }, 1,
        {T::Boolean}, T::Any);
    Get(a, "SortLines",
        [](PascalValue&, TScriptArgs& a) { Core(a).SortLines(a.Bool(0), a.Bool(1), Int(a, 2), Int(a, 3), Int(a, 4)); }, 5,
        {T::Boolean, T::Boolean, T::Integer, T::Integer, T::Integer}, T::Any);
    Get(a, "SortSelection", [](PascalValue&, TScriptArgs& a) { Core(a).SortSelection(a.Bool(0), a.Bool(1)); }, 2,
        {T::Boolean, T::Boolean}, T::Any);
    Get(a, "CanSortSelection", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).CanSortSelection()); },
        0, {}, T::Boolean);
    Get(a, "MoveSelLines", [](PascalValue&, TScriptArgs& a) { Core(a).MoveSelLines(a.Bool(0)); }, 1, {T::Boolean}, T::Any);
    Get(a, "CanMoveSelLines",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).CanMoveSelLines(a.Bool(0))); }, 1,
        {T::Boolean}, T::Boolean);
    Get(a, "DuplicateLine", [](PascalValue&, TScriptArgs& a) { Core(a).DuplicateLine(Int(a, 0)); }, 1, {T::Integer},
        T::Any);
    Get(a, "LineComments", [](PascalValue&, TScriptArgs& a) { Core(a).LineComments(a.Bool(0), Int(a, 1), Int(a, 2)); }, 3,
        {T::Boolean, T::Integer, T::Integer}, T::Any);
    Get(a, "ChangeCase",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            // The operation is checked on its own line, so a number outside TChangeCase raises
            // before the two positions are converted.
            const TChangeCase oper = CaseArg(a, 2);
            r = PascalValue::Boolean(core.ChangeCase(Int(a, 0), Int(a, 1), oper));
        },
        3, {T::Integer, T::Integer, T::Any}, T::Boolean);
    Get(a, "SelChangeCase",
        [](PascalValue&, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            core.SelChangeCase(CaseArg(a, 0));
        },
        1, {T::Any}, T::Any);
    Get(a, "AlignTokens", [](PascalValue&, TScriptArgs& a) { Core(a).AlignTokens(Int(a, 0), Int(a, 1)); }, 2,
        {T::Integer, T::Integer}, T::Any);
    Get(a, "AlignTokensSel", [](PascalValue&, TScriptArgs& a) { Core(a).AlignTokensSel(); }, 0, {}, T::Any);
    Get(a, "AlignLines",
        [](PascalValue&, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            auto* tokens = a.ObjectArg<TStringList>(0);
            // Nil has to be refused here, since the next step reads the list's strings through the
            // pointer.
            if (!tokens)
                PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: nil where TStringList is needed"));
            core.AlignLines(tokens->Strings(), a.Bool(1), Int(a, 2), Int(a, 3));
        },
        4, {T::Object, T::Boolean, T::Integer, T::Integer}, T::Any);
    Get(a, "AlignSelectedLines", [](PascalValue&, TScriptArgs& a) { Core(a).AlignSelectedLines(a.Str(0), a.Bool(1)); }, 2,
        {T::String, T::Boolean}, T::Any);
    Get(a, "JumpToMatchDelim", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).JumpToMatchDelim()); },
        0, {}, T::Boolean);
}

// Registers files, bookmarks, markers, search marks, incremental search and dragging. What the
// control keeps goes out as a value of Owner::Program or wrapped together with the control; the
// Markers list itself is the script's own.
void RegisterFilesAndMarks(TScriptAdapter& a)
{
    Get(a, "LoadFromFile", [](PascalValue&, TScriptArgs& a) { Core(a).LoadFromFile(a.Str(0)); }, 1, {T::String}, T::Any);
    Get(a, "SaveToFile", [](PascalValue&, TScriptArgs& a) { Core(a).SaveToFile(a.Str(0)); }, 1, {T::String}, T::Any);
    Get(a, "LoadStateFromFile", [](PascalValue&, TScriptArgs& a) { Core(a).LoadStateFromFile(a.Str(0)); }, 1, {T::String},
        T::Any);
    Get(a, "SaveStateToFile", [](PascalValue&, TScriptArgs& a) { Core(a).SaveStateToFile(a.Str(0)); }, 1, {T::String},
        T::Any);
    Get(a, "ExportToRtf", [](PascalValue&, TScriptArgs& a) { Core(a).ExportToRtf(a.Str(0)); }, 1, {T::String}, T::Any);
    Get(a, "ExportToHTML", [](PascalValue&, TScriptArgs& a) { Core(a).ExportToHTML(a.Str(0)); }, 1, {T::String}, T::Any);

    Get(a, "ClearBookmarks", [](PascalValue&, TScriptArgs& a) { Core(a).ClearBookmarks(); }, 0, {}, T::Any);
    Get(a, "ToggleBookmark", [](PascalValue&, TScriptArgs& a) { Core(a).ToggleBookmark(Int(a, 0)); }, 1, {T::Integer},
        T::Any);
    Get(a, "GotoBookmark", [](PascalValue&, TScriptArgs& a) { Core(a).GotoBookmark(Int(a, 0)); }, 1, {T::Integer}, T::Any);
    Get(a, "BookmarkForLine",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).BookmarkForLine(Int(a, 0))); }, 1,
        {T::Integer}, T::Integer);
    a.AddIGet(kMemo, QStringLiteral("Bookmarks"),
              [](PascalValue& r, TScriptArgs& a) {
                  TSyntMemoCore& core = Core(a);
                  r = PascalValue::Integer(core.GetBookmark(IntValue(a.Values[0])));
              },
              1, {T::Any}, T::Integer);
    a.AddISet(kMemo, QStringLiteral("Bookmarks"),
              [](const PascalValue& v, TScriptArgs& a) {
                  TSyntMemoCore& core = Core(a);
                  // The index comes in the arguments and the new value separately: Bookmarks[3] :=
                  // 120 becomes SetBookmark(3, 120). Taking the index into a local makes sure it
                  // is converted before the value, since C++ leaves the order of call arguments
                  // open.
                  const int index = IntValue(a.Values[0]);
                  core.SetBookmark(index, IntValue(v));
              },
              1, {T::Any}, T::Any);
    Get(a, "BookmarkObj",
        [](PascalValue& r, TScriptArgs& a) { r = a.Adapter.WrapObject(Core(a).BookmarkObj(), PascalObject::Owner::Program); },
        0, {}, T::Object);
    // Markers are plain objects the control keeps; the script's value watches the control.
    Get(a, "CreateMarker",
        [](PascalValue& r, TScriptArgs& a) {
            TCustomSyntaxMemo& memo = Memo(a);
            // The point is converted before CreateMarker runs, so a bad argument leaves no marker
            // behind.
            const TCaretPos at = PointArg(a, 0);
            TMarker* marker = memo.Core()->CreateMarker(at);
            r = WrapMarker(a, marker, &memo);
        },
        1, {T::Any}, T::Object);
    Get(a, "DropMarker",
        [](PascalValue&, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            core.DropMarker(PointArg(a, 0));
        },
        1, {T::Any}, T::Any);
    Get(a, "CollectMarker", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).CollectMarker()); }, 0, {},
        T::Boolean);
    Get(a, "SwapMarker", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).SwapMarker()); }, 0, {},
        T::Boolean);
    // A list of the markers as they are now: the control keeps its own in a form a script
    // cannot hold, so each read gives a fresh list the script owns.
    Get(a, "Markers",
        [](PascalValue& r, TScriptArgs& a) {
            TCustomSyntaxMemo& memo = Memo(a);
            // The list is held by a shared_ptr, and the move below hands that one reference to the
            // wrapper. Markers made later do not show up in a list read earlier.
            auto list = std::make_shared<TScriptList>();
            // marker.get() gives the wrapper a bare pointer: the marker stays with the control,
            // and each entry is wrapped with the control just as the one from CreateMarker is.
            for (const auto& marker : memo.Core()->Markers())
                list->Items.push_back(WrapMarker(a, marker.get(), &memo));
            r = a.Adapter.WrapPlain(std::move(list), QStringLiteral("TList"), PascalObject::Owner::Script);
        },
        0, {}, T::Object);

    Get(a, "SetSearchMark", [](PascalValue&, TScriptArgs& a) { Core(a).SetSearchMark(Int(a, 0), Int(a, 1), a.Bool(2)); }, 3,
        {T::Integer, T::Integer, T::Boolean}, T::Any);
    Get(a, "ResetSearchMarks", [](PascalValue&, TScriptArgs& a) { Core(a).ResetSearchMarks(); }, 0, {}, T::Any);
    Get(a, "SearchMarks",
        [](PascalValue& r, TScriptArgs& a) {
            TCustomSyntaxMemo& memo = Memo(a);
            r = WrapRangeList(a, memo.Core()->SearchMarks(), &memo);
        },
        0, {}, T::Object);
    Get(a, "IncSearchStart", [](PascalValue&, TScriptArgs& a) { Core(a).IncSearchStart(Int(a, 0)); }, 1, {T::Integer},
        T::Any);
    Get(a, "IncSearchStop", [](PascalValue&, TScriptArgs& a) { Core(a).IncSearchStop(); }, 0, {}, T::Any);
    Get(a, "IncSearchStr", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(Core(a).IncSearchStr()); }, 0, {},
        T::String);
    Set(a, "IncSearchStr", [](const PascalValue& v, TScriptArgs& a) {
        const QString text = v.ToString();
        Core(a).SetIncSearchStr(text);
    });
    Get(a, "IncSearchBack", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).IncSearchBack()); }, 0,
        {}, T::Boolean);
    Set(a, "IncSearchBack", [](const PascalValue& v, TScriptArgs& a) { Core(a).SetIncSearchBack(v.ToBool()); });
    Get(a, "IncSearchIgnoreCase",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).IncSearchIgnoreCase()); }, 0, {}, T::Boolean);
    Set(a, "IncSearchIgnoreCase", [](const PascalValue& v, TScriptArgs& a) { Core(a).SetIncSearchIgnoreCase(v.ToBool()); });

    // Only another editor control's selection can be dropped here; any other object is no
    // drag source this control knows.
    Get(a, "DragDrop",
        [](PascalValue&, TScriptArgs& a) {
            // The order of tests decides the outcome: no source or nothing selected ends quietly,
            // the same control moves its text, another control's text is dropped in as a copy.
            TCustomSyntaxMemo& memo = Memo(a);
            auto* source = a.ObjectArg<TCustomSyntaxMemo>(0);
            if (!source || !source->Core()->HaveSelection())
                return;
            const QPoint at(Int(a, 1), Int(a, 2));
            if (source == &memo) {
                // The selection is moved within the text: dropping it on its own control as
                // foreign text would leave the old text and add a second one.
                memo.Core()->MoveText(memo.Core()->MouseToCaret(at.x(), at.y()), false);
                return;
            }
            // Lives on the stack through OleDrop, which is handed its address. Ctrl is the usual
            // sign for a copy in drag and drop, and nothing here removes the text from the source.
            QMimeData data;
            data.setText(source->Core()->SelText());
            memo.Core()->OleDrop(&data, Qt::ControlModifier, at);
        },
        3, {T::Object, T::Integer, T::Integer}, T::Any);
    Get(a, "BeginOLEDrag", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).BeginOLEDrag()); }, 0, {},
        T::Boolean);
    Get(a, "DragTypeOLE", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).DragTypeOLE()); }, 0, {},
        T::Boolean);
    // A property is writable here only through a Set of the same name beside its Get; CanUndo and
    // the like have none.
    Set(a, "DragTypeOLE", [](const PascalValue& v, TScriptArgs& a) { Core(a).SetDragTypeOLE(v.ToBool()); });
}

}  // namespace SyntMemoScript
