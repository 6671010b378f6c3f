#pragma once
// References from one component to another that forget a component once it is destroyed.

#include <QObject>
#include <QPointer>

// Points `Field` at `NewValue` when it differs and an owner is given; the QPointer forgets
// a component that is destroyed. True when the reference changed.
template <class T>
bool ChangeComponentRef(QObject* Owner, T* NewValue, QPointer<T>& Field)
{
    if (!Owner || Field.data() == NewValue)
        return false;
    Field = NewValue;
    return true;
}
