// The input method and the editor control: what it learns of the caret, the composition
// drawn at the caret without touching the text, and the composed text going in as one
// string that one undo takes back.

#include "editor/tests/InputRig.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Font.h"

#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sends the control one input method event. ReplaceFrom counts from the caret, so -1 with a length
// of 1 means the character before it.
void Compose(QWidget* Target, const QString& Preedit, const QString& Commit = QString(), int ReplaceFrom = 0,
             int ReplaceLength = 0)
{
    QList<QInputMethodEvent::Attribute> attributes;
    // Puts the composition's own cursor after its last character; the length of 1 makes it
    // visible.
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(Preedit.size()), 1);
    QInputMethodEvent event(Preedit, attributes);
    // An event that only updates the composition carries no commit. A replacement with an empty
    // commit string still has to be passed on, as it deletes text.
    if (!Commit.isEmpty() || ReplaceLength > 0)
        event.setCommitString(Commit, ReplaceFrom, ReplaceLength);
    // sendEvent returns only after the control has handled the event, so the event can live on the
    // stack and the tests can check the result at once.
    QApplication::sendEvent(Target, &event);
}

}  // namespace

TEST(InputMethod, IsToldWhereTheCaretIsAndWhatTextSurroundsIt)
{
    RecordingMemo memo;
    memo.resize(400, 200);
    memo.SetText(QStringLiteral("first\r\nsecond line"));
    memo.show();
    EXPECT_TRUE(memo.testAttribute(Qt::WA_InputMethodEnabled));
    memo.core->SetCaretPos(TCaretPos{3, 1});
    memo.core->SetSelection(7, 3, false);  // "sec", caret after it
    memo.core->SetCaretPos(TCaretPos{3, 1});

    // CaretToMouse answers in viewport coordinates, while the query answers in those of the whole
    // control, so the viewport's offset is added.
    const QPoint caret = memo.core->CaretToMouse(3, 1) + memo.viewport()->geometry().topLeft();
    const QRect rect = memo.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(rect.topLeft(), caret);
    EXPECT_EQ(rect.height(), memo.core->LineHeight(TCaretPos{3, 1}));
    EXPECT_EQ(memo.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("second line"));
    // The surrounding text is the caret's line alone, so both positions count from its start: 3
    // and 0, not 10 and 7.
    EXPECT_EQ(memo.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
    EXPECT_EQ(memo.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 0);
    EXPECT_EQ(memo.inputMethodQuery(Qt::ImCurrentSelection).toString(), QStringLiteral("sec"));
    EXPECT_TRUE(memo.inputMethodQuery(Qt::ImEnabled).toBool());
    memo.SetReadOnly(true);
    EXPECT_FALSE(memo.inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST(InputMethod, FontIsTheOneOfTheTextBeforeTheCaret)
{
    RecordingMemo memo;
    memo.SetText(QStringLiteral("boldplain"));
    TSyntaxFormat bold;
    bold.SetFormatType(ftFontAttr);
    bold.Font()->SetStyle(TFontStyles(TFont::fsBold));
    // Reports bold for positions 0 to 3 and names 4 as the place where the style next changes.
    memo.core->OnGetStyleEntry = [&](TSyntMemoCore*, int pos, TStyleEntries& list, int& next) {
        if (pos < 4) {
            list.Add(&bold, 0, 4);
            next = 4;
        }
    };
    memo.show();
    memo.core->SetCaretStrPos(4);  // after "bold": typing continues in bold
    EXPECT_TRUE(memo.inputMethodQuery(Qt::ImFont).value<QFont>().bold());
    memo.core->SetCaretStrPos(6);
    // The character before position 6 is the "l" of "plain".
    EXPECT_FALSE(memo.inputMethodQuery(Qt::ImFont).value<QFont>().bold());
}

TEST(InputMethod, PreeditIsDrawnAtTheCaretAndCommitGoesInAsOneUndoableString)
{
    RecordingMemo memo;
    memo.resize(300, 120);
    memo.SetText(QStringLiteral("kot x"));
    memo.show();
    memo.core->SetCaretStrPos(5);
    // Taken before composing, as the reference for what the composition may alter on screen.
    const QImage before = memo.viewport()->grab().toImage();

    Compose(&memo, QStringLiteral("zo"));
    EXPECT_EQ(memo.PreeditText(), QStringLiteral("zo"));
    EXPECT_TRUE(memo.ImeComposing());
    EXPECT_EQ(memo.Text(), QStringLiteral("kot x"));
    // Composing must not send the core any input; that waits for the commit.
    EXPECT_TRUE(memo.core->calls.isEmpty());
    const QImage during = memo.viewport()->grab().toImage();
    // Something is drawn right of the caret, nothing left of it changes.
    const QPoint at = memo.core->CaretToMouse(5, 0);
    const int cell = memo.core->DefTextExt().width();
    // Compares the caret's line pixel by pixel from fromX up to but not including toX, clipped to
    // the image.
    const auto differs = [&](int fromX, int toX) {
        for (int x = std::max(0, fromX); x < std::min(toX, before.width()); ++x)
            for (int y = at.y(); y < at.y() + memo.core->LineHeight(0); ++y)
                if (before.pixel(x, y) != during.pixel(x, y))
                    return true;
        return false;
    };
    EXPECT_TRUE(differs(at.x() + 1, at.x() + 2 * cell));
    EXPECT_FALSE(differs(0, at.x() - 1));

    // The composition ends by replacing the "x" before it and committing "żółw".
    Compose(&memo, QString(), QStringLiteral("żółw"), -1, 1);
    EXPECT_EQ(memo.Text(), QStringLiteral("kot żółw"));
    // One recorded call carries the whole string, not one for each letter.
    EXPECT_EQ(memo.core->calls, QStringList{QStringLiteral("342:żółw")});
    EXPECT_TRUE(memo.PreeditText().isEmpty());
    EXPECT_FALSE(memo.ImeComposing());
    // A single undo takes out the committed word and also puts back the "x" it replaced.
    memo.core->Undo();
    EXPECT_EQ(memo.Text(), QStringLiteral("kot x"));
}

TEST(InputMethod, ALongCommitGoesInWhole)
{
    RecordingMemo memo;
    const QString longText(10000, QLatin1Char('q'));
    Compose(&memo, QString(), longText);
    // All 10000 characters arrive in one call, so the length does not split the commit or its undo
    // step.
    EXPECT_EQ(memo.core->calls.size(), 1);
    EXPECT_EQ(memo.Text(), longText);
    memo.core->Undo();
    EXPECT_TRUE(memo.Text().isEmpty());
}

TEST(InputMethod, CommitTypesThroughTheCommandTableAndUndoesAtOnce)
{
    // The plain control this time, not the recording one, so the commit runs through the real
    // core.
    TSyntaxMemo memo;
    memo.SetText(QStringLiteral("kot x"));
    memo.Core()->SetCaretStrPos(5);
    Compose(&memo, QStringLiteral("zó"));
    Compose(&memo, QString(), QStringLiteral("żółw"), -1, 1);
    EXPECT_EQ(memo.Text(), QStringLiteral("kot żółw"));
    // The "x" at position 4 is gone and four letters stand in its place, which puts the caret at
    // 8.
    EXPECT_EQ(memo.Core()->CaretStrPos(), 8);
    memo.Core()->Undo();
    EXPECT_EQ(memo.Text(), QStringLiteral("kot x"));
}
