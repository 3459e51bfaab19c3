/*
 * Shows the non-production price lists standing at the user's stages, with their goods rows and
 * referral history as child views. The constructor builds the frames, reads the first and end
 * stages, creates the list view before its two children and loads through applyFilter. When a list
 * is shown, listShown derives rights, button texts and enabled states from its Vaziyat and
 * StatusId. Sending on and sending back look up the neighbouring stage afresh, ask the user and go
 * through move, which runs the stored procedure and reloads. The current list and stage are read
 * from the view's record at each use, not cached.
 */
#include "suppliers/screens/frmGharardadKartable.h"

#include "db/Bind.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/PriceLists.h"
#include "suppliers/screens/frmGharardadShared.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace suppliers;
using gharardadscreens::showError;

namespace {

using rowkit::Prompts::MsgBoxRight;
using rowkit::Prompts::MsgBoxRtlReading;

// Laid over whole columns by colourScopeAndStage, while kLoss below paints single rows according
// to their LossRow value.
const QColor kScopeAndStage(245, 170, 141);
const QColor kLoss(245, 12, 141);

const QString kSure = QStringLiteral("آيا مطمئن هستيد؟");

using db::kv;

// Callers test for a negative result, so a view that has no grid is treated just like a grid
// without the wanted column.
int gridColumn(rowkit::Grid *grid, const char *key)
{
    return grid ? grid->ColIndex(QString::fromLatin1(key)) : -1;
}

} // namespace

