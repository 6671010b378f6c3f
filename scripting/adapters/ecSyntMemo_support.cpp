/*
 * Turns script values into what the editor's C++ calls take, and editor results back into script
 * values, raising a script error where a value does not fit. An entry reaches the control through
 * Memo or Core, reads its arguments through the record and integer helpers, and wraps its answer.
 * Objects the editor keeps are handed out under a life token or marked as the program's.
 * Collections made for an editor talk to it through a watcher that looks for the live editor on
 * each call, so they may outlive it.
 */
#include "scripting/adapters/ecSyntMemo_support.h"

#include "scripting/adapters/ecSyntMemo_companions.h"
#include "scripting/adapters/ecSyntMemo_rows.h"

#include "editor/EditorOwner.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecBookmarks.h"
#include "editor/ecMarker.h"
#include "editor/ecUserRanges.h"
#include "engine/ecLists.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_analysis.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/PainterCanvas.h"
#include "scripting/pascal/PascalErrors.h"
#include "scripting/units/GraphicsShells.h"

#include <QPainter>
#include <QPointer>
#include <climits>

namespace SyntMemoScript {

namespace {

// Lives as a child of the object that owns a line list: the list's script values watch the
// token, which goes with its parent.
class TLifeToken : public QObject {
public:
    explicit TLifeToken(QObject* parent) : QObject(parent) { setObjectName(Name()); }
    static QString Name() { return QStringLiteral("TaldrixScriptLifeToken"); }
    std::shared_ptr<int> Token = std::make_shared<int>(0);
};

// The kind is tested before the record pointer is read. Type names compare without regard to case,
// and a record with no type raises too, shown as ? in the message.
const PascalRecordData& Record(const PascalValue& value, const char* typeName)
{
    if (value.Kind() != PascalKind::Record)
        PascalRaise(u"EScriptError", QStringLiteral("Record expected, found %1").arg(value.KindName()));
    const PascalRecordData& r = *value.RawRecordPtr();
    if (!r.Type || r.Type->Name.compare(QLatin1String(typeName), Qt::CaseInsensitive) != 0)
        PascalRaise(u"EScriptError", QStringLiteral("Record %1 expected, found %2")
                                         .arg(QLatin1String(typeName), r.Type ? r.Type->Name : QStringLiteral("?")));
    return r;
}

// A field the record lacks reads as 0, while one outside int raises instead of wrapping:
// 2147483647 passes, 2147483648 is refused.
int Field(const PascalRecordData& r, size_t i)
{
    const qint64 v = i < r.Fields.size() ? r.Fields[i].ToInt64() : 0;
    if (v < INT_MIN || v > INT_MAX)
        throw EConvertError(QStringLiteral("%1 is out of the range of a record field").arg(v));
    return int(v);
}

}  // namespace

TCustomSyntaxMemo& Memo(TScriptArgs& a)
{
    TCustomSyntaxMemo* memo = a.Self<TCustomSyntaxMemo>();
    if (!memo)
        PascalRaise(u"EAccessViolation", QStringLiteral("The editor control is nil"));
    return *memo;
}

TSyntMemoCore& Core(TScriptArgs& a) { return *Memo(a).Core(); }

TCaretPos PointValue(const PascalValue& value)
{
    const PascalRecordData& r = Record(value, "TPoint");
    return TCaretPos{Field(r, 0), Field(r, 1)};
}

TCaretPos PointArg(TScriptArgs& a, int i) { return PointValue(a.Values[size_t(i)]); }

QPoint PixelPointValue(const PascalValue& value)
{
    const TCaretPos p = PointValue(value);
    return QPoint(p.X, p.Y);
}

// Built from two corner points, so right() and bottom() return the script's numbers unchanged and
// MakeRect can give them back. QRect counts both edges as inside: for 2, 3, 10, 5 right() is 10
// but width() is 9, not 8.
QRect RectValue(const PascalValue& value)
{
    const PascalRecordData& r = Record(value, "TRect");
    return QRect(QPoint(Field(r, 0), Field(r, 1)), QPoint(Field(r, 2), Field(r, 3)));
}

PascalValue MakePoint(TScriptArgs& a, int x, int y) { return a.Adapter.MakeRecord(QStringLiteral("TPoint"), {x, y}); }

PascalValue MakeRect(TScriptArgs& a, const QRect& r)
{
    return a.Adapter.MakeRecord(QStringLiteral("TRect"), {r.left(), r.top(), r.right(), r.bottom()});
}

PascalValue ImageAsScriptBitmap(TScriptArgs& a, const QImage& image)
{
    // The size is set before drawing so that the canvas has pixels to draw on. A null image has
    // width and height 0 and gives an empty bitmap.
    auto* bitmap = new TBitmap;
    bitmap->SetWidth(image.width());
    bitmap->SetHeight(image.height());
    if (!image.isNull())
        bitmap->Canvas()->DrawImage(QPoint(0, 0), image);
    return a.Adapter.WrapObject(bitmap, PascalObject::Owner::Script);
}

// Keeps the low 8 bits, which are never negative, so only the upper limit is tested. With last 3,
// 258 is cut to 2 and passes, while -1 becomes 255 and raises; the message shows the number before
// the cut.
int Ordinal(qint64 value, int last, const char* typeName)
{
    const int cut = int(value & 0xFF);
    if (cut > last)
        throw EConvertError(QStringLiteral("%1 is no value of %2 (0 to %3)").arg(value).arg(QLatin1String(typeName)).arg(last));
    return cut;
}

int Int(TScriptArgs& a, int i) { return int(a.Int(i)); }

void NilArgument(const char* needed)
{
    PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: nil where %1 is needed").arg(QLatin1String(needed)));
}

int IntValue(const PascalValue& v)
{
    const qint64 n = v.ToInt64();
    if (n < INT_MIN || n > INT_MAX)
        throw EConvertError(QStringLiteral("%1 is out of the range of an integer").arg(n));
    return int(n);
}

// The step through quint16 keeps the bit pattern: 65515 and -21 both give -21, and 65536 gives 0.
qint16 CursorValue(const PascalValue& v) { return qint16(quint16(v.ToInt64() & 0xFFFF)); }

namespace {

// Forwards to the editor while it lives; afterwards answers as an editor with no text,
// no styles and nothing to repaint, which is how a companion without owner behaves.
class TWatchedEditorOwner : public QObject, public IEditorOwner {
public:
    explicit TWatchedEditorOwner(TSyntMemoCore* core) : FCore(core) {}

