/*
 * Edits the properties of the open project in four tabs and writes them back to the project file.
 * The first show event calls FormShow, which copies the project's values into the fields and asks
 * the secret store for the FTP password; that answer arrives through a callback. Saving writes the
 * values first and the password last, and the window closes only when both are done. A connection
 * trial runs beside this on the unsaved field contents, with FTrial as both its receiver and the
 * sign that one is running. Closing or destroying the window ends the trial.
 */
#include "workspace/TfWlasciwosciProjektu.h"

#include "engine/ecSupport.h"
#include "platform/AppServices.h"
#include "platform/ButtonRow.h"
#include "platform/Exception.h"
#include "platform/FolderPrompt.h"
#include "platform/SecretStore.h"
#include "platform/WindowHeader.h"
#include "storage/FtpUrl.h"
#include "storage/database/LumConfig.h"
#include "workspace/ProjectFile.h"
#include "workspace/WorkspaceHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

const QString kTrialSucceeded = QStringLiteral("Udało się pomyślnie nawiązać połączenie z serwerem FTP.");

// A port field takes only digits from the keyboard, yet anything pasted into it: the
// stored port is the text as it was given, and a trial reads a non-number as 21.
class DigitsOnlyTyping final : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key, false lets the field have it. So "5" passes, "a" is
    // dropped, and Ctrl+V passes, which is how other text can get in by pasting.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift is not among these modifiers: a shifted character is still checked like a plain
        // one.
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
            return false;
        const QString text = key->text();
        // Keys such as Backspace, Delete and the arrows carry no text or a control character; they
        // must pass or the field could not be edited.
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        // One key event may bring several characters; a single one that is no digit rejects them
        // all.
        for (const QChar c : text)
            if (c < u'0' || c > u'9')
                return true;
        return false;
    }
};

// Memos show "\n"; the project file keeps the lines of a text with CR LF, as it always has.
QString storedLines(const QPlainTextEdit* memo)
{
    return memo->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// The reverse of storedLines: "a", CR LF, "b" is shown as two lines and gets its CR LF back on
// saving. Taken by value, since replace changes the string in place.
QString shownLines(QString stored) { return stored.replace(QLatin1String("\r\n"), QLatin1String("\n")); }

bool isRemote(const QString& name) { return name.left(6).compare(QLatin1String("ftp://"), Qt::CaseInsensitive) == 0; }

// The port a trial connects to: a text that is no port number gives the standard one.
int trialPort(const QString& text)
{
    bool number = false;
    const int port = text.trimmed().toInt(&number);
    // "2121" gives 2121, while an empty text, "abc", "0" and "70000" all give 21. Only the trial
    // uses this; saving keeps the text.
    return number && port >= 1 && port <= 65535 ? port : 21;
}

QLineEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The stored text is what the field shows, blanks of an unfilled field included.
    edit->setInputMask(QStringLiteral("9999-99-99; "));
    edit->setMaximumWidth(110);
    return edit;
}

}  // namespace

