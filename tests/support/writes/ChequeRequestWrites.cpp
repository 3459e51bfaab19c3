/*
 * Random write steps against the cheque request tables and the systems around them. A step sets
 * the acting user, picks a row from what the database holds at that moment or skips, and derives
 * values that often sit near a limit. Row steps then hand a column map and one of the row-writer
 * targets to the WriteStep; status, payment document, treasury and warehouse steps pass it a
 * callback that returns the refusal text, empty on success. The steps share no state but the
 * database, so what one step leaves behind is what later ones pick from. The list at the end
 * gathers them for the caller.
 */
#include "support/writes/ChequeRequestWrites.h"

#include "db/Bind.h"
#include "db/DbError.h"
#include "db/JalaliCalendar.h"
#include "db/RowLock.h"
#include "db/ServerToday.h"
#include "invoices/ChequeRequestCodes.h"
#include "payments/ChequeRequestDocument.h"
#include "payments/ChequeRequestRules.h"
#include "payments/ChequeTreasury.h"
#include "platform/accounting/CSanadChannel.h"

#include <algorithm>

namespace testsupport::chequewrites {

namespace {

using namespace payments::cheques;

// Serves both as the key value sent with a new row and as the last field of every target below;
// one constant keeps the two the same.
const Key kFraction = Key::parse(u"0.101").value();
constexpr int kSuperUser = 55, kAccountant = 106, kBuyer = 104;

using db::dv;
using db::kv;
// The parse result is unwrapped without a test, so pass only literals that are valid keys, such as
// 1.111.
Key costType(const char16_t *text)
{
    return Key::parse(text).value();
}

// Mostly the accountant or the super user; now and then a user without the
// rights of cheque requests.
void actAsPayer(WriteStep &s)
{
    // One draw from 0 to 99 splits the users: 0 to 45 is the accountant (46%), 46 to 87 the super
    // user (42%), and the last 12% is shared evenly by users 107 and 101.
    const int r = s.below(100);
    if (r < 46)
        s.actAs(kAccountant);
    else if (r < 88)
        s.actAs(kSuperUser);
    else
        s.actAs(s.chance(50) ? 107 : 101);
}

// Counts through the day number, so month and year ends carry over and a negative `days` goes
// back. A text that does not parse as a day comes back unchanged.
QString dayAfter(const QString &day, int days)
{
    const auto d = jalali::parse8(day);
    return d ? jalali::compose8(jalali::fromDayNumber(jalali::dayNumber(*d) + days)) : day;
}

// One of the items, mostly one of the first three.
template<class T>
const T &leaning(WriteStep &s, const QList<T> &items)
{
    // The list must not be empty, or there is nothing to draw from. With ten items the first three
    // get 60% plus three tenths of the other 40%, 72% in all; with three or fewer both draws are
    // the same.
    const int n = int(items.size());
    return items.at(s.chance(60) ? s.below(qMin(n, 3)) : s.below(n));
}

// A draft `draftPercent` times in a hundred (any request when there is
// none), otherwise any request; newest first.
std::optional<PickedRow> pickRequest(WriteStep &s, int draftPercent)
{
    const QString sql = QStringLiteral("SELECT DarkhastCheckSN, PeymankarID, Vaziyat, HazinehID FROM tDarkhastCheck %1"
                                       " ORDER BY DarkhastCheckSN DESC");
    // Finding no draft falls through to the unfiltered query, so the result is empty only when
    // that finds nothing either. Callers must still test it.
    if (s.chance(draftPercent))
        if (auto draft = s.pick(sql.arg(QStringLiteral("WHERE Vaziyat = 1"))))
            return draft;
    return s.pick(sql.arg(QString()));
}

// A row of `table` (alias "x", its request "d"): of a draft `draftPercent`
// times in a hundred when there is one, newest first.
std::optional<PickedRow> pickRow(WriteStep &s, const QString &columns, const QString &table, const QString &key,
                                 int draftPercent)
{
    // The three-argument arg() fills %1 to %3 and leaves %4 open for the condition put in below.
    // The inner join drops rows without a request, and `columns` may name columns of both "x" and
    // "d".
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 x INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = x.DarkhastCheckID"
                       " %4 ORDER BY x.%3 DESC")
            .arg(columns, table, key);
    if (s.chance(draftPercent))
        if (auto row = s.pick(sql.arg(QStringLiteral("WHERE d.Vaziyat = 1"))))
            return row;
    // An empty text removes the placeholder, which leaves the query without a condition.
    return s.pick(sql.arg(QString()));
}

// What a line of a request of `supplier` is offered, with what is left of
// each (the line `except` left out), those with something left first.
struct Offer {
    // One of the two is filled, depending on the pick list the row came from; the other stays a
    // default key, which reads as "not set" wherever isValid() is asked.
    Key invoice, contract;
    // Also zero when no remainder could be found, so such a document sorts with the used-up ones.
    Decimal left;
};
// Passing the line being changed as `except` keeps its own amount from counting against it. On a
// document of 100 with lines of 30 and 50, the line of 50 is offered 70 rather than 20.
QList<Offer> offered(db::Database &db, Key supplier, Key except = {})
{
    QList<Offer> out, empty;
    if (!supplier.isValid())
        return out;
    // Runs one pick list and sorts its rows into `out` and `empty`, keeping their order. The flag
    // says which key column 0 holds, so both lists must select the key first.
    auto add = [&](const QString &sql, const QVariantList &params, bool invoice) {
        const db::RecordSet rs = db.query(sql, params);
        for (int i = 0; i < rs.rowCount(); ++i) {
            Offer o;
            (invoice ? o.invoice : o.contract) = Key::fromVariantOrZero(rs.value(i, 0));
            // One lookup for each listed document, so the cost grows with the length of the pick
            // list.
            const auto r = remainderOf(db, o.invoice, o.contract, except);
            o.left = r ? r->remainder : Decimal();
            (o.left > Decimal() ? out : empty) << o;
        }
    };
    QVariantList params;
    const QString invoices = invoicePickList(supplier, Key(), params);
    add(invoices, params, true);
    // Without this the contracts' query would also carry the values gathered for the invoices.
    params.clear();
    const QString contracts = contractPickList(supplier, Key(), params);
    add(contracts, params, false);
    // Invoices with something left, then contracts with something left, then the used-up ones.
    // Callers rely on this: if the first offer has nothing left, none has.
    return out + empty;
}

// Reads column 0 only, so the query must select the key first.
QList<Key> keysOf(const db::RecordSet &rs)
{
    QList<Key> keys;
    for (int i = 0; i < rs.rowCount(); ++i)
        keys << Key::fromVariantOrZero(rs.value(i, 0));
    return keys;
}

// The line's columns for an invoice or a contract (the other emptied).
QVariantMap documentColumns(Key invoice, Key contract)
{
    // Both columns are in the map even when one is unset, given as a typed null. An update
    // therefore clears the old invoice when a line moves to a contract, and the other way round.
    return {{QStringLiteral("FactorID"), invoice.isValid() ? kv(invoice) : QVariant(QMetaType::fromType<Key>())},
            {QStringLiteral("GharardadID"), contract.isValid() ? kv(contract) : QVariant(QMetaType::fromType<Key>())}};
}

// Wording for the step's description; both keys may be set, and neither gives "nothing".
QString named(Key invoice, Key contract)
{
    QStringList parts;
    if (invoice.isValid())
        parts << QStringLiteral("invoice %1").arg(invoice.toString());
    if (contract.isValid())
        parts << QStringLiteral("contract %1").arg(contract.toString());
    return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral(" and "));
}

