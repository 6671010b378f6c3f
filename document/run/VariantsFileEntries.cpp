/*
 * Searches the parsed variants file in two steps, both comparing in lower case and taking the
 * first match: a lexer leads to its entry, and a variant name leads to a "compiler" element inside
 * that entry. A null input gives null or an empty list, so what FindVariantsEntry returns can be
 * passed straight on.
 */
#include "document/run/VariantsFileEntries.h"

#include "storage/LumFMXMLReader.h"

namespace {

const QString kFile = QStringLiteral("file");
const QString kCompiler = QStringLiteral("compiler");
const QString kLexerName = QStringLiteral("lexername");
const QString kName = QStringLiteral("name");

}  // namespace

bool VariantsEntryHoldsLexer(const IXMLNode* node, const QString& lexerName)
{
    if (!node || node->NodeName() != kFile)
        return false;
    const QString wanted = lexerName.toLower();
    if (wanted.isEmpty())
        return false;
    const QString list = TXMLBuffers::GetAttr(node, kLexerName, QString()).toLower();
    // Whole pieces are compared, untrimmed: "C++|Pascal" holds "PASCAL" but not "C".
    return list.split(u'|', Qt::SkipEmptyParts).contains(wanted);
}

IXMLNode* FindVariantsEntry(const IXMLNode* documentElement, const QString& lexerName)
{
    if (!documentElement)
        return nullptr;
    const IXMLNodeList* children = documentElement->ChildNodes();
    for (int i = 0; i < children->Count(); ++i) {
        IXMLNode* node = children->Nodes(i);
        if (VariantsEntryHoldsLexer(node, lexerName))
            return node;
    }
    return nullptr;
}

IXMLNode* FindVariantElement(const IXMLNode* entry, const QString& variantName)
{
    if (!entry)
        return nullptr;
    // An empty name is not turned away here as it is for lexers; GetConfigFile returns before
    // asking with one.
    const QString wanted = variantName.toLower();
    const IXMLNodeList* children = entry->ChildNodes();
    for (int i = 0; i < children->Count(); ++i) {
        IXMLNode* node = children->Nodes(i);
        if (node->NodeName() == kCompiler && TXMLBuffers::GetAttr(node, kName, QString()).toLower() == wanted)
            return node;
    }
    return nullptr;
}

QStringList VariantNames(const IXMLNode* entry)
{
    QStringList names;
    if (!entry)
        return names;
    const IXMLNodeList* children = entry->ChildNodes();
    for (int i = 0; i < children->Count(); ++i) {
        const IXMLNode* node = children->Nodes(i);
        // Other children are skipped, so an index into the result is not a child index.
        if (node->NodeName() == kCompiler)
            names << TXMLBuffers::GetAttr(node, kName, QString());
    }
    return names;
}
