#include "payments/ChequeRequestRows.h"

#include "db/Database.h"
#include "db/NumberFormat.h"
#include "db/RecordSet.h"
#include "db/WriteGuards.h"
#include "payments/ChequeRequestRules.h"

namespace payments::cheques {

using db::Database;

namespace {

QVariant kv(Key k) { return QVariant::fromValue(k); }

QVariant merged(const db::GuardedWrite &w, const db::RecordSet &stored, QStringView column)
{
    if (w.op == db::GuardedWrite::Insert || w.changes(column))
        return w.value(column);
    return stored.isEmpty() ? QVariant() : stored.value(0, column);
}

Key supplierOf(Database &db, Key request)
{
    return Key::fromVariantOrZero(
        db.scalar(QStringLiteral("SELECT PeymankarID FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"), {kv(request)}));
}

} // namespace

std::optional<int> requestStatus(Database &db, const QVariant &request)
{
    const db::RecordSet rs = db.query(QStringLiteral("SELECT Vaziyat FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"), {request});
    if (rs.isEmpty())
        return std::nullopt;
    return int(rs.integer(0, u"Vaziyat"));
}

LineRow lineAsWritten(Database &db, const db::GuardedWrite &w)
{
    db::RecordSet stored;
    if (w.op != db::GuardedWrite::Insert)
        stored = db.query(QStringLiteral("SELECT FactorID, GharardadID, Mablagh FROM tDarkhastCheckHa WHERE DarkhastCheckHaSN = ?"),
                          {w.key});
    LineRow row;
    if (w.op != db::GuardedWrite::Insert)
        row.line = Key::fromVariantOrZero(w.key);
    row.invoice = Key::fromVariantOrZero(merged(w, stored, u"FactorID"));
    row.contract = Key::fromVariantOrZero(merged(w, stored, u"GharardadID"));
    row.amount = merged(w, stored, u"Mablagh");
    return row;
}

std::optional<QString> lineRefusal(Database &db, Key request, const LineRow &row)
{
    if (row.invoice.isValid() == row.contract.isValid())
        return QStringLiteral("هر رديف درخواست چك يا يك فاكتور است يا يك قرارداد");
    const bool blank = row.amount.metaType().id() == QMetaType::QString && row.amount.toString().trimmed().isEmpty();
    const auto amount = blank ? std::nullopt : Decimal::fromVariant(row.amount);
    if (!amount)
        return QStringLiteral("مبلغ رديف وارد نشده است");
    if (!(*amount > Decimal()))
        return QStringLiteral("مبلغ رديف بايد بزرگتر از صفر باشد");
    // The lock first: a second claim on the same invoice or contract waits
    // here and then sees this one.
    const auto remainder = remainderOf(db, row.invoice, row.contract, row.line, true);
    if (!remainder)
        return QStringLiteral("اين فاكتور يا قرارداد ديگر وجود ندارد");
    const Key supplier = supplierOf(db, request);
    if (row.invoice.isValid()) {
        Key own;
        if (row.line.isValid())
            own = Key::fromVariantOrZero(db.scalar(
                QStringLiteral("SELECT FactorID FROM tDarkhastCheckHa WHERE DarkhastCheckHaSN = ?"), {kv(row.line)}));
        if (!invoiceOffered(db, row.invoice, supplier, own))
            return QStringLiteral("اين فاكتور براي درخواست چك اين تامين كننده قابل انتخاب نيست");
    } else if (!contractOffered(db, row.contract, supplier)) {
        return QStringLiteral("اين قرارداد براي درخواست چك اين تامين كننده قابل انتخاب نيست");
    }
    if (*amount > remainder->remainder)
        return QStringLiteral("مبلغ رديف از مانده قابل درخواست بيشتر است. مانده: %1")
            .arg(NumberFormat::formatNumberField(remainder->remainder));
    return std::nullopt;
}

DeductionRow deductionAsWritten(Database &db, const db::GuardedWrite &w)
{
    db::RecordSet stored;
    if (w.op != db::GuardedWrite::Insert)
        stored = db.query(QStringLiteral("SELECT kosooratID, SanadID FROM tDarkhastCheckHaBes WHERE DarkhastCheckHaBesSN = ?"),
                          {w.key});
    DeductionRow row;
    if (w.op != db::GuardedWrite::Insert)
        row.deduction = Key::fromVariantOrZero(w.key);
    row.kind = Key::fromVariantOrZero(merged(w, stored, u"kosooratID"));
    row.document = Key::fromVariantOrZero(merged(w, stored, u"SanadID"));
    return row;
}

std::optional<QString> deductionRefusal(Database &db, Key request, const DeductionRow &row)
{
    if (!row.kind.isValid())
        return QStringLiteral("نوع كسورات وارد نشده است");
    if (!row.document.isValid())
        return QStringLiteral("سند انبار وارد نشده است");
    if (db.engine() == db::Engine::PostgreSQL)
        db.query(QStringLiteral("SELECT SanadSN FROM Anbar.aSanad WHERE SanadSN = ? FOR UPDATE"), {kv(row.document)});
    if (db.query(QStringLiteral("SELECT 1 FROM VW_Asnad_Reject r INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = ?"
                                " INNER JOIN tPeymankar p ON p.PeymankarSN = d.PeymankarID"
                                " WHERE r.SanadSN = ? AND r.KosooratId = ? AND r.TarafeSanadId = p.TarafeSanadID"),
                 {kv(request), kv(row.document), kv(row.kind)})
            .isEmpty())
        return QStringLiteral("اين سند انبار از اين نوع كسورات براي تامين كننده درخواست نيست");
    if (!db.query(QStringLiteral("SELECT 1 FROM tDarkhastCheckHaBes b INNER JOIN tDarkhastCheck d"
                                 " ON d.DarkhastCheckSN = b.DarkhastCheckID"
                                 " WHERE b.SanadID = ? AND d.Vaziyat <> 6 AND b.DarkhastCheckHaBesSN <> ?"),
                  {kv(row.document), kv(row.deduction)})
             .isEmpty())
        return QStringLiteral("اين سند انبار در درخواست چك ديگري كسر شده است");
    const auto value = documentRialValue(db, row.kind, row.document);
    if (!value || value->isZero())
        return QStringLiteral("مبلغ ريالي اين سند انبار صفر است");
    return std::nullopt;
}

void settleDeduction(Database &db, Key deduction)
{
    const db::RecordSet rs = db.query(QStringLiteral("SELECT DarkhastCheckID, kosooratID, SanadID FROM tDarkhastCheckHaBes"
                                                     " WHERE DarkhastCheckHaBesSN = ?"),
                                      {kv(deduction)});
    if (rs.isEmpty())
        return;
    const auto value = documentRialValue(db, rs.key(0, u"kosooratID"), rs.key(0, u"SanadID"));
    db.exec(QStringLiteral("UPDATE tDarkhastCheckHaBes SET Mablagh = ? WHERE DarkhastCheckHaBesSN = ?"),
            {QVariant::fromValue(value.value_or(Decimal())), kv(deduction)});
    writeTotal(db, rs.key(0, u"DarkhastCheckID"));
}

} // namespace payments::cheques
