// The command grammar: comments, value assignments and formula definitions.

#include "calc/SysMath.h"

#include "calc/SysMathErrors.h"
#include "calc/SysMath_p.h"

using namespace sysmath;

namespace {

// The result separator of a formula with several results.
constexpr QChar kSeparatorWynikow = u'\u00FA';

// Reads the parameter list of a head "name(a, b)". Blanks around a parameter are dropped;
// a head without ")" or with a parameter that is no identifier is no definition, because a
// parameter that cannot be found as a whole word in the body would silently stay unbound.
bool czytajParametry(const QString& head, QString& nazwa, QStringList& parametry)
{
    const qsizetype open = head.indexOf(u'(');
    if (open < 0) {
        nazwa = head;
        return TObliczenia::isIdentyfikator(head);
    }
    nazwa = head.left(open);
    if (!TObliczenia::isIdentyfikator(nazwa))
        return false;
    const qsizetype close = head.indexOf(u')', open);
    if (close < 0)
        return false;
    const QString lista = trimmed(head.mid(open + 1, close - open - 1));
    if (lista.isEmpty())
        return true;
    for (const QString& p : lista.split(u',')) {
        const QString name = trimmed(p);
        if (name.isEmpty() || !TObliczenia::isIdentyfikator(name))
            return false;
        parametry << name;
    }
    return true;
}

// Splits a piece in braces, "{text, condition}..." with the "{" already removed, at its
// closing "}" of depth 0. Returns the position of that "}" (or of the last character).
qsizetype dzielKlamre(const QString& body, QString& tekst, QString& warunek)
{
    int depth = 0;
    qsizetype comma = -1;
    qsizetype stop = body.size() - 1;
    for (qsizetype k = 0; k < body.size(); ++k) {
        const QChar c = body[k];
        if (c == u'}' && depth == 0) {
            stop = k;
            break;
        }
        if (c == u'(' || c == u'{')
            ++depth;
        else if (c == u')' || c == u'}')
            --depth;
        else if (c == u',' && depth == 0)
            comma = k;
    }
    if (comma < 0) {
        // No condition given: the piece applies unconditionally.
        tekst = body.left(stop);
        warunek.clear();
    } else {
        tekst = body.left(comma);
        warunek = trimmed(body.mid(comma + 1, stop - comma - 1));
    }
    return stop;
}

// "(a, b, c)" whose first parenthesis closes at the last character becomes the items
// a, b, c; anything else stays one item.
QStringList elementyListy(const QString& tekst)
{
    if (!tekst.startsWith(u'('))
        return {tekst};
    int depth = 0;
    for (qsizetype k = 0; k < tekst.size(); ++k) {
        if (tekst[k] == u'(')
            ++depth;
        else if (tekst[k] == u')')
            --depth;
        if (depth == 0 && k != tekst.size() - 1)
            return {tekst};
    }
    if (depth != 0)
        return {tekst};
    const QString inner = tekst.mid(1, tekst.size() - 2);
    QStringList items;
    qsizetype start = 0;
    depth = 0;
    for (qsizetype k = 0; k < inner.size(); ++k) {
        if (inner[k] == u'(')
            ++depth;
        else if (inner[k] == u')')
            --depth;
        else if (inner[k] == u',' && depth == 0) {
            items << inner.mid(start, k - start);
            start = k + 1;
        }
    }
    items << inner.mid(start);
    return items;
}

QString pochodna(const QString& nazwa)
{
    // The five-point difference (f(x-2h) - 8 f(x-h) + 8 f(x+h) - f(x+2h)) / 12h, h = 0.01.
    const QString h2 = CalcNumberText(0.02);
    const QString h1 = CalcNumberText(0.01);
    return QStringLiteral("(%1($0$-%2)-8*%1($0$-%3)+8*%1($0$+%3)-%1($0$+%2))/%4")
        .arg(nazwa, h2, h1, CalcNumberText(0.12));
}

}  // namespace

