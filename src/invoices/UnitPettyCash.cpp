/*
 * Checks petty-cash lines and invoices against the rules for saving and finalising, and answers
 * with messages instead of changing data. lineMessages works on the values of one line and gathers
 * everything that is absent, whereas finalisingRefusal and finalRefusal read the stored invoice
 * and stop at the first reason. Both of these share the allocation and money checks, and both take
 * the line a delete is about to remove, so the answer describes the invoice as it will be
 * afterwards.
 */
#include "invoices/UnitPettyCash.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "invoices/InvoiceAmounts.h"
#include "invoices/PurchaseInvoices.h"
#include "invoices/ReceiptRemainder.h"

#include <QHash>

namespace invoices::unitcash {

namespace {

using db::kv;

bool empty(const QVariantMap &values, QStringView column)
{
    // QVariantMap keys are case-sensitive, so the map is scanned to let a key such as "kalaid"
    // match "KalaID". A blank string counts as empty but a numeric zero does not, so a price of 0
    // passes.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return !it.value().isValid() || it.value().isNull()
                   || (it.value().metaType().id() == QMetaType::QString && it.value().toString().trimmed().isEmpty());
    // A column absent from the map counts as empty, so callers must supply the whole line and not
    // just the changed columns.
    return true;
}

} // namespace

bool isUnitFamily(const QString &family)
{
    const QString f = family.trimmed();
    return f == kUnitFamily || f == kExpenseFamily;
}

// lineMessages compares a line's unit with this key, so changing it moves the res2f and Res4f
// requirements of family 2 to another unit.
Key assetUnit() { return Key::parse(u"2.101").value(); }

// Any family other than 3 is treated as family 2. The order of the checks matters, because the
// write guard shows only the first message.
QStringList lineMessages(const QString &family, Key unit, const QVariantMap &line)
{
    const bool expense = family.trimmed() == kExpenseFamily;
    QStringList messages;
    if (empty(line, expense ? u"GheymateVahed" : u"Fee"))
        messages << QStringLiteral("رديف فاكتور بايد قيمت کل داشته باشد.");
    if (empty(line, u"KalaID"))
        messages << QStringLiteral("نام كالا  خالي ميباشد");
    if (empty(line, u"VahedeSanjeshID"))
        messages << QStringLiteral("واحد كالا خالي ميباشد");
    if (expense) {
        if (empty(line, u"res2f"))
            messages << QStringLiteral("انتخاب مممشخصات هزينه اجباري است.");
    } else if (unit == assetUnit()) {
        if (empty(line, u"res2f"))
            messages << QStringLiteral("انتخاب محل استقرار اجباري است.");
        if (empty(line, u"Res4f"))
            messages << QStringLiteral("انتخاب نوع اموال اجباري است.");
    }
    return messages;
}

bool allocated(db::Database &db, Key invoice, const amounts::Leaving &leaving)
{
    // The left join keeps a line that has no tReceiver row, with nulls in its place, so the loop
    // can see that it is unallocated; an inner join would hide it.
    const db::RecordSet rs = db.query(QStringLiteral("SELECT h.FactorHaSN, h.Tedad, r.CostCenterID, r.qnty FROM tFactorHa h"
                                                     " LEFT JOIN tReceiver r ON r.FactorHaID = h.FactorHaSN"
                                                     " WHERE h.FactorID = ? AND h.FactorHaSN <> ?"),
                                      {kv(invoice), kv(leaving.line.value_or(Key()))});
    for (int r = 0; r < rs.rowCount(); ++r) {
        if (rs.value(r, u"CostCenterID").isNull() || rs.value(r, u"qnty").isNull())
            return false;
        // Each joined row is compared on its own and quantities are not added up: a line of 10
        // split into 6 and 4 fails.
        if (rs.decimal(r, u"qnty") != rs.decimal(r, u"Tedad"))
            return false;
    }
    // An invoice with no lines also ends here as allocated; whether lines are required is a
    // separate check in finalisingRefusal.
    return true;
}

QString notAllocatedMessage()
{
    return QStringLiteral("مركز ارزش وارد نشده يا تعداد درمركز ارزش با تعداد در رديف فاكتور همخواني ندارد!");
}

std::optional<QString> finalisingRefusal(db::Database &db, Key invoice, const amounts::Leaving &leaving)
{
    const db::RecordSet h = db.query(QStringLiteral("SELECT NoeFactorID, KelvandarID FROM tFactor WHERE FactorSN = ?"),
                                     {kv(invoice)});
    if (h.isEmpty())
        return QStringLiteral("اين فاكتور ديگر وجود ندارد");
    // The type is looked up together with the unit, so a type defined only for another unit is
    // refused. The later checks read its flags and depend on this row being present.
    const auto type = purchase::typeInUnit(db, h.key(0, u"NoeFactorID"), h.key(0, u"KelvandarID"));
    if (!type)
        return QStringLiteral("اين نوع فاكتور در اين كلوندار تعريف نشده است");
    if (type->disabled)
        return QStringLiteral("اين نوع فاكتور غير فعال شده است");
    const int lines = purchase::lineCount(db, invoice, leaving);
    if (type->lines && lines <= 0)
        return QStringLiteral("اين فاكتور بايد رديف داشته باشد");
    // Both counts leave out the same line, so they stay comparable during a delete: 3 lines with 2
    // linked are refused, 3 with 3 pass.
    if (type->receipts && purchase::linkedLineCount(db, invoice, leaving) != lines)
        return QStringLiteral("تمام رديفهاي اين فاكتور بايد سند انبار داشته باشند");
    if (const auto refusal = receipts::mismatchedLinkRefusal(db, invoice))
        return refusal;
    if (!allocated(db, invoice, leaving))
        return notAllocatedMessage();
    if (const auto refusal = amounts::typedTotalRefusal(db, invoice, std::nullopt, leaving))
        return refusal;
    return amounts::finalMoneyRefusal(db, invoice, std::nullopt, leaving);
}

// Leaves out the type, receipt-link and typed-total checks of finalisingRefusal, so a type
// disabled after finalising does not block later writes here.
std::optional<QString> finalRefusal(db::Database &db, Key invoice, const amounts::Leaving &leaving)
{
    if (!allocated(db, invoice, leaving))
        return notAllocatedMessage();
    return amounts::finalMoneyRefusal(db, invoice, std::nullopt, leaving);
}

QString noHolderMessage() { return QStringLiteral("تنخواه دار انتخاب نشده است"); }

bool fundOfUnit(db::Database &db, Key fund, Key unit)
{
    // A zero key is answered without a query.
    if (fund.isZero())
        return false;
    // The view may hold several rows for the same pair; one is enough.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM vwFundKelvandar WHERE FundId = ? AND KelvandarID = ?"),
                     {kv(fund), kv(unit)})
               .toInt()
           > 0;
}

} // namespace invoices::unitcash
