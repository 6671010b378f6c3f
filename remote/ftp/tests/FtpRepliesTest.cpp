#include "remote/ftp/FtpProgressThrottle.h"
#include "remote/ftp/FtpReplies.h"

#include <gtest/gtest.h>

namespace {

TEST(FtpReplies, LinesMakeWholeReplies)
{
    FtpReplyReader reader;
    for (const char* line : {"220 ready\r\n", "Content-Length: 5\r\n", "211-Features:\r\n", " MLST type*;size*;\r\n",
                             "211-still open\r\n", " 211 padded, not the end\r\n", " UTF8\r\n", "211 End\r\n", "550 No such file.\r\n"})
        reader.AddLine(QString::fromUtf8(line));
    ASSERT_EQ(reader.Replies().size(), 3);
    EXPECT_EQ(reader.Replies()[0].code, 220);
    const FtpReply features = *reader.Last(211);
    EXPECT_EQ(features.lines, QStringList({"Features:", " MLST type*;size*;", "still open", " 211 padded, not the end", " UTF8", "End"}));
    EXPECT_TRUE(OffersMachineListing(features));
    EXPECT_EQ(reader.Last()->code, 550);
    EXPECT_EQ(reader.Last()->Text(), QStringLiteral("No such file."));
    EXPECT_FALSE(OffersMachineListing(FtpReply{211, {"Features:", " MLSTX", " SIZE", "End"}}));
}

TEST(FtpReplies, FoldersAndSizes)
{
    EXPECT_EQ(ParseFolderReply(QStringLiteral("\"/pub\" is the current directory")), QStringLiteral("/pub"));
    EXPECT_EQ(ParseFolderReply(QStringLiteral("\"/a \"\"b\"\"\" is current")), QStringLiteral("/a \"b\""));
    EXPECT_EQ(ParseFolderReply(QStringLiteral("\"\"")), QString());
    EXPECT_FALSE(ParseFolderReply(QStringLiteral("no quotes")));
    EXPECT_FALSE(ParseFolderReply(QStringLiteral("\"unterminated")));
    EXPECT_EQ(ParseSizeReply(QStringLiteral("3221225472")), 3221225472LL);
    EXPECT_FALSE(ParseSizeReply(QStringLiteral("12 bytes")));
    EXPECT_FALSE(ParseSizeReply(QStringLiteral("99999999999999999999")));
}

TEST(FtpReplies, PasswordsNeverReachTexts)
{
    const QString secret = QStringLiteral("pw:@/#x");
    EXPECT_EQ(LoggedCommand(QStringLiteral("PASS pw:@/#x"), secret), QStringLiteral("PASS ****"));
    EXPECT_EQ(LoggedCommand(QStringLiteral("pass other"), secret), QStringLiteral("PASS ****"));
    EXPECT_EQ(LoggedCommand(QStringLiteral("USER jan"), secret), QStringLiteral("USER jan"));
    EXPECT_EQ(MaskSecret(QStringLiteral("530 bad password pw:@/#x, pw:@/#x"), secret), QStringLiteral("530 bad password ****, ****"));
    EXPECT_EQ(MaskSecret(QStringLiteral("text"), QString()), QStringLiteral("text"));
}

// The password is masked where it stands as the credential, and nowhere else: a short one
// must not eat into the words of a message.
TEST(FtpReplies, MaskSecretOnlyWhereThePasswordStands)
{
    struct Case {
        const char* secret;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"p", "Connection reset by peer", "Connection reset by peer"},
        {"p", "Login incorrect: wrong password p", "Login incorrect: wrong password ****"},
        {"p", "PASS p", "PASS ****"},
        {"p", "ftp://jan:p@host/www/", "ftp://jan:****@host/www/"},
        {"p", "p.txt: pp p2 _p ep", "****.txt: pp p2 _p ep"},
        {"a+b", "reply a+b, x a+bc", "reply ****, x a+bc"},
        // An address's password is masked whatever it is; its user name stays.
        {"", "ftp://anna:other@host", "ftp://anna:****@host"},
        {"x", "no secret here", "no secret here"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskSecret(QString::fromUtf8(c.text), QString::fromUtf8(c.secret)), QString::fromUtf8(c.shown)) << c.text;
}

TEST(FtpReplies, ProgressAtMostTenPerSecond)
{
    FtpProgressThrottle throttle;
    int reports = 0;
    for (qint64 now = 1000; now < 3000; now += 7)
        reports += throttle.Due(now);
    EXPECT_EQ(reports, 20);
    FtpProgressThrottle first;
    EXPECT_TRUE(first.Due(0));
    EXPECT_FALSE(first.Due(99));
    EXPECT_TRUE(first.Due(100));
}

}  // namespace
