/*
 * Exercises a captured run layer by layer, from raw bytes to finished processes. The line tests
 * feed LineCutter chosen chunks and compare the lines it delivers; the probe tests build small
 * executable headers in memory, write them to a folder and compare the kind reported. The
 * ProcessRunner fixture then resolves commands with ResolveRun and runs real programs, either
 * through the blocking RunAndCapture or through a ProcessRun whose Finished signal is awaited. Its
 * environment records opened documents instead of showing them and starts without an elevator.
 */
#include "document/run/LineCutter.h"
#include "document/run/ProbeExecutableType.h"
#include "document/run/ProcessRunner.h"
#include "document/run/PathMacros.h"
#include "document/run/tests/RunTestSupport.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Finish delivers what is left as the last line even when that is empty. Text ending in a break
// therefore gives one extra empty line, and no input at all gives a single empty line.
QStringList Cut(const QList<QByteArray>& chunks, LineCutter::Coding coding = LineCutter::Coding::Utf8)
{
    QStringList lines;
    LineCutter cutter([&](const QString& line) { lines << line; }, coding);
    for (const QByteArray& chunk : chunks)
        cutter.Feed(chunk);
    cutter.Finish();
    return lines;
}

TEST(ProcessRunnerLines, BreaksAreCutWhereverTheChunksEnd)
{
    EXPECT_EQ(Cut({"a\r\nb\r\n"}), (QStringList{"a", "b", ""}));
    // Only CR followed by LF is one break; in the other order each ends a line of its own.
    EXPECT_EQ(Cut({"a\n\rb"}), (QStringList{"a", "", "b"}));
    EXPECT_EQ(Cut({"a\r", "\nb"}), (QStringList{"a", "b"}));
    // The cutter remembers a CR at the end of a chunk, even across an empty chunk, so the first LF
    // completes that break and only the second one starts a new line.
    EXPECT_EQ(Cut({"a\r", "", "\n", "\n"}), (QStringList{"a", "", ""}));
    EXPECT_EQ(Cut({"no break"}), (QStringList{"no break"}));
    EXPECT_EQ(Cut({}), (QStringList{""}));
}

TEST(ProcessRunnerLines, LongLinesAreCutAtWholeCharacters)
{
    const QString a256(256, QLatin1Char('a'));
    // The line is delivered as soon as it is 256 long, so the break after it ends an empty line,
    // and the rest after the break is another empty one.
    EXPECT_EQ(Cut({QByteArray(256, 'a') + "\r\n"}), (QStringList{a256, "", ""}));
    EXPECT_EQ(Cut({QByteArray(300, 'a')}), (QStringList{a256, QString(44, QLatin1Char('a'))}));

    // 300 two-byte letters, delivered one byte at a time: every character arrives whole.
    const QByteArray z = QString(300, QChar(0x017C)).toUtf8();
    QList<QByteArray> bytes;
    for (char b : z)
        bytes << QByteArray(1, b);
    // The limit counts characters, not bytes: 300 letters are 600 bytes but are cut into 256 and
    // 44.
    EXPECT_EQ(Cut(bytes), (QStringList{QString(256, QChar(0x017C)), QString(44, QChar(0x017C))}));

    // A character outside the basic plane is never split between two lines.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The emoji takes two UTF-16 units, so 255 letters and the emoji make 257. The line is allowed
    // to run one unit over the limit, and "b" starts the next line.
    const QStringList split = Cut({QByteArray(255, 'a') + emoji.toUtf8() + "b"});
    EXPECT_EQ(split, (QStringList{QString(255, QLatin1Char('a')) + emoji, "b"}));
}

TEST(ProcessRunnerLines, InvalidBytesBecomeReplacementCharacters)
{
    // The byte ff can never occur in UTF-8, while c5 begins a two-byte character whose second byte
    // never comes, which only Finish can tell. The expected literal is in two pieces because a hex
    // escape would otherwise take the b as another digit.
    EXPECT_EQ(Cut({"a\xff", "b\xc5"}), (QStringList{QString::fromUtf8("a\xEF\xBF\xBD" "b\xEF\xBF\xBD")}));
    // The ANSI code page keeps the 256-byte width.
    EXPECT_EQ(Cut({QByteArray("\xbf\xf3\xb3w") + "\r\n"}, LineCutter::Coding::Ansi), (QStringList{QString::fromUtf8("żółw"), ""}));
    // There a line that is valid UTF-8 is read as UTF-8, and only the other lines are
    // marked as read through the code page.
    QStringList lines;
    QList<bool> fromCodePage;
    // The handler asks the cutter about the line it is being given, so it needs a pointer, which
    // must be set before the first Feed.
    LineCutter* self = nullptr;
    LineCutter cutter(
        [&](const QString& line) {
            lines << line;
            fromCodePage << self->LastLineFromCodePage();
        },
        LineCutter::Coding::Ansi);
    self = &cutter;
    cutter.Feed(QByteArray("\xc2\xa9 2024\r\n\xbf\xf3\xb3w\r\nplain"));
    cutter.Finish();
    EXPECT_EQ(lines, (QStringList{QString::fromUtf8("© 2024"), QString::fromUtf8("żółw"), "plain"}));
    EXPECT_EQ(fromCodePage, (QList<bool>{false, true, false}));
}

