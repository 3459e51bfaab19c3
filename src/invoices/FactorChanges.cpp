// The authorisations' write guard and the procedure that makes one final;
// the rights guards of the correction notes and the cash-payment suppliers,
// which have no states.

#include "invoices/FactorChanges.h"

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "db/WriteGuards.h"
#include "invoices/InvoiceRules.h"

namespace invoices::changes {

using namespace db;

namespace {

// The final authorisations not used yet that name the invoice with its
// store and supplier, oldest first.
RecordSet unusedAuthorisations(Database &db, Key invoice)
{
    // Comparing both the store and the supplier with the invoice as it is stored now makes an
    // authorisation stop counting when either has changed since: one written for supplier 5 is not
    // found once the invoice names supplier 7.
    return db.query(QStringLiteral("SELECT c.FactorChangeId FROM tFactorChanges c INNER JOIN tFactor f ON f.FactorSN = c.FactorId"
                                   " WHERE c.FactorId = ? AND c.Status = ? AND c.UsedUserid IS NULL"
                                   " AND c.KelvandarId = f.KelvandarID AND c.PeymankarId = f.SaderKonandehID"
                                   " ORDER BY c.FactorChangeId"),
                    {QVariant::fromValue(invoice), int(Final)});
}

} // namespace

// Only looks and reserves nothing. useAuthorisation reads the list again, so a true here can still
// be followed by a false there.
bool finalAuthorisationFor(Database &db, Key invoice)
{
    return !unusedAuthorisations(db, invoice).isEmpty();
}

bool useAuthorisation(Database &db, Key invoice, int user, const QString &day)
{
    const RecordSet rs = unusedAuthorisations(db, invoice);
    // The UPDATE repeats the UsedUserid IS NULL test because another workstation may take a row
    // after the list was read. With 11 and 14 listed and 11 just taken, the first UPDATE writes no
    // row, the loop goes on to 14, and its one written row gives true.
    for (int r = 0; r < rs.rowCount(); ++r)
        if (db.exec(QStringLiteral("UPDATE tFactorChanges SET UsedUserid = ?, UsedDate = ? WHERE FactorChangeId = ?"
                                   " AND UsedUserid IS NULL"),
                    {user, day, rs.value(r, u"FactorChangeId")})
            == 1)
            return true;
    return false;
}

namespace {

// Serves both as the guarded table's name and as the rights item. It has to stay above the
// registrations below, which use it while the file's objects are initialised in order.
const QString kItem = QStringLiteral("tFactorChanges");

// The operation chooses the right bit, so one helper covers insert, update and delete for the
// three tables registered below.
void requireRight(Database &db, const QString &item, const GuardedWrite &w)
{
    if (!Rights::holds(db, db.session(), item, Rights::Enabled | WriteGuards::rightBit(w)))
        WriteGuards::refuseRight(QStringLiteral("شما اجازه اين تغيير را نداريد"));
}

// The invoice must be a store invoice of the named store and supplier.
void requireMatchingInvoice(Database &db, const QVariant &invoice, const QVariant &store, const QVariant &supplier)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT NoeFactorID, KelvandarID, SaderKonandehID FROM tFactor"
                                                 " WHERE FactorSN = ?"),
                                  {invoice});
    // A missing invoice gets the same refusal as one of another type. The emptiness test comes
    // first because the key is read from row 0.
    if (rs.isEmpty() || !isStoreMode(rs.key(0, u"NoeFactorID")))
        WriteGuards::refuse(QStringLiteral("فاكتور مجوز از فاكتورهاي فروشگاه نيست"));
    // An empty store or supplier is compared as the zero key, so it does not match an invoice that
    // names one.
    if (Key::fromVariantOrZero(store) != rs.key(0, u"KelvandarID")
        || Key::fromVariantOrZero(supplier) != rs.key(0, u"SaderKonandehID"))
        WriteGuards::refuse(QStringLiteral("فاكتور مجوز از فاكتورهاي اين فروشگاه و اين تامين كننده نيست"));
}