// Builds the widgets only; the project's values come with the first show. The FTP page exists even
// when its tab is hidden, because loading and saving go through its fields regardless.
TfWlasciwosciProjektu::TfWlasciwosciProjektu(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fWlasciwosciProjektu"));
    setWindowTitle(QStringLiteral("Projekt"));
    setModal(true);

    const WindowHeader header = MakeWindowHeader(this, QStringLiteral("Informacje o projekcie"),
                                                 QStringLiteral("Konfiguruj i zarządzaj swoim projektem."));

    auto lineEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        return edit;
    };
    auto memo = [this](const char* name) {
        auto* edit = new QPlainTextEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        // Tab moves on to the next field instead of putting a tab character into the text.
        edit->setTabChangesFocus(true);
        return edit;
    };
    // When a field sits inside a container, the row must show the container while the label's
    // shortcut still leads to the field itself, so the two are passed separately.
    auto row = [](QFormLayout* form, const QString& caption, QWidget* field, QWidget* shown = nullptr) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        form->addRow(label, shown ? shown : field);
    };
    // A field with its browse button beside it.
    auto browsed = [this](QLineEdit* field, const std::function<void()>& browse) {
        // The layout moves the field from the dialog into this box, so the form row must be given
        // the box and not the field.
        auto* box = new QWidget(this);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        auto* button = new QToolButton(box);
        button->setObjectName(field->objectName() + QStringLiteral("Button"));
        button->setText(QStringLiteral("..."));
        // Keeps the browse buttons out of the Tab order, so that Tab goes from field to field.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, browse);
        layout->addWidget(field, 1);
        layout->addWidget(button);
        return box;
    };

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // "Projekt"
    tsProjekt = new QWidget;
    tsProjekt->setObjectName(QStringLiteral("tsProjekt"));
    eNazwa = lineEdit("eNazwa");
    eTyp = new QComboBox(this);
    eTyp->setObjectName(QStringLiteral("eTyp"));
    // The position in this list is the number stored as the project's type: "Dokument LaTeX" is 2
    // and the empty entry 0. Reordering or inserting entries would change the type shown for
    // existing projects.
    eTyp->addItems({QString(), QStringLiteral("Serwis WWW"), QStringLiteral("Dokument LaTeX"), QStringLiteral("Program")});
    eTyp->setMinimumWidth(200);
    eOpis = memo("eOpis");
    {
        auto* form = new QFormLayout(tsProjekt);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        row(form, QStringLiteral("&Nazwa projektu:"), eNazwa);
        auto* typeRow = new QWidget(this);
        auto* typeLayout = new QHBoxLayout(typeRow);
        typeLayout->setContentsMargins(0, 0, 0, 0);
        typeLayout->addWidget(eTyp);
        typeLayout->addStretch(1);
        row(form, QStringLiteral("&Typ projektu:"), eTyp, typeRow);
        row(form, QStringLiteral("&Opis projektu:"), eOpis);
    }
    PageControl->addTab(tsProjekt, QStringLiteral("&Projekt"));

    // "Katalogi"
    tsKatalogi = new QWidget;
    tsKatalogi->setObjectName(QStringLiteral("tsKatalogi"));
    eHomeFile = lineEdit("eHomeFile");
    eDirIMG = lineEdit("eDirIMG");
    eDirCSS = lineEdit("eDirCSS");
    eDirJS = lineEdit("eDirJS");
    eDirDOC = lineEdit("eDirDOC");
    eDirZIP = lineEdit("eDirZIP");
    opcKompilujHome = new QCheckBox(QStringLiteral("Kompiluj zawsze od pliku głównego"), this);
    opcKompilujHome->setObjectName(QStringLiteral("opcKompilujHome"));
    opcKompilujHome->setChecked(true);
    {
        auto* layout = new QVBoxLayout(tsKatalogi);
        auto* form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        row(form, QStringLiteral("Plik główny:"), eHomeFile, browsed(eHomeFile, [this] { BrowseHomeFile(); }));
        const std::pair<QLineEdit*, const char*> folders[] = {{eDirIMG, "Katalog IMG:"},
                                                              {eDirCSS, "Katalog CSS:"},
                                                              {eDirJS, "Katalog JS:"},
                                                              {eDirDOC, "Katalog DOC:"},
                                                              {eDirZIP, "Katalog ZIP:"}};
        for (const auto& [field, caption] : folders) {
            // A plain local that the lambda below copies, so each button keeps the field of its
            // own row after the loop has moved on.
            QLineEdit* f = field;
            // The folder dialog's title: the field's caption.
            f->setProperty("folderTitle", QString::fromUtf8(caption).chopped(1));
            row(form, QString::fromUtf8(caption), f, browsed(f, [this, f] { BrowseFolder(f); }));
        }
        layout->addLayout(form);
        auto* options = new QGroupBox(QStringLiteral("Opcje"), this);
        auto* optionsLayout = new QVBoxLayout(options);
        optionsLayout->addWidget(opcKompilujHome);
        layout->addWidget(options);
        layout->addStretch(1);
    }
    PageControl->addTab(tsKatalogi, QStringLiteral("&Katalogi"));

    // "Zleceniodawca"
    tsZleceniodawca = new QWidget;
    tsZleceniodawca->setObjectName(QStringLiteral("tsZleceniodawca"));
    eDane = memo("eDane");
    eDataZ = dateEdit(this, "eDataZ");
    eTermin = dateEdit(this, "eTermin");
    eWartosc = lineEdit("eWartosc");
    // Amounts are kept with a decimal point whatever the desktop's language.
    eWartosc->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]*(\\.[0-9]*)?")), eWartosc));
    eWartosc->setMaximumWidth(160);
    eUwagi = memo("eUwagi");
    {
        auto* form = new QFormLayout(tsZleceniodawca);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        row(form, QStringLiteral("&Dane zleceniodawcy:"), eDane);
        row(form, QStringLiteral("Data zle&cenia:"), eDataZ);
        row(form, QStringLiteral("&Termin zlecenia:"), eTermin);
        row(form, QStringLiteral("&Wartość zlecenia:"), eWartosc);
        row(form, QStringLiteral("&Uwagi:"), eUwagi);
    }
    PageControl->addTab(tsZleceniodawca, QStringLiteral("Z&leceniodawca"));

    // "FTP"
    tsFTP = new QWidget;
    tsFTP->setObjectName(QStringLiteral("tsFTP"));
    lAdres = lineEdit("lAdres");
    lPort = lineEdit("lPort");
    lPort->setText(QStringLiteral("21"));
    lPort->setMaximumWidth(80);
    // The filter is a child of the field it watches and is freed with it.
    lPort->installEventFilter(new DigitsOnlyTyping(lPort));
    lUzytkownik = lineEdit("lUzytkownik");
    lHaslo = lineEdit("lHaslo");
    lHaslo->setEchoMode(QLineEdit::Password);
    lKatalog = lineEdit("lKatalog");
    lPassive = new QCheckBox(QStringLiteral("Stosuj tryb pasywny"), this);
    lPassive->setObjectName(QStringLiteral("lPassive"));
    lTls = new QComboBox(this);
    lTls->setObjectName(QStringLiteral("lTls"));
    // Each entry carries its mode as data. Loading and saving go by that number and not by
    // position, so the order here is free to change.
    lTls->addItem(QStringLiteral("FTP przez TLS (wymagane)"), int(FtpTlsMode::Required));
    lTls->addItem(QStringLiteral("FTP przez TLS, jeśli serwer pozwala"), int(FtpTlsMode::IfOffered));
    lTls->addItem(QStringLiteral("Zwykłe FTP"), int(FtpTlsMode::Off));
    btnPolacz = new QPushButton(QStringLiteral("&Sprawdź ustawienia"), this);
    btnPolacz->setObjectName(QStringLiteral("btnPolacz"));
    // Enter in a field of this page must not start a connection trial.
    btnPolacz->setAutoDefault(false);
    {
        auto* layout = new QVBoxLayout(tsFTP);
        auto* group = new QGroupBox(QStringLiteral("Ustawienia "), this);
        auto* form = new QFormLayout(group);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        row(form, QStringLiteral("&Adres serwera:"), lAdres);
        row(form, QStringLiteral("Por&t:"), lPort);
        row(form, QStringLiteral("Nazwa &użytkownika:"), lUzytkownik);
        row(form, QStringLiteral("&Hasło:"), lHaslo);
        row(form, QStringLiteral("&Katalog:"), lKatalog);
        row(form, QStringLiteral("Szy&frowanie:"), lTls);
        form->addRow(QString(), lPassive);
        auto* buttonRow = new QHBoxLayout;
        buttonRow->addStretch(1);
        buttonRow->addWidget(btnPolacz);
        form->addRow(buttonRow);
        layout->addWidget(group);
        layout->addStretch(1);
    }
    PageControl->addTab(tsFTP, QStringLiteral("FTP"));
    // The tab is hidden, not removed: its fields still take the stored FTP values and give them
    // back unchanged on saving.
    PageControl->setTabVisible(PageControl->indexOf(tsFTP), Workspace().FtpPanelShown());
    PageControl->setCurrentIndex(0);

    // The row stores the buttons it makes through the two addresses given, so it has to come
    // before the connections below.
    QHBoxLayout* buttons = MakeButtonRow(this, TRowEnter::None,
                                         {{&btnZapisz, QStringLiteral("&Zapisz"), QStringLiteral("btnZapisz")},
                                          {&btnAnuluj, QStringLiteral("&Anuluj"), QStringLiteral("btnAnuluj")}});

    auto* body = new QVBoxLayout;
    body->addWidget(PageControl, 1);
    body->addLayout(buttons);
    LayOutBelowHeader(this, header, body);
    resize(520, 470);

    connect(btnZapisz, &QPushButton::clicked, this, &TfWlasciwosciProjektu::btnZapiszClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPolacz, &QPushButton::clicked, this, &TfWlasciwosciProjektu::btnPolaczClick);

    App().RegisterCreateWindow(this);
}

