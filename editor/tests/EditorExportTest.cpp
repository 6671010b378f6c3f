// Copying and exporting go through the exporters registered from above: which exporter
// the editor asks for, what it tells it, and that it frees it even when saving fails.

#include "editor/ecSyntMemoCore.h"
#include "editor/testing/FakeEditorServices.h"

#include <gtest/gtest.h>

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
