/*
 * Checks that one process for a given pair of folders becomes primary and that later ones hand it
 * their text over a local socket. The decoder test works on bytes alone. Some tests run the probe
 * program and judge it by its printed lines and exit codes; others run the instance inside the
 * test process, where blocking client calls go to another thread while this thread's event loop
 * answers them. A server has to be primary before anything is sent, or the sender could take that
 * role itself.
 */
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <csignal>
#include <future>
#include <gtest/gtest.h>

namespace {

// Builds a message as it travels: the length in four big-endian bytes, then the body. The length
// is passed apart from the body so that a header can announce something else: framed("abc", 5)
// gives 00 00 00 05 and three bytes, two short.
QByteArray framed(const QByteArray& body, quint32 length)
{
    // The four bytes must exist beforehand, because qToBigEndian writes straight into the buffer
    // and does not make it grow.
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(length, bytes.data());
    return bytes + body;
}

QByteArray framed(const QByteArray& body) { return framed(body, quint32(body.size())); }

TEST(SingleInstance, MessageDecoderTakesOneWholeUtf8TextOnly)
{
    const QString path = QStringLiteral("/home/ala/Zażółć gęślą\njaźń.txt");
    QString text;
    ASSERT_EQ(DecodeInstanceMessage(EncodeInstanceMessage(path), text), InstanceMessageStatus::Complete);
    EXPECT_EQ(text, path);
    // Plain UTF-8 decoding in Qt drops a leading U+FEFF as a byte order mark, which would hand
    // over a different text from the one sent.
    const QString marked = QChar(0xFEFF) + QStringLiteral("x");
    ASSERT_EQ(DecodeInstanceMessage(EncodeInstanceMessage(marked), text), InstanceMessageStatus::Complete);
    EXPECT_EQ(text, marked) << "a leading mark belongs to the name";

    // Incomplete means that more bytes may still mend the message, Invalid that none can. A length
    // above the limit is therefore Invalid from the header on, though only one body byte has come;
    // the limit itself is still allowed. Sizes are given wherever a literal holds a NUL, which
    // would otherwise cut it short.
    const struct {
        const char* what;
        QByteArray bytes;
        InstanceMessageStatus status;
    } cases[] = {
        {"nothing yet", {}, InstanceMessageStatus::Incomplete},
        {"half a header", QByteArray("\0\0", 2), InstanceMessageStatus::Incomplete},
        {"body still coming", framed("abc", 5), InstanceMessageStatus::Incomplete},
        {"empty text", framed({}), InstanceMessageStatus::Invalid},
        {"longer than allowed", framed("a", quint32(MaxInstanceMessage) + 1), InstanceMessageStatus::Invalid},
        {"a megabyte announced", framed("a", 1u << 20), InstanceMessageStatus::Invalid},
        {"exactly the limit", framed(QByteArray(MaxInstanceMessage, 'a')), InstanceMessageStatus::Complete},
        {"bytes after the message", framed("abc") + "d", InstanceMessageStatus::Invalid},
        {"not UTF-8", framed("/tmp/\xBF\xF3\xB3"), InstanceMessageStatus::Invalid},
        {"cut UTF-8 sequence", framed("/tmp/\xC5"), InstanceMessageStatus::Invalid},
        {"a NUL inside", framed(QByteArray("/tmp/a\0b", 8)), InstanceMessageStatus::Invalid},
    };
    for (const auto& c : cases) {
        QString out;
        EXPECT_EQ(DecodeInstanceMessage(c.bytes, out), c.status) << c.what;
    }

    // An empty result means that the text cannot be sent. The encoder refuses what the decoder
    // would call Invalid: no text, too many bytes, or a NUL inside.
    EXPECT_TRUE(EncodeInstanceMessage({}).isEmpty());
    // Each 'a' is one byte in UTF-8, so this is exactly one byte over the limit.
    EXPECT_TRUE(EncodeInstanceMessage(QString(MaxInstanceMessage + 1, u'a')).isEmpty());
    EXPECT_TRUE(EncodeInstanceMessage(QStringLiteral("a") + QChar(0) + QStringLiteral("b")).isEmpty());
    EXPECT_TRUE(EncodeInstanceMessage(QString(QChar(0xD800))).isEmpty()) << "a lone surrogate cannot travel";
}

// A settings folder and a runtime folder of the test's own: no other test, helper or
// running editor shares the lock or the socket.
struct Folders {
    // Must stay the first member, because the two paths below are initialised from it. It deletes
    // the folder when destroyed, so Folders is declared before the servers that use it and
    // outlives them.
    QTemporaryDir dir;
    QString config = dir.path() + QStringLiteral("/cfg");
    QString runtime = dir.path() + QStringLiteral("/run");
};

// A probe serving as the editor, reporting what it hears on its output.
class Server {
public:
    Server(const Folders& f)
    {
        // Returns before the probe has a role; callers read "primary" with NextLine before they
        // rely on it.
        FProcess.start(QStringLiteral(TALDRIX_PROBE), {f.config, f.runtime, QStringLiteral("serve")});
    }
    ~Server()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            // The probe quits when its input ends, so closing the channel is the orderly way to
            // stop it. The kill is for a probe that has not ended after ten seconds.
            FProcess.closeWriteChannel();
            if (!FProcess.waitForFinished(10000))
                FProcess.kill();
        }
    }
    QProcess& process() { return FProcess; }

    QString NextLine(int ms = 20000)
    {
        QDeadlineTimer deadline(ms);
        // Output may come in pieces, so this waits until a whole line is there, the time is up or
        // the probe has ended. The deadline covers all rounds together, not each one.
        while (!FProcess.canReadLine() && !deadline.hasExpired() && FProcess.state() != QProcess::NotRunning)
            FProcess.waitForReadyRead(int(deadline.remainingTime()));
        if (!FProcess.canReadLine())
            return QStringLiteral("<no line>");
        return QString::fromUtf8(FProcess.readLine()).chopped(1);
    }
    QString NextMessage()
    {
        const QString line = NextLine();
        // Any other line is returned as it stands, so that a failed comparison shows what the
        // probe really printed.
        if (!line.startsWith(u"message "))
            return line;
        // Skips the 8 characters of "message ". The percent-encoding keeps a text with a line
        // break on one output line, as "\n" travels as %0A.
        return QUrl::fromPercentEncoding(line.mid(8).toLatin1());
    }

