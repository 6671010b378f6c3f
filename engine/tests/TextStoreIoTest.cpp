// Loading the text store from bytes and saving it: marks, codings, line-break formats,
// the coding hook, and streams that fail.

#include "TextStoreFixtures.h"

#include "engine/ecMemoStrings_io.h"
#include "platform/Stream.h"
#include "platform/testing/FailingStream.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>
#include <random>

using namespace textstore_test;

namespace {

// Drives a TSyntMemoStrings store through loads and saves over memory, failing and file streams,
// then compares its text, line counts, coding, format and flags with what is expected. Most tests
// go through Load and Save, which wrap a stream around plain bytes. The failure tests start from
// the preset document in Loaded, take a Snapshot before the call and compare a second one after
// it. Settings such as TextCoding and SkipSignature are fields on the store that steer a load and
// can be rewritten by it, so it matters whether a test assigns them before or after Load.
QByteArray Fixture(const QString& name)
{
    QFile f(QStringLiteral(TEXTSTORE_DATA_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name.toStdString();
    // ADD_FAILURE records the failure without leaving the function, so after a failed open this
    // returns an empty array and the caller's byte comparison fails too.
    return f.readAll();
}

// Catches nothing, so an error raised by the load reaches the test that called it.
void Load(TSyntMemoStrings& s, const QByteArray& bytes)
{
    TMemoryStream stream(bytes);
    s.LoadFromStream(stream);
}

// With the default Refuse, a character the coding cannot hold raises ELostCharsError; tests that
// want the replaced bytes pass Allow. Whether the result starts with a mark depends on the store's
// SkipSignature.
QByteArray Save(const TSyntMemoStrings& s, TCharLoss loss = TCharLoss::Refuse)
{
    TMemoryStream stream;
    s.SaveToStream(stream, loss);
    return stream.Bytes();
}

// Everything a failed load must leave as it was.
struct Snapshot {
    QString text;
    QList<int> lines;
    std::vector<TLineState> states;
    TTextCoding coding;
    TTextFormat format;
    bool skip;
    // Both are part of the snapshot because a coding hook can change them through its sender
    // argument while the load is still running.
    int charSet, codePage;
    bool lossy;

    explicit Snapshot(const TSyntMemoStrings& s)
        : text(s.Text()), lines(s.LineStarts()), states(States(s)), coding(s.TextCoding), format(s.TextFormat),
          skip(s.SkipSignature), charSet(s.CharSet), codePage(s.CodePage), lossy(s.LossyLoad())
    {
    }
    // The defaulted comparison takes in each member of the struct, so a new field is compared
    // without a change here, but the constructor has to fill it from the store.
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// A store holding a document that a failed load must not disturb.
struct Loaded {
    TSyntMemoStrings s;
    Loaded()
    {
        // These presets differ from what a successful load of the failure tests' body would leave:
        // that body has a CR LF break, so the format would turn from tfNL into tfCR_NL.
        s.TextCoding = tcUTF8;
        s.TextFormat = tfNL;
        s.SkipSignature = true;
        s.CodePage = 1252;
        s.SetTextStr(QStringLiteral("keep\nme"));
        s.SetLineState(1, lsModified);
    }
};

}  // namespace

TEST(TextStore, LoadDetectsTheLineBreakFormat)
{
    struct Case {
        QByteArray bytes;
        // Count includes the empty line after a final break and RealCount leaves it out:
        // "a\nb\n\n" has the lines a, b, "" and "", which gives 4 and 3.
        int count, realCount;
        TTextFormat format;
        // True when the text does not end with a break, so "abc" gives true and "a\rb\r" gives
        // false.
        bool nullEnd;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", 3, 2, tfCR_NL, false},
        {"a\nb\r\nc", 3, 3, tfDefault, true},
        {"abc", 1, 1, tfDefault, true},
        {"a\rb\r", 3, 2, tfCR, false},
        {"a\nb\n\n", 4, 3, tfNL, false},
        {"a\f\nb", 2, 2, tfNL, true},  // the form feed is content; the break is an LF
    };
    for (const Case& c : cases) {
        TSyntMemoStrings s;
        // A preset the load has to overwrite, also with tfDefault when the text mixes break kinds
        // or has none.
        s.TextFormat = tfCR;
        Load(s, c.bytes);
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(s.Text(), QString::fromLatin1(c.bytes));
        EXPECT_EQ(s.Count(), c.count);
        EXPECT_EQ(s.RealCount(), c.realCount);
        EXPECT_EQ(s.TextFormat, c.format);
        EXPECT_EQ(s.IsNullEnd(), c.nullEnd);
    }
}

TEST(TextStore, NewLinesTakeTheTextsOwnBreak)
{
    // Under tfDefault the most frequent kind wins, a tie goes to CR LF, then LF; a text
    // without any break takes BreaklessFormat. A set format always wins.
    const struct {
        QByteArray bytes;
        TTextFormat breakless;
        TTextFormat format;  // set after loading; tfDefault keeps what the load found
        TTextFormat wanted;
    } cases[] = {
        {"a\nb\r\nc\nd", tfNL, tfDefault, tfNL},
        {"a\r\nb\nc\r\nd\re", tfNL, tfDefault, tfCR_NL},
        {"a\rb\rc\nd", tfCR_NL, tfDefault, tfCR},
        {"a\nb\r\nc", tfCR, tfDefault, tfCR_NL},
        {"a\nb\rc", tfCR_NL, tfDefault, tfNL},
        {"a\r\nb", tfNL, tfDefault, tfCR_NL},
        {"", tfNL, tfDefault, tfNL},
        {"<?php if ($a) {", tfNL, tfDefault, tfNL},
        {"<?php if ($a) {", tfCR_NL, tfDefault, tfCR_NL},
        {"a\nb", tfNL, tfCR, tfCR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        TSyntMemoStrings s;
        s.BreaklessFormat = c.breakless;
        Load(s, c.bytes);
        // The format is set after Load because the load stores the one it detected and would
        // replace an earlier value.
        if (c.format != tfDefault)
            s.TextFormat = c.format;
        EXPECT_EQ(s.NewLineFormat(), c.wanted);
        EXPECT_EQ(s.NewLineBreak(), LineBreakOf(c.wanted));
    }

    // The answer follows the edits: the first break typed into a breakless text decides.
    TSyntMemoStrings s;
    s.BreaklessFormat = tfNL;
    EXPECT_EQ(s.NewLineFormat(), tfNL);
    s.InsertTxt(QStringLiteral("a\r\nb"), 0);
    EXPECT_EQ(s.NewLineFormat(), tfCR_NL);
    // Removes the two characters at position 1, the CR and LF, which leaves "ab". With no break in
    // the text the answer falls back to BreaklessFormat.
    s.DeleteTxt(1, 2);
    EXPECT_EQ(s.NewLineFormat(), tfNL);
}

TEST(TextStore, WithLineBreaksRewritesEveryBreakOnly)
{
    const struct {
        const char* text;
        const char* lineBreak;
        // A CR LF pair counts as one break, so "a\r\n\r\nb" with "\r" gives two CRs and not four.
        const char* wanted;
    } cases[] = {
        {"a\r\nb\rc\nd", "\n", "a\nb\nc\nd"},
        {"a\nb\n", "\r\n", "a\r\nb\r\n"},
        {"a\r\n\r\nb", "\r", "a\r\rb"},
        {"a\f\nb", "\r\n", "a\f\r\nb"},  // the form feed is content
        {"\n\r", "\r\n", "\r\n\r\n"},    // LF then CR: two breaks, not one
        {"plain", "\n", "plain"},
        {"", "\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithLineBreaks(QString::fromLatin1(c.text), QString::fromLatin1(c.lineBreak)),
                  QString::fromLatin1(c.wanted))
            << c.text;
}

TEST(TextStore, LoadFiresOneWholeTextChangeAndKeepsUndo)
{
    TSyntMemoStrings s;
    // The record makes the store modified before the load; the checks below show that loading
    // neither drops it nor resets that state.
    s.AddUndo(toInsert, QStringLiteral("x"), QString(), 0, true);
    // Attached just before the load, so the log holds nothing but the load's own notices.
    ChangeLog log(s);
    Load(s, "a\nb");
    EXPECT_EQ(log.changes, (std::vector<Change>{{-1, 0, 0}}));
    EXPECT_EQ(s.UndoList().size(), 1);
    EXPECT_TRUE(s.Modified());
}

TEST(TextStore, EmptyStreamEmptiesTheTextAndAsksNoHook)
{
    TSyntMemoStrings s;
    s.SetTextStr(QStringLiteral("old"));
    s.TextCoding = tcSwapUnicode;
    s.TextFormat = tfCR;
    s.SkipSignature = true;
    // Raised beforehand so that the check below proves an empty load clears the flag, while
    // coding, format and SkipSignature keep their presets.
    s.SetLossyLoad(true);
    bool asked = false;
    s.OnCheckTextCoding = [&](TSyntMemoStrings*, TStream&, TTextCoding&) { asked = true; };
    TFailingStream stream(QByteArray("xyz"));
    // The stream still has a size of 3, so it counts as empty by the bytes left after the position
    // and not by its size.
    stream.Seek(3);  // no bytes left
    s.LoadFromStream(stream);
    EXPECT_EQ(s.Text(), QString());
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.TextCoding, tcSwapUnicode);
    EXPECT_EQ(s.TextFormat, tfCR);
    EXPECT_TRUE(s.SkipSignature);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(s.LossyLoad());
    // Not even the read that looks for a mark takes place.
    EXPECT_EQ(stream.Reads, 0);
}

TEST(TextStore, MissingMarkKeepsAPresetCodingOnlyWithSkipSignature)
{
    const QByteArray utf8 = QStringLiteral("żółw").toUtf8();
    TSyntMemoStrings s;
    s.TextCoding = tcUTF8;
    s.SkipSignature = true;
    Load(s, utf8);
    EXPECT_EQ(s.Text(), QStringLiteral("żółw"));
    EXPECT_EQ(s.TextCoding, tcUTF8);

    // Without SkipSignature a text that has no mark is taken as tcAnsi, whatever was preset. The
    // seven UTF-8 bytes of the word then decode as seven characters of code page 1250.
    s.SkipSignature = false;
    Load(s, utf8);
    EXPECT_EQ(s.TextCoding, tcAnsi);
    EXPECT_EQ(s.Text(), AnsiToUnicodeCP(utf8, 1250));

    // The hook decides, and may pick the code page too.
    std::vector<TTextCoding> seen;
    s.OnCheckTextCoding = [&](TSyntMemoStrings* sender, TStream& stream, TTextCoding& coding) {
        EXPECT_EQ(sender, &s);
        // No mark was found, so the hook gets the stream at its start and can examine the whole
        // text.
        EXPECT_EQ(stream.Position(), 0);
        // Records the coding as the load proposes it, before the hook replaces it: tcAnsi for the
        // unmarked bytes, then tcSwapUnicode for the marked ones.
        seen.push_back(coding);
        coding = tcUTF8;
    };
    Load(s, utf8);
    EXPECT_EQ(s.Text(), QStringLiteral("żółw"));
    EXPECT_EQ(s.TextCoding, tcUTF8);

    // A mark decides over the preset, and the hook sees the stream just after it.
    s.OnCheckTextCoding = [&](TSyntMemoStrings*, TStream& stream, TTextCoding& coding) {
        EXPECT_EQ(stream.Position(), 2);
        seen.push_back(coding);
        s.CodePage = 1252;
    };
    s.TextCoding = tcUTF8;
    s.SkipSignature = true;
    // FE FF marks big-endian UTF-16, so 00 41 is U+0041. The length is passed because the zero
    // byte would otherwise end the literal early.
    Load(s, QByteArray("\xFE\xFF\x00\x41", 4));
    EXPECT_EQ(s.Text(), QStringLiteral("A"));
    EXPECT_EQ(seen, (std::vector<TTextCoding>{tcAnsi, tcSwapUnicode}));
}

TEST(TextStore, HookDecidesWhereTheTextStarts)
{
    TSyntMemoStrings s;
    // A hook that sniffs the bytes and puts the stream back.
    s.OnCheckTextCoding = [](TSyntMemoStrings* sender, TStream& stream, TTextCoding& coding) {
        // Decoding starts where the hook leaves the stream, so the bytes read as a sample would be
        // missing from the text if the position were not restored.
        const qint64 at = stream.Position();
        const QByteArray sample = stream.Read(64);
        stream.Seek(at);
        // The letter ł is C5 82 in UTF-8, so this sample contains the byte and the hook switches
        // to tcUTF8.
        if (sample.contains('\xC5'))
            coding = tcUTF8;
        sender->CodePage = 1250;
    };
    Load(s, QStringLiteral("łódź").toUtf8());
    EXPECT_EQ(s.Text(), QStringLiteral("łódź"));

    // A hook that consumes a header of its own: the text starts where it leaves off.
    s.OnCheckTextCoding = [](TSyntMemoStrings*, TStream& stream, TTextCoding&) { stream.Seek(4); };
    Load(s, "HDR:body");
    EXPECT_EQ(s.Text(), QStringLiteral("body"));

    // One that leaves the stream at its end reads an empty text.
    s.OnCheckTextCoding = [](TSyntMemoStrings*, TStream& stream, TTextCoding&) { stream.Seek(stream.Size()); };
    Load(s, "abc");
    EXPECT_EQ(s.Text(), QString());
}

TEST(TextStore, FailedLoadRaisesAndLeavesTheStoreAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(TFailingStream&)> arrange;
        std::function<void(TSyntMemoStrings&)> hook;
    };
    // Valid UTF-8 that the presets in Loaded would decode, so in the first four cases the stream
    // alone causes the error.
    const QByteArray body = QStringLiteral("nowy tekst\r\nżółty").toUtf8();
    const Case cases[] = {
        {"read fails at the mark", [](TFailingStream& f) { f.FailReadAt = 0; }, nullptr},
        {"read fails in the body", [](TFailingStream& f) { f.FailReadAt = 8; }, nullptr},
        {"stream shorter than its size", [](TFailingStream& f) { f.ReportedSize = f.Bytes().size() + 100; }, nullptr},
        {"seek fails", [](TFailingStream& f) { f.FailSeek = true; }, nullptr},
        {"hook raises after changing the settings",
         nullptr,
         [](TSyntMemoStrings& s) {
             // Changes the coding and three fields before it throws, so the load has to put back
             // settings it did not change itself.
             s.OnCheckTextCoding = [](TSyntMemoStrings* sender, TStream&, TTextCoding& coding) {
                 coding = tcSwapUnicode;
                 sender->SkipSignature = false;
                 sender->CharSet = 238;
                 sender->CodePage = 852;
                 throw Exception(QStringLiteral("cancelled"));
             };
         }},
        {"hook names an unknown code page",
         nullptr,
         [](TSyntMemoStrings& s) {
             s.OnCheckTextCoding = [](TSyntMemoStrings* sender, TStream&, TTextCoding& coding) {
                 // Loaded presets tcUTF8 with SkipSignature, under which the code page would not
                 // be used for decoding. Choosing tcAnsi makes the unknown page matter.
                 coding = tcAnsi;
                 sender->CodePage = 99999;
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded doc;
        if (c.hook)
            c.hook(doc.s);
        // Taken after the hook is installed and before the load. Snapshot does not record the
        // hook, so installing it does not affect the comparison.
        const Snapshot before(doc.s);
        ChangeLog log(doc.s);
        TFailingStream stream(body);
        if (c.arrange)
            c.arrange(stream);
        // Any exception type will do, since the cases fail for different reasons: the stream, the
        // hook or the code page.
        EXPECT_ANY_THROW(doc.s.LoadFromStream(stream));
        EXPECT_TRUE(Snapshot(doc.s) == before);
        // A load that changed the text and then restored it would pass the snapshot check but
        // leave a notice here.
        EXPECT_TRUE(log.changes.empty());
    }
}

TEST(TextStore, TooLongTextIsRefusedBeforeReading)
{
    // Sizes whose text cannot fit in 2^31-1 characters whatever the bytes hold.
    const struct {
        const char* name;
        QByteArray head;
        // UTF-16 takes two bytes per unit, so 2^33 bytes make about 2^32 units. An 8-bit page
        // gives one character per byte. UTF-8 needs at most three bytes per UTF-16 unit, so 3 *
        // 2^31 bytes after the three-byte mark still give at least 2^31 units, one more than fits.
        qint64 size;
        // With nullopt the store works out the coding by itself; a value makes the load use that
        // encoding.
        std::optional<QStringConverter::Encoding> encoding;
    } cases[] = {
        {"UTF-16", QByteArray("\xFF\xFE" "a\0", 4), qint64(1) << 33, std::nullopt},
        {"8-bit code page", QByteArray("abcd"), (qint64(1) << 31) + 1, std::nullopt},
        {"UTF-8", QByteArray("\xEF\xBB\xBF" "a", 4), 3 * (qint64(1) << 31) + 3, std::nullopt},
        {"Latin-1 of the string classes", QByteArray("abcd"), (qint64(1) << 31) + 1, QStringConverter::Latin1},
        {"UTF-8 of the string classes", QByteArray("abcd"), 3 * (qint64(1) << 31) + 3, QStringConverter::Utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded doc;
        // Otherwise the preset tcUTF8 would apply to "abcd", and 2^31 + 1 bytes of UTF-8 might
        // still fit, so the size alone could not decide.
        doc.s.SkipSignature = false;  // a text without a mark is in the code page
        const Snapshot before(doc.s);
        TFailingStream stream(c.head);
        // The stream holds a few bytes and merely claims the huge size, so the test needs no
        // gigabytes of memory.
        stream.ReportedSize = c.size;
        try {
            doc.s.LoadFromStream(stream, c.encoding);
            ADD_FAILURE() << "no error";
        } catch (const ETextTooLongError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("too long")));
        }
        EXPECT_LE(stream.Reads, 1);  // the mark only
        EXPECT_TRUE(Snapshot(doc.s) == before);
    }
}

TEST(TextStore, Utf8ReadInPiecesDecodesAsInOne)
{
    // Characters of every length (a mark inside the text, the noncharacters, a NUL and the
    // last code point among them), then the bad sequences a cut could split or join. Every
    // other text has valid characters only: those the fast decoder reads alone.
    const QByteArray pieces[] = {"a", "\xC5\xBC", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF", "\xEF\xBF\xBE",
                                 "\xEF\xBF\xBF", QByteArray(1, '\0'), "\xF4\x8F\xBF\xBF",
                                 "\x80", "\xE2\x82", "\xF0\x9F", "\xC3", "\xFF", "\xED\xA0\x80", "\xC0\xAF",
                                 "\xF0\x9F\x98\x80\x80", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80"};
    // The first nine entries of pieces are the valid ones, so a new valid piece has to go in front
    // of "\x80" and raise this number.
    constexpr size_t validPieces = 9;
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 80; ++round) {
        QByteArray bytes;
        // Joins 0 to 23 pieces. Odd rounds draw from the whole table and even rounds from the
        // valid part.
        for (int n = int(random() % 24); n > 0; --n)
            bytes += pieces[random() % (round % 2 ? std::size(pieces) : validPieces)];
        bool wholeLossy = false;
        const QString whole = Utf8ToUnicode(bytes, &wholeLossy);
        // Chunks of 1 to 3 bytes are shorter than a four-byte character and must cut it. With 1000
        // the text is read in one piece, as 23 pieces of at most 5 bytes make 115. The bound of
        // 1000 characters is not reached either.
        for (qint64 chunk : {1, 2, 3, 4, 5, 7, 1000}) {
            TMemoryStream stream(bytes);
            const TDecodeResult r = ReadUtf8Bounded(stream, 1000, chunk);
            ASSERT_EQ(r.Text, whole) << bytes.toHex().constData() << " in pieces of " << chunk;
            EXPECT_EQ(r.Lossy, wholeLossy);
        }
    }

    // Past the bound it stops reading at once; a stream shorter than its size is an error.
    TFailingStream longText(QByteArray(100, 'a'));
    EXPECT_THROW(ReadUtf8Bounded(longText, 10, 4), ETextTooLongError);
    // In pieces of 4 the bound of 10 is passed at 12 bytes; the check leaves room for one more
    // piece but not for reading all 100.
    EXPECT_LE(longText.Position(), 16);
    TFailingStream truncated(QByteArray(10, 'a'));
    // Ten bytes are there and twenty are claimed. The bound of 100 is out of reach, so the missing
    // bytes are what raises the error.
    truncated.ReportedSize = 20;
    EXPECT_THROW(ReadUtf8Bounded(truncated, 100, 4), EReadError);
}

TEST(TextStore, LossyDecodingIsFlagged)
{
    struct Case {
        QByteArray bytes;
        TTextCoding coding;
        bool lossy;
    };
    const Case cases[] = {
        {QByteArray("\xFF\xFE" "a\0b", 5), tcUnicode, true},  // odd last byte
        {QByteArray("\xEF\xBB\xBF" "a\xC3(", 6), tcUTF8, true},
        {QByteArray("\xFE\xFF\0a", 4), tcSwapUnicode, false},
        {QByteArray("zwykly", 6), tcAnsi, false},
    };
    // One store serves all the cases, so the last two also show that a clean load lowers the flag
    // left by the lossy ones before them.
    TSyntMemoStrings s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        Load(s, c.bytes);
        EXPECT_EQ(s.TextCoding, c.coding);
        EXPECT_EQ(s.LossyLoad(), c.lossy);
    }
}

TEST(TextStore, SaveConvertsOnlyTheBreaks)
{
    TSyntMemoStrings s;
    s.SetTextStr(QStringLiteral("a\r\nb\rc"));
    s.TextFormat = tfNL;
    EXPECT_EQ(Save(s), QByteArray("a\nb\nc"));
    s.TextFormat = tfDefault;
    EXPECT_EQ(Save(s), QByteArray("a\r\nb\rc"));
    // The breaks are converted in the output alone; the stored text keeps its mixed breaks after
    // both saves.
    EXPECT_EQ(s.Text(), QStringLiteral("a\r\nb\rc"));

    // Separators and form feeds at a line's end are content and survive.
    s.SetTextStr(QStringLiteral("p\f\r\nq\u2028\nr\x0B"));
    s.TextFormat = tfCR;
    // U+2028 is not in the ANSI code page, so saving as tcAnsi would be refused here.
    s.TextCoding = tcUTF8;
    s.SkipSignature = true;
    EXPECT_EQ(Save(s), QStringLiteral("p\f\rq\u2028\rr\x0B").toUtf8());
}

TEST(TextStore, SaveRefusesToLoseCharactersBeforeWritingAnything)
{
    TSyntMemoStrings s;
    s.SetTextStr(QStringLiteral("Zażółć 日本 €"));
    s.TextCoding = tcAnsi;
    TFailingStream stream;
    try {
        s.SaveToStream(stream);
        ADD_FAILURE() << "no error";
    } catch (const ELostCharsError& e) {
        // The two lost characters are 日 and 本. Code page 1250 has the Polish letters and the euro
        // sign.
        EXPECT_EQ(e.LostChars(), 2);
    }
    // Zero writes shows that the whole text is checked before output starts, so a refused save
    // leaves the target untouched.
    EXPECT_EQ(stream.Writes, 0);
    EXPECT_EQ(stream.Size(), 0);

    // The caller asked and the user accepted the loss.
    const QByteArray lossy = Save(s, TCharLoss::Allow);
    EXPECT_EQ(lossy, UnicodeToAnsiCP(s.Text(), 1250));
    EXPECT_TRUE(lossy.contains("??"));

    // A lone surrogate cannot be written as UTF-8 either, and a mark is not written first.
    s.SetTextStr(QString(QChar(0xD800)) + u'a');
    s.TextCoding = tcUTF8;
    EXPECT_THROW(Save(s), ELostCharsError);
    s.TextCoding = tcUnicode;
    // UTF-16 stores the units as they are, so the lone surrogate D800 is no loss and comes out as
    // 00 D8 after the little-endian mark.
    EXPECT_EQ(Save(s), QByteArray("\xFF\xFE\x00\xD8" "a\0", 6));
}

TEST(TextStore, WriteErrorsReachTheCaller)
{
    TSyntMemoStrings s;
    s.SetTextStr(QStringLiteral("abcdef"));
    s.TextCoding = tcUTF8;
    TFailingStream stream;
    stream.FailWriteAt = 5;
    EXPECT_THROW(s.SaveToStream(stream), EWriteError);
    EXPECT_EQ(s.Text(), QStringLiteral("abcdef"));
}

// Every coding, line-break format and mark against bytes made by another encoder, and
// back: load gives the text and format, save gives the same bytes.
TEST(TextStore, CodingsFormatsAndMarksRoundTripGoldenBytes)
{
    // Holds CR LF, LF and CR breaks, so the "default" files are mixed and load as tfDefault. The
    // form feed before a CR LF has to survive each conversion.
    const QString source = QStringLiteral("Zażółć gęślą\r\njaźń\nkoniec\r€ 1\f\r\nostatnia");
    struct Coding {
        const char* name;
        TTextCoding coding;
    };
    struct Format {
        const char* name;
        TTextFormat format;
        // Null means that the breaks stay as they are in the source.
        const char16_t* brk;
    };
    const Coding codings[] = {{"ansi", tcAnsi}, {"utf16le", tcUnicode}, {"utf16be", tcSwapUnicode}, {"utf8", tcUTF8}};
    const Format formats[] = {{"default", tfDefault, nullptr}, {"crlf", tfCR_NL, u"\r\n"}, {"cr", tfCR, u"\r"},
                              {"lf", tfNL, u"\n"}};
    for (const Coding& c : codings) {
        for (const Format& f : formats) {
            for (const bool mark : {false, true}) {
                // Gives names such as "utf8-lf-bom.txt". The ansi coding has no mark, so both
                // passes of the inner loop use the same file for it.
                const QString name = QStringLiteral("%1-%2%3.txt")
                                         .arg(QLatin1String(c.name), QLatin1String(f.name),
                                              mark && c.coding != tcAnsi ? QStringLiteral("-bom") : QString());
                SCOPED_TRACE(name.toStdString() + (mark ? " with mark" : " without mark"));
                const QByteArray golden = Fixture(name);
                QString expected = source;
                // The CR LF alternative comes first; otherwise the pair would match as two breaks
                // and be replaced twice.
                if (f.brk)
                    expected.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), QString::fromUtf16(f.brk));

                TSyntMemoStrings saver;
                saver.SetTextStr(source);
                saver.TextCoding = c.coding;
                saver.TextFormat = f.format;
                saver.SkipSignature = !mark;
                EXPECT_EQ(Save(saver), golden);

                TSyntMemoStrings loader;
                // With a mark the loader starts from tcAnsi, so the right coding can come only
                // from the mark. Without one, the preset is kept because SkipSignature is set.
                loader.TextCoding = mark ? tcAnsi : c.coding;
                loader.SkipSignature = !mark;
                Load(loader, golden);
                EXPECT_EQ(loader.TextCoding, c.coding);
                EXPECT_EQ(loader.Text(), expected);
                EXPECT_EQ(loader.TextFormat, f.format);
                EXPECT_FALSE(loader.LossyLoad());
                // Saves with the coding and format that the load left in the store, so these alone
                // must be enough to rebuild the file.
                EXPECT_EQ(Save(loader), golden);
            }
        }
    }
}

TEST(TextStore, FileStreamsLoadAndReplaceOnlyOnCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBFstary\r\ntekst");
    }
    TSyntMemoStrings s;
    {
        TFileStream in(path, TFileStream::fmOpenRead);
        s.LoadFromStream(in);
    }
    EXPECT_EQ(s.TextCoding, tcUTF8);
    EXPECT_EQ(s.ToStringList(), (QStringList{"stary", "tekst"}));

    s.Put(1, QStringLiteral("日本"));
    s.TextCoding = tcAnsi;
    {
        // Opening for writing on the existing path leaves the old file in place. Its bytes change
        // only at Commit, which is not reached here.
        TFileStream out(path, TFileStream::fmCreate);
        EXPECT_THROW(s.SaveToStream(out), ELostCharsError);
    }  // never committed
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("\xEF\xBB\xBFstary\r\ntekst"));
    // The same QFile is opened again below, and an open one cannot be reopened.
    check.close();

