// The invoice writes users make seldom, each a write of its own so that
// every run comes to them: a return document recorded on a cash-paid store
// invoice (now and then deleted again at once), an authorisation corrected or withdrawn while temporary, a store's
// cash-payment suppliers entered and removed, an invoice type no invoice
// names deleted, a correction note, an invoice's cost, duty, operation or
// receipt link, an allocation or a settlement deleted.
// Each as the users with the rights make it on its screen, and now and then
// as one without them.

#include "support/writes/InvoiceWrites.h"

#include "db/Database.h"
#include "invoices/InvoiceRules.h"
#include "invoices/StoreInvoices.h"

namespace testsupport::invoicewrites {

namespace {

using Target = rowkit::RowWriter::Target;

// The stores' warehouse sends goods back to a supplier (its own system; SQL
// here): a final return document (105 or 106) of his party, one goods row.
QString issueReturn(WriteStep &s, const Key &party)
{
    db::Database &db = s.db();
    const qint64 serial = qMax<qint64>(
        Key::fromVariantOrZero(db.scalar(QStringLiteral("SELECT MAX(SanadSN) FROM Anbar.aSanad"))).serial() + 1, 90001);
    const Key document = Key::compose(serial, site());
    db.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID,"
                           " TarafeSanadID, Vaziyat) VALUES (?, ?, ?, ?, ?, (SELECT AnbarSN FROM Anbar.aAnbar"
                           " WHERE AnbarCode = 104), ?, 4)"),
            {kv(document), serial, today(), today(), s.chance(50) ? 105 : 106, kv(party)});
    const qint64 row = qMax<qint64>(
        Key::fromVariantOrZero(db.scalar(QStringLiteral("SELECT MAX(RadifeSanadSN) FROM Anbar.aRadifeSanad"))).serial(),
        90000);
    db.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GoroohekalaID,"
                           " MeghdareVaredeh, MeghdareSadereh) SELECT ?, ?, KalaSN, GorooheKalaID, 0, ?"
                           " FROM Anbar.aKala WHERE KalaSN = (SELECT MIN(KalaSN) FROM Anbar.aKala)"),
            {kv(Key::compose(row + 1, site())), kv(document), dv(Decimal(1 + s.below(5)))});
    return QString();
}

// "سند برگشت" of the store invoice screen: a return document of the
// invoice's supplier recorded on a cash-paid invoice (temporary ones
// mostly), by the accountants who hold the right; the warehouse sends the
// goods back first when the supplier has no return left to record.
void returnDocument(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kAccountant, kSuperUser, kBuyer});
    const auto invoice = s.pick(
        QStringLiteral("SELECT f.FactorSN, f.SaderKonandehID, p.TarafeSanadID FROM tFactor f INNER JOIN tPeymankar p"
                       " ON p.PeymankarSN = f.SaderKonandehID WHERE f.NoeFactorID = ?%1"
                       " ORDER BY f.DateSabt DESC, f.FactorSN DESC")
            .arg(s.chance(85) ? QStringLiteral(" AND f.Res4f = '1'") : QString()),
        {kv(invoices::kCashPaidMode)});
    if (!invoice)
        return s.skip(QStringLiteral("no cash-paid invoice"));
    const Key key = invoice->key(u"FactorSN");
    const invoices::Fragment returns = invoices::store::supplierReturns(invoice->key(u"SaderKonandehID"));
    const QString free = QStringLiteral("SELECT r.SanadSN FROM VW_Asnad_Reject r WHERE %1 AND NOT EXISTS (SELECT 1"
                                        " FROM tFactorReject x WHERE x.FactorID = ? AND x.SanadId = r.SanadSN)"
                                        " ORDER BY r.SanadSN DESC")
                             .arg(returns.text);
    auto document = s.pick(free, returns.params + QVariantList{kv(key)});
    if (!document && !invoice->value(u"TarafeSanadID").isNull()) {
        s.other(QStringLiteral("the warehouse sends goods back to supplier %1 (its own system)")
                    .arg(invoice->key(u"SaderKonandehID").toString()),
                [&] { return issueReturn(s, invoice->key(u"TarafeSanadID")); });
        document = s.pick(free, returns.params + QVariantList{kv(key)});
    }
    if (!document)
        return s.skip(QStringLiteral("no return document of the supplier"));
    const auto recorded = s.insertRow(
        QStringLiteral("return document %1 on invoice %2").arg(document->key(u"SanadSN").toString(), key.toString()),
        returnDocuments(),
        {{QStringLiteral("FactorRejectSN"), kv(site())},
         {QStringLiteral("FactorID"), kv(key)},
         {QStringLiteral("SanadId"), kv(document->key(u"SanadSN"))}});
    // Now and then the wrong one: deleted again at once.
    if (recorded.ok && s.chance(40))
        s.deleteRow(QStringLiteral("the return document recorded by mistake"), returnDocuments(), recorded.key);
}

