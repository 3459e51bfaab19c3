/*
 * Judges a purchase or petty-cash invoice by its database rows: a refusal function returns the
 * Persian text of the first broken rule, or nothing, while headerSaveMessages gathers a list.
 * finalisingRefusal goes from the type's row in the unit through line counts, receipt links and
 * quantities to the typed total, and ends in finalMoneyRefusal, which also serves an invoice that
 * is already final. Duties run through dutyRefusal, which sets an amount against proposedDuty and
 * the tolerance from dutyEditing. `leaving` is handed down these chains so that a delete is judged
 * by what would remain. The code here takes no lock itself; the write guards lock a stored
 * invoice's header before they call it.
 */
#include "invoices/PurchaseInvoices.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Preferences.h"
#include "db/Procedures.h"
#include "invoices/InvoiceAmounts.h"
#include "invoices/ReceiptRemainder.h"

#include <QHash>

namespace invoices::purchase {

namespace {

using db::kv;
using db::kvOrZero;

QVariant valueOf(const QVariantMap &values, QStringView column)
{
    // Column names match in any letter case. A missing column comes back as an invalid value,
    // whose toString() is empty, so the header checks treat it like a blank one.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

// A value entered: any number, or a text that is not blank (a number read
// back from the row is no text).
bool given(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    // A numeric 0 counts as given, so a cost percent of 0 passes, while a text of spaces does not.
    return v.metaType().id() != QMetaType::QString || !v.toString().trimmed().isEmpty();
}

bool flag(const db::RecordSet &rs, QStringView column)
{
    // Row 0 is read without a check, so the caller must first rule out an empty result, as
    // typeInUnit does.
    return Decimal::fromVariantOrZero(rs.value(0, column)).units() != 0;
}

} // namespace

Fragment offeredTypes(Key unit)
{
    Fragment f = notStoreMode(QStringLiteral("tNoeFactor.NoeFactorSN"));
    f.text = QStringLiteral("tNoeFactor.NoeFactorSN IN (SELECT NoeFactorID FROM tNoeFactorXKelvandar"
                            " WHERE tNoeFactorXKelvandar.Disabled = 0 AND tNoeFactorXKelvandar.KelvandarID = ?) AND ")
        + f.text;
    // The unit's placeholder stands before those of the store mode condition in the joined text,
    // so its value must come first in the list too.
    f.params.prepend(kv(unit));
    return f;
}

std::optional<TypeInUnit> typeInUnit(db::Database &db, Key type, Key unit)
{
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT Disabled, FactorHa, Sanad, Amaliat, Sefaresh, KalaText"
                                " FROM tNoeFactorXKelvandar WHERE NoeFactorID = ? AND KelvandarID = ?"),
                 {kv(type), kv(unit)});
    // A store mode is refused even when the unit has a row for it.
    if (rs.isEmpty() || isStoreMode(type))
        return std::nullopt;
    // Filled by position: the order must follow TypeInUnit's members, and since they are all bool,
    // a swapped pair would still compile.
    return TypeInUnit{flag(rs, u"Disabled"), flag(rs, u"FactorHa"), flag(rs, u"Sanad"),
                      flag(rs, u"Amaliat"),  flag(rs, u"Sefaresh"), flag(rs, u"KalaText")};
}

int lineCount(db::Database &db, Key invoice, const Leaving &leaving)
{
    // With no leaving line the key is bound as 0, not NULL: a comparison with NULL is true for no
    // row, and the count would drop to 0.
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM tFactorHa WHERE FactorID = ? AND FactorHaSN <> ?"),
                {kv(invoice), kvOrZero(leaving.line)})
        .toInt();
}

int linkedLineCount(db::Database &db, Key invoice, const Leaving &leaving)
{
    // DISTINCT counts a line with three links once, which keeps the result comparable with
    // lineCount. A line whose sole link is leaving drops out; one with another link still counts.
    return db
        .scalar(QStringLiteral("SELECT COUNT(DISTINCT h.FactorHaSN) FROM tFactorHa h"
                               " INNER JOIN tFactorHaXSanad x ON h.FactorHaSN = x.FactorHaID WHERE h.FactorID = ?"
                               " AND h.FactorHaSN <> ? AND x.FactorHaXSanadSN <> ?"),
                {kv(invoice), kvOrZero(leaving.line), kvOrZero(leaving.link)})
        .toInt();
}

