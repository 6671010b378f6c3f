/*
 * Runs a compiled program by walking its tree of nodes. A call takes a frame of value slots from a
 * chunked stack, fills it with arguments and defaults, and passes it to RunBody, which hands the
 * body to Exec. Break, continue and exit travel back as Flow results, while script exceptions and
 * stops travel as two separate C++ exception types, so that handlers can catch the first and not
 * the second. FUnit and FLine hold the current place for error reports. RunMain does not
 * initialize the other units, so InitializeUnits has to come before it.
 */
#include "scripting/pascal/PascalEvaluator.h"

#include "scripting/pascal/PascalOperators.h"

#include <pthread.h>

namespace {

// Counted in values, not bytes. A frame never spans two chunks, so the end of a chunk stays unused
// when the next frame does not fit.
constexpr size_t kChunkValues = 16384;
// Checks of the clock, the step budget and the deadline happen this often.
constexpr qint64 kCheckEvery = 128;
// The shortest gap between two statement events with the pump flag. It is measured at the clock
// checks, so the real gap can be longer.
constexpr qint64 kPumpEveryMs = 10;
// The memory budget is checked this often: reading the process's size costs a system call.
constexpr qint64 kMemoryEveryMs = 5;

// The lowest address the evaluator lets its stack reach: what the thread has, less a margin
// for the callbacks and library code that run below the last check.
const char* StackLimitOfThisThread()
{
    // Null means the limit is unknown, and EnterCall then relies on the call depth alone.
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return nullptr;
    void* addr = nullptr;
    size_t size = 0;
    const bool ok = pthread_attr_getstack(&attr, &addr, &size) == 0;
    pthread_attr_destroy(&attr);
    if (!ok || !addr || size == 0)
        return nullptr;
    // The stack grows down towards addr, so the margin is added to the low end. An 8 MiB stack
    // keeps 1 MiB free, a 512 KiB stack a quarter, 128 KiB.
    const size_t margin = std::min<size_t>(size / 4, 1024 * 1024);
    return static_cast<const char*>(addr) + margin;
}

// Callers return or bind a reference, so the empty name needs storage that outlives the call.
const QString& EmptyName()
{
    static const QString empty;
    return empty;
}

}  // namespace

// Holds a frame for the length of a C++ scope. The old stack position is saved before PushFrame
// changes it, and restored on return or exception alike. Guards must end in the reverse order of
// their creation, or a live frame would be handed out again.
struct PascalEvaluator::FrameGuard {
    FrameGuard(PascalEvaluator& e, int size) : FEval(e), FSize(size), FChunk(e.FChunk), FUsed(e.FChunkUsed)
    {
        Frame = e.PushFrame(size);
    }
    ~FrameGuard()
    {
        // Releases strings, arrays and objects now instead of when the slot is next used, and
        // leaves the slots empty for the next frame.
        for (int i = 0; i < FSize; ++i)
            Frame[i].Clear();
        FEval.FChunk = FChunk;
        FEval.FChunkUsed = FUsed;
    }
    PascalEvaluator& FEval;
    int FSize;
    size_t FChunk;
    size_t FUsed;
    PascalValue* Frame = nullptr;
};

// Clock and CancelRequested are used without a null test, so the host must supply both; the
// statement and memory hooks may be missing.
PascalEvaluator::PascalEvaluator(PascalProgram& program, const PascalHooks& hooks)
    : FProgram(program), FHooks(hooks)
{
    FCaps.MaxString = hooks.Limits.MaxStringLength;
    FCaps.MaxArray = hooks.Limits.MaxArrayLength;
    FStatementHook = hooks.Statement && *hooks.Statement ? hooks.Statement : nullptr;
    FCancel = hooks.CancelRequested;
    // Zero or less means no step limit.
    FStepLimit = hooks.Limits.MaxSteps > 0 ? hooks.Limits.MaxSteps : INT64_MAX;
    // A limit of 50 puts the first check at step 50, not 128, so a small budget is not overrun.
    FNextCheck = std::min(FStepLimit, kCheckEvery);
    FStartMs = (*hooks.Clock)();
    FLastPumpMs = FStartMs;
    FLastMemoryMs = FStartMs;
    // The budget covers growth during the run, so the size at the start is the baseline.
    if (hooks.Limits.MaxMemoryBytes > 0 && hooks.Memory && *hooks.Memory)
        FMemoryAtStart = (*hooks.Memory)();
    // Taken from the constructing thread, so the run must stay on that thread for the comparison
    // in EnterCall to mean anything.
    FStackLimit = StackLimitOfThisThread();
    FUnit = program.Main;
}

