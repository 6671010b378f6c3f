// Finding one match of a text or an expression in a stretch of a string.

#include "editing/search/ecTextFinder.h"

#include "engine/ecStrUtils.h"
#include "engine/ecStrUtils_text.h"
#include "engine/ecZRegExpr.h"

TTextFinder::TTextFinder(QObject* Parent) : QObject(Parent) {}

TTextFinder::~TTextFinder() = default;

QString TTextFinder::LastFailureMessage() const
{
    switch (FLastFailure) {
    case TFindFailure::BadExpression:
        return QStringLiteral("Błędne wyrażenie regularne: %1").arg(FExpressionError);
    case TFindFailure::BudgetExceeded:
        return QStringLiteral("Wyrażenie regularne jest zbyt złożone dla tego tekstu; szukanie przerwano.");
    case TFindFailure::None:
        break;
    }
    return {};
}

bool TTextFinder::WordEdgesHold(const QString& Text, int Start, int Length)
{
    if (Length <= 0)
        return true;  // an empty match has no first or last character to continue a word
    const int n = int(Text.size());
    const int last = Start + Length - 1;
    if (Start > 1 && Start <= n + 1 && IsWordChar(Text[Start - 2]) && Start <= n && IsWordChar(Text[Start - 1]))
        return false;
    if (last >= 1 && last < n && IsWordChar(Text[last - 1]) && IsWordChar(Text[last]))
        return false;
    return true;
}

bool TTextFinder::PrepareExpression(int CodePage)
{
    bool changed = false;
    if (!FRegExpr) {
        FRegExpr = std::make_unique<TecRegExpr>();
        // What the user types is read as he sees it: a blank matches a blank. The engine's
        // default of skipping blanks suits lexer rules laid out over several lines, not a
        // search box, where it silently finds other text; "(?x)" still turns it on.
        FRegExpr->SetModifierX(false);
    }
    if (FRegExpr->CodePage() != uint(CodePage)) {
        FRegExpr->SetCodePage(uint(CodePage));
        changed = true;
    }
    if (FRegExpr->Expression() != FFindText) {
        FRegExpr->SetExpression(FFindText);
        changed = true;
    }
    const bool ignoreCase = !FFlags.testFlag(ftCaseSensitive);
    if (FRegExpr->ModifierI() != ignoreCase) {
        FRegExpr->SetModifierI(ignoreCase);
        changed = true;
    }
    // Compiled once per change, so a search of many positions never pays for it again and
    // the engine's own complaint about a bad expression can reach the user.
    if (changed || !FExpressionChecked) {
        FExpressionChecked = true;
        FExpressionError.clear();
        try {
            FRegExpr->Compile(FFindText);
        } catch (const ERegExprError& e) {
            FExpressionError = e.Message();
        }
    }
    if (!FExpressionError.isEmpty()) {
        FLastFailure = TFindFailure::BadExpression;
        return false;
    }
    return true;
}

bool TTextFinder::Find(const QString& Text, int& StartPos, int& EndPos, bool Backward, int CodePage)
{
    FLastFailure = TFindFailure::None;
    const int n = int(Text.size());
    if (n == 0) {
        StartPos = 1;
        EndPos = 1;
    } else {
        if (EndPos < 1 || EndPos > n)
            EndPos = n;
        if (StartPos < 1)
            StartPos = 1;
        else if (StartPos > n)
            return false;
    }
    const bool regExpr = FFlags.testFlag(ftRegularExpr);
    const bool words = FFlags.testFlag(ftWholeWordOnly);
    int first = StartPos;
    int last = EndPos;
    const int firstTried = Backward ? last : first;

    if (regExpr) {
        if (!PrepareExpression(CodePage))
            return false;
        TecRegExpr& re = *FRegExpr;
        const int step = Backward ? -1 : 1;
        for (int x = firstTried; Backward ? x >= first : x <= last; x += step) {
            // A cheap test of the first character spares the anchored match at most
            // positions of a large text.
            if (x <= n && !re.CanStartWith(Text[x - 1]))
                continue;
            int p = x;
            if (!re.Match(Text, p)) {
                // Out of budget here means out of budget nearly everywhere: stop rather
                // than stall the editor for minutes.
                if (re.BudgetExceeded()) {
                    FLastFailure = TFindFailure::BudgetExceeded;
                    return false;
                }
                continue;
            }
            const int length = p - x;
            // Repeating a search must not stop twice on the same empty match.
            if (length == 0 && x == firstTried && FLastSearchPos == x)
                continue;
            if (words && !WordEdgesHold(Text, x, length))
                continue;
            StartPos = x;
            EndPos = x + length;
            FLastSearchPos = Backward ? EndPos : StartPos;
            return true;
        }
        return false;
    }

    const int length = int(FFindText.size());
    if (last - first + 1 < length)
        return false;
    if (length > 1)
        last -= length - 1;
    if (length == 0) {
        // Every position holds the empty text; only the repeat rule passes one over.
        for (int x = Backward ? last : first; Backward ? x >= first : x <= last; x += Backward ? -1 : 1) {
            if (x == firstTried && FLastSearchPos == x)
                continue;
            StartPos = EndPos = x;
            FLastSearchPos = x;
            return true;
        }
        return false;
    }
    const Qt::CaseSensitivity cs = FFlags.testFlag(ftCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QStringView text(Text);
    // The substring search jumps from one occurrence to the next instead of comparing at
    // every position; occurrences come in the order the positions would be tried.
    qsizetype i = Backward ? text.lastIndexOf(FFindText, last - 1, cs) : text.indexOf(FFindText, first - 1, cs);
    while (i >= 0) {
        const int x = int(i) + 1;
        if (Backward ? x < first : x > last)
            break;
        if (!words || WordEdgesHold(Text, x, length)) {
            StartPos = x;
            EndPos = x + length;
            FLastSearchPos = Backward ? EndPos : StartPos;
            return true;
        }
        if (Backward) {
            if (i == 0)
                break;
            i = text.lastIndexOf(FFindText, i - 1, cs);
        } else {
            i = text.indexOf(FFindText, i + 1, cs);
        }
    }
    return false;
}

void AddToSearchHistory(QStringList& History, const QString& Text)
{
    for (qsizetype i = 0; i < History.size(); ++i) {
        if (History[i].compare(Text, Qt::CaseInsensitive) == 0) {
            History.removeAt(i);
            break;
        }
    }
    History.prepend(Text);
}

QString EncodeSearchHistory(const QStringList& History)
{
    QStringList lines;
    lines.reserve(History.size());
    for (const QString& entry : History)
        lines << QString::fromLatin1(EscapeToAnsi(entry));
    return lines.join(QStringLiteral("\r\n"));
}

QStringList DecodeSearchHistory(const QString& Encoded)
{
    QStringList out;
    if (Encoded.isEmpty())
        return out;
    const QStringList lines = Encoded.split(QStringLiteral("\n"));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        out << UnescapeFromAnsi(line.toLatin1());
    }
    return out;
}
