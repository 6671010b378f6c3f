// bench_places DIR: the whole tree below DIR as the places tree lists it (folders first, then
// files, by name without regard to case; point names left out; links to folders not entered),
// one line per entry: its kind ("d" folder, "f" file, "l" link) and its path. The output is
// what find DIR -printf '%y %p\n' prints for the same entries, in the tree's order.

#include "workspace/FolderListing.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: bench_places DIR\n", stderr);
        return 2;
    }
    QString root = QFile::decodeName(argv[1]);
    if (!root.endsWith(u'/'))
        root += u'/';
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    ListFolderTree(root, [](const FolderEntry& e, int) {
        QByteArray line = e.isLink ? "l " : e.isFolder ? "d " : "f ";
        line += QFile::encodeName(e.isFolder && !e.isLink ? e.path.chopped(1) : e.path);
        line += '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    });
    return 0;
}
