// The main window with an HTML document while the user types: "<div>" opened, then "</"
// typed after the paragraph, so the end tag of the open gallery element is offered with
// "div>" still pending, drawn on red after the caret.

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
#include <QKeyEvent>
#include <QTimer>

namespace {

// One keystroke as the keyboard gives it: the key goes down with its character and comes up.
void Type(QWidget* Editor, QChar C)
{
    static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    const Qt::KeyboardModifiers mods = shifted.contains(C) ? Qt::ShiftModifier : Qt::NoModifier;
    const int key = C.isLetter() ? C.toUpper().unicode() : C.unicode();
    QKeyEvent press(QEvent::KeyPress, key, mods, QString(C));
    QApplication::sendEvent(Editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, QString(C));
    QApplication::sendEvent(Editor, &release);
}

}  // namespace

QWidget* DocumentTypingShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = NewDocumentShotWindow(QSize(900, 560));

    QFile fixture(QStringLiteral(TALDRIX_SHOT_DATA "/galeria.html"));
    const QByteArray bytes = fixture.open(QIODevice::ReadOnly) ? fixture.readAll() : QByteArray();
    TfOkno* okno = OpenShotDocument(window, QStringLiteral("galeria.html"), bytes);
    if (!okno)
        return window;
    TSyntMemoCore* core = okno->Edytor->Core();
    // The caret on the empty line inside the gallery, where the user adds a caption.
    const int line = int(core->Text().indexOf(QStringLiteral("alt=\"Wydma\">")));
    core->SetCaretStrPos(int(core->Text().indexOf(u'\n', line)) + 1);
    core->InsertText(QStringLiteral("    "));
    okno->fSyntaxLocal = okno->LanguageKeyAt(okno->CaretStrPos());
    // The selection shows only while the editor has the focus, as it does while one types.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    okno->Edytor->setFocus();
    for (QChar c : QStringLiteral("<div>Opis</"))
        Type(okno->Edytor, c);
    // The completion list the "<" asked for would cover the text; its timer is not run.
    okno->RunAutoComplete->stop();
    // The status bar shows the caret as it does once the caret has rested.
    okno->TimerRefreshTag = 17;
    okno->TimerRefreshTimer();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    return window;
}
