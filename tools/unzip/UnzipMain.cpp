// taldrix-unzip ARCHIVE FOLDER: unpacks a template archive as a new project does, with the
// default limits. Prints the reason and exits with 1 when the archive is refused.

#include "workspace/TemplateArchive.h"

#include <QFile>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv)
{
    // System error texts in the user's language, as the program shows them.
    std::setlocale(LC_ALL, "");
    if (argc != 3) {
        std::fprintf(stderr, "usage: taldrix-unzip ARCHIVE FOLDER\n");
        return 2;
    }
    const TemplateArchiveResult result = ExtractTemplateArchive(QFile::decodeName(argv[1]), QFile::decodeName(argv[2]));
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", result.message.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
