// The start timer of the main window: on its second tick the documents open at the last
// exit come back, followed by the file named on the command line; on the third the start
// window and the tips; from then on the periodic checks. Each step stops the timer while
// it runs, so a question it asks holds the whole schedule.

#include "app/CommandTags.h"
#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "app/GlownyUpdate.h"
#include "app/StartSplash.h"
#include "document/FileMessages.h"
#include "document/Okno.h"
#include "engine/ecSupport.h"
#include "platform/ExceptionReport.h"
#include "platform/SettingKeys.h"
#include "platform/SystemErrors.h"
#include "platform/Action.h"
#include "storage/database/LumConfig.h"
#include "workspace/WorkspaceHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

// Stops the timer for one step and starts it again afterwards, also when the step failed;
// a timer that was not running (the window is closing) stays stopped.
class TimerPause {
public:
    explicit TimerPause(QTimer* Timer) : FTimer(Timer), FWasActive(Timer && Timer->isActive())
    {
        if (FWasActive)
            FTimer->stop();
    }
    ~TimerPause()
    {
        if (FWasActive && FTimer)
            FTimer->start();
    }
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;

private:
    QPointer<QTimer> FTimer;
    bool FWasActive;
};

// Tells when a key is typed into a document window (its editor or anything else in it).
class TypingWatch final : public QObject {
public:
    TypingWatch(QObject* Parent, bool& Typed) : QObject(Parent), FTyped(Typed) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(Event)->text().isEmpty())
            for (QObject* o = Watched; o; o = o->parent())
                if (qobject_cast<TfOkno*>(o)) {
                    FTyped = true;
                    break;
                }
        return false;
    }

private:
    bool& FTyped;
};

}  // namespace

void TfGlowny::WatchTypingUntilStartWindows()
{
    if (!FTypingWatch)
        FTypingWatch = new TypingWatch(this, FTypedBeforeStartWindows);
}

void TfGlowny::TimerStartTimer()
{
    // The skins' border step has nothing to do: the look follows the desktop style.
    if (TimerStartTick == 1)
        RestoreDocuments();
    ++TimerStartTick;
    // The ticks are ignored by the idle action updates; a step may change what the actions
    // show (a document reloaded, a window opened), so its tick asks for a pass.
    if (TimerStartTick <= 3 || TimerStartTick % 10 == 0)
        TActionList::StateMayHaveChanged();
    TLumConfig* config = Config();
    if (TimerStartTick == 3)
        FStartWindowsDue = true;
    if (FStartWindowsDue && !QApplication::activeModalWidget()) {
        FStartWindowsDue = false;
        // Opening them is a step of its own, and the typing watch ends with it.
        delete std::exchange(FTypingWatch, nullptr);
        if (!FTypedBeforeStartWindows) {
            const TimerPause pause(TimerStart);
            if (ReadSetting(config, ProgramSettings::StartForm))
                WorkspaceServices().OpenWindow(WindowOfTag(CommandTag::StartWindow));
            if (ReadSetting(config, ProgramSettings::Tips) && acCzyWieszZe && acCzyWieszZe->Visible())
                SystemRun(acCzyWieszZe);
        }
    }
    if (TimerStartTick % 20 == 0 && FNoticesHook) {
        bool goOn = true;
        {
            const TimerPause pause(TimerStart);
            try {
                goOn = FNoticesHook();
            } catch (...) {
                ShowCurrentException();
            }
        }
        if (!goOn)
            return;
    }
    if (TimerStartTick % 10 == 0) {
        const TimerPause pause(TimerStart);
        CheckOutsideChanges();
    }
    RequestStartSplashFade(TimerStartTick);
}

namespace {

// The start's ticks; after it, the steps run on every tenth tick only.
constexpr int kStartTickMs = 200;
constexpr int kQuietTickMs = 10 * kStartTickMs;

}  // namespace

void TfGlowny::TimerStartTimeout()
{
    // An idle program would otherwise wake five times a second for ticks that only count.
    if (TimerStart->interval() == kQuietTickMs)
        TimerStartTick += 9;
    TimerStartTimer();
    if (TimerStart->interval() == kStartTickMs && TimerStartTick >= 20 && TimerStartTick % 10 == 0 &&
        !StartSplashExists())
        TimerStart->setInterval(kQuietTickMs);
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
    const bool open = ReadSetting(config, ProgramSettings::OpenNotClosedFiles);
    // A message given before this step (a database result that came first, with the reason
    // it cannot be edited) is put back unless a document now comes to the front.
    const QString loading = QStringLiteral("Wczytywanie dokumentów...");
    const QString before = StatusPanels[PanelMessage]->text();
    const int pagesBefore = DocumentPageCount();
    if (FHasStartupFile || open)
        ShowStatusMessage(loading);
    MLockWindowUpdate(true);
    // The document area is made by the first document that opens, not by a start without any.
    genMax = !FDocumentHost || FDocumentHost->OpensMaximized();
    try {
        if (open && config)
            OpenFilesFromTXLast(*config);
        if (FHasStartupFile) {
            // A name on the command line that opens nothing is told, not passed over.
            if (const int error = OpenErrorOf(FStartupFile); error != 0)
                ShowMarkupError(OpenFailureMessage(FStartupFile, error));
            else
                lastOkno = OtworzPlik(FStartupFile, -1, 0);
        }
    } catch (...) {
        ShowCurrentException();
    }
    // From here the exit records what is open: the user has had the last run's documents.
    FSessionRestored = true;
    // Documents opened before this step were not recorded yet.
    OpenDocumentsChanged();
    FHasStartupFile = false;
    EndWaitCursor();
    LockAll = false;
    // The document opened last is the one brought forward: the opened windows' pending
    // events and the tab set coming into view would make its first tab the current one.
    const QPointer<QObject> last = lastOkno;
    SafeProcessMessages(this);
    UpdateTabSetsVisibility();
    MLockWindowUpdate(false);
    const QString now = StatusPanels[PanelMessage]->text();
    if (DocumentPageCount() > pagesBefore)
        ShowStatusMessage(QString());
    else if (now == loading)
        ShowStatusMessage(before);
    // Otherwise a window spoke while the documents were read: its message stays.
    if (last)
        lastOkno = last;
    ActivateLastWindow();
    // The answer of an earlier run may still hold notices, so they are read also offline.
    if (!FNoticesHook)
        SetNoticesHook([this] { return RunUpdateNoticesOf(*this); });
    StartUpdateCheck(*this);
    TimerStart->start();
}
