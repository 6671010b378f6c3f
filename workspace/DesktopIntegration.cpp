/*
 * Makes the program the default for file types on a freedesktop desktop, takes it off again, and
 * switches its start at log-on. Apply does the association work in order of dependence: type
 * definitions and icons, the desktop entry listing the types, the user's list of defaults, then
 * the cache tools and a check of the outcome. Questions about the present state go through
 * DefaultFor, which walks the lists by precedence. Apply and SetAutostart clear FErrors first; the
 * helpers they call add their messages to it.
 */
#include "workspace/DesktopIntegration.h"

#include "workspace/DesktopEntryTemplate.h"
#include "workspace/DesktopExec.h"
#include "workspace/DesktopFileTypes.h"
#include "workspace/MimeAppsList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include "platform/AtomicFileWriter.h"
#include <QStandardPaths>

namespace {

const QByteArray kDefaults = "Default Applications";
const QByteArray kAdded = "Added Associations";
const QByteArray kRemoved = "Removed Associations";

// An XDG folder variable; unset, empty or relative means its fallback under the home folder.
QString HomeFolder(const char* Variable, const QString& Fallback)
{
    const QString value = qEnvironmentVariable(Variable);
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QDir::homePath() + u'/' + Fallback;
}

// The order is kept, since callers search the folders from first to last; relative parts are
// dropped.
QStringList FolderList(const char* Variable, const QString& Fallback)
{
    QStringList folders;
    const QString value = qEnvironmentVariable(Variable, Fallback);
    for (const QString& f : value.split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(f))
            folders << QDir::cleanPath(f);
    return folders;
}

QString ConfigHome() { return HomeFolder("XDG_CONFIG_HOME", QStringLiteral(".config")); }
QString DataHome() { return HomeFolder("XDG_DATA_HOME", QStringLiteral(".local/share")); }

// The current desktop's names, for the files that hold one desktop's own choices.
QStringList DesktopNames()
{
    QStringList names;
    // The files are named in lower case and the order is one of preference: "ubuntu:GNOME" gives
    // "ubuntu", then "gnome".
    for (const QString& n : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        names << n.toLower();
    return names;
}

// Missing and Failed are kept apart because a missing file may be created, while one that cannot
// be read must not be overwritten by Apply.
enum class Read { Missing, Ok, Failed };

// Bytes is set only on Ok. A caller that ignores the result must pass an empty array, as
// DefaultFor does.
Read ReadFile(const QString& Path, QByteArray& Bytes, QString* Error = nullptr)
{
    QFile f(Path);
    if (!f.exists())
        return Read::Missing;
    if (!f.open(QIODevice::ReadOnly)) {
        if (Error)
            *Error = f.errorString();
        return Read::Failed;
    }
    Bytes = f.readAll();
    return Read::Ok;
}

// The value of Key in the first group of a desktop entry, as written.
QByteArray EntryValue(const QByteArray& Entry, const QByteArray& Key)
{
    // Groups before "[Desktop Entry]" are passed over and the next header after it ends the scan,
    // so the Exec of an action group is never taken for the program's.
    bool inFirst = false;
    for (QByteArray line : Entry.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            if (inFirst)
                break;
            inFirst = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // The whole key is compared, so "Comment[pl]" does not answer for "Comment". Only the
        // first "=" splits the line; the value may hold more.
        if (inFirst && eq > 0 && line.left(eq).trimmed() == Key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

}  // namespace

DesktopIntegration::DesktopIntegration(QString ProgramPath) : FProgramPath(std::move(ProgramPath)) {}

QString DesktopIntegration::DesktopEntryPath() const { return DataHome() + QStringLiteral("/applications/") + DesktopId(); }
QString DesktopIntegration::MimeAppsPath() const { return ConfigHome() + QStringLiteral("/mimeapps.list"); }
QString DesktopIntegration::AutostartPath() const { return ConfigHome() + QStringLiteral("/autostart/") + DesktopId(); }

QStringList DesktopIntegration::MimeAppsLookupFiles() const
{
    // The user's choices, the administrator's, then the older places in the data folders;
    // in each folder one desktop's own file before the shared one.
    QStringList folders{ConfigHome()};
    folders << FolderList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    folders << DataHome() + QStringLiteral("/applications");
    for (const QString& d : FolderList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        folders << d + QStringLiteral("/applications");
    QStringList files;
    // The position in this list is the precedence DefaultFor works by. With the desktops "ubuntu"
    // and "gnome", each folder gives ubuntu-mimeapps.list, gnome-mimeapps.list and mimeapps.list,
    // in that order.
    for (const QString& folder : folders) {
        for (const QString& desktop : DesktopNames())
            files << folder + u'/' + desktop + QStringLiteral("-mimeapps.list");
        files << folder + QStringLiteral("/mimeapps.list");
    }
    return files;
}

QByteArray DesktopIntegration::DesktopEntry(const QStringList& Types) const
{
    QByteArray text = DesktopEntryTemplate();
    text.replace("@TALDRIX_EXEC@", DesktopExecProgram(FProgramPath).toUtf8());
    QByteArray mime = "MimeType=";
    for (const QString& t : Types)
        mime += t.toLatin1() + ';';
    // The leading line feed ties the match to the start of a line. The replacement spares the line
    // feeds on both sides: in "\nMimeType=a;\n" at is 0 and end is 12, so 11 characters from
    // position 1 are exchanged.
    const qsizetype at = text.indexOf("\nMimeType=");
    if (at >= 0) {
        const qsizetype end = text.indexOf('\n', at + 1);
        text.replace(at + 1, (end < 0 ? text.size() : end) - at - 1, mime);
    }
    return text;
}

QByteArray DesktopIntegration::AutostartEntry() const
{
    // No argument: started at log-on the program opens no file.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Taldrix\n"
           "Comment=" + EntryValue(DesktopEntryTemplate(), "Comment") + "\n"
           "Exec=" + DesktopExecProgram(FProgramPath).toUtf8() + "\n"
           "Terminal=false\n";
}

bool DesktopIntegration::Write(const QString& Path, const QByteArray& Bytes)
{
    const QString folder = QFileInfo(Path).absolutePath();
    // A user who never had such an entry, type or icon may lack the folder, and the write needs
    // it.
    if (!QDir().mkpath(folder)) {
        FErrors << QStringLiteral("Nie można utworzyć folderu %1.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    if (QString error; !WriteFileAtomically(Path, Bytes, &error)) {
        FErrors << error + u'.';
        return false;
    }
    return true;
}

bool DesktopIntegration::RemoveFile(const QString& Path)
{
    QFile f(Path);
    // A file already gone is the result wanted, so it counts as success.
    if (!f.exists() || f.remove())
        return true;
    FErrors << QStringLiteral("Nie można usunąć pliku %1: %2").arg(QDir::toNativeSeparators(Path), f.errorString());
    return false;
}

void DesktopIntegration::RunCacheTool(const QString& Tool, const QString& Folder)
{
    // The caches only speed lookups up: a desktop without the tool reads the files themselves.
    const QString program = QStandardPaths::findExecutable(Tool);
    if (program.isEmpty())
        return;
    QProcess p;
    // Merged so that the message below can quote what the tool wrote to its error output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, Tool == QLatin1String("update-desktop-database") ? QStringList{QStringLiteral("-q"), Folder}
                                                                      : QStringList{Folder});
    // The caller is blocked until the tool ends, for a minute at most. A tool that fails to start,
    // runs out of time, crashes or returns a nonzero code is reported, which makes Apply return
    // false though its files stay written.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // After a time-out the tool is still running; it is ended and waited for before the
        // QProcess object goes.
        p.kill();
        p.waitForFinished(1000);
        FErrors << QStringLiteral("Nie można odświeżyć bazy %1 (%2): %3")
                       .arg(QDir::toNativeSeparators(Folder), Tool, QString::fromLocal8Bit(p.readAll()).trimmed());
    }
}

// An existing entry supplies the types, so earlier choices survive; otherwise the template's own
// list is the start. An unreadable entry also gives the template's list, but Apply then stops
// before writing it.
QStringList DesktopIntegration::EntryTypes() const
{
    QByteArray entry;
    if (ReadFile(DesktopEntryPath(), entry) != Read::Ok)
        entry = DesktopEntryTemplate();
    QStringList types;
    for (const QByteArray& t : EntryValue(entry, "MimeType").split(';'))
        if (!t.trimmed().isEmpty())
            types << QString::fromUtf8(t.trimmed());
    return types;
}

bool DesktopIntegration::RegisterType(const QString& Ext) { return Apply({Ext}, {}); }
bool DesktopIntegration::UnregisterType(const QString& Ext) { return Apply({}, {Ext}); }

// One bad extension makes the result false, yet the others are still processed: true means that
// FErrors stayed empty to the end.
bool DesktopIntegration::Apply(const QStringList& Register, const QStringList& Unregister)
{
    FErrors.clear();
    // Type -> extension, in the order given.
    QList<std::pair<QString, QString>> adds, removes;
    auto collect = [&](const QStringList& exts, QList<std::pair<QString, QString>>& into) {
        for (const QString& ext : exts) {
            if (!IsValidExtension(ext)) {
                FErrors << QStringLiteral("Nieprawidłowe rozszerzenie pliku: „%1”.").arg(ext);
                continue;
            }
            const QString type = MimeTypeOf(ext);
            bool known = false;
            // Associations are kept by type, so "htm" and "html" make one pair, holding the
            // extension given first.
            for (const auto& p : into)
                known = known || p.first == type;
            if (!known)
                into.append({type, ext});
        }
    };
    collect(Register, adds);
    collect(Unregister, removes);
    // A type in both lists stays added. Registering "htm" while unregistering "html" would
    // otherwise take text/html away again in the later steps.
    removes.removeIf([&](const auto& r) {
        for (const auto& a : adds)
            if (a.first == r.first)
                return true;
        return false;
    });

    // The types the program defines itself come first: an association names them.
    const QString mimeFolder = DataHome() + QStringLiteral("/mime");
    const QString iconFolder = DataHome() + QStringLiteral("/icons/hicolor/scalable/mimetypes/");
    bool mimeChanged = false;
    // Returning true drops the type from adds, so the entry and the list of defaults below never
    // mention a type whose definition could not be written.
    adds.removeIf([&](const std::pair<QString, QString>& a) {
        const QString& ext = a.second;
        if (!IsOwnType(ext))
            return false;
        const QString package = mimeFolder + QStringLiteral("/packages/") + OwnMimePackageName(ext);
        const QString icon = iconFolder + OwnMimeIconName(ext) + QStringLiteral(".svg");
        QByteArray old;
        // Comparing with the wanted text spares a rewrite, and with it the refresh of the MIME
        // database, when nothing changed.
        if (ReadFile(package, old) != Read::Ok || old != OwnMimePackage(ext)) {
            // A type the system cannot name is not associated.
            if (!Write(package, OwnMimePackage(ext)))
                return true;
            mimeChanged = true;
        }
        // A failed icon is reported through FErrors, but the type is still associated: it works
        // without a picture.
        if (ReadFile(icon, old) != Read::Ok || old != OwnMimeIcon(ext))
            Write(icon, OwnMimeIcon(ext));
        return false;
    });
    for (const auto& [type, ext] : removes) {
        if (!IsOwnType(ext))
            continue;
        const QString package = mimeFolder + QStringLiteral("/packages/") + OwnMimePackageName(ext);
        // Must be asked before the removal; if no package was there, the database needs no refresh
        // on its account.
        mimeChanged = QFile::exists(package) || mimeChanged;
        RemoveFile(package);
        RemoveFile(iconFolder + OwnMimeIconName(ext) + QStringLiteral(".svg"));
    }

    // The desktop entry lists every type it handles; written only when that list changes.
    const QString entryPath = DesktopEntryPath();
    QByteArray oldEntry;
    QString readError;
    const Read entryState = ReadFile(entryPath, oldEntry, &readError);
    QStringList types = EntryTypes();
    for (const auto& r : removes)
        types.removeAll(r.first);
    // New types go to the end and present ones keep their places, so an unchanged choice produces
    // the same text and no write.
    for (const auto& a : adds)
        if (!types.contains(a.first))
            types << a.first;
    const QByteArray newEntry = DesktopEntry(types);
    bool entryWritten = false;
    // The old content is unknown here, so the file is left alone instead of being replaced by one
    // built from the template's types.
    if (entryState == Read::Failed) {
        FErrors << QStringLiteral("Nie można odczytać pliku %1: %2").arg(QDir::toNativeSeparators(entryPath), readError);
        return false;
    }
    // The whole text is compared, so a changed program path rewrites the entry too, and the user's
    // own edits to it give way to the template. With no entry yet and nothing to add, none is
    // created.
    if ((entryState == Read::Ok || !adds.isEmpty()) && newEntry != oldEntry) {
        if (!Write(entryPath, newEntry))
            return false;
        entryWritten = true;
    }

    // The user's choices: our id first for the new types, out of the lists of the removed ones.
    const QString listPath = MimeAppsPath();
    QByteArray oldList;
    bool listOk = true;
    if (ReadFile(listPath, oldList, &readError) == Read::Failed) {
        FErrors << QStringLiteral("Nie można odczytać pliku %1: %2").arg(QDir::toNativeSeparators(listPath), readError);
        listOk = false;
    } else {
        MimeAppsList list(oldList);
        const QByteArray id = DesktopId().toLatin1();
        for (const auto& a : adds) {
            const QByteArray type = a.first.toLatin1();
            // Both groups get the id: DefaultFor looks for a default first and turns to the added
            // associations only when no file gives one.
            list.Prepend(kDefaults, type, id);
            list.Prepend(kAdded, type, id);
            // The user took the program off this type once; choosing it now puts it back.
            list.Remove(kRemoved, type, id);
        }
        for (const auto& r : removes) {
            list.Remove(kDefaults, r.first.toLatin1(), id);
            list.Remove(kAdded, r.first.toLatin1(), id);
        }
        // All edits are made in memory and written once, and only if they changed the list.
        if (list.Bytes() != oldList)
            listOk = Write(listPath, list.Bytes());
    }
    if (!listOk && entryWritten) {
        // Without its choices the new entry would only half-associate: the old one comes back.
        if (entryState == Read::Ok)
            Write(entryPath, oldEntry);
        else
            RemoveFile(entryPath);
        // The entry is back as it was, so its database needs no refresh.
        entryWritten = false;
    }

    // The tools build their caches from what the folders hold, so they run only after the files
    // are written or taken back.
    if (mimeChanged)
        RunCacheTool(QStringLiteral("update-mime-database"), mimeFolder);
    if (entryWritten)
        RunCacheTool(QStringLiteral("update-desktop-database"), DataHome() + QStringLiteral("/applications"));

    if (FErrors.isEmpty()) {
        // A desktop's own list, or the administrator's, may still name another program first.
        for (const auto& [type, ext] : adds) {
            // This reads the lists afresh and accepts only installed ids, so the entry has to be
            // in place by now. A file of higher precedence naming "other.desktop" makes d.id
            // differ, and d.file tells the user where.
            const Default d = DefaultFor(type);
            if (d.id != DesktopId())
                FErrors << QStringLiteral("Pliki *.%1 nadal otwiera %2: tak ustala plik %3.")
                               .arg(ext, d.id.isEmpty() ? QStringLiteral("inny program") : d.id,
                                    QDir::toNativeSeparators(d.file.isEmpty() ? MimeAppsPath() : d.file));
        }
    }
    return FErrors.isEmpty();
}

bool DesktopIntegration::IsInstalled(const QString& Id) const
{
    QStringList folders{DataHome()};
    folders << FolderList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    // An id names a file in applications/ or, with "-" for "/", in a folder below it.
    QStringList names{Id};
    QString nested = Id;
    // The hyphens are replaced one after another from the left and stay replaced: "a-b-c.desktop"
    // also tries "a/b-c.desktop" and "a/b/c.desktop".
    for (qsizetype at = nested.indexOf(u'-'); at >= 0; at = nested.indexOf(u'-', at + 1)) {
        nested[at] = u'/';
        names << nested;
    }
    for (const QString& folder : folders)
        for (const QString& name : names)
            if (QFileInfo(folder + QStringLiteral("/applications/") + name).isFile())
                return true;
    return false;
}

DesktopIntegration::Default DesktopIntegration::DefaultFor(const QString& Type) const
{
    // A file's removed associations hold for itself and every file after it; the first
    // default that is installed and not removed wins, and only when no file gives one does
    // the first added association.
    const QByteArray type = Type.toLatin1();
    const QStringList files = MimeAppsLookupFiles();
    QList<MimeAppsList> lists;
    for (const QString& f : files) {
        QByteArray bytes;
        // A missing or unreadable file counts as an empty list. It still takes its place, because
        // lists and files are matched by index below.
        ReadFile(f, bytes);
        lists.append(MimeAppsList(bytes));
    }
    // The groups form the outer loop, so a default in the last file beats an added association in
    // the first.
    for (const QByteArray& group : {kDefaults, kAdded}) {
        QList<QByteArray> removed;
        for (qsizetype i = 0; i < files.size(); ++i) {
            // Collected before this file's own ids are tried, and carried on to later files. An id
            // removed in the second file can still win in the first, but not in the second or
            // third.
            removed += lists[i].Ids(kRemoved, type);
            for (const QByteArray& id : lists[i].Ids(group, type))
                if (!removed.contains(id) && IsInstalled(QString::fromUtf8(id)))
                    return {QString::fromUtf8(id), files[i]};
        }
    }
    // Both strings are empty when no list names an installed program.
    return {};
}

bool DesktopIntegration::IsRegistered(const QString& Ext) const
{
    // The extension is checked first because MimeTypeOf makes a type name out of any text. Being
    // listed in the desktop entry is not enough: the program has to be the default.
    return IsValidExtension(Ext) && DefaultFor(MimeTypeOf(Ext)).id == DesktopId();
}

bool DesktopIntegration::AutostartEnabled() const
{
    QByteArray entry;
    // An entry with "Hidden=true" is treated by desktops as if it were deleted, so it counts as
    // off.
    return ReadFile(AutostartPath(), entry) == Read::Ok && EntryValue(entry, "Hidden") != "true";
}

bool DesktopIntegration::SetAutostart(bool On)
{
    FErrors.clear();
    const QString path = AutostartPath();
    QByteArray entry;
    const Read state = ReadFile(path, entry);
    // Switching off a missing entry succeeds at once; one that cannot be read is still removed if
    // possible.
    if (!On)
        return state == Read::Missing || RemoveFile(path);
    // Left alone when it already starts this program: the user may have added to it.
    if (state == Read::Ok && EntryValue(entry, "Hidden") != "true" &&
        EntryValue(entry, "Exec") == DesktopExecProgram(FProgramPath).toUtf8())
        return true;
    // Reached when the entry is missing, unreadable, hidden or starts another command; it is then
    // replaced whole. The test above uses the escaped path because EntryValue returns values as
    // the file has them.
    return Write(path, AutostartEntry());
}
