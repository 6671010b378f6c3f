/*
 * Gives each editor command a type of its own, with the number already in place after
 * construction. The classes add no data; Update, GetTarget and DoExecute come from
 * TecCustomCommandAction and differ only by the stored number. Q_OBJECT together with the
 * invokable constructor lets Qt's meta-object system create them through newInstance. A new class
 * also needs a constructor that calls SetCommand, since with the number left at 0 Update keeps the
 * action disabled.
 */
#pragma once
// The actions that run one fixed command number of the key map on the editor (copy,
// undo, fold, sort...), enabled exactly when the editor can run it, and the four view
// switches, which also show the editor's setting as their check mark.

#include "editing/actions/ecActionsBase.h"

class TecCopy : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecCopy(QObject* Owner = nullptr);
};

// Has its own command, 308, rather than being a mode of TecCopy, so its Enabled state and shortcut
// are looked up separately.
class TecCopyAsRTF : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecCopyAsRTF(QObject* Owner = nullptr);
};

class TecCut : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecCut(QObject* Owner = nullptr);
};

// Does not look at the clipboard itself; whether pasting is possible is the editor's answer for
// command 303.
class TecPaste : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecPaste(QObject* Owner = nullptr);
};

class TecClear : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecClear(QObject* Owner = nullptr);
};

class TecSelectAll : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecSelectAll(QObject* Owner = nullptr);
};

// Keeps no history of its own; one run sends command 304 to the editor once.
class TecUndo : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecUndo(QObject* Owner = nullptr);
};

class TecRedo : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecRedo(QObject* Owner = nullptr);
};

class TecIndent : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecIndent(QObject* Owner = nullptr);
};

class TecUnindent : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecUnindent(QObject* Owner = nullptr);
};

class TecLowerCase : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecLowerCase(QObject* Owner = nullptr);
};

class TecUpperCase : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecUpperCase(QObject* Owner = nullptr);
};

// Unlike the view switches further down, this toggle shows no state: it does not override
// UpdateState, so its check mark is never set from the editor.
class TecToggleCase : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecToggleCase(QObject* Owner = nullptr);
};

class TecToggleCollapse : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecToggleCollapse(QObject* Owner = nullptr);
};

// Separate from TecToggleCollapse by number only, 526 against 520; the choice of what to fold lies
// with the command.
class TecToggleCollapseNearest : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecToggleCollapseNearest(QObject* Owner = nullptr);
};

class TecFullCollapse : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFullCollapse(QObject* Owner = nullptr);
};

class TecFullExpand : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecFullExpand(QObject* Owner = nullptr);
};

// Holds no search text; ExecCommand receives the number 550 alone.
class TecIncrementalSearch : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecIncrementalSearch(QObject* Owner = nullptr);
};

class TecCommentLines : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecCommentLines(QObject* Owner = nullptr);
};

class TecUnCommentLines : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecUnCommentLines(QObject* Owner = nullptr);
};

class TecInSelCollapse : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecInSelCollapse(QObject* Owner = nullptr);
};

class TecInSelExpand : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecInSelExpand(QObject* Owner = nullptr);
};

// The four macro actions share no state with one another. Which of them is enabled depends on the
// editor's answer for each number, 570 to 573, so none has to be told when another has run.
class TecMacroRecord : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecMacroRecord(QObject* Owner = nullptr);
};

class TecMacroStop : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecMacroStop(QObject* Owner = nullptr);
};

class TecMacroCancel : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecMacroCancel(QObject* Owner = nullptr);
};

class TecMacroPlay : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecMacroPlay(QObject* Owner = nullptr);
};

// The direction lies in the command number, 562 here and 563 for TecSortDescending, not in a
// property.
class TecSortAscending : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecSortAscending(QObject* Owner = nullptr);
};

class TecSortDescending : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecSortDescending(QObject* Owner = nullptr);
};

class TecGotoLine : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecGotoLine(QObject* Owner = nullptr);
};

// The view switches: checked while the editor shows what they switch.
// Checked: NonPrinted.Visible.
class TecToggleNonPrinted : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecToggleNonPrinted(QObject* Owner = nullptr);

protected:
    // Running the action does not call this, so the mark changes with the next update and not with
    // the run itself.
    void UpdateState(TCustomSyntaxMemo* Memo) override;
};

// Checked: WordWrap.
class TecToggleWordWrap : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecToggleWordWrap(QObject* Owner = nullptr);

protected:
    void UpdateState(TCustomSyntaxMemo* Memo) override;
};

// Checked: folding on (DisableFolding off).
class TecToggleFolding : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecToggleFolding(QObject* Owner = nullptr);

protected:
    // Overrides must keep calling the inherited version, which also applies the key-map shortcut
    // when KeyMappingSync is on.
    void UpdateState(TCustomSyntaxMemo* Memo) override;
};

// Checked: LineNumbers.Visible.
class TecToggleLineNumbersVisible : public TecCustomCommandAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecToggleLineNumbersVisible(QObject* Owner = nullptr);

protected:
    // Reached through UpdateTarget for a focused editor and directly from Update for a fixed one,
    // so both cases get their mark from the same code.
    void UpdateState(TCustomSyntaxMemo* Memo) override;
};
