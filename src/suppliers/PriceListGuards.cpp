#include "suppliers/PriceListGuards.h"

#include "db/Database.h"
#include "db/Keys.h"
#include "suppliers/PriceLists.h"

#include <algorithm>

namespace suppliers::pricelists {

using db::GuardedWrite;
using db::WriteGuards::refuse;

namespace {

const QString kMovedOnlyByProcedures =
    QStringLiteral("شماره، وضعيت، مرحله و نسخه قرارداد فقط با دستورهاي قرارداد تغيير مي كند");
const QString kHireOnlyBooth = QStringLiteral("اجاره بها فقط براي مصوبه هاي غرفه اي مي باشد");
const QString kTypeWithRows = QStringLiteral("نوع قرارداد پس از ثبت رديفها قابل تغيير نمي باشد");
const QString kNationalStores = QStringLiteral("مصوبه ملي براي همه فروشگاهها است و فروشگاه جداگانه نمي گيرد");
const QString kStoresOfNational =
    QStringLiteral("اين مصوبه فروشگاه دارد؛ مصوبه ملي براي همه فروشگاهها است و فروشگاه جداگانه نمي گيرد");
const QString kPermitUsed = QStringLiteral("اين مجوز استفاده شده است و قابل تغيير نمي باشد");
const QString kPermitOfFinal = QStringLiteral("مجوز اصلاحيه فقط براي قرارداد نهايي صادر مي شود");
const QString kPermitFilledByAmendment = QStringLiteral("تاريخ و كاربر اصلاحيه را فقط صدور اصلاحيه ثبت مي كند");

bool given(const QVariant &v)
{
    return v.isValid() && !v.isNull() && !(v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// A value that the write sets, else the stored one.
QVariant after(db::Database &db, const GuardedWrite &w, const QString &table, const QString &column)
{
    if (w.op == GuardedWrite::Insert || w.changes(column))
        return w.value(column);
    if (!db::Keys::isIdentifier(table) || !db::Keys::isIdentifier(column) || !db::Keys::isIdentifier(w.keyColumn))
        refuse(listGone());
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, w.keyColumn), {w.key});
}

// The lists a row or store write touches: the stored one and, when the
// write moves the row, the new one.
QList<QVariant> listsOf(db::Database &db, const GuardedWrite &w, const QString &table, const QString &column)
{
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
    if (w.changes(u"NoeGharardadID") && Key::fromVariant(w.value(u"NoeGharardadID")) != stored->type
        && hasRows(db, w.key))
        refuse(kTypeWithRows);
    requireHireRule(after(db, w, QStringLiteral("tGharardad"), QStringLiteral("NoeGharardadID")),
                    after(db, w, QStringLiteral("tGharardad"), QStringLiteral("HireAmount")));
}

void requireMargin(db::Database &db, const GuardedWrite &w, const QString &table, bool local)
{
    if (w.op == GuardedWrite::Delete)
        return;
    const QStringList columns = marginColumns();
    if (std::none_of(columns.cbegin(), columns.cend(), [&w](const QString &c) { return w.changes(c); }))
        return;
    QVariantMap row;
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
    if (w.op == GuardedWrite::Delete || !(w.changes(u"KalaID") || w.changes(u"GharardadId")))
        return;
    const QVariant goods = after(db, w, table, QStringLiteral("KalaID"));
    if (!goods.isValid() || goods.isNull())
        return;
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE GharardadId = ? AND KalaID = ?").arg(table);
    QVariantList params{after(db, w, table, QStringLiteral("GharardadId")), goods};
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
    bool priceList = false;
    for (const QVariant &list : listsOf(db, w, QStringLiteral("tGharardadHa"), QStringLiteral("GharardadId"))) {
        const std::optional<StoredList> stored = storedList(db, list, true);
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
    for (const QVariant &list : listsOf(db, w, QStringLiteral("tGharardadKelvandar"), QStringLiteral("GharardadID"))) {
        const std::optional<StoredList> stored = storedList(db, list, true);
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

namespace {
const bool g1 = db::WriteGuards::add(QStringLiteral("tGharardad"), guardHeader);
const bool g2 = db::WriteGuards::add(QStringLiteral("tGharardadHa"), guardRows);
const bool g3 = db::WriteGuards::add(QStringLiteral("tGharardadKelvandar"), guardStores);
const bool g4 = db::WriteGuards::add(QStringLiteral("AutomaticDemandsEdits"), guardPermits);
} // namespace

} // namespace suppliers::pricelists
