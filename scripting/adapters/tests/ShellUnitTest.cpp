// Unit ShellAPI: what is opened, started or refused for each verb and target, the result
// the script gets, and a real start in which every parameter arrives as one argument and no
// shell ever reads them.

#include "scripting/adapters/ShellExecute.h"
#include "scripting/adapters/WindowsCommandLine.h"
#include "scripting/testing/FakeScriptHost.h"
#include "scripting/testing/RecordingShellLauncher.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Holds quotes, a command substitution, a semicolon and a wildcard. Split into arguments it gives
// eight plain words. Read by a shell, it would create a file p and delete everything in the
// current directory, and the last test checks for both traces.
const QString kHostile = QStringLiteral("a \"b c\" $(touch p) ;rm -rf x *");

// GoogleTest builds a new fixture object for each test, so every test starts with its own
// temporary directory.
class ShellUnit : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Returns void because ASSERT_TRUE leaves the function with a bare return. That return ends
    // only Make, so SetUp would carry on with the failure recorded.
    void Make(const QString& name, const QByteArray& bytes, bool executable)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // Setting the bits outright keeps the outcome independent of the umask. The owner's
        // execute bit is the one thing that varies between calls.
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            p |= QFile::ExeOwner;
        f.setPermissions(p);
    }
    // The files differ in one trait at a time: skrypt.sh and tekst.sh hold the same bytes and
    // differ only in the execute bit, while wykonywalny.txt has the bit but holds plain text.
    void SetUp() override
    {
        Make(QStringLiteral("dok.txt"), "zażółć\n", false);
        Make(QStringLiteral("skrypt.sh"), "#!/bin/sh\nexit 0\n", true);
        Make(QStringLiteral("tekst.sh"), "#!/bin/sh\nexit 0\n", false);
        Make(QStringLiteral("wykonywalny.txt"), "zwykły tekst\n", true);
        // The execute bit is set here, so the 11 expected for this file cannot be blamed on a
        // missing permission.
        Make(QStringLiteral("program.exe"), QByteArray("MZ") + QByteArray(200, '\0'), true);
        Make(QStringLiteral("start.desktop"), "[Desktop Entry]\nExec=touch p\n", false);
        QFile elf(QStringLiteral("/bin/true"));
        ASSERT_TRUE(elf.open(QIODevice::ReadOnly));
        Make(QStringLiteral("elf"), elf.readAll(), true);
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // A pipe exists but is neither a regular file nor a folder. Opening it for reading would
        // block until a writer came, so it must be refused without a look at its contents.
        ASSERT_EQ(mkfifo(QFile::encodeName(Path(QStringLiteral("fifo"))).constData(), 0600), 0);
    }
};

