#include "workspace/ProjectTemplates.h"

#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/CodePages.h"
#include "platform/Exception.h"
#include "platform/SettingsStore.h"
#include "platform/SystemErrors.h"
#include "storage/LumFMIniFiles.h"
#include "workspace/FileDescriptor.h"
#include "workspace/ProjectFile.h"
#include "workspace/TemplateArchive.h"
#include "workspace/WorkspaceHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const QString kGlobal = QStringLiteral("Global");
const QString kProjectNamePlaceholder = QStringLiteral("%%PROJECT_NAME%%");
const QString kPathPlaceholder = QStringLiteral("%%PATH%%");
const QString kAndroidRun = QStringLiteral("%BuildAndroidCreator%");

QString WithSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Whether the clean absolute `path` is `root` or lies below it.
bool Inside(const QString& path, const QString& root)
{
    if (root.isEmpty())
        return false;
    const QString r = QDir::cleanPath(root);
    return path == r || path.startsWith(WithSlash(r));
}

// Whether a source, by its name, lies where a template may read: its own folder or data/.
bool SourceAllowed(const QString& cleanPath, const ProjectTemplatePlaces& places)
{
    const QString data = places.programFolder.isEmpty() ? QString() : WithSlash(places.programFolder) + QStringLiteral("data");
    return Inside(cleanPath, places.templateFolder) || Inside(cleanPath, data);
}

QString RefusedTarget(const QString& line)
{
    return QStringLiteral("Wiersz szablonu „%1” wskazuje miejsce poza folderem projektu.").arg(line);
}

QString RefusedSource(const QString& line)
{
    return QStringLiteral("Wiersz szablonu „%1” wskazuje plik spoza folderu szablonu i folderu data programu.").arg(line);
}

// A source of x and e: an absolute name is used as it is, any other is relative to the
// template's folder. Empty when the line has none.
std::optional<QString> ResolveSource(const QString& source, const ProjectTemplatePlaces& places)
{
    if (source.isEmpty())
        return QString();
    const QString path = QDir::isAbsolutePath(source) ? source : WithSlash(places.templateFolder) + source;
    const QString clean = QDir::cleanPath(path);
    if (!SourceAllowed(clean, places))
        return std::nullopt;
    return clean;
}

}  // namespace

ProjectTemplateInfo ReadProjectTemplateInfo(TLumIniFile& ini, const QString& fileName)
{
    ProjectTemplateInfo info;
    info.fileName = fileName;
    info.name = ini.ReadString(kGlobal, QStringLiteral("Name"), QFileInfo(fileName).fileName());
    info.icon = ini.ReadString(kGlobal, QStringLiteral("Icon"), QStringLiteral("0"));
    info.desc = ini.ReadString(kGlobal, QStringLiteral("Desc"), QStringLiteral("Brak opisu"));
    info.projectName = ini.ReadString(kGlobal, QStringLiteral("ProjectName"), QString());
    info.type = ini.ReadInteger(kGlobal, QStringLiteral("Type"), -1);
    return info;
}

ProjectTemplateInfo ReadProjectTemplateInfo(const QString& fileName)
{
    try {
        TLumIniFile ini(fileName, QString());
        return ReadProjectTemplateInfo(ini, fileName);
    } catch (const Exception&) {
        // An unreadable template is listed with its defaults; creating from it reports why.
        TLumIniFile empty{QString(), QString()};
        return ReadProjectTemplateInfo(empty, fileName);
    }
}

std::vector<ProjectTemplateInfo> CategoryTemplates(const QString& folder)
{
    std::vector<ProjectTemplateInfo> templates;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        if (!file.fileName().startsWith(u'.'))
            templates.push_back(ReadProjectTemplateInfo(file.absoluteFilePath()));
    return templates;
}