PascalEvaluator::~PascalEvaluator() = default;

const QString& PascalEvaluator::CurrentUnitName() const
{
    return FUnit ? FUnit->Name : EmptyName();
}

// Hands out the next free slots, which the caller must fill. With 16380 of 16384 values used, a
// frame of 10 moves to the start of the next chunk, and the guard later returns to 16380. Chunks
// after the current one are free, because frames are released in reverse order.
PascalValue* PascalEvaluator::PushFrame(int size)
{
    const size_t need = static_cast<size_t>(size);
    if (FChunks.empty() || FChunkUsed + need > FChunks[FChunk].Size) {
        // The next chunk large enough; a frame larger than a chunk gets one of its own.
        size_t next = FChunks.empty() ? 0 : FChunk + 1;
        while (next < FChunks.size() && FChunks[next].Size < need)
            ++next;
        if (next >= FChunks.size()) {
            Chunk c;
            c.Size = std::max(kChunkValues, need);
            // The values live in their own allocation, so growing the list of chunks does not move
            // them, and pointers to frames in use stay valid.
            c.Values = std::make_unique<PascalValue[]>(c.Size);
            FChunks.push_back(std::move(c));
            next = FChunks.size() - 1;
        }
        FChunk = next;
        FChunkUsed = 0;
    }
    PascalValue* frame = FChunks[FChunk].Values.get() + FChunkUsed;
    FChunkUsed += need;
    return frame;
}

// Throws a type that ExecTryExcept does not catch, so a script cannot swallow a stop. The place is
// recorded here, before unwinding restores the caller's unit and line.
void PascalEvaluator::Abort(PascalRunError::Reason reason, const QString& message)
{
    throw PascalAbort{static_cast<int>(reason), message, FUnit ? FUnit->Name : QString(), FLine};
}

// Tests cancel and the step limit on each call outside an abort, but the clock and memory only
// when FNextCheck is reached. With a limit of 300 the checks fall at steps 128, 256 and 300, the
// last of which stops the run.
void PascalEvaluator::SlowCheck()
{
    if (FAborting) {
        // Finally blocks of a stopped run: only the allowance counts.
        if (FSteps >= FStepLimit)
            Abort(PascalRunError::Reason::StepLimit, QStringLiteral("Bloki finally zatrzymanego skryptu działały zbyt długo"));
        // No earlier check is needed, since cancel, time and memory no longer count.
        FNextCheck = FStepLimit;
        return;
    }
    if (FCancel->load(std::memory_order_relaxed))
        Abort(PascalRunError::Reason::Cancelled, QStringLiteral("Skrypt został przerwany"));
    if (FSteps >= FStepLimit)
        Abort(PascalRunError::Reason::StepLimit, QStringLiteral("Skrypt zatrzymany: przekroczono limit kroków"));
    if (FSteps >= FNextCheck) {
        FNextCheck = std::min(FStepLimit, FSteps + kCheckEvery);
        const qint64 now = (*FHooks.Clock)();
        if (FHooks.Limits.TimeLimitMs > 0 && now - FStartMs >= FHooks.Limits.TimeLimitMs)
            Abort(PascalRunError::Reason::Deadline, QStringLiteral("Skrypt zatrzymany: przekroczono limit czasu"));
        if (now - FLastPumpMs >= kPumpEveryMs) {
            // Only noted here; the next statement event carries it to the host.
            FPumpDue = true;
            FLastPumpMs = now;
        }
        if (FHooks.Limits.MaxMemoryBytes > 0 && FHooks.Memory && *FHooks.Memory && now - FLastMemoryMs >= kMemoryEveryMs) {
            FLastMemoryMs = now;
            if ((*FHooks.Memory)() - FMemoryAtStart > FHooks.Limits.MaxMemoryBytes)
                Abort(PascalRunError::Reason::MemoryLimit, QStringLiteral("Skrypt zatrzymany: przekroczono limit pamięci"));
        }
    }
}

