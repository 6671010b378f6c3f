#pragma once
// Component classes that readers may create by name: the class names in the object headers
// of streams and forms. A reader still checks each name against the classes its file kind
// allows before creating anything.

#include <QObject>
#include <QStringView>
#include <functional>

struct TRegisteredClass {
    const QMetaObject* metaObject = nullptr;
    std::function<QObject*(QObject* owner)> create;
};

void RegisterClass(const QMetaObject* metaObject, std::function<QObject*(QObject* owner)> create);

template <class T>
void RegisterClass()
{
    RegisterClass(&T::staticMetaObject, [](QObject* owner) -> QObject* { return new T(owner); });
}

// The registered class of that name (compared without case), or null.
const TRegisteredClass* FindClass(QStringView className);
