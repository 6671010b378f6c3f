// The TecRegExpr object: expression and modifiers, lazy compiling, matching and the
// captures of the last match.

#include "engine/ecZRegExpr.h"
#include "engine/ecZRegExpr_p.h"

#include <climits>

TecRegExpr::TecRegExpr(QObject* parent) : TPersistent(parent) {}

TecRegExpr::~TecRegExpr() = default;

void TecRegExpr::dropTree()
{
    if (OnChange)
        OnChange();
    FProgRoot.reset();
    FFirstReady = false;
    if (FBuffers)
        FBuffers->Clear();
    FMatchOK = false;
    FCompileFailed = false;
}

inline bool TecRegExpr::usableTree() const
{
    return FProgRoot && !FProgRoot->FList.empty();
}

void TecRegExpr::SetExpression(const QString& Value)
{
    FExpression = Value;
    dropTree();
}

QString TecRegExpr::ModifierStr() const
{
    static constexpr char16_t letters[] = u"irsgmx";
    QString set;
    QString clear;
    for (int i = 0; i < 6; ++i)
        ((FModifiers >> i) & 1 ? set : clear).append(QChar(letters[i]));
    QString r = QStringLiteral("(?") + set;
    if (!clear.isEmpty())
        r += u'-' + clear;
    return r + u')';
}

void TecRegExpr::SetModifierStr(const QString& Value)
{
    if (Value.size() <= 2 || !Value.startsWith(QStringLiteral("(?")))
        return;
    quint16 mods = FModifiers;
    ApplyModifierLetters(QStringView(Value).mid(2, Value.size() - 3), mods, FModifiersStatic);
    FModifiers = mods;
    dropTree();
}

void TecRegExpr::SetModifierMask(quint16 Value)
{
    FModifiers = Value;
    dropTree();
}

void TecRegExpr::SetModifier(quint16 Mask, bool On)
{
    SetModifierMask(On ? quint16(FModifiers | Mask) : quint16(FModifiers & ~Mask));
}

void TecRegExpr::SetCodePage(uint Value)
{
    if (Value == FCodePage)
        return;
    FCodePage = Value;
    dropTree();
}

void TecRegExpr::Assign(const TPersistent* Source)
{
    const auto* other = qobject_cast<const TecRegExpr*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    if (other == this)
        return;
    FCodePage = other->FCodePage;
    FExpression = other->FExpression;
    FModifiers = other->FModifiers;
    dropTree();
}

void TecRegExpr::Compile(const QString& AExpression)
{
    if (OnChange)
        OnChange();
    CompileTree(AExpression);
}

void TecRegExpr::CompileTree(const QString& AExpression)
{
    if (FProgRoot)
        FProgRoot->Clear();
    else
        FProgRoot = std::make_unique<TreRootNode>(this);
    FMatchOK = false;
    FFirstReady = false;
    // The trail names groups of the tree it was written in.
    if (FBuffers)
        FBuffers->Clear();
    try {
        CompileExpression(FProgRoot.get(), AExpression, FModifiers, FModifiersStatic);
        FUnicodeCompiled = true;
    } catch (...) {
        FProgRoot.reset();
        throw;
    }
}

bool TecRegExpr::Compile(bool AsUnicode)
{
    Q_UNUSED(AsUnicode);  // only the UTF-16 form exists
    if (usableTree())
        return true;
    // A lexer asks at every position; an expression that failed once is not compiled
    // again until it or a modifier changes.
    if (FCompileFailed)
        return false;
    try {
        CompileTree(FExpression);
    } catch (const Exception&) {
    }
    FCompileFailed = !usableTree();
    return !FCompileFailed;
}

