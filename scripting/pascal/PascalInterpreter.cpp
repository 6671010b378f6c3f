#include "scripting/pascal/PascalInterpreter.h"

#include "scripting/pascal/PascalCompiler.h"

PascalInterpreter::PascalInterpreter() = default;
PascalInterpreter::~PascalInterpreter() = default;

void PascalInterpreter::SetSource(const QString& source)
{
    if (source == FSource)
        return;
    FSource = source;
    FProgram.reset();
}

void PascalInterpreter::Compile()
{
    FProgram.reset();
    PascalCompiler compiler(FAdapter, [this](const QString& name, QString& source) {
        bool done = false;
        if (OnGetUnitSource)
            OnGetUnitSource(name, source, done);
        return done;
    });
    FProgram = compiler.Compile(FSource);
}

bool PascalInterpreter::FunctionExists(const QString& unitName, const QString& name) const
{
    if (!FProgram)
        return false;
    const QString unitFolded = PascalFold(unitName);
    for (const auto& unit : FProgram->Units) {
        const bool match = unitName.isEmpty() ? unit->IsMain : unit->Folded == unitFolded;
        if (match)
            return unit->FindRoutine(PascalFold(name)) != nullptr;
    }
    return false;
}
