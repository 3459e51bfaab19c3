// The write guards of unit petty-cash invoices (family 2) and unit expense
// petty-cash invoices (family 3), of their lines, receipt links, extra
// costs and duties, and of the lines' cost-centre allocation. A new invoice
// is temporary (its status given so), of a type its unit offers, with a
// valid header; its discount is never below zero; a temporary
// invoice and its children change under the user's rights on each table,
// any other status only for the super user; the status moves only through
// the family's procedures, the family and unit never, and the type only
// while the invoice has no lines. A typed total saved on an invoice with
// lines is the lines' total. A line holds what its family needs, and its
// order when the type requires one. The
// allocation keeps the lines' rights in every status and holds one row per
// line.

#include "db/Database.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "db/WriteGuards.h"
#include "invoices/InvoiceAmounts.h"
#include "invoices/InvoiceLines.h"
#include "invoices/PurchaseInvoices.h"
#include "invoices/Settlements.h"
#include "invoices/UnitPettyCash.h"

namespace {

using namespace db;
using namespace invoices;

const QString kGone = QStringLiteral("اين فاكتور ديگر وجود ندارد");
const QString kRowGone = QStringLiteral("اين رديف ديگر وجود ندارد");
const QString kLocked = QStringLiteral("فاكتور تنخواه كلوندار غير موقت فقط توسط مدير سيستم تغيير مي كند");

struct Stored {
    Key invoice, type, unit;
    QString family;
    int status = 0;
    QVariantMap columns;
};

// The invoice when it is one of the two families, under its lock: a write
// of the invoice or its children waits for a status change under way (and
// the reverse), then reads the status it left.
std::optional<Stored> unitInvoice(Database &db, const QVariant &invoice)
{
    const QString query = QStringLiteral("SELECT FactorSN, NoeFactorID, KelvandarID, Res2f, Res4f, Date, Res3f"
                                         " FROM tFactor WHERE FactorSN = ?");
    RecordSet rs = db.query(query, {invoice});
    if (rs.isEmpty())
        WriteGuards::refuse(kGone);
    if (!unitcash::isUnitFamily(rs.text(0, u"Res2f")))
        return std::nullopt;
    lockInvoice(db, rs.key(0, u"FactorSN"));
    rs = db.query(query, {invoice});
    if (rs.isEmpty())
        WriteGuards::refuse(kGone);
    Stored s{rs.key(0, u"FactorSN"), rs.key(0, u"NoeFactorID"), rs.key(0, u"KelvandarID"), rs.text(0, u"Res2f").trimmed(),
             rs.text(0, u"Res4f").trimmed().toInt(), {}};
    for (const char *column : {"Date", "Res3f", "Res4f"})
        s.columns.insert(QString::fromLatin1(column), rs.value(0, QString::fromLatin1(column)));
    s.columns.insert(QStringLiteral("darsadehazineh"), 0);
    return s;
}

void requireRight(Database &db, const QString &table, const GuardedWrite &w)
{
    if (!Rights::holds(db, db.session(), table, WriteGuards::rightBit(w)))
        WriteGuards::refuseRight(QStringLiteral("شما اجازه اين تغيير را نداريد"));
}

void requireUnlocked(Database &db, const Stored &s)
{
    if (s.status != FamilyTemporary && !db.session().superUser())
        WriteGuards::refuse(kLocked);
}

void requireOfferedType(Database &db, Key type, Key unit)
{
    const auto row = purchase::typeInUnit(db, type, unit);
    if (!row)
        WriteGuards::refuse(QStringLiteral("اين نوع فاكتور در اين كلوندار تعريف نشده است"));
    if (row->disabled)
        WriteGuards::refuse(QStringLiteral("اين نوع فاكتور غير فعال شده است"));
}

void requireValidHeader(Database &db, QVariantMap header, std::optional<Key> invoice)
{
    header.insert(QStringLiteral("darsadehazineh"), 0);
    const QStringList messages = purchase::headerSaveMessages(db, header, invoice, db::serverToday(db));
    if (!messages.isEmpty())
        WriteGuards::refuse(messages.first().trimmed());
}

void guardHeader(Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Insert) {
        if (!unitcash::isUnitFamily(w.value(u"Res2f").toString()))
            return;
        requireRight(db, QStringLiteral("tFactor"), w);
        const QString status = w.value(u"Res4f").toString().trimmed();
        if (!status.isEmpty() && status != QString::number(FamilyTemporary))
            WriteGuards::refuse(QStringLiteral("فاكتور تنخواه كلوندار موقت ثبت مي شود"));
        requireOfferedType(db, Key::fromVariantOrZero(w.value(u"NoeFactorID")), Key::fromVariantOrZero(w.value(u"KelvandarID")));
        requireValidHeader(db, w.values, std::nullopt);
        if (status.isEmpty())
            WriteGuards::refuse(QStringLiteral("فاكتور تنخواه كلوندار موقت ثبت مي شود"));
        if (const auto refusal = amounts::negativeDiscountRefusal(
                w, w.value(u"Res2f").toString().trimmed() == unitcash::kUnitFamily ? u"Discount" : u"Takhfif"))
            WriteGuards::refuse(*refusal);
        return;
    }
    const auto stored = unitInvoice(db, w.key);
    if (!stored)
        return;
    requireUnlocked(db, *stored);
    requireRight(db, QStringLiteral("tFactor"), w);
    if (w.op == GuardedWrite::Delete)
        return;
    if (w.changes(u"Res4f") && w.value(u"Res4f").toString().trimmed() != QString::number(stored->status))
        WriteGuards::refuse(QStringLiteral("وضعيت فاكتور فقط با دستورهاي نهايي و موقت تغيير مي كند"));
    if (w.changes(u"Res2f") || w.changes(u"KelvandarID"))
        WriteGuards::refuse(QStringLiteral("كلوندار و خانواده فاكتور ثبت شده تغيير نمي كند"));
    if (const auto refusal = amounts::typedTotalWriteRefusal(
            db, stored->invoice, w, stored->family == unitcash::kUnitFamily ? u"TotalPrice" : u"JameKol"))
        WriteGuards::refuse(*refusal);
    if (const auto refusal =
            amounts::negativeDiscountRefusal(w, stored->family == unitcash::kUnitFamily ? u"Discount" : u"Takhfif"))
        WriteGuards::refuse(*refusal);
    if (w.changes(u"NoeFactorID")) {
        const Key type = Key::fromVariantOrZero(w.value(u"NoeFactorID"));
        if (type != stored->type) {
            if (purchase::lineCount(db, stored->invoice) > 0)
                WriteGuards::refuse(QStringLiteral("نوع فاكتوري كه رديف دارد تغيير نمي كند"));
            requireOfferedType(db, type, stored->unit);
        }
    }
    if (w.changes(u"Date") || w.changes(u"Res3f")) {
        QVariantMap header = stored->columns;
        for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
            for (auto h = header.begin(); h != header.end(); ++h)
                if (h.key().compare(it.key(), Qt::CaseInsensitive) == 0)
                    h.value() = it.value();
        requireValidHeader(db, header, stored->invoice);
    }
}

