#include "requests/StageConfig.h"

#include <QStringList>

namespace requests {

namespace {

// The rights rows of the user in his company for one request type, with a
// role flag (or any role when `roleColumn` is empty).
Condition rightsRows(const QString &column, const QString &roleColumn, int type, const StageUser &user)
{
    Condition c;
    c.text = QStringLiteral("(SELECT %1 FROM tDastresiDarkhast WHERE UserID = ?").arg(column);
    c.params << user.userId;
    if (!roleColumn.isEmpty()) {
        c.text += QStringLiteral(" AND %1 = 1 AND DarkhastType = ?").arg(roleColumn);
        c.params << type;
    }
    c.text += QStringLiteral(" AND Disabled = 0 AND Res4f = ?)");
    c.params << user.companyId;
    return c;
}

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
    c.closesRows = true;
    return c;
}

StageConfig StageConfig::purchaseApprovedList()
{
    StageConfig c;
    c.formName = QStringLiteral("frmDarkhastKharidEjra");
    c.caption = QStringLiteral("تصويب درخواست خريد كالا");
    c.stage = Stage::ApprovedList;
    c.newStatus = Sent;
    return c;
}

Condition kindsCondition(const StageConfig &config, const StageUser &user, Key currentKind)
{
    Condition c = text(QStringLiteral("tTKhadamat.Res2f = 1 AND "));
    if (config.kindsOfUnit) {
        c += text(QStringLiteral("tTKhadamat.TKhadamatSN IN (SELECT tKelvandarXTKhadamat.TKhadamatID"
                                 " FROM tKelvandarXTKhadamat WHERE KelvandarID = ?)"),
                  {QVariant::fromValue(user.unit)});
    } else if (config.stage == Stage::ApprovedList) {
        // The kinds that have a request of the type: one index probe a kind
        // (tDarkhast's kind-and-type index), not a scan of every request.
        c += text(QStringLiteral("EXISTS (SELECT 1 FROM tDarkhast WHERE tDarkhast.TKhadamatID = tTKhadamat.TKhadamatSN"
                                 " AND tDarkhast.DarkhastType = ?)"),
                  {config.type});
    } else {
        c += text(QStringLiteral("tTKhadamat.TKhadamatSN IN "));
        c += rightsRows(QStringLiteral("TKhadamatID"), roleColumnOf(config.stage), config.type, user);
    }
    if (config.takesCurrentRequest && !currentKind.isZero())
        c += text(QStringLiteral(" AND tTKhadamat.TKhadamatSN = ?"), {QVariant::fromValue(currentKind)});
    return c;
}

Condition headersCondition(const StageConfig &config, const StageUser &user, Key currentRequest)
{
    Condition c;
    switch (config.stage) {
    case Stage::Draft:
        c = text(QStringLiteral("tDarkhast.DepID IN "));
        c += rightsRows(QStringLiteral("DepID"), roleColumnOf(config.stage), config.type, user);
        if (config.draftListsOwnRequests)
            c += text(QStringLiteral(" AND tDarkhast.DarkhastKonandehID = ?"), {user.userId});
        break;
    case Stage::Confirm:
        c = text(QStringLiteral("tDarkhast.DepID IN "));
        c += rightsRows(QStringLiteral("DepID"), roleColumnOf(config.stage), config.type, user);
        break;
    case Stage::Approve:
        c = text(QStringLiteral("tDarkhast.DepID IN "));
        c += rightsRows(QStringLiteral("DepID"), roleColumnOf(config.stage), config.type, user);
        c += text(QStringLiteral(" AND tDarkhast.TKhadamatID IN "));
        c += rightsRows(QStringLiteral("TKhadamatID"), roleColumnOf(config.stage), config.type, user);
        c += text(QStringLiteral(" AND tDarkhast.Vaziat <> ?"), {int(Sent)});
        break;
    case Stage::ApprovedList:
        c = text(QStringLiteral("1 = 1"));
        if (!user.superUser)
            c += text(QStringLiteral(" AND tDarkhast.Vaziat = ?"), {int(Approved)});
        break;
    }
    if (config.listedTypes.isEmpty()) {
        c += text(QStringLiteral(" AND tDarkhast.DarkhastType = ?"), {config.type});
    } else {
        QStringList marks;
        QVariantList types;
        for (const int t : config.listedTypes) {
            marks << QStringLiteral("?");
            types << t;
        }
        c += text(QStringLiteral(" AND tDarkhast.DarkhastType IN (%1)").arg(marks.join(QStringLiteral(", "))), types);
    }
    if (config.kindsOfUnit)
        c += text(QStringLiteral(" AND tDarkhast.TKhadamatID IN (SELECT tKelvandarXTKhadamat.TKhadamatID"
                                 " FROM tKelvandarXTKhadamat WHERE KelvandarID = ?)"),
                  {QVariant::fromValue(user.unit)});
    if (config.takesCurrentRequest && !currentRequest.isZero())
        c += text(QStringLiteral(" AND tDarkhast.DarkhastSN = ?"), {QVariant::fromValue(currentRequest)});
    return c;
}

Condition dateWindow(const QString &from, const QString &toExclusive)
{
    return text(QStringLiteral(" AND tDarkhast.Date >= ? AND tDarkhast.Date < ?"), {from, toExclusive});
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
        c += rightsRows(QStringLiteral("DepID"), QString(), config.type, user);
        return c;
    }
    case Stage::Confirm:
    case Stage::ApprovedList:
        break;
    }
    return {};
}

} // namespace requests
