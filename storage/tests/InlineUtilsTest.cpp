#include "storage/LumInlineUtils.h"

#include "platform/AppFolders.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

TEST(InlineUtils, SplitToStringsKeepsEmptyPiecesOnlyWhenAsked)
{
    struct Case {
        QString text, sep;
        bool addEmpty;
        QStringList pieces;
    };
    const Case cases[] = {
        {u"a;;b;"_qs, u";"_qs, false, {u"a"_qs, u"b"_qs}},
        {u"a;;b;"_qs, u";"_qs, true, {u"a"_qs, QString(), u"b"_qs}},
        {u";a"_qs, u";"_qs, true, {QString(), u"a"_qs}},
        {u"a<>b<>"_qs, u"<>"_qs, false, {u"a"_qs, u"b"_qs}},
        {u"aXb"_qs, u"x"_qs, false, {u"aXb"_qs}},  // case-sensitive
        {u"abc"_qs, QString(), true, {u"abc"_qs}},  // an empty separator never matches
        {QString(), u";"_qs, true, {}},
    };
    for (const Case& c : cases) {
        QStringList list{u"stale"_qs};
        SplitToStrings(list, c.text, c.sep, c.addEmpty);
        EXPECT_EQ(list, c.pieces) << c.text.toStdString();
    }
}

TEST(InlineUtils, NameValuePairsAndLookup)
{
    QStringList names, values;
    SplitNameValuePairs(names, values, u"Key=1&x&y=a=b&ŻÓŁĆ=2"_qs, u"&"_qs, false, true);
    EXPECT_EQ(names, (QStringList{u"key"_qs, u"x"_qs, u"y"_qs, u"ŻÓŁĆ"_qs}));  // only ASCII is lowered
    EXPECT_EQ(values, (QStringList{u"1"_qs, QString(), u"a=b"_qs, u"2"_qs}));
    EXPECT_EQ(LookupValueByName(names, values, u"KEY"_qs, u"d"_qs), u"1");
    EXPECT_EQ(LookupValueByName(names, values, u"y"_qs, u"d"_qs), u"a=b");
    EXPECT_EQ(LookupValueByName(names, values, u"żółć"_qs, u"d"_qs), u"d");
    EXPECT_EQ(LookupValueByName(names, values, u"none"_qs, u"d"_qs), u"d");

    SplitNameValuePairs(names, values, u"Key=1"_qs, u"&"_qs, false, false);
    EXPECT_EQ(names, QStringList{u"Key"_qs});
}

TEST(InlineUtils, PositionsOfSubstrings)
{
    EXPECT_EQ(LastPosOf(u"ab"_qs, u"abcab"_qs), 4);
    EXPECT_EQ(LastPosOf(u"x"_qs, u"abc"_qs), 0);
    EXPECT_EQ(LastPosOf(QString(), u"abc"_qs), 3);
    EXPECT_EQ(LastPosOf(u"a"_qs, QString()), 0);

    EXPECT_EQ(PosOutsideQuotes(u" "_qs, u"echo 'a b' c"_qs), 5);
    EXPECT_EQ(PosOutsideQuotes(u" "_qs, u"'a b'\"c d\" "_qs), 11);
    EXPECT_EQ(PosOutsideQuotes(u" "_qs, u"\"it's x\" y"_qs), 9);  // a single quote inside double quotes
    EXPECT_EQ(PosOutsideQuotes(u"&&"_qs, u"a '&&' b && c"_qs), 10);
    EXPECT_EQ(PosOutsideQuotes(u" "_qs, u"'unterminated x"_qs), 0);
    EXPECT_EQ(PosOutsideQuotes(u"abc"_qs, u"ab"_qs), 0);
    EXPECT_EQ(PosOutsideQuotes(u" "_qs, QString()), 0);
}

// The two quote rules differ only where the searched text begins with a quote: counted
// first, a closing quote is outside and an opening one inside; tested first, the reverse.
TEST(InlineUtils, QuoteRulesDifferOnlyAtQuotes)
{
    struct Case {
        QString text, sub;
        qsizetype quoteFirst, testFirst;
    };
    const Case cases[] = {
        {u"echo 'a b' c"_qs, u" "_qs, 4, 4},
        {u"a\"x;y\";b"_qs, u";"_qs, 6, 6},
        {u"a'x'b"_qs, u"'b"_qs, 3, -1},
        {u"a'x'b"_qs, u"'x"_qs, -1, 1},
        {u"'x"_qs, u"x"_qs, -1, -1},
    };
    for (const Case& c : cases) {
        const QStringView text(c.text);
        auto at = [&](qsizetype i) { return text.sliced(i).startsWith(c.sub); };
        EXPECT_EQ(IndexOutsideQuotes(text, u"\"'", true, at), c.quoteFirst) << c.text.toStdString();
        EXPECT_EQ(IndexOutsideQuotes(text, u"\"'", false, at), c.testFirst) << c.text.toStdString();
    }
    EXPECT_EQ(PosOutsideQuotes(u"'b"_qs, u"a'x'b"_qs), 4);
}

