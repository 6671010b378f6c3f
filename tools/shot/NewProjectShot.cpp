#include "tools/shot/Shots.h"
#include "workspace/TemplateBrowser.h"
#include "workspace/TfProjekt.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>

QWidget* NewProjectShot(const QString&)
{
    // The shipped store beside the executable, the web category chosen, its HTML5 site
    // selected and a name typed, as a user sees the wizard just before creating the project.
    auto* window = new TfProjekt(nullptr, QCoreApplication::applicationDirPath() + QStringLiteral("/data/projects"));
    window->eKatalog->setText(QStringLiteral("/home/ala/Projekty"));
    window->show();
    window->Browser->ChooseCategory(window->Browser->Root() + QStringLiteral("/Serwis WWW"));
    const auto found = window->Lista2->findItems(QStringLiteral("Strona HTML5"), Qt::MatchExactly);
    if (!found.isEmpty())
        window->Lista2->setCurrentItem(found.first());
    window->eNazwa->setText(QStringLiteral("Mój serwis"));
    window->eKatalog->setText(window->BaseFolder() + QStringLiteral("Moj_serwis"));
    return window;
}