void guardChange(Database &db, const GuardedWrite &w)
{
    requireRight(db, kItem, w);
    // Stands before the split by operation, so an insert cannot bring an authorisation in as
    // already used either.
    if (w.changes(u"UsedUserid") || w.changes(u"UsedDate"))
        WriteGuards::refuse(QStringLiteral("مجوز فقط با موقت كردن فاكتور به كار مي رود"));
    if (w.op == GuardedWrite::Insert) {
        if (w.changes(u"Status") && w.value(u"Status").toInt() != Temporary)
            WriteGuards::refuse(QStringLiteral("مجوز موقت ثبت مي شود و با نهايي، نهايي مي شود"));
        requireMatchingInvoice(db, w.value(u"FactorId"), w.value(u"KelvandarId"), w.value(u"PeymankarId"));
        return;
    }
    // An update may carry just some of the columns, so the state and the missing values come from
    // the stored row.
    const RecordSet stored = db.query(QStringLiteral("SELECT Status, KelvandarId, PeymankarId, FactorId FROM tFactorChanges"
                                                     " WHERE FactorChangeId = ?"),
                                      {w.key});
    if (stored.isEmpty())
        WriteGuards::refuse(QStringLiteral("اين مجوز ديگر وجود ندارد"));
    // Comes before the return for deletes, so a final authorisation can be neither changed nor
    // deleted.
    if (stored.integer(0, u"Status") != Temporary)
        WriteGuards::refuse(QStringLiteral("مجوز نهايي تغيير نمي كند"));
    if (w.op == GuardedWrite::Delete)
        return;
    // Even a temporary row does not get its status through a guarded write; that is left to
    // SP_MakeFactorChangesFinal, which checks and stamps the step.
    if (w.changes(u"Status"))
        WriteGuards::refuse(QStringLiteral("مجوز فقط با نهايي، نهايي مي شود"));
    if (w.changes(u"FactorId") || w.changes(u"KelvandarId") || w.changes(u"PeymankarId")) {
        // Checks the row as it will be after the write. If just the supplier changes to 7, the 7
        // comes from the write and the invoice and store from the stored row.
        const auto now = [&](QStringView column) { return w.changes(column) ? w.value(column) : stored.value(0, column); };
        requireMatchingInvoice(db, now(u"FactorId"), now(u"KelvandarId"), now(u"PeymankarId"));
    }
}

// The constants from here on exist for their initialisers: running them at start-up is what
// registers the guards, the stamps and the procedure.
const bool g1 = WriteGuards::add(kItem, guardChange);
const bool g2 = WriteGuards::add(QStringLiteral("tFactorHaEdited"), [](Database &db, const GuardedWrite &w) {
    requireRight(db, QStringLiteral("tFactorHaEdited"), w);
});
const bool g3 = WriteGuards::add(QStringLiteral("tCashPayment"), [](Database &db, const GuardedWrite &w) {
    requireRight(db, QStringLiteral("tCashPayment"), w);
});
const bool s1 = WriteGuards::addUpdateStamp(kItem, QStringLiteral("FactorChangeId"));
const bool s2 = WriteGuards::addUpdateStamp(QStringLiteral("tCashPayment"), QStringLiteral("CashPaymentId"));

// FactorChangeId, Status (as the screen showed it): a temporary
// authorisation becomes final, stamped with the acting user and the
// server's day, by a user with the update right on authorisations.
const bool r1 = Procedures::add({
    QStringLiteral("SP_MakeFactorChangesFinal"),
    {QStringLiteral("FactorChangeId"), QStringLiteral("Status")},
    {},
    [](ProcedureContext &c) {
        const Key row = ProcedureArgs::requireKey(c, u"FactorChangeId", QStringLiteral("مجوز"));
        Database &db = c.db();
        if (!Rights::holds(db, c.session(), kItem, Rights::Enabled | Rights::Update))
            c.failRight(QStringLiteral("شما اجازه نهايي كردن مجوز را نداريد"));
        const QVariant stored = db.scalar(QStringLiteral("SELECT Status FROM tFactorChanges WHERE FactorChangeId = ?"),
                                          {QVariant::fromValue(row)});
        if (!stored.isValid() || stored.isNull())
            c.fail(QStringLiteral("اين مجوز ديگر وجود ندارد"));
        // The caller's Status is optional, but when sent it must be temporary too: stored 1 with 2
        // sent is refused.
        if (stored.toInt() != Temporary || (c.has(u"Status") && c.integer(u"Status") != Temporary))
            c.fail(QStringLiteral("اين مجوز قبلاً نهايي شده است"));
        const QString today = db::serverToday(db);
        // The WHERE tests the status again, so of two users finalising the same row at once one
        // writes a row and the other none, which the check below reports as already final.
        const int written = db.exec(QStringLiteral("UPDATE tFactorChanges SET Status = ?, uUserid = ?, uDate = ?"
                                                   " WHERE FactorChangeId = ? AND Status = ?"),
                                    {int(Final), c.actingUser(), today, QVariant::fromValue(row), int(Temporary)});
        if (written != 1)
            c.fail(QStringLiteral("اين مجوز قبلاً نهايي شده است"));
    }});

} // namespace
} // namespace invoices::changes
