#pragma once
// The page "Wyniki" of the main window as the database window writes to it: the grid
// mWynik shows the window's rows as a model of their own beside the compiler's, the memo
// mBlad takes its errors.

#include "remote/ResultsHost.h"

#include <QObject>

class QStandardItemModel;
class TfGlowny;

class GlownyResultsHost : public QObject, public ResultsHost {
public:
    explicit GlownyResultsHost(TfGlowny& Owner);

    // Escape on the grid stops the database rows still arriving; Ctrl+End tells the grid of
    // every row of the database's result.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    void PrepareDatabaseGrid() override;
    void ShowDatabaseRows(QAbstractItemModel* Rows) override;
    void ShowError(const QString& Text) override;
    QString SimpleSelectTabela() const override;
    void SetSimpleSelectTabela(const QString& Table) override;

private:
    TfGlowny& FOwner;
    // What the grid shows for a change or an empty result.
    QStandardItemModel* FEmpty = nullptr;
};
