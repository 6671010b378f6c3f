#pragma once
// The text of one document.
//
// The whole text is one UTF-16 string and each line is an offset into it, so the analyser
// reads the text without a copy and a line costs only its own characters. Around the
// text the store keeps the per-line change states shown in the gutter, the undo records
// (recorded here, applied by the editor), the modified state, and the coding and
// line-break format used to read and write the text as bytes.
//
// One break definition holds everywhere: CR LF, a lone CR, a lone LF (BuildLineStarts).
// Whatever the editing history, the line table equals BuildLineStarts(Text()) -- with the
// one exception that edits which empty the text leave a single empty line for the caret,
// where Clear, SetTextStr and a load leave no line at all.
//
// Positions: offsets count the characters before a position (0 = text start); indexes are
// 1-based (SubString, Chars, LineIndex); caret points are TCaretPos. Texts are limited to
// 2^31-1 characters; longer ones are refused with ETextTooLongError, the store unchanged.

#include "engine/CaretPos.h"
#include "engine/CheckTextCodingEvent.h"
#include "engine/ecLineStarts.h"
#include "engine/ecStrUtils_text.h"
#include "platform/Exception.h"
#include "platform/TextCodings.h"

#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

class QObject;
class TStream;
class TSyntMemoStrings;

TALDRIX_DECLARE_EXCEPTION(ETextTooLongError, Exception)

enum TLineState : quint8 {
    lsNormal = 0,    // unchanged
    lsModified = 1,  // changed since loaded or saved
    lsNew = 2,       // inserted
    lsSaved = 3,     // changed, then saved
};

enum TTextOperation : quint8 {
    toInsert = 0,      // InsText was inserted at Position, replacing DelText (may be empty)
    toDelete = 1,      // DelText was removed at Position
    toMoveCursor = 2,  // no text change; the caret moved
};

struct TUndoRec {
    TTextOperation Operation = toInsert;
    int Position = 0;  // offset of the edit
    QString InsText;
    QString DelText;
    bool CaretChanged = false;  // the editor's undo puts the caret after DelText
    int GroupIndex = -1;
};

// Pos: offset of the change, -1 when the whole text was replaced. Count: characters
// inserted (positive) or deleted (negative), 0 for a change in place or of the whole
// text. LineChange: new line count minus the old one.
using TTextChangedEvent = std::function<void(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange)>;
using TModifiedChangedEvent = std::function<void(TSyntMemoStrings* Sender)>;

// Whether a save may write characters the coding cannot hold as replacements.
enum class TCharLoss : quint8 { Refuse, Allow };

class TSyntMemoStrings {
public:
    static constexpr int MaxTextLength = 0x7FFFFFFF;

    TSyntMemoStrings();
    virtual ~TSyntMemoStrings();
    TSyntMemoStrings(const TSyntMemoStrings&) = delete;
    TSyntMemoStrings& operator=(const TSyntMemoStrings&) = delete;

    // --- The text as a whole -----------------------------------------------------------

    // The stored string as it is, without a copy.
    const QString& GetTextStr() const { return FText; }
    const QString& Text() const { return FText; }
    // Stores the string as it is, rebuilds the line table and drops the undo records;
    // OnChange(-1, 0, 0).
    virtual void SetTextStr(const QString& Value);
    void SetText(const QString& Value) { SetTextStr(Value); }
    // Empties the text (no lines) and the undo list. OnChange(-1, 0, 0).
    virtual void Clear();
    int TextLength() const { return int(FText.size()); }
    bool ContainUnicode() const;  // a character above 127

    // A reader that keeps what it computed from the text's beginning takes a mark with it
    // and later asks how much of the text is still as it was: the offset before which
    // nothing changed since the mark (INT_MAX when nothing changed at all, 0 when the store
    // no longer knows). Marks are unique across stores, so a mark taken from another store
    // answers 0.
    quint64 ChangeMark() const
    {
        FChangeMarkTaken = true;
        return FChangeSerial;
    }
    int UnchangedBefore(quint64 Mark) const;

