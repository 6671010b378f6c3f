/*
 * Keeps the calculator's table of named entries and its error codes, and replaces whole words in
 * text. Entries are found by a linear search over lower-case names, and adding a known name
 * updates its entry in place, so its index does not change. An operation's code waits in the
 * thread-wide variable until Blad copies it into the object, where BladOpis reads it.
 */
#include "calc/SysMath.h"

#include "calc/SysMathErrors.h"
#include "calc/SysMath_p.h"

TObliczenia::TObliczenia()
{
    // lx, rx and noset come first: the function table is registered after them.
    for (const char* name : {"lx", "rx", "noset"})
        ZmienneDodaj(QString::fromLatin1(name), 0, CalcComplex(999999, 0), 1, QString());
    RejestrujFunkcjeWbudowane(FListaFunkcji);
}

// The thread-wide code is cleared too, or a failure left by an earlier calculation on this thread
// would count against the next command.
void TObliczenia::wyzerujKody()
{
    FKodError = kbBrak;
    GlobalKodError = kbBrak;
    FPrzyczyna.clear();
}

bool TObliczenia::kodUstawiony() const { return FKodError + GlobalKodError > 0; }

void TObliczenia::ustawKod(int kod) { FKodError = kod; }

// The engine's own code wins: 23 stays 23 even when an operation left 5, while 0 and 5 give 5.
int TObliczenia::Blad()
{
    if (FKodError == kbBrak)
        FKodError = GlobalKodError;
    return FKodError;
}

QString TObliczenia::BladOpis() const { return OpisBledu(FKodError); }

bool TObliczenia::isIdentyfikator(const QString& S)
{
    for (QChar c : S)
        if (!sysmath::isIdentChar(c))
            return false;
    return true;
}

TDane* TObliczenia::ZmienneDodaj(const QString& N, int P, const CalcValue& W, int WN, const QString& WA, bool formula)
{
    const QString name = N.toLower();
    for (const Wpis& e : FZmienne)
        if (e->Nazwa() == name) {
            e->Ustaw(P, W, WN, WA, formula);
            return e.get();
        }
    FZmienne.push_back(std::make_shared<TDane>(name, P, W, WN, WA));
    // The constructor takes no formula flag, so this second call is what passes it on.
    FZmienne.back()->Ustaw(P, W, WN, WA, formula);
    return FZmienne.back().get();
}

int TObliczenia::ZmienneID(const QString& Nazwa) const
{
    QString name = Nazwa.toLower();
    if (name.startsWith(u'$'))
        name.remove(0, 1);
    return zmiennaDokladnie(name);
}

int TObliczenia::zmiennaDokladnie(const QString& t) const
{
    for (size_t i = 0; i < FZmienne.size(); ++i)
        if (FZmienne[i]->Nazwa() == t)
            return static_cast<int>(i);
    return -1;
}

const TDane* TObliczenia::ZmienneInfo(int Id) const
{
    if (Id < 0 || Id >= ZmienneIlosc())
        return nullptr;
    return FZmienne[static_cast<size_t>(Id)].get();
}

QString sysmath::zamienCaleSlowa(const QString& T, const QString& Old, const QString& New)
{
    if (Old.isEmpty())
        return T;
    // Padding gives the first and the last character a non-word neighbour; only positions of
    // T's own characters start a match.
    QString s = u' ' + T + u' ';
    // With Old "a" and New "x", "a+ab" becomes "x+ab": the second "a" is followed by a word
    // character.
    qsizetype i = 1;
    while (i < s.size() - 1) {
        const qsizetype after = i + Old.size();
        if (after < s.size() && QStringView(s).mid(i, Old.size()) == Old && !isIdentChar(s[i - 1])
            && !isIdentChar(s[after])) {
            s.replace(i, Old.size(), New);
            // Jumping past the inserted text keeps it from being searched again; replacing "a" by
            // "(a)" would otherwise never end.
            i += New.size();
            continue;
        }
        ++i;
    }
    return s.mid(1, s.size() - 2);
}

QString ZamienSlowo(const QString& T, const QString& Old, const QString& New)
{
    return sysmath::trimmed(sysmath::zamienCaleSlowa(T, Old, New));
}
