// Compiling an expression into the node tree.
//
// The compiler walks the text with a cursor. Under the x modifier every step of the
// cursor skips white space and "#" comments, inside sets and {m,n} too; the characters
// that belong to one token (what follows a backslash, the digits of \x, the letters
// after "(?") are read as they stand.

#include "engine/ecStrUtils_chars.h"
#include "engine/ecZRegExpr_p.h"

#include <climits>

namespace {

[[noreturn]] void Fail(const char* Message)
{
    throw ERegExprError(QString::fromLatin1(Message));
}

bool IsClassLetter(char16_t U)
{
    switch (U) {
    case u'w': case u'W': case u'd': case u'D': case u'l': case u'L':
    case u's': case u'S': case u'h': case u'H': case u'c': case u'C':
    case u'g': case u'G': case u'k': case u'K':
        return true;
    default:
        return false;
    }
}

bool IsDigit(QChar C)
{
    return C.unicode() >= u'0' && C.unicode() <= u'9';
}

struct TSetElement {
    bool IsClass = false;
    char16_t Cls = 0;
    QChar Ch;
};

class TCompiler {
public:
    TCompiler(TreRootNode* Root, const QString& Expression, quint16 Modifiers, quint16 Static)
        : FRoot(Root), E(Expression), N(Expression.size()), Mods(Modifiers), Static(Static)
    {
    }

    void Run()
    {
        Skip();
        CompileGroup(FRoot);
        // The root stops at a ")" it cannot close; dropping what follows would compile
        // a different pattern from the one the user wrote.
        if (!AtEnd())
            Fail(RegExprErrors::UnmatchedClose);
    }

private:
    bool AtEnd() const { return Pos >= N; }
    QChar Cur() const { return E[Pos]; }

    // Under x: white space and "#" comments up to (not including) the next line break,
    // which is white space itself.
    void Skip()
    {
        if (!(Mods & TecRegExpr::mfX))
            return;
        while (Pos < N) {
            const QChar c = E[Pos];
            if (IsSpaceChar(c)) {
                ++Pos;
            } else if (c == u'#') {
                while (Pos < N && !IsLineBreakChar(E[Pos]))
                    ++Pos;
            } else {
                break;
            }
        }
    }
    void Step()
    {
        ++Pos;
        Skip();
    }
    void StepTo(qsizetype P)
    {
        Pos = P;
        Skip();
    }

    void CountGroup()
    {
        if (++Groups > kMaxGroups)
            Fail(RegExprErrors::TooManyGroups);
    }

    std::unique_ptr<TRENodeBase> CharNode(TreSubExpr* Owner, QChar C)
    {
        return std::make_unique<TCharSeqNode>(Owner, C, Mods & TecRegExpr::mfI);
    }
    std::unique_ptr<TRENodeBase> Spec(TreSubExpr* Owner, char16_t Type)
    {
        return std::make_unique<TSpecCheckNode>(Owner, Type);
    }
    // Without r the locale classes stand for their ASCII counterparts.
    char16_t MapClass(char16_t U) const
    {
        if (Mods & TecRegExpr::mfR)
            return U;
        switch (U) {
        case u'w': return u'c';
        case u'd': return u'k';
        case u'l': return u'g';
        case u'W': return u'C';
        case u'D': return u'K';
        case u'L': return u'G';
        default: return U;
        }
    }

    // Alternatives separated by "|" up to ")" or the end. Inline modifiers last to the end
    // of their alternative.
    void CompileGroup(TreSubExpr* G)
    {
        const quint16 saved = Mods;
        for (;;) {
            Mods = saved;
            auto branch = std::make_unique<TreBranchNode>(G);
            CompileAlternative(branch.get(), G);
            if (!branch->FList.empty())
                G->FList.push_back(std::move(branch));
            if (AtEnd() || Cur() == u')')
                break;
            Mods = saved;
            Step();  // past "|"
        }
        Mods = saved;
    }

    void CompileAlternative(TreBranchNode* B, TreSubExpr* Owner)
    {
        while (!AtEnd()) {
            const QChar c = Cur();
            if (c == u')' || c == u'|')
                return;
            bool quantifiable = true;
            std::unique_ptr<TRENodeBase> node = Atom(Owner, quantifiable);
            if (!node)
                continue;
            TRENodeBase* raw = node.get();
            B->Add(std::move(node));
            if (quantifiable)
                Quantifier(raw);
        }
    }

    std::unique_ptr<TRENodeBase> Atom(TreSubExpr* Owner, bool& Quantifiable)
    {
        const QChar c = Cur();
        switch (c.unicode()) {
        case u'.':
            Step();
            return Spec(Owner, (Mods & TecRegExpr::mfS) ? u'.' : u':');
        case u'^':
            Step();
            Quantifiable = false;
            return Spec(Owner, (Mods & TecRegExpr::mfM) ? u'^' : u'A');
        case u'$':
            Step();
            Quantifiable = false;
            return Spec(Owner, (Mods & TecRegExpr::mfM) ? u'$' : u'Z');
        case u'[':
            return Set(Owner);
        case u'(':
            return Paren(Owner, Quantifiable);
        case u'\\':
            return Escape(Owner);
        default:
            // Also a quantifier character with nothing before it to repeat.
            Step();
            return CharNode(Owner, c);
        }
    }