    // --- Lines --------------------------------------------------------------------------

    int Count() const { return int(FLines.size()); }
    int GetCount() const { return Count(); }
    int RealCount() const;  // Count less an empty last line after a final break
    // 1-based index of a line's first character; Index >= Count is the last line; a
    // negative Index or no lines give 0.
    int LineIndex(int Index) const;
    // Characters of a line with its break; the last line (and any Index beyond it) runs to
    // the text's end.
    int LineSpace(int Index) const;
    // LineSpace less the trailing run of line-break characters (IsLineBreakChar, so a form
    // feed before the break is not counted); 0 outside the table.
    int LineLength(int Index) const;
    // A line without its break; "" outside the table.
    virtual QString Get(int Index) const;
    QString Strings(int Index) const { return Get(Index); }
    // Replaces a line's characters (not its break); EListError outside the table.
    virtual void Put(int Index, const QString& S);
    // True when there are no lines, or the last line is non-empty and has no break.
    bool IsNullEnd() const;
    bool IsLineEmpty(int Line) const;  // empty or only white space
    // The offsets of the line starts, strictly increasing.
    QList<int> LineStarts() const { return FLines.List(); }

    // --- Characters (1-based indexes) ----------------------------------------------------

    // Up to `Count` characters from index `Pos`, cut at the text's end.
    QString SubString(int Pos, int Count) const;
    // The character at `Index`; QChar(0) outside 1..TextLength.
    QChar Chars(int Index) const;
    // Replaces one character in place: no undo, no line state. EListError outside the text.
    void SetChar(int Index, QChar Value);

    // --- Search (1-based indexes; ecMemoStrings_search.cpp) -------------------------------

    // Flags of Find.
    static constexpr int sfMatchCase = 1;   // plain text and expressions alike
    static constexpr int sfWholeWords = 2;
    static constexpr int sfBackward = 4;
    static constexpr int sfRegExpr = 8;     // FindText is a regular expression
    // Whether Length(FindText) characters from `StrtPos` equal FindText, ignoring case
    // (simple case folding) unless `CaseSensitive`; false when the span leaves the text.
    bool MatchAtPos(int StrtPos, const QString& FindText, bool CaseSensitive) const;
    // Searches the span from StrtPos to EndPos (first and last character; EndPos outside
    // the text means to its end). On success StrtPos and EndPos become the first index of
    // the match and the index after it. An empty match never counts where the search
    // starts; an expression that runs out of its step budget ends the search (false).
    bool Find(int& StrtPos, int& EndPos, const QString& FindText, int Flags) const;

    // --- Editing primitives (offsets) ----------------------------------------------------

    // Inserts `s` at `Pos` (kept within the text; between a CR and its LF it goes after
    // the LF). An empty `s` does nothing.
    void InsertTxt(const QString& s, int Pos);
    // Removes `Count` characters from `Pos`, cut to the text; nothing when there are no
    // lines or nothing to remove.
    void DeleteTxt(int Pos, int Count);

    // --- String-list operations ----------------------------------------------------------
    // Each of them (and Put) drops the undo records, which no longer fit the text.

    // Inserts S and CR LF before line Index; at Index == Count appends (CR LF and) S.
    // EListError for any other index.
    virtual void Insert(int Index, const QString& S);
    int Add(const QString& S);  // Insert(Count, S); returns the old Count
    void Append(const QString& S) { Add(S); }
    // Removes a line with its break; EListError outside the table.
    virtual void Delete(int Index);
    // Appends the lines, each with CR LF; `Objects` (when objects are kept) go on the lines
    // the strings became.
    virtual void AddStrings(const QStringList& Strings, const QList<QObject*>& Objects = {});
    // Objects are taken along only into a store that does not free its own.
    void AddStrings(const TSyntMemoStrings& Strings);
    // Clear, then the lines of the source, without a final break.
    virtual void Assign(const QStringList& Source);
    void Assign(const TSyntMemoStrings& Source);
    QStringList ToStringList() const;

