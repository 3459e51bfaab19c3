/*
 * Runs the contract screen as a master view with two detail views, goods groups and brands, both
 * linked by ContractID. The constructor only lays out frames and buttons; the first show event
 * builds the views and reads the data. From then on contractShown works out the rights of all
 * three views from the status stored for the current contract, after a record is shown, after a
 * command and after the reset to temporary. The buttons act on the key from currentContract and do
 * nothing when there is none, except for the sales report, which does not depend on a contract.
 */
#include "suppliers/screens/frmContract.h"

#include "db/Database.h"
#include "db/ServerToday.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/QuestionKinds.h"
#include "reports/CReportMan.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/ReportManSetup.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/ContractDocuments.h"
#include "suppliers/Contracts.h"
#include "suppliers/screens/frmContractDocument.h"
#include "suppliers/screens/frmrptSaleGharardad.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using rowkit::Prompts::MsgBoxRight;
using rowkit::Prompts::MsgBoxRtlReading;
namespace contracts = suppliers::contracts;

namespace {

void showError(const QString &message)
{
    mdlTemplate::MsgBox(message, rowkit::Prompts::Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
}

// A number, 0 when not given.
rowkit::Field *number(rowkit::FieldCollection &f, const QString &column, const QString &caption)
{
    rowkit::Field *field = f.Add(column, QStringLiteral("TextBox"));
    field->SetCaption(caption);
    field->SetDefaultValue(0);
    return field;
}

// A percentage of 0 to 100, 0 when not given.
void percent(rowkit::FieldCollection &f, const QString &column, const QString &caption)
{
    rowkit::Field *field = number(f, column, caption);
    field->SetMinValue(0);
    field->SetMaxValue(100);
}

} // namespace

// Creates the containers that the build methods later hand to the views, through the pointers
// viewFrame fills in. No database call is made here.
frmContract::frmContract(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmContract"));
    setWindowTitle(QStringLiteral("قرارداد ها"));
    setLayoutDirection(Qt::RightToLeft);
    // Closing destroys the form, and that is also what triggers the removal of the documents
    // printed from it.
    setAttribute(Qt::WA_DeleteOnClose);

    cmdPrintGharardad = screenparts::button(this, QStringLiteral("cmdPrintGharardad"), QStringLiteral("چاپ قرارداد"));
    cmdPrint = screenparts::button(this, QStringLiteral("cmdPrint"), QStringLiteral("چاپ خلاصه قرارداد"));
    CmdSale = screenparts::button(this, QStringLiteral("CmdSale"), QStringLiteral("مشاهده فروش"));
    CmdTemp = screenparts::button(this, QStringLiteral("CmdTemp"), QStringLiteral("موقت"));

    QGroupBox *contracts =
        viewFrame(QStringLiteral("fraContract"), QStringLiteral("قرارداد"), &picMain, &picCmd, &picNav, this);
    QGroupBox *groups = viewFrame(QStringLiteral("fraContractHa"), QStringLiteral("گروه هاي كالايي"), &picMainHa,
                                  &picCmdHa, &picNavHa, this);
    // Brands get no navigation area, hence the null pointer here and again in buildBrands.
    QGroupBox *brands =
        viewFrame(QStringLiteral("fraBrand"), QStringLiteral("برندها"), &picMainBrand, &picCmdBrand, nullptr, this);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdPrintGharardad, cmdPrint, CmdSale, CmdTemp})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *lower = new QHBoxLayout;
    lower->addWidget(groups, 3);
    lower->addWidget(brands, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(contracts, 3);
    layout->addLayout(lower, 2);
    layout->addLayout(buttons);

    setMinimumSize(960, 600);

    connect(cmdPrintGharardad, &QPushButton::clicked, this, &frmContract::cmdPrintGharardad_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmContract::cmdPrint_Click);
    connect(CmdSale, &QPushButton::clicked, this, &frmContract::CmdSale_Click);
    connect(CmdTemp, &QPushButton::clicked, this, &frmContract::CmdTemp_Click);
}

