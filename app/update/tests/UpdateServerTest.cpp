// The update worker and the installer download against the loopback HTTPS stand-in of the
// update service (scripts/servers/update.sh): what is sent, what is kept, and every answer,
// address, path and file that must be refused.

#include "app/Glowny.h"
#include "app/GlownyUpdate.h"
#include "app/tests/QuietStart.h"
#include "app/tests/TemporaryFolders.h"
#include "app/update/TfAutoPobieranie.h"
#include "app/update/UpdateCheck.h"
#include "app/update/UpdateSecurity.h"
#include "app/update/tests/UpdateSigner.h"
#include "platform/NetworkState.h"
#include "platform/testing/FakeAppServices.h"
#include "storage/database/LumConfig.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so callers can poll a log that the server has not
// written yet.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made as needed, so a test can serve into its own folder without preparing
    // it. A failed ASSERT leaves only this helper: the test is marked failed but the caller runs
    // on.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString Sha(const QByteArray& bytes)
{
    // Lower-case hex; tests that want the other case convert it themselves.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// One entry of the server's log, with the test's folder cut from the path and the body decoded.
struct Request {
    QString method;
    QString path;
    QJsonObject headers;
    QByteArray body;
};

// A test puts files on the server, runs the worker or the window against them, then compares the
// logged requests with what lies in the data folder. All tests share one running server and its
// logs, so each works in a folder of its own, named by prefix, and reads only the entries under
// it.
struct UpdateServer : ::testing::Test {
    // The folder through which server and tests talk: the port, the certificate and the logs are
    // all read from here.
    QString state = QStringLiteral(TALDRIX_SERVER_STATE "/update");
    int port = 0;
    QString docroot;
    QString prefix;  // this test's folder on the server
    QTemporaryDir data;
    // Ends with a slash, because names are appended to it directly.
    QString dataFolder;
    // One key pair serves the whole run; its public half goes into each request.
    static inline const UpdateSigner signer;

    void SetUp() override
    {
        // When this file exists the server could not be had, and its text becomes the reason for
        // the skip.
        if (QFileInfo::exists(state + QStringLiteral("/unavailable")))
            GTEST_SKIP() << ReadAll(state + QStringLiteral("/unavailable")).toStdString();
        // The file holds lines of the form name=value; 5 and 8 are the lengths of "port=" and
        // "docroot=".
        const QByteArray endpoint = ReadAll(state + QStringLiteral("/endpoint"));
        ASSERT_FALSE(endpoint.isEmpty()) << "run through ctest, whose fixture starts the server";
        for (const QByteArray& line : endpoint.split('\n')) {
            if (line.startsWith("port="))
                port = line.mid(5).toInt();
            if (line.startsWith("docroot="))
                docroot = QString::fromUtf8(line.mid(8));
        }
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        prefix = QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
        // Leftovers of an earlier run go first: an old .status or .headers file would change a
        // reply that this test means to be plain.
        QDir(docroot + u'/' + prefix).removeRecursively();
        // The server's certificate is signed by its own authority, which the system does not know.
        // Without this list every connection would fail, and the tests that expect a refusal would
        // pass for the wrong reason.
        UpdateExtraCaCertificates() = QSslCertificate::fromPath(state + QStringLiteral("/ca.pem"));
        ASSERT_FALSE(UpdateExtraCaCertificates().isEmpty());
        dataFolder = data.path() + u'/';
        QDir().mkpath(dataFolder + QStringLiteral("update"));
    }
    void TearDown() override
    {
        // The list is shared by the whole process and must not reach the next test. This also runs
        // after a skipped SetUp, when docroot is still empty; the check below then keeps the
        // removal from working on a path directly under the root.
        UpdateExtraCaCertificates().clear();
        // Some answers are megabytes; the server's folder keeps nothing of a finished test.
        if (!docroot.isEmpty())
            QDir(docroot + u'/' + prefix).removeRecursively();
    }

    QString url(const QString& name) const
    {
        // The name goes in as it is, blanks included; encoding them is left to the code under
        // test.
        return QStringLiteral("https://127.0.0.1:%1/%2/%3").arg(port).arg(prefix, name);
    }
    // Puts a file on the server; its reply's status and extra headers beside it.
    void serve(const QString& name, const QByteArray& body, int status = 200, const QByteArray& headers = {})
    {
        // The server takes the status and headers from files named after the body file, so a plain
        // 200 needs the body alone.
        const QString path = docroot + u'/' + prefix + u'/' + name;
        WriteAll(path, body);
        if (status != 200)
            WriteAll(path + QStringLiteral(".status"), QByteArray::number(status));
        if (!headers.isEmpty())
            WriteAll(path + QStringLiteral(".headers"), headers);
    }
    void serveSigned(const QString& name, const QByteArray& body, int status = 200)
    {
        // The signature is right whatever the status, so a refused reply with status 500 is
        // refused for its status and not for its signature.
        serve(name, body, status, "X-Taldrix-Signature: " + signer.Sign(body) + '\n');
    }
    QList<Request> requests() const
    {
        QList<Request> out;
        // The log has one JSON object per line. The empty piece after the last line break parses
        // to an object without a path and drops out at the prefix test.
        for (const QByteArray& line : ReadAll(state + QStringLiteral("/requests.log")).split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            const QString path = o.value(QStringLiteral("path")).toString();
            // The 2 stands for the slashes around the prefix: with prefix "S.T", "/S.T/update.php"
            // is cut after 5 characters and leaves "update.php".
            if (path.startsWith(u'/' + prefix + u'/'))
                out << Request{o.value(QStringLiteral("method")).toString(), path.mid(prefix.size() + 2),
                               o.value(QStringLiteral("headers")).toObject(),
                               QByteArray::fromBase64(o.value(QStringLiteral("body")).toString().toLatin1())};
        }
        return out;
    }
    UpdateRequest request(const QString& name) const
    {
        // The two flags differ on purpose, so fields sent in each other's place would be noticed,
        // and the name holds letters outside ASCII to test its encoding.
        UpdateRequest r;
        r.Url = QUrl(url(name));
        r.ProgramName = QStringLiteral("Taldrix 2014 - vżółć");
        r.Version = QStringLiteral("3.1.0.7");
        r.DownloadByWeb = false;
        r.Beta = true;
        r.PublicKey = signer.PublicKey();
        r.DataFolder = dataFolder;
        r.ExtraCaCertificates = UpdateExtraCaCertificates();
        return r;
    }
    QString answerPath() const { return UpdateAnswerPath(dataFolder); }
    // Runs the worker to its end.
    void run(const UpdateRequest& r)
    {
        TAktualizacje worker(r, std::make_shared<UpdateAnswerFile>(answerPath()));
        worker.start();
        // This blocks without running an event loop, so the worker has to finish on its own thread
        // with no help from this one. Two minutes is the limit for a worker that hangs.
        ASSERT_TRUE(worker.wait(120000));
    }
    // An answer of lines as the service writes it.
    static QByteArray answer(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n"; }
    QStringList answerLines() const
    {
        return DecodeUpdateLines(ReadAll(answerPath())).value_or(QStringList{QStringLiteral("<none>")});
    }
    // Lists hidden files and one level of subfolders as well, so a partial file left behind shows
    // up in the comparison. Files of the folder itself come first, then entries such as
    // "sub/x.zip".
    QStringList updateFiles() const
    {
        QStringList out;
        QDir root(dataFolder + QStringLiteral("update"));
        for (const QFileInfo& f : root.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            out << f.fileName();
        for (const QFileInfo& d : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& f : QDir(d.filePath()).entryList(QDir::Files | QDir::Hidden))
                out << d.fileName() + u'/' + f;
        return out;
    }
};

using UpdateCheck = UpdateServer;
using UpdateDownload = UpdateServer;

// The parts of a multipart body: each part's header lines and its content.
QList<QPair<QStringList, QByteArray>> Parts(const QByteArray& body, const QByteArray& boundary)
{
    // Walks from delimiter to delimiter and returns the parts in the order they were sent, which
    // the caller compares by position.
    QList<QPair<QStringList, QByteArray>> out;
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        // Two dashes right after a delimiter mark the end of the body.
        if (body.mid(at, 2) == "--")
            break;
        at += 2;  // CR LF
        // The line break before a delimiter belongs to the delimiter, so it is searched for
        // together with it and stays out of the content.
        const qsizetype next = body.indexOf("\r\n" + delimiter, at);
        if (next < 0)
            break;
        const QByteArray part = body.mid(at, next - at);
        // The first empty line parts headers from content; the 4 skips its two line breaks.
        const qsizetype split = part.indexOf("\r\n\r\n");
        QStringList headers = QString::fromUtf8(part.left(split)).split(QStringLiteral("\r\n"));
        out.append({headers, part.mid(split + 4)});
        // Skips the line break only, so the position is again at the dashes of the next delimiter,
        // as at the start of the loop.
        at = next + 2;
    }
    return out;
}

}  // namespace

TEST_F(UpdateCheck, PostsTheProgramAsUtf8FieldsAndKeepsTheSignedAnswer)
{
    const QByteArray body = answer({QStringLiteral("show@Zażółć#s")});
    serveSigned(QStringLiteral("update.php"), body);
    // An answer from before must be replaced, not added to.
    WriteAll(answerPath(), "old answer\r\n");
    run(request(QStringLiteral("update.php")));

    const QList<Request> sent = requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, QStringLiteral("POST"));
    EXPECT_EQ(sent[0].headers.value(QStringLiteral("user-agent")).toString(), QStringLiteral("TaldrixV3"));
    EXPECT_EQ(sent[0].headers.value(QStringLiteral("accept")).toString(), QStringLiteral("text/html, */*"));
    const QString type = sent[0].headers.value(QStringLiteral("content-type")).toString();
    // The boundary may come with or without quotes, and both forms are valid, so the pattern takes
    // either.
    const QRegularExpressionMatch boundary = QRegularExpression(QStringLiteral("^multipart/form-data; ?boundary=\"?([^\";]+)\"?$")).match(type);
    ASSERT_TRUE(boundary.hasMatch()) << type.toStdString();
    const auto parts = Parts(sent[0].body, boundary.captured(1).toLatin1());
    const QStringList names{"program_id", "program_name", "program_version", "ocheck", "developer"};
    // The name is expected as raw UTF-8 bytes, two for each accented letter, and the flags as "0"
    // and "1".
    const QList<QByteArray> values{"200", "Taldrix 2014 - v\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "3.1.0.7", "0", "1"};
    ASSERT_EQ(parts.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // Neither the order nor the case of header names carries meaning, so both are evened out
        // before comparing.
        QStringList headers = parts[i].first;
        for (QString& h : headers)
            h = h.toLower();
        headers.sort();
        EXPECT_EQ(headers, (QStringList{QStringLiteral("content-disposition: form-data; name=\"%1\"").arg(names[i]),
                                        QStringLiteral("content-transfer-encoding: 8bit"),
                                        QStringLiteral("content-type: text/plain; charset=utf-8")}));
        EXPECT_EQ(parts[i].second, values[i]);
    }
    // The service sent no mark, yet the stored file has one: the worker writes the decoded lines
    // anew instead of copying the bytes.
    EXPECT_EQ(ReadAll(answerPath()), EncodeUpdateLines({QStringLiteral("show@Zażółć#s")}));
}

TEST_F(UpdateCheck, AnswersThatCannotBeTrustedLeaveNoAnswerFile)
{
    // Apart from the first two, the replies with a body carry a right signature, so each case is
    // refused for its own defect.
    const QByteArray good = answer({QStringLiteral("show@x#s")});
    serve(QStringLiteral("unsigned"), good);
    // A well-formed signature by the right key, but over other bytes.
    serve(QStringLiteral("badsig"), good, 200, "X-Taldrix-Signature: " + signer.Sign("other") + '\n');
    serveSigned(QStringLiteral("e500"), good, 500);
    serveSigned(QStringLiteral("e404"), good, 404);
    serveSigned(QStringLiteral("empty"), QByteArray());
    // The signature fits these bytes, yet they are not UTF-8, so a signed answer still has to
    // decode.
    serveSigned(QStringLiteral("broken-utf8"), "show@\xC3\x28#s\r\n");
    // 10,485,760 bytes, correctly signed, so the refusal has nothing to do with the signature.
    const QByteArray huge = QByteArray(10 * 1024 * 1024, 'a');
    serveSigned(QStringLiteral("huge"), huge);
    serveSigned(QStringLiteral("truncated"), good);
    // The presence of this file asks the server to cut the reply short; it needs no content.
    WriteAll(docroot + u'/' + prefix + QStringLiteral("/truncated.truncate"), "");
    // The redirect starts at an https address, so checking only the first address would not be
    // enough.
    serve(QStringLiteral("to-http"), {}, 302, QStringLiteral("Location: http://127.0.0.1:%1/%2/unsigned\n").arg(port).arg(prefix).toUtf8());
    serve(QStringLiteral("to-file"), {}, 302, "Location: file:///etc/passwd\n");
    const QStringList names{"unsigned", "badsig", "e500", "e404", "empty", "broken-utf8", "huge", "truncated", "to-http", "to-file"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // With an old answer in place each time, a missing file afterwards shows that the failed
        // check removed it, not just that nothing was written.
        WriteAll(answerPath(), "old answer\r\n");
        run(request(name));
        EXPECT_FALSE(QFileInfo::exists(answerPath()));
    }
    // Neither a plain address nor a missing key gets anything.
    UpdateRequest plain = request(QStringLiteral("unsigned"));
    plain.Url = QUrl(QStringLiteral("http://127.0.0.1:%1/%2/unsigned").arg(port).arg(prefix));
    run(plain);
    UpdateRequest keyless = request(QStringLiteral("unsigned"));
    serveSigned(QStringLiteral("signed"), good);
    // The address now leads to a properly signed answer, so the cleared key is the only thing
    // wrong.
    keyless.Url = QUrl(url(QStringLiteral("signed")));
    keyless.PublicKey.clear();
    run(keyless);
    EXPECT_FALSE(QFileInfo::exists(answerPath()));
}

TEST_F(UpdateCheck, AnHttpsRedirectIsFollowed)
{
    const QByteArray body = answer({QStringLiteral("show@x#s")});
    serveSigned(QStringLiteral("moved"), body);
    // Only the reply at the new address is signed, so the signature has to be read from the last
    // reply and not from the redirect.
    serve(QStringLiteral("update.php"), {}, 302, ("Location: " + url(QStringLiteral("moved")) + u'\n').toUtf8());
    run(request(QStringLiteral("update.php")));
    EXPECT_EQ(answerLines(), QStringList{QStringLiteral("show@x#s")});
}

TEST_F(UpdateDownload, GetLinesStoreTheirFilesAndLeaveTheNotices)
{
    const QByteArray x("first file"), c("second file");
    serve(QStringLiteral("my file.zip"), x);
    serve(QStringLiteral("c.zip"), c);
    // A download that already happened is not repeated.
    WriteAll(dataFolder + QStringLiteral("update/have.zip"), "kept");
    // The fields after get@ are address, path, SHA-256 and size. The first line has blanks around
    // its fields and a folder still to be made, the fourth an upper-case hash, the fifth a target
    // that already exists, and the last lacks its other fields.
    const QByteArray body = answer({
        QStringLiteral("get@ %1 # sub/x.zip #%2# %3 ").arg(url(QStringLiteral("my file.zip")), Sha(x)).arg(x.size()),
        QStringLiteral("show@after the files#s"),
        QStringLiteral("line without a command"),
        QStringLiteral("get@%1#c.zip#%2#%3").arg(url(QStringLiteral("c.zip")), Sha(c).toUpper()).arg(c.size()),
        QStringLiteral("get@%1#have.zip#%2#%3").arg(url(QStringLiteral("c.zip")), Sha(c)).arg(c.size()),
        QStringLiteral("get@no hash here"),
    });
    serveSigned(QStringLiteral("update.php"), body);
    run(request(QStringLiteral("update.php")));

    EXPECT_EQ(ReadAll(dataFolder + QStringLiteral("update/sub/x.zip")), x);
    EXPECT_EQ(ReadAll(dataFolder + QStringLiteral("update/c.zip")), c);
    // The line for this file offers other content, but a file already in place is not overwritten.
    EXPECT_EQ(ReadAll(dataFolder + QStringLiteral("update/have.zip")), QByteArray("kept"));
    // The get lines are gone, the incomplete one too, and so is the line without a command. What
    // remains is the notice for the program to show.
    EXPECT_EQ(answerLines(), QStringList{QStringLiteral("show@after the files#s")});
    QStringList paths;
    for (const Request& r : requests())
        paths << r.method + u' ' + r.path;
    // Downloads follow the order of the lines. There is one GET for c.zip although two lines name
    // it, because the second line's target already existed.
    EXPECT_EQ(paths, (QStringList{"POST update.php", "GET my%20file.zip", "GET c.zip"}));
    EXPECT_EQ(updateFiles(), (QStringList{"c.zip", "have.zip", "sub/x.zip"}));
}

TEST_F(UpdateDownload, UnsafeOrWrongFilesAreNotKept)
{
    // Seven bytes, so "7 bytes" below has the right number and is refused only for not being a
    // plain one.
    const QByteArray file("payload");
    serve(QStringLiteral("f.bin"), file);
    serve(QStringLiteral("e500.bin"), file, 500);
    serve(QStringLiteral("cut.bin"), file);
    WriteAll(docroot + u'/' + prefix + QStringLiteral("/cut.bin.truncate"), "");
    serve(QStringLiteral("to-http.bin"), {}, 302,
          QStringLiteral("Location: http://127.0.0.1:%1/%2/f.bin\n").arg(port).arg(prefix).toUtf8());
    const QString hash = Sha(file);
    const QString f = url(QStringLiteral("f.bin"));
    // A partial file of an earlier try under a name that is now downloaded again goes first.
    WriteAll(dataFolder + QStringLiteral("update/wronghash.bin.download"), "left over");
    // Each line with the file's size unless it is about the size.
    const QString n = QString::number(file.size());
    // The wrong sizes are 6 and 8 against the real 7, and the cut file is announced with 1007. The
    // last line uses the same address, hash and size as many refused ones; its success shows that
    // the refusals came from what differs and that they did not stop the lines after them.
    const QStringList lines{
        QStringLiteral("get@%1#../x.bin#%2#%3").arg(f, hash, n),
        QStringLiteral("get@%1#/tmp/abs.bin#%2#%3").arg(f, hash, n),
        QStringLiteral("get@%1#%2#%3#%4").arg(f, QString(1000, u'a'), hash, n),
        QStringLiteral("get@%1#wronghash.bin#%2#%3").arg(f, Sha("other"), n),
        QStringLiteral("get@%1#nohash.bin").arg(f),
        QStringLiteral("get@%1#nosize.bin#%2").arg(f, hash),
        QStringLiteral("get@%1#badsize.bin#%2#7 bytes").arg(f, hash),
        QStringLiteral("get@%1#hugesize.bin#%2#99999999999999").arg(f, hash),
        QStringLiteral("get@%1#shortsize.bin#%2#%3").arg(f, hash).arg(file.size() - 1),
        QStringLiteral("get@%1#longsize.bin#%2#%3").arg(f, hash).arg(file.size() + 1),
        QStringLiteral("get@%1#e404.bin#%2#%3").arg(url(QStringLiteral("missing.bin")), hash, n),
        QStringLiteral("get@%1#e500.bin#%2#%3").arg(url(QStringLiteral("e500.bin")), hash, n),
        QStringLiteral("get@%1#cut.bin#%2#%3").arg(url(QStringLiteral("cut.bin")), Sha(file + QByteArray(1000, 0))).arg(file.size() + 1000),
        QStringLiteral("get@%1#to-http.bin#%2#%3").arg(url(QStringLiteral("to-http.bin")), hash, n),
        QStringLiteral("get@http://127.0.0.1:%1/%2/f.bin#plain.bin#%3#%4").arg(port).arg(prefix, hash, n),
        QStringLiteral("get@file:///etc/passwd#passwd#%1#%2").arg(hash, n),
        QStringLiteral("get@%1#good.bin#%2#%3").arg(f, hash, n),
    };
    serveSigned(QStringLiteral("update.php"), answer(lines));
    run(request(QStringLiteral("update.php")));
    // The list covers partial files too, so the left-over .download file must also be gone.
    EXPECT_EQ(updateFiles(), QStringList{QStringLiteral("good.bin")});
    // A failed download is not kept for another try: its line leaves the answer like a finished
    // one.
    EXPECT_TRUE(answerLines().isEmpty());
    // Where "../x.bin" would have landed, one level above the update folder.
    EXPECT_FALSE(QFileInfo::exists(data.path() + QStringLiteral("/x.bin")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/abs.bin")));
}

// A host that sends more than the signed size: the download stops once the size is passed,
// not after whatever arrives; the server says how much of its reply went out.
TEST_F(UpdateDownload, DownloadsStopPastTheSignedSize)
{
    const QByteArray file(1000, 'p');
    // 64 MiB, or 67,108,864 bytes; widened before the shift so the result is a qint64.
    const qint64 flood = qint64(64) << 20;
    // The first 1000 bytes match the signed hash and size exactly, so cutting the reply at the
    // size and checking that much would wrongly accept it.
    serve(QStringLiteral("big.bin"), file + QByteArray(flood, 'x'));
    serveSigned(QStringLiteral("update.php"),
                answer({QStringLiteral("get@%1#big.bin#%2#%3").arg(url(QStringLiteral("big.bin")), Sha(file)).arg(file.size())}));
    run(request(QStringLiteral("update.php")));
    EXPECT_EQ(updateFiles(), QStringList());
    EXPECT_TRUE(answerLines().isEmpty());

    // The server logs the reply when its writing ends, on its own thread.
    const QString path = u'/' + prefix + QStringLiteral("/big.bin\t");
    qint64 sent = -1;
    // At most 600 tries with 50 ms between them, about 30 seconds; -1 means no entry has been seen
    // yet.
    for (int i = 0; i < 600 && sent < 0; ++i) {
        for (const QByteArray& line : ReadAll(state + QStringLiteral("/sent.log")).split('\n'))
            if (QString::fromUtf8(line).startsWith(path))
                sent = QString::fromUtf8(line).mid(path.size()).toLongLong();
        if (sent < 0)
            QThread::msleep(50);
    }
    ASSERT_GE(sent, 0) << "the server logged no reply";
    // The limit is a quarter, 16 MiB, and not 1000 bytes, because the server can hand a good deal
    // to the network buffers before it notices that the reader has gone.
    EXPECT_LT(sent, flood / 4);
}

namespace {

struct UpdateDownloadWindow : UpdateServer {
    FakeAppServices services;
    QString folder() const { return dataFolder + QStringLiteral("update"); }
    // Runs the download window to its end, the way its timer starts it.
    int download(TfAutoPobieranie& form)
    {
        // The spy has to exist before the start: a refused address can end the window inside
        // Uruchom(), and the signal would then be missed. The wait below is only for downloads
        // still running.
        QSignalSpy done(&form, &QDialog::finished);
        form.show();
        // The window's own timer would start the same download a second time.
        form.Timer->stop();
        form.Uruchom();
        if (done.isEmpty()) {
            EXPECT_TRUE(done.wait(120000));
        }
        // 1 after an installer was kept, 0 after a failure.
        return form.Tag;
    }
};

}  // namespace

TEST_F(UpdateDownloadWindow, KeepsTheVerifiedInstallerAndNamesItsFolder)
{
    const QByteArray setup(300 * 1024, 'S');
    serve(QStringLiteral("SetupTaldrix.exe"), setup);
    TfAutoPobieranie form(nullptr, QUrl(url(QStringLiteral("SetupTaldrix.exe"))), Sha(setup), folder());
    EXPECT_EQ(download(form), 1);
    EXPECT_EQ(ReadAll(folder() + QStringLiteral("/SetupTaldrix.exe")), setup);
    EXPECT_EQ(updateFiles(), QStringList{QStringLiteral("SetupTaldrix.exe")});
    ASSERT_EQ(services.messages.size(), 1u);
    // The message ends with the folder in its cleaned form, so the user can find the installer.
    EXPECT_TRUE(services.messages[0].body.endsWith(QDir::cleanPath(folder()))) << services.messages[0].body.toStdString();
    EXPECT_EQ(form.pasek->value(), form.pasek->maximum());
    // This window names itself differently from the update worker.
    EXPECT_EQ(requests().value(0).headers.value(QStringLiteral("user-agent")).toString(), QStringLiteral("BrisdelUpdate"));
}

TEST_F(UpdateDownloadWindow, FailuresKeepNothingAndSaySo)
{
    const QByteArray setup("installer");
    serve(QStringLiteral("SetupTaldrix.exe"), setup);
    serve(QStringLiteral("to-http.exe"), {}, 302,
          QStringLiteral("Location: http://127.0.0.1:%1/%2/SetupTaldrix.exe\n").arg(port).arg(prefix).toUtf8());
    // In order: a hash of other content, a file that is not there, a redirect to plain http, a
    // plain http address, and an address ending in "..", which offers no file name to store under.
    const struct {
        QString url;
        QString sha;
    } cases[] = {
        {url(QStringLiteral("SetupTaldrix.exe")), Sha("another file")},
        {url(QStringLiteral("missing.exe")), Sha(setup)},
        {url(QStringLiteral("to-http.exe")), Sha(setup)},
        {QStringLiteral("http://127.0.0.1:%1/%2/SetupTaldrix.exe").arg(port).arg(prefix), Sha(setup)},
        {url(QStringLiteral("..")), Sha(setup)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // The services outlive the loop's windows, so without this the count below would include
        // earlier messages.
        services.messages.clear();
        TfAutoPobieranie form(nullptr, QUrl(c.url), c.sha, folder());
        EXPECT_EQ(download(form), 0);
        EXPECT_TRUE(updateFiles().isEmpty()) << updateFiles().join(u' ').toStdString();
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].body, QStringLiteral("Nie udało się dokonać aktualizacji."));
    }
}

TEST_F(UpdateDownloadWindow, CancelledMidwaySaysItFailed)
{
    // 8 MiB, and no event loop runs between the start and the click, so the download cannot have
    // finished by then.
    const QByteArray setup(8 * 1024 * 1024, 'S');
    serve(QStringLiteral("SetupTaldrix.exe"), setup);
    TfAutoPobieranie form(nullptr, QUrl(url(QStringLiteral("SetupTaldrix.exe"))), Sha(setup), folder());
    QSignalSpy done(&form, &QDialog::finished);
    form.show();
    form.Timer->stop();
    form.Uruchom();
    // The click runs its handler at once, so the single finished signal checked next shows that
    // the window closes without waiting for the network.
    form.btnAnuluj->click();
    EXPECT_EQ(done.size(), 1);
    EXPECT_EQ(form.Tag, 0);
    EXPECT_TRUE(form.Abort);
    // Nothing of the part already received may stay.
    EXPECT_TRUE(updateFiles().isEmpty());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].body, QStringLiteral("Nie udało się dokonać aktualizacji."));
}