void PascalEvaluator::CallStatementHook()
{
    // The host is not asked again during an abort, so its hook cannot interrupt the finally
    // blocks.
    if (FAborting)
        return;
    PascalStatementEvent event{FUnit ? FUnit->Name : EmptyName(), FLine, FPumpDue, false};
    // Cleared before the call, so one due pump is reported once even if the hook throws.
    FPumpDue = false;
    try {
        (*FStatementHook)(event);
    } catch (const PascalAbort&) {
        // Must come before the catch-all, which would turn a stop into an exception the script can
        // catch.
        throw;
    } catch (...) {
        // A failing hook becomes a script exception at the current statement, which try/except can
        // handle.
        throw PascalExceptionFromCurrent();
    }
    if (event.Cancel)
        Abort(PascalRunError::Reason::Cancelled, QStringLiteral("Skrypt został przerwany"));
}

// Runs before the frame is taken and the depth is raised, so a refused call leaves nothing to
// undo. With MaxCallDepth 3, calls made at depths 0, 1 and 2 pass and one at depth 3 stops the
// run.
void PascalEvaluator::EnterCall()
{
    if (FDepth >= FHooks.Limits.MaxCallDepth)
        Abort(PascalRunError::Reason::CallDepth, QStringLiteral("Przepełnienie stosu: zbyt głęboka rekurencja"));
    // The address of a local shows how far the native stack has come. This also catches deep
    // nesting that FDepth does not count, such as calls inside arguments.
    char probe;
    if (FStackLimit && &probe < FStackLimit)
        Abort(PascalRunError::Reason::CallDepth, QStringLiteral("Przepełnienie stosu: zbyt głęboka rekurencja"));
}

// ---------------------------------------------------------------- running

void PascalEvaluator::InitializeUnits()
{
    for (const auto& unit : FProgram.Units) {
        // The main program's body is left to RunMain, or it would run twice. A main text that is
        // itself a unit has its initialization run here.
        if (unit->Init && !(unit->IsMain && !FProgram.MainIsUnit)) {
            FrameGuard frame(*this, unit->Init->FrameSize);
            // A new frame's slots are empty, so variables get their typed starting values from
            // here.
            for (int i = 0; i < unit->Init->FrameSize; ++i)
                frame.Frame[i] = unit->Init->SlotDefaults[i];
            RunBody(*unit->Init, frame.Frame);
        }
    }
}

PascalValue PascalEvaluator::RunMain()
{
    PascalUnit& main = *FProgram.Main;
    if (!FProgram.MainIsUnit) {
        if (!main.Init)
            return {};
        FrameGuard frame(*this, main.Init->FrameSize);
        for (int i = 0; i < main.Init->FrameSize; ++i)
            frame.Frame[i] = main.Init->SlotDefaults[i];
        return RunBody(*main.Init, frame.Frame);
    }
    // A unit runs its main routine.
    const PRoutine* r = main.FindRoutine(u"main");
    if (!r)
        return {};
    // Passes no arguments, so a main routine with parameters raises "Not enough parameters".
    return Call(*r, {});
}