private:
    QProcess FProcess;
};

struct SendResult {
    QString role;
    int exitCode;
};

SendResult sendWithProbe(const Folders& f, const QString& text)
{
    QProcess p;
    p.start(QStringLiteral(TALDRIX_PROBE), {f.config, f.runtime, QStringLiteral("send"), text});
    EXPECT_TRUE(p.waitForFinished(20000));
    // The exit code is 0 when the text was taken, 1 when it was not, and 3 when the probe was not
    // a secondary.
    return {QString::fromUtf8(p.readAllStandardOutput()).trimmed(), p.exitCode()};
}

TEST(SingleInstance, SecondProcessesHandTheirTextsOverInOrder)
{
    Folders f;
    Server first(f);
    ASSERT_EQ(first.NextLine(), QStringLiteral("primary"));
    const QStringList texts = {QStringLiteral("/tmp/a.txt"), QStringLiteral("ftp://host/b.php"),
                               QStringLiteral("/tmp/źdźbło z\nłamaniem.txt")};
    for (const QString& t : texts) {
        // Each sender has ended before the next one starts, which makes the order of arrival
        // certain. The server's output is read only afterwards and waits in the pipe until then.
        const SendResult r = sendWithProbe(f, t);
        EXPECT_EQ(r.role, QStringLiteral("secondary"));
        EXPECT_EQ(r.exitCode, 0) << qPrintable(t);
    }
    for (const QString& t : texts)
        EXPECT_EQ(first.NextMessage(), t);

    Folders other;
    Server elsewhere(other);
    EXPECT_EQ(elsewhere.NextLine(), QStringLiteral("primary")) << "another settings folder is another editor";
}

TEST(SingleInstance, LockOfAKilledEditorIsTakenOver)
{
    Folders f;
    {
        Server killed(f);
        // The kill must not come before this line, or the lock might not be held yet and nothing
        // would be left to take over.
        ASSERT_EQ(killed.NextLine(), QStringLiteral("primary"));
        ::kill(pid_t(killed.process().processId()), SIGKILL);
        // Waits until the process is really gone; the destructor then finds it not running and
        // does nothing.
        killed.process().waitForFinished(10000);
    }
    ASSERT_TRUE(QFileInfo::exists(SingleInstance::LockPath(f.config, f.runtime)));
    ASSERT_TRUE(QFileInfo::exists(SingleInstance::SocketPath(f.config, f.runtime))) << "left behind";

    Server next(f);
    ASSERT_EQ(next.NextLine(), QStringLiteral("primary"));
    EXPECT_EQ(sendWithProbe(f, QStringLiteral("/tmp/x")).exitCode, 0);
    EXPECT_EQ(next.NextMessage(), QStringLiteral("/tmp/x"));
}

