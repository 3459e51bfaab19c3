// The write guards of petty-cash invoices (family 1) and of their lines,
// extra costs and duties, read under the lock of the invoice's header.
// Their dates are given and not after today. Their status is set by hand on
// the header: a new invoice may be saved in
// any status of the frame but final, which needs a line, the typed total of
// its lines and a discount and payable within their bounds; a discount is
// never below zero; an invoice not temporary is locked, with its children, for
// everyone but the super user; a line holds its amount, goods and unit; a
// final invoice keeps a line, and leaves
// final only while no cheque request not void pays it and no final
// settlement names it. A typed total saved on an invoice with lines is the
// lines' total. The family and the unit never change; the type is one the
// screen offers (an active type, never a store invoice's, whose rules would
// then take the invoice over).

#include "db/Database.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "db/WriteGuards.h"
#include "invoices/InvoiceAmounts.h"
#include "invoices/InvoiceLines.h"
#include "invoices/InvoiceLock.h"
#include "invoices/InvoiceRules.h"
#include "invoices/PurchaseInvoices.h"
#include "invoices/Settlements.h"

namespace {

using namespace db;
using namespace invoices;

const QString kPettyCash = QStringLiteral("1");
const QString kGone = QStringLiteral("اين فاكتور ديگر وجود ندارد");
const QString kLocked = QStringLiteral("فاكتور تنخواه غير موقت فقط توسط مدير سيستم تغيير مي كند");
const QString kNoLines = QStringLiteral("فاکتور بدون رديف فاکتور نهايي نمي گردد.");

struct Stored {
    Key invoice;
    int status = 0;
};

// The invoice when it is a petty-cash invoice.
std::optional<Stored> pettyCashInvoice(Database &db, const QVariant &invoice)
{
    lockInvoice(db, invoice);
    const RecordSet rs =
        db.query(QStringLiteral("SELECT FactorSN, Res2f, Res4f FROM tFactor WHERE FactorSN = ?"), {invoice});
    if (rs.isEmpty())
        WriteGuards::refuse(kGone);
    if (rs.text(0, u"Res2f").trimmed() != kPettyCash)
        return std::nullopt;
    return Stored{rs.key(0, u"FactorSN"), rs.text(0, u"Res4f").trimmed().toInt()};
}

// A type the screen offers a petty-cash invoice; none given is left to the
// screen's own check.
void requireOfferedType(Database &db, const QVariant &type)
{
    const Key t = Key::fromVariantOrZero(type);
    if (t.isZero())
        return;
    if (isStoreMode(t))
        WriteGuards::refuse(QStringLiteral("نوع فاكتور انبار براي فاكتور تنخواه انتخاب نمي شود"));
    if (db.scalar(QStringLiteral("SELECT Disabled FROM tNoeFactor WHERE NoeFactorSN = ?"), {QVariant::fromValue(t)})
            .toInt()
        != 0)
        WriteGuards::refuse(QStringLiteral("اين نوع فاكتور غير فعال شده است"));
}

void requireRight(Database &db, const QString &table, const GuardedWrite &w)
{
    if (!Rights::holds(db, db.session(), table, WriteGuards::rightBit(w)))
        WriteGuards::refuseRight(QStringLiteral("شما اجازه اين تغيير را نداريد"));
}

// The header's dates as the screen checks them: given, not after today;
// the delivery date not after today.
void requireDates(Database &db, QVariantMap header, std::optional<Key> invoice)
{
    header.insert(QStringLiteral("darsadehazineh"), 0);
    header.remove(QStringLiteral("Res4f"));
    const QStringList messages = purchase::headerSaveMessages(db, header, invoice, db::serverToday(db));
    if (!messages.isEmpty())
        WriteGuards::refuse(messages.first().trimmed());
}

void guardHeader(Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Insert) {
        if (w.value(u"Res2f").toString().trimmed() != kPettyCash)
            return;
        requireRight(db, QStringLiteral("tFactor"), w);
        const QString status = w.value(u"Res4f").toString().trimmed();
        if (status == QString::number(FamilyFinal))
            WriteGuards::refuse(kNoLines);
        requireDates(db, w.values, std::nullopt);
        requireOfferedType(db, w.value(u"NoeFactorID"));
        if (!QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"),
                         QStringLiteral("6")}
                 .contains(status))
            WriteGuards::refuse(QStringLiteral("وضعيت فاكتور مشخص نشده است"));
        if (const auto refusal = amounts::negativeDiscountRefusal(w, u"Takhfif"))
            WriteGuards::refuse(*refusal);
        return;
    }
    const auto stored = pettyCashInvoice(db, w.key);
    if (!stored)
        return;
    if (stored->status != FamilyTemporary && !db.session().superUser())
        WriteGuards::refuse(kLocked);
    requireRight(db, QStringLiteral("tFactor"), w);
    if (w.op == GuardedWrite::Delete)
        return;
    if (w.changes(u"Res2f") || w.changes(u"KelvandarID"))
        WriteGuards::refuse(QStringLiteral("كلوندار و خانواده فاكتور ثبت شده تغيير نمي كند"));
    if (w.changes(u"NoeFactorID"))
        requireOfferedType(db, w.value(u"NoeFactorID"));
    if (const auto refusal = amounts::typedTotalWriteRefusal(db, stored->invoice, w, u"JameKol"))
        WriteGuards::refuse(*refusal);
    if (const auto refusal = amounts::negativeDiscountRefusal(w, u"Takhfif"))
        WriteGuards::refuse(*refusal);
    if (w.changes(u"Date") || w.changes(u"Res3f")) {
        const RecordSet rs = db.query(QStringLiteral("SELECT Date, Res3f FROM tFactor WHERE FactorSN = ?"), {w.key});
        QVariantMap header{{QStringLiteral("Date"), w.changes(u"Date") ? w.value(u"Date") : rs.value(0, u"Date")},
                           {QStringLiteral("Res3f"), w.changes(u"Res3f") ? w.value(u"Res3f") : rs.value(0, u"Res3f")}};
        requireDates(db, header, stored->invoice);
    }
    if (!w.changes(u"Res4f"))
        return;
    const int to = w.value(u"Res4f").toString().trimmed().toInt();
    if (to == stored->status)
        return;
    // The family's scale: 1 to 6 (0 is a store invoice's temporary status).
    if (to < FamilyTemporary || to > 6)
        WriteGuards::refuse(QStringLiteral("وضعيت فاكتور مشخص نشده است"));
    if (stored->status == FamilyFinal)
        if (const auto refusal = settlements::reopeningRefusal(db, stored->invoice))
            WriteGuards::refuse(*refusal);
    if (to == FamilyFinal) {
        if (purchase::lineCount(db, stored->invoice) == 0)
            WriteGuards::refuse(kNoLines);
        const std::optional<Decimal> typed =
            w.changes(u"JameKol") ? std::optional(Decimal::fromVariantOrZero(w.value(u"JameKol"))) : std::nullopt;
        if (const auto refusal = amounts::typedTotalRefusal(db, stored->invoice, typed))
            WriteGuards::refuse(*refusal);
        const std::optional<Decimal> discount =
            w.changes(u"Takhfif") ? std::optional(Decimal::fromVariantOrZero(w.value(u"Takhfif"))) : std::nullopt;
        if (const auto refusal = amounts::finalMoneyRefusal(db, stored->invoice, discount))
            WriteGuards::refuse(*refusal);
    }
}

