/*
 * Sets up the stage screens and builds the SQL conditions that limit their kinds, requests and
 * departments. A Condition keeps its text and its parameters side by side, and pieces are joined
 * in the order their question marks appear, so every value binds to its own mark. rightsRows()
 * supplies the subselect on the user's rights that the condition builders share. Table and column
 * names come largely from the StageDocument, which lets the same builders serve requests and
 * permits.
 */
#include "requests/StageConfig.h"

#include "requests/TypeRules.h"

#include <QStringList>

namespace requests {

namespace {

// The rights rows of the user in his company for one request type, with a
// role flag (or any role when `roleColumn` is empty).
Condition rightsRows(const QString &column, const QString &roleColumn, int type, const StageUser &user)
{
    // For DepID, TaeedKonandeh, type 1, user 7 and company 2 the subselect tests UserID, the flag,
    // DarkhastType, Disabled and Res4f, and binds 7, 1, 2 in that order. Column names are put into
    // the text because a question mark can stand only for a value.
    Condition c;
    c.text = QStringLiteral("(SELECT %1 FROM tDastresiDarkhast WHERE UserID = ?").arg(column);
    c.params << user.userId;
    // The type is tested only together with a role flag. Without one, the user's enabled rows of
    // every type in the company count.
    if (!roleColumn.isEmpty()) {
        c.text += QStringLiteral(" AND %1 = 1 AND DarkhastType = ?").arg(roleColumn);
        c.params << type;
    }
    c.text += QStringLiteral(" AND Disabled = 0 AND Res4f = ?)");
    c.params << user.companyId;
    return c;
}

// ApprovedList has no role column, and rightsRows() would read the empty name as any role.
QString roleColumnOf(Stage stage)
{
    switch (stage) {
    case Stage::Draft: return QStringLiteral("DarkhastKonandeh");
    case Stage::Confirm: return QStringLiteral("TaeedKonandeh");
    case Stage::Approve: return QStringLiteral("TasvibKonandeh");
    case Stage::ApprovedList: break;
    }
    return {};
}

Condition text(const QString &t, const QVariantList &p = {})
{
    return Condition{t, p};
}

} // namespace

QString StageDocument::text(const QString &requestText) const
{
    // Works on a copy, so the caller's text keeps its wording; every occurrence of the word is
    // replaced.
    return QString(requestText).replace(QStringLiteral("درخواست"), noun);
}

StageDocument StageDocument::permitDocument()
{
    StageDocument d;
    d.header = QStringLiteral("tMojavez");
    d.rows = QStringLiteral("tMojavezHa");
    d.key = QStringLiteral("MojavezSN");
    d.rowKey = QStringLiteral("MojavezHaSN");
    d.rowLink = QStringLiteral("MojavezID");
    d.number = QStringLiteral("MojavezNO");
    d.drafter = QStringLiteral("TanzimKonandehID");
    d.typeColumn = QStringLiteral("MojavezType");
    d.statusProcedure = QStringLiteral("_sp_Change_Vaziyat_Mojavez");
    d.closeProcedure = QStringLiteral("_sp_Close_MojavezHa");
    d.closeButton = QStringLiteral("cmdCloseMojavezHa");
    d.earlierButton = QStringLiteral("cmdOldMojavez");
    d.noun = QStringLiteral("مجوز");
    d.drafterCaption = QStringLiteral("تنظيم كننده");
    // kindsCondition() compares this with tTKhadamat.Res2f, so permit screens list only kinds
    // marked 2.
    d.kindMark = 2;
    d.permit = true;
    return d;
}

// Adds no separator, so each piece must bring its own " AND ". Text and parameters have to grow
// together, or later values would bind to the wrong marks.
Condition &Condition::operator+=(const Condition &more)
{
    text += more.text;
    params += more.params;
    return *this;
}

RowFields StageConfig::rowFields() const
{
    switch (stage) {
    case Stage::Draft: return RowFields::Draft;
    case Stage::Confirm: return RowFields::Confirm;
    case Stage::Approve: return RowFields::Approve;
    case Stage::ApprovedList: break;
    }
    return RowFields::ApprovedList;
}

StageConfig StageConfig::purchaseDraft()
{
    StageConfig c;
    c.formName = QStringLiteral("frmDarkhastMake");
    c.caption = QStringLiteral("تنظيم درخواست خريد كالا");
    c.stage = Stage::Draft;
    c.buttons = {StatusButton::Ret, StatusButton::Tanzim, StatusButton::Taeed, StatusButton::Tasvib,
                 StatusButton::Ebtal};
    c.helpPage = QStringLiteral("Html\\Darkhast Kharid az Darkhast Tanzim.htm");
    // Drafted requests start at Drafting, whereas the other three configurations here use Sent.
    c.newStatus = Drafting;
    return c;
}

StageConfig StageConfig::purchaseConfirm()
{
    StageConfig c;
    c.formName = QStringLiteral("frmDarkhastTaeed");
    c.caption = QStringLiteral("تاييد درخواست خريد كالا");
    c.stage = Stage::Confirm;
    c.buttons = {StatusButton::Ebtal, StatusButton::Tasvib, StatusButton::Taeed};
    c.helpPage = QStringLiteral("Html\\Darkhast az Anbar Taied.htm");
    c.newStatus = Sent;
    // Lets kindsCondition() and headersCondition() narrow the screen to the current kind and
    // request when those keys are not zero.
    c.takesCurrentRequest = true;
    c.reportCommand.clear();
    return c;
}

StageConfig StageConfig::purchaseApprove()
{
    StageConfig c;
    c.formName = QStringLiteral("frmDarkhastTasvib");
    c.caption = QStringLiteral("تصويب درخواست خريد كالا");
    c.stage = Stage::Approve;
    c.buttons = {StatusButton::Ebtal, StatusButton::Tasvib, StatusButton::Taeed};
    c.helpPage = QStringLiteral("Html\\Darkhast az Anbar Tasvib.htm");
    c.newStatus = Sent;
    c.takesCurrentRequest = true;
    // Of the four purchase configurations, only this one sets the flag.
    c.closesRows = true;
    return c;
}

StageConfig StageConfig::purchaseApprovedList()
{
    StageConfig c;
    c.formName = QStringLiteral("frmDarkhastKharidEjra");
    c.caption = QStringLiteral("تصويب درخواست خريد كالا");
    c.stage = Stage::ApprovedList;
    // Sets no buttons of its own. What is listed depends on the user: headersCondition() limits
    // anyone but the super user to approved requests.
    c.newStatus = Sent;
    return c;
}

Condition kindsCondition(const StageConfig &config, const StageUser &user, Key currentKind)
{
    const StageDocument &d = config.doc;
    Condition c = text(QStringLiteral("tTKhadamat.Res2f = ? AND "), {d.kindMark});
    // Tested before the stage, so a configuration with this flag takes its kinds from the unit's
    // list even on the approved list, and the user's rights rows play no part in the choice.
    if (config.kindsOfUnit) {
        c += text(QStringLiteral("tTKhadamat.TKhadamatSN IN (SELECT tKelvandarXTKhadamat.TKhadamatID"
                                 " FROM tKelvandarXTKhadamat WHERE KelvandarID = ?)"),
                  {QVariant::fromValue(user.unit)});
    } else if (config.stage == Stage::ApprovedList) {
        // The kinds that have a request of the type: one index probe a kind
        // (tDarkhast's kind-and-type index), not a scan of every request.
        c += text(QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = tTKhadamat.TKhadamatSN AND %3 = ?)")
                      .arg(d.header, d.qualified(QStringLiteral("TKhadamatID")), d.qualified(d.typeColumn)),
                  {config.type});
    } else {
        c += text(QStringLiteral("tTKhadamat.TKhadamatSN IN "));
        c += rightsRows(QStringLiteral("TKhadamatID"), roleColumnOf(config.stage), config.type, user);
    }
    // A zero key means there is no current request, and then all the kinds selected above stay.
    if (config.takesCurrentRequest && !currentKind.isZero())
        c += text(QStringLiteral(" AND tTKhadamat.TKhadamatSN = ?"), {QVariant::fromValue(currentKind)});
    return c;
}