TEST_F(ShellUnit, ParametersSplitIntoArgumentsWithoutAShell)
{
    // A blank line gives no arguments, while a bare pair of quotes gives one empty argument. An
    // unclosed quote runs to the end of the line.
    const struct {
        QString line;
        QStringList args;
    } cases[] = {
        {kHostile, {"a", "b c", "$(touch", "p)", ";rm", "-rf", "x", "*"}},
        {"", {}},
        {"  \t ", {}},
        {"\"\"", {""}},
        {"a\\\"b", {"a\"b"}},                 // \" is a quote
        {"\"x \\\"y\\\" z\"", {"x \"y\" z"}},
        {"c:\\dir\\ \"d e\\\\\"", {"c:\\dir\\", "d e\\"}},  // backslashes pair up only before a quote
        {"ab\"c d\"ef g", {"abc def", "g"}},  // quotes group inside a word
        {"\"a\"\"b\"", {"a\"b"}},             // a doubled quote inside quotes
        {"`id` 'q r' %PATH% ~", {"`id`", "'q", "r'", "%PATH%", "~"}},
        {"\"open end", {"open end"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitWindowsCommandLine(c.line), c.args) << c.line.toStdString();
}

TEST_F(ShellUnit, VerbTargetAndResultFormOneTable)
{
    // The result alone cannot tell opening from starting, since both give 42, so the effect has a
    // column of its own.
    enum Effect { Nothing, Opens, Starts };
    const struct {
        const char* verb;
        QString file;
        QString directory;
        int result;
        Effect effect;
    } cases[] = {
        {"", "dok.txt", dir.path(), 42, Opens},
        {"open", Path("dok.txt"), "", 42, Opens},
        {"OPEN", "dok.txt", dir.path(), 42, Opens},
        {"edit", "dok.txt", dir.path(), 42, Opens},
        {"print", "dok.txt", dir.path(), 31, Nothing},
        {"runas", "elf", dir.path(), 31, Nothing},
        {"", "folder", dir.path(), 42, Opens},
        {"", "file://" + Path("dok.txt"), "", 42, Opens},
        {"", "https://example.org/a?b=c", "", 42, Opens},
        {"open", "http://example.org", "", 42, Opens},
        {"", "ftp://example.org/plik", "", 42, Opens},
        {"", "mailto:ktos@example.org", "", 42, Opens},
        {"edit", "https://example.org", "", 31, Nothing},
        {"", "javascript:x", "", 31, Nothing},
        {"", "file://" + Path("elf"), "", 31, Nothing},  // an address is opened, never run
        {"", "nie-ma.txt", dir.path(), 2, Nothing},
        {"", "", dir.path(), 2, Nothing},
        {"", "C:\\Windows\\notepad.exe", "", 2, Nothing},
        {"", "dok.txt", Path("nie-ma"), 3, Nothing},
        {"", "program.exe", dir.path(), 11, Nothing},
        {"", "start.desktop", dir.path(), 31, Nothing},
        {"", "wykonywalny.txt", dir.path(), 31, Nothing},
        {"", "fifo", dir.path(), 31, Nothing},
        {"", "tekst.sh", dir.path(), 42, Opens},
        {"", "skrypt.sh", dir.path(), 42, Starts},
        {"open", "elf", dir.path(), 42, Starts},
        {"edit", "elf", dir.path(), 31, Nothing},
        {"edit", "skrypt.sh", dir.path(), 31, Nothing},
    };
    for (const auto& c : cases) {
        // A new launcher for each row lets the counts below start at zero.
        RecordingShellLauncher launcher;
        const QString what = QStringLiteral("%1 %2 in %3").arg(QLatin1String(c.verb), c.file, c.directory);
        // The same parameters go along on every row, including those where a document or address
        // is merely opened.
        EXPECT_EQ(ShellExecuteFile(launcher, QLatin1String(c.verb), c.file, kHostile, c.directory), c.result)
            << what.toStdString();
        EXPECT_EQ(launcher.Opened.size(), c.effect == Opens ? 1u : 0u) << what.toStdString();
        // An ASSERT, because the lines below index Started[0] and must not run on an empty list.
        ASSERT_EQ(launcher.Started.size(), c.effect == Starts ? 1u : 0u) << what.toStdString();
        if (c.effect == Starts) {
            // The row names the file relative to its directory, but the launcher must receive the
            // full path.
            EXPECT_EQ(launcher.Started[0].Program, Path(c.file));
            // Comparing with the splitter's own output is sound because the first test pins that
            // output for this very string.
            EXPECT_EQ(launcher.Started[0].Arguments, SplitWindowsCommandLine(kHostile));
            EXPECT_EQ(launcher.Started[0].Directory, c.directory);
        }
    }
    // A failed start or open is no success.
    RecordingShellLauncher failing;
    // These two targets give 42 in the table above, so the 31 here can come only from the
    // launcher's answer.
    failing.StartResult = false;
    failing.OpenResult = false;
    EXPECT_EQ(ShellExecuteFile(failing, {}, QStringLiteral("elf"), {}, dir.path()), 31);
    EXPECT_EQ(ShellExecuteFile(failing, {}, QStringLiteral("dok.txt"), {}, dir.path()), 31);
    // A bare program name is also looked for on the search path.
    RecordingShellLauncher onPath;
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    ASSERT_FALSE(sh.isEmpty());
    // With an empty directory, sh can be found only through the search path. ASSERT_FALSE above
    // stops the test on a system where it is not there.
    EXPECT_EQ(ShellExecuteFile(onPath, {}, QStringLiteral("sh"), QStringLiteral("-c exit"), {}), 42);
    ASSERT_EQ(onPath.Started.size(), 1u);
    EXPECT_EQ(onPath.Started[0].Arguments, (QStringList{QStringLiteral("-c"), QStringLiteral("exit")}));
}

TEST_F(ShellUnit, ScriptsGetTheResultAndNoErrorForAMissingFile)
{
    RecordingShellLauncher launcher;
    FakeScriptHost host;
    // The third call passes text where the window number belongs, so it raises an error before its
    // WriteLn prints anything.
    EXPECT_EQ(host.Run(QStringLiteral("WriteLn(ShellExecute(0, '', 'nie-ma.txt', '', '%1', SW_SHOWNORMAL));\n"
                                      "WriteLn(ShellExecuteW(0, 'open', 'https://example.org', 'x', '', 1));\n"
                                      "WriteLn(ShellExecute('okno', '', 'dok.txt', '', '%1', 1));")
                           .arg(dir.path())),
              QStringLiteral("2\n42\n"
                             "!EConvertError: 'okno' is not a valid integer value"));
    // One entry proves that neither the missing file nor the failed third call reached the
    // launcher.
    ASSERT_EQ(launcher.Opened.size(), 1u);
    EXPECT_EQ(launcher.Opened[0], QUrl(QStringLiteral("https://example.org")));
}

TEST_F(ShellUnit, AStartedProgramGetsEachParameterAsOneArgument)
{
    // The desktop's own launcher: a real start of a stub that writes its arguments, one a
    // line, and then renames the file, so the test never reads half of it.
    Make(QStringLiteral("stub"),
         "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.tmp\nmv args.tmp args\n", true);
    FakeScriptHost host;
    // An apostrophe would end the script's string literal, so it is doubled. All three values are
    // filled in by one arg call, which does not look for place markers inside inserted text. The
    // third is the directory where the stub's relative file names must land.
    EXPECT_EQ(host.Run(QStringLiteral("WriteLn(ShellExecute(0, 'open', '%1', '%2', '%3', 1));")
                           .arg(Path(QStringLiteral("stub")), QString(kHostile).replace(u'\'', QStringLiteral("''")),
                                dir.path())),
              QStringLiteral("42\n"));
    // The 42 says only that the stub was started, not that it has finished, so the test polls
    // every 20 ms for up to 20 seconds.
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(Path(QStringLiteral("args"))) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile args(Path(QStringLiteral("args")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly)) << "the stub never ran";
    // "b c" on a single line shows that the quoted pair stayed one argument, and the lone * shows
    // that no wildcard was expanded.
    EXPECT_EQ(QString::fromUtf8(args.readAll()), QStringLiteral("a\nb c\n$(touch\np)\n;rm\n-rf\nx\n*\n"));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("p"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("dok.txt"))));
}

}  // namespace
