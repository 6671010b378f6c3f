// The Common, Styles, Parser and Sub lexers pages: their controls, and how each writes
// into the working copy.

#include "editing/dialogs/ecSyntLexerDlg.h"

#include "editing/dialogs/LexerDlgFields.h"
#include "editing/dialogs/ecRuleStatesFrame.h"
#include "editing/dialogs/ecSyntStyleFrame.h"
#include "editor/ecEditsRes.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_styles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

using namespace LexerDlgFields;

// Only creates the controls; most of their handlers are added by ConnectFields, which needs them
// to exist. The grid has two halves: labelled fields on the left, and switches and the token type
// names from column 2 on.
void TSyntLexerDlg::BuildCommonPage(QWidget* Page)
{
    auto* grid = new QGridLayout(Page);
    edLexerName = new QLineEdit(Page);
    edLexerName->setObjectName(QStringLiteral("edLexerName"));
    edExtentions = new QLineEdit(Page);
    edExtentions->setObjectName(QStringLiteral("edExtentions"));
    cbDefStyle = MakeList("cbDefStyle", Page);
    cbMarkedBlock = MakeList("cbMarkedBlock", Page);
    cbSearchMatch = MakeList("cbSearchMatch", Page);
    cbCurrentLine = MakeList("cbCurrentLine", Page);
    cbCollapseStyle = MakeList("cbCollapseStyle", Page);
    edLineComment = new QLineEdit(Page);
    edLineComment->setObjectName(QStringLiteral("edLineComment"));
    cbCharset = MakeList("cbCharset", Page);
    seFullRefreshSize = MakeNumber("seFullRefreshSize", 0, 100, Page);
    chSkipSpaces = MakeCheck(QStringLiteral("Skip spaces while parsing"), "chSkipSpaces", Page);
    chRestartFromLineStart =
        MakeCheck(QStringLiteral("Restart analysis from the line start"), "chRestartFromLineStart", Page);
    chParseEndOfLine = MakeCheck(QStringLiteral("Do not skip end of line"), "chParseEndOfLine", Page);
    chAlwaysSyncBlockAnal =
        MakeCheck(QStringLiteral("Always synchronized block analysis"), "chAlwaysSyncBlockAnal", Page);
    mTokenTypeNames = new QPlainTextEdit(Page);
    mTokenTypeNames->setObjectName(QStringLiteral("mTokenTypeNames"));
    // The names are stored when the field loses the focus: the filter leads to eventFilter, which
    // calls CommitTokenTypeNames.
    mTokenTypeNames->installEventFilter(this);

    AddLabelled(grid, 0, QStringLiteral("Lexer name:"), edLexerName);
    AddLabelled(grid, 1, QStringLiteral("File extensions:"), edExtentions);
    AddLabelled(grid, 2, QStringLiteral("Default style:"), cbDefStyle);
    AddLabelled(grid, 3, QStringLiteral("Selection mark style:"), cbMarkedBlock);
    AddLabelled(grid, 4, QStringLiteral("Search mark style:"), cbSearchMatch);
    AddLabelled(grid, 5, QStringLiteral("Current line style:"), cbCurrentLine);
    AddLabelled(grid, 6, QStringLiteral("Collapse mark style:"), cbCollapseStyle);
    AddLabelled(grid, 7, QStringLiteral("Line comment string"), edLineComment);
    AddLabelled(grid, 8, QStringLiteral("Character set"), cbCharset);
    auto* refresh = new QLabel(QStringLiteral("Disable full refresh if text length is greater than"), Page);
    refresh->setBuddy(seFullRefreshSize);
    refresh->setWordWrap(true);
    grid->addWidget(refresh, 0, 2, 1, 2);
    grid->addWidget(seFullRefreshSize, 1, 2, 1, 2);
    grid->addWidget(chSkipSpaces, 2, 2, 1, 2);
    grid->addWidget(chRestartFromLineStart, 3, 2, 1, 2);
    grid->addWidget(chParseEndOfLine, 4, 2, 1, 2);
    grid->addWidget(chAlwaysSyncBlockAnal, 5, 2, 1, 2);
    auto* names = new QLabel(QStringLiteral("Token type names"), Page);
    names->setBuddy(mTokenTypeNames);
    grid->addWidget(names, 6, 2, 1, 2);
    // Covers rows 7 to 9. Row 9 has no field on the left and takes the spare height below, so the
    // names grow with the page and the fields beside them stay compact.
    grid->addWidget(mTokenTypeNames, 7, 2, 3, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(9, 1);
}

// The list on the left decides what the frame on the right edits: ConnectFields ties a change of
// selection to ShowStyle.
void TSyntLexerDlg::BuildStylesPage(QWidget* Page)
{
    auto* layout = new QHBoxLayout(Page);
    SyntColFrameStyles = new TSyntColFrame(Page);
    SyntColFrameStyles->setObjectName(QStringLiteral("SyntColFrameStyles"));
    SyntStyleFrame1 = new TSyntStyleFrame(Page);
    SyntStyleFrame1->setObjectName(QStringLiteral("SyntStyleFrame1"));
    layout->addWidget(SyntColFrameStyles, 2);
    layout->addWidget(SyntStyleFrame1, 5);
}

// The list of token rules is on the left and the fields of the selected rule on the right.
// ShowTokenRule fills the fields, and they write back through the handlers of ConnectFields and
// the Commit methods.
void TSyntLexerDlg::BuildParserPage(QWidget* Page)
{
    auto* layout = new QHBoxLayout(Page);
    SyntColFrameTokens = new TSyntColFrame(Page);
    SyntColFrameTokens->setObjectName(QStringLiteral("SyntColFrameTokens"));
    layout->addWidget(SyntColFrameTokens, 2);
    auto* fields = new QWidget(Page);
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    edRuleExpr = MakeExpressionField("edRuleExpr", fields);
    auto* exprLabel = new QLabel(QStringLiteral("Rule expression"), fields);
    exprLabel->setBuddy(edRuleExpr);
    grid->addWidget(exprLabel, 0, 0, 1, 4);
    grid->addWidget(edRuleExpr, 1, 0, 1, 4);
    cbTokenType = MakeList("cbTokenType", fields);
    cbTokenStyle = MakeList("cbTokenStyle", fields);
    cbTokenParent = MakeList("cbTokenParent", fields);
    AddLabelled(grid, 2, QStringLiteral("Token type"), cbTokenType);
    AddLabelled(grid, 3, QStringLiteral("Token style"), cbTokenStyle);
    AddLabelled(grid, 4, QStringLiteral("Parent block"), cbTokenParent);
    chTokenStrictParent = MakeCheck(QStringLiteral("Strict parent block"), "chTokenStrictParent", fields);
    chTokenNotParent = MakeCheck(QStringLiteral("Not a parent"), "chTokenNotParent", fields);
    chTokenAlwaysEnabled = MakeCheck(QStringLiteral("Always enabled"), "chTokenAlwaysEnabled", fields);
    grid->addWidget(chTokenStrictParent, 2, 2, 1, 2);
    grid->addWidget(chTokenNotParent, 3, 2, 1, 2);
    grid->addWidget(chTokenAlwaysEnabled, 4, 2, 1, 2);
    auto* columns = new QHBoxLayout;
    seColumnFrom = MakeNumber("seColumnFrom", 0, 1, fields);
    seColumnTo = MakeNumber("seColumnTo", 0, 1, fields);
    auto* from = new QLabel(QStringLiteral("from"), fields);
    from->setBuddy(seColumnFrom);
    auto* to = new QLabel(QStringLiteral("to"), fields);
    to->setBuddy(seColumnTo);
    columns->addWidget(new QLabel(QStringLiteral("Position in line:"), fields));
    columns->addWidget(from);
    columns->addWidget(seColumnFrom);
    columns->addWidget(to);
    columns->addWidget(seColumnTo);
    columns->addStretch(1);
    grid->addLayout(columns, 5, 0, 1, 4);
    TokenStatesFrame = new TRuleStatesFrame(fields);
    TokenStatesFrame->setObjectName(QStringLiteral("TokenStatesFrame"));
    grid->addWidget(TokenStatesFrame, 6, 0, 1, 4);
    // Only the row of the expression stretches, so a long expression gets the spare height.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(fields, 5);
}

// Built like the Parser page, with ShowSubRule filling the fields. The two conditions are
// expression fields that CommitConditions stores together.
void TSyntLexerDlg::BuildSubLexersPage(QWidget* Page)
{
    auto* layout = new QHBoxLayout(Page);
    SyntColFrameSubLexers = new TSyntColFrame(Page);
    SyntColFrameSubLexers->setObjectName(QStringLiteral("SyntColFrameSubLexers"));
    layout->addWidget(SyntColFrameSubLexers, 2);
    auto* fields = new QWidget(Page);
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    cbSubLexer = MakeList("cbSubLexer", fields);
    cbSubStyle = MakeList("cbSubStyle", fields);
    cbSubParent = MakeList("cbSubParent", fields);
    AddLabelled(grid, 0, QStringLiteral("Sub lexer"), cbSubLexer);
    AddLabelled(grid, 1, QStringLiteral("Style"), cbSubStyle);
    AddLabelled(grid, 2, QStringLiteral("Parent block"), cbSubParent);
    chSubStrictParent = MakeCheck(QStringLiteral("Strict parent block"), "chSubStrictParent", fields);
    chSubNotParent = MakeCheck(QStringLiteral("Not a parent"), "chSubNotParent", fields);
    chSubAlwaysEnabled = MakeCheck(QStringLiteral("Always enabled"), "chSubAlwaysEnabled", fields);
    chFromTextBegin = MakeCheck(QStringLiteral("Start at the begin of text"), "chFromTextBegin", fields);
    chToTextEnd = MakeCheck(QStringLiteral("End at the end of text"), "chToTextEnd", fields);
    chIncludeBounds = MakeCheck(QStringLiteral("Include bound text"), "chIncludeBounds", fields);
    grid->addWidget(chSubStrictParent, 0, 2);
    grid->addWidget(chSubNotParent, 1, 2);
    grid->addWidget(chSubAlwaysEnabled, 2, 2);
    grid->addWidget(chFromTextBegin, 3, 0, 1, 2);
    grid->addWidget(chToTextEnd, 4, 0, 1, 2);
    grid->addWidget(chIncludeBounds, 3, 2);
    edStartCond = MakeExpressionField("edStartCond", fields);
    edEndCond = MakeExpressionField("edEndCond", fields);
    auto* start = new QLabel(QStringLiteral("Start condition"), fields);
    start->setBuddy(edStartCond);
    auto* end = new QLabel(QStringLiteral("End condition"), fields);
    end->setBuddy(edEndCond);
    grid->addWidget(start, 5, 0, 1, 3);
    grid->addWidget(edStartCond, 6, 0, 1, 3);
    grid->addWidget(end, 7, 0, 1, 3);
    grid->addWidget(edEndCond, 8, 0, 1, 3);
    SubStatesFrame = new TRuleStatesFrame(fields);
    SubStatesFrame->setObjectName(QStringLiteral("SubStatesFrame"));
    grid->addWidget(SubStatesFrame, 9, 0, 1, 3);
    // Both condition fields get the same share of the spare height.
    grid->setRowStretch(6, 1);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    layout->addWidget(fields, 5);
}

// Runs after all pages are built, since it dereferences their controls. Combo boxes and check
// boxes write into the working copy at once, through Edit; expressions wait until their field
// loses the focus, and column numbers until their editing is finished. The handlers ask for the
// selected rule when they fire and do nothing without one.
void TSyntLexerDlg::ConnectFields()
{
    // Common: style lists and switches are written at once.
    const std::pair<QComboBox*, void (TSyntAnalyzer::*)(TSyntaxFormat*)> specialStyles[] = {
        {cbDefStyle, &TSyntAnalyzer::SetDefStyle},       {cbMarkedBlock, &TSyntAnalyzer::SetMarkedBlock},
        {cbSearchMatch, &TSyntAnalyzer::SetSearchMatch}, {cbCurrentLine, &TSyntAnalyzer::SetCurrentLine},
        {cbCollapseStyle, &TSyntAnalyzer::SetCollapseStyle},
    };
    // The init captures copy the pointers: the array and the loop variables are gone by the time a
    // signal arrives, and a structured binding can't be captured by its plain name before C++20.
    for (const auto& [box, setter] : specialStyles)
        connect(box, &QComboBox::currentIndexChanged, this, [this, box = box, setter = setter](int index) {
            Edit([&] { (FSynt->*setter)(StyleOfEntry(box, index)); });
        });
    connect(cbCharset, &QComboBox::currentIndexChanged, this, [this] { Edit([this] { CharsetChosen(); }); });
    connect(chSkipSpaces, &QCheckBox::toggled, this, [this](bool on) {
        Edit([&] {
            FSynt->SetSkipSpaces(on);
            // The end of line switch can be used only while spaces are skipped. Disabling it
            // leaves its check mark and the stored value as they are.
            chParseEndOfLine->setEnabled(on);
        });
    });
    connect(chRestartFromLineStart, &QCheckBox::toggled, this,
            [this](bool on) { Edit([&] { FSynt->SetRestartFromLineStart(on); }); });
    connect(chParseEndOfLine, &QCheckBox::toggled, this,
            [this](bool on) { Edit([&] { FSynt->SetParseEndOfLine(on); }); });

    // Styles.
    SyntColFrameStyles->OnChange = [this](QObject*) { ShowStyle(); };
    // The style boxes offer the styles of this list, so a new name or a new order has to reach
    // them as well; a mere change of selection doesn't.
    SyntColFrameStyles->OnChangeName = [this](QObject*) { FillStyleLists(); };
    SyntColFrameStyles->OnChangeOrder = [this](QObject*) { FillStyleLists(); };

    // Parser.
    SyntColFrameTokens->OnChange = [this](QObject*) { ShowTokenRule(); };
    edRuleExpr->installEventFilter(this);
    connect(cbTokenType, &QComboBox::currentIndexChanged, this, [this](int index) {
        Edit([&] {
            // ShowTokenRule sets index -1 for a type that has no entry. That is no token type, so
            // it must not be written into the rule.
            if (TTokenRule* rule = SelectedTokenRule(); rule && index >= 0) {
                rule->SetTokenType(index);
                // A new token type clears the client contents just as a new expression does in
                // CommitRuleExpression; the style and parent handlers below don't.
                FSynt->ClearClientContents();
            }
        });
    });
    connect(cbTokenStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        Edit([&] {
            if (TTokenRule* rule = SelectedTokenRule(); rule && index >= 0)
                rule->SetStyle(StyleOfEntry(cbTokenStyle, index));
        });
    });
    connect(cbTokenParent, &QComboBox::currentIndexChanged, this, [this](int index) {
        Edit([&] {
            if (TTokenRule* rule = SelectedTokenRule(); rule && index >= 0)
                rule->SetBlock(BlockOfEntry(cbTokenParent, index));
        });
    });
    // The setters belong to the base class TRuleCollectionItem, so the same three serve token
    // rules here and sub lexer rules further down. A new flag common to both needs a row in each
    // table.
    const std::pair<QCheckBox*, void (TRuleCollectionItem::*)(bool)> tokenFlags[] = {
        {chTokenStrictParent, &TRuleCollectionItem::SetStrictParent},
        {chTokenNotParent, &TRuleCollectionItem::SetNotParent},
        {chTokenAlwaysEnabled, &TRuleCollectionItem::SetAlwaysEnabled},
    };
    for (const auto& [check, setter] : tokenFlags)
        connect(check, &QCheckBox::toggled, this, [this, setter = setter](bool on) {
            Edit([&] {
                if (TTokenRule* rule = SelectedTokenRule())
                    (rule->*setter)(on);
            });
        });
    for (QSpinBox* spin : {seColumnFrom, seColumnTo}) {
        // A change only raises the flag. Typing 12 passes through 1, and that value must not reach
        // the rule; editingFinished, on Enter or loss of focus, has CommitColumns store the final
        // numbers.
        connect(spin, &QSpinBox::valueChanged, this, [this] { Edit([this] { FColumnsChanged = true; }); });
        connect(spin, &QSpinBox::editingFinished, this, [this] { CommitColumns(); });
    }

    // Sub lexers.
    SyntColFrameSubLexers->OnChange = [this](QObject*) { ShowSubRule(); };
    // Either field leads to CommitConditions, which looks at both.
    edStartCond->installEventFilter(this);
    edEndCond->installEventFilter(this);
    connect(cbSubLexer, &QComboBox::currentIndexChanged, this, [this](int index) {
        Edit([&] {
            // The entry carries its lexer as a QObject pointer. An entry without one gives null
            // here, and the rule is then set to no lexer.
            if (TSubAnalyzerRule* rule = SelectedSubRule(); rule && index >= 0)
                rule->SetSyntAnalyzer(qobject_cast<TSyntAnalyzer*>(cbSubLexer->itemData(index).value<QObject*>()));
        });
    });
    connect(cbSubStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        Edit([&] {
            if (TSubAnalyzerRule* rule = SelectedSubRule(); rule && index >= 0)
                rule->SetStyle(StyleOfEntry(cbSubStyle, index));
        });
    });
    connect(cbSubParent, &QComboBox::currentIndexChanged, this, [this](int index) {
        Edit([&] {
            if (TSubAnalyzerRule* rule = SelectedSubRule(); rule && index >= 0)
                rule->SetBlock(BlockOfEntry(cbSubParent, index));
        });
    });
    const std::pair<QCheckBox*, void (TRuleCollectionItem::*)(bool)> subFlags[] = {
        {chSubStrictParent, &TRuleCollectionItem::SetStrictParent},
        {chSubNotParent, &TRuleCollectionItem::SetNotParent},
        {chSubAlwaysEnabled, &TRuleCollectionItem::SetAlwaysEnabled},
    };
    for (const auto& [check, setter] : subFlags)
        connect(check, &QCheckBox::toggled, this, [this, setter = setter](bool on) {
            Edit([&] {
                if (TSubAnalyzerRule* rule = SelectedSubRule())
                    (rule->*setter)(on);
            });
        });
    // Kept out of the table above because its setter is declared in TSubAnalyzerRule, not in the
    // base class.
    connect(chIncludeBounds, &QCheckBox::toggled, this, [this](bool on) {
        Edit([&] {
            if (TSubAnalyzerRule* rule = SelectedSubRule())
                rule->SetIncludeBounds(on);
        });
    });
    // The bounds of the text replace a condition: the fields show what the rule keeps.
    const std::pair<QCheckBox*, void (TSubAnalyzerRule::*)(bool)> textBounds[] = {
        {chFromTextBegin, &TSubAnalyzerRule::SetFromTextBegin},
        {chToTextEnd, &TSubAnalyzerRule::SetToTextEnd},
    };
    for (const auto& [check, setter] : textBounds)
        connect(check, &QCheckBox::toggled, this, [this, setter = setter](bool on) {
            Edit([&] {
                TSubAnalyzerRule* rule = SelectedSubRule();
                if (!rule)
                    return;
                (rule->*setter)(on);
                // The setter may have changed the expressions, so both fields are read back from
                // the rule. The flag marks this as the dialog's own change, and with Modified
                // lowered a later loss of focus doesn't write the shown text back into the rule.
                FSelfChange = true;
                edStartCond->SetText(rule->StartExpression());
                edStartCond->SetModified(false);
                edEndCond->SetText(rule->EndExpression());
                edEndCond->SetModified(false);
                FSelfChange = false;
            });
        });

    // The block rule fields and the Grammar page are connected from here too, so one call to
    // ConnectFields covers them.
    ConnectBlockFields();
    ConnectGrammar();
}

