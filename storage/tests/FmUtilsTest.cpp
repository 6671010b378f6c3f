#include "storage/LumFMUtils.h"
#include "storage/LumFMUtilsOpen.h"
#include "storage/LumInlineUtils.h"

#include "platform/testing/ScriptedFolderPrompt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using U = TLumFMUtils;

TEST(FmUtils, UnixTimeIsSixtyFourBit)
{
    // A TDateTime counts days from 1899-12-30, which puts 1970-01-01 at 25569; the half day in the
    // next case is 43200 seconds.
    EXPECT_EQ(U::DateTimeToUnix(25569.0), 0);
    EXPECT_EQ(U::DateTimeToUnix(25569.5), 43200);
    EXPECT_DOUBLE_EQ(U::UnixToDateTime(86400), 25570.0);
    const TDateTime y2040 = ToTDateTime(QDateTime(QDate(2040, 6, 1), QTime(0, 0)));
    // 25719 days times 86400 is 2222121600, beyond the signed 32-bit limit of 2147483647, so a
    // narrower type anywhere on the way would break this.
    EXPECT_EQ(U::DateTimeToUnix(y2040), 2222121600LL);
    EXPECT_DOUBLE_EQ(U::UnixToDateTime(2222121600LL), y2040);
    // The first argument minus the second: 25569.0 - 25570.9 is -1.9 in the next case, which gives
    // -1 and not -2.
    EXPECT_EQ(U::DaysBetween(y2040, 25569.0), 25719);
    EXPECT_EQ(U::DaysBetween(25569.0, 25570.9), -1);  // truncated toward zero
    // CFAbsoluteTime counts seconds from 2001-01-01, 978307200 seconds after the Unix epoch. At
    // exact midnight the text below is the date alone; 3661.4 adds 01:01:01 and drops the
    // fraction.
    EXPECT_EQ(U::CFAbsoluteTimeToUnix(0), 978307200);
    EXPECT_EQ(U::CFAbsoluteTimeToDateTimeStr(0), u"2001-01-01");
    EXPECT_EQ(U::CFAbsoluteTimeToDateTimeStr(3661.4), u"2001-01-01 01:01:01");
    // The last second of the day must still belong to that day, so the date is cut off and not
    // rounded.
    EXPECT_EQ(U::CFAbsoluteTimeToDateStr(86399), u"2001-01-01");
    const qint64 t1 = U::GetTickCount();
    // Two calls may fall within the same tick, so equality has to pass.
    EXPECT_GE(U::GetTickCount(), t1);
}

TEST(FmUtils, TimeTexts)
{
    EXPECT_EQ(U::timeStrToInt(u"01:02:03"_qs), 3723);
    EXPECT_EQ(U::timeStrToInt(u"01:02"_qs), 3720);      // short text: the missing part counts 0
    // An unreadable part counts as 0 without spoiling the others: 0 + 2 * 60 + 3 = 123.
    EXPECT_EQ(U::timeStrToInt(u"xx:02:03"_qs), 123);
    EXPECT_EQ(U::timeStrToInt(QString()), 0);
    EXPECT_DOUBLE_EQ(U::timeStrToFloat(u"00:00:01.50"_qs), 1.5);
    EXPECT_DOUBLE_EQ(U::timeStrToDateTime(u"12:00:00"_qs), 0.5);
    // The result is a fraction of a day, so 43.2 seconds become 0.0005.
    EXPECT_DOUBLE_EQ(U::timeStrToDateTime(u"00:00:43.20"_qs), 43.2 / 86400);
    EXPECT_EQ(U::timeIntervalToStr(3723.29, true), u"01:02:03:29");
    EXPECT_EQ(U::timeIntervalToStr(3723.29, false), u"01:02:03");
    // In binary 0.29 * 100 comes out just below 29, so plain truncation would print 28. The next
    // case sets the opposite limit: 359999.999 must stay at 99 hundredths and not round up to
    // 100:00:00:00.
    EXPECT_EQ(U::timeIntervalToStr(0.29, true), u"00:00:00:29");
    EXPECT_EQ(U::timeIntervalToStr(359999.999, true), u"99:59:59:99");
    // Hours neither wrap at 24 nor stop at two digits: 360000 / 3600 = 100.
    EXPECT_EQ(U::timeIntervalToStr(360000, false), u"100:00:00");
    // This variant takes days: 10/24 of a day is 36000 seconds, and a rounding trace from the
    // division must not turn it into 09:59:59.
    EXPECT_EQ(U::dateTimeIntervalToStr(10.0 / 24.0, false), u"10:00:00");
}

