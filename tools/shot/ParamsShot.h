#pragma once
// The parameter hint and the character grid opened over an editor, for pictures: used by
// "taldrix-shot params" and by any picture of the editor's popups.

#include "engine/CaretPos.h"

#include <QPixmap>

class QWidget;
class TParamCompletion;
class TSyntaxMemo;
class TecSelCharPopup;

struct ParamsShotPopups {
    TParamCompletion* Params = nullptr;
    TecSelCharPopup* Picker = nullptr;
};

// Opens, over a shown editor, the hint for the call whose argument list holds the caret
// (its declarations given here, the parameter at the caret bold) and the character grid
// beside GridAt, in the Central European set with "ą" chosen. Both belong to the editor.
ParamsShotPopups OpenParamsShotPopups(TSyntaxMemo* Memo, const QStringList& Declarations, TCaretPos GridAt);

// The window's picture with every open popup and tool hint laid over it where the screen
// shows them.
QPixmap GrabWithPopups(QWidget* Window);
