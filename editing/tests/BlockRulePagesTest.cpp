// The Rules page of the lexer dialog over copies of the shipped PHP and HTML lexers: showing a
// block rule, writing its fields at once or when left, the enabling by block type, the
// range-condition and parent-block lists, the condition list and its operations, the
// token-type check list, the grammar rule list, and changes reaching the library only by
// "&Apply" or "&OK".

#include "LexerDialogsFixture.h"
#include "WhenShown.h"
#include "editing/dialogs/ecConditionListBox.h"
#include "editing/dialogs/ecRuleStatesFrame.h"
#include "editing/dialogs/ecSyntColFrame.h"
#include "editing/dialogs/ecSyntLexerDlg.h"
#include "editing/dialogs/ecTokenTypeCheckList.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecGutterObjects.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntGramma.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Members are destroyed from the last to the first, so the dialog goes before owner, which takes
// the library and its lexers along. php belongs to the library and must not be deleted here.
struct BlockRulePages : ::testing::Test {
    TComponent owner;
    TSyntaxManager* library = nullptr;
    TSyntAnalyzer* php = nullptr;
    std::unique_ptr<TSyntLexerDlg> dlg;

    void SetUp() override
    {
        // The classes are registered before the library is read, so that its stored objects can be
        // created from their class names.
        RegisterLexerClasses();
        library = new TSyntaxManager(&owner);
        library->LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl"));
        // The PHP code lexer: the document lexer hands its code to it and has no block rules.
        php = library->FindAnalyzer(QStringLiteral("Embedded::PHP"));
        // Stops the setup when the lexer is not found, so no test runs with a null php.
        ASSERT_TRUE(php);
    }

    // Opens a new dialog on the Rules page. The assignment destroys the dialog before it, so a
    // reference or rule pointer from an earlier call is invalid once this runs again.
    TSyntLexerDlg& Open(TSyntAnalyzer* lexer, int subPage = TSyntLexerDlg::rpProperties)
    {
        dlg = std::make_unique<TSyntLexerDlg>();
        // The dialog edits a copy, reached through Synt(). The lexer passed in stays as it is
        // until Apply or OK.
        dlg->SetEditedLexer(lexer);
        dlg->PageControl1->setCurrentIndex(TSyntLexerDlg::pgRules);
        dlg->pcBlockRule->setCurrentIndex(subPage);
        dlg->show();
        // Fields are stored when the focus leaves them: the dialog must hold the focus.
        QApplication::setActiveWindow(dlg.get());
        return *dlg;
    }

    TTagBlockCondition* Rule(const QString& name) const
    {
        // Looks in the working copy, not in the library lexer. The result is null when no block
        // rule has the name.
        return qobject_cast<TTagBlockCondition*>(dlg->Synt()->BlockRules()->ItemByName(name));
    }

    void Select(const QString& name)
    {
        const auto rows = dlg->SyntColFrameBlocks->ListBox->findItems(name, Qt::MatchExactly);
        // Exactly one row may match. A failure returns from this helper alone, leaving the former
        // row selected.
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        dlg->SyntColFrameBlocks->ListBox->setCurrentItem(rows.first());
    }

    static QStringList Entries(const QComboBox* box)
    {
        // Texts in list order, so a comparison also checks the order and the leading "-" entry.
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    QStringList RulesOfType(TTagBlockType type) const
    {
        QStringList names;
        // Collected in the order of the collection. Tests compare this with the combo boxes, which
        // therefore have to keep the same order.
        TBlockRuleCollection* blocks = dlg->Synt()->BlockRules();
        for (int i = 0; i < blocks->Count(); ++i)
            if (blocks->Items(i)->BlockType() == type)
                names << blocks->Items(i)->DisplayName();
        return names;
    }

    QStringList ConditionLines() const
    {
        QStringList lines;
        for (int i = 0; i < dlg->lbConditions->count(); ++i)
            lines << dlg->lbConditions->item(i)->text();
        return lines;
    }

    // A rule of the working copy with the given conditions' first keys, selected.
    TTagBlockCondition* RuleWithKeys(const QStringList& firstKeys)
    {
        // The rule is added behind the dialog's back, straight into the working copy. The frame is
        // therefore given the collection again, so that its list gains the new row before it is
        // selected.
        TTagBlockCondition* rule = dlg->Synt()->BlockRules()->Add();
        rule->SetDisplayName(QStringLiteral("Test rule"));
        for (const QString& key : firstKeys)
            rule->ConditionList()->Add()->SetTags({key});
        dlg->SyntColFrameBlocks->SetCollection(dlg->Synt()->BlockRules());
        Select(QStringLiteral("Test rule"));
        return rule;
    }

    // Types Text into a field and moves the focus away, as a user leaving it.
    void TypeAndLeave(QWidget* field, const QString& text)
    {
        // The keys go straight to the widget, but storing depends on the field losing focus later,
        // so it has to own the focus first.
        field->setFocus();
        // A spin box already shows a number, so it is selected and the typing replaces it. Other
        // fields take the typing at their cursor, next to what they hold.
        if (auto* spin = qobject_cast<QSpinBox*>(field)) {
            spin->selectAll();
            QTest::keyClicks(spin, text);
        } else {
            QTest::keyClicks(field, text);
        }
        // Moving the focus to the rule list is what makes the dialog store the field; the selected
        // rule does not change.
        dlg->SyntColFrameBlocks->ListBox->setFocus();
    }
};

}  // namespace

