// Running the SQL text of the database window. Changes run as statements; queries open a
// block reader whose rows the main window's grid reads as it scrolls. Errors of the engine
// go to the memo under the grid as plain text.

#include "remote/mBazaDanych.h"

#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "remote/ResultsHost.h"
#include "remote/database/DatabaseRowsModel.h"
#include "remote/database/DatabaseSqlText.h"
#include "storage/database/LumBlockReader.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumInsertUpdateRow.h"
#include "storage/database/LumSqlDialect.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>

namespace {

QString timeSuffix(const TLumDatabase& db) { return QStringLiteral(" (Czas: ") + db.LastQueryTimeS() + u')'; }

// A preview of a table's first rows in the engine's own words: the name quoted as the
// layer quotes every name it writes (the drivers' own quoting passes a name that already
// looks quoted as it is), the limit where the engine puts it.
QString PreviewQuery(const TLumDatabase& db, const QString& table)
{
    const QString name = db.QuoteIdentifier(table);
    switch (db.Engine()) {
    case LumSql::TEngine::MSSQL:
        return QStringLiteral("SELECT TOP 10 * FROM ") + name;
    case LumSql::TEngine::Firebird:
        return QStringLiteral("SELECT FIRST 10 * FROM ") + name;
    default:
        return QStringLiteral("SELECT * FROM ") + name + QStringLiteral(" LIMIT 10");
    }
}

}  // namespace

void TfBazaDanych::sTabeleDblClick()
{
    QListWidgetItem* item = sTabele->currentItem();
    if (!item || !FLumDB)
        return;
    fEdit->Edytor->SetText(PreviewQuery(*FLumDB, item->text()));
    btnWykonajClick();
}

void TfBazaDanych::btnWykonajClick() { Wykonaj(fEdit->Edytor->Text()); }

void TfBazaDanych::DropRows()
{
    if (FRows) {
        FRows->StopReading();
        FRows->deleteLater();
    }
    FRows = nullptr;
}

void TfBazaDanych::ShowQueryStatus()
{
    if (FRows && FLumDB)
        App().ShowStatusMessage(QStringLiteral("Wyników: ") + QString::number(FRows->rowCount()) +
                                timeSuffix(*FLumDB));
}

void TfBazaDanych::Wykonaj(const QString& Text)
{
    if (!FLumDB)
        return;
    const QString S = UsunKomentarze(Text.trimmed());
    FResults.SetSimpleSelectTabela(QString());
    const QString table = OneTableOfText(S);
    FResults.PrepareDatabaseGrid();
    // The grid's rows from the last query are done with: their open query would stand in
    // the way of this statement on engines with one result per connection.
    DropRows();
    const bool direct = mnBezposrednio->isChecked();
    try {
        // Only comments: the engine is given nothing, and there is nothing to show.
        if (S.trimmed().isEmpty()) {
            FResults.ShowDatabaseRows(nullptr);
            App().ShowStatusMessage(QStringLiteral("Brak wyniku") + timeSuffix(*FLumDB));
            fEdit->Edytor->setFocus();
            return;
        }
        std::unique_ptr<TLumBlockReader> reader;
        if (!IsChangeStatement(FLumDB->Engine(), S))
            reader = FLumDB->OpenBlockReader(S, direct);
        else if (direct)
            FLumDB->ExecSQLInline(S);
        else
            FLumDB->ExecSQL(S);
        if (!reader || !reader->IsSelect()) {
            FResults.ShowDatabaseRows(nullptr);
            App().ShowStatusMessage(QStringLiteral("Zapytanie wykonano") + timeSuffix(*FLumDB));
            return;
        }
        const QStringList tables = reader->ColumnTables();
        auto* rows = new DatabaseRowsModel(std::move(reader), this);
        rows->setObjectName(QStringLiteral("mWynikBaza"));
        if (rows->rowCount() == 0 && rows->AtEnd()) {
            delete rows;
            FResults.ShowDatabaseRows(nullptr);
            App().ShowStatusMessage(QStringLiteral("Brak wyniku") + timeSuffix(*FLumDB));
        } else {
            FRows = rows;
            if (ResultFromOneTable(table, tables) && !NamesAJoin(FLumDB->Engine(), S))
                FResults.SetSimpleSelectTabela(table);
            connect(rows, &DatabaseRowsModel::Finished, this, [this, rows] {
                if (rows == FRows)
                    ShowQueryStatus();
            });
            connect(rows, &DatabaseRowsModel::ReadFailed, this, [this, rows](const QString& message) {
                if (rows != FRows)
                    return;
                FResults.ShowError(message);
                App().ShowStatusMessage(QString());
                QApplication::beep();
            });
            FResults.ShowDatabaseRows(rows);
            if (rows->AtEnd())
                ShowQueryStatus();
            else
                App().ShowStatusMessage(QString());
        }
    } catch (const Exception& e) {
        FResults.ShowError(e.Message());
        App().ShowStatusMessage(QString());
        QApplication::beep();
    }
    fEdit->Edytor->setFocus();
}

bool TfBazaDanych::ZapiszKomorke(const QString& Table, const QString& Column, const QString& Id, const QString& Text)
{
    if (!FLumDB || Table.isEmpty())
        return false;
    bool number = false;
    const qint64 key = Id.trimmed().toLongLong(&number);
    try {
        // Only an existing row is written: a key the builder would read as "new row" writes nothing.
        if (!number || key <= 0)
            throw EDatabaseError(QStringLiteral("Nie można zapisać zmiany: wiersz nie ma poprawnego identyfikatora."));
        if (!FLumDB->FieldExists(Column, Table))
            throw EDatabaseError(QStringLiteral("Nie można zapisać zmiany: tabela ") + Table +
                                 QStringLiteral(" nie ma kolumny ") + Column + u'.');
        // The grid's pending query ends before the write on engines with one result per
        // connection: its rows are read first.
        if (FRows && FLumDB->Engine() != LumSql::TEngine::SQLite)
            FRows->ReadToEnd();
        TLumInsertUpdateRow row(FLumDB.get(), Table);
        row.setTrimValues(false);
        row.Add(Column, QString(), Text, false);
        row.ExecuteS(QString::number(key));
    } catch (const Exception& e) {
        App().ShowMessageError(e.Message());
        return false;
    }
    return true;
}
