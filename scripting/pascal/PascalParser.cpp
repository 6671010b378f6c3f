/*
 * A recursive-descent parser that turns Pascal source into a syntax tree, throwing
 * PascalCompileError at the first construct it cannot accept. FTok holds the current token, and
 * each parsing method starts with it on the first token of its construct and leaves it on the
 * first token after it. Lookahead goes through the FAhead queue, which Advance drains before it
 * asks the lexer again. ParseUnit is the entry: it loads the first token, then works down through
 * declarations, statements and expressions. Expressions descend one method per precedence level.
 * Two limits bound the input: the FNesting counter for recursion and the Depth stored in
 * expression nodes for tree height.
 */
#include "scripting/pascal/PascalParser.h"

// Counts one level of recursion for as long as the guard lives. Types, statements, expressions,
// factors and argument lists share the one counter, so mixed nesting adds up against the same
// limit.
PascalParser::DepthGuard::DepthGuard(PascalParser& p) : FParser(p)
{
    if (++FParser.FNesting > kMaxNesting) {
        // C++ does not run the destructor of an object whose constructor throws, so the increment
        // has to be undone here before Fail throws.
        --FParser.FNesting;
        FParser.Fail(QStringLiteral("Nesting too deep"));
    }
}

// Reads no token; FTok means nothing until ParseUnit calls Advance. Members are initialised in the
// order the class declares them, so FLexer has to be declared before FUnitName, or it would
// receive unitName after the move.
PascalParser::PascalParser(const QString& source, QString unitName)
    : FLexer(source, unitName), FUnitName(std::move(unitName))
{
}

void PascalParser::Advance()
{
    // Tokens already peeked come first in the source, so the queue must be empty before the lexer
    // is asked for another one.
    if (!FAhead.empty()) {
        FTok = std::move(FAhead.front());
        FAhead.pop_front();
    } else {
        FTok = FLexer.Next();
    }
}

// Looks n tokens past FTok without consuming anything. n counts from 1, because the result is
// FAhead[n - 1]; 0 would index outside the queue.
const PascalToken& PascalParser::PeekToken(size_t n)
{
    while (FAhead.size() < n)
        FAhead.push_back(FLexer.Next());
    return FAhead[n - 1];
}

bool PascalParser::AtGenericArguments()
{
    // Name<A, B.C> reads as generic arguments: comparisons do not chain in this language,
    // so "a < b > c" has no other meaning.
    if (!Is(PascalTok::Less))
        return false;
    // Odd positions must be identifiers and even ones separators. For "<A, B.C>" the pairs are A
    // and ",", B and ".", C and ">", which answers true at n = 5. For "a < b then" the token after
    // b is neither separator nor ">", so the answer is false, and the peeked tokens stay queued
    // for the comparison.
    for (size_t n = 1;; n += 2) {
        if (PeekToken(n).Kind != PascalTok::Identifier)
            return false;
        const PascalTok after = PeekToken(n + 1).Kind;
        if (after == PascalTok::Greater)
            return true;
        if (after != PascalTok::Comma && after != PascalTok::Dot)
            return false;
    }
}

// Tests for words that arrive as plain identifiers and have a meaning only in certain places, such
// as "on", "at", "out" and "absolute". The argument must already be in folded form, since only
// FTok.Folded is compared.
bool PascalParser::IsWord(const char* folded) const
{
    return FTok.Kind == PascalTok::Identifier && FTok.Folded == QLatin1String(folded);
}

// Throws at the position of the current token, so it must be called before advancing past the
// offending one; FailAt serves errors found later. Callers rely on these error methods not
// returning: switch cases have no break after them and some functions end on them without a return
// value.
void PascalParser::Fail(const QString& text) const
{
    throw PascalCompileError(FUnitName, FTok.Line, FTok.Column, text);
}

void PascalParser::FailAt(SynPos pos, const QString& text) const
{
    throw PascalCompileError(FUnitName, pos.Line, pos.Column, text);
}

void PascalParser::Unexpected(const QString& expected) const
{
    Fail(QStringLiteral("%1 expected but %2 found").arg(expected, PascalLexer::Describe(FTok)));
}

void PascalParser::NotSupported(const QString& what) const
{
    Fail(QStringLiteral("%1 not supported").arg(what));
}

// Consumes the token when it matches and throws otherwise, so the code after a call can take the
// token as read.
void PascalParser::Expect(PascalTok kind)
{
    if (FTok.Kind != kind)
        Unexpected(PascalLexer::Spelling(kind));
    Advance();
}

QString PascalParser::ExpectIdentifier(QString* folded, SynPos* pos)
{
    if (FTok.Kind != PascalTok::Identifier)
        Unexpected(QStringLiteral("Identifier"));
    if (pos)
        *pos = Here();
    // Text and Folded are copied out before Advance, which replaces FTok.
    QString text = FTok.Text;
    if (folded)
        *folded = FTok.Folded;
    Advance();
    return text;
}

// ---------------------------------------------------------------- units

