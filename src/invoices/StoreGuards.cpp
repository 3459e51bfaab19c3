// The write guards of store invoices, their lines and their return
// documents: whatever the screen showed, the stored status and the user's
// rights decide, read under the lock of the invoice's header. A temporary
// invoice changes with the rights on tFactor, a final or approved one only
// with CanEditFinalFactor and never in its amounts of the supplier's
// invoice; its receipt, its supplier (whose receipt it is) and its mode
// never change, nor its status outside the status commands. Lines come only
// from the receipt; while the invoice is temporary their unit, tax and
// supplier price change, afterwards only the tax, by CanEditTax, and
// neither the tax nor the supplier price is ever below zero. The
// header's totals follow every write that changes a line's money or the
// whole-invoice discount (StoreTotals.h). A new invoice is temporary; one
// written past its insert procedure gets what the procedure gives it.
// Return documents are those of the invoice's supplier. Every update is
// stamped.

#include "db/Database.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "db/WriteGuards.h"
#include "invoices/InvoiceLock.h"
#include "invoices/StoreInvoices.h"
#include "invoices/StoreTotals.h"

namespace {

using namespace db;
using namespace invoices;
using namespace invoices::store;

const QString kGone = QStringLiteral("اين فاكتور ديگر وجود ندارد");
const QString kClosed = QStringLiteral("اين فاكتور در وضعيت فعلي تغيير نمي كند");

struct Stored {
    int status = 0;
    Key mode, unit;
    std::optional<Key> supplier, fund;
};

std::optional<Stored> storedInvoice(Database &db, const QVariant &invoice)
{
    lockInvoice(db, invoice);
    const RecordSet rs =
        db.query(QStringLiteral("SELECT Res4f, NoeFactorID, KelvandarID, SaderKonandehID, FundId FROM tFactor"
                                " WHERE FactorSN = ?"),
                 {invoice});
    if (rs.isEmpty())
        return std::nullopt;
    Stored s{rs.text(0, u"Res4f").trimmed().toInt(), rs.key(0, u"NoeFactorID"), rs.key(0, u"KelvandarID"), {}, {}};
    if (!rs.value(0, u"SaderKonandehID").isNull())
        s.supplier = rs.key(0, u"SaderKonandehID");
    if (!rs.value(0, u"FundId").isNull())
        s.fund = rs.key(0, u"FundId");
    return s;
}

bool holds(Database &db, const char *item, int bits)
{
    return Rights::holds(db, db.session(), QString::fromLatin1(item), bits);
}

// CanEditTax with view alone or every right (the data-view masks 8 and 15;
// view and insert, 9, is not enough).
bool taxEditor(Database &db)
{
    const int mask = Rights::mask(db, db.session(), QStringLiteral("CanEditTax"));
    return mask == 8 || mask == 15;
}

void guardHeader(Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Insert) {
        const Header h = headerOf(w.values);
        if (!isStoreMode(h.mode))
            return;
        if (!holds(db, "tFactor", Rights::Insert))
            WriteGuards::refuseRight(QStringLiteral("شما اجازه ثبت فاكتور را نداريد"));
        const Key site = Key::fromVariantOrZero(w.value(u"FactorSN")).fraction();
        if (const auto refusal = newInvoiceRefusal(db, h, site, db.session().userId, db::serverToday(db)))
            WriteGuards::refuse(*refusal);
        const QString status = w.value(u"Res4f").toString().trimmed();
        if (!status.isEmpty() && status != QString::number(StoreTemporary))
            WriteGuards::refuse(QStringLiteral("فاكتور فروشگاه موقت ثبت مي شود"));
        return;
    }
    const auto stored = storedInvoice(db, w.key);
    if (!stored)
        WriteGuards::refuse(kGone);
    if (!isStoreMode(stored->mode))
        return;
    const int status = stored->status;
    if (w.op == GuardedWrite::Delete) {
        if (status != StoreTemporary || !holds(db, "tFactor", Rights::Delete))
            WriteGuards::refuse(kClosed);
        return;
    }
    if (status == StoreTemporary) {
        if (!holds(db, "tFactor", Rights::Update))
            WriteGuards::refuseRight(QStringLiteral("شما اجازه تغيير فاكتور را نداريد"));
    } else if (status == StoreFinal || status == StoreApproved) {
        if (!holds(db, "CanEditFinalFactor", Rights::Update))
            WriteGuards::refuse(kClosed);
        for (const char *column :
             {"vDiscount", "SupplierPrice", "SupplierDisCount", "SupplierVat", "SupplierGrassPrice"})
            if (w.changes(QString::fromLatin1(column)))
                WriteGuards::refuse(QStringLiteral("تامين كننده و مبالغ فاكتور نهايي تغيير نمي كند"));
    } else {
        WriteGuards::refuse(kClosed);
    }
    // The receipt is the supplier's: the invoice keeps both.
    if (w.changes(u"SaderKonandehID") && Key::fromVariant(w.value(u"SaderKonandehID")) != stored->supplier)
        WriteGuards::refuse(QStringLiteral("تامين كننده فاكتوري كه رسيد انبار آن ثبت شده است تغيير نمي كند"));
    if (w.changes(u"SanadId"))
        WriteGuards::refuse(QStringLiteral("رسيد انبار فاكتور ثبت شده تغيير نمي كند"));
    // A store invoice has no family of the purchase screens (Res2f empty).
    const QVariant family = w.value(u"Res2f");
    if (w.changes(u"NoeFactorID") || w.changes(u"KelvandarID")
        || (w.changes(u"Res2f") && !family.isNull() && !family.toString().trimmed().isEmpty()))
        WriteGuards::refuse(QStringLiteral("نوع و فروشگاه فاكتور ثبت شده تغيير نمي كند"));
    if (w.changes(u"Res4f"))
        WriteGuards::refuse(QStringLiteral("وضعيت فاكتور فقط با دستورهاي وضعيت تغيير مي كند"));
    if (w.changes(u"Date")) {
        const QString date = w.value(u"Date").toString().trimmed();
        if (date > db::serverToday(db))
            WriteGuards::refuse(futureDateMessage());
    }
    if (w.changes(u"vDiscount") && Decimal::fromVariantOrZero(w.value(u"vDiscount")).isNegative())
        WriteGuards::refuse(negativeDiscountMessage());
    if (stored->mode == kCashPaidMode && w.changes(u"FundId")) {
        Header h;
        h.mode = stored->mode;
        h.unit = stored->unit;
        h.supplier = stored->supplier;
        h.fund = w.changes(u"FundId") ? Key::fromVariant(w.value(u"FundId")) : stored->fund;
        if (const auto refusal = cashPaidRefusal(db, h, db.session().userId))
            WriteGuards::refuse(*refusal);
    }
}