// Entry for calls whose arguments are already values. The counts must match exactly, and a
// mismatch is a script exception raised before a frame is taken.
PascalValue PascalEvaluator::Call(const PRoutine& r, const std::vector<PascalValue>& args)
{
    if (args.size() > r.Params.size())
        PascalRaise(u"EScriptError", QStringLiteral("Too many actual parameters"));
    if (args.size() < r.Params.size())
        PascalRaise(u"EScriptError", QStringLiteral("Not enough parameters"));
    EnterCall();
    FrameGuard frame(*this, r.FrameSize);
    PascalValue* f = frame.Frame;
    std::vector<std::shared_ptr<PascalRef>> refs;
    for (size_t i = 0; i < r.Params.size(); ++i) {
        if (r.Params[i].ByRef()) {
            // A by-reference parameter called from the host writes into a temporary.
            auto ref = std::make_shared<PascalRef>();
            // The routine can read and write the parameter as usual, but the change ends with the
            // temporary and does not reach args.
            ref->Temp = args[i];
            ref->RootIsTemp = true;
            f[i] = PascalValue::Reference(std::move(ref));
        } else {
            f[i] = r.Params[i].Type->Convert(args[i]);
        }
    }
    // Defaults are indexed by slot number, not from zero: with 2 parameters and 5 slots, slots 2
    // to 4 take defaults 2 to 4.
    for (size_t i = r.Params.size(); i < static_cast<size_t>(r.FrameSize); ++i)
        f[i] = r.SlotDefaults[i];
    ++FDepth;
    // Lowers the depth on an exception too; otherwise caught errors would slowly use up the call
    // limit.
    struct DepthBack {
        int& d;
        ~DepthBack() { --d; }
    } back{FDepth};
    return RunBody(r, f);
}

// Calls a routine from script code. Arguments are evaluated from left to right in the caller's
// frame, and FUnit, FLine and FDepth still belong to the caller meanwhile, so an error in an
// argument is reported at the call. Needs one argument node per parameter, as the count is not
// tested here.
PascalValue PascalEvaluator::CallRoutine(const PRoutine& r, const PNodeList& args, PascalValue* callerFrame)
{
    EnterCall();
    FrameGuard frame(*this, r.FrameSize);
    PascalValue* f = frame.Frame;
    const size_t params = r.Params.size();
    for (size_t i = 0; i < params; ++i) {
        const PRoutine::Param& p = r.Params[i];
        if (p.ByRef()) {
            auto ref = std::make_shared<PascalRef>();
            // Binds the parameter to the caller's variable or element itself, so writes in the
            // routine reach it.
            BuildRef(args[i].get(), callerFrame, *ref);
            f[i] = PascalValue::Reference(std::move(ref));
        } else {
            PascalValue v = Eval(args[i].get(), callerFrame);
            // A value that already fits is moved in, which spares a conversion.
            f[i] = p.Type->Accepts(v) ? std::move(v) : p.Type->Convert(std::move(v));
        }
    }
    for (size_t i = params; i < static_cast<size_t>(r.FrameSize); ++i)
        f[i] = r.SlotDefaults[i];
    ++FDepth;
    const PascalUnit* unit = FUnit;
    const int line = FLine;
    // Puts the caller's place back after a return or an exception. RunBody has recorded the place
    // of the error by then, so restoring does not lose it.
    struct Back {
        PascalEvaluator& e;
        const PascalUnit* unit;
        int line;
        ~Back()
        {
            --e.FDepth;
            e.FUnit = unit;
            e.FLine = line;
        }
    } back{*this, unit, line};
    return RunBody(r, f);
}

// Runs a body in a frame that is already filled. The Flow result is dropped, which is where an
// exit statement ends.
PascalValue PascalEvaluator::RunBody(const PRoutine& r, PascalValue* frame)
{
    FUnit = r.Unit;
    try {
        Exec(r.Body.get(), frame);
    } catch (PascalException& e) {
        // The innermost routine marks the place and outer ones leave it alone, so the report names
        // where the error happened and not the calls above it.
        if (!e.Located) {
            e.Located = true;
            e.UnitName = FUnit ? FUnit->Name : QString();
            e.Line = FLine;
        }
        // Rethrows the same object, so the place written through the reference goes along.
        throw;
    } catch (const std::bad_alloc&) {
        PascalException e = PascalExceptionFromCurrent();
        e.Located = true;
        e.UnitName = FUnit ? FUnit->Name : QString();
        e.Line = FLine;
        throw e;
    }
    // The result is moved out before the caller's frame guard clears the slots.
    if (r.ResultSlot >= 0)
        return std::move(frame[r.ResultSlot]);
    return {};
}

// ---------------------------------------------------------------- statements

