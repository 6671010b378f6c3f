// Line starts, white space, small searches and the escaping of search histories.

#include "engine/ecStrUtils_text.h"

#include "engine/ecStrUtils_chars.h"

#include <algorithm>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

namespace {

// One collator per strength, opened once for the user's locale; ICU allows concurrent
// comparisons on a shared collator.
struct Collators {
    // Either pointer stays null when ICU cannot open a collator, so callers test it and fall back
    // to Qt comparisons.
    UCollator* exact = nullptr;   // tertiary: case and accents count
    UCollator* noCase = nullptr;  // secondary: accents count, case does not
    Collators()
    {
        UErrorCode err = U_ZERO_ERROR;
        exact = ucol_open(uloc_getDefault(), &err);
        if (U_FAILURE(err))
            exact = nullptr;
        // Reset before the second open, because ICU calls return at once when the code passed in
        // already holds a failure; otherwise one failed open would also cost the second collator.
        err = U_ZERO_ERROR;
        noCase = ucol_open(uloc_getDefault(), &err);
        if (U_FAILURE(err))
            noCase = nullptr;
        if (exact)
            ucol_setStrength(exact, UCOL_TERTIARY);
        if (noCase)
            ucol_setStrength(noCase, UCOL_SECONDARY);
    }
    ~Collators()
    {
        ucol_close(exact);
        ucol_close(noCase);
    }
};

const Collators& TheCollators()
{
    // Built on the first call, and C++ guarantees that concurrent first calls construct it once.
    // The locale is read at that moment, so a later change of the default locale does not reach
    // these collators.
    static const Collators c;
    return c;
}

// The value of `digits` hex digits at `from`, or -1 when any is missing or no hex digit.
int HexAt(QStringView s, qsizetype from, int digits)
{
    // Checked before any digit is read, so the loop below needs no bounds test. The callers' 2 or
    // 4 digits give at most 0xFFFF, which keeps -1 free as the failure value.
    if (from + digits > s.size())
        return -1;
    int v = 0;
    for (int k = 0; k < digits; ++k) {
        const int d = HexDigitValue(s[from + k].unicode());
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

}  // namespace

// Each break closes the line whose start is held in `pending` and sets the next start just after
// the break. The last line has no break to close it, so it is added after the scan. For "a\r\nb"
// the starts are 0 and 3 and the result is 2. Offsets and count are int, so the text must fit that
// range.
int BuildLineStarts(QStringView S, QList<int>* List)
{
    if (List)
        List->clear();
    if (S.isEmpty())
        return 0;
    int count = 0;
    int pending = 0;
    const auto lineEndsAt = [&](qsizetype last) {
        if (List)
            List->append(pending);
        ++count;
        pending = int(last + 1);
    };
    if (!S.contains(u'\r')) {
        // Most texts break lines with LF alone: Qt's vectorised search then finds each
        // break instead of a test per character.
        for (qsizetype i = S.indexOf(u'\n'); i >= 0; i = S.indexOf(u'\n', i + 1))
            lineEndsAt(i);
    } else {
        const char16_t* p = S.utf16();
        const qsizetype n = S.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = p[i];
            if (c != u'\n' && c != u'\r')
                continue;
            // Steps onto the LF of a CR LF pair, so the pair counts as one break and the next line
            // starts after both characters.
            if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
                ++i;
            lineEndsAt(i);
        }
    }
    if (List)
        List->append(pending);
    return count + 1;
}

bool IsStringBlank(QStringView S)
{
    for (QChar c : S)
        if (!IsSpaceChar(c))
            return false;
    return true;
}

// A space is written at the first blank of a run, before it is known whether more text follows, so
// trailing white space survives as one space: "  a \t b " becomes "a b ".
void CollapseSpaces(QString& S)
{
    QString out;
    out.reserve(S.size());
    bool inRun = true;  // leading white space is dropped, not collapsed
    bool started = false;
    for (QChar c : std::as_const(S)) {
        if (IsSpaceChar(c)) {
            if (started && !inRun)
                out.append(u' ');
            inRun = true;
        } else {
            out.append(c);
            inRun = false;
            started = true;
        }
    }
    S = out;
}

// Only LF is counted, so CR LF adds one and a lone CR nothing. Reaching the end gives -1 even when
// line feeds were passed. A `Pos` below 1 is left as it is and gives 0.
int SkipSpaces(QStringView S, int& Pos)
{
    int lineFeeds = 0;
    while (Pos >= 1 && Pos <= S.size() && IsSpaceChar(S[Pos - 1])) {
        if (S[Pos - 1] == u'\n')
            ++lineFeeds;
        ++Pos;
    }
    return Pos > S.size() ? -1 : lineFeeds;
}

// Stops on the line break itself, leaving `Pos` there and returning false.
bool SkipSpacesInLine(QStringView S, int& Pos)
{
    while (Pos >= 1 && Pos <= S.size() && IsSpaceChar(S[Pos - 1]) && !IsLineBreakChar(S[Pos - 1]))
        ++Pos;
    return Pos > S.size();
}

int PosFrom(QStringView SubStr, QStringView S, int From)
{
    if (SubStr.isEmpty())
        return 0;
    // Converts between the 1-based interface and Qt's 0-based index: looking for "b" in "abcb"
    // from 3 searches from offset 2, finds offset 3 and returns 4.
    const qsizetype i = S.indexOf(SubStr, std::max(From, 1) - 1);
    return i < 0 ? 0 : int(i + 1);
}

bool SameStrAt(QStringView Text, QStringView Str, bool IgnoreCase, int Index, int Len)
{
    if (Len <= 0)
        return true;
    // An `Index` below 1 reads from the start and one past the end gives an empty piece. Near the
    // end the piece is shorter than `Len`, and it is then compared as it is with the start of
    // `Str`.
    const qsizetype from = std::clamp<qsizetype>(qsizetype(Index) - 1, 0, Text.size());
    const QStringView a = Text.mid(from, std::min<qsizetype>(Len, Text.size() - from));
    const QStringView b = Str.left(Len);
    if (a == b)
        return true;
    const Collators& c = TheCollators();
    UCollator* coll = IgnoreCase ? c.noCase : c.exact;
    // Without a collator an exact comparison has already failed at the test above, so only the
    // case-insensitive one still needs work.
    if (!coll)
        return IgnoreCase && a.compare(b, Qt::CaseInsensitive) == 0;
    return ucol_strcoll(coll, reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                        reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size())) == UCOL_EQUAL;
}

