/*
 * Shows a list of file extensions whose selection says which ones belong to the program. Each row
 * carries its MIME type, and rows of one type are selected and deselected together, because
 * selection changes pass through MirrorPartners. The buttons all lead to ExtClick, which either
 * changes the selection or hands it to FDesktop. The constructor fills the list, connects the
 * mirroring and only then loads the current state.
 */
#include "workspace/AssociationsPage.h"

#include "platform/AppServices.h"
#include "workspace/DesktopFileTypes.h"

#include <QGridLayout>
#include <QItemSelection>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kTypeRole = Qt::UserRole;

// Drops the "*." put before the extension when the row was made: "*.php" gives "php".
QString ExtensionOf(const QListWidgetItem* Item) { return Item->text().mid(2); }

}  // namespace

AssociationsPage::AssociationsPage(const QString& ProgramPath, QWidget* Parent)
    : QGroupBox(QStringLiteral(" Skojarzenie plików z Taldrix "), Parent), FDesktop(ProgramPath)
{
    setObjectName(QStringLiteral("AssociationsPage"));
    auto* grid = new QGridLayout(this);
    lblWybierz = new QLabel(QStringLiteral("Wybierz rozszerzenia:"), this);
    listExt = new QListWidget(this);
    listExt->setObjectName(QStringLiteral("listExt"));
    listExt->setSelectionMode(QAbstractItemView::MultiSelection);
    lblWybierz->setBuddy(listExt);
    for (const AssociationEntry& e : AssociationEntries()) {
        auto* item = new QListWidgetItem(QStringLiteral("*.") + QLatin1String(e.ext), listExt);
        // The type is the key by which MirrorPartners finds the rows that go together.
        item->setData(kTypeRole, MimeTypeOf(QLatin1String(e.ext)));
    }
    listExt->sortItems();
    // Fifteen short entries: all of them in sight, so none is chosen or left unseen.
    listExt->setMinimumHeight(listExt->sizeHintForRow(0) * listExt->count() + 2 * listExt->frameWidth() + 4);

    auto* buttons = new QVBoxLayout;
    // The tag selects the branch in ExtClick. The handler copies the pointer held in the member,
    // so the button must be created before the connection is made.
    auto button = [&](QPushButton*& into, const char* name, const QString& caption, int tag) {
        into = new QPushButton(caption, this);
        into->setObjectName(QLatin1String(name));
        into->setProperty("Tag", tag);
        connect(into, &QPushButton::clicked, this, [this, into] { ExtClick(into); });
        buttons->addWidget(into);
    };
    button(btnZaznacz, "btnZaznacz", QStringLiteral("Zaznacz wszystko"), 0);
    button(btnOdznacz, "btnOdznacz", QStringLiteral("Odznacz wszystko"), 1);
    button(btnPokaz, "btnPokaz", QStringLiteral("Pokaż aktualne"), 2);
    buttons->addStretch();
    button(btnSkojarz, "btnSkojarz", QStringLiteral("Skojarz pliki"), 3);
    grid->addWidget(lblWybierz, 0, 0, 1, 2);
    grid->addWidget(listExt, 1, 0);
    grid->addLayout(buttons, 1, 1);

    // Connected before the first ExtClick below, so the initial selection is mirrored as well.
    connect(listExt->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                MirrorPartners(selected, true);
                MirrorPartners(deselected, false);
            });
    ExtClick(btnPokaz);
}

// Gives every row that shares a MIME type with a changed row the same state. If two extensions
// have one type, clicking either selects both.
void AssociationsPage::MirrorPartners(const QItemSelection& Selected, bool Select)
{
    // setSelected emits selectionChanged before it returns, which calls this method again; the
    // flag ends that nested call at once.
    if (FMirroring)
        return;
    FMirroring = true;
    for (const QModelIndex& index : Selected.indexes()) {
        const QString type = index.data(kTypeRole).toString();
        for (int i = 0; i < listExt->count(); ++i)
            if (listExt->item(i)->data(kTypeRole).toString() == type)
                listExt->item(i)->setSelected(Select);
    }
    FMirroring = false;
}

QStringList AssociationsPage::SelectedExtensions() const
{
    QStringList exts;
    for (int i = 0; i < listExt->count(); ++i)
        if (listExt->item(i)->isSelected())
            exts << ExtensionOf(listExt->item(i));
    return exts;
}

// Also called directly by the constructor, so it relies on the sender's Tag and not on a click. A
// null sender or one that is not a button is ignored.
void AssociationsPage::ExtClick(QObject* Sender)
{
    if (!qobject_cast<QPushButton*>(Sender))
        return;
    switch (Sender->property("Tag").toInt()) {
    case 0:
        listExt->selectAll();
        break;
    case 1:
        listExt->clearSelection();
        break;
    case 2:
        // Replaces whatever the user had selected with the registered state, row by row.
        for (int i = 0; i < listExt->count(); ++i)
            listExt->item(i)->setSelected(FDesktop.IsRegistered(ExtensionOf(listExt->item(i))));
        break;
    case 3: {
        // Each row lands in exactly one of the two lists, so Apply also learns which extensions
        // were left unselected.
        QStringList selected, others;
        for (int i = 0; i < listExt->count(); ++i)
            (listExt->item(i)->isSelected() ? selected : others) << ExtensionOf(listExt->item(i));
        if (!FDesktop.Apply(selected, others))
            App().ShowMessageError(QStringLiteral("Nie udało się skojarzyć plików z Taldrix.\n\n") + FDesktop.LastError());
        break;
    }
    default:
        break;
    }
}