    std::unique_ptr<TRENodeBase> Paren(TreSubExpr* Owner, bool& Quantifiable)
    {
        if (Pos + 1 < N && E[Pos + 1] == u'?') {
            Pos += 2;
            if (AtEnd())
                Fail(RegExprErrors::UnexpectedEnd);
            const QChar k = Cur();
            if (k == u'=' || k == u'!') {
                ++Pos;
                Quantifiable = false;
                return LookAround(Owner, false, k == u'!');
            }
            if (k == u'<') {
                ++Pos;
                if (AtEnd())
                    Fail(RegExprErrors::UnexpectedEnd);
                const QChar k2 = Cur();
                if (k2 != u'=' && k2 != u'!')
                    Fail(RegExprErrors::InvalidZeroWidth);
                ++Pos;
                Quantifiable = false;
                return LookAround(Owner, true, k2 == u'!');
            }
            if (k == u'#') {
                const qsizetype close = E.indexOf(u')', Pos);
                if (close < 0)
                    Fail(RegExprErrors::UnexpectedEnd);
                StepTo(close + 1);
                return nullptr;
            }
            // Inline modifiers: every letter is checked before the closing bracket is
            // looked for, so "(?:" reads as the unknown modifier it is.
            if (InZeroWidth > 0)
                Fail(RegExprErrors::NotInZeroWidth);
            quint16 mods = Mods;
            qsizetype p = Pos;
            while (p < N && E[p] != u')')
                ++p;
            ApplyModifierLetters(QStringView(E).mid(Pos, p - Pos), mods, Static);
            if (p >= N)
                Fail(RegExprErrors::UnexpectedEnd);
            Mods = mods;
            StepTo(p + 1);
            return nullptr;
        }
        if (Nesting >= kMaxNesting)
            Fail(RegExprErrors::TooDeep);
        CountGroup();
        // Groups inside a look-around are not numbered: the body hangs below no root.
        auto group = std::make_unique<TreSubExpr>(Owner, InZeroWidth > 0 ? nullptr : FRoot);
        Step();
        ++Nesting;
        CompileGroup(group.get());
        --Nesting;
        if (AtEnd() || Cur() != u')')
            Fail(RegExprErrors::NotClosed);
        Step();
        return group;
    }

    std::unique_ptr<TRENodeBase> LookAround(TreSubExpr* Owner, bool IsBack, bool Negative)
    {
        if (Nesting >= kMaxNesting)
            Fail(RegExprErrors::TooDeep);
        CountGroup();
        Skip();
        if (AtEnd())
            Fail(RegExprErrors::UnexpectedEnd);
        auto zw = std::make_unique<TZeroWidth>(Owner, IsBack, Negative);
        zw->FBody = std::make_unique<TreSubExpr>(nullptr, nullptr);
        ++Nesting;
        ++InZeroWidth;
        // The body is a full alternation up to its own ")": (?=a|b) looks for either.
        CompileGroup(zw->FBody.get());
        --InZeroWidth;
        --Nesting;
        if (AtEnd() || Cur() != u')')
            Fail(RegExprErrors::NotClosed);
        Step();
        if (IsBack) {
            for (auto& b : zw->FBody->FList)
                static_cast<TreBranchNode*>(b.get())->Invert();
        }
        return zw;
    }

    std::unique_ptr<TRENodeBase> Escape(TreSubExpr* Owner)
    {
        ++Pos;
        if (AtEnd())
            return CharNode(Owner, u'\\');
        const QChar e = Cur();
        const char16_t u = e.unicode();
        if (const QChar sc = SimpleEscapeChar(e); !sc.isNull()) {
            Step();
            return CharNode(Owner, sc);
        }
        if (u == u'x') {
            qsizetype p = Pos + 1;
            const QChar ch = ReadHexEscape(E, p);
            StepTo(p);
            return CharNode(Owner, ch);
        }
        if (IsClassLetter(u)) {
            Step();
            return Spec(Owner, MapClass(u));
        }
        if (u >= u'1' && u <= u'9') {
            if (InZeroWidth > 0)
                Fail(RegExprErrors::NotInZeroWidth);
            const int ref = u - u'0';
            if (size_t(ref) >= FRoot->FSubExpr.size())
                Fail(RegExprErrors::InvalidReference);
            Step();
            return std::make_unique<TRefNode>(Owner, ref, Mods & TecRegExpr::mfI);
        }
        switch (u) {
        case u'A':
        case u'Z':
        case u'b':
        case u'B':
        case u'z':
            Step();
            return Spec(Owner, u);
        default:
            Step();
            return CharNode(Owner, e);
        }
    }