TEST_F(BlockRulePages, ShowsTheSelectedRuleAndWritesTheCopyAtOnce)
{
    TSyntLexerDlg& d = Open(php);
    ASSERT_EQ(d.pcBlockRule->count(), 4);
    EXPECT_EQ(d.pcBlockRule->tabText(TSyntLexerDlg::rpConditions), QStringLiteral("Conditions"));
    Select(QStringLiteral("Region"));
    // A pointer into the working copy. The checks on it show what the page wrote, while those
    // through php show what the library still has.
    TTagBlockCondition* region = Rule(QStringLiteral("Region"));
    EXPECT_EQ(d.cbBlockType->currentText(), QStringLiteral("Range start"));
    EXPECT_EQ(d.cbRangeCond->currentText(), QStringLiteral("Region end"));
    // A range start is closed by a range end, so its list offers the end rules; parents can only
    // be range starts. Both lists begin with "-" for none.
    EXPECT_EQ(Entries(d.cbRangeCond), QStringList{QStringLiteral("-")} + RulesOfType(btRangeEnd));
    EXPECT_EQ(Entries(d.cbBlockParent), QStringList{QStringLiteral("-")} + RulesOfType(btRangeStart));
    // findText gives -1 when the rule's style is not in the list, and the page then shows entry 0.
    // The max expresses that rule.
    EXPECT_EQ(d.cbBlockStyle->currentIndex(), std::max(0, d.cbBlockStyle->findText(region->StyleName())));
    EXPECT_EQ(d.lbConditions->currentRow(), 0) << "the first condition is shown";

    // Check boxes, lists and the pen write at once; the library lexer keeps its value.
    const bool staple = region->DrawStaple();
    // The opposite of the current value, whatever the shipped lexer holds: setting a box to the
    // state it already has would send no change.
    d.chDrawStaple->setChecked(!staple);
    d.cbHighlightPos->setCurrentIndex(int(cpOutOfRange));
    d.cbPenStyle->setCurrentIndex(int(psDashDot));
    // Entry 0 is "-", so the rule's end condition becomes null.
    d.cbRangeCond->setCurrentIndex(0);
    EXPECT_EQ(region->DrawStaple(), !staple);
    EXPECT_EQ(region->HighlightPos(), cpOutOfRange);
    EXPECT_EQ(region->Pen()->Style(), psDashDot);
    EXPECT_EQ(region->BlockEndCond(), nullptr);
    // The copy keeps the rules in the library's order, so the same index finds the matching rule
    // there.
    EXPECT_EQ(php->BlockRules()->Items(region->Index())->DrawStaple(), staple);

    // The tree styles are stored by name; "-" names none.
    d.cbTreeItemStyle->setCurrentIndex(d.cbTreeItemStyle->findText(QStringLiteral("Keyword")));
    EXPECT_EQ(region->TreeItemStyle(), QStringLiteral("Keyword"));
    d.cbTreeItemStyle->setCurrentIndex(0);
    EXPECT_EQ(region->TreeItemStyleObj(), nullptr);

    // "-" of "Change token type" keeps the token's type.
    Select(QStringLiteral("Keywords"));
    TTagBlockCondition* keywords = Rule(QStringLiteral("Keywords"));
    // Entry 0 is "-", so a token type sits one entry below its number: entry 3 stands for type 2
    // and entry 0 for -1.
    d.cbChangeTokenType->setCurrentIndex(3);
    EXPECT_EQ(keywords->TokenType(), 2);
    d.cbChangeTokenType->setCurrentIndex(0);
    EXPECT_EQ(keywords->TokenType(), -1);

    // Nothing is written while the page shows another rule.
    Select(QStringLiteral("Region"));
    // Showing Region sets this control to Region's value. That change must not be taken for a
    // user's and written into the rule shown before.
    EXPECT_EQ(keywords->TokenType(), -1);
    EXPECT_EQ(region->DrawStaple(), !staple);
}

TEST_F(BlockRulePages, FieldsLeftAfterAChangeAreStoredInTheRuleTheyShowed)
{
    TSyntLexerDlg& d = Open(php, TSyntLexerDlg::rpTextRange);
    Select(QStringLiteral("Region"));
    TTagBlockCondition* region = Rule(QStringLiteral("Region"));
    // Remembered so that the check before the focus moves can show that editing alone stores
    // nothing.
    const QString oldName = region->NameFmt();
    d.edNameFmt->setFocus();
    d.edNameFmt->selectAll();
    d.edNameFmt->insert(QStringLiteral("%s0 — zażółć"));
    EXPECT_EQ(region->NameFmt(), oldName) << "not before the field is left";
    d.SyntColFrameBlocks->ListBox->setFocus();
    EXPECT_EQ(region->NameFmt(), QStringLiteral("%s0 — zażółć"));

    d.pcBlockRule->setCurrentIndex(TSyntLexerDlg::rpProperties);
    // Indexes can be negative, so the minus sign has to survive both the typing and the storing.
    TypeAndLeave(d.seIdentIndex, QStringLiteral("-3"));
    EXPECT_EQ(region->IdentIndex(), -3);
    d.pcBlockRule->setCurrentIndex(TSyntLexerDlg::rpHighlight);
    TypeAndLeave(d.seTreeItemImage, QStringLiteral("-5"));
    EXPECT_EQ(region->TreeItemImage(), -1) << "an image index stops at -1";
    // Only the upper limit is checked. Which number of 20 or less remains after typing 35 is left
    // to the spin box.
    TypeAndLeave(d.sePenWidth, QStringLiteral("35"));
    EXPECT_LE(region->Pen()->Width(), 20);

    // Typed, not left, and another rule selected: the typing belongs to the first rule.
    d.pcBlockRule->setCurrentIndex(TSyntLexerDlg::rpProperties);
    d.seGroupIndex->setFocus();
    d.seGroupIndex->selectAll();
    QTest::keyClicks(d.seGroupIndex, QStringLiteral("7"));
    // The row is changed by code, so the focus is still in the spin box. The dialog has to store
    // the pending 7 in Region before it loads the next rule's fields; loading first would lose the
    // number or give it to the wrong rule.
    Select(QStringLiteral("Comment fold"));
    EXPECT_EQ(region->GroupIndex(), 7);
    // The second half of the check: the new rule keeps its own 0.
    EXPECT_EQ(Rule(QStringLiteral("Comment fold"))->GroupIndex(), 0);
}

