// The request roles of a user on one kind, department, type and company:
// the status buttons of every stage screen are enabled by them.

#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "requests/RequestRights.h"

namespace {

using namespace db;

// Only reads: the rights are looked up once and handed back as four separate 1/0 flags. The status
// move calls rolesOf again for the acting user, so a flag a screen still holds does not decide the
// move.
const bool r1 = Procedures::add(
    {QStringLiteral("_sp_GetDastresiDarkhast2"),
     {QStringLiteral("UserID"), QStringLiteral("TKhadamatID"), QStringLiteral("DepID"), QStringLiteral("DarkhastType"),
      QStringLiteral("CompanyID")},
     {QStringLiteral("MayDraft"), QStringLiteral("MayConfirm"), QStringLiteral("MayApprove"), QStringLiteral("Fourth")},
     [](ProcedureContext &c) {
         // Each of the five inputs is required; none falls back to the session's user or company.
         const int user = int(ProcedureArgs::requireInteger(c, u"UserID", QStringLiteral("شماره كاربر")));
         const Key kind = ProcedureArgs::requireKey(c, u"TKhadamatID", QStringLiteral("نوع درخواست"));
         const Key dep = ProcedureArgs::requireKey(c, u"DepID", QStringLiteral("واحد درخواست كننده"));
         const int type = int(ProcedureArgs::requireInteger(c, u"DarkhastType", QStringLiteral("نوع درخواست")));
         const int company = int(ProcedureArgs::requireInteger(c, u"CompanyID", QStringLiteral("شركت")));
         const requests::RequestRights r = requests::rolesOf(c.db(), user, kind, dep, type, company);
         c.setOutput(QStringLiteral("MayDraft"), r.roles.draft ? 1 : 0);
         c.setOutput(QStringLiteral("MayConfirm"), r.roles.confirm ? 1 : 0);
         c.setOutput(QStringLiteral("MayApprove"), r.roles.approve ? 1 : 0);
         // The deliverer flag stands beside the three roles, not among them: a user with draft and
         // deliverer alone gets 1, 0, 0, 1.
         c.setOutput(QStringLiteral("Fourth"), r.deliverer ? 1 : 0);
     }});

} // namespace
