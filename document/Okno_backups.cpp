// The backup copies of a document window: recording one after a save, the "Kopie" list of
// the side panel, and its menu (restore, delete one, delete all, refresh).

#include "document/Backups.h"
#include "document/DocumentHost.h"
#include "document/SideFolder.h"
#include "document/FileMessages.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"
#include "platform/Exception.h"
#include "platform/MessageForms.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"
#include "platform/Stream.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// SystemKopie reads the file name and date back from the cells of the selected row, so these
// numbers, the header labels in CreateBackupList and the texts set in OdswiezBackupy must keep one
// order.
enum { kColData, kColSize, kColAutor, kColFile };

// Read from the settings for each copy instead of being kept in the window, so a changed limit
// counts from the next copy on.
int backupLimit()
{
    SettingsStore* config = App().Config();
    return ReadSetting(config, ProgramSettings::FileSaveBackupCount);
}

// The name a document's copies are kept under: its file's, or a remote document's own.
QString backupBase(const QString& fileName, const QString& showName)
{
    // For a remote document fileName is ignored and the name comes from showName; the test for the
    // prefix disregards case.
    if (!showName.startsWith(QStringLiteral("ftp://"), Qt::CaseInsensitive))
        return QFileInfo(fileName).fileName();
    // The later of the two separators wins: a name ending in "/www/a.php" gives "a.php". The
    // prefix tested above contains a slash, so cut is never -1 here.
    const qsizetype cut = std::max(showName.lastIndexOf(u'/'), showName.lastIndexOf(u'\\'));
    return showName.mid(cut + 1);
}

}  // namespace

// Builds the list on the first request and returns the same one afterwards. Creation has to come
// before the filling, because OdswiezBackupy returns at once while listaBackups is null.
QTreeWidget* TfOkno::BackupList()
{
    if (!listaBackups) {
        CreateBackupList();
        OdswiezBackupy();
    }
    return listaBackups;
}

// Meant to run once per window, which the null test in BackupList ensures: a second run would put
// another list on a page that already has its layout. The page owns the list and the list owns the
// menu, so neither is deleted by hand.
void TfOkno::CreateBackupList()
{
    listaBackups = new QTreeWidget(FBackupPage);
    listaBackups->setObjectName(QStringLiteral("listaBackups"));
    auto* layout = new QVBoxLayout(FBackupPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(listaBackups);
    listaBackups->setHeaderHidden(false);
    listaBackups->setRootIsDecorated(false);
    listaBackups->setAllColumnsShowFocus(true);
    listaBackups->setSelectionBehavior(QAbstractItemView::SelectRows);
    listaBackups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listaBackups->setHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Wielkość"), QStringLiteral("Autor"), QStringLiteral("Plik")});
    listaBackups->header()->setStretchLastSection(true);
    // 110 pixels, or what the date takes in the desktop's font, so it is never cut off.
    const int dateWidth = listaBackups->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 16;
    listaBackups->setColumnWidth(kColData, std::max(110, dateWidth));
    listaBackups->setColumnWidth(kColSize, 70);
    listaBackups->setColumnWidth(kColAutor, 100);
    listaBackups->headerItem()->setTextAlignment(kColSize, Qt::AlignCenter);
    listaBackups->headerItem()->setTextAlignment(kColAutor, Qt::AlignCenter);

    popupKopie = new QMenu(listaBackups);
    popupKopie->setObjectName(QStringLiteral("popupKopie"));
    // The tags are the case numbers of the switch in SystemKopie; an entry added or renumbered
    // here needs the same change there.
    const struct {
        const char* name;
        const char* caption;
        int tag;
    } items[] = {
        {"mnPrzywrocKopie", "Przywróć tę kopię", 0},
        {"mnPokazOknoZeZmianami", "Pokaż okno ze zmianami", 1},
        {"mnUsunKopie", "Usuń tę kopię", 2},
        {"mnUsunWszystkieKopie", "Usuń wszystkie kopie", 3},
        {"mnOdswiez", "Odśwież listę", 4},
    };
    for (const auto& i : items) {
        // The captions hold Polish letters and are decoded as UTF-8, while the object names are
        // plain ASCII.
        QAction* item = popupKopie->addAction(QString::fromUtf8(i.caption));
        item->setObjectName(QString::fromLatin1(i.name));
        item->setData(i.tag);
        // The handler runs long after this function has returned, so it captures its own copy of
        // the number and not a reference into the local array.
        const int tag = i.tag;
        connect(item, &QAction::triggered, this, [this, tag] { SystemKopie(tag); });
    }
    listaBackups->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in the viewport's coordinates; mapped from the list itself, the menu would
    // open too high by the height of the header.
    connect(listaBackups, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupKopie->popup(listaBackups->viewport()->mapToGlobal(at)); });
    // Made while its page is being shown, the list shows with it.
    if (FBackupPage->isVisible())
        listaBackups->show();
}

