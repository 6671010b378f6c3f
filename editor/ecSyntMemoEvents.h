#pragma once
// The events of the editor core: what a handler is given and may change. Apart from the
// core so that a header holding or passing a handler needs no more than these names.

#include "editor/ecSyntMemoTypes.h"
#include "engine/CaretPos.h"
#include "platform/Color.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class QMimeData;
class TBlockStaple;
class TBookmark;
class TCanvas;
class TCustomGutterObject;
class TLineInfo;
class TPen;
class TRangeList;
class TStyleEntries;
class TSyntaxFormat;
class TSyntMemoCore;

// Sender is the editor.
using TSyntMemoNotifyEvent = std::function<void(TSyntMemoCore* Sender)>;
using TGetGutterImageEvent = std::function<void(TSyntMemoCore* Sender, int Line, QList<TCustomGutterObject*>& List)>;
using TGetLineHighlightEvent =
    std::function<void(TSyntMemoCore* Sender, int Line, bool& Selected, TColor& bgColor, TColor& frColor)>;
using TGutterClickEvent = std::function<void(TSyntMemoCore* Sender, int Line, Qt::MouseButton Buton,
                                             Qt::KeyboardModifiers Shift, QPoint XY)>;
using TGetTokenHintEvent = std::function<void(TSyntMemoCore* Sender, int TokenIndex, QString& HintText)>;
using TAfterInsertChar = std::function<void(TSyntMemoCore* Sender, QChar C, int APos)>;
using TDrawTokenEvent = std::function<void(TSyntMemoCore* Sender, QRect Rect, TCaretPos TextPos, int CharCount)>;
using TLineDrawEvent = std::function<void(TSyntMemoCore* Sender, QRect Rect, int Line)>;
using TAnimateEvent = std::function<void(TSyntMemoCore* Sender, QPoint Pt, int Size)>;
using TIncSearchChangeEvent = std::function<void(TSyntMemoCore* Sender, TIncSearchState State)>;
using TBeforeDrawStaple = std::function<void(TSyntMemoCore* Sender, TCanvas* Canvas, TBlockStaple* Staple, int Level)>;
using TCanInsertEvent = std::function<void(TSyntMemoCore* Sender, int Position, bool& AllowInsert)>;
using TCanDeleteEvent = std::function<void(TSyntMemoCore* Sender, int Position, int Count, bool& AllowDelete)>;
using TGetLineNumberStringEvent = std::function<void(TSyntMemoCore* Sender, int Line, QString& NumberStr)>;
using TCanSyncEditEvent = std::function<void(TSyntMemoCore* Sender, TRangeList* SyncList, bool& CanSynchronize)>;
using TSetBookmarkEvent = std::function<void(TSyntMemoCore* Sender, TBookmark* Bookmark, bool& Accept)>;
using TGetStyleEntryEvent =
    std::function<void(TSyntMemoCore* Sender, int CurPos, TStyleEntries& StyleList, int& NextPos)>;
using TGetMouseSelMode =
    std::function<void(TSyntMemoCore* Sender, Qt::KeyboardModifiers Shift, TSyntSelectionMode& SelMode)>;
using TBookmarkDeleteEvent = std::function<void(TSyntMemoCore* Sender, TBookmark* Bookmark, bool& AllowDelete)>;
using TGetLineStyleEvent = std::function<void(TSyntMemoCore* Sender, int Line, TSyntaxFormat*& Style)>;
using TGetRightMarginEvent = std::function<void(TSyntMemoCore* Sender, int Line, int& RMargin, TPen* RightMarginPen)>;
using TBeforeInsertEvent = std::function<void(TSyntMemoCore* Sender, int& Pos, QString& S, bool& Accept)>;
using TBeforeDeleteEvent = std::function<void(TSyntMemoCore* Sender, int& Pos, int& Count, bool& Accept)>;
using TAfterCalcLineInfo = std::function<void(TSyntMemoCore* Sender, TLineInfo* LineInfo, int Line)>;
using TPasteFromClipboard = std::function<void(TSyntMemoCore* Sender, QString& S)>;
using TCheckCharEvent = std::function<void(TSyntMemoCore* Sender, char16_t C, bool& IsWord)>;
using TSyntTextChangedEvent = std::function<void(TSyntMemoCore* Sender, int Pos, int Count, int LineChange)>;
// Dragging text: the handler of a drag's start may change the text dragged and forbid a
// move; the handlers of a drag over the control may take a step over (Handled) and set
// the effect it reports (none, copy or move).
using TecOleBeginDragText = std::function<void(TSyntMemoCore* Sender, QString& DragText, bool& OnlyCopy)>;
using TecOleDragEvent = std::function<void(TSyntMemoCore* Sender, const QMimeData* DataObject,
                                           Qt::KeyboardModifiers KeyState, QPoint Pt, Qt::DropAction& Effect,
                                           bool& Handled)>;
