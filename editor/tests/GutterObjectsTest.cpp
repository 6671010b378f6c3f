// Gutter objects: on which lines they show, which writers report a change, what a copy
// takes, and references to image lists and menus that never dangle.

#include "editor/ecGutterObjects.h"

TEST(GutterObjects, AnObjectShowsOnItsLineUnlessItsCheckDecidesOtherwise)
{
    TGutterObjects objects;
    TGutterObject* o = objects.Add();
    o->SetLine(TextLine(4));
    EXPECT_TRUE(o->CheckLine(TextLine(4)));
    EXPECT_FALSE(o->CheckLine(TextLine(5)));
    o->OnCheckLine = [](TCustomGutterObject*, TextLine, bool& show) { show = true; };
    for (int line : {0, 5, 1000})
        EXPECT_TRUE(o->CheckLine(TextLine(line))) << line;

    const auto loose = TCustomGutterObject::CreateObj(TextLine(7), 2);
    EXPECT_EQ(loose->Collection(), nullptr);
    EXPECT_EQ(loose->Line(), TextLine(7));
    EXPECT_EQ(loose->ImageIndex(), 2);
    EXPECT_EQ(loose->Margin(), -1);
    EXPECT_EQ(loose->BgColor(), clNone);
}

TEST(GutterObjects, WritersReportOnlyRealChangesAndCopiesTakeTheListedFields)
{
    TGutterObjects objects;
    TGutterObject* o = objects.Add();
    int changes = 0;
    // Adds one only when the signal names this object, so a report about another item is not
    // counted.
    QObject::connect(&objects, &TCollection::Updated, [&](TCollectionItem* item) { changes += item == o; });
    o->SetMargin(-1);  // unchanged
    o->SetImageIndex(-1);
    o->SetBgColor(clNone);
    EXPECT_EQ(changes, 0);
    o->SetMargin(2);
    o->SetLine(TextLine(3));
    o->SetImageIndex(1);
    o->SetHint(QStringLiteral("Błąd"));
    o->SetSelInvertColors(true);
    o->SetBgColor(clYellow);
    o->SetForeColor(clRed);
    o->SetBand(1);
    o->SetCursor(crHandPoint);
    o->SetSubLine(-2);
    // Ten setters ran since the last check, each with a new value and each reporting once. Tag and
    // Name below are stored without a report.
    EXPECT_EQ(changes, 10);
    o->SetTag(9);
    o->SetName(QStringLiteral("err"));
    EXPECT_EQ(changes, 10);

    TImageList images;
    o->SetImageList(&images);
    TGutterObject* copy = objects.Add();
    // The source holds Band 1, SubLine -2 and Tag 9 at this point, so the defaults found in the
    // copy below show that those three stay behind. The image list is shared by pointer, not
    // duplicated.
    copy->Assign(o);
    EXPECT_EQ(copy->Line(), TextLine(3));
    EXPECT_EQ(copy->ImageIndex(), 1);
    EXPECT_EQ(copy->Margin(), 2);
    EXPECT_EQ(copy->ImageList(), &images);
    EXPECT_EQ(copy->Hint(), QStringLiteral("Błąd"));
    EXPECT_EQ(copy->ForeColor(), clRed);
    EXPECT_EQ(copy->BgColor(), clYellow);
    EXPECT_TRUE(copy->SelInvertColors());
    EXPECT_EQ(copy->Name(), QStringLiteral("err"));
    EXPECT_EQ(copy->Cursor(), crHandPoint);
    EXPECT_EQ(copy->Band(), -1);     // not copied
    EXPECT_EQ(copy->SubLine(), -1);  // not copied
    EXPECT_EQ(copy->Tag(), 0);       // not copied
}

TEST(GutterObjects, ListsAndMenusThatGoLeaveNoReferenceBehind)
{
    TGutterObjects objects;
    TGutterObject* o = objects.Add();
    // Held by pointers that can be reset, so that both are destroyed while the object still refers
    // to them.
    auto images = std::make_unique<TImageList>();
    auto menu = std::make_unique<TMenuItem>();
    o->SetImageList(images.get());
    o->SetPopupMenu(menu.get());
    EXPECT_EQ(o->PopupMenu(), menu.get());
    images.reset();
    menu.reset();
    // The object has to drop the pointer when the list is destroyed; otherwise the getter would
    // hand out the address of freed memory.
    EXPECT_EQ(o->ImageList(), nullptr);
    EXPECT_EQ(o->PopupMenu(), nullptr);

    TMenuItem other;
    const auto loose = TCustomGutterObject::CreateObj(TextLine(0), 0);
    loose->SetPopupMenu(&other);  // only inside a collection
    EXPECT_EQ(loose->PopupMenu(), nullptr);
}
