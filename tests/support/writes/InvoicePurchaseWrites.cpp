// The writes of the purchase invoice screen: headers, lines taken from the
// order picker, their operations, header changes and the status moves; and
// the children every family of the invoice frame shares: duties (proposed by
// the database), extra costs and receipt links (from the receipt picker).

#include "support/writes/InvoiceWrites.h"

#include "db/Database.h"
#include "db/Procedures.h"
#include "invoices/PurchaseInvoices.h"
#include "invoices/ReceiptRemainder.h"

namespace testsupport::invoicewrites {

namespace {

// Purchase invoices, newest first, the temporary ones before the others.
const QString kPurchaseInvoices = QStringLiteral(
    "SELECT FactorSN, Res4f, NoeFactorID, SaderKonandehID, KelvandarID, Date, Takhfif, JameKol FROM tFactor"
    " WHERE Res2f IS NULL AND (NoeFactorID IS NULL OR NoeFactorID NOT IN (1.842, 2.842))"
    " ORDER BY CASE WHEN Res4f = '1' THEN 0 ELSE 1 END, DateSabt DESC, FactorSN DESC");

// Invoices of every family of the invoice frame (not store invoices).
const QString kFrameInvoices = QStringLiteral(
    "SELECT FactorSN, Res2f, Res4f FROM tFactor WHERE NoeFactorID IS NULL OR NoeFactorID NOT IN (1.842, 2.842)"
    " ORDER BY CASE WHEN Res4f = '1' THEN 0 ELSE 1 END, DateSabt DESC, FactorSN DESC");

// The lines of the invoices of the frame's families, newest first.
const QString kFrameLines = QStringLiteral(
    "SELECT h.FactorHaSN, h.FactorID, h.KalaID, h.Tedad, h.res2f, h.GheymateVahed, f.Res2f AS Family, f.Res4f,"
    " f.SaderKonandehID, f.NoeFactorID FROM tFactorHa h INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
    " WHERE f.NoeFactorID IS NULL OR f.NoeFactorID NOT IN (1.842, 2.842)"
    " ORDER BY CASE WHEN f.Res4f = '1' THEN 0 ELSE 1 END, f.DateSabt DESC, h.FactorHaSN DESC");

// Temporary purchase invoices whose every line is tied to receipts for its
// quantity: those a buyer is about to make final.
const QString kReadyInvoices =
    QStringLiteral("SELECT f.FactorSN, f.Res2f, f.Res4f FROM tFactor f WHERE f.Res2f IS NULL AND f.Res4f = '1'"
                   " AND (f.NoeFactorID IS NULL OR f.NoeFactorID NOT IN (1.842, 2.842))"
                   " AND EXISTS (SELECT 1 FROM tFactorHa h WHERE h.FactorID = f.FactorSN)"
                   " AND NOT EXISTS (SELECT 1 FROM tFactorHa h WHERE h.FactorID = f.FactorSN AND h.Tedad <>"
                   " COALESCE((SELECT SUM(x.Meghdar) FROM tFactorHaXSanad x WHERE x.FactorHaID = h.FactorHaSN), 0))"
                   " ORDER BY f.DateSabt DESC, f.FactorSN DESC");

// A condition on the invoice `f` for a child a user is about to change:
// the temporary invoices mostly, whose children the screens let him change
// (the super user's: any invoice; now and then another's, refused).
QString temporaryUnlessSuper(WriteStep &s)
{
    // Call this only after the acting user is chosen, because the answer depends on s.user(). The
    // super user gets an empty string without a chance being drawn. The text starts with a space
    // and WHERE and names the alias f, so a query using it must call tFactor f and have no WHERE
    // of its own, or turn this one into AND as cost() does.
    return s.user() != kSuperUser && s.chance(85) ? QStringLiteral(" WHERE f.Res4f = '1'") : QString();
}

// The total of the invoice's lines (the amounts as the screens keep them).
Decimal linesTotal(WriteStep &s, Key invoice)
{
    // Adds the invoice's own discount back to the amount before duties. The discount sits in
    // Discount for family '2' and in Takhfif for the others, and a null one counts as zero. With
    // an amount of 900 and a Takhfif of 100 the result is 1000. When no amount can be given, only
    // the discount is left.
    return invoices::purchase::amountBeforeDuties(s.db(), invoice).value_or(Decimal())
        + Decimal::fromVariantOrZero(
               s.db().scalar(QStringLiteral("SELECT COALESCE(CASE WHEN Res2f = '2' THEN Discount"
                                            " ELSE Takhfif END, 0) FROM tFactor WHERE FactorSN = ?"),
                             {kv(invoice)}));
}

// An order line the picker offers the invoice (the supplier's open lines of
// final orders of the unit, with what is left of each), now and then any
// line of such an order.
struct OrderLine {
    // The unit and operation may be zero keys: the picker's result is not read for them, and the
    // order line looked up afterwards may not be found. newPurchaseLine() tests the operation for
    // zero before using it.
    Key line, goods, unit, operation;
    // What is left of the order line when the picker gave it (Mandeh), but the whole ordered
    // quantity (Tedad) when the line came from the plain query, however much of it has been
    // invoiced already.
    Decimal left;
};
std::optional<OrderLine> pickOrderLine(WriteStep &s, Key supplier, const QString &invoiceDate)
{
    // The procedure is asked for one unit, one supplier and the invoice's date, so the caller
    // passes the date as the invoice holds it.
    const db::ProcedureResult r = db::Procedures::call(s.db(), QStringLiteral("_sp_GhabeleFactor"),
                                                       {{QStringLiteral("KelvandarSN"), kv(tehran())},
                                                        {QStringLiteral("PeymankarSN"), kv(supplier)},
                                                        {QStringLiteral("FactorDate"), invoiceDate}});
    // A failed call, an empty list and the remaining tenth of the draws all fall through to the
    // plain query below, so the absence of an offered line does not end the write.
    if (r.ok && !r.rows.isEmpty() && s.chance(90)) {
        const int row = s.below(int(r.rows.rowCount()));
        // The unit and operation type are read from the order line itself by its key. If that row
        // is not found, both become zero keys and the line is still returned.
        const auto details =
            s.db().query(QStringLiteral("SELECT VahedeSanjeshID, NoeAmaliatID FROM tSefareshHa WHERE SefareshHaSN = ?"),
                         {r.rows.value(row, u"SefareshHaSN")});
        return OrderLine{r.rows.key(row, u"SefareshHaSN"), r.rows.key(row, u"KalaID"),
                         details.isEmpty() ? Key() : details.key(0, u"VahedeSanjeshID"),
                         details.isEmpty() ? Key() : details.key(0, u"NoeAmaliatID"), r.rows.decimal(row, u"Mandeh")};
    }
    // This takes lines of the unit's and supplier's orders with status 4 without looking at what
    // is left of them, so a line already fully invoiced can come back. That is how an invoice line
    // beyond its order arises.
    const auto any = s.pick(
        QStringLiteral("SELECT h.SefareshHaSN, h.KalaID, h.VahedeSanjeshID, h.NoeAmaliatID, h.Tedad FROM tSefareshHa h"
                       " INNER JOIN tSefaresh o ON o.SefareshSN = h.SefareshID WHERE o.KelvandarID = ?"
                       " AND o.PeymankarID = ? AND o.Res2f = 4 ORDER BY h.SefareshHaSN DESC"),
        {kv(tehran()), kv(supplier)});
    if (!any)
        return std::nullopt;
    return OrderLine{any->key(u"SefareshHaSN"), any->key(u"KalaID"), any->key(u"VahedeSanjeshID"),
                     any->key(u"NoeAmaliatID"), any->decimal(u"Tedad")};
}

std::optional<Key> someOperationType(WriteStep &s)
{
    // Only types with Res2f = 1 are candidates. An empty result is passed on as nullopt, which
    // each caller handles in its own way: operation() skips, newPurchaseLine() leaves the column
    // out, and changeLine() writes a zero key.
    const auto row =
        s.pick(QStringLiteral("SELECT NoeAmaliatSN FROM tNoeAmaliat WHERE Res2f = 1 ORDER BY NoeAmaliatSN"));
    if (!row)
        return std::nullopt;
    return row->key(u"NoeAmaliatSN");
}

// --- Headers ---------------------------------------------------------------

void newPurchase(WriteStep &s)
{
    // The user is set before anything is written, since the write is made in his name. Repeating a
    // name in the list raises its share: the buyer has three of the six places here.
    s.actAsOneOf({kBuyer, kBuyer, kBuyer, kSuperUser, kAccountant, kNoRights});
    const invoices::Fragment offered = invoices::purchase::offeredTypes(tehran());
    // Nine times in ten the type is one offered to the unit. Otherwise it comes from the whole
    // table without a condition, so it may be one that the unit is not offered. The fragment's
    // text goes into the WHERE and its parameters must travel with it.
    const auto type = s.chance(90)
        ? s.pick(QStringLiteral("SELECT NoeFactorSN FROM tNoeFactor WHERE %1 ORDER BY NoeFactorSN").arg(offered.text),
                 offered.params)
        : s.pick(QStringLiteral("SELECT NoeFactorSN FROM tNoeFactor ORDER BY NoeFactorSN"));
    const auto supplier = supplierOfUnit(s);
    if (!type || !supplier)
        return s.skip(QStringLiteral("no type or supplier"));
    // The key column is given the site alone, not a finished key, as in the other inserts here;
    // the key of the new row is read from the result of insertRow when it is needed. The unit is
    // now and then 2.101, while the type and supplier were still chosen for the usual one. The
    // number P-0 to P-99999 is random and may repeat.
    QVariantMap values{{QStringLiteral("FactorSN"), kv(site())},
                       {QStringLiteral("KelvandarID"), kv(s.chance(4) ? Key::parse(u"2.101").value() : tehran())},
                       {QStringLiteral("NoeFactorID"), kv(type->key(u"NoeFactorSN"))},
                       {QStringLiteral("FactorNO"), QStringLiteral("P-%1").arg(s.below(100000))},
                       {QStringLiteral("Date"), someDay(s)},
                       {QStringLiteral("SaderKonandehID"), kv(*supplier)},
                       {QStringLiteral("Res3f"), today()},
                       {QStringLiteral("darsadehazineh"), dv(Decimal())},
                       {QStringLiteral("Res5f"), QStringLiteral("%1_").arg(s.user())},
                       {QStringLiteral("DateSabt"), today()}};
    // The optional columns are left out of the map when they are not drawn, which differs from
    // sending a null. The discount lies near a round figure from 10000 to 100000.
    if (s.chance(40))
        values.insert(QStringLiteral("Takhfif"), dv(s.amountNear(Decimal(10000 * (1 + s.below(10))))));
    if (s.chance(20))
        values.insert(QStringLiteral("JameKol"), dv(somePrice(s)));
    if (s.chance(10)) // a payable typed into the disabled box
        values.insert(QStringLiteral("Mablagh"), dv(somePrice(s)));
    // The status frame's default; now and then none, or final typed.
    if (const int r = s.below(20); r > 1)
        values.insert(QStringLiteral("Res4f"), QStringLiteral("1"));
    else if (r == 1)
        values.insert(QStringLiteral("Res4f"), QStringLiteral("4"));
    // Of the twenty values of r, eighteen (2 to 19) give status '1', one gives '4', and 0 leaves
    // Res4f out of the row altogether.
    s.insertRow(QStringLiteral("new purchase invoice"), headers(), values);
}

void changePurchaseHeader(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuperUser, kNoRights});
    const auto invoice = s.pick(kPurchaseInvoices);
    if (!invoice)
        return s.skip(QStringLiteral("no purchase invoice"));
    const Key key = invoice->key(u"FactorSN");
    QVariantMap changed;
    // One column is changed per run. Of the seven draws two go to the discount, two to JameKol,
    // and one each to the payable, the date and the type, which takes 6 through the default
    // branch.
    switch (s.below(7)) {
    case 0:
    case 1: {
        // The discount is aimed either near a tenth of the lines' total or near the whole of it.
        // For lines of 5,000,000 that means about 500,000 or about 5,000,000, the latter falling
        // around the point where nothing is left to pay for the lines. The total has the present
        // discount added back, so repeated changes do not shrink it.
        const Decimal lines = linesTotal(s, key);
        changed.insert(QStringLiteral("Takhfif"),
                       dv(s.amountNear(s.chance(50) ? Decimal::mulDiv(lines, Decimal(1), Decimal(10)) : lines)));
        break;
    }
    case 2:
    case 3:
        // One draw in five clears the total with a null. The others write either exactly the
        // lines' total or an unrelated price, so both matching and differing totals occur.
        changed.insert(QStringLiteral("JameKol"),
                       s.chance(20) ? QVariant() : dv(s.chance(60) ? linesTotal(s, key) : somePrice(s)));
        break;
    case 4: changed.insert(QStringLiteral("Mablagh"), dv(somePrice(s))); break;
    case 5: changed.insert(QStringLiteral("Date"), someDay(s)); break;
    default: {
        const invoices::Fragment offered = invoices::purchase::offeredTypes(tehran());
        const auto type =
            s.pick(QStringLiteral("SELECT NoeFactorSN FROM tNoeFactor WHERE %1 ORDER BY NoeFactorSN").arg(offered.text),
                   offered.params);
        if (!type)
            return s.skip(QStringLiteral("no type"));
        changed.insert(QStringLiteral("NoeFactorID"), kv(type->key(u"NoeFactorSN")));
    }
    }
    // The picked invoice need not be temporary: the query only places the temporary ones first. A
    // change to a final invoice is therefore attempted too, and goes through the same writer.
    s.updateRow(QStringLiteral("purchase invoice %1").arg(key.toString()), headers(), kv(key), changed);
}

