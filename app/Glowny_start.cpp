// The start timer of the main window: on its second tick the documents open at the last
// exit come back, followed by the file named on the command line.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "document/FileMessages.h"
#include "document/Okno.h"
#include "engine/ecSupport.h"
#include "platform/ExceptionReport.h"
#include "platform/SystemErrors.h"
#include "storage/database/LumConfig.h"
#include "workspace/start/TfWizytowka.h"

#include <QCoreApplication>
#include <QTimer>

void TfGlowny::TimerStartTimer()
{
    if (TimerStartTick == 1)
        RestoreDocuments();
    ++TimerStartTick;
    FadeStartSplash(TimerStartTick);
}

void TfGlowny::SetStartupFile(const QString& FileName)
{
    FStartupFile = FileName;
    FHasStartupFile = true;
}

void TfGlowny::RestoreDocuments()
{
    TimerStart->stop();
    LockAll = true;
    BeginWaitCursor();
    TLumConfig* config = Config();
    const bool open = !config || config->GetValueBool(QStringLiteral("Program"), QStringLiteral("OpenNotClosedFiles"), true);
    if (FHasStartupFile || open)
        ShowStatusMessage(QStringLiteral("Wczytywanie dokumentów..."));
    MLockWindowUpdate(true);
    // The document area is made by the first document that opens, not by a start without any.
    genMax = !FDocumentHost || FDocumentHost->OpensMaximized();
    try {
        if (open && config)
            OpenFilesFromTXLast(*config);
        if (FHasStartupFile) {
            // A name on the command line that opens nothing is told, not passed over.
            if (const int error = OpenErrorOf(FStartupFile); error != 0)
                ShowMessageError(OpenFailureMessage(FStartupFile, error));
            else
                lastOkno = OtworzPlik(FStartupFile, -1, 0);
        }
    } catch (...) {
        ShowCurrentException();
    }
    FHasStartupFile = false;
    EndWaitCursor();
    LockAll = false;
    // The document opened last is the one brought forward: the opened windows' pending
    // events and the tab set coming into view would make its first tab the current one.
    const QPointer<QObject> last = lastOkno;
    SafeProcessMessages(this);
    UpdateTabSetsVisibility();
    MLockWindowUpdate(false);
    ShowStatusMessage(QString());
    if (last)
        lastOkno = last;
    ActivateLastWindow();
    TimerStart->start();
}
