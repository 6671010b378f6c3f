// taldrix-lexlib MANIFEST OUTPUT: assembles the lexer sources the manifest lists into the
// library file OUTPUT (written beside it, then renamed).

#include "platform/Exception.h"
#include "tools/lexlib/LexLibAssembler.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: taldrix-lexlib MANIFEST OUTPUT\n");
        return 2;
    }
    try {
        const QByteArray library = AssembleLexerLibrary(ReadLexerManifest(args[1]));
        QSaveFile out(args[2]);
        if (!out.open(QIODevice::WriteOnly) || out.write(library) != library.size() || !out.commit()) {
            std::fprintf(stderr, "taldrix-lexlib: cannot write %s: %s\n", qUtf8Printable(args[2]),
                         qUtf8Printable(out.errorString()));
            return 1;
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "taldrix-lexlib: %s\n", e.what());
        return 1;
    }
    return 0;
}
