/*
 * A dialog that runs the external android tool twice: first to list the platforms, then to create
 * a project skeleton from the chosen platform, activity and package. Showing it starts a short
 * timer, whose handler starts the listing; OK checks the fields and starts the creation. Both runs
 * go through Start, which locks the fields and hands the command to the console, whose lines
 * arrive in KonsolaNewLine and whose end arrives in RunFinished. FMode remembers which of the two
 * is under way, and done() ends a running tool and resets the state for the next show.
 */
#include "workspace/TfAndroidProjekt.h"

#include "document/run/LumConsole.h"
#include "platform/AppServices.h"
#include "platform/ButtonRow.h"
#include "workspace/AndroidTool.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString kToolMissing = QStringLiteral(
    "Nie odnaleziono pliku android. Ustaw poprawną konfigurację w \"Ustawieniach dodatkowych narzędzi\"");

// The platform list: number and description in two columns when open, both on one line
// when closed.
class PlatformBox : public QComboBox {
public:
    explicit PlatformBox(QWidget* parent) : QComboBox(parent)
    {
        auto* model = new QStandardItemModel(0, 2, this);
        setModel(model);
        auto* view = new QTreeView(this);
        view->setHeaderHidden(true);
        view->setRootIsDecorated(false);
        view->setItemsExpandable(false);
        view->setUniformRowHeights(true);
        view->setAllColumnsShowFocus(true);
        setView(view);
        // The header has its two sections once the view shows the model.
        view->header()->setStretchLastSection(true);
        view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    }

protected:
    // The stock painting would show the text of a single column, so the option's text is replaced
    // by both, as in "1   Android 4.0", before the frame and the label are drawn. With no current
    // row the text stays as the style option has it.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const int row = currentIndex();
        if (row >= 0)
            option.currentText = model()->index(row, 0).data().toString() + QStringLiteral("   ")
                                 + model()->index(row, 1).data().toString();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

// The buddy receives the focus when the user presses the letter marked with "&" in the label's
// text.
QLabel* fieldLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

TfAndroidProjekt::TfAndroidProjekt(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fAndroidProjekt"));
    setWindowTitle(QStringLiteral("Projekt aplikacji dla Androida"));
    setModal(true);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("pNaglowek"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    header->setFrameShape(QFrame::StyledPanel);
    lNaglowek = new QLabel(QStringLiteral("Tworzenie projektu aplikacji dla Androida"), header);
    QFont bold = lNaglowek->font();
    bold.setBold(true);
    lNaglowek->setFont(bold);
    lOpisNaglowka = new QLabel(QStringLiteral("Utwórz nowy projekt aplikacji dla systemu Android."), header);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(12, 8, 12, 8);
    headerLayout->addWidget(lNaglowek);
    headerLayout->addWidget(lOpisNaglowka);

    ePlatforma = new PlatformBox(this);
    ePlatforma->setObjectName(QStringLiteral("ePlatforma"));
    eAktywnosc = new QLineEdit(QStringLiteral("MainActivity"), this);
    eAktywnosc->setObjectName(QStringLiteral("eAktywnosc"));
    // Sends the field's key presses through eventFilter, which drops characters that do not fit a
    // Java name.
    eAktywnosc->installEventFilter(this);
    ePakiet = new QLineEdit(QStringLiteral("pl.firma.projekt"), this);
    ePakiet->setObjectName(QStringLiteral("ePakiet"));
    ePakiet->installEventFilter(this);
    Logi = new QPlainTextEdit(this);
    Logi->setObjectName(QStringLiteral("Logi"));
    Logi->setReadOnly(true);
    Logi->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Fills in btnOK through the pointer, so the connection to its clicked signal has to come
    // after this.
    QHBoxLayout* buttons =
        MakeButtonRow(this, TRowEnter::First, {{&btnOK, QStringLiteral("&OK"), QStringLiteral("btnOK")}});

    auto* fields = new QGridLayout;
    fields->addWidget(fieldLabel(QStringLiteral("P&latforma:"), ePlatforma, this), 0, 0);
    fields->addWidget(ePlatforma, 0, 1);
    fields->addWidget(fieldLabel(QStringLiteral("&Aktywność główna:"), eAktywnosc, this), 1, 0);
    fields->addWidget(eAktywnosc, 1, 1);
    fields->addWidget(fieldLabel(QStringLiteral("&Pakiet:"), ePakiet, this), 2, 0);
    fields->addWidget(ePakiet, 2, 1);
    fields->setColumnStretch(1, 1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 0, 10, 10);
    body->addLayout(fields);
    body->addWidget(new QLabel(QStringLiteral("Logi:"), this));
    body->addWidget(Logi, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    layout->addLayout(body, 1);
    resize(560, 440);

    // One shot, 100 ms after the show, so the window can appear before the tool is looked up and
    // an error box may open over it.
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    Timer->setInterval(100);
    connect(Timer, &QTimer::timeout, this, &TfAndroidProjekt::TimerTimer);
    connect(btnOK, &QPushButton::clicked, this, &TfAndroidProjekt::btnOKClick);

    Konsola = new TLumConsole(this);
    // Called for the start as well as the end of a run; only the end matters here, as Start has
    // already set up everything for the beginning.
    Konsola->OnChangeStatus = [this](TLumConsole*, bool running) {
        if (!running)
            RunFinished();
    };

    App().RegisterCreateWindow(this);
}

// Done in the destructor's body, while the log and the fields that the console's callbacks use
// still exist; Qt deletes the child widgets only later.
TfAndroidProjekt::~TfAndroidProjekt()
{
    // The tool must not outlive the dialog that would show its end.
    Konsola->Terminate();
}

// Gives the tool's absolute path, or an empty string when none is set or it cannot be run with its
// output captured. Both the listing and OK ask anew, so a setting changed in between takes effect.
QString TfAndroidProjekt::RunnableTool() const
{
    const QString file = AndroidToolFile(App().Config());
    if (file.isEmpty())
        return {};
    // Absolute, so a setting beginning with "!" cannot ask for administrator rights.
    RunCommand command;
    command.program = QFileInfo(file).absoluteFilePath();
    // The tool runs in its own folder; Start sets the same one for the real run.
    command.folder = QFileInfo(command.program).absolutePath();
    try {
        // A file the desktop would open as a document is no tool either.
        if (ResolveRun(command, RunEnvironment::System()).mode != ResolvedRun::Mode::Capture)
            return {};
    } catch (const ERunError&) {
        return {};
    }
    return command.program;
}

// Each show lists the platforms again, unless a run is still under way.
void TfAndroidProjekt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!Busy())
        Timer->start();
}

void TfAndroidProjekt::TimerTimer()
{
    Timer->stop();
    // A run may have begun during the timer's delay, and a second one must not start over it.
    if (Busy())
        return;
    const QString tool = RunnableTool();
    if (tool.isEmpty()) {
        // The dialog stays open after the message; OK then finds no tool either and closes it
        // without a skeleton.
        App().ShowMessageError(kToolMissing);
        return;
    }
    Start(Mode::Listing, tool, {QStringLiteral("list"), QStringLiteral("targets")});
}

// The checks go from "nothing to do" to "wrong input": a missing tool, platform or name closes the
// dialog quietly, and only a complete form is judged for its names and folder. Each refusal
// returns before Start, so the dialog stays open with its fields enabled.
void TfAndroidProjekt::btnOKClick()
{
    if (Busy())
        return;
    const QString tool = RunnableTool();
    const int platform = SelectedPlatform();
    const QString activity = eAktywnosc->text();
    const QString package = ePakiet->text();
    // Without a tool or a choice the user goes on without an Android skeleton.
    if (tool.isEmpty() || platform <= 0 || activity.isEmpty() || package.isEmpty()) {
        // The same result code as after a successful creation, so the code alone does not tell the
        // caller whether a skeleton was made.
        done(1);
        return;
    }
    // Both become names in the generated Java sources; a pasted blank or dot there would
    // leave a project that does not build.
    if (!IsAndroidActivityName(activity)) {
        App().ShowMessageError(QStringLiteral(
            "Nazwa aktywności głównej może zawierać tylko litery, cyfry i znak \"_\" i nie może zaczynać się cyfrą."));
        // Puts the user back in the field that the message is about.
        eAktywnosc->setFocus();
        return;
    }
    if (!IsAndroidPackageName(package)) {
        App().ShowMessageError(QStringLiteral(
            "Nazwa pakietu musi składać się z co najmniej dwóch członów rozdzielonych kropkami (np. pl.firma.projekt); "
            "każdy człon może zawierać tylko litery, cyfry i znak \"_\" i nie może zaczynać się cyfrą."));
        ePakiet->setFocus();
        return;
    }
    // The skeleton goes into the project the wizard has just made, nowhere else.
    const QString folder = PT.trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        App().ShowMessageError(
            QStringLiteral("Nie odnaleziono katalogu projektu %1.").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    AndroidProjectRequest request;
    request.target = platform;
    request.name = NM;
    // The tool runs in another folder, so a relative path would lead it astray; cleaning also
    // turns /p/x/../y into /p/y.
    request.path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    request.activity = activity;
    request.package = package;
    // Returns without waiting for the result; RunFinished closes the dialog if the tool succeeds.
    Start(Mode::Creating, tool, AndroidCreateArguments(request));
}

void TfAndroidProjekt::Start(Mode mode, const QString& tool, const QStringList& arguments)
{
    // Lines of an earlier run must not reach ParseAndroidTargets together with the new ones.
    L.clear();
    // Set before Run, because RunFinished reads it and a run that fails at once may end before Run
    // returns.
    FMode = mode;
    SetControlsEnabled(false);
    if (mode == Mode::Listing)
        AddLog(QStringLiteral("Pobieranie listy platform..."));
    RunCommand command;
    command.program = tool;
    command.arguments = arguments;
    command.folder = QFileInfo(tool).absolutePath();
    Konsola->Run(command, [this](TLumConsole* sender, const QString& line) { KonsolaNewLine(sender, line); });
}

void TfAndroidProjekt::KonsolaNewLine(TLumConsole*, const QString& Line)
{
    // Kept apart from the log, which also holds the dialog's own messages, so that FillPlatforms
    // parses nothing but the tool's output.
    L << Line;
    AddLog(Line);
}

// Sorts the end of a run into four cases: no result means it did not start, exit code 0 is
// success, another code is logged with its number, and any other status counts as interrupted. A
// failed creation leaves the dialog open with the log, so the user can correct the fields and
// press OK again.
void TfAndroidProjekt::RunFinished()
{
    // Copied first, as the field goes back to Idle before the follow-up work, which may close the
    // dialog.
    const Mode mode = FMode;
    FMode = Mode::Idle;
    const std::optional<RunResult> result = Konsola->LastResult();
    const bool succeeded = result && result->status == RunResult::Status::Exited && result->exitCode == 0;
    if (!result)
        AddLog(QStringLiteral("Nie udało się uruchomić narzędzia."));
    else if (result->status == RunResult::Status::Exited && result->exitCode != 0)
        AddLog(QStringLiteral("Narzędzie zakończyło pracę z kodem %1.").arg(result->exitCode));
    else if (!succeeded)
        AddLog(QStringLiteral("Narzędzie zostało przerwane."));
    SetControlsEnabled(true);
    // Happens after a failed listing too: whatever platforms were read are offered, and none
    // leaves the list empty.
    if (mode == Mode::Listing)
        FillPlatforms();
    else if (mode == Mode::Creating && succeeded)
        done(1);
}

void TfAndroidProjekt::FillPlatforms()
{
    // The cast holds because PlatformBox installs a QStandardItemModel in its constructor.
    auto* model = static_cast<QStandardItemModel*>(ePlatforma->model());
    model->removeRows(0, model->rowCount());
    for (const AndroidTarget& target : ParseAndroidTargets(L)) {
        auto* number = new QStandardItem(QString::number(target.number));
        // The number is stored as a value beside its text, so SelectedPlatform does not have to
        // parse what is displayed.
        number->setData(target.number, Qt::UserRole);
        model->appendRow({number, new QStandardItem(target.description)});
    }
    // Chooses the first platform, or -1 for an empty list, which SelectedPlatform turns into 0.
    ePlatforma->setCurrentIndex(model->rowCount() > 0 ? 0 : -1);
}

// 0 means no choice; btnOKClick then closes without creating anything.
int TfAndroidProjekt::SelectedPlatform() const
{
    const int row = ePlatforma->currentIndex();
    return row < 0 ? 0 : ePlatforma->model()->index(row, 0).data(Qt::UserRole).toInt();
}

// Locks the input during a run, so the fields keep the values the tool was started with; the log
// stays usable.
void TfAndroidProjekt::SetControlsEnabled(bool enabled)
{
    ePlatforma->setEnabled(enabled);
    eAktywnosc->setEnabled(enabled);
    ePakiet->setEnabled(enabled);
    btnOK->setEnabled(enabled);
}

void TfAndroidProjekt::AddLog(const QString& line)
{
    Logi->appendPlainText(line);
    // Appending follows the text only when the view was already at the bottom, so the scroll bar
    // is moved to show the new line in any case.
    Logi->verticalScrollBar()->setValue(Logi->verticalScrollBar()->maximum());
}

// Accepting, rejecting and closing a QDialog all pass through here, which makes it the one place
// to clean up.
void TfAndroidProjekt::done(int r)
{
    // Closing ends a tool still running; it reports nothing more.
    if (Konsola->Active())
        Konsola->Terminate();
    FMode = Mode::Idle;
    SetControlsEnabled(true);
    // Closing within the timer's delay would otherwise start a listing for a hidden dialog.
    Timer->stop();
    QDialog::done(r);
}

void TfAndroidProjekt::keyPressEvent(QKeyEvent* event)
{
    App().DefaultFormKeyDown(this, event);
    // If the shared key handling has closed the dialog, the key goes no further; QDialog could act
    // on it a second time.
    if (isVisible())
        QDialog::keyPressEvent(event);
}

// Returning true swallows the key press before the field sees it. Keys without text, such as the
// arrows, pass. Text pasted from the context menu does not come this way, which is why btnOKClick
// checks the whole names again.
bool TfAndroidProjekt::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == eAktywnosc || watched == ePakiet) && event->type() == QEvent::KeyPress) {
        // Java names: a typed dot, dash or blank is dropped; the package's own dots stay.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        for (const QChar c : text)
            if (!AndroidNameCharAllowed(c))
                return true;
    }
    return QDialog::eventFilter(watched, event);
}
