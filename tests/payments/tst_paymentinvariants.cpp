// Random sequences of the writes of cheque requests, incomes and supplier
// balances, as the accountant and the super user make them (and users
// without the rights), with the treasury writing cheques and cancelling pay
// orders beside them, and the invoice writes that change what an invoice
// owes after a request asks it; every invariant of the payments is checked
// after every step. On PostgreSQL the moves the lock rules name run on two
// workstations at once. Once with the site's own setting (the amount
// typed), once where the site computes a request's amount.
//
// A final balance or income never changes: the run keeps what each was when
// it was made final (RunFinalBalance, RunFinalIncome) and compares.

#include "support/AccountingSite.h"
#include "support/RandomWrites.h"
#include "support/writes/EdgeWrites.h"
#include "support/TestDb.h"
#include "support/reads/InvoiceReads.h"
#include "support/reads/PaymentReads.h"
#include "support/writes/ChequeRequestWrites.h"

#include "db/Bind.h"
#include "db/DbError.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// Builds the random runs that test the payments and hands them to the shared runner. Each write
// function takes one WriteStep, sets the user, picks a row from the database as it stands at that
// moment, and then sends one or more writes through the step, or skips with a reason when there is
// no row to work on. paymentRun gathers these functions with the cheque-request writes, the
// invariants, the reads and a prepare step. The tables RunFinalBalance and RunFinalIncome are
// shared state: prepare creates and fills them, the writes that make something final keep them in
// step, and finalsUnchanged compares them with the live rows.
const Key kFraction = Key::parse(u"0.101").value();
// The users without the rights appear only as plain numbers in the functions below: 107 in
// actAsMostly and incomeStaff, 104 in incomeStaff and incomeTypeChanged.
constexpr int kSuperUser = 55, kAccountant = 106;

using db::dv;
using db::kv;

// Describes a table by its name, its key column and the key fraction; the three parts left empty
// are the same for every table here. Inserts also send kFraction under the key column, so later
// writes to the new row must take the key from the insert's result, as balanceAdded does with
// r.key.
rowkit::RowWriter::Target target(const char *table, const char *key)
{
    return {QString::fromLatin1(table), QString::fromLatin1(key), {}, {}, {}, kFraction};
}

// Mostly `usual`; now and then the other of the accountant and the super
// user, or a user without the rights.
void actAsMostly(WriteStep &s, int usual)
{
    // A single draw decides all three cases, so the shares are exactly 70, 20 and 10 in 100. With
    // `usual` 55, a draw of 30 keeps 55, 75 gives 106 and 95 gives 107. Drawing again for the
    // second test would change these shares.
    const int r = s.below(100);
    s.actAs(r < 70 ? usual : r < 90 ? (usual == kSuperUser ? kAccountant : kSuperUser) : 107);
}

// --- What an invoice owes, changed after a request asks it ------------------

// Invoices a request that is not void asks first, newest first.
const QString kAskedFirst = QStringLiteral(
    "CASE WHEN EXISTS (SELECT 1 FROM tDarkhastCheckHa h INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = h.DarkhastCheckID"
    " WHERE h.FactorID = f.FactorSN AND d.Vaziyat <> 6) THEN 0 ELSE 1 END, f.FactorSN DESC");
// Both conditions name the invoice table as "f", so a query that uses them must give tFactor that
// alias. payableTyped repeats the two store types as keys in C++, and the three places must change
// together.
const QString kStore = QStringLiteral("f.NoeFactorID IN (1.842, 2.842)");
// COALESCE turns a missing type into 0, so an invoice without a type counts as a purchase. Without
// it NULL NOT IN (...) would be neither true nor false, and such invoices would drop out.
const QString kPurchase = QStringLiteral("f.Res2f IS NULL AND COALESCE(f.NoeFactorID, 0) NOT IN (1.842, 2.842)");

// Gives the status a screen would send along with its command. Usually that is the stored one, but
// in 8 of 100 cases it is a random 0 to 4, as from a screen that was not refreshed; the random one
// may happen to equal the stored one. A status text that is empty or not a number counts as 0.
int shownStatus(WriteStep &s, const PickedRow &invoice)
{
    const int stored = invoice.text(u"Res4f").trimmed().toInt();
    return s.chance(8) ? s.below(5) : stored;
}

// "ماليات/عوارض" of a store invoice: the tax of the whole invoice.
void storeTaxStatement(WriteStep &s)
{
    actAsMostly(s, kAccountant);
    // Vat is read along with the key because the new amount is drawn near the present one.
    const auto invoice = s.pick(QStringLiteral("SELECT f.FactorSN, f.Res4f, f.Vat FROM tFactor f WHERE %1 ORDER BY %2")
                                    .arg(kStore, kAskedFirst));
    if (!invoice)
        return s.skip(QStringLiteral("no store invoice"));
    s.call(QStringLiteral("tax of store invoice %1").arg(invoice->key(u"FactorSN").toString()),
           QStringLiteral("usp_k_tfactorhaEditVat"),
           {{QStringLiteral("FactorSN"), kv(invoice->key(u"FactorSN"))},
            {QStringLiteral("Amount"), s.amountNear(invoice->decimal(u"Vat")).toString()},
            {QStringLiteral("Vaziyat"), shownStatus(s, *invoice)}});
}

