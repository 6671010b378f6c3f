#pragma once
// The editor core's own regular-expression engine. Lexer rules, the text store's search,
// code templates and search and replace all lean on its particular behaviour, which is
// why it is not a wrapper around a common library:
//  - a match is always anchored at the given position, forwards, or backwards so that it
//    ends exactly there (a pattern written "ab" then reads "a" first, leftwards);
//  - the modifiers default to ignore case, locale classes, greedy, multi-line and
//    extended syntax ("irgmx", s clear);
//  - \c \g \k (and their negations) are ASCII identifier classes, \h a hexadecimal digit,
//    \l a letter, \z one line break of any kind;
//  - look-behind may have any length: it is matched leftwards.
//
// Patterns come from lexer files that users import, so compiling bounds the nesting of
// groups and every match has a step budget: a pattern that would run away stops with no
// match and BudgetExceeded() tells the caller, which can mark the rule invalid.
//
// One object serves one thread at a time: a match writes its captures into the compiled
// tree.

#include "platform/Exception.h"
#include "platform/Persistent.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TreRootNode;
struct TMatchBuffers;

// A compile error; the message is one of the fixed texts in ecZRegExpr_compile.cpp.
TALDRIX_DECLARE_EXCEPTION(ERegExprError, Exception)

class TecRegExpr : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(QString ModifierStr READ ModifierStr WRITE SetModifierStr STORED false)
    Q_PROPERTY(TModifiers ModifierFlags READ ModifierFlags WRITE SetModifierFlags)
    Q_PROPERTY(TModifiers ModifiersStatic READ ModifiersStatic WRITE SetModifiersStatic)
    Q_PROPERTY(uint CodePage READ CodePage WRITE SetCodePage)
    Q_CLASSINFO("default:CodePage", "0")