// The invoice of a line or return document, and its stored header.
Stored parentOf(Database &db, const GuardedWrite &w, const QString &table, const QString &keyColumn)
{
    QVariant invoice = w.value(u"FactorID");
    if (w.op != GuardedWrite::Insert) {
        invoice = db.scalar(QStringLiteral("SELECT FactorID FROM %1 WHERE %2 = ?").arg(table, keyColumn), {w.key});
        if (!invoice.isValid() || invoice.isNull())
            WriteGuards::refuse(QStringLiteral("اين رديف ديگر وجود ندارد"));
        if (w.op == GuardedWrite::Update && w.changes(u"FactorID"))
            WriteGuards::refuse(QStringLiteral("رديف به فاكتور ديگري منتقل نمي شود"));
    }
    const auto stored = storedInvoice(db, invoice);
    if (!stored)
        WriteGuards::refuse(kGone);
    return *stored;
}

void guardLine(Database &db, const GuardedWrite &w)
{
    const Stored invoice = parentOf(db, w, QStringLiteral("tFactorHa"), QStringLiteral("FactorHaSN"));
    if (!isStoreMode(invoice.mode))
        return;
    if (w.op == GuardedWrite::Insert)
        WriteGuards::refuse(QStringLiteral("رديفهاي فاكتور فروشگاه از رسيد انبار آن مي آيند"));
    if (w.op == GuardedWrite::Delete) {
        if (invoice.status != StoreTemporary || !holds(db, "tFactorHa", Rights::Delete))
            WriteGuards::refuse(kClosed);
        // The whole-invoice discount and the totals go on without the line.
        const Key invoiceKey = Key::fromVariantOrZero(
            db.scalar(QStringLiteral("SELECT FactorID FROM tFactorHa WHERE FactorHaSN = ?"), {w.key}));
        const Key line = Key::fromVariantOrZero(w.key);
        spreadWholeDiscount(db, invoiceKey, line);
        totalsFromLines(db, invoiceKey, line);
        return;
    }
    QStringList open;
    if (invoice.status == StoreTemporary && holds(db, "tFactorHa", Rights::Update))
        open = {QStringLiteral("VahedeSanjeshID"), QStringLiteral("Vat"), QStringLiteral("SupplierPrice")};
    else if ((invoice.status == StoreFinal || invoice.status == StoreApproved) && taxEditor(db))
        open = {QStringLiteral("Vat")};
    if (open.isEmpty())
        WriteGuards::refuse(kClosed);
    open << QStringLiteral("IUserid") << QStringLiteral("IDate") << QStringLiteral("UUserid")
         << QStringLiteral("UDate");
    for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
        if (!open.contains(it.key(), Qt::CaseInsensitive))
            WriteGuards::refuse(QStringLiteral("اين ستون رديف فاكتور فقط با ريالي كردن از روي مصوبه تغيير مي كند"));
    // What the user types is never below zero, as the tax statement holds it.
    if (w.changes(u"Vat") && Decimal::fromVariantOrZero(w.value(u"Vat")).isNegative())
        WriteGuards::refuse(QStringLiteral("ماليات/عوارض رديف نمي تواند منفي باشد"));
    if (w.changes(u"SupplierPrice") && Decimal::fromVariantOrZero(w.value(u"SupplierPrice")).isNegative())
        WriteGuards::refuse(QStringLiteral("قيمت تامين كننده رديف نمي تواند منفي باشد"));
}

