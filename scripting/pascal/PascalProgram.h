#pragma once
// A compiled program: its units in the order they initialise (used units first, the main
// one last), each with its global cells, routines and symbols.

#include "scripting/pascal/PascalTree.h"
#include "scripting/pascal/PascalSyntax.h"

#include <QHash>
#include <deque>

struct PRoutine {
    struct Param {
        QString Name;
        SynParam::Mode Mode = SynParam::Mode::Value;
        PascalTypeRef Type;  // Variant for untyped parameters
        bool ByRef() const { return Mode == SynParam::Mode::Var || Mode == SynParam::Mode::Out; }
    };
    QString Name;
    QString Folded;
    int Line = 0;
    int Column = 0;
    const PascalUnit* Unit = nullptr;
    bool IsFunction = false;
    bool HasBody = false;
    std::vector<Param> Params;
    PascalTypeRef ResultType;
    int ResultSlot = -1;
    // Slots after the parameters (Result, locals, hidden ones) and their first values.
    std::vector<PascalTypeRef> SlotTypes;
    std::vector<PascalValue> SlotDefaults;  // SlotTypes' first values, made once
    int FrameSize = 0;
    PNodePtr Body;
    int EndLine = 0;
};

struct PSymbol {
    enum class Kind : quint8 { Const, Type, Global, Routine, Unit };
    Kind K = Kind::Const;
    PascalValue Value;          // Const
    PascalTypeRef Type;         // Type; Global's declared type; Const's type when typed
    PascalValue* Cell = nullptr;  // Global
    PRoutine* Routine = nullptr;
    const PascalUnit* UnitRef = nullptr;
};

class PascalUnit {
public:
    QString Name;
    QString Folded;
    bool IsMain = false;
    std::deque<PascalValue> Globals;          // stable addresses: nodes point into it
    QHash<QString, PSymbol> Symbols;          // everything declared in the unit
    QHash<QString, PSymbol> Exported;         // what units using it see
    std::vector<std::unique_ptr<PRoutine>> Routines;
    std::vector<const PascalUnit*> Uses;
    // The main block (program) or initialization block (unit), run as a routine of its own.
    std::unique_ptr<PRoutine> Init;

    const PRoutine* FindRoutine(QStringView folded) const;
};

struct PascalProgram {
    std::vector<std::unique_ptr<PascalUnit>> Units;  // used units first, the main unit last
    PascalUnit* Main = nullptr;
    bool MainIsUnit = false;  // "unit X;": a run calls its main routine
};
