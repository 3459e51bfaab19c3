// The procedures of the store invoice screen: a new invoice with the lines
// of its warehouse receipt, pricing from the approved price lists, and the
// deletion of every line of a temporary invoice.

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Keys.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "invoices/InvoiceLock.h"
#include "invoices/StoreInvoices.h"
#include "invoices/StoreTotals.h"
#include "structures/VersionRules.h"

namespace {

using namespace db;
using namespace invoices;
using namespace invoices::store;

const QString kInvoice = QStringLiteral("فاكتور");
const QString kTaken = QStringLiteral("براي اين رسيد انبار در همين فاصله فاكتور ديگري ثبت شد");

// The stored status of a store invoice, under the lock of its header;
// refuses the call when the invoice is gone or of another screen.
int storedStatus(ProcedureContext &c, Key invoice)
{
    lockInvoice(c.db(), invoice);
    const RecordSet rs = c.db().query(QStringLiteral("SELECT Res4f, NoeFactorID FROM tFactor WHERE FactorSN = ?"),
                                      {kv(invoice)});
    if (rs.isEmpty())
        c.fail(QStringLiteral("اين فاكتور ديگر وجود ندارد"));
    if (!isStoreMode(rs.key(0, u"NoeFactorID")))
        c.fail(QStringLiteral("اين فاكتور از فاكتورهاي فروشگاه نيست"));
    return rs.text(0, u"Res4f").trimmed().toInt();
}

// Pricing and the deletion of every line: a temporary invoice, and any
// right on its lines.
void requireOpenLines(ProcedureContext &c, Key invoice)
{
    if (storedStatus(c, invoice) != StoreTemporary)
        c.fail(QStringLiteral("فقط رديفهاي فاكتور موقت تغيير مي كند"));
    if (Rights::of(c.db(), c.session(), QStringLiteral("tFactorHa")) == 0)
        c.failRight(QStringLiteral("شما اجازه تغيير رديفهاي فاكتور را نداريد"));
}

const QStringList kHeaderColumns = {
    QStringLiteral("KelvandarID"),    QStringLiteral("FactorNO"),         QStringLiteral("SaderKonandehID"),
    QStringLiteral("Date"),           QStringLiteral("NoeFactorID"),      QStringLiteral("SanadId"),
    QStringLiteral("FundId"),         QStringLiteral("vDiscount"),        QStringLiteral("SupplierPrice"),
    QStringLiteral("SupplierDisCount"), QStringLiteral("SupplierVat"),    QStringLiteral("SupplierGrassPrice"),
};

// FactorSN (the site identifier: the fraction of the new key) and the
// header's fields -> FactorSN. The header starts temporary, stamped with the
// registrar, and the receipt's rows in force become its lines, in one
// transaction.
const bool r1 = Procedures::add({
    QStringLiteral("SP_tFactor_Insert"),
    QStringList{QStringLiteral("FactorSN")} + kHeaderColumns,
    {QStringLiteral("FactorSN")},
    [](ProcedureContext &c) {
        const Key site = ProcedureArgs::requireKey(c, u"FactorSN", QStringLiteral("شناسه محل")).fraction();
        const int user = c.actingUser();
        Database &db = c.db();
        if (!Rights::holds(db, c.session(), QStringLiteral("tFactor"), Rights::Insert))
            c.failRight(QStringLiteral("شما اجازه ثبت فاكتور را نداريد"));
        QVariantMap values;
        for (const QString &column : kHeaderColumns)
            if (c.has(column) && !c.param(column).isNull() && c.param(column).isValid())
                values.insert(column, c.param(column));
        const Header h = headerOf(values);
        const QString now = db::serverToday(db);
        if (const auto refusal = newInvoiceRefusal(db, h, site, user, now))
            c.fail(*refusal);
        if (h.mode != kCashPaidMode)
            values.remove(QStringLiteral("FundId"));
        values.insert(QStringLiteral("Res4f"), QString::number(StoreTemporary));
        values.insert(QStringLiteral("Res5f"), structures::registrarStamp(db));
        values.insert(QStringLiteral("DateSabt"), now);
        values.insert(QStringLiteral("IUserid"), user);
        values.insert(QStringLiteral("IDate"), now);
        for (const char *amount : {"Price", "SupplierPrice", "SupplierDisCount", "SupplierVat", "SupplierGrassPrice"})
            if (!values.contains(QString::fromLatin1(amount)))
                values.insert(QString::fromLatin1(amount), QVariant::fromValue(Decimal()));
        Key invoice;
        try {
            invoice = Keys::insert(db, QStringLiteral("tFactor"), QStringLiteral("FactorSN"), site, values);
        } catch (const DbError &e) {
            // Another workstation stored an invoice on the same receipt
            // since the check: the unique index on live invoices refuses.
            if (e.kind() == DbError::Kind::Unique)
                c.fail(kTaken);
            throw;
        }
        writeReceiptLines(db, invoice, *h.receipt, site, user, now);
        c.setOutput(QStringLiteral("FactorSN"), kv(invoice));
    }});

// FactorSN, Vaziyat (the status the screen showed) -> Unpriced: the message
// naming the lines no list prices ("" when every line was priced). A
// temporary invoice is priced by any right on its lines; a final one again
// by mask 15 on CanReRial when it is dated after 13900631.
const bool r2 = Procedures::add({
    QStringLiteral("SP_MakeFactorRial_II"),
    {QStringLiteral("FactorSN"), QStringLiteral("Vaziyat")},
    {QStringLiteral("Unpriced")},
    [](ProcedureContext &c) {
        const Key invoice = ProcedureArgs::requireKey(c, u"FactorSN", kInvoice);
        const int status = storedStatus(c, invoice);
        if (ProcedureArgs::requireInteger(c, u"Vaziyat", QStringLiteral("وضعيت فاكتور")) != status)
            c.fail(QStringLiteral("وضعيت اين فاكتور در همين فاصله تغيير كرده است؛ فاكتور دوباره خوانده مي شود"));
        if (status == StoreFinal) {
            const QString date = c.db().scalar(QStringLiteral("SELECT Date FROM tFactor WHERE FactorSN = ?"),
                                               {kv(invoice)}).toString().trimmed();
            if (Rights::mask(c.db(), c.session(), QStringLiteral("CanReRial")) != 15 || date <= QLatin1String("13900631"))
                c.failRight(QStringLiteral("شما اجازه ريالي مجدد اين فاكتور نهايي را نداريد"));
        } else {
            requireOpenLines(c, invoice);
        }
        c.setOutput(QStringLiteral("Unpriced"), unpricedMessage(price(c.db(), invoice).unpriced));
        // A final invoice priced again keeps its whole-invoice discount
        // within what it discounts.
        if (status == StoreFinal)
            if (const auto refusal = wholeDiscountRefusal(c.db(), invoice))
                c.fail(*refusal);
    }});

// FactorSN: every line of a temporary invoice goes, and the totals the
// pricing wrote with them. The way back is entering the invoice again.
const bool r3 = Procedures::add({
    QStringLiteral("SP_tFactorHa_DeleteAll"),
    {QStringLiteral("FactorSN")},
    {},
    [](ProcedureContext &c) {
        const Key invoice = ProcedureArgs::requireKey(c, u"FactorSN", kInvoice);
        requireOpenLines(c, invoice);
        Database &db = c.db();
        db.exec(QStringLiteral("DELETE FROM tFactorHa WHERE FactorID = ?"), {kv(invoice)});
        const QVariant zero = QVariant::fromValue(Decimal());
        db.exec(QStringLiteral("UPDATE tFactor SET TotalPrice = ?, Discount = ?, Vat = ?, Price = ?, UUserid = ?, UDate = ?"
                               " WHERE FactorSN = ?"),
                {zero, zero, zero, zero, c.session().userId, db::serverToday(db), kv(invoice)});
    }});

} // namespace
