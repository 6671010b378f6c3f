#include "editing/dialogs/ecCustomSyntDlg.h"

#include "editing/dialogs/ecSyntStyleFrame.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_rules.h"
#include "platform/ButtonRow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

#include <memory>

TCustomSyntDlg::TCustomSyntDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("CustomSyntDlg"));
    setWindowTitle(QStringLiteral("Syntax Highlighting"));
    setModal(true);

    FSynt = new TSyntAnalyzer(this);
    FSynt->setObjectName(QStringLiteral("FSynt"));

    auto* layout = new QGridLayout(this);
    lbElements = new QListWidget(this);
    lbElements->setObjectName(QStringLiteral("lbElements"));
    Label1 = new QLabel(QStringLiteral("&Element"), this);
    Label1->setBuddy(lbElements);
    SyntStyleFrame1 = new TSyntStyleFrame(this);
    SyntStyleFrame1->setObjectName(QStringLiteral("SyntStyleFrame1"));
    SyntaxMemo1 = new TSyntaxMemo(this);
    SyntaxMemo1->setObjectName(QStringLiteral("SyntaxMemo1"));
    SyntaxMemo1->SetSyntaxAnalyzer(FSynt);
    // A sample among a dialog's fields: Tab goes on to the next field.
    SyntaxMemo1->SetTabMode(tmDialog);
    SyntaxMemo1->viewport()->installEventFilter(this);

    layout->addWidget(Label1, 0, 0);
    layout->addWidget(lbElements, 1, 0, 2, 1);
    layout->addWidget(SyntStyleFrame1, 1, 1);
    layout->addWidget(SyntaxMemo1, 2, 1);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 5);
    layout->setRowStretch(2, 1);

    layout->addLayout(MakeButtonRow(this, TRowEnter::First,
                                    {{&btnOK, QStringLiteral("&Ok"), QStringLiteral("btnOK")},
                                     {&btnCancel, QStringLiteral("&Cancel"), QStringLiteral("btnCancel")}}),
                      3, 0, 1, 2);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbElements, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    setTabOrder(lbElements, SyntStyleFrame1);
    resize(820, 620);
}

TCustomSyntDlg::~TCustomSyntDlg()
{
    // The sample and the frame point into the copy; let them go before it does.
    SyntaxMemo1->viewport()->removeEventFilter(this);
    SyntaxMemo1->SetSyntaxAnalyzer(nullptr);
    SyntStyleFrame1->SetStyle(nullptr);
}

TSyntaxFormat* TCustomSyntDlg::StyleOfRow(int Row) const
{
    TStylesCollection* styles = FSynt->Formats();
    return Row >= 0 && Row < lbElements->count() && Row < styles->Count() ? styles->Items(Row) : nullptr;
}

void TCustomSyntDlg::ShowSelected() { SyntStyleFrame1->SetStyle(StyleOfRow(lbElements->currentRow())); }

void TCustomSyntDlg::showEvent(QShowEvent* Event)
{
    SyntStyleFrame1->SetDisableStyle(true);
    SyntaxMemo1->SetLinesStrings(FSynt->SampleText()->Strings());
    {
        const QSignalBlocker quiet(lbElements);
        lbElements->clear();
        TStylesCollection* styles = FSynt->Formats();
        for (int i = 0; i < styles->Count(); ++i)
            lbElements->addItem(styles->Items(i)->DisplayName());
        if (lbElements->count() > 0)
            lbElements->setCurrentRow(0);
    }
    // Wide enough for the longest name, so no name is cut behind a scroll bar.
    lbElements->setMinimumWidth(std::max(120, lbElements->sizeHintForColumn(0) + 2 * lbElements->frameWidth() +
                                                  lbElements->verticalScrollBar()->sizeHint().width() + 6));
    ShowSelected();
    SyntStyleFrame1->update();
    QDialog::showEvent(Event);
}

bool TCustomSyntDlg::SelectStyleAt(QPoint Pos)
{
    TSyntMemoCore* core = SyntaxMemo1->Core();
    if (!core->TextArea().contains(Pos))
        return false;
    // Below the last line the caret would go to the end of the text, which is not what the
    // pointer is on.
    int offset = Pos.y();
    const int line = core->LineAtPos(offset);
    if (line < 0 || line >= core->LineCount())
        return false;
    TCaretPos caret = core->MouseToCaret(Pos.x(), Pos.y());
    if (caret.Y != line)
        return false;
    // The caret goes to the nearer edge of a character; the style wanted is the one of the
    // character under the pointer, also over its right half.
    if (caret.X > 0 && core->CaretToMouse(caret.X, caret.Y).x() > Pos.x())
        --caret.X;
    if (caret.X >= core->LineLength(caret.Y))
        return false;
    // The style the token is drawn with, which is the style of the rule that classified it
    // last: a keyword is mostly an identifier that a tag rule took over, and the identifier's
    // token rule has no say in its look.
    TClientSyntAnalyzer* analysis = core->SyntObj();
    const int token = analysis ? analysis->TokenAtPos(core->CaretPosToStrPos(caret).Value()) : -1;
    const TSyntaxFormat* style = token >= 0 ? analysis->Tags(token).Style() : nullptr;
    // A style of an embedded lexer is not in the list.
    if (!style || style->SyntCollection() != FSynt->Formats() || style->Index() >= lbElements->count())
        return false;
    const int row = style->Index();
    lbElements->setCurrentRow(row);
    ShowSelected();
    return true;
}

bool TCustomSyntDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != SyntaxMemo1->viewport())
        return QDialog::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press soon after another comes as a double click: it picks all the same.
        SelectStyleAt(static_cast<QMouseEvent*>(Event)->position().toPoint());
        // The press only picks a style: the sample keeps its caret and starts no selection
        // (nor selects a word), and its release reaches nothing either.
        return true;
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return QDialog::eventFilter(Watched, Event);
    }
}

bool TCustomSyntDlg::Execute(TSyntAnalyzer* Lexer)
{
    if (!Lexer)
        return false;
    auto dlg = std::make_unique<TCustomSyntDlg>();
    dlg->FSynt->Assign(Lexer);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    Lexer->Assign(dlg->FSynt);
    return true;
}
