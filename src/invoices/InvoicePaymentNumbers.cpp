#include "invoices/InvoicePaymentNumbers.h"

#include "db/TextList.h"
#include "invoices/Settlements.h"
#include "invoices/ChequeRequestCodes.h"

namespace invoices::reports {

namespace {

// Documents that gather invoices through rows of their own.
struct Documents {
    QString table, key, date;     // the documents (alias t), their key and date
    QString rows, rowParent;      // their rows (alias x) naming the invoice in FactorID
    int voidStatus;               // Vaziyat of a void document
};

// The numbers (`number`, over t) of the documents not void that a row ties
// to the invoice, by date and then key, as one text. Found from the
// invoice's rows (indexed by invoice), each document once however many of
// its rows name the invoice.
QString numbersOf(db::Engine engine, const QString &number, const Documents &d, const QString &invoiceKey)
{
    return db::textListOf(engine, QStringLiteral("tl.Number"), QStringLiteral(" - "),
                          QStringLiteral("SELECT %1 AS Number, t.%3 AS Day, t.%4 AS Serial FROM %2 t"
                                         " WHERE t.%4 IN (SELECT x.%7 FROM %6 x WHERE x.FactorID = %8)"
                                         " AND t.Vaziyat <> %5 ORDER BY t.%3, t.%4")
                              .arg(number, d.table, d.date, d.key, QString::number(d.voidStatus), d.rows, d.rowParent,
                                   invoiceKey),
                          QStringLiteral("tl.Day, tl.Serial"));
}

} // namespace

QString chequeRequestNumbersSql(db::Engine engine, const QString &invoiceKey)
{
    return numbersOf(engine, payments::cheques::orderNumberSql(QStringLiteral("t")),
                     {QStringLiteral("tDarkhastCheck"), QStringLiteral("DarkhastCheckSN"), QStringLiteral("DarkhastCheckDate"),
                      QStringLiteral("tDarkhastCheckHa"), QStringLiteral("DarkhastCheckID"), payments::cheques::Void},
                     invoiceKey);
}

QString settlementNumbersSql(db::Engine engine, const QString &invoiceKey)
{
    return numbersOf(engine, QStringLiteral("t.TankhahNo"),
                     {QStringLiteral("tTankhah"), QStringLiteral("TankhahSN"), QStringLiteral("TankhahDate"),
                      QStringLiteral("tTankhahHa"), QStringLiteral("TankhahID"), settlements::Void},
                     invoiceKey);
}

} // namespace invoices::reports
