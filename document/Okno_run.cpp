// The document's own commands chosen by tag (bookmarks, the program's clipboard slots, the
// insertions), the editor's command hook, the auto-highlight switch and the multi-replace
// submenu.

#include "document/DocumentElement.h"
#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "editing/search/ecMultiReplace.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/Action.h"
#include "platform/AppServices.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QToolButton>
#include <QUuid>

namespace {

constexpr char16_t kLorem[] =
    u"Lorem ipsum dolor sit amet, consectetur adipisicing elit, sed do eiusmod tempor incididunt ut labore et "
    u"dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex "
    u"ea commodo consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu "
    u"fugiat nulla pariatur. Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt "
    u"mollit anim id est laborum.";

// Commands of the editor the window steps into.
constexpr int kPasteCommand = 303;
constexpr int kIndentSelection = 350;
constexpr int kTabCommand = 352;
constexpr int kCharacterPopup = 703;

// Menu items and tool buttons carry their tag in the action's data, while a TAction has its own.
// Missing data, a button without a default action and any other sender, null included, all give 0,
// which matches no branch of OknoRun.
qint64 TagOf(QObject* Sender)
{
    if (auto* action = qobject_cast<TAction*>(Sender))
        return action->Tag();
    if (auto* item = qobject_cast<QAction*>(Sender))
        return item->data().toLongLong();
    if (auto* button = qobject_cast<QToolButton*>(Sender))
        return button->defaultAction() ? button->defaultAction()->data().toLongLong() : 0;
    return 0;
}

}  // namespace

