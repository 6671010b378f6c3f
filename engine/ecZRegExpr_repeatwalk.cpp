// The walk of string-like patterns: leading tests, one greedy repeated group of fixed
// runs, optional tests (TRepeatWalk). Lexers try such patterns at every quote and
// comment start, and the node procedure spends a group application, a capture trail and
// the rest of the pattern on every character of the literal.

#include "engine/ecZRegExpr_p.h"

namespace {

// A single-character test taken exactly Min..Max times as the walk needs it (\z may take
// two characters and has no place in a fixed run).
bool IsPlainTest(const TRENodeBase* N)
{
    const auto* spec = dynamic_cast<const TSpecCheckNode*>(N);
    return !N->IsGroup() && N->ConsumesOneChar() && !(spec && spec->FCheckType == u'z') && !N->FNonGreedy;
}

TRepeatWalk::TTest MakeTest(const TRENodeBase* N)
{
    TRepeatWalk::TTest test;
    test.Test = N;
    for (int c = 0; c < 256; ++c)
        if (N->AcceptsLatin(c))
            test.Byte[size_t(c)] = true;
    return test;
}

bool IsPlainLook(const TRENodeBase* N)
{
    const auto* zw = dynamic_cast<const TZeroWidth*>(N);
    return zw && !zw->FPlain.empty() && N->FLoopMin == 1 && N->FLoopMax == 1;
}

// One alternative of a group as a fixed run of tests taken once; false for another shape.
// Nodes counts what the node procedure may visit in it.
bool FixedRun(const TreBranchNode* Branch, bool LooksAllowed, std::vector<TRepeatWalk::TTest>& Out, qint64& Nodes)
{
    bool consumes = false;
    for (const auto& node : Branch->FList) {
        const TRENodeBase* n = node.get();
        ++Nodes;
        if (LooksAllowed && IsPlainLook(n)) {
            TRepeatWalk::TTest test;
            test.Look = static_cast<const TZeroWidth*>(n);
            Out.push_back(test);
            continue;
        }
        if (!IsPlainTest(n) || n->FLoopMin != 1 || n->FLoopMax != 1)
            return false;
        Out.push_back(MakeTest(n));
        consumes = true;
    }
    return consumes;
}

// Whether the run passes from the 1-based P; P moves past what it took.
bool RunPasses(const std::vector<TRepeatWalk::TTest>& Run, const QChar* S, int Len, int& P)
{
    int p = P;
    for (const TRepeatWalk::TTest& test : Run) {
        if (test.Look) {
            if (test.Look->PlainBodyMatches(S, Len, p, test.Look->FIsBack) == test.Look->FNegative)
                return false;
            continue;
        }
        if (p > Len || !test.Accepts(S[p - 1]))
            return false;
        ++p;
    }
    P = p;
    return true;
}

}  // namespace

