#pragma once
// The writes of the request screens, for the random runs of purchase
// requests, requests from the warehouse, transfer and production requests,
// and permits: headers and rows through the data views' targets (the
// insert procedures included), the status procedure, row closing, the
// delivery mark, the purchase step and the requester rights, as the demo
// users make them (each at his own location), with the users who hold a
// role now and then another drafter of the same kind and department, a
// user without rights or nobody logged in, and values no screen offers.

#include "support/RandomWrites.h"

namespace testsupport::requestwrites {

// The demo users the writes act as (README "Demo users").
enum DemoUser : int {
    kNobody = 0, // a connection on which nobody has logged in
    kSuperUser = 55,
    kDrafter = 101,
    kConfirmer = 102,
    kApprover = 103,
    kBuyer = 104,
    kStorekeeper = 105, // at Qazvin
    kNoRights = 107,
    kSaveh = 110, // drafter and confirmer at Saveh
};

// The data views' targets: request headers and rows are saved through their
// insert procedures.
inline const rowkit::RowWriter::Target kRequestHeaders{
    QStringLiteral("tDarkhast"), QStringLiteral("DarkhastSN"), QStringLiteral("tDarkhast_Insert"), {}, {}, {}};
inline const rowkit::RowWriter::Target kRequestRows{
    QStringLiteral("tDarkhastHa"), QStringLiteral("DarkhastHaSN"), QStringLiteral("tDarkhastHa_Insert"), {}, {}, {}};
inline const rowkit::RowWriter::Target kRequesterRights{
    QStringLiteral("tDastresiDarkhast"), QStringLiteral("DastresiDarkhastSN"), {}, {}, {}, {}};

// Acts as a demo user at his own location (105 at Qazvin, 110 at Saveh, the
// others at Tehran).
void actAsUser(WriteStep &s, int user);
// The site fraction of a new key made at the acting user's location.
Key newKeyFraction(const WriteStep &s);
// Today (the server's), and `days` from it, as stored.
QString today();
QString dayFrom(const QString &day, int days);
// The audit columns a screen stamps on a saved row.
QVariantMap insertStamp(const WriteStep &s);
QVariantMap updateStamp(const WriteStep &s);

// A user to act in a role (a column of tDastresiDarkhast: "DarkhastKonandeh",
// "TaeedKonandeh", "TasvibKonandeh") on a kind, department and type: mostly
// one whose enabled rights row holds it, now and then the demo user of the
// role, the super user, or anyone else.
int userForRole(WriteStep &s, const QString &role, const QVariant &kind, const QVariant &department, int type);

// Who edits a document's rows: the stage screens' users (the drafter twice
// as often as the others), or the super user and users the stages do not
// name. actAsRowEditor acts as one of them on a document drafted by
// `drafter` (mostly him, now and then another drafter of its kind,
// department and type) and names the stage in `name`.
enum class RowEditor { Drafter, Confirmer, Approver, Anyone };
RowEditor actAsRowEditor(WriteStep &s, int drafter, const QVariant &kind, const QVariant &department, int type,
                         QString &name);
// A quantity typed against `now` (Tedad) with its approved copy
// (TedadTasvib), which differs from it `otherPercent` times in a hundred.
void typeQuantity(WriteStep &s, Decimal now, int otherPercent, QVariantMap &changed);
// A new row saved as its screen saves it, through the data view's target,
// or, `directPercent` times in a hundred, by a direct call of the target's
// insert procedure (which no screen makes).
void insertNew(WriteStep &s, const QString &what, const rowkit::RowWriter::Target &target, const QVariantMap &values,
               int directPercent);

// The writes of requests of `types` (DarkhastType 1 to 5): new headers
// (through the data view and, now and then, a direct call of the insert
// procedure), rows, header and row edits at every stage, deletes, status
// moves, the super user's corrections.
QList<RandomWrite> requestWrites(const QList<int> &types);
// Closing rows of approved requests of `types`.
RandomWrite rowClosing(const QList<int> &types);
// The delivery mark of approved requests from the warehouse, set and taken
// back.
RandomWrite delivery();
// The purchase step of an approved purchase request made from rows, called
// again as its screen calls it after the approval.
RandomWrite purchaseStep();
// Requester rights of `types` kept by the super user (and tried by others).
RandomWrite rightsEdit(const QList<int> &types);
// The follow-up marks of purchase requests and their rows.
RandomWrite followUp();
// The delivery schedules of request rows.
RandomWrite schedules();
// Exit permit lines of the rows of approved requests.
RandomWrite exitPermits();
// A shipment of a delivery schedule, or an exit permit line, deleted.
RandomWrite detailDeletes();
// The goods allowed per kind of requests from the warehouse (one by one and
// in bulk), and the goods a purchase kind carries: the reference data the
// rows of waiting requests were judged against.
RandomWrite allowedGoodsEdit();
RandomWrite kindGoodsEdit();

} // namespace testsupport::requestwrites
