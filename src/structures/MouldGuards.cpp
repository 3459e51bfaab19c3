// The write guards of the mould register: whatever its screen showed, each
// table is written only by a user holding the right of its item for the
// write (the screen's mask), a mould is a goods of the warehouse made by a supplier its maker list offers
// (one active in the user's unit; a stored maker is not judged again when
// other columns change), its contractor periods name suppliers, its
// data sheet rows a mould status, and its goods rows goods of the
// warehouse with a daily capacity never below zero. The suppliers and mould
// statuses they name are held by foreign keys.

#include "db/Database.h"
#include "db/Rights.h"
#include "db/WriteGuards.h"
#include "structures/MouldRules.h"

namespace {

using namespace db;

// The key a write gives `column` (an insert, or an update that changes it);
// empty when it gives none.
std::optional<QVariant> written(const GuardedWrite &w, QStringView column)
{
    if (w.op == GuardedWrite::Delete || (w.op == GuardedWrite::Update && !w.changes(column)))
        return std::nullopt;
    const QVariant v = w.value(column);
    if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
        return std::nullopt;
    return v;
}

void requireRight(Database &db, const GuardedWrite &w)
{
    if (!Rights::holds(db, db.session(), w.table, WriteGuards::rightBit(w)))
        WriteGuards::refuseRight(QStringLiteral("شما مجاز به تغيير اطلاعات قالبها نيستيد"));
}

bool exists(Database &db, const QString &sql, const QVariantList &params)
{
    return !db.query(sql + QStringLiteral(" LIMIT 1"), params).isEmpty();
}

void guardMould(Database &db, const GuardedWrite &w)
{
    requireRight(db, w);
    if (w.op == GuardedWrite::Insert && !written(w, u"KalaID"))
        WriteGuards::refuse(QStringLiteral("نام قالب را انتخاب كنيد"));
    if (const auto goods = written(w, u"KalaID"))
        if (!exists(db, QStringLiteral("SELECT 1 FROM vw_aKala WHERE KalaSN = ?"), {*goods}))
            WriteGuards::refuse(QStringLiteral("اين كالا در اطلاعات انبار وجود ندارد"));
    if (const auto maker = written(w, u"SazandehID")) {
        const std::optional<Key> unit = suppliers::sessionUnit(db);
        const suppliers::Condition offered =
            structures::mouldMakers(QStringLiteral("p.PeymankarSN"), unit.value_or(Key()));
        if (!unit
            || !exists(db, QStringLiteral("SELECT 1 FROM tPeymankar p WHERE p.PeymankarSN = ? AND ") + offered.sql,
                       QVariantList{*maker} + offered.params))
            WriteGuards::refuse(QStringLiteral("سازنده قالب بايد از تامين كنندگان فعال اين واحد باشد"));
    }
}

void guardPeriod(Database &db, const GuardedWrite &w)
{
    requireRight(db, w);
    for (const auto column : {u"PeymankarID", u"TPeymankarID"})
        if (const auto supplier = written(w, column))
            if (!exists(db, QStringLiteral("SELECT 1 FROM tPeymankar WHERE PeymankarSN = ?"), {*supplier}))
                WriteGuards::refuse(QStringLiteral("اين پيمانكار در اطلاعات تامين كنندگان وجود ندارد"));
}

void guardDataSheet(Database &db, const GuardedWrite &w)
{
    requireRight(db, w);
    if (const auto status = written(w, u"GhalebVaziatID"))
        if (!exists(db, QStringLiteral("SELECT 1 FROM tGhalebVaziat WHERE GhalebVaziatSN = ?"), {*status}))
            WriteGuards::refuse(QStringLiteral("اين وضعيت قالب تعريف نشده است"));
}

// A goods row names a goods of the warehouse, and its daily capacity is
// never below zero, as its screen asks.
void guardGoodsRow(Database &db, const GuardedWrite &w)
{
    requireRight(db, w);
    if (const auto goods = written(w, u"KalaID"))
        if (!exists(db, QStringLiteral("SELECT 1 FROM vw_aKala WHERE KalaSN = ?"), {*goods}))
            WriteGuards::refuse(QStringLiteral("اين كالا در اطلاعات انبار وجود ندارد"));
    if (const auto capacity = written(w, u"ZarfiateTolid")) {
        const auto d = Decimal::fromVariant(*capacity);
        if (d && d->isNegative())
            WriteGuards::refuse(QStringLiteral("ظرفيت توليد نبايد كمتر از 0 باشد"));
    }
}

const bool g1 = WriteGuards::add(QStringLiteral("tGhaleb"), guardMould);
const bool g2 = WriteGuards::add(QStringLiteral("tGhalebXPeymankar"), guardPeriod);
const bool g3 = WriteGuards::add(QStringLiteral("tGhalebXSpec"), guardDataSheet);
const bool g4 = WriteGuards::add(QStringLiteral("tTolidateGhaleb"), guardGoodsRow);
const bool g5 = WriteGuards::add(QStringLiteral("tGhalebXSituation"), requireRight);
const bool g6 = WriteGuards::add(QStringLiteral("tGhalebVaziat"), requireRight);

} // namespace
