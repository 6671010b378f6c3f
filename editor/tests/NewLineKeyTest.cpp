// Enter in the editor control breaks the line through the default key map,
// keeping the indent of the line with automatic indent on (offscreen).
#include "editor/ecSyntMemo.h"
#include "engine/ecMemoStrings.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(NewLineKeyTest, EnterBreaksTheLineInTheWidget)
{
    TSyntaxMemo memo;
    TSyntMemoCore* core = memo.Core();
    core->SetText(QStringLiteral("  abcd"));
    core->SetOptions(core->Options() | soAutoIndentMode);
    core->SetCaretPos(TCaretPos{4, 0});
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_EQ(core->Text(), QStringLiteral("  ab\r\n  cd"));
    EXPECT_EQ(core->CaretPos(), (TCaretPos{2, 1}));
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_EQ(core->Text(), QStringLiteral("  ab\r\n  \r\n  cd"));
}
