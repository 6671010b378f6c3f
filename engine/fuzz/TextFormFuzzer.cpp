// Reads arbitrary bytes as a library file of the text form. Whatever is accepted must
// write back as text that reads again without a single error, and the state must settle:
// writing what was read back gives the same text again.

#include "engine/tests/TextFormFixtures.h"
#include "platform/ClassRegistry.h"

#include <QBuffer>
#include <cstdio>
#include <cstdlib>

namespace {

const QList<const QMetaObject*> kAllowed = {&TFormSample::staticMetaObject};

QByteArray Read(const QByteArray& text, const TReadErrorHandler& onError, QByteArray* written)
{
    TComponent window;
    auto* lib = new TFormLibrary(&window);
    lib->SetName(QStringLiteral("SyntaxManager"));
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    LoadComponentFromStream(lib, buffer, onError, kAllowed);
    *written = WriteTextForm(lib, &window);
    return *written;
}

[[noreturn]] void Fail(const char* what, const QByteArray& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.constData());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        RegisterClass<TFormSample>();
        RegisterClass<TFormLibrary>();
        return true;
    }();
    (void)registered;

    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // Half the inputs skip every error they can, the others fail on the first.
    const bool skipAll = size > 0 && (data[0] & 1);
    const TReadErrorHandler lenient = [skipAll](const QString&, bool& handled) { handled = skipAll; };
    QByteArray first;
    try {
        Read(input, lenient, &first);
    } catch (const Exception&) {
        return 0;
    }
    const TReadErrorHandler strict = [&](const QString& message, bool&) {
        Fail("written text does not read back", first + "\n" + message.toUtf8());
    };
    QByteArray second;
    QByteArray third;
    try {
        Read(first, strict, &second);
        Read(second, strict, &third);
    } catch (const Exception& e) {
        Fail(e.what(), first);
    }
    if (second != third)
        Fail("writing what was read back does not settle", second + "\n----\n" + third);
    return 0;
}