QString CategoryDescription(const QString& folder)
{
    QFile file(WithSlash(folder) + QStringLiteral("info.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

QString P2N(const QString& name)
{
    static const QString from = QStringLiteral("ąęółśćżźńĄĘÓŁŚĆŻŹŃ");
    static const QString to = QStringLiteral("aeolsczznAEOLSCZZN");
    QString out;
    for (const QChar c : name.trimmed()) {
        if (c == u' ') {
            out += u'_';
        } else if (const qsizetype i = from.indexOf(c); i >= 0) {
            out += to.at(i);
        } else if (c == u'-' || c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'a' && c <= u'z')) {
            out += c;
        }
    }
    return out;
}

QString ReplaceProjectPlaceholders(const QString& text, const QString& projectName, const QString& programFolder)
{
    if (!text.contains(u"%%"))
        return text;
    const QString path = WithSlash(programFolder);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (QStringView(text).mid(i).startsWith(kProjectNamePlaceholder)) {
            out += projectName;
            i += kProjectNamePlaceholder.size();
        } else if (QStringView(text).mid(i).startsWith(kPathPlaceholder)) {
            out += path;
            i += kPathPlaceholder.size();
        } else {
            out += text.at(i++);
        }
    }
    return out;
}

QStringList ProjectTemplateSection(TLumIniFile& ini, const QString& section)
{
    QStringList lines;
    ini.ReadSection(section, lines);
    for (QString& line : lines)
        if (line.endsWith(u'='))
            line.chop(1);
    return lines;
}

TemplateFilesLine SplitTemplateFilesLine(const QString& line)
{
    TemplateFilesLine parts;
    const qsizetype first = line.indexOf(u':');
    if (first < 0)
        return parts;
    parts.flags = line.left(first).toLower();
    const QString rest = line.mid(first + 1);
    const qsizetype second = rest.indexOf(u':');
    if (second < 0) {
        parts.target = rest;
    } else {
        parts.source = rest.left(second);
        parts.target = rest.mid(second + 1);
    }
    return parts;
}

bool ConfineProjectPath(const QString& target, QString& relative)
{
    relative.clear();
    QString path = target;
    path.replace(u'\\', u'/');
    if (path.startsWith(u'/') || QDir::isAbsolutePath(path))
        return false;
    QStringList parts;
    for (const QString& part : path.split(u'/')) {
        if (part.isEmpty() || part == u".")
            continue;
        if (part == u"..")
            return false;
        for (const QChar c : part)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                return false;
        parts << part;
    }
    relative = parts.join(u'/');
    return true;
}

ProjectTemplatePlan PlanProjectTemplate(const QStringList& directories, const QStringList& files,
                                        const QStringList& run, const ProjectTemplatePlaces& places)
{
    static const QStringList dirKeys = {QStringLiteral("img"), QStringLiteral("zip"), QStringLiteral("doc"),
                                        QStringLiteral("css"), QStringLiteral("js")};
    ProjectTemplatePlan plan;
    for (const QString& line : directories) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        PlannedProjectFolder folder;
        folder.line = line;
        const QString name = line.mid(colon + 1);
        if (!ConfineProjectPath(name, folder.relative)) {
            plan.refusal = RefusedTarget(line);
            return plan;
        }
        if (dirKeys.contains(name)) {
            folder.key = name;
            folder.value = line.left(colon);
        }
        plan.folders.push_back(std::move(folder));
    }

    for (const QString& line : files) {
        const TemplateFilesLine parts = SplitTemplateFilesLine(line);
        PlannedProjectFile file;
        file.line = line;
        const bool x = parts.flags.contains(u'x');
        file.textCopy = parts.flags.contains(u'h') && !x;
        file.home = parts.flags.contains(u'g');
        file.byteCopy = x;
        file.unpack = parts.flags.contains(u'e');
        file.open = parts.flags.contains(u'a');
        if (!file.textCopy && !file.home && !file.byteCopy && !file.unpack && !file.open)
            continue;
        QString source = ReplaceProjectPlaceholders(parts.source, places.projectName, places.programFolder);
        source.replace(u'\\', u'/');
        const QString target = ReplaceProjectPlaceholders(parts.target, places.projectName, places.programFolder);
        if (!ConfineProjectPath(target, file.target)) {
            plan.refusal = RefusedTarget(line);
            return plan;
        }
        if (file.textCopy && !source.isEmpty()) {
            // The text source is always below the template's folder; a ".." may still lead
            // elsewhere in data/.
            file.source = QDir::cleanPath(WithSlash(places.templateFolder) + source);
            if (!SourceAllowed(file.source, places)) {
                plan.refusal = RefusedSource(line);
                return plan;
            }
        } else if (x || file.unpack) {
            const std::optional<QString> resolved = ResolveSource(source, places);
            if (!resolved) {
                plan.refusal = RefusedSource(line);
                return plan;
            }
            file.source = *resolved;
        }
        plan.files.push_back(std::move(file));
    }

    for (const QString& line : run)
        if (line == kAndroidRun)
            ++plan.androidRuns;
    return plan;
}

