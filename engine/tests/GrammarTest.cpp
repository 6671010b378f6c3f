/*
 * Tests the grammar notation, from reading rule text into rules, alternatives and items to
 * matching those rules backwards over a token list. Most tests build a Gramma, which compiles a
 * text, and run a rule over a TokenText, a small client that cuts a string into tokens without any
 * lexer. A match yields the index of its first token, and -1 means none. Grammars must be compiled
 * against the type names whose positions equal the token types TokenText assigns. The last test
 * goes through a real lexer, where a grammar rule decides which braces open a range.
 */
#include "FinishTestSupport.h"
#include "engine/ecSyntGramma.h"
#include "platform/Exception.h"

#include <climits>

namespace {

// A name's position is its token type number, so the order must agree with the types set in
// TokenText: Word is 1, Symbol 2, Comment 3. Position 0 is the name that matches every token.
const QStringList kTypeNames = {QStringLiteral("Any"), QStringLiteral("Word"), QStringLiteral("Symbol"),
                                QStringLiteral("Comment")};

// Tokens made directly over a text: words (type 1), "//" comments to the line end (type
// 3) and single symbols (type 2). Cheap enough for a million tokens.
class TokenText : public TLexerClient {
public:
    // Fills the token list once, up front. For "a // one\n b" it holds three tokens: the word a,
    // the comment up to but not including the newline, and the word b.
    explicit TokenText(const QString& text) : TLexerClient(nullptr)
    {
        store.SetTextStr(text);
        const QString& s = store.Text();
        int i = 0;
        while (i < s.size()) {
            if (s[i].isSpace()) {
                ++i;
                continue;
            }
            // A token takes at least one character, so the scan always advances; a character that
            // starts neither a comment nor a word stays a one-character symbol.
            int j = i + 1;
            int type = 2;
            // Tested before the other kinds, since a slash would otherwise become a symbol. A
            // single slash still does.
            if (s.mid(i, 2) == QStringLiteral("//")) {
                type = 3;
                while (j < s.size() && s[j] != u'\n')
                    ++j;
            } else if (s[i].isLetterOrNumber()) {
                type = 1;
                while (j < s.size() && s[j].isLetterOrNumber())
                    ++j;
            }
            TSyntToken t(nullptr, i, j);
            t.SetTokenType(type);
            tokens.push_back(t);
            i = j;
        }
    }
    TSyntMemoStrings* TextSource() const override { return const_cast<TSyntMemoStrings*>(&store); }
    int TagCount() const override { return int(tokens.size()); }
    // The checked at() throws on a bad index, so a matcher stepping outside the list fails the
    // test instead of reading stray memory.
    const TSyntToken& Tags(int Index) const override { return tokens.at(size_t(Index)); }
    // Matching a grammar rule needs only the tokens and their text; this and the overrides below
    // are neutral answers that satisfy the interface.
    bool IsEnabled(const TRuleCollectionItem*, bool) const override { return true; }
    void ApplyStates(const TRuleCollectionItem*) override {}
    bool DetectTag(TTagBlockCondition*, int) override { return false; }
    void Clear() override {}
    void IdleAppend() override {}

    TSyntMemoStrings store;
    std::vector<TSyntToken> tokens;
};

struct Gramma {
    TGrammaAnalyzer g;
    explicit Gramma(const QString& text)
    {
        g.SetGramma(text);
        // True does not mean that the whole text was read: the tests below also pass through here
        // with faulty and empty texts, and with references to unknown rules and types.
        EXPECT_TRUE(g.CompileGramma(kTypeNames));
    }
    TParserRule* Rule(const char* name) const { return g.ParserRuleByName(QString::fromLatin1(name)); }
    // From the last token unless told otherwise.
    int Test(const char* rule, const QString& text, int from = INT_MIN) const
    {
        TokenText tokens(text);
        // INT_MIN marks "no start given" because -1 is itself a start index that a test passes.
        return g.TestRule(from == INT_MIN ? tokens.TagCount() - 1 : from, Rule(rule), &tokens);
    }
};

QStringList RuleNames(const TGrammaAnalyzer& g)
{
    QStringList out;
    for (int i = 0; i < g.GrammaCount(); ++i)
        out << g.GrammaRules(i)->Name();
    return out;
}

}  // namespace

