// Text codings, byte-order marks and code pages.

#include "platform/TextCodings.h"

#include <QBuffer>
#include <cstring>

namespace {

// Checks how text turns into bytes and back: finding and writing byte-order marks, reading and
// writing streams, and converting single strings. A reader first calls DetectTextCoding, which
// leaves the stream after the mark, then ReadTextByCoding with the coding found; a writer calls
// WriteTextSignature before WriteTextByCoding, which adds no mark itself. The conversions report
// loss through a flag or a count, writing throws on loss unless told otherwise, and reading
// returns its errors in a report. The ANSI code page is a setting shared by the whole process, so
// a test that changes it has to put it back.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    // Appending byte by byte keeps zeros, at which a plain C string would end.
    for (int v : values)
        b.append(char(v));
    return b;
}

// Restores the ANSI code page setting a test changed.
class AnsiCodePageGuard {
public:
    AnsiCodePageGuard() : FSaved(AnsiCodePage()) {}
    // Runs on each way out of the scope, an exception included, so the changed setting does not
    // leak into later tests.
    ~AnsiCodePageGuard() { SetAnsiCodePage(FSaved); }

private:
    int FSaved;
};

// "Zażółć gęślą jaźń" in windows-1250.
const QString kPolish = QStringLiteral("Zażółć gęślą jaźń");
// One byte for each of the 17 characters, so the array has the same length as the string above it.
const QByteArray kPolish1250 = Bytes({'Z', 'a', 0xBF, 0xF3, 0xB3, 0xE6, ' ', 'g', 0xEA, 0x9C, 'l', 0xB9, ' ', 'j',
                                      'a', 0x9F, 0xF1});

}  // namespace

TEST(Codings, DetectTextCodingReadsOnlyACompleteMark)
{
    struct Case {
        QByteArray bytes;
        TTextCoding coding;
        // Past the mark, so that reading can go straight on with the text, or back at 0 when no
        // whole mark was found, so that no byte of the text is skipped.
        qint64 posAfter;
    };
    const Case cases[] = {
        {Bytes({0xFF, 0xFE, 'a', 0}), tcUnicode, 2},
        {Bytes({0xFE, 0xFF, 0, 'a'}), tcSwapUnicode, 2},
        {Bytes({0xEF, 0xBB, 0xBF, 'a'}), tcUTF8, 3},
        {Bytes({0xEF, 0xBB, 0xBF}), tcUTF8, 3},
        {Bytes({0xEF, 0xBB}), tcAnsi, 0},         // only the start of a UTF-8 mark
        {Bytes({0xEF, 0xBB, 'x', 'y'}), tcAnsi, 0},
        {Bytes({0xFF}), tcAnsi, 0},               // one byte: nothing is read
        {QByteArray(), tcAnsi, 0},
        {QByteArray("ab"), tcAnsi, 0},
    };
    for (const Case& c : cases) {
        // QBuffer takes a pointer to a byte array it may change, so it gets a copy of the const
        // row, declared first so that it outlives the buffer.
        QByteArray data = c.bytes;
        QBuffer buffer(&data);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_EQ(DetectTextCoding(buffer), c.coding) << c.bytes.toHex().constData();
        EXPECT_EQ(buffer.pos(), c.posAfter) << c.bytes.toHex().constData();
    }
}

TEST(Codings, DetectTextCodingStartsAtTheStreamPosition)
{
    QByteArray data = Bytes({'x', 0xEF, 0xBB, 0xBF, 'a'});
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    buffer.seek(1);
    EXPECT_EQ(DetectTextCoding(buffer), tcUTF8);
    // The position counts from the start of the stream: 1 byte skipped plus 3 bytes of mark.
    EXPECT_EQ(buffer.pos(), 4);
}

TEST(Codings, SignaturesAreTheMarksOfTheCodings)
{
    QByteArray out;
    QBuffer buffer(&out);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    // tcAnsi has no mark and adds nothing, so the four calls give 2 + 2 + 3 = 7 bytes.
    for (TTextCoding c : {tcAnsi, tcUnicode, tcSwapUnicode, tcUTF8})
        WriteTextSignature(buffer, c);
    EXPECT_EQ(out, Bytes({0xFF, 0xFE, 0xFE, 0xFF, 0xEF, 0xBB, 0xBF}));
}

