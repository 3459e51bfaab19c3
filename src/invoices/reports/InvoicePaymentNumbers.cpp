/*
 * Builds two SQL expressions, one for cheque requests and one for settlements, that gather the
 * numbers of an invoice's payments into a single text. Both keep the documents that are not void
 * and have a detail row for the invoice, and leave the joining to db::textListOf. Nothing is run
 * or bound here: the results are pieces for a larger query.
 */
#include "invoices/reports/InvoicePaymentNumbers.h"

#include "db/TextList.h"
#include "invoices/Settlements.h"
#include "payments/ChequeRequestRules.h"

namespace invoices::reports {

namespace {

const QString kSeparator = QStringLiteral(" - ");

} // namespace

// invoiceKey goes in as SQL text, so it must be an expression valid inside the subquery, such as a
// column of the outer query under an alias other than d, h or tl.
QString chequeRequestNumbersSql(db::Engine engine, const QString &invoiceKey)
{
    // EXISTS keeps a request to one number even when several of its rows name the invoice. The
    // date and key are selected beside the number because the order passed last refers to them
    // through tl.
    return db::textListOf(engine, QStringLiteral("tl.OrderNo"), kSeparator,
                          QStringLiteral("SELECT %1 AS OrderNo, d.DarkhastCheckDate, d.DarkhastCheckSN FROM tDarkhastCheck d"
                                         " WHERE d.Vaziyat <> %2 AND EXISTS (SELECT 1 FROM tDarkhastCheckHa h"
                                         " WHERE h.DarkhastCheckID = d.DarkhastCheckSN AND h.FactorID = %3)"
                                         " ORDER BY d.DarkhastCheckDate, d.DarkhastCheckSN")
                              .arg(payments::cheques::orderNumberSql(QStringLiteral("d")),
                                   QString::number(payments::cheques::Void), invoiceKey),
                          QStringLiteral("tl.DarkhastCheckDate, tl.DarkhastCheckSN"));
}

QString settlementNumbersSql(db::Engine engine, const QString &invoiceKey)
{
    // Same shape as the cheque list: a settlement paying the invoice in several rows gives its
    // number once, and the date and key columns serve the ordering.
    return db::textListOf(engine, QStringLiteral("tl.TankhahNo"), kSeparator,
                          QStringLiteral("SELECT t.TankhahNo, t.TankhahDate, t.TankhahSN FROM tTankhah t"
                                         " WHERE t.Vaziyat <> %1 AND EXISTS (SELECT 1 FROM tTankhahHa x"
                                         " WHERE x.TankhahID = t.TankhahSN AND x.FactorID = %2)"
                                         " ORDER BY t.TankhahDate, t.TankhahSN")
                              .arg(QString::number(settlements::Void), invoiceKey),
                          QStringLiteral("tl.TankhahDate, tl.TankhahSN"));
}

} // namespace invoices::reports