    int ReadNumber()
    {
        qint64 value = 0;
        while (!AtEnd() && IsDigit(Cur())) {
            value = std::min<qint64>(value * 10 + (Cur().unicode() - u'0'), INT_MAX);
            Step();
        }
        return int(value);
    }

    void Quantifier(TRENodeBase* Node)
    {
        if (AtEnd())
            return;
        int lo = 0;
        int hi = 0;
        switch (Cur().unicode()) {
        case u'*': lo = 0; hi = -1; Step(); break;
        case u'+': lo = 1; hi = -1; Step(); break;
        case u'?': lo = 0; hi = 1; Step(); break;
        case u'{':
            Step();
            if (AtEnd() || !IsDigit(Cur()))
                Fail(RegExprErrors::NumberExpected);
            lo = ReadNumber();
            if (AtEnd())
                Fail(RegExprErrors::InvalidLoop);
            if (Cur() == u'}') {
                hi = lo;
                Step();
            } else if (Cur() == u',') {
                Step();
                if (!AtEnd() && Cur() == u'}') {
                    hi = -1;
                    Step();
                } else if (!AtEnd() && IsDigit(Cur())) {
                    hi = ReadNumber();
                    if (AtEnd() || Cur() != u'}')
                        Fail(RegExprErrors::NoClosingBrace);
                    Step();
                    if (hi < lo)
                        Fail(RegExprErrors::LoopMinMax);
                } else {
                    Fail(RegExprErrors::NumberExpected);
                }
            } else {
                Fail(RegExprErrors::InvalidLoop);
            }
            break;
        default:
            return;
        }
        bool lazy = !(Mods & TecRegExpr::mfG);
        if (!AtEnd() && Cur() == u'?') {
            lazy = true;
            Step();
        }
        Node->FLoopMin = lo;
        Node->FLoopMax = hi;
        Node->FNonGreedy = lazy;
    }

    TSetElement SetElement()
    {
        const QChar c = Cur();
        if (c != u'\\') {
            Step();
            return {false, 0, c};
        }
        ++Pos;
        if (AtEnd())
            Fail(RegExprErrors::UnexpectedEnd);
        const QChar e = Cur();
        const char16_t u = e.unicode();
        if (const QChar sc = SimpleEscapeChar(e); !sc.isNull()) {
            Step();
            return {false, 0, sc};
        }
        if (u == u'x') {
            qsizetype p = Pos + 1;
            const QChar ch = ReadHexEscape(E, p);
            StepTo(p);
            return {false, 0, ch};
        }
        if (IsClassLetter(u)) {
            Step();
            return {true, MapClass(u), QChar()};
        }
        Step();
        return {false, 0, e};
    }

    std::unique_ptr<TRENodeBase> Set(TreSubExpr* Owner)
    {
        auto set = std::make_unique<TCharSetNode>(Owner, Mods & TecRegExpr::mfI);
        Step();  // past "["
        if (!AtEnd() && Cur() == u'^') {
            set->FInvert = true;
            Step();
        }
        bool first = true;
        for (;;) {
            if (AtEnd())
                Fail(RegExprErrors::UnexpectedEnd);
            if (Cur() == u']' && (!first || set->FInvert)) {
                Step();
                break;
            }
            first = false;
            const TSetElement a = SetElement();
            if (a.IsClass) {
                set->AddClass(a.Cls);
                continue;
            }
            if (!AtEnd() && Cur() == u'-') {
                const qsizetype dash = Pos;
                Step();
                if (AtEnd() || Cur() == u']') {
                    // "-" before the closing bracket: a literal, read next round.
                    Pos = dash;
                    set->AddChar(a.Ch);
                    continue;
                }
                const TSetElement b = SetElement();
                if (b.IsClass) {
                    set->AddChar(a.Ch);
                    set->AddChar(u'-');
                    set->AddClass(b.Cls);
                    continue;
                }
                if (b.Ch < a.Ch)
                    Fail(RegExprErrors::InvalidSetRange);
                set->AddRange(a.Ch, b.Ch);
                continue;
            }
            set->AddChar(a.Ch);
        }
        set->Prepare();
        return set;
    }

