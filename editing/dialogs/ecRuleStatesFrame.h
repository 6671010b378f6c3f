#pragma once
// The four parser-state masks of a rule: the states that must be present and absent for
// the rule to apply, and the states it sets and resets. Each is a number field with a
// choice of base (decimal, hexadecimal, binary); a field is stored when it is left after
// a change or Enter is pressed in it.

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QLabel;
class TRuleCollectionItem;
class TSpinSyntaxEdit;

class TRuleStatesFrame : public QWidget {
    Q_OBJECT

public:
    // The fields' tags, which pick the rule's property.
    enum TStateField { sfPresent, sfAbsent, sfAdd, sfRemove };

    explicit TRuleStatesFrame(QWidget* Parent = nullptr);
    ~TRuleStatesFrame() override;

    TRuleCollectionItem* Rule() const { return FRule; }
    // Shows another rule (the same rule again changes nothing).
    void SetRule(TRuleCollectionItem* Value);
    // Fills the fields from the rule; without one they are emptied and disabled.
    void ShowRule();
    // Stores the field Tag into the rule. A text that is no number of the field's base is
    // reported through the application's error report, and the rule's values show again.
    void StoreField(int Tag);

    QGroupBox* gbCheck = nullptr;
    QGroupBox* gbModify = nullptr;
    // By tag: present, absent, set, reset.
    TSpinSyntaxEdit* Edits[4] = {};

private:
    // Stores a field with the text it held before it was left (the edit writes its text
    // again on leaving, so a malformed text is gone by then).
    void Commit(int Tag, const QString& Typed);

    QPointer<TRuleCollectionItem> FRule;
};