// Hands back the result of Record, where KeepUnsavedCopy takes 0 as a failure. The side folder is
// not tested here: callers make sure that fBackupPath names a real one.
qint64 TfOkno::RecordBackup(const QString& FileName)
{
    const QString base = backupBase(FileName, fShowName);
    const TSyntMemoStrings& lines = *TextSource->Lines();
    return DocumentBackups(fBackupPath).Record(base, backupLimit(), QDateTime::currentDateTime(), [&lines](const QString& Path) {
        // The same bytes the document's file just got: coding, mark and line breaks.
        TFileStream stream(Path, TFileStream::fmReplace);
        lines.SaveToStream(stream);
        stream.Commit();
    });
}

// Stores bytes the caller already holds, where RecordBackup writes out the editor's current text.
void TfOkno::RecordDiskCopy(const QString& FileName, const QByteArray& Bytes)
{
    // An empty path and "@" both count as having no folder for copies; the same pair is tested
    // wherever this file is about to use the folder.
    if (fBackupPath.isEmpty() || fBackupPath == QStringLiteral("@"))
        return;
    MakePrivateFolder(fBackupPath);
    const QString base = backupBase(FileName, fShowName);
    DocumentBackups(fBackupPath).Record(base, backupLimit(), QDateTime::currentDateTime(), [&Bytes](const QString& Path) {
        // The file's own bytes, whatever the text made of them.
        TFileStream copy(Path, TFileStream::fmReplace);
        copy.Write(Bytes);
        copy.Commit();
    });
}

// Tells whether KeepUnsavedCopy may be called, as that method does not repeat these tests. With
// copies switched on but a limit of 0 the answer is still false.
bool TfOkno::CanKeepUnsavedCopy() const
{
    SettingsStore* config = App().Config();
    const bool kept = ReadSetting(config, ProgramSettings::FileSaveBackup);
    return kept && backupLimit() > 0 && !trybBigFile && !fBackupPath.isEmpty() && fBackupPath != QStringLiteral("@");
}

// Both failures are thrown, so a return without an exception means the copy was recorded. The list
// is refreshed only then.
void TfOkno::KeepUnsavedCopy()
{
    if (!MakePrivateFolder(fBackupPath))
        throw EWriteError(QStringLiteral("Cannot make the side folder %1").arg(fBackupPath));
    if (RecordBackup(fFileName) == 0)
        throw EWriteError(QStringLiteral("The backup store of %1 gave no row for the copy").arg(fBackupPath));
    OdswiezBackupy();
}

void TfOkno::OdswiezBackupy()
{
    // A list not made yet reads the copies when it is made.
    if (!listaBackups)
        return;
    // Cleared before the path is tested, so that a window without a side folder, or with an
    // unreadable store, does not go on showing earlier rows.
    listaBackups->clear();
    if (fBackupPath.isEmpty() || fBackupPath == QStringLiteral("@"))
        return;
    QList<BackupCopy> copies;
    try {
        copies = DocumentBackups(fBackupPath).List();
    } catch (const Exception& e) {
        // A store that cannot be read shows no copies; the document itself is unaffected.
        qWarning("Backup list of %s: %s", qPrintable(fBackupPath), qPrintable(e.Message()));
        return;
    }
    for (const BackupCopy& copy : copies) {
        // Passing the list to the constructor appends the row and gives the list ownership, so
        // rows keep the order of List() and clear() deletes them.
        auto* item = new QTreeWidgetItem(listaBackups);
        item->setText(kColData, copy.Data);
        item->setText(kColSize, BackupSizeText(copy.Size));
        item->setText(kColAutor, copy.Autor);
        item->setText(kColFile, copy.FileName);
        item->setTextAlignment(kColSize, Qt::AlignCenter);
        item->setTextAlignment(kColAutor, Qt::AlignCenter);
    }
}

