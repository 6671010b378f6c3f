#pragma once
// Completion and parameter hints for JavaScript from the vocabulary js/data.ini. The
// script's own declarations are not read: the chain of names left of the caret (an
// object, dots, calls and the member being typed) is resolved link by link through the
// types the vocabulary gives its entries, and the members of the last type are offered.
//
// data.ini is a line file, not an INI: "[name]" begins the section of a type (the first
// of a name counts), ";" or "/" begins a comment line, and every other line is an entry:
// a property name, or a function's name with its parameters in brackets, optionally
// followed by "@" and the type of its value, and by "#" and a comment. The sections
// "none" and "window" hold the globals, "new" the constructors, "@string" the members of
// strings, "jQuery" those of the "$" function and "@jQuery" those of what "$(...)"
// returns.

#include "document/providers/CompletionProvider.h"
#include "document/providers/VocabularyLines.h"

#include <QHash>
#include <QString>
#include <QStringList>

class ProviderText;

class TLumJSParser : public CompletionProvider {
public:
    TLumJSParser(CompletionProviders& lOkno, const QString& lFileName);

    // What the script says has no bearing on what is offered.
    void Change(int Pos, int Count, int LineChange) override;
    void GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos aPos) override;
    // Appends to Items (the parameter-hint popup's lines) one hint per vocabulary entry of
    // the function FuncName whose call has aPos characters before its opening bracket.
    void GetParamsData(const ITextView& Edytor, QStringList& Items, const QString& FuncName, int aPos);

    // Brings the vocabulary up to date with the file; the requests call it first, so an
    // edit of data.ini takes effect at the next one.
    void Parse();

    const QString& FileName() const { return fFileName; }
    // The sections the chain ending after character p0 resolves to, in the order offered.
    QStringList SectionsAt(const ProviderText& Text, int p0) const;
    QString LookupType(const QString& Section, const QString& Member) const;

private:
    void AddSectionItems(const QString& Section, QStringList& List, QStringList& Display) const;
    void AddSectionParams(const QString& Section, QStringList& Items, const QString& FuncName) const;

    QString fFileName;
    VocabularyLines fLoadData;
    int fGeneration = -1;
    // Entry lines (trimmed, comment lines left out) of each section, by exact name.
    QHash<QString, QStringList> fSections;
};
