/*
 * Shows one editor's settings in a form and writes them back: in full to that editor, and to the
 * others just where the user changed something. The kOptionRows table creates the option boxes,
 * and OptionBoxes and FBoxOptions follow its order index by index. LoadFrom fills the controls and
 * then keeps a snapshot of them in FLoaded and in two font copies. Write compares the controls
 * with that snapshot when given one. Execute sets the order: load, run the dialog, ApplyTo for the
 * main editor, ApplyChangesTo for the rest.
 */
#include "editing/dialogs/ecCustSyntMemoDlg.h"

#include "editing/dialogs/ecColorBox.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecTabList.h"
#include "platform/ButtonRow.h"
#include "platform/ExceptionReport.h"
#include "platform/Font.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>
#include <memory>

namespace {

// Tells whether a row's box stands for an option bit (bpNone) or for a property of the memo that
// has a setter of its own.
enum TBoxedProperty { bpNone, bpReplaceMode, bpWordWrap };

// The place of a row in the table becomes its index in OptionBoxes and the number in the object
// name of a plain option box. Inserting a row therefore renames the option boxes after it. A null
// Hint leaves the box without a tooltip.
struct TOptionRow {
    const char* Caption;
    TSyntaxMemoOption Option;
    TBoxedProperty Property;
    const char* Hint;
};

// The boxes in the order the dialog shows them; the two property rows carry no option.
const TOptionRow kOptionRows[] = {
    {"Auto indent mode", soAutoIndentMode, bpNone,
     "Positions the cursor under the first nonblank character of the preceding nonblank line when you press "
     "Enter"},
    {"Backspace unindents", soBackUnindent, bpNone,
     "Aligns the insertion point to the previous indentation level (outdents it) when you press Backspace, if "
     "the cursor is on the first nonblank character of a line."},
    {"Overwrite mode", TSyntaxMemoOption(0), bpReplaceMode,
     "Specifies how user text input must be inserted in the editor text."},
    {"Group undo", soGroupUndo, bpNone,
     "Undoes your last editing command as well as any subsequent editing commands of the same type, if you "
     "press Alt+Backspace."},
    {"Double click line", soDoubleClickLine, bpNone,
     "Highlights the line when you double-click any character in the line. If disabled, only the selected word "
     "is highlighted."},
    {"Fixed line height", soFixedLineHeight, bpNone, nullptr},
    {"Persistent blocks", soPersistentBlocks, bpNone,
     "Keeps marked blocks selected even when the cursor is moved using the arrow keys, until a new block is "
     "selected."},
    {"Overwrite blocks", soOverwriteBlocks, bpNone,
     "Replaces a marked block of text with whatever is typed next. If Persistent Blocks is also selected, text "
     "you enter is appended following the currently selected block."},
    {"Keep caret in text", soKeepCaretInText, bpNone, "Allows move caret only into text like in Memo."},
    {"Copy to clipboard as RTF", soCopyAsRTF, bpNone, "Copies selected text also in RTF format."},
    {"Enable column selection", soEnableBlockSel, bpNone, "Enabled column selection mode."},
    {"Hide selection (no focus)", soHideSelection, bpNone, "Hides selection when editor loses focus."},
    {"Hide dynamic (no focus)", soHideDynamic, bpNone, "Hides dynamic highlighting when editor loses focus."},
    {"Enable text dragging", soDragText, bpNone, "Enables drag&drop operation for text movement."},
    {"Collapse empty lines", soCallapseEmptyLines, bpNone,
     "Collapse empty lines after text range when this rang have been collapsed."},
    {"Keep trailing blanks", soKeepTrailingBlanks, bpNone, "Keeps any blanks you might have at the end of a line."},
    {"Group redo", soGroupRedo, bpNone, "If it is set Redo will involve group of changes."},
    {"Float markers", soFloatMarkers, bpNone,
     "If it is set markers are linked to text, so they will move with text during editing. Otherwise they are "
     "linked to caret position, and stay unchanged during editing. Also markers save scroll position."},
    {"Undo after save", soUndoAfterSave, bpNone,
     "Stay undo buffer unchanged after save with TCustomSyntaxMemo.SaveToFile method."},
    {"Disable selection", soDisableSelection, bpNone, "Disables any selection."},
    {"Show caret in read only mode", soAlwaysShowCaret, bpNone, "Shows caret in read only mode."},
    {"Draw current line focus", soDrawCurLineFocus, bpNone,
     "Draws focus rectangle around current line when editor have focus."},
    {"Hide cursor on type", soHideCursorOnType, bpNone,
     "Hides mouse cursor when user type text and mouse cursor within client area."},
    {"Scroll to last line", soScrollLastLine, bpNone,
     "When it is true you may scroll to last line of text, otherwise you can scroll to last page. When this "
     "option is off and total text height less then client height vertical scroll bar will be hidden."},
    {"Greedy selection", soGreedySelect, bpNone,
     "If this option is set selection will contain extra column/line during column/line selection modes."},
    {"Keep selection mode", soKeepSelMode, bpNone, "Selection enabled for caret movement commands (like in BRIEF)."},
    {"Smart caret", soSmartCaret, bpNone,
     "Acts on the caret movement (up, down, line start, line end). Caret is moved to the nearest position on "
     "the screen."},
    {"Word break on right margin", soBreakOnRightMargin, bpNone,
     "Determines whether text wraps (word-wrap mode) on the right margin instead of right side of client area."},
    {"Optimal fill", soOptimalFill, bpNone,
     "Begins every auto indented line with the minimum number of characters possible, using tabs and spaces as "
     "necessary."},
    {"Word wrap", TSyntaxMemoOption(0), bpWordWrap,
     "Determines whether the editor wraps text at the right side of text area."},
    {"Fixed column move", soFixedColumnMove, bpNone,
     "Keeps X position of caret before editing text, this position is used when moving up/down caret."},
    {"Variable horizontal scroll bar", soVariableHorzScrollBar, bpNone,
     "Sets range of horizontal scroll bar to the maximal width of only visible lines. Hides horizontal scroll "
     "bar if visible lines fit client width."},
    {"Unindent keep align", soUnindentKeepAlign, bpNone,
     "Restricts unindent operation when at least one of lines can not be unindented."},
};

constexpr int kOptionColumns = 3;

QString Text(const char* S) { return QString::fromUtf8(S); }

QSpinBox* NumberField(QWidget* Parent, const char* Name, int Min, int Max, const char* Hint)
{
    auto* box = new QSpinBox(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    // The spin box clamps what it is given, so an editor's value outside Min to Max is shown, and
    // later read back, as the nearest limit.
    box->setRange(Min, Max);
    box->setToolTip(Text(Hint));
    return box;
}

QCheckBox* CheckBox(QWidget* Parent, const char* Name, const char* Caption, const char* Hint)
{
    auto* box = new QCheckBox(Text(Caption), Parent);
    box->setObjectName(QString::fromLatin1(Name));
    if (Hint)
        box->setToolTip(Text(Hint));
    return box;
}

TColorBox* ColorField(QWidget* Parent, const char* Name, const char* Hint)
{
    // These lists have no "None" entry. A clNone from the editor is still kept, as the value of
    // the custom entry, and Selected returns it unchanged.
    auto* box = new TColorBox(false, Parent);
    box->setObjectName(QString::fromLatin1(Name));
    box->setToolTip(Text(Hint));
    return box;
}

// The button shows the font it will write.
void ShowFont(QPushButton* Button, const TFont* Font) { Button->setFont(Font->ToQFont()); }

}  // namespace

TCustSyntMemoDlg::TCustSyntMemoDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("CustSyntMemoDlg"));
    setWindowTitle(QStringLiteral("Editor Options"));
    setModal(true);
    // The first two fonts are the ones the user edits and Write hands out. The loaded pair holds
    // their state at the end of LoadFrom, for comparison.
    FEditorFont = new TFont(this);
    FLineNumbersFont = new TFont(this);
    FLoadedEditorFont = new TFont(this);
    FLoadedLineNumbersFont = new TFont(this);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top, 1);

    gbOptions = new QGroupBox(QStringLiteral("Editor options"), this);
    gbOptions->setObjectName(QStringLiteral("gbOptions"));
    auto* options = new QGridLayout(gbOptions);
    // The division rounds up so that no row falls into a fourth column: 33 rows give (33 + 2) / 3
    // = 11 a column, and 34 would give 12.
    const int perColumn = (int(std::size(kOptionRows)) + kOptionColumns - 1) / kOptionColumns;
    for (const TOptionRow& row : kOptionRows) {
        // Taken before the box is added, so it equals the box's place in OptionBoxes and
        // FBoxOptions.
        const int index = int(OptionBoxes.size());
        auto* box = CheckBox(gbOptions, "", row.Caption, row.Hint);
        // The two property boxes are also kept under members of their own. These point to the same
        // objects as the entries in OptionBoxes, which lets boxChanged in Write find them.
        switch (row.Property) {
        case bpReplaceMode:
            cbReplaceMode = box;
            box->setObjectName(QStringLiteral("cbReplaceMode"));
            break;
        case bpWordWrap:
            cbWordWrap = box;
            box->setObjectName(QStringLiteral("cbWordWrap"));
            break;
        case bpNone: box->setObjectName(QStringLiteral("cbOption%1").arg(index)); break;
        }
        // The grid fills downwards, column by column: with 11 a column, index 12 goes to row 1 of
        // column 1.
        options->addWidget(box, index % perColumn, index / perColumn);
        OptionBoxes.push_back(box);
        // A property row adds an empty set. That keeps both lists the same length and makes the
        // option loops in LoadFrom and Write pass over it.
        FBoxOptions.push_back(row.Property == bpNone ? TSyntaxMemoOptions(row.Option) : TSyntaxMemoOptions());
    }
    top->addWidget(gbOptions, 3);

    auto* side = new QVBoxLayout;
    top->addLayout(side, 1);

    gbGutter = new QGroupBox(QStringLiteral("Gutter"), this);
    gbGutter->setObjectName(QStringLiteral("gbGutter"));
    auto* gutter = new QFormLayout(gbGutter);
    cbGutterVisible = CheckBox(gbGutter, "cbGutterVisible", "Visible",
                               "Specifies whether gutter with all objects is visible.");
    cbGutterColor = ColorField(gbGutter, "cbGutterColor", "Specifies color of the gutter.");
    seGutterWidth = NumberField(gbGutter, "seGutterWidth", 0, 1000, "Specifies width of the gutter.");
    gutter->addRow(cbGutterVisible);
    gutter->addRow(QStringLiteral("Color:"), cbGutterColor);
    gutter->addRow(QStringLiteral("Width:"), seGutterWidth);
    side->addWidget(gbGutter);

    gbRightMargin = new QGroupBox(QStringLiteral("Right margin"), this);
    gbRightMargin->setObjectName(QStringLiteral("gbRightMargin"));
    auto* margin = new QFormLayout(gbRightMargin);
    cbRightMarginVisible = CheckBox(gbRightMargin, "cbRightMarginVisible", "Visible",
                                    "Specifies whether right margin is visible.");
    cbRightMarginColor = ColorField(gbRightMargin, "cbRightMarginColor", "Specifies the color of right margin line.");
    seRightMargin = NumberField(gbRightMargin, "seRightMargin", 0, 1024, "Specifies right margin position in characters.");
    margin->addRow(cbRightMarginVisible);
    margin->addRow(QStringLiteral("Color:"), cbRightMarginColor);
    margin->addRow(QStringLiteral("Position:"), seRightMargin);
    side->addWidget(gbRightMargin);

    gbFonts = new QGroupBox(QStringLiteral("Fonts"), this);
    gbFonts->setObjectName(QStringLiteral("gbFonts"));
    auto* fonts = new QVBoxLayout(gbFonts);
    btnEditorFont = new QPushButton(QStringLiteral("&Editor font"), gbFonts);
    btnEditorFont->setObjectName(QStringLiteral("btnEditorFont"));
    btnLineNumbersFont = new QPushButton(QStringLiteral("&Line numbers"), gbFonts);
    btnLineNumbersFont->setObjectName(QStringLiteral("btnLineNumbersFont"));
    cbLineNumbers = CheckBox(gbFonts, "cbLineNumbers", "Line numeration", nullptr);
    cbNumberingStyle = new QComboBox(gbFonts);
    cbNumberingStyle->setObjectName(QStringLiteral("cbNumberingStyle"));
    // The entries must stand in the order of the TLineNumberingStyle values, since LoadFrom and
    // Write convert between index and style by a plain cast.
    cbNumberingStyle->addItems({QStringLiteral("Default"), QStringLiteral("BDS style"), QStringLiteral("Each 5"),
                                QStringLiteral("Only current")});
    cbNumberingStyle->setToolTip(QStringLiteral("Specifies lines numeration style."));
    cbBackColor = ColorField(gbFonts, "cbBackColor", "Specifies the background color of the control.");
    auto* backLabel = new QLabel(QStringLiteral("Background Color"), gbFonts);
    backLabel->setBuddy(cbBackColor);
    for (QWidget* w : std::initializer_list<QWidget*>{btnEditorFont, btnLineNumbersFont, cbLineNumbers,
                                                      cbNumberingStyle, backLabel, cbBackColor})
        fonts->addWidget(w);
    side->addWidget(gbFonts);
    side->addStretch(1);

    // The fields without a group, under the options.
    auto* fields = new QGridLayout;
    seUndoLimit = NumberField(this, "seUndoLimit", 0, INT_MAX, "Specifies the number of keystrokes that can be undone.");
    edTabStops = new QLineEdit(this);
    edTabStops->setObjectName(QStringLiteral("edTabStops"));
    edTabStops->setToolTip(QStringLiteral("List of Tab Stops"));
    cbTabMode = new QComboBox(this);
    cbTabMode->setObjectName(QStringLiteral("cbTabMode"));
    // The same holds for TTabMode: the index of an entry is the numeric value of the mode.
    cbTabMode->addItems({QStringLiteral("Use TAB character"), QStringLiteral("Insert spaces"),
                         QStringLiteral("Dialog behaviour"), QStringLiteral("Smart Tab")});
    cbTabMode->setToolTip(QStringLiteral("Specifies action when user presses Tab key."));
    seCollapseLevel = NumberField(this, "seCollapseLevel", -1, INT_MAX,
                                  "Specifies level of text ranges that will be affected by the \"Collapse all\" "
                                  "command.");
    seBlockIndent = NumberField(this, "seBlockIndent", 0, INT_MAX, "Specifies the number of spaces to indent a marked block.");
    // Pairs captions with fields so that one loop can label and place them. The fields must exist
    // before this table is built, because it copies their pointers.
    const struct {
        const char* caption;
        QWidget* field;
    } labelled[] = {{"&Undo limit:", seUndoLimit},     {"Tab &stops:", edTabStops},
                    {"&Tab mode:", cbTabMode},         {"Colla&pse level:", seCollapseLevel},
                    {"&Block indent:", seBlockIndent}};
    int at = 0;
    for (const auto& l : labelled) {
        auto* label = new QLabel(Text(l.caption), this);
        label->setBuddy(l.field);
        // Three pairs fit on a line, with labels in even columns and fields in odd ones. The third
        // pair (2) goes to columns 4 and 5 of row 0, the fourth (3) to columns 0 and 1 of row 1.
        fields->addWidget(label, at / 3, (at % 3) * 2);
        fields->addWidget(l.field, at / 3, (at % 3) * 2 + 1);
        ++at;
    }
    // Columns 1, 3 and 5 hold the fields, so spare width goes to them and not to the labels.
    for (int c = 1; c < 6; c += 2)
        fields->setColumnStretch(c, 1);
    layout->addLayout(fields);

    // Creates the buttons and stores them in btnOK and btnCancel, which the connections below
    // need.
    layout->addLayout(MakeButtonRow(this, TRowEnter::First,
                                    {{&btnOK, QStringLiteral("&OK"), QStringLiteral("btnOK")},
                                     {&btnCancel, QStringLiteral("&Cancel"), QStringLiteral("btnCancel")}}));
    // OK goes through the dialog's own accept, which may refuse to close. Cancel needs no undoing,
    // because the editor is not touched while the dialog is open.
    connect(btnOK, &QPushButton::clicked, this, &TCustSyntMemoDlg::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnEditorFont, &QPushButton::clicked, this, [this] { ChooseFont(btnEditorFont); });
    connect(btnLineNumbersFont, &QPushButton::clicked, this, [this] { ChooseFont(btnLineNumbersFont); });
}

