// Reading an infix expression into a postfix list with one operator stack.

#include "calc/SysMath.h"

#include "calc/SysMathErrors.h"
#include "calc/SysMath_p.h"

using namespace sysmath;

namespace {

// Priorities on the operator stack besides those of the function table.
constexpr int kPriorytetNawiasu = 0;
// This ranks just above the parenthesis's 0, so the comma branch can drain what lies above it and
// stop at the nearest comma or "(" by comparing priorities alone.
constexpr int kPriorytetPrzecinka = 1;
constexpr int kPriorytetZmiennej = 15;

// The apostrophe and the full stop belong to a word here, so a derivative's name such as f' is
// read as one token.
bool isWordChar(QChar c) { return isIdentChar(c) || c == u'\'' || c == u'.'; }

// After these (or at the start) a minus negates; after anything else it subtracts.
bool poprzedzaZnak(const QString& prev)
{
    static const QStringList kList = QStringLiteral("( [ { , * / < > = <= >= <> <=> => & && | ||").split(u' ');
    return prev.isEmpty() || kList.contains(prev);
}

// Turns \\, \" and \' into their second character and \n into CR LF. An unknown escape keeps its
// backslash, and so does one at the very end. Both characters of a pair are consumed at once, so
// the second backslash of \\n cannot start a new escape: the result is a backslash and an n.
QString escapes(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'\\' && i + 1 < raw.size()) {
            const QChar n = raw[i + 1];
            if (n == u'\\' || n == u'"' || n == u'\'') {
                out += n;
                ++i;
                continue;
            }
            if (n == u'n') {
                out += u"\r\n";
                ++i;
                continue;
            }
        }
        out += raw[i];
    }
    return out;
}

}  // namespace