// An authorisation corrected while temporary (its day, or another invoice
// of its store and supplier) or withdrawn; a final one is refused.
void authorisationEdit(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kSuperUser, kBuyer});
    const QString query = QStringLiteral("SELECT FactorChangeId, Date, KelvandarId, PeymankarId, FactorId"
                                         " FROM tFactorChanges%1 ORDER BY FactorChangeId DESC")
                              .arg(s.chance(85) ? QStringLiteral(" WHERE Status = 1") : QString());
    auto row = s.pick(query);
    if (!row) {
        // Entered just before, when none waits.
        enterAuthorisation(s);
        row = s.pick(query);
    }
    if (!row)
        return s.skip(QStringLiteral("no authorisation"));
    const QVariant key = kv(row->key(u"FactorChangeId"));
    const int what = s.below(5);
    if (what <= 1) {
        s.deleteRow(QStringLiteral("authorisation withdrawn"), authorisations(), key);
        return;
    }
    if (what == 2) {
        const auto other =
            s.pick(QStringLiteral("SELECT FactorSN FROM tFactor WHERE NoeFactorID IN (?, ?) AND KelvandarID = ?"
                                  " AND SaderKonandehID = ? ORDER BY DateSabt DESC, FactorSN DESC"),
                   {kv(invoices::kStoreMode), kv(invoices::kCashPaidMode), kv(row->key(u"KelvandarId")),
                    kv(row->key(u"PeymankarId"))});
        if (other) {
            s.updateRow(QStringLiteral("authorisation's invoice"), authorisations(), key,
                        {{QStringLiteral("FactorId"), kv(other->key(u"FactorSN"))}});
            return;
        }
    }
    const QString day = row->text(u"Date");
    s.updateRow(QStringLiteral("authorisation's day"), authorisations(), key,
                {{QStringLiteral("Date"), s.chance(40) ? s.edgeDay() : s.dayNear(day.isEmpty() ? today() : day)}});
}

// The cash-payment suppliers of a store (their own screen): one entered,
// one changed in its grid to another supplier of the store, or one
// removed, leaning to those no cash-paid invoice names.
void cashPaymentSupplier(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuperUser, kNoRights});
    const Target t = cashPayments();
    const auto otherSupplier = [&s] {
        return s.pick(
            QStringLiteral("SELECT x.PeymankarID FROM tKelvandarXPeymankar x WHERE x.KelvandarID = ? AND NOT EXISTS"
                           " (SELECT 1 FROM tCashPayment c WHERE c.PeymankarId = x.PeymankarID AND c.KelvandarId = ?)"
                           " ORDER BY x.PeymankarID"),
            {kv(tehran()), kv(tehran())});
    };
    if (s.chance(25)) {
        const auto row = s.pick(QStringLiteral("SELECT CashPaymentId FROM tCashPayment ORDER BY CashPaymentId DESC"));
        const auto supplier = otherSupplier();
        if (!row || !supplier)
            return s.skip(QStringLiteral("no cash-payment supplier to change"));
        s.updateRow(QStringLiteral("cash-payment supplier changed"), t, kv(row->key(u"CashPaymentId")),
                    {{QStringLiteral("PeymankarId"), kv(supplier->key(u"PeymankarID"))}});
        return;
    }
    if (s.chance(50)) {
        const auto row =
            s.pick(QStringLiteral("SELECT c.CashPaymentId FROM tCashPayment c ORDER BY CASE WHEN EXISTS (SELECT 1 FROM"
                                  " tFactor f WHERE f.SaderKonandehID = c.PeymankarId AND f.KelvandarID = c.KelvandarId"
                                  " AND f.NoeFactorID = ?) THEN 1 ELSE 0 END, c.CashPaymentId DESC"),
                   {kv(invoices::kCashPaidMode)});
        if (!row)
            return s.skip(QStringLiteral("no cash-payment supplier"));
        s.deleteRow(QStringLiteral("cash-payment supplier removed"), t, kv(row->key(u"CashPaymentId")));
        return;
    }
    const auto supplier = otherSupplier();
    if (!supplier)
        return s.skip(QStringLiteral("every supplier of the unit is paid in cash"));
    s.insertRow(QStringLiteral("cash-payment supplier entered"), t,
                {{QStringLiteral("CashPaymentId"), kv(site())},
                 {QStringLiteral("PeymankarId"), kv(supplier->key(u"PeymankarID"))},
                 {QStringLiteral("KelvandarId"), kv(tehran())},
                 {QStringLiteral("iUserid"), s.user()},
                 {QStringLiteral("iDate"), today()}});
}

