// The detection a text store runs on load: marks, UTF-8, the character sets, the Polish
// letters, the guess, and the lock a user's code-page choice sets.

#include "document/encoding/CodePageGuess.h"
#include "document/encoding/EncodingDetection.h"
#include "document/encoding/Utf8Check.h"
#include "document/encoding/tests/EncodingTestSupport.h"
#include "platform/Stream.h"

#include <gtest/gtest.h>
#include <optional>

using encoding_tests::Bytes;
using encoding_tests::InCodePage;
using encoding_tests::SampleText;
using encoding_tests::ShippedCharsets;

namespace {

struct Detected {
    TTextCoding coding;
    bool skipSignature;
    int codePage;
    qint64 position;
};

// Runs the detection as the store does: after the store's own mark reader has moved past a
// mark, with a store whose code page is `codePage`.
Detected Detect(const QByteArray& bytes, const TCharsetList& sets = ShippedCharsets(), bool locked = false,
                int codePage = 4242)
{
    TSyntMemoStrings store;
    store.CodePage = codePage;
    store.SkipSignature = false;
    TMemoryStream stream(bytes);
    stream.Seek(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    TTextCoding coding = tcAnsi;
    DetectEncoding(sets, locked, &store, stream, coding);
    return {coding, store.SkipSignature, store.CodePage, stream.Position()};
}

}  // namespace

TEST(EncodingDetection, MarkDecidesAndIsKept)
{
    const QByteArray utf8 = QStringLiteral("Zażółć").toUtf8();
    const struct {
        const char* what;
        QByteArray bytes;
        TTextCoding coding;
        bool skip;
        qint64 position;
    } cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF" + utf8, tcUTF8, false, 3},
        {"UTF-8 mark, invalid bytes", Bytes({0xEF, 0xBB, 0xBF, 0xB3, 0xFF}), tcUTF8, false, 3},
        {"UTF-16 LE", Bytes({0xFF, 0xFE, 'a', 0}), tcUnicode, false, 2},
        {"UTF-16 BE", Bytes({0xFE, 0xFF, 0, 'a'}), tcSwapUnicode, false, 2},
        {"no mark", utf8, tcUTF8, true, 0},
        {"7-bit", "int main() { return 0; }\n", tcUTF8, true, 0},
        {"one byte", "x", tcUTF8, true, 0},
    };
    for (const auto& c : cases) {
        const Detected d = Detect(c.bytes);
        EXPECT_EQ(d.coding, c.coding) << c.what;
        EXPECT_EQ(d.skipSignature, c.skip) << c.what;
        EXPECT_EQ(d.position, c.position) << c.what;
        EXPECT_EQ(d.codePage, 4242) << c.what;
    }
}

TEST(EncodingDetection, CodePageComesFromSetsThenPolishLettersThenTheGuess)
{
    TCharsetList sets;
    sets.Add(QStringLiteral("b.kod"), "[global]\ncodepage=866\n[detect]\n170\n");
    sets.Add(QStringLiteral("a.kod"), "[global]\ncodepage=0\n[detect]\n171\n");
    const struct {
        const char* what;
        QByteArray bytes;
        int codePage;
    } cases[] = {
        {"set", Bytes({'a', ' ', 0xAA, 0xAE, 0xE2}), 866},
        {"a set of a code page not judged, alone", Bytes({'a', 171}), 0},
        {"a set that reads the file before one not judged", Bytes({170, 171}), 866},
        {"a set the file does not read in: Polish letter", Bytes({'a', 0xB3, 'b', 170}), 1250},
        {"Polish letter, no set", Bytes({'Z', 'a', 0xBF, 0xF3, 0xB3, 0xE6}), 1250},
    };
    for (const auto& c : cases) {
        const Detected d = Detect(c.bytes, sets);
        EXPECT_EQ(d.coding, tcAnsi) << c.what;
        EXPECT_TRUE(d.skipSignature) << c.what;
        EXPECT_EQ(d.codePage, c.codePage) << c.what;
        EXPECT_EQ(d.position, 0) << c.what;
    }

    // A lone lead byte at the end makes a file of code-page text, not UTF-8.
    EXPECT_EQ(Detect(Bytes({'a', 'b', 0xC3}), sets).coding, tcAnsi);

    // Nothing names it: the guess does (a Czech text in Windows-1250 has no Polish letter).
    const QByteArray czech = InCodePage(SampleText("czech"), 1250);
    EXPECT_EQ(Detect(czech, TCharsetList()).codePage, 1250);
}

TEST(EncodingDetection, NoCharsetsLeavesUtf8AndPolishLetters)
{
    const TCharsetList none;
    EXPECT_EQ(Detect(InCodePage(SampleText("polish"), 1250), none).codePage, 1250);
    EXPECT_EQ(Detect(SampleText("russian").toUtf8(), none).coding, tcUTF8);
}

