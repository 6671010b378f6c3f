// The clipboard routines, on a clipboard of the test's own.

#include "engine/ecStrUtils_clipboard.h"
#include "platform/Exception.h"
#include "platform/ExceptionReport.h"
#include "platform/testing/FakeClipboard.h"

#include <QMimeData>

namespace {

constexpr int kEastEurope = 238;  // EASTEUROPE_CHARSET: windows-1250

// GoogleTest builds a new fixture for each test, so no clipboard content or refusal carries over
// from one test to the next.
class StrUtilsClipboard : public testing::Test {
protected:
    FakeClipboard clipboard;

    // Puts raw bytes on the clipboard without going through the routines under test, as another
    // program's data would arrive.
    void PutOnClipboard(std::initializer_list<std::pair<QString, QByteArray>> formats) { clipboard.Put(formats); }
};

}  // namespace

TEST_F(StrUtilsClipboard, TextGoesOutInBothFormsAndComesBack)
{
    SetClipboardText(QStringLiteral("Zażółć Ж"), kEastEurope);
    const QMimeData* data = clipboard.HeldData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("Zażółć Ж"));
    EXPECT_EQ(AnsiClipboardFormat(kEastEurope), QStringLiteral("text/plain;charset=windows-1250"));
    // In windows-1250 the letters ż, ó, ł, ć are the bytes BF, F3, B3, E6. The Cyrillic letter has
    // no byte there and becomes "?", so the reads below can return it only from the Unicode form.
    EXPECT_EQ(data->data(AnsiClipboardFormat(kEastEurope)), QByteArray("Za\xBF\xF3\xB3\xE6 ?"));
    EXPECT_EQ(GetClipboardText(kEastEurope), QStringLiteral("Zażółć Ж"));
    EXPECT_EQ(GetBestClipboardText(kEastEurope), QStringLiteral("Zażółć Ж"));
}

TEST_F(StrUtilsClipboard, BestTextPrefersTheFormWithFewerQuestionMarks)
{
    const QString ansi = AnsiClipboardFormat(kEastEurope);
    // The Unicode form has two question marks and the ANSI form one, so the best text is the ANSI
    // one, where B9 decodes to "ą".
    PutOnClipboard({{QStringLiteral("text/plain"), "a??"}, {ansi, "\xB9?"}});
    EXPECT_EQ(GetBestClipboardText(kEastEurope), QStringLiteral("ą?"));
    // The plain read does not count question marks: it takes the Unicode form when there is one
    // and falls back to ANSI only without it, as the third case shows.
    EXPECT_EQ(GetClipboardText(kEastEurope), QStringLiteral("a??"));

    PutOnClipboard({{QStringLiteral("text/plain"), "a?"}, {ansi, "\xB9?"}});  // a tie keeps Unicode
    EXPECT_EQ(GetBestClipboardText(kEastEurope), QStringLiteral("a?"));

    PutOnClipboard({{ansi, "\xB9"}});  // only the ANSI form: it is the text
    EXPECT_EQ(GetBestClipboardText(kEastEurope), QStringLiteral("ą"));
    EXPECT_EQ(GetClipboardText(kEastEurope), QStringLiteral("ą"));

    clipboard.Clear();
    EXPECT_EQ(GetBestClipboardText(kEastEurope), QString());
    EXPECT_EQ(GetClipboardText(kEastEurope), QString());
}

TEST_F(StrUtilsClipboard, BlockTypeTravelsWithTheTextInOneBracket)
{
    {
        TClipboardScope scope;
        SetClipboardText(QStringLiteral("col"), 1);
        SetClipboardBlockType(2);
        EXPECT_EQ(clipboard.HeldData(), nullptr);             // nothing goes out before the bracket closes
        EXPECT_EQ(GetClipboardText(1), QStringLiteral("col"));  // but reads see what it wrote
    }
    // Both writes went out in a single publication when the scope closed.
    EXPECT_EQ(clipboard.publishCount, 1);
    EXPECT_EQ(GetClipboardText(1), QStringLiteral("col"));
    EXPECT_EQ(GetClipboardBlockType(), 2);

    // A write outside a bracket starts the clipboard afresh.
    SetClipboardBlockType(3);
    EXPECT_EQ(GetClipboardBlockType(), 3);
    // The text is gone because the lone block type write replaced the whole content, not just its
    // own format.
    EXPECT_EQ(GetClipboardText(1), QString());

    EXPECT_THROW(SetClipboardBlockType(4), Exception);
}

