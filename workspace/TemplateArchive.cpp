/*
 * Unpacks a ZIP archive below a target folder, or lists the files it would write, after checking
 * the archive's whole directory. An Extraction object does one run: Open gives the library and the
 * separate name reader the same open file, Plan turns the entries into FEntries or stops at the
 * first refusal, OpenTarget sets up the root of the descriptor chain, and Extract writes entry by
 * entry. Each step returns an empty optional on success and a Failure otherwise, which ends the
 * run. Nothing is written before Plan has accepted every entry, but what was written before a
 * later failure stays on disk and in the result.
 */
#include "workspace/TemplateArchive.h"

#include "workspace/FileDescriptor.h"
#include "workspace/TemplateArchiveNames.h"
#include "workspace/ZipCentralNames.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Files are copied through one buffer of this size, whatever their size.
constexpr std::size_t BufferSize = 64 * 1024;

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The texts are fragments without a capital or full stop, because Report sets them into a sentence
// and adds the stop. Codes without a case of their own, among them the ZIP_ER_INCONS that Plan
// passes for a directory that does not add up, read as a damaged archive.
QString ZipErrorText(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("to nie jest archiwum ZIP");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("archiwa wieloczęściowe nie są obsługiwane");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT:
        return QStringLiteral("nie można odczytać pliku archiwum");
    case ZIP_ER_MEMORY:
        return QStringLiteral("brak pamięci");
    case ZIP_ER_CRC:
        return QStringLiteral("błędna suma kontrolna CRC");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("uszkodzone dane skompresowane");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("nieobsługiwana metoda kompresji");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("wpis jest zaszyfrowany");
    default:
        return QStringLiteral("archiwum jest uszkodzone");
    }
}

// zip_discard closes the archive without writing anything back, which suits a handle opened with
// ZIP_RDONLY.
struct ZipCloser {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};

// The return value of zip_fclose is dropped; Copy learns of read errors from zip_fread instead.
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// An entry Plan has accepted. The index addresses it in the library, path says where it lands
// below the target, and shown is the form used in messages. The size stays 0 for a folder; for a
// file it is the exact length Copy insists on.
struct PlannedEntry {
    zip_uint64_t index = 0;
    ArchiveEntryPath path;
    QString shown;
    quint64 size = 0;
};

// A failure on the way: the entry's shown name (empty for the archive) and the reason.
struct Failure {
    QString entry;
    QString reason;
};

class Extraction {
public:
    Extraction(const QString& archive, const QString& target, const TemplateArchiveLimits& limits, int targetFd = -1)
        : FArchive(archive), FTarget(target), FTargetFd(targetFd), FLimits(limits)
    {
    }

    // The files the run would write, without writing anything.
    std::optional<QStringList> PlannedFiles()
    {
        // Each call yields a value only on failure, so the || keeps Plan from running on an
        // archive that did not open. The reason is lost here: the caller learns only that there is
        // no list.
        if (Open() || Plan())
            return std::nullopt;
        QStringList files;
        for (const PlannedEntry& entry : FEntries)
            if (!entry.path.folder)
                files << entry.path.relative();
        return files;
    }

    // Good for one call per object: Plan appends to FEntries and the claimed names without
    // clearing them, and the result is moved out at the end. Report fills in entry, reason and
    // message only after a failure, while the list of written paths is kept either way.
    TemplateArchiveResult Run()
    {
        std::optional<Failure> failure = Open();
        if (!failure)
            failure = Plan();
        if (!failure)
            failure = OpenTarget();
        for (std::size_t i = 0; !failure && i < FEntries.size(); ++i)
            failure = Extract(FEntries[i]);
        if (failure)
            Report(*failure);
        return std::move(FResult);
    }

private:
    std::optional<Failure> Open()
    {
        FFile.setFileName(FArchive);
        if (!FFile.open(QIODevice::ReadOnly))
            return Failure{{}, QStringLiteral("nie można otworzyć pliku: %1").arg(FFile.errorString())};
        // One open file for both readers, so the names checked are the names extracted.
        const int fd = ::dup(FFile.handle());
        // The library needs a descriptor of its own: once zip_fdopen succeeds it owns and closes
        // the one it was given, while FFile goes on using its handle. When zip_fdopen fails, the
        // duplicate still belongs to this method and is closed below.
        if (fd < 0)
            return Failure{{}, QStringLiteral("nie można otworzyć pliku: %1").arg(ErrnoText(errno))};
        int error = 0;
        FZip.reset(zip_fdopen(fd, ZIP_RDONLY, &error));
        if (!FZip) {
            ::close(fd);
            return Failure{{}, ZipErrorText(error)};
        }
        return std::nullopt;
    }

