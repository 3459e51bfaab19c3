// The procedures of supplier balances: "نهايي" of a balance row, and the
// supplier statement the report prints.

#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "payments/SupplierBalanceRules.h"
#include "payments/SupplierStatement.h"

namespace {

using namespace db;
using namespace payments;

// BalanceId, UserID (the logged-in user's number, or empty): the row
// becomes final, stamped with him and the day. Only a temporary row, and
// only with the update right on tSupplierBalance.
const bool r1 = Procedures::add({
    QStringLiteral("SP_MakeBalanceFinal"),
    {QStringLiteral("BalanceId"), QStringLiteral("UserID")},
    {},
    [](ProcedureContext &c) {
        const Key balance = ProcedureArgs::requireKey(c, u"BalanceId", QStringLiteral("مانده"));
        const int user = c.actingUser(u"UserID");
        Database &db = c.db();
        const QVariant k = QVariant::fromValue(balance);
        if (const auto refusal = balances::refusalToMakeFinal(db, balances::storedStatus(db, k)))
            c.fail(*refusal);
        const int n = db.exec(QStringLiteral("UPDATE tSupplierBalance SET BalanceStatus = ?, uUserid = ?, uDate = ?"
                                             " WHERE BalanceId = ? AND BalanceStatus = ?"),
                              {int(balances::BalanceFinal), user,
                               db::serverToday(db), k,
                               int(balances::BalanceTemporary)});
        if (n != 1)
            c.failStale(QStringLiteral("وضعيت اين مانده در اين فاصله تغيير كرده است"));
    }});

int requireMode(ProcedureContext &c, QStringView name)
{
    const qint64 mode = ProcedureArgs::requireInteger(c, name, QStringLiteral("نحوه نمايش"));
    if (mode < statement::PerDocument || mode > statement::Yearly)
        c.fail(QStringLiteral("نحوه نمايش فقط ريز سند، سرجمع ماهيانه يا سرجمع ساليانه است"));
    return int(mode);
}

QString requireDate(ProcedureContext &c, QStringView name, const QString &label)
{
    const QString date = ProcedureArgs::requireText(c, name, label);
    if (!jalali::parse8(date))
        c.fail(label + QStringLiteral(" نادرست است"));
    return date;
}

// The document party (aTarafeSanad), the period, and the modes of the
// purchases, returns, sales to the supplier and shortages (0 per document,
// 1 monthly, 2 yearly) -> the statement's rows.
const bool r2 = Procedures::add({
    QStringLiteral("SP_SupplierBalance_5"),
    {QStringLiteral("TarafeSanadSn"), QStringLiteral("FromDate"), QStringLiteral("ToDate"), QStringLiteral("KharidMode"),
     QStringLiteral("MarjooiMode"), QStringLiteral("ForooshMode"), QStringLiteral("KasriMode")},
    {},
    [](ProcedureContext &c) {
        c.session();
        const Key party = ProcedureArgs::requireKey(c, u"TarafeSanadSn", QStringLiteral("تامين كننده"));
        const QString from = requireDate(c, u"FromDate", QStringLiteral("از تاريخ"));
        const QString to = requireDate(c, u"ToDate", QStringLiteral("تا تاريخ"));
        statement::Modes modes;
        modes.purchase = requireMode(c, u"KharidMode");
        modes.returns = requireMode(c, u"MarjooiMode");
        modes.sale = requireMode(c, u"ForooshMode");
        modes.shortage = requireMode(c, u"KasriMode");
        c.setRows(statement::supplierStatement(c.db(), party, from, to, modes));
    }});

} // namespace
