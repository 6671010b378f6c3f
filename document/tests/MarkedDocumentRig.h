#pragma once
// A shown document window opened on a text in which "|" marks the caret and ‹…› the
// selection; the program folder is the source tree, so the shipped data files are found.

#include "document/Okno.h"
#include "document/tests/DocumentFileRig.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"

#include <QTest>

class MarkedDocumentRig : public DocumentFileRig {
protected:
    void SetUp() override
    {
        DocumentFileRig::SetUp();
        AppFolders folders = Folders();
        folders.programFolder = QStringLiteral(TALDRIX_SOURCE_DIR "/");
        SetFolders(folders);
    }

    TfOkno* document(const QString& Name, const QString& Text)
    {
        int caret = 0, selStart = -1, selEnd = -1;
        QString plain;
        for (QChar c : Text) {
            if (c == u'|')
                caret = int(plain.size());
            else if (c == u'‹')
                selStart = int(plain.size());
            else if (c == u'›')
                selEnd = int(plain.size());
            else
                plain += c;
        }
        TfOkno* okno = newWindow();
        okno->OpenFile(file(Name, plain.toUtf8()));
        host->Window.show();
        okno->FormActivate(nullptr);
        (void)QTest::qWaitForWindowExposed(&host->Window);
        okno->Edytor->setFocus();
        TSyntMemoCore* core = okno->Edytor->Core();
        if (selStart >= 0) {
            core->SetCaretStrPos(selEnd);
            core->SetSelection(selStart, selEnd - selStart, true);
        } else {
            core->SetCaretStrPos(caret);
        }
        okno->fSyntaxLocal = okno->LanguageKeyAt(okno->CaretStrPos());
        return okno;
    }

    static QString text(TfOkno* okno) { return okno->Edytor->Core()->Text(); }
};