void TObliczenia::WykonajKomende(CalcValue& Wynik, const QString& S, bool DodacDoHistorii)
{
    Wynik = CalcValue();
    Wynik = WykonajKomende(S, DodacDoHistorii);
}

CalcValue TObliczenia::WykonajKomende(const QString& S0, bool DodacDoHistorii)
{
    wyzerujKody();
    if (m_glebokosc == 0)
        m_uzyciaWzorow = 0;
    if (S0.startsWith(u"//"))
        return {};
    QString S = S0;
    while (!S.isEmpty() && (isBlank(S.back()) || S.back() == u';'))
        S.chop(1);
    if (S.size() >= 7 && S.startsWith(u"begin") && !isIdentChar(S[5])) {
        S.remove(0, 6);
        S += u' ';
    }

    qsizetype p = S.indexOf(u"::=");
    if (p >= 0 && isIdentyfikator(S.left(p))) {
        // Stored even when the expression fails: the variable then holds the empty value and
        // the code of the failure stays for the caller.
        const CalcValue w = Wykonaj(S.mid(p + 3), false);
        ZmienneDodaj(S.left(p), 0, w, 1, QString());
        return {};
    }

    p = S.indexOf(u":=");
    if (p >= 0) {
        QString nazwa;
        QStringList parametry;
        if (czytajParametry(S.left(p), nazwa, parametry)) {
            definiujWzor(nazwa, parametry, S.mid(p + 2));
            return {};
        }
    }
    return Wykonaj(S, DodacDoHistorii);
}

void TObliczenia::definiujWzor(const QString& nazwa, const QStringList& parametry, QString tresc)
{
    for (int i = 0; i < parametry.size(); ++i)
        tresc = ZamienSlowo(tresc, parametry[i], u'$' + QString::number(i) + u'$');
    const int P = static_cast<int>(parametry.size());

    int j = 0;
    int ostatni = 0;
    while (true) {
        qsizetype b = 0;
        while (b < tresc.size() && (isBlank(tresc[b]) || tresc[b] == u','))
            ++b;
        tresc.remove(0, b);
        if (tresc.isEmpty())
            break;

        QString tekst;
        QString warunek;
        if (tresc.startsWith(u'{') && tresc.endsWith(u'}')) {
            tresc.remove(0, 1);
            const qsizetype stop = dzielKlamre(tresc, tekst, warunek);
            tresc.remove(0, stop + 1);
        } else {
            tekst = tresc;
            tresc.clear();
        }

        const QStringList items = elementyListy(tekst);
        int R = 1;
        if (items.size() >= 2) {
            tekst.clear();
            for (const QString& item : items)
                tekst += item + kSeparatorWynikow;
            R = static_cast<int>(items.size());
        } else {
            tekst = items.front();
        }

        ++j;
        const QString sufiks = j == 1 ? QString() : u'#' + QString::number(j);
        ZmienneDodaj(nazwa + sufiks, P, CalcValue::FromText(tekst), R, warunek, true);
        ostatni = j;
        if (P == 1 && R == 1) {
            const CalcValue d = CalcValue::FromText(pochodna(nazwa));
            ZmienneDodaj(nazwa + u'\'' + sufiks, 1, d, 1, warunek, true);
            ZmienneDodaj(u'd' + nazwa + sufiks, 1, d, 1, warunek, true);
            ++j;
        }
    }

    // Pieces of an earlier, longer definition of this name would otherwise still be tried
    // after the new ones.
    const QString prefix = nazwa.toLower() + u'#';
    for (size_t i = 0; i < FZmienne.size();) {
        const QString& n = FZmienne[i]->Nazwa();
        bool ok = false;
        const int k = n.startsWith(prefix) ? QStringView(n).mid(prefix.size()).toInt(&ok) : 0;
        if (ok && k > ostatni && isDigit(n[prefix.size()]))
            FZmienne.erase(FZmienne.begin() + static_cast<qsizetype>(i));
        else
            ++i;
    }
}
