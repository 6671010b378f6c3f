// The dialogs made of the lexer frames: "Styles Collection" on the shipped user styles, and
// "Syntax Highlighting" on a copy of the PHP code lexer with a keyword of its sample pressed,
// so the list and the style frame show the keyword's style.

#include "editing/dialogs/ecCustomSyntDlg.h"
#include "editing/dialogs/ecStylesColEdit.h"
#include "editing/dialogs/ecSyntColFrame.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_styles.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>

QWidget* StylesCollectionShot(const QString&)
{
    auto* dlg = new TStylesColEdit;
    TSyntStyles shipped;
    shipped.LoadFromFile(ShippedDataFile(QStringLiteral("Data.ecs")));
    dlg->SyntStyles1->Styles()->Assign(shipped.Styles());
    dlg->SyntColFrame1->SetAllowListEdit(true);
    dlg->show();
    dlg->SyntColFrame1->ListBox->setCurrentRow(3);
    return dlg;
}

QWidget* SyntHighlightingShot(const QString&)
{
    auto* dlg = new TCustomSyntDlg;
    auto* holder = new QObject(dlg);
    if (TSyntAnalyzer* php = ShippedLibrary(holder)->FindAnalyzer(QStringLiteral("Embedded::PHP")))
        dlg->Synt()->Assign(php);
    dlg->show();
    // Pressed once the sample is laid out: the "class" of the class declaration.
    QTimer::singleShot(0, dlg, [dlg] {
        const QStringList lines = dlg->SyntaxMemo1->LinesStrings();
        for (int line = 0; line < lines.size(); ++line) {
            const int column = lines[line].indexOf(QStringLiteral("class "));
            if (column < 0)
                continue;
            TSyntMemoCore* core = dlg->SyntaxMemo1->Core();
            const QPoint at = core->CaretToMouse(column + 2, line) + QPoint(2, core->DefLineHeight() / 2);
            QWidget* viewport = dlg->SyntaxMemo1->viewport();
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent press(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(viewport, &press);
            }
            break;
        }
    });
    return dlg;
}
