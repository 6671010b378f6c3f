// taldrix-search find [--regex] [--case] PATTERN FILE
// taldrix-search replace [--regex] [--case] PATTERN REPLACEMENT FILE OUT
// Every match of a text or an expression in a UTF-8 file, found (and marked) or replaced
// in a headless editor as the find and replace commands do; prints the number of matches
// and, for replace, writes the changed text to OUT (benchmarks).

#include "editing/search/ecFindDialog.h"
#include "editing/search/ecReplaceDialog.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "platform/Exception.h"
#include "platform/Stream.h"

#include <QCoreApplication>
#include <QFile>
#include "platform/AtomicFileWriter.h"
#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: taldrix-search find [--regex] [--case] PATTERN FILE\n"
                 "       taldrix-search replace [--regex] [--case] PATTERN REPLACEMENT FILE OUT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    const QString mode = args.takeFirst();
    TTextFinder::TSearchOptions flags = TTextFinder::ftEntireScope;
    while (!args.isEmpty() && args[0].startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--regex"))
            flags |= TTextFinder::ftRegularExpr | TTextFinder::ftReplaceTemplate;
        else if (option == QLatin1String("--case"))
            flags |= TTextFinder::ftCaseSensitive;
        else
            return Usage();
    }
    const bool replace = mode == QLatin1String("replace");
    if ((mode != QLatin1String("find") && !replace) || args.size() != (replace ? 4 : 2))
        return Usage();
    try {
        TSyntMemoCore memo;
        {
            TFileStream stream(replace ? args[2] : args[1], TFileStream::fmOpenRead);
            memo.Lines()->LoadFromStream(stream, QStringConverter::Utf8);
        }
        int count = 0;
        if (replace) {
            TSyntReplaceDialog dialog;
            dialog.SetNoSearchMsg(QString());
            dialog.SetControl(&memo);
            dialog.SetFlags(flags);
            dialog.SetFindText(args[0]);
            dialog.SetReplaceText(args[1]);
            dialog.Execute(true);
            count = dialog.ReplacedCount();
            if (QString error; !WriteFileAtomically(args[3], memo.Lines()->GetTextStr().toUtf8(), &error)) {
                std::fprintf(stderr, "taldrix-search: %s\n", qUtf8Printable(error));
                return 1;
            }
        } else {
            TSyntFindDialog dialog;
            dialog.SetNoSearchMsg(QString());
            dialog.SetControl(&memo);
            dialog.SetFlags(flags);
            dialog.SetFindText(args[0]);
            dialog.Execute(true);
            count = dialog.SearchCount();
        }
        std::printf("%d\n", count);
    } catch (const Exception& e) {
        std::fprintf(stderr, "taldrix-search: %s\n", e.what());
        return 1;
    }
    return 0;
}
