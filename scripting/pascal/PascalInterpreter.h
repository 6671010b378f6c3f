#pragma once
// The program's Pascal interpreter: holds a source text, compiles it (with the units it uses),
// runs it and calls its routines. Names the script does not declare are asked of the adapter
// (the program's registered units) and then of the host through OnGetValue, at every use.
//
// Compiling calls no hook but OnGetUnitSource and touches no user interface, so a private
// interpreter may compile on a worker thread (the background syntax check). One interpreter
// serves one thread at a time: Compile, Run and CallFunction on a running interpreter raise
// (a host that pumps events from OnStatement could otherwise start a second run on it).
// Globals live from one compile to the next, so routines called one after the other share
// them.

#include "scripting/pascal/PascalAdapter.h"
#include "scripting/pascal/PascalErrors.h"
#include "scripting/pascal/PascalEvaluator.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

struct PascalProgram;

class PascalInterpreter {
public:
    PascalInterpreter();
    ~PascalInterpreter();
    PascalInterpreter(const PascalInterpreter&) = delete;
    PascalInterpreter& operator=(const PascalInterpreter&) = delete;

    // The program text. A different text drops the compiled program and its globals; while
    // a run is on, the text cannot change (PascalRunError, reason Busy).
    void SetSource(const QString& source);
    const QString& Source() const { return FSource; }

    // The program's registered units; not owned, outlives the interpreter. May be null.
    void SetAdapter(PascalAdapter* adapter) { FAdapter = adapter; }

    // Asked for a unit no compiled or registered unit answers; `done` false: no such unit.
    // An empty text is an empty unit.
    std::function<void(const QString& unitName, QString& source, bool& done)> OnGetUnitSource;
    // Asked for a name neither the script nor the adapter knows, with the call's arguments;
    // `done` false: the name stays undeclared (a script exception).
    std::function<void(const QString& name, PascalArgs& args, PascalValue& value, bool& done)> OnGetValue;
    // Before each statement; may set event.Cancel. event.PumpDue says when about 10 ms
    // passed, so a host can let pending events run that often rather than at every statement.
    std::function<void(PascalStatementEvent& event)> OnStatement;

    void SetLimits(const PascalLimits& limits) { FLimits = limits; }
    const PascalLimits& Limits() const { return FLimits; }
    // Milliseconds of a monotonic clock, for the time limit and the pump test.
    void SetClock(std::function<qint64()> clock);
    // The process's memory in bytes, for the memory budget; by default its resident size.
    void SetMemoryProbe(std::function<qint64()> probe);
    // Stops the current run at its next statement; callable from any thread.
    void RequestCancel() { FCancel.store(true, std::memory_order_relaxed); }
    bool IsRunning() const { return FBusy.load(); }

    // Compiles Source (and its units); raises PascalCompileError and keeps no program then.
    void Compile();
    bool IsCompiled() const { return FProgram != nullptr; }
    // Whether the compiled program declares a routine of that name in that unit (empty: the
    // main text). Names compare without case.
    bool FunctionExists(const QString& unitName, const QString& name) const;

    // Compiles when needed and runs: a program its main block, a unit its routine "main".
    // Units initialise once after each compile. Raises PascalCompileError or PascalRunError.
    PascalValue Run();
    // Calls a routine of the main text (or, failing that, of a used unit) with these
    // arguments and gives its result. Raises PascalRunError.
    PascalValue CallFunction(const QString& name, const std::vector<PascalValue>& args);

private:
    class BusyGuard;
    template <class Body>
    PascalValue Execute(Body&& body);

    QString FSource;
    PascalAdapter* FAdapter = nullptr;
    std::unique_ptr<PascalProgram> FProgram;
    bool FInitialized = false;
    PascalLimits FLimits;
    std::function<qint64()> FClock;
    std::function<qint64()> FMemory;
    std::atomic<bool> FBusy{false};
    std::atomic<bool> FCancel{false};
};
