/*
 * Finds template files, reads one XML root into plain values and turns its raw text into what a
 * new document starts with. ReadDocumentTemplate copies text and encoding unchanged, so a caller
 * passes them on to FillTemplateText and IsUtf8TemplateEncoding. None of the functions keeps state
 * between calls.
 */
#include "app/menus/DocumentTemplate.h"

#include "storage/LumFMXMLReader.h"

#include <QDir>

DocumentTemplate ReadDocumentTemplate(const IXMLNode* Root)
{
    DocumentTemplate result;
    const IXMLNode* node = Root ? Root->FindNode(QStringLiteral("template")) : nullptr;
    if (!node)
        return result;
    result.found = true;
    result.name = TXMLBuffers::GetAttr(node, QStringLiteral("name"), QString());
    result.lexerName = TXMLBuffers::GetAttr(node, QStringLiteral("lexername"), QString());
    result.encoding = TXMLBuffers::GetAttr(node, QStringLiteral("encoding"), QString());
    result.text = node->getText();
    return result;
}

TemplateText FillTemplateText(const QString& Text)
{
    TemplateText result;
    result.text = Text.trimmed();
    // Runs before the caret search because the replacement changes lengths: "a#CHARSET##|#b"
    // becomes "autf-8#|#b", so the caret is 6 in "autf-8b"; searched first, it would have been 10.
    result.text.replace(QStringLiteral("#CHARSET#"), QStringLiteral("utf-8"), Qt::CaseInsensitive);
    const qsizetype marker = result.text.indexOf(QLatin1String("#|#"));
    if (marker >= 0) {
        result.text.remove(marker, 3);
        result.caret = int(marker);
    }
    return result;
}

bool IsUtf8TemplateEncoding(const QString& Encoding) { return Encoding.toLower() == QLatin1String("utf8"); }

QStringList TemplateFiles(const QString& Folder)
{
    QStringList files;
    const QDir dir(Folder);
    const QStringList names =
        dir.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::Readable, QDir::Name);
    for (const QString& name : names)
        if (!name.startsWith(u'.'))
            files << dir.filePath(name);
    return files;
}

QString TemplateFill(const QString& S)
{
    QString result = S;
    result.replace(QStringLiteral("%Taldrix%"), QStringLiteral("Taldrix 2014"));
    return result;
}
