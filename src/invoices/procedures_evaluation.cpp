// The goods evaluation's rows: of an invoice per goods and source, against
// the unit's other invoices (_SP_DarkhastCheck_Arzaibi_Factor) and of a cheque request's invoices per
// goods, their last, highest and lowest purchase (_SP_DarkhastCheck_Arzaibi2).

#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "invoices/GoodsEvaluation.h"

namespace {

using namespace db;
using namespace invoices::evaluation;

// The history of the subject's goods over its year; refuses a subject that
// is gone or has no valid date.
History historyFor(ProcedureContext &c, const std::optional<Subject> &subject, const QString &gone,
                   const QString &undated)
{
    if (!subject)
        c.fail(gone);
    if (!subject->period)
        c.fail(undated);
    return historyOf(c.db(), subject->invoices, subject->unit, *subject->period);
}

const bool r1 = Procedures::add(
    {QStringLiteral("_SP_DarkhastCheck_Arzaibi_Factor"), {QStringLiteral("FactorSN")}, {}, [](ProcedureContext &c) {
         c.session();
         const Key invoice = ProcedureArgs::requireKey(c, u"FactorSN", QStringLiteral("فاكتور"));
         History history = historyFor(c, invoiceSubject(c.db(), invoice), QStringLiteral("اين فاكتور ديگر وجود ندارد"),
                                      QStringLiteral("تاريخ فاكتور معتبر نيست"));
         // The invoice is set against the earlier ones, never against itself.
         history.purchases.removeIf([&](const Purchase &p) { return p.invoice == invoice; });
         c.setRows(bySource(history));
     }});

const bool r2 = Procedures::add(
    {QStringLiteral("_SP_DarkhastCheck_Arzaibi2"), {QStringLiteral("DarkhastCheckSN")}, {}, [](ProcedureContext &c) {
         c.session();
         const Key request = ProcedureArgs::requireKey(c, u"DarkhastCheckSN", QStringLiteral("درخواست چك"));
         c.setRows(lastHighestLowest(historyFor(c, requestSubject(c.db(), request),
                                                QStringLiteral("اين درخواست چك ديگر وجود ندارد"),
                                                QStringLiteral("تاريخ درخواست چك معتبر نيست"))));
     }});

} // namespace
