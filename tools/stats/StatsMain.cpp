// taldrix-stats [--words | --chars | --md5] FILE: the statistics window's figures for a UTF-8
// text file (tests, benchmarks).
//   (none)   lines, words, characters and the longest line's length, then the file name
//   --words  the word table: count, a tab and the word, most frequent first
//   --chars  the character table: code, count and share, tab-separated
//   --md5    the file's MD5 digest and its name, as md5sum prints them
// Exit status: 0 done, 2 trouble.

#include "workspace/DocumentStatistics.h"
#include "workspace/FileMd5.h"

#include <QFile>
#include <QString>

#include <unicode/ustring.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <cstring>

namespace {

int Usage()
{
    std::fputs("usage: taldrix-stats [--words | --chars | --md5] FILE\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* mode = "";
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-' && argv[i][1] == '-' && !path)
            mode = argv[i];
        else if (!path)
            path = argv[i];
        else
            return Usage();
    }
    if (!path || (*mode && std::strcmp(mode, "--words") && std::strcmp(mode, "--chars") && std::strcmp(mode, "--md5")))
        return Usage();
    const QString fileName = QString::fromLocal8Bit(path);

    if (!std::strcmp(mode, "--md5")) {
        const std::optional<QString> md5 = FileMd5(fileName);
        if (!md5) {
            std::fprintf(stderr, "taldrix-stats: %s: cannot be read\n", path);
            return 2;
        }
        std::printf("%s  %s\n", qPrintable(*md5), path);
        return 0;
    }

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "taldrix-stats: %s: %s\n", path, qPrintable(file.errorString()));
        return 2;
    }
    // Mapped rather than read: no second copy of a file of many megabytes.
    const qint64 size = file.size();
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    QByteArray read;
    if (size > 0 && !mapped) {
        read = file.readAll();
        mapped = reinterpret_cast<const uchar*>(read.constData());
    }
    if (file.error() != QFileDevice::NoError || size > std::numeric_limits<int32_t>::max()) {
        std::fprintf(stderr, "taldrix-stats: %s: %s\n", path, qPrintable(file.errorString()));
        return 2;
    }
    QByteArrayView view(mapped, mapped ? size : 0);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Decoded and counted a piece at a time: the piece stays in the cache, where decoding the
    // whole file first would touch a hundred megabytes of new memory for a 50 MB file. ICU's
    // decoder: several times faster than QString::fromUtf8 on Polish text; malformed bytes
    // become U+FFFD.
    constexpr qsizetype kPiece = 64 * 1024;
    QString piece(kPiece, Qt::Uninitialized);
    StatisticsCounter counter(true);
    for (qsizetype pos = 0; pos < view.size();) {
        qsizetype end = std::min(view.size(), pos + kPiece);
        // A piece ends before a character's lead byte, so no character is cut in two.
        for (int back = 0; back < 3 && end < view.size() && end > pos + 1 && (uchar(view[end]) & 0xC0) == 0x80; ++back)
            --end;
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(reinterpret_cast<UChar*>(piece.data()), int32_t(piece.size()), &length,
                             view.data() + pos, int32_t(end - pos), 0xFFFD, nullptr, &status);
        if (U_FAILURE(status)) {
            std::fprintf(stderr, "taldrix-stats: %s: %s\n", path, u_errorName(status));
            return 2;
        }
        counter.Feed(QStringView(piece).first(length));
        pos = end;
    }
    const DocumentStatistics stats = counter.Finish();

    if (!std::strcmp(mode, "--words")) {
        for (const WordCount& w : stats.WordTable)
            std::printf("%lld\t%s\n", static_cast<long long>(w.Count), w.Word.toUtf8().constData());
    } else if (!std::strcmp(mode, "--chars")) {
        for (const StatisticsRow& row : CharacterRows(stats))
            std::printf("%s\t%s\t%s\n", row.Item.trimmed().toUtf8().constData(), row.Count.trimmed().toUtf8().constData(),
                        row.Share.trimmed().toUtf8().constData());
    } else {
        std::printf("%d %lld %lld %d %s\n", stats.Lines, static_cast<long long>(stats.Words),
                    static_cast<long long>(stats.Characters), stats.LongestLine, path);
    }
    return 0;
}
