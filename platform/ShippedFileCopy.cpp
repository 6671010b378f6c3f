/*
 * Reads the source whole into memory, then writes it through an atomic writer; the first step to
 * fail leaves its reason in one string, which decides the result.
 */
#include "platform/ShippedFileCopy.h"

#include "platform/AtomicFileWriter.h"

#include <QFile>

bool CopyShippedFile(const QString& Shipped, const QString& Target, QString* Reason)
{
    QString failure;
    QFile source(Shipped);
    TAtomicFileWriter target(Target);
    if (!source.open(QIODevice::ReadOnly))
        failure = source.errorString();
    else if (!target.Open())
        failure = target.Reason();
    else {
        const QByteArray content = source.readAll();
        // readAll returns whatever it got even after an error, so this check keeps a truncated
        // read from being committed.
        if (source.error() != QFileDevice::NoError)
            failure = source.errorString();
        else if (target.Device().write(content) != content.size() || !target.Commit())
            failure = target.Reason().isEmpty() ? target.Device().errorString() : target.Reason();
    }
    if (failure.isEmpty())
        return true;
    target.Cancel();
    if (Reason)
        *Reason = failure;
    return false;
}