TEST(Grammar, NotationIsReadIntoRulesAlternativesAndItems)
{
    Gramma gr(QStringLiteral("// a comment\n"
                             "Call = Name '(' Args? \")\" | <Word> ;\n"
                             "Name = <Word> /* inline */ ( \".\" <Word> )* \n"
                             "Args = <Any>+;"));
    EXPECT_EQ(RuleNames(gr.g), (QStringList{"Call", "Name", "Args"}));  // ";" may be left out
    TParserRule* call = gr.Rule("call");  // names without case
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->Index(), 0);
    EXPECT_EQ(gr.g.IndexOfRule(gr.Rule("Args")), 2);
    ASSERT_EQ(call->Count(), 2);
    TParserRuleBranch* first = call->Branches(0);
    ASSERT_EQ(first->Count(), 4);
    EXPECT_EQ(first->Items(0)->ItemType(), itParserRule);
    EXPECT_EQ(first->Items(0)->ParserRule(), gr.Rule("Name"));
    EXPECT_EQ(first->Items(1)->ItemType(), itTerminalNoCase);
    EXPECT_EQ(first->Items(1)->Terminal(), QStringLiteral("("));
    // Repetition is held as a minimum and maximum: "?" is 0 to 1, "*" is 0 to -1, where -1 stands
    // for no upper limit.
    EXPECT_EQ(std::pair(first->Items(2)->RepMin(), first->Items(2)->RepMax()), std::pair(0, 1));
    EXPECT_EQ(first->Items(3)->ItemType(), itTerminal);
    EXPECT_EQ(call->Branches(1)->Items(0)->TokenType(), 1);
    TParserRuleItem* nested = gr.Rule("Name")->Branches(0)->Items(1);
    EXPECT_TRUE(nested->IsSubRule());
    EXPECT_EQ(std::pair(nested->RepMin(), nested->RepMax()), std::pair(0, -1));
    EXPECT_EQ(nested->ParserRule()->Index(), 0);
    EXPECT_EQ(gr.Rule("Args")->Branches(0)->Items(0)->RepMin(), 1);
    EXPECT_TRUE(call->IsValid());
    EXPECT_EQ(gr.Rule(""), nullptr);
    EXPECT_EQ(gr.Rule("Nope"), nullptr);
}

TEST(Grammar, PartlyReadableTextKeepsTheDefinitionsBeforeTheFault)
{
    // Reading stops at the first fault and does not resume at the next semicolon, which is why C
    // is lost in the first two cases although it is well formed.
    struct Case {
        const char* text;
        QStringList rules;
    } cases[] = {
        {"A = \"a\"; B = \"\" \"b\"; C = \"c\";", {"A"}},  // an empty terminal is no item
        {"A = \"a\"; B = ( \"b\" ; C = \"c\";", {"A"}},  // an unclosed nested rule
        {"A = \"a\"; B = \"b\" | ; C = \"c\";", {"A", "B", "C"}},  // an empty alternative reads
        {"A = \"a\"; = B;", {"A"}},
        {"A = \"a\"; B = \"b\"", {"A"}},  // the last definition runs out of tokens
        {"A = <> ;", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        Gramma gr(QString::fromUtf8(c.text));
        EXPECT_EQ(RuleNames(gr.g), c.rules) << c.text;
    }
    // Compiling again starts afresh; Clear empties text and rules.
    Gramma gr(QStringLiteral("Root = \"r\"; Skip = <Comment>*;"));
    // The skip rule is found by its name, not its place: it comes second here and first in the
    // skip test below.
    EXPECT_EQ(gr.g.Root(), gr.Rule("Root"));
    EXPECT_EQ(gr.g.SkipRule(), gr.Rule("Skip"));
    gr.g.Clear();
    EXPECT_EQ(gr.g.GrammaCount(), 0);
    EXPECT_EQ(gr.g.Root(), nullptr);
    EXPECT_TRUE(gr.g.Gramma().isEmpty());
}

TEST(Grammar, RulesMatchBackwardsFromAToken)
{
    // Items are tried from the last to the first, so Rec takes an "x" before it re-enters itself
    // one token earlier. That consumed token is what keeps this recursion from being circular.
    Gramma gr(QStringLiteral("Pair = \"a\" \"b\";\n"
                             "Rec = Rec \"x\" | \"y\";\n"
                             "NoCase = 'Begin';\n"
                             "Typed = <Word> <Symbol>;\n"
                             "AnyTok = <Any>;\n"
                             "Unknown = <Nope>;\n"
                             "Optional = \"q\"?;\n"
                             "Missing = Nowhere \"a\";\n"
                             "Greedy = \"x\" \"x\"*;\n"));
    TokenText tokens(QStringLiteral("a b"));
    // ParseRule returns the tree of matched nodes, owned by the caller, where TestRule gives just
    // the first token's index.
    const std::unique_ptr<TParserNode> node = gr.g.ParseRule(1, gr.Rule("Pair"), &tokens);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->Count(), 2);
    EXPECT_EQ(node->Nodes(0)->FirstToken(), 1);  // children from the latest token back
    EXPECT_EQ(node->Nodes(1)->FirstToken(), 0);
    EXPECT_EQ(node->FirstToken(), 0);
    EXPECT_EQ(node->LastToken(), 1);
    EXPECT_EQ(static_cast<TParserTermNode*>(node->Nodes(0))->Rule()->Terminal(), QStringLiteral("b"));

    struct Case {
        const char* rule;
        const char* text;
        int from;
        int first;
    } cases[] = {
        {"Pair", "a b", 0, -1},
        {"Pair", "b b", 1, -1},
        {"Rec", "y", 0, 0},  // through the last alternative
        {"Rec", "z y x x", 3, 1},  // x, then Rec one token earlier, down to y
        {"Rec", "z x x", 2, -1},
        {"NoCase", "BEGIN", 0, 0},
        {"Typed", "w ;", 1, 0},
        {"Typed", "; w", 1, -1},
        {"AnyTok", ";", 0, 0},  // the first type name matches any token
        {"Unknown", "w", 0, -1},
        {"Optional", "a", 0, -1},  // matched nothing: no tokens, no match
        {"Missing", "a", 0, -1},
        {"Greedy", "x x x", 2, -1},  // repetition never gives back a match
        {"Pair", "a b", 5, -1},
        {"Pair", "a b", -1, -1},
    };
    // In the Greedy case the trailing "x"* runs first and takes all three tokens, leaving none for
    // the leading "x". The starts 5 and -1 lie outside the two tokens and must give -1 without a
    // token being read.
    for (const Case& c : cases)
        EXPECT_EQ(gr.Test(c.rule, QString::fromUtf8(c.text), c.from), c.first)
            << c.rule << " " << c.text;
}

