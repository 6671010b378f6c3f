// The sequence walk: a forward match of the common lexer shapes (a quoted string with
// escapes, a name and its qualified parts, a run of operator characters, a comment up to
// the line's end) found by walking the text once, without the node procedure's
// bookkeeping of counts, kept states and captures.
//
// Each alternative of the root is walked in turn, the way the group procedure tries
// them: the first that matches is the match. Within an alternative the walk takes the
// path the node procedure tries first, every test and group as often as it can. When
// that path reaches the end of the alternative it is the procedure's answer too: a
// greedy node keeps the largest count from which the rest carried the pattern through,
// and that is the count the walk took. Where the path fails, it is final only when
// nothing before the failure had a count to give back; anywhere else, and wherever the
// walk meets a node it does not take, the node procedure decides.
//
// A group is walked only where one application has a single outcome: either what follows
// it can match empty (then every application carries the pattern through, and the group
// procedure takes the first alternative that matches), or each alternative has fixed
// counts and no other alternative may begin where one matched.

#include "engine/ecZRegExpr_p.h"

#include <algorithm>
#include <atomic>
#include <climits>

namespace {

std::atomic<bool> gFastWalk{true};
std::atomic<bool> gCountedLooks{true};

// The node procedure spends at most this many steps per character and node on a path
// the walk could take (a try of the rest at each count of a group included); the walk
// answers only where that bound stays within the budget, so both agree on every outcome.
constexpr qint64 kStepsPerCharAndNode = 64;

bool IsWalkTest(const TRENodeBase* N)
{
    if (!N->ConsumesOneChar() || N->IsGroup())
        return false;
    const auto* spec = dynamic_cast<const TSpecCheckNode*>(N);
    // \z may take two characters.
    if (spec && spec->FCheckType == u'z')
        return false;
    if (N->FLoopMax >= 0 && N->FLoopMax < N->FLoopMin)
        return false;
    // A lazy test tries the smallest count first: only a fixed count reads the same.
    return !N->FNonGreedy || N->FLoopMin == N->FLoopMax;
}

bool IsWalkLook(const TRENodeBase* N)
{
    const auto* zw = dynamic_cast<const TZeroWidth*>(N);
    return zw && !zw->FPlain.empty() && N->FLoopMin == 1 && N->FLoopMax == 1;
}

TFastTest MakeTest(const TRENodeBase* N)
{
    TFastTest t;
    t.Node = N;
    if (IsWalkLook(N)) {
        t.Look = static_cast<const TZeroWidth*>(N);
        return t;
    }
    t.Min = N->FLoopMin;
    t.Max = N->FLoopMax;
    for (int c = 0; c < 256; ++c)
        if (N->AcceptsLatin(c))
            t.Byte[size_t(c)] = true;
    return t;
}

// Whether the nodes of an alternative from I on can all match empty without a look at
// the text (tests and groups that may be taken no times).
bool RestCanBeEmpty(const std::vector<std::unique_ptr<TRENodeBase>>& Nodes, size_t I)
{
    for (; I < Nodes.size(); ++I) {
        const TRENodeBase* n = Nodes[I].get();
        if (n->FLoopMin != 0 || !(n->IsGroup() || n->ConsumesOneChar()))
            return false;
    }
    return true;
}

// The plan of group G at place I of its alternative; false when the walk cannot take it.
bool MakeGroup(TreSubExpr* G, const std::vector<std::unique_ptr<TRENodeBase>>& Nodes, size_t I, TFastGroup& Out)
{
    if (G->FNonGreedy && G->FLoopMin != G->FLoopMax)
        return false;
    if (G->FLoopMax >= 0 && G->FLoopMax < G->FLoopMin)
        return false;
    Out.Group = G;
    Out.Min = G->FLoopMin;
    Out.Max = G->FLoopMax;
    Out.Choose = RestCanBeEmpty(Nodes, I + 1);
    for (size_t a = 0; a < G->FList.size(); ++a) {
        std::vector<TFastTest> tests;
        int first = -1;
        bool consumes = false;
        for (const auto& node : G->Branch(a)->FList) {
            const TRENodeBase* n = node.get();
            if (!IsWalkTest(n) && !IsWalkLook(n))
                return false;
            TFastTest t = MakeTest(n);
            if (!t.Look) {
                if (first < 0 && t.Min >= 1)
                    first = int(tests.size());
                if (t.Min >= 1)
                    consumes = true;
                // Where the group's outcome may still change what follows, an
                // application must have one outcome: fixed counts.
                if (!Out.Choose && t.Min != t.Max)
                    return false;
            }
            tests.push_back(t);
        }
        // An empty application ends the repetition in its own way: left to the procedure.
        if (!consumes)
            return false;
        Out.Alts.push_back(std::move(tests));
        Out.FirstTest.push_back(first);
    }
    if (Out.Alts.empty())
        return false;
    const std::vector<TFastTest>& lane = Out.Alts.front();
    Out.Lane = lane.size() == 1 && !lane.front().Look && lane.front().Min == 1 && lane.front().Max == 1;
    // Where another alternative may begin, an application that is not Choose's must look
    // at it (TWalker::Apply); one that may begin anywhere leaves no lane.
    for (size_t b = 1; Out.Lane && !Out.Choose && b < Out.Alts.size(); ++b) {
        if (Out.FirstTest[b] < 0) {
            Out.Lane = false;
            break;
        }
        for (int i = 0; i <= Out.FirstTest[b]; ++i)
            if (!Out.Alts[b][size_t(i)].Look)
                for (size_t c = 0; c < 256; ++c)
                    Out.LaneStops[c] = Out.LaneStops[c] || Out.Alts[b][size_t(i)].Byte[c];
    }
    return true;
}

// A node whose procedure tries no more than one count and a few nodes.
bool IsShort(const TRENodeBase* N)
{
    if (N->FLoopMax < 0 || N->FLoopMax > 1)
        return false;
    if (!N->IsGroup())
        return true;
    for (const auto& b : static_cast<const TreSubExpr*>(N)->FList)
        for (const auto& node : static_cast<const TreBranchNode*>(b.get())->FList)
            if (node->IsGroup() || node->FLoopMax < 0 || node->FLoopMax > 1)
                return false;
    return true;
}

int CountNodes(const TreSubExpr* G)
{
    int n = 0;
    for (const auto& b : G->FList)
        for (const auto& node : static_cast<const TreBranchNode*>(b.get())->FList) {
            ++n;
            if (node->IsGroup())
                n += CountNodes(static_cast<const TreSubExpr*>(node.get()));
            else if (const auto* zw = dynamic_cast<const TZeroWidth*>(node.get()))
                n += CountNodes(zw->FBody.get());
        }
    return n;
}

struct TWalker;

// What a failed path can still take back: the items before the failure that took more
// than their least count (a group whose applications may choose counts too). With none,
// the failure is the procedure's answer. With one, a test just before the failing item,
// it is too where the failing item can begin on none of the characters that test could
// give back.
struct TGiveBack {
    int Count = 0;
    const TFastTest* Last = nullptr;
    int LastFrom = 0;

