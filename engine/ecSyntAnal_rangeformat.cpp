/*
 * Turns the name, group, fold and auto-close formats of a range's rule into text. RangeFormat
 * makes a fresh TFormatExpander for each percent sign; its Parse reads one or two bounds through
 * ParseBound, which yields token indexes, and then fetches the text with TokenValue or SpanText.
 * An index may point outside the token list along the way, because it is checked only when text is
 * fetched, where it yields an empty string. A mode letter read with the first bound steers both
 * the rest of the parse and the way the text is cut.
 */
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_analysis.h"

// The format strings of block rules: "%" specifiers that pick tokens of a range (or of its
// parents) and put their text, a stretch of their line, or a span of tokens in place of
// the specifier. The expansion never raises; a malformed specifier stays as written, and
// a specifier that cannot mean anything (no parent, no end rule to search to) empties the
// whole text, so the tree and folds show nothing rather than something misleading.

namespace {

// Stands for an end that is not known yet and for no limit. It lies beyond real token indexes, yet
// twice its value still fits an int, so adding a capped number to it cannot overflow.
constexpr int kOpenEnd = 1000000000;

// Fail leaves this one specifier as written, Empty blanks the whole result, and Ok replaces the
// specifier.
enum class TFmtParse { Ok, Fail, Empty };

// Good for one specifier. It keeps a reference to the format string, so End and Value must be read
// after Parse and before that string is changed.
class TFormatExpander {
public:
    TFormatExpander(const TClientSyntAnalyzer& An, const QString& S, int From, TTextRange* Range)
        : FAn(An), FStr(S), FPos(From), FRange(Range)
    {
    }

    // Parses the specifier after the "%"; on Ok, Length() characters from the "%" on
    // are replaced by Value().
    TFmtParse Parse()
    {
        // Text between two colons right after the percent sign is skipped but replaced with the
        // rest: "%:note:S0" acts like "%S0".
        if (Peek() == u':') {
            const qsizetype close = FStr.indexOf(u':', FPos + 1);
            if (close < 0)
                return TFmtParse::Fail;
            FPos = int(close) + 1;
        }
        TTextRange* base = FRange;
        int index1 = 0;
        TFmtParse r = ParseBound(base, index1, true, nullptr);
        if (r != TFmtParse::Ok)
            return r;

        bool span = false;
        int index2 = 0;
        // A digit after the tilde means a span up to the range's own end. The tilde is not
        // consumed here, because the number is the token limit read further down: "%S0~3" shows at
        // most three tokens from the start on.
        if (Peek() == u'~' && IsDigit(PeekAt(1))) {
            span = true;
            const TTagBlockCondition* endRule = base && base->Rule() ? base->Rule()->BlockEndCond() : nullptr;
            if (!endRule)
                return TFmtParse::Empty;
            index2 = base->EndIdx() + endRule->BlockOffset();
        } else if (Peek() == u'~') {
            // The line modes L and Z cut text around one token, so they cannot be joined with a
            // second bound.
            if (FMode != 0)
                return TFmtParse::Fail;
            ++FPos;
            span = true;
            // The second bound goes on from the range the first one reached: in "%PS0~E0" both
            // ends are those of the parent.
            TTextRange* base2 = base;
            index2 = index1;
            r = ParseBound(base2, index2, false, &index1);
            if (r != TFmtParse::Ok)
                return r;
        }
        int limit = kOpenEnd;
        if (Peek() == u'~' && IsDigit(PeekAt(1))) {
            ++FPos;
            limit = ReadDigits();
        }
        FValue = span ? SpanText(index1, index2, limit) : TokenValue(index1);
        return TFmtParse::Ok;
    }

    int End() const { return FPos; }
    QString Value() const { return FValue; }

private:
    QChar PeekAt(int Offset) const { return FPos + Offset < FStr.size() ? FStr[FPos + Offset] : QChar(); }
    QChar Peek() const { return PeekAt(0); }
    char16_t PeekUpper() const { return Peek().toUpper().unicode(); }
    static bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    int ReadDigits()
    {
        qint64 n = 0;
        while (IsDigit(Peek())) {
            // Capped at every digit, so a number of any length stays within an int.
            n = std::min<qint64>(n * 10 + (Peek().unicode() - u'0'), kOpenEnd);
            ++FPos;
        }
        return int(n);
    }
    bool TokenIs(int Index, const QString& Text) const
    {
        return Index >= 0 && Index < FAn.TagCount() && FAn.GetTokenStr(Index) == Text;
    }

