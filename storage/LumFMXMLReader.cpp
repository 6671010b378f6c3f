/*
 * Turns XML text into a tree of nodes and reads names, attributes and text back out of it.
 * setActive(true) fetches the file's text if there is none yet, then one left-to-right scan hangs
 * the elements under a nameless root, whose first child becomes the document element. Scanned
 * nodes hold only a start index and a length into the document's fCode, and getText cuts the text
 * out anew at each call. So the document must outlive its nodes, and its text must stay the one
 * that was scanned. Attributes are nodes as well, kept in a separate list.
 */
#include "storage/LumFMXMLReader.h"

#include "platform/CodePages.h"
#include "storage/BlankText.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <climits>

// Element and attribute names repeat throughout a file: one shared string per spelling
// saves an allocation per node. The keys view the document text, so a cache lives no
// longer than one scan.
class XmlNameCache {
public:
    // Two maps are needed because one spelling has two results: "Item" becomes "item" as an
    // element name but stays "Item" as an attribute name. The key is the raw spelling, so "ITEM"
    // and "item" take two entries with equal values.
    QString get(QStringView raw, bool lower)
    {
        QHash<QStringView, QString>& map = lower ? FLower : FExact;
        const auto it = map.constFind(raw);
        if (it != map.constEnd())
            return it.value();
        QString name = raw.toString();
        if (lower)
            name = std::move(name).toLower();
        map.insert(raw, name);
        return name;
    }

private:
    QHash<QStringView, QString> FLower;
    QHash<QStringView, QString> FExact;
};

// ---------------------------------------------------------------------------------------
// Scanner

// Walks the text once with an explicit stack of open elements, so deeply nested input
// cannot exhaust the call stack.
class XmlScanner {
public:
    XmlScanner(TXMLDocument& doc, IXMLNode* root)
        : FDoc(doc), FS(doc.fCode.constData()), FN(static_cast<int>(doc.fCode.size())), FRoot(root)
    {
    }

    void run()
    {
        // The bottom level stands for the nameless root. It is never popped, so stack.back() is
        // valid throughout the loop.
        std::vector<Level> stack{{FRoot, 0, nullptr}};
        int tagStart = -1;
        char16_t quote = 0;  // quotes are tracked only while a tag is open
        int i = 0;
        while (i < FN) {
            const char16_t c = FS[i].unicode();
            if (c == u'<') {
                // Tested before the quote state, so a CDATA section is jumped over even inside an
                // open tag or a quoted value, and its "<" and ">" are not taken for markup.
                // Without a closing "]]>" the jump goes to the end of the text and the scan stops.
                if (startsWith(i, u"<![CDATA[")) {
                    i = skipPast(i + 9, u"]]>");
                    continue;
                }
                if (quote == 0) {
                    if (i + 1 < FN && FS[i + 1] == u'?') {
                        ++i;  // declarations and processing instructions never open a tag
                        continue;
                    }
                    if (startsWith(i, u"<!-")) {
                        i = skipPast(i + 3, u"-->");
                        continue;
                    }
                    tagStart = i;  // a stray "<" before it is forgotten
                }
                ++i;
                continue;
            }
            if (tagStart < 0) {
                // Outside a tag only "<" matters, so plain text is crossed in one search.
                i = nextLessThan(i + 1);
                continue;
            }
            // Keeps a ">" inside a value from ending the tag: in <a t="x > y"> only the last ">"
            // counts. The other kind of quote is an ordinary character within a quoted value.
            if (c == u'"' || c == u'\'') {
                if (quote == 0)
                    quote = c;
                else if (quote == c)
                    quote = 0;
            } else if (c == u'>' && quote == 0) {
                const int after = i + 1;
                bool selfClosing = false;
                std::unique_ptr<IXMLNode> made = makeElement(tagStart, i, selfClosing);
                IXMLNode* node = made.get();
                const int tagOpen = tagStart;
                tagStart = -1;
                i = after;
                // This reference is dead once push_back below has run, since the vector may move
                // its storage; everything that needs the parent level has to come before it.
                Level& top = stack.back();
                if (!node) {
                    // A closing tag (or an empty one) ends the current element, whatever its name.
                    if (stack.size() == 1)
                        return;  // ... and at the top level it ends the scan
                    // Lengths count from just behind the start tag. In <a>hi</a> the span starts
                    // at 3, the closing tag opens at 5 and ends before 9, so fEnd is 6 ("hi</a>")
                    // and fInner is 2 ("hi"). getText cuts the closing tag off again.
                    top.node->fEnd = after - top.spanStart;
                    top.node->fInner = tagOpen - top.spanStart;
                    stack.pop_back();
                    continue;
                }
                top.node->fChildNodes.fLista.push_back(std::move(made));
                node->fParentNode = top.node;
                if (top.lastChild)
                    top.lastChild->fNextNode = node;
                top.lastChild = node;
                node->fStart = after;
                node->fEnd = 0;
                // Zero marks a complete but empty element; one left open at the end of the text
                // keeps fInner at -1.
                if (selfClosing)
                    node->fInner = 0;
                else
                    stack.push_back({node, after, nullptr});
                continue;
            }
            ++i;
        }
        // Elements still open at the end of the text run to its end.
        for (size_t k = 1; k < stack.size(); ++k)
            stack[k].node->fEnd = FN - stack[k].spanStart;
    }

private:
    // The open element, the index just behind its start tag, and its newest child, which lets the
    // next child be linked as a sibling without searching the list.
    struct Level {
        IXMLNode* node;
        int spanStart;
        IXMLNode* lastChild;
    };

