/*
 * Takes items off the end of a vector and reads them by position, with each method checking the
 * bounds first, so a bad request gives a fallback result.
 */
#include "calc/SysMathStos.h"

CalcValue TStos::Zdejmij()
{
    if (FLista.empty())
        return CalcValue::FromText(QString());
    CalcValue name = CalcValue::FromText(FLista.back().Nazwa());
    FLista.pop_back();
    return name;
}

CalcValue TStos::ZdejmijWartosc()
{
    if (FLista.empty())
        return CalcValue::FromText(QString());
    // Moving the value out leaves an empty one behind in the item, which pop_back then destroys.
    CalcValue value = FLista.back().takeWartosc();
    FLista.pop_back();
    return value;
}

int TStos::AktualnyPriorytet() const
{
    int n = 0;
    if (FLista.empty() || !TryToInteger(FLista.back().Wartosc(), n))
        return 0;
    return n;
}

const TDane* TStos::peek(int depth) const
{
    if (depth < 0 || depth >= Ilosc())
        return nullptr;
    return &FLista[FLista.size() - 1 - static_cast<size_t>(depth)];
}

const TDane* TStos::at(int index) const
{
    if (index < 0 || index >= Ilosc())
        return nullptr;
    return &FLista[static_cast<size_t>(index)];
}
