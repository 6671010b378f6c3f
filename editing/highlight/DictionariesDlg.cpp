/*
 * Shows a dictionary's word lists as table rows and carries the user's edits straight back to
 * them, with no separate accept step. Each row keeps a raw pointer to its list, and SelectedList
 * and ItemChanged get from row to list through it. Toolbar handlers ask for a file and pass its
 * name to public methods that do the work. FFilling marks writes made by the code, so ItemChanged
 * reacts to the user's edits alone. SetDictionary comes first; until then the table stays empty
 * and adding does nothing.
 */
#include "editing/highlight/DictionariesDlg.h"

#include "editing/highlight/ecDictionary.h"
#include "platform/AppFolders.h"
#include "platform/Exception.h"
#include "platform/UserPrompt.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The pointer travels as void*, so reading must cast back to the same type FillRow stored. A null
// item gives null.
TecDictionaryWords* ListOf(const QTreeWidgetItem* Item)
{
    return Item ? static_cast<TecDictionaryWords*>(Item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// New lists are the user's: they go to the user data folder, never beside the program.
QString StartFolder() { return Folders().dataFolder; }

}  // namespace

TDictionariesDlg::TDictionariesDlg(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Dictionaries"));
    setSizeGripEnabled(true);
    resize(520, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actAddDict = bar->addAction(QStringLiteral("Add dictionary"));
    actSaveDict = bar->addAction(QStringLiteral("Save dictionary as ..."));
    actDelDict = bar->addAction(QStringLiteral("Delete dictionary"));
    // A tool button drops a trailing "..." from the action's text unless told its own.
    actSaveDict->setIconText(actSaveDict->text());
    actExit = new QAction(this);
    actExit->setShortcut(Qt::Key_Escape);
    // The action has no button; adding it to the dialog is what makes Escape trigger it.
    addAction(actExit);
    layout->addWidget(bar);

    List = new QTreeWidget(this);
    List->setRootIsDecorated(false);
    List->setColumnCount(3);
    List->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("File"), QStringLiteral("Words")});
    List->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    List->setColumnWidth(0, 200);
    List->setColumnWidth(1, 220);
    List->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    layout->addWidget(List);

    connect(actAddDict, &QAction::triggered, this, [this] {
        if (!FDictionary)
            return;
        const QString name =
            QFileDialog::getOpenFileName(this, QStringLiteral("Load dictionary"), StartFolder(), FileFilter());
        if (!name.isEmpty())
            AddDictionaryFrom(name);
    });
    connect(actSaveDict, &QAction::triggered, this, [this] {
        TecDictionaryWords* list = SelectedList();
        if (!list)
            return;
        // A dialog object is used because the default suffix is set on it: a typed name of words
        // becomes words.dic.
        QFileDialog dlg(this, QStringLiteral("Save dictionary"), StartFolder(), FileFilter());
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("dic"));
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            SaveSelectedTo(dlg.selectedFiles().first());
    });
    connect(actDelDict, &QAction::triggered, this, &TDictionariesDlg::DeleteSelected);
    connect(actExit, &QAction::triggered, this, &QDialog::close);
    connect(List, &QTreeWidget::itemChanged, this, &TDictionariesDlg::ItemChanged);
    connect(List, &QTreeWidget::itemSelectionChanged, this, &TDictionariesDlg::UpdateActions);
    UpdateActions();
}

QString TDictionariesDlg::FileFilter()
{
    return QStringLiteral("Dictionaries (*.dic);;Text files (*.txt);;All files (*)");
}

void TDictionariesDlg::SetDictionary(TecDictionary* Value)
{
    FDictionary = Value;
    Fill();
}

TecDictionaryWords* TDictionariesDlg::SelectedList() const
{
    const QList<QTreeWidgetItem*> selected = List->selectedItems();
    return selected.isEmpty() ? nullptr : ListOf(selected.first());
}