namespace {

std::function<void(const QString&)>& WriteHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// Raised to end the creation with a message for the user.
class ECreateProject : public Exception {
public:
    using Exception::Exception;
};

// A source as the disk resolves it must still lie where the template may read.
void CheckSourceOnDisk(const QString& source, const ProjectTemplatePlaces& places, const QString& line)
{
    const QString real = QFileInfo(source).canonicalFilePath();
    const QString folder = QFileInfo(places.templateFolder).canonicalFilePath();
    const QString data = QFileInfo(WithSlash(places.programFolder) + QStringLiteral("data")).canonicalFilePath();
    if (!real.isEmpty() && (Inside(real, folder) || Inside(real, data)))
        return;
    throw ECreateProject(RefusedSource(line));
}

// The text coding of an h file, taken from its mark.
enum class MarkCoding { Ansi, Utf8, Utf16LE, Utf16BE };

QByteArray EncodeIn(MarkCoding coding, const QString& text, int& lost)
{
    lost = 0;
    switch (coding) {
    case MarkCoding::Ansi: return UnicodeToAnsiCP(text, CP_ACP, &lost);
    case MarkCoding::Utf8: return UnicodeToUtf8(text, &lost);
    case MarkCoding::Utf16LE:
    case MarkCoding::Utf16BE: {
        QByteArray bytes;
        for (const QChar c : text) {
            const char hi = char(c.unicode() >> 8);
            const char lo = char(c.unicode() & 0xFF);
            bytes += coding == MarkCoding::Utf16LE ? QByteArray{&lo, 1} + QByteArray{&hi, 1}
                                                   : QByteArray{&hi, 1} + QByteArray{&lo, 1};
        }
        return bytes;
    }
    }
    return {};
}

// The bytes of a text file with its placeholders replaced and everything else left byte for
// byte: the mark and the coding stay, and bytes the coding cannot read are not touched.
QByteArray ReplaceInBytes(const QByteArray& file, const QString& fileName, const ProjectTemplatePlaces& places)
{
    MarkCoding coding = MarkCoding::Ansi;
    qsizetype mark = 0;
    if (file.startsWith("\xEF\xBB\xBF")) {
        coding = MarkCoding::Utf8;
        mark = 3;
    } else if (file.startsWith("\xFF\xFE")) {
        coding = MarkCoding::Utf16LE;
        mark = 2;
    } else if (file.startsWith("\xFE\xFF")) {
        coding = MarkCoding::Utf16BE;
        mark = 2;
    }
    const int unit = coding == MarkCoding::Utf16LE || coding == MarkCoding::Utf16BE ? 2 : 1;
    int lost = 0;
    const QByteArray namePattern = EncodeIn(coding, kProjectNamePlaceholder, lost);
    const QByteArray pathPattern = EncodeIn(coding, kPathPlaceholder, lost);
    std::optional<QByteArray> name;
    std::optional<QByteArray> path;
    // Encoded only when the file asks for them: a name the coding cannot hold matters
    // only where it would be written.
    auto encoded = [&](std::optional<QByteArray>& slot, const QString& value) -> const QByteArray& {
        if (!slot) {
            int missing = 0;
            slot = EncodeIn(coding, value, missing);
            if (missing > 0)
                throw ECreateProject(
                    QStringLiteral("Plik %1 jest zapisany w kodowaniu, w którym nie da się zapisać tekstu „%2”.")
                        .arg(QDir::toNativeSeparators(fileName), value));
        }
        return *slot;
    };

    QByteArray out = file.left(mark);
    out.reserve(file.size());
    qsizetype i = mark;
    while (i < file.size()) {
        const QByteArrayView rest(file.constData() + i, file.size() - i);
        if (rest.startsWith(namePattern)) {
            out += encoded(name, places.projectName);
            i += namePattern.size();
        } else if (rest.startsWith(pathPattern)) {
            out += encoded(path, WithSlash(places.programFolder));
            i += pathPattern.size();
        } else {
            out += rest.first(std::min<qsizetype>(unit, rest.size()));
            i += unit;
        }
    }
    return out;
}

// A project file whose creation failed (a full disk half-way) would open as an empty or
// broken project: it goes, with what the database keeps beside it. The file was not there
// before the creation began. Answers the sentence that tells the user.
QString RemoveUnfinishedProjectFile(const QString& projectFile)
{
    bool found = false;
    bool removed = true;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const QString name = projectFile + QLatin1String(suffix);
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            continue;
        found = true;
        removed = QFile::remove(name) && removed;
    }
    if (!found)
        return {};
    const QString shown = QDir::toNativeSeparators(projectFile);
    return removed ? QStringLiteral("\nNiedokończony plik projektu %1 został usunięty.").arg(shown)
                   : QStringLiteral("\nNie udało się usunąć niedokończonego pliku projektu %1.").arg(shown);
}

