#include "invoices/InvoicePaymentNumbers.h"

#include "db/TextList.h"
#include "invoices/Settlements.h"
#include "invoices/ChequeRequestCodes.h"

namespace invoices::reports {

namespace {

// Documents that gather invoices through rows of their own.
struct Documents {
    QString table, key, date; // the documents (alias t), their key and date
    QString rows, rowParent;  // their rows (alias x) naming the invoice in FactorID
    int voidStatus;           // Vaziyat of a void document
};

// The numbers (`number`, over t) of the documents not void that a row ties
// to the invoice, by date and then key, as one text. Found from the
// invoice's rows (indexed by invoice), each document once however many of
// its rows name the invoice.
QString numbersOf(db::Engine engine, const QString &number, const Documents &d, const QString &invoiceKey)
{
    return db::textListOf(
        engine, QStringLiteral("tl.Number"), QStringLiteral(" - "),
        QStringLiteral("SELECT %1 AS Number, t.%3 AS Day, t.%4 AS Serial FROM %2 t"
                       " WHERE t.%4 IN (SELECT x.%7 FROM %6 x WHERE x.FactorID = %8)"
                       " AND t.Vaziyat <> %5 ORDER BY t.%3, t.%4")
            .arg(number, d.table, d.date, d.key, QString::number(d.voidStatus), d.rows, d.rowParent, invoiceKey),
        QStringLiteral("tl.Day, tl.Serial"));
}

// The numbers as numbersOf gives them, for every invoice of `invoices` that
// has any: each document once per invoice however many of its rows name the
// invoice.
QString numbersByInvoice(const QString &number, const Documents &d, const QString &invoices)
{
    return QStringLiteral("SELECT n.FactorID, string_agg(CAST(n.Number AS VARCHAR), ' - ' ORDER BY n.Day, n.Serial)"
                          " AS Numbers FROM (SELECT DISTINCT x.FactorID, %1 AS Number, t.%3 AS Day, t.%4 AS Serial"
                          " FROM %6 x INNER JOIN %2 t ON t.%4 = x.%7 WHERE t.Vaziyat <> %5 AND x.FactorID IN (%8)) n"
                          " GROUP BY n.FactorID")
        .arg(number, d.table, d.date, d.key, QString::number(d.voidStatus), d.rows, d.rowParent, invoices);
}

const Documents kChequeRequests{QStringLiteral("tDarkhastCheck"),    QStringLiteral("DarkhastCheckSN"),
                                QStringLiteral("DarkhastCheckDate"), QStringLiteral("tDarkhastCheckHa"),
                                QStringLiteral("DarkhastCheckID"),   payments::cheques::Void};
const Documents kSettlements{QStringLiteral("tTankhah"),   QStringLiteral("TankhahSN"), QStringLiteral("TankhahDate"),
                             QStringLiteral("tTankhahHa"), QStringLiteral("TankhahID"), settlements::Void};

} // namespace

QString chequeRequestNumbersSql(db::Engine engine, const QString &invoiceKey)
{
    return numbersOf(engine, payments::cheques::orderNumberSql(QStringLiteral("t")), kChequeRequests, invoiceKey);
}

QString settlementNumbersSql(db::Engine engine, const QString &invoiceKey)
{
    return numbersOf(engine, QStringLiteral("t.TankhahNo"), kSettlements, invoiceKey);
}

QString chequeRequestNumbersByInvoiceSql(const QString &invoices)
{
    return numbersByInvoice(payments::cheques::orderNumberSql(QStringLiteral("t")), kChequeRequests, invoices);
}

QString settlementNumbersByInvoiceSql(const QString &invoices)
{
    return numbersByInvoice(QStringLiteral("t.TankhahNo"), kSettlements, invoices);
}

} // namespace invoices::reports