void frmContract::showEvent(QShowEvent *event)
{
    ViewScreen::showEvent(event);
    if (!m_loaded) {
        // Set before load() runs, so a show event that arrives during loading cannot build the
        // views twice. Hiding and showing the form later does not reload it either.
        m_loaded = true;
        load();
    }
}

void frmContract::load()
{
    CmdTemp->setVisible(gIsSuperUser);
    // The contracts view has to come first, because the other two take it as their parent.
    buildContracts();
    buildGroups();
    buildBrands();
    DVContract->Refresh();
    // Sets the rights for the contract shown first, now that all three views exist.
    contractShown();
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DVBrand, DVContractHa, DVContract});
}

void frmContract::buildContracts()
{
    DVContract = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DVContract;
    dv->Init(picMain, nullptr, picCmd, picNav, 31);
    dv->SetTableName(QStringLiteral("tContract"));
    dv->SetEditInGrid(true);
    dv->SetNewKeyFraction(gIdentifier);
    dv->AddJoin(QStringLiteral("tContract"), 1, QStringLiteral("tNoeGharardad"), QStringLiteral("NoeGharardadid"),
                QStringLiteral("NoeGharardadSN"));
    // The supplier field below names tPeymankar columns directly in its SQL, so the query needs
    // this join. Its expression puts six zeros before the number and skips as many characters as
    // the number has digits: 42 gives 00000042, read from position 3 for six characters, so
    // 000042.
    dv->AddJoin(QStringLiteral("tContract"), 1, QStringLiteral("tPeymankar"), QStringLiteral("Tarafegharardadid"),
                QStringLiteral("PeymankarSN"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tContract")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("ContractID"), QString(), 1);
    // The supplier's number zero-filled to six digits, a dash and the name.
    f.Add(QStringLiteral("Tarafegharardadid->{SUBSTR('000000' || CAST(tPeymankar.PeymankarNo AS VARCHAR(10)),"
                         " LENGTH(CAST(tPeymankar.PeymankarNo AS VARCHAR(10))) + 1, 6) || ' - ' || tPeymankar.Sharh}"
                         " AS TarafeGharardad"),
          QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("تامين كننده"));
    f.Add(QStringLiteral("NoeGharardadid->tNoeGharardad.Sharh"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("نوع قرارداد"));
    rowkit::Field *start = f.Add(QStringLiteral("SDate"), QStringLiteral("TextBox"), 2);
    start->SetCaption(QStringLiteral("تاريخ شروع"));
    start->SetDefaultValue(db::clockToday());
    rowkit::Field *end = f.Add(QStringLiteral("EDate"), QStringLiteral("TextBox"), 2);
    end->SetCaption(QStringLiteral("تاريخ خاتمه"));
    // The proposed end is worked out from today, as the start default is, and not from a start
    // date the user types.
    end->SetDefaultValue(contracts::proposedEndDate(db::clockToday()));
    f.Add(QStringLiteral("TasviehDays"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("تعداد روز تسويه"));
    f.Add(QStringLiteral("AccountNo"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شماره حساب بانكي"));
    f.Add(QStringLiteral("BankID->tBank.BankName"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("نام بانك"));
    f.Add(QStringLiteral("BranchName"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شعبه بانك"));
    f.Add(QStringLiteral("OwnerName"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("نام صاحب حساب"));
    percent(f, QStringLiteral("Margin"), QStringLiteral("درصد حاشيه سود"));
    percent(f, QStringLiteral("EshPercent"), QStringLiteral("درصد اشانتيون"));
    percent(f, QStringLiteral("KasriPercent"), QStringLiteral("درصد كسري"));
    percent(f, QStringLiteral("DiscountPercent"), QStringLiteral("درصد ساير تخفيفات"));
    percent(f, QStringLiteral("AdsPercent"), QStringLiteral("درصد تبليغات"));
    number(f, QStringLiteral("CountMamor"), QStringLiteral("تعداد نماينده مستقر در فروشگاه"));
    number(f, QStringLiteral("DeliveryDays"), QStringLiteral("تعداد روز تحويل بار"));
    number(f, QStringLiteral("MinPriceWarning"), QStringLiteral("حداقل روز براي اعلام تغيير قيمت"));
    number(f, QStringLiteral("NoMamorPercent"), QStringLiteral("درصد كسر نداشتن نماينده"));
    // The options count from 0: void is 0, temporary 1, final 2. Their order has to agree with the
    // status constants, since contractShown compares the stored number with Temporary.
    rowkit::Field *status = f.Add(QStringLiteral("Status"), QStringLiteral("frame (ابطال  , موقت ,  نهايي)"));
    status->SetCaption(QStringLiteral("وضعيت"));
    status->SetOptionBase(0);
    status->SetDefaultValue(int(contracts::Temporary));
    screenparts::auditFields(f, db::clockToday());
    // The rights depend on the current record and on its saved status, so they are worked out
    // again both when a record is shown and after a command, which may have changed that status.
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { contractShown(); });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { contractShown(); });
}

void frmContract::buildGroups()
{
    DVContractHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DVContractHa;
    dv->Init(picMainHa, nullptr, picCmdHa, picNavHa, 15);
    dv->SetTableName(QStringLiteral("tContractHa"));
    // The parent and the link column together limit the groups to those of the current contract.
    dv->SetParent(DVContract);
    dv->DataView()->SetLinkColumn(QStringLiteral("ContractID"));
    dv->SetEditInGrid(true);
    dv->SetNewKeyFraction(gIdentifier);
    // This is only the starting mask; contractShown replaces it according to the contract's
    // status.
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tContractHa")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("ContractHaID"), QString(), 1);
    f.Add(QStringLiteral("ContractID"), QString(), 1);
    f.Add(QStringLiteral("GorooheKalaID->vw_aGorooheKala.Dsc"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("گروه كالا"));
    percent(f, QStringLiteral("EshPercent"), QStringLiteral("درصد اشانتيون"));
    percent(f, QStringLiteral("KasriPercent"), QStringLiteral("درصد كسري"));
    percent(f, QStringLiteral("DiscountPercent"), QStringLiteral("درصد ساير تخفيفات"));
    screenparts::auditFields(f, db::clockToday());
}

// Built like the groups, and linked to the contract itself, not to a goods group, despite the
// table's name.
void frmContract::buildBrands()
{
    DVBrand = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DVBrand;
    dv->Init(picMainBrand, nullptr, picCmdBrand, nullptr, 15);
    dv->SetTableName(QStringLiteral("tContractHaBrand"));
    dv->SetParent(DVContract);
    dv->DataView()->SetLinkColumn(QStringLiteral("ContractID"));
    dv->SetEditInGrid(true);
    dv->SetNewKeyFraction(gIdentifier);
    dv->AddJoin(QStringLiteral("tContractHaBrand"), 3, QStringLiteral("vw_Brand"), QStringLiteral("BrandId"),
                QStringLiteral("BrandId"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tContractHaBrand")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("ContractHaBrandID"), QString(), 1);
    f.Add(QStringLiteral("ContractID"), QString(), 1);
    f.Add(QStringLiteral("BrandId->vw_Brand.BrandName"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("برند"));
    screenparts::auditFields(f, db::clockToday());
}

// Gives the key of the selected contract, or an invalid QVariant when the view is not built yet,
// has no rows or holds no key.
QVariant frmContract::currentContract() const
{
    if (!DVContract || !DVContract->HasRows())
        return {};
    const QVariant key = DVContract->CurrentRecord().value(u"ContractID");
    // A QVariant can be null and still valid. Turning a null key into an invalid one lets callers
    // test isValid() alone.
    return key.isNull() ? QVariant() : key;
}

// A contract that is not temporary takes only new contracts beside it; its
// groups and brands are only shown. The view bit stays, so the lists keep
// their rows; the write guards refuse the rest whatever the screen shows.
void frmContract::contractShown()
{
    // The signals are connected in buildContracts, before the detail views exist, so a call may
    // arrive while some of these pointers are still null.
    if (!DVContract || !DVContractHa || !DVBrand)
        return;
    const QVariant contract = currentContract();
    bool locked = false;
    if (contract.isValid()) {
        // The status is read from the table, not from the record on screen, so a status chosen but
        // not yet saved neither locks nor unlocks anything.
        const QVariant stored = gMainConnection->db().scalar(
            QStringLiteral("SELECT Status FROM tContract WHERE ContractID = ?"), {contract});
        // A missing row or a null status counts as unlocked. Void and final both differ from
        // Temporary and lock the contract.
        locked = stored.isValid() && !stored.isNull() && stored.toInt() != contracts::Temporary;
    }
    // The masks start from the user's full rights on each call, not from the views' present masks.
    // Otherwise a visit to a locked contract would leave the next temporary one restricted.
    const int header = mdlUserspj::GetAccessRight(QStringLiteral("tContract"));
    // The AND can only take rights away: a user without the insert right does not gain it on a
    // locked contract.
    DVContract->SetAccessRight(locked ? header & (rowkit::accInsert | rowkit::accView) : header);
    const int groups = mdlUserspj::GetAccessRight(QStringLiteral("tContractHa"));
    const int brands = mdlUserspj::GetAccessRight(QStringLiteral("tContractHaBrand"));
    DVContractHa->SetAccessRight(locked ? groups & rowkit::accView : groups);
    DVBrand->SetAccessRight(locked ? brands & rowkit::accView : brands);
}

void frmContract::cmdPrintGharardad_Click()
{
    const QVariant contract = currentContract();
    if (!contract.isValid())
        return;
    // The form is passed as the owner of the copy, so the file lasts as long as this window.
    contracts::openFilledDocument(contracts::fillContractDocument(gMainConnection->db(), contract), this);
}

void frmContract::cmdPrint_Click()
{
    const QVariant contract = currentContract();
    if (!contract.isValid())
        return;
    // This has to run before the report is asked for; gReportMan is tested only afterwards, and
    // without it nothing is shown.
    mdlKelvandar::InitReportManBaseData();
    if (gReportMan)
        gReportMan->ShowReport(QStringLiteral("Contract"), QString(), {contract});
}

void frmContract::CmdSale_Click()
{
    // One report window: shown again, read again.
    static QPointer<frmrptSaleGharardad> report;
    // The QPointer turns null when the report window is deleted, so the next click makes a new
    // one. The window has no parent and the pointer is static: it outlives this form and is shared
    // by later ones.
    if (!report)
        report = new frmrptSaleGharardad;
    report->showReport();
}

void frmContract::CmdTemp_Click()
{
    const QVariant contract = currentContract();
    if (!contract.isValid())
        return;
    // Any answer other than Yes leaves the contract as it is.
    if (mdlTemplate::MsgBox(QStringLiteral("آيا مطمئن هستيد؟"),
                            rowkit::Prompts::Irreversible | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("هشدار"))
        != rowkit::Prompts::IdYes)
        return;
    const db::ProcedureResult r = gMainConnection->CallProcedure(QStringLiteral("__SP_tContract_Temporary"),
                                                                 {{QStringLiteral("ContractId"), contract}});
    // A failure is reported but does not end the method; the view is still read again, so it shows
    // what the database holds.
    if (!r.ok)
        showError(r.error);
    // The key is taken before the refresh so that the same contract can be selected again after
    // it.
    const QString current = DVContract->CurrentKey();
    DVContract->Refresh();
    DVContract->SetCurrentKey(current);
    // The status may have changed, so the rights are worked out anew and the contract and its
    // details open up for editing again.
    contractShown();
}

KEL_REGISTER_SCREEN(frmContract);
