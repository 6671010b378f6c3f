#pragma once
// The compiled form of a TecRegExpr: a tree of nodes. Shared by the ecZRegExpr sources
// only.
//
// Each alternative is a chain of nodes; a node's FNext is the node after it in the same
// alternative. Groups (TreSubExpr) hold alternatives (TreBranchNode); the root is a group
// that also numbers the capturing groups. Matching is the node procedure of
// ecZRegExpr_match.cpp: every node tries each repeat count with the rest of the pattern,
// and reports 0 (no match), 1 (matched up to the end of its group, but what follows the
// group did not match from there) or 2 (matched through the end of the pattern).

#include "engine/ecZRegExpr.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <vector>

class TreSubExpr;
class TreRootNode;
struct TMatcher;

// Fixed compile error texts; callers and lexer tools show them as they stand.
namespace RegExprErrors {
inline constexpr const char* InvalidEscape = "Invalid escape char";
inline constexpr const char* InvalidHex = "Invalid HEX char";
inline constexpr const char* UnexpectedEnd = "Unexpected end of expression";
inline constexpr const char* NumberExpected = "Number is expected";
inline constexpr const char* InvalidLoop = "Invalid loop specifier";
inline constexpr const char* NoClosingBrace = "There is no closing \"}\"";
inline constexpr const char* LoopMinMax = "Loop minimum must be less then loop maximum";
inline constexpr const char* InvalidSetRange = "Invalid set range";
inline constexpr const char* InvalidReference = "Invalid reference";
inline constexpr const char* InvalidZeroWidth = "Invalid zero-width expression";
inline constexpr const char* NotClosed = "Do not closed sub expression";
inline constexpr const char* UnexpectedModifier = "Unexpected modifier";
// Beyond the classic set: guards for patterns from outside, and mistakes that used to
// be compiled into something else without a word.
inline constexpr const char* TooDeep = "Sub expressions are nested too deeply";
inline constexpr const char* UnmatchedClose = "Unmatched \")\"";
inline constexpr const char* NotInZeroWidth = "Back reference or modifiers inside zero-width expression";
inline constexpr const char* InvalidCharCode = "Invalid character code";
inline constexpr const char* TooManyGroups = "Too many sub expressions";
}  // namespace RegExprErrors

// Groups may nest this deep (look-arounds count too). Lexer rules use a handful of
// levels; the bound keeps the recursive compiler and matcher far from the stack's end.
inline constexpr int kMaxNesting = 200;
// Groups one expression may hold (look-arounds count too): far more than any written
// pattern needs; bounds the tree and the per-group tables a generated one can ask for.
inline constexpr int kMaxGroups = 4000;
// Recursion depth of one match (nested node procedures). Each frame is small, but a
// long chain of quantified atoms recurses once per atom.
inline constexpr int kMaxMatchDepth = 4000;

// The upper cases of U+0000-U+00FF by the engine's case rule (UpCaseChar), and of any
// other unit.
std::array<char16_t, 256> RegUpCaseLatinTable();
QChar RegUpCaseWide(QChar C);
// Upper case of one UTF-16 unit by the engine's case rule. Ignore-case matching asks it
// for every character it compares, mostly Latin ones: those come from a table, here
// where the matching nodes take it in.
inline QChar RegUpCase(QChar C)
{
    if (C.unicode() < 256) {
        static const std::array<char16_t, 256> latin = RegUpCaseLatinTable();
        return QChar(latin[C.unicode()]);
    }
    return RegUpCaseWide(C);
}
// The class test of a class letter (w W d D l L s S h H c C g G k K).
bool RegClassTest(char16_t Cls, QChar C);

class TRENodeBase;

// What the character where a forward match begins must be: one that one of the
// single-character tests accepts, or the end of the text when Eot is set. Any: no
// such rule is known (a match may start anywhere, or without consuming anything).
struct TFirstFilter {
    bool Any = true;
    bool Eot = false;
    std::vector<const TRENodeBase*> Tests;
    std::array<quint64, 4> Latin{};  // the tests' answer for U+0000-U+00FF
    std::array<bool, 256> Byte{};    // the same, a byte per character (one load to test)

