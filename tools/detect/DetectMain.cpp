// taldrix-detect [--engine taldrix|uchardet|icu] [--charsets FOLDER] [--repeat N] FILE...
// Names the code page of each file as the program's coding detection does (taldrix: marks,
// UTF-8, the .kod character sets, Polish letters, the guess), or as the statistical guesser
// or ICU's charset detector alone would. Prints "FILE<TAB>CODE PAGE" per file (65001 for
// UTF-8, 0 for no answer), then "bytes=N seconds=S" on stderr: the time of the best of N
// passes over the files already in memory, so reading them is not measured.

#include "document/encoding/CharacterSets.h"
#include "document/encoding/CodePageGuess.h"
#include "document/encoding/EncodingDetection.h"
#include "platform/CodePages.h"
#include "platform/Stream.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <unicode/ucsdet.h>
#include <uchardet/uchardet.h>

#include <cstdio>
#include <limits>
#include <vector>

namespace {

constexpr int kNoAnswer = 4242;  // a code page no detection sets

int ByName(const char* name)
{
    if (!name || !*name)
        return 0;
    if (const int page = CodePageOfCharsetName(name))
        return page;
    return CodePageOfDetectorAnswer(name).value_or(0);
}

int Taldrix(const TCharsetList& sets, const QByteArray& bytes)
{
    TSyntMemoStrings store;
    store.CodePage = kNoAnswer;
    TMemoryStream stream(bytes);
    TTextCoding coding = tcAnsi;
    DetectEncoding(sets, false, &store, stream, coding);
    if (coding == tcUTF8)
        return CP_UTF8;
    if (coding != tcAnsi)
        return coding == tcUnicode ? 1200 : 1201;
    return store.CodePage == kNoAnswer ? 0 : store.CodePage;
}

int Uchardet(const QByteArray& bytes)
{
    uchardet_t d = uchardet_new();
    uchardet_handle_data(d, bytes.constData(), size_t(bytes.size()));
    uchardet_data_end(d);
    const int page = ByName(uchardet_get_charset(d));
    uchardet_delete(d);
    return page;
}

int Icu(const QByteArray& bytes)
{
    UErrorCode err = U_ZERO_ERROR;
    UCharsetDetector* d = ucsdet_open(&err);
    ucsdet_setText(d, bytes.constData(), int32_t(bytes.size()), &err);
    const UCharsetMatch* match = ucsdet_detect(d, &err);
    const int page = U_SUCCESS(err) && match ? ByName(ucsdet_getName(match, &err)) : 0;
    ucsdet_close(d);
    return page;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString engine = QStringLiteral("taldrix");
    QString charsets = QStringLiteral(TALDRIX_DEFAULT_CHARSETS);
    int repeat = 1;
    std::vector<QString> files;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--engine") && i + 1 < args.size())
            engine = args[++i];
        else if (args[i] == QLatin1String("--charsets") && i + 1 < args.size())
            charsets = args[++i];
        else if (args[i] == QLatin1String("--repeat") && i + 1 < args.size())
            repeat = qMax(1, args[++i].toInt());
        else
            files.push_back(args[i]);
    }
    if (files.empty() || (engine != QLatin1String("taldrix") && engine != QLatin1String("uchardet") &&
                          engine != QLatin1String("icu"))) {
        std::fprintf(stderr, "usage: taldrix-detect [--engine taldrix|uchardet|icu] [--charsets FOLDER] "
                             "[--repeat N] FILE...\n");
        return 2;
    }

    TCharsetList sets;
    sets.WczytajKodowaniaZnakow(charsets);
    std::vector<QByteArray> contents;
    qint64 total = 0;
    for (const QString& name : files) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(name));
            return 1;
        }
        contents.push_back(file.readAll());
        total += contents.back().size();
    }

    std::vector<int> answers(contents.size());
    double best = std::numeric_limits<double>::max();
    for (int pass = 0; pass < repeat; ++pass) {
        QElapsedTimer timer;
        timer.start();
        for (size_t i = 0; i < contents.size(); ++i)
            answers[i] = engine == QLatin1String("taldrix")    ? Taldrix(sets, contents[i])
                         : engine == QLatin1String("uchardet") ? Uchardet(contents[i])
                                                                : Icu(contents[i]);
        best = qMin(best, timer.nsecsElapsed() / 1e9);
    }
    for (size_t i = 0; i < files.size(); ++i)
        std::printf("%s\t%d\n", qPrintable(files[i]), answers[i]);
    std::fprintf(stderr, "bytes=%lld seconds=%.6f\n", static_cast<long long>(total), best);
    return 0;
}
