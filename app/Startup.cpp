#include "app/Startup.h"

#include "app/FileVersion.h"
#include "app/Glowny.h"
#include "app/InstanceHandOver.h"
#include "app/MainWindowServices.h"
#include "app/StartWindows.h"
#include "app/TerminationRequest.h"
#include "document/run/PascalCompileCheck.h"
#include "editing/actions/EditorDialogs.h"
#include "editing/dialogs/EditingDialogs.h"
#include "editing/popups/ecHintRender.h"
#include "editing/popups/ecIntTypeSelector.h"
#include "editing/print/ExportServices.h"
#include "editing/search/ecAutoReplaceDlg.h"
#include "platform/AppFolders.h"
#include "platform/Exception.h"
#include "platform/FixedFormats.h"
#include "platform/InstallationId.h"
#include "platform/Registry.h"
#include "platform/SecretStoreBackends.h"
#include "platform/SingleInstance.h"
#include "platform/StallProbe.h"
#include "platform/StandardTexts.h"
#include "platform/BackgroundWork.h"
#include "platform/TerminationSignals.h"
#include "platform/WebEngineView.h"
#include "workspace/CompiledHelpScheme.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/start/TfWizytowka.h"
#include "platform/WidgetPrompt.h"
#include "scripting/adapters/ProgramUnits.h"
#include "scripting/host/PascalCompileService.h"

#include <QPointer>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTranslator>
#include <cstdio>
#include <memory>

