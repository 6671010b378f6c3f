// Closing a document window: the save question, the wait for a running background check,
// and the window freeing itself.

#include "document/AutoSaveClock.h"
#include "document/DocumentCheck.h"
#include "document/DocumentHost.h"
#include "document/FileMessages.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"
#include "platform/Exception.h"
#include "platform/MessageForms.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QTimer>

bool TfOkno::FormCloseQuery()
{
    // An upload is out: the close waits for its answer and goes on only after a success.
    if (FUploading) {
        FCloseAfterUpload = true;
        return false;
    }
    // A close already waits for the background check.
    if (!Edytor->isEnabled())
        return false;
    bool canClose = true;
    if (Modified() && !CanCloseWymus) {
        const qsizetype cut = std::max(fShowName.lastIndexOf(u'/'), fShowName.lastIndexOf(u'\\'));
        // The name is the user's: a "<" in it stays a character of the question.
        const QString name = EscapeMarkup(fShowName.mid(cut + 1));
        switch (App().MyMessageBox(QStringLiteral("Zapisać zmiany w <b>") + name + QStringLiteral("</b>?"),
                                   QStringLiteral("Uwaga!"), MB_YESNOCANCEL, QStringLiteral("Zmodyfikowane pliki"),
                                   true)) {
        case mrYes:
            canClose = SaveFile();
            // A remote document's save ends with the server's answer; so does the close.
            if (!canClose && FUploading)
                FCloseAfterUpload = true;
            break;
        case mrNo:
            CanCloseWymus = true;
            break;
        default:
            canClose = false;
            break;
        }
    }
    if (canClose)
        fClosing = true;
    return canClose;
}

void TfOkno::closeEvent(QCloseEvent* Event)
{
    // The window frees itself once the close is done; Qt's own close never deletes it.
    Event->ignore();
    // The running script works on this window's editors: it stops first, and the close goes
    // on once the run has returned.
    if (RunningLocalScript) {
        FCloseAfterScript = true;
        FHost.CancelScript();
        return;
    }
    if (FCloseStarted || !FormCloseQuery())
        return;
    FCloseStarted = true;
    if (XParser && XParser->Active()) {
        // The close goes on when the check reports that it stopped, or when the deadline
        // passes; the event loop runs meanwhile and the window takes no input.
        setEnabled(false);
        FHost.ShowStatusMessage(QStringLiteral("Trwa analiza dokumentu... oczekiwanie."));
        FHost.OknoCzekaj(true, QStringLiteral("Oczekiwanie na zakończenie analizy dokumentu..."));
        FCloseWait->start();
        const QPointer<TfOkno> self(this);
        XParser->RequestStop([self] {
            if (self && self->FCloseWait->isActive()) {
                self->FCloseWait->stop();
                self->FinishClose();
            }
        });
        return;
    }
    FinishClose();
}

bool TfOkno::CloseWaiting() const { return FCloseWait->isActive(); }

void TfOkno::CloseWaitExpired()
{
    FCloseWait->stop();
    if (FCloseStarted)
        FinishClose();
}

void TfOkno::FinishClose()
{
    if (!isEnabled())
        FHost.OknoCzekaj(false);
    // The document's own settings outlive the window; a backup copy is made by saves only.
    try {
        SaveAddons({}, false);
    } catch (const Exception& e) {
        ShowMarkupError(SideDataFailureMessage(fBackupPath, e, false));
    }
    TimerRefresh->stop();
    AutoSaveClock::Leave(this);
    TimerAutoAnalize->stop();
    hide();
    deleteLater();
    // An MDI child's frame goes with it rather than staying empty.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->deleteLater();
    FHost.AktualizujPasekStatusu(FHost.HostWidget(), false);
}