    // Fills Latin and Byte once the tests are complete.
    void Prepare();
    bool Accepts(QChar C) const
    {
        if (C.unicode() < 256)
            return Byte[C.unicode()];
        return AcceptsWide(C);
    }
    bool AcceptsWide(QChar C) const;
    // At the 1-based P of a text of Len characters.
    bool PassesAt(const QChar* S, int Len, int P) const
    {
        if (Any)
            return true;
        return P > Len ? Eot : Accepts(S[P - 1]);
    }
    // Whether a match may begin at P in either direction: backwards the first test reads
    // the character before P. The end-of-text anchor means nothing there backwards, so a
    // filter that holds it lets every position through.
    bool PassesDir(const QChar* S, int Len, int P, bool Back) const
    {
        if (!Back)
            return PassesAt(S, Len, P);
        if (Any || Eot)
            return true;
        return P >= 2 && P - 1 <= Len && Accepts(S[P - 2]);
    }
};

// ---------------------------------------------------------------------------------------

class TRENodeBase {
public:
    explicit TRENodeBase(TreSubExpr* AOwner) : FOwner(AOwner) {}
    virtual ~TRENodeBase() = default;
    TRENodeBase(const TRENodeBase&) = delete;
    TRENodeBase& operator=(const TRENodeBase&) = delete;

    // One application of the node's own test at P (forward: on the characters at and
    // after P; backward: on those before P). Returns 0 and leaves P alone on failure.
    virtual int Match(TMatcher& M, int& P) = 0;
    virtual int BackMatch(TMatcher& M, int& P) = 0;
    virtual bool IsGroup() const { return false; }
    // A one-character test that accepts `C` (for the first-character filter); false for
    // nodes that are not such a test.
    virtual bool ConsumesOneChar() const { return false; }
    virtual bool AcceptsChar(QChar) const { return false; }
    // AcceptsChar of U+0000-U+00FF, read by the steps that finish a compiled tree: each
    // makes its own table of the tests it takes, mostly of the same nodes, and the
    // answers no longer change once the tree is built. Asked once a node.
    const std::array<quint64, 4>& LatinAnswers() const
    {
        if (!FLatinKnown)
            FillLatinAnswers();
        return FLatinAnswers;
    }
    bool AcceptsLatin(int C) const { return (LatinAnswers()[size_t(C >> 6)] >> (C & 63)) & 1; }

    TRENodeBase* Next() const { return FNext; }
    TreSubExpr* Owner() const { return FOwner; }
    // The root of the tree this node belongs to; ERegExprError inside a look-around, whose
    // body hangs below no numbered group.
    TreRootNode* Root() const;
    bool EndsAlternative() const { return FOwner && !FNext; }

    int FLoopMin = 1;
    int FLoopMax = 1;  // -1 = unbounded
    bool FNonGreedy = false;
    TRENodeBase* FNext = nullptr;
    TreSubExpr* FOwner = nullptr;
    // Filled when the tree is finished: where matching goes on after this node (FNext, or
    // what follows the owner group; null = the end of the pattern), and whether the node
    // is a plain single test that the matcher may run in a loop instead of recursing.
    TRENodeBase* FCont = nullptr;
    bool FSimple = false;
    // A repeated one-character test (FRun): the matcher walks its counts in a loop, and
    // tries the rest of the alternative only where FRestFirst lets it start.
    bool FRun = false;
    std::unique_ptr<TFirstFilter> FRestFirst;
    // A one-character test's answer for U+0000-U+00FF, filled when the tree is finished:
    // the run walks its characters without a call each.
    std::array<quint64, 4> FTestLatin{};
    bool TestAccepts(QChar C) const
    {
        if (C.unicode() < 256)
            return (FTestLatin[C.unicode() >> 6] >> (C.unicode() & 63)) & 1;
        return AcceptsChar(C);
    }

private:
    void FillLatinAnswers() const;
    mutable std::array<quint64, 4> FLatinAnswers{};
    mutable bool FLatinKnown = false;
};

class TCharSeqNode final : public TRENodeBase {
public:
    TCharSeqNode(TreSubExpr* AOwner, QChar C, bool IgnoreCase)
        : TRENodeBase(AOwner), FIgnoreCase(IgnoreCase), FChar(IgnoreCase ? RegUpCase(C) : C) {}
    int Match(TMatcher& M, int& P) override;
    int BackMatch(TMatcher& M, int& P) override;
    bool ConsumesOneChar() const override { return true; }
    bool AcceptsChar(QChar C) const override { return (FIgnoreCase ? RegUpCase(C) : C) == FChar; }

