// The writes of petty cash: the petty-cash invoices of the register (family
// 1, their status set by hand on the header), the unit petty-cash and unit
// expense petty-cash invoices (families 2 and 3) with their lines' cost-centre
// allocation and their moves with the petty-cash holder, and the
// settlements that gather final invoices.

#include "support/writes/InvoiceWrites.h"

#include "db/Database.h"
#include "db/Procedures.h"
#include "invoices/PurchaseInvoices.h"
#include "invoices/Settlements.h"

namespace testsupport::invoicewrites {

namespace {

// Fills the columns that new invoices of every family share; it writes nothing itself.
// newPettyCash passes family 1 and newUnitInvoice passes 2 or 3, and each then adds its own
// discount, total and status before inserting the map. The type key must already be resolved by
// the caller.
QVariantMap newHeader(WriteStep &s, const QString &family, Key type)
{
    // The family goes both into the invoice number and into Res2f, which the later picks filter on
    // to find their invoices: family 2 with a draw of 417 gives the number T2-417 and Res2f 2.
    // Nothing here checks whether a number was drawn before.
    QVariantMap values{{QStringLiteral("FactorSN"), kv(site())},
                       {QStringLiteral("KelvandarID"), kv(tehran())},
                       {QStringLiteral("NoeFactorID"), kv(type)},
                       {QStringLiteral("FactorNO"), QStringLiteral("T%1-%2").arg(family).arg(s.below(100000))},
                       {QStringLiteral("Date"), someDay(s)},
                       {QStringLiteral("Res3f"), today()},
                       {QStringLiteral("Res2f"), family},
                       {QStringLiteral("Res5f"), QStringLiteral("%1_").arg(s.user())},
                       {QStringLiteral("DateSabt"), today()}};
    // Without a supplier the SaderKonandehID key stays out of the map altogether. newUnitLine
    // later hands this column of the header to _sp_GhabeleFactor.
    if (const auto supplier = supplierOfUnit(s))
        values.insert(QStringLiteral("SaderKonandehID"), kv(*supplier));
    return values;
}

// --- Petty-cash invoices (family 1) -----------------------------------------

void newPettyCash(WriteStep &s)
{
    // kAccountant fills two of the five entries to make it the likelier user. kNoRights is listed
    // only in the writes that create a header or move a status, not in those that work on lines or
    // change header amounts.
    s.actAsOneOf({kAccountant, kAccountant, kSuperUser, kBuyer, kNoRights});
    const auto type = s.pick(
        QStringLiteral("SELECT NoeFactorSN FROM tNoeFactor WHERE Disabled = 0 AND NoeFactorSN NOT IN (1.842, 2.842)"
                       " ORDER BY NoeFactorSN"));
    // The type is dereferenced just below, so an empty pick has to end the step here.
    if (!type)
        return s.skip(QStringLiteral("no enabled type"));
    QVariantMap values = newHeader(s, QStringLiteral("1"), type->key(u"NoeFactorSN"));
    // The base discount runs from 5000 to 50000 in steps of 5000, so a draw of 3 gives 20000, and
    // amountNear then varies it.
    if (s.chance(30))
        values.insert(QStringLiteral("Takhfif"), dv(s.amountNear(Decimal(5000 * (1 + s.below(10))))));
    // A new header has no lines to add up yet, so the typed total is a free price; pettyCashHeader
    // is the write that sets it from the lines.
    if (s.chance(20))
        values.insert(QStringLiteral("JameKol"), dv(somePrice(s)));
    // One invoice in ten starts at status 4 or 6 instead of 1, so later steps also meet invoices
    // that never passed through a status change.
    values.insert(QStringLiteral("Res4f"),
                  s.chance(90) ? QStringLiteral("1")
                               : s.oneOf(QList<QString>{QStringLiteral("4"), QStringLiteral("6")}));
    s.insertRow(QStringLiteral("new petty-cash invoice"), headers(), values);
}

// Adds one line to an existing family 1 invoice. Goods and unit of measure come from the same
// someGoods result, so the two columns agree with each other.
void newPettyCashLine(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kSuperUser, kBuyer});
    // Status 1 only sorts first and is not a filter, so invoices in other statuses can still be
    // picked and a line tried on them.
    const auto invoice =
        s.pick(QStringLiteral("SELECT FactorSN FROM tFactor WHERE Res2f = '1' ORDER BY CASE WHEN Res4f = '1' THEN 0"
                              " ELSE 1 END, DateSabt DESC, FactorSN DESC"));
    const auto goods = someGoods(s);
    if (!invoice || !goods)
        return s.skip(QStringLiteral("no petty-cash invoice"));
    QVariantMap values{{QStringLiteral("FactorHaSN"), kv(site())},
                       {QStringLiteral("FactorID"), kv(invoice->key(u"FactorSN"))},
                       {QStringLiteral("KalaID"), kv(goods->goods)},
                       {QStringLiteral("VahedeSanjeshID"), kv(goods->unit)},
                       {QStringLiteral("Tedad"), dv(Decimal(1 + s.below(20)))}};
    // One line in twenty goes in without a GheymateVahed entry, which differs from a unit price of
    // zero.
    if (s.chance(95))
        values.insert(QStringLiteral("GheymateVahed"), dv(s.amountNear(somePrice(s))));
    s.insertRow(QStringLiteral("line of petty-cash invoice %1").arg(invoice->key(u"FactorSN").toString()), lines(),
                values);
}

