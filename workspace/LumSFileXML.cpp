#include "workspace/LumSFileXML.h"

#include "document/run/VariantsFileEntries.h"
#include "platform/Stream.h"
#include "storage/BlankText.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QString kCompiler = QStringLiteral("compiler");
const QString kField = QStringLiteral("field");
const QString kName = QStringLiteral("name");
const QString kCaption = QStringLiteral("caption");
const QString kValue = QStringLiteral("value");
const QString kFilter = QStringLiteral("filter");
const QString kIndent = QStringLiteral("    ");
const QString kFieldIndent = QStringLiteral("      ");

QString partName(int part)
{
    static const char* const names[] = {"name", "caption", "value", "filter"};
    return QLatin1String(names[part]);
}

// ---------------------------------------------------------------------------------------
// Attribute values as the reader reads them back

// What the reader makes of one attribute written as `quoted` (quotes included) in a file;
// nothing when it does not see exactly one attribute there.
std::optional<QString> readBack(const QString& quoted)
{
    const QByteArray bytes = (QStringLiteral("<v a=") + quoted + QStringLiteral(" />")).toUtf8();
    std::unique_ptr<TXMLDocument> doc;
    try {
        doc = TXMLBuffers::ParseXMLCode(TXMLDocument::DecodeFileText(bytes));
    } catch (const Exception&) {
        return std::nullopt;
    }
    const IXMLNode* element = doc->DocumentElement();
    if (!element || element->AttributeNodes()->Count() != 1 || element->AttributeNodes()->Nodes(0)->Name() != u"a")
        return std::nullopt;
    return TXMLBuffers::GetAttr(element, QStringLiteral("a"), QString());
}