TCustSyntMemoDlg::~TCustSyntMemoDlg() = default;

// Collects the option bits that have a box. Bits outside this set are ones the dialog cannot
// change, and Write leaves them as the editor has them.
TSyntaxMemoOptions TCustSyntMemoDlg::BoxedOptions()
{
    TSyntaxMemoOptions boxed;
    for (const TOptionRow& row : kOptionRows)
        if (row.Property == bpNone)
            boxed |= row.Option;
    return boxed;
}

QCheckBox* TCustSyntMemoDlg::OptionBox(TSyntaxMemoOption Option) const
{
    // The test for 0 matters because the property rows hold an empty set: without it, asking for
    // option 0 would return the overwrite mode box instead of null.
    for (size_t i = 0; i < OptionBoxes.size(); ++i)
        if (FBoxOptions[i] == TSyntaxMemoOptions(Option) && Option != 0)
            return OptionBoxes[i];
    return nullptr;
}

// Copies the editor's settings into the controls and takes the snapshot last. It must run before
// ApplyChangesTo, since Write looks up the loaded box states by index.
void TCustSyntMemoDlg::LoadFrom(const TCustomSyntaxMemo* Memo)
{
    const TSyntaxMemoOptions options = Memo->Options();
    // Property boxes have an empty set and are skipped here; the two lines after the loop fill
    // them from the memo's properties.
    for (size_t i = 0; i < OptionBoxes.size(); ++i)
        if (FBoxOptions[i])
            OptionBoxes[i]->setChecked(options & FBoxOptions[i]);
    cbReplaceMode->setChecked(Memo->ReplaceMode());
    cbWordWrap->setChecked(Memo->WordWrap());

    cbGutterVisible->setChecked(Memo->Gutter()->Visible());
    cbGutterColor->SetSelected(Memo->Gutter()->Color());
    seGutterWidth->setValue(Memo->Gutter()->Width());

    // The first text margin's values; an editor without one shows off, black and 0.
    cbRightMarginVisible->setChecked(Memo->ShowRightMargin());
    cbRightMarginColor->SetSelected(Memo->RightMarginColor());
    seRightMargin->setValue(Memo->RightMargin());

    // The working fonts get copies, so choosing a font in the dialog does not alter the editor
    // until Write runs.
    FEditorFont->Assign(Memo->Font());
    FLineNumbersFont->Assign(Memo->LineNumbers()->Font());
    ShowFont(btnEditorFont, FEditorFont);
    ShowFont(btnLineNumbersFont, FLineNumbersFont);
    cbLineNumbers->setChecked(Memo->LineNumbers()->Visible());
    // A style of the user's own has no entry: the list then shows none.
    const int style = int(Memo->LineNumbers()->NumberingStyle());
    cbNumberingStyle->setCurrentIndex(style < cbNumberingStyle->count() ? style : -1);
    cbBackColor->SetSelected(Memo->Color());

    seUndoLimit->setValue(Memo->UndoLimit());
    edTabStops->setText(Memo->TabList()->AsString());
    cbTabMode->setCurrentIndex(int(Memo->TabMode()));
    seCollapseLevel->setValue(Memo->CollapseLevel());
    seBlockIndent->setValue(Memo->BlockIndent());

    // The snapshot is read back from the controls and not from the memo, so a value that a control
    // adjusted does not pass for a change by the user. A gutter width of 1200 shows as 1000 and is
    // recorded as 1000, so the other editors keep their own width.
    FLoaded = Shown();
    // TShown holds no fonts, so their loaded state is kept in these two objects.
    FLoadedEditorFont->Assign(FEditorFont);
    FLoadedLineNumbersFont->Assign(FLineNumbersFont);
}