TEST(InlineUtils, UnixSecondsAreSixtyFourBit)
{
    EXPECT_EQ(DateTimeToUnixSeconds(25569.0), 0);
    EXPECT_EQ(DateTimeToUnixSeconds(25569.5), 43200);
    EXPECT_EQ(DateTimeToUnixSeconds(25568.0), -86400);
    // 2100-01-01 lies beyond 32-bit seconds.
    const TDateTime y2100 = ToTDateTime(QDateTime(QDate(2100, 1, 1), QTime(0, 0)));
    EXPECT_EQ(DateTimeToUnixSeconds(y2100), 4102444800LL);
    EXPECT_DOUBLE_EQ(UnixSecondsToDateTime(4102444800LL), y2100);
    EXPECT_DOUBLE_EQ(UnixSecondsToDateTime(86400), 25570.0);
    EXPECT_EQ(DateTimeToUnixSeconds(25569.0 + 1.6 / 86400.0), 2);
    EXPECT_THROW(DateTimeToUnixSeconds(std::nan("")), EConvertError);
    EXPECT_THROW(DateTimeToUnixSeconds(1e300), EConvertError);
}

TEST(InlineUtils, WindowsVersionCodes)
{
    EXPECT_EQ(WindowsVersionCode(5, 1, true), 52);   // XP
    EXPECT_EQ(WindowsVersionCode(6, 1, true), 60);   // 7
    EXPECT_EQ(WindowsVersionCode(4, 0, true), 41);
    EXPECT_EQ(WindowsVersionCode(4, 0, false), 42);
    EXPECT_EQ(WindowsVersionCode(4, 90, false), 44);
    EXPECT_EQ(WindowsVersionCode(4, 3, false), 40);
    EXPECT_EQ(WindowsVersionCode(5, 7, true), 50);
    EXPECT_EQ(WindowsVersionCode(3, 51, true), 30);
    EXPECT_EQ(WindowsVersionCode(), 100);
    EXPECT_TRUE(IsWindowsNT6OrLater());
}

TEST(InlineUtils, ColourTexts)
{
    EXPECT_EQ(ColorToHtml(TColor(0x00FF8040)), u"#4080ff");
    EXPECT_EQ(ColorToHtml(clBtnFace), u"#0f0000");  // system colours are not resolved
    EXPECT_EQ(ColorFromString(u"#4080ff"_qs), TColor(0x00FF8040));
    EXPECT_EQ(ColorFromString(u"$4080FF"_qs), TColor(0x00FF8040));
    EXPECT_EQ(ColorFromString(QString()), clBlue);
    EXPECT_EQ(ColorFromString(u"255"_qs), clRed);
    EXPECT_EQ(ColorFromString(u"red"_qs), clRed);
    EXPECT_EQ(ColorFromString(u"clRed"_qs), clRed);
    EXPECT_EQ(ColorFromString(u"MoneyGreen"_qs), clMoneyGreen);
    EXPECT_EQ(ColorFromString(u"clBtnFace"_qs), clBtnFace);
    EXPECT_EQ(ColorFromString(u"Orange"_qs), RGBColor(0xFF, 0x80, 0x00));
    for (const QString& bad : {u"#12"_qs, u"#12345g"_qs, u"clNoSuch"_qs, u"-5"_qs, u"aliceblue"_qs, u"CLRED"_qs})
        EXPECT_THROW(ColorFromString(bad), EConvertError) << bad.toStdString();

    EXPECT_EQ(ColorBrightness(TColor(0x00030201)), 2);
    EXPECT_EQ(ColorBrightness(clWhite), 255);
    EXPECT_EQ(ColorAddClamp(TColor(0x00F00010), 32), TColor(0x00FF2030));
    EXPECT_EQ(ColorAddClamp(TColor(0x00F00010), -32), TColor(0x00D00000));
    EXPECT_EQ(ColorAddClamp(clBtnFace, 10), clBtnFace);
    EXPECT_EQ(ColorAddClamp(TColor(0x12F00010), 0), TColor(0x00F00010));  // the high byte is dropped
}

TEST(InlineUtils, SmallTextHelpers)
{
    EXPECT_EQ(LineBreaksToBr(u"a\r\nb\nc\rd\n\r"_qs), u"a<BR />b<BR />c<BR />d<BR /><BR />");
    EXPECT_EQ(StripAmpersands(u"&Plik && co&"_qs), u"Plik  co");
    EXPECT_EQ(ExtractAfterLastSeparator(u"http://host/dir/"_qs), u"");
    EXPECT_EQ(ExtractAfterLastSeparator(u"c:\\dir/sub\\file.txt"_qs), u"file.txt");
    EXPECT_EQ(ExtractAfterLastSeparator(u"file.txt"_qs), u"file.txt");
    EXPECT_EQ(ExtractUpToLastSeparator(u"file.txt"_qs), u"");
    EXPECT_EQ(ExtractUpToLastSeparator(u"/a/b\\c"_qs), u"/a/b\\");
}

