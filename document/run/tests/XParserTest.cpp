/*
 * Checks TXParser, which checks a document's syntax in the background, with the real php and tidy
 * programs and with Pascal compiles played by small classes. Document joins a text view, its
 * variants and a parser; Check starts a run, turns the event loop until it is over and demands
 * exactly one completion callback. Findings arrive as two parallel lists, line numbers in LB and
 * messages in LA. The fixture writes a variants file naming real and scripted compilers, and
 * Switch turns single checkers on or off.
 */
#include "document/run/XParser.h"

#include "document/PlainTextView.h"
#include "document/run/PascalCompileCheck.h"
#include "document/run/WariantyConfigFile.h"
#include "document/run/tests/RunTestSupport.h"
#include "engine/ecMemoStrings.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"
#include "storage/database/LumConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// A document window as far as its checker goes: text, name, language, chosen variant.
struct Document {
    // The variants point at the view and the parser refers to both, so this order of declaration
    // lets the parser be destroyed first.
    PlainTextView view;
    TWariantyConfigFile variants{&view};
    // Held by pointer so that a test can free the parser alone, as a closing window would, and
    // still read done afterwards.
    std::unique_ptr<TXParser> parser = std::make_unique<TXParser>(view, variants);
    int done = 0;

    Document(TXMLBuffers& cache, const QString& file, const QString& syntax, const QString& text,
             const QString& variant = {})
    {
        view.file = file;
        view.key = syntax;
        view.text.SetTextStr(text);
        variants.LoadWarianty(syntax, cache);
        // The name can be found only after the load above; an empty one leaves no variant chosen.
        if (!variant.isEmpty())
            variants.SetWariantName(variant);
        parser->onParseDone = [this](TXParser* sender) {
            EXPECT_EQ(sender, parser.get());
            ++done;
        };
    }
    bool Check()
    {
        const int before = done;
        if (!parser->Run())
            return false;
        // The callback must have come by the time the parser is inactive, and only once: a second
        // or missing call makes the count differ from before + 1. Real interpreters may be slow,
        // hence two minutes.
        return WaitUntil([&] { return !parser->Active(); }, 120000) && done == before + 1;
    }
    QStringList Findings() const
    {
        QStringList all;
        // Entries with the same index belong together, giving texts such as "4: message".
        for (int i = 0; i < parser->LA().size(); ++i)
            all << parser->LB().at(i) + QStringLiteral(": ") + parser->LA().at(i);
        return all;
    }
};

class XParser : public ::testing::Test {
protected:
    void SetUp() override
    {
        php = QStandardPaths::findExecutable(QStringLiteral("php"));
        ASSERT_FALSE(php.isEmpty()) << "php-cli is needed";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty()) << "tidy is needed";
        // The script is called php so that a check accepts it as an interpreter. It stores its
        // process id, which exec then hands on to the sleep, so a test can watch the running
        // program itself.
        WriteFile(dir.filePath(QStringLiteral("php")),
                  "#!/bin/sh\necho $$ > \"" + dir.filePath(QStringLiteral("pid")).toUtf8() + "\"\nexec sleep 60\n", true);
        // This one leaves a file behind when run, which lets a test prove that it was not.
        WriteFile(dir.filePath(QStringLiteral("record")),
                  "#!/bin/sh\necho ran > \"" + dir.filePath(QStringLiteral("ran")).toUtf8() + "\"\n", true);
        // The "Missing" path also ends in php, so it is turned down because the file does not
        // exist and not because of its name. "Internal Pascal" has no program at all and depends
        // on the registered compile.
        const QByteArray variants = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sfiles>\n"
                                    " <file lexername=\"PHP|HTML\">\n"
                                    "  <compiler name=\"Lint\"><field name=\"compiler\" value=\"" + php.toUtf8() + "\"/></compiler>\n"
                                    "  <compiler name=\"Record\"><field name=\"compiler\" value=\"" + dir.filePath(QStringLiteral("record")).toUtf8() + "\"/></compiler>\n"
                                    "  <compiler name=\"Missing\"><field name=\"compiler\" value=\"" + dir.filePath(QStringLiteral("none/php")).toUtf8() + "\"/></compiler>\n"
                                    "  <compiler name=\"Sleepy\"><field name=\"compiler\" value=\"" + dir.filePath(QStringLiteral("php")).toUtf8() + "\"/></compiler>\n"
                                    " </file>\n"
                                    " <file lexername=\"Pascal\">\n"
                                    "  <compiler name=\"Internal Pascal\"/>\n"
                                    "  <compiler name=\"fpc\"><field name=\"compiler\" value=\"/usr/bin/fpc\"/></compiler>\n"
                                    " </file>\n</sfiles>\n";
        QDir().mkpath(QFileInfo(TWariantyConfigFile::FilePath()).path());
        WriteFile(TWariantyConfigFile::FilePath(), variants);
        app.config = &config;
    }
    void TearDown() override
    {
        // The variants file and the registered compile are shared by the whole process and would
        // otherwise reach the next test.
        QFile::remove(TWariantyConfigFile::FilePath());
        RegisterPascalCompileCheck(nullptr);
    }

    void Switch(const char* key, bool on) { config.SetValueBool(QStringLiteral("Automat"), QString::fromLatin1(key), on); }
    // A check works on a temporary copy of the text; an empty list shows that the copies were
    // removed.
    QStringList Copies() const
    {
        return QDir(Folders().tempFolder).entryList({QStringLiteral("check-*")}, QDir::Files);
    }

    QTemporaryDir dir;
    QString php;
    // Declared before app, which points at it, so it is destroyed after app.
    TLumConfig config{dir.filePath(QStringLiteral("config.db")), false};
    FakeAppServices app;
    TXMLBuffers cache;
};