PascalEvaluator::Flow PascalEvaluator::Exec(const PNode* n, PascalValue* f)
{
    switch (n->Kind) {
    case PNodeKind::Block:
        for (const PNodePtr& s : static_cast<const PBlock*>(n)->Stmts) {
            const Flow flow = Exec(s.get(), f);
            if (flow != Flow::Normal)
                return flow;
        }
        return Flow::Normal;
    case PNodeKind::Empty:
        return Flow::Normal;
    case PNodeKind::AssignLocal: {
        Tick(n);
        const auto& a = *static_cast<const PAssignCell*>(n);
        // The slot reference stays valid while the value is evaluated, even if that calls routines
        // and adds chunks.
        ExecAssignCell(a, f[a.Slot], f);
        return Flow::Normal;
    }
    case PNodeKind::AssignGlobal: {
        Tick(n);
        const auto& a = *static_cast<const PAssignCell*>(n);
        ExecAssignCell(a, *a.Cell, f);
        return Flow::Normal;
    }
    case PNodeKind::Assign:
        Tick(n);
        ExecAssign(*static_cast<const PAssign*>(n), f);
        return Flow::Normal;
    case PNodeKind::ExprStmt: {
        Tick(n);
        const PNode* e = static_cast<const PExprStmt*>(n)->Expr.get();
        if (e->Kind == PNodeKind::Member) {
            const auto& m = *static_cast<const PMember*>(e);
            // The call comes first, because it needs the object that the variable is about to
            // lose.
            Eval(e, f);
            // Freeing an object leaves the variable that held it empty.
            if (!m.HasArgs && m.Folded == u"free") {
                switch (m.Base->Kind) {
                case PNodeKind::Local:
                case PNodeKind::Global:
                case PNodeKind::RefParam: {
                    PascalRef ref;
                    BuildRef(m.Base.get(), f, ref);
                    // A reference with steps leads into something else, such as an array element,
                    // and is left unchanged.
                    if (ref.Steps.empty())
                        WriteRef(ref, PascalValue());
                    break;
                }
                default:
                    break;
                }
            }
        } else {
            Eval(e, f);
        }
        return Flow::Normal;
    }
    case PNodeKind::If: {
        Tick(n);
        const auto& s = *static_cast<const PIf*>(n);
        const PascalValue c = Eval(s.Cond.get(), f);
        const bool yes = c.Kind() == PascalKind::Boolean ? c.RawBool() : c.ToBool();
        if (yes)
            return Exec(s.Then.get(), f);
        if (s.Else)
            return Exec(s.Else.get(), f);
        return Flow::Normal;
    }
    case PNodeKind::Case:
        Tick(n);
        return ExecCase(*static_cast<const PCase*>(n), f);
    case PNodeKind::For:
        Tick(n);
        return ExecFor(*static_cast<const PFor*>(n), f);
    case PNodeKind::While: {
        Tick(n);
        const auto& s = *static_cast<const PLoop*>(n);
        for (;;) {
            // Counts each round, so an endless loop with an empty body still reaches the limits
            // and the cancel test. Continue needs no case of its own: it goes on to the next test
            // of the condition.
            TickLoop();
            const PascalValue c = Eval(s.Cond.get(), f);
            if (!(c.Kind() == PascalKind::Boolean ? c.RawBool() : c.ToBool()))
                return Flow::Normal;
            const Flow flow = Exec(s.Body.get(), f);
            if (flow == Flow::Break)
                return Flow::Normal;
            if (flow == Flow::Exit)
                return flow;
        }
    }
    case PNodeKind::Repeat: {
        Tick(n);
        const auto& s = *static_cast<const PLoop*>(n);
        for (;;) {
            TickLoop();
            const Flow flow = Exec(s.Body.get(), f);
            if (flow == Flow::Break)
                return Flow::Normal;
            if (flow == Flow::Exit)
                return flow;
            // Continue also arrives here, so it tests the until condition before the next round.
            const PascalValue c = Eval(s.Cond.get(), f);
            if (c.Kind() == PascalKind::Boolean ? c.RawBool() : c.ToBool())
                return Flow::Normal;
        }
    }
    case PNodeKind::Break:
        Tick(n);
        return Flow::Break;
    case PNodeKind::Continue:
        Tick(n);
        return Flow::Continue;
    case PNodeKind::Exit: {
        Tick(n);
        const auto& s = *static_cast<const PExit*>(n);
        if (s.Value) {
            PascalValue v = Eval(s.Value.get(), f);
            // Stored in the result slot, from which RunBody returns it.
            f[s.ResultSlot] = s.ResultType->Accepts(v) ? std::move(v) : s.ResultType->Convert(std::move(v));
        }
        return Flow::Exit;
    }
    case PNodeKind::TryExcept:
        Tick(n);
        return ExecTryExcept(*static_cast<const PTryExcept*>(n), f);
    case PNodeKind::TryFinally:
        Tick(n);
        return ExecTryFinally(*static_cast<const PTryFinally*>(n), f);
    case PNodeKind::Raise:
        Tick(n);
        // Throws on each of its paths, so control does not run on into the default case.
        ExecRaise(*static_cast<const PRaise*>(n), f);
    default:
        break;
    }
    // Other kinds are expressions used as statements; the value is dropped.
    Tick(n);
    Eval(n, f);
    return Flow::Normal;
}

