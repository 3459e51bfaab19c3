// The stage screen's reactions to its data views: the button and edit rules
// of the request shown, the checks and copies of a save, the numbering of a
// new request, and printing.

#include "requests/screens/frmDarkhastStage.h"

#include "db/Decimal.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "platform/os/Clock.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Values.h"
#include "platform/rowkit/Prompts.h"
#include "reports/CReportMan.h"
#include "requests/StageRowRules.h"
#include "requests/TypeRules.h"
#include "shell/ReportManSetup.h"
#include "shell/mdlLog.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace requests;

namespace {

// Text that is not a whole number, blank included, becomes status 0, so a caller sees the same
// status for an unreadable value as for no request at all.
int statusOf(const QVariant &v)
{
    bool ok = false;
    const int s = rowkit::valueText(v).trimmed().toInt(&ok);
    return ok ? s : 0;
}

// Today by the program's clock, eight digits.
QString today8()
{
    return mdlTemplate::ShamsiDate(os::Clock::today(), 0);
}

} // namespace

// State 1 is a record being added and state 2 one being edited; in another state nothing is
// stamped. An edit touches only the U fields, so the user and date of the first save stay as they
// were. Both the header save and the row save pass in the fields of their own view.
void frmDarkhastStage::stampAudit(rowkit::FieldCollection &f, int state)
{
    if (state == 1) {
        f(QStringLiteral("IUserid"))->SetValue(gUserID);
        f(QStringLiteral("IDate"))->SetValue(today8());
    } else if (state == 2) {
        f(QStringLiteral("UUserid"))->SetValue(gUserID);
        f(QStringLiteral("UDate"))->SetValue(today8());
    }
}

