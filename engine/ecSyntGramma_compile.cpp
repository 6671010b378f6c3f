/*
 * Compiles the grammar's text in three stages: a temporary lexer cuts it into tokens, a recursive
 * reader builds one rule per definition, and a last pass ties names to token types and rules. The
 * reader moves a single position through the token list, and a null or false result anywhere ends
 * the reading. Names wait as text until the last stage, so a definition may use one that comes
 * later.
 */
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_results.h"
#include "engine/ecSyntGramma.h"

// The notation is read from the tokens of a lexer of its own, so comments, quoting and
// blanks follow the same rules as every other lexer.

namespace {

// These values serve both as token types of the temporary lexer's rules and as what the reader
// compares, so the two uses must stay in step.
enum TGrammaToken {
    gtComment = 0,
    gtDoubleQuoted = 1,
    gtSingleQuoted = 2,
    gtTypeName = 3,
    gtName = 4,
    gtDefine = 5,
    gtOr = 6,
    gtEnd = 7,
    gtRepeat = 8,
    gtOpen = 9,
    gtClose = 10,
};

// Just tokens: no block rules, no idle work, no finishing pass.
class TGrammaTokens : public TParserResults {
public:
    // The text is captured as a bare pointer, so the store must outlive this object.
    TGrammaTokens(TSyntAnalyzer* Lexer, TSyntMemoStrings* Text) : TParserResults(Lexer, [Text] { return Text; }, nullptr)
    {
    }
    void CloseAtEnd(int) override {}
    bool DetectTag(TTagBlockCondition*, int) override { return false; }
    void IdleAppend() override {}
    void Run(QStringView Source)
    {
        // Positions in the source count from 1; ParseNextToken moves the position on and returns
        // true to stop.
        int pos = 1;
        while (!ParseNextToken(Source, pos)) {
        }
    }
};

struct TGrammaTok {
    int Type;
    QString Text;
};

class TGrammaReader {
public:
    explicit TGrammaReader(std::vector<TGrammaTok> Tokens) : FTok(std::move(Tokens)) {}

    bool AtEnd()
    {
        // Comments after the last definition must not count as the start of another one.
        SkipComments();
        return FPos >= int(FTok.size());
    }

    // name "=" alternatives [";"]
    std::unique_ptr<TParserRule> ReadDefinition()
    {
        SkipComments();
        if (!Is(gtName) || !IsAt(FPos + 1, gtDefine))
            return nullptr;
        auto rule = std::make_unique<TParserRule>();
        rule->FName = FTok[size_t(FPos)].Text;
        FPos += 2;
        if (!ReadAlternatives(rule.get()))
            return nullptr;
        return rule;
    }

private:
    void SkipComments()
    {
        while (Is(gtComment))
            ++FPos;
    }
    bool IsAt(int Pos, int Type) const { return Pos >= 0 && Pos < int(FTok.size()) && FTok[size_t(Pos)].Type == Type; }
    bool Is(int Type) const { return IsAt(FPos, Type); }

    bool ReadAlternatives(TParserRule* Rule)
    {
        for (;;) {
            auto branch = std::make_unique<TParserRuleBranch>(Rule);
            if (!ReadAlternative(branch.get()))
                return false;
            Rule->FBranches.push_back(std::move(branch));
            if (!Is(gtOr))
                break;
            ++FPos;
        }
        // A `;` is taken if present; without it the alternatives ended at a `)` or at the name of
        // the next definition.
        if (Is(gtEnd))
            ++FPos;
        return true;
    }

    bool ReadAlternative(TParserRuleBranch* Branch)
    {
        for (;;) {
            SkipComments();
            // The text's end does not close an alternative, so the last definition is kept only
            // with its `;`.
            if (FPos >= int(FTok.size()))
                return false;
            if (Is(gtEnd) || Is(gtOr) || Is(gtClose))
                return true;
            // Looks at the token just before this one: a name followed by a repeat mark does not
            // qualify, since the mark stands between.
            const bool lastWasName = !Branch->FItems.empty() && IsAt(FPos - 1, gtName);
            std::unique_ptr<TParserRuleItem> item = ReadItem();
            if (!item) {
                // "A = x y B = ..." without ";": the name belongs to the next definition.
                if (Is(gtDefine) && lastWasName) {
                    // In `A = x B = y;` the second `=` is token 4. B, already read as an item, is
                    // removed and the position goes back to 3, where the next definition starts.
                    Branch->FItems.pop_back();
                    --FPos;
                    return true;
                }
                return false;
            }
            item->FBranch = Branch;
            Branch->FItems.push_back(std::move(item));
        }
    }

