/*
 * Reads stored orders and decides what may be done to them, handing back facts or refusal texts
 * and writing nothing itself. The header and line checks gather their refusals from smaller
 * lookups: request dates, the origin of the stored lines and the over-order sum. A refusal
 * function answers with an empty text or list when it finds no objection. Nothing is remembered
 * between calls, so a caller that needs a figure to hold until its write must read it again with
 * the lock argument, inside its transaction.
 */
#include "orders/OrderRules.h"

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/RowLock.h"
#include "requests/RequestPick.h"

namespace orders {

namespace {

// Folds a value that gives no key and a zero key into one empty result, so a reference counts as
// set only when it names something. Two unset references then compare equal, which rowGoodsRefusal
// relies on for units.
std::optional<Key> keyOf(const QVariant &v)
{
    const auto k = Key::fromVariant(v);
    return k && !k->isZero() ? k : std::nullopt;
}

} // namespace

// The locking text is appended to the statement, so the WHERE clause has to stay last in the
// literal. Supplier, master and stage pass through keyOf and are empty when the column holds a
// zero key; the unit is read as it stands.
std::optional<StoredOrder> storedOrder(db::Database &db, const QVariant &key, bool lock)
{
    const db::RecordSet rs = db.query(QStringLiteral("SELECT SefareshSN, NoeSefaresh, Res2f, KelvandarID, PeymankarID,"
                                                     " Date, MarjaSefareshID, MarahelSefareshID, TaeedShavad, VaziateTaeed FROM tSefaresh"
                                                     " WHERE SefareshSN = ?")
                                          + db::forUpdate(db, lock),
                                      {key});
    if (rs.isEmpty())
        return std::nullopt;
    StoredOrder o;
    o.key = rs.key(0, u"SefareshSN");
    o.kind = int(rs.integer(0, u"NoeSefaresh"));
    o.status = int(rs.integer(0, u"Res2f"));
    o.unit = rs.key(0, u"KelvandarID");
    o.supplier = keyOf(rs.value(0, u"PeymankarID"));
    o.date = rs.text(0, u"Date");
    o.master = keyOf(rs.value(0, u"MarjaSefareshID"));
    o.stage = keyOf(rs.value(0, u"MarahelSefareshID"));
    o.flagged = rs.integer(0, u"TaeedShavad") == 1;
    // NULL must stay distinct from a stored number: the optional is filled only when the column
    // holds a value, so an undecided order never looks like one with decision 0.
    if (const QVariant decision = rs.value(0, u"VaziateTaeed"); decision.isValid() && !decision.isNull())
        o.decision = int(rs.integer(0, u"VaziateTaeed"));
    return o;
}

bool hasLines(db::Database &db, const QVariant &order)
{
    return !db.query(QStringLiteral("SELECT 1 FROM tSefareshHa WHERE SefareshID = ? LIMIT 1"), {order}).isEmpty();
}

// The table lives in another database, and a table name cannot be a bound parameter, so it is put
// into the text while the order key stays bound.
bool permitsRegistered(db::Database &db, const QVariant &order)
{
    const QString plans = db::ProcedureArgs::table(db, QStringLiteral("Anbar"), QStringLiteral("aBarnameh"));
    return !db.query(QStringLiteral("SELECT 1 FROM %1 WHERE SefareshID = ? LIMIT 1").arg(plans), {order}).isEmpty();
}

// Compares with <= and not ==, so a status of 0 is as open as 1, while 2 and up need the super
// user.
bool editable(const db::Session &session, int status)
{
    return status <= Temporary || session.superUser();
}

// Looks at invoices first, then permits, then orders placed under this one, and returns at the
// first hit, so the user sees one reason at a time. With a line given, the order key is not used
// at all.
QString deleteRefusal(db::Database &db, const QVariant &order, const QVariant &line)
{
    const bool oneLine = line.isValid() && !line.isNull();
    // Both forms hold exactly one placeholder, so the same one-value list fits either query: the
    // line's key directly, or the order's key inside the subquery. A second placeholder here would
    // break the bindings below.
    const QString lines = oneLine ? QStringLiteral("?") : QStringLiteral("SELECT l.SefareshHaSN FROM tSefareshHa l WHERE l.SefareshID = ?");
    const QVariant which = oneLine ? line : order;
    if (!db.query(QStringLiteral("SELECT 1 FROM tFactorHa WHERE SefareshHaID IN (%1) LIMIT 1").arg(lines), {which})
             .isEmpty())
        return oneLine ? QStringLiteral("براي اين رديف سفارش فاكتور ثبت شده است و حذف نمي شود")
                       : QStringLiteral("براي اين سفارش فاكتور ثبت شده است و حذف نمي شود");
    const QString permits = db::ProcedureArgs::table(db, QStringLiteral("Anbar"), QStringLiteral("aRadifeBarnameh"));
    if (!db.query(QStringLiteral("SELECT 1 FROM %1 WHERE SefareshHaID IN (%2) LIMIT 1").arg(permits, lines), {which})
             .isEmpty())
        return oneLine ? QStringLiteral("براي اين رديف سفارش مجوز خريد ثبت شده است و حذف نمي شود")
                       : QStringLiteral("براي اين سفارش مجوز خريد ثبت شده است و حذف نمي شود");
    // These two checks concern the order as a whole. The first catches a permit header that names
    // the order even if no permit row names one of its lines.
    if (!oneLine) {
        if (permitsRegistered(db, order))
            return QStringLiteral("براي اين سفارش مجوز خريد ثبت شده است و حذف نمي شود");
        if (!db.query(QStringLiteral("SELECT 1 FROM tSefaresh WHERE MarjaSefareshID = ? LIMIT 1"), {order}).isEmpty())
            return QStringLiteral("سفارشهايي طبق اين سفارش ثبت شده است و حذف نمي شود");
    }
    return {};
}

// The last figure is what may still be ordered, not the excess. With 100 approved and 80 ordered
// it shows 30; with 115 already ordered it shows -5.
QString OverOrder::message() const
{
    return QStringList{QStringLiteral("مجموع سفارش از 10 مقدار درخواست بيشتر مي شود."),
                       QStringLiteral("مقدار درخواست : ") + approved.toString(),
                       QStringLiteral("مجموع سفارش قبلي : ") + ordered.toString(),
                       QStringLiteral("سفارش جديد : ") + quantity.toString(),
                       QStringLiteral("حداكثر سفارش ممكن : ") + (limit() - ordered).toString()}
        .join(QStringLiteral("\r\n"));
}

// Only gathers the figures; exceeds() gives the verdict. With 100 approved and 80 on other lines,
// a quantity of 30 reaches the limit of 110 and passes, while 31 is refused. The request row is
// read, and locked if asked, before the other lines are summed, so a second locked call waits
// before it sums.
std::optional<OverOrder> overOrder(db::Database &db, Key requestRow, const QVariant &line, Decimal quantity, bool lock)
{
    const QVariant row = QVariant::fromValue(requestRow);
    const db::RecordSet rs = db.query(
        QStringLiteral("SELECT TedadTasvib FROM tDarkhastHa WHERE DarkhastHaSN = ?") + db::forUpdate(db, lock),
        {row});
    if (rs.isEmpty())
        return std::nullopt;
    OverOrder o;
    o.approved = rs.decimal(0, u"TedadTasvib");
    o.quantity = quantity;
    // Summed here, exactly: SQLite keeps the quantities as REAL.
    const QVariant exclude = line.isValid() && !line.isNull() ? line : QVariant(QVariant::fromValue(Key()));
    // In SQL a comparison with NULL is never true, so binding a null line key here would drop
    // every row and leave the sum at zero. That is why a default key stands in for a line not
    // given.
    const db::RecordSet others =
        db.query(QStringLiteral("SELECT Tedad FROM tSefareshHa WHERE DarkhastHaID = ? AND SefareshHaSN <> ?"),
                 {row, exclude});
    for (int r = 0; r < others.rowCount(); ++r)
        o.ordered += others.decimal(r, u"Tedad");
    return o;
}

// MIN over no rows is NULL, which becomes an empty text here. Lines without a request row fall out
// through the inner joins and do not affect the date.
QString earliestRequest(db::Database &db, const QVariant &order)
{
    return db.scalar(QStringLiteral("SELECT MIN(d.Date) FROM tSefareshHa s"
                                    " INNER JOIN tDarkhastHa h ON s.DarkhastHaID = h.DarkhastHaSN"
                                    " INNER JOIN tDarkhast d ON h.DarkhastID = d.DarkhastSN"
                                    " WHERE s.SefareshID = ?"),
                     {order})
        .toString();
}

QString requestDate(db::Database &db, Key requestRow)
{
    return db.scalar(QStringLiteral("SELECT d.Date FROM tDarkhast d INNER JOIN tDarkhastHa h ON d.DarkhastSN = h.DarkhastID"
                                    " WHERE h.DarkhastHaSN = ?"),
                     {QVariant::fromValue(requestRow)})
        .toString()
        .trimmed();
}

// COUNT of a column skips NULLs, so FromRequests counts only lines that name a request row. Three
// lines of which one names a request give true; only when none does is the answer false.
std::optional<bool> linesFromRequests(db::Database &db, const QVariant &order)
{
    const db::RecordSet rs = db.query(QStringLiteral("SELECT COUNT(*) AS Lines, COUNT(DarkhastHaID) AS FromRequests"
                                                     " FROM tSefareshHa WHERE SefareshID = ?"),
                                      {order});
    if (rs.integer(0, u"Lines") == 0)
        return std::nullopt;
    return rs.integer(0, u"FromRequests") > 0;
}

QStringList headerRefusals(db::Database &db, const HeaderDraft &d)
{
    QStringList why;
    // The else makes this branch report one refusal at most. It returns before the line and
    // request checks, which do not apply to this kind. Dates are compared as text, which follows
    // the calendar only while they are fixed-width and year first.
    if (d.kind == SendReceive) {
        if (d.date > d.today)
            why << kLaterThanToday;
        else if (!d.master || !d.stage)
            why << kMasterAndStage;
        return why;
    }
    if (d.kind == Master) {
        if (d.date > d.today)
            why << kLaterThanToday;
        if (!requests::orderableOn(earliestRequest(db, d.key), d.date))
            why << kBeforeRequest;
        return why;
    }
    // Stored lines fix how the order was made: lines from requests rule out a master or stage, and
    // lines without requests need both. An order without lines skips this, so its header may still
    // switch between the two.
    if (const auto fromRequests = linesFromRequests(db, d.key)) {
        if ((*fromRequests && (d.master || d.stage)) || (!*fromRequests && (!d.master || !d.stage)))
            why << kRemoveLinesFirst;
    }
    // Both flags are bool, so this catches exactly one of the two being chosen. Neither is fine
    // for a plain order.
    if (d.master != d.stage)
        why << kMasterAndStage;
    if (!requests::orderableOn(earliestRequest(db, d.key), d.date))
        why << kBeforeRequest;
    return why;
}

QStringList lineRefusals(db::Database &db, const LineDraft &d)
{
    QStringList why;
    if (d.kind == SendReceive)
        return why;
    if (d.orderDate > d.today)
        why << kLaterThanToday;
    // A plain order under a master may have lines without a request row, so it skips this block.
    // If such a line does name one, the quantity check below still applies.
    if (d.kind == Master || !d.underMaster) {
        if (!d.requestRow)
            why << (d.kind == Master ? kMasterByRequest : kPlainByRequest);
        else if (!requests::orderableOn(requestDate(db, *d.requestRow), d.orderDate))
            why << kBeforeRequest;
    }
    // A master's lines are bounded by the picker; the server still judges
    // them by the over-order rule.
    if (d.requestRow && d.kind != Master) {
        // Read without a lock because this only informs the user; the figures can change before
        // the write. A request row that no longer exists gives no figures and adds no refusal
        // here.
        if (const auto o = overOrder(db, *d.requestRow, d.line, d.quantity, false); o && o->exceeds())
            why << o->message();
    }
    return why;
}

Condition mastersOffered(int kind, Key unit)
{
    Condition c{QStringLiteral("NoeSefaresh = ? AND KelvandarID = ?"), {int(Master), QVariant::fromValue(unit)}};
    if (kind == SendReceive)
        c.sql += QStringLiteral(" AND COALESCE(Res2f, 1) = 1");
    return c;
}

// The text is joined to a caller's own condition with AND, so the unrestricted case returns a
// condition that is true for every row and not an empty string, which would leave the AND
// dangling.
Condition goodsOffered(int kind, const std::optional<Key> &group)
{
    if (group)
        return {QStringLiteral("ISActive = 1 AND GorooheKalaID = ?"), {QVariant::fromValue(*group)}};
    return {kind == Master ? QStringLiteral("ISActive = 1") : QStringLiteral("1 = 1"), {}};
}

QString rowGoodsRefusal(db::Database &db, Key requestRow, int kind, const std::optional<Key> &goods,
                        const std::optional<Key> &unit)
{
    const db::RecordSet row = db.query(QStringLiteral("SELECT GorooheKalaID, KalaID, VahedeSanjeshID FROM tDarkhastHa"
                                                      " WHERE DarkhastHaSN = ?"),
                                       {QVariant::fromValue(requestRow)});
    if (row.isEmpty())
        return QStringLiteral("رديف درخواست اين سفارش پيدا نشد");
    const auto rowGoods = keyOf(row.value(0, u"KalaID"));
    const auto rowGroup = keyOf(row.value(0, u"GorooheKalaID"));
    // Without goods the unit is not looked at: the line passes if the request row has no coded
    // goods and is refused if it has.
    if (!goods)
        return rowGoods ? kNotTheRowsGoods : QString();
    const QVariant goodsUnit = db.scalar(QStringLiteral("SELECT VahedeSanjeshID FROM vw_aKala WHERE KalaSN = ?"),
                                         {QVariant::fromValue(*goods)});
    const bool ownUnit = unit && keyOf(goodsUnit) == unit;
    // When neither the row nor the line has a unit, the two empty values match and the line
    // passes.
    if (rowGoods && *rowGoods == *goods)
        return ownUnit || keyOf(row.value(0, u"VahedeSanjeshID")) == unit ? QString() : kNotTheRowsGoods;
    // Another goods: where the picker leaves the goods open, one of its list.
    if (rowGoods && (kind == Master || !rowGroup))
        return kNotTheRowsGoods;
    // The goods key is bound before the condition's own values because its placeholder comes first
    // in the joined text.
    const Condition offered = goodsOffered(kind, rowGroup);
    const bool listed = !db.query(QStringLiteral("SELECT KalaSN FROM vw_aKala WHERE KalaSN = ? AND ") + offered.sql,
                                  QVariantList{QVariant::fromValue(*goods)} + offered.params)
                             .isEmpty();
    return listed && ownUnit ? QString() : kNotTheRowsGoods;
}

int standardDuration(db::Database &db, const QVariant &stage)
{
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT ModatStandard FROM tMarahelSefaresh WHERE MarahelSefareshSN = ?"), {stage});
    return rs.isEmpty() ? 0 : int(rs.integer(0, u"ModatStandard"));
}

// For 1399 yy is 99, giving 1990001 to 1999999. The last number is first + 9998, so a year holds
// 9999 numbers and never runs into the next year's range.
db::Numbering::Series numberSeries(Key unit, int year)
{
    // The remainder of a negative year is negative in C++; adding 100 and reducing again keeps yy
    // within 0 to 99.
    const qint64 yy = ((year % 100) + 100) % 100;
    const qint64 first = (100 + yy) * 10000 + 1;
    db::Numbering::Series s;
    s.table = QStringLiteral("tSefaresh");
    s.column = QStringLiteral("SefareshNO");
    s.lockTable = QStringLiteral("tSefareshNumberBase");
    // Unit and year share one base: unit 3 in 1405 gives 305. The factor 100 leaves room for yy,
    // so two units cannot meet on the same base.
    s.base = unit.units() * 100 + yy;
    s.first = first;
    s.last = first + 9998;
    s.digits = true;
    return s;
}

db::Numbering::Scope numberScope(Key unit)
{
    return {QStringLiteral("KelvandarID"), QVariant::fromValue(unit)};
}

} // namespace orders