    TreRootNode* FRoot;
    const QString& E;
    const qsizetype N;
    qsizetype Pos = 0;
    quint16 Mods;
    const quint16 Static;
    int Nesting = 0;
    int InZeroWidth = 0;
    int Groups = 0;
};

bool IsZeroWidth(const TRENodeBase* Node)
{
    if (dynamic_cast<const TZeroWidth*>(Node))
        return true;
    const auto* spec = dynamic_cast<const TSpecCheckNode*>(Node);
    return spec && !spec->ConsumesOneChar();
}

bool CollectNodeFirst(const TRENodeBase* Node, TFirstFilter& Out, bool& Nullable);

// Collects into Out what the first character of a forward match of the nodes from
// `From` to the end of its alternative may be, and whether they can match without
// consuming anything anywhere (then what follows them decides as well). Anchors and
// look-arounds only test the position: the character is still the one after them,
// except after the end-of-text anchor, where nothing can be consumed. False when a node
// forces no known first character.
bool CollectSequenceFirst(const TRENodeBase* From, TFirstFilter& Out, bool& Nullable)
{
    for (const TRENodeBase* n = From; n; n = n->FNext) {
        if (IsZeroWidth(n)) {
            // \Z? may be passed over like any other test of the position.
            const auto* spec = dynamic_cast<const TSpecCheckNode*>(n);
            if (spec && spec->FCheckType == u'Z' && n->FLoopMin > 0) {
                Out.Eot = true;
                Nullable = false;
                return true;
            }
            continue;
        }
        bool nullable = false;
        if (!CollectNodeFirst(n, Out, nullable))
            return false;
        if (!nullable) {
            Nullable = false;
            return true;
        }
    }
    Nullable = true;
    return true;
}

bool CollectNodeFirst(const TRENodeBase* Node, TFirstFilter& Out, bool& Nullable)
{
    if (Node->FLoopMax == 0) {  // {0}: repeats nothing
        Nullable = true;
        return true;
    }
    if (Node->ConsumesOneChar()) {
        Out.Tests.push_back(Node);
        Nullable = Node->FLoopMin == 0;
        return true;
    }
    if (Node->IsGroup()) {
        bool any = false;
        for (const auto& b : static_cast<const TreSubExpr*>(Node)->FList) {
            bool nullable = false;
            if (!CollectSequenceFirst(static_cast<const TreBranchNode*>(b.get())->First(), Out, nullable))
                return false;
            any = any || nullable;
        }
        Nullable = any || Node->FLoopMin == 0;
        return true;
    }
    return false;  // a back-reference
}

// The filter of what the matcher tries after a repeated test: the rest of its own
// alternative, which must consume a character. Where that rest can pass without one,
// there is no filter: reaching the end of the group is a result of its own (the group
// ended there), whatever follows the group.
void CollectRestFirst(const TRENodeBase* Next, TFirstFilter& Out)
{
    Out = TFirstFilter();
    bool nullable = true;
    if (Next && CollectSequenceFirst(Next, Out, nullable) && !nullable) {
        Out.Any = false;
        Out.Prepare();
        return;
    }
    Out = TFirstFilter();
}

// The filters of G's alternatives, and of the group when every alternative has one.
void PrepareBranchFilters(TreSubExpr* G)
{
    G->FAltFirst.reset();
    G->FBranchFirst.clear();
    if (G->FList.size() < 2)
        return;
    auto all = std::make_unique<TFirstFilter>();
    bool each = true;
    bool some = false;
    for (auto& b : G->FList) {
        auto filter = std::make_unique<TFirstFilter>();
        bool nullable = true;
        const TRENodeBase* first = static_cast<TreBranchNode*>(b.get())->First();
        if (first && CollectSequenceFirst(first, *filter, nullable) && !nullable) {
            filter->Any = false;
            filter->Prepare();
            all->Tests.insert(all->Tests.end(), filter->Tests.begin(), filter->Tests.end());
            all->Eot = all->Eot || filter->Eot;
            G->FBranchFirst.push_back(std::move(filter));
            some = true;
        } else {
            G->FBranchFirst.push_back(nullptr);
            each = false;
        }
    }
    if (!some) {
        G->FBranchFirst.clear();
        return;
    }
    if (each) {
        all->Any = false;
        all->Prepare();
        G->FAltFirst = std::move(all);
    }
}

// Whether every alternative of G is one single-character test with position tests
// around it; fills G's table of the characters that need no position test.
bool PrepareOneChar(TreSubExpr* G)
{
    G->FFreeLatin = {};
    if (G->FList.empty() || G->FNonGreedy || G->FLoopMax == 1)
        return false;
    for (auto& b : G->FList) {
        const auto& list = static_cast<TreBranchNode*>(b.get())->FList;
        const TRENodeBase* test = nullptr;
        bool tests = false;
        for (const auto& node : list) {
            const TRENodeBase* n = node.get();
            if (n->FLoopMin != 1 || n->FLoopMax != 1)
                return false;
            if (const auto* zw = dynamic_cast<const TZeroWidth*>(n)) {
                if (zw->FBody->FSubtreeCount != 1)
                    return false;
                tests = true;
                continue;
            }
            const auto* spec = dynamic_cast<const TSpecCheckNode*>(n);
            if (spec && !spec->ConsumesOneChar()) {
                tests = true;
                continue;
            }
            if (test || !n->ConsumesOneChar() || (spec && spec->FCheckType == u'z'))
                return false;
            test = n;
        }
        if (!test)
            return false;
        if (!tests)
            for (int c = 0; c < 256; ++c)
                if (test->AcceptsLatin(c))
                    G->FFreeLatin[c >> 6] |= quint64(1) << (c & 63);
    }
    return true;
}

// The plain form of a look-around's body (TZeroWidth::FPlain), when it has one.
void PreparePlainBody(TZeroWidth* Z)
{
    Z->FPlain.clear();
    std::vector<std::vector<TZeroWidth::TPlainTest>> plain;
    for (const auto& b : Z->FBody->FList) {
        const auto& list = static_cast<TreBranchNode*>(b.get())->FList;
        if (list.empty())
            return;
        std::vector<TZeroWidth::TPlainTest> tests;
        for (const auto& node : list) {
            const TRENodeBase* n = node.get();
            const auto* spec = dynamic_cast<const TSpecCheckNode*>(n);
            // \z may take two characters.
            if (n->IsGroup() || !n->ConsumesOneChar() || (spec && spec->FCheckType == u'z') || n->FLoopMin != 1 ||
                n->FLoopMax != 1)
                return;
            TZeroWidth::TPlainTest test;
            test.Test = n;
            for (int c = 0; c < 256; ++c)
                test.Byte[size_t(c)] = n->AcceptsLatin(c);
            tests.push_back(test);
        }
        plain.push_back(std::move(tests));
    }
    Z->FPlain = std::move(plain);
}

// The counted form of a look-around's body (TZeroWidth::FCounted), when it is not plain
// but has one.
void PrepareCountedBody(TZeroWidth* Z)
{
    Z->FCounted.clear();
    Z->FCountedSteps = 0;
    if (!Z->FPlain.empty())
        return;
    // Fixed runs are kept one test per character: a bound keeps long counts out.
    constexpr int kMostFixed = 64;
    std::vector<TZeroWidth::TCountedAlternative> counted;
    qint64 steps = 16;
    for (const auto& b : Z->FBody->FList) {
        const auto& list = static_cast<TreBranchNode*>(b.get())->FList;
        if (list.empty())
            return;
        TZeroWidth::TCountedAlternative alternative;
        bool varying = false;
        for (const auto& node : list) {
            const TRENodeBase* n = node.get();
            const auto* spec = dynamic_cast<const TSpecCheckNode*>(n);
            // \z may take two characters.
            if (n->IsGroup() || !n->ConsumesOneChar() || (spec && spec->FCheckType == u'z') ||
                (n->FLoopMax >= 0 && n->FLoopMax < n->FLoopMin) || n->FLoopMin > kMostFixed)
                return;
            TZeroWidth::TCountedTest test;
            test.Test = n;
            for (int c = 0; c < 256; ++c)
                test.Byte[size_t(c)] = n->AcceptsLatin(c);
            const bool varies = n->FLoopMin != n->FLoopMax;
            if (varies) {
                // With two varying tests an alternative has many ways to split a run.
                if (varying)
                    return;
                varying = true;
                alternative.Varying = test;
                alternative.Min = n->FLoopMin;
                alternative.Max = n->FLoopMax;
            }
            auto& run = varying && !varies ? alternative.After : alternative.Before;
            run.insert(run.end(), size_t(n->FLoopMin), test);
            if (alternative.Before.size() + alternative.After.size() > size_t(kMostFixed))
                return;
        }
        // The procedure tries the rest of the alternative at each count of its varying
        // test, a few steps per test and character at most.
        const qint64 tests = qint64(alternative.Before.size() + alternative.After.size());
        steps += 8 * (tests + TZeroWidth::kCountedWalkMost + 2) * (tests + 4);
        counted.push_back(std::move(alternative));
    }
    Z->FCounted = std::move(counted);
    Z->FCountedSteps = steps;
}

// Gives every repeated one-character test below G the filter of what follows it, and
// every group of several alternatives the filters of its alternatives.
void PrepareRuns(TreSubExpr* G)
{
    PrepareBranchFilters(G);
    for (auto& b : G->FList) {
        for (auto& node : static_cast<TreBranchNode*>(b.get())->FList) {
            TRENodeBase* n = node.get();
            if (n->IsGroup())
                static_cast<TreSubExpr*>(n)->FOneChar = PrepareOneChar(static_cast<TreSubExpr*>(n));
            const bool oneChar = n->IsGroup() && static_cast<TreSubExpr*>(n)->FOneChar;
            if ((n->FRun || oneChar) && n->FNext) {
                auto filter = std::make_unique<TFirstFilter>();
                CollectRestFirst(n->FNext, *filter);
                if (!filter->Any)
                    n->FRestFirst = std::move(filter);
            }
            if (n->IsGroup())
                PrepareRuns(static_cast<TreSubExpr*>(n));
            else if (auto* zw = dynamic_cast<TZeroWidth*>(n)) {
                PrepareRuns(zw->FBody.get());
                PreparePlainBody(zw);
                PrepareCountedBody(zw);
            }
        }
    }
}

}  // namespace

