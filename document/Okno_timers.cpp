// The three timers of a document window: refresh after caret moves, automatic save, and the
// countdown to a background check.

#include "document/DocumentCheck.h"
#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "document/OknoHints.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumXMLParser.h"
#include "editor/ecSyntMemo.h"
#include "platform/Action.h"
#include "platform/AppServices.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QLabel>
#include <QThread>
#include <QTimer>

void TfOkno::TimerRefreshTimer()
{
    if (GutterDblClick > 0)
        --GutterDblClick;
    if (FHost.lastOkno() != this) {
        // Behind another document the timer has nothing left to count down once the gutter's
        // double-click guard ran out: it rests, so that a hundred open documents cost nothing
        // while they wait, and activation starts it again (ParkedTimersResume).
        if (GutterDblClick == 0)
            TimerRefresh->stop();
        return;
    }
    if (TimerRefreshTag >= 0)
        --TimerRefreshTag;
    if (TimerRefreshTag == 16) {
        // Four ticks after the last caret move: the scroll bars, the language at the caret and
        // the status bar.
        EdytorScroll(Edytor);
        fSyntaxLocal = LanguageKeyAt(CaretStrPos());
        FHost.AktualizujPasekStatusu(this, false);
        if (fSyntax == u"xml" && Providers() && Providers()->XMLParser()) {
            panelBottomTXT->setText(QStringLiteral("Ścieżka: ") + Providers()->XMLParser()->GetPath(*this));
            panelBottom->show();
        }
    }
    if (TimerRefreshTag == 0)
        UpdateHints(*this);
    // Nothing left to count down in front either: every tick would only wake the program
    // (and its idle pass over the main window's actions) for nothing. A caret move or a
    // gutter click starts it again.
    if (TimerRefreshTag < 0 && GutterDblClick == 0)
        TimerRefresh->stop();
}

void TfOkno::TimerAutoSaveTimer()
{
    ++TimerAutoSaveTag;
    if (TimerAutoSaveTag % 10 != 0 || !Modified() || fFileName.isEmpty() ||
        fFileName.startsWith(QStringLiteral("Bez nazwy")))
        return;
    // Inside another window's loop (a question, a dialog, a menu) the user is in the middle
    // of something, perhaps of this document's own save: the next tick tries again.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        QThread::currentThread()->loopLevel() > 1) {
        --TimerAutoSaveTag;
        return;
    }
    SettingsStore* config = App().Config();
    const bool wanted = ReadSetting(config, ProgramSettings::FileSaveBackupAuto);
    // Nobody sits at the program when it saves by itself: it asks nothing, and what kept
    // it from saving goes to the status bar.
    if (!wanted)
        return;
    FAutoSaving = true;
    const bool saved = SaveFile();
    FAutoSaving = false;
    // The save changed what the document's actions show (modified no more).
    TActionList::StateMayHaveChanged();
    if (saved)
        TimerAutoSaveTag = 0;
}

void TfOkno::TimerAutoAnalizeTimer(QObject* Sender)
{
    if (Sender && FHost.lastOkno() != this) {
        // The countdown waits where it stands while another document is in front, and goes
        // on from there when this one comes back.
        TimerAutoAnalize->stop();
        FCountdownParked = true;
        return;
    }
    ++TimerAutoAnalizeTag;
    if (Sender && TimerAutoAnalizeTag < 5)
        return;
    if (!XParser)
        return;
    TimerAutoAnalize->stop();
    static const QStringList checked = {QStringLiteral("php"), QStringLiteral("html"), QStringLiteral("pascal"),
                                        QStringLiteral("xml"), QStringLiteral("css")};
    if (!checked.contains(fSyntax) || XParser->Active())
        return;
    FHost.ShowStatusMessage(QStringLiteral("Analiza składni..."));
    if (!XParser->Run())
        FHost.ShowStatusMessage(QString());
}

void TfOkno::onXParserResult()
{
    FHost.ShowStatusMessage(QString());
    Edytor->viewport()->update();
}

void TfOkno::ParkedTimersResume()
{
    if (fClosing)
        return;
    if (!TimerRefresh->isActive())
        TimerRefresh->start();
    if (FCountdownParked) {
        FCountdownParked = false;
        TimerAutoAnalize->start();
    }
}
