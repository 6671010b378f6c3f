/*
 * Edits one lexer through a private working copy, which all pages show and which highlights the
 * sample preview. Data goes from the library lexer into the copy, from the copy into the controls
 * when the dialog is shown or a file is imported, and back into the copy in the store step that
 * OK, Apply and Export share. Only Apply and the copy-back after OK write to the library lexer.
 * While the controls are being filled, a shared flag or blocked signals keep the handlers from
 * taking the filling for edits by the user, so new filling code needs one of the two as well.
 */
#include "editing/dialogs/ecSyntLexerDlg.h"

#include "editing/dialogs/ecConditionListBox.h"
#include "editing/dialogs/ecRuleStatesFrame.h"
#include "editing/dialogs/ecSyntCodeTemplFrame.h"
#include "editing/dialogs/ecSyntStyleFrame.h"
#include "editing/dialogs/ecTokenTypeCheckList.h"
#include "editing/popups/ecAutoCompletePopup.h"
#include "editor/ecEdits.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecSyntTree.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/ExceptionReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// Qt separates the entries of a file dialog filter by two semicolons; the first entry is the one
// preselected.
const QString kLexerFilter = QStringLiteral("Lexer config (*.lcf);;All files (*)");

QPushButton* MakeButton(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* button = new QPushButton(Caption, Parent);
    button->setObjectName(QString::fromLatin1(Name));
    return button;
}

}  // namespace

// Built at the first call and shared afterwards. The position in the list is only the order shown:
// the stored value travels as the entry's data, so entries may be reordered, but a value must stay
// unique for the right one to be selected. Names must be plain Latin-1, as they are converted from
// that.
const QList<TSyntLexerDlg::TCharsetEntry>& TSyntLexerDlg::Charsets()
{
    static const QList<TCharsetEntry> entries = {
        {"ANSI", 0},       {"DEFAULT", 1},  {"SYMBOL", 2},   {"MAC", 77},     {"SHIFTJIS", 128},
        {"HANGEUL", 129},  {"JOHAB", 130},  {"GB2312", 134}, {"CHINESEBIG5", 136},
        {"GREEK", 161},    {"TURKISH", 162}, {"HEBREW", 177}, {"ARABIC", 178}, {"BALTIC", 186},
        {"RUSSIAN", 204},  {"THAI", 222},   {"EASTEUROPE", 238}, {"OEM", 255},
    };
    return entries;
}