    bool FIgnoreCase;
    QChar FChar;
};

class TCharSetNode final : public TRENodeBase {
public:
    TCharSetNode(TreSubExpr* AOwner, bool IgnoreCase) : TRENodeBase(AOwner), FIgnoreCase(IgnoreCase) {}
    int Match(TMatcher& M, int& P) override;
    int BackMatch(TMatcher& M, int& P) override;
    bool ConsumesOneChar() const override { return true; }
    bool AcceptsChar(QChar C) const override
    {
        if (C.unicode() < 256)
            return (FLatin[C.unicode() >> 6] >> (C.unicode() & 63)) & 1;
        return SlowTest(C);
    }

    void AddChar(QChar C);
    void AddRange(QChar Lo, QChar Hi);
    void AddClass(char16_t Cls);
    // Call once the set is complete.
    void Prepare();
    bool SlowTest(QChar C) const;
    // Whether the set holds U, a character already upper-cased where case is ignored;
    // Single: the set's single characters below U+0100 as bits, where known.
    bool Holds(QChar U, const std::array<quint64, 4>* Single) const;

    bool FIgnoreCase;
    bool FInvert = false;
    QString FCharRanges;  // pairs low, high
    QString FCharSets;    // class letters
    QString FCharArray;   // single characters, no repeats
    std::array<quint64, 4> FLatin{};  // the answer for U+0000-U+00FF
};

class TSpecCheckNode final : public TRENodeBase {
public:
    TSpecCheckNode(TreSubExpr* AOwner, char16_t CheckType) : TRENodeBase(AOwner), FCheckType(CheckType) {}
    int Match(TMatcher& M, int& P) override;
    int BackMatch(TMatcher& M, int& P) override;
    bool ConsumesOneChar() const override;
    bool AcceptsChar(QChar C) const override;

    char16_t FCheckType;
};

class TRefNode final : public TRENodeBase {
public:
    TRefNode(TreSubExpr* AOwner, int Ref, bool IgnoreCase) : TRENodeBase(AOwner), FRef(Ref), FIgnoreCase(IgnoreCase) {}
    int Match(TMatcher& M, int& P) override;
    int BackMatch(TMatcher& M, int& P) override;

    int FRef;
    bool FIgnoreCase;
};

class TreListNodeBase : public TRENodeBase {
public:
    using TRENodeBase::TRENodeBase;
    virtual void Clear() { FList.clear(); }
    std::vector<std::unique_ptr<TRENodeBase>> FList;
};

// One alternative: its nodes in written order.
class TreBranchNode final : public TreListNodeBase {
public:
    using TreListNodeBase::TreListNodeBase;
    int Match(TMatcher& M, int& P) override;
    int BackMatch(TMatcher& M, int& P) override;
    void Add(std::unique_ptr<TRENodeBase> Node);
    // Reverses the nodes, and those of the groups inside, so that the alternative can be
    // matched leftwards (look-behind). Look-around bodies inside keep their own order.
    void Invert();
    TRENodeBase* First() const { return FList.empty() ? nullptr : FList.front().get(); }
};

// A group: its children are the alternatives.
class TreSubExpr : public TreListNodeBase {
public:
    // Numbered (appended to the root's group list) when `Root` is given.
    TreSubExpr(TreSubExpr* AOwner, TreRootNode* Root);
    int Match(TMatcher& M, int& P) override;
    int BackMatch(TMatcher& M, int& P) override;
    bool IsGroup() const override { return true; }
    TreBranchNode* Branch(size_t I) const { return static_cast<TreBranchNode*>(FList[I].get()); }

    int FStart = -1;
    int FEnd = -1;
    // Place in the root's FAllGroups, which lists every group before those inside it.
    int FIndex = 0;
    int FSubtreeCount = 1;
    // What one application must begin with, and per alternative what that alternative
    // must begin with (null: no such rule is known). An alternative that fails on its
    // first character leaves nothing behind, so the group passes over it without a try.
    std::unique_ptr<TFirstFilter> FAltFirst;
    std::vector<std::unique_ptr<TFirstFilter>> FBranchFirst;
    // A greedy repeated group each of whose alternatives is one single-character test
    // with position tests (anchors, look-arounds without groups) around it: every
    // repetition consumes exactly one character, so the matcher walks the counts like
    // those of a repeated test (FOneChar). FFreeLatin: the characters U+0000-U+00FF an
    // alternative without position tests accepts, which need no further look.
    bool FOneChar = false;
    std::array<quint64, 4> FFreeLatin{};
};

