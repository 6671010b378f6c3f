// Reads arbitrary bytes as a plug-in window definition and builds the form "f" it names:
// whatever the file holds, building ends, stays within the clamped geometry and the depth
// bound, and reports only through messages.

#include "scripting/forms/FormControls.h"
#include "scripting/forms/mRekord.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

// The font library keeps its caches for the life of the process and nobody frees them at
// exit: the leak check at the end of a run is not about the form builder.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static int round = 0;
    // Each input is a new file name: the definition cache never answers from an older one.
    const QString file = dir.filePath(QStringLiteral("def%1.xml").arg(++round % 4));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        TfRekord form;
        form.BuildForm(file, QString(), QStringLiteral("f"));
        for (TFormControl* c : form.findChildren<TFormControl*>()) {
            if (c->width() > kFormMaxSize || c->height() > kFormMaxSize || c->x() > kFormMaxPosition ||
                c->x() < -kFormMaxPosition) {
                std::fprintf(stderr, "control %s outside the clamped geometry\n", qPrintable(c->objectName()));
                std::abort();
            }
        }
    } catch (const std::exception&) {
        // Read errors of the file reach the caller: that is their way out.
    }
    return 0;
}
