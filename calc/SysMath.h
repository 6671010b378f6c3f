#pragma once
// The calculator engine of the console: one command line at a time, with variables, user
// formulas (parameters, pieces with conditions, several results, derivatives) and the
// history of results.
//
// An expression is read into a postfix list by one operator stack ordered by the function
// table's priorities and then evaluated with a value stack. Formulas are kept as text and
// evaluated anew at each use through WykonajKomende, so the reader, the evaluator and the
// command entry call each other; the nesting is bounded.
//
// Formula arguments are bound as values: the body names its parameters by placeholders
// ($0$, $1$, ...) that the evaluator looks up in the arguments of the innermost formula
// being evaluated. Values never go through their text form on the way, so small numbers,
// full precision, reals and matrices all reach the body as they were.

#include "calc/SysMathFunctions.h"
#include "calc/SysMathStos.h"
#include "calc/SysMathValue.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// How deeply evaluations may nest (a formula using a formula, a matrix element, a condition)
// before the command fails with the general failure: a formula that refers to itself ends
// here instead of exhausting the stack.
inline constexpr int kMaxZagniezdzenie = 200;
// How many formula uses one command may evaluate. A formula that calls itself twice per
// step doubles its work with every level; without a bound such a line would hold the
// program for hours.
inline constexpr int kMaxUzycWzorow = 100'000;

class TObliczenia {
public:
    TObliczenia();
    TObliczenia(const TObliczenia&) = delete;
    TObliczenia& operator=(const TObliczenia&) = delete;

    // Runs one command line: a comment, a value assignment (name ::= expression), a formula
    // definition (head := body) or an expression. Definitions give the empty value.
    CalcValue WykonajKomende(const QString& S, bool DodacDoHistorii);
    // The console's calling form: Wynik is emptied first and then receives the result.
    void WykonajKomende(CalcValue& Wynik, const QString& S, bool DodacDoHistorii);

    // Reads and evaluates one expression; with DodacDoHistorii a successful result is also
    // added to the history.
    CalcValue Wykonaj(const QString& S, bool DodacDoHistorii);
    // Evaluates a postfix list. A failure outside an operation propagates as ECalcError.
    CalcValue WykonajONP(const QStringList& FWynikONP);
    // Evaluates the last stored postfix list again (no history; failures propagate).
    CalcValue Rezultat();

    // The error code of the last command: the engine's own code, or else the code an
    // operation left. Reading it makes an operation's code the engine's.
    int Blad();
    // The Polish text of the engine's code (read Blad first).
    QString BladOpis() const;
    // What lies behind a processing failure (code 5) when it is known, in Polish, such as
    // "dzielenie przez zero"; empty otherwise.
    const QString& BladPrzyczyna() const { return FPrzyczyna; }

    bool StringSupport() const { return FString; }
    void SetStringSupport(bool on) { FString = on; }
    // The postfix list of the last top-level expression, each token followed by CR LF.
    const QString& ONP() const { return FONP; }
    // Every result of a successful expression command run with DodacDoHistorii, oldest first.
    const TStos& Historia() const { return FHistoria; }

    // True when every character is #, $, a digit, an ASCII letter or _ (and for "").
    static bool isIdentyfikator(const QString& S);

    void RejestrujFunkcje(const QString& Nazwa, int Priorytet, int Arg, TAdresFunkcji Adres)
    {
        FListaFunkcji.RejestrujFunkcje(Nazwa, Priorytet, Arg, Adres);
    }
    int FunkcjeID(const QString& Nazwa) const { return FListaFunkcji.FunkcjeID(Nazwa); }
    const TFunkcjeDane* FunkcjeInfo(int Id) const { return FListaFunkcji.FunkcjeInfo(Id); }
    void FunkcjeWyczysc() { FListaFunkcji.FunkcjeWyczysc(); }

    // Updates the first entry named N (in lower case) or appends a new one; formula marks a
    // formula piece whose W is its body text.
    TDane* ZmienneDodaj(const QString& N, int P, const CalcValue& W, int WN, const QString& WA, bool formula = false);
    // Index of the first entry named Nazwa in lower case without one leading "$", or -1.
    int ZmienneID(const QString& Nazwa) const;
    const TDane* ZmienneInfo(int Id) const;
    int ZmienneIlosc() const { return static_cast<int>(FZmienne.size()); }
    void ZmienneWyczysc() { FZmienne.clear(); }

private:
    using Wpis = std::shared_ptr<TDane>;
    using Argumenty = std::vector<CalcValue>;
    class Ramka;

    void wyzerujKody();
    bool kodUstawiony() const;
    void ustawKod(int kod);

    // Commands.
    void definiujWzor(const QString& nazwa, const QStringList& parametry, QString tresc);

    // Evaluation.
    void wywolajFunkcje(const TFunkcjeDane& f, TStos& stos);
    CalcValue macierz(const QString& t);
    // The entry whose stored name equals t exactly, or -1.
    int zmiennaDokladnie(const QString& t) const;
    CalcValue rozwiazZmienna(int id, const QString& t, TStos& stos);
    // The argument of the innermost formula that a placeholder token names, or nullptr.
    const CalcValue* parametr(const QString& t) const;
    // A text literal with the innermost formula's placeholders replaced by the arguments'
    // text forms.
    QString wstawParametry(const QString& t) const;

    bool FString = true;
    TListaFunkcji FListaFunkcji;
    // Entries are shared so an evaluation that redefines a formula while one of its pieces is
    // being used never frees that piece under it.
    std::vector<Wpis> FZmienne;
    int FKodError = 0;
    QString FPrzyczyna;
    QString FONP;
    TStos FHistoria;

    std::vector<Argumenty> m_ramki;  // arguments of the formulas being evaluated
    int m_glebokosc = 0;             // nested Wykonaj calls
    int m_uzyciaWzorow = 0;          // formula uses in the current top-level command
};

// Replaces every whole-word occurrence of Old in T by New (word characters: #, $, digits,
// ASCII letters, _), then trims blanks and control characters at both ends.
QString ZamienSlowo(const QString& T, const QString& Old, const QString& New);
