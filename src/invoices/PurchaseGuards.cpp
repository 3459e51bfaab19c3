// The write guards of purchase invoices (family NULL, no store mode) and of
// their five child tables (lines, their operations and receipt links, extra
// costs, duties): whatever the screen showed, the stored invoice decides,
// read under the lock of the invoice's header. A
// temporary invoice and its children change under the user's rights on each
// table; any other status only for the super user. The status moves only
// through its procedure, the family and unit never, and the type only to one
// its unit offers, while the invoice has no lines. A new invoice is
// temporary (its status given so), of a type its unit offers, with a valid
// header. Its discount is never below zero. A line holds
// what its type asks of it (InvoiceLines.h). A typed total
// saved on an invoice with lines is the lines' total. A duty keeps within
// the site's tolerance of the amount its own type proposes now. The
// store invoice screen's modes are neither changed as types nor given unit
// rows.

#include "db/Database.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "db/WriteGuards.h"
#include "invoices/InvoiceAmounts.h"
#include "invoices/InvoiceLines.h"
#include "invoices/InvoiceLock.h"
#include "invoices/PurchaseInvoices.h"

namespace {

using namespace db;
using namespace invoices;
using namespace invoices::purchase;

const QString kGone = QStringLiteral("اين فاكتور ديگر وجود ندارد");
const QString kRowGone = QStringLiteral("اين رديف ديگر وجود ندارد");
const QString kLocked = QStringLiteral("فاكتور خريد غير موقت فقط توسط مدير سيستم تغيير مي كند");

struct Stored {
    Key invoice;
    int status = 0;
    Key type, unit;
    bool purchase = false;
    QVariantMap columns;
};

std::optional<Stored> storedInvoice(Database &db, const QVariant &invoice)
{
    lockInvoice(db, invoice);
    const RecordSet rs = db.query(QStringLiteral("SELECT FactorSN, Res4f, NoeFactorID, KelvandarID, Res2f, Date, Res3f,"
                                                 " darsadehazineh FROM tFactor WHERE FactorSN = ?"),
                                  {invoice});
    if (rs.isEmpty())
        return std::nullopt;
    Stored s;
    s.invoice = rs.key(0, u"FactorSN");
    s.status = rs.text(0, u"Res4f").trimmed().toInt();
    s.type = rs.key(0, u"NoeFactorID");
    s.unit = rs.key(0, u"KelvandarID");
    s.purchase = rs.text(0, u"Res2f").trimmed().isEmpty() && !isStoreMode(s.type);
    for (const char *column : {"Date", "Res3f", "darsadehazineh", "Res4f"})
        s.columns.insert(QString::fromLatin1(column), rs.value(0, QString::fromLatin1(column)));
    return s;
}

int bitOf(GuardedWrite::Op op)
{
    return op == GuardedWrite::Insert ? Rights::Insert : op == GuardedWrite::Update ? Rights::Update : Rights::Delete;
}

void requireRight(Database &db, const QString &table, GuardedWrite::Op op)
{
    if (!Rights::holds(db, db.session(), table, bitOf(op)))
        WriteGuards::refuseRight(QStringLiteral("شما اجازه اين تغيير را نداريد"));
}

void requireOfferedType(Database &db, Key type, Key unit)
{
    const auto row = typeInUnit(db, type, unit);
    if (!row)
        WriteGuards::refuse(QStringLiteral("اين نوع فاكتور در اين كلوندار تعريف نشده است"));
    if (row->disabled)
        WriteGuards::refuse(QStringLiteral("اين نوع فاكتور غير فعال شده است"));
}

void guardHeader(Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Insert) {
        const Key type = Key::fromVariantOrZero(w.value(u"NoeFactorID"));
        const QVariant family = w.value(u"Res2f");
        if (isStoreMode(type) || (family.isValid() && !family.isNull() && !family.toString().trimmed().isEmpty()))
            return;
        requireRight(db, QStringLiteral("tFactor"), w.op);
        const QString status = w.value(u"Res4f").toString().trimmed();
        if (!status.isEmpty() && status != QString::number(FamilyTemporary))
            WriteGuards::refuse(QStringLiteral("فاكتور خريد موقت ثبت مي شود"));
        requireOfferedType(db, type, Key::fromVariantOrZero(w.value(u"KelvandarID")));
        const QStringList messages = headerSaveMessages(db, w.values, std::nullopt, db::serverToday(db));
        if (!messages.isEmpty())
            WriteGuards::refuse(messages.first().trimmed());
        if (status.isEmpty())
            WriteGuards::refuse(QStringLiteral("فاكتور خريد موقت ثبت مي شود"));
        if (const auto refusal = amounts::negativeDiscountRefusal(w, u"Takhfif"))
            WriteGuards::refuse(*refusal);
        return;
    }
    const auto stored = storedInvoice(db, w.key);
    if (!stored)
        WriteGuards::refuse(kGone);
    if (!stored->purchase)
        return;
    if (stored->status != FamilyTemporary && !db.session().superUser())
        WriteGuards::refuse(kLocked);
    requireRight(db, QStringLiteral("tFactor"), w.op);
    if (w.op == GuardedWrite::Delete)
        return;
    if (w.changes(u"Res4f"))
        WriteGuards::refuse(QStringLiteral("وضعيت فاكتور فقط با دستورهاي نهايي و موقت تغيير مي كند"));
    if (w.changes(u"Res2f") || w.changes(u"KelvandarID"))
        WriteGuards::refuse(QStringLiteral("كلوندار و خانواده فاكتور ثبت شده تغيير نمي كند"));
    if (w.changes(u"NoeFactorID")) {
        const Key type = Key::fromVariantOrZero(w.value(u"NoeFactorID"));
        if (type != stored->type) {
            if (lineCount(db, stored->invoice) > 0)
                WriteGuards::refuse(QStringLiteral("نوع فاكتوري كه رديف دارد تغيير نمي كند"));
            requireOfferedType(db, type, stored->unit);
        }
    }
    if (const auto refusal = amounts::typedTotalWriteRefusal(db, stored->invoice, w, u"JameKol"))
        WriteGuards::refuse(*refusal);
    if (const auto refusal = amounts::negativeDiscountRefusal(w, u"Takhfif"))
        WriteGuards::refuse(*refusal);
    if (w.changes(u"Date") || w.changes(u"Res3f") || w.changes(u"darsadehazineh")) {
        QVariantMap header = stored->columns;
        for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
            for (auto h = header.begin(); h != header.end(); ++h)
                if (h.key().compare(it.key(), Qt::CaseInsensitive) == 0)
                    h.value() = it.value();
        const QStringList messages = headerSaveMessages(db, header, stored->invoice, db::serverToday(db));
        if (!messages.isEmpty())
            WriteGuards::refuse(messages.first().trimmed());
    }
}

