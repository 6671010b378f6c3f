#pragma once
// The program's own small XML reader and the cache of parsed data files.
//
// It reads the subset the program's data files use: element names are lower-cased, a
// closing tag ends the current element whatever its name, there are no namespaces,
// document types or character references, and malformed text never raises an error.
// A node keeps only the position and length of its text in the document; its text is
// cut from the document when asked for.

#include "platform/Exception.h"
#include "platform/FixedFormats.h"
#include "storage/ObjectStringList.h"

#include <QByteArray>
#include <QString>
#include <concepts>
#include <memory>
#include <vector>

TALDRIX_DECLARE_EXCEPTION(EXMLFormatError, Exception)

class TXMLDocument;
class IXMLNode;
class XmlNameCache;

class IXMLNodeList {
public:
    IXMLNodeList(IXMLNode* mParent, TXMLDocument* lDocument);
    ~IXMLNodeList();
    IXMLNodeList(const IXMLNodeList&) = delete;
    IXMLNodeList& operator=(const IXMLNodeList&) = delete;

    void Clear();
    void Add(IXMLNode* M);  // the list owns M from now on
    IXMLNode* Add();        // a new empty node of the list's document

    int GetCount() const { return static_cast<int>(fLista.size()); }
    int Count() const { return GetCount(); }
    IXMLNode* GetNode(int Index) const;  // nullptr outside the list
    IXMLNode* Nodes(int Index) const { return GetNode(Index); }

    // Names compare exactly; element names are stored lower-case.
    IXMLNode* FindNode(const QString& S) const;
    // The first node named S whose attribute N is not empty and equals W.
    IXMLNode* FindNode(const QString& S, const QString& N, const QString& W) const;

private:
    friend class IXMLNode;
    friend class XmlScanner;

    // An attribute from the tag text between the two indexes (inclusive).
    void AddParse(int first, int last, XmlNameCache& names);
    // Hands every node over to `out`, so deep trees are freed without recursion.
    void releaseInto(std::vector<std::unique_ptr<IXMLNode>>& out);

    std::vector<std::unique_ptr<IXMLNode>> fLista;
    IXMLNode* fParentNode;
    TXMLDocument* fDocument;
};

class IXMLNode {
public:
    explicit IXMLNode(TXMLDocument* lDocument);
    ~IXMLNode();
    IXMLNode(const IXMLNode&) = delete;
    IXMLNode& operator=(const IXMLNode&) = delete;

    QString getText() const;
    void setText(const QString& T);

    // Attribute names compare exactly, letter case included.
    QString getAttr(const QString& Index, const QString& Def) const;
    int getAttr(const QString& Index, int Def) const;
    double getAttr(const QString& Index, double Def) const;
    // Constrained so a string literal default never lands here.
    template <std::same_as<bool> B>
    bool getAttr(const QString& Index, B Def) const { return getAttrBool(Index, Def); }
    QString getAttrN(const QString& Index) const { return getAttr(Index, QString()); }

    IXMLNode* NextSibling() const { return fNextNode; }
    IXMLNode* Next() const;  // the next sibling with exactly this name
    IXMLNode* FindNode(const QString& S) const { return fChildNodes.FindNode(S); }
    IXMLNode* FindNodeS(const QString& S) const { return fChildNodes.FindNode(S); }
    IXMLNode* FindNode(const QString& S, const QString& N, const QString& W) const
    {
        return fChildNodes.FindNode(S, N, W);
    }

    IXMLNode* ParentNode() const { return fParentNode; }
    QString Text() const { return getText(); }
    QString NodeValue() const { return getText(); }
    const QString& NodeName() const { return fLocalName; }
    const QString& LocalName() const { return fLocalName; }
    const QString& Name() const { return fLocalName; }
    void setName(const QString& name) { fLocalName = name; }
    bool IsAttribute() const { return fAttribute; }
    IXMLNodeList* ChildNodes() { return &fChildNodes; }
    const IXMLNodeList* ChildNodes() const { return &fChildNodes; }
    IXMLNodeList* AttributeNodes() { return &fAttributesNodes; }
    const IXMLNodeList* AttributeNodes() const { return &fAttributesNodes; }
    QString Attributes(const QString& name) const { return getAttrN(name); }