void deletePurchase(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kSuperUser, kNoRights});
    // Nothing here checks the status or whether the invoice has lines, duties or links. The
    // attempt is made as it stands and its outcome is left to the write.
    const auto invoice = s.pick(kPurchaseInvoices);
    if (!invoice)
        return s.skip(QStringLiteral("no purchase invoice"));
    s.deleteRow(QStringLiteral("purchase invoice"), headers(), kv(invoice->key(u"FactorSN")));
}

// "نهايي " and "موقت " of the purchase and petty-cash screens.
void movePurchase(WriteStep &s)
{
    // An invoice ready to be made final is tried first in three runs of ten. The general query
    // serves the other runs, and also those where no ready invoice exists.
    std::optional<PickedRow> invoice;
    if (s.chance(30))
        invoice = s.pick(kReadyInvoices);
    if (!invoice)
        invoice =
            s.pick(QStringLiteral("SELECT FactorSN, Res4f FROM tFactor WHERE %1"
                                  " AND (NoeFactorID IS NULL OR NoeFactorID NOT IN (1.842, 2.842))"
                                  " ORDER BY CASE WHEN Res4f = '1' THEN 0 ELSE 1 END, DateSabt DESC, FactorSN DESC")
                       .arg(s.chance(75) ? QStringLiteral("Res2f IS NULL") : QStringLiteral("Res2f = '1'")));
    if (!invoice)
        return s.skip(QStringLiteral("no invoice"));
    // The status is trimmed before comparing, and this same text is sent later as the Status
    // parameter, so the procedure is told the status that was read when the invoice was picked.
    const QString shown = invoice->text(u"Res4f").trimmed();
    // Only '1' leads to 4; any other status, an empty one included, leads to 1. Since 5 - 4 is 1
    // and 5 - 1 is 4, the subtraction below swaps the two, which now and then asks for a status
    // the invoice already has. The user is chosen after this because the choice depends on the
    // final direction.
    int to = shown == QStringLiteral("1") ? 4 : 1;
    if (s.chance(5))
        to = 5 - to;
    // "موقت " is the super user's (cmdMovaghatFactor); others try it now and
    // then.
    if (to == 4)
        s.actAsOneOf({kBuyer, kBuyer, kBuyer, kSuperUser, kAccountant, kNoRights});
    else
        s.actAsOneOf({kSuperUser, kSuperUser, kSuperUser, kBuyer});
    s.call(QStringLiteral("invoice %1 to %2").arg(invoice->key(u"FactorSN").toString()).arg(to),
           QStringLiteral("_sp_Change_Vaziyat_Factor"),
           {{QStringLiteral("FactorSN"), kv(invoice->key(u"FactorSN"))},
            {QStringLiteral("NewStatus"), to},
            {QStringLiteral("Status"), shown}});
}