namespace {

QString g_installationId;

void reportFatal(const QString& text)
{
    std::fprintf(stderr, "Taldrix: %s\n", qUtf8Printable(text));
    // A user who started us from the desktop never sees the error stream.
    const QString platform = QGuiApplication::platformName();
    if (platform != u"offscreen" && platform != u"minimal") {
        // The text names files and folders: shown as it is, never read as mark-up.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Taldrix"), text, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

// A second start: its first argument goes to the running editor, and no window opens.
int handOver(SingleInstance& instance, const QStringList& arguments)
{
    if (arguments.size() < 2)
        return 0;
    const QString target = HandOverTarget(arguments[1], QDir::currentPath());
    if (target.isEmpty())
        return 0;
    if (instance.Send(target))
        return 0;
    reportFatal(QStringLiteral("Nie można przekazać pliku %1 uruchomionemu programowi: %2")
                    .arg(target, instance.ErrorString()));
    return 1;
}

}  // namespace

QString HandOverTarget(const QString& argument, const QString& currentFolder)
{
    const QString text = argument.trimmed();
    if (text.isEmpty() || IsHandOverUrl(text))
        return text;
    // The running editor has a current folder of its own: it gets the name complete.
    return QDir::cleanPath(QDir(currentFolder).absoluteFilePath(text));
}

bool ReportPendingUpdate(const QString& dataFolder)
{
    const QString folder = QDir::cleanPath(dataFolder + QStringLiteral("/update"));
    // A copy made for starting an installer is never used again.
    const QString runCopy = folder + QStringLiteral("/SetupTaldrixRun.exe");
    if (QFileInfo::exists(runCopy))
        QFile::remove(runCopy);
    if (!QFileInfo(folder + QStringLiteral("/SetupTaldrix.exe")).isFile())
        return false;
    // Whatever was downloaded is never run by the editor: the user starts the installer.
    App().MyShowMessage(
        QStringLiteral("Dostępna jest aktualizacja programu. Plik instalacyjny czeka w folderze: ") + folder,
        QStringLiteral("Aktualizacja programu"), MB_ICONINFORMATION);
    return true;
}

const QString& InstallationId() { return g_installationId; }

StartupSwitches ReadStartupSwitches(const Registry& registry)
{
    StartupSwitches s;
    s.onlyOneInstance = registry.ReadBool(kTaldrixRegistryKey, QStringLiteral("OnlyOneInstance"), true);
    s.showStartForm = registry.ReadBool(kTaldrixRegistryKey, QStringLiteral("ShowStartForm"), true);
    return s;
}

int RunProgram(int argc, char** argv)
{
    // The web engine shares its OpenGL contexts with the widgets: settled before the
    // application object exists.
    PrepareWebEngine();
    // The pages of compiled help files: a scheme the engine must know before it starts.
    RegisterCompiledHelpScheme();
    QApplication app(argc, argv);
    // After the application object: it sets the C library's locale from the environment.
    FixProcessFormats();
    QApplication::setApplicationName(QStringLiteral("Taldrix"));
    QApplication::setApplicationVersion(VersionText(false));
    // The benchmarks measure how long the program stops answering while it opens and
    // analyses a file: the probe reports it when the program ends, to the file named.
    const QString stallReport = qEnvironmentVariable("TALDRIX_STALL_PROBE");
    std::unique_ptr<EventLoopStallProbe> stallProbe;
    if (!stallReport.isEmpty())
        stallProbe = std::make_unique<EventLoopStallProbe>();

    // Library code asks its questions through this from now on.
    WidgetUserPrompt prompt;
    RegisterUserPrompt(&prompt);
    WidgetFolderPrompt folderPrompt;
    RegisterFolderPrompt(&folderPrompt);
    // Editors copy, drag and export through these.
    RegisterSyntExporters();
    // The dialogs editor commands open (go to line).
    RegisterEditorDialogWindows();
    // The auto-replace settings window the editor actions open.
    RegisterAutoReplaceDialog();
    // The lexer, style and editor option dialogs the editor core opens.
    RegisterEditingDialogs();
    // Hints whose lines carry list-item mark-up.
    RegisterComplexHintRender();
    // The radix list spin edits open.
    RegisterIntTypeSelector();
    // The documents' preview pages, and the help windows' compiled help pages.
    RegisterWebEngineView();
    InstallCompiledHelpScheme();

    // Every interpreter shares these units; they are complete before any script can run.
    InitProgramScriptAdapter();

    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    // Above Qt's own: the standard buttons read the program's words, also where Qt's
    // Polish texts are missing.
    InstallStandardTexts(app);

    try {
        SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    } catch (const Exception& e) {
        reportFatal(e.Message());
        return 1;
    }
    // Pascal documents are checked in the background by compiling them against the shared
    // units and the units in the program's folders.
    RegisterPascalCompileCheck(std::make_shared<TPascalCompileService>(InitProgramScriptAdapter(), Folders().programFolder));
    g_installationId = ReadOrCreateInstallationId(Folders().dataFolder, *QRandomGenerator::global());

    // From here on the main window answers the lower layers; what it reports while it is
    // made and while it goes is shown to the user.
    MainWindowServices services;

    ReportPendingUpdate(Folders().dataFolder);

    const StartupSwitches switches = ReadStartupSwitches(Registry::User());
    SingleInstance instance(Folders().configFolder);
    const SingleInstance::Role role = instance.Start();
    if (role == SingleInstance::Secondary && switches.onlyOneInstance)
        return handOver(instance, QCoreApplication::arguments());
    if (role == SingleInstance::Unavailable)
        std::fprintf(stderr, "Taldrix: %s\n", qUtf8Printable(instance.ErrorString()));

    // The splash covers the making of the main window.
    ShowStartSplash(switches);

    // FTP and database passwords: the desktop keyring when one answers, else the sealed file
    // in the user's folders. Registered until the window has gone, as the window may use it
    // while it closes; a second start that only hands its file over makes none.
    const std::unique_ptr<SecretStore> secrets = MakeDesktopSecretStore();
    RegisterSecretStore(secrets.get());
    struct SecretStoreRegistration {
        ~SecretStoreRegistration() { RegisterSecretStore(nullptr); }
    } secretStoreRegistration;

    // Files handed over while the window is being made wait for it.
    InstanceHandOver handOvers;
    QObject::connect(&instance, &SingleInstance::MessageReceived, &handOvers, &InstanceHandOver::Receive);

    // For scripts that look for the running editor.
    Registry::User().WriteInteger(kTaldrixRegistryKey, QStringLiteral("Handle"),
                                  qint32(QCoreApplication::applicationPid()));

    // A termination request closes the window as its "Koniec" does, so the user's data is
    // written. Requests that come while the window is being made wait for the loop.
    std::unique_ptr<TerminationSignals> termination;
    try {
        termination = std::make_unique<TerminationSignals>();
    } catch (const Exception& e) {
        std::fprintf(stderr, "Taldrix: %s\n", qUtf8Printable(e.Message()));
    }

    SplashStatus(QStringLiteral("Tworzenie okna programu..."));
    auto window = std::make_unique<TfGlowny>(nullptr, &services);
    handOvers.SetShowFromTray([w = window.get()] { w->mnPrzywrocProgramClick(); });
    handOvers.SetDocuments(&window->WorkspaceServices());
    // A file named on the command line opens after the documents of the last run, once the
    // window is shown.
    if (const QStringList arguments = QCoreApplication::arguments(); arguments.size() > 1) {
        const QString target = HandOverTarget(arguments[1], QDir::currentPath());
        if (!IsHandOverUrl(target))
            window->SetStartupFile(target);
    }
    // The first run asks for the few choices that matter before the window shows. A
    // termination request meanwhile closes the wizard and ends the program; the window,
    // never shown, still closes as on "Koniec" and writes the user's data.
    bool endedInWelcome = false;
    QMetaObject::Connection duringWelcome;
    if (termination)
        duringWelcome = QObject::connect(termination.get(), &TerminationSignals::Received, [&endedInWelcome] {
            endedInWelcome = true;
            // A message shown over the wizard goes with it.
            RejectOpenDialogs();
        });
    window->ShowWelcomeOnFirstRun();
    QObject::disconnect(duringWelcome);
    // Files handed over until now waited for the wizard: an error about one of them would
    // otherwise open inside it, and the main window would come up under it half made.
    handOvers.SetWindow(window.get());
    if (endedInWelcome) {
        window->mnKoniecTrayClick();
        window.reset();
        return 0;
    }
    if (termination)
        QObject::connect(termination.get(), &TerminationSignals::Received, window.get(),
                         [w = QPointer<TfGlowny>(window.get())] {
                             // Not half-way through reading a file: the end waits for the read to give up.
                             AfterBackgroundWork([w] {
                                 if (w)
                                     EndOnTerminationRequest(*w);
                             });
                         });
    window->show();
    StartSplashMainWindowShown();
    const int exitCode = app.exec();
    if (stallProbe && !stallProbe->WriteReport(stallReport))
        std::fprintf(stderr, "Taldrix: the stall report could not be written to %s\n", qUtf8Printable(stallReport));
    // Destruction writes the user's data; it reports through the services, still registered.
    window.reset();
    return exitCode;
}
