/*
 * Turns Pascal source into a program of bound nodes, with names resolved to slots, cells, routines
 * or constants where the script's own text settles them. Compile parses the main text, UseUnit
 * binds the units it uses first, and a UnitBinder takes each syntax tree through declarations,
 * routine bodies and the initialization block. Lookup decides what a name means and the Bind
 * functions build nodes from its answer. A name it cannot find in an expression is left open for
 * the run, while a detected error throws PascalCompileError and ends the compile. Finished units,
 * the chain in progress and the declared size are shared through the compiler.
 */
#include "scripting/pascal/PascalCompiler.h"

#include "scripting/pascal/PascalErrors.h"
#include "scripting/pascal/PascalIntrinsics.h"
#include "scripting/pascal/PascalOperators.h"
#include "scripting/pascal/PascalParser.h"

#include <QSet>

PascalAdapter::~PascalAdapter() = default;

// Searches the unit's whole symbol table, not only its exports, so a routine that just the
// implementation part declares is found too. The name must be folded; the name of a constant, type
// or variable gives null, as an unknown one does.
const PRoutine* PascalUnit::FindRoutine(QStringView folded) const
{
    const auto it = Symbols.constFind(folded.toString());
    if (it == Symbols.constEnd() || it->K != PSymbol::Kind::Routine)
        return nullptr;
    return it->Routine;
}

namespace {

// Constant texts are folded at compile time; one this long is refused rather than built.
constexpr qsizetype kMaxConstString = 1 << 20;

// One row per built-in routine. The binder checks the argument count against minArgs and maxArgs,
// and insists that byRefArg can be written: setlength takes exactly 2 arguments and writes to
// argument 0, while insert writes to argument 1. Names must be in lower case, since they are
// compared with folded identifiers.
struct IntrinsicInfo {
    const char* name;
    PascalIntrinsic id;
    int minArgs;
    int maxArgs;      // -1: any
    int byRefArg;     // the argument that must be a variable, or -1
};

const IntrinsicInfo kIntrinsics[] = {
    {"length", PascalIntrinsic::Length, 1, 1, -1},
    {"setlength", PascalIntrinsic::SetLength, 2, 2, 0},
    {"copy", PascalIntrinsic::Copy, 2, 3, -1},
    {"pos", PascalIntrinsic::Pos, 2, 3, -1},
    {"insert", PascalIntrinsic::Insert, 3, 3, 1},
    {"delete", PascalIntrinsic::Delete, 3, 3, 0},
    {"concat", PascalIntrinsic::Concat, 1, -1, -1},
    {"stringofchar", PascalIntrinsic::StringOfChar, 2, 2, -1},
    {"inc", PascalIntrinsic::Inc, 1, 2, 0},
    {"dec", PascalIntrinsic::Dec, 1, 2, 0},
    {"ord", PascalIntrinsic::Ord, 1, 1, -1},
    {"chr", PascalIntrinsic::Chr, 1, 1, -1},
    {"succ", PascalIntrinsic::Succ, 1, 1, -1},
    {"pred", PascalIntrinsic::Pred, 1, 1, -1},
    {"odd", PascalIntrinsic::Odd, 1, 1, -1},
    {"high", PascalIntrinsic::High, 1, 1, -1},
    {"low", PascalIntrinsic::Low, 1, 1, -1},
    {"assigned", PascalIntrinsic::Assigned, 1, 1, -1},
    {"abs", PascalIntrinsic::Abs, 1, 1, -1},
    {"sqr", PascalIntrinsic::Sqr, 1, 1, -1},
    {"trunc", PascalIntrinsic::Trunc, 1, 1, -1},
    {"round", PascalIntrinsic::Round, 1, 1, -1},
};

const IntrinsicInfo* FindIntrinsic(QStringView folded)
{
    for (const IntrinsicInfo& i : kIntrinsics)
        if (folded == QLatin1String(i.name))
            return &i;
    return nullptr;
}

// Judges the bound node, not the syntax. A member counts when it has no argument list or when its
// arguments stand in brackets: obj.Width and obj.Items[2] can be written, obj.Find(2) and
// obj.Find() cannot. A const parameter binds to a plain local node and passes here, so the
// by-reference checks also ask CheckWritable.
bool IsAssignable(const PNode& n)
{
    switch (n.Kind) {
    case PNodeKind::Local:
    case PNodeKind::RefParam:
    case PNodeKind::Global:
    case PNodeKind::Index:
        return true;
    case PNodeKind::Member:
        return !static_cast<const PMember&>(n).HasArgs || static_cast<const PMember&>(n).Call.Indexed;
    default:
        return false;
    }
}

// Nodes whose evaluation runs no script code and changes nothing.
bool IsPure(const PNode& n)
{
    // Calls, open names and members fall to the default and count as impure. The append shortcut
    // in BindAssign relies on this: it drops the separate read of the variable, which goes
    // unnoticed only if the right operand cannot change that variable.
    switch (n.Kind) {
    case PNodeKind::Const:
    case PNodeKind::Local:
    case PNodeKind::RefParam:
    case PNodeKind::Global:
        return true;
    case PNodeKind::Unary: return IsPure(*static_cast<const PUnary&>(n).Operand);
    case PNodeKind::Binary: {
        const auto& b = static_cast<const PBinary&>(n);
        return IsPure(*b.Left) && IsPure(*b.Right);
    }
    case PNodeKind::Cast: return IsPure(*static_cast<const PCast&>(n).Operand);
    case PNodeKind::Index: {
        const auto& x = static_cast<const PIndex&>(n);
        if (!IsPure(*x.Base))
            return false;
        for (const auto& i : x.Indexes)
            if (!IsPure(*i))
                return false;
        return true;
    }
    case PNodeKind::Intrinsic: {
        const auto& c = static_cast<const PIntrinsicCall&>(n);
        switch (c.Id) {
        case PascalIntrinsic::SetLength:
        case PascalIntrinsic::Insert:
        case PascalIntrinsic::Delete:
        case PascalIntrinsic::Inc:
        case PascalIntrinsic::Dec:
            return false;
        default:
            break;
        }
        for (const auto& a : c.Args)
            if (!IsPure(*a))
                return false;
        return true;
    }
    default:
        return false;
    }
}

template <class T>
std::unique_ptr<T> Make(SynPos pos)
{
    auto n = std::make_unique<T>();
    n->Line = pos.Line;
    n->Column = pos.Column;
    return n;
}

PNodePtr MakeConst(SynPos pos, PascalValue v)
{
    auto c = Make<PConst>(pos);
    c->Value = std::move(v);
    return c;
}

}  // namespace

// ---------------------------------------------------------------- binding one unit

class PascalCompiler::UnitBinder {
public:
    UnitBinder(PascalCompiler& compiler, PascalUnit& unit) : FCompiler(compiler), FUnit(unit) {}

    void Bind(SynUnit& syn);

private:
    // What a routine-local name stands for. K tells which fields count: a slot uses Slot, Type,
    // ByRef and ReadOnly, a constant uses Value, and a type uses Type. ReadOnly marks const
    // parameters, whose slot is otherwise like any other.
    struct LocalSym {
        enum class Kind : quint8 { Slot, Const, Type } K = Kind::Slot;
        int Slot = 0;
        PascalTypeRef Type;
        bool ByRef = false;
        bool ReadOnly = false;
        PascalValue Value;
    };

    // The state of the routine being bound. Scopes starts with the routine's own names and gains
    // one table for each named exception handler around the current statement, the innermost last.
    // LoopDepth counts the loops around that statement, so that break and continue can be refused
    // outside one.
    struct RoutineCtx {
        PRoutine* Routine = nullptr;
        std::vector<QHash<QString, LocalSym>> Scopes;
        int LoopDepth = 0;

        // Hands out the next frame index and records its type, so SlotTypes[i] describes slot i.
        // Slots are not reused, even when a handler's scope ends. In a function with two
        // parameters and one local variable, the parameters get 0 and 1, the result 2 and the
        // local 3.
        int NewSlot(PascalTypeRef type)
        {
            Routine->SlotTypes.push_back(std::move(type));
            Routine->FrameSize = static_cast<int>(Routine->SlotTypes.size());
            return Routine->FrameSize - 1;
        }
    };

    struct Found {
        enum class Kind : quint8 { None, Local, Symbol, Intrinsic, Class, Type } K = Kind::None;
        LocalSym Local;
        PSymbol Symbol;
        const IntrinsicInfo* Intrinsic = nullptr;
        PascalValue ClassValue;
        PascalTypeRef Type;
    };

    [[noreturn]] void Fail(SynPos pos, const QString& text) const
    {
        throw PascalCompileError(FUnit.Name, pos.Line, pos.Column, text);
    }

    // Declarations.
    void Declare(const PascalType& type, SynPos pos)
    {
        // The count lives in the compiler, so it adds up globals and frame slots across units. It
        // has to run before a type's default value is built, so that the limit is met before the
        // storage is made.
        FCompiler.FDeclaredCells += type.Cells;
        if (FCompiler.FDeclaredCells > kMaxDeclaredCells)
            Fail(pos, QStringLiteral("Too much data declared"));
    }
    void BindDeclarations(SynDeclList& decls, bool interfacePart);
    void DeclareSymbol(SynPos pos, const QString& folded, const QString& name, PSymbol sym, bool exported);
    void DeclareLocal(SynPos pos, const QString& folded, const QString& name, LocalSym sym);
    void BindLocalDeclarations(SynDeclList& decls);
    PRoutine* DeclareRoutine(SynRoutine& syn, bool exported);
    void BindRoutineBody(PRoutine& routine, SynRoutine& syn);
    PascalTypeRef ResolveType(const SynType& type, const QString& declaredName = QString());
    PascalValue ConstValue(const SynExpr& e);
    qint64 ConstOrdinal(const SynExpr& e);

