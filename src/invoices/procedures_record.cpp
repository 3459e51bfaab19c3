// The procedures of the invoice record that the invoice screens call: the
// invoice type's conditions in a unit, the payable amount and the proposed
// duties, the quantity comparison with the warehouse receipts, the move
// between temporary and final of the purchase and petty-cash families, what
// cheque requests already asked for an invoice, and two look-ups.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "invoices/InvoiceRules.h"

namespace {

using namespace db;
using namespace invoices;

const QString kInvoice = QStringLiteral("فاكتور");
const QString kGone = QStringLiteral("اين فاكتور ديگر وجود ندارد");
const QString kChangedMeanwhile = QStringLiteral("وضعيت اين فاكتور در اين فاصله تغيير كرده است");

QVariant keyValue(Key k) { return QVariant::fromValue(k); }
QVariant decimalValue(Decimal d) { return QVariant::fromValue(d); }

Decimal sumOf(const RecordSet &rs, QStringView column)
{
    Decimal total;
    for (int r = 0; r < rs.rowCount(); ++r)
        total += rs.decimal(r, column);
    return total;
}

// The header as the amount procedures read it; empty when it is gone.
struct Header {
    QString family;   // Res2f, trimmed: empty for purchase invoices
    Decimal jameKol, takhfif, discount;
};

std::optional<Header> header(Database &db, Key invoice)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT Res2f, JameKol, Takhfif, Discount FROM tFactor WHERE FactorSN = ?"),
                                  {keyValue(invoice)});
    if (rs.isEmpty())
        return std::nullopt;
    return Header{rs.text(0, u"Res2f").trimmed(), rs.decimal(0, u"JameKol"), rs.decimal(0, u"Takhfif"),
                  rs.decimal(0, u"Discount")};
}

// Unit petty-cash invoices price their lines (quantity x unit price) and
// keep the discount in Discount; the other families type their lines' total
// into JameKol and the discount into Takhfif.
const QString kUnitPettyCash = QStringLiteral("2");

// The invoice's amount before duties: the lines' total less the discount.
Decimal baseAmount(Database &db, Key invoice, const Header &h)
{
    if (h.family != kUnitPettyCash)
        return h.jameKol - h.takhfif;
    const RecordSet lines = db.query(QStringLiteral("SELECT Tedad, Fee FROM tFactorHa WHERE FactorID = ?"), {keyValue(invoice)});
    Decimal gross;
    for (int r = 0; r < lines.rowCount(); ++r)
        gross += lines.decimal(r, u"Tedad") * lines.decimal(r, u"Fee");
    return gross - h.discount;
}

Header requireHeader(ProcedureContext &c, Key invoice)
{
    const auto h = header(c.db(), invoice);
    if (!h)
        c.fail(kGone);
    return *h;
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
                                          {keyValue(c.key(u"NoeFactorID")), keyValue(c.key(u"KelvandarID"))});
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
                                          {keyValue(c.key(u"NoeFactorID"))});
        for (const QString &out : c.definition().outputs)
            c.setOutput(out, rs.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : rs.value(0, out));
    }});

// FactorSN, Mode -> the payable amount: the amount before duties plus the
// invoice's duties, stored in Mablagh (and, for unit petty-cash invoices, in
// Price). Extra costs are paid on their own and do not count.
const bool r3 = Procedures::add({
    QStringLiteral("_sp_GetSet_MablaghKol_Factor"),
    {QStringLiteral("FactorSN"), QStringLiteral("Mode")},
    {QStringLiteral("Mablagh")},
    [](ProcedureContext &c) {
        const Key invoice = ProcedureArgs::requireKey(c, u"FactorSN", kInvoice);
        Database &db = c.db();
        const Header h = requireHeader(c, invoice);
        const Decimal duties = sumOf(db.query(QStringLiteral("SELECT Mablagh FROM tAvarezeFactor WHERE FactorID = ?"),
                                              {keyValue(invoice)}),
                                     u"Mablagh");
        const Decimal payable = baseAmount(db, invoice, h) + duties;
        if (h.family == kUnitPettyCash)
            db.exec(QStringLiteral("UPDATE tFactor SET Mablagh = ?, Price = ? WHERE FactorSN = ?"),
                    {decimalValue(payable), decimalValue(payable), keyValue(invoice)});
        else
            db.exec(QStringLiteral("UPDATE tFactor SET Mablagh = ? WHERE FactorSN = ?"),
                    {decimalValue(payable), keyValue(invoice)});
        c.setOutput(QStringLiteral("Mablagh"), decimalValue(payable));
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
        Database &db = c.db();
        const Header h = requireHeader(c, invoice);
        const RecordSet type = db.query(QStringLiteral("SELECT Darsad FROM tNoeAvarez WHERE NoeAvarezSN = ?"), {keyValue(kind)});
        if (type.isEmpty())
            c.fail(QStringLiteral("اين نوع عوارض تعريف نشده است"));
        const Decimal duty = baseAmount(db, invoice, h).percent(type.decimal(0, u"Darsad")).rounded(0);
        c.setOutput(QStringLiteral("Mablagh"), decimalValue(duty));
    }});