// --- Lines -------------------------------------------------------------------

void newPurchaseLine(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kBuyer, kSuperUser, kAccountant});
    const auto invoice = s.pick(kPurchaseInvoices);
    if (!invoice)
        return s.skip(QStringLiteral("no purchase invoice"));
    const Key key = invoice->key(u"FactorSN");
    QVariantMap values{{QStringLiteral("FactorHaSN"), kv(site())}, {QStringLiteral("FactorID"), kv(key)}};
    // This quantity, 1 to 100, holds only for a line without an order; a chosen order line
    // replaces it below.
    Decimal quantity = Decimal(1 + s.below(100));
    std::optional<OrderLine> order;
    // The supplier and date come from the invoice, so the lines offered belong to the same
    // supplier. When no order line is found, the branch for free goods takes over.
    if (s.chance(85))
        order = pickOrderLine(s, invoice->key(u"SaderKonandehID"), invoice->text(u"Date"));
    if (order) {
        values.insert(QStringLiteral("SefareshHaID"), kv(order->line));
        values.insert(QStringLiteral("KalaID"), kv(order->goods));
        values.insert(QStringLiteral("VahedeSanjeshID"), kv(order->unit));
        // Usually exactly what is left of the order line is invoiced, otherwise an amount near it,
        // which may exceed what is left.
        quantity = s.chance(70) ? order->left : s.amountNear(order->left);
        // A zero operation is left out here on purpose of the later step: that one looks whether
        // the column is present, and a stored zero key would keep it from choosing a type.
        if (!order->operation.isZero())
            values.insert(QStringLiteral("NoeAmaliatID"), kv(order->operation));
    } else if (const auto goods = someGoods(s)) {
        values.insert(QStringLiteral("KalaID"), kv(goods->goods));
        values.insert(QStringLiteral("VahedeSanjeshID"), kv(goods->unit));
    }
    // Inserting into the map replaces the goods chosen above, while the unit and any order line
    // stay. The line then names goods that do not match its order.
    if (s.chance(3)) // a goods key typed that no list offers
        values.insert(QStringLiteral("KalaID"), kv(Key::parse(u"999999.101").value()));
    if (!values.contains(QStringLiteral("NoeAmaliatID")))
        if (const auto op = someOperationType(s))
            values.insert(QStringLiteral("NoeAmaliatID"), kv(*op));
    values.insert(QStringLiteral("Tedad"), dv(quantity));
    // Mode '2' means that the line has several operations kept as rows of their own, which
    // operation() adds later; mode '1' means one operation, held in the line.
    const bool several = s.chance(20);
    values.insert(QStringLiteral("res2f"), several ? QStringLiteral("2") : QStringLiteral("1"));
    if (several) {
        // This must come after both places that may set the operation, or a line of several
        // operations would carry one of its own. Such a line also gets no fee and no amount here.
        values.remove(QStringLiteral("NoeAmaliatID"));
    } else {
        const Decimal fee = somePrice(s);
        values.insert(QStringLiteral("Fee"), dv(fee));
        // Despite its name, the column takes the amount of the whole line: 12 pieces at a fee of
        // 5,000 give 60,000. One time in five the amount is moved off the product, so that
        // quantity, fee and amount disagree.
        values.insert(QStringLiteral("GheymateVahed"),
                      dv(s.chance(80) ? quantity * fee : s.amountNear(quantity * fee)));
    }
    if (s.chance(3)) // a store invoice's tax typed on a purchase line
        values.insert(QStringLiteral("Vat"), dv(somePrice(s)));
    s.insertRow(QStringLiteral("line of invoice %1").arg(key.toString()), lines(), values);
}

