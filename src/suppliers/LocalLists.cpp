/*
 * Holds the rules of local price lists: their number range, the conditions that say which
 * suppliers, goods and stores may be chosen, and the write guards that enforce them. The guards
 * are registered by the constants at the end for the header, row and store tables. Each first
 * checks that the list is still there and not final, then tests the written values against the
 * same conditions the pickers use. Because an update may carry only some columns, values it leaves
 * out are read from the stored row.
 */
#include "suppliers/LocalLists.h"

#include "db/Database.h"
#include "db/RowLock.h"
#include "db/WriteGuards.h"
#include "suppliers/PriceListGuards.h"
#include "suppliers/PriceLists.h"

namespace suppliers::locallists {

using db::GuardedWrite;
using db::WriteGuards::refuse;

db::Numbering::Series numberSeries(int year)
{
    // The year's last two digits lead the number. For 1400 they are 0, so that year runs from
    // 100001 to 999999. Each year has room for 899999 numbers, and years a century apart would
    // share a range.
    const qint64 yy = year % 100;
    return {QStringLiteral("tGharardadLocal"),
            QStringLiteral("GharardadNO"),
            QStringLiteral("tGharardadLocalNumberBase"),
            yy,
            yy * 1000000 + 100001,
            yy * 1000000 + 999999};
}

bool StoredLocal::final() const
{
    return vaziyat == pricelists::kFinal;
}

// No value means that the list is gone; callers must tell this from a list that is merely
// temporary.
std::optional<StoredLocal> storedLocal(db::Database &db, const QVariant &key, bool lock)
{
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT GharardadSN, Vaziyat FROM tGharardadLocal WHERE GharardadSN = ?")
                     + db::forUpdate(db, lock),
                 {key});
    if (rs.isEmpty())
        return std::nullopt;
    return StoredLocal{rs.key(0, u"GharardadSN"), int(rs.integer(0, u"Vaziyat"))};
}

bool hasRows(db::Database &db, const QVariant &key)
{
    return !db.query(QStringLiteral("SELECT 1 FROM tGharardadHaLocal WHERE GharardadId = ? LIMIT 1"), {key}).isEmpty();
}

Condition supplierChoices(const QString &column, Key unit)
{
    return activeInUnit(column, unit);
}

// The column name is put into the statement's text while the supplier is bound, so `column` must
// be a name written in the code.
Condition goodsChoices(const QString &column, Key supplier)
{
    return {QStringLiteral("%1 IN (SELECT Kalaid FROM vw_KalaPeymankar WHERE TarafeGharardadId = ?)").arg(column),
            {QVariant::fromValue(supplier)}};
}

Condition storeChoices(const QString &column, int user)
{
    return {QStringLiteral("%1 IN (SELECT KelvandarId FROM VW_LocalKelvandar WHERE Userid = ?)").arg(column), {user}};
}

namespace {

const QString kOnlyByProcedures = QStringLiteral("شماره و وضعيت قرارداد فقط با دستورهاي قرارداد تغيير مي كند");

// A value that the write sets, else the stored one of the written row.
QVariant after(db::Database &db, const GuardedWrite &w, const QString &table, const QString &column)
{
    // An insert has no stored row to fall back on, so its value is taken as given, even when the
    // write does not set the column.
    if (w.op == GuardedWrite::Insert || w.changes(column))
        return w.value(column);
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, w.keyColumn), {w.key});
}