    bool startsWith(int i, std::u16string_view what) const
    {
        // The length test comes first so that the loop below cannot read past the end of the text.
        if (FN - i < static_cast<int>(what.size()))
            return false;
        for (size_t k = 0; k < what.size(); ++k)
            if (FS[i + static_cast<int>(k)].unicode() != what[k])
                return false;
        return true;
    }

    // The index after the first `end` from `from` on; the end of the text when it is missing.
    int skipPast(int from, std::u16string_view end) const
    {
        if (from >= FN)
            return FN;
        const qsizetype at = QStringView(FS, FN).indexOf(QStringView(end.data(), end.size()), from);
        return at < 0 ? FN : static_cast<int>(at) + static_cast<int>(end.size());
    }

    int nextLessThan(int from) const
    {
        if (from >= FN)
            return FN;
        const qsizetype at = QStringView(FS, FN).indexOf(u'<', from);
        return at < 0 ? FN : static_cast<int>(at);
    }

    // An element from the tag text between "<" at `open` and ">" at `close`; nullptr for
    // a closing tag or a tag without a name.
    std::unique_ptr<IXMLNode> makeElement(int open, int close, bool& selfClosing)
    {
        int cs = open + 1;
        int ce = close;
        // The slash is taken off before the name is read, so <br/> gives the name "br", while </>
        // is left with no name and counts as a closing tag.
        selfClosing = ce > cs && FS[ce - 1] == u'/';
        if (selfClosing)
            --ce;
        while (cs < ce && IsBlank(FS[cs]))
            ++cs;
        while (ce > cs && IsBlank(FS[ce - 1]))
            --ce;
        int nameEnd = cs;
        while (nameEnd < ce && !IsBlank(FS[nameEnd]))
            ++nameEnd;
        if (nameEnd == cs || FS[cs] == u'/')
            return nullptr;

        auto node = std::make_unique<IXMLNode>(&FDoc);
        node->fLocalName = FNames.get(QStringView(FS + cs, nameEnd - cs), true);

        // Attributes: chunks cut at blanks outside quotes.
        int chunk = nameEnd;
        char16_t quote = 0;
        // Runs up to and including ce so that the last chunk is handed over too; ce itself is not
        // read, because the first condition catches it.
        for (int k = nameEnd; k <= ce; ++k) {
            if (k == ce || (quote == 0 && IsBlank(FS[k]))) {
                if (k > chunk)
                    node->fAttributesNodes.AddParse(chunk, k - 1, FNames);
                chunk = k + 1;
                continue;
            }
            const char16_t c = FS[k].unicode();
            if (c == u'"' || c == u'\'') {
                if (quote == 0)
                    quote = c;
                else if (quote == c)
                    quote = 0;
            }
        }
        return node;
    }