    void Took(const TFastTest* T, int From, int P)
    {
        Last = nullptr;
        if (T->Look || P - From == T->Min)
            return;
        ++Count;
        Last = T;
        LastFrom = From;
    }
    void TookGroup(const TFastGroup& G, int Applications)
    {
        Last = nullptr;
        if (Applications != G.Min || G.Choose)
            ++Count;
    }
    bool Final(const TWalker& W, const TFastTest* T, const TFastGroup* G, int At) const;
};

// One walk over the text; Cut once it would read past the furthest place the step
// bound allows.
struct TWalker {
    const QChar* S;
    int Len;
    int Limit;  // positions from here on are not read
    bool Cut = false;

    bool Accepts(const TFastTest& T, int P) const
    {
        const char16_t c = S[P - 1].unicode();
        return c < 256 ? T.Byte[c] : T.Node->AcceptsChar(QChar(c));
    }

    // One test or look-around at P, the test as often as it can; false when it fails.
    bool Take(const TFastTest& T, int& P)
    {
        if (T.Look) {
            size_t longest = 0;
            for (const auto& alternative : T.Look->FPlain)
                longest = std::max(longest, alternative.size());
            if (!T.Look->FIsBack && qint64(P) + qint64(longest) >= Limit && P <= Len) {
                Cut = true;
                return false;
            }
            return T.Look->PlainBodyMatches(S, Len, P, T.Look->FIsBack) != T.Look->FNegative;
        }
        const int end = int(std::min<qint64>(T.Max < 0 ? qint64(Len) + 1 : qint64(P) + T.Max, qint64(Len) + 1));
        const int stop = std::min(end, Limit);
        const int from = P;
        while (P < stop && Accepts(T, P))
            ++P;
        if (P == stop && stop < end) {
            Cut = true;
            return false;
        }
        return P - from >= T.Min;
    }

