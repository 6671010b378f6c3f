/*
 * Ties a document window to the browser frame on its preview page: the constructor puts the frame
 * there, ShowDocument brings the file on disk up to date and hands its path to the frame, and the
 * destructor takes away both the frame and the temporary copy.
 */
#include "document/PreviewDocument.h"

#include "document/Okno.h"
#include "platform/WebView.h"

#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

bool IsUntitled(const QString& Name) { return Name.isEmpty() || Name.startsWith(QStringLiteral("Bez nazwy")); }

}  // namespace

TPreviewDocument::TPreviewDocument(TfOkno* okno) : QObject(okno), fOkno(okno)
{
    setObjectName(QStringLiteral("PreviewDocument"));
    auto* frame = new TfPodgladIE(okno->pgPodglad);
    if (!frame->Preview) {
        delete frame;
        fStatus = -1;
        return;
    }
    if (!okno->pgPodglad->layout()) {
        auto* layout = new QVBoxLayout(okno->pgPodglad);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    okno->pgPodglad->layout()->addWidget(frame);
    fPodgladIE = frame;
    fStatus = 1;
}

TPreviewDocument::~TPreviewDocument()
{
    // The preview page is the frame's parent and may have deleted it already; the QPointer is null
    // then, and deleting null does nothing.
    delete fPodgladIE.data();
    if (!FTempFile.isEmpty())
        QFile::remove(FTempFile);
}

int TPreviewDocument::ShowDocument()
{
    QString path = fOkno->fFileName;
    if (!IsUntitled(path) && QFileInfo(path).isFile()) {
        // A failed save reports itself; the preview shows the file as last written.
        fOkno->SaveFile();
    } else {
        path = fOkno->PreviewTempName();
        fOkno->WriteTextCopy(path);
        FTempFile = path;
    }
    if (fPodgladIE)
        fPodgladIE->ShowFile(path);
    return 1;
}
