// The status move of a request: the stage buttons of every screen change the
// status only through here. The move must start from the status the screen
// last read, be one of the status table's moves and be made by a user who
// holds its role on the request's kind, department and type (or, cancelling
// a request from the warehouse, its confirmer); a request that its drafter
// owns is sent and taken back only by him, as only he edits it. Sent on,
// confirmed or approved, its rows are judged again against its kind.

#include "db/Consumptions.h"
#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/RowLock.h"
#include "db/ServerToday.h"
#include "requests/RequestRights.h"
#include "requests/RowsJudgedAgain.h"
#include "requests/TypeRules.h"

namespace {

using namespace db;
using namespace requests;

constexpr int kReasonWidth = 500; // tDarkhast.DalilEbtal

const bool r1 = Procedures::add(
    {QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
     {QStringLiteral("DarkhastSN"), QStringLiteral("UserID"), QStringLiteral("Date"), QStringLiteral("Vaziat"),
      QStringLiteral("OldVaziat"), QStringLiteral("DalilEbtal"), QStringLiteral("CompanyID")},
     {},
     [](ProcedureContext &c) {
         const Key sn = ProcedureArgs::requireKey(c, u"DarkhastSN", QStringLiteral("درخواست"));
         // The move is made by the logged-in user, in the company of his location.
         const int user = c.actingUser();
         // Signatures and the change carry the server's day; the Date a
         // screen passes is not taken.
         const QString date = db::clockToday();
         const int target = int(ProcedureArgs::requireInteger(c, u"Vaziat", QStringLiteral("وضعيت جديد")));
         const int shown = int(ProcedureArgs::requireInteger(c, u"OldVaziat", QStringLiteral("وضعيت فعلي")));
         const std::optional<int> company = c.session().companyId;

         Database &db = c.db();
         const QVariant key = QVariant::fromValue(sn);
         // Held until the move ends: a write of its rows meanwhile waits, or
         // was seen here.
         const RecordSet rs =
             db.query(QStringLiteral("SELECT Vaziat, TKhadamatID, DepID, DarkhastType, DarkhastKonandehID"
                                     " FROM tDarkhast WHERE DarkhastSN = ?")
                          + forUpdate(db),
                      {key});
         if (rs.isEmpty())
             c.fail(QStringLiteral("اين درخواست پيدا نشد"));
         const int stored = int(rs.integer(0, u"Vaziat"));
         if (stored != shown)
             c.failStale(QStringLiteral("وضعيت اين درخواست در اين فاصله تغيير كرده است"));
         const int type = int(rs.integer(0, u"DarkhastType"));
         if (!moveRole(stored, target) || !typeAllowsMove(type, stored, target))
             c.fail(QStringLiteral("اين تغيير وضعيت مجاز نيست"));
         const bool hasKind = !rs.value(0, u"TKhadamatID").isNull() && !rs.value(0, u"DepID").isNull();
         const RequestRights rights = hasKind
             ? rolesOf(db, user, rs.key(0, u"TKhadamatID"), rs.key(0, u"DepID"), type, company)
             : RequestRights{};
         if (!mayMove(type, stored, target, rights.roles))
             c.failRight(QStringLiteral("شما مجاز به اين تغيير وضعيت نيستيد"));
         if (moveRole(stored, target) == Role::Drafter && !c.session().superUser()
             && !draftsAsDrafter(type, int(rs.integer(0, u"DarkhastKonandehID")), user))
             c.fail(QStringLiteral("اين درخواست را فقط درخواست كننده آن ارسال مي كند يا به حالت تنظيم برمي گرداند"));
         if (moveNeedsRows(stored, target)
             && !db.query(QStringLiteral("SELECT 1 FROM tDarkhastHa WHERE DarkhastID = ? LIMIT 1"), {key}).rowCount())
             c.fail(QStringLiteral("اين درخواست رديف ندارد"));
         // Sent on, confirmed or approved, its rows still name what its kind
         // carries: the kind's lists may have lost goods while it waited.
         if (hasKind && (target == Sent || target == Confirmed || target == Approved))
             if (const QString why = rowsNoLongerOffered(db, type, rs.key(0, u"TKhadamatID"), key); !why.isEmpty())
                 c.fail(why);

         // What other documents took from the request holds it where it is.
         Consumptions::requireUnchanged(db, QStringLiteral("tDarkhast"), key, {{QStringLiteral("Vaziat"), target}});

         QString sets = QStringLiteral("Vaziat = ?, UUserid = ?, UDate = ?");
         QVariantList params{target, user, date};
         switch (target) {
         case Sent:
             sets += QStringLiteral(", DarkhastKonandehDate = ?");
             params << date;
             break;
         case Confirmed:
             sets += QStringLiteral(", TaeedKonandehID = ?, TaeedKonandehDate = ?");
             params << user << date;
             break;
         case Approved:
             sets += QStringLiteral(", TasvibKonandehID = ?, TasvibKonandehDate = ?");
             params << user << date;
             break;
         case Cancelled: {
             // A dismissed reason prompt still cancels, with an empty reason.
             const QString reason = c.text(u"DalilEbtal").left(kReasonWidth);
             sets += QStringLiteral(", DalilEbtal = ?");
             params << (reason.isEmpty() ? QStringLiteral("") : reason);
             break;
         }
         default: break;
         }
         // The status is compared once more in the update itself, so a move
         // made meanwhile by another workstation is never overwritten.
         params << key << stored;
         if (db.exec(QStringLiteral("UPDATE tDarkhast SET %1 WHERE DarkhastSN = ? AND Vaziat = ?").arg(sets), params)
             != 1)
             c.failStale(QStringLiteral("وضعيت اين درخواست در اين فاصله تغيير كرده است"));
         // A purchase request made from warehouse-request rows takes its
         // purchase step with its approval: both are kept, or neither.
         if (target == Approved && rs.integer(0, u"DarkhastType") == PurchaseFromRows)
             c.call(QStringLiteral("_sp_Purchase"), {{QStringLiteral("DarkhastSN"), key}});
     }});

} // namespace
