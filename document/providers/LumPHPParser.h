#pragma once
// Completion and parameter hints for PHP from declarations: those of the document itself,
// of the files it includes (followed through their own includes), of the project's home
// file and of the standard-function file system.php. The parsed sources are kept between
// requests; a file is parsed again only when its stamp changes, while the document's text
// is parsed anew at every request so the class around the caret is always known.
//
// File names compare exactly; the names of classes and functions without a class compare
// without case, as the language treats them.

#include "document/providers/CompletionProvider.h"
#include "document/providers/LumPHPFile.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TLumPHPParser : public CompletionProvider {
public:
    TLumPHPParser(CompletionProviders& lOkno, const QString& lFileName);
    ~TLumPHPParser() override;

    // Nothing the provider produces depends on the changes: the document is read whole.
    void Change(int Pos, int Count, int LineChange) override;
    void GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos aPos) override;
    // Adds at most one hint to Items for the call of FuncName whose opening bracket has aPos
    // characters before it.
    void GetParamsData(const ITextView& Edytor, QStringList& Items, const QString& FuncName, int aPos);
    // Rebuilds the document's source and marks the include tree.
    void Parse(const ITextView& Edytor);

    const TLumPHPFunkcja* FindFunkcja(const QString& S, const QString& Klasa, bool Dziedziczenie) const;
    const TLumPHPZmienna* FindZmienna(const QString& S, const QString& Klasa, bool Dziedziczenie) const;
    const TLumPHPKlasa* FindKlasa(const QString& S) const;
    // The global variable of the document named S (or "$" + S) assigned last before the
    // character index sPos.
    const TLumPHPZmienna* FindZmiennaE(const QString& S, int sPos) const;
    // Whether the source FileName holds a function (T 0), variable (T 2) or class (T 3) at
    // the character index sPos.
    bool FindExtElement(int T, const QString& FileName, int sPos) const;
    void ClearFiles();

    // A regular file of at most TLumPHPFile::MaxFileSize bytes: anything else (a folder, a
    // fifo, a device, a huge file) is never read as a source.
    static bool IsSourceFile(const QString& Path);

    const QString& FileName() const { return fFileName; }
    const QString& RootDir() const { return fRootDir; }
    const QString& detectInClassName() const { return fDetectInClassName; }
    const std::vector<std::unique_ptr<TLumPHPFile>>& Pliki() const { return fPliki; }

private:
    friend class TLumPHPFile;

    enum class Visibility { OwnClass, Inherited, PublicOnly };

    // The source of the file name, loaded or brought up to date; null when there is none.
    TLumPHPFile* LoadFile(const QString& name, bool included, const QString& parseFrom);
    void RemoveFile(const QString& name);
    bool Listed(const TLumPHPFile& f) const;
    QString ClassBeforeArrow(int p, bool ForHints, Visibility& Seen) const;
    const TLumPHPFunkcja* FindFunkcjaIn(const TLumPHPFile& f, const QString& S, const QString& Klasa,
                                        bool Dziedziczenie) const;
    const TLumPHPZmienna* FindZmiennaIn(const TLumPHPFile& f, const QString& S, const QString& Klasa,
                                        bool Dziedziczenie) const;
    // The parent of class C; empty when C or its parent is unknown.
    QString ParentOf(const QString& C) const;

    QString fFileName;
    QString fRootDir;
    std::vector<std::unique_ptr<TLumPHPFile>> fPliki;
    QString fDetectInClassName;
    QString fText;  // the document's text during a request
    bool fShowStandard = false;
};