    // One bound: parents, S or E, a mode letter (first bound only), a token search and a
    // number. The second bound may start right at its search ("~[x]"), from First.
    TFmtParse ParseBound(TTextRange*& Base, int& Index, bool IsFirst, const int* First)
    {
        // Set for a bound counted from the end, whose token search then runs towards the start.
        bool backward = false;
        if (!IsFirst && Peek() == u'[') {
            // The search begins at the token of the first bound, which may itself be the match.
            Index = *First;
        } else {
            // Each P climbs one parent, so "%PPS0" starts at the grandparent. The letters are read
            // in either case.
            while (PeekUpper() == u'P') {
                ++FPos;
                if (!Base || !Base->Parent())
                    return TFmtParse::Empty;
                Base = Base->Parent();
            }
            const char16_t c = PeekUpper();
            if (c != u'S' && c != u'E')
                return TFmtParse::Fail;
            ++FPos;
            if (!Base)
                return TFmtParse::Empty;
            const TTagBlockCondition* rule = Base->Rule();
            if (c == u'S') {
                Index = Base->StartIdx() + (rule ? rule->BlockOffset() : 0);
            } else {
                backward = true;
                const TTagBlockCondition* endRule = rule ? rule->BlockEndCond() : nullptr;
                // An open range has no end token yet. The far index gives empty text if used as it
                // is, and a search from it begins at the last token.
                Index = Base->IsClosed() && endRule ? Base->EndIdx() + endRule->BlockOffset() : kOpenEnd;
            }
            if (IsFirst && (PeekUpper() == u'L' || PeekUpper() == u'Z')) {
                FMode = PeekUpper();
                ++FPos;
            }
        }

        bool searched = false;
        // After a mode letter a bracket is not read as a search, so a number has to follow.
        if (FMode == 0 && Peek() == u'[') {
            ++FPos;
            QString text;
            bool closed = false;
            while (FPos < FStr.size()) {
                QChar c = FStr[FPos++];
                // A backslash takes the next character literally, which lets the sought text
                // contain a closing bracket.
                if (c == u'\\' && FPos < FStr.size()) {
                    text += FStr[FPos++];
                    continue;
                }
                if (c == u']') {
                    closed = true;
                    break;
                }
                text += c;
            }
            qsizetype a = 0;
            qsizetype b = text.size();
            // Only control characters are trimmed from both ends; blanks belong to the sought
            // text.
            while (a < b && text[a].unicode() < 32)
                ++a;
            while (b > a && text[b - 1].unicode() < 32)
                --b;
            text = text.mid(a, b - a);
            if (!closed || text.isEmpty())
                return TFmtParse::Fail;
            const TTagBlockCondition* rule = Base ? Base->Rule() : nullptr;
            if (!backward) {
                const TTagBlockCondition* endRule = rule ? rule->BlockEndCond() : nullptr;
                if (!endRule)
                    return TFmtParse::Empty;
                const int limit = Base->EndIdx() + endRule->BlockOffset();
                Index = std::max(Index, -1);
                // Indexes before the list hold no token: the search starts at its head.
                while (Index <= limit && !TokenIs(Index, text))
                    Index = Index < 0 ? 0 : Index + 1;
                // A failed search stops one past the end bound, so a number that follows still
                // counts from a defined place.
                Index = std::min(Index, limit + 1);
            } else {
                const int limit = Base->StartIdx() + (rule ? rule->BlockOffset() : 0);
                // Indexes past the list hold no token: the search starts at its last one.
                if (Index >= FAn.TagCount() && FAn.TagCount() - 1 >= limit)
                    Index = FAn.TagCount() - 1;
                while (Index >= limit && !TokenIs(Index, text))
                    --Index;
                // The mirror case: a failed search backwards stops one before the start bound.
                Index = std::max(Index, limit - 1);
            }
            searched = true;
        }

        int sign = 0;
        if (Peek() == u'+' || Peek() == u'-') {
            sign = Peek() == u'-' ? -1 : 1;
            ++FPos;
            // A sign without a number empties the whole text, while a bound with neither number
            // nor search only fails.
            if (!IsDigit(Peek()))
                return TFmtParse::Empty;
        }
        if (IsDigit(Peek())) {
            const int n = ReadDigits();
            // A plain or plus number counts towards the start of the text and a minus number
            // towards its end: from token 10, "2" gives 8 and "-2" gives 12.
            Index -= sign < 0 ? -n : n;
        } else if (!searched) {
            return TFmtParse::Fail;
        }
        return TFmtParse::Ok;
    }

    bool ValidToken(int Index) const { return Index >= 0 && Index < FAn.TagCount(); }

