// The Rules page: the block rules of the lexer beside the "Properties", "Text range" and
// "Highlight" sub-pages of the selected rule, how each control writes into the working
// copy, which controls a rule's block type leaves enabled, and the lists of block rules,
// grammar rules and token types the page offers.

#include "editing/dialogs/ecSyntLexerDlg.h"

#include "editing/dialogs/FieldColors.h"
#include "editing/dialogs/LexerDlgFields.h"
#include "editing/dialogs/ecColorBox.h"
#include "editing/dialogs/ecConditionListBox.h"
#include "editing/dialogs/ecRuleStatesFrame.h"
#include "editing/dialogs/ecTokenTypeCheckList.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/ecSyntGramma.h"
#include "platform/Pen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>

using namespace LexerDlgFields;

namespace {

// The position of an entry carries meaning: the handlers in ConnectBlockFields cast the chosen
// index straight to an enum, and ShowBlockRule casts the enum back to an index. Entries must
// therefore stand in the order of the enum's values; inserting or sorting captions would store
// different values in the rules.
QComboBox* MakeChoice(const char* Name, const QStringList& Entries, QWidget* Parent)
{
    QComboBox* box = MakeList(Name, Parent);
    box->addItems(Entries);
    return box;
}

// The field starts out unmodified, and CommitBlockFields relies on that flag to tell typed text
// from text that was merely loaded.
QLineEdit* MakeText(const char* Name, QWidget* Parent)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    return edit;
}

// The label becomes a sibling of its buddy, so the buddy must already have its parent. Placing the
// label in a layout is left to the caller, which lets two labels share one grid cell.
QLabel* MakeLabel(const QString& Caption, QWidget* Buddy)
{
    auto* label = new QLabel(Caption, Buddy->parentWidget());
    label->setBuddy(Buddy);
    return label;
}

// Enables or disables a control; a text field or list shows it by its background.
void EnableField(QWidget* Control, bool Enabled)
{
    // The enabled state is set for any widget, but the background is touched only for input
    // fields, so check boxes keep their normal look.
    Control->setEnabled(Enabled);
    if (IsInputField(Control))
        SetFieldColor(Control, Enabled, clBtnFace);
}

// Turns a null pointer or a pointer to a rule into a plain QObject pointer, so that the entries of
// a list all hold the same type in their QVariant. Lookups with findData then go by object
// identity, which still works when two rules show the same name.
QObject* AsObject(QObject* Object) { return Object; }

}  // namespace

// ---- building ----

void TSyntLexerDlg::BuildRulesPage(QWidget* Page)
{
    // The stretch factors 2 and 5 give the rule list about two sevenths of the spare width and the
    // tabs the rest.
    auto* layout = new QHBoxLayout(Page);
    SyntColFrameBlocks = new TSyntColFrame(Page);
    SyntColFrameBlocks->setObjectName(QStringLiteral("SyntColFrameBlocks"));
    layout->addWidget(SyntColFrameBlocks, 2);
    pcBlockRule = new QTabWidget(Page);
    pcBlockRule->setObjectName(QStringLiteral("pcBlockRule"));
    const QString captions[] = {QStringLiteral("Properties"), QStringLiteral("Text range"),
                                QStringLiteral("Highlight"), QStringLiteral("Conditions")};
    QWidget* pages[4];
    // Tabs are added in caption order, while the builders below pick their page through the rp
    // constants. The captions and those constants must keep the same order, or a page's controls
    // end up under another tab's title.
    for (int i = 0; i < 4; ++i) {
        pages[i] = new QWidget(pcBlockRule);
        pcBlockRule->addTab(pages[i], captions[i]);
    }
    BuildBlockPropertiesPage(pages[rpProperties]);
    BuildBlockTextRangePage(pages[rpTextRange]);
    BuildBlockHighlightPage(pages[rpHighlight]);
    BuildConditionsPage(pages[rpConditions]);
    layout->addWidget(pcBlockRule, 5);
}

