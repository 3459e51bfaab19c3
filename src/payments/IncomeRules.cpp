/*
 * Builds the SQL that selects incomes and their payments by mode and day, and decides who may
 * change an income's status. The list condition is handed back as text with its bound values for a
 * caller's own query, while the total and the summary run at once. These three share one period
 * test, so they agree on which payments fall in it. The status check writes nothing; its caller
 * acts on the answer.
 */
#include "payments/IncomeRules.h"

#include "db/Database.h"

namespace payments {

namespace {

// Expects tInComeD under the alias d, and binds the first day, then the last.
const QString kInPeriod = QStringLiteral("d.Date >= ? AND d.Date <= ?");

} // namespace

Fragment incomeListCondition(int mode, const QString &from, const QString &to)
{
    // An income whose payments all fall outside the period matches neither branch and is not
    // listed.
    return {QStringLiteral("tInCome.IsNoneInCome = ? AND (EXISTS (SELECT 1 FROM tInComeD d"
                           " WHERE d.IncomeId = tInCome.IncomeId AND %1)"
                           " OR NOT EXISTS (SELECT 1 FROM tInComeD d WHERE d.IncomeId = tInCome.IncomeId))")
                .arg(kInPeriod),
            {mode, from, to}};
}

Decimal periodTotal(db::Database &db, int mode, const QString &from, const QString &to)
{
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT %1 AS Amount FROM tInComeD d INNER JOIN tInCome i ON i.IncomeId = d.IncomeId"
                                " WHERE i.IsNoneInCome = ? AND %2")
                     .arg(db::stock::roundedSumSql(QStringLiteral("d.Amount")), kInPeriod),
                 {mode, from, to});
    return rs.isEmpty() ? Decimal() : rs.decimal(0, u"Amount");
}

db::RecordSet summaryByPaymentType(db::Database &db, int mode, const QString &from, const QString &to)
{
    // The inner join leaves out a payment whose type is not in tPaymentType, so these rows can add
    // up to less than periodTotal.
    return db.query(QStringLiteral("SELECT p.PayTypeDesc, %1 AS Amount FROM tInComeD d"
                                   " INNER JOIN tPaymentType p ON p.PaymentTypeId = d.PayTypeId"
                                   " INNER JOIN tInCome i ON i.IncomeId = d.IncomeId"
                                   " WHERE i.IsNoneInCome = ? AND %2"
                                   " GROUP BY p.PaymentTypeId, p.PayTypeDesc ORDER BY p.PaymentTypeId")
                        .arg(db::stock::roundedSumSql(QStringLiteral("d.Amount")), kInPeriod),
                    {mode, from, to});
}

std::optional<QString> refusalToMove(db::Database &db, int stored, int wanted)
{
    // Tested before any right, so even a super user is refused a move from final to final.
    if (stored == wanted)
        return stored == IncomeFinal ? QStringLiteral("اين درآمد قبلا نهايي شده است")
                                     : QStringLiteral("اين درآمد موقت است");
    const db::Session &s = db.session();
    if (wanted == IncomeTemporary)
        return s.superUser() ? std::nullopt
                             : std::optional<QString>(QStringLiteral("فقط مدير سيستم درآمد نهايي را موقت مي كند"));
    if (!db::Rights::holds(db, s, QStringLiteral("tInCome"), db::Rights::Update))
        return QStringLiteral("شما مجاز به نهايي كردن درآمد نيستيد");
    return std::nullopt;
}

} // namespace payments
