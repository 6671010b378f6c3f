// The selection's rich formatting, and an editor on an embedded-objects text source:
// object cells in the line layout, deleting an object and pasting a picture.

#include "editor/ecEmbObj.h"
#include "editor/ecTextAttributes.h"
#include "editor/tests/SelectRig.h"
#include "platform/Font.h"
#include "platform/testing/FakeClipboard.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Puts the editor of SelectRig on a text source that keeps formatted spans and embedded objects,
// so that a test can set attributes through the selection and read the resulting spans straight
// from the source. The source is attached first and the text then goes in through its own lines.
// It is a member of the derived struct and is destroyed before the core in the base, so the
// destructor detaches it while both still exist. Spans gives start and end offsets, the end being
// exclusive.
struct FormatRig : SelectRig {
    TecEmbeddedObjects src;
    explicit FormatRig(const QString& text) : SelectRig(QString())
    {
        core->SetTextSource(&src);
        src.Lines()->SetText(text);
    }
    ~FormatRig() { core->SetTextSource(nullptr); }
    TecTextAttributes& attrs() { return *core->SelAttributes(); }
    std::vector<std::pair<int, int>> Spans() const
    {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < src.RangeCount(); ++i)
            out.emplace_back(src.Ranges(i)->StartPos(), src.Ranges(i)->EndPos());
        return out;
    }
};

using Spans = std::vector<std::pair<int, int>>;

// The word "two" covers offsets 5 to 8. Column 4 lies between two blanks and touches no word, so
// SetItalic there adds no span and Bold reads as false.
TEST(TextAttributes, TheWordAtTheCaretIsFormattedWithoutASelection)
{
    FormatRig rig(QStringLiteral("one  two three"));
    rig.core->SetCaretPos({6, 0});  // inside "two"
    rig.attrs().SetBold(true);
    EXPECT_EQ(rig.Spans(), (Spans{{5, 8}}));
    EXPECT_TRUE(rig.attrs().Bold());
    EXPECT_FALSE(rig.attrs().Italic());

    rig.core->SetCaretPos({4, 0});  // between the two blanks
    rig.attrs().SetItalic(true);
    EXPECT_EQ(rig.Spans(), (Spans{{5, 8}}));
    EXPECT_FALSE(rig.attrs().Bold());
}

TEST(TextAttributes, ASelectionReadsWhatItsSpansShare)
{
    FormatRig rig(QStringLiteral("abcdefghij"));
    rig.core->SetSelection(2, 6, false);
    rig.attrs().SetBold(true);
    rig.attrs().SetName(QStringLiteral("Serif"));
    // Each setter adds to what the selection already has: the bold set first is still read back
    // below.
    rig.attrs().SetBgColor(TColor(0x00FFFF));
    EXPECT_TRUE(rig.attrs().Bold());
    EXPECT_FALSE(rig.attrs().Italic());
    EXPECT_EQ(rig.attrs().Name(), QStringLiteral("Serif"));
    EXPECT_EQ(rig.attrs().BgColor(), TColor(0x00FFFF));
    // 1 and 0 are what Charset and Size read when nothing has set them.
    EXPECT_EQ(rig.attrs().Charset(), 1);
    EXPECT_EQ(rig.attrs().Size(), 0);

    // Partly unformatted: nothing is common.
    rig.core->SetSelection(0, 5, false);
    EXPECT_FALSE(rig.attrs().Bold());
    EXPECT_EQ(rig.attrs().Name(), QString());
    EXPECT_EQ(rig.attrs().BgColor(), clNone);

    // Takes bold off d and e, in the middle of the bold part, so the selection from 2 to 8 is no
    // longer bold throughout.
    rig.core->SetSelection(3, 2, false);
    rig.attrs().SetBold(false);
    rig.core->SetSelection(2, 6, false);
    EXPECT_FALSE(rig.attrs().Bold());
    rig.attrs().ClearSelFormat();
    EXPECT_FALSE(rig.src.HasFormatting());
}

