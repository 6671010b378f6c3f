/*
 * Offers the basic start-up options in one dialog and stores them when the user confirms. The
 * constructor ticks the defaults and then calls FormShow, which puts stored values over them.
 * btnOKClick writes the choices to the settings store and the registry and can expand the main
 * window's panels at once; btnKonfiguracjaClick leaves them unwritten and opens the full settings
 * instead. The one-instance and splash switches must be in the registry, because RunProgram reads
 * them there before the main window is made.
 */
#include "app/TfPowitanie.h"

#include "app/Glowny.h"
#include "platform/Registry.h"
#include "platform/SettingKeys.h"
#include "storage/database/LumConfig.h"
#include "workspace/WorkspaceHost.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Hints long enough to explain an option stay on screen until they can be read.
constexpr int kHintDuration = 14000;

// Hands the control back with its own type, so a call can wrap the new expression and still assign
// the result to a check box, radio button or push button pointer.
template <typename T>
T* withHint(T* control, const QString& hint)
{
    control->setToolTip(hint);
    // In milliseconds, so a hint stays for 14 seconds; without this Qt would work out the time
    // from the length of the text.
    control->setToolTipDuration(kHintDuration);
    return control;
}

const QString kProgram = QStringLiteral("Program");

}  // namespace

// The dialog keeps a reference to the main window and uses it in its slots, so the main window
// must outlive it.
TfPowitanie::TfPowitanie(QWidget* Owner, TfGlowny& Main) : QDialog(Owner), FMain(Main)
{
    setObjectName(QStringLiteral("fPowitanie"));
    setWindowTitle(QStringLiteral("Taldrix 2014 - Powitanie"));

    lb0 = new QLabel(TfGlowny::TemplateFill(QStringLiteral(
                         "To jest Twoje pierwsze uruchomienie programu %Taldrix%. Wybierz podstawowe ustawienia z jakimi "
                         "chcesz pracować lub zastosuj konfigurację domyślną. Pamiętaj, że po najechaniu na dowolną z "
                         "poniższych opcji pokażą się dodatkowe informacje wyjaśniające jej znaczenie.")),
                     this);
    lb0->setObjectName(QStringLiteral("lb0"));
    lb0->setWordWrap(true);

    // The "on" argument is the state for a user with nothing stored yet; FormShow later passes
    // that state on as its fallback.
    const auto box = [this](const char* name, const QString& caption, bool on, const QString& hint) {
        auto* b = withHint(new QCheckBox(caption, this), hint);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(on);
        return b;
    };
    // On by default, as in ReadStartupSwitches: with nothing stored, the box shows what the start
    // really did. The same holds for mnOpcOnlyOneInstance.
    mnShowStartForm = box("mnShowStartForm", QStringLiteral("Pokazuj okno powitalne (splash)"), true,
                          QStringLiteral("Przy starcie programu, zanim pojawi się okno główne, pokazywane jest okno "
                                         "powitalne z nazwą i wersją programu. Wyłącz, jeśli wolisz, aby program "
                                         "startował bez niego."));
    cbShowToolPanel = box("cbShowToolPanel", QStringLiteral("Pokazuj Panel Narzędziowy we wszystkich dokumentach"), false,
                          QStringLiteral("Każdy otwarty dokument dostaje z boku panel narzędziowy z notatkami, "
                                         "skryptem i strukturą dokumentu. Panel można też włączać osobno w każdym "
                                         "dokumencie."));
    mnOpcOnlyOneInstance = box("mnOpcOnlyOneInstance", QStringLiteral("Zezwalaj na tylko jedną instancję programu"), true,
                               QStringLiteral("Plik otwierany, gdy program już działa (np. z menedżera plików), trafia "
                                              "do uruchomionego okna jako nowa zakładka. Po wyłączeniu każde "
                                              "uruchomienie otwiera osobne okno programu."));
    mnOpcOpenNotClosedFiles =
        box("mnOpcOpenNotClosedFiles", QStringLiteral("Otwieraj niezamknięte pliki"), true,
            QStringLiteral("Dokumenty, które były otwarte przy zamykaniu programu, zostaną otwarte ponownie przy "
                           "następnym uruchomieniu, w tych samych panelach zakładek i w tej samej kolejności."));
    cbOpcSkorki = box("cbOpcSkorki", QStringLiteral("Włącz obsługę skórek"), false, QString());
    listSkins = new QListWidget(this);
    listSkins->setObjectName(QStringLiteral("listSkins"));
    cbOpcExtBorders = box("cbOpcExtBorders", QStringLiteral("Dodatkowe efekty obramowania"), true, QString());
    cbOpcDrawNonClientArea = box("cbOpcDrawNonClientArea", QStringLiteral("Stosuj skórkę dla menu górnego"), true, QString());
    // The look follows the desktop's style.
    for (QWidget* w : std::initializer_list<QWidget*>{cbOpcSkorki, listSkins, cbOpcExtBorders, cbOpcDrawNonClientArea})
        w->hide();
    cbOpcAnimation = box("cbOpcAnimation", QStringLiteral("Stosuj animacje"), true,
                         QStringLiteral("Płynne przejścia przy pokazywaniu i ukrywaniu okien oraz paneli. Wyłącz na "
                                        "wolniejszych komputerach lub gdy animacje przeszkadzają."));

    R1 = withHint(new QRadioButton(QStringLiteral("Rozwiń boczne i dolne panele"), this),
                  QStringLiteral("Panel boczny (katalogi, projekt) i dolny (wyniki, konsola, podpowiedzi) będą od "
                                 "początku rozwinięte na wygodną szerokość i wysokość."));
    R1->setObjectName(QStringLiteral("R1"));
    R2 = withHint(new QRadioButton(QStringLiteral("Zwiń (ukryj) boczne i dolne panele"), this),
                  QStringLiteral("Panele zostają takie, jakie są: cała przestrzeń okna należy do dokumentów. Panele "
                                 "można rozwinąć w każdej chwili z menu Widok."));
    R2->setObjectName(QStringLiteral("R2"));
    // One of the two is on from the beginning, so confirming without a choice leaves the panels
    // alone.
    R2->setChecked(true);

    btnOK = new QPushButton(QStringLiteral("Rozpocznij pracę"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnDalej = new QPushButton(QStringLiteral("Dalej >>"), this);
    btnDalej->setObjectName(QStringLiteral("btnDalej"));
    btnKonfiguracja = withHint(new QPushButton(QStringLiteral("Pełna konfiguracja"), this),
                               QStringLiteral("Zamiast kreatora otwiera okno wszystkich ustawień programu. Wybory "
                                              "z kreatora nie zostaną wtedy zapisane."));
    btnKonfiguracja->setObjectName(QStringLiteral("btnKonfiguracja"));
    // The settings window comes with its opener; until then there is nothing to open.
    btnKonfiguracja->setEnabled(FMain.WorkspaceServices().CanOpenWindow(QStringLiteral("TfUstawienia")));
    connect(btnOK, &QPushButton::clicked, this, &TfPowitanie::btnOKClick);
    // Goes through btnOK's click() and not straight to the slot, so both buttons take one path;
    // click() does nothing while btnOK is disabled.
    connect(btnDalej, &QPushButton::clicked, btnOK, &QPushButton::click);
    connect(btnKonfiguracja, &QPushButton::clicked, this, &TfPowitanie::btnKonfiguracjaClick);

    auto* options = new QGroupBox(QStringLiteral("Start"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    // The order here is the order on screen. The controls hidden above are laid out too, but a
    // layout gives no room to explicitly hidden widgets, and showing the dialog does not bring
    // them out.
    for (QWidget* w : std::initializer_list<QWidget*>{mnShowStartForm, mnOpcOnlyOneInstance, mnOpcOpenNotClosedFiles,
                                                      cbShowToolPanel, cbOpcAnimation, cbOpcSkorki, listSkins,
                                                      cbOpcExtBorders, cbOpcDrawNonClientArea})
        optionsLayout->addWidget(w);
    auto* panels = new QGroupBox(QStringLiteral("Panele"), this);
    auto* panelsLayout = new QVBoxLayout(panels);
    // Adding them to this layout makes both buttons children of the group box, and radio buttons
    // with the same parent exclude each other.
    panelsLayout->addWidget(R1);
    panelsLayout->addWidget(R2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnKonfiguracja);
    buttons->addStretch();
    buttons->addWidget(btnDalej);
    buttons->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lb0);
    layout->addWidget(options);
    layout->addWidget(panels);
    layout->addStretch();
    layout->addLayout(buttons);
    // The height hint is asked for only now, when the layout holds all the controls.
    resize(520, sizeHint().height());

    // Must follow the creation of the boxes and their defaults, since it reads both.
    FormShow();
}

// Passes each box's present state as the value to fall back on. With no OnlyOneInstance value in
// the registry, for example, mnOpcOnlyOneInstance goes in ticked and comes out ticked.
void TfPowitanie::FormShow()
{
    // Without a settings store these three boxes keep their defaults, and only the registry is
    // consulted.
    if (SettingsStore* config = FMain.Config()) {
        cbOpcAnimation->setChecked(ReadSettingOr(config, ProgramSettings::ShowAnimations, cbOpcAnimation->isChecked()));
        cbShowToolPanel->setChecked(ReadSettingOr(config, ProgramSettings::ShowToolPanel, cbShowToolPanel->isChecked()));
        mnOpcOpenNotClosedFiles->setChecked(
            ReadSettingOr(config, ProgramSettings::OpenNotClosedFiles, mnOpcOpenNotClosedFiles->isChecked()));
    }
    const Registry& registry = Registry::User();
    if (registry.KeyExists(kTaldrixRegistryKey)) {
        mnOpcOnlyOneInstance->setChecked(
            registry.ReadBool(kTaldrixRegistryKey, QStringLiteral("OnlyOneInstance"), mnOpcOnlyOneInstance->isChecked()));
        mnShowStartForm->setChecked(
            registry.ReadBool(kTaldrixRegistryKey, QStringLiteral("ShowStartForm"), mnShowStartForm->isChecked()));
    }
}

// Stores the choices first, then changes the panels, closes the dialog and last of all reports a
// failed registry write.
void TfPowitanie::btnOKClick()
{
    if (SettingsStore* config = FMain.Config()) {
        // This switch is stored twice, here and in the registry below. FormShow and
        // ReadStartupSwitches take it from the registry, so a change to one write has to be made
        // to the other.
        WriteSetting(*config, ProgramSettings::ShowStartForm, mnShowStartForm->isChecked());
        WriteSetting(*config, ProgramSettings::OpenNotClosedFiles, mnOpcOpenNotClosedFiles->isChecked());
        WriteSetting(*config, ProgramSettings::ShowAnimations, cbOpcAnimation->isChecked());
        WriteSetting(*config, ProgramSettings::ShowToolPanel, cbShowToolPanel->isChecked());
    }
    Registry& registry = Registry::User();
    // The && stops at the first failure: the second switch is then not written, and no further
    // write comes between the failure and the reading of ErrorString. What went into the settings
    // store above stays there.
    const bool written =
        registry.WriteBool(kTaldrixRegistryKey, QStringLiteral("OnlyOneInstance"), mnOpcOnlyOneInstance->isChecked()) &&
        registry.WriteBool(kTaldrixRegistryKey, QStringLiteral("ShowStartForm"), mnShowStartForm->isChecked());
    // R2 needs no branch, as it leaves the panels as they are.
    if (R1->isChecked())
        FMain.ExpandDockSites(260, 200);
    // Closes the dialog before a possible error message, so the message does not appear over it.
    accept();
    // Told, not passed over: the next start would otherwise ignore what the user chose.
    if (!written)
        FMain.ShowMessageError(QStringLiteral("Nie można zapisać ustawień uruchamiania programu (%1): %2")
                                   .arg(registry.FilePath(), registry.ErrorString()));
}

// The button is enabled only when an opener for this window is registered, so the call below has
// something to open.
void TfPowitanie::btnKonfiguracjaClick()
{
    // Hidden first, so that the settings window does not open on top of this dialog.
    hide();
    FMain.WorkspaceServices().OpenWindow(QStringLiteral("TfUstawienia"));
    // Ends with the rejected result and does not pass through btnOKClick, so the choices made here
    // are dropped and cannot overwrite what was set in the settings window.
    reject();
}