QChar SimpleEscapeChar(QChar Letter)
{
    switch (Letter.unicode()) {
    case u'a': return QChar(7);
    case u'e': return QChar(27);
    case u'f': return QChar(12);
    case u'n': return QChar(10);
    case u'r': return QChar(13);
    case u't': return QChar(9);
    default: return QChar();
    }
}

QChar ReadHexEscape(QStringView Text, qsizetype& Pos)
{
    if (Pos >= Text.size())
        Fail(RegExprErrors::InvalidEscape);
    QStringView digits;
    qsizetype after;
    if (Text[Pos] == u'{') {
        const qsizetype close = Text.indexOf(u'}', Pos + 1);
        if (close < 0)
            Fail(RegExprErrors::UnexpectedEnd);
        digits = Text.mid(Pos + 1, close - Pos - 1).trimmed();
        after = close + 1;
    } else {
        const qsizetype len = std::min<qsizetype>(2, Text.size() - Pos);
        digits = Text.mid(Pos, len);
        after = Pos + len;
    }
    if (digits.isEmpty())
        throw ERegExprError(QStringLiteral("'%1' is not a valid hexadecimal number").arg(digits));
    quint32 value = 0;
    for (const QChar c : digits) {
        const int d = HexDigitValue(c);
        if (d < 0)
            throw ERegExprError(QStringLiteral("'%1' is not a valid hexadecimal number").arg(digits));
        value = value * 16 + quint32(d);
        if (value > 0xFFFF)
            Fail(RegExprErrors::InvalidCharCode);
    }
    if (value == 0)
        Fail(RegExprErrors::InvalidHex);
    Pos = after;
    return QChar(char16_t(value));
}

