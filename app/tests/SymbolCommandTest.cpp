// "Wstaw › Symbol" of a document's context menu opens the one symbol window of the main
// window; using it again brings that window forward; closing it lets the next use make one.

#include "app/tests/DocumentAreaRig.h"
#include "workspace/TfWstawSymbol.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

namespace {

using SymbolCommand = DocumentAreaRig;

QList<TfWstawSymbol*> SymbolWindows()
{
    QList<TfWstawSymbol*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TfWstawSymbol*>(w); s && s->isVisible())
            found << s;
    return found;
}

TEST_F(SymbolCommand, TheContextMenuItemOpensTheOneSymbolWindow)
{
    window->TrybZakladkowy = true;
    TfOkno* a = window->OtworzPlik(file(QStringLiteral("a.html")));
    TfOkno* b = window->OtworzPlik(file(QStringLiteral("b.html")));
    ASSERT_TRUE(a && b);
    window->SetActiveDocument(a);
    auto* item = a->findChild<QAction*>(QStringLiteral("mnWstawSymbol"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    const QList<TfWstawSymbol*> first = SymbolWindows();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0]->windowTitle(), QStringLiteral("Wstaw symbol"));

    window->SetActiveDocument(b);
    b->findChild<QAction*>(QStringLiteral("mnWstawSymbol"))->trigger();
    EXPECT_EQ(SymbolWindows(), first);

    // Inserting closes and frees it; the next use makes a new one.
    QPointer<TfWstawSymbol> used = first[0];
    used->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(used.isNull());
    item->trigger();
    ASSERT_EQ(SymbolWindows().size(), 1);
    SymbolWindows()[0]->close();
}

}  // namespace
