#include "storage/FtpUrl.h"

#include <gtest/gtest.h>

#include <random>

// Found by argument lookup, so it lives beside FtpUrl in the global namespace.
void PrintTo(const FtpUrl& u, std::ostream* os)
{
    *os << "{host " << u.host.toStdString() << ", login " << u.login.toStdString() << ", password " << u.password.toStdString()
        << ", folder " << u.folder.toStdString() << ", file " << u.fileName.toStdString() << ", port " << u.port
        << (u.passive ? ", passive}" : "}");
}

namespace {

struct Row {
    const char* url;
    std::optional<FtpUrl> decoded;
    // Where the result differs from cutting the text after "ftp:/" as the old client did.
    const char* changed = "";
};

FtpUrl Url(const char* host, const char* login, const char* password, const char* folder, const char* file, int port = 21,
           bool passive = false)
{
    return {QString::fromUtf8(host), QString::fromUtf8(login), QString::fromUtf8(password), QString::fromUtf8(folder),
            QString::fromUtf8(file), port, passive};
}

const Row kRows[] = {
    {"ftp://jan:tajne@example.com/docs/a.txt", Url("example.com", "jan", "tajne", "/docs", "a.txt"),
     "the login does not begin with the second slash"},
    {"ftp://jan:tajne@example.com:2121/docs/a.txt#passive", Url("example.com", "jan", "tajne", "/docs", "a.txt", 2121, true)},
    {"ftp://jan:x@example.com/d/f#not-so-passive-flag", Url("example.com", "jan", "x", "/d", "f", 21, true)},
    {"ftp://jan:x@example.com/d/f#active", Url("example.com", "jan", "x", "/d", "f")},
    {"ftp://jan:tajne@example.com/a.txt", Url("example.com", "jan", "tajne", "/", "a.txt")},
    {"ftp://jan@example.com/docs/a.txt", Url("example.com", "jan", "", "/docs", "a.txt")},
    {"ftp://jan:x@example.com/docs/", Url("example.com", "jan", "x", "/docs", "")},
    {"ftp://jan:x@example.com/a/b/c/", Url("example.com", "jan", "x", "/a/b/c", "")},
    {"ftp://jan:x@example.com:abc/a", Url("example.com", "jan", "x", "/", "a")},
    {"ftp://jan:x@example.com:70000/a", Url("example.com", "jan", "x", "/", "a"), "a port out of range is 21"},
    {"ftp://jan:pa:ss/x@h/d/f", Url("h", "jan", "pa:ss/x", "/d", "f")},
    {"ftp://a:b@c@d:2121/x", Url("d", "a", "b@c", "/", "x", 2121), "the user part ends at the last \"@\" before the host"},
    {"ftp://a:b/c@d@h/x@y/f", Url("h", "a", "b/c@d", "/x@y", "f")},
    {"ftp://@h/a@b/f", Url("h", "", "", "/a@b", "f")},
    {"ftp://@", Url("", "", "", "", "")},
    {"ftp://jan:x@h/d\\f", Url("h", "jan", "x", "/d\\", "f")},
    {"ftp://jan:x@h", Url("h", "jan", "x", "", "")},
    {"ftp:/jan:x@example.com/d/f", Url("example.com", "jan", "x", "/d", "f")},
    {"FTP://jan:x@example.com/d/f", Url("example.com", "jan", "x", "/d", "f"), "the scheme is read without case"},
    {"Ftp://example.com/d/f", Url("example.com", "", "", "/d", "f"), "without a login the host is still the host"},
    {"http://example.com/a", std::nullopt},
    {"ftp:example.com", std::nullopt},
    {"", std::nullopt},
};

class FtpUrlDecode : public ::testing::TestWithParam<Row> {};

TEST_P(FtpUrlDecode, ReadsEveryPart)
{
    const Row& row = GetParam();
    const std::optional<FtpUrl> decoded = URLDecode(QString::fromUtf8(row.url));
    ASSERT_EQ(decoded.has_value(), row.decoded.has_value()) << row.url << " " << row.changed;
    if (decoded)
        EXPECT_EQ(*decoded, *row.decoded) << row.url << " " << row.changed;
}

INSTANTIATE_TEST_SUITE_P(Urls, FtpUrlDecode, ::testing::ValuesIn(kRows), [](const ::testing::TestParamInfo<Row>& info) { return "row" + std::to_string(info.index); });

// A site's TLS choice travels in the flags, beside "passive", and reads back as written.
TEST(FtpUrl, FtpTlsModeRoundTrips)
{
    for (const FtpTlsMode mode : {FtpTlsMode::IfOffered, FtpTlsMode::Required, FtpTlsMode::Off})
        for (const bool passive : {false, true}) {
            FtpUrl url = Url("h", "jan", "", "/d", "f", 21, passive);
            url.tls = mode;
            const std::optional<QString> text = WriteFtpUrl(url);
            ASSERT_TRUE(text);
            EXPECT_EQ(URLDecode(*text), url) << text->toStdString();
        }
    EXPECT_EQ(URLDecode(QStringLiteral("ftp://jan@h/d/f#passive,tls-required"))->tls, FtpTlsMode::Required);
    EXPECT_EQ(URLDecode(QStringLiteral("ftp://jan@h/d/f#no-tls"))->tls, FtpTlsMode::Off);
    EXPECT_EQ(URLDecode(QStringLiteral("ftp://jan@h/d/f"))->tls, FtpTlsMode::IfOffered);
}

TEST(FtpUrl, WriterLeavesThePasswordOut)
{
    EXPECT_EQ(WriteFtpUrl(Url("example.com", "jan", "tajne", "/docs", "a.txt")), QStringLiteral("ftp://jan@example.com/docs/a.txt"));
    EXPECT_EQ(WriteFtpUrl(Url("h", "jan", "", "/", "f", 2121, true)), QStringLiteral("ftp://jan@h:2121/f#passive"));
    EXPECT_EQ(WriteFtpUrl(Url("h", "", "", "/a@b", "f")), QStringLiteral("ftp://@h/a@b/f"));
    EXPECT_EQ(WriteFtpUrl(Url("h", "", "", "/d", "f")), QStringLiteral("ftp://h/d/f"));
    // A login that is a mail address: the user part ends at the last "@" before the host.
    EXPECT_EQ(WriteFtpUrl(Url("h", "jan@example.com", "", "/d", "f")), QStringLiteral("ftp://jan@example.com@h/d/f"));
}

TEST(FtpUrl, WriterRefusesWhatWouldReadBackOtherwise)
{
    const FtpUrl refused[] = {
        Url("h", "a:b", "", "/d", "f"),       // the login would end at ":"
        Url("a@h", "jan", "", "/d", "f"),     // the user part would end at the host's "@"
        Url("h", "jan", "", "/d", "a#b"),     // "#" starts the flags
        Url("h#x", "jan", "", "/d", "f"),
        Url("h:21", "jan", "", "/d", "f"),    // ":" in the host starts the port
        Url("h/x", "jan", "", "/d", "f"),
        Url("h", "jan", "", "d", "f"),        // a folder must be absolute
        Url("h", "jan", "", "/d/", "f"),      // ... and without its trailing "/"
        Url("h", "jan", "", "/d", "a/b"),
        Url("h", "jan", "", "/d", "a\\b"),
        Url("h", "jan", "", "", "f"),
        Url("h", "jan", "", "/d", "f", 0),
        Url("h", "jan", "", "/d", "f", 65536),
    };
    for (const FtpUrl& url : refused)
        EXPECT_FALSE(WriteFtpUrl(url).has_value()) << ::testing::PrintToString(url);
}

// decode(write(x)) == x for every x the writer takes, over names made of the characters
// that matter to the format; and plain names are always taken.
TEST(FtpUrl, WrittenUrlsReadBackAsWritten)
{
    std::mt19937 random(20240615);
    const QString tricky = QStringLiteral("a:@#/\\%? .żZ9-");
    const QString plain = QStringLiteral("abcXYZ019._-ż ");
    auto text = [&](const QString& alphabet, int maxLength) {
        QString s;
        const int length = int(random() % (maxLength + 1));
        for (int i = 0; i < length; ++i)
            s += alphabet[int(random() % alphabet.size())];
        return s;
    };
    int taken = 0;
    for (int i = 0; i < 20000; ++i) {
        const bool clean = i % 2 == 0;
        const QString& alphabet = clean ? plain : tricky;
        FtpUrl url;
        url.host = clean ? QStringLiteral("host") + text(QStringLiteral("abc.-9"), 6) : text(tricky, 6);
        url.login = text(alphabet, 5);
        url.folder = QLatin1Char('/') + text(alphabet, 4);
        if (random() % 2)
            url.folder += QLatin1Char('/') + text(alphabet, 4);
        url.fileName = text(alphabet, 6);
        url.port = random() % 3 ? 21 : int(random() % 70000);
        url.passive = random() % 2;
        const std::optional<QString> written = WriteFtpUrl(url);
        if (clean && url.port >= 1 && url.port <= 65535 && !url.folder.endsWith(QLatin1Char('/')) && !url.folder.contains(QStringLiteral("//")))
            EXPECT_TRUE(written.has_value()) << ::testing::PrintToString(url);
        if (!written)
            continue;
        ++taken;
        const std::optional<FtpUrl> back = URLDecode(*written);
        ASSERT_TRUE(back.has_value()) << written->toStdString();
        EXPECT_EQ(*back, url) << written->toStdString();
    }
    // All of the plain half but those with a port out of range, and some of the other.
    EXPECT_GT(taken, 9500);
}

// Names shown and names kept: the password goes, whatever it holds, and nothing else of
// the text changes.
TEST(FtpUrl, PasswordIsMaskedForShowingAndLeftOutForKeeping)
{
    struct Case {
        const char* url;
        const char* shown;
        const char* kept;
    };
    const Case cases[] = {
        {"ftp://jan:tajne@example.com/docs/a.txt", "ftp://jan:****@example.com/docs/a.txt", "ftp://jan@example.com/docs/a.txt"},
        {"ftp://jan:x@h:21/a", "ftp://jan:****@h:21/a", "ftp://jan@h:21/a"},
        {"ftp://jan:bardzo-dlugie-haslo-1234567890@h/a", "ftp://jan:****@h/a", "ftp://jan@h/a"},
        // A password holding "@" is hidden whole, not only up to its first "@".
        {"ftp://a:b@c@d:21/x", "ftp://a:****@d:21/x", "ftp://a@d:21/x"},
        {"ftp://jan:p/w@h/d@e/f#passive", "ftp://jan:****@h/d@e/f#passive", "ftp://jan@h/d@e/f#passive"},
        {"FTP://Jan:Tajne@Host/a", "FTP://Jan:****@Host/a", "FTP://Jan@Host/a"},
        {"ftp://jan:@h/a", "ftp://jan:****@h/a", "ftp://jan@h/a"},
        // With a port but no login, or a ":" only after the "@": nothing to hide.
        {"ftp://example.com:2121/docs/a.txt", "ftp://example.com:2121/docs/a.txt", "ftp://example.com:2121/docs/a.txt"},
        {"ftp://jan@example.com:2121/a:b", "ftp://jan@example.com:2121/a:b", "ftp://jan@example.com:2121/a:b"},
        {"ftp://@", "ftp://@", "ftp://@"},
        {"/home/jan/a:b@c.txt", "/home/jan/a:b@c.txt", "/home/jan/a:b@c.txt"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const QString url = QString::fromUtf8(c.url);
        EXPECT_EQ(FTPHidenPassword(url), QString::fromUtf8(c.shown)) << c.url;
        EXPECT_EQ(FtpUrlWithoutPassword(url), QString::fromUtf8(c.kept)) << c.url;
        // Both name the same file on the same server as the URL itself.
        if (const std::optional<FtpUrl> decoded = URLDecode(url)) {
            FtpUrl expected = *decoded;
            expected.password.clear();
            EXPECT_EQ(URLDecode(FtpUrlWithoutPassword(url)), expected) << c.url;
        }
    }
}

}  // namespace
