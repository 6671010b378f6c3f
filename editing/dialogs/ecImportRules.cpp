/*
 * Lets the user copy ticked items from one lexer's collection into a target collection of the same
 * kind. Setting the target fills the lexer list, selecting a lexer fills the item list, and
 * ticking items decides whether OK is enabled; the copying waits until the dialog closes with OK.
 * FLexers and FItems run parallel to the two list widgets, so a row number serves as the index
 * into both, and each pair must be cleared and filled together.
 */
#include "editing/dialogs/ecImportRules.h"

#include "engine/ecSyntAnal_lexer.h"
#include "platform/ButtonRow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TImportRules::TImportRules(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("ImportRules"));
    setWindowTitle(QStringLiteral("Import Rules/Styles"));
    setModal(true);
    resize(600, 400);

    auto* layout = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Syntax lexers"), this);
    lbLexers = new QListWidget(this);
    lbLexers->setObjectName(QStringLiteral("lbLexers"));
    Label1->setBuddy(lbLexers);
    Label2 = new QLabel(QStringLiteral("Select Rules/Styles to import"), this);
    lvItems = new QListWidget(this);
    lvItems->setObjectName(QStringLiteral("lvItems"));
    lvItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    Label2->setBuddy(lvItems);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(lbLexers, 1, 0);
    layout->addWidget(Label2, 0, 1);
    layout->addWidget(lvItems, 1, 1);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 3);

    layout->addLayout(MakeButtonRow(this, TRowEnter::First,
                                    {{&btnOK, QStringLiteral("OK"), QStringLiteral("btnOK")},
                                     {&btnCancel, QStringLiteral("Cancel"), QStringLiteral("btnCancel")}}),
                      2, 0, 1, 2);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Another lexer rebuilds the item list and so drops the ticks: one OK imports from a single
    // lexer.
    connect(lbLexers, &QListWidget::currentRowChanged, this, [this] { ShowLexer(); });
    // Ticking by mouse or by the space bar alike decides whether there is anything to import.
    connect(lvItems, &QListWidget::itemChanged, this, [this] { UpdateOK(); });
    setTabOrder(lbLexers, lvItems);
    lbLexers->setFocus();
    // With no rows yet, this starts the dialog with OK disabled.
    UpdateOK();
}

TImportRules::~TImportRules() = default;

// Tells the kind by the target's runtime class. A null Lexer is accepted because FillLexers passes
// its cast result on unchecked.
TSyntCollection* TImportRules::SameKindCollection(const TSyntCollection* Target, const TSyntAnalyzer* Lexer)
{
    if (!Target || !Lexer)
        return nullptr;
    if (qobject_cast<const TStylesCollection*>(Target))
        return Lexer->Formats();
    if (qobject_cast<const TTokenRuleCollection*>(Target))
        return Lexer->TokenRules();
    if (qobject_cast<const TBlockRuleCollection*>(Target))
        return Lexer->BlockRules();
    if (qobject_cast<const TSubAnalyzerRules*>(Target))
        return Lexer->SubAnalyzers();
    return nullptr;
}

void TImportRules::SetCollection(TSyntCollection* Value)
{
    // Must be stored before the refill, which picks the lexers by its kind. A null target leaves
    // both lists empty.
    FCollection = Value;
    FillLexers();
}

// Row is -1 when nothing is selected, and a lexer destroyed since has turned its QPointer null;
// both give null.
TSyntAnalyzer* TImportRules::LexerAt(int Row) const { return Row >= 0 && Row < FLexers.size() ? FLexers[Row] : nullptr; }

TSyntCollectionItem* TImportRules::SourceItemAt(int Row) const
{
    return Row >= 0 && Row < FItems.size() ? FItems[Row] : nullptr;
}

void TImportRules::FillLexers()
{
    // Keeps setCurrentRow from running ShowLexer through the signal; the call at the end does it
    // once, when rows and FLexers match.
    const QSignalBlocker quiet(lbLexers);
    lbLexers->clear();
    FLexers.clear();
    if (FCollection && FLexOwner)
        for (QObject* child : FLexOwner->children()) {
            auto* lexer = qobject_cast<TSyntAnalyzer*>(child);
            const TSyntCollection* source = SameKindCollection(FCollection, lexer);
            // Also skips children that are not lexers, whose null cast gave a null source.
            if (!source || source->Count() == 0)
                continue;
            lbLexers->addItem(lexer->LexerName());
            FLexers.append(lexer);
        }
    if (lbLexers->count() > 0)
        lbLexers->setCurrentRow(0);
    // Needed with no lexers too: row -1 yields no source, which clears items left from an earlier
    // target.
    ShowLexer();
}

void TImportRules::ShowLexer()
{
    const QSignalBlocker quiet(lvItems);
    lvItems->clear();
    FItems.clear();
    if (const TSyntCollection* source = SameKindCollection(FCollection, LexerAt(lbLexers->currentRow())))
        for (int i = 0; i < source->Count(); ++i) {
            TSyntCollectionItem* item = source->Items(i);
            // Passing lvItems as parent appends the row, so its number equals the index
            // FItems.append gives the source below.
            auto* row = new QListWidgetItem(item->DisplayName(), lvItems);
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // Qt draws a check box only once a check state is set; the checkable flag alone shows
            // none.
            row->setCheckState(Qt::Unchecked);
            FItems.append(item);
        }
    UpdateOK();
}

void TImportRules::UpdateOK()
{
    bool ticked = false;
    for (int i = 0; i < lvItems->count() && !ticked; ++i)
        ticked = lvItems->item(i)->checkState() == Qt::Checked;
    btnOK->setEnabled(ticked);
}

void TImportRules::showEvent(QShowEvent* Event)
{
    {
        const QSignalBlocker quiet(lvItems);
        for (int i = 0; i < lvItems->count(); ++i)
            lvItems->item(i)->setCheckState(Qt::Unchecked);
    }
    UpdateOK();
    QDialog::showEvent(Event);
}

// Copies before the base class ends the dialog, so the target is complete when exec returns. With
// rows 0 and 2 ticked, two copies are added, row 0's first; a source destroyed meanwhile is
// skipped.
void TImportRules::done(int Result)
{
    if (Result == QDialog::Accepted && FCollection) {
        FCollection->BeginUpdate();
        for (int i = 0; i < lvItems->count(); ++i) {
            TSyntCollectionItem* source = SourceItemAt(i);
            if (source && lvItems->item(i)->checkState() == Qt::Checked)
                FCollection->Add()->Assign(source);
        }
        FCollection->EndUpdate();
    }
    QDialog::done(Result);
}
