// The formatting stream: its bytes, saving and loading back, and streams it refuses.

#include "editor/tests/EmbObjRig.h"
#include "platform/Exception.h"
#include "platform/Stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <random>

namespace {

QByteArray Saved(const TecEmbeddedObjects& src)
{
    TMemoryStream stream;
    src.SaveFormatting(stream);
    // Saving leaves the position behind the last byte, so without this step Read would start at
    // the end.
    stream.Seek(0);
    return stream.Read(stream.Size());
}

void Load(TecEmbeddedObjects& src, const QByteArray& bytes)
{
    TMemoryStream stream;
    stream.Write(bytes);
    stream.Seek(0);
    src.LoadFormatting(stream);
}

// Four bytes, the low one first whatever the host's byte order: 1 becomes 01 00 00 00. The length
// is passed explicitly because a zero byte would otherwise end the data.
QByteArray Int32(qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

QByteArray Header() { return QByteArray("\xEC\xEC\xEC\x00", 4); }

// A style table of Styles empty styles and the given triples.
QByteArray Stream(int Styles, const std::vector<std::array<int, 3>>& Ranges)
{
    // A 01 opens the style list, each style is a 01 followed at once by the 00 that ends its
    // properties, and a last 00 closes the list. Stream(1, {}) is thus 4 + 1 + 2 + 1 + 4 = 12
    // bytes.
    QByteArray b = Header() + '\x01';
    for (int s = 0; s < Styles; ++s)
        b += QByteArray("\x01\x00", 2);
    b += '\0';
    b += Int32(int(Ranges.size()));
    for (const auto& r : Ranges)
        b += Int32(r[0]) + Int32(r[1]) + Int32(r[2]);
    return b;
}

TEST(FormatStream, AnEmptyFormattingIsTenBytes)
{
    EmbObjRig rig;
    QFile golden(QStringLiteral(TALDRIX_EMBOBJ_GOLDEN "/empty.ecfrm"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    // Four bytes of signature, one to open and one to close the style list, and four for a range
    // count of zero.
    EXPECT_EQ(expected.size(), 10);
    EXPECT_EQ(Saved(rig.src), expected);
}

TEST(FormatStream, SavedFormattingLoadsBackEqual)
{
    std::mt19937 rng(11);
    std::vector<std::unique_ptr<TSyntaxFormat>> styles;
    styles.push_back(AttrStyle(TFont::fsBold));
    styles.push_back(AttrStyle(TFont::fsItalic, TColor(0x123456)));
    auto font = std::make_unique<TSyntaxFormat>();
    font->SetFormatType(ftCustomFont);
    font->SetFormatFlags(ffFontName | ffFontSize);
    font->Font()->SetName(QStringLiteral("Zażółć Sans"));  // a name beyond ASCII
    font->Font()->SetSize(14);
    font->SetDisplayName(QString(300, u'n'));  // a text of 256 bytes or more
    styles.push_back(std::move(font));
    for (int round = 0; round < 10; ++round) {
        EmbObjRig a, b;
        for (int k = 0; k < 6; ++k) {
            // Starts run from 0 to 54 and lengths from 1 to 5, so no range ends after 59. Later
            // ranges may overlap earlier ones, which adds merged styles to what is saved.
            const int from = int(rng() % 55);
            a.src.FormatRange(from, from + 1 + int(rng() % 5), styles[rng() % styles.size()].get());
        }
        auto other = AttrStyle(TFont::fsUnderline);
        b.src.FormatRange(0, 3, other.get());  // replaced by the load
        Load(b.src, Saved(a.src));
        EXPECT_EQ(b.Spans(), a.Spans()) << round;
        ASSERT_EQ(b.src.StyleCount(), a.src.StyleCount());
        for (int s = 0; s < a.src.StyleCount(); ++s) {
            EXPECT_TRUE(b.src.Styles(s)->IsEqual(a.src.Styles(s))) << round << " style " << s;
            EXPECT_EQ(b.src.Styles(s)->Font()->Name(), a.src.Styles(s)->Font()->Name());
        }
        EXPECT_EQ(Saved(b.src), Saved(a.src));
    }
}

TEST(FormatStream, UnknownPropertiesAndBadValuesAreSkipped)
{
    EmbObjRig rig;
    QByteArray b = Header() + '\x01' + '\x01';
    // A property is a length byte and its name, then a value tag and the value: 1 + 5 + 1 + 1 = 8
    // bytes here. The literals are split because a hex escape takes in every hex digit that
    // follows, so the B of Bogus would become part of the number.
    b += QByteArray("\x05" "Bogus" "\x02\x07", 8);                       // unknown, small integer
    b += QByteArray("\x07" "BgColor" "\x06\x03" "abc", 13);              // a text where a colour goes
    b += QByteArray("\x09" "Font.Name" "\x06\x05" "Arial", 17);          // kept
    b += QByteArray("\x0B" "FormatFlags" "\x0B\x06" "ffBold\x00", 21);   // a set
    // The first zero ends the properties of the style, the second ends the style list.
    b += QByteArray("\x00\x00", 2);
    b += Int32(1) + Int32(2) + Int32(6) + Int32(0);
    Load(rig.src, b);
    ASSERT_EQ(rig.src.StyleCount(), 1);
    // Font.Name follows both skipped properties, so it comes out right only if the loader steps
    // over exactly the bytes of each.
    EXPECT_EQ(rig.src.Styles(0)->Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(rig.src.Styles(0)->FormatFlags(), TFormatFlags(ffBold));
    EXPECT_EQ(rig.src.Styles(0)->BgColor(), clNone);
    EXPECT_EQ(rig.Spans(), (std::vector<EmbObjRig::Span>{{2, 6, 0}}));
}

// Every stream it cannot take fails with one message and leaves the formatting as it was.
TEST(FormatStream, BrokenStreamsChangeNothing)
{
    EmbObjRig source;
    auto bold = AttrStyle(TFont::fsBold);
    source.src.FormatRange(4, 9, bold.get());
    const QByteArray good = Saved(source.src);

    // Where a count is replaced, chopped(4) takes off the zero count that Stream wrote, and the
    // new one has no range bytes behind it.
    std::vector<std::pair<const char*, QByteArray>> cases = {
        {"other signature", QByteArray("\xEC\xEC\xEC\x01\x01\x00", 6) + Int32(0)},
        {"garbage", QByteArray(64, '\x7F')},
        {"style index 7 of 2", Stream(2, {{1, 3, 7}})},
        {"negative style index", Stream(2, {{1, 3, -1}})},
        {"overlapping", Stream(1, {{1, 5, 0}, {4, 8, 0}})},
        {"out of order", Stream(1, {{10, 12, 0}, {1, 3, 0}})},
        {"empty range", Stream(1, {{3, 3, 0}})},
        {"past the text", Stream(1, {{50, 61, 0}})},
        {"negative start", Stream(1, {{-2, 3, 0}})},
        {"count beyond the bytes", Stream(1, {}).chopped(4) + Int32(1000000)},
        {"negative count", Stream(1, {}).chopped(4) + Int32(-1)},
        {"missing list start", Header() + QByteArray("\x02\x00", 2) + Int32(0)},
        {"unknown value tag", Header() + QByteArray("\x01\x01\x01x\x44\x00\x00", 7) + Int32(0)},
    };
    // Adds every proper prefix, from no bytes at all to all but the last.
    for (int cut = 0; cut < good.size(); ++cut)
        cases.emplace_back("truncated", good.left(cut));

    for (const auto& [what, bytes] : cases) {
        EmbObjRig rig;
        rig.src.FormatRange(20, 30, bold.get());
        try {
            Load(rig.src, bytes);
            // Reached only when the load did not throw; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << what << " was taken";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid stream format")) << what;
        }
        // The range 20 to 30 must survive even where the fault lies near the end of the stream, so
        // a load may leave no partial result behind when it fails.
        EXPECT_EQ(rig.Spans(), (std::vector<EmbObjRig::Span>{{20, 30, 0}})) << what;
        EXPECT_EQ(rig.src.StyleCount(), 1) << what;
    }
}

TEST(FormatStream, TheStreamEndsWhereTheFormattingEnds)
{
    EmbObjRig rig;
    auto bold = AttrStyle(TFont::fsBold);
    rig.src.FormatRange(1, 2, bold.get());
    TMemoryStream stream;
    rig.src.SaveFormatting(stream);
    // Notes where the formatting ends before other bytes follow it. Loading must stop there, so
    // that data stored after it can be read from the same stream.
    const qint64 end = stream.Position();
    stream.Write(QByteArray("tail"));
    stream.Seek(0);
    EmbObjRig other;
    other.src.LoadFormatting(stream);
    EXPECT_EQ(stream.Position(), end);
}

TEST(FormatStream, SavingReplacesALinkRatherThanFollowingIt)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("elsewhere.txt"));
    const QString name = dir.filePath(QStringLiteral("format.ecfrm"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    ASSERT_TRUE(QFile::link(target, name));
    EmbObjRig rig;
    auto bold = AttrStyle(TFont::fsBold);
    rig.src.FormatRange(3, 8, bold.get());
    rig.src.SaveFormatting(name);
    EXPECT_FALSE(QFileInfo(name).isSymLink());
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // A save that wrote through the link would have replaced this text with formatting bytes.
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));

    EmbObjRig other;
    other.src.LoadFormatting(name);
    EXPECT_EQ(other.Spans(), rig.Spans());
    EXPECT_THROW(other.src.LoadFormatting(dir.filePath(QStringLiteral("missing.ecfrm"))), EStreamError);
}

}  // namespace
