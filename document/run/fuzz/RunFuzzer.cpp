// Two jobs, chosen by the first byte. Even: the rest is a command template, a file name
// and a search text separated by 0x01 bytes; the number of arguments must depend on the
// template alone, and an address built without blanks must get none from a value. Odd:
// the rest is program output, fed in chunks whose sizes come from the second byte on; the
// lines must be the same as from one chunk, hold no break and at most 256 characters.

#include "document/run/LineCutter.h"
#include "document/run/PathMacros.h"

#include <QStringList>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void Templates(const char* data, size_t size)
{
    const QList<QByteArray> parts = QByteArray(data, qsizetype(size)).split('\x01');
    PathMacroValues values;
    values.programFolder = QStringLiteral("/opt/t/");
    values.dataFolder = QStringLiteral("/home/u/d/");
    values.compiler = parts.value(3).isEmpty() ? QStringLiteral("/usr/bin/php") : QString::fromUtf8(parts.value(3));
    values.document = QStringLiteral("/usr/share/doc/");
    values.fileName = QString::fromUtf8(parts.value(1));
    values.search = QString::fromUtf8(parts.value(2));
    const QString templ = QString::fromUtf8(parts.value(0));

    PathMacroValues plain = values;
    plain.compiler = QStringLiteral("c");
    plain.fileName = values.fileName == QStringLiteral("@") ? values.fileName : QStringLiteral("/f/n.e");
    plain.search = values.search == QStringLiteral("@") ? values.search : QStringLiteral("s");
    check(ExpandArgs(templ, values).size() == ExpandArgs(templ, plain).size());

    const QString url = ExpandUrl(templ, values);
    if (!templ.contains(QLatin1Char(' ')))
        check(!url.contains(QLatin1Char(' ')));
    ExpandMacrosForDisplay(templ, values);
    ExpandMacrosOnce(templ, values);
}

QStringList Cut(const char* data, size_t size, const uint8_t* sizes, size_t sizeCount, LineCutter::Coding coding)
{
    QStringList lines;
    LineCutter cutter([&](const QString& line) { lines << line; }, coding);
    size_t at = 0;
    for (size_t k = 0; at < size; ++k) {
        size_t chunk = sizeCount ? std::min<size_t>(size - at, sizes[k % sizeCount] % 9) : size - at;
        if (chunk == 0) {
            cutter.Feed(data + at, 0);  // an empty read changes nothing; the next byte goes on
            chunk = 1;
        }
        cutter.Feed(data + at, qsizetype(chunk));
        at += chunk;
    }
    cutter.Finish();
    return lines;
}

void Lines(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const size_t sizeCount = std::min<size_t>(data[0] % 16, size - 1);
    const uint8_t* sizes = data + 1;
    const char* text = reinterpret_cast<const char*>(data + 1 + sizeCount);
    const size_t length = size - 1 - sizeCount;
    for (LineCutter::Coding coding : {LineCutter::Coding::Utf8, LineCutter::Coding::Ansi}) {
        const QStringList whole = Cut(text, length, nullptr, 0, coding);
        const QStringList chunked = Cut(text, length, sizes, sizeCount, coding);
        check(whole == chunked);
        for (const QString& line : whole) {
            check(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
            check(line.toUcs4().size() <= LineCutter::kWidth);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] % 2 == 0)
        Templates(reinterpret_cast<const char*>(data + 1), size - 1);
    else
        Lines(data + 1, size - 1);
    return 0;
}