void guardReturn(Database &db, const GuardedWrite &w)
{
    const Stored invoice = parentOf(db, w, QStringLiteral("tFactorReject"), QStringLiteral("FactorRejectSN"));
    if (invoice.mode != kCashPaidMode)
        WriteGuards::refuse(QStringLiteral("سند برگشت فقط براي فاكتورهاي تنخواه پرداخت نقدي ثبت مي شود"));
    const int bit = WriteGuards::rightBit(w);
    if (w.op == GuardedWrite::Update || invoice.status != StoreTemporary || !holds(db, "tFactorReject", bit))
        WriteGuards::refuse(kClosed);
    if (w.op == GuardedWrite::Insert) {
        const Fragment returns = supplierReturns(invoice.supplier.value_or(Key()));
        QVariantList params{w.value(u"SanadId")};
        params += returns.params;
        if (db.query(QStringLiteral("SELECT 1 FROM VW_Asnad_Reject r WHERE r.SanadSN = ? AND %1").arg(returns.text),
                     params)
                .isEmpty())
            WriteGuards::refuse(QStringLiteral("اين سند برگشت از اسناد تامين كننده فاكتور نيست"));
    }
}

// A store invoice line's tax changed: the header's totals follow.
void lineTaxFollowed(Database &db, const GuardedWrite &w)
{
    if (w.op != GuardedWrite::Update || !w.changes(u"Vat"))
        return;
    const auto invoice =
        Key::fromVariant(db.scalar(QStringLiteral("SELECT FactorID FROM tFactorHa WHERE FactorHaSN = ?"), {w.key}));
    if (!invoice)
        return;
    const auto stored = storedInvoice(db, QVariant::fromValue(*invoice));
    if (!stored || !isStoreMode(stored->mode))
        return;
    totalsFromLines(db, *invoice);
    // From final on the whole-invoice discount stays within what it
    // discounts.
    if (stored->status != StoreTemporary)
        if (const auto refusal = wholeDiscountRefusal(db, *invoice))
            WriteGuards::refuse(*refusal);
}

// The whole-invoice discount changed: spread again over the lines, and the
// totals follow; a total written on the header is computed over from the
// lines (the totals are never typed).
void wholeDiscountFollowed(Database &db, const GuardedWrite &w)
{
    if (w.op != GuardedWrite::Update)
        return;
    const bool discount = w.changes(u"vDiscount");
    if (!discount && !w.changes(u"TotalPrice") && !w.changes(u"Discount") && !w.changes(u"Vat") && !w.changes(u"Price"))
        return;
    const auto stored = storedInvoice(db, w.key);
    if (!stored || !isStoreMode(stored->mode))
        return;
    const Key invoice = Key::fromVariantOrZero(w.key);
    if (discount)
        spreadWholeDiscount(db, invoice);
    totalsFromLines(db, invoice);
}

// A new invoice written into the table past its insert procedure is what
// the procedure makes: temporary, the lines of its receipt, the totals of
// its lines.
void newInvoiceCompleted(Database &db, const GuardedWrite &w)
{
    if (w.op != GuardedWrite::Insert || !isStoreMode(Key::fromVariantOrZero(w.value(u"NoeFactorID"))))
        return;
    const Key invoice = Key::fromVariantOrZero(w.key);
    db.exec(QStringLiteral("UPDATE tFactor SET Res4f = ? WHERE FactorSN = ? AND Res4f IS NULL"),
            {QString::number(StoreTemporary), QVariant::fromValue(invoice)});
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tFactorHa WHERE FactorID = ?"), {QVariant::fromValue(invoice)})
            .toInt()
        == 0) {
        const QVariant receipt =
            db.scalar(QStringLiteral("SELECT SanadId FROM tFactor WHERE FactorSN = ?"), {QVariant::fromValue(invoice)});
        if (const auto r = Key::fromVariant(receipt))
            writeReceiptLines(db, invoice, *r, invoice.fraction(), db.session().userId, db::serverToday(db));
    }
    spreadWholeDiscount(db, invoice);
    totalsFromLines(db, invoice);
}

const bool g1 = WriteGuards::add(QStringLiteral("tFactor"), guardHeader);
const bool f0 = WriteGuards::addFollowUp(QStringLiteral("tFactor"), newInvoiceCompleted);
const bool g2 = WriteGuards::add(QStringLiteral("tFactorHa"), guardLine);
const bool g3 = WriteGuards::add(QStringLiteral("tFactorReject"), guardReturn);
const bool s1 = WriteGuards::addUpdateStamp(QStringLiteral("tFactor"), QStringLiteral("FactorSN"));
const bool s2 = WriteGuards::addUpdateStamp(QStringLiteral("tFactorHa"), QStringLiteral("FactorHaSN"));
const bool f1 = WriteGuards::addFollowUp(QStringLiteral("tFactorHa"), lineTaxFollowed);
const bool f2 = WriteGuards::addFollowUp(QStringLiteral("tFactor"), wholeDiscountFollowed);

} // namespace
