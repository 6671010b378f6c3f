#pragma once
// The editor control as a widget: a scroll area around an editor core (editor/
// ecSyntMemoCore.h). It publishes the core's settings as properties (what forms, stored
// settings and scripts reach by name, with the defaults a stream leaves out), gives the
// core its window, and sets up the frame and the scroll bars the settings ask for.
// TSyntaxMemo is the class forms place.

#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "platform/FontCharset.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <memory>

// The companions are published as properties: the meta-object needs their full classes,
// a user of the control only the names.
Q_MOC_INCLUDE("editing/commands/KeyMapping.h")
Q_MOC_INCLUDE("editing/commands/KeyQueue.h")
Q_MOC_INCLUDE("editor/ecBackGround.h")
Q_MOC_INCLUDE("editor/ecCaret.h")
Q_MOC_INCLUDE("editor/ecGutter.h")
Q_MOC_INCLUDE("editor/ecGutterLineNumbers.h")
Q_MOC_INCLUDE("editor/ecHintProps.h")
Q_MOC_INCLUDE("editor/ecHorzRuler.h")
Q_MOC_INCLUDE("editor/ecNonPrinted.h")
Q_MOC_INCLUDE("editor/ecSyncEdit.h")
Q_MOC_INCLUDE("editor/ecSyntAnimation.h")
Q_MOC_INCLUDE("editor/ecTabList.h")
Q_MOC_INCLUDE("editor/ecTextMargins.h")
Q_MOC_INCLUDE("editor/ecUserRanges.h")
Q_MOC_INCLUDE("engine/ecSyntAnal_lexer.h")
Q_MOC_INCLUDE("engine/ecSyntAnal_styles.h")
Q_MOC_INCLUDE("engine/ecSyntAnal_textsource.h")
Q_MOC_INCLUDE("platform/Font.h")
Q_MOC_INCLUDE("platform/Pen.h")

class TWindowCanvas;
class WidgetEditorHost;
class TCustomSyntaxMemo;

// Keyboard events of the control. Key is the virtual-key code of the key (Shift, Ctrl
// and Alt alone as 16, 17, 18); a key-down handler that sets it to 0 keeps the key from
// the key map and the plug-ins, while the character it types still comes to the key-press
// handler. A key-press handler that sets the character to 0 types nothing.
using TKeyEvent = std::function<void(TCustomSyntaxMemo* Sender, quint16& Key, Qt::KeyboardModifiers Shift)>;
using TKeyPressCharEvent = std::function<void(TCustomSyntaxMemo* Sender, QChar& Key)>;