TEST_F(XParser, PhpLintNamesTheDocumentWhateverItsNameAndLeavesNoCopy)
{
    // A PHP document is also checked as HTML, so this leaves the findings of the lint alone.
    Switch("DynSyntaxHTML", false);
    // The spaces, quotes and command substitution would break up or run if the name ever passed
    // through a shell. No such file is written; the text comes from the view.
    const QString name = dir.filePath(QStringLiteral("-my \"site\" $(touch pwned) 'x'.php"));
    Document doc(cache, name, QStringLiteral("php"), QStringLiteral("<?php\n$a = 1;\n$b = 2\necho $b;\n"),
                 QStringLiteral("lint"));
    ASSERT_TRUE(doc.Check());
    ASSERT_EQ(doc.parser->LB(), QStringList{QStringLiteral("4")}) << doc.Findings().join(u'\n').toStdString();
    EXPECT_TRUE(doc.parser->LA()[0].startsWith(QLatin1String("PHP Parse error:")));
    // The lint reads a copy, yet the message must name the document.
    EXPECT_TRUE(doc.parser->LA()[0].endsWith(QStringLiteral(" in ") + name + QStringLiteral(" on line 4")))
        << doc.parser->LA()[0].toStdString();
    EXPECT_EQ(Copies(), QStringList());
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));

    // A correct text clears the findings.
    doc.view.text.SetTextStr(QStringLiteral("<?php\necho 1;\n"));
    ASSERT_TRUE(doc.Check());
    EXPECT_EQ(doc.Findings(), QStringList());
}

TEST_F(XParser, NoCheckStartsWhereLanguageVariantOrInterpreterDoNotAllowOne)
{
    // The "internal pascal" case below relies on there being no registered compile.
    RegisterPascalCompileCheck(nullptr);
    struct Case {
        const char* file;
        const char* syntax;
        const char* variant;
    };
    const Case cases[] = {
        {"a.php", "php", ""},           // no variant
        {"a.php", "php", "record"},     // not a PHP interpreter
        {"a.php", "php", "missing"},    // no such file
        {"a.pas", "pascal", "fpc"},     // not the internal interpreter
        {"a.pas", "pascal", "internal pascal"},  // the interpreter did not register
        {"a.css", "css", ""},
        {"a.js", "javascript", "lint"},
    };
    for (const Case& c : cases) {
        // The text is wrong as PHP in every case, so a check that started after all would have
        // something to report.
        Document doc(cache, dir.filePath(QString::fromLatin1(c.file)), QString::fromLatin1(c.syntax),
                     QStringLiteral("<?php echo ;"), QString::fromLatin1(c.variant));
        EXPECT_FALSE(doc.parser->Run()) << c.file << " " << c.variant;
        EXPECT_FALSE(doc.parser->Active());
        // Gives a callback that was queued by mistake the chance to arrive before done is
        // compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(doc.done, 0);
    }
}