TEST(FmUtils, CorrectDS2SWritesSqlDecimals)
{
    struct Case {
        const char16_t* text;
        int precision;
        const char16_t* sql;
    };
    // Halves round away from zero on both sides, and a result that rounds to zero loses its minus
    // sign. Only the lower-case "null" counts as zero; "NULL" is among the rejected texts below.
    // 3000000000 exceeds 32 bits and 1e20 exceeds 64, so the digits cannot pass through an
    // integer. With 20 decimals, 0.1 must not show its binary tail (0.10000000000000000555).
    const Case cases[] = {
        {u"1234.565", 2, u"1234.57"},
        {u"1 234.5", 2, u"1234.50"},
        {u"null", 2, u"0.00"},
        {u"", 2, u"0.00"},
        {u"", 6, u"0.000000"},
        {u"1,5", 2, u"1.50"},  // the decimal comma CorrectS2D accepts
        {u"-2.5", 0, u"-2.50"},  // 0 asks for the currency decimals
        {u"-0", 2, u"0.00"},
        {u"-0.001", 2, u"0.00"},
        {u"-1234.565", 2, u"-1234.57"},
        {u"0.005", 2, u"0.01"},
        {u"999.995", 2, u"1000.00"},
        {u"1e3", 2, u"1000.00"},
        {u"12.5", 6, u"12.500000"},
        {u"3000000000", 2, u"3000000000.00"},
        {u"1e20", 2, u"100000000000000000000.00"},
        {u"0.1", 20, u"0.10000000000000000000"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(U::CorrectDS2S(text, c.precision), QString::fromUtf16(c.sql)) << text.toStdString();
    }
    // Text that is no number is an error, never a silent zero.
    for (const QString& bad : {u"NULL"_qs, u"abc"_qs, u"1e400"_qs, u"1.2.3"_qs, u"1.234,5"_qs, u"nan"_qs,
                               u"inf"_qs, u"12 zł"_qs})
        EXPECT_THROW(U::CorrectDS2S(bad, 2), EConvertError) << bad.toStdString();
}

TEST(FmUtils, CorrectIS2SParsesWholeSixtyFourBitIntegers)
{
    // The text is normalised as well as checked: leading zeros, a plus sign, inner spaces and the
    // sign of -0 all disappear. The last row is the lowest signed 64-bit value, which a parser
    // that reads the digits first and negates afterwards could overflow on.
    const std::pair<QString, QString> cases[] = {
        {u"007"_qs, u"7"_qs},
        {u"1 234"_qs, u"1234"_qs},
        {QString(), u"0"_qs},
        {u"null"_qs, u"0"_qs},
        {u"-0"_qs, u"0"_qs},
        {u"+5"_qs, u"5"_qs},
        {u"3000000000"_qs, u"3000000000"_qs},
        {u"-9223372036854775808"_qs, u"-9223372036854775808"_qs},
    };
    for (const auto& [text, sql] : cases)
        EXPECT_EQ(U::CorrectIS2S(text), sql) << text.toStdString();
    // 9223372036854775808 is one above the 64-bit maximum. Decimals and exponents are refused here
    // although CorrectDS2S accepts "1,5" and "1e3", so a fraction is never dropped unnoticed.
    for (const QString& bad : {u"12.5"_qs, u"abc"_qs, u"1,5"_qs, u"9223372036854775808"_qs, u"NULL"_qs, u"-"_qs,
                               u"1e3"_qs, u"0x10"_qs, u"--1"_qs})
        EXPECT_THROW(U::CorrectIS2S(bad), EConvertError) << bad.toStdString();
}

TEST(FmUtils, DecimalConversionsRoundHalfUp)
{
    // RoundCorrect does not cut to two places itself: a value ending in a half is only required to
    // grow, and 1234.561 comes back unchanged. Code that needs a rounded value uses CorrectD2D.
    EXPECT_GT(U::RoundCorrect(1234.565, 2), 1234.565);
    EXPECT_DOUBLE_EQ(U::RoundCorrect(1234.561, 2), 1234.561);
    EXPECT_DOUBLE_EQ(U::RoundCorrect(-2.675, 2), -2.675);  // negative values are left alone
    // The double nearest to 2.675 lies slightly below it, so rounding its exact binary value would
    // give 2.67. Here both signs round away from zero, unlike RoundCorrect.
    EXPECT_DOUBLE_EQ(U::CorrectD2D(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(U::CorrectD2D(-2.675, 2), -2.68);
    EXPECT_EQ(U::CorrectD2S(0.1 + 0.2, 2), u"0.30");
    EXPECT_EQ(U::CorrectD2S(1.0 / 3.0, 6), u"0.333333");
    // NaN and infinity have no SQL decimal form, so they must throw instead of ending up in a
    // statement as text.
    EXPECT_THROW(U::CorrectD2S(std::nan(""), 2), EConvertError);
    EXPECT_THROW(U::CorrectD2S(INFINITY, 2), EConvertError);

    EXPECT_DOUBLE_EQ(U::CorrectS2D(u"1,5"_qs, 2), 1.5);
    EXPECT_DOUBLE_EQ(U::CorrectS2D(u" 1 234.567 "_qs, 2), 1234.57);
    // Unlike CorrectDS2S, this conversion does not throw: unreadable text and a number too large
    // for a double both give 0. A caller that must tell an error from a real zero cannot use it.
    EXPECT_DOUBLE_EQ(U::CorrectS2D(u"abc"_qs, 2), 0);
    EXPECT_DOUBLE_EQ(U::CorrectS2D(u"1e400"_qs, 2), 0);
    EXPECT_DOUBLE_EQ(U::CorrectS2D(u"null"_qs, 2), 0);
    EXPECT_DOUBLE_EQ(U::CorrectS2D(QString(), 2), 0);
}

TEST(FmUtils, MoneyTextsUseThePolishLayout)
{
    EXPECT_EQ(U::S2Currency(u"1234.5"_qs, 2), u"1 234,50");
    // The helper reads its own output format back, and a precision of 0 again means two decimals.
    EXPECT_EQ(U::S2Currency(u"1 234,5"_qs, 0), u"1 234,50");
    EXPECT_EQ(U::S2Currency(QString(), 0), u"0,00");
    EXPECT_EQ(U::D2Currency(-1234567.891, 2), u"-1 234 567,89");
    // Rounding has to come before grouping, because 999.995 carries into a fourth digit and needs
    // a thousands separator.
    EXPECT_EQ(U::D2Currency(999.995, 2), u"1 000,00");
    EXPECT_EQ(U::D2Currency(12.5, 4), u"12,5000");
    EXPECT_EQ(U::StrFormat(u"1234.5"_qs, u"Currency"_qs), u"1 234,50");
    // The 26 digits are laid out as two and then groups of four. A ten-digit text comes back as
    // given, and so does text with an unknown format name.
    EXPECT_EQ(U::StrFormat(u"61109010140000071219812874"_qs, u"IBAN"_qs), u"61 1090 1014 0000 0712 1981 2874");
    EXPECT_EQ(U::StrFormat(u"6110901014"_qs, u"iban"_qs), u"6110901014");
    EXPECT_EQ(U::StrFormat(u"x"_qs, u"other"_qs), u"x");
}

TEST(FmUtils, ExplodeStrAppendsPieces)
{
    struct Case {
        QString text, sep;
        bool addEmpty;
        QStringList pieces;
    };
    // With addEmpty, empty pieces at the start and in the middle are kept, but a separator at the
    // very end adds nothing: "a;;b;" gives a, an empty piece and b. Empty text gives no pieces at
    // all, and an empty separator leaves the text whole.
    const Case cases[] = {
        {u"a,b"_qs, u","_qs, false, {u"a"_qs, u"b"_qs}},
        {QString(), u","_qs, true, {}},
        {u",a"_qs, u","_qs, false, {u"a"_qs}},
        {u",a"_qs, u","_qs, true, {QString(), u"a"_qs}},
        {u"a;;b;"_qs, u";"_qs, false, {u"a"_qs, u"b"_qs}},
        {u"a;;b;"_qs, u";"_qs, true, {u"a"_qs, QString(), u"b"_qs}},
        {u"n;t;;"_qs, u";"_qs, true, {u"n"_qs, u"t"_qs, QString()}},  // an empty last field is missing
        {u"abc"_qs, QString(), true, {u"abc"_qs}},
        {u"a@@b"_qs, u"@@"_qs, false, {u"a"_qs, u"b"_qs}},
    };
    for (const Case& c : cases) {
        // The list starts with an entry so that a helper which cleared it instead of appending
        // would fail.
        QStringList list{u"kept"_qs};
        U::ExplodeStr(list, c.text, c.sep, c.addEmpty);
        EXPECT_EQ(list, QStringList{u"kept"_qs} + c.pieces) << c.text.toStdString();
        QStringList again;
        U::ExplodeStr1(again, c.text, c.sep, c.addEmpty);
        EXPECT_EQ(again, c.pieces);
    }
}

TEST(FmUtils, ExplodeStrSplitsKeyValuePairs)
{
    QStringList keys, values;
    // "B" comes out as "b" in this call. The empty pair and the one with an empty key ("=x") are
    // skipped, "c" gets an empty value so both lists stay aligned, and "d=e=f" is split at its
    // first "=" only.
    U::ExplodeStr(keys, values, u"a=1;B=2;;=x;c;d=e=f"_qs, u";"_qs, u"="_qs, true, false, false);
    EXPECT_EQ(keys, (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}));
    EXPECT_EQ(values, (QStringList{u"1"_qs, u"2"_qs, QString(), u"e=f"_qs}));

    // Both lists are emptied before each call so that the comparison sees only that call's pairs.
    keys.clear();
    values.clear();
    const QString quoted = u"name=\"x;y\";v='a=b';\"k=q\"=1"_qs;
    // Inside either kind of quote neither separator splits, and this holds for keys too: "k=q"
    // stays one key. The last flag strips the quotes.
    U::ExplodeStr(keys, values, quoted, u";"_qs, u"="_qs, false, true, true);
    EXPECT_EQ(keys, (QStringList{u"name"_qs, u"v"_qs, u"k=q"_qs}));
    EXPECT_EQ(values, (QStringList{u"x;y"_qs, u"a=b"_qs, u"1"_qs}));

    keys.clear();
    values.clear();
    // Only the last flag differs from the call above: the quotes still protect the separators but
    // stay in the values.
    U::ExplodeStr(keys, values, quoted, u";"_qs, u"="_qs, false, true, false);
    EXPECT_EQ(values, (QStringList{u"\"x;y\""_qs, u"'a=b'"_qs, u"1"_qs}));

    keys.clear();
    values.clear();
    // The open quote protects everything up to the end, so "b=2" does not become a pair, and with
    // no closing partner the quote mark stays even though trimming is on.
    U::ExplodeStr(keys, values, u"a=\"x;b=2"_qs, u";"_qs, u"="_qs, false, true, true);  // unterminated quote
    EXPECT_EQ(keys, QStringList{u"a"_qs});
    EXPECT_EQ(values, QStringList{u"\"x;b=2"_qs});

    keys.clear();
    values.clear();
    // The whole text becomes one key with an empty value.
    U::ExplodeStr(keys, values, u"a=1"_qs, QString(), QString(), false, false, false);  // empty separators
    EXPECT_EQ(keys, QStringList{u"a=1"_qs});
    EXPECT_EQ(values, QStringList{QString()});
}

TEST(FmUtils, ExplodeStrExtSplitsOutsideQuotes)
{
    struct Case {
        QString text, sep;
        bool addEmpty;
        QString quote;
        bool trimQuote;
        QStringList pieces;
    };
    // As a separator "@all@" splits at commas and semicolons, and "@all+space@" at spaces as well;
    // as a quote "@all@" accepts both marks. Pieces are trimmed, so a quoted blank turns into an
    // empty piece, kept here because addEmpty is set. Only the quote mark passed in protects: with
    // a double quote given, 'y,z' is split. An unterminated quote loses the rest here, whereas the
    // key and value form of ExplodeStr keeps it.
    const Case cases[] = {
        {u"a, b ;c"_qs, u"@all@"_qs, false, QString(), false, {u"a"_qs, u"b"_qs, u"c"_qs}},
        {u"a b,c  d"_qs, u"@all+space@"_qs, false, QString(), false, {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}},
        {u"x,\"y,z\",w"_qs, u","_qs, false, u"\""_qs, true, {u"x"_qs, u"y,z"_qs, u"w"_qs}},
        {u"x,\"y,z\",w"_qs, u","_qs, false, u"\""_qs, false, {u"x"_qs, u"\"y,z\""_qs, u"w"_qs}},
        {u"x,'y,z'"_qs, u","_qs, false, u"\""_qs, true, {u"x"_qs, u"'y"_qs, u"z'"_qs}},
        {u"'a';\"b\""_qs, u"@all@"_qs, false, u"@all@"_qs, true, {u"a"_qs, u"b"_qs}},
        {u"a,,b,"_qs, u","_qs, true, QString(), false, {u"a"_qs, QString(), u"b"_qs}},
        {u"a,,b"_qs, u","_qs, false, QString(), false, {u"a"_qs, u"b"_qs}},
        {u"a,\" \",b"_qs, u","_qs, true, u"\""_qs, true, {u"a"_qs, QString(), u"b"_qs}},
        {u"a,\"b,c"_qs, u","_qs, false, u"\""_qs, false, {u"a"_qs}},  // unterminated quote: the rest is dropped
        {u"a -- b"_qs, u"--"_qs, false, QString(), false, {u"a"_qs, u"b"_qs}},
        {u" abc "_qs, QString(), false, QString(), false, {u"abc"_qs}},  // empty separator: one item
        {QString(), u","_qs, true, QString(), false, {}},
    };
    for (const Case& c : cases) {
        QStringList list{u"kept"_qs};
        U::ExplodeStrExt(list, c.text, c.sep, c.addEmpty, c.quote, c.trimQuote);
        EXPECT_EQ(list, QStringList{u"kept"_qs} + c.pieces) << c.text.toStdString();
    }
}

TEST(FmUtils, ListLookupAndOwnedItems)
{
    const QStringList names{u"Alpha"_qs, u"beta"_qs, u"gamma"_qs};
    const QStringList values{u"1"_qs, u"2"_qs};
    EXPECT_EQ(U::FindValueInLL(u"ALPHA"_qs, &names, &values, u"d"_qs), u"1");
    // The name is found at index 2, but there are only two values, so the default is returned
    // instead of reading past the end. A null name list gives the default as well.
    EXPECT_EQ(U::FindValueInLL(u"gamma"_qs, &names, &values, u"d"_qs), u"d");
    EXPECT_EQ(U::FindValueInLL(u"none"_qs, &names, &values, u"d"_qs), u"d");
    EXPECT_EQ(U::FindValueInLL(u"beta"_qs, nullptr, &values, u"d"_qs), u"d");

    TObjectStringList<TLumFMUniItem> items;
    items.setSorted(false);
    // The item is handed over as a raw pointer and the test never deletes it.
    items.Add(u"x"_qs, new TLumFMUniItem(u"n"_qs, u"v"_qs, u"v2"_qs));
    EXPECT_EQ(items.getItem(0)->Value2, u"v2");
    U::ClearStringList(items);
    EXPECT_EQ(items.Count(), 0);
}

TEST(FmUtils, StringHelpers)
{
    EXPECT_EQ(U::ReplaceString(u"aXa"_qs, u"x"_qs, u"yx"_qs), u"ayxa");  // one pass, even when toS holds fromS
    EXPECT_EQ(U::ReplaceString(u"Hello hello"_qs, u"HELLO"_qs, u"bye"_qs), u"bye bye");
    // An empty search text matches nothing, so the input comes back unchanged.
    EXPECT_EQ(U::ReplaceString(u"abc"_qs, QString(), u"x"_qs), u"abc");
    // Blanks go as well as the listed characters, and case is ignored: from the right the space,
    // "-", "b", "-", "B" and "-" are removed in turn until "a" stops it.
    EXPECT_EQ(U::TrimChars(u" -a-B-b- "_qs, u"-b"_qs), u"a");
    EXPECT_EQ(U::TrimQuotes(u"\"x\""_qs), u"x");
    EXPECT_EQ(U::TrimQuotes(u"'x'"_qs), u"x");
    // Only a matching pair is removed, and a single mark is not a pair.
    EXPECT_EQ(U::TrimQuotes(u"'x\""_qs), u"'x\"");
    EXPECT_EQ(U::TrimQuotes(u"\""_qs), u"\"");
    // CR and LF each become a space before the ends are trimmed, hence the two spaces between a
    // and b.
    EXPECT_EQ(U::TrimNewLines(u"\r\na\r\nb\n"_qs), u"a  b");
    // CR LF counts as one break, while a lone LF or a lone CR is a break of its own.
    EXPECT_EQ(U::NL2BR(u"a\r\nb\nc\r"_qs), u"a<br />b<br />c<br />");
    EXPECT_EQ(U::StringToItem(u"a\r\nb"_qs), u"a#13#10b");
    EXPECT_EQ(U::ItemToString(u"a#13#10b"_qs), u"a\r\nb");
    EXPECT_EQ(U::SimpleEncodeHexStr(u"A\n"_qs), u"410A");
    // Codes are padded to two digits but not limited to them, so ż (U+017C) takes three. Decoding
    // reads pairs and cannot restore such a character, which is why the round trip below keeps
    // only the first two letters, "Za".
    EXPECT_EQ(U::SimpleEncodeHexStr(u"ż"_qs), u"17C");
    EXPECT_EQ(U::SimpleDecodeHexStr(u"414a0D7"_qs), u"AJ\r");  // a trailing odd digit is ignored
    EXPECT_EQ(U::HexToStr(u"ff"_qs), QChar(0xFF));
    EXPECT_EQ(U::SimpleDecodeHexStr(U::SimpleEncodeHexStr(u"Zażółć? 1"_qs.left(2))), u"Za");
    EXPECT_EQ(U::BoolToStr(true), u"1");
    EXPECT_EQ(U::BoolToStr(false), u"0");
    EXPECT_EQ(U::SizeToStr(1536), u"1,50 KB");
    // MB is the largest unit used, even for 3 TiB: 3 * 1024 * 1024 = 3145728.
    EXPECT_EQ(U::SizeToStr(3LL << 40), u"3145728,00 MB");
}

TEST(FmUtils, UrlHelpers)
{
    EXPECT_EQ(U::URLExtractFileName(u"http://h/d/f.txt"_qs), u"f.txt");
    EXPECT_EQ(U::URLExtractFilePath(u"http://h/d/f.txt"_qs), u"http://h/d/");
    EXPECT_EQ(U::URLExtractFileName(u"http://h/d/"_qs), u"");
    EXPECT_EQ(U::URLExtractFileExt(u"c:\\dir\\f.tar.gz"_qs), u".gz");
    // A dot counts only after the last path separator, so ".com/file" is no extension. The case
    // before shows that backslashes separate too.
    EXPECT_EQ(U::URLExtractFileExt(u"http://host.com/file"_qs), u"");
    EXPECT_EQ(U::URLExtractFileExt(u"http://host.com/file.php"_qs), u".php");
    EXPECT_EQ(U::URLExtractFileExt(u"f."_qs), u".");
    // Trimming also reaches blanks that decoding produced, so the final %20 is lost. Encoding does
    // not trim, and therefore decoding does not always undo it.
    EXPECT_EQ(U::URLDecode(u" a%20b%20 "_qs), u"a b");
    EXPECT_EQ(U::URLEncode(u"a b "_qs), u"a%20b%20");
    EXPECT_EQ(U::URLAddParams(u"http://h/p?a=1"_qs, u"b=2"_qs), u"http://h/p?a=1&b=2");
    // A question mark in first position does not count as the start of a query, so "?" is added
    // again rather than "&".
    EXPECT_EQ(U::URLAddParams(u"?x"_qs, u"b"_qs), u"?x?b");
    EXPECT_EQ(U::URLAddParams(u"http://h"_qs, u"b"_qs), u"http://h?b");
}

TEST(FmUtils, ColourValues)
{
    quint8 a, r, g, b;
    // TColor keeps red in the lowest byte, TAlphaColor keeps it above green and blue. The same
    // digits FF8040 therefore give red 0x40 here and red 0xFF in the next call.
    U::ColorToRGB(TColor(0x00FF8040), r, g, b);
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(0x40, 0x80, 0xFF));
    U::ColorToRGB(U::TAlphaColor(0x80FF8040u), a, r, g, b);
    EXPECT_EQ(std::tuple(a, r, g, b), std::tuple(0x80, 0xFF, 0x80, 0x40));
    EXPECT_EQ(U::RGBToColor(0x40, 0x80, 0xFF), TColor(0x00FF8040));
    EXPECT_EQ(U::RGBToColor(0x80, 0xFF, 0x80, 0x40), 0x80FF8040u);
    EXPECT_EQ(U::ChangeColor(clWhite, 10), clWhite);
    // Each channel is shifted and clamped on its own: 0x10 - 0x18 stops at 0, 0x20 becomes 0x08
    // and 0x30 becomes 0x18.
    EXPECT_EQ(U::ChangeColor(TColor(0x00102030), -0x18), TColor(0x00000818));
    // A system colour is an index and not a mix of channels, so shifting it would yield a
    // meaningless value.
    EXPECT_EQ(U::ChangeColor(clBtnFace, 10), clBtnFace);
    // The alpha byte stays as it is; only the three colour channels move.
    EXPECT_EQ(U::ChangeAlphaColor(0x7F102030u, 0x10), 0x7F203040u);
    for (const qint32 c : {0x00F00010, 0x01F00010, 0x00FFFFFF, 0})
        EXPECT_EQ(U::ChangeColor(TColor(c), 32), ColorAddClamp(TColor(c), 32)) << c;  // one shift, high byte cleared
    EXPECT_EQ(U::ChangeAlphaColor(0xFFF00010u, -32), 0xFFD00000u);
    EXPECT_EQ(U::IntToRGBColor(TColor(0x00FF8040)), u"#4080ff");

    // The result has two layouts. Six hex digits after "$" or "#" are read as red, green, blue and
    // returned with red lowest and a zero top byte, while names such as "red" give an opaque alpha
    // colour with red above green and blue. Orange is a name with a zero top byte. Plain decimal
    // numbers are taken over as they stand.
    EXPECT_EQ(U::StrToColor(u"$0080FF"_qs), 0x00FF8000u);
    EXPECT_EQ(U::StrToColor(u"Orange"_qs), 0x00FF8000u);
    EXPECT_EQ(U::StrToColor(u"clOrange"_qs), 0x00FF8000u);
    EXPECT_EQ(U::StrToColor(QString()), 0xFF0000FFu);
    EXPECT_EQ(U::StrToColor(u"#102030"_qs), 0x00302010u);
    EXPECT_EQ(U::StrToColor(u"red"_qs), 0xFFFF0000u);
    EXPECT_EQ(U::StrToColor(u"clRed"_qs), 0xFFFF0000u);
    EXPECT_EQ(U::StrToColor(u"AliceBlue"_qs), 0xFFF0F8FFu);
    EXPECT_EQ(U::StrToColor(u"lightgoldenrodyellow"_qs), 0xFFFAFAD2u);
    EXPECT_EQ(U::StrToColor(u"darkslategrey"_qs), 0xFF2F4F4Fu);
    EXPECT_EQ(U::StrToColor(u"12345"_qs), 12345u);
    EXPECT_EQ(U::StrToColor(u"-1"_qs), 0xFFFFFFFFu);
    EXPECT_EQ(U::StrToColor(u"4294967297"_qs), 1u);  // the low 32 bits
    // The hex forms need exactly six hex digits, so a sign that a number parser might accept
    // ("$+10000") is refused. Blanks are an error too, although empty text has a default colour.
    for (const QString& bad : {u"#12"_qs, u"#zz0000"_qs, u"$+10000"_qs, u"notacolor"_qs, u"cl"_qs, u"#fff"_qs,
                               u"rgb(1,2,3)"_qs, u"   "_qs})
        EXPECT_THROW(U::StrToColor(bad), EConvertError) << bad.toStdString();
}

TEST(FmUtils, StreamToBase64BreaksLinesAt76)
{
    QBuffer abc;
    abc.setData("abc");
    abc.open(QIODevice::ReadOnly);
    EXPECT_EQ(U::StreamToBase64(abc), u"YWJj");

    QBuffer full;
    full.setData(QByteArray(57, 'x'));
    full.open(QIODevice::ReadOnly);
    const QString line = U::StreamToBase64(full);
    // 57 bytes make 57 / 3 * 4 = 76 characters, exactly one line, and the CR LF follows even
    // though no data comes after it.
    EXPECT_EQ(line.size(), 78);
    EXPECT_TRUE(line.endsWith(u"\r\n"));

    QBuffer more;
    more.setData(QByteArray(58, 'x'));
    more.open(QIODevice::ReadOnly);
    const QString two = U::StreamToBase64(more);
    // The 58th byte adds one padded group of four characters on a second line, which is not full
    // and gets no line break.
    EXPECT_EQ(two.size(), 78 + 4);
    EXPECT_EQ(QByteArray::fromBase64(two.toLatin1()), QByteArray(58, 'x'));

    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    EXPECT_EQ(U::StreamToBase64(empty), u"");
    EXPECT_EQ(U::Base64Stream(u"YWJj"_qs), nullptr);
}

TEST(FmUtils, ScrambleRoundTripsAndDetectsChanges)
{
    // The literal is split before "f" because \xF1f would be read as one longer hex escape. The
    // explicit length must match the 18 bytes.
    const QByteArray plain("Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1" "f", 18);
    EXPECT_EQ(U::SimpleCrypt(plain, QByteArray()), plain);
    const QByteArray scrambled = U::SimpleCrypt(plain, "key");
    EXPECT_NE(scrambled, plain);
    EXPECT_EQ(U::SimpleDecrypt(scrambled, "key"), plain);
    // Empty content decrypts to an empty array, the same result as a failure, so the caller cannot
    // tell the two apart from the array alone.
    EXPECT_EQ(U::SimpleDecrypt(U::SimpleCrypt(QByteArray(), "key"), "key"), QByteArray());

    QByteArray changed = scrambled;
    // One flipped bit in the last byte must make the whole result empty rather than return altered
    // text.
    changed[changed.size() - 1] = static_cast<char>(changed[changed.size() - 1] ^ 0x01);
    EXPECT_EQ(U::SimpleDecrypt(changed, "key"), QByteArray());
    EXPECT_EQ(U::SimpleDecrypt(scrambled.chopped(1), "key"), QByteArray());  // the length no longer fits
    EXPECT_EQ(U::SimpleDecrypt("ab", "key"), QByteArray());
    EXPECT_EQ(U::SimpleDecrypt("plain text", QByteArray()), "plain text");
    // Text that was never scrambled is refused when a key is given, whereas without a key the case
    // above passes it through.
    EXPECT_EQ(U::SimpleDecrypt("plain text", "key"), QByteArray());

    QBuffer source;
    source.setData(scrambled);
    source.open(QIODevice::ReadOnly);
    // The stream is left in the middle on purpose: the overload has to read from the start
    // whatever the position, and hand back a buffer rewound to 0.
    source.seek(5);
    std::unique_ptr<QBuffer> out = U::SimpleDecrypt(source, "key");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pos(), 0);
    EXPECT_EQ(out->readAll(), plain);
    QBuffer bad;
    bad.setData("xx");
    bad.open(QIODevice::ReadOnly);
    // The stream form reports failure as null, where the byte array form returns an empty array.
    EXPECT_EQ(U::SimpleDecrypt(bad, "key"), nullptr);
}