// A look-around. The body is an unnumbered group (its alternatives inverted for a
// look-behind); it may hold several alternatives.
class TZeroWidth final : public TRENodeBase {
public:
    TZeroWidth(TreSubExpr* AOwner, bool IsBack, bool Negative)
        : TRENodeBase(AOwner), FIsBack(IsBack), FNegative(Negative) {}
    int Match(TMatcher& M, int& P) override;
    int BackMatch(TMatcher& M, int& P) override;

    bool FIsBack;
    bool FNegative;
    std::unique_ptr<TreSubExpr> FBody;
    // A body whose alternatives are each a fixed run of one-character tests taken once
    // ("<|</", "\\s", "[a-z_:]"): per alternative its tests in the order the body
    // applies them, each with its answer for U+0000-U+00FF. The look-around is then
    // answered by comparing characters; nothing in such a body can be captured. Empty
    // for any other body.
    struct TPlainTest {
        const TRENodeBase* Test = nullptr;
        std::array<bool, 256> Byte{};  // the test's answer for U+0000-U+00FF
    };
    std::vector<std::vector<TPlainTest>> FPlain;
    // Whether some alternative of the plain body passes at the 1-based P of a text of
    // Len characters, read leftwards (from the character before P) when Back.
    bool PlainBodyMatches(const QChar* S, int Len, int P, bool Back) const;

    // A body that is not plain only because one test per alternative has a varying count
    // ("\\s*=" read leftwards, "[\\x20\\t]*:"): per alternative, one test per character
    // in the order the body applies them, before and after the varying test's further
    // counts. Whether an alternative passes does not depend on the order the counts are
    // tried in, so it is answered by one walk over the varying test's characters. Empty
    // for any other body, and when FPlain is set.
    struct TCountedTest {
        const TRENodeBase* Test = nullptr;
        std::array<bool, 256> Byte{};  // the test's answer for U+0000-U+00FF
    };
    struct TCountedAlternative {
        // The fixed tests before the varying one and its least count, and the fixed
        // tests after it, each test repeated by its count.
        std::vector<TCountedTest> Before;
        std::vector<TCountedTest> After;
        TCountedTest Varying;  // no Test: the alternative has none
        int Min = 0;
        int Max = 0;  // -1 = unbounded
    };
    std::vector<TCountedAlternative> FCounted;
    // The most characters the walk gives a varying test before it leaves the answer to
    // the group procedure: keeps a single answer cheap, and its cost in steps known.
    static constexpr int kCountedWalkMost = 1024;
    // What the group procedure may spend on the body where the walk answers (the bound
    // a caller checks against the budget before it takes the walk's answer).
    qint64 FCountedSteps = 0;
    // 1 when some alternative of the counted body passes at P (read as PlainBodyMatches
    // reads), 0 when none does, -1 when a varying test runs past kCountedWalkMost.
    // Walked gets the characters the walk read.
    int CountedBodyAnswer(const QChar* S, int Len, int P, bool Back, int& Walked) const;
    // The walk's answer for this look-around (its negation applied) where it has one.
    bool HasWalkedBody() const { return !FPlain.empty() || !FCounted.empty(); }
};

// The plan of the sequence walk (ecZRegExpr_fast.cpp): per alternative of the root, its
// nodes while they are one-character tests with counts, look-arounds with plain bodies,
// or groups whose alternatives hold only those. Built when the tree is finished.
struct TFastTest {
    const TRENodeBase* Node = nullptr;
    const TZeroWidth* Look = nullptr;  // set: a look-around taken once, not a test
    int Min = 1;
    int Max = 1;  // -1 = unbounded
    std::array<bool, 256> Byte{};  // the test's answer for U+0000-U+00FF
};
struct TFastGroup {
    TreSubExpr* Group = nullptr;
    int Min = 1;
    int Max = 1;
    // What follows the group in its alternative can match empty: every application is
    // the first alternative that matches. Otherwise every alternative has fixed counts
    // and at most one of them may begin at a position.
    bool Choose = false;
    std::vector<std::vector<TFastTest>> Alts;
    std::vector<int> FirstTest;  // per alternative: its first test that must take a character
    // The first alternative is one single-character test taken once ("[^\"<]" of a
    // string): the applications that take it are walked in a loop of their own while
    // the character is below U+0100 and, unless Choose, no other alternative may begin
    // on it (LaneStops).
    bool Lane = false;
    std::array<bool, 256> LaneStops{};
};
struct TFastItem {
    TFastTest Test;
    int Group = -1;     // set: TFastPlan::Groups[Group]
    bool Stop = false;  // a node the walk does not take: the node procedure decides
};
struct TFastPlan {
    std::vector<std::vector<TFastItem>> Alts;
    std::vector<TFastGroup> Groups;
    int Nodes = 0;  // of the whole pattern: the factor of the step bound
};
struct TRepeatWalk;

