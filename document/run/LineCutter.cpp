#include "document/run/LineCutter.h"

#include "platform/CodePages.h"

#include <algorithm>

namespace {

// How many bytes at the end of `data` begin a UTF-8 character whose remaining bytes have
// not arrived yet; those wait for the next chunk so the character is decoded whole.
qsizetype UnfinishedTail(const char* data, qsizetype size)
{
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const auto b = static_cast<unsigned char>(data[size - back]);
        if (b < 0x80)
            return 0;
        if (b < 0xC0)
            continue;  // a continuation byte: look further back for its lead
        const int need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        return back < need ? back : 0;
    }
    return 0;
}

}  // namespace

LineCutter::LineCutter(LineHandler handler, Coding coding) : FHandler(std::move(handler)), FCoding(coding) {}

LineCutter::Coding LineCutter::DefaultCoding()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty())
            continue;
        const QByteArray lower = value.toLower();
        if (lower == "c" || lower == "posix" || lower.contains("utf-8") || lower.contains("utf8"))
            return Coding::Utf8;
        return Coding::Ansi;
    }
    return Coding::Utf8;
}

void LineCutter::Feed(const char* data, qsizetype size)
{
    if (FCoding == Coding::Ansi) {
        for (qsizetype i = 0; i < size; ++i) {
            const char b = data[i];
            if (b == '\r') {
                EndLine();
                FAfterCR = true;
            } else if (b == '\n') {
                if (!FAfterCR)
                    EndLine();
                FAfterCR = false;
            } else {
                FAfterCR = false;
                FBytes += b;
                if (FBytes.size() == kWidth)
                    EndLine();
            }
        }
        return;
    }
    QByteArray bytes = FBytes;  // the unfinished character of the chunk before
    bytes.append(data, size);
    const qsizetype keep = UnfinishedTail(bytes.constData(), bytes.size());
    const QString text = QString::fromUtf8(bytes.constData(), bytes.size() - keep);
    FBytes = bytes.right(keep);
    const QChar* chars = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // A run of plain characters that fits the line goes in at once; breaks and
        // surrogates take the careful way one at a time.
        const qsizetype room = kWidth - FChars;
        qsizetype j = i;
        while (j < n && j - i < room && chars[j] != QLatin1Char('\r') && chars[j] != QLatin1Char('\n')
               && !chars[j].isSurrogate())
            ++j;
        if (j == i) {
            AddChar(chars[i++]);
            continue;
        }
        FAfterCR = false;
        FLine.append(chars + i, j - i);
        FChars += int(j - i);
        i = j;
        if (FChars == kWidth)
            EndLine();
    }
}

void LineCutter::AddChar(QChar c)
{
    if (c == QLatin1Char('\r')) {
        EndLine();
        FAfterCR = true;
        return;
    }
    if (c == QLatin1Char('\n')) {
        if (!FAfterCR)
            EndLine();
        FAfterCR = false;
        return;
    }
    FAfterCR = false;
    FLine += c;
    // The first half of a surrogate pair waits for its second half before it counts.
    if (!c.isHighSurrogate() && ++FChars == kWidth)
        EndLine();
}

void LineCutter::EndLine()
{
    if (FCoding == Coding::Ansi) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString line = utf8.decode(FBytes);
        const bool ascii = std::all_of(FBytes.cbegin(), FBytes.cend(), [](char b) { return (b & 0x80) == 0; });
        FFromCodePage = !ascii && utf8.hasError();
        if (FFromCodePage)
            line = AnsiToUnicodeCP(FBytes, CP_ACP);
        FBytes.clear();
        FHandler(line);
        FFromCodePage = false;
        return;
    }
    FChars = 0;
    FHandler(FLine);
    FLine.resize(0);  // keeps its room for the next line unless the handler kept a copy
}

void LineCutter::Finish()
{
    if (FCoding == Coding::Utf8 && !FBytes.isEmpty()) {
        const QString rest = QString::fromUtf8(FBytes);
        FBytes.clear();
        for (QChar c : rest)
            AddChar(c);
    }
    EndLine();
    FAfterCR = false;
}
