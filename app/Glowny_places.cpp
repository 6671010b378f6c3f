// The places panel: the places list on the folders panel's first page, below its toolbar.

#include "app/Glowny.h"
#include "app/PanelPages.h"

#include "workspace/mLumListView.h"

#include <QAction>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

// The three buttons exist from the start, but fMiejsca is set only when the registered maker runs.
// Until then a click reaches MiejscaOptionsClick and ends there without effect.
void TfGlowny::RegisterPlacesPage()
{
    // The toolbar stands on the page from the start; the list comes below it when made.
    auto* layout = new QVBoxLayout(pgMiejsca);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(pgMiejsca);
    bar->setObjectName(QStringLiteral("tbMiejsca"));
    bar->setIconSize(QSize(16, 16));
    auto button = [&](const char* name, const QString& caption, QStyle::StandardPixmap icon, int tag) {
        QAction* a = bar->addAction(style()->standardIcon(icon), caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, a] { MiejscaOptionsClick(a); });
        return a;
    };
    btnDodajMiejsce = button("btnDodajMiejsce", QStringLiteral("Dodaj miejsce"), QStyle::SP_DirLinkIcon, 1);
    mnOdswiezFolder2 = button("mnOdswiezFolder2", QStringLiteral("Odśwież"), QStyle::SP_BrowserReload, 2);
    mnUtworzFolder2 = button("mnUtworzFolder2", QStringLiteral("Utwórz folder"), QStyle::SP_FileDialogNewFolder, 3);
    layout->addWidget(bar);

    // The maker leaves its page argument unused and gives the list this window as its first
    // parent. It stores the list in fMiejsca, which is what brings the toolbar to life, and fills
    // it from Config() before handing it back.
    PanelPageWindows().Register(QStringLiteral("pgMiejsca"), [this](QWidget*) {
        auto* list = new TfLumListView(this);
        list->setObjectName(QStringLiteral("fMiejsca"));
        fMiejsca = list;
        list->LoadData(Config());
        return list;
    });
}

void TfGlowny::MiejscaOptionsClick(QObject* Sender)
{
    auto* button = qobject_cast<QAction*>(Sender);
    // The button is checked by identity, not by its number alone: the project toolbar numbers its
    // actions from 1 as well, so mnPOdswiez carries the same 2 as mnOdswiezFolder2 and must not
    // refresh this list.
    if (!fMiejsca || !button || (button != btnDodajMiejsce && button != mnOdswiezFolder2 && button != mnUtworzFolder2))
        return;
    Step([&] {
        switch (button->data().toInt()) {
        case 1:
            fMiejsca->AddPlaceDialog();
            break;
        case 2:
            fMiejsca->RefreshAll();
            break;
        case 3:
            fMiejsca->CreateFolder();
            break;
        default:
            break;
        }
    });
}