class TreRootNode final : public TreSubExpr {
public:
    explicit TreRootNode(TecRegExpr* AOwner);
    void Clear() override;

    std::vector<TreSubExpr*> FSubExpr;  // entry 0 is the root itself
    // Every group of the tree, numbered or not (look-around bodies and the groups in
    // them too): the captures a match writes and puts back.
    std::vector<TreSubExpr*> FAllGroups;
    TecRegExpr* FRegExpr;
    // What a forward match of the whole pattern must begin with.
    TFirstFilter FFirst;
    // A pattern that is one alternative of greedy one-character tests, each with its
    // counts, and look-arounds with plain or counted bodies (TZeroWidth::FPlain,
    // FCounted) taken once, and
    // nothing else (no groups or anchors): the first path the node procedure tries takes
    // every test as often as it can, and when that path gets to the end it is the match.
    // Such a forward match is first walked in a loop; where a test falls short of its
    // least count or a look-around fails, there is no match when only tests of fixed
    // counts came before (there is no other path), else the node procedure decides.
    struct TGreedyItem {
        const TRENodeBase* Test;
        int Min;
        int Max;  // -1 = unbounded
        std::array<quint64, 4> Latin;
        const TZeroWidth* Look = nullptr;  // set: a look-around, not a test
        // Latin one byte per character: the walk's loop over a run reads it with one load.
        std::array<bool, 256> Byte{};
        void FillBytes()
        {
            for (int c = 0; c < 256; ++c)
                Byte[size_t(c)] = (Latin[size_t(c >> 6)] >> (c & 63)) & 1;
        }
    };
    std::vector<TGreedyItem> FGreedy;
    // A pattern of one alternative that begins with a look-behind which must consume a
    // character: what that character (the one before where a forward match begins) may
    // be. Null when there is no such rule.
    std::unique_ptr<TFirstFilter> FBehindFirst;
    // The most characters the walk can take (-1: no bound but the text's end).
    qint64 FGreedyMost = 0;
    // What the node procedure may spend on the look-arounds with counted bodies among
    // FGreedy (TZeroWidth::FCountedSteps), which the walk answers without it.
    qint64 FGreedyLookSteps = 0;
    // A pattern of one alternative that begins with single-character tests taken once
    // each (a literal such as "<!--", or "<!" and a set): the tests after the first
    // (FFirst holds that one), each with its answer for U+0000-U+00FF. A forward match
    // needs every one of them to pass on the characters after the position. Empty when
    // the pattern begins with fewer than two such tests.
    struct TLeadItem {
        const TRENodeBase* Test = nullptr;
        std::array<bool, 256> Byte{};
    };
    std::vector<TLeadItem> FLead;
    // The sequence walk's plan; null when no alternative of the root begins with a node
    // it takes.
    std::unique_ptr<TFastPlan> FFast;
    // A pattern of several alternatives, some of which have the shape FGreedy describes
    // (symbols such as "=>|[{}();]|[-+*]{1,9}"): the node procedure takes the first
    // alternative that gets to the end, so the alternatives are walked in turn. One that
    // has another shape is passed over where its first-character filter (First) rules
    // it out, and decided by the node procedure anywhere else. Empty when no
    // alternative can be walked.
    struct TAltWalk {
        std::vector<TGreedyItem> Items;  // empty: not walked as FGreedy is
        qint64 Most = 0;                 // as FGreedyMost
        std::unique_ptr<TRepeatWalk> Repeat;  // or walked as that describes
        const TFirstFilter* First = nullptr;
        // For one not walked: per test that can take its first character, what the
        // character after it may be (null: anything). Empty when that is not known.
        struct TPair {
            const TRENodeBase* Test = nullptr;
            std::array<quint64, 4> Latin{};
            std::unique_ptr<TFirstFilter> Second;
        };
        std::vector<TPair> Pairs;
    };
    std::vector<TAltWalk> FAltWalks;
};