// The cast gives null when the list has no current item, which callers have to test for.
TTokenRule* TSyntLexerDlg::SelectedTokenRule() const
{
    return qobject_cast<TTokenRule*>(SyntColFrameTokens->Current());
}

// Null without a current sub lexer rule, as with SelectedTokenRule.
TSubAnalyzerRule* TSyntLexerDlg::SelectedSubRule() const
{
    return qobject_cast<TSubAnalyzerRule*>(SyntColFrameSubLexers->Current());
}

// With no style selected the frame is given null.
void TSyntLexerDlg::ShowStyle() { SyntStyleFrame1->SetStyle(qobject_cast<TSyntaxFormat*>(SyntColFrameStyles->Current())); }

namespace {

// findData returns -1 for an object that isn't in the box; max turns this into 0, so the first
// entry stands for "none" as well as for an object that can't be found. In an empty box nothing
// gets selected.
void SelectData(QComboBox* Box, QObject* Object)
{
    Box->setCurrentIndex(std::max(0, Box->findData(QVariant::fromValue(Object))));
}

}  // namespace

// Fills the fields from the selected rule and leaves them as they are when there is none. It
// doesn't commit pending text: CommitRuleExpression writes to the selected rule, so it has to run,
// on loss of focus, before the selection moves.
void TSyntLexerDlg::ShowTokenRule()
{
    TTokenRule* rule = SelectedTokenRule();
    if (!rule)
        return;
    FSelfChange = true;
    // A rule can keep a type number that the names no longer cover. With five names, type 4
    // selects the last entry and type 7 selects nothing, instead of showing a wrong name.
    cbTokenType->setCurrentIndex(rule->TokenType() >= 0 && rule->TokenType() < cbTokenType->count() ? rule->TokenType()
                                                                                                    : -1);
    SelectData(cbTokenStyle, rule->Style());
    SelectData(cbTokenParent, rule->Block());
    chTokenStrictParent->setChecked(rule->StrictParent());
    chTokenNotParent->setChecked(rule->NotParent());
    chTokenAlwaysEnabled->setChecked(rule->AlwaysEnabled());
    edRuleExpr->SetText(rule->Expression());
    edRuleExpr->SetModified(false);
    seColumnFrom->setValue(rule->ColumnFrom());
    seColumnTo->setValue(rule->ColumnTo());
    // Setting the two values above is no edit by the user, so no pending change may remain for
    // CommitColumns to store.
    FColumnsChanged = false;
    TokenStatesFrame->SetRule(rule);
    // The flag is set to false, not to its earlier value as in FillConditionList, so a caller that
    // still needs it raised has to raise it again.
    FSelfChange = false;
}

