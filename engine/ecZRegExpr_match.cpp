// Matching the node tree: the node procedure, the group procedure and the one-step tests
// of every node kind.
//
// A match is anchored. Forwards it starts at P; backwards it ends at P and the nodes,
// still visited in written order, consume the characters to the left, so a backward
// match is the forward match of the pattern over the mirrored text. Look-arounds keep
// that mirror: their direction is their own kind turned round once for a backward match.

#include "engine/ecStrUtils_chars.h"
#include "engine/ecZRegExpr_p.h"

#include <algorithm>
#include <climits>

namespace {

constexpr char16_t CR = 13;
constexpr char16_t LF = 10;

int ApplyStep(TMatcher& M, TRENodeBase* N, int& P, bool Back)
{
    return Back ? N->BackMatch(M, P) : N->Match(M, P);
}

// Depth of nested procedures, so a long chain of quantified atoms cannot exhaust the
// stack: past the bound the match counts as over budget.
class TDepth {
public:
    explicit TDepth(TMatcher& M) : FM(M)
    {
        if (++FM.Depth > kMaxMatchDepth)
            FM.Overrun = true;
    }
    ~TDepth() { --FM.Depth; }

private:
    TMatcher& FM;
};

// A capture state a procedure keeps aside to put back when it returns. While nothing
// written before it has been undone it is just the state at a trail mark, which costs
// nothing to keep; only when the procedure goes back past that mark to try another path
// is it stored, as its difference from the procedure's entry state, at the top of an
// arena. The arena's top belongs to the procedure whenever it changes the record: the
// procedures it called have returned and given theirs back.
class TKeptState {
public:
    TKeptState(TMatcher& M, std::vector<TCaptureEntry>& Arena, int Entry)
        : FM(M), FArena(Arena), FBegin(Arena.size()), FEntry(Entry)
    {
    }
    ~TKeptState() { FArena.resize(FBegin); }
    TKeptState(const TKeptState&) = delete;
    TKeptState& operator=(const TKeptState&) = delete;