    // Component streaming of the lines as the list property "Strings": written when they
    // differ from the ancestor's, or without an ancestor when there is any line; read
    // back by clearing and adding each string.
    bool ShouldWriteStrings(const TSyntMemoStrings* Ancestor) const;
    QStringList WriteStrings() const { return ToStringList(); }
    void ReadStrings(const QStringList& Strings);
    bool Equals(const TSyntMemoStrings& Other) const;

    // --- Positions -----------------------------------------------------------------------

    int CaretToStr(TCaretPos p) const;
    TCaretPos StrToCaret(int p) const;

    // --- Line states ---------------------------------------------------------------------

    TLineState GetLineState(int Line) const;  // EListError outside the table
    void SetLineState(int Line, TLineState State);
    TLineState LineState(int Line) const { return GetLineState(Line); }
    // Lines FromLine..ToLine to lsNormal; ToLine -1 or beyond means the last line.
    void ResetLineStates(int FromLine, int ToLine);
    void SaveLineStates();  // every changed line becomes lsSaved

    // --- Undo records --------------------------------------------------------------------

    void AddUndo(TTextOperation op, const QString& aInsTxt, const QString& aDelTxt, int aPos, bool MovedCaret);
    void BeginUndoGroup();
    // Opens a group (closed by EndUndoGroup) whose records undo and redo together with the
    // step last done: for a change the program makes on its own behalf, which is no step
    // of the user's. Nested in an open group it only counts, as BeginUndoGroup does.
    void JoinUndoGroup();
    void EndUndoGroup();
    void ClearUndo();
    void ClearRedo();
    void SaveUndoState();  // the current undo depth is the saved one
    const QList<TUndoRec>& UndoList() const { return FUndoList; }
    int RedoCount() const { return FRedoCount; }
    void SetRedoCount(int Value);  // EListError outside 0..UndoList().size()
    int UndoLimit() const { return FUndoLimit; }
    void SetUndoLimit(int Value);  // 0 or less: no limit
    int GroupIndex() const { return FGroupIndex; }
    bool Modified() const;
    void SetModified(bool Value);

    // --- Objects per line (off unless enabled) -------------------------------------------

    void SetObjectsStore(bool Enable, bool OwnObjects);
    bool SupportObjects() const { return FObjects.has_value(); }
    QObject* GetObject(int Index) const;
    void PutObject(int Index, QObject* AObject);

    // --- Bytes ---------------------------------------------------------------------------

    // Reads the rest of the stream: byte-order mark, OnCheckTextCoding, decoding, line
    // breaks. Any failure (stream, hook, code page, size) raises and leaves the store
    // exactly as it was, coding settings included. A decoding that could not read the
    // bytes exactly sets LossyLoad().
    virtual void LoadFromStream(TStream& Stream);
    // Writes mark (unless SkipSignature), text (breaks converted by TextFormat) in
    // TextCoding. Unless the loss is allowed, raises ELostCharsError with the number of
    // characters the coding cannot hold before writing anything. Stream errors propagate.
    virtual void SaveToStream(TStream& Stream, TCharLoss Loss = TCharLoss::Refuse) const;
    // Takes what LoadFromStream read into `Loaded`, a store of its own (read on another
    // thread, so that a large file holds nothing up): its text, line table, loss flag,
    // codings and break format, as that load would have left this store. `Loaded` is left
    // empty.
    void TakeLoadedText(TSyntMemoStrings& Loaded);
    // With an encoding: its own mark is skipped on load and written on save, and the text
    // is read and written unchanged; without one, the two above.
    void LoadFromStream(TStream& Stream, std::optional<QStringConverter::Encoding> Encoding);
    void SaveToStream(TStream& Stream, std::optional<QStringConverter::Encoding> Encoding,
                      TCharLoss Loss = TCharLoss::Refuse) const;

