#pragma once
// A results page for tests: keeps what the database window showed, as the main window's
// grid and memo would.

#include "remote/ResultsHost.h"

#include <QAbstractItemModel>
#include <QPointer>

class FakeResultsHost : public ResultsHost {
public:
    int prepared = 0;
    bool gridVisible = false;
    QPointer<QAbstractItemModel> rows;
    QString error;
    QString table;

    void PrepareDatabaseGrid() override { ++prepared; }
    void ShowDatabaseRows(QAbstractItemModel* Rows) override
    {
        rows = Rows;
        gridVisible = true;
    }
    void ShowError(const QString& Text) override
    {
        error = Text;
        gridVisible = false;
    }
    QString SimpleSelectTabela() const override { return table; }
    void SetSimpleSelectTabela(const QString& Table) override { table = Table; }

    int RowCount() const { return rows ? rows->rowCount() : 0; }
    int ColumnCount() const { return rows ? rows->columnCount() : 0; }
};