// An invoice type deleted on the types screen (the super user's; others
// are refused): mostly one that no invoice names and no unit enables, often
// one entered by mistake just before; a type in use is refused.
void typeDeleted(WriteStep &s)
{
    s.actAsOneOf({kSuperUser, kSuperUser, kSuperUser, kBuyer});
    if (s.chance(40)) {
        const int n = 1 + s.below(900);
        const auto entered = s.insertRow(QStringLiteral("invoice type entered by mistake"), types(),
                                         {{QStringLiteral("NoeFactorSN"), kv(site())},
                                          {QStringLiteral("Code"), QString::number(1000 + n)},
                                          {QStringLiteral("Sharh"), QStringLiteral("نوع اشتباه %1").arg(n)},
                                          {QStringLiteral("Res2f"), QString::number(1 + s.below(3))}});
        if (entered.ok) {
            s.deleteRow(QStringLiteral("the invoice type entered by mistake"), types(), entered.key);
            return;
        }
    }
    const auto type = s.pick(
        QStringLiteral("SELECT t.NoeFactorSN FROM tNoeFactor t WHERE t.NoeFactorSN NOT IN (?, ?) ORDER BY CASE WHEN"
                       " EXISTS (SELECT 1 FROM tFactor f WHERE f.NoeFactorID = t.NoeFactorSN) OR EXISTS (SELECT 1"
                       " FROM tNoeFactorXKelvandar x WHERE x.NoeFactorID = t.NoeFactorSN) THEN 1 ELSE 0 END,"
                       " t.NoeFactorSN DESC"),
        {kv(invoices::kStoreMode), kv(invoices::kCashPaidMode)});
    if (!type)
        return s.skip(QStringLiteral("no invoice type"));
    const Key key = type->key(u"NoeFactorSN");
    s.deleteRow(QStringLiteral("invoice type %1").arg(key.toString()), types(), kv(key));
}

// A correction note deleted on its screen; when there is none, one
// entered by mistake just before.
void correctionDeleted(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuperUser, kAccountant});
    const QString notes = QStringLiteral("SELECT FactorHaEditedSn FROM tFactorHaEdited ORDER BY FactorHaEditedSn DESC");
    auto note = s.pick(notes);
    if (!note) {
        const auto invoice = s.pick(QStringLiteral("SELECT FactorSN FROM tFactor WHERE NoeFactorID IN (?, ?)"
                                                   " ORDER BY DateSabt DESC, FactorSN DESC"),
                                    {kv(invoices::kStoreMode), kv(invoices::kCashPaidMode)});
        if (!invoice)
            return s.skip(QStringLiteral("no store invoice"));
        s.insertRow(
            QStringLiteral("correction of invoice %1 entered by mistake").arg(invoice->key(u"FactorSN").toString()),
            corrections(),
            {{QStringLiteral("FactorHaEditedSn"), kv(site())},
             {QStringLiteral("FactorId"), kv(invoice->key(u"FactorSN"))},
             {QStringLiteral("FactorNo"), QStringLiteral("E-%1").arg(s.below(1000))},
             {QStringLiteral("Price"), dv(Decimal(1000 * (1 + s.below(1000))))},
             {QStringLiteral("Date"), today()},
             {QStringLiteral("Status"), 1}});
        note = s.pick(notes);
    }
    if (!note)
        return s.skip(QStringLiteral("no correction note"));
    s.deleteRow(QStringLiteral("correction note"), corrections(), kv(note->key(u"FactorHaEditedSn")));
}