    // Names.
    Found Lookup(const QString& folded) const;

    // Expressions.
    PNodePtr BindExpr(const SynExpr& e);
    PNodePtr BindName(const SynExpr& e, const std::vector<std::unique_ptr<SynExpr>>* args, bool hasParens,
                      SynPos callPos, bool statement);
    PNodePtr BindRoutineCall(const PRoutine& r, const std::vector<std::unique_ptr<SynExpr>>* args, SynPos pos);
    PNodePtr BindIntrinsic(const IntrinsicInfo& info, const std::vector<std::unique_ptr<SynExpr>>* args, SynPos pos);
    void BindOutsideArgs(POutsideArgs& out, const std::vector<std::unique_ptr<SynExpr>>& args, bool indexed);
    PNodePtr BindMember(const SynExpr& member, const std::vector<std::unique_ptr<SynExpr>>* args, bool indexed,
                        bool hasParens, SynPos callPos, bool statement);
    PNodePtr BindClassTest(const SynExpr& e);
    PNodePtr Fold(PNodePtr node, SynPos pos);
    const PascalUnit* UnitQualifier(const SynExpr& e) const;

    // Statements.
    PNodePtr BindStmt(const SynStmt& s);
    PNodePtr BindStmtList(const SynStmtList& list, SynPos pos);
    PNodePtr BindAssign(const SynStmt& s);
    PNodePtr BindCallStmt(const SynStmt& s);
    PNodePtr BindCase(const SynStmt& s);
    PNodePtr BindFor(const SynStmt& s);
    PNodePtr BindTryExcept(const SynStmt& s);
    void CheckWritable(const SynExpr& target, bool varArgument) const;

    PascalCompiler& FCompiler;
    PascalUnit& FUnit;
    RoutineCtx* FCtx = nullptr;  // null at unit level
    // Routines with their syntax, in source order, waiting for Bind. The syntax pointers reach
    // into the tree given to Bind, which must stay alive until the bodies are done.
    std::vector<std::pair<PRoutine*, SynRoutine*>> FBodies;
    bool FInInterface = false;
};

// Works in three passes: declarations, routine bodies, initialization block. Because bodies wait
// until the whole unit is declared, a body can use a routine or global that stands further down in
// the text. Unit-level declarations have no such help: each is resolved as it is met and sees only
// the ones above it.
void PascalCompiler::UnitBinder::Bind(SynUnit& syn)
{
    if (syn.HasInterface) {
        FInInterface = true;
        BindDeclarations(syn.InterfaceDecls, true);
        FInInterface = false;
    }
    // Without an interface part, everything declared here is exported. With one, only the
    // interface declarations are, and the rest stays in Symbols.
    BindDeclarations(syn.Decls, !syn.HasInterface);
    for (const auto& r : FUnit.Routines)
        if (!r->HasBody)
            Fail({r->Line, r->Column}, QStringLiteral("Unsatisfied forward or external declaration '%1'").arg(r->Name));
    for (auto& [routine, synRoutine] : FBodies) {
        BindRoutineBody(*routine, *synRoutine);
        // The syntax of a bound body is not needed again; a long unit keeps less at its peak.
        synRoutine->Body.reset();
        synRoutine->Locals.clear();
        // The slot list is complete only now, since binding the body adds a slot for each named
        // handler variable. SlotDefaults is filled in the same order, so entry i is the starting
        // value of slot i.
        for (const PascalTypeRef& t : routine->SlotTypes) {
            Declare(*t, {routine->Line, routine->Column});
            routine->SlotDefaults.push_back(t->Default());
        }
    }
    // The initialization block is bound as a routine without parameters or result; only handler
    // variables take slots in its frame. It needs a context of its own because the statement
    // binders read FCtx without testing it for null.
    if (syn.Init) {
        auto init = std::make_unique<PRoutine>();
        init->Name = FUnit.Name;
        init->Folded = FUnit.Folded;
        init->Line = syn.Init->Pos.Line;
        init->Column = syn.Init->Pos.Column;
        init->Unit = &FUnit;
        init->HasBody = true;
        init->EndLine = syn.Init->EndPos.Line;
        RoutineCtx ctx;
        ctx.Routine = init.get();
        ctx.Scopes.emplace_back();
        FCtx = &ctx;
        init->Body = BindStmt(*syn.Init);
        FCtx = nullptr;
        for (const PascalTypeRef& t : init->SlotTypes) {
            Declare(*t, syn.Init->Pos);
            init->SlotDefaults.push_back(t->Default());
        }
        FUnit.Init = std::move(init);
    }
}

void PascalCompiler::UnitBinder::DeclareSymbol(SynPos pos, const QString& folded, const QString& name, PSymbol sym,
                                               bool exported)
{
    // Symbols holds the unit-level names and so catches duplicates, while Exported repeats those
    // that other units may see. Each table gets its own copy of the symbol, so what must be
    // shared, a global's value or a routine, is reached through the pointer in it.
    if (FUnit.Symbols.contains(folded))
        Fail(pos, QStringLiteral("Identifier redeclared '%1'").arg(name));
    FUnit.Symbols.insert(folded, sym);
    if (exported)
        FUnit.Exported.insert(folded, sym);
}

void PascalCompiler::UnitBinder::DeclareLocal(SynPos pos, const QString& folded, const QString& name, LocalSym sym)
{
    auto& scope = FCtx->Scopes.back();
    if (scope.contains(folded))
        Fail(pos, QStringLiteral("Identifier redeclared '%1'").arg(name));
    scope.insert(folded, std::move(sym));
}

void PascalCompiler::UnitBinder::BindDeclarations(SynDeclList& decls, bool exported)
{
    // A name is entered only after its type and value have been resolved, so a declaration cannot
    // see itself. With no other A in reach, const A = A + 1 fails as not constant.
    for (SynDecl& d : decls) {
        switch (d.K) {
        case SynDecl::Kind::Const: {
            PSymbol sym;
            sym.K = PSymbol::Kind::Const;
            PascalValue v = ConstValue(*d.Value);
            if (d.Type) {
                sym.Type = ResolveType(*d.Type);
                // A typed constant is converted once, here, and later uses copy the finished
                // value. A conversion that raises becomes a compile error at the value.
                try {
                    v = sym.Type->Convert(std::move(v));
                } catch (const PascalException& e) {
                    Fail(d.Value->Pos, e.Object->Message);
                }
            }
            sym.Value = std::move(v);
            DeclareSymbol(d.Pos, d.Folded, d.Name, std::move(sym), exported);
            break;
        }
        case SynDecl::Kind::Type: {
            PSymbol sym;
            sym.K = PSymbol::Kind::Type;
            sym.Type = ResolveType(*d.Type, d.Name);
            DeclareSymbol(d.Pos, d.Folded, d.Name, std::move(sym), exported);
            break;
        }
        case SynDecl::Kind::Var: {
            PSymbol sym;
            sym.K = PSymbol::Kind::Global;
            sym.Type = ResolveType(*d.Type);
            Declare(*sym.Type, d.Pos);
            PascalValue v = sym.Type->Default();
            if (d.Value) {
                try {
                    v = sym.Type->Convert(ConstValue(*d.Value));
                } catch (const PascalException& e) {
                    Fail(d.Value->Pos, e.Object->Message);
                }
            }
            // The symbol keeps the address of the element just added, and the nodes that read or
            // assign the global copy that address. Globals must therefore keep its elements in
            // place as it grows.
            FUnit.Globals.push_back(std::move(v));
            sym.Cell = &FUnit.Globals.back();
            DeclareSymbol(d.Pos, d.Folded, d.Name, std::move(sym), exported);
            break;
        }
        case SynDecl::Kind::Routine:
            DeclareRoutine(*d.Routine, exported);
            break;
        }
    }
}