std::unique_ptr<SynUnit> PascalParser::ParseUnit()
{
    // Loads the first token; every test on FTok below depends on it.
    Advance();
    auto unit = std::make_unique<SynUnit>();
    unit->Pos = Here();
    // Joins a dotted name such as A.B into one string. A unit name passed to the constructor is
    // kept; if that was empty, the name found in the source is used for error reports from here
    // on, by both parser and lexer.
    auto readName = [&] {
        QString name = ExpectIdentifier();
        while (Is(PascalTok::Dot)) {
            Advance();
            name += u'.' + ExpectIdentifier();
        }
        if (FUnitName.isEmpty()) {
            FUnitName = name;
            FLexer.SetUnitName(name);
        }
        return name;
    };
    if (Is(PascalTok::Library))
        NotSupported(QStringLiteral("Libraries are"));
    if (Is(PascalTok::Unit)) {
        unit->K = SynUnit::Kind::Unit;
        Advance();
        unit->Name = readName();
        Expect(PascalTok::Semicolon);
        // A unit without an interface section is accepted: HasInterface stays unset and everything
        // lands in Decls.
        if (Is(PascalTok::Interface)) {
            unit->HasInterface = true;
            Advance();
            if (Is(PascalTok::Uses))
                ParseUsesClause(unit->Uses);
            // The interface part takes routine headers only, so a body here ends the declaration
            // loop and fails at the Expect below.
            ParseDeclarations(unit->InterfaceDecls, true, false);
            Expect(PascalTok::Implementation);
        }
    } else if (Is(PascalTok::Program)) {
        unit->K = SynUnit::Kind::Program;
        Advance();
        unit->Name = readName();
        if (Is(PascalTok::LParen)) {  // program X(input, output);
            Advance();
            while (!Is(PascalTok::RParen)) {
                ExpectIdentifier();
                if (!Is(PascalTok::Comma))
                    break;
                Advance();
            }
            Expect(PascalTok::RParen);
        }
        Expect(PascalTok::Semicolon);
    }
    // In a unit this is the implementation's own clause, and its entries are appended to the same
    // Uses list as those of the interface.
    if (Is(PascalTok::Uses))
        ParseUsesClause(unit->Uses);
    ParseDeclarations(unit->Decls, false, false);

    if (Is(PascalTok::Begin) || Is(PascalTok::Initialization)) {
        const SynPos pos = Here();
        const bool init = Is(PascalTok::Initialization);
        Advance();
        auto block = std::make_unique<SynStmt>();
        block->K = SynStmt::Kind::Compound;
        block->Pos = pos;
        // Finalization is among the terminators so that it gets its own message after an
        // initialization section. After a plain "begin" it falls through to the Expect below,
        // which asks for "end".
        ParseStatementList(block->Body, {PascalTok::End, PascalTok::Finalization});
        if (init && Is(PascalTok::Finalization))
            NotSupported(QStringLiteral("Finalization sections are"));
        block->EndPos = Here();
        Expect(PascalTok::End);
        unit->Init = std::move(block);
        // Nothing examines what follows the final dot, so later text does not become part of the
        // unit.
        Expect(PascalTok::Dot);
    } else if (Is(PascalTok::End)) {
        // A closing "end." without "begin" means there is no start-up code, which a unit may omit
        // but a program may not. Init stays null in that case.
        if (unit->K == SynUnit::Kind::Program)
            Unexpected(QStringLiteral("'BEGIN'"));
        Advance();
        Expect(PascalTok::Dot);
    } else if (Is(PascalTok::EndOfFile) && unit->K == SynUnit::Kind::Bare) {
        // Declarations alone: a file of routines.
    } else if (unit->K == SynUnit::Kind::Unit) {
        Unexpected(QStringLiteral("'END'"));
    } else {
        Unexpected(QStringLiteral("'BEGIN'"));
    }
    return unit;
}

void PascalParser::ParseUsesClause(std::vector<SynUses>& uses)
{
    Advance();
    for (;;) {
        SynUses u;
        // The recorded position is that of the first part of a dotted name.
        u.Name = ExpectIdentifier(nullptr, &u.Pos);
        while (Is(PascalTok::Dot)) {
            Advance();
            u.Name += u'.' + ExpectIdentifier();
        }
        if (Is(PascalTok::In))
            NotSupported(QStringLiteral("Unit file names in 'uses' are"));
        // The whole joined name is folded here, because the token's own Folded covers only one
        // part of it.
        u.Folded = PascalFold(u.Name);
        uses.push_back(std::move(u));
        if (!Is(PascalTok::Comma))
            break;
        Advance();
    }
    Expect(PascalTok::Semicolon);
}

// Accepts sections in any order and any number, and returns at the first token that starts none;
// the caller decides whether that token is legal. With interfacePart set, routines are read as
// headers only; with local set, nested routines and initialised variables are refused.
void PascalParser::ParseDeclarations(SynDeclList& decls, bool interfacePart, bool local)
{
    for (;;) {
        switch (FTok.Kind) {
        case PascalTok::Const:
        case PascalTok::Resourcestring:
            ParseConstSection(decls);
            break;
        case PascalTok::Type:
            ParseTypeSection(decls);
            break;
        case PascalTok::Var:
        case PascalTok::Threadvar:
            ParseVarSection(decls, local);
            break;
        case PascalTok::Procedure:
        case PascalTok::Function: {
            if (local)
                NotSupported(QStringLiteral("Nested routines are"));
            SynDecl d;
            d.K = SynDecl::Kind::Routine;
            d.Pos = Here();
            d.Routine = ParseRoutine(interfacePart);
            d.Name = d.Routine->Name;
            d.Folded = d.Routine->Folded;
            decls.push_back(std::move(d));
            break;
        }
        case PascalTok::Constructor:
        case PascalTok::Destructor:
        case PascalTok::Class:
            NotSupported(QStringLiteral("Script classes are"));
        case PascalTok::Label:
            NotSupported(QStringLiteral("Labels are"));
        case PascalTok::Exports:
            NotSupported(QStringLiteral("Exports are"));
        // Callers read the legal clause before they call this method, so one met here is out of
        // place.
        case PascalTok::Uses:
            Fail(QStringLiteral("'uses' must come first in its section"));
        default:
            return;
        }
    }
}

