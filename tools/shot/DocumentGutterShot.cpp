// The main window with a 300-line PHP document: bookmarks 0, 1 and 5 set by Ctrl+clicks on the
// gutter, an identifier drawn navy and underlined under the pointer held with Alt, and the
// yellow markers of a word's highlights on the page's right scroll bar.

#include "app/Glowny.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppFolders.h"
#include "tools/shot/ShotDocument.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

void CtrlClick(QWidget* View, QPoint At)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(At), QPointF(View->mapToGlobal(At)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::ControlModifier);
        QApplication::sendEvent(View, &event);
    }
}

void Settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// A class with one method after another, each reading and writing the same property.
QByteArray Fixture()
{
    QByteArray text = "<?php\n// Magazyn: stany i rezerwacje.\nclass Magazyn\n{\n    private array $stany = [];\n\n";
    for (int i = 1; text.count('\n') < 296; ++i) {
        text += "    public function pozycja" + QByteArray::number(i) + "(string $kod): int\n";
        text += "    {\n";
        text += "        $ilosc = $this->stany[$kod] ?? 0;\n";
        text += "        $this->stany[$kod] = $ilosc + " + QByteArray::number(i) + ";\n";
        text += "        return $ilosc;\n";
        text += "    }\n\n";
    }
    text += "}\n";
    return text;
}

}  // namespace

QWidget* DocumentGutterShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = NewDocumentShotWindow(QSize(900, 560));
    TfOkno* okno = OpenShotDocument(window, QStringLiteral("magazyn.php"), Fixture());
    if (!okno)
        return window;
    TSyntMemoCore* core = okno->Edytor->Core();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    Settle();
    okno->Edytor->setFocus();
    QWidget* view = okno->Edytor->viewport();
    auto at = [core](int column, int line) {
        return core->CaretToMouse(column, line) + QPoint(1, core->LineHeight(line) / 2);
    };

    // Bookmarks 0, 1 and 5 by Ctrl+clicks on the gutter; 2 to 4 come and go on the way.
    core->SetTopLine(0);
    const int lines[] = {3, 8, 10, 12, 14, 17};
    for (int line : lines)
        CtrlClick(view, QPoint(3, at(0, line).y()));
    for (int line : {10, 12, 14})
        CtrlClick(view, QPoint(3, at(0, line).y()));

    // Every "$ilosc" highlighted: their markers run down the right bar.
    const QString text = core->Text();
    if (const qsizetype word = text.indexOf(QStringLiteral("$ilosc")); word >= 0) {
        core->SetSelection(int(word), 6, true);
        okno->MultiSelection().FindMemSearchSel();
        core->SetSelLength(0);
    }
    core->SetCaretPos(TCaretPos{0, 19});
    okno->EdytorScroll(okno->Edytor);
    Settle();

    // The pointer over "pozycja2" with Alt held.
    const QPoint over = at(22, 13);
    QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(view->mapToGlobal(over)), Qt::NoButton, Qt::NoButton,
                     Qt::AltModifier);
    QApplication::sendEvent(view, &move);
    Settle();
    return window;
}
