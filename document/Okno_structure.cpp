// The structure page of a document window: the syntax tree of the document, its menu, the
// search over its captions, and the tree's building shown in the status bar.

#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "editing/search/ecFindInTreeDialog.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecSyntTree.h"

#include <QAction>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QVBoxLayout>

TSyntaxTreeView* TfOkno::StructureTree()
{
    if (!SyntaxTreeView)
        CreateStructurePage(FStructurePage);
    return SyntaxTreeView;
}

void TfOkno::CreateStructurePage(QWidget* Page)
{
    SyntaxTreeView = new TSyntaxTreeView(Page);
    SyntaxTreeView->setObjectName(QStringLiteral("SyntaxTreeView"));
    // The node of the caret's range stays selected while the user moves through the text.
    SyntaxTreeView->SetAutoSynchronize(true);
    SyntaxTreeView->OnLoadProgress = [this](QObject* Sender, int Current, int Total) {
        SyntaxTreeViewLoadProgress(Sender, Current, Total);
    };
    auto* layout = new QVBoxLayout(Page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SyntaxTreeView);

    ecFindInTreeDialog = new TecFindInTreeDialog(this);
    ecFindInTreeDialog->setObjectName(QStringLiteral("ecFindInTreeDialog"));
    ecFindInTreeDialog->SetControl(SyntaxTreeView);

    PopupMenuTree = new QMenu(this);
    PopupMenuTree->setObjectName(QStringLiteral("PopupMenuTree"));
    auto item = [this](const char* name, const QString& caption, int tag) {
        QAction* a = PopupMenuTree->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, a] { TreeOptions(a); });
        return a;
    };
    mnRozwinWszystko = item("mnRozwinWszystko", QStringLiteral("Rozwiń wszystko"), 0);
    mnZwinWszystko = item("mnZwinWszystko", QStringLiteral("Zwiń wszystko"), 1);
    PopupMenuTree->addSeparator();
    mnSzukaj = item("mnSzukaj", QStringLiteral("Szukaj"), 2);
    mnSzukajDalej = item("mnSzukajDalej", QStringLiteral("Szukaj dalej"), 3);
    PopupMenuTree->addSeparator();
    mnSortujDrzewo = item("mnSortujDrzewo", QStringLiteral("Sortuj zawartość drzewa"), 4);
    mnSortujDrzewo->setCheckable(true);
    SyntaxTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SyntaxTreeView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenuTree->popup(SyntaxTreeView->viewport()->mapToGlobal(at));
    });
    connect(PopupMenuTree, &QMenu::aboutToShow, this, [this] { popupEdytorPopup(PopupMenuTree); });
    // Made while its page is being shown, the tree shows with it.
    if (Page->isVisible())
        SyntaxTreeView->show();
}

void TfOkno::TreeOptions(QObject* Sender)
{
    auto* item = qobject_cast<QAction*>(Sender);
    if (!item)
        return;
    switch (item->data().toInt()) {
    case 0:
        SyntaxTreeView->expandAll();
        break;
    case 1:
        SyntaxTreeView->collapseAll();
        break;
    case 2:
        ecFindInTreeDialog->Execute();
        break;
    case 3:
        // Nothing was searched yet: searching again is the first search.
        if (ecFindInTreeDialog->FindText().isEmpty())
            ecFindInTreeDialog->Execute();
        else
            ecFindInTreeDialog->SearchAgain();
        break;
    case 4:
        if (SyntaxTreeView->isSortingEnabled()) {
            // Sorted items keep no trace of where they stood: document order comes back
            // only from a new build.
            SyntaxTreeView->setSortingEnabled(false);
            SyntaxTreeView->UpdateTree();
            mnSortujDrzewo->setChecked(false);
        } else {
            // The tree keeps the order through the builds that follow edits.
            SyntaxTreeView->header()->setSortIndicator(0, Qt::AscendingOrder);
            SyntaxTreeView->setSortingEnabled(true);
            SyntaxTreeView->sortItems(0, Qt::AscendingOrder);
            mnSortujDrzewo->setChecked(true);
        }
        break;
    default:
        break;
    }
}

void TfOkno::SyntaxTreeViewLoadProgress(QObject* Sender, int Current, int Total)
{
    Q_UNUSED(Sender)
    // The status bar belongs to the current document: a tree built in a window behind it
    // must not write over what the bar says of that one.
    if (fClosing || FHost.lastOkno() != this)
        return;
    if (Total != 0 && Current < Total)
        FHost.ShowStatusMessage(QStringLiteral("Analiza... [%1 %]")
                                    .arg(QLocale::c().toString(100.0 * Current / Total, 'f', 0)));
    else
        FHost.AktualizujPasekStatusu(this, false);
}
