// What the database keeps in step around the supplier links:
//  - a service or capacity row names its supplier (PeymankarID) as its unit
//    link does, after every write of the row or of the link (the material
//    and mould reports read it without the link);
//  - a warehouse party named by a supplier, a department or a store's daily
//    sales is not deleted (the columns point into the warehouse database,
//    beyond the engine's foreign keys).

#include "db/Database.h"
#include "db/References.h"
#include "db/WriteGuards.h"

namespace {

using namespace db;

// Table and key column of the rows that copy their link's supplier.
struct LinkedRows {
    const char *table;
    const char *keyColumn;
};
const LinkedRows kLinkedRows[] = {
    {"tPeymankarXPKhadamat", "PeymankarXPKhadamatSN"},
    {"tZarfiateTolid", "ZarfiateTolidSN"},
};

const QString kSupplierOfLink = QStringLiteral(
    "(SELECT l.PeymankarID FROM tKelvandarXPeymankar l WHERE l.KelvandarXPeymankarSN = %1.KelvandarXPeymankarID)");

const bool rowsFollowTheirLink = [] {
    for (const LinkedRows &r : kLinkedRows) {
        const QString table = QString::fromLatin1(r.table);
        const QString keyColumn = QString::fromLatin1(r.keyColumn);
        WriteGuards::addFollowUp(table, [table, keyColumn](Database &db, const GuardedWrite &w) {
            if (w.op == GuardedWrite::Delete || w.key.isNull() || !w.key.isValid())
                return;
            db.exec(QStringLiteral("UPDATE %1 SET PeymankarID = %2 WHERE %3 = ?")
                        .arg(table, kSupplierOfLink.arg(table), keyColumn),
                    {w.key});
        });
    }
    return true;
}();

const bool linkCarriesItsSupplier =
    WriteGuards::addFollowUp(QStringLiteral("tKelvandarXPeymankar"), [](Database &db, const GuardedWrite &w) {
        if (w.op != GuardedWrite::Update || !w.changes(u"PeymankarID"))
            return;
        for (const LinkedRows &r : kLinkedRows)
            db.exec(QStringLiteral("UPDATE %1 SET PeymankarID = ? WHERE KelvandarXPeymankarID = ?")
                        .arg(QString::fromLatin1(r.table)),
                    {w.value(u"PeymankarID"), w.key});
    });

const bool partiesKept =
    References::declareAcrossDatabases(QStringLiteral("tPeymankar"), QStringLiteral("TarafeSanadID"),
                                       QStringLiteral("Anbar.aTarafeSanad"), QStringLiteral("TarafeSanadSN"))
    && References::declareAcrossDatabases(QStringLiteral("tDeparteman"), QStringLiteral("Res1f"),
                                          QStringLiteral("Anbar.aTarafeSanad"), QStringLiteral("TarafeSanadSN"))
    && References::declareAcrossDatabases(QStringLiteral("Pos.SupplierDailySale"), QStringLiteral("TarafeSanadId"),
                                          QStringLiteral("Anbar.aTarafeSanad"), QStringLiteral("TarafeSanadSN"));

} // namespace