namespace {

// One row of the table below: three inputs, then the state each group of controls must have. The
// rows fill the fields by position, so a field added or moved here has to be moved in every row.
struct EnablingCase {
    TTagBlockType type;
    bool noEndRule;
    TAutoCloseMode autoClose;
    // Enabled: block offset, highlight style, tree styles, range-condition list, the
    // range-start controls, "Require same ident", "Close internal ranges", auto-closing text.
    bool offset, style, treeStyles, rangeCond, startOnly, sameIdent, closeInternal, autoText;
    // Visible: the two captions of the range-condition list, the list, line break
    // position, change token type.
    bool endCaption, startCaption, rangeList, linePos, changeType;
};

// The two switches count only for a range start. There, "no end rule" turns off the
// range-condition list, and any closing mode but the disabled one turns on the auto-closing text.
// A tag detection with both set still enables nothing but its style, and a range end keeps its
// list enabled although "no end rule" is set.
const EnablingCase kEnabling[] = {
    {btTagDetect, false, acmDisabled, false, true, false, false, false, false, false, false, false, false, false, false, true},
    {btTagDetect, true, acmCloseNearest, false, true, false, false, false, false, false, false, false, false, false, false, true},
    {btLineBreak, false, acmCloseOpened, false, true, false, false, false, false, false, false, false, false, false, true, false},
    {btRangeStart, false, acmDisabled, true, true, true, true, true, false, true, false, true, false, true, false, false},
    {btRangeStart, true, acmDisabled, true, true, true, false, true, false, true, false, true, false, true, false, false},
    {btRangeStart, false, acmCloseNearest, true, true, true, true, true, false, true, true, true, false, true, false, false},
    {btRangeStart, true, acmCloseOpened, true, true, true, false, true, false, true, true, true, false, true, false, false},
    {btRangeEnd, false, acmDisabled, true, false, false, true, false, true, true, false, false, true, true, false, false},
    {btRangeEnd, true, acmCloseNearest, true, false, false, true, false, true, true, false, false, true, true, false, false},
};

}  // namespace

TEST_F(BlockRulePages, EnablingAndVisibilityFollowTheBlockTypeAndTheTwoSwitches)
{
    TSyntLexerDlg& d = Open(php);
    Select(QStringLiteral("Region"));
    // The colour a disabled field should have, taken from the same system colour the dialog's look
    // follows, so the check does not depend on the theme.
    const QColor buttonFace = ColorToQColor(clBtnFace);
    for (const EnablingCase& c : kEnabling) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << ", no end rule " << c.noEndRule
                                        << ", auto close " << int(c.autoClose));
        // The switches first (a range start allows them), then the type, each as a user would.
        d.cbBlockType->setCurrentIndex(int(btRangeStart));
        // One rule serves all rows, so the values of the previous row are still in place. Both
        // switches are therefore set for every row, even when they are to be off.
        d.chNoEndRule->setChecked(c.noEndRule);
        d.cbAutoCloseMode->setCurrentIndex(int(c.autoClose));
        // For the range start rows this changes nothing, and the state to check comes from the
        // switches alone.
        d.cbBlockType->setCurrentIndex(int(c.type));
        EXPECT_EQ(d.seBlockOffset->isEnabled(), c.offset);
        EXPECT_EQ(d.cbBlockStyle->isEnabled(), c.style);
        EXPECT_EQ(d.cbTreeItemStyle->isEnabled(), c.treeStyles);
        EXPECT_EQ(d.cbTreeGroupStyle->isEnabled(), c.treeStyles);
        EXPECT_EQ(d.cbRangeCond->isEnabled(), c.rangeCond);
        // These controls share one rule, so they are checked in a loop; the object name in the
        // message tells which of them failed.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 d.edNameFmt, d.edGroupFmt, d.edCollapseFmt, d.chEndOfTextClose, d.chNotCollapsed, d.chHighlight,
                 d.chInvertColors, d.chDisplayInTree, d.chDrawStaple, d.chSelfClose, d.chNoEndRule,
                 d.chIgnoreAsParent, d.chDynSelectMin, d.cbDynHighlight, d.cbHighlightPos, d.cbAutoCloseMode})
            EXPECT_EQ(w->isEnabled(), c.startOnly) << w->objectName().toStdString();
        EXPECT_EQ(d.chSameIdent->isEnabled(), c.sameIdent);
        EXPECT_EQ(d.chAutoCloseInternal->isEnabled(), c.closeInternal);
        EXPECT_EQ(d.edAutoCloseText->isEnabled(), c.autoText);
        // Controls the type does not concern stay enabled.
        for (QWidget* w : std::initializer_list<QWidget*>{d.seIdentIndex, d.seGroupIndex, d.cbGrammaRule,
                                                         d.chCancelNextRules, d.seTreeItemImage, d.chUseCustomPen})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        // A disabled field shows the button face, an enabled one the window colour.
        EXPECT_EQ(d.cbBlockStyle->palette().color(QPalette::Base) == buttonFace, !c.style);
        EXPECT_EQ(d.edNameFmt->palette().color(QPalette::Base) == buttonFace, !c.startOnly);

        // isHidden() reports the control's own flag. isVisible() would also be false because a
        // control lies on a tab page that is not in front, which says nothing about the block
        // type.
        EXPECT_EQ(!d.lbRangeEndCond->isHidden(), c.endCaption);
        EXPECT_EQ(!d.lbRangeStartCond->isHidden(), c.startCaption);
        EXPECT_EQ(!d.cbRangeCond->isHidden(), c.rangeList);
        EXPECT_EQ(!d.lbLinePos->isHidden(), c.linePos);
        EXPECT_EQ(!d.cbLinePos->isHidden(), c.linePos);
        EXPECT_EQ(!d.lbChangeTokenType->isHidden(), c.changeType);
        EXPECT_EQ(!d.cbChangeTokenType->isHidden(), c.changeType);

        // Shown afresh, the rule gives the same state.
        Select(QStringLiteral("Region end"));
        // Leaving the rule and coming back fills the page from the stored values. The state must
        // come out the same as when it was reached by changing the controls one at a time.
        Select(QStringLiteral("Region"));
        EXPECT_EQ(d.cbRangeCond->isEnabled(), c.rangeCond);
        EXPECT_EQ(d.edAutoCloseText->isEnabled(), c.autoText);
    }
}

