#pragma once
// A completion vocabulary: an INI file whose sections and keys the providers offer. It is
// read when first asked and read again only when the file changes on disk (another
// device, inode, size or modification time), so a user's edit takes effect at the next
// request while ordinary requests cost one stat call.
//
// Section and key names compare without case. A missing file, anything that is not a
// regular file (a folder, a fifo, a device) and a file that cannot be read all read as an
// empty vocabulary: completion then offers nothing, and nothing is reported.

#include "document/providers/VocabularyStamp.h"
#include "platform/IniFile.h"

#include <QString>
#include <QStringList>

class VocabularyFile {
public:
    explicit VocabularyFile(QString FileName = QString());

    const QString& FileName() const { return FFileName; }

    // Section names in file order, each once.
    QStringList Sections();
    // Key names of a section in file order.
    QStringList Keys(const QString& Section);
    // The first value of the key; empty when there is none.
    QString Value(const QString& Section, const QString& Key);

private:
    void Refresh();

    QString FFileName;
    bool FRead = false;
    VocabularyStamp FStamp;
    TMemIniFile FIni;
};
