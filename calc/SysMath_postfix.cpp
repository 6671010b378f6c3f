// Evaluating a postfix list with a value stack: operations, literals, variables, formulas
// and history references.

#include "calc/SysMath.h"

#include "calc/SysMathErrors.h"
#include "calc/SysMathOperators.h"
#include "calc/SysMath_p.h"
#include "platform/FixedFormats.h"

using namespace sysmath;

namespace {

constexpr QChar kSeparatorWynikow = u'\u00FA';

// Optional blanks and sign, digits with an optional "." part, an optional exponent. Without
// an exponent a digit or the "." is needed; with one, an exponent digit.
bool isNumberText(QStringView t)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n && t[i] == u' ')
        ++i;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int digits = 0;
    bool dot = false;
    while (i < n && isDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < n && t[i] == u'.') {
        dot = true;
        ++i;
        while (i < n && isDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        int exponentDigits = 0;
        while (i < n && isDigit(t[i])) {
            ++i;
            ++exponentDigits;
        }
        return i == n && exponentDigits > 0;
    }
    return i == n && (digits > 0 || dot);
}

// The value of a text that passed isNumberText. The forms without mantissa digits (".",
// "e5") and values beyond the double range have none: a general failure.
double numberValue(const QString& t)
{
    double x = 0;
    if (!TryStrToFloat(t, x))
        throw ECalcGeneral(QStringLiteral("Not a convertible number: ") + t);
    return x;
}

// A value handed to a formula or a condition. The empty value stands for nothing the
// formula could use.
const CalcValue& argumentWzoru(const CalcValue& v)
{
    if (v.IsEmpty())
        throw ECalcNoText(QStringLiteral("The empty value cannot be a formula argument"));
    return v;
}

bool rownaZeru(const CalcValue& w)
{
    CalcComplex z;
    return TryToComplex(w, z) && !CalcIsTrue(z);
}

}  // namespace

// The arguments of the formula being evaluated, visible to the nested evaluations of its body.
class TObliczenia::Ramka {
public:
    Ramka(TObliczenia& e, Argumenty args) : m_e(e) { m_e.m_ramki.push_back(std::move(args)); }
    ~Ramka() { m_e.m_ramki.pop_back(); }
    Ramka(const Ramka&) = delete;
    Ramka& operator=(const Ramka&) = delete;

private:
    TObliczenia& m_e;
};