TEST_F(StrUtilsClipboard, BlockTypeFromOutsideCountsOnlyWhenValid)
{
    // Only the first byte counts, so "\2junk" gives 2. Bytes outside the valid kinds (4, FF) and
    // empty data give 0, the same answer as an absent format.
    const std::pair<QByteArray, int> cases[] = {
        {QByteArray(1, '\1'), 1}, {QByteArray(1, '\3'), 3}, {QByteArray(1, '\4'), 0},
        {QByteArray(1, '\xFF'), 0}, {QByteArray(), 0},      {QByteArray("\2junk"), 2},
    };
    for (const auto& [bytes, kind] : cases) {
        PutOnClipboard({{kBlockTypeMime, bytes}});
        EXPECT_EQ(GetClipboardBlockType(), kind) << bytes.toHex().constData();
    }
    clipboard.Clear();
    EXPECT_EQ(GetClipboardBlockType(), 0);
}

TEST_F(StrUtilsClipboard, BuffersAndDataBlocks)
{
    SetClipboardBuffer(kRtfMime, QByteArray("{\\rtf1 x}"));
    // The size is an upper limit: 5 cuts the data short, while 100 returns just the nine bytes
    // held.
    EXPECT_EQ(GetClipboardBuffer(kRtfMime, 5), QByteArray("{\\rtf"));
    EXPECT_EQ(GetClipboardBuffer(kRtfMime, 100), QByteArray("{\\rtf1 x}"));
    EXPECT_EQ(GetClipboardBuffer(kBlockTypeMime, 1), QByteArray());

    // The explicit length keeps the bytes after the embedded NUL in the array, which shows that
    // the decoder stops at the NUL and drops "junk".
    EXPECT_EQ(GetTextFromHandle(QByteArray("\xB9x\0junk", 7), CF_TEXT, kEastEurope), QStringLiteral("ąx"));
    // Read as little-endian UTF-16 units: 0105 is "ą", then "y", then a zero unit that ends the
    // text before "z".
    EXPECT_EQ(GetTextFromHandle(QByteArray("\x05\x01y\0\0\0z\0", 8), CF_UNICODETEXT, 1), QStringLiteral("ąy"));
    // A format that is neither of the two text formats gives an empty string, even though the data
    // is readable.
    EXPECT_EQ(GetTextFromHandle(QByteArray("abc"), 7, 1), QString());
    EXPECT_EQ(GetTextFromHandle(QByteArray(), CF_TEXT, 1), QString());
    EXPECT_EQ(GetHandleFirstByte(QByteArray("\x07z")), 7);
    EXPECT_EQ(GetHandleFirstByte(QByteArray()), 0);
}

// A refused write raises to a caller of SetClipboardText; a scope that closes in its
// destructor reports it instead of ending the program, and the clipboard keeps what it had.
TEST_F(StrUtilsClipboard, ARefusedWriteRaisesOrIsReportedAndKeepsTheClipboard)
{
    PutOnClipboard({{QStringLiteral("text/plain"), "kept"}});
    clipboard.refusal = QStringLiteral("zajęty");
    EXPECT_THROW(SetClipboardText(QStringLiteral("nowy"), 1), EClipboardError);
    EXPECT_EQ(GetClipboardText(1), QStringLiteral("kept"));

    QStringList reported;
    // The handler captures a local list by reference, so the previous one must be put back before
    // this test returns.
    const ExceptionReportHandler previous =
        SetExceptionReportHandler([&](const QString& message) { reported << message; });
    {
        TClipboardScope scope;
        SetClipboardBlockType(1);
    }
    SetExceptionReportHandler(previous);
    EXPECT_EQ(reported, QStringList{QStringLiteral("Nie mogę otworzyć schowka zajęty")});
    // The failed close must still release the clipboard, or it would stay open for later callers.
    EXPECT_FALSE(clipboard.IsOpen());
    EXPECT_EQ(GetClipboardText(1), QStringLiteral("kept"));
}
