/*
 * Computes the net price and margin of price list rows, judges them against the site's thresholds,
 * and reads lists and stages from the database. A row's values become RowPrices, finalPrice and
 * margin work on those, and checkMargin turns the result into a verdict that marginRefusal words
 * for the user. The stage functions share one column list and one reader, so they treat an empty
 * result alike. Nothing is written or cached here: each lookup queries the database again.
 */
#include "suppliers/PriceLists.h"

#include "db/Database.h"
#include "db/Preferences.h"
#include "db/RowLock.h"

namespace suppliers::pricelists {

namespace {

Key parsed(QStringView text)
{
    return Key::parse(text).value();
}

// NULL and a zero key both read as empty, so callers have one test for a missing reference. It
// reads row 0 and relies on the caller having ruled out an empty result.
std::optional<Key> optionalKey(const db::RecordSet &rs, QStringView column)
{
    const QVariant v = rs.value(0, column);
    if (v.isNull())
        return std::nullopt;
    const Key k = rs.key(0, column);
    if (k.isZero())
        return std::nullopt;
    return k;
}

const Decimal kHundred = Decimal(100);

Decimal saleAfterDiscount(const RowPrices &r)
{
    return r.salePrice - Decimal::mulDiv(r.salePrice, r.saleDiscountPercent, kHundred);
}

std::optional<Stage> stageOf(const db::RecordSet &rs)
{
    if (rs.isEmpty())
        return std::nullopt;
    return Stage{rs.key(0, u"StatusId"), int(rs.integer(0, u"Code")), rs.integer(0, u"EndStatus") == 1};
}

const QString kStageColumns = QStringLiteral("SELECT StatusId, Code, EndStatus FROM Status");

} // namespace

Key nationalScope()
{
    return parsed(u"1.101");
}
Key firmPurchaseType()
{
    return parsed(u"1.111");
}
Key consignmentType()
{
    return parsed(u"2.111");
}
Key boothType()
{
    return parsed(u"3.111");
}

db::Numbering::Series numberSeries(int year)
{
    // The arithmetic is 64-bit. Year 1399 gives yy 99 and the range 99100000 to 99999999; year
    // 1400 gives yy 0 and the range 100000 to 999999.
    const qint64 yy = year % 100;
    return {QStringLiteral("tGharardad"), QStringLiteral("GharardadNO"), QStringLiteral("tGharardadNumberBase"), yy,
            yy * 1000000 + 100000,        yy * 1000000 + 999999};
}

std::optional<int> yearOf(const QString &date)
{
    bool ok = false;
    const int year = date.left(4).toInt(&ok);
    // The date must be eight characters long, so one written with separators is refused. Only the
    // year digits are checked, not the month and day.
    if (date.size() != 8 || !ok || year <= 0)
        return std::nullopt;
    return year;
}

Decimal finalPrice(const RowPrices &r)
{
    // Both percentages are taken of the gross price; the VAT percentage is not applied to the
    // discounted amount.
    return r.price - r.discount - Decimal::mulDiv(r.price, r.discountPercent, kHundred) + r.vat
        + Decimal::mulDiv(r.price, r.vatPercent, kHundred);
}

std::optional<Decimal> margin(const RowPrices &r)
{
    // The margin divides by the discounted sale price, whereas the printed list form divides by
    // the undiscounted one, so the two percentages can differ for the same row.
    const Decimal sale = saleAfterDiscount(r);
    if (sale.isZero())
        return std::nullopt;
    return Decimal::mulDiv(sale - finalPrice(r), kHundred, sale);
}

MarginVerdict checkMargin(const RowPrices &row, std::optional<Decimal> minValue, std::optional<Decimal> minWarning)
{
    const std::optional<Decimal> m = margin(row);
    if (!m)
        return MarginVerdict::NoConsumerPrice;
    // Refusal is tested before the question, and both comparisons are strict. With a minimum of 10
    // and a warning of 15, a margin of 9 is refused, 10 asks and 15 is accepted.
    if (minValue && *m < *minValue)
        return MarginVerdict::Refuse;
    if (minWarning && *m < *minWarning)
        return MarginVerdict::Ask;
    return MarginVerdict::Accept;
}

MarginThresholds marginThresholds(db::Database &db)
{
    // A missing preference stays empty instead of becoming 0, because a threshold of 0 would still
    // refuse negative margins.
    const auto percent = [](std::optional<qint64> v) {
        return v ? std::optional<Decimal>(Decimal::fromWhole(*v)) : std::nullopt;
    };
    return {percent(db::preferences::minMarginValue(db)), percent(db::preferences::minMarginWarning(db))};
}

QString marginRefusal(const RowPrices &row, const MarginThresholds &t)
{
    // This has to come before the margin check: a negative net price raises the margin, so the
    // minimum would not catch it. With S = 100 and F = -10, S - F is 110, more than the sale price
    // itself.
    if (finalPrice(row).isNegative())
        return QStringLiteral("قيمت خالص اين كالا كمتر از صفر مي شود: تخفيف آن از بهاي خريد و عوارض بيشتر است");
    // No warning threshold is passed, so Ask cannot come back here; that question is worded by
    // marginQuestion. Refuse is returned only when minValue is set, which is why its case may
    // dereference it.
    switch (checkMargin(row, t.minValue, std::nullopt)) {
    case MarginVerdict::NoConsumerPrice: return QStringLiteral("قيمت مصرف كننده اين كالا وارد نشده است");
    case MarginVerdict::Refuse: return QStringLiteral("حاشيه سود اين كالا كمتر از %1 است").arg(t.minValue->toString(0));
    case MarginVerdict::Ask:
    case MarginVerdict::Accept: break;
    }
    return {};
}

QString marginQuestion(const MarginThresholds &t)
{
    return QStringLiteral("حاشيه سود اين كالا كمتراز %1 است آيا ادامه مي دهيد؟")
        .arg(t.minWarning.value_or(Decimal()).toString(0));
}

// Keep these names in step with the ones rowPrices reads; a price column missing here would not
// count as one the margin follows.
QStringList marginColumns()
{
    return {QStringLiteral("Price"),
            QStringLiteral("Discount"),
            QStringLiteral("DiscountPercent"),
            QStringLiteral("Vat"),
            QStringLiteral("VatPercent"),
            QStringLiteral("SalePrice"),
            QStringLiteral("SaleDiscountPercent")};
}

RowPrices rowPrices(const QVariantMap &row, bool local)
{
    // Names are matched without regard to case, and a column absent from the map counts as 0. A
    // caller holding a partial row must therefore merge in the stored values first, or the margin
    // is judged on zeros.
    const auto value = [&row](const char *column) {
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (it.key().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return Decimal::fromVariantOrZero(it.value());
        return Decimal();
    };
    // The values fill RowPrices by position, so their order must follow its fields. A local row
    // gets a sale discount of 0 even if the map holds one.
    return {value("Price"),
            value("Discount"),
            value("DiscountPercent"),
            value("Vat"),
            value("VatPercent"),
            value("SalePrice"),
            local ? Decimal() : value("SaleDiscountPercent")};
}

std::optional<StoredList> storedList(db::Database &db, const QVariant &key, bool lock)
{
    // The lock text goes at the end of the statement, after the WHERE clause. A production
    // contract's key gives the same empty result as an unknown key.
    const db::RecordSet rs = db.query(QStringLiteral("SELECT GharardadSN, GharardadNO, Vaziyat, StatusId, ParentId,"
                                                     " LimitId, NoeGharardadID, Version FROM tGharardad"
                                                     " WHERE GharardadSN = ? AND IsProduction = 0")
                                          + db::forUpdate(db, lock),
                                      {key});
    if (rs.isEmpty())
        return std::nullopt;
    StoredList l;
    l.key = rs.key(0, u"GharardadSN");
    l.number = rs.integer(0, u"GharardadNO");
    l.vaziyat = int(rs.integer(0, u"Vaziyat"));
    l.stage = optionalKey(rs, u"StatusId");
    l.parent = optionalKey(rs, u"ParentId");
    l.scope = optionalKey(rs, u"LimitId");
    l.type = optionalKey(rs, u"NoeGharardadID");
    l.version = int(rs.integer(0, u"Version"));
    return l;
}

bool hasRows(db::Database &db, const QVariant &key)
{
    // Unlike storedList, this does not look at the header, so it does not tell a price list from a
    // production contract.
    return !db.query(QStringLiteral("SELECT 1 FROM tGharardadHa WHERE GharardadId = ? LIMIT 1"), {key}).isEmpty();
}

std::optional<Stage> stage(db::Database &db, const QVariant &id)
{
    return stageOf(db.query(kStageColumns + QStringLiteral(" WHERE StatusId = ?"), {id}));
}

std::optional<Stage> firstStage(db::Database &db)
{
    return stageOf(db.query(kStageColumns + QStringLiteral(" ORDER BY Code LIMIT 1")));
}

std::optional<Stage> nextStage(db::Database &db, const Stage &from)
{
    // The end stage is the last: nothing is sent past it.
    if (from.end)
        return std::nullopt;
    // Codes need not be consecutive: with codes 10, 20 and 40, the stage after 20 is 40. The
    // comparison is strict, so a stage sharing the current code is passed over.
    return stageOf(db.query(kStageColumns + QStringLiteral(" WHERE Code > ? ORDER BY Code LIMIT 1"), {from.code}));
}

std::optional<Stage> previousStage(db::Database &db, const Stage &from)
{
    // The descending order picks the nearest lower code; ascending, stage 3 of 1, 2, 3 would go
    // back to 1 instead of 2. The end stage is not barred from stepping back.
    return stageOf(db.query(kStageColumns + QStringLiteral(" WHERE Code < ? ORDER BY Code DESC LIMIT 1"), {from.code}));
}

bool actsAt(db::Database &db, int user, const Key &stage)
{
    // A row in StatusChanges pairing the stage with the user is what grants the right to act
    // there.
    return !db.query(QStringLiteral("SELECT 1 FROM StatusChanges WHERE StatusId = ? AND Userid = ?"),
                     {QVariant::fromValue(stage), user})
                .isEmpty();
}

std::optional<Condition> storeServerScope(const QString &serverName, const QString &centralServer,
                                          const QString &listKey)
{
    const QString central = centralServer.trimmed();
    const QString server = serverName.trimmed();
    if (central.isEmpty() || server.compare(central, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // EXISTS keeps a list assigned to several matching stores from appearing more than once, as a
    // join would. listKey goes into the SQL text itself, so it must be a column name from code,
    // never user input; the server name is bound as a value.
    return Condition{QStringLiteral("EXISTS (SELECT 1 FROM tGharardadKelvandar GT INNER JOIN tKelvandar T"
                                    " ON T.KelvandarSN = GT.KelvandarID"
                                    " WHERE GT.GharardadID = %1 AND T.res1f = ?)")
                         .arg(listKey),
                     {server}};
}

} // namespace suppliers::pricelists
