// taldrix-lexlib MANIFEST OUTPUT: assembles the lexer sources the manifest lists into the
// library file OUTPUT (written beside it, then renamed).

#include "platform/Exception.h"
#include "tools/lexlib/LexLibAssembler.h"

#include <QCoreApplication>
#include "platform/AtomicFileWriter.h"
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
        if (QString error; !WriteFileAtomically(args[2], library, &error)) {
            std::fprintf(stderr, "taldrix-lexlib: %s\n", qUtf8Printable(error));
            return 1;
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "taldrix-lexlib: %s\n", e.what());
        return 1;
    }
    return 0;
}
