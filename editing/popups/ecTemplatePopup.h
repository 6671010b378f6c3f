#pragma once
// Code templates in an editor: the word left of the caret that names a template is
// replaced by its code at once; otherwise a list of the templates opens beside the caret
// (the popup's own, the lexer's in force at the caret, and an outside lexer's), searched
// by typing, and the chosen one is inserted.

#include "editing/popups/ecPopupControl.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecSyntAnal_lexer.h"

#include <QFlags>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class TCodeTemplate;
class TCodeTemplates;
class TSyntAnalyzer;

enum TCodeTemplateOption {
    ctIncludeOwn = 1,
    ctIncludeLexer = 2,
    ctEnableSearch = 4,
    ctDisplayShortCut = 8,
    ctDisplayDesc = 16,
    ctDisablePopup = 32,
    ctRightDesc = 64,
    ctFiltered = 128,
    ctShowCodeHint = 256,
};
Q_DECLARE_FLAGS(TCodeTemplateOptions, TCodeTemplateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCodeTemplateOptions)

enum TCodeTemplateSort { ctsNone, ctsName, ctsDescription };

using TBeforeInsertTemplate = std::function<void(QObject* Sender, QString& Text, int& CaretPos)>;

class TTemplatePopup : public TSyntMemoPopupList {
    Q_OBJECT
    // The main window hands the active document's editor (or none) over by this name.
    Q_PROPERTY(QObject* SyntMemo READ SyntMemoObject WRITE SetSyntMemoObject)

public:
    static constexpr TCodeTemplateOptions DefaultOptions{ctIncludeOwn | ctIncludeLexer | ctEnableSearch |
                                                         ctDisplayShortCut | ctDisplayDesc | ctShowCodeHint};
    // A pause longer than this starts a new search text; a search text never grows longer
    // than SearchLimit characters.
    static constexpr qint64 SearchPause = 4000;
    static constexpr int SearchLimit = 32;

    explicit TTemplatePopup(QObject* Owner = nullptr);
    ~TTemplatePopup() override;

    TCodeTemplates* Templates() const { return FTemplates.get(); }
    // Closes the popup and copies the collection.
    void SetTemplates(const TCodeTemplates* Value);
    TCodeTemplateOptions Options() const { return FOptions; }
    void SetOptions(TCodeTemplateOptions Value) { FOptions = Value; }
    TSyntAnalyzer* ExternSource() const { return FExternSource; }
    void SetExternSource(TSyntAnalyzer* Value);
    TCodeTemplateSort SortType() const { return FSortType; }
    void SetSortType(TCodeTemplateSort Value) { FSortType = Value; }

    QObject* SyntMemoObject() const { return SyntMemo(); }
    void SetSyntMemoObject(QObject* Value) { SetSyntMemo(qobject_cast<TCustomSyntaxMemo*>(Value)); }

    // Always true: the command is never left to the editor.
    bool Execute() override;
    void InsertTemplate(TCodeTemplate* Templ);
    // The template of the selected entry while the list is open.
    TCodeTemplate* CurrentTemplate() const;
    QSize CalcPopupSize(int MaxWidth) override;

    // The entries of the list as last filled.
    int EntryCount() const { return int(FEntries.size()); }
    QString EntryText(int Index) const { return FEntries.at(size_t(Index)).Text; }
    TCodeTemplate* EntryTemplate(int Index) const { return FEntries.at(size_t(Index)).Template; }
    QString SearchText() const { return FSearchText; }
    // The code the tool hint beside the list shows, empty when none.
    QString CodeHintText() const { return FCodeHint; }
    // Text offsets of the markers the last insertion made, from the template's first to its last.
    const std::vector<int>& InsertedMarkers() const { return FInsertedMarkers; }

    // The clock of the incremental search in milliseconds; a test drives its own.
    void SetTickSource(std::function<qint64()> Value) { FTickSource = std::move(Value); }
    // A character typed into the open list.
    void SearchKey(QChar Key);

    TBeforeInsertTemplate OnBeforeInsertTemplate;
    // Hands the code of the selected template to the tool hint.
    std::function<void(const QString& Code)> OnCodeHint;

protected:
    void AcceptItem() override;
    void DoChange() override;
    bool ParentKeyDown(QKeyEvent* Event) override;
    bool WantsKey(int Key) const override;

private:
    struct Entry {
        QString Text;
        QPointer<TCodeTemplate> Template;
    };
    TSyntAnalyzer* LexerAtCaret() const;
    void Fill(const QString& Filter);
    void DrawEntry(QPainter& Painter, const QRect& Rect, int Row, bool Selected);

    std::unique_ptr<TCodeTemplates> FTemplates;
    TCodeTemplateOptions FOptions = DefaultOptions;
    QPointer<TSyntAnalyzer> FExternSource;
    TCodeTemplateSort FSortType = ctsNone;
    QString FSearchText;
    qint64 FSearchTickCount = 0;
    std::function<qint64()> FTickSource;
    std::vector<Entry> FEntries;
    QString FCodeHint;
    std::vector<int> FInsertedMarkers;
};
