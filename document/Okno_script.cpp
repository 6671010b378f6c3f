// The script page of a document window: a Pascal editor embedded in the page, its toolbar,
// and running its text in the main window's interpreter. What the script and notes pages
// share (making their editors, the dialogs, the side folder's files) is here too.

#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "document/PageItem.h"
#include "document/SideFolder.h"
#include "document/run/WariantyConfigFile.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppServices.h"
#include "platform/DialogFilter.h"
#include "platform/Exception.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Captions and patterns alternate between the bars, so this string holds two filters.
// DialogNameFilters turns it into the list that the Qt dialogs take.
const QString kScriptFilter = QStringLiteral("Pliki Pascala|*.pas|Wszystkie pliki|*.*");

// What a new script starts from: a unit whose Main shows the document's text.
const char* const kScriptTemplate[] = {"unit test;\r\n\r\nprocedure Main;", "var S : String;\r\nbegin\r\n  S:=ActiveEditor.Text;",
                                       "  ShowMessage(S);", "end;\r\n\r\nend."};

}  // namespace

// The number is read from an action's data or from a button's "Tag" property. Any other sender,
// null included, gives 0, which RunSkryptOptions passes over in its default branch.
int PageItemTag(QObject* Sender)
{
    if (auto* item = qobject_cast<QAction*>(Sender))
        return item->data().toInt();
    if (auto* button = qobject_cast<QAbstractButton*>(Sender))
        return button->property("Tag").toInt();
    return 0;
}

// Owner is both the parent and the connection's context, so the item and its handler go away with
// the page. The handler gets the item itself, which lets many items share one function and be told
// apart by Tag. The caller still has to put the item in a bar or menu.
QAction* AddPageItem(QWidget* Owner, const char* Name, const QString& Caption, int Tag,
                     const std::function<void(QAction*)>& Click)
{
    auto* item = new QAction(Caption, Owner);
    item->setObjectName(QString::fromLatin1(Name));
    item->setData(Tag);
    QObject::connect(item, &QAction::triggered, Owner, [item, Click] { Click(item); });
    return item;
}

// Builds a page's editor the first time that page is current in a visible panel. PCChange calls
// this on every change of page or panel, so each early return must leave things untouched.
void TfOkno::CreatePageEditors()
{
    QWidget* page = PC->currentWidget();
    if (!page || panelPC->isHidden())
        return;
    const bool script = page->objectName() == QStringLiteral("pgSkrypt");
    // On the script page an existing fSkrypt ends the call; elsewhere the page must be pgNotatki
    // with no fNotatki yet. Past this line, script being false therefore means the notes page.
    if (script ? fSkrypt : (page->objectName() != QStringLiteral("pgNotatki") || fNotatki))
        return;
    // The page is built at once, without a picture of each step.
    setUpdatesEnabled(false);
    if (script) {
        // The toolbar comes first because it installs the page's layout, which
        // CreateEmbeddedEditor then adds the editor to.
        CreateScriptToolbar(page);
        fSkrypt = CreateEmbeddedEditor(page);
        fSkrypt->SetSyntax(QStringLiteral("Pascal"));
        // The background check compiles scripts with this variant.
        fSkrypt->fWarianty->GetConfigFile(true, false);
        fSkrypt->fWarianty->SetWariantName(QStringLiteral("internal pascal"));
    } else {
        CreateNotesToolbar(page);
        fNotatki = CreateEmbeddedEditor(page);
    }
    setUpdatesEnabled(true);
    TfOkno* editor = script ? fSkrypt : fNotatki;
    const QString file = fBackupPath + (script ? QStringLiteral("script.pas") : QStringLiteral("notes.txt"));
    // The name is appended straight to fBackupPath, so the path has to end with a separator. With
    // an empty path, "@" or no such file, the new editor simply stays empty.
    if (fBackupPath != QStringLiteral("@") && !fBackupPath.isEmpty() && QFileInfo(file).isFile()) {
        try {
            editor->Edytor->LoadFromFile(file);
        } catch (const Exception& e) {
            // The editor stays in place after a failed load, and since its pointer is now set,
            // later visits to the page don't try the file again.
            App().ShowMessageError(e.Message());
        }
    }
}