// The header of a petty-cash invoice: its status picked on the frame and
// saved, its discount or typed total.
void pettyCashHeader(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kSuperUser, kBuyer});
    const auto invoice =
        s.pick(QStringLiteral("SELECT FactorSN, Res4f, Takhfif FROM tFactor WHERE Res2f = '1' ORDER BY"
                              " CASE WHEN Res4f = '1' THEN 0 ELSE 1 END, DateSabt DESC, FactorSN DESC"));
    if (!invoice)
        return s.skip(QStringLiteral("no petty-cash invoice"));
    // The key is kept apart because it serves three times: for the lines' amount, for the label
    // and for the row to update.
    const Key key = invoice->key(u"FactorSN");
    QVariantMap changed;
    // Of the six draws, 0 to 2 change the status, 3 the typed total, and 4 and 5 fall to the
    // default and change the discount. Exactly one column is put into the change each time.
    switch (s.below(6)) {
    case 0:
    case 1:
    case 2: {
        // Trimmed because the comparison with 1 below is exact, and padding around the stored text
        // would make it fail.
        const QString shown = invoice->text(u"Res4f").trimmed();
        // An invoice at 1 goes to 4 in most cases. Otherwise the new status is 1, 2 or 6, which
        // may be the one the invoice already has; an invoice that is not at 1 is never set to 4
        // here.
        changed.insert(QStringLiteral("Res4f"),
                       shown == QStringLiteral("1") && s.chance(85)
                           ? QStringLiteral("4")
                           : s.oneOf(QList<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("6")}));
        break;
    }
    case 3: {
        // The discount is added back to the amount to reach the total of the lines: an amount of
        // 95000 with a Takhfif of 5000 gives 100000. When no amount is returned it counts as zero,
        // leaving the discount alone.
        const Decimal lines =
            invoices::purchase::amountBeforeDuties(s.db(), key).value_or(Decimal()) + invoice->decimal(u"Takhfif");
        // One time in five the column is sent with an empty value. The key stays in the map, so
        // this is a change of JameKol and not an update without it.
        changed.insert(QStringLiteral("JameKol"), s.chance(20) ? QVariant() : dv(lines));
        break;
    }
    default: changed.insert(QStringLiteral("Takhfif"), dv(s.amountNear(invoice->decimal(u"Takhfif"))));
    }
    s.updateRow(QStringLiteral("petty-cash invoice %1").arg(key.toString()), headers(), kv(key), changed);
}

// --- Unit petty-cash invoices (families 2 and 3) -----------------------------

