/*
 * Turns a permit type and a stage into the settings that the shared request stage screen runs on.
 * permitStageConfig starts from a default StageConfig, takes the form name and caption from a
 * constant table, and then sets the fields that depend on the stage, on the type or on neither.
 * The database is not read and nothing is kept between calls, so each call returns a fresh value
 * that the caller may alter.
 */
#include "permits/PermitStageConfigs.h"

#include "permits/PermitRules.h"

namespace permits {

using namespace requests;

namespace {

struct ScreenName {
    int type;
    Stage stage;
    const char *form;
    QString caption;
};

// Looked up by type and stage together, so a pair may stand here once only: with two rows the
// later one would win.
const ScreenName kScreens[] = {
    {Transfer, Stage::Draft, "frmMojavezEnteghalMake", QStringLiteral("تنظيم مجوز انتقال از انبار به انبار")},
    {Transfer, Stage::Confirm, "frmMojavezEnteghalTaeed", QStringLiteral("تاييد مجوز انتقال از انبار به انبار")},
    {Transfer, Stage::Approve, "frmMojavezEnteghalTasvib", QStringLiteral("تصويب مجوز انتقال از انبار به انبار")},
    {Transfer, Stage::ApprovedList, "frmMojavezEnteghalEjra", QStringLiteral("مجوز انتقال از انبار به انبار")},
    {Trust, Stage::Draft, "frmMojavezAmaniMake", QStringLiteral("تنظيم مجوز تحويل اماني")},
    {Trust, Stage::Confirm, "frmMojavezAmaniTaeed", QStringLiteral("تاييد مجوز تحويل اماني")},
    {Trust, Stage::Approve, "frmMojavezAmaniTasvib", QStringLiteral("تصويب مجوز تحويل اماني")},
    {Trust, Stage::ApprovedList, "frmMojavezAmaniEjra", QStringLiteral("مجوز تحويل اماني")},
};

// Both warehouse boxes of a transfer and the one of a trust permit list the same view; only the
// column, box and caption differ.
HeaderExtra warehouse(const QString &column, const QString &box, const QString &caption)
{
    return {column, box, caption, QStringLiteral("vw_aAnbar"), QStringLiteral("AnbarSN"), QStringLiteral("Dsc")};
}

} // namespace

QString permitReportName(int type)
{
    // Any type other than Transfer gets the trust report; the type is not checked here.
    return type == Transfer ? QStringLiteral("MojavezEnteghal") : QStringLiteral("MojavezAmani");
}

StageConfig permitStageConfig(int type, Stage stage)
{
    StageConfig c;
    c.doc = StageDocument::permitDocument();
    c.type = type;
    c.stage = stage;
    // A pair without a table row is no error: form name and caption then stay as StageConfig sets
    // them.
    for (const ScreenName &s : kScreens)
        if (s.type == type && s.stage == stage) {
            c.formName = QString::fromLatin1(s.form);
            c.caption = s.caption;
        }
    // The approved list keeps the buttons that a default StageConfig has.
    if (stage != Stage::ApprovedList)
        c.buttons = {StatusButton::Taeed, StatusButton::Tasvib, StatusButton::Ebtal};
    c.newStatus = NotConfirmed;
    c.closesRows = stage == Stage::Approve;
    // Every stage prints the permit itself.
    c.reportName = permitReportName(type);
    c.reportCommand.clear();
    c.option5Caption = QStringLiteral("رزرو2");
    c.goodsSource = type == Trust ? GoodsSource::SendingWarehouse : GoodsSource::Group;
    c.purchaseRowColumns = false;
    c.shipmentPlan = false;
    c.colorsByStatus = false;
    c.depCaption = stage == Stage::Draft ? QStringLiteral("واحد صدور مجوز") : QStringLiteral("واحد درخواست كننده");
    c.rowsCaption = stage == Stage::Confirm ? QStringLiteral(" رديفهاي درخواست ") : QStringLiteral(" رديفهاي مجوز");
    c.headerExtras = {{QStringLiteral("DarkhastID"), QStringLiteral("dbcDarkhast"), QStringLiteral("طبق درخواست"),
                       QStringLiteral("tDarkhast"), QStringLiteral("DarkhastSN"), QStringLiteral("DarkhastNO")}};
    // FAnbarID changes its meaning with the type: on a transfer it is the warehouse that asks for
    // the goods and TAnbarID the one they leave, while on a trust permit FAnbarID is the sender
    // and a party takes the goods.
    if (type == Transfer) {
        c.headerExtras << warehouse(QStringLiteral("FAnbarID"), QStringLiteral("dbcFAnbar"),
                                    QStringLiteral("انبار متقاضي"))
                       << warehouse(QStringLiteral("TAnbarID"), QStringLiteral("dbcTAnbar"),
                                    QStringLiteral("از انبار"));
    } else {
        c.headerExtras << warehouse(QStringLiteral("FAnbarID"), QStringLiteral("dbcFAnbar"),
                                    QStringLiteral("انبار فرستنده"))
                       << HeaderExtra{QStringLiteral("TarafeSanadID"),  QStringLiteral("dbcTarafeSanad"),
                                      QStringLiteral("طرف سند گيرنده"), QStringLiteral("vw_aTarafeSanad"),
                                      QStringLiteral("TarafeSanadSN"),  QStringLiteral("Dsc")};
    }
    return c;
}

} // namespace permits
