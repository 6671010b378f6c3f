// Unit ecSyntMemo: the editor's view — repainting and line layout, scrolling, folding, and
// the analysis and style objects behind the control. Objects handed out are the control's
// own and are watched: a line layout the editor frees or rebuilds raises once the script
// uses it again.

#include "editing/commands/KeyMapping.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecGutterObjects.h"
#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecUserRanges.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/Exception.h"
#include "scripting/adapters/ecSyntMemo_companions.h"
#include "scripting/adapters/ecSyntMemo_rows.h"

namespace SyntMemoScript {

namespace {

namespace T = ScriptType;

void Get(TScriptAdapter& a, const char* name, TScriptGetter fn, int count, std::initializer_list<int> types, int result)
{
    a.AddGet(kMemo, QLatin1String(name), fn, count, types, result);
}

void Set(TScriptAdapter& a, const char* name, TScriptSetter fn) { a.AddSet(kMemo, QLatin1String(name), fn, 0, {}, T::Any); }

// A line the member walks over must be a line of the text: the layout of no line is the
// editor's shared default, which a script must not reshape.
int TextLineArg(TSyntMemoCore& core, qint64 line)
{
    if (line < 0 || line >= core.LineCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(line));
    return int(line);
}

// A scroll alignment from a script: one of its five values exactly, nothing cut.
TScrollAlignment Alignment(const PascalValue& v)
{
    const qint64 n = v.IsInteger() ? v.RawInt() : -1;
    if (n < saNone || n > saMaxEdge)
        throw EConvertError(QStringLiteral("%1 is no value of TScrollAlignment (0 to 4)").arg(v.ToString()));
    return TScrollAlignment(n);
}

TCaretPos ScrollPoint(const PascalValue& v)
{
    if (v.Kind() != PascalKind::Record)
        throw EConvertError(QStringLiteral("%1 is no TPoint").arg(v.KindName()));
    return PointValue(v);
}

// An argument of a class scripts cannot hold: nil passes, any object raises EInvalidCast.
void OnlyNil(const PascalValue& v, const char* needed)
{
    QObjectValue(v);
    if (!v.IsNil())
        WrongClass(v.RawObject()->ClassName(), needed);
}

}  // namespace

void RegisterPainting(TScriptAdapter& a)
{
    Get(a, "RefreshSyntax", [](PascalValue&, TScriptArgs& a) { Core(a).RefreshSyntax(); }, 0, {}, T::Any);
    Get(a, "ResetHint", [](PascalValue&, TScriptArgs& a) { Core(a).ResetHint(); }, 0, {}, T::Any);
    // Every walk over a line draws with the canvas's font and brush, so every kind needs a
    // canvas that is painting; the layout must be a line layout the script holds.
    Get(a, "ProcessLine",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            TCanvas& canvas = PaintingCanvas(a.Values[0]);
            auto* info = static_cast<TLineInfo*>(PlainValue(a.Values[1], "TLineInfo", u"tlineinfo").PlainPtr(typeid(TLineInfo)));
            const int line = TextLineArg(core, a.Int(2));
            const auto oper = TProcessLineOper(Ordinal(a.Values[3].ToInt64(), ptTestOverImage, "TProcessLineOper"));
            const QRect rect = RectValue(a.Values[4]);
            const QPoint param = PixelPointValue(a.Values[5]);
            const QPoint p = core.ProcessLine(canvas, *info, line, oper, rect, param, Int(a, 6), Int(a, 7));
            r = MakePoint(a, p.x(), p.y());
        },
        8, {T::Object, T::Any, T::Integer, T::Any, T::Any, T::Any, T::Integer, T::Integer}, T::Record);
    Get(a, "TextArea", [](PascalValue& r, TScriptArgs& a) { r = MakeRect(a, Core(a).TextArea()); }, 0, {}, T::Record);
    Get(a, "InvalidateTextRange",
        [](PascalValue&, TScriptArgs& a) { Core(a).InvalidateTextRange(Int(a, 0), Int(a, 1), a.Bool(2)); }, 3,
        {T::Integer, T::Integer, T::Boolean}, T::Any);
    Get(a, "InvalidateLines", [](PascalValue&, TScriptArgs& a) { Core(a).InvalidateLines(Int(a, 0), Int(a, 1), a.Bool(2)); },
        3, {T::Integer, T::Integer, T::Boolean}, T::Any);
    Get(a, "InvalidateGutter", [](PascalValue&, TScriptArgs& a) { Core(a).InvalidateGutter(); }, 0, {}, T::Any);
    Get(a, "ResetLineHeights",
        [](PascalValue&, TScriptArgs& a) { Core(a).ResetLineHeights(a.Bool(0), TextLine(Int(a, 1)), TextLine(Int(a, 2))); }, 3,
        {T::Boolean, T::Integer, T::Integer}, T::Any);
    Get(a, "LineHeight", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).LineHeight(Int(a, 0))); }, 1,
        {T::Integer}, T::Integer);
    Get(a, "SingleLineHeight",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).SingleLineHeight(Int(a, 0))); }, 1, {T::Integer},
        T::Integer);
    Get(a, "DefLineHeight", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).DefLineHeight()); }, 0, {},
        T::Integer);
    // The control's own layout of a line, watched through its life token: a layout the
    // editor drops (an edit that rebuilds the lines) raises when the script uses it again.
    a.AddIGet(kMemo, QStringLiteral("LineInfos"),
              [](PascalValue& r, TScriptArgs& a) {
                  TSyntMemoCore& core = Core(a);
                  const int line = TextLineArg(core, a.Values[0].ToInt64());
                  r = WrapLiving(a, core.GetLineInfo(line), QStringLiteral("TLineInfo"));
              },
              1, {T::Any}, T::Object);
    Get(a, "VisibleLines", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).VisibleLines()); }, 0, {},
        T::Integer);
    Get(a, "VisibleCols", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).VisibleCols()); }, 0, {},
        T::Integer);
    Get(a, "GutterObjectAt",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            r = ProgramValue(a, core.GutterObjectAt(PixelPointValue(a.Values[0])));
        },
        1, {T::Any}, T::Object);
    Get(a, "IsOverCollapsedTextIcon",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).IsOverCollapsedTextIcon(Int(a, 0), Int(a, 1))); },
        2, {T::Integer, T::Integer}, T::Boolean);
    Get(a, "AnimateCaret",
        [](PascalValue&, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            core.AnimateCaret(TAnimationType(Ordinal(a.Values[0].ToInt64(), atCustom, "TAnimationType")));
        },
        1, {T::Any}, T::Any);
}

