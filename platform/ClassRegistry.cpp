/*
 * Keeps one process-wide list of creatable classes behind a mutex. Registering a class again
 * replaces its factory in place, and lookup scans the list by class name.
 */
#include "platform/ClassRegistry.h"

#include <QMutex>
#include <memory>
#include <vector>

namespace {

QMutex g_mutex;

std::vector<std::unique_ptr<TRegisteredClass>>& Classes()
{
    // Each entry has its own heap block, so a pointer from FindClass survives growth of the
    // vector.
    static std::vector<std::unique_ptr<TRegisteredClass>> classes;
    return classes;
}

}  // namespace

void RegisterClass(const QMetaObject* metaObject, std::function<QObject*(QObject* owner)> create)
{
    QMutexLocker lock(&g_mutex);
    for (auto& c : Classes())
        if (c->metaObject == metaObject) {
            c->create = std::move(create);
            return;
        }
    Classes().push_back(std::make_unique<TRegisteredClass>(TRegisteredClass{metaObject, std::move(create)}));
}

const TRegisteredClass* FindClass(QStringView className)
{
    QMutexLocker lock(&g_mutex);
    for (auto& c : Classes())
        if (className.compare(QLatin1StringView(c->metaObject->className()), Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}
