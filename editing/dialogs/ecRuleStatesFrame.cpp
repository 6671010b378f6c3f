/*
 * Edits the four parser state values of one lexer rule in spin fields, grouped into those that are
 * checked and those that are modified. SetRule shows a rule's values; leaving a changed field or
 * pressing Enter in it sends the typed text to Commit, which reads it in the field's number base
 * and writes it to the rule at once. If that fails, the error is shown and the fields return to
 * the rule's values. One tag, from sfPresent to sfRemove, picks the field, its caption and the
 * setter, so the tables indexed by it must keep the same order.
 */
#include "editing/dialogs/ecRuleStatesFrame.h"

#include "editing/dialogs/FieldColors.h"
#include "editor/ecEdits.h"
#include "editor/ecSpinValues.h"
#include "engine/ecSyntAnal_rules.h"
#include "platform/Color.h"
#include "platform/Exception.h"
#include "platform/ExceptionReport.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include <cmath>
#include <functional>

namespace {

// A state field that reports the text it held when it was left after a change, or when
// Enter was pressed: the spin edit writes its value again on both, and a text that is no
// number would read as 0 by then.
class TStateEdit : public TSpinSyntaxEdit {
public:
    using TSpinSyntaxEdit::TSpinSyntaxEdit;
    std::function<void(const QString& Typed)> OnCommit;

protected:
    void focusOutEvent(QFocusEvent* Event) override
    {
        const QString typed = Text();
        const bool changed = Modified();
        TSpinSyntaxEdit::focusOutEvent(Event);
        // Passing through a field without changing it commits nothing, so moving along with the
        // Tab key does not write to the rule.
        if (changed && OnCommit)
            OnCommit(typed);
    }
    void keyPressEvent(QKeyEvent* Event) override
    {
        // Return is the main key and Enter the one on the numeric pad; both commit.
        const bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
        const QString typed = Text();
        const bool changed = Modified();
        TSpinSyntaxEdit::keyPressEvent(Event);
        if (enter && changed && OnCommit)
            OnCommit(typed);
    }
};

// The state a field's text stands for; raises EConvertError for a text that is no number
// of the field's base (more than 32 binary digits included).
int ReadState(TEditValueType Type, const QString& Text)
{
    if (Type == vtBinary)
        return BinaryToInt(Text.trimmed());
    double value = 0;
    if (!TryParseSpinText(Type, Text, value))
        throw EConvertError(Type == vtHex ? QStringLiteral("'%1' is not a valid hexadecimal number").arg(Text)
                                          : QStringLiteral("'%1' is not a valid integer value").arg(Text));
    // The parser gives a double, so the value is rounded and not cut off: 6.9999 becomes 7 and not
    // 6.
    return int(std::lround(value));
}

}  // namespace

TRuleStatesFrame::TRuleStatesFrame(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("RuleStatesFrame"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    gbCheck = new QGroupBox(QStringLiteral("Check parser states"), this);
    gbCheck->setObjectName(QStringLiteral("gbCheck"));
    gbModify = new QGroupBox(QStringLiteral("Modify parser states"), this);
    gbModify->setObjectName(QStringLiteral("gbModify"));
    const char* captions[] = {"Present:", "Absent:", "Set:", "Reset:"};
    const char* names[] = {"seStatesPresent", "seStatesAbsent", "seStatesAdd", "seStatesRemove"};
    for (QGroupBox* group : {gbCheck, gbModify}) {
        auto* grid = new QGridLayout(group);
        grid->setColumnStretch(1, 1);
        layout->addWidget(group, 1);
    }
    // The tag is the index into names and captions, and tag % 2 is the row within the group: tag 2
    // lands in row 0 and tag 3 in row 1.
    for (int tag = sfPresent; tag <= sfRemove; ++tag) {
        QGroupBox* group = tag < sfAdd ? gbCheck : gbModify;
        auto* edit = new TStateEdit(group);
        edit->setObjectName(QString::fromLatin1(names[tag]));
        edit->setProperty("Tag", tag);
        edit->SetShowTypeSelector(true);
        // The tag is captured by value, because the loop variable is gone by the time the field
        // commits.
        edit->OnCommit = [this, tag](const QString& typed) { Commit(tag, typed); };
        Edits[tag] = edit;
        auto* label = new QLabel(QString::fromLatin1(captions[tag]), group);
        label->setBuddy(edit);
        auto* grid = static_cast<QGridLayout*>(group->layout());
        grid->addWidget(label, tag % 2, 0);
        grid->addWidget(edit, tag % 2, 1);
    }
    ShowRule();
}

TRuleStatesFrame::~TRuleStatesFrame() = default;

void TRuleStatesFrame::SetRule(TRuleCollectionItem* Value)
{
    // Setting the same rule again leaves the fields alone, with any text being typed; ShowRule is
    // the way to read the rule's values again.
    if (Value == FRule)
        return;
    FRule = Value;
    ShowRule();
}

void TRuleStatesFrame::ShowRule()
{
    const bool shown = FRule;
    for (int tag = sfPresent; tag <= sfRemove; ++tag) {
        TSpinSyntaxEdit* edit = Edits[tag];
        edit->setEnabled(shown);
        SetFieldColor(edit, shown, clBtnFace);
        // Without a rule the fields are emptied and not set to 0, which would look like a real
        // state value.
        if (!shown) {
            edit->SetText(QString());
        } else {
            const int values[] = {FRule->StatesPresent(), FRule->StatesAbsent(), FRule->StatesAdd(),
                                  FRule->StatesRemove()};
            edit->SetValue(values[tag]);
        }
        // Filling a field from here is no change by the user. A flag left set would make the next
        // loss of focus commit the value back.
        edit->SetModified(false);
    }
}

// Stores the text as it stands, whether or not the field counts as changed. A tag outside the four
// fields is ignored.
void TRuleStatesFrame::StoreField(int Tag)
{
    if (Tag >= sfPresent && Tag <= sfRemove)
        Commit(Tag, Edits[Tag]->Text());
}

void TRuleStatesFrame::Commit(int Tag, const QString& Typed)
{
    if (!FRule)
        return;
    TSpinSyntaxEdit* edit = Edits[Tag];
    try {
        // Read before any setter is called, so a text that is no number never reaches the rule.
        const int value = ReadState(edit->ValueType(), Typed);
        switch (Tag) {
        case sfPresent:
            FRule->SetStatesPresent(value);
            break;
        case sfAbsent:
            FRule->SetStatesAbsent(value);
            break;
        case sfAdd:
            FRule->SetStatesAdd(value);
            break;
        case sfRemove:
            FRule->SetStatesRemove(value);
            break;
        }
        edit->SetValue(value);
        // Cleared so that a commit by Enter is not followed by a second one when the field is
        // left.
        edit->SetModified(false);
    } catch (...) {
        ShowCurrentException();
        // Puts the rule's values back into all four fields, not just the one that failed.
        ShowRule();
    }
}