// Only builds and connects the controls; the pages stay empty until the dialog is shown, so the
// lexer to edit can still be set after construction. The working copy is made first because the
// preview takes it as its analyzer further down.
TSyntLexerDlg::TSyntLexerDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("SyntLexerDlg"));
    setWindowTitle(QStringLiteral("Syntax Lexer"));
    setModal(true);
    setSizeGripEnabled(true);
    setMinimumSize(415, 400);

    FSynt = new TSyntAnalyzer(this);
    FSynt->setObjectName(QStringLiteral("FSynt"));
    FSyntAnalyzer2 = LoadGrammaHighlighter(this);

    auto* layout = new QVBoxLayout(this);
    auto* vertical = new QSplitter(Qt::Vertical, this);
    vertical->setObjectName(QStringLiteral("Splitter2"));
    vertical->setChildrenCollapsible(false);
    layout->addWidget(vertical, 1);

    PageControl1 = new QTabWidget(vertical);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The order must match TPage, since the pages are reached by its values below. A new page
    // needs its enum value, its caption at the same position, and a higher count both in the array
    // and in the loop.
    const QString captions[] = {QStringLiteral("Common"),     QStringLiteral("Styles"),
                                QStringLiteral("Parser"),     QStringLiteral("Rules"),
                                QStringLiteral("Sub lexers"), QStringLiteral("Grammar"),
                                QStringLiteral("Code templates"), QStringLiteral("Notes")};
    QWidget* pages[8];
    for (int i = 0; i < 8; ++i) {
        pages[i] = new QWidget(PageControl1);
        PageControl1->addTab(pages[i], captions[i]);
    }
    tsRules = pages[pgRules];
    tsRules->setObjectName(QStringLiteral("tsRules"));
    BuildCommonPage(pages[pgCommon]);
    BuildStylesPage(pages[pgStyles]);
    BuildParserPage(pages[pgParser]);
    BuildRulesPage(tsRules);
    BuildSubLexersPage(pages[pgSubLexers]);
    BuildGrammarPage(pages[pgGrammar]);
    CodeTemplFrame = new TSyntCodeTemplFrame(pages[pgCodeTemplates]);
    CodeTemplFrame->setObjectName(QStringLiteral("CodeTemplFrame"));
    (new QVBoxLayout(pages[pgCodeTemplates]))->addWidget(CodeTemplFrame);
    mNotes = new QPlainTextEdit(pages[pgNotes]);
    mNotes->setObjectName(QStringLiteral("mNotes"));
    (new QVBoxLayout(pages[pgNotes]))->addWidget(mNotes);

    // The preview: the structure tree beside the sample, both following the working copy.
    Splitter1 = new QSplitter(Qt::Horizontal, vertical);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    SyntaxMemo1 = new TSyntaxMemo(Splitter1);
    SyntaxMemo1->setObjectName(QStringLiteral("SyntaxMemo1"));
    SyntaxMemo1->SetSyntaxAnalyzer(FSynt);
    SyntaxMemo1->SetTabMode(tmTabChar);
    SyntaxMemo1->SetCollapseStyle(csNameWhenDefined);
    SyntaxTreeView1 = new TSyntaxTreeView(Splitter1);
    SyntaxTreeView1->setObjectName(QStringLiteral("SyntaxTreeView1"));
    SyntaxTreeView1->SetAutoSynchronize(false);
    SyntaxTreeView1->SetSyntaxMemo(SyntaxMemo1->Core());
    // The tree is created after the memo because it needs the memo's core, and a splitter places
    // its children in order of creation. Inserting it at 0 moves it to the left; the stretch
    // factors after this count on that order, giving the tree 1 part and the text 3 parts of any
    // extra width.
    Splitter1->insertWidget(0, SyntaxTreeView1);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 3);
    vertical->setStretchFactor(0, 3);
    vertical->setStretchFactor(1, 2);

    auto* buttons = new QHBoxLayout;
    btnExport = MakeButton(QStringLiteral("&Export"), "btnExport", this);
    btnApply = MakeButton(QStringLiteral("&Apply"), "btnApply", this);
    btnCancel = MakeButton(QStringLiteral("&Cancel"), "btnCancel", this);
    btnImport = MakeButton(QStringLiteral("&Import"), "btnImport", this);
    btnOK = MakeButton(QStringLiteral("&OK"), "btnOK", this);
    btnOK->setDefault(true);
    for (QPushButton* b : {btnOK, btnCancel})
        b->setProperty("Tag", TSyntColFrame::KeepEnabledTag);
    buttons->addWidget(btnExport);
    buttons->addWidget(btnImport);
    buttons->addStretch(1);
    buttons->addWidget(btnApply);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // accept and reject both end in done, which stores the fields for OK only. Apply does its own
    // storing and leaves the dialog open.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { ExportClick(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { ImportClick(); });

    // Comes last, when the controls of every page exist to be connected.
    ConnectFields();
    resize(760, 640);
}

