// The write guards of supplier balances: whatever a screen showed, balance
// rows change by the user's rights on their table, a final balance row is
// never changed or deleted, by anyone; new rows still go in, and one saved
// as final at once needs the right that "نهايي" needs. Every update is
// stamped with the user and the day.

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/GuardRights.h"
#include "db/WriteGuards.h"
#include "payments/SupplierBalanceRules.h"

namespace {

using namespace db;
using namespace payments::balances;

int statusOf(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? int(Decimal::fromVariantOrZero(v).wholePart()) : int(BalanceTemporary);
}

void guardBalance(Database &db, const GuardedWrite &w)
{
    GuardRights::requireTableRight(db, QStringLiteral("tSupplierBalance"), w,
                                   QStringLiteral("شما اجازه تغيير مانده تامين كنندگان را نداريد"));
    if (w.op == GuardedWrite::Insert) {
        if (statusOf(w.value(u"BalanceStatus")) == BalanceFinal)
            if (const auto refusal = refusalToMakeFinal(db, int(BalanceTemporary)))
                WriteGuards::refuse(*refusal);
        return;
    }
    const auto stored = storedStatus(db, w.key);
    if (!stored)
        WriteGuards::refuse(QStringLiteral("اين مانده ديگر وجود ندارد"));
    if (*stored == BalanceFinal)
        WriteGuards::refuse(kBalanceFinal);
    if (w.op == GuardedWrite::Update && w.changes(u"BalanceStatus")
        && statusOf(w.value(u"BalanceStatus")) == BalanceFinal)
        if (const auto refusal = refusalToMakeFinal(db, stored))
            WriteGuards::refuse(*refusal);
}

const bool g1 = WriteGuards::add(QStringLiteral("tSupplierBalance"), guardBalance);
const bool s1 = WriteGuards::addUpdateStamp(QStringLiteral("tSupplierBalance"), QStringLiteral("BalanceId"));

} // namespace
