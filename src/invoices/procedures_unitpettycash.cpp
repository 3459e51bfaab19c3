// The procedures of unit petty-cash invoices (family 2) and unit expense
// petty-cash invoices (family 3): the allocation test, and each family's
// move to final with its petty-cash holder and back to temporary. A status
// procedure acts on its own family only; it takes the status the screen
// showed, re-checks in its transaction the stored status, the acting user's
// right and the content rules, and repeats the status in its UPDATE. The
// acting user and the day are the session's and the server's.

#include "db/Bind.h"
#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "invoices/InvoiceRules.h"
#include "invoices/Settlements.h"
#include "invoices/UnitPettyCash.h"

namespace {

using namespace db;
using namespace invoices;

const QString kInvoice = QStringLiteral("فاكتور");
const QString kChangedMeanwhile = QStringLiteral("وضعيت اين فاكتور در اين فاصله تغيير كرده است");

struct Stored {
    Key invoice, unit;
    QString status;
};

// The invoice of `family` as stored, once its status is the one the screen
// showed.
Stored storedInvoice(ProcedureContext &c, const QString &family)
{
    const Key invoice = ProcedureArgs::requireKey(c, u"FactorSN", kInvoice);
    // Writes of its lines and their allocation wait until the status is set.
    lockInvoice(c.db(), invoice);
    const RecordSet rs = c.db().query(QStringLiteral("SELECT Res2f, Res4f, KelvandarID FROM tFactor WHERE FactorSN = ?"),
                                      {kv(invoice)});
    if (rs.isEmpty())
        c.fail(QStringLiteral("اين فاكتور ديگر وجود ندارد"));
    if (rs.text(0, u"Res2f").trimmed() != family)
        c.fail(family == unitcash::kUnitFamily ? QStringLiteral("اين فاكتور از فاكتورهاي تنخواه كلوندار نيست")
                                                : QStringLiteral("اين فاكتور از فاكتورهاي تنخواه هزينه اي كلوندار نيست"));
    const QString stored = rs.text(0, u"Res4f").trimmed();
    if (c.has(u"Status") && !c.param(u"Status").isNull() && c.text(u"Status").trimmed() != stored)
        c.failStale(kChangedMeanwhile);
    return {invoice, rs.key(0, u"KelvandarID"), stored};
}

void requireStatusArgument(ProcedureContext &c, int expected)
{
    if (ProcedureArgs::requireInteger(c, u"Vaziyat", QStringLiteral("وضعيت جديد")) != expected)
        c.fail(expected == FamilyFinal ? QStringLiteral("اين دستور فاكتور را فقط نهايي مي كند")
                                       : QStringLiteral("اين دستور فاكتور را فقط موقت مي كند"));
}

// Final with the holder: a temporary invoice, the update right on tFactor,
// the content rules, a holder that is a fund of the invoice's unit.
void makeFinal(ProcedureContext &c, const QString &family)
{
    requireStatusArgument(c, FamilyFinal);
    const Stored s = storedInvoice(c, family);
    Database &db = c.db();
    if (s.status != QString::number(FamilyTemporary))
        c.fail(QStringLiteral("فقط فاكتور موقت نهايي مي شود"));
    if (!Rights::holds(db, c.session(), QStringLiteral("tFactor"), Rights::Update))
        c.failRight(QStringLiteral("شما اجازه نهايي كردن فاكتور را نداريد"));
    if (const auto refusal = unitcash::finalisingRefusal(db, s.invoice))
        c.fail(*refusal);
    const Key fund = c.has(u"FundID") ? c.key(u"FundID") : Key();
    if (fund.isZero())
        c.fail(unitcash::noHolderMessage());
    if (!unitcash::fundOfUnit(db, fund, s.unit))
        c.fail(QStringLiteral("تنخواه دار انتخاب شده از تنخواه داران اين كلوندار نيست"));
    if (db.exec(QStringLiteral("UPDATE tFactor SET Res4f = ?, FundId = ?, UUserid = ?, UDate = ? WHERE FactorSN = ? AND Res4f = ?"),
                {QString::number(FamilyFinal), kv(fund), c.actingUser(), db::serverToday(db), kv(s.invoice),
                 QString::number(FamilyTemporary)})
        != 1)
        c.failStale(kChangedMeanwhile);
    c.call(QStringLiteral("_sp_GetSet_MablaghKol_Factor"), {{QStringLiteral("FactorSN"), kv(s.invoice)}, {QStringLiteral("Mode"), 1}});
}

// Back to temporary: an invoice not temporary, the item
// cmdMovaghatFactorTankhah, while nothing pays it.
void backToTemporary(ProcedureContext &c, const QString &family)
{
    requireStatusArgument(c, FamilyTemporary);
    const Stored s = storedInvoice(c, family);
    Database &db = c.db();
    if (s.status == QString::number(FamilyTemporary))
        c.fail(QStringLiteral("اين فاكتور موقت است"));
    if (!Rights::holds(db, c.session(), QStringLiteral("cmdMovaghatFactorTankhah"), Rights::Enabled))
        c.failRight(QStringLiteral("شما اجازه موقت كردن فاكتور را نداريد"));
    if (const auto refusal = settlements::reopeningRefusal(db, s.invoice))
        c.fail(*refusal);
    if (db.exec(QStringLiteral("UPDATE tFactor SET Res4f = ?, UUserid = ?, UDate = ? WHERE FactorSN = ? AND Res4f = ?"),
                {QString::number(FamilyTemporary), c.actingUser(), db::serverToday(db), kv(s.invoice), s.status})
        != 1)
        c.failStale(kChangedMeanwhile);
}

const QStringList kArgs{QStringLiteral("FactorSN"), QStringLiteral("Vaziyat"), QStringLiteral("FundID"), QStringLiteral("Status")};

// FactorSN -> Result: every line has its cost centre and the allocated
// quantities match the lines.
const bool r1 = Procedures::add({QStringLiteral("_sp_CheckFactorReceiver"), {QStringLiteral("FactorSN")}, {QStringLiteral("Result")},
                                  [](ProcedureContext &c) {
    const Key invoice = ProcedureArgs::requireKey(c, u"FactorSN", kInvoice);
    c.setOutput(QStringLiteral("Result"), unitcash::allocated(c.db(), invoice));
}});

const bool r2 = Procedures::add({QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah_new_"), kArgs, {},
                                  [](ProcedureContext &c) { makeFinal(c, unitcash::kUnitFamily); }});
const bool r3 = Procedures::add({QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah_New"), kArgs, {},
                                  [](ProcedureContext &c) { backToTemporary(c, unitcash::kUnitFamily); }});
const bool r4 = Procedures::add({QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah1__"), kArgs, {},
                                  [](ProcedureContext &c) { makeFinal(c, unitcash::kExpenseFamily); }});
const bool r5 = Procedures::add({QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah1_"), kArgs, {},
                                  [](ProcedureContext &c) { backToTemporary(c, unitcash::kExpenseFamily); }});

} // namespace
