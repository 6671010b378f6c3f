/*
 * Turns the bytes of a vocabulary file into lines and keeps them until the file's stamp changes.
 * Lines() compares stamps and, on a difference, reads the whole file and hands the bytes to
 * SplitLines, which decodes before it splits because a line break in UTF-16 takes two bytes. A
 * failed read leaves an empty list under the new stamp, so it is not tried again until the stamp
 * changes.
 */
#include "document/providers/VocabularyLines.h"

#include "platform/CodePages.h"

#include <QFile>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcVocabulary, "taldrix.completion", QtWarningMsg)

QString Utf16(const QByteArray& Bytes, bool Big)
{
    // An odd last byte is dropped: 5 bytes give 2 characters, and the loop stops at i = 4.
    QString s(Bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i + 1 < Bytes.size(); i += 2) {
        const auto a = uchar(Bytes[i]);
        const auto b = uchar(Bytes[i + 1]);
        s[i / 2] = QChar(Big ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
    }
    return s;
}

QString Decode(const QByteArray& Bytes)
{
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return Utf8ToUnicode(Bytes.mid(3));
    if (Bytes.startsWith("\xFF\xFE"))
        return Utf16(Bytes.mid(2), false);
    if (Bytes.startsWith("\xFE\xFF"))
        return Utf16(Bytes.mid(2), true);
    bool lossy = false;
    QString s = Utf8ToUnicode(Bytes, &lossy);
    if (!lossy)
        return s;
    try {
        return AnsiToUnicodeCP(Bytes, AnsiCodePage());
    } catch (const ECodePageError&) {
        // A code page setting no converter knows: every byte stays a character.
        return QString::fromLatin1(Bytes);
    }
}

}  // namespace

VocabularyLines::VocabularyLines(QString FileName) : FFileName(std::move(FileName)) {}

QStringList VocabularyLines::SplitLines(const QByteArray& Bytes)
{
    const QString text = Decode(Bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // A break ends a line rather than starting one: "a\r\n\nb\n" gives "a", "" and "b", with no
    // empty line last.
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines << text.mid(start, end - start);
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

const QStringList& VocabularyLines::Lines()
{
    VocabularyStamp now;
    const bool present = StatRegularFile(FFileName, now);
    if (FRead && now == FStamp)
        return FLines;
    FRead = true;
    FStamp = now;
    // Counted before the read, so a failure also tells readers to drop what they derived from the
    // old lines.
    ++FGeneration;
    FLines.clear();
    QFile file(FFileName);
    if (present && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            FLines = SplitLines(bytes);
            return FLines;
        }
    }
    if (!FLogged) {
        FLogged = true;
        qCWarning(lcVocabulary, "completion vocabulary %s cannot be read; nothing is offered from it",
                  qUtf8Printable(FFileName));
    }
    return FLines;
}