void TSyntLexerDlg::BuildBlockPropertiesPage(QWidget* Page)
{
    auto* grid = new QGridLayout(Page);
    cbBlockType = MakeChoice("cbBlockType",
                             {QStringLiteral("Tag detector"), QStringLiteral("Line separator"),
                              QStringLiteral("Range start"), QStringLiteral("Range end")},
                             Page);
    // This list and the three after it start without entries, because what they offer depends on
    // the lexer. The parent and range lists are filled by FillBlockLists and FillRangeCondList,
    // the grammar rules by FillGrammaRuleList.
    cbBlockParent = MakeList("cbBlockParent", Page);
    cbRangeCond = MakeList("cbRangeCond", Page);
    cbGrammaRule = MakeList("cbGrammaRule", Page);
    cbChangeTokenType = MakeList("cbChangeTokenType", Page);
    cbLinePos = MakeChoice("cbLinePos", {QStringLiteral("Top"), QStringLiteral("Bottom")}, Page);
    seIdentIndex = MakeNumber("seIdentIndex", INT_MIN, 1, Page);
    seBlockOffset = MakeNumber("seBlockOffset", INT_MIN, 1, Page);
    seGroupIndex = MakeNumber("seGroupIndex", INT_MIN, 1, Page);

    AddLabelled(grid, 0, QStringLiteral("Block type"), cbBlockType);
    AddLabelled(grid, 0, QStringLiteral("Parent block"), cbBlockParent, 2);
    // One list for both directions: its caption follows the rule's block type.
    lbRangeEndCond = MakeLabel(QStringLiteral("Range end condition"), cbRangeCond);
    lbRangeEndCond->setObjectName(QStringLiteral("lbRangeEndCond"));
    lbRangeStartCond = MakeLabel(QStringLiteral("Range start condition"), cbRangeCond);
    lbRangeStartCond->setObjectName(QStringLiteral("lbRangeStartCond"));
    // Both captions occupy the same cell. ApplyBlockEnabling shows one of them for a range start,
    // the other for a range end, and hides both together with the list for the remaining block
    // types.
    grid->addWidget(lbRangeEndCond, 1, 0);
    grid->addWidget(lbRangeStartCond, 1, 0);
    grid->addWidget(cbRangeCond, 1, 1);
    AddLabelled(grid, 1, QStringLiteral("Grammar rule"), cbGrammaRule, 2);
    AddLabelled(grid, 2, QStringLiteral("Identifier index"), seIdentIndex);
    AddLabelled(grid, 2, QStringLiteral("Block offset"), seBlockOffset, 2);
    AddLabelled(grid, 3, QStringLiteral("Group index"), seGroupIndex);
    // A tag detector may change its token's type, a line separator says where its line
    // goes; the two never show together.
    lbChangeTokenType = MakeLabel(QStringLiteral("Change token type"), cbChangeTokenType);
    lbChangeTokenType->setObjectName(QStringLiteral("lbChangeTokenType"));
    lbLinePos = MakeLabel(QStringLiteral("Line break position"), cbLinePos);
    lbLinePos->setObjectName(QStringLiteral("lbLinePos"));
    grid->addWidget(lbChangeTokenType, 3, 2);
    grid->addWidget(cbChangeTokenType, 3, 3);
    grid->addWidget(lbLinePos, 3, 2);
    grid->addWidget(cbLinePos, 3, 3);

    chSameIdent = MakeCheck(QStringLiteral("Require same ident"), "chSameIdent", Page);
    chRefToCondEnd = MakeCheck(QStringLiteral("Relative to end of condition"), "chRefToCondEnd", Page);
    chBlockStrictParent = MakeCheck(QStringLiteral("Strict parent block"), "chBlockStrictParent", Page);
    chBlockNotParent = MakeCheck(QStringLiteral("Not a parent"), "chBlockNotParent", Page);
    chCancelNextRules = MakeCheck(QStringLiteral("Cancel next rules"), "chCancelNextRules", Page);
    chBlockAlwaysEnabled = MakeCheck(QStringLiteral("Always enabled"), "chBlockAlwaysEnabled", Page);
    const QCheckBox* checks[] = {chSameIdent,         chBlockStrictParent, chCancelNextRules,
                                 chRefToCondEnd,      chBlockNotParent,    chBlockAlwaysEnabled};
    // The first three boxes fill rows 4 to 6 on the left, the other three the same rows on the
    // right. For i = 4 the row is 4 + 4 % 3 = 5 and the column 2, which places "Not a parent"
    // beside "Strict parent block". The order of the array therefore decides the layout.
    for (int i = 0; i < 6; ++i)
        grid->addWidget(const_cast<QCheckBox*>(checks[i]), 4 + i % 3, i < 3 ? 0 : 2, 1, 2);
    BlockStatesFrame = new TRuleStatesFrame(Page);
    BlockStatesFrame->setObjectName(QStringLiteral("BlockStatesFrame"));
    grid->addWidget(BlockStatesFrame, 7, 0, 1, 4);
    // The empty row 8 takes the spare height, so the rows above stay packed at the top.
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void TSyntLexerDlg::BuildBlockTextRangePage(QWidget* Page)
{
    auto* grid = new QGridLayout(Page);
    edNameFmt = MakeText("edNameFmt", Page);
    edGroupFmt = MakeText("edGroupFmt", Page);
    edCollapseFmt = MakeText("edCollapseFmt", Page);
    AddLabelled(grid, 0, QStringLiteral("Name format string"), edNameFmt);
    AddLabelled(grid, 1, QStringLiteral("Group format string"), edGroupFmt);
    AddLabelled(grid, 2, QStringLiteral("Collapsed text icon"), edCollapseFmt);
    cbAutoCloseMode = MakeChoice("cbAutoCloseMode",
                                 {QStringLiteral("Disabled"), QStringLiteral("Close nearest range"),
                                  QStringLiteral("Close opened range")},
                                 Page);
    AddLabelled(grid, 3, QStringLiteral("Auto closing text:"), cbAutoCloseMode);
    // The text typed when a range is closed, coloured as the lexer under edit colours it.
    edAutoCloseText = new TSyntaxMemo(Page);
    edAutoCloseText->setObjectName(QStringLiteral("edAutoCloseText"));
    // The memo receives the analyzer that FSynt holds while the page is being built.
    edAutoCloseText->SetSyntaxAnalyzer(FSynt);
    edAutoCloseText->SetTabMode(tmTabChar);
    edAutoCloseText->setMinimumHeight(48);
    // The memo spans rows 4 to 9 of the two left columns, next to the check boxes in column 2. Row
    // 9 gets the stretch below, so a taller page enlarges the memo instead of spreading the check
    // boxes, which end at row 7.
    grid->addWidget(edAutoCloseText, 4, 0, 6, 2);

    chAutoCloseInternal = MakeCheck(QStringLiteral("Close internal ranges"), "chAutoCloseInternal", Page);
    chEndOfTextClose = MakeCheck(QStringLiteral("Close block at end of text"), "chEndOfTextClose", Page);
    chSelfClose = MakeCheck(QStringLiteral("Self closing range"), "chSelfClose", Page);
    chNoEndRule = MakeCheck(QStringLiteral("Initially closed (no end rule)"), "chNoEndRule", Page);
    chDisplayInTree = MakeCheck(QStringLiteral("Display in syntax tree"), "chDisplayInTree", Page);
    chNotCollapsed = MakeCheck(QStringLiteral("Can not be collapsed"), "chNotCollapsed", Page);
    chDrawStaple = MakeCheck(QStringLiteral("Draw block staple"), "chDrawStaple", Page);
    chIgnoreAsParent = MakeCheck(QStringLiteral("Ignore as parent"), "chIgnoreAsParent", Page);
    int row = 0;
    for (QCheckBox* check : {chEndOfTextClose, chSelfClose, chNoEndRule, chDisplayInTree, chNotCollapsed,
                             chDrawStaple, chIgnoreAsParent, chAutoCloseInternal})
        grid->addWidget(check, row++, 2);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
}

void TSyntLexerDlg::BuildBlockHighlightPage(QWidget* Page)
{
    auto* layout = new QVBoxLayout(Page);
    auto* top = new QGridLayout;
    cbBlockStyle = MakeList("cbBlockStyle", Page);
    // The chosen position is stored as a TDynamicHighlight, so the captions have to follow that
    // enum.
    cbDynHighlight = MakeChoice("cbDynHighlight",
                                {QStringLiteral("Disabled"), QStringLiteral("Only bounding tokens"),
                                 QStringLiteral("All tokens without bound"), QStringLiteral("All range"),
                                 QStringLiteral("Bounding sequence")},
                                Page);
    AddLabelled(top, 0, QStringLiteral("Style"), cbBlockStyle);
    AddLabelled(top, 1, QStringLiteral("Highlight type"), cbDynHighlight);
    chHighlight = MakeCheck(QStringLiteral("Highlight lines of block"), "chHighlight", Page);
    chInvertColors = MakeCheck(QStringLiteral("Invert colors of selection"), "chInvertColors", Page);
    top->addWidget(chHighlight, 0, 2);
    top->addWidget(chInvertColors, 1, 2);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    auto* active = new QGroupBox(QStringLiteral("Active highlighting"), Page);
    active->setObjectName(QStringLiteral("gbActiveHighlight"));
    auto* activeGrid = new QGridLayout(active);
    // As with the list above, the position is the stored value, here a THighlightPos.
    cbHighlightPos = MakeChoice("cbHighlightPos",
                                {QStringLiteral("Any position (always)"), QStringLiteral("Bounds of the range"),
                                 QStringLiteral("Bounding tokens"), QStringLiteral("In the range"),
                                 QStringLiteral("Begin of bounding tokens"), QStringLiteral("Out of range")},
                                active);
    AddLabelled(activeGrid, 0, QStringLiteral("Caret position"), cbHighlightPos);
    chDynSelectMin = MakeCheck(QStringLiteral("Select minimal range"), "chDynSelectMin", active);
    activeGrid->addWidget(chDynSelectMin, 0, 2);
    activeGrid->setColumnStretch(1, 1);
    layout->addWidget(active);

    auto* tree = new QGroupBox(QStringLiteral("Syntax tree decoration"), Page);
    tree->setObjectName(QStringLiteral("gbTreeDecoration"));
    auto* treeGrid = new QGridLayout(tree);
    cbTreeItemStyle = MakeList("cbTreeItemStyle", tree);
    cbTreeGroupStyle = MakeList("cbTreeGroupStyle", tree);
    seTreeItemImage = MakeNumber("seTreeItemImage", -1, 1, tree);
    seTreeGroupImage = MakeNumber("seTreeGroupImage", -1, 1, tree);
    treeGrid->addWidget(new QLabel(QStringLiteral("Style"), tree), 0, 1);
    treeGrid->addWidget(new QLabel(QStringLiteral("Image index"), tree), 0, 2);
    treeGrid->addWidget(MakeLabel(QStringLiteral("Item:"), cbTreeItemStyle), 1, 0);
    treeGrid->addWidget(cbTreeItemStyle, 1, 1);
    treeGrid->addWidget(seTreeItemImage, 1, 2);
    treeGrid->addWidget(MakeLabel(QStringLiteral("Group:"), cbTreeGroupStyle), 2, 0);
    treeGrid->addWidget(cbTreeGroupStyle, 2, 1);
    treeGrid->addWidget(seTreeGroupImage, 2, 2);
    treeGrid->setColumnStretch(1, 1);
    layout->addWidget(tree);

    auto* pen = new QGroupBox(QStringLiteral("Pen"), Page);
    pen->setObjectName(QStringLiteral("gbPen"));
    auto* penGrid = new QGridLayout(pen);
    chUseCustomPen = MakeCheck(QStringLiteral("Use custom pen"), "chUseCustomPen", pen);
    sePenWidth = MakeNumber("sePenWidth", 0, 1, pen);
    // A spin box clamps what it is given, so a rule with a pen width of 25 shows 20. Showing it
    // does not change the rule: ShowBlockRule empties FChangedNumbers after loading, and
    // CommitBlockFields writes just the numbers recorded there.
    sePenWidth->setMaximum(20);
    cbPenColor = new TColorBox(false, pen);
    cbPenColor->setObjectName(QStringLiteral("cbPenColor"));
    // The entries follow the pen styles one for one.
    cbPenStyle = MakeChoice("cbPenStyle",
                            {QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"),
                             QStringLiteral("DashDot"), QStringLiteral("DashDotDot"), QStringLiteral("Clear"),
                             QStringLiteral("InsideFrame")},
                            pen);
    penGrid->addWidget(chUseCustomPen, 0, 0, 1, 2);
    AddLabelled(penGrid, 1, QStringLiteral("Width"), sePenWidth);
    AddLabelled(penGrid, 1, QStringLiteral("Color"), cbPenColor, 2);
    AddLabelled(penGrid, 1, QStringLiteral("Style"), cbPenStyle, 4);
    penGrid->setColumnStretch(3, 1);
    penGrid->setColumnStretch(5, 1);
    layout->addWidget(pen);
    layout->addStretch(1);
}

// ---- writing ----

void TSyntLexerDlg::ConnectBlockFields()
{
    // Selecting another rule reloads the page. A new name or order only needs the lists refilled,
    // since they show the rules by display name and in collection order.
    SyntColFrameBlocks->OnChange = [this](QObject*) { ShowBlockRule(); };
    SyntColFrameBlocks->OnChangeName = [this](QObject*) { FillBlockLists(); };
    SyntColFrameBlocks->OnChangeOrder = [this](QObject*) { FillBlockLists(); };

    // A combo box emits this signal for changes made by code as well as by the user, which is why
    // the loading code raises FSelfChange or blocks the signals. The index is -1 when the box has
    // no current entry, and the handlers skip that so a missing selection never overwrites a value
    // in the rule.
    connect(cbBlockType, &QComboBox::currentIndexChanged, this, [this](int index) {
        EditBlock([&](TTagBlockCondition* rule) {
            if (index < 0)
                return;
            // The type has to be stored first, because both calls below read it back from the
            // rule. Refilling is needed since only range starts are offered as parents: a rule
            // changed from range start to range end drops out of the parent lists, and its own
            // list switches from range ends to range starts.
            rule->SetBlockType(TTagBlockType(index));
            ApplyBlockEnabling();
            FillBlockLists();
        });
    });
    connect(cbBlockParent, &QComboBox::currentIndexChanged, this, [this](int index) {
        EditBlock([&](TTagBlockCondition* rule) {
            // The entry is translated back to the block it was filled with; the "-" entry at the
            // top was stored with a null pointer.
            if (index >= 0)
                rule->SetBlock(BlockOfEntry(cbBlockParent, index));
        });
    });
    connect(cbRangeCond, &QComboBox::currentIndexChanged, this, [this](int index) {
        EditBlock([&](TTagBlockCondition* rule) {
            // The same property takes the partner in both directions: the end for a range start,
            // the start for a range end.
            if (index >= 0)
                rule->SetBlockEndCond(BlockOfEntry(cbRangeCond, index));
        });
    });
    connect(cbGrammaRule, &QComboBox::currentIndexChanged, this, [this](int index) {
        EditBlock([&](TTagBlockCondition* rule) {
            // The link to a grammar rule is kept as a name, not as a pointer. The first entry of
            // the list is blank, so choosing it stores an empty name.
            if (index >= 0)
                rule->SetGrammaRuleName(cbGrammaRule->itemText(index));
        });
    });
    connect(cbChangeTokenType, &QComboBox::currentIndexChanged, this, [this](int index) {
        // "-" is entry 0: the token keeps its type.
        EditBlock([&](TTagBlockCondition* rule) {
            // Entry 3 stores token type 2, and entry 0 stores -1. ShowBlockRule adds the 1 back,
            // so the two places must change together.
            if (index >= 0)
                rule->SetTokenType(index - 1);
        });
    });
    connect(cbLinePos, &QComboBox::currentIndexChanged, this, [this](int index) {
        EditBlock([&](TTagBlockCondition* rule) {
            if (index >= 0)
                rule->SetLinePos(TLineBreakPos(index));
        });
    });
    connect(cbAutoCloseMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        EditBlock([&](TTagBlockCondition* rule) {
            if (index < 0)
                return;
            // The mode is stored before the enabling is recomputed, because the text memo is
            // enabled only for a range start whose mode is not acmDisabled.
            rule->SetAutoCloseMode(TAutoCloseMode(index));
            ApplyBlockEnabling();
        });
    });
    connect(cbDynHighlight, &QComboBox::currentIndexChanged, this, [this](int index) {
        EditBlock([&](TTagBlockCondition* rule) {
            if (index >= 0)
                rule->SetDynHighlight(TDynamicHighlight(index));
        });
    });
    connect(cbHighlightPos, &QComboBox::currentIndexChanged, this, [this](int index) {
        EditBlock([&](TTagBlockCondition* rule) {
            if (index >= 0)
                rule->SetHighlightPos(THighlightPos(index));
        });
    });
    connect(cbBlockStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        EditBlock([&](TTagBlockCondition* rule) {
            // This style is handed over as an object found from the entry, unlike the two tree
            // styles below, which go by their text.
            if (index >= 0)
                rule->SetStyle(StyleOfEntry(cbBlockStyle, index));
        });
    });
    // The tree styles are kept by name: the lexer finds the style ("-" names none).
    connect(cbTreeItemStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        EditBlock([&](TTagBlockCondition* rule) {
            if (index >= 0)
                rule->SetTreeItemStyle(cbTreeItemStyle->itemText(index));
        });
    });
    connect(cbTreeGroupStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        EditBlock([&](TTagBlockCondition* rule) {
            if (index >= 0)
                rule->SetTreeGroupStyle(cbTreeGroupStyle->itemText(index));
        });
    });
    connect(cbPenColor, &TColorBox::ColorChosen, this,
            [this](TColor color) { EditBlock([&](TTagBlockCondition* rule) { rule->Pen()->SetColor(color); }); });
    // Pen settings are written into the pen object the rule owns or refers to, reached through
    // Pen(), rather than through setters of the rule.
    connect(cbPenStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        EditBlock([&](TTagBlockCondition* rule) {
            if (index >= 0)
                rule->Pen()->SetStyle(TPenStyle(index));
        });
    });

    // Check boxes whose only effect is one boolean property are paired with its setter here. A box
    // that also changes which controls are enabled needs its own handler, as "Initially closed"
    // has below.
    const std::pair<QCheckBox*, void (TTagBlockCondition::*)(bool)> flags[] = {
        {chSameIdent, &TTagBlockCondition::SetSameIdent},
        {chRefToCondEnd, &TTagBlockCondition::SetRefToCondEnd},
        {chBlockStrictParent, &TTagBlockCondition::SetStrictParent},
        {chBlockNotParent, &TTagBlockCondition::SetNotParent},
        {chCancelNextRules, &TTagBlockCondition::SetCancelNextRules},
        {chBlockAlwaysEnabled, &TTagBlockCondition::SetAlwaysEnabled},
        {chAutoCloseInternal, &TTagBlockCondition::SetAutoCloseInternal},
        {chEndOfTextClose, &TTagBlockCondition::SetEndOfTextClose},
        {chSelfClose, &TTagBlockCondition::SetSelfClose},
        {chDisplayInTree, &TTagBlockCondition::SetDisplayInTree},
        {chNotCollapsed, &TTagBlockCondition::SetNotCollapsed},
        {chDrawStaple, &TTagBlockCondition::SetDrawStaple},
        {chIgnoreAsParent, &TTagBlockCondition::SetIgnoreAsParent},
        {chDynSelectMin, &TTagBlockCondition::SetDynSelectMin},
        {chHighlight, &TTagBlockCondition::SetHighlight},
        {chInvertColors, &TTagBlockCondition::SetInvertColors},
        {chUseCustomPen, &TTagBlockCondition::SetUseCustomPen},
    };
    // The init capture copies the member pointer into the lambda. The table is local to this
    // method, so a reference into it would dangle by the time a box is toggled.
    for (const auto& [check, setter] : flags)
        connect(check, &QCheckBox::toggled, this, [this, setter = setter](bool on) {
            EditBlock([&](TTagBlockCondition* rule) { (rule->*setter)(on); });
        });
    // A range that starts closed has no end rule to choose.
    connect(chNoEndRule, &QCheckBox::toggled, this, [this](bool on) {
        // The flag goes into the rule before ApplyBlockEnabling reads it: turning it on for a
        // range start disables the range end list, turning it off enables the list again.
        EditBlock([&](TTagBlockCondition* rule) {
            rule->SetNoEndRule(on);
            ApplyBlockEnabling();
        });
    });
    // The memo writes its whole text at each change, unlike the line edits, which wait until
    // editing is finished. There is therefore nothing of it to write in CommitBlockFields.
    edAutoCloseText->Core()->OnChange = [this](TSyntMemoCore*) {
        EditBlock([&](TTagBlockCondition* rule) { rule->SetAutoCloseText(edAutoCloseText->Text()); });
    };

    // Written when left after a change.
    for (QSpinBox* spin : {seIdentIndex, seBlockOffset, seGroupIndex, seTreeItemImage, seTreeGroupImage, sePenWidth}) {
        // A change only notes which box was touched, once per box however many steps it takes.
        // Clicking the arrows from 3 to 5 adds one entry, and the value 5 is read when the change
        // is committed.
        connect(spin, &QSpinBox::valueChanged, this, [this, spin] {
            Edit([&] {
                if (!FChangedNumbers.contains(spin))
                    FChangedNumbers.append(spin);
            });
        });
        // Qt sends editingFinished on Enter or when focus is lost. Whichever field sends it, the
        // commit writes all pending numbers and texts, not just that field.
        connect(spin, &QSpinBox::editingFinished, this, [this] { CommitBlockFields(); });
    }
    // Text fields need no list of changes, because QLineEdit keeps a modified flag that typing
    // sets and setText clears.
    for (QLineEdit* edit : {edNameFmt, edGroupFmt, edCollapseFmt})
        connect(edit, &QLineEdit::editingFinished, this, [this] { CommitBlockFields(); });

    ConnectConditions();
}

