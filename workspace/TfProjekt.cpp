/*
 * Lets the user pick a project template, name the project and choose its folder, then has the
 * project created from them. The browser's signals drive the descriptions and the create button,
 * which is enabled only while a template is chosen. The folder field shows FBase followed by the
 * project's own part, P2N of the name. FBase is therefore the shared state: focusing the name
 * field, browsing for a folder or the first chosen template sets it, and ShowFolder rebuilds the
 * field from it. The dialog is accepted only after CreateProject succeeds.
 */
#include "workspace/TfProjekt.h"

#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/ButtonRow.h"
#include "platform/FolderPrompt.h"
#include "platform/SettingsStore.h"
#include "workspace/AndroidProjectDialog.h"
#include "workspace/ProjectTemplates.h"
#include "workspace/TemplateBrowser.h"
#include "workspace/WorkspaceHost.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString kNoDescription = QStringLiteral("Brak opisu");
const QString kNoInformation = QStringLiteral("Brak informacji");

// An empty folder stays empty, since adding the slash would turn it into the root; "/home/u"
// becomes "/home/u/", and a slash already there is not doubled.
QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    SettingsStore* config = App().Config();
    return config ? config->GetValue(QStringLiteral("Program"), QStringLiteral("DefaultProjectsDir"), documents)
                  : documents;
}

}  // namespace

TfProjekt::TfProjekt(QWidget* owner, const QString& Root) : QDialog(owner)
{
    setObjectName(QStringLiteral("fProjekt"));
    setWindowTitle(QStringLiteral("Nowy projekt"));
    setModal(true);

    Browser = new TemplateBrowser({QStringLiteral("Name"), QStringLiteral("Icon"), QStringLiteral("Desc")}, this);
    Browser->SetRoot(Root.isEmpty() ? Folders().programFolder + QStringLiteral("data/projects") : Root,
                     QStringLiteral("Projekty"));
    WyborKatalogow2 = Browser->tvKategorie;
    // Room for the shipped categories' names.
    WyborKatalogow2->setFixedWidth(200);
    Lista2 = Browser->lvSzablony;
    // The names cross over here: lOpis is the browser's lInfo and shows the category's
    // description, while lOpis2 is the browser's lOpis and shows the template's.
    lOpis = Browser->lInfo;
    lOpis->setText(kNoInformation);
    lOpis->show();
    lOpis2 = Browser->lOpis;
    lOpis2->setText(kNoDescription);

    eNazwa = new QLineEdit(this);
    eNazwa->setObjectName(QStringLiteral("eNazwa"));
    // The filter catches the moment the name field gains focus, before any typing, so that
    // NameEntered can settle FBase first.
    eNazwa->installEventFilter(this);
    eKatalog = new QLineEdit(startFolder(), this);
    eKatalog->setObjectName(QStringLiteral("eKatalog"));
    btnKatalog = new QToolButton(this);
    btnKatalog->setObjectName(QStringLiteral("btnKatalog"));
    btnKatalog->setText(QStringLiteral("..."));
    btnKatalog->setToolTip(QStringLiteral("Wybierz katalog"));
    cbDefault = new QCheckBox(
        QStringLiteral("Zapamiętaj wybrany folder (bez nazwy projektu) jako domyślny katalog projektów"), this);
    cbDefault->setObjectName(QStringLiteral("cbDefault"));

    auto* lNazwa = new QLabel(QStringLiteral("&Nazwa projektu:"), this);
    lNazwa->setBuddy(eNazwa);
    auto* lKatalog = new QLabel(QStringLiteral("&Katalog projektu:"), this);
    lKatalog->setBuddy(eKatalog);
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(2);
    folderRow->addWidget(eKatalog, 1);
    folderRow->addWidget(btnKatalog);
    auto* fields = new QGridLayout;
    fields->addWidget(lNazwa, 0, 0);
    fields->addWidget(eNazwa, 0, 1);
    fields->addWidget(lKatalog, 1, 0);
    fields->addLayout(folderRow, 1, 1);
    fields->addWidget(cbDefault, 2, 1);

    // The row receives the addresses of both button pointers and fills them in, so it has to be
    // made before they are used below.
    QHBoxLayout* buttons =
        MakeButtonRow(this, TRowEnter::FirstOnly,
                      {{&btnUtworz, QStringLiteral("&Utwórz projekt"), QStringLiteral("btnUtworz")},
                       {&btnZamknij, QStringLiteral("&Zamknij"), QStringLiteral("btnZamknij")}});
    btnUtworz->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(Browser, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(680, 480);

    // Connected after the browser has its root: the handlers miss anything emitted during the
    // setup, and the starting texts and button state are the ones set above.
    connect(Browser, &TemplateBrowser::CategoryChosen, this, &TfProjekt::CategoryChosen);
    connect(Browser, &TemplateBrowser::TemplateChosen, this, &TfProjekt::TemplateChosen);
    connect(Browser, &TemplateBrowser::TemplateActivated, this, [this] {
        if (btnUtworz->isEnabled())
            btnUtworz->click();
    });
    // Typing and pasting alike: the folder field follows every change the user makes.
    connect(eNazwa, &QLineEdit::textEdited, this, [this] { ShowFolder(); });
    connect(btnKatalog, &QToolButton::clicked, this, &TfProjekt::btnKatalogClick);
    connect(btnUtworz, &QPushButton::clicked, this, &TfProjekt::btnUtworzClick);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);

    App().RegisterCreateWindow(this);
}

