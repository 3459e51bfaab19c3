/*
 * Checks writes to price lists, their goods rows and stores, amendment permits and stages, and
 * refuses those that break a rule. One guard per table is registered as the program loads, and
 * guardInsert sends an insert through the same check. An update may carry only some of a row's
 * values, so the guards read the others from the stored row before judging. The code relies on
 * refuse not returning: lines after it use values that the refusal has just ruled out.
 */
#include "suppliers/PriceListGuards.h"

#include "db/Database.h"
#include "db/Domains.h"
#include "db/Keys.h"
#include "db/RowLock.h"
#include "db/ServerToday.h"
#include "suppliers/PriceLists.h"

#include <algorithm>

namespace suppliers::pricelists {

using db::GuardedWrite;
using db::WriteGuards::refuse;

namespace {

const QString kMovedOnlyByProcedures =
    QStringLiteral("شماره، وضعيت، مرحله و نسخه قرارداد فقط با دستورهاي قرارداد تغيير مي كند");
const QString kHireOnlyBooth = QStringLiteral("اجاره بها فقط براي مصوبه هاي غرفه اي مي باشد");
const QString kNationalStores = QStringLiteral("مصوبه ملي براي همه فروشگاهها است و فروشگاه جداگانه نمي گيرد");
const QString kStoresOfNational =
    QStringLiteral("اين مصوبه فروشگاه دارد؛ مصوبه ملي براي همه فروشگاهها است و فروشگاه جداگانه نمي گيرد");
const QString kPermitUsed = QStringLiteral("اين مجوز استفاده شده است و قابل تغيير نمي باشد");
const QString kPermitOfFinal = QStringLiteral("مجوز اصلاحيه فقط براي قرارداد نهايي صادر مي شود");
const QString kPermitFilledByAmendment = QStringLiteral("تاريخ و كاربر اصلاحيه را فقط صدور اصلاحيه ثبت مي كند");
const QString kEndKept =
    QStringLiteral("زنجيره مراحل يك مرحله پاياني لازم دارد؛ براي تغيير آن، مرحله ديگري را پاياني كنيد");
const QString kEndNotDeleted = QStringLiteral("مرحله پاياني حذف نمي شود؛ ابتدا مرحله ديگري را پاياني كنيد");
const QString kEndFirst = QStringLiteral("مرحله پاياني تعريف نشده است؛ ابتدا مرحله پاياني را تعريف كنيد");

// Blank text counts as not given, while a zero counts as given.
bool given(const QVariant &v)
{
    return v.isValid() && !v.isNull() && !(v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// A value that the write sets, else the stored one.
QVariant after(db::Database &db, const GuardedWrite &w, const QString &table, const QString &column)
{
    if (w.op == GuardedWrite::Insert || w.changes(column))
        return w.value(column);
    // Table and column names cannot be bound as values and go into the SQL as text, so they must
    // be plain identifiers first.
    if (!db::Keys::isIdentifier(table) || !db::Keys::isIdentifier(column) || !db::Keys::isIdentifier(w.keyColumn))
        refuse(listGone());
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, w.keyColumn), {w.key});
}

// The lists a row or store write touches: the stored one and, when the
// write moves the row, the new one.
QList<QVariant> listsOf(db::Database &db, const GuardedWrite &w, const QString &table, const QString &column)
{
    // Moving a row from list 5 to list 8 yields both, so guardRows and guardStores refuse the move
    // when either is final.
    QList<QVariant> lists;
    if (w.op != GuardedWrite::Insert)
        lists << db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, w.keyColumn), {w.key});
    if (w.op == GuardedWrite::Insert || w.changes(column))
        lists << w.value(column);
    return lists;
}

bool isProductionRow(const GuardedWrite &w)
{
    return w.op == GuardedWrite::Insert && w.value(u"IsProduction").toInt() == 1;
}

} // namespace

// No hire, or a hire of zero, suits any type. Any other amount needs the booth type, so a missing
// type is refused with it.
void requireHireRule(const QVariant &type, const QVariant &hire)
{
    const auto amount = Decimal::fromVariant(hire);
    if (!amount || amount->isZero())
        return;
    const auto t = Key::fromVariant(type);
    if (!t || *t != boothType())
        refuse(kHireOnlyBooth);
}

QString finalLocked()
{
    return QStringLiteral("اين قرارداد نهايي شده است و قابل تغيير نمي باشد");
}

QString listGone()
{
    return QStringLiteral("اين قرارداد پيدا نشد");
}

// Puts an insert given as a map of values through the registered guards. The key stays unset, as
// the guards look up the written row only for updates and deletes.
void guardInsert(db::Database &db, const QString &table, const QVariantMap &values)
{
    GuardedWrite w;
    w.op = GuardedWrite::Insert;
    w.table = table;
    w.values = values;
    db::WriteGuards::check(db, w);
}