    QObject* OwnerObject() const override { return Live() ? Live()->OwnerObject() : nullptr; }
    TCaretPos StrPosToCaretPos(TextPos Pos) const override
    {
        return Live() ? Live()->StrPosToCaretPos(Pos) : TCaretPos{0, 0};
    }
    TextPos CaretPosToStrPos(TCaretPos Pos) const override { return Live() ? Live()->CaretPosToStrPos(Pos) : TextPos(0); }
    int LineCount() const override { return Live() ? Live()->LineCount() : 0; }
    TStylesCollection* UserStyles() const override { return Live() ? Live()->UserStyles() : nullptr; }
    TStylesCollection* LexerFormats() const override { return Live() ? Live()->LexerFormats() : nullptr; }
    void ApplyStyle(TTextStyle& Style, const TSyntaxFormat* Format) override
    {
        if (Live())
            Live()->ApplyStyle(Style, Format);
    }
    void Invalidate() override
    {
        if (Live())
            Live()->Invalidate();
    }
    void ResetLineHeights(bool Clear, TextLine From, TextLine To) override
    {
        if (Live())
            Live()->ResetLineHeights(Clear, From, To);
    }
    void UpdateEditor() override
    {
        if (Live())
            Live()->UpdateEditor();
    }
    void FormatChanged() override
    {
        if (Live())
            Live()->FormatChanged();
    }
    bool IsDestroying() const override { return Live() && Live()->IsDestroying(); }

private:
    // Null in two cases: the core was destroyed, which clears the QPointer, or it has no editor
    // owner. The forwarding methods treat both alike, and each must test this before using it.
    IEditorOwner* Live() const { return FCore ? FCore->EditorOwner() : nullptr; }
    QPointer<TSyntMemoCore> FCore;
};

}  // namespace

template <class C>
C* NewWatched(TCustomSyntaxMemo* memo)
{
    if (!memo)
        return new C(nullptr);
    // The watcher comes first because the collection's constructor takes it. Qt deletes children
    // in the QObject destructor, after the collection's own destructor body, so the watcher can
    // still be called while the collection cleans up.
    auto* watcher = new TWatchedEditorOwner(memo->Core());
    auto* made = new C(watcher);
    watcher->setParent(made);
    return made;
}

TUserRanges* NewUserRanges(TCustomSyntaxMemo* memo) { return NewWatched<TUserRanges>(memo); }

// Needs a control, unlike the collection makers, as memo is dereferenced at once. The result and
// keeper are one object seen through its two bases; it has no parent, so the caller must use
// keeper to give it one or delete it.
IEditorOwner* NewEditorWatcher(TCustomSyntaxMemo* memo, QObject** keeper)
{
    auto* watcher = new TWatchedEditorOwner(memo->Core());
    *keeper = watcher;
    return watcher;
}

TCustomSyntaxMemo* MemoArg(TScriptArgs& a, int i)
{
    return ValueAs<TCustomSyntaxMemo>(a.Values[size_t(i)], "TCustomSyntaxMemo", true);
}

TSyntMemoCore* RequiredCore(TScriptArgs& a, int i)
{
    return ValueAs<TCustomSyntaxMemo>(a.Values[size_t(i)], "TCustomSyntaxMemo", false)->Core();
}

PascalValue ProgramValue(TScriptArgs& a, QObject* object) { return a.Adapter.WrapObject(object, PascalObject::Owner::Program); }
TBookmarks* NewBookmarks(TCustomSyntaxMemo* memo) { return NewWatched<TBookmarks>(memo); }

namespace {

// Shares the token's life, points at the object: the script sees it die with its owner.
template <class Root>
PascalValue WrapWatched(TScriptArgs& a, Root* object, const QString& className, QObject* owner)
{
    // Without an owner there is nothing whose end could mark the value dead, so the answer is nil,
    // as for a missing object.
    if (!object || !owner)
        return PascalValue::Nil();
    // A loop over the lines asks for the same owner's token again and again: the last one is
    // kept (weakly: it dies with its owner, so an object born at the same address misses).
    thread_local const QObject* lastOwner = nullptr;
    // Each Root type has its own cache per thread, yet all find the same token, since it hangs on
    // the owner.
    thread_local std::weak_ptr<int> lastToken;
    std::shared_ptr<int> life = lastOwner == owner ? lastToken.lock() : nullptr;
    if (!life) {
        // TLifeToken has no meta-object of its own, so it is searched by name as a QObject and
        // then cast. Only direct children count: a token deeper down belongs to another owner,
        // which may die at a different time.
        auto* token =
            dynamic_cast<TLifeToken*>(owner->findChild<QObject*>(TLifeToken::Name(), Qt::FindDirectChildrenOnly));
        if (!token)
            token = new TLifeToken(owner);
        life = token->Token;
        lastOwner = owner;
        lastToken = life;
    }
    // The aliasing constructor shares the token's count but points at the object. Dropping the
    // last reference frees the token's int, not the object.
    std::shared_ptr<Root> alias(std::move(life), object);
    return a.Adapter.WrapPlain(std::move(alias), className, PascalObject::Owner::Program);
}

}  // namespace

PascalValue WrapLines(TScriptArgs& a, TSyntMemoStrings* lines, QObject* owner)
{
    return WrapWatched(a, lines, kStrings, owner);
}

// The marker's own token: a marker collected or dropped is gone although the control lives.
PascalValue WrapMarker(TScriptArgs& a, TMarker* marker, QObject*) { return WrapLiving(a, marker, kMarker); }

PascalValue WrapAnalysis(TScriptArgs& a, TClientSyntAnalyzer* analysis, QObject* owner)
{
    return WrapWatched(a, analysis, kAnalysis, owner);
}

PascalValue WrapRangeList(TScriptArgs& a, TRangeList* list, QObject* owner)
{
    return WrapWatched(a, list, kRangeList, owner);
}

}  // namespace SyntMemoScript

