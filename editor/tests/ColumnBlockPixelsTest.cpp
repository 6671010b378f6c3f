// The column block on painted pixels: its edges past the end of a line's text.
#include "editor/ecSyntMemo.h"
#include "editor/tests/TestFontFamily.h"
#include "platform/Font.h"

#include <QFontDatabase>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The first x right of From where the row's colour stops being the one at From.
int RunEnd(const QImage& image, int From, int Y)
{
    const QRgb c = image.pixel(From, Y);
    int x = From;
    while (x + 1 < image.width() && image.pixel(x + 1, Y) == c)
        ++x;
    return x + 1;
}

}  // namespace

// At 12 points the test font's letters are narrower than the whole-pixel cells the ruler
// counts columns in, so a line's text ends left of its column on the grid. The block must
// still end at the same x on a line whose text ends inside it as on an empty line.
TEST(Painting, ColumnBlockEndsOnTheColumnGridPastTheText)
{
    TSyntaxMemo memo;
    memo.resize(500, 200);
    memo.show();
    TSyntMemoCore* core = memo.Core();
    TFont font;
    font.SetName(TestFamily());
    font.SetSize(12);
    core->SetFont(&font);
    core->SetColor(clWhite);
    // Shown unfocused, as the block would be while the user works in it.
    TSyntaxMemoOptions options = core->Options();
    options.setFlag(soEnableBlockSel);
    options.setFlag(soHideSelection, false);
    core->SetOptions(options);
    core->SetText(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789\nabcdefghijklmn\n\nxyz"));
    // Columns 4 up to 24 (excluded) of the first three lines.
    core->SetSelRect(QRect(QPoint(4, 0), QPoint(24, 2)));

    const QImage image = memo.viewport()->grab().toImage();
    const int cell = core->DefTextExt().width();
    const int left = core->CaretToMouse(0, 2).x();
    const auto rowOf = [&](int line) { return core->LineTop(line) + 2; };
    // Inside the block, right of the short line's text: the block's colour on both rows.
    const int probe = left + 20 * cell;
    ASSERT_NE(image.pixel(probe, rowOf(2)), QColor(Qt::white).rgb());
    ASSERT_EQ(image.pixel(probe, rowOf(1)), image.pixel(probe, rowOf(2)));

    EXPECT_EQ(RunEnd(image, probe, rowOf(2)), left + 24 * cell);
    EXPECT_EQ(RunEnd(image, probe, rowOf(1)), left + 24 * cell);
    // The blank before a block that starts past the text ends on the grid too.
    core->SetSelRect(QRect(QPoint(16, 1), QPoint(24, 2)));
    const QImage moved = memo.viewport()->grab().toImage();
    EXPECT_EQ(RunEnd(moved, left + 15 * cell, rowOf(1)), left + 16 * cell);
}
