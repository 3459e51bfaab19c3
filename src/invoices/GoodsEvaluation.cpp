/*
 * Sets the goods of an invoice or a cheque request against what the same unit bought and received
 * during the year before. invoiceSubject or requestSubject finds the invoices, the unit and the
 * period; historyOf loads the goods with their purchases and receipts; bySource and
 * lastHighestLowest then turn that history into table rows without using the database. The period
 * is optional, because a stored date may not parse, and a caller has to check it before asking for
 * the history. Dates are eight-digit Jalali texts, so comparing them as text puts them in time
 * order.
 */
#include "invoices/GoodsEvaluation.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/JalaliCalendar.h"

#include <QMap>
#include <algorithm>
#include <limits>
#include <tuple>

namespace invoices::evaluation {

namespace {

// The Unicode right-to-left embedding mark; it leads the texts below so that Persian mixed with
// digits and slashes is laid out from right to left.
const QChar kEmbedding(0x202B);

using db::dv;
using db::dvOrNull;
using db::kv;

// Three give "?, ?, ?". None gives an empty text, which would not do inside IN (), so historyOf
// returns early without invoices.
QString marks(qsizetype n)
{
    QStringList m;
    m.fill(QStringLiteral("?"), n);
    return m.join(QStringLiteral(", "));
}

QVariantList keys(const QList<Key> &list)
{
    QVariantList out;
    for (Key k : list)
        out.append(kv(k));
    return out;
}

// The average of the values, or nullopt for none.
std::optional<Decimal> average(Decimal sum, int count)
{
    // A plain mean of the values, not weighted by quantity: unit prices 100 and 200 give 150
    // however much was bought at each.
    return count > 0 ? std::optional<Decimal>(sum / Decimal(count)) : std::nullopt;
}

// Ordering of purchases and receipts in time: date, then the later key.
bool earlier(const Purchase &a, const Purchase &b)
{
    // The keys break ties within a day, so the choice of the latest does not depend on the order
    // in which the rows arrive.
    return std::tie(a.date, a.invoice, a.line) < std::tie(b.date, b.invoice, b.line);
}
bool earlier(const Receipt &a, const Receipt &b)
{
    return std::tie(a.date, a.document, a.row) < std::tie(b.date, b.document, b.row);
}

} // namespace

std::optional<Period> periodEndingOn(QStringView date)
{
    const auto end = jalali::parse8(date);
    // Year 1 is refused as well, since its period would have to begin in year 0.
    if (!end || end->year < 2)
        return std::nullopt;
    // A year earlier is never a leap year when this one is: Esfand 30 has
    // no twin there.
    const int day = (end->month == 12 && end->day == 30) ? 29 : end->day;
    // 14031230 gives 14021229 to 14031230, and 14040515 gives 14030515 to 14040515. historyOf
    // counts both end days.
    return Period{jalali::compose8(end->year - 1, end->month, day), jalali::compose8(*end)};
}

// The confirmation date wins; one of blanks counts as missing and the request date is taken
// instead.
QString requestPeriodEnd(const QString &confirmed, const QString &requested)
{
    const QString c = confirmed.trimmed();
    return c.isEmpty() ? requested.trimmed() : c;
}

QString footnoteText()
{
    return QStringLiteral("*   حداقل ، حداكثر  و ميانگين ها ، مربوط به يك سال اخير مي باشد");
}

QString footnote(const Period &period)
{
    return kEmbedding + footnoteText() + QStringLiteral("(از تاريخ ") + jalali::toSlash(period.from)
        + QStringLiteral(" تا تاريخ") + jalali::toSlash(period.to) + QStringLiteral(")");
}

// Nothing is put between the two parts, so the caption has to bring its own colon or space.
QString referenceLine(const QString &caption, const QString &value)
{
    return kEmbedding + caption + value;
}

std::optional<Subject> invoiceSubject(db::Database &db, Key invoice)
{
    const db::RecordSet r =
        db.query(QStringLiteral("SELECT KelvandarID, FactorNO, Date FROM tFactor WHERE FactorSN = ?"), {kv(invoice)});
    if (r.isEmpty())
        return std::nullopt;
    // A date that does not parse leaves the period empty but still gives a subject; nullopt is
    // returned just for a missing invoice.
    return Subject{{invoice}, r.key(0, u"KelvandarID"), r.text(0, u"FactorNO"), periodEndingOn(r.text(0, u"Date"))};
}

std::optional<Subject> requestSubject(db::Database &db, Key request)
{
    const db::RecordSet r = db.query(QStringLiteral("SELECT KelvandarID, TaeedDate, DarkhastCheckDate"
                                                    " FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"),
                                     {kv(request)});
    if (r.isEmpty())
        return std::nullopt;
    Subject s{{},
              r.key(0, u"KelvandarID"),
              request.toString(),
              periodEndingOn(requestPeriodEnd(r.text(0, u"TaeedDate"), r.text(0, u"DarkhastCheckDate")))};
    // Lines without an invoice are skipped, and an invoice paid by several lines is taken once.
    // The list may end up empty, which historyOf accepts.
    const db::RecordSet lines =
        db.query(QStringLiteral("SELECT DISTINCT FactorID FROM tDarkhastCheckHa"
                                " WHERE DarkhastCheckID = ? AND FactorID IS NOT NULL ORDER BY FactorID"),
                 {kv(request)});
    for (int i = 0; i < lines.rowCount(); ++i)
        s.invoices.append(lines.key(i, u"FactorID"));
    return s;
}

History historyOf(db::Database &db, const QList<Key> &invoices, Key unit, const Period &period)
{
    History h;
    if (invoices.isEmpty())
        return h;
    const QString in = marks(invoices.size());
    const QVariantList invoiceKeys = keys(invoices);

    // DISTINCT lists goods once even when several lines or invoices hold them. The unit of measure
    // is an outer join, so goods without one are kept.
    const db::RecordSet goods =
        db.query(QStringLiteral("SELECT DISTINCT h.KalaID, k.KalaCode, k.Dsc, v.Dsc AS Vahed FROM tFactorHa h"
                                " INNER JOIN vw_aKala k ON k.KalaSN = h.KalaID"
                                " LEFT OUTER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID"
                                " WHERE h.FactorID IN (%1) ORDER BY k.KalaCode, h.KalaID")
                     .arg(in),
                 invoiceKeys);
    for (int r = 0; r < goods.rowCount(); ++r)
        h.goods.append(
            {goods.key(r, u"KalaID"), goods.text(r, u"KalaCode"), goods.text(r, u"Dsc"), goods.text(r, u"Vahed")});

    // This subquery brings its own set of placeholders, so the invoice keys must be bound again
    // wherever it is used.
    const QString ofTheGoods =
        QStringLiteral(" IN (SELECT h.KalaID FROM tFactorHa h WHERE h.FactorID IN (%1))").arg(in);
    // The order follows the placeholders: unit, first day, last day, then the invoices of the
    // subquery. Two invoices make five values, and the purchases query adds the two again for its
    // NOT IN, seven in all.
    const QVariantList window = QVariantList{kv(unit), period.from, period.to} + invoiceKeys;

    // The evaluated invoices are left out, so their own prices do not enter the figures they are
    // compared with. Just final lines in rials are read, which keeps the prices comparable.
    const db::RecordSet bought = db.query(
        QStringLiteral("SELECT l.KalaID, l.FactorID, l.FactorHaSN, f.FactorNO, l.FactorDate, l.Tedad, l.Mablagh,"
                       " p.TarafeSanadID, t.Dsc AS PartyName, p.Sharh AS SupplierName FROM vw_Factor_PrintLines l"
                       " INNER JOIN tFactor f ON f.FactorSN = l.FactorID"
                       " LEFT OUTER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID"
                       " LEFT OUTER JOIN vw_aTarafeSanad t ON t.TarafeSanadSN = p.TarafeSanadID"
                       " WHERE l.KelvandarID = ? AND l.IsFinal = 1 AND l.InRials = 1 AND l.Tedad <> 0"
                       " AND l.FactorDate >= ? AND l.FactorDate <= ? AND l.KalaID")
            + ofTheGoods + QStringLiteral(" AND l.FactorID NOT IN (%1)").arg(in),
        window + invoiceKeys);
    for (int r = 0; r < bought.rowCount(); ++r) {
        Purchase p;
        p.kala = bought.key(r, u"KalaID");
        p.invoice = bought.key(r, u"FactorID");
        p.line = bought.key(r, u"FactorHaSN");
        p.number = bought.text(r, u"FactorNO");
        p.date = bought.text(r, u"FactorDate");
        // Both joins towards the party are outer ones, so it can be null; such purchases are kept
        // under the zero key.
        p.party = Key::fromVariantOrZero(bought.value(r, u"TarafeSanadID"));
        p.partyName = bought.text(r, u"PartyName");
        p.supplierName = bought.text(r, u"SupplierName");
        // Quantities and amounts kept to the column's four places: SQLite
        // hands the view's arithmetic back as floating point.
        p.quantity = bought.decimal(r, u"Tedad");
        p.amount = bought.decimal(r, u"Mablagh");
        // The division relies on the query's l.Tedad <> 0 condition; keep the two together.
        p.unitPrice = p.amount / p.quantity;
        h.purchases.append(p);
    }

    // Warehouse documents are tied to the unit through its Identifier. Here the evaluated invoices
    // are not excluded, so window alone fills the placeholders. Rows without a rial value are left
    // out, as they have no price to compare.
    const db::RecordSet received = db.query(
        QStringLiteral("SELECT r.KalaID, s.SanadId, r.RadifeSanadSN, s.SanadDate, r.MeghdareVaredeh, r.FeeRiali,"
                       " s.TarafeSanadId, t.Dsc AS PartyName FROM vw_Sanad s"
                       " INNER JOIN Anbar.aRadifeSanad r ON r.SanadID = s.SanadId"
                       " INNER JOIN tKelvandar u ON u.Identifier = s.Identifier"
                       " LEFT OUTER JOIN vw_aTarafeSanad t ON t.TarafeSanadSN = s.TarafeSanadId"
                       " WHERE u.KelvandarSN = ? AND r.ESVaziyat IS NULL AND r.FeeRiali IS NOT NULL"
                       " AND s.SanadDate >= ? AND s.SanadDate <= ? AND r.KalaID")
            + ofTheGoods,
        window);
    for (int r = 0; r < received.rowCount(); ++r) {
        Receipt x;
        x.kala = received.key(r, u"KalaID");
        x.document = received.key(r, u"SanadId");
        x.row = received.key(r, u"RadifeSanadSN");
        x.date = received.text(r, u"SanadDate");
        x.party = Key::fromVariantOrZero(received.value(r, u"TarafeSanadId"));
        x.partyName = received.text(r, u"PartyName");
        x.quantity = received.decimal(r, u"MeghdareVaredeh");
        x.unitValue = received.decimal(r, u"FeeRiali");
        h.receipts.append(x);
    }
    return h;
}

namespace {

// Highest, average, lowest and latest of a list of values in time order
// (ties of the latest go to the later one), with a sum of quantities.
struct Figures {
    std::optional<Decimal> max, min, last;
    Decimal sum, quantity;
    int count = 0;
    QString lastDate;