// A child table: its key column and how a row reaches its invoice.
struct Child {
    const char *table;
    const char *keyColumn;
    bool underLine;   // parent column FactorHaID (a line) rather than FactorID
};
const Child kChildren[] = {
    {"tFactorHa", "FactorHaSN", false},
    {"tHazinehFactor", "HazinehFactorSN", false},
    {"tAvarezeFactor", "AvarezeFactorSN", false},
    {"tFactorHaXSanad", "FactorHaXSanadSN", true},
    {"tReceiver", "ReceiverID", true},
};

void guardChild(Database &db, const GuardedWrite &w, const Child &child)
{
    const QString table = QString::fromLatin1(child.table);
    const QString parentColumn = child.underLine ? QStringLiteral("FactorHaID") : QStringLiteral("FactorID");
    QVariant parent = w.value(parentColumn);
    if (w.op != GuardedWrite::Insert) {
        parent = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(parentColumn, table, QString::fromLatin1(child.keyColumn)),
                           {w.key});
        if (!parent.isValid() || parent.isNull())
            WriteGuards::refuse(kRowGone);
    }
    const QVariant invoice = child.underLine
                                 ? db.scalar(QStringLiteral("SELECT FactorID FROM tFactorHa WHERE FactorHaSN = ?"), {parent})
                                 : parent;
    if (!invoice.isValid() || invoice.isNull())
        WriteGuards::refuse(QStringLiteral("اين رديف فاكتور ديگر وجود ندارد"));
    const auto stored = unitInvoice(db, invoice);
    if (!stored)
        return;
    if (w.op == GuardedWrite::Update && w.changes(parentColumn))
        WriteGuards::refuse(QStringLiteral("رديف به فاكتور ديگري منتقل نمي شود"));
    if (table == u"tReceiver") {
        // The allocation keeps the lines' rights whatever the status.
        requireRight(db, QStringLiteral("tFactorHa"), w);
        if (w.op == GuardedWrite::Insert
            && db.scalar(QStringLiteral("SELECT COUNT(*) FROM tReceiver WHERE FactorHaID = ?"), {parent}).toInt() > 0)
            WriteGuards::refuse(QStringLiteral("براي هر رديف فاكتور فقط يك مركز ارزش ثبت مي شود"));
        // A cost centre the accounting side's list holds.
        if (w.op != GuardedWrite::Delete && w.changes(u"CostCenterID") && !w.value(u"CostCenterID").isNull()
            && db.query(QStringLiteral("SELECT 1 FROM vw_Cost WHERE CostID = ?"), {w.value(u"CostCenterID")}).isEmpty())
            WriteGuards::refuse(QStringLiteral("اين مركز ارزش در مراكز ارزش حسابداري نيست"));
        return;
    }
    requireUnlocked(db, *stored);
    requireRight(db, table, w);
    if (table == u"tFactorHa" && w.op != GuardedWrite::Delete && w.changes(u"KalaID"))
        if (const auto refusal = lines::unknownGoodsRefusal(db, w.value(u"KalaID")))
            WriteGuards::refuse(*refusal);
    if (table == u"tFactorHa" && w.op != GuardedWrite::Delete) {
        const QVariantMap line = lines::lineAfter(db, w, {QStringLiteral("Fee"), QStringLiteral("GheymateVahed"), QStringLiteral("KalaID"),
                                                          QStringLiteral("VahedeSanjeshID"), QStringLiteral("res2f"),
                                                          QStringLiteral("Res4f"), QStringLiteral("SefareshHaID")});
        const QStringList messages = lines::orderMessages(db, stored->invoice, line.value(QStringLiteral("SefareshHaID")))
                                     + unitcash::lineMessages(stored->family, stored->unit, line);
        if (!messages.isEmpty())
            WriteGuards::refuse(messages.first().trimmed());
        for (const QString &m : lines::orderTakenMessages(db, stored->invoice, w))
            WriteGuards::refuse(m);
    }
}

const bool registered = [] {
    WriteGuards::add(QStringLiteral("tFactor"), guardHeader);
    for (const Child &child : kChildren)
        WriteGuards::add(QString::fromLatin1(child.table), [child](Database &db, const GuardedWrite &w) { guardChild(db, w, child); });
    return true;
}();

} // namespace
