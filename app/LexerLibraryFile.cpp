/*
 * Works out two names for the lexer library: the file to read and the name it is saved under,
 * which differ when the library lies in the program folder. ChooseLexerLibraryFile settles on a
 * name first, then lets isInside decide whether LexerLibraryNameInUse must redirect it. Relative
 * paths are appended directly to the folder strings, so both folders must end with a separator.
 */
#include "app/LexerLibraryFile.h"

#include "platform/AppFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isInside(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // The closing slash keeps siblings apart: /opt/app2/x does not start with /opt/app/.
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + u'/';
    if (QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(cleanFolder))
        return true;
    // The shipped data folder may be a link to where the files really are.
    const QString realData = QFileInfo(folder + QStringLiteral("data")).canonicalFilePath();
    // canonicalFilePath is empty for a missing file, so such a path can only match by the text
    // comparison above.
    const QString realPath = QFileInfo(path).canonicalFilePath();
    return !realData.isEmpty() && !realPath.isEmpty() && realPath.startsWith(realData + u'/');
}

}  // namespace

LexerLibraryFile ChooseLexerLibraryFile(const QString& StoredName, const AppFolders& Folders)
{
    const QString userCopy = Folders.dataFolder + QStringLiteral("data/lexers/LexLib.lxl");
    const QString programCopy = Folders.programFolder + QStringLiteral("data/LexLib.lxl");
    QString name = StoredName;
    if (name.isEmpty() || !QFileInfo(name).isFile()) {
        if (QFileInfo(userCopy).isFile())
            name = userCopy;
        else if (QFileInfo(programCopy).isFile())
            name = programCopy;
    }
    if (name.isEmpty())
        return {};
    if (!isInside(name, Folders.programFolder))
        return {QFileInfo(name).exists() ? name : QString(), name};
    const QString own = LexerLibraryNameInUse(name, Folders);
    return {QFileInfo(own).isFile() ? own : name, own};
}

QString LexerLibraryNameInUse(const QString& FileName, const AppFolders& Folders)
{
    if (FileName.isEmpty() || !isInside(FileName, Folders.programFolder))
        return FileName;
    return Folders.dataFolder + QStringLiteral("data/lexers/") + QFileInfo(FileName).fileName();
}
