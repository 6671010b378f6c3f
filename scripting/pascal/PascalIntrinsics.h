#pragma once
// The language's built-in routines that only read their arguments (Length, Copy, Pos, Ord,
// Chr, …) and the typecasts, as functions of values. The ones that change a variable (Inc,
// SetLength, Insert, …) live in the evaluator.

#include "scripting/pascal/PascalTree.h"

// Texts and arrays past these sizes stop the run (PascalAbort) instead of growing on.
struct PascalSizeCaps {
    qsizetype MaxString = qsizetype(1) << 26;
    qint64 MaxArray = qint64(1) << 22;
};

// Thrown past every script handler: a limit was reached or the run was cancelled.
struct PascalAbort {
    int Reason;  // a PascalRunError::Reason
    QString Message;
    QString UnitName;  // where the run was stopped
    int Line = 0;
};

PascalValue PascalIntrinsicValue(PascalIntrinsic id, std::vector<PascalValue>& args, const PascalSizeCaps& caps);
PascalValue PascalCastValue(const PascalType& type, bool charCast, PascalValue value);

// Compile-time forms: every argument is a constant.
PascalValue PascalFoldIntrinsic(const PIntrinsicCall& call);
PascalValue PascalFoldCast(const PCast& cast);

[[noreturn]] void PascalSizeLimit(const QString& what);