void TSyntLexerDlg::CommitBlockFields()
{
    // The list is taken and emptied in one step, before the check for a rule. Changes noted while
    // no rule was shown are thus dropped and cannot reach a rule shown later.
    const QList<QSpinBox*> numbers = std::exchange(FChangedNumbers, {});
    // The target is the rule the controls were loaded from, not the one selected in the list. When
    // ShowBlockRule calls this after a selection change, the list already points at the new rule
    // while the fields still hold input for the old one.
    TTagBlockCondition* rule = FShownBlock;
    if (!rule)
        return;
    // Each box is matched to its property by pointer. A spin box added to the loop in
    // ConnectBlockFields also needs a branch here, or its changes are noted and then discarded.
    for (QSpinBox* spin : numbers) {
        const int value = spin->value();
        if (spin == seIdentIndex)
            rule->SetIdentIndex(value);
        else if (spin == seBlockOffset)
            rule->SetBlockOffset(value);
        else if (spin == seGroupIndex)
            rule->SetGroupIndex(value);
        else if (spin == seTreeItemImage)
            rule->SetTreeItemImage(value);
        else if (spin == seTreeGroupImage)
            rule->SetTreeGroupImage(value);
        else if (spin == sePenWidth)
            rule->Pen()->SetWidth(value);
    }
    const std::pair<QLineEdit*, void (TTagBlockCondition::*)(const QString&)> texts[] = {
        {edNameFmt, &TTagBlockCondition::SetNameFmt},
        {edGroupFmt, &TTagBlockCondition::SetGroupFmt},
        {edCollapseFmt, &TTagBlockCondition::SetCollapseFmt},
    };
    // Only fields the user has typed in are written, so a commit caused by one field leaves the
    // properties behind the others untouched.
    for (const auto& [edit, setter] : texts)
        if (edit->isModified()) {
            (rule->*setter)(edit->text());
            // Clearing the flag keeps the next commit from writing the same text again.
            edit->setModified(false);
        }
}