// The write names `column` with a value the picker would not have offered:
// refused. `table` and `key` are the picked row's.
void requireOffered(db::Database &db, const QString &table, const QString &key, const QVariant &value,
                    const Condition &offered, const QString &message)
{
    // An empty value is not a choice and passes; whether the column may be empty is not decided
    // here.
    if (!value.isValid() || value.isNull())
        return;
    // The value's mark stands before those of the condition, so it must be bound first.
    QVariantList params{value};
    params += offered.params;
    if (db.query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3").arg(table, key, offered.sql), params).isEmpty())
        refuse(message);
}

// A zero key is treated like a missing one, so callers have a single case for "nothing chosen".
std::optional<Key> keyOf(const QVariant &v)
{
    const std::optional<Key> k = Key::fromVariant(v);
    return k && !k->isZero() ? k : std::nullopt;
}

// A local list's supplier is active in the list's unit.
void requireSupplier(db::Database &db, const GuardedWrite &w)
{
    // Supplier and unit are judged as a pair. Changing the unit alone can leave a supplier who is
    // not active there, so either change starts the check.
    if (w.op == GuardedWrite::Delete || !(w.changes(u"TarafeGharardadID") || w.changes(u"KelvandarID")))
        return;
    const std::optional<Key> unit =
        keyOf(after(db, w, QStringLiteral("tGharardadLocal"), QStringLiteral("KelvandarID")));
    if (!unit)
        return; // a list of no unit: no unit's suppliers to choose from
    requireOffered(db, QStringLiteral("tPeymankar"), QStringLiteral("PeymankarSN"),
                   after(db, w, QStringLiteral("tGharardadLocal"), QStringLiteral("TarafeGharardadID")),
                   supplierChoices(QStringLiteral("PeymankarSN"), *unit),
                   QStringLiteral("اين تامين كننده در اين واحد فعال نيست"));
}

// A local row's goods is on one of the supplier's price lists.
void requireGoods(db::Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Delete || !(w.changes(u"KalaID") || w.changes(u"GharardadId")))
        return;
    // This is the list the row will belong to after the write, so a row moved to another list is
    // judged by that list's supplier.
    const QVariant list = after(db, w, QStringLiteral("tGharardadHaLocal"), QStringLiteral("GharardadId"));
    const std::optional<Key> supplier =
        keyOf(db.scalar(QStringLiteral("SELECT TarafeGharardadID FROM tGharardadLocal WHERE GharardadSN = ?"), {list}));
    requireOffered(db, QStringLiteral("vw_aKala"), QStringLiteral("KalaSN"),
                   after(db, w, QStringLiteral("tGharardadHaLocal"), QStringLiteral("KalaID")),
                   goodsChoices(QStringLiteral("KalaSN"), supplier.value_or(Key())),
                   QStringLiteral("اين كالا در مصوبه هاي تامين كننده اين قرارداد نيست"));
}

// A local list's store is one of the user's store locations.
void requireStore(db::Database &db, const GuardedWrite &w)
{
    // Store locations belong to the user who writes, so a store is judged only when the write
    // names it. Otherwise a colleague's store would block unrelated edits of the row.
    if (w.op == GuardedWrite::Delete || !w.changes(u"KelvandarID"))
        return;
    requireOffered(db, QStringLiteral("tKelvandar"), QStringLiteral("KelvandarSN"), w.value(u"KelvandarID"),
                   storeChoices(QStringLiteral("KelvandarSN"), db.session().userId),
                   QStringLiteral("اين فروشگاه از فروشگاههاي محل شما نيست"));
}

