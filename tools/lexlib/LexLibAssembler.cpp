/*
 * Reads a manifest into a list of source paths, then joins those sources into one library text.
 * Each source is first loaded alone to pin errors on its file, then the joined text is loaded and
 * saved again. The result is therefore what the library writer produces, not the sources' own
 * bytes.
 */
#include "tools/lexlib/LexLibAssembler.h"

#include "engine/ecSyntAnal.h"
#include "platform/Exception.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList ReadLexerManifest(const QString& manifestPath)
{
    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open lexer manifest %1").arg(manifestPath));
    const QDir folder = QFileInfo(manifestPath).absoluteDir();
    QStringList paths;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        // Trimming also drops the carriage return left by a CRLF line end.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        paths << folder.absoluteFilePath(line);
    }
    return paths;
}

QByteArray AssembleLexerLibrary(const QStringList& sourcePaths)
{
    QByteArray text = "object SyntaxManager: TSyntaxManager\r\n";
    for (const QString& path : sourcePaths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open lexer source %1").arg(path));
        QByteArray body = file.readAll();
        // Left in place, the mark would end up in the middle of the joined text.
        if (body.startsWith("\xEF\xBB\xBF"))
            body.remove(0, 3);
        // Each source must be readable alone, so its errors name its own file and line.
        {
            // A fresh manager per source keeps lexers of earlier sources out of this check; links
            // between sources are left to the joint load below.
            TSyntaxManager probe;
            QByteArray alone = "object SyntaxManager: TSyntaxManager\r\n" + body + "\r\nend\r\n";
            QBuffer buffer(&alone);
            buffer.open(QIODevice::ReadOnly);
            try {
                probe.LoadFromStream(buffer);
            } catch (const Exception& e) {
                // Line numbers count from the header line added above.
                throw EReadError(QFileInfo(path).fileName() + QStringLiteral(": ") + e.Message());
            }
        }
        text += body;
        // Without a line end here, a source's final "end" would run into the next source's
        // "object".
        if (!text.endsWith('\n'))
            text += "\r\n";
    }
    text += "end\r\n";

    TSyntaxManager library;
    QBuffer in(&text);
    in.open(QIODevice::ReadOnly);
    library.LoadFromStream(in);

    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    library.SaveToStream(buffer);
    return out;
}