void newUnitInvoice(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kSuperUser, kBuyer, kNoRights});
    // The fragment is a condition with its own bound parameters. Its text and params have to go
    // into the same query, since the placeholders in one are filled from the other.
    const invoices::Fragment offered = invoices::purchase::offeredTypes(tehran());
    const auto type =
        s.pick(QStringLiteral("SELECT NoeFactorSN FROM tNoeFactor WHERE %1 ORDER BY NoeFactorSN").arg(offered.text),
               offered.params);
    if (!type)
        return s.skip(QStringLiteral("no type offered"));
    const QString family = s.chance(50) ? QStringLiteral("2") : QStringLiteral("3");
    QVariantMap values = newHeader(s, family, type->key(u"NoeFactorSN"));
    // Family 2 keeps its discount and total in Discount and TotalPrice, family 3 in Takhfif and
    // JameKol as family 1 does. unitHeader makes the same choice, so the two must stay in step.
    const bool unit = family == QStringLiteral("2");
    if (s.chance(30))
        values.insert(unit ? QStringLiteral("Discount") : QStringLiteral("Takhfif"),
                      dv(s.amountNear(Decimal(5000 * (1 + s.below(10))))));
    if (s.chance(20))
        values.insert(unit ? QStringLiteral("TotalPrice") : QStringLiteral("JameKol"), dv(somePrice(s)));
    // Draws 2 to 19 give status 1, a draw of 1 gives status 4, and a draw of 0 leaves Res4f out of
    // the insert. The picks that sort by status place such an invoice after those at 1, unless the
    // database fills the column itself.
    if (const int r = s.below(20); r > 1)
        values.insert(QStringLiteral("Res4f"), QStringLiteral("1"));
    else if (r == 1)
        values.insert(QStringLiteral("Res4f"), QStringLiteral("4"));
    s.insertRow(QStringLiteral("new unit petty-cash invoice (family %1)").arg(family), headers(), values);
}

// Builds a line in three stages: goods and quantity from _sp_GhabeleFactor or from a free choice,
// then the unit of measure looked up from the goods, then the price and account columns that
// depend on the family.
void newUnitLine(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kSuperUser, kBuyer});
    const auto invoice = s.pick(
        QStringLiteral("SELECT f.FactorSN, f.Res2f, f.SaderKonandehID, f.Date, f.NoeFactorID, f.KelvandarID"
                       " FROM tFactor f WHERE f.Res2f IN ('2', '3') ORDER BY CASE WHEN f.Res4f = '1' THEN 0 ELSE 1 END,"
                       " f.DateSabt DESC, f.FactorSN DESC"));
    if (!invoice)
        return s.skip(QStringLiteral("no unit petty-cash invoice"));
    const Key key = invoice->key(u"FactorSN");
    const bool unitFamily = invoice->text(u"Res2f").trimmed() == QStringLiteral("2");
    QVariantMap values{{QStringLiteral("FactorHaSN"), kv(site())}, {QStringLiteral("FactorID"), kv(key)}};
    // A starting quantity of 1 to 50, kept only when no row of the procedure replaces it below.
    Decimal quantity = Decimal(1 + s.below(50));
    const auto type =
        invoices::purchase::typeInUnit(s.db(), invoice->key(u"NoeFactorID"), invoice->key(u"KelvandarID"));
    // The procedure is asked whenever the type found for this unit has orders set, and in one case
    // out of five otherwise, including when no type is found.
    if ((type && type->orders) || s.chance(20)) {
        const db::ProcedureResult r =
            db::Procedures::call(s.db(), QStringLiteral("_sp_GhabeleFactor"),
                                 {{QStringLiteral("KelvandarSN"), kv(tehran())},
                                  {QStringLiteral("PeymankarSN"), invoice->value(u"SaderKonandehID")},
                                  {QStringLiteral("FactorDate"), invoice->text(u"Date")}});
        // A failed call or an empty result is no reason to skip: the line falls back to freely
        // chosen goods. The row count must be above zero before a row index is drawn from it.
        if (r.ok && !r.rows.isEmpty()) {
            const int row = s.below(int(r.rows.rowCount()));
            values.insert(QStringLiteral("SefareshHaID"), kv(r.rows.key(row, u"SefareshHaSN")));
            values.insert(QStringLiteral("KalaID"), kv(r.rows.key(row, u"KalaID")));
            // The line takes the row's whole Mandeh as its quantity, so a row with 35 gives a line
            // of 35 whatever was drawn above.
            quantity = r.rows.decimal(row, u"Mandeh");
        }
    }
    // A missing KalaID is the sign that the procedure supplied no row. Goods from the procedure
    // must not be overwritten here, because SefareshHaID already points at the same row.
    if (!values.contains(QStringLiteral("KalaID")))
        if (const auto goods = someGoods(s))
            values.insert(QStringLiteral("KalaID"), kv(goods->goods));
    // The unit is read from the goods whichever way they were chosen, so KalaID has to be settled
    // before this query runs.
    const auto unit = s.db().scalar(QStringLiteral("SELECT VahedeSanjeshID FROM vw_aKala WHERE KalaSN = ?"),
                                    {values.value(QStringLiteral("KalaID"))});
    values.insert(QStringLiteral("VahedeSanjeshID"), unit);
    values.insert(QStringLiteral("Tedad"), dv(quantity));
    // The res2f and Res4f set here belong to the line and hold account references; on the header
    // the same names hold family and status. Family 2 prices the line in Fee and can take both
    // references, family 3 prices it in GheymateVahed and takes only res2f. A view without rows
    // leaves its column out.
    if (unitFamily) {
        values.insert(QStringLiteral("Fee"), dv(somePrice(s)));
        if (const auto place = s.pick(
                QStringLiteral("SELECT AccDetailsUniqueID FROM _vw_SornikaFinanceDataBase_AccDetails ORDER BY 1")))
            values.insert(QStringLiteral("res2f"), place->value(u"AccDetailsUniqueID"));
        if (const auto asset =
                s.pick(QStringLiteral("SELECT AccAgentsUniqueID FROM _vw_SornikaFinanceDataBase_AccAgents ORDER BY 1")))
            values.insert(QStringLiteral("Res4f"), asset->value(u"AccAgentsUniqueID"));
    } else {
        values.insert(QStringLiteral("GheymateVahed"), dv(somePrice(s)));
        if (const auto detail = s.pick(QStringLiteral("SELECT DetailCode FROM _vw_AgentDetailHazine ORDER BY 1")))
            values.insert(QStringLiteral("res2f"), detail->value(u"DetailCode"));
    }
    s.insertRow(QStringLiteral("line of unit invoice %1").arg(key.toString()), lines(), values);
}