void PascalParser::ParseConstSection(SynDeclList& decls)
{
    Advance();
    do {
        SynDecl d;
        d.K = SynDecl::Kind::Const;
        d.Name = ExpectIdentifier(&d.Folded, &d.Pos);
        if (Is(PascalTok::Colon)) {
            Advance();
            d.Type = ParseType();
        }
        Expect(PascalTok::Equal);
        d.Value = ParseExpression();
        Expect(PascalTok::Semicolon);
        // The section has no closing token: another name means another constant, and a keyword
        // ends it. "const A = 1; B = 2; var" gives two declarations and stops at "var".
        decls.push_back(std::move(d));
    } while (Is(PascalTok::Identifier));
}

void PascalParser::ParseTypeSection(SynDeclList& decls)
{
    Advance();
    do {
        SynDecl d;
        d.K = SynDecl::Kind::Type;
        d.Name = ExpectIdentifier(&d.Folded, &d.Pos);
        if (Is(PascalTok::Less))
            NotSupported(QStringLiteral("Generics are"));
        Expect(PascalTok::Equal);
        // The extra word leaves no mark in the tree, so the declaration reads the same as "type X
        // = Integer".
        if (Is(PascalTok::Type))  // type X = type Integer;
            Advance();
        d.Type = ParseType();
        Expect(PascalTok::Semicolon);
        decls.push_back(std::move(d));
    } while (Is(PascalTok::Identifier));
}

void PascalParser::ParseVarSection(SynDeclList& decls, bool local)
{
    Advance();
    do {
        // The names come before their type, so they wait in a group until the type is known. "a,
        // b: Integer" gives two declarations that share one SynType object, so a change made
        // through one is seen through the other.
        std::vector<SynDecl> group;
        for (;;) {
            SynDecl d;
            d.K = SynDecl::Kind::Var;
            d.Name = ExpectIdentifier(&d.Folded, &d.Pos);
            group.push_back(std::move(d));
            if (!Is(PascalTok::Comma))
                break;
            Advance();
        }
        Expect(PascalTok::Colon);
        std::shared_ptr<SynType> type = ParseType();
        if (IsWord("absolute"))
            NotSupported(QStringLiteral("'absolute' variables are"));
        std::unique_ptr<SynExpr> init;
        if (Is(PascalTok::Equal)) {
            if (local || group.size() != 1)
                Fail(QStringLiteral("Only one global variable can be initialized"));
            Advance();
            init = ParseExpression();
        }
        Expect(PascalTok::Semicolon);
        for (SynDecl& d : group) {
            d.Type = type;
            // An initialiser is accepted only for a group of one name, so moving it into the first
            // declaration leaves no other name without its value.
            if (init)
                d.Value = std::move(init);
            decls.push_back(std::move(d));
        }
    } while (Is(PascalTok::Identifier));
}

// Reads a header, its directives and, unless only a header is wanted, the local declarations and
// the body. HeaderOnly ends up set either by the caller, for an interface section, or by a
// "forward" directive.
std::shared_ptr<SynRoutine> PascalParser::ParseRoutine(bool headerOnly)
{
    auto r = std::make_shared<SynRoutine>();
    r->IsFunction = Is(PascalTok::Function);
    Advance();
    r->Name = ExpectIdentifier(&r->Folded, &r->Pos);
    if (Is(PascalTok::Dot))
        NotSupported(QStringLiteral("Script classes are"));
    if (Is(PascalTok::Less))
        NotSupported(QStringLiteral("Generics are"));
    if (Is(PascalTok::LParen))
        ParseParameters(*r);
    if (Is(PascalTok::Colon)) {
        if (!r->IsFunction)
            Fail(QStringLiteral("A procedure has no result type"));
        Advance();
        r->Result = ParseType();
    } else if (r->IsFunction && !headerOnly) {
        // An implementation may repeat a declared function's header without its result.
        r->Result = nullptr;
    }
    Expect(PascalTok::Semicolon);
    r->HeaderOnly = headerOnly;
    // Directives.
    for (;;) {
        // A header can be followed by an identifier only as a directive, since declaration
        // sections start with reserved words. Inline has a token kind of its own and is tested
        // apart. Each directive carries its own semicolon, and an unknown word ends the loop and
        // is left for the code that follows.
        if (Is(PascalTok::Inline)) {
            Advance();
        } else if (FTok.Kind == PascalTok::Identifier) {
            // w refers into FTok, so it must not be read again once Advance has been called.
            const QString& w = FTok.Folded;
            if (w == u"forward") {
                r->HeaderOnly = true;
                Advance();
            } else if (w == u"overload") {
                NotSupported(QStringLiteral("Overloaded routines are"));
            } else if (w == u"external") {
                // Calling conventions are accepted and dropped; the tree does not record them.
                NotSupported(QStringLiteral("External routines are"));
            } else if (w == u"stdcall" || w == u"cdecl" || w == u"register" || w == u"pascal"
                       || w == u"safecall") {
                Advance();
            } else {
                break;
            }
        } else {
            break;
        }
        Expect(PascalTok::Semicolon);
    }
    if (r->HeaderOnly)
        return r;
    ParseDeclarations(r->Locals, false, true);
    if (Is(PascalTok::Asm))
        NotSupported(QStringLiteral("Asm blocks are"));
    if (!Is(PascalTok::Begin))
        Unexpected(QStringLiteral("'BEGIN'"));
    r->Body = ParseBlockBody();
    Expect(PascalTok::Semicolon);
    return r;
}