    std::unique_ptr<TParserRuleItem> ReadItem()
    {
        if (FPos >= int(FTok.size()))
            return nullptr;
        const TGrammaTok& tok = FTok[size_t(FPos)];
        auto item = std::make_unique<TParserRuleItem>();
        switch (tok.Type) {
        case gtDoubleQuoted:
        case gtSingleQuoted:
        case gtTypeName:
            // Two delimiters with nothing between them fail the whole definition.
            if (tok.Text.size() < 3)
                return nullptr;
            item->FItemType = tok.Type == gtDoubleQuoted   ? itTerminal
                              : tok.Type == gtSingleQuoted ? itTerminalNoCase
                                                           : itTokenRule;
            // Drops the delimiters: `<Name>` leaves Name.
            item->FTerminal = tok.Text.mid(1, tok.Text.size() - 2);
            ++FPos;
            break;
        case gtName:
            item->FItemType = itParserRule;
            // Holds the rule's name until ResolveRule looks it up; the pointer stays null so far.
            item->FTerminal = tok.Text;
            ++FPos;
            break;
        case gtOpen: {
            ++FPos;
            auto nested = std::make_unique<TParserRule>();
            // The alternatives stop at the `)` without taking it, so it is checked and passed
            // here. On failure the group is still held by its unique_ptr and goes with it.
            if (!ReadAlternatives(nested.get()) || !Is(gtClose))
                return nullptr;
            ++FPos;
            item->FItemType = itParserRule;
            item->FParserRule = nested.release();
            // Makes the item's destructor delete the group released to it above.
            item->FOwnRule = true;
            break;
        }
        default:
            return nullptr;
        }
        if (Is(gtRepeat)) {
            const QChar mark = FTok[size_t(FPos)].Text.at(0);
            // `+` gives 1 to unbounded, `?` 0 to 1 and `*` 0 to unbounded; an item without a mark
            // keeps 1 to 1.
            item->FRepMin = mark == u'+' ? 1 : 0;
            item->FRepMax = mark == u'?' ? 1 : -1;
            ++FPos;
        }
        return item;
    }

    std::vector<TGrammaTok> FTok;
    int FPos = 0;
};

// Descends into bracketed groups only, never into rules referred to by name, so a self-recursive
// grammar ends here as well. A name not found leaves -1 or null, which makes IsValid false. Token
// type names must match in case, rule names need not.
void ResolveRule(TParserRule* Rule, const TGrammaAnalyzer& Gramma, const QStringList& TokenNames)
{
    for (const auto& branch : Rule->FBranches)
        for (const auto& item : branch->FItems) {
            if (item->FItemType == itTokenRule)
                item->FTokenType = int(TokenNames.indexOf(item->FTerminal));
            else if (item->FItemType == itParserRule && item->FOwnRule)
                ResolveRule(item->FParserRule, Gramma, TokenNames);
            else if (item->FItemType == itParserRule)
                item->FParserRule = Gramma.ParserRuleByName(item->FTerminal);
        }
}

std::vector<TGrammaTok> TokenizeGramma(const QString& Text)
{
    TSyntAnalyzer lexer;
    // A block comment without its closing mark runs on to the text's end.
    static const std::pair<int, const char16_t*> kRules[] = {
        {gtComment, u"//.*"},
        {gtComment, u"(?s)/\\*.*?(\\*/|\\Z)"},
        {gtDoubleQuoted, u"\".*?\""},
        {gtSingleQuoted, u"'.*?'"},
        {gtTypeName, u"<.*?>"},
        {gtName, u"\\w+"},
        {gtDefine, u"="},
        {gtOr, u"\\|"},
        {gtEnd, u";"},
        {gtRepeat, u"[\\*\\+\\?]"},
        {gtOpen, u"[\\(]"},
        {gtClose, u"[\\)]"},
    };
    for (const auto& [type, expression] : kRules) {
        TTokenRule* rule = lexer.TokenRules()->Add();
        rule->SetTokenType(type);
        rule->SetExpression(QString::fromUtf16(expression));
    }
    TSyntMemoStrings store;
    store.SetTextStr(Text);
    std::vector<TGrammaTok> result;
    {
        // The token object uses the lexer and the store, so it is made after both and ends with
        // this block, before them; the result keeps only types and strings.
        TGrammaTokens tokens(&lexer, &store);
        tokens.Run(store.Text());
        result.reserve(size_t(tokens.TagCount()));
        for (int i = 0; i < tokens.TagCount(); ++i)
            result.push_back({tokens.GetTokenType(i), tokens.GetTokenStr(i)});
    }
    return result;
}

}  // namespace

bool TGrammaAnalyzer::CompileGramma(const QStringList& TokenNames)
{
    ClearRules();
    if (FGramma.isEmpty())
        return true;
    TGrammaReader reader(TokenizeGramma(FGramma));
    while (!reader.AtEnd()) {
        std::unique_ptr<TParserRule> rule = reader.ReadDefinition();
        // Reading does not resume behind a failed definition; what was read before it is still
        // resolved below.
        if (!rule)
            break;
        // Taken before the rule is added, so it equals the rule's place in the list, from 0.
        rule->FIndex = int(FGrammaRules.size());
        FGrammaRules.push_back(std::move(rule));
    }
    // Runs only once the list is complete; a lookup during reading would miss rules defined
    // further down.
    for (const auto& rule : FGrammaRules)
        ResolveRule(rule.get(), *this, TokenNames);
    // Stays null when the grammar defines no rule of that name.
    FRoot = ParserRuleByName(QStringLiteral("Root"));
    FSkipRule = ParserRuleByName(QStringLiteral("Skip"));
    return true;
}
