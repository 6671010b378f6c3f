// The preview page of a document window, offered for the languages a browser shows.

#include "document/Okno.h"
#include "document/PreviewDocument.h"
#include "platform/AppFolders.h"

#include <QFileInfo>
#include <QTabWidget>

void TfOkno::PCDChange(QObject* Sender)
{
    Q_UNUSED(Sender)
    if (PCD->currentWidget() != pgPodglad || !PCD->isTabVisible(PCD->indexOf(pgPodglad)))
        return;
    if (!PreviewDocument) {
        PreviewDocument = new TPreviewDocument(this);
        if (PreviewDocument->Status() < 0) {
            delete PreviewDocument.data();
            return;
        }
    }
    PreviewDocument->ShowDocument();
}

QString TfOkno::PreviewTempName() const
{
    // One file per document: refreshing one preview never shows another document's text.
    const QString suffix = QFileInfo(fFileName).suffix();
    return Folders().tempFolder + QStringLiteral("temp") + QString::number(fLP) +
           (suffix.isEmpty() ? QStringLiteral(".htm") : u'.' + suffix);
}
