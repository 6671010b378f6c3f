// Bookmarks: the line follows the position through the editor, Modified marks a move,
// and copies carry the bookmark's own fields besides the gutter object's.

#include "editor/ecBookmarks.h"
#include "editor/testing/FakeEditorOwner.h"

TEST(BookmarkList, TheLineFollowsThePositionAndAMoveSetsModified)
{
    FakeEditorOwner editor(QStringLiteral("one\ntwo\nthree\n"));
    TBookmarks bookmarks(&editor);
    TBookmark* b = bookmarks.Add();
    b->SetBmIndex(3);
    b->SetPosition(TextPos(0));  // the value it has: not modified
    EXPECT_FALSE(b->Modified());
    EXPECT_EQ(b->Line(), TextLine(0));
    b->SetPosition(TextPos(9));
    EXPECT_TRUE(b->Modified());
    EXPECT_EQ(b->Line(), TextLine(2));
    b->SetPosition(TextPos(1000));  // beyond the text: the editor's conversion clamps
    EXPECT_EQ(b->Line(), TextLine(3));

    TBookmark loose;  // no editor: only the position
    loose.SetPosition(TextPos(9));
    EXPECT_EQ(loose.Line(), TextLine(-1));

    b->SetAllowDelete(true);
    b->SetImageIndex(3);
    b->SetHint(QStringLiteral("Zakładka 3"));
    TBookmark* copy = bookmarks.Add();
    copy->Assign(b);
    EXPECT_EQ(copy->BmIndex(), 3);
    EXPECT_EQ(copy->Position(), TextPos(1000));
    EXPECT_EQ(copy->Line(), TextLine(3));
    EXPECT_TRUE(copy->Modified());
    EXPECT_TRUE(copy->AllowDelete());
    EXPECT_EQ(copy->ImageIndex(), 3);
    EXPECT_EQ(copy->Hint(), QStringLiteral("Zakładka 3"));
}

TEST(BookmarkList, AFreedImageListLeavesNoBookmarkPointingAtIt)
{
    TBookmarks bookmarks;
    TBookmark* b = bookmarks.Add();
    auto images = std::make_unique<TImageList>();
    b->SetImageList(images.get());
    int changes = 0;
    QObject::connect(&bookmarks, &TCollection::Updated, [&](TCollectionItem* item) { changes += item == b; });
    images.reset();
    EXPECT_EQ(b->ImageList(), nullptr);
    EXPECT_EQ(changes, 1);
}