TEST_F(BlockRulePages, SwitchingTheBlockTypeRefillsTheRangeListAndTheModelClearsTheEnd)
{
    TSyntLexerDlg& d = Open(php);
    Select(QStringLiteral("Region end"));
    // A range end refers to range starts, so the other caption is shown and the list is filled
    // with the starts.
    EXPECT_FALSE(d.lbRangeStartCond->isHidden());
    EXPECT_TRUE(d.lbRangeEndCond->isHidden());
    EXPECT_EQ(Entries(d.cbRangeCond), QStringList{QStringLiteral("-")} + RulesOfType(btRangeStart));

    // The pointer stays good through the type changes below, as they alter this rule and do not
    // replace it.
    TTagBlockCondition* rule = Rule(QStringLiteral("Region end"));
    d.cbBlockType->setCurrentIndex(int(btRangeStart));
    EXPECT_TRUE(d.lbRangeStartCond->isHidden());
    EXPECT_FALSE(d.lbRangeEndCond->isHidden());
    EXPECT_EQ(Entries(d.cbRangeCond), QStringList{QStringLiteral("-")} + RulesOfType(btRangeEnd));
    // It became a range start: the parent lists offer it now.
    EXPECT_GE(d.cbBlockParent->findText(QStringLiteral("Region end")), 0);
    EXPECT_GE(d.cbTokenParent->findText(QStringLiteral("Region end")), 0);

    // Gives the rule an end condition and an offset, so that there is something for the next type
    // change to clear.
    d.cbRangeCond->setCurrentIndex(d.cbRangeCond->findText(QStringLiteral("Brace end")));
    TypeAndLeave(d.seBlockOffset, QStringLiteral("2"));
    // These two are assertions because the checks after the type change would mean nothing if the
    // values had not been stored first.
    ASSERT_EQ(rule->BlockEndCond(), Rule(QStringLiteral("Brace end")));
    ASSERT_EQ(rule->BlockOffset(), 2);
    // A tag detection has neither an end condition nor an offset, so both are cleared. The list
    // keeps just "-", and the rule leaves the parent lists because it no longer starts a range.
    d.cbBlockType->setCurrentIndex(int(btTagDetect));
    EXPECT_EQ(rule->BlockEndCond(), nullptr);
    EXPECT_EQ(rule->BlockOffset(), 0);
    EXPECT_EQ(Entries(d.cbRangeCond), QStringList{QStringLiteral("-")});
    EXPECT_LT(d.cbBlockParent->findText(QStringLiteral("Region end")), 0);
    // Turning it back into a range rule does not bring the former condition back; the list starts
    // at "-".
    d.cbBlockType->setCurrentIndex(int(btRangeEnd));
    EXPECT_EQ(d.cbRangeCond->currentText(), QStringLiteral("-"));
}

TEST_F(BlockRulePages, RenamingARangeStartUpdatesEveryParentListAtOnce)
{
    TSyntLexerDlg& d = Open(php);
    Select(QStringLiteral("Region"));
    d.SyntColFrameBlocks->edName->setText(QStringLiteral("Obszar"));
    // setText fills the name field without storing it. CommitName puts the name into the rule, and
    // from there it has to reach all three lists.
    d.SyntColFrameBlocks->CommitName();
    for (QComboBox* box : {d.cbTokenParent, d.cbBlockParent, d.cbSubParent}) {
        EXPECT_GE(box->findText(QStringLiteral("Obszar")), 0) << box->objectName().toStdString();
        // findText looks for the whole text by default, so "Region end" would not count as a find
        // for "Region".
        EXPECT_LT(box->findText(QStringLiteral("Region")), 0) << box->objectName().toStdString();
    }
    // The rule whose end it is shows the new name in its range list.
    Select(QStringLiteral("Region end"));
    // This page is filled after the renaming, so its range list reads the names anew.
    EXPECT_GE(d.cbRangeCond->findText(QStringLiteral("Obszar")), 0);
    // A rule deleted leaves the lists too.
    Select(QStringLiteral("Obszar"));
    // Deletes the selected rule, which is why it is selected under its new name first.
    d.SyntColFrameBlocks->DeleteItem();
    EXPECT_LT(d.cbTokenParent->findText(QStringLiteral("Obszar")), 0);
}

