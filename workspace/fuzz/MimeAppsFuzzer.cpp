// A user's mimeapps.list from any bytes, in private XDG folders: one type is associated and
// removed again. Associating always succeeds and makes the program the default; every line
// that is not a line of that type in the three association groups stays, in order; removing
// takes the program out again; and for a file that never named the program the removal
// gives back every byte. The first byte picks the type, the rest is the file.

#include "workspace/DesktopIntegration.h"
#include "workspace/MimeAppsList.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "MimeAppsFuzzer.cpp:%d: check failed\n", line);
        std::abort();
    }
}
#define check(condition) checkAt((condition), __LINE__)

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QByteArray kGroups[] = {"Default Applications", "Added Associations", "Removed Associations"};

QByteArray headerOf(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    return t.size() >= 2 && t.startsWith('[') && t.endsWith(']') ? t.mid(1, t.size() - 2) : QByteArray();
}

bool isAssociationGroup(const QByteArray& group)
{
    for (const QByteArray& g : kGroups)
        if (group == g)
            return true;
    return false;
}

// Whether a line is an entry of Type: the lines an association may change.
bool isTypeLine(const QByteArray& line, const QByteArray& group, const QByteArray& type)
{
    const QByteArray t = line.trimmed();
    const qsizetype eq = line.indexOf('=');
    return isAssociationGroup(group) && headerOf(line).isEmpty() && !t.startsWith('#') && eq > 0 &&
           line.left(eq).trimmed() == type;
}

// Every line that must survive, in order. An association group without any line is no
// choice of anyone's: when the program's line was its only one, the group goes with it.
QList<QByteArray> keptLines(const QByteArray& bytes, const QByteArray& type)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (bytes.endsWith('\n'))
        lines.removeLast();
    QList<QByteArray> kept;
    QByteArray group;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const QByteArray header = headerOf(line);
        if (!header.isEmpty()) {
            group = header;
            const bool empty = i + 1 == lines.size() || !headerOf(lines[i + 1]).isEmpty();
            if (empty && (group == kGroups[0] || group == kGroups[1]))
                continue;
        }
        if (!isTypeLine(line, group, type) && !line.isEmpty())
            kept << line;
    }
    return kept;
}

bool isSubsequence(const QList<QByteArray>& part, const QList<QByteArray>& whole)
{
    qsizetype at = 0;
    for (const QByteArray& line : whole)
        if (at < part.size() && part[at] == line)
            ++at;
    return at == part.size();
}

// Whether removing must give back the very bytes: the file never named the program, no
// line of the type is without ids, and the groups a new line would go into are not empty.
bool restoresExactly(const QByteArray& bytes, const QByteArray& type)
{
    if (bytes.contains("taldrix"))
        return false;
    QList<QByteArray> lines = bytes.isEmpty() ? QList<QByteArray>() : bytes.split('\n');
    if (bytes.endsWith('\n'))
        lines.removeLast();
    QMap<QByteArray, int> firstSize;  // lines in the first group of each name
    QByteArray group;
    bool first = false;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!headerOf(line).isEmpty()) {
            group = headerOf(line);
            first = !firstSize.contains(group);
            if (first)
                firstSize[group] = 0;
            continue;
        }
        if (first)
            ++firstSize[group];
        if (isTypeLine(line, group, type)) {
            bool empty = true;
            for (const QByteArray& id : line.mid(line.indexOf('=') + 1).split(';'))
                empty = empty && id.trimmed().isEmpty();
            if (empty)
                return false;
        }
    }
    return firstSize.value("Default Applications", 1) > 0 && firstSize.value("Added Associations", 1) > 0;
}

// In memory where the system offers it: every rename is flushed to disk first, and a disk
// would hold the fuzzer to a few inputs a second.
QString scratch()
{
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/taldrix-mimeapps-XXXXXX")
                                                             : QDir::tempPath() + QStringLiteral("/taldrix-mimeapps-XXXXXX");
}

struct Folders {
    QTemporaryDir root{scratch()};
    Folders()
    {
        qputenv("XDG_CONFIG_HOME", (root.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (root.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", (root.path() + QStringLiteral("/etc")).toUtf8());
        qputenv("XDG_DATA_DIRS", "/usr/share");
        qunsetenv("XDG_CURRENT_DESKTOP");
        // No cache tools: they would run for every input, and the files are what is checked.
        qputenv("PATH", "");
        QDir().mkpath(root.path() + QStringLiteral("/config"));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Folders folders;
    static const char* const exts[] = {"php", "css", "html", "sql"};
    static const char* const types[] = {"application/x-php", "text/css", "text/html", "application/sql"};
    if (size == 0)
        return 0;
    const int pick = data[0] % 4;
    const QString ext = QString::fromLatin1(exts[pick]);
    const QByteArray type = types[pick];
    const QByteArray original(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    DesktopIntegration desktop(QStringLiteral("/usr/bin/true"));
    const QString list = desktop.MimeAppsPath();
    {
        QFile f(list);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(original);
    }
    QFile::remove(desktop.DesktopEntryPath());

    check(MimeAppsList(original).Bytes() == original);
    check(desktop.RegisterType(ext));
    check(desktop.IsRegistered(ext));
    const QByteArray registered = bytesOf(list);
    check(isSubsequence(keptLines(original, type), keptLines(registered, type)));
    const MimeAppsList after(registered);
    check(after.Ids("Default Applications", type).value(0) == "taldrix.desktop");
    check(after.Ids("Added Associations", type).value(0) == "taldrix.desktop");
    check(!after.Ids("Removed Associations", type).contains("taldrix.desktop"));
    check(desktop.RegisterType(ext));
    check(bytesOf(list) == registered);

    check(desktop.UnregisterType(ext));
    check(!desktop.IsRegistered(ext));
    const QByteArray removed = bytesOf(list);
    const MimeAppsList gone(removed);
    check(!gone.Ids("Default Applications", type).contains("taldrix.desktop"));
    check(!gone.Ids("Added Associations", type).contains("taldrix.desktop"));
    check(isSubsequence(keptLines(original, type), keptLines(removed, type)));
    if (restoresExactly(original, type))
        check(removed == original);
    check(desktop.UnregisterType(ext));
    check(bytesOf(list) == removed);
    return 0;
}
