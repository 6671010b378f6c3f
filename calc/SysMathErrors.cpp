/*
 * Holds the error code and stop request that calculator operations share on each thread, and turns
 * codes into Polish texts.
 */
#include "calc/SysMathErrors.h"

thread_local int GlobalKodError = 0;
thread_local const std::atomic<bool>* GlobalPrzerwij = nullptr;

// With no request installed this returns at once. Relaxed order is enough because only the flag
// itself is read; it does not announce other data.
void SprawdzPrzerwanie()
{
    if (GlobalPrzerwij && GlobalPrzerwij->load(std::memory_order_relaxed))
        throw ECalcCancelled(QStringLiteral("The calculation was stopped"));
}

// Code 1234 has no case of its own and gets the default text, like unknown numbers.
QString OpisBledu(int kod)
{
    switch (kod) {
    case kbBrak:
        return QString();
    case kbPrzetwarzanie:
        return QStringLiteral("Błąd przy przetwarzaniu poleceń");
    case kbWymiary:
        return QStringLiteral("Złe wymiary argumentów");
    case kbLiczbaArgumentow:
        return QStringLiteral("Niewłaściwa liczba argumentów");
    case kbHistoria:
        return QStringLiteral("Nieprawidłowe odwołanie w historii");
    case kbTypArgumentow:
        return QStringLiteral("Niewłaściwy typ argumentów");
    case kbSkladnia:
        return QStringLiteral("Błąd składni");
    case kbElementyMacierzy:
        return QStringLiteral("Zła liczba elementów w macierzy");
    case kbDziedzina:
        return QStringLiteral("Element nie należy do dziedziny");
    default:
        return QStringLiteral("Nieznany błąd.");
    }
}
