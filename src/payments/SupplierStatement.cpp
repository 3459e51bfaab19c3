/*
 * Builds the statement in memory from two passes over the same collector. supplierStatement finds
 * the starting balance, runs movements up to the day before the period and folds the result into
 * one opening row, then runs movements again for the period itself and lets byModes sum and sort
 * what it returns. In both passes bes raises what the firm owes and bed lowers it. Dates stay
 * eight-digit texts throughout, so comparing them as text orders them by day, and slashes are
 * added only for display.
 */
#include "payments/SupplierStatement.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "invoices/InvoicePayer.h"
#include "payments/ChequeRequestRules.h"
#include "payments/PayOrders.h"
#include "payments/SupplierBalanceRules.h"

#include <algorithm>
#include <array>

namespace payments::statement {

namespace {

using db::Database;

using db::kv;

const std::array<int, 1> kSaleKinds = {warehouse::SaleToSupplier};

// One document of the statement, before the modes sum it.
struct Movement {
    QString type;
    // Also selects the mode in modeOf and forms part of the totals key in byModes, so a new kind
    // needs its own value.
    int kindOrder = 0; // rows of one day: kinds in the order below
    QString unit;
    QString number;
    QString date; // yyyymmdd
    // movements fills one of the two and leaves the other a zero Decimal, so bes - bed is the
    // document's effect on the debt.
    Decimal bed, bes;
    QString settle; // yyyymmdd or empty
};

// The kinds in the order rows of one day keep.
enum KindOrder { InvoiceOrder, ChequeOrder, ReturnOrder, ShortageOrder, SaleOrder };

// Goes through a day number so that month and year ends carry: 14030131 plus 1 gives 14030201. A
// text that does not parse comes back unchanged.
QString addDays(const QString &date, int days)
{
    const auto d = jalali::parse8(date);
    if (!d || days == 0)
        return date;
    return jalali::compose8(jalali::fromDayNumber(jalali::dayNumber(*d) + days));
}

// Keeps the opening and the period from overlapping. This relies on a valid date: one returned
// unchanged would put the from-date's documents in both.
QString dayBefore(const QString &date)
{
    return addDays(date, -1);
}

// The documents of the party dated from `lo` to `hi` (both included).
QList<Movement> movements(Database &db, Key party, const QString &lo, const QString &hi)
{
    QList<Movement> out;
    const QVariant p = kv(party);

    // What the petty cash pays the firm never owes the supplier here; an
    // invoice without an amount owes nothing, one in a currency nothing in
    // rials.
    const auto pettyCash = invoices::payer::pettyCash(QStringLiteral("f"));
    const QString amount = cheques::invoiceAmountSql(QStringLiteral("f"));
    // The bound values follow the order of the marks in the text: party and dates first, then
    // those of the petty cash condition. The amount expression is inserted twice and gets no
    // values of its own, so it must hold no "?".
    const db::RecordSet invoices = db.query(
        QStringLiteral("SELECT f.FactorNO, f.Date, f.SaderKonandehID, k.Sharh AS Unit, %1 AS Amount FROM tFactor f"
                       " INNER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID"
                       " LEFT JOIN tKelvandar k ON k.KelvandarSN = f.KelvandarID"
                       " WHERE p.TarafeSanadID = ? AND COALESCE(f.Res4f, '') IN ('2', '3', '4')"
                       " AND f.Date >= ? AND f.Date <= ? AND NOT %2 AND COALESCE(%1, 0) <> 0 AND %3")
            .arg(amount, pettyCash.text, invoices::inRials(QStringLiteral("f"))),
        QVariantList{p, lo, hi} + pettyCash.params);
    for (int r = 0; r < invoices.rowCount(); ++r) {
        Movement m{kInvoice,
                   InvoiceOrder,
                   invoices.text(r, u"Unit"),
                   invoices.text(r, u"FactorNO"),
                   invoices.text(r, u"Date"),
                   Decimal(),
                   invoices.decimal(r, u"Amount"),
                   QString()};
        // Counted from the invoice date: 14030120 with 30 days settles on 14030219. With 0 days it
        // settles on the invoice date itself.
        m.settle = addDays(m.date, cheques::settlementDays(db, invoices.key(r, u"SaderKonandehID"), m.date));
        out << m;
    }

    // A cheque with a NULL or empty date counts on its insert date. The same expression is
    // selected and filtered, so the printed date is the one that put the row in the range.
    const QString chequeDate = QStringLiteral("COALESCE(NULLIF(c.ChequeDate, ''), c.InsertDate)");
    const db::RecordSet chequeRows = db.query(
        QStringLiteral("SELECT c.ChequeNumber, %1 AS ChequeDate, c.ChequeAmount, k.Sharh AS Unit FROM tDarkhastCheck d"
                       " INNER JOIN tPeymankar p ON p.PeymankarSN = d.PeymankarID"
                       " INNER JOIN %2 o ON o.OrderNo = CAST(%3 AS BIGINT) AND o.Ebtaled = 0"
                       " INNER JOIN %4 c ON c.OrderID = o.OrderID"
                       " LEFT JOIN tKelvandar k ON k.KelvandarSN = d.KelvandarID"
                       " WHERE p.TarafeSanadID = ? AND d.Vaziyat <> ? AND %1 >= ? AND %1 <= ?")
            .arg(chequeDate, payorders::table(db, QStringLiteral("PayOrder")),
                 cheques::orderNumberSql(QStringLiteral("d")), payorders::table(db, QStringLiteral("Cheque"))),
        {p, int(cheques::Void), lo, hi});
    for (int r = 0; r < chequeRows.rowCount(); ++r)
        out << Movement{kCheque,
                        ChequeOrder,
                        chequeRows.text(r, u"Unit"),
                        chequeRows.text(r, u"ChequeNumber"),
                        chequeRows.text(r, u"ChequeDate"),
                        chequeRows.decimal(r, u"ChequeAmount"),
                        Decimal(),
                        QString()};

    // Each document once, though the view repeats it for every supplier of
    // the party.
    const db::RecordSet rejects =
        db.query(QStringLiteral("SELECT DISTINCT r.SanadSN, r.Shomareh, r.MoaserDate, r.KosooratId, a.Dsc AS Unit"
                                " FROM VW_Asnad_Reject r INNER JOIN Anbar.aSanad s ON s.SanadSN = r.SanadSN"
                                " LEFT JOIN Anbar.aAnbar a ON a.AnbarSN = s.AnbarID"
                                " WHERE r.TarafeSanadId = ? AND r.MoaserDate >= ? AND r.MoaserDate <= ?"),
                 {p, lo, hi});
    // Parsed on the first call and kept for the life of the process.
    static const Key returned =
        Key::parse(QString::fromUtf16(warehouse::transactionKind(warehouse::SupplierReturn)->deduction)).value();
    for (int r = 0; r < rejects.rowCount(); ++r) {
        const Key kind = rejects.key(r, u"KosooratId");
        // Any other deduction kind the view returns is listed as a shortage.
        const bool isReturn = kind == returned;
        // A document without a value still gets its row, with zero in bed.
        const auto value = cheques::documentRialValue(db, kind, rejects.key(r, u"SanadSN"));
        out << Movement{isReturn ? kReturn : kShortage,
                        isReturn ? ReturnOrder : ShortageOrder,
                        rejects.text(r, u"Unit"),
                        rejects.text(r, u"Shomareh"),
                        rejects.text(r, u"MoaserDate"),
                        value.value_or(Decimal()),
                        Decimal(),
                        QString()};
    }

    // One mark per sale kind, so adding to kSaleKinds widens the query by itself. The kinds are
    // bound last because the IN list ends the text.
    QStringList marks;
    QVariantList params{p, lo, hi};
    for (int kind : kSaleKinds) {
        marks << QStringLiteral("?");
        params << kind;
    }
    const db::RecordSet sales = db.query(
        QStringLiteral("SELECT s.SanadSN, s.Shomareh, s.MoaserDate, a.Dsc AS Unit FROM Anbar.aSanad s"
                       " LEFT JOIN Anbar.aAnbar a ON a.AnbarSN = s.AnbarID"
                       " WHERE s.TarafeSanadID = ? AND s.Vaziyat = 4 AND s.MoaserDate >= ? AND s.MoaserDate <= ?"
                       " AND s.TarakoneshID IN (%1)")
            .arg(marks.join(u", ")),
        params);
    for (int r = 0; r < sales.rowCount(); ++r)
        out << Movement{kSale,
                        SaleOrder,
                        sales.text(r, u"Unit"),
                        sales.text(r, u"Shomareh"),
                        sales.text(r, u"MoaserDate"),
                        cheques::rialValue(db, sales.key(r, u"SanadSN")),
                        Decimal(),
                        QString()};
    return out;
}

int modeOf(const Movement &m, const Modes &modes)
{
    switch (m.kindOrder) {
    case InvoiceOrder: return modes.purchase;
    case ReturnOrder: return modes.returns;
    case ShortageOrder: return modes.shortage;
    case SaleOrder: return modes.sale;
    // Cheques land here: Modes has no setting for them, so they are never summed.
    default: return PerDocument;
    }
}

// A row as printed: its date text and the date it sorts by.
struct Row {
    Movement m;
    QString shownDate;
    QString sortDate;
};

// The movements as their modes show them: per document, or one total per
// kind and month or year (dated by its last document).
QList<Row> byModes(const QList<Movement> &all, const Modes &modes)
{
    QList<Row> rows;
    // Holds positions rather than pointers, because rows may move its elements as it grows.
    QMap<std::pair<int, QString>, int> totals; // kind and period -> row
    for (const Movement &m : all) {
        const int mode = modeOf(m, modes);
        if (mode == PerDocument) {
            rows << Row{m, jalali::toSlash(m.date), m.date};
            continue;
        }
        // 14030215 gives 140302 for a month and 1403 for a year.
        const QString period = m.date.left(mode == Monthly ? 6 : 4);
        const auto key = std::make_pair(m.kindOrder, period);
        const auto found = totals.constFind(key);
        if (found == totals.cend()) {
            // The first document of a period seeds its total, amounts included. Its number and
            // settlement day are cleared since they belong to that document alone.
            Movement t = m;
            t.number.clear();
            t.settle.clear();
            const QString shown = mode == Monthly ? period.left(4) + u'/' + period.mid(4) : period;
            t.unit = QStringLiteral("سرجمع ") + shown;
            totals.insert(key, int(rows.size()));
            rows << Row{t, shown, m.date};
            continue;
        }
        Row &t = rows[*found];
        t.m.bed += m.bed;
        t.m.bes += m.bes;
        // Bed 100 on 14030205 and 50 on 14030220 become one monthly row of 150, shown as 1403/02
        // and placed at 14030220.
        t.sortDate = std::max(t.sortDate, m.date);
    }
    // Sorts on sortDate because the shown text may be only a month or a year. Being stable, it
    // leaves rows equal in date and kind in the order they were added.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.sortDate != b.sortDate)
            return a.sortDate < b.sortDate;
        return a.m.kindOrder < b.m.kindOrder;
    });
    return rows;
}

