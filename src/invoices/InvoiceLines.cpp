/*
 * Judges invoice lines before they are saved and answers with messages, an empty list meaning that
 * nothing stands against the line. A guard first builds the line as it will be with lineAfter and
 * passes that map to purchaseLineMessages or pettyCashLineMessages. orderTakenMessages works from
 * the write itself instead, because it must compare the new values with the stored ones.
 */
#include "invoices/InvoiceLines.h"

#include "orders/Invoiced.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/WriteGuards.h"
#include "invoices/PurchaseInvoices.h"

namespace invoices::lines {

namespace {

// Map keys are case-sensitive but column names are not, hence the scan. A column missing from the
// map comes back invalid and so counts as empty: callers must include every column the checks
// read.
QVariant valueOf(const QVariantMap &values, QStringView column)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

// A zero is not empty, so amounts that must be above 0 need a test of their own.
bool empty(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

bool empty(const QVariantMap &line, QStringView column)
{
    return empty(valueOf(line, column));
}

// Without a type, because the invoice is not found or typeInUnit gives none, the order and
// operation checks are skipped.
struct Head {
    QString date;
    std::optional<purchase::TypeInUnit> type;
};

Head headOf(db::Database &db, Key invoice)
{
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT Date, NoeFactorID, KelvandarID FROM tFactor WHERE FactorSN = ?"),
                 {QVariant::fromValue(invoice)});
    if (rs.isEmpty())
        return {};
    return {rs.text(0, u"Date").trimmed(),
            purchase::typeInUnit(db, rs.key(0, u"NoeFactorID"), rs.key(0, u"KelvandarID"))};
}

QStringList orderMessagesOf(db::Database &db, const Head &h, const QVariant &orderLine)
{
    if (!h.type || !h.type->orders)
        return {};
    if (empty(orderLine))
        return {QStringLiteral(" فاکتور بايد طبق سفارش باشد.")};
    const db::RecordSet order = db.query(QStringLiteral("SELECT s.Date FROM tSefaresh s INNER JOIN tSefareshHa l"
                                                        " ON s.SefareshSN = l.SefareshID WHERE l.SefareshHaSN = ?"),
                                         {orderLine});
    if (order.isEmpty())
        return {QStringLiteral("اين رديف سفارش ديگر وجود ندارد")};
    // Text comparison of the two days; an invoice of the order's own day passes, and one without a
    // date fails against any dated order.
    if (h.date < order.text(0, u"Date").trimmed())
        return {QStringLiteral(" تاريخ فاکتور قبل از تاريخ سفارش ميباشد.")};
    return {};
}

} // namespace

QVariantMap lineAfter(db::Database &db, const db::GuardedWrite &w, const QStringList &columns)
{
    const db::RecordSet rs = w.op == db::GuardedWrite::Insert
        ? db::RecordSet()
        : db.query(QStringLiteral("SELECT %1 FROM tFactorHa WHERE FactorHaSN = ?").arg(columns.join(u", ")), {w.key});
    QVariantMap line;
    // A value in the write wins even when it is null, so clearing a column shows up as empty
    // rather than as the stored value.
    for (const QString &column : columns)
        line.insert(column, w.changes(column) ? w.value(column) : rs.isEmpty() ? QVariant() : rs.value(0, column));
    return line;
}

QStringList orderTakenMessages(db::Database &db, Key invoice, const db::GuardedWrite &w)
{
    if (w.op == db::GuardedWrite::Delete)
        return {};
    const bool insert = w.op == db::GuardedWrite::Insert;
    const db::RecordSet stored = insert
        ? db::RecordSet()
        : db.query(QStringLiteral("SELECT SefareshHaID, Tedad FROM tFactorHa WHERE FactorHaSN = ?"), {w.key});
    const QVariant orderLine = insert || w.changes(u"SefareshHaID") || stored.isEmpty()
        ? w.value(u"SefareshHaID")
        : stored.value(0, u"SefareshHaID");
    if (empty(orderLine))
        return {};
    // What the order picker gives a line it fills: a quantity above 0.
    const Decimal quantity = Decimal::fromVariantOrZero(w.value(u"Tedad"));
    // A missing quantity reads as 0, so an insert without one is refused. An update that leaves
    // the quantity alone is not asked for it.
    if ((insert || w.changes(u"Tedad")) && !(quantity > Decimal()))
        return {QStringLiteral("مقدار رديف فاكتور بايد بيشتر از صفر باشد")};
    // Only taking more is judged. With 10 stored, a change to 8 passes without a look at the
    // order, so a line can be reduced even if its order is no longer offered; a change to 12 is
    // judged.
    const bool takes = insert || w.changes(u"SefareshHaID")
        || (w.changes(u"Tedad") && (stored.isEmpty() || quantity > stored.decimal(0, u"Tedad")));
    if (!takes)
        return {};
    const db::RecordSet head =
        db.query(QStringLiteral("SELECT KelvandarID, SaderKonandehID FROM tFactor WHERE FactorSN = ?"),
                 {QVariant::fromValue(invoice)});
    if (head.isEmpty())
        return {};
    // An update passes its own key, so that what this line already holds is not counted as taken
    // by others; an insert has no row to leave out.
    switch (orders::forInvoice(db, orderLine, head.key(0, u"KelvandarID"), head.key(0, u"SaderKonandehID"),
                               w.op == db::GuardedWrite::Insert ? QVariant() : w.key)) {
    case orders::ForInvoice::Invoiceable: return {};
    case orders::ForInvoice::TakenWhole: return {QStringLiteral("همه اين رديف سفارش فاكتور شده است")};
    case orders::ForInvoice::NotOffered: break;
    }
    return {QStringLiteral("اين رديف سفارش از سفارشهاي نهايي اين كلوندار و تامين كننده فاكتور نيست")};
}

QStringList orderMessages(db::Database &db, Key invoice, const QVariant &orderLine)
{
    return orderMessagesOf(db, headOf(db, invoice), orderLine);
}

QStringList purchaseLineMessages(db::Database &db, Key invoice, const QVariantMap &line)
{
    const Head h = headOf(db, invoice);
    // Anything but 2, a blank included, counts as one operation. In mode 2 the amount comes from
    // the line's operations, so neither an operation type nor an amount is asked for here.
    const bool single = valueOf(line, u"res2f").toString().trimmed() != QStringLiteral("2");
    QStringList messages;
    if (h.type && h.type->operations && single && empty(line, u"NoeAmaliatID"))
        messages << QStringLiteral("انتخاب نوع عمليات براي هر رديف اجباري است.");
    messages += orderMessagesOf(db, h, valueOf(line, u"SefareshHaID"));
    if (single && empty(line, u"GheymateVahed"))
        messages << QStringLiteral("رديف فاكتور بايد مبلغ کل داشته باشد.");
    else if (single && !(Decimal::fromVariantOrZero(valueOf(line, u"GheymateVahed")) > Decimal()))
        messages << QStringLiteral("رديف فاكتور بايد مبلغ کل بزرگتر از صفر داشته باشد.");
    if (empty(line, u"KalaID"))
        messages << QStringLiteral("نام كالا  خالي ميباشد");
    if (empty(line, u"VahedeSanjeshID"))
        messages << QStringLiteral("واحد كالا خالي ميباشد");
    return messages;
}

// Unlike a purchase line, an amount of 0 passes, since only its presence is checked. Goods and
// unit share one message, given once even when both are missing.
QStringList pettyCashLineMessages(const QVariantMap &line)
{
    QStringList messages;
    if (empty(line, u"GheymateVahed"))
        messages << QStringLiteral("رديف فاكتور بايد قيمت کل داشته باشد.");
    if (empty(line, u"KalaID") || empty(line, u"VahedeSanjeshID"))
        messages << QStringLiteral("نام كالا يا واحد آن خالي ميباشد");
    return messages;
}

std::optional<QString> unknownGoodsRefusal(db::Database &db, const QVariant &goods)
{
    // Empty goods end the test before the query runs; the line checks above report them.
    if (empty(goods) || !db.query(QStringLiteral("SELECT 1 FROM vw_aKala WHERE KalaSN = ?"), {goods}).isEmpty())
        return std::nullopt;
    return QStringLiteral("اين كالا در فهرست كالاهاي انبار نيست");
}

} // namespace invoices::lines