namespace {

// The running window's restore step, which starts the check once per run.
struct UpdateCheckFromWindow : UpdateServer {
    // The window works in this folder, apart from the data folder of the base fixture.
    QTemporaryDir dir;
    // Taken while the fixture is built, before SetUp points the program at the temporary folders,
    // so TearDown can restore it.
    AppFolders saved = Folders();
    FakeAppServices services;
    std::unique_ptr<TfGlowny> window;

    void SetUp() override
    {
        UpdateServer::SetUp();
        // A skip or failure in the base SetUp only returns from that function, so it has to be
        // asked for here before a window is built.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Comes before the window is made, so that the window starts on the temporary folders.
        UseTemporaryFolders(dir);
        window = std::make_unique<TfGlowny>();
        window->SetExitMode(TfGlowny::ExitForInstaller);
        window->SetLockKeyReader([] { return std::nullopt; });
        QuietStart(*window);
    }
    void TearDown() override
    {
        // The window goes first, while the temporary folders are still in force.
        window.reset();
        // No event loop runs after this, so objects waiting for a deferred delete would otherwise
        // outlive the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetFolders(saved);
        SetNetworkStateOverride({});
        UpdateServer::TearDown();
    }
    void set(const char* name, const QString& value)
    {
        window->Config()->SetValue(QStringLiteral("Windows"), QString::fromLatin1(name), value);
    }
};

}  // namespace

