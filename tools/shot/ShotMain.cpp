// taldrix-shot NAME [FILE [FILE2]] [--option value]... --screenshot out.png

#include "tools/shot/ShotAnalysis.h"
#include "tools/shot/Shots.h"

#include "platform/WebEngineView.h"
#include "workspace/CompiledHelpScheme.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <functional>
#include <map>
#include <unistd.h>

namespace {

// The "--name" options of the command line, stored flat as name, value, name, value. main fills
// the list before the shot is made; ShotSwitch and ShotOption read it from inside the shot.
QStringList& Options()
{
    static QStringList options;
    return options;
}

// Maps the NAME of the command line to the function that builds its window. The map is made on the
// first call and looked up by exact, case-sensitive match. A new shot needs its entry here to be
// reachable, and Usage then lists it by itself.
const std::map<QString, std::function<QWidget*(const QString&)>>& Shots()
{
    static const std::map<QString, std::function<QWidget*(const QString&)>> shots = {
        {QStringLiteral("associations"), AssociationsShot},
        {QStringLiteral("autoreplace"), AutoReplaceShot},
        {QStringLiteral("editor"), EditorShot},
        {QStringLiteral("editor-contextmenu"), EditorContextMenuShot},
        {QStringLiteral("gotoline"), GotoLineShot},
        {QStringLiteral("multireplace"), MultiReplaceShot},
        {QStringLiteral("multireplace-select"), MultiReplaceSelectShot},
        {QStringLiteral("replace"), ReplaceShot},
        {QStringLiteral("find"), FindShot},
        {QStringLiteral("main"), MainWindowShot},
        {QStringLiteral("printersetup"), PrinterSetupShot},
        {QStringLiteral("action-print"), ActionPrintShot},
        {QStringLiteral("action-export"), ActionExportShot},
        {QStringLiteral("messagebox"), MessageBoxShot},
        {QStringLiteral("wait"), WaitShot},
        {QStringLiteral("new-from-template"), NewFromTemplateShot},
        {QStringLiteral("new-project"), NewProjectShot},
        {QStringLiteral("main-layout"), MainLayoutShot},
        {QStringLiteral("places"), PlacesShot},
        {QStringLiteral("project-properties"), ProjectPropertiesShot},
        {QStringLiteral("statistics"), StatisticsShot},
        {QStringLiteral("update"), PendingUpdateShot},
        {QStringLiteral("statusbar"), StatusBarShot},
        {QStringLiteral("spell"), SpellShot},
        {QStringLiteral("document"), DocumentShot},
        {QStringLiteral("document-completion"), DocumentCompletionShot},
        {QStringLiteral("document-typing"), DocumentTypingShot},
        {QStringLiteral("document-multiselect"), DocumentMultiselectShot},
        {QStringLiteral("document-menu"), DocumentMenuShot},
        {QStringLiteral("symbols"), SymbolsShot},
        {QStringLiteral("fonts"), FontsShot},
        {QStringLiteral("document-gutter"), DocumentGutterShot},
        {QStringLiteral("document-preview"), DocumentPreviewShot},
        {QStringLiteral("document-script"), DocumentScriptShot},
        {QStringLiteral("formatted-list"), FormattedListShot},
        {QStringLiteral("codepages"), CodePageMenuShot},
        {QStringLiteral("keymapping"), KeyMappingShot},
        {QStringLiteral("popups"), PopupsShot},
        {QStringLiteral("params"), ParamsShot},
        {QStringLiteral("tabs-mdi"), TabsMdiShot},
        {QStringLiteral("tabs-tabmode"), TabsTabModeShot},
        {QStringLiteral("preview"), PreviewShot},
        {QStringLiteral("pagesetup"), PageSetupShot},
        {QStringLiteral("actions"), ActionsShot},
        {QStringLiteral("ftp"), FtpShot},
        {QStringLiteral("console"), ConsoleShot},
        {QStringLiteral("compile"), CompileShot},
        {QStringLiteral("compare"), CompareShot},
        {QStringLiteral("ftp-login"), FtpLoginShot},
        {QStringLiteral("ftp-document"), FtpDocumentShot},
        {QStringLiteral("database"), DatabaseShot},
        {QStringLiteral("database-profiles"), DatabaseProfilesShot},
        {QStringLiteral("style-frames"), StyleFramesShot},
        {QStringLiteral("import-rules"), ImportRulesShot},
        {QStringLiteral("styles-collection"), StylesCollectionShot},
        {QStringLiteral("synt-highlighting"), SyntHighlightingShot},
        {QStringLiteral("lexer-properties"), LexerPropertiesShot},
        {QStringLiteral("lexer-library"), LexerLibraryShot},
        {QStringLiteral("code-templates"), CodeTemplatesShot},
        {QStringLiteral("editor-options"), EditorOptionsShot},
        {QStringLiteral("preview-window"), PreviewWindowShot},
        {QStringLiteral("help-panel"), HelpPanelShot},
        {QStringLiteral("help-f1"), HelpF1Shot},
        {QStringLiteral("hints"), HintsShot},
        {QStringLiteral("android-project"), AndroidProjectShot},
        {QStringLiteral("variants"), VariantsShot},
        {QStringLiteral("tool-paths"), ToolPathsShot},
        {QStringLiteral("plugins"), PluginsShot},
        {QStringLiteral("prompt"), PromptShot},
        {QStringLiteral("splash"), SplashShot},
        {QStringLiteral("about"), AboutShot},
        {QStringLiteral("start"), StartShot},
        {QStringLiteral("palette"), PaletteShot},
        {QStringLiteral("welcome"), WelcomeShot},
        {QStringLiteral("tips"), TipsShot},
        {QStringLiteral("settings"), SettingsShot},
        {QStringLiteral("update-download"), UpdateDownloadShot},
        {QStringLiteral("message-window"), MessageWindowShot},
        {QStringLiteral("plugin-form"), PluginFormShot},
    };
    return shots;
}

// Prints the syntax and the known names to stderr and answers 2, which main returns as its exit
// code. This keeps a wrong command line apart from a shot that failed, which gives 1. The names
// come out in the map's sorted order, beginning with "about".
int Usage()
{
    QTextStream err(stderr);
    err << "usage: taldrix-shot NAME [FILE [FILE2]] [--option value]... --screenshot out.png\nnames:";
    for (const auto& [name, make] : Shots())
        err << ' ' << name;
    err << '\n';
    return 2;
}

}  // namespace

