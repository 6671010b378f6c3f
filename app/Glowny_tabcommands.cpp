// The handler's commands on whole documents: a copy as a new document, closing with the
// file's deletion, moving a page to the other tab set, and stepping to the next or previous
// document.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"

#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"

#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryFile>

namespace {

// Held for a block: the redraw lock goes also when the block throws.
struct RedrawLock {
    TfGlowny& window;
    explicit RedrawLock(TfGlowny& w) : window(w) { window.MLockWindowUpdate(true); }
    ~RedrawLock() { window.MLockWindowUpdate(false); }
};

}  // namespace

TfOkno* TfGlowny::DuplicateDocument(TfOkno* Okno)
{
    // A name of its own in the private temporary folder for every copy, written from the
    // text store: the source keeps its modified mark, undo list and name.
    const QString extension = QFileInfo(Okno->FileName()).suffix();
    QTemporaryFile reserved(Folders().tempFolder + QStringLiteral("temp-XXXXXX") +
                            (extension.isEmpty() ? QString() : u'.' + extension));
    reserved.setAutoRemove(false);
    if (!reserved.open()) {
        ShowMessageError(QStringLiteral("Nie udało się utworzyć pliku tymczasowego w katalogu ") +
                         Folders().tempFolder + QStringLiteral(".\r\n") + reserved.errorString());
        return nullptr;
    }
    const QString path = reserved.fileName();
    reserved.close();
    if (!Okno->WriteTextCopy(path) || !QFileInfo::exists(path))
        return nullptr;
    TfOkno* copy = OtworzPlik(path, -1, 0);
    if (!copy)
        return nullptr;
    // Untitled and changed: saving asks for a name instead of writing the temporary file.
    copy->ClearNameFile();
    copy->Edytor->SetModified(true);
    return copy;
}

bool TfGlowny::CloseAndDelete(TfOkno* Okno)
{
    const QString fileName = Okno->FileName();
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return false;
    const QString shown = QFileInfo(Okno->ShowName().isEmpty() ? fileName : Okno->ShowName()).fileName();
    if (MyMessageBox(QStringLiteral("Na pewno chcesz zamknąć dokument <b>") + EscapeMarkup(shown) +
                         QStringLiteral("</b> i <b>usunąć</b> go z dysku?"),
                     QStringLiteral("Uwaga!"), MB_YESNO, QStringLiteral("Usuwanie pliku"), true) == mrNo)
        return false;
    const QPointer<TfOkno> alive(Okno);
    const bool modified = Okno->Edytor->Modified();
    // The close must not offer to save what is about to be deleted.
    Okno->Edytor->SetModified(false);
    Okno->close();
    if (alive && !alive->fClosing) {
        // The window stayed (a check still running, say): it keeps its file and its mark.
        alive->Edytor->SetModified(modified);
        return false;
    }
    if (QFileInfo::exists(fileName))
        QFile::remove(fileName);
    return true;
}

void TfGlowny::MoveToOtherTabSet(TfOkno* Okno)
{
    QWidget* sheet = Okno ? Okno->fPage.data() : nullptr;
    if (!sheet || !FDocumentHost)
        return;
    RedrawLock lock(*this);
    QTabWidget* first = FDocumentHost->MDITabSet();
    QTabWidget* second = FDocumentHost->MDITabSet2();
    if (first->indexOf(sheet) >= 0) {
        MoveToSecondTabSet(Okno);
        second->setCurrentWidget(sheet);
    } else if (const int index = second->indexOf(sheet); index >= 0) {
        const QString caption = second->tabText(index);
        const QIcon icon = second->tabIcon(index);
        {
            const QSignalBlocker block1(first);
            const QSignalBlocker block2(second);
            second->removeTab(index);
            first->addTab(sheet, icon, caption);
        }
        first->setCurrentWidget(sheet);
        if (!TrybZakladkowy) {
            // Outside tab mode the first tab set only switches between MDI children.
            Okno->hide();
            if (sheet->layout())
                sheet->layout()->removeWidget(Okno);
            QMdiSubWindow* sub = FDocumentHost->AddSubWindow(Okno);
            Okno->show();
            sub->showMaximized();
            FDocumentHost->MdiArea()->setActiveSubWindow(sub);
        }
    }
    UpdateTabSetsVisibility();
    // The next start puts it back into the tab set it is in now.
    OpenDocumentsChanged();
}

void TfGlowny::NextWindow(bool Next)
{
    if (!FDocumentHost)
        return;
    QWidget* form = ActiveForm();
    if (!form)
        return;
    // The tabs the user sees give the order, for documents in windows too (the area's own
    // next window skipped a press); the area's order only where no tab holds the document.
    for (QTabWidget* tabs : {FDocumentHost->MDITabSet(), FDocumentHost->MDITabSet2()}) {
        const int count = tabs->count();
        if (count == 0 || FormOfPage(tabs->currentWidget()) != form)
            continue;
        const int index = Next ? (tabs->currentIndex() + 1) % count : (tabs->currentIndex() + count - 1) % count;
        {
            // The change handler below activates the page once.
            const QSignalBlocker block(tabs);
            tabs->setCurrentIndex(index);
        }
        MDITabSetChange(tabs);
        return;
    }
    QMdiArea* area = FDocumentHost->MdiArea();
    if (!TrybZakladkowy && area->currentSubWindow()) {
        if (Next)
            area->activateNextSubWindow();
        else
            area->activatePreviousSubWindow();
    }
}