// A line of any family of the frame changed in its quantity, amount or
// mode.
void changeLine(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kAccountant, kSuperUser, kSuperUser});
    std::optional<PickedRow> line;
    if (s.chance(30)) // a line of an invoice about to be made final
        line = s.pick(
            QStringLiteral(
                "SELECT h.FactorHaSN, h.FactorID, h.KalaID, h.Tedad, h.res2f, h.GheymateVahed, f.Res2f AS Family,"
                " f.Res4f, f.SaderKonandehID, f.NoeFactorID FROM tFactorHa h INNER JOIN (%1) r"
                " ON r.FactorSN = h.FactorID INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                " ORDER BY h.FactorHaSN DESC")
                .arg(kReadyInvoices));
    // Reached when the first choice was not drawn and also when no ready invoice has a line. This
    // query covers the other families of the frame and invoices of any status.
    if (!line)
        line = s.pick(kFrameLines);
    if (!line)
        return s.skip(QStringLiteral("no line"));
    const Key key = line->key(u"FactorHaSN");
    // An empty text stands for the purchase family, whose Res2f is null. Take care with the two
    // similar columns: f.Res2f is the family of the invoice, h.res2f the operations mode of the
    // line.
    const QString family = line->text(u"Family").trimmed();
    QVariantMap changed;
    // Of six draws two change the quantity, two the amount, one the mode and one the goods. What
    // each writes depends on the family, because the families do not keep their amounts in the
    // same column.
    switch (s.below(6)) {
    case 0:
    case 1: {
        const Decimal quantity = s.amountNear(line->decimal(u"Tedad"));
        changed.insert(QStringLiteral("Tedad"), dv(quantity));
        // Only a purchase line of a single operation gets a new fee with its quantity, and then
        // the amount is recalculated: 11 pieces at 2,000 become 22,000. In the remaining cases the
        // quantity changes alone and the old amount stays.
        if (family.isEmpty() && line->text(u"res2f").trimmed() != QStringLiteral("2") && s.chance(60)) {
            const Decimal fee = somePrice(s);
            changed.insert(QStringLiteral("Fee"), dv(fee));
            changed.insert(QStringLiteral("GheymateVahed"), dv(quantity * fee));
        }
        break;
    }
    case 2:
    case 3:
        // For family '2' the fee is what is typed, so the amount is not sent; for the other
        // families the amount of the line is changed directly, to a value near the present one.
        if (family == QStringLiteral("2"))
            changed.insert(QStringLiteral("Fee"), dv(somePrice(s)));
        else
            changed.insert(QStringLiteral("GheymateVahed"), dv(s.amountNear(line->decimal(u"GheymateVahed"))));
        break;
    case 4:
        if (family.isEmpty()) {
            // Here several is the mode being switched to, not the present one: a line in mode '2'
            // goes to '1', and any other goes to '2'.
            const bool several = line->text(u"res2f").trimmed() != QStringLiteral("2");
            changed.insert(QStringLiteral("res2f"), several ? QStringLiteral("2") : QStringLiteral("1"));
            // The amount and operation follow the mode in the same update. Going to '2' clears
            // both with nulls; going to '1' gives a fresh price and an operation type, or a zero
            // key when there is no type. Operation rows that the line already has are not touched
            // here.
            changed.insert(QStringLiteral("GheymateVahed"), several ? QVariant() : dv(somePrice(s)));
            changed.insert(QStringLiteral("NoeAmaliatID"),
                           several ? QVariant() : kv(someOperationType(s).value_or(Key())));
        } else {
            // The other families have no mode to switch in this write, so this draw gives them a
            // new quantity from 1 to 20, unrelated to the old one.
            changed.insert(QStringLiteral("Tedad"), dv(Decimal(1 + s.below(20))));
        }
        break;
    default:
        if (const auto goods = someGoods(s)) {
            changed.insert(QStringLiteral("KalaID"), kv(goods->goods));
            changed.insert(QStringLiteral("VahedeSanjeshID"), kv(goods->unit));
        }
    }
    // Only the goods branch can arrive here with nothing, when no goods were found; the other
    // branches put at least one column in the map.
    if (changed.isEmpty())
        return s.skip(QStringLiteral("nothing to change"));
    s.updateRow(QStringLiteral("line %1 (family %2)")
                    .arg(key.toString(), family.isEmpty() ? QStringLiteral("purchase") : family),
                lines(), kv(key), changed);
}