void PascalParser::ParseParameters(SynRoutine& routine)
{
    // Set for "()" as well, so an empty list can be told from a header that gives no list at all.
    routine.ParamsGiven = true;
    Advance();
    if (Is(PascalTok::RParen)) {
        Advance();
        return;
    }
    for (;;) {
        SynParam::Mode mode = SynParam::Mode::Value;
        if (Is(PascalTok::Var)) {
            mode = SynParam::Mode::Var;
            Advance();
        } else if (Is(PascalTok::Const)) {
            mode = SynParam::Mode::Const;
            // "out" is not reserved and may itself name a parameter. In "(out X: Integer)" another
            // identifier follows, so it is the mode; in "(out: Integer)" a colon follows, so it is
            // the name.
            Advance();
        } else if (IsWord("out") && PeekToken().Kind == PascalTok::Identifier) {
            mode = SynParam::Mode::Out;
            Advance();
        }
        std::vector<SynParam> group;
        for (;;) {
            SynParam p;
            p.ParamMode = mode;
            p.Name = ExpectIdentifier(&p.Folded, &p.Pos);
            group.push_back(std::move(p));
            if (!Is(PascalTok::Comma))
                break;
            Advance();
        }
        std::shared_ptr<SynType> type;
        if (Is(PascalTok::Colon)) {
            Advance();
            type = ParseType();
        } else if (mode == SynParam::Mode::Value) {
            Unexpected(QStringLiteral("':'"));
        }
        if (Is(PascalTok::Equal))
            NotSupported(QStringLiteral("Default parameter values are"));
        for (SynParam& p : group) {
            p.Type = type;
            routine.Params.push_back(std::move(p));
        }
        // A semicolon commits to another group, so "(a: Integer;)" fails on the closing
        // parenthesis.
        if (Is(PascalTok::Semicolon)) {
            Advance();
            continue;
        }
        break;
    }
    Expect(PascalTok::RParen);
}

// Names the unsupported kind of type instead of letting ParseType report a bare "Type expected".
// It returns only when the token starts none of them.
void PascalParser::RejectTypeStart()
{
    switch (FTok.Kind) {
    case PascalTok::Class:
    case PascalTok::Object:
        NotSupported(QStringLiteral("Script classes are"));
    case PascalTok::Interface:
    case PascalTok::Dispinterface:
        NotSupported(QStringLiteral("Interfaces are"));
    case PascalTok::Caret:
        NotSupported(QStringLiteral("Pointers are"));
    case PascalTok::Set:
        NotSupported(QStringLiteral("Set types are"));
    case PascalTok::File:
        NotSupported(QStringLiteral("File types are"));
    case PascalTok::Procedure:
    case PascalTok::Function:
        NotSupported(QStringLiteral("Procedural types are"));
    case PascalTok::LParen:
        NotSupported(QStringLiteral("Enumerated types are"));
    default:
        break;
    }
}

std::shared_ptr<SynType> PascalParser::ParseType()
{
    DepthGuard guard(*this);
    auto t = std::make_shared<SynType>();
    t->Pos = Here();
    // "packed" is skipped and not recorded.
    if (Is(PascalTok::Packed))
        Advance();
    RejectTypeStart();
    if (Is(PascalTok::Array)) {
        t->K = SynType::Kind::Array;
        Advance();
        if (Is(PascalTok::LBracket)) {
            Advance();
            for (;;) {
                auto low = ParseSimpleExpression();
                Expect(PascalTok::DotDot);
                auto high = ParseSimpleExpression();
                // Each dimension adds a pair to the same node: "array[0..3, 0..1] of" gives one
                // array type with two bounds, not an array of arrays. An open or dynamic "array
                // of" has no bounds.
                t->Bounds.emplace_back(std::move(low), std::move(high));
                if (!Is(PascalTok::Comma))
                    break;
                Advance();
            }
            Expect(PascalTok::RBracket);
        }
        Expect(PascalTok::Of);
        // "array of const" is marked by a null Element, and is legal only without bounds.
        if (Is(PascalTok::Const)) {
            if (!t->Bounds.empty())
                Unexpected(QStringLiteral("Type"));
            Advance();
        } else {
            t->Element = ParseType();
        }
        return t;
    }
    if (Is(PascalTok::Record)) {
        t->K = SynType::Kind::Record;
        Advance();
        while (Is(PascalTok::Identifier)) {
            std::vector<SynType::Field> group;
            for (;;) {
                SynType::Field f;
                f.Name = ExpectIdentifier(&f.Folded, &f.Pos);
                group.push_back(std::move(f));
                if (!Is(PascalTok::Comma))
                    break;
                Advance();
            }
            Expect(PascalTok::Colon);
            auto type = ParseType();
            for (auto& f : group) {
                f.Type = type;
                t->Fields.push_back(std::move(f));
            }
            // The semicolon is optional after the last field, so its absence ends the list and the
            // Expect below checks for "end".
            if (!Is(PascalTok::Semicolon))
                break;
            Advance();
        }
        if (Is(PascalTok::Case))
            NotSupported(QStringLiteral("Variant records are"));
        if (Is(PascalTok::Procedure) || Is(PascalTok::Function) || Is(PascalTok::Property)
            || Is(PascalTok::Constructor) || Is(PascalTok::Class))
            NotSupported(QStringLiteral("Record methods are"));
        Expect(PascalTok::End);
        return t;
    }
    if (Is(PascalTok::Identifier)) {
        // A name, or the start of a subrange such as Low..High.
        if (PeekToken().Kind == PascalTok::DotDot) {
            t->K = SynType::Kind::Subrange;
            // The limits of a subrange are checked for syntax and thrown away; the node keeps only
            // its kind.
            ParseSimpleExpression();
            Expect(PascalTok::DotDot);
            ParseSimpleExpression();
            return t;
        }
        t->Name = ExpectIdentifier(&t->Folded);
        if (Is(PascalTok::Less))
            NotSupported(QStringLiteral("Generics are"));
        if (Is(PascalTok::Dot))
            NotSupported(QStringLiteral("Qualified type names are"));
        // The length is parsed and dropped, so the node is the same as for plain "string".
        if (t->Folded == u"string" && Is(PascalTok::LBracket)) {  // string[20]
            Advance();
            ParseExpression();
            Expect(PascalTok::RBracket);
        }
        return t;
    }
    if (Is(PascalTok::IntegerLiteral) || Is(PascalTok::StringLiteral) || Is(PascalTok::Minus)) {
        t->K = SynType::Kind::Subrange;
        // A simple expression stops before "=", which matters in "const A: 1..5 = 3": the bound
        // ends at 5 and the "=" is left for the constant's value. ParseExpression would read "5 =
        // 3" as a comparison.
        ParseSimpleExpression();
        Expect(PascalTok::DotDot);
        ParseSimpleExpression();
        return t;
    }
    Unexpected(QStringLiteral("Type"));
}

