/*
 * Turns the answer's bytes into lines and its lines into commands, and guards the file that holds
 * them. Read, Write, Remove and Edit take the mutex first and leave the file work to helpers that
 * take none, so one step can read and write under a single lock. Exists looks at the file without
 * locking.
 */
#include "app/update/UpdateAnswer.h"

#include <QFile>
#include <QFileInfo>
#include "platform/AtomicFileWriter.h"
#include <QStringDecoder>

// Splits at the first "@", so later ones stay in the argument: " Get @ a@b" gives "get" and "a@b".
UpdateLine ParseUpdateLine(const QString& Line)
{
    const QString text = Line.trimmed();
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 0)
        return {};
    return {text.left(at).trimmed().toLower(), text.mid(at + 1).trimmed()};
}

QStringList SplitUpdateFields(const QString& Argument)
{
    return Argument.split(QLatin1Char('#'), Qt::KeepEmptyParts);
}

std::optional<QStringList> DecodeUpdateLines(const QByteArray& Bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for
    // more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(Bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Pairs go first; otherwise each CR LF would become two breaks and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The break after the last line starts no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray EncodeUpdateLines(const QStringList& Lines)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : Lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

bool UpdateAnswerFile::Exists() const
{
    return QFileInfo(FPath).isFile();
}

std::optional<QStringList> UpdateAnswerFile::ReadLocked() const
{
    QFile f(FPath);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DecodeUpdateLines(f.readAll());
}

std::optional<QStringList> UpdateAnswerFile::Read() const
{
    const QMutexLocker lock(&FLock);
    return ReadLocked();
}

bool UpdateAnswerFile::WriteLocked(const QStringList& Lines)
{
    return WriteFileAtomically(FPath, EncodeUpdateLines(Lines));
}

bool UpdateAnswerFile::Write(const QStringList& Lines)
{
    const QMutexLocker lock(&FLock);
    return WriteLocked(Lines);
}

bool UpdateAnswerFile::Remove()
{
    const QMutexLocker lock(&FLock);
    return !QFileInfo::exists(FPath) || QFile::remove(FPath);
}

// The callback runs with the non-recursive mutex held, so calling Read, Write, Remove or Edit from
// it would deadlock.
bool UpdateAnswerFile::Edit(const std::function<bool(QStringList&)>& Edit)
{
    const QMutexLocker lock(&FLock);
    std::optional<QStringList> lines = ReadLocked();
    if (!lines)
        return false;
    // Declining to write still counts as success.
    if (!Edit(*lines))
        return true;
    return WriteLocked(*lines);
}
