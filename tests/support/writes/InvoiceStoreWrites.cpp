// The writes of the store invoice screen in its two modes: a new invoice on
// one warehouse receipt, its lines' supplier prices, units and taxes,
// pricing from the approved lists, the header's whole-invoice discount and
// supplier amounts, the status commands, the tax statement, deleting lines
// and invoices; and the written authorisations that send a final invoice
// back to temporary.

#include "support/writes/InvoiceWrites.h"

#include "db/Database.h"
#include "invoices/InvoiceRules.h"
#include "invoices/ReceiptRemainder.h"
#include "invoices/StoreInvoices.h"

namespace testsupport::invoicewrites {

namespace {

// storeHeader, storeDelete, correctionNote and correctionEdges draw their invoice from this query,
// which has no condition on Res4f, so their writes meet invoices at whatever status they stand.
// FactorSN breaks ties of DateSabt, which keeps the candidates in one fixed order.
const QString kStoreInvoices =
    QStringLiteral("SELECT FactorSN, Res4f, NoeFactorID, Price, vDiscount FROM tFactor"
                   " WHERE NoeFactorID IN (1.842, 2.842) ORDER BY DateSabt DESC, FactorSN DESC");

// Builds the arguments storeStatus and taxStatement send to their procedures. The row must carry
// FactorSN and Res4f, so a query that feeds this function has to select both. s.user() is read
// here, so the acting user has to be chosen before the call.
QVariantMap commandArgs(WriteStep &s, const PickedRow &invoice)
{
    // The status sent is the one read when the row was picked, not a fresh one. A text that is no
    // number becomes 0, since toInt gives 0 when it fails.
    return {{QStringLiteral("FactorSN"), kv(invoice.key(u"FactorSN"))},
            {QStringLiteral("Vaziyat"), invoice.text(u"Res4f").trimmed().toInt()},
            {QStringLiteral("UserID"), s.user()}};
}

// Collects the header of one invoice from a receipt and its supplier, then inserts it once: as a
// rule through storeHeaders(), which names the insert procedure, and now and then through the
// plain headers(). No line is written here; storeLine and storeDelete work on whatever lines the
// invoices have.
void newStore(WriteStep &s)
{
    // A role listed twice weighs double in the draw. The result is kept because both the mode and
    // the fund below depend on who acts.
    const int user = s.actAsOneOf({kBuyer, kBuyer, kAccountant, kAccountant, kSuperUser, kNoRights});
    // Cash-paid invoices fall mainly to the accountant, 60 against 5 for each other role, so the
    // mode can only be drawn once the user is known.
    const bool cashPaid = user == kAccountant ? s.chance(60) : s.chance(5);
    const Key mode = cashPaid ? invoices::kCashPaidMode : invoices::kStoreMode;
    // Mostly a receipt of this site that no invoice took yet, of one of the
    // unit's cash-payment suppliers in the cash-paid mode; now and then any
    // receipt.
    const invoices::Fragment untouched = invoices::receipts::untouchedReceipt(QStringLiteral("s.SanadId"));
    // Left empty for the store mode and for some of the cash-paid invoices, so a cash-paid invoice
    // is also tried on a supplier without this condition. The clause refers to p, the alias of
    // tPeymankar in the query below, and brings one placeholder.
    const QString cashPayment = cashPaid && s.chance(85)
        ? QStringLiteral(" AND EXISTS (SELECT 1 FROM tCashPayment c WHERE c.PeymankarId = p.PeymankarSN"
                         " AND c.KelvandarId = ?)")
        : QString();
    // The values follow the placeholders from left to right: the site for s.Identifier, the unit
    // if the cash-payment clause is there, then those of the untouched fragment. Adding the unit
    // without its clause would shift each later value by one place.
    QVariantList params{kv(site())};
    if (!cashPayment.isEmpty())
        params << kv(tehran());
    // Both fragments go in with a single arg call, which replaces %1 and %2 in one pass, so text
    // brought in by the first is not searched again for a marker. The second query has no
    // placeholder and therefore gets no params.
    const auto receipt = s.chance(90)
        ? s.pick(QStringLiteral("SELECT s.SanadId, p.PeymankarSN FROM vw_Sanad s INNER JOIN tPeymankar p"
                                " ON p.TarafeSanadID = s.TarafeSanadId WHERE s.Identifier = ?%1 AND %2"
                                " ORDER BY s.SanadId DESC, p.PeymankarSN")
                     .arg(cashPayment, untouched.text),
                 params + untouched.params)
        : s.pick(QStringLiteral("SELECT s.SanadId, p.PeymankarSN FROM vw_Sanad s INNER JOIN tPeymankar p"
                                " ON p.TarafeSanadID = s.TarafeSanadId ORDER BY s.SanadId DESC"));
    if (!receipt)
        return s.skip(QStringLiteral("no receipt to invoice"));
    const Key supplierKey = receipt->key(u"PeymankarSN");
    // The supplier and the receipt come from the same picked row, so the two agree through
    // TarafeSanadID. The invoice number is drawn without a look at the numbers already used, so
    // two invoices may share one.
    QVariantMap values{{QStringLiteral("FactorSN"), kv(site())},
                       {QStringLiteral("KelvandarID"), kv(tehran())},
                       {QStringLiteral("FactorNO"), QStringLiteral("S-%1").arg(s.below(100000))},
                       {QStringLiteral("SaderKonandehID"), kv(supplierKey)},
                       {QStringLiteral("Date"), someDay(s)},
                       {QStringLiteral("NoeFactorID"), kv(mode)},
                       {QStringLiteral("SanadId"), kv(receipt->key(u"SanadId"))}};
    if (cashPaid) {
        // The funds are looked up for the acting user, with those of the highest isMaster first.
        const auto fund =
            s.pick(QStringLiteral("SELECT FundID FROM vwFundUsers WHERE userid = ? ORDER BY isMaster DESC, FundID"),
                   {s.user()});
        // A user without a fund leaves FundId out altogether, and the cash-paid invoice is still
        // tried that way.
        if (fund)
            values.insert(QStringLiteral("FundId"), kv(fund->key(u"FundID")));
    }
    // Two draws in eight give a discount near a round amount, one gives a fixed large one and five
    // give zero. For the first kind, below(100) returning 24 makes 1000 * 25, so the discount lies
    // near 25000.
    switch (s.below(8)) {
    case 0:
    case 1: values.insert(QStringLiteral("vDiscount"), dv(s.amountNear(Decimal(1000 * (1 + s.below(100)))))); break;
    case 2: values.insert(QStringLiteral("vDiscount"), dv(Decimal(10000000))); break;
    default: values.insert(QStringLiteral("vDiscount"), dv(Decimal()));
    }
    // This price is drawn on its own and is not derived from the discount or from the receipt.
    values.insert(QStringLiteral("SupplierPrice"), dv(somePrice(s)));
    // Res4f is put into the values only on this path; the usual insert below carries no status.
    if (s.chance(5)) {
        // Written into the table past its insert procedure, with a status
        // typed.
        values.insert(QStringLiteral("Res4f"),
                      s.oneOf(QList<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}));
        // headers() has no insert procedure set, which is the one difference from the target used
        // below.
        s.insertRow(QStringLiteral("new store invoice past its procedure"), headers(), values);
        // Ends here so that the same values are not inserted a second time through the procedure.
        return;
    }
    s.insertRow(QStringLiteral("new store invoice (mode %1)").arg(mode.toString()), storeHeaders(), values);
}

// A line's supplier price, tax or unit while temporary; its tax from final
// on (CanEditTax); now and then a column only pricing writes.
void storeLine(WriteStep &s)
{
    // The user is set before the update, and the role is independent of the line's status, so
    // permitted and unpermitted pairs both come up.
    s.actAsOneOf({kBuyer, kBuyer, kAccountant, kSuperUser, kNoRights});
    // The invoice's status is not part of the condition, so lines of invoices at any status can be
    // drawn. Vat and GheymateVahed are selected because the new amounts are centred on them.
    const auto line =
        s.pick(QStringLiteral("SELECT h.FactorHaSN, h.Vat, h.GheymateVahed, h.SupplierPrice FROM tFactorHa h"
                              " INNER JOIN tFactor f ON f.FactorSN = h.FactorID WHERE f.NoeFactorID IN (1.842, 2.842)"
                              " ORDER BY f.DateSabt DESC, h.FactorHaSN DESC"));
    if (!line)
        return s.skip(QStringLiteral("no store invoice line"));
    QVariantMap changed;
    // Exactly one column is changed in each call: three draws in eight the supplier price, three
    // the tax, one the unit, and the last one a column drawn from four.
    switch (s.below(8)) {
    case 0:
    case 1:
    // The new supplier price is centred on the line's unit price, not on the supplier price it
    // already has, so repeated changes do not drift away from the unit price.
    case 2: changed.insert(QStringLiteral("SupplierPrice"), dv(s.amountNear(line->decimal(u"GheymateVahed")))); break;
    case 3:
    case 4:
    case 5: changed.insert(QStringLiteral("Vat"), dv(s.amountNear(line->decimal(u"Vat")))); break;
    case 6:
        // The unit is that of some goods picked afresh, not of the line's own goods, so it may or
        // may not suit the line.
        if (const auto goods = someGoods(s))
            changed.insert(QStringLiteral("VahedeSanjeshID"), kv(goods->unit));
        break;
    default:
        changed.insert(s.oneOf(QList<QString>{QStringLiteral("Fee"), QStringLiteral("Tedad"),
                                              QStringLiteral("DisCount"), QStringLiteral("vDisCount")}),
                       dv(somePrice(s)));
    }
    // Only the unit case can arrive here with nothing, when no goods were found; the other cases
    // always insert a column.
    if (changed.isEmpty())
        return s.skip(QStringLiteral("nothing to change"));
    s.updateRow(QStringLiteral("store line %1").arg(line->key(u"FactorHaSN").toString()), lines(),
                kv(line->key(u"FactorHaSN")), changed);
}

// Changes one header column of a store invoice through the plain target. The discounts are derived
// from the invoice's own Price, so they keep to the scale of that invoice, while the date and the
// other two amounts are drawn without regard to it.
void storeHeader(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kAccountant, kSuperUser});
    const auto invoice = s.pick(kStoreInvoices);
    if (!invoice)
        return s.skip(QStringLiteral("no store invoice"));
    QVariantMap changed;
    // Two draws in six give a modest discount, one an extreme discount, and one each the date,
    // SupplierGrassPrice and Price.
    switch (s.below(6)) {
    case 0:
    case 1:
        // The discount is centred on a tenth of the price: a Price of 250000 gives 250000 * 1 /
        // 10, so an amount near 25000.
        changed.insert(QStringLiteral("vDiscount"),
                       dv(s.amountNear(Decimal::mulDiv(invoice->decimal(u"Price"), Decimal(1), Decimal(10)))));
        break;
    case 2:
        // Half of these exceed the invoice by exactly one, for example 250001 on a Price of
        // 250000. The other half are a fixed amount, which may lie below or above the price.
        changed.insert(QStringLiteral("vDiscount"),
                       dv(s.chance(50) ? Decimal(10000000) : invoice->decimal(u"Price") + Decimal(1)));
        break;
    case 3: changed.insert(QStringLiteral("Date"), someDay(s)); break;
    case 4: changed.insert(QStringLiteral("SupplierGrassPrice"), dv(somePrice(s))); break;
    default: changed.insert(QStringLiteral("Price"), dv(somePrice(s))); // a payable typed that pricing writes
    }
    s.updateRow(QStringLiteral("store invoice %1").arg(invoice->key(u"FactorSN").toString()), headers(),
                kv(invoice->key(u"FactorSN")), changed);
}

