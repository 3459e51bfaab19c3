// The special suppliers of a unit: the save of a supplier's
// invoice-against-receipt comparison flag in a unit, and its history, one
// row per save, written in the save's own transaction.

#include "db/Bind.h"
#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/Keys.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"

namespace {

using namespace db;

// HistorySn (the new row's fraction), KelvandarXPeymankarID, PeymankarID,
// UserID (the acting user), Date (as shown), Disable.
const bool r1 = Procedures::add({
    QStringLiteral("T_PeymankarHistory_Insert"),
    {QStringLiteral("HistorySn"), QStringLiteral("KelvandarXPeymankarID"), QStringLiteral("PeymankarID"),
     QStringLiteral("UserID"), QStringLiteral("Date"), QStringLiteral("Disable")},
    {QStringLiteral("HistorySn")},
    [](ProcedureContext &c) {
        const int user = c.actingUser(u"UserID");
        const Key link = ProcedureArgs::requireKey(c, u"KelvandarXPeymankarID", QStringLiteral("تامين كننده واحد"));
        const qint64 flag = ProcedureArgs::requireInteger(c, u"Disable", QStringLiteral("وضعيت مقايسه"));
        const Key key = Keys::insert(c.db(), QStringLiteral("T_PeymankarHistory"), QStringLiteral("HistorySn"),
                                     c.key(u"HistorySn").fraction(),
                                     {{QStringLiteral("KelvandarXPeymankarID"), kv(link)},
                                      {QStringLiteral("PeymankarID"), kv(c.key(u"PeymankarID"))},
                                      {QStringLiteral("userid"), user},
                                      {QStringLiteral("date"), c.text(u"Date")},
                                      {QStringLiteral("disable"), flag}});
        c.setOutput(QStringLiteral("HistorySn"), kv(key));
    }});

// The update of the special-suppliers screen: of a unit's supplier row only
// the comparison flag res3f (0 compared, 1 not) changes here; the history
// row follows in the same transaction, also when the flag stays as it was.
const bool r2 = Procedures::add({
    QStringLiteral("SP_tKelvandarXPeymankar_Update_Compare"),
    {QStringLiteral("KelvandarXPeymankarSN"), QStringLiteral("res3f")},
    {},
    [](ProcedureContext &c) {
        const Session &session = c.session();
        Database &db = c.db();
        if (!Rights::holds(db, session, QStringLiteral("tKelvandarXPeymankar"), Rights::Update))
            c.failRight(QStringLiteral("شما اجازه تغيير تامين كنندگان واحد را نداريد"));
        const Key link = ProcedureArgs::requireKey(c, u"KelvandarXPeymankarSN", QStringLiteral("تامين كننده واحد"));
        const qint64 flag = ProcedureArgs::requireInteger(c, u"res3f", QStringLiteral("وضعيت مقايسه فاكتور - رسيد"));
        if (flag != 0 && flag != 1)
            c.fail(QStringLiteral("وضعيت مقايسه فاكتور - رسيد فقط فعال يا غير فعال است"));
        const RecordSet rs = db.query(QStringLiteral("SELECT PeymankarID FROM tKelvandarXPeymankar WHERE KelvandarXPeymankarSN = ?"),
                                      {kv(link)});
        if (rs.isEmpty())
            c.fail(QStringLiteral("اين تامين كننده واحد ديگر وجود ندارد"));
        const QDateTime now = db.serverNow();
        db.exec(QStringLiteral("UPDATE tKelvandarXPeymankar SET res3f = ?, UUserid = ?, UDate = ? WHERE KelvandarXPeymankarSN = ?"),
                {flag, session.userId, jalali::compose8(jalali::fromQDate(now.date())), kv(link)});
        c.call(QStringLiteral("T_PeymankarHistory_Insert"),
               {{QStringLiteral("HistorySn"), kv(link.fraction())},
                {QStringLiteral("KelvandarXPeymankarID"), kv(link)},
                {QStringLiteral("PeymankarID"), rs.value(0, u"PeymankarID")},
                {QStringLiteral("UserID"), session.userId},
                {QStringLiteral("Date"), now.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ")
                                             + jalali::toSlash(jalali::compose8(jalali::fromQDate(now.date())))},
                {QStringLiteral("Disable"), flag}});
    }});

} // namespace
