// What the columns of invoices, their lines, links, costs and duties, the
// petty-cash settlements and the store invoices' neighbours may hold
// (db/Domains.h): the write layer refuses anything else on every path. The
// guards and procedures refuse first, with the screen's own words; these are
// the last net.
//
// Money and quantities are never below zero, but for what an invoice comes
// to while it is temporary (its payable and a store invoice's net price may
// drop below zero until the discount is corrected), and every figure is
// below 10^11 in size: what both engines keep exactly to four places. Days
// are real days; those the screens fill by default or require are never
// empty.

#include "db/Domains.h"

namespace invoices {

namespace {

using namespace db::Domains;

QString t(const char *name)
{
    return QString::fromLatin1(name);
}

QList<Domain> headers()
{
    const QString f = t("tFactor");
    return {
        amount(f, t("NerkhArz"), QStringLiteral("نرخ ارز"), Sign::NotNegative),
        amount(f, t("JameKol"), QStringLiteral("جمع كل رديف"), Sign::NotNegative),
        amount(f, t("Takhfif"), QStringLiteral("تخفيف"), Sign::NotNegative),
        amount(f, t("Mablagh"), QStringLiteral("مبلغ پرداختي"), Sign::Any),
        amount(f, t("PrePayment"), QStringLiteral("مبلغ پيش پرداخت"), Sign::NotNegative),
        percent(f, t("darsadehazineh"), QStringLiteral("درصد هزينه حمل بعهده خريدار")),
        amount(f, t("TotalPrice"), QStringLiteral("قيمت ناخالص"), Sign::NotNegative),
        amount(f, t("Discount"), QStringLiteral("تخفيف"), Sign::NotNegative),
        amount(f, t("Price"), QStringLiteral("قيمت خالص"), Sign::Any),
        amount(f, t("vDiscount"), QStringLiteral("تخفيف كلي"), Sign::NotNegative),
        amount(f, t("Vat"), QStringLiteral("ماليات"), Sign::NotNegative),
        amount(f, t("SupplierPrice"), QStringLiteral("قيمت تامين كننده"), Sign::NotNegative),
        amount(f, t("SupplierDisCount"), QStringLiteral("تخفيف تامين كننده"), Sign::NotNegative),
        amount(f, t("SupplierVat"), QStringLiteral("ماليات تامين كننده"), Sign::NotNegative),
        amount(f, t("SupplierGrassPrice"), QStringLiteral("قابل پرداخت تامين كننده"), Sign::NotNegative),
        day(f, t("Date"), QStringLiteral("تاريخ"), false),
        day(f, t("DateSabt"), QStringLiteral("تاريخ ثبت فاكتور")),
        // The delivery day, kept in a text column of its own.
        day(f, t("Res3f"), QStringLiteral("تاريخ تحويل فاكتور")),
        // The status on its family's scale: 1 to 6 for the purchase and
        // petty-cash families, 0 to 4 for store invoices.
        codes(f, t("Res4f"), QStringLiteral("وضعيت"), {t("0"), t("1"), t("2"), t("3"), t("4"), t("5"), t("6")}),
        // The screen family: NULL purchase, 1 petty cash, 2 unit petty cash,
        // 3 unit expense petty cash.
        codes(f, t("Res2f"), QStringLiteral("نوع فاکتور"), {t("1"), t("2"), t("3")}),
    };
}

QList<Domain> lines()
{
    const QString h = t("tFactorHa");
    return {
        amount(h, t("Tedad"), QStringLiteral("تعداد"), Sign::NotNegative),
        amount(h, t("Fee"), QStringLiteral("بهاي واحد"), Sign::NotNegative),
        amount(h, t("GheymateVahed"), QStringLiteral("مبلغ كل"), Sign::NotNegative),
        amount(h, t("DisCount"), QStringLiteral("تخفيف"), Sign::NotNegative),
        amount(h, t("vDisCount"), QStringLiteral("تخفيف كلي"), Sign::NotNegative),
        amount(h, t("Vat"), QStringLiteral("ماليات/عوارض"), Sign::NotNegative),
        amount(h, t("SupplierPrice"), QStringLiteral("قيمت تامين كننده"), Sign::NotNegative),
        amount(t("tFactorHaAmaliat"), t("Mablagh"), QStringLiteral("مبلغ"), Sign::NotNegative),
        day(t("tFactorHaXSanad"), t("Date"), QStringLiteral("تاريخ رسيد")),
        // A link takes part of the receipt row: the guard wants it above
        // zero; links kept from before without a quantity stay readable.
        amount(t("tFactorHaXSanad"), t("Meghdar"), QStringLiteral("مقدار"), Sign::NotNegative),
        amount(t("tReceiver"), t("qnty"), QStringLiteral("تعداد"), Sign::NotNegative),
    };
}

QList<Domain> costsAndDuties()
{
    const QString c = t("tHazinehFactor");
    return {
        day(c, t("Date"), QStringLiteral("تاريخ")),
        day(c, t("ChequeDate"), QStringLiteral("تاريخ چك")),
        amount(c, t("Mablagh"), QStringLiteral("مبلغ"), Sign::NotNegative),
        amount(t("tAvarezeFactor"), t("Mablagh"), QStringLiteral("مبلغ"), Sign::NotNegative),
    };
}

// The day an authorisation was used: stamped with the server's day when a
// final invoice goes back to temporary on it; no one types it.
Domain usedDay()
{
    Domain d = day(t("tFactorChanges"), t("UsedDate"), QStringLiteral("تاريخ استفاده از مجوز"));
    d.stamp = true;
    return d;
}

QList<Domain> besideTheInvoices()
{
    return QList<Domain>{
               amount(t("tFactorHaEdited"), t("Price"), QStringLiteral("مبلغ فاكتور"), Sign::NotNegative),
               day(t("tFactorHaEdited"), t("Date"), QStringLiteral("تاريخ")),
               day(t("tFactorChanges"), t("Date"), QStringLiteral("تاريخ")),
               usedDay(),
               day(t("tTankhah"), t("TankhahDate"), QStringLiteral("تاريخ تنخواه")),
           }
    + stampDays(t("tFactor")) + stampDays(t("tFactorHa")) + stampDays(t("tFactorReject")) + stampDays(t("tCashPayment"))
        + stampDays(t("tFactorChanges"));
}

const bool declared = declare(QStringLiteral("invoices"), headers() + lines() + costsAndDuties() + besideTheInvoices());

} // namespace

} // namespace invoices
