// Automatic letter case: spans whose style asks for a case are re-cased one a pass after
// the analysis finished, and only the pass that changes nothing reaches the clients.
#include "editor/tests/EditorCoreTestSupport.h"
#include "editor/tests/FoldRig.h"

#include <gtest/gtest.h>

TEST(AutoCaseTest, OnePassAtATimeAndOnlyTheLastNotifies)
{
    FoldRig rig(QStringLiteral("ab { cd } ef"), false);
    rig.lexer.wordStyle->SetChangeCase(ccUpper);
    rig->SetOptionsEx(rig->OptionsEx() | soAutoFormat);
    QStringList log;
    LoggingClient client(QStringLiteral("c"), log);
    rig->AddClient(&client);
    int finished = 0;
    rig->OnFinishAnalysis = [&](TSyntMemoCore*) { ++finished; };
    rig->SetSyntaxAnalyzer(rig.lexer.lexer);
    // The idle timer may run a further pass while a finishing pass is awaited, so a call
    // of Analyse can take more than one step: what is seen must follow the steps in order.
    const QStringList steps{QStringLiteral("ab { cd } EF"), QStringLiteral("ab { CD } EF"),
                            QStringLiteral("AB { CD } EF")};
    QStringList texts;
    for (int pass = 0; pass < 6 && finished == 0; ++pass) {
        rig.Analyse();
        if (texts.isEmpty() || texts.last() != rig->Text())
            texts << rig->Text();
    }
    qsizetype at = -1;
    for (const QString& text : texts) {
        const qsizetype found = steps.indexOf(text);
        ASSERT_GT(found, at) << text.toStdString();
        at = found;
    }
    EXPECT_EQ(rig->Text(), steps.last());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(log.count(QStringLiteral("c finished")), 1);
}

TEST(AutoCaseTest, RangesTakeTheirRulesCaseAndTheOptionRules)
{
    for (bool autoFormat : {false, true}) {
        FoldRig rig(QStringLiteral("x {a B} y"), false);
        rig.lexer.braceStyle->SetChangeCase(ccLower);
        if (autoFormat)
            rig->SetOptionsEx(rig->OptionsEx() | soAutoFormat);
        rig->SetSyntaxAnalyzer(rig.lexer.lexer);
        rig.Analyse();
        rig.Analyse();
        EXPECT_EQ(rig->Text(), autoFormat ? QStringLiteral("x {a b} y") : QStringLiteral("x {a B} y"));
    }
}

TEST(AutoCaseTest, ToggledCaseIsNotAppliedOverAndOver)
{
    // Toggling again each pass would flip the text for ever and no pass would finish.
    FoldRig rig(QStringLiteral("ab"), false);
    rig.lexer.wordStyle->SetChangeCase(ccToggle);
    rig->SetOptionsEx(rig->OptionsEx() | soAutoFormat);
    int finished = 0;
    rig->OnFinishAnalysis = [&](TSyntMemoCore*) { ++finished; };
    rig->SetSyntaxAnalyzer(rig.lexer.lexer);
    rig.Analyse();
    EXPECT_EQ(rig->Text(), QStringLiteral("ab"));
    EXPECT_EQ(finished, 1);
}
