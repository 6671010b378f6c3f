// Bookmark actions: captions with the number and the bookmark's place, the caption the
// user typed kept, enabled states, shortcuts of the numbered key-map commands, and the
// work on the focused editor.

#include "ActionsFixture.h"

#include "editing/actions/ecActionsBookmarks.h"
#include "editor/ecSyntMemo.h"

#include <memory>

namespace {

using EditorActionsBookmarks = ActionsFixture;

// Drives five bookmark actions against the fixture's two editors, first and second. A test fills
// an editor, gives it the focus and sets a bookmark through its core or an action, then reads the
// action's caption and enabled state, calling Pass after a change made behind the action's back.
// Bookmarks belong to the editor, while number, base caption and place format belong to the
// action, so one action shows different places as the focus moves. Places are 0-based in the code
// and 1-based in captions.
QString Lines(int Count)
{
    QStringList lines;
    for (int i = 1; i <= Count; ++i)
        lines << QStringLiteral("wiersz %1").arg(i);
    return lines.join(u'\n');
}

// Text position of (line, column), both 0-based.
int At(TSyntaxMemo* Memo, int Line, int Col) { return Memo->Core()->CaretPosToStrPos(TCaretPos{Col, Line}).Value(); }

// Lets a test reach the protected sync command.
template <class T>
struct Open : T {
    using T::T;
    using T::GetSyncCommand;
};

}  // namespace

// There is no list, editor or Pass here, so the caption, number and place format have to be
// complete as soon as the action is constructed.
TEST_F(EditorActionsBookmarks, NewActionsAreCaptionedWithNumberOne)
{
    struct Case {
        std::unique_ptr<TecBaseBookmarkAction> action;
        QString caption;
    };
    // A plain array, because the unique_ptr makes Case move-only and a std::vector could not be
    // filled from a braced list of such elements.
    Case cases[] = {
        {std::make_unique<TecBookmarkGotoAction>(), QStringLiteral("Goto Bookmark &1")},
        {std::make_unique<TecBookmarkSetAction>(), QStringLiteral("Set Bookmark &1")},
        {std::make_unique<TecBookmarkToggleAction>(), QStringLiteral("Toggle Bookmark &1")},
        {std::make_unique<TecBookmarkClearAction>(), QStringLiteral("Clear Bookmark &1")},
        {std::make_unique<TecBookmarkClearAllAction>(), QStringLiteral("Bookmark &1")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.action->Caption(), c.caption);
        EXPECT_EQ(c.action->BookmarkNr(), 1);
        EXPECT_EQ(c.action->LineColumnFormat(), QStringLiteral("(L:%d)"));
    }
}

TEST_F(EditorActionsBookmarks, CaptionShowsWhereTheBookmarkIs)
{
    first->SetText(Lines(20));
    auto* go = Add<TecBookmarkGotoAction>();
    struct Case {
        int nr;
        QString format;
        int line;  // -1: the bookmark is not set
        int col;
        QString caption;
    };
    const Case cases[] = {
        {3, QStringLiteral("(L:%d)"), -1, 0, QStringLiteral("Goto Bookmark &3")},
        {3, QStringLiteral("(L:%d)"), 11, 4, QStringLiteral("Goto Bookmark &3 (L:12)")},
        {3, QStringLiteral("(L:%d, C:%d)"), 11, 4, QStringLiteral("Goto Bookmark &3 (L:12, C:5)")},
        {0, QStringLiteral("[%d]"), 0, 0, QStringLiteral("Goto Bookmark &0 [1]")},
        // Numbers outside 0..9 still work as bookmarks of the editor.
        {-1, QStringLiteral("(L:%d)"), 2, 0, QStringLiteral("Goto Bookmark &-1 (L:3)")},
        {10, QStringLiteral("(L:%d)"), -1, 0, QStringLiteral("Goto Bookmark &10")},
        {10, QStringLiteral("(L:%d)"), 19, 0, QStringLiteral("Goto Bookmark &10 (L:20)")},
    };
    Focus(first);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // The rows share one editor. Clearing first keeps a row with line -1 unset wherever it
        // stands in the table.
        first->Core()->ClearBookmarks();
        if (c.line >= 0)
            first->Core()->SetBookmark(c.nr, At(first, c.line, c.col));
        go->SetBookmarkNr(c.nr);
        go->SetLineColumnFormat(c.format);
        Pass();
        EXPECT_EQ(go->Caption(), c.caption);
        EXPECT_EQ(go->Enabled(), c.line >= 0);
    }

    // Without a format the caption is left as it is.
    go->SetLineColumnFormat(QString());
    // Bookmark 10 is still set from the last row, so there is a place that could be shown; the
    // empty format is what keeps Pass from touching this caption.
    go->SetCaption(QStringLiteral("Skocz"));
    Pass();
    EXPECT_EQ(go->Caption(), QStringLiteral("Skocz"));
}