// Takes a first declaration as well as the body of a routine announced earlier. In the second case
// the same PRoutine is kept, so the symbols already entered and exported point at the routine that
// gains the body. Parameter and result types are those of the first declaration.
PRoutine* PascalCompiler::UnitBinder::DeclareRoutine(SynRoutine& syn, bool exported)
{
    const SynPos pos = syn.Pos;
    auto existing = FUnit.Symbols.constFind(syn.Folded);
    PRoutine* r = nullptr;
    if (existing != FUnit.Symbols.constEnd()) {
        // An existing name is accepted only for a routine still without a body, and only when this
        // declaration brings one. A second header or a second body is a redeclaration, so routines
        // cannot be overloaded.
        if (existing->K != PSymbol::Kind::Routine || existing->Routine->HasBody || syn.HeaderOnly)
            Fail(pos, QStringLiteral("Identifier redeclared '%1'").arg(syn.Name));
        r = existing->Routine;
        // The body of a routine declared before (interface or forward).
        const bool sameShape = r->IsFunction == syn.IsFunction
                               && (!syn.ParamsGiven || syn.Params.size() == r->Params.size());
        // The body may leave out the parameter list; if it gives one, the count must agree and,
        // below, so must the modes. The one exception is out, which is accepted wherever the first
        // declaration passes by reference: a header with var A allows a body with out A, but not
        // one with a plain A.
        if (!sameShape)
            Fail(pos, QStringLiteral("Declaration of '%1' differs from previous declaration").arg(syn.Name));
        if (syn.ParamsGiven) {
            for (size_t i = 0; i < syn.Params.size(); ++i)
                if (syn.Params[i].ParamMode != r->Params[i].Mode && !(syn.Params[i].ParamMode == SynParam::Mode::Out
                                                                      && r->Params[i].ByRef()))
                    Fail(syn.Params[i].Pos,
                         QStringLiteral("Declaration of '%1' differs from previous declaration").arg(syn.Name));
        } else {
            // Keep the earlier parameter list for the body.
            syn.ParamsGiven = false;
        }
    } else {
        auto owned = std::make_unique<PRoutine>();
        r = owned.get();
        r->Name = syn.Name;
        r->Folded = syn.Folded;
        r->Line = pos.Line;
        r->Column = pos.Column;
        r->Unit = &FUnit;
        r->IsFunction = syn.IsFunction;
        if (syn.IsFunction && !syn.Result)
            Fail(pos, QStringLiteral("Function needs result type"));
        for (const SynParam& p : syn.Params) {
            PRoutine::Param param;
            param.Name = p.Name;
            param.Mode = p.ParamMode;
            param.Type = p.Type ? ResolveType(*p.Type) : PascalType::VariantType();
            r->Params.push_back(std::move(param));
        }
        if (syn.Result)
            r->ResultType = ResolveType(*syn.Result);
        FUnit.Routines.push_back(std::move(owned));
        PSymbol sym;
        sym.K = PSymbol::Kind::Routine;
        sym.Routine = r;
        DeclareSymbol(pos, syn.Folded, syn.Name, sym, exported);
    }
    // The body is only queued here. It is marked as present at once, so that a second body is
    // refused and Bind's test for missing bodies passes.
    if (!syn.HeaderOnly) {
        r->HasBody = true;
        FBodies.emplace_back(r, &syn);
    }
    return r;
}

// Lays out the frame and binds the body. Parameters get the first slots in declaration order, so
// argument i belongs to slot i; the result follows, then the local variables, then handler
// variables as the statements are bound.
void PascalCompiler::UnitBinder::BindRoutineBody(PRoutine& routine, SynRoutine& syn)
{
    RoutineCtx ctx;
    ctx.Routine = &routine;
    ctx.Scopes.emplace_back();
    FCtx = &ctx;
    routine.SlotTypes.clear();
    routine.Line = syn.Pos.Line;
    routine.Column = syn.Pos.Column;
    for (size_t i = 0; i < routine.Params.size(); ++i) {
        const PRoutine::Param& p = routine.Params[i];
        LocalSym sym;
        sym.Slot = ctx.NewSlot(p.Type);
        sym.Type = p.Type;
        sym.ByRef = p.ByRef();
        sym.ReadOnly = p.Mode == SynParam::Mode::Const;
        // Names come from the body's own parameter list when it has one, so a body may rename
        // parameters. Types and modes come from the first declaration either way.
        const SynPos pos = syn.ParamsGiven ? syn.Params[i].Pos : syn.Pos;
        const QString name = syn.ParamsGiven ? syn.Params[i].Name : p.Name;
        DeclareLocal(pos, PascalFold(name), name, std::move(sym));
    }
    if (routine.IsFunction) {
        routine.ResultSlot = ctx.NewSlot(routine.ResultType);
        LocalSym result;
        result.Slot = routine.ResultSlot;
        result.Type = routine.ResultType;
        // A parameter already called Result keeps that name. The result slot can then still be set
        // by assigning to the function's name or through Exit with a value.
        if (!ctx.Scopes.back().contains(QStringLiteral("result")))
            ctx.Scopes.back().insert(QStringLiteral("result"), result);
    }
    BindLocalDeclarations(syn.Locals);
    routine.Body = BindStmt(*syn.Body);
    routine.EndLine = syn.Body->EndPos.Line;
    FCtx = nullptr;
}

void PascalCompiler::UnitBinder::BindLocalDeclarations(SynDeclList& decls)
{
    // Constants and types take no slot; constants are copied into the nodes that use them. Their
    // values are settled at compile time, so a local constant cannot depend on a parameter: that
    // binds to a slot node, which ConstValue refuses.
    for (SynDecl& d : decls) {
        LocalSym sym;
        switch (d.K) {
        case SynDecl::Kind::Const: {
            sym.K = LocalSym::Kind::Const;
            PascalValue v = ConstValue(*d.Value);
            if (d.Type) {
                try {
                    v = ResolveType(*d.Type)->Convert(std::move(v));
                } catch (const PascalException& e) {
                    Fail(d.Value->Pos, e.Object->Message);
                }
            }
            sym.Value = std::move(v);
            break;
        }
        case SynDecl::Kind::Type:
            sym.K = LocalSym::Kind::Type;
            sym.Type = ResolveType(*d.Type, d.Name);
            break;
        case SynDecl::Kind::Var:
            sym.Type = ResolveType(*d.Type);
            sym.Slot = FCtx->NewSlot(sym.Type);
            break;
        case SynDecl::Kind::Routine:
            Fail(d.Pos, QStringLiteral("Nested routines are not supported"));
        }
        DeclareLocal(d.Pos, d.Folded, d.Name, std::move(sym));
    }
}

// declaredName names a record or array introduced by a type declaration; anonymous ones are called
// record or array. Lookup hands back the type object stored for a script's own type, whereas a
// class or an adapter record is wrapped in a new PascalType on each call, so two uses of one class
// do not share an address.
PascalTypeRef PascalCompiler::UnitBinder::ResolveType(const SynType& type, const QString& declaredName)
{
    switch (type.K) {
    case SynType::Kind::Named: {
        const Found f = Lookup(type.Folded);
        if (f.K == Found::Kind::Type)
            return f.Type;
        if (f.K == Found::Kind::Class) {
            auto t = std::make_shared<PascalType>(PascalType::Kind::Object, f.ClassValue.RawClass()->Name());
            t->ClassRef = f.ClassValue.RawClass();
            return t;
        }
        if (f.K != Found::Kind::None)
            Fail(type.Pos, QStringLiteral("'%1' is not a type").arg(type.Name));
        if (FCompiler.FAdapter) {
            if (auto rec = FCompiler.FAdapter->FindRecordType(type.Folded)) {
                auto t = std::make_shared<PascalType>(PascalType::Kind::Record, rec->Name);
                t->RecordType = rec;
                return t;
            }
        }
        // Names of the program's own types the adapter does not describe (enumerations,
        // sets, aliases) hold whatever value they are given.
        return PascalType::VariantType();
    }
    case SynType::Kind::Subrange: {
        // The bounds are neither evaluated nor kept: a variable of type 1..10 is a plain int64
        // here.
        return PascalType::Builtin(u"int64");
    }
    case SynType::Kind::Record: {
        auto rec = std::make_shared<PascalRecordType>();
        rec->Name = declaredName.isEmpty() ? QStringLiteral("record") : declaredName;
        QSet<QString> seen;
        // Cells measures storage: one for the record itself plus those of each field, so two
        // one-cell fields make 3. The test inside the loop stops the sum as soon as it passes the
        // limit.
        qint64 cells = 1;
        for (const auto& f : type.Fields) {
            if (seen.contains(f.Folded))
                Fail(f.Pos, QStringLiteral("Identifier redeclared '%1'").arg(f.Name));
            seen.insert(f.Folded);
            rec->FieldNames.push_back(f.Name);
            rec->FoldedNames.push_back(f.Folded);
            rec->FieldTypes.push_back(ResolveType(*f.Type));
            cells += rec->FieldTypes.back()->Cells;
            if (cells > kMaxTypeCells)
                Fail(type.Pos, QStringLiteral("Data type too large"));
        }
        auto t = std::make_shared<PascalType>(PascalType::Kind::Record, rec->Name);
        t->RecordType = std::move(rec);
        t->Cells = cells;
        return t;
    }
    case SynType::Kind::Array: {
        PascalTypeRef element = type.Element ? ResolveType(*type.Element) : PascalType::VariantType();
        if (type.Bounds.empty()) {
            auto t = std::make_shared<PascalType>(PascalType::Kind::DynamicArray,
                                                  declaredName.isEmpty() ? QStringLiteral("array") : declaredName);
            // An open element type stays null here, unlike in an array with bounds, which takes
            // the Variant chosen above.
            t->Element = type.Element ? element : nullptr;
            return t;
        }
        // array[a..b, c..d] of T is array[a..b] of array[c..d] of T.
        for (auto it = type.Bounds.rbegin(); it != type.Bounds.rend(); ++it) {
            // Bounds are taken from the last pair to the first, since an outer dimension needs the
            // finished inner type as its element. For array[1..3, 0..9] of a one-cell type, 0..9
            // gives 1 + 10 * 1 = 11 cells, and 1..3 then gives 1 + 3 * 11 = 34.
            const qint64 low = ConstOrdinal(*it->first);
            const qint64 high = ConstOrdinal(*it->second);
            if (high < low)
                Fail(it->second->Pos, QStringLiteral("High bound is less than low bound"));
            const qint64 count = high - low + 1;
            // Dividing the limit instead of multiplying the sizes keeps this test from
            // overflowing. When element cells are at most (limit - 1) / count, the product is at
            // most limit - 1, and the cell for the array itself brings the total to the limit at
            // most.
            if (count <= 0 || count > kMaxTypeCells || element->Cells > (kMaxTypeCells - 1) / count)
                Fail(type.Pos, QStringLiteral("Data type too large"));
            const qint64 cells = 1 + count * element->Cells;
            auto t = std::make_shared<PascalType>(PascalType::Kind::StaticArray,
                                                  declaredName.isEmpty() ? QStringLiteral("array") : declaredName);
            t->Low = low;
            t->High = high;
            t->Element = element;
            t->Cells = cells;
            element = std::move(t);
        }
        return element;
    }
    }
    return PascalType::VariantType();
}

