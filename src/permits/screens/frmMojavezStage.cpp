/*
 * Runs the permit document screen, whose fields, checks and edit rights vary with two values fixed
 * at construction: the permit type and the stage. The base class brings the header and row data
 * views; the overrides here add their fields, check and number a header before it is saved, and
 * bind the group and goods lists. Numbering, deleting a permit and copying a request's rows are
 * left to server procedures, with a refresh after the last two. Whenever a header or row is shown,
 * applyRequestBox settles again whether the request box and the copy button may be used.
 */
#include "permits/screens/frmMojavezStage.h"

#include "db/Key.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "permits/PermitRules.h"
#include "permits/PermitStageConfigs.h"
#include "permits/screens/frmVMojavezOldV.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "requests/StageGoodsLists.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace requests;

namespace {

// The second button is the default, so a plain Enter on the delete question does not confirm it.
constexpr int kQuestion = rowkit::Prompts::YesNo | rowkit::Prompts::Critical | rowkit::Prompts::DefaultButton2
    | rowkit::Prompts::MsgBoxRight | rowkit::Prompts::MsgBoxRtlReading;
// The trust permit's sending warehouse unless chosen otherwise.
const QString kDefaultSendingWarehouse = QStringLiteral("67.101");

QString today8()
{
    return mdlTemplate::ShamsiDate(os::Clock::today(), 0);
}

// The button has to be in the configuration before the base constructor receives it. Its lambda
// casts the form to frmMojavezStage unchecked, so this configuration may only be given to a screen
// of this class.
StageConfig withOwnButtons(int type, Stage stage)
{
    StageConfig c = permits::permitStageConfig(type, stage);
    if (type == permits::Transfer && stage == Stage::Draft)
        c.rowButtons << RowButton{QStringLiteral("cmdDarjRadif"), QStringLiteral("درج رديفهاي درخواست"),
                                  [](QWidget *form) { static_cast<frmMojavezStage *>(form)->cmdDarjRadif_Click(); }};
    return c;
}

} // namespace

frmMojavezStage::frmMojavezStage(int type, Stage stage, QWidget *parent)
    : frmDarkhastStage(withOwnButtons(type, stage), parent)
{
    // Takes the first extra row button as the copy button, so a button placed ahead of it would be
    // taken instead. Without extra buttons the pointer stays null, which applyRequestBox tests.
    if (!extraRowButtons.isEmpty())
        cmdDarjRadif = extraRowButtons.first();
    dbcDarkhast = headerExtraBoxes.value(QStringLiteral("DarkhastID"));
    // Here stage is the constructor's parameter, which hides the method of the same name. The
    // filter lets eventFilter see the request box lose the focus.
    if (dbcDarkhast && transfer() && stage == Stage::Draft)
        dbcDarkhast->installEventFilter(this);
}

bool frmMojavezStage::transfer() const
{
    return m_config.type == permits::Transfer;
}