namespace {

// What the walk of a pattern of greedy one-character tests (TreRootNode::FGreedy) finds.
enum class TWalk { Match, NoMatch, Undecided };

// The walk from the 1-based P; Undecided where the node procedure has to decide (a test
// short of its least count or a failed look-around after a test of varying count, or a
// walk that could come near the step budget).
Q_ALWAYS_INLINE TWalk GreedyWalk(const std::vector<TreRootNode::TGreedyItem>& Items, qint64 Most, const QChar* S,
                                  int Len, int P, int StepLimit, int& End, qint64 LookSteps = 0)
{
    if (P > Len + 1)
        return TWalk::Undecided;
    // The node procedure charges a step per character and a few per test, and what
    // LookSteps says on the counted look-arounds: the walk is taken only where that
    // cannot reach the budget, so both agree on every outcome.
    const qint64 left = qint64(Len) - P + 1;
    const qint64 most = Most < 0 ? left : std::min(left, Most);
    const qint64 overhead = 16 * (qint64(Items.size()) + 2) + LookSteps;
    if (most + overhead >= StepLimit)
        return TWalk::Undecided;
    const auto accepts = [S](const TreRootNode::TGreedyItem& item, int at) {
        const char16_t c = S[at - 1].unicode();
        return c < 256 ? item.Byte[c] : item.Test->AcceptsChar(QChar(c));
    };
    // Only tests of fixed counts so far: the procedure has no other path to try.
    bool fixed = true;
    // The one test of varying count so far, where it began and its least count, while it
    // is the test just before.
    const TreRootNode::TGreedyItem* varying = nullptr;
    int varyingFrom = 0;
    bool varyingLast = false;
    int p = P;
    for (const TreRootNode::TGreedyItem& item : Items) {
        if (item.Look) {
            bool passes;
            if (!item.Look->FPlain.empty()) {
                passes = item.Look->PlainBodyMatches(S, Len, p, item.Look->FIsBack);
            } else {
                int walked = 0;
                const int answer = CountedLooksEnabled()
                                       ? item.Look->CountedBodyAnswer(S, Len, p, item.Look->FIsBack, walked)
                                       : -1;
                if (answer < 0)
                    return TWalk::Undecided;
                passes = answer > 0;
            }
            if (passes == item.Look->FNegative)
                return fixed ? TWalk::NoMatch : TWalk::Undecided;
            varyingLast = false;
            continue;
        }
        const int stop = item.Max < 0 ? Len + 1 : int(std::min<qint64>(qint64(p) + item.Max, qint64(Len) + 1));
        const int from = p;
        while (p < stop && accepts(item, p))
            ++p;
        if (p - from < item.Min) {
            if (fixed)
                return TWalk::NoMatch;
            // The procedure would give back characters of the one varying test just
            // before ("\\s*" in "\\s*\\?>") and try this test on each: where it takes
            // none of them either, no path matches.
            if (!varyingLast || p != from)
                return TWalk::Undecided;
            for (int at = varyingFrom + varying->Min; at < from; ++at)
                if (accepts(item, at))
                    return TWalk::Undecided;
            return TWalk::NoMatch;
        }
        varyingLast = false;
        if (item.Max != item.Min) {
            if (!fixed)
                varying = nullptr;
            else {
                varying = &item;
                varyingFrom = from;
                varyingLast = true;
            }
            fixed = false;
        }
    }
    End = p;
    return TWalk::Match;
}

// Whether an alternative that is not walked may take the characters at the 1-based P and
// after it, by its first two characters; true where that is not known.
bool PairMayBeginAt(const TreRootNode::TAltWalk& Alt, const QChar* S, int Len, int P)
{
    if (Alt.Pairs.empty())
        return true;
    if (P > Len)
        return false;
    const char16_t c = S[P - 1].unicode();
    for (const TreRootNode::TAltWalk::TPair& pair : Alt.Pairs) {
        const bool first = c < 256 ? ((pair.Latin[c >> 6] >> (c & 63)) & 1) != 0 : pair.Test->AcceptsChar(QChar(c));
        if (first && (!pair.Second || pair.Second->PassesAt(S, Len, P + 1)))
            return true;
    }
    return false;
}

// The walk of the root's alternatives in turn (TreRootNode::FAltWalks) from the 1-based
// P: the first that the walk matches is the match, one it finds no match for is passed
// over, and so is one of another shape whose first character cannot be at P; anything
// else is left to the node procedure. Each alternative passed over counts against the
// step budget as much as the node procedure could have spent on it, twice over.
TWalk AltWalk(const TreRootNode& root, const QChar* S, int Len, int P, int StepLimit, int& End,
             const TreRootNode::TAltWalk*& Taken, TRepeatCaptures& Captures)
{
    if (P > Len + 1)
        return TWalk::Undecided;
    const qint64 left = qint64(Len) - P + 1;
    qint64 spent = 0;
    for (const TreRootNode::TAltWalk& alt : root.FAltWalks) {
        // An alternative that cannot begin here costs the procedure next to nothing.
        if (alt.First && !alt.First->PassesAt(S, Len, P)) {
            spent += 16;
            continue;
        }
        if (alt.Repeat) {
            if (spent >= StepLimit)
                return TWalk::Undecided;
            const int r = WalkRepeat(*alt.Repeat, S, Len, P, StepLimit - spent, End, Captures);
            if (r < 0)
                return TWalk::Undecided;
            if (r > 0) {
                Taken = &alt;
                return TWalk::Match;
            }
            spent += 2 * alt.Repeat->StepsPerRepeat;
            continue;
        }
        if (alt.Items.empty()) {
            if (PairMayBeginAt(alt, S, Len, P))
                return TWalk::Undecided;
            // The procedure fails it on the first two characters, on each of its paths.
            spent += 64 * (qint64(alt.Pairs.size()) + 1);
            continue;
        }
        if (spent >= StepLimit)
            return TWalk::Undecided;
        const TWalk walk = GreedyWalk(alt.Items, alt.Most, S, Len, P, int(StepLimit - spent), End);
        if (walk != TWalk::NoMatch) {
            Taken = &alt;
            return walk;
        }
        const qint64 most = alt.Most < 0 ? left : std::min(left, alt.Most);
        spent += 2 * (most + 16 * (qint64(alt.Items.size()) + 2));
    }
    return TWalk::NoMatch;
}

// Whether the characters after the 1-based P pass the pattern's leading tests
// (TreRootNode::FLead). Where the budget is so small that the node procedure could run
// out of it before it fails on those characters, the procedure decides.
bool LeadPasses(const TreRootNode& root, const QChar* S, int Len, int P, int StepLimit)
{
    if (16 * (qint64(root.FLead.size()) + 2) >= StepLimit)
        return true;
    int p = P + 1;
    for (const TreRootNode::TLeadItem& item : root.FLead) {
        if (p > Len)
            return false;
        const char16_t c = S[p - 1].unicode();
        if (c < 256 ? !item.Byte[c] : !item.Test->AcceptsChar(QChar(c)))
            return false;
        ++p;
    }
    return true;
}

// The groups a repeat walk went through get the edges the node procedure would have left,
// written on the trail so that the next match undoes them.
void WriteRepeatCaptures(TreRootNode* Root, std::unique_ptr<TMatchBuffers>& Buffers, const TRepeatWalk& Walk,
                         const TRepeatCaptures& Captures)
{
    if (Root->FAllGroups.size() < 2)
        return;
    if (!Buffers)
        Buffers = std::make_unique<TMatchBuffers>();
    TMatcher m(*Buffers);
    m.Root = Root;
    m.TrackCaptures = true;
    m.StepLimit = INT_MAX;
    if (Captures.GroupStart > 0)
        m.SetEdges(Walk.Group, Captures.GroupStart, Captures.GroupEnd);
    for (size_t a = 0; a < Walk.Alternatives.size(); ++a)
        if (Walk.Alternatives[a].Ending && Captures.Ending[a].first > 0)
            m.SetEdges(Walk.Alternatives[a].Ending, Captures.Ending[a].first, Captures.Ending[a].second);
}

// Every group starts as having taken no part: undoing what the last match wrote gets
// there without visiting the groups it did not touch. Tracks captures only where there
// is a group besides the whole match; true when it does.
bool StartCaptures(TMatcher& m, TMatchBuffers& buffers, const TreRootNode* root)
{
    m.TrackCaptures = root->FAllGroups.size() > 1;
    if (m.TrackCaptures) {
        buffers.Seen.resize(root->FAllGroups.size());
        m.Undo(0);
    }
    return m.TrackCaptures;
}

}  // namespace