void frmDarkhastStage::connectHeaderEvents()
{
    CXDataView *dv = DataViewDarkhast;
    // The log's before step runs first, ahead of the screen's own checks.
    mdlLog::WatchDataView(dv, m_config.doc.key, m_config.doc.drafter);
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &cancel) { headerCommand(command, cancel); });
    connect(dv, &CXDataView::FillDetailsWithData, this,
            [this](const rowkit::Record &, bool fetched) { headerShown(fetched); });
    // The grid can be missing, hence the check. Sizing starts after the fixed columns, so those
    // keep their width. The status colours are laid on again here, as well as in headerShown.
    connect(dv, &CXDataView::GetGridProperties, this, [this, dv] {
        if (rowkit::Grid *g = dv->FlexGrid())
            g->AutoSize(g->FixedCols(), g->Cols() - 1);
        colorRequestGrid();
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
}

void frmDarkhastStage::connectRowEvents()
{
    CXDataView *dv = DataViewDarkhastHa;
    // Setting cancel vetoes the command, which is how rowSave stops a bad row. Printing hangs on
    // the rows' view, but it prints the whole request through print(), so the view's default
    // action is turned off first.
    connect(dv, &CXDataView::CommandClick, this, [this, dv](int command, bool &cancel) {
        if (command == rowkit::cmdSave) {
            rowSave(cancel);
        } else if (command == rowkit::cmdPrint) {
            dv->IgnoreDefaultAction();
            print();
        } else if (command == rowkit::cmdNew || command == rowkit::cmdEdit) {
            // A row is added or edited only under a saved request.
            if (!DataViewDarkhast->CurrentRecord().value(m_config.doc.key).isValid() || DataViewDarkhast->State() != 0)
                cancel = true;
        }
    });
    connect(dv, &CXDataView::FillDetailsWithData, this,
            [this](const rowkit::Record &, bool fetched) { rowShown(fetched); });
    connect(dv, &CXDataView::BindDBComponent, this, [this, dv](QWidget *component) {
        // The goods list follows the row's group: the screen fills it.
        if (component == dbcKalaID && m_config.rowFields() == RowFields::Draft && !m_config.rowsByPicking) {
            dv->IgnoreDefaultAction();
            rebindRowCombos(true);
        }
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int command) {
        // Goods marked by kind: the groups offered follow the kind.
        if ((command == rowkit::cmdNew || command == rowkit::cmdEdit) && m_config.goodsSource == GoodsSource::St1ByKind
            && m_config.stage == Stage::ApprovedList)
            rebindRowCombos(true);
        ClsManiFest::ChangeCtlContainer_DataView(this);
    });
}

// Returns 0 when the view is not there yet or its record has no readable status, so the callers
// need no check of their own.
int frmDarkhastStage::CurrentStatus() const
{
    if (!DataViewDarkhast)
        return 0;
    return statusOf(DataViewDarkhast->CurrentRecord().value(u"Vaziat"));
}

// The kind comes from the kinds' view, not from the request's own TKhadamatID. Without that view
// the key is zero, which rowShown tests before it fills the lists by kind.
Key frmDarkhastStage::currentKind() const
{
    if (!DataViewTKhadamat)
        return {};
    return Key::fromVariantOrZero(DataViewTKhadamat->CurrentRecord().value(u"TKhadamatSN"));
}

QString frmDarkhastStage::currentKindText() const
{
    return DataViewTKhadamat ? DataViewTKhadamat->CurrentRecord().text(u"Sharh") : QString();
}

// Asks the database on each call and keeps nothing, so a caller that needs several flags should
// hold on to the result as applyButtonRules does. With no connection, no kind on the request or a
// failed call, the roles come back as they were constructed.
Roles frmDarkhastStage::CurrentRoles() const
{
    Roles roles;
    if (!DataViewDarkhast || !gMainConnection)
        return roles;
    const rowkit::Record header = DataViewDarkhast->CurrentRecord();
    if (header.text(u"TKhadamatID").isEmpty())
        return roles;
    const QVariant kind = header.value(u"TKhadamatID");
    QVariantList out;
    if (gMainConnection->CallSP(QStringLiteral("_sp_GetDastresiDarkhast2"),
                                {gUserID, kind, header.value(u"DepID"), m_config.type, gCompanyID}, out)
        != 0)
        return roles;
    // The outputs are read by position: draft, confirm, approve. Only a 1 grants a role; an output
    // that is absent reads as 0 and grants nothing.
    roles.draft = out.value(0).toInt() == 1;
    roles.confirm = out.value(1).toInt() == 1;
    roles.approve = out.value(2).toInt() == 1;
    return roles;
}

// Runs whenever the request view shows a record. The approved list leaves at once, so its buttons,
// edit commands and colours are not set from here.
void frmDarkhastStage::headerShown(bool fetched)
{
    Q_UNUSED(fetched);
    if (m_config.stage == Stage::ApprovedList)
        return;
    applyButtonRules();
    applyEditRules();
    colorRequestGrid();
}

// Every status button is switched off first, so both early exits leave them all off: a request
// without a kind, and one being added or edited. Otherwise roles and status are read once and the
// stage rule decides button by button.
void frmDarkhastStage::applyButtonRules()
{
    for (QPushButton *b : statusButtons)
        b->setEnabled(false);
    const bool hasKind = !DataViewDarkhast->CurrentRecord().text(u"TKhadamatID").isEmpty();
    if (!hasKind || DataViewDarkhast->State() != 0)
        return;
    const Roles roles = CurrentRoles();
    const int status = CurrentStatus();
    for (auto it = statusButtons.cbegin(); it != statusButtons.cend(); ++it)
        it.value()->setEnabled(stageButtonEnabled(m_config.type, m_config.stage, it.key(), status, roles));
}

// While the request itself is being added or edited the commands stay as they were. Without a
// saved key all of them go off, which agrees with the check in connectRowEvents that refuses rows
// without a request.
void frmDarkhastStage::applyEditRules()
{
    if (DataViewDarkhast->State() != 0)
        return;
    const bool hasHeader = !DataViewDarkhast->CurrentRecord().text(m_config.doc.key).isEmpty();
    const EditRights r = editRightsNow();
    // The view's access mask still decides what may be offered at all.
    DataViewDarkhast->SetCommandEnabled(rowkit::cmdEdit, hasHeader && r.headerEdit);
    DataViewDarkhast->SetCommandEnabled(rowkit::cmdDelete, hasHeader && r.headerDelete);
    DataViewDarkhastHa->SetCommandEnabled(rowkit::cmdNew, hasHeader && r.rowNew);
    DataViewDarkhastHa->SetCommandEnabled(rowkit::cmdEdit, hasHeader && r.rowEdit);
    DataViewDarkhastHa->SetCommandEnabled(rowkit::cmdDelete, hasHeader && r.rowDelete);
}

// The rules are applied in layers and their order matters. The rule of the type comes first; for
// warehouse types at the confirm and approve stages the row right is then replaced outright, not
// narrowed; last, the approved list of transfers can only take the right away. CurrentRoles costs
// a database call, and the && makes it run for FromWarehouse requests alone.
EditRights frmDarkhastStage::editRightsNow()
{
    const bool hasHeader = !DataViewDarkhast->CurrentRecord().text(m_config.doc.key).isEmpty();
    EditRights r = editRightsOfType(m_config.type, m_config.stage, hasHeader ? CurrentStatus() : 0, gIsSuperUser);
    // Past drafting, the rows of the warehouse types follow the stage's own
    // rule (requests from the warehouse: the confirmer's flag too).
    if (isWarehouseType(m_config.type) && (m_config.stage == Stage::Confirm || m_config.stage == Stage::Approve))
        r.rowEdit = hasHeader
            && stageRowEdit(m_config.type, m_config.stage, CurrentStatus(),
                            m_config.type == FromWarehouse && CurrentRoles().confirm);
    // The approved list of transfer requests edits rows of confirmed ones only.
    if (m_config.stage == Stage::ApprovedList && m_config.type == Transfer)
        r.rowEdit = r.rowEdit && CurrentStatus() == Confirmed;
    return r;
}

// Colours are skipped where the configuration has none, and on an approved list unless it carries
// follow-up marks.
void frmDarkhastStage::colorRequestGrid()
{
    if (!DataViewDarkhast || (m_config.stage == Stage::ApprovedList && !m_config.followUpMarks)
        || !m_config.colorsByStatus)
        return;
    rowkit::Grid *grid = DataViewDarkhast->FlexGrid();
    if (grid)
        mdlMain::ColorGridRowsByStatus(grid, grid->ColIndex(QStringLiteral("Vaziat")));
}

void frmDarkhastStage::headerCommand(int command, bool &cancel)
{
    if (command == rowkit::cmdSave)
        headerSave(cancel);
}

// Works on the field values before the view writes them: audit stamp, then number, then date. Each
// failure shows its message and sets cancel, which keeps the write from going ahead. The number is
// taken only in state 1, so an edited request keeps the one it has.
void frmDarkhastStage::headerSave(bool &cancel)
{
    CXDataView *dv = DataViewDarkhast;
    rowkit::FieldCollection &f = dv->Fields();
    stampAudit(f, dv->State());

    // A new request takes its number before the date is checked: a refused
    // save keeps the number, the next save takes one again.
    if (m_config.numbersNewHeaders() && dv->State() == 1) {
        bool yearOk = false;
        // The year in the number is the server's, while the date check below uses the program's
        // clock. If the year cannot be read the save stops before a number is taken.
        const int year = mdlPublic::ServerShamsiYear().toInt(&yearOk);
        if (!yearOk) {
            showError(QStringLiteral("تاريخ سرور خوانده نشد"));
            cancel = true;
            return;
        }
        QVariantList out;
        if (gMainConnection->CallSP(QStringLiteral("_sp_GetDepInfo"), {f(QStringLiteral("DepID"))->Value()}, out)
            != 0) {
            showError(gMainConnection->LastError());
            cancel = true;
            return;
        }
        // The base is built from the year, the request type and the second output of the
        // department call. The list is then used again for the numbering call, so the department's
        // value must be read before that.
        const qint64 base = numberBase(year, m_config.type, out.value(1).toInt());
        if (gMainConnection->CallSP(QStringLiteral("_sp_GetLastShomarehDarkhast"), {base}, out) != 0) {
            showError(gMainConnection->LastError());
            cancel = true;
            return;
        }
        // The procedure's answer is stored as it comes; nothing is added to it here.
        f(QStringLiteral("DarkhastNO"))->SetValue(out.value(0));
    }
    if (m_config.checksHeaderDate()) {
        const QString date = f(QStringLiteral("Date"))->Value().toString();
        // The dates are compared as text, which follows the calendar only while both are eight
        // digits with the year first: "14030105" sorts after "14021229". An empty date sorts
        // before today and passes this check.
        if (date > today8()) {
            showError(QStringLiteral("تاريخ درخواست از تاريخ روز جلوتر است"));
            cancel = true;
            return;
        }
    }
}

// The order of steps matters. Missing values are refused first, then the approved quantity is
// copied, then the user is asked about taking too much, and the audit stamp comes last, so a
// refused row is not stamped.
void frmDarkhastStage::rowSave(bool &cancel)
{
    rowkit::FieldCollection &f = DataViewDarkhastHa->Fields();
    if (m_config.rowsByPicking && m_config.stage == Stage::Draft
        && rowkit::isEmptyValue(f(QStringLiteral("DarkhastHaID"))->Value())) {
        showError(QStringLiteral("درخواست انتخاب نشده است"));
        cancel = true;
        return;
    }
    const auto has = [&f](const char *column) {
        return !rowkit::isEmptyValue(f(QString::fromLatin1(column))->Value());
    };
    // The rule sees only whether group, goods and unit are filled, not their values, and names the
    // first gap to report for this type and stage.
    switch (rowGapOfType(m_config.type, m_config.stage, has("GorooheKalaID"), has("KalaID"), has("VahedeSanjeshID"))) {
    case RowGap::None: break;
    case RowGap::Group:
        showError(QStringLiteral("گروه كالا انتخاب نشده است"));
        cancel = true;
        return;
    case RowGap::GoodsOrUnit:
        // A row of a group alone needs its unit chosen by hand.
        showError(QStringLiteral("%1 وارد نشده است").arg(f(QStringLiteral("KalaID"))->Caption()));
        cancel = true;
        return;
    case RowGap::Goods:
        showError(QStringLiteral(" كالا انتخاب نشده است"));
        cancel = true;
        return;
    }
    // Must come before agreesToTakeMoreThanLeft, which judges TedadTasvib. With 10 left and 12
    // typed in Tedad, the copy makes TedadTasvib 12 and the question is asked; without it the old
    // approved quantity would be judged.
    if (m_config.copiesApprovedQuantity())
        f(QStringLiteral("TedadTasvib"))->SetValue(f(QStringLiteral("Tedad"))->Value());
    if (m_config.rowsByPicking && !agreesToTakeMoreThanLeft()) {
        cancel = true;
        return;
    }
    // Goods the approver picked bring their own unit.
    if (m_config.stage == Stage::Approve && m_config.approverChoosesGoods && has("KalaID")) {
        QVariantList out;
        // A failed call or a zero unit does not stop the save; the row then keeps the unit it
        // already has.
        if (gMainConnection->CallSP(QStringLiteral("_sp_GetVahedeSanjesh"), {f(QStringLiteral("KalaID"))->Value()}, out)
                == 0
            && Key::fromVariantOrZero(out.value(0)).units() > 0)
            f(QStringLiteral("VahedeSanjeshID"))->SetValue(out.value(0));
    }
    stampAudit(f, DataViewDarkhastHa->State());
}

// Sets what depends on the row shown: the old-requests button, the lists offered, the limit of the
// approved quantity, the hidden columns and the close button.
void frmDarkhastStage::rowShown(bool fetched)
{
    const rowkit::Record row = DataViewDarkhastHa->CurrentRecord();
    cmdOldDarkhast->setEnabled(!row.text(u"GorooheKalaID").isEmpty());
    if (m_config.rowFields() == RowFields::Draft && !m_config.rowsByPicking && !currentKind().isZero())
        rebindRowCombos(true);
    const bool transferOrProduction = m_config.type == Transfer || m_config.type == Production;
    if (m_config.stage == Stage::Approve || (m_config.stage == Stage::ApprovedList && transferOrProduction)) {
        // The approved quantity goes up to the requested one; the goods the
        // approver may pick are the kind's allowed goods of the row's group.
        DataViewDarkhastHa->Fields()(QStringLiteral("TedadTasvib"))->SetMaxValue(row.value(u"Tedad"));
        if (m_config.approverChoosesGoods && !rowsEditing())
            rebindRowCombos(true);
    }
    if (m_config.rowFields() != RowFields::ApprovedList || transferOrProduction) {
        // Kinds bought as one lot have no need dates, instalments or ship-to.
        const QString kind = currentKind().toString();
        // The flag is applied both ways below, so columns hidden for one of these kinds come back
        // when a request of another kind is shown.
        const bool hide = kind == u"1.111" || kind == u"4.111";
        rowkit::Grid *grid = DataViewDarkhastHa->FlexGrid();
        for (const char *column :
             {"NiazDate_Text", "NiazTDate_Text", "HamlDafaat_Text", "aAnbar_AnbarID", "vw_aNoeAnbar_res5f"}) {
            // Not every grid has all of these columns; a negative index means the column is absent
            // and is passed over.
            const int c = grid->ColIndex(QString::fromLatin1(column));
            if (c >= 0)
                grid->SetColHidden(c, hide);
        }
    }
    if (cmdCloseDarkhastHa) {
        // The button stays off, even for a superuser, until a saved row has been fetched. An open
        // row needs both access rights, the first under a name ending in the request type, such as
        // "_2" for type 2. A row in another state leaves the button to superusers.
        bool enable = false;
        if (fetched && !row.text(m_config.doc.rowKey).isEmpty()) {
            if (row.text(u"VaziatBaz") == u"باز")
                enable =
                    mdlUserspj::HasAccess(QStringLiteral("%1_%2").arg(m_config.doc.closeButton).arg(m_config.type), 8)
                    && mdlUserspj::HasAccess(m_config.doc.rows, 2);
            else
                enable = gIsSuperUser;
        }
        cmdCloseDarkhastHa->setEnabled(enable);
    }
}

// Where only approved requests may be printed, another status gets a message and no report. The
// report manager is set up before it is tested, and if there still is none, nothing is printed.
// The report receives the request's serial as shown in the text box.
void frmDarkhastStage::print()
{
    if (m_config.printsOnlyApproved && CurrentStatus() != Approved) {
        mdlTemplate::MsgBox(QStringLiteral("اين درخواست تصويب نشده است"),
                            rowkit::Prompts::Exclamation | rowkit::Prompts::MsgBoxRight
                                | rowkit::Prompts::MsgBoxRtlReading,
                            QStringLiteral("توجه"));
        return;
    }
    mdlKelvandar::InitReportManBaseData();
    if (gReportMan)
        gReportMan->ShowReport(m_config.reportName, m_config.reportCommand, {txtDarkhastSN->text()});
}