// "ريالي كردن فاكتور از روي مصوبه", and the re-pricing of a final invoice.
void price(WriteStep &s)
{
    // The user is chosen before the call to the procedure, which gets no UserID argument here,
    // unlike the calls built by commandArgs.
    s.actAsOneOf({kBuyer, kBuyer, kSuperUser, kAccountant});
    // Invoices at '1' and '2' come first, but the others stay in the list behind them, so pricing
    // can also be asked for at another status. Res4f is compared as text.
    const auto invoice = s.pick(
        QStringLiteral("SELECT FactorSN, Res4f FROM tFactor WHERE NoeFactorID IN (1.842, 2.842)"
                       " ORDER BY CASE WHEN Res4f IN ('1', '2') THEN 0 ELSE 1 END, DateSabt DESC, FactorSN DESC"));
    if (!invoice)
        return s.skip(QStringLiteral("no store invoice"));
    // The status goes along as it was read with the row, so the procedure is told the status the
    // caller saw.
    s.call(QStringLiteral("store invoice %1 priced").arg(invoice->key(u"FactorSN").toString()),
           QStringLiteral("SP_MakeFactorRial_II"),
           {{QStringLiteral("FactorSN"), kv(invoice->key(u"FactorSN"))},
            {QStringLiteral("Vaziyat"), invoice->text(u"Res4f").trimmed().toInt()}});
}

