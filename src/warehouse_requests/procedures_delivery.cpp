// Delivery of requests from the warehouse: who may mark an approved request
// delivered, and the mark itself. The warehouse delivers only where the site
// keeps delivery marks (the preference "Tahvilazanbar" = "T"), and only a
// user with an enabled rights row of the request's kind and department that
// holds the deliverer flag marks or clears it.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "requests/RequestRights.h"
#include "requests/TypeRules.h"
#include "warehouse_requests/DeliveryLists.h"

namespace {

using namespace db;
using namespace requests;

const QString kKind = QStringLiteral("نوع درخواست");
const QString kDepartment = QStringLiteral("واحد درخواست كننده");

// The user's delivery right on a kind and department of requests from the
// warehouse, in the company of his location.
RequestRights deliveryRights(ProcedureContext &c, Key kind, Key department)
{
    return rolesOf(c.db(), c.actingUser(), kind, department, FromWarehouse, c.session().companyId);
}

// User, kind, department, type (2), company -> whether the delivery buttons
// are shown, and whether they are shown locked.
const bool r1 = Procedures::add({
    QStringLiteral("_sp_GetDastresiTahvil"),
    {QStringLiteral("UserID"), QStringLiteral("TKhadamatID"), QStringLiteral("DepID"), QStringLiteral("DarkhastType"),
     QStringLiteral("CompanyID")},
    {QStringLiteral("Show"), QStringLiteral("Lock")},
    [](ProcedureContext &c) {
        c.actingUser();
        const Key kind = ProcedureArgs::requireKey(c, u"TKhadamatID", kKind);
        const Key department = ProcedureArgs::requireKey(c, u"DepID", kDepartment);
        const RequestRights r = c.integer(u"DarkhastType") == FromWarehouse ? deliveryRights(c, kind, department)
                                                                            : RequestRights{};
        c.setOutput(QStringLiteral("Show"), r.anyRow ? 1 : 0);
        c.setOutput(QStringLiteral("Lock"), r.deliverer ? 0 : 1);
    }});

// Request, mark (5 delivered, 0 cleared).
const bool r2 = Procedures::add({
    QStringLiteral("_sp_Tahvil_Darkhast"),
    {QStringLiteral("DarkhastSN"), QStringLiteral("Tahvil")},
    {},
    [](ProcedureContext &c) {
        const Key sn = ProcedureArgs::requireKey(c, u"DarkhastSN", QStringLiteral("درخواست"));
        const qint64 mark = ProcedureArgs::requireInteger(c, u"Tahvil", QStringLiteral("علامت تحويل"));
        if (mark != 5 && mark != 0)
            c.fail(QStringLiteral("علامت تحويل نادرست است"));
        Database &db = c.db();
        const QVariant key = QVariant::fromValue(sn);
        const RecordSet rs = db.query(QStringLiteral("SELECT Vaziat, DarkhastType, TKhadamatID, DepID FROM tDarkhast"
                                                     " WHERE DarkhastSN = ?"),
                                      {key});
        if (rs.isEmpty())
            c.fail(QStringLiteral("اين درخواست پيدا نشد"));
        if (rs.integer(0, u"DarkhastType") != FromWarehouse)
            c.fail(QStringLiteral("فقط درخواست كالا از انبار تحويل مي شود"));
        if (rs.integer(0, u"Vaziat") != Approved)
            c.fail(QStringLiteral("اين درخواست هنوز تصويب نشده است"));
        if (!warehouse_requests::delivery::siteKeepsDelivery(db))
            c.fail(QStringLiteral("تحويل از انبار در اين سيستم به كار نمي رود"));
        if (rs.value(0, u"TKhadamatID").isNull() || rs.value(0, u"DepID").isNull()
            || !deliveryRights(c, rs.key(0, u"TKhadamatID"), rs.key(0, u"DepID")).deliverer)
            c.failRight(QStringLiteral("شما مجاز به تحويل اين درخواست نيستيد"));
        // The status is repeated in the update: a request moved meanwhile
        // keeps its mark.
        const QVariant value = mark == 5 ? QVariant(QString::fromUtf16(kDeliveredMark)) : QVariant(QMetaType::fromType<QString>());
        if (db.exec(QStringLiteral("UPDATE tDarkhast SET Res4f = ? WHERE DarkhastSN = ? AND Vaziat = ?"),
                    {value, key, int(Approved)})
            != 1)
            c.failStale(QStringLiteral("وضعيت اين درخواست در اين فاصله تغيير كرده است"));
    }});

} // namespace
