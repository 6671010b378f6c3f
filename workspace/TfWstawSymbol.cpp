/*
 * Fills a fixed grid from the symbol table in row order, so a cell's position alone identifies its
 * symbol. A double click turns the current cell back into a table index, asks the workspace for
 * the last document and its editor, and picks the text that suits the document's syntax. The grid
 * and the insertion must therefore use the same order and the same column count.
 */
#include "workspace/TfWstawSymbol.h"

#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppServices.h"
#include "workspace/SymbolTable.h"
#include "workspace/WorkspaceHost.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

TfWstawSymbol::TfWstawSymbol(QWidget* Owner) : QWidget(Owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fWstawSymbol"));
    setWindowTitle(QStringLiteral("Wstaw symbol"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowOpacity(220.0 / 255.0);

    Lista = new QTableWidget(Rows, Columns, this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->horizontalHeader()->hide();
    Lista->verticalHeader()->hide();
    // The minimum goes down before the default size is set, since Qt keeps a default section size
    // from falling below the minimum.
    Lista->horizontalHeader()->setMinimumSectionSize(CellSize);
    Lista->verticalHeader()->setMinimumSectionSize(CellSize);
    Lista->horizontalHeader()->setDefaultSectionSize(CellSize);
    Lista->verticalHeader()->setDefaultSectionSize(CellSize);
    Lista->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Lista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setFrameShape(QFrame::NoFrame);

    const auto table = SymbolTable();
    for (int index = 0; index < Rows * Columns; ++index) {
        auto* cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignCenter);
        if (index < int(table.size())) {
            cell->setText(QString(table[size_t(index)].shown));
            cell->setForeground(Qt::black);
            cell->setToolTip(table[size_t(index)].entity.toString());
        } else {
            cell->setFlags(Qt::NoItemFlags);
        }
        // Row by row: with 15 columns, index 17 lands in row 1, column 2.
        Lista->setItem(index / Columns, index % Columns, cell);
    }
    connect(Lista, &QTableWidget::cellDoubleClicked, this, [this] { ListaDblClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Lista);
    // 15 × 20 by 13 × 20 gives 300 × 260, exactly the grid; with the scroll bars off, a smaller
    // window would leave cells out of reach.
    setFixedSize(Columns * CellSize, Rows * CellSize);

    App().RegisterCreateWindow(this);
}

void TfWstawSymbol::ListaDblClick()
{
    const int index = Lista->currentColumn() + Lista->currentRow() * Columns;
    const auto table = SymbolTable();
    // Without a current cell Qt reports -1 for both, which gives index -16 and would pass the size
    // test alone.
    if (Lista->currentColumn() < 0 || Lista->currentRow() < 0 || index >= int(table.size()))
        return;
    TfOkno* okno = Workspace().lastOkno();
    TCustomSyntaxMemo* edytor = Workspace().lastEdytor();
    if (!okno || !edytor)
        return;
    const SymbolRow& row = table[size_t(index)];
    const bool latex = okno->fSyntax.compare(QLatin1String("latex"), Qt::CaseInsensitive) == 0;
    const QStringView text = latex ? row.latex : row.entity;
    // A symbol with no text for this syntax inserts nothing, yet the window still closes.
    if (!text.isEmpty())
        edytor->Core()->InsertText(text.toString());
    close();
}

void TfWstawSymbol::keyPressEvent(QKeyEvent* event)
{
    App().DefaultFormKeyDown(this, event);
    if (isVisible())
        QWidget::keyPressEvent(event);
}
