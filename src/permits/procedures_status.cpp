// The status move of a permit, the closing of a row of an approved permit
// and the delete of a permit with its rows. Each re-reads the stored permit
// in its own transaction and decides by the logged-in user's rights.

#include "db/Consumptions.h"
#include "db/Database.h"
#include "db/HeaderRelations.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "permits/PermitContent.h"
#include "permits/PermitRules.h"
#include "permits/StoredPermit.h"
#include "requests/RequestRights.h"

namespace {

using namespace db;
using namespace permits;

constexpr int kReasonWidth = 500; // tMojavez.DalilEbtal
const QString kChanged = QStringLiteral("وضعيت اين مجوز در اين فاصله تغيير كرده است");
const QString kMissing = QStringLiteral("اين مجوز پيدا نشد");

// Moves a permit from the status the screen showed to 2, 4 or 6: a confirmer
// confirms, an approver approves or cancels; a permit without rows does not
// move. The signer (or, cancelling, the reason) is recorded.
const bool r1 = Procedures::add(
    {QStringLiteral("_sp_Change_Vaziyat_Mojavez"),
     {QStringLiteral("MojavezSN"), QStringLiteral("UserID"), QStringLiteral("Date"), QStringLiteral("Vaziat"),
      QStringLiteral("OldVaziat"), QStringLiteral("DalilEbtal")},
     {},
     [](ProcedureContext &c) {
         const Key sn = ProcedureArgs::requireKey(c, u"MojavezSN", QStringLiteral("مجوز"));
         const int user = c.actingUser();
         // The change carries the server's day; the Date a screen passes is
         // not taken.
         const QString date = db::clockToday();
         const int target = int(ProcedureArgs::requireInteger(c, u"Vaziat", QStringLiteral("وضعيت جديد")));
         const int shown = int(ProcedureArgs::requireInteger(c, u"OldVaziat", QStringLiteral("وضعيت فعلي")));
         Database &db = c.db();
         const QVariant key = QVariant::fromValue(sn);
         const auto stored = storedPermit(db, key, true);
         if (!stored)
             c.fail(kMissing);
         if (stored->status != shown)
             c.failStale(kChanged);
         const auto role = moveRole(stored->status, target);
         if (!role)
             c.fail(QStringLiteral("اين تغيير وضعيت مجاز نيست"));
         if (!rolesOn(db, c.session(), stored->kind, stored->department, stored->type).holds(*role))
             c.failRight(QStringLiteral("شما مجاز به اين تغيير وضعيت نيستيد"));
         if (!hasRows(db, key))
             c.fail(QStringLiteral("اين مجوز رديف ندارد"));
         // What it confirms or approves is still what the draft screen would
         // have saved.
         if (target != Cancelled)
             if (const QString why = contentRefusal(db, key); !why.isEmpty())
                 c.fail(why);

         // What other documents took from the permit holds it where it is.
         Consumptions::requireUnchanged(db, QStringLiteral("tMojavez"), key, {{QStringLiteral("Vaziat"), target}});

         QString sets = QStringLiteral("Vaziat = ?, UUserid = ?, UDate = ?");
         QVariantList params{target, user, date};
         if (target == Confirmed) {
             sets += QStringLiteral(", TaeedKonandehID = ?");
             params << user;
         } else if (target == Approved) {
             sets += QStringLiteral(", TasvibKonandehID = ?");
             params << user;
         } else {
             // A dismissed reason prompt still cancels, with an empty reason.
             sets += QStringLiteral(", DalilEbtal = ?");
             params << c.text(u"DalilEbtal").left(kReasonWidth);
         }
         params << key << stored->status;
         if (db.exec(QStringLiteral("UPDATE tMojavez SET %1 WHERE MojavezSN = ? AND Vaziat = ?").arg(sets), params)
             != 1)
             c.failStale(kChanged);
     }});

// Closes one row of an approved permit, once. The super user always may;
// anyone else needs "cmdCloseMojavezHa_<type>" enabled and the update right
// on tMojavezHa at his location, on a permit his approval screen lists (its
// kind and department among his approver rows of the type). Nothing reopens
// a row.
const bool r2 = Procedures::add(
    {QStringLiteral("_sp_Close_MojavezHa"),
     {QStringLiteral("MojavezHaSN"), QStringLiteral("Close")},
     {},
     [](ProcedureContext &c) {
         const Key row = ProcedureArgs::requireKey(c, u"MojavezHaSN", QStringLiteral("رديف مجوز"));
         if (ProcedureArgs::requireInteger(c, u"Close", QStringLiteral("بستن")) != 1)
             c.fail(QStringLiteral("رديف بسته شده باز نمي شود"));
         Database &db = c.db();
         const QVariant key = QVariant::fromValue(row);
         // Under the permit's lock: a status set meanwhile is waited for.
         HeaderRelations::lockHeaderOf(db, QStringLiteral("tMojavezHa"), key);
         const RecordSet rs =
             db.query(QStringLiteral("SELECT MojavezID, Res1f FROM tMojavezHa WHERE MojavezHaSN = ?"), {key});
         if (rs.isEmpty())
             c.fail(QStringLiteral("اين رديف مجوز پيدا نشد"));
         const auto stored = storedPermit(db, rs.value(0, u"MojavezID"));
         if (!stored || stored->status != Approved)
             c.fail(QStringLiteral("اين مجوز هنوز تصويب نشده است"));
         const Session &session = c.session();
         if (!session.superUser()
             && !(Rights::holds(db, session, QStringLiteral("cmdCloseMojavezHa_%1").arg(stored->type), Rights::Enabled)
                  && Rights::holds(db, session, QStringLiteral("tMojavezHa"), Rights::Update) && stored->kind
                  && stored->department
                  && requests::inRoleScope(db, session.userId, requests::Role::Approver, *stored->kind,
                                           *stored->department, stored->type, session.companyId)))
             c.failRight(QStringLiteral("شما مجاز به بستن رديف مجوز نيستيد"));
         if (db.exec(QStringLiteral("UPDATE tMojavezHa SET Res1f = 1 WHERE MojavezHaSN = ?"
                                    " AND (Res1f IS NULL OR Res1f <> 1)"),
                     {key})
             != 1)
             c.fail(QStringLiteral("اين رديف مجوز قبلا بسته شده است"));
     }});

// Deletes a permit below 2 with its rows, for its drafter.
const bool r3 = Procedures::add(
    {QStringLiteral("_sp_DeleteMojavezAndMojavezHa"), {QStringLiteral("MojavezSN")}, {}, [](ProcedureContext &c) {
         // The super user too deletes a permit only as its drafter.
         const StoredPermit stored = requireDrafterWrite(
             c, Part::Header, Op::Delete, QStringLiteral("اين مجوز را فقط تنظيم كننده آن و پيش از تاييد حذف مي كند"));
         const QVariant key = QVariant::fromValue(c.key(u"MojavezSN"));
         Database &db = c.db();
         // Nothing that took from the permit or its rows is left without them.
         Consumptions::requireNoConsumers(db, QStringLiteral("tMojavez"), key);
         const RecordSet rows =
             db.query(QStringLiteral("SELECT MojavezHaSN FROM tMojavezHa WHERE MojavezID = ?"), {key});
         for (int i = 0; i < rows.rowCount(); ++i)
             Consumptions::requireNoConsumers(db, QStringLiteral("tMojavezHa"), rows.value(i, u"MojavezHaSN"));
         db.exec(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = ?"), {key});
         if (db.exec(QStringLiteral("DELETE FROM tMojavez WHERE MojavezSN = ? AND Vaziat = ?"), {key, stored.status})
             != 1)
             c.failStale(kChanged);
     }});

} // namespace
