// taldrix-export [--lexlib LIBRARY] FILE --html|--rtf|--text OUT: FILE highlighted by the
// lexer the library chooses for it, exported whole as the editor exports it.

#include "editing/print/ecSyntExport.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "platform/Exception.h"
#include "platform/Stream.h"
#include "platform/TextCodings.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: taldrix-export [--lexlib LIBRARY] FILE --html|--rtf|--text OUT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString library = QStringLiteral(TALDRIX_SHIPPED_LEXLIB);
    if (args.size() >= 2 && args[0] == QLatin1String("--lexlib")) {
        library = args[1];
        args = args.mid(2);
    }
    if (args.size() != 3)
        return Usage();
    std::unique_ptr<TPlainTextSyntExport> exporter;
    if (args[1] == QLatin1String("--html"))
        exporter = std::make_unique<THTMLSyntExport>();
    else if (args[1] == QLatin1String("--rtf"))
        exporter = std::make_unique<TRTFSyntExport>();
    else if (args[1] == QLatin1String("--text"))
        exporter = std::make_unique<TPlainTextSyntExport>();
    else
        return Usage();
    try {
        RegisterLexerClasses();
        TSyntaxManager lexers;
        lexers.LoadFromFile(library);
        TSyntMemoCore memo;
        {
            TFileStream stream(args[0], TFileStream::fmOpenRead);
            memo.Lines()->LoadFromStream(stream, QStringConverter::Utf8);
        }
        // Read as UTF-8, so plain text goes out the same way.
        memo.Lines()->TextCoding = tcUTF8;
        // A file no lexer takes is still exported, as plain text.
        memo.SetSyntaxAnalyzer(lexers.AnalyzerForFile(args[0]));
        exporter->SetSyntMemo(&memo);
        exporter->SetExportType(etAllText);
        exporter->SaveToFile(args[2]);
    } catch (const Exception& e) {
        std::fprintf(stderr, "taldrix-export: %s\n", e.what());
        return 1;
    }
    return 0;
}