// Reads the controls into plain values. LoadFrom and Write both use it, so the two states compared
// come from the same reading. A new control needs a field here as well as a line in LoadFrom and
// in Write, or its changes go unnoticed.
TCustSyntMemoDlg::TShown TCustSyntMemoDlg::Shown() const
{
    TShown shown;
    for (const QCheckBox* box : OptionBoxes)
        shown.Boxes.push_back(box->isChecked());
    shown.GutterVisible = cbGutterVisible->isChecked();
    shown.GutterColor = cbGutterColor->Selected();
    shown.GutterWidth = seGutterWidth->value();
    shown.RightMarginVisible = cbRightMarginVisible->isChecked();
    shown.RightMarginColor = cbRightMarginColor->Selected();
    shown.RightMargin = seRightMargin->value();
    shown.LineNumbers = cbLineNumbers->isChecked();
    // This is -1 when the editor uses a style without an entry, and Write takes that as nothing to
    // set.
    shown.NumberingStyle = cbNumberingStyle->currentIndex();
    shown.BackColor = cbBackColor->Selected();
    shown.UndoLimit = seUndoLimit->value();
    shown.TabStops = edTabStops->text();
    shown.TabMode = cbTabMode->currentIndex();
    shown.CollapseLevel = seCollapseLevel->value();
    shown.BlockIndent = seBlockIndent->value();
    return shown;
}

