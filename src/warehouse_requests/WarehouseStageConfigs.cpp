/*
 * Fills the settings that turn the common request stage screen into each screen of the three
 * warehouse request types. The builders are layered: a base for the three types, then what the
 * screens after drafting share, then confirmation, and approval on top of confirmation; the
 * approved list branches off before confirmation. Each layer overwrites fields of the one below,
 * so a change low down reaches the screens above it unless they set the field again. The drafting
 * screens start straight from the base. The later screens are found through a table keyed by type
 * and stage.
 */
#include "warehouse_requests/WarehouseStageConfigs.h"

#include "requests/StageGoodsLists.h"

namespace warehouse_requests {

using namespace requests;

namespace {

// Each entry gives the header column, the control name, the caption, then the view with its key
// and text columns. The transfer screens take the entries by index, so their order here matters.
const HeaderExtra kWarehouseOf[] = {
    // Transfer: the warehouse that asks and receives, and the one asked.
    {QStringLiteral("FAnbarID"), QStringLiteral("dbcFAnbar"), QStringLiteral("انبار متقاضي"),
     QStringLiteral("vw_aAnbar"), QStringLiteral("AnbarSN"), QStringLiteral("Dsc")},
    {QStringLiteral("TAnbarID"), QStringLiteral("dbcTAnbar"), QStringLiteral("از انبار"), QStringLiteral("vw_aAnbar"),
     QStringLiteral("AnbarSN"), QStringLiteral("Dsc")},
};

const HeaderExtra kFactory = {QStringLiteral("FactoryID"),   QStringLiteral("dbcFactory"), QStringLiteral("كارخانه"),
                              QStringLiteral("vw_pFactory"), QStringLiteral("FactorySN"),  QStringLiteral("Name")};

// What the three types share against the purchase screens.
StageConfig warehouseType(int type, Stage stage)
{
    // Only fields that differ from a default StageConfig, or that must hold for all three types,
    // are set here. The report command is cleared, and only the type 2 builders that follow give
    // it a value again.
    StageConfig c;
    c.type = type;
    c.stage = stage;
    c.purchaseRowColumns = false;
    c.shipmentPlan = false;
    c.option5Caption = QStringLiteral("رزرو2");
    c.reportCommand.clear();
    c.captions = {{QStringLiteral("DarkhastNO"), QStringLiteral("شماره")},
                  {QStringLiteral("Date"), QStringLiteral("تاريخ")},
                  {QStringLiteral("Tedad"), QStringLiteral("مقدار درخواستي")},
                  {QStringLiteral("TedadTasvib"), QStringLiteral("مقدار تصويبي")},
                  {QStringLiteral("NiazDate"), QStringLiteral("از تاريخ ")},
                  {QStringLiteral("NiazTDate"), QStringLiteral("تا تاريخ ")},
                  {QStringLiteral("HamlDafaat"), QStringLiteral("حمل به دفعات")},
                  {QStringLiteral("Description"), QStringLiteral("توضيحات")}};
    return c;
}

// The factory that asks, and the warehouse that supplies it.
QList<HeaderExtra> productionExtras()
{
    // The same FAnbarID column and control as in a transfer, but under another caption: on a
    // production request it is the supplying warehouse. That is why the entry is written out here
    // and not taken from kWarehouseOf.
    return {kFactory,
            {QStringLiteral("FAnbarID"), QStringLiteral("dbcFAnbar"), QStringLiteral("از انبار"),
             QStringLiteral("vw_aAnbar"), QStringLiteral("AnbarSN"), QStringLiteral("Dsc")}};
}

// The screens past drafting open at one request when told, and print at
// every status.
StageConfig laterStage(int type, Stage stage)
{
    StageConfig c = warehouseType(type, stage);
    c.newStatus = Sent;
    c.takesCurrentRequest = true;
    // Only requests from the warehouse get a report command, their own caption for option 5 and
    // the allowed goods as source; the other two types keep the base values and add header fields
    // instead. The default branch stands for production, since the table in laterStageConfig lets
    // no other type through.
    switch (type) {
    case FromWarehouse:
        c.option5Caption = QStringLiteral("درحال تنظيم");
        c.reportName = QStringLiteral("DarkhastKala");
        c.reportCommand = QStringLiteral("spr_ResidOrHavaleh");
        c.goodsSource = GoodsSource::AllowedGoods;
        break;
    case Transfer:
        c.reportName = QStringLiteral("DarkhastEnteghal");
        c.headerExtras = {kWarehouseOf[0], kWarehouseOf[1]};
        break;
    default:
        c.reportName = QStringLiteral("DarkhastTFA");
        c.headerExtras = productionExtras();
        break;
    }
    return c;
}

StageConfig confirmScreen(int type, const QString &form, const QString &caption, const QString &help)
{
    // The three buttons are set here once and stay for approval too, because approveScreen builds
    // on this result.
    StageConfig c = laterStage(type, Stage::Confirm);
    c.formName = form;
    c.caption = caption;
    c.buttons = {StatusButton::Taeed, StatusButton::Tasvib, StatusButton::Ebtal};
    c.helpPage = help;
    return c;
}

// The approver sets the approved quantities and closes rows of approved
// requests; on requests from the warehouse he may change the goods, and a
// delivered request keeps its rows. Both kinds of permit requests show
// whether their permit was issued.
StageConfig approveScreen(int type, const QString &form, const QString &caption, const QString &help)
{
    StageConfig c = confirmScreen(type, form, caption, help);
    // confirmScreen has already set Stage::Confirm, so the stage must be replaced here; without
    // this line the approval screen would work as a second confirmation screen.
    c.stage = Stage::Approve;
    c.closesRows = true;
    c.permitColumn = type == FromWarehouse || type == Transfer;
    c.approverChoosesGoods = type == FromWarehouse;
    c.keepsDeliveredRows = type == FromWarehouse;
    return c;
}

// Everyone reads the approved requests of every department; the super user
// writes every status. Both kinds of permit requests show the permit mark.
StageConfig listScreen(int type, const QString &form, const QString &caption)
{
    StageConfig c = laterStage(type, Stage::ApprovedList);
    c.formName = form;
    c.caption = caption;
    // laterStage turned this on for the screens that open at one request; the list is switched
    // back so that it does not.
    c.takesCurrentRequest = false;
    c.permitColumn = type == FromWarehouse || type == Transfer;
    // Replaces the allowed-goods source that laterStage chose for type 2. The other types have no
    // source set by either function.
    if (type == FromWarehouse)
        c.goodsSource = GoodsSource::St1ByKind;
    return c;
}

} // namespace

StageConfig fromWarehouseDraft()
{
    StageConfig c = warehouseType(FromWarehouse, Stage::Draft);
    c.formName = QStringLiteral("frmDarkhastKalaMake_");
    c.caption = QStringLiteral("تنظيم درخواست كالا از انبار");
    c.buttons = {StatusButton::Tanzim, StatusButton::Ret, StatusButton::Taeed, StatusButton::Tasvib,
                 StatusButton::Ebtal};
    c.helpPage = QStringLiteral("Html\\Darkhast Kharid az Darkhast Tanzim.htm");
    // This is the one drafting screen whose new requests start as Drafting, and the only one with
    // the Tanzim and Ret buttons. Transfer and production drafts start at Sent and have neither.
    c.newStatus = Drafting;
    c.option5Caption = QStringLiteral("درحال تنظيم");
    c.reportName = QStringLiteral("DarkhastKala");
    c.reportCommand = QStringLiteral("spr_ResidOrHavaleh");
    c.goodsSource = draftGoodsSource(FromWarehouse);
    // Set for this draft alone; the later screens of the same type print without this limit.
    c.printsOnlyApproved = true;
    return c;
}

StageConfig transferDraft()
{
    StageConfig c = warehouseType(Transfer, Stage::Draft);
    c.formName = QStringLiteral("frmDarkhastEnteghalMake");
    c.caption = QStringLiteral("تنظيم درخواست انتقال كالا ");
    c.buttons = {StatusButton::Taeed, StatusButton::Tasvib, StatusButton::Ebtal};
    c.helpPage = QStringLiteral("Html\\Darkhast Enteghal Kala Tanzim.htm");
    c.newStatus = Sent;
    c.reportName = QStringLiteral("DarkhastEnteghal");
    c.goodsSource = draftGoodsSource(Transfer);
    c.headerExtras = {kWarehouseOf[0], kWarehouseOf[1]};
    return c;
}

StageConfig productionDraft()
{
    StageConfig c = warehouseType(Production, Stage::Draft);
    c.formName = QStringLiteral("frmDarkhastTFAMake");
    c.caption = QStringLiteral("تنظيم درخواست توليد از انبار");
    c.buttons = {StatusButton::Taeed, StatusButton::Tasvib, StatusButton::Ebtal};
    c.helpPage = QStringLiteral("Html\\Darkhast Kharid az Darkhast Tanzim.htm");
    c.newStatus = Sent;
    c.reportName = QStringLiteral("DarkhastTFA");
    c.goodsSource = draftGoodsSource(Production);
    // Only the production draft asks for this rule; the other two drafts leave the field at its
    // default.
    c.offersPausedGoods = draftOffersPausedGoods(Production);
    c.headerExtras = productionExtras();
    return c;
}

StageConfig laterStageConfig(int type, Stage stage)
{
    struct Screen {
        int type;
        Stage stage;
        const char *form;
        const char16_t *caption;
        const char *help;
    };
    // One entry per type and later stage, nine in all. The list entries carry no help page.
    // Drafting has no entry here, because its screens have functions of their own.
    static const Screen kScreens[] = {
        {FromWarehouse, Stage::Confirm, "frmDarkhastKalaTaeed", u"تاييد درخواست كالا  از انبار",
         "Darkhast az Anbar Taied"},
        {Transfer, Stage::Confirm, "frmDarkhastEnteghalTaeed", u"تاييد درخواست انتقال", "Darkhast Enteghal Kala Taied"},
        {Production, Stage::Confirm, "frmDarkhastTFATaeed", u"تاييد درخواست توليد از انبار", "Darkhast az Anbar Taied"},
        {FromWarehouse, Stage::Approve, "frmDarkhastKalaTasvib_", u"تصويب درخواست كالا  از انبار",
         "Darkhast az Anbar Tasvib"},
        {Transfer, Stage::Approve, "frmDarkhastEnteghalTasvib", u"تصويب درخواست انتقال",
         "Darkhast Enteghal Kala Tasvib"},
        {Production, Stage::Approve, "frmDarkhastTFATasvib", u"تصويب درخواست توليد از انبار",
         "Darkhast az Anbar Tasvib"},
        {FromWarehouse, Stage::ApprovedList, "frmDarkhastKalaEjra", u"درخواست كالا  از انبار", nullptr},
        {Transfer, Stage::ApprovedList, "frmDarkhastEnteghalEjra", u"درخواست انتقال از انبار", nullptr},
        {Production, Stage::ApprovedList, "frmDarkhastTFAEjra", u"درخواست توليد از انبار", nullptr},
    };
    for (const Screen &screen : kScreens) {
        if (screen.type != type || screen.stage != stage)
            continue;
        const QString form = QString::fromLatin1(screen.form);
        const QString caption = QString::fromUtf16(screen.caption);
        // This return must come before the help page is built, since the list entries hold a null
        // help name. For the others the name becomes a path: "Darkhast az Anbar Taied" gives
        // Html\Darkhast az Anbar Taied.htm.
        if (stage == Stage::ApprovedList)
            return listScreen(type, form, caption);
        const QString help = QStringLiteral("Html\\%1.htm").arg(QString::fromLatin1(screen.help));
        return stage == Stage::Confirm ? confirmScreen(type, form, caption, help)
                                       : approveScreen(type, form, caption, help);
    }
    // Reached for Stage::Draft or for an unknown type. qFatal ends the program, so a wrong call
    // shows at once and no half-filled screen is returned.
    qFatal("no stage screen of request type %d", type);
}

} // namespace warehouse_requests