// Unlike ShowTokenRule it also resets fields when no rule is selected: the conditions are emptied,
// the boxes go to their first entry and the states frame gets null. The check boxes keep their
// marks.
void TSyntLexerDlg::ShowSubRule()
{
    TSubAnalyzerRule* rule = SelectedSubRule();
    FSelfChange = true;
    if (!rule) {
        edStartCond->SetText(QString());
        edEndCond->SetText(QString());
        edStartCond->SetModified(false);
        edEndCond->SetModified(false);
        // An empty box has no entry 0, so it gets -1.
        for (QComboBox* box : {cbSubStyle, cbSubParent, cbSubLexer})
            box->setCurrentIndex(box->count() > 0 ? 0 : -1);
        SubStatesFrame->SetRule(nullptr);
        FSelfChange = false;
        return;
    }
    // Not done through SelectData: a lexer that isn't in the list must leave the box without a
    // selection, as falling back to entry 0 would show a lexer the rule doesn't use. The cast
    // makes the variant hold a plain QObject pointer, the type the handler of cbSubLexer reads
    // from the entries.
    cbSubLexer->setCurrentIndex(cbSubLexer->findData(QVariant::fromValue(static_cast<QObject*>(rule->SyntAnalyzer()))));
    SelectData(cbSubStyle, rule->Style());
    SelectData(cbSubParent, rule->Block());
    chSubStrictParent->setChecked(rule->StrictParent());
    chSubNotParent->setChecked(rule->NotParent());
    chSubAlwaysEnabled->setChecked(rule->AlwaysEnabled());
    chFromTextBegin->setChecked(rule->FromTextBegin());
    chToTextEnd->setChecked(rule->ToTextEnd());
    chIncludeBounds->setChecked(rule->IncludeBounds());
    // The texts come after the check boxes. Their Modified flags are lowered so that merely
    // leaving a field stores nothing.
    edStartCond->SetText(rule->StartExpression());
    edStartCond->SetModified(false);
    edEndCond->SetText(rule->EndExpression());
    edEndCond->SetModified(false);
    SubStatesFrame->SetRule(rule);
    FSelfChange = false;
}

