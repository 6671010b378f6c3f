// Every kind of file the program writes, written while the disk fills up and into a folder
// that takes no files: each writer reports the failure, the file it would have replaced is
// byte for byte as it was, and nothing of the attempt is left beside it.

#include "app/ClipboardSlots.h"
#include "app/results/ResultsExport.h"
#include "app/results/ResultsTableModel.h"
#include "app/update/UpdateAnswer.h"
#include "editing/highlight/ecDictionary.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/Component.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/Stream.h"
#include "platform/testing/Unprivileged.h"
#include "storage/LumFMIniFiles.h"
#include "workspace/LumSFileXML.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Runs a write; true when the writer said it failed, by its answer or by an exception.
bool Refused(const std::function<bool()>& write)
{
    try {
        return !write();
    } catch (const Exception&) {
        return true;
    } catch (const std::exception&) {
        return true;
    }
}

// A long text: every writer below writes more than the file size limit lets through.
const QString kLong = QString(3000, u'ż');

struct Writer {
    const char* what;
    const char* fileName;
    // The file as the user has it; empty: made by the writer itself before the test.
    QByteArray old;
    // Writes kLong (or as much) into the file at the path; false when it reported failure.
    std::function<bool(const QString& path)> write;
};

std::vector<Writer> Writers()
{
    return {
        {"settings file", "config.ini", "[Settings]\nCodePage=1250\n",
         [](const QString& path) {
             TMemIniFile ini(path);
             ini.WriteString(QStringLiteral("Settings"), QStringLiteral("Long"), kLong);
             ini.UpdateFile();
             return true;
         }},
        {"program settings file", "program.ini", "[Program]\nA=1\n",
         [](const QString& path) {
             TLumIniFile ini(path, QString());
             ini.WriteString(QStringLiteral("Program"), QStringLiteral("Long"), kLong);
             return ini.SaveFile(path, QString());
         }},
        {"registry", "registry.ini", {},
         [](const QString& path) {
             Registry reg(path);
             RegValue value;
             value.type = RegDataType::String;
             value.text = kLong;
             return reg.Write(QStringLiteral("Software\\Test"), QStringLiteral("Long"), value);
         }},
        {"lexer library", "LexLib.lxl", {},
         [](const QString& path) {
             TComponent owner;
             auto* library = new TSyntaxManager(&owner);
             library->SetName(QStringLiteral("SyntaxManager"));
             for (int i = 0; i < 40; ++i)
                 library->AddAnalyzer()->SetLexerName(QStringLiteral("Lexer number %1").arg(i));
             library->SaveToFile(path);
             return true;
         }},
        {"dictionary", "words.dic", {},
         [](const QString& path) {
             TecDictionary dictionary;
             TecDictionaryWords* words = dictionary.Add(QStringLiteral("Lista"), QString());
             words->SetActive(true);
             for (int i = 0; i < 300; ++i)
                 words->AddWord(QStringLiteral("słowo%1").arg(i));
             words->Save(path);
             return true;
         }},
        {"export of results", "results.csv", "a;b\n",
         [](const QString& path) {
             ResultsTableModel model;
             model.Reset({QStringLiteral("Plik"), QStringLiteral("Opis")}, 1);
             for (int i = 0; i < 100; ++i)
                 model.AddResult({QStringLiteral("plik%1.c").arg(i), kLong.left(50)});
             ExportResults(model, ResultsFormat::Csv, path);
             return true;
         }},
        {"variants file", "sfiles.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sfiles><file lexername=\"C\"><compiler name=\"gcc\">"
         "<field name=\"compiler\" caption=\"Plik kompilatora:\" value=\"gcc\" filter=\"*.*\"/></compiler></file></sfiles>\n",
         [](const QString& path) {
             TLumSFileXML file(path);
             const TVariantFields fields{{QStringLiteral("compiler"), QStringLiteral("Plik kompilatora:"), kLong,
                                          QStringLiteral("*.*")}};
             return file.SaveVariantData(QStringLiteral("C"), QStringLiteral("gcc"), fields, false);
         }},
        {"update answer", "update.txt", "run@a\r\n",
         [](const QString& path) { return UpdateAnswerFile(path).Write({QStringLiteral("get@") + kLong}); }},
        {"clipboard slot", "clipboard1.txt", "old slot\r\n",
         [](const QString& path) {
             ClipboardSlots slots;
             slots.SetText(1, kLong);
             slots.Save(1, path);
             return true;
         }},
        {"document text (file stream)", "document.txt", "old text\n",
         [](const QString& path) {
             TFileStream out(path, TFileStream::fmCreate);
             out.Write(kLong.toUtf8());
             out.Commit();
             return true;
         }},
        {"side file (replacing stream)", "state.ini", "old state\n",
         [](const QString& path) {
             TFileStream out(path, TFileStream::fmReplace);
             out.Write(kLong.toUtf8());
             out.Commit();
             return true;
         }},
    };
}

// The process may write no more than a few bytes into any file while it lives: a disk that
// fills in the middle of a write, without the signal that would end the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t Limit)
    {
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FSaved);
        rlimit small = FSaved;
        small.rlim_cur = Limit;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FSignal);
    }

private:
    rlimit FSaved{};
    void (*FSignal)(int) = nullptr;
};

// Each writer on a file of its own in a folder of its own; `spoil` makes the disk refuse
// and returns what undoes it. The folder holds afterwards exactly what it held before.
void RunEveryWriter(const std::function<std::function<void()>(const QString& folder)>& spoil)
{
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(w.fileName));
        if (w.old.isEmpty()) {
            // The writer's own file as a first run left it.
            ASSERT_TRUE(w.write(path));
        } else {
            Put(path, w.old);
        }
        const QByteArray before = ReadAll(path);
        const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        bool refused = false;
        {
            const std::function<void()> undo = spoil(dir.path());
            refused = Refused([&] { return w.write(path); });
            undo();
        }
        EXPECT_TRUE(refused) << "the writer reported success";
        EXPECT_EQ(ReadAll(path), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
    }
}

}  // namespace

TEST(WriteFailures, FullDiskLeavesEveryFileAsItWas)
{
    RunEveryWriter([](const QString&) {
        auto limit = std::make_shared<FileSizeLimit>(512);
        return [limit]() mutable { limit.reset(); };
    });
}

TEST(WriteFailures, ReadOnlyFolderLeavesEveryFileAsItWas)
{
    TALDRIX_UNPRIVILEGED_ONLY();
    RunEveryWriter([](const QString& folder) {
        const QByteArray name = QFile::encodeName(folder);
        ::chmod(name.constData(), 0555);
        return [name] { ::chmod(name.constData(), 0700); };
    });
}
