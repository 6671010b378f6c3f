#pragma once
// Runs a compiled program: walks the bound tree, keeps the frames of running routines on
// its own stack, counts steps, checks the limits and the cancel flag, and hands names it
// does not know to the adapter and the host.

#include "scripting/pascal/PascalAdapter.h"
#include "scripting/pascal/PascalErrors.h"
#include "scripting/pascal/PascalIntrinsics.h"
#include "scripting/pascal/PascalProgram.h"

#include <atomic>
#include <functional>

// One step of a path into a variable: a[i, j], r.Field, obj.Member(args).
struct PascalPathStep {
    enum class Kind : quint8 { Index, Field, Member } K = Kind::Index;
    std::vector<PascalValue> Args;  // Index: the indexes; Member: the arguments
    QString Name;
    QString Folded;
    bool Indexed = false;  // Member arguments written in brackets
};

// Where a by-reference argument points: a variable of the caller, or the value of an
// expression that is no variable, with a path into it. The path is walked at every access.
struct PascalRef {
    PascalValue* Root = nullptr;
    PascalValue Temp;
    bool RootIsTemp = false;
    std::vector<PascalPathStep> Steps;
    PascalValue& RootValue() { return RootIsTemp ? Temp : *Root; }
};

struct PascalStatementEvent {
    const QString& UnitName;
    int Line;
    bool PumpDue;     // about 10 ms passed since the last event that said so
    bool Cancel;      // set by the hook to stop the run
};

// A run is bounded even where its host sets nothing: a script that never ends, or that
// grows without end, must not take the program with it.
struct PascalLimits {
    qint64 MaxSteps = 1000000000;  // statements and loop turns; 0: no budget
    qint64 TimeLimitMs = 0;        // from the start of a run; 0: none
    // What the process may grow by during a run, measured every few milliseconds; 0: no
    // budget.
    qint64 MaxMemoryBytes = qint64(512) << 20;
    int MaxCallDepth = 100000;     // routine frames; the native stack is guarded as well
    qsizetype MaxStringLength = qsizetype(1) << 26;
    qint64 MaxArrayLength = qint64(1) << 22;
    qint64 FinallyAllowance = 10000;  // steps finally blocks may take once a run is stopped
};

struct PascalHooks {
    PascalAdapter* Adapter = nullptr;
    std::function<void(const QString& name, PascalArgs& args, PascalValue& value, bool& done)>* GetValue = nullptr;
    std::function<void(PascalStatementEvent& event)>* Statement = nullptr;
    std::function<qint64()>* Clock = nullptr;
    // The process's memory in bytes.
    std::function<qint64()>* Memory = nullptr;
    const std::atomic<bool>* CancelRequested = nullptr;
    PascalLimits Limits;
};

class PascalEvaluator {
public:
    PascalEvaluator(PascalProgram& program, const PascalHooks& hooks);
    ~PascalEvaluator();

    // Each raises PascalException (uncaught script exception) or PascalAbort.
    void InitializeUnits();
    PascalValue RunMain();
    PascalValue Call(const PRoutine& routine, const std::vector<PascalValue>& args);

    // Where the run was when it stopped.
    const QString& CurrentUnitName() const;
    int CurrentLine() const { return FLine; }

private:
    enum class Flow : quint8 { Normal, Break, Continue, Exit };
    struct FrameGuard;

    PascalValue* PushFrame(int size);

