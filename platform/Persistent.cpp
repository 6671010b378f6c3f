/*
 * Assign hands the copy to the source's AssignTo, whose default calls AssignError on the
 * destination, so a pair of classes without an override ends in an EConvertError naming both.
 */
#include "platform/Persistent.h"

#include "platform/Exception.h"

void TPersistent::Assign(const TPersistent* source)
{
    if (source) {
        source->AssignTo(this);
        return;
    }
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) const { dest->AssignError(this); }

QString TPersistent::ClassName() const { return QString::fromLatin1(metaObject()->className()); }

void TPersistent::AssignError(const TPersistent* source) const
{
    const QString from = source ? source->ClassName() : QStringLiteral("nil");
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(from, ClassName()));
}
