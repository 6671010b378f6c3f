// A project file from any bytes, in a private folder: opened as the main window opens it,
// then every property read, the home file resolved against a local and a remote opening
// name, the documents to reopen listed and the remote folder address built. A file that
// cannot be used is refused with a reason; whatever the bytes, once the project is closed
// the folder holds the project file and nothing else (no numbered name, no journal).

#include "platform/SecretStore.h"
#include "storage/FtpUrl.h"
#include "workspace/ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "ProjectFileFuzzer.cpp:%d: check failed\n", line);
        std::abort();
    }
}
#define check(condition) checkAt((condition), __LINE__)

void readEverything(TProjectFile& project, const QString& path)
{
    for (const ProjectKeyInfo& k : ProjectKeys()) {
        (void)project.Value(k.key);
        (void)project.IntValue(k.key);
        (void)project.BoolValue(k.key);
    }
    const int type = project.ProjectType();
    check(type >= -1 && type < kProjectTypeCount);

    const QString home = project.HomeFile(path);
    check(home.isEmpty() || QDir::isAbsolutePath(home));
    const QString remote = QStringLiteral("ftp://jan@serwer.pl/www/projekt.tx3");
    (void)project.HomeFile(remote);

    for (const SavedDocument& d : project.DocumentsToOpen())
        check(!d.name.isEmpty());

    (void)project.FtpPasswordAccount();
    for (const QString& password : {QString(), QStringLiteral("ta:jn@e/hasło")}) {
        const std::optional<QString> address = project.RemoteFolder(SecretText(password));
        if (!address)
            continue;
        // What the FTP window reads is what the project holds, and the shown form hides it.
        const std::optional<FtpUrl> back = URLDecode(*address);
        check(back && back->password == password && !back->login.isEmpty() && !back->host.isEmpty());
        if (!password.isEmpty())
            check(URLDecode(FTPHidenPassword(*address))->password == QStringLiteral("****"));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1 << 20))
        return 0;
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("projekt.tx3"));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    {
        QString error;
        std::unique_ptr<TProjectFile> project = TProjectFile::Open(path, error);
        check(project ? error.isEmpty() : error.contains(path));
        if (project)
            readEverything(*project, path);
    }
    check(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) ==
          QStringList{QStringLiteral("projekt.tx3")});
    return 0;
}
