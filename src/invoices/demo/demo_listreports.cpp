// Demo cheque request 380 of the Tehran unit, confirmed under cost type
// 1.111 with its pay order just received by the treasury, asking for the
// first final store invoice on a receipt: report 03 prints that invoice in
// red and leaves it out of the invoices not settled yet. Asked for 175 days
// ago and confirmed the day after, within this year and never before the
// invoice. Keys from 68001.

#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"
#include "db/neighbours/Khazaneh/DemoPayOrders.h"
#include "invoices/demo/demo_parts.h"

#include <algorithm>

namespace {

using demo::insert;
using demo::key;
using invoices::demoparts::daysAgo;

void fill(db::Database &d)
{
    const db::RecordSet invoice = d.query(
        QStringLiteral("SELECT FactorSN, SaderKonandehID, KelvandarID, Date, COALESCE(Price, 0) AS Price FROM tFactor"
                       " WHERE NoeFactorID = 1.842 AND Res4f = '2' AND SanadId IS NOT NULL ORDER BY FactorSN"));
    if (invoice.isEmpty())
        return;
    const QVariant amount = invoice.value(0, u"Price");
    const QString invoiced = invoice.text(0, u"Date");
    const QString confirmed = std::max(daysAgo(174), invoiced);
    const QString purpose = QStringLiteral("تسويه فاكتور فروشگاه");
    // The pay order the confirm placed, under the code it handed back.
    constexpr int kPayOrder = 6801;
    const db::RecordSet payee =
        d.query(QStringLiteral("SELECT PeymankarNo, Sharh FROM tPeymankar WHERE PeymankarSN = ?"),
                {invoice.value(0, u"SaderKonandehID")});
    demo::khazaneh::insertPayOrder(d,
                                   {kPayOrder, 380, confirmed, payee.text(0, u"PeymankarNo"),
                                    payee.text(0, u"Sharh").trimmed(), Decimal::fromVariantOrZero(amount), purpose});
    insert(d, QStringLiteral("tDarkhastCheck"),
           {QStringLiteral("DarkhastCheckSN"), QStringLiteral("DarkhastCheckNO"), QStringLiteral("DarkhastCheckDate"),
            QStringLiteral("TaeedDate"), QStringLiteral("DarkhastCheckMablagh"), QStringLiteral("HazinehID"),
            QStringLiteral("PeymankarID"), QStringLiteral("PayCode"), QStringLiteral("res2f"), QStringLiteral("Babat"),
            QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID")},
           {key(68001, 101), QStringLiteral("380"), std::max(daysAgo(175), invoiced), confirmed, amount, key(1, 111),
            invoice.value(0, u"SaderKonandehID"), QStringLiteral("PO%1").arg(kPayOrder, 6, 10, QLatin1Char('0')),
            QStringLiteral("1"), purpose, 2, invoice.value(0, u"KelvandarID")});
    insert(d, QStringLiteral("tDarkhastCheckHa"),
           {QStringLiteral("DarkhastCheckHaSN"), QStringLiteral("DarkhastCheckID"), QStringLiteral("FactorID"),
            QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
           {key(68001, 101), key(68001, 101), invoice.value(0, u"FactorSN"), amount, QStringLiteral("فاكتور فروشگاه")});
}

const bool registered = db::DemoData::add({381, QStringLiteral("store invoice on a cheque request"), fill});

} // namespace
