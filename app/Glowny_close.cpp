// Closing and saving documents, and the closing of the main window itself: the File menu's
// close and save commands, the bulk close of both tab sets, the close question of the
// window (record the open documents, go to the tray, close every document, write the
// changed lexer library) and the new untitled document.

#include "app/CommandTags.h"
#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "document/Okno.h"
#include "editing/search/ecMultiReplace.h"
#include "engine/ecSupport.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/Action.h"
#include "platform/AppServices.h"
#include "document/FileMessages.h"
#include "platform/EscapeMarkup.h"
#include "platform/Exception.h"
#include "platform/SettingKeys.h"
#include "platform/ShortCut.h"
#include "storage/database/LumConfig.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>

namespace {

TAction* namedAction(TActionList* list, const char* name)
{
    return list->findChild<TAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

}  // namespace

void TfGlowny::CreateCloseActions()
{
    auto action = [this](const char* name, const QString& caption, const char* shortCut = nullptr) {
        TAction* a = namedAction(ActionList, name);
        if (!a) {
            a = new TAction(ActionList);
            a->setObjectName(QString::fromLatin1(name));
            a->SetCaption(caption);
        }
        // Enabled by the window's table of command states, not by a handler of its own.
        a->OnUpdate = nullptr;
        if (shortCut)
            a->SetShortCut(TextToShortCut(QString::fromLatin1(shortCut)));
        return a;
    };
    acNowyDokument = action("acNowyDokument", QStringLiteral("Dokument"), "Ctrl+N");
    acNowyDokument->SetTag(CommandTag::NewDocument);
    acNowyDokument->OnExecute = [this](TAction* a) { SystemRun(a); };
    acNowyZSzablonu = action("acNowyZSzablonu", QStringLiteral("Z szablonu"));
    acNowyZSzablonu->OnExecute = [this](TAction*) { acNowyZSzablonuExecute(); };
    acZapiszPlik = action("acZapiszPlik", QStringLiteral("Zapisz"), "Ctrl+S");
    acZapiszPlik->OnExecute = [this](TAction*) { acZapiszPlikExecute(); };
    acZapiszPlikJako = action("acZapiszPlikJako", QStringLiteral("Zapisz jako"));
    acZapiszPlikJako->OnExecute = [this](TAction*) { acZapiszPlikJakoExecute(); };
    acZapiszWszystkie = action("acZapiszWszystkie", QStringLiteral("Zapisz wszystkie"));
    acZapiszWszystkie->OnExecute = [this](TAction*) { acZapiszWszystkieExecute(); };
    // Its handler comes with the project's menu.
    acZapiszProjekt = action("acZapiszProjekt", QStringLiteral("Zapisz projekt"));
    acZamknij = action("acZamknij", QStringLiteral("Zamknij"), "Ctrl+W");
    acZamknij->OnExecute = [this](TAction*) { acZamknijExecute(); };
    acZamknijWszystkie = action("acZamknijWszystkie", QStringLiteral("Zamknij wszystkie"));
    acZamknijWszystkie->OnExecute = [this](TAction*) { acZamknijWszystkieExecute(); };
    acZamknijWszystkiePozaBiezacym =
        action("acZamknijWszystkiePozaBiezacym", QStringLiteral("Zamknij wszystkie poza bieżącym"));
    acZamknijWszystkiePozaBiezacym->OnExecute = [this](TAction*) { acZamknijWszystkiePozaBiezacymExecute(); };

    // File menu: New and the recent files around "Otwórz", then saving, closing and "Koniec".
    QAction* open = acOtworzPlik->Action();
    mnNowy = new QMenu(QStringLiteral("Nowy"), mnPlik);
    mnNowy->setObjectName(QStringLiteral("mnNowy"));
    mnNowy->addAction(acNowyDokument->Action());
    mnNowy->addAction(acNowyZSzablonu->Action());
    mnPlik->insertMenu(open, mnNowy);
    mnOstatnioOtwarte = new QMenu(QStringLiteral("Ostatnio otwarte"), mnPlik);
    mnOstatnioOtwarte->setObjectName(QStringLiteral("mnOstatnioOtwarte"));
    const QList<QAction*> items = mnPlik->actions();
    const qsizetype openAt = items.indexOf(open);
    QAction* afterOpen = openAt + 1 < items.size() ? items[openAt + 1] : nullptr;
    mnPlik->insertMenu(afterOpen, mnOstatnioOtwarte)->setVisible(false);
    QAction* koniec = mnKoniec;
    if (!koniec)
        koniec = items.isEmpty() ? nullptr : items.last();
    for (TAction* a : {acZapiszPlik, acZapiszPlikJako, acZapiszWszystkie, acZapiszProjekt})
        mnPlik->insertAction(koniec, a->Action());
    mnPlik->insertSeparator(koniec);
    for (TAction* a : {acZamknij, acZamknijWszystkie, acZamknijWszystkiePozaBiezacym})
        mnPlik->insertAction(koniec, a->Action());
    mnPlik->insertSeparator(koniec);

    // The open button's drop-down, the window's own pop-up menu and the Project menu get
    // these lists when they join the window.
    popupOstatnio = new QMenu(this);
    popupOstatnio->setObjectName(QStringLiteral("popupOstatnio"));
    mnOstatnioGlobal = new QMenu(QStringLiteral("Ostatnio otwarte"), this);
    mnOstatnioGlobal->setObjectName(QStringLiteral("mnOstatnioGlobal"));
    mnOstatnioProjekty = new QMenu(QStringLiteral("Ostatnio otwarte"), this);
    mnOstatnioProjekty->setObjectName(QStringLiteral("mnOstatnioProjekty"));

    connect(TimerStart, &QTimer::timeout, this, [this] { TimerStartTimeout(); });
}

QList<QTabWidget*> TfGlowny::DocumentTabSets() const
{
    if (!FDocumentHost)
        return {};
    return {FDocumentHost->MDITabSet(), FDocumentHost->MDITabSet2()};
}

void TfGlowny::acZamknijExecute()
{
    const QPointer<QWidget> form = ActiveForm();
    if (form)
        form->close();
    // A close the user called off leaves the document in front: the bar goes on showing it
    // rather than "no document" until its caret next moves.
    const bool stays = form && !form->isHidden();
    AktualizujPasekStatusu(stays ? form.data() : static_cast<QObject*>(this), false);
}

void TfGlowny::CloseForms(QWidget* Keep)
{
    // Asks each document to close, the last page first; false once one stays open (Cancel,
    // or a save that failed): the user stopped the round, and the documents after it are
    // not his answer's to close.
    const auto closeAll = [&] {
        for (QTabWidget* tabs : DocumentTabSets())
            for (int i = tabs->count() - 1; i >= 0; --i) {
                // A question asked meanwhile may have let other documents go.
                if (i >= tabs->count())
                    continue;
                QWidget* form = FormOfPage(tabs->widget(i));
                if (!form || form == Keep)
                    continue;
                const QPointer<QWidget> guard(form);
                form->close();
                auto* okno = qobject_cast<TfOkno*>(guard.data());
                if (okno && !okno->fClosing)
                    return false;
            }
        return true;
    };
    closeAll();
    // Closed windows free themselves later: they go now, so that the pages left are the
    // documents that stayed.
    for (int round = 0; round < 4; ++round) {
        SafeProcessMessages(this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TfGlowny::acZamknijWszystkieExecute()
{
    LockAll = true;
    MLockWindowUpdate(true);
    struct Finally {
        TfGlowny& w;
        ~Finally()
        {
            w.MLockWindowUpdate(false);
            w.LockAll = false;
            if (w.DocumentPageCount() > 0)
                w.ActivateLastWindow();
        }
    };
    {
        Finally finally{*this};
        CloseForms(nullptr);
    }
    AktualizujPasekStatusu(this, false);
}

void TfGlowny::acZamknijWszystkiePozaBiezacymExecute()
{
    QWidget* keep = ActiveForm();
    LockAll = true;
    MLockWindowUpdate(true);
    struct Finally {
        TfGlowny& w;
        ~Finally()
        {
            w.LockAll = false;
            w.MLockWindowUpdate(false);
            w.ActivateLastWindow();
        }
    };
    {
        Finally finally{*this};
        // Without an active form every document is asked to close.
        CloseForms(keep);
    }
    AktualizujPasekStatusu(this, false);
}

void TfGlowny::acZapiszPlikExecute()
{
    if (auto* okno = qobject_cast<TfOkno*>(ActiveOkno()))
        okno->SaveFile();
}

void TfGlowny::acZapiszPlikJakoExecute()
{
    if (auto* okno = qobject_cast<TfOkno*>(ActiveOkno()))
        okno->SaveAsFile(false);
}

void TfGlowny::acZapiszWszystkieExecute()
{
    for (QTabWidget* tabs : DocumentTabSets())
        for (int i = tabs->count() - 1; i >= 0; --i) {
            if (i >= tabs->count())
                continue;
            // An unmodified document's file is the user's as it is: saving it anyway would
            // rewrite it in the document's coding and without its trailing blanks.
            if (auto* okno = qobject_cast<TfOkno*>(FormOfPage(tabs->widget(i))); okno && okno->Modified())
                okno->SaveFile();
        }
}

bool TfGlowny::TrayAvailable() const
{
    return FTrayAvailable ? FTrayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

bool TfGlowny::FormCloseQuery()
{
    // The exit records the set itself; the documents its close round lets go are no change.
    FSessionRecording = false;
    if (ExitMode() == ExitForInstaller)
        return true;
    // The exit's close round runs the event loop; the start's restore step, if still due,
    // would reopen there the set the exit has just recorded, and the exit would end refused
    // with the documents back. A refused exit (or the tray) lets the schedule go on.
    const bool startScheduled = TimerStart->isActive();
    TimerStart->stop();
    const bool canClose = ExitQuery();
    if (!canClose && startScheduled)
        TimerStart->start();
    if (!canClose) {
        // The program goes on: the documents closed before the user stopped the round stay
        // closed at the next start as well.
        FSessionRecording = true;
        OpenDocumentsChanged();
    }
    return canClose;
}

bool TfGlowny::ExitQuery()
{
    struct ResetExitMode {
        TfGlowny& w;
        ~ResetExitMode() { w.SetExitMode(ExitClose); }
    } reset{*this};
    // Resumed after an upload: the set was recorded and the tray declined at its start.
    if (std::exchange(FExitResuming, false))
        return CloseAllForExit();

    // With a project open, the project is what the next start reopens.
    if (std::exchange(FExitProjectRecorded, false)) {
    } else if (ProjectOpen()) {
        if (!CloseProjectForExit())
            return false;
    } else if (TLumConfig* config = Config(); config && config->LumDB()) {
        try {
            SaveSessionForExit(*config);
        } catch (const Exception& e) {
            // The earlier set stays whole; the user learns that this one was not kept.
            ShowMessageError(QStringLiteral("Nie udało się zapisać listy otwartych dokumentów.\r\nPlik: ") +
                             config->FileName() + QStringLiteral("\r\n") + e.Message());
        }
    }

    bool toTray = false;
    try {
        toTray = ReadSetting(Config(), ProgramSettings::MinimizeOnClose);
    } catch (const Exception&) {
        // A settings file that cannot be read now closes the program as by default.
    }
    if (toTray && ExitMode() == ExitClose) {
        // Without a tray the hidden window could not be reached again: it is minimised.
        if (TrayAvailable()) {
            TrayIcon->show();
            hide();
        } else {
            showMinimized();
        }
        return false;
    }

    return CloseAllForExit();
}

bool TfGlowny::CloseAllForExit()
{
    // A document whose save question starts an upload stops the round until the server
    // answers; the answer may come while the round still runs its events, so every document
    // is heard from the start.
    EndExitUploadWatch();
    FExitWaitsForUpload = true;
    for (QTabWidget* tabs : DocumentTabSets())
        for (int i = 0; i < tabs->count(); ++i)
            if (auto* okno = qobject_cast<TfOkno*>(FormOfPage(tabs->widget(i))))
                FExitUploadWatch << connect(okno, &TfOkno::UploadEnded, this, [this, okno](bool ok, bool closing) {
                    ExitUploadAnswered(okno, ok, closing);
                });
    acZamknijWszystkieExecute();
    LockAll = true;
    bool canClose = DocumentPageCount() == 0;
    if (canClose)
        canClose = SaveLexerLibrary();
    if (!canClose)
        LockAll = false;
    bool waiting = false;
    if (!canClose)
        for (QTabWidget* tabs : DocumentTabSets())
            for (int i = 0; i < tabs->count(); ++i)
                if (auto* okno = qobject_cast<TfOkno*>(FormOfPage(tabs->widget(i)));
                    okno && okno->Uploading() && okno->ClosesAfterUpload())
                    waiting = true;
    // Nothing to wait for: closed, or stopped by the user.
    if (!waiting) {
        EndExitUploadWatch();
        FExitWaitsForUpload = false;
    }
    return canClose;
}

void TfGlowny::ExitUploadAnswered(TfOkno* okno, bool ok, bool closing)
{
    // Only the document the round stopped at speaks for the exit.
    if (!closing || !std::exchange(FExitWaitsForUpload, false))
        return;
    EndExitUploadWatch();
    // A failure keeps the document open and modified, and the program with it.
    if (!ok)
        return;
    // The document closes itself now; until it is gone its page would count as a document
    // that stayed open and stop the rest of the round, so that is asked once it has gone.
    connect(
        okno, &QObject::destroyed, this,
        [this] {
            QTimer::singleShot(0, this, [this] {
                FExitResuming = true;
                close();
                FExitResuming = false;
            });
        },
        Qt::SingleShotConnection);
}

void TfGlowny::EndExitUploadWatch()
{
    for (const QMetaObject::Connection& c : std::exchange(FExitUploadWatch, {}))
        disconnect(c);
}

bool TfGlowny::SaveLexerLibrary()
{
    if (!SyntaxManager->Modified() || SyntaxManagerFileName.isEmpty())
        return true;
    try {
        SyntaxManager->SaveToFile(SyntaxManagerFileName);
        return true;
    } catch (const Exception& e) {
        // The user's lexer edits would be lost unseen: he decides whether to quit anyway.
        return MyMessageBox(QStringLiteral("Nie udało się zapisać biblioteki składni <b>") +
                                EscapeMarkup(SyntaxManagerFileName) + QStringLiteral("</b>") +
                                WriteFailureEnding(SyntaxManagerFileName, e) +
                                QStringLiteral("<br>Czy mimo to zakończyć program? Zmiany w bibliotece zostaną utracone."),
                            QStringLiteral("Uwaga!"), MB_YESNO | MB_ICONERROR, QStringLiteral("Biblioteka składni"),
                            true) == mrYes;
    }
}

void TfGlowny::FormClose() { TimerStart->stop(); }

void TfGlowny::closeEvent(QCloseEvent* event)
{
    // A running script may hold any of the documents about to close.
    CancelScript();
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}
