// The write guards of incomes and their payments: whatever a screen showed,
// the income types, the incomes and their payments change by the user's
// rights on their tables, a final income and its payments no longer change
// (new incomes and the staff rows stay open); an income is made final only
// with the right to, and keeps its mode; a payment stays on its income and
// is written holding its income. Every update of an income, a payment or a
// staff row is stamped with the user and the day.

#include "db/Database.h"
#include "db/GuardRights.h"
#include "db/RowLock.h"
#include "db/WriteGuards.h"
#include "payments/IncomeRules.h"

namespace {

using namespace db;
using namespace payments;

const QString kGone = QStringLiteral("اين درآمد ديگر وجود ندارد");
const QString kFinal = QStringLiteral("اين درآمد نهايي شده و تغيير نمي كند");

const QString kNoRight = QStringLiteral("شما اجازه اين تغيير را نداريد");

// With `lock` the income's row is held until the transaction ends
// (PostgreSQL), so a payment never commits beside the move to final.
std::optional<int> storedStatus(Database &db, const QVariant &income, bool lock = false)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT Status FROM tInCome WHERE IncomeId = ?%1")
                                      .arg(forUpdate(db, lock)),
                                  {income});
    if (rs.isEmpty())
        return std::nullopt;
    return int(rs.integer(0, u"Status"));
}

int statusOf(const QVariant &v, int fallback)
{
    return v.isValid() && !v.isNull() ? int(Decimal::fromVariantOrZero(v).wholePart()) : fallback;
}

void guardType(Database &db, const GuardedWrite &w)
{
    GuardRights::requireTableRight(db, QStringLiteral("tIncomeType"), w, kNoRight);
}

void guardIncome(Database &db, const GuardedWrite &w)
{
    GuardRights::requireTableRight(db, QStringLiteral("tInCome"), w, kNoRight);
    if (w.op == GuardedWrite::Insert) {
        // Saved as final at once: the same right as "نهايي".
        if (statusOf(w.value(u"Status"), IncomeTemporary) == IncomeFinal)
            if (const auto refusal = refusalToMove(db, IncomeTemporary, IncomeFinal))
                WriteGuards::refuse(*refusal);
        return;
    }
    const auto stored = storedStatus(db, w.key, true);
    if (!stored)
        WriteGuards::refuse(kGone);
    if (*stored == IncomeFinal)
        WriteGuards::refuse(kFinal);
    if (w.op == GuardedWrite::Update) {
        if (w.changes(u"IsNoneInCome"))
            WriteGuards::refuse(QStringLiteral("نوع درآمد (غيرعملياتي يا خارج از درآمد) تغيير نمي كند"));
        if (w.changes(u"Status") && statusOf(w.value(u"Status"), IncomeTemporary) == IncomeFinal)
            if (const auto refusal = refusalToMove(db, IncomeTemporary, IncomeFinal))
                WriteGuards::refuse(*refusal);
    }
}

void guardPayment(Database &db, const GuardedWrite &w)
{
    GuardRights::requireTableRight(db, QStringLiteral("tInComeD"), w, kNoRight);
    QVariant income;
    if (w.op == GuardedWrite::Insert) {
        income = w.value(u"IncomeId");
    } else {
        const RecordSet rs = db.query(QStringLiteral("SELECT IncomeId FROM tInComeD WHERE IncomeDId = ?"), {w.key});
        if (rs.isEmpty())
            WriteGuards::refuse(QStringLiteral("اين پرداخت ديگر وجود ندارد"));
        income = rs.value(0, u"IncomeId");
        if (w.op == GuardedWrite::Update && w.changes(u"IncomeId"))
            WriteGuards::refuse(QStringLiteral("پرداخت به درآمد ديگري منتقل نمي شود"));
    }
    const auto stored = storedStatus(db, income, true);
    if (!stored)
        WriteGuards::refuse(kGone);
    if (*stored == IncomeFinal)
        WriteGuards::refuse(kFinal);
}

const bool g0 = WriteGuards::add(QStringLiteral("tIncomeType"), guardType);
const bool g1 = WriteGuards::add(QStringLiteral("tInCome"), guardIncome);
const bool g2 = WriteGuards::add(QStringLiteral("tInComeD"), guardPayment);
// The user and the day of the last update.
const bool s1 = WriteGuards::addUpdateStamp(QStringLiteral("tInCome"), QStringLiteral("IncomeId"));
const bool s2 = WriteGuards::addUpdateStamp(QStringLiteral("tInComeD"), QStringLiteral("IncomeDId"));
const bool s3 = WriteGuards::addUpdateStamp(QStringLiteral("tInComeOwner"), QStringLiteral("IncomeOwnerId"));

} // namespace
