/*
 * Sets the program's own order reads (staged orders, the invoice order picker, order and
 * send-and-receive prints, contractor stock and two further order reports) against SQL written
 * separately here over the tables. Each check function runs a program query, builds the expected
 * rows, and hands both to rowsAgainstOracle with the list of columns to compare. Differences are
 * gathered as text, so an empty result means that the two agree. Some checks also compare program
 * results with each other, such as a short date range with a longer one. The functions share only
 * constants and helpers, and all() names each one with a sentence saying what it holds.
 */
#include "support/reads/OrderReads.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "orders/StagedOrdersReport.h"
#include "orders/contractors/ContractorStockReport.h"
#include "orders/contractors/OrderReports.h"
#include "orders/contractors/SendReceiveLines.h"
#include "orders/contractors/prints/dsrErsalDaryaft.h"
#include "orders/prints/dsrSefareshPlastic_3.h"

#include <QMap>

namespace testsupport::orderreads {

namespace {

using db::kv;
using db::RecordSet;

// Reads that start from the unit bind this key, and the recent orders and documents whose prints
// are checked are chosen by it, so both sides of a comparison cover the same unit.
const Key kUnit = Key::parse(u"1.101").value();
// Dates are held as eight digits, year, month, day, so text order is date order. These two bounds
// stand for "every date" in the range comparisons below.
const QString kFirstDay = QStringLiteral("13000101");
const QString kLastDay = QStringLiteral("14991229");

// Moves a Jalali date by a number of days by way of a running day number, so month and year ends
// need no special care: 14030105 moved by -20 gives 14021214, as Esfand 1402 has 29 days. A text
// that does not parse as a date comes back unchanged.
QString daysFrom(const QString &date, int days)
{
    const auto d = jalali::parse8(date);
    return d ? jalali::compose8(jalali::fromDayNumber(jalali::dayNumber(*d) + days)) : date;
}

// Puts slashes into an eight-digit date, 14030105 becoming 1403/01/05, to match the form the
// prints use. A text of another length, such as an empty date, passes through as it is.
QString shown(const QString &date8)
{
    return date8.size() == 8 ? QStringLiteral("%1/%2/%3").arg(date8.left(4), date8.mid(4, 2), date8.mid(6, 2)) : date8;
}

// Runs a report query with the parameters it carries. The SQL and its parameters must come from
// the same query object, because the placeholders are filled by position.
RecordSet rowsOf(db::Database &db, const db::ReportQuery &q)
{
    return db.query(q.sql(), q.params());
}

// A row as text over `columns`: figures to four places, texts trimmed.
QString rowText(const RecordSet &rs, int r, const QStringList &columns)
{
    // The joined text serves as the identity of a row in notWithin, so both record sets must be
    // read with the same columns in the same order.
    QStringList cells;
    for (const QString &c : columns) {
        const QVariant v = rs.value(r, c);
        // A null or invalid value becomes an empty cell, which makes it equal to an empty text.
        // The two number branches below skip empty cells, so a null is not turned into a zero.
        QString cell = v.isNull() || !v.isValid() ? QString() : v.toString().trimmed();
        // A number is written out at a fixed scale, and so is a text that parses as a number. Two
        // results that hold the same figure, one as a number and one as text, therefore give the
        // same cell.
        if (const auto d = Decimal::fromVariant(v); d && !cell.isEmpty() && v.typeId() != QMetaType::QString)
            cell = d->toString(4);
        else if (const auto t = Decimal::parse(cell); t && !cell.isEmpty())
            cell = t->toString(4);
        cells << cell;
    }
    return cells.join(QStringLiteral(" | "));
}

// The rows of `part` that `whole` lacks (as bags); empty when `whole` holds
// every one of them.
QString notWithin(const RecordSet &part, const RecordSet &whole, const QStringList &columns, const QString &what)
{
    // Counts how often each row occurs in the wider list, so that repeated rows are matched one
    // for one and not merely by presence.
    QMap<QString, int> bag;
    for (int r = 0; r < whole.rowCount(); ++r)
        ++bag[rowText(whole, r, columns)];
    QStringList lacking;
    // Each row of the part uses up one occurrence. If a row stands once in the whole and twice in
    // the part, the count goes 1, 0, -1 and the second is reported. A row the whole lacks starts
    // at 0 in the map and is reported at once.
    for (int r = 0; r < part.rowCount(); ++r)
        if (--bag[rowText(part, r, columns)] < 0)
            lacking << rowText(part, r, columns);
    if (lacking.isEmpty())
        return {};
    // Only the first lacking row is quoted beside the count, which keeps the message short when a
    // whole list is off.
    return QStringLiteral("%1: %2 rows not in the wider list, e.g. %3")
        .arg(what)
        .arg(lacking.size())
        .arg(lacking.first());
}

// Heads a difference with what was being compared and leaves an empty one empty. Callers can
// therefore append the result without testing it, and a heading does not appear on its own.
QString named(const QString &what, const QString &difference)
{
    return difference.isEmpty() ? QString() : what + QStringLiteral(":\n") + difference;
}

// What invoices not cancelled took of the order line `line` (an outer
// column), 0 when none did.
QString invoicedOf(const QString &line)
{
    // The text is a correlated subquery to be set into a larger statement, so `line` must be a
    // column expression of that statement and not a value. COALESCE keeps invoices whose Res4f is
    // null in the sum: compared directly, NULL <> '6' is unknown and the row would drop out.
    return QStringLiteral("(SELECT COALESCE(SUM(fh.Tedad), 0) FROM tFactorHa fh INNER JOIN tFactor f"
                          " ON f.FactorSN = fh.FactorID WHERE fh.SefareshHaID = %1 AND COALESCE(f.Res4f, '') <> '6')")
        .arg(line);
}

// --- Report 18 -----------------------------------------------------------------

const QStringList kStagedColumns{QStringLiteral("SefareshSN"),      QStringLiteral("SefareshNO"),
                                 QStringLiteral("Sharh"),           QStringLiteral("TebgheSefaresh"),
                                 QStringLiteral("MarhaleSefaresh"), QStringLiteral("KalaCode"),
                                 QStringLiteral("Tedad"),           QStringLiteral("SumFactor")};

// The lines of the unit's orders under a master, dated in the range (and of
// one master), with what invoices took of each; only those not yet taken
// whole when `openOnly`.
RecordSet stagedOracle(db::Database &db, const QString &from, const QString &to, const QVariant &master, bool openOnly)
{
    // The outer joins keep a line whose master row, stage or contractor is not found, with nulls
    // in those columns. The goods join is an inner one, so a line without its goods is not
    // expected. Both ends of the date range are included.
    QString sql = QStringLiteral("SELECT s.SefareshSN, s.SefareshNO, p.Sharh, m.SefareshNO AS TebgheSefaresh,"
                                 " st.Sharh AS MarhaleSefaresh, k.KalaCode, l.Tedad, %1 AS SumFactor"
                                 " FROM tSefareshHa l INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
                                 " INNER JOIN Anbar.aKala k ON k.KalaSN = l.KalaID"
                                 " LEFT OUTER JOIN tSefaresh m ON m.SefareshSN = s.MarjaSefareshID"
                                 " LEFT OUTER JOIN tMarahelSefaresh st ON st.MarahelSefareshSN = s.MarahelSefareshID"
                                 " LEFT OUTER JOIN tPeymankar p ON p.PeymankarSN = s.PeymankarID"
                                 " WHERE s.KelvandarID = ? AND s.MarjaSefareshID IS NOT NULL"
                                 " AND s.Date >= ? AND s.Date <= ?")
                      .arg(invoicedOf(QStringLiteral("l.SefareshHaSN")));
    // The values follow the order of the placeholders. The master's condition is added to the end
    // of the statement and its value to the end of this list, so the two stay in step.
    QVariantList params{kv(kUnit), from, to};
    if (master.isValid()) {
        sql += QStringLiteral(" AND s.MarjaSefareshID = ?");
        params << master;
    }
    const RecordSet all = db.query(sql, params);
    if (!openOnly)
        return all;
    // The open lines are picked out here in code and not in SQL. Both figures are rounded to four
    // places first: with 10 ordered and 9.99996 invoiced, both sides read 10.0000 and the line
    // counts as taken whole.
    RecordSet open(all.columns());
    for (int r = 0; r < all.rowCount(); ++r)
        if (all.decimal(r, u"Tedad").rounded(4) > all.decimal(r, u"SumFactor").rounded(4))
            open.appendRow(all.row(r));
    return open;
}

// Runs report 18 over several filters. Each run is compared with stagedOracle, and the narrower
// results are then also required to lie within the wider ones.
QString stagedOrders(db::Database &db)
{
    const QString today = db::serverToday(db);
    const QString from = daysFrom(today, -20);
    QString out;
    // Gives the same range, master and open flag to the program's filter and to the oracle, so the
    // two cannot drift apart. It appends any difference to `out` itself and returns the program's
    // rows for the containment checks that follow.
    const auto run = [&](const QString &what, const QString &f, const QString &t, const QVariant &master, bool open) {
        orders::StagedOrdersFilter filter;
        filter.unit = kUnit;
        filter.fromDate = f;
        filter.toDate = t;
        // An invalid variant means no master was asked for. The filter's master is then left at
        // its default and not set to a zero key, just as stagedOracle leaves its condition out.
        if (master.isValid())
            filter.master = Key::fromVariantOrZero(master);
        filter.openOnly = open;
        const RecordSet program = rowsOf(db, orders::stagedOrdersQuery(filter));
        out += named(what, rowsAgainstOracle(program, stagedOracle(db, f, t, master, open), kStagedColumns));
        return program;
    };
    const RecordSet all = run(QStringLiteral("every date"), kFirstDay, kLastDay, {}, false);
    const RecordSet open = run(QStringLiteral("lines not invoiced whole"), kFirstDay, kLastDay, {}, true);
    // This compares two results of the program with each other, without the oracle: asking for
    // open lines may only take rows away from the full list, not add or change any.
    out += notWithin(open, all, kStagedColumns, QStringLiteral("the open lines"));
    const RecordSet span = run(QStringLiteral("the last twenty days"), from, today, {}, false);
    const RecordSet lastDay = run(QStringLiteral("today"), today, today, {}, false);
    out += notWithin(lastDay, span, kStagedColumns, QStringLiteral("today within the last twenty days"));
    // The two newest master orders of the unit are tried one by one. A unit without masters gives
    // no rows and the loop below does nothing.
    const RecordSet masters =
        db.query(QStringLiteral("SELECT SefareshSN FROM tSefaresh WHERE KelvandarID = ? AND NoeSefaresh = 1"
                                " ORDER BY SefareshSN DESC LIMIT 2"),
                 {kv(kUnit)});
    for (int r = 0; r < masters.rowCount(); ++r)
        out += notWithin(run(QStringLiteral("master %1").arg(masters.key(r, u"SefareshSN").toString()), kFirstDay,
                             kLastDay, masters.value(r, u"SefareshSN"), false),
                         all, kStagedColumns, QStringLiteral("one master's lines"));
    return out;
}

// --- The order picker of the invoice screens -------------------------------------

const QStringList kPickerColumns{QStringLiteral("SefareshHaSN"), QStringLiteral("SefareshNO"), QStringLiteral("Tedad"),
                                 QStringLiteral("SumFactor"), QStringLiteral("Mandeh")};

// The procedure takes its twelve arguments by position. The order number range goes fifth and
// sixth and the supplier eleventh, so an argument added or moved here would shift the meaning of
// those after it.
db::ProcedureResult picker(db::Database &db, const QVariant &supplier, const QString &fromNumber = {},
                           const QString &toNumber = {})
{
    return db::Procedures::callPositional(db, QStringLiteral("_sp_GhabeleFactor"),
                                          {kv(kUnit), 0, QString(), QString(), fromNumber, toNumber, QString(),
                                           QString(), QString(), QString(), supplier, QString()});
}

// The lines of the unit's final orders (no master) of the supplier that
// invoices have not yet taken whole: what is left of each (on a
// send-and-receive line, of the goods received).
RecordSet pickerOracle(db::Database &db, const QVariant &supplier)
{
    // An order of kind 2 is measured by Tedad1, other kinds by Tedad. Both come out under the one
    // name Tedad, so the code below need not know the kind. Kind 1 is left out by the last
    // condition.
    const RecordSet rs = db.query(
        QStringLiteral("SELECT l.SefareshHaSN, s.SefareshNO, CASE WHEN s.NoeSefaresh = 2 THEN l.Tedad1 ELSE l.Tedad END"
                       " AS Tedad, %1 AS SumFactor FROM tSefareshHa l INNER JOIN tSefaresh s"
                       " ON s.SefareshSN = l.SefareshID WHERE s.KelvandarID = ? AND s.PeymankarID = ? AND s.Res2f = 4"
                       " AND s.NoeSefaresh <> 1")
            .arg(invoicedOf(QStringLiteral("l.SefareshHaSN"))),
        {kv(kUnit), supplier});
    RecordSet out(kPickerColumns);
    for (int r = 0; r < rs.rowCount(); ++r) {
        // What is left is worked out from the rounded figures: 100 ordered and 40 invoiced give a
        // row of 100, 40 and 60. A line taken exactly or beyond its quantity is skipped, so Mandeh
        // is above zero in each expected row.
        const Decimal ordered = rs.decimal(r, u"Tedad").rounded(4), taken = rs.decimal(r, u"SumFactor").rounded(4);
        if (ordered > taken)
            out.appendRow({rs.value(r, u"SefareshHaSN"), rs.value(r, u"SefareshNO"), QVariant::fromValue(ordered),
                           QVariant::fromValue(taken), QVariant::fromValue(ordered - taken)});
    }
    return out;
}

// Tries the picker for at most six suppliers having final orders, first without an order number
// and then with one number in several spellings. The second step uses the picker's own answer for
// the plain number as its reference.
QString orderPicker(db::Database &db)
{
    const RecordSet suppliers =
        db.query(QStringLiteral("SELECT DISTINCT PeymankarID FROM tSefaresh WHERE KelvandarID = ? AND Res2f = 4"
                                " AND PeymankarID IS NOT NULL ORDER BY PeymankarID"),
                 {kv(kUnit)});
    QString out;
    for (int i = 0; i < suppliers.rowCount() && i < 6; ++i) {
        const QVariant supplier = suppliers.value(i, u"PeymankarID");
        const db::ProcedureResult listed = picker(db, supplier);
        const QString who = QStringLiteral("supplier %1").arg(Key::fromVariantOrZero(supplier).toString());
        // A failed call has no rows worth comparing, so the error is reported and the next
        // supplier is tried.
        if (!listed.ok) {
            out += QStringLiteral("%1: the picker failed: %2\n").arg(who, listed.error);
            continue;
        }
        out += named(who, rowsAgainstOracle(listed.rows, pickerOracle(db, supplier), kPickerColumns));
        // One order number, typed as the user may type it: the same lines.
        for (int r = 0; r < listed.rows.rowCount(); ++r) {
            // Looks for the first listed order whose number consists only of the digits 0 to 9.
            // isDigit alone also accepts Persian and other Unicode digits, hence the limit of 128,
            // which makes sure the reference call below uses plain digits.
            const QString number = listed.rows.text(r, u"SefareshNO").trimmed();
            bool digits = !number.isEmpty();
            for (const QChar c : number)
                digits = digits && c.isDigit() && c.unicode() < 128;
            if (!digits)
                continue;
            // The same number goes in as both ends of the range, narrowing the list to one order
            // number. This answer is fetched once and each spelling is held against it.
            const db::ProcedureResult latin = picker(db, supplier, number, number);
            for (const QString &typed : spellings(number)) {
                const db::ProcedureResult found = picker(db, supplier, typed, typed);
                if (!found.ok || !latin.ok)
                    out += QStringLiteral("%1: the picker failed for the number %2\n").arg(who, typed);
                else
                    out += named(QStringLiteral("%1, order number typed \"%2\"").arg(who, typed),
                                 rowsAgainstOracle(found.rows, latin.rows, kPickerColumns));
            }
            // One suitable number per supplier is enough; numbers with other characters were
            // passed over by the `continue` above.
            break;
        }
    }
    return out;
}

// --- The printed order ---------------------------------------------------------

const QStringList kPrintColumns{QStringLiteral("SefareshHaSN"), QStringLiteral("SefareshNO"),
                                QStringLiteral("KalaCode"),     QStringLiteral("KalaDsc"),
                                QStringLiteral("Tedad"),        QStringLiteral("Vahed"),
                                QStringLiteral("NoeAmaliat"),   QStringLiteral("Peymankar"),
                                QStringLiteral("Vazn"),         QStringLiteral("Taghrib")};
const QStringList kDeliveryColumns{QStringLiteral("FDate"), QStringLiteral("TDate"), QStringLiteral("Meghdar"),
                                   QStringLiteral("Anbar")};

// Checks the print of the unit's six newest orders in two layers: the lines of the order, then the
// delivery table belonging to each line. The line keys read for the first layer drive the second.
QString printedOrders(db::Database &db)
{
    const RecordSet recent = db.query(
        QStringLiteral("SELECT SefareshSN FROM tSefaresh WHERE KelvandarID = ? ORDER BY SefareshSN DESC LIMIT 6"),
        {kv(kUnit)});
    QString out;
    for (int i = 0; i < recent.rowCount(); ++i) {
        const QVariant order = recent.value(i, u"SefareshSN");
        const QString which = QStringLiteral("order %1").arg(Key::fromVariantOrZero(order).toString());
        // The print statement is bound to the order's key alone, so it must find the whole
        // document from that one value.
        const RecordSet program = db.query(orders::orderPrintSql(), {order});
        // Every line of the order once, its goods by name (or by the name
        // the line was given), the goods name read right to left.
        const RecordSet lines = db.query(
            QStringLiteral("SELECT l.SefareshHaSN, s.SefareshNO, k.KalaCode, COALESCE(k.Dsc, l.KalaName) AS Goods,"
                           " l.Tedad, v.Dsc AS Vahed, n.Sharh AS NoeAmaliat, p.Sharh AS Peymankar, l.Vazn, l.Taghrib"
                           " FROM tSefareshHa l INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
                           " LEFT OUTER JOIN Anbar.aKala k ON k.KalaSN = l.KalaID"
                           " LEFT OUTER JOIN Anbar.aVahedeSanjesh v ON v.VahedeSanjeshSN = l.VahedeSanjeshID"
                           " LEFT OUTER JOIN tNoeAmaliat n ON n.NoeAmaliatSN = l.NoeAmaliatID"
                           " LEFT OUTER JOIN tPeymankar p ON p.PeymankarSN = s.PeymankarID WHERE l.SefareshID = ?"),
            {order});
        // The values are appended by position and must stay in the order of kPrintColumns. U+202B,
        // the right-to-left embedding mark, is put before the goods name because the print carries
        // it and the comparison would otherwise differ on each line.
        RecordSet oracle(kPrintColumns);
        for (int r = 0; r < lines.rowCount(); ++r)
            oracle.appendRow({lines.value(r, u"SefareshHaSN"), lines.value(r, u"SefareshNO"),
                              lines.value(r, u"KalaCode"), QString(QChar(0x202B)) + lines.text(r, u"Goods"),
                              lines.value(r, u"Tedad"), lines.value(r, u"Vahed"), lines.value(r, u"NoeAmaliat"),
                              lines.value(r, u"Peymankar"), lines.value(r, u"Vazn"), lines.value(r, u"Taghrib")});
        out += named(which, rowsAgainstOracle(program, oracle, kPrintColumns));
        // Each line's delivery table: its plan rows, the days as shown.
        for (int r = 0; r < lines.rowCount(); ++r) {
            // The delivery view is asked line by line, so a delivery attached to the wrong line
            // shows up under that line's key. A line without a plan is compared with an empty
            // table.
            const QVariant line = lines.value(r, u"SefareshHaSN");
            const RecordSet shownRows = db.query(
                QStringLiteral("SELECT * FROM vw_SefareshPrint_Plastic_Ersal WHERE SefareshHaID = ? ORDER BY FDate"),
                {line});
            const RecordSet plan = db.query(QStringLiteral("SELECT z.fDate, z.tDate, z.Meghdar, a.Dsc FROM"
                                                           " tZamanBandieErsal z LEFT OUTER JOIN Anbar.aAnbar a"
                                                           " ON a.AnbarSN = z.AnbarID WHERE z.SefareshHaID = ?"),
                                            {line});
            // The plan stores its days as eight digits while the view gives them with slashes, so
            // they go through shown() before the comparison. The names are also changed here to
            // those of the view: Dsc becomes Anbar.
            RecordSet planned(kDeliveryColumns);
            for (int p = 0; p < plan.rowCount(); ++p)
                planned.appendRow({shown(plan.text(p, u"fDate")), shown(plan.text(p, u"tDate")),
                                   plan.value(p, u"Meghdar"), plan.value(p, u"Dsc")});
            out += named(which + QStringLiteral(", deliveries of line ") + Key::fromVariantOrZero(line).toString(),
                         rowsAgainstOracle(shownRows, planned, kDeliveryColumns));
        }
    }
    return out;
}

// --- Send-and-receive lines report and printed note --------------------------------

const QStringList kSendReceiveColumns{
    QStringLiteral("Shomareh"),    QStringLiteral("KalaCode"), QStringLiteral("Meghdar"), QStringLiteral("Kholoos"),
    QStringLiteral("Ferestandeh"), QStringLiteral("Girandeh"), QStringLiteral("Vaziyat")};

// Every goods line of the unit's documents dated in the range, once, with
// its document's number, parties and status.
RecordSet sendReceiveOracle(db::Database &db, const QString &from, const QString &to)
{
    // The contractor table is joined twice, once for the sender and once for the receiver. Outer
    // joins keep a goods line whose goods or party is not found. A status other than 1, 4 or 6
    // gives a null Vaziyat, as the CASE has no ELSE.
    return db.query(
        QStringLiteral(
            "SELECT d.Shomareh, k.KalaCode, h.Meghdar, h.Kholoos, e.Sharh AS Ferestandeh, r.Sharh AS Girandeh,"
            " CASE d.Res2f WHEN 1 THEN 'موقت' WHEN 4 THEN 'نهايي' WHEN 6 THEN 'باطل' END AS Vaziyat"
            " FROM tErsalDaryaftHa h INNER JOIN tErsalDaryaft d ON d.ErsalDaryaftSN = h.ErsalDaryaftID"
            " LEFT OUTER JOIN Anbar.aKala k ON k.KalaSN = h.KalaID"
            " LEFT OUTER JOIN tPeymankar e ON e.PeymankarSN = d.ErsalID"
            " LEFT OUTER JOIN tPeymankar r ON r.PeymankarSN = d.DaryaftID"
            " WHERE d.KelvandarID = ? AND d.Date >= ? AND d.Date <= ?"),
        {kv(kUnit), from, to});
}

QString sendReceiveLines(db::Database &db)
{
    const QString today = db::serverToday(db);
    QString out;
    // Compares one date range with the oracle, adds any difference to `out`, and returns the
    // program's rows so that the caller can test one range against another.
    const auto run = [&](const QString &what, const QString &from, const QString &to) {
        contractors::SendReceiveLinesFilter f;
        f.unit = kUnit;
        f.fromDate = from;
        f.toDate = to;
        const RecordSet program = rowsOf(db, contractors::sendReceiveLinesQuery(f));
        out += named(what, rowsAgainstOracle(program, sendReceiveOracle(db, from, to), kSendReceiveColumns));
        return program;
    };
    // The rows of this run are not needed further; the comparison with the oracle inside `run` is
    // its whole purpose.
    run(QStringLiteral("every date"), kFirstDay, kLastDay);
    const RecordSet span = run(QStringLiteral("the last twenty days"), daysFrom(today, -20), today);
    // Today is the last day of the longer range and both ends are included, so each of today's
    // rows must be found there as well.
    out += notWithin(run(QStringLiteral("today"), today, today), span, kSendReceiveColumns,
                     QStringLiteral("today within the last twenty days"));
    return out;
}

const QStringList kNoteColumns{
    QStringLiteral("Shomareh"),      QStringLiteral("KalaCode"),      QStringLiteral("Meghdar"),
    QStringLiteral("Kholoos"),       QStringLiteral("ErsalKonandeh"), QStringLiteral("DaryaftKonandeh"),
    QStringLiteral("ShomarehSanad"), QStringLiteral("ErsalDate"),     QStringLiteral("DaryaftDate")};

// The days of a document's notices of one kind, each once, ascending, as
// shown, joined by ", ".
QString noticeDays(db::Database &db, const QVariant &document, int kind)
{
    // Notices hang on the goods lines, so the document is reached through its lines. The same day
    // can therefore come back several times, once per line.
    const RecordSet rs = db.query(QStringLiteral("SELECT e.Date FROM tElameErsalDaryaft e INNER JOIN tErsalDaryaftHa h"
                                                 " ON h.ErsalDaryaftHaSN = e.ErsalDaryaftHaID"
                                                 " WHERE h.ErsalDaryaftID = ? AND e.IsDaryaft = ?"),
                                  {document, kind});
    QStringList days;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString d = rs.text(r, u"Date").trimmed();
        // Empty days are dropped and repeated ones kept once, so the joined text has no blank or
        // doubled entries.
        if (!d.isEmpty() && !days.contains(d))
            days << d;
    }
    // The days are sorted while still in eight digits, where text order is date order, and only
    // then given slashes. 14030105, 14021229 and 14030105 end as "1402/12/29, 1403/01/05".
    std::sort(days.begin(), days.end());
    for (QString &d : days)
        d = shown(d);
    return days.join(QStringLiteral(", "));
}

// Checks the printed note of the unit's six newest send-and-receive documents. The expected rows
// are the document's goods lines, each extended by the two texts from noticeDays.
QString sendReceiveNotes(db::Database &db)
{
    const RecordSet recent = db.query(QStringLiteral("SELECT ErsalDaryaftSN FROM tErsalDaryaft WHERE KelvandarID = ?"
                                                     " ORDER BY ErsalDaryaftSN DESC LIMIT 6"),
                                      {kv(kUnit)});
    QString out;
    for (int i = 0; i < recent.rowCount(); ++i) {
        const QVariant document = recent.value(i, u"ErsalDaryaftSN");
        const RecordSet program = db.query(contractors::documentPrintSql(db), {document});
        // The seven selected columns must stand in the order of the first seven of kNoteColumns,
        // because each row is taken over whole below and not by name.
        const RecordSet lines = db.query(
            QStringLiteral("SELECT d.Shomareh, k.KalaCode, h.Meghdar, h.Kholoos, e.Sharh AS ErsalKonandeh,"
                           " r.Sharh AS DaryaftKonandeh, d.ShomarehSanad FROM tErsalDaryaftHa h"
                           " INNER JOIN tErsalDaryaft d ON d.ErsalDaryaftSN = h.ErsalDaryaftID"
                           " LEFT OUTER JOIN Anbar.aKala k ON k.KalaSN = h.KalaID"
                           " LEFT OUTER JOIN tPeymankar e ON e.PeymankarSN = d.ErsalID"
                           " LEFT OUTER JOIN tPeymankar r ON r.PeymankarSN = d.DaryaftID WHERE d.ErsalDaryaftSN = ?"),
            {document});
        // Kind 0 gives the sending days and kind 1 the receiving days. Both belong to the document
        // as a whole, so they are read once and repeated on each of its lines.
        const QString sent = noticeDays(db, document, 0), received = noticeDays(db, document, 1);
        RecordSet oracle(kNoteColumns);
        for (int r = 0; r < lines.rowCount(); ++r) {
            QVariantList row = lines.row(r);
            // The two texts fill the eighth and ninth columns, ErsalDate and DaryaftDate; swapping
            // them would exchange sending and receiving.
            row << sent << received;
            oracle.appendRow(row);
        }
        out += named(QStringLiteral("document %1").arg(Key::fromVariantOrZero(document).toString()),
                     rowsAgainstOracle(program, oracle, kNoteColumns));
    }
    return out;
}

// --- Contractor stock ------------------------------------------------------------

// The opening stock of every contractor of the unit and goods: the rows of
// its final stock counts dated in the period.
RecordSet openingStockOracle(db::Database &db, const QString &from, const QString &to)
{
    // The contractors of the unit are tested with IN and not joined, so a contractor linked to the
    // unit more than once does not have its stock counted twice. The dates come before the unit in
    // the parameters, unlike in the other oracles here. HAVING leaves out goods whose counts add
    // up to zero.
    return db.query(QStringLiteral("SELECT m.PeymankarID AS PeymankarSN, h.KalaID AS MavadKalaID,"
                                   " SUM(h.Meghdar) AS SumMojoodi FROM tMojoodiePeymankarHa h"
                                   " INNER JOIN tMojoodiePeymankar m ON m.MojoodiePeymankarSN = h.MojoodiePeymankarID"
                                   " WHERE m.Res2f = 4 AND m.Date >= ? AND m.Date <= ? AND m.PeymankarID IN"
                                   " (SELECT PeymankarID FROM tKelvandarXPeymankar WHERE KelvandarID = ?)"
                                   " GROUP BY m.PeymankarID, h.KalaID HAVING SUM(h.Meghdar) <> 0"),
                    {from, to, kv(kUnit)});
}

QString contractorStock(db::Database &db)
{
    const QString today = db::serverToday(db);
    QString out;
    // The same two checks run for the full range and for the last twenty days, since the period
    // decides which stock counts make up the opening stock.
    for (const auto &[from, to] : {std::pair{kFirstDay, kLastDay}, std::pair{daysFrom(today, -20), today}}) {
        contractors::MaterialStockFilter byGoods;
        byGoods.period.unit = kUnit;
        byGoods.period.from = from;
        byGoods.period.to = to;
        byGoods.display = contractors::StockDisplay::Detail;
        byGoods.calculation = contractors::StockCalculation::ByGoods;
        const RecordSet goods = rowsOf(db, contractors::materialStockQuery(db, byGoods));
        // Report rows without opening stock are left out, because the oracle's HAVING has no such
        // rows either. The remaining ones are cut down to the three columns that the oracle knows.
        RecordSet counted(
            QStringList{QStringLiteral("PeymankarSN"), QStringLiteral("MavadKalaID"), QStringLiteral("SumMojoodi")});
        for (int r = 0; r < goods.rowCount(); ++r)
            if (!goods.decimal(r, u"SumMojoodi").rounded(4).isZero())
                counted.appendRow(
                    {goods.value(r, u"PeymankarSN"), goods.value(r, u"MavadKalaID"), goods.value(r, u"SumMojoodi")});
        const QString period = QStringLiteral("%1 to %2").arg(from, to);
        out += named(QStringLiteral("opening stock, ") + period,
                     rowsAgainstOracle(counted, openingStockOracle(db, from, to), counted.columns()));
        // Per material group: the sums of its goods.
        contractors::MaterialStockFilter byGroup = byGoods;
        byGroup.calculation = contractors::StockCalculation::ByGroup;
        const RecordSet groups = rowsOf(db, contractors::materialStockQuery(db, byGroup));
        // The sums are kept under contractor and group together, written as "contractor/group",
        // since the same material group can occur with several contractors.
        QMap<QString, Decimal> sums;
        // Adds up the report's own goods rows and not the tables. Goods of 12.5 and 7.5 under one
        // contractor and group must show as 20 in the group row.
        for (int r = 0; r < goods.rowCount(); ++r)
            sums[goods.key(r, u"PeymankarSN").toString() + u'/' + goods.key(r, u"MavadGorooheKalaID").toString()] +=
                goods.decimal(r, u"MojoodiPeymankar").rounded(4);
        for (int r = 0; r < groups.rowCount(); ++r) {
            const QString pair =
                groups.key(r, u"PeymankarSN").toString() + u'/' + groups.key(r, u"MavadGorooheKalaID").toString();
            const Decimal shownSum = groups.decimal(r, u"MojoodiPeymankar").rounded(4);
            // Both sides are rounded to four places before comparing, so digits beyond the fourth
            // in the group's figure do not count as a difference.
            if (shownSum != sums.value(pair).rounded(4))
                out += QStringLiteral("%1: group %2 shows %3, its goods add up to %4\n")
                           .arg(period, pair, shownSum.toString(), sums.value(pair).toString());
        }
    }
    return out;
}

// --- Dormant order reports -----------------------------------------------------------

QString dormantReports(db::Database &db)
{
    QString out;
    contractors::OrderReportFilter f;
    f.unit = kUnit;
    f.today = db::serverToday(db);
    // One filter object serves all the runs. Status 0 asks for temporary and final orders
    // together, 1 and 4 for one of the two.
    for (const int status : {0, 1, 4}) {
        f.status = status;
        const RecordSet program = rowsOf(db, contractors::ordersPerContractorQuery(f));
        // What each contractor was ordered of each goods, over the unit's
        // orders that are not masters, temporary and final or one of them.
        const QString statuses = status == 0 ? QStringLiteral("1, 4") : QString::number(status);
        // Grouping also goes by the keys of contractor and goods, so two contractors with the same
        // name stay two rows and their quantities are not merged.
        const RecordSet oracle = db.query(
            QStringLiteral("SELECT p.Sharh AS PaymankarName, k.KalaCode, SUM(l.Tedad) AS Tedad FROM tSefareshHa l"
                           " INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
                           " INNER JOIN tPeymankar p ON p.PeymankarSN = s.PeymankarID"
                           " INNER JOIN Anbar.aKala k ON k.KalaSN = l.KalaID"
                           " WHERE s.KelvandarID = ? AND s.NoeSefaresh <> 1 AND s.Res2f IN (%1)"
                           " GROUP BY p.PeymankarSN, p.Sharh, k.KalaSN, k.KalaCode")
                .arg(statuses),
            {kv(kUnit)});
        out += named(
            QStringLiteral("orders per contractor, status %1").arg(status),
            rowsAgainstOracle(program, oracle,
                              {QStringLiteral("PaymankarName"), QStringLiteral("KalaCode"), QStringLiteral("Tedad")}));
    }
    // The loop leaves the status at 4, so it is set back before the filter is used for the daily
    // orders. The oracle below names final orders in its own condition.
    f.status = 0;
    // One row per delivery-plan row of the lines of final orders.
    const RecordSet daily = rowsOf(db, contractors::dailyOrdersQuery(f));
    // A line with two planned deliveries gives two rows, each with its own day and quantity, and a
    // line without a plan gives none. The day is compared in its stored form, without the slashes
    // that the printed order needs.
    const RecordSet plans = db.query(QStringLiteral("SELECT p.Sharh AS Peymankar, k.KalaCode, z.fDate, z.Meghdar,"
                                                    " z.AnbarID FROM tZamanBandieErsal z"
                                                    " INNER JOIN tSefareshHa l ON l.SefareshHaSN = z.SefareshHaID"
                                                    " INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
                                                    " INNER JOIN tPeymankar p ON p.PeymankarSN = s.PeymankarID"
                                                    " INNER JOIN Anbar.aKala k ON k.KalaSN = l.KalaID"
                                                    " WHERE s.KelvandarID = ? AND s.NoeSefaresh <> 1 AND s.Res2f = 4"),
                                     {kv(kUnit)});
    out += named(QStringLiteral("daily orders"),
                 rowsAgainstOracle(daily, plans,
                                   {QStringLiteral("Peymankar"), QStringLiteral("KalaCode"), QStringLiteral("fDate"),
                                    QStringLiteral("Meghdar"), QStringLiteral("AnbarID")}));
    return out;
}

} // namespace