TEST(Codings, EveryCodingRoundTripsText)
{
    // Letters beyond the BMP, a lone surrogate (UTF-16 keeps it), a NUL and all breaks.
    const QString text = QStringLiteral("Aą€\r\n😀") + QChar(0xD800) + QChar(0) + QStringLiteral("\u2028z");
    // Holds only characters of windows-1250. Character set 1 with code page 0 means the ANSI
    // setting, 1250 by default, and a character outside it would make the write throw.
    const QString ansiText = kPolish + QStringLiteral("\r\n\t€");
    struct Case {
        TTextCoding coding;
        QString text;
    };
    // The UTF-8 row goes without the lone surrogate, which UTF-8 cannot hold: it would be written
    // as U+FFFD and counted as lost.
    for (const Case& c : {Case{tcUnicode, text}, Case{tcSwapUnicode, text}, Case{tcUTF8, kPolish + QStringLiteral("😀\n")},
                          Case{tcAnsi, ansiText}}) {
        QByteArray data;
        QBuffer out(&data);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        WriteTextByCoding(c.text, out, c.coding, 1, 0);
        // Opening the buffer again takes the position back to 0, so the read starts at the first
        // byte written.
        out.close();
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        QString back;
        const TReadReport report = ReadTextByCoding(back, out, c.coding, 1, 0);
        EXPECT_TRUE(report.Ok()) << report.Error.toStdString();
        EXPECT_FALSE(report.Lossy) << int(c.coding);
        EXPECT_EQ(back, c.text) << int(c.coding);
    }
}

TEST(Codings, BigEndianFileComesBackByteForByte)
{
    // Mark, "Ab", a surrogate pair and a lone low surrogate, as a big-endian file has them.
    const QByteArray file = Bytes({0xFE, 0xFF, 0x00, 'A', 0x00, 'b', 0xD8, 0x3D, 0xDE, 0x00, 0xDC, 0x00});
    QByteArray data = file;
    QBuffer in(&data);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const TTextCoding coding = DetectTextCoding(in);
    ASSERT_EQ(coding, tcSwapUnicode);
    QString text;
    ASSERT_TRUE(ReadTextByCoding(text, in, coding, 1, 0).Ok());
    // The units D83D DE00 join into one emoji, while the lone DC00 stays as it is, because UTF-16
    // is read unit by unit and not checked for pairs.
    EXPECT_EQ(text, QStringLiteral("Ab😀") + QChar(0xDC00));

    QByteArray written;
    QBuffer out(&written);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The mark has to be written first and separately; without this call the result would be two
    // bytes shorter than the file.
    WriteTextSignature(out, coding);
    WriteTextByCoding(text, out, coding, 1, 0);
    EXPECT_EQ(written, file);
}

TEST(Codings, SwapCharBytesExchangesTheBytesOfEveryCharacter)
{
    QString s = QStringLiteral("A\u0105");
    SwapCharBytes(s);
    // U+0041 becomes U+4100 and U+0105 becomes U+0501. The string is changed in place, and a
    // second swap restores it.
    EXPECT_EQ(s, QString(QChar(0x4100)) + QChar(0x0501));
    SwapCharBytes(s);
    EXPECT_EQ(s, QStringLiteral("A\u0105"));
}

TEST(Codings, DecodeReportsLossyInput)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        TTextCoding coding;
        QString text;
        bool lossy;
    };
    // A leftover odd byte of UTF-16 is dropped: 61 00 62 gives "a". A cut or invalid UTF-8
    // sequence leaves U+FFFD in its place instead. Both set the lossy flag.
    const Case cases[] = {
        {"odd UTF-16 LE", Bytes({'a', 0, 'b'}), tcUnicode, QStringLiteral("a"), true},
        {"odd UTF-16 BE", Bytes({0, 'a', 0}), tcSwapUnicode, QStringLiteral("a"), true},
        {"one byte of UTF-16", Bytes({'a'}), tcUnicode, QString(), true},
        {"even UTF-16", Bytes({'a', 0}), tcUnicode, QStringLiteral("a"), false},
        {"UTF-8 invalid byte", Bytes({'a', 0xFF, 'b'}), tcUTF8, QStringLiteral("a\uFFFDb"), true},
        {"UTF-8 cut sequence", Bytes({'a', 0xC5}), tcUTF8, QStringLiteral("a\uFFFD"), true},
        {"UTF-8 encoded surrogate", Bytes({0xED, 0xA0, 0x80}), tcUTF8, QString(), true},
        {"UTF-8 valid", Bytes({0xC5, 0xBC, 'x'}), tcUTF8, QStringLiteral("żx"), false},
        {"ANSI 1250", kPolish1250, tcAnsi, kPolish, false},
        {"empty", QByteArray(), tcUTF8, QString(), false},
    };
    for (const Case& c : cases) {
        // Code page 1250 goes to the UTF rows as well, where the coding decides and the page
        // changes nothing.
        const TDecodeResult r = DecodeTextByCoding(c.bytes, c.coding, 1, 1250);
        EXPECT_EQ(r.Lossy, c.lossy) << c.what;
        // A null text in a lossy row means that only the flag is checked. The empty input also has
        // a null text, but it is not lossy, so its result is still compared.
        if (!c.text.isNull() || !c.lossy) {
            EXPECT_EQ(r.Text, c.text) << c.what;
        }
    }
}

