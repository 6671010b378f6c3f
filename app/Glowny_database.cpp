// The database window on the tools page "Bazy danych", made the first time the page shows,
// and the results page as it serves that window: its rows, its errors, and cells edited in
// the grid written back through its connection.

#include "app/Glowny.h"
#include "app/GlownyResultsHost.h"
#include "app/PanelPages.h"

#include "remote/database/DatabaseRowsModel.h"
#include "remote/mBazaDanych.h"
#include "storage/database/LumDatabase.h"

#include <QHeaderView>
#include <algorithm>
#include <QLayout>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

GlownyResultsHost::GlownyResultsHost(TfGlowny& Owner) : FOwner(Owner)
{
    FEmpty = new QStandardItemModel(&Owner);
    FEmpty->setObjectName(QStringLiteral("mWynikBazaPusty"));
}

void GlownyResultsHost::PrepareDatabaseGrid()
{
    FOwner.mWynik->horizontalHeader()->setStretchLastSection(false);
    if (FOwner.PCWyniki->currentWidget() != FOwner.pgWyniki)
        FOwner.UstawZakladke(FOwner.PCWyniki, FOwner.pgWyniki);
}

void GlownyResultsHost::ShowDatabaseRows(QAbstractItemModel* Rows)
{
    QTableView* grid = FOwner.mWynik;
    if (auto* rows = qobject_cast<DatabaseRowsModel*>(Rows)) {
        TfGlowny* owner = &FOwner;
        rows->CanEditCell = [owner] { return owner->mWynikCanEditCell(); };
        rows->EditCellDone = [owner](int Column, int Row, const QString& Text) {
            return owner->mWynikEditCellDone(Column, Row, Text);
        };
    }
    grid->setModel(Rows ? Rows : FEmpty);
    grid->setEditTriggers(Rows ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               : QAbstractItemView::NoEditTriggers);
    const int columns = grid->model()->columnCount();
    if (columns > 0) {
        const int width = std::max(120, grid->viewport()->width() / columns);
        for (int i = 0; i < columns; ++i)
            grid->setColumnWidth(i, width);
    }
    FOwner.mBlad->hide();
    grid->show();
}

void GlownyResultsHost::ShowError(const QString& Text)
{
    FOwner.mBlad->setPlainText(Text);
    FOwner.mWynik->hide();
    FOwner.mBlad->show();
}

QString GlownyResultsHost::SimpleSelectTabela() const { return FOwner.SimpleSelectTabela; }

void GlownyResultsHost::SetSimpleSelectTabela(const QString& Table) { FOwner.SimpleSelectTabela = Table; }

void TfGlowny::RegisterDatabasePage()
{
    FResultsHost = std::make_unique<GlownyResultsHost>(*this);
    mBlad = new QPlainTextEdit(pgWyniki);
    mBlad->setObjectName(QStringLiteral("mBlad"));
    mBlad->setReadOnly(true);
    mBlad->setMinimumHeight(1);
    mBlad->hide();
    pgWyniki->layout()->addWidget(mBlad);
    PanelPageWindows().Register(QStringLiteral("pgBazyDanych"), [this](QWidget*) {
        auto* window = new TfBazaDanych(Documents(), *FResultsHost, this);
        fBaza = window;
        return window;
    });
}

bool TfGlowny::mWynikCanEditCell() const
{
    const QAbstractItemModel* rows = mWynik->model();
    return !SimpleSelectTabela.isEmpty() && rows && rows->columnCount() > 0 &&
           rows->headerData(0, Qt::Horizontal).toString().toUpper() == QLatin1String("ID");
}

bool TfGlowny::mWynikEditCellDone(int ACol, int ARow, const QString& Value)
{
    const QAbstractItemModel* rows = mWynik->model();
    if (!fBaza || !fBaza->LumDB() || !rows || !mWynikCanEditCell())
        return false;
    const QString column = rows->headerData(ACol, Qt::Horizontal).toString();
    const QString id = rows->index(ARow, 0).data().toString();
    return fBaza->ZapiszKomorke(SimpleSelectTabela, column, id, Value);
}
