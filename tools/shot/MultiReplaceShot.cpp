#include "editing/search/ecMultiReplace.h"
#include "editing/search/ecMultiReplaceDlg.h"
#include "editing/search/ecMultiReplacePreview.h"
#include "editing/search/ecMultiReplaceSelectDlg.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QString ShippedSet() { return QCoreApplication::applicationDirPath() + QStringLiteral("/data/Data.mrt"); }

QLabel* Picture(QWidget* window, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(window->grab());
    label->setAlignment(Qt::AlignTop);
    return label;
}

}  // namespace

QWidget* MultiReplaceShot(const QString&)
{
    // The editor and its preview are two windows; the picture shows them side by side.
    auto* frame = new QWidget;
    auto* dlg = new TMultiReplaceDlg(frame);
    dlg->setWindowFlag(Qt::Window);
    dlg->Comp()->LoadFromFile(ShippedSet());
    dlg->FillTree();
    dlg->TV->expandAll();
    const bool group = ShotSwitch(QStringLiteral("group"));
    QTreeWidgetItem* node = dlg->TV->topLevelItem(0);
    dlg->TV->setCurrentItem(group ? node : node->child(0));
    dlg->show();
    dlg->ShowPreview();
    TMultiReplacePreview* preview = dlg->PreviewForm();
    preview->SrcMemo->SetText(QStringLiteral("Powiedział: \"Zażółć gęślą jaźń\" i wyszedł.\r\n"
                                             "Tytuł: \"Pan Tadeusz\"   \r\n"));
    dlg->UpdatePreview();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(Picture(dlg, frame));
    layout->addWidget(Picture(preview, frame));
    preview->hide();
    dlg->hide();
    frame->show();
    return frame;
}

QWidget* MultiReplaceSelectShot(const QString&)
{
    auto* frame = new QWidget;
    auto* set = new TecMultiReplace(frame);
    set->LoadFromFile(ShippedSet());
    auto* memo = new TSyntaxMemo(frame);
    memo->SetText(QStringLiteral("<p>\"Zażółć\" & gęślą jaźń</p>"));
    memo->hide();
    auto* dlg = new TMultiReplaceSelectDlg(frame);
    dlg->setWindowFlag(Qt::Window);
    dlg->SetMultiReplace(set);
    dlg->SetSyntaxMemo(memo->Core());
    dlg->show();
    dlg->CategorieComboBox->setCurrentIndex(dlg->CategorieComboBox->findText(QStringLiteral("HTML")));
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Picture(dlg, frame));
    dlg->hide();
    frame->show();
    return frame;
}