// Reads S0 in one pass: operands go straight to onp, while operators and names wait in stos until
// a token of no higher priority, a comma, a ")" or the end moves them out. WykonajONP then
// computes the list. On failure the value returned is empty, the error code stays set and the
// history is untouched.
CalcValue TObliczenia::Wykonaj(const QString& S0, bool DodacDoHistorii)
{
    wyzerujKody();
    // The counter restarts at depth 0 alone, so evaluations nested in one command add to the same
    // count.
    if (m_glebokosc == 0)
        m_uzyciaWzorow = 0;
    const QString S = trimmed(S0);
    const qsizetype n = S.size();
    TStos stos;
    QStringList onp;
    QString prev;
    // Gives a null character past the end, so the two-character lookahead below needs no bounds
    // checks.
    auto at = [&](qsizetype i) { return i < n ? S[i] : QChar(); };
    // Entries of equal priority leave too, which makes operators group from the left: 7-3-2
    // becomes "7 3 - 2 -", that is 2 and not 6.
    auto moveOut = [&](int priority) {
        while (stos.Istnieje() && stos.AktualnyPriorytet() >= priority)
            onp << stos.Zdejmij().AsText();
    };

    qsizetype p = 0;
    while (p < n) {
        const qsizetype start = p;
        if (isWordChar(S[p]))
            while (p < n && isWordChar(S[p]))
                ++p;
        else
            ++p;
        QString tok = S.mid(start, p - start);

        const QChar c = tok[0];
        // The three-character sign has to be tried before "<=", which would otherwise take its
        // first two characters and leave a ">".
        if (c == u'<' && at(p) == u'=' && at(p + 1) == u'>') {
            tok = QStringLiteral("=");
            p += 2;
        } else if (c == u'<' && at(p) == u'=') {
            tok = QStringLiteral("<=");
            ++p;
        } else if (c == u'<' && at(p) == u'>') {
            tok = QStringLiteral("<>");
            ++p;
        } else if (c == u'>' && at(p) == u'=') {
            tok = QStringLiteral(">=");
            ++p;
        } else if (c == u'=' && at(p) == u'>') {
            tok = QStringLiteral("=>");
            ++p;
        } else if (c == u'&' && at(p) == u'&') {
            tok = QStringLiteral("&&");
            ++p;
        } else if (c == u'|' && at(p) == u'|') {
            tok = QStringLiteral("||");
            ++p;
        } else if (FString && tok == u"\"") {
            qsizetype q = p;
            while (q < n) {
                // Skips the escaped character as well, so \" does not close the text. A backslash
                // in last place carries q to n + 1, which the std::min below brings back to n.
                if (S[q] == u'\\') {
                    q += 2;
                    continue;
                }
                if (S[q++] == u'"')
                    break;
            }
            q = std::min(q, n);
            tok = escapes(S.mid(start, q - start));
            p = q;
        } else if (FString && tok == u"'") {
            // Without a closing apostrophe the literal takes the rest of the line.
            const qsizetype close = S.indexOf(u'\'', p);
            const qsizetype q = close < 0 ? n : close + 1;
            tok = S.mid(start, q - start);
            p = q;
        } else if (tok == u"[") {
            // A whole matrix literal, nested brackets included, is one token.
            int depth = 1;
            // Commas inside the literal are swallowed here and never reach the comma branch. If a
            // bracket stays open, the token runs to the end.
            qsizetype q = p;
            while (q < n) {
                const QChar ch = S[q++];
                if (ch == u'[')
                    ++depth;
                else if (ch == u']' && --depth == 0)
                    break;
            }
            tok = S.mid(start, q - start);
            p = q;
        }

        // Leaves before prev is set, so a minus after "( " still sees the "(" and negates.
        if (isBlank(tok[0]))
            continue;
        if (tok == u"-" && poprzedzaZnak(prev))
            tok = QStringLiteral("zmienznak");

        if (tok == u",") {
            // Finishes the argument before this comma. The previous comma is then replaced, so a
            // parenthesis level holds one at a time. With sub a stored formula, "sub(5, 3)" gives
            // "5 3 sub".
            while (stos.Istnieje() && stos.AktualnyPriorytet() > kPriorytetPrzecinka)
                onp << stos.Zdejmij().AsText();
            if (stos.Istnieje() && stos.AktualnyPriorytet() == kPriorytetPrzecinka)
                stos.Zdejmij();
            stos.Dodaj(tok, CalcComplex(kPriorytetPrzecinka));
        } else if (tok == u"(") {
            stos.Dodaj(tok, CalcComplex(kPriorytetNawiasu));
        } else if (tok == u")") {
            // An unmatched ")" finds no "(" and is thereby ignored.
            while (stos.Istnieje() && stos.AktualnyPriorytet() != kPriorytetNawiasu) {
                // Must be read before Zdejmij, which removes the entry whose priority is asked
                // for.
                const bool comma = stos.AktualnyPriorytet() == kPriorytetPrzecinka;
                const CalcValue name = stos.Zdejmij();
                if (!comma)
                    onp << name.AsText();
            }
            stos.Zdejmij();
        } else if (const TFunkcjeDane* f = FunkcjeInfo(FunkcjeID(tok))) {
            // The function table is asked before the variables, so a variable stored as sin never
            // hides the function.
            moveOut(f->Priorytet());
            stos.Dodaj(tok, CalcComplex(f->Priorytet()));
        } else if (ZmienneID(tok) >= 0) {
            // A variable waits on the stack like an operator because it may be a formula with
            // arguments: "sub 7 2" gives "7 2 sub".
            moveOut(kPriorytetZmiennej);
            stos.Dodaj(tok, CalcComplex(kPriorytetZmiennej));
        } else {
            onp << trimmed(tok);
        }
        prev = tok;
    }
    // What is left goes out top first; a stray "(" or "," then fails as an unknown token.
    while (stos.Istnieje())
        onp << stos.Zdejmij().AsText();

    CalcValue wynik;
    try {
        Zagniezdzenie g(m_glebokosc);
        // Thrown inside the try, so too deep a nesting ends as an error code and not as an
        // exception for the caller.
        if (m_glebokosc > kMaxZagniezdzenie)
            throw ECalcGeneral(QStringLiteral("Evaluations nested too deeply"));
        wynik = WykonajONP(onp);
    } catch (const std::exception&) {
        // Out of memory included: a command that asks for too much fails like any other.
        if (FKodError == kbBrak && GlobalKodError == kbBrak)
            ustawKod(kbNieznany);
    }

    // Rebuilt before the error check, so the postfix text, one token per line, is there for a
    // failed evaluation too.
    FONP.clear();
    for (const QString& t : onp)
        FONP += t + QStringLiteral("\r\n");

    if (kodUstawiony())
        return {};
    if (DodacDoHistorii)
        FHistoria.Dodaj(wynik);
    return wynik;
}