void RegisterScrolling(TScriptAdapter& a)
{
    Get(a, "TopLine", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).TopLine()); }, 0, {}, T::Integer);
    Set(a, "TopLine", [](const PascalValue& v, TScriptArgs& a) { Core(a).SetTopLine(IntValue(v)); });
    Get(a, "ScrollPosX", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).ScrollPosX()); }, 0, {},
        T::Integer);
    Set(a, "ScrollPosX", [](const PascalValue& v, TScriptArgs& a) { Core(a).SetScrollPosX(IntValue(v)); });
    Get(a, "ScrollPosY", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).ScrollPosY()); }, 0, {},
        T::Integer);
    Set(a, "ScrollPosY", [](const PascalValue& v, TScriptArgs& a) { Core(a).SetScrollPosY(IntValue(v)); });
    Get(a, "ScrollText",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).ScrollText(Int(a, 0), Int(a, 1), Int(a, 2))); },
        3, {T::Integer, T::Integer, T::Integer}, T::Boolean);
    Get(a, "ScrollCaret", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).ScrollCaret()); }, 0, {},
        T::Boolean);
    // Three arguments reach the member's own three-argument form: the point to bring into
    // view and how to place it vertically and horizontally.
    Get(a, "ScrollCaret",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            const TCaretPos at = ScrollPoint(a.Values[0]);
            const TScrollAlignment vert = Alignment(a.Values[1]);
            const TScrollAlignment horz = Alignment(a.Values[2]);
            r = PascalValue::Boolean(core.ScrollCaret(at, vert, horz));
        },
        3, {T::Any, T::Any, T::Any}, T::Boolean);
}