    TXMLDocument& FDoc;
    const QChar* FS;
    int FN;
    IXMLNode* FRoot;
    XmlNameCache FNames;
};

// ---------------------------------------------------------------------------------------
// IXMLNodeList

IXMLNodeList::IXMLNodeList(IXMLNode* mParent, TXMLDocument* lDocument) : fParentNode(mParent), fDocument(lDocument) {}

IXMLNodeList::~IXMLNodeList() { Clear(); }

void IXMLNodeList::Clear()
{
    // Each node frees its own subtree without recursion (see ~IXMLNode).
    fLista.clear();
}

// Takes ownership only. Parent and sibling links are set by the scanner, not here, and a null
// pointer is ignored.
void IXMLNodeList::Add(IXMLNode* M)
{
    if (M)
        fLista.emplace_back(M);
}

IXMLNode* IXMLNodeList::Add()
{
    auto* node = new IXMLNode(fDocument);
    fLista.emplace_back(node);
    return node;
}

IXMLNode* IXMLNodeList::GetNode(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        return nullptr;
    return fLista[Index].get();
}

IXMLNode* IXMLNodeList::FindNode(const QString& S) const
{
    for (const auto& node : fLista)
        if (node->fLocalName == S)
            return node.get();
    return nullptr;
}

// An absent attribute and an empty one look alike here and neither matches, so a search with an
// empty W finds nothing.
IXMLNode* IXMLNodeList::FindNode(const QString& S, const QString& N, const QString& W) const
{
    for (const auto& node : fLista) {
        if (node->fLocalName != S)
            continue;
        const QString value = node->getAttr(N, QString());
        if (!value.isEmpty() && value == W)
            return node.get();
    }
    return nullptr;
}

// Stores the value as a span, without its quotes. For w="12" starting at index 10, the "=" is at
// 11 and the value runs from 12 up to 16; dropping the quotes leaves 13 to 15, so fStart is 13 and
// fEnd is 2. Blank chunks and chunks that begin with "=" add nothing.
void IXMLNodeList::AddParse(int first, int last, XmlNameCache& names)
{
    const QChar* s = fDocument->fCode.constData();
    while (first <= last && IsBlank(s[first]))
        ++first;
    while (last >= first && IsBlank(s[last]))
        --last;
    if (first > last)
        return;
    int eq = first;
    while (eq <= last && s[eq] != u'=')
        ++eq;

    auto attr = std::make_unique<IXMLNode>(fDocument);
    attr->fAttribute = true;
    attr->fParentNode = fParentNode;
    // An attribute without "=" gets its own name as its text, so a bare "checked" reads as
    // "checked".
    if (eq > last) {
        attr->fLocalName = names.get(QStringView(s + first, last - first + 1), false);
        attr->fStart = first;
        attr->fEnd = last - first + 1;
    } else {
        if (eq == first)
            return;  // "=value" without a name
        attr->fLocalName = names.get(QStringView(s + first, eq - first), false);
        int vs = eq + 1;
        int ve = last + 1;  // exclusive
        while (vs < ve && IsBlank(s[vs]))
            ++vs;
        // At least two characters are required, so a lone quote is not taken for both the opening
        // and the closing one.
        if (ve - vs >= 2 && s[vs] == u'"' && s[ve - 1] == u'"') {
            ++vs;
            --ve;
        }
        if (ve - vs >= 2 && s[vs] == u'\'' && s[ve - 1] == u'\'') {
            ++vs;
            --ve;
        }
        attr->fStart = vs;
        attr->fEnd = ve - vs;
    }
    fLista.push_back(std::move(attr));
}

