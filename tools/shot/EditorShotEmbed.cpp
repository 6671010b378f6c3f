/*
 * Gives the editor a new text source that carries the pictures and character formats named on the
 * command line. ApplyEmbedOptions fills the source with the editor's text and lexer, attaches it,
 * then passes it to Embed and Format in that order. An item that cannot be used costs a message on
 * standard error, and the loop goes on with the next one.
 */
#include "tools/shot/EditorShotEmbed.h"

#include "editor/ecEmbObj.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/Font.h"
#include "tools/shot/Shots.h"

#include <QFile>
#include <QTextStream>

namespace {

void Embed(TecEmbeddedObjects* source, const QString& value)
{
    for (const QString& item : value.split(u',', Qt::SkipEmptyParts)) {
        const int at = int(item.lastIndexOf(u'@'));
        bool ok = false;
        const int offset = at > 0 ? item.mid(at + 1).toInt(&ok) : -1;
        QFile file(item.left(at));
        QImage picture;
        // An offset equal to the text length is accepted and means the end of the text. The tests
        // run from left to right, so the file is opened after its offset has passed.
        if (!ok || offset < 0 || offset > source->Lines()->TextLength() || !file.open(QIODevice::ReadOnly) ||
            !ReadEmbeddedPicture(file.readAll(), picture)) {
            QTextStream(stderr) << "taldrix-shot: no picture for --embed " << item << '\n';
            continue;
        }
        source->InsertPicture(picture, offset);
    }
}

void Format(TecEmbeddedObjects* source, const QString& value)
{
    // "4-9:bold" gives from 4, to 9 and attr "bold". A leading minus leaves the first part empty,
    // so a negative start fails as a number.
    for (const QString& item : value.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u':');
        const QStringList span = parts.value(0).split(u'-');
        bool okFrom = false;
        bool okTo = false;
        const int from = span.value(0).toInt(&okFrom);
        const int to = span.value(1).toInt(&okTo);
        const QString attr = parts.value(1).trimmed().toLower();
        TSyntaxFormat style;
        style.SetFormatType(ftFontAttr);
        style.Font()->SetColor(clNone);
        if (attr == QLatin1String("bold")) {
            style.SetFormatFlags(ffBold);
            style.Font()->SetStyle(TFont::fsBold);
        } else if (attr == QLatin1String("italic")) {
            style.SetFormatFlags(ffItalic);
            style.Font()->SetStyle(TFont::fsItalic);
        } else if (attr == QLatin1String("underline")) {
            style.SetFormatFlags(ffUnderline);
            style.Font()->SetStyle(TFont::fsUnderline);
        } else {
            // An unknown attribute is turned into a failed number, so the check below reports it
            // together with bad, empty and reversed ranges.
            okTo = false;
        }
        if (!okFrom || !okTo || from < 0 || from >= to) {
            QTextStream(stderr) << "taldrix-shot: cannot read --format " << item << '\n';
            continue;
        }
        source->FormatRange(from, to, &style);
    }
}

}  // namespace

void ApplyEmbedOptions(TSyntaxMemo* memo)
{
    const QString embed = ShotOption(QStringLiteral("embed"));
    const QString format = ShotOption(QStringLiteral("format"));
    if (embed.isEmpty() && format.isEmpty())
        return;
    TSyntMemoCore* core = memo->Core();
    // The source belongs to the window, so it goes with it.
    auto* source = new TecEmbeddedObjects(memo);
    // Text and lexer are read from the core before the new source is attached to the editor.
    source->Lines()->SetText(core->Text());
    source->SetSyntaxAnalyzer(core->SyntaxAnalyzer());
    memo->SetTextSource(source);
    Embed(source, embed);
    Format(source, format);
}