    // Values and quantities are summed apart. Values 10 and 30 with quantities 1 and 9 give max
    // 30, min 10, sum 40, count 2 and quantity 10, so the average is 20.
    void add(Decimal value, Decimal qty)
    {
        max = max ? std::max(*max, value) : value;
        min = min ? std::min(*min, value) : value;
        sum += value;
        quantity += qty;
        ++count;
    }
};

// What one party supplied of one of the goods. lastReceipt and lastPurchase mean something only
// when their flag is set.
struct Source {
    QString name;
    Figures receipts, purchases;
    Receipt lastReceipt;
    Purchase lastPurchase;
    bool anyReceipt = false, anyPurchase = false;
};

} // namespace

db::RecordSet bySource(const History &history)
{
    // appendRow below fills these fifteen columns by position, the five of the receipts before the
    // five of the purchases, so both lists must change together.
    db::RecordSet out(
        {QStringLiteral("KalaCode"), QStringLiteral("KalaDsc"), QStringLiteral("Vahed"),
         QStringLiteral("TarafeSanadSN"), QStringLiteral("TarafeSanadDsc"), QStringLiteral("MAXGheymateVaredeh"),
         QStringLiteral("AVGGheymateVaredeh"), QStringLiteral("MINGheymateVaredeh"), QStringLiteral("LastGheymatAnbar"),
         QStringLiteral("SUMMeghdareVaredeh"), QStringLiteral("MAXGheymatF"), QStringLiteral("AVGGheymatF"),
         QStringLiteral("MINGheymatF"), QStringLiteral("LastGheymat"), QStringLiteral("SUMFactor")});
    for (const Goods &g : history.goods) {
        // Sources by key, the one without a party last.
        QMap<qint64, Source> sources;
        const auto slot = [&](Key party, const QString &name) -> Source & {
            // The largest integer stands for no party, and since QMap keeps its keys sorted that
            // row comes last. Its name stays empty; a party takes the first name that is not
            // empty.
            Source &s = sources[party.isValid() ? party.units() : std::numeric_limits<qint64>::max()];
            if (s.name.isEmpty() && party.isValid())
                s.name = name;
            return s;
        };
        // Receipts and purchases go into the same map, so a party with both gets one row showing
        // them side by side.
        for (const Receipt &r : history.receipts) {
            if (r.kala != g.kala)
                continue;
            Source &s = slot(r.party, r.partyName);
            s.receipts.add(r.unitValue, r.quantity);
            if (!s.anyReceipt || earlier(s.lastReceipt, r))
                s.lastReceipt = r;
            s.anyReceipt = true;
        }
        for (const Purchase &p : history.purchases) {
            if (p.kala != g.kala)
                continue;
            Source &s = slot(p.party, p.partyName);
            s.purchases.add(p.unitPrice, p.quantity);
            if (!s.anyPurchase || earlier(s.lastPurchase, p))
                s.lastPurchase = p;
            s.anyPurchase = true;
        }
        // Goods without any history still get a row, with empty figures.
        if (sources.isEmpty())
            sources[std::numeric_limits<qint64>::max()] = Source{};
        for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
            const Source &s = it.value();
            const bool none = it.key() == std::numeric_limits<qint64>::max();
            // Without rows the summed quantity would be 0 and look like a real total, so the cell
            // is left empty instead.
            const auto whenAny = [](bool any, Decimal d) { return any ? dv(d) : QVariant(); };
            out.appendRow({g.code, g.name, g.unit, none ? kv(Key()) : kv(Key::fromUnits(it.key())), s.name,
                           dvOrNull(s.receipts.max), dvOrNull(average(s.receipts.sum, s.receipts.count)),
                           dvOrNull(s.receipts.min), s.anyReceipt ? dv(s.lastReceipt.unitValue) : QVariant(),
                           whenAny(s.anyReceipt, s.receipts.quantity), dvOrNull(s.purchases.max),
                           dvOrNull(average(s.purchases.sum, s.purchases.count)), dvOrNull(s.purchases.min),
                           s.anyPurchase ? dv(s.lastPurchase.unitPrice) : QVariant(),
                           whenAny(s.anyPurchase, s.purchases.quantity)});
        }
    }
    return out;
}

