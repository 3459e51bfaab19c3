// The lines of an order and their delivery plans: a line orders a request
// row picked on its "انتخاب درخواست" cell (or many rows at once, "درج
// گروهي"); a saved line is checked against the order's date, the request's
// date and the over-order rule; a bottle or cap takes its weight from its
// structure; deliveries may be copied from the request row's schedule.

#include "orders/screens/frmSefaresh.h"

#include "db/Database.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/ClsManiFest.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/PickColumn.h"
#include "framework/mdlTemplate.h"
#include "orders/GroupInsert.h"
#include "orders/OrderRules.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "requests/RequestPick.h"
#include "requests/screens/frmSelectDarkhast.h"
#include "reports/CReportMan.h"
#include "requests/screens/frmSelectViewerDarkhast.h"
#include "shell/ReportManSetup.h"
#include "shell/mdlUserspj.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace rowkit::Prompts;

namespace {

// Holds the key of the request row a line orders. buildMasterLines spells the same name out as a
// literal, and picking, editing and saving read the field through this constant, so the two must
// stay equal.
const QString kPickColumn = QStringLiteral("DarkhastHaID");
// weightEntered compares these two keys with the goods type that _sp_Get_KalaSakhtar returns.
// Goods of another type keep the weight the user typed.
const Key kBottle = Key::parse(u"7.101").value();
const Key kCap = Key::parse(u"8.101").value();

void error(const QString &text)
{
    mdlTemplate::MsgBox(text, Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
}

// Accepts a null combo, because a kind of order screen leaves the controls it does not have at
// null.
void setCombo(QComboBox *combo, bool open)
{
    if (combo)
        combo->setEnabled(open);
}

// The goods combo lists what a line of an order of `kind` may name on a
// request row of `group`: the list the line's write accepts.
void bindGoods(QComboBox *combo, int kind, const QVariant &group)
{
    // An empty group is passed as nullopt, so goodsOffered can tell "no group" from a group key.
    const orders::Condition offered =
        orders::goodsOffered(kind, rowkit::isEmptyValue(group) ? std::nullopt : Key::fromVariant(group));
    // The condition's text goes into the WHERE clause while its values travel separately as
    // parameters. Both must come from the same Condition, or placeholders and values no longer
    // match.
    gMainConnection->BindComponent(
        combo, QStringLiteral("SELECT KalaSN, Dsc, KalaCode FROM vw_aKala WHERE %1 ORDER BY KalaCode").arg(offered.sql),
        QStringLiteral("KalaSN"), QStringLiteral("Dsc"), offered.params);
}

} // namespace

// Builds the lines view in three layouts and leaves their combos in members, which the picking,
// editing and unit methods then drive. It needs DataViewSefaresh to exist already, since the lines
// are attached to it as a child view.
void frmSefaresh::buildLines(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewSefareshHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewSefareshHa;
    // A master's lines have no search. The other orders' lines print the
    // order form: their print command is drawn.
    dv->Init(grid, nullptr, commands, navigation, isKind(orders::Master) ? 79 : 95 | rowkit::optPrint);
    dv->SetTableName(QStringLiteral("tSefareshHa"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(orders::kLinesItem));
    // Ties the line's DarkhastHaID to the request row's DarkhastHaSN. The fields written with the
    // tDarkhastHa prefix, here and in buildMasterLines, read the request's number, group, goods
    // name and quantity through it.
    dv->AddJoin(QStringLiteral("tSefareshHa"), 1, QStringLiteral("tDarkhastHa"), kPickColumn,
                QStringLiteral("DarkhastHaSN"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("SefareshHaSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("SefareshID"), QString(), 1);
    if (isKind(orders::SendReceive)) {
        // The three layouts each set dbcKalaID and dbcVahedeSanjeshID. The weight box comes from
        // the plain layout alone and dbcKalaID1 from the send-and-receive one, so later code tests
        // these members for null.
        buildSendReceiveLines(f);
    } else if (isKind(orders::Master)) {
        buildMasterLines(f);
    } else {
        f.Add(kPickColumn, QStringLiteral("TextBox"), 0)->SetCaption(QStringLiteral("انتخاب درخواست"));
        f.Add(QStringLiteral("tDarkhastHa.DarkhastID->DarkhastNo AS DarkhastNo"),
              QStringLiteral("DataCombo <Disabled>"));
        f.Add(QStringLiteral("tDarkhastHa.GorooheKalaID->Dsc AS GorooheKalaID"), QStringLiteral("DataCombo <Disabled>"))
            ->SetCaption(QStringLiteral("گروه كالاي كد شده"));
        rowkit::Field *goods = f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"));
        goods->SetCaption(QStringLiteral("كالاي كد شده"));
        rowkit::Field *unit = f.Add(QStringLiteral("VahedeSanjeshID"), QStringLiteral("DataCombo"));
        f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مقدار سفارشي"));
        f.Add(QStringLiteral("NoeAmaliatID"), QStringLiteral("DataCombo"))
            ->SetComboWhereCondition(QStringLiteral("tNoeAmaliat.Res2f = 1 "));
        f.Add(QStringLiteral("Gheymat"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("قيمت واحد"));
        rowkit::Field *weight = f.Add(QStringLiteral("Vazn"), QStringLiteral("TextBox"));
        weight->SetCaption(QStringLiteral("وزن (گرم)"));
        f.Add(QStringLiteral("Taghrib"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("تقريب (گرم)"));
        f.Add(QStringLiteral("Res1f"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
        // qobject_cast gives null when the component is of another widget type, which the later
        // null checks also cover.
        dbcKalaID = qobject_cast<QComboBox *>(goods->Component());
        dbcVahedeSanjeshID = qobject_cast<QComboBox *>(unit->Component());
        txtVaznKala = qobject_cast<QLineEdit *>(weight->Component());
    }
    addRegistration(f);
    dv->SetParent(DataViewSefaresh);
    // A master's line is edited only once a fetched master opens it.
    if (isKind(orders::Master))
        dv->SetCommandEnabled(rowkit::cmdEdit, false);

    // The window's eventFilter sees the events of these controls before they do. Those the current
    // kind lacks are null and are skipped.
    for (QWidget *w : std::initializer_list<QWidget *>{dbcKalaID, txtVaznKala, dbcKalaID1})
        if (w)
            w->installEventFilter(this);
    // Send-and-receive lines have no request row field, so there is no column to connect.
    if (!isKind(orders::SendReceive))
        connectRowPicking();

    // The cancel flag is a reference: lineSave hands it on to refuse together with the reasons
    // against the line.
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &cancel) {
        if (command == rowkit::cmdSave)
            lineSave(cancel);
        else if (command == rowkit::cmdPrint && !isKind(orders::Master))
            printOrder();
    });
    // lineEdit waits for the edit command to be carried out, because it rebinds and opens or
    // closes combos of a line that is already in editing.
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int command) {
        if (command == rowkit::cmdEdit)
            lineEdit();
        ClsManiFest::ChangeCtlContainer_DataView(this);
    });
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { linesShown(); });
}

// Prints the order that the current line belongs to, taking its key from the line's SefareshID
// rather than from the header view.
void frmSefaresh::printOrder()
{
    // The printed order form, not the grid.
    DataViewSefareshHa->IgnoreDefaultAction();
    // The base data is prepared before gReportMan is tested. Without a report manager nothing is
    // printed, as the grid's own printing has been turned off above.
    mdlKelvandar::InitReportManBaseData();
    if (gReportMan)
        gReportMan->ShowReport(QStringLiteral("SefareshHa_Plastic"), QString(),
                               {DataViewSefareshHa->CurrentRecord().value(u"SefareshID")});
}

// Builds the deliveries as a child of the lines view, so they follow the current line and not the
// order. A new delivery is offered the warehouse and quantity last saved, which spares retyping
// them for a series of dates.
void frmSefaresh::buildPlan(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewZamanErsal = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewZamanErsal;
    dv->Init(grid, nullptr, commands, navigation, 15);
    dv->SetTableName(QStringLiteral("tZamanBandieErsal"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(orders::kPlanItem));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("ZamanBandieErsalSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("SefareshHaID"), QString(), 1);
    f.Add(QStringLiteral("fDate"), QStringLiteral("TextBox"), 2);
    f.Add(QStringLiteral("tDate"), QStringLiteral("TextBox"), 2);
    f.Add(QStringLiteral("Meghdar"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("AnbarID"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("محل ارسال"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"));
    dv->SetParent(DataViewSefareshHa);

    connect(dv, &CXDataView::AfterCommandClick, this, [this](int command) {
        ClsManiFest::ChangeCtlContainer_DataView(this);
        rowkit::FieldCollection &fields = DataViewZamanErsal->Fields();
        rowkit::Field *anbar = fields(QStringLiteral("AnbarID"));
        rowkit::Field *meghdar = fields(QStringLiteral("Meghdar"));
        if (command == rowkit::cmdSave) {
            // An empty value does not wipe what is remembered: after a delivery of 500 and then
            // one without a quantity, 500 is still proposed. The memory belongs to the window, so
            // it carries over from one line to the next.
            const rowkit::Record row = DataViewZamanErsal->CurrentRecord();
            if (!rowkit::isEmptyValue(row.value(u"AnbarID")))
                m_lastAnbar = row.value(u"AnbarID");
            if (!rowkit::isEmptyValue(row.value(u"Meghdar")))
                m_lastMeghdar = row.value(u"Meghdar");
        } else if (command == rowkit::cmdNew) {
            // Only an empty field is filled, so a value the new row already has, such as a
            // default, wins over the remembered one.
            if (rowkit::isEmptyValue(anbar->Value()) && !rowkit::isEmptyValue(m_lastAnbar))
                anbar->SetValue(m_lastAnbar);
            // Nothing remembered reads as zero, so this one comparison rules out both a missing
            // quantity and one that is not positive.
            if (rowkit::isEmptyValue(meghdar->Value()) && Decimal::fromVariantOrZero(m_lastMeghdar) > Decimal())
                meghdar->SetValue(m_lastMeghdar);
        }
    });
}

// Hands ConnectPickColumn three callbacks: whether picking is open now, what opens the picker, and
// whether a typed key is acceptable.
void frmSefaresh::connectRowPicking()
{
    // The request row is picked on a line being added or edited, of an order
    // not placed under a master order.
    ConnectPickColumn(
        DataViewSefareshHa, this, kPickColumn,
        [this] { return linesEditing() && (isKind(orders::Master) || !underMaster()); }, [this] { PickRequestRow(); },
        [this](const QVariant &typed) {
            // A key typed in: a row the picker offers this order, or the
            // line's own.
            const auto row = Key::fromVariant(typed);
            // Text that does not read as a key is refused without a query.
            if (!row)
                return false;
            // Tested before the query, so entering the line's present row again does not depend on
            // the picker still offering it.
            if (Key::fromVariantOrZero(DataViewSefareshHa->Fields()(kPickColumn)->Value()) == *row)
                return true;
            // The filter narrows the picker's own query to this unit and this single row. A result
            // that is not empty therefore means the picker would offer it, and typing and picking
            // follow the same rule.
            requests::PickFilter filter;
            filter.unit = gKelvandarSN;
            filter.requestRow = *row;
            return !requests::openRows(gMainConnection->db(), requests::PickSource::OrderRows, filter,
                                       Key::fromVariantOrZero(currentOrder()))
                        .isEmpty();
        });
}

// States 1 and 2 are a line being added or edited. cmdDarjHaml_Click asks for the opposite, a view
// at rest in state 0.
bool frmSefaresh::linesEditing() const
{
    const int state = DataViewSefareshHa->State();
    return state == 1 || state == 2;
}

// Copies a picked request row into the line being edited: key, number, quantity, group, goods and
// unit. It then opens the fields the user may still decide and puts the cursor on the next one to
// fill. Nothing is saved here; lineSave checks the line later.
void frmSefaresh::PickRequestRow()
{
    const bool master = isKind(orders::Master);
    // Repeats the condition given in connectRowPicking, because this method is public and can be
    // called without passing through the column.
    if (!linesEditing() || (underMaster() && !master))
        return;
    rowkit::Grid *grid = DataViewSefareshHa->FlexGrid();
    // The cell's open editor is dropped first, since the key is set through the field below and
    // not through typed text.
    grid->cancelEdit();
    const auto picked = frmSelectDarkhast::pickOne<frmSelectDarkhast>(
        this, [this](frmSelectDarkhast &picker) { picker.SelectDarkhast(Key::fromVariantOrZero(currentOrder())); });
    // Leaving the picker without a choice keeps the line's values as they were.
    if (!picked)
        return;
    const rowkit::Record &source = *picked;
    const Key taken = Key::fromVariantOrZero(source.value(u"DarkhastHaSN"));
    rowkit::FieldCollection &f = DataViewSefareshHa->Fields();
    const QVariant group = source.value(u"GorooheKalaID");
    const QVariant goods = source.value(u"KalaID");
    const bool hasGroup = !rowkit::isEmptyValue(group), hasGoods = !rowkit::isEmptyValue(goods);
    f(kPickColumn)->SetValue(QVariant::fromValue(taken));
    f(QStringLiteral("DarkhastNo"))->SetValue(source.value(u"DarkhastNO"));
    rowkit::Field *quantity = f(QStringLiteral("Tedad"));
    // SefaresheJadid is what the row still has to order, which can be less than its full quantity.
    // It becomes the proposed quantity and the base of a master's ceiling.
    const Decimal orderable = Decimal::fromVariantOrZero(source.value(u"SefaresheJadid"));
    quantity->SetValue(source.value(u"SefaresheJadid"));
    quantity->SetMinValue(QVariant::fromValue(Decimal::fromUnits(1)));
    // With 1000 still to order, the ceiling is 1000 + 100 = 1100. Other orders get no maximum
    // here; their quantity is judged when lineSave passes it to lineRefusals.
    if (master) {
        // Up to 10 percent over what the row still has to order.
        quantity->SetMaxValue(QVariant::fromValue(orderable + orderable.percent(Decimal::fromWhole(10))));
        // These two show the request row's own full quantity and goods name beside the line's. On
        // a saved line they come from the join; during picking they must be set by hand.
        f(QStringLiteral("DTedad"))->SetValue(source.value(u"Tedad"));
        f(QStringLiteral("DKalaName"))->SetValue(source.value(u"Kala"));
    }
    // The line shows the group's name, as when it is read back.
    f(QStringLiteral("GorooheKalaID"))
        ->SetValue(hasGroup ? gMainConnection->db().scalar(
                       QStringLiteral("SELECT Dsc FROM vw_aGorooheKala WHERE GorooheKalaSN = ?"), {group})
                            : QVariant());
    // The list is bound to the group before the goods are set, so that the value is looked up in
    // the new list and not in the previous row's.
    if (dbcKalaID)
        bindGoods(dbcKalaID, m_config.kind, group);
    // A row without goods clears the field, so goods left by an earlier pick cannot stay beside
    // the new request row.
    f(QStringLiteral("KalaID"))->SetValue(hasGoods ? goods : QVariant());
    f(QStringLiteral("VahedeSanjeshID"))->SetValue(source.value(u"VahedeSanjeshID"));
    for (const char *name : {"KalaID", "VahedeSanjeshID"})
        f(QString::fromLatin1(name))->Refresh();
    // A master's coded goods stay as the row names them.
    setCombo(dbcKalaID, master ? !hasGoods : !hasGoods || hasGroup);
    // The unit opens only when the order is not a master and the row names no goods. Otherwise the
    // unit copied from the row stands, until unitOf decides again.
    setCombo(dbcVahedeSanjeshID, !master && !hasGoods);
    // The same condition as for the goods combo, so the cursor lands where input is open. For a
    // row with both goods and group, a master goes to the quantity while a plain order goes to the
    // goods.
    const bool toGoods = master ? !hasGoods : !hasGoods || hasGroup;
    // The grid may name the goods column after its join or after the plain field, so both names
    // are tried. A negative index means not found, and the cursor then stays where it is.
    int col = grid->ColIndex(toGoods ? QStringLiteral("aKala_KalaID") : QStringLiteral("Tedad"));
    if (col < 0)
        col = grid->ColIndex(toGoods ? QStringLiteral("KalaID") : QStringLiteral("Tedad"));
    grid->setFocus();
    if (col >= 0)
        grid->SetCol(col);
}

// Sets up the combos of an existing line as PickRequestRow does for a new pick. A line without a
// request row, such as one under a master, is left as the view opened it.
void frmSefaresh::lineEdit()
{
    const rowkit::Record row = DataViewSefareshHa->CurrentRecord();
    if (rowkit::isEmptyValue(row.value(kPickColumn)) || !dbcKalaID)
        return;
    // The line's own GorooheKalaID field carries the group's name, so the key has to be read from
    // the request row.
    const QVariant group = gMainConnection->db().scalar(
        QStringLiteral("SELECT GorooheKalaID FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row.value(kPickColumn)});
    const bool hasGroup = !rowkit::isEmptyValue(group);
    // Without a group the combo stays closed on the line's goods, among the
    // active goods.
    if (hasGroup)
        bindGoods(dbcKalaID, m_config.kind, group);
    else
        gMainConnection->BindComponent(
            dbcKalaID,
            QStringLiteral("SELECT KalaSN, Dsc, KalaCode FROM vw_aKala WHERE ISActive = 1 ORDER BY KalaCode"),
            QStringLiteral("KalaSN"), QStringLiteral("Dsc"));
    // Rebinding replaces the list, so the field is refreshed to show the line's goods in it again.
    DataViewSefareshHa->Fields()(QStringLiteral("KalaID"))->Refresh();
    // Goods can be exchanged only within a group. The unit stays closed here, and goodsLeft
    // reopens it if the goods entered match nothing in the list.
    setCombo(dbcKalaID, hasGroup);
    setCombo(dbcVahedeSanjeshID, false);
}

void frmSefaresh::goodsLeft()
{
    unitOf(dbcKalaID, QStringLiteral("VahedeSanjeshID"), dbcVahedeSanjeshID);
}

// Looks up the unit of the goods chosen in a combo and writes it to the given field. The goods,
// field and unit combo are parameters, as a send-and-receive line has two such sets.
void frmSefaresh::unitOf(QComboBox *goods, const QString &unitField, QComboBox *unitCombo)
{
    // A goods of the list gives its unit, which then stays.
    if (!linesEditing() || !goods)
        return;
    // In an editable combo the index can stay on the last chosen item while the user types
    // something else. Comparing the texts catches this: with "Cap" chosen and "Cap 2" typed, the
    // index is valid but there is no match.
    const int i = goods->currentIndex();
    const bool matches = i >= 0 && goods->currentText() == goods->itemText(i);
    QVariantList out;
    // The procedure runs only for a match. A failed call, an empty result or a zero key all count
    // as no unit and fall through to the last line.
    if (matches && gMainConnection->CallSP(QStringLiteral("_sp_GetVahedeSanjesh"), {goods->currentData()}, out) == 0
        && !Key::fromVariantOrZero(out.value(0)).isZero()) {
        rowkit::Field *unit = DataViewSefareshHa->Fields()(unitField);
        unit->SetValue(out.value(0));
        unit->Refresh();
        setCombo(unitCombo, false);
        return;
    }
    // Without a known unit the user may choose one, except on send-and-receive orders, where the
    // unit stays closed.
    setCombo(unitCombo, !isKind(orders::SendReceive));
}

// Replaces the weight and tolerance of a bottle or cap with those of its structure as of the
// server's date, whatever was typed before. The procedure returns type, weight and tolerance in
// that order.
void frmSefaresh::weightEntered()
{
    rowkit::FieldCollection &f = DataViewSefareshHa->Fields();
    const QVariant goods = f(QStringLiteral("KalaID"))->Value();
    if (!linesEditing() || rowkit::isEmptyValue(goods))
        return;
    QVariantList out;
    if (gMainConnection->CallSP(QStringLiteral("_sp_Get_KalaSakhtar"),
                                {goods, Date_Module::ServerShamsiDate(QStringLiteral("LONG"))}, out)
        != 0)
        return;
    // A failed lookup leaves the fields alone, and so does a type that is missing or is neither
    // bottle nor cap.
    const auto type = Key::fromVariant(out.value(0));
    if (!type || (*type != kBottle && *type != kCap))
        return;
    const Decimal weight = Decimal::fromVariantOrZero(out.value(1));
    // A negative weight is the answer for goods without a structure. Both fields are emptied so
    // that no weight remains that the structure does not back.
    if (weight < Decimal()) {
        mdlTemplate::MsgBox(QStringLiteral("اين درب/بطري ساختار ندارد"), Exclamation | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("توجه"));
        f(QStringLiteral("Vazn"))->SetValue(QVariant());
        f(QStringLiteral("Taghrib"))->SetValue(QVariant());
        return;
    }
    f(QStringLiteral("Vazn"))->SetValue(QVariant::fromValue(weight));
    f(QStringLiteral("Taghrib"))->SetValue(out.value(2));
}

// Under a master order lines are not picked from requests, so the request number and group columns
// are hidden.
void frmSefaresh::linesShown()
{
    rowkit::Grid *grid = DataViewSefareshHa->FlexGrid();
    // The list holds both the joined and the plain column names. A name the grid does not have
    // gives -1 and is passed over.
    for (const char *column : {"tDarkhast_DarkhastNo", "aGorooheKala_GorooheKalaID", "DarkhastNo", "GorooheKalaID"}) {
        const int col = grid ? grid->ColIndex(QString::fromLatin1(column)) : -1;
        if (col >= 0)
            grid->SetColHidden(col, m_underMaster);
    }
    if (cmdViewDarkhast)
        cmdViewDarkhast->setEnabled(!rowkit::isEmptyValue(DataViewSefareshHa->CurrentRecord().value(kPickColumn)));
}

// Gathers what the order rules need from the header and the line. The decision itself lies in
// lineRefusals, whose reasons go to refuse with the cancel flag.
void frmSefaresh::lineSave(bool &cancel)
{
    const rowkit::Record header = DataViewSefaresh->CurrentRecord();
    const rowkit::Record line = DataViewSefareshHa->CurrentRecord();
    orders::LineDraft draft;
    draft.orderDate = header.text(u"Date").trimmed();
    draft.today = Date_Module::ServerShamsiDate(QStringLiteral("LONG"));
    // Taken from the header record itself and not from m_underMaster, so the check rests on the
    // order's data rather than on what the screen last showed.
    draft.underMaster = !rowkit::isEmptyValue(header.value(u"MarjaSefareshID"));
    // An empty or zero key leaves requestRow unset, which tells the rules that the line orders no
    // request row.
    if (const auto row = Key::fromVariant(line.value(kPickColumn)); row && !row->isZero())
        draft.requestRow = *row;
    draft.line = line.value(u"SefareshHaSN");
    draft.quantity = Decimal::fromVariantOrZero(line.value(u"Tedad"));
    draft.kind = m_config.kind;
    refuse(orders::lineRefusals(gMainConnection->db(), draft), cancel);
}

void frmSefaresh::cmdViewDarkhast_Click()
{
    const auto row = Key::fromVariant(DataViewSefareshHa->CurrentRecord().value(kPickColumn));
    if (!row || row->isZero())
        return;
    frmSelectViewerDarkhast viewer(this);
    viewer.pDarkhastHaSN = *row;
    viewer.exec();
}

// Lets the user tick many request rows and inserts them as lines in one call. The ticked rows are
// copied into plain values inside the block, so the picker is already destroyed when the database
// is written.
void frmSefaresh::cmdGroupInsert_Click()
{
    const QVariant order = currentOrder();
    QList<orders::PickedRow> rows;
    {
        frmSelectDarkhast picker(this);
        // Both flags are set before Load. blnOk starts false, so closing the picker without
        // confirming counts as giving up.
        picker.blnGrp = true;
        picker.blnOk = false;
        picker.Load();
        picker.SelectDarkhast(Key::fromVariantOrZero(order));
        picker.exec();
        if (!picker.blnOk || !picker.vsFlx)
            return;
        rowkit::Grid *g = picker.vsFlx;
        const int sel = g->ColIndex(QStringLiteral("Sel"));
        // Grid rows are counted from after the fixed ones: with 1 fixed row and 3 data rows, r
        // runs from 1 to 3.
        for (int r = g->FixedRows(); r < g->FixedRows() + picker.Viewer->DataRows(); ++r) {
            // A ticked row has the text "1" in its Sel column.
            if (g->TextMatrix(r, sel) != u"1")
                continue;
            const auto value = [&](const char *column) {
                return picker.Viewer->FieldValue(QString::fromLatin1(column), r);
            };
            orders::PickedRow p;
            // Goods and unit stay optional, since a request row may name no coded goods; its name
            // and description go along as text.
            p.requestRow = Key::fromVariantOrZero(value("DarkhastHaSN"));
            p.goods = Key::fromVariant(value("KalaID"));
            p.goodsName = value("Kala").toString();
            p.unit = Key::fromVariant(value("VahedeSanjeshID"));
            p.quantity = Decimal::fromVariantOrZero(value("SefaresheJadid"));
            p.description = value("Description").toString();
            rows << p;
        }
    }
    // An empty text means the lines were inserted. The view is refreshed in either case, so it
    // shows what the database holds.
    const QString refused = orders::insertLines(gMainConnection->db(), order, gIdentifier, rows);
    if (!refused.isEmpty())
        error(refused);
    DataViewSefareshHa->Refresh();
}

// Copies the request row's delivery schedule into the plan of the current line. The procedure
// works from the line's key in the database, so the line must exist and the view must be at rest.
void frmSefaresh::cmdDarjHaml_Click()
{
    const QVariant line = DataViewSefareshHa->CurrentRecord().value(u"SefareshHaSN");
    if (rowkit::isEmptyValue(line) || DataViewSefareshHa->State() != 0)
        return;
    // Override cursors are stacked, so each set needs its restore. Keep any early return out of
    // the lines between them.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int r = gMainConnection->CallSP(QStringLiteral("_sp_Darj_DarkhastHamlInSefareshErsal"), {line, gUserID});
    QApplication::restoreOverrideCursor();
    if (r != 0)
        error(gMainConnection->LastError());
    // Refreshed after an error too, so the plan on screen matches what is stored.
    DataViewZamanErsal->Refresh();
}
