#pragma once
// The tool variants of one document's language, as the user configured them in
// "data/sfiles/sfiles.xml" of the data folder: the variant names, the chosen one, its
// fields, and the placeholders expanded in them. Every document window owns one; the main
// window owns one more for a project.

#include "document/run/PathMacros.h"
#include "storage/LumFMXMLReader.h"

#include <QString>
#include <QStringList>

class ITextView;

class TWariantyConfigFile {
public:
    // The ten fields a variant may set, by the names they have in the file.
    enum Field {
        fCompiler, fCompilerFormat, fCompilerScript, fCompilerResult, fResultAnalyzer,
        fRunFormat, fDocument, fDocumentFormat, fDocumentUrl, fDocumentUrlFormat,
        FieldCount
    };

    // Okno: the document whose file name stands in for an empty one; null for a project.
    explicit TWariantyConfigFile(const ITextView* Okno = nullptr);

    // The variant names for the lexer OrgSyntax, read through the main window's cache.
    void LoadWarianty(const QString& OrgSyntax, TXMLBuffers& MainCache);
    void SetWariant(int Value);
    void SetWariantName(const QString& Value);
    // Shows the names in the main window's variant box, the chosen one selected.
    void UstawWariant() const;
    // Reads the chosen variant's fields. Buf keeps the values read before while nothing
    // changed; ShowKom reports a lexer or variant missing from the file.
    void GetConfigFile(bool Buf, bool ShowKom);
    void GenPaths(const QString& FileName, const QString& Search);
    QString DostosujPath(const QString& S, const QString& FileName, const QString& Search) const;
    // A compiler script's text the two safe ways (PathMacros.h): for a shell, the values
    // as environment variables the text refers to; for another interpreter, the value that
    // must not be put into it (null when none).
    QString DostosujShellScript(const QString& S, const QString& FileName, const QString& Search,
                                QMap<QString, QString>& Environment) const;
    QString UnsafeScriptValue(const QString& S, const QString& FileName, const QString& Search) const;
    bool isDocumentation();

    // What runs: the arguments of a field's template as the file holds it, each
    // placeholder filled once (PathMacros.h). FileName empty takes the document's file.
    QStringList ExpandArgs(Field F, const QString& FileName, const QString& Search) const;
    QString ExpandUrl(Field F, const QString& FileName, const QString& Search) const;
    // A program or file field as one path, placeholders filled once, never split.
    QString ExpandPath(Field F, const QString& FileName, const QString& Search) const;

    const QString& Syntax() const { return fSyntax; }
    const ITextView* Okno() const { return fOkno; }
    int Wariant() const { return fWariant; }
    const QStringList& Warianty() const { return fWarianty; }
    const QString& WariantName() const { return fWariantName; }
    bool Modified() const { return fModified; }
    void SetModified(bool Value) { fModified = Value; }

    // The field values as expanded so far.
    const QString& Value(Field F) const { return fValues[F]; }
    const QString& ecompiler() const { return fValues[fCompiler]; }
    const QString& ecompiler_format() const { return fValues[fCompilerFormat]; }
    const QString& ecompiler_script() const { return fValues[fCompilerScript]; }
    const QString& ecompiler_result() const { return fValues[fCompilerResult]; }
    const QString& eresult_analyzer() const { return fValues[fResultAnalyzer]; }
    const QString& erun_format() const { return fValues[fRunFormat]; }
    const QString& edocument() const { return fValues[fDocument]; }
    const QString& edocument_format() const { return fValues[fDocumentFormat]; }
    const QString& edocument_url() const { return fValues[fDocumentUrl]; }
    const QString& edocument_url_format() const { return fValues[fDocumentUrlFormat]; }

    static QString FieldName(Field F);
    static QString FilePath();  // the variants file in the data folder

private:
    PathMacroValues MacroValues(const QString& FileName, const QString& Search, bool rawTools) const;

    QString fSyntax;
    const ITextView* fOkno;
    int fWariant = -1;
    QStringList fWarianty;
    QString fWariantName;
    TXMLBuffers XMLBuffers;
    bool fModified = true;
    QString fValues[FieldCount];
    QString fRaw[FieldCount];  // as the file holds them, for ExpandArgs
};
