#pragma once
// The executable tree the binder makes from the syntax tree: every name is bound once, to a
// frame slot, a global cell, a routine, a constant or an intrinsic; names no declaration
// answers stay open and are asked at run time (adapter, then host). The evaluator walks
// it with one switch per node.

#include "scripting/pascal/PascalLexer.h"
#include "scripting/pascal/PascalType.h"

#include <memory>
#include <vector>

enum class PNodeKind : quint8 {
    // expressions
    Const, Local, RefParam, Global, CallRoutine, Intrinsic, Open, Member, Index, Unary, Binary,
    SetCtor, Is, As, Cast,
    // statements
    Empty, Block, Assign, AssignLocal, AssignGlobal, ExprStmt, If, Case, For, While, Repeat,
    Break, Continue, Exit, TryExcept, TryFinally, Raise,
};

enum class PascalIntrinsic : quint8 {
    Length, SetLength, Copy, Pos, Insert, Delete, Concat, StringOfChar, Inc, Dec, Ord, Chr, Succ,
    Pred, Odd, High, Low, Assigned, Abs, Sqr, Trunc, Round,
};

struct PNode {
    explicit PNode(PNodeKind kind) : Kind(kind) {}
    virtual ~PNode() = default;
    PNodeKind Kind;
    int Line = 0;
    int Column = 0;
};

using PNodePtr = std::unique_ptr<PNode>;
using PNodeList = std::vector<PNodePtr>;

struct PRoutine;
class PascalUnit;

// ---------------------------------------------------------------- expressions

struct PConst : PNode {
    PConst() : PNode(PNodeKind::Const) {}
    PascalValue Value;
};

struct PLocal : PNode {
    PLocal() : PNode(PNodeKind::Local) {}
    int Slot = 0;
};

// A by-reference parameter: the slot holds where the caller's variable is.
struct PRefParam : PNode {
    PRefParam() : PNode(PNodeKind::RefParam) {}
    int Slot = 0;
};

struct PGlobal : PNode {
    PGlobal() : PNode(PNodeKind::Global) {}
    PascalValue* Cell = nullptr;
};

struct PCallRoutine : PNode {
    PCallRoutine() : PNode(PNodeKind::CallRoutine) {}
    const PRoutine* Routine = nullptr;
    PNodeList Args;  // a by-reference parameter's argument is an assignable node
};

struct PIntrinsicCall : PNode {
    PIntrinsicCall() : PNode(PNodeKind::Intrinsic) {}
    PascalIntrinsic Id = PascalIntrinsic::Length;
    PNodeList Args;
};

// Arguments handed outside the script (adapter, host): assignable ones may be written back.
struct POutsideArgs {
    PNodeList Args;
    std::vector<char> Assignable;
    bool Indexed = false;
};

struct POpen : PNode {
    POpen() : PNode(PNodeKind::Open) {}
    QString Name;
    QString Folded;
    POutsideArgs Call;
};

// Base.Name[args] / Base.Name(args): a record field, or a member of an object or class.
struct PMember : PNode {
    PMember() : PNode(PNodeKind::Member) {}
    PNodePtr Base;
    QString Name;
    QString Folded;
    POutsideArgs Call;
    bool HasArgs = false;
};

// Base[i, j]: an array element, a character, or an object's default indexed property.
struct PIndex : PNode {
    PIndex() : PNode(PNodeKind::Index) {}
    PNodePtr Base;
    PNodeList Indexes;
};

struct PUnary : PNode {
    PUnary() : PNode(PNodeKind::Unary) {}
    PascalTok Op = PascalTok::Minus;
    PNodePtr Operand;
};

struct PBinary : PNode {
    PBinary() : PNode(PNodeKind::Binary) {}
    PascalTok Op = PascalTok::Plus;
    PNodePtr Left;
    PNodePtr Right;
};

// [a, b..c]: an array of the elements (ranges spelled out).
struct PSetCtor : PNode {
    PSetCtor() : PNode(PNodeKind::SetCtor) {}
    std::vector<std::pair<PNodePtr, PNodePtr>> Items;  // second: range end, or null
};

struct PClassTest : PNode {
    explicit PClassTest(PNodeKind kind) : PNode(kind) {}  // Is, As
    PNodePtr Operand;
    QString ClassName;
    QString ClassFolded;
};

struct PCast : PNode {
    PCast() : PNode(PNodeKind::Cast) {}
    PascalTypeRef Type;
    bool CharCast = false;  // Char(65)
    PNodePtr Operand;
};

// ---------------------------------------------------------------- statements

struct PBlock : PNode {
    PBlock() : PNode(PNodeKind::Block) {}
    PNodeList Stmts;
};

struct PAssign : PNode {
    PAssign() : PNode(PNodeKind::Assign) {}
    PNodePtr Target;
    PNodePtr Value;
    PascalTypeRef Type;  // declared type of the target, when the binder knows it
};

// The common case: a local or global of known type.
struct PAssignCell : PNode {
    explicit PAssignCell(PNodeKind kind) : PNode(kind) {}  // AssignLocal, AssignGlobal
    int Slot = 0;
    PascalValue* Cell = nullptr;
    PascalTypeRef Type;
    PNodePtr Value;
    // s := s + x on a string variable: appended in place.
    bool AppendToSelf = false;
};

struct PExprStmt : PNode {
    PExprStmt() : PNode(PNodeKind::ExprStmt) {}
    PNodePtr Expr;
};

struct PIf : PNode {
    PIf() : PNode(PNodeKind::If) {}
    PNodePtr Cond;
    PNodePtr Then;
    PNodePtr Else;
};

struct PCase : PNode {
    PCase() : PNode(PNodeKind::Case) {}
    struct Label {
        PascalValue Low;
        PascalValue High;  // Empty: a single value
        bool IsRange = false;
    };
    struct Arm {
        std::vector<Label> Labels;
        PNodePtr Body;
    };
    PNodePtr Selector;
    std::vector<Arm> Arms;
    PNodePtr Else;
};

struct PFor : PNode {
    PFor() : PNode(PNodeKind::For) {}
    PNodePtr Var;  // Local, Global or RefParam
    PNodePtr Start;
    PNodePtr Limit;
    bool Downto = false;
    PNodePtr Body;
};

struct PLoop : PNode {
    explicit PLoop(PNodeKind kind) : PNode(kind) {}  // While, Repeat
    PNodePtr Cond;
    PNodePtr Body;
};

struct PExit : PNode {
    PExit() : PNode(PNodeKind::Exit) {}
    PNodePtr Value;  // Exit(value)
    int ResultSlot = -1;
    PascalTypeRef ResultType;
};

struct PTryExcept : PNode {
    PTryExcept() : PNode(PNodeKind::TryExcept) {}
    struct Handler {
        QString ClassName;
        QString ClassFolded;
        int VarSlot = -1;
        PNodePtr Body;
        int Line = 0;
    };
    PNodePtr Body;
    std::vector<Handler> Handlers;
    PNodePtr Otherwise;  // the else part, or the whole except part without handlers
    bool HasHandlers = false;
};

struct PTryFinally : PNode {
    PTryFinally() : PNode(PNodeKind::TryFinally) {}
    PNodePtr Body;
    PNodePtr Finally;
};

struct PRaise : PNode {
    PRaise() : PNode(PNodeKind::Raise) {}
    PNodePtr Object;  // null: raise the exception being handled again
};