// Covers a window destroyed without being closed through done(); after done() there is no trial
// left and the call does nothing.
TfWlasciwosciProjektu::~TfWlasciwosciProjektu() { EndTrial(); }

// Returns false when no project is open, before any field is touched; showEvent then closes the
// window.
bool TfWlasciwosciProjektu::FormShow()
{
    TProjectFile* project = Workspace().ProjektFile();
    if (!project)
        return false;
    Path = QFileInfo(project->FileName()).absolutePath();
    // Path must end with exactly one slash, because RelativeToProject compares prefixes and
    // BrowseFolder appends to it. A project in the root folder already gives "/" and gets no
    // second one.
    if (!Path.endsWith(QLatin1Char('/')))
        Path += QLatin1Char('/');

    auto value = [project](ProjectKey key) { return project->Value(key); };
    eNazwa->setText(value(ProjectKey::Name));
    // The stored number is used as a position in the list filled by the constructor.
    eTyp->setCurrentIndex(project->ProjectType());
    eOpis->setPlainText(shownLines(value(ProjectKey::Description)));
    eDane->setPlainText(shownLines(value(ProjectKey::Principal)));
    eUwagi->setPlainText(shownLines(value(ProjectKey::Comments)));
    eDataZ->setText(value(ProjectKey::CommissionDate));
    eTermin->setText(value(ProjectKey::CommissionTerm));
    eWartosc->setText(value(ProjectKey::CommissionValue));
    eHomeFile->setText(value(ProjectKey::HomeFile));
    eDirIMG->setText(value(ProjectKey::DirImg));
    eDirCSS->setText(value(ProjectKey::DirCss));
    eDirJS->setText(value(ProjectKey::DirJs));
    eDirDOC->setText(value(ProjectKey::DirDoc));
    eDirZIP->setText(value(ProjectKey::DirZip));
    lUzytkownik->setText(value(ProjectKey::FtpUsername));
    lPort->setText(value(ProjectKey::FtpPort));
    lAdres->setText(value(ProjectKey::FtpHost));
    lKatalog->setText(value(ProjectKey::FtpDir));
    lPassive->setChecked(project->BoolValue(ProjectKey::FtpPassive));
    {
        // A project from before the choice, or with a number this version does not know:
        // TLS where the server offers it.
        bool number = false;
        // For a text that is no number toInt yields 0, which could match a real mode; the flag
        // keeps such a text from choosing one. It is read only on the next line, after the
        // conversion has set it.
        const int index = lTls->findData(value(ProjectKey::FtpTls).trimmed().toInt(&number));
        lTls->setCurrentIndex(number && index >= 0 ? index : lTls->findData(int(FtpTlsMode::IfOffered)));
    }
    opcKompilujHome->setChecked(project->BoolValue(ProjectKey::CompileHome));

    lHaslo->clear();
    // Lowered before the question is asked. Until the answer comes, an empty password field means
    // "not known yet", not "no password".
    FPasswordKnown = false;
    project->LookupFtpPassword(this, [this](const SecretAnswer& answer) {
        // Set even when nothing was found: from then on an empty field is a true value, and saving
        // passes it to the store.
        FPasswordKnown = true;
        // What the user typed meanwhile wins over the stored password.
        if (answer.found && !lHaslo->isModified())
            lHaslo->setText(answer.secret.Text());
    });
    return true;
}