TEST(EncodingDetection, LockKeepsTheChosenCodePage)
{
    const Detected d = Detect(InCodePage(SampleText("russian"), 20866), ShippedCharsets(), true, 1252);
    EXPECT_EQ(d.coding, tcAnsi);
    EXPECT_EQ(d.codePage, 1252);
    EXPECT_EQ(d.position, 0);
    // UTF-8 is still found under the lock.
    EXPECT_EQ(Detect(SampleText("russian").toUtf8(), ShippedCharsets(), true, 1252).coding, tcUTF8);
}

// The sound form of the limit: a file valid as UTF-8 over 1 MiB is read as UTF-8 wherever
// the limit falls, so a save writes back the same bytes.
TEST(EncodingDetection, LargeUtf8FileCutInsideACharacterLoadsAsUtf8)
{
    QByteArray bytes(Utf8StreamTestBytes - 1, 'a');
    const QByteArray polish = SampleText("polish").toUtf8();
    while (bytes.size() < 2 * Utf8StreamTestBytes)
        bytes += polish;
    bytes[Utf8StreamTestBytes - 1] = char(0xC5);  // ł, cut after its lead byte
    bytes[Utf8StreamTestBytes] = char(0x82);

    TSyntMemoStrings store;
    InstallDetectEncoding(store, [](TSyntMemoStrings* sender, TStream& stream, TTextCoding& coding) {
        DetectEncoding(ShippedCharsets(), false, sender, stream, coding);
    });
    TMemoryStream in(bytes);
    store.LoadFromStream(in);
    EXPECT_EQ(store.TextCoding, tcUTF8);
    EXPECT_FALSE(store.LossyLoad());
    TMemoryStream out;
    store.SaveToStream(out);
    EXPECT_TRUE(out.Bytes() == bytes);
}

// Through the store: each shipped set's text loads as the text it was.
TEST(EncodingDetection, StoreLoadsTextsInTheirCodePages)
{
    const struct {
        const char* text;
        int codePage;
    } cases[] = {{"polish", 1250}, {"polish", 28592}, {"polish", 852}, {"czech", 852},
                 {"russian", 1251}, {"russian", 20866}, {"russian", 866}, {"german", 852}};
    for (const auto& c : cases) {
        TSyntMemoStrings store;
        InstallDetectEncoding(store, [](TSyntMemoStrings* sender, TStream& stream, TTextCoding& coding) {
            DetectEncoding(ShippedCharsets(), false, sender, stream, coding);
        });
        EXPECT_TRUE(store.SkipSignature);
        TMemoryStream in(InCodePage(SampleText(c.text), c.codePage));
        store.LoadFromStream(in);
        EXPECT_EQ(store.TextCoding, tcAnsi);
        EXPECT_EQ(store.CodePage, c.codePage) << c.text;
        EXPECT_EQ(store.GetTextStr(), SampleText(c.text)) << c.text << ' ' << c.codePage;
    }
}

TEST(EncodingDetection, BadInputLeavesTheCodePageOrPicksAnEightBitOne)
{
    QByteArray random(64 * 1024, Qt::Uninitialized);
    quint32 seed = 12345;
    for (char& b : random) {
        seed = seed * 1664525u + 1013904223u;
        b = char(seed >> 24);
    }
    const QByteArray nuls(4096, '\0');
    for (const QByteArray& bytes : {random, nuls, QByteArray(1, char(0xFF)), QByteArray(1, char(0x80))}) {
        const Detected d = Detect(bytes);
        EXPECT_TRUE(d.coding == tcAnsi || d.coding == tcUTF8);
        EXPECT_EQ(d.position, 0);
        EXPECT_TRUE(d.codePage == 4242 || (d.codePage > 1 && d.codePage != 65001 && IsKnownCodePage(d.codePage)))
            << d.codePage;
    }
    // 7-bit NULs are UTF-8; no set matches a NUL.
    EXPECT_EQ(Detect(nuls).coding, tcUTF8);
    EXPECT_EQ(ShippedCharsets().FindMatch(nuls), nullptr);
}