// ---------------------------------------------------------------- statements

std::unique_ptr<SynStmt> PascalParser::ParseBlockBody()
{
    auto block = std::make_unique<SynStmt>();
    block->K = SynStmt::Kind::Compound;
    block->Pos = Here();
    Expect(PascalTok::Begin);
    ParseStatementList(block->Body, {PascalTok::End});
    block->EndPos = Here();
    Expect(PascalTok::End);
    return block;
}

// Stops on a terminator without consuming it, so the caller can see which one it was. The list of
// terminators must not be empty, and its first entry is the one named when the source ends too
// early. "a;; b end" gives three statements, the middle one empty, while a semicolon right before
// the terminator adds none.
void PascalParser::ParseStatementList(SynStmtList& list, std::initializer_list<PascalTok> terminators)
{
    auto atEnd = [&] {
        for (PascalTok t : terminators)
            if (Is(t))
                return true;
        return false;
    };
    for (;;) {
        if (atEnd())
            return;
        if (Is(PascalTok::EndOfFile))
            Unexpected(PascalLexer::Spelling(*terminators.begin()));
        list.push_back(ParseStatement());
        if (Is(PascalTok::Semicolon)) {
            Advance();
            continue;
        }
        if (atEnd())
            return;
        // An empty statement consumes nothing, so this throw also keeps the loop finite when, say,
        // "until" turns up inside "begin ... end".
        Unexpected(QStringLiteral("';'"));
    }
}

std::unique_ptr<SynStmt> PascalParser::ParseStatement()
{
    DepthGuard guard(*this);
    switch (FTok.Kind) {
    case PascalTok::Begin: return ParseBlockBody();
    case PascalTok::If: return ParseIf();
    case PascalTok::Case: return ParseCase();
    case PascalTok::For: return ParseFor();
    case PascalTok::While: return ParseWhile();
    case PascalTok::Repeat: return ParseRepeat();
    case PascalTok::Try: return ParseTry();
    case PascalTok::Raise: return ParseRaise();
    case PascalTok::With: NotSupported(QStringLiteral("'with' statements are"));
    case PascalTok::Asm: NotSupported(QStringLiteral("Asm blocks are"));
    case PascalTok::Goto: NotSupported(QStringLiteral("Labels and 'goto' are"));
    case PascalTok::Inherited: NotSupported(QStringLiteral("Script classes are"));
    case PascalTok::Procedure:
    case PascalTok::Function:
        NotSupported(QStringLiteral("Nested routines are"));
    // These tokens can follow a statement that is left out, as in "if a then else b". The token
    // stays in place for the enclosing construct to judge.
    case PascalTok::Semicolon:
    case PascalTok::End:
    case PascalTok::Until:
    case PascalTok::Except:
    case PascalTok::Finally:
    case PascalTok::Else: {
        auto s = std::make_unique<SynStmt>();
        s->K = SynStmt::Kind::Empty;
        s->Pos = Here();
        return s;
    }
    default:
        break;
    }
    auto s = std::make_unique<SynStmt>();
    s->Pos = Here();
    // Whether this is an assignment or a call shows only after the target has been read. A factor
    // is read, not an expression, so that in "a = 1" the "=" is left over and can be answered with
    // a hint at ":=".
    auto target = ParseFactor();
    if (Is(PascalTok::Assign)) {
        Advance();
        s->K = SynStmt::Kind::Assign;
        s->Target = std::move(target);
        s->Expr = ParseExpression();
        return s;
    }
    if (Is(PascalTok::Colon) && target->K == SynExpr::Kind::Name)
        NotSupported(QStringLiteral("Labels and 'goto' are"));
    if (Is(PascalTok::Equal))
        Unexpected(QStringLiteral("':='"));
    // Covers calls with and without parentheses: for "Foo(1)" the target is a Call expression, for
    // "Foo" just a Name. Whoever walks the tree has to handle both.
    s->K = SynStmt::Kind::Call;
    s->Target = std::move(target);
    return s;
}

std::unique_ptr<SynStmt> PascalParser::ParseIf()
{
    auto s = std::make_unique<SynStmt>();
    s->K = SynStmt::Kind::If;
    s->Pos = Here();
    Advance();
    s->Expr = ParseExpression();
    Expect(PascalTok::Then);
    s->Then = ParseStatement();
    // The inner ParseStatement sees "else" first, so it belongs to the nearest "if": in "if a then
    // if b then x else y", y runs when a holds and b does not. A long "else if" chain recurses
    // here and counts one nesting level per link.
    if (Is(PascalTok::Else)) {
        Advance();
        s->Else = ParseStatement();
    }
    return s;
}