void RegisterFoldingEntries(TScriptAdapter& a)
{
    Get(a, "IsLineCollapsed", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).IsLineCollapsed(Int(a, 0))); },
        1, {T::Integer}, T::Integer);
    Get(a, "ToggleCollapse", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).ToggleCollapse(Int(a, 0))); },
        1, {T::Integer}, T::Boolean);
    Get(a, "ToggleCollapseChildren",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).ToggleCollapseChildren(Int(a, 0))); }, 1,
        {T::Integer}, T::Boolean);
    // No script class stands for an analysis range: only nil passes, and the member does
    // nothing with it.
    Get(a, "CollapseRange",
        [](PascalValue&, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            OnlyNil(a.Values[0], "TTextRange");
            core.CollapseRange(nullptr, a.Bool(1));
        },
        2, {T::Any, T::Boolean}, T::Any);
    Get(a, "CollapseUserRange",
        [](PascalValue&, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            core.CollapseUserRange(ValueAs<TUserRange>(a.Values[0], "TUserRange", true), a.Bool(1));
        },
        2, {T::Any, T::Boolean}, T::Any);
    Get(a, "CollapseLines", [](PascalValue&, TScriptArgs& a) { Core(a).CollapseLines(Int(a, 0), Int(a, 1)); }, 2,
        {T::Integer, T::Integer}, T::Any);
    Get(a, "CollapseNearest", [](PascalValue&, TScriptArgs& a) { Core(a).CollapseNearest(Int(a, 0)); }, 1, {T::Integer},
        T::Any);
    Get(a, "FullExpand", [](PascalValue&, TScriptArgs& a) { Core(a).FullExpand(Int(a, 0), Int(a, 1)); }, 2,
        {T::Integer, T::Integer}, T::Any);
    Get(a, "FullCollapse", [](PascalValue&, TScriptArgs& a) { Core(a).FullCollapse(Int(a, 0), Int(a, 1)); }, 2,
        {T::Integer, T::Integer}, T::Any);
    Get(a, "ShowLine", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).ShowLine(Int(a, 0))); }, 1,
        {T::Integer}, T::Boolean);
    Get(a, "ShowLines", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).ShowLines(Int(a, 0), Int(a, 1))); },
        2, {T::Integer, T::Integer}, T::Boolean);
    Get(a, "Collapsed", [](PascalValue& r, TScriptArgs& a) { r = ProgramValue(a, Core(a).Collapsed()); }, 0, {}, T::Object);
    Get(a, "CollapseLevel", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).CollapseLevel()); }, 0, {},
        T::Integer);
    Set(a, "CollapseLevel", [](const PascalValue& v, TScriptArgs& a) { Core(a).SetCollapseLevel(IntValue(v)); });
    Get(a, "CollapseStyle", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).CollapseStyle()); }, 0, {},
        T::Integer);
    Set(a, "CollapseStyle", [](const PascalValue& v, TScriptArgs& a) {
        TSyntMemoCore& core = Core(a);
        core.SetCollapseStyle(TCollapseStyle(Ordinal(v.ToInt64(), csEndEllipsis, "TCollapseStyle")));
    });
    Get(a, "CollapseBreakColor",
        [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Core(a).CollapseBreakColor().Value()); }, 0, {},
        T::Integer);
    Set(a, "CollapseBreakColor", [](const PascalValue& v, TScriptArgs& a) { Core(a).SetCollapseBreakColor(ColorValue(v)); });
    Get(a, "DisableFolding", [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Core(a).DisableFolding()); }, 0, {},
        T::Boolean);
    Set(a, "DisableFolding", [](const PascalValue& v, TScriptArgs& a) { Core(a).SetDisableFolding(v.ToBool()); });
    Get(a, "CurrentUserRange", [](PascalValue& r, TScriptArgs& a) { r = ProgramValue(a, Core(a).CurrentUserRange()); }, 0, {},
        T::Object);
    Get(a, "UserRanges", [](PascalValue& r, TScriptArgs& a) { r = ProgramValue(a, Core(a).UserRanges()); }, 0, {}, T::Object);
    Set(a, "UserRanges", [](const PascalValue& v, TScriptArgs& a) {
        TSyntMemoCore& core = Core(a);
        core.SetUserRanges(ValueAs<TUserRanges>(v, "TUserRanges", true));
    });
}

void RegisterAnalysisAndStyles(TScriptAdapter& a)
{
    // No script class stands for a style list: nil passes and the member fills a list of
    // its own, which the script never sees; the answer is the member's.
    Get(a, "GetStyleList",
        [](PascalValue& r, TScriptArgs& a) {
            TSyntMemoCore& core = Core(a);
            OnlyNil(a.Values[1], "TStyleEntries");
            TStyleEntries list;
            r = PascalValue::Integer(core.GetStyleList(Int(a, 0), list, Int(a, 2), a.Bool(3)));
        },
        4, {T::Integer, T::Any, T::Integer, T::Boolean}, T::Integer);
    Get(a, "ClearCustObject", [](PascalValue&, TScriptArgs& a) { Core(a).ClearCustObject(); }, 0, {}, T::Any);
    Get(a, "SyntObj", [](PascalValue& r, TScriptArgs& a) { TSyntMemoCore& core = Core(a);
                               r = WrapAnalysis(a, core.SyntObj(), &core); }, 0, {}, T::Object);
    Get(a, "SyntaxAnalyzer", [](PascalValue& r, TScriptArgs& a) { r = ProgramValue(a, Core(a).SyntaxAnalyzer()); }, 0, {},
        T::Object);
    Get(a, "TextSource", [](PascalValue& r, TScriptArgs& a) { r = ProgramValue(a, Core(a).TextSource()); }, 0, {}, T::Object);
    Get(a, "KeyMapping", [](PascalValue& r, TScriptArgs& a) { r = ProgramValue(a, Core(a).KeyMapping()); }, 0, {}, T::Object);
    Get(a, "UserStyles", [](PascalValue& r, TScriptArgs& a) { r = ProgramValue(a, Core(a).UserStyles()); }, 0, {}, T::Object);
    Get(a, "DefaultStyles", [](PascalValue& r, TScriptArgs& a) { r = ProgramValue(a, Core(a).DefaultStyles()); }, 0, {},
        T::Object);
    // The control copies the given styles into its own; another class is refused before
    // anything is copied.
    Set(a, "DefaultStyles", [](const PascalValue& v, TScriptArgs& a) {
        TSyntMemoCore& core = Core(a);
        core.SetDefaultStyles(ValueAs<TDefaultStyles>(v, "TDefaultStyles", true));
    });
}

}  // namespace SyntMemoScript
