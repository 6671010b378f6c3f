#include "app/Glowny.h"
#include "app/TabImages.h"
#include "document/testing/FakeDocumentView.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"

#include <QCoreApplication>
#include <QLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The main window with one document active: a PHP file in UTF-8 with its byte-order mark and
// Windows line breaks, changed since it was saved, with a word selected.
class StatusBarWindow : public TfGlowny {
public:
    StatusBarWindow()
    {
        SetExitMode(ExitForInstaller);
        auto* tabs = new QTabWidget(centralWidget());
        auto* layout = new QVBoxLayout(centralWidget());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tabs);
        auto* sheet = new QWidget;
        tabs->addTab(sheet, QStringLiteral("zażółć.php"));
        auto* saved = new QWidget;
        tabs->addTab(saved, QStringLiteral("notatki.txt"));
        SetTabImage(saved, TabImageSaved);

        FDocument.setParent(this);
        FDocument.Text.SetTextStr(QStringLiteral("<?php\r\n// Zażółć gęślą jaźń\r\necho strlen($ą);\r\n"));
        FDocument.Text.TextCoding = tcUTF8;
        FDocument.Text.SkipSignature = false;
        FDocument.Text.TextFormat = tfCR_NL;
        FDocument.Text.CodePage = 0;
        FDocument.Lexer = QStringLiteral("Skrypty::PHP");
        FDocument.Name = QStringLiteral("/home/jan/www/zażółć.php");
        // "strlen" selected, the caret at its end.
        FDocument.SelectionStart = 34;
        FDocument.SelectionLength = 6;
        FDocument.Offset = 40;
        FDocument.Caret = {11, 2};
        FDocument.IsModified = true;
        FDocument.Sheet = sheet;
    }
    QObject* ActiveOkno() const override { return const_cast<FakeDocumentView*>(&FDocument); }
    // Occurrences of the selected word highlighted beside the selection.
    void SetSearchHighlights(int Count) { FDocument.SearchSelections = Count; }

private:
    FakeDocumentView FDocument;
};

}  // namespace

QWidget* StatusBarShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = new StatusBarWindow;
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, true);
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, true);
    // "--width 800": a narrow window, where the panels shrink and cut their texts.
    const int width = ShotOption(QStringLiteral("width")).toInt();
    window->resize(width > 0 ? width : 1280, 360);
    // "--highlights N": N occurrences of the selected word highlighted, as Alt shows them.
    window->SetSearchHighlights(ShotOption(QStringLiteral("highlights")).toInt());
    window->show();
    window->AktualizujPasekStatusu(nullptr, true);
    window->ActionList->UpdateActions();
    return window;
}
