#include "tools/shot/Shots.h"
#include "workspace/TemplateBrowser.h"
#include "workspace/TfSzablon.h"
#include "workspace/WorkspaceHost.h"

#include <QCoreApplication>
#include <QListWidget>

QWidget* NewFromTemplateShot(const QString&)
{
    // The shipped store beside the executable, the web category chosen and its PHP page
    // selected, as a user sees the window just before creating the document.
    auto* window = new TfSzablon(Workspace(), nullptr, QCoreApplication::applicationDirPath() + QStringLiteral("/data/templates/ext"));
    window->show();
    window->Browser->ChooseCategory(window->Browser->Root() + QStringLiteral("/WWW"));
    QListWidget* list = window->Browser->lvSzablony;
    const auto found = list->findItems(QStringLiteral("Strona PHP"), Qt::MatchExactly);
    if (!found.isEmpty())
        list->setCurrentItem(found.first());
    return window;
}
