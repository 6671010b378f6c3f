// Arbitrary bytes as a template archive, unpacked with small limits into a folder that has
// a sentinel folder beside it. Whatever the bytes, nothing may appear or change outside the
// target, no link may appear inside it, the limits hold, and the result must agree with
// what is on disk: every name it lists is there, and a failure names its reason.

#include "workspace/TemplateArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Folder {
    QTemporaryDir root;
    QString archive = root.filePath(QStringLiteral("in.zip"));
    QString target = root.filePath(QStringLiteral("target"));
    QString secret = root.filePath(QStringLiteral("sentinel/secret.txt"));

    Folder()
    {
        Check(root.isValid() && QDir().mkpath(root.filePath(QStringLiteral("sentinel"))));
        QFile file(secret);
        Check(file.open(QIODevice::WriteOnly) && file.write("sentinel\n") == 9);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256 * 1024)
        return 0;
    static Folder folder;
    {
        QFile file(folder.archive);
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }

    TemplateArchiveLimits limits;
    limits.maxEntries = 64;
    limits.maxTotalSize = 1 << 20;
    limits.ratioFloor = 64 * 1024;
    const TemplateArchiveResult result = ExtractTemplateArchive(folder.archive, folder.target, limits);

    Check(result.ok() == result.reason.isEmpty());
    Check(result.ok() || (result.message.contains(result.reason) && result.message.contains(result.entry)));
    const QStringList beside = QDir(folder.root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : beside)
        Check(name == QLatin1String("in.zip") || name == QLatin1String("sentinel") || name == QLatin1String("target"));
    Check(QDir(folder.root.filePath(QStringLiteral("sentinel"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) ==
          QStringList{QStringLiteral("secret.txt")});
    {
        QFile file(folder.secret);
        Check(file.open(QIODevice::ReadOnly) && file.readAll() == "sentinel\n");
    }

    qint64 files = 0;
    qint64 bytes = 0;
    QDirIterator it(folder.target, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        Check(!info.isSymLink() && (info.isDir() || info.isFile()));
        // A failed entry's temporary file is removed with it.
        Check(!info.fileName().startsWith(QLatin1String(".taldrix-")));
        if (info.isFile()) {
            ++files;
            bytes += info.size();
        }
    }
    Check(files <= limits.maxEntries && bytes <= limits.maxTotalSize);
    for (const QString& name : result.written)
        Check(QFileInfo::exists(folder.target + QLatin1Char('/') + name));

    Check(!QFileInfo::exists(folder.target) || QDir(folder.target).removeRecursively());
    return 0;
}
