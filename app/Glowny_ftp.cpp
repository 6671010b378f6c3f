// The FTP window on the folders panel: made once, the first time its page shows.

#include "app/Glowny.h"

#include "remote/mFTP.h"

#include <QTabWidget>
#include <QVBoxLayout>

void TfGlowny::PCKatalogiChange()
{
    QWidget* page = PCKatalogi->currentWidget();
    if (!page || page->objectName() != QLatin1String("pgFTP") || fFTP)
        return;
    MLockWindowUpdate(true);
    Step([&] {
        auto* window = new TfFTP(this);
        window->hide();
        window->setParent(page);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(window);
        window->show();
        fFTP = window;
    });
    MLockWindowUpdate(false);
}
