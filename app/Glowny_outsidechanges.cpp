// Documents whose files another program wrote: the start timer asks about each of them
// every two seconds, and the user either reloads the file or keeps his text. A reload over
// unsaved edits first keeps them as a backup copy where copies are kept.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "document/FileMessages.h"
#include "document/Okno.h"
#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"
#include "platform/Exception.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QTabWidget>

namespace {

// The document of each tab page, gathered once a check: in MDI mode a page holds no window,
// and looking each page's document up among all windows walked every window's objects once
// a page, which grew with the square of the open documents (a hundred of them kept a fifth
// of a core busy every two seconds while the program sat idle).
class DocumentsOfPages {
public:
    explicit DocumentsOfPages(GlownyDocumentHost& Host) : FHost(Host) {}
    TfOkno* Of(QWidget* Page)
    {
        if (!Page)
            return nullptr;
        if (auto* okno = Page->findChild<TfOkno*>(QString(), Qt::FindDirectChildrenOnly))
            return okno;
        if (!FGathered) {
            for (TfOkno* okno : FHost.Windows())
                if (okno->fPage && !FByPage.contains(okno->fPage))
                    FByPage.insert(okno->fPage, okno);
            FGathered = true;
        }
        return FByPage.value(Page).data();
    }
    // After a question the user may have closed documents or opened others.
    void Forget()
    {
        FByPage.clear();
        FGathered = false;
    }

private:
    GlownyDocumentHost& FHost;
    QHash<QWidget*, QPointer<TfOkno>> FByPage;
    bool FGathered = false;
};

}  // namespace

void TfGlowny::CheckOutsideChanges()
{
    if (!FDocumentHost)
        return;
    // A check that fails is tried again two seconds later; nothing of it reaches the user.
    try {
        DocumentsOfPages documents(*FDocumentHost);
        for (QTabWidget* tabs : DocumentTabSets()) {
            const bool second = tabs == FDocumentHost->MDITabSet2();
            for (int i = tabs->count() - 1; i >= 0; --i) {
                // A question asked meanwhile may have let documents go.
                if (i >= tabs->count())
                    continue;
                const QPointer<TfOkno> okno = documents.Of(tabs->widget(i));
                if (!okno || okno->fClosing || !okno->FileChangedOutside())
                    continue;
                // What the user is asked about: a change made while he reads the question is
                // a change of its own and gets its own question.
                const QFileInfo seen(okno->fFileName);
                const QDateTime seenTime = seen.lastModified();
                const qint64 seenSize = seen.size();
                // Unsaved edits are replaced by the reload: the question says so, and what
                // becomes of them.
                const bool edited = okno->Modified();
                const bool copy = edited && okno->CanKeepUnsavedCopy();
                QString question = QStringLiteral("Dokument: <b>") + EscapeMarkup(okno->fFileName) +
                                   QStringLiteral("</b> został zmodyfikowany. ");
                if (copy)
                    question += QStringLiteral("Odświeżenie zastąpi niezapisane zmiany treścią pliku; tekst sprzed "
                                               "odświeżenia zostanie zachowany na liście „Kopie”. ");
                else if (edited)
                    question += QStringLiteral("Odświeżenie zastąpi niezapisane zmiany treścią pliku i zostaną one "
                                               "bezpowrotnie utracone. ");
                question += QStringLiteral("Czy odświeżyć go?");
                const int answer = MyMessageBox(question, QStringLiteral("Uwaga!"), MB_YESNO,
                                                QStringLiteral("Zmodyfikowane pliki"), true);
                documents.Forget();
                if (!okno || okno->fClosing)
                    continue;
                if (answer == mrYes && copy) {
                    // No reload without the copy: the user was promised his text back.
                    try {
                        okno->KeepUnsavedCopy();
                    } catch (const Exception& e) {
                        ShowMarkupError(QStringLiteral("Dokument <b>") + EscapeMarkup(okno->fFileName) +
                                        QStringLiteral("</b> nie został odświeżony, a tekst w edytorze pozostał bez "
                                                       "zmian: nie udało się zachować kopii jego niezapisanego "
                                                       "tekstu w folderze <b>") +
                                        EscapeMarkup(okno->fBackupPath) + QStringLiteral("</b>") +
                                        WriteFailureEnding(okno->fBackupPath + QStringLiteral("databases.db"), e));
                        okno->DataModyfikacji = seenTime;
                        okno->FRecordedSize = seenSize;
                        continue;
                    }
                }
                if (answer == mrYes) {
                    if (!second) {
                        SetActiveDocument(okno);
                    } else if (const int at = tabs->indexOf(okno->fPage); at >= 0) {
                        tabs->setCurrentIndex(at);
                        okno->raise();
                    }
                    okno->OpenFile(okno->fFileName);
                } else {
                    okno->DataModyfikacji = seenTime;
                    okno->FRecordedSize = seenSize;
                }
            }
        }
    } catch (...) {
    }
}
