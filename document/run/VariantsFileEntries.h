#pragma once
// Finding a lexer's entry and a variant in the tool variants file (data/sfiles/sfiles.xml).
// The variant reader of every document window and the file's writer in the variants editor
// both go through these, so a lexer always gets the entry and the variant the other one
// would pick.

#include <QString>
#include <QStringList>

class IXMLNode;

// Whether `node` is a "file" element whose lexer list ("|"-separated, compared in lower
// case) names the lexer. Empty pieces name no lexer, so "a||b" or "|" never match an empty
// name, and a missing list matches nothing.
bool VariantsEntryHoldsLexer(const IXMLNode* node, const QString& lexerName);

// The first child of the document element that holds the lexer; null when none does.
IXMLNode* FindVariantsEntry(const IXMLNode* documentElement, const QString& lexerName);

// The first "compiler" child of an entry whose name equals `variantName` in lower case.
IXMLNode* FindVariantElement(const IXMLNode* entry, const QString& variantName);

// The names of the entry's "compiler" children, as written, in the file's order.
QStringList VariantNames(const IXMLNode* entry);
