/*
 * Maps case-folded component names to guarded pointers and answers whether a name is taken and
 * which object carries it. The table is a direct child of the window under a fixed object name,
 * which is how Of finds it from the window alone. The entry of a destroyed component stays, but
 * its name counts as free.
 */
#include "scripting/forms/FormNames.h"

#include <QWidget>

namespace {

const QString kObjectName = QStringLiteral("formNames");

QString Fold(const QString& name) { return name.toCaseFolded(); }

}  // namespace

TFormNames::TFormNames(QWidget* window) : QObject(window) { setObjectName(kObjectName); }

TFormNames* TFormNames::Of(const QWidget* window)
{
    return window ? window->findChild<TFormNames*>(kObjectName, Qt::FindDirectChildrenOnly) : nullptr;
}

bool TFormNames::Free(const QString& name, const QObject* object) const
{
    const auto it = FNames.constFind(Fold(name));
    return it == FNames.constEnd() || it->isNull() || it->data() == object;
}

void TFormNames::Add(QObject* object, const QString& name) { FNames.insert(Fold(name), object); }

void TFormNames::Rename(QObject* object, const QString& before, const QString& after)
{
    const auto it = FNames.find(Fold(before));
    // Removed only while it still points at this object, so an entry another component has since
    // taken over stays.
    if (it != FNames.end() && it->data() == object)
        FNames.erase(it);
    Add(object, after);
}

QObject* TFormNames::Find(const QString& name) const { return FNames.value(Fold(name)).data(); }
