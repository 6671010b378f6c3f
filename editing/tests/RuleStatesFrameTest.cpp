// The parser-state frame: showing a rule, storing a field when it is left or Enter is
// pressed, and texts that are no number of the field's base.

#include "LexerDialogsFixture.h"
#include "editing/dialogs/ecRuleStatesFrame.h"
#include "editor/ecEdits.h"
#include "engine/ecSyntAnal_lexer.h"

#include <QFocusEvent>
#include <QTest>

namespace {

struct RuleRig {
    TSyntAnalyzer lexer;
    TTokenRule* rule = lexer.TokenRules()->Add();
    TTokenRule* other = lexer.TokenRules()->Add();
    TRuleStatesFrame frame;

    RuleRig()
    {
        rule->SetStatesPresent(1);
        rule->SetStatesAbsent(2);
        rule->SetStatesAdd(4);
        rule->SetStatesRemove(8);
        frame.SetRule(rule);
    }
    int States(int tag) const
    {
        const int values[] = {rule->StatesPresent(), rule->StatesAbsent(), rule->StatesAdd(), rule->StatesRemove()};
        return values[tag];
    }
    // The user typed Text over the field's text.
    void Type(int tag, const QString& text)
    {
        frame.Edits[tag]->SetText(text);
        frame.Edits[tag]->SetModified(true);
    }
    void Leave(int tag)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(frame.Edits[tag], &out);
    }
};

}  // namespace

TEST(RuleStatesFrame, ShowsTheRuleAndStoresAFieldByItsTag)
{
    RuleRig r;
    for (int tag = 0; tag < 4; ++tag) {
        TSpinSyntaxEdit* edit = r.frame.Edits[tag];
        EXPECT_EQ(edit->property("Tag").toInt(), tag);
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_EQ(edit->Value(), r.States(tag));
        EXPECT_FALSE(edit->Modified());
    }

    // Left after a change: stored; Enter: stored; each field into its own property only.
    r.Type(TRuleStatesFrame::sfAdd, u"40"_qs);
    r.Leave(TRuleStatesFrame::sfAdd);
    EXPECT_EQ(r.rule->StatesAdd(), 40);
    EXPECT_FALSE(r.frame.Edits[TRuleStatesFrame::sfAdd]->Modified());
    r.frame.Edits[TRuleStatesFrame::sfAbsent]->SetValueType(vtHex);
    r.Type(TRuleStatesFrame::sfAbsent, u"FF"_qs);
    QTest::keyClick(r.frame.Edits[TRuleStatesFrame::sfAbsent], Qt::Key_Return);
    EXPECT_EQ(r.rule->StatesAbsent(), 255);
    EXPECT_EQ(r.rule->StatesPresent(), 1);
    EXPECT_EQ(r.rule->StatesRemove(), 8);

    // Left without a change: nothing is written, even when the rule changed meanwhile.
    r.rule->SetStatesPresent(3);
    r.Leave(TRuleStatesFrame::sfPresent);
    EXPECT_EQ(r.rule->StatesPresent(), 3);

    // The same rule again keeps the fields; another rule shows its own.
    r.frame.SetRule(r.rule);
    EXPECT_EQ(r.frame.Edits[TRuleStatesFrame::sfPresent]->Value(), 1);
    r.frame.SetRule(r.other);
    EXPECT_EQ(r.frame.Edits[TRuleStatesFrame::sfPresent]->Value(), 0);

    // No rule: empty, switched off, nothing stored.
    r.frame.SetRule(nullptr);
    for (TSpinSyntaxEdit* edit : r.frame.Edits) {
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_EQ(edit->Text(), QString());
        EXPECT_EQ(edit->Color(), clBtnFace);
    }
}

TEST(RuleStatesFrame, ATextThatIsNoNumberIsReportedAndTheRuleShownAgain)
{
    struct Case {
        TEditValueType type;
        QString text;
    } cases[] = {
        {vtBinary, u"102"_qs},
        {vtBinary, QString(40, u'1')},
        {vtInteger, u"12abc"_qs},
        {vtInteger, u"99999999999"_qs},
        {vtHex, u"1FFFFFFFF"_qs},
    };
    for (const Case& c : cases) {
        RuleRig r;
        ReportedErrors errors;
        TSpinSyntaxEdit* edit = r.frame.Edits[TRuleStatesFrame::sfRemove];
        edit->SetValueType(c.type);
        r.Type(TRuleStatesFrame::sfRemove, c.text);
        r.Leave(TRuleStatesFrame::sfRemove);
        EXPECT_EQ(errors.messages.size(), 1) << c.text.toStdString();
        EXPECT_EQ(r.rule->StatesRemove(), 8) << c.text.toStdString();
        EXPECT_EQ(edit->Value(), 8) << c.text.toStdString();
        EXPECT_FALSE(edit->Modified());
    }

    // 32 binary digits are the whole pattern.
    RuleRig r;
    ReportedErrors errors;
    r.frame.Edits[TRuleStatesFrame::sfPresent]->SetValueType(vtBinary);
    r.Type(TRuleStatesFrame::sfPresent, u"1"_qs + QString(31, u'0'));
    r.Leave(TRuleStatesFrame::sfPresent);
    EXPECT_TRUE(errors.messages.isEmpty());
    EXPECT_EQ(r.rule->StatesPresent(), int(0x80000000u));
}
