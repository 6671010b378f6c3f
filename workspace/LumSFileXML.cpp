#include "workspace/LumSFileXML.h"

#include "document/run/VariantsFileEntries.h"
#include "platform/Stream.h"
#include "storage/BlankText.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QString kFile = QStringLiteral("file");
const QString kCompiler = QStringLiteral("compiler");
const QString kField = QStringLiteral("field");
const QString kLexerName = QStringLiteral("lexername");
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
// The rewrite

// The markup between an element's tags exactly as the file holds it, blanks at the ends
// removed. An element the file ends in before its end tag holds the rest of the text, and
// so do the elements opened in it and left open as well: each gets its end tag here, so
// the copy is whole and ends where its element does.
QString innerMarkup(const TXMLDocument& xml, const IXMLNode* node)
{
    if (node->InnerLength() >= 0)
        return TrimBlanksView(QStringView(xml.XML()).mid(node->SpanStart(), node->InnerLength())).toString();
    QString inner = TrimBlanksView(QStringView(xml.XML()).mid(node->SpanStart(), node->SpanLength())).toString();
    for (const IXMLNode* open = node; open->ChildNodes()->Count() > 0;) {
        open = open->ChildNodes()->Nodes(open->ChildNodes()->Count() - 1);
        if (open->InnerLength() >= 0)
            break;
        inner += QStringLiteral("</") + open->NodeName() + u'>';
    }
    return inner;
}

void addInner(QStringList& lines, const TXMLDocument& xml, const IXMLNode* node, const QString& indent)
{
    const QString inner = innerMarkup(xml, node);
    if (!inner.isEmpty())
        lines << indent + inner;
}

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

// What a rewrite must leave an entry as, for the check that follows it.
struct Expected {
    QString lexers;       // the lexer list the rewritten entry carries
    const IXMLNode* in;   // the entry as read
    bool rewritten;       // whether its variants were rewritten, or it keeps its text
};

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

bool readsAsExpected(const QString& text, const std::vector<Expected>& entries, const QString& variantName,
                     const TVariantFields& items, bool deleted)
{
    std::unique_ptr<TXMLDocument> doc;
    try {
        doc = TXMLBuffers::ParseXMLCode(text);
    } catch (const Exception&) {
        return false;
    }
    // The root ends at its own end tag: nothing copied was left open to swallow what follows.
    const IXMLNode* root = doc->DocumentElement();
    if (!root || root->NodeName() != u"root" || root->AttributeNodes()->Count() != 0 || root->NextSibling()
        || root->InnerLength() < 0)
        return false;
    const IXMLNodeList* out = root->ChildNodes();
    if (out->Count() != int(entries.size()))
        return false;
    const QString variant = variantName.toLower();
    for (int i = 0; i < out->Count(); ++i) {
        const Expected& e = entries[size_t(i)];
        const IXMLNode* o = out->Nodes(i);
        if (o->NodeName() != kFile || !onlyAttribute(o, kLexerName, e.lexers))
            return false;
        if (!e.rewritten) {
            if (!sameChildren(e.in, o))
                return false;
            continue;
        }
        const IXMLNodeList* was = e.in->ChildNodes();
        const IXMLNodeList* now = o->ChildNodes();
        int k = 0;
        bool met = false;
        for (int j = 0; j < was->Count(); ++j) {
            const IXMLNode* c = was->Nodes(j);
            const QString name = TXMLBuffers::GetAttr(c, kName, QString());
            if (c->NodeName() == kCompiler && name.toLower() == variant) {
                met = true;
                if (!deleted && (k >= now->Count() || !isVariantBlock(now->Nodes(k++), variantName, items)))
                    return false;
                continue;
            }
            if (k >= now->Count())
                return false;
            const IXMLNode* n = now->Nodes(k++);
            if (n->NodeName() != c->NodeName() || !sameChildren(c, n))
                return false;
            if (hasAttribute(c, kName) ? !onlyAttribute(n, kName, name) : n->AttributeNodes()->Count() != 0)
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

    const QStringList block = lDeleteRow ? QStringList() : variantBlock(variantName, Items);
    const QString variant = variantName.toLower();
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), QStringLiteral("<root>")};
    std::vector<Expected> entries;

    const IXMLNodeList* children = root->ChildNodes();
    for (int i = 0; i < children->Count(); ++i) {
        const IXMLNode* entry = children->Nodes(i);
        const bool rewritten = VariantsEntryHoldsLexer(entry, lexerName);
        // An element that is no entry becomes one that lists no lexer: it must not start
        // to match a lexer by a list it happened to carry.
        const QString lexers = entry->NodeName() == kFile ? TXMLBuffers::GetAttr(entry, kLexerName, QString()) : QString();
        entries.push_back({lexers, entry, rewritten});
        lines << QStringLiteral("<file lexername=")
                     + quoteAttribute(lexers, QStringLiteral("The lexer list \"%1\"").arg(lexers)) + u'>';
        if (!rewritten) {
            addInner(lines, *xml, entry, kIndent);
            lines << QStringLiteral("</file>");
            continue;
        }
        bool met = false;
        const IXMLNodeList* variants = entry->ChildNodes();
        for (int j = 0; j < variants->Count(); ++j) {
            const IXMLNode* node = variants->Nodes(j);
            const QString name = TXMLBuffers::GetAttr(node, kName, QString());
            if (node->NodeName() == kCompiler && name.toLower() == variant) {
                met = true;
                lines << block;
                continue;
            }
            // Other elements keep their own name, so none of them turns into a variant.
            QString open = kIndent + u'<' + node->NodeName();
            if (hasAttribute(node, kName))
                open += QStringLiteral(" name=") + quoteAttribute(name, QStringLiteral("The variant name \"%1\"").arg(name));
            lines << open + u'>';
            addInner(lines, *xml, node, kFieldIndent);
            lines << kIndent + QStringLiteral("</") + node->NodeName() + u'>';
        }
        if (!met)
            lines << block;
        lines << QStringLiteral("</file>");
    }
    lines << QStringLiteral("</root>");

    const QByteArray bytes = "\xEF\xBB\xBF" + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    if (!readsAsExpected(TXMLDocument::DecodeFileText(bytes), entries, variantName, Items, lDeleteRow))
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
