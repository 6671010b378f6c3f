// The line commands of the Edycja menu on real files at their edges (two lines, a last line
// without a line break), saved and read back, and a snippet wrapped around a selection made
// either way: the file gains no line and the caret stands where the snippet's mark says.

#include "app/tests/MainMenusRig.h"
#include "document/Okno.h"
#include "platform/testing/FileBytes.h"

namespace {

// Opens a file with exact bytes and reads back what a save leaves on disk, so line breaks are
// compared as stored and not as the editor shows them.
struct ViewEdgesMenu : MainMenusRig {
    // The new document is made the active one with the focus in its editor, because the menu
    // commands act on the current document. Null is passed on for the test to assert.
    TfOkno* open(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        writeBytes(path, bytes);
        TfOkno* okno = window->OtworzPlik(path);
        if (okno) {
            window->lastOkno = okno;
            window->ActivateLastWindow();
            okno->Edytor->setFocus();
        }
        settle();
        return okno;
    }
    // A failed save gives a text that equals no expected result, so old bytes on disk cannot pass
    // for saved ones.
    static QByteArray saved(TfOkno* okno)
    {
        if (!okno->SaveFile(okno->FileName()))
            return "<not saved>";
        QFile f(okno->FileName());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

}  // namespace

TEST_F(ViewEdgesMenu, SortingAndMovingTheLastLineAddNoLineBreakToTheFile)
{
    const struct Case {
        const char* before;
        const char* command;
        int caretLine;
        const char* after;
    } cases[] = {
        {"b\na", "Edycja/Sortuj/Sortuj rosnąco", 0, "a\nb"},
        {"b\r\na\r\n", "Edycja/Sortuj/Sortuj rosnąco", 0, "a\r\nb\r\n"},
        {"a\nb", "Edycja/Sortuj/Sortuj malejąco", 1, "b\na"},
        {"a\nb", "Edycja/Linie/Przesuń linie do góry", 1, "b\na"},
        {"a\nb", "Edycja/Linie/Przesuń linie w dół", 0, "b\na"},
        {"x\ny\nz", "Edycja/Linie/Przesuń linie w dół", 1, "x\nz\ny"},
        {"a\nb\n", "Edycja/Linie/Przesuń linie w dół", 0, "b\na\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString command = QString::fromUtf8(c.command);
        SCOPED_TRACE(command.toStdString() + " on " + c.before);
        // Documents of earlier cases stay open, so each case gets a file name of its own.
        TfOkno* okno = open(QStringLiteral("plik%1.txt").arg(++n), c.before);
        ASSERT_TRUE(okno);
        okno->Edytor->Core()->SetCaretPos(TCaretPos{0, c.caretLine});
        // Comes after the caret is placed, so the command's enabled state is worked out for that
        // line.
        update();
        QAction* menuItem = item(command);
        ASSERT_TRUE(menuItem);
        ASSERT_TRUE(menuItem->isEnabled());
        menuItem->trigger();
        EXPECT_EQ(saved(okno), QByteArray(c.after));
    }
}

// #_# stands for the selection with the caret behind it: 2 characters of "x ", 7 of "&bdquo;" and
// 2 of "ab" give 11. #|# marks the caret alone, here between the quotes, 2 + 9 = 11. With only
// #sel# the caret ends behind the snippet, 2 + 4 = 6.
TEST_F(ViewEdgesMenu, AWrappedSelectionLeavesTheCaretWhereTheSnippetSays)
{
    const struct Case {
        const char* snippet;
        bool backwards;
        const char* after;
        int caret;
    } cases[] = {
        {"&bdquo;#_#&rdquo;", true, "x &bdquo;ab&rdquo; y", 11},
        {"&bdquo;#_#&rdquo;", false, "x &bdquo;ab&rdquo; y", 11},
        {"<a href=\"#|#\">#sel#</a>", true, "x <a href=\"\">ab</a> y", 11},
        {"<a href=\"#|#\">#sel#</a>", false, "x <a href=\"\">ab</a> y", 11},
        {"[#sel#]", true, "x [ab] y", 6},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.snippet) + (c.backwards ? " backwards" : " forwards"));
        TfOkno* okno = open(QStringLiteral("zaznaczenie%1.txt").arg(++n), "x ab y");
        ASSERT_TRUE(okno);
        TSyntMemoCore* core = okno->Edytor->Core();
        // The selection covers offsets 2 to 4; a caret at its start is what selecting backwards
        // leaves. The checks below make sure that SetSelection did not move it.
        core->SetCaretStrPos(c.backwards ? 2 : 4);
        core->SetSelection(2, 2, true);
        ASSERT_EQ(core->SelText(), QStringLiteral("ab"));
        ASSERT_EQ(core->CaretStrPos(), c.backwards ? 2 : 4);
        window->RunCommand(QStringLiteral("insert:") + QString::fromUtf8(c.snippet));
        EXPECT_EQ(okno->Edytor->Text(), QString::fromUtf8(c.after));
        EXPECT_EQ(core->CaretStrPos(), c.caret);
    }
}