void ApplyModifierLetters(QStringView Letters, quint16& Mods, quint16 Static)
{
    bool clear = false;
    for (const QChar c : Letters) {
        if (c == u'-') {
            clear = true;
            continue;
        }
        quint16 bit = 0;
        switch (c.unicode() | 0x20) {  // ASCII letters in either case
        case u'i': bit = TecRegExpr::mfI; break;
        case u'r': bit = TecRegExpr::mfR; break;
        case u's': bit = TecRegExpr::mfS; break;
        case u'g': bit = TecRegExpr::mfG; break;
        case u'm': bit = TecRegExpr::mfM; break;
        case u'x': bit = TecRegExpr::mfX; break;
        default: Fail(RegExprErrors::UnexpectedModifier);
        }
        if (Static & bit)
            continue;
        if (clear)
            Mods &= quint16(~bit);
        else
            Mods |= bit;
    }
}

void FinishGroup(TreSubExpr* G, std::vector<TreSubExpr*>& All)
{
    G->FIndex = int(All.size());
    All.push_back(G);
    for (auto& b : G->FList) {
        auto& list = static_cast<TreBranchNode*>(b.get())->FList;
        for (size_t i = 0; i < list.size(); ++i) {
            TRENodeBase* n = list[i].get();
            n->FNext = i + 1 < list.size() ? list[i + 1].get() : nullptr;
            n->FCont = n->FNext ? n->FNext : (n->FOwner ? n->FOwner->FCont : nullptr);
            n->FSimple = !n->IsGroup() && n->FLoopMin == 1 && n->FLoopMax == 1 && !n->EndsAlternative();
            // \z consumes one or two characters: it is not walked by counts.
            const auto* spec = dynamic_cast<const TSpecCheckNode*>(n);
            n->FRun = !n->FSimple && n->ConsumesOneChar() && !(spec && spec->FCheckType == u'z');
            if (n->FRun)
                for (int c = 0; c < 256; ++c)
                    if (n->AcceptsLatin(c))
                        n->FTestLatin[c >> 6] |= quint64(1) << (c & 63);
            if (n->IsGroup()) {
                FinishGroup(static_cast<TreSubExpr*>(n), All);
            } else if (auto* zw = dynamic_cast<TZeroWidth*>(n)) {
                zw->FBody->FCont = nullptr;
                FinishGroup(zw->FBody.get(), All);
            }
        }
    }
    G->FSubtreeCount = int(All.size()) - G->FIndex;
}