// A document of another supplier, or one of his own no line is offered
// (draft, petty cash, on another request, in a currency).
void notOffered(WriteStep &s, Key supplier, Key &invoice, Key &contract)
{
    // Drawn once, ahead of the choice between invoice and contract, so it holds for both: 35% an
    // own invoice, 35% a foreign one, 15% each for the contracts. Rows whose supplier column is
    // null match neither comparison.
    const bool own = s.chance(50);
    if (s.chance(70)) {
        const auto f =
            s.pick(QStringLiteral("SELECT FactorSN FROM tFactor WHERE %1 ORDER BY FactorSN DESC")
                       .arg(own ? QStringLiteral("SaderKonandehID = ?") : QStringLiteral("SaderKonandehID <> ?")),
                   {kv(supplier)});
        // When no row is found the caller's keys stay as they were, so the line may end up without
        // a document.
        if (f)
            invoice = f->key(u"FactorSN");
    } else {
        const auto g =
            s.pick(QStringLiteral("SELECT GharardadSN FROM tGharardad WHERE %1 ORDER BY GharardadSN DESC")
                       .arg(own ? QStringLiteral("TarafeGharardadID = ?") : QStringLiteral("TarafeGharardadID <> ?")),
                   {kv(supplier)});
        if (g)
            contract = g->key(u"GharardadSN");
    }
}

QString outcome(const Outcome &o)
{
    // Empty text stands for success in the callbacks' results, so a refusal that carries no
    // message must get some text or it would be taken for a success.
    if (o.ok)
        return {};
    return o.message.isEmpty() ? QStringLiteral("(refused without a message)") : o.message;
}

// Request "d" is confirmed and its payment document not posted yet.
const QString kConfirmedUnposted = QStringLiteral(
    "d.Vaziyat = 2 AND NOT EXISTS (SELECT 1 FROM SornikaFinanceDataBase.SanadSource s WHERE s.DarkhastCheckSn = d.DarkhastCheckSN)");

// Local mode: the remote treasury is never opened.
const RemoteOpener kNoRemote = []() -> std::unique_ptr<db::Database> {
    // Throwing makes an attempt to open the treasury show up as an error instead of carrying on
    // with a null database.
    throw db::DbError(QStringLiteral("no remote treasury in this run"));
};

} // namespace

// The target functions build their value on the first call and return the same object from then
// on, so the reference stays valid for the rest of the run.
const rowkit::RowWriter::Target &headers()
{
    static const rowkit::RowWriter::Target t{
        QStringLiteral("tDarkhastCheck"), QStringLiteral("DarkhastCheckSN"), {}, {}, {}, kFraction};
    return t;
}

const rowkit::RowWriter::Target &lines()
{
    static const rowkit::RowWriter::Target t{
        QStringLiteral("tDarkhastCheckHa"), QStringLiteral("DarkhastCheckHaSN"), {}, {}, {}, kFraction};
    return t;
}

// Unlike the other targets this one names a delete procedure; the step that changes contracts
// relies on it when it deletes one.
const rowkit::RowWriter::Target &productionContracts()
{
    static const rowkit::RowWriter::Target t{QStringLiteral("tGharardad"),
                                             QStringLiteral("GharardadSN"),
                                             {},
                                             {},
                                             QStringLiteral("SP_tGharardadTolid_Delete"),
                                             kFraction};
    return t;
}

// The only target here that names an insert procedure; changes and deletions of deductions leave
// their fields empty.
const rowkit::RowWriter::Target &deductions()
{
    static const rowkit::RowWriter::Target t{QStringLiteral("tDarkhastCheckHaBes"),
                                             QStringLiteral("DarkhastCheckHaBesSN"),
                                             QStringLiteral("SP_tDarkhastCheckHaBes_Insert"),
                                             {},
                                             {},
                                             kFraction};
    return t;
}

