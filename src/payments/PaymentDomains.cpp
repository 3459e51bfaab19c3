// What the columns of cheque requests, incomes and supplier balances may
// hold (db/Domains.h): the write layer refuses anything else on every path.
// The guards and procedures refuse first, with the screens' own words; these
// are the last net.
//
// Amounts are never below zero but for what stands between the firm and a
// supplier (a request's amount is its lines less its deductions, a balance
// may be owed either way); every figure is below 10^11 in size, what both
// engines keep exactly to four places. Days are real days; the request's
// need day, when given, is not before its own day, nor an income's period's
// end before its start.

#include "db/Domains.h"

namespace payments {

namespace {

using namespace db::Domains;

QString t(const char *name)
{
    return QString::fromLatin1(name);
}

QList<Domain> chequeRequests()
{
    const QString d = t("tDarkhastCheck");
    return {
        day(d, t("DarkhastCheckDate"), QStringLiteral("تاريخ درخواست چك"), false),
        day(d, t("TaeedDate"), QStringLiteral("تاريخ تاييد")),
        amount(d, t("DarkhastCheckMablagh"), QStringLiteral("مبلغ ريالي درخواست چك"), Sign::Any),
        day(d, t("NiazDate"), QStringLiteral("تاريخ نياز چك")),
        dayRange(d, t("DarkhastCheckDate"), QStringLiteral("تاريخ درخواست چك"), t("NiazDate"),
                 QStringLiteral("تاريخ نياز چك")),
        day(d, t("CheckDate"), QStringLiteral("تاريخ چك")),
        amount(d, t("Mablagh"), QStringLiteral("مبلغ چك"), Sign::NotNegative),
        day(d, t("res5f"), QStringLiteral("تاريخ ابطال")),
        amount(d, t("MablaghArzi"), QStringLiteral("مبلغ ارزي"), Sign::NotNegative),
        amount(t("tDarkhastCheckHa"), t("Mablagh"), QStringLiteral("مبلغ"), Sign::NotNegative),
        // A deduction is a document's rial value, valued on the server after
        // its insert.
        amount(t("tDarkhastCheckHaBes"), t("Mablagh"), QStringLiteral("مبلغ"), Sign::NotNegative),
    };
}

QList<Domain> incomes()
{
    const QString i = t("tInCome"), p = t("tInComeD");
    return QList<Domain>{
               day(i, t("fDate"), QStringLiteral("از تاريخ")),
               day(i, t("tDate"), QStringLiteral("تا تاريخ")),
               dayRange(i, t("fDate"), QStringLiteral("از تاريخ"), t("tDate"), QStringLiteral("تا تاريخ")),
               amount(p, t("Amount"), QStringLiteral("مبلغ"), Sign::NotNegative),
               day(p, t("Date"), QStringLiteral("تاريخ"), false),
           }
    + stampDays(i) + stampDays(p) + stampDays(t("tInComeOwner"));
}

QList<Domain> balances()
{
    const QString b = t("tSupplierBalance");
    return QList<Domain>{
               day(b, t("BalanceDate"), QStringLiteral("تاريخ"), false),
               amount(b, t("BalanceAmount"), QStringLiteral("مانده بدهي به تامين كننده"), Sign::Any),
           }
    + stampDays(b);
}

const bool declared = declare(QStringLiteral("payments"), chequeRequests() + incomes() + balances());

} // namespace

} // namespace payments