// The quoted attribute text that reads back as `value`. The reader decodes "&amp;", "&lt;"
// and "&gt;", accepts either quote and strips one pair of each kind; it also turns "[[",
// "]]" and "_ " into other text and trims blanks and control characters at both ends, so
// a value holding those, or both kinds of quote, or a lone line-break character (the
// reader ends every line with CR LF) cannot be stored: that raises rather than writing a
// file that reads back something else.
QString quoteAttribute(const QString& value, const QString& what)
{
    QString text = value;
    text.replace(u'&', QLatin1String("&amp;"));
    text.replace(u'<', QLatin1String("&lt;"));
    text.replace(u'>', QLatin1String("&gt;"));
    const QChar quote = value.contains(u'"') ? u'\'' : u'"';
    // Apostrophes at both ends would be taken for a second pair of quotes; a blank on
    // each side keeps them, as the reader trims it away.
    if (quote == u'"' && text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
        text = u' ' + text + u' ';
    const QString quoted = quote + text + quote;
    if (readBack(quoted) != value)
        throw EVariantsFileError(
            QStringLiteral("%1 cannot be stored in the variants file as it is: the file would read back other "
                           "text (both kinds of quote, \"[[\", \"]]\", \"_ \", a lone line break, or blanks or "
                           "control characters at its ends)")
                .arg(what));
    return quoted;
}

// ---------------------------------------------------------------------------------------
// The variant's text

QString field(const TVariantField& f, const QString& variantName, int part)
{
    return quoteAttribute(f.part(part),
                          QStringLiteral("The %1 of the field \"%2\" of the variant \"%3\"")
                              .arg(partName(part), f.name, variantName));
}

QStringList variantBlock(const QString& variantName, const TVariantFields& items)
{
    QStringList lines;
    lines << kIndent + QStringLiteral("<compiler name=")
                 + quoteAttribute(variantName, QStringLiteral("The variant name \"%1\"").arg(variantName))
                 + u'>';
    for (const TVariantField& f : items)
        lines << kFieldIndent + QStringLiteral("<field name=") + field(f, variantName, TVariantField::pName)
                     + QStringLiteral(" caption=") + field(f, variantName, TVariantField::pCaption)
                     + QStringLiteral(" value=") + field(f, variantName, TVariantField::pValue)
                     + QStringLiteral(" filter=") + field(f, variantName, TVariantField::pFilter)
                     + QStringLiteral(" />");
    lines << kIndent + QStringLiteral("</compiler>");
    return lines;
}

bool hasAttribute(const IXMLNode* node, const QString& name)
{
    const IXMLNodeList* attributes = node->AttributeNodes();
    for (int i = 0; i < attributes->Count(); ++i)
        if (attributes->Nodes(i)->Name() == name)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------
// The check of a rewrite: the new text, read as the next reader will, must hold everything
// that was not edited exactly as before. Markup copied from a malformed file (a file that
// ends inside a tag, a quote or a comment) can read differently in its new place; such a
// file is left alone rather than damaged.

bool sameAttributes(const IXMLNode* a, const IXMLNode* b)
{
    const IXMLNodeList* x = a->AttributeNodes();
    const IXMLNodeList* y = b->AttributeNodes();
    if (x->Count() != y->Count())
        return false;
    for (int i = 0; i < x->Count(); ++i)
        if (x->Nodes(i)->Name() != y->Nodes(i)->Name() || x->Nodes(i)->getText() != y->Nodes(i)->getText())
            return false;
    return true;
}

// Whether the elements below `a` and below `b` read alike, without recursion: nesting in a
// damaged file has no bound.
bool sameChildren(const IXMLNode* a, const IXMLNode* b)
{
    std::vector<std::pair<const IXMLNode*, const IXMLNode*>> pending{{a, b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        const IXMLNodeList* xs = x->ChildNodes();
        const IXMLNodeList* ys = y->ChildNodes();
        if (xs->Count() != ys->Count())
            return false;
        for (int i = 0; i < xs->Count(); ++i) {
            const IXMLNode* xi = xs->Nodes(i);
            const IXMLNode* yi = ys->Nodes(i);
            if (xi->NodeName() != yi->NodeName() || !sameAttributes(xi, yi))
                return false;
            pending.emplace_back(xi, yi);
        }
    }
    return true;
}

bool onlyAttribute(const IXMLNode* node, const QString& name, const QString& value)
{
    return node->AttributeNodes()->Count() == 1 && node->AttributeNodes()->Nodes(0)->Name() == name
           && TXMLBuffers::GetAttr(node, name, QString()) == value;
}

bool isVariantBlock(const IXMLNode* node, const QString& variantName, const TVariantFields& items)
{
    if (node->NodeName() != kCompiler || !onlyAttribute(node, kName, variantName))
        return false;
    const IXMLNodeList* fields = node->ChildNodes();
    if (fields->Count() != items.size())
        return false;
    for (int i = 0; i < fields->Count(); ++i) {
        const IXMLNode* f = fields->Nodes(i);
        if (f->NodeName() != kField || f->ChildNodes()->Count() != 0 || f->AttributeNodes()->Count() != 4)
            return false;
        for (int part = 0; part < TVariantField::PartCount; ++part)
            if (!hasAttribute(f, partName(part)) || TXMLBuffers::GetAttr(f, partName(part), QString()) != items[i].part(part))
                return false;
    }
    return true;
}

bool sameElement(const IXMLNode* a, const IXMLNode* b)
{
    return a->NodeName() == b->NodeName() && sameAttributes(a, b) && sameChildren(a, b);
}

// Whether the rewritten text reads as the file did with only the variant changed: every
// element outside the entries of the lexer exactly as before, and in those entries the
// variant's blocks where the edit put them.
bool readsAsExpected(const QString& text, const IXMLNode* before, const QString& lexerName, const QString& variantName,
                     const TVariantFields& items, bool deleted)
{
    std::unique_ptr<TXMLDocument> doc;
    try {
        doc = TXMLBuffers::ParseXMLCode(text);
    } catch (const Exception&) {
        return false;
    }
    // The root ends at its own end tag: nothing was left open to swallow what follows.
    const IXMLNode* root = doc->DocumentElement();
    if (!root || root->NodeName() != before->NodeName() || !sameAttributes(root, before) || root->NextSibling()
        || root->InnerLength() < 0)
        return false;
    const IXMLNodeList* out = root->ChildNodes();
    const IXMLNodeList* in = before->ChildNodes();
    if (out->Count() != in->Count())
        return false;
    const QString variant = variantName.toLower();
    for (int i = 0; i < out->Count(); ++i) {
        const IXMLNode* e = in->Nodes(i);
        const IXMLNode* o = out->Nodes(i);
        if (!VariantsEntryHoldsLexer(e, lexerName)) {
            if (!sameElement(e, o))
                return false;
            continue;
        }
        if (o->NodeName() != e->NodeName() || !sameAttributes(e, o))
            return false;
        const IXMLNodeList* was = e->ChildNodes();
        const IXMLNodeList* now = o->ChildNodes();
        int k = 0;
        bool met = false;
        for (int j = 0; j < was->Count(); ++j) {
            const IXMLNode* c = was->Nodes(j);
            if (c->NodeName() == kCompiler && TXMLBuffers::GetAttr(c, kName, QString()).toLower() == variant) {
                met = true;
                if (!deleted && (k >= now->Count() || !isVariantBlock(now->Nodes(k++), variantName, items)))
                    return false;
                continue;
            }
            if (k >= now->Count() || !sameElement(c, now->Nodes(k++)))
                return false;
        }
        if (!met && !deleted && (k >= now->Count() || !isVariantBlock(now->Nodes(k++), variantName, items)))
            return false;
        if (k != now->Count())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// The file as well-formed XML: the reader takes anything, so this is what tells a damaged
// file from a sound one. A rewrite copies what it does not edit as the file holds it, which
// is only safe where that text ends where the reader thinks it does.

std::optional<QString> malformation(const QString& text)
{
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        xml.readNext();
        // Document types are outside what the reader understands; their declarations
        // could make the same text mean something else to another reader.
        if (xml.tokenType() == QXmlStreamReader::DTD)
            return QStringLiteral("line %1: a document type declaration").arg(xml.lineNumber());
    }
    if (xml.hasError())
        return QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------
// Splicing: the edit replaces, removes or adds the variant's text and nothing else.

struct Splice {
    int start;
    int end;
    QString text;
};

// Where an element's start tag begins: its text starts after the tag, and a start tag of a
// well-formed file holds no "<" of its own.
int outerStart(const TXMLDocument& xml, const IXMLNode* node)
{
    return int(QStringView(xml.XML()).first(node->SpanStart()).lastIndexOf(u'<'));
}

int outerEnd(const IXMLNode* node) { return node->SpanStart() + node->SpanLength(); }

// The start of the blanks and the one line break before `at`, so that removing an element
// on a line of its own leaves no empty line.
int lineStart(const QString& text, int at)
{
    int i = at;
    while (i > 0 && (text[i - 1] == u' ' || text[i - 1] == u'\t'))
        --i;
    if (i >= 2 && text[i - 2] == u'\r' && text[i - 1] == u'\n')
        i -= 2;
    else if (i >= 1 && text[i - 1] == u'\n')
        --i;
    return i;
}

// The end of the blanks and line breaks before `at`.
int contentEnd(const QString& text, int at)
{
    int i = at;
    while (i > 0 && (text[i - 1] == u' ' || text[i - 1] == u'\t' || text[i - 1] == u'\r' || text[i - 1] == u'\n'))
        --i;
    return i;
}

// A declaration naming another coding than the one written is replaced: the bytes written
// are UTF-8.
QString withUtf8Declaration(const QString& text)
{
    static const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    if (!text.startsWith(QLatin1String("<?xml")))
        return text;
    const qsizetype end = text.indexOf(QLatin1String("?>"));
    if (end < 0)
        return text;
    const QString current = text.first(end + 2);
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch m = encoding.match(current);
    if (!m.hasMatch() || m.captured(1).compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0)
        return text;
    return declaration + text.mid(end + 2);
}

// ---------------------------------------------------------------------------------------
// Writing

// The name the reader looks for first: "name" stands for "name.xml", as it does there.
QString targetName(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const qsizetype extension = dot > slash ? fileName.size() - dot : 0;
    return extension == 0 || extension > 4 ? fileName + QStringLiteral(".xml") : fileName;
}

// A file the user made read-only stays so for a process of an administrator too.
void refuseReadOnly(const QString& target)
{
    const QFileInfo info(target);
    if (!info.exists())
        return;
    const bool writable = info.ownerId() == ::geteuid() ? info.permissions().testFlag(QFile::WriteOwner)
                                                        : info.isWritable();
    if (!writable)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\": the file is read-only").arg(target));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TVariantField

QString TVariantField::part(int index) const
{
    switch (index) {
    case pName: return name;
    case pCaption: return caption;
    case pValue: return value;
    case pFilter: return filter;
    default: return {};
    }
}

bool TVariantField::setPart(int index, const QString& text)
{
    switch (index) {
    case pName: name = text; return true;
    case pCaption: caption = text; return true;
    case pValue: value = text; return true;
    case pFilter: filter = text; return true;
    default: return false;
    }
}

TVariantFields VariantFieldsFromText(const QStringList& Items)
{
    TVariantFields fields;
    fields.reserve(Items.size());
    for (const QString& item : Items) {
        QStringList parts = item.split(u'#');
        if (!parts.isEmpty() && parts.last().isEmpty())
            parts.removeLast();
        TVariantField f;
        for (int part = 0; part < TVariantField::PartCount; ++part)
            f.setPart(part, parts.value(part));
        fields << f;
    }
    return fields;
}

QStringList VariantFieldsToText(const TVariantFields& Items)
{
    QStringList texts;
    texts.reserve(Items.size());
    for (const TVariantField& f : Items)
        texts << f.name + u'#' + f.caption + u'#' + f.value + u'#' + f.filter + u'#';
    return texts;
}

// ---------------------------------------------------------------------------------------
// TLumSFileXML

TLumSFileXML::TLumSFileXML(const QString& lFileName) : fFileName(lFileName) {}

TLumSFileXML::~TLumSFileXML() = default;

bool TLumSFileXML::LoadVariants(const QString& lexerName, QStringList& Items)
{
    const auto xml = fXMLBuffers.ParseXMLFile(fFileName);
    if (!xml || !xml->DocumentElement())
        return false;
    const IXMLNode* entry = FindVariantsEntry(xml->DocumentElement(), lexerName);
    if (!entry)
        return false;
    Items = VariantNames(entry);
    return true;
}

bool TLumSFileXML::LoadVariantData(const QString& lexerName, const QString& variantName, TVariantFields& Items)
{
    Items.clear();
    const auto xml = fXMLBuffers.ParseXMLFile(fFileName);
    if (!xml || !xml->DocumentElement())
        return false;
    const IXMLNode* variant = FindVariantElement(FindVariantsEntry(xml->DocumentElement(), lexerName), variantName);
    if (!variant)
        return false;
    const IXMLNodeList* children = variant->ChildNodes();
    for (int i = 0; i < children->Count(); ++i) {
        const IXMLNode* node = children->Nodes(i);
        if (node->NodeName() != kField)
            continue;
        Items << TVariantField{TXMLBuffers::GetAttr(node, kName, QString()),
                               TXMLBuffers::GetAttr(node, kCaption, QString()),
                               TXMLBuffers::GetAttr(node, kValue, QString()),
                               TXMLBuffers::GetAttr(node, kFilter, QStringLiteral("*.*"))};
    }
    return true;
}

bool TLumSFileXML::SaveVariantData(const QString& lexerName, const QString& variantName, const TVariantFields& Items,
                                   bool lDeleteRow)
{
    const auto xml = fXMLBuffers.ParseXMLFile(fFileName);
    if (!xml || !xml->DocumentElement())
        return false;
    const IXMLNode* root = xml->DocumentElement();
    // Only the first root is read; a rewrite would drop the others.
    if (root->NextSibling())
        throw EXMLFormatError(QStringLiteral("Nieprawidłowy format pliku XML. [%1]\r\n\r\n"
                                             "The file holds more than one root element")
                                  .arg(fFileName));

    // The file's text as the reader holds it; the spans of the tree point into it.
    const QString& text = xml->XML();
    // Checked as the text it is, whatever coding its declaration names.
    if (const std::optional<QString> fault = malformation(withUtf8Declaration(text)))
        throw EVariantsFileError(QStringLiteral("The variants file \"%1\" is malformed (%2): it was left as it was")
                                     .arg(fFileName, *fault));

    const QStringList blockLines = lDeleteRow ? QStringList() : variantBlock(variantName, Items);
    // In place of an element the first line's indent is the element's own.
    const QString inPlace = blockLines.join(QStringLiteral("\r\n")).mid(kIndent.size());
    const QString variant = variantName.toLower();
    std::vector<Splice> splices;
    const IXMLNodeList* children = root->ChildNodes();
    for (int i = 0; i < children->Count(); ++i) {
        const IXMLNode* entry = children->Nodes(i);
        if (!VariantsEntryHoldsLexer(entry, lexerName))
            continue;
        bool met = false;
        const IXMLNodeList* variants = entry->ChildNodes();
        for (int j = 0; j < variants->Count(); ++j) {
            const IXMLNode* node = variants->Nodes(j);
            if (node->NodeName() != kCompiler || TXMLBuffers::GetAttr(node, kName, QString()).toLower() != variant)
                continue;
            met = true;
            const int start = outerStart(*xml, node);
            if (lDeleteRow)
                splices.push_back({lineStart(text, start), outerEnd(node), QString()});
            else
                splices.push_back({start, outerEnd(node), inPlace});
        }
        if (met || lDeleteRow)
            continue;
        const QString added = QStringLiteral("\r\n") + blockLines.join(QStringLiteral("\r\n"));
        if (entry->InnerLength() == 0 && entry->SpanLength() == 0) {
            // "<file .../>": opened, given the variant and closed.
            const int start = outerStart(*xml, entry);
            QString tag = text.mid(start, entry->SpanStart() - start);
            tag.chop(2);
            splices.push_back({start, entry->SpanStart(), tag + u'>' + added + QStringLiteral("\r\n</") + entry->NodeName() + u'>'});
        } else {
            const int at = contentEnd(text, entry->SpanStart() + entry->InnerLength());
            splices.push_back({std::max(at, entry->SpanStart()), std::max(at, entry->SpanStart()), added});
        }
    }
    QString rewritten = text;
    std::sort(splices.begin(), splices.end(), [](const Splice& x, const Splice& y) { return x.start > y.start; });
    for (const Splice& sp : splices)
        rewritten.replace(sp.start, sp.end - sp.start, sp.text);
    rewritten = withUtf8Declaration(rewritten);

    const QByteArray bytes = "\xEF\xBB\xBF" + (rewritten + QStringLiteral("\r\n")).toUtf8();
    if (!readsAsExpected(TXMLDocument::DecodeFileText(bytes), root, lexerName, variantName, Items, lDeleteRow))
        throw EVariantsFileError(QStringLiteral("The variants file \"%1\" is malformed: rewriting it would change "
                                                "entries that were not edited, so it was left as it was")
                                     .arg(fFileName));

    const QString target = targetName(fFileName);
    refuseReadOnly(target);
    TFileStream out(target, TFileStream::fmCreate);
    out.Write(bytes);
    out.Commit();
    return true;
}

QString TLumSFileXML::getParam(const TVariantFields& Items, const QString& FieldName, int Part, const QString& Default)
{
    if (Part < 0 || Part >= TVariantField::PartCount)
        return Default;
    const QString wanted = FieldName.toLower();
    for (const TVariantField& f : Items)
        if (f.name.toLower() == wanted)
            return f.part(Part);
    return Default;
}

bool TLumSFileXML::changeParam(TVariantFields& Items, const QString& FieldName, int Part, const QString& NewText)
{
    if (Part < 0 || Part >= TVariantField::PartCount)
        return false;
    const QString wanted = FieldName.toLower();
    for (TVariantField& f : Items)
        if (f.name.toLower() == wanted)
            return f.setPart(Part, NewText);
    return false;
}
