/*
 * Decides whether a line or a deduction may be written to a cheque request, and settles the
 * amounts once a deduction is stored. A pending write is first merged with the stored row, and the
 * merged row then goes to the matching refusal check, which returns the user's message or nothing.
 * linesBeyondRemainders repeats the amount check over the lines already stored, and
 * settleDeduction runs after the write. The limits and the offered conditions come from the
 * request rules, so these checks and the pick lists agree.
 */
#include "payments/ChequeRequestRows.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/RecordSet.h"
#include "db/RowLock.h"
#include "db/WriteGuards.h"
#include "payments/ChequeRequestRules.h"

namespace payments::cheques {

using db::Database;

namespace {

using db::kv;

// Gives a column's value as it will be after the write. A changed column counts even when it is
// changed to empty; an unchanged one comes from the stored row, so an update of the amount alone
// still knows its invoice. A row that is gone gives an empty value.
QVariant merged(const db::GuardedWrite &w, const db::RecordSet &stored, QStringView column)
{
    if (w.op == db::GuardedWrite::Insert || w.changes(column))
        return w.value(column);
    return stored.isEmpty() ? QVariant() : stored.value(0, column);
}

// Gives a zero key when the request is gone or names no supplier.
Key supplierOf(Database &db, Key request)
{
    return Key::fromVariantOrZero(
        db.scalar(QStringLiteral("SELECT PeymankarID FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"), {kv(request)}));
}

} // namespace

std::optional<int> requestStatus(Database &db, const QVariant &request, bool lock)
{
    // The lock clause closes the statement, so nothing may be appended after it.
    const db::RecordSet rs = db.query(
        QStringLiteral("SELECT Vaziyat FROM tDarkhastCheck WHERE DarkhastCheckSN = ?%1").arg(db::forUpdate(db, lock)),
        {request});
    if (rs.isEmpty())
        return std::nullopt;
    return int(rs.integer(0, u"Vaziyat"));
}

LineRow lineAsWritten(Database &db, const db::GuardedWrite &w)
{
    db::RecordSet stored;
    // An insert has no stored row to read, and its line key stays zero. The remainder's sum then
    // has no line to leave out.
    if (w.op != db::GuardedWrite::Insert)
        stored = db.query(
            QStringLiteral("SELECT FactorID, GharardadID, Mablagh FROM tDarkhastCheckHa WHERE DarkhastCheckHaSN = ?"),
            {w.key});
    LineRow row;
    if (w.op != db::GuardedWrite::Insert)
        row.line = Key::fromVariantOrZero(w.key);
    // Both links are merged separately: setting FactorID on a contract line without clearing
    // GharardadID leaves both filled, which lineRefusal turns down.
    row.invoice = Key::fromVariantOrZero(merged(w, stored, u"FactorID"));
    row.contract = Key::fromVariantOrZero(merged(w, stored, u"GharardadID"));
    // The amount stays a variant so that lineRefusal can tell an empty box from a typed zero.
    row.amount = merged(w, stored, u"Mablagh");
    return row;
}

QString overRemainderMessage(const Remainder &r)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("مبلغ درخواستي بيش از مانده مبلغ درخواست نشده است.") + crlf
        + QStringLiteral(" مبلغ فاكتور/قرارداد : ") + r.total.toString() + QStringLiteral(" ريال") + crlf
        + QStringLiteral(" مجموع مبالغ درخواست چك شده : ") + r.requested.toString() + QStringLiteral(" ريال") + crlf
        + QStringLiteral(" مانده مبلغ براي درخواست چك : ") + r.remainder.toString() + QStringLiteral(" ريال");
}