// ---- showing ----

TTagBlockCondition* TSyntLexerDlg::SelectedBlockRule() const
{
    // The cast yields null when nothing is selected or the item is of another class, so callers
    // test the result before using it.
    return qobject_cast<TTagBlockCondition*>(SyntColFrameBlocks->Current());
}

void TSyntLexerDlg::ShowBlockRule()
{
    TTagBlockCondition* rule = SelectedBlockRule();
    if (!rule)
        return;
    // What was typed for the rule shown before belongs to that rule.
    CommitBlockFields();
    // Pending condition input is also flushed before the switch to the new rule.
    CommitConditionKeys();
    // The pointer moves only after the commits above, since CommitBlockFields writes into whatever
    // FShownBlock points to.
    FShownBlock = rule;
    // Setting the controls emits the same signals as user input. The flag marks these changes as
    // the dialog's own while the values are loaded.
    FSelfChange = true;
    cbBlockType->setCurrentIndex(int(rule->BlockType()));
    seIdentIndex->setValue(rule->IdentIndex());
    seBlockOffset->setValue(rule->BlockOffset());
    seGroupIndex->setValue(rule->GroupIndex());
    // The name must match exactly, including case. If no grammar rule has that name, findText
    // returns -1 and the box shows no selection, while the rule keeps its name.
    cbGrammaRule->setCurrentIndex(cbGrammaRule->findText(rule->GrammaRuleName(), Qt::MatchFixedString | Qt::MatchCaseSensitive));
    // Type -1 becomes entry 0, "-", and type 2 becomes entry 3. A type beyond the list, such as 4
    // when there are 5 entries, gives 5 and is shown as no selection.
    const int typeEntry = rule->TokenType() + 1;
    cbChangeTokenType->setCurrentIndex(typeEntry >= 0 && typeEntry < cbChangeTokenType->count() ? typeEntry : -1);
    cbLinePos->setCurrentIndex(int(rule->LinePos()));
    chSameIdent->setChecked(rule->SameIdent());
    chRefToCondEnd->setChecked(rule->RefToCondEnd());
    chBlockStrictParent->setChecked(rule->StrictParent());
    chBlockNotParent->setChecked(rule->NotParent());
    chCancelNextRules->setChecked(rule->CancelNextRules());
    chBlockAlwaysEnabled->setChecked(rule->AlwaysEnabled());

    // setText resets the modified flag, so text loaded here is not taken for typed text by the
    // next commit.
    edNameFmt->setText(rule->NameFmt());
    edGroupFmt->setText(rule->GroupFmt());
    edCollapseFmt->setText(rule->CollapseFmt());
    chAutoCloseInternal->setChecked(rule->AutoCloseInternal());
    chEndOfTextClose->setChecked(rule->EndOfTextClose());
    chSelfClose->setChecked(rule->SelfClose());
    chNoEndRule->setChecked(rule->NoEndRule());
    chDisplayInTree->setChecked(rule->DisplayInTree());
    chNotCollapsed->setChecked(rule->NotCollapsed());
    chDrawStaple->setChecked(rule->DrawStaple());
    chIgnoreAsParent->setChecked(rule->IgnoreAsParent());

    auto selectObject = [](QComboBox* box, QObject* object) {
        // findData returns -1 for an object that is not in the list; the box then falls back to
        // its first entry instead of showing nothing. Passing the object as a QObject pointer
        // gives the lookup the common base type.
        box->setCurrentIndex(std::max(0, box->findData(QVariant::fromValue(object))));
    };
    selectObject(cbBlockStyle, rule->Style());
    selectObject(cbTreeItemStyle, rule->TreeItemStyleObj());
    selectObject(cbTreeGroupStyle, rule->TreeGroupStyleObj());
    cbDynHighlight->setCurrentIndex(int(rule->DynHighlight()));
    cbHighlightPos->setCurrentIndex(int(rule->HighlightPos()));
    chDynSelectMin->setChecked(rule->DynSelectMin());
    chHighlight->setChecked(rule->Highlight());
    chInvertColors->setChecked(rule->InvertColors());
    seTreeItemImage->setValue(rule->TreeItemImage());
    seTreeGroupImage->setValue(rule->TreeGroupImage());
    chUseCustomPen->setChecked(rule->UseCustomPen());
    sePenWidth->setValue(rule->Pen()->Width());
    cbPenColor->SetSelected(rule->Pen()->Color());
    cbPenStyle->setCurrentIndex(int(rule->Pen()->Style()));
    // The setValue calls above may have reported changes. Nothing typed is lost by emptying the
    // list, because the user's pending numbers were committed at the start.
    FChangedNumbers.clear();
    FSelfChange = false;

    FillConditionList(0);
    // The lists take their entries and selection from the rule now selected, so they are refreshed
    // on each change of rule and not just when the collection changes.
    FillBlockLists();
    ApplyBlockEnabling();

    // The flag goes up again for the controls loaded last. The memo reports its text through
    // OnChange, which would otherwise look like an edit of the rule.
    FSelfChange = true;
    cbAutoCloseMode->setCurrentIndex(int(rule->AutoCloseMode()));
    edAutoCloseText->SetText(rule->AutoCloseText());
    edAutoCloseText->SetModified(false);
    BlockStatesFrame->SetRule(rule);
    FSelfChange = false;
}

