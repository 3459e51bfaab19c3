// The transfer permit of an approved transfer request, registered by its
// approver in one step: the permit is made approved, with the request's open
// rows that have an approved quantity, and the request carries its number.

#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/Keys.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "permits/PermitNumbers.h"
#include "permits/PermitRows.h"
#include "permits/PermitRules.h"
#include "permits/StoredPermit.h"
#include "requests/RequestRights.h"

namespace {

using namespace db;
using namespace permits;

// The permit kind in which the user approves transfer permits of the
// department, in the company of his location: the lowest key when several.
QVariant approvedPermitKind(Database &db, const Session &session, const QVariant &department)
{
    const RecordSet rs = db.query(
        QStringLiteral("SELECT a.TKhadamatID FROM tDastresiDarkhast a"
                       " JOIN tTKhadamat k ON k.TKhadamatSN = a.TKhadamatID"
                       " WHERE a.UserID = ? AND a.DepID = ? AND a.DarkhastType = ? AND a.TasvibKonandeh = 1"
                       " AND a.Disabled = 0 AND a.Res4f = ? AND k.Res2f = 2"
                       " ORDER BY a.TKhadamatID LIMIT 1"),
        {session.userId, department, int(Transfer), session.companyId});
    return rs.isEmpty() ? QVariant() : rs.value(0, u"TKhadamatID");
}

// DarkhastSN, UserID (the logged-in user). Refuses unless the request is an
// approved transfer request, the user approves transfer requests of its
// kind and department, both its warehouses are set and differ, no transfer
// permit names it yet, and it has open rows with an approved quantity;
// nothing is written then.
const bool r1 = Procedures::add({
    QStringLiteral("__Sp_SabtMojavezDarkhastEnteghal_FromKelvandar"),
    {QStringLiteral("DarkhastSN"), QStringLiteral("UserID")},
    {QStringLiteral("MojavezSN"), QStringLiteral("MojavezNO")},
    [](ProcedureContext &c) {
        const Key sn = ProcedureArgs::requireKey(c, u"DarkhastSN", QStringLiteral("درخواست"));
        const int user = c.actingUser();
        const Session &session = c.session();
        Database &db = c.db();
        const QVariant request = QVariant::fromValue(sn);
        // Holds the request until the registration ends: a second one of the
        // same request waits, then finds this one's permit.
        db.exec(QStringLiteral("UPDATE tDarkhast SET Res3f = Res3f WHERE DarkhastSN = ?"), {request});

        const RecordSet rs = db.query(QStringLiteral("SELECT DarkhastType, Vaziat, TKhadamatID, DepID, FAnbarID, TAnbarID"
                                                     " FROM tDarkhast WHERE DarkhastSN = ?"),
                                      {request});
        if (rs.isEmpty())
            c.fail(QStringLiteral("اين درخواست پيدا نشد"));
        if (rs.integer(0, u"DarkhastType") != requests::Transfer)
            c.fail(QStringLiteral("مجوز انتقال فقط از درخواست انتقال ثبت مي شود"));
        if (rs.integer(0, u"Vaziat") != requests::Approved)
            c.fail(QStringLiteral("اين درخواست هنوز تصويب نشده است"));
        const QVariant department = rs.value(0, u"DepID");
        const auto kind = Key::fromVariant(rs.value(0, u"TKhadamatID"));
        const auto dep = Key::fromVariant(department);
        if (!kind || !dep
            || !requests::rolesOf(db, user, *kind, *dep, requests::Transfer, session.companyId).roles.approve)
            c.fail(QStringLiteral("شما تصويب كننده درخواستهاي انتقال اين نوع و اين واحد نيستيد"));
        const auto from = Key::fromVariant(rs.value(0, u"FAnbarID"));
        const auto to = Key::fromVariant(rs.value(0, u"TAnbarID"));
        if (!from || !to)
            c.fail(QStringLiteral("انبار متقاضي و انبار تحويل دهنده درخواست بايد مشخص باشد"));
        if (*from == *to)
            c.fail(QStringLiteral("انبار متقاضي و انبار تحويل دهنده يكي است"));
        if (const QString why = requestRefusal(db, request, Transfer, {}); !why.isEmpty())
            c.fail(why);
        const QVariant permitKind = approvedPermitKind(db, session, department);
        if (permitKind.isNull())
            c.fail(QStringLiteral("شما در هيچ نوع مجوز انتقال براي اين واحد تصويب كننده نيستيد"));
        const QString today = db::clockToday();
        const qint64 base = permitBase(db, jalali::twoDigitYear(today.left(4).toInt()), Transfer, department);
        const auto number = Numbering::confirm(db, permitSeries(base), 0);
        if (!number)
            c.fail(QStringLiteral("شماره هاي مجوز اين پايه تمام شده است"));
        const QString numberText = QString::number(*number);
        // The permit and its rows are keyed at the request's site.
        const Key fraction = sn.fraction();
        const Key permit = Keys::insert(db, QStringLiteral("tMojavez"), QStringLiteral("MojavezSN"), fraction,
                                        {{QStringLiteral("MojavezNO"), numberText},
                                         {QStringLiteral("TKhadamatID"), permitKind},
                                         {QStringLiteral("Date"), today},
                                         {QStringLiteral("DarkhastID"), request},
                                         {QStringLiteral("DepID"), department},
                                         {QStringLiteral("TanzimKonandehID"), user},
                                         {QStringLiteral("TaeedKonandehID"), user},
                                         {QStringLiteral("TasvibKonandehID"), user},
                                         {QStringLiteral("Vaziat"), int(Approved)},
                                         {QStringLiteral("MojavezType"), int(Transfer)},
                                         {QStringLiteral("FAnbarID"), rs.value(0, u"FAnbarID")},
                                         {QStringLiteral("TAnbarID"), rs.value(0, u"TAnbarID")},
                                         {QStringLiteral("IUserid"), user},
                                         {QStringLiteral("IDate"), today}});
        const QVariant permitKey = QVariant::fromValue(permit);
        if (copyRequestRows(db, permitKey, request, fraction, user, today) == 0)
            c.fail(QStringLiteral("اين درخواست رديف باز با مقدار تصويبي ندارد"));
        // The request is still the approved one read above.
        if (db.exec(QStringLiteral("UPDATE tDarkhast SET Res3f = ? WHERE DarkhastSN = ? AND Vaziat = ?"),
                    {numberText, request, int(requests::Approved)})
            != 1)
            c.failStale(QStringLiteral("وضعيت اين درخواست در اين فاصله تغيير كرده است"));
        c.setOutput(QStringLiteral("MojavezSN"), permitKey);
        c.setOutput(QStringLiteral("MojavezNO"), numberText);
    }});

} // namespace