std::optional<QString> lineRefusal(Database &db, Key request, const LineRow &row)
{
    QStringList refusals;
    // These checks need no database and are gathered, so the user sees a wrong choice of document
    // and a wrong amount together. Everything after them stops at the first refusal.
    if (row.invoice.isValid() && row.contract.isValid())
        refusals << QStringLiteral("يك فاكتور يا يك قرارداد را انتخاب كنيد");
    else if (!row.invoice.isValid() && !row.contract.isValid())
        refusals << QStringLiteral("حداقل يك فاكتور يا يك قرارداد را انتخاب كنيد");
    // A blank text is caught before the conversion. "" is reported as empty, while "0" and "-5"
    // are reported as not above zero.
    const bool blank = row.amount.metaType().id() == QMetaType::QString && row.amount.toString().trimmed().isEmpty();
    const auto typed = blank ? std::nullopt : Decimal::fromVariant(row.amount);
    const Decimal amount = typed.value_or(Decimal());
    if (!typed)
        refusals << QStringLiteral("مبلغ خالي است");
    else if (!(amount > Decimal()))
        refusals << QStringLiteral("مبلغ رديف بايد بزرگتر از صفر باشد");
    // From here on exactly one of invoice and contract is set, which the remainder and the offered
    // checks depend on.
    if (!refusals.isEmpty())
        return refusals.join(u'\n');
    // The lock first: a second claim on the same invoice or contract waits
    // here and then sees this one.
    const auto remainder = remainderOf(db, row.invoice, row.contract, row.line, true);
    if (!remainder)
        return QStringLiteral("اين فاكتور يا قرارداد ديگر وجود ندارد");
    const Key supplier = supplierOf(db, request);
    if (!supplier.isValid())
        return QStringLiteral("نام پيمانكار طرف چك ثبت نشده است");
    if (row.invoice.isValid()) {
        Key own;
        // The invoice is read from the stored line, not from the write, so a line may keep the
        // invoice it already has even when that is no longer offered, but may move to an offered
        // one only.
        if (row.line.isValid())
            own = Key::fromVariantOrZero(db.scalar(
                QStringLiteral("SELECT FactorID FROM tDarkhastCheckHa WHERE DarkhastCheckHaSN = ?"), {kv(row.line)}));
        if (!invoiceOffered(db, row.invoice, supplier, own))
            return QStringLiteral("اين فاكتور براي درخواست چك اين تامين كننده قابل انتخاب نيست");
    } else if (!contractOffered(db, row.contract, supplier)) {
        // Contracts have no such exception: an edited line is refused once its contract is no
        // longer offered, even if the contract did not change.
        return QStringLiteral("اين قرارداد براي درخواست چك اين تامين كننده قابل انتخاب نيست");
    }
    // The line's own stored amount is not part of the requested sum. With a total of 1000 and 700
    // on other lines, 300 passes and 301 is refused.
    if (amount > remainder->remainder)
        return overRemainderMessage(*remainder);
    return std::nullopt;
}

std::optional<QString> linesBeyondRemainders(Database &db, Key request)
{
    // Sorting by document makes concurrent checks lock shared invoices and contracts in the same
    // order, which lowers the risk of a deadlock.
    const db::RecordSet lines = db.query(QStringLiteral("SELECT DarkhastCheckHaSN, FactorID, GharardadID, Mablagh"
                                                        " FROM tDarkhastCheckHa WHERE DarkhastCheckID = ?"
                                                        " ORDER BY FactorID, GharardadID, DarkhastCheckHaSN"),
                                         {kv(request)});
    const Key supplier = supplierOf(db, request);
    for (int i = 0; i < lines.rowCount(); ++i) {
        const Key invoice = lines.key(i, u"FactorID"), contract = lines.key(i, u"GharardadID");
        // Each line is measured against what all other lines leave, including those of this
        // request: lines of 600 and 500 on an invoice of 1000 fail at the first, which has just
        // 500 left.
        const auto remainder = remainderOf(db, invoice, contract, lines.key(i, u"DarkhastCheckHaSN"), true);
        if (!remainder)
            return QStringLiteral("اين فاكتور يا قرارداد ديگر وجود ندارد");
        // The contract as it stands now: still the supplier's, still in force.
        if (!invoice.isValid() && !contractOffered(db, contract, supplier))
            return QStringLiteral("اين قرارداد براي درخواست چك اين تامين كننده قابل انتخاب نيست");
        if (lines.decimal(i, u"Mablagh") > remainder->remainder)
            return overRemainderMessage(*remainder);
    }
    return std::nullopt;
}