// A line's cost-centre allocation: entered (its quantity the line's, or
// another), changed in quantity or cost centre, deleted; the allocation
// keeps the lines' rights in every status.
void allocation(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kBuyer, kSuperUser});
    const auto centre = s.pick(QStringLiteral("SELECT CostID FROM vw_Cost ORDER BY CostID"));
    // Draws 0 to 2 enter an allocation, 3 changes the quantity, 4 the cost centre and 5 deletes.
    const int what = s.below(6);
    if (what <= 2) {
        // Lines that have no allocation yet sort first. Those that have one stay in the list, so a
        // line can receive a second allocation.
        const auto line = s.pick(QStringLiteral(
            "SELECT h.FactorHaSN, h.Tedad FROM tFactorHa h INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
            " WHERE f.Res2f IN ('2', '3') ORDER BY CASE WHEN EXISTS (SELECT 1 FROM tReceiver r"
            " WHERE r.FactorHaID = h.FactorHaSN) THEN 1 ELSE 0 END, f.DateSabt DESC, h.FactorHaSN DESC"));
        if (!line || !centre)
            return s.skip(QStringLiteral("no unit invoice line"));
        // The fixed key does not come from the vw_Cost list, so the insert is also tried with a
        // centre that the list did not offer.
        const Key centreKey =
            s.chance(4) ? Key::parse(u"999999.111").value() : centre->key(u"CostID"); // now and then typed
        s.insertRow(QStringLiteral("allocation of line %1").arg(line->key(u"FactorHaSN").toString()), allocations(),
                    {{QStringLiteral("ReceiverID"), kv(site())},
                     {QStringLiteral("FactorHaID"), kv(line->key(u"FactorHaSN"))},
                     {QStringLiteral("CostCenterID"), kv(centreKey)},
                     {QStringLiteral("qnty"),
                      dv(s.chance(80) ? line->decimal(u"Tedad") : s.amountNear(line->decimal(u"Tedad")))}});
        return;
    }
    // Unlike the other picks, this one puts invoices at status 4 first, so that allocations are
    // mostly changed after their invoice has left status 1.
    const auto row =
        s.pick(QStringLiteral("SELECT r.ReceiverID, r.qnty, f.Res4f FROM tReceiver r INNER JOIN tFactorHa h"
                              " ON h.FactorHaSN = r.FactorHaID INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                              " ORDER BY CASE WHEN f.Res4f = '4' THEN 0 ELSE 1 END, r.ReceiverID DESC"));
    if (!row)
        return s.skip(QStringLiteral("no allocation"));
    const QString what2 =
        QStringLiteral("allocation %1 (invoice at %2)").arg(row->key(u"ReceiverID").toString(), row->text(u"Res4f"));
    if (what == 3)
        s.updateRow(what2, allocations(), kv(row->key(u"ReceiverID")),
                    {{QStringLiteral("qnty"), dv(s.amountNear(row->decimal(u"qnty")))}});
    else if (what == 4 && centre)
        s.updateRow(what2, allocations(), kv(row->key(u"ReceiverID")),
                    {{QStringLiteral("CostCenterID"), kv(centre->key(u"CostID"))}});
    else
        s.deleteRow(what2, allocations(), kv(row->key(u"ReceiverID")));
}

// "نهايي گردد" with the holder chosen in the dialog, and "موقت گردد".
void moveUnitInvoice(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kSuperUser, kBuyer, kNoRights});
    const auto invoice =
        s.pick(QStringLiteral("SELECT FactorSN, Res2f, Res4f, KelvandarID FROM tFactor WHERE Res2f IN ('2', '3')"
                              " ORDER BY CASE WHEN Res4f = '1' THEN 0 ELSE 1 END, DateSabt DESC, FactorSN DESC"));
    if (!invoice)
        return s.skip(QStringLiteral("no unit invoice"));
    const bool unitFamily = invoice->text(u"Res2f").trimmed() == QStringLiteral("2");
    const QString shown = invoice->text(u"Res4f").trimmed();
    // The inequality works as an exclusive or: normally an invoice at 1 goes to 4 and any other
    // goes to 1, and one time in twenty the direction flips. An invoice at 4 is then sent to 4
    // again, and one at 1 to 1.
    const bool toFinal = (shown == QStringLiteral("1")) != s.chance(5);
    // Vaziyat is the status asked for, while Status is the one read by the pick above, before the
    // move.
    QVariantMap params{{QStringLiteral("FactorSN"), kv(invoice->key(u"FactorSN"))},
                       {QStringLiteral("Vaziyat"), toFinal ? 4 : 1},
                       {QStringLiteral("Status"), shown}};
    QString procedure;
    // Family and direction together select one of four procedures. Their names differ only in
    // letter case and trailing underscores, so they must be copied exactly: for family 3, two
    // underscores at the end make the invoice final and one takes it back. Only the two final ones
    // receive a FundID.
    if (toFinal) {
        procedure = unitFamily ? QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah_new_")
                               : QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah1__");
        // Mostly a fund of the invoice's own KelvandarID, otherwise one from the whole list, which
        // may belong to another unit.
        const auto fund = s.chance(85)
            ? s.pick(QStringLiteral("SELECT FundId FROM vwFundKelvandar WHERE KelvandarID = ? ORDER BY FundId"),
                     {invoice->value(u"KelvandarID")})
            : s.pick(QStringLiteral("SELECT FundId FROM vwFundKelvandar ORDER BY FundId"));
        // With no fund found, an empty key is passed so that the parameter is still present in the
        // call.
        params.insert(QStringLiteral("FundID"), fund ? kv(fund->key(u"FundId")) : kv(Key()));
    } else {
        procedure = unitFamily ? QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah_New")
                               : QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah1_");
    }
    s.call(QStringLiteral("unit invoice %1 to %2").arg(invoice->key(u"FactorSN").toString()).arg(toFinal ? 4 : 1),
           procedure, params);
}