// The third line starts at offset 12, as both line breaks take two characters, so columns 3 to 5
// there are offsets 15 to 17.
TEST(TextAttributes, AColumnBlockFormatsEachLineApart)
{
    FormatRig rig(QStringLiteral("abcdef\r\nab\r\nabcdef"));
    rig.core->SetBlock(QRect(QPoint(3, 0), QPoint(5, 2)));
    rig.core->SetModeRaw(msColumn);
    rig.attrs().SetUnderline(true);
    // The middle line is shorter than the block's left edge: nothing of it is covered.
    EXPECT_EQ(rig.Spans(), (Spans{{3, 5}, {15, 17}}));
    EXPECT_TRUE(rig.attrs().Underline());
    rig.attrs().ClearFormat();
    EXPECT_FALSE(rig.src.HasFormatting());
}

TEST(TextAttributes, WithoutAFormattingSourceNothingHappens)
{
    SelectRig rig(QStringLiteral("abc def"));
    TecTextAttributes& attrs = *rig.core->SelAttributes();
    rig.core->SetSelection(0, 3, false);
    EXPECT_FALSE(attrs.Enabled());
    attrs.SetBold(true);
    EXPECT_FALSE(attrs.Bold());
    EXPECT_EQ(attrs.Color(), clNone);
    EXPECT_EQ(attrs.Charset(), 1);
    EXPECT_FALSE(attrs.GetSelStyle());

    // The other way to have no formatting: the source could keep it but is switched off, and the
    // switch on the attributes reaches the source itself.
    FormatRig off(QStringLiteral("abc def"));
    off.attrs().SetEnabled(false);
    EXPECT_FALSE(off.src.FormatEnabled());
    off.core->SetSelection(0, 3, false);
    off.attrs().SetBold(true);
    EXPECT_FALSE(off.src.HasFormatting());
}

QImage BluePicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

// A picture takes one character in the line and as many pixels as it is wide. With cells of 8
// pixels, "ab" ends at 16, the picture runs to 40 and c from there to 48; d stood at 24 before,
// and 24 - 8 + 24 is 40.
TEST(EmbeddedObjects, AnEditorLaysOutDeletesAndPastesObjects)
{
    FormatRig rig(QStringLiteral("abcdef\r\nxyz"));
    const int plain = rig.core->LineHeight(0);
    const QPoint before = rig.core->CaretToMouse(3, 0);
    rig.src.InsertPicture(BluePicture(24, 40), 2);
    EXPECT_EQ(rig.core->LineLength(0), 7);
    EXPECT_GE(rig.core->LineHeight(0), 40);
    // Makes sure the height check above means something: a line without the picture is lower than
    // 40.
    EXPECT_GT(40, plain);
    // Column 3 is now the c behind the picture, where d was, less one cell, plus the picture.
    EXPECT_EQ(rig.core->CaretToMouse(3, 0).x(), before.x() - 8 + 24);
    EXPECT_EQ(rig.core->CaretToMouse(2, 0).x(), before.x() - 8);
    // 24 + 20 is 44 from the start of the line, within the c, whose column is 3.
    EXPECT_EQ(rig.core->MouseToCaret(before.x() + 20, 5).X, 3);

    // Delete on the picture's column removes the picture alone; Backspace behind it too.
    rig.core->SetCaretPos({2, 0});
    rig.core->DeleteText(1);
    EXPECT_EQ(rig.src.Count(), 0);
    EXPECT_EQ(rig.core->Text(), QStringLiteral("abcdef\r\nxyz"));
    rig.src.InsertPicture(BluePicture(4, 4), 2);
    rig.core->SetCaretPos({3, 0});
    rig.core->DeleteText(-1);
    EXPECT_EQ(rig.src.Count(), 0);
    EXPECT_EQ(rig.core->CaretPos(), (TCaretPos{2, 0}));
    EXPECT_EQ(rig.core->Text(), QStringLiteral("abcdef\r\nxyz"));

    FakeClipboard clipboard;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    BluePicture(5, 5).save(&buffer, "PNG");
    clipboard.Put({{QStringLiteral("image/png"), png}});
    rig.core->SetCaretPos({1, 1});
    EXPECT_TRUE(rig.core->CanPaste());
    rig.core->PasteFromClipboard();
    ASSERT_EQ(rig.src.Count(), 1);
    // The second line starts at offset 8, behind six letters and a two-character line break, so
    // column 1 is offset 9.
    EXPECT_EQ(rig.src.Items(0)->GetPosition(), 9);
}

}  // namespace
