// The reviewed outlines of the lexer library's samples (the *.tree files beside them),
// built by the tree view on an editor, as a user opening the sample would see them.
#include "editor/tests/SyntaxTreeRig.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/Stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Walks the sample folders under GoldenDir, and for each *.tree file loads the sample it is named
// after, picks the lexer by that sample's name, analyses the text to the end and lets a tree view
// build from it. DumpGolden then turns the view's items back into text, which must equal the file.
// The analysis has to be finished before the view is attached, since the view reads its nodes from
// it.
const QString GoldenDir = QStringLiteral(TALDRIX_SOURCE_DIR "/tools/lexlib/tests/golden");

void DumpGolden(QTreeWidgetItem* item, int depth, const TSyntMemoCore& core, TCustomSyntaxTreeView& view,
                QString& out)
{
    const TSyntNodeRange* data = view.NodeData(item);
    out += QString(depth * 2, u' ');
    // A group node stands for no range and has a negative start, so it has no line to print.
    if (data->StartPos() < 0)
        out += QStringLiteral("[%1]\n").arg(item->text(0));
    else
        out += QStringLiteral("%1  (%2)\n")
                   .arg(item->text(0))
                   .arg(core.StrPosToCaretPos(TextPos(data->StartPos())).Y + 1);
    for (int i = 0; i < item->childCount(); ++i)
        DumpGolden(item->child(i), depth + 1, core, view, out);
}

TEST(SyntaxTreeGolden, ViewShowsTheReviewedOutlines)
{
    RegisterLexerClasses();
    TSyntaxManager library;
    library.LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl"));
    int checked = 0;
    const QStringList goldens = QDir(GoldenDir).entryList({QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : goldens) {
        const QDir dir(GoldenDir + u'/' + folder);
        for (const QFileInfo& tree : dir.entryInfoList({QStringLiteral("*.tree")}, QDir::Files)) {
            // completeBaseName drops the last suffix alone: "x.pas.tree" gives "x.pas", whose own
            // suffix is still there for the choice of lexer.
            const QString sample = tree.absolutePath() + u'/' + tree.completeBaseName();
            SCOPED_TRACE(sample.toStdString());
            QFile expectedFile(tree.absoluteFilePath());
            ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly));
            // The view shows the tabs of a name as blanks.
            const QString expected = QString::fromUtf8(expectedFile.readAll()).replace(u'\t', u' ');

            TSyntMemoStrings store;
            TFileStream stream(sample, TFileStream::fmOpenRead);
            store.LoadFromStream(stream, QStringConverter::Utf8);
            FakeEditorHost host;
            FixedCellCanvas canvas{8, 16};
            TSyntMemoCore core;
            core.SetHost(&host);
            core.SetCanvas(&canvas);
            core.SetSyntaxAnalyzer(library.AnalyzerForFile(sample));
            core.SetText(store.Text());
            // The lines below dereference the analyzer, so a sample without one must end the test
            // here.
            ASSERT_TRUE(core.SyntObj());
            core.SyntObj()->CompleteAnalysis();
            ASSERT_TRUE(WaitFinishing(*core.SyntObj()));

            TSyntaxTreeView view;
            view.SetSyntaxMemo(&core);
            // The bound keeps a build that never ends from hanging the run; the comparison below
            // then fails on the partial tree.
            for (int i = 0; i < 100000 && view.BuildSlice(); ++i) {
            }
            QString actual;
            for (int i = 0; i < view.topLevelItemCount(); ++i)
                DumpGolden(view.topLevelItem(i), 0, core, view, actual);
            EXPECT_EQ(actual, expected);
            ++checked;
        }
    }
    // The folder moved or emptied would pass silently otherwise.
    EXPECT_GT(checked, 0);
}

}  // namespace
