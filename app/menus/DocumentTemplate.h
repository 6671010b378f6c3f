#pragma once
// The document templates of the new-document menus: XML files in data/templates whose
// first "template" element holds the starting text of a new document, its lexer and
// optionally its coding. Read into plain values here; the main window makes the menus
// and the documents.

#include <QString>
#include <QStringList>

class IXMLNode;

struct DocumentTemplate {
    bool found = false;  // the root has a "template" element
    QString name;        // the menu caption; "-" gives entries that do nothing
    QString lexerName;   // empty: the lexer new documents get anyway
    QString encoding;    // "utf8" (any case): UTF-8 without a byte-order mark
    QString text;        // the element's text as written
};

// The first "template" child of Root (null: none).
DocumentTemplate ReadDocumentTemplate(const IXMLNode* Root);

// A template's text as the new document gets it: trimmed, every "#CHARSET#" (any case)
// made "utf-8", and the first "#|#" taken out; caret is where it stood (0 when there was none).
struct TemplateText {
    QString text;
    int caret = 0;
};
TemplateText FillTemplateText(const QString& Text);

// Whether the coding asks for UTF-8 without a mark.
bool IsUtf8TemplateEncoding(const QString& Encoding);

// The template files of Folder: "*.xml" not starting with ".", full paths sorted by name
// so that the menus read the same on every file system.
QStringList TemplateFiles(const QString& Folder);

// S with every "%Taldrix%" (with regard to case) made the product's name and year.
QString TemplateFill(const QString& S);
