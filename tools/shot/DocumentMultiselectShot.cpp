// The main window with a PHP document: every "$cena" highlighted yellow after Alt, their
// markers on the scroll bar, linked editing on in the status bar, and two words kept as
// blue multi-selection ranges.

#include "app/Glowny.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/AppFolders.h"
#include "tools/shot/ShotDocument.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>

QWidget* DocumentMultiselectShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = NewDocumentShotWindow(QSize(900, 560));

    QFile fixture(QStringLiteral(TALDRIX_SHOT_DATA "/faktura.php"));
    const QByteArray bytes = fixture.open(QIODevice::ReadOnly) ? fixture.readAll() : QByteArray();
    TfOkno* okno = OpenShotDocument(window, QStringLiteral("faktura.php"), bytes);
    if (!okno)
        return window;
    TSyntMemoCore* core = okno->Edytor->Core();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    okno->Edytor->setFocus();
    const QString text = core->Text();
    // A method's name selected and Alt pressed: the yellow highlights, then linked editing.
    const QString name = QStringLiteral("wartoscNetto");
    if (const qsizetype at = text.indexOf(name); at >= 0) {
        core->SetCaretStrPos(int(at + name.size()));
        core->SetSelection(int(at), int(name.size()), true);
    }
    okno->MultiSelection().FindMemSearchSel();
    core->SetSelLength(0);
    okno->MultiSelection().mnMultiReplaceClick();
    // Two words Ctrl-selected: the blue ranges.
    const QString words[] = {QStringLiteral("readonly"), QStringLiteral("__construct")};
    for (const QString& word : words)
        if (const qsizetype at = text.indexOf(word); at >= 0)
            okno->MultiSelection().AddMultiSelectSel(int(at), int(word.size()));
    // The blue ranges and the first yellow highlights in one view.
    core->SetTopLine(11);
    okno->TimerRefreshTag = 17;
    okno->TimerRefreshTimer();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    return window;
}
