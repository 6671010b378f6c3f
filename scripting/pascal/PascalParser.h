#pragma once
// Recursive-descent parser of the script language: units (with or without interface and
// implementation parts), programs and bare declarations with a main block. Constructs the
// language leaves out (with, nested routines, script classes, overloads, pointers, generics,
// asm, …) fail with an error that names them, at their line.

#include "scripting/pascal/PascalSyntax.h"

#include <deque>

class PascalParser {
public:
    // Nesting of statements and parenthesised expressions, and the height of one expression
    // tree: beyond these a text is refused rather than exhausting the stack.
    static constexpr int kMaxNesting = 256;
    static constexpr int kMaxExpressionHeight = 1024;

    // `unitName` names the unit in error messages; empty: the name its header gives.
    PascalParser(const QString& source, QString unitName);
    // Raises PascalCompileError.
    std::unique_ptr<SynUnit> ParseUnit();

private:
    struct DepthGuard {
        explicit DepthGuard(PascalParser& p);
        ~DepthGuard() { --FParser.FNesting; }
        PascalParser& FParser;
    };

    void Advance();
    bool Is(PascalTok kind) const { return FTok.Kind == kind; }
    bool IsWord(const char* folded) const;  // an identifier (directive) spelled so
    void Expect(PascalTok kind);
    QString ExpectIdentifier(QString* folded = nullptr, SynPos* pos = nullptr);
    [[noreturn]] void Fail(const QString& text) const;
    [[noreturn]] void FailAt(SynPos pos, const QString& text) const;
    [[noreturn]] void Unexpected(const QString& expected) const;
    [[noreturn]] void NotSupported(const QString& what) const;
    SynPos Here() const { return {FTok.Line, FTok.Column}; }

    void ParseUsesClause(std::vector<SynUses>& uses);
    void ParseDeclarations(SynDeclList& decls, bool interfacePart, bool local);
    void ParseConstSection(SynDeclList& decls);
    void ParseTypeSection(SynDeclList& decls);
    void ParseVarSection(SynDeclList& decls, bool local);
    std::shared_ptr<SynRoutine> ParseRoutine(bool headerOnly);
    void ParseParameters(SynRoutine& routine);
    std::shared_ptr<SynType> ParseType();
    void RejectTypeStart();

    std::unique_ptr<SynStmt> ParseBlockBody();  // begin … end
    std::unique_ptr<SynStmt> ParseStatement();
    void ParseStatementList(SynStmtList& list, std::initializer_list<PascalTok> terminators);
    std::unique_ptr<SynStmt> ParseIf();
    std::unique_ptr<SynStmt> ParseCase();
    std::unique_ptr<SynStmt> ParseFor();
    std::unique_ptr<SynStmt> ParseWhile();
    std::unique_ptr<SynStmt> ParseRepeat();
    std::unique_ptr<SynStmt> ParseTry();
    std::unique_ptr<SynStmt> ParseRaise();

    std::unique_ptr<SynExpr> ParseExpression();
    std::unique_ptr<SynExpr> ParseSimpleExpression();
    std::unique_ptr<SynExpr> ParseTerm();
    std::unique_ptr<SynExpr> ParseFactor();
    std::unique_ptr<SynExpr> ParsePostfix(std::unique_ptr<SynExpr> base);
    std::unique_ptr<SynExpr> ParseSetConstructor();
    void ParseArguments(std::vector<std::unique_ptr<SynExpr>>& args, PascalTok close);
    std::unique_ptr<SynExpr> MakeBinary(PascalTok op, SynPos pos, std::unique_ptr<SynExpr> l, std::unique_ptr<SynExpr> r);
    void CheckHeight(const SynExpr& e) const;

    PascalLexer FLexer;
    QString FUnitName;
    PascalToken FTok;
    std::deque<PascalToken> FAhead;
    int FNesting = 0;
    // The token `n` places after the current one (1: the next).
    const PascalToken& PeekToken(size_t n = 1);
    bool AtGenericArguments();
};