std::unique_ptr<TRepeatWalk> PrepareRepeatWalk(const TreBranchNode* Branch)
{
    auto walk = std::make_unique<TRepeatWalk>();
    const auto& nodes = Branch->FList;
    size_t i = 0;
    for (; i < nodes.size() && !nodes[i]->IsGroup(); ++i) {
        const TRENodeBase* n = nodes[i].get();
        if (!IsPlainTest(n) || n->FLoopMin != 1 || n->FLoopMax != 1)
            return nullptr;
        walk->Prefix.push_back(MakeTest(n));
    }
    if (i == nodes.size())
        return nullptr;
    auto* group = static_cast<TreSubExpr*>(nodes[i].get());
    // Whatever follows a repetition must always match, which a least count above one
    // would not: the repetitions still owed could fail and send the procedure back. A
    // group taken just once is left to the procedure (it is what tests compare with).
    if (group->FNonGreedy || group->FLoopMin > 1 || group->FLoopMax == 0 || group->FLoopMax == 1 ||
        group->FList.size() > TRepeatWalk::kMaxAlternatives)
        return nullptr;
    walk->Group = group;
    walk->Min = group->FLoopMin;
    walk->Max = group->FLoopMax;
    qint64 nodesPerRepeat = 2;
    for (const auto& b : group->FList) {
        const auto* branch = static_cast<const TreBranchNode*>(b.get());
        TRepeatWalk::TAlternative alt;
        const auto& list = branch->FList;
        if (list.empty())
            return nullptr;
        // A group at the end is taken once; the first of its alternatives that matches
        // is the one, as nothing after it in the repetition can fail.
        const TRENodeBase* last = list.back().get();
        size_t runEnd = list.size();
        if (last->IsGroup()) {
            const auto* ending = static_cast<const TreSubExpr*>(last);
            if (last->FLoopMin != 1 || last->FLoopMax != 1 || ending->FList.empty())
                return nullptr;
            alt.Ending = const_cast<TreSubExpr*>(ending);
            for (const auto& eb : ending->FList) {
                std::vector<TRepeatWalk::TTest> run;
                if (!FixedRun(static_cast<const TreBranchNode*>(eb.get()), false, run, nodesPerRepeat))
                    return nullptr;
                alt.EndingAlternatives.push_back(std::move(run));
            }
            nodesPerRepeat += 2;
            runEnd = list.size() - 1;
        }
        bool consumes = alt.Ending != nullptr;
        for (size_t k = 0; k < runEnd; ++k) {
            const TRENodeBase* n = list[k].get();
            ++nodesPerRepeat;
            if (IsPlainLook(n)) {
                TRepeatWalk::TTest test;
                test.Look = static_cast<const TZeroWidth*>(n);
                alt.Steps.push_back(test);
                continue;
            }
            if (!IsPlainTest(n) || n->FLoopMin != 1 || n->FLoopMax != 1)
                return nullptr;
            alt.Steps.push_back(MakeTest(n));
            consumes = true;
        }
        // A repetition that may take nothing ends the loop in ways the walk does not follow.
        if (!consumes)
            return nullptr;
        walk->Alternatives.push_back(std::move(alt));
    }
    for (++i; i < nodes.size(); ++i) {
        const TRENodeBase* n = nodes[i].get();
        if (!IsPlainTest(n) || n->FLoopMin != 0)
            return nullptr;
        TRepeatWalk::TTest test = MakeTest(n);
        test.Max = n->FLoopMax;
        walk->Tail.push_back(test);
    }
    // Each node visited costs the procedure a step or two, each capture written or kept
    // aside another; the rest of the pattern is tried after every repetition. Counted
    // generously: a walk near the budget is left to the procedure.
    walk->StepsBesides = 16 * (qint64(walk->Prefix.size()) + qint64(walk->Tail.size()) + 4);
    walk->StepsPerRepeat = 16 * nodesPerRepeat + walk->StepsBesides;
    return walk;
}

int WalkRepeat(const TRepeatWalk& Walk, const QChar* S, int Len, int P, qint64 StepLimit, int& End,
               TRepeatCaptures& Captures)
{
    if (P > Len + 1)
        return -1;
    int p = P;
    if (!RunPasses(Walk.Prefix, S, Len, p))
        return 0;
    Captures.GroupStart = Captures.GroupEnd = -1;
    Captures.Ending.fill({-1, -1});
    qint64 steps = Walk.StepsBesides;
    int count = 0;
    while (Walk.Max < 0 || count < Walk.Max) {
        const int from = p;
        bool taken = false;
        for (size_t a = 0; a < Walk.Alternatives.size() && !taken; ++a) {
            const TRepeatWalk::TAlternative& alt = Walk.Alternatives[a];
            int q = from;
            if (!RunPasses(alt.Steps, S, Len, q))
                continue;
            if (!alt.Ending) {
                p = q;
                taken = true;
                break;
            }
            for (const auto& run : alt.EndingAlternatives) {
                int r = q;
                if (RunPasses(run, S, Len, r)) {
                    Captures.Ending[a] = {q, r};
                    p = r;
                    taken = true;
                    break;
                }
            }
        }
        if (!taken)
            break;
        Captures.GroupStart = from;
        Captures.GroupEnd = p;
        ++count;
        steps += Walk.StepsPerRepeat;
        if (steps >= StepLimit)
            return -1;
    }
    if (count < Walk.Min)
        return 0;
    for (const TRepeatWalk::TTest& test : Walk.Tail)
        for (int taken = 0; (test.Max < 0 || taken < test.Max) && p <= Len && test.Accepts(S[p - 1]); ++taken)
            ++p;
    if (steps + 2 * qint64(p - P) >= StepLimit)
        return -1;
    End = p;
    return 1;
}