// Chooses the supplier first, then the cost type, and lets the two decide which columns the new
// row carries.
void newRequest(WriteStep &s)
{
    actAsPayer(s);
    db::Database &db = s.db();
    // The same condition is used negated further down, so the two queries never share a supplier;
    // one for whom it comes out as null is in neither.
    const QList<Key> suppliers = keysOf(db.query(
        QStringLiteral("SELECT PeymankarSN FROM tPeymankar WHERE %1 ORDER BY PeymankarSN").arg(supplierCondition())));
    QList<Key> paying;
    // Looking at the first offer is enough, because offers with something left come first. This
    // runs the remainder lookups for every supplier and is the costly part of the step.
    for (const Key &k : suppliers) {
        const QList<Offer> o = offered(db, k);
        if (!o.isEmpty() && o.first().left > Decimal())
            paying << k;
    }
    Key supplier;
    const int r = s.below(100);
    // With nobody left to pay, a draw under 80 moves on to the next branch, which takes any
    // allowed supplier. Draws from 96 up, or an empty supplier list, go to a supplier outside the
    // condition; if there is none either, the key stays unset.
    if (r < 80 && !paying.isEmpty()) {
        supplier = s.oneOf(paying);
    } else if (r < 96 && !suppliers.isEmpty()) {
        supplier = s.oneOf(suppliers);
    } else if (const auto other = s.pick(QStringLiteral("SELECT PeymankarSN FROM tPeymankar WHERE NOT (%1)"
                                                        " ORDER BY PeymankarSN DESC")
                                             .arg(supplierCondition()))) {
        supplier = other->key(u"PeymankarSN");
    }
    // Shares of the cost types: 55% for 1.111, 23% for 2.111, 18% for 6.111 and the last 4% for
    // 3.111.
    const int kind = s.below(100);
    const Key cost = kind < 55 ? costType(u"1.111")
        : kind < 78            ? costType(u"2.111")
        : kind < 96            ? costType(u"6.111")
                               : costType(u"3.111");
    // Read once, so every day in the row is counted from the same date even if midnight passes
    // meanwhile.
    const QString today = db::clockToday();
    // Four times in a hundred each, the request is dated tomorrow, the needed day is yesterday, or
    // res2f is an empty text. Otherwise the needed day lies 0 to 29 days ahead and res2f is 1 to
    // 3.
    QVariantMap values{{QStringLiteral("DarkhastCheckSN"), kv(kFraction)},
                       {QStringLiteral("DarkhastCheckDate"), s.chance(4) ? dayAfter(today, 1) : today},
                       {QStringLiteral("NiazDate"), s.chance(4) ? dayAfter(today, -1) : dayAfter(today, s.below(30))},
                       {QStringLiteral("HazinehID"), kv(cost)},
                       {QStringLiteral("res2f"), s.chance(4) ? QString() : QString::number(1 + s.below(3))}};
    // Without a supplier the column is left out of the insert altogether, not sent as null.
    if (supplier.isValid())
        values.insert(QStringLiteral("PeymankarID"), kv(supplier));
    // Paid without lines, the amount is typed.
    if (cost == costType(u"2.111") || s.chance(10))
        values.insert(QStringLiteral("DarkhastCheckMablagh"), dv(s.amountNear(Decimal(5000000))));
    // This cost type alone gets cheque details at creation: a number from 700000 to 799999, dated
    // today, with its own amount and texts.
    if (cost == costType(u"6.111")) {
        values.insert(QStringLiteral("CheckNO"), QString::number(700000 + s.below(100000)));
        values.insert(QStringLiteral("CheckDate"), today);
        values.insert(QStringLiteral("Mablagh"), dv(s.amountNear(Decimal(1000000))));
        values.insert(QStringLiteral("DarVajh"), QStringLiteral("در وجه تامين كننده"));
        values.insert(QStringLiteral("Babat"), QStringLiteral("پرداخت مستقيم"));
    }
    s.insertRow(QStringLiteral("new cheque request of supplier %1").arg(supplier.toString()), headers(), values);
}

// Changes one aspect of a request per call; the draw below selects which columns go into the
// update.
void changeHeader(WriteStep &s)
{
    actAsPayer(s);
    const auto request = pickRequest(s, 85);
    if (!request)
        return s.skip(QStringLiteral("no request"));
    db::Database &db = s.db();
    const Key key = request->key(u"DarkhastCheckSN");
    const QString today = db::clockToday();
    QVariantMap change;
    // The days and amounts at their edges are as likely as two other ways
    // each: there are many of them.
    int way = s.below(17);
    // Draws 13 and 14 become way 10, 15 and 16 become way 11, so those two ways hold three of the
    // seventeen numbers each. Way 9 has no case of its own and is the one that reaches the
    // default.
    if (way >= 13)
        way = way < 15 ? 10 : 11;
    switch (way) {
    case 0:
    // Aims the typed amount at what covered() reports for this request, so it can land close to
    // that limit.
    case 1: change.insert(QStringLiteral("DarkhastCheckMablagh"), dv(s.amountNear(covered(db, key).amount()))); break;
    case 10:
        // A day at or past the calendar's bounds in any day of the header.
        change.insert(
            s.oneOf(QList<QString>{QStringLiteral("DarkhastCheckDate"), QStringLiteral("NiazDate"),
                                   QStringLiteral("CheckDate"), QStringLiteral("res5f"), QStringLiteral("TaeedDate")}),
            s.chance(60) ? s.edgeDay() : s.dayNear(today));
        break;
    case 11:
        change.insert(s.oneOf(QList<QString>{QStringLiteral("Mablagh"), QStringLiteral("MablaghArzi"),
                                             QStringLiteral("DarkhastCheckMablagh")}),
                      dv(s.edgeAmount()));
        break;
    case 12:
        change.insert(QStringLiteral("KelvandarID"), kv(Key::parse(s.chance(50) ? u"2.101" : u"1.101").value()));
        break;
    // From five days ago to 34 days ahead, so a few of the days are already past.
    case 2: change.insert(QStringLiteral("NiazDate"), dayAfter(today, s.below(40) - 5)); break;
    // Of a hundred draws 35 reuse a stored number, 45 give one from 990000 to 999998, 10 give a
    // text that is not a number and 10 empty the column.
    case 3: {
        // Another request's order number, a new one, a text, or none.
        QVariant number;
        const int r = s.below(100);
        if (r < 35) {
            // The query does not leave out the request being changed, so its own number can come
            // back.
            if (const auto other =
                    s.pick(QStringLiteral("SELECT %1 AS OrderNo FROM tDarkhastCheck d ORDER BY d.DarkhastCheckSN DESC")
                               .arg(orderNumberSql(QStringLiteral("d")))))
                number = other->text(u"OrderNo");
        } else if (r < 80) {
            number = QString::number(990000 + s.below(9999));
        } else if (r < 90) {
            number = QStringLiteral("12x");
        } else {
            // A null of text type: the column is still part of the update and gets emptied.
            number = QVariant(QMetaType::fromType<QString>());
        }
        change.insert(QStringLiteral("Shomareh"), number);
        break;
    }
    case 4:
        change.insert(
            QStringLiteral("HazinehID"),
            kv(s.oneOf(QList<Key>{costType(u"1.111"), costType(u"2.111"), costType(u"6.111"), costType(u"3.111")})));
        break;
    case 5:
        // The one way that can leave the change empty, when no supplier meets the condition; the
        // test after the switch then skips the step.
        if (const auto supplier =
                s.pick(QStringLiteral("SELECT PeymankarSN FROM tPeymankar WHERE %1 ORDER BY PeymankarSN")
                           .arg(supplierCondition())))
            change.insert(QStringLiteral("PeymankarID"), kv(supplier->key(u"PeymankarSN")));
        break;
    // Writes the status as a plain column through the row writer, unlike moveStatus, which goes
    // through confirm, toDraft and toVoid.
    case 6: change.insert(QStringLiteral("Vaziyat"), s.oneOf(QList<int>{Confirmed, Void, Draft})); break;
    case 7:
        // Padded with zeros to six digits: a draw of 7 gives PO000007.
        change.insert(QStringLiteral("PayCode"), QStringLiteral("PO%1").arg(s.below(1000), 6, 10, QLatin1Char('0')));
        break;
    // Half the time tomorrow, otherwise today or up to 19 days back.
    case 8: change.insert(QStringLiteral("DarkhastCheckDate"), dayAfter(today, s.chance(50) ? 1 : -s.below(20))); break;
    default:
        change.insert(QStringLiteral("DarVajh"), QStringLiteral("در وجه %1").arg(s.below(100)));
        change.insert(QStringLiteral("Babat"), QStringLiteral("بابت %1").arg(s.below(100)));
        break;
    }
    if (change.isEmpty())
        return s.skip(QStringLiteral("nothing to change"));
    s.updateRow(QStringLiteral("request %1 changed").arg(key.toString()), headers(), kv(key), change);
}