// The guesser's answers that name a code page the converters read byte by byte are taken;
// Unicode forms, stateful codings and unknown names are not.
TEST(EncodingDetection, GuesserAnswersMapToCodePages)
{
    const struct {
        const char* answer;
        std::optional<int> codePage;
    } cases[] = {
        {"WINDOWS-1250", 1250},      {"windows-1252", 1252},    {"ISO-8859-2", 28592},   {"IBM852", 852},
        {"IBM855", 855},             {"IBM866", 866},           {"KOI8-R", 20866},       {"WINDOWS-1251", 1251},
        {"ISO-8859-5", 28595},       {"ISO-8859-15", 28605},    {"MAC-CENTRALEUROPE", 10029},
        {"MAC-CYRILLIC", 10007},     {"TIS-620", 874},          {"SHIFT_JIS", 932},      {"EUC-JP", 51932},
        {"GB18030", 54936},          {"BIG5", 950},             {"EUC-KR", 51949},       {"UTF-8", std::nullopt},
        {"UTF-16LE", std::nullopt},  {"UTF-32BE", std::nullopt}, {"X-ISO-10646-UCS-4-3412", std::nullopt},
        {"ISO-2022-JP", std::nullopt}, {"HZ-GB-2312", std::nullopt}, {"ASCII", std::nullopt},
        {"EUC-TW", std::nullopt},    {"ISO-8859-16", std::nullopt}, {"", std::nullopt}, {"no-such-set", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodePageOfDetectorAnswer(c.answer), c.codePage) << c.answer;
}

// Short real sentences in the code pages their languages are written in: each is read back
// as written. A byte common in one code page is a letter of another too (Czech "É" is KOI8-R
// "и"), so no single byte may decide.
TEST(EncodingDetection, RealSentencesReadAsWritten)
{
    const struct {
        const char* language;
        const char16_t* text;
        std::initializer_list<int> codePages;
    } cases[] = {
        {"Czech", u"Příliš žluťoučký kůň úpěl ďábelské ódy. Soubor obsahuje záznamy o všech uživatelích "
                  u"systému, jejich účtech a heslech.",
         {1250, 28592, 852}},
        {"Czech", u"ÚVOD: Tento příkaz vypíše obsah adresáře, který už existuje. Další volby řídí, které "
                  u"soubory se zobrazí.",
         {1250, 28592, 852}},
        {"Slovak", u"Kŕdeľ ďatľov učí koňa žrať kôru. Ľudia v meste čakali na vlak, ktorý meškal štvrť "
                   u"hodiny.",
         {1250, 28592, 852}},
        {"Polish", u"Zażółć gęślą jaźń. Plik zawiera listę użytkowników i ich hasła.", {1250, 28592, 852}},
        {"Polish", u"Pchnąć w tę łódź jeża lub ośm skrzyń fig.", {1250, 28592, 852}},
        {"Russian", u"Съешь же ещё этих мягких французских булок, да выпей чаю. Программа выводит список "
                    u"файлов в текущем каталоге.",
         {1251, 20866, 866}},
        {"Russian", u"Вчера в Москве шёл сильный снег, и дороги были закрыты до утра.", {1251, 20866, 866}},
        {"German", u"Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich. Die Datei enthält "
                   u"die Einträge aller Benutzer.",
         {1252, 1250, 28592, 852}},
    };
    for (const auto& c : cases)
        for (int codePage : c.codePages) {
            const QString text = QString::fromUtf16(c.text);
            const QByteArray bytes = InCodePage(text, codePage);
            ASSERT_FALSE(bytes.isEmpty()) << c.language << ' ' << codePage;
            const Detected d = Detect(bytes);
            EXPECT_EQ(d.coding, tcAnsi);
            EXPECT_EQ(AnsiToUnicodeCP(bytes, d.codePage), text)
                << c.language << " in " << codePage << " read in " << d.codePage;
        }
}

// Files that are not text of one language: the detection answers an 8-bit code page or leaves
// the store's, and a long text is not carried off by a few words of another script.
TEST(EncodingDetection, MixedAndOddFilesKeepTheirLanguage)
{
    QString czech;
    while (czech.size() < 20000)
        czech += SampleText("czech") + u'\n';
    const QByteArray czechBytes = InCodePage(czech, 1250);
    const QByteArray withRussianWord = czechBytes + ' ' + InCodePage(QStringLiteral("привет"), 1251) + ' ' + czechBytes;
    EXPECT_EQ(AnsiToUnicodeCP(czechBytes, Detect(withRussianWord).codePage), czech);

    // Nineteen megabytes of ASCII before the Russian text.
    const QByteArray russian = InCodePage(SampleText("russian"), 1251);
    const QByteArray late = QByteArray(19 * 1024 * 1024, 'a').append(russian);
    EXPECT_EQ(Detect(late).codePage, 1251);

    QByteArray high;
    for (int b = 0x80; b <= 0xFF; ++b)
        high.append(char(b));
    const Detected d = Detect(high.repeated(50));
    EXPECT_TRUE(d.codePage == 4242 || (d.codePage > 1 && IsKnownCodePage(d.codePage))) << d.codePage;
}