void guardHeader(db::Database &db, const GuardedWrite &w)
{
    if (isProductionRow(w))
        return;
    if (w.op == GuardedWrite::Insert) {
        requireHireRule(w.value(u"NoeGharardadID"), w.value(u"HireAmount"));
        return;
    }
    const std::optional<StoredList> stored = storedList(db, w.key, true);
    if (!stored)
        return; // a production contract, or gone (the writer says so)
    // Tested before a delete is let through, so a final list can be neither changed nor deleted
    // here.
    if (stored->final())
        refuse(finalLocked());
    if (w.op == GuardedWrite::Delete)
        return;
    // A national list names no store: its stores go first.
    if (w.changes(u"LimitId") && Key::fromVariant(w.value(u"LimitId")) == nationalScope()
        && !db.query(QStringLiteral("SELECT 1 FROM tGharardadKelvandar WHERE GharardadID = ? LIMIT 1"), {w.key})
                .isEmpty())
        refuse(kStoresOfNational);
    for (const char *column : {"GharardadNO", "Vaziyat", "StatusId", "ParentId", "Version", "IsProduction"}) {
        if (w.changes(QString::fromLatin1(column)))
            refuse(kMovedOnlyByProcedures);
    }
    // Type and hire can change separately, so the pair is judged as it will stand: a booth list
    // with a stored hire of 500 cannot take another type unless the same write clears the hire.
    requireHireRule(after(db, w, QStringLiteral("tGharardad"), QStringLiteral("NoeGharardadID")),
                    after(db, w, QStringLiteral("tGharardad"), QStringLiteral("HireAmount")));
}

void requireMargin(db::Database &db, const GuardedWrite &w, const QString &table, bool local)
{
    if (w.op == GuardedWrite::Delete)
        return;
    // A figure past its domain is named as the field it is, before the
    // margin it would give is judged.
    for (const QString &c : w.values.keys())
        if (w.changes(c))
            if (const QString refused = db::Domains::refusal(table, c, w.value(c)); !refused.isEmpty())
                refuse(refused);
    // A write that touches no margin column ends here, so a row whose stored margin no longer
    // meets the thresholds can still have its other fields changed.
    const QStringList columns = marginColumns();
    if (std::none_of(columns.cbegin(), columns.cend(), [&w](const QString &c) { return w.changes(c); }))
        return;
    QVariantMap row;
    // The stored figures go in first and the changed ones over them, so one new figure is judged
    // together with those it leaves alone. In the other order the old figures would win.
    if (w.op == GuardedWrite::Update) {
        if (!db::Keys::isIdentifier(table, true) || !db::Keys::isIdentifier(w.keyColumn))
            refuse(listGone());
        const db::RecordSet stored = db.query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns.join(u", "), table, w.keyColumn), {w.key});
        for (const QString &c : columns)
            row.insert(c, stored.isEmpty() ? QVariant() : stored.value(0, c));
    }
    for (const QString &c : columns)
        if (w.changes(c))
            row.insert(c, w.value(c));
    const QString refused = marginRefusal(rowPrices(row, local), marginThresholds(db));
    if (!refused.isEmpty())
        refuse(refused);
}

void requireGoodsOnce(db::Database &db, const GuardedWrite &w, const QString &table)
{
    // A change of either goods or list is checked against the pair as it will stand after the
    // write.
    if (w.op == GuardedWrite::Delete || !(w.changes(u"KalaID") || w.changes(u"GharardadId")))
        return;
    const QVariant goods = after(db, w, table, QStringLiteral("KalaID"));
    if (!goods.isValid() || goods.isNull())
        return;
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE GharardadId = ? AND KalaID = ?").arg(table);
    QVariantList params{after(db, w, table, QStringLiteral("GharardadId")), goods};
    // The row being updated is left out, or a write that repeats its own goods and list would find
    // itself and be refused.
    if (w.op == GuardedWrite::Update) {
        sql += QStringLiteral(" AND %1 <> ?").arg(w.keyColumn);
        params << w.key;
    }
    if (!db.query(sql + QStringLiteral(" LIMIT 1"), params).isEmpty())
        refuse(QStringLiteral("اين كالا در اين قرارداد ثبت شده است؛ هر كالا يك بار در قرارداد مي آيد"));
    // The goods combo offers the warehouse's goods; no other is taken.
    if (w.changes(u"KalaID") && db.query(QStringLiteral("SELECT 1 FROM vw_aKala WHERE KalaSN = ?"), {goods}).isEmpty())
        refuse(QStringLiteral("اين كالا در اطلاعات انبار وجود ندارد"));
}