bool TecRegExpr::Match(QStringView InputString, int& aPos, bool Back)
{
    FBudgetExceeded = false;
    FLastMatchSteps = 0;
    // Asked at every position of a lexer pass: the compiled tree is tested here, without
    // the call.
    if (!usableTree() && !Compile(true))
        return false;
    if (aPos <= 0)
        aPos = 1;
    TreRootNode* root = FProgRoot.get();
    FMatchOK = false;

    const int len = int(std::min<qsizetype>(InputString.size(), INT_MAX - 1));
    // Most positions of a search or a lexer pass fail on their first character: the
    // tests every alternative must start with answer that without a run.
    if (!Back && !root->FFirst.PassesAt(InputString.data(), len, aPos))
        return false;
    if (!Back && !root->FLead.empty() && !LeadPasses(*root, InputString.data(), len, aPos, FStepLimit))
        return false;
    if (!Back && root->FBehindFirst && !root->FBehindFirst->PassesDir(InputString.data(), len, aPos, true))
        return false;
    if (!Back && !root->FGreedy.empty()) {
        int end = 0;
        const TWalk walk = GreedyWalk(root->FGreedy, root->FGreedyMost, InputString.data(), len, aPos, FStepLimit, end,
                                       root->FGreedyLookSteps);
        if (walk == TWalk::NoMatch)
            return false;
        if (walk == TWalk::Match) {
            root->FStart = aPos;
            root->FEnd = end;
            FLastMatchSteps = end - aPos + int(root->FGreedy.size());
            FMatchOK = true;
            aPos = end;
            return true;
        }
    }
    return MatchRest(InputString, aPos, Back, len);
}