CalcValue TObliczenia::Rezultat()
{
    wyzerujKody();
    if (m_glebokosc == 0)
        m_uzyciaWzorow = 0;
    // One level, so the commands it nests count toward this evaluation's budget.
    Zagniezdzenie g(m_glebokosc);
    return WykonajONP(FONP.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
}

const CalcValue* TObliczenia::parametr(const QString& t) const
{
    if (m_ramki.empty() || t.size() < 3 || t.front() != u'$' || t.back() != u'$')
        return nullptr;
    const QStringView digits = QStringView(t).mid(1, t.size() - 2);
    for (QChar c : digits)
        if (!isDigit(c))
            return nullptr;
    bool ok = false;
    const int k = digits.toInt(&ok);
    const Argumenty& args = m_ramki.back();
    if (!ok || k >= static_cast<int>(args.size()))
        return nullptr;
    return &args[static_cast<size_t>(k)];
}

QString TObliczenia::wstawParametry(const QString& t) const
{
    if (m_ramki.empty())
        return t;
    // The parameters' names inside a text of the body were replaced by placeholders when the
    // formula was defined; the text shows the argument there, as it was written before.
    QString out = t;
    const Argumenty& args = m_ramki.back();
    for (size_t k = 0; k < args.size(); ++k) {
        const QString placeholder = u'$' + QString::number(k) + u'$';
        if (out.contains(placeholder))
            out = zamienCaleSlowa(out, placeholder, u'(' + CalcTextForm(args[k]) + u')');
    }
    return out;
}

void TObliczenia::wywolajFunkcje(const TFunkcjeDane& f, TStos& stos)
{
    const int n = f.Argumentow();
    if (stos.Ilosc() < n) {
        ustawKod(kbLiczbaArgumentow);
        return;
    }
    Argumenty args(static_cast<size_t>(n));
    for (int k = n - 1; k >= 0; --k)
        args[static_cast<size_t>(k)] = stos.ZdejmijWartosc();
    CalcValue wynik;
    try {
        f.Adres()(CalcArgs(args), wynik);
    } catch (const ECalcDivision&) {
        ustawKod(kbPrzetwarzanie);
        FPrzyczyna = QStringLiteral("dzielenie przez zero");
        return;
    } catch (const std::exception&) {
        ustawKod(kbPrzetwarzanie);
        return;
    }
    // A failed operation leaves its code and no result.
    if (!wynik.IsEmpty())
        stos.Dodaj(wynik);
}

CalcValue TObliczenia::WykonajONP(const QStringList& FWynikONP)
{
    TStos stos;
    for (const QString& t : FWynikONP) {
        if (kodUstawiony())
            break;
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            CalcValue m = macierz(t);
            if (!kodUstawiony() && !m.IsEmpty())
                stos.Dodaj(m);
        } else if (const TFunkcjeDane* f = FunkcjeInfo(FunkcjeID(t))) {
            wywolajFunkcje(*f, stos);
        } else if (const CalcValue* arg = parametr(t)) {
            stos.Dodaj(*arg);
        } else if (isNumberText(t)) {
            stos.Dodaj(CalcComplex(numberValue(t), 0));
        } else if (const int id = zmiennaDokladnie(t); id >= 0) {
            CalcValue w = rozwiazZmienna(id, t, stos);
            if (!kodUstawiony())
                stos.Dodaj(w);
        } else if (t.startsWith(u'#')) {
            bool ok = false;
            const int k = QStringView(t).mid(1).toInt(&ok);
            const TDane* wpis = ok ? FHistoria.at(k - 1) : nullptr;
            if (!wpis) {
                ustawKod(kbHistoria);
                break;
            }
            stos.Dodaj(wpis->Wartosc());
        } else if (t.endsWith(u'i')) {
            const QString s = t.size() == 1 ? QStringLiteral("1") : t.left(t.size() - 1);
            if (isNumberText(s))
                stos.Dodaj(CalcComplex(0, numberValue(s)));
            else
                stos.Dodaj(CalcValue::FromText(t));  // hi, 2pi: a text
        } else if (t.startsWith(u'"') || t.startsWith(u'\'')) {
            stos.Dodaj(CalcValue::FromText(wstawParametry(t)));
        } else {
            ustawKod(kbSkladnia);
            break;
        }
    }
    if (kodUstawiony())
        return {};
    if (!stos.Istnieje())
        return {};
    CalcValue wynik = stos.ZdejmijWartosc();
    if (stos.Istnieje()) {
        ustawKod(kbSkladnia);
        return {};
    }
    return wynik;
}

CalcValue TObliczenia::macierz(const QString& t)
{
    QString s = t.mid(1, t.size() - 2);
    if (!s.startsWith(u'['))
        s = u'[' + s + u']';
    const qsizetype n = s.size();

    std::vector<CalcValue> bufor;  // as large as the literal needs
    qint64 wiersze = 0;
    qint64 L = 0;
    auto element = [&](qsizetype from, qsizetype to) {
        bufor.push_back(WykonajKomende(trimmed(s.mid(from, to - from)), false));
        return !kodUstawiony();
    };

    qsizetype q = 0;
    while (q < n) {
        if (kodUstawiony())
            break;
        // A row is bracketed; text standing between rows without one runs to the next "]".
        if (s[q] == u'[')
            ++q;
        qsizetype start = q;
        int depth = 0;
        bool inString = false;
        for (; q < n && s[q] != u']'; ++q) {
            const QChar c = s[q];
            if (c == u'"')
                inString = !inString;
            else if (!inString && c == u'(')
                ++depth;
            else if (!inString && c == u')')
                --depth;
            else if (!inString && c == u',' && depth == 0) {
                if (!element(start, q))
                    return {};
                start = q + 1;
            }
        }
        if (!trimmed(s.mid(start, q - start)).isEmpty() && !element(start, q))
            return {};
        const qint64 count = static_cast<qint64>(bufor.size());
        if (L == 0 && count > 0) {
            L = count;
        } else if (L > 0 && count % L != 0) {
            ustawKod(kbElementyMacierzy);
            break;
        }
        ++wiersze;
        ++q;
        while (q < n && (isBlank(s[q]) || s[q] == u','))
            ++q;
    }
    if (kodUstawiony() || L == 0)
        return {};

    const qint64 count = static_cast<qint64>(bufor.size());
    if (count > wiersze * L)
        throw ECalcGeneral(QStringLiteral("Matrix literal rows of unequal length"));
    if (count < wiersze * L) {
        // An empty row ([[1,2],[]]) would leave holes in the matrix.
        ustawKod(kbElementyMacierzy);
        return {};
    }
    CalcMatrix m(static_cast<int>(wiersze), static_cast<int>(L));
    for (qint64 k = 0; k < count; ++k)
        m.At(static_cast<int>(k / L), static_cast<int>(k % L)) = std::move(bufor[static_cast<size_t>(k)]);
    return m;
}