// The status commands the screen offers at the invoice's status, now and
// then another.
void storeStatus(WriteStep &s)
{
    // The role is drawn without regard to the invoice's status or mode, so a command may come from
    // a user who has no right to it.
    s.actAsOneOf({kBuyer, kAccountant, kAccountant, kSuperUser, kNoRights});
    // Statuses '0' and '4' sort last because the switch below mostly skips them; putting them
    // first would waste many of the draws.
    const auto invoice = s.pick(
        QStringLiteral("SELECT FactorSN, Res4f, NoeFactorID FROM tFactor WHERE NoeFactorID IN (1.842, 2.842)"
                       " ORDER BY CASE WHEN Res4f IN ('0', '4') THEN 1 ELSE 0 END, DateSabt DESC, FactorSN DESC"));
    if (!invoice)
        return s.skip(QStringLiteral("no store invoice"));
    const int status = invoice->text(u"Res4f").trimmed().toInt();
    // NoeFactorID is in the query for this comparison: the mode decides which of the two
    // finalising procedures belongs to the invoice.
    const bool cashPaid = invoice->key(u"NoeFactorID") == invoices::kCashPaidMode;
    QString procedure;
    // Drawn once, ahead of the switch, and read by the temporary, approved and default branches.
    // The final branch chooses among its commands without it.
    const bool other = s.chance(5);
    switch (status) {
    case invoices::StoreTemporary:
        // The inequality works as an exclusive or. A cash-paid invoice normally gets
        // SP_MakeFactorFinalSendFund and a store invoice SP_MakeFactorFinal; when other is true
        // the two are swapped, so each mode also meets the procedure of its counterpart.
        procedure =
            cashPaid != other ? QStringLiteral("SP_MakeFactorFinalSendFund") : QStringLiteral("SP_MakeFactorFinal");
        break;
    case invoices::StoreFinal:
        // SP_MakeFactorTaeed is listed twice and so takes two of the four places; each of the
        // other two commands has one.
        procedure =
            s.oneOf(QList<QString>{QStringLiteral("SP_MakeFactorTaeed"), QStringLiteral("SP_MakeFactorTaeed"),
                                   QStringLiteral("SP_MakeFactorEbtal"), QStringLiteral("SP_SetFactorChanges")});
        break;
    case invoices::StoreApproved:
        // With other set, an invoice that is approved already is sent through approval again;
        // otherwise it is voided.
        procedure = other ? QStringLiteral("SP_MakeFactorTaeed") : QStringLiteral("SP_MakeFactorEbtal");
        break;
    default:
        // Each status outside the three cases above ends here unless other was drawn, and then the
        // finalising command is sent to an invoice that has left the temporary status.
        if (!other)
            return s.skip(QStringLiteral("no status command at void or issued"));
        procedure = QStringLiteral("SP_MakeFactorFinal");
    }
    // commandArgs rereads the status from the same row, so the label and the Vaziyat argument
    // agree.
    s.call(QStringLiteral("store invoice %1 (%2)").arg(invoice->key(u"FactorSN").toString()).arg(status), procedure,
           commandArgs(s, *invoice));
}

