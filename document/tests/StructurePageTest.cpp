// The structure page of a document window: the syntax tree bound to the editor only while
// its page is shown, following typing, its building in the status bar, and its menu
// (expanding, collapsing, searching, sorting).

#include "document/Okno.h"
#include "document/testing/TestTextView.h"
#include "document/tests/DocumentFileRig.h"
#include "editing/search/ecFindInTreeDialog.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntTree.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_textsource.h"
#include "engine/testing/AnalysisDoc.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

const QByteArray kShop = "<?php\n"
                         "class Koszyk\n"
                         "{\n"
                         "    public function dodaj($nazwa)\n"
                         "    {\n"
                         "        $this->p[] = $nazwa;\n"
                         "    }\n"
                         "\n"
                         "    public function Suma()\n"
                         "    {\n"
                         "        return 0;\n"
                         "    }\n"
                         "}\n"
                         "\n"
                         "function zaplac($k)\n"
                         "{\n"
                         "    return $k->Suma();\n"
                         "}\n"
                         "\n"
                         "function anuluj()\n"
                         "{\n"
                         "}\n";

// Every caption in tree order, children indented under their parents.
QStringList captions(QTreeWidget* tree)
{
    QStringList list;
    for (QTreeWidgetItem* at = tree->topLevelItem(0); at; at = NextTreeNode(at)) {
        int depth = 0;
        for (QTreeWidgetItem* p = at->parent(); p; p = p->parent())
            ++depth;
        list << QString(depth * 2, u' ') + at->text(0);
    }
    return list;
}

QStringList topLevel(QTreeWidget* tree)
{
    QStringList list;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        list << tree->topLevelItem(i)->text(0);
    return list;
}

