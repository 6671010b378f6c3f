// Completion in the running program: a PHP document opened as the program opens files, the
// list asked for with its key, the document's own function taken with Enter, and the
// parameter hint that follows.

#include "app/tests/MainMenusRig.h"
#include "editing/popups/ecAutoCompletePopup.h"
#include "editing/popups/ecParamCompletion.h"
#include "editing/popups/ecSelCharPopup.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_analysis.h"
#include "storage/database/LumConfig.h"

#include <QTest>
#include <QTimer>

namespace {

// Types prefixes into a PHP document through real key events and checks the completion list, the
// inserted call and the parameter hint. The fixture opens the window over the shipped data, which
// the tests rely on for the PHP language and the list of built-in functions. Each test runs in a
// fixed order: type, finish the syntax analysis, run the refresh handler so the language at the
// caret is known, press the completion key, pick a row, then run the hint timer's handler. Both
// timer handlers are called directly, so no test waits for real time.
struct DocumentCompletionFromKeys : MainMenusRig {
    void SetUp() override
    {
        MainMenusRig::SetUp();
        UseShippedData();
    }
};

TEST_F(DocumentCompletionFromKeys, CtrlSpaceCompletesAFunctionAndItsHintFollows)
{
    TfOkno* okno = openPhp();
    ASSERT_TRUE(okno);
    TSyntMemoCore* core = okno->Edytor->Core();
    okno->Edytor->setFocus();
    // Typing goes at the very end, so the later endsWith check sees exactly what completion
    // inserted.
    core->SetCaretStrPos(core->TextLength());
    QTest::keyClicks(okno->Edytor, QStringLiteral("$n = al"));
    // Finishes the analysis of the text just typed before the language at the caret is read. With
    // no analyzer there is nothing to finish, and the check of fSyntaxLocal below then decides.
    if (TClientSyntAnalyzer* analysis = core->SyntObj())
        analysis->CompleteAnalysis();
    // The language at the caret is known once the caret rested for a moment.
    okno->TimerRefreshTag = 17;
    okno->TimerRefreshTimer();
    ASSERT_EQ(okno->fSyntaxLocal, QStringLiteral("php"));

    QTest::keyClick(okno->Edytor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(okno->AutoCompletePopup()->Visible());
    QStringList offered;
    for (int i = 0; i < okno->AutoCompletePopup()->ListBox()->Count(); ++i)
        offered << okno->AutoCompletePopup()->GetListItem(i);
    // indexOf gives -1 for a missing entry, so the assertion stops the test before that value
    // could become the selected row, and prints what was offered.
    const int row = int(offered.indexOf(QStringLiteral("alfa()")));
    ASSERT_GE(row, 0) << offered.join(u' ').toStdString();
    okno->AutoCompletePopup()->ListBox()->SetItemIndex(row);
    QTest::keyClick(okno->Edytor, Qt::Key_Return);

    EXPECT_FALSE(okno->AutoCompletePopup()->Visible());
    EXPECT_TRUE(core->Text().endsWith(QStringLiteral("$n = alfa()")));
    // One before the end is between the parentheses of "alfa()", where the first argument is
    // typed.
    EXPECT_EQ(core->CaretStrPos(), core->TextLength() - 1);
    ASSERT_TRUE(okno->RunAutoHint->isActive());
    // The timer must already be running, which shows that accepting the entry scheduled the hint;
    // its handler is then called without waiting for the interval.
    okno->Completion().RunAutoHintTimer();
    EXPECT_TRUE(okno->ParamCompletion()->Visible());
    EXPECT_TRUE(okno->ParamCompletion()->Items().join(u'\n').contains(QStringLiteral("alfa")));

    // The character picker sits on its own key.
    okno->ParamCompletion()->CloseUp(false);
    QTest::keyClick(okno->Edytor, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_TRUE(okno->Completion().CharPicker().Visible());
}

// PHP's own functions, from the program's list of them, come with their parameters.
using PhpBuiltinCompletion = DocumentCompletionFromKeys;

TEST_F(PhpBuiltinCompletion, BuiltInFunctionsAreOfferedWithTheirParameterHints)
{
    struct Case {
        const char* typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* function;
        const char* parameter;  // in the hint
    };
    // The two rows cover both ways to open the list, Ctrl+Space and Shift+Enter. Each prefix is
    // cut short of its function's name, so the full name in the text can only come from
    // completion.
    const Case cases[] = {
        {"str_rep", Qt::Key_Space, Qt::ControlModifier, "str_replace", "$search"},
        {"htmlspecialch", Qt::Key_Return, Qt::ShiftModifier, "htmlspecialchars", "$double_encode"},
    };
    TfOkno* okno = openPhp();
    ASSERT_TRUE(okno);
    TSyntMemoCore* core = okno->Edytor->Core();
    okno->Edytor->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        core->SetCaretStrPos(core->TextLength());
        // Enter puts each prefix on a line of its own; otherwise the second one would be typed
        // straight after the "str_replace()" left by the first pass.
        QTest::keyClick(okno->Edytor, Qt::Key_Return);
        QTest::keyClicks(okno->Edytor, QString::fromLatin1(c.typed));
        if (TClientSyntAnalyzer* analysis = core->SyntObj())
            analysis->CompleteAnalysis();
        okno->TimerRefreshTag = 17;
        okno->TimerRefreshTimer();
        ASSERT_EQ(okno->fSyntaxLocal, QStringLiteral("php"));
        window->ActionList->UpdateActions();

        QTest::keyClick(okno->Edytor, c.key, c.modifiers);
        ASSERT_TRUE(okno->AutoCompletePopup()->Visible());
        QStringList offered;
        for (int i = 0; i < okno->AutoCompletePopup()->ListBox()->Count(); ++i)
            offered << okno->AutoCompletePopup()->GetListItem(i);
        const QString wanted = QString::fromLatin1(c.function) + QStringLiteral("()");
        const int row = int(offered.indexOf(wanted));
        // The list of built-in functions can be long, so the failure message keeps only its first
        // 2000 characters.
        ASSERT_GE(row, 0) << offered.join(u' ').left(2000).toStdString();
        okno->AutoCompletePopup()->ListBox()->SetItemIndex(row);
        QTest::keyClick(okno->Edytor, Qt::Key_Return);
        EXPECT_TRUE(core->Text().endsWith(wanted));

        ASSERT_TRUE(okno->RunAutoHint->isActive());
        okno->Completion().RunAutoHintTimer();
        ASSERT_TRUE(okno->ParamCompletion()->Visible());
        const QString hint = okno->ParamCompletion()->Items().join(u'\n');
        EXPECT_TRUE(hint.contains(QString::fromLatin1(c.function)) && hint.contains(QString::fromLatin1(c.parameter)))
            << qPrintable(hint);
        // The hint is closed so that the next pass sees it visible only if its own completion
        // opened it.
        okno->ParamCompletion()->CloseUp(false);
    }
}

}  // namespace