// The template shown so far no longer counts, so creating is blocked until another one is chosen;
// the name and folder fields keep their contents.
void TfProjekt::CategoryChosen(const QString& Folder)
{
    btnUtworz->setEnabled(false);
    lOpis2->setText(kNoDescription);
    // A folder without its own description shows none rather than the last category's.
    const QString description = Folder.isEmpty() ? QString() : CategoryDescription(Folder);
    lOpis->setText(description.isEmpty() ? kNoInformation : description);
}

void TfProjekt::TemplateChosen(const QString& Template)
{
    btnUtworz->setEnabled(!Template.isEmpty());
    if (Template.isEmpty()) {
        lOpis2->setText(kNoDescription);
        return;
    }
    const ProjectTemplateInfo info = ReadProjectTemplateInfo(Template);
    lOpis2->setText(info.desc);
    eNazwa->setText(info.projectName);
    // With no base settled yet, the whole folder field is taken as the base, before ShowFolder
    // appends the name to it.
    if (FBase.isEmpty())
        FBase = withSlash(eKatalog->text());
    // Setting the name from code does not emit textEdited, so the folder field has to be refreshed
    // here.
    ShowFolder();
}

void TfProjekt::NameEntered()
{
    // The user may have typed in the folder field: what it holds before the project's own
    // part is the new base folder.
    QString folder = eKatalog->text();
    const QString own = P2N(eNazwa->text());
    // With "/home/u/Demo" in the field and "Demo" as the own part, the base becomes "/home/u/". An
    // empty own part matches too and removes nothing. Repeated focusing is harmless: cutting the
    // part that ShowFolder appended gives the same base again.
    if (folder.endsWith(own))
        folder.chop(own.size());
    FBase = withSlash(folder);
}

// Plain joining works because FBase is either empty or ends with a slash. Whatever the field held
// is overwritten.
void TfProjekt::ShowFolder() { eKatalog->setText(FBase + P2N(eNazwa->text())); }

void TfProjekt::btnKatalogClick()
{
    const QString remembered = eKatalog->text();
    const std::optional<QString> chosen = ChooseFolder(QStringLiteral("Katalog projektu"), remembered);
    // Without a choice the field gets its earlier text back and FBase stays unchanged.
    if (!chosen || chosen->isEmpty()) {
        eKatalog->setText(remembered);
        return;
    }
    // The chosen folder is the parent, not the project's own: "/home/u/Work" with the own part
    // "Demo" shows "/home/u/Work/Demo".
    FBase = withSlash(*chosen);
    ShowFolder();
}

void TfProjekt::btnUtworzClick()
{
    const QString chosen = Browser->SelectedTemplate();
    if (chosen.isEmpty())
        return;
    // The template would scatter its folders and files over the whole file system.
    const QString folder = eKatalog->text().trimmed();
    // Cleaning the path first also catches roundabout spellings of the root, such as "/tmp/..". An
    // empty field is not the root and passes on to CreateProject.
    if (!folder.isEmpty() && QDir::cleanPath(folder) == QStringLiteral("/")) {
        App().ShowMessageError(QStringLiteral("Projektu nie można utworzyć w katalogu głównym!"));
        return;
    }
    // On failure the dialog stays open with its entries, so the user can change them and try
    // again.
    if (!CreateProject(chosen, eNazwa->text(), eKatalog->text(), AndroidProjectDialog(), cbDefault->isChecked()))
        return;
    // The main window closes the wait window when it opens the project; when it refuses
    // (another project is open) it only says so, and the wait window would stay.
    Workspace().OknoCzekaj(false);
    accept();
}

void TfProjekt::keyPressEvent(QKeyEvent* event)
{
    App().DefaultFormKeyDown(this, event);
    // Closed by the main window's rule (Escape): nothing is left for the dialog to do.
    if (isVisible())
        QDialog::keyPressEvent(event);
}

bool TfProjekt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == eNazwa && event->type() == QEvent::FocusIn)
        NameEntered();
    // The event is only observed: returning true here would keep the focus event from the name
    // field.
    return QDialog::eventFilter(watched, event);
}