PascalValue PascalCompiler::UnitBinder::ConstValue(const SynExpr& e)
{
    // Binds the expression and looks at what is left. Folding turns 2 * 3 + 1 into a single
    // constant node; whatever still needs the run, an unknown name included, is another kind of
    // node and is refused.
    PNodePtr n = BindExpr(e);
    if (n->Kind != PNodeKind::Const)
        Fail(e.Pos, QStringLiteral("Constant expression expected"));
    return static_cast<PConst&>(*n).Value;
}

qint64 PascalCompiler::UnitBinder::ConstOrdinal(const SynExpr& e)
{
    // A string of exactly one character counts as its UTF-16 code, so array['a'..'c'] has the
    // bounds 97 and 99 and holds 3 elements. An empty or longer string is an error.
    const PascalValue v = ConstValue(e);
    if (v.IsInteger())
        return v.RawInt();
    if (v.IsString() && v.RawString().size() == 1)
        return v.RawString()[0].unicode();
    if (v.Kind() == PascalKind::Boolean)
        return v.RawInt();
    Fail(e.Pos, QStringLiteral("Ordinal constant expected"));
}

// ---------------------------------------------------------------- names

PascalCompiler::UnitBinder::Found PascalCompiler::UnitBinder::Lookup(const QString& folded) const
{
    // The order of the steps is the scoping rule, and the first match wins: local scopes from the
    // innermost out, the unit's own symbols, exports of used units, names of used units, built-in
    // constants, types and intrinsics, exception classes, and last the adapter's classes. A script
    // can therefore declare its own Length or MaxInt. The name must be folded; a failed search
    // returns Kind::None.
    Found f;
    if (FCtx) {
        for (auto it = FCtx->Scopes.rbegin(); it != FCtx->Scopes.rend(); ++it) {
            auto s = it->constFind(folded);
            if (s != it->constEnd()) {
                f.K = Found::Kind::Local;
                f.Local = *s;
                if (s->K == LocalSym::Kind::Type) {
                    f.K = Found::Kind::Type;
                    f.Type = s->Type;
                }
                return f;
            }
        }
    }
    auto own = FUnit.Symbols.constFind(folded);
    if (own != FUnit.Symbols.constEnd()) {
        f.K = own->K == PSymbol::Kind::Type ? Found::Kind::Type : Found::Kind::Symbol;
        f.Symbol = *own;
        f.Type = own->Type;
        return f;
    }
    // Goes from the last unit in the uses clause to the first. With uses A, B and a Foo in both, a
    // bare Foo is B's, and A.Foo still reaches the other.
    for (auto it = FUnit.Uses.rbegin(); it != FUnit.Uses.rend(); ++it) {
        auto s = (*it)->Exported.constFind(folded);
        if (s != (*it)->Exported.constEnd()) {
            f.K = s->K == PSymbol::Kind::Type ? Found::Kind::Type : Found::Kind::Symbol;
            f.Symbol = *s;
            f.Type = s->Type;
            return f;
        }
    }
    for (const PascalUnit* u : FUnit.Uses) {
        if (u->Folded == folded) {
            f.K = Found::Kind::Symbol;
            f.Symbol.K = PSymbol::Kind::Unit;
            f.Symbol.UnitRef = u;
            return f;
        }
    }
    if (folded == u"true" || folded == u"false") {
        f.K = Found::Kind::Symbol;
        f.Symbol.K = PSymbol::Kind::Const;
        f.Symbol.Value = PascalValue::Boolean(folded == u"true");
        return f;
    }
    if (folded == u"maxint") {
        f.K = Found::Kind::Symbol;
        f.Symbol.K = PSymbol::Kind::Const;
        f.Symbol.Value = PascalValue::Integer(INT32_MAX);
        return f;
    }
    if (auto t = PascalType::Builtin(folded)) {
        f.K = Found::Kind::Type;
        f.Type = t;
        return f;
    }
    if (const IntrinsicInfo* i = FindIntrinsic(folded)) {
        f.K = Found::Kind::Intrinsic;
        f.Intrinsic = i;
        return f;
    }
    if (auto cls = FindPascalExceptionClass(folded)) {
        f.K = Found::Kind::Class;
        f.ClassValue = PascalValue::Class(cls);
        return f;
    }
    // Of the adapter's names only classes are asked for here. Its routines and constants come back
    // as None and end up as open nodes.
    if (FCompiler.FAdapter) {
        if (auto cls = FCompiler.FAdapter->FindClass(folded)) {
            f.K = Found::Kind::Class;
            f.ClassValue = PascalValue::Class(cls);
            return f;
        }
    }
    return f;
}

// ---------------------------------------------------------------- expressions

PNodePtr PascalCompiler::UnitBinder::Fold(PNodePtr node, SynPos pos)
{
    // Operands arrive already folded, because BindExpr works from the leaves up: 2 * 3 + 4 becomes
    // 6 + 4 and then 10. An operator that raises on its constants becomes a compile error at this
    // position.
    try {
        if (node->Kind == PNodeKind::Unary) {
            auto& u = static_cast<PUnary&>(*node);
            if (u.Operand->Kind == PNodeKind::Const)
                return MakeConst(pos, PascalUnary(u.Op, static_cast<PConst&>(*u.Operand).Value));
        } else if (node->Kind == PNodeKind::Binary) {
            auto& b = static_cast<PBinary&>(*node);
            if (b.Left->Kind == PNodeKind::Const && b.Right->Kind == PNodeKind::Const) {
                const PascalValue& l = static_cast<PConst&>(*b.Left).Value;
                const PascalValue& r = static_cast<PConst&>(*b.Right).Value;
                // The lengths are added before the strings are joined, so the limit of 1048576
                // characters is applied without building the longer text first.
                if (l.IsString() && r.IsString() && l.RawString().size() + r.RawString().size() > kMaxConstString)
                    Fail(pos, QStringLiteral("Constant too large"));
                return MakeConst(pos, PascalBinary(b.Op, l, r));
            }
        }
    } catch (const PascalException& e) {
        Fail(pos, e.Object->Message);
    }
    return node;
}

const PascalUnit* PascalCompiler::UnitBinder::UnitQualifier(const SynExpr& e) const
{
    if (e.K != SynExpr::Kind::Name)
        return nullptr;
    // Goes through Lookup instead of searching Uses, so a variable with the same name as a unit
    // hides the unit, and the dot after it then means a member.
    const Found f = Lookup(e.Folded);
    if (f.K == Found::Kind::Symbol && f.Symbol.K == PSymbol::Kind::Unit)
        return f.Symbol.UnitRef;
    return nullptr;
}

PNodePtr PascalCompiler::UnitBinder::BindExpr(const SynExpr& e)
{
    // Call and index forms look at their left side before binding it. In obj.Foo(x) and obj.Foo[x]
    // the member and its arguments must end up in one node; binding obj.Foo on its own would make
    // a separate access without arguments.
    switch (e.K) {
    case SynExpr::Kind::Literal:
        return MakeConst(e.Pos, e.Value);
    case SynExpr::Kind::Name:
        return BindName(e, nullptr, false, e.Pos, false);
    case SynExpr::Kind::Call:
        if (e.Left->K == SynExpr::Kind::Name)
            return BindName(*e.Left, &e.Args, true, e.Pos, false);
        if (e.Left->K == SynExpr::Kind::Member)
            return BindMember(*e.Left, &e.Args, false, true, e.Pos, false);
        Fail(e.Pos, QStringLiteral("Not a routine"));
    case SynExpr::Kind::Member:
        return BindMember(e, nullptr, false, false, e.Pos, false);
    case SynExpr::Kind::Index: {
        if (e.Left->K == SynExpr::Kind::Member)
            return BindMember(*e.Left, &e.Args, true, false, e.Pos, false);
        auto n = Make<PIndex>(e.Pos);
        n->Base = BindExpr(*e.Left);
        for (const auto& a : e.Args)
            n->Indexes.push_back(BindExpr(*a));
        return n;
    }
    case SynExpr::Kind::Unary: {
        auto n = Make<PUnary>(e.Pos);
        n->Op = e.Op;
        n->Operand = BindExpr(*e.Left);
        return Fold(std::move(n), e.Pos);
    }
    case SynExpr::Kind::Binary: {
        if (e.Op == PascalTok::Is || e.Op == PascalTok::As)
            return BindClassTest(e);
        auto n = Make<PBinary>(e.Pos);
        n->Op = e.Op;
        n->Left = BindExpr(*e.Left);
        n->Right = BindExpr(*e.Right);
        return Fold(std::move(n), e.Pos);
    }
    case SynExpr::Kind::SetCtor: {
        auto n = Make<PSetCtor>(e.Pos);
        // A set whose items are constant becomes one constant array: two elements for [1, 3], none
        // for []. A range keeps the set as a node even when both its ends are constant.
        bool allConst = true;
        for (const auto& a : e.Args) {
            if (a->K == SynExpr::Kind::Range) {
                n->Items.emplace_back(BindExpr(*a->Left), BindExpr(*a->Right));
                allConst = false;  // ranges are spelled out at run time, under the size cap
            } else {
                n->Items.emplace_back(BindExpr(*a), nullptr);
                allConst = allConst && n->Items.back().first->Kind == PNodeKind::Const;
            }
        }
        if (allConst) {
            auto data = std::make_shared<PascalArrayData>();
            for (auto& item : n->Items)
                data->Items.push_back(static_cast<PConst&>(*item.first).Value);
            return MakeConst(e.Pos, PascalValue::Array(std::move(data)));
        }
        return n;
    }
    case SynExpr::Kind::Range:
        Fail(e.Pos, QStringLiteral("Expression expected but '..' found"));
    }
    Fail(e.Pos, QStringLiteral("Expression expected"));
}