Condition headersCondition(const StageConfig &config, const StageUser &user, Key currentRequest)
{
    const StageDocument &d = config.doc;
    const QString depIn = d.qualified(QStringLiteral("DepID")) + QStringLiteral(" IN ");
    Condition c;
    switch (config.stage) {
    case Stage::Draft:
        c = text(depIn);
        c += rightsRows(QStringLiteral("DepID"), roleColumnOf(config.stage), config.type, user);
        // For such types the department right is not enough: the user must also be the drafter
        // recorded on the request.
        if (draftedByOwnDrafter(config.type))
            c += text(QStringLiteral(" AND %1 = ?").arg(d.qualified(d.drafter)), {user.userId});
        break;
    case Stage::Confirm:
        c = text(depIn);
        c += rightsRows(QStringLiteral("DepID"), roleColumnOf(config.stage), config.type, user);
        break;
    case Stage::Approve:
        c = text(depIn);
        c += rightsRows(QStringLiteral("DepID"), roleColumnOf(config.stage), config.type, user);
        // Department and kind are tested by separate subselects, so one rights row may supply the
        // department and another the kind. Joining them into one test would hide requests that
        // pass now.
        c += text(QStringLiteral(" AND %1 IN ").arg(d.qualified(QStringLiteral("TKhadamatID"))));
        c += rightsRows(QStringLiteral("TKhadamatID"), roleColumnOf(config.stage), config.type, user);
        // Leaves out requests still waiting for confirmation. A null status is left out too,
        // because SQL does not treat NULL <> 1 as true.
        c += text(QStringLiteral(" AND %1 <> ?").arg(d.qualified(QStringLiteral("Vaziat"))), {int(Sent)});
        break;
    case Stage::ApprovedList:
        // Always true; it gives the " AND " pieces that follow something to attach to when the
        // super user gets no status limit.
        c = text(QStringLiteral("1 = 1"));
        if (!user.superUser)
            c += text(QStringLiteral(" AND %1 = ?").arg(d.qualified(QStringLiteral("Vaziat"))), {int(Approved)});
        break;
    }
    if (config.listedTypes.isEmpty()) {
        c += text(QStringLiteral(" AND %1 = ?").arg(d.qualified(d.typeColumn)), {config.type});
    } else {
        // One mark is made for each type, so types 1 and 5 give "IN (?, ?)" with 1 and 5 bound.
        // This widens only the listed requests; the rights subselects above still use config.type.
        QStringList marks;
        QVariantList types;
        for (const int t : config.listedTypes) {
            marks << QStringLiteral("?");
            types << t;
        }
        c += text(QStringLiteral(" AND %1 IN (%2)").arg(d.qualified(d.typeColumn), marks.join(QStringLiteral(", "))),
                  types);
    }
    if (config.kindsOfUnit)
        c += text(QStringLiteral(" AND tDarkhast.TKhadamatID IN (SELECT tKelvandarXTKhadamat.TKhadamatID"
                                 " FROM tKelvandarXTKhadamat WHERE KelvandarID = ?)"),
                  {QVariant::fromValue(user.unit)});
    if (config.takesCurrentRequest && !currentRequest.isZero())
        c += text(QStringLiteral(" AND %1 = ?").arg(d.qualified(d.key)), {QVariant::fromValue(currentRequest)});
    return c;
}