// "تغيير ماليات/عوارض": the invoice's tax and duties set to an amount.
void taxStatement(WriteStep &s)
{
    // The accountant is listed twice for extra weight; the buyer is in the list too.
    s.actAsOneOf({kAccountant, kAccountant, kSuperUser, kBuyer});
    // Unlike the shared query, this one leaves out invoices whose status is not '1', '2' or '3',
    // and it selects Vat to centre the new amount on.
    const auto invoice =
        s.pick(QStringLiteral("SELECT FactorSN, Res4f, Vat, Price FROM tFactor WHERE NoeFactorID IN (1.842, 2.842)"
                              " AND Res4f IN ('1', '2', '3') ORDER BY DateSabt DESC, FactorSN DESC"));
    if (!invoice)
        return s.skip(QStringLiteral("no store invoice"));
    // Starts from the same three arguments as a status command and adds the amount to them.
    QVariantMap args = commandArgs(s, *invoice);
    // A default Decimal is zero, so part of the calls ask for no tax at all; the rest stay close
    // to the present tax.
    const Decimal amount = s.chance(30) ? Decimal() : s.amountNear(invoice->decimal(u"Vat"));
    args.insert(QStringLiteral("Amount"), amount.toString());
    s.call(QStringLiteral("tax of store invoice %1").arg(invoice->key(u"FactorSN").toString()),
           QStringLiteral("usp_k_tfactorhaEditVat"), args);
}

} // namespace

