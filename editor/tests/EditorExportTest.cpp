// Copying and exporting go through the exporters registered from above: which exporter
// the editor asks for, what it tells it, and that it frees it even when saving fails.

#include "editor/ecSyntMemoCore.h"
#include "editor/testing/FakeEditorServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

class SelectingCore : public TSyntMemoCore {
public:
    void Select(int start, int length)
    {
        FSelStart = start;
        FSelLength = length;
    }
};

}  // namespace

TEST(EditorExport, CopyTakesThePlainOrTheRtfExporterAndNeedsASelection)
{
    FakeEditorServices services;
    SelectingCore e;
    e.SetText(QStringLiteral("one two"));
    e.CopyToClipboard();
    EXPECT_TRUE(services.calls.isEmpty());

    e.Select(0, 3);
    e.CopyToClipboard();
    e.SetOptions(e.Options() | soCopyAsRTF);
    e.CopyToClipboard();
    EXPECT_EQ(services.calls, (QStringList{"PlainText: ExportSelection", "PlainText: SaveToClipboard",
                                           "PlainText: freed", "Rtf: ExportSelection", "Rtf: SaveToClipboard",
                                           "Rtf: freed"}));
}

TEST(EditorExport, ExportToFileExportsAllAndPassesFailuresOn)
{
    FakeEditorServices services;
    TSyntMemoCore e;
    e.ExportToHTML(QStringLiteral("a.html"));
    services.failSave = true;
    EXPECT_THROW(e.ExportToRtf(QStringLiteral("b.rtf")), EFCreateError);
    EXPECT_EQ(services.calls, (QStringList{"Html: ExportAll", "Html: SaveToFile(a.html)", "Html: freed",
                                           "Rtf: ExportAll", "Rtf: SaveToFile(b.rtf)", "Rtf: freed"}));
}

TEST(EditorExport, ThePlainExporterKeepsTheOldFileWhenTheDiskTakesOnlyPart)
{
    // No services registered: the editor's own plain-text exporter writes the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    TSyntMemoCore e;
    e.SetText(QString(300'000, u'x'));
    std::unique_ptr<IEditorExporter> exporter = EditorSvc().CreateExporter(TEditorExportFormat::PlainText, &e);
    ASSERT_NE(exporter, nullptr);
    exporter->ExportAll();

    // The process may write no more than 1000 bytes into any file: the one write of the
    // text is cut short without an error from the system.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    bool thrown = false;
    try {
        exporter->SaveToFile(path);
    } catch (const EFCreateError&) {
        thrown = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(thrown);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}