// Whether the captions read in alphabetical order, letter case aside.
bool inCaptionOrder(const QStringList& list)
{
    return std::is_sorted(list.begin(), list.end(),
                          [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

class StructurePage : public DocumentFileRig {
protected:
    // The shop script in a document window on the host's shown window, made current.
    TfOkno* openShop()
    {
        TfOkno* okno = newWindow();
        okno->OpenFile(file(QStringLiteral("sklep.php"), kShop));
        host->Window.show();
        okno->FormActivate(nullptr);
        return okno;
    }

    // Finishes the analysis of the text and the building of the tree that follows it, as the
    // idle time and the tree's timers would.
    static void settle(TfOkno* okno)
    {
        TClientSyntAnalyzer* analysis = okno->TextSource->SyntObj();
        ASSERT_TRUE(analysis);
        analysis->CompleteAnalysis();
        ASSERT_TRUE(WaitFinishing(*analysis));
        TSyntaxTreeView* tree = okno->StructureTree();
        if (tree->UpdateTimer()->isActive())
            tree->UpdateTimerTick();
        while (tree->Updating())
            tree->BuildSlice();
    }

    static void type(TfOkno* okno, int at, const QString& text)
    {
        okno->Edytor->Core()->SetCaretStrPos(at);
        okno->Edytor->Core()->InsertText(text);
    }
};

TEST_F(StructurePage, SidePagesAreMadeWhenFirstShown)
{
    TfOkno* okno = openShop();
    EXPECT_EQ(okno->SyntaxTreeView, nullptr);
    EXPECT_EQ(okno->listaBackups, nullptr);

    okno->mnStruktura->trigger();
    ASSERT_NE(okno->SyntaxTreeView, nullptr);
    EXPECT_TRUE(okno->SyntaxTreeView->isVisible());
    EXPECT_EQ(okno->SyntaxTreeView->SyntaxMemo(), okno->Edytor->Core());
    settle(okno);
    EXPECT_GT(okno->SyntaxTreeView->topLevelItemCount(), 0);
    EXPECT_EQ(okno->listaBackups, nullptr);

    okno->mnKopie->trigger();
    ASSERT_NE(okno->listaBackups, nullptr);
    EXPECT_TRUE(okno->listaBackups->isVisible());
    EXPECT_EQ(okno->listaBackups->columnCount(), 4);
    // Left for the other page, the tree lets go of the editor as before.
    EXPECT_EQ(okno->SyntaxTreeView->SyntaxMemo(), nullptr);
    EXPECT_EQ(okno->StructureTree(), okno->SyntaxTreeView);
    delete okno;
}

TEST_F(StructurePage, TreeFollowsTypingWhileShownAndLetsGoWhenLeft)
{
    TfOkno* okno = openShop();
    TSyntaxTreeView* tree = okno->StructureTree();
    settle(okno);
    EXPECT_EQ(tree->SyntaxMemo(), nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 0);

    // Ctrl+Alt+1: the panel on its structure page, the tree built from the finished analysis.
    okno->mnStruktura->trigger();
    EXPECT_EQ(tree->SyntaxMemo(), okno->Edytor->Core());
    settle(okno);
    const QStringList built = captions(tree);
    ASSERT_GE(built.size(), 5) << built.join(u'|').toStdString();
    EXPECT_TRUE(built.filter(QStringLiteral("dodaj")).size() == 1) << built.join(u'|').toStdString();

    // Typing a function adds its node once the analysis of the edit is done.
    type(okno, okno->Edytor->Core()->TextLength(), QStringLiteral("\nfunction zwroc()\n{\n}\n"));
    settle(okno);
    EXPECT_EQ(captions(tree).filter(QStringLiteral("zwroc")).size(), 1) << captions(tree).join(u'|').toStdString();

    // The caret's range has its node selected.
    okno->Edytor->Core()->SetCaretStrPos(int(kShop.indexOf("return 0")));
    ASSERT_TRUE(tree->currentItem());
    EXPECT_TRUE(tree->currentItem()->text(0).contains(QStringLiteral("Suma"))) << tree->currentItem()->text(0).toStdString();

    // Another page: the tree lets go and stays empty through further typing.
    okno->mnKopie->trigger();
    EXPECT_EQ(tree->SyntaxMemo(), nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    type(okno, okno->Edytor->Core()->TextLength(), QStringLiteral("\nfunction dalej()\n{\n}\n"));
    settle(okno);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_FALSE(tree->UpdateTimer()->isActive());

    // The user's own click on the structure tab binds it again and makes the panel's
    // state the document's own.
    okno->panelPCTag = 0;
    okno->PC->setCurrentIndex(0);
    EXPECT_EQ(okno->panelPCTag, 1);
    EXPECT_EQ(tree->SyntaxMemo(), okno->Edytor->Core());
    settle(okno);
    EXPECT_EQ(captions(tree).filter(QStringLiteral("dalej")).size(), 1);

    // The panel hidden while the structure page is active: unbound as well.
    okno->mnPanelBoczny->trigger();
    ASSERT_TRUE(okno->panelPC->isHidden());
    EXPECT_EQ(tree->SyntaxMemo(), nullptr);
    // Showing it again through the program's own settings is not the user's choice.
    okno->panelPCTag = 0;
    okno->SetSettings(0, 250);
    EXPECT_EQ(tree->SyntaxMemo(), okno->Edytor->Core());
    EXPECT_EQ(okno->panelPCTag, 0);
    delete okno;
}

TEST_F(StructurePage, BuildShowsItsProgressForTheCurrentDocumentAndEndsIt)
{
    TfOkno* okno = openShop();
    TSyntaxTreeView* tree = okno->StructureTree();
    tree->SetSliceRanges(1);
    settle(okno);
    host->Log.clear();
    okno->SetSettings(0, 250);
    ASSERT_TRUE(tree->Updating());
    while (tree->Updating())
        tree->BuildSlice();
    const QStringList progress = host->Calls(QStringLiteral("ShowStatusMessage"));
    ASSERT_GE(progress.size(), 2);
    EXPECT_EQ(progress.first(), QStringLiteral("ShowStatusMessage(Analiza... [0 %])"));
    for (const QString& call : progress)
        EXPECT_TRUE(call.contains(QRegularExpression(QStringLiteral("^ShowStatusMessage\\(Analiza\\.\\.\\. \\[\\d+ %\\]\\)$"))))
            << call.toStdString();
    EXPECT_EQ(host->Log.last(), QStringLiteral("AktualizujPasekStatusu(okno,false)"));

    // A build dropped by typing ends its message too.
    tree->UpdateTree();
    ASSERT_TRUE(tree->BuildSlice());
    host->Log.clear();
    type(okno, 0, QStringLiteral(" "));
    tree->BuildSlice();
    EXPECT_FALSE(tree->Updating());
    EXPECT_EQ(host->Log, QStringList{QStringLiteral("AktualizujPasekStatusu(okno,false)")});

    // A window behind the current one leaves the status bar alone.
    host->SetLastOkno(nullptr);
    host->Log.clear();
    tree->UpdateTree();
    while (tree->Updating())
        tree->BuildSlice();
    EXPECT_TRUE(host->Log.isEmpty()) << host->Log.join(u'|').toStdString();
    delete okno;
}

TEST_F(StructurePage, ClosingOrSortingDuringABuildIsSafe)
{
    TfOkno* okno = openShop();
    okno->StructureTree()->SetSliceRanges(1);
    settle(okno);
    okno->SetSettings(0, 250);
    okno->StructureTree()->BuildSlice();
    okno->mnSortujDrzewo->trigger();
    while (okno->StructureTree()->Updating())
        okno->StructureTree()->BuildSlice();
    const QStringList sorted = topLevel(okno->StructureTree());
    EXPECT_TRUE(inCaptionOrder(sorted)) << sorted.join(u'|').toStdString();
    EXPECT_GE(sorted.size(), 3);

    // Closed in the middle of a build: the window goes, the build with it.
    okno->StructureTree()->UpdateTree();
    ASSERT_TRUE(okno->StructureTree()->BuildSlice());
    const QPointer<TfOkno> alive(okno);
    okno->close();
    host->Log.clear();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(host->Calls(QStringLiteral("ShowStatusMessage(Analiza")).isEmpty());
}

class TreeMenu : public StructurePage {};

TEST_F(TreeMenu, OpensOnTheTreeAndSortingTwiceGivesDocumentOrderBack)
{
    TfOkno* okno = openShop();
    TSyntaxTreeView* tree = okno->StructureTree();
    okno->mnStruktura->trigger();
    settle(okno);
    const QStringList document = captions(tree);

    // The menu opens where the user right-clicks the tree.
    Q_EMIT tree->customContextMenuRequested(QPoint(10, 10));
    EXPECT_TRUE(okno->PopupMenuTree->isVisible());
    QStringList items;
    for (QAction* a : okno->PopupMenuTree->actions())
        if (!a->isSeparator())
            items << a->text();
    EXPECT_EQ(items, (QStringList{"Rozwiń wszystko", "Zwiń wszystko", "Szukaj", "Szukaj dalej", "Sortuj zawartość drzewa"}));
    okno->PopupMenuTree->hide();

    okno->mnSortujDrzewo->trigger();
    EXPECT_TRUE(okno->mnSortujDrzewo->isChecked());
    const QStringList sorted = topLevel(tree);
    EXPECT_TRUE(inCaptionOrder(sorted)) << sorted.join(u'|').toStdString();
    EXPECT_NE(captions(tree), document);

    // Sorted, the tree stays sorted through the rebuild an edit brings.
    type(okno, okno->Edytor->Core()->TextLength(), QStringLiteral("\nfunction bilans()\n{\n}\n"));
    settle(okno);
    const QStringList again = topLevel(tree);
    EXPECT_EQ(again.filter(QStringLiteral("bilans")).size(), 1) << again.join(u'|').toStdString();
    EXPECT_TRUE(inCaptionOrder(again)) << again.join(u'|').toStdString();

    // The second time: document order, from a new build.
    okno->mnSortujDrzewo->trigger();
    EXPECT_FALSE(okno->mnSortujDrzewo->isChecked());
    settle(okno);
    const QStringList after = captions(tree);
    ASSERT_EQ(after.size(), document.size() + 1);
    EXPECT_EQ(after.mid(0, document.size()), document);
    EXPECT_TRUE(after.last().contains(QStringLiteral("bilans")));
    delete okno;
}

TEST_F(TreeMenu, ExpandsCollapsesAndSearchesTheCaptions)
{
    TfOkno* okno = openShop();
    TSyntaxTreeView* tree = okno->StructureTree();
    okno->mnStruktura->trigger();
    settle(okno);
    auto expandedCount = [tree] {
        int n = 0;
        for (QTreeWidgetItem* at = tree->topLevelItem(0); at; at = NextTreeNode(at))
            n += at->childCount() > 0 && at->isExpanded();
        return n;
    };
    auto parents = [tree] {
        int n = 0;
        for (QTreeWidgetItem* at = tree->topLevelItem(0); at; at = NextTreeNode(at))
            n += at->childCount() > 0;
        return n;
    };
    ASSERT_GT(parents(), 0);
    okno->mnRozwinWszystko->trigger();
    EXPECT_EQ(expandedCount(), parents());
    okno->mnZwinWszystko->trigger();
    EXPECT_EQ(expandedCount(), 0);

    // "Szukaj dalej" before any search asks for the text first, as "Szukaj" does.
    int asked = 0;
    okno->ecFindInTreeDialog->OnShowDialog = [&asked](TBaseFindDialog* dialog, int& result) {
        ++asked;
        dialog->SetFindText(QStringLiteral("a"));
        result = mrOk;
    };
    // The search starts at the selected node; a build leaves one selected.
    ASSERT_TRUE(tree->currentItem());
    okno->mnSzukajDalej->trigger();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(tree->currentItem());
    const QString first = tree->currentItem()->text(0);
    EXPECT_TRUE(first.contains(u'a', Qt::CaseInsensitive));
    // Searching again goes on from the node found, without the window.
    okno->mnSzukajDalej->trigger();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(tree->currentItem());
    EXPECT_NE(tree->currentItem()->text(0), first);

    okno->ecFindInTreeDialog->OnShowDialog = [&asked](TBaseFindDialog* dialog, int& result) {
        ++asked;
        dialog->SetFindText(QStringLiteral("nie ma takiej"));
        result = mrOk;
    };
    okno->mnSzukaj->trigger();
    EXPECT_EQ(asked, 2);
    ASSERT_FALSE(app.messages.empty());
    EXPECT_EQ(app.messages.back().body, QStringLiteral("Szukana fraza 'nie ma takiej' nie została znaleziona."));
    delete okno;
}

// The blocks of a page template are named by their element with its id and class, in the
// order the tag gives them; no other attribute, no code inside a value and none of the text
// around the tag (the template's opening comment, the next element) goes into a name.
using TreeElementNames = StructurePage;

const QByteArray kTemplate = "<?php\n"
                             "/**\n"
                             " * The header of the theme\n"
                             " *\n"
                             " * Everything up to <div id=\"content\">\n"
                             " *\n"
                             " * @link https://example.org/\n"
                             " *\n"
                             " * @package Motyw\n"
                             " */\n"
                             "?>\n"
                             "<!doctype html>\n"
                             "<html>\n"
                             "<body class=\"<?php body_class(); ?>\">\n"
                             "<div id=\"page\" class=\"hfeed\">\n"
                             "  <div class=\"site-branding\">\n"
                             "    <p>Witaj</p>\n"
                             "  </div>\n"
                             "  <nav class=\"main\" id=\"site-nav\"></nav>\n"
                             "  <div id=\"content\" style=\"margin:0\">\n"
                             "  </div>\n"
                             "  <ul name=\"menu\"><li>a</li></ul>\n"
                             "</div>\n"
                             "</body>\n"
                             "</html>\n";

TEST_F(TreeElementNames, ElementsAreNamedByTheirIdAndClass)
{
    TfOkno* okno = newWindow();
    okno->OpenFile(file(QStringLiteral("header.php"), kTemplate));
    host->Window.show();
    okno->FormActivate(nullptr);
    okno->mnStruktura->trigger();
    settle(okno);
    QStringList built = captions(okno->StructureTree());
    for (QString& caption : built)
        caption = caption.trimmed();
    const std::string shown = built.join(u'|').toStdString();
    const struct {
        const char* what;
        const char* name;
    } named[] = {
        {"an id, then a class", "div id=\"page\" class=\"hfeed\""},
        {"a class, then an id", "nav class=\"main\" id=\"site-nav\""},
        {"a class alone", "div class=\"site-branding\""},
        {"an id and another attribute", "div id=\"content\""},
        {"a class holding code: the element alone", "body"},
    };
    for (const auto& n : named)
        EXPECT_EQ(built.count(QString::fromUtf8(n.name)), 1) << n.what << ": " << n.name << " in " << shown;
    for (const char* never : {"@package", "header of the theme", "<", "style", "php", "menu"})
        EXPECT_TRUE(built.filter(QString::fromUtf8(never)).isEmpty()) << never << " in " << shown;
    delete okno;
}

}  // namespace
