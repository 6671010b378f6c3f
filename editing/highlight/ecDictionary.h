#pragma once
// Word lists and the dictionary that owns them: which words are correct, which are near a
// misspelt one, and which lists the user keeps (an INI section). A list keeps its words in
// one order that does not depend on the user's locale (the root collation of the case-
// folded words), checks that order when it reads a file and sorts when the file was not
// in it, and answers look-ups from a case-folded set, so no word is missed whatever
// order a file came in.
//
// File names of lists are kept relative to the program folder when they lie in it,
// relative to the user data folder when they lie there, else absolute; a relative name
// reads the user's copy first, then the shipped one. The process's current folder is
// never changed.

#include "platform/Component.h"
#include "platform/TextCodings.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class QIODevice;
class TMemIniFile;
class TecDictionary;
class TecSpellChecker;

// The order of words in a list: negative, 0 or positive. Case-insensitive and the same in
// every locale; distinct case-folded words never compare equal.
int CompareDictionaryWords(const QString& A, const QString& B);

// What a word-list file holds: its header items and its words in file order.
struct TWordListText {
    bool InFormat = false;  // starts with the "ESWL" header
    QString Title;
    QString Language;
    QStringList Words;
};
// Splits a decoded text as a word-list file (InFormat false and nothing else set when it
// is not one).
TWordListText ParseWordListText(const QString& Text);
// The words of any text, sorted, each case-folded form once (the first spelling kept):
// runs of letters, digits, "_" and apostrophes, except runs starting with a digit.
QStringList ImportWordsFromText(QStringView Text);
// The header line of a word-list file, without its line break.
QString WordListHeader(const QString& Title, const QString& Language);
// Levenshtein distance over UTF-16 units, exact comparison; any value above Limit is
// reported as Limit + 1.
int WordEditDistance(QStringView A, QStringView B, int Limit);

class TecDictionaryWords {
public:
    explicit TecDictionaryWords(TecDictionary* AOwner);
    // Leaves the owner (unless the owner is being destroyed).
    ~TecDictionaryWords();
    TecDictionaryWords(const TecDictionaryWords&) = delete;
    TecDictionaryWords& operator=(const TecDictionaryWords&) = delete;

    // Reads a word-list file, or imports the words of another text after asking. A file
    // that cannot be read leaves the list empty and inactive, silently.
    void Load(const QString& AFileName);
    // Reads from an open device; the name is only recorded.
    void LoadFromDevice(QIODevice& Device, const QString& AFileName);
    // Writes the list in the word-list format (mark, header, words, CR LF). A file that
    // cannot be written raises the stream error and is left as it was.
    void Save(const QString& AFileName);
    QByteArray SaveToBytes() const;

    // Adds a word at its sorted place unless present; only for an active list.
    bool AddWord(const QString& AWord);
    // Halving search in list order: whether it is there, and the leftmost match or the
    // insertion place.
    bool Find(const QString& AWord, int& Index) const;
    bool Contains(const QString& AWord) const;

    const QStringList& Words() const { return FWords; }
    int Count() const { return int(FWords.size()); }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& Value);
    QString Language() const { return FLanguage; }
    void SetLanguage(const QString& Value) { FLanguage = Value; }
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    bool SortedSource() const { return FSortedSource; }
    bool Modified() const { return FModified; }
    TTextCoding Coding() const { return FCoding; }
    void SetCoding(TTextCoding Value) { FCoding = Value; }
    TecDictionary* Owner() const { return FOwner; }

    // A stored name as a path to read: the user's copy first, then the shipped one.
    static QString ResolveFileName(const QString& Name);
    // A path as it is stored: relative to the program or the user data folder when inside it.
    static QString StoredFileName(const QString& Path);

private:
    friend class TecDictionary;
    void ClearWords();
    // Takes words in any order: sorts them when they are not in list order.
    void SetWords(QStringList Words);
    void NotifyOwner();

    TecDictionary* FOwner;
    QStringList FWords;
    QSet<QString> FFolded;
    QString FTitle;
    QString FFileName;
    QString FLanguage;
    bool FActive = false;
    bool FSortedSource = false;
    bool FModified = false;
    TTextCoding FCoding = tcAnsi;
};

class TecDictionary : public TComponent {
    Q_OBJECT

public:
    explicit TecDictionary(QObject* AOwner = nullptr);
    ~TecDictionary() override;

    int Count() const { return int(FLists.size()); }
    TecDictionaryWords* GetItems(int Index) const { return FLists.at(size_t(Index)); }
    TecDictionaryWords* SkippedDictionary() const { return FSkipped; }
    TecDictionaryWords* UserDictionary() const { return FUser; }

    // Appends an inactive list; a name given is loaded (a successful load activates it).
    TecDictionaryWords* Add(const QString& Title, const QString& FileName);
    bool CheckWord(const QString& AWord) const;
    // Appends every word of every list within MaxEdits edits of S; how many were appended.
    int GetNearestWords(const QString& S, QStringList& St, int MaxEdits) const;
    bool IsSpecial(const TecDictionaryWords* Dict) const { return Dict && (Dict == FSkipped || Dict == FUser); }
    bool CanDelete(const TecDictionaryWords* Dict) const { return Dict && !IsSpecial(Dict); }
    // Shows the dictionaries dialog for this dictionary.
    bool Customize();

    void LoadCfg(const TMemIniFile& IniFile);
    void SaveCfg(TMemIniFile& IniFile) const;

    // The checkers to tell when lists change.
    void AttachChecker(TecSpellChecker* Checker);
    void DetachChecker(TecSpellChecker* Checker);
    // Every attached checker drops its marks and scans again.
    void NotifyCheckers();

private:
    friend class TecDictionaryWords;
    void ListDestroyed(TecDictionaryWords* List);
    void ApplyCfgValue(TecDictionaryWords*& List, const QString& Value);

    std::vector<TecDictionaryWords*> FLists;  // owned
    TecDictionaryWords* FSkipped = nullptr;
    TecDictionaryWords* FUser = nullptr;
    std::vector<TecSpellChecker*> FCheckers;
    bool FDestroyingLists = false;
};
