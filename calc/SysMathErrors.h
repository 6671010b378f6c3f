#pragma once
// Failure codes of the calculator language and their Polish texts. The calculator never
// shows a message itself: operations leave a code, and the console decides what to do.

#include "platform/Exception.h"

#include <QString>
#include <atomic>

// Codes of the calculator (the numbers are what callers and the console compare against).
enum KodBledu : int {
    kbBrak = 0,
    kbPrzetwarzanie = 5,       // an operation raised while it ran (division by ~0 and the like)
    kbWymiary = 7,             // matrix operands of incompatible shape
    kbLiczbaArgumentow = 13,   // too few values for a function or formula
    kbHistoria = 15,           // history reference out of range
    kbTypArgumentow = 20,      // argument of the wrong kind, size or shape
    kbSkladnia = 23,           // unrecognised token, values left over
    kbElementyMacierzy = 29,   // matrix literal with rows of unequal length
    kbDziedzina = 82,          // no piece of a piecewise formula applies
    kbNieznany = 1234,         // any other failure during evaluation
};

// The shared operation code: operators and built-in functions report their failures here.
// One value per thread: the console evaluates on a worker while other calculators may run
// on the user-interface thread.
extern thread_local int GlobalKodError;

// The stop request of the evaluation on this thread, or none. A long line (a large matrix
// product, a formula that recurses deeply) asks it as it goes, so the console can stop a
// calculation the user no longer wants.
extern thread_local const std::atomic<bool>* GlobalPrzerwij;
// Raises ECalcCancelled when a stop was requested.
void SprawdzPrzerwanie();

// Sets the stop request of this thread for as long as it lives.
class PrzerwanieObliczen {
public:
    explicit PrzerwanieObliczen(const std::atomic<bool>* Flaga) : m_poprzednia(GlobalPrzerwij) { GlobalPrzerwij = Flaga; }
    ~PrzerwanieObliczen() { GlobalPrzerwij = m_poprzednia; }
    PrzerwanieObliczen(const PrzerwanieObliczen&) = delete;
    PrzerwanieObliczen& operator=(const PrzerwanieObliczen&) = delete;

private:
    const std::atomic<bool>* m_poprzednia;
};

// The Polish text of a code; unknown codes give the text of 1234.
QString OpisBledu(int kod);

// Failures raised inside an operation. The evaluator turns any of them into code 5 while an
// operation runs and into 1234 elsewhere.
TALDRIX_DECLARE_EXCEPTION(ECalcError, Exception)
// Division by a complex number whose squared magnitude is at most 1e-12.
TALDRIX_DECLARE_EXCEPTION(ECalcDivision, ECalcError)
// A value that has no text form (a matrix or the empty value) was needed as text.
TALDRIX_DECLARE_EXCEPTION(ECalcNoText, ECalcError)
// The evaluation was asked to stop.
TALDRIX_DECLARE_EXCEPTION(ECalcCancelled, ECalcError)