void deleteLine(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kAccountant, kSuperUser, kSuperUser});
    // Lines of all the frame's families are candidates, including those of final invoices and
    // those with links or operations, so refusals are among the outcomes to expect.
    const auto line = s.pick(kFrameLines);
    if (!line)
        return s.skip(QStringLiteral("no line"));
    s.deleteRow(QStringLiteral("line of invoice %1").arg(line->key(u"FactorID").toString()), lines(),
                kv(line->key(u"FactorHaSN")));
}

// An operation of a line kept in operations mode 2: added, its amount
// changed, or deleted.
void operation(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuperUser});
    // Two draws of four add an operation, 2 changes an amount and 3 deletes.
    const int what = s.below(4);
    if (what <= 1) {
        // An operation is added only to a line of a purchase invoice whose own mode is '2'. The
        // temporary invoices merely come first; a line of a final one is chosen if it is what the
        // pick yields.
        const auto line =
            s.pick(QStringLiteral("SELECT h.FactorHaSN FROM tFactorHa h INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                                  " WHERE f.Res2f IS NULL AND h.res2f = '2' ORDER BY CASE WHEN f.Res4f = '1' THEN 0"
                                  " ELSE 1 END, f.DateSabt DESC, h.FactorHaSN DESC"));
        const auto type = someOperationType(s);
        if (!line || !type)
            return s.skip(QStringLiteral("no line of several operations"));
        s.insertRow(QStringLiteral("operation"), operations(),
                    {{QStringLiteral("FactorHaAmaliatSN"), kv(site())},
                     {QStringLiteral("FactorHaID"), kv(line->key(u"FactorHaSN"))},
                     {QStringLiteral("NoeAmaliatID"), kv(*type)},
                     {QStringLiteral("Mablagh"), dv(s.amountNear(somePrice(s)))}});
        return;
    }
    // The condition slots in between the joins and the ORDER BY. Unlike the query for adding, this
    // one does not look at the mode, so operations remaining on a line that was switched back to
    // mode '1' are still changed or deleted.
    const auto op =
        s.pick(QStringLiteral("SELECT o.FactorHaAmaliatSN, o.Mablagh FROM tFactorHaAmaliat o INNER JOIN tFactorHa h"
                              " ON h.FactorHaSN = o.FactorHaID INNER JOIN tFactor f ON f.FactorSN = h.FactorID%1"
                              " ORDER BY o.FactorHaAmaliatSN DESC")
                   .arg(temporaryUnlessSuper(s)));
    if (!op)
        return s.skip(QStringLiteral("no operation"));
    if (what == 2)
        s.updateRow(QStringLiteral("operation amount"), operations(), kv(op->key(u"FactorHaAmaliatSN")),
                    {{QStringLiteral("Mablagh"), dv(s.amountNear(op->decimal(u"Mablagh")))}});
    else
        s.deleteRow(QStringLiteral("operation"), operations(), kv(op->key(u"FactorHaAmaliatSN")));
}

