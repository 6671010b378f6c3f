/*
 * Drives the test collection through its edits and checks item order, ids and the notices sent.
 * Two records matter: notifies holds what happened to single items, updates holds the change
 * reports, where a null item stands for the whole collection. The expected names come from the
 * fixture, which calls an unnamed item "Item N" after the count when it joins. The records are
 * cleared wherever the set-up would otherwise be counted.
 */
#include "ObjectsFixtures.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

QStringList Names(const TTestCollection& c)
{
    QStringList names;
    for (int i = 0; i < c.Count(); ++i)
        names << c.Item(i)->DisplayName();
    return names;
}

}  // namespace

TEST(ObjectsCollection, AddInsertDeleteKeepOrderAndIds)
{
    QObject owner;
    TTestCollection c(&owner);
    EXPECT_EQ(c.GetOwner(), &owner);
    EXPECT_EQ(c.ItemClass(), &TTestItem::staticMetaObject);
    c.Add();
    c.Add();
    // The third item joins at position 1 but is named by the count of 3, which gives the order 1,
    // 3, 2.
    TCollectionItem* inserted = c.Insert(1);
    EXPECT_EQ(Names(c), (QStringList{u"Item 1"_qs, u"Item 3"_qs, u"Item 2"_qs}));
    EXPECT_EQ(inserted->Index(), 1);
    EXPECT_EQ(inserted->Collection(), &c);
    EXPECT_EQ(inserted->GetOwner(), &c);
    EXPECT_EQ(c.FindItemID(inserted->ID()), inserted);
    // Ids follow the order of creation, not the position: the second item made has id 1 though it
    // now stands last.
    EXPECT_EQ(c[2]->ID(), 1);

    c.Delete(0);
    EXPECT_EQ(Names(c), (QStringList{u"Item 3"_qs, u"Item 2"_qs}));
    c.Item(1)->SetIndex(0);
    EXPECT_EQ(Names(c), (QStringList{u"Item 2"_qs, u"Item 3"_qs}));
    c.Item(0)->SetIndex(99);  // past the end: moves to the end
    EXPECT_EQ(Names(c), (QStringList{u"Item 3"_qs, u"Item 2"_qs}));

    EXPECT_THROW(c.Items(2), EListError);
    EXPECT_THROW(c.Items(-1), EListError);
    EXPECT_THROW(c.Delete(5), EListError);
    // Two items remain, so 2 and -1 name no item, and 3 lies beyond the end even for an insertion.
    EXPECT_THROW(c.Insert(3), EListError);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
}

TEST(ObjectsCollection, UpdateBracketReportsOneChangeAtTheEnd)
{
    TTestCollection c;
    c.BeginUpdate();
    c.BeginUpdate();
    c.Add();
    c.Add()->SetDisplayName(u"x"_qs);
    c.Delete(0);
    // Brackets nest: this call closes the inner one and reports nothing; the next sends a single
    // notice for all the edits.
    c.EndUpdate();
    EXPECT_TRUE(c.updates.empty());
    c.EndUpdate();
    ASSERT_EQ(c.updates.size(), 1u);
    EXPECT_EQ(c.updates[0].item, nullptr);

    c.updates.clear();
    c.EndUpdate();  // unbalanced: ignored, and notices still flow afterwards
    EXPECT_TRUE(c.updates.empty());
    c.Item(0)->SetValue(3);
    ASSERT_EQ(c.updates.size(), 1u);
    EXPECT_EQ(c.updates[0].item, c.Item(0));  // an item's own change names the item
    c.Item(0)->Touch(true);
    EXPECT_EQ(c.updates.back().item, nullptr);

    int signals = 0;
    QObject::connect(&c, &TCollection::Updated, [&](TCollectionItem*) { ++signals; });
    c.Clear();
    EXPECT_EQ(signals, 1);
}

TEST(ObjectsCollection, RemovalNoticesComeBeforeTheFreeAndTheChangeAfter)
{
    TTestCollection c;
    c.Add();
    c.Add();
    c.updates.clear();
    c.notifies.clear();
    // The notice goes out while the item still has its name; the update follows with a count of 1,
    // so the item has left the list by then.
    c.Delete(0);
    ASSERT_EQ(c.notifies.size(), 1u);
    EXPECT_EQ(c.notifies[0], std::make_pair(cnDeleting, u"Item 1"_qs));
    ASSERT_EQ(c.updates.size(), 1u);
    EXPECT_EQ(c.updates[0].item, nullptr);
    EXPECT_EQ(c.updates[0].countThen, 1);

    // An item freed directly takes itself out of the list.
    c.notifies.clear();
    delete c.Item(0);
    EXPECT_EQ(c.Count(), 0);
    // Freeing an item directly is announced as cnExtracting, where Delete gave cnDeleting.
    EXPECT_EQ(c.notifies.front().first, cnExtracting);
}

TEST(ObjectsCollection, ItemsMoveBetweenCollections)
{
    TTestCollection a, b;
    a.Add();
    TTestItem* moving = static_cast<TTestItem*>(a.Add());
    b.Add();
    moving->SetCollection(&b);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(moving->Index(), 1);
    // Outside a collection the index is -1 and no collection frees the item, hence the delete
    // below.
    moving->SetCollection(nullptr);  // the caller owns it now
    EXPECT_EQ(b.Count(), 1);
    EXPECT_EQ(moving->Index(), -1);
    delete moving;
}

TEST(ObjectsCollection, AssignCopiesItemByItem)
{
    TTestCollection source, target;
    source.Add()->SetDisplayName(u"Keyword"_qs);
    static_cast<TTestItem*>(source.Add())->SetValue(4);
    target.Add();
    target.updates.clear();

    target.Assign(&source);
    EXPECT_EQ(Names(target), Names(source));
    EXPECT_EQ(target.Item(1)->Value(), 4);
    EXPECT_NE(target.Item(0), source.Item(0));
    // One report covers the whole copy, however many items it touches.
    EXPECT_EQ(target.updates.size(), 1u);

    target.Assign(&target);  // copying onto itself keeps everything
    EXPECT_EQ(Names(target), Names(source));

    TFont font;
    EXPECT_THROW(target.Assign(&font), EConvertError);
    EXPECT_THROW(target.Item(0)->Assign(&font), EConvertError);
}
