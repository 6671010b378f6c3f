// Compiling and running the active document with its chosen tool variant. External tools
// run in the console runner as argument lists in the file's folder: a file name is one
// argument whatever it holds, and never reaches the calculator or a shell; a compiler
// script in the shell gets the names through its environment. Their output
// goes to the console view and, during a compile, to the variant's result patterns, whose
// matches fill the page "Wyniki". A variant may name the program's own Pascal interpreter
// instead.

#include "app/Glowny.h"
#include "app/ToolIcons.h"
#include "storage/database/LumConfig.h"
#include "app/MenuCaptions.h"
#include "app/results/CompilerPatterns.h"
#include "app/results/ResultsTableModel.h"

#include "document/Okno.h"
#include "document/run/LumConsole.h"
#include "document/run/PathMacros.h"
#include "document/run/ProcessRunner.h"
#include "document/run/WariantyConfigFile.h"
#include "editor/ecSyntMemo.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "platform/ShortCut.h"
#include "scripting/pascal/PascalInterpreter.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QToolBar>
#include <QToolButton>

namespace {

const QLatin1String kInternalPascal("[internalpascal]");

bool IsInternalPascal(const QString& field)
{
    return field.trimmed().compare(kInternalPascal, Qt::CaseInsensitive) == 0;
}

// A program as the runner finds it: a path (relative to the run folder) or a name on PATH;
// "!" in front asks for administrator rights and is not part of the name.
bool ProgramExists(QString program, const QString& folder)
{
    if (program.startsWith(u'!'))
        program.remove(0, 1);
    if (program.isEmpty())
        return false;
    if (program.contains(u'/')) {
        const QFileInfo file(QDir(folder).absoluteFilePath(program));
        return file.isFile();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

RunCommand CommandOf(const QStringList& args, const QString& folder)
{
    RunCommand command;
    command.folder = folder;
    if (!args.isEmpty()) {
        command.program = args.front();
        command.arguments = args.mid(1);
    }
    return command;
}

// Python writes the compiled form of a file beside it, even when asked not to for a file
// compiled by name: it goes to the program's private folder instead, so the user's folder
// holds only what the user put there.
QMap<QString, QString> NoBytecodeBeside(QMap<QString, QString> environment)
{
    const QString temp = Folders().tempFolder.isEmpty() ? QDir::tempPath() : Folders().tempFolder;
    environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("PYTHONPYCACHEPREFIX"), QDir(temp).filePath(QStringLiteral("pycache")));
    return environment;
}

}  // namespace

void TfGlowny::CreateCompileParts()
{
    auto action = [this](const char* name, const QString& caption, const char* shortCut, int tag) {
        auto* a = new TAction(ActionList);
        a->setObjectName(QString::fromLatin1(name));
        a->SetCaption(caption);
        a->SetShortCut(TextToShortCut(QString::fromLatin1(shortCut)));
        a->OnExecute = [this, tag](TAction*) { KompilacjaClick(tag); };
        a->SetEnabled(false);
        return a;
    };
    acKompiluj = action("acKompiluj", QStringLiteral("Kompiluj"), "F9", 0);
    acUruchom = action("acUruchom", QStringLiteral("Uruchom"), "F5", 1);

    acKompiluj->Action()->setIcon(ToolIcon(QStringLiteral("compile")));
    acUruchom->Action()->setIcon(ToolIcon(QStringLiteral("run")));
    toolBarKompilator->addAction(acKompiluj->Action());
    toolBarKompilator->addAction(acUruchom->Action());
    if (QWidget* button = toolBarKompilator->widgetForAction(acKompiluj->Action()))
        button->setObjectName(QStringLiteral("btnKompiluj"));
    if (QWidget* button = toolBarKompilator->widgetForAction(acUruchom->Action()))
        button->setObjectName(QStringLiteral("btnUruchom"));

    mnNarzedziaGlowne->addSeparator();
    QMenu* group = mnNarzedziaGlowne->addMenu(QStringLiteral("Kompilacja"));
    group->setObjectName(QStringLiteral("mnKompilacja"));
    group->addAction(acKompiluj->Action());
    group->addAction(acUruchom->Action());

    RunAnaliseCompiler = [this](const QString& line) { AnaliseCompilerLine(line); };
    CreateResultsPage();
}

void TfGlowny::KompilacjaClick(int Mode)
{
    TfOkno* okno = qobject_cast<TfOkno*>(ActiveOkno());
    // A project compiles its home file with its own variants, whichever document is in front.
    if (ProjectCompilesHome()) {
        if (okno && QFileInfo(okno->FileName()).isFile())
            okno->SaveFile();
        if (Mode < 0 || Mode > 1)
            return;
        // The file is not the one in front, so the window says which one it is.
        const QString home = Projekt()->Value1();
        const QString told = (Mode == 0 ? QStringLiteral("Kompilacja pliku projektu: ")
                                        : QStringLiteral("Uruchamianie pliku projektu: ")) + home;
        ShowStatusMessage(told);
        if (!KonsolaZajeta())
            KonsolaEcho(told);
        CompileProgram(nullptr, ProjektWariant(), Mode, home);
        return;
    }
    if (Mode < 0 || Mode > 1 || !okno)
        return;
    if (okno->fShowName.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) {
        ShowMessageError(QStringLiteral("Obsługa kompilatorów działa tylko dla plików lokalnych."));
        return;
    }
    CompileProgram(okno, okno->fWarianty.get(), Mode, QString());
}

bool TfGlowny::CompileProgram(TfOkno* Okno, TWariantyConfigFile* fWarianty, int K, QString FileName)
{
    if (!fWarianty)
        return false;
    const bool ownFile = FileName.isEmpty();
    if (Okno) {
        Okno->SaveFile();
        // An untitled document has its name only now, when the user gave it one.
        if (ownFile)
            FileName = Okno->FileName();
    }
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return false;
    const QString folder = QFileInfo(FileName).absolutePath();
    fWarianty->GetConfigFile(false, true);
    fWarianty->GenPaths(FileName, QStringLiteral("@"));

    auto pascalSource = [&] {
        if (Okno)
            return Okno->Edytor->Text();
        QFile file(FileName);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    if (K == 1) {
        if (IsInternalPascal(fWarianty->erun_format())) {
            RunScript(pascalSource());
            return false;
        }
        const QStringList args = fWarianty->ExpandArgs(TWariantyConfigFile::fRunFormat, FileName, QString());
        if (args.isEmpty()) {
            ShowMessageError(QStringLiteral("Wybrany wariant nie ma polecenia uruchamiania."));
            return false;
        }
        if (KonsolaZajeta()) {
            KonsolaZajetaKomunikat();
            return false;
        }
        ::RunCommand command = CommandOf(args, folder);
        command.environment = NoBytecodeBeside(command.environment);
        // A run command whose program is there runs at once (an interpreter on PATH, a
        // program built before); otherwise the program is what the compile makes, and the
        // run follows the compile when it ends well.
        const QString compiled = fWarianty->ExpandPath(TWariantyConfigFile::fCompilerResult, FileName, QString());
        const bool ready = ProgramExists(command.program, folder) || (!compiled.isEmpty() && QFileInfo(compiled).isFile());
        const bool compiles = !fWarianty->ecompiler().isEmpty() || !fWarianty->ecompiler_format().isEmpty();
        // Without a compiler there is nothing to wait for: the run itself tells what is missing.
        if (!ready && compiles) {
            if (CompileProgram(Okno, fWarianty, 0, FileName))
                FRunAfterCompile = std::make_shared<::RunCommand>(command);
            return false;
        }
        return StartRun(command);
    }
    if (IsInternalPascal(fWarianty->ecompiler_format())) {
        if (ScriptRunning()) {
            ShowMessageError(QStringLiteral("Skrypt jest uruchomiony."));
            return false;
        }
        try {
            PAS->SetSource(pascalSource());
            PAS->Compile();
        } catch (const Exception& e) {
            ShowMessageError(e.Message());
        } catch (const std::exception& e) {
            ShowMessageError(QString::fromLocal8Bit(e.what()));
        }
        return false;
    }

    const QString compiler = fWarianty->ExpandPath(TWariantyConfigFile::fCompiler, FileName, QString());
    const QStringList formatArgs = fWarianty->ExpandArgs(TWariantyConfigFile::fCompilerFormat, FileName, QString());
    if (!ProgramExists(compiler, folder) && (formatArgs.isEmpty() || !ProgramExists(formatArgs.front(), folder))) {
        ShowMessageError(QStringLiteral("Nie odnaleziono kompilatora: ") + fWarianty->ecompiler() +
                         QStringLiteral(" (Format:") + fWarianty->ecompiler_format() + u')');
        return false;
    }
    if (KonsolaZajeta()) {
        KonsolaZajetaKomunikat();
        return false;
    }

    ::RunCommand command = CommandOf(formatArgs, folder);
    QString scriptCopy;
    QMap<QString, QString> environment;
    if (!fWarianty->ecompiler_script().isEmpty()) {
        const QString script = fWarianty->ExpandPath(TWariantyConfigFile::fCompilerScript, FileName, QString());
        QFile source(script);
        if (!QFileInfo(script).isFile() || !source.open(QIODevice::ReadOnly)) {
            ShowMessageError(QStringLiteral("Nie odnaleziono skryptu kompilatora:") + script);
            return false;
        }
        // A value is never put into a shell script's text: the script refers to it as an
        // environment variable, so a file named a;$(touch x).c stays a name. Other
        // interpreters get the values in their text, and a value that could end a string
        // there is refused.
        const QString raw = QString::fromUtf8(source.readAll());
        const bool shell = ScriptRunsInShell(raw);
        QString text;
        if (shell) {
            text = fWarianty->DostosujShellScript(raw, FileName, QStringLiteral("@"), environment);
        } else {
            const QString unsafe = fWarianty->UnsafeScriptValue(raw, FileName, QStringLiteral("@"));
            if (!unsafe.isNull()) {
                ShowMessageError(QStringLiteral("Nazwa pliku zawiera znaki, których nie można bezpiecznie wstawić "
                                                "do skryptu kompilatora: ") + unsafe);
                return false;
            }
            text = fWarianty->DostosujPath(raw, FileName, QStringLiteral("@"));
        }
        // The prepared copy gets a name of its own in the program's private folder: a file
        // of the user's that happens to carry the script's name is never written over, nor
        // deleted when the run ends.
        const QString suffix = MacroExtension(script);
        const QString tempFolder = Folders().tempFolder.isEmpty() ? QDir::tempPath() : Folders().tempFolder;
        QTemporaryFile copy(QDir(tempFolder).filePath(QStringLiteral("kompilacja-XXXXXX") + suffix));
        copy.setAutoRemove(false);
        const QByteArray bytes = text.toUtf8();
        if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) {
            ShowMessageError(QStringLiteral("Nie można przygotować skryptu kompilatora: ") + copy.errorString());
            if (!copy.fileName().isEmpty())
                QFile::remove(copy.fileName());
            return false;
        }
        scriptCopy = copy.fileName();
        copy.close();
        // Its owner alone may read, change and run it.
        QFile::setPermissions(scriptCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A script without an interpreter line is a shell script.
        if (text.startsWith(QLatin1String("#!")))
            command = ::RunCommand{scriptCopy, {}, folder, environment};
        else
            command = ::RunCommand{QStringLiteral("/bin/sh"), {scriptCopy}, folder, environment};
    }
    try {
        ResolveRun(command, RunEnvironment::System());
    } catch (const Exception& e) {
        if (!scriptCopy.isEmpty())
            QFile::remove(scriptCopy);
        ShowMessageError(e.Message());
        return false;
    }
    command.environment = NoBytecodeBeside(command.environment);
    AnaliseFileCompiler = scriptCopy;
    AnaliseCompiler = fWarianty->eresult_analyzer();
    ResetWynikKompilatora();
    FRunAfterCompile.reset();
    return KonsolaUruchom(command);
}

bool TfGlowny::StartRun(const ::RunCommand& Command)
{
    FRunAfterCompile.reset();
    try {
        ResolveRun(Command, RunEnvironment::System());
    } catch (const Exception& e) {
        ShowMessageError(QStringLiteral("Nie można uruchomić programu: ") + e.Message());
        return false;
    }
    // The program's output is what the user asked for: the console page comes to the front.
    ShowConsolePage();
    return KonsolaUruchom(Command);
}

void TfGlowny::KonsolaZajetaKomunikat()
{
    ShowStatusMessage(QStringLiteral("Konsola wykonuje jeszcze poprzednie polecenie; Esc w wierszu poleceń je przerywa."));
}

void TfGlowny::RunAfterCompile()
{
    const std::shared_ptr<::RunCommand> run = std::move(FRunAfterCompile);
    if (!run)
        return;
    const std::optional<RunResult> compiled = Konsola->LastResult();
    if (!compiled || compiled->status != RunResult::Status::Exited || compiled->exitCode != 0) {
        KonsolaWynik(QStringLiteral("Kompilacja nie powiodła się: program nie został uruchomiony."));
        return;
    }
    StartRun(*run);
}


bool TfGlowny::KonsolaUruchom(const ::RunCommand& Command, bool ShowResults, bool PamResults)
{
    if (KonsolaZajeta())
        return false;
    globalShowResults = ShowResults;
    globalPamResults = PamResults;
    globalResults.Clear();
    Konsola->Run(Command, [this](TLumConsole* sender, const QString& line) { KonsolaNewLine(sender, line); });
    return true;
}

void TfGlowny::AnaliseCompilerLine(const QString& S)
{
    const QList<CompilerResultRow> rows = MatchCompilerPatterns(AnaliseCompiler, S);
    for (const CompilerResultRow& row : rows) {
        if (PCWyniki->currentWidget() != pgWyniki)
            PCWyniki->setCurrentWidget(pgWyniki);
        // A panel pulled down to its edge (or its side folded away) is raised so the
        // results can be seen.
        if (!panelWynikow->isFloating()) {
            const Qt::DockWidgetArea side = dockWidgetArea(panelWynikow);
            if (PanelSides().IsFolded(side))
                PanelSides().SetFolded(side, false);
            if (panelWynikow->height() < 40)
                resizeDocks({panelWynikow}, {200}, Qt::Vertical);
        }
        mWynikKompilator->AddResult({row.file, row.line, row.message});
    }
}

QString TfGlowny::DostosujAnaliserPath(const QString& S, TfOkno* Okno, QString FileName, const QString& Search) const
{
    if (FileName.isEmpty() && Okno)
        FileName = Okno->FileName();
    QString out = S;
    auto put = [&out](const char* macro, const QString& value) {
        out.replace(QLatin1String(macro), value, Qt::CaseSensitive);
    };
    put("%%SELF_PATH%%", Folders().programFolder);
    put("%%DB_PATH%%", Folders().dataFolder);
    if (Okno && Okno->fWarianty) {
        const TWariantyConfigFile& variants = *Okno->fWarianty;
        put("%%COMPILER%%", variants.ecompiler());
        put("%%DOCUMENT%%", variants.edocument());
        put("%%COMPILER_PATH%%", MacroFolderPart(variants.ecompiler()));
    }
    const QString name = MacroNamePart(FileName);
    const QString extension = MacroExtension(FileName);
    const QString bareName = name.left(name.size() - extension.size());
    put("%%FILE%%", FileName);
    put("%%SEARCH%%", Search);
    put("%%FILE_NAME%%", FileName);
    put("%%FILE_SNAME%%", name);
    put("%%FILE_PATH%%", MacroFolderPart(FileName));
    put("%%FILE_EXT%%", extension);
    put("%%FILE_ENAME%%", bareName);
    put("%%EFILE%%", bareName);
    out.replace(QLatin1String("''"), QLatin1String("\""));
    return out;
}