// The header of a unit invoice: its discount or typed total.
void unitHeader(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kSuperUser});
    const auto invoice =
        s.pick(QStringLiteral("SELECT FactorSN, Res2f, Takhfif, Discount FROM tFactor WHERE Res2f IN ('2', '3')"
                              " ORDER BY CASE WHEN Res4f = '1' THEN 0 ELSE 1 END, DateSabt DESC, FactorSN DESC"));
    if (!invoice)
        return s.skip(QStringLiteral("no unit invoice"));
    const bool unitFamily = invoice->text(u"Res2f").trimmed() == QStringLiteral("2");
    const Key key = invoice->key(u"FactorSN");
    // Read from the family's own column, because both branches need it: one varies it, the other
    // adds it back to the amount.
    const Decimal discount = invoice->decimal(unitFamily ? u"Discount" : u"Takhfif");
    QVariantMap changed;
    if (s.chance(50)) {
        changed.insert(unitFamily ? QStringLiteral("Discount") : QStringLiteral("Takhfif"), dv(s.amountNear(discount)));
    } else {
        // The same sum as in pettyCashHeader: a family 2 invoice with an amount of 180000 and a
        // Discount of 20000 gets a TotalPrice of 200000.
        const Decimal lines = invoices::purchase::amountBeforeDuties(s.db(), key).value_or(Decimal()) + discount;
        changed.insert(unitFamily ? QStringLiteral("TotalPrice") : QStringLiteral("JameKol"),
                       s.chance(20) ? QVariant() : dv(lines));
    }
    s.updateRow(QStringLiteral("unit invoice %1").arg(key.toString()), headers(), kv(key), changed);
}