// A written authorisation to send a final store invoice back to temporary
// entered, as the authorisations screen saves it.
void enterAuthorisation(WriteStep &s)
{
    // The acting user is not set here: authorisation chooses one before it calls this function,
    // and any other caller has to do the same. Invoices at '2' come first, yet the rest can also
    // be drawn, so an authorisation may name an invoice that is not final.
    const auto invoice =
        s.pick(QStringLiteral("SELECT FactorSN, KelvandarID, SaderKonandehID FROM tFactor"
                              " WHERE NoeFactorID IN (1.842, 2.842) ORDER BY CASE WHEN Res4f = '2' THEN 0 ELSE 1 END,"
                              " DateSabt DESC, FactorSN DESC"));
    if (!invoice)
        return s.skip(QStringLiteral("no store invoice"));
    // The unit and the supplier are copied from the invoice, so the authorisation agrees with the
    // invoice it names. Status 1 is what authorisation later looks for when it makes one final.
    s.insertRow(QStringLiteral("authorisation for invoice %1").arg(invoice->key(u"FactorSN").toString()),
                authorisations(),
                {{QStringLiteral("FactorChangeId"), kv(site())},
                 {QStringLiteral("KelvandarId"), kv(invoice->key(u"KelvandarID"))},
                 {QStringLiteral("PeymankarId"), kv(invoice->key(u"SaderKonandehID"))},
                 {QStringLiteral("FactorId"), kv(invoice->key(u"FactorSN"))},
                 {QStringLiteral("Date"), today()},
                 {QStringLiteral("Status"), 1}});
}