class TCustomSyntaxMemo : public QAbstractScrollArea {
    Q_OBJECT
    // Text, analysis and companions. Lines is the text line by line (a stream keeps it
    // when there is any); Text and Modified are for scripts only.
    Q_PROPERTY(QStringList Lines READ LinesStrings WRITE SetLinesStrings)
    Q_PROPERTY(QString Text READ Text WRITE SetText STORED false)
    Q_PROPERTY(bool Modified READ Modified WRITE SetModified STORED false)
    Q_PROPERTY(TSyntAnalyzer* SyntaxAnalyzer READ SyntaxAnalyzer WRITE SetSyntaxAnalyzer)
    Q_PROPERTY(TSyntTextSource* TextSource READ TextSource WRITE SetTextSource)
    Q_PROPERTY(TSyntStyles* UserStyles READ UserStyles WRITE SetUserStyles)
    Q_PROPERTY(TSyntKeyMapping* KeyMapping READ KeyMapping WRITE SetKeyMapping)
    Q_PROPERTY(TTabList* TabList READ TabList WRITE SetTabList)
    Q_PROPERTY(TNonPrinted* NonPrinted READ NonPrinted WRITE SetNonPrinted)
    Q_PROPERTY(TUserRanges* UserRanges READ UserRanges WRITE SetUserRanges)
    Q_PROPERTY(TPen* StaplePen READ StaplePen WRITE SetStaplePen)
    Q_PROPERTY(TKeyQueue* KeyQueue READ KeyQueue WRITE SetKeyQueue)
    Q_PROPERTY(TSyntSyncEdit* SyncEditing READ SyncEditing WRITE SetSyncEditing)
    // Editing behaviour.
    Q_PROPERTY(ecSyntMemoTypes::TSyntaxMemoOptions Options READ Options WRITE SetOptions)
    Q_CLASSINFO("default:Options",
                "[soOverwriteBlocks, soEnableBlockSel, soHideSelection, soHideDynamic, soAutoIndentMode, "
                "soBackUnindent, soGroupUndo, soDragText, soScrollLastLine]")
    Q_PROPERTY(ecSyntMemoTypes::TSyntaxMemoOptionsEx OptionsEx READ OptionsEx WRITE SetOptionsEx)
    Q_CLASSINFO("default:OptionsEx", "[soSmartPaste, soCorrectNonPrinted, soRightClickMoveCaret, soMiddleAutoScroll]")
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_CLASSINFO("default:ReadOnly", "False")
    Q_PROPERTY(bool ReplaceMode READ ReplaceMode WRITE SetReplaceMode)
    Q_CLASSINFO("default:ReplaceMode", "False")
    Q_PROPERTY(int UndoLimit READ UndoLimit WRITE SetUndoLimit)
    Q_CLASSINFO("default:UndoLimit", "1000")
    Q_PROPERTY(ecSyntMemoTypes::TTabMode TabMode READ TabMode WRITE SetTabMode)
    Q_CLASSINFO("default:TabMode", "tmSpaces")
    Q_PROPERTY(int BlockIndent READ BlockIndent WRITE SetBlockIndent)
    Q_CLASSINFO("default:BlockIndent", "2")
    Q_PROPERTY(ecControlTypes::TEditCharCase CharCase READ CharCase WRITE SetCharCase)
    Q_CLASSINFO("default:CharCase", "ecNormal")
    Q_PROPERTY(bool MultiLine READ MultiLine WRITE SetMultiLine)
    Q_CLASSINFO("default:MultiLine", "True")
    Q_PROPERTY(ecSyntMemoTypes::TSaveStateOptions SaveState READ SaveState WRITE SetSaveState)
    Q_CLASSINFO("default:SaveState", "[]")
    Q_PROPERTY(bool DragTypeOLE READ DragTypeOLE WRITE SetDragTypeOLE)
    Q_CLASSINFO("default:DragTypeOLE", "False")
    Q_PROPERTY(bool DefaultPopup READ DefaultPopup WRITE SetDefaultPopup)
    Q_CLASSINFO("default:DefaultPopup", "True")
    Q_PROPERTY(TFontCharset Charset READ Charset WRITE SetCharset)
    Q_CLASSINFO("default:Charset", "1")
    Q_PROPERTY(bool IncSearchBack READ IncSearchBack WRITE SetIncSearchBack)
    Q_CLASSINFO("default:IncSearchBack", "False")
    Q_PROPERTY(bool IncSearchIgnoreCase READ IncSearchIgnoreCase WRITE SetIncSearchIgnoreCase)
    Q_CLASSINFO("default:IncSearchIgnoreCase", "True")
    // Layout and appearance.
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_CLASSINFO("default:WordWrap", "False")
    Q_PROPERTY(int TextMargin READ TextMargin WRITE SetTextMargin)
    Q_CLASSINFO("default:TextMargin", "2")
    Q_PROPERTY(int LineSpacing READ LineSpacing WRITE SetLineSpacing)
    Q_CLASSINFO("default:LineSpacing", "1")
    Q_PROPERTY(int LineSpacingBefore READ LineSpacingBefore WRITE SetLineSpacingBefore)
    Q_CLASSINFO("default:LineSpacingBefore", "0")
    Q_PROPERTY(int LineSpacingAfter READ LineSpacingAfter WRITE SetLineSpacingAfter)
    Q_CLASSINFO("default:LineSpacingAfter", "0")
    Q_PROPERTY(ecSyntMemoTypes::TMonoFontMode MonoFontMode READ MonoFontMode WRITE SetMonoFontMode)
    Q_CLASSINFO("default:MonoFontMode", "mfVariable")
    Q_PROPERTY(int Zoom READ Zoom WRITE SetZoom)
    Q_CLASSINFO("default:Zoom", "100")
    Q_PROPERTY(int StapleOffset READ StapleOffset WRITE SetStapleOffset)
    Q_CLASSINFO("default:StapleOffset", "2")
    Q_PROPERTY(int CollapseLevel READ CollapseLevel WRITE SetCollapseLevel)
    Q_CLASSINFO("default:CollapseLevel", "-1")
    Q_PROPERTY(ecSyntMemoTypes::TCollapseStyle CollapseStyle READ CollapseStyle WRITE SetCollapseStyle)
    Q_CLASSINFO("default:CollapseStyle", "csRegionName")
    Q_PROPERTY(TColor CollapseBreakColor READ CollapseBreakColor WRITE SetCollapseBreakColor)
    Q_CLASSINFO("default:CollapseBreakColor", "clSilver")
    Q_PROPERTY(bool DisableFolding READ DisableFolding WRITE SetDisableFolding)
    Q_CLASSINFO("default:DisableFolding", "False")
    Q_PROPERTY(ecControlTypes::TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)
    Q_CLASSINFO("default:ScrollBars", "ssBoth")
    Q_PROPERTY(bool FlatScrollBars READ FlatScrollBars WRITE SetFlatScrollBars)
    Q_CLASSINFO("default:FlatScrollBars", "False")
    Q_PROPERTY(ecControlTypes::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_CLASSINFO("default:BorderStyle", "bsSingle")
    Q_PROPERTY(qint16 Cursor READ Cursor WRITE SetCursor)
    Q_CLASSINFO("default:Cursor", "-4")
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(ecControlTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("default:Color", "clWindow")
    // Caret shapes, text margins, ruler and background; the right-margin views only mirror
    // the first text margin, so streams keep the margins alone.
    Q_PROPERTY(TecCaret* Caret READ Caret WRITE SetCaret)
    Q_PROPERTY(TecTextMargins* TextMargins READ TextMargins WRITE SetTextMargins)
    Q_PROPERTY(TecHorzRuler* HorzRuler READ HorzRuler WRITE SetHorzRuler)
    Q_PROPERTY(TecBackGround* BackGround READ BackGround WRITE SetBackGround)
    Q_PROPERTY(int RightMargin READ RightMargin WRITE SetRightMargin STORED false)
    Q_PROPERTY(TColor RightMarginColor READ RightMarginColor WRITE SetRightMarginColor STORED false)
    Q_PROPERTY(bool ShowRightMargin READ ShowRightMargin WRITE SetShowRightMargin STORED false)
    Q_PROPERTY(bool DoubleBuffered READ DoubleBuffered WRITE SetDoubleBuffered)
    Q_CLASSINFO("default:DoubleBuffered", "False")
    Q_PROPERTY(QString About READ About WRITE SetAbout STORED false)
    // The hints and the caret animation.
    Q_PROPERTY(THintProps* HintProps READ HintProps WRITE SetHintProps)
    Q_PROPERTY(TSyntAnimation* Animation READ Animation WRITE SetAnimation)
    // The gutter, its line numbers and line-state colours.
    Q_PROPERTY(TGutter* Gutter READ Gutter WRITE SetGutter)
    Q_PROPERTY(TLineNumbers* LineNumbers READ LineNumbers WRITE SetLineNumbers)
    Q_PROPERTY(TLineStateDisplay* LineStateDisplay READ LineStateDisplay WRITE SetLineStateDisplay)

public:
    Q_INVOKABLE explicit TCustomSyntaxMemo(QWidget* Parent = nullptr);
    ~TCustomSyntaxMemo() override;

    TSyntMemoCore* Core() const { return FCore; }

    // Loading a file: the core's, which changes nothing when the read fails.
    void LoadFromFile(const QString& FileName) { FCore->LoadFromFile(FileName); }

    // Copies the settings of another editor control; any other source raises EConvertError.
    virtual void Assign(const QObject* Source);

    // ---- published properties, forwarded to the core ----------------------------------
    QStringList LinesStrings() const { return FCore->Lines()->ToStringList(); }
    void SetLinesStrings(const QStringList& Value) { FCore->Lines()->Assign(Value); }
    QString Text() const { return FCore->Text(); }
    void SetText(const QString& Value) { FCore->SetText(Value); }
    bool Modified() const { return FCore->Modified(); }
    void SetModified(bool Value) { FCore->SetModified(Value); }
    TSyntAnalyzer* SyntaxAnalyzer() const { return FCore->SyntaxAnalyzer(); }
    void SetSyntaxAnalyzer(TSyntAnalyzer* Value) { FCore->SetSyntaxAnalyzer(Value); }
    TSyntTextSource* TextSource() const { return FCore->TextSource(); }
    void SetTextSource(TSyntTextSource* Value) { FCore->SetTextSource(Value); }
    TSyntStyles* UserStyles() const { return FCore->UserStyles(); }
    void SetUserStyles(TSyntStyles* Value) { FCore->SetUserStyles(Value); }
    TSyntKeyMapping* KeyMapping() const { return FCore->KeyMapping(); }
    void SetKeyMapping(TSyntKeyMapping* Value) { FCore->SetKeyMapping(Value); }
    TTabList* TabList() const { return FCore->TabList(); }
    void SetTabList(TTabList* Value) { FCore->SetTabList(Value); }
    TNonPrinted* NonPrinted() const { return FCore->NonPrinted(); }
    void SetNonPrinted(TNonPrinted* Value) { FCore->SetNonPrinted(Value); }
    TUserRanges* UserRanges() const { return FCore->UserRanges(); }
    void SetUserRanges(TUserRanges* Value) { FCore->SetUserRanges(Value); }
    TPen* StaplePen() const { return FCore->StaplePen(); }
    void SetStaplePen(TPen* Value) { FCore->SetStaplePen(Value); }
    TKeyQueue* KeyQueue() const { return FCore->KeyQueue(); }
    void SetKeyQueue(TKeyQueue* Value) { FCore->SetKeyQueue(Value); }
    TSyntSyncEdit* SyncEditing() const { return FCore->SyncEditing(); }
    void SetSyncEditing(TSyntSyncEdit* Value) { FCore->SetSyncEditing(Value); }

    TSyntaxMemoOptions Options() const { return FCore->Options(); }
    void SetOptions(TSyntaxMemoOptions Value) { FCore->SetOptions(Value); }
    TSyntaxMemoOptionsEx OptionsEx() const { return FCore->OptionsEx(); }
    void SetOptionsEx(TSyntaxMemoOptionsEx Value) { FCore->SetOptionsEx(Value); }
    bool ReadOnly() const { return FCore->ReadOnly(); }
    void SetReadOnly(bool Value) { FCore->SetReadOnly(Value); }
    bool ReplaceMode() const { return FCore->ReplaceMode(); }
    void SetReplaceMode(bool Value) { FCore->SetReplaceMode(Value); }
    int UndoLimit() const { return FCore->UndoLimit(); }
    void SetUndoLimit(int Value) { FCore->SetUndoLimit(Value); }
    TTabMode TabMode() const { return FCore->TabMode(); }
    void SetTabMode(TTabMode Value) { FCore->SetTabMode(Value); }
    int BlockIndent() const { return FCore->BlockIndent(); }
    void SetBlockIndent(int Value) { FCore->SetBlockIndent(Value); }
    TEditCharCase CharCase() const { return FCore->CharCase(); }
    void SetCharCase(TEditCharCase Value) { FCore->SetCharCase(Value); }
    bool MultiLine() const { return FCore->MultiLine(); }
    void SetMultiLine(bool Value) { FCore->SetMultiLine(Value); }
    TSaveStateOptions SaveState() const { return FCore->SaveState(); }
    void SetSaveState(TSaveStateOptions Value) { FCore->SetSaveState(Value); }
    bool DragTypeOLE() const { return FCore->DragTypeOLE(); }
    void SetDragTypeOLE(bool Value) { FCore->SetDragTypeOLE(Value); }
    bool DefaultPopup() const { return FCore->DefaultPopup(); }
    void SetDefaultPopup(bool Value) { FCore->SetDefaultPopup(Value); }
    TFontCharset Charset() const { return TFontCharset(quint8(FCore->Charset())); }
    void SetCharset(TFontCharset Value) { FCore->SetCharset(Value.Value()); }
    bool IncSearchBack() const { return FCore->IncSearchBack(); }
    void SetIncSearchBack(bool Value) { FCore->SetIncSearchBack(Value); }
    bool IncSearchIgnoreCase() const { return FCore->IncSearchIgnoreCase(); }
    void SetIncSearchIgnoreCase(bool Value) { FCore->SetIncSearchIgnoreCase(Value); }

    bool WordWrap() const { return FCore->WordWrap(); }
    void SetWordWrap(bool Value) { FCore->SetWordWrap(Value); }
    int TextMargin() const { return FCore->TextMargin(); }
    void SetTextMargin(int Value) { FCore->SetTextMargin(Value); }
    int LineSpacing() const { return FCore->LineSpacing(); }
    void SetLineSpacing(int Value) { FCore->SetLineSpacing(Value); }
    int LineSpacingBefore() const { return FCore->LineSpacingBefore(); }
    void SetLineSpacingBefore(int Value) { FCore->SetLineSpacingBefore(Value); }
    int LineSpacingAfter() const { return FCore->LineSpacingAfter(); }
    void SetLineSpacingAfter(int Value) { FCore->SetLineSpacingAfter(Value); }
    TMonoFontMode MonoFontMode() const { return FCore->MonoFontMode(); }
    void SetMonoFontMode(TMonoFontMode Value) { FCore->SetMonoFontMode(Value); }
    int Zoom() const { return FCore->Zoom(); }
    void SetZoom(int Value) { FCore->SetZoom(Value); }
    int StapleOffset() const { return FCore->StapleOffset(); }
    void SetStapleOffset(int Value) { FCore->SetStapleOffset(Value); }
    int CollapseLevel() const { return FCore->CollapseLevel(); }
    void SetCollapseLevel(int Value) { FCore->SetCollapseLevel(Value); }
    TCollapseStyle CollapseStyle() const { return FCore->CollapseStyle(); }
    void SetCollapseStyle(TCollapseStyle Value) { FCore->SetCollapseStyle(Value); }
    TColor CollapseBreakColor() const { return FCore->CollapseBreakColor(); }
    void SetCollapseBreakColor(TColor Value) { FCore->SetCollapseBreakColor(Value); }
    bool DisableFolding() const { return FCore->DisableFolding(); }
    void SetDisableFolding(bool Value) { FCore->SetDisableFolding(Value); }
    TScrollStyle ScrollBars() const { return FCore->ScrollBars(); }
    void SetScrollBars(TScrollStyle Value) { FCore->SetScrollBars(Value); }
    bool FlatScrollBars() const { return FCore->FlatScrollBars(); }
    void SetFlatScrollBars(bool Value) { FCore->SetFlatScrollBars(Value); }
    TBorderStyle BorderStyle() const { return FCore->BorderStyle(); }
    virtual void SetBorderStyle(TBorderStyle Value) { FCore->SetBorderStyle(Value); }
    qint16 Cursor() const { return qint16(FCore->Cursor()); }
    void SetCursor(qint16 Value) { FCore->SetCursor(TCursor(Value)); }
    bool Transparent() const { return FCore->Transparent(); }
    void SetTransparent(bool Value) { FCore->SetTransparent(Value); }
    TAlignment Alignment() const { return FCore->Alignment(); }
    void SetAlignment(TAlignment Value) { FCore->SetAlignment(Value); }
    TFont* Font() const { return FCore->Font(); }
    void SetFont(TFont* Value) { FCore->SetFont(Value); }
    TColor Color() const { return FCore->Color(); }
    void SetColor(TColor Value) { FCore->SetColor(Value); }
    bool DoubleBuffered() const { return FCore->DoubleBuffered(); }
    void SetDoubleBuffered(bool Value) { FCore->SetDoubleBuffered(Value); }
    TecCaret* Caret() const { return FCore->Caret(); }
    void SetCaret(TecCaret* Value) { FCore->SetCaret(Value); }
    THintProps* HintProps() const { return FCore->HintProps(); }
    void SetHintProps(THintProps* Value) { FCore->SetHintProps(Value); }
    TSyntAnimation* Animation() const { return FCore->Animation(); }
    void SetAnimation(TSyntAnimation* Value) { FCore->SetAnimation(Value); }
    TecTextMargins* TextMargins() const { return FCore->TextMargins(); }
    void SetTextMargins(TecTextMargins* Value) { FCore->SetTextMargins(Value); }
    TecHorzRuler* HorzRuler() const { return FCore->HorzRuler(); }
    void SetHorzRuler(TecHorzRuler* Value) { FCore->SetHorzRuler(Value); }
    TecBackGround* BackGround() const { return FCore->BackGround(); }
    void SetBackGround(TecBackGround* Value) { FCore->SetBackGround(Value); }
    int RightMargin() const { return FCore->RightMargin(); }
    void SetRightMargin(int Value) { FCore->SetRightMargin(Value); }
    TColor RightMarginColor() const { return FCore->RightMarginColor(); }
    void SetRightMarginColor(TColor Value) { FCore->SetRightMarginColor(Value); }
    bool ShowRightMargin() const { return FCore->ShowRightMargin(); }
    void SetShowRightMargin(bool Value) { FCore->SetShowRightMargin(Value); }
    QString About() const { return TSyntMemoCore::About(); }
    void SetAbout(const QString&) {}

    TGutter* Gutter() const { return FCore->Gutter(); }
    void SetGutter(TGutter* Value) { FCore->SetGutter(Value); }
    TLineNumbers* LineNumbers() const { return FCore->LineNumbers(); }
    void SetLineNumbers(TLineNumbers* Value) { FCore->SetLineNumbers(Value); }
    TLineStateDisplay* LineStateDisplay() const { return FCore->LineStateDisplay(); }
    void SetLineStateDisplay(TLineStateDisplay* Value) { FCore->SetLineStateDisplay(Value); }

    // ---- the default context menu (ecSyntMemo_contextmenu.cpp) --------------------------
    // The menu built for the last context-menu request (undo, redo, cut, copy, paste,
    // delete, select all); none before the first. It is rebuilt on every request.
    TMenuItem* DefaultPopupModel() const { return FDefaultPopupModel.get(); }
    QMenu* DefaultPopupMenu() const { return FDefaultPopupMenu; }
    // Builds the model anew: captions from the key map, enabled as the commands are now.
    TMenuItem* BuildDefaultPopup();

    // ---- text dragged over the control and dropped (ecSyntMemo_drop.cpp) ----------------
    // The viewport takes drops; the area gets its drag events.
protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dragLeaveEvent(QDragLeaveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    void SetUpDrop();
    // Escape during a drag of the mouse ends it (and nothing else); true when it did.
    bool CancelDragOnEscape(const QKeyEvent* Event);
    // The drag over the control holds no text: it went on to the parent window.
    bool FDragHandedOn = false;

public:

protected:
    // With DefaultPopup set, shows the default context menu at the event's screen point.
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    // Scrolling belongs to the core: the scroll bars' actions and the wheel go to it, and
    // the area's own moving of the viewport is left out.
    void scrollContentsBy(int Dx, int Dy) override;
    void wheelEvent(QWheelEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

    // ---- keyboard, input method and accessibility (ecSyntMemo_keys.cpp,
    // ecSyntMemo_inputmethod.cpp, ecSyntMemoAccessible.cpp) ----------------------------
public:
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressCharEvent OnKeyPress;
    // The composition an input method shows at the caret, not yet part of the text.
    QString PreeditText() const { return FPreedit; }
    bool ImeComposing() const { return FImeComposing; }
    QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;

protected:
    // For controls (and tests) built around a core of a derived kind; the control owns it.
    TCustomSyntaxMemo(QWidget* Parent, TSyntMemoCore* Core);
    bool event(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;

private:
    // Input method and accessibility set up once the core is in place.
    void SetUpInput();
    // The character of a key press, with incremental search and soHideCursorOnType.
    void KeyPress(QChar Key);
    void TypeText(const QString& Text);
    // The mouse cursor may depend on Shift, Ctrl and Alt: it is asked for again.
    void RefreshMouseCursor();
    // Blank until the mouse moves, when the mouse is over the text area.
    void HideMouseCursorWhileTyping();
    void PaintPreedit(QPainter& Painter);
    // The caret's rectangle in the control's own coordinates.
    QRect CaretRectInWidget() const;
    QFont FontBeforeCaret() const;
    QString FPreedit;
    int FPreeditCursor = 0;
    bool FImeComposing = false;
    QPointer<QObject> FCursorRestorer;

    // ---- the mouse (ecSyntMemo_mouse.cpp) -------------------------------------------------
protected:
    // Presses, moves and releases go to the core in client pixels; the window counts
    // double clicks itself, so Qt's own double-click events are not needed.
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    void SetUpMouse();
    // Whether this press is the second of a double click.
    bool CountClick(Qt::MouseButton Button, QPoint At);
    qint64 ClickTicks() const;
    QElapsedTimer FClickClock;
    qint64 FLastPressTicks = 0;
    QPoint FLastPressPos;
    Qt::MouseButton FLastPressButton = Qt::NoButton;
    bool FLastPressWasDouble = false;
    bool FLastPressValid = false;
    // A press showed a gutter menu: the context-menu request that follows it shows nothing more.
    bool FPressShowedMenu = false;
private:
    // Frame and scroll bars from BorderStyle and ScrollBars.
    void ApplyWindowStyle();
    // The scroll bars speak to the core (ecSyntMemo_scroll.cpp).
    void ConnectScrollBars();

    TSyntMemoCore* FCore;
    WidgetEditorHost* FHost;
    // The core's own canvas: the viewport's metrics, and its painter while it paints.
    std::unique_ptr<TWindowCanvas> FWindowCanvas;
    // A resize that came while the core was showing or hiding a scroll bar, run afterwards.
    bool FResizePending = false;
    // The default context menu of the last request.
    std::unique_ptr<TMenuItem> FDefaultPopupModel;
    QPointer<QMenu> FDefaultPopupMenu;
};

// The control forms place: everything of TCustomSyntaxMemo, published.
class TSyntaxMemo : public TCustomSyntaxMemo {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TSyntaxMemo(QWidget* Parent = nullptr) : TCustomSyntaxMemo(Parent) {}
};