// Lines and deductions are not removed beforehand, so the chosen request may still have some when
// its deletion is tried.
void deleteRequest(WriteStep &s)
{
    actAsPayer(s);
    const auto request = pickRequest(s, 90);
    if (!request)
        return s.skip(QStringLiteral("no request"));
    s.deleteRow(QStringLiteral("request deleted"), headers(), kv(request->key(u"DarkhastCheckSN")));
}

// Below 80 the line takes an offered document, 80 to 93 one that is not offered, 94 to 96 an
// invoice and a contract together, and 97 to 99 no document at all.
void addLine(WriteStep &s)
{
    actAsPayer(s);
    const auto request = pickRequest(s, 92);
    if (!request)
        return s.skip(QStringLiteral("no request"));
    db::Database &db = s.db();
    const Key supplier = request->key(u"PeymankarID");
    Key invoice, contract;
    // Used when no remainder is looked up: for lines with both documents or none, and for a
    // supplier without offers.
    Decimal near(1000000);
    const int r = s.below(100);
    // Built only when the draw can use it, as it costs a lookup for each document. If it comes
    // back empty, a draw under 80 continues into the branch for documents that are not offered.
    const QList<Offer> offers = r < 80 ? offered(db, supplier) : QList<Offer>();
    if (!offers.isEmpty()) {
        const Offer &o = leaning(s, offers);
        invoice = o.invoice;
        contract = o.contract;
        near = o.left;
    } else if (r < 94) {
        notOffered(s, supplier, invoice, contract);
    } else if (r < 97) {
        notOffered(s, supplier, invoice, contract);
        // Both keys are set anew from the newest-first lists, whoever the supplier is. A list
        // without rows leaves what notOffered chose.
        if (const auto g = s.pick(QStringLiteral("SELECT GharardadSN FROM tGharardad ORDER BY GharardadSN DESC")))
            contract = g->key(u"GharardadSN");
        if (const auto f = s.pick(QStringLiteral("SELECT FactorSN FROM tFactor ORDER BY FactorSN DESC")))
            invoice = f->key(u"FactorSN");
    }
    // True when exactly one document is set. Offers already brought their remainder along, hence
    // the limit on the draw; a line with both documents has no single remainder to aim at.
    if ((invoice.isValid() != contract.isValid()) && r >= 80)
        if (const auto left = remainderOf(db, invoice, contract, Key()))
            near = left->remainder;
    // Starts from the document columns, so the one not used goes into the insert as null.
    QVariantMap values = documentColumns(invoice, contract);
    values.insert(QStringLiteral("DarkhastCheckHaSN"), kv(kFraction));
    values.insert(QStringLiteral("DarkhastCheckID"), kv(request->key(u"DarkhastCheckSN")));
    values.insert(QStringLiteral("Mablagh"), dv(s.amountNear(near)));
    s.insertRow(QStringLiteral("line on %1 of request %2")
                    .arg(named(invoice, contract), request->key(u"DarkhastCheckSN").toString()),
                lines(), values);
}