PNodePtr PascalCompiler::UnitBinder::BindClassTest(const SynExpr& e)
{
    // The right side must be a plain name that leads to a class, either directly or through a type
    // that stands for one. The node keeps only the class's name and its folded form, not the class
    // itself.
    const SynExpr& right = *e.Right;
    if (right.K != SynExpr::Kind::Name)
        Fail(right.Pos, QStringLiteral("Class type expected"));
    const Found f = Lookup(right.Folded);
    QString className;
    if (f.K == Found::Kind::Class)
        className = f.ClassValue.RawClass()->Name();
    else if (f.K == Found::Kind::Type && f.Type->K == PascalType::Kind::Object)
        className = f.Type->ClassRef ? f.Type->ClassRef->Name() : f.Type->Name;
    else if (f.K == Found::Kind::None)
        Fail(right.Pos, QStringLiteral("Undeclared identifier '%1'").arg(right.Name));
    else
        Fail(right.Pos, QStringLiteral("Class type expected"));
    auto n = std::make_unique<PClassTest>(e.Op == PascalTok::Is ? PNodeKind::Is : PNodeKind::As);
    n->Line = e.Pos.Line;
    n->Column = e.Pos.Column;
    n->Operand = BindExpr(*e.Left);
    n->ClassName = className;
    n->ClassFolded = PascalFold(className);
    return n;
}

void PascalCompiler::UnitBinder::BindOutsideArgs(POutsideArgs& out, const std::vector<std::unique_ptr<SynExpr>>& args,
                                                 bool indexed)
{
    out.Indexed = indexed;
    // The callee is not known before the run, so its by-reference parameters cannot be checked.
    // Each argument is marked instead as assignable or not, in step with Args, which records the
    // arguments that could receive a value back.
    for (const auto& a : args) {
        PNodePtr n = BindExpr(*a);
        out.Assignable.push_back(IsAssignable(*n));
        out.Args.push_back(std::move(n));
    }
}

PNodePtr PascalCompiler::UnitBinder::BindRoutineCall(const PRoutine& r, const std::vector<std::unique_ptr<SynExpr>>* args,
                                                     SynPos pos)
{
    // The count must match exactly, since parameters have no default values. A missing list counts
    // as zero arguments, so Foo and Foo() bind alike for a routine without parameters.
    const size_t given = args ? args->size() : 0;
    if (given > r.Params.size())
        Fail(pos, QStringLiteral("Too many actual parameters"));
    if (given < r.Params.size())
        Fail(pos, QStringLiteral("Not enough parameters"));
    auto n = Make<PCallRoutine>(pos);
    n->Routine = &r;
    for (size_t i = 0; i < given; ++i) {
        const SynExpr& a = *(*args)[i];
        PNodePtr arg = BindExpr(a);
        // Both checks are needed. IsAssignable looks at the bound node and refuses literals, sums
        // and calls; CheckWritable looks at the name and refuses a const parameter, which the
        // first check lets through.
        if (r.Params[i].ByRef()) {
            if (!IsAssignable(*arg))
                Fail(a.Pos, QStringLiteral("Variable required"));
            CheckWritable(a, true);
        }
        n->Args.push_back(std::move(arg));
    }
    return n;
}

PNodePtr PascalCompiler::UnitBinder::BindIntrinsic(const IntrinsicInfo& info,
                                                   const std::vector<std::unique_ptr<SynExpr>>* args, SynPos pos)
{
    // This count check protects the code below: High and Low need at least one argument, so past
    // this point (*args)[0] exists for them.
    const int given = args ? static_cast<int>(args->size()) : 0;
    if (info.maxArgs >= 0 && given > info.maxArgs)
        Fail(pos, QStringLiteral("Too many actual parameters"));
    if (given < info.minArgs)
        Fail(pos, QStringLiteral("Not enough parameters"));
    // High(T) and Low(T) of a type are constants.
    if ((info.id == PascalIntrinsic::High || info.id == PascalIntrinsic::Low) && (*args)[0]->K == SynExpr::Kind::Name) {
        // A type name is caught here because BindExpr would reject it. For a type declared as
        // array[3..7], Low gives 3 and High gives 7; Boolean gives False and True. Any other name
        // goes on to the ordinary path.
        const Found f = Lookup((*args)[0]->Folded);
        if (f.K == Found::Kind::Type) {
            const PascalType& t = *f.Type;
            if (t.K == PascalType::Kind::Integer || t.K == PascalType::Kind::Boolean || t.K == PascalType::Kind::StaticArray)
                return MakeConst(pos, info.id == PascalIntrinsic::High ? (t.K == PascalType::Kind::Boolean ? PascalValue::Boolean(true) : PascalValue::Integer(t.High, PascalIntType::Int64))
                                                                        : (t.K == PascalType::Kind::Boolean ? PascalValue::Boolean(false) : PascalValue::Integer(t.Low, PascalIntType::Int64)));
            Fail((*args)[0]->Pos, QStringLiteral("Ordinal type required"));
        }
    }
    auto n = Make<PIntrinsicCall>(pos);
    n->Id = info.id;
    bool allConst = true;
    for (int i = 0; i < given; ++i) {
        const SynExpr& a = *(*args)[i];
        PNodePtr arg = BindExpr(a);
        if (i == info.byRefArg) {
            if (!IsAssignable(*arg))
                Fail(a.Pos, QStringLiteral("Variable required"));
            CheckWritable(a, true);
        }
        allConst = allConst && arg->Kind == PNodeKind::Const;
        n->Args.push_back(std::move(arg));
    }
    // Fold what cannot grow: lengths, ordinals, characters, absolute values.
    if (allConst) {
        // Intrinsics outside this list, Copy, Pos, Concat and StringOfChar among them, stay calls
        // even with constant arguments, and so cannot stand in a constant declaration.
        switch (info.id) {
        case PascalIntrinsic::Length:
        case PascalIntrinsic::Ord:
        case PascalIntrinsic::Chr:
        case PascalIntrinsic::Succ:
        case PascalIntrinsic::Pred:
        case PascalIntrinsic::Odd:
        case PascalIntrinsic::Abs:
        case PascalIntrinsic::Sqr:
        case PascalIntrinsic::Trunc:
        case PascalIntrinsic::Round:
        case PascalIntrinsic::High:
        case PascalIntrinsic::Low: {
            PascalValue v;
            try {
                v = PascalFoldIntrinsic(*n);
            } catch (const PascalException& e) {
                Fail(pos, e.Object->Message);
            }
            return MakeConst(pos, std::move(v));
        }
        default:
            break;
        }
    }
    return n;
}