    // Whether the test or the group could begin at P.
    bool MayBegin(const TFastTest* T, const TFastGroup* G, int P) const
    {
        if (T)
            return T->Look || Accepts(*T, P);
        for (size_t b = 0; b < G->Alts.size(); ++b)
            if (AltMayBegin(*G, b, P))
                return true;
        return false;
    }

    // Whether alternative B of G could take the character at P first: one of its tests
    // up to the first that must take a character accepts it.
    bool AltMayBegin(const TFastGroup& G, size_t B, int P) const
    {
        const std::vector<TFastTest>& alt = G.Alts[B];
        const int first = G.FirstTest[B];
        if (first < 0)
            return true;
        for (int i = 0; i <= first; ++i)
            if (!alt[size_t(i)].Look && Accepts(alt[size_t(i)], P))
                return true;
        return false;
    }

    // The tests of one alternative of a group from P.
    TFastWalk Tests(const std::vector<TFastTest>& Alt, int& P)
    {
        TGiveBack back;
        for (const TFastTest& t : Alt) {
            const int from = P;
            if (!Take(t, P))
                return !Cut && back.Final(*this, &t, nullptr, from) ? TFastWalk::NoMatch : TFastWalk::Undecided;
            back.Took(&t, from, P);
        }
        return TFastWalk::Match;
    }

    // One application of group G at P.
    TFastWalk Apply(const TFastGroup& G, int& P)
    {
        for (size_t a = 0; a < G.Alts.size(); ++a) {
            int q = P;
            const TFastWalk r = Tests(G.Alts[a], q);
            if (r == TFastWalk::Undecided)
                return r;
            if (r == TFastWalk::NoMatch)
                continue;
            if (!G.Choose && P <= Len) {
                // Another alternative that may begin here could lead elsewhere.
                for (size_t b = a + 1; b < G.Alts.size(); ++b)
                    if (AltMayBegin(G, b, P))
                        return TFastWalk::Undecided;
            }
            P = q;
            return TFastWalk::Match;
        }
        return TFastWalk::NoMatch;
    }
};

bool TGiveBack::Final(const TWalker& W, const TFastTest* T, const TFastGroup* G, int At) const
{
    if (Count == 0)
        return true;
    if (Count > 1 || !Last)
        return false;
    for (int p = LastFrom + Last->Min; p < At; ++p)
        if (W.MayBegin(T, G, p))
            return false;
    return true;
}

}  // namespace

void SetCountedLooksEnabled(bool On)
{
    gCountedLooks.store(On, std::memory_order_relaxed);
}

bool CountedLooksEnabled()
{
    return gCountedLooks.load(std::memory_order_relaxed);
}

void SetFastWalkEnabled(bool On)
{
    gFastWalk.store(On, std::memory_order_relaxed);
}

bool FastWalkEnabled()
{
    return gFastWalk.load(std::memory_order_relaxed);
}