TEST_F(EditorActionsBookmarks, TypedCaptionIsKeptFormattedOneFollows)
{
    // The setters rebuild the caption at once, so this test needs neither an editor nor Pass.
    TecBookmarkSetAction action;
    action.SetBookmarkNr(4);
    EXPECT_EQ(action.Caption(), QStringLiteral("Set Bookmark &4"));
    action.SetBaseCaption(QStringLiteral("Zakładka &%d"));
    EXPECT_EQ(action.Caption(), QStringLiteral("Zakładka &4"));
    action.SetCaption(QString());
    action.SetBookmarkNr(5);  // an empty caption is filled
    EXPECT_EQ(action.Caption(), QStringLiteral("Zakładka &5"));

    action.SetCaption(QStringLiteral("Moja zakładka"));
    action.SetBookmarkNr(6);
    // Number and base caption are still stored while a typed caption hides them; the copy below
    // shows both new values.
    action.SetBaseCaption(QStringLiteral("Znacznik &%d"));
    EXPECT_EQ(action.Caption(), QStringLiteral("Moja zakładka"));
    EXPECT_EQ(action.BookmarkNr(), 6);

    // Copying takes base caption and number, then the caption itself.
    TecBookmarkSetAction copy;
    // If the caption did not come last, the copy would show "Znacznik &6", formatted from the base
    // caption and number it has just taken.
    copy.Assign(&action);
    EXPECT_EQ(copy.BaseCaption(), QStringLiteral("Znacznik &%d"));
    EXPECT_EQ(copy.BookmarkNr(), 6);
    EXPECT_EQ(copy.Caption(), QStringLiteral("Moja zakładka"));
}

TEST_F(EditorActionsBookmarks, SyncCommandsOnlyForNumbersZeroToNine)
{
    Open<TecBookmarkGotoAction> go;
    Open<TecBookmarkToggleAction> toggle;
    Open<TecBookmarkSetAction> set;
    // Inside 0..9 the command is 401 plus the number for go and 411 plus the number for toggle, so
    // 9 gives 410 and 420. Outside that range it is -1, and the set action gives -1 for every row.
    const struct {
        int nr, go, toggle;
    } cases[] = {{0, 401, 411}, {3, 404, 414}, {9, 410, 420}, {-1, -1, -1}, {10, -1, -1}};
    for (const auto& c : cases) {
        go.SetBookmarkNr(c.nr);
        toggle.SetBookmarkNr(c.nr);
        set.SetBookmarkNr(c.nr);
        EXPECT_EQ(go.GetSyncCommand(), c.go) << c.nr;
        EXPECT_EQ(toggle.GetSyncCommand(), c.toggle) << c.nr;
        EXPECT_EQ(set.GetSyncCommand(), -1) << c.nr;
    }
}

TEST_F(EditorActionsBookmarks, ActionsWorkOnTheFocusedEditor)
{
    first->SetText(Lines(20));
    second->SetText(Lines(5));
    auto* set = Add<TecBookmarkSetAction>();
    auto* go = Add<TecBookmarkGotoAction>();
    auto* clear = Add<TecBookmarkClearAction>();
    auto* clearAll = Add<TecBookmarkClearAllAction>();
    auto* toggle = Add<TecBookmarkToggleAction>();
    // The casts give the braced list one element type, without which the loop cannot deduce it.
    // clearAll keeps its number 1 and still removes bookmark 5 at the end.
    for (auto* a : {static_cast<TecBaseBookmarkAction*>(set), static_cast<TecBaseBookmarkAction*>(go),
                    static_cast<TecBaseBookmarkAction*>(clear), static_cast<TecBaseBookmarkAction*>(toggle)})
        a->SetBookmarkNr(2);
    // With sync on, the shortcut comes from the key map: number 2 stands for command 403, which
    // the default map puts on Ctrl+2.
    go->SetKeyMappingSync(true);
    int oks = 0;
    go->OnExecuteOK = [&](TAction*) { ++oks; };

    Focus(first);
    EXPECT_FALSE(go->Enabled());
    EXPECT_FALSE(clear->Enabled());
    EXPECT_TRUE(set->Enabled());
    EXPECT_TRUE(clearAll->Enabled());
    EXPECT_EQ(go->ShortCut(), TShortCut(0x4032));  // Ctrl+2 in the default map

    // TCaretPos takes the column first and At takes the line first, so {3, 7} is At(first, 7, 3)
    // and is shown as L:8.
    first->Core()->SetCaretPos(TCaretPos{3, 7});
    EXPECT_TRUE(set->Execute());
    EXPECT_EQ(first->Core()->GetBookmark(2), At(first, 7, 3));
    EXPECT_EQ(second->Core()->GetBookmark(2), -1);
    Pass();
    EXPECT_TRUE(go->Enabled());
    EXPECT_EQ(go->Caption(), QStringLiteral("Goto Bookmark &2 (L:8)"));

    // Moves the caret away so that go has to bring back both line and column.
    first->Core()->SetCaretPos(TCaretPos{0, 0});
    EXPECT_TRUE(go->Execute());
    EXPECT_EQ(first->Core()->CaretPos(), (TCaretPos{3, 7}));
    EXPECT_EQ(oks, 1);

    // The other editor has its own bookmarks.
    Focus(second);
    EXPECT_FALSE(go->Enabled());
    EXPECT_EQ(go->Caption(), QStringLiteral("Goto Bookmark &2"));
    // The caret of second is at the start of its text, so the bookmark is stored at position 0.
    // That counts as set; only -1 means unset.
    EXPECT_TRUE(toggle->Execute());
    EXPECT_EQ(second->Core()->GetBookmark(2), 0);
    EXPECT_TRUE(toggle->Execute());  // on the caret's line again: removed
    EXPECT_EQ(second->Core()->GetBookmark(2), -1);

    Focus(first);
    EXPECT_TRUE(clear->Execute());
    EXPECT_EQ(first->Core()->GetBookmark(2), -1);
    first->Core()->SetBookmark(1, 0);
    first->Core()->SetBookmark(5, 10);
    EXPECT_TRUE(clearAll->Execute());
    EXPECT_EQ(first->Core()->GetBookmark(1), -1);
    EXPECT_EQ(first->Core()->GetBookmark(5), -1);
}
