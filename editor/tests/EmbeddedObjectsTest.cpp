// Embedded objects: caret columns, following edits, pasting pictures.

#include "editor/tests/EmbObjRig.h"
#include "platform/testing/FakeClipboard.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>
#include <random>

namespace {

// Puts pictures and icons into a short text and checks that the object list, the string offsets
// and the caret columns agree. An object stands at an offset between characters but takes a caret
// column of its own, so behind it the columns run ahead of the offsets. Edits go through the rig's
// lines, and the objects must shift or vanish with them. The paste test feeds encoded pictures and
// broken data through a fake clipboard.
QImage Picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

std::vector<int> Positions(const TecEmbeddedObjects& src)
{
    std::vector<int> out;
    for (int i = 0; i < src.Count(); ++i)
        out.push_back(src.Items(i)->GetPosition());
    return out;
}

TEST(EmbeddedObjects, TwoObjectsTakeTwoCaretColumns)
{
    EmbObjRig rig(QStringLiteral("abcdefgh"));
    TecCustomEmbeddedObject* first = rig.src.InsertPicture(Picture(4, 4), 4);
    TecCustomEmbeddedObject* second = rig.src.InsertPicture(Picture(4, 4), 4);
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(second->Index(), 1);
    // Both objects stand at offset 4, before "e". They take columns 4 and 5, "e" moves to column 6
    // and "f", at offset 5, to column 7.
    EXPECT_EQ(rig.src.ObjectAtCaret({4, 0}), 0);
    EXPECT_EQ(rig.src.ObjectAtCaret({5, 0}), 1);
    EXPECT_EQ(rig.src.ObjectAtCaret({6, 0}), -1);
    // Three columns share offset 4, so the way back is not unique: StrPosToCaretPos picks the
    // first, in front of both objects.
    for (int col : {4, 5, 6})
        EXPECT_EQ(rig.src.CaretPosToStrPos({col, 0}), 4) << col;
    EXPECT_EQ(rig.src.CaretPosToStrPos({7, 0}), 5);
    EXPECT_EQ(rig.src.StrPosToCaretPos(5), (TCaretPos{7, 0}));
    EXPECT_EQ(rig.src.StrPosToCaretPos(4), (TCaretPos{4, 0}));
    // Eight characters and two objects make ten columns; a line that does not exist has length 0.
    EXPECT_EQ(rig.src.LineLength(0), 10);
    EXPECT_EQ(rig.src.LineLength(1), 0);
    EXPECT_EQ(rig.src.ObjectCaretPos(1), (TCaretPos{5, 0}));
    // The flag chooses among objects at the same offset: true gives the first, false the last.
    // Where none stands at the offset, the nearest one before it is returned, as for 6, or -1 if
    // there is none.
    EXPECT_EQ(rig.src.PriorAt(4, true), 0);
    EXPECT_EQ(rig.src.PriorAt(4, false), 1);
    EXPECT_EQ(rig.src.PriorAt(6, true), 1);
    EXPECT_EQ(rig.src.PriorAt(3, true), -1);
}

TEST(EmbeddedObjects, ObjectsBelongToTheirOwnLine)
{
    EmbObjRig rig(QStringLiteral("ab\ncd"));
    rig.src.InsertPicture(Picture(2, 2), 3);  // before c, the next line's first character
    rig.src.InsertPicture(Picture(2, 2), 5);  // at the very end of the text
    EXPECT_EQ(rig.src.LineLength(0), 2);
    EXPECT_EQ(rig.src.LineLength(1), 4);
    EXPECT_EQ(rig.src.ObjectAtCaret({2, 0}), -1);
    EXPECT_EQ(rig.src.ObjectCaretPos(0), (TCaretPos{0, 1}));
    EXPECT_EQ(rig.src.ObjectCaretPos(1), (TCaretPos{3, 1}));
    EXPECT_EQ(rig.src.ObjectAtCaret({3, 1}), 1);
}

// Objects anywhere in a text of several lines: each one's column designates it again, and
// every column of a line maps back to an offset of that line.
TEST(EmbeddedObjects, EveryObjectIsFoundAtItsOwnColumn)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        QString text;
        for (int i = 0; i < 40; ++i)
            text += rng() % 6 == 0 ? u'\n' : QChar(u'a' + int(rng() % 26));
        EmbObjRig rig(text);
        const int n = 1 + int(rng() % 8);
        // The added 1 lets an object also land behind the last character.
        for (int k = 0; k < n; ++k)
            rig.src.InsertPicture(Picture(1, 1), int(rng() % (text.size() + 1)));
        for (int i = 0; i < rig.src.Count(); ++i) {
            const TCaretPos cp = rig.src.ObjectCaretPos(i);
            // Objects may share an offset, so comparing offsets alone would not tell them apart;
            // the index found from the column does.
            ASSERT_EQ(rig.src.ObjectAtCaret(cp), i) << "round " << round << " object " << i;
            ASSERT_EQ(rig.src.CaretPosToStrPos(cp), rig.src.Items(i)->GetPosition());
        }
    }
}

