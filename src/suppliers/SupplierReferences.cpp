// The columns of other subsystems that name a supplier, a price list, a list
// row or an operation type without a foreign key of the schema: a supplier
// an order, an invoice or a purchase plan names, a list or row an invoice
// names, and an operation type of an order or invoice line, is kept by the delete check (db::References) as a foreign
// key would keep it. A party's kind of unit (a table of the warehouse
// database beside the parties) is kept so too, and a party is written only
// with a kind the kinds' table holds.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/References.h"
#include "db/WriteGuards.h"

namespace {

using db::References::declareAcrossDatabases;

struct Reference {
    const char *table, *column, *refTable, *refColumn;
};

const Reference kReferences[] = {
    {"tSefaresh", "PeymankarID", "tPeymankar", "PeymankarSN"},
    {"tFactor", "SaderKonandehID", "tPeymankar", "PeymankarSN"},
    {"tFactor", "TahvilGirandehID", "tPeymankar", "PeymankarSN"},
    {"Anbar.aBarnameh", "PeymankarID", "tPeymankar", "PeymankarSN"},
    {"tFactor", "GharardadID", "tGharardad", "GharardadSN"},
    {"tFactorHa", "GharardadHaId", "tGharardadHa", "GharardadHaSN"},
    {"tSefareshHa", "NoeAmaliatID", "tNoeAmaliat", "NoeAmaliatSN"},
    {"tFactorHa", "NoeAmaliatID", "tNoeAmaliat", "NoeAmaliatSN"},
    {"Anbar.aTarafeSanad", "NoeVahedID", "Anbar.aNoeVahed", "NoeVahedSN"},
};

const bool declared = [] {
    for (const Reference &r : kReferences)
        declareAcrossDatabases(QString::fromLatin1(r.table), QString::fromLatin1(r.column),
                               QString::fromLatin1(r.refTable), QString::fromLatin1(r.refColumn));
    return true;
}();

const bool kindsGuarded =
    db::WriteGuards::add(QStringLiteral("aTarafeSanad"), [](db::Database &db, const db::GuardedWrite &w) {
        if (w.op == db::GuardedWrite::Delete || !w.changes(u"NoeVahedID"))
            return;
        const QVariant kind = w.value(u"NoeVahedID");
        if (!kind.isValid() || kind.isNull() || (kind.typeId() == QMetaType::QString && kind.toString().isEmpty()))
            return;
        const QString kinds = db::ProcedureArgs::table(db, QStringLiteral("Anbar"), QStringLiteral("aNoeVahed"));
        if (db.query(QStringLiteral("SELECT 1 FROM %1 WHERE NoeVahedSN = ?").arg(kinds), {kind}).isEmpty())
            db::WriteGuards::refuse(QStringLiteral("اين نوع واحد در اطلاعات پايه وجود ندارد"));
    });

} // namespace