// --- Settlements -------------------------------------------------------------

void newSettlement(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kSuperUser, kNoRights});
    // The number is drawn from 400 to 999 and sent as text. A settlement starts without lines,
    // which settlementLine adds later, and one in twenty is entered at status 4 directly.
    s.insertRow(QStringLiteral("new settlement"), settlements(),
                {{QStringLiteral("TankhahSN"), kv(site())},
                 {QStringLiteral("TankhahNo"), QString::number(400 + s.below(600))},
                 {QStringLiteral("TankhahDate"), someDay(s)},
                 {QStringLiteral("KelvandarID"), kv(tehran())},
                 {QStringLiteral("Vaziyat"), s.chance(95) ? 1 : 4}});
}

// Three times in four this gathers an invoice onto a settlement. Otherwise it makes two writes in
// one step, deleting a line and then changing another.
void settlementLine(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kSuperUser});
    if (s.chance(75)) {
        const auto settlement =
            s.pick(QStringLiteral("SELECT TankhahSN FROM tTankhah ORDER BY CASE WHEN Vaziyat = 1 THEN 0 ELSE 1 END,"
                                  " TankhahSN DESC"));
        if (!settlement)
            return s.skip(QStringLiteral("no settlement"));
        // The alias passed here must match the one given to tFactor in the query below, since the
        // condition's text refers to its columns through it.
        const invoices::Fragment offered = invoices::settlements::offeredInvoices(tehran(), QStringLiteral("f"));
        // The second query has no condition, so now and then an invoice is tried that
        // offeredInvoices would have left out.
        const auto invoice = s.chance(85)
            ? s.pick(
                QStringLiteral("SELECT f.FactorSN FROM tFactor f WHERE %1 ORDER BY f.DateSabt DESC, f.FactorSN DESC")
                    .arg(offered.text),
                offered.params)
            : s.pick(QStringLiteral("SELECT f.FactorSN FROM tFactor f ORDER BY f.DateSabt DESC, f.FactorSN DESC"));
        if (!invoice)
            return s.skip(QStringLiteral("no invoice to gather"));
        s.insertRow(QStringLiteral("invoice %1 on settlement %2")
                        .arg(invoice->key(u"FactorSN").toString(), settlement->key(u"TankhahSN").toString()),
                    settlementLines(),
                    {{QStringLiteral("TankhahHaSN"), kv(site())},
                     {QStringLiteral("TankhahID"), kv(settlement->key(u"TankhahSN"))},
                     {QStringLiteral("FactorID"), kv(invoice->key(u"FactorSN"))}});
        return;
    }
    const auto line = s.pick(QStringLiteral("SELECT TankhahHaSN FROM tTankhahHa ORDER BY TankhahHaSN DESC"));
    if (!line)
        return s.skip(QStringLiteral("no settlement line"));
    s.deleteRow(QStringLiteral("settlement line"), settlementLines(), kv(line->key(u"TankhahHaSN")));
    // Then another line changed in its grid, mostly one of a temporary
    // settlement: its remark typed, or another invoice chosen (one the list
    // offers, now and then one on another settlement).
    const auto other = s.pick(
        QStringLiteral("SELECT h.TankhahHaSN FROM tTankhahHa h INNER JOIN tTankhah t ON t.TankhahSN = h.TankhahID"
                       " ORDER BY CASE WHEN t.Vaziyat = 1 THEN 0 ELSE 1 END, h.TankhahHaSN DESC"));
    // A plain return and not a skip, because the delete above has already been issued in this
    // step.
    if (!other)
        return;
    // The remark is part of every change; the invoice is added to it in about three cases out of
    // ten.
    QVariantMap changed{{QStringLiteral("Tozih"), QStringLiteral("اصلاح %1").arg(s.below(100))}};
    if (s.chance(30)) {
        const invoices::Fragment offered = invoices::settlements::offeredInvoices(tehran(), QStringLiteral("f"));
        // The first query narrows the offered invoices to those on no settlement line at all. The
        // second reads invoices that are already on a line and renames FactorID to FactorSN, so
        // that the same key lookup works for both results.
        const auto invoice = s.chance(80)
            ? s.pick(
                QStringLiteral("SELECT f.FactorSN FROM tFactor f WHERE %1 AND NOT EXISTS (SELECT 1 FROM tTankhahHa h"
                               " WHERE h.FactorID = f.FactorSN) ORDER BY f.FactorSN DESC")
                    .arg(offered.text),
                offered.params)
            : s.pick(QStringLiteral("SELECT FactorID AS FactorSN FROM tTankhahHa ORDER BY TankhahHaSN"));
        // Without a candidate only the remark is changed.
        if (invoice)
            changed.insert(QStringLiteral("FactorID"), kv(invoice->key(u"FactorSN")));
    }
    s.updateRow(QStringLiteral("settlement line changed"), settlementLines(), kv(other->key(u"TankhahHaSN")), changed);
}