// A line of the invoices `kind` names (a condition on "f"), of those a
// request asks first, with its `column`.
std::optional<PickedRow> invoiceLine(WriteStep &s, const QString &kind, const QString &column)
{
    // `column` goes into the SQL as it stands, so it must be a column of tFactorHa; the caller
    // reads the value back under the same name. The line key at the end of the order settles the
    // order of lines within one invoice.
    return s.pick(
        QStringLiteral("SELECT h.FactorHaSN, h.%1 FROM tFactorHa h INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                       " WHERE %2 ORDER BY %3, h.FactorHaSN")
            .arg(column, kind, kAskedFirst));
}

// A store invoice line's tax typed in the grid (CanEditTax).
void storeLineTax(WriteStep &s)
{
    // Unlike storeTaxStatement, which calls a procedure for the whole invoice, this writes the Vat
    // of one line directly through the row writer.
    actAsMostly(s, kAccountant);
    const auto line = invoiceLine(s, kStore, QStringLiteral("Vat"));
    if (!line)
        return s.skip(QStringLiteral("no store invoice line"));
    s.updateRow(QStringLiteral("store invoice line's tax"), target("tFactorHa", "FactorHaSN"),
                kv(line->key(u"FactorHaSN")), {{QStringLiteral("Vat"), dv(s.amountNear(line->decimal(u"Vat")))}});
}

// A status command of a store invoice's screen, with the status it showed.
void storeCommand(WriteStep &s, int usual, const QString &what, const QString &procedure)
{
    // `what` must hold a %1 for the invoice key. `procedure` must take exactly the two parameters
    // FactorSN and Vaziyat, which is why storeReprice and storeVoid can share this code.
    actAsMostly(s, usual);
    const auto invoice = s.pick(
        QStringLiteral("SELECT f.FactorSN, f.Res4f FROM tFactor f WHERE %1 ORDER BY %2").arg(kStore, kAskedFirst));
    if (!invoice)
        return s.skip(QStringLiteral("no store invoice"));
    s.call(what.arg(invoice->key(u"FactorSN").toString()), procedure,
           {{QStringLiteral("FactorSN"), kv(invoice->key(u"FactorSN"))},
            {QStringLiteral("Vaziyat"), shownStatus(s, *invoice)}});
}

// "ريالي كردن" again from the approved price lists.
void storeReprice(WriteStep &s)
{
    storeCommand(s, kSuperUser, QStringLiteral("store invoice %1 priced again"),
                 QStringLiteral("SP_MakeFactorRial_II"));
}

// "ابطال" of a store invoice.
void storeVoid(WriteStep &s)
{
    storeCommand(s, kAccountant, QStringLiteral("store invoice %1 voided"), QStringLiteral("SP_MakeFactorEbtal"));
}

// The super user's change of a purchase invoice line, final or not: its
// amount typed, or the line deleted.
void purchaseLine(WriteStep &s)
{
    actAsMostly(s, kSuperUser);
    const auto line = invoiceLine(s, kPurchase, QStringLiteral("GheymateVahed"));
    if (!line)
        return s.skip(QStringLiteral("no purchase invoice line"));
    const auto lines = target("tFactorHa", "FactorHaSN");
    // Out of 100 steps about 15 delete the line, 17 (20 in 100 of the other 85) type an edge
    // amount and 68 type one near the present amount. The line's status is not looked at, so lines
    // of final invoices are reached too.
    if (s.chance(15))
        s.deleteRow(QStringLiteral("purchase invoice line deleted"), lines, kv(line->key(u"FactorHaSN")));
    else
        s.updateRow(QStringLiteral("purchase invoice line's amount"), lines, kv(line->key(u"FactorHaSN")),
                    {{QStringLiteral("GheymateVahed"),
                      dv(s.chance(20) ? s.edgeAmount() : s.amountNear(line->decimal(u"GheymateVahed")))}});
}

// The super user's discount on a purchase invoice, or a duty of it deleted.
void purchaseDiscountOrDuty(WriteStep &s)
{
    actAsMostly(s, kSuperUser);
    // Seven times in ten this writes a discount, otherwise it deletes a duty. The discount is
    // drawn near the invoice's Mablagh and not near the old discount, so it is of the same size as
    // the whole payable, where a payable near zero gets tested.
    if (s.chance(70)) {
        const auto invoice = s.pick(QStringLiteral("SELECT f.FactorSN, f.Mablagh FROM tFactor f WHERE %1 ORDER BY %2")
                                        .arg(kPurchase, kAskedFirst));
        if (!invoice)
            return s.skip(QStringLiteral("no purchase invoice"));
        s.updateRow(QStringLiteral("purchase invoice's discount"), target("tFactor", "FactorSN"),
                    kv(invoice->key(u"FactorSN")),
                    {{QStringLiteral("Takhfif"), dv(s.amountNear(invoice->decimal(u"Mablagh")))}});
        return;
    }
    const auto duty = s.pick(
        QStringLiteral("SELECT a.AvarezeFactorSN FROM tAvarezeFactor a INNER JOIN tFactor f ON f.FactorSN = a.FactorID"
                       " WHERE %1 ORDER BY %2")
            .arg(kPurchase, kAskedFirst));
    // Only duties of purchase invoices are picked, so a database whose purchase invoices have none
    // skips here, even when there are invoices.
    if (!duty)
        return s.skip(QStringLiteral("no duty"));
    s.deleteRow(QStringLiteral("purchase invoice's duty deleted"), target("tAvarezeFactor", "AvarezeFactorSN"),
                kv(duty->key(u"AvarezeFactorSN")));
}

// "موقت" and "نهايي" of a purchase invoice.
void purchaseStatus(WriteStep &s)
{
    actAsMostly(s, kSuperUser);
    const auto invoice = s.pick(
        QStringLiteral("SELECT f.FactorSN, f.Res4f FROM tFactor f WHERE %1 ORDER BY %2").arg(kPurchase, kAskedFirst));
    if (!invoice)
        return s.skip(QStringLiteral("no purchase invoice"));
    const int stored = invoice->text(u"Res4f").trimmed().toInt();
    // Turns the status round: 4 goes to 1, and anything else goes to 4, so a stored 2 also becomes
    // 4. The wanted status follows the stored one, while the Status sent with it may be a wrong
    // one from shownStatus, which lets the two disagree.
    const int wanted = stored == 4 ? 1 : 4;
    s.call(QStringLiteral("purchase invoice %1 to %2").arg(invoice->key(u"FactorSN").toString()).arg(wanted),
           QStringLiteral("_sp_Change_Vaziyat_Factor"),
           {{QStringLiteral("FactorSN"), kv(invoice->key(u"FactorSN"))},
            {QStringLiteral("NewStatus"), wanted},
            {QStringLiteral("Status"), QString::number(shownStatus(s, *invoice))}});
}

// The payable typed into its box, or a store invoice's price into its cell:
// the write path takes a typed value the screen shows disabled.
void payableTyped(WriteStep &s)
{
    actAsMostly(s, kSuperUser);
    const auto invoice =
        s.pick(QStringLiteral("SELECT f.FactorSN, f.NoeFactorID, f.Mablagh, f.Price FROM tFactor f ORDER BY %1")
                   .arg(kAskedFirst));
    if (!invoice)
        return s.skip(QStringLiteral("no invoice"));
    // The type may be missing, so it is tested before it is read as a key; the order of the &&
    // parts matters. An invoice without a type then falls to Mablagh, in line with the COALESCE in
    // kPurchase.
    const bool store = invoice->value(u"NoeFactorID").isValid() && !invoice->value(u"NoeFactorID").isNull()
        && (invoice->key(u"NoeFactorID") == Key::parse(u"1.842").value()
            || invoice->key(u"NoeFactorID") == Key::parse(u"2.842").value());
    // The chosen name serves both to read the present value and to write the new one, so the query
    // above must select both columns. A store invoice with Price 500 gets an amount drawn near 500
    // in Price, and its Mablagh is not sent.
    const QString column = store ? QStringLiteral("Price") : QStringLiteral("Mablagh");
    s.updateRow(QStringLiteral("invoice's %1 typed").arg(column), target("tFactor", "FactorSN"),
                kv(invoice->key(u"FactorSN")), {{column, dv(s.amountNear(invoice->decimal(column)))}});
}

// A petty-cash settlement gathers an invoice (the petty cash then pays it).
void settlementTakes(WriteStep &s)
{
    actAsMostly(s, kAccountant);
    // Lower statuses come first, and within one status the newest settlement.
    const auto settlement = s.pick(QStringLiteral("SELECT TankhahSN FROM tTankhah ORDER BY Vaziyat, TankhahSN DESC"));
    const auto invoice =
        s.pick(QStringLiteral("SELECT f.FactorSN FROM tFactor f WHERE %1 ORDER BY %2").arg(kPurchase, kAskedFirst));
    // The new row names both a settlement and an invoice, so one without the other is of no use.
    if (!settlement || !invoice)
        return s.skip(QStringLiteral("no settlement or invoice"));
    s.insertRow(QStringLiteral("settlement %1 takes invoice %2")
                    .arg(settlement->key(u"TankhahSN").toString(), invoice->key(u"FactorSN").toString()),
                target("tTankhahHa", "TankhahHaSN"),
                {{QStringLiteral("TankhahHaSN"), kv(kFraction)},
                 {QStringLiteral("TankhahID"), kv(settlement->key(u"TankhahSN"))},
                 {QStringLiteral("FactorID"), kv(invoice->key(u"FactorSN"))}});
}

// --- Supplier balances ------------------------------------------------------

const QString kFinalBalances = QStringLiteral(
    "INSERT INTO RunFinalBalance (BalanceId, SupplierId, BalanceDate, BalanceAmount)"
    " SELECT BalanceId, SupplierId, BalanceDate, BalanceAmount FROM tSupplierBalance WHERE BalanceStatus = 2 AND %1");

// Enters a balance for a supplier, either as a temporary one (status 1) or, one time in ten, with
// status 2 from the start. This tests the way to a final balance that does not pass through
// SP_MakeBalanceFinal.
void balanceAdded(WriteStep &s)
{
    actAsMostly(s, kAccountant);
    const auto supplier = s.pick(QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY PeymankarSN"));
    if (!supplier)
        return s.skip(QStringLiteral("no supplier"));
    const bool final = s.chance(10);
    const auto r = s.insertRow(
        QStringLiteral("supplier balance%1").arg(final ? QStringLiteral(", final at once") : QString()),
        target("tSupplierBalance", "BalanceId"),
        {{QStringLiteral("BalanceId"), kv(kFraction)},
         {QStringLiteral("SupplierId"), kv(supplier->key(u"PeymankarSN"))},
         {QStringLiteral("BalanceDate"), s.chance(15) ? s.edgeDay() : db::clockToday()},
         {QStringLiteral("BalanceAmount"), dv(s.chance(20) ? s.edgeAmount() : s.amountNear(Decimal(10000000)))},
         {QStringLiteral("BalanceStatus"), final ? 2 : 1}});
    // A balance entered as final must be copied at once, because finalsUnchanged also reports a
    // final balance that has no copy. A refused insert leaves nothing to copy. Only a temporary
    // balance can reach the delete, and it does so 15 times in 100.
    if (r.ok && final)
        s.db().exec(kFinalBalances.arg(QStringLiteral("BalanceId = ?")), {r.key});
    else if (r.ok && s.chance(15))
        s.deleteRow(QStringLiteral("delete the balance entered by mistake"), target("tSupplierBalance", "BalanceId"),
                    r.key);
}

// Seven times in ten the temporary balances (status 1) come before the final ones (2); otherwise
// only the newest key counts, so that final balances get their turn. The comma belongs to the
// inserted text, because the empty text must leave a valid ORDER BY.
std::optional<PickedRow> pickBalance(WriteStep &s)
{
    return s.pick(QStringLiteral("SELECT BalanceId FROM tSupplierBalance ORDER BY %1 BalanceId DESC")
                      .arg(s.chance(70) ? QStringLiteral("BalanceStatus,") : QString()));
}

// Of 100 steps 25 delete the balance, 15 (20 in 100 of the other 75) change its day and 60 change
// its amount. The status is not tested first: a final balance is tried like a temporary one, and
// final-balance-unchanged shows whether such a write got through.
void balanceChanged(WriteStep &s)
{
    actAsMostly(s, kAccountant);
    const auto balance = pickBalance(s);
    if (!balance)
        return s.skip(QStringLiteral("no balance"));
    const auto t = target("tSupplierBalance", "BalanceId");
    const QVariant key = kv(balance->key(u"BalanceId"));
    if (s.chance(25))
        s.deleteRow(QStringLiteral("supplier balance deleted"), t, key);
    else if (s.chance(20))
        s.updateRow(QStringLiteral("supplier balance's day changed"), t, key,
                    {{QStringLiteral("BalanceDate"), s.chance(50) ? s.edgeDay() : s.dayNear(db::clockToday())}});
    else
        s.updateRow(
            QStringLiteral("supplier balance changed"), t, key,
            {{QStringLiteral("BalanceAmount"), dv(s.chance(20) ? s.edgeAmount() : s.amountNear(Decimal(10000000)))}});
}

// Makes a balance final through the procedure and keeps the copy that finalsUnchanged compares
// with later.
void balanceFinal(WriteStep &s)
{
    actAsMostly(s, kAccountant);
    const auto balance = pickBalance(s);
    if (!balance)
        return s.skip(QStringLiteral("no balance"));
    const QVariant key = kv(balance->key(u"BalanceId"));
    db::Database &db = s.db();
    // The procedure and the copy share one transaction, so there is never a final balance without
    // its copy or a copy without its balance. A refusal returns its error text before the commit;
    // an empty text means success.
    s.other(QStringLiteral("\"نهايي\" of supplier balance %1").arg(balance->key(u"BalanceId").toString()), [&] {
        db::Transaction t(db);
        const db::ProcedureResult r =
            db::Procedures::call(db, QStringLiteral("SP_MakeBalanceFinal"), {{QStringLiteral("BalanceId"), key}});
        if (!r.ok)
            return r.error;
        // The copy is taken after the call because kFinalBalances only selects rows whose status
        // is already 2. BalanceId is the primary key of the copy, so what was kept the first time
        // cannot be silently replaced by a second copy.
        db.exec(kFinalBalances.arg(QStringLiteral("BalanceId = ?")), {key});
        t.commit();
        return QString();
    });
}

// --- Non-operating income ------------------------------------------------

const QString kFinalIncomes =
    QStringLiteral("INSERT INTO RunFinalIncome (IncomeId, PeymankarId, InComeTypeId, fDate, tDate, Payments, Staff,"
                   " Amount) SELECT i.IncomeId, i.PeymankarId, i.InComeTypeId, i.fDate, i.tDate,"
                   " (SELECT COUNT(*) FROM tInComeD p WHERE p.IncomeId = i.IncomeId),"
                   " (SELECT COUNT(*) FROM tInComeOwner o WHERE o.IncomeId = i.IncomeId),"
                   " (SELECT COALESCE(SUM(p.Amount), 0) FROM tInComeD p WHERE p.IncomeId = i.IncomeId)"
                   " FROM tInCome i WHERE i.Status = 2 AND %1");

// A temporary income first, or a final one first (whose writes the income
// screen refuses), as likely.
QString incomesInOrder(WriteStep &s)
{
    // The text names the alias "i" and carries no comma, so the calling query must call tInCome
    // "i" and put its own comma after it. Status 1 is temporary and 2 is final, so DESC brings the
    // final ones first.
    return s.chance(50) ? QStringLiteral("i.Status DESC") : QStringLiteral("i.Status");
}

// Out of 100 steps about 15 add an income type, 17 (20 in 100 of the other 85) delete an income
// and 68 enter a new one. Each of the first two returns early, so a step makes one kind of write.
void incomeAdded(WriteStep &s)
{
    actAsMostly(s, kAccountant);
    if (s.chance(15)) {
        // An income type added on its code screen.
        s.insertRow(QStringLiteral("income type"), target("tIncomeType", "InComeTypeId"),
                    {{QStringLiteral("InComeTypeId"), kv(kFraction)},
                     {QStringLiteral("InComeTypeCode"), 100 + s.below(900)},
                     {QStringLiteral("InComeTypeDesc"), QStringLiteral("درآمد آزمايشي")}});
        return;
    }
    // The order is drawn anew for each step, so a delete tries final incomes as well as temporary
    // ones.
    if (s.chance(20)) {
        // An income deleted with what it holds, as its screen deletes it.
        const auto income = s.pick(
            QStringLiteral("SELECT i.IncomeId FROM tInCome i ORDER BY %1, i.IncomeId DESC").arg(incomesInOrder(s)));
        if (!income)
            return s.skip(QStringLiteral("no income"));
        s.deleteRow(QStringLiteral("income deleted"), target("tInCome", "IncomeId"), kv(income->key(u"IncomeId")));
        return;
    }
    const auto supplier = s.pick(QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY PeymankarSN"));
    const auto type = s.pick(QStringLiteral("SELECT InComeTypeId FROM tIncomeType ORDER BY InComeTypeId"));
    if (!supplier || !type)
        return s.skip(QStringLiteral("no supplier or income type"));
    // Days are texts of eight digits. The first four are the year, so for a today of "14030517"
    // the period starts at "14030101".
    const QString today = db::clockToday();
    // The two days are drawn apart and nothing here puts them in order. For tDate about 15 in 100
    // are near the start of the year, 13 (15 in 100 of the other 85) are edge days and 72 are
    // today. Status is not sent, so what a new income starts with is not decided here.
    s.insertRow(QStringLiteral("income"), target("tInCome", "IncomeId"),
                {{QStringLiteral("IncomeId"), kv(kFraction)},
                 {QStringLiteral("PeymankarId"), kv(supplier->key(u"PeymankarSN"))},
                 {QStringLiteral("InComeTypeId"), kv(type->key(u"InComeTypeId"))},
                 {QStringLiteral("fDate"), s.chance(15) ? s.edgeDay() : today.left(4) + QStringLiteral("0101")},
                 {QStringLiteral("tDate"),
                  s.chance(15)       ? s.dayNear(today.left(4) + QStringLiteral("0101"))
                      : s.chance(15) ? s.edgeDay()
                                     : today},
                 {QStringLiteral("IsNoneInCome"), s.below(2)}});
}

// One draw shares out the step: below 45 adds a payment, 45 to 69 changes an amount, 70 to 84
// changes the day or clears the type, and 85 to 99 deletes. A draw of 72, for example, skips the
// first two tests and lands on the day or type.
void incomePayment(WriteStep &s)
{
    actAsMostly(s, kAccountant);
    const auto t = target("tInComeD", "IncomeDId");
    const int r = s.below(100);
    if (r < 45) {
        // New payments look at temporary incomes first, while the changes and deletes below use
        // incomesInOrder and so meet final incomes as often.
        const auto income = s.pick(QStringLiteral("SELECT IncomeId FROM tInCome ORDER BY Status, IncomeId DESC"));
        const auto type = s.pick(QStringLiteral("SELECT PaymentTypeId FROM tPaymentType ORDER BY PaymentTypeId"));
        if (!income || !type)
            return s.skip(QStringLiteral("no income"));
        // In 8 of 100 cases the type is sent as an empty QVariant, which is a payment without a
        // type.
        s.insertRow(QStringLiteral("income payment"), t,
                    {{QStringLiteral("IncomeDId"), kv(kFraction)},
                     {QStringLiteral("IncomeId"), kv(income->key(u"IncomeId"))},
                     {QStringLiteral("PayTypeId"), s.chance(8) ? QVariant() : kv(type->key(u"PaymentTypeId"))},
                     {QStringLiteral("Amount"), dv(s.amountNear(Decimal(2000000)))},
                     {QStringLiteral("Date"), s.chance(25) ? s.edgeDay() : db::clockToday()}});
        return;
    }
    // The join is there only for the order: incomesInOrder sorts by the status of the income,
    // which a payment row does not hold.
    const auto payment = s.pick(
        QStringLiteral("SELECT p.IncomeDId, p.Amount FROM tInComeD p INNER JOIN tInCome i ON i.IncomeId = p.IncomeId"
                       " ORDER BY %1, p.IncomeDId DESC")
            .arg(incomesInOrder(s)));
    if (!payment)
        return s.skip(QStringLiteral("no income payment"));
    if (r < 70)
        s.updateRow(QStringLiteral("income payment changed"), t, kv(payment->key(u"IncomeDId")),
                    {{QStringLiteral("Amount"),
                      dv(s.chance(20) ? s.edgeAmount() : s.amountNear(payment->decimal(u"Amount")))}});
    else if (r < 85)
        s.updateRow(QStringLiteral("income payment's day or type changed"), t, kv(payment->key(u"IncomeDId")),
                    s.chance(50) ? QVariantMap{{QStringLiteral("Date"), s.edgeDay()}}
                                 : QVariantMap{{QStringLiteral("PayTypeId"), QVariant()}});
    else
        s.deleteRow(QStringLiteral("income payment deleted"), t, kv(payment->key(u"IncomeDId")));
}

// An income entered by mistake and deleted at once on the income screen.
void incomeEnteredAndDeleted(WriteStep &s)
{
    // The user is set once for both writes, so the one who entered the income is also the one who
    // deletes it.
    actAsMostly(s, kAccountant);
    const auto supplier = s.pick(QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY PeymankarSN"));
    const auto type = s.pick(QStringLiteral("SELECT InComeTypeId FROM tIncomeType ORDER BY InComeTypeId"));
    if (!supplier || !type)
        return s.skip(QStringLiteral("no supplier or income type"));
    const QString today = db::clockToday();
    const auto t = target("tInCome", "IncomeId");
    const auto added = s.insertRow(QStringLiteral("income entered by mistake"), t,
                                   {{QStringLiteral("IncomeId"), kv(kFraction)},
                                    {QStringLiteral("PeymankarId"), kv(supplier->key(u"PeymankarSN"))},
                                    {QStringLiteral("InComeTypeId"), kv(type->key(u"InComeTypeId"))},
                                    {QStringLiteral("fDate"), today.left(4) + QStringLiteral("0101")},
                                    {QStringLiteral("tDate"), today},
                                    {QStringLiteral("IsNoneInCome"), s.below(2)}});
    // The delete uses the key the insert returned. When the insert was refused, for example for
    // the user without the rights, there is no row and the step ends here.
    if (added.ok)
        s.deleteRow(QStringLiteral("delete the income entered by mistake"), t, added.key);
}

// A payment and a staff row entered on a temporary income by mistake and
// deleted at once on the income screen (the staff row's member chosen again
// first).
void incomeRowsEnteredAndDeleted(WriteStep &s)
{
    actAsMostly(s, kAccountant);
    const auto t = target("tInComeD", "IncomeDId");
    // Only incomes with status 1 are picked, unlike in incomeStaff, which also tries final ones.
    const auto income = s.pick(QStringLiteral("SELECT IncomeId FROM tInCome WHERE Status = 1 ORDER BY IncomeId DESC"));
    const auto type = s.pick(QStringLiteral("SELECT PaymentTypeId FROM tPaymentType ORDER BY PaymentTypeId"));
    if (!income || !type)
        return s.skip(QStringLiteral("no temporary income"));
    // Without any staff member only this half is left out; the payment below is still entered and
    // deleted.
    if (const auto owner = s.pick(QStringLiteral("SELECT OwnerId FROM tOwner ORDER BY OwnerId"))) {
        const auto staff = target("tInComeOwner", "IncomeOwnerId");
        const auto added = s.insertRow(QStringLiteral("income staff row"), staff,
                                       {{QStringLiteral("IncomeOwnerId"), kv(kFraction)},
                                        {QStringLiteral("IncomeId"), kv(income->key(u"IncomeId"))},
                                        {QStringLiteral("OwnerId"), kv(owner->key(u"OwnerId"))}});
        // The update sends the same OwnerId that the insert has just stored, so it tests a write
        // that changes nothing. The delete comes last because both writes need the row.
        if (added.ok) {
            // The staff member chosen again in the grid, then the row deleted.
            s.updateRow(QStringLiteral("income staff member changed"), staff, added.key,
                        {{QStringLiteral("OwnerId"), kv(owner->key(u"OwnerId"))}});
            s.deleteRow(QStringLiteral("delete the staff row entered by mistake"), staff, added.key);
        }
    }
    const auto added = s.insertRow(QStringLiteral("income payment"), t,
                                   {{QStringLiteral("IncomeDId"), kv(kFraction)},
                                    {QStringLiteral("IncomeId"), kv(income->key(u"IncomeId"))},
                                    {QStringLiteral("PayTypeId"), kv(type->key(u"PaymentTypeId"))},
                                    {QStringLiteral("Amount"), dv(Decimal(1500000))},
                                    {QStringLiteral("Date"), db::clockToday()}});
    if (added.ok)
        s.deleteRow(QStringLiteral("delete the payment entered by mistake"), t, added.key);
}

// Staff rows of an income, added, changed or deleted, by the accountant, a user who
// may only look at them, or one without rights.
void incomeStaff(WriteStep &s)
{
    // The accountant stands in the list twice to be drawn twice as often as each of the other two.
    s.actAs(s.oneOf(QList<int>{kAccountant, kAccountant, 104, 107}));
    const auto t = target("tInComeOwner", "IncomeOwnerId");
    const auto staff = s.pick(QStringLiteral("SELECT o.IncomeOwnerId FROM tInComeOwner o INNER JOIN tInCome i"
                                             " ON i.IncomeId = o.IncomeId ORDER BY %1, o.IncomeOwnerId DESC")
                                  .arg(incomesInOrder(s)));
    // When there is a staff row, about 40 steps in 100 delete it, 21 (35 in 100 of the other 60)
    // change its member and 39 add a new row; with no staff row the step goes straight to the
    // insert. The void cast drops the result of deleteRow so that the call can stand in the
    // return.
    if (staff && s.chance(40))
        return void(s.deleteRow(QStringLiteral("income staff row deleted"), t, kv(staff->key(u"IncomeOwnerId"))));
    if (staff && s.chance(35)) {
        // Another staff member chosen in the grid.
        const auto owner = s.pick(QStringLiteral("SELECT OwnerId FROM tOwner ORDER BY OwnerId DESC"));
        if (!owner)
            return s.skip(QStringLiteral("no staff member"));
        s.updateRow(QStringLiteral("income staff member changed"), t, kv(staff->key(u"IncomeOwnerId")),
                    {{QStringLiteral("OwnerId"), kv(owner->key(u"OwnerId"))}});
        return;
    }
    const auto income =
        s.pick(QStringLiteral("SELECT i.IncomeId FROM tInCome i ORDER BY %1, i.IncomeId DESC").arg(incomesInOrder(s)));
    const auto owner = s.pick(QStringLiteral("SELECT OwnerId FROM tOwner ORDER BY OwnerId"));
    if (!income || !owner)
        return s.skip(QStringLiteral("no income or staff member"));
    s.insertRow(QStringLiteral("income staff row"), t,
                {{QStringLiteral("IncomeOwnerId"), kv(kFraction)},
                 {QStringLiteral("IncomeId"), kv(income->key(u"IncomeId"))},
                 {QStringLiteral("OwnerId"), kv(owner->key(u"OwnerId"))}});
}

// An income type renamed on its code screen, or deleted: mostly one entered
// by mistake, now and then one the incomes name (kept).
void incomeTypeChanged(WriteStep &s)
{
    s.actAs(s.oneOf(QList<int>{kAccountant, kAccountant, kSuperUser, 104}));
    const auto t = target("tIncomeType", "InComeTypeId");
    // Half of the steps rename a type, about 12 in 100 try to delete one in use, and the other 38
    // or so enter a type and delete it again.
    if (s.chance(50)) {
        const auto type = s.pick(QStringLiteral("SELECT InComeTypeId FROM tIncomeType ORDER BY InComeTypeId DESC"));
        if (!type)
            return s.skip(QStringLiteral("no income type"));
        s.updateRow(QStringLiteral("income type renamed"), t, kv(type->key(u"InComeTypeId")),
                    {{QStringLiteral("InComeTypeDesc"), QStringLiteral("درآمد بازنام %1").arg(s.below(100))}});
        return;
    }
    if (s.chance(25)) {
        // The type is read from tInCome and not from tIncomeType, so at least one income is sure
        // to name it.
        const auto used = s.pick(QStringLiteral("SELECT InComeTypeId FROM tInCome ORDER BY IncomeId DESC"));
        if (!used)
            return s.skip(QStringLiteral("no income"));
        s.deleteRow(QStringLiteral("income type an income names deleted"), t, kv(used->key(u"InComeTypeId")));
        return;
    }
    const auto added = s.insertRow(QStringLiteral("income type"), t,
                                   {{QStringLiteral("InComeTypeId"), kv(kFraction)},
                                    {QStringLiteral("InComeTypeCode"), 100 + s.below(900)},
                                    {QStringLiteral("InComeTypeDesc"), QStringLiteral("درآمد اشتباه")}});
    // The type was entered a moment ago in this same step, so its delete is the case where no
    // income of this step names it.
    if (added.ok)
        s.deleteRow(QStringLiteral("delete the income type entered by mistake"), t, added.key);
}

// Moves an income between temporary and final, and keeps RunFinalIncome in step with it.
void incomeStatus(WriteStep &s)
{
    // The usual user is itself drawn, so the accountant and the super user each come to 45 in 100
    // (half of 70 plus half of 20), and 107 stays at 10.
    actAsMostly(s, s.chance(50) ? kAccountant : kSuperUser);
    const auto income = s.pick(QStringLiteral("SELECT IncomeId, Status FROM tInCome ORDER BY IncomeId DESC"));
    if (!income)
        return s.skip(QStringLiteral("no income"));
    const int stored = int(income->integer(u"Status"));
    const int wanted = stored == 2 ? 1 : 2;
    // In 8 of 100 cases the screen claims that the income already has the wanted status: with 1
    // stored and 2 wanted, it sends 2 as the status shown.
    const int shown = s.chance(8) ? wanted : stored;
    const QVariant key = kv(income->key(u"IncomeId"));
    db::Database &db = s.db();
    s.other(QStringLiteral("income %1 to %2").arg(income->key(u"IncomeId").toString()).arg(wanted), [&] {
        db::Transaction t(db);
        const db::ProcedureResult r = db::Procedures::call(db, QStringLiteral("__SP_tInCome_Status"),
                                                           {{QStringLiteral("IncomeId"), key},
                                                            {QStringLiteral("Status"), shown},
                                                            {QStringLiteral("NewStatus"), wanted}});
        if (!r.ok)
            return r.error;
        // The old copy goes in both directions. Back to temporary, the income may change again,
        // and a copy left behind would be reported as a breach. To final, the copy is taken
        // afresh, and an older row with the same IncomeId would clash with the primary key. The
        // delete must therefore come before the insert, and both after the procedure has
        // succeeded.
        db.exec(QStringLiteral("DELETE FROM RunFinalIncome WHERE IncomeId = ?"), {key});
        if (wanted == 2)
            db.exec(kFinalIncomes.arg(QStringLiteral("i.IncomeId = ?")), {key});
        t.commit();
        return QString();
    });
}

// What the run keeps of the final balances and incomes.
void keepFinals(db::Database &db)
{
    // The copied columns have the types the comparisons in finalsUnchanged need, with amounts to
    // four places. CREATE TABLE fails if the table is already there, so this runs once on each
    // database.
    db.exec(QStringLiteral("CREATE TABLE RunFinalBalance (BalanceId NUMERIC(19,4) NOT NULL PRIMARY KEY,"
                           " SupplierId NUMERIC(19,4), BalanceDate VARCHAR(8), BalanceAmount NUMERIC(19,4))"));
    db.exec(QStringLiteral(
        "CREATE TABLE RunFinalIncome (IncomeId NUMERIC(19,4) NOT NULL PRIMARY KEY, PeymankarId NUMERIC(19,4),"
        " InComeTypeId NUMERIC(19,4), fDate VARCHAR(8), tDate VARCHAR(8), Payments INTEGER, Staff INTEGER,"
        " Amount NUMERIC(19,4))"));
    // The condition 1 = 1 takes every balance, and below every income, that is final before the
    // first step. Without these copies the first check would report them as final rows that nobody
    // kept.
    db.exec(kFinalBalances.arg(QStringLiteral("1 = 1")));
    db.exec(kFinalIncomes.arg(QStringLiteral("1 = 1")));
}

// Each query selects the breaches, in two halves. The first starts from the copies and finds rows
// that are gone, no longer final or different; the second finds final rows without a copy, which
// became final by a way the run does not know. A new way to make a balance or income final must
// therefore also write the copy.
QList<Invariant> finalsUnchanged()
{
    // The LEFT JOINs keep a copy whose live row was deleted, so that it shows up as NULL. An
    // income without payments or staff has no group row, and COALESCE makes that 0 to match the
    // copied 0. Payments are compared by their count and sum, staff rows by their count. Both
    // halves of a UNION ALL need the same number of columns, hence the NULLs.
    return {
        {QStringLiteral("final-balance-unchanged"),
         QStringLiteral("A supplier balance made final never changes and never goes."),
         QStringLiteral(
             "SELECT r.BalanceId, b.BalanceStatus, r.BalanceAmount AS WasAmount, b.BalanceAmount FROM RunFinalBalance r"
             " LEFT JOIN tSupplierBalance b ON b.BalanceId = r.BalanceId"
             " WHERE b.BalanceId IS NULL OR b.BalanceStatus <> 2 OR b.SupplierId <> r.SupplierId"
             " OR b.BalanceDate <> r.BalanceDate OR ROUND(b.BalanceAmount, 4) <> ROUND(r.BalanceAmount, 4)"
             " UNION ALL SELECT b.BalanceId, b.BalanceStatus, NULL, b.BalanceAmount FROM tSupplierBalance b"
             " WHERE b.BalanceStatus = 2 AND NOT EXISTS (SELECT 1 FROM RunFinalBalance r WHERE r.BalanceId = b.BalanceId)")},
        {QStringLiteral("final-income-unchanged"),
         QStringLiteral("A final income, its payments and its staff rows do not change while it stays final."),
         QStringLiteral(
             "SELECT r.IncomeId, i.Status, r.Amount AS WasAmount, p.Amount, p.Payments FROM RunFinalIncome r"
             " LEFT JOIN tInCome i ON i.IncomeId = r.IncomeId"
             " LEFT JOIN (SELECT IncomeId, COUNT(*) AS Payments, SUM(Amount) AS Amount FROM tInComeD GROUP BY IncomeId) p"
             " ON p.IncomeId = r.IncomeId"
             " LEFT JOIN (SELECT IncomeId, COUNT(*) AS Staff FROM tInComeOwner GROUP BY IncomeId) st"
             " ON st.IncomeId = r.IncomeId"
             " WHERE i.IncomeId IS NULL OR i.Status <> 2 OR i.PeymankarId <> r.PeymankarId"
             " OR COALESCE(st.Staff, 0) <> r.Staff"
             " OR i.InComeTypeId <> r.InComeTypeId OR i.fDate <> r.fDate OR i.tDate <> r.tDate"
             " OR COALESCE(p.Payments, 0) <> r.Payments OR ROUND(COALESCE(p.Amount, 0), 4) <> ROUND(r.Amount, 4)"
             " UNION ALL SELECT i.IncomeId, i.Status, NULL, NULL, NULL FROM tInCome i"
             " WHERE i.Status = 2 AND NOT EXISTS (SELECT 1 FROM RunFinalIncome r WHERE r.IncomeId = i.IncomeId)")},
    };
}

// Puts together one run. Both tests use the same writes, invariants and reads; `computedAmounts`
// changes only the name and one preference.
RandomRun paymentRun(bool computedAmounts)
{
    RandomRun run;
    run.subsystem =
        computedAmounts ? QStringLiteral("cheque requests, amounts computed") : QStringLiteral("cheque requests");
    // The added invariants read the RunFinal tables, so they work only together with the
    // keepFinals call in prepare.
    run.invariants = paymentInvariants() + finalsUnchanged();
    run.writes = chequewrites::writes();
    run.writes << testsupport::writes::edgeWrite(QStringLiteral("payments"))
               << testsupport::writes::edgeSweep(QStringLiteral("payments"));
    // Every function listed here sets its own user before it writes, so no step depends on the
    // user the step before it left behind. A new one must do the same.
    run.writes += {
        {QStringLiteral("store invoice's tax"), 1, true, storeTaxStatement},
        {QStringLiteral("store invoice line's tax"), 1, true, storeLineTax},
        {QStringLiteral("store invoice priced again"), 1, true, storeReprice},
        {QStringLiteral("store invoice voided"), 1, true, storeVoid},
        {QStringLiteral("purchase invoice line (super user)"), 1, true, purchaseLine},
        {QStringLiteral("purchase invoice discount or duty (super user)"), 1, true, purchaseDiscountOrDuty},
        {QStringLiteral("purchase invoice status"), 1, true, purchaseStatus},
        {QStringLiteral("invoice's payable typed"), 1, true, payableTyped},
        {QStringLiteral("settlement takes an invoice"), 1, true, settlementTakes},
        {QStringLiteral("supplier balance"), 2, false, balanceAdded},
        {QStringLiteral("supplier balance changed"), 2, true, balanceChanged},
        {QStringLiteral("supplier balance final"), 1, true, balanceFinal},
        {QStringLiteral("income"), 2, false, incomeAdded},
        {QStringLiteral("income payment"), 2, true, incomePayment},
        {QStringLiteral("income rows entered and deleted"), 1, false, incomeRowsEnteredAndDeleted},
        {QStringLiteral("income status"), 1, true, incomeStatus},
        {QStringLiteral("income staff"), 2, true, incomeStaff},
        {QStringLiteral("income type changed"), 2, false, incomeTypeChanged},
        {QStringLiteral("income entered by mistake"), 2, false, incomeEnteredAndDeleted},
    };
    // The reports of the requests, and report 09, which follows the
    // requests of the invoices to the treasury.
    run.reads = paymentReads();
    // Takes just the one check out of the invoice reads, by its name. If that name changes there,
    // nothing matches and the report is left out of this run without an error.
    for (const ReadCheck &c : invoiceReads())
        if (c.name == QLatin1String("report-09-rows"))
            run.reads << c;
    // The flag is captured by value because the function object is kept in the run and called
    // after paymentRun has returned.
    run.prepare = [computedAmounts](db::Database &db) {
        // This must come before any step of the run, since the writes insert into the RunFinal
        // tables and the invariants read them.
        keepFinals(db);
        // The demo's purchase invoices were entered without orders: their
        // unit takes them so, and the super user's changes reach them.
        db.exec(QStringLiteral("UPDATE tNoeFactorXKelvandar SET Sefaresh = 0"));
        // Only the second run sets the preference; the first leaves it as the database has it.
        if (computedAmounts)
            db.exec(QStringLiteral(
                "UPDATE Preferences SET PrefVarCharValue = 'Y' WHERE PreferenceKey = 'AutoTotalChequePrice'"));
    };
    return run;
}

} // namespace

// Qt Test calls initTestCase before the tests and cleanupTestCase after them, and takes the rows
// of each test from the slot of the same name with _data. If the accounting site cannot be set up,
// QVERIFY fails and no random run starts.
class TestPaymentInvariants : public QObject {
    Q_OBJECT

private slots:
    // The payment document goes out through the site's accounting login.
    void initTestCase() { QVERIFY(m_site.isValid() && useAccountingSite(m_site.path())); }
    void cleanupTestCase() { leaveAccountingSite(); }
    void randomWrites_data() { addRandomRunRows(4, 100); }
    // The run is built anew for each data row, so nothing is carried in it from one row to the
    // next.
    void randomWrites() { runRandomWritesRow(paymentRun(false)); }
    void computedAmounts_data() { addRandomRunRows(2, 80); }
    void computedAmounts() { runRandomWritesRow(paymentRun(true)); }

private:
    // The directory is removed when the test object is destroyed, so as a member it outlasts every
    // test and the cleanup that leaves the site.
    QTemporaryDir m_site;
};

// This main makes a QCoreApplication, so the test needs no display. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPaymentInvariants)
#include "tst_paymentinvariants.moc"