void IXMLNodeList::releaseInto(std::vector<std::unique_ptr<IXMLNode>>& out)
{
    for (auto& node : fLista)
        out.push_back(std::move(node));
    fLista.clear();
}

// ---------------------------------------------------------------------------------------
// IXMLNode

IXMLNode::IXMLNode(TXMLDocument* lDocument)
    : fChildNodes(this, lDocument), fAttributesNodes(this, lDocument), fDocument(lDocument)
{
}

// Flattens the subtree into a work list. Each node gives up its children before it is destroyed,
// so its own destructor finds an empty list and returns at once; the call depth stays the same
// however deep the tree is.
IXMLNode::~IXMLNode()
{
    if (fChildNodes.fLista.empty())
        return;
    std::vector<std::unique_ptr<IXMLNode>> pending;
    fChildNodes.releaseInto(pending);
    while (!pending.empty()) {
        std::unique_ptr<IXMLNode> node = std::move(pending.back());
        pending.pop_back();
        node->fChildNodes.releaseInto(pending);
    }
}

namespace {

void removeCData(QString& t)
{
    t.remove(QLatin1String("<![CDATA["));
    t.remove(QLatin1String("]]>"));
}

}  // namespace

// The order of steps matters. The closing tag is cut at the last "<" before entities are decoded:
// "a&lt;b</x>" is first cut to "a&lt;b" and then becomes "a<b", whereas decoding first would add a
// "<" that is not markup. Markup of child elements stays in the result. CDATA marks are removed
// only when the text begins with one, and "&amp;" is left as it is.
QString IXMLNode::getText() const
{
    QString t;
    if (!fText.isEmpty())
        t = fText.mid(1);
    else if (fDocument)
        t = fDocument->fCode.mid(fStart, fEnd);
    if (!fAttribute) {
        const qsizetype lt = t.lastIndexOf(u'<');
        if (lt >= 0)
            t.truncate(lt);
    }
    if (TrimBlanksView(t).startsWith(QLatin1String("<![CDATA[")))
        removeCData(t);
    if (t.contains(u'&')) {
        t.replace(QLatin1String("&gt;"), QLatin1String(">"), Qt::CaseInsensitive);
        t.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
        t.replace(QLatin1String("&nbsp;"), QLatin1String(" "), Qt::CaseInsensitive);
    }
    return t;
}

// The "@" in front lets an empty text count as set; without it getText would fall back to the span
// in the document.
void IXMLNode::setText(const QString& T) { fText = u'@' + T; }

const IXMLNode* IXMLNode::findAttribute(const QString& name) const
{
    for (const auto& a : fAttributesNodes.fLista)
        if (a->fLocalName == name)
            return a.get();
    return nullptr;
}

// Def stands in only for an absent attribute; one that is present but empty gives an empty string.
QString IXMLNode::getAttr(const QString& Index, const QString& Def) const
{
    const IXMLNode* a = findAttribute(Index);
    return a ? a->getText() : Def;
}

int IXMLNode::getAttr(const QString& Index, int Def) const
{
    const IXMLNode* a = findAttribute(Index);
    return a ? StrToIntDef(a->getText(), Def) : Def;
}

double IXMLNode::getAttr(const QString& Index, double Def) const
{
    const IXMLNode* a = findAttribute(Index);
    return a ? StrToFloatDef(a->getText(), Def) : Def;
}

// Def applies only when the attribute is absent. Any text other than these four words, in whatever
// letter case, means false, an empty one included.
bool IXMLNode::getAttrBool(const QString& Index, bool Def) const
{
    const IXMLNode* a = findAttribute(Index);
    if (!a)
        return Def;
    const QString t = a->getText().toLower();
    return t == u"1" || t == u"true" || t == u"yes" || t == u"tak";
}

