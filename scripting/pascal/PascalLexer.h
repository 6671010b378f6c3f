#pragma once
// Reads Pascal source text into tokens, one at a time, each with its line and column.
// Identifiers are ASCII and compare without case (the folded form is kept beside the
// original); strings keep every character, NUL and non-ASCII included. Lines end at CR LF,
// LF or a lone CR.

#include "scripting/pascal/PascalErrors.h"

#include <QString>

enum class PascalTok : quint8 {
    EndOfFile,
    Identifier,
    IntegerLiteral,
    RealLiteral,
    StringLiteral,
    // punctuation
    Plus, Minus, Star, Slash, Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual,
    LParen, RParen, LBracket, RBracket, Dot, DotDot, Comma, Semicolon, Colon, Assign, Caret, At,
    // reserved words
    And, Array, As, Asm, Begin, Case, Class, Const, Constructor, Destructor, Dispinterface, Div, Do,
    Downto, Else, End, Except, Exports, File, Finalization, Finally, For, Function, Goto, If,
    Implementation, In, Inherited, Initialization, Inline, Interface, Is, Label, Library, Mod, Nil,
    Not, Object, Of, Or, Packed, Procedure, Program, Property, Raise, Record, Repeat,
    Resourcestring, Set, Shl, Shr, Then, Threadvar, To, Try, Type, Unit, Until, Uses, Var, While,
    With, Xor,
};

struct PascalToken {
    PascalTok Kind = PascalTok::EndOfFile;
    int Line = 1;
    int Column = 1;
    QString Text;    // identifier as written, decoded string literal, number as written
    QString Folded;  // identifiers and reserved words: lower case
    qint64 IntValue = 0;
    double RealValue = 0;
};

class PascalLexer {
public:
    // `unitName` names the unit in error messages.
    PascalLexer(const QString& source, QString unitName);

    void SetUnitName(const QString& name) { FUnitName = name; }
    // The next token; raises PascalCompileError on text that is no token.
    PascalToken Next();

    // How a token is named in messages: 'begin', ';', identifier text, end of file.
    static QString Describe(const PascalToken& token);
    static QString Spelling(PascalTok kind);

private:
    [[noreturn]] void Fail(int line, int column, const QString& text) const;
    void SkipBlanksAndComments();
    void NewLineAt(qsizetype pos);  // pos: index of the CR or LF
    char16_t At(qsizetype pos) const { return pos < FSize ? FText[pos] : u'\0'; }
    int ColumnOf(qsizetype pos) const { return static_cast<int>(pos - FLineStart) + 1; }
    void ReadNumber(PascalToken& t);
    void ReadString(PascalToken& t);

    const QString& FSource;
    const char16_t* FText;
    qsizetype FSize;
    qsizetype FPos = 0;
    qsizetype FLineStart = 0;
    int FLine = 1;
    QString FUnitName;
};
