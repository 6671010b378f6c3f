// taldrix-lexdump LIBRARY FILE [--tokens|--folds|--tree|--json|--ranges]: analyses FILE
// with the lexer the library LIBRARY chooses for it and prints what the analysis found.

#include "engine/ecSyntAnal.h"
#include "platform/Exception.h"
#include "tools/lexdump/LexDump.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    LexDumpKind kind = LexDumpKind::Tokens;
    if (args.size() == 3) {
        const QString option = args.takeLast();
        if (option == QStringLiteral("--tokens"))
            kind = LexDumpKind::Tokens;
        else if (option == QStringLiteral("--folds"))
            kind = LexDumpKind::Folds;
        else if (option == QStringLiteral("--tree"))
            kind = LexDumpKind::Tree;
        else if (option == QStringLiteral("--json"))
            kind = LexDumpKind::Json;
        else if (option == QStringLiteral("--ranges"))
            kind = LexDumpKind::Ranges;
        else
            args.clear();
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: taldrix-lexdump LIBRARY FILE [--tokens|--folds|--tree|--json|--ranges]\n");
        return 2;
    }
    try {
        // Only the lexer the file needs (and those it reaches) is read and compiled.
        TSyntaxManager library;
        library.LoadForFile(args[0], args[1]);
        // Written as it is made: the pieces end at line ends, so no character is split.
        LexDump(library, args[1], LexDumpReadText(args[1]), kind, [](QStringView piece) {
            const QByteArray bytes = piece.toUtf8();
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        });
    } catch (const Exception& e) {
        std::fprintf(stderr, "taldrix-lexdump: %s\n", e.what());
        return 1;
    }
    return 0;
}