QString ErrnoText(int error) { return SystemErrorText(error); }

QString SaveFailed(const QString& target, const QString& reason)
{
    return QStringLiteral("Nie udało się zapisać pliku %1.\n%2").arg(QDir::toNativeSeparators(target), reason);
}

// Writes the whole buffer, answering errno on failure (0 when all of it went out).
int WriteAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        data += written;
        size -= written;
    }
    return 0;
}

class Creation {
public:
    Creation(const ProjectTemplatePlaces& places, QString root) : FPlaces(places), FRoot(std::move(root)) {}

    // The files the plan would replace that are there before it runs.
    QStringList ExistingFiles(const ProjectTemplatePlan& plan) const
    {
        QStringList existing;
        auto note = [&](const QString& path) {
            if (QFileInfo(path).isFile() && !existing.contains(path))
                existing << path;
        };
        for (const PlannedProjectFile& file : plan.files) {
            if (file.textCopy)
                note(Target(file));
            if (file.byteCopy && !file.source.isEmpty() && QFileInfo(file.source).isFile())
                note(Target(ByteCopyTarget(file)));
            if (file.unpack && !file.source.isEmpty() && QFileInfo(file.source).isFile()) {
                // The names as the extraction itself will decode them: a name guessed
                // differently here would miss the user's file it then replaces.
                for (const QString& entry : TemplateArchiveFiles(file.source).value_or(QStringList()))
                    note(WithSlash(Target(file)) + entry);
            }
        }
        return existing;
    }

    void MakeFolder(const PlannedProjectFolder& folder, TProjectFile& project)
    {
        if (WriteHook())
            WriteHook()(folder.line);
        // A folder that cannot be made is no reason to stop: the files that need it report.
        // A link on the way is: the template would be writing through it.
        FileDescriptor made;
        OpenFolder(folder.relative.split(u'/', Qt::SkipEmptyParts), folder.line, made);
        if (!folder.key.isEmpty())
            project.SetValue(DirKey(folder.key), folder.value);
    }

    void MakeFile(const PlannedProjectFile& file, TProjectFile& project)
    {
        if (WriteHook())
            WriteHook()(file.line);
        if (file.textCopy)
            CopyText(file);
        if (file.home)
            project.SetValue(ProjectKey::HomeFile, file.target);
        if (file.byteCopy)
            CopyBytes(file);
        if (file.unpack)
            Unpack(file);
        if (file.open)
            project.AddDocumentToOpen(Target(file));
    }

private:
    QString Target(const QString& relative) const { return relative.isEmpty() ? FRoot : WithSlash(FRoot) + relative; }
    QString Target(const PlannedProjectFile& file) const { return Target(file.target); }

    static ProjectKey DirKey(const QString& key)
    {
        if (key == u"img")
            return ProjectKey::DirImg;
        if (key == u"zip")
            return ProjectKey::DirZip;
        if (key == u"doc")
            return ProjectKey::DirDoc;
        if (key == u"css")
            return ProjectKey::DirCss;
        return ProjectKey::DirJs;
    }

