// The write guards of incomes, their payments and their staff rows:
// whatever a screen showed, the income types, the incomes, their payments
// and staff rows change by the user's rights on their tables, a final income
// and its payments and staff rows no longer change (new incomes stay open);
// an income is made final only with the right to, and keeps its mode; a
// payment or staff row stays on its income and is written holding its
// income. A payment has a payment type and a real day, so that every
// period's list, total and summary count it. Every update of an income, a
// payment or a staff row is stamped with the user and the day.

#include "db/Database.h"
#include "db/GuardRights.h"
#include "db/JalaliCalendar.h"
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
    const RecordSet rs =
        db.query(QStringLiteral("SELECT Status FROM tInCome WHERE IncomeId = ?%1").arg(forUpdate(db, lock)), {income});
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

// The income of a payment or staff row being written (its stored one for an
// update or delete, which never moves to another income), held while the
// write runs; a final one refuses the write.
void requireOpenIncome(Database &db, const GuardedWrite &w, const QString &table, const QString &keyColumn,
                       const QString &gone, const QString &moved)
{
    QVariant income;
    if (w.op == GuardedWrite::Insert) {
        income = w.value(u"IncomeId");
    } else {
        const RecordSet rs =
            db.query(QStringLiteral("SELECT IncomeId FROM %1 WHERE %2 = ?").arg(table, keyColumn), {w.key});
        if (rs.isEmpty())
            WriteGuards::refuse(gone);
        income = rs.value(0, u"IncomeId");
        if (w.op == GuardedWrite::Update && w.changes(u"IncomeId"))
            WriteGuards::refuse(moved);
    }
    const auto stored = storedStatus(db, income, true);
    if (!stored)
        WriteGuards::refuse(kGone);
    if (*stored == IncomeFinal)
        WriteGuards::refuse(kFinal);
}

// A payment as the write leaves it: a payment type of the list and a real
// day (a payment without either falls out of the period's summary or out of
// every period).
void refuseBadPayment(Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Delete)
        return;
    if (w.op == GuardedWrite::Insert || w.changes(u"PayTypeId")) {
        const QVariant type = w.value(u"PayTypeId");
        if (type.isNull() || !type.isValid()
            || db.query(QStringLiteral("SELECT 1 FROM tPaymentType WHERE PaymentTypeId = ?"), {type}).isEmpty())
            WriteGuards::refuse(QStringLiteral("نوع پرداخت انتخاب نشده است"));
    }
    if (w.op == GuardedWrite::Insert || w.changes(u"Date"))
        if (!jalali::parse8(w.value(u"Date").toString().trimmed()))
            WriteGuards::refuse(QStringLiteral("تاريخ پرداخت وارد نشده يا تاريخ درستي نيست"));
    if ((w.op == GuardedWrite::Insert || w.changes(u"Amount"))
        && Decimal::fromVariantOrZero(w.value(u"Amount")).isNegative())
        WriteGuards::refuse(QStringLiteral("مبلغ پرداخت نمي تواند منفي باشد"));
}

void guardPayment(Database &db, const GuardedWrite &w)
{
    GuardRights::requireTableRight(db, QStringLiteral("tInComeD"), w, kNoRight);
    requireOpenIncome(db, w, QStringLiteral("tInComeD"), QStringLiteral("IncomeDId"),
                      QStringLiteral("اين پرداخت ديگر وجود ندارد"),
                      QStringLiteral("پرداخت به درآمد ديگري منتقل نمي شود"));
    refuseBadPayment(db, w);
}

void guardOwner(Database &db, const GuardedWrite &w)
{
    GuardRights::requireTableRight(db, QStringLiteral("tInComeOwner"), w, kNoRight);
    requireOpenIncome(db, w, QStringLiteral("tInComeOwner"), QStringLiteral("IncomeOwnerId"),
                      QStringLiteral("اين رديف پرسنل ديگر وجود ندارد"),
                      QStringLiteral("رديف پرسنل به درآمد ديگري منتقل نمي شود"));
}

const bool g0 = WriteGuards::add(QStringLiteral("tIncomeType"), guardType);
const bool g1 = WriteGuards::add(QStringLiteral("tInCome"), guardIncome);
const bool g2 = WriteGuards::add(QStringLiteral("tInComeD"), guardPayment);
const bool g3 = WriteGuards::add(QStringLiteral("tInComeOwner"), guardOwner);
// The user and the day of the last update.
const bool s1 = WriteGuards::addUpdateStamp(QStringLiteral("tInCome"), QStringLiteral("IncomeId"));
const bool s2 = WriteGuards::addUpdateStamp(QStringLiteral("tInComeD"), QStringLiteral("IncomeDId"));
const bool s3 = WriteGuards::addUpdateStamp(QStringLiteral("tInComeOwner"), QStringLiteral("IncomeOwnerId"));

} // namespace
