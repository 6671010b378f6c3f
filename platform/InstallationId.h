#pragma once
// The installation id: a short random text kept in tx3uniq.id in the user data folder,
// sent with update checks so the service can tell installations apart.

#include <QString>

class QRandomGenerator;

// A new id of the form k512C907: a letter a–o, a number 100–998, a letter A–Q,
// a number 100–998.
QString NewInstallationId(QRandomGenerator& random);

// The id stored in `dataFolder`/tx3uniq.id when its first line is 5 to 14 printable
// characters; otherwise a new id, written back as that one line (a write failure is
// ignored: the id then lives for this run only).
QString ReadOrCreateInstallationId(const QString& dataFolder, QRandomGenerator& random);
