#pragma once
// A completion vocabulary kept as plain lines (the JavaScript and LaTeX ones): the lines
// of the file, split at CR LF, LF or a lone CR, unchanged otherwise. The file is read
// when first asked and again only when its stamp changes.
//
// A byte-order mark chooses the coding; without one the bytes are UTF-8 when they are
// valid UTF-8 and otherwise in the ANSI code page setting. A missing file, anything that
// is not a regular file and a file that cannot be read give no lines: completion then
// offers nothing rather than failing the request, and the first such failure of a file
// is logged.

#include "document/providers/VocabularyStamp.h"

#include <QString>
#include <QStringList>

class VocabularyLines {
public:
    explicit VocabularyLines(QString FileName = QString());

    const QString& FileName() const { return FFileName; }
    // The lines as they stand in the file now.
    const QStringList& Lines();
    // Changes whenever Lines() read the file anew, so a reader can keep what it derives
    // from the lines until then.
    int Generation() const { return FGeneration; }

    // Decodes the bytes of a vocabulary file and splits them into lines.
    static QStringList SplitLines(const QByteArray& Bytes);

private:
    QString FFileName;
    bool FRead = false;
    bool FLogged = false;
    int FGeneration = 0;
    VocabularyStamp FStamp;
    QStringList FLines;
};