// The production contract screen on a contract the requests' lines pay
// from, as the buyer or the super user saves it: its total or discount
// lowered to about what is asked of it or raised, its status moved (void,
// terminated, open again), its supplier moved to another, or the contract
// deleted.
void changeContract(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuperUser});
    // Mostly a contract a live request pays from; newest lines first.
    const auto line =
        s.pick(QStringLiteral("SELECT x.GharardadID, d.PeymankarID FROM tDarkhastCheckHa x INNER JOIN tDarkhastCheck d"
                              " ON d.DarkhastCheckSN = x.DarkhastCheckID WHERE x.GharardadID IS NOT NULL"
                              " ORDER BY CASE WHEN d.Vaziyat <> 6 THEN 0 ELSE 1 END, x.DarkhastCheckHaSN DESC"));
    if (!line)
        return s.skip(QStringLiteral("no line on a contract"));
    const Key contract = line->key(u"GharardadID");
    // Read again by key because the line may still name a contract whose row no longer exists.
    const db::RecordSet g = s.db().query(
        QStringLiteral("SELECT JameKol, Takhfif, Vaziyat FROM tGharardad WHERE GharardadSN = ?"), {kv(contract)});
    if (g.isEmpty())
        return s.skip(QStringLiteral("contract gone"));
    // No line is left out here, so `requested` counts what all lines ask of the contract; without
    // a result it is taken as zero.
    const auto left = remainderOf(s.db(), {}, contract, {});
    const Decimal asked = left ? left->requested : Decimal();
    QVariantMap changed;
    switch (s.below(6)) {
    // What is payable is the total less the discount, so the discount is added back. With 900
    // asked and a discount of 100 the new total lands around 1000, which leaves about 900 payable.
    case 0:
    case 1:
        // The payable amount around what the requests ask.
        changed.insert(QStringLiteral("JameKol"),
                       dv(s.amountNear(asked + Decimal::fromVariantOrZero(g.value(0, u"Takhfif")))));
        break;
    // The same limit reached from the other side: a total of 1000 with 900 asked puts the discount
    // around 100.
    case 2:
        changed.insert(QStringLiteral("Takhfif"),
                       dv(s.amountNear(Decimal::fromVariantOrZero(g.value(0, u"JameKol")) - asked)));
        break;
    case 3: changed.insert(QStringLiteral("Vaziyat"), s.oneOf(QList<int>{2, 2, 3, 1})); break;
    case 4: {
        // Leaves out the supplier of the request the line belongs to, so after the change the
        // contract and that request name different suppliers.
        const auto other = s.pick(QStringLiteral("SELECT PeymankarSN FROM tPeymankar WHERE PeymankarSN <> ?"
                                                 " ORDER BY PeymankarSN"),
                                  {kv(line->key(u"PeymankarID"))});
        if (!other)
            return s.skip(QStringLiteral("no other supplier"));
        changed.insert(QStringLiteral("TarafeGharardadID"), kv(other->key(u"PeymankarSN")));
        break;
    }
    default:
        // The deletion replaces the update, and the return keeps the code below from running with
        // an empty change.
        s.deleteRow(QStringLiteral("delete contract %1").arg(contract.toString()), productionContracts(), kv(contract));
        return;
    }
    s.updateRow(QStringLiteral("contract %1 under its requests").arg(contract.toString()), productionContracts(),
                kv(contract), changed);
}

// Four times in five only the amount changes; otherwise the line moves to another document and
// keeps its amount.
void changeLine(WriteStep &s)
{
    actAsPayer(s);
    const auto line = pickRow(s, QStringLiteral("x.DarkhastCheckHaSN, x.FactorID, x.GharardadID, d.PeymankarID"),
                              QStringLiteral("tDarkhastCheckHa"), QStringLiteral("DarkhastCheckHaSN"), 85);
    if (!line)
        return s.skip(QStringLiteral("no line"));
    db::Database &db = s.db();
    const Key key = line->key(u"DarkhastCheckHaSN");
    if (s.chance(80)) {
        // The line's own key is passed as the one to leave out, so the remainder is the most this
        // line could ask rather than what is left beside it.
        const auto left = remainderOf(db, line->key(u"FactorID"), line->key(u"GharardadID"), key);
        const Decimal amount = s.amountNear(left ? left->remainder : Decimal(1000));
        s.updateRow(QStringLiteral("line %1 asks %2").arg(key.toString(), amount.toString()), lines(), kv(key),
                    {{QStringLiteral("Mablagh"), dv(amount)}});
        return;
    }
    Key invoice, contract;
    const QList<Offer> offers = offered(db, line->key(u"PeymankarID"), key);
    // The other 15% go to a document that is not offered, as does a supplier who has no offers.
    if (!offers.isEmpty() && s.chance(85)) {
        const Offer &o = leaning(s, offers);
        invoice = o.invoice;
        contract = o.contract;
    } else {
        notOffered(s, line->key(u"PeymankarID"), invoice, contract);
    }
    // The amount is not part of this update, so it may be more than the new document has left.
    s.updateRow(QStringLiteral("line %1 moved to %2").arg(key.toString(), named(invoice, contract)), lines(), kv(key),
                documentColumns(invoice, contract));
}

// Prefers lines of drafts, but the remaining draws, or a lack of drafts with lines, also reach
// lines of requests in other states.
void deleteLine(WriteStep &s)
{
    actAsPayer(s);
    const auto line = pickRow(s, QStringLiteral("x.DarkhastCheckHaSN"), QStringLiteral("tDarkhastCheckHa"),
                              QStringLiteral("DarkhastCheckHaSN"), 85);
    if (!line)
        return s.skip(QStringLiteral("no line"));
    s.deleteRow(QStringLiteral("line deleted"), lines(), kv(line->key(u"DarkhastCheckHaSN")));
}

namespace {

// A warehouse document for a deduction of `kind` on a request of
// `supplier`: mostly one the document box offers.
Key deductionDocument(WriteStep &s, Key kind, Key supplier)
{
    QVariantList params;
    // Holds the query text and hides the function of the same name inside this function; `params`
    // is filled by the same call and belongs to this query only.
    const QString offered = documentPickList(kind, supplier, Key(), params);
    std::optional<PickedRow> doc;
    if (s.chance(75))
        doc = s.pick(offered, params);
    // Reached by a quarter of the draws and also when the box offers nothing. It ignores kind and
    // supplier, so the document may fit neither; an empty view gives an invalid key.
    if (!doc)
        doc = s.pick(QStringLiteral("SELECT SanadSN FROM VW_Asnad_Reject ORDER BY SanadSN DESC"));
    return doc ? doc->key(u"SanadSN") : Key();
}

// No kind 4% of the time, otherwise an even split, 48% for each of the two.
Key deductionKind(WriteStep &s)
{
    if (s.chance(4))
        return Key();
    return s.chance(50) ? costType(u"1.111") : costType(u"2.111");
}

} // namespace