void CompileExpression(TreRootNode* Root, const QString& Expression, quint16 Modifiers, quint16 ModifiersStatic)
{
    TCompiler(Root, Expression, Modifiers, ModifiersStatic).Run();
    Root->FCont = nullptr;
    Root->FAllGroups.clear();
    FinishGroup(Root, Root->FAllGroups);
    PrepareRuns(Root);
    // A pattern that may match without consuming anything has no first character.
    Root->FFirst = TFirstFilter();
    bool nullable = true;
    if (CollectNodeFirst(Root, Root->FFirst, nullable) && !nullable) {
        Root->FFirst.Any = false;
        Root->FFirst.Prepare();
    } else {
        Root->FFirst = TFirstFilter();
    }
    PrepareGreedyWalk(Root);
    PrepareLead(Root);
    PrepareFast(Root);
    PrepareAltWalks(Root);
    // The body of a look-behind is kept inverted: its first characters are those that
    // may stand just before the position it tests.
    Root->FBehindFirst.reset();
    if (Root->FList.size() == 1)
        if (const auto* zw = dynamic_cast<const TZeroWidth*>(Root->Branch(0)->First()))
            if (zw->FIsBack && !zw->FNegative && zw->FLoopMin >= 1) {
                auto behind = std::make_unique<TFirstFilter>();
                bool bodyNullable = true;
                if (CollectNodeFirst(zw->FBody.get(), *behind, bodyNullable) && !bodyNullable) {
                    behind->Any = false;
                    behind->Prepare();
                    Root->FBehindFirst = std::move(behind);
                }
            }
}

void PrepareGreedyWalk(TreRootNode* Root)
{
    Root->FGreedy.clear();
    Root->FGreedyMost = 0;
    Root->FGreedyLookSteps = 0;
    if (Root->FList.size() != 1)
        return;
    const auto& nodes = Root->Branch(0)->FList;
    // The node procedure recurses once per repeated test and reports a chain deeper than
    // its bound like a budget overrun: long chains are left to it.
    if (nodes.empty() || nodes.size() > size_t(kMaxMatchDepth / 8))
        return;
    qint64 most = 0;
    qint64 lookSteps = 0;
    // The root's group and the body of each look-around: no other group may be there.
    size_t groups = 1;
    bool tests = false;
    for (const auto& node : nodes) {
        const TRENodeBase* n = node.get();
        if (const auto* zw = dynamic_cast<const TZeroWidth*>(n)) {
            if (!zw->HasWalkedBody() || n->FLoopMin != 1 || n->FLoopMax != 1)
                return;
            groups += size_t(zw->FBody->FSubtreeCount);
            lookSteps += zw->FCountedSteps;
            continue;
        }
        const auto* spec = dynamic_cast<const TSpecCheckNode*>(n);
        if (n->IsGroup() || !n->ConsumesOneChar() || (spec && spec->FCheckType == u'z') || n->FNonGreedy ||
            (n->FLoopMax >= 0 && n->FLoopMax < n->FLoopMin))
            return;
        tests = true;
        if (most >= 0)
            most = n->FLoopMax < 0 ? -1 : most + n->FLoopMax;
    }
    if (!tests || groups != Root->FAllGroups.size())
        return;
    for (const auto& node : nodes) {
        const TRENodeBase* n = node.get();
        if (const auto* zw = dynamic_cast<const TZeroWidth*>(n)) {
            Root->FGreedy.push_back({n, 1, 1, {}, zw});
            continue;
        }
        TreRootNode::TGreedyItem item{n, n->FLoopMin, n->FLoopMax, {}, nullptr};
        for (int c = 0; c < 256; ++c)
            if (n->AcceptsLatin(c))
                item.Latin[c >> 6] |= quint64(1) << (c & 63);
        item.FillBytes();
        Root->FGreedy.push_back(item);
    }
    Root->FGreedyMost = most;
    Root->FGreedyLookSteps = lookSteps;
}

