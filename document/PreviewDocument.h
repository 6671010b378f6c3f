#pragma once
// The preview page of a document window: the browser frame that shows the document's file
// (or a copy of an untitled text).

#include "document/TfPodgladIE.h"

#include <QObject>
#include <QPointer>
#include <QString>

class TfOkno;

class TPreviewDocument : public QObject {
    Q_OBJECT

public:
    // A child of okno; the frame goes on okno's preview page.
    explicit TPreviewDocument(TfOkno* okno);
    ~TPreviewDocument() override;

    // Saves the document (an untitled one: writes its own temporary copy) and shows it.
    int ShowDocument();
    // 1 once made; below 0 when no web view could be made.
    int Status() const { return fStatus; }

    TfOkno* fOkno;
    QPointer<TfPodgladIE> fPodgladIE;

private:
    int fStatus = 0;
    // The temporary copy this document was previewed through, removed with the link.
    QString FTempFile;
};