// An invoice's wrong cost, duty, operation and receipt link deleted from
// their grids, one of each: of a temporary invoice by its users, of any by
// the super user (a final one's by others is refused).
void childDeleted(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kAccountant, kSuperUser, kSuperUser});
    struct Child {
        const char *table, *key, *toInvoice;
        Target target;
    };
    const Child children[] = {
        {"tHazinehFactor", "HazinehFactorSN", "INNER JOIN tFactor f ON f.FactorSN = c.FactorID", costs()},
        {"tAvarezeFactor", "AvarezeFactorSN", "INNER JOIN tFactor f ON f.FactorSN = c.FactorID", duties()},
        {"tFactorHaAmaliat", "FactorHaAmaliatSN",
         "INNER JOIN tFactorHa h ON h.FactorHaSN = c.FactorHaID INNER JOIN tFactor f ON f.FactorSN = h.FactorID",
         operations()},
        {"tFactorHaXSanad", "FactorHaXSanadSN",
         "INNER JOIN tFactorHa h ON h.FactorHaSN = c.FactorHaID INNER JOIN tFactor f ON f.FactorSN = h.FactorID",
         links()},
    };
    bool any = false;
    for (const Child &child : children) {
        const QString key = QString::fromLatin1(child.key);
        const auto row = s.pick(
            QStringLiteral("SELECT c.%1 FROM %2 c %3%4 ORDER BY c.%1 DESC")
                .arg(key, QString::fromLatin1(child.table), QString::fromLatin1(child.toInvoice),
                     s.user() == kSuperUser || s.chance(10) ? QString() : QStringLiteral(" WHERE f.Res4f = '1'")));
        if (!row)
            continue;
        any = true;
        s.deleteRow(QStringLiteral("row of %1").arg(QString::fromLatin1(child.table)), child.target, kv(row->key(key)));
    }
    if (!any)
        s.skip(QStringLiteral("no cost, duty, operation or link to delete"));
}

// A line's cost-centre allocation deleted.
void allocationDeleted(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kBuyer, kSuperUser});
    const auto row = s.pick(QStringLiteral("SELECT ReceiverID FROM tReceiver ORDER BY ReceiverID DESC"));
    if (!row)
        return s.skip(QStringLiteral("no allocation"));
    s.deleteRow(QStringLiteral("allocation"), allocations(), kv(row->key(u"ReceiverID")));
}

// A settlement deleted on the register: a temporary one without invoices
// mostly (a final one is the super user's alone).
void settlementDeleted(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kSuperUser, kNoRights});
    const auto settlement = s.pick(
        QStringLiteral("SELECT t.TankhahSN FROM tTankhah t ORDER BY CASE WHEN EXISTS (SELECT 1 FROM tTankhahHa h"
                       " WHERE h.TankhahID = t.TankhahSN) THEN 1 ELSE 0 END, CASE WHEN t.Vaziyat = 1 THEN 0 ELSE 1"
                       " END, t.TankhahSN DESC"));
    if (!settlement)
        return s.skip(QStringLiteral("no settlement"));
    s.deleteRow(QStringLiteral("settlement %1").arg(settlement->key(u"TankhahSN").toString()), settlements(),
                kv(settlement->key(u"TankhahSN")));
}

} // namespace

QList<RandomWrite> rareWrites()
{
    return {
        {QStringLiteral("return document"), 2, true, returnDocument},
        {QStringLiteral("authorisation corrected"), 3, false, authorisationEdit},
        {QStringLiteral("invoice children deleted"), 3, true, childDeleted},
        {QStringLiteral("cash-payment supplier"), 3, false, cashPaymentSupplier},
        {QStringLiteral("type deleted"), 1, false, typeDeleted},
        {QStringLiteral("correction note deleted"), 2, false, correctionDeleted},
        {QStringLiteral("allocation deleted"), 1, true, allocationDeleted},
        {QStringLiteral("settlement deleted"), 1, false, settlementDeleted},
    };
}

} // namespace testsupport::invoicewrites