void frmMojavezStage::addHeaderFields()
{
    CXDataView *dv = DataViewDarkhast;
    dv->SetSQLOrderBy(QStringLiteral("tMojavez.MojavezNO"));
    const bool draft = stage(Stage::Draft);
    const bool approvedList = stage(Stage::ApprovedList);
    // The lookups by name below ask for fields this method does not add itself, such as FAnbarID
    // and DarkhastID, so this call has to come before them.
    addLeadingHeaderFields();
    rowkit::FieldCollection &f = dv->Fields();
    // The receiving parties of trust permits are projects.
    if (!transfer())
        f(QStringLiteral("TarafeSanadID"))->SetComboWhere(QStringLiteral("IsProjeh = ?"), {1});
    // Only a trust draft gets this default; a transfer draft takes its sending warehouse from the
    // request, in dbcDarkhast_LostFocus.
    if (draft && !transfer())
        f(QStringLiteral("FAnbarID"))
            ->SetDefaultValue(QVariant::fromValue(Key::parse(kDefaultSendingWarehouse).value()));
    // A transfer permit is drafted from an approved transfer request that
    // no permit names yet.
    if (draft && transfer())
        f(QStringLiteral("DarkhastID"))
            ->SetComboWhere(QStringLiteral("DarkhastType = ? AND Vaziat = ? AND NOT EXISTS (SELECT 1 FROM tMojavez"
                                           " WHERE tMojavez.DarkhastID = DarkhastSN)"),
                            {int(requests::Transfer), int(requests::Approved)});
    f.Add(QStringLiteral("Tozih"), txtTozih, 1);
    f.Add(QStringLiteral("DalilEbtal"), txtDalilEbtal, 1);
    rowkit::Field *status = f.Add(QStringLiteral("Vaziat"), fraVaziat);
    status->SetOptionBase(1);
    status->SetDefaultValue(int(permits::NotConfirmed));
    // The type has no control on the screen; the default puts this screen's own type on a new
    // permit.
    f.Add(QStringLiteral("MojavezType"), QString(), 1)->SetDefaultValue(m_config.type);
    for (const char *audit : {"IUserid", "IDate", "UUserid", "UDate"})
        f.Add(QString::fromLatin1(audit), QString(), 1);

    // Signers and status move only through the procedures; the super user
    // corrects them on the approved list. The reason comes only with the
    // cancel button.
    const bool byHand = approvedList && gIsSuperUser;
    // On the Draft, Confirm and Approve stages these four stay disabled even for a super user,
    // because byHand also needs the approved list.
    for (QWidget *w :
         std::initializer_list<QWidget *>{dbcDarkhastKonandeh, dbcTaeedKonandeh, dbcTasvibKonandeh, fraVaziat})
        w->setEnabled(byHand);
    txtDalilEbtal->setEnabled(false);
    // On the approved list an ordinary user cannot change these three either; on the other stages
    // this method leaves them as they were.
    if (approvedList)
        for (QWidget *w : std::initializer_list<QWidget *>{dbcDepID, txtDate, txtTozih})
            w->setEnabled(gIsSuperUser);
    // The requesting warehouse of a transfer permit comes from its request.
    if (transfer() && (draft || stage(Stage::Confirm)))
        headerExtraBoxes.value(QStringLiteral("FAnbarID"))->setEnabled(false);
}