// Tests the tab stop text, the one free text in the form. The parsed list is thrown away and just
// an exception counts: accept catches it, while ApplyTo and ApplyChangesTo let it pass to their
// caller.
void TCustSyntMemoDlg::CheckValues() const
{
    // The same reading the editor's tab list does, on a list of its own.
    TTabList trial;
    trial.SetAsString(edTabStops->text());
}

void TCustSyntMemoDlg::ApplyTo(TCustomSyntaxMemo* Memo) const
{
    // Checked before the first setter runs. Write gets to the tab stops after several other
    // settings, so a text refused there would leave the memo half changed.
    CheckValues();
    // Null stands for no snapshot, which makes Write treat the values as changed and set them all
    // but for the exceptions it names.
    Write(Memo, nullptr);
}

// Carries the user's changes over to another editor, whose remaining settings may differ from the
// ones shown and stay as they are.
void TCustSyntMemoDlg::ApplyChangesTo(TCustomSyntaxMemo* Memo) const
{
    CheckValues();
    Write(Memo, &FLoaded);
}

namespace {

// Compares the attributes, because the working font and its loaded copy are separate objects and
// their pointers always differ.
bool SameFont(const TFont* A, const TFont* B)
{
    return A->Name() == B->Name() && A->Height() == B->Height() && A->Style() == B->Style() &&
           A->Color() == B->Color() && A->Charset() == B->Charset();
}

}  // namespace