// The order inside matters. The frames come first because the build methods need their host
// widgets, and the buttons, the three views and the two stage keys must be in place before
// applyFilter, since showing a list runs listShown, which uses them.
frmGharardadKartable::frmGharardadKartable(QWidget *parent) : ViewScreen(parent, QStringLiteral("Html\\Gharardad.htm"))
{
    setObjectName(QStringLiteral("frmGharardadKartable"));
    setWindowTitle(QStringLiteral("كارتابل مصوبه ها"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    txtDate = new ShamsiD(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    chkVaziyat = new QCheckBox(QStringLiteral("فقط مصوبه ها موقت"), this);
    chkVaziyat->setObjectName(QStringLiteral("chkVaziyat"));
    cmdRefresh = gharardadscreens::button("cmdRefresh", QStringLiteral("نمايش"), this);
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("از تاريخ:"), this));
    filter->addWidget(txtDate);
    filter->addWidget(chkVaziyat);
    filter->addWidget(cmdRefresh);
    filter->addStretch(1);

    QWidget *lGrid, *lCommands, *lNavigation, *rGrid, *rNavigation, *cGrid, *cNavigation;
    // viewFrame hands the host widgets back through the addresses passed in. Where nullptr is
    // passed, as for the commands of the rows and history frames further down, the screen takes no
    // host for that part and the view's Init gets nullptr for it too.
    QWidget *lists = viewFrame(QString(), QString(), &lGrid, &lCommands, &lNavigation, this);
    cmdNextStatus = gharardadscreens::button("cmdNextStatus", QStringLiteral("ارسال به مرحله بعد"), this);
    cmdPreStatus = gharardadscreens::button("cmdPreStatus", QStringLiteral("بازگشت به مرحله قبل"), this);
    cmdFinal = gharardadscreens::button("cmdFinal", QStringLiteral("نهايي"), this);
    cmdSendToStore = gharardadscreens::button("cmdSendToStore", QStringLiteral("ارسال سريع اطلاعات به فروشگاه"), this);
    cmdPrint = gharardadscreens::button("cmdPrint", QString(), this);
    cmdPrint->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    cmdPrint->setToolTip(QStringLiteral("چاپ"));
    auto *actions = new QHBoxLayout;
    for (QPushButton *b : {cmdNextStatus, cmdPreStatus, cmdFinal, cmdSendToStore, cmdPrint})
        actions->addWidget(b);
    actions->addStretch(1);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(viewFrame(QString(), QString(), &rGrid, nullptr, &rNavigation, this), QStringLiteral("رديفها"));
    auto *history = new QWidget;
    auto *historyLayout = new QHBoxLayout(history);
    // The stretch factors 3 and 1 give the referral grid about three quarters of the tab's width
    // and the reason box the rest.
    historyLayout->addWidget(viewFrame(QString(), QString(), &cGrid, nullptr, &cNavigation, this), 3);
    QWidget *reason = nullptr;
    historyLayout->addWidget(viewFrame(QString(), QStringLiteral("علت ارجاع "), &reason, nullptr, nullptr, this), 1);
    SSTab1->addTab(history, QStringLiteral("سابقه ارجاع"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(lists, 1);
    layout->addLayout(actions);
    layout->addWidget(SSTab1, 1);

    // The first six digits are year and month, so 14030517 becomes 14030501 and the first load
    // starts at the beginning of the current month.
    txtDate->SetDateString(gharardadscreens::today8().left(6) + QStringLiteral("01"));
    db::Database &db = gMainConnection->db();
    // Either stage stays empty when the database defines none. The comparisons in listShown then
    // come out false, so without an end stage the final button stays off and the list view stays
    // view-only. Should several rows have EndStatus = 1, the first one returned is taken.
    if (const auto first = pricelists::firstStage(db))
        m_firstStage = first->id;
    const db::RecordSet end = db.query(QStringLiteral("SELECT StatusId FROM Status WHERE EndStatus = 1"));
    if (!end.isEmpty())
        m_endStage = end.key(0, u"StatusId");

    // buildLists has to run first, because the other two pass dvGharardad to SetParent. The load
    // waits until all three exist.
    buildLists(lGrid, lCommands, lNavigation);
    buildHistory(cGrid, reason, cNavigation);
    buildRows(rGrid, rNavigation);
    applyFilter();

    connect(cmdRefresh, &QPushButton::clicked, this, &frmGharardadKartable::applyFilter);
    connect(cmdNextStatus, &QPushButton::clicked, this, &frmGharardadKartable::sendNext);
    connect(cmdPreStatus, &QPushButton::clicked, this, &frmGharardadKartable::sendBack);
    connect(cmdFinal, &QPushButton::clicked, this, &frmGharardadKartable::makeFinal);
    connect(cmdSendToStore, &QPushButton::clicked, this, &frmGharardadKartable::sendToStores);
    // Printing does not hang on the lists view's mask (edit only at the end
    // stage): the button prints the current list at every stage.
    connect(cmdPrint, &QPushButton::clicked, this, [this] { gharardadscreens::printList(currentList()); });
    for (CXDataView *view : {dvGharardad, dvCycle, DvGharardadHa})
        connect(view, &CXDataView::AfterCommandClick, this,
                [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    // Told once, after the first load, because without an end stage the user would find the final
    // button disabled on every list with no reason given.
    if (!m_endStage)
        mdlTemplate::MsgBox(QStringLiteral("مرحله پاياني گردش مصوبه ها تعريف نشده است"),
                            MsgBoxRight | MsgBoxRtlReading);
    EndsViews({DvGharardadHa, dvCycle, dvGharardad});
}

// No shown field accepts typing. A list changes here through the stage buttons or through an
// amendment copy, and the columns added with mode 1 are carried in the record without being shown.
void frmGharardadKartable::buildLists(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    dvGharardad = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = dvGharardad;
    dv->Init(grid, nullptr, commands, navigation, 194);
    dv->SetTableName(QStringLiteral("tGharardad"));
    dv->SetEditInGrid(true);
    dv->SetInsertSPName(QStringLiteral("SP_tGharardad_Insert"));
    dv->SetDeleteSPName(QStringLiteral("SP_tGharardad_Delete"));
    dv->SetAccessRight(rowkit::accView);
    // Each of these joins feeds a looked-up column further down: the parent's number, the
    // contract's end date, the supplier, the scope and the stage text. Removing a join breaks the
    // field whose expression names its table.
    dv->AddJoin(QStringLiteral("tGharardad"), 1, QStringLiteral("vw_Gharardad"), QStringLiteral("ParentId"),
                QStringLiteral("GharardadSN"));
    dv->AddJoin(QStringLiteral("tGharardad"), 1, QStringLiteral("vw_Gharardad_Contract"), QStringLiteral("GharardadSN"),
                QStringLiteral("GharardadSN"));
    // The supplier text built from this join pads the number to six places: 123 gets three zeros
    // and reads 000123, while 1234567 is longer than six digits, takes the ELSE branch and stays
    // whole.
    dv->AddJoin(QStringLiteral("tGharardad"), 1, QStringLiteral("tPeymankar"), QStringLiteral("TarafeGharardadID"),
                QStringLiteral("PeymankarSN"));
    dv->AddJoin(QStringLiteral("tGharardad"), 1, QStringLiteral("tlimit"), QStringLiteral("LimitId"),
                QStringLiteral("LimitId"));
    dv->AddJoin(QStringLiteral("tGharardad"), 1, QStringLiteral("Status"), QStringLiteral("StatusId"),
                QStringLiteral("StatusId"));
    dv->SetSQLOrderBy(QStringLiteral("tGharardad.AzDate, tGharardad.GharardadNO"));
    rowkit::FieldCollection &f = dv->Fields();
    const QString off = QStringLiteral("TextBox <Disabled>");
    f.Add(QStringLiteral("GharardadSN"), QString(), gKeyFieldMode);
    f.Add(QStringLiteral("GharardadNO"), off)->SetCaption(QStringLiteral("شماره قرارداد"));
    f.Add(QStringLiteral("Sharh"), off)->SetCaption(QStringLiteral("عنوان قرارداد"));
    f.Add(QStringLiteral("NoeGharardadID"), QStringLiteral("DataCombo <Disabled>"))
        ->SetCaption(QStringLiteral("نوع قرارداد"));
    // The supplier's number in six digits, a dash and the name.
    f.Add(QStringLiteral(
              "TarafeGharardadID->{CASE WHEN LENGTH(CAST(tPeymankar.PeymankarNo AS VARCHAR(10))) < 6"
              " THEN SUBSTR('000000', 1, 6 - LENGTH(CAST(tPeymankar.PeymankarNo AS VARCHAR(10)))) ELSE '' END"
              " || CAST(tPeymankar.PeymankarNo AS VARCHAR(10)) || ' - ' || tPeymankar.Sharh} AS TarafeGharardad"),
          off)
        ->SetCaption(QStringLiteral("تامين كننده"));
    f.Add(QStringLiteral("{vw_Gharardad_Contract.EndContract} AS EndContract"), off, 2)
        ->SetCaption(QStringLiteral("تاريخ خاتمه قرارداد"));
    f.Add(QStringLiteral("AzDate"), off, 2)->SetCaption(QStringLiteral("از تاريخ"));
    f.Add(QStringLiteral("TaDate"), off, 2)->SetCaption(QStringLiteral("تا تاريخ"));
    f.Add(QStringLiteral("LimitId->tlimit.LimitDesc"), QStringLiteral("DataCombo <Disabled>"))
        ->SetCaption(QStringLiteral("محدوده"));
    f.Add(QStringLiteral("StatusId->Status.Dsc AS StatusDsc"), QStringLiteral("DataCombo <Disabled>"))
        ->SetCaption(QStringLiteral("مرحله گردش"));
    // With option base 1 the first choice, temporary, stands for 1, the same value that
    // applyFilter compares Vaziyat with when the box is ticked.
    rowkit::Field *state = f.Add(QStringLiteral("Vaziyat"), QStringLiteral("Frame(موقت,نهايي) <Disabled>"));
    state->SetCaption(QStringLiteral("وضعيت"));
    state->SetOptionBase(1);
    f.Add(QStringLiteral("KelvandarID"), QString(), 1);
    f.Add(QStringLiteral("MinPrice"), QString(), 1);
    f.Add(QStringLiteral("DaysTasvieh"), off)->SetCaption(QStringLiteral("تعداد روز تسويه"));
    f.Add(QStringLiteral("HireAmount"), off)->SetCaption(QStringLiteral("اجاره بها"));
    f.Add(QStringLiteral("ParentId->vw_Gharardad.GharardadNO AS ParentNo"), off)
        ->SetCaption(QStringLiteral("ارجاع از قرارداد"));
    f.Add(QStringLiteral("Version"), off)->SetCaption(QStringLiteral("نسخه"));
    for (const char *hidden : {"res1f", "res2f", "res3f", "res4f", "res5f", "iUserid", "iDate", "uUserid", "uDate"})
        f.Add(QString::fromLatin1(hidden), QString(), 1);

    // This is the one place listShown is called from: each time the view shows a record, the
    // buttons and the rights of the rows are worked out again for that list.
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { listShown(); });
    connect(dv, &CXDataView::GetGridProperties, this, &frmGharardadKartable::colourScopeAndStage);
    gharardadscreens::printListOnCommand8(dv, this);
    // The handler runs before the view carries the command out, which is why it can still set
    // cancel, and why the audit fields stamped on save go into the same write. An edit of a
    // temporary list passes through untouched.
    connect(dv, &CXDataView::CommandClick, this, [this, dv](int command, bool &cancel) {
        const bool final = rowkit::valueText(dv->CurrentRecord().value(u"Vaziyat")).toInt() == pricelists::kFinal;
        if (command == rowkit::cmdEdit && final) {
            // A final list is changed only by its amendment copy.
            cancel = true;
            // The lists are reloaded only after an amendment was made. If amend returns false, the
            // screen stays as it was.
            if (gharardadscreens::amend(currentList(), this))
                applyFilter();
        } else if (command == rowkit::cmdSave) {
            gharardadscreens::stampAudit(dv, "iUserid", "iDate", "uUserid", "uDate");
        }
    });
}

// The referral log of the current list, in Priority order. It has no command host, and its details
// host is the reason box beside the grid.
void frmGharardadKartable::buildHistory(QWidget *grid, QWidget *details, QWidget *navigation)
{
    dvCycle = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = dvCycle;
    dv->Init(grid, details, nullptr, navigation, 127);
    dv->SetTableName(QStringLiteral("Cycle"));
    // The AND leaves at most the view right: a user who may edit Cycle elsewhere still only reads
    // it here, and one without the view right gets 0.
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("Cycle")) & rowkit::accView);
    dv->AddJoin(QStringLiteral("Cycle"), 1, QStringLiteral("vw_Users"), QStringLiteral("UserId"),
                QStringLiteral("UserId"));
    dv->AddJoin(QStringLiteral("Cycle"), 1, QStringLiteral("Status"), QStringLiteral("StatusId"),
                QStringLiteral("StatusId"));
    dv->SetSQLOrderBy(QStringLiteral("Cycle.Priority"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("CycleId"), QString(), gKeyFieldMode);
    f.Add(QStringLiteral("GharardadID"), QString(), 1);
    f.Add(QStringLiteral("StatusId->Status.Dsc AS StatusDsc"), QStringLiteral("TextBox <Disabled>"))
        ->SetCaption(QStringLiteral("ارجاع به مرحله"));
    f.Add(QStringLiteral("UserId->vw_Users.UserText AS UserIdName"), QStringLiteral("TextBox <Disabled>"))
        ->SetCaption(QStringLiteral("ارجاع دهنده"));
    f.Add(QStringLiteral("ReasonDsc"), QStringLiteral("TextBox <Disabled>"))->SetCaption(QStringLiteral("دليل ارجاع"));
    f.Add(QStringLiteral("Priority"), QStringLiteral("TextBox <Disabled>"))->SetCaption(QStringLiteral("ترتيب"));
    for (const char *hidden : {"iUserid", "iDate", "uUserid", "uDate"})
        f.Add(QString::fromLatin1(hidden), QString(), 1);
    dv->SetParent(dvGharardad);
}

// The rows start view-only. listShown raises the mask to the user's own right on tGharardadHa
// while the current list is temporary, and lowers it again for a final list or when there is none.
void frmGharardadKartable::buildRows(QWidget *grid, QWidget *navigation)
{
    DvGharardadHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DvGharardadHa;
    dv->Init(grid, nullptr, nullptr, navigation, 127);
    dv->SetTableName(QStringLiteral("tGharardadHa"));
    dv->SetAccessRight(rowkit::accView);
    gharardadscreens::addRowFields(dv, true);
    dv->SetParent(dvGharardad);
    // Formats the grid when the view asks for its properties. Both columns are needed, so if
    // either LossRow or Sood is absent the grid is left as it is.
    connect(dv, &CXDataView::GetGridProperties, this, [dv] {
        rowkit::Grid *g = dv->FlexGrid();
        const int loss = gridColumn(g, "LossRow"), sood = gridColumn(g, "Sood");
        if (loss < 0 || sood < 0)
            return;
        g->SetColHidden(loss, true);
        // The rule goes by the value in the hidden LossRow column: 1 paints the row in kLoss, and
        // 0, empty or another number returns an invalid QColor, which sets no colour. LossRow must
        // therefore stay among the fields although it is not shown.
        g->SetRowColorRule(loss,
                           [](const QVariant &v) { return rowkit::valueText(v).toInt() == 1 ? kLoss : QColor(); });
        g->SetAllowUserFreezing(1);
        g->SetBackColorFrozen(QColor(255, 224, 192));
        g->SetFrozenCols(5);
        g->SetSumRow({sood}, {QString(), QStringLiteral("#,#"), QColor(255, 255, 0), QColor(255, 0, 0), true, {}});
    });
}

// Rebuilds the condition from the date box, the tick box and the user, then reloads. The values
// are bound in the order of the question marks, date first and user second. The StatusChanges
// subquery is what keeps the user to the stages assigned to them.
void frmGharardadKartable::applyFilter()
{
    QString where = QStringLiteral("tGharardad.IsProduction = 0 AND tGharardad.AzDate >= ?"
                                   " AND tGharardad.StatusId IN (SELECT StatusId FROM StatusChanges WHERE Userid = ?)");
    // The tick adds a constant and no question mark, so the list of bound values is the same with
    // or without it.
    if (chkVaziyat->isChecked())
        where += QStringLiteral(" AND tGharardad.Vaziyat = 1");
    // Taken before the reload so that the user stays on the same list. After a move the list may
    // have left the user's stages, and then its key is no longer among the rows.
    const QString key = dvGharardad->CurrentKey();
    dvGharardad->SetWhere(where, {txtDate->DateString(), gUserID});
    dvGharardad->Refresh();
    if (!key.isEmpty())
        dvGharardad->SetCurrentKey(key);
    colourScopeAndStage();
}

// The scope and stage columns of every list stand out, as the rows are
// painted: no row is read for it.
void frmGharardadKartable::colourScopeAndStage()
{
    rowkit::Grid *g = dvGharardad->FlexGrid();
    if (!g)
        return;
    // A column that the grid does not have is skipped, so the colouring does not depend on which
    // fields are present.
    for (const char *key : {"tlimit_LimitId", "StatusDsc"}) {
        const int c = gridColumn(g, key);
        if (c >= 0)
            g->SetColBackColor(c, kScopeAndStage);
    }
}

// A zero key means that no list is current. Callers test isZero before they act on a list.
Key frmGharardadKartable::currentList() const
{
    return Key::fromVariantOrZero(dvGharardad->CurrentRecord().value(u"GharardadSN"));
}

// Empty both when there is no current row and when the row has no StatusId, so a caller needs one
// test for the two cases.
std::optional<Key> frmGharardadKartable::currentStage() const
{
    const Key stage = Key::fromVariantOrZero(dvGharardad->CurrentRecord().value(u"StatusId"));
    if (stage.isZero())
        return std::nullopt;
    return stage;
}

// Sets everything that depends on the current list. Take stages A, B and C with C the end: at A
// the back button is hidden, at B both moves are offered and the final button is off, and at C the
// send button is hidden while the final button and editing are on. If the list is already final,
// the move and final buttons are disabled whatever the stage.
void frmGharardadKartable::listShown()
{
    const rowkit::Record list = dvGharardad->CurrentRecord();
    const bool any = !currentList().isZero();
    const bool final = rowkit::valueText(list.value(u"Vaziyat")).toInt() == pricelists::kFinal;
    dvGharardad->SetCommandEnabled(rowkit::cmdDelete, any && !final);
    DvGharardadHa->SetAccessRight(final || !any ? int(rowkit::accView)
                                                : mdlUserspj::GetAccessRight(QStringLiteral("tGharardadHa")));
    gharardadscreens::showColumnsOfType(DvGharardadHa, Key::fromVariantOrZero(list.value(u"NoeGharardadID")));

    db::Database &db = gMainConnection->db();
    const std::optional<Key> at = currentStage();
    // Each step yields an empty value when the one before it is empty, so a list without a stage,
    // or with a stage that is not found, ends with no neighbours and both move buttons disabled.
    const std::optional<pricelists::Stage> stage = at ? pricelists::stage(db, kv(*at)) : std::nullopt;
    const std::optional<pricelists::Stage> next = stage ? pricelists::nextStage(db, *stage) : std::nullopt;
    const std::optional<pricelists::Stage> previous = stage ? pricelists::previousStage(db, *stage) : std::nullopt;
    const auto nameOf = [&db](const std::optional<pricelists::Stage> &s) {
        return s ? db.scalar(QStringLiteral("SELECT Dsc FROM Status WHERE StatusId = ?"), {kv(s->id)}).toString()
                 : QString();
    };
    // The tests of at and of the stage keys come first: two empty optionals compare equal, and a
    // list without a stage would otherwise count as standing at an undefined end.
    const bool atEnd = at && m_endStage && *at == *m_endStage;
    const bool atFirst = at && m_firstStage && *at == *m_firstStage;
    cmdNextStatus->setVisible(!atEnd);
    cmdPreStatus->setVisible(!atFirst && !(atEnd && m_endStage == m_firstStage));
    // The neighbour's name goes on the button, and sendNext reuses this text in its question, so a
    // change of wording here changes the question as well.
    cmdNextStatus->setText(next ? QStringLiteral("ارسال به ") + nameOf(next) : QStringLiteral("ارسال به مرحله بعد"));
    cmdPreStatus->setText(previous ? QStringLiteral("بازگشت به ") + nameOf(previous)
                                   : QStringLiteral("بازگشت به مرحله قبل"));
    // A final list moves no more: its buttons stay off.
    cmdNextStatus->setEnabled(any && !final && next.has_value());
    cmdPreStatus->setEnabled(any && !final && previous.has_value());
    cmdFinal->setEnabled(any && !final && atEnd);
    // Only at the end stage may a list be edited, and so amended.
    dvGharardad->SetAccessRight(atEnd ? int(rowkit::accUpdate | rowkit::accView) : int(rowkit::accView));
}

// Common tail of the stage actions. The map is taken by value, so the list, user and old stage are
// added to a copy. OldStatusId is the stage the user saw on screen, and it is left out when the
// list has none.
void frmGharardadKartable::move(const QString &procedure, QVariantMap arguments)
{
    arguments.insert(QStringLiteral("GharardadSN"), kv(currentList()));
    arguments.insert(QStringLiteral("UserID"), gUserID);
    if (const auto at = currentStage())
        arguments.insert(QStringLiteral("OldStatusId"), kv(*at));
    const db::ProcedureResult r = gMainConnection->CallProcedure(procedure, arguments);
    if (!r.ok)
        showError(r.error);
    // Reloads after a failure too, so that the screen shows what the database holds and not what
    // the user expected.
    applyFilter();
}

// The target is looked up again at the click and not remembered from listShown. Nothing happens
// when the list has no stage, no next stage exists or the user declines.
void frmGharardadKartable::sendNext()
{
    const std::optional<Key> at = currentStage();
    if (!at)
        return;
    db::Database &db = gMainConnection->db();
    const auto stage = pricelists::stage(db, kv(*at));
    const auto next = stage ? pricelists::nextStage(db, *stage) : std::nullopt;
    if (!next
        || !gharardadscreens::confirmed(QStringLiteral("آيا براي ") + cmdNextStatus->text()
                                            + QStringLiteral(" مطمئن هستيد؟ "),
                                        QStringLiteral("هشدار")))
        return;
    move(QStringLiteral("SP_SendGharardadToStatus"), {{QStringLiteral("StatusId"), kv(next->id)}});
}

// Same lookup as sendNext in the other direction, but the typed reason takes the place of the
// yes/no question.
void frmGharardadKartable::sendBack()
{
    const std::optional<Key> at = currentStage();
    if (!at)
        return;
    db::Database &db = gMainConnection->db();
    const auto stage = pricelists::stage(db, kv(*at));
    const auto previous = stage ? pricelists::previousStage(db, *stage) : std::nullopt;
    if (!previous)
        return;
    const std::optional<QString> reason =
        rowkit::Prompts::inputBox(QStringLiteral("دليل برگشت را بيان كنيد"), QStringLiteral("هشدار"), {}, this);
    // Cancelling the box and entering only blanks both call the return off, so a referral back is
    // not sent without a reason. Outer blanks are trimmed before the text is passed on.
    if (!reason || reason->trimmed().isEmpty())
        return;
    move(QStringLiteral("SP_SendGharardadToStatus"),
         {{QStringLiteral("StatusId"), kv(previous->id)}, {QStringLiteral("ReasonDsc"), reason->trimmed()}});
}

// The stage is not tested here: the method relies on listShown, which enables the button only for
// a temporary list at the end stage. Keep that condition if the button's state is ever set
// elsewhere.
void frmGharardadKartable::makeFinal()
{
    if (currentList().isZero()
        || !gharardadscreens::confirmed(QStringLiteral("قرارداد بعد از نهايي كردن قابل تغيير نمي باشد.") + u'\n'
                                            + QStringLiteral("آيا مطمئن هستيد؟"),
                                        QStringLiteral("هشدار")))
        return;
    move(QStringLiteral("SP_MakeGharardadFinal_II"), {});
}

// Does not use the current list: the procedure is called without arguments. A successful return
// means that the call went through, and the message accordingly announces the data for a few
// moments later.
void frmGharardadKartable::sendToStores()
{
    if (!gharardadscreens::confirmed(kSure, QString()))
        return;
    const db::ProcedureResult r = gMainConnection->CallProcedure(QStringLiteral("SP_StartReplication"), {});
    if (!r.ok) {
        showError(r.error + u'\n' + QStringLiteral("سيستم مكانيزه كلوندار"));
        return;
    }
    mdlTemplate::MsgBox(QStringLiteral("تا چند لحظه ديگر اطلاعات براي كليه فروشگاهها ارسال خواهد شد"),
                        MsgBoxRight | MsgBoxRtlReading);
}

KEL_REGISTER_SCREEN(frmGharardadKartable);
