// Running the SQL text of the database window. Every statement runs on the window's worker
// (DatabaseRunner): changes as statements, queries with their rows read in compact blocks
// that the main window's grid shows as they arrive. Errors of the engine go to the memo
// under the grid as plain text, after a sentence that says what failed.

#include "remote/mBazaDanych.h"

#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "remote/ResultsHost.h"
#include "remote/database/DatabaseRowsModel.h"
#include "remote/database/DatabaseSqlText.h"
#include "storage/BlankText.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumSqlDialect.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

QString timeSuffix(int ms) { return QStringLiteral(" (Czas: ") + QString::number(ms / 1000.0, 'f', 2) + QStringLiteral(" s)"); }

const QString kStatementFailed = QStringLiteral("Polecenie SQL nie zostało wykonane. Komunikat bazy danych:");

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

// Whether the engine's count of changed rows means something for the statement.
bool CountsRows(const QString& S)
{
    const QString first = LumSql::FirstWord(S).toLower();
    return first == QLatin1String("update") || first == QLatin1String("insert") || first == QLatin1String("delete") ||
           first == QLatin1String("replace");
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

bool TfBazaDanych::Running() const { return FRunner && FRunner->Running(); }

void TfBazaDanych::Zatrzymaj()
{
    if (Running())
        FRunner->Stop();
}

void TfBazaDanych::DropRows()
{
    if (FRows)
        FRows->deleteLater();
    FRows = nullptr;
}

void TfBazaDanych::SetRunButton(bool Running)
{
    btnWykonaj->setText(Running ? QStringLiteral("&Zatrzymaj [Esc]") : QStringLiteral("&Wykonaj [F9]"));
}

void TfBazaDanych::ShowRunningStatus()
{
    if (!Running())
        return;
    const QString time = QStringLiteral(" (Czas: ") + QString::number(FRunner->ElapsedMs() / 1000) +
                         QStringLiteral(" s; Esc przerywa)");
    if (FRunShown)
        FDocuments.ShowStatusMessage(QStringLiteral("Wczytywanie wierszy: ") + QString::number(FRunner->RowsSoFar()) + time);
    else
        FDocuments.ShowStatusMessage(QStringLiteral("Trwa wykonywanie zapytania") + time);
}

void TfBazaDanych::Wykonaj(const QString& Text)
{
    if (!FLumDB)
        return;
    // A new statement ends the one still running, and its rows stop arriving.
    Zatrzymaj();
    const QString S = UsunKomentarze(Text.trimmed());
    FResults.SetSimpleSelectTabela(QString());
    FResults.PrepareDatabaseGrid();
    DropRows();
    FResults.ShowDatabaseRows(nullptr);
    // Only comments: the engine is given nothing, and there is nothing to show.
    if (S.trimmed().isEmpty()) {
        FResults.ShowDatabaseRows(nullptr);
        FDocuments.ShowStatusMessage(QStringLiteral("Brak wyniku") + timeSuffix(0));
        fEdit->Edytor->setFocus();
        return;
    }
    FRunTable = OneTableOfText(S);
    if (JoinsOrUnites(FLumDB->Engine(), S))
        FRunTable.clear();
    FRunShown = false;
    DatabaseRunner::Statement statement;
    statement.text = S;
    statement.direct = mnBezposrednio->isChecked();
    statement.change = IsChangeStatement(FLumDB->Engine(), S);
    statement.origins = !FRunTable.isEmpty();
    FRunCountsRows = CountsRows(S);
    FRunner->Start(FLumDB, statement);
    SetRunButton(true);
    ShowRunningStatus();
    FRunClock->start();
}

void TfBazaDanych::RunFinished(const DatabaseRunner::Outcome& Result)
{
    FRunClock->stop();
    SetRunButton(false);
    if (Result.stopped) {
        // The rows read so far stay; nothing is offered for editing from a cut result.
        if (FRows)
            FRows->SetReading(false);
        FDocuments.ShowStatusMessage(FRunShown ? QStringLiteral("Przerwano: wczytano wierszy: ") +
                                                QString::number(Result.rows) + timeSuffix(Result.statementMs)
                                          : QStringLiteral("Zapytanie przerwane") + timeSuffix(Result.statementMs));
        return;
    }
    if (!Result.error.isNull()) {
        DropRows();
        FResults.ShowError(kStatementFailed + u'\n' + Result.error);
        FDocuments.ShowStatusMessage(QString());
        QApplication::beep();
        fEdit->Edytor->setFocus();
        return;
    }
    if (!Result.select) {
        DropRows();
        FResults.ShowDatabaseRows(nullptr);
        QString text = QStringLiteral("Zapytanie wykonano");
        if (FRunCountsRows && Result.rowsAffected >= 0)
            text += QStringLiteral(", zmienione wiersze: ") + QString::number(Result.rowsAffected);
        FDocuments.ShowStatusMessage(text + timeSuffix(Result.statementMs));
        return;
    }
    if (!FRows || FRows->RowCount() == 0) {
        DropRows();
        FResults.ShowDatabaseRows(nullptr);
        FDocuments.ShowStatusMessage(QStringLiteral("Brak wyniku") + timeSuffix(Result.statementMs));
        fEdit->Edytor->setFocus();
        return;
    }
    // Editable only where the first column is the whole primary key of the one table the
    // text names and every column comes from that table.
    QString keyTable;
    QString reason;
    if (FRunTable.isEmpty()) {
        reason = QStringLiteral("wynik nie pochodzi z jednej tabeli");
    } else if (Result.origins.empty()) {
        reason = Result.originsUnknown.isEmpty() ? QStringLiteral("baza danych nie podaje, skąd pochodzą kolumny")
                                                 : Result.originsUnknown;
    } else {
        const TLumColumnOrigin& key = Result.origins.front();
        if (key.table.compare(FRunTable, Qt::CaseInsensitive) != 0) {
            reason = QStringLiteral("pierwsza kolumna nie pochodzi z tabeli ") + FRunTable;
        } else if (!key.key) {
            reason = QStringLiteral("pierwsza kolumna nie jest kluczem głównym tabeli ") + FRunTable;
        } else {
            keyTable = key.table;
            for (const TLumColumnOrigin& o : Result.origins)
                if (o.table != key.table || o.column.isEmpty()) {
                    keyTable.clear();
                    reason = QStringLiteral("nie każda kolumna pochodzi wprost z tabeli ") + FRunTable;
                    break;
                }
        }
    }
    FRows->SetOrigins(Result.origins, keyTable, reason);
    FRows->SetReading(false);
    if (!keyTable.isEmpty())
        FResults.SetSimpleSelectTabela(FRunTable);
    QString text = QStringLiteral("Wyników: ") + QString::number(FRows->RowCount()) + timeSuffix(Result.statementMs);
    if (keyTable.isEmpty())
        text += QStringLiteral(" – tylko do odczytu: ") + reason;
    FDocuments.ShowStatusMessage(text);
    fEdit->Edytor->setFocus();
}

void TfBazaDanych::ConnectRunner()
{
    FRunner = new DatabaseRunner(this);
    FRunner->setObjectName(QStringLiteral("runner"));
    FRunClock = new QTimer(this);
    FRunClock->setInterval(1000);
    connect(FRunClock, &QTimer::timeout, this, &TfBazaDanych::ShowRunningStatus);
    connect(FRunner, &DatabaseRunner::Columns, this, [this](const QStringList& names) {
        DropRows();
        FRows = new DatabaseRowsModel(names, this);
        FRows->setObjectName(QStringLiteral("mWynikBaza"));
    });
    connect(FRunner, &DatabaseRunner::Rows, this, [this](const std::shared_ptr<const TLumRowBlock>& block) {
        if (!FRows)
            return;
        FRows->AppendBlock(block);
        // The first rows show at once; the grid follows the count as more arrive.
        if (!FRunShown) {
            FRunShown = true;
            FResults.ShowDatabaseRows(FRows);
        }
        ShowRunningStatus();
    });
    connect(FRunner, &DatabaseRunner::Finished, this, &TfBazaDanych::RunFinished);
}