// Gives one row for each of the goods, with three blocks of six columns for the last, the dearest
// and the cheapest purchase, then the totals. Receipts are not used.
db::RecordSet lastHighestLowest(const History &history)
{
    QStringList columns = {QStringLiteral("KalaCode"), QStringLiteral("KalaDsc"), QStringLiteral("Vahed")};
    const QStringList which = {QStringLiteral("Last"), QStringLiteral("max"), QStringLiteral("min")};
    // Makes names such as LastGheymat and minFactorDate, block by block; the order of the blocks
    // must match the last, high, low loop below.
    for (const QString &w : which)
        for (const char *c : {"TarafeSanadDsc", "Gheymat", "MablaghKol", "Tedad", "FactorNo", "FactorDate"})
            columns.append(w + QString::fromLatin1(c));
    columns += {QStringLiteral("SumFactor"), QStringLiteral("SumMablaghKol"), QStringLiteral("AvgGheymat")};
    db::RecordSet out(columns);

    for (const Goods &g : history.goods) {
        // These point into history.purchases, which the function does not change, so they stay
        // valid while the row is built.
        const Purchase *last = nullptr, *high = nullptr, *low = nullptr;
        Decimal quantity, amount;
        for (const Purchase &p : history.purchases) {
            if (p.kala != g.kala)
                continue;
            quantity += p.quantity;
            amount += p.amount;
            if (!last || earlier(*last, p))
                last = &p;
            // Among equal prices the later purchase is shown: 500 on 14020301 and again on
            // 14020710 keeps the second. The lowest price follows the same rule.
            if (!high || p.unitPrice > high->unitPrice || (p.unitPrice == high->unitPrice && earlier(*high, p)))
                high = &p;
            if (!low || p.unitPrice < low->unitPrice || (p.unitPrice == low->unitPrice && earlier(*low, p)))
                low = &p;
        }
        QVariantList row = {g.code, g.name, g.unit};
        for (const Purchase *p : {last, high, low}) {
            if (!p) {
                // Six is the number of columns in a block; fewer empty cells would shift the
                // totals to the left.
                for (int i = 0; i < 6; ++i)
                    row.append(QVariant());
                continue;
            }
            // Suppliers not linked to an accounting party are shown under their own name.
            row += {p->partyName.isEmpty() ? p->supplierName : p->partyName,
                    dv(p->unitPrice),
                    dv(p->amount),
                    dv(p->quantity),
                    p->number,
                    jalali::toSlash(p->date)};
        }
        // Here the average is weighted by quantity: 10 at 100 and 30 at 200 give 7000 / 40 = 175,
        // where bySource would show 150. Quantities are just known not to be zero, so negative
        // ones could cancel the others out, and the average is then left empty.
        if (last)
            row += {dv(quantity), dv(amount), quantity.isZero() ? QVariant() : dv(amount / quantity)};
        else
            row += {QVariant(), QVariant(), QVariant()};
        out.appendRow(row);
    }
    return out;
}

} // namespace invoices::evaluation