TEST(Grammar, SkipRulePassesOverTokensBetweenItems)
{
    // The tokens are a, two comments and b. From b at index 3 the skip rule passes over 2 and 1,
    // and "a" matches at 0. Without it, the comment itself is compared with "a" and fails.
    Gramma gr(QStringLiteral("Skip = <Comment>*; Pair = \"a\" \"b\";"));
    EXPECT_EQ(gr.Test("Pair", QStringLiteral("a // one\n// two\n b")), 0);
    Gramma without(QStringLiteral("Pair = \"a\" \"b\";"));
    EXPECT_EQ(without.Test("Pair", QStringLiteral("a // one\n b")), -1);
}

TEST(Grammar, RulesReachingThemselvesWithoutATokenRaiseCircularStack)
{
    const char* grammars[] = {
        "A = B; B = A;",
        "A = (\"x\");",  // a nested rule carries index 0, like A itself
        "A = A;",
    };
    for (const char* text : grammars) {
        Gramma gr(QString::fromUtf8(text));
        TokenText tokens(QStringLiteral("x"));
        try {
            // Reaching the next line means nothing was thrown, so it is recorded as a failure.
            gr.g.TestRule(0, gr.Rule("A"), &tokens);
            ADD_FAILURE() << text;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Circular stack")) << text;
        }
    }
    // A nested rule of a later rule does not clash with that rule's own index.
    Gramma fine(QStringLiteral("First = \"f\"; A = (\"x\");"));
    // Here A has index 1 and its nested rule 0, so the two are told apart.
    EXPECT_EQ(fine.Test("A", QStringLiteral("x")), 0);
}

TEST(Grammar, MillionTokenChainEndsWithoutAMatchInsteadOfOverflowing)
{
    // One "y" followed by a million "x" gives 1000001 tokens. By its grammar Rec would match down
    // to token 0, but only by nesting a level deeper for each "x".
    QString text = QStringLiteral("y");
    text.reserve(2000002);
    for (int i = 0; i < 1000000; ++i)
        text += QStringLiteral(" x");
    TokenText tokens(text);
    ASSERT_EQ(tokens.TagCount(), 1000001);
    Gramma gr(QStringLiteral("Rec = Rec \"x\" | \"y\"; Loop = \"y\" (\"q\"?)*;"));
    EXPECT_EQ(gr.g.TestRule(tokens.TagCount() - 1, gr.Rule("Rec"), &tokens), -1);
    // The rule is out of use until the grammar is compiled again.
    EXPECT_FALSE(gr.Rule("Rec")->IsValid());
    // Three tokens are no depth at all, so this -1 comes from the rule being out of use. The same
    // call gives 0 after the recompile below, which works from the text already set.
    EXPECT_EQ(gr.Test("Rec", QStringLiteral("y x x")), -1);
    gr.g.CompileGramma(kTypeNames);
    EXPECT_EQ(gr.Test("Rec", QStringLiteral("y x x")), 0);
    // A repetition of something that may match nothing stops instead of spinning.
    EXPECT_EQ(gr.Test("Loop", QStringLiteral("y")), 0);
}

TEST(Grammar, BlockRuleMatchedByTheLexersGrammar)
{
    BraceLexer l;
    l.lexer->TokenTypeNames()->SetStrings(kTypeNames);
    // The rule ends with the brace because matching runs back from the token that would open the
    // block.
    l.lexer->Gramma()->SetGramma(QStringLiteral("Head = <Word> \"(\" <Word>* \")\" \"{\";"));
    l.open->SetGrammaRuleName(QStringLiteral("head"));
    l.open->SetRefToCondEnd(true);
    ASSERT_NE(l.open->GrammaRule(), nullptr);
    // The first brace has no head before it and opens nothing. The second is preceded by "f(x y)",
    // with <Word>* taking both x and y.
    Doc d(l.lexer, QStringLiteral("{ a } f(x y) { b }"));
    d.an->Analyze();
    // Only the brace after a head opens a range; it starts at the head's first token.
    ASSERT_EQ(d.an->RangeCount(), 1);
    EXPECT_EQ(d.TokenText(d.an->Ranges(0)->StartIdx()), QStringLiteral("f"));
    EXPECT_TRUE(d.an->Ranges(0)->IsClosed());
}
