#pragma once
// Auto-replace: words of a list are replaced in place as the user types them. When a word
// is ended by a blank, a line break or another activating character, the word just before
// it is looked up among the list's keys and replaced by the entry's replacement. Two
// editor commands run the same correction on demand: on the word at the caret, and on
// every word of the text.
//
// The list holds one entry per line: the key, the separator, the replacement (both sides
// trimmed). A line without the separator is a key of its own whose replacement is the line
// itself, so with CaseConsistancy a word typed in another case takes the listed case.

#include "editor/ecSyntMemoPlugin.h"
#include "engine/ecSyntAnal_clients.h"
#include "engine/ecZRegExpr.h"
#include "platform/TextCodings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TSyntAutoReplace;

// May change whether a character counts as part of a word.
using TAutoReplaceCheckCharEvent = std::function<void(TSyntAutoReplace* Sender, char16_t C, bool& IsWord)>;
// May change the replacement of the word AWord at the 0-based offset APos, or refuse it.
using TOnAutoReplaceEvent =
    std::function<void(TSyntAutoReplace* Sender, int APos, const QString& AWord, QString& AReplace, bool& Accept)>;

class TSyntAutoReplace : public TSyntMemoPlugin, public IecTextClient, public IecCommandHook {
    Q_OBJECT
    // The editor served: an editor control or its core (none detaches).
    Q_PROPERTY(QObject* SyntMemo READ SyntMemoObject WRITE SetSyntMemoObject STORED false)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(QString Separator READ SeparatorText WRITE SetSeparatorText)
    Q_CLASSINFO("default:Separator", "=")
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("default:Enabled", "True")
    Q_PROPERTY(bool IgnoreCase READ IgnoreCase WRITE SetIgnoreCase)
    Q_CLASSINFO("default:IgnoreCase", "True")
    Q_PROPERTY(bool MaintainCase READ MaintainCase WRITE SetMaintainCase)
    Q_CLASSINFO("default:MaintainCase", "True")
    Q_PROPERTY(bool CaseConsistancy READ CaseConsistancy WRITE SetCaseConsistancy)
    Q_CLASSINFO("default:CaseConsistancy", "True")
    Q_PROPERTY(bool SmartReplace READ SmartReplace WRITE SetSmartReplace)
    Q_CLASSINFO("default:SmartReplace", "False")
    Q_PROPERTY(QString ActivateExpression READ ActivateExpression WRITE SetActivateExpression)
    Q_PROPERTY(int CorrCurCmd READ CorrCurCmd WRITE SetCorrCurCmd)
    Q_CLASSINFO("default:CorrCurCmd", "704")
    Q_PROPERTY(int CorrAllCmd READ CorrAllCmd WRITE SetCorrAllCmd)
    Q_CLASSINFO("default:CorrAllCmd", "705")
    // Shortcuts older stored forms carry; the commands' keys belong to the key map now, so
    // the values are read and dropped, and never written.
    Q_PROPERTY(int CorrCurKey READ SkippedKey WRITE SkipKey STORED false)
    Q_PROPERTY(int CorrAllKey READ SkippedKey WRITE SkipKey STORED false)

public:
    static constexpr int DefaultCorrCurCmd = 704;
    static constexpr int DefaultCorrAllCmd = 705;

    explicit TSyntAutoReplace(QObject* AOwner = nullptr);
    ~TSyntAutoReplace() override;

    QObject* SyntMemoObject() const;
    // Takes an editor control (its core is served) or a core; anything else detaches.
    void SetSyntMemoObject(QObject* Value);

    const QStringList& Items() const { return FItems; }
    void SetItems(const QStringList& Value);
    QChar Separator() const { return FSeparator; }
    // Outside loading, the first old separator of every line becomes the new one.
    void SetSeparator(QChar Value);
    QString SeparatorText() const { return QString(FSeparator); }
    // Only the first character counts; an empty text leaves the separator as it is.
    void SetSeparatorText(const QString& Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool IgnoreCase() const { return FIgnoreCase; }
    void SetIgnoreCase(bool Value);
    bool MaintainCase() const { return FMaintainCase; }
    void SetMaintainCase(bool Value) { FMaintainCase = Value; }
    bool CaseConsistancy() const { return FCaseConsistancy; }
    void SetCaseConsistancy(bool Value) { FCaseConsistancy = Value; }
    bool SmartReplace() const { return FSmartReplace; }
    void SetSmartReplace(bool Value) { FSmartReplace = Value; }
    QString ActivateExpression() const { return FActivateExpression; }
    void SetActivateExpression(const QString& Value);
    int CorrCurCmd() const { return FCorrCurCmd; }
    void SetCorrCurCmd(int Value) { FCorrCurCmd = Value; }
    int CorrAllCmd() const { return FCorrAllCmd; }
    void SetCorrAllCmd(int Value) { FCorrAllCmd = Value; }
    int SkippedKey() const { return 0; }
    void SkipKey(int Value) { Q_UNUSED(Value) }

    TAutoReplaceCheckCharEvent OnCheckChar;
    TOnAutoReplaceEvent OnAutoReplace;

    // Whether C is a word character: the editor core's word rule, then OnCheckChar.
    virtual bool CheckChar(QChar C);
    // Corrects the word at the caret; true when it was replaced.
    bool CorrectCur();
    // Corrects every word of the text from its end towards its start, in one update of
    // the editor; the number of words replaced.
    int CorrectAll();
    // The replacement of a typed word, none when the list has none for it.
    std::optional<QString> Lookup(const QString& Word) const;

    // ---- the editor's calls
    void TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange) override;
    void BeforeExecute(int Command, void* Data, bool& Handled) override;
    void AfterExecute(int Command, void* Data, bool& Handled) override;
    void QueryEnabled(int Command, void* Data, bool& Enabled) override;

    // ---- the list file (one entry per line)
    // Reads the list; the coding it was read in is kept for SaveToFile. Raises Exception
    // (the list is then as it was) when the file cannot be read; a file whose bytes are
    // not all characters of its coding is read, but LoadedLossy() tells the caller not to
    // write over it.
    void LoadFromFile(const QString& FileName);
    bool LoadedLossy() const { return FLoadedLossy; }
    // Writes the list (raises Exception, the file untouched), in the coding it was read in
    // when that holds every character, else UTF-8 with a byte-order mark.
    void SaveToFile(const QString& FileName) const;

private:
    bool Activates(QStringView Inserted);
    // The correction of the word around the 0-based offset C; Delta gets the length the
    // text gained.
    bool CorrectAt(int C, int& Delta);
    bool ApplyReplace(int Pos, int Count, QString Replace);
    void RebuildIndex();
    int FindKey(const QString& Key) const;

    QStringList FItems;
    // Sorted keys with the line each stands for; the first line of a key wins.
    std::vector<std::pair<QString, int>> FIndex;
    int FMaxKeyLength = 0;
    QChar FSeparator = u'=';
    bool FEnabled = true;
    bool FIgnoreCase = true;
    bool FMaintainCase = true;
    bool FCaseConsistancy = true;
    bool FSmartReplace = false;
    QString FActivateExpression;
    std::unique_ptr<TecRegExpr> FRegExpr;
    int FCorrCurCmd = DefaultCorrCurCmd;
    int FCorrAllCmd = DefaultCorrAllCmd;
    // Set while this component edits the text: its own changes trigger nothing.
    bool FCorrecting = false;
    // The coding of the list file last read; none until one was.
    std::optional<TTextCoding> FFileCoding;
    bool FLoadedLossy = false;
};
