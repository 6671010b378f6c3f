// taldrix-export [--lexlib LIBRARY] FILE --html|--rtf|--text OUT: FILE highlighted by the
// lexer the library chooses for it, exported whole as the editor exports it.

#include "platform/Exception.h"
#include "tools/export/ExportFile.h"

#include <QCoreApplication>
#include <cstdio>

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
    ExportFileFormat format;
    if (args[1] == QLatin1String("--html"))
        format = ExportFileFormat::Html;
    else if (args[1] == QLatin1String("--rtf"))
        format = ExportFileFormat::Rtf;
    else if (args[1] == QLatin1String("--text"))
        format = ExportFileFormat::Text;
    else
        return Usage();
    try {
        ExportFile(library, args[0], format, args[2]);
    } catch (const Exception& e) {
        std::fprintf(stderr, "taldrix-export: %s\n", e.what());
        return 1;
    }
    return 0;
}
