// The UTF-8 test: strict on what it reads, and cut only by the end of the file, never by
// the limit of what it reads.

#include "document/encoding/tests/EncodingTestSupport.h"
#include "document/encoding/Utf8Check.h"
#include "platform/Stream.h"

#include <gtest/gtest.h>

using encoding_tests::Bytes;

TEST(EncodingDetection, Utf8SeqLengthByLeadByte)
{
    const struct {
        int byte;
        int length;
    } cases[] = {{0x00, 1}, {0x41, 1}, {0x7F, 1}, {0x80, -1}, {0xBF, -1}, {0xC0, 2}, {0xC3, 2}, {0xDF, 2},
                 {0xE0, 3}, {0xEF, 3},  {0xF0, 4},  {0xF4, 4},  {0xF7, 4},  {0xF8, -1}, {0xFE, -1}, {0xFF, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Utf8SeqLength(quint8(c.byte)), c.length) << std::hex << c.byte;
}

TEST(EncodingDetection, Utf8BufferIsStrict)
{
    const struct {
        const char* what;
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"empty", {}, true},
        {"7-bit", "plain text\r\n", true},
        {"Polish", QStringLiteral("Zażółć gęślą jaźń").toUtf8(), true},
        {"four bytes", Bytes({0xF0, 0x9F, 0x98, 0x80}), true},
        {"last code point", Bytes({0xF4, 0x8F, 0xBF, 0xBF}), true},
        {"last before surrogates", Bytes({0xED, 0x9F, 0xBF}), true},
        {"lone C3 at the end", Bytes({'a', 0xC3}), false},
        {"continuation first", Bytes({0x80, 'a'}), false},
        {"lead without continuation", Bytes({0xC3, 'a'}), false},
        {"overlong two bytes", Bytes({0xC0, 0x80}), false},
        {"overlong C1", Bytes({0xC1, 0xBF}), false},
        {"overlong three bytes", Bytes({0xE0, 0x80, 0x80}), false},
        {"overlong four bytes", Bytes({0xF0, 0x8F, 0xBF, 0xBF}), false},
        {"surrogate", Bytes({0xED, 0xA0, 0x80}), false},
        {"beyond U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), false},
        {"lead F5", Bytes({0xF5, 0x80, 0x80, 0x80}), false},
        {"lead F7", Bytes({0xF7, 0xBF, 0xBF, 0xBF}), false},
        {"lead F8", Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), false},
        {"Windows-1250 ł", Bytes({'a', 0xB3, 'a'}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8Buffer(c.bytes.constData(), c.bytes.size()), c.valid) << c.what;
}

TEST(EncodingDetection, Utf8StreamReadsFromThePositionAndPutsItBack)
{
    TMemoryStream stream(Bytes({0xB3, 'a', 0xC3, 0xB3}));
    stream.Seek(1);
    EXPECT_TRUE(IsValidUtf8Stream(stream));
    EXPECT_EQ(stream.Position(), 1);
    stream.Seek(0);
    EXPECT_FALSE(IsValidUtf8Stream(stream));
    EXPECT_EQ(stream.Position(), 0);
}

// A character cut by the limit of the test is no fault of the file: refusing it would read
// valid UTF-8 in a code page, and a save would then corrupt every character.
TEST(EncodingDetection, Utf8StreamPassesACharacterCutByTheLimit)
{
    const QByteArray euro = QStringLiteral("€").toUtf8();  // three bytes
    for (int before = 1; before <= 2; ++before) {
        QByteArray bytes(Utf8StreamTestBytes - before, 'a');
        while (bytes.size() < 2 * Utf8StreamTestBytes)
            bytes += euro;
        TMemoryStream stream(bytes);
        EXPECT_TRUE(IsValidUtf8Stream(stream)) << before;
    }

    // The bytes present must still be right: a cut lead followed by a non-continuation fails.
    QByteArray broken(Utf8StreamTestBytes - 2, 'a');
    broken += Bytes({0xE2, 'x', 0x82, 0xAC});
    TMemoryStream brokenStream(broken);
    EXPECT_FALSE(IsValidUtf8Stream(brokenStream));

    // A file of the limit's size ends there: a cut character is a truncated file.
    QByteArray exact(Utf8StreamTestBytes - 1, 'a');
    exact += char(0xC3);
    TMemoryStream exactStream(exact);
    EXPECT_FALSE(IsValidUtf8Stream(exactStream));
}

// 7-bit text, however long, says nothing: the mebibyte from the first byte above 0x7F
// decides, and nothing after it.
TEST(EncodingDetection, Utf8StreamJudgesTheMebibyteFromTheFirstHighByte)
{
    const QByteArray ascii(3 * Utf8StreamTestBytes + 5, 'a');
    const struct {
        const char* what;
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"8-bit text after 7-bit", ascii + Bytes({0xB3, 0xFF}), false},
        {"UTF-8 after 7-bit", ascii + QStringLiteral("łó").toUtf8(), true},
        {"only 7-bit", ascii, true},
        {"8-bit past the mebibyte that decides",
         ascii + QStringLiteral("ł").toUtf8() + QByteArray(Utf8StreamTestBytes, 'b') + Bytes({0xB3, 0xFF}), true},
    };
    for (const auto& c : cases) {
        TMemoryStream stream(c.bytes);
        stream.Seek(2);
        EXPECT_EQ(IsValidUtf8Stream(stream), c.utf8) << c.what;
        EXPECT_EQ(stream.Position(), 2) << c.what;
    }
}