// "000123 - name" of the party's first supplier; the party's own code and
// name when no supplier has it.
QString partyLabel(Database &db, Key party)
{
    const db::RecordSet s =
        db.query(QStringLiteral("SELECT l.Supplier AS Label FROM vw_PeymankarLabel l"
                                " INNER JOIN tPeymankar p ON p.PeymankarSN = l.PeymankarSN"
                                " WHERE p.TarafeSanadID = ? ORDER BY p.PeymankarNo, p.PeymankarSN LIMIT 1"),
                 {kv(party)});
    if (!s.isEmpty())
        return s.text(0, u"Label");
    const db::RecordSet t =
        db.query(QStringLiteral("SELECT CAST(TarafeSanadCode AS VARCHAR(20)) || ' - ' || Dsc AS Label"
                                " FROM Anbar.aTarafeSanad WHERE TarafeSanadSN = ?"),
                 {kv(party)});
    return t.isEmpty() ? QString() : t.text(0, u"Label");
}

} // namespace

std::span<const int> saleKinds()
{
    return kSaleKinds;
}

QStringList columns()
{
    // supplierStatement appends its values by position, so a change of order here must be made
    // there too.
    return {QStringLiteral("TarafeSanadId"), QStringLiteral("Peymankar"), QStringLiteral("Type"),
            QStringLiteral("Kelvandar"),     QStringLiteral("FactorNo"),  QStringLiteral("FactorDate"),
            QStringLiteral("bed"),           QStringLiteral("bes"),       QStringLiteral("DateTasvieh")};
}