// Assigns to a plain variable. With AppendToSelf, Value holds just the part to add, and the
// variable itself is the left operand.
void PascalEvaluator::ExecAssignCell(const PAssignCell& n, PascalValue& cell, PascalValue* f)
{
    if (n.AppendToSelf) {
        PascalValue rhs = Eval(n.Value.get(), f);
        if (cell.IsString() && rhs.IsString()) {
            // s := s + x: grown in place instead of copied.
            CheckString(cell.RawString().size() + rhs.RawString().size());
            cell.RawStringRef().append(rhs.RawString());
            return;
        }
        // If one side is a string, the lengths of both as text count: 'ab' and 12 make 4. Two
        // numbers need no check.
        if (cell.IsString() || rhs.IsString())
            CheckString(cell.ToString().size() + rhs.ToString().size());
        PascalValue sum = PascalBinary(PascalTok::Plus, cell, rhs);
        cell = n.Type->Accepts(sum) ? std::move(sum) : n.Type->Convert(std::move(sum));
        return;
    }
    PascalValue v = Eval(n.Value.get(), f);
    if (n.Type->Accepts(v))
        cell = std::move(v);
    else
        cell = n.Type->Convert(std::move(v));
}

void PascalEvaluator::ExecAssign(const PAssign& n, PascalValue* f)
{
    const PNode* target = n.Target.get();
    // a[i] := v on an array variable: no path to build.
    if (target->Kind == PNodeKind::Index) {
        const auto& x = *static_cast<const PIndex*>(target);
        if (x.Indexes.size() == 1 && (x.Base->Kind == PNodeKind::Local || x.Base->Kind == PNodeKind::Global)) {
            PascalValue& base = x.Base->Kind == PNodeKind::Local ? f[static_cast<const PLocal&>(*x.Base).Slot]
                                                                 : *static_cast<const PGlobal&>(*x.Base).Cell;
            if (base.Kind() == PascalKind::Array) {
                const PascalValue index = Eval(x.Indexes[0].get(), f);
                PascalValue value = Eval(n.Value.get(), f);
                // Evaluating the index or value can run script code that assigns the variable, so
                // its kind is tested again, and the array is fetched only now to avoid holding one
                // that was replaced.
                if (base.Kind() == PascalKind::Array) {
                    PascalArrayData& a = base.MutableArray();
                    // For an array from 1 to 3, index 3 gives position 2, while 0 gives -1 and 4
                    // gives 3, both refused.
                    const qint64 i = index.ToInt64() - a.Low;
                    if (i < 0 || i >= static_cast<qint64>(a.Items.size()))
                        PascalRaise(u"ERangeError", QStringLiteral("Range check error"));
                    if (a.ElementType && !a.ElementType->Accepts(value))
                        value = a.ElementType->Convert(std::move(value));
                    a.Items[static_cast<size_t>(i)] = std::move(value);
                    return;
                }
                // The variable stopped being an array meanwhile, so the general write is used with
                // the index already computed; evaluating it again would repeat its side effects.
                PascalRef ref;
                ref.Root = &base;
                ref.Steps.emplace_back();
                ref.Steps.back().Args.push_back(index);
                WriteRef(ref, std::move(value));
                return;
            }
        }
    }
    PascalRef ref;
    // The target's own parts are evaluated before the value, the same order as in the array case
    // above.
    BuildRef(target, f, ref);
    PascalValue value = Eval(n.Value.get(), f);
    if (n.Type && !n.Type->Accepts(value))
        value = n.Type->Convert(std::move(value));
    WriteRef(ref, std::move(value));
}