void guardRows(db::Database &db, const GuardedWrite &w)
{
    // Becomes true when storedList finds a touched list, which it does not for a production
    // contract. It decides only whether the margin is judged; the goods-once rule holds either
    // way.
    bool priceList = false;
    // The list's row is held already (its header relation).
    for (const QVariant &list : listsOf(db, w, QStringLiteral("tGharardadHa"), QStringLiteral("GharardadId"))) {
        const std::optional<StoredList> stored = storedList(db, list);
        if (stored && stored->final())
            refuse(finalLocked());
        priceList = priceList || stored.has_value();
    }
    requireGoodsOnce(db, w, QStringLiteral("tGharardadHa"));
    // The rows of production contracts have no margin.
    if (priceList)
        requireMargin(db, w, QStringLiteral("tGharardadHa"), false);
}

void guardStores(db::Database &db, const GuardedWrite &w)
{
    // Keeps guardHeader's rule from the other side: there a list with stores cannot turn national,
    // here a national list cannot take stores. Unlike in guardRows, a list that storedList does
    // not find is refused.
    for (const QVariant &list : listsOf(db, w, QStringLiteral("tGharardadKelvandar"), QStringLiteral("GharardadID"))) {
        const std::optional<StoredList> stored = storedList(db, list);
        if (!stored)
            refuse(listGone());
        if (stored->final())
            refuse(finalLocked());
        if (stored->scope == nationalScope())
            refuse(kNationalStores);
    }
}

void guardPermits(db::Database &db, const GuardedWrite &w)
{
    // A stored EditDate is what marks a permit as used below, so a write through this guard cannot
    // itself use one up.
    if (w.op != GuardedWrite::Delete && (given(w.value(u"EditDate")) || given(w.value(u"EditUserId"))))
        refuse(kPermitFilledByAmendment);
    if (w.op != GuardedWrite::Insert) {
        const QVariant used =
            db.scalar(QStringLiteral("SELECT EditDate FROM AutomaticDemandsEdits WHERE TableId = ?"), {w.key});
        if (given(used))
            refuse(kPermitUsed);
    }
    if (w.op == GuardedWrite::Delete)
        return;
    if (w.op == GuardedWrite::Insert || w.changes(u"GharardadId")) {
        const std::optional<StoredList> stored = storedList(db, w.value(u"GharardadId"));
        if (!stored || !stored->final())
            refuse(kPermitOfFinal);
    }
}

// Once a stage ends the chain, the mark can move but cannot be dropped. Say stage 5 ends it and an
// update marks stage 7: the UPDATE below clears 5, and the guarded write then sets 7. Unmarking or
// deleting 5 directly is refused.
void guardStages(db::Database &db, const GuardedWrite &w)
{
    // Every change of which stage ends the chain, one after the other.
    db::lockRows(db, QStringLiteral("Status"), QStringLiteral("StatusId"), QStringLiteral("EndStatus"), 1);
    const auto marked = [](const QVariant &v) { return v.isValid() && !v.isNull() && v.toInt() == 1; };
    bool storedEnd = false;
    if (w.op != GuardedWrite::Insert)
        storedEnd = marked(db.scalar(QStringLiteral("SELECT EndStatus FROM Status WHERE StatusId = ?"), {w.key}));
    if (w.op == GuardedWrite::Delete) {
        if (storedEnd)
            refuse(kEndNotDeleted);
        return;
    }
    if (w.op == GuardedWrite::Update && !w.changes(u"EndStatus"))
        return;
    const bool end = marked(w.value(u"EndStatus"));
    if (storedEnd && !end)
        refuse(kEndKept);
    if (end && !storedEnd) {
        // The end moves here: the stage that ended the chain no longer does.
        QString sql = QStringLiteral("UPDATE Status SET EndStatus = 0, uUserID = ?, uDate = ? WHERE EndStatus = 1");
        QVariantList params{db.session().userId, db::serverToday(db)};
        if (w.op == GuardedWrite::Update) {
            sql += QStringLiteral(" AND StatusId <> ?");
            params << w.key;
        }
        db.exec(sql, params);
        return;
    }
    // While no stage ends the chain, an inserted stage must be the ending one; others can join
    // only after it.
    if (!end && w.op == GuardedWrite::Insert
        && db.query(QStringLiteral("SELECT 1 FROM Status WHERE EndStatus = 1 LIMIT 1")).isEmpty())
        refuse(kEndFirst);
}

namespace {
// These constants exist for their initialisers, which tie each guard to its table; nothing reads
// them afterwards.
const bool g1 = db::WriteGuards::add(QStringLiteral("tGharardad"), guardHeader);
const bool g2 = db::WriteGuards::add(QStringLiteral("tGharardadHa"), guardRows);
const bool g3 = db::WriteGuards::add(QStringLiteral("tGharardadKelvandar"), guardStores);
const bool g4 = db::WriteGuards::add(QStringLiteral("AutomaticDemandsEdits"), guardPermits);
const bool g5 = db::WriteGuards::add(QStringLiteral("Status"), guardStages);
} // namespace

} // namespace suppliers::pricelists