// Writes the form to a memo. With Loaded null it sets the values shown; with a snapshot it sets
// those that differ from it. The comparison is with the snapshot and not with the memo, so it
// answers what the user changed, not where the two editors differ.
void TCustSyntMemoDlg::Write(TCustomSyntaxMemo* Memo, const TShown* Loaded) const
{
    // Read once, so the tests and the values written below come from the same state. The changed
    // helper takes a pointer to a TShown field, which lets one comparison serve numbers, flags,
    // colours and text.
    const TShown now = Shown();
    // Every value without a loaded state to compare with; else the ones the user changed.
    const auto changed = [Loaded, &now](auto TShown::*Field) { return !Loaded || now.*Field != Loaded->*Field; };

    // Box states are kept by index, while cbReplaceMode and cbWordWrap are known by pointer, so
    // the box is looked up first. One that is not in the list counts as unchanged.
    const auto boxChanged = [&](const QCheckBox* Box) {
        for (size_t i = 0; i < OptionBoxes.size(); ++i)
            if (OptionBoxes[i] == Box)
                return !Loaded || now.Boxes[i] != Loaded->Boxes[i];
        return false;
    };

    // Options the dialog shows no box for stay as the editor has them.
    TSyntaxMemoOptions options = Memo->Options();
    for (size_t i = 0; i < OptionBoxes.size(); ++i) {
        // Property rows have no bit to set and are written further down through their own setters.
        if (!FBoxOptions[i] || !boxChanged(OptionBoxes[i]))
            continue;
        // Changes single bits in the memo's own set. If the user ticked just "Group undo", another
        // editor gains soGroupUndo and keeps its soDragText, even where the main editor has that
        // option the other way.
        if (now.Boxes[i])
            options |= FBoxOptions[i];
        else
            options &= ~FBoxOptions[i];
    }
    // The collected bits go to the memo in one call.
    Memo->SetOptions(options);
    if (changed(&TShown::RightMarginVisible))
        Memo->SetShowRightMargin(now.RightMarginVisible);
    if (boxChanged(cbReplaceMode))
        Memo->SetReplaceMode(cbReplaceMode->isChecked());
    if (changed(&TShown::GutterColor))
        Memo->Gutter()->SetColor(now.GutterColor);
    if (changed(&TShown::RightMarginColor))
        Memo->SetRightMarginColor(now.RightMarginColor);
    if (changed(&TShown::GutterWidth))
        Memo->Gutter()->SetWidth(now.GutterWidth);
    // Setting the limit drops the redo list: only a new limit is worth that.
    if (changed(&TShown::UndoLimit) && Memo->UndoLimit() != now.UndoLimit)
        Memo->SetUndoLimit(now.UndoLimit);
    if (changed(&TShown::CollapseLevel))
        Memo->SetCollapseLevel(now.CollapseLevel);
    // The text has passed CheckValues by now, so a wrong entry has already been refused before
    // anything was written.
    if (changed(&TShown::TabStops))
        Memo->TabList()->SetAsString(now.TabStops);
    if (changed(&TShown::RightMargin))
        Memo->SetRightMargin(now.RightMargin);
    if (changed(&TShown::BlockIndent))
        Memo->SetBlockIndent(now.BlockIndent);
    if (changed(&TShown::TabMode))
        Memo->SetTabMode(TTabMode(now.TabMode));
    // The test is against the font as loaded, not the memo's. An editor with a different font
    // keeps it unless the user picked a new one in the dialog.
    if (!Loaded || !SameFont(FEditorFont, FLoadedEditorFont))
        Memo->SetFont(FEditorFont);
    if (!Loaded || !SameFont(FLineNumbersFont, FLoadedLineNumbersFont))
        Memo->LineNumbers()->SetFont(FLineNumbersFont);
    if (changed(&TShown::GutterVisible))
        Memo->Gutter()->SetVisible(now.GutterVisible);
    if (changed(&TShown::LineNumbers))
        Memo->LineNumbers()->SetVisible(now.LineNumbers);
    if (changed(&TShown::BackColor))
        Memo->SetColor(now.BackColor);
    // Word wrap has a box in the options group but is a property of the memo, so it is looked up
    // by its box and set here.
    if (boxChanged(cbWordWrap))
        Memo->SetWordWrap(cbWordWrap->isChecked());
    // Without a selected entry the editor has a style that the list does not know. Skipping it
    // keeps that style even when everything else is written, where a cast of -1 would replace it.
    if (now.NumberingStyle >= 0 && changed(&TShown::NumberingStyle))
        Memo->LineNumbers()->SetNumberingStyle(TLineNumberingStyle(now.NumberingStyle));
}