// Start and limit are evaluated once, and the count is kept in i. Assigning to the loop variable
// in the body therefore does not change the number of rounds, as the next round overwrites it.
PascalEvaluator::Flow PascalEvaluator::ExecFor(const PFor& n, PascalValue* f)
{
    PascalValue& var = n.Var->Kind == PNodeKind::Local ? f[static_cast<const PLocal&>(*n.Var).Slot]
                                                        : *static_cast<const PGlobal&>(*n.Var).Cell;
    const PascalValue start = Eval(n.Start.get(), f);
    const PascalValue limit = Eval(n.Limit.get(), f);
    enum class Mode { Integer, Char, Boolean } mode = Mode::Integer;
    qint64 from = 0;
    qint64 to = 0;
    auto ordinal = [&](const PascalValue& v, Mode& m) -> qint64 {
        // A string of one character counts by its code: 'a' to 'c' runs from 97 to 99. The kind of
        // the start value decides what the variable holds; that of the limit is not used.
        if (v.IsString() && v.RawString().size() == 1) {
            m = Mode::Char;
            return v.RawString()[0].unicode();
        }
        if (v.Kind() == PascalKind::Boolean) {
            m = Mode::Boolean;
            return v.RawInt();
        }
        return v.ToInt64();
    };
    Mode limitMode = Mode::Integer;
    from = ordinal(start, mode);
    to = ordinal(limit, limitMode);
    // One width for the whole loop: 1 to 3000000000 passes the 32-bit maximum of 2147483647, so
    // even the first value is Int64.
    const bool wide = from > INT32_MAX || from < INT32_MIN || to > INT32_MAX || to < INT32_MIN
                      || start.IntType() == PascalIntType::Int64;
    // An empty range leaves the variable untouched.
    if (n.Downto ? from < to : from > to)
        return Flow::Normal;
    for (qint64 i = from;; i += n.Downto ? -1 : 1) {
        switch (mode) {
        case Mode::Integer: var = PascalValue::Integer(i, wide ? PascalIntType::Int64 : PascalIntType::Int32); break;
        case Mode::Char: var = PascalValue::String(QString(QChar(char16_t(i)))); break;
        case Mode::Boolean: var = PascalValue::Boolean(i != 0); break;
        }
        TickLoop();
        const Flow flow = Exec(n.Body.get(), f);
        if (flow == Flow::Break)
            break;
        if (flow == Flow::Exit)
            return flow;
        // Tested before stepping, so i never goes past the limit and cannot overflow at the
        // largest Int64. The variable keeps the last value used.
        if (i == to)
            break;
    }
    return Flow::Normal;
}

// Evaluates the selector once and runs the first arm with a matching label, so earlier arms win
// where labels overlap. Range ends are included: 1..5 matches 5.
PascalEvaluator::Flow PascalEvaluator::ExecCase(const PCase& n, PascalValue* f)
{
    const PascalValue sel = Eval(n.Selector.get(), f);
    for (const PCase::Arm& arm : n.Arms) {
        for (const PCase::Label& label : arm.Labels) {
            const bool hit = label.IsRange ? PascalCompare(label.Low, sel) <= 0 && PascalCompare(sel, label.High) <= 0
                                           : (sel.IsInteger() && label.Low.IsInteger() ? sel.RawInt() == label.Low.RawInt()
                                                                                        : PascalEqual(sel, label.Low));
            if (hit)
                return Exec(arm.Body.get(), f);
        }
    }
    if (n.Else)
        return Exec(n.Else.get(), f);
    return Flow::Normal;
}

