/*
 * Guards commercial contracts against change once they are void or final, puts them back to
 * temporary, and builds the query behind their prints. The guards and the procedure are registered
 * by the initialisers of namespace constants, so nothing here calls them by name. Contract, group
 * and brand writes all end in the same check of the stored status, and the procedure reads that
 * status through the same query. The print part stands apart: it joins a contract's group and
 * brand names into one row.
 */
#include "suppliers/Contracts.h"

#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/Key.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "db/TextList.h"
#include "db/WriteGuards.h"

namespace suppliers::contracts {

using db::GuardedWrite;
using db::WriteGuards::refuse;

namespace {

const QString kOnlySuperUser = QStringLiteral("فقط مدير سيستم قرارداد را به حالت موقت بر مي گرداند");
const QString kAlreadyTemporary = QStringLiteral("اين قرارداد موقت است");

// No value means the contract's row is gone, which must stay distinct from status 0, a void
// contract.
std::optional<int> storedStatus(db::Database &db, const QVariant &contract)
{
    const db::RecordSet rs = db.query(QStringLiteral("SELECT Status FROM tContract WHERE ContractID = ?"), {contract});
    if (rs.isEmpty())
        return std::nullopt;
    return int(rs.integer(0, u"Status"));
}

// The second test dereferences the result of the first, so this relies on refuse leaving by an
// exception.
void requireOpen(db::Database &db, const QVariant &contract)
{
    const std::optional<int> stored = storedStatus(db, contract);
    if (!stored)
        refuse(goneMessage());
    if (*stored != Temporary)
        refuse(lockedMessage());
}

// The stored status decides, not the one being written. A write that takes a contract from 1 to 2
// therefore passes, and the next one is refused.
void guardContract(db::Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Insert)
        return;
    requireOpen(db, w.key);
}

// A group or brand row: the contract it belongs to, and the one it moves to.
void guardContractRow(db::Database &db, const GuardedWrite &w, const QString &table, const QString &keyColumn)
{
    // For an update or a delete the contract is read from the stored row, because the write may
    // carry another contract's key or none at all.
    if (w.op != GuardedWrite::Insert) {
        const db::RecordSet rs =
            db.query(QStringLiteral("SELECT ContractID FROM %1 WHERE %2 = ?").arg(table, keyColumn), {w.key});
        if (rs.isEmpty())
            refuse(goneMessage());
        requireOpen(db, rs.value(0, u"ContractID"));
    }
    if (w.op == GuardedWrite::Insert || w.changes(u"ContractID"))
        requireOpen(db, w.value(u"ContractID"));
}

// A row's goods group or brand is one its list offers (the warehouse's
// goods groups, the stores' brands).
void requireListed(db::Database &db, const GuardedWrite &w, QStringView column, const QString &list,
                   const QString &key, const QString &refusal)
{
    // An update that leaves the column alone is not judged, so a row whose group or brand has
    // since left the list can still be edited elsewhere.
    if (w.op == GuardedWrite::Delete || (w.op == GuardedWrite::Update && !w.changes(column)))
        return;
    const QVariant v = w.value(column);
    // An empty choice is allowed; the list is asked about real values only.
    if (!v.isValid() || v.isNull())
        return;
    if (db.query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(list, key), {v}).isEmpty())
        refuse(refusal);
}

const bool g1 = db::WriteGuards::add(QStringLiteral("tContract"), guardContract);
// The contract's status is judged before the group, so a row of a locked contract is refused as
// locked whatever group it names.
const bool g2 = db::WriteGuards::add(QStringLiteral("tContractHa"), [](db::Database &db, const GuardedWrite &w) {
    guardContractRow(db, w, QStringLiteral("tContractHa"), QStringLiteral("ContractHaID"));
    requireListed(db, w, u"GorooheKalaID", QStringLiteral("vw_aGorooheKala"), QStringLiteral("GorooheKalaSN"),
                  QStringLiteral("اين گروه كالا در اطلاعات انبار وجود ندارد"));
});
const bool g3 = db::WriteGuards::add(QStringLiteral("tContractHaBrand"), [](db::Database &db, const GuardedWrite &w) {
    guardContractRow(db, w, QStringLiteral("tContractHaBrand"), QStringLiteral("ContractHaBrandID"));
    requireListed(db, w, u"BrandId", QStringLiteral("vw_Brand"), QStringLiteral("BrandId"),
                  QStringLiteral("اين برند در اطلاعات فروشگاهها وجود ندارد"));
});
const bool s1 = db::WriteGuards::addUpdateStamp(QStringLiteral("tContract"), QStringLiteral("ContractID"));
const bool s2 = db::WriteGuards::addUpdateStamp(QStringLiteral("tContractHa"), QStringLiteral("ContractHaID"));

