#include "ObjectsFixtures.h"

#include "platform/ClassRegistry.h"
#include "platform/Exception.h"

#include <QPointer>
#include <gtest/gtest.h>

TEST(ObjectsComponent, NamesAreIdentifiersUniqueWithinTheirOwner)
{
    TComponent owner;
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName(QStringLiteral("SyntAnal1"));
    EXPECT_THROW(b->SetName(QStringLiteral("syntanal1")), EComponentError);  // names compare without case
    EXPECT_EQ(b->Name(), QString());
    a->SetName(QStringLiteral("SYNTANAL1"));  // its own name in another case is no clash
    EXPECT_EQ(a->Name(), QStringLiteral("SYNTANAL1"));
    b->SetName(QStringLiteral("Łącznik_2"));
    EXPECT_EQ(owner.FindComponent(u"łącznik_2"), b);

    for (const char* bad : {"1abc", "a b", "a.b", "-"})
        EXPECT_THROW(b->SetName(QString::fromLatin1(bad)), EComponentError) << bad;
    b->SetName(QString());  // unnamed is allowed, and any number of them
    a->SetName(QString());
    EXPECT_EQ(owner.FindComponent(u""), nullptr);

    TComponent other;
    auto* c = new TComponent(&other);
    c->SetName(QStringLiteral("SYNTANAL1"));  // another owner: no clash
    EXPECT_EQ(c->Name(), QStringLiteral("SYNTANAL1"));

    // Plain objects as owners and as named objects follow the same rule.
    QObject plain;
    auto* d = new TComponent(&plain);
    auto* e = new QObject(&plain);
    SetComponentName(e, QStringLiteral("Form1"));
    EXPECT_THROW(d->SetName(QStringLiteral("form1")), EComponentError);
    EXPECT_THROW(SetComponentName(new QObject(&plain), QStringLiteral("FORM1")), EComponentError);
}

TEST(ObjectsComponent, RenameHookAndUniqueNames)
{
    QObject owner;
    auto* first = new TComponent(&owner);
    first->SetName(QStringLiteral("Renaming1"));
    EXPECT_EQ(UniqueComponentName(&owner, QStringLiteral("Renaming")), QStringLiteral("Renaming2"));
    EXPECT_EQ(UniqueComponentName(&owner, QStringLiteral("Other")), QStringLiteral("Other1"));

    auto* keep = new TRenaming(&owner);
    keep->SetName(QStringLiteral("SyntAnal3"));
    auto* clash = new TRenaming(&owner);
    SetComponentName(clash, QStringLiteral("SyntAnal3"));  // goes through the override
    EXPECT_EQ(keep->Name(), QStringLiteral("SyntAnal3"));
    EXPECT_EQ(clash->Name(), QStringLiteral("Renaming2"));
}

TEST(ObjectsComponent, OwnerAndSiblingsHearOfARemoval)
{
    TTestComponent owner;
    auto* a = new TTestComponent(&owner);
    auto* b = new TTestComponent(&owner);
    auto* grandchild = new TTestComponent(b);
    auto* gone = new TTestComponent(&owner);
    // The notice's pointer is only good for comparison; keep it as a plain value.
    const std::vector<QObject*> expected{gone};
    delete gone;
    EXPECT_EQ(owner.removed, expected);
    EXPECT_EQ(a->removed, expected);
    EXPECT_EQ(b->removed, expected);
    EXPECT_EQ(grandchild->removed, expected);  // passed down the tree
    EXPECT_EQ(owner.ComponentCount(), 2);
}

TEST(ObjectsComponent, FreeNotificationWorksBothWaysAndEndsWithEitherSide)
{
    auto* editor = new TTestComponent;
    auto* exporter = new TTestComponent;
    editor->FreeNotification(exporter);
    delete editor;
    EXPECT_EQ(exporter->removed, std::vector<QObject*>{editor});
    delete exporter;

    auto* lexer = new TTestComponent;
    auto* source = new TTestComponent;
    lexer->FreeNotification(source);
    delete source;  // the arrangement ends: the lexer must not call the freed source later
    EXPECT_EQ(lexer->removed.size(), 1u);
    delete lexer;

    auto* x = new TTestComponent;
    auto* y = new TTestComponent;
    x->FreeNotification(y);
    x->RemoveFreeNotification(y);
    delete x;
    EXPECT_TRUE(y->removed.empty());
    delete y;
}