// Runs the menu command with the given tag. Commands 0, 1 and 2 need a selected row and end
// quietly without one; 3 and 4 do not.
void TfOkno::SystemKopie(int Tag)
{
    if (fBackupPath.isEmpty() || fBackupPath == QStringLiteral("@"))
        return;
    DocumentBackups backups(fBackupPath);
    if (!backups.HasStore())
        return;
    // In Qt the current row can stay current after its selection is gone; such a row counts as
    // none, so no command acts on a copy that is not highlighted.
    QTreeWidgetItem* selected = listaBackups ? listaBackups->currentItem() : nullptr;
    if (selected && !selected->isSelected())
        selected = nullptr;
    // Copied out as strings because a refresh deletes the row objects; selected must not be used
    // after one.
    const QString fileName = selected ? selected->text(kColFile) : QString();
    const QString date = selected ? selected->text(kColData) : QString();
    try {
        switch (Tag) {
        case 0: {
            if (!selected)
                return;
            // Any answer but yes, closing the box included, leaves the text alone. The name and
            // date are escaped because the question is shown as markup.
            if (App().MyMessageBox(QStringLiteral("Na pewno chcesz przywrócić kopię <b>") + EscapeMarkup(fileName) +
                                       QStringLiteral("</b> z dnia <b>") + EscapeMarkup(date) +
                                       QStringLiteral("</b>?"),
                                   QStringLiteral("Uwaga!"), MB_YESNO, {}, true) != mrYes)
                return;
            // The copy replaces the text only; the document's file changes with the next save.
            Edytor->setUpdatesEnabled(false);
            // Painting has to be switched on again on both ways out, or the editor would stay
            // frozen after a failed load. The exception then goes on to the handler at the end of
            // the method.
            try {
                // Folder and name are joined with nothing between them, so fBackupPath must end
                // with a separator.
                Edytor->LoadFromFile(fBackupPath + fileName);
            } catch (...) {
                Edytor->setUpdatesEnabled(true);
                throw;
            }
            Edytor->setUpdatesEnabled(true);
            // Set after the load, so that the restored text counts as an unsaved change.
            TextSource->Lines()->SetModified(true);
            FHost.AktualizujPasekStatusu(this, true);
            break;
        }
        case 1:
            if (!selected)
                return;
            if (QFileInfo::exists(fBackupPath + fileName))
                FHost.PorownajPliki(fFileName, fBackupPath + fileName);
            else
                // Deleted since the list was filled: the list is older than the folder.
                FHost.ShowStatusMessage(QStringLiteral("Kopia %1 już nie istnieje.").arg(fileName));
            break;
        case 2:
            if (!selected)
                return;
            if (App().MyMessageBox(QStringLiteral("Na pewno chcesz usunąć kopię <b>") + EscapeMarkup(fileName) +
                                       QStringLiteral("</b> z dnia <b>") + EscapeMarkup(date) +
                                       QStringLiteral("</b>?"),
                                   QStringLiteral("Uwaga!"), MB_YESNO, QStringLiteral("Usuwanie kopii"), true) != mrYes)
                return;
            // If the deletion throws, the refresh is skipped and the rows stay as they were.
            backups.Delete(fileName);
            OdswiezBackupy();
            break;
        case 3:
            if (App().MyMessageBox(QStringLiteral("Na pewno chcesz usunąć wszystkie kopie?"), QStringLiteral("Uwaga!"),
                                   MB_YESNO, QStringLiteral("Usuwanie kopii"), true) != mrYes)
                return;
            backups.DeleteAll();
            OdswiezBackupy();
            break;
        case 4:
            OdswiezBackupy();
            break;
        default:
            break;
        }
    } catch (const Exception& e) {
        // Shared by all the commands above, hence the general wording; the ending is worked out
        // from the store's file and the exception. Only Exception and its descendants are caught
        // here, others pass to the caller.
        ShowMarkupError(QStringLiteral("Nie udało się wykonać operacji na kopiach dokumentu w folderze <b>") +
                        EscapeMarkup(fBackupPath) + QStringLiteral("</b>") +
                        WriteFailureEnding(fBackupPath + QStringLiteral("databases.db"), e));
    }
}
