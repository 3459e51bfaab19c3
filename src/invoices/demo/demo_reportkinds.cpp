// The warehouse transaction kinds the purchase receipts report offers, 1, 3
// and 4, named as the warehouse names them.

#include "db/Database.h"
#include "db/DemoData.h"

namespace {

void fill(db::Database &d)
{
    d.exec(QStringLiteral(
        "INSERT INTO lstTarakonesh_Kelvandar (TarakoneshID, Dsc)"
        " SELECT t.TarakoneshID, t.Dsc FROM Anbar.aTarakonesh t WHERE t.TarakoneshID IN (1, 3, 4)"
        " AND NOT EXISTS (SELECT 1 FROM lstTarakonesh_Kelvandar l WHERE l.TarakoneshID = t.TarakoneshID)"));
}

const bool registered = db::DemoData::add({340, QStringLiteral("receipt report kinds"), fill});

} // namespace