PNodePtr PascalCompiler::UnitBinder::BindName(const SynExpr& e, const std::vector<std::unique_ptr<SynExpr>>* args,
                                              bool hasParens, SynPos callPos, bool statement)
{
    // args is null when no argument list was written, which differs from an empty list. statement
    // means that the value is thrown away, and only then may a procedure be named. Constants are
    // copied into the node, so nothing has to look them up later.
    const Found f = Lookup(e.Folded);
    switch (f.K) {
    case Found::Kind::Local: {
        if (args)
            Fail(callPos, QStringLiteral("'%1' is not a routine").arg(e.Name));
        if (f.Local.K == LocalSym::Kind::Const)
            return MakeConst(e.Pos, f.Local.Value);
        if (f.Local.ByRef) {
            auto n = Make<PRefParam>(e.Pos);
            n->Slot = f.Local.Slot;
            return n;
        }
        // Inside a function its own name (without arguments) calls it again; "Result" reads
        // the result. A local of that name hides both.
        auto n = Make<PLocal>(e.Pos);
        n->Slot = f.Local.Slot;
        return n;
    }
    case Found::Kind::Symbol:
        switch (f.Symbol.K) {
        case PSymbol::Kind::Const:
            if (args)
                Fail(callPos, QStringLiteral("'%1' is not a routine").arg(e.Name));
            return MakeConst(e.Pos, f.Symbol.Value);
        case PSymbol::Kind::Global: {
            if (args)
                Fail(callPos, QStringLiteral("'%1' is not a routine").arg(e.Name));
            auto n = Make<PGlobal>(e.Pos);
            n->Cell = f.Symbol.Cell;
            return n;
        }
        case PSymbol::Kind::Routine:
            if (!statement && !f.Symbol.Routine->IsFunction)
                Fail(callPos, QStringLiteral("Procedure '%1' has no value").arg(e.Name));
            return BindRoutineCall(*f.Symbol.Routine, args, callPos);
        case PSymbol::Kind::Unit:
            Fail(e.Pos, QStringLiteral("'.' expected after unit name '%1'").arg(e.Name));
        case PSymbol::Kind::Type:
            break;
        }
        break;
    case Found::Kind::Type: {
        // A type name is an expression only as a cast, with one argument in parentheses.
        if (!args || !hasParens)
            Fail(e.Pos, QStringLiteral("Expression expected but type '%1' found").arg(e.Name));
        if (args->size() != 1)
            Fail(callPos, args->size() > 1 ? QStringLiteral("Too many actual parameters") : QStringLiteral("Not enough parameters"));
        auto n = Make<PCast>(callPos);
        n->Type = f.Type;
        n->CharCast = e.Folded == u"char" || e.Folded == u"widechar" || e.Folded == u"ansichar";
        n->Operand = BindExpr(*(*args)[0]);
        // A constant is cast now and a failure is reported here; casts to object types stay for
        // the run.
        if (n->Operand->Kind == PNodeKind::Const && n->Type->K != PascalType::Kind::Object) {
            try {
                return MakeConst(callPos, PascalFoldCast(*n));
            } catch (const PascalException& ex) {
                Fail(callPos, ex.Object->Message);
            }
        }
        return n;
    }
    case Found::Kind::Intrinsic:
        return BindIntrinsic(*f.Intrinsic, args, callPos);
    case Found::Kind::Class: {
        if (args) {
            // TSomeClass(obj): a checked class cast; nil passes.
            if (args->size() != 1)
                Fail(callPos, args->size() > 1 ? QStringLiteral("Too many actual parameters") : QStringLiteral("Not enough parameters"));
            auto n = std::make_unique<PClassTest>(PNodeKind::As);
            n->Line = callPos.Line;
            n->Column = callPos.Column;
            n->Operand = BindExpr(*(*args)[0]);
            n->ClassName = f.ClassValue.RawClass()->Name();
            n->ClassFolded = PascalFold(n->ClassName);
            return n;
        }
        // Without arguments the name is the class itself, as in TFoo.Create, where this constant
        // becomes the base of the member node.
        return MakeConst(e.Pos, f.ClassValue);
    }
    case Found::Kind::None:
        break;
    }
    // Left for run time: the adapter, then the host.
    auto n = Make<POpen>(e.Pos);
    // A name that nobody answers shows up only when the node is evaluated, not as a compile error.
    // The spelling is kept beside the folded form.
    n->Name = e.Name;
    n->Folded = e.Folded;
    if (args)
        BindOutsideArgs(n->Call, *args, false);
    return n;
}

PNodePtr PascalCompiler::UnitBinder::BindMember(const SynExpr& member, const std::vector<std::unique_ptr<SynExpr>>* args,
                                                bool indexed, bool hasParens, SynPos callPos, bool statement)
{
    // If the left side names a used script unit, the member has to be one of its exports and binds
    // straight to that declaration. Names from the unit's implementation part are out of reach.
    // Otherwise the left side is bound as a value and the member is looked up during the run.
    if (const PascalUnit* unit = UnitQualifier(*member.Left)) {
        // Unit.Name: that unit's own declaration.
        auto s = unit->Exported.constFind(member.Folded);
        if (s == unit->Exported.constEnd())
            Fail(member.Pos, QStringLiteral("Undeclared identifier '%1'").arg(member.Name));
        if (indexed) {
            SynExpr name;
            name.K = SynExpr::Kind::Name;
            name.Pos = member.Pos;
            name.Name = member.Name;
            name.Folded = member.Folded;
            auto n = Make<PIndex>(callPos);
            n->Base = BindName(name, nullptr, false, member.Pos, false);
            for (const auto& a : *args)
                n->Indexes.push_back(BindExpr(*a));
            return n;
        }
        switch (s->K) {
        case PSymbol::Kind::Const: return MakeConst(member.Pos, s->Value);
        case PSymbol::Kind::Global: {
            auto n = Make<PGlobal>(member.Pos);
            n->Cell = s->Cell;
            return n;
        }
        case PSymbol::Kind::Routine:
            if (!statement && !s->Routine->IsFunction)
                Fail(callPos, QStringLiteral("Procedure '%1' has no value").arg(member.Name));
            return BindRoutineCall(*s->Routine, args, callPos);
        default:
            Fail(member.Pos, QStringLiteral("Expression expected but type '%1' found").arg(member.Name));
        }
    }
    auto n = Make<PMember>(member.Pos);
    n->Base = BindExpr(*member.Left);
    n->Name = member.Name;
    n->Folded = member.Folded;
    // Set even for an empty list, so obj.Foo and obj.Foo() differ: IsAssignable accepts the first
    // as a target and refuses the second.
    n->HasArgs = args != nullptr;
    if (args)
        BindOutsideArgs(n->Call, *args, indexed);
    Q_UNUSED(hasParens);
    return n;
}

// ---------------------------------------------------------------- statements

void PascalCompiler::UnitBinder::CheckWritable(const SynExpr& target, bool varArgument) const
{
    // Only bare names are judged here. varArgument changes the message, not the rule.
    if (target.K != SynExpr::Kind::Name)
        return;
    const Found f = Lookup(target.Folded);
    const bool readOnly = (f.K == Found::Kind::Local && (f.Local.ReadOnly || f.Local.K == LocalSym::Kind::Const))
                          || (f.K == Found::Kind::Symbol && f.Symbol.K == PSymbol::Kind::Const);
    if (readOnly)
        Fail(target.Pos, varArgument ? QStringLiteral("Constant object cannot be passed as var parameter")
                                     : QStringLiteral("Left side cannot be assigned to"));
}

PNodePtr PascalCompiler::UnitBinder::BindStmtList(const SynStmtList& list, SynPos pos)
{
    auto block = Make<PBlock>(pos);
    for (const auto& s : list) {
        // Empty statements, such as the one after a last semicolon, are bound but not stored, so a
        // block may hold no statements.
        PNodePtr n = BindStmt(*s);
        if (n->Kind != PNodeKind::Empty)
            block->Stmts.push_back(std::move(n));
    }
    return block;
}

PNodePtr PascalCompiler::UnitBinder::BindStmt(const SynStmt& s)
{
    switch (s.K) {
    case SynStmt::Kind::Empty: {
        auto n = std::make_unique<PNode>(PNodeKind::Empty);
        n->Line = s.Pos.Line;
        return n;
    }
    case SynStmt::Kind::Compound:
        return BindStmtList(s.Body, s.Pos);
    case SynStmt::Kind::Assign:
        return BindAssign(s);
    case SynStmt::Kind::Call:
        return BindCallStmt(s);
    case SynStmt::Kind::If: {
        auto n = Make<PIf>(s.Pos);
        n->Cond = BindExpr(*s.Expr);
        n->Then = BindStmt(*s.Then);
        if (s.Else)
            n->Else = BindStmt(*s.Else);
        return n;
    }
    case SynStmt::Kind::Case:
        return BindCase(s);
    case SynStmt::Kind::For:
        return BindFor(s);
    case SynStmt::Kind::While: {
        auto n = std::make_unique<PLoop>(PNodeKind::While);
        n->Line = s.Pos.Line;
        n->Column = s.Pos.Column;
        n->Cond = BindExpr(*s.Expr);
        // The depth is raised only while the loop's own body is bound. Try blocks, handlers and
        // case arms leave it alone, so a break inside a try within a loop is accepted.
        ++FCtx->LoopDepth;
        n->Body = BindStmt(*s.Then);
        --FCtx->LoopDepth;
        return n;
    }
    case SynStmt::Kind::Repeat: {
        auto n = std::make_unique<PLoop>(PNodeKind::Repeat);
        n->Line = s.Pos.Line;
        n->Column = s.Pos.Column;
        ++FCtx->LoopDepth;
        n->Body = BindStmtList(s.Body, s.Pos);
        --FCtx->LoopDepth;
        // Bound after the body, in the order of the text, so the first error reported is the first
        // in the source.
        n->Cond = BindExpr(*s.Expr);
        return n;
    }
    case SynStmt::Kind::TryExcept:
        return BindTryExcept(s);
    case SynStmt::Kind::TryFinally: {
        auto n = Make<PTryFinally>(s.Pos);
        n->Body = BindStmtList(s.Body, s.Pos);
        n->Finally = BindStmtList(s.Body2, s.Pos);
        return n;
    }
    case SynStmt::Kind::Raise: {
        auto n = Make<PRaise>(s.Pos);
        // A bare raise leaves Object null.
        if (s.Expr)
            n->Object = BindExpr(*s.Expr);
        return n;
    }
    }
    Fail(s.Pos, QStringLiteral("Statement expected"));
}