const char *const kChildren[][2] = {
    {"tFactorHa", "FactorHaSN"}, {"tHazinehFactor", "HazinehFactorSN"}, {"tAvarezeFactor", "AvarezeFactorSN"}};

void guardChild(Database &db, const GuardedWrite &w, const QString &table, const QString &keyColumn)
{
    QVariant invoice = w.value(u"FactorID");
    if (w.op != GuardedWrite::Insert) {
        invoice = db.scalar(QStringLiteral("SELECT FactorID FROM %1 WHERE %2 = ?").arg(table, keyColumn), {w.key});
        if (!invoice.isValid() || invoice.isNull())
            WriteGuards::refuse(QStringLiteral("اين رديف ديگر وجود ندارد"));
    }
    const auto stored = pettyCashInvoice(db, invoice);
    if (!stored)
        return;
    if (stored->status != FamilyTemporary && !db.session().superUser())
        WriteGuards::refuse(kLocked);
    requireRight(db, table, w);
    if (w.op == GuardedWrite::Update && w.changes(u"FactorID"))
        WriteGuards::refuse(QStringLiteral("رديف به فاكتور ديگري منتقل نمي شود"));
    if (table == u"tFactorHa" && w.op == GuardedWrite::Delete && stored->status == FamilyFinal
        && purchase::lineCount(db, stored->invoice) <= 1)
        WriteGuards::refuse(kNoLines);
    if (table == u"tFactorHa" && w.op != GuardedWrite::Delete && w.changes(u"KalaID"))
        if (const auto refusal = lines::unknownGoodsRefusal(db, w.value(u"KalaID")))
            WriteGuards::refuse(*refusal);
    if (table == u"tFactorHa" && w.op != GuardedWrite::Delete) {
        const QStringList messages = lines::pettyCashLineMessages(lines::lineAfter(
            db, w, {QStringLiteral("GheymateVahed"), QStringLiteral("KalaID"), QStringLiteral("VahedeSanjeshID")}));
        if (!messages.isEmpty())
            WriteGuards::refuse(messages.first());
    }
}

const bool registered = [] {
    WriteGuards::add(QStringLiteral("tFactor"), guardHeader);
    for (const auto &child : kChildren) {
        const QString table = QString::fromLatin1(child[0]), keyColumn = QString::fromLatin1(child[1]);
        WriteGuards::add(
            table, [table, keyColumn](Database &db, const GuardedWrite &w) { guardChild(db, w, table, keyColumn); });
    }
    return true;
}();

} // namespace