CalcValue TObliczenia::rozwiazZmienna(int id, const QString& t, TStos& stos)
{
    // The pieces are taken as they stand now: a condition or a body may redefine the name.
    std::vector<Wpis> kandydaci{FZmienne[static_cast<size_t>(id)]};
    const QString prefix = t + u'#';
    for (size_t i = static_cast<size_t>(id) + 1; i < FZmienne.size(); ++i)
        if (FZmienne[i]->Nazwa().startsWith(prefix))
            kandydaci.push_back(FZmienne[i]);

    Wpis E;
    for (const Wpis& kandydat : kandydaci) {
        if (kandydat->Warunek().isEmpty()) {
            E = kandydat;
            break;
        }
        // The condition sees the arguments without taking them from the stack.
        const int A = kandydat->Argumentow();
        Argumenty args(static_cast<size_t>(A));
        for (int d = 0; d < A; ++d) {
            const TDane* item = stos.peek(d);
            if (!item) {
                ustawKod(kbLiczbaArgumentow);
                return {};
            }
            args[static_cast<size_t>(A - 1 - d)] = argumentWzoru(item->Wartosc());
        }
        CalcValue w;
        {
            Ramka ramka(*this, std::move(args));
            w = WykonajKomende(kandydat->Warunek(), false);
        }
        if (kodUstawiony())
            return {};
        if (w.IsEmpty() || !rownaZeru(w)) {
            E = kandydat;
            break;
        }
    }
    if (!E) {
        ustawKod(kbDziedzina);
        return {};
    }

    const int A = E->Argumentow();
    Argumenty args(static_cast<size_t>(A));
    for (int k = A - 1; k >= 0; --k) {
        if (!stos.Istnieje()) {
            ustawKod(kbLiczbaArgumentow);
            return {};
        }
        args[static_cast<size_t>(k)] = argumentWzoru(stos.ZdejmijWartosc());
    }

    if (!E->isFormula()) {
        // A stored value comes back as it was; the empty value (a failed assignment) has
        // nothing to give.
        if (E->Wartosc().IsEmpty())
            throw ECalcNoText(QStringLiteral("The variable holds no value"));
        return E->Wartosc();
    }

    SprawdzPrzerwanie();
    if (++m_uzyciaWzorow > kMaxUzycWzorow)
        throw ECalcGeneral(QStringLiteral("Too many formula uses in one command"));
    const QString tekst = CalcTextForm(E->Wartosc());
    Ramka ramka(*this, std::move(args));
    if (E->Wynikow() < 2)
        return WykonajKomende(tekst, false);

    const QStringList czesci = tekst.split(kSeparatorWynikow);
    CalcMatrix m(1, E->Wynikow());
    // Every part before a separator is one result.
    for (int c = 0; c < E->Wynikow() && c < czesci.size() - 1; ++c) {
        m.At(0, c) = WykonajKomende(trimmed(czesci[c]), false);
        if (kodUstawiony())
            return {};
    }
    return m;
}