// Closes the dialog once the tab stops can be read. Until then it reports the error and stays
// open, so Execute does not get to writing with a text that would throw.
void TCustSyntMemoDlg::accept()
{
    try {
        CheckValues();
    } catch (const std::exception& e) {
        ShowException(e);
        // The focus and the selection lead the user to the faulty text, ready to be typed over.
        edTabStops->setFocus();
        edTabStops->selectAll();
        // Leaving before QDialog::accept keeps the dialog running, with the other entries as they
        // were.
        return;
    }
    QDialog::accept();
}

// Serves both font buttons. The button decides which working font is edited, and one that is
// neither of them does nothing.
void TCustSyntMemoDlg::ChooseFont(QPushButton* Button)
{
    TFont* font = Button == btnEditorFont ? FEditorFont : Button == btnLineNumbersFont ? FLineNumbersFont : nullptr;
    if (!font)
        return;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font->ToQFont(), this);
    // On cancel getFont still returns a font, the one it started with, so ok is what tells a
    // choice from a cancel.
    if (!ok)
        return;
    // This changes the working copy; the editor gets the font from Write after OK.
    font->AssignQFont(chosen);
    ShowFont(Button, font);
}

// Runs the dialog for Memo and returns true once its settings were written. A null Memo, a cancel,
// or a memo destroyed in the meantime gives false, and in those cases the other editors are left
// alone too.
bool TCustSyntMemoDlg::Execute(TCustomSyntaxMemo* Memo, const QList<TCustomSyntaxMemo*>& Others)
{
    if (!Memo)
        return false;
    // exec runs an event loop in which editors can be destroyed. A QPointer turns null when that
    // happens, where a plain pointer would be left dangling.
    const QPointer<TCustomSyntaxMemo> memo(Memo);
    QList<QPointer<TCustomSyntaxMemo>> others;
    // The main memo may be in the list as well. It is left out because ApplyTo already writes it
    // in full.
    for (TCustomSyntaxMemo* other : Others)
        if (other && other != Memo)
            others << other;
    auto dlg = std::make_unique<TCustSyntMemoDlg>();
    dlg->LoadFrom(Memo);
    // The editors may go while the dialog is open (their documents closed from elsewhere).
    if (dlg->exec() != QDialog::Accepted || !memo)
        return false;
    // The main editor gets the values shown; the others below get the differences from what was
    // loaded out of this one.
    dlg->ApplyTo(memo);
    for (const QPointer<TCustomSyntaxMemo>& other : std::as_const(others))
        if (other)
            dlg->ApplyChangesTo(other);
    return true;
}
