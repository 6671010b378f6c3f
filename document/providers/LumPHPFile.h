#pragma once
// One PHP source the PHP provider knows (the document's text, the standard-function file,
// a project's home file or an included file) and what a small tokenizer collects from it:
// its functions and methods, its classes and its variables, each with the place that
// declared it. Include statements ask the owning provider to load the named file.
//
// The scanner never fails: unbalanced braces, unclosed strings or comments and unusual
// syntax only make the collected sets smaller or larger. Every brace it consumes counts
// towards the nesting that tells where a class body ends, whichever step read it.

#include "document/providers/VocabularyStamp.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

class TLumPHPParser;

// Column (X) and line (Y) of a character, both counted from 1.
struct SourcePoint {
    int X = 1;
    int Y = 1;
    friend bool operator==(const SourcePoint&, const SourcePoint&) = default;
};

struct TLumToken {
    enum Kind { Number = 0, Word = 1, Variable = 2, Comment = 3, String = 4, Symbol = 5, End = 6 };
    int fType = End;
    QStringView fValue;  // into the scanned text; empty for comments and end tokens
    int fPos = 0;        // index from 1 of the first character
    SourcePoint fTPos;

    QString lValue() const { return fValue.toString().toLower(); }
    bool Is(int Type, QStringView Text) const { return fType == Type && fValue == Text; }
    // A word equal to Lower (given in lower case) without regard to ASCII case.
    bool IsWord(QLatin1StringView Lower) const;
};

struct TLumPHPFunkcja {
    QString fName;
    QString fDef;  // the raw parameter text
    QString fRet;  // a one-word return type, or empty
    QString fFileName;
    QString fClass;
    QString fSpec;  // "public", "protected", "private" or empty
    int fPos = 0;
    SourcePoint fTPos;
};

struct TLumPHPZmienna {
    QString fName;  // "$" first for global variables, bare for class members
    QString fType;  // the class a "new" gave it, or empty
    QString fFileName;
    QString fClass;
    QString fSpec;  // the declaring keyword of a member in lower case; empty for globals
    int fPos = 0;
    SourcePoint fTPos;
};

struct TLumPHPKlasa {
    QString fName;
    QString fExtends;
    QString fFileName;
    int fPos = 0;
    SourcePoint fTPos;
};

class TLumPHPFile {
public:
    // Sources larger than this are not read: an include naming a huge file must not stall
    // the request that follows it.
    static constexpr qint64 MaxFileSize = 8 * 1024 * 1024;

    // Prn may be null: the includes of the text are then not followed.
    explicit TLumPHPFile(TLumPHPParser* Prn);

    void ClearAll();
    // Reads the file (a byte-order mark selects its coding, else UTF-8 when it is valid, else
    // the ANSI code page), gives it CR LF line breaks and collects from it. False, with
    // nothing collected, when it is no regular file of at most MaxFileSize bytes or cannot
    // be read.
    bool ParseFile(const QString& FileName);
    // Collects the elements of Code under the source name FileName.
    void ParseMemory(const QString& Code, const QString& FileName);

    const std::vector<TLumPHPFunkcja>& Funkcje() const { return fListaFunkcji; }
    const std::vector<TLumPHPZmienna>& Zmienne() const { return fListaZmiennych; }
    const std::vector<TLumPHPKlasa>& Klasy() const { return fListaKlas; }

    QString fFileName;
    // The stamp of the file when it was read; empty for text from memory.
    VocabularyStamp fStamp;
    bool fIncluded = false;
    int fCursorPos = -1;
    bool fSystemFile = false;
    QString fParseFrom;
    QString detectInclassName;
    // True while its text is being scanned: an include cycle that reaches it again must
    // not start a second scan of the same source.
    bool fParsing = false;

private:
    struct ScanState {
        int p;
        SourcePoint tp;
        int depth;
        bool inClass;
        QString inClassName;
    };

    QChar Ch(int Index) const { return Index >= 1 && Index <= fLN ? fCode[Index - 1] : QChar(0); }
    void Advance(int n);
    bool SkipToCode();
    void SkipBlanks();
    TLumToken NextToken();
    std::optional<TLumToken> NextTokenOf(int Type, QStringView Text = {});
    std::optional<TLumToken> NextSignificant(bool Peek = false);
    ScanState Save() const;
    void Restore(const ScanState& s);
    void Scan(const QString& Code, const QString& FileName);

    void Include();
    bool Member(const TLumToken& Modifier);
    bool ModifiersLeadToFunction();
    void Klasa(const TLumToken& Keyword);
    void Funkcja(const TLumToken& Keyword);
    void Zmienna(const TLumToken& Variable);
    void OnBrace(QChar Brace);

    TLumPHPParser* fParent;
    QString fCode;
    int fLN = 0;
    int fP = 1;
    SourcePoint fTP;
    bool fEndScript = false;
    QString inClassName;
    int fDepth = 0;
    int fClassLevel = 0;
    bool fInClass = false;
    // The visibility keyword of the modifiers read just before a "function" keyword.
    QString fPendingSpec;
    std::vector<TLumPHPFunkcja> fListaFunkcji;
    std::vector<TLumPHPZmienna> fListaZmiennych;
    std::vector<TLumPHPKlasa> fListaKlas;
};