TEST(FmUtils, GlobalLockIsHeldByOneCallerAtATime)
{
    // The second argument selects the action: 1 tries to take the name, 0 releases it and -1 only
    // asks whether it is held. Names ignore case, and a release answers false, so its result says
    // nothing about success.
    EXPECT_FALSE(U::GlobalLock(u"Task"_qs, -1));
    EXPECT_TRUE(U::GlobalLock(u"Task"_qs, 1));
    EXPECT_TRUE(U::GlobalLock(u"TASK"_qs, -1));
    EXPECT_FALSE(U::GlobalLock(u"task"_qs, 1)) << "held already";
    EXPECT_FALSE(U::GlobalLock(u"task"_qs, 0));
    EXPECT_FALSE(U::GlobalLock(u"Task"_qs, -1));
    EXPECT_TRUE(U::GlobalLock(u"Task"_qs, 1)) << "free again";
    // The lock lives beyond this test, so leaving it held would make a repeated run in the same
    // process fail at the first check.
    U::GlobalLock(u"Task"_qs, 0);

    // Threads racing for one name: every round exactly one of them gets it.
    for (int round = 0; round < 20; ++round) {
        // No racer releases the name, so a second winner can only mean that testing and taking it
        // were not one atomic step. Repeating the round gives a rare interleaving more chances to
        // appear.
        std::atomic<int> winners{0};
        std::vector<std::thread> racers;
        for (int i = 0; i < 4; ++i)
            racers.emplace_back([&] { winners += U::GlobalLock(u"shared"_qs, 1) ? 1 : 0; });
        // All threads must be joined before the count is read and the name released; otherwise a
        // late one could take the freed name and disturb the next round.
        for (auto& t : racers)
            t.join();
        EXPECT_EQ(winners.load(), 1);
        U::GlobalLock(u"shared"_qs, 0);
    }
}