// --- Children of every family --------------------------------------------------

// A duty: its type chosen, the database's proposal written (and typed over
// within the site's tolerance, or beyond it); changed; deleted.
void duty(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kAccountant, kSuperUser});
    // Three draws of five add a duty, 3 changes an amount and 4 deletes.
    const int what = s.below(5);
    if (what <= 2) {
        std::optional<PickedRow> invoice;
        if (s.chance(40))
            invoice = s.pick(kReadyInvoices);
        if (!invoice)
            invoice = s.pick(kFrameInvoices);
        const auto type = s.pick(QStringLiteral("SELECT NoeAvarezSN FROM tNoeAvarez ORDER BY NoeAvarezSN"));
        if (!invoice || !type)
            return s.skip(QStringLiteral("no invoice or duty type"));
        // The proposal arrives in the procedure's output parameter Mablagh, not in its rows. It is
        // requested for the very invoice and duty type about to be inserted, so the amount can be
        // compared with what the database would calculate itself.
        const db::ProcedureResult proposal =
            db::Procedures::call(s.db(), QStringLiteral("_sp_Calculate_Avarez_Factor"),
                                 {{QStringLiteral("FactorSN"), kv(invoice->key(u"FactorSN"))},
                                  {QStringLiteral("NoeAvarezID"), kv(type->key(u"NoeAvarezSN"))}});
        const Decimal proposed = proposal.ok ? Decimal::fromVariantOrZero(proposal.output(u"Mablagh")) : Decimal();
        // s.below(11) - 5 runs from -5 to 5, so a proposal of 90,000 is written as 89,995 to
        // 90,005. The other draws go through amountNear(). If the procedure failed, the proposal
        // counts as zero and the amount lies around zero.
        const Decimal amount = s.chance(60) ? proposed + Decimal(s.below(11) - 5) : s.amountNear(proposed);
        s.insertRow(QStringLiteral("duty of invoice %1").arg(invoice->key(u"FactorSN").toString()), duties(),
                    {{QStringLiteral("AvarezeFactorSN"), kv(site())},
                     {QStringLiteral("FactorID"), kv(invoice->key(u"FactorSN"))},
                     {QStringLiteral("NoeAvarezID"), kv(type->key(u"NoeAvarezSN"))},
                     {QStringLiteral("Mablagh"), dv(amount)}});
        return;
    }
    // No condition on status or invoice type is set here: temporary invoices come first, but
    // whoever is acting may be given a duty of a final one.
    const auto row =
        s.pick(QStringLiteral("SELECT a.AvarezeFactorSN, a.FactorID, a.NoeAvarezID, a.Mablagh FROM tAvarezeFactor a"
                              " INNER JOIN tFactor f ON f.FactorSN = a.FactorID ORDER BY CASE WHEN f.Res4f = '1' THEN 0"
                              " ELSE 1 END, a.AvarezeFactorSN DESC"));
    if (!row)
        return s.skip(QStringLiteral("no duty"));
    if (what == 3) {
        // Typed over the amount the database proposes now (the lines may
        // have changed since), within the site's tolerance or beyond it.
        const db::ProcedureResult proposal =
            db::Procedures::call(s.db(), QStringLiteral("_sp_Calculate_Avarez_Factor"),
                                 {{QStringLiteral("FactorSN"), kv(row->key(u"FactorID"))},
                                  {QStringLiteral("NoeAvarezID"), kv(row->key(u"NoeAvarezID"))}});
        // When the procedure fails, the stored amount takes the place of the proposal, so the
        // change stays close to the present duty rather than dropping to zero as it would in the
        // insert above.
        const Decimal proposed =
            proposal.ok ? Decimal::fromVariantOrZero(proposal.output(u"Mablagh")) : row->decimal(u"Mablagh");
        s.updateRow(QStringLiteral("duty amount"), duties(), kv(row->key(u"AvarezeFactorSN")),
                    {{QStringLiteral("Mablagh"),
                      dv(s.chance(60) ? proposed + Decimal(s.below(11) - 5) : s.amountNear(proposed))}});
    } else
        s.deleteRow(QStringLiteral("duty"), duties(), kv(row->key(u"AvarezeFactorSN")));
}