TEST_F(UpdateCheckFromWindow, StartsOnlyOnlineWithAnHttpsServiceAndSendsTheWindowsName)
{
    serveSigned(QStringLiteral("update.php"), answer({QStringLiteral("show@x#s")}));
    set("UpdatePublicKey", signer.PublicKey());
    SetNetworkStateOverride(true);
    // One condition is wrong at a time: first no address, then a plain http one, then a good
    // address without a network. The empty request list afterwards shows that none of them reached
    // the server.
    EXPECT_FALSE(StartUpdateCheck(*window)) << "no service set";
    set("UpdateUrl", QStringLiteral("http://127.0.0.1:%1/%2/update.php").arg(port).arg(prefix));
    EXPECT_FALSE(StartUpdateCheck(*window));
    set("UpdateUrl", url(QStringLiteral("update.php")));
    SetNetworkStateOverride(false);
    EXPECT_FALSE(StartUpdateCheck(*window));
    EXPECT_TRUE(requests().isEmpty());

    SetNetworkStateOverride(true);
    window->SetMCaption(QStringLiteral("plik.txt"));
    // The timer's steps are called by hand, and it is stopped after each so that it does not also
    // fire by itself. The loop ends once the tick count reaches 2.
    while (window->TimerStartTick < 2) {  // through the restore step
        window->TimerStartTimer();
        window->TimerStart->stop();
    }
    // A QPointer, because it turns null if the worker is deleted meanwhile.
    const QPointer<TAktualizacje> worker = RunningUpdateCheck();
    ASSERT_TRUE(worker);
    ASSERT_TRUE(worker->wait(120000));
    // The window's worker writes to the program's current data folder, not to the one the base
    // fixture hands to its own requests.
    const QString answerFile = UpdateAnswerPath(Folders().dataFolder);
    const QList<Request> sent = requests();
    // Exactly one request, although the start timer was run more than one step.
    ASSERT_EQ(sent.size(), 1);
    // Looks for the name as a whole field, between the empty line after its headers and the next
    // line break. Only the title before "[" is expected: "Name [plik.txt]" would give "Name", so
    // the open file's name is not sent.
    EXPECT_TRUE(sent[0].body.contains("\r\n\r\n" + window->windowTitle().section(u'[', 0, 0).trimmed().toUtf8() + "\r\n"));
    EXPECT_FALSE(window->windowTitle().section(u'[', 0, 0).contains(u'['));
    EXPECT_EQ(DecodeUpdateLines(ReadAll(answerFile)), QStringList{QStringLiteral("show@x#s")});
}
