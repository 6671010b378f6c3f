#pragma once
// The real main window behind App(), for command strings: the messages it shows are kept
// with their titles, the addresses it would open and the beeps it would give are recorded.

#include "app/MainWindowServices.h"
#include "app/tests/DocumentAreaRig.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "workspace/TfMessageBox.h"

#include <QMessageBox>
#include <QUrl>

struct CommandsRig : DocumentAreaRig {
    struct Shown {
        QString title;
        QString text;
    };
    std::unique_ptr<MainWindowServices> real;
    std::vector<Shown> shown;
    QList<QUrl> opened;
    int beeps = 0;

    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        real = std::make_unique<MainWindowServices>();
        real->SetWindow(window.get());
        window->TrybZakladkowy = true;
        window->OtworzAdres = [this](const QUrl& url) { opened << url; };
        window->SystemBeep = [this] { ++beeps; };
        TfGlowny::SetDialogRunner([this](QDialog& dialog) {
            if (auto* box = qobject_cast<TfMessageBox*>(&dialog))
                shown.push_back({dialog.windowTitle(), box->PlainText()});
            else if (auto* plain = qobject_cast<QMessageBox*>(&dialog))
                shown.push_back({plain->windowTitle(), plain->text()});
            else
                shown.push_back({dialog.windowTitle(), QString()});
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        real.reset();
        DocumentAreaRig::TearDown();
    }

    void run(const QString& command) { App().RunCommand(command); }

    // A new untitled document holding Text with the caret at Caret, made the current one.
    TfOkno* document(const QString& text, int caret = 0)
    {
        TfOkno* okno = window->OtworzDokument(QString());
        okno->Edytor->SetText(text);
        okno->Edytor->Core()->SetCaretStrPos(caret);
        window->lastOkno = okno;
        window->ActivateLastWindow();
        return okno;
    }
    static QString textOf(TfOkno* okno) { return okno->Edytor->Text(); }
    static int caretOf(TfOkno* okno) { return okno->Edytor->Core()->CaretStrPos(); }
};
