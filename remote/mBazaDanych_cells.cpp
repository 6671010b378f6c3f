// A cell edited in the results grid, written back through the window's connection. The
// row is found by its key and by the cell's old value both: a row another connection
// changed or deleted meanwhile is not written, and a key that is not unique after all
// writes nothing either (the change is undone when it met more than one row).

#include "remote/mBazaDanych.h"

#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "storage/database/LumBlockReader.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumSqlDialect.h"

namespace {

const QString kNotWritten = QStringLiteral("Nie zapisano zmiany komórki.");

}  // namespace

bool TfBazaDanych::ZapiszKomorke(int Row, int Column, const QString& Text)
{
    DatabaseRowsModel* rows = FRows;
    if (!FLumDB || !rows)
        return false;
    TLumDatabase& db = *FLumDB;
    try {
        if (FRunner->WorkersAlive())
            throw EDatabaseError(QStringLiteral("Poprzednie zapytanie jeszcze się kończy; spróbuj za chwilę."));
        if (!rows->ColumnEditable(Column))
            throw EDatabaseError(rows->ReadOnlyReason().isEmpty()
                                     ? QStringLiteral("Ta kolumna nie pochodzi wprost z tabeli wyniku.")
                                     : QStringLiteral("Wynik jest tylko do odczytu: ") + rows->ReadOnlyReason() + u'.');
        const TLumColumnOrigin& keyOrigin = rows->Origins().front();
        const TLumColumnOrigin& origin = rows->Origins()[static_cast<size_t>(Column)];
        const TLumCell key = rows->Cell(Row, 0);
        if (key.IsNull())
            throw EDatabaseError(QStringLiteral("Wiersz nie ma wartości klucza."));
        const TLumCell old = rows->Cell(Row, Column);
        const LumSql::TEngine engine = db.Engine();
        // Names as the catalogue spells them, always quoted: they come from the engine, and
        // a name in capitals or with blanks means exactly that table and column.
        const QString table = LumSql::QuoteIdentifier(engine, keyOrigin.table);
        const QString keyColumn = LumSql::QuoteIdentifier(engine, keyOrigin.column);
        const QString column = LumSql::QuoteIdentifier(engine, origin.column);
        QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = ? WHERE ") +
                      keyColumn + QStringLiteral(" = ? AND ") + column;
        QVariantList params{Text, key.Value()};
        if (old.IsNull()) {
            sql += QStringLiteral(" IS NULL");
        } else {
            sql += QStringLiteral(" = ?");
            params << old.Value();
        }
        qint64 changed = -1;
        db.BeginTransaction();
        try {
            db.ExecSQLInline(sql, params);
            changed = db.LastRowsAffected();
            if (changed == 1)
                db.Commit();
            else
                db.Rollback();
        } catch (...) {
            try {
                if (db.InTransaction())
                    db.Rollback();
            } catch (const Exception&) {
            }
            throw;
        }
        // The cell shows what the database holds now, written or not.
        bool found = false;
        bool same = false;
        {
            std::unique_ptr<TLumBlockReader> reader =
                db.OpenBlockReader(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table +
                                       QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = ?"),
                                   true, {key.Value()});
            TLumRowBlock now(1);
            found = reader->ReadRows(now, 2) == 1;
            reader->Close();
            if (found) {
                same = TLumRowBlock::Encode(now.Cell(0, 0)) == TLumRowBlock::Encode(old);
                rows->SetCell(Row, Column, now.Cell(0, 0));
            }
        }
        if (changed == 1)
            return true;
        if (changed == 0 && !found)
            throw EDatabaseError(QStringLiteral("Wiersz został usunięty przez kogoś innego."));
        // The database holds what the grid showed, yet it did not compare equal to it.
        if (changed == 0 && same)
            throw EDatabaseError(QStringLiteral("Wartości tej komórki nie da się porównać z zapisaną w bazie danych "
                                                "(na przykład bajtów, które nie są tekstem UTF-8), więc jej nie zmieniono."));
        if (changed == 0)
            throw EDatabaseError(QStringLiteral("Wiersz został zmieniony przez kogoś innego; komórka pokazuje teraz "
                                                "wartość zapisaną w bazie danych."));
        if (changed > 1)
            throw EDatabaseError(QStringLiteral("Zmiana objęłaby %1 wierszy zamiast jednego, więc ją wycofano.")
                                     .arg(changed));
        throw EDatabaseError(QStringLiteral("Baza danych nie podała liczby zmienionych wierszy, więc zmianę wycofano."));
    } catch (const Exception& e) {
        App().ShowMessageError(kNotWritten + u'\n' + e.Message());
        return false;
    }
}