// An MZ header of 64 bytes holds the offset of the newer header as a little-endian number at byte
// 60.
QByteArray DosHeader(quint32 newHeader)
{
    QByteArray b(64, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    qToLittleEndian<quint32>(newHeader, b.data() + 60);
    return b;
}

// The layout is 64 bytes of DOS header, a 4-byte signature, the 20-byte file header and then the
// optional header. The characteristics thus land at byte 86 and the subsystem at byte 156.
QByteArray PeFile(quint16 characteristics, quint16 subsystem)
{
    QByteArray b = DosHeader(64) + QByteArray("PE\0\0", 4) + QByteArray(20 + 240, '\0');
    qToLittleEndian<quint16>(characteristics, b.data() + 64 + 4 + 18);
    qToLittleEndian<quint16>(subsystem, b.data() + 64 + 24 + 68);
    return b;
}

QByteArray NeFile(char target)
{
    QByteArray b = DosHeader(64) + QByteArray("NE\0\0", 4) + QByteArray(60, '\0');
    // The target system is byte 54 of the NE header, here byte 118 of the file.
    b[64 + 54] = target;
    return b;
}

TEST(ProcessRunnerProbe, HeaderBytesGiveTheKind)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        ExecutableType expected;
    };
    // PE files without the executable flag, or with headers that are cut off or lie beyond the
    // end, are expected to count as console programs, subsystem 3. The truncated case keeps 100
    // bytes, enough for the characteristics at 86 but not for the subsystem at 156.
    const Case cases[] = {
        {"console", PeFile(0x0002, 3), {ekWindowsProgram, 3}},
        {"window", PeFile(0x0102, 2), {ekWindowsProgram, 2}},
        {"library", PeFile(0x2002, 2), {ekWindowsLibrary, 0}},
        {"not executable", PeFile(0x0000, 2), {ekWindowsProgram, 3}},
        {"truncated PE", PeFile(0x0002, 3).left(100), {ekWindowsProgram, 3}},
        {"os2", NeFile(1), {ekOs2Program, 0}},
        {"win16", NeFile(2), {ekWindows16, 0}},
        {"other ne", NeFile(4), {ekOtherNewExecutable, 0}},
        {"le", DosHeader(64) + QByteArray("LE\0\0", 4), {ekLinearExecutable, 0}},
        {"dos", DosHeader(64) + QByteArray("XY\0\0", 4), {ekDosProgram, 0}},
        {"short dos", QByteArray("MZ\x90\x00", 4), {ekWindowsProgram, 3}},
        {"far header", DosHeader(0xFFFFFFF0u), {ekWindowsProgram, 3}},
        {"elf", QByteArray("\x7f" "ELF\x02\x01\x01", 7), {ekElf, 0}},
        {"script", QByteArray("#!/bin/sh\necho\n"), {ekScript, 0}},
        {"text", QByteArray("hello\n"), {ekOther, 0}},
        {"empty", QByteArray(), {ekOther, 0}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        WriteFile(path, c.bytes);
        EXPECT_EQ(ProbeExecutableType(path), c.expected) << c.name;
    }
    // Subsystem 0 tells a missing file from an unreadable header, which gives 3.
    EXPECT_EQ(ProbeExecutableType(dir.filePath(QStringLiteral("missing"))), (ExecutableType{ekWindowsProgram, 0}));
}

class ProcessRunner : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty elevator makes commands with "!" fail alike on machines with and without
        // pkexec.
        environment.elevator.clear();
        environment.openDocument = [this](const QString& document) {
            opened << document;
            return true;
        };
    }
    void TearDown() override { FlushDeletes(); }

    RunResult Run(const RunCommand& command, QStringList* lines)
    {
        // Capturing the caller's list by pointer works because RunAndCapture returns only with the
        // result, when no more lines can come.
        return RunAndCapture(command, [lines](const QString& line) { *lines << line; }, environment,
                             LineCutter::Coding::Utf8);
    }
    static RunCommand Sh(const QString& script, const QStringList& args = {})
    {
        // The shell takes the first word after the script as $0, so this extra "sh" lets args
        // begin at $1.
        return {QStringLiteral("sh"), QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + args, {}};
    }

    QTemporaryDir dir;
    RunEnvironment environment;
    QStringList opened;
};

