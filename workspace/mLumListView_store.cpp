// The places as rows of tx_lists (idn 100) of a settings file.

#include "workspace/mLumListView.h"

#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumInsertUpdateRow.h"

void TfLumListView::LoadData(TLumConfig* a)
{
    if (!a || !a->LumDB())
        return;
    // In the order they were written: the order of the list the user sees.
    const auto rows = a->LumDB()->GetAll(QStringLiteral("SELECT * FROM tx_lists WHERE idn=100 ORDER BY id"));
    if (!rows)
        return;
    for (rows->MoveFirst(); !rows->Eof(); rows->Next())
        AddPlace(rows->FieldByName(QStringLiteral("v1")), rows->FieldByName(QStringLiteral("v2")), false);
}

void TfLumListView::SaveData(TLumConfig* a)
{
    if (!a || !a->LumDB())
        return;
    TLumDatabase& db = *a->LumDB();
    // All or nothing: an interrupted save must not leave the list empty.
    db.BeginTransaction();
    try {
        db.ExecSQL(QStringLiteral("DELETE FROM tx_lists WHERE idn=100"));
        for (int i = 0; i < Lista->topLevelItemCount(); ++i) {
            TLumListNode* place = NodeOf(Lista->topLevelItem(i));
            if (!place)
                continue;
            const auto row = db.InsertUpdateRow(QStringLiteral("tx_lists"));
            // A caption may begin or end with a blank; the path must stay exact.
            row->setTrimValues(false);
            row->Add(QStringLiteral("idn"), QStringLiteral("int"), QString(), QStringLiteral("100"));
            row->Add(QStringLiteral("v1"), QStringLiteral("varchar"), QString(), place->Caption);
            row->Add(QStringLiteral("v2"), QStringLiteral("varchar"), QString(), place->Item.fP);
            row->Execute(0);
        }
    } catch (...) {
        db.Rollback();
        throw;
    }
    db.Commit();
}