// Out of line: most token rules are answered above, and this part's state would make
// every call dearer.
Q_NEVER_INLINE bool TecRegExpr::MatchRest(QStringView InputString, int& aPos, bool Back, int len)
{
    TreRootNode* root = FProgRoot.get();
    if (!Back && !root->FAltWalks.empty()) {
        int end = 0;
        const TreRootNode::TAltWalk* taken = nullptr;
        TRepeatCaptures captures;
        const TWalk walk = AltWalk(*root, InputString.data(), len, aPos, FStepLimit, end, taken, captures);
        if (walk == TWalk::NoMatch)
            return false;
        if (walk == TWalk::Match) {
            // The groups of the other alternatives take no part in this match: what the
            // last match wrote into them is undone. The walked groups are written on the
            // trail, so that the next match undoes them as well.
            if (FBuffers && !FBuffers->Trail.empty()) {
                TMatcher m(*FBuffers);
                m.Root = root;
                m.Undo(0);
            }
            if (taken->Repeat)
                WriteRepeatCaptures(root, FBuffers, *taken->Repeat, captures);
            root->FStart = aPos;
            root->FEnd = end;
            FLastMatchSteps = end - aPos + 1;
            FMatchOK = true;
            aPos = end;
            return true;
        }
    }

    if (!FBuffers)
        FBuffers = std::make_unique<TMatchBuffers>();
    TMatchBuffers& buffers = *FBuffers;
    if (!Back && root->FFast && FastWalkEnabled()) {
        int end = 0;
        const TFastWalk walk = FastWalk(*root, InputString.data(), len, aPos, FStepLimit, end, buffers.FastEdges);
        if (walk == TFastWalk::NoMatch)
            return false;
        if (walk == TFastWalk::Match) {
            // The captures as the node procedure leaves them: every group reset, then
            // the edges of the groups on the path.
            TMatcher w(buffers);
            w.Root = root;
            w.StepLimit = INT_MAX;
            StartCaptures(w, buffers, root);
            w.SetEdges(root, aPos, end);
            for (const TFastEdges& e : buffers.FastEdges)
                w.SetEdges(e.Group, e.Start, e.End);
            FLastMatchSteps = end - aPos + 1;
            FMatchOK = true;
            aPos = end;
            return true;
        }
    }
    TMatcher m(buffers);
    m.S = InputString.data();
    m.Len = len;
    m.TopBack = Back;
    m.StepLimit = FStepLimit;
    m.Root = root;
    if (!StartCaptures(m, buffers, root))
        root->FStart = root->FEnd = -1;
    // The root applied once: a node procedure around it would only turn "reached the
    // end of the root" into "matched".
    int p = aPos;
    const int r = m.Group(root, p, Back);
    FLastMatchSteps = m.Steps;
    if (m.Overrun) {
        FBudgetExceeded = true;
        m.Undo(0);
        root->FStart = root->FEnd = -1;
        TrimBuffers();
        return false;
    }
    TrimBuffers();
    if (r == 0)
        return false;
    FMatchOK = true;
    aPos = p;
    return true;
}

void TecRegExpr::TrimBuffers()
{
    // A long match leaves a long trail; the memory goes back once it is large, while the
    // captures stay: the trail is replaced by one write per group that differs from the
    // state before the match.
    constexpr size_t kKeep = 1 << 14;
    TMatchBuffers& b = *FBuffers;
    if (b.Trail.capacity() > kKeep) {
        const auto& all = FProgRoot->FAllGroups;
        std::vector<TCaptureEntry> now;
        now.reserve(all.size());
        for (size_t i = 0; i < all.size(); ++i)
            now.push_back({int(i), all[i]->FStart, all[i]->FEnd});
        TMatcher m(b);
        m.Root = FProgRoot.get();
        m.TrackCaptures = true;
        m.StepLimit = INT_MAX;
        m.Undo(0);
        std::vector<TCaptureEntry>().swap(b.Trail);
        for (const TCaptureEntry& e : now)
            m.SetEdges(all[size_t(e.Group)], e.Start, e.End);
    }
    if (b.Kept.capacity() > kKeep)
        std::vector<TCaptureEntry>().swap(b.Kept);
    if (b.Repeated.capacity() > kKeep)
        std::vector<TCaptureEntry>().swap(b.Repeated);
}