// A local list's supplier changed under its rows: every row's goods must be
// one the new supplier's price lists carry, as the rows' goods list would
// offer it now; otherwise the change is refused, naming those goods.
void rejudgeRows(db::Database &db, const GuardedWrite &w)
{
    if (w.op != GuardedWrite::Update || !w.changes(u"TarafeGharardadID"))
        return;
    const std::optional<Key> supplier = keyOf(w.value(u"TarafeGharardadID"));
    // A screen writes back what it read, too: only a real change counts.
    if (supplier
        == keyOf(
            db.scalar(QStringLiteral("SELECT TarafeGharardadID FROM tGharardadLocal WHERE GharardadSN = ?"), {w.key})))
        return;
    // The column carries the alias h because the condition is placed inside a query that also
    // joins vw_aKala.
    const Condition offered = goodsChoices(QStringLiteral("h.KalaID"), supplier.value_or(Key()));
    // The CASE turns an unknown result into 0, so a goods the condition cannot confirm counts as
    // outside; a plain NOT would drop it. The left join keeps goods that vw_aKala lacks, with an
    // empty code. The list's key is bound first, then the condition's value.
    const db::RecordSet outside = db.query(
        QStringLiteral("SELECT COALESCE(CAST(k.KalaCode AS VARCHAR(30)), '') AS KalaCode FROM tGharardadHaLocal h"
                       " LEFT JOIN vw_aKala k ON k.KalaSN = h.KalaID WHERE h.GharardadId = ? AND h.KalaID IS NOT NULL"
                       " AND (CASE WHEN %1 THEN 1 ELSE 0 END) = 0 ORDER BY k.KalaCode")
            .arg(offered.sql),
        QVariantList{w.key} + offered.params);
    if (outside.isEmpty())
        return;
    // At most ten codes are named: with 12 rows outside, the message shows ten and then "...".
    QStringList goods;
    for (int r = 0; r < outside.rowCount() && r < 10; ++r)
        goods << outside.text(r, u"KalaCode");
    if (outside.rowCount() > 10)
        goods << QStringLiteral("...");
    refuse(QStringLiteral("كالاهاي رديفهاي اين قرارداد در مصوبه هاي اين تامين كننده نيست (كد كالا %1)؛ تا اين رديفها"
                          " هست تامين كننده تغيير نمي كند")
               .arg(goods.join(QStringLiteral("، "))));
}

void guardHeader(db::Database &db, const GuardedWrite &w)
{
    // A new list has no stored state to protect, so only its own values are judged. It may not
    // start out as final.
    if (w.op == GuardedWrite::Insert) {
        if (w.value(u"Vaziyat").isValid() && w.value(u"Vaziyat").toInt() == pricelists::kFinal)
            refuse(kOnlyByProcedures);
        requireSupplier(db, w);
        pricelists::requireHireRule(w.value(u"NoeGharardadID"), w.value(u"HireAmount"));
        return;
    }
    // The row is locked before its status is read, so the list cannot become final between this
    // check and the write that follows.
    const std::optional<StoredLocal> stored = storedLocal(db, w.key, true);
    if (!stored)
        refuse(pricelists::listGone());
    if (stored->final())
        refuse(pricelists::finalLocked());
    // This applies to updates alone; deleting a temporary list goes on to the checks below.
    if (w.op == GuardedWrite::Update && (w.changes(u"GharardadNO") || w.changes(u"Vaziyat")))
        refuse(kOnlyByProcedures);
    requireSupplier(db, w);
    rejudgeRows(db, w);
    // The hire rule ties type and amount together, so when one changes the other is taken from the
    // stored row and the pair is judged as it will stand.
    if (w.op == GuardedWrite::Update && (w.changes(u"NoeGharardadID") || w.changes(u"HireAmount")))
        pricelists::requireHireRule(after(db, w, QStringLiteral("tGharardadLocal"), QStringLiteral("NoeGharardadID")),
                                    after(db, w, QStringLiteral("tGharardadLocal"), QStringLiteral("HireAmount")));
}

// A row or store write: the stored list of the row and, when the write
// moves it, the new one, must both be temporary (their rows are held by the
// header relation).
void guardChild(db::Database &db, const GuardedWrite &w, const QString &table, const QString &listColumn)
{
    // An update that moves a row gathers two lists, the old one and the new one. Without the old
    // one, a row could be moved out of a final list.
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
    // The list's status comes first, so a row of a final list is refused as locked whatever goods
    // or prices it carries.
    guardChild(db, w, QStringLiteral("tGharardadHaLocal"), QStringLiteral("GharardadId"));
    requireGoods(db, w);
    pricelists::requireGoodsOnce(db, w, QStringLiteral("tGharardadHaLocal"));
    pricelists::requireMargin(db, w, QStringLiteral("tGharardadHaLocal"), true);
});
const bool g3 =
    db::WriteGuards::add(QStringLiteral("tGharardadKelvandarLocal"), [](db::Database &db, const GuardedWrite &w) {
        guardChild(db, w, QStringLiteral("tGharardadKelvandarLocal"), QStringLiteral("GharardadID"));
        requireStore(db, w);
    });

} // namespace
} // namespace suppliers::locallists
