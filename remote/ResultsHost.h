#pragma once
// The main window's page "Wyniki" as the database window uses it: the results grid, the
// error memo under it and the name of the table a shown result may be edited in. The
// main window implements it; tests use testing/FakeResultsHost.h.

#include <QString>

class QAbstractItemModel;

class ResultsHost {
public:
    virtual ~ResultsHost() = default;

    // The grid is to hold database results (help context 2) and the page "Wyniki" shows.
    virtual void PrepareDatabaseGrid() = 0;
    // The grid shows `Rows` (null: an empty grid) and is visible. Its columns share the
    // grid's width, each at least 120 pixels. The model stays the caller's.
    virtual void ShowDatabaseRows(QAbstractItemModel* Rows) = 0;
    // The grid hides and the memo shows `Text` as plain text.
    virtual void ShowError(const QString& Text) = 0;
    // Not empty while the grid's rows come from this one table and may be edited there.
    virtual QString SimpleSelectTabela() const = 0;
    virtual void SetSimpleSelectTabela(const QString& Table) = 0;
};
