// The background check of Pascal documents over the interpreter's compile: a private
// interpreter per check, run on the check's worker, reading the units a document uses from
// the program's folders; the finding names the unit and line the document is marked at.

#include "document/PlainTextView.h"
#include "document/run/PascalCompileCheck.h"
#include "document/run/WariantyConfigFile.h"
#include "document/run/XParser.h"
#include "document/run/tests/RunTestSupport.h"
#include "platform/testing/FakeAppServices.h"
#include "scripting/ScriptUnits.h"
#include "scripting/host/PascalCompileService.h"
#include "scripting/host/ScriptFiles.h"
#include "storage/database/LumConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <mutex>

namespace {

// The compile service, noting the threads it was called on.
class WatchedCompile : public IPascalCompileCheck {
public:
    explicit WatchedCompile(const QString& programFolder) : FService(GlobalScriptAdapter(), programFolder) {}
    std::optional<QString> CompileError(const QString& Source) override
    {
        {
            std::lock_guard lock(FMutex);
            FThreads << QThread::currentThread();
        }
        return FService.CompileError(Source);
    }
    QList<QThread*> Threads()
    {
        std::lock_guard lock(FMutex);
        return FThreads;
    }

private:
    TPascalCompileService FService;
    std::mutex FMutex;
    QList<QThread*> FThreads;
};

class XParserPascal : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(QFileInfo(TWariantyConfigFile::FilePath()).path());
        WriteFile(TWariantyConfigFile::FilePath(),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sfiles>\n <file lexername=\"Pascal\">\n"
                  "  <compiler name=\"Internal Pascal\"/>\n </file>\n</sfiles>\n");
        app.config = &config;
        QDir().mkpath(dir.filePath(QStringLiteral("prog/data")));
        WriteFile(dir.filePath(QStringLiteral("prog/data/Narzedzia.pas")),
                  "unit Narzedzia;\n\nfunction Podwoj(x: Integer): Integer;\nbegin\n  Result := x * 2;\nend;\n\nend.\n");
        WriteFile(dir.filePath(QStringLiteral("prog/Zepsuty.pas")), "unit Zepsuty;\n\nfunction F: Integer;\nbegin\n  Result := ;\nend;\n\nend.\n");
        WriteFile(dir.filePath(QStringLiteral("prog/Ukryty.oms")), "");
        compile = std::make_shared<WatchedCompile>(dir.filePath(QStringLiteral("prog/")));
        RegisterPascalCompileCheck(compile);
    }
    void TearDown() override
    {
        RegisterPascalCompileCheck(nullptr);
        QFile::remove(TWariantyConfigFile::FilePath());
    }

    // The findings of one check of `text`, as "line: message".
    QStringList Check(const QString& text)
    {
        PlainTextView view;
        view.file = dir.filePath(QStringLiteral("skrypt.pas"));
        view.key = QStringLiteral("pascal");
        view.text.SetTextStr(text);
        TWariantyConfigFile variants(&view);
        variants.LoadWarianty(view.key, cache);
        variants.SetWariantName(QStringLiteral("internal pascal"));
        TXParser parser(view, variants);
        int done = 0;
        parser.onParseDone = [&](TXParser*) { ++done; };
        EXPECT_TRUE(parser.Run());
        EXPECT_TRUE(WaitUntil([&] { return done == 1; }, 60000));
        QStringList all;
        for (int i = 0; i < parser.LA().size(); ++i)
            all << parser.LB().at(i) + QStringLiteral(": ") + parser.LA().at(i);
        return all;
    }

    QTemporaryDir dir;
    TLumConfig config{dir.filePath(QStringLiteral("config.db")), false};
    FakeAppServices app;
    TXMLBuffers cache;
    std::shared_ptr<WatchedCompile> compile;
};

TEST_F(XParserPascal, AnErrorIsFoundAtItsLineByACompileOnTheWorker)
{
    const QStringList findings = Check(QStringLiteral("program p;\nuses Narzedzia;\nbegin\n  x := Podwoj(2);\nend.\n"));
    ASSERT_EQ(findings.size(), 1);
    EXPECT_TRUE(findings[0].startsWith(QLatin1String("4: Error in unit '"))) << findings[0].toStdString();
    EXPECT_TRUE(findings[0].contains(QLatin1String("on line 4"))) << findings[0].toStdString();
    ASSERT_FALSE(compile->Threads().isEmpty());
    EXPECT_NE(compile->Threads().last(), QCoreApplication::instance()->thread());

    // A unit from data/, and one shipped only as ".oms", compile clean.
    EXPECT_EQ(Check(QStringLiteral("program p;\nuses Narzedzia, Ukryty;\nvar x: Integer;\nbegin\n  x := Podwoj(2);\nend.\n")),
              QStringList());
    // An error inside a used unit names that unit; its line is past the document's end, so
    // the mark goes to the document's last line.
    const QStringList inUnit = Check(QStringLiteral("program p;\nuses Zepsuty;\nbegin\nend."));
    ASSERT_EQ(inUnit.size(), 1);
    EXPECT_TRUE(inUnit[0].startsWith(QLatin1String("4: Error in unit 'Zepsuty' on line 5"))) << inUnit[0].toStdString();
}

// Script files: names kept as written, codings, and the line breaks scripts get.
TEST(ScriptFiles, LoadScriptReadsTheFileAsWrittenInItsCoding)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    WriteFile(folder + QStringLiteral("Plugin.pas"), "begin\nend.");
    WriteFile(folder + QStringLiteral("cp1250.pas"), QByteArray("// \xB9\xEA\r\n"));  // "ąę" in the ANSI code page
    WriteFile(folder + QStringLiteral("utf16.pas"), QByteArray("\xFF\xFE/\0/\0 \0\x05\x01\n\0", 12));
    WriteFile(folder + QStringLiteral("utf8.pas"), "\xEF\xBB\xBF// \xC5\xBC\n");
    EXPECT_EQ(LoadScript(QStringLiteral("Plugin.pas"), folder), QStringLiteral("begin\r\nend.\r\n"));
    EXPECT_EQ(LoadScript(folder + QStringLiteral("Plugin.pas"), {}), QStringLiteral("begin\r\nend.\r\n"));
    EXPECT_EQ(LoadScript(QStringLiteral("plugin.pas"), folder), QString());
    EXPECT_EQ(LoadScript(QStringLiteral("cp1250.pas"), folder), QStringLiteral("// ąę\r\n"));
    EXPECT_EQ(LoadScript(QStringLiteral("utf16.pas"), folder), QStringLiteral("// ą\r\n"));
    EXPECT_EQ(LoadScript(QStringLiteral("utf8.pas"), folder), QStringLiteral("// ż\r\n"));
    EXPECT_EQ(LoadScript(QStringLiteral("none.pas"), folder), QString());
    EXPECT_EQ(LoadScript(QString(), folder), QString());

    // Unit names that could reach outside the folders are no units.
    WriteFile(dir.filePath(QStringLiteral("out.pas")), "unit out; end.");
    QDir().mkpath(folder + QStringLiteral("prog"));
    for (const char* name : {"../out", "/etc/passwd", "prog/../../out", ""}) {
        QString source;
        bool done = false;
        FindUnitSource(ScriptSourceFolders(folder + QStringLiteral("prog")), QString::fromLatin1(name), source, done);
        EXPECT_FALSE(done) << name;
    }
}

}  // namespace
