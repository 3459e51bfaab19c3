// The invoice writes that reach further than a screen's usual road: every
// header column of every family, the ones no screen writes after drafting
// too (supplier, currency, type, unit, family, receipt, contract), values at
// and past every column's bounds (amounts, percentages, days), and the
// reference data the invoices judge their rows by (the suppliers' parties
// and their standing in the unit, the cost, duty and operation types). Each
// as a user with the rights, the super user or a user without them would
// write it.

#include "support/writes/InvoiceWrites.h"

#include "db/Database.h"
#include "invoices/InvoiceRules.h"

namespace testsupport::invoicewrites {

namespace {

using Target = rowkit::RowWriter::Target;

// Every invoice, newest first, temporary ones before the others.
const QString kInvoices =
    QStringLiteral("SELECT FactorSN, NoeFactorID, Res2f, Res4f, SaderKonandehID, Date FROM tFactor"
                   " ORDER BY CASE WHEN Res4f = '1' THEN 0 ELSE 1 END, DateSabt DESC, FactorSN DESC");

// Tells which set of amount columns headerColumn may write. The null check comes before the key is
// read, so an invoice without a type counts as not being of the store kind.
bool isStore(const PickedRow &invoice)
{
    const QVariant mode = invoice.value(u"NoeFactorID");
    return !mode.isNull() && mode.isValid() && invoices::isStoreMode(invoice.key(u"NoeFactorID"));
}

// An amount a user could type, or one at or past the column's bounds.
QVariant someAmount(WriteStep &s, Decimal near)
{
    // Half of the draws ignore `near` and go to the column's edge; the rest stay around it, where
    // the amount is plausible and other rules get their turn.
    return dv(s.chance(50) ? s.edgeAmount() : s.amountNear(near));
}

// A day a user could type against `day`, or one that is no day.
QString someDayNear(WriteStep &s, const QString &day)
{
    // An empty `day` would give dayNear nothing to start from, so today stands in for it. Four
    // draws in ten skip `day` altogether for an edge day.
    return s.chance(40) ? s.edgeDay() : s.dayNear(day.isEmpty() ? today() : day);
}

// A header column of any invoice, of those no screen changes after the
// invoice was drafted too.
void headerColumn(WriteStep &s)
{
    // The super user is listed twice among five, and a user without rights is among them, so the
    // same column writes are also tried where the rights should stop them.
    s.actAsOneOf({kBuyer, kAccountant, kSuperUser, kSuperUser, kNoRights});
    const auto invoice = s.pick(kInvoices);
    if (!invoice)
        return s.skip(QStringLiteral("no invoice"));
    const Key key = invoice->key(u"FactorSN");
    // The map stays empty when a case finds no row to refer to. The check after the switch relies
    // on that, so a new case must insert only what it really found.
    QVariantMap changed;
    QString what;
    // Twelve draws, 0 to 11: the cases cover 0 to 10 and the default takes 11. A new case needs a
    // higher count here, or it takes the default's only draw.
    switch (s.below(12)) {
    case 0:
        if (const auto supplier = supplierOfUnit(s))
            changed.insert(QStringLiteral("SaderKonandehID"), kv(*supplier));
        what = QStringLiteral("supplier");
        break;
    case 1: {
        // Currency and rate change in one write: either key 2.111 with a rate, or both null.
        // Splitting them would leave a rate without its currency, or the reverse, between two
        // writes.
        const bool dollars = s.chance(60);
        changed.insert(QStringLiteral("CurrencyID"), dollars ? kv(Key::parse(u"2.111").value()) : QVariant());
        changed.insert(QStringLiteral("NerkhArz"), dollars ? someAmount(s, Decimal(500000)) : QVariant());
        what = QStringLiteral("currency");
        break;
    }
    case 2: {
        // The query has no condition on the invoice, so the type drawn may belong to another kind
        // than the invoice's present one.
        const auto type = s.pick(QStringLiteral("SELECT NoeFactorSN FROM tNoeFactor ORDER BY NoeFactorSN DESC"));
        if (type)
            changed.insert(QStringLiteral("NoeFactorID"), kv(type->key(u"NoeFactorSN")));
        what = QStringLiteral("type");
        break;
    }
    case 3:
        // The unit is drawn without looking at the invoice's own, so the write may also put back
        // the unit it already has.
        changed.insert(QStringLiteral("KelvandarID"), kv(Key::parse(s.chance(50) ? u"2.101" : u"1.101").value()));
        what = QStringLiteral("unit");
        break;
    case 4:
        // A quarter of the draws clear the column. Of the rest nine in ten give 1 to 3 and one in
        // ten gives 7, a value outside that range: about 67.5% and 7.5% of all draws. The number
        // is written as text.
        changed.insert(QStringLiteral("Res2f"),
                       s.chance(25) ? QVariant() : QVariant(QString::number(s.chance(90) ? 1 + s.below(3) : 7)));
        what = QStringLiteral("family");
        break;
    case 5: {
        // The receipt is taken from the whole view, not matched to the invoice's supplier or unit,
        // so a mismatched pair can be written for the rules to judge.
        const auto receipt = s.pick(QStringLiteral("SELECT SanadId FROM vw_Sanad ORDER BY SanadId DESC"));
        if (receipt)
            changed.insert(QStringLiteral("SanadId"), kv(receipt->key(u"SanadId")));
        what = QStringLiteral("receipt");
        break;
    }
    case 6: {
        // Contract and party are looked up independently of each other: they need not match, and
        // if only one is found that one is still written alone.
        const auto contract = s.pick(QStringLiteral("SELECT GharardadSN FROM vw_Gharardad ORDER BY GharardadSN DESC"));
        if (contract)
            changed.insert(QStringLiteral("GharardadID"), kv(contract->key(u"GharardadSN")));
        if (const auto party = supplierOfUnit(s))
            changed.insert(QStringLiteral("TahvilGirandehID"), kv(*party));
        what = QStringLiteral("contract and party of the economic code");
        break;
    }
    case 7:
        // The new day is taken around the invoice's present date, so small shifts are tried as
        // well as days at the calendar's ends.
        changed.insert(QStringLiteral("Date"), someDayNear(s, invoice->text(u"Date")));
        what = QStringLiteral("date");
        break;
    case 8:
        // Both columns are typed against the invoice's Date, not their own present value, which
        // puts them a little before or after the invoice day.
        changed.insert(s.chance(50) ? QStringLiteral("Res3f") : QStringLiteral("DateSabt"),
                       someDayNear(s, invoice->text(u"Date")));
        what = QStringLiteral("delivery or registration day");
        break;
    case 9:
        // Six draws in ten take a percentage edge; the others are whole percentages from 0 to 100,
        // both ends included.
        changed.insert(QStringLiteral("darsadehazineh"), dv(s.chance(60) ? s.edgePercent() : Decimal(s.below(101))));
        what = QStringLiteral("transport percent");
        break;
    case 10: {
        // The two lists share no column. The invoice's kind picks the list, so an amount lands in
        // a column its own kind uses; a column added to one list is never tried on the other kind.
        const QString column = isStore(*invoice)
            ? s.oneOf(QList<QString>{QStringLiteral("vDiscount"), QStringLiteral("SupplierPrice"),
                                     QStringLiteral("SupplierDisCount"), QStringLiteral("SupplierVat"),
                                     QStringLiteral("SupplierGrassPrice")})
            : s.oneOf(QList<QString>{QStringLiteral("JameKol"), QStringLiteral("Takhfif"), QStringLiteral("PrePayment"),
                                     QStringLiteral("TotalPrice"), QStringLiteral("Discount")});
        changed.insert(column, someAmount(s, somePrice(s)));
        what = column;
        break;
    }
    default:
        // A status no command gives, or of the other family's scale.
        changed.insert(QStringLiteral("Res4f"), QString::number(s.below(8)));
        // The status goes in as a plain column value from 0 to 7, written as text, through the
        // same row update as the other columns and not through a status command.
        what = QStringLiteral("status typed");
    }
    // Reached empty only when the row a case wanted to refer to was not there; the step is then
    // recorded as skipped instead of sending an update without columns.
    if (changed.isEmpty())
        return s.skip(QStringLiteral("nothing to write"));
    s.updateRow(QStringLiteral("invoice %1: %2").arg(key.toString(), what), headers(), kv(key), changed);
}

// A figure or day of a line, link, cost, duty or allocation written at or
// past its column's bounds.
void childEdge(WriteStep &s)
{
    // No user without rights is listed here, unlike for the header, and the super user fills two
    // of the four places, so these writes mostly test the bounds and not the permissions.
    s.actAsOneOf({kBuyer, kAccountant, kSuperUser, kSuperUser});
    switch (s.below(6)) {
    case 0: {
        // Lines of invoices in status 1 or 2 sort first and newer lines before older ones. The
        // join also drops lines whose invoice does not exist.
        const auto line =
            s.pick(QStringLiteral("SELECT h.FactorHaSN, h.Tedad, h.Vat FROM tFactorHa h INNER JOIN tFactor f"
                                  " ON f.FactorSN = h.FactorID ORDER BY CASE WHEN f.Res4f IN ('1', '2') THEN 0 ELSE 1"
                                  " END, h.FactorHaSN DESC"));
        if (!line)
            return s.skip(QStringLiteral("no line"));
        // One column changes per write, so a refusal can be traced to that column, which the label
        // names.
        const QString column =
            s.oneOf(QList<QString>{QStringLiteral("Tedad"), QStringLiteral("Fee"), QStringLiteral("GheymateVahed"),
                                   QStringLiteral("Vat"), QStringLiteral("SupplierPrice"), QStringLiteral("DisCount")});
        s.updateRow(QStringLiteral("line %1: %2 at an edge").arg(line->key(u"FactorHaSN").toString(), column), lines(),
                    kv(line->key(u"FactorHaSN")), {{column, dv(s.edgeAmount())}});
        return;
    }
    case 1: {
        const auto link = s.pick(QStringLiteral("SELECT FactorHaXSanadSN, Date FROM tFactorHaXSanad"
                                                " ORDER BY FactorHaXSanadSN DESC"));
        if (!link)
            return s.skip(QStringLiteral("no receipt link"));
        // One flag picks both the column and the value. The two choices below must stay in step,
        // or a day would be written into the quantity or an amount into the day.
        const bool day = s.chance(30);
        s.updateRow(QStringLiteral("receipt link %1 at an edge").arg(link->key(u"FactorHaXSanadSN").toString()),
                    links(), kv(link->key(u"FactorHaXSanadSN")),
                    {{day ? QStringLiteral("Date") : QStringLiteral("Meghdar"),
                      day ? QVariant(s.edgeDay()) : dv(s.edgeAmount())}});
        return;
    }
    case 2: {
        const auto cost =
            s.pick(QStringLiteral("SELECT HazinehFactorSN, Date FROM tHazinehFactor ORDER BY HazinehFactorSN DESC"));
        if (!cost)
            return s.skip(QStringLiteral("no cost"));
        QVariantMap changed;
        // The amount and the cheque day are always at an edge; only the cost's own date may also
        // fall near its present value.
        switch (s.below(3)) {
        case 0: changed.insert(QStringLiteral("Mablagh"), dv(s.edgeAmount())); break;
        case 1: changed.insert(QStringLiteral("ChequeDate"), s.edgeDay()); break;
        default: changed.insert(QStringLiteral("Date"), someDayNear(s, cost->text(u"Date")));
        }
        s.updateRow(QStringLiteral("cost %1 at an edge").arg(cost->key(u"HazinehFactorSN").toString()), costs(),
                    kv(cost->key(u"HazinehFactorSN")), changed);
        return;
    }
    case 3: {
        const auto duty =
            s.pick(QStringLiteral("SELECT AvarezeFactorSN FROM tAvarezeFactor ORDER BY AvarezeFactorSN DESC"));
        if (!duty)
            return s.skip(QStringLiteral("no duty"));
        // A duty has a single figure to test, so neither column nor value kind is drawn.
        s.updateRow(QStringLiteral("duty %1 at an edge").arg(duty->key(u"AvarezeFactorSN").toString()), duties(),
                    kv(duty->key(u"AvarezeFactorSN")), {{QStringLiteral("Mablagh"), dv(s.edgeAmount())}});
        return;
    }
    case 4: {
        // Any allocation may be drawn, whatever the state of what it belongs to; only its quantity
        // is touched.
        const auto allocation = s.pick(QStringLiteral("SELECT ReceiverID FROM tReceiver ORDER BY ReceiverID DESC"));
        if (!allocation)
            return s.skip(QStringLiteral("no allocation"));
        s.updateRow(QStringLiteral("allocation %1 at an edge").arg(allocation->key(u"ReceiverID").toString()),
                    allocations(), kv(allocation->key(u"ReceiverID")), {{QStringLiteral("qnty"), dv(s.edgeAmount())}});
        return;
    }
    default: {
        // The only child without an amount here: its day goes through someDayNear, so it is an
        // edge day four times in ten and otherwise lies near the present one.
        const auto settlement =
            s.pick(QStringLiteral("SELECT TankhahSN, TankhahDate FROM tTankhah ORDER BY TankhahSN DESC"));
        if (!settlement)
            return s.skip(QStringLiteral("no settlement"));
        s.updateRow(QStringLiteral("settlement %1 day").arg(settlement->key(u"TankhahSN").toString()), settlements(),
                    kv(settlement->key(u"TankhahSN")),
                    {{QStringLiteral("TankhahDate"), someDayNear(s, settlement->text(u"TankhahDate"))}});
    }
    }
}

// The reference data the invoices judge their rows by, as the screens of
// the suppliers' subsystem write it.
void referenceData(WriteStep &s)
{
    // The super user fills two of the three places; the buyer is the one ordinary user who tries
    // these tables.
    s.actAsOneOf({kSuperUser, kSuperUser, kBuyer});
    switch (s.below(5)) {
    case 0: {
        // A supplier's party in the warehouse: the receipts his invoices
        // take, the documents his requests deduct.
        const auto supplier = s.pick(QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY CASE WHEN EXISTS"
                                                    " (SELECT 1 FROM tFactor f WHERE f.SaderKonandehID = PeymankarSN)"
                                                    " THEN 0 ELSE 1 END, PeymankarSN DESC"));
        // Suppliers that already have an invoice sort first, so the change tends to matter to rows
        // the run can judge. The party is drawn on its own from all parties, whichever supplier
        // was picked.
        const auto party =
            s.pick(QStringLiteral("SELECT TarafeSanadSN FROM Anbar.aTarafeSanad ORDER BY TarafeSanadSN"));
        // Both are needed before the write, even though the party may still be replaced by null
        // below.
        if (!supplier || !party)
            return s.skip(QStringLiteral("no supplier or party"));
        // In 15 draws of 100 the supplier loses his party, so invoices also meet a supplier who
        // has none.
        s.updateRow(QStringLiteral("supplier %1's party").arg(supplier->key(u"PeymankarSN").toString()),
                    plainTarget("tPeymankar", "PeymankarSN"), kv(supplier->key(u"PeymankarSN")),
                    {{QStringLiteral("TarafeSanadID"), s.chance(15) ? QVariant() : kv(party->key(u"TarafeSanadSN"))}});
        return;
    }
    case 1: {
        // Only links of the one unit that tehran() names are touched; standings in other units
        // stay as they were.
        const auto link = s.pick(QStringLiteral("SELECT KelvandarXPeymankarSN FROM tKelvandarXPeymankar"
                                                " WHERE KelvandarID = ? ORDER BY PeymankarID"),
                                 {kv(tehran())});
        if (!link)
            return s.skip(QStringLiteral("no supplier of the unit"));
        // The standing is 0 or 1 here, whereas the operation type's column of the same name takes
        // 1 or 2 further down.
        s.updateRow(QStringLiteral("supplier's standing in the unit"),
                    plainTarget("tKelvandarXPeymankar", "KelvandarXPeymankarSN"),
                    kv(link->key(u"KelvandarXPeymankarSN")), {{QStringLiteral("Res2f"), s.below(2)}});
        return;
    }
    case 2: {
        const auto type = s.pick(QStringLiteral("SELECT HazinehSN FROM tHazineh ORDER BY HazinehSN"));
        if (!type)
            return s.skip(QStringLiteral("no cost type"));
        // The flag's spelling matters: the comparison below is case-sensitive and shifts the draw
        // by one only for res2f. A draw of 0 gives 1 there and 0 for the other two flags.
        const QString flag = s.oneOf(
            QList<QString>{QStringLiteral("res2f"), QStringLiteral("IN_Factor"), QStringLiteral("IN_DarkhastCheck")});
        // res2f: 1 active, 2 not; the IN_ flags 0 or 1.
        s.updateRow(QStringLiteral("cost type's %1").arg(flag), plainTarget("tHazineh", "HazinehSN"),
                    kv(type->key(u"HazinehSN")), {{flag, s.below(2) + (flag == u"res2f" ? 1 : 0)}});
        return;
    }
    case 3: {
        const auto duty = s.pick(QStringLiteral("SELECT NoeAvarezSN FROM tNoeAvarez ORDER BY NoeAvarezSN"));
        if (!duty)
            return s.skip(QStringLiteral("no duty type"));
        // The result is kept because only an accepted change is noted in RunChangedDutyType; after
        // a refusal the percentage is unchanged and the tolerance check must go on covering the
        // type. The NOT EXISTS keeps one row per type when it is changed again, which is why the
        // key is bound twice. Ordinary draws run from 0 to 19.
        const auto r =
            s.updateRow(QStringLiteral("duty type's percent"), plainTarget("tNoeAvarez", "NoeAvarezSN"),
                        kv(duty->key(u"NoeAvarezSN")),
                        {{QStringLiteral("Darsad"), dv(s.chance(50) ? s.edgePercent() : Decimal(s.below(20)))}});
        // The final invoices keep the duties they were made final with; the
        // tolerance check leaves the type's duties from here on.
        if (r.ok)
            s.db().exec(QStringLiteral("INSERT INTO RunChangedDutyType (NoeAvarezSN) SELECT ? WHERE NOT EXISTS"
                                       " (SELECT 1 FROM RunChangedDutyType WHERE NoeAvarezSN = ?)"),
                        {kv(duty->key(u"NoeAvarezSN")), kv(duty->key(u"NoeAvarezSN"))});
        return;
    }
    default: {
        // The standing is drawn as 1 or 2 without reading the present one, so about half of the
        // writes may leave it as it was.
        const auto operation = s.pick(QStringLiteral("SELECT NoeAmaliatSN FROM tNoeAmaliat ORDER BY NoeAmaliatSN"));
        if (!operation)
            return s.skip(QStringLiteral("no operation type"));
        s.updateRow(QStringLiteral("operation type's standing"), plainTarget("tNoeAmaliat", "NoeAmaliatSN"),
                    kv(operation->key(u"NoeAmaliatSN")), {{QStringLiteral("Res2f"), 1 + s.below(2)}});
    }
    }
}

} // namespace

// The weights add up to 7, so among these three a header column is meant to come up three times in
// seven and each of the others twice. The functions hold no state between calls: each picks its
// rows afresh from the database, so the writes may run in any order.
QList<RandomWrite> edgeWrites()
{
    return {
        {QStringLiteral("invoice header column"), 3, true, headerColumn},
        {QStringLiteral("child figure at an edge"), 2, true, childEdge},
        {QStringLiteral("reference data"), 2, false, referenceData},
    };
}

} // namespace testsupport::invoicewrites