TEST_F(ProcessRunner, CommandsResolveOrFailClearly)
{
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    // The "#!" makes this a script, so without the executable bit it is refused, while the plain
    // text file below is opened as a document.
    WriteFile(dir.filePath(QStringLiteral("plain.sh")), "#!/bin/sh\n");
    WriteFile(dir.filePath(QStringLiteral("tool.sh")), "#!/bin/sh\n", true);
    WriteFile(dir.filePath(QStringLiteral("win.exe")), PeFile(0x0002, 3), true);
    WriteFile(dir.filePath(QStringLiteral("notes.txt")), "text");

    const ResolvedRun found = ResolveRun({QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("x")}, dir.path()}, environment);
    EXPECT_EQ(found.program, sh);
    EXPECT_EQ(found.arguments, (QStringList{"-c", "x"}));
    // A relative program is looked up in the folder of the command, not in the folder of the test.
    EXPECT_EQ(ResolveRun({QStringLiteral("./tool.sh"), {}, dir.path()}, environment).program, dir.filePath(QStringLiteral("tool.sh")));
    EXPECT_EQ(ResolveRun({dir.filePath(QStringLiteral("notes.txt")), {}, {}}, environment).mode, ResolvedRun::Mode::OpenDocument);

    struct Bad {
        QString program;
        const char* message;
    };
    const Bad bad[] = {
        {QStringLiteral("no-such-program-here"), "Could not find file no-such-program-here"},
        {QString(), "Could not find file "},
        {dir.path(), "is a folder"},
        {dir.filePath(QStringLiteral("plain.sh")), "File is not executable"},
        {dir.filePath(QStringLiteral("win.exe")), "Executable image is not a supported type"},
        {QStringLiteral("!sh"), "pkexec is missing"},
    };
    for (const Bad& b : bad) {
        try {
            ResolveRun({b.program, {}, dir.path()}, environment);
            // Reached only when nothing was thrown; an exception of another type passes the
            // handler below and fails the test as well.
            ADD_FAILURE() << "resolved: " << b.program.toStdString();
        } catch (const ERunError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(b.message))) << e.Message().toStdString();
        }
    }

    // Elevation puts pkexec in front of the same argument list.
    environment.elevator = QStringLiteral("/usr/bin/pkexec");
    const ResolvedRun elevated = ResolveRun({QStringLiteral("!sh"), {QStringLiteral("-c"), QStringLiteral("id; x")}, {}}, environment);
    EXPECT_EQ(elevated.program, QStringLiteral("/usr/bin/pkexec"));
    // The mark is removed and the program resolved to its full path before it becomes the first
    // argument. "id; x" stays one argument, since elevation adds no shell.
    EXPECT_EQ(elevated.arguments, (QStringList{sh, "-c", "id; x"}));
    const RunCommand typed = RunCommand::ConsoleLine(QStringLiteral("!ls | wc"), QStringLiteral("/tmp"));
    // The mark moves in front of the shell, so the whole pipe is elevated and not just ls.
    EXPECT_EQ(typed.program, QStringLiteral("!/bin/sh"));
    EXPECT_EQ(typed.arguments, (QStringList{"-c", "ls | wc"}));
}

TEST_F(ProcessRunner, CapturesMergedOutputAsLines)
{
    QStringList lines;
    RunResult result = Run(Sh(QStringLiteral("printf 'a\\r\\nb\\r\\n'; printf 'err\\n' >&2; exit 3")), &lines);
    // Both streams share one pipe, which keeps the order in which the shell wrote them. The last
    // empty line is the rest after the final break.
    EXPECT_EQ(lines, (QStringList{"a", "b", "err", ""}));
    EXPECT_EQ(result, (RunResult{RunResult::Status::Exited, 3}));

    lines.clear();
    // The octal bytes 305 274 are the letter ż in UTF-8, and 377 is invalid. Text without a line
    // break must still arrive when the program is killed right after writing it.
    result = Run(Sh(QStringLiteral("printf 'z\\305\\274\\377'; kill -KILL $$")), &lines);
    EXPECT_EQ(lines, (QStringList{QString::fromUtf8("z\xC5\xBC\xEF\xBF\xBD")}));
    EXPECT_EQ(result.status, RunResult::Status::Crashed);

    // Standard input is closed: a program that reads it ends at once.
    lines.clear();
    result = Run({QStringLiteral("cat"), {}, {}}, &lines);
    EXPECT_EQ(lines, (QStringList{""}));
    EXPECT_EQ(result, (RunResult{RunResult::Status::Exited, 0}));
}

