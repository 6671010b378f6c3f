#pragma once
// What the entries of unit ecSyntMemo share: the control an entry was called on, the
// records points and rectangles travel in, enumeration ordinals checked before they reach
// the control, and the control's line list handed out without a copy. Each topic of the
// unit registers its entries from a file of its own (ecSyntMemo_<topic>.cpp), in the order
// the unit lists them; ecSyntMemo_unit.cpp calls them.

#include "engine/CaretPos.h"
#include "scripting/ScriptAdapter.h"

#include <QImage>
#include <QRect>
#include <memory>

class IEditorOwner;
class QObject;
class TBookmarks;
class TClientSyntAnalyzer;
class TUserRanges;
class TCustomSyntaxMemo;
class TMarker;
class TRangeList;
class TSyntMemoCore;
class TSyntMemoStrings;

namespace SyntMemoScript {

inline const QString kUnit = QStringLiteral("ecSyntMemo");
inline const QString kMemo = QStringLiteral("TCustomSyntaxMemo");
inline const QString kStrings = QStringLiteral("TSyntMemoStrings");
inline const QString kMarker = QStringLiteral("TMarker");
inline const QString kRangeList = QStringLiteral("TRangeList");
inline const QString kAnalysis = QStringLiteral("TClientSyntAnalyzer");

// The control called on; EAccessViolation for nil, EInvalidCast for another class, and
// EInvalidPointer once the program closed it.
TCustomSyntaxMemo& Memo(TScriptArgs& a);
TSyntMemoCore& Core(TScriptArgs& a);

// A TPoint record (X column, Y line); any other value fails with the interpreter's record
// error before the member runs.
TCaretPos PointArg(TScriptArgs& a, int i);
TCaretPos PointValue(const PascalValue& value);
QPoint PixelPointValue(const PascalValue& value);
QRect RectValue(const PascalValue& value);
PascalValue MakePoint(TScriptArgs& a, int x, int y);
PascalValue MakeRect(TScriptArgs& a, const QRect& r);
// A copy of a picture the editor keeps as an image, as a bitmap the script owns.
PascalValue ImageAsScriptBitmap(TScriptArgs& a, const QImage& image);

// An enumeration's ordinal, cut to 8 bits as an ordinal argument is; one past the last
// value raises EConvertError, so the control never meets a value it has no case for.
int Ordinal(qint64 value, int last, const char* typeName);
int Int(TScriptArgs& a, int i);

// The control's line list as scripts hold it: watched, so once its owner (the control or
// the text source) is gone the script's use of it raises.
PascalValue WrapLines(TScriptArgs& a, TSyntMemoStrings* lines, QObject* owner);
// A marker and the search-mark list, watched the same way through the control.
PascalValue WrapMarker(TScriptArgs& a, TMarker* marker, QObject* owner);
PascalValue WrapRangeList(TScriptArgs& a, TRangeList* list, QObject* owner);
// The document's analysis, watched through the control: scripts only hold and compare it.
PascalValue WrapAnalysis(TScriptArgs& a, TClientSyntAnalyzer* analysis, QObject* owner);

// A plain object the editor keeps (a fold, a marker, a line layout), watched through its
// own life token: once the editor frees it, the script's use of it raises.
template <class T>
PascalValue WrapLiving(TScriptArgs& a, T* object, const QString& className)
{
    if (!object)
        return PascalValue::Nil();
    std::shared_ptr<T> alias(object->Life().Get(), object);
    return a.Adapter.WrapPlain(std::move(alias), className, PascalObject::Owner::Program);
}

// Where nil means nothing to the member, it is refused as a wrong object would be.
[[noreturn]] void NilArgument(const char* needed);
// An integer argument or value that must fit an int; EConvertError else.
int IntValue(const PascalValue& v);
// A cursor number as the control keeps it: the low 16 bits, sign-extended.
qint16 CursorValue(const PascalValue& v);

// Collections a script makes for an editor. They refer to it through a watcher that is
// their child: the collection may outlive the editor and then refers to no editor.
TUserRanges* NewUserRanges(TCustomSyntaxMemo* memo);
TBookmarks* NewBookmarks(TCustomSyntaxMemo* memo);

// Companion classes in the unit's order; the control's registration calls them.
void RegisterFolding(TScriptAdapter& a);       // TSyntMemoPlugin, TCollapsedRange, TCollapsedRanges
void RegisterGutterObjects(TScriptAdapter& a); // TCustomGutterObject, TGutterObject, TGutterObjects
void RegisterGutter(TScriptAdapter& a);        // TLineNumbers, TGutterBand, TGutterBands, TGutter
void RegisterUserRanges(TScriptAdapter& a);    // TUserRange, TUserRanges, TBookmark, TBookmarks, TMarker
void RegisterLineInfo(TScriptAdapter& a);      // TLineInfo
void RegisterLineState(TScriptAdapter& a);     // TLineStateDisplay
void RegisterStateStorage(TScriptAdapter& a);  // TecMemoStateStorage

// Entries by topic, registered in this order after the class entry.
void RegisterCreateAndText(TScriptAdapter& a);
void RegisterCaret(TScriptAdapter& a);
void RegisterSelection(TScriptAdapter& a);
void RegisterWords(TScriptAdapter& a);
void RegisterCommands(TScriptAdapter& a);
void RegisterLineTools(TScriptAdapter& a);
void RegisterFilesAndMarks(TScriptAdapter& a);
void RegisterPainting(TScriptAdapter& a);
void RegisterScrolling(TScriptAdapter& a);
void RegisterFoldingEntries(TScriptAdapter& a);
void RegisterAnalysisAndStyles(TScriptAdapter& a);
void RegisterAttachedObjects(TScriptAdapter& a);
void RegisterSettings(TScriptAdapter& a);
void RegisterClients(TScriptAdapter& a);
// The line list's own class, registered before the control.
void RegisterStrings(TScriptAdapter& a);

}  // namespace SyntMemoScript
