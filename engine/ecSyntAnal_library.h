#pragma once
// The lexer library: the ordered list of all lexers, the lexer chosen for a file by its
// extension, the filter string of the file dialogs, and a menu of lexers (built as a
// widget-free TMenuItem tree) through which the user picks the lexer of a document. The
// library is saved and loaded as one file; a load that fails leaves the lexers as they
// were, and a save replaces the file only once the new one is complete, keeping the
// previous file as "<name>.bak".

#include "engine/ecSyntAnal_lexer.h"
#include "platform/MenuItem.h"

#include <QList>
#include <QPointer>

class TSyntaxManager : public TLoadableComponent {
    Q_OBJECT
    Q_PROPERTY(TMenuItem* LexersMenu READ LexersMenu WRITE SetLexersMenu)
    Q_CLASSINFO("stored:LexersMenu", "IsOwnPropertyStored")
    Q_PROPERTY(QString MenuPlainText READ MenuPlainText WRITE SetMenuPlainText)
    Q_CLASSINFO("stored:MenuPlainText", "IsOwnPropertyStored")

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    Q_INVOKABLE explicit TSyntaxManager(QObject* AOwner = nullptr);
    ~TSyntaxManager() override;

    int AnalyzerCount() const { return int(FList.size()); }
    TSyntAnalyzer* GeItem(int Index) const;  // EListError outside the list
    TSyntAnalyzer* Items(int Index) const { return GeItem(Index); }
    int IndexOf(const TSyntAnalyzer* Lexer) const { return int(FList.indexOf(Lexer)); }

    // A new library lexer (owned by the library's owner, named SyntAnal + the first free
    // number) at the end of the list.
    TSyntAnalyzer* AddAnalyzer();
    // Frees every lexer; change notice.
    void Clear();
    void Move(int CurIndex, int NewIndex);
    // The first lexer of that name, ignoring letter case.
    TSyntAnalyzer* FindAnalyzer(const QString& LexerName) const;
    // The lexer for a file by its extension; FilterIdx k (1 up to the number of offered
    // lexers) picks the k-th offered lexer whatever its extensions.
    TSyntAnalyzer* AnalyzerForFile(const QString& FileName, int FilterIdx = 0) const;
    // Position (from 1) among the offered lexers; their number + 1 when not among them.
    int GetFilterIndex(const TSyntAnalyzer* Lexer) const;
    // "All files (*.*)|*.*" and one pair per offered lexer.
    QString GetFilesFilter() const;

    TSyntAnalyzer* CurrentLexer() const { return FCurrentLexer; }
    // Only none or a lexer of the list; OnLexerChanged is not fired.
    void SetCurrentLexer(TSyntAnalyzer* Value);

    TMenuItem* LexersMenu() const { return FLexersMenu; }
    void SetLexersMenu(TMenuItem* Value);
    QString MenuPlainText() const { return FMenuPlainText; }
    void SetMenuPlainText(const QString& Value);
    Q_INVOKABLE bool IsOwnPropertyStored() const { return !IsSaving(); }
    // Removes the entries the library made and builds them anew.
    void RebuildMenu();
    // What choosing an entry of the lexers menu does (entries carry the library's tag).
    void LexerClick(TMenuItem* Sender);

    // Writing the file name loads that file.
    void SetFileName(const QString& Value) { LoadFromFile(Value); }

    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

    // The lexer library dialog; always true, followed by the change notice.
    bool Customize();

    // All or nothing: the file is read into a new library; only when that succeeds do its
    // lexers replace these (change notice, Modified false). A failure propagates and
    // leaves lexers, file name and Modified as they were.
    void LoadFromFile(const QString& FileName) override;
    // Writes beside the file, keeps the previous file as FileName + ".bak", then renames;
    // a failure propagates and leaves the file and Modified as they were.
    void SaveToFile(const QString& FileName) override;
    // Reads the whole stream the same way.
    void LoadFromStream(QIODevice& Stream) override;
    // For a tool that analyses one file: reads from the library file only the lexer it
    // chooses for FileName and the lexers that one reaches (KeepLexersForFile), all or
    // nothing as above. The file name is not taken: this library is not the whole one
    // and must never be saved over it.
    void LoadForFile(const QString& LibraryFile, const QString& FileName);

    QList<QObject*> GetChildren(const QObject* Root) const override;

    TNotifyEvent OnChange;
    TNotifyEvent OnLexerChanged;

protected:
    void OnReadError(const QString& Message, bool& Handled) override;
    QList<const QMetaObject*> AllowedChildClasses() const override;
    // Rebuilds the lexers menu, then fires OnChange.
    void Change();

private:
    friend class TLibSyntAnalyzer;
    void AddLexer(TSyntAnalyzer* Lexer);
    void RemoveLexer(TSyntAnalyzer* Lexer);
    void UpdateCheckMarks();
    // Takes the lexers of a library that was read completely.
    void TakeLexersOf(TSyntaxManager* Source);
    template <typename Load>
    void LoadAtomically(Load&& load);

    QList<TSyntAnalyzer*> FList;
    QPointer<TMenuItem> FLexersMenu;
    QString FMenuPlainText;
    QPointer<TSyntAnalyzer> FCurrentLexer;
    bool FModified = false;
};
