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
#include <QKeyEvent>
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
        rows->CanEditCell = [owner](int Column) { return owner->mWynikCanEditCell(Column); };
        rows->EditCellDone = [owner](int Column, int Row, const QString& Text) {
            return owner->mWynikEditCellDone(Column, Row, Text);
        };
    }
    ShowRowsInGrid(*grid, Rows ? *Rows : *FEmpty);
    grid->setEditTriggers(Rows ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               : QAbstractItemView::NoEditTriggers);
    FOwner.mBlad->hide();
    grid->show();
}

bool GlownyResultsHost::eventFilter(QObject* Watched, QEvent* Event)
{
    // The database rows are told to the grid as it scrolls; going to the last row means the
    // last of every row, those still arriving too.
    if (Watched == FOwner.mWynik && Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_End && (key->modifiers() & Qt::ControlModifier))
            if (auto* rows = qobject_cast<DatabaseRowsModel*>(FOwner.mWynik->model()))
                rows->FetchAll();
    }
    if (Watched == FOwner.mWynik && (Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape && FOwner.fBaza && FOwner.fBaza->Running()) {
        Event->accept();
        if (Event->type() == QEvent::KeyPress)
            FOwner.fBaza->Zatrzymaj();
        return true;
    }
    return QObject::eventFilter(Watched, Event);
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
    // Escape on the grid stops database rows that are still arriving.
    mWynik->installEventFilter(FResultsHost.get());
    PanelPageWindows().Register(QStringLiteral("pgBazyDanych"), [this](QWidget*) {
        auto* window = new TfBazaDanych(Documents(), *FResultsHost, this);
        fBaza = window;
        return window;
    });
}

bool TfGlowny::mWynikCanEditCell(int ACol) const
{
    const auto* rows = qobject_cast<const DatabaseRowsModel*>(mWynik->model());
    return !SimpleSelectTabela.isEmpty() && rows && rows->ColumnEditable(ACol);
}

bool TfGlowny::mWynikEditCellDone(int ACol, int ARow, const QString& Value)
{
    if (!fBaza || !fBaza->LumDB() || !mWynikCanEditCell(ACol))
        return false;
    return fBaza->ZapiszKomorke(ARow, ACol, Value);
}
