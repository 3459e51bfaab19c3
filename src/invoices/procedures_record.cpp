// The procedures of the invoice record that the invoice screens call: the
// invoice type's conditions in a unit, the payable amount and the proposed
// duties, the quantity comparison with the warehouse receipts, the move
// between temporary and final of the purchase and petty-cash families, what
// cheque requests already asked for an invoice, and two look-ups.

#include "db/Bind.h"
#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "invoices/InvoiceAmounts.h"
#include "invoices/InvoiceDocuments.h"
#include "invoices/InvoiceLock.h"
#include "invoices/InvoicePayer.h"
#include "invoices/InvoiceRules.h"
#include "invoices/PurchaseInvoices.h"
#include "invoices/Settlements.h"
#include "invoices/UnitPettyCash.h"

namespace {

using namespace db;
using namespace invoices;

const QString kInvoice = QStringLiteral("فاكتور");
const QString kGone = QStringLiteral("اين فاكتور ديگر وجود ندارد");
const QString kChangedMeanwhile = QStringLiteral("وضعيت اين فاكتور در اين فاصله تغيير كرده است");

Decimal sumOf(const RecordSet &rs, QStringView column)
{
    Decimal total;
    for (int r = 0; r < rs.rowCount(); ++r)
        total += rs.decimal(r, column);
    return total;
}

Decimal requireAmountBeforeDuties(ProcedureContext &c, Key invoice)
{
    const auto amount = purchase::amountBeforeDuties(c.db(), invoice);
    if (!amount)
        c.fail(kGone);
    return *amount;
}

// NoeFactorID, KelvandarID -> the six flags of the type's row for the unit;
// every output NULL when the unit has no row for the type.
const bool r1 = Procedures::add({
    QStringLiteral("_sp_Get_NoeFactor_Info"),
    {QStringLiteral("NoeFactorID"), QStringLiteral("KelvandarID")},
    {QStringLiteral("Disabled"), QStringLiteral("FactorHa"), QStringLiteral("Sanad"), QStringLiteral("Amaliat"),
     QStringLiteral("Sefaresh"), QStringLiteral("KalaText")},
    [](ProcedureContext &c) {
        const RecordSet rs = c.db().query(QStringLiteral("SELECT Disabled, FactorHa, Sanad, Amaliat, Sefaresh, KalaText"
                                                         " FROM tNoeFactorXKelvandar WHERE NoeFactorID = ? AND KelvandarID = ?"),
                                          {kv(c.key(u"NoeFactorID")), kv(c.key(u"KelvandarID"))});
        for (const QString &flag : c.definition().outputs)
            c.setOutput(flag, rs.isEmpty() ? QVariant(QMetaType::fromType<bool>())
                                           : QVariant(Decimal::fromVariantOrZero(rs.value(0, flag)).units() != 0));
    }});

// NoeFactorID -> the type's code, name and sum group (the third is the one
// read).
const bool r2 = Procedures::add({
    QStringLiteral("_sp_Get_NoeFactor_Group"),
    {QStringLiteral("NoeFactorID")},
    {QStringLiteral("Code"), QStringLiteral("Sharh"), QStringLiteral("Res2f")},
    [](ProcedureContext &c) {
        const RecordSet rs = c.db().query(QStringLiteral("SELECT Code, Sharh, Res2f FROM tNoeFactor WHERE NoeFactorSN = ?"),
                                          {kv(c.key(u"NoeFactorID"))});
        for (const QString &out : c.definition().outputs)
            c.setOutput(out, rs.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : rs.value(0, out));
    }});

// FactorSN, Mode -> the payable amount (InvoiceAmounts.h), stored again in
// Mablagh (and, for unit petty-cash invoices, in Price).
const bool r3 = Procedures::add({
    QStringLiteral("_sp_GetSet_MablaghKol_Factor"),
    {QStringLiteral("FactorSN"), QStringLiteral("Mode")},
    {QStringLiteral("Mablagh")},
    [](ProcedureContext &c) {
        const Key invoice = ProcedureArgs::requireKey(c, u"FactorSN", kInvoice);
        lockInvoice(c.db(), invoice);
        const auto payable = amounts::refreshPayable(c.db(), invoice);
        if (!payable)
            c.fail(kGone);
        c.setOutput(QStringLiteral("Mablagh"), dv(*payable));
    }});

// FactorSN, NoeAvarezID -> the proposed duty: the duty type's percent of the
// amount before duties, in whole rials.
const bool r4 = Procedures::add({
    QStringLiteral("_sp_Calculate_Avarez_Factor"),
    {QStringLiteral("FactorSN"), QStringLiteral("NoeAvarezID")},
    {QStringLiteral("Mablagh")},
    [](ProcedureContext &c) {
        const Key invoice = ProcedureArgs::requireKey(c, u"FactorSN", kInvoice);
        const Key kind = ProcedureArgs::requireKey(c, u"NoeAvarezID", QStringLiteral("نوع عوارض"));
        requireAmountBeforeDuties(c, invoice);
        const auto duty = purchase::proposedDuty(c.db(), invoice, kind);
        if (!duty)
            c.fail(QStringLiteral("اين نوع عوارض تعريف نشده است"));
        c.setOutput(QStringLiteral("Mablagh"), dv(*duty));
    }});

// FactorSN, NewStatus (4 final, 1 temporary) and, when the screen passes it,
// Status, the status it showed. Only the purchase and petty-cash families:
// making final needs the update right on tFactor, going back to temporary
// the item cmdMovaghatFactor, and an invoice that a cheque request not void
// pays, a final settlement names or whose accounting document was posted
// stays final. A purchase invoice is made final only when its type's
// conditions in its unit hold (lines, receipt links, quantities, its duties
// within the tolerance of their proposals now), a petty-cash invoice with a
// line; both with the typed total of their lines and a discount and payable
// within their bounds. The payable amount is stored again.
const bool r5 = Procedures::add({
    QStringLiteral("_sp_Change_Vaziyat_Factor"),
    {QStringLiteral("FactorSN"), QStringLiteral("NewStatus"), QStringLiteral("Status")},
    {},
    [](ProcedureContext &c) {
        const Key invoice = ProcedureArgs::requireKey(c, u"FactorSN", kInvoice);
        const int wanted = int(ProcedureArgs::requireInteger(c, u"NewStatus", QStringLiteral("وضعيت جديد")));
        if (wanted != FamilyFinal && wanted != FamilyTemporary)
            c.fail(QStringLiteral("وضعيت فاكتور فقط موقت يا نهايي مي شود"));
        Database &db = c.db();
        const Session &session = c.session();
        // Writes of its lines and links wait until the status is set.
        lockInvoice(db, invoice);
        const RecordSet rs = db.query(QStringLiteral("SELECT Res4f, NoeFactorID, Res2f FROM tFactor WHERE FactorSN = ?"),
                                      {kv(invoice)});
        if (rs.isEmpty())
            c.fail(kGone);
        if (isStoreMode(rs.key(0, u"NoeFactorID")))
            c.fail(QStringLiteral("وضعيت فاكتور فروشگاه با دستورهاي صفحه همان فاكتور تغيير مي كند"));
        // Unit petty-cash invoices are made final with their holder by their
        // own procedures.
        if (unitcash::isUnitFamily(rs.text(0, u"Res2f")))
            c.fail(QStringLiteral("وضعيت فاكتور تنخواه كلوندار با دستورهاي صفحه همان فاكتور تغيير مي كند"));
        const QString stored = rs.text(0, u"Res4f").trimmed();
        if (c.has(u"Status") && !c.param(u"Status").isNull() && c.text(u"Status").trimmed() != stored)
            c.failStale(kChangedMeanwhile);
        const QString from = QString::number(wanted == FamilyFinal ? FamilyTemporary : FamilyFinal);
        if (stored != from)
            c.fail(wanted == FamilyFinal ? QStringLiteral("فقط فاكتور موقت نهايي مي شود")
                                         : QStringLiteral("فقط فاكتور نهايي موقت مي شود"));
        if (wanted == FamilyFinal && !Rights::holds(db, session, QStringLiteral("tFactor"), Rights::Update))
            c.failRight(QStringLiteral("شما اجازه نهايي كردن فاكتور را نداريد"));
        if (wanted == FamilyTemporary) {
            if (!Rights::holds(db, session, QStringLiteral("cmdMovaghatFactor"), Rights::Enabled))
                c.failRight(QStringLiteral("شما اجازه موقت كردن فاكتور را نداريد"));
            if (const auto refusal = settlements::reopeningRefusal(db, invoice))
                c.fail(*refusal);
            // A posted invoice stays final: its document holds it.
            if (documents::postedOrUnknown(db, invoice))
                c.fail(documents::postedInvoiceHeldMessage());
        }
        // A purchase invoice becomes final when its type's conditions in its
        // unit hold, as the database holds it now; a petty-cash invoice with
        // a line, and both with the typed total of their lines.
        const bool purchaseInvoice = rs.text(0, u"Res2f").trimmed().isEmpty();
        if (wanted == FamilyFinal) {
            QString reason;
            const auto refusal = purchaseInvoice ? purchase::finalisingRefusal(db, invoice, {}, &reason)
                                                 : purchase::pettyCashFinalisingRefusal(db, invoice);
            if (refusal)
                c.fail(purchaseInvoice ? *refusal : refusal->trimmed(), RefusalKind::Rule, reason);
        }
        if (db.exec(QStringLiteral("UPDATE tFactor SET Res4f = ? WHERE FactorSN = ? AND Res4f = ?"),
                    {QString::number(wanted), kv(invoice), from})
            != 1)
            c.failStale(kChangedMeanwhile);
        amounts::refreshPayable(db, invoice);
    }});

// FactorSN, SaderKonandehID, KelvandarID -> the number of lines whose
// quantity differs from the total of their receipt links; 0 when the
// supplier is one the unit does not compare (tKelvandarXPeymankar.res3f 1).
const bool r6 = Procedures::add({
    QStringLiteral("_sp_Get_Factor_SumResid"),
    {QStringLiteral("FactorSN"), QStringLiteral("SaderKonandehID"), QStringLiteral("KelvandarID")},
    {QStringLiteral("Count")},
    [](ProcedureContext &c) {
        const Key invoice = ProcedureArgs::requireKey(c, u"FactorSN", kInvoice);
        const int differing = purchase::differingLines(c.db(), invoice, c.key(u"SaderKonandehID"), c.key(u"KelvandarID"));
        c.setOutput(QStringLiteral("Count"), differing);
    }});

// FactorHaSN -> the line's quantity and the total of its receipt links.
const bool r7 = Procedures::add({
    QStringLiteral("_sp_Get_FactorHa_SumResid"),
    {QStringLiteral("FactorHaSN")},
    {QStringLiteral("Tedad"), QStringLiteral("Meghdar")},
    [](ProcedureContext &c) {
        const Key line = ProcedureArgs::requireKey(c, u"FactorHaSN", QStringLiteral("رديف فاكتور"));
        Database &db = c.db();
        const RecordSet rs = db.query(QStringLiteral("SELECT Tedad FROM tFactorHa WHERE FactorHaSN = ?"), {kv(line)});
        if (rs.isEmpty())
            c.fail(QStringLiteral("اين رديف فاكتور ديگر وجود ندارد"));
        c.setOutput(QStringLiteral("Tedad"), dv(rs.decimal(0, u"Tedad")));
        c.setOutput(QStringLiteral("Meghdar"),
                    dv(sumOf(db.query(QStringLiteral("SELECT Meghdar FROM tFactorHaXSanad WHERE FactorHaID = ?"),
                                                {kv(line)}),
                                       u"Meghdar")));
    }});

// FactorSN -> the total the cheque requests that are not void ask for the
// invoice.
const bool r8 = Procedures::add({
    QStringLiteral("_sp_Get_Factor_DarkhstCheckShodeh_Info"),
    {QStringLiteral("FactorSN")},
    {QStringLiteral("Mablagh")},
    [](ProcedureContext &c) {
        const Key invoice = ProcedureArgs::requireKey(c, u"FactorSN", kInvoice);
        c.setOutput(QStringLiteral("Mablagh"), dv(payer::requested(c.db(), invoice)));
    }});

// GharardadID -> the contract's party.
const bool r9 = Procedures::add({
    QStringLiteral("_sp_Get_Gharardad_Peymankar"),
    {QStringLiteral("GharardadID")},
    {QStringLiteral("PeymankarID")},
    [](ProcedureContext &c) {
        const QVariant party = c.db().scalar(QStringLiteral("SELECT TarafeGharardadID FROM tGharardad WHERE GharardadSN = ?"),
                                             {kv(c.key(u"GharardadID"))});
        c.setOutput(QStringLiteral("PeymankarID"), party.isNull() ? QVariant(QMetaType::fromType<Key>()) : party);
    }});

// RadifeSanadID -> the keys of the invoices tied to that receipt row,
// separated by commas ("" when none).
const bool r10 = Procedures::add({
    QStringLiteral("_sp_Get_RadifeSanad_FactorSNs"),
    {QStringLiteral("RadifeSanadID")},
    {QStringLiteral("FactorSNs")},
    [](ProcedureContext &c) {
        const RecordSet rs = c.db().query(QStringLiteral("SELECT DISTINCT h.FactorID FROM tFactorHaXSanad x"
                                                         " INNER JOIN tFactorHa h ON h.FactorHaSN = x.FactorHaID"
                                                         " WHERE x.RadifeSanadID = ? ORDER BY h.FactorID"),
                                          {kv(c.key(u"RadifeSanadID"))});
        QStringList keys;
        for (int r = 0; r < rs.rowCount(); ++r)
            keys << rs.key(r, u"FactorID").toString();
        c.setOutput(QStringLiteral("FactorSNs"), keys.join(u','));
    }});

} // namespace