TEST_F(ProcessRunner, ExpandedFileNamesReachTheProgramUnchanged)
{
    const QString hostile = dir.filePath(QStringLiteral("-a b''c $(touch pwned) `touch pwned` ;\"q\" %%SEARCH%%.php"));
    PathMacroValues values;
    values.fileName = hostile;
    values.search = QStringLiteral("x");
    const QStringList args = ExpandArgs(QStringLiteral("[%s]\\n %%FILE%% %%FILE_SNAME%% ''%%SEARCH%%''"), values);
    QStringList lines;
    // The run starts in dir, so if a shell ever interpreted the name, its touch would leave
    // "pwned" there. printf repeats its format for each further argument, so three values give
    // three bracketed lines.
    const RunResult result = Run({QStringLiteral("printf"), args, dir.path()}, &lines);
    EXPECT_EQ(result, (RunResult{RunResult::Status::Exited, 0}));
    EXPECT_EQ(lines, (QStringList{"[" + hostile + "]", "[./" + QFileInfo(hostile).fileName() + "]", "[x]", ""}));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pwned"))));
}

TEST_F(ProcessRunner, ElevatedRunsGoThroughTheElevatorsPipe)
{
    // env stands in for pkexec: it runs the program it is given with the same arguments.
    environment.elevator = QStandardPaths::findExecutable(QStringLiteral("env"));
    QStringList lines;
    const RunResult result = Run({QStringLiteral("!printf"), {QStringLiteral("%s|"), QStringLiteral("a b"), QStringLiteral("c")}, {}}, &lines);
    EXPECT_EQ(result.status, RunResult::Status::Exited);
    // printf applies "%s|" once per argument; a split at the space would give "a|b|c|".
    EXPECT_EQ(lines, (QStringList{"a b|c|"}));
}

TEST_F(ProcessRunner, DocumentsAreHandedToTheDesktop)
{
    WriteFile(dir.filePath(QStringLiteral("notes.txt")), "text");
    QStringList lines;
    const RunResult result = Run({dir.filePath(QStringLiteral("notes.txt")), {}, {}}, &lines);
    EXPECT_EQ(result.status, RunResult::Status::Opened);
    // Nothing is captured for a document, so even the usual empty last line is absent.
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(opened, QStringList{dir.filePath(QStringLiteral("notes.txt"))});
}

// A child that closes its output and runs on counts as still running and is ended; one
// that ignores the request to end is killed.
TEST_F(ProcessRunner, ChildThatOutlivesItsOutputIsEnded)
{
    for (const char* script : {"echo $$; exec >&- 2>&-; exec sleep 60",
                               "trap '' TERM; echo $$; exec >&- 2>&-; exec sleep 60"}) {
        const ResolvedRun resolved = ResolveRun(Sh(QString::fromLatin1(script)), environment);
        ProcessRun run(LineCutter::Coding::Utf8);
        // The child must already be gone when the result arrives, which is why ProcessGone is
        // asked below without waiting.
        run.SetEndSynchronously(true);
        run.SetTimings(0, 50);
        QStringList lines;
        std::optional<RunResult> result;
        run.OnLine = [&](const QString& line) { lines << line; };
        QObject::connect(&run, &ProcessRun::Finished, [&](RunResult r) { result = r; });
        run.Start(resolved, environment);
        ASSERT_TRUE(WaitUntil([&] { return result.has_value(); })) << script;
        EXPECT_EQ(result->status, RunResult::Status::StillRunning);
        // The first line is the process id, and the second is the empty rest after its break.
        ASSERT_EQ(lines.size(), 2) << script;
        const qint64 pid = lines[0].toLongLong();
        EXPECT_TRUE(ProcessGone(pid)) << script;
    }
}

TEST_F(ProcessRunner, WorkerThreadsRunAndCaptureAMillionLines)
{
    qint64 count = 0;
    QString last;
    std::optional<RunResult> result;
    // The main thread blocks in wait below and turns no event loop, so the run has to work
    // entirely on its own thread. The captured variables need no lock because they are read only
    // after the worker has finished.
    QThread* worker = QThread::create([&] {
        result = RunAndCapture({QStringLiteral("seq"), {QStringLiteral("1"), QStringLiteral("1000000")}, {}},
                               [&](const QString& line) {
                                   ++count;
                                   if (!line.isEmpty())
                                       last = line;
                               },
                               environment, LineCutter::Coding::Utf8);
    });
    worker->start();
    ASSERT_TRUE(worker->wait(QDeadlineTimer(120000)));
    delete worker;
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, RunResult::Status::Exited);
    // One million numbers and the empty line after the last break, which the handler keeps out of
    // last.
    EXPECT_EQ(count, 1000001);
    EXPECT_EQ(last, QStringLiteral("1000000"));
}

}  // namespace