    // The project folder, opened once: everything below it is reached from this descriptor
    // one name at a time.
    int Root()
    {
        if (FRootFd.get() < 0) {
            FRootFd = FileDescriptor(::open(QFile::encodeName(FRoot).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (FRootFd.get() < 0)
                throw ECreateProject(QStringLiteral("Nie można otworzyć folderu projektu %1.\n%2")
                                         .arg(QDir::toNativeSeparators(FRoot), ErrnoText(errno)));
        }
        return FRootFd.get();
    }

    // Opens (and makes where missing) the folder `parts` below the project folder, each part
    // from its parent without following a link: a link met on the way, planted before the
    // creation or while it runs, refuses the line instead of leading its writes elsewhere.
    // Answers errno of another failure (0 when `out` holds the folder).
    int OpenFolder(const QStringList& parts, const QString& line, FileDescriptor& out)
    {
        FileDescriptor current(::fcntl(Root(), F_DUPFD_CLOEXEC, 0));
        if (current.get() < 0)
            return errno;
        for (const QString& part : parts) {
            const QByteArray name = QFile::encodeName(part);
            const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
            FileDescriptor next(::openat(current.get(), name.constData(), flags));
            if (next.get() < 0 && errno == ENOENT) {
                if (::mkdirat(current.get(), name.constData(), 0777) != 0 && errno != EEXIST)
                    return errno;
                next = FileDescriptor(::openat(current.get(), name.constData(), flags));
            }
            if (next.get() < 0) {
                const int error = errno;
                struct stat info;
                if (::fstatat(current.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
                    throw ECreateProject(RefusedTarget(line));
                return error;
            }
            current = std::move(next);
        }
        out = std::move(current);
        return 0;
    }

    // Writes the file `relative` below the project folder as the archive extraction does: in
    // its folder, reached without links, under a temporary name made with O_EXCL (so no link
    // can stand there), then renamed over its place; a failure leaves the old file whole and
    // no temporary behind. A link in the file's own place is refused, not replaced: the user
    // was not asked about it. `fill` answers errno of a failed write, 0 when it went well.
    void WriteFile(const QString& relative, const QString& line, const std::function<int(int fd)>& fill)
    {
        const QString shown = Target(relative);
        QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            throw ECreateProject(SaveFailed(shown, ErrnoText(EISDIR)));
        const QByteArray leaf = QFile::encodeName(parts.takeLast());
        FileDescriptor folder;
        if (const int error = OpenFolder(parts, line, folder))
            throw ECreateProject(SaveFailed(shown, ErrnoText(error)));

        struct stat old;
        const bool replaces = ::fstatat(folder.get(), leaf.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
        if (replaces && S_ISLNK(old.st_mode))
            throw ECreateProject(RefusedTarget(line));
        if (replaces && S_ISDIR(old.st_mode))
            throw ECreateProject(SaveFailed(shown, ErrnoText(EISDIR)));

        QByteArray temporary;
        FileDescriptor out;
        for (int attempt = 0; attempt < 16 && out.get() < 0; ++attempt) {
            temporary = ".taldrix-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".part";
            out = FileDescriptor(::openat(folder.get(), temporary.constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (out.get() < 0 && errno != EEXIST)
                break;
        }
        if (out.get() < 0)
            throw ECreateProject(SaveFailed(shown, ErrnoText(errno)));
        // A file the user had keeps its permissions.
        int error = replaces && ::fchmod(out.get(), old.st_mode & 07777) != 0 ? errno : 0;
        if (!error)
            error = fill(out.get());
        if (!error && ::fsync(out.get()) != 0)
            error = errno;
        if (!error && out.close() != 0)
            error = errno;
        if (!error && ::renameat(folder.get(), temporary.constData(), folder.get(), leaf.constData()) != 0)
            error = errno;
        if (error) {
            ::unlinkat(folder.get(), temporary.constData(), 0);
            throw ECreateProject(SaveFailed(shown, ErrnoText(error)));
        }
    }

    // Where an x copy lands, relative: a target that is a folder receives the file under its
    // own name.
    QString ByteCopyTarget(const PlannedProjectFile& file) const
    {
        if (file.target.isEmpty() || QFileInfo(Target(file)).isDir())
            return (file.target.isEmpty() ? QString() : WithSlash(file.target)) + QFileInfo(file.source).fileName();
        return file.target;
    }

    void CopyText(const PlannedProjectFile& file)
    {
        QByteArray bytes;
        if (!file.source.isEmpty() && QFileInfo::exists(file.source)) {
            CheckSourceOnDisk(file.source, FPlaces, file.line);
            QFile in(file.source);
            if (QFileInfo(file.source).isFile()) {
                if (!in.open(QIODevice::ReadOnly))
                    throw ECreateProject(QStringLiteral("Nie udało się odczytać pliku %1.\n%2")
                                             .arg(QDir::toNativeSeparators(file.source), in.errorString()));
                bytes = in.readAll();
            }
        }
        const QByteArray text = ReplaceInBytes(bytes, file.source, FPlaces);
        WriteFile(file.target, file.line, [&](int fd) { return WriteAll(fd, text.constData(), text.size()); });
    }

    void CopyBytes(const PlannedProjectFile& file)
    {
        if (file.source.isEmpty() || !QFileInfo(file.source).isFile())
            return;
        CheckSourceOnDisk(file.source, FPlaces, file.line);
        QFile in(file.source);
        if (!in.open(QIODevice::ReadOnly))
            throw ECreateProject(QStringLiteral("Nie udało się skopiować pliku %1.\n%2")
                                     .arg(QDir::toNativeSeparators(file.source), in.errorString()));
        WriteFile(ByteCopyTarget(file), file.line, [&](int fd) {
            QByteArray buffer;
            while (!(buffer = in.read(64 * 1024)).isEmpty())
                if (const int error = WriteAll(fd, buffer.constData(), buffer.size()))
                    return error;
            return in.error() == QFileDevice::NoError ? 0 : EIO;
        });
    }

    void Unpack(const PlannedProjectFile& file)
    {
        if (file.source.isEmpty() || !QFileInfo(file.source).isFile())
            return;
        CheckSourceOnDisk(file.source, FPlaces, file.line);
        FileDescriptor folder;
        if (const int error = OpenFolder(file.target.split(u'/', Qt::SkipEmptyParts), file.line, folder))
            throw ECreateProject(QStringLiteral("Nie można utworzyć folderu %1.\n%2")
                                     .arg(QDir::toNativeSeparators(Target(file)), ErrnoText(error)));
        const TemplateArchiveResult result = ExtractTemplateArchive(file.source, folder.get(), Target(file));
        if (!result.ok())
            throw ECreateProject(result.message);
    }

    ProjectTemplatePlaces FPlaces;
    QString FRoot;
    FileDescriptor FRootFd;
};

void Fail(const QString& message)
{
    App().ShowMessageError(message);
}

}  // namespace

void SetProjectTemplateWriteHook(std::function<void(const QString& line)> hook) { WriteHook() = std::move(hook); }

bool CreateProject(const QString& templateFile, const QString& name, const QString& folderField,
                   const AndroidProjectHandler& onAndroid, bool rememberFolder)
{
    // The folder, the remembered default folder and the project file's name come first.
    QString folder = folderField.trimmed();
    if (folder.isEmpty()) {
        Fail(QStringLiteral("Katalog projektu nie może być pusty!"));
        return false;
    }
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const QString fileStem = P2N(name);
    if (fileStem.isEmpty()) {
        // Without it the project file would be the hidden ".tx3".
        Fail(QStringLiteral("Z nazwy projektu nie da się utworzyć nazwy pliku projektu!"));
        return false;
    }
    if (!QDir().mkpath(folder)) {
        Fail(QStringLiteral("Nie można utworzyć katalogu projektu %1.").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    if (rememberFolder) {
        QString base = folder;
        if (base.endsWith(fileStem))
            base.chop(fileStem.size());
        if (!base.isEmpty() && !base.endsWith(u'/'))
            base += u'/';
        if (SettingsStore* config = App().Config()) {
            try {
                config->SetValue(QStringLiteral("Program"), QStringLiteral("DefaultProjectsDir"), base);
            } catch (const Exception&) {
                // The default folder is a convenience; the project is still made.
            }
        }
    }
    // The folder field holds an absolute folder; a relative one would follow the current folder.
    const QString root = QFileInfo(folder).absoluteFilePath();
    const QString projectFileName = WithSlash(root) + fileStem + QStringLiteral(".tx3");
    // What the folder held before the project: the template's files would land among it.
    const bool hadEntries =
        !QDir(root).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (QFileInfo::exists(projectFileName) || QFileInfo(projectFileName).isSymLink()) {
        Fail(QStringLiteral("Wybranym katalogu znajduje się już plik projektu!"));
        return false;
    }

    // The whole template is read and judged before anything is written.
    ProjectTemplatePlaces places;
    places.templateFolder = QFileInfo(templateFile).absolutePath();
    places.programFolder = Folders().programFolder;
    places.projectName = name;
    ProjectTemplateInfo info;
    ProjectTemplatePlan plan;
    try {
        if (!QFileInfo(templateFile).isFile())
            throw ECreateProject(QStringLiteral("Nie znaleziono szablonu projektu %1.").arg(QDir::toNativeSeparators(templateFile)));
        TLumIniFile ini(templateFile, QString());
        if (ini.IncorectPassword())
            throw ECreateProject(
                QStringLiteral("Nie można odczytać szablonu projektu %1.").arg(QDir::toNativeSeparators(templateFile)));
        info = ReadProjectTemplateInfo(ini, templateFile);
        plan = PlanProjectTemplate(ProjectTemplateSection(ini, QStringLiteral("Directories")),
                                   ProjectTemplateSection(ini, QStringLiteral("Files")),
                                   ProjectTemplateSection(ini, QStringLiteral("Run")), places);
    } catch (const Exception& e) {
        Fail(e.Message());
        return false;
    }
    if (!plan.refusal.isEmpty()) {
        Fail(plan.refusal);
        return false;
    }
    Creation creation(places, root);
    const QStringList existing = creation.ExistingFiles(plan);
    if (!existing.isEmpty()) {
        QStringList shown;
        for (const QString& path : existing)
            shown << QDir::toNativeSeparators(path).toHtmlEscaped();
        const QString question =
            QStringLiteral("W folderze projektu są już pliki, które szablon zastąpi:<br>%1<br>Czy zastąpić te pliki?")
                .arg(shown.join(QStringLiteral("<br>")));
        if (App().MyMessageBox(question, QStringLiteral("Nowy projekt"), MB_YESNO | MB_ICONQUESTION) != mrYes)
            return false;
    } else if (hadEntries) {
        const QString question =
            QStringLiteral("Folder projektu <b>%1</b> nie jest pusty. Czy dodać do niego pliki szablonu?")
                .arg(QDir::toNativeSeparators(root).toHtmlEscaped());
        if (App().MyMessageBox(question, QStringLiteral("Nowy projekt"), MB_YESNO | MB_ICONQUESTION) != mrYes)
            return false;
    }

    // The project file, its folders and files.
    Workspace().OknoCzekaj(true);
    try {
        QString error;
        std::unique_ptr<TProjectFile> project = TProjectFile::Open(projectFileName, error);
        if (!project)
            throw ECreateProject(error);
        project->SetValue(ProjectKey::Name, name);
        project->SetIntValue(ProjectKey::Type, info.type);
        for (const PlannedProjectFolder& f : plan.folders)
            creation.MakeFolder(f, *project);
        for (const PlannedProjectFile& f : plan.files)
            creation.MakeFile(f, *project);
        project.reset();
    } catch (const Exception& e) {
        Workspace().OknoCzekaj(false);
        Fail(e.Message() + RemoveUnfinishedProjectFile(projectFileName));
        return false;
    }

    // The Android project dialog takes over the wait window's place.
    if (plan.androidRuns > 0 && onAndroid) {
        Workspace().OknoCzekaj(false);
        for (int i = 0; i < plan.androidRuns; ++i)
            onAndroid(name, folderField);
    }

    // Opening the project closes the wait window.
    Workspace().OtworzPlik(projectFileName);
    return true;
}