// "نهايي گردد" on the register, or a status picked on its frame and saved.
void moveSettlement(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kSuperUser, kNoRights});
    const auto settlement = s.pick(
        QStringLiteral("SELECT TankhahSN, Vaziyat FROM tTankhah ORDER BY CASE WHEN Vaziyat = 1 THEN 0 ELSE 1 END,"
                       " TankhahSN DESC"));
    if (!settlement)
        return s.skip(QStringLiteral("no settlement"));
    const int shown = int(settlement->integer(u"Vaziyat"));
    // About two thirds go through the procedure, which is asked for 4 even when the settlement
    // already stands there. The rest write Vaziyat directly on the row.
    if (s.chance(65)) {
        s.call(QStringLiteral("settlement %1 final").arg(settlement->key(u"TankhahSN").toString()),
               QStringLiteral("_sp_Change_Vaziyat_Tankhah"),
               {{QStringLiteral("TankhahSN"), kv(settlement->key(u"TankhahSN"))},
                {QStringLiteral("Vaziyat"), 4},
                {QStringLiteral("Status"), shown}});
        return;
    }
    // Status 6 is listed twice to make up half of the entries. The value drawn may equal the
    // present one.
    const int to = s.oneOf(QList<int>{1, 4, 6, 6});
    s.updateRow(QStringLiteral("settlement %1 set to %2").arg(settlement->key(u"TankhahSN").toString()).arg(to),
                settlements(), kv(settlement->key(u"TankhahSN")), {{QStringLiteral("Vaziyat"), to}});
}

} // namespace

// The flag is false for the two writes that create a header and true for those that pick an
// existing row first and skip when there is none. The settlement writes are listed here and not
// with the unit invoices.
QList<RandomWrite> pettyCashWrites()
{
    return {
        {QStringLiteral("new petty-cash invoice"), 2, false, newPettyCash},
        {QStringLiteral("petty-cash line"), 3, true, newPettyCashLine},
        {QStringLiteral("petty-cash header"), 3, true, pettyCashHeader},
        {QStringLiteral("new settlement"), 2, false, newSettlement},
        {QStringLiteral("settlement line"), 3, true, settlementLine},
        {QStringLiteral("settlement status"), 2, true, moveSettlement},
    };
}

// Only the new invoice can start from nothing; the other four work on rows that earlier writes or
// the existing data provide, and carry the flag as true.
QList<RandomWrite> unitPettyCashWrites()
{
    return {
        {QStringLiteral("new unit invoice"), 3, false, newUnitInvoice},
        {QStringLiteral("unit line"), 5, true, newUnitLine},
        {QStringLiteral("allocation"), 5, true, allocation},
        {QStringLiteral("unit status"), 4, true, moveUnitInvoice},
        {QStringLiteral("unit header"), 2, true, unitHeader},
    };
}

} // namespace testsupport::invoicewrites
