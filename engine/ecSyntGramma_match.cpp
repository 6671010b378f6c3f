/*
 * Matches a grammar rule against a lexer's tokens from right to left, starting at a given token
 * index. MatchRule tries the branches of a rule, MatchBranch the items of a branch, and MatchItem
 * takes one token or goes back into MatchRule for a nested rule. They share the position FPos,
 * which a failed branch puts back. A nesting limit and a step count stop runaway matches by an
 * exception that ParseRule turns into a null result and a mark on the rule.
 */
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntGramma.h"
#include "platform/Exception.h"

#include <QStringView>

namespace {

// Not derived from Exception, so ParseRule catches it alone and the circular stack error passes
// through to the caller.
struct TOverLimit {};

// One backward match. The position is a token index moving towards the text start.
class TGrammaMatcher {
public:
    // Tags may be null: FSource then stays empty and MatchItem refuses tokens. FSource is a view,
    // so the text must not change during the match.
    TGrammaMatcher(const TGrammaAnalyzer& Gramma, TLexerClient* Tags) : FGramma(Gramma), FTags(Tags)
    {
        if (const TSyntMemoStrings* store = Tags ? Tags->TextSource() : nullptr)
            FSource = store->Text();
    }

    std::unique_ptr<TParserNode> MatchRule(TParserRule* Rule)
    {
        // The key stays 64-bit: token indexes beyond 32767 would wrap a 32-bit key and
        // alias another rule's entry.
        const qint64 key = qint64(FPos) * 65536 + Rule->FIndex;
        // FStack holds the calls still open: entering a rule again inside itself at the same
        // position would never end. For position 2 and rule index 5 the key is 131077.
        for (const qint64 k : FStack)
            if (k == key)
                throw Exception(QStringLiteral("Circular stack"));
        if (int(FStack.size()) >= TGrammaAnalyzer::MaxNesting)
            throw TOverLimit{};
        FStack.push_back(key);
        struct Pop {
            std::vector<qint64>& s;
            ~Pop() { s.pop_back(); }
        } pop{FStack};
        // The last branch is tried first and the first match wins; later failures do not come back
        // for another branch.
        for (int b = Rule->Count() - 1; b >= 0; --b)
            if (std::unique_ptr<TParserNode> node = MatchBranch(Rule->Branches(b)))
                return node;
        return nullptr;
    }

    int FPos = 0;

private:
    std::unique_ptr<TParserNode> MatchBranch(TParserRuleBranch* Branch)
    {
        if (Branch->Count() == 0)
            return nullptr;
        const int saved = FPos;
        auto node = std::make_unique<TParserBranchNode>(Branch);
        // Items run from last to first like the tokens, so children are added in reverse text
        // order.
        for (int i = Branch->Count() - 1; i >= 0; --i) {
            TParserRuleItem* item = Branch->Items(i);
            int matches = 0;
            // Repetition is greedy and gives nothing back: for the items "A, A*" the second takes
            // each A in reach and the first then fails.
            while (item->FRepMax == -1 || matches < item->FRepMax) {
                const int before = FPos;
                std::unique_ptr<TParserNode> child = MatchItem(item);
                if (!child)
                    break;
                node->Add(std::move(child));
                ++matches;
                // A match that took no token would repeat forever.
                if (FPos == before)
                    break;
            }
            if (matches < item->FRepMin) {
                FPos = saved;
                return nullptr;
            }
        }
        return node;
    }

    std::unique_ptr<TParserNode> MatchItem(TParserRuleItem* Item)
    {
        if (++FSteps > TGrammaAnalyzer::MaxSteps)
            throw TOverLimit{};
        if (FPos < 0)
            return nullptr;
        if (Item->FItemType == itParserRule)
            return Item->FParserRule ? MatchRule(Item->FParserRule) : nullptr;
        if (!FTags || FPos >= FTags->TagCount())
            return nullptr;
        const TSyntToken& token = FTags->Tags(FPos);
        bool ok = false;
        switch (Item->FItemType) {
        case itTerminal:
        case itTerminalNoCase: {
            // A token whose range lies outside the source leaves ok false and counts as no match.
            if (token.StartPos() < 0 || token.EndPos() > FSource.size())
                break;
            const QStringView text = FSource.mid(token.StartPos(), token.Size());
            ok = Item->FItemType == itTerminal ? text == Item->FTerminal : SameTextAsciiNoCase(text, Item->FTerminal);
            break;
        }
        case itTokenRule:
            ok = Item->FTokenType == 0 || token.TokenType() == Item->FTokenType;
            break;
        case itParserRule:
            break;
        }
        if (!ok)
            return nullptr;
        auto node = std::make_unique<TParserTermNode>(Item, FPos);
        --FPos;
        // Tokens matched by the skip rule move FPos but leave no node. FSkipping keeps the skip
        // rule from starting itself after its own tokens.
        if (TParserRule* skip = FGramma.SkipRule(); skip && !FSkipping) {
            FSkipping = true;
            struct Reset {
                bool& b;
                ~Reset() { b = false; }
            } reset{FSkipping};
            MatchRule(skip);
        }
        return node;
    }

    const TGrammaAnalyzer& FGramma;
    TLexerClient* FTags;
    QStringView FSource;
    std::vector<qint64> FStack;
    int FSteps = 0;
    bool FSkipping = false;
};

}  // namespace

std::unique_ptr<TParserNode> TGrammaAnalyzer::ParseRule(int FromIndex, TParserRule* Rule, TLexerClient* Tags) const
{
    if (!Rule || Rule->FOverLimit)
        return nullptr;
    TGrammaMatcher matcher(*this, Tags);
    matcher.FPos = FromIndex;
    try {
        return matcher.MatchRule(Rule);
    } catch (const TOverLimit&) {
        // Too deep or too long for any sensible block: the rule stays out of use until
        // the grammar is compiled again.
        Rule->FOverLimit = true;
        return nullptr;
    }
}

int TGrammaAnalyzer::TestRule(int FromIdx, TParserRule* Rule, TLexerClient* Tags) const
{
    const std::unique_ptr<TParserNode> node = ParseRule(FromIdx, Rule, Tags);
    // -1 covers no match, a null rule and a rule over the limit alike.
    return node ? node->FirstToken() : -1;
}