std::unique_ptr<SynStmt> PascalParser::ParseCase()
{
    auto s = std::make_unique<SynStmt>();
    s->K = SynStmt::Kind::Case;
    s->Pos = Here();
    Advance();
    s->Expr = ParseExpression();
    Expect(PascalTok::Of);
    while (!Is(PascalTok::Else) && !Is(PascalTok::End)) {
        SynCaseArm arm;
        for (;;) {
            auto low = ParseExpression();
            std::unique_ptr<SynExpr> high;
            if (Is(PascalTok::DotDot)) {
                Advance();
                high = ParseExpression();
            }
            // A null second half marks a single value. "1, 3..5:" gives the pairs (1, null) and
            // (3, 5).
            arm.Labels.emplace_back(std::move(low), std::move(high));
            if (!Is(PascalTok::Comma))
                break;
            Advance();
        }
        Expect(PascalTok::Colon);
        arm.Body = ParseStatement();
        s->Arms.push_back(std::move(arm));
        // The semicolon decides who owns a following "else": in "1: if a then b else c" the "if"
        // takes it, while after "1: if a then b;" it belongs to the case.
        if (!Is(PascalTok::Semicolon))
            break;
        Advance();
    }
    if (Is(PascalTok::Else)) {
        // HasElse is needed because Body2 is empty both for an "else" with no statements and for
        // no "else" at all.
        s->HasElse = true;
        Advance();
        ParseStatementList(s->Body2, {PascalTok::End});
    }
    s->EndPos = Here();
    Expect(PascalTok::End);
    return s;
}

std::unique_ptr<SynStmt> PascalParser::ParseFor()
{
    auto s = std::make_unique<SynStmt>();
    s->K = SynStmt::Kind::For;
    s->Pos = Here();
    Advance();
    if (Is(PascalTok::Var))
        NotSupported(QStringLiteral("Inline variables are"));
    auto v = std::make_unique<SynExpr>();
    v->K = SynExpr::Kind::Name;
    v->Pos = Here();
    v->Name = ExpectIdentifier(&v->Folded);
    s->Target = std::move(v);
    if (Is(PascalTok::In))
        NotSupported(QStringLiteral("'for … in' loops are"));
    Expect(PascalTok::Assign);
    s->Expr = ParseExpression();
    // Only the direction is noted here; the Advance below consumes either word. Expr holds the
    // start value, Limit the end value and Then the loop body.
    if (Is(PascalTok::Downto))
        s->Downto = true;
    else if (!Is(PascalTok::To))
        Unexpected(QStringLiteral("'TO' or 'DOWNTO'"));
    Advance();
    s->Limit = ParseExpression();
    Expect(PascalTok::Do);
    s->Then = ParseStatement();
    return s;
}

std::unique_ptr<SynStmt> PascalParser::ParseWhile()
{
    auto s = std::make_unique<SynStmt>();
    s->K = SynStmt::Kind::While;
    s->Pos = Here();
    Advance();
    s->Expr = ParseExpression();
    Expect(PascalTok::Do);
    s->Then = ParseStatement();
    return s;
}

std::unique_ptr<SynStmt> PascalParser::ParseRepeat()
{
    auto s = std::make_unique<SynStmt>();
    s->K = SynStmt::Kind::Repeat;
    s->Pos = Here();
    Advance();
    // The list ends at "until" by itself, so the body needs no "begin" and "end".
    ParseStatementList(s->Body, {PascalTok::Until});
    s->EndPos = Here();
    Expect(PascalTok::Until);
    s->Expr = ParseExpression();
    return s;
}

std::unique_ptr<SynStmt> PascalParser::ParseTry()
{
    auto s = std::make_unique<SynStmt>();
    s->Pos = Here();
    Advance();
    ParseStatementList(s->Body, {PascalTok::Except, PascalTok::Finally});
    if (Is(PascalTok::Finally)) {
        s->K = SynStmt::Kind::TryFinally;
        Advance();
        ParseStatementList(s->Body2, {PascalTok::End});
    } else if (Is(PascalTok::Except)) {
        s->K = SynStmt::Kind::TryExcept;
        Advance();
        // Body2 has two roles in an except part. With handlers it holds the statements of their
        // "else", flagged by HasElse; without handlers it holds the whole except body and HasElse
        // stays unset.
        if (IsWord("on")) {
            while (IsWord("on")) {
                SynHandler h;
                h.Pos = Here();
                Advance();
                QString folded;
                SynPos pos;
                // The first name is either the variable or the class, and only a colon tells them
                // apart: "on E: EFoo do" sets both, "on EFoo do" leaves VarName empty.
                QString first = ExpectIdentifier(&folded, &pos);
                if (Is(PascalTok::Colon)) {
                    Advance();
                    h.VarName = first;
                    h.VarFolded = folded;
                    h.TypePos = Here();
                    h.TypeName = ExpectIdentifier(&h.TypeFolded);
                } else {
                    h.TypeName = first;
                    h.TypeFolded = folded;
                    h.TypePos = pos;
                }
                if (Is(PascalTok::Dot))
                    NotSupported(QStringLiteral("Qualified type names are"));
                Expect(PascalTok::Do);
                h.Body = ParseStatement();
                s->Handlers.push_back(std::move(h));
                if (Is(PascalTok::Semicolon))
                    Advance();
                else
                    break;
            }
            if (Is(PascalTok::Else)) {
                s->HasElse = true;
                Advance();
                ParseStatementList(s->Body2, {PascalTok::End});
            }
        } else {
            ParseStatementList(s->Body2, {PascalTok::End});
        }
    } else {
        Unexpected(QStringLiteral("'EXCEPT' or 'FINALLY'"));
    }
    s->EndPos = Here();
    Expect(PascalTok::End);
    return s;
}