    // Where the node's text lies in the document: start index and length.
    int SpanStart() const { return fStart; }
    int SpanLength() const { return fEnd; }
    // The length of an element's text before its end tag; -1 when the document ends before
    // the element does (its span then runs to the end of the text).
    int InnerLength() const { return fInner; }

private:
    friend class IXMLNodeList;
    friend class XmlScanner;

    bool getAttrBool(const QString& Index, bool Def) const;
    const IXMLNode* findAttribute(const QString& name) const;

    IXMLNodeList fChildNodes;
    IXMLNodeList fAttributesNodes;
    QString fLocalName;
    int fStart = 0;
    int fEnd = 0;  // a length, not an end index
    int fInner = -1;
    IXMLNode* fParentNode = nullptr;
    IXMLNode* fNextNode = nullptr;
    TXMLDocument* fDocument;
    bool fAttribute = false;
    QString fText;  // "@" + the text set by setText; empty when none was set
};

class TXMLDocument {
public:
    TXMLDocument();
    ~TXMLDocument();
    TXMLDocument(const TXMLDocument&) = delete;
    TXMLDocument& operator=(const TXMLDocument&) = delete;

    // Reads the file's text (raises the file's open or read error).
    void LoadFromFile(const QString& S);
    // True parses the text (reading the file first when there is no text yet) into a
    // new tree; False frees the tree.
    void setActive(bool S);
    bool Active() const { return fActive; }

    IXMLNode* DocumentElement() const { return fDocumentElement; }
    IXMLNode* DE() const { return fDocumentElement; }
    const QString& XML() const { return fCode; }
    void setXML(const QString& code);
    const QString& FileName() const { return fFileName; }
    void setFileName(const QString& name) { fFileName = name; }

    // The text of a data file's bytes: UTF-8 (its byte-order mark skipped) with every
    // line ended by CR LF and blanks trimmed at both ends; when that leaves nothing, the
    // bytes in the ANSI code page, lines joined the same way, untrimmed. Text behind a
    // UTF-16 byte-order mark is read as UTF-16.
    static QString DecodeFileText(const QByteArray& bytes);

private:
    friend class IXMLNode;
    friend class IXMLNodeList;
    friend class XmlScanner;

    QString fFileName;
    QString fCode;
    int fLen = -1;
    bool fActive = false;
    IXMLNode* fDocumentElement = nullptr;
    std::unique_ptr<IXMLNode> fRootElement;
};

// One cached file: its parsed document and the file state it was parsed from.
class TXMLBuffer {
public:
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 mtimeNs = 0;
        qint64 size = -1;
        bool operator==(const Stamp&) const = default;
    };

    std::shared_ptr<TXMLDocument> fXML;
    QString fFileName;
    TDateTime fDateMod = 0;  // last-write time, local
    Stamp fStamp;
};

class TXMLBuffers {
public:
    TXMLBuffers() = default;
    ~TXMLBuffers() { Clear(); }
    TXMLBuffers(const TXMLBuffers&) = delete;
    TXMLBuffers& operator=(const TXMLBuffers&) = delete;

    void Clear() { fXMLs.Clear(); }
    int Count() const { return fXMLs.Count(); }

    // The parsed document of the file ("name" means "name.xml"; "name.ovx" stands in
    // for a missing ".xml"), from the cache while the file is unchanged; nullptr when
    // neither file exists. A changed file gives a new document; a caller that keeps the
    // old one keeps a consistent old tree.
    std::shared_ptr<TXMLDocument> ParseXMLFile(const QString& FileName, bool Buff = true);

    // A new, uncached document of `Code`; the caller owns it.
    static std::unique_ptr<TXMLDocument> ParseXMLCode(const QString& Code);

    // The attribute with the program's escapes decoded ("&lt;", "&rt;", "&amp;", "_ ",
    // "[[", "]]") and trimmed; Def (decoded the same way) when absent.
    static QString GetAttr(const IXMLNode* D, const QString& P, const QString& Def);
    static int GetAttr(const IXMLNode* D, const QString& P, int Def);

    // The value of <param name="Name" value="..."/> under the document element.
    static QString GetUniParam(const TXMLDocument* XML, const QString& Name, const QString& Default);

    // The file name the cache would use for FileName: extension added when missing or
    // longer than four characters, ".ovx" when that file is missing; empty when neither exists.
    static QString ResolveFileName(const QString& FileName);

private:
    TObjectStringList<TXMLBuffer> fXMLs;
};