PNodePtr PascalCompiler::UnitBinder::BindAssign(const SynStmt& s)
{
    // Picks one of three nodes. A plain local or the function's result gives AssignLocal and a
    // global gives AssignGlobal, each with its place and type stored directly. A by-reference
    // parameter, a member or an indexed element takes the general PAssign, which holds a bound
    // target.
    const SynExpr& target = *s.Target;
    if (target.K == SynExpr::Kind::Name) {
        const Found f = Lookup(target.Folded);
        // The function's name means its result only as a target. In Foo := Foo + 'x' the Foo on
        // the right is a call, whereas Result := Result + 'x' reads the slot. A local with the
        // function's name comes before both meanings.
        PRoutine* self = FCtx->Routine;
        // Inside a function, its name on the left is its result.
        const bool ownName = self && self->IsFunction && target.Folded == self->Folded
                             && (f.K != Found::Kind::Local);
        if (ownName || (f.K == Found::Kind::Local && f.Local.K == LocalSym::Kind::Slot && !f.Local.ByRef)) {
            if (f.K == Found::Kind::Local && f.Local.ReadOnly)
                Fail(target.Pos, QStringLiteral("Left side cannot be assigned to"));
            auto n = std::make_unique<PAssignCell>(PNodeKind::AssignLocal);
            n->Line = s.Pos.Line;
            n->Column = s.Pos.Column;
            n->Slot = ownName ? self->ResultSlot : f.Local.Slot;
            n->Type = ownName ? self->ResultType : f.Local.Type;
            n->Value = BindExpr(*s.Expr);
            // Marks s := s + x, so that the run can append to the variable in place. The left
            // operand must be the very slot assigned to, the type String or Variant, and x pure,
            // because an x that changed s could give another result. In (s + a) + b the left
            // operand is itself a sum, so that form is not marked.
            if (n->Value->Kind == PNodeKind::Binary) {
                auto& b = static_cast<PBinary&>(*n->Value);
                if (b.Op == PascalTok::Plus && b.Left->Kind == PNodeKind::Local
                    && static_cast<PLocal&>(*b.Left).Slot == n->Slot && IsPure(*b.Right)
                    && (n->Type->K == PascalType::Kind::String || n->Type->K == PascalType::Kind::Variant)) {
                    n->AppendToSelf = true;
                    // Only the right operand is kept. This assignment destroys the sum that b
                    // refers to, so b must not be used after it.
                    n->Value = std::move(b.Right);
                }
            }
            return n;
        }
        if (f.K == Found::Kind::Symbol && f.Symbol.K == PSymbol::Kind::Global) {
            auto n = std::make_unique<PAssignCell>(PNodeKind::AssignGlobal);
            n->Line = s.Pos.Line;
            n->Column = s.Pos.Column;
            n->Cell = f.Symbol.Cell;
            n->Type = f.Symbol.Type;
            n->Value = BindExpr(*s.Expr);
            // The same rule as for locals, with the cell's address compared in place of the slot
            // number.
            if (n->Value->Kind == PNodeKind::Binary) {
                auto& b = static_cast<PBinary&>(*n->Value);
                if (b.Op == PascalTok::Plus && b.Left->Kind == PNodeKind::Global
                    && static_cast<PGlobal&>(*b.Left).Cell == n->Cell && IsPure(*b.Right)
                    && (n->Type->K == PascalType::Kind::String || n->Type->K == PascalType::Kind::Variant)) {
                    n->AppendToSelf = true;
                    n->Value = std::move(b.Right);
                }
            }
            return n;
        }
        // Plain locals, the function's own name and globals have been dealt with above. Of the
        // names that remain only a by-reference parameter may go on. An undeclared name is an
        // error here, although reading one is allowed, so a script cannot assign to a bare name
        // that only the host knows.
        if (f.K == Found::Kind::None)
            Fail(target.Pos, QStringLiteral("Undeclared identifier '%1'").arg(target.Name));
        if (!(f.K == Found::Kind::Local && f.Local.ByRef))
            Fail(target.Pos, QStringLiteral("Left side cannot be assigned to"));
    }
    auto n = Make<PAssign>(s.Pos);
    n->Target = BindExpr(target);
    if (!IsAssignable(*n->Target))
        Fail(target.Pos, QStringLiteral("Left side cannot be assigned to"));
    if (target.K == SynExpr::Kind::Name) {
        // A name that gets this far is a by-reference parameter, so Local.Type is its declared
        // type. Members and indexed elements get no type here, because the binder does not know
        // what they hold.
        const Found f = Lookup(target.Folded);
        n->Type = f.Local.Type;
    }
    n->Value = BindExpr(*s.Expr);
    return n;
}

PNodePtr PascalCompiler::UnitBinder::BindCallStmt(const SynStmt& s)
{
    const SynExpr& e = *s.Target;
    // Exit, Break and Continue are statements.
    const SynExpr* name = e.K == SynExpr::Kind::Name ? &e : (e.K == SynExpr::Kind::Call && e.Left->K == SynExpr::Kind::Name ? e.Left.get() : nullptr);
    // The three words are not reserved: Lookup has to come back empty, so a script that declares
    // its own routine called Exit gets that one.
    if (name && (name->Folded == u"exit" || name->Folded == u"break" || name->Folded == u"continue")
        && Lookup(name->Folded).K == Found::Kind::None) {
        const std::vector<std::unique_ptr<SynExpr>>* args = e.K == SynExpr::Kind::Call ? &e.Args : nullptr;
        if (name->Folded == u"exit") {
            auto n = Make<PExit>(s.Pos);
            if (args && !args->empty()) {
                if (args->size() > 1)
                    Fail(e.Pos, QStringLiteral("Too many actual parameters"));
                // Exit with a value needs a function to take it. The result's slot and type go
                // into the node, so the value can be stored as an assignment to Result would be.
                if (!FCtx->Routine || !FCtx->Routine->IsFunction || FCtx->Routine->ResultSlot < 0)
                    Fail(e.Pos, QStringLiteral("Procedures cannot return a value"));
                n->Value = BindExpr(*(*args)[0]);
                n->ResultSlot = FCtx->Routine->ResultSlot;
                n->ResultType = FCtx->Routine->ResultType;
            }
            return n;
        }
        if (args && !args->empty())
            Fail(e.Pos, QStringLiteral("Too many actual parameters"));
        if (FCtx->LoopDepth == 0)
            Fail(s.Pos, QStringLiteral("BREAK or CONTINUE outside of loop"));
        auto n = std::make_unique<PNode>(name->Folded == u"break" ? PNodeKind::Break : PNodeKind::Continue);
        n->Line = s.Pos.Line;
        n->Column = s.Pos.Column;
        return n;
    }
    PNodePtr call;
    switch (e.K) {
    case SynExpr::Kind::Name:
        call = BindName(e, nullptr, false, e.Pos, true);
        break;
    case SynExpr::Kind::Call:
        if (e.Left->K == SynExpr::Kind::Name)
            call = BindName(*e.Left, &e.Args, true, e.Pos, true);
        else if (e.Left->K == SynExpr::Kind::Member)
            call = BindMember(*e.Left, &e.Args, false, true, e.Pos, true);
        else
            Fail(e.Pos, QStringLiteral("Not a routine"));
        break;
    case SynExpr::Kind::Member:
        call = BindMember(e, nullptr, false, false, e.Pos, true);
        break;
    case SynExpr::Kind::Index:
        call = BindExpr(e);
        break;
    default:
        Fail(e.Pos, QStringLiteral("Statement expected but expression found"));
    }
    // Filters by the bound node, not the syntax. A lone variable is refused, and so is
    // Length('abc'), which has been folded to a constant. Open, member and index nodes pass, as
    // evaluating them may have an effect that is not known here.
    switch (call->Kind) {
    case PNodeKind::CallRoutine:
    case PNodeKind::Intrinsic:
    case PNodeKind::Open:
    case PNodeKind::Member:
    case PNodeKind::Index:
        break;
    default:
        Fail(e.Pos, QStringLiteral("Statement expected but expression found"));
    }
    auto n = Make<PExprStmt>(s.Pos);
    n->Expr = std::move(call);
    return n;
}

PNodePtr PascalCompiler::UnitBinder::BindCase(const SynStmt& s)
{
    auto n = Make<PCase>(s.Pos);
    n->Selector = BindExpr(*s.Expr);
    // Collects the labels of the arms bound so far as low and high pairs, a single label having
    // equal ends. It is declared outside the loop so that labels are compared across arms as well.
    std::vector<std::pair<PascalValue, PascalValue>> seen;
    for (const SynCaseArm& arm : s.Arms) {
        PCase::Arm out;
        for (const auto& [low, high] : arm.Labels) {
            PCase::Label label;
            label.Low = ConstValue(*low);
            if (high) {
                label.High = ConstValue(*high);
                label.IsRange = true;
            }
            if (!label.Low.IsInteger() && !label.Low.IsString() && label.Low.Kind() != PascalKind::Boolean)
                Fail(low->Pos, QStringLiteral("Ordinal or string constant expected"));
            try {
                const PascalValue& lh = label.IsRange ? label.High : label.Low;
                if (label.IsRange && PascalCompare(label.Low, lh) > 0)
                    Fail(low->Pos, QStringLiteral("Low bound exceeds high bound"));
                // Two ranges overlap when each starts no later than the other ends. After 1..5,
                // the label 5..8 is refused because 5 <= 5 and 1 <= 8; 6..8 passes because 6 <= 5
                // is false.
                for (const auto& [a, b] : seen)
                    if (PascalCompare(label.Low, b) <= 0 && PascalCompare(a, lh) <= 0)
                        Fail(low->Pos, QStringLiteral("Duplicate case label"));
                seen.emplace_back(label.Low, lh);
            } catch (const PascalException& ex) {
                Fail(low->Pos, QStringLiteral("Case labels of different kinds"));
            }
            out.Labels.push_back(std::move(label));
        }
        out.Body = BindStmt(*arm.Body);
        n->Arms.push_back(std::move(out));
    }
    // Else stays null without an else part, while an empty else gives an empty block.
    if (s.HasElse)
        n->Else = BindStmtList(s.Body2, s.Pos);
    return n;
}