std::unique_ptr<SynStmt> PascalParser::ParseRaise()
{
    auto s = std::make_unique<SynStmt>();
    s->K = SynStmt::Kind::Raise;
    s->Pos = Here();
    Advance();
    // A bare "raise" is recognised by a token that can end a statement, and leaves Expr null.
    if (!Is(PascalTok::Semicolon) && !Is(PascalTok::End) && !Is(PascalTok::Else) && !Is(PascalTok::Until)
        && !Is(PascalTok::Except) && !Is(PascalTok::Finally)) {
        s->Expr = ParseExpression();
        if (IsWord("at"))
            NotSupported(QStringLiteral("'raise … at' is"));
    }
    return s;
}

// ---------------------------------------------------------------- expressions

void PascalParser::CheckHeight(const SynExpr& e) const
{
    if (e.Depth > kMaxExpressionHeight)
        FailAt(e.Pos, QStringLiteral("Expression too complex"));
}

std::unique_ptr<SynExpr> PascalParser::MakeBinary(PascalTok op, SynPos pos, std::unique_ptr<SynExpr> l,
                                                  std::unique_ptr<SynExpr> r)
{
    auto e = std::make_unique<SynExpr>();
    e->K = SynExpr::Kind::Binary;
    e->Pos = pos;
    e->Op = op;
    // Both depths must be read before the operands are moved into the node.
    e->Depth = 1 + std::max(l->Depth, r->Depth);
    e->Left = std::move(l);
    e->Right = std::move(r);
    CheckHeight(*e);
    return e;
}

// The lowest precedence level: at most one comparison, "in" or "is" between two simple
// expressions. "a + b * c = d" becomes Equal(Plus(a, Star(b, c)), d).
std::unique_ptr<SynExpr> PascalParser::ParseExpression()
{
    DepthGuard guard(*this);
    auto left = ParseSimpleExpression();
    switch (FTok.Kind) {
    case PascalTok::Equal:
    case PascalTok::NotEqual:
    case PascalTok::Less:
    case PascalTok::Greater:
    case PascalTok::LessEqual:
    case PascalTok::GreaterEqual:
    case PascalTok::In:
    case PascalTok::Is: {
        const PascalTok op = FTok.Kind;
        const SynPos pos = Here();
        Advance();
        auto right = ParseSimpleExpression();
        left = MakeBinary(op, pos, std::move(left), std::move(right));
        break;
    }
    default:
        break;
    }
    // "and" binds tighter than "=", so "a = 1 and b = 2" is read as a = (1 and b) and then meets a
    // second "=", which ends here. Such conditions need parentheses around each comparison.
    switch (FTok.Kind) {
    case PascalTok::Equal:
    case PascalTok::NotEqual:
    case PascalTok::Less:
    case PascalTok::Greater:
    case PascalTok::LessEqual:
    case PascalTok::GreaterEqual:
    case PascalTok::In:
    case PascalTok::Is:
        // a = b = c: comparisons do not chain.
        Unexpected(QStringLiteral("Operator or ';'"));
    default:
        break;
    }
    return left;
}

// Each new operator takes the tree so far as its left operand, so operators of one level group to
// the left: "10 - 3 - 2" is (10 - 3) - 2, which is 5 and not 9.
std::unique_ptr<SynExpr> PascalParser::ParseSimpleExpression()
{
    auto left = ParseTerm();
    for (;;) {
        const PascalTok op = FTok.Kind;
        if (op != PascalTok::Plus && op != PascalTok::Minus && op != PascalTok::Or && op != PascalTok::Xor)
            return left;
        const SynPos pos = Here();
        Advance();
        auto right = ParseTerm();
        left = MakeBinary(op, pos, std::move(left), std::move(right));
    }
}

std::unique_ptr<SynExpr> PascalParser::ParseTerm()
{
    auto left = ParseFactor();
    for (;;) {
        const PascalTok op = FTok.Kind;
        // "and" stands with the multiplying operators and "or" with the adding ones, so "a or b
        // and c" groups as a or (b and c).
        if (op != PascalTok::Star && op != PascalTok::Slash && op != PascalTok::Div && op != PascalTok::Mod
            && op != PascalTok::And && op != PascalTok::Shl && op != PascalTok::Shr && op != PascalTok::As)
            return left;
        const SynPos pos = Here();
        Advance();
        auto right = ParseFactor();
        left = MakeBinary(op, pos, std::move(left), std::move(right));
    }
}