TEST(FmUtils, DistanceBetweenTwoPoints)
{

    EXPECT_EQ(U::DistanceBetweenTwoPoint(52.2297, 21.0122, 52.2297, 21.0122), 0);
    const double warsawKrakow = U::DistanceBetweenTwoPoint(52.2297, 21.0122, 50.0647, 19.9450);
    // The result is in metres, and the margin of 1.5 km leaves room for differences in the assumed
    // earth radius.
    EXPECT_NEAR(warsawKrakow, 252000, 1500);
    // For points this close, rounding can push the argument of an arc cosine just above 1 and
    // yield NaN, so NaN is checked separately from the size.
    const double tiny = U::DistanceBetweenTwoPoint(52.2297, 21.0122, 52.2297, 21.01220000001);
    EXPECT_FALSE(std::isnan(tiny));
    EXPECT_LT(tiny, 0.01);
}

TEST(FmUtils, FilesAndWhatMayBeOpened)
{
    QTemporaryDir dir;
    // The ASSERT inside the lambda leaves only the lambda, so after a failed open the test goes
    // on. The file is closed, and its bytes written out, when f goes out of scope.
    auto make = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    make(u"a.tmp"_qs, "12345");
    make(u"b.TMP"_qs, "x");
    make(u".c.tmp"_qs, "x");
    make(u"keep.txt"_qs, "x");
    EXPECT_EQ(U::FileSize(dir.filePath(u"a.tmp"_qs)), 5);
    EXPECT_EQ(U::FileSize(dir.filePath(u"none"_qs)), 0);
    // The pattern is case-sensitive and includes hidden files: b.TMP stays and .c.tmp goes. A
    // missing folder, in the next call, is passed over quietly.
    U::DeleteFromFolder(dir.path(), u"*.tmp"_qs);
    U::DeleteFromFolder(dir.filePath(u"missing"_qs), u"*"_qs);
    // Hidden files are listed too; without that flag a surviving .c.tmp would go unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{u"b.TMP"_qs, u"keep.txt"_qs}));

    EXPECT_TRUE(OpenableUrl(u"https://example.org/a?b=1"_qs).isValid());
    EXPECT_TRUE(OpenableUrl(u"mailto:a@example.org"_qs).isValid());
    EXPECT_TRUE(OpenableUrl(dir.filePath(u"keep.txt"_qs)).isLocalFile());
    make(u"run.sh"_qs, "#!/bin/sh\n");
    // The execute bit is what sets run.sh apart from the accepted keep.txt. The .desktop file gets
    // no such bit and must be refused all the same.
    QFile::setPermissions(dir.filePath(u"run.sh"_qs), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    make(u"app.desktop"_qs, "[Desktop Entry]\n");
    // run.sh appears both as a path and as a file URL, so neither spelling may get round the check
    // on local files.
    for (const QString& refused : {u"javascript:alert(1)"_qs, u"rm -rf /"_qs, u"/no/such/file"_qs,
                                   u"file:///no/such/file"_qs, u"smb://host/share"_qs, QString(),
                                   dir.filePath(u"run.sh"_qs), QUrl::fromLocalFile(dir.filePath(u"run.sh"_qs)).toString(),
                                   dir.filePath(u"app.desktop"_qs)})
        EXPECT_FALSE(OpenableUrl(refused).isValid()) << refused.toStdString();
}

TEST(FmUtils, SelectDirectoryAsksTheUser)
{
    QString folder = u"/home/ala"_qs;
    EXPECT_FALSE(U::SelectDirectory(u"Wybierz"_qs, folder)) << "no dialog registered: nothing chosen";
    EXPECT_EQ(folder, u"/home/ala");

    // Nothing passes this object to SelectDirectory; its existence alone makes the following calls
    // reach it.
    ScriptedFolderPrompt prompt;
    // Answers are used up in order, and nullopt plays the user who cancels, which must leave the
    // folder as it was.
    prompt.answers = {u"/home/ala/Dokumenty"_qs, std::nullopt};
    EXPECT_TRUE(U::SelectDirectory(u"Wybierz folder"_qs, folder));
    EXPECT_EQ(folder, u"/home/ala/Dokumenty");
    EXPECT_FALSE(U::SelectDirectory(u"Wybierz folder"_qs, folder)) << "cancelled";
    EXPECT_EQ(folder, u"/home/ala/Dokumenty");
    // An ASSERT, because the lines below index the list. The call made before the prompt existed
    // is not counted.
    ASSERT_EQ(prompt.questions.size(), 2u);
    EXPECT_EQ(prompt.questions[0].title, u"Wybierz folder");
    EXPECT_EQ(prompt.questions[0].start, u"/home/ala");
    // The second dialog starts at the folder chosen in the first, since the variable serves as
    // both start and result.
    EXPECT_EQ(prompt.questions[1].start, u"/home/ala/Dokumenty");
}
