// Feeds arbitrary bytes through the data-file decoding and the XML reader, then walks the
// whole tree through every reader the program uses. Spans must stay inside the text.

#include "storage/LumFMXMLReader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void walk(const TXMLDocument& doc)
{
    const int length = static_cast<int>(doc.XML().size());
    std::vector<const IXMLNode*> pending;
    for (const IXMLNode* n = doc.DocumentElement(); n; n = n->NextSibling())
        pending.push_back(n);
    while (!pending.empty()) {
        const IXMLNode* node = pending.back();
        pending.pop_back();
        check(node->SpanStart() >= 0 && node->SpanLength() >= 0);
        check(node->SpanStart() + node->SpanLength() <= length);
        check(!node->Name().isEmpty());
        (void)node->getText();
        (void)node->Next();
        (void)node->FindNode(node->Name());
        const IXMLNodeList* attrs = node->AttributeNodes();
        for (int i = 0; i < attrs->Count(); ++i) {
            const IXMLNode* a = attrs->Nodes(i);
            check(a->IsAttribute() && a->ParentNode() == node);
            check(a->SpanStart() >= 0 && a->SpanLength() >= 0 && a->SpanStart() + a->SpanLength() <= length);
            (void)TXMLBuffers::GetAttr(node, a->Name(), QString());
            (void)node->getAttr(a->Name(), 0);
            (void)node->getAttr(a->Name(), 0.0);
            (void)node->getAttr(a->Name(), false);
        }
        const IXMLNodeList* children = node->ChildNodes();
        for (int i = 0; i < children->Count(); ++i) {
            check(children->Nodes(i)->ParentNode() == node);
            pending.push_back(children->Nodes(i));
        }
    }
    (void)TXMLBuffers::GetUniParam(&doc, QStringLiteral("name"), QString());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    walk(*TXMLBuffers::ParseXMLCode(TXMLDocument::DecodeFileText(bytes)));
    // The same bytes read as Latin-1 text, so control characters and "<" runs reach the
    // scanner without the decoding in between.
    walk(*TXMLBuffers::ParseXMLCode(QString::fromLatin1(bytes)));
    return 0;
}
