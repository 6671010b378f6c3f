/*
 * Builds the window that shows a source text and its transformed result side by side, with a
 * splitter between them and a button row above; it only lays out the controls, and does no
 * replacing itself.
 */
#include "editing/search/ecMultiReplacePreview.h"

#include "editor/ecSyntMemo.h"
#include "platform/AppServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Takes over Memo: adding it to the layout makes the new pane its parent, so the pane deletes it.
QWidget* Pane(const QString& Caption, TCustomSyntaxMemo* Memo, QWidget* Parent)
{
    auto* pane = new QWidget(Parent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(Caption, pane);
    label->setBuddy(Memo);
    layout->addWidget(label);
    layout->addWidget(Memo, 1);
    return pane;
}

}  // namespace

// Qt::Window keeps this a separate top-level window even with a Parent, which still deletes it
// when destroyed.
TMultiReplacePreview::TMultiReplacePreview(QWidget* Parent) : QWidget(Parent, Qt::Window)
{
    setObjectName(QStringLiteral("MultiReplacePreview"));
    setWindowTitle(QStringLiteral("Multi-Replace Preview "));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    UpdateButton = new QPushButton(QStringLiteral("Transform"), this);
    UpdateButton->setObjectName(QStringLiteral("UpdateButton"));
    top->addWidget(UpdateButton);
    top->addStretch(1);
    layout->addLayout(top);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setHandleWidth(3);
    // Created without a parent; Pane supplies one below.
    SrcMemo = new TSyntaxMemo;
    SrcMemo->setObjectName(QStringLiteral("SrcMemo"));
    DstMemo = new TSyntaxMemo;
    DstMemo->setObjectName(QStringLiteral("DstMemo"));
    Splitter->addWidget(Pane(QStringLiteral("Source Text"), SrcMemo, Splitter));
    Splitter->addWidget(Pane(QStringLiteral("Multi-Replace Result"), DstMemo, Splitter));
    // Stretch 1 gives the splitter the spare height, so the button row stays at its natural
    // height.
    layout->addWidget(Splitter, 1);
    App().RegisterCreateWindow(this);
}