public:
    // Modifier bits, in the order of their letters "irsgmx".
    enum TModifier : quint16 {
        mfI = 1,   // ignore case
        mfR = 2,   // \w \d \l follow the locale (clear: ASCII-only \c \k \g)
        mfS = 4,   // "." matches line breaks too
        mfG = 8,   // quantifiers are greedy (clear: all lazy)
        mfM = 16,  // ^ and $ at line starts and ends
        mfX = 32,  // blanks and # comments in the expression are ignored
    };
    Q_DECLARE_FLAGS(TModifiers, TModifier)
    Q_FLAG(TModifiers)

    static constexpr quint16 DefaultModifiers = 0x3B;  // i r g m x
    // Steps one match may take before it gives up; enough for any sane lexer rule
    // many times over, small enough that a runaway pattern costs milliseconds. A step
    // is a node tried or a capture position written, kept aside or put back, and no
    // step costs more than a few of them whatever the number of groups.
    static constexpr int DefaultStepLimit = 1000000;

    explicit TecRegExpr(QObject* parent = nullptr);
    ~TecRegExpr() override;

    // --- expression and modifiers (each change drops the compiled tree)
    QString Expression() const { return FExpression; }
    void SetExpression(const QString& Value);

    QString ModifierStr() const;
    // "(?letters)": applies the letters to the current set (ERegExprError "Unexpected
    // modifier" for a foreign letter); any other text is ignored.
    void SetModifierStr(const QString& Value);

    quint16 ModifierMask() const { return FModifiers; }
    void SetModifierMask(quint16 Value);
    TModifiers ModifierFlags() const { return TModifiers(FModifiers); }
    void SetModifierFlags(TModifiers Value) { SetModifierMask(quint16(Value.toInt())); }
    // Sets (On) or clears the bits of Mask.
    void SetModifier(quint16 Mask, bool On);

    // Bits that inline modifier groups and ModifierStr leave alone.
    TModifiers ModifiersStatic() const { return TModifiers(FModifiersStatic); }
    void SetModifiersStatic(TModifiers Value) { FModifiersStatic = quint16(Value.toInt()); }

    bool ModifierI() const { return FModifiers & mfI; }
    bool ModifierR() const { return FModifiers & mfR; }
    bool ModifierS() const { return FModifiers & mfS; }
    bool ModifierG() const { return FModifiers & mfG; }
    bool ModifierM() const { return FModifiers & mfM; }
    bool ModifierX() const { return FModifiers & mfX; }
    void SetModifierI(bool On) { SetModifier(mfI, On); }
    void SetModifierR(bool On) { SetModifier(mfR, On); }
    void SetModifierS(bool On) { SetModifier(mfS, On); }
    void SetModifierG(bool On) { SetModifier(mfG, On); }
    void SetModifierM(bool On) { SetModifier(mfM, On); }
    void SetModifierX(bool On) { SetModifier(mfX, On); }

    // Code page of byte-string input; kept for the file format, matching is UTF-16 only.
    uint CodePage() const { return FCodePage; }
    void SetCodePage(uint Value);

    // From another TecRegExpr: CodePage, Expression and ModifierMask.
    void Assign(const TPersistent* Source) override;

    // --- compiling
    // Builds the tree from `AExpression` with the current modifiers; raises ERegExprError
    // (and drops the tree) on any error.
    void Compile(const QString& AExpression);
    // Compiles Expression unless a usable tree exists; errors are swallowed. True when a
    // usable tree (at least one alternative) exists afterwards.
    bool Compile(bool AsUnicode = true);
    bool IsInvalid() { return !Compile(true); }
    // Called whenever what the expression matches may change (its text, a modifier, the
    // code page, a tree built from another text): owners that keep answers worked out
    // from it (CanStartWith) drop them.
    std::function<void()> OnChange;

    // --- matching (1-based positions; InputString.size() + 1 is the end of the text)
    // Anchored at aPos (0 or less counts as 1): forwards the match starts there and aPos
    // becomes its end; backwards it ends there and aPos becomes its start. An invalid
    // expression gives false and leaves the state of the last match alone.
    bool Match(QStringView InputString, int& aPos, bool Back = false);
    // Length of the match at aPos, 0 when there is none. Asked for every token rule at
    // every position of a lexer pass: made here, one call less.
    int MatchLength(QStringView InputString, int aPos, bool Back = false)
    {
        const int start = aPos > 1 ? aPos : 1;
        int p = start;
        if (!Match(InputString, p, Back))
            return 0;
        return Back ? start - p : p - start;
    }
    // False when no forward match can start with C (it would fail on its first
    // character) or the expression is invalid; a test without a run.
    bool CanStartWith(QChar C)
    {
        if (FFirstReady && C.unicode() < 256)
            return (FFirstLatin[C.unicode() >> 6] >> (C.unicode() & 63)) & 1;
        return CanStartWithSlow(C);
    }
    // For a pattern whose forward match begins with two single-character tests taken
    // once each (a literal such as "<s"): fills Latin with what the second accepts of
    // U+0000-U+00FF and gives true. False when nothing is known of the second character.
    bool SecondLatin(std::array<quint64, 4>& Latin);
    // For a pattern of one-character tests each taken greedily (no groups or anchors),
    // whose second test must take a character ("\\s*\\?>"): fills Run and Next with what
    // the first and the second test accept of U+0000-U+00FF and gives true. A match can
    // then begin inside a run of Run characters only where Next takes one of the run or
    // the character after it. False for any other pattern, and where the step budget is
    // too small for such a run to be tried to the end.
    bool LeadingRunLatin(std::array<quint64, 4>& Run, std::array<quint64, 4>& Next);
    // The last match ran out of its step budget (or its depth): it was reported as no
    // match although the pattern was not really tried to the end.
    bool BudgetExceeded() const { return FBudgetExceeded; }
    int StepLimit() const { return FStepLimit; }
    // A changed budget fires OnChange: what is known of a match without a run
    // (SecondLatin) holds only for budgets that let the run get past the lead tests.
    void SetStepLimit(int Steps)
    {
        if (Steps == FStepLimit)
            return;
        FStepLimit = Steps;
        if (OnChange)
            OnChange();
    }
    // Steps the last match took (a little past StepLimit when it ran out); 0 when no run
    // was needed.
    int LastMatchSteps() const { return FLastMatchSteps; }

    // --- captures of the last match (group 0 = the whole match)
    int SubExprMatchCount() const;
    int MatchPos(int Idx) const;
    int MatchLen(int Idx) const;
    // Needs the string the last match ran on.
    QString GetMatch(QStringView InputString, int SubIdx) const;
    // Expands \0-\9 (one digit) and the character escapes of expressions.
    QString Substitute(QStringView InputString, QStringView ATemplate) const;

private:
    void dropTree();
    // The rest of Match where its first tests and the walk of greedy tests did not
    // decide: the walks of the alternatives, the sequence walk and the node procedure.
    bool MatchRest(QStringView InputString, int& aPos, bool Back, int Len);
    bool usableTree() const;
    void TrimBuffers();
    bool CanStartWithSlow(QChar C);
    void CompileTree(const QString& AExpression);

    std::unique_ptr<TreRootNode> FProgRoot;
    quint16 FModifiers = DefaultModifiers;
    bool FMatchOK = false;
    uint FCodePage = 0;
    QString FExpression;
    bool FUnicodeCompiled = false;
    quint16 FModifiersStatic = 0;
    bool FBudgetExceeded = false;
    bool FCompileFailed = false;
    int FStepLimit = DefaultStepLimit;
    int FLastMatchSteps = 0;
    // The first-character answer for U+0000-U+00FF of the compiled tree (all set when any
    // character may start a match); valid while FFirstReady.
    std::array<quint64, 4> FFirstLatin{};
    bool FFirstReady = false;
    std::unique_ptr<TMatchBuffers> FBuffers;  // made by the first match, kept to spare allocations
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TecRegExpr::TModifiers)