// Finds request, kind and document in one of two ways, then inserts them together; the first way
// takes all three from a single query so that they fit each other.
void addDeduction(WriteStep &s)
{
    actAsPayer(s);
    Key request, kind, document;
    // Mostly a document the box offers on a draft of its supplier.
    const auto offered = s.chance(70)
        ? s.pick(QStringLiteral("SELECT d.DarkhastCheckSN, r.SanadSN, r.KosooratId FROM tDarkhastCheck d"
                                " INNER JOIN VW_Asnad_Reject r ON r.PeymankarSN = d.PeymankarID"
                                " WHERE d.Vaziyat = 1 AND NOT EXISTS (SELECT 1 FROM"
                                " tDarkhastCheckHaBes b INNER JOIN tDarkhastCheck o"
                                " ON o.DarkhastCheckSN = b.DarkhastCheckID WHERE b.SanadID = r.SanadSN"
                                " AND o.Vaziyat <> 6) ORDER BY d.DarkhastCheckSN DESC, r.SanadSN DESC"))
        : std::nullopt;
    // A query without a result ends in the same branch as the 30% that never ran it: there the
    // request is chosen first and the document looked up for its supplier.
    if (offered) {
        request = offered->key(u"DarkhastCheckSN");
        document = offered->key(u"SanadSN");
        // Taken from the document itself, so it matches; in the other branch the kind is drawn and
        // the document may not agree with it.
        kind = offered->key(u"KosooratId");
    } else {
        const auto any = pickRequest(s, 90);
        if (!any)
            return s.skip(QStringLiteral("no request"));
        request = any->key(u"DarkhastCheckSN");
        kind = deductionKind(s);
        document = deductionDocument(s, kind, any->key(u"PeymankarID"));
    }
    // A missing kind or document goes in as a typed null, so the row is still sent and the column
    // is present.
    QVariantMap values{
        {QStringLiteral("DarkhastCheckHaBesSN"), kv(kFraction)},
        {QStringLiteral("DarkhastCheckID"), kv(request)},
        {QStringLiteral("kosooratID"), kind.isValid() ? kv(kind) : QVariant(QMetaType::fromType<Key>())},
        {QStringLiteral("SanadID"), document.isValid() ? kv(document) : QVariant(QMetaType::fromType<Key>())},
        // A typed amount is not kept: the server values the document.
        {QStringLiteral("Mablagh"), dv(s.amountNear(Decimal(100000)))},
        {QStringLiteral("Tozih"), QStringLiteral("كسر")}};
    s.insertRow(QStringLiteral("deduction of document %1 on request %2").arg(document.toString(), request.toString()),
                deductions(), values);
}

void changeDeduction(WriteStep &s)
{
    actAsPayer(s);
    const auto row = pickRow(s, QStringLiteral("x.DarkhastCheckHaBesSN, x.kosooratID, d.PeymankarID"),
                             QStringLiteral("tDarkhastCheckHaBes"), QStringLiteral("DarkhastCheckHaBesSN"), 85);
    if (!row)
        return s.skip(QStringLiteral("no deduction"));
    // Only one of the two columns changes. A new document is looked up for the stored kind, while
    // a new kind leaves the stored document in place, so the pair may no longer agree.
    QVariantMap change;
    if (s.chance(70)) {
        const Key kind = row->key(u"kosooratID");
        change.insert(QStringLiteral("SanadID"), kv(deductionDocument(s, kind, row->key(u"PeymankarID"))));
    } else {
        change.insert(QStringLiteral("kosooratID"), kv(deductionKind(s)));
    }
    s.updateRow(QStringLiteral("deduction changed"), deductions(), kv(row->key(u"DarkhastCheckHaBesSN")), change);
}

void deleteDeduction(WriteStep &s)
{
    actAsPayer(s);
    const auto row = pickRow(s, QStringLiteral("x.DarkhastCheckHaBesSN"), QStringLiteral("tDarkhastCheckHaBes"),
                             QStringLiteral("DarkhastCheckHaBesSN"), 85);
    if (!row)
        return s.skip(QStringLiteral("no deduction"));
    s.deleteRow(QStringLiteral("deduction deleted"), deductions(), kv(row->key(u"DarkhastCheckHaBesSN")));
}

