#pragma once
// The function table of the calculator: operators and named functions share it. The reader
// orders tokens by an entry's priority, the evaluator calls its operation with Argumentow
// values. Names are matched without regard to case; the first entry of a name wins.

#include "calc/SysMathValue.h"

#include <QHash>
#include <QString>
#include <span>
#include <vector>

using CalcArgs = std::span<const CalcValue>;
// An operation receives its arguments in source order and writes its result; it reports a
// failure through GlobalKodError (result left empty) or by raising ECalcError.
using TAdresFunkcji = void (*)(CalcArgs args, CalcValue& wynik);

class TFunkcjeDane {
public:
    TFunkcjeDane(const QString& N, int P, TAdresFunkcji D, int A)
        : m_nazwa(N.toLower()), m_priorytet(P), m_adres(D), m_argumentow(A) {}

    const QString& Nazwa() const { return m_nazwa; }
    int Priorytet() const { return m_priorytet; }
    TAdresFunkcji Adres() const { return m_adres; }
    int Argumentow() const { return m_argumentow; }

private:
    QString m_nazwa;
    int m_priorytet;
    TAdresFunkcji m_adres;
    int m_argumentow;
};

class TListaFunkcji {
public:
    void RejestrujFunkcje(const QString& Nazwa, int Priorytet, int Arg, TAdresFunkcji Adres);
    // Index of the first entry of that name (any case), or -1.
    int FunkcjeID(const QString& Nazwa) const;
    // The entry, or nullptr when Id is out of range.
    const TFunkcjeDane* FunkcjeInfo(int Id) const;
    void FunkcjeWyczysc();
    int Ilosc() const { return static_cast<int>(m_lista.size()); }

private:
    std::vector<TFunkcjeDane> m_lista;
    QHash<QString, int> m_pierwszy;  // lower-case name -> first index
};

// The built-in registrations (operators, constants, functions), in their fixed order.
void RejestrujFunkcjeWbudowane(TListaFunkcji& lista);

// The source of mr's random elements is seeded from the clock at start; tests fix it.
void UstawZiarnoLosowania(quint32 ziarno);