// Each entry joins a short name, the sentence that the check upholds, and the function that tests
// it. The functions share one signature, taking the database and returning the differences as
// text, so a new check needs only such a function and an entry here.
QList<ReadCheck> all()
{
    return {
        {QStringLiteral("report-18-rows"),
         QStringLiteral("Report 18 lists each line of the unit's orders under a master once, with what invoices took"
                        " of it; its open lines, a master's lines and a shorter date range are within the whole."),
         stagedOrders},
        {QStringLiteral("order-picker-rows"),
         QStringLiteral("The order picker lists each line of the supplier's final orders that invoices have not taken"
                        " whole, with what is left of it; an order number typed in Persian digits finds the same."),
         orderPicker},
        {QStringLiteral("printed-order-rows"),
         QStringLiteral("The printed order shows each line of the order once, and each line's delivery plan."),
         printedOrders},
        {QStringLiteral("send-receive-lines-rows"),
         QStringLiteral("The send-and-receive lines report lists each line of the unit's documents in the range"
                        " once; a shorter range is within a longer one."),
         sendReceiveLines},
        {QStringLiteral("send-receive-note-rows"),
         QStringLiteral("The printed send-and-receive note shows each line of the document once, with the days of"
                        " its notices."),
         sendReceiveNotes},
        {QStringLiteral("contractor-stock-rows"),
         QStringLiteral("The contractor stock report counts the final stock counts of the period as the opening"
                        " stock; a material group's stock is the sum of its goods'."),
         contractorStock},
        {QStringLiteral("dormant-order-reports-rows"),
         QStringLiteral("The orders per contractor sum the lines of the unit's orders by contractor and goods; the"
                        " daily orders list each delivery of a final order's line once."),
         dormantReports},
    };
}

} // namespace testsupport::orderreads