#include "scripting/adapters/ecSyntMemo_rows.h"

namespace SyntMemoScript {

// Nil gives a null pointer and leaves it to the caller whether that is allowed; a value that is no
// object, or no TScriptObject, raises.
QObject* QObjectValue(const PascalValue& v)
{
    if (v.Kind() != PascalKind::Object)
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid typecast: Object expected, found %1").arg(v.KindName()));
    if (v.IsNil())
        return nullptr;
    auto* o = dynamic_cast<TScriptObject*>(v.RawObject().get());
    if (!o)
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: %1").arg(v.RawObject()->ClassName()));
    return o->QObj();
}

void WrongClass(const QString& given, const char* needed)
{
    PascalRaise(u"EInvalidCast",
                QStringLiteral("Invalid class typecast: %1 where %2 is needed").arg(given, QLatin1String(needed)));
}

// PlainValue settles class and life before the pointer is taken, and PlainPtr is asked for the
// same type its result is cast to. Only a PainterCanvas whose QPainter is active will do, so one
// whose painting has ended raises EInvalidOperation.
TCanvas& PaintingCanvas(const PascalValue& v)
{
    TScriptObject& given = PlainValue(v, "TCanvas", u"tcanvas");
    auto* canvas = static_cast<TCanvas*>(given.PlainPtr(typeid(TCanvas)));
    auto* painter = dynamic_cast<PainterCanvas*>(canvas);
    if (!painter || !painter->Painter().isActive())
        throw EInvalidOperation(QStringLiteral("Canvas does not allow drawing"));
    return *canvas;
}

// The class is named twice: needed goes into messages, folded is the lower-case form for the class
// test, so both must mean the same class. CheckAlive comes last, so a wrong class is reported as
// such even when the object is gone.
TScriptObject& PlainValue(const PascalValue& v, const char* needed, QStringView folded)
{
    if (v.Kind() != PascalKind::Object)
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid typecast: Object expected, found %1").arg(v.KindName()));
    if (v.IsNil())
        NilArgument(needed);
    auto* o = dynamic_cast<TScriptObject*>(v.RawObject().get());
    if (!o || o->IsQObject() || !o->Class()->InheritsFrom(folded))
        WrongClass(v.RawObject()->ClassName(), needed);
    o->CheckAlive();
    return *o;
}

}  // namespace SyntMemoScript
