#pragma once
// What the companions of the editor control share when a script makes one: the editor it is
// made for, and how the made object refers to that editor — weakly through a watcher, or by
// going with it where it cannot work without one.

#include "scripting/adapters/ecSyntMemo_support.h"

#include <QObject>

class TCustomSyntaxMemo;
class TSyntMemoCore;

namespace SyntMemoScript {

inline const QString kRange = QStringLiteral("TRange");

// Argument i as an editor control: nil passes, any other class raises EInvalidCast.
TCustomSyntaxMemo* MemoArg(TScriptArgs& a, int i);
// Argument i as the editor a member cannot work without: nil raises EInvalidCast too.
TSyntMemoCore* RequiredCore(TScriptArgs& a, int i);
// An object the program keeps, as scripts hold it (watched).
PascalValue ProgramValue(TScriptArgs& a, QObject* object);

// An editor owner that forwards to the editor while it lives and answers as no editor
// afterwards; `keeper` is the QObject to make a child of whatever uses it.
IEditorOwner* NewEditorWatcher(TCustomSyntaxMemo* memo, QObject** keeper);

// A companion taking an IEditorOwner, made for `memo` (or for none) and referring to it
// weakly: it stays usable after the editor closes.
template <class C>
C* NewWatchedFor(TCustomSyntaxMemo* memo)
{
    if (!memo)
        return new C(nullptr);
    QObject* keeper = nullptr;
    auto* made = new C(NewEditorWatcher(memo, &keeper));
    keeper->setParent(made);
    return made;
}

// A script-made object that works on its editor and cannot outlive it: deleted when the
// editor goes, so the script's later use raises instead of reaching the closed editor.
template <class C>
C* GoesWithEditor(C* made, QObject* editor)
{
    QObject::connect(editor, &QObject::destroyed, made, [made] { delete made; });
    return made;
}

// Companions in the unit's order; ecSyntMemo_unit.cpp calls them between the others.
void RegisterTabsAndMarks(TScriptAdapter& a);        // TTabList, TNonPrinted
void RegisterHints(TScriptAdapter& a);               // THintProps, TSyntHintWindow
void RegisterAnimationAndStyles(TScriptAdapter& a);  // TSyntAnimation, TDefaultStyles
void RegisterSyncEditing(TScriptAdapter& a);         // TSyntSyncEdit
void RegisterBackGround(TScriptAdapter& a);          // TecBackGround
void RegisterSelAttributes(TScriptAdapter& a);       // TecTextAttributes
void RegisterRulerMarginsCaret(TScriptAdapter& a);   // TecHorzRuler, TecTextMargin(s), TecCaretShape, TecCaret

}  // namespace SyntMemoScript
