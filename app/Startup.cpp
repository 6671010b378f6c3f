#include "app/Startup.h"

#include "platform/AppFolders.h"
#include "platform/Exception.h"
#include "platform/FixedFormats.h"
#include "platform/InstallationId.h"
#include "platform/Registry.h"
#include "platform/WidgetPrompt.h"
#include "scripting/ScriptUnits.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTranslator>
#include <cstdio>

namespace {

QString g_installationId;

void reportFatal(const QString& text)
{
    std::fprintf(stderr, "Taldrix: %s\n", qUtf8Printable(text));
    // A user who started us from the desktop never sees the error stream.
    const QString platform = QGuiApplication::platformName();
    if (platform != u"offscreen" && platform != u"minimal")
        QMessageBox::critical(nullptr, QStringLiteral("Taldrix"), text);
}

}  // namespace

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
    QApplication app(argc, argv);
    // After the application object: it sets the C library's locale from the environment.
    FixProcessFormats();
    QApplication::setApplicationName(QStringLiteral("Taldrix"));

    // Library code asks its questions through this from now on.
    WidgetUserPrompt prompt;
    RegisterUserPrompt(&prompt);
    WidgetFolderPrompt folderPrompt;
    RegisterFolderPrompt(&folderPrompt);

    // Every interpreter shares these units; they are complete before any script can run.
    InitScriptAdapter({});

    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    try {
        SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    } catch (const Exception& e) {
        reportFatal(e.Message());
        return 1;
    }
    g_installationId = ReadOrCreateInstallationId(Folders().dataFolder, *QRandomGenerator::global());

    const StartupSwitches switches = ReadStartupSwitches(Registry::User());
    Q_UNUSED(switches);

    std::fprintf(stdout, "%s\n",
                 qUtf8Printable(QStringLiteral("Taldrix: przygotowano foldery (%1) i identyfikator instalacji %2. "
                                               "Okno główne nie jest jeszcze częścią tej wersji programu.")
                                    .arg(Folders().dataFolder, g_installationId)));
    return 0;
}