TEST(InlineUtils, FileSizeTexts)
{
    EXPECT_EQ(FormatFileSize(0), u"0 B");
    EXPECT_EQ(FormatFileSize(1023), u"1023 B");
    EXPECT_EQ(FormatFileSize(1024), u"1,00 KB");
    EXPECT_EQ(FormatFileSize(1048575), u"1024,00 KB");
    EXPECT_EQ(FormatFileSize(1048576), u"1,00 MB");
    EXPECT_EQ(FormatFileSize(5LL * 1024 * 1024 * 1024 * 1024), u"5242880,00 MB");
}

TEST(InlineUtils, RegistryReadsWithDefaults)
{
    QTemporaryDir dir;
    Registry reg(dir.filePath(u"registry.ini"_qs));
    const QString key = u"Software\\Test"_qs;
    ASSERT_TRUE(reg.WriteInteger(key, u"n"_qs, 42));
    ASSERT_TRUE(reg.WriteInteger(key, u"zero"_qs, 0));
    ASSERT_TRUE(reg.WriteString(key, u"s"_qs, u"Zażółć"_qs));
    ASSERT_TRUE(reg.WriteExpandString(key, u"e"_qs, u"$HOME"_qs));
    EXPECT_EQ(RegReadIntegerDef(reg, key, u"n"_qs, 7), 42);
    EXPECT_EQ(RegReadIntegerDef(reg, key, u"missing"_qs, 7), 7);
    EXPECT_EQ(RegReadIntegerDef(reg, u"Software\\None"_qs, u"n"_qs, 7), 7);
    EXPECT_TRUE(RegReadBoolDef(reg, key, u"n"_qs, false));
    EXPECT_FALSE(RegReadBoolDef(reg, key, u"zero"_qs, true));
    EXPECT_TRUE(RegReadBoolDef(reg, key, u"missing"_qs, true));
    EXPECT_EQ(RegReadStringDef(reg, key, u"s"_qs, u"d"_qs), u"Zażółć");
    EXPECT_EQ(RegReadStringDef(reg, key, u"e"_qs, u"d"_qs), u"$HOME");
    EXPECT_EQ(RegReadStringDef(reg, key, u"missing"_qs, u"d"_qs), u"d");
    EXPECT_THROW(RegReadIntegerDef(reg, key, u"s"_qs, 0), ERegistryException);
    EXPECT_THROW(RegReadStringDef(reg, key, u"n"_qs, QString()), ERegistryException);
}

TEST(InlineUtils, FoldersComeFromTheProgramFolders)
{
    const AppFolders& f = Folders();
    EXPECT_EQ(TempPath(), f.tempFolder);
    EXPECT_TRUE(TempPath().endsWith(u'/'));
    EXPECT_EQ(MyDocumentsPath(), f.documentsFolder);
    EXPECT_EQ(CommonAppDataPath() + u'/' + QFileInfo(f.dataFolder.chopped(1)).fileName() + u'/', f.dataFolder);
    EXPECT_FALSE(CurrentUserName().isEmpty());

    const AppFolders saved = f;
    SetFolders(AppFolders{});
    EXPECT_THROW(MyDocumentsPath(), Exception);
    EXPECT_THROW(CommonAppDataPath(), Exception);
    EXPECT_EQ(TempPath(), QString());
    SetFolders(saved);
}

TEST(InlineUtils, FindFileOnPathListStopsAtTheFirstEmptyFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"one"_qs);
    QDir(dir.path()).mkdir(u"two"_qs);
    QFile f(dir.filePath(u"two/tool.sh"_qs));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QDir(dir.path()).mkdir(u"two/sub.d"_qs);
    const QString one = dir.filePath(u"one"_qs);
    const QString two = dir.filePath(u"two"_qs);
    EXPECT_EQ(FindFileOnPathList(u"tool.sh"_qs, one + u';' + two + u'/'), two + u"/tool.sh"_qs);
    EXPECT_EQ(FindFileOnPathList(u"tool.sh"_qs, one + u";;"_qs + two), QString());
    EXPECT_EQ(FindFileOnPathList(u"tool.sh"_qs, u';' + two), QString());
    EXPECT_EQ(FindFileOnPathList(u"sub.d"_qs, two), QString());  // a folder is no file
    EXPECT_EQ(FindFileOnPathList(u"tool.sh"_qs, QString()), QString());
}

TEST(InlineUtils, ForceForegroundWindowRestoresAMinimisedWindow)
{
    EXPECT_FALSE(ForceForegroundWindow(nullptr));
    QWindow window;
    window.resize(100, 100);
    window.showMinimized();
    ForceForegroundWindow(&window);
    EXPECT_FALSE(window.windowStates() & Qt::WindowMinimized);
}
