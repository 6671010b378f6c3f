/*
 * Checks what happens to exception reports and message dialogs with and without something
 * registered to take them. The first test passes exceptions to ShowException and
 * ShowCurrentException and reads what the fake application recorded, then puts a handler in
 * between and takes it out again. The second answers MessageDlg from a scripted prompt and asks
 * again once that prompt has gone out of scope.
 */
#include "platform/Exception.h"
#include "platform/ExceptionReport.h"
#include "platform/UserPrompt.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/ScriptedPrompt.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(ObjectsHooks, ExceptionReportReachesTheMainWindowOrTheHandler)
{
    FakeAppServices app;
    ShowException(EReadError(u"Invalid property value"_qs));
    try {
        throw std::runtime_error("zażółć");
    } catch (...) {
        ShowCurrentException();
    }
    try {
        throw 42;
    } catch (...) {
        ShowCurrentException();
    }
    ASSERT_EQ(app.messages.size(), 3u);
    EXPECT_EQ(app.messages[0].kind, u"error"_qs);
    EXPECT_EQ(app.messages[0].body, u"Invalid property value"_qs);
    EXPECT_EQ(app.messages[1].body, u"zażółć"_qs);
    EXPECT_EQ(app.messages[2].body, u"Unknown error"_qs);

    QStringList seen;
    // The lambda refers to the local list, so it must be unregistered before the test ends.
    // Setting an empty handler does that and returns the one it replaces.
    SetExceptionReportHandler([&](const QString& m) { seen << m; });
    ShowException(Exception(u"state file"_qs));
    auto previous = SetExceptionReportHandler({});
    EXPECT_TRUE(bool(previous));
    ShowException(Exception(u"back to default"_qs));
    EXPECT_EQ(seen, QStringList{u"state file"_qs});
    EXPECT_EQ(app.messages.back().body, u"back to default"_qs);
}

TEST(ObjectsHooks, PromptAnswersFromTheScriptThenCautiously)
{
    {
        ScriptedPrompt prompt;
        prompt.answers = {mrAll};
        EXPECT_EQ(MessageDlg(u"Unknown property\nIgnore this error?"_qs, mtError, mbYes | mbNo | mbAll), mrAll);
        // The only scripted answer is used up by now, yet the question is still recorded.
        EXPECT_EQ(MessageDlg(u"again"_qs, mtError, mbYes | mbNo | mbAll), mrNo);
        ASSERT_EQ(prompt.questions.size(), 2u);
        EXPECT_EQ(prompt.questions[0].type, mtError);
        EXPECT_EQ(prompt.questions[0].buttons, mbYes | mbNo | mbAll);
    }
    // Nothing registered: the quiet default never blocks and keeps things as they are.
    EXPECT_EQ(MessageDlg(u"q"_qs, mtConfirmation, mbYes | mbNo | mbCancel), mrNo);
    EXPECT_EQ(MessageDlg(u"q"_qs, mtConfirmation, mbOK | mbCancel), mrCancel);
    EXPECT_EQ(MessageDlg(u"q"_qs, mtInformation, mbOK), mrOk);
}