void frmMojavezStage::addRowFields()
{
    CXDataView *dv = DataViewDarkhastHa;
    dv->SetSQLOrderBy(QStringLiteral("tMojavezHa.MojavezHaSN"));
    rowkit::FieldCollection &f = dv->Fields();
    const bool draft = stage(Stage::Draft);
    const bool confirm = stage(Stage::Confirm);
    const bool approve = stage(Stage::Approve);
    const QString combo = QStringLiteral("DataCombo");
    const QString fixedCombo = QStringLiteral("DataCombo<Disabled>");
    const QString text = QStringLiteral("TextBox");
    const QString fixedText = QStringLiteral("TextBox <Disabled>");

    f.Add(QStringLiteral("MojavezHaSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("MojavezID"), QString(), 1);
    // The request row a copied row came from.
    f.Add(QStringLiteral("DarkhastHaID"), QString(), 1);
    // The request's row number is shown from the Confirm stage on, and only for transfer permits.
    if (transfer() && !draft)
        f.Add(QStringLiteral("DarkhastHaID->tDarkhastHa.Radif as RadifeDarkhast"), fixedText)
            ->SetCaption(QStringLiteral("رديف درخواست"));
    // The group can be changed on the draft and the approved list, and is fixed on Confirm and
    // Approve for both types.
    f.Add(QStringLiteral("GorooheKalaID"), confirm || approve ? fixedCombo : combo)
        ->SetCaption(draft ? QStringLiteral("گروه كالا") : QStringLiteral("گروه كالاي كد شده"));
    // The goods differ from the group at one point: a trust permit on Confirm may still change the
    // goods within its fixed group, while a transfer permit may not.
    f.Add(QStringLiteral("KalaID"), approve || (confirm && transfer()) ? fixedCombo : combo)
        ->SetCaption(QStringLiteral("كالاي كد شده"));
    f.Add(QStringLiteral("KalaID->VahedeSanjeshID as Vahed"), QString(), 1);
    f.Add(QStringLiteral("aKala.VahedeSanjeshID->Dsc as VahedDsc"), fixedText)->SetCaption(QStringLiteral("واحد سنجش"));
    rowkit::Field *quantity = f.Add(QStringLiteral("Tedad"), approve ? fixedText : text);
    quantity->SetCaption(QStringLiteral("مقدار"));
    quantity->SetAllowNulls(false);
    quantity->SetMinValue(0, true);
    // The approved quantity is open on Approve, on the approved list and on a transfer draft. It
    // is fixed on Confirm for both types and on a trust draft.
    const bool approvedQuantityFixed = confirm || (draft && !transfer());
    rowkit::Field *approved = f.Add(QStringLiteral("TedadTasvib"), approvedQuantityFixed ? fixedText : text);
    approved->SetCaption(QStringLiteral("مقدار تصويبي"));
    approved->SetMinValue(0);
    // A row reads as closed only when Res1f is 1; any other value, NULL included, falls to the
    // ELSE branch and reads as open.
    f.Add(QStringLiteral("{CASE WHEN tMojavezHa.Res1f = 1 THEN 'بسته' ELSE 'باز' END} as VaziatBaz"), fixedText)
        ->SetCaption(QStringLiteral("وضعيت رديف"));
    f.Add(QStringLiteral("Tozih"), approve ? fixedText : text)->SetCaption(QStringLiteral("توضيحات"));
    for (const char *audit : {"IUserid", "IDate", "UUserid", "UDate"})
        f.Add(QString::fromLatin1(audit), QString(), 1);

    // The cast gives null if the component is not a combo box, so later uses of both pointers test
    // them first.
    dbcGKalaID = qobject_cast<QComboBox *>(f(QStringLiteral("GorooheKalaID"))->Component());
    dbcKalaID = qobject_cast<QComboBox *>(f(QStringLiteral("KalaID"))->Component());
    // This class's eventFilter acts only on the request box; events of these two combos pass
    // through it to the base class.
    if (draft || stage(Stage::ApprovedList))
        for (QComboBox *c : {dbcGKalaID, dbcKalaID})
            if (c)
                c->installEventFilter(this);
}

void frmMojavezStage::headerCommand(int command, bool &cancel)
{
    // Only the draft replaces the delete command. Setting cancel stops the standard delete, so the
    // record is not deleted a second time beside the procedure.
    if (command == rowkit::cmdDelete && stage(Stage::Draft)) {
        // A permit goes with its rows, through the procedure.
        cancel = true;
        deletePermit();
        return;
    }
    frmDarkhastStage::headerCommand(command, cancel);
}

void frmMojavezStage::deletePermit()
{
    // Every answer other than Yes, closing the box included, leaves the permit untouched.
    if (mdlTemplate::MsgBox(QStringLiteral("آيا اين مجوز حذف شود ؟"), kQuestion, QStringLiteral("حذف مجوز"))
        != rowkit::Prompts::IdYes)
        return;
    const QVariant key = DataViewDarkhast->CurrentRecord().value(u"MojavezSN");
    // A result other than 0 means failure. The refresh below runs in both cases, so the screen
    // shows what the database now holds, and headerShown then sets the rights for the record that
    // became current.
    if (gMainConnection->CallSP(QStringLiteral("_sp_DeleteMojavezAndMojavezHa"), {key}) != 0)
        showError(gMainConnection->LastError());
    DataViewDarkhast->Refresh(false, false);
    headerShown(true);
}

// Works in a fixed order: audit stamp, missing values, number, date. Each failed check sets
// cancel, which tells the caller to drop the save.
void frmMojavezStage::headerSave(bool &cancel)
{
    CXDataView *dv = DataViewDarkhast;
    rowkit::FieldCollection &f = dv->Fields();
    stampAudit(f, dv->State());
    // The two types differ in their receiving side: a transfer names a warehouse, a trust permit a
    // party. Only the matching member of values is filled.
    const QString second = transfer() ? QStringLiteral("TAnbarID") : QStringLiteral("TarafeSanadID");
    permits::HeaderValues values;
    values.department = f(QStringLiteral("DepID"))->Value();
    values.fromWarehouse = f(QStringLiteral("FAnbarID"))->Value();
    values.request = f(QStringLiteral("DarkhastID"))->Value();
    (transfer() ? values.toWarehouse : values.party) = f(second)->Value();
    const QStringList gaps = permits::headerGaps(m_config.type, values);
    // A transfer permit lists all gaps in one message, a trust permit shows one message for each.
    // With two gaps the user sees one box or two.
    if (!gaps.isEmpty()) {
        if (transfer())
            mdlTemplate::MsgBox(gaps.join(u'\n'),
                                rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRight
                                    | rowkit::Prompts::MsgBoxRtlReading,
                                QStringLiteral("خطاي اپراتور"));
        else
            for (const QString &gap : gaps)
                showError(gap);
        cancel = true;
        return;
    }
    // State 1 is a new record. An existing permit skips this block and so keeps its number when it
    // is edited.
    if (dv->State() == 1) {
        // The number shown is a proposal: the insert confirms it.
        bool yearOk = false;
        const int year = mdlPublic::ServerShamsiYear().toInt(&yearOk);
        QVariantList out;
        // An unreadable year ends the test before the procedure is called. The procedure takes the
        // year in two digits: 1399 gives 99 and 1403 gives 3. The department must be filled by
        // now, which is why the gaps are checked first.
        if (!yearOk
            || gMainConnection->CallSP(QStringLiteral("_sp_GetLastShomarehMojavez"),
                                       {year % 100, m_config.type, values.department}, out)
                != 0) {
            showError(yearOk ? gMainConnection->LastError() : QStringLiteral("تاريخ سرور خوانده نشد"));
            cancel = true;
            return;
        }
        f(QStringLiteral("MojavezNO"))->SetValue(out.value(0));
    }
    // The dates are compared as text, which orders them rightly only while both share one
    // zero-padded layout with the year first. Today's own date passes. The number is already in
    // its field here, so a new permit refused for its date asks for a number again on the next
    // save.
    if (f(QStringLiteral("Date"))->Value().toString() > today8()) {
        showError(QStringLiteral("تاريخ مجوز از تاريخ روز جلوتر است."));
        cancel = true;
    }
}

void frmMojavezStage::rowSave(bool &cancel)
{
    rowkit::FieldCollection &f = DataViewDarkhastHa->Fields();
    // A refused row returns before its quantity or audit fields are touched.
    if (rowkit::isEmptyValue(f(QStringLiteral("GorooheKalaID"))->Value())) {
        showError(QStringLiteral("گروه كالا انتخاب نشده است"));
        cancel = true;
        return;
    }
    // Until approval the approved quantity is the requested one.
    if (m_config.copiesApprovedQuantity())
        f(QStringLiteral("TedadTasvib"))->SetValue(f(QStringLiteral("Tedad"))->Value());
    stampAudit(f, DataViewDarkhastHa->State());
}

requests::EditRights frmMojavezStage::editRightsNow()
{
    // With no permit on the screen the status counts as 0, so CurrentStatus is not asked about a
    // record that is not there.
    const bool hasHeader = !DataViewDarkhast->CurrentRecord().text(u"MojavezSN").isEmpty();
    return permits::stageEditRights(m_config.stage, hasHeader ? CurrentStatus() : 0, gIsSuperUser);
}

void frmMojavezStage::headerShown(bool fetched)
{
    // The approved list runs only the edit rules and skips the rest of the base class's work on a
    // shown header.
    if (stage(Stage::ApprovedList))
        applyEditRules();
    else
        frmDarkhastStage::headerShown(fetched);
    // Runs last so that its settings of the request box and the button stand over those made
    // above.
    applyRequestBox();
}

void frmMojavezStage::applyRequestBox()
{
    // Does nothing on screens that lack the button or the box, so the callers need not test the
    // type or stage.
    if (!cmdDarjRadif || !dbcDarkhast)
        return;
    const bool shown = !DataViewDarkhast->CurrentRecord().text(u"MojavezSN").isEmpty();
    // Copying rows needs a saved permit that is still below Confirmed, and a user with the right
    // to the row table.
    cmdDarjRadif->setEnabled(shown && CurrentStatus() < permits::Confirmed
                             && mdlUserspj::HasAccess(QStringLiteral("tMojavezHa"), 2));
    // The request is fixed once the permit has rows; a new permit chooses one.
    dbcDarkhast->setEnabled(DataViewDarkhast->State() == 1 || !hasRows());
}

void frmMojavezStage::rowShown(bool fetched)
{
    frmDarkhastStage::rowShown(fetched);
    if (stage(Stage::ApprovedList)) {
        const rowkit::Record row = DataViewDarkhastHa->CurrentRecord();
        // Caps the approved quantity at the row's own quantity: with Tedad 40, TedadTasvib may not
        // exceed 40. The cap belongs to one row, so it is set anew each time a row is shown.
        DataViewDarkhastHa->Fields()(QStringLiteral("TedadTasvib"))->SetMaxValue(row.value(u"Tedad"));
    }
    applyRequestBox();
}

void frmMojavezStage::cmdDarjRadif_Click()
{
    const QVariant key = DataViewDarkhast->CurrentRecord().value(u"MojavezSN");
    // The procedure works on the stored permit, so it needs a real key and a header that is
    // neither new nor being edited, which is State 0.
    if (!Key::fromVariantOrZero(key).isZero() && DataViewDarkhast->State() == 0) {
        if (gMainConnection->CallSP(QStringLiteral("_sp_GetRadifeDarkhastInMojavez"), {key}) != 0)
            showError(gMainConnection->LastError());
        // The procedure writes rows behind the view's back, so the view has to be read again to
        // show them.
        DataViewDarkhastHa->Refresh(false, false);
    }
    // The permit may have rows now, in which case the request box must be locked.
    applyRequestBox();
}

void frmMojavezStage::dbcDarkhast_LostFocus()
{
    // Only a header being entered or changed may take a new warehouse; merely passing through the
    // box on a stored permit must not alter it.
    if (DataViewDarkhast->State() != 1 && DataViewDarkhast->State() != 2)
        return;
    // Index -1 means that no list entry is chosen. It becomes an empty value, and the warehouse
    // already in the header is kept.
    const QVariant request = dbcDarkhast->currentIndex() >= 0 ? dbcDarkhast->currentData() : QVariant();
    if (rowkit::isEmptyValue(request))
        return;
    const db::RecordSet rs =
        gMainConnection->db().query(QStringLiteral("SELECT FAnbarID FROM tDarkhast WHERE DarkhastSN = ?"), {request});
    // The value goes in through the field because the warehouse box is disabled on a transfer
    // draft. If the request is not found, the old warehouse stays.
    if (!rs.isEmpty())
        DataViewDarkhast->Fields()(QStringLiteral("FAnbarID"))->SetValue(rs.value(0, u"FAnbarID"));
}

bool frmMojavezStage::eventFilter(QObject *watched, QEvent *event)
{
    // Opening a popup, such as the box's own drop-down list, also takes the focus away; that is
    // not leaving the box and is skipped. The cast is valid only after the type test before it, so
    // the order of the conditions matters.
    if (watched == dbcDarkhast && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        dbcDarkhast_LostFocus();
    // The event is passed on even after it was handled here, so the box still does its own focus
    // work.
    return frmDarkhastStage::eventFilter(watched, event);
}

void frmMojavezStage::bindGoodsAndUnits(const QVariant &group, bool restrictGoodsToKind)
{
    Q_UNUSED(restrictGoodsToKind);
    if (!gMainConnection || !dbcKalaID)
        return;
    // An empty group becomes the zero key, as an empty warehouse does below, so the goods
    // condition receives a key in both places.
    const QVariant g = rowkit::isEmptyValue(group) ? QVariant::fromValue(Key()) : group;
    const QVariant warehouse = DataViewDarkhast->Fields()(QStringLiteral("FAnbarID"))->Value();
    // The list depends on the kind, the group and the header's warehouse together, so it is out of
    // date once one of them changes. The restrictGoodsToKind argument has no effect here.
    const Condition goods = goodsListOf(m_config, currentKind(), g,
                                        rowkit::isEmptyValue(warehouse) ? QVariant::fromValue(Key()) : warehouse);
    gMainConnection->BindComponent(dbcKalaID, goods.text, QStringLiteral("KalaSN"), QStringLiteral("Dsc"),
                                   goods.params);
}

void frmMojavezStage::rebindRowCombos(bool restrictGoodsToKind)
{
    // The groups of a trust permit's rows are those the user may use on its
    // kind and department.
    if (!transfer() && dbcGKalaID && gMainConnection) {
        const rowkit::Record header = DataViewDarkhast->CurrentRecord();
        const db::RecordSet groups = gMainConnection->SPRecordset(
            QStringLiteral("fnct_Darkhast_Access_GoroohekalaID"),
            {header.value(u"TKhadamatID"), header.value(u"DepID"), gUserID, m_config.type});
        // The leading NULL keeps the IN list valid SQL when the user has no groups: IN (NULL)
        // matches no row, so the box is empty. Two groups give "NULL, ?, ?" with two keys, so the
        // marks after NULL must stay equal in number to the keys.
        QStringList marks{QStringLiteral("NULL")};
        QVariantList keys;
        for (int i = 0; i < groups.rowCount(); ++i) {
            marks << QStringLiteral("?");
            keys << groups.value(i, u"GorooheKalaID");
        }
        gMainConnection->BindComponent(dbcGKalaID,
                                       QStringLiteral("SELECT GorooheKalaSN, Dsc, GorooheKalaCode FROM vw_aGorooheKala"
                                                      " WHERE GorooheKalaSN IN (%1) ORDER BY GorooheKalaCode")
                                           .arg(marks.join(QStringLiteral(", "))),
                                       QStringLiteral("GorooheKalaSN"), QStringLiteral("Dsc"), keys);
    }
    // Both types go on to the base class, the trust permit after its group list has been bound.
    frmDarkhastStage::rebindRowCombos(restrictGoodsToKind);
}

void frmMojavezStage::earlierDocuments()
{
    const rowkit::Record header = DataViewDarkhast->CurrentRecord();
    const rowkit::Record row = DataViewDarkhastHa->CurrentRecord();
    // The draft looks up unconfirmed permits and Confirm looks up confirmed ones; Approve and the
    // approved list keep the initial Approved.
    int status = permits::Approved;
    if (stage(Stage::Draft))
        status = permits::NotConfirmed;
    else if (stage(Stage::Confirm))
        status = permits::Confirmed;
    // Values missing from the header or the row go over as zero keys, so the list also opens when
    // no row is current.
    frmVMojavezOldV::Open(
        this, m_config.type, Key::fromVariantOrZero(header.value(u"DepID")),
        Key::fromVariantOrZero(header.value(u"TKhadamatID")), Key::fromVariantOrZero(row.value(u"GorooheKalaID")),
        Key::fromVariantOrZero(row.value(u"KalaID")), Key::fromVariantOrZero(row.value(u"MojavezHaSN")), status,
        currentKindText(), dbcDepID->currentText());
}