IXMLNode* IXMLNode::Next() const
{
    for (IXMLNode* n = fNextNode; n; n = n->fNextNode)
        if (n->fLocalName == fLocalName)
            return n;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// TXMLDocument

TXMLDocument::TXMLDocument() = default;
TXMLDocument::~TXMLDocument() = default;

// The length limit exists because nodes and scanner keep positions as int. A tree built earlier
// still holds positions in the old text, so setActive(true) has to run again before its nodes are
// read.
void TXMLDocument::setXML(const QString& code)
{
    if (code.size() > INT_MAX)
        throw EXMLFormatError(QStringLiteral("The XML text is longer than 2147483647 characters"));
    fCode = code;
    fLen = static_cast<int>(fCode.size()) - 1;
}

namespace {

// Every line, however it was ended, followed by CR LF.
QString joinLines(QStringView text)
{
    QString out;
    out.reserve(text.size() + text.size() / 32 + 2);
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        out += text.mid(start, i - start);
        out += QLatin1String("\r\n");
        // CR LF is one line end, so its second half is skipped here. "a\rb\n\nc" comes out as four
        // lines, the third one empty, and the last gains an ending it did not have.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n) {
        out += text.mid(start);
        out += QLatin1String("\r\n");
    }
    return out;
}

// Files that are not UTF-8 are read in the program's ANSI code page (a setting, 1250 by default).
QString decodeAnsi(const QByteArray& bytes) { return AnsiToUnicodeCP(bytes, CP_ACP); }

}  // namespace

// Each failed attempt leaves the text empty, which is the signal for the ANSI reading at the end.
// A single byte B9, for instance, cannot start a UTF-8 sequence, so such a file is decoded again
// from its first byte in the ANSI code page. A file of nothing but blanks takes that way too.
QString TXMLDocument::DecodeFileText(const QByteArray& bytes)
{
    QString text;
    const bool utf16le = bytes.startsWith("\xFF\xFE");
    const bool utf16be = bytes.startsWith("\xFE\xFF");
    if (utf16le || utf16be) {
        QStringDecoder decoder(utf16le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = decoder.decode(QByteArrayView(bytes).sliced(2));
        // The decoder works while its result is assigned to the string, so the error flag means
        // something only after that line.
        if (decoder.hasError())
            text.clear();
    } else {
        QByteArrayView body(bytes);
        if (body.startsWith("\xEF\xBB\xBF"))
            body = body.sliced(3);
        // Stateless makes a sequence cut off at the end of the data an error, instead of holding
        // it back for a next call that does not come.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = decoder.decode(body);
        if (decoder.hasError())
            text.clear();
    }
    if (!text.isEmpty()) {
        text = joinLines(text);
        text = TrimBlanks(text);
    }
    if (text.isEmpty())
        text = joinLines(decodeAnsi(bytes));
    return text;
}

// The name is stored before the file is opened and stays after a failure, while the document's
// text is replaced only once everything has been read.
void TXMLDocument::LoadFromFile(const QString& S)
{
    fFileName = S;
    QFile file(S);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(S, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll can return part of the file when reading fails, so the error state is checked before
    // the bytes are used.
    if (file.error() != QFileDevice::NoError)
        throw EReadError(QStringLiteral("Cannot read file \"%1\". %2").arg(S, file.errorString()));
    setXML(DecodeFileText(bytes));
}

// Text already present is parsed as it is, without going back to the file. With no text at all,
// the call leaves the earlier tree and the active flag unchanged. Both directions free the old
// tree, so node pointers taken from it must be dropped first.
void TXMLDocument::setActive(bool S)
{
    if (!S) {
        fDocumentElement = nullptr;
        fRootElement.reset();
        fActive = false;
        return;
    }
    if (fCode.isEmpty() && !fFileName.isEmpty())
        LoadFromFile(fFileName);
    if (fCode.isEmpty())
        return;
    fDocumentElement = nullptr;
    fRootElement = std::make_unique<IXMLNode>(this);
    XmlScanner(*this, fRootElement.get()).run();
    // Null when the text holds no element; the document still counts as active, so callers have to
    // test the pointer.
    fDocumentElement = fRootElement->ChildNodes()->GetNode(0);
    fActive = true;
}
