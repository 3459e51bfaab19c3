/*
 * Works out what an invoice is worth from its stored rows, judges typed figures against that, and
 * stores the payable. Each calculation first reads the header, which fixes the family and with it
 * the columns and the way lines are summed; store invoices drop out there. The sums are read
 * afresh from the database on each call, so nothing is cached between calls. A row about to be
 * deleted is still stored at that moment, so the caller names it in Leaving to have it left out.
 */
#include "invoices/InvoiceAmounts.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/NumberFormat.h"
#include "db/WriteGuards.h"
#include "invoices/InvoiceLock.h"
#include "invoices/InvoicePayer.h"
#include "invoices/InvoiceRules.h"

#include <QHash>

namespace invoices::amounts {

namespace {

using db::kv;
using db::kvOrZero;

// Unit petty-cash invoices price their lines and keep their typed total,
// discount and payable in TotalPrice, Discount and Price.
const QString kUnitPettyCash = QStringLiteral("2");

struct Head {
    QString family;
    std::optional<Decimal> typed;   // nothing while the box was left empty
    Decimal discount;
};

// Gives nothing both for a missing invoice and for a store invoice, so callers cannot tell the two
// apart and treat both as having no money to judge.
std::optional<Head> headOf(db::Database &db, Key invoice)
{
    const db::RecordSet rs = db.query(QStringLiteral("SELECT NoeFactorID, Res2f, JameKol, Takhfif, TotalPrice, Discount"
                                                     " FROM tFactor WHERE FactorSN = ?"),
                                      {kv(invoice)});
    if (rs.isEmpty() || isStoreMode(rs.key(0, u"NoeFactorID")))
        return std::nullopt;
    Head h;
    h.family = rs.text(0, u"Res2f").trimmed();
    const bool unit = h.family == kUnitPettyCash;
    // NULL stays apart from a typed 0: a stored 0 is compared with the lines and refused when they
    // add up to 500, while NULL is not compared at all.
    if (const QVariant typed = rs.value(0, unit ? u"TotalPrice" : u"JameKol"); !typed.isNull())
        h.typed = Decimal::fromVariantOrZero(typed);
    h.discount = rs.decimal(0, unit ? u"Discount" : u"Takhfif");
    return h;
}

Decimal total(db::Database &db, Key invoice, const QString &family, const Leaving &leaving)
{
    // The key bound for the leaving line must not be NULL, because in SQL a <> comparison with
    // NULL is never true and would drop every line from the sum.
    const db::RecordSet lines = db.query(QStringLiteral("SELECT FactorHaSN, Tedad, Fee, GheymateVahed, res2f FROM tFactorHa"
                                                        " WHERE FactorID = ? AND FactorHaSN <> ?"),
                                         {kv(invoice), kvOrZero(leaving.line)});
    // Lines of 3 x 1500 and 2 x 250 give 5000; GheymateVahed is not used for this family.
    if (family == kUnitPettyCash) {
        Decimal sum;
        for (int r = 0; r < lines.rowCount(); ++r)
            sum += lines.decimal(r, u"Tedad") * lines.decimal(r, u"Fee");
        return sum;
    }
    // Purchase lines in operations mode 2 are the sum of their operations.
    QHash<qint64, Decimal> operations;
    if (family.isEmpty()) {
        const db::RecordSet ops = db.query(QStringLiteral("SELECT o.FactorHaID, o.Mablagh FROM tFactorHaAmaliat o"
                                                          " INNER JOIN tFactorHa h ON h.FactorHaSN = o.FactorHaID"
                                                          " WHERE h.FactorID = ? AND o.FactorHaAmaliatSN <> ?"),
                                           {kv(invoice), kvOrZero(leaving.operation)});
        for (int r = 0; r < ops.rowCount(); ++r)
            operations[ops.key(r, u"FactorHaID").units()] += ops.decimal(r, u"Mablagh");
    }
    Decimal sum;
    for (int r = 0; r < lines.rowCount(); ++r) {
        // This res2f is the line's own mode, not the header's family, though both use the text 2.
        // A mode 2 line with operations of 400 and 250 counts 650 whatever its GheymateVahed
        // holds, and one without operations counts zero.
        const bool several = family.isEmpty() && lines.text(r, u"res2f").trimmed() == QStringLiteral("2");
        sum += several ? operations.value(lines.key(r, u"FactorHaSN").units()) : lines.decimal(r, u"GheymateVahed");
    }
    return sum;
}

Decimal duties(db::Database &db, Key invoice, const Leaving &leaving)
{
    Decimal sum;
    const db::RecordSet rs = db.query(QStringLiteral("SELECT Mablagh FROM tAvarezeFactor WHERE FactorID = ? AND AvarezeFactorSN <> ?"),
                                      {kv(invoice), kvOrZero(leaving.duty)});
    for (int r = 0; r < rs.rowCount(); ++r)
        sum += rs.decimal(r, u"Mablagh");
    return sum;
}

} // namespace

// Zero can mean no lines, a missing invoice or a store invoice.
Decimal linesTotal(db::Database &db, Key invoice, const Leaving &leaving)
{
    const auto h = headOf(db, invoice);
    return h ? total(db, invoice, h->family, leaving) : Decimal();
}

std::optional<Decimal> amountBeforeDuties(db::Database &db, Key invoice, const Leaving &leaving)
{
    const auto h = headOf(db, invoice);
    if (!h)
        return std::nullopt;
    return total(db, invoice, h->family, leaving) - h->discount;
}

// The typed argument wins over the stored total. An invoice without lines is not exempt here: a
// typed 500 against a lines total of 0 is refused.
std::optional<QString> typedTotalRefusal(db::Database &db, Key invoice, std::optional<Decimal> typed, const Leaving &leaving)
{
    const auto h = headOf(db, invoice);
    if (!h || !(typed || h->typed))
        return std::nullopt;
    const Decimal given = typed ? *typed : *h->typed, lines = total(db, invoice, h->family, leaving);
    if (given == lines)
        return std::nullopt;
    return QStringLiteral("جمع كل رديف (%1) با جمع مبالغ رديفهاي فاكتور (%2) برابر نيست")
        .arg(NumberFormat::format(given, u"#,##0.####"), NumberFormat::format(lines, u"#,##0.####"));
}

QString negativeDiscountMessage() { return QStringLiteral("مبلغ تخفيف نمي تواند منفي باشد"); }

std::optional<QString> finalMoneyRefusal(db::Database &db, Key invoice, std::optional<Decimal> discount, const Leaving &leaving)
{
    const auto h = headOf(db, invoice);
    if (!h)
        return std::nullopt;
    const Decimal given = discount ? *discount : h->discount, lines = total(db, invoice, h->family, leaving);
    if (given.isNegative())
        return negativeDiscountMessage();
    if (given > lines)
        return QStringLiteral("تخفيف فاكتور (%1) از جمع مبالغ رديفهاي آن (%2) بيشتر است")
            .arg(NumberFormat::format(given, u"#,##0.####"), NumberFormat::format(lines, u"#,##0.####"));
    // The discount is no larger than the lines total by now, so only duties that sum below zero
    // can lead here: 1000 - 900 + (-150) = -50.
    if ((lines - given + duties(db, invoice, leaving)).isNegative())
        return QStringLiteral("مبلغ پرداختي فاكتور منفي مي شود");
    return std::nullopt;
}

std::optional<QString> negativeDiscountRefusal(const db::GuardedWrite &w, QStringView column)
{
    if (w.op == db::GuardedWrite::Delete || !w.changes(column) || !Decimal::fromVariantOrZero(w.value(column)).isNegative())
        return std::nullopt;
    return negativeDiscountMessage();
}

// An invoice without lines passes, so its total can be typed before the lines are entered.
std::optional<QString> typedTotalWriteRefusal(db::Database &db, Key invoice, const db::GuardedWrite &w, QStringView column)
{
    if (w.op != db::GuardedWrite::Update || !w.changes(column)
        || db.scalar(QStringLiteral("SELECT COUNT(*) FROM tFactorHa WHERE FactorID = ?"), {kv(invoice)}).toInt() == 0)
        return std::nullopt;
    const QVariant typed = w.value(column);
    // A cleared total has to leave here, since the conversion below would turn it into 0 and have
    // it refused against the lines.
    if (typed.isNull() || (typed.typeId() == QMetaType::QString && typed.toString().trimmed().isEmpty()))
        return std::nullopt;
    return typedTotalRefusal(db, invoice, Decimal::fromVariantOrZero(typed));
}

// Takes one lookup for a row under the invoice and a second, through the line, for a row under a
// line. The written parent comes first, so a row being moved resolves to the invoice it goes to.
// Without one, the row must still be stored, so ask before deleting it.
Key invoiceOfChild(db::Database &db, const ChildTable &child, const QVariant &key, const QVariant &writtenParent)
{
    const QString parentColumn = child.underLine ? QStringLiteral("FactorHaID") : QStringLiteral("FactorID");
    QVariant parent = writtenParent;
    if (!parent.isValid() || parent.isNull())
        parent = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                               .arg(parentColumn, QString::fromLatin1(child.table), QString::fromLatin1(child.keyColumn)),
                           {key});
    if (child.underLine)
        parent = db.scalar(QStringLiteral("SELECT FactorID FROM tFactorHa WHERE FactorHaSN = ?"), {parent});
    return Key::fromVariantOrZero(parent);
}

std::optional<Decimal> refreshPayable(db::Database &db, Key invoice, const Leaving &leaving)
{
    // What is read is what another workstation's write to the invoice
    // committed: that write holds the header until it ends.
    lockInvoice(db, invoice);
    const auto h = headOf(db, invoice);
    if (!h)
        return std::nullopt;
    // Lines of 1000, a discount of 100 and duties of 90 give 990.
    const Decimal payable = total(db, invoice, h->family, leaving) - h->discount + duties(db, invoice, leaving);
    // Runs before the UPDATE and its result is not used, so it can stop the write only by
    // throwing, which leaves the stored payable as it was.
    payer::requireCoversRequests(db, invoice, payable);
    if (h->family == kUnitPettyCash)
        db.exec(QStringLiteral("UPDATE tFactor SET Mablagh = ?, Price = ? WHERE FactorSN = ?"),
                {QVariant::fromValue(payable), QVariant::fromValue(payable), kv(invoice)});
    else
        db.exec(QStringLiteral("UPDATE tFactor SET Mablagh = ? WHERE FactorSN = ?"), {QVariant::fromValue(payable), kv(invoice)});
    return payable;
}

} // namespace invoices::amounts
