#include "document/run/LumMicrosoftAnaliseXML.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <mutex>

namespace {

struct FirstError {
    bool set = false;
    QString reason;
    int line = 0;
};

// Errors arrive through the context, so concurrent checks keep their own and nothing is
// printed on the program's error stream.
void OnError(void* data, xmlErrorPtr error)
{
    auto* context = static_cast<xmlParserCtxtPtr>(data);
    auto* first = context ? static_cast<FirstError*>(context->_private) : nullptr;
    if (!first || first->set || !error || error->level < XML_ERR_ERROR)
        return;
    first->set = true;
    first->reason = QString::fromUtf8(error->message ? error->message : "").trimmed();
    first->line = error->line;
}

// Line `number` (1-based) of the text, counted as the parser counts them: a LF ends a
// line, a CR only before a LF.
QString SourceLine(const QString& text, int number)
{
    qsizetype start = 0;
    for (int line = 1; line < number; ++line) {
        start = text.indexOf(u'\n', start);
        if (start < 0)
            return {};
        ++start;
    }
    qsizetype end = start;
    while (end < text.size() && end - start < 40 && text[end] != u'\n'
           && !(text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n'))
        ++end;
    return text.mid(start, end - start);
}

}  // namespace

QString TLumMicrosoftAnaliseXML::AnaliseXML(const QString& Text)
{
    // The parser's shared tables are set up once before threads use it.
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });

    const QByteArray bytes = Text.toUtf8();
    if (bytes.size() > INT_MAX)
        return QStringLiteral("Document too large\r\nLine: 1\r\n") + Text.left(40);

    FirstError first;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context)
        return QStringLiteral("Out of memory\r\nLine: 1\r\n") + SourceLine(Text, 1);
    context->_private = &first;
    context->sax->serror = OnError;
    context->sax->initialized = XML_SAX2_MAGIC;
    // Only well-formedness is asked: the content builds no tree. The document and its
    // declarations still do, so entities resolve as before.
    context->sax->startElementNs = nullptr;
    context->sax->endElementNs = nullptr;
    context->sax->startElement = nullptr;
    context->sax->endElement = nullptr;
    context->sax->characters = nullptr;
    context->sax->ignorableWhitespace = nullptr;
    context->sax->cdataBlock = nullptr;
    context->sax->comment = nullptr;
    context->sax->processingInstruction = nullptr;
    context->sax->reference = nullptr;
    // No network, no external DTD, entities left as references: a document cannot make the
    // check read a file or reach a server. The parser's size limits stay in force.
    xmlDocPtr doc = xmlCtxtReadMemory(context, bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_NOWARNING);
    const bool wellFormed = doc && context->wellFormed && !first.set;
    if (doc)
        xmlFreeDoc(doc);
    xmlFreeParserCtxt(context);
    if (wellFormed)
        return {};
    if (!first.set) {
        first.reason = QStringLiteral("Document is not well-formed");
        first.line = 1;
    }
    const int line = qMax(first.line, 1);
    return first.reason + QStringLiteral("\r\nLine: ") + QString::number(line) + QStringLiteral("\r\n")
           + SourceLine(Text, line);
}