// Catches script exceptions and failed allocations; a stop passes through. The handler runs after
// the C++ catch block has ended, with the exception held in caught.
PascalEvaluator::Flow PascalEvaluator::ExecTryExcept(const PTryExcept& n, PascalValue* f)
{
    std::optional<PascalException> caught;
    try {
        return Exec(n.Body.get(), f);
    } catch (PascalException& e) {
        caught = std::move(e);
    } catch (const std::bad_alloc&) {
        caught = PascalExceptionFromCurrent();
    }
    // Must be done before the handler runs, since its statements move FLine.
    if (!caught->Located) {
        caught->Located = true;
        caught->UnitName = FUnit ? FUnit->Name : QString();
        caught->Line = FLine;
    }
    const PNode* body = nullptr;
    int varSlot = -1;
    if (n.HasHandlers) {
        for (const PTryExcept::Handler& h : n.Handlers) {
            // The first match wins, so a handler for Exception placed before one for EDivByZero
            // takes both.
            if (caught->Object->InheritsFrom(h.ClassFolded)) {
                body = h.Body.get();
                varSlot = h.VarSlot;
                break;
            }
        }
        if (!body)
            body = n.Otherwise.get();
        // Nothing matched: the exception goes on with its recorded place.
        if (!body)
            throw *caught;
    } else {
        body = n.Otherwise.get();
    }
    if (varSlot >= 0)
        f[varSlot] = PascalValue::Object(caught->Object);
    // The innermost handled exception is on top, where a raise without an object finds it. Pop
    // removes it even when the handler throws.
    FHandling.push_back(std::move(*caught));
    struct Pop {
        std::vector<PascalException>& v;
        ~Pop() { v.pop_back(); }
    } pop{FHandling};
    const Flow flow = Exec(body, f);
    // Drops the variable's hold on the exception object once the handler is done.
    if (varSlot >= 0)
        f[varSlot] = PascalValue::Nil();
    return flow;
}

PascalEvaluator::Flow PascalEvaluator::ExecTryFinally(const PTryFinally& n, PascalValue* f)
{
    Flow flow = Flow::Normal;
    try {
        flow = Exec(n.Body.get(), f);
    } catch (const PascalAbort&) {
        // A stopped run still runs its finally blocks, on a small allowance of steps; script
        // exceptions raised there cannot replace the stop.
        if (!FAborting) {
            FAborting = true;
            // Granted once per run. If the stop comes at step 1000 with an allowance of 200, all
            // the finally blocks passed on the way out share the steps up to 1200.
            FStepLimit = FSteps + FHooks.Limits.FinallyAllowance;
            FNextCheck = FStepLimit;
        }
        try {
            Exec(n.Finally.get(), f);
        } catch (const PascalException&) {
        } catch (const PascalAbort&) {
            // The allowance ran out: the original stop goes on.
        }
        throw;
    } catch (...) {
        // An exception raised in the finally block leaves from here and takes the place of the
        // first one.
        const Flow after = Exec(n.Finally.get(), f);
        if (after == Flow::Exit || after == Flow::Break || after == Flow::Continue)
            return after;  // leaving the finally block drops the exception
        throw;
    }
    const Flow after = Exec(n.Finally.get(), f);
    // A jump in the finally block wins over the body's: break there replaces an exit from the
    // body.
    return after != Flow::Normal ? after : flow;
}

// Without an object, raises the exception now being handled again, with its first place kept.
// FHandling belongs to the whole run, so a routine called from a handler can do this too.
void PascalEvaluator::ExecRaise(const PRaise& n, PascalValue* f)
{
    if (!n.Object) {
        if (FHandling.empty())
            PascalRaise(u"EScriptError", QStringLiteral("Re-raising an exception only allowed in exception handler"));
        throw PascalException(FHandling.back());
    }
    const PascalValue v = Eval(n.Object.get(), f);
    std::shared_ptr<PascalExceptionObject> object;
    if (v.Kind() == PascalKind::Object)
        object = std::dynamic_pointer_cast<PascalExceptionObject>(v.RawObject());
    // Also reached for nil and for values that are not objects.
    if (!object)
        PascalRaise(u"EInvalidCast", QStringLiteral("Only exception objects can be raised"));
    PascalException e(std::move(object));
    // Raising a caught object again by name gives it this statement's line, unlike the bare form
    // above.
    e.Located = true;
    e.UnitName = FUnit ? FUnit->Name : QString();
    e.Line = n.Line;
    throw e;
}