// Qt deletes children in the order they were added, after this body has run. The working copy was
// added before the pages, so without the detaching here the controls would outlive the lexer they
// point into.
TSyntLexerDlg::~TSyntLexerDlg()
{
    // The fields and frames point into the copy; let them go before it does.
    delete GrammaCompletion;
    GrammaCompletion = nullptr;
    SyntaxTreeView1->SetSyntaxMemo(nullptr);
    // The search covers the whole widget tree, so a memo added to any page later is detached
    // without a change here.
    for (TCustomSyntaxMemo* memo : findChildren<TCustomSyntaxMemo*>())
        memo->SetSyntaxAnalyzer(nullptr);
    for (TSyntColFrame* frame : findChildren<TSyntColFrame*>()) {
        // The callbacks go before the collection does, so that emptying the list cannot call back
        // into a dialog that is being taken down.
        frame->OnChange = nullptr;
        frame->OnChangeName = nullptr;
        frame->OnChangeOrder = nullptr;
        frame->SetCollection(nullptr);
    }
    SyntStyleFrame1->SetStyle(nullptr);
    TokenStatesFrame->SetRule(nullptr);
    SubStatesFrame->SetRule(nullptr);
    BlockStatesFrame->SetRule(nullptr);
    TokenTypeCheck->SetCondition(nullptr);
    edAutoCloseText->Core()->OnChange = nullptr;
    CodeTemplFrame->SetTemplates(nullptr);
}

// With no lexer the copy keeps what it has and only the link is dropped. The controls are not
// refilled here, so a call while the dialog is visible needs FillDialog after it. The link is a
// guarded pointer and turns null if the lexer is destroyed.
void TSyntLexerDlg::SetEditedLexer(TSyntAnalyzer* Lexer)
{
    FEditSynt = Lexer;
    if (Lexer)
        FSynt->Assign(Lexer);
}

// The fields are already in the copy when exec returns, because done stores them before it closes
// the dialog. A false answer does not mean the lexer is unchanged: what the user applied before
// cancelling stays in it.
bool TSyntLexerDlg::Execute(TSyntAnalyzer* Lexer)
{
    if (!Lexer)
        return false;
    auto dlg = std::make_unique<TSyntLexerDlg>();
    dlg->SetEditedLexer(Lexer);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    Lexer->Assign(dlg->FSynt);
    return true;
}

void TSyntLexerDlg::showEvent(QShowEvent* Event)
{
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Filling again then would overwrite fields that are edited but not yet stored.
    if (!Event->spontaneous())
        FillDialog();
    QDialog::showEvent(Event);
}

// Storing must come before the base call, which hides the dialog and ends exec: the caller copies
// the lexer right after that, and the state mask fields are stored only while they still have the
// focus. Any result other than Accepted leaves unsaved fields out of the copy.
void TSyntLexerDlg::done(int Result)
{
    if (Result == QDialog::Accepted)
        StoreChanges();
    QDialog::done(Result);
}

// ---- filling ----

void TSyntLexerDlg::FillDialog()
{
    FillCharsets();
    ApplyCharset();
    FillLexerList();
    // setPlainText fires the same change signals as typing; the flag makes Edit ignore them. The
    // modified mark is cleared afterwards, so that it stands only for changes made by the user.
    FSelfChange = true;
    mTokenTypeNames->setPlainText(FSynt->TokenTypeNames()->Strings().join(QLatin1Char('\n')));
    mTokenTypeNames->document()->setModified(false);
    FSelfChange = false;
    FillTokenTypeLists();
    SyntaxMemo1->SetLinesStrings(FSynt->SampleText()->Strings());
    SyntaxMemo1->SetModified(false);
    FillCommonFields();
    // The block list first: showing the first token and sub-lexer rules selects in it.
    FillBlockLists();
    SyntColFrameStyles->SetCollection(FSynt->Formats());
    SyntColFrameTokens->SetCollection(FSynt->TokenRules());
    SyntColFrameBlocks->SetCollection(FSynt->BlockRules());
    SyntColFrameSubLexers->SetCollection(FSynt->SubAnalyzers());
    // Follows the four lists, because it also marks the styles of the token, sub-lexer and block
    // rules selected at that moment.
    FillStyleLists();
    CodeTemplFrame->SetTemplates(FSynt->CodeTemplates());
    FSelfChange = true;
    mNotes->setPlainText(FSynt->Notes()->Strings().join(QLatin1Char('\n')));
    mNotes->document()->setModified(false);
    mGramma->SetText(FSynt->Gramma()->Gramma());
    mGramma->SetModified(false);
    FSelfChange = false;
    FillGrammaRuleList();
    RebuildGrammaTree();
}

