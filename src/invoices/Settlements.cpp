/*
 * Decides which invoices a petty-cash settlement may hold and when either side may change status.
 * The functions only read and lock; each refusal is a message for the user, and nullopt means the
 * step may go on. lineRefusal applies the offeredInvoices condition to one invoice and looks for
 * other settlements naming it. finalRefusal and reopeningRefusal are counterparts: both lock the
 * invoice before reading, so a settlement turning final and its invoice turning temporary are
 * decided one after the other.
 */
#include "invoices/Settlements.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "invoices/InvoicePayer.h"

namespace invoices::settlements {

namespace {

using db::kv;

// With an empty alias the bare column name is used, for a query on a single table; with "f" it
// gives f.Res4f.
QString column(const QString &alias, const char *name)
{
    return alias.isEmpty() ? QString::fromLatin1(name) : alias + u'.' + QString::fromLatin1(name);
}

// A settlement as its messages name it: its number, or its key without one.
QString settlementName(const db::RecordSet &rs, int row)
{
    const QString number = rs.text(row, u"TankhahNo").trimmed();
    return number.isEmpty() ? rs.key(row, u"TankhahSN").toString() : number;
}

// The caller's SELECT must carry both FactorNO and FactorSN, as the key stands in for a blank
// number.
QString invoiceName(const db::RecordSet &rs, int row)
{
    const QString number = rs.text(row, u"FactorNO").trimmed();
    return number.isEmpty() ? rs.key(row, u"FactorSN").toString() : number;
}

} // namespace

// The parameters follow the placeholders: status, unit, three family values, then those of the two
// borrowed rules, so a new condition must be added at the same place in both lists. The family's
// NULL is accepted explicitly because IN never matches it. The outer parentheses let callers
// append the text after AND.
Fragment offeredInvoices(Key unit, const QString &alias)
{
    const Fragment notStore = notStoreInvoice(alias);
    const Fragment cheque = payer::onChequeRequest(alias.isEmpty() ? QStringLiteral("tFactor") : alias);
    const QString family = column(alias, "Res2f");
    return {QStringLiteral("(%1 = ? AND %2 = ? AND (%3 IS NULL OR %3 IN (?, ?, ?)) AND %4 AND NOT %5)")
                .arg(column(alias, "Res4f"), column(alias, "KelvandarID"), family, notStore.text, cheque.text),
            QVariantList{QString::number(FamilyFinal), kv(unit), QStringLiteral("1"), QStringLiteral("2"),
                         QStringLiteral("3")}
                + notStore.params + cheque.params};
}

std::optional<QString> lineRefusal(db::Database &db, Key invoice, Key settlement, std::optional<Key> exceptLine)
{
    // Taken before any check, so that two settlements claiming the same invoice cannot both find
    // it free.
    lockInvoice(db, invoice);
    const QVariant unit = db.scalar(QStringLiteral("SELECT KelvandarID FROM tTankhah WHERE TankhahSN = ?"), {kv(settlement)});
    // A settlement without a unit is answered like a deleted one, since no invoice could be
    // matched to it.
    if (!unit.isValid() || unit.isNull())
        return QStringLiteral("اين تنخواه ديگر وجود ندارد");
    // Asked before the general condition so that its more specific reason reaches the user.
    if (const auto paid = payer::settlementRefusal(db, invoice))
        return paid;
    const Fragment offered = offeredInvoices(Key::fromVariantOrZero(unit));
    if (db.query(QStringLiteral("SELECT 1 FROM tFactor WHERE FactorSN = ? AND %1").arg(offered.text),
                 QVariantList{kv(invoice)} + offered.params)
            .isEmpty())
        return QStringLiteral("فقط فاكتور نهايي همين كلوندار در تنخواه مي آيد");
    // On another settlement that is not void, or on this one already.
    const db::RecordSet other = db.query(QStringLiteral("SELECT t.TankhahSN, t.TankhahNo FROM tTankhahHa h"
                                                        " INNER JOIN tTankhah t ON t.TankhahSN = h.TankhahID"
                                                        " WHERE h.FactorID = ? AND ((t.Vaziyat <> ? AND t.TankhahSN <> ?)"
                                                        " OR (t.TankhahSN = ? AND h.TankhahHaSN <> ?))"
                                                        " ORDER BY t.TankhahSN"),
                                         {kv(invoice), int(Void), kv(settlement), kv(settlement),
                                          kv(exceptLine.value_or(Key()))});
    if (!other.isEmpty())
        return QStringLiteral("اين فاكتور در تنخواه شماره %1 آمده است").arg(settlementName(other, 0));
    return std::nullopt;
}

std::optional<QString> finalRefusal(db::Database &db, Key settlement)
{
    // DISTINCT locks each invoice once, and the fixed order means two transactions with invoices
    // in common take the locks in the same sequence instead of each waiting for the other.
    const db::RecordSet lines = db.query(QStringLiteral("SELECT DISTINCT FactorID FROM tTankhahHa WHERE TankhahID = ? ORDER BY FactorID"),
                                         {kv(settlement)});
    for (int r = 0; r < lines.rowCount(); ++r)
        lockInvoice(db, lines.key(r, u"FactorID"));
    // Read only after the locks, so no status can change between this check and the caller's
    // write. A NULL status is spelled out as not final. A settlement without lines passes.
    const db::RecordSet notFinal = db.query(QStringLiteral("SELECT f.FactorSN, f.FactorNO FROM tTankhahHa h"
                                                           " INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                                                           " WHERE h.TankhahID = ? AND (f.Res4f IS NULL OR f.Res4f <> ?)"
                                                           " ORDER BY f.FactorSN"),
                                            {kv(settlement), QString::number(FamilyFinal)});
    if (!notFinal.isEmpty())
        return QStringLiteral("فاكتور %1 ديگر نهايي نيست و تنخواه نهايي نمي شود").arg(invoiceName(notFinal, 0));
    return std::nullopt;
}

std::optional<QString> reopeningRefusal(db::Database &db, Key invoice)
{
    lockInvoice(db, invoice);
    // The cheque request is checked first, so its message wins when a final settlement names the
    // invoice as well.
    if (!db.query(QStringLiteral("SELECT 1 FROM tDarkhastCheckHa h INNER JOIN tDarkhastCheck d"
                                 " ON d.DarkhastCheckSN = h.DarkhastCheckID WHERE h.FactorID = ? AND d.Vaziyat <> 6"
                                 " LIMIT 1"),
                  {kv(invoice)})
             .isEmpty())
        return QStringLiteral("براي اين فاكتور درخواست چك صادر شده است و موقت نمي شود");
    // Only final settlements are searched; a temporary one does not hold the invoice, because
    // finalRefusal will look at the status again. If several match, the one with the lowest key is
    // named.
    const db::RecordSet named = db.query(QStringLiteral("SELECT t.TankhahSN, t.TankhahNo FROM tTankhahHa h"
                                                        " INNER JOIN tTankhah t ON t.TankhahSN = h.TankhahID"
                                                        " WHERE h.FactorID = ? AND t.Vaziyat = ? ORDER BY t.TankhahSN"),
                                         {kv(invoice), int(Final)});
    if (!named.isEmpty())
        return QStringLiteral("اين فاكتور در تنخواه نهايي شماره %1 آمده است و موقت نمي شود").arg(settlementName(named, 0));
    return std::nullopt;
}

} // namespace invoices::settlements