    s.TextCoding = tcUTF8;
    {
        TFileStream out(path, TFileStream::fmCreate);
        s.SaveToStream(out);
        out.Commit();
    }
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    // U+FEFF encodes as EF BB BF: the mark is written again, and the CR LF of the loaded text is
    // kept.
    EXPECT_EQ(check.readAll(), QStringLiteral("\uFEFFstary\r\n日本").toUtf8());
    // Neither the abandoned save nor the committed one leaves another file in the directory.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"doc.txt"});
}

TEST(TextStore, EncodingObjectsReadAndWriteTheTextUnchanged)
{
    TSyntMemoStrings s;
    s.TextFormat = tfNL;  // not applied on this path
    TMemoryStream in(QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8));
    s.LoadFromStream(in, QStringConverter::Utf16LE);
    EXPECT_EQ(s.Text(), QStringLiteral("a\r\n"));
    // The encoding passed to the call decodes the bytes without being stored, so TextCoding does
    // not become tcUnicode.
    EXPECT_EQ(s.TextCoding, tcAnsi);

    TMemoryStream out;
    s.SaveToStream(out, QStringConverter::Utf8);
    // The CR LF comes through although TextFormat is tfNL, and the UTF-8 mark is written in front.
    EXPECT_EQ(out.Bytes(), QByteArray("\xEF\xBB\xBF" "a\r\n"));

    s.SetTextStr(QStringLiteral("ą€x"));
    TFailingStream latin;
    try {
        s.SaveToStream(latin, QStringConverter::Latin1);
        ADD_FAILURE() << "no error";
    } catch (const ELostCharsError& e) {
        // Latin-1 has x but neither ą nor €. The loss is found before the first write, as in a
        // save by TextCoding.
        EXPECT_EQ(e.LostChars(), 2);
    }
    EXPECT_EQ(latin.Writes, 0);

    TMemoryStream own(QByteArray("x\ny"));
    s.LoadFromStream(own, std::nullopt);
    EXPECT_EQ(s.TextFormat, tfNL);
}

TEST(TextStore, CopyMemoStringsTakesTextCodingAndBreaks)
{
    TSyntMemoStrings src, dst;
    src.SetText(QStringLiteral("zażółć\r\ngęślą\rjaźń"));
    src.TextCoding = tcUTF8;
    // The text mixes CR LF and CR. The format is copied as a setting and converts nothing, so dst
    // must hold the same characters as src.
    src.TextFormat = tfCR;
    dst.SetText(QStringLiteral("old"));
    CopyMemoStrings(src, dst);
    EXPECT_EQ(dst.Text(), src.Text());
    EXPECT_EQ(dst.TextCoding, tcUTF8);
    EXPECT_EQ(dst.TextFormat, tfCR);
    // Two breaks of different kinds separate three lines, which shows that the line table was
    // rebuilt from the copied text.
    EXPECT_EQ(dst.Count(), 3);
}
