#pragma once
// The small records the calculator engine is built from: one named datum (a variable, a
// formula piece, a stack item) and the stack that the reader, the evaluator and the history
// keep them on.

#include "calc/SysMathValue.h"

#include <QString>
#include <utility>
#include <vector>

class TDane {
public:
    TDane(const QString& N, const CalcValue& W) : TDane(N, 0, W, 1, QString()) {}
    TDane(const QString& N, int A, const CalcValue& W) : TDane(N, A, W, 1, QString()) {}
    TDane(const QString& N, int A, const CalcValue& W, int WN, const QString& WA)
        : fNazwa(N), fArgumentow(A), fWartosc(W), fWynikow(WN), fWarunek(WA)
    {
    }

    const QString& Nazwa() const { return fNazwa; }
    int Argumentow() const { return fArgumentow; }
    const CalcValue& Wartosc() const { return fWartosc; }
    int Wynikow() const { return fWynikow; }
    const QString& Warunek() const { return fWarunek; }

    // A formula piece keeps its body as text and is read anew at each use; anything else
    // holds the value itself, so it comes back exactly as it was stored.
    bool isFormula() const { return m_formula; }

    CalcValue takeWartosc() { return std::exchange(fWartosc, CalcValue()); }

    void Ustaw(int A, const CalcValue& W, int WN, const QString& WA, bool formula)
    {
        fArgumentow = A;
        fWartosc = W;
        fWynikow = WN;
        fWarunek = WA;
        m_formula = formula;
    }

private:
    QString fNazwa;
    int fArgumentow;
    CalcValue fWartosc;
    int fWynikow;
    QString fWarunek;
    bool m_formula = false;
};

// The last item is the top.
class TStos {
public:
    void Dodaj(const QString& S, const CalcValue& Dane) { FLista.emplace_back(S, Dane); }
    void Dodaj(const CalcValue& Dane) { FLista.emplace_back(QString(), Dane); }
    // The top item's name as a text value; an empty text value when the stack is empty.
    CalcValue Zdejmij();
    // The top item's value; an empty text value when the stack is empty.
    CalcValue ZdejmijWartosc();
    bool Istnieje() const { return !FLista.empty(); }
    int Ilosc() const { return static_cast<int>(FLista.size()); }
    // The top item's value as an integer; 0 for an empty stack.
    int AktualnyPriorytet() const;
    void Wyczysc() { FLista.clear(); }

    // The item `depth` places below the top (0 = the top), or nullptr.
    const TDane* peek(int depth) const;
    // The item at `index` counted from the bottom (0 = the oldest), or nullptr.
    const TDane* at(int index) const;

private:
    std::vector<TDane> FLista;
};
