/*
 * Judges whether a permit may stand as it is, answering with the message to show or with an empty
 * string when nothing speaks against it. contentRefusal takes a stored permit through the whole
 * path: it loads the header, judges it, then sends the stored rows one by one through rowRefusal.
 * The first check that fails ends the judgement, and some later checks rely on earlier ones having
 * passed. The code only reads from the database it is given and keeps no state.
 */
#include "permits/PermitContent.h"

#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/ServerToday.h"
#include "permits/PermitRules.h"
#include "permits/StoredPermit.h"
#include "requests/RequestRules.h"
#include "requests/StageGoodsLists.h"

namespace permits {

namespace {

// A null or zero key names nothing, and neither does a negative one.
bool named(const QVariant &v)
{
    return Key::fromVariantOrZero(v).units() > 0;
}

// Compares as keys and not as variants, so the type a value arrived in does not matter. Null and
// zero count as equal.
bool sameKey(const QVariant &a, const QVariant &b)
{
    return Key::fromVariantOrZero(a) == Key::fromVariantOrZero(b);
}

// A transfer permit's request: an approved transfer request that no other
// transfer permit names, whose requesting warehouse the permit keeps.
QString transferRequestRefusal(db::Database &db, const PermitHeader &h, const QVariant &self)
{
    // The check shared with the other permit type comes first; the status and warehouse of the
    // request are read only once it has passed.
    if (const QString why = requestRefusal(db, h.request, h.type, self); !why.isEmpty())
        return why;
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT Vaziat, FAnbarID FROM tDarkhast WHERE DarkhastSN = ?"), {h.request});
    if (rs.integer(0, u"Vaziat") != requests::Approved)
        return QStringLiteral("مجوز انتقال فقط از درخواست انتقال تصويب شده تنظيم مي شود");
    if (!sameKey(rs.value(0, u"FAnbarID"), h.fromWarehouse))
        return QStringLiteral("انبار متقاضي مجوز همان انبار متقاضي درخواست آن است");
    return {};
}

// What the rows of live transfer permits naming the request row ask of it,
// the row `row` counted as it is written, is no more than the row's
// approved quantity. Summed here, exactly: SQLite keeps the quantities as
// REAL. Only the permit that names the request names its rows, and the
// write holds that permit's header.
QString withinRequestRow(db::Database &db, const PermitRow &row)
{
    // Without a source row there is no approved quantity to compare with. rowRefusal has already
    // refused such a row before it calls this.
    const db::RecordSet source =
        db.query(QStringLiteral("SELECT TedadTasvib FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row.source});
    if (source.isEmpty())
        return {};
    // A new row has no key yet. In SQL a comparison with NULL is never true, so a null here would
    // drop all the other rows from the sum; the zero key keeps them in.
    const QVariant self = row.key.isNull() || !row.key.isValid() ? QVariant::fromValue(Key()) : row.key;
    const db::RecordSet others = db.query(
        QStringLiteral("SELECT h.Tedad FROM tMojavezHa h INNER JOIN tMojavez m ON m.MojavezSN = h.MojavezID"
                       " WHERE h.DarkhastHaID = ? AND m.MojavezType = ? AND m.Vaziat <> ? AND h.MojavezHaSN <> ?"),
        {row.source, int(Transfer), int(Cancelled), self});
    // The sum starts from the quantity being written, and the query leaves out the stored copy of
    // this row, so a changed row is not counted twice.
    Decimal asked = row.quantity;
    for (int i = 0; i < others.rowCount(); ++i)
        asked += others.decimal(i, u"Tedad");
    const Decimal approved = source.decimal(0, u"TedadTasvib");
    // With 10 approved, other rows of 4 and 3 and this one of 5, asked is 12 and the row is
    // refused. The message gives what was left for it: 10 - (12 - 5) = 3. Exactly 10 would pass.
    if (asked > approved)
        return QStringLiteral("مقدار رديفهاي مجوز از مقدار تصويبي رديف درخواست بيشتر است. مانده : %1")
            .arg((approved - (asked - row.quantity)).toString());
    return {};
}

} // namespace

// Reads the header in the form the checks take, or nullopt when there is no such permit. Keys and
// date stay variants, so an empty column remains visible to the checks.
std::optional<PermitHeader> storedHeader(db::Database &db, const QVariant &permit)
{
    const db::RecordSet rs = db.query(QStringLiteral("SELECT MojavezType, TKhadamatID, DepID, Date, FAnbarID, TAnbarID,"
                                                     " TarafeSanadID, DarkhastID FROM tMojavez WHERE MojavezSN = ?"),
                                      {permit});
    if (rs.isEmpty())
        return std::nullopt;
    PermitHeader h;
    h.type = int(rs.integer(0, u"MojavezType"));
    h.kind = rs.value(0, u"TKhadamatID");
    h.department = rs.value(0, u"DepID");
    h.date = rs.value(0, u"Date");
    h.fromWarehouse = rs.value(0, u"FAnbarID");
    h.toWarehouse = rs.value(0, u"TAnbarID");
    h.party = rs.value(0, u"TarafeSanadID");
    h.request = rs.value(0, u"DarkhastID");
    return h;
}

// Judges the date, then the missing fields, then the request. `self` is the permit's own key,
// handed on to the request checks so that they can tell it from other permits.
QString headerRefusal(db::Database &db, const PermitHeader &h, const QVariant &self)
{
    const QString date = h.date.toString().trimmed();
    if (!jalali::parse8(date))
        return QStringLiteral("تاريخ مجوز نادرست است");
    // Comparing the texts works because parse8 has accepted the date: year-first digits sort like
    // the calendar. Today itself is allowed; with today 14030517, 14030518 is refused.
    if (date > db::clockToday())
        return QStringLiteral("تاريخ مجوز از تاريخ روز جلوتر است.");
    // Missing fields are gathered into one message, a line for each, so the user can fill them all
    // at once. Which fields are required depends on the type.
    const QStringList gaps = headerGaps(h.type, {h.department, h.fromWarehouse, h.toWarehouse, h.request, h.party});
    if (!gaps.isEmpty())
        return gaps.join(u'\n');
    // A transfer permit is finished here. The rule below, that the receiving party is a project,
    // applies only to the other type.
    if (h.type == Transfer)
        return transferRequestRefusal(db, h, self);
    if (db.query(QStringLiteral("SELECT 1 FROM vw_aTarafeSanad WHERE TarafeSanadSN = ? AND IsProjeh = 1"), {h.party})
            .isEmpty())
        return QStringLiteral("طرف سند گيرنده مجوز تحويل اماني بايد پروژه باشد");
    return requestRefusal(db, h.request, h.type, self);
}

// Judges one row against its header, whether the row is stored or about to be written. The cheap
// checks on the row's own values come before those that query the database.
QString rowRefusal(db::Database &db, const PermitHeader &h, const PermitRow &row)
{
    if (!named(row.group))
        return QStringLiteral("گروه كالا انتخاب نشده است");
    if (!(row.quantity > Decimal()))
        return QStringLiteral("مقدار رديف مجوز بايد بيشتر از صفر باشد");
    // Both ends are allowed: for a quantity of 5, an approved 0 or 5 passes, while 6 or -1 is
    // refused.
    if (row.approved > row.quantity || row.approved < Decimal())
        return QStringLiteral("مقدار تصويبي بايد بين صفر و مقدار رديف باشد");
    // Goods are optional: a row may name only its group, and then there is nothing to look up.
    if (named(row.goods)) {
        // The goods list of the row: the active goods of its group, on a
        // trust permit those the sending warehouse holds.
        requests::StageConfig lists;
        lists.type = h.type;
        lists.goodsSource = h.type == Trust ? requests::GoodsSource::SendingWarehouse : requests::GoodsSource::Group;
        if (!requests::goodsOffered(db, lists, Key::fromVariantOrZero(h.kind), row.group, row.goods, h.fromWarehouse))
            return h.type == Trust ? QStringLiteral("اين كالا از كالاهاي فعال اين گروه در انبار فرستنده نيست")
                                   : QStringLiteral("اين كالا از كالاهاي فعال اين گروه نيست");
    }
    // This must come before withinRequestRow, which compares quantities only and does not ask
    // which request the source row belongs to.
    if (h.type == Transfer && named(row.source)
        && db.query(QStringLiteral("SELECT 1 FROM tDarkhastHa WHERE DarkhastHaSN = ? AND DarkhastID = ?"),
                    {row.source, h.request})
               .isEmpty())
        return QStringLiteral("رديف درخواست اين رديف از درخواست اين مجوز نيست");
    if (h.type == Transfer && named(row.source))
        return withinRequestRow(db, row);
    return {};
}

// Judges the stored rows in key order and stops at the first one refused. The number in the
// message is the position in that order, counted from 1, and not the row's key. Each row carries
// its key, so two rows of 4 and 3 on the same source are judged at 7 both times.
QString rowsRefusal(db::Database &db, const PermitHeader &h, const QVariant &permit)
{
    const db::RecordSet rows =
        db.query(QStringLiteral("SELECT MojavezHaSN, GorooheKalaID, KalaID, DarkhastHaID, Tedad,"
                                " TedadTasvib FROM tMojavezHa WHERE MojavezID = ? ORDER BY MojavezHaSN"),
                 {permit});
    for (int i = 0; i < rows.rowCount(); ++i) {
        const PermitRow row{rows.value(i, u"GorooheKalaID"), rows.value(i, u"KalaID"),
                            rows.value(i, u"DarkhastHaID"),  rows.decimal(i, u"Tedad"),
                            rows.decimal(i, u"TedadTasvib"), rows.value(i, u"MojavezHaSN")};
        if (const QString why = rowRefusal(db, h, row); !why.isEmpty())
            return QStringLiteral("رديف %1: %2").arg(i + 1).arg(why);
    }
    return {};
}

// The rows are judged against the stored header, and only after that header has been accepted.
QString contentRefusal(db::Database &db, const QVariant &permit)
{
    const auto h = storedHeader(db, permit);
    if (!h)
        return QStringLiteral("اين مجوز پيدا نشد");
    if (const QString why = headerRefusal(db, *h, permit); !why.isEmpty())
        return why;
    return rowsRefusal(db, *h, permit);
}

// True when the user has an enabled access row for this kind, department, type and company with
// res2f set; no such row means false. The company is matched against Res4f, so companyId stands
// last in the values, unlike in the parameters.
bool usesGoodsGroups(db::Database &db, int userId, int companyId, const QVariant &kind, const QVariant &department,
                     int type)
{
    return !db.query(QStringLiteral("SELECT 1 FROM tDastresiDarkhast a WHERE a.UserID = ? AND a.TKhadamatID = ?"
                                    " AND a.DepID = ? AND a.DarkhastType = ? AND a.Res4f = ? AND a.Disabled = 0"
                                    " AND a.res2f = 1"),
                     {userId, kind, department, type, companyId})
                .isEmpty();
}

} // namespace permits