// An alternative of the root made of single-character tests taken once, one greedy
// repeated group, and optional single-character tests (a string literal such as
// `"([^"\\]|\\(\r\n|.)|<(?!/))*"?`). Each alternative of the group is a
// fixed run of single-character tests and look-arounds with plain bodies, perhaps ended
// by a group (taken once) of fixed runs of single-character tests. Whatever follows a
// repetition then always matches, so the first path of the node procedure is the match:
// each repetition takes the first alternative that matches, a group at its end the first
// of its own alternatives, until none does; the optional tests take what they can.
struct TRepeatWalk {
    struct TTest {
        const TRENodeBase* Test = nullptr;
        std::array<bool, 256> Byte{};      // the test's answer for U+0000-U+00FF
        const TZeroWidth* Look = nullptr;  // set: a look-around, not a test
        int Max = 1;                       // of the optional tests after the group (-1: no bound)
        bool Accepts(QChar C) const { return C.unicode() < 256 ? Byte[C.unicode()] : Test->AcceptsChar(C); }
    };
    struct TAlternative {
        std::vector<TTest> Steps;
        TreSubExpr* Ending = nullptr;  // the group at its end, or null
        std::vector<std::vector<TTest>> EndingAlternatives;
    };
    static constexpr size_t kMaxAlternatives = 8;
    std::vector<TTest> Prefix;
    TreSubExpr* Group = nullptr;
    int Min = 0;
    int Max = -1;
    std::vector<TAlternative> Alternatives;
    std::vector<TTest> Tail;
    // What the node procedure can spend on one repetition and on the rest, at most.
    qint64 StepsPerRepeat = 0;
    qint64 StepsBesides = 0;
};

// The repeat walk of a root alternative, when it has the shape TRepeatWalk describes.
std::unique_ptr<TRepeatWalk> PrepareRepeatWalk(const TreBranchNode* Branch);
// The edges a walked match leaves in the groups of TRepeatWalk: the repeated group's
// last repetition, and per alternative the last application of the group that ends it
// (-1 where there was none).
struct TRepeatCaptures {
    int GroupStart = -1;
    int GroupEnd = -1;
    std::array<std::pair<int, int>, TRepeatWalk::kMaxAlternatives> Ending;
};
// The walk from the 1-based P: 1 with End set, 0 when there is no match, -1 when the node
// procedure has to decide (a walk that could come near the step budget).
int WalkRepeat(const TRepeatWalk& Walk, const QChar* S, int Len, int P, qint64 StepLimit, int& End,
               TRepeatCaptures& Captures);

// Fills the root's FGreedy when the finished pattern has that shape.
void PrepareGreedyWalk(TreRootNode* Root);
void PrepareLead(TreRootNode* Root);
void PrepareFast(TreRootNode* Root);

// What the sequence walk found at a position: the match (its end and the edges of the
// groups it took), no match, or nothing certain (the node procedure decides).
enum class TFastWalk { Match, NoMatch, Undecided };
struct TFastEdges {
    TreSubExpr* Group;
    int Start;
    int End;
};
// Forwards from the 1-based P. Edges gets the groups' edges of a match.
TFastWalk FastWalk(const TreRootNode& Root, const QChar* S, int Len, int P, int StepLimit, int& End,
                   std::vector<TFastEdges>& Edges);
// Tests only: turns the sequence walk off, so the node procedure answers every match.
void SetFastWalkEnabled(bool On);
bool FastWalkEnabled();
// Fills the root's FAltWalks when the finished pattern has that shape.
void PrepareAltWalks(TreRootNode* Root);
// Tests only: turns the walk of counted look-around bodies off, so the group procedure
// answers every look-around that is not plain.
void SetCountedLooksEnabled(bool On);
bool CountedLooksEnabled();

// ---------------------------------------------------------------------------------------

// One group's edges: its place in the root's FAllGroups and its start and end.
struct TCaptureEntry {
    int Group;
    int Start;
    int End;
};

