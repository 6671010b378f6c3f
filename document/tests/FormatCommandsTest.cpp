// The window's reformatting and line duplication as the main window runs them: the status
// text while the formatter works, and one undo step for each.

#include "document/Okno.h"
#include "document/tests/MarkedDocumentRig.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"

namespace {

using Formatowanie = MarkedDocumentRig;
using DuplicateLine = MarkedDocumentRig;

TEST_F(Formatowanie, ShowsTheStatusClearsItAndUndoesInOneStep)
{
    const QString before = QStringLiteral("<html><body><p>a</p></body></html>\n");
    TfOkno* okno = document(QStringLiteral("f.html"), before);
    host->Log.clear();
    okno->FormatowanieKodu();
    EXPECT_EQ(host->Log.filter(QStringLiteral("ShowStatusMessage")),
              (QStringList{QStringLiteral("ShowStatusMessage(Formatowanie dokumentu...)"),
                           QStringLiteral("ShowStatusMessage()")}));
    ASSERT_NE(text(okno), before) << "the markup is laid out";
    okno->Edytor->Core()->Undo();
    EXPECT_EQ(text(okno), before);

    // The context menu's item is offered and runs the same command.
    EXPECT_TRUE(okno->mnFormatowanieKodu->isEnabled());
    host->Log.clear();
    okno->mnFormatowanieKodu->trigger();
    EXPECT_EQ(host->Log.filter(QStringLiteral("ShowStatusMessage")).size(), 2);
}

TEST_F(DuplicateLine, CopiesBelowAndAfterTheLastLineWithOneUndoStep)
{
    const std::tuple<const char16_t*, int, const char16_t*> cases[] = {
        {u"a\nb\nc", 0, u"a\na\nb\nc"},
        {u"a\nb\nc", 2, u"a\nb\nc\nc"},
        {u"a\r\nb", 1, u"a\r\nb\r\nb"},
        {u"", 0, u""},  // an empty text has no line to copy
    };
    for (const auto& [start, line, expected] : cases) {
        const QString original = QString::fromUtf16(start);
        TfOkno* okno = document(QStringLiteral("d.txt"), original);
        okno->DuplicateLine(line);
        EXPECT_EQ(text(okno), QString::fromUtf16(expected)) << line;
        okno->Edytor->Core()->Undo();
        EXPECT_EQ(text(okno), original) << line;
        okno->DuplicateLine(7);
        EXPECT_EQ(text(okno), original) << "a line past the end stays away";
    }
}

}  // namespace
