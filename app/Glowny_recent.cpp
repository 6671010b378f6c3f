// The recent files and projects of the main window's menus, and the saved set of open
// documents: written when the window closes, reopened when the program starts.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "app/RecentFiles.h"
#include "platform/MessageForms.h"
#include "platform/SettingKeys.h"
#include "storage/FtpUrl.h"
#include "storage/database/SavedSet.h"
#include "document/Okno.h"
#include "engine/ecSupport.h"
#include "platform/Exception.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "workspace/ProjectFile.h"

#include <QFileInfo>
#include <QMenu>
#include <QMetaObject>
#include <QSet>
#include <QTabWidget>

#include <algorithm>

namespace {

// A failed statement is told and the operation goes on, as a missed entry of a list of
// conveniences should not stop opening or saving a document.
void logFailure(const char* what, const Exception& e)
{
    qWarning("Taldrix: %s: %s", what, qUtf8Printable(e.Message()));
}

}  // namespace

void TfGlowny::MRU1Add(const QString& FileName)
{
    AddRecent(FileName, RecentFiles::Files);
    if (OnMRU1Add)
        OnMRU1Add(FileName);
}

void TfGlowny::MRU2Add(const QString& FileName) { AddRecent(FileName, RecentFiles::Projects); }

void TfGlowny::AddRecent(const QString& FileName, int Place)
{
    TLumConfig* config = Config();
    TLumDatabase* db = config ? config->LumDB() : nullptr;
    if (!db)
        return;
    try {
        RecentFiles::Add(*db, FileName, Place, ReadSetting(config, ProgramSettings::MaxMRU));
    } catch (const Exception& e) {
        logFailure("recent files", e);
    }
    UpdateMRU();
}

void TfGlowny::UpdateMRU()
{
    TLumConfig* config = Config();
    TLumDatabase* db = config ? config->LumDB() : nullptr;
    if (!db)
        return;
    QList<RecentEntry> entries;
    try {
        entries = RecentFiles::Read(*db);
    } catch (const Exception& e) {
        logFailure("recent files", e);
    }
    for (QMenu* menu : {mnOstatnioOtwarte, mnOstatnioGlobal, popupOstatnio, mnOstatnioProjekty})
        menu->clear();
    int files = 0;
    int projects = 0;
    auto item = [this](QMenu* menu, int number, const QString& name) {
        QAction* a = menu->addAction(RecentFiles::Caption(number, name));
        a->setToolTip(PlainToolTip(name));
        connect(a, &QAction::triggered, this, [this, a] { MRUClick(a); });
    };
    for (const RecentEntry& e : entries) {
        if (e.place == RecentFiles::Files) {
            ++files;
            for (QMenu* menu : {mnOstatnioOtwarte, mnOstatnioGlobal, popupOstatnio})
                item(menu, files, e.name);
        } else {
            item(mnOstatnioProjekty, ++projects, e.name);
        }
    }
    mnOstatnioOtwarte->menuAction()->setVisible(files > 0);
}

void TfGlowny::MRUClick(QAction* Item)
{
    if (!Item)
        return;
    const QString name = Item->toolTip();
    BeginWaitCursor();
    LockAll = true;
    MLockWindowUpdate(true);
    struct Finally {
        TfGlowny& w;
        ~Finally()
        {
            EndWaitCursor();
            w.LockAll = false;
            w.MLockWindowUpdate(false);
            w.ActivateLastWindow();
        }
    } finally{*this};
    genMax = static_cast<GlownyDocumentHost&>(Documents()).OpensMaximized();
    lastOkno = OtworzPlik(name, -1, 0);
}

QList<SavedDocument> TfGlowny::OpenDocumentsToSave()
{
    QList<SavedDocument> documents;
    const QList<QTabWidget*> sets = DocumentTabSets();
    for (int place = 0; place < sets.size(); ++place)
        for (int i = sets[place]->count() - 1; i >= 0; --i)
            if (auto* okno = qobject_cast<TfOkno*>(FormOfPage(sets[place]->widget(i))); okno && !okno->fClosing)
                documents.append({okno->fShowName, place});
    return documents;
}