// The embedded editor is a whole TfOkno of type TypOsadzony, owned by Page and linked back through
// fParent. Page must already have a layout, as it is used here without a check.
TfOkno* TfOkno::CreateEmbeddedEditor(QWidget* Page)
{
    auto* editor = new TfOkno(FHost, Page, false, TypOsadzony);
    editor->fParent = this;
    editor->hide();
    Page->layout()->addWidget(editor);
    editor->show();
    return editor;
}

void TfOkno::CreateScriptToolbar(QWidget* Page)
{
    auto* layout = new QVBoxLayout(Page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(Page);
    bar->setObjectName(QStringLiteral("tbSkrypt"));
    bar->setIconSize(QSize(16, 16));
    layout->addWidget(bar);
    // One handler serves every item of this bar: the tags 1 to 5 given below are the cases of
    // RunSkryptOptions, so the two must change together.
    const auto click = [this](QAction* item) { RunSkryptOptions(item); };

    QAction* open = AddPageItem(Page, "btnOtworzSkrypt", QStringLiteral("Otwórz skrypt"), 1, click);
    open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    bar->addAction(open);

    auto* saveMenu = new QMenu(Page);
    saveMenu->setObjectName(QStringLiteral("popupZapiszSkrypt"));
    saveMenu->addAction(AddPageItem(Page, "mnZapiszSkrypt", QStringLiteral("Zapisz skrypt"), 4, click));
    saveMenu->addAction(AddPageItem(Page, "mnZapiszSkryptJako", QStringLiteral("Zapisz skrypt jako"), 2, click));
    // The button carries the same tag 4 as the first entry of its menu: clicking it saves at once,
    // while its arrow opens the menu with "save as".
    QAction* save = AddPageItem(Page, "btnZapiszSkrypt", QStringLiteral("Zapisz skrypt"), 4, click);
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    save->setMenu(saveMenu);
    bar->addAction(save);
    // The bar makes the button for an action when the action is added, so it can be looked up only
    // after addAction.
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(save)))
        button->setPopupMode(QToolButton::MenuButtonPopup);

    QAction* run = AddPageItem(Page, "ToolButton4", QStringLiteral("Uruchom skrypt"), 3, click);
    run->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    bar->addAction(run);

    auto* templates = new QMenu(Page);
    templates->setObjectName(QStringLiteral("SzablonyPopupMenu"));
    templates->addAction(AddPageItem(Page, "mnSzablonSkryptu", QStringLiteral("Wstaw szablon skryptu"), 5, click));
    auto* templatesButton = new QToolButton(bar);
    templatesButton->setObjectName(QStringLiteral("ToolButton7"));
    templatesButton->setText(QStringLiteral("Szablony"));
    templatesButton->setMenu(templates);
    templatesButton->setPopupMode(QToolButton::InstantPopup);
    templatesButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(templatesButton);
}

void TfOkno::RunSkryptOptions(QObject* Sender)
{
    if (!fSkrypt)
        return;
    switch (PageItemTag(Sender)) {
    case 1:
        OpenPageText(fSkrypt, kScriptFilter);
        break;
    case 2:
        SavePageTextAs(fSkrypt, kScriptFilter, QStringLiteral("pas"));
        break;
    case 3:
        RunLocalScript();
        break;
    case 4:
        try {
            // SavePageText lets write errors through to its caller, so they are shown here.
            SavePageText(fSkrypt, QStringLiteral("script.pas"));
        } catch (const Exception& e) {
            App().ShowMessageError(e.Message());
        }
        break;
    case 5:
        // Only text other than white space is worth a question; any answer but mrYes keeps it.
        if (!fSkrypt->Edytor->Text().trimmed().isEmpty() &&
            App().MyMessageBox(QStringLiteral("Na pewno chcesz otworzyć szablon skryptu? Zastąpiona zostanie aktualna "
                                              "zawartość skryptu."),
                               QStringLiteral("Uwaga!"), MB_YESNO, QStringLiteral("Otwieranie szablonu"), true) != mrYes)
            return;
        {
            QString text;
            // Each piece gets a line break after it, so "procedure Main;" and "var S : String;"
            // land on separate lines and the text ends with a break after "end.".
            for (const char* piece : kScriptTemplate)
                text += QString::fromUtf8(piece) + QStringLiteral("\r\n");
            fSkrypt->Edytor->SetText(text);
        }
        break;
    default:
        break;
    }
}