// The count before adding is the index the entry will get: value 204 is found after 14 entries and
// selects index 14. A value that is not in the table, such as 100, leaves -1, and the box shows no
// choice instead of a wrong one.
void TSyntLexerDlg::FillCharsets()
{
    const QSignalBlocker quiet(cbCharset);
    cbCharset->clear();
    int selected = -1;
    for (const TCharsetEntry& entry : Charsets()) {
        if (entry.Value == FSynt->Charset().Value())
            selected = cbCharset->count();
        cbCharset->addItem(QString::fromLatin1(entry.Name), entry.Value);
    }
    cbCharset->setCurrentIndex(selected);
}

void TSyntLexerDlg::ApplyCharset()
{
    // Qt fonts cover every script through fallback, so the character set picks no glyphs:
    // the editors keep it for the code page of their text and the plain fields need nothing.
    for (TCustomSyntaxMemo* memo : findChildren<TCustomSyntaxMemo*>())
        if (memo->Charset() != FSynt->Charset())
            memo->SetCharset(FSynt->Charset());
}

// The edited lexer itself is left out. Without an edited lexer, or when it has no owner, the list
// stays empty. Each entry carries its lexer as a plain QObject pointer, the type that has to be
// asked for when the data is read back.
void TSyntLexerDlg::FillLexerList()
{
    const QSignalBlocker quiet(cbSubLexer);
    cbSubLexer->clear();
    // Library lexers are owned by whatever owns the library (a window, a plain object):
    // their fellows are the lexers among its children, in the order they were made.
    const QObject* owner = FEditSynt ? FEditSynt->Owner() : nullptr;
    if (!owner)
        return;
    for (QObject* child : owner->children()) {
        auto* lexer = qobject_cast<TSyntAnalyzer*>(child);
        if (lexer && lexer != FEditSynt)
            cbSubLexer->addItem(lexer->LexerName(), QVariant::fromValue(static_cast<QObject*>(lexer)));
    }
}

void TSyntLexerDlg::FillTokenTypeLists()
{
    const QStringList names = FSynt->TokenTypeNames()->Strings();
    {
        const QSignalBlocker quiet(cbTokenType);
        cbTokenType->clear();
        cbTokenType->addItems(names);
        cbTokenType->setCurrentIndex(-1);
    }
    const QSignalBlocker quiet(cbChangeTokenType);
    cbChangeTokenType->clear();
    cbChangeTokenType->addItem(QStringLiteral("-"));
    cbChangeTokenType->addItems(names);
    // The check list has lines only while a condition is shown.
    const TTagBlockCondition* block = FShownBlock;
    // The fields may still show a rule that is no longer the selected one; its type must not be
    // marked then, so the box is left without a choice.
    if (!block || block != SelectedBlockRule()) {
        cbChangeTokenType->setCurrentIndex(-1);
        return;
    }
    // Entry 0 is "-" and stands for type -1, so entries are shifted by one: type -1 gives entry 0
    // and type 2 gives entry 3. With three names there are four entries, so type 5 gives 6, which
    // is outside, and nothing is marked.
    const int typeEntry = block->TokenType() + 1;
    cbChangeTokenType->setCurrentIndex(typeEntry >= 0 && typeEntry < cbChangeTokenType->count() ? typeEntry : -1);
    if (TokenTypeCheck->Condition())
        TokenTypeCheck->SetNames(names);
    // The lines of conditions with token types name them.
    TConditionCollection* conditions = block->ConditionList();
    // Only the texts are replaced, which keeps the selected line. Both counts bound the loop, as
    // the list may not have a line for each condition.
    for (int i = 0; i < conditions->Count() && i < lbConditions->count(); ++i)
        lbConditions->item(i)->setText(ConditionLine(i, conditions->Items(i), names));
}