TEST_F(XParser, HtmlRunsTheCheckerAndLintsOnlyWithAPhpInterpreter)
{
    const QString text = QStringLiteral("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n"
                                        "<p>a</div>\n<?php echo ; ?>\n</body></html>\n");
    Document none(cache, dir.filePath(QStringLiteral("a.html")), QStringLiteral("html"), text);
    ASSERT_TRUE(none.Check());
    EXPECT_EQ(none.parser->LB(), QStringList{QStringLiteral("3")}) << none.Findings().join(u'\n').toStdString();
    EXPECT_TRUE(none.parser->LA().value(0).contains(QLatin1String("</div>")));

    // Another program of the variant is not run by a check.
    Document record(cache, dir.filePath(QStringLiteral("b.html")), QStringLiteral("html"), text, QStringLiteral("record"));
    ASSERT_TRUE(record.Check());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ran"))));
    EXPECT_EQ(record.parser->LB(), QStringList{QStringLiteral("3")});

    Document lint(cache, dir.filePath(QStringLiteral("c.html")), QStringLiteral("html"), text, QStringLiteral("lint"));
    ASSERT_TRUE(lint.Check());
    // The findings of the HTML checker come first, followed by those of the lint.
    EXPECT_EQ(lint.parser->LB(), (QStringList{QStringLiteral("3"), QStringLiteral("4")}))
        << lint.Findings().join(u'\n').toStdString();
}

TEST_F(XParser, SwitchedOffChecksStillReportTheirEnd)
{
    Document xml(cache, dir.filePath(QStringLiteral("a.xml")), QStringLiteral("xml"), QStringLiteral("<a>\n<b>\n</a>\n"));
    ASSERT_TRUE(xml.Check());
    ASSERT_EQ(xml.parser->LB(), QStringList{QStringLiteral("3")});
    EXPECT_TRUE(xml.parser->LA()[0].startsWith(QLatin1String("Opening and ending tag mismatch: b line 2 and a Line: 3 ")));

    // Off, the XML check keeps the findings it had, and still ends.
    Switch("DynSyntaxXML", false);
    xml.view.text.SetTextStr(QStringLiteral("<a/>"));
    ASSERT_TRUE(xml.Check());
    EXPECT_EQ(xml.parser->LB(), QStringList{QStringLiteral("3")});
    Switch("DynSyntaxXML", true);
    ASSERT_TRUE(xml.Check());
    EXPECT_EQ(xml.Findings(), QStringList());

    // Off, the PHP document's checks clear the findings and run nothing.
    Document doc(cache, dir.filePath(QStringLiteral("a.php")), QStringLiteral("php"), QStringLiteral("<?php\necho ;\n"),
                 QStringLiteral("lint"));
    ASSERT_TRUE(doc.Check());
    EXPECT_FALSE(doc.parser->LA().isEmpty());
    // With both switches off there is nothing to run, yet Run still succeeds and the callback
    // comes, since Check demands it.
    Switch("DynSyntaxHTML", false);
    Switch("DynSyntaxPHP", false);
    ASSERT_TRUE(doc.Check());
    EXPECT_EQ(doc.Findings(), QStringList());
}

TEST_F(XParser, MissingCheckersFindNothing)
{
    // Leaves only the HTML checker, whose program is then replaced by one that does not exist. The
    // run must end normally, without a finding about the program itself.
    Switch("DynSyntaxPHP", false);
    Document doc(cache, dir.filePath(QStringLiteral("a.html")), QStringLiteral("html"), QStringLiteral("<p>a</div>\n"));
    doc.parser->SetTidyProgram(QStringLiteral("taldrix-no-such-checker"));
    ASSERT_TRUE(doc.Check());
    EXPECT_EQ(doc.Findings(), QStringList());
}