bool TecRegExpr::CanStartWithSlow(QChar C)
{
    if (!Compile(true))
        return false;
    const TFirstFilter& first = FProgRoot->FFirst;
    if (first.Any)
        FFirstLatin.fill(~quint64(0));
    else
        FFirstLatin = first.Latin;
    FFirstReady = true;
    return first.Any || first.Accepts(C);
}

bool TecRegExpr::SecondLatin(std::array<quint64, 4>& Latin)
{
    if (!Compile(true) || FProgRoot->FFirst.Any || FProgRoot->FLead.empty())
        return false;
    // A budget this small lets the match run past the lead tests (LeadPasses): the run,
    // not the second character, decides then.
    if (16 * (qint64(FProgRoot->FLead.size()) + 2) >= FStepLimit)
        return false;
    const std::array<bool, 256>& second = FProgRoot->FLead.front().Byte;
    Latin.fill(0);
    for (int c = 0; c < 256; ++c)
        if (second[size_t(c)])
            Latin[size_t(c >> 6)] |= quint64(1) << (c & 63);
    return true;
}

bool TecRegExpr::LeadingRunLatin(std::array<quint64, 4>& Run, std::array<quint64, 4>& Next)
{
    if (!Compile(true) || FStepLimit < 65536)
        return false;
    const std::vector<TreRootNode::TGreedyItem>& items = FProgRoot->FGreedy;
    if (items.size() < 2 || items[0].Look || items[1].Look || items[1].Min < 1)
        return false;
    Run = items[0].Latin;
    Next = items[1].Latin;
    return true;
}

int TecRegExpr::SubExprMatchCount() const
{
    if (!FMatchOK || !FProgRoot)
        return -1;
    int n = 0;
    for (const TreSubExpr* g : FProgRoot->FSubExpr)
        if (g->FStart > 0 && g->FEnd > 0)
            ++n;
    return n - 1;
}

int TecRegExpr::MatchPos(int Idx) const
{
    if (!FMatchOK || !FProgRoot || Idx < 0 || size_t(Idx) >= FProgRoot->FSubExpr.size())
        return -1;
    return FProgRoot->FSubExpr[size_t(Idx)]->FStart;
}

int TecRegExpr::MatchLen(int Idx) const
{
    if (!FMatchOK || !FProgRoot || Idx < 0 || size_t(Idx) >= FProgRoot->FSubExpr.size())
        return -1;
    const TreSubExpr* g = FProgRoot->FSubExpr[size_t(Idx)];
    if (g->FStart == -1 || g->FEnd == -1)
        return -1;
    return g->FEnd - g->FStart;
}

QString TecRegExpr::GetMatch(QStringView InputString, int SubIdx) const
{
    if (!FMatchOK || !FProgRoot || SubIdx < 0 || size_t(SubIdx) >= FProgRoot->FSubExpr.size())
        return QString();
    const TreSubExpr* g = FProgRoot->FSubExpr[size_t(SubIdx)];
    const qsizetype s = g->FStart;
    const qsizetype e = std::min<qsizetype>(g->FEnd, InputString.size() + 1);
    if (s <= 0 || e <= s)
        return QString();
    return InputString.mid(s - 1, e - s).toString();
}

QString TecRegExpr::Substitute(QStringView InputString, QStringView ATemplate) const
{
    QString r;
    r.reserve(ATemplate.size());
    const qsizetype n = ATemplate.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = ATemplate[i];
        if (c != u'\\' || i + 1 >= n) {
            r += c;
            ++i;
            continue;
        }
        const QChar d = ATemplate[i + 1];
        // One digit only: \12 is group 1 followed by "2".
        if (d.unicode() >= u'0' && d.unicode() <= u'9') {
            r += GetMatch(InputString, d.unicode() - u'0');
            i += 2;
            continue;
        }
        if (const QChar e = SimpleEscapeChar(d); !e.isNull()) {
            r += e;
            i += 2;
            continue;
        }
        if (d == u'x') {
            qsizetype p = i + 2;
            try {
                r += ReadHexEscape(ATemplate, p);
                i = p;
                continue;
            } catch (const ERegExprError&) {
                // A malformed \x stays "x", like any other escaped letter.
            }
        }
        r += d;
        i += 2;
    }
    return r;
}