// Runs `work` on a thread of its own while this thread's event loop serves the instance.
template <typename F>
auto whileServing(F work) -> decltype(work())
{
    // The launch policy is needed: a deferred task would not run until get(), so the loop below
    // would see no result before its deadline. Running the work on this thread would block the
    // event loop that has to answer it.
    auto result = std::async(std::launch::async, work);
    QDeadlineTimer deadline(20000);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // After the deadline no more events are served, and this waits until the work ends by its own
    // timeouts.
    return result.get();
}

// The receiver's answer to raw bytes: "K" taken, "" refused.
QByteArray exchange(const QString& socketPath, const QByteArray& bytes)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(10000))
        return "<no connection>";
    socket.write(bytes);
    socket.waitForBytesWritten(10000);
    QDeadlineTimer deadline(10000);
    // Ends with an answer, with the receiver hanging up or at the deadline. Hanging up without a
    // byte is how a refusal shows, and gives an empty result.
    while (socket.state() == QLocalSocket::ConnectedState && socket.bytesAvailable() == 0 && !deadline.hasExpired())
        socket.waitForReadyRead(int(deadline.remainingTime()));
    return socket.readAll();
}

TEST(SingleInstance, ReceiverRefusesBadMessagesAndForeignUsers)
{
    Folders f;
    SingleInstance server(f.config, f.runtime);
    ASSERT_EQ(server.Start(), SingleInstance::Primary) << qPrintable(server.ErrorString());
    QStringList heard;
    QObject::connect(&server, &SingleInstance::MessageReceived, [&](const QString& t) { heard << t; });
    const QString socketPath = SingleInstance::SocketPath(f.config, f.runtime);

    const QByteArray megabyte(1 << 20, 'a');
    EXPECT_EQ(whileServing([&] { return exchange(socketPath, framed(megabyte)); }), QByteArray());
    EXPECT_EQ(whileServing([&] { return exchange(socketPath, framed("/tmp/\xFF\xFE")); }), QByteArray());
    EXPECT_EQ(whileServing([&] { return exchange(socketPath, framed("/tmp/ok")); }), QByteArray("K"));
    EXPECT_EQ(heard, QStringList{QStringLiteral("/tmp/ok")});

    // A peer that says nothing keeps no one else waiting, and is let go.
    server.SetReadTimeout(100);
    // Runs without serving of its own; its connection is handled while the next line serves
    // events, so both peers are open to the server together.
    auto silent = std::async(std::launch::async, [&] { return exchange(socketPath, {}); });
    EXPECT_EQ(whileServing([&] { return exchange(socketPath, framed("/tmp/next")); }), QByteArray("K"));
    // The waiting itself goes to another thread, because the silent peer is let go only while this
    // thread handles events.
    EXPECT_EQ(whileServing([&] { return silent.get(); }), QByteArray());
    EXPECT_EQ(heard.size(), 2);

    QList<uid_t> asked;
    // Both ends belong to the test process, so the check is given its own user id, and returning
    // false makes it count as foreign.
    server.SetPeerCheck([&](uid_t uid) {
        asked << uid;
        return false;
    });
    SingleInstance second(f.config, f.runtime);
    ASSERT_EQ(second.Start(), SingleInstance::Secondary);
    EXPECT_FALSE(whileServing([&] { return second.Send(QStringLiteral("/tmp/foreign"), 10000); }));
    EXPECT_EQ(asked, QList<uid_t>{::geteuid()});
    EXPECT_EQ(heard.size(), 2) << "a foreign user's message is not heard";
}

TEST(SingleInstance, RuntimeFolderIsKeptPrivate)
{
    Folders f;
    ASSERT_TRUE(QDir().mkpath(f.runtime));
    // Qt's four hex digits are owner, user, group and others, so this opens the folder to everyone
    // before Start has to close it.
    QFile::setPermissions(f.runtime, QFile::Permissions(0x7777));
    SingleInstance loose(f.config, f.runtime);
    EXPECT_EQ(loose.Start(), SingleInstance::Primary) << qPrintable(loose.ErrorString());
    // The mask drops the owner digit; 0x0700 leaves rights to the current user and none to group
    // or others.
    EXPECT_EQ(QFileInfo(f.runtime).permissions() & 0x0777, QFile::Permissions(0x0700)) << "closed to others";

    Folders linked;
    // The folder behind the link has just served a primary, so the link itself is the only ground
    // for refusing it.
    ASSERT_TRUE(QFile::link(f.runtime, linked.runtime));
    SingleInstance throughLink(linked.config, linked.runtime);
    EXPECT_EQ(throughLink.Start(), SingleInstance::Unavailable) << "a link may lead to someone else's folder";
    EXPECT_FALSE(throughLink.ErrorString().isEmpty());
}

}  // namespace