void TfWlasciwosciProjektu::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A window can be shown more than once, for instance after being minimised. Loading again
    // would overwrite what the user has typed.
    if (FShown)
        return;
    FShown = true;
    // Closed from the event loop: a modal run has not started its loop while it shows.
    if (!FormShow())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// With Path "/p/site/", the choice "/p/site/img/a.png" becomes "img/a.png", while "/p/site2/a.png"
// stays whole because of the closing slash in Path. Anything outside the project folder is kept as
// an absolute path.
QString TfWlasciwosciProjektu::RelativeToProject(const QString& Chosen) const
{
    if (!Path.isEmpty() && Chosen.startsWith(Path))
        return Chosen.mid(Path.size());
    return Chosen;
}

void TfWlasciwosciProjektu::BrowseHomeFile()
{
    QFileDialog dialog(this, QStringLiteral("Plik główny"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Every file, those without a dot in the name too.
    dialog.setNameFilter(QStringLiteral("Wszystkie pliki (*)"));
    dialog.setDirectory(Path);
    QString chosen;
    // When RunFileDialog is set, it receives the prepared dialog and supplies the path in place of
    // exec(). Either way an empty result means nothing was chosen, and the field stays as it is.
    if (RunFileDialog) {
        chosen = RunFileDialog(dialog);
    } else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        chosen = dialog.selectedFiles().constFirst();
    }
    if (!chosen.isEmpty())
        eHomeFile->setText(RelativeToProject(chosen));
}

void TfWlasciwosciProjektu::BrowseFolder(QLineEdit* Field)
{
    // The dialog opens where the field points: an empty field gives the project folder, "img"
    // gives Path followed by "img", and an absolute path is used as it is.
    QString start = Field->text();
    if (start.isEmpty())
        start = Path;
    else if (!QDir::isAbsolutePath(start))
        start = Path + start;
    const std::optional<QString> chosen = ChooseFolder(Field->property("folderTitle").toString(), start);
    // Cancelling gives no value and leaves the field untouched.
    if (chosen && !chosen->isEmpty())
        Field->setText(RelativeToProject(*chosen));
}

// Stores the fields, brings the open project's configuration in line and finally saves the
// password. A failure in any of these steps shows a message and leaves the window open with the
// user's input.
void TfWlasciwosciProjektu::btnZapiszClick()
{
    TProjectFile* project = Workspace().ProjektFile();
    // FSaving is set while the password is still being stored; a second save in that time would
    // ask the store twice.
    if (!project || FSaving)
        return;
    BeginWaitCursor();
    try {
        project->SetValue(ProjectKey::Name, eNazwa->text());
        project->SetIntValue(ProjectKey::Type, eTyp->currentIndex());
        project->SetValue(ProjectKey::Description, storedLines(eOpis));
        project->SetValue(ProjectKey::Principal, storedLines(eDane));
        project->SetValue(ProjectKey::Comments, storedLines(eUwagi));
        // displayText keeps the blanks of the mask. text() would drop them, so a half-filled date
        // would lose the places of its digits.
        project->SetValue(ProjectKey::CommissionDate, eDataZ->displayText());
        project->SetValue(ProjectKey::CommissionTerm, eTermin->displayText());
        project->SetValue(ProjectKey::CommissionValue, eWartosc->text());
        // The FTP fields are trimmed, as a space pasted along with a host or user name would
        // otherwise become part of it.
        project->SetValue(ProjectKey::FtpUsername, lUzytkownik->text().trimmed());
        project->SetValue(ProjectKey::FtpPort, lPort->text().trimmed());
        project->SetValue(ProjectKey::FtpHost, lAdres->text().trimmed());
        project->SetValue(ProjectKey::FtpDir, lKatalog->text().trimmed());
        project->SetBoolValue(ProjectKey::FtpPassive, lPassive->isChecked());
        // The mode's own number, which FormShow looks up again with findData.
        project->SetValue(ProjectKey::FtpTls, QString::number(lTls->currentData().toInt()));
        project->SetValue(ProjectKey::HomeFile, eHomeFile->text());
        project->SetValue(ProjectKey::DirCss, eDirCSS->text());
        project->SetValue(ProjectKey::DirJs, eDirJS->text());
        project->SetValue(ProjectKey::DirDoc, eDirDOC->text());
        project->SetValue(ProjectKey::DirZip, eDirZIP->text());
        project->SetValue(ProjectKey::DirImg, eDirIMG->text());

        // The open project follows at once: compiling uses its home file from now on. A home
        // file that is not there cannot be compiled from, whatever the box says.
        TLumConfig& store = project->Config();
        // The name the project was opened under: Value2 if it is set, else the project's file
        // name.
        const QString openedAs = store.Value2().isEmpty() ? project->FileName() : store.Value2();
        // Asked for only after the new HomeFile value has been set above, so that the answer
        // follows what was just entered.
        const QString home = project->HomeFile(openedAs);
        bool compileHome = opcKompilujHome->isChecked();
        // A home file on the server is looked for when the project is opened again.
        if (!isRemote(home) && !QFileInfo(home).isFile())
            compileHome = false;
        store.setValue1(home);
        store.setCheck1(compileHome);
        // The corrected value is stored, not the state of the box: with the box ticked and
        // "index.html" missing, both the open project and the file get false.
        project->SetBoolValue(ProjectKey::CompileHome, compileHome);
    } catch (const Exception& e) {
        // The wait cursor ends before the message, which would otherwise be shown under it. This
        // return and the normal path each end it once.
        EndWaitCursor();
        App().ShowMessageError(QStringLiteral("Nie udało się zapisać właściwości projektu.\nPlik: ") +
                               project->FileName() + QStringLiteral("\n") + e.Message());
        return;
    }
    EndWaitCursor();

    // A password the store has not answered for yet was never shown: saving the empty field
    // would drop it.
    if (!FPasswordKnown && !lHaslo->isModified()) {
        // Everything else is already stored at this point, so the window can close without
        // touching the password.
        accept();
        return;
    }
    // Both are set before the call and undone first thing in the callback, so the window is usable
    // again whatever the answer was.
    FSaving = true;
    btnZapisz->setEnabled(false);
    // A password that was loaded and not changed is saved again as it is shown. Spaces around it
    // are not kept.
    project->SaveFtpPassword(lHaslo->text().trimmed(), this, [this](const SecretAnswer& answer) {
        FSaving = false;
        btnZapisz->setEnabled(true);
        if (!answer.Ok()) {
            // The other properties have been stored by now; only the password failed. The window
            // stays open so that saving can be tried again.
            App().ShowMessageError(answer.error);
            return;
        }
        accept();
    });
}

// Tries the connection with what the fields hold now, saved or not. The call returns while the
// trial goes on; the callback or EndTrial finishes it.
void TfWlasciwosciProjektu::btnPolaczClick()
{
    if (FTrial)
        return;
    FtpTrialSettings settings;
    settings.passive = lPassive->isChecked();
    settings.tls = lTls->currentData().toInt();
    settings.user = lUzytkownik->text().trimmed();
    settings.password = lHaslo->text().trimmed();
    settings.port = trialPort(lPort->text());
    settings.host = lAdres->text().trimmed();
    settings.folder = lKatalog->text();
    // Made before the call, which needs it as the receiver. From here until the end of the trial
    // FTrial is not null, and one wait cursor is open.
    FTrial = new QObject(this);
    btnPolacz->setEnabled(false);
    BeginWaitCursor();
    Workspace().TestFtpConnection(settings, FTrial, [this](bool ok, const QString& error) {
        // Freed from the event loop: the trial's own signal is still being delivered.
        QObject* trial = std::exchange(FTrial, nullptr);
        trial->deleteLater();
        // Cursor and button are restored before the message, and FTrial is null by then, so the
        // user can start another trial afterwards.
        EndWaitCursor();
        btnPolacz->setEnabled(true);
        if (ok)
            App().MyShowMessage(kTrialSucceeded, QString(), MB_ICONINFORMATION);
        else
            App().ShowMessageError(error);
    });
}

// Does by force what the callback does at a normal end: it clears FTrial, closes the wait cursor
// and frees the button. Exactly one of the two runs for each trial, which keeps the cursor calls
// paired. Without a trial nothing happens.
void TfWlasciwosciProjektu::EndTrial()
{
    if (!FTrial)
        return;
    // Freeing the receiver cancels the trial: no answer comes after the window is gone.
    delete std::exchange(FTrial, nullptr);
    EndWaitCursor();
    if (btnPolacz)
        btnPolacz->setEnabled(true);
}

// Accepting, rejecting and closing the window all pass through here. The window may live on hidden
// afterwards, so the trial is ended now and not left to the destructor.
void TfWlasciwosciProjektu::done(int Result)
{
    EndTrial();
    QDialog::done(Result);
}

// The common handler sees the key before QDialog does, and may close the window on it.
void TfWlasciwosciProjektu::keyPressEvent(QKeyEvent* Event)
{
    App().DefaultFormKeyDown(this, Event);
    // Closed by the main window's rule (Escape): nothing is left for the dialog to do.
    if (isVisible())
        QDialog::keyPressEvent(Event);
}