    // The last load could not read its bytes exactly (an odd UTF-16 byte, invalid UTF-8,
    // bytes the code page has no character for): saving over the source would change it.
    bool LossyLoad() const { return FLossyLoad; }
    void SetLossyLoad(bool Value) { FLossyLoad = Value; }

    // The break a new line of this text takes, whoever makes it (Enter, a template, a
    // paste, a sort): the one TextFormat names; under tfDefault the text's most frequent
    // kind (CR LF before LF before CR on a tie), and BreaklessFormat's while the text has
    // no break at all. Never tfDefault.
    TTextFormat NewLineFormat() const;
    QString NewLineBreak() const { return LineBreakOf(NewLineFormat()); }

    TTextCoding TextCoding = tcAnsi;
    TTextFormat TextFormat = tfDefault;
    // The first break of a text that has none yet, under tfDefault (never tfDefault).
    TTextFormat BreaklessFormat = tfCR_NL;
    bool SkipSignature = false;  // no mark on save; on load a missing mark keeps TextCoding
    int CharSet = 1;             // DEFAULT_CHARSET: the code page comes from the setting
    int CodePage = 0;            // 0: take it from CharSet

    TTextChangedEvent OnChange;
    TModifiedChangedEvent OnModifiedChanged;
    TCheckTextCodingEvent OnCheckTextCoding;

protected:
    virtual void DoModifiedChanged();

private:
    class ModifiedWatch;

    void RebuildLines();
    void FitLineLists();
    void FireChange(int Pos, int Count, int LineChange);
    void RemoveLineEntries(int Index, int Count);
    void InsertLineEntries(int Index, int Count, TLineState State);
    void DeleteOwnedObjects(int From, int To);
    int UndoDepth() const { return int(FUndoList.size()) - FRedoCount; }
    void TrimUndo();
    // A change of the text made past the undo records (the whole text, a line) drops them.
    void DropUndoHistory();
    void CommitLoadedText(QString Text, bool Lossy);

    TLineStarts FLines;
    QString FText;
    QList<TLineState> FLineStates;
    std::optional<QList<QObject*>> FObjects;
    bool FOwnObjects = false;
    QList<TUndoRec> FUndoList;
    int FRedoCount = 0;
    bool FModified = false;
    int FUndoCountAfterSave = 0;  // -1: the saved state can no longer be reached by undo
    int FUndoLimit = 0;
    int FGroupIndex = -1;
    int FGroupUndoCount = 0;
    int FModifiedWatchDepth = 0;
    bool FLossyLoad = false;
    // The text's most frequent break (tfDefault: none) as of the change serial beside it,
    // so typing line after line does not count the breaks of a large text each time.
    mutable TTextFormat FFrequentBreak = tfDefault;
    mutable quint64 FFrequentBreakSerial = ~quint64(0);
    void LogChange(int Pos);
    // For UnchangedBefore: the serial of the text as it is, and for the latest changes
    // (oldest first) the serial they made and the lowest offset they touched since the
    // entry before. Changes with no mark taken in between share one entry, so typing with
    // no reader costs one entry; past kChangeLogSize entries the oldest go.
    struct ChangeLogEntry {
        quint64 Serial;
        int Pos;
    };
    static constexpr qsizetype kChangeLogSize = 64;
    quint64 FChangeSerial;
    quint64 FCreatedSerial;
    bool FChangeLogCut = false;  // entries were dropped: older marks answer 0
    mutable bool FChangeMarkTaken = false;
    QList<ChangeLogEntry> FChangeLog;
};

// Makes Dst a copy of Src's text with its coding and line-break format.
void CopyMemoStrings(const TSyntMemoStrings& Src, TSyntMemoStrings& Dst);