// ---- fields stored when they are left ----

void TSyntLexerDlg::CommitTokenTypeNames()
{
    // Leaving the field without an edit must not rebuild the lists.
    if (!mTokenTypeNames->document()->isModified())
        return;
    FSynt->TokenTypeNames()->SetText(mTokenTypeNames->toPlainText());
    // Shown as stored, so what the lists offer is what the field says.
    FSelfChange = true;
    mTokenTypeNames->setPlainText(FSynt->TokenTypeNames()->Strings().join(QLatin1Char('\n')));
    mTokenTypeNames->document()->setModified(false);
    FSelfChange = false;
    // The lists are refilled before the rule is shown again, because ShowTokenRule compares the
    // type with the number of entries in cbTokenType and selects by position.
    FillTokenTypeLists();
    ShowTokenRule();
}

// Called when edRuleExpr loses the focus. The text goes to the rule selected at that moment, and
// only if it was edited; lowering Modified keeps the next loss of focus from storing it again.
void TSyntLexerDlg::CommitRuleExpression()
{
    TTokenRule* rule = SelectedTokenRule();
    if (!rule || !edRuleExpr->Modified())
        return;
    rule->SetExpression(edRuleExpr->Text());
    edRuleExpr->SetModified(false);
    FSynt->ClearClientContents();
    // A rule that no longer compiles turns red in the list.
    SyntColFrameTokens->ListBox->viewport()->update();
}

