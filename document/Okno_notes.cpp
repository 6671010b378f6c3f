// The notes page of a document window: free text that belongs to the document, in an
// editor embedded in the page, kept in the side folder as notes.txt.

#include "document/Okno.h"
#include "document/PageItem.h"
#include "platform/AppServices.h"
#include "platform/Exception.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the notes page's toolbar and carries out its commands: each button or menu entry is an
// action with a numeric tag, every click arrives at one handler, and that handler picks the open
// or save step from the tag of its sender.
const QString kNotesFilter = QStringLiteral("Pliki tekstowe|*.txt|Wszystkie pliki|*.*");

}  // namespace

void TfOkno::CreateNotesToolbar(QWidget* Page)
{
    auto* layout = new QVBoxLayout(Page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(Page);
    bar->setObjectName(QStringLiteral("tbNotatki"));
    bar->setIconSize(QSize(16, 16));
    layout->addWidget(bar);
    const auto click = [this](QAction* item) { RunNotatkiOptions(item); };

    QAction* open = AddPageItem(Page, "ToolButton1", QStringLiteral("Otwórz plik"), 1, click);
    open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    bar->addAction(open);
    auto* saveMenu = new QMenu(Page);
    saveMenu->setObjectName(QStringLiteral("popupZapiszNotatki"));
    saveMenu->addAction(AddPageItem(Page, "MenuItem1", QStringLiteral("Zapisz plik"), 4, click));
    saveMenu->addAction(AddPageItem(Page, "MenuItem2", QStringLiteral("Zapisz plik jako"), 2, click));
    // Shares tag 4 with the first menu entry, so clicking the button itself saves straight to
    // notes.txt, while tag 2 in its menu asks for another file.
    QAction* save = AddPageItem(Page, "ToolButton2", QStringLiteral("Zapisz plik"), 4, click);
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    save->setMenu(saveMenu);
    bar->addAction(save);
    // The tool button exists only once the action is on the bar, so this follows addAction. Qt's
    // default mode would open the menu only after a long press; this one gives it a separate
    // arrow.
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(save)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

void TfOkno::RunNotatkiOptions(QObject* Sender)
{
    if (!fNotatki)
        return;
    switch (PageItemTag(Sender)) {
    case 1:
        OpenPageText(fNotatki, kNotesFilter);
        break;
    case 2:
        SavePageTextAs(fNotatki, kNotesFilter, QStringLiteral("txt"));
        break;
    case 4:
        // A failed save ends here as a message, so the exception does not travel on into Qt's
        // event handling.
        try {
            SavePageText(fNotatki, QStringLiteral("notes.txt"));
        } catch (const Exception& e) {
            App().ShowMessageError(e.Message());
        }
        break;
    default:
        break;
    }
}
