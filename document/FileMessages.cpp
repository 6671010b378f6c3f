/*
 * Turns a failed open or save into Polish mark-up text. The overloads that take an exception ask
 * the system for an error number and hand it to those that take the number. ReadCause and
 * WriteCause turn that number into a phrase, and an empty phrase means that no reason is known.
 * The message then closes without a cause and DetailLine adds the exception's own text. Paths and
 * details are escaped where they enter the text, so the finished pieces can be joined as they are.
 */
#include "document/FileMessages.h"

#include "engine/ecMemoStrings.h"
#include "platform/EscapeMarkup.h"
#include "platform/Exception.h"
#include "platform/SystemErrors.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

// A name inside the message's mark-up: escaped once, so "<", "&" and quotes show as typed.
QString Name(const QString& Path) { return QStringLiteral("<b>") + EscapeMarkup(Path) + QStringLiteral("</b>"); }

// The path is made absolute, so a bare file name still gives a folder that can be named.
QString FolderOf(const QString& Path) { return QFileInfo(Path).absolutePath(); }

// The error's own text goes along only when the system names no reason: it is then the one
// hint there is, kept for whoever looks into it.
QString DetailLine(const QString& Detail)
{
    if (Detail.isEmpty())
        return {};
    return QStringLiteral("<br><br>Szczegóły techniczne: ") + EscapeMarkup(Detail);
}

QString ReadCause(const QString& Path, int Error)
{
    switch (Error) {
    case ENOENT:
        // ENOENT does not tell whether the file or its folder is missing, so the folder is looked
        // up: for /a/b/c.txt without /a/b the message names /a/b.
        return QFileInfo(FolderOf(Path)).isDir() ? QStringLiteral("plik nie istnieje")
                                                 : QStringLiteral("folder ") + Name(FolderOf(Path)) +
                                                       QStringLiteral(" nie istnieje");
    case EISDIR: return QStringLiteral("to jest folder, nie plik");
    case EACCES:
    case EPERM: {
        // The file itself, or a folder on the way that may not be entered.
        const QFileInfo folder(FolderOf(Path));
        // For a folder the execute right is the right to enter it. Where a folder higher up bars
        // the way, isDir fails and the wording about the file is used.
        if (folder.isDir() && !folder.isExecutable())
            return QStringLiteral("brak uprawnień do folderu ") + Name(folder.filePath());
        return QStringLiteral("brak uprawnień do odczytu pliku");
    }
    default: return SystemErrorText(Error);
    }
}

QString WriteCause(const QString& Path, int Error)
{
    const QString folder = FolderOf(Path);
    switch (Error) {
    case EACCES:
    case EPERM: return QStringLiteral("brak uprawnień do zapisu w folderze ") + Name(folder);
    case ENOENT: return QStringLiteral("folder ") + Name(folder) + QStringLiteral(" nie istnieje");
    case ENOTDIR: return Name(folder) + QStringLiteral(" nie jest folderem");
    case EISDIR: return QStringLiteral("pod tą nazwą jest folder");
    default: return SystemErrorText(Error);
    }
}

}  // namespace

QString OpenFailureMessage(const QString& Path, int Error, const QString& Detail)
{
    const QString cause = ReadCause(Path, Error);
    if (cause.isEmpty())
        return QStringLiteral("Nie udało się wczytać pliku ") + Name(Path) + u'.' + DetailLine(Detail);
    return QStringLiteral("Nie można otworzyć pliku ") + Name(Path) + QStringLiteral(": ") + cause + u'.';
}

QString SaveFailureMessage(const QString& Path, int Error, bool Existed, const QString& Detail)
{
    const QString cause = WriteCause(Path, Error);
    QString text = QStringLiteral("Nie udało się zapisać pliku ") + Name(Path);
    // The + binds tighter than ?:, so the cause and the final full stop belong to the second
    // branch; the first brings its own full stop.
    text += cause.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + cause + u'.';
    if (Existed)
        text += QStringLiteral(" Plik na dysku pozostał bez zmian.");
    text += QStringLiteral(" Tekst dokumentu jest nadal w edytorze.");
    // The detail goes last because it starts with its own line breaks.
    return cause.isEmpty() ? text + DetailLine(Detail) : text;
}

QString OpenFailureMessage(const QString& Path, const Exception& Error)
{
    // Tested before the system is asked: this limit is the editor's own, so no system error would
    // explain it.
    if (dynamic_cast<const ETextTooLongError*>(&Error))
        return QStringLiteral("Nie można otworzyć pliku ") + Name(Path) +
               QStringLiteral(": jest zbyt duży, edytor mieści teksty do 2 147 483 647 znaków.");
    return OpenFailureMessage(Path, OpenErrorOf(Path), Error.Message());
}

QString SaveFailureMessage(const QString& Path, qint64 Bytes, bool Existed, const Exception& Error)
{
    return SaveFailureMessage(Path, SaveErrorOf(Path, Bytes), Existed, Error.Message());
}

QString SideDataFailureMessage(const QString& Folder, const Exception& Error, bool AfterSave)
{
    const QString text = AfterSave ? QStringLiteral("Dokument został zapisany, ale nie udało się zapisać jego danych "
                                                    "dodatkowych (ustawień lub kopii bezpieczeństwa)")
                                   : QStringLiteral("Nie udało się zapisać danych dodatkowych dokumentu (ustawień "
                                                    "edytora)");
    // WriteCause takes the folder from a file's path, so a name inside Folder is needed; given
    // Folder itself it would name the parent.
    const QString probe = QDir(Folder).filePath(QStringLiteral("config.ini"));
    const QString cause = WriteCause(probe, SaveErrorOf(probe, 0));
    if (cause.isEmpty())
        return text + QStringLiteral(" w folderze ") + Name(Folder) + u'.' + DetailLine(Error.Message());
    return text + QStringLiteral(": ") + cause + u'.';
}

QString WriteFailureEnding(const QString& Path, const Exception& Error)
{
    // The caller has already written the start of the sentence; both endings close it with a full
    // stop.
    const QString cause = WriteCause(Path, SaveErrorOf(Path, 0));
    return cause.isEmpty() ? u'.' + DetailLine(Error.Message()) : QStringLiteral(": ") + cause + u'.';
}