void TfOkno::RunLocalScript()
{
    // The flag stays set for the whole run, so a second start made meanwhile is refused with a
    // message.
    if (RunningLocalScript) {
        App().ShowMessageError(QStringLiteral("Skrypt jest uruchomiony."));
        return;
    }
    const QString source = fSkrypt->Edytor->Text();
    // The window may be destroyed while the script runs. The guarded pointer then turns null, and
    // no member may be touched after that.
    const QPointer<TfOkno> self(this);
    RunningLocalScript = true;
    FHost.RunScript(source);
    if (!self)
        return;
    RunningLocalScript = false;
    // A close asked for during the run is read and cleared in one step, then done from the event
    // loop once this call has returned. With this as the timer's context, nothing fires if the
    // window goes first.
    if (std::exchange(FCloseAfterScript, false))
        QTimer::singleShot(0, this, [this] { close(); });
}

void TfOkno::OpenPageText(TfOkno* Editor, const QString& Filter)
{
    QFileDialog* dialog = FHost.OpenDialog();
    if (!dialog)
        return;
    // The dialog is the main window's: its filter and mode go back as they were.
    const QStringList filters = dialog->nameFilters();
    const QString selected = dialog->selectedNameFilter();
    const QFileDialog::FileMode mode = dialog->fileMode();
    dialog->setNameFilters(DialogNameFilters(Filter));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->selectFile(QString());
    dialog->setDirectory(QFileInfo(fFileName).absolutePath() + u'/');
    // RunOpenDialog, when set, stands in for the modal dialog. A cancelled dialog gives an empty
    // string, the sign for no choice.
    const QString chosen = RunOpenDialog ? RunOpenDialog(*dialog)
                           : dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0)
                                                                 : QString();
    // Restoring comes before the check for an empty choice, so cancelling puts the dialog back
    // too. The list goes first, since the selected filter is picked from it.
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(selected);
    dialog->setFileMode(mode);
    if (chosen.isEmpty())
        return;
    try {
        Editor->Edytor->LoadFromFile(chosen);
    } catch (const Exception& e) {
        App().ShowMessageError(e.Message());
    }
}

void TfOkno::SavePageTextAs(TfOkno* Editor, const QString& Filter, const QString& Extension)
{
    QFileDialog* dialog = FHost.SaveDialog();
    if (!dialog)
        return;
    const QStringList filters = dialog->nameFilters();
    const QString selected = dialog->selectedNameFilter();
    const QString suffix = dialog->defaultSuffix();
    dialog->setNameFilters(DialogNameFilters(Filter));
    // A name typed without an extension gets this one: "test" becomes "test.pas" for a script.
    dialog->setDefaultSuffix(Extension);
    dialog->selectFile(QString());
    dialog->setDirectory(QFileInfo(fFileName).absolutePath() + u'/');
    const QString chosen = RunSaveDialog ? RunSaveDialog(*dialog)
                           : dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0)
                                                                 : QString();
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(selected);
    dialog->setDefaultSuffix(suffix);
    if (chosen.isEmpty())
        return;
    try {
        Editor->Edytor->Core()->SaveToFile(chosen);
    } catch (const Exception& e) {
        App().ShowMessageError(e.Message());
    }
}

// Writes a page's text under a fixed name in the side folder. It does nothing for a page whose
// editor was never made or when there is no folder path; errors are left to the caller.
void TfOkno::SavePageText(TfOkno* Editor, const QString& Name)
{
    if (!Editor || fBackupPath.isEmpty() || fBackupPath == QStringLiteral("@"))
        return;
    // The folder is made before the write, which needs it to exist.
    MakePrivateFolder(fBackupPath);
    Editor->Edytor->Core()->SaveToFile(fBackupPath + Name);
}

void TfOkno::SavePageTexts()
{
    // A page never opened has a null editor and is skipped, so its file from an earlier session is
    // not overwritten with empty text.
    SavePageText(fSkrypt, QStringLiteral("script.pas"));
    SavePageText(fNotatki, QStringLiteral("notes.txt"));
}