int differingLines(db::Database &db, Key invoice, Key supplier, Key unit, const Leaving &leaving)
{
    const QVariant exempt =
        db.scalar(QStringLiteral("SELECT res3f FROM tKelvandarXPeymankar WHERE KelvandarID = ? AND PeymankarID = ?"),
                  {kv(unit), kv(supplier)});
    // A missing row or a NULL does not exempt the supplier; the comparison is skipped for the
    // value 1 alone.
    if (!exempt.isNull() && exempt.toInt() == 1)
        return 0;
    const db::RecordSet lines =
        db.query(QStringLiteral("SELECT FactorHaSN, Tedad FROM tFactorHa WHERE FactorID = ? AND FactorHaSN <> ?"),
                 {kv(invoice), kvOrZero(leaving.line)});
    const db::RecordSet links =
        db.query(QStringLiteral("SELECT x.FactorHaID, x.Meghdar FROM tFactorHaXSanad x"
                                " INNER JOIN tFactorHa h ON h.FactorHaSN = x.FactorHaID WHERE h.FactorID = ?"
                                " AND x.FactorHaXSanadSN <> ?"),
                 {kv(invoice), kvOrZero(leaving.link)});
    // Link quantities summed per line, keyed by the line's key units. Links of a leaving line may
    // be summed too, but do no harm, because the loop below visits the remaining lines.
    QHash<qint64, Decimal> linked;
    for (int r = 0; r < links.rowCount(); ++r)
        linked[links.key(r, u"FactorHaID").units()] += links.decimal(r, u"Meghdar");
    int differing = 0;
    // A line of 10 with links of 6 and 4 agrees; with the link of 6 leaving, 4 remains and the
    // line differs. A line without links is compared with a default Decimal.
    for (int r = 0; r < lines.rowCount(); ++r)
        if (lines.decimal(r, u"Tedad") != linked.value(lines.key(r, u"FactorHaSN").units()))
            ++differing;
    return differing;
}

QString quantitiesReason()
{
    return QStringLiteral("invoice-quantities");
}

bool refusedForQuantities(const db::ProcedureResult &result)
{
    return !result.ok && result.kind == db::RefusalKind::Rule && result.reason == quantitiesReason();
}

std::optional<QString> finalisingRefusal(db::Database &db, Key invoice, const Leaving &leaving, QString *reason)
{
    const db::RecordSet h =
        db.query(QStringLiteral("SELECT NoeFactorID, KelvandarID, SaderKonandehID FROM tFactor WHERE FactorSN = ?"),
                 {kv(invoice)});
    if (h.isEmpty())
        return QStringLiteral("اين فاكتور ديگر وجود ندارد");
    const auto type = typeInUnit(db, h.key(0, u"NoeFactorID"), h.key(0, u"KelvandarID"));
    if (!type)
        return QStringLiteral("اين نوع فاكتور در اين كلوندار تعريف نشده است");
    if (type->disabled)
        return QStringLiteral("اين نوع فاكتور غير فعال شده است");
    const int lines = lineCount(db, invoice, leaving);
    if (type->lines && lines <= 0)
        return QStringLiteral("اين فاكتور بايد رديف داشته باشد");
    // Both counts leave out the same rows. An invoice without lines, where the type allows that,
    // passes as 0 against 0.
    if (type->receipts && linkedLineCount(db, invoice, leaving) != lines)
        return QStringLiteral("تمام رديفهاي اين فاكتور بايد سند انبار داشته باشند");
    if (const auto refusal = receipts::mismatchedLinkRefusal(db, invoice))
        return refusal;
    if (differingLines(db, invoice, h.key(0, u"SaderKonandehID"), h.key(0, u"KelvandarID"), leaving) > 0) {
        // The other returns leave the caller's string untouched, so it should come in empty.
        if (reason)
            *reason = quantitiesReason();
        return QStringLiteral("مقدار وارد شده در رديفهاي فاكتور برابر با مقدار وارده شده در اسناد انبار نيست ");
    }
    if (const auto refusal = amounts::typedTotalRefusal(db, invoice, std::nullopt, leaving))
        return refusal;
    // This is the function of this namespace, which adds the duties to the check in amounts.
    return finalMoneyRefusal(db, invoice, leaving);
}

std::optional<QString> finalMoneyRefusal(db::Database &db, Key invoice, const Leaving &leaving)
{
    if (const auto refusal = amounts::finalMoneyRefusal(db, invoice, std::nullopt, leaving))
        return refusal;
    // Every duty against what its type proposes on the invoice as it is
    // now: a line corrected after a duty was proposed moves the proposal.
    const db::RecordSet duties =
        db.query(QStringLiteral("SELECT NoeAvarezID, Mablagh FROM tAvarezeFactor WHERE FactorID = ?"
                                " AND AvarezeFactorSN <> ? ORDER BY AvarezeFactorSN"),
                 {kv(invoice), kvOrZero(leaving.duty)});
    // Each remaining duty is measured on the invoice less `leaving`, so deleting a line can be
    // refused here: if the base falls from 1000 to 900, a 10 percent duty of 100 faces a proposal
    // of 90.
    for (int r = 0; r < duties.rowCount(); ++r)
        if (const auto refusal =
                dutyRefusal(db, invoice, duties.key(r, u"NoeAvarezID"), duties.decimal(r, u"Mablagh"), leaving))
            return refusal;
    return std::nullopt;
}

QString noLinesMessage()
{
    return QStringLiteral(" فاکتور بدون رديف فاکتور نهايي نمي گردد.");
}