DeductionRow deductionAsWritten(Database &db, const db::GuardedWrite &w)
{
    db::RecordSet stored;
    if (w.op != db::GuardedWrite::Insert)
        stored = db.query(
            QStringLiteral("SELECT kosooratID, SanadID FROM tDarkhastCheckHaBes WHERE DarkhastCheckHaBesSN = ?"),
            {w.key});
    DeductionRow row;
    // The key stays zero for an insert, so the search for other deductions of the document
    // excludes no row.
    if (w.op != db::GuardedWrite::Insert)
        row.deduction = Key::fromVariantOrZero(w.key);
    row.kind = Key::fromVariantOrZero(merged(w, stored, u"kosooratID"));
    row.document = Key::fromVariantOrZero(merged(w, stored, u"SanadID"));
    return row;
}

std::optional<QString> deductionRefusal(Database &db, Key request, const DeductionRow &row)
{
    if (!row.kind.isValid())
        return QStringLiteral("نوع كسورات را انتخاب نماييد");
    if (!row.document.isValid())
        return QStringLiteral("سند انبار وارد نشده است");
    // The lock comes before the check, so two requests deducting the same document take turns and
    // the second finds the first one's row.
    db::lockRow(db, QStringLiteral("Anbar.aSanad"), QStringLiteral("SanadSN"), kv(row.document));
    // What the document box offers, and nothing else.
    QVariantList params{kv(row.document)};
    // The document's key is already in params because its ? stands first in the statement; the
    // condition appends its own values behind it.
    const QString offered = offeredDocumentsCondition(row.kind, supplierOf(db, request), row.deduction, params);
    if (db.query(QStringLiteral("SELECT 1 FROM VW_Asnad_Reject r WHERE r.SanadSN = ? AND ") + offered, params)
            .isEmpty()) {
        // The refusal is already certain here; this query just picks the message, telling a
        // document deducted on another live request from one of the wrong kind or supplier.
        if (!db.query(QStringLiteral("SELECT 1 FROM tDarkhastCheckHaBes b INNER JOIN tDarkhastCheck d"
                                     " ON d.DarkhastCheckSN = b.DarkhastCheckID"
                                     " WHERE b.SanadID = ? AND d.Vaziyat <> 6 AND b.DarkhastCheckHaBesSN <> ?"),
                      {kv(row.document), kv(row.deduction)})
                 .isEmpty())
            return QStringLiteral("اين سند انبار در درخواست چك ديگري كسر شده است");
        return QStringLiteral("اين سند انبار از اين نوع كسورات براي تامين كننده درخواست نيست");
    }
    // A document without a value and one worth zero are refused alike, since neither would reduce
    // anything.
    const auto value = documentRialValue(db, row.kind, row.document);
    if (!value || value->isZero())
        return QStringLiteral("اين سند ريالي نشده است");
    return std::nullopt;
}

void settleDeduction(Database &db, Key deduction)
{
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT DarkhastCheckID, kosooratID, SanadID FROM tDarkhastCheckHaBes"
                                " WHERE DarkhastCheckHaBesSN = ?"),
                 {kv(deduction)});
    if (rs.isEmpty())
        return;
    // The value is computed again from the warehouse rows, so whatever amount the write carried is
    // replaced. A document that no longer fits its kind is stored as 0.
    const auto value = documentRialValue(db, rs.key(0, u"kosooratID"), rs.key(0, u"SanadID"));
    db.exec(QStringLiteral("UPDATE tDarkhastCheckHaBes SET Mablagh = ? WHERE DarkhastCheckHaBesSN = ?"),
            {QVariant::fromValue(value.value_or(Decimal())), kv(deduction)});
    // This has to follow the update, because the total is summed from the stored rows. It writes
    // the request's amount whatever the automatic-total preference says.
    writeTotal(db, rs.key(0, u"DarkhastCheckID"));
}

} // namespace payments::cheques
