// The answer file's lines and text, what makes an answer, an address and a path acceptable,
// and the notices walked as the start timer walks them.

#include "app/update/UpdateAnswer.h"
#include "app/update/UpdateNotices.h"
#include "app/update/UpdateSecurity.h"
#include "app/update/tests/UpdateSigner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sixty-four characters, the length of a SHA-256 in hex. No file behind it is downloaded here; the
// recorder keeps its first four characters, so an accepted installer shows up as "aaaa".
const QString kHash = QString(64, QLatin1Char('a'));

}  // namespace

TEST(UpdateAnswer, LinesSplitIntoCommandAndArgument)
{
    // The line splits at its first @, so "show@a@b" keeps "a@b" whole as its argument. Both halves
    // are trimmed and the command is lowered. Without an @ there is no command at all: plain
    // "terminate" gives two empty strings, while "Terminate@" is a command with an empty argument.
    struct Case {
        const char* line;
        const char* command;
        const char* argument;
    } cases[] = {
        {"  GET @ https://h/a#b  ", "get", "https://h/a#b"},
        {"show@a@b", "show", "a@b"},
        {"no command here", "", ""},
        {"@only", "", "only"},
        {"terminate", "", ""},
        {"Terminate@", "terminate", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const UpdateLine line = ParseUpdateLine(QString::fromUtf8(c.line));
        EXPECT_EQ(line.Command, QString::fromUtf8(c.command));
        EXPECT_EQ(line.Argument, QString::fromUtf8(c.argument));
    }
    // Empty fields stay, the one after the last # included, because later fields are found by
    // their position: "a##b#" makes four fields, not two.
    EXPECT_EQ(SplitUpdateFields(QStringLiteral("a##b#")), (QStringList{"a", "", "b", ""}));
}

TEST(UpdateAnswer, TextIsUtf8WithMarkAndCrLfAndRefusesBrokenBytes)
{
    // The empty line in the middle must survive the round trip, so blank lines are content and not
    // padding.
    const QStringList lines{QStringLiteral("show@Zażółć#s"), QString(), QStringLiteral("x")};
    const QByteArray bytes = EncodeUpdateLines(lines);
    // EF BB BF is the UTF-8 mark. Every line is closed by CR LF, the last one too, and the empty
    // line shows as two line ends in a row.
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBFshow@Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87#s\r\n\r\nx\r\n"));
    EXPECT_EQ(DecodeUpdateLines(bytes), lines);
    // Reading is looser than writing: no mark, a lone LF or a lone CR as line end, and no line end
    // after the last line.
    EXPECT_EQ(DecodeUpdateLines("a\nb\rc"), (QStringList{"a", "b", "c"}));
    // C3 opens a two-byte character but 28 cannot continue it, and FF occurs nowhere in UTF-8.
    // Such bytes give no list at all, rather than lines with replacement characters.
    EXPECT_FALSE(DecodeUpdateLines("show@\xC3\x28#s\r\n"));
    EXPECT_FALSE(DecodeUpdateLines("get@\xFF"));
}

TEST(UpdateAnswer, EditsReadChangeAndReplaceTheWholeFile)
{
    QTemporaryDir dir;
    UpdateAnswerFile file(dir.filePath(QStringLiteral("update200.res")));
    // Editing needs an existing file: the call fails here although the callback agrees to the
    // change.
    EXPECT_FALSE(file.Edit([](QStringList&) { return true; }));
    ASSERT_TRUE(file.Write({QStringLiteral("a"), QStringLiteral("b")}));
    // The callback changes the list in place, and its true result lets the changed list be stored,
    // which the next read confirms.
    EXPECT_TRUE(file.Edit([](QStringList& l) {
        l.removeFirst();
        return true;
    }));
    EXPECT_EQ(file.Read(), QStringList{QStringLiteral("b")});
    // Nothing but the file itself is left in the folder: it was written beside and renamed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("update200.res")});
}

TEST(UpdateSecurity, OnlyHttpsAddressesWithBlanksEncoded)
{
    // Blanks around the address are dropped, while the one inside it becomes %20.
    EXPECT_EQ(HttpsUpdateUrl(QStringLiteral(" https://h.example/a b.zip ")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://h.example/a%20b.zip"));
    // A refusal is an invalid QUrl. An https address without a host is refused like a wrong
    // scheme.
    for (const char* refused : {"http://h.example/a", "file:///etc/passwd", "ftp://h/a", "https:///nohost", "", "javascript:x"})
        EXPECT_FALSE(HttpsUpdateUrl(QString::fromLatin1(refused)).isValid()) << refused;
}

TEST(UpdateSecurity, PathsStayInsideTheUpdateFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("update"));
    QDir().mkpath(folder);
    EXPECT_EQ(ConfinedUpdatePath(folder, QStringLiteral("sub/x.zip")), folder + QStringLiteral("/sub/x.zip"));
    // A backslash counts as a separator on this platform too, which is also why "\abs" below is
    // refused as an absolute path.
    EXPECT_EQ(ConfinedUpdatePath(folder, QStringLiteral("sub\\x.zip")), folder + QStringLiteral("/sub/x.zip"));
    // The link sits inside the folder but points to its parent, so "out/x" leaves the folder
    // without containing "..". Comparing path text alone would let it pass.
    QFile::link(dir.path(), folder + QStringLiteral("/out"));
    // Besides the ways out of the folder, this holds a name of 1000 characters, "./", which names
    // no file, and names with a NUL or a line break. The length limit lies between 999, accepted
    // after the loop, and 1000.
    for (const QString& refused : {QStringLiteral("../x"), QStringLiteral("a/../../x"), QStringLiteral("/abs"),
                                   QStringLiteral("\\abs"), QStringLiteral("C:\\x"), QStringLiteral(""),
                                   QStringLiteral("out/x"), QString(1000, QLatin1Char('a')), QStringLiteral("./"),
                                   QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("a\nb")}) {
        QString error;
        EXPECT_TRUE(ConfinedUpdatePath(folder, refused, &error).isEmpty()) << refused.left(20).toStdString();
        // Each refusal must also give a reason; the error argument itself may be left out, as the
        // other calls do.
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(ConfinedUpdatePath(folder, QString(999, QLatin1Char('a'))).isEmpty());
}

TEST(UpdateSecurity, SignatureMustMatchKeyAndBytes)
{
    const UpdateSigner signer;
    const UpdateSigner other;
    const QByteArray body("show@a#s\r\n");
    EXPECT_TRUE(VerifyUpdateSignature(body, signer.Sign(body), signer.PublicKey()));
    // The signature covers the exact bytes, so one added blank is enough to break it.
    EXPECT_FALSE(VerifyUpdateSignature(body + ' ', signer.Sign(body), signer.PublicKey()));
    EXPECT_FALSE(VerifyUpdateSignature(body, other.Sign(body), signer.PublicKey()));
    // A missing, unreadable or shortened signature and a missing key all give a plain false, the
    // same result as a wrong signature.
    EXPECT_FALSE(VerifyUpdateSignature(body, QByteArray(), signer.PublicKey()));
    EXPECT_FALSE(VerifyUpdateSignature(body, "!!not base64!!", signer.PublicKey()));
    EXPECT_FALSE(VerifyUpdateSignature(body, signer.Sign(body), QString()));
    EXPECT_FALSE(VerifyUpdateSignature(body, signer.Sign(body).left(20), signer.PublicKey()));
}

namespace {

// Takes the place of the windows the walk would open and writes each call down as one string, so a
// test can compare what was done and in what order. The field yes is the answer to both questions.
struct Recorded final : UpdateNoticeActions {
    QStringList calls;
    bool yes = true;
    void ShowPlain(const QString& Text) override { calls << QStringLiteral("plain ") + Text; }
    bool AskInstall(const QString& Html, const QString& Title) override
    {
        // Both texts go into one arg() call, so a % sequence inside the title is not taken for a
        // place marker.
        calls << QStringLiteral("ask-install %1 | %2").arg(Title, Html);
        return yes;
    }
    void Install(const QUrl& Url, const QString& Sha256) override
    {
        // The encoded address and the start of the hash show the form in which the walk passes
        // them on, after its own conversions.
        calls << QStringLiteral("install %1 %2").arg(Url.toString(QUrl::FullyEncoded), Sha256.left(4));
    }
    bool AskOpen(const QString& Text, const QString& Title) override
    {
        calls << QStringLiteral("ask-open %1 | %2").arg(Title, Text);
        return yes;
    }
    void OpenAddress(const QUrl& Url) override { calls << QStringLiteral("open ") + Url.toString(); }
    void ShowPage(const QStringList& Fields) override { calls << QStringLiteral("page ") + Fields.join(u'|'); }
    void Quit() override { calls << QStringLiteral("quit"); }
};

struct UpdateNotices : ::testing::Test {
    // Must be declared before the file, whose path is built from it. The folder starts empty, so
    // there is no answer file until walk() writes one.
    QTemporaryDir dir;
    UpdateAnswerFile file{dir.filePath(QStringLiteral("update200.res"))};
    Recorded actions;

    bool walk(const QStringList& lines)
    {
        EXPECT_TRUE(file.Write(lines));
        // True means the pass reached the end of the lines; false means it stopped early, at a
        // pending download, an accepted installer or a quit.
        return RunUpdateNotices(file, actions);
    }
    // The marker keeps a missing file apart from one whose lines have all been used up.
    QStringList left() const { return file.Read().value_or(QStringList{QStringLiteral("<no file>")}); }
};

}  // namespace

TEST_F(UpdateNotices, APendingDownloadHoldsTheNoticesBehindIt)
{
    EXPECT_FALSE(walk({"show@first#s", "get@https://h/a#a#" + kHash, "show@later#s"}));
    EXPECT_EQ(actions.calls, QStringList{"plain first"});
    // The notice before the download is shown and removed. The get line itself stays, and with it
    // the notice behind it, for a later pass.
    EXPECT_EQ(left(), (QStringList{"get@https://h/a#a#" + kHash, "show@later#s"}));
}

TEST_F(UpdateNotices, KindsOfShowAndPagesInOnePass)
{
    // With both flags in "sn" the plain text wins. A show without flags, an installer without a
    // hash and a page with a file address cause no call. The empty second field of the last line
    // is kept, hence "||" in the recorded page.
    EXPECT_TRUE(walk({
        "show@one#s",
        "other@stays",
        "no command",
        "show@plain wins#sn#T#https://h/SetupTaldrix.exe#" + kHash,
        "show@lonely",
        "show@a$b <i>#n#Nowa wersja#https://h/SetupTaldrix.exe",
        "show@Otworzyć?#d#Pytanie#https://h/page",
        "show@Otworzyć?#d#Pytanie#file:///etc/passwd",
        "showie@https://h/p##300#true",
    }));
    EXPECT_EQ(actions.calls, (QStringList{
                                 "plain one",
                                 "plain plain wins",
                                 // an installer offer without its hash is not offered
                                 "ask-open Pytanie | Otworzyć?",
                                 "open https://h/page",
                                 "page https://h/p||300|true",
                             }));
    // A show line is removed even when nothing came of it; lines with an unknown command or none
    // stay as they were.
    EXPECT_EQ(left(), (QStringList{"other@stays", "no command"}));
}

TEST_F(UpdateNotices, AnAcceptedInstallerEndsThePassAndAnUnsafeTextStaysText)
{
    // The $ becomes a line break and the tags are escaped, so the text cannot format the question.
    // The blank in the address is encoded and the upper-case hash arrives as "aaaa".
    EXPECT_FALSE(walk({"show@a$b <i>x</i>#n#Nowa#https://h/Setup Taldrix.exe#" + kHash.toUpper(), "show@next#s"}));
    EXPECT_EQ(actions.calls, (QStringList{"ask-install Nowa | a<br>b &lt;i&gt;x&lt;/i&gt;",
                                          "install https://h/Setup%20Taldrix.exe aaaa"}));
    EXPECT_EQ(left(), QStringList{"show@next#s"});
    // A refused installer does not stop the pass: the next question is still asked, and neither an
    // install nor an open is recorded.
    actions.yes = false;
    actions.calls.clear();
    EXPECT_TRUE(walk({"show@x#n#T#https://h/S.exe#" + kHash, "show@y#d#T#https://h/"}));
    EXPECT_EQ(actions.calls, (QStringList{"ask-install T | x", "ask-open T | y"}));
}

TEST_F(UpdateNotices, TerminateQuitsOnceHoweverOftenItIsAsked)
{
    // Both terminate lines are removed in the one pass whatever their case; otherwise the second
    // would quit the program again at its next start.
    EXPECT_FALSE(walk({"x@1", "terminate@", "show@after#s", "TERMINATE@"}));
    EXPECT_EQ(actions.calls, QStringList{"quit"});
    EXPECT_EQ(left(), (QStringList{"x@1", "show@after#s"}));
    actions.calls.clear();
    // The notice held back by the quit is shown on the next pass, which then runs to its end.
    EXPECT_TRUE(RunUpdateNotices(file, actions));
    EXPECT_EQ(actions.calls, QStringList{"plain after"});
}

TEST_F(UpdateNotices, AMissingFileIsNoNotice)
{
    EXPECT_TRUE(RunUpdateNotices(file, actions));
    EXPECT_TRUE(actions.calls.isEmpty());
}
