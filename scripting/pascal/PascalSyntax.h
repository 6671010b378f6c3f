#pragma once
// The parser's output: the unit as written, names not yet bound. The binder turns it into
// the executable tree and then drops it.

#include "scripting/pascal/PascalLexer.h"
#include "scripting/pascal/PascalValue.h"

#include <memory>
#include <vector>

struct SynPos {
    int Line = 0;
    int Column = 0;
};

struct SynExpr {
    enum class Kind : quint8 {
        Literal,  // Value
        Name,     // Name
        Member,   // Base.Name
        Index,    // Base[Args]
        Call,     // Base(Args), or Base alone as a statement
        Unary,    // Op Left
        Binary,   // Left Op Right
        SetCtor,  // [Args]; an element may be a Range
        Range,    // Left..Right inside a set constructor
    };
    Kind K;
    SynPos Pos;
    PascalTok Op = PascalTok::EndOfFile;
    PascalValue Value;
    QString Name;
    QString Folded;
    std::unique_ptr<SynExpr> Left;   // base of Member, Index, Call; operand; low bound
    std::unique_ptr<SynExpr> Right;  // right operand; high bound
    std::vector<std::unique_ptr<SynExpr>> Args;
    int Depth = 1;  // height of this subtree, bounded by the parser
};

struct SynType {
    enum class Kind : quint8 { Named, Array, Record, Subrange };
    Kind K = Kind::Named;
    SynPos Pos;
    QString Name;    // Named
    QString Folded;
    // Array: one pair per dimension of a static array; none for a dynamic one.
    std::vector<std::pair<std::unique_ptr<SynExpr>, std::unique_ptr<SynExpr>>> Bounds;
    std::shared_ptr<SynType> Element;  // Array; null: array of const
    struct Field {
        SynPos Pos;
        QString Name;
        QString Folded;
        std::shared_ptr<SynType> Type;
    };
    std::vector<Field> Fields;  // Record
};

struct SynStmt;
using SynStmtList = std::vector<std::unique_ptr<SynStmt>>;

struct SynCaseArm {
    // Each label is a single value (second null) or a range.
    std::vector<std::pair<std::unique_ptr<SynExpr>, std::unique_ptr<SynExpr>>> Labels;
    std::unique_ptr<SynStmt> Body;
};

struct SynHandler {
    SynPos Pos;
    QString VarName;  // may be empty
    QString VarFolded;
    QString TypeName;
    QString TypeFolded;
    SynPos TypePos;
    std::unique_ptr<SynStmt> Body;
};

struct SynStmt {
    enum class Kind : quint8 {
        Empty, Compound, Assign, Call, If, Case, For, While, Repeat, TryExcept, TryFinally, Raise,
    };
    Kind K;
    SynPos Pos;
    std::unique_ptr<SynExpr> Target;  // Assign target; For variable; Call expression
    std::unique_ptr<SynExpr> Expr;    // Assign value; If/While/Repeat/Case condition; For start; Raise object
    std::unique_ptr<SynExpr> Limit;   // For end
    bool Downto = false;
    SynStmtList Body;                 // Compound, Repeat, Try body
    SynStmtList Body2;                // except statements (no handlers), finally statements, case else
    std::unique_ptr<SynStmt> Then;    // If then; While/For body
    std::unique_ptr<SynStmt> Else;
    std::vector<SynCaseArm> Arms;
    std::vector<SynHandler> Handlers; // except handlers ("on … do")
    bool HasElse = false;             // Case else, handler else (in Body2)
    SynPos EndPos;                    // the closing "end" of a block
};

struct SynParam {
    SynPos Pos;
    QString Name;
    QString Folded;
    enum class Mode : quint8 { Value, Var, Const, Out } ParamMode = Mode::Value;
    std::shared_ptr<SynType> Type;  // null: untyped
};

struct SynRoutine;

struct SynDecl {
    enum class Kind : quint8 { Const, Type, Var, Routine };
    Kind K;
    SynPos Pos;
    QString Name;
    QString Folded;
    std::shared_ptr<SynType> Type;     // Const (typed), Type, Var
    std::unique_ptr<SynExpr> Value;    // Const value, Var initial value
    std::shared_ptr<SynRoutine> Routine;
};

using SynDeclList = std::vector<SynDecl>;

struct SynRoutine {
    SynPos Pos;
    QString Name;
    QString Folded;
    bool IsFunction = false;
    std::vector<SynParam> Params;
    bool ParamsGiven = false;  // an implementation may leave out the interface's list
    std::shared_ptr<SynType> Result;
    bool HeaderOnly = false;   // interface declaration or "forward"
    SynDeclList Locals;
    std::unique_ptr<SynStmt> Body;
};

struct SynUses {
    SynPos Pos;
    QString Name;
    QString Folded;
};

struct SynUnit {
    enum class Kind : quint8 { Unit, Program, Bare } K = Kind::Bare;
    QString Name;
    SynPos Pos;
    bool HasInterface = false;
    std::vector<SynUses> Uses;
    SynDeclList InterfaceDecls;
    SynDeclList Decls;  // implementation, or everything when there is no interface part
    std::unique_ptr<SynStmt> Init;  // begin … end. / initialization …; null when none
};
