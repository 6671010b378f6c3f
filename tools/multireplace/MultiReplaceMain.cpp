// taldrix-multireplace SET GROUP FILE OUT
// Runs the group named GROUP of the multi-replace set file SET over the whole of a UTF-8
// file in a headless editor, as the tools menu does (one change), and writes the text to
// OUT (benchmarks).

#include "editing/search/ecMultiReplace.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "platform/Stream.h"

#include <QCoreApplication>
#include "platform/AtomicFileWriter.h"
#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: taldrix-multireplace SET GROUP FILE OUT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4)
        return Usage();
    try {
        TecMultiReplace set;
        if (!set.LoadFromFile(args[0]))
            return 1;
        TecReplaceGroup* group = nullptr;
        for (int i = 0; i < set.Items()->Count() && !group; ++i)
            if (set.Items()->Items(i)->DisplayName() == args[1])
                group = set.Items()->Items(i);
        if (!group) {
            std::fprintf(stderr, "taldrix-multireplace: no group %s\n", qPrintable(args[1]));
            return 1;
        }
        TSyntMemoCore memo;
        {
            TFileStream stream(args[2], TFileStream::fmOpenRead);
            memo.Lines()->LoadFromStream(stream, QStringConverter::Utf8);
        }
        memo.ResetSelection();
        if (!group->Execute(&memo)) {
            std::fprintf(stderr, "taldrix-multireplace: the group did not run\n");
            return 1;
        }
        if (QString error; !WriteFileAtomically(args[3], memo.Lines()->GetTextStr().toUtf8(), &error)) {
            std::fprintf(stderr, "taldrix-multireplace: %s\n", qUtf8Printable(error));
            return 1;
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "taldrix-multireplace: %s\n", e.what());
        return 1;
    }
    return 0;
}
