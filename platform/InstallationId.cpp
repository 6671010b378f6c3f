/*
 * Keeps one id per data folder: the first line of the file is used if it passes the check, else a
 * new id is made and stored. A missing file, a failed open and bytes that are not UTF-8 all arrive
 * as an empty line, so they take the same path as a malformed id.
 */
#include "platform/InstallationId.h"

#include <QFile>
#include <QRandomGenerator>
#include "platform/AtomicFileWriter.h"
#include <QStringDecoder>

namespace {

const QString kFileName = QStringLiteral("tx3uniq.id");

// A corrupt file must not become an id that later travels in requests.
bool isUsableId(const QString& line)
{
    if (line.size() < 5 || line.size() > 14)
        return false;
    for (QChar c : line)
        if (!c.isPrint())
            return false;
    return true;
}

QString firstLine(const QString& path, bool& readable)
{
    QFile file(path);
    readable = file.open(QIODevice::ReadOnly);
    if (!readable)
        return {};
    const QByteArray bytes = file.read(4096);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return {};
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    return text.left(end);
}

}  // namespace

QString NewInstallationId(QRandomGenerator& random)
{
    // The upper limit is left out, so 15 gives offsets 0 to 14. The result has 1 + 3 + 1 + 3 = 8
    // characters, within what isUsableId accepts.
    const QChar lower(u'a' + random.bounded(15));
    const int first = random.bounded(100, 999);
    const QChar upper(u'A' + random.bounded(17));
    const int second = random.bounded(100, 999);
    return QString(lower) + QString::number(first) + upper + QString::number(second);
}

QString ReadOrCreateInstallationId(const QString& dataFolder, QRandomGenerator& random)
{
    // The name is joined on directly, so dataFolder has to end with a separator.
    const QString path = dataFolder + kFileName;
    bool readable = false;
    const QString line = QFile::exists(path) ? firstLine(path, readable) : QString();
    if (isUsableId(line))
        return line;

    const QString id = NewInstallationId(random);
    WriteFileAtomically(path, id.toUtf8() + "\r\n");
    return id;
}
