// The editing layer's dialog services once registered: dialogs not yet part of the
// program answer "cancelled" through them and change nothing.

#include "editing/dialogs/EditingDialogs.h"
#include "engine/ecSyntAnal_library.h"

#include <gtest/gtest.h>

TEST(EditingDialogs, CustomizeAnswersCancelledThroughTheRegisteredServices)
{
    RegisterEditingDialogs();
    EXPECT_EQ(&Editing(), &EditingDialogs());
    TSyntAnalyzer lexer;
    lexer.SetLexerName(u"Próba"_qs);
    lexer.Formats()->Add()->SetDisplayName(u"Styl"_qs);
    const int styles = lexer.Formats()->Count();
    EXPECT_FALSE(lexer.Customize());
    EXPECT_FALSE(lexer.CustomizeLexer());
    TSyntStyles user;
    user.Styles()->Add();
    EXPECT_FALSE(user.Customize(true));
    EXPECT_EQ(user.Styles()->Count(), 1);
    EXPECT_EQ(lexer.LexerName(), u"Próba"_qs);
    EXPECT_EQ(lexer.Formats()->Count(), styles);
    RegisterEditingServices(nullptr);
}