namespace {

// A written authorisation entered, or one made final.
void authorisation(WriteStep &s)
{
    // The user is set before the branch, so it holds for entering an authorisation as well as for
    // making one final.
    s.actAsOneOf({kSuperUser, kSuperUser, kAccountant});
    if (s.chance(60))
        return enterAuthorisation(s);
    // Only rows still at Status 1 qualify, highest key first. With none there the write is
    // skipped; it does not fall back to entering one.
    const auto row = s.pick(
        QStringLiteral("SELECT FactorChangeId FROM tFactorChanges WHERE Status = 1 ORDER BY FactorChangeId DESC"));
    if (!row)
        return s.skip(QStringLiteral("no temporary authorisation"));
    // The Status argument is the status the row was picked with, 1, not the one it is to reach.
    s.call(QStringLiteral("authorisation made final"), QStringLiteral("SP_MakeFactorChangesFinal"),
           {{QStringLiteral("FactorChangeId"), kv(row->key(u"FactorChangeId"))}, {QStringLiteral("Status"), 1}});
}

// "حذف كليه رديفها", one line deleted, or the invoice deleted.
void storeDelete(WriteStep &s)
{
    // One of three roles, each with the same weight; the invoice's status plays no part in the
    // choice.
    s.actAsOneOf({kBuyer, kSuperUser, kAccountant});
    const auto invoice = s.pick(kStoreInvoices);
    if (!invoice)
        return s.skip(QStringLiteral("no store invoice"));
    const Key key = invoice->key(u"FactorSN");
    // The three kinds of deletion are equally likely.
    switch (s.below(3)) {
    case 0:
        s.call(QStringLiteral("every line of store invoice %1 deleted").arg(key.toString()),
               QStringLiteral("SP_tFactorHa_DeleteAll"), {{QStringLiteral("FactorSN"), kv(key)}});
        break;
    case 1: {
        // Limited to the lines of the invoice just picked. An invoice without lines ends in a skip
        // and not in a deletion of another invoice's line.
        const auto line = s.pick(
            QStringLiteral("SELECT FactorHaSN FROM tFactorHa WHERE FactorID = ? ORDER BY FactorHaSN"), {kv(key)});
        if (!line)
            return s.skip(QStringLiteral("no line"));
        s.deleteRow(QStringLiteral("store line"), lines(), kv(line->key(u"FactorHaSN")));
        break;
    }
    // The lines are not deleted beforehand, so an invoice that still has some is offered for
    // deletion as it stands.
    default: s.deleteRow(QStringLiteral("store invoice"), headers(), kv(key));
    }
}

} // namespace

// "اصلاحات فاكتور": a correction note of a store invoice entered (its amount
// and day typed, now and then at their edges), or its amount corrected in
// the grid; deleted in rareWrites.
void correctionNote(WriteStep &s)
{
    // The same user acts for entering a note and for correcting one.
    s.actAsOneOf({kBuyer, kBuyer, kAccountant, kSuperUser, kNoRights});
    // Empty either by the draw or because there is no note yet. Both lead to entering a note, so
    // an empty table gets its first one and is not skipped.
    const auto note = s.chance(70)
        ? std::nullopt
        : s.pick(QStringLiteral("SELECT FactorHaEditedSn, Price FROM tFactorHaEdited ORDER BY FactorHaEditedSn DESC"));
    if (!note) {
        const auto invoice = s.pick(kStoreInvoices);
        if (!invoice)
            return s.skip(QStringLiteral("no store invoice"));
        // The amount and the day are drawn separately, so both may lie at an edge in one note.
        // correctionEdges, in contrast, moves only one of them at a time.
        s.insertRow(QStringLiteral("correction of invoice %1").arg(invoice->key(u"FactorSN").toString()), corrections(),
                    {{QStringLiteral("FactorHaEditedSn"), kv(site())},
                     {QStringLiteral("FactorId"), kv(invoice->key(u"FactorSN"))},
                     {QStringLiteral("FactorNo"), QStringLiteral("E-%1").arg(s.below(1000))},
                     {QStringLiteral("Price"), dv(s.chance(25) ? s.edgeAmount() : s.amountNear(Decimal(1000000)))},
                     {QStringLiteral("Date"), s.chance(40) ? s.edgeDay() : someDay(s)},
                     {QStringLiteral("Dsc"), QStringLiteral("اصلاح مبلغ")},
                     {QStringLiteral("Status"), 1}});
        // Needed because the update below reads the note, which is empty on this path.
        return;
    }
    // Only the amount changes, near its present value; the day and the invoice stay as entered.
    s.updateRow(QStringLiteral("correction note"), corrections(), kv(note->key(u"FactorHaEditedSn")),
                {{QStringLiteral("Price"), dv(s.amountNear(note->decimal(u"Price")))}});
}