// Picks a request and a target status, then calls the matching function of the rules with the
// status the user is taken to see on the screen.
void moveStatus(WriteStep &s)
{
    actAsPayer(s);
    // Mostly a request the screen offers a move of: a draft with lines or
    // paid without them, a confirmed one whose document is not posted.
    const QString movable =
        QStringLiteral(
            "CASE WHEN (d.Vaziyat = 1 AND (d.HazinehID = 2.111 OR EXISTS (SELECT 1 FROM tDarkhastCheckHa h"
            " WHERE h.DarkhastCheckID = d.DarkhastCheckSN))) OR (%1 AND NOT EXISTS (SELECT 1 FROM Khazaneh.PayOrder o"
            " INNER JOIN Khazaneh.Cheque c ON c.OrderID = o.OrderID WHERE o.OrderNo = CAST(%2 AS BIGINT))) THEN 0 ELSE 1 END,")
            .arg(kConfirmedUnposted, orderNumberSql(QStringLiteral("d")));
    // The CASE ranks movable requests 0 and the rest 1, so the others stay within reach further
    // down. Its text ends in a comma, which lets %1 be empty and leaves only the key to order by.
    // A confirmed request counts as movable only while its pay order has no cheque.
    const auto request = s.pick(QStringLiteral("SELECT d.DarkhastCheckSN, d.Vaziyat FROM tDarkhastCheck d ORDER BY %1"
                                               " d.DarkhastCheckSN DESC")
                                    .arg(s.chance(70) ? movable : QString()));
    if (!request)
        return s.skip(QStringLiteral("no request"));
    const Key key = request->key(u"DarkhastCheckSN");
    const int status = int(request->integer(u"Vaziyat"));
    // Mostly the moves the screen offers at the status, now and then any;
    // the status shown is now and then not the stored one.
    int to = status == Draft ? int(Confirmed) : s.oneOf(QList<int>{Draft, Void});
    // Drawn from all three, so the target can also be the status the request already has.
    if (s.chance(10))
        to = s.oneOf(QList<int>{Confirmed, Draft, Void});
    // The 8% draw may hit the stored status by chance, so slightly fewer calls really pass a
    // differing one.
    const int shown = s.chance(8) ? s.oneOf(QList<int>{Draft, Confirmed, Void}) : status;
    db::Database &db = s.db();
    const QString what = QStringLiteral("request %1 shown at %2").arg(key.toString()).arg(shown);
    if (to == Confirmed) {
        // These callbacks capture the local variables by reference, so they have to run before
        // this function returns.
        s.other(QStringLiteral("\"تاييد \": ") + what, [&] { return outcome(confirm(db, key, shown, kNoRemote)); });
    } else if (to == Draft) {
        s.other(QStringLiteral("\"موقت \": ") + what, [&] { return outcome(toDraft(db, key, shown, kNoRemote)); });
    } else {
        // One voiding in twenty is tried with an empty reason.
        const QString reason = s.chance(5) ? QString() : QStringLiteral("درخواست تكراري");
        s.other(QStringLiteral("\"ابطال/بستن\": ") + what,
                [&] { return outcome(toVoid(db, key, shown, reason, kNoRemote)); });
    }
}

void issueDocument(WriteStep &s)
{
    // Half the draws act as the accountant, 40% as the super user and 10% as user 107.
    const int r = s.below(100);
    s.actAs(r < 50 ? kAccountant : r < 90 ? kSuperUser : 107);
    // Mostly a confirmed request whose document is not posted yet.
    const auto request = s.pick(
        QStringLiteral("SELECT d.DarkhastCheckSN, d.Vaziyat FROM tDarkhastCheck d ORDER BY %1"
                       " d.DarkhastCheckSN DESC")
            .arg(s.chance(80) ? QStringLiteral("CASE WHEN %1 THEN 0 ELSE 1 END,").arg(kConfirmedUnposted) : QString()));
    if (!request)
        return s.skip(QStringLiteral("no request"));
    const Key key = request->key(u"DarkhastCheckSN");
    const int status = int(request->integer(u"Vaziyat"));
    // One time in ten the status passed on is drawn afresh, which can differ from the stored one
    // as on a screen that was not refreshed.
    const int shown = s.chance(10) ? s.oneOf(QList<int>{Draft, Confirmed, Void}) : status;
    db::Database &db = s.db();
    s.other(QStringLiteral("\"صدور سند حسابداري\" of request %1 shown at %2").arg(key.toString()).arg(shown), [&] {
        // A result without a value means the document was issued and becomes empty text. A channel
        // error is turned into its message and so counts as a refusal; other exceptions pass on to
        // whoever runs the callback.
        try {
            return document::issue(db, key, shown).value_or(QString());
        } catch (const accounting::ChannelError &e) {
            return e.message();
        }
    });
}

namespace {

// A live pay order waiting for its cheque, newest first; 0 when none.
qint64 waitingPayOrder(WriteStep &s)
{
    const auto order =
        s.pick(QStringLiteral("SELECT o.OrderID FROM Khazaneh.PayOrder o WHERE o.Ebtaled = 0"
                              " AND NOT EXISTS (SELECT 1 FROM Khazaneh.Cheque c WHERE c.OrderID = o.OrderID)"
                              " ORDER BY o.OrderID DESC"));
    // Zero doubles as "none", which the callers test with !id.
    return order ? order->integer(u"OrderID") : 0;
}

// The treasury holds the pay order while it acts on it: why it no longer
// may (cancelled, or its cheque written meanwhile), or nothing; its amount
// in `amount`.
QString holdWaiting(db::Database &db, qint64 id, Decimal &amount)
{
    // The order matters: the row is locked first and the cheque looked for afterwards, so two
    // treasury steps on the same order cannot both pass the check. The caller must have a
    // transaction open, since the lock lasts only as long as that.
    const db::RecordSet rs = db.query(
        QStringLiteral("SELECT Payamount FROM Khazaneh.PayOrder WHERE OrderID = ? AND Ebtaled = 0") + db::forUpdate(db),
        {id});
    // The order was picked before the transaction began, so it can have been cancelled in between;
    // the query then finds no row.
    if (rs.isEmpty())
        return QStringLiteral("the pay order was cancelled meanwhile");
    if (!db.query(QStringLiteral("SELECT 1 FROM Khazaneh.Cheque WHERE OrderID = ?"), {id}).isEmpty())
        return QStringLiteral("its cheque was written meanwhile");
    // Set only when nothing was refused; on a refusal the caller's amount is untouched.
    amount = rs.decimal(0, u"Payamount");
    return {};
}

} // namespace