TEST_F(BlockRulePages, ConditionLines)
{
    // More names than most cases use. Each case takes the first nameCount of them, so a type
    // number can be made to lie past the last name.
    QStringList names;
    for (int i = 0; i < 64; ++i)
        names << QStringLiteral("Typ%1").arg(i);
    // The index is padded to four characters but not cut when longer, as 12345 shows. Keys win
    // over token types, and the first one in sorted order is shown: "b" and "a" give "a ...".
    // Types are shown lowest first, so 7, 2 and 12 give "<Typ2, ...>". Type 40 with 33 names has
    // no name and leaves the brackets empty.
    struct Case {
        int index;
        QStringList keys;
        QList<int> types;
        int nameCount;
        const char* line;
    } cases[] = {
        {0, {}, {}, 16, "0   "},
        {3, {QStringLiteral("function")}, {}, 16, "3   function"},
        {4, {QStringLiteral("b"), QStringLiteral("a")}, {}, 16, "4   a ..."},
        {5, {QStringLiteral("klucz")}, {1, 2}, 16, "5   klucz"},
        {6, {}, {9}, 16, "6   <Typ9>"},
        {7, {}, {7, 2, 12}, 16, "7   <Typ2, ...>"},
        {12345, {}, {40}, 64, "12345<Typ40>"},
        {8, {}, {40}, 33, "8   <>"},
        {9, {}, {3, 40}, 33, "9   <Typ3, ...>"},
    };
    for (const Case& c : cases) {
        TSingleTagCondition condition;
        condition.SetTags(c.keys);
        // The condition is new in each round, so a toggle switches the type on. A type listed
        // twice in a case would be switched off again.
        for (int type : c.types)
            condition.ToggleTokenType(type);
        EXPECT_EQ(TSyntLexerDlg::ConditionLine(c.index, &condition, names.mid(0, c.nameCount)),
                  QString::fromUtf8(c.line));
    }
}