void TDictionariesDlg::FillRow(QTreeWidgetItem* Item, TecDictionaryWords* List)
{
    // The old flag is put back rather than cleared: called from Fill it stays true for the
    // remaining rows, called alone it returns to false.
    const bool filling = std::exchange(FFilling, true);
    Item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(List)));
    Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    Item->setText(0, List->Title());
    Item->setCheckState(0, List->Active() ? Qt::Checked : Qt::Unchecked);
    Item->setText(1, List->FileName());
    Item->setText(2, QString::number(List->Count()));
    Item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    FFilling = filling;
}

void TDictionariesDlg::AppendRow(TecDictionaryWords* List) { FillRow(new QTreeWidgetItem(this->List), List); }

void TDictionariesDlg::Fill()
{
    const bool filling = std::exchange(FFilling, true);
    List->clear();
    if (FDictionary)
        for (int i = 0; i < FDictionary->Count(); ++i)
            AppendRow(FDictionary->GetItems(i));
    FFilling = filling;
    UpdateActions();
}

// The skipped-words and user lists can be saved but not deleted, as CanDelete refuses them.
void TDictionariesDlg::UpdateActions()
{
    TecDictionaryWords* selected = SelectedList();
    actSaveDict->setEnabled(selected != nullptr);
    actDelDict->setEnabled(FDictionary && selected && FDictionary->CanDelete(selected));
}

// Qt sends one signal for a changed title and a changed box, without saying which, so both are
// read back. Only a real change of the box reaches SetActive.
void TDictionariesDlg::ItemChanged(QTreeWidgetItem* Item, int Column)
{
    if (FFilling || Column != 0)
        return;
    TecDictionaryWords* list = ListOf(Item);
    if (!list)
        return;
    list->SetTitle(Item->text(0));
    const bool active = Item->checkState(0) == Qt::Checked;
    // The row is refilled from the list afterwards, so the box is cleared again if the file could
    // not be read and the list stayed inactive.
    if (active != list->Active()) {
        list->SetActive(active);
        FillRow(Item, list);  // loading changed the word count
    }
}

void TDictionariesDlg::AddDictionaryFrom(const QString& FileName)
{
    if (!FDictionary)
        return;
    TecDictionaryWords* list = FDictionary->Add(QStringLiteral("New dictionary"), FileName);
    if (!list->SortedSource() &&
        MessageDlg(QStringLiteral("Save in sorted format to optimize dictionary loading?"), mtConfirmation,
                   mbYes | mbNo) == mrYes) {
        QFileDialog dlg(this, QStringLiteral("Save dictionary"), StartFolder(), FileFilter());
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("dic"));
        // Suggests the source name with its last extension replaced: my.words.txt gives
        // my.words.dic.
        dlg.selectFile(QFileInfo(FileName).completeBaseName() + QStringLiteral(".dic"));
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
            try {
                list->Save(dlg.selectedFiles().first());
            } catch (const Exception& e) {
                MessageDlg(e.Message(), mtError, mbOK);
            }
        }
    }
    // The row is added last, so it shows the list as loading and any saving left it, and it
    // appears even when the user declines, cancels or the save fails.
    AppendRow(list);
}

void TDictionariesDlg::SaveSelectedTo(const QString& FileName)
{
    TecDictionaryWords* list = SelectedList();
    if (!list)
        return;
    try {
        list->Save(FileName);
    } catch (const Exception& e) {
        MessageDlg(e.Message(), mtError, mbOK);
    }
    FillRow(List->selectedItems().first(), list);
}

void TDictionariesDlg::DeleteSelected()
{
    TecDictionaryWords* list = SelectedList();
    if (!FDictionary || !list || !FDictionary->CanDelete(list))
        return;
    // The row goes first, because removing it can change the selection and run UpdateActions,
    // which follows row pointers; with the list freed first, a row would still point at it.
    // Deleting the list then takes it out of the dictionary.
    delete List->selectedItems().first();
    delete list;
    UpdateActions();
}