std::unique_ptr<SynExpr> PascalParser::ParseFactor()
{
    DepthGuard guard(*this);
    auto e = std::make_unique<SynExpr>();
    e->Pos = Here();
    switch (FTok.Kind) {
    case PascalTok::IntegerLiteral:
        e->K = SynExpr::Kind::Literal;
        // The literal takes the narrower type that holds it: 2147483647 is Int32, 2147483648 is
        // Int64. A minus sign is a separate unary node, so the literal inside -2147483648 is Int64
        // too.
        e->Value = PascalValue::Integer(FTok.IntValue,
                                        FTok.IntValue > INT32_MAX || FTok.IntValue < INT32_MIN ? PascalIntType::Int64
                                                                                                : PascalIntType::Int32);
        Advance();
        return e;
    case PascalTok::RealLiteral:
        e->K = SynExpr::Kind::Literal;
        e->Value = PascalValue::Double(FTok.RealValue);
        Advance();
        return e;
    case PascalTok::StringLiteral:
        e->K = SynExpr::Kind::Literal;
        e->Value = PascalValue::String(FTok.Text);
        Advance();
        // A string can be indexed directly, as in 'abc'[1], so it goes on to the postfix loop;
        // numbers and nil return without it.
        return ParsePostfix(std::move(e));
    case PascalTok::Nil:
        e->K = SynExpr::Kind::Literal;
        e->Value = PascalValue::Nil();
        Advance();
        return e;
    case PascalTok::Identifier:
        e->K = SynExpr::Kind::Name;
        e->Name = FTok.Text;
        e->Folded = FTok.Folded;
        Advance();
        // Must come after the Advance, because the check expects "<" to be the current token.
        if (AtGenericArguments())
            NotSupported(QStringLiteral("Generics are"));
        return ParsePostfix(std::move(e));
    case PascalTok::LParen: {
        Advance();
        auto inner = ParseExpression();
        Expect(PascalTok::RParen);
        // Parentheses leave no node of their own: the inner expression is returned as it is.
        // "(((a)))" therefore adds no tree height, and only DepthGuard limits such nesting.
        return ParsePostfix(std::move(inner));
    }
    case PascalTok::LBracket:
        return ParsePostfix(ParseSetConstructor());
    case PascalTok::Minus:
    case PascalTok::Plus:
    case PascalTok::Not: {
        e->K = SynExpr::Kind::Unary;
        e->Op = FTok.Kind;
        Advance();
        // A sign or "not" takes just the next factor: "-a * b" is (-a) * b, and "not a = b" is
        // (not a) = b.
        e->Left = ParseFactor();
        e->Depth = e->Left->Depth + 1;
        CheckHeight(*e);
        return e;
    }
    case PascalTok::At:
        NotSupported(QStringLiteral("Pointers are"));
    case PascalTok::Inherited:
        NotSupported(QStringLiteral("Script classes are"));
    case PascalTok::Function:
    case PascalTok::Procedure:
        NotSupported(QStringLiteral("Anonymous routines are"));
    default:
        break;
    }
    Unexpected(QStringLiteral("Expression"));
}

// Wraps the base once per suffix, from left to right: "a.b[1](2)" becomes Call(Index(Member(a, b),
// 1), 2). Each new node takes the position of its dot or bracket, not that of the base.
std::unique_ptr<SynExpr> PascalParser::ParsePostfix(std::unique_ptr<SynExpr> base)
{
    for (;;) {
        const SynPos pos = Here();
        if (Is(PascalTok::Dot)) {
            Advance();
            auto m = std::make_unique<SynExpr>();
            m->K = SynExpr::Kind::Member;
            m->Pos = pos;
            m->Name = ExpectIdentifier(&m->Folded);
            m->Depth = base->Depth + 1;
            m->Left = std::move(base);
            CheckHeight(*m);
            base = std::move(m);
        } else if (Is(PascalTok::LBracket) || Is(PascalTok::LParen)) {
            const bool call = Is(PascalTok::LParen);
            auto m = std::make_unique<SynExpr>();
            m->K = call ? SynExpr::Kind::Call : SynExpr::Kind::Index;
            m->Pos = pos;
            Advance();
            ParseArguments(m->Args, call ? PascalTok::RParen : PascalTok::RBracket);
            // A call may have no arguments, an index must have at least one.
            if (!call && m->Args.empty())
                Unexpected(QStringLiteral("Expression"));
            int depth = base->Depth;
            // The height comes from the tallest of the base and all arguments, and the base's part
            // has to be read before the base is moved into the node.
            for (const auto& a : m->Args)
                depth = std::max(depth, a->Depth);
            m->Depth = depth + 1;
            m->Left = std::move(base);
            CheckHeight(*m);
            base = std::move(m);
        } else if (Is(PascalTok::Caret)) {
            NotSupported(QStringLiteral("Pointers are"));
        } else {
            return base;
        }
    }
}

// Starts after the opening bracket, which the caller has consumed, and consumes the closing one
// itself. A comma must be followed by another expression.
void PascalParser::ParseArguments(std::vector<std::unique_ptr<SynExpr>>& args, PascalTok close)
{
    DepthGuard guard(*this);
    if (Is(close)) {
        Advance();
        return;
    }
    for (;;) {
        args.push_back(ParseExpression());
        if (Is(PascalTok::Colon))
            NotSupported(QStringLiteral("Width specifiers are"));
        if (!Is(PascalTok::Comma))
            break;
        Advance();
    }
    Expect(close);
}

// "[1..3, 5]" gives two arguments, a Range node over 1 and 3 and the literal 5; "[]" gives none.
std::unique_ptr<SynExpr> PascalParser::ParseSetConstructor()
{
    DepthGuard guard(*this);
    auto e = std::make_unique<SynExpr>();
    e->K = SynExpr::Kind::SetCtor;
    e->Pos = Here();
    Advance();
    int depth = 0;
    if (!Is(PascalTok::RBracket)) {
        for (;;) {
            auto low = ParseExpression();
            if (Is(PascalTok::DotDot)) {
                const SynPos pos = Here();
                Advance();
                auto range = std::make_unique<SynExpr>();
                range->K = SynExpr::Kind::Range;
                range->Pos = pos;
                range->Right = ParseExpression();
                // Reads low's depth before low is moved into the range. The range gets no height
                // check of its own, because the enclosing set node is taller still and is checked
                // at the end.
                range->Depth = 1 + std::max(low->Depth, range->Right->Depth);
                range->Left = std::move(low);
                low = std::move(range);
            }
            depth = std::max(depth, low->Depth);
            e->Args.push_back(std::move(low));
            if (!Is(PascalTok::Comma))
                break;
            Advance();
        }
    }
    Expect(PascalTok::RBracket);
    e->Depth = depth + 1;
    CheckHeight(*e);
    return e;
}