void cost(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kAccountant, kSuperUser});
    if (s.chance(60)) {
        // This query already has a WHERE, so the one in the shared condition is turned into AND;
        // an empty condition passes through unchanged. The brackets around the OR are needed,
        // since AND binds tighter and the status test would otherwise apply only to its second
        // half.
        const auto invoice = s.pick(
            QStringLiteral("SELECT f.FactorSN FROM tFactor f WHERE (f.NoeFactorID IS NULL OR f.NoeFactorID NOT IN"
                           " (1.842, 2.842))%1 ORDER BY f.DateSabt DESC, f.FactorSN DESC")
                .arg(temporaryUnlessSuper(s).replace(QStringLiteral(" WHERE"), QStringLiteral(" AND"))));
        // Only cost types with both res2f = 1 and IN_Factor = 1 are used.
        const auto type = s.pick(
            QStringLiteral("SELECT HazinehSN FROM tHazineh WHERE res2f = 1 AND IN_Factor = 1 ORDER BY HazinehSN"));
        if (!invoice || !type)
            return s.skip(QStringLiteral("no invoice or cost type"));
        s.insertRow(QStringLiteral("cost of invoice %1").arg(invoice->key(u"FactorSN").toString()), costs(),
                    {{QStringLiteral("HazinehFactorSN"), kv(site())},
                     {QStringLiteral("FactorID"), kv(invoice->key(u"FactorSN"))},
                     {QStringLiteral("HazinehID"), kv(type->key(u"HazinehSN"))},
                     {QStringLiteral("Date"), today()},
                     {QStringLiteral("NahvehPardakht"), 1 + s.below(2)},
                     {QStringLiteral("Mablagh"), dv(somePrice(s))}});
        return;
    }
    // Here the shared condition keeps its WHERE, as the query has none of its own. Costs are only
    // added or deleted by this write, never changed.
    const auto row = s.pick(QStringLiteral("SELECT c.HazinehFactorSN FROM tHazinehFactor c INNER JOIN tFactor f"
                                           " ON f.FactorSN = c.FactorID%1 ORDER BY c.HazinehFactorSN DESC")
                                .arg(temporaryUnlessSuper(s)));
    if (!row)
        return s.skip(QStringLiteral("no cost"));
    s.deleteRow(QStringLiteral("cost"), costs(), kv(row->key(u"HazinehFactorSN")));
}

// A receipt row tied to a line through the receipt picker: what is left of
// it for the line's type group, most often what the line still lacks.
void newLink(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kAccountant, kSuperUser});
    // Mostly a line whose goods its supplier's receipts hold, one still
    // lacking links first.
    const auto line = s.chance(85)
        ? s.pick(QStringLiteral(
            "SELECT h.FactorHaSN, h.FactorID, h.KalaID, h.Tedad, f.SaderKonandehID, f.NoeFactorID"
            " FROM tFactorHa h INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
            " INNER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID"
            " WHERE (f.NoeFactorID IS NULL OR f.NoeFactorID NOT IN (1.842, 2.842))"
            " AND EXISTS (SELECT 1 FROM vw_aRadifeSanad r INNER JOIN vw_Sanad s ON s.SanadId = r.SanadID"
            " WHERE r.KalaID = h.KalaID AND s.TarafeSanadId = p.TarafeSanadID)"
            " ORDER BY CASE WHEN f.Res4f = '1' THEN 0 ELSE 1 END,"
            " CASE WHEN COALESCE((SELECT SUM(x.Meghdar) FROM tFactorHaXSanad x"
            " WHERE x.FactorHaID = h.FactorHaSN), 0) < h.Tedad THEN 0 ELSE 1 END, f.DateSabt DESC, h.FactorHaSN DESC"))
        : s.pick(kFrameLines);
    // A line may have been entered without goods, and the receipt picker searches by goods, so
    // such a line cannot be linked.
    if (!line || line->value(u"KalaID").isNull())
        return s.skip(QStringLiteral("no line with goods"));
    const Key lineKey = line->key(u"FactorHaSN");
    db::Database &db = s.db();
    // Receipts name a party and not a supplier, so the invoice's supplier is translated through
    // tPeymankar first. A supplier without a party gives a zero key.
    const Key party =
        Key::fromVariantOrZero(db.scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"),
                                         {kv(line->key(u"SaderKonandehID"))}));
    // The group comes from the Res2f of the invoice's type and decides which links count against a
    // receipt row. An invoice without a type finds no row here, and sumGroup() is given the empty
    // result.
    const int group = invoices::receipts::sumGroup(db.scalar(
        QStringLiteral("SELECT Res2f FROM tNoeFactor WHERE NoeFactorSN = ?"), {kv(line->key(u"NoeFactorID"))}));
    // The same holder and group go to both lookups below, so the remainder is worked out for this
    // line whichever of them supplies the row.
    const invoices::receipts::Holder holder{invoices::receipts::Holder::InvoiceLine, lineKey};
    QList<invoices::receipts::ReceiptRow> offered =
        invoices::receipts::offered(db, party, line->key(u"KalaID"), group, holder);
    // With nothing offered, seven runs of ten stop here; the others go on to try a receipt row
    // that the picker did not list.
    if (offered.isEmpty() && s.chance(70))
        return s.skip(QStringLiteral("the picker offers no receipt row"));
    if (offered.isEmpty() || s.chance(5)) {
        // A receipt row typed that the picker did not offer.
        const auto any =
            s.pick(QStringLiteral("SELECT r.RadifeSanadSN FROM vw_aRadifeSanad r ORDER BY r.RadifeSanadSN DESC"));
        if (!any)
            return s.skip(QStringLiteral("no receipt row"));
        // The row's key is arbitrary and may belong to other goods or another party. The lookup
        // still has to succeed, because the remainder, warehouse, number and date of the link are
        // taken from it.
        const auto row = invoices::receipts::one(db, any->key(u"RadifeSanadSN"), group, holder, false);
        if (!row)
            return s.skip(QStringLiteral("no receipt row in force"));
        // Replacing the list keeps it from being empty, which the random index below relies on.
        // The reference taken there points into this list, so do not change the list after that.
        offered = {*row};
    }
    const invoices::receipts::ReceiptRow &row = offered.at(s.below(int(offered.size())));
    const Decimal linked = Decimal::fromVariantOrZero(
        db.scalar(QStringLiteral("SELECT SUM(Meghdar) FROM tFactorHaXSanad WHERE FactorHaID = ?"), {kv(lineKey)}));
    // A line without links sums to null, which counts as zero, so it lacks its whole quantity. The
    // result is zero or negative once the links cover or exceed the line.
    const Decimal lacking = line->decimal(u"Tedad") - linked;
    // Takes the smaller of the two when the line still lacks something. With a quantity of 10 and
    // 4 linked, 6 are lacking: a remainder of 8 gives 6, a remainder of 5 gives 5. When nothing is
    // lacking the whole remainder is taken, so the links then exceed the line. The last three
    // draws of ten go near the remainder and may pass it.
    const Decimal quantity = s.chance(70) ? (lacking > Decimal() && lacking < row.remainder ? lacking : row.remainder)
                                          : s.amountNear(row.remainder);
    // The warehouse, number and date are copied from the receipt row into the link, along with its
    // key, so they must come from the same row as the quantity.
    s.insertRow(QStringLiteral("link of line %1 to receipt row %2").arg(lineKey.toString(), row.receiptRow.toString()),
                links(),
                {{QStringLiteral("FactorHaXSanadSN"), kv(site())},
                 {QStringLiteral("FactorHaID"), kv(lineKey)},
                 {QStringLiteral("RadifeSanadID"), kv(row.receiptRow)},
                 {QStringLiteral("AnbarID"), kv(row.warehouse)},
                 {QStringLiteral("Shomareh"), row.number},
                 {QStringLiteral("Date"), row.date},
                 {QStringLiteral("Meghdar"), dv(quantity)}});
}