    // Statements.
    Flow Exec(const PNode* n, PascalValue* f);
    Flow ExecFor(const PFor& n, PascalValue* f);
    Flow ExecCase(const PCase& n, PascalValue* f);
    Flow ExecTryExcept(const PTryExcept& n, PascalValue* f);
    Flow ExecTryFinally(const PTryFinally& n, PascalValue* f);
    void ExecAssign(const PAssign& n, PascalValue* f);
    void ExecAssignCell(const PAssignCell& n, PascalValue& cell, PascalValue* f);
    [[noreturn]] void ExecRaise(const PRaise& n, PascalValue* f);
    void Tick(const PNode* n)
    {
        FLine = n->Line;
        if (++FSteps >= FNextCheck || FCancel->load(std::memory_order_relaxed))
            SlowCheck();
        if (FStatementHook)
            CallStatementHook();
    }
    void TickLoop()
    {
        if (++FSteps >= FNextCheck || FCancel->load(std::memory_order_relaxed)) {
            SlowCheck();
            // A loop whose body has no statement ("while True do ;") still lets its host
            // run events when they are due: that is how the user's stop reaches it.
            if (FPumpDue && FStatementHook)
                CallStatementHook();
        }
    }
    void SlowCheck();
    void CallStatementHook();
    [[noreturn]] void Abort(PascalRunError::Reason reason, const QString& message);

    // Expressions.
    PascalValue Eval(const PNode* n, PascalValue* f);
    PascalValue EvalBinary(const PBinary& n, PascalValue* f);
    PascalValue EvalIndex(const PIndex& n, PascalValue* f);
    PascalValue EvalMember(const PMember& n, PascalValue* f);
    PascalValue EvalOpen(const POpen& n, PascalValue* f);
    PascalValue EvalIntrinsic(const PIntrinsicCall& n, PascalValue* f);
    PascalValue EvalSetCtor(const PSetCtor& n, PascalValue* f);
    PascalValue EvalClassTest(const PClassTest& n, PascalValue* f);
    PascalValue CallRoutine(const PRoutine& r, const PNodeList& args, PascalValue* callerFrame);
    PascalValue RunBody(const PRoutine& r, PascalValue* frame);
    void EnterCall();

    // Paths into variables, members of records and objects.
    void BuildRef(const PNode* n, PascalValue* f, PascalRef& ref);
    PascalValue ReadRef(PascalRef& ref);
    void WriteRef(PascalRef& ref, PascalValue value);
    void WriteAt(PascalValue& slot, PascalRef& ref, size_t step, PascalValue&& value);
    PascalValue ReadStep(const PascalValue& container, const PascalPathStep& step);
    PascalValue Element(const PascalValue& container, const PascalValue& index);
    PascalValue GetObjectMember(const PascalValue& target, const QString& name, const QString& folded, PascalArgs& args);
    void SetObjectMember(const PascalValue& target, const QString& name, const QString& folded, PascalArgs& args,
                         const PascalValue& value);
    void CheckString(qsizetype size);

    // Calls outside the script: arguments given as variables may be written back.
    template <class Invoke>
    void CallOutside(const POutsideArgs& call, PascalValue* f, Invoke&& invoke);

    PascalProgram& FProgram;
    PascalHooks FHooks;
    PascalSizeCaps FCaps;
    std::function<void(PascalStatementEvent&)>* FStatementHook = nullptr;
    const std::atomic<bool>* FCancel = nullptr;

    // Step counting and the checks made every so many steps.
    qint64 FSteps = 0;
    qint64 FNextCheck = 0;
    qint64 FStepLimit = INT64_MAX;
    qint64 FStartMs = 0;
    qint64 FLastPumpMs = 0;
    qint64 FLastMemoryMs = 0;
    qint64 FMemoryAtStart = 0;
    bool FPumpDue = false;
    bool FAborting = false;  // a limit stopped the run; finally blocks run on an allowance

    // Where the run is.
    const PascalUnit* FUnit = nullptr;
    int FLine = 0;
    int FDepth = 0;
    const char* FStackLimit = nullptr;

    // Frames: chunks that never move, so references into a caller's frame stay valid.
    struct Chunk {
        std::unique_ptr<PascalValue[]> Values;
        size_t Size = 0;
    };
    std::vector<Chunk> FChunks;
    size_t FChunk = 0;
    size_t FChunkUsed = 0;

    // Exceptions being handled, for "raise;".
    std::vector<PascalException> FHandling;
};