TEST(EmbeddedObjects, ObjectsFollowInsertionsAndDeletions)
{
    EmbObjRig rig(QStringLiteral("0123456789abcdef"));
    for (int pos : {2, 5, 5, 8, 12})
        rig.src.InsertPicture(Picture(1, 1), pos);
    rig.src.Lines()->InsertTxt(QStringLiteral("xy"), 5);  // objects at 5 end behind the text
    EXPECT_EQ(Positions(rig.src), (std::vector<int>{2, 7, 7, 10, 14}));
    // Deleting [7, 11): the objects at 7 stood before deleted text and stay at 7; the one at
    // 10 was inside and goes; the one after moves back.
    rig.src.Lines()->DeleteTxt(7, 4);
    EXPECT_EQ(Positions(rig.src), (std::vector<int>{2, 7, 7, 10}));
    rig.src.Lines()->SetText(QStringLiteral("new"));
    // Replacing the whole text does not count as a deletion here: the objects keep their offsets,
    // even those at 7 and 10 behind the three characters of the new text.
    EXPECT_EQ(Positions(rig.src), (std::vector<int>{2, 7, 7, 10}));
    EXPECT_FALSE(rig.src.HasControls());
}

TEST(EmbeddedObjects, ChangePositionKeepsTheListSorted)
{
    EmbObjRig rig(QStringLiteral("abcdefgh"));
    TecCustomEmbeddedObject* a = rig.src.InsertPicture(Picture(1, 1), 1);
    rig.src.InsertIcon(0, 3);
    // Moving the picture from 1 to 6 carries it past the icon at 3, so its index changes from 0 to
    // 1. Indexes must therefore be read again after a move.
    rig.src.ChangePosition(a, 6);
    EXPECT_EQ(Positions(rig.src), (std::vector<int>{3, 6}));
    EXPECT_EQ(a->Index(), 1);
    // The range includes both of its ends, 3 and 6.
    EXPECT_EQ(rig.src.GetObjectsInRange(3, 6).size(), 2u);
    EXPECT_TRUE(rig.src.GetObjectsInRange(4, 5).empty());
    // Remove returns the index the object had, and -1 once it is no longer in the list.
    EXPECT_EQ(rig.src.Remove(a), 1);
    EXPECT_EQ(rig.src.Remove(a), -1);
}

// A bitmap header claiming Width x Height pixels, without the pixels.
QByteArray BmpHeader(int Width, int Height)
{
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    // The pixel data is said to start at byte 54, behind 14 bytes of file header and 40 of info
    // header. The array ends exactly there, so the size is claimed without any data to back it.
    qToLittleEndian<quint32>(54, b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    qToLittleEndian<qint32>(Width, b.data() + 18);
    qToLittleEndian<qint32>(Height, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(24, b.data() + 28);
    return b;
}

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    // The buffer writes straight into the byte array, so no file is needed.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(EmbeddedObjects, PasteTakesAPictureAndRefusesWhatIsNone)
{
    FakeClipboard clipboard;
    EmbObjRig rig(QStringLiteral("abc"));
    clipboard.Put({{QStringLiteral("text/plain"), QByteArray("abc")}});
    EXPECT_FALSE(rig.src.CanPaste());
    EXPECT_FALSE(rig.src.Paste(nullptr));

    // Text is offered first, yet the picture must be found behind it.
    clipboard.Put({{QStringLiteral("text/plain"), "x"}, {QStringLiteral("image/png"), Png(Picture(3, 2))}});
    EXPECT_TRUE(rig.src.CanPaste());
    ASSERT_TRUE(rig.src.Paste(nullptr));
    ASSERT_EQ(rig.src.Count(), 1);
    auto* image = dynamic_cast<TecEmbeddedImage*>(rig.src.Items(0));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Picture().size(), QSize(3, 2));
    // Without an editor there is no caret to paste at, and the picture goes to the start of the
    // text.
    EXPECT_EQ(image->GetPosition(), 0);
    EXPECT_FALSE(clipboard.IsOpen());

    // A picture far above the allocation limit, one without pixels, and garbage.
    for (const QByteArray& bad : {BmpHeader(30000, 30000), BmpHeader(0, 0), QByteArray("not a picture")}) {
        clipboard.Put({{QStringLiteral("image/bmp"), bad}});
        EXPECT_FALSE(rig.src.Paste(nullptr));
        EXPECT_FALSE(clipboard.IsOpen());
    }
    EXPECT_EQ(rig.src.Count(), 1);
    QImage refused;
    // Called directly, the reader reports the refusal itself and leaves the image null.
    EXPECT_FALSE(ReadEmbeddedPicture(BmpHeader(30000, 30000), refused));
    EXPECT_TRUE(refused.isNull());
}

}  // namespace
