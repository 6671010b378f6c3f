#pragma once
// Which companions an editor has attached: an action that finds the editor already served
// by a dialog or printer of its kind hands the work to the editor's own command.

#include <QMetaObject>

class QObject;
class TSyntMemoCore;

enum class TClientMatch { ExactClass, ClassOrDerived };

// The first client of `Memo` that is an object of class `Class` (or, with ClassOrDerived,
// of a class derived from it): a printer, or a find or replace dialog whose editor Memo
// is. None without one.
QObject* ClientOfType(const TSyntMemoCore* Memo, const QMetaObject& Class, TClientMatch Match);