void TfGlowny::SaveFilesToTXLast(TLumConfig& CC)
{
    if (TLumDatabase* db = CC.LumDB())
        SavedSet::Write(*db, OpenDocumentsToSave());
}

void TfGlowny::SaveSessionForExit(TLumConfig& CC)
{
    if (FSessionRestored) {
        SaveFilesToTXLast(CC);
        return;
    }
    TLumDatabase* db = CC.LumDB();
    if (!db)
        return;
    // The last run's documents have not come back yet (the user quit within the start's
    // first ticks): what is open now is not all of his work, and recording it alone would
    // lose the rest. Nothing open leaves the rows untouched; documents opened meanwhile join
    // the last run's after them, as the restore step would have put them, so the next start
    // brings both back. A set that cannot be read raises, and is then left whole.
    const QList<SavedDocument> open = OpenDocumentsToSave();
    if (open.isEmpty())
        return;
    QList<SavedDocument> kept = SavedSet::Read(*db);
    QSet<QString> names;
    for (const SavedDocument& d : kept)
        names.insert(d.name);
    // Both lists run in the order of opening from here; the rows are written the other way.
    for (auto d = open.crbegin(); d != open.crend(); ++d)
        if (!names.contains(FtpUrlWithoutPassword(d->name)))
            kept.append(*d);
    std::reverse(kept.begin(), kept.end());
    SavedSet::Write(*db, kept);
}

void TfGlowny::OpenDocumentsChanged()
{
    if (!FSessionRecording || std::exchange(FSessionWritePending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FSessionWritePending = false;
            RecordOpenDocuments();
        },
        Qt::QueuedConnection);
}

void TfGlowny::RecordOpenDocuments()
{
    // Until the start has brought the last run's documents back, the rows are still theirs;
    // an exit waiting for an upload has recorded the set its close round is taking apart.
    if (!FSessionRecording || !FSessionRestored || FExitWaitsForUpload)
        return;
    TLumConfig* config = Config();
    if (!config || !config->LumDB())
        return;
    try {
        if (FProjekt) {
            // As at exit: the next start opens the project, which reopens its own documents.
            // A project being closed or whose file went away takes nothing more.
            if (FProjectClosing || !QFileInfo::exists(FProjekt->FileName()))
                return;
            SavedSet::Write(*config->LumDB(), {{FProjekt->Config().Value2(), 0}});
            SaveFilesToTXLast(FProjekt->Config());
        } else {
            SaveFilesToTXLast(*config);
        }
    } catch (const Exception& e) {
        // The earlier set stays whole; the exit writes it again and tells a failure there.
        logFailure("documents open now", e);
    }
}

void TfGlowny::OpenFilesFromTXLast(TLumConfig& CC)
{
    TLumDatabase* db = CC.LumDB();
    if (!db)
        return;
    QList<SavedDocument> documents;
    try {
        documents = SavedSet::Read(*db);
    } catch (const Exception& e) {
        logFailure("documents open at the last exit", e);
    }
    if (documents.isEmpty())
        return;
    ShowStatusMessage(QStringLiteral("Wczytywanie dokumentów..."));
    struct Finally {
        TfGlowny& w;
        ~Finally() { w.ShowStatusMessage(QString()); }
    } finally{*this};
    for (const SavedDocument& d : documents) {
        // A file that went away, a folder or a pipe put in its place is passed over without
        // a word: nothing of it could be shown, and a pipe would hold the start up.
        if (!d.name.contains(QLatin1String("://")) && !QFileInfo(d.name).isFile())
            continue;
        if (TfOkno* okno = OtworzPlik(d.name, -1, d.place + 10))
            lastOkno = okno;
    }
}