    // Keeps the current state.
    void Take()
    {
        FArena.resize(FBegin);
        FMark = FM.Mark();
        FLive = true;
    }
    // The trail is about to go back to Mark: a state kept past it is stored first.
    void Secure(int Mark)
    {
        if (!FLive || Mark >= FMark)
            return;
        FM.Undo(FMark);
        FArena.resize(FBegin);
        FM.Collect(FEntry, FArena, 0, INT_MAX);
        FLive = false;
    }
    // Makes the kept state the current one again (the entry state when none was taken).
    void Restore()
    {
        if (FLive) {
            FM.Undo(FMark);
            return;
        }
        FM.Undo(FEntry);
        FM.Apply(FArena, FBegin);
    }
    // The kept state takes the captures of the groups at [Lo, Hi) from the current state.
    void TakeRange(int Lo, int Hi)
    {
        if (FLive) {
            FArena.resize(FBegin);
            FM.Collect(FMark, FArena, Lo, Hi);
            FM.Undo(FMark);
            FM.Apply(FArena, FBegin);
            FArena.resize(FBegin);
            FMark = FM.Mark();
            return;
        }
        size_t kept = FBegin;
        for (size_t i = FBegin; i < FArena.size(); ++i)
            if (FArena[i].Group < Lo || FArena[i].Group >= Hi)
                FArena[kept++] = FArena[i];
        FArena.resize(kept);
        FM.Collect(FEntry, FArena, Lo, Hi);
    }

private:
    TMatcher& FM;
    std::vector<TCaptureEntry>& FArena;
    const size_t FBegin;
    const int FEntry;
    bool FLive = false;  // not live and nothing stored: the entry state
    int FMark = 0;
};

bool LineStartAt(const TMatcher& M, int P)
{
    if (P == 1)
        return true;
    if (P - 1 > M.Len)
        return false;
    const char16_t before = M.At(P - 1).unicode();
    if (before == LF)
        return true;
    return before == CR && (P > M.Len || M.At(P).unicode() != LF);
}

bool LineEndAt(const TMatcher& M, int P)
{
    if (P > M.Len)
        return true;
    const char16_t c = M.At(P).unicode();
    if (c == CR)
        return true;
    return c == LF && (P == 1 || M.At(P - 1).unicode() != CR);
}

// The character a one-character test looks at: at P forwards, before P backwards.
// False past either end of the text.
bool CharAt(const TMatcher& M, int P, bool Back, QChar& C)
{
    const int i = Back ? P - 1 : P;
    if (i < 1 || i > M.Len)
        return false;
    C = M.At(i);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Character classes and case

std::array<char16_t, 256> RegUpCaseLatinTable()
{
    std::array<char16_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[size_t(c)] = UpCaseChar(QChar(char16_t(c))).unicode();
    return t;
}

QChar RegUpCaseWide(QChar C) { return UpCaseChar(C); }

bool RegClassTest(char16_t Cls, QChar C)
{
    switch (Cls) {
    case u'w': return IsWordChar(C);
    case u'W': return !IsWordChar(C);
    case u'd': return IsDigitChar(C);
    case u'D': return !IsDigitChar(C);
    case u'l': return IsAlphaChar(C);
    case u'L': return !IsAlphaChar(C);
    case u's': return IsSpaceChar(C);
    case u'S': return !IsSpaceChar(C);
    case u'h': return IsHexDigitChar(C);
    case u'H': return !IsHexDigitChar(C);
    case u'c': return IsIdentChar(C);
    case u'C': return !IsIdentChar(C);
    case u'g': return IsIdentLetter(C);
    case u'G': return !IsIdentLetter(C);
    case u'k': return IsAsciiDigit(C);
    case u'K': return !IsAsciiDigit(C);
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------
// The node procedure

int TMatcher::Proc(TRENodeBase* N, int& P, bool Back)
{
    if (!N)
        return 2;
    if (!Tick())
        return 0;
    const int start = P;

    if (N->FSimple) {
        // A run of single tests, each applied once and not ending its alternative: the
        // procedure of each would only pass on the result of the rest, so the run is
        // walked in a loop and the rest tried once.
        TRENodeBase* n = N;
        int firstEnd = 0;
        do {
            if (ApplyStep(*this, n, P, Back) == 0 || Overrun) {
                P = start;
                return 0;
            }
            if (n == N)
                firstEnd = P;
            n = n->FNext;
            if (!Tick()) {
                P = start;
                return 0;
            }
        } while (n && n->FSimple);
        TDepth depth(*this);
        const int r = Overrun ? 0 : Proc(n, P, Back);
        if (Overrun) {
            P = start;
            return 0;
        }
        if (r == 2)
            return 2;
        P = r == 1 ? firstEnd : start;
        return r;
    }

    TDepth depth(*this);
    if (Overrun)
        return 0;
    if (N->FRun)
        return Run(N, start, P, Back);
    if (!Back && N->IsGroup() && static_cast<TreSubExpr*>(N)->FOneChar)
        return RunOneChar(static_cast<TreSubExpr*>(N), start, P);
    const bool isGroup = N->IsGroup();
    const bool last = N->EndsAlternative();
    TreSubExpr* owner = N->FOwner;
    auto* group = isGroup ? static_cast<TreSubExpr*>(N) : nullptr;
    const int groupLo = group ? group->FIndex : 0;
    const int groupHi = group ? group->FIndex + group->FSubtreeCount : 0;

    // Captures: every count tries the rest from the state its own repetitions left
    // (not what an earlier count's rest attempt wrote), and the node leaves behind the
    // state of the count that recorded its result.
    const bool snap = TrackCaptures;
    const int entry = Mark();
    TKeptState found(*this, B.Kept, entry);
    // A group's own captures as its last repetition left them, as differences from the
    // entry state. Most groups are applied once and carry the whole pattern, and then
    // nothing asks for them: they are taken from the trail only when a count needs them
    // (repMark: the trail mark right after the application, -1 once taken).
    const size_t repBegin = B.Repeated.size();
    struct TRepeatedTop {
        std::vector<TCaptureEntry>& V;
        size_t Size;
        ~TRepeatedTop() { V.resize(Size); }
    } repeatedTop{B.Repeated, repBegin};
    int repMark = -1;
    // The state a count starts from: as at entry, with the group's own captures as its
    // last repetition left them (not what a rest attempt wrote after the group). While
    // the trail stands where the last such reset left it, the state is that one still.
    int countMark = entry;
    auto countState = [&]() {
        if (Mark() == countMark)
            return;
        found.Secure(repMark >= 0 ? repMark : entry);
        if (repMark >= 0) {
            Undo(repMark);
            B.Repeated.resize(repBegin);
            Collect(entry, B.Repeated, groupLo, groupHi);
            repMark = -1;
        }
        found.Secure(entry);
        Undo(entry);
        Apply(B.Repeated, repBegin);
        countMark = Mark();
    };
    auto leave = [&](int result) {
        if (!snap)
            return;
        if (result > 0)
            found.Restore();
        else
            Undo(entry);
    };
    auto apply = [&]() {
        if (snap && group)
            countState();
        const int rr = ApplyStep(*this, N, P, Back);
        if (snap && group)
            repMark = Mark();
        return rr;
    };

    int r = 0;
    for (int i = 0; i < N->FLoopMin; ++i) {
        r = apply();
        if (r == 0 || !Tick()) {
            leave(0);
            P = start;
            return 0;
        }
    }

    int count = N->FLoopMin;
    int result = 0;
    int end = 0;
    int groupEnd = 0;
    for (;;) {
        const int d = P;
        // After a group's application that carried the whole pattern, the state is
        // that of the path that matched.
        if (snap && !(group && r == 2))
            countState();
        if (last)
            SetAlternativeEnd(owner, d, Back);
        // A group's own application already ran the rest of the pattern after it.
        if (!isGroup || r != 2)
            r = Proc(N->FCont, P, Back);
        if (Overrun)
            break;
        bool recorded = true;
        if (r == 2) {
            end = P;
            groupEnd = d;
            P = d;
            result = 2;
        } else if ((last || r == 1) && result != 2 && !(N->FNonGreedy && result == 1)) {
            // Only the end of the group was reached from here. That must not displace a
            // count that carried the whole pattern, nor end the search for one: (x*y?)x
            // would miss "xx", a group would pass over the alternative that matched for
            // a later one, and (<.*?>)x would miss "<a><b>x". A lazy node keeps the
            // first such count, a greedy one the last.
            P = d;
            end = d;
            result = 1;
        } else {
            recorded = false;
            P = d;
        }
        if (recorded && snap)
            found.Take();
        if (N->FNonGreedy && r == 2)
            break;
        // {0} and {0,0} repeat nothing more: only -1 is unbounded.
        if (N->FLoopMax >= 0 && count >= N->FLoopMax)
            break;
        r = apply();
        if (r == 0 || !Tick())
            break;
        if (P == d) {
            // An empty repetition ends the loop; a group did match once more there, so
            // its captures show that last, empty, pass.
            if (snap && isGroup && recorded)
                found.TakeRange(groupLo, groupHi);
            break;
        }
        ++count;
    }

    if (Overrun) {
        P = start;
        return 0;
    }
    leave(result);
    if (result > 0) {
        P = end;
        if (last && groupEnd > 0)
            SetEdge(owner, groupEnd, Back);
    } else {
        P = start;
        if (last)
            SetEdge(owner, 0, Back);
    }
    return result;
}

void TMatcher::SetAlternativeEnd(TreSubExpr* Owner, int D, bool Back)
{
    // A back-reference tried from here (((a*))\1) reads the outer group with its end in
    // place.
    TreSubExpr* g = Owner;
    SetEdge(g, D, Back);
    while (g->EndsAlternative() && g->FLoopMax == 1) {
        g = g->FOwner;
        SetEdge(g, D, Back);
    }
}

// A repeated one-character test gives the same result as the node procedure above, with
// less work. Each count only moves the position by one, so the counts are found by one
// walk over the characters. A greedy node keeps the largest count from which the rest
// carried the whole pattern (else the largest that reached the end of its group), so it
// tries the counts from the largest down and stops at the first such; a lazy node keeps
// the smallest and tries upwards. Every try starts from the captures as they were at
// entry, as there. The rest of the alternative is tried only where it can begin:
// elsewhere it would fail on its first test and leave nothing behind.
int TMatcher::Run(TRENodeBase* N, int Start, int& P, bool Back)
{
    const bool last = N->EndsAlternative();
    TreSubExpr* owner = N->FOwner;
    const bool snap = TrackCaptures;
    const int entry = Mark();
    TKeptState found(*this, B.Kept, entry);
    const TFirstFilter* restFirst = Back ? nullptr : N->FRestFirst.get();
    const int step = Back ? -1 : 1;
    auto accepts = [&](int p) {
        const int i = Back ? p - 1 : p;
        return i >= 1 && i <= Len && N->TestAccepts(At(i));
    };
    auto restMayStart = [&](int p) { return !restFirst || restFirst->PassesAt(S, Len, p); };

    int count = 0;
    int p = Start;
    for (; count < N->FLoopMin; ++count, p += step) {
        if (!accepts(p) || !Tick()) {
            P = Start;
            return 0;
        }
    }
    const int low = count;

    int result = 0;
    int end = 0;
    int groupEnd = 0;
    // One count: false once the search is over.
    auto tryCount = [&](int d) {
        if (snap && Mark() != entry) {
            found.Secure(entry);
            Undo(entry);
        }
        if (last)
            SetAlternativeEnd(owner, d, Back);
        P = d;
        const int r = Proc(N->FCont, P, Back);
        if (Overrun)
            return false;
        if (r == 2 || ((last || r == 1) && result == 0)) {
            end = r == 2 ? P : d;
            if (r == 2)
                groupEnd = d;
            result = r == 2 ? 2 : 1;
            if (snap)
                found.Take();
        }
        return r != 2;
    };

    // The most counts the budget and the quantifier leave: each count is a step.
    const int maxCount = N->FLoopMax < 0 ? INT_MAX : N->FLoopMax;
    if (!N->FNonGreedy) {
        if (!Back) {
            // Forwards, the walk needs no bounds but the text's end.
            const int stop = int(std::min<qint64>(qint64(p) + std::min(maxCount - count, StepLimit - Steps), qint64(Len) + 1));
            const int from = p;
            while (p < stop && N->TestAccepts(S[p - 1]))
                ++p;
            count += p - from;
            Charge(p - from);
            if (p == stop && p <= Len && count < maxCount && N->TestAccepts(S[p - 1]))
                Tick();  // the budget ran out on this walk
        } else {
            while (count < maxCount && accepts(p)) {
                if (!Tick())
                    break;
                p += step;
                ++count;
            }
        }
        for (int c = count; c >= low && !Overrun; --c) {
            const int d = Start + step * c;
            // A count whose rest cannot start here changes nothing (only a node that
            // does not end its alternative has a filter).
            if (restMayStart(d) && !tryCount(d))
                break;
        }
    } else {
        for (;;) {
            if (restMayStart(p) && !tryCount(p))
                break;
            if (count >= maxCount)
                break;
            if (!accepts(p) || !Tick())
                break;
            p += step;
            ++count;
            // Forwards, the counts whose rest cannot start are passed over in one walk.
            if (restFirst) {
                const int stop = int(std::min<qint64>(qint64(p) + std::min(maxCount - count, StepLimit - Steps), qint64(Len) + 1));
                const int from = p;
                while (p < stop && !restFirst->Accepts(S[p - 1]) && N->TestAccepts(S[p - 1]))
                    ++p;
                count += p - from;
                Charge(p - from);
            }
        }
    }

    if (Overrun) {
        P = Start;
        return 0;
    }
    if (snap) {
        if (result > 0)
            found.Restore();
        else
            Undo(entry);
    }
    if (result > 0) {
        P = end;
        if (last && groupEnd > 0)
            SetEdge(owner, groupEnd, Back);
    } else {
        P = Start;
        if (last)
            SetEdge(owner, 0, Back);
    }
    return result;
}

bool TMatcher::OneCharAt(TreSubExpr* G, int P)
{
    if (P > Len)
        return false;
    const char16_t c = At(P).unicode();
    if (c < 256 && ((G->FFreeLatin[c >> 6] >> (c & 63)) & 1))
        return true;
    // The position tests write the captures of their bodies: what they leave is put back.
    const int mark = Mark();
    bool found = false;
    for (const auto& b : G->FList) {
        int q = P;
        bool ok = true;
        for (const auto& node : static_cast<TreBranchNode*>(b.get())->FList) {
            if (node->Match(*this, q) == 0 || Overrun) {
                ok = false;
                break;
            }
        }
        if (ok) {
            found = true;
            break;
        }
        if (Overrun)
            break;
    }
    if (TrackCaptures)
        Undo(mark);
    return found && !Overrun;
}

// A greedy repeated group of single-character alternatives, as Run does a repeated test:
// the counts are found by one walk, then tried from the largest down. The group's
// captures are those of its last repetition, the character before the count's end.
int TMatcher::RunOneChar(TreSubExpr* G, int Start, int& P)
{
    const bool last = G->EndsAlternative();
    TreSubExpr* owner = G->FOwner;
    const bool snap = TrackCaptures;
    const int entry = Mark();
    TKeptState found(*this, B.Kept, entry);
    const TFirstFilter* restFirst = G->FRestFirst.get();
    const int maxCount = G->FLoopMax < 0 ? INT_MAX : G->FLoopMax;

    int p = Start;
    int count = 0;
    while (count < maxCount && !Overrun && OneCharAt(G, p)) {
        if (!Tick())
            break;
        ++p;
        ++count;
    }
    if (Overrun || count < G->FLoopMin) {
        P = Start;
        return 0;
    }

    int result = 0;
    int end = 0;
    int groupEnd = 0;
    for (int c = count; c >= G->FLoopMin && !Overrun; --c) {
        const int d = Start + c;
        if (restFirst && !restFirst->PassesAt(S, Len, d))
            continue;
        if (snap && Mark() != entry) {
            found.Secure(entry);
            Undo(entry);
        }
        if (c > 0)
            SetEdges(G, d - 1, d);
        if (last)
            SetAlternativeEnd(owner, d, false);
        P = d;
        const int r = Proc(G->FCont, P, false);
        if (Overrun)
            break;
        if (r == 2 || ((last || r == 1) && result == 0)) {
            end = r == 2 ? P : d;
            if (r == 2)
                groupEnd = d;
            result = r == 2 ? 2 : 1;
            if (snap)
                found.Take();
        }
        if (r == 2)
            break;
    }

    if (Overrun) {
        P = Start;
        return 0;
    }
    if (snap) {
        if (result > 0)
            found.Restore();
        else
            Undo(entry);
    }
    if (result > 0) {
        P = end;
        if (last && groupEnd > 0)
            SetEdge(owner, groupEnd, false);
    } else {
        P = Start;
        if (last)
            SetEdge(owner, 0, false);
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// Captures

void TMatcher::SetEdges(TreSubExpr* G, int Start, int End)
{
    if (G->FStart == Start && G->FEnd == End)
        return;
    if (TrackCaptures) {
        B.Trail.push_back({G->FIndex, G->FStart, G->FEnd});
        Charge(1);
    }
    G->FStart = Start;
    G->FEnd = End;
}

void TMatcher::SetEdge(TreSubExpr* G, int Value, bool Back)
{
    if (Back)
        SetEdges(G, Value, G->FEnd);
    else
        SetEdges(G, G->FStart, Value);
}

void TMatcher::Undo(int Mark)
{
    auto& trail = B.Trail;
    const auto& all = Root->FAllGroups;
    while (int(trail.size()) > Mark) {
        const TCaptureEntry& e = trail.back();
        TreSubExpr* g = all[size_t(e.Group)];
        g->FStart = e.Start;
        g->FEnd = e.End;
        trail.pop_back();
    }
}

void TMatcher::Collect(int From, std::vector<TCaptureEntry>& Out, int Lo, int Hi)
{
    const int top = Mark();
    if (From >= top || !Charge(top - From))
        return;
    if (++B.Stamp == 0) {
        std::fill(B.Seen.begin(), B.Seen.end(), 0);
        B.Stamp = 1;
    }
    const auto& all = Root->FAllGroups;
    for (int i = From; i < top; ++i) {
        const int g = B.Trail[size_t(i)].Group;
        if (g < Lo || g >= Hi || B.Seen[size_t(g)] == B.Stamp)
            continue;
        B.Seen[size_t(g)] = B.Stamp;
        const TreSubExpr* group = all[size_t(g)];
        Out.push_back({g, group->FStart, group->FEnd});
    }
}

void TMatcher::Apply(const std::vector<TCaptureEntry>& Arena, size_t Begin)
{
    const auto& all = Root->FAllGroups;
    for (size_t i = Begin; i < Arena.size(); ++i) {
        const TCaptureEntry e = Arena[i];
        SetEdges(all[size_t(e.Group)], e.Start, e.End);
    }
}

// ---------------------------------------------------------------------------------------
// The group procedure

int TMatcher::Group(TreSubExpr* G, int& P, bool Back)
{
    if (!Tick())
        return 0;
    // No alternative can begin here: each would fail on its first test and change nothing.
    if (G->FAltFirst && !G->FAltFirst->PassesDir(S, Len, P, Back))
        return 0;
    TDepth depth(*this);
    if (Overrun)
        return 0;
    const int savedStart = G->FStart;
    const int savedEnd = G->FEnd;
    const int entry = P;
    if (Back)
        SetEdges(G, 0, P);
    else
        SetEdges(G, P, 0);
    // Each alternative starts from the captures as they were, and the group leaves
    // behind those of the alternative it took.
    const bool snap = TrackCaptures && G->FList.size() > 1;
    const int mark = Mark();
    TKeptState kept(*this, B.Kept, mark);
    int keptStart = savedStart;
    int keptEnd = savedEnd;
    int result = 0;
    const bool filtered = !G->FBranchFirst.empty();
    for (size_t i = 0; i < G->FList.size(); ++i) {
        const auto& b = G->FList[i];
        if (filtered && G->FBranchFirst[i] && !G->FBranchFirst[i]->PassesDir(S, Len, entry, Back))
            continue;
        P = entry;
        if (snap && &b != &G->FList.front()) {
            kept.Secure(mark);
            Undo(mark);
        }
        TRENodeBase* first = static_cast<TreBranchNode*>(b.get())->First();
        const int r = first ? Proc(first, P, Back) : 1;
        if (Overrun)
            break;
        // The first alternative that carried the whole pattern through, else the first
        // that matched up to the group's end. A lazy group does the same: stopping at an
        // alternative that only reached its end would lose matches the pattern has.
        if (r == 2 || (r == 1 && result == 0)) {
            keptStart = G->FStart;
            keptEnd = G->FEnd;
            result = r;
            if (snap)
                kept.Take();
        }
        if (r == 2)
            break;
    }
    if (snap) {
        if (result > 0)
            kept.Restore();
        else
            Undo(mark);
    }
    SetEdges(G, keptStart, keptEnd);
    P = entry;
    if (Overrun)
        return 0;
    if (result > 0) {
        const int edge = Back ? keptStart : keptEnd;
        if (edge > 0)
            P = edge;
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// One-step tests

TreRootNode* TRENodeBase::Root() const
{
    const TRENodeBase* n = this;
    while (n->FOwner)
        n = n->FOwner;
    auto* root = dynamic_cast<const TreRootNode*>(n);
    if (!root)
        throw ERegExprError(QString::fromLatin1(RegExprErrors::NotInZeroWidth));
    return const_cast<TreRootNode*>(root);
}

int TCharSeqNode::Match(TMatcher& M, int& P)
{
    if (P > M.Len)
        return 0;
    const QChar c = M.At(P);
    if ((FIgnoreCase ? RegUpCase(c) : c) != FChar)
        return 0;
    ++P;
    return 1;
}

int TCharSeqNode::BackMatch(TMatcher& M, int& P)
{
    QChar c;
    if (!CharAt(M, P, true, c) || (FIgnoreCase ? RegUpCase(c) : c) != FChar)
        return 0;
    --P;
    return 1;
}

void TCharSetNode::AddChar(QChar C)
{
    if (FIgnoreCase)
        C = RegUpCase(C);
    if (!FCharArray.contains(C))
        FCharArray.append(C);
}

void TCharSetNode::AddRange(QChar Lo, QChar Hi)
{
    if (FIgnoreCase) {
        Lo = RegUpCase(Lo);
        Hi = RegUpCase(Hi);
    }
    FCharRanges.append(Lo);
    FCharRanges.append(Hi);
}

void TCharSetNode::AddClass(char16_t Cls)
{
    if (!FCharSets.contains(QChar(Cls)))
        FCharSets.append(QChar(Cls));
}

bool TCharSetNode::SlowTest(QChar C) const { return Holds(FIgnoreCase ? RegUpCase(C) : C, nullptr); }

bool TCharSetNode::Holds(QChar U, const std::array<quint64, 4>* Single) const
{
    bool in = Single && U.unicode() < 256 ? (((*Single)[U.unicode() >> 6] >> (U.unicode() & 63)) & 1) != 0
                                          : FCharArray.contains(U);
    for (qsizetype i = 0; !in && i + 1 < FCharRanges.size(); i += 2)
        in = U >= FCharRanges[i] && U <= FCharRanges[i + 1];
    for (qsizetype i = 0; !in && i < FCharSets.size(); ++i)
        in = RegClassTest(FCharSets[i].unicode(), U);
    return in != FInvert;
}

void TCharSetNode::Prepare()
{
    // SlowTest of each of the 256 characters, the single characters below U+0100 looked
    // up in a table instead of searched for each time.
    std::array<quint64, 4> single{};
    for (QChar a : std::as_const(FCharArray))
        if (a.unicode() < 256)
            single[a.unicode() >> 6] |= quint64(1) << (a.unicode() & 63);
    FLatin = {};
    for (int c = 0; c < 256; ++c)
        if (Holds(FIgnoreCase ? RegUpCase(QChar(char16_t(c))) : QChar(char16_t(c)), &single))
            FLatin[c >> 6] |= quint64(1) << (c & 63);
}

int TCharSetNode::Match(TMatcher& M, int& P)
{
    if (P > M.Len || !AcceptsChar(M.At(P)))
        return 0;
    ++P;
    return 1;
}

int TCharSetNode::BackMatch(TMatcher& M, int& P)
{
    QChar c;
    if (!CharAt(M, P, true, c) || !AcceptsChar(c))
        return 0;
    --P;
    return 1;
}

bool TSpecCheckNode::ConsumesOneChar() const
{
    switch (FCheckType) {
    case u'^': case u'$': case u'A': case u'Z': case u'b': case u'B':
        return false;
    default:
        return true;
    }
}

bool TSpecCheckNode::AcceptsChar(QChar C) const
{
    switch (FCheckType) {
    case u'.': return true;
    case u':': return !IsLineBreakChar(C);
    case u'z': return IsLineBreakChar(C);
    default: return RegClassTest(FCheckType, C);
    }
}

int TSpecCheckNode::Match(TMatcher& M, int& P)
{
    switch (FCheckType) {
    case u'^': return LineStartAt(M, P) ? 1 : 0;
    case u'$': return LineEndAt(M, P) ? 1 : 0;
    case u'A': return P == 1 ? 1 : 0;
    case u'Z': return P > M.Len ? 1 : 0;
    case u'b': return IsWordBoundary(P, QStringView(M.S, M.Len)) ? 1 : 0;
    case u'B': return IsWordBoundary(P, QStringView(M.S, M.Len)) ? 0 : 1;
    case u'z': {
        if (P > M.Len)
            return 0;
        const QChar c = M.At(P);
        if (!IsLineBreakChar(c))
            return 0;
        ++P;
        if (c.unicode() == CR && P <= M.Len && M.At(P).unicode() == LF)
            ++P;
        return 1;
    }
    default:
        if (P > M.Len || !AcceptsChar(M.At(P)))
            return 0;
        ++P;
        return 1;
    }
}

int TSpecCheckNode::BackMatch(TMatcher& M, int& P)
{
    switch (FCheckType) {
    case u'^':
    case u'$':
    case u'A':
    case u'Z':
    case u'b':
    case u'B':
        return Match(M, P);  // tests of the position itself
    case u'z': {
        QChar c;
        if (!CharAt(M, P, true, c) || !IsLineBreakChar(c))
            return 0;
        --P;
        if (c.unicode() == LF && P - 1 >= 1 && P - 1 <= M.Len && M.At(P - 1).unicode() == CR)
            --P;
        return 1;
    }
    default: {
        QChar c;
        if (!CharAt(M, P, true, c) || !AcceptsChar(c))
            return 0;
        --P;
        return 1;
    }
    }
}

namespace {

// Back-references ignore case for ASCII letters only.
bool SameRefChar(QChar A, QChar B, bool IgnoreCase)
{
    if (A == B)
        return true;
    if (!IgnoreCase)
        return false;
    char16_t a = A.unicode();
    char16_t b = B.unicode();
    if (a >= u'a' && a <= u'z')
        a -= 32;
    if (b >= u'a' && b <= u'z')
        b -= 32;
    return a == b && a >= u'A' && a <= u'Z';
}

}  // namespace

int TRefNode::Match(TMatcher& M, int& P)
{
    const TreSubExpr* g = M.Root->FSubExpr[size_t(FRef)];
    const int s = g->FStart;
    const int e = g->FEnd;
    if (s <= 0 || e <= s || e - 1 > M.Len)
        return 0;
    const int len = e - s;
    if (P < 1 || P + len - 1 > M.Len)
        return 0;
    for (int k = 0; k < len; ++k)
        if (!SameRefChar(M.At(s + k), M.At(P + k), FIgnoreCase))
            return 0;
    P += len;
    return 1;
}

int TRefNode::BackMatch(TMatcher& M, int& P)
{
    const TreSubExpr* g = M.Root->FSubExpr[size_t(FRef)];
    const int s = g->FStart;
    const int e = g->FEnd;
    if (s <= 0 || e <= s || e - 1 > M.Len)
        return 0;
    const int len = e - s;
    const int from = P - len;
    if (from < 1 || P - 1 > M.Len)
        return 0;
    for (int k = 0; k < len; ++k)
        if (!SameRefChar(M.At(s + k), M.At(from + k), FIgnoreCase))
            return 0;
    P = from;
    return 1;
}

int TreBranchNode::Match(TMatcher& M, int& P)
{
    return M.Proc(First(), P, false);
}

int TreBranchNode::BackMatch(TMatcher& M, int& P)
{
    return M.Proc(First(), P, true);
}

void TreBranchNode::Add(std::unique_ptr<TRENodeBase> Node)
{
    if (!FList.empty())
        FList.back()->FNext = Node.get();
    FList.push_back(std::move(Node));
}

void TreBranchNode::Invert()
{
    std::reverse(FList.begin(), FList.end());
    for (auto& n : FList) {
        n->FNext = nullptr;
        if (n->IsGroup())
            for (auto& b : static_cast<TreSubExpr*>(n.get())->FList)
                static_cast<TreBranchNode*>(b.get())->Invert();
    }
    for (size_t i = 0; i + 1 < FList.size(); ++i)
        FList[i]->FNext = FList[i + 1].get();
}

TreSubExpr::TreSubExpr(TreSubExpr* AOwner, TreRootNode* Root) : TreListNodeBase(AOwner)
{
    if (Root)
        Root->FSubExpr.push_back(this);
}

int TreSubExpr::Match(TMatcher& M, int& P)
{
    return M.Group(this, P, false);
}

int TreSubExpr::BackMatch(TMatcher& M, int& P)
{
    return M.Group(this, P, true);
}

int TZeroWidth::Match(TMatcher& M, int& P)
{
    int q = P;
    // Direction of the body: a look-behind reads leftwards, and a backward match
    // mirrors both kinds.
    const bool back = FIsBack != M.TopBack;
    int r;
    int counted = -1;
    int walked = 0;
    if (!FCounted.empty() && CountedLooksEnabled())
        counted = CountedBodyAnswer(M.S, M.Len, P, back, walked);
    if (!FPlain.empty()) {
        // As the group procedure would find, without its captures.
        if (!M.Tick())
            return 0;
        r = PlainBodyMatches(M.S, M.Len, P, back) ? 2 : 0;
    } else if (counted >= 0) {
        // The same, a step for each character the walk read.
        if (!M.Charge(1 + walked))
            return 0;
        r = counted > 0 ? 2 : 0;
    } else {
        r = FBody->FList.empty() ? 2 : M.Group(FBody.get(), q, back);
    }
    if (M.Overrun)
        return 0;
    if (FNegative)
        return r == 0 ? 2 : 0;
    return r;
}

bool TZeroWidth::PlainBodyMatches(const QChar* S, int Len, int P, bool Back) const
{
    // The tests of an alternative read the characters one after the other in the body's
    // direction.
    const int step = Back ? -1 : 1;
    for (const std::vector<TPlainTest>& alternative : FPlain) {
        int i = Back ? P - 1 : P;
        bool ok = true;
        for (const TPlainTest& test : alternative) {
            if (i < 1 || i > Len) {
                ok = false;
                break;
            }
            const char16_t c = S[i - 1].unicode();
            if (c < 256 ? !test.Byte[c] : !test.Test->AcceptsChar(QChar(c))) {
                ok = false;
                break;
            }
            i += step;
        }
        if (ok)
            return true;
    }
    return false;
}

namespace {

// Whether the test accepts the character at the 1-based I of a text of Len characters.
inline bool CountedTestAt(const TZeroWidth::TCountedTest& T, const QChar* S, int Len, int I)
{
    if (unsigned(I - 1) >= unsigned(Len))
        return false;
    const char16_t c = S[I - 1].unicode();
    return c < 256 ? T.Byte[c] : T.Test->AcceptsChar(QChar(c));
}

// Whether the run passes from the character index I on, in steps of Step.
inline bool CountedRunPasses(const std::vector<TZeroWidth::TCountedTest>& Run, const QChar* S, int Len, int I,
                             int Step)
{
    for (const TZeroWidth::TCountedTest& test : Run) {
        if (!CountedTestAt(test, S, Len, I))
            return false;
        I += Step;
    }
    return true;
}

}  // namespace

int TZeroWidth::CountedBodyAnswer(const QChar* S, int Len, int P, bool Back, int& Walked) const
{
    const int step = Back ? -1 : 1;
    const int start = Back ? P - 1 : P;
    bool undecided = false;
    for (const TCountedAlternative& alternative : FCounted) {
        if (!CountedRunPasses(alternative.Before, S, Len, start, step))
            continue;
        if (!alternative.Varying.Test)
            return 1;
        if (alternative.Before.empty() && alternative.After.size() == 1) {
            // "\\s*=" and the like: a run of the varying test, then one test.
            const TCountedTest& last = alternative.After.front();
            int i = start;
            for (int count = alternative.Min, extra = 0;; ++count, ++extra, i += step) {
                if (CountedTestAt(last, S, Len, i))
                    return 1;
                if ((alternative.Max >= 0 && count >= alternative.Max) ||
                    !CountedTestAt(alternative.Varying, S, Len, i))
                    break;
                if (extra >= kCountedWalkMost) {
                    undecided = true;
                    break;
                }
                ++Walked;
            }
            continue;
        }
        // Every further count the characters allow, each with the fixed tests after it.
        int i = start + step * int(alternative.Before.size());
        for (int count = alternative.Min, extra = 0;; ++count, ++extra, i += step) {
            if (CountedRunPasses(alternative.After, S, Len, i, step))
                return 1;
            if ((alternative.Max >= 0 && count >= alternative.Max) || !CountedTestAt(alternative.Varying, S, Len, i))
                break;
            if (extra >= kCountedWalkMost) {
                undecided = true;
                break;
            }
            ++Walked;
        }
        Walked += int(alternative.Before.size());
    }
    return undecided ? -1 : 0;
}

int TZeroWidth::BackMatch(TMatcher& M, int& P)
{
    return Match(M, P);
}

TreRootNode::TreRootNode(TecRegExpr* AOwner) : TreSubExpr(nullptr, nullptr), FRegExpr(AOwner)
{
    FSubExpr.push_back(this);
}

void TreRootNode::Clear()
{
    FList.clear();
    FAltFirst.reset();
    FBranchFirst.clear();
    FSubExpr.assign(1, this);
    FAllGroups.clear();
    FFirst = TFirstFilter();
    FGreedy.clear();
    FGreedyMost = 0;
    FGreedyLookSteps = 0;
    FLead.clear();
    FAltWalks.clear();
    FBehindFirst.reset();
    FFast.reset();
    FStart = FEnd = -1;
}