    // Without a mode this is the token itself. L gives its line from the beginning through the
    // token, Z the text from the token to the end of the line.
    QString TokenValue(int Index) const
    {
        if (!ValidToken(Index))
            return QString();
        const TSyntToken& token = FAn.Tags(Index);
        const TSyntMemoStrings* store = FAn.TextSource();
        if (FMode == 0 || !store)
            return FAn.GetTokenStr(Index);
        const QString& text = store->Text();
        if (FMode == u'L') {
            const int line = store->StrToCaret(token.StartPos()).Y;
            const int from = store->LineIndex(line) - 1;
            return text.mid(from, token.EndPos() - from);
        }
        // EndPos lies behind the token, so its last character is one before: for 10 to 15 that is
        // 14. A token over several lines thus runs to the end of its last line, and the maximum
        // keeps an empty token at its own start.
        const int line = store->StrToCaret(std::max(token.StartPos(), token.EndPos() - 1)).Y;
        const int to = store->LineIndex(line) - 1 + store->LineLength(line);
        return text.mid(token.StartPos(), std::max(0, to - token.StartPos()));
    }

    QString SpanText(int A, int B, int Limit) const
    {
        if (!ValidToken(A) || !ValidToken(B))
            return QString();
        // The bounds may come in either order, since numbers and searches can move them past each
        // other.
        if (A > B)
            std::swap(A, B);
        QString result;
        int used = 0;
        for (int i = A; i <= B; ++i) {
            // The limit is tested before a token is added, so the dots appear only when something
            // was left out: limit 2 on a, b, c gives "a b ...", and on a, b just "a b".
            if (used == Limit) {
                result += QStringLiteral(" ...");
                break;
            }
            // Whatever separates two tokens, line breaks included, shrinks to one blank; tokens
            // that touch stay joined.
            if (i > A && FAn.Tags(i - 1).EndPos() != FAn.Tags(i).StartPos())
                result += u' ';
            result += FAn.GetTokenStr(i);
            ++used;
        }
        return result;
    }

    const TClientSyntAnalyzer& FAn;
    const QString& FStr;
    int FPos;
    TTextRange* FRange;
    char16_t FMode = 0;  // 'L', 'Z' or none
    QString FValue;
};

}  // namespace

QString TClientSyntAnalyzer::RangeFormat(const QString& FmtStr, TTextRange* Range) const
{
    QString result = FmtStr;
    // Right to left, so that inserted text is never scanned again and the characters
    // left of the scan stay those of the format.
    for (int i = int(FmtStr.size()) - 2; i >= 0; --i) {
        if (result[i] != u'%')
            continue;
        // Starts after the percent sign. A sign in the last place has nothing to specify, which is
        // why the scan begins one character earlier.
        TFormatExpander expander(*this, result, i + 1, Range);
        switch (expander.Parse()) {
        case TFmtParse::Fail:
            break;
        case TFmtParse::Empty:
            return QString();
        case TFmtParse::Ok:
            result.replace(i, expander.End() - i, expander.Value());
            break;
        }
    }
    return result;
}

QString TClientSyntAnalyzer::GetRangeName(TTextRange* Range) const
{
    if (!Range)
        return QString();
    QString result;
    if (Range->Rule() && !Range->Rule()->NameFmt().isEmpty())
        result = RangeFormat(Range->Rule()->NameFmt(), Range);
    // The identifier token stands in when the rule has no name format and also when the format
    // came out empty.
    if (result.isEmpty() && Range->IdentIdx() >= 0 && Range->IdentIdx() < TagCount())
        result = GetTokenStr(Range->IdentIdx());
    return result;
}

QString TClientSyntAnalyzer::GetRangeGroup(TTextRange* Range) const
{
    return Range && Range->Rule() ? RangeFormat(Range->Rule()->GroupFmt(), Range) : QString();
}

QString TClientSyntAnalyzer::GetCollapsedText(TTextRange* Range) const
{
    return Range && Range->Rule() ? RangeFormat(Range->Rule()->CollapseFmt(), Range) : QString();
}

QString TClientSyntAnalyzer::GetAutoCloseText(TTextRange* Range, const QString& Indent) const
{
    if (!Range || !Range->Rule())
        return QString();
    const QString text = RangeFormat(Range->Rule()->AutoCloseText(), Range);
    QString normalized = text;
    // The pairs are replaced first; otherwise each would turn into two line breaks.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QString result;
    for (const QString& line : normalized.split(u'\n'))
        result += Indent + line + QStringLiteral("\r\n");
    // Every line was given a break, so the last one is removed: lines a and b with an indent of
    // two blanks give both indented, with a single CR LF between them.
    if (result.size() > 2)
        result.chop(2);
    return result;
}
