// What the staged order screens add to the order module: a master's lines
// (request rows with the row's own goods name and quantity beside them) and
// its plan of stages, whose chosen stage proposes its standard duration;
// a send-and-receive order's lines of goods sent and received, the goods
// sent limited to those on the master's lines while "فيلتر بر حسب كالاي
// سفارش مرحله دار" is ticked, the goods received defaulting to the goods
// sent.

#include "orders/screens/frmSefaresh.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "orders/OrderRules.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Values.h"
#include "shell/mdlUserspj.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

// The goods received listed as the goods sent: "code - name".
const QString kGoodsList =
    QStringLiteral("SELECT KalaSN, CAST(KalaCode AS VARCHAR(30)) || ' - ' || Dsc AS Dsc, KalaCode"
                   " FROM vw_aKala ORDER BY KalaCode");
// BindComponent is given VahedeSanjeshSN as the value and Dsc as the shown text, so both names
// must stay in this query.
const QString kUnitList = QStringLiteral("SELECT VahedeSanjeshSN, Dsc FROM vw_aVahedeSanjesh ORDER BY Dsc");

} // namespace

// Called by buildLines after it has joined the request row, which the prefixed fields here depend
// on. A master's line has no price, weight or tolerance field, so txtVaznKala stays null on this
// screen.
void frmSefaresh::buildMasterLines(rowkit::FieldCollection &f)
{
    // Must be the same name as kPickColumn in frmSefaresh_lines.cpp, through which the picker
    // finds this field.
    f.Add(QStringLiteral("DarkhastHaID"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("انتخاب درخواست"));
    f.Add(QStringLiteral("tDarkhastHa.DarkhastID->DarkhastNo AS DarkhastNo"), QStringLiteral("DataCombo <Disabled>"));
    f.Add(QStringLiteral("tDarkhastHa.GorooheKalaID->Dsc AS GorooheKalaID"), QStringLiteral("DataCombo <Disabled>"))
        ->SetCaption(QStringLiteral("گروه كالاي كد شده"));
    // The part in braces is an expression over the joined request row, shown under the name after
    // AS. PickRequestRow sets the field by that name while a line is being edited.
    f.Add(QStringLiteral("{tDarkhastHa.KalaName} AS DKalaName"), QStringLiteral("TextBox <Disabled>"));
    rowkit::Field *goods = f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"));
    goods->SetCaption(QStringLiteral("كالاي كد شده"));
    // This is the list before a request row is known. PickRequestRow and lineEdit bind the combo
    // anew according to the row's group.
    goods->SetComboWhereCondition(QStringLiteral("ISActive = 1"));
    rowkit::Field *unit = f.Add(QStringLiteral("VahedeSanjeshID"), QStringLiteral("DataCombo <Disabled>"));
    // Needs a name of its own, because the line has a Tedad too: DTedad is what was requested,
    // Tedad what is ordered.
    f.Add(QStringLiteral("{tDarkhastHa.Tedad} AS DTedad"), QStringLiteral("TextBox <Disabled>"));
    f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مقدار سفارشي"));
    f.Add(QStringLiteral("NoeAmaliatID"), QStringLiteral("DataCombo"))
        ->SetComboWhereCondition(QStringLiteral("tNoeAmaliat.Res2f = 1 "));
    f.Add(QStringLiteral("Res1f"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    dbcKalaID = qobject_cast<QComboBox *>(goods->Component());
    dbcVahedeSanjeshID = qobject_cast<QComboBox *>(unit->Component());
}

// Lays out two sets of goods, unit and quantity, sent and received, with the factors between them.
// The sent set uses combos the view makes and binds itself; the received set uses combos made and
// bound here.
void frmSefaresh::buildSendReceiveLines(rowkit::FieldCollection &f)
{
    // Goods with code 1205 and name "Cap" show as "1205 - Cap", while the field's value remains
    // the key in KalaID.
    rowkit::Field *sent =
        f.Add(QStringLiteral("KalaID->{CAST(aKala.KalaCode AS VARCHAR(30)) || ' - ' || aKala.Dsc} AS Kala"),
              QStringLiteral("DataCombo"));
    sent->SetCaption(QStringLiteral("كالاي ارسالي"));
    f.Add(QStringLiteral("VahedeSanjeshID"), QStringLiteral("DataCombo <Disabled>"))
        ->SetCaption(QStringLiteral("واحد كالاي ارسالي"));
    f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("تعداد كالاي ارسالي"));
    // The goods received name the goods list with no reference of their
    // own: the screen lists it, and the joins show its names in the grid.
    const QString received = DataViewSefareshHa->AddJoin(QStringLiteral("tSefareshHa"), 1, QStringLiteral("vw_aKala"),
                                                         QStringLiteral("KalaID1"), QStringLiteral("KalaSN"));
    // Its returned name is not needed, unlike that of the goods join above, which goes into the
    // expression of the Kala1 column.
    DataViewSefareshHa->AddJoin(QStringLiteral("tSefareshHa"), 1, QStringLiteral("vw_aVahedeSanjesh"),
                                QStringLiteral("VahedeSanjeshID1"), QStringLiteral("VahedeSanjeshSN"));
    // The window is the parent of both combos made here, so Qt deletes them with it.
    dbcKalaID1 = new QComboBox(this);
    dbcKalaID1->setObjectName(QStringLiteral("dbcKalaID1"));
    // Typing is allowed, so the text can differ from the selected item; unitOf compares the two
    // for this reason.
    dbcKalaID1->setEditable(true);
    gMainConnection->BindComponent(dbcKalaID1, kGoodsList, QStringLiteral("KalaSN"), QStringLiteral("Dsc"));
    // arg puts the join's name in place of both %1 marks, so code and name come from the goods
    // received and not from the goods sent.
    f.Add(QStringLiteral("KalaID1->{CAST(%1.KalaCode AS VARCHAR(30)) || ' - ' || %1.Dsc} AS Kala1").arg(received),
          dbcKalaID1)
        ->SetCaption(QStringLiteral("كالاي دريافتي"));
    dbcVahedeSanjeshID1 = new QComboBox(this);
    dbcVahedeSanjeshID1->setObjectName(QStringLiteral("dbcVahedeSanjeshID1"));
    gMainConnection->BindComponent(dbcVahedeSanjeshID1, kUnitList, QStringLiteral("VahedeSanjeshSN"),
                                   QStringLiteral("Dsc"));
    // Closed by hand, since a ready-made widget is passed to Add below and there is no type text
    // to carry "<Disabled>". The unit follows from the goods.
    dbcVahedeSanjeshID1->setEnabled(false);
    f.Add(QStringLiteral("VahedeSanjeshID1"), dbcVahedeSanjeshID1)->SetCaption(QStringLiteral("واحد كالاي دريافتي"));
    f.Add(QStringLiteral("Tedad1"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("تعداد كالاي دريافتي"));
    f.Add(QStringLiteral("NoeAmaliatID"), QStringLiteral("DataCombo"))
        ->SetComboWhereCondition(QStringLiteral("tNoeAmaliat.Res2f = 1 "));
    f.Add(QStringLiteral("LossFactor"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("ضريب ضايعات مجاز"));
    f.Add(QStringLiteral("SndRcvFactor"), QStringLiteral("TextBox"))
        ->SetCaption(QStringLiteral("ضريب تبديل كالاي ارسالي به كالاي دريافتي"));
    f.Add(QStringLiteral("Gheymat"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("قيمت برآوردي"));
    f.Add(QStringLiteral("Res1f"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    dbcKalaID = qobject_cast<QComboBox *>(sent->Component());
    dbcVahedeSanjeshID = qobject_cast<QComboBox *>(f(QStringLiteral("VahedeSanjeshID"))->Component());
    // The view raises this signal for a component it is about to bind. Ignoring the default action
    // keeps the lists bound above, because these fields have no reference the view could list
    // from.
    connect(DataViewSefareshHa, &CXDataView::BindDBComponent, this, [this](QWidget *component) {
        // Listed above, once.
        if (component == dbcKalaID1 || component == dbcVahedeSanjeshID1)
            DataViewSefareshHa->IgnoreDefaultAction();
    });
}

// Rebuilds the list of goods sent to suit the filter box and the master order. It reads chkKala
// without a null test, so it may be called only on the send-and-receive screen.
void frmSefaresh::sentGoodsEntered()
{
    // With the filter ticked, the goods that stand on the master's lines.
    rowkit::Field *sent = DataViewSefareshHa->Fields()(QStringLiteral("KalaID"));
    // The master chosen in the header's combo comes first, as it may not be saved yet. Without a
    // combo or a choice, the stored header record gives it.
    const QVariant master = dbcMarjaSefareshID && dbcMarjaSefareshID->currentIndex() >= 0
        ? dbcMarjaSefareshID->currentData()
        : DataViewSefaresh->CurrentRecord().value(u"MarjaSefareshID");
    // Unticked, the condition is cleared and the list is full again. Ticked, with master lines for
    // codes 101 and 105, only goods with these codes are listed. Ticked without a master, the
    // condition stays as it was.
    if (!chkKala->isChecked())
        sent->SetComboWhereCondition(QString());
    else if (!rowkit::isEmptyValue(master))
        sent->SetComboWhere(QStringLiteral("KalaCode IN (SELECT k.KalaCode FROM tSefareshHa x INNER JOIN vw_aKala k"
                                           " ON x.KalaID = k.KalaSN WHERE x.SefareshID = ?)"),
                            {master});
    // Changing the condition does not by itself fill the combo here, so the reload comes last and
    // serves each of the cases above.
    sent->RefreshCombo();
}

// Proposes the goods sent as the goods received. The state test keeps a line that is merely being
// viewed from being changed.
void frmSefaresh::receivedGoodsEntered()
{
    if (!linesEditing())
        return;
    rowkit::FieldCollection &f = DataViewSefareshHa->Fields();
    const QVariant sent = f(QStringLiteral("KalaID"))->Value();
    // Goods received that are already filled in are kept, even when they differ from the goods
    // sent.
    if (!rowkit::isEmptyValue(sent) && rowkit::isEmptyValue(f(QStringLiteral("KalaID1"))->Value())) {
        f(QStringLiteral("KalaID1"))->SetValue(sent);
        f(QStringLiteral("KalaID1"))->Refresh();
    }
}

// Builds the stages as a child of the header, so the plan belongs to the whole master order,
// unlike the deliveries, which belong to one line.
void frmSefaresh::buildStagePlan(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewSefareshXMarahel = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewSefareshXMarahel;
    dv->Init(grid, nullptr, commands, navigation, 15);
    dv->SetTableName(QStringLiteral("tSefareshXMarahel"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(orders::kStagePlanItem));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("SefareshXMarahelSN"), QString(), 1)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("SefareshID"), QString(), 1);
    rowkit::Field *stage = f.Add(QStringLiteral("MarahelSefareshID"), QStringLiteral("DataCombo"));
    f.Add(QStringLiteral("Tartib"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("ترتيب"));
    f.Add(QStringLiteral("Modat"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مدت زمان(روز)"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    dv->SetParent(DataViewSefaresh);
    dbcPlanStage = qobject_cast<QComboBox *>(stage->Component());
    // Qt emits activated when the user chooses an item, not when code sets one. Loading a saved
    // stage therefore does not replace its stored duration, while choosing one by hand overwrites
    // the days already entered.
    if (dbcPlanStage)
        connect(dbcPlanStage, &QComboBox::activated, this, [this] {
            // The chosen stage proposes its standard duration.
            const int state = DataViewSefareshXMarahel->State();
            // Outside adding and editing, a choice in the combo must not write to the row.
            if (state != 1 && state != 2)
                return;
            DataViewSefareshXMarahel->Fields()(QStringLiteral("Modat"))
                ->SetValue(orders::standardDuration(gMainConnection->db(), dbcPlanStage->currentData()));
        });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
}