void TSyntLexerDlg::ApplyBlockEnabling()
{
    // States are computed from the rule, not from the controls. That lets ShowBlockRule call this
    // before it has set the auto close list, and it is why handlers store their value before
    // calling.
    const TTagBlockCondition* rule = SelectedBlockRule();
    if (!rule)
        return;
    const TTagBlockType type = rule->BlockType();
    const bool start = type == btRangeStart;
    const bool end = type == btRangeEnd;
    EnableField(seBlockOffset, start || end);
    // A style can be chosen for every block type except a range end.
    EnableField(cbBlockStyle, !end);
    EnableField(cbTreeItemStyle, start);
    EnableField(cbTreeGroupStyle, start);
    // A range end can always choose its start. A range start can choose its end unless it is
    // marked as having no end rule; the list then stays visible but disabled.
    EnableField(cbRangeCond, end || (start && !rule->NoEndRule()));
    // These settings describe a whole range and are edited on the rule that opens it, so the other
    // three block types disable them. The list type is spelled out because the controls have
    // different classes, from which no common element type could be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{
             edNameFmt, edGroupFmt, edCollapseFmt, chEndOfTextClose, chNotCollapsed, chHighlight, chInvertColors,
             chDisplayInTree, chDrawStaple, chSelfClose, chNoEndRule, chIgnoreAsParent, chDynSelectMin,
             cbDynHighlight, cbHighlightPos, cbAutoCloseMode})
        EnableField(control, start);
    EnableField(chSameIdent, end);
    EnableField(chAutoCloseInternal, start || end);
    // Two conditions must hold: the rule opens a range and its closing mode is not the disabled
    // one. Changing either the block type or the mode therefore has to run this method again.
    EnableField(edAutoCloseText, start && rule->AutoCloseMode() != acmDisabled);

    // The caption names the partner, so a range start shows "Range end condition" and a range end
    // shows "Range start condition".
    lbRangeEndCond->setVisible(start);
    lbRangeStartCond->setVisible(end);
    cbRangeCond->setVisible(start || end);
    // The line position and token type controls share grid cells, and their visibility tests
    // exclude each other. For range starts and range ends both pairs are hidden.
    lbLinePos->setVisible(type == btLineBreak);
    cbLinePos->setVisible(type == btLineBreak);
    lbChangeTokenType->setVisible(type == btTagDetect);
    cbChangeTokenType->setVisible(type == btTagDetect);
}

