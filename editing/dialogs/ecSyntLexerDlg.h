#pragma once
// "Syntax Lexer": the whole of one lexer of the library in one dialog: general settings,
// styles, token rules, block rules, sub-lexer rules, grammar, code templates and notes,
// over a preview of the lexer's sample text highlighted by the lexer under edit, with the
// structure tree of that text beside it. Every page edits a private copy; the library
// lexer changes only by "&Apply" or by the copy-back after "&OK", so a cancelled session
// leaves it as it was.

#include "editing/dialogs/ecSyntColFrame.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QLineEdit;
class QGroupBox;
class QToolButton;
class TColorBox;
class TConditionListBox;
class TSingleTagCondition;
class TTokenTypeCheckList;
class TAutoCompletePopup;
class TRuleStatesFrame;
class TSubAnalyzerRule;
class TSyntAnalyzer;
class TSyntCodeTemplFrame;
class TSyntStyleFrame;
class TSyntaxFormat;
class TSyntaxMemo;
class TSyntaxTreeView;
class TTagBlockCondition;
class TTokenRule;

class TSyntLexerDlg : public QDialog, public TLexerEditorWindow {
    Q_OBJECT

public:
    // The pages, in their order on the page control.
    enum TPage { pgCommon, pgStyles, pgParser, pgRules, pgSubLexers, pgGrammar, pgCodeTemplates, pgNotes };
    // The sub-pages of the Rules page, in their order.
    enum TRulesPage { rpProperties, rpTextRange, rpHighlight, rpConditions };

    // A character set offered on the Common page: shown text and stored value.
    struct TCharsetEntry {
        const char* Name;
        int Value;
    };
    static const QList<TCharsetEntry>& Charsets();

    explicit TSyntLexerDlg(QWidget* Parent = nullptr);
    ~TSyntLexerDlg() override;

    // Shows the dialog on a copy of Lexer; on OK Lexer takes the copy. True exactly when
    // confirmed.
    static bool Execute(TSyntAnalyzer* Lexer);

    // The working copy; it also highlights the preview.
    TSyntAnalyzer* Synt() const { return FSynt; }
    TSyntAnalyzer* EditedLexer() const override { return FEditSynt; }
    // Takes Lexer as the lexer under edit; the copy takes its settings.
    void SetEditedLexer(TSyntAnalyzer* Lexer);
    // The grammar text's highlighter.
    TSyntAnalyzer* GrammaHighlighter() const { return FSyntAnalyzer2; }

    // Fills every page from the working copy (done when shown and after an import).
    void FillDialog();
    // Writes the fields that are stored only on "&OK", "&Apply" and "&Export" into the copy,
    // after committing the fields that are stored when they are left.
    void StoreChanges();
    // "&Apply": the store step, then the library lexer takes the copy.
    void Apply();
    // "&Export" and "&Import" once a file is chosen. A failure is reported through the
    // application's error report and changes nothing; the answer says whether it worked.
    bool ExportTo(const QString& FileName);
    bool ImportFrom(const QString& FileName);
    // "Compile gramma": a changed grammar text is compiled; the rule tree is built again.
    void CompileGrammaText();
    // The entries the completion list of the grammar text offers for the word beginning
    // with Start: display texts in Display, inserted texts in Items.
    void GrammaCompletionList(const QString& Start, QStringList& Items, QStringList& Display) const;

    // The object a style list entry carries; none for "-" and outside the list.
    static TSyntaxFormat* StyleOfEntry(const QComboBox* Box, int Index);
    static TTagBlockCondition* BlockOfEntry(const QComboBox* Box, int Index);

    // Block rules: the selected rule and condition (none without a selection).
    TTagBlockCondition* SelectedBlockRule() const;
    TSingleTagCondition* SelectedCondition() const;
    // The line of condition Index in the condition list: the number padded to four
    // characters, then its first key or its first token type in angle brackets.
    static QString ConditionLine(int Index, const TSingleTagCondition* Condition, const QStringList& TypeNames);
    // Rebuilds the condition list and selects line Preferred (-1: the line selected
    // before), the first line when that is outside the list, the last when there was none.
    void FillConditionList(int Preferred);
    // "+" and "-" beside the condition list.
    void AddCondition();
    void DeleteCondition();
    // Moves condition From to line To (-1: the end) and selects it there.
    void MoveCondition(int From, int To);
    // Toggles token type Type in the selected condition; nothing without one.
    void ToggleConditionTokenType(int Type);

    QTabWidget* PageControl1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    TSyntaxTreeView* SyntaxTreeView1 = nullptr;
    TSyntaxMemo* SyntaxMemo1 = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnOK = nullptr;