    // Checks every entry against the limits and the naming rules using the directory alone; no
    // entry data is unpacked. The order inside the loop matters: the folder flag has to be final
    // before Claim, and the size checks apply to files only.
    std::optional<Failure> Plan()
    {
        const zip_int64_t count = zip_get_num_entries(FZip.get(), 0);
        if (count < 0)
            return Failure{{}, ZipErrorText(ZIP_ER_INCONS)};
        // Tested before the names are read and the loop starts, so an archive with too many
        // entries is turned away early. A count equal to maxEntries still passes.
        if (count > FLimits.maxEntries)
            return Failure{{}, QStringLiteral("archiwum ma %1 wpisów, a limit to %2").arg(count).arg(FLimits.maxEntries)};
        const std::optional<std::vector<QByteArray>> stored = ReadZipCentralNames(FFile);
        // The names are looked up below by the library's index, so a list of another length would
        // pair names with the wrong entries or be read past its end.
        if (!stored || stored->size() != std::size_t(count))
            return Failure{{}, ZipErrorText(ZIP_ER_INCONS)};

        quint64 total = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            const zip_uint64_t index = zip_uint64_t(i);
            const QByteArray& raw = (*stored)[index];
            const char* decoded = zip_get_name(FZip.get(), index, ZIP_FL_ENC_GUESS);
            const char* libraryRaw = zip_get_name(FZip.get(), index, ZIP_FL_ENC_RAW);
            PlannedEntry entry;
            entry.index = index;
            const QString name = decoded ? QString::fromUtf8(decoded) : QString::fromUtf8(raw);
            entry.shown = DisplayArchiveName(raw, name);
            // Both readers must see one directory: the library hands every NUL out as a
            // blank and nothing else differs.
            QByteArray blanked = raw;
            blanked.replace('\0', ' ');
            if (!decoded || !libraryRaw || blanked != QByteArray(libraryRaw))
                return Failure{entry.shown, ZipErrorText(ZIP_ER_INCONS)};

            // A non-empty refusal is the reason in words and goes straight into the failure; only
            // a path without one is used further on.
            entry.path = NormaliseArchiveName(raw, name);
            if (!entry.path.refusal.isEmpty())
                return Failure{entry.shown, entry.path.refusal};

            zip_uint8_t system = 0;
            zip_uint32_t attributes = 0;
            if (zip_file_get_external_attributes(FZip.get(), index, 0, &system, &attributes) < 0)
                return Failure{entry.shown, ZipErrorText(ZIP_ER_INCONS)};
            // For entries made on Unix the upper 16 bits of the attributes hold the file mode.
            // With 0xA1FF0000 the shift gives 0xA1FF, octal 120777, and the mask leaves 0120000,
            // which is S_IFLNK, so the entry is refused. A type of 0 means the mode names no type,
            // and the entry is then taken as its name describes it.
            if (system == ZIP_OPSYS_UNIX) {
                const mode_t type = (attributes >> 16) & S_IFMT;
                if (type == S_IFLNK)
                    return Failure{entry.shown, QStringLiteral("wpis jest dowiązaniem symbolicznym")};
                if (type != 0 && type != S_IFREG && type != S_IFDIR)
                    return Failure{entry.shown, QStringLiteral("wpis nie jest zwykłym plikiem ani folderem")};
                // The mode can make an entry a folder even when its name did not; without this it
                // would be extracted as a file.
                if (type == S_IFDIR)
                    entry.path.folder = true;
            }

            if (std::optional<Failure> clash = Claim(entry))
                return clash;
            // A folder skips the size and compression checks because Extract only creates it and
            // reads none of its data.
            if (entry.path.folder) {
                FEntries.push_back(std::move(entry));
                continue;
            }

            zip_stat_t stat;
            zip_stat_init(&stat);
            // The valid bits are tested because the limits below depend on both sizes; a field
            // whose bit is not set holds nothing to rely on.
            if (zip_stat_index(FZip.get(), index, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE) ||
                !(stat.valid & ZIP_STAT_COMP_SIZE))
                return Failure{entry.shown, ZipErrorText(zip_error_code_zip(zip_get_error(FZip.get())))};
            if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
                return Failure{entry.shown, QStringLiteral("wpis jest zaszyfrowany")};
            if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)
                return Failure{entry.shown, QStringLiteral("nieobsługiwana metoda kompresji (%1)").arg(stat.comp_method)};
            // Sizes up to ratioFloor are exempt from the ratio, and a maxRatio of 0 or less turns
            // the check off. With a ratio of 100 and 10 compressed bytes, 1000 bytes pass (999 /
            // 100 = 9, below 10) and 1001 are refused (1000 / 100 = 10). The floor is at least 0,
            // so size is at least 1 here and size - 1 cannot wrap.
            entry.size = stat.size;
            // size > ratio * compressed, without the product overflowing.
            if (FLimits.maxRatio > 0 && entry.size > quint64(std::max<qint64>(FLimits.ratioFloor, 0)) &&
                (entry.size - 1) / quint64(FLimits.maxRatio) >= stat.comp_size)
                return Failure{entry.shown,
                               QStringLiteral("plik rozpakowuje się ponad %1 razy większy, niż zajmuje w archiwum")
                                   .arg(FLimits.maxRatio)};
            // The sum sticks at the largest quint64 instead of wrapping round, since a wrapped
            // total could come out small and pass the limit. A negative maxTotalSize counts as 0,
            // which leaves room for empty files only.
            total = entry.size > std::numeric_limits<quint64>::max() - total ? std::numeric_limits<quint64>::max()
                                                                             : total + entry.size;
            if (total > quint64(std::max<qint64>(FLimits.maxTotalSize, 0)))
                return Failure{entry.shown,
                               QStringLiteral("pliki archiwum zajmują łącznie ponad %1 bajtów").arg(FLimits.maxTotalSize)};
            FEntries.push_back(std::move(entry));
        }
        return std::nullopt;
    }

    // Two entries that would land on one path are refused, also where one is a file and
    // the other a folder of that name or below it: the later one would silently replace,
    // or write through, what the earlier one made.
    std::optional<Failure> Claim(const PlannedEntry& entry)
    {
        // The loop walks the parent folders, leaving out the last component. For a/b/c.txt it
        // tests and records "a" and "a/b", so a later file named "a" is refused; had the file "a"
        // come first, this entry would be refused instead.
        const QStringList& parts = entry.path.components;
        QString prefix;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            prefix += (i ? QStringLiteral("/") : QString()) + parts[i];
            if (FFiles.contains(prefix))
                return Failure{entry.shown, QStringLiteral("inny wpis archiwum jest plikiem o nazwie jego folderu")};
            FFolders.insert(prefix);
        }
        const QString path = entry.path.relative();
        // A folder may repeat or follow entries inside it, since making it twice does no harm. A
        // file must be the first to use its path, either as a file or as a folder.
        if (FFiles.contains(path) || (!entry.path.folder && FFolders.contains(path)))
            return Failure{entry.shown, QStringLiteral("inny wpis archiwum ma tę samą nazwę")};
        (entry.path.folder ? FFolders : FFiles).insert(path);
        return std::nullopt;
    }

    // Has to run before Extract: it puts the target at the bottom of FOpen and gives FBuffer the
    // size that Copy reads by.
    std::optional<Failure> OpenTarget()
    {
        // With a descriptor from the caller the target is that very folder, even if its path has
        // since come to mean another one, and FTarget serves only for messages. Working on a
        // duplicate leaves the caller's descriptor open when the chain is dropped.
        if (FTargetFd >= 0) {
            FileDescriptor root(::fcntl(FTargetFd, F_DUPFD_CLOEXEC, 0));
            if (root.get() < 0)
                return Failure{{}, QStringLiteral("nie można otworzyć folderu %1: %2")
                                       .arg(QDir::toNativeSeparators(FTarget), ErrnoText(errno))};
            FOpen.clear();
            FOpen.push_back(std::move(root));
            FOpenNames.clear();
            FBuffer.resize(BufferSize);
            return std::nullopt;
        }
        if (!QDir().mkpath(FTarget))
            return Failure{{}, QStringLiteral("nie można utworzyć folderu %1").arg(QDir::toNativeSeparators(FTarget))};
        FileDescriptor root(::open(QFile::encodeName(FTarget).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (root.get() < 0)
            return Failure{{}, QStringLiteral("nie można otworzyć folderu %1: %2")
                                   .arg(QDir::toNativeSeparators(FTarget), ErrnoText(errno))};
        FOpen.clear();
        FOpen.push_back(std::move(root));
        FOpenNames.clear();
        FBuffer.resize(BufferSize);
        return std::nullopt;
    }

    // The folder of the first `depth` components, opened (and made where missing) one
    // component at a time below the target. No component may be a link: a link planted in
    // the target, or left by an earlier run, would lead the files out of it.
    std::optional<Failure> EnterFolder(const PlannedEntry& entry, qsizetype depth)
    {
        const QStringList& parts = entry.path.components;
        // Folders shared with the previous entry stay open. With a, b, c open and a/d/f.txt next,
        // depth is 2 and shared ends at 1: FOpen shrinks to the target and a, FOpenNames to a, and
        // only d is opened.
        qsizetype shared = 0;
        while (shared < FOpenNames.size() && shared < depth && FOpenNames[shared] == parts[shared])
            ++shared;
        FOpen.resize(std::size_t(shared) + 1);
        FOpenNames.resize(shared);
        for (qsizetype i = shared; i < depth; ++i) {
            const QByteArray name = QFile::encodeName(parts[i]);
            const int parent = FOpen.back().get();
            const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
            FileDescriptor folder(::openat(parent, name.constData(), flags));
            // Opening comes first and creating only on ENOENT, so an existing folder is used as it
            // is and not listed as written. EEXIST from mkdirat means something took the name in
            // between; the second open, with the same flags, decides whether it is a usable
            // folder.
            if (folder.get() < 0 && errno == ENOENT) {
                if (::mkdirat(parent, name.constData(), 0777) == 0)
                    FResult.written.append(QStringList(parts.mid(0, i + 1)).join(QLatin1Char('/')) + QLatin1Char('/'));
                else if (errno != EEXIST)
                    return Failure{entry.shown, QStringLiteral("nie można utworzyć folderu %1: %2")
                                                    .arg(parts.mid(0, i + 1).join(QLatin1Char('/')), ErrnoText(errno))};
                folder = FileDescriptor(::openat(parent, name.constData(), flags));
            }
            if (folder.get() < 0) {
                // Saved at once, because fstatat below can overwrite errno. The lookup does not
                // follow links and serves only to choose a clearer message; the step fails
                // whatever it finds.
                const int error = errno;
                const QString path = parts.mid(0, i + 1).join(QLatin1Char('/'));
                struct stat info;
                if (::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
                    if (S_ISLNK(info.st_mode))
                        return Failure{entry.shown,
                                       QStringLiteral("%1 w folderze docelowym jest dowiązaniem symbolicznym").arg(path)};
                    if (!S_ISDIR(info.st_mode))
                        return Failure{entry.shown,
                                       QStringLiteral("%1 w folderze docelowym jest plikiem, a nie folderem").arg(path)};
                }
                return Failure{entry.shown,
                               QStringLiteral("nie można otworzyć folderu %1: %2").arg(path, ErrnoText(error))};
            }
            FOpen.push_back(std::move(folder));
            FOpenNames.append(parts[i]);
        }
        return std::nullopt;
    }

    // Writes the data to a temporary file in the destination folder and renames it once complete,
    // so the final name does not show a half-written file. An existing file of that name is
    // replaced, and an existing link is replaced itself rather than followed.
    std::optional<Failure> Extract(const PlannedEntry& entry)
    {
        // For a folder entry the chain covers all components, which creates it; for a file it
        // stops at the parent. For a/b.txt that is a depth of 1.
        const qsizetype depth = entry.path.components.size() - (entry.path.folder ? 0 : 1);
        if (std::optional<Failure> failure = EnterFolder(entry, depth))
            return failure;
        if (entry.path.folder)
            return std::nullopt;

        const int folder = FOpen.back().get();
        QByteArray temporary;
        FileDescriptor out;
        // O_EXCL makes the open fail if the name exists, so only EEXIST is worth another random
        // name; other errors end the loop. The mode 0666 is narrowed by the umask, and permissions
        // stored in the archive are not applied.
        for (int attempt = 0; attempt < 16 && out.get() < 0; ++attempt) {
            temporary = ".taldrix-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".part";
            out = FileDescriptor(::openat(folder, temporary.constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (out.get() < 0 && errno != EEXIST)
                break;
        }
        if (out.get() < 0)
            return Failure{entry.shown, QStringLiteral("nie można utworzyć pliku: %1").arg(ErrnoText(errno))};

        std::optional<Failure> failure = Copy(entry, out);
        // Closed before the rename because some file systems report a write error only on close;
        // renaming first could put a damaged file in place of a good one.
        if (!failure && out.close() != 0)
            failure = Failure{entry.shown, QStringLiteral("nie można zapisać pliku: %1").arg(ErrnoText(errno))};
        const QByteArray leaf = QFile::encodeName(entry.path.components.last());
        if (!failure && ::renameat(folder, temporary.constData(), folder, leaf.constData()) != 0) {
            failure = errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST
                          ? Failure{entry.shown, QStringLiteral("w folderze docelowym jest folder o tej nazwie")}
                          : Failure{entry.shown, QStringLiteral("nie można zapisać pliku: %1").arg(ErrnoText(errno))};
        }
        if (failure) {
            ::unlinkat(folder, temporary.constData(), 0);
            return failure;
        }
        FResult.written.append(entry.path.relative());
        return std::nullopt;
    }

    // Unpacks one entry into out and requires exactly entry.size bytes. It reads until the library
    // reports the end rather than stopping at the expected size, so surplus data is noticed too.
    // An empty file passes with no write at all.
    std::optional<Failure> Copy(const PlannedEntry& entry, const FileDescriptor& out)
    {
        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(FZip.get(), entry.index, 0));
        if (!in)
            return Failure{entry.shown, ZipErrorText(zip_error_code_zip(zip_get_error(FZip.get())))};
        quint64 copied = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(in.get(), FBuffer.data(), FBuffer.size());
            if (got < 0)
                return Failure{entry.shown, ZipErrorText(zip_error_code_zip(zip_file_get_error(in.get())))};
            if (got == 0)
                break;
            // The stored size is what the limits were checked against, so data running past
            // it is never written: a lying header cannot slip a bomb through.
            if (quint64(got) > entry.size - copied)
                return Failure{entry.shown, QStringLiteral("dane są dłuższe, niż podaje archiwum")};
            copied += quint64(got);
            const char* data = FBuffer.data();
            // write may take fewer bytes than asked or be interrupted by a signal, so the loop
            // advances by what was really written and repeats after EINTR.
            for (zip_int64_t left = got; left > 0;) {
                const ssize_t written = ::write(out.get(), data, std::size_t(left));
                if (written < 0 && errno == EINTR)
                    continue;
                if (written < 0)
                    return Failure{entry.shown, QStringLiteral("nie można zapisać pliku: %1").arg(ErrnoText(errno))};
                data += written;
                left -= written;
            }
        }
        if (copied != entry.size)
            return Failure{entry.shown, QStringLiteral("dane są krótsze, niż podaje archiwum")};
        return std::nullopt;
    }

    // An empty entry name marks a failure of the archive or the target folder as a whole, which
    // gets the one-line message without an entry.
    void Report(const Failure& failure)
    {
        const QString archive = QDir::toNativeSeparators(FArchive);
        FResult.entry = failure.entry;
        FResult.reason = failure.reason;
        FResult.message = failure.entry.isEmpty()
                              ? QStringLiteral("Nie można rozpakować archiwum %1: %2.").arg(archive, failure.reason)
                              : QStringLiteral("Nie można rozpakować archiwum %1.\nWpis: %2\nPowód: %3.")
                                    .arg(archive, failure.entry, failure.reason);
    }

    QString FArchive;
    QString FTarget;
    // A value of -1 makes OpenTarget create and open FTarget by its path.
    int FTargetFd = -1;
    TemplateArchiveLimits FLimits;
    QFile FFile;
    std::unique_ptr<zip_t, ZipCloser> FZip;
    std::vector<PlannedEntry> FEntries;
    // Paths claimed by the entries planned so far, joined with "/". FFolders also holds parents
    // that appear only as part of other entries' names.
    QSet<QString> FFiles;
    QSet<QString> FFolders;
    // The open chain of folders: the target, then one descriptor per name of FOpenNames.
    std::vector<FileDescriptor> FOpen;
    // After OpenTarget, FOpen holds one element more than this list; EnterFolder resizes and
    // extends both together, so FOpen.back() is the folder the next file goes into.
    QStringList FOpenNames;
    std::vector<char> FBuffer;
    TemplateArchiveResult FResult;
};

}  // namespace

// Creates the target folder, with its parents, when it is missing, though only after the archive
// has passed all checks.
TemplateArchiveResult ExtractTemplateArchive(const QString& archive, const QString& targetFolder,
                                             const TemplateArchiveLimits& limits)
{
    return Extraction(archive, targetFolder, limits).Run();
}

// The folder is given by an open descriptor, which stays the caller's; shownFolder only names it
// in messages. A negative descriptor would select the opening by path instead.
TemplateArchiveResult ExtractTemplateArchive(const QString& archive, int targetFolder, const QString& shownFolder,
                                             const TemplateArchiveLimits& limits)
{
    return Extraction(archive, shownFolder, limits, targetFolder).Run();
}

// Applies the same archive checks as an extraction but looks at no target, so a listed file can
// still fail to be written later. An empty list means the archive holds no files, and no value
// means it was refused.
std::optional<QStringList> TemplateArchiveFiles(const QString& archive, const TemplateArchiveLimits& limits)
{
    return Extraction(archive, QString(), limits).PlannedFiles();
}
