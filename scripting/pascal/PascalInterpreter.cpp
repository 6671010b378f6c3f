/*
 * Takes a Pascal script from source text to result. Run and CallFunction compile when no program
 * is held, then hand a small callable to Execute, which builds an evaluator over the program and
 * turns script exceptions and aborts into PascalRunError. One busy flag covers changing the
 * source, compiling and executing. It is not re-entrant, so a method must release it before
 * calling another that takes it.
 */
#include "scripting/pascal/PascalInterpreter.h"

#include "scripting/pascal/PascalCompiler.h"

#include <chrono>
#include <cstdio>

#include <unistd.h>

namespace {

// The resident size of the process: what the budget counts is memory the run took from
// the system, whatever part of the program allocated it on the script's behalf.
qint64 ResidentBytes()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long long size = 0, resident = 0;
    // The second number is the resident size in pages, hence the page size factor below. An
    // unreadable or malformed file gives 0.
    const int read = std::fscanf(f, "%lld %lld", &size, &resident);
    std::fclose(f);
    return read == 2 ? qint64(resident) * qint64(::sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace

// Holds FBusy for a scope. When the constructor throws, the destructor does not run, so a refused
// second entry leaves the flag set for the run that owns it.
class PascalInterpreter::BusyGuard {
public:
    explicit BusyGuard(PascalInterpreter& interp) : FInterp(interp)
    {
        bool expected = false;
        if (!interp.FBusy.compare_exchange_strong(expected, true))
            throw PascalRunError(PascalRunError::Reason::Busy, QStringLiteral("The script interpreter is already running"),
                                 QString(), QString(), 0);
    }
    ~BusyGuard() { FInterp.FBusy.store(false); }

private:
    PascalInterpreter& FInterp;
};

PascalInterpreter::PascalInterpreter()
{
    FClock = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    FMemory = &ResidentBytes;
}

void PascalInterpreter::SetMemoryProbe(std::function<qint64()> probe)
{
    FMemory = std::move(probe);
}

// Defined here because the unique_ptr needs the complete PascalProgram, which the header only
// declares.
PascalInterpreter::~PascalInterpreter() = default;

void PascalInterpreter::SetClock(std::function<qint64()> clock)
{
    FClock = std::move(clock);
}

void PascalInterpreter::SetSource(const QString& source)
{
    // The same text returns before the guard, so it keeps the program and its globals and is
    // accepted even during a run.
    if (source == FSource)
        return;
    BusyGuard busy(*this);
    FSource = source;
    FProgram.reset();
    FInitialized = false;
}

void PascalInterpreter::Compile()
{
    BusyGuard busy(*this);
    // Dropped before compiling, so a compile that throws leaves no stale program behind.
    FProgram.reset();
    FInitialized = false;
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

template <class Body>
PascalValue PascalInterpreter::Execute(Body&& body)
{
    BusyGuard busy(*this);
    // Cleared under the guard, so a refused call cannot wipe a cancel meant for the active run. A
    // request made before this point is lost.
    FCancel.store(false);
    PascalHooks hooks;
    hooks.Adapter = FAdapter;
    hooks.GetValue = &OnGetValue;
    hooks.Statement = &OnStatement;
    hooks.Clock = &FClock;
    hooks.Memory = &FMemory;
    hooks.CancelRequested = &FCancel;
    hooks.Limits = FLimits;
    // Stands outside the try because the handler asks it for the position of an exception that
    // carries none.
    PascalEvaluator evaluator(*FProgram, hooks);
    try {
        if (!FInitialized) {
            // Marked first: a unit whose initialisation fails is not initialised twice.
            FInitialized = true;
            evaluator.InitializeUnits();
        }
        return body(evaluator);
    } catch (const PascalException& e) {
        const QString unit = e.Located ? e.UnitName : evaluator.CurrentUnitName();
        const int line = e.Located ? e.Line : evaluator.CurrentLine();
        throw PascalRunError(PascalRunError::Reason::ScriptException, e.Object->Message, e.Object->ClassName(), unit, line);
    } catch (const PascalAbort& a) {
        throw PascalRunError(static_cast<PascalRunError::Reason>(a.Reason), a.Message, QString(), a.UnitName, a.Line);
    }
}

PascalValue PascalInterpreter::Run()
{
    if (FBusy.load())
        BusyGuard busy(*this);  // raises
    if (!FProgram)
        Compile();
    return Execute([](PascalEvaluator& e) { return e.RunMain(); });
}

PascalValue PascalInterpreter::CallFunction(const QString& name, const std::vector<PascalValue>& args)
{
    // Tested before the lookup, so a busy interpreter reports Busy and not an undeclared name.
    if (FBusy.load())
        BusyGuard busy(*this);  // raises
    if (!FProgram)
        Compile();
    const QString folded = PascalFold(name);
    const PRoutine* routine = FProgram->Main->FindRoutine(folded);
    // The main text wins, whether or not it exports the routine. After it the units are searched
    // from last to first, exports only: if entries 1 and 2 both export Foo, entry 2 answers.
    for (auto it = FProgram->Units.rbegin(); !routine && it != FProgram->Units.rend(); ++it)
        routine = (*it)->Exported.contains(folded) ? (*it)->FindRoutine(folded) : nullptr;
    if (!routine)
        throw PascalRunError(PascalRunError::Reason::ScriptException, QStringLiteral("Undeclared identifier '%1'").arg(name),
                             QStringLiteral("EScriptError"), FProgram->Main->Name, 0);
    return Execute([&](PascalEvaluator& e) { return e.Call(*routine, args); });
}