    // Common.
    QLineEdit* edLexerName = nullptr;
    QLineEdit* edExtentions = nullptr;
    QComboBox* cbDefStyle = nullptr;
    QComboBox* cbMarkedBlock = nullptr;
    QComboBox* cbSearchMatch = nullptr;
    QComboBox* cbCurrentLine = nullptr;
    QComboBox* cbCollapseStyle = nullptr;
    QLineEdit* edLineComment = nullptr;
    QComboBox* cbCharset = nullptr;
    QSpinBox* seFullRefreshSize = nullptr;
    QCheckBox* chSkipSpaces = nullptr;
    QCheckBox* chRestartFromLineStart = nullptr;
    QCheckBox* chParseEndOfLine = nullptr;
    QCheckBox* chAlwaysSyncBlockAnal = nullptr;
    QPlainTextEdit* mTokenTypeNames = nullptr;

    // Styles.
    TSyntColFrame* SyntColFrameStyles = nullptr;
    TSyntStyleFrame* SyntStyleFrame1 = nullptr;

    // Parser.
    TSyntColFrame* SyntColFrameTokens = nullptr;
    TSyntaxMemo* edRuleExpr = nullptr;
    QComboBox* cbTokenType = nullptr;
    QComboBox* cbTokenStyle = nullptr;
    QComboBox* cbTokenParent = nullptr;
    QCheckBox* chTokenStrictParent = nullptr;
    QCheckBox* chTokenNotParent = nullptr;
    QCheckBox* chTokenAlwaysEnabled = nullptr;
    QSpinBox* seColumnFrom = nullptr;
    QSpinBox* seColumnTo = nullptr;
    TRuleStatesFrame* TokenStatesFrame = nullptr;

    // Rules: the block rule list beside the four sub-pages of the selected rule.
    QWidget* tsRules = nullptr;
    TSyntColFrame* SyntColFrameBlocks = nullptr;
    QTabWidget* pcBlockRule = nullptr;
    // Properties.
    QComboBox* cbBlockType = nullptr;
    QComboBox* cbBlockParent = nullptr;
    QLabel* lbRangeEndCond = nullptr;
    QLabel* lbRangeStartCond = nullptr;
    QComboBox* cbRangeCond = nullptr;
    QSpinBox* seIdentIndex = nullptr;
    QSpinBox* seBlockOffset = nullptr;
    QSpinBox* seGroupIndex = nullptr;
    QComboBox* cbGrammaRule = nullptr;
    QLabel* lbChangeTokenType = nullptr;
    QComboBox* cbChangeTokenType = nullptr;
    QLabel* lbLinePos = nullptr;
    QComboBox* cbLinePos = nullptr;
    QCheckBox* chSameIdent = nullptr;
    QCheckBox* chRefToCondEnd = nullptr;
    QCheckBox* chBlockStrictParent = nullptr;
    QCheckBox* chBlockNotParent = nullptr;
    QCheckBox* chCancelNextRules = nullptr;
    QCheckBox* chBlockAlwaysEnabled = nullptr;
    TRuleStatesFrame* BlockStatesFrame = nullptr;
    // Text range.
    QLineEdit* edNameFmt = nullptr;
    QLineEdit* edGroupFmt = nullptr;
    QLineEdit* edCollapseFmt = nullptr;
    QComboBox* cbAutoCloseMode = nullptr;
    TSyntaxMemo* edAutoCloseText = nullptr;
    QCheckBox* chAutoCloseInternal = nullptr;
    QCheckBox* chEndOfTextClose = nullptr;
    QCheckBox* chSelfClose = nullptr;
    QCheckBox* chNoEndRule = nullptr;
    QCheckBox* chDisplayInTree = nullptr;
    QCheckBox* chNotCollapsed = nullptr;
    QCheckBox* chDrawStaple = nullptr;
    QCheckBox* chIgnoreAsParent = nullptr;
    // Highlight.
    QComboBox* cbBlockStyle = nullptr;
    QComboBox* cbDynHighlight = nullptr;
    QComboBox* cbHighlightPos = nullptr;
    QCheckBox* chDynSelectMin = nullptr;
    QCheckBox* chHighlight = nullptr;
    QCheckBox* chInvertColors = nullptr;
    QComboBox* cbTreeItemStyle = nullptr;
    QSpinBox* seTreeItemImage = nullptr;
    QComboBox* cbTreeGroupStyle = nullptr;
    QSpinBox* seTreeGroupImage = nullptr;
    QCheckBox* chUseCustomPen = nullptr;
    QSpinBox* sePenWidth = nullptr;
    TColorBox* cbPenColor = nullptr;
    QComboBox* cbPenStyle = nullptr;
    // Conditions.
    TConditionListBox* lbConditions = nullptr;
    QToolButton* btnAddCondition = nullptr;
    QToolButton* btnDeleteCondition = nullptr;
    QComboBox* cbCondType = nullptr;
    QCheckBox* chIgnoreCase = nullptr;
    TTokenTypeCheckList* TokenTypeCheck = nullptr;
    QPlainTextEdit* mKeys = nullptr;