void changeLink(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kAccountant, kSuperUser});
    const auto link =
        s.pick(QStringLiteral("SELECT x.FactorHaXSanadSN, x.Meghdar FROM tFactorHaXSanad x INNER JOIN tFactorHa h"
                              " ON h.FactorHaSN = x.FactorHaID INNER JOIN tFactor f ON f.FactorSN = h.FactorID%1"
                              " ORDER BY CASE WHEN f.Res4f = '1' THEN 0 ELSE 1 END, x.FactorHaXSanadSN DESC")
                   .arg(temporaryUnlessSuper(s)));
    if (!link)
        return s.skip(QStringLiteral("no link"));
    // Half the runs change the quantity to one near the present, without looking at the receipt's
    // remainder or the line's quantity; the other half delete the link. Either can leave an
    // invoice that was ready to be made final no longer ready.
    if (s.chance(50))
        s.updateRow(QStringLiteral("link quantity"), links(), kv(link->key(u"FactorHaXSanadSN")),
                    {{QStringLiteral("Meghdar"), dv(s.amountNear(link->decimal(u"Meghdar")))}});
    else
        s.deleteRow(QStringLiteral("link"), links(), kv(link->key(u"FactorHaXSanadSN")));
}

} // namespace

QList<RandomWrite> purchaseWrites()
{
    // The functions are local to this source, so a new write runs only once it is entered here.
    // The line writes are listed with the purchase ones although changeLine and deleteLine also
    // pick lines of the other families.
    return {
        {QStringLiteral("new purchase invoice"), 4, false, newPurchase},
        {QStringLiteral("purchase header"), 3, true, changePurchaseHeader},
        {QStringLiteral("purchase deleted"), 1, true, deletePurchase},
        {QStringLiteral("purchase status"), 5, true, movePurchase},
        {QStringLiteral("new purchase line"), 7, true, newPurchaseLine},
        {QStringLiteral("line changed"), 4, true, changeLine},
        {QStringLiteral("line deleted"), 2, true, deleteLine},
        {QStringLiteral("operation"), 2, true, operation},
    };
}

QList<RandomWrite> childWrites()
{
    // These build on rows made by the other writes: without invoices, lines and receipts they find
    // nothing to work on and skip.
    return {
        {QStringLiteral("duty"), 4, true, duty},
        {QStringLiteral("cost"), 3, true, cost},
        {QStringLiteral("new link"), 7, true, newLink},
        {QStringLiteral("link changed"), 2, true, changeLink},
    };
}

} // namespace testsupport::invoicewrites