void treasuryWritesCheque(WriteStep &s)
{
    s.actAs(kSuperUser);
    const qint64 id = waitingPayOrder(s);
    if (!id)
        return s.skip(QStringLiteral("no pay order waiting for its cheque"));
    db::Database &db = s.db();
    s.other(
        QStringLiteral("the treasury (its own system, stood in by SQL) writes the cheque of pay order %1").arg(id),
        [&] {
            // Opened before the order is held, so the lock lasts until the commit. A refusal
            // returns without committing.
            db::Transaction t(db);
            Decimal amount;
            if (const QString refused = holdWaiting(db, id, amount); !refused.isEmpty())
                return refused;
            // The first cheque in an empty table gets 1, because COALESCE turns the missing
            // maximum into 0.
            const qint64 cheque =
                db.scalar(QStringLiteral("SELECT COALESCE(MAX(ChequeID), 0) + 1 FROM Khazaneh.Cheque")).toLongLong();
            const QString today = db::clockToday();
            // The cheque number comes from the new key, so key 12 gives 900012, and the amount is
            // the one read from the locked pay order.
            db.exec(
                QStringLiteral(
                    "INSERT INTO Khazaneh.Cheque (ChequeID, OrderID, ChequeNumber, ChequeDate, ChequeAmount, StatusID,"
                    " StepDate, InsertDate) VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
                {cheque, id, QString::number(900000 + cheque), today, dv(amount), today, today});
            // In the same transaction as the insert, so no one sees the cheque while its pay order
            // still stands at the earlier step.
            db.exec(QStringLiteral(
                        "UPDATE Khazaneh.PayOrder SET CurrentStepID = 3, CurrentLocationID = 3 WHERE OrderID = ?"),
                    {id});
            t.commit();
            return QString();
        });
}

// Marks the order as cancelled and keeps its row; waitingPayOrder filters on that mark, so the
// order is not picked again.
void treasuryCancels(WriteStep &s)
{
    s.actAs(kSuperUser);
    const qint64 id = waitingPayOrder(s);
    if (!id)
        return s.skip(QStringLiteral("no pay order without a cheque"));
    db::Database &db = s.db();
    s.other(QStringLiteral("the treasury (its own system, stood in by SQL) cancels pay order %1").arg(id), [&] {
        db::Transaction t(db);
        // A pay order whose cheque is written is the cheque's.
        Decimal amount;
        // The amount is needed only for the call; cancelling depends just on whether the order may
        // still be acted on.
        if (const QString refused = holdWaiting(db, id, amount); !refused.isEmpty())
            return refused;
        db.exec(
            QStringLiteral("UPDATE Khazaneh.PayOrder SET Ebtaled = 1, EbtalDesc = ?, EbtalDate = ? WHERE OrderID = ?"),
            {QStringLiteral("مغايرت مبلغ"), db::clockToday(), id});
        t.commit();
        return QString();
    });
}

// Adds a document head with one line straight into the warehouse tables, which gives the deduction
// steps something new to find.
void warehouseDocument(WriteStep &s)
{
    s.actAs(kSuperUser);
    // Mostly a supplier a draft request pays.
    const auto supplier =
        s.pick(QStringLiteral("SELECT p.TarafeSanadID FROM tPeymankar p WHERE p.TarafeSanadID IS NOT NULL"
                              " ORDER BY CASE WHEN EXISTS (SELECT 1 FROM tDarkhastCheck d WHERE d.PeymankarID ="
                              " p.PeymankarSN AND d.Vaziyat = 1) THEN 0 ELSE 1 END, p.PeymankarSN DESC"));
    if (!supplier)
        return s.skip(QStringLiteral("no supplier with a warehouse party"));
    const bool returned = s.chance(60);
    // A quantity from 1 to 20 and a fee from 1000 to 500000 in steps of 1000, so neither is ever
    // zero.
    const Decimal quantity(1 + s.below(20));
    const Decimal fee(1000 * (1 + s.below(500)));
    db::Database &db = s.db();
    s.other(
        QStringLiteral("the warehouse (its own system, stood in by SQL) records a final %1 document of party %2")
            .arg(returned ? QStringLiteral("return") : QStringLiteral("shortage"),
                 supplier->key(u"TarafeSanadID").toString()),
        [&] {
            db::Transaction t(db);
            // The key is read before the insert because the document's line has to refer to it as
            // well.
            const QVariant document = db.scalar(QStringLiteral("SELECT MAX(SanadSN) + 1 FROM Anbar.aSanad"));
            const QVariant number = db.scalar(QStringLiteral("SELECT MAX(Shomareh) + 1 FROM Anbar.aSanad"));
            const QString today = db::clockToday();
            // The type is 105 for a return and 106 for a shortage, matching the word in the step's
            // description; status 4 is what that description calls final.
            db.exec(QStringLiteral(
                        "INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, TarafeSanadID,"
                        " Vaziyat) VALUES (?, ?, ?, ?, ?, ?, 4)"),
                    {document, number, today, today, returned ? 105 : 106, kv(supplier->key(u"TarafeSanadID"))});
            // An aggregate without GROUP BY yields exactly one row, so this adds one line and
            // numbers it in the same statement.
            db.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, MeghdareSadereh, FeeRiali)"
                                   " SELECT MAX(RadifeSanadSN) + 1, ?, ?, ? FROM Anbar.aRadifeSanad"),
                    {document, dv(quantity), dv(fee)});
            t.commit();
            return QString();
        });
}

// A step reaches the caller through its entry here, so a new one has to be added to the list. The
// flag is false just for the warehouse document, the one step that writes to the warehouse tables
// alone.
QList<RandomWrite> writes()
{
    return {
        {QStringLiteral("new request"), 3, true, newRequest},
        {QStringLiteral("request changed"), 3, true, changeHeader},
        {QStringLiteral("request deleted"), 1, true, deleteRequest},
        {QStringLiteral("new line"), 5, true, addLine},
        {QStringLiteral("line changed"), 4, true, changeLine},
        {QStringLiteral("line deleted"), 2, true, deleteLine},
        {QStringLiteral("contract changed under its requests"), 1, true, changeContract},
        {QStringLiteral("new deduction"), 2, true, addDeduction},
        {QStringLiteral("deduction changed"), 1, true, changeDeduction},
        {QStringLiteral("deduction deleted"), 1, true, deleteDeduction},
        {QStringLiteral("status move"), 6, true, moveStatus},
        {QStringLiteral("payment document"), 3, true, issueDocument},
        {QStringLiteral("cheque written (treasury)"), 2, true, treasuryWritesCheque},
        {QStringLiteral("pay order cancelled (treasury)"), 1, true, treasuryCancels},
        {QStringLiteral("return or shortage (warehouse)"), 1, false, warehouseDocument},
    };
}

} // namespace testsupport::chequewrites