db::RecordSet supplierStatement(Database &db, Key party, const QString &from, const QString &to, const Modes &modes)
{
    // The opening: the latest final balance up to the from-date and what
    // came after it.
    const db::RecordSet base = db.query(QStringLiteral("SELECT b.BalanceDate, b.BalanceAmount FROM tSupplierBalance b"
                                                       " INNER JOIN tPeymankar p ON p.PeymankarSN = b.SupplierId"
                                                       " WHERE p.TarafeSanadID = ? AND b.BalanceStatus = ?"
                                                       " AND b.BalanceDate <= ?"
                                                       " ORDER BY b.BalanceDate DESC, b.BalanceId DESC LIMIT 1"),
                                        {kv(party), int(balances::BalanceFinal), from});
    Decimal owed = base.isEmpty() ? Decimal() : base.decimal(0, u"BalanceAmount");
    // Without a final balance the sum starts from zero and takes in all earlier documents, as this
    // text sorts before every real date. A balance dated on the from-date itself leaves an empty
    // range, and the opening is that balance alone.
    const QString since = base.isEmpty() ? QStringLiteral("00000000") : base.text(0, u"BalanceDate");
    for (const Movement &m : movements(db, party, since, dayBefore(from)))
        owed += m.bes - m.bed;

    db::RecordSet out(columns());
    const QString label = partyLabel(db, party);
    const QVariant p = kv(party);
    const auto append = [&](const Movement &m, const QString &date) {
        out.appendRow({p, label, m.type, m.unit, m.number, date, QVariant::fromValue(m.bed), QVariant::fromValue(m.bes),
                       m.settle.isEmpty() ? QString() : jalali::toSlash(m.settle)});
    };
    // A balance of 1000, an invoice of 300 and a cheque of 500 open with 800 in bes; a cheque of
    // 1500 would give -200, shown as 200 in bed. The row bypasses byModes, so it stays first and
    // is present even when the period has no documents.
    Movement opening{kOpening, -1, QString(), QString(), from, Decimal(), Decimal(), QString()};
    (owed.isNegative() ? opening.bed : opening.bes) = owed.isNegative() ? -owed : owed;
    append(opening, jalali::toSlash(from));
    for (const Row &r : byModes(movements(db, party, from, to), modes))
        append(r.m, r.shownDate);
    return out;
}

} // namespace payments::statement
