/*
 * Random writes on permits and their rows. A step typically picks a row from the database, chooses
 * a user who fits it or deliberately does not, and sends one insert, update, delete or procedure
 * call through the WriteStep. Picks sort the wanted statuses first but do not filter by them, so
 * every step must cope with a row in another status and skips when there is nothing to work on.
 * The acting user is set before the values are built, because several of them read s.user().
 * permitWrites() gathers the steps with their weights, while purchasePermits() stands apart from
 * that list.
 */
#include "support/writes/PermitWrites.h"

#include "support/writes/RequestWrites.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "permits/PermitRules.h"

namespace testsupport::permitwrites {

namespace {

using namespace requestwrites;
using permits::Transfer;
using permits::Trust;

using db::dv;
using db::kv;
// The parse result is unwrapped without a test, so pass only well-formed key literals such as
// 67.101.
QVariant keyOf(const char16_t *text)
{
    return kv(Key::parse(text).value());
}

// Whatever is not Transfer gets the trust kind: Transfer gives 51.111, any other number 52.111.
QVariant kindOf(int type)
{
    return type == Transfer ? keyOf(u"51.111") : keyOf(u"52.111");
}

// Three draws in ten give 67.101; the rest build a key from a number starting at 1, so a draw of 2
// gives 3.101.
QVariant warehouse(WriteStep &s)
{
    if (s.chance(30))
        return keyOf(u"67.101");
    return kv(Key::parse(QStringLiteral("%1.101").arg(1 + s.below(4))).value());
}

// The preferred text is spliced into the IN list as it stands, so it must be a non-empty,
// comma-separated list of statuses such as "4, 6". It only moves those permits to the front,
// newest first; when none has such a status the others are still offered. An empty result means
// there was no row to pick, and callers test for it.
std::optional<PickedRow> pickPermit(WriteStep &s, const QString &preferred)
{
    return s.pick(
        QStringLiteral("SELECT MojavezSN, MojavezNO, MojavezType, TKhadamatID, DepID, Vaziat, TanzimKonandehID,"
                       " DarkhastID, FAnbarID FROM tMojavez"
                       " ORDER BY CASE WHEN Vaziat IN (%1) THEN 0 ELSE 1 END, MojavezSN DESC")
            .arg(preferred));
}

// As pickPermit, but for rows. The status that sorts them is the header's, and the join also
// brings the header's type, kind, department, drafter and warehouse, so that callers can choose a
// user and goods without a second query.
std::optional<PickedRow> pickPermitRow(WriteStep &s, const QString &preferred)
{
    return s.pick(
        QStringLiteral("SELECT h.MojavezHaSN, h.MojavezID, h.GorooheKalaID, h.KalaID, h.Tedad, h.TedadTasvib,"
                       " h.DarkhastHaID, m.MojavezType, m.TKhadamatID, m.DepID, m.Vaziat, m.TanzimKonandehID,"
                       " m.FAnbarID, m.DarkhastID FROM tMojavezHa h INNER JOIN tMojavez m ON m.MojavezSN = h.MojavezID"
                       " ORDER BY CASE WHEN m.Vaziat IN (%1) THEN 0 ELSE 1 END, h.MojavezHaSN DESC")
            .arg(preferred));
}

// The label of a step. A query whose row is passed here must select MojavezSN, MojavezType and
// Vaziat.
QString permitName(const PickedRow &p)
{
    return QStringLiteral("permit %1 (type %2, status %3)")
        .arg(p.key(u"MojavezSN").toString())
        .arg(p.integer(u"MojavezType"))
        .arg(p.integer(u"Vaziat"));
}

// The drafter of a permit, mostly; another drafter of its kind and
// department, or anyone, now and then.
int permitDrafter(WriteStep &s, const PickedRow &p)
{
    if (s.chance(70))
        return int(p.integer(u"TanzimKonandehID"));
    // The other three in ten are looked up by the permit's own kind, department and type, so a row
    // passed here must carry those columns beside the drafter.
    return userForRole(s, QStringLiteral("DarkhastKonandeh"), p.value(u"TKhadamatID"), p.value(u"DepID"),
                       int(p.integer(u"MojavezType")));
}

// ---------------------------------------------------------------- headers

void newPermit(WriteStep &s)
{
    // The type drawn here governs the rest: the kind, the user sought, the columns filled below
    // and the series the number is asked from.
    const int type = s.chance(60) ? Transfer : Trust;
    const QVariant department =
        s.chance(85) ? s.oneOf(QList<QVariant>{keyOf(u"1.101"), keyOf(u"2.101")}) : keyOf(u"3.101");
    // One permit in twenty carries the kind of the other type, so kind and type disagree. The user
    // is then sought with that same mismatched kind.
    const QVariant kind = s.chance(95) ? kindOf(type) : kindOf(type == Transfer ? Trust : Transfer);
    // Must come before the map below, whose TanzimKonandehID is taken from s.user().
    actAsUser(s, userForRole(s, QStringLiteral("DarkhastKonandeh"), kind, department, type));
    // Of 100 dates about 88 are today, 6 the day after and 6 somewhere near today, since the
    // remaining 12 are halved. In 8 of 100 permits the drafter column names kDrafter whoever is
    // acting, and one in twenty starts at status 2 or 4 instead of 1.
    QVariantMap values{{QStringLiteral("MojavezSN"), kv(newKeyFraction(s))},
                       {QStringLiteral("TKhadamatID"), kind},
                       {QStringLiteral("Date"),
                        s.chance(88)       ? today()
                            : s.chance(50) ? dayFrom(today(), 1)
                                           : s.dayNear(today())},
                       {QStringLiteral("DepID"), department},
                       {QStringLiteral("TanzimKonandehID"), s.chance(92) ? s.user() : kDrafter},
                       {QStringLiteral("Tozih"), QStringLiteral("مجوز آزمايشي")},
                       {QStringLiteral("Vaziat"), s.chance(95) ? 1 : s.oneOf(QList<int>{2, 4})},
                       {QStringLiteral("MojavezType"), type}};
    values.insert(insertStamp(s));
    if (type == Transfer) {
        // The screen offers the transfer requests no permit names yet and
        // takes their requesting warehouse.
        std::optional<PickedRow> request;
        // Requests at status 4 come first, but one in another status can be taken when none is
        // left.
        if (s.chance(85))
            request = s.pick(
                QStringLiteral("SELECT DarkhastSN, FAnbarID FROM tDarkhast WHERE DarkhastType = 3"
                               " AND NOT EXISTS (SELECT 1 FROM tMojavez m WHERE m.DarkhastID = tDarkhast.DarkhastSN)"
                               " ORDER BY CASE WHEN Vaziat = 4 THEN 0 ELSE 1 END, DarkhastSN DESC"));
        // Reached both when the draw above fails and when its query finds nothing. It is looser on
        // purpose of variety: type 2 is admitted as well, and so are requests that a permit
        // already names.
        if (!request)
            request = s.pick(QStringLiteral("SELECT DarkhastSN, FAnbarID FROM tDarkhast WHERE DarkhastType IN (2, 3)"
                                            " ORDER BY DarkhastSN DESC"));
        // Without any request the two columns are left out of the map altogether, and the permit
        // is still inserted.
        if (request) {
            values.insert(QStringLiteral("DarkhastID"), request->value(u"DarkhastSN"));
            values.insert(QStringLiteral("FAnbarID"), s.chance(92) ? request->value(u"FAnbarID") : warehouse(s));
        }
        // Drawn without looking at FAnbarID, so both columns can name the same warehouse.
        values.insert(QStringLiteral("TAnbarID"), warehouse(s));
    } else {
        // warehouse() can itself return 67.101, so that key comes up in about 79 of 100 trust
        // permits: 70 directly and 30 per cent of the other 30.
        values.insert(QStringLiteral("FAnbarID"), s.chance(70) ? keyOf(u"67.101") : warehouse(s));
        // One query in ten drops the IsProjeh condition, so a party that is not a project can be
        // named too.
        const auto party =
            s.pick(s.chance(90) ? QStringLiteral("SELECT TarafeSanadSN FROM vw_aTarafeSanad WHERE IsProjeh = 1"
                                                 " ORDER BY TarafeSanadSN")
                                : QStringLiteral("SELECT TarafeSanadSN FROM vw_aTarafeSanad ORDER BY TarafeSanadSN"));
        if (party)
            values.insert(QStringLiteral("TarafeSanadID"), party->value(u"TarafeSanadSN"));
    }
    // The number the screen fetches before the save.
    const db::ProcedureResult number = db::Procedures::call(s.db(), QStringLiteral("_sp_GetLastShomarehMojavez"),
                                                            {{QStringLiteral("Year"), today().left(4).toInt() % 100},
                                                             {QStringLiteral("MojavezType"), type},
                                                             {QStringLiteral("DepID"), department}});
    // The year goes in as its last two digits: a date beginning 1403 passes 3. If the call fails
    // the permit is still inserted, with number 0.
    values.insert(QStringLiteral("MojavezNO"), number.ok ? number.output(u"MojavezNO") : QVariant(0));
    s.insertRow(QStringLiteral("new permit of type %1").arg(type), kPermitHeaders, values);
}

// Changes one header column per step: the map holds only the drawn column and the stamp, so the
// update leaves the other columns out.
void editPermit(WriteStep &s)
{
    const auto p = pickPermit(s, QStringLiteral("1"));
    if (!p)
        return s.skip(QStringLiteral("no permit"));
    actAsUser(s, s.chance(80) ? permitDrafter(s, *p) : s.oneOf(QList<int>{kSuperUser, kConfirmer, kNoRights}));
    QVariantMap changed;
    switch (s.below(8)) {
    case 0: changed.insert(QStringLiteral("Tozih"), QStringLiteral("اصلاح شده")); break;
    case 1: changed.insert(QStringLiteral("TAnbarID"), warehouse(s)); break;
    case 2:
        // When no such request exists the map stays empty, which the test after the switch turns
        // into a skip.
        if (const auto r = s.pick(
                QStringLiteral("SELECT DarkhastSN FROM tDarkhast WHERE DarkhastType = 3 ORDER BY DarkhastSN DESC")))
            changed.insert(QStringLiteral("DarkhastID"), r->value(u"DarkhastSN"));
        break;
    case 3: changed.insert(QStringLiteral("FAnbarID"), warehouse(s)); break;
    case 4: changed.insert(QStringLiteral("Date"), s.chance(50) ? s.dayNear(today()) : dayFrom(today(), -2)); break;
    case 5:
        if (const auto party =
                s.pick(QStringLiteral("SELECT TarafeSanadSN FROM vw_aTarafeSanad ORDER BY TarafeSanadSN")))
            changed.insert(QStringLiteral("TarafeSanadID"), party->value(u"TarafeSanadSN"));
        break;
    case 6:
        // Half the time the kind changes, otherwise the department. The kind stays that of the
        // permit's type in about 90 of 100 cases, 80 directly and half of the other 20, so the
        // update often writes the value already there.
        if (s.chance(50))
            changed.insert(
                QStringLiteral("TKhadamatID"),
                kindOf(s.chance(80) ? int(p->integer(u"MojavezType")) : s.oneOf(QList<int>{Transfer, Trust})));
        else
            changed.insert(QStringLiteral("DepID"), s.oneOf(QList<QVariant>{keyOf(u"1.101"), keyOf(u"2.101")}));
        break;
    default:
        // Column and value are drawn separately and need not suit each other: DepID can receive 8,
        // or Vaziat the key 2.101. Such pairs try columns and values a header edit would not
        // normally send.
        changed.insert(s.oneOf(QStringList{QStringLiteral("Vaziat"), QStringLiteral("TaeedKonandehID"),
                                           QStringLiteral("MojavezType"), QStringLiteral("DepID")}),
                       s.oneOf(QList<QVariant>{2, 4, 8, kApprover, keyOf(u"2.101")}));
        break;
    }
    // Tested before the stamp is added, since the stamp's own fields would make an empty change
    // look like a real one.
    if (changed.isEmpty())
        return s.skip(QStringLiteral("nothing to change"));
    changed.insert(updateStamp(s));
    s.updateRow(permitName(*p), kPermitHeaders, p->value(u"MojavezSN"), changed);
}

// Sorts status 1 first, yet a permit further on can also be tried. A transfer permit always goes
// through the procedure, a trust permit in one case of five.
void deletePermit(WriteStep &s)
{
    const auto p = pickPermit(s, QStringLiteral("1"));
    if (!p)
        return s.skip(QStringLiteral("no permit"));
    actAsUser(s, s.chance(90) ? permitDrafter(s, *p) : s.oneOf(QList<int>{kSuperUser, kConfirmer, kNoRights}));
    // The transfer screen deletes through the procedure, the trust-delivery
    // screen by the data view's own delete.
    if (p->integer(u"MojavezType") == Transfer || s.chance(20))
        s.call(permitName(*p), QStringLiteral("_sp_DeleteMojavezAndMojavezHa"),
               {{QStringLiteral("MojavezSN"), p->value(u"MojavezSN")}});
    else
        s.deleteRow(permitName(*p), kPermitHeaders, p->value(u"MojavezSN"));
}

// Writes the status straight into the header instead of calling the procedure permitMove uses. The
// new status is drawn without regard to the old one, so a permit at 4 may be set to 4 again.
void superUserPermit(WriteStep &s)
{
    const auto p = pickPermit(s, QStringLiteral("4, 6"));
    if (!p)
        return s.skip(QStringLiteral("no permit"));
    actAsUser(s, kSuperUser);
    QVariantMap changed{{QStringLiteral("Vaziat"), s.oneOf(QList<int>{1, 2, 4, 6})}};
    changed.insert(updateStamp(s));
    s.updateRow(QStringLiteral("super user sets the status of ") + permitName(*p), kPermitHeaders,
                p->value(u"MojavezSN"), changed);
}

// ---------------------------------------------------------------- moves

void permitMove(WriteStep &s)
{
    const auto p = pickPermit(s, QStringLiteral("1, 2"));
    if (!p)
        return s.skip(QStringLiteral("no permit"));
    const int status = int(p->integer(u"Vaziat"));
    // Repeated entries act as weights. From 1 half the moves go to 2 and a quarter each to 4 and
    // 6; from 2 two thirds go to 4 and one third to 6; from any other status the move goes back to
    // 1 or 2.
    int to = status == 1 ? s.oneOf(QList<int>{2, 2, 4, 6})
        : status == 2    ? s.oneOf(QList<int>{4, 4, 6})
                         : s.oneOf(QList<int>{1, 2});
    // Now and then the target ignores the present status, so skipped stages, a move to the same
    // status and the numbers 3 and 5 are tried as well.
    if (s.chance(8))
        to = s.oneOf(QList<int>{1, 2, 3, 4, 5, 6});
    // Chosen after the override above, so that the role fits the final target. Only a move to 2
    // asks for the confirming role; moves back to 1 and to 6 use the approving one.
    const QString role = to == 2 ? QStringLiteral("TaeedKonandeh") : QStringLiteral("TasvibKonandeh");
    actAsUser(s, userForRole(s, role, p->value(u"TKhadamatID"), p->value(u"DepID"), int(p->integer(u"MojavezType"))));
    // OldVaziat is what the caller believes the status to be. In 8 of 100 calls it is drawn afresh
    // and may differ from the row's, as when the permit moved on after the screen read it.
    QVariantMap params{{QStringLiteral("MojavezSN"), p->value(u"MojavezSN")},
                       {QStringLiteral("UserID"), s.user()},
                       {QStringLiteral("Date"), today()},
                       {QStringLiteral("Vaziat"), to},
                       {QStringLiteral("OldVaziat"), s.chance(92) ? status : s.oneOf(QList<int>{1, 2, 4})}};
    // The reason is passed for status 6 alone; for other targets the parameter is not sent at all.
    if (to == 6)
        params.insert(QStringLiteral("DalilEbtal"), QStringLiteral("مجوز تكراري است"));
    s.call(QStringLiteral("%1 to %2").arg(permitName(*p)).arg(to), QStringLiteral("_sp_Change_Vaziyat_Mojavez"),
           params);
}

// ---------------------------------------------------------------- rows

void copyRequestRows(WriteStep &s)
{
    // Has its own query because only permits of type 9 are wanted; it selects the columns that
    // permitDrafter and permitName read.
    const auto p = s.pick(QStringLiteral("SELECT MojavezSN, MojavezNO, MojavezType, TKhadamatID, DepID, Vaziat,"
                                         " TanzimKonandehID FROM tMojavez WHERE MojavezType = 9"
                                         " ORDER BY CASE WHEN Vaziat = 1 THEN 0 ELSE 1 END, MojavezSN DESC"));
    if (!p)
        return s.skip(QStringLiteral("no transfer permit"));
    actAsUser(s, s.chance(85) ? permitDrafter(s, *p) : s.oneOf(QList<int>{kSuperUser, kConfirmer, kNoRights}));
    // Rows already in the permit are not looked for, so the procedure can be called again for a
    // permit it has filled before.
    s.call(QStringLiteral("copy the request's rows into ") + permitName(*p),
           QStringLiteral("_sp_GetRadifeDarkhastInMojavez"), {{QStringLiteral("MojavezSN"), p->value(u"MojavezSN")}});
}

// Adds one row to a permit, either copied from a row of its request or typed from the goods lists.
// The permit's status is not tested, so the insert is also tried on permits past status 1.
void newPermitRow(WriteStep &s)
{
    const auto p = pickPermit(s, QStringLiteral("1"));
    if (!p)
        return s.skip(QStringLiteral("no permit"));
    const int type = int(p->integer(u"MojavezType"));
    actAsUser(s,
              s.chance(85) ? permitDrafter(s, *p) : s.oneOf(QList<int>{kSuperUser, kConfirmer, kApprover, kNoRights}));
    QVariantMap values{{QStringLiteral("MojavezHaSN"), kv(newKeyFraction(s))},
                       {QStringLiteral("MojavezID"), p->value(u"MojavezSN")},
                       {QStringLiteral("Tozih"), QStringLiteral("رديف آزمايشي")}};
    // The base for a typed row; a row taken from the request replaces it with its approved
    // quantity.
    Decimal quantity(20);
    // A transfer permit's row as the request's row it stands for, now and
    // then; else a typed row of goods of the lists.
    std::optional<PickedRow> source;
    // A permit without a request has a null DarkhastID, which equals nothing in SQL, so source
    // stays empty and the row is typed instead.
    if (type == Transfer && s.chance(40))
        source = s.pick(QStringLiteral("SELECT DarkhastHaSN, GorooheKalaID, KalaID, TedadTasvib FROM tDarkhastHa"
                                       " WHERE DarkhastID = ? ORDER BY DarkhastHaSN"),
                        {p->value(u"DarkhastID")});
    if (source) {
        // Only a row copied from the request carries this link; typed rows leave the column out.
        values.insert(QStringLiteral("DarkhastHaID"), source->value(u"DarkhastHaSN"));
        values.insert(QStringLiteral("GorooheKalaID"), source->value(u"GorooheKalaID"));
        values.insert(QStringLiteral("KalaID"), source->value(u"KalaID"));
        quantity = source->decimal(u"TedadTasvib");
    } else {
        // Most trust rows take goods listed for the permit's own warehouse. The others, and every
        // typed transfer row, draw from all active goods, which that warehouse may not hold.
        const bool held = type == Trust && s.chance(85);
        const auto goods = held
            ? s.pick(QStringLiteral("SELECT KalaSN, GorooheKalaID FROM vw_aKala WHERE IsActive = 1 AND KalaSN IN"
                                    " (SELECT KalaID FROM vw_aKalaAnbar WHERE AnbarID = ?) ORDER BY KalaCode"),
                     {p->value(u"FAnbarID")})
            : s.pick(QStringLiteral("SELECT KalaSN, GorooheKalaID FROM vw_aKala WHERE IsActive = 1 ORDER BY KalaCode"));
        // With no goods found the row is still inserted, without group and goods.
        if (goods) {
            values.insert(QStringLiteral("GorooheKalaID"), goods->value(u"GorooheKalaID"));
            // One row in ten names the group only and leaves the goods open.
            if (s.chance(90))
                values.insert(QStringLiteral("KalaID"), goods->value(u"KalaSN"));
        }
    }
    typeQuantity(s, quantity, 8, values);
    if (s.chance(4))
        values.insert(QStringLiteral("Res1f"), 1);
    values.insert(insertStamp(s));
    s.insertRow(QStringLiteral("new row of ") + permitName(*p), kPermitRows, values);
}

// A permit row as a stage screen changes it: its drafter the quantity and
// goods below 2, a confirmer the quantity and remark below 2, an approver
// the approved quantity at 2, the super user anything, others whatever they
// try.
void editPermitRow(WriteStep &s)
{
    const auto row = pickPermitRow(s, QStringLiteral("1, 2"));
    if (!row)
        return s.skip(QStringLiteral("no permit row"));
    const int type = int(row->integer(u"MojavezType"));
    const QVariant kind = row->value(u"TKhadamatID"), department = row->value(u"DepID");
    const Decimal quantity = row->decimal(u"Tedad");
    QVariantMap changed;
    QString stage;
    // Sets the acting user and fills stage, which the label below prints, so it must run before
    // the update. The row's status is not handed over: an approver can therefore come to a row
    // still at 1.
    switch (actAsRowEditor(s, int(row->integer(u"TanzimKonandehID")), kind, department, type, stage)) {
    case RowEditor::Drafter:
        typeQuantity(s, quantity, 8, changed);
        if (s.chance(5))
            changed.insert(QStringLiteral("Res1f"), 1);
        break;
    case RowEditor::Confirmer:
        typeQuantity(s, quantity, 8, changed);
        if (s.chance(30))
            changed.insert(QStringLiteral("Tozih"), QStringLiteral("اصلاح تاييد كننده"));
        break;
    case RowEditor::Approver:
        // The amount is drawn near the requested quantity, not near the approved one the row may
        // already hold.
        changed.insert(QStringLiteral("TedadTasvib"), dv(s.amountNear(quantity)));
        // A few approvers also send the requested quantity, a column that is not theirs to change
        // at this stage.
        if (s.chance(5))
            changed.insert(QStringLiteral("Tedad"), dv(s.amountNear(quantity)));
        break;
    case RowEditor::Anyone: typeQuantity(s, quantity, 50, changed); break;
    }
    changed.insert(updateStamp(s));
    s.updateRow(QStringLiteral("%1 edits row %2 of permit (type %3, status %4)")
                    .arg(stage, row->key(u"MojavezHaSN").toString())
                    .arg(type)
                    .arg(row->integer(u"Vaziat")),
                kPermitRows, row->value(u"MojavezHaSN"), changed);
}

// Takes the recorded drafter himself in 80 of 100 cases, without the role lookup of permitDrafter;
// the rest is shared by the super user, a confirmer and a user without rights.
void deletePermitRow(WriteStep &s)
{
    const auto row = pickPermitRow(s, QStringLiteral("1"));
    if (!row)
        return s.skip(QStringLiteral("no permit row"));
    actAsUser(s,
              s.chance(80) ? int(row->integer(u"TanzimKonandehID"))
                           : s.oneOf(QList<int>{kSuperUser, kConfirmer, kNoRights}));
    s.deleteRow(QStringLiteral("row %1 of a permit at %2")
                    .arg(row->key(u"MojavezHaSN").toString())
                    .arg(row->integer(u"Vaziat")),
                kPermitRows, row->value(u"MojavezHaSN"));
}

// Looks first for rows of permits at 4. Six in ten calls act as an approver for the permit's kind
// and department, the others as a user picked regardless of them.
void closePermitRow(WriteStep &s)
{
    const auto row = pickPermitRow(s, QStringLiteral("4"));
    if (!row)
        return s.skip(QStringLiteral("no permit row"));
    actAsUser(s,
              s.chance(60) ? userForRole(s, QStringLiteral("TasvibKonandeh"), row->value(u"TKhadamatID"),
                                         row->value(u"DepID"), int(row->integer(u"MojavezType")))
                           : s.oneOf(QList<int>{kSuperUser, kApprover, kDrafter, kNoRights}));
    s.call(
        QStringLiteral("close row %1 of a permit at %2")
            .arg(row->key(u"MojavezHaSN").toString())
            .arg(row->integer(u"Vaziat")),
        QStringLiteral("_sp_Close_MojavezHa"),
        {{QStringLiteral("MojavezHaSN"), row->value(u"MojavezHaSN")}, {QStringLiteral("Close"), s.chance(95) ? 1 : 0}});
}

} // namespace

// Kept outside the unnamed namespace, so that other runs can add this write alone; permitWrites()
// includes it too.
RandomWrite transferRegistration()
{
    // The sort has three ranks: status 4 with no permit, status 4 already named by one, then
    // everything else. A request can therefore be registered a second time, or before it reaches
    // 4.
    return {QStringLiteral("transfer permit registration"), 2, true, [](WriteStep &s) {
                // The approved requests no permit names yet first.
                const auto r =
                    s.pick(QStringLiteral("SELECT DarkhastSN, TKhadamatID, DepID, Vaziat FROM tDarkhast"
                                          " WHERE DarkhastType = 3 ORDER BY CASE WHEN Vaziat = 4 AND NOT EXISTS"
                                          " (SELECT 1 FROM tMojavez m WHERE m.DarkhastID = tDarkhast.DarkhastSN)"
                                          " THEN 0 WHEN Vaziat = 4 THEN 1 ELSE 2 END, DarkhastSN DESC"));
                if (!r)
                    return s.skip(QStringLiteral("no transfer request"));
                // The type is the request's, so requests::Transfer is spelled out; a plain
                // Transfer in these functions is the permits' constant.
                actAsUser(s,
                          userForRole(s, QStringLiteral("TasvibKonandeh"), r->value(u"TKhadamatID"), r->value(u"DepID"),
                                      requests::Transfer));
                s.call(QStringLiteral("register the permit of transfer request %1 (status %2)")
                           .arg(r->key(u"DarkhastSN").toString())
                           .arg(r->integer(u"Vaziat")),
                       QStringLiteral("__Sp_SabtMojavezDarkhastEnteghal_FromKelvandar"),
                       {{QStringLiteral("DarkhastSN"), r->value(u"DarkhastSN")}, {QStringLiteral("UserID"), s.user()}});
            }};
}

// Not part of permitWrites(), so a run that wants it must add it beside that list.
RandomWrite purchasePermits()
{
    return {QStringLiteral("purchase permits of an order"), 1, false, [](WriteStep &s) {
                // Orders whose Res2f is 4 come first; the label prints that column as the status.
                const auto o =
                    s.pick(QStringLiteral("SELECT SefareshSN, NoeSefaresh, Res2f FROM tSefaresh"
                                          " ORDER BY CASE WHEN Res2f = 4 THEN 0 ELSE 1 END, SefareshSN DESC"));
                if (!o)
                    return s.skip(QStringLiteral("no order"));
                // The buyer stands twice in the list and so makes half the calls; the super user
                // and the user without rights make a quarter each.
                actAsUser(s, s.oneOf(QList<int>{kBuyer, kBuyer, kSuperUser, kNoRights}));
                s.call(QStringLiteral("purchase permits of order %1 (kind %2, status %3)")
                           .arg(o->key(u"SefareshSN").toString())
                           .arg(o->integer(u"NoeSefaresh"))
                           .arg(o->integer(u"Res2f")),
                       QStringLiteral("_sp_Darj_SefareshInMojavezKharid_BaranamehRizi"),
                       {{QStringLiteral("SefareshSN"), o->value(u"SefareshSN")}, {QStringLiteral("UserID"), s.user()}});
            }};
}

// The number after each name is its weight. They add up to 33, so in a run of this list alone a
// status move comes up about 6 times in 33. The flag after it marks the writes that may run
// concurrently; new headers and the super user's status change are kept out of that.
QList<RandomWrite> permitWrites()
{
    return {
        {QStringLiteral("new permit"), 3, false, newPermit},
        {QStringLiteral("permit header edit"), 2, true, editPermit},
        {QStringLiteral("permit delete"), 4, true, deletePermit},
        {QStringLiteral("permit rows from its request"), 3, true, copyRequestRows},
        {QStringLiteral("new permit row"), 4, true, newPermitRow},
        {QStringLiteral("permit row edit"), 5, true, editPermitRow},
        {QStringLiteral("permit row delete"), 1, true, deletePermitRow},
        {QStringLiteral("permit status move"), 6, true, permitMove},
        {QStringLiteral("permit row closing"), 2, true, closePermitRow},
        {QStringLiteral("super user's permit status"), 1, false, superUserPermit},
        transferRegistration(),
    };
}

} // namespace testsupport::permitwrites