// Working memory of matches, kept by the expression between them to spare allocations.
struct TMatchBuffers {
    // Every capture write of the match, as the group's edges before it: undoing back to a
    // mark puts the captures back as they were there. The last match's writes stay until
    // the next one undoes them, which resets the captures for it.
    std::vector<TCaptureEntry> Trail;
    // Capture states that procedures keep aside, as their differences from the state the
    // procedure started from; stacks, each procedure using the top.
    std::vector<TCaptureEntry> Kept;
    std::vector<TCaptureEntry> Repeated;
    // Per group: the collection that met it last, so a collection lists each group once.
    std::vector<quint32> Seen;
    quint32 Stamp = 0;
    // The edges the sequence walk found.
    std::vector<TFastEdges> FastEdges;

    void Clear()
    {
        Trail.clear();
        Kept.clear();
        Repeated.clear();
        Seen.clear();
    }
};

// State of one match run.
struct TMatcher {
    const QChar* S = nullptr;
    int Len = 0;
    bool TopBack = false;  // the whole match runs backwards
    int Steps = 0;
    int StepLimit = 0;
    int Depth = 0;
    bool Overrun = false;
    TreRootNode* Root = nullptr;
    // Captures of abandoned paths must not survive: a group that took no part in the
    // match reports -1. With groups besides the root every capture write goes to the
    // trail, and procedures that try several paths put back the state of the path they
    // report. Each write and each capture copied costs a step like a node tried, so the
    // bookkeeping of many groups stays within the budget.
    bool TrackCaptures = false;
    TMatchBuffers& B;

    explicit TMatcher(TMatchBuffers& Buffers) : B(Buffers) {}

    QChar At(int P) const { return S[P - 1]; }  // 1 <= P <= Len
    // One step; false once the budget is spent (the step that would pass it is not taken).
    bool Tick() { return Charge(1); }
    bool Charge(int N)
    {
        if (Overrun)
            return false;
        if (N > StepLimit - Steps) {
            Steps = StepLimit + 1;
            Overrun = true;
            return false;
        }
        Steps += N;
        return true;
    }

    // --- captures
    void SetEdges(TreSubExpr* G, int Start, int End);
    void SetEdge(TreSubExpr* G, int Value, bool Back);
    int Mark() const { return int(B.Trail.size()); }
    // Undoes every write after Mark.
    void Undo(int Mark);
    // Appends to Out each group written after From whose place lies in [Lo, Hi), once,
    // with its current edges.
    void Collect(int From, std::vector<TCaptureEntry>& Out, int Lo, int Hi);
    // Writes the edges of the entries from Begin of `Arena` on.
    void Apply(const std::vector<TCaptureEntry>& Arena, size_t Begin);

    // The node procedure: N and everything after it, from P.
    int Proc(TRENodeBase* N, int& P, bool Back);
    // The node procedure of a repeated one-character test (FRun), which started at Start.
    int Run(TRENodeBase* N, int Start, int& P, bool Back);
    // The same for a group of single-character alternatives (FOneChar), forwards.
    int RunOneChar(TreSubExpr* G, int Start, int& P);
    // Whether one repetition of such a group matches the character at P.
    bool OneCharAt(TreSubExpr* G, int P);
    // The end of an alternative at D is also the end of every group that its group ends.
    void SetAlternativeEnd(TreSubExpr* Owner, int D, bool Back);
    // The group procedure: one application of group G at P.
    int Group(TreSubExpr* G, int& P, bool Back);
};

// Fills FNext, FCont, FSimple and FRun through a finished group (and everything below
// it), and lists every group met in `All`.
void FinishGroup(TreSubExpr* G, std::vector<TreSubExpr*>& All);
// Compiles `Expression` into the cleared `Root` with the modifiers; raises ERegExprError.
void CompileExpression(TreRootNode* Root, const QString& Expression, quint16 Modifiers, quint16 ModifiersStatic);
// Applies modifier letters ("i", "-x", ...) to `Mods`; ERegExprError for another letter.
void ApplyModifierLetters(QStringView Letters, quint16& Mods, quint16 Static);
// Reads a \x escape whose payload starts at `Text[Pos]` (just after the "x"); on success
// sets `Pos` to the index after it. Raises ERegExprError for a malformed one.
QChar ReadHexEscape(QStringView Text, qsizetype& Pos);
// The character of a one-letter escape (a e f n r t), or a null QChar.
QChar SimpleEscapeChar(QChar Letter);