int LocaleCompareStr(QStringView A, QStringView B, bool IgnoreCase)
{
    // Folding both sides and starting again keeps the result 0 for strings that differ only in
    // case, and lets the ordering below work on the folded text alone.
    if (IgnoreCase) {
        const QString a = A.toString().toCaseFolded();
        const QString b = B.toString().toCaseFolded();
        return LocaleCompareStr(a, b, false);
    }
    // The code-unit order is the starting result. The collator overrides it only when it sees a
    // difference, so distinct strings never compare as 0, and the order still holds when there is
    // no collator.
    int result = A.compare(B, Qt::CaseSensitive);
    if (result == 0)
        return 0;
    if (UCollator* coll = TheCollators().exact) {
        const UCollationResult r =
            ucol_strcoll(coll, reinterpret_cast<const UChar*>(A.utf16()), int32_t(A.size()),
                         reinterpret_cast<const UChar*>(B.utf16()), int32_t(B.size()));
        if (r != UCOL_EQUAL)
            result = r == UCOL_LESS ? -1 : 1;
    }
    return result < 0 ? -1 : 1;
}

// Tries each start position in turn. With "bc" in "abcabc" the last possible start is 6 - 2 + 1 =
// 5, so a backward search from 6 begins at 5 and matches there. A `StartPos` of 0 searches
// forwards from 1, but backwards it finds nothing.
int FindSubStrDirectional(QStringView Text, QStringView SubStr, int StartPos, bool Back, bool IgnoreCase)
{
    const qsizetype textLen = Text.size();
    const qsizetype subLen = SubStr.size();
    if (textLen == 0 || subLen == 0 || subLen > textLen)
        return 0;
    const int lastStart = int(textLen - subLen + 1);
    if (StartPos > textLen)
        StartPos = int(textLen);
    else if (StartPos < 0)
        StartPos = 1;

    // Does no bounds check: `pos` must lie between 1 and `lastStart`, which both loops below
    // ensure.
    auto matchesAt = [&](int pos) {
        const QChar* t = Text.data() + (pos - 1);
        const QChar* s = SubStr.data();
        for (qsizetype k = 0; k < subLen; ++k) {
            if (t[k] == s[k])
                continue;
            if (!IgnoreCase || UpCaseChar(t[k]) != UpCaseChar(s[k]))
                return false;
        }
        return true;
    };

    if (Back) {
        for (int pos = std::min(StartPos, lastStart); pos >= 1; --pos)
            if (matchesAt(pos))
                return pos;
    } else {
        for (int pos = std::max(StartPos, 1); pos <= lastStart; ++pos)
            if (matchesAt(pos))
                return pos;
    }
    return 0;
}

QByteArray EscapeToAnsi(QStringView S)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(S.size());
    for (QChar ch : S) {
        const char16_t c = ch.unicode();
        // The two marker characters are escaped as well, or a literal "#41" in the text would be
        // read back as "A". "#" itself becomes "#23". Values here stay below 0x25, so two digits
        // are enough.
        if (c < 32 || c == u'#' || c == u'$') {
            out.append('#');
            out.append(hex[c >> 4]);
            out.append(hex[c & 15]);
        } else if (c > 255) {
            out.append('$');
            out.append(hex[c >> 12]);
            out.append(hex[(c >> 8) & 15]);
            out.append(hex[(c >> 4) & 15]);
            out.append(hex[c & 15]);
        } else {
            out.append(char(c));
        }
    }
    return out;
}