std::optional<QString> pettyCashFinalisingRefusal(db::Database &db, Key invoice, const Leaving &leaving)
{
    if (lineCount(db, invoice, leaving) == 0)
        return noLinesMessage();
    if (const auto refusal = amounts::typedTotalRefusal(db, invoice, std::nullopt, leaving))
        return refusal;
    // Calls the check in amounts directly, so duties are not compared with their proposals for
    // petty cash.
    return amounts::finalMoneyRefusal(db, invoice, std::nullopt, leaving);
}

std::optional<QString> pettyCashFinalRefusal(db::Database &db, Key invoice, const Leaving &leaving)
{
    if (lineCount(db, invoice, leaving) == 0)
        return noLinesMessage();
    return amounts::finalMoneyRefusal(db, invoice, std::nullopt, leaving);
}

std::optional<Decimal> amountBeforeDuties(db::Database &db, Key invoice, const Leaving &leaving)
{
    return amounts::amountBeforeDuties(db, invoice, leaving);
}

std::optional<Decimal> proposedDuty(db::Database &db, Key invoice, Key dutyType, const Leaving &leaving)
{
    // Leaving comes from amounts, so an unqualified call could also find the function of the same
    // name there; the qualifier settles which one is meant.
    const auto base = purchase::amountBeforeDuties(db, invoice, leaving);
    const db::RecordSet type =
        db.query(QStringLiteral("SELECT Darsad FROM tNoeAvarez WHERE NoeAvarezSN = ?"), {kv(dutyType)});
    if (!base || type.isEmpty())
        return std::nullopt;
    // A base of 1,000,000 at 9 percent proposes 90,000.
    return Decimal::mulDiv(*base, type.decimal(0, u"Darsad"), Decimal(100), 0);
}

DutyEditing dutyEditing(db::Database &db)
{
    const db::preferences::Row row = db::preferences::read(db, QStringLiteral("EditAvarez"));
    // With int1 at 0 a tolerance left in int2 is ignored: int1 0 and int2 500 still give 0.
    if (!row.present || row.int1.value_or(0) == 0)
        return {};
    return {true, row.int2.value_or(0)};
}

QString dateAfterTodayMessage()
{
    return QStringLiteral("تاريخ فاكتور از تاريخ روز جلوتر است");
}

QString dutyOutOfRangeMessage()
{
    return QStringLiteral("مقدار عوارض را خارج از حد مجاز وارد نموده ايد");
}

std::optional<QString> dutyRefusal(db::Database &db, Key invoice, Key dutyType, Decimal amount, const Leaving &leaving)
{
    const auto proposal = proposedDuty(db, invoice, dutyType, leaving);
    if (!proposal)
        return QStringLiteral("نوع عوارض انتخاب نشده است");
    const Decimal tolerance = Decimal::fromWhole(dutyEditing(db).tolerance);
    // Both ends are allowed: a proposal of 90,000 with a tolerance of 500 accepts 89,500 to
    // 90,500. With tolerance 0 the amount must equal the proposal.
    if (amount > *proposal + tolerance || amount < *proposal - tolerance)
        return dutyOutOfRangeMessage();
    return std::nullopt;
}

QStringList headerSaveMessages(db::Database &db, const QVariantMap &header, std::optional<Key> invoice,
                               const QString &today)
{
    // The write guards show just the first message, so the order of the checks decides which one
    // the user sees there.
    QStringList messages;
    const QString date = valueOf(header, u"Date").toString().trimmed();
    if (date.isEmpty())
        messages << QStringLiteral(" تاريخ فاکتور وارد نشده است.");
    if (!given(valueOf(header, u"darsadehazineh")))
        messages << QStringLiteral(" ثبت درصد هزينه اجباري ميباشد.");
    // Dates are compared as text, which follows the calendar only while both sides have the same
    // fixed width with the year first.
    if (!date.isEmpty() && date > today)
        messages << dateAfterTodayMessage();
    // A blank delivery date passes, since an empty text sorts before any date.
    if (valueOf(header, u"Res3f").toString().trimmed() > today)
        messages << QStringLiteral("تاريخ تحويل فاكتور از تاريخ روز جلوتر است.");
    const int lines = invoice ? lineCount(db, *invoice) : 0;
    if (lines > 0) {
        const QString firstOrder =
            db.scalar(QStringLiteral("SELECT MIN(s.Date) FROM tFactorHa h"
                                     " INNER JOIN tSefareshHa l ON h.SefareshHaID = l.SefareshHaSN"
                                     " INNER JOIN tSefaresh s ON l.SefareshID = s.SefareshSN"
                                     " WHERE h.FactorID = ?"),
                      {kv(*invoice)})
                .toString();
        // MIN is NULL when no line is tied to an order; the text is then empty and the check is
        // skipped.
        if (!date.isEmpty() && !firstOrder.isEmpty() && date < firstOrder)
            messages << QStringLiteral(" تاريخ فاکتور قبل از تاريخ سفارش ميباشد.");
    } else if (valueOf(header, u"Res4f").toString().trimmed() == QString::number(FamilyFinal)) {
        // Reached for a new invoice as well, whose line count is taken as 0 without a query.
        messages << noLinesMessage();
    }
    return messages;
}

} // namespace invoices::purchase
