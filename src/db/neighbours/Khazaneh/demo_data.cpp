// Demo rows of the treasury: the pay orders of the demo cheque requests
// (order numbers 361 to 364) at several steps: 361 just received, 362 with
// its cheque written and ready to hand over, 363 cancelled with its
// request, 364 under review.

#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using demo::insert;

QVariant money(const char *text) { return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value()); }

struct PayOrderRow {
    int id, orderNo;
    const char *date;
    const char16_t *payee;
    const char *amount;
    int step, location, cancelled;
    const char16_t *reason;
};

const PayOrderRow kOrders[] = {
    {1, 361, "14050305", u"شركت تزريق پلاستيك نگين", "120000000", 1, 1, 0, nullptr},
    {2, 362, "14050310", u"شركت تزريق پلاستيك نگين", "85000000", 4, 3, 0, nullptr},
    {3, 363, "14050312", u"شركت تزريق پلاستيك نگين", "40000000", 1, 1, 1, u"درخواست تكراري"},
    {4, 364, "14050315", u"شركت تزريق پلاستيك نگين", "15000000", 2, 2, 0, nullptr},
};

void fill(db::Database &d)
{
    for (const PayOrderRow &o : kOrders)
        insert(d, QStringLiteral("Khazaneh.PayOrder"),
               {QStringLiteral("OrderID"), QStringLiteral("OrderNo"), QStringLiteral("OrderDate"), QStringLiteral("PayeeCode"),
                QStringLiteral("ExportFor"), QStringLiteral("Payamount"), QStringLiteral("Babat"), QStringLiteral("TypeID"),
                QStringLiteral("PayCode"), QStringLiteral("CurrentStepID"), QStringLiteral("CurrentLocationID"),
                QStringLiteral("Ebtaled"), QStringLiteral("EbtalDesc"), QStringLiteral("EbtalDate"), QStringLiteral("InsertUser"),
                QStringLiteral("InsertDate")},
               {o.id, o.orderNo, QString::fromLatin1(o.date), QStringLiteral("1008"), QString::fromUtf16(o.payee),
                money(o.amount), QStringLiteral("تسويه قطعات توليدي"), 1,
                QStringLiteral("PO%1").arg(o.id, 6, 10, QLatin1Char('0')), o.step, o.location, o.cancelled,
                o.reason ? QVariant(QString::fromUtf16(o.reason)) : QVariant(QMetaType::fromType<QString>()),
                o.cancelled ? QStringLiteral("14050314") : QStringLiteral(""), 106, QString::fromLatin1(o.date)});
    insert(d, QStringLiteral("Khazaneh.Cheque"),
           {QStringLiteral("ChequeID"), QStringLiteral("OrderID"), QStringLiteral("ChequeNumber"), QStringLiteral("ChequeDate"),
            QStringLiteral("ChequeAmount"), QStringLiteral("StatusID"), QStringLiteral("StepDate"), QStringLiteral("InsertDate")},
           {1, 2, QStringLiteral("745812"), QStringLiteral("14050420"), money("85000000"), 2, QStringLiteral("14050318"),
            QStringLiteral("14050317")});
}

const bool registered = db::DemoData::add({156, QStringLiteral("Khazaneh"), fill});

} // namespace
