/*
 * Builds the main window for document shots and opens given bytes in it as a document. The bytes
 * go to a file first and the window opens that file by path, so the document takes the same route
 * as one from disk. The analysis is then completed, and awaited, before the document is handed
 * back.
 */
#include "tools/shot/ShotDocument.h"

#include "app/Glowny.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_analysis.h"
#include "platform/AppFolders.h"
#include "tools/shot/ShotAnalysis.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

TfGlowny* NewDocumentShotWindow(QSize Size)
{
    auto* window = new TfGlowny;
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->TrybZakladkowy = true;
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, true);
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, true);
    window->resize(Size);
    window->show();
    return window;
}

QString WriteShotFile(const QString& Path, const QByteArray& Bytes)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile out(Path);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(Bytes);
    return Path;
}

TfOkno* OpenShotDocument(TfGlowny* Window, const QString& Name, const QByteArray& Bytes)
{
    // Name is joined on without a separator, so dataFolder has to end in a slash. Name may hold
    // subfolders, since WriteShotFile makes them.
    const QString path = WriteShotFile(Folders().dataFolder + Name, Bytes);
    TfOkno* okno = Window->OtworzPlik(path);
    if (!okno)
        return nullptr;
    Window->lastOkno = okno;
    Window->ActivateLastWindow();
    // A document without an analyzer skips this step but still passes through AwaitAnalysis.
    if (TClientSyntAnalyzer* analysis = okno->Edytor->Core()->SyntObj())
        analysis->CompleteAnalysis();
    AwaitAnalysis(okno->Edytor->Core());
    return okno;
}