// ---- the lists ----

void TSyntLexerDlg::FillBlockLists()
{
    // The former state is kept and put back, so a caller that had already raised the flag does not
    // find it lowered afterwards.
    const bool self = std::exchange(FSelfChange, true);
    // A block rule can be the parent of token rules, block rules and sub-rules, so the three
    // parent lists are rebuilt together. Each is paired with the item selected on its own page,
    // which supplies the entry to select.
    const std::pair<QComboBox*, TRuleCollectionItem*> lists[] = {
        {cbTokenParent, SelectedTokenRule()},
        {cbBlockParent, SelectedBlockRule()},
        {cbSubParent, SelectedSubRule()},
    };
    TBlockRuleCollection* blocks = FSynt->BlockRules();
    for (const auto& [box, owner] : lists) {
        // An empty combo box makes its first added item current and signals index 0. The handler
        // of a parent list would read that as the user choosing "-", so the box is silenced while
        // it is rebuilt.
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItem(QStringLiteral("-"), QVariant::fromValue(AsObject(nullptr)));
        // Only rules that open a range can be parents. With rules A (range start), B (range end)
        // and C (range start), the list becomes "-", A, C, so an entry's position is not the
        // rule's index; the object is stored with the entry for that reason.
        for (int i = 0; i < blocks->Count(); ++i)
            if (blocks->Items(i)->BlockType() == btRangeStart)
                box->addItem(blocks->Items(i)->DisplayName(), QVariant::fromValue(AsObject(blocks->Items(i))));
        // With no item selected, or with a parent that is not among the entries, the box shows
        // "-".
        box->setCurrentIndex(owner ? std::max(0, box->findData(QVariant::fromValue(AsObject(owner->Block())))) : 0);
    }
    FSelfChange = self;
    // The range list also shows block rules by name and type, so it has to follow the same
    // changes. It silences its own box and does not depend on the flag just restored.
    FillRangeCondList();
}

