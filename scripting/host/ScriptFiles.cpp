/*
 * Finds the files behind unit names and turns script files into text with uniform line ends.
 * ScriptSourceFolders builds the list that the two Find functions search, and FindUnitSource
 * passes the full path of a hit to LoadScript with an empty second argument. A folder in that list
 * must be empty or end in a slash, because file names are joined on without a separator.
 */
#include "scripting/host/ScriptFiles.h"

#include "platform/CodePages.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

bool IsFile(const QString& name) { return !name.isEmpty() && QFileInfo(name).isFile(); }

// The name with its extension (after the last dot of the file name itself) replaced.
QString ChangeFileExt(const QString& name, const QString& ext)
{
    // A dot counts only after the last slash: dir.x/file just gains the extension, while dir/a.pas
    // loses .pas first.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot > slash ? name.left(dot) : name) + ext;
}

QString DecodeScript(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error, so hasError judges the
    // whole file.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError() && !text.isEmpty()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    // Not UTF-8: a byte-order mark names the coding, else the file is in the ANSI code page.
    if (auto coding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*coding);
        text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    return AnsiToUnicodeCP(bytes, CP_ACP);
}

// A unit name that could name a file outside the folders is no unit of ours.
bool PlainUnitName(const QString& name)
{
    static const QRegularExpression kPlain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    // Single dots inside a name pass, as in System.Classes; a..b does not.
    return kPlain.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

QString FindIn(const QStringList& folders, const QString& fileName)
{
    for (const QString& folder : folders)
        if (IsFile(folder + fileName))
            return folder + fileName;
    return {};
}

}  // namespace

QString LoadScript(const QString& F, const QString& Path)
{
    QString name = F;
    if (!IsFile(name))
        name = Path + name;
    bool changed = false;
    if (!IsFile(name)) {
        name = ChangeFileExt(name, QStringLiteral(".oms"));
        changed = true;
    }
    if (changed || !IsFile(name) || name.contains(QLatin1String(".oms"), Qt::CaseInsensitive))
        return {};
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = DecodeScript(file.readAll());
    if (text.isEmpty())
        return {};
    // The CR LF pair stands first in the pattern, so it counts as one break and not as two.
    static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(kBreak);
    // A final line break ends the last line; it starts no new one.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QStringList ScriptSourceFolders(const QString& ProgramFolder)
{
    // An empty program folder stays empty, which makes both results relative to the working
    // directory.
    QString folder = ProgramFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return {folder, folder + QStringLiteral("data/")};
}

void FindUnitSource(const QStringList& Folders, const QString& UnitName, QString& Source, bool& Done)
{
    if (!PlainUnitName(UnitName))
        return;
    // All folders are searched for the .pas before any .oms is considered.
    const QString pas = FindIn(Folders, UnitName + QStringLiteral(".pas"));
    if (!pas.isEmpty()) {
        Source = LoadScript(pas, {});
        Done = true;
        return;
    }
    if (!FindIn(Folders, UnitName + QStringLiteral(".oms")).isEmpty()) {
        Source.clear();
        Done = true;
    }
}

void FindDfmFileName(const QStringList& Folders, const QString& UnitName, QString& FileName, bool& Done)
{
    FileName = PlainUnitName(UnitName) ? FindIn(Folders, UnitName + QStringLiteral(".dfm")) : QString();
    Done = !FileName.isEmpty();
}