QString UnescapeFromAnsi(const QByteArray& S)
{
    // The bytes are the characters U+0020-U+00FF themselves, whatever the code page:
    // reading them through the ANSI code page would turn "¥" into "Ą".
    const QString in = QString::fromLatin1(S);
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        const int digits = c == u'#' ? 2 : c == u'$' ? 4 : 0;
        if (digits) {
            // Decoded characters are not scanned again: "#2341" gives "#" followed by "41", which
            // is what makes this the inverse of EscapeToAnsi.
            const int v = HexAt(in, i + 1, digits);
            if (v >= 0) {
                out.append(QChar(char16_t(v)));
                i += digits;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Delimited text

namespace {

// Goes by code value rather than by IsSpaceChar: control characters count as blanks, a no-break
// space does not.
bool IsDelimitedBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

}  // namespace

QString TzStringList::DelimitedText() const
{
    // Without the quotes a single empty item would give "", which SetDelimitedText reads as a list
    // with no items. In longer lists the delimiters already show where empty items are.
    if (size() == 1 && at(0).isEmpty())
        return QString(QuoteChar) + QuoteChar;
    QString out;
    for (qsizetype i = 0; i < size(); ++i) {
        const QString& item = at(i);
        const bool quote = std::any_of(item.cbegin(), item.cend(), [&](QChar c) {
            return c == QuoteChar || c == Delimiter || (!StrictDelimiter && IsDelimitedBlank(c));
        });
        if (i > 0)
            out += Delimiter;
        if (quote) {
            QString doubled = item;
            doubled.replace(QuoteChar, QString(QuoteChar) + QuoteChar);
            out += QuoteChar + doubled + QuoteChar;
        } else {
            out += item;
        }
    }
    return out;
}

// Reads one item per turn of the loop, then the delimiter after it if there is one. When not
// strict, a blank alone also separates, so `a b,"c d",` gives "a", "b", "c d" and an empty item.
// `Text` is only a view and the list is cleared first, so it must not point into a string that
// this list alone keeps alive.
void TzStringList::SetDelimitedText(QStringView Text)
{
    clear();
    const qsizetype n = Text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        if (!StrictDelimiter)
            while (i < n && IsDelimitedBlank(Text[i]))
                ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (Text[i] == QuoteChar) {
            ++i;
            while (i < n) {
                if (Text[i] == QuoteChar) {
                    // A doubled quote stands for one quote character and the item goes on; a
                    // single one closes it.
                    if (i + 1 < n && Text[i + 1] == QuoteChar) {
                        item += QuoteChar;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += Text[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && Text[i] != Delimiter && (StrictDelimiter || !IsDelimitedBlank(Text[i])))
                ++i;
            item = Text.mid(start, i - start).toString();
        }
        append(item);
        skipBlanks();
        if (i < n && Text[i] == Delimiter) {
            // The loop ends once the delimiter is passed, so the empty item after a final
            // delimiter has to be added here.
            if (i + 1 == n)
                append(QString());
            ++i;
            skipBlanks();
        }
    }
}

QStringList SplitLines(QStringView S)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(S.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < S.size() && S[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last break is a line of its own. When the break ends the text nothing is
    // added, so "a\n" gives one line where BuildLineStarts counts two.
    if (start < S.size())
        lines.append(S.mid(start).toString());
    return lines;
}

// ---------------------------------------------------------------------------------------
// Line-break formats

QString LineBreakOf(TTextFormat Format)
{
    switch (Format) {
    case tfCR: return QStringLiteral("\r");
    case tfNL: return QStringLiteral("\n");
    default: return QStringLiteral("\r\n");
    }
}

// Copies the text in stretches: `copied` marks how far the source has been taken over, and breaks
// that already match stay inside the pending stretch. With "a\r\nb\nc" and LF, only the CR LF is
// replaced, and "b\nc" is appended in one piece at the end.
QString WithLineBreaks(const QString& Text, const QString& Break)
{
    const qsizetype n = Text.size();
    QString out;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        const qsizetype end = c == u'\r' && i + 1 < n && Text[i + 1] == u'\n' ? i + 2 : i + 1;
        if (QStringView(Text).sliced(i, end - i) != Break) {
            // `out` stays null until the first break that differs; the test after the loop relies
            // on this to return the original text.
            if (out.isNull())
                out.reserve(n + n / 8);
            out.append(QStringView(Text).sliced(copied, i - copied));
            out.append(Break);
            copied = end;
        }
        // Leaves `i` on the last character of the break, so the LF of a CR LF pair is not taken
        // for a second break.
        i = end - 1;
    }
    if (out.isNull())
        return Text;  // nothing to change: no copy
    out.append(QStringView(Text).sliced(copied));
    return out;
}