PNodePtr PascalCompiler::UnitBinder::BindFor(const SynStmt& s)
{
    auto n = Make<PFor>(s.Pos);
    const SynExpr& v = *s.Target;
    const Found f = Lookup(v.Folded);
    // The control variable must be a whole variable: a local slot that is neither const nor by
    // reference, or a global.
    const bool local = f.K == Found::Kind::Local && f.Local.K == LocalSym::Kind::Slot && !f.Local.ReadOnly && !f.Local.ByRef;
    const bool global = f.K == Found::Kind::Symbol && f.Symbol.K == PSymbol::Kind::Global;
    if (f.K == Found::Kind::None)
        Fail(v.Pos, QStringLiteral("Undeclared identifier '%1'").arg(v.Name));
    if (!local && !global)
        Fail(v.Pos, QStringLiteral("For loop control variable must be a simple variable"));
    const PascalTypeRef& type = local ? f.Local.Type : f.Symbol.Type;
    // String is allowed beside the ordinal kinds, so that for c := 'a' to 'z' compiles with a
    // string variable. Variant is allowed because its content is not known until the run.
    if (type->K != PascalType::Kind::Integer && type->K != PascalType::Kind::Variant
        && type->K != PascalType::Kind::String && type->K != PascalType::Kind::Boolean)
        Fail(v.Pos, QStringLiteral("For loop control variable must have ordinal type"));
    n->Var = BindExpr(v);
    n->Start = BindExpr(*s.Expr);
    n->Limit = BindExpr(*s.Limit);
    n->Downto = s.Downto;
    ++FCtx->LoopDepth;
    n->Body = BindStmt(*s.Then);
    --FCtx->LoopDepth;
    return n;
}

PNodePtr PascalCompiler::UnitBinder::BindTryExcept(const SynStmt& s)
{
    auto n = Make<PTryExcept>(s.Pos);
    n->Body = BindStmtList(s.Body, s.Pos);
    n->HasHandlers = !s.Handlers.empty();
    for (const SynHandler& h : s.Handlers) {
        PTryExcept::Handler out;
        out.Line = h.Pos.Line;
        const Found f = Lookup(h.TypeFolded);
        if (f.K == Found::Kind::Class)
            out.ClassName = f.ClassValue.RawClass()->Name();
        else if (f.K == Found::Kind::Type && f.Type->K == PascalType::Kind::Object)
            out.ClassName = f.Type->ClassRef ? f.Type->ClassRef->Name() : f.Type->Name;
        else if (f.K == Found::Kind::None)
            Fail(h.TypePos, QStringLiteral("Undeclared identifier '%1'").arg(h.TypeName));
        else
            Fail(h.TypePos, QStringLiteral("Class type expected"));
        out.ClassFolded = PascalFold(out.ClassName);
        if (!h.VarName.isEmpty()) {
            auto t = std::make_shared<PascalType>(PascalType::Kind::Object, out.ClassName);
            // The exception variable gets its own slot in the routine's frame, but its name is
            // visible only in the scope pushed for this handler. It hides an outer variable of the
            // same name, which is seen again once the scope is popped.
            out.VarSlot = FCtx->NewSlot(t);
            FCtx->Scopes.emplace_back();
            LocalSym sym;
            sym.Slot = out.VarSlot;
            sym.Type = PascalType::VariantType();
            FCtx->Scopes.back().insert(h.VarFolded, sym);
            out.Body = BindStmt(*h.Body);
            FCtx->Scopes.pop_back();
        } else {
            out.Body = BindStmt(*h.Body);
        }
        n->Handlers.push_back(std::move(out));
    }
    // Body2 is the whole except block when there are no handlers, and the else part when there
    // are. With handlers and no else, Otherwise stays null, so an exception that no handler names
    // finds nothing to run here.
    if (!n->HasHandlers || s.HasElse)
        n->Otherwise = BindStmtList(s.Body2, s.Pos);
    return n;
}

// ---------------------------------------------------------------- units

PascalCompiler::PascalCompiler(PascalAdapter* adapter, UnitSource unitSource)
    : FAdapter(adapter), FUnitSource(std::move(unitSource))
{
}

PascalCompiler::~PascalCompiler() = default;

namespace {

QString UnitNameOf(const SynUnit& syn)
{
    // A bare text gets an empty name, which its compile errors then carry as the unit.
    return syn.K == SynUnit::Kind::Bare ? QString() : syn.Name;
}

}  // namespace

// Returns the bound unit for a uses entry and loads it on first use. The units it uses in turn are
// bound before it, so Lookup finds their exports complete. A unit that cannot be loaded is
// reported in the text that asked for it; an error inside the unit carries the unit's own name.
const PascalUnit* PascalCompiler::UseUnit(const SynUses& use, const QString& fromUnit)
{
    auto fail = [&](const QString& text) -> void { throw PascalCompileError(fromUnit, use.Pos.Line, use.Pos.Column, text); };
    // A unit is bound once per compile. When B and C both use D, they get the same PascalUnit and
    // so the same global variables.
    if (auto done = FDone.constFind(use.Folded); done != FDone.constEnd())
        return *done;
    // The names in progress form the chain from the main text to this point. If A uses B and B
    // uses A, the chain holds A and B, and the message reads A -> B -> A. A unit enters FDone only
    // when it is finished, so the test above does not hide a cycle.
    for (size_t i = 0; i < FInProgress.size(); ++i) {
        if (PascalFold(FInProgress[i]) == use.Folded) {
            QStringList chain;
            for (size_t j = i; j < FInProgress.size(); ++j)
                chain << FInProgress[j];
            chain << use.Name;
            fail(QStringLiteral("Circular unit reference %1").arg(chain.join(QStringLiteral(" -> "))));
        }
    }
    // Limits the recursion of this function; the main text counts as one level.
    if (static_cast<int>(FInProgress.size()) >= kMaxUnitDepth)
        fail(QStringLiteral("Units nested too deeply"));
    QString source;
    if (!FUnitSource || !FUnitSource(use.Name, source))
        fail(QStringLiteral("Unit '%1' not found").arg(use.Name));

    auto unit = std::make_unique<PascalUnit>();
    // The name comes from the uses entry, not from the heading in the unit's own text.
    unit->Name = use.Name;
    unit->Folded = use.Folded;
    PascalUnit& u = *unit;
    FInProgress.push_back(use.Name);
    // A .oms unit takes the empty path: FindUnitSource reports it as found, with an empty source.
    // Such a unit exports nothing, so a name expected from it is left for the run unless something
    // else declares it.
    if (!source.trimmed().isEmpty()) {
        // An empty text is an empty unit.
        PascalParser parser(source, use.Name);
        std::unique_ptr<SynUnit> syn = parser.ParseUnit();
        for (const SynUses& inner : syn->Uses) {
            // System and the adapter's units have no script text to load. They are skipped, and so
            // take no part in the search through Uses.
            if (inner.Folded == u"system" || (FAdapter && FAdapter->HasUnit(inner.Folded)))
                continue;
            u.Uses.push_back(UseUnit(inner, u.Name));
        }
        UnitBinder(*this, u).Bind(*syn);
    }
    FInProgress.pop_back();
    // FDone keeps a plain pointer and the program owns the unit; moving the unique_ptr leaves the
    // unit where it is. Units grows as units finish, so a unit stands after those it uses, and the
    // main one comes last.
    FDone.insert(u.Folded, &u);
    FProgram->Units.push_back(std::move(unit));
    return &u;
}

std::unique_ptr<PascalProgram> PascalCompiler::Compile(const QString& source)
{
    FProgram = std::make_unique<PascalProgram>();
    // A compile that threw leaves its names in FInProgress, and FDone still points to units of an
    // earlier program. Without clearing, the next compile would report false cycles or use units
    // it does not own.
    FDone.clear();
    FInProgress.clear();
    PascalParser parser(source, QString());
    std::unique_ptr<SynUnit> syn = parser.ParseUnit();
    auto main = std::make_unique<PascalUnit>();
    main->Name = UnitNameOf(*syn);
    main->Folded = PascalFold(main->Name);
    main->IsMain = true;
    // Puts the main text at the head of the chain, so a unit that uses it in turn is reported as
    // circular.
    FInProgress.push_back(main->Name);
    for (const SynUses& use : syn->Uses) {
        if (use.Folded == u"system" || (FAdapter && FAdapter->HasUnit(use.Folded)))
            continue;
        main->Uses.push_back(UseUnit(use, main->Name));
    }
    UnitBinder(*this, *main).Bind(*syn);
    FInProgress.pop_back();
    FProgram->MainIsUnit = syn->K == SynUnit::Kind::Unit;
    FProgram->Main = main.get();
    FProgram->Units.push_back(std::move(main));
    // The caller now owns the units, and with them the cells and routines that bound nodes point
    // to, so no node may be used after the program is gone.
    return std::move(FProgram);
}
