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

TfPodgladIE::TfPodgladIE(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("fPodgladIE"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Preview = CreateWebView(this);
    if (!Preview)
        return;
    layout->addWidget(Preview->Widget());
    connect(Preview, &WebView::RenderProcessEnded, this, [this] { RenderProcessEnded(); });
}

void TfPodgladIE::ShowFile(const QString& Path)
{
    if (!Preview)
        return;
    if (Path != fLastFile)
        Preview->Navigate(QUrl::fromLocalFile(Path));
    else
        Preview->Reload();
    fLastFile = Path;
}

void TfPodgladIE::RenderProcessEnded()
{
    Preview->SetHtml(QStringLiteral("<html><body><p>Podgląd przestał działać. Pokaż go ponownie, aby wczytać "
                                    "dokument od nowa.</p></body></html>"));
    // A reload would reload the message.
    fLastFile.clear();
}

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