TEST(Codings, ReadReportsFailuresAndKeepsTheText)
{
    QString text = QStringLiteral("kept");
    QByteArray data("abc");
    // Never opened, so reading from it fails; the failure must come back in the report, with the
    // caller's string left as it was.
    QBuffer unopened(&data);
    TReadReport r = ReadTextByCoding(text, unopened, tcUTF8, 1, 0);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(text, QStringLiteral("kept"));

    QBuffer in(&data);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The same unknown code page makes AnsiToUnicodeCP throw; here it has to arrive as the text of
    // the report.
    r = ReadTextByCoding(text, in, tcAnsi, 1, 12345);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Error.contains(QStringLiteral("12345"))) << r.Error.toStdString();
    EXPECT_EQ(text, QStringLiteral("kept"));
}

namespace {

// A file of a size no text may reach, and a record of whether anything was read from it.
class HugeFile : public QIODevice {
public:
    // Set by readData, so it stays false only if the reader went by size() alone.
    bool read = false;
    // A sequential device has no size known beforehand, and the reader could then not refuse by
    // the byte count.
    bool isSequential() const override { return false; }
    // 2^33 bytes at three for each unit would still be about 2.86 billion units, above the 2^31 -
    // 1 a 32-bit length can count.
    qint64 size() const override { return qint64(1) << 33; }  // more than 3 bytes for each unit

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        read = true;
        // Gives at most 1 MiB a call, so a reader that does start reading gets data without this
        // class filling a huge block.
        std::memset(data, 'a', size_t(std::min<qint64>(maxSize, 1 << 20)));
        return std::min<qint64>(maxSize, 1 << 20);
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

}  // namespace

TEST(Codings, ReadRefusesByTheByteCountATextTooLongToEdit)
{
    for (TTextCoding coding : {tcAnsi, tcUTF8, tcUnicode}) {
        HugeFile file;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QStringLiteral("kept");
        const TReadReport r = ReadTextByCoding(text, file, coding, 1, 1250);
        EXPECT_TRUE(r.Error.contains(QStringLiteral("too long"))) << int(coding) << r.Error.toStdString();
        // The refusal has to come before the first read, not after gigabytes have been loaded.
        EXPECT_FALSE(file.read);
        EXPECT_EQ(text, QStringLiteral("kept"));
    }
}

TEST(Codings, EncodeCountsWhatACodePageCannotHold)
{
    struct Case {
        QString text;
        int codePage;
        QByteArray bytes;
        int lost;
    };
    // Each lost character leaves one substitute, "?" in a code page and the bytes EF BF BD in
    // UTF-8, and adds one to the count.
    const Case cases[] = {
        {kPolish, 1250, kPolish1250, 0},
        {QStringLiteral("aЖb"), 1250, QByteArray("a?b"), 1},
        {QStringLiteral("a😀b"), 1250, QByteArray("a?b"), 1},    // a surrogate pair is one character
        {QStringLiteral("ą"), 1252, QByteArray("?"), 1},         // no best-fit "a" in its place
        {QStringLiteral("€"), 1250, Bytes({0x80}), 0},
        {QStringLiteral("ł"), 852, Bytes({0x88}), 0},
        {QString(QChar(0xD800)), CP_UTF8, Bytes({0xEF, 0xBF, 0xBD}), 1},
        {QStringLiteral("😀"), CP_UTF8, Bytes({0xF0, 0x9F, 0x98, 0x80}), 0},
    };
    for (const Case& c : cases) {
        // A row with CP_UTF8 is encoded as tcUTF8, the others as ANSI text in the row's code page.
        const TEncodeResult r = EncodeTextByCoding(c.text, c.codePage == CP_UTF8 ? tcUTF8 : tcAnsi, 1, c.codePage);
        EXPECT_EQ(r.Bytes, c.bytes) << c.text.toStdString() << " in " << c.codePage;
        EXPECT_EQ(r.LostChars, c.lost) << c.text.toStdString() << " in " << c.codePage;
    }
}

TEST(Codings, WriteRefusesToLoseCharactersBeforeWritingAnything)
{
    QByteArray data;
    QBuffer out(&data);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    try {
        WriteTextByCoding(QStringLiteral("Жaba Ж"), out, tcAnsi, 1, 1250);
        FAIL() << "expected ELostCharsError";
    } catch (const ELostCharsError& e) {
        // Both Ж are counted, so the whole text was examined before the exception was thrown.
        EXPECT_EQ(e.LostChars(), 2);
    }
    EXPECT_TRUE(data.isEmpty());

    // The refused write left the buffer empty and at position 0, so this output starts at its
    // first byte.
    WriteTextByCoding(QStringLiteral("Жaba"), out, tcAnsi, 1, 1250, /*AllowLoss*/ true);
    EXPECT_EQ(data, QByteArray("?aba"));
}

TEST(Codings, UnknownCodePageIsAClearError)
{
    EXPECT_THROW(AnsiToUnicodeCP("abc", 12345), ECodePageError);
    EXPECT_THROW(UnicodeToAnsiCP(u"abc", 1200), ECodePageError);  // UTF-16 is no ANSI code page
    EXPECT_THROW(EncodeTextByCoding(u"abc", tcAnsi, 1, 99999), ECodePageError);
    EXPECT_THROW(CodePageName(4711), ECodePageError);
    try {
        AnsiToUnicodeCP("abc", 12345);
    } catch (const ECodePageError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown code page 12345"));
    }
    // Asking about a code page answers false where using it would throw, so callers can test a
    // number first.
    EXPECT_FALSE(IsKnownCodePage(12345));
    EXPECT_FALSE(IsKnownCodePage(-1));
}

TEST(Codings, KnownCodePagesOpen)
{
    for (int cp : {0, 1, 437, 850, 852, 866, 874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257,
                   1258, 10000, 20866, 21866, 28591, 28592, 28605, 51932, 54936, 65001})
        EXPECT_TRUE(IsKnownCodePage(cp)) << cp;
    // 0 and 1 are CP_ACP and CP_OEMCP, which stand for the current ANSI and OEM pages; the name
    // given is that of the real page.
    EXPECT_EQ(CodePageName(0), QStringLiteral("windows-1250"));
    EXPECT_EQ(CodePageName(1), QStringLiteral("IBM852"));
}

TEST(Codings, AnsiCodePageIsASettingDefaulting1250)
{
    EXPECT_EQ(AnsiCodePage(), 1250);
    EXPECT_EQ(OemCodePage(), 852);
    EXPECT_EQ(AnsiToUnicodeCP(kPolish1250, CP_ACP), kPolish);
    {
        AnsiCodePageGuard guard;
        SetAnsiCodePage(1251);
        EXPECT_EQ(AnsiCodePage(), 1251);
        // Byte C6 is Ж in 1251 and Ć in 1250, so the result tells which page was used.
        EXPECT_EQ(AnsiToUnicodeCP(Bytes({0xC6}), CP_ACP), QStringLiteral("Ж"));
        EXPECT_EQ(AnsiToUnicodeByCharset(Bytes({0xC6}), 1, 0), QStringLiteral("Ж"));  // DEFAULT_CHARSET
        EXPECT_THROW(SetAnsiCodePage(12345), ECodePageError);
        // CP_ACP means the setting itself and so cannot be its value. Both refused calls must
        // leave 1251 in force.
        EXPECT_THROW(SetAnsiCodePage(CP_ACP), ECodePageError);
        EXPECT_EQ(AnsiCodePage(), 1251);
    }
    EXPECT_EQ(AnsiCodePage(), 1250);
    EXPECT_EQ(AnsiToUnicodeCP(Bytes({0x88}), CP_OEMCP), QStringLiteral("ł"));
}

TEST(Codings, CharsetsMapToTheirCodePages)
{
    // Code page 0 in a pair means the ANSI setting, which is also what character sets 2 and 42
    // fall back to.
    const std::pair<int, int> cases[] = {
        {1, 0},       {255, 1},     {0, 1252},   {238, 1250}, {204, 1251}, {161, 1253}, {162, 1254},
        {177, 1255},  {178, 1256},  {186, 1257}, {163, 1258}, {222, 874},  {128, 932},  {134, 936},
        {129, 949},   {136, 950},   {77, 10000}, {2, 0},      {42, 0},
    };
    for (auto [charset, codePage] : cases)
        EXPECT_EQ(CharsetToCodePage(charset), codePage) << charset;
    // A code page given wins over the character set.
    EXPECT_EQ(AnsiToUnicodeByCharset(Bytes({0xC6}), 238, 1251), QStringLiteral("Ж"));
    // Code page 0 leaves the choice to the character set: 238 gives 1250, where C6 is Ć.
    EXPECT_EQ(AnsiToUnicodeByCharset(Bytes({0xC6}), 238, 0), QStringLiteral("Ć"));
    EXPECT_EQ(UnicodeToAnsiByCharset(u"Ж", 204, 0), Bytes({0xC6}));
}

TEST(Codings, Utf8ConversionsReportLoss)
{
    // Starts at the opposite of the expected answer, as lost does below with -1, so the check
    // fails if the function leaves the variable alone.
    bool lossy = true;
    EXPECT_EQ(Utf8ToUnicode("Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", &lossy), QStringLiteral("Zażółć"));
    EXPECT_FALSE(lossy);
    // Neither byte can be part of valid UTF-8 here, so each gets its own U+FFFD.
    EXPECT_EQ(Utf8ToUnicode("\xC0\xAF", &lossy), QStringLiteral("\uFFFD\uFFFD"));  // overlong "/"
    EXPECT_TRUE(lossy);
    int lost = -1;
    EXPECT_EQ(UnicodeToUtf8(u"żółw", &lost), QByteArray("\xC5\xBC\xC3\xB3\xC5\x82w"));
    EXPECT_EQ(lost, 0);
}

TEST(Codings, LongTextsConvertWhateverTheirGrowth)
{
    // Four UTF-8 bytes for every two UTF-16 units, three for one: far past any first estimate.
    const QString text = QStringLiteral("ż😀€").repeated(20000);
    int lost = -1;
    const QByteArray utf8 = UnicodeToUtf8(text, &lost);
    EXPECT_EQ(lost, 0);
    // One repeat is 4 UTF-16 units and 9 bytes, so 80,000 units grow to 180,000 bytes.
    EXPECT_EQ(utf8.size(), 20000 * (2 + 4 + 3));
    bool lossy = true;
    EXPECT_EQ(Utf8ToUnicode(utf8, &lossy), text);
    EXPECT_FALSE(lossy);
    const QString cjk = QStringLiteral("日本語テキスト").repeated(5000);
    // 35,000 characters take two bytes each in this code page, so the round trip tests growth one
    // way and shrinking the other.
    EXPECT_EQ(AnsiToUnicodeCP(UnicodeToAnsiCP(cjk, 932), 932), cjk);
}

TEST(Codings, MultiByteCodePagesAndTheirLeadBytes)
{
    EXPECT_FALSE(IsMultiByteCodePage(1250));
    EXPECT_FALSE(IsMultiByteCodePage(CP_ACP));
    EXPECT_TRUE(IsMultiByteCodePage(932));
    EXPECT_TRUE(IsMultiByteCodePage(65001));

    // Shift-JIS: 0x82 is a lead byte and may also be a trail byte; the run decides.
    const QByteArray sjis = Bytes({'a', 0x82, 0xA0, 0x82, 0x82, 0x82, 0x82, 'b'});
    // 0 is a single byte, 1 a lead byte and 2 a trail byte. The four 82 bytes in a row read as two
    // pairs, so the same value alternates between 1 and 2.
    const int expected[] = {0, 1, 2, 1, 2, 1, 2, 0};
    for (int pos = 1; pos <= sjis.size(); ++pos)
        EXPECT_EQ(GetDBCSCharKind(sjis, pos, 932), expected[pos - 1]) << pos;
    // Positions count from 1. An empty string, position 0 and a position past the end all give 0
    // rather than an error.
    EXPECT_EQ(GetDBCSCharKind(QByteArray(), 1, 932), 0);
    EXPECT_EQ(GetDBCSCharKind(sjis, 0, 932), 0);
    EXPECT_EQ(GetDBCSCharKind(sjis, 99, 932), 0);
    EXPECT_EQ(GetDBCSCharKind(Bytes({0x82, 0xA0}), 2, 1250), 0);  // single-byte code page
    EXPECT_EQ(AnsiToUnicodeCP(Bytes({0x82, 0xA0}), 932), QStringLiteral("あ"));
    bool lossy = false;
    EXPECT_EQ(AnsiToUnicodeCP(Bytes({'a', 0x82}), 932, &lossy), QStringLiteral("a\uFFFD"));  // cut character
    EXPECT_TRUE(lossy);
}