TEST(ObjectsComponent, OwnerFreedWithChildrenReferencedElsewhere)
{
    auto* owner = new TTestComponent;
    auto* referenced = new TTestComponent(owner);
    auto* watched = new TTestComponent(owner);
    new TTestComponent(referenced);  // a deeper level goes too

    int removals = 0;
    TComponentRef<TTestComponent> ref([&] { ++removals; });
    ref = referenced;
    TTestComponent outsider;
    watched->FreeNotification(&outsider);
    QPointer<TTestComponent> probe = watched;

    delete owner;
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(removals, 1);
    EXPECT_TRUE(probe.isNull());
    EXPECT_EQ(outsider.removed, std::vector<QObject*>{watched});
    // Members of the family dying together hear nothing of each other (sanitizers watch the rest).
}

TEST(ObjectsComponent, PlainOwnerFreedStillNotifiesTheRemainingChildren)
{
    auto* window = new QObject;
    auto* first = new TTestComponent(window);
    auto* second = new TTestComponent(window);
    std::vector<QObject*> seen;
    second->onRemove = [&](QObject* c) { seen.push_back(c); };
    delete window;
    EXPECT_EQ(seen, std::vector<QObject*>{first});
}

TEST(ObjectsComponent, NoticeHandlersMayFreeFurtherComponents)
{
    TTestComponent owner;
    auto* a = new TTestComponent(&owner);
    auto* b = new TTestComponent(&owner);
    auto* c = new TTestComponent(&owner);
    QPointer<TTestComponent> cp = c;
    // b frees c on hearing of a; the walk over the siblings must survive it.
    b->onRemove = [&](QObject* removed) {
        if (removed == a && cp)
            delete cp.data();
    };
    delete a;
    EXPECT_TRUE(cp.isNull());
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.removed.size(), 2u);

    TComponentRef<TTestComponent> ref;
    {
        TTestComponent shortLived;
        ref = &shortLived;
        ref = nullptr;  // dropped before the component goes: no handler bound to a dead slot
    }
    EXPECT_FALSE(ref);
}

TEST(ObjectsComponent, DestroyComponentsNotifiesTheOwner)
{
    TTestComponent owner;
    new TTestComponent(&owner);
    new TTestComponent(&owner);
    owner.DestroyComponents();
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(owner.removed.size(), 2u);
}

TEST(ObjectsComponent, StreamChildrenLoadingStateAndClassRegistry)
{
    TTestComponent library;
    auto* lexer = new TTestComponent(&library);
    library.children = {lexer};
    EXPECT_EQ(GetChildComponents(&library, &library), QList<QObject*>{lexer});

    QObject form;
    auto* named = new QObject(&form);
    named->setObjectName(QStringLiteral("Button1"));
    new QObject(&form);  // unnamed helpers are not part of a form's stream
    EXPECT_EQ(GetChildComponents(&form, &form), QList<QObject*>{named});

    EXPECT_FALSE(lexer->ComponentState() & csLoading);
    lexer->BeginLoading();
    EXPECT_TRUE(lexer->ComponentState() & csLoading);
    lexer->Loaded();
    EXPECT_FALSE(lexer->ComponentState() & csLoading);

    RegisterClass<TTestComponent>();
    const TRegisteredClass* cls = FindClass(u"ttestcomponent");
    ASSERT_NE(cls, nullptr);
    QObject* made = cls->create(&library);
    EXPECT_EQ(made->parent(), &library);
    EXPECT_TRUE(qobject_cast<TTestComponent*>(made));
    EXPECT_EQ(FindClass(u"TNoSuchClass"), nullptr);
}
