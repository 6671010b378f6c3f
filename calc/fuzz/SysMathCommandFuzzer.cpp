// Feeds console lines to the calculator: each line of the input is one command for the same
// engine, so definitions made by earlier lines are used by later ones.

#include "calc/SysMath.h"
#include "calc/SysMathErrors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    UstawZiarnoLosowania(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TObliczenia engine;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& line : text.split(u'\n')) {
        const int before = engine.Historia().Ilosc();
        const CalcValue result = engine.WykonajKomende(line, true);
        const int code = engine.Blad();
        // A failed command gives nothing and adds nothing to the history.
        if (code != 0 && (!result.IsEmpty() || engine.Historia().Ilosc() != before))
            std::abort();
        engine.BladOpis();
        // What the console shows of a result must be obtainable.
        if (result.IsNumber() || result.IsText())
            CalcTextForm(result);
    }
    return 0;
}