TEST_F(BlockRulePages, AddDeleteAndDragConditions)
{
    TSyntLexerDlg& d = Open(php, TSyntLexerDlg::rpConditions);
    TTagBlockCondition* rule = RuleWithKeys({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(ConditionLines(), (QStringList{QStringLiteral("0   a"), QStringLiteral("1   b"), QStringLiteral("2   c")}));
    // Reads the keys from the rule, not from the list widget, so data and display are checked
    // separately. value(0) gives an empty string for a condition without keys.
    auto firstKeys = [&] {
        QStringList keys;
        for (int i = 0; i < rule->ConditionList()->Count(); ++i)
            keys << rule->ConditionList()->Items(i)->TagList()->Strings().value(0);
        return keys;
    };

    // Deleting the last selects the new last; deleting the first selects the new first.
    d.lbConditions->setCurrentRow(2);
    // The row after the deleted one would be selected, but there is none, so the selection falls
    // back to the new last row.
    d.btnDeleteCondition->click();
    EXPECT_EQ(firstKeys(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(d.lbConditions->currentRow(), 1);
    // A new condition goes to the end and is selected at once, so the key field has to be empty
    // and not still show the former condition's keys.
    d.btnAddCondition->click();
    EXPECT_EQ(rule->ConditionList()->Count(), 3);
    EXPECT_EQ(d.lbConditions->currentRow(), 2);
    EXPECT_EQ(d.mKeys->toPlainText(), QString()) << "the new condition is shown";
    d.lbConditions->setCurrentRow(0);
    EXPECT_EQ(d.mKeys->toPlainText(), QStringLiteral("a"));
    // The row number stays 0 while the condition under it changes from "a" to "b". The fields must
    // be loaded again even though the number is the same.
    d.btnDeleteCondition->click();
    EXPECT_EQ(d.lbConditions->currentRow(), 0);
    EXPECT_EQ(d.mKeys->toPlainText(), QStringLiteral("b"));

    // Dragging: onto its own line refused; below the last line to the end; onto a line there.
    d.btnAddCondition->click();
    // Written straight to the rule, which the dialog does not notice. FillConditionList rebuilds
    // the lines and selects row 0, the one dragged next.
    rule->ConditionList()->Items(2)->SetTags({QStringLiteral("z")});
    d.FillConditionList(0);
    ASSERT_EQ(firstKeys(), (QStringList{QStringLiteral("b"), QString(), QStringLiteral("z")}));
    // The rectangles are taken once and used for all drops: the drops change the order of the
    // lines but not their number.
    const QRect first = d.lbConditions->visualItemRect(d.lbConditions->item(0));
    const QRect last = d.lbConditions->visualItemRect(d.lbConditions->item(2));
    // DropAt moves the selected line. Row 0 is selected, so this drop is onto itself and has to
    // report false.
    EXPECT_FALSE(d.lbConditions->DropAt(first.center()));
    // Thirty pixels below the last line there is no item, which means the end: "b" goes from row 0
    // to row 2 and stays selected.
    EXPECT_TRUE(d.lbConditions->DropAt(QPoint(first.center().x(), last.bottom() + 30)));
    EXPECT_EQ(firstKeys(), (QStringList{QString(), QStringLiteral("z"), QStringLiteral("b")}));
    EXPECT_EQ(d.lbConditions->currentRow(), 2);
    // "b" is selected at row 2 and dropped on row 0. It takes that place, the others move down,
    // and the order from before the first drop is back.
    EXPECT_TRUE(d.lbConditions->DropAt(first.center()));
    EXPECT_EQ(firstKeys(), (QStringList{QStringLiteral("b"), QString(), QStringLiteral("z")}));
    EXPECT_EQ(d.lbConditions->currentRow(), 0);

    // Emptied, "-" does nothing and the fields of a condition are disabled and empty.
    for (int i = 0; i < 3; ++i)
        d.btnDeleteCondition->click();
    EXPECT_EQ(rule->ConditionList()->Count(), 0);
    // A fourth click on a list that is already empty must neither fail nor change anything, and a
    // drop with nothing selected is refused.
    d.btnDeleteCondition->click();
    EXPECT_FALSE(d.lbConditions->DropAt(QPoint(5, 5)));
    for (QWidget* w : std::initializer_list<QWidget*>{d.cbCondType, d.TokenTypeCheck, d.mKeys, d.chIgnoreCase})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(d.TokenTypeCheck->Text(), QString());
    // -1 stands for no image, so an empty check list draws no box on its first line.
    EXPECT_EQ(d.TokenTypeCheck->ImageOfLine(0), -1);
}

TEST_F(BlockRulePages, ConditionFieldsAndKeysList)
{
    TSyntLexerDlg& d = Open(php, TSyntLexerDlg::rpConditions);
    TTagBlockCondition* rule = RuleWithKeys({QStringLiteral("a"), QStringLiteral("b")});
    TSingleTagCondition* second = rule->ConditionList()->Items(1);
    // The condition fields write to the selected row. Picking the second one shows that they do
    // not always go to the first.
    d.lbConditions->setCurrentRow(1);
    d.cbCondType->setCurrentIndex(int(tcStrictMask));
    d.chIgnoreCase->setChecked(true);
    EXPECT_EQ(second->CondType(), tcStrictMask);
    EXPECT_TRUE(second->IgnoreCase());

    // The keys are stored when the field is left; Tab types a tab.
    d.mKeys->setFocus();
    d.mKeys->selectAll();
    QTest::keyClicks(d.mKeys, QStringLiteral("echo"));
    QTest::keyClick(d.mKeys, Qt::Key_Return);
    QTest::keyClicks(d.mKeys, QStringLiteral("print"));
    QTest::keyClick(d.mKeys, Qt::Key_Tab);
    // The focus has to stay after Tab. Had it moved on, the keys would have been stored already
    // and the next check, which still finds "b", would fail.
    EXPECT_TRUE(d.mKeys->hasFocus());
    EXPECT_TRUE(d.mKeys->toPlainText().endsWith(QLatin1Char('\t')));
    EXPECT_EQ(second->TagList()->Strings(), QStringList{QStringLiteral("b")});
    d.lbConditions->setFocus();
    // The typed text is "echo", a line break and "print" with a tab. The tab is trimmed, so the
    // second key is plain "print".
    EXPECT_EQ(second->TagList()->Strings(), (QStringList{QStringLiteral("echo"), QStringLiteral("print")}));
    EXPECT_EQ(d.lbConditions->item(1)->text(), QStringLiteral("1   echo ..."));

    // 10 000 keys.
    QStringList many;
    // The numbers are padded to five digits, so sorting as text and sorting as numbers agree and
    // "k00000" is the key shown in the line.
    for (int i = 0; i < 10000; ++i)
        many << QStringLiteral("k%1").arg(i, 5, 10, QLatin1Char('0'));
    d.mKeys->setFocus();
    d.mKeys->setPlainText(many.join(QLatin1Char('\n')));
    // setPlainText clears the document's modified mark. Setting it by hand makes the field count
    // as edited, so that leaving it stores the keys.
    d.mKeys->document()->setModified(true);
    d.lbConditions->setFocus();
    EXPECT_EQ(second->TagList()->Count(), 10000);
    EXPECT_EQ(d.lbConditions->item(1)->text(), QStringLiteral("1   k00000 ..."));
}

TEST_F(BlockRulePages, TokenTypeCheckListTogglesByClickAndSpace)
{
    TSyntLexerDlg& d = Open(php, TSyntLexerDlg::rpConditions);
    // 33 names: type 32 lies past the first word of the set.
    QStringList names = d.Synt()->TokenTypeNames()->Strings();
    // Fills the list up to 33 names, so that the last valid number is 32.
    while (names.size() < 33)
        names << QStringLiteral("Extra %1").arg(names.size());
    // The names are in place before the rule is shown, so the check list is filled with all 33
    // lines.
    d.Synt()->TokenTypeNames()->SetStrings(names);
    TTagBlockCondition* rule = RuleWithKeys({QString()});
    TSingleTagCondition* condition = rule->ConditionList()->Items(0);
    EXPECT_EQ(d.TokenTypeCheck->LinesStrings(), names);
    EXPECT_TRUE(d.TokenTypeCheck->ReadOnly());
    EXPECT_EQ(d.TokenTypeCheck->ImageOfLine(2), TTokenTypeCheckList::ciUnchecked);

    // Space on the caret's line.
    d.TokenTypeCheck->setFocus();
    d.TokenTypeCheck->Core()->SetCaretPos(TCaretPos{0, 32});
    QTest::keyClick(d.TokenTypeCheck, Qt::Key_Space);
    EXPECT_TRUE(condition->HasTokenType(32));
    EXPECT_EQ(d.TokenTypeCheck->ImageOfLine(32), TTokenTypeCheckList::ciChecked);
    EXPECT_EQ(d.TokenTypeCheck->LinesStrings(), names) << "Space typed nothing";
    // The condition was made with one empty key, yet the line shows the type: an empty key does
    // not count as a key.
    EXPECT_EQ(d.lbConditions->item(0)->text(), QStringLiteral("0   <%1>").arg(names[32]));

    // A click on the box of line 2.
    TSyntMemoCore* core = d.TokenTypeCheck->Core();
    core->SetTopLine(0);
    core->CollectGutterObjects(2);
    ASSERT_EQ(core->LineInfos().size(), 1);
    // The centre is copied before the objects are cleared, because the bounds belong to them.
    const QPoint box = core->LineInfos().first()->Bounds().center();
    core->ClearGutterObjects();
    // The click goes to the viewport, the child widget that receives the mouse events of a
    // scrolling view.
    QTest::mouseClick(d.TokenTypeCheck->viewport(), Qt::LeftButton, {}, box);
    EXPECT_TRUE(condition->HasTokenType(2));
    // Types 2 and 32 are both set now. The line names the lower one and puts dots for the rest.
    EXPECT_EQ(d.lbConditions->item(0)->text(), QStringLiteral("0   <%1, ...>").arg(names[2]));
    d.ToggleConditionTokenType(32);
    EXPECT_FALSE(condition->HasTokenType(32));
    // Type 32 was the only one in the second word of the set. Switching it off has to drop that
    // word too, leaving one.
    EXPECT_EQ(condition->TokenTypeWordCount(), 1);

    // Renamed token types reach the check list and the condition's line once stored.
    d.PageControl1->setCurrentIndex(TSyntLexerDlg::pgCommon);
    d.mTokenTypeNames->setFocus();
    // The whole text is replaced, so the 33 names shrink to three. The break typed after the last
    // name adds no fourth.
    d.mTokenTypeNames->selectAll();
    QTest::keyClicks(d.mTokenTypeNames, QStringLiteral("Zero"));
    QTest::keyClick(d.mTokenTypeNames, Qt::Key_Return);
    QTest::keyClicks(d.mTokenTypeNames, QStringLiteral("Jeden"));
    QTest::keyClick(d.mTokenTypeNames, Qt::Key_Return);
    QTest::keyClicks(d.mTokenTypeNames, QStringLiteral("Dwa"));
    d.lbConditions->setFocus();
    EXPECT_EQ(d.TokenTypeCheck->LinesStrings(),
              (QStringList{QStringLiteral("Zero"), QStringLiteral("Jeden"), QStringLiteral("Dwa")}));
    // The condition stores the number 2, not a name, so its line shows whatever name stands third
    // now.
    EXPECT_EQ(d.lbConditions->item(0)->text(), QStringLiteral("0   <Dwa>"));
    // Three names and the leading "-".
    EXPECT_EQ(d.cbChangeTokenType->count(), 4);
}

TEST_F(BlockRulePages, GrammarRuleListFollowsEveryCompile)
{
    TSyntLexerDlg& d = Open(php);
    Select(QStringLiteral("Region"));
    TTagBlockCondition* region = Rule(QStringLiteral("Region"));
    // A name that no grammar rule has, to see what the list does with it after compiling.
    region->SetGrammaRuleName(QStringLiteral("Brak"));
    d.mGramma->SetText(QStringLiteral("Call = <Identifier> \"(\" \")\" ;\nArgs = <Identifier> ;\n"));
    // Marks the text as edited, the state it would have after typing, before it is compiled.
    d.mGramma->SetModified(true);
    d.CompileGrammaText();
    // The list starts with an empty entry for no rule, then follows the order in the grammar, so
    // "Args" is entry 2.
    EXPECT_EQ(Entries(d.cbGrammaRule), (QStringList{QString(), QStringLiteral("Call"), QStringLiteral("Args")}));
    EXPECT_EQ(d.cbGrammaRule->currentIndex(), -1) << "a name of no rule selects no entry";
    // Refilling the list must not write its empty selection back into the rule; otherwise a
    // grammar that fails to name a rule for a moment would erase the reference.
    EXPECT_EQ(region->GrammaRuleName(), QStringLiteral("Brak")) << "and stays stored";

    d.cbGrammaRule->setCurrentIndex(2);
    EXPECT_EQ(region->GrammaRuleName(), QStringLiteral("Args"));
    // Going to another rule and back shows that the entry is found again by the stored name.
    Select(QStringLiteral("Region end"));
    Select(QStringLiteral("Region"));
    EXPECT_EQ(d.cbGrammaRule->currentText(), QStringLiteral("Args"));
    d.cbGrammaRule->setCurrentIndex(0);
    EXPECT_EQ(region->GrammaRuleName(), QString());
}

TEST_F(BlockRulePages, WithoutABlockRuleEveryControlIsDisabled)
{
    // A lexer without block rules, then one with a thousand of them.
    TSyntAnalyzer* html = library->FindAnalyzer(QStringLiteral("Web::HTML Documents"));
    ASSERT_TRUE(html);
    // Works on a separate copy, so that clearing the block rules leaves the library's HTML lexer
    // as it was loaded.
    auto copy = std::make_unique<TSyntAnalyzer>();
    copy->Assign(html);
    copy->BlockRules()->Clear();
    TSyntLexerDlg& d = Open(copy.get());
    EXPECT_EQ(d.SyntColFrameBlocks->ListBox->count(), 0);
    // Goes through all descendants, not just named fields, so a control added to these pages later
    // is covered as well. Labels are left out, and so are widgets that are windows, such as the
    // popup of a combo box.
    for (QWidget* w : d.pcBlockRule->findChildren<QWidget*>()) {
        if (!w->isWindow() && !qobject_cast<QLabel*>(w))
            EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    // The button is disabled, and a click made by code must not add a line either.
    d.btnAddCondition->click();  // nothing to add to
    EXPECT_EQ(d.lbConditions->count(), 0);
    EXPECT_EQ(Entries(d.cbBlockParent), QStringList{QStringLiteral("-")});

    // Even numbers become range starts and odd ones range ends, 500 of each, so every list that
    // offers one kind holds 501 entries with its "-".
    for (int i = 0; i < 1000; ++i) {
        TTagBlockCondition* rule = copy->BlockRules()->Add();
        rule->SetDisplayName(QStringLiteral("R%1").arg(i));
        rule->SetBlockType(i % 2 ? btRangeEnd : btRangeStart);
    }
    // Opening again destroys the first dialog, so d must not be used from here on.
    TSyntLexerDlg& big = Open(copy.get());
    EXPECT_EQ(big.SyntColFrameBlocks->ListBox->count(), 1000);
    EXPECT_EQ(big.cbBlockParent->count(), 501);
    // The first rule, R0, is a range start and is the one shown, so its range list offers the
    // ends.
    EXPECT_EQ(big.cbRangeCond->count(), 501);
    EXPECT_TRUE(big.cbBlockType->isEnabled());
}

TEST_F(BlockRulePages, ChangesReachTheLibraryLexerOnlyByApplyOrOk)
{
    // The index is kept and not a pointer, and the lambda looks the rule up at each use. The
    // checks therefore read the library's current rule even if Apply puts new objects in place.
    const int regionIndex = php->BlockRules()->ItemByName(QStringLiteral("Region"))->Index();
    auto libraryRegion = [&] { return php->BlockRules()->Items(regionIndex); };
    const QString oldFmt = libraryRegion()->CollapseFmt();
    const int conditions = libraryRegion()->ConditionList()->Count();

    // Cancel: nothing reaches the library.
    {
        TSyntLexerDlg& d = Open(php, TSyntLexerDlg::rpTextRange);
        Select(QStringLiteral("Region"));
        // Changes two different things, a check box and the number of conditions, and then leaves
        // by reject(), which must drop the working copy with both.
        d.chSelfClose->setChecked(!libraryRegion()->SelfClose());
        d.pcBlockRule->setCurrentIndex(TSyntLexerDlg::rpConditions);
        d.btnAddCondition->click();
        d.reject();
        EXPECT_EQ(libraryRegion()->ConditionList()->Count(), conditions);
    }
    // Apply: a field typed and not left is stored first.
    {
        TSyntLexerDlg& d = Open(php, TSyntLexerDlg::rpTextRange);
        Select(QStringLiteral("Region"));
        d.edCollapseFmt->setFocus();
        d.edCollapseFmt->selectAll();
        d.edCollapseFmt->insert(QStringLiteral("[…]"));
        // Leaving the page takes the focus out of the format field, so its text is stored in the
        // working copy. The keys typed next stay in a field that still has the focus.
        d.pcBlockRule->setCurrentIndex(TSyntLexerDlg::rpConditions);
        d.mKeys->setFocus();
        d.mKeys->selectAll();
        QTest::keyClicks(d.mKeys, QStringLiteral("#region"));
        // The format is in the copy by now, but the library still has its old text.
        EXPECT_EQ(libraryRegion()->CollapseFmt(), oldFmt);
        // click() does not move the focus, so the key field has not been left. Apply has to store
        // it before copying to the library, or the typed key would be lost.
        d.btnApply->click();
        EXPECT_EQ(libraryRegion()->CollapseFmt(), QStringLiteral("[…]"));
        EXPECT_EQ(libraryRegion()->ConditionList()->Items(0)->TagList()->Strings(),
                  QStringList{QStringLiteral("#region")});
        d.reject();
    }
    // OK, in the dialog as the program opens it.
    dlg.reset();
    // Execute creates its own dialog and returns only when that closes, so the answer is queued
    // first. The fixture's dlg is empty here and Select would go through it, which is why the row
    // is looked up on d.
    WhenShown<TSyntLexerDlg>([](TSyntLexerDlg& d) {
        QApplication::setActiveWindow(&d);
        d.PageControl1->setCurrentIndex(TSyntLexerDlg::pgRules);
        const auto rows = d.SyntColFrameBlocks->ListBox->findItems(QStringLiteral("Region"), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        d.SyntColFrameBlocks->ListBox->setCurrentItem(rows.first());
        d.seIdentIndex->setFocus();
        d.seIdentIndex->selectAll();
        // The number is typed and the field is not left, so OK, like Apply, has to store the
        // pending field first.
        QTest::keyClicks(d.seIdentIndex, QStringLiteral("4"));
        d.btnOK->click();
    });
    // True means the dialog was closed with OK; by then the change must be in the library lexer
    // itself.
    EXPECT_TRUE(TSyntLexerDlg::Execute(php));
    EXPECT_EQ(libraryRegion()->IdentIndex(), 4);
}