// ContractId: a void or final contract goes back to temporary; the super
// user's only.
const bool p1 = db::Procedures::add({
    QStringLiteral("__SP_tContract_Temporary"),
    {QStringLiteral("ContractId")},
    {},
    [](db::ProcedureContext &c) {
        const Key contract = db::ProcedureArgs::requireKey(c, u"ContractId", QStringLiteral("قرارداد"));
        // The right is checked before the contract is read, so another user learns nothing about
        // whether it exists or how it stands.
        if (!c.session().superUser())
            c.fail(kOnlySuperUser);
        db::Database &db = c.db();
        const std::optional<int> stored = storedStatus(db, QVariant::fromValue(contract));
        if (!stored)
            c.fail(goneMessage());
        if (*stored == Temporary)
            c.fail(kAlreadyTemporary);
        // The status read above is repeated in the WHERE. If it was 2 and another session has
        // changed it meanwhile, no row matches, n is 0 and the call fails as stale instead of
        // overwriting that change.
        const int n = db.exec(QStringLiteral("UPDATE tContract SET Status = ?, uUserid = ?, uDate = ?"
                                             " WHERE ContractID = ? AND Status = ?"),
                              {int(Temporary), c.session().userId,
                               db::serverToday(db),
                               QVariant::fromValue(contract), *stored});
        if (n != 1)
            c.failStale(QStringLiteral("وضعيت اين قرارداد در اين فاصله تغيير كرده است"));
    }});

} // namespace

QString lockedMessage()
{
    return QStringLiteral("اين قرارداد نهايي يا باطل شده است و قابل تغيير نمي باشد");
}

QString goneMessage()
{
    return QStringLiteral("اين قرارداد پيدا نشد");
}

// Gives an empty text when `today8` is not a date that parse8 accepts.
QString proposedEndDate(const QString &today8)
{
    const std::optional<jalali::JDate> today = jalali::parse8(today8);
    if (!today)
        return {};
    // Month 12 has 30 days in a leap year and 29 otherwise, so its length is looked up for the
    // year.
    return jalali::compose8(today->year, 12, jalali::monthLength(today->year, 12));
}

QString printSql(const db::Database &db)
{
    // The names of a contract's rows of `table` (keyed `key`), joined to
    // `names` on `link`, in the order they were entered.
    auto namesOf = [&db](const char *table, const char *key, const char *names, const char *link, const char *name) {
        // The row's key is selected beside the name only so that the joined list can be ordered by
        // it. The inner WHERE refers to v.ContractId, so the outer query must keep the alias v.
        return db::textListOf(db.engine(), QStringLiteral("tl.%1").arg(QLatin1String(name)), QStringLiteral("، "),
                              QStringLiteral("SELECT n.%3, r.%2 FROM %1 r INNER JOIN %4 n ON %5"
                                             " WHERE r.ContractID = v.ContractId ORDER BY r.%2")
                                  .arg(QLatin1String(table), QLatin1String(key), QLatin1String(name),
                                       QLatin1String(names), QLatin1String(link)),
                              QStringLiteral("tl.%1").arg(QLatin1String(key)));
    };
    // A contract without groups or brands gets an empty text instead of NULL. Both lists go in
    // through one arg call, which does not scan inserted text again for place marks.
    return QStringLiteral("SELECT v.*, COALESCE(%1, '') AS GorooheKala, COALESCE(%2, '') AS Brand"
                          " FROM Vw_ContractPrint v WHERE v.ContractId = ?")
        .arg(namesOf("tContractHa", "ContractHaID", "vw_aGorooheKala", "n.GorooheKalaSN = r.GorooheKalaID", "Dsc"),
             namesOf("tContractHaBrand", "ContractHaBrandID", "vw_Brand", "n.BrandId = r.BrandId", "BrandName"));
}

db::RecordSet printRow(db::Database &db, const QVariant &contractId)
{
    return db.query(printSql(db), {contractId});
}

int typeBox(const QVariant &typeKey, const QString &typeName)
{
    const QString name = typeName.trimmed();
    // The key is enough by itself: type 1.111 gives 0 even under another name. The name decides
    // for the other keys.
    if (Key::fromVariant(typeKey) == Key::parse(u"1.111") || name == QStringLiteral("قطعي"))
        return 0;
    if (name == QStringLiteral("اماني"))
        return 1;
    if (name == QStringLiteral("غرفه اي"))
        return 2;
    return -1;
}

} // namespace suppliers::contracts