void TSyntLexerDlg::FillCommonFields()
{
    FSelfChange = true;
    edLexerName->setText(FSynt->LexerName());
    edExtentions->setText(FSynt->Extentions());
    edLineComment->setText(FSynt->LineComment());
    seFullRefreshSize->setValue(FSynt->FullRefreshSize());
    chSkipSpaces->setChecked(FSynt->SkipSpaces());
    chRestartFromLineStart->setChecked(FSynt->RestartFromLineStart());
    chParseEndOfLine->setChecked(FSynt->ParseEndOfLine());
    // Parsing line ends can be chosen only while spaces are skipped, so the enabling has to follow
    // that setting on each fill.
    chParseEndOfLine->setEnabled(FSynt->SkipSpaces());
    chAlwaysSyncBlockAnal->setChecked(FSynt->AlwaysSyncBlockAnal());
    FSelfChange = false;
}

// Three cases: no value at all leaves the box without a choice, a null style finds the "-" entry,
// and a style that is not among the entries also falls back to index 0. The caller must therefore
// put "-" first.
void TSyntLexerDlg::FillStyleList(QComboBox* Box, const QList<QPair<QString, QObject*>>& Entries,
                                  std::optional<QObject*> Current)
{
    const QSignalBlocker quiet(Box);
    Box->clear();
    for (const auto& [name, style] : Entries)
        Box->addItem(name, QVariant::fromValue(style));
    Box->setCurrentIndex(Current ? std::max(0, Box->findData(QVariant::fromValue(*Current))) : -1);
}

void TSyntLexerDlg::FillStyleLists()
{
    QList<QPair<QString, QObject*>> entries{{QStringLiteral("-"), nullptr}};
    TStylesCollection* styles = FSynt->Formats();
    for (int i = 0; i < styles->Count(); ++i)
        entries.append({styles->Items(i)->DisplayName(), styles->Items(i)});
    FSelfChange = true;
    FillStyleList(cbDefStyle, entries, FSynt->DefStyle());
    FillStyleList(cbMarkedBlock, entries, FSynt->MarkedBlock());
    FillStyleList(cbSearchMatch, entries, FSynt->SearchMatch());
    FillStyleList(cbCurrentLine, entries, FSynt->CurrentLine());
    FillStyleList(cbCollapseStyle, entries, FSynt->CollapseStyle());
    // A page without a selected rule only gets the entries.
    const TTokenRule* token = SelectedTokenRule();
    FillStyleList(cbTokenStyle, entries, token ? std::optional<QObject*>(token->Style()) : std::nullopt);
    const TSubAnalyzerRule* sub = SelectedSubRule();
    FillStyleList(cbSubStyle, entries, sub ? std::optional<QObject*>(sub->Style()) : std::nullopt);
    const TTagBlockCondition* block = SelectedBlockRule();
    FillStyleList(cbBlockStyle, entries, block ? std::optional<QObject*>(block->Style()) : std::nullopt);
    FillStyleList(cbTreeItemStyle, entries,
                  block ? std::optional<QObject*>(block->TreeItemStyleObj()) : std::nullopt);
    FillStyleList(cbTreeGroupStyle, entries,
                  block ? std::optional<QObject*>(block->TreeGroupStyleObj()) : std::nullopt);
    FSelfChange = false;
}

TSyntaxFormat* TSyntLexerDlg::StyleOfEntry(const QComboBox* Box, int Index)
{
    // A combo box without a choice has index -1, which the range check turns into null; the "-"
    // entry carries a null object, and the cast keeps it null.
    return Index >= 0 && Index < Box->count() ? qobject_cast<TSyntaxFormat*>(Box->itemData(Index).value<QObject*>())
                                              : nullptr;
}

TTagBlockCondition* TSyntLexerDlg::BlockOfEntry(const QComboBox* Box, int Index)
{
    return Index >= 0 && Index < Box->count()
               ? qobject_cast<TTagBlockCondition*>(Box->itemData(Index).value<QObject*>())
               : nullptr;
}

// ---- the store step and the buttons ----

