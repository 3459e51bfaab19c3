// Demo cheque request 380 of the Tehran unit, confirmed, asking for the
// first final store invoice on a receipt: report 03 prints that invoice in
// red and leaves it out of the invoices not settled yet. Asked for 175 days
// ago and confirmed the day after, within this year and never before the
// invoice. Keys from 68001.

#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"
#include "invoices/demo/demo_parts.h"

#include <algorithm>

namespace {

using demo::insert;
using demo::key;
using invoices::demoparts::daysAgo;

void fill(db::Database &d)
{
    const db::RecordSet invoice = d.query(QStringLiteral(
        "SELECT FactorSN, SaderKonandehID, KelvandarID, Date, COALESCE(Price, 0) AS Price FROM tFactor"
        " WHERE NoeFactorID = 1.842 AND Res4f = '2' AND SanadId IS NOT NULL ORDER BY FactorSN"));
    if (invoice.isEmpty())
        return;
    const QVariant amount = invoice.value(0, u"Price");
    const QString invoiced = invoice.text(0, u"Date");
    insert(d, QStringLiteral("tDarkhastCheck"),
           {QStringLiteral("DarkhastCheckSN"), QStringLiteral("DarkhastCheckNO"), QStringLiteral("DarkhastCheckDate"),
            QStringLiteral("TaeedDate"), QStringLiteral("DarkhastCheckMablagh"), QStringLiteral("PeymankarID"),
            QStringLiteral("res2f"), QStringLiteral("Babat"), QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID")},
           {key(68001, 101), QStringLiteral("380"), std::max(daysAgo(175), invoiced), std::max(daysAgo(174), invoiced), amount,
            invoice.value(0, u"SaderKonandehID"), QStringLiteral("1"), QStringLiteral("تسويه فاكتور فروشگاه"), 2,
            invoice.value(0, u"KelvandarID")});
    insert(d, QStringLiteral("tDarkhastCheckHa"),
           {QStringLiteral("DarkhastCheckHaSN"), QStringLiteral("DarkhastCheckID"), QStringLiteral("FactorID"),
            QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
           {key(68001, 101), key(68001, 101), invoice.value(0, u"FactorSN"), amount, QStringLiteral("فاكتور فروشگاه")});
}

const bool registered = db::DemoData::add({381, QStringLiteral("store invoice on a cheque request"), fill});

} // namespace