    // Sub lexers.
    TSyntColFrame* SyntColFrameSubLexers = nullptr;
    QComboBox* cbSubLexer = nullptr;
    QComboBox* cbSubStyle = nullptr;
    QComboBox* cbSubParent = nullptr;
    QCheckBox* chSubStrictParent = nullptr;
    QCheckBox* chSubNotParent = nullptr;
    QCheckBox* chSubAlwaysEnabled = nullptr;
    QCheckBox* chFromTextBegin = nullptr;
    QCheckBox* chToTextEnd = nullptr;
    QCheckBox* chIncludeBounds = nullptr;
    TSyntaxMemo* edStartCond = nullptr;
    TSyntaxMemo* edEndCond = nullptr;
    TRuleStatesFrame* SubStatesFrame = nullptr;

    // Grammar.
    TSyntaxMemo* mGramma = nullptr;
    QPushButton* btnCompileGramma = nullptr;
    QTreeWidget* tvGramma = nullptr;
    TAutoCompletePopup* GrammaCompletion = nullptr;

    TSyntCodeTemplFrame* CodeTemplFrame = nullptr;
    QPlainTextEdit* mNotes = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void done(int Result) override;

private:
    void BuildCommonPage(QWidget* Page);
    void BuildStylesPage(QWidget* Page);
    void BuildParserPage(QWidget* Page);
    void BuildSubLexersPage(QWidget* Page);
    void BuildRulesPage(QWidget* Page);
    void BuildBlockPropertiesPage(QWidget* Page);
    void BuildBlockTextRangePage(QWidget* Page);
    void BuildBlockHighlightPage(QWidget* Page);
    void BuildConditionsPage(QWidget* Page);
    void ConnectBlockFields();
    void ConnectConditions();
    void BuildGrammarPage(QWidget* Page);
    void ConnectFields();
    void ConnectGrammar();

    // Filling steps.
    void FillCharsets();
    void ApplyCharset();
    void FillLexerList();
    void FillTokenTypeLists();
    void FillCommonFields();
    void FillStyleLists();
    void FillBlockLists();
    // Current none: the list only gets the entries; otherwise the entry carrying it.
    static void FillStyleList(QComboBox* Box, const QList<QPair<QString, QObject*>>& Entries,
                              std::optional<QObject*> Current);
    static TSyntAnalyzer* LoadGrammaHighlighter(QObject* Owner);

    TTokenRule* SelectedTokenRule() const;
    TSubAnalyzerRule* SelectedSubRule() const;
    void ShowStyle();
    void ShowTokenRule();
    void ShowSubRule();
    // The block-rule pages: showing a rule, the enabling by its type, the lists of it.
    void ShowBlockRule();
    void ApplyBlockEnabling();
    void FillRangeCondList();
    void FillGrammaRuleList();
    void ShowCondition();
    // Writes a change of the selected block rule; nothing without one.
    template <typename F>
    void EditBlock(F&& Handler)
    {
        Edit([&] {
            if (TTagBlockCondition* rule = SelectedBlockRule())
                Handler(rule);
        });
    }
    // Fields stored when they are left after a change.
    void CommitTokenTypeNames();
    void CommitRuleExpression();
    void CommitColumns();
    void CommitConditions();
    // The block rule's number and text fields, and the selected condition's keys.
    void CommitBlockFields();
    void CommitConditionKeys();
    // Every field of that kind with a change not yet stored (a button pressed by its
    // shortcut leaves the focus where it was).
    void CommitPendingFields();
    // Writes a change of a control the user made; nothing while the dialog fills.
    template <typename F>
    void Edit(F&& Handler)
    {
        if (!FSelfChange)
            Handler();
    }
    void CharsetChosen();
    void ImportClick();
    void ExportClick();
    void RebuildGrammaTree();

    TSyntAnalyzer* FSynt = nullptr;
    TSyntAnalyzer* FSyntAnalyzer2 = nullptr;
    QPointer<TSyntAnalyzer> FEditSynt;
    bool FSelfChange = false;
    bool FColumnsChanged = false;
    // The rule and condition the block-rule fields show: a field left later writes there.
    QPointer<TTagBlockCondition> FShownBlock;
    QPointer<TSingleTagCondition> FShownCondition;
    // Number fields of the block-rule pages changed and not stored yet.
    QList<QSpinBox*> FChangedNumbers;
    // The page the grammar is compiled on leaving.
    int FLastPage = 0;
};