// FactorSN, NewStatus (4 final, 1 temporary) and, when the screen passes it,
// Status, the status it showed. Only the purchase and petty-cash families:
// making final needs the update right on tFactor, going back to temporary
// the item cmdMovaghatFactor, and an invoice that a cheque request not void
// pays stays final. The rules of each family's content come on top.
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
        const RecordSet rs = db.query(QStringLiteral("SELECT Res4f, NoeFactorID FROM tFactor WHERE FactorSN = ?"),
                                      {keyValue(invoice)});
        if (rs.isEmpty())
            c.fail(kGone);
        if (isStoreMode(rs.key(0, u"NoeFactorID")))
            c.fail(QStringLiteral("وضعيت فاكتور فروشگاه با دستورهاي صفحه همان فاكتور تغيير مي كند"));
        const QString stored = rs.text(0, u"Res4f").trimmed();
        if (c.has(u"Status") && !c.param(u"Status").isNull() && c.text(u"Status").trimmed() != stored)
            c.fail(kChangedMeanwhile);
        const QString from = QString::number(wanted == FamilyFinal ? FamilyTemporary : FamilyFinal);
        if (stored != from)
            c.fail(wanted == FamilyFinal ? QStringLiteral("فقط فاكتور موقت نهايي مي شود")
                                         : QStringLiteral("فقط فاكتور نهايي موقت مي شود"));
        if (wanted == FamilyFinal && !Rights::holds(db, session, QStringLiteral("tFactor"), Rights::Update))
            c.fail(QStringLiteral("شما اجازه نهايي كردن فاكتور را نداريد"));
        if (wanted == FamilyTemporary) {
            if (!Rights::holds(db, session, QStringLiteral("cmdMovaghatFactor"), Rights::Enabled))
                c.fail(QStringLiteral("شما اجازه موقت كردن فاكتور را نداريد"));
            if (!db.query(QStringLiteral("SELECT 1 FROM tDarkhastCheckHa h INNER JOIN tDarkhastCheck d"
                                         " ON d.DarkhastCheckSN = h.DarkhastCheckID WHERE h.FactorID = ? AND d.Vaziyat <> 6"
                                         " LIMIT 1"),
                          {keyValue(invoice)})
                     .isEmpty())
                c.fail(QStringLiteral("براي اين فاكتور درخواست چك صادر شده است و موقت نمي شود"));
        }
        if (db.exec(QStringLiteral("UPDATE tFactor SET Res4f = ? WHERE FactorSN = ? AND Res4f = ?"),
                    {QString::number(wanted), keyValue(invoice), from})
            != 1)
            c.fail(kChangedMeanwhile);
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
        Database &db = c.db();
        const QVariant exempt = db.scalar(QStringLiteral("SELECT res3f FROM tKelvandarXPeymankar"
                                                         " WHERE KelvandarID = ? AND PeymankarID = ?"),
                                          {keyValue(c.key(u"KelvandarID")), keyValue(c.key(u"SaderKonandehID"))});
        if (!exempt.isNull() && exempt.toInt() == 1) {
            c.setOutput(QStringLiteral("Count"), 0);
            return;
        }
        const RecordSet lines = db.query(QStringLiteral("SELECT FactorHaSN, Tedad FROM tFactorHa WHERE FactorID = ?"),
                                         {keyValue(invoice)});
        const RecordSet links = db.query(QStringLiteral("SELECT x.FactorHaID, x.Meghdar FROM tFactorHaXSanad x"
                                                        " INNER JOIN tFactorHa h ON h.FactorHaSN = x.FactorHaID"
                                                        " WHERE h.FactorID = ?"),
                                         {keyValue(invoice)});
        QHash<qint64, Decimal> linked;
        for (int r = 0; r < links.rowCount(); ++r)
            linked[links.key(r, u"FactorHaID").units()] += links.decimal(r, u"Meghdar");
        int differing = 0;
        for (int r = 0; r < lines.rowCount(); ++r)
            if (lines.decimal(r, u"Tedad") != linked.value(lines.key(r, u"FactorHaSN").units()))
                ++differing;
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
        const RecordSet rs = db.query(QStringLiteral("SELECT Tedad FROM tFactorHa WHERE FactorHaSN = ?"), {keyValue(line)});
        if (rs.isEmpty())
            c.fail(QStringLiteral("اين رديف فاكتور ديگر وجود ندارد"));
        c.setOutput(QStringLiteral("Tedad"), decimalValue(rs.decimal(0, u"Tedad")));
        c.setOutput(QStringLiteral("Meghdar"),
                    decimalValue(sumOf(db.query(QStringLiteral("SELECT Meghdar FROM tFactorHaXSanad WHERE FactorHaID = ?"),
                                                {keyValue(line)}),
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
        const RecordSet rs = c.db().query(QStringLiteral("SELECT h.Mablagh FROM tDarkhastCheckHa h INNER JOIN tDarkhastCheck d"
                                                         " ON d.DarkhastCheckSN = h.DarkhastCheckID"
                                                         " WHERE h.FactorID = ? AND d.Vaziyat <> 6"),
                                          {keyValue(invoice)});
        c.setOutput(QStringLiteral("Mablagh"), decimalValue(sumOf(rs, u"Mablagh")));
    }});

// GharardadID -> the contract's party.
const bool r9 = Procedures::add({
    QStringLiteral("_sp_Get_Gharardad_Peymankar"),
    {QStringLiteral("GharardadID")},
    {QStringLiteral("PeymankarID")},
    [](ProcedureContext &c) {
        const QVariant party = c.db().scalar(QStringLiteral("SELECT TarafeGharardadID FROM tGharardad WHERE GharardadSN = ?"),
                                             {keyValue(c.key(u"GharardadID"))});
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
                                          {keyValue(c.key(u"RadifeSanadID"))});
        QStringList keys;
        for (int r = 0; r < rs.rowCount(); ++r)
            keys << rs.key(r, u"FactorID").toString();
        c.setOutput(QStringLiteral("FactorSNs"), keys.join(u','));
    }});

} // namespace