void TSyntLexerDlg::FillRangeCondList()
{
    // The blocker lasts until the method returns, including the early return, so neither clearing
    // nor selecting reaches the handler that writes the range partner.
    const QSignalBlocker quiet(cbRangeCond);
    cbRangeCond->clear();
    cbRangeCond->addItem(QStringLiteral("-"), QVariant::fromValue(AsObject(nullptr)));
    // Without a selected rule the list keeps just the "-" entry.
    const TTagBlockCondition* rule = SelectedBlockRule();
    if (!rule)
        return;
    // A range start is closed by a range end and the other way round.
    const TTagBlockType type = rule->BlockType();
    // Tag detectors and line separators have no partner, so for them the list stays at "-";
    // ApplyBlockEnabling hides it as well.
    if (type == btRangeStart || type == btRangeEnd) {
        const TTagBlockType wanted = type == btRangeStart ? btRangeEnd : btRangeStart;
        TBlockRuleCollection* blocks = FSynt->BlockRules();
        for (int i = 0; i < blocks->Count(); ++i)
            if (blocks->Items(i)->BlockType() == wanted)
                cbRangeCond->addItem(blocks->Items(i)->DisplayName(), QVariant::fromValue(AsObject(blocks->Items(i))));
    }
    // The partner is looked up by object, and "-" is selected when the rule has none or it is not
    // listed.
    cbRangeCond->setCurrentIndex(std::max(0, cbRangeCond->findData(QVariant::fromValue(AsObject(rule->BlockEndCond())))));
}

void TSyntLexerDlg::FillGrammaRuleList()
{
    // Rebuilding the list must not look like a choice, since the handler would store the text of
    // the entry that becomes current, here the blank one, as the rule's grammar name.
    const QSignalBlocker quiet(cbGrammaRule);
    cbGrammaRule->clear();
    // The blank entry lets the user remove the link to a grammar rule, and it matches a rule whose
    // grammar name is empty.
    cbGrammaRule->addItem(QString());
    const TGrammaAnalyzer* gramma = FSynt->Gramma();
    for (int r = 0; r < gramma->GrammaCount(); ++r)
        cbGrammaRule->addItem(gramma->GrammaRules(r)->Name());
    // The selection is restored by name with the same exact match as in ShowBlockRule. With no
    // rule selected the box shows no entry at all, which differs from the blank entry at index 0.
    if (const TTagBlockCondition* rule = SelectedBlockRule())
        cbGrammaRule->setCurrentIndex(
            cbGrammaRule->findText(rule->GrammaRuleName(), Qt::MatchFixedString | Qt::MatchCaseSensitive));
    else
        cbGrammaRule->setCurrentIndex(-1);
}