// Gathers the writes on store invoices under their labels. Their functions sit in unnamed
// namespaces, so other source files reach them through this list, and a new write takes part only
// once it is entered here. The correction notes have their own list in correctionWrites.
QList<RandomWrite> storeWrites()
{
    return {
        {QStringLiteral("new store invoice"), 4, false, newStore},
        {QStringLiteral("store line"), 4, true, storeLine},
        {QStringLiteral("store header"), 3, true, storeHeader},
        {QStringLiteral("store pricing"), 4, true, price},
        {QStringLiteral("store status"), 6, true, storeStatus},
        {QStringLiteral("store tax"), 2, true, taxStatement},
        {QStringLiteral("authorisation"), 2, false, authorisation},
        {QStringLiteral("store deleted"), 1, true, storeDelete},
    };
}

// The amount and the day of a correction note typed at each of their edges
// on a store invoice, one note each, as the buyer or the super user types
// them into the notes grid (those past an edge refused).
void correctionEdges(WriteStep &s)
{
    // One user and one invoice serve for all ten inserts, so a difference in outcome does not come
    // from a change of either.
    s.actAsOneOf({kBuyer, kSuperUser});
    const auto invoice = s.pick(kStoreInvoices);
    if (!invoice)
        return s.skip(QStringLiteral("no store invoice"));
    // The first three are zero, the smallest positive step and 99999999999.9999; the last two lie
    // just outside, one step below zero and 0.0001 above the largest. Decimal::parse is
    // dereferenced unchecked, so each literal must be a valid number.
    const QList<QVariant> prices{dv(Decimal()), dv(Decimal::fromUnits(1)), dv(*Decimal::parse(u"99999999999.9999")),
                                 dv(Decimal::fromUnits(-1)), dv(*Decimal::parse(u"100000000000"))};
    // 12991229 falls in the year before 13000101, and 14051301 names a thirteenth month. The list
    // must stay as long as the prices, since one index walks both.
    const QList<QVariant> days{QString(), QStringLiteral("13000101"), QStringLiteral("14991229"),
                               QStringLiteral("12991229"), QStringLiteral("14051301")};
    // Two notes per index: first the price at its edge with today's date, then the day at its edge
    // with a price of 1000000. Keeping the other value ordinary means the result of an insert
    // tells about one edge alone. Five indexes make ten notes.
    for (int i = 0; i < prices.size(); ++i)
        for (const bool price : {true, false})
            s.insertRow(QStringLiteral("correction of invoice %1 at an edge").arg(invoice->key(u"FactorSN").toString()),
                        corrections(),
                        {{QStringLiteral("FactorHaEditedSn"), kv(site())},
                         {QStringLiteral("FactorId"), kv(invoice->key(u"FactorSN"))},
                         {QStringLiteral("FactorNo"), QStringLiteral("E-%1").arg(s.below(1000))},
                         {QStringLiteral("Price"), price ? prices.at(i) : dv(Decimal(1000000))},
                         {QStringLiteral("Date"), price ? QVariant(today()) : days.at(i)},
                         {QStringLiteral("Dsc"), QStringLiteral("اصلاح مبلغ")},
                         {QStringLiteral("Status"), 1}});
}

// Kept apart from storeWrites, so a caller can take the correction notes with or without the other
// store writes.
QList<RandomWrite> correctionWrites()
{
    return {
        {QStringLiteral("correction note at its edges"), 2, false, correctionEdges},
        {QStringLiteral("correction note"), 2, false, correctionNote},
    };
}

} // namespace testsupport::invoicewrites