// Either number being edited stores both. The flag is what tells an edit from a mere visit:
// tabbing through the two fields ends their editing as well, but leaves the rule untouched.
void TSyntLexerDlg::CommitColumns()
{
    TTokenRule* rule = SelectedTokenRule();
    if (!rule || !FColumnsChanged)
        return;
    FColumnsChanged = false;
    rule->SetColumnFrom(seColumnFrom->value());
    rule->SetColumnTo(seColumnTo->value());
}

void TSyntLexerDlg::CommitConditions()
{
    TSubAnalyzerRule* rule = SelectedSubRule();
    if (!rule)
        return;
    // Each expression is written only if its own field was edited, so changing the end condition
    // leaves the start condition alone. The clearing and the repaint follow once, even when both
    // have changed.
    bool changed = false;
    if (edStartCond->Modified()) {
        rule->SetStartExpression(edStartCond->Text());
        edStartCond->SetModified(false);
        changed = true;
    }
    if (edEndCond->Modified()) {
        rule->SetEndExpression(edEndCond->Text());
        edEndCond->SetModified(false);
        changed = true;
    }
    if (changed) {
        FSynt->ClearClientContents();
        SyntColFrameSubLexers->ListBox->viewport()->update();
    }
}

void TSyntLexerDlg::CharsetChosen()
{
    const int index = cbCharset->currentIndex();
    // A box without a current entry gives -1, and the character set stays as it is.
    if (index < 0)
        return;
    // The number in the entry is narrowed to one byte before it becomes a TFontCharset, so 204
    // stays 204 while -1 would become 255.
    FSynt->SetCharset(TFontCharset(quint8(cbCharset->itemData(index).toInt())));
    ApplyCharset();
    // The sample text is loaded again only while the memo is unedited, so text the user has typed
    // there survives a change of character set. The flag is lowered afterwards because loading
    // doesn't count as an edit, and the next change may reload it again.
    if (!SyntaxMemo1->Modified()) {
        SyntaxMemo1->SetLinesStrings(FSynt->SampleText()->Strings());
        SyntaxMemo1->SetModified(false);
    }
}

// Serves the fields that store their text when they are left; each needs installEventFilter(this)
// as well as a branch here. The Commit methods return at once if nothing was edited, so a loss of
// focus to another window does no harm.
bool TSyntLexerDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::FocusOut) {
        if (Watched == mTokenTypeNames)
            CommitTokenTypeNames();
        else if (Watched == edRuleExpr)
            CommitRuleExpression();
        else if (Watched == edStartCond || Watched == edEndCond)
            CommitConditions();
        else if (Watched == mKeys)
            CommitConditionKeys();
    }
    // The event is passed on even after a commit, because the field still has to handle its own
    // loss of focus.
    return QDialog::eventFilter(Watched, Event);
}
