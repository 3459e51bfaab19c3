#include "suppliers/LocalLists.h"

#include "db/Database.h"
#include "db/WriteGuards.h"
#include "suppliers/PriceListGuards.h"
#include "suppliers/PriceLists.h"

namespace suppliers::locallists {

using db::GuardedWrite;
using db::WriteGuards::refuse;

db::Numbering::Series numberSeries(int year)
{
    const qint64 yy = year % 100;
    return {QStringLiteral("tGharardadLocal"), QStringLiteral("GharardadNO"), QStringLiteral("tGharardadLocalNumberBase"),
            yy, yy * 1000000 + 100001, yy * 1000000 + 999999};
}

bool StoredLocal::final() const
{
    return vaziyat == pricelists::kFinal;
}

std::optional<StoredLocal> storedLocal(db::Database &db, const QVariant &key)
{
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT GharardadSN, Vaziyat FROM tGharardadLocal WHERE GharardadSN = ?"), {key});
    if (rs.isEmpty())
        return std::nullopt;
    return StoredLocal{rs.key(0, u"GharardadSN"), int(rs.integer(0, u"Vaziyat"))};
}

bool hasRows(db::Database &db, const QVariant &key)
{
    return !db.query(QStringLiteral("SELECT 1 FROM tGharardadHaLocal WHERE GharardadId = ? LIMIT 1"), {key}).isEmpty();
}

namespace {

const QString kOnlyByProcedures = QStringLiteral("شماره و وضعيت قرارداد فقط با دستورهاي قرارداد تغيير مي كند");

void guardHeader(db::Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Insert) {
        if (w.value(u"Vaziyat").isValid() && w.value(u"Vaziyat").toInt() == pricelists::kFinal)
            refuse(kOnlyByProcedures);
        return;
    }
    const std::optional<StoredLocal> stored = storedLocal(db, w.key);
    if (!stored)
        refuse(pricelists::listGone());
    if (stored->final())
        refuse(pricelists::finalLocked());
    if (w.op == GuardedWrite::Update && (w.changes(u"GharardadNO") || w.changes(u"Vaziyat")))
        refuse(kOnlyByProcedures);
}

// A row or store write: the stored list of the row and, when the write
// moves it, the new one, must both be temporary.
void guardChild(db::Database &db, const GuardedWrite &w, const QString &table, const QString &listColumn)
{
    QList<QVariant> lists;
    if (w.op != GuardedWrite::Insert)
        lists << db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(listColumn, table, w.keyColumn),
                           {w.key});
    if (w.op == GuardedWrite::Insert || w.changes(listColumn))
        lists << w.value(listColumn);
    for (const QVariant &list : lists) {
        const std::optional<StoredLocal> stored = storedLocal(db, list);
        if (!stored)
            refuse(pricelists::listGone());
        if (stored->final())
            refuse(pricelists::finalLocked());
    }
}

const bool g1 = db::WriteGuards::add(QStringLiteral("tGharardadLocal"), guardHeader);
const bool g2 = db::WriteGuards::add(QStringLiteral("tGharardadHaLocal"), [](db::Database &db, const GuardedWrite &w) {
    guardChild(db, w, QStringLiteral("tGharardadHaLocal"), QStringLiteral("GharardadId"));
});
const bool g3 =
    db::WriteGuards::add(QStringLiteral("tGharardadKelvandarLocal"), [](db::Database &db, const GuardedWrite &w) {
        guardChild(db, w, QStringLiteral("tGharardadKelvandarLocal"), QStringLiteral("GharardadID"));
    });

} // namespace
} // namespace suppliers::locallists
