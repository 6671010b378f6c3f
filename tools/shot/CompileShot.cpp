// The main window after "Kompiluj" on a C file with two errors: the page "Wyniki" lists
// both (file, line, message) beside the console with gcc's own output.

#include "app/Glowny.h"
#include "app/MainWindowServices.h"
#include "document/Okno.h"
#include "document/run/WariantyConfigFile.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "tools/shot/ShotDocument.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotAnalysis.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QTabWidget>

namespace {

const char kVariants[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<root>
<file lexername="Programming::C">
  <compiler name="gcc">
    <field name="compiler" value="gcc"/>
    <field name="compiler_format" value="%%COMPILER%% -Wall -g -o ''%%FILE_PATH%%%%FILE_ENAME%%'' ''%%FILE%%''"/>
    <field name="compiler_result" value="%%FILE_PATH%%%%FILE_ENAME%%"/>
    <field name="result_analyzer" value="%file%:%line%:%temp%: %desc%"/>
    <field name="run_format" value=" ''%%FILE_PATH%%%%FILE_ENAME%%'' "/>
  </compiler>
</file>
</root>
)xml";

}  // namespace

QWidget* CompileShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    WriteShotFile(TWariantyConfigFile::FilePath(), kVariants);

    auto* window = new TfGlowny;
    auto* services = new MainWindowServices;
    services->SetWindow(window);
    // The services are a plain object without a Qt parent, so the window's destroyed signal is
    // what frees them; they have to last as long as the window that uses them.
    QObject::connect(window, &QObject::destroyed, [services] { delete services; });
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->TrybZakladkowy = true;
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, true);
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, false);
    window->resize(1280, 800);
    window->show();
    window->resizeDocks({window->panelNarzedzi, window->panelWynikow}, {300, 300}, Qt::Vertical);
    // Heights and widths need a call each, as resizeDocks works in one direction at a time. The
    // widths 560 and 720 add up to the window's 1280.
    window->resizeDocks({window->panelNarzedzi, window->panelWynikow}, {560, 720}, Qt::Horizontal);
    window->PCNarzedzia->setCurrentWidget(window->pgKonsola);

    const QString source = WriteShotFile(QDir(Folders().tempFolder).filePath(QStringLiteral("kalkulator.c")),
                                     "#include <stdio.h>\n\n"
                                     "int suma(int a, int b)\n{\n    return a + b\n}\n\n"
                                     "int main(void)\n{\n    printf(\"Zażółć gęślą jaźń: %d\\n\", suma(2, 3));\n"
                                     "    return 0\n}\n");
    window->OtworzPliki({source});
    // The cast gives null when no document of this type is open, and the variant is then left as
    // it was.
    if (auto* okno = qobject_cast<TfOkno*>(window->lastOkno.data())) {
        okno->fWarianty->SetWariantName(QStringLiteral("gcc"));
        okno->fWarianty->UstawWariant();
    }
    AwaitDocumentAnalyses(window);
    window->ActionList->UpdateActions();
    window->acKompiluj->Execute();
    // The compiler runs while events are processed, so the loop has to keep them going; after 30
    // seconds the picture is taken with whatever has arrived.
    const QDeadlineTimer deadline(30000);
    while (window->KonsolaZajeta() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    return window;
}