namespace {

// The walk of one alternative of the root when it has the shape TreRootNode::FGreedy
// describes (greedy one-character tests and look-arounds with plain bodies, no groups);
// false, and nothing in Items, for any other.
bool AlternativeWalk(const TreBranchNode* Branch, std::vector<TreRootNode::TGreedyItem>& Items, qint64& Most)
{
    Items.clear();
    Most = 0;
    const auto& nodes = Branch->FList;
    if (nodes.empty() || nodes.size() > size_t(kMaxMatchDepth / 8))
        return false;
    bool tests = false;
    for (const auto& node : nodes) {
        const TRENodeBase* n = node.get();
        if (const auto* zw = dynamic_cast<const TZeroWidth*>(n)) {
            if (zw->FPlain.empty() || n->FLoopMin != 1 || n->FLoopMax != 1)
                return false;
            continue;
        }
        const auto* spec = dynamic_cast<const TSpecCheckNode*>(n);
        if (n->IsGroup() || !n->ConsumesOneChar() || (spec && spec->FCheckType == u'z') || n->FNonGreedy ||
            (n->FLoopMax >= 0 && n->FLoopMax < n->FLoopMin))
            return false;
        tests = true;
    }
    if (!tests)
        return false;
    for (const auto& node : nodes) {
        const TRENodeBase* n = node.get();
        if (const auto* zw = dynamic_cast<const TZeroWidth*>(n)) {
            Items.push_back({n, 1, 1, {}, zw});
            continue;
        }
        TreRootNode::TGreedyItem item{n, n->FLoopMin, n->FLoopMax, {}, nullptr};
        for (int c = 0; c < 256; ++c)
            if (n->AcceptsLatin(c))
                item.Latin[c >> 6] |= quint64(1) << (c & 63);
        item.FillBytes();
        Items.push_back(item);
        if (Most >= 0)
            Most = n->FLoopMax < 0 ? -1 : Most + n->FLoopMax;
    }
    return true;
}

// The tests that can take the first character of a forward match of the nodes from
// `From`, each with what the character after it may be; false where that is not known
// (a first character that may come from past these nodes, a back-reference, \z).
bool CollectPairs(const TRENodeBase* From, std::vector<TreRootNode::TAltWalk::TPair>& Out)
{
    for (const TRENodeBase* n = From; n; n = n->FNext) {
        const auto* spec = dynamic_cast<const TSpecCheckNode*>(n);
        if (IsZeroWidth(n)) {
            if (spec && spec->FCheckType == u'Z')
                return false;
            continue;
        }
        if (n->FLoopMin < 1 || n->FLoopMax == 0)
            return false;
        if (n->IsGroup()) {
            for (const auto& b : static_cast<const TreSubExpr*>(n)->FList) {
                const TRENodeBase* first = static_cast<const TreBranchNode*>(b.get())->First();
                if (!first || !CollectPairs(first, Out))
                    return false;
            }
            return true;
        }
        if (!n->ConsumesOneChar() || (spec && spec->FCheckType == u'z'))
            return false;
        TreRootNode::TAltWalk::TPair pair;
        pair.Test = n;
        for (int c = 0; c < 256; ++c)
            if (n->AcceptsLatin(c))
                pair.Latin[c >> 6] |= quint64(1) << (c & 63);
        // The second character is taken by the test again or by the rest of its own
        // alternative; where that rest may take nothing, it can be anything.
        auto second = std::make_unique<TFirstFilter>();
        if (n->FLoopMax != 1)
            second->Tests.push_back(n);
        bool nullable = true;
        if (n->FNext && CollectSequenceFirst(n->FNext, *second, nullable) && !nullable) {
            second->Any = false;
            second->Prepare();
            pair.Second = std::move(second);
        }
        Out.push_back(std::move(pair));
        return true;
    }
    return false;
}

}  // namespace

void PrepareAltWalks(TreRootNode* Root)
{
    Root->FAltWalks.clear();
    // One alternative of greedy tests has the walk of FGreedy already.
    if (Root->FList.empty() || !Root->FGreedy.empty())
        return;
    std::vector<TreRootNode::TAltWalk> walks(Root->FList.size());
    bool some = false;
    for (size_t i = 0; i < walks.size(); ++i) {
        TreRootNode::TAltWalk& walk = walks[i];
        if (i < Root->FBranchFirst.size())
            walk.First = Root->FBranchFirst[i].get();
        if (Root->FList.size() > 1 && AlternativeWalk(Root->Branch(i), walk.Items, walk.Most))
            some = true;
        else if ((walk.Repeat = PrepareRepeatWalk(Root->Branch(i))))
            some = true;
        else if (const TRENodeBase* first = Root->Branch(i)->First(); !first || !CollectPairs(first, walk.Pairs))
            walk.Pairs.clear();
    }
    if (some)
        Root->FAltWalks = std::move(walks);
}

void PrepareLead(TreRootNode* Root)
{
    Root->FLead.clear();
    if (Root->FList.size() != 1)
        return;
    const auto& nodes = Root->Branch(0)->FList;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TRENodeBase* n = nodes[i].get();
        const auto* spec = dynamic_cast<const TSpecCheckNode*>(n);
        // \z may take two characters: what follows it has no fixed place.
        if (n->IsGroup() || !n->ConsumesOneChar() || (spec && spec->FCheckType == u'z') || n->FLoopMin != 1 ||
            n->FLoopMax != 1)
            break;
        if (i == 0)
            continue;
        TreRootNode::TLeadItem item;
        item.Test = n;
        for (int c = 0; c < 256; ++c)
            item.Byte[size_t(c)] = n->AcceptsLatin(c);
        Root->FLead.push_back(item);
    }
}

void TRENodeBase::FillLatinAnswers() const
{
    for (int c = 0; c < 256; ++c)
        if (AcceptsChar(QChar(char16_t(c))))
            FLatinAnswers[size_t(c >> 6)] |= quint64(1) << (c & 63);
    FLatinKnown = true;
}

void TFirstFilter::Prepare()
{
    Latin = {};
    for (const TRENodeBase* t : Tests) {
        const std::array<quint64, 4>& answers = t->LatinAnswers();
        for (size_t w = 0; w < Latin.size(); ++w)
            Latin[w] |= answers[w];
    }
    for (int c = 0; c < 256; ++c)
        Byte[size_t(c)] = (Latin[size_t(c >> 6)] >> (c & 63)) & 1;
}

bool TFirstFilter::AcceptsWide(QChar C) const
{
    for (const TRENodeBase* t : Tests)
        if (t->AcceptsChar(C))
            return true;
    return false;
}