TEST_F(XParser, TwoDocumentsOfTheSameNameKeepTheirOwnFindings)
{
    Switch("DynSyntaxHTML", false);
    const QString first = dir.filePath(QStringLiteral("one/index.php"));
    const QString second = dir.filePath(QStringLiteral("two/index.php"));
    Document a(cache, first, QStringLiteral("php"), QStringLiteral("<?php\necho ;\n"), QStringLiteral("lint"));
    Document b(cache, second, QStringLiteral("php"), QStringLiteral("<?php\n\n\n\necho ;\n"), QStringLiteral("lint"));
    ASSERT_TRUE(a.parser->Run());
    ASSERT_TRUE(b.parser->Run());
    ASSERT_TRUE(WaitUntil([&] { return a.done == 1 && b.done == 1; }, 120000));
    ASSERT_EQ(a.parser->LB(), QStringList{QStringLiteral("2")});
    ASSERT_EQ(b.parser->LB(), QStringList{QStringLiteral("5")});
    EXPECT_TRUE(a.parser->LA()[0].contains(first + QStringLiteral(" on line 2")));
    EXPECT_TRUE(b.parser->LA()[0].contains(second + QStringLiteral(" on line 5")));
}

// The window waits for a running check before it closes: the check's program is ended,
// the wait is bounded and nothing of the check arrives afterwards.
TEST_F(XParser, ClosingDuringACheckEndsItsProgramAndDropsItsResult)
{
    Switch("DynSyntaxHTML", false);
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    const auto startedProgram = [&] {
        qint64 pid = 0;
        EXPECT_TRUE(WaitUntil([&] {
            QFile f(pidFile);
            // The script creates the file before it writes the number; an empty file reads as 0
            // and the wait goes on.
            pid = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
            return pid > 0;
        }));
        // Removed so that the next run cannot be mistaken for this one by reading the old number.
        QFile::remove(pidFile);
        return pid;
    };

    // This variant runs the sleeping script, so the check is certainly still going when it is
    // stopped.
    Document doc(cache, dir.filePath(QStringLiteral("a.php")), QStringLiteral("php"), QStringLiteral("<?php\n"),
                 QStringLiteral("sleepy"));
    ASSERT_TRUE(doc.parser->Run());
    const qint64 pid = startedProgram();
    // While it is checked, the copy is the user's alone and keeps the document's extension.
    const QStringList copies = Copies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(copies[0].endsWith(QLatin1String(".php")));
    // None of the four bits for reading or writing by group and others may be set.
    EXPECT_EQ(QFile::permissions(QDir(Folders().tempFolder).filePath(copies[0]))
                  & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(doc.parser->Terminate());
    // Asked without waiting, because Terminate returns true only when the check and its program
    // have ended.
    EXPECT_TRUE(ProcessGone(pid));
    EXPECT_FALSE(doc.parser->Active());
    QCoreApplication::processEvents();
    // A result queued before the stop would have been delivered by the line above.
    EXPECT_EQ(doc.done, 0);
    EXPECT_EQ(Copies(), QStringList());

    // Freed while checking, as a closing window frees it.
    ASSERT_TRUE(doc.parser->Run());
    const qint64 second = startedProgram();
    // The destructor stops the check in the same way, so the program is gone as soon as reset
    // returns.
    doc.parser.reset();
    EXPECT_TRUE(ProcessGone(second));
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.done, 0);
    EXPECT_EQ(Copies(), QStringList());
}

// Stands in for the compiler: it keeps the source it was handed and answers with the error set by
// the test, where no value means that the text compiled. Both members are touched by the test only
// between checks, as CompileError runs on the check's thread.
class RecordingPascal : public IPascalCompileCheck {
public:
    std::optional<QString> error;
    QString source;
    std::optional<QString> CompileError(const QString& Source) override
    {
        source = Source;
        return error;
    }
};