void TSyntLexerDlg::CommitPendingFields()
{
    CommitTokenTypeNames();
    CommitRuleExpression();
    CommitColumns();
    CommitConditions();
    CommitBlockFields();
    CommitConditionKeys();
    // A state mask typed and not left yet.
    for (TRuleStatesFrame* frame : {TokenStatesFrame, BlockStatesFrame, SubStatesFrame})
        for (int tag = 0; tag < 4; ++tag)
            if (frame->Edits[tag] && frame->Edits[tag]->hasFocus())
                frame->StoreField(tag);
}

// Fields left half edited are committed first, then the ones that are stored only here. A new
// field needs either a handler that stores its change or a line in this method, or the change
// never reaches the copy.
void TSyntLexerDlg::StoreChanges()
{
    CommitPendingFields();
    FSynt->SampleText()->SetStrings(SyntaxMemo1->LinesStrings());
    FSynt->SetExtentions(edExtentions->text());
    FSynt->SetLexerName(edLexerName->text());
    FSynt->SetFullRefreshSize(seFullRefreshSize->value());
    if (mNotes->document()->isModified()) {
        FSynt->Notes()->SetText(mNotes->toPlainText());
        mNotes->document()->setModified(false);
    }
    // The grammar is replaced only after a real edit. The rule list and the tree are made from it,
    // so they are rebuilt along with it, and clearing the mark keeps the next store step from
    // repeating this.
    if (mGramma->Modified()) {
        FSynt->Gramma()->SetGramma(mGramma->Text());
        mGramma->SetModified(false);
        FillGrammaRuleList();
        RebuildGrammaTree();
    }
    FSynt->SetLineComment(edLineComment->text());
    FSynt->SetAlwaysSyncBlockAnal(chAlwaysSyncBlockAnal->isChecked());
}

// Cancelling later does not take this back. If the library lexer is gone, only the copy is
// updated.
void TSyntLexerDlg::Apply()
{
    StoreChanges();
    if (FEditSynt)
        FEditSynt->Assign(FSynt);
}

// Writes the working copy, including changes not yet applied to the library lexer. Storing comes
// before the attempt to save, so the copy keeps the edits even when the file cannot be written.
bool TSyntLexerDlg::ExportTo(const QString& FileName)
{
    StoreChanges();
    try {
        FSynt->SaveToFile(FileName);
    } catch (const std::exception& e) {
        ShowException(e);
        return false;
    }
    return true;
}

bool TSyntLexerDlg::ImportFrom(const QString& FileName)
{
    // Read beside the library lexers, so sub-lexers named in the file are found; the copy
    // and the pages change only once the whole file was read.
    QObject* owner = FEditSynt ? FEditSynt->Owner() : nullptr;
    auto fresh = std::make_unique<TSyntAnalyzer>(owner);
    try {
        fresh->LoadFromFile(FileName);
    } catch (const std::exception& e) {
        ShowException(e);
        return false;
    }
    FSynt->Assign(fresh.get());
    // The temporary lexer is a child of the library's owner, and FillDialog lists the lexers among
    // those children. It has to be destroyed first, or it would be offered as a sub-lexer and
    // leave a dangling entry behind.
    fresh.reset();
    FillDialog();
    return true;
}

void TSyntLexerDlg::ExportClick()
{
    QFileDialog dialog(this, QStringLiteral("Save Lexer Resource"), QString(), kLexerFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added only when the typed name has no suffix: "sample" is saved as "sample.lcf", while
    // "sample.txt" stays as typed.
    dialog.setDefaultSuffix(QStringLiteral("lcf"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        ExportTo(dialog.selectedFiles().first());
}

void TSyntLexerDlg::ImportClick()
{
    QFileDialog dialog(this, QStringLiteral("Open Lexer Resource"), QString(), kLexerFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("lcf"));
    // The answer can be ignored, since ImportFrom has already reported a failure and left the
    // pages as they were.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        ImportFrom(dialog.selectedFiles().first());
}
