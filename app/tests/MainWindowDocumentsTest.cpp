// The main window as the host of document windows: their tabs, the Window menu, the current
// document following the current tab, and the main window going with documents still open.

#include "app/Glowny.h"
#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "editing/popups/ecTemplatePopup.h"
#include "editing/print/ecSyntPrinter.h"
#include "app/tests/MainWindowRig.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using MainWindowDocuments = MainWindowRig;

TEST_F(MainWindowDocuments, CurrentTabIsTheCurrentDocument)
{
    window->TrybZakladkowy = true;
    TfOkno* a = open();
    TfOkno* b = open();
    QTabWidget* tabs = window->Documents().MDITabSet();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(window->DocumentPageCount(), 2);
    // The menu has seven fixed items, so index 7 is the first document. It is the one opened last,
    // while the tabs run in order of opening and have it at index 1.
    EXPECT_EQ(window->mnOkno->actions().at(7)->text(), b->SCaption);

    tabs->setCurrentIndex(1);
    EXPECT_EQ(window->lastOkno, b);
    EXPECT_EQ(window->ActiveOkno(), b);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" [%1]").arg(b->fFileName)));
    EXPECT_EQ(window->Documents().lastEdytor(), b->Edytor);

    // The Window menu's item brings its document forward.
    a->glownaItemMenu->trigger();
    EXPECT_EQ(window->lastOkno, a);
    // The tab holds the document's page, not the document object itself.
    EXPECT_EQ(tabs->currentWidget(), a->fPage.data());

    // The View menu's side-panel items act on the current document.
    window->mnPanelNarzedziowyClick(1);
    // Each document has its own side panel, so opening page 1 for the current one must leave the
    // other's hidden.
    EXPECT_FALSE(a->panelPC->isHidden());
    EXPECT_EQ(a->PC->currentIndex(), 1);
    EXPECT_TRUE(b->panelPC->isHidden());

    // Closing the current document makes its neighbour the current one.
    a->close();
    // No event loop runs here, so the postponed deletion is carried out by hand before the tabs
    // and the menu are counted. The pointer to the closed document must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(window->lastOkno, b);
    // Seven fixed items and the one document left.
    EXPECT_EQ(window->mnOkno->actions().size(), 8);
}

TEST_F(MainWindowDocuments, WithoutTabsADocumentIsAnMdiChild)
{
    window->TrybZakladkowy = false;
    // Built directly, since the rig's open() passes true where this document needs false.
    TfOkno* okno = new TfOkno(window->Documents(), window.get(), false, TfOkno::TypDokument);
    auto* area = window->findChild<QMdiArea*>(QStringLiteral("MDIArea"));
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->subWindowList().at(0)->widget(), okno);
    okno->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The frame around the document must go with it, not stay behind empty.
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(MainWindowDocuments, MainWindowGoesWithDocumentsOpen)
{
    window->TrybZakladkowy = true;
    // Turns null when the document is destroyed; a plain pointer could not show that.
    const QPointer<TfOkno> a = open();
    open()->FormActivate(nullptr);
    // Destroys the window without closing the documents first. TearDown resets the pointer again,
    // which does nothing on an empty one.
    window.reset();
    EXPECT_TRUE(a.isNull());
}

}  // namespace

namespace {

TEST_F(MainWindowDocuments, TheTemplatePopupFollowsTheActiveDocument)
{
    window->TrybZakladkowy = true;
    auto* popup = qobject_cast<TTemplatePopup*>(window->TemplatePopup.data());
    ASSERT_NE(popup, nullptr);
    TfOkno* a = open();
    TfOkno* b = open();
    QTabWidget* tabs = window->Documents().MDITabSet();
    tabs->setCurrentIndex(1);
    EXPECT_EQ(popup->SyntMemo(), b->Edytor);
    // Going back to the first tab shows that the one popup is moved on each change of document,
    // not just set once.
    tabs->setCurrentIndex(0);
    EXPECT_EQ(popup->SyntMemo(), a->Edytor);
}

TEST_F(MainWindowDocuments, TheDocumentPrinterFollowsTheActiveDocument)
{
    window->TrybZakladkowy = true;
    auto* printer = qobject_cast<TecSyntPrinter*>(window->ecSyntPrinter.data());
    ASSERT_NE(printer, nullptr);
    TfOkno* a = open();
    TfOkno* b = open();
    QTabWidget* tabs = window->Documents().MDITabSet();
    tabs->setCurrentIndex(1);
    EXPECT_EQ(printer->SyntMemo(), b->Edytor);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(printer->SyntMemo(), a->Edytor);
    // Only the active document's print commands reach it.
    EXPECT_EQ(a->Edytor->Core()->PrinterClient(), printer);
    // This document was the active one a moment ago, so null here means its link was taken away on
    // leaving. Both directions must change together: the printer's editor and the editor's
    // printer.
    EXPECT_EQ(b->Edytor->Core()->PrinterClient(), nullptr);
}

}  // namespace
