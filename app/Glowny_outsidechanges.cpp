// Documents whose files another program wrote: the start timer asks about each of them
// every two seconds, and the user either reloads the file or keeps his text.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "document/Okno.h"
#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"

#include <QFileInfo>
#include <QPointer>
#include <QTabWidget>

void TfGlowny::CheckOutsideChanges()
{
    if (!FDocumentHost)
        return;
    // A check that fails is tried again two seconds later; nothing of it reaches the user.
    try {
        for (QTabWidget* tabs : DocumentTabSets()) {
            const bool second = tabs == FDocumentHost->MDITabSet2();
            for (int i = tabs->count() - 1; i >= 0; --i) {
                // A question asked meanwhile may have let documents go.
                if (i >= tabs->count())
                    continue;
                const QPointer<TfOkno> okno = qobject_cast<TfOkno*>(FormOfPage(tabs->widget(i)));
                if (!okno || okno->fClosing || !okno->FileChangedOutside())
                    continue;
                // What the user is asked about: a change made while he reads the question is
                // a change of its own and gets its own question.
                const QFileInfo seen(okno->fFileName);
                const QDateTime seenTime = seen.lastModified();
                const qint64 seenSize = seen.size();
                const int answer = MyMessageBox(QStringLiteral("Dokument: <b>") + EscapeMarkup(okno->fFileName) +
                                                    QStringLiteral("</b> został zmodyfikowany. Czy odświeżyć go?"),
                                                QStringLiteral("Uwaga!"), MB_YESNO,
                                                QStringLiteral("Zmodyfikowane pliki"), true);
                if (!okno || okno->fClosing)
                    continue;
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