namespace {

// The files after NAME, at most two. main sets the list once the options have been taken out, and
// ShotFiles hands out a copy.
QStringList& Files()
{
    static QStringList files;
    return files;
}

}  // namespace

QStringList ShotFiles() { return Files(); }

// Looks through names and values alike. A stored value cannot match by mistake, because main does
// not accept a text beginning with "--" as a value.
bool ShotSwitch(const QString& Name) { return Options().indexOf(QStringLiteral("--") + Name) >= 0; }

// Gives the entry that follows the name in the flat list. A switch without a value, and an option
// that was not given, both answer an empty string; ShotSwitch tells the two apart. When an option
// is repeated, its first value counts.
QString ShotOption(const QString& Name)
{
    const qsizetype at = Options().indexOf(QStringLiteral("--") + Name);
    return at >= 0 && at + 1 < Options().size() ? Options().at(at + 1) : QString();
}

int main(int argc, char** argv)
{
    // The user's own settings and data never colour a picture, nor does a picture touch them.
    QTemporaryDir home;
    // home is declared before the application object and so is destroyed after it. The folder
    // therefore exists for as long as any window may use it, and is removed with its contents when
    // main returns.
    if (!home.isValid())
        return 1;
    qputenv("TALDRIX_USER_DIR", (home.path() + QStringLiteral("/user")).toUtf8());
    qputenv("TALDRIX_CONFIG_DIR", (home.path() + QStringLiteral("/config")).toUtf8());

    // The preview pictures run the web engine: no GPU here, and as root its sandbox cannot
    // start. Both are settled before the application object exists.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // This one is set for root whatever the environment says, while the flags above give way to a
    // value that the caller has set.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    PrepareWebEngine();
    RegisterCompiledHelpScheme();
    QApplication app(argc, argv);
    RegisterWebEngineView();
    InstallCompiledHelpScheme();
    // Read from the application object rather than argv, so options that Qt handles itself, such
    // as -platform, are already taken out. mid(1) drops the program's own name.
    QStringList args = app.arguments().mid(1);
    const qsizetype flag = args.indexOf(QStringLiteral("--screenshot"));
    if (flag < 0 || flag + 1 >= args.size())
        return Usage();
    const QString out = args.at(flag + 1);
    // Takes out the flag and its path together, so the loop below does not store them as an option
    // of the window.
    args.remove(flag, 2);
    // Options of the window itself ("--name value") are kept for it to ask; one followed by
    // another option or by nothing is a switch ("--name") and keeps an empty value.
    for (qsizetype i = 1; i < args.size();) {
        // For "document --backups 3 --structure", i stays at 1 throughout: "--backups" and "3" are
        // stored and removed, then "--structure" is last and is stored with an empty value, which
        // leaves only "document". A file written right after a switch would be taken as its value,
        // so files belong before the switches.
        if (args.at(i).startsWith(QStringLiteral("--"))) {
            const bool isSwitch = i + 1 >= args.size() || args.at(i + 1).startsWith(QStringLiteral("--"));
            Options() << args.at(i) << (isSwitch ? QString() : args.at(i + 1));
            // Removing entries moves the next argument to index i, so i advances only past an
            // argument that is kept.
            args.remove(i, isSwitch ? 1 : 2);
        } else {
            ++i;
        }
    }
    // A window that shows two files (the comparison) takes a second one.
    if (args.isEmpty() || args.size() > 3)
        return Usage();
    Files() = args.mid(1);
    const auto shot = Shots().find(args.at(0));
    if (shot == Shots().end())
        return Usage();

    QWidget* window = nullptr;
    try {
        // value(1) gives an empty string when no FILE was named, where at(1) would be out of
        // range. A second file does not come this way; the shot asks ShotFiles for it.
        window = shot->second(args.value(1));
    } catch (const ShotFailure& e) {
        // A picture without what it was asked to show would pass for a fault of the program.
        QTextStream(stderr) << "taldrix-shot: " << args.at(0) << ": " << e.what() << '\n';
        return 1;
    }
    // Handling one event can post others, such as layout requests and repaints. Several rounds let
    // these settle before the grab, while the fixed count keeps the wait bounded.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    // The format is named, so the picture is a PNG whatever extension the path has.
    const bool saved = window->grab().save(out, "PNG");
    // The window goes while the application object still exists, as widgets require, and on the
    // path where saving failed too.
    delete window;
    if (!saved) {
        QTextStream(stderr) << "taldrix-shot: cannot write " << out << '\n';
        return 1;
    }
    return 0;
}