// A child table: its key column and how a row reaches its invoice.
struct Child {
    const char *table;
    const char *keyColumn;
    bool underLine;   // parent column FactorHaID (a line) rather than FactorID
};
const Child kChildren[] = {
    {"tFactorHa", "FactorHaSN", false},         {"tHazinehFactor", "HazinehFactorSN", false},
    {"tAvarezeFactor", "AvarezeFactorSN", false}, {"tFactorHaAmaliat", "FactorHaAmaliatSN", true},
    {"tFactorHaXSanad", "FactorHaXSanadSN", true},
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
        if (w.op == GuardedWrite::Update && w.changes(parentColumn))
            WriteGuards::refuse(QStringLiteral("رديف به فاكتور ديگري منتقل نمي شود"));
    }
    const QVariant invoice = child.underLine
                                 ? db.scalar(QStringLiteral("SELECT FactorID FROM tFactorHa WHERE FactorHaSN = ?"), {parent})
                                 : parent;
    const auto stored = storedInvoice(db, invoice);
    if (!stored)
        WriteGuards::refuse(kGone);
    if (!stored->purchase)
        return;
    if (stored->status != FamilyTemporary && !db.session().superUser())
        WriteGuards::refuse(kLocked);
    requireRight(db, table, w.op);
    if (table == u"tFactorHa" && w.op != GuardedWrite::Delete && w.changes(u"KalaID"))
        if (const auto refusal = lines::unknownGoodsRefusal(db, w.value(u"KalaID")))
            WriteGuards::refuse(*refusal);
    if (table == u"tFactorHa" && w.op != GuardedWrite::Delete) {
        const QStringList messages = lines::purchaseLineMessages(
            db, stored->invoice,
            lines::lineAfter(db, w, {QStringLiteral("res2f"), QStringLiteral("NoeAmaliatID"), QStringLiteral("SefareshHaID"),
                                     QStringLiteral("GheymateVahed"), QStringLiteral("KalaID"), QStringLiteral("VahedeSanjeshID")}));
        if (!messages.isEmpty())
            WriteGuards::refuse(messages.first().trimmed());
        for (const QString &m : lines::orderTakenMessages(db, stored->invoice, w))
            WriteGuards::refuse(m);
    }
    if (table == u"tAvarezeFactor" && w.op != GuardedWrite::Delete) {
        QVariant type = w.value(u"NoeAvarezID"), amount = w.value(u"Mablagh");
        if (w.op == GuardedWrite::Update) {
            const RecordSet rs = db.query(QStringLiteral("SELECT NoeAvarezID, Mablagh FROM tAvarezeFactor WHERE AvarezeFactorSN = ?"),
                                          {w.key});
            if (!w.changes(u"NoeAvarezID"))
                type = rs.value(0, u"NoeAvarezID");
            if (!w.changes(u"Mablagh"))
                amount = rs.value(0, u"Mablagh");
        }
        if (const auto refusal = dutyRefusal(db, stored->invoice, Key::fromVariantOrZero(type), Decimal::fromVariantOrZero(amount)))
            WriteGuards::refuse(*refusal);
    }
}

// The store invoice screen's two modes are no invoice types: they keep
// their rows and get no unit rows.
const QString kStoreModes = QStringLiteral("حالتهاي فاكتور فروشگاه از انواع فاكتور خريد نيستند");

void guardType(Database &, const GuardedWrite &w)
{
    if (isStoreMode(Key::fromVariantOrZero(w.op == GuardedWrite::Insert ? w.value(u"NoeFactorSN") : w.key)))
        WriteGuards::refuse(kStoreModes);
}

void guardTypeInUnit(Database &db, const GuardedWrite &w)
{
    QVariant type = w.value(u"NoeFactorID");
    if (w.op != GuardedWrite::Insert && !w.changes(u"NoeFactorID"))
        type = db.scalar(QStringLiteral("SELECT NoeFactorID FROM tNoeFactorXKelvandar WHERE NoeFactorXKelvandarSN = ?"), {w.key});
    if (isStoreMode(Key::fromVariantOrZero(type)))
        WriteGuards::refuse(kStoreModes);
}

const bool registered = [] {
    WriteGuards::add(QStringLiteral("tFactor"), guardHeader);
    WriteGuards::add(QStringLiteral("tNoeFactor"), guardType);
    WriteGuards::add(QStringLiteral("tNoeFactorXKelvandar"), guardTypeInUnit);
    for (const Child &child : kChildren)
        WriteGuards::add(QString::fromLatin1(child.table), [child](Database &db, const GuardedWrite &w) { guardChild(db, w, child); });
    return true;
}();

} // namespace