void PrepareFast(TreRootNode* Root)
{
    Root->FFast.reset();
    auto plan = std::make_unique<TFastPlan>();
    bool any = false;
    for (size_t a = 0; a < Root->FList.size(); ++a) {
        const auto& nodes = Root->Branch(a)->FList;
        std::vector<TFastItem> items;
        // After a group the procedure repeats by its own loop, every application tries
        // the rest of the alternative again: the walk's step bound holds only where
        // that rest is short.
        bool shortRest = false;
        for (size_t i = 0; i < nodes.size(); ++i) {
            TRENodeBase* n = nodes[i].get();
            TFastItem item;
            TFastGroup group;
            if (shortRest && !IsShort(n)) {
                item.Stop = true;
            } else if (IsWalkTest(n) || IsWalkLook(n)) {
                item.Test = MakeTest(n);
            } else if (n->IsGroup() && MakeGroup(static_cast<TreSubExpr*>(n), nodes, i, group)) {
                item.Group = int(plan->Groups.size());
                plan->Groups.push_back(std::move(group));
                if ((n->FLoopMax < 0 || n->FLoopMax > 1) && !static_cast<TreSubExpr*>(n)->FOneChar)
                    shortRest = true;
            } else {
                item.Stop = true;
            }
            items.push_back(std::move(item));
            if (items.back().Stop)
                break;
        }
        any = any || (!items.empty() && !items.front().Stop);
        plan->Alts.push_back(std::move(items));
    }
    if (!any)
        return;
    plan->Nodes = CountNodes(Root);
    Root->FFast = std::move(plan);
}

TFastWalk FastWalk(const TreRootNode& Root, const QChar* S, int Len, int P, int StepLimit, int& End,
                   std::vector<TFastEdges>& Edges)
{
    const TFastPlan& plan = *Root.FFast;
    if (P > Len + 1)
        return TFastWalk::Undecided;
    // The furthest the walk may read: the node procedure's steps for that many
    // characters stay below the budget.
    const qint64 perChar = kStepsPerCharAndNode * (qint64(plan.Nodes) + 2);
    const qint64 span = qint64(StepLimit) / perChar - 2;
    if (span < 1)
        return TFastWalk::Undecided;
    TWalker w{S, Len, int(std::min<qint64>(qint64(P) + span, qint64(Len) + 2))};

    for (size_t a = 0; a < plan.Alts.size(); ++a) {
        // An alternative that cannot begin here fails on its first test, changing nothing.
        if (!Root.FBranchFirst.empty() && Root.FBranchFirst[a] && !Root.FBranchFirst[a]->PassesAt(S, Len, P))
            continue;
        const std::vector<TFastItem>& items = plan.Alts[a];
        Edges.clear();
        int p = P;
        TGiveBack back;
        bool failed = false;
        for (const TFastItem& item : items) {
            if (item.Stop)
                return TFastWalk::Undecided;
            const int from = p;
            if (item.Group < 0) {
                if (!w.Take(item.Test, p)) {
                    failed = !w.Cut && back.Final(w, &item.Test, nullptr, from);
                    if (!failed)
                        return TFastWalk::Undecided;
                    break;
                }
                back.Took(&item.Test, from, p);
                continue;
            }
            const TFastGroup& g = plan.Groups[size_t(item.Group)];
            int count = 0;
            int lastStart = 0;
            while (g.Max < 0 || count < g.Max) {
                if (g.Lane) {
                    // What Apply finds where the first alternative takes the character
                    // and nothing else may begin there.
                    const std::array<bool, 256>& take = g.Alts.front().front().Byte;
                    const int stop = std::min(w.Limit, Len + 1);
                    const int most = g.Max < 0 ? INT_MAX : g.Max;
                    while (p < stop && count < most) {
                        const char16_t c = S[p - 1].unicode();
                        if (c >= 256 || !take[c] || g.LaneStops[c])
                            break;
                        lastStart = p;
                        ++p;
                        ++count;
                    }
                    if (count >= most)
                        break;
                }
                int q = p;
                const TFastWalk r = w.Apply(g, q);
                if (r == TFastWalk::Undecided)
                    return r;
                if (r == TFastWalk::NoMatch)
                    break;
                lastStart = p;
                p = q;
                ++count;
            }
            if (count < g.Min) {
                // Applications that fell short of the least count leave nothing to
                // give back only when there were none.
                failed = !w.Cut && count == 0 && back.Final(w, nullptr, &g, from);
                if (!failed)
                    return TFastWalk::Undecided;
                break;
            }
            if (count > 0)
                Edges.push_back({g.Group, lastStart, p});
            back.TookGroup(g, count);
        }
        if (w.Cut)
            return TFastWalk::Undecided;
        if (!failed) {
            End = p;
            return TFastWalk::Match;
        }
    }
    return TFastWalk::NoMatch;
}