// For bookmarks and slots the tag holds both the command and the slot: the base of each block of
// ten is subtracted, so 1053 copies the selection to slot 3 and 1073 inserts slot 3. A tag outside
// the listed ranges does nothing.
void TfOkno::OknoRun(QObject* Sender)
{
    const qint64 tag = TagOf(Sender);
    TSyntMemoCore* core = Edytor->Core();
    if (tag >= 1000 && tag <= 1009) {
        core->ToggleBookmark(int(tag - 1000));
    } else if (tag >= 1010 && tag <= 1019) {
        core->GotoBookmark(int(tag - 1010));
    } else if (tag >= 1050 && tag <= 1059) {
        FHost.SetSchowekText(int(tag - 1050), core->SelText());
        FHost.OdswiezSchowki();
    } else if (tag >= 1060 && tag <= 1069) {
        // Text the editor will not delete (read-only) is not cut: the slot keeps its text.
        if (core->HaveSelection() && core->CanClearSelection()) {
            // The selection is read before it is cleared; the other order would leave nothing to
            // store.
            FHost.SetSchowekText(int(tag - 1060), core->SelText());
            core->ClearSelection();
        }
        FHost.OdswiezSchowki();
    } else if (tag >= 1070 && tag <= 1079) {
        const QString text = TrimmedSlotText(FHost.SchowekText(int(tag - 1070)));
        if (!text.isEmpty())
            core->InsertText(text);
        FHost.OdswiezSchowki();
    } else if (tag == 2000) {
        FHost.ShowSymbolTable();
    } else if (tag >= 2001 && tag <= 2005) {
        // The item's caption is the text to insert. Its ampersands mark the keyboard mnemonic and
        // must not reach the document. A sender that is no QAction inserts nothing.
        if (auto* item = qobject_cast<QAction*>(Sender))
            core->InsertText(item->text().remove(u'&'));
    } else if (tag == 2006 || tag == 2007) {
        const QString path = ChooseFile();
        if (path.isEmpty())
            return;
        // Both tags share the dialog: 2007 inserts the chosen path, 2006 the contents of the file.
        if (tag == 2007) {
            core->InsertText(path);
            return;
        }
        QString error;
        const QString text = InsertedFileText(path, NewLine(), error);
        if (!error.isEmpty())
            App().ShowMessageError(error);
        else
            core->InsertText(text);
    } else if (tag == 2008) {
        core->InsertText(QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
    } else if (tag == 2009) {
        core->InsertText(QString::fromUtf16(kLorem));
    } else if (tag == 2010) {
        core->ExecCommand(kCharacterPopup);
    }
}

// Returns an empty string when nothing was chosen. Without a dialog from the host, a temporary one
// is made and lives until the return.
QString TfOkno::ChooseFile()
{
    QFileDialog* dialog = FHost.OpenDialog();
    std::unique_ptr<QFileDialog> own;
    if (!dialog) {
        own = std::make_unique<QFileDialog>(this);
        own->setFileMode(QFileDialog::ExistingFile);
        dialog = own.get();
    }
    // Any file may be inserted; the dialog's own filter is back for the next opening.
    const QStringList filters = dialog->nameFilters();
    const QString selected = dialog->selectedNameFilter();
    dialog->setNameFilter(QStringLiteral("Wszystkie pliki (*)"));
    QString chosen;
    if (RunOpenDialog)
        chosen = RunOpenDialog(*dialog);
    else if (dialog->exec() == QDialog::Accepted)
        chosen = dialog->selectedFiles().value(0);
    // The list goes back before the selected entry, which can only be selected once the list holds
    // it again. This also runs after a cancel.
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(selected);
    return chosen;
}

// Handled tells the editor whether the command is already done. The paste branch only prepares the
// selection and leaves the flag alone; the Tab branch does the whole job by indenting the
// selection and sets it.
void TfOkno::EdytorExecuteCommand(QObject*, int Command, void*, bool& Handled)
{
    TSyntMemoCore* core = Edytor->Core();
    if (Command == kPasteCommand && core->HaveSelection() && FAssist->PendingState()) {
        // The pending closing characters are selected: the paste goes before them.
        FAssist->EndPending();
        core->SetSelLength(0);
    } else if (Command == kTabCommand && core->HaveSelection()) {
        core->ExecCommand(kIndentSelection);
        Handled = true;
    }
}

void TfOkno::mnAutoSelectClick(QObject*)
{
    // The item is checkable: the trigger has already turned its mark.
    if (SettingsStore* config = App().Config())
        config->SetValueBool(QStringLiteral("Editor"), QStringLiteral("AutoSelect"), mnAutoSelect->isChecked());
    // The highlights already shown are cleared whichever way the switch was turned.
    FMultiSelection->ClearMemSearchSel();
}

void TfOkno::UpdateToolsMenu()
{
    // A menu not made yet takes the groups when it is made.
    if (!ToolsMenu)
        return;
    // Clearing a QMenu removes its actions but does not delete the submenus, which are children of
    // the menu, so they would pile up with each rebuild.
    for (QMenu* sub : ToolsMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        delete sub;
    ToolsMenu->clear();
    if (TecMultiReplace* set = FHost.MultiReplace()) {
        for (int i = 0; i < set->Items()->Count(); ++i) {
            TecReplaceGroup* group = set->Items()->Items(i);
            if (group->Category().isEmpty())
                continue;
            // Groups of one category share a submenu even when they are not adjacent: with
            // categories A, none, B, A, submenu A gets groups 0 and 3, B gets group 2, and group 1
            // is left out.
            QMenu* category = nullptr;
            for (QAction* a : ToolsMenu->actions())
                if (a->menu() && a->text() == group->Category())
                    category = a->menu();
            if (!category) {
                category = new QMenu(ToolsMenu);
                category->setTitle(group->Category());
                ToolsMenu->addMenu(category);
            }
            QAction* item = category->addAction(group->GetDisplayName());
            // The index counts in the whole set, not in the submenu, because ToolClick looks the
            // group up by it.
            item->setData(i);
            connect(item, &QAction::triggered, this, [this, item] { ToolClick(item); });
        }
    }
    ToolsMenu->menuAction()->setVisible(!ToolsMenu->actions().isEmpty());
}

// The set is fetched anew and the index checked against its present count, since the menu may be
// older than the set.
void TfOkno::ToolClick(QObject* Sender)
{
    TecMultiReplace* set = FHost.MultiReplace();
    const qint64 index = TagOf(Sender);
    if (!set || index < 0 || index >= set->Items()->Count())
        return;
    set->Items()->Items(int(index))->Execute(Edytor->Core());
}