TEST_F(XParser, PascalGoesThroughTheRegisteredCompile)
{
    auto pascal = std::make_shared<RecordingPascal>();
    RegisterPascalCompileCheck(pascal);
    Document doc(cache, dir.filePath(QStringLiteral("a.pas")), QStringLiteral("pascal"),
                 QStringLiteral("begin\n  x := 1;\nend.\n"), QStringLiteral("internal pascal"));
    pascal->error = QStringLiteral("Error in unit 'main' on line 2 : Unknown identifier 'x'");
    ASSERT_TRUE(doc.Check());
    EXPECT_EQ(pascal->source, QStringLiteral("begin\n  x := 1;\nend.\n"));
    // The line number is taken out of the message, which itself is kept whole.
    EXPECT_EQ(doc.Findings(), QStringList{QStringLiteral("2: Error in unit 'main' on line 2 : Unknown identifier 'x'")});
    pascal->error = QStringLiteral("Internal error");
    ASSERT_TRUE(doc.Check());
    EXPECT_EQ(doc.parser->LB(), QStringList{QStringLiteral("1")});
    pascal->error.reset();
    ASSERT_TRUE(doc.Check());
    EXPECT_EQ(doc.Findings(), QStringList());
}

// A compile that blocks until the test lets it go.
class BlockingPascal : public IPascalCompileCheck {
public:
    // Guards go. The flag entered is atomic instead, because the test polls it without taking the
    // lock.
    std::mutex mutex;
    std::condition_variable released;
    bool go = false;
    std::atomic<bool> entered{false};
    std::optional<QString> CompileError(const QString&) override
    {
        entered = true;
        std::unique_lock lock(mutex);
        // The condition is tested under the lock, so a release that comes before the wait is not
        // lost and a stray wake-up does not end it.
        released.wait(lock, [this] { return go; });
        return QStringLiteral("Error in unit 'main' on line 1 : late");
    }
};

// A check that outlives the wait of its closing window ends on its own later, touching
// neither the freed checker nor its window.
TEST_F(XParser, ACheckOutlivingTheWaitNeverTouchesTheFreedChecker)
{
    auto pascal = std::make_shared<BlockingPascal>();
    RegisterPascalCompileCheck(pascal);
    // Tells when the last owner has let go without being an owner itself.
    std::weak_ptr<BlockingPascal> watch = pascal;
    {
        Document doc(cache, dir.filePath(QStringLiteral("a.pas")), QStringLiteral("pascal"), QStringLiteral("begin end."),
                     QStringLiteral("internal pascal"));
        ASSERT_TRUE(doc.parser->Run());
        // Once inside the compile the check cannot be interrupted, which is the state the steps
        // below need.
        ASSERT_TRUE(WaitUntil([&] { return pascal->entered.load(); }));
        doc.parser->SetTerminateWait(0);
        // With a wait of 0 the call gives up at once and says that the check is still running.
        EXPECT_FALSE(doc.parser->Terminate());
        // The parser goes while its thread is still in the compile; the end of the block then
        // destroys the view and the variants too.
        doc.parser.reset();
    }
    // Together with the reset below this drops the owners on the test's side, leaving the check's
    // thread as the last one.
    RegisterPascalCompileCheck(nullptr);
    {
        std::lock_guard lock(pascal->mutex);
        pascal->go = true;
    }
    pascal->released.notify_all();
    pascal.reset();
    // The check's thread lets go of the compile as the last thing it does.
    EXPECT_TRUE(WaitUntil([&] { return watch.expired(); }));
    // Anything the finished thread queued for the freed parser would be delivered here, while the
    // fixture still stands.
    QCoreApplication::processEvents();
}

TEST_F(XParser, ATenMegabyteDocumentIsChecked)
{
    Switch("DynSyntaxHTML", false);
    QString text = QStringLiteral("<?php\n");
    const QString line = QStringLiteral("$zmienna = 'Zażółć gęślą jaźń';\n");
    // The size counts UTF-16 units; the Polish letters take two bytes each in UTF-8, so the copy
    // on disk is larger still.
    while (text.size() < 10 * 1024 * 1024)
        text += line;
    text += QStringLiteral("echo ;\n");
    Document doc(cache, dir.filePath(QStringLiteral("big.php")), QStringLiteral("php"), text, QStringLiteral("lint"));
    ASSERT_TRUE(doc.Check());
    // The error is on the last written line. The text ends with a break, which adds an empty line
    // to Count, hence the minus one.
    EXPECT_EQ(doc.parser->LB(), QStringList{QString::number(doc.view.text.Count() - 1)})
        << doc.Findings().join(u'\n').toStdString();
}

}  // namespace
