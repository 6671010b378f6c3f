// The Conditions sub-page of the Rules page: the conditions of the selected block rule,
// one line each, and the selected condition's kind, case, token types and keys.

#include "editing/dialogs/ecSyntLexerDlg.h"

#include "editing/dialogs/FieldColors.h"
#include "editing/dialogs/LexerDlgFields.h"
#include "editing/dialogs/ecConditionListBox.h"
#include "editing/dialogs/ecTokenTypeCheckList.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace LexerDlgFields;

namespace {

QToolButton* MakeConditionButton(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setText(Caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(24);
    return button;
}

}  // namespace

// Only creates and lays out the controls; ConnectConditions dereferences them, so it has to run
// later, and FillConditionList supplies the lines.
void TSyntLexerDlg::BuildConditionsPage(QWidget* Page)
{
    auto* outer = new QVBoxLayout(Page);
    auto* group = new QGroupBox(QStringLiteral(" Conditions "), Page);
    group->setObjectName(QStringLiteral("gbConditions"));
    outer->addWidget(group);
    auto* layout = new QHBoxLayout(group);

    auto* left = new QVBoxLayout;
    auto* header = new QHBoxLayout;
    lbConditions = new TConditionListBox(group);
    lbConditions->setObjectName(QStringLiteral("lbConditions"));
    btnAddCondition = MakeConditionButton(QStringLiteral("+"), "btnAddCondition", group);
    btnDeleteCondition = MakeConditionButton(QStringLiteral("-"), "btnDeleteCondition", group);
    auto* index = new QLabel(QStringLiteral("Index"), group);
    index->setBuddy(lbConditions);
    header->addWidget(index, 1);
    header->addWidget(btnAddCondition);
    header->addWidget(btnDeleteCondition);
    left->addLayout(header);
    left->addWidget(lbConditions, 1);
    layout->addLayout(left, 2);

    auto* right = new QGridLayout;
    cbCondType = MakeList("cbCondType", group);
    // The position of an entry is its TTagConditionType value: ConnectConditions casts the index
    // to the enum and ShowCondition casts it back, so the third entry stores value 2. Entries
    // can't be sorted or reordered without the enum.
    cbCondType->addItems({QStringLiteral("Equal"), QStringLiteral("Not equal"), QStringLiteral("Mask"),
                          QStringLiteral("Skip tokens"), QStringLiteral("Strict mask")});
    AddLabelled(right, 0, QStringLiteral("Condition"), cbCondType);
    chIgnoreCase = MakeCheck(QStringLiteral("Ignore case"), "chIgnoreCase", group);
    right->addWidget(chIgnoreCase, 0, 2);
    TokenTypeCheck = new TTokenTypeCheckList(group);
    TokenTypeCheck->setObjectName(QStringLiteral("TokenTypeCheck"));
    right->addWidget(TokenTypeCheck, 1, 0, 1, 3);
    mKeys = new QPlainTextEdit(group);
    mKeys->setObjectName(QStringLiteral("mKeys"));
    // A key may hold a tab: the tab key types one instead of leaving the field.
    mKeys->setTabChangesFocus(false);
    mKeys->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* keys = new QLabel(QStringLiteral("Keys list"), group);
    keys->setBuddy(mKeys);
    right->addWidget(keys, 2, 0, 1, 3);
    right->addWidget(mKeys, 3, 0, 1, 3);
    right->setRowStretch(1, 1);
    right->setRowStretch(3, 1);
    right->setColumnStretch(1, 1);
    layout->addLayout(right, 3);
}

// Edits go straight into the selected condition, except the keys, which wait until mKeys loses the
// focus or the list moves on. The handlers look the condition up when they fire, as the selection
// will have changed since they were connected.
void TSyntLexerDlg::ConnectConditions()
{
    connect(lbConditions, &QListWidget::currentRowChanged, this, [this] { Edit([this] { ShowCondition(); }); });
    connect(btnAddCondition, &QToolButton::clicked, this, [this] { AddCondition(); });
    connect(btnDeleteCondition, &QToolButton::clicked, this, [this] { DeleteCondition(); });
    lbConditions->OnMove = [this](int From, int To) { MoveCondition(From, To); };
    connect(cbCondType, &QComboBox::currentIndexChanged, this, [this](int index) {
        Edit([&] {
            // A combo box without a current entry reports index -1, which is no condition kind and
            // must not be stored.
            if (TSingleTagCondition* condition = SelectedCondition(); condition && index >= 0)
                condition->SetCondType(TTagConditionType(index));
        });
    });
    connect(chIgnoreCase, &QCheckBox::toggled, this, [this](bool on) {
        Edit([&] {
            if (TSingleTagCondition* condition = SelectedCondition())
                condition->SetIgnoreCase(on);
        });
    });
    // The line may name token types, so it is rebuilt after a toggle. The argument is ignored
    // because ConditionLine reads the whole set again.
    TokenTypeCheck->OnToggle = [this](int) {
        if (QListWidgetItem* line = lbConditions->currentItem())
            line->setText(ConditionLine(lbConditions->currentRow(), SelectedCondition(),
                                        FSynt->TokenTypeNames()->Strings()));
    };
    mKeys->installEventFilter(this);
}

// A row of the list is the index of a condition in the selected rule. Returns null without a rule,
// without a current row (-1) and for a row past the end of the collection.
TSingleTagCondition* TSyntLexerDlg::SelectedCondition() const
{
    const TTagBlockCondition* rule = SelectedBlockRule();
    const int row = lbConditions->currentRow();
    if (!rule || row < 0 || row >= rule->ConditionList()->Count())
        return nullptr;
    return rule->ConditionList()->Items(row);
}

// The index is padded to four characters and followed by the first key, so condition 2 with the
// keys "begin" and "case" gives "2   begin ...". Token types are shown only when there are no
// keys, and a null Condition gives the bare index.
QString TSyntLexerDlg::ConditionLine(int Index, const TSingleTagCondition* Condition, const QStringList& TypeNames)
{
    QString line = QString::number(Index).leftJustified(4, QLatin1Char(' '));
    if (!Condition)
        return line;
    const QStringList& keys = Condition->TagList()->Strings();
    if (!keys.isEmpty()) {
        line += keys.first();
        if (keys.size() > 1)
            line += QStringLiteral(" ...");
        return line;
    }
    if (Condition->IsTokenSetEmpty())
        return line;
    int first = -1;
    for (int type = 0; type < TypeNames.size() && first < 0; ++type)
        if (Condition->HasTokenType(type))
            first = type;
    // The count covers the bits of the whole set, 32 to a word, so types past the end of the names
    // are counted too; it stops at two because only "more than one" matters. With names A, B, C
    // and types 1 and 2 included the text is "<B, ...>".
    int included = 0;
    for (int type = 0; type < Condition->TokenTypeWordCount() * 32 && included < 2; ++type)
        if (Condition->HasTokenType(type))
            ++included;
    line += QLatin1Char('<');
    if (first >= 0)
        line += TypeNames[first];
    if (included > 1)
        line += QStringLiteral(", ...");
    line += QLatin1Char('>');
    return line;
}

// Rebuilds the lines from the selected rule, then picks a row. Preferred -1 keeps the current row
// number, or takes the last line if there was none; another value outside the list falls back to
// row 0. With three conditions, 1 selects row 1 and 7 selects row 0; an empty list ends at -1.
void TSyntLexerDlg::FillConditionList(int Preferred)
{
    if (Preferred == -1)
        Preferred = lbConditions->currentRow();
    // The old value is put back at the end, not plain false, so a caller that had already raised
    // the flag keeps it raised.
    const bool self = std::exchange(FSelfChange, true);
    {
        // With the signals blocked, clearing, adding and selecting don't run ShowCondition on a
        // half-built list; it is called once at the end.
        const QSignalBlocker quiet(lbConditions);
        lbConditions->clear();
        if (const TTagBlockCondition* rule = SelectedBlockRule()) {
            const QStringList names = FSynt->TokenTypeNames()->Strings();
            TConditionCollection* conditions = rule->ConditionList();
            for (int i = 0; i < conditions->Count(); ++i)
                lbConditions->addItem(ConditionLine(i, conditions->Items(i), names));
        }
        const int count = lbConditions->count();
        int selected = count - 1;
        if (Preferred != -1 && count > 0)
            selected = Preferred >= 0 && Preferred < count ? Preferred : 0;
        lbConditions->setCurrentRow(selected);
    }
    FSelfChange = self;
    ShowCondition();
}

// Moves FShownCondition to the selected condition and fills the fields from it. FShownCondition,
// not the current row, tells whose keys mKeys holds, because the row has already moved when this
// runs.
void TSyntLexerDlg::ShowCondition()
{
    // Keys typed for the condition shown before are its keys.
    CommitConditionKeys();
    TSingleTagCondition* condition = SelectedCondition();
    const bool selected = condition != nullptr;
    for (QWidget* control : std::initializer_list<QWidget*>{cbCondType, TokenTypeCheck, mKeys, chIgnoreCase}) {
        control->setEnabled(selected);
        if (IsInputField(control))
            SetFieldColor(control, selected, clBtnFace);
    }
    FShownCondition = condition;
    const bool self = std::exchange(FSelfChange, true);
    if (!condition) {
        mKeys->clear();
        TokenTypeCheck->SetNames({});
        TokenTypeCheck->SetCondition(nullptr);
    } else {
        chIgnoreCase->setChecked(condition->IgnoreCase());
        cbCondType->setCurrentIndex(int(condition->CondType()));
        TokenTypeCheck->SetNames(FSynt->TokenTypeNames()->Strings());
        TokenTypeCheck->SetCondition(condition);
        mKeys->setPlainText(condition->TagList()->Strings().join(QLatin1Char('\n')));
    }
    // Filling the field is no edit: with the flag down, CommitConditionKeys leaves the tags alone
    // until something is typed.
    mKeys->document()->setModified(false);
    FSelfChange = self;
}

// Writes to the condition the keys were typed for, which may no longer be the selected one. Each
// line becomes one entry, empty lines included. Without a shown condition or an edit it does
// nothing, so callers needn't test first.
void TSyntLexerDlg::CommitConditionKeys()
{
    TSingleTagCondition* condition = FShownCondition;
    if (!condition || !mKeys->document()->isModified())
        return;
    mKeys->document()->setModified(false);
    condition->SetTags(mKeys->toPlainText().split(QLatin1Char('\n')));
    const TTagBlockCondition* rule = SelectedBlockRule();
    // The shown condition may belong to a rule that is no longer selected; the list then holds the
    // lines of another rule and none of them is rewritten.
    const int index = rule && condition->Collection() == rule->ConditionList() ? condition->Index() : -1;
    if (index >= 0 && index < lbConditions->count())
        lbConditions->item(index)->setText(ConditionLine(index, condition, FSynt->TokenTypeNames()->Strings()));
}

void TSyntLexerDlg::AddCondition()
{
    lbConditions->setFocus();
    TTagBlockCondition* rule = SelectedBlockRule();
    if (!rule)
        return;
    CommitConditionKeys();
    rule->ConditionList()->Add();
    FillConditionList(rule->ConditionList()->Count() - 1);
}

void TSyntLexerDlg::DeleteCondition()
{
    lbConditions->setFocus();
    TTagBlockCondition* rule = SelectedBlockRule();
    TSingleTagCondition* condition = SelectedCondition();
    if (!rule || !condition)
        return;
    CommitConditionKeys();
    const int index = lbConditions->currentRow();
    // Cleared before Delete: FillConditionList ends in ShowCondition, which commits to
    // FShownCondition and must not find a deleted object there.
    FShownCondition = nullptr;
    rule->ConditionList()->Delete(index);
    const int count = rule->ConditionList()->Count();
    // Selects the condition that moved up into the gap, or the new last one: of three, deleting
    // row 0 selects row 0 and deleting row 2 selects row 1.
    FillConditionList(index < count ? index : index - 1);
}

void TSyntLexerDlg::MoveCondition(int From, int To)
{
    TTagBlockCondition* rule = SelectedBlockRule();
    if (!rule)
        return;
    TConditionCollection* conditions = rule->ConditionList();
    if (From < 0 || From >= conditions->Count())
        return;
    CommitConditionKeys();
    // A To outside the collection means the end: with four conditions, -1 and 4 both become 3. The
    // test of From has already returned for an empty collection, so target is at least 0.
    const int target = To < 0 || To >= conditions->Count() ? conditions->Count() - 1 : To;
    conditions->Items(From)->SetIndex(target);
    FillConditionList(target);
}

// Leaves the change to the check list, which ShowCondition has bound to the selected condition;
// without one there is nothing to toggle.
void TSyntLexerDlg::ToggleConditionTokenType(int Type)
{
    if (!SelectedCondition())
        return;
    TokenTypeCheck->ToggleLine(Type);
}