// Uses a default StageDocument, so the date column is that of requests.
Condition dateWindow(const QString &from, const QString &toExclusive)
{
    return dateWindow(StageDocument(), from, toExclusive);
}

Condition dateWindow(const StageDocument &doc, const QString &from, const QString &toExclusive)
{
    const QString date = doc.qualified(QStringLiteral("Date"));
    // The end day is excluded: from "14050901" to "14051001" covers all of month 09 and nothing of
    // month 10. Eight-digit dates sort as text in calendar order. The leading " AND " means this
    // must follow another condition.
    return text(QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(date), {from, toExclusive});
}

Condition departmentsCondition(const StageConfig &config, const StageUser &user)
{
    switch (config.stage) {
    case Stage::Draft: {
        Condition c = text(QStringLiteral("DepID IN "));
        c += rightsRows(QStringLiteral("DepID"), roleColumnOf(config.stage), config.type, user);
        return c;
    }
    case Stage::Approve: {
        Condition c = text(QStringLiteral("DepID IN "));
        // No role column is passed, so any enabled rights row of the user in his company brings in
        // its department, whatever its role or type. The drafting case above asks for the drafter
        // flag and the type.
        c += rightsRows(QStringLiteral("DepID"), QString(), config.type, user);
        return c;
    }
    case Stage::Confirm:
    case Stage::ApprovedList: break;
    }
    // These stages get a Condition with neither text nor parameters, so the caller cannot put a
    // bare WHERE in front of it.
    return {};
}

} // namespace requests
