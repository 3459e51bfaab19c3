// The oracles of the payments' reads. Each reads the stored rows plainly and
// works out in exact decimals what the report is to show; the program's rows
// are read through the query builder, procedure or view the screen uses.

#include "support/reads/PaymentReads.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Procedures.h"
#include "payments/ChequeRequestReports.h"
#include "payments/IncomeRules.h"
#include "payments/SupplierStatement.h"

#include <QHash>
#include <QMap>

namespace testsupport {

namespace {

using db::kv;

const Key kUnit = Key::parse(u"1.101").value();
const QString kFirstDay = QStringLiteral("13000101"), kLastDay = QStringLiteral("14991229");

QVariant dec(Decimal d)
{
    return QVariant::fromValue(d);
}

QString orderNumberOf(const db::RecordSet &rs, int r)
{
    return rs.value(r, u"Shomareh").isNull() ? rs.text(r, u"DarkhastCheckNO") : rs.text(r, u"Shomareh");
}

// The pay order each order number shows: the live one, else the latest; its
// cheque amount as the treasury's list gives it.
QHash<qint64, QVariant> shownChequeAmounts(db::Database &db)
{
    struct Order {
        qint64 id = 0;
        bool live = false;
    };
    QHash<qint64, Order> shown;
    const db::RecordSet orders = db.query(QStringLiteral("SELECT OrderID, OrderNo, Ebtaled FROM Khazaneh.PayOrder"));
    for (int r = 0; r < orders.rowCount(); ++r) {
        const Order o{orders.integer(r, u"OrderID"), orders.integer(r, u"Ebtaled") == 0};
        const qint64 no = orders.integer(r, u"OrderNo");
        auto it = shown.find(no);
        if (it == shown.end() || (o.live && !it->live) || (o.live == it->live && o.id > it->id))
            shown.insert(no, o);
    }
    QHash<qint64, QVariant> out;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        out.insert(
            it.key(),
            db.scalar(QStringLiteral("SELECT ChequeAmount FROM _vw_Khazaneh_PayOrder WHERE OrderID = ?"), {it->id}));
    return out;
}

// The requests of the unit with their lines' sum, of the statuses asked.
db::RecordSet requestsOfTheUnit(db::Database &db, const QString &statuses, const QString &more = {},
                                const QVariantList &values = {})
{
    return db.query(
        QStringLiteral("SELECT d.DarkhastCheckSN, d.Shomareh, d.DarkhastCheckNO, d.DarkhastCheckMablagh,"
                       " (SELECT SUM(h.Mablagh) FROM tDarkhastCheckHa h WHERE h.DarkhastCheckID = d.DarkhastCheckSN)"
                       " AS Lines FROM tDarkhastCheck d WHERE d.KelvandarID = ? AND d.Vaziyat IN (%1)"
                       " AND EXISTS (SELECT 1 FROM tHazineh z WHERE z.HazinehSN = d.HazinehID)"
                       " AND EXISTS (SELECT 1 FROM tPeymankar p WHERE p.PeymankarSN = d.PeymankarID)%2")
            .arg(statuses, more),
        QVariantList{kv(kUnit)} + values);
}

// Report 08: each confirmed or void request of the unit once, with its
// lines' sum and the cheque of the pay order its number shows; the total
// is the sum of the cheques.
QString requestRows(db::Database &db)
{
    payments::reports::RequestsFilter f{kUnit};
    const db::RecordSet program = db.query(payments::reports::requestsQuery(db.engine(), f).sql(),
                                           payments::reports::requestsQuery(db.engine(), f).params());
    const auto cheques = shownChequeAmounts(db);
    const db::RecordSet requests = requestsOfTheUnit(db, QStringLiteral("2, 6"));
    db::RecordSet oracle({QStringLiteral("DCHNO"), QStringLiteral("DarkhastCheckMablagh"),
                          QStringLiteral("SumHazinehBabat"), QStringLiteral("ChequeAmount")});
    Decimal paid;
    for (int r = 0; r < requests.rowCount(); ++r) {
        const QString number = orderNumberOf(requests, r);
        const QVariant cheque = cheques.value(number.toLongLong());
        paid += Decimal::fromVariantOrZero(cheque);
        oracle.appendRow({number, requests.value(r, u"DarkhastCheckMablagh"), requests.value(r, u"Lines"), cheque});
    }
    QString out = rowsAgainstOracle(program, oracle, oracle.columns());
    if (out.isEmpty())
        out = totalAgainstRows(program, QStringLiteral("ChequeAmount"), dec(paid));
    return out;
}

// Report 19: each confirmed request of the unit whose need day is in the
// range, once, with the cheque its number shows.
QString alertRows(db::Database &db)
{
    payments::reports::AlertFilter f{kUnit, QString()};
    f.need = payments::reports::NeedDate::Range;
    f.fromDate = kFirstDay;
    f.toDate = kLastDay;
    const auto q = payments::reports::alertQuery(db.engine(), f);
    const auto cheques = shownChequeAmounts(db);
    const db::RecordSet requests = requestsOfTheUnit(
        db, QStringLiteral("2"), QStringLiteral(" AND d.NiazDate >= ? AND d.NiazDate <= ?"), {kFirstDay, kLastDay});
    db::RecordSet oracle(
        {QStringLiteral("DCHNO"), QStringLiteral("DarkhastCheckMablagh"), QStringLiteral("Payamount")});
    for (int r = 0; r < requests.rowCount(); ++r) {
        const QString number = orderNumberOf(requests, r);
        oracle.appendRow({number, requests.value(r, u"DarkhastCheckMablagh"), cheques.value(number.toLongLong())});
    }
    return rowsAgainstOracle(db.query(q.sql(), q.params()), oracle, oracle.columns());
}

// The printed request's invoices: each invoice line of every request once,
// at what the line asks.
QString printedInvoices(db::Database &db)
{
    const db::RecordSet lines = db.query(
        QStringLiteral("SELECT h.DarkhastCheckHaSN, h.DarkhastCheckID, h.Mablagh, f.FactorNO FROM tDarkhastCheckHa h"
                       " INNER JOIN tFactor f ON f.FactorSN = h.FactorID"));
    db::RecordSet oracle({QStringLiteral("DarkhastCheckHaSN"), QStringLiteral("DarkhastCheckID"),
                          QStringLiteral("FactorNO"), QStringLiteral("Price")});
    for (int r = 0; r < lines.rowCount(); ++r)
        oracle.appendRow({lines.value(r, u"DarkhastCheckHaSN"), lines.value(r, u"DarkhastCheckID"),
                          lines.value(r, u"FactorNO"), lines.value(r, u"Mablagh")});
    return rowsAgainstOracle(
        db.query(QStringLiteral("SELECT DarkhastCheckHaSN, DarkhastCheckID, FactorNO, Price FROM vw_DCH_List_Factors")),
        oracle, oracle.columns());
}

// The supplier statement of every party of a supplier: the invoices it owes
// for, per document, are the final invoices (store invoices from final on)
// of the party's suppliers in the period, in rials, with an amount, that
// cheque requests pay (no petty-cash family, no cash-paid store invoice, on
// no settlement that is not void).
QString statementInvoices(db::Database &db)
{
    const db::RecordSet parties =
        db.query(QStringLiteral("SELECT DISTINCT TarafeSanadID FROM tPeymankar WHERE TarafeSanadID IS NOT NULL"
                                " ORDER BY TarafeSanadID"));
    const QStringList columns{QStringLiteral("FactorNo"), QStringLiteral("bes")};
    for (int p = 0; p < parties.rowCount(); ++p) {
        const QVariant party = parties.value(p, u"TarafeSanadID");
        const db::ProcedureResult r = db::Procedures::callPositional(db, QStringLiteral("SP_SupplierBalance_5"),
                                                                     {party, kFirstDay, kLastDay, 0, 2, 2, 2});
        if (!r.ok)
            return QStringLiteral("the statement of party %1 refused: %2").arg(party.toString(), r.error);
        db::RecordSet program(columns);
        for (int i = 0; i < r.rows.rowCount(); ++i)
            if (r.rows.text(i, u"Type") == payments::statement::kInvoice)
                program.appendRow({r.rows.value(i, u"FactorNo"), r.rows.value(i, u"bes")});
        const db::RecordSet invoices = db.query(
            QStringLiteral(
                "SELECT f.FactorNO, CASE WHEN f.NoeFactorID IN (1.842, 2.842) THEN f.Price ELSE f.Mablagh END AS Amount"
                " FROM tFactor f INNER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID"
                " WHERE p.TarafeSanadID = ? AND f.Res4f IN ('2', '3', '4') AND f.Date >= ? AND f.Date <= ?"
                " AND f.Res2f IS NULL AND COALESCE(f.NoeFactorID, 0) <> 2.842 AND COALESCE(f.CurrencyID, 0) = 0"
                " AND NOT EXISTS (SELECT 1 FROM tTankhahHa th INNER JOIN tTankhah t ON t.TankhahSN = th.TankhahID"
                " WHERE th.FactorID = f.FactorSN AND t.Vaziyat <> 6)"),
            {party, kFirstDay, kLastDay});
        db::RecordSet oracle(columns);
        for (int i = 0; i < invoices.rowCount(); ++i)
            if (!invoices.decimal(i, u"Amount").isZero())
                oracle.appendRow({invoices.value(i, u"FactorNO"), invoices.value(i, u"Amount")});
        const QString out = rowsAgainstOracle(program, oracle, columns);
        if (!out.isEmpty())
            return QStringLiteral("party %1: ").arg(party.toString()) + out;
    }
    return {};
}

// The income register of each mode over every day: the incomes with a
// payment in the period and those without any; the total the payments'
// sum; the summary one row per payment type, adding up to the total.
QString incomeRegister(db::Database &db)
{
    for (int mode : {0, 1}) {
        const db::RecordSet payments = db.query(
            QStringLiteral("SELECT d.IncomeId, d.Amount, d.Date, t.PayTypeDesc FROM tInComeD d"
                           " INNER JOIN tInCome i ON i.IncomeId = d.IncomeId"
                           " LEFT JOIN tPaymentType t ON t.PaymentTypeId = d.PayTypeId WHERE i.IsNoneInCome = ?"),
            {mode});
        Decimal total;
        QMap<QString, Decimal> byType;
        QHash<qint64, bool> inPeriod;
        for (int r = 0; r < payments.rowCount(); ++r) {
            const QString day = payments.text(r, u"Date");
            inPeriod[payments.key(r, u"IncomeId").units()] |= day >= kFirstDay && day <= kLastDay;
            if (day < kFirstDay || day > kLastDay)
                continue;
            total += payments.decimal(r, u"Amount");
            byType[payments.text(r, u"PayTypeDesc")] += payments.decimal(r, u"Amount");
        }
        const Decimal shown = payments::periodTotal(db, mode, kFirstDay, kLastDay);
        if (shown.rounded(4) != total.rounded(4))
            return QStringLiteral("mode %1: the total is %2, the payments add up to %3")
                .arg(mode)
                .arg(shown.toString(), total.toString());
        const db::RecordSet summary = payments::summaryByPaymentType(db, mode, kFirstDay, kLastDay);
        db::RecordSet oracle({QStringLiteral("PayTypeDesc"), QStringLiteral("Amount")});
        for (auto it = byType.cbegin(); it != byType.cend(); ++it)
            oracle.appendRow({it.key(), dec(it.value())});
        QString out = rowsAgainstOracle(summary, oracle, oracle.columns());
        if (out.isEmpty())
            out = totalAgainstRows(summary, QStringLiteral("Amount"), dec(shown));
        if (!out.isEmpty())
            return QStringLiteral("mode %1 summary: ").arg(mode) + out;
        const auto listed = payments::incomeListCondition(mode, kFirstDay, kLastDay);
        const db::RecordSet program =
            db.query(QStringLiteral("SELECT IncomeId FROM tInCome WHERE ") + listed.text, listed.params);
        const db::RecordSet incomes =
            db.query(QStringLiteral("SELECT IncomeId FROM tInCome WHERE IsNoneInCome = ?"), {mode});
        db::RecordSet expected({QStringLiteral("IncomeId")});
        for (int r = 0; r < incomes.rowCount(); ++r) {
            const qint64 id = incomes.key(r, u"IncomeId").units();
            if (!inPeriod.contains(id) || inPeriod.value(id))
                expected.appendRow({incomes.value(r, u"IncomeId")});
        }
        out = rowsAgainstOracle(program, expected, expected.columns());
        if (!out.isEmpty())
            return QStringLiteral("mode %1 list: ").arg(mode) + out;
    }
    return {};
}

} // namespace

QList<ReadCheck> paymentReads()
{
    return {
        {QStringLiteral("report-08-rows"),
         QStringLiteral("Report 08 lists each confirmed or void request of the unit once, with its lines' sum and the"
                        " cheque of the pay order its number shows; its total is the sum of the cheques."),
         requestRows},
        {QStringLiteral("report-19-rows"),
         QStringLiteral("Report 19 lists each confirmed request of the unit needed in the range once."), alertRows},
        {QStringLiteral("printed-request-invoices"),
         QStringLiteral("The printed request lists each invoice line of a request once, at what the line asks."),
         printedInvoices},
        {QStringLiteral("statement-invoices"),
         QStringLiteral("The supplier statement owes the supplier the final invoices in rials that cheque requests"
                        " pay, each once at its amount."),
         statementInvoices},
        {QStringLiteral("income-register"),
         QStringLiteral("The income register lists the incomes paid in the period or not paid yet, and its total is"
                        " the period's payments, which its summary by payment type adds up to."),
         incomeRegister},
    };
}

} // namespace testsupport
